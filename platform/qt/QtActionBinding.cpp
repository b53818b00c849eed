/*
 * Keeps menu items in step with the actions bound to them, and runs an action when its item is
 * triggered. The idle timer, a menu about to open and a shortcut key seen by the application-wide
 * event filter all lead to updateActions, which asks the actions for their state and then repaints
 * the items. A change reported by an action, or a new binding, picture list or preference, only
 * repaints. Who owns a key is worked out afresh from bindings_ and preferred_ at each repaint, so
 * a change to either has to end in showAll.
 */
#include "platform/qt/QtActionBinding.h"

#include <QAction>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QKeySequence>
#include <QMenu>
#include <algorithm>

namespace {

// Often enough that an item follows an edit before the user reaches the menu; rarely enough to
// cost nothing.
constexpr int kIdleUpdateMilliseconds = 150;

// An action without a shortcut gives an empty sequence, which showState takes as "no key".
QKeySequence keyOf(const TAction& action) {
    return QKeySequence::fromString(QString::fromStdString(action.ShortCut()),
                                    QKeySequence::PortableText);
}

} // namespace

QtActionBinding::QtActionBinding(QObject* parent) : QObject(parent) {
    connect(&idleTimer_, &QTimer::timeout, this, &QtActionBinding::updateActions);
    idleTimer_.start(kIdleUpdateMilliseconds);
    // Keys are matched against the items' state: bring it up to date before Qt looks a key up,
    // so Ctrl+S right after an edit saves instead of waiting for the next idle update.
    if (QCoreApplication* application = QCoreApplication::instance())
        application->installEventFilter(this);
}

// The actions are not owned and may outlive this object, while their OnChange handlers capture it.
// Destroyed actions have already left bindings_ through forget.
QtActionBinding::~QtActionBinding() {
    for (const Binding& binding : bindings_)
        binding.action->OnChange = nullptr;
}

void QtActionBinding::setImages(QList<QIcon> images) {
    images_ = std::move(images);
    showAll();
}

void QtActionBinding::setRunner(Runner runner) {
    runner_ = std::move(runner);
}

void QtActionBinding::bind(TAction& action, QAction* item) {
    // The connection is kept so that forget can cut it: the lambda holds a reference to the action
    // and must not run once that is gone.
    const QMetaObject::Connection triggered =
        connect(item, &QAction::triggered, this, [this, &action] { trigger(action); });
    bindings_.push_back({&action, item, triggered});
    // Replaces a handler set on the action before.
    action.OnChange = [this](TComponent*) { showAll(); };
    watcher_.FreeNotification(&action);
    // Repaints every item, since a new binding can take a key from an item shown earlier when its
    // action is preferred.
    showAll();
}

void QtActionBinding::ActionWatcher::Notification(TComponent* component, TOperation operation) {
    TComponent::Notification(component, operation);
    if (operation == TOperation::opRemove)
        binding_.forget(component);
}

// Drops every binding of the action before showAll reads the remaining ones. The pointer is only
// compared, as the action is already being destroyed.
void QtActionBinding::forget(TComponent* action) {
    preferred_.erase(std::remove(preferred_.begin(), preferred_.end(), action), preferred_.end());
    for (auto binding = bindings_.begin(); binding != bindings_.end();) {
        if (binding->action != action) {
            ++binding;
            continue;
        }
        disconnect(binding->triggered);
        if (binding->item != nullptr)
            binding->item->setEnabled(false);
        binding = bindings_.erase(binding);
    }
    showAll();
}

// Entries are only compared by address, and an action that is not bound has no effect here because
// keyOwner walks the bindings.
void QtActionBinding::preferKeysOf(std::vector<const TAction*> actions) {
    preferred_ = std::move(actions);
    showAll();
}

// With A and B bound in that order, both on Ctrl+S, A owns the key; if only B is preferred, B
// does. Null means that no bound action carries the key.
const TAction* QtActionBinding::keyOwner(const QKeySequence& key) const {
    const TAction* first = nullptr;
    for (const Binding& binding : bindings_) {
        if (keyOf(*binding.action) != key)
            continue;
        // Binding order also decides between two preferred actions; their order in preferred_ does
        // not count.
        if (std::find(preferred_.begin(), preferred_.end(), binding.action) != preferred_.end())
            return binding.action;
        if (first == nullptr)
            first = binding.action;
    }
    return first;
}

void QtActionBinding::updateBeforeShowing(QMenu* menu) {
    connect(menu, &QMenu::aboutToShow, this, &QtActionBinding::updateActions);
}

// With the timer stopped, opening a menu or pressing a shortcut still updates the actions.
void QtActionBinding::setUpdateInterval(int milliseconds) {
    if (milliseconds <= 0)
        idleTimer_.stop();
    else
        idleTimer_.start(milliseconds);
}

// An action's Update() must not bind or destroy actions, since that would change bindings_ during
// this loop.
void QtActionBinding::updateActions() {
    for (const Binding& binding : bindings_)
        binding.action->Update();
    showAll();
}

bool QtActionBinding::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::ShortcutOverride) {
        const auto* key = static_cast<QKeyEvent*>(event);
        // Plain typing, such as "a" or Shift+A, skips the update so that it does not run for each
        // character. Ctrl+S has a modifier and F5 has no text, so both update first.
        const bool typesText =
            !key->text().isEmpty() &&
            !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
        if (!typesText)
            updateActions();
    }
    // The base class returns false, so the event goes on to its receiver.
    return QObject::eventFilter(watched, event);
}

void QtActionBinding::trigger(TAction& action) {
    // The state shown may be up to one idle period old; the action decides on its state now.
    const auto command = [&action] {
        action.Update();
        action.Execute();
    };
    // The runner should call the command before it returns, because the update below shows the
    // command's result.
    if (runner_)
        runner_(command);
    else
        command();
    updateActions();
}

void QtActionBinding::showAll() {
    for (const Binding& binding : bindings_)
        showState(binding);
}

// Each property is written only when it differs, so an idle pass over unchanged actions leaves the
// items alone.
void QtActionBinding::showState(const Binding& binding) {
    QAction* item = binding.item;
    // The item was deleted, for example with its menu, while its action lives on.
    if (item == nullptr)
        return;
    const TAction& action = *binding.action;
    const QKeySequence key = keyOf(action);
    const bool ownsKey = !key.isEmpty() && keyOwner(key) == &action;

    QString text = QString::fromStdString(action.Caption());
    // QMenu shows the text after a tab in the shortcut column, so the key is seen without
    // being taken from the action that owns it.
    if (!key.isEmpty() && !ownsKey)
        text += QLatin1Char('\t') + key.toString(QKeySequence::NativeText);
    if (item->text() != text)
        item->setText(text);
    // An empty shortcut releases the key, so that Qt finds a single item for it.
    const QKeySequence shortcut = ownsKey ? key : QKeySequence();
    if (item->shortcut() != shortcut)
        item->setShortcut(shortcut);

    // An index of -1, or one past the end of the list, shows no picture.
    const int index = action.ImageIndex();
    const QIcon icon = index >= 0 && index < images_.size() ? images_.at(index) : QIcon();
    // QIcon has no comparison of its own. Copies of one icon share a cache key, and two empty
    // icons both have 0.
    if (item->icon().cacheKey() != icon.cacheKey())
        item->setIcon(icon);
    if (item->isEnabled() != action.Enabled())
        item->setEnabled(action.Enabled());
}
