// A menu command: what its linked menu items and shortcuts show (caption, shortcut, image,
// enabled state, hint) and the platform's target dispatch. Update() is the idle update and
// Execute() the trigger of a menu item or shortcut; both offer the candidate targets (the
// action's owner, then the controls it owns) to HandlesTarget and act on the first one handled.
#pragma once

#include <string>
#include <vector>

#include "platform/TComponent.h"
#include "platform/TNotifyEvent.h"

class TAction : public TComponent {
public:
    explicit TAction(TComponent* owner) : TComponent(owner) {}

    const std::string& Caption() const { return caption_; }
    void SetCaption(std::string value);
    // The shortcut as shown beside a menu item, e.g. "Ctrl+O"; empty for none.
    const std::string& ShortCut() const { return shortCut_; }
    void SetShortCut(std::string value);
    int ImageIndex() const { return imageIndex_; }
    void SetImageIndex(int value);
    bool Enabled() const { return enabled_; }
    void SetEnabled(bool value);
    const std::string& Hint() const { return hint_; }
    void SetHint(std::string value);

    // Whether this action acts on `target`; the base class acts on nothing.
    virtual bool HandlesTarget(TComponent* target);
    virtual void UpdateTarget(TComponent* target);
    virtual void ExecuteTarget(TComponent* target);

    // The idle update: OnUpdate when assigned; else UpdateTarget on the first candidate handled;
    // when none is, an enabled action without an OnExecute handler is disabled. True when
    // something handled the update.
    bool Update();
    // The trigger: nothing when disabled; else OnExecute when assigned, otherwise ExecuteTarget
    // on the first candidate handled. True when something ran.
    bool Execute();

    // The action's own handlers; assigning OnExecute bypasses target dispatch.
    TNotifyEvent OnExecute;
    TNotifyEvent OnUpdate;
    // Told after any shown property changed, so a menu binding can follow.
    TNotifyEvent OnChange;

private:
    std::vector<TComponent*> Candidates() const;
    void Changed();

    std::string caption_;
    std::string shortCut_;
    int imageIndex_ = -1;
    bool enabled_ = true;
    std::string hint_;
};
