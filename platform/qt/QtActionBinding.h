// Menu items that follow TActions: each bound QAction shows its action's caption ("&" marks the
// access key, as in Qt), shortcut, picture and enabled state, and triggering it executes the
// action. The actions are brought up to date on idle (a timer), before a menu opens and before
// a shortcut key is looked up, so what is shown and what a key does follow the components.
//
// A key belongs to the first preferred action that carries it, else to the first bound action,
// in binding order, that carries it; any other action with the same key shows it beside its
// caption but never receives it. So a key is never ambiguous.
#pragma once

#include <QIcon>
#include <QKeySequence>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QTimer>
#include <functional>
#include <vector>

#include "platform/TAction.h"

class QAction;
class QMenu;

class QtActionBinding : public QObject {
    Q_OBJECT

public:
    // How an action is run when its item or key is triggered; the default calls the command.
    using Runner = std::function<void(const std::function<void()>& command)>;

    explicit QtActionBinding(QObject* parent = nullptr);
    ~QtActionBinding() override;

    // The pictures the actions' image indexes select.
    void setImages(QList<QIcon> images);
    // Runs every triggered action through `runner`, e.g. to report its errors.
    void setRunner(Runner runner);
    // Binds `action` (not owned) to `item` and shows its state now. An action destroyed first
    // is let go, and its item disabled. Bind in menu order: that order decides which action
    // owns a key carried twice.
    void bind(TAction& action, QAction* item);
    // These actions (not owned) own their keys over every other bound action, e.g. the file
    // actions of the tab shown.
    void preferKeysOf(std::vector<const TAction*> actions);
    // Brings the actions up to date whenever `menu` is about to be shown.
    void updateBeforeShowing(QMenu* menu);
    // The idle update period; 0 stops the timer.
    void setUpdateInterval(int milliseconds);

    // The idle update: Update() on every action, then their items follow.
    void updateActions();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Binding {
        TAction* action;
        QPointer<QAction> item;
        QMetaObject::Connection triggered;
    };
    // Told when a bound action is destroyed, so that no binding outlives its action.
    class ActionWatcher : public TComponent {
    public:
        explicit ActionWatcher(QtActionBinding& binding) : TComponent(nullptr), binding_(binding) {}
        void Notification(TComponent* component, TOperation operation) override;

    private:
        QtActionBinding& binding_;
    };

    void forget(TComponent* action);
    const TAction* keyOwner(const QKeySequence& key) const;

    void trigger(TAction& action);
    void showState(const Binding& binding);
    void showAll();

    std::vector<Binding> bindings_;
    std::vector<const TAction*> preferred_;
    QList<QIcon> images_;
    Runner runner_;
    QTimer idleTimer_;
    ActionWatcher watcher_{*this};
};
