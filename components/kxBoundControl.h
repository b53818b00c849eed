// What the file component does with the control it is bound to, chosen once when the control is
// bound: a memo-like editor loads and saves its lines, an image control its picture; with no
// control, or one of another kind, the component's events read and write instead.
#pragma once

#include <memory>
#include <string>

#include "platform/Exceptions.h"
#include "platform/TControl.h"
#include "platform/TFileSystem.h"

class TkxBoundControl {
public:
    virtual ~TkxBoundControl() = default;

    // False for no control or one of another kind: OnRead and OnWrite move the content then.
    virtual bool HoldsContent() const { return false; }
    // Replaces the content by the file's.
    virtual void LoadFromFile(const std::string&) {}
    // After a read that failed (in the load or in what followed it).
    virtual void ReadFailed() {}
    virtual void SaveToFile(TFileWriter&) {}
    // True when a read error goes to the caller without being offered to OnReadError.
    virtual bool BypassesReadError(const Exception&) const { return false; }
    // The control's modified flag, or `own` when the control has none.
    virtual bool Modified(bool own) const { return own; }
    virtual void SetModified(bool) {}
    // Empties the content.
    virtual void Clear() {}
    // The dialogs' filter when none is set.
    virtual std::string DefaultFilter() const;
};

// The handling of `control`'s kind; a plain TkxBoundControl for none or another kind.
std::unique_ptr<TkxBoundControl> BindControl(TControl* control);
