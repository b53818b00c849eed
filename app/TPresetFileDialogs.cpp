/*
 * Wraps the file dialogs of another TDialogs: the wrapper copies its own fields into the real
 * dialog on Execute, shows that one and takes back the chosen name. The preset is worked out at
 * that moment, so it follows the file in hand.
 */
#include "app/TPresetFileDialogs.h"

#include <algorithm>
#include <string_view>

#include "platform/PathParts.h"

namespace {

// Every dialog offers every file last: "*.*" would leave out a name without a dot.
std::string WithAllFiles(std::string_view filter) {
    std::string result;
    size_t start = 0;
    // Takes one label and pattern pair per turn: "INI files (*.ini)|*.ini" comes out as "INI files
    // (*.ini)|*.ini|All files (*)|*". A last label without a bar is dropped.
    while (start < filter.size()) {
        const size_t bar = filter.find('|', start);
        if (bar == std::string_view::npos)
            break;
        const size_t end = std::min(filter.find('|', bar + 1), filter.size());
        const std::string_view pattern = filter.substr(bar + 1, end - bar - 1);
        if (pattern != "*.*" && pattern != "*")
            result.append(filter.substr(start, end - start)).append("|");
        start = end + 1;
    }
    return result + "All files (*)|*";
}

class TPresetFileDialog : public TFileDialog {
public:
    // The base is initialized first, so the kind is read before the dialog is moved away.
    TPresetFileDialog(std::unique_ptr<TFileDialog> dialog,
                      const std::function<std::string()>& currentFile)
        : TFileDialog(dialog->DialogKind()), dialog_(std::move(dialog)), currentFile_(currentFile) {
    }

    bool Execute() override {
        TFileDialog& shown = *dialog_;
        shown.FileName = FileName;
        shown.InitialDir = InitialDir;
        if (FileName.empty()) {
            const std::string current = currentFile_();
            // A path that ends in a folder presets nothing.
            if (!NamePart(current).empty()) {
                shown.FileName = current;
                shown.InitialDir = FolderPart(current);
            }
        }
        shown.Filter = WithAllFiles(Filter);
        shown.Title = Title;
        shown.MustExist = MustExist;
        if (!shown.Execute())
            return false;
        // Reached only on acceptance; a cancelled dialog leaves FileName as it was.
        FileName = shown.FileName;
        return true;
    }

private:
    std::unique_ptr<TFileDialog> dialog_;
    const std::function<std::string()>& currentFile_;
};

} // namespace

std::unique_ptr<TFileDialog> TPresetFileDialogs::CreateFileDialog(TFileDialog::Kind kind) {
    return std::make_unique<TPresetFileDialog>(dialogs_.CreateFileDialog(kind), currentFile_);
}
