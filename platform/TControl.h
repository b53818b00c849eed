// Controls a component can be bound to. The file component tells the memo-like editor family
// apart from the image control (TImage.h) by type; everything else is a plain TControl.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/TComponent.h"
#include "platform/TFileSystem.h"

class TControl : public TComponent {
public:
    using TComponent::TComponent;
};

// The multi-line plain-text editor. Text is bytes in the editor's file encoding, line ends kept
// as they are; positions are 0-based byte offsets into Text().
class TCustomMemo : public TControl {
public:
    using TControl::TControl;

    virtual std::string Text() const = 0;
    // Lends the whole text to `reader` without copying it where the editor can; the view is
    // valid only during the call.
    virtual void UseText(const std::function<void(std::string_view)>& reader) const {
        reader(Text());
    }
    // Replaces the whole content; the program's own fill, not an edit: Modified is unchanged.
    virtual void SetText(std::string_view text) = 0;
    // Number of lines: a final line break adds no empty line; an empty text has none.
    virtual int LineCount() const = 0;
    // Adds `line` as the new last line; the text then ends with a line break.
    virtual void AppendLine(std::string_view line) = 0;
    // Adds `lines` as AppendLine would one by one; an editor with a widget does it in one step.
    virtual void AppendLines(const std::vector<std::string>& lines) {
        for (const std::string& line : lines)
            AppendLine(line);
    }
    virtual void Clear() = 0;

    virtual bool Modified() const = 0;
    virtual void SetModified(bool value) = 0;

    // Replaces the content by the file's; raises EFOpenError or EInOutError naming the path.
    virtual void LoadFromFile(const std::string& path) = 0;
    // Writes the content, as the file's bytes, to `file`; raises what the file raises, or
    // EConvertError naming the file when the text does not fit its encoding.
    virtual void SaveToFile(TFileWriter& file) = 0;

    // One user-visible edit (one undo step) that replaces the whole text and puts the caret at
    // `caret`; sets Modified. Takes the text by value so a whole script can be moved in.
    virtual void ReplaceAllAsEdit(std::string text, size_t caret) = 0;
    virtual size_t CaretPosition() const = 0;
};
