#include "app/TPresetFileDialogs.h"

#include "platform/PathParts.h"

namespace {

class TPresetFileDialog : public TFileDialog {
public:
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
            if (!NamePart(current).empty()) {
                shown.FileName = current;
                shown.InitialDir = FolderPart(current);
            }
        }
        shown.Filter = Filter;
        shown.Title = Title;
        shown.MustExist = MustExist;
        if (!shown.Execute())
            return false;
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
