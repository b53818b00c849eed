// A window as the components see it: something an action can close. The Qt main window hooks
// OnClose to close itself, which for the main window ends the program.
#pragma once

#include "platform/TComponent.h"
#include "platform/TNotifyEvent.h"

class TForm : public TComponent {
public:
    using TComponent::TComponent;

    // Closes the form: marks it closed, then tells OnClose when it is assigned.
    virtual void Close() {
        closed_ = true;
        if (OnClose)
            OnClose(this);
    }
    // Whether Close ran.
    bool Closed() const { return closed_; }

    TNotifyEvent OnClose;

private:
    bool closed_ = false;
};
