/*
 * Setters store a value and report it through OnChange only when it differs. Update and Execute
 * try the action's own handler first, then the first candidate HandlesTarget accepts. Update can
 * itself raise OnChange, by disabling an action nothing handles.
 */
#include "platform/TAction.h"

#include "platform/TControl.h"

void TAction::SetCaption(std::string value) {
    // An equal value ends here, so an OnChange handler that sets the same caption again does not
    // recurse.
    if (value == caption_)
        return;
    caption_ = std::move(value);
    Changed();
}

void TAction::SetShortCut(std::string value) {
    if (value == shortCut_)
        return;
    shortCut_ = std::move(value);
    Changed();
}

void TAction::SetImageIndex(int value) {
    if (value == imageIndex_)
        return;
    imageIndex_ = value;
    Changed();
}

void TAction::SetEnabled(bool value) {
    if (value == enabled_)
        return;
    enabled_ = value;
    Changed();
}

void TAction::SetHint(std::string value) {
    if (value == hint_)
        return;
    hint_ = std::move(value);
    Changed();
}

bool TAction::HandlesTarget(TComponent*) {
    return false;
}

void TAction::UpdateTarget(TComponent*) {}

void TAction::ExecuteTarget(TComponent*) {}

bool TAction::Update() {
    if (OnUpdate) {
        OnUpdate(this);
        return true;
    }
    for (TComponent* target : Candidates()) {
        if (HandlesTarget(target)) {
            UpdateTarget(target);
            return true;
        }
    }
    // Nothing in this class enables the action again: Execute returns false until a handler or
    // caller calls SetEnabled(true).
    if (Enabled() && !OnExecute)
        SetEnabled(false);
    return false;
}

bool TAction::Execute() {
    if (!Enabled())
        return false;
    if (OnExecute) {
        OnExecute(this);
        return true;
    }
    for (TComponent* target : Candidates()) {
        if (HandlesTarget(target)) {
            ExecuteTarget(target);
            return true;
        }
    }
    return false;
}

std::vector<TComponent*> TAction::Candidates() const {
    std::vector<TComponent*> candidates;
    if (Owner() == nullptr)
        return candidates;
    candidates.push_back(Owner());
    // The cast skips non-controls, this action among them: an owner holding a memo and this action
    // yields owner, memo.
    for (TComponent* component : Owner()->Components())
        if (dynamic_cast<TControl*>(component) != nullptr)
            candidates.push_back(component);
    return candidates;
}

void TAction::Changed() {
    if (OnChange)
        OnChange(this);
}
