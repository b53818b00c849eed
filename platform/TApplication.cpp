/*
 * Nothing is cached here: each call gathers the facts again.
 */
#include "platform/TApplication.h"

TProgramFolders TApplication::Folders() const {
    return ChooseProgramFolders(ReadFolderFacts(ExeName()));
}
