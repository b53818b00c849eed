// The memo-like editor without a widget: the batch mode's editors and the tests'. It keeps the
// file's bytes exactly as read, so a load and a save give the same file back.
#pragma once

#include "platform/TControl.h"
#include "platform/TFileSystem.h"

class TMemoryMemo : public TCustomMemo {
public:
    TMemoryMemo(TComponent* owner, TFileSystem& fileSystem)
        : TCustomMemo(owner), fileSystem_(fileSystem) {}

    std::string Text() const override { return text_; }
    void SetText(std::string_view text) override;
    int LineCount() const override;
    void AppendLine(std::string_view line) override;
    void Clear() override;
    bool Modified() const override { return modified_; }
    void SetModified(bool value) override { modified_ = value; }
    void LoadFromFile(const std::string& path) override;
    void SaveToFile(TFileWriter& file) override;
    void UseText(const std::function<void(std::string_view)>& reader) const override {
        reader(text_);
    }
    void ReplaceAllAsEdit(std::string text, size_t caret) override;
    size_t CaretPosition() const override { return caret_; }
    void SetCaretPosition(size_t caret) { caret_ = caret; }
    // How many whole-text edits were made: the window's one-undo-step promise, made testable.
    int EditCount() const { return editCount_; }

private:
    TFileSystem& fileSystem_;
    std::string text_;
    bool modified_ = false;
    size_t caret_ = 0;
    int editCount_ = 0;
};
