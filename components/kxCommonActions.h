// The Exit menu command: closes the form that owns it, asking nothing.
#pragma once

#include "platform/TAction.h"

// Always handled and so always enabled. Caption "E&xit".
class TAction_kxFileExit : public TAction {
public:
    explicit TAction_kxFileExit(TComponent* owner);
    bool HandlesTarget(TComponent* target) override;
    // Closes the owner when it is a form; an owner of another kind is left alone.
    void ExecuteTarget(TComponent* target) override;
};
