// Editors without a widget for the window's logic: the batch mode's and the tests'.
#pragma once

#include "app/Tersify_frm.h"
#include "platform/TFileSystem.h"
#include "platform/TMemoryMemo.h"

class TMemoryEditorFactory : public TEditorFactory {
public:
    explicit TMemoryEditorFactory(TFileSystem& fileSystem) : fileSystem_(fileSystem) {}

    TMemoryMemo* CreateEditor(TComponent* owner, const std::string& name) override {
        auto* editor = new TMemoryMemo(owner, fileSystem_);
        editor->SetName(name);
        return editor;
    }

private:
    TFileSystem& fileSystem_;
};
