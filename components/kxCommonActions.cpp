/*
 * Provides a menu action that accepts any target and, when executed, closes the form that owns it.
 */
#include "components/kxCommonActions.h"

#include "platform/TForm.h"

TAction_kxFileExit::TAction_kxFileExit(TComponent* owner) : TAction(owner) {
    SetCaption("E&xit");
}

bool TAction_kxFileExit::HandlesTarget(TComponent*) {
    return true;
}

void TAction_kxFileExit::ExecuteTarget(TComponent*) {
    if (auto* form = dynamic_cast<TForm*>(Owner()))
        form->Close();
}
