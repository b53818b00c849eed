#include "platform/TComponent.h"

#include <algorithm>

TComponent::TComponent(TComponent* owner) : owner_(owner) {
    if (owner_ != nullptr)
        owner_->owned_.push_back(this);
}

TComponent::~TComponent() {
    // Tell everyone who holds a reference to us, and let them forget us as a target too.
    const auto listeners = notifyOnFree_;
    notifyOnFree_.clear();
    for (TComponent* listener : listeners) {
        auto& theirs = listener->notifyOnFree_;
        theirs.erase(std::remove(theirs.begin(), theirs.end(), this), theirs.end());
        listener->Notification(this, TOperation::opRemove);
    }
    // Owned components go last-created first, as owners usually expect.
    while (!owned_.empty()) {
        TComponent* child = owned_.back();
        owned_.pop_back();
        child->owner_ = nullptr;
        delete child;
    }
    if (owner_ != nullptr)
        owner_->RemoveOwned(this);
}

void TComponent::Loaded() {
    loading_ = false;
}

void TComponent::FreeNotification(TComponent* component) {
    if (component == nullptr || component == this)
        return;
    auto add = [](std::vector<TComponent*>& list, TComponent* c) {
        if (std::find(list.begin(), list.end(), c) == list.end())
            list.push_back(c);
    };
    // Both sides learn of each other so that whichever dies first, the other is told.
    add(component->notifyOnFree_, this);
    add(notifyOnFree_, component);
}

void TComponent::RemoveFreeNotification(TComponent* component) {
    if (component == nullptr)
        return;
    auto& theirs = component->notifyOnFree_;
    theirs.erase(std::remove(theirs.begin(), theirs.end(), this), theirs.end());
    notifyOnFree_.erase(std::remove(notifyOnFree_.begin(), notifyOnFree_.end(), component),
                        notifyOnFree_.end());
}

void TComponent::Notification(TComponent*, TOperation) {}

void TComponent::RemoveOwned(TComponent* component) {
    owned_.erase(std::remove(owned_.begin(), owned_.end(), component), owned_.end());
}
