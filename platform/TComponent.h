// The component model: an owner that deletes what it owns, a name, design and loading
// states, the Loaded step that runs once stored settings are applied, and free notification
// so that references to a destroyed component can be cleared.
#pragma once

#include <string>
#include <vector>

enum class TOperation { opInsert, opRemove };

class TComponent {
public:
    explicit TComponent(TComponent* owner);
    virtual ~TComponent();
    TComponent(const TComponent&) = delete;
    TComponent& operator=(const TComponent&) = delete;

    TComponent* Owner() const { return owner_; }
    const std::string& Name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }

    bool Designing() const { return designing_; }
    void SetDesigning(bool value) { designing_ = value; }
    bool Loading() const { return loading_; }
    // Marks the component as being loaded; Loaded() clears the mark.
    void BeginLoading() { loading_ = true; }

    // Runs after all stored settings have been applied.
    virtual void Loaded();
    // Asks to be told through Notification when `component` is destroyed.
    void FreeNotification(TComponent* component);
    void RemoveFreeNotification(TComponent* component);
    virtual void Notification(TComponent* component, TOperation operation);

    const std::vector<TComponent*>& Components() const { return owned_; }

private:
    void RemoveOwned(TComponent* component);

    TComponent* owner_;
    std::string name_;
    bool designing_ = false;
    bool loading_ = false;
    std::vector<TComponent*> owned_;
    std::vector<TComponent*> notifyOnFree_;
};
