/*
 * Checks the link between the program's actions and the Qt menu items that show them. Changes to
 * caption, key, picture and the enabled state reach an item at once. Whether an action can run now
 * is asked only at an update: from the idle timer, before a menu shows, or after a command has
 * run. In the other direction, triggering an item runs its action through an optional runner. When
 * several actions carry the same key, the binding gives it to one item and lets the others merely
 * display it.
 */
#include "platform/qt/QtActionBinding.h"

#include <QAction>
#include <QMenu>
#include <QPixmap>
#include <QTest>
#include <gtest/gtest.h>

#include "components/kxFile_IO.h"
#include "platform/TMemoryMemo.h"
#include "support/FakeApplication.h"
#include "support/ScriptedDialogs.h"

namespace {

// An action whose availability and effect the test decides.
class CountingAction : public TAction {
public:
    using TAction::TAction;
    bool HandlesTarget(TComponent*) override { return handled; }
    void ExecuteTarget(TComponent*) override { ++runs; }

    // A plain field that tells nobody when it changes, so an item can learn of it only through an
    // update.
    bool handled = true;
    int runs = 0;
};

// Each call makes a new icon with its own cache key, by which the tests tell pictures apart.
QIcon filledIcon(Qt::GlobalColor color) {
    QPixmap pixmap(16, 16);
    pixmap.fill(color);
    return QIcon(pixmap);
}

class QtActionBindingTest : public ::testing::Test {
protected:
    // The idle timer stays off: each test says when the idle update runs.
    QtActionBindingTest() { binding.setUpdateInterval(0); }

    // The item starts without a text, so whatever it shows later has come from the binding.
    QAction* newItem() { return menu.addAction(QString()); }

    TComponent form{nullptr};
    QMenu menu;
    // Declared last and therefore destroyed first, while the menu's items and the form still
    // exist.
    QtActionBinding binding;
};

TEST_F(QtActionBindingTest, ItemShowsTheActionAndFollowsItsChanges) {
    const QList<QIcon> images = {filledIcon(Qt::red), filledIcon(Qt::blue)};
    binding.setImages(images);
    CountingAction action(&form);
    action.SetCaption("&Open...");
    action.SetShortCut("Ctrl+O");
    action.SetImageIndex(1);
    QAction* item = newItem();
    binding.bind(action, item);

    EXPECT_EQ(item->text(), "&Open...");
    EXPECT_EQ(item->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_O));
    // QIcon has no comparison of its own; copies of one icon share the cache key, so that is
    // compared instead.
    EXPECT_EQ(item->icon().cacheKey(), images[1].cacheKey());
    EXPECT_TRUE(item->isEnabled());

    action.SetCaption("E&xit");
    action.SetShortCut("Alt+X");
    // An index of -1 stands for no picture and must also remove the one shown before.
    action.SetImageIndex(-1);
    action.SetEnabled(false);
    EXPECT_EQ(item->text(), "E&xit");
    EXPECT_EQ(item->shortcut(), QKeySequence(Qt::ALT | Qt::Key_X));
    EXPECT_TRUE(item->icon().isNull());
    EXPECT_FALSE(item->isEnabled());

    // Only the indexes 0 and 1 exist here.
    action.SetImageIndex(7);
    EXPECT_TRUE(item->icon().isNull()) << "an index past the images shows no picture";
}

TEST_F(QtActionBindingTest, AKeyBelongsToTheFirstActionBoundWithIt) {
    CountingAction sqlOpen(&form), iniOpen(&form), iniNew(&form);
    for (auto* action : {&sqlOpen, &iniOpen})
        action->SetCaption("&Open..."), action->SetShortCut("Ctrl+O");
    iniNew.SetCaption("&New");
    iniNew.SetShortCut("Ctrl+N");
    QAction* sqlOpenItem = newItem();
    QAction* iniNewItem = newItem();
    QAction* iniOpenItem = newItem();
    binding.bind(sqlOpen, sqlOpenItem);
    binding.bind(iniNew, iniNewItem);
    binding.bind(iniOpen, iniOpenItem);

    EXPECT_EQ(sqlOpenItem->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_O));
    EXPECT_EQ(iniNewItem->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_N));
    // Qt treats a key held by two enabled items as ambiguous and triggers neither, so the second
    // item must not have it.
    EXPECT_TRUE(iniOpenItem->shortcut().isEmpty());
    // Qt menus show what follows a tab in the column for keys, so the user still sees the key
    // although this item does not react to it.
    EXPECT_EQ(iniOpenItem->text(),
              "&Open...\t" + QKeySequence(Qt::CTRL | Qt::Key_O).toString(QKeySequence::NativeText));

    // When the owner lets the key go, the next action carrying it takes it.
    sqlOpen.SetShortCut("");
    EXPECT_EQ(iniOpenItem->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_O));
    EXPECT_EQ(iniOpenItem->text(), "&Open...");
}

TEST_F(QtActionBindingTest, PreferredActionsOwnTheirKeysAndExactlyOneItemHasEachKey) {
    CountingAction sqlNew(&form), sqlSave(&form), iniNew(&form), iniSave(&form);
    for (auto* action : {&sqlNew, &iniNew})
        action->SetCaption("&New"), action->SetShortCut("Ctrl+N");
    for (auto* action : {&sqlSave, &iniSave})
        action->SetCaption("&Save"), action->SetShortCut("Ctrl+S");
    QAction* sqlNewItem = newItem();
    QAction* sqlSaveItem = newItem();
    QAction* iniNewItem = newItem();
    QAction* iniSaveItem = newItem();
    binding.bind(sqlNew, sqlNewItem);
    binding.bind(sqlSave, sqlSaveItem);
    binding.bind(iniNew, iniNewItem);
    binding.bind(iniSave, iniSaveItem);
    const QKeySequence ctrlN(Qt::CTRL | Qt::Key_N), ctrlS(Qt::CTRL | Qt::Key_S);

    const struct {
        const char* name;
        std::vector<const TAction*> preferred;
        bool iniOwns;
    } cases[] = {
        {"none preferred: the first bound", {}, false},
        {"the INI file's", {&iniNew, &iniSave}, true},
        {"the script's", {&sqlNew, &sqlSave}, false},
        {"only one of the INI file's: the other key stays", {&iniSave}, false},
    };
    // The cases run on one binding without a reset, so each call must fully replace the preference
    // set before it.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        binding.preferKeysOf(c.preferred);
        // The last case prefers only the INI file's save action: Ctrl+S moves over while Ctrl+N
        // stays with the script, so the two keys need separate expectations.
        const bool iniOwnsSave = c.iniOwns || c.preferred.size() == 1;
        EXPECT_EQ(iniNewItem->shortcut(), c.iniOwns ? ctrlN : QKeySequence());
        EXPECT_EQ(sqlNewItem->shortcut(), c.iniOwns ? QKeySequence() : ctrlN);
        EXPECT_EQ(iniSaveItem->shortcut(), iniOwnsSave ? ctrlS : QKeySequence());
        EXPECT_EQ(sqlSaveItem->shortcut(), iniOwnsSave ? QKeySequence() : ctrlS);
        // The other item shows the key beside its caption.
        const QString shownS = ctrlS.toString(QKeySequence::NativeText);
        EXPECT_EQ((iniOwnsSave ? sqlSaveItem : iniSaveItem)->text(), "&Save\t" + shownS);
    }
}

TEST_F(QtActionBindingTest, TriggeringRunsTheActionThroughTheRunnerWhenItIsAvailable) {
    CountingAction action(&form);
    QAction* item = newItem();
    binding.bind(action, item);
    int runnerCalls = 0;
    // The runner gets the command as a function and has to call it itself, which lets a program
    // wrap every command in handling of its own.
    binding.setRunner([&](const std::function<void()>& command) {
        ++runnerCalls;
        command();
    });

    item->trigger();
    EXPECT_EQ(action.runs, 1);
    EXPECT_EQ(runnerCalls, 1);

    // The item still looks enabled (the idle update has not run), but the action decides on
    // its state when triggered.
    action.handled = false;
    item->trigger();
    EXPECT_EQ(action.runs, 1);
    EXPECT_FALSE(item->isEnabled()) << "the item follows once the command has run";
}

TEST_F(QtActionBindingTest, SaveIsEnabledExactlyWhileItsFileHasANameAndChanges) {
    ScriptedDialogs dialogs;
    FakeApplication application;
    TPlatform platform{DiskFileSystem(), dialogs, application};
    auto* memo = new TMemoryMemo(&form, DiskFileSystem());
    auto* io = new TkxFile_IO(&form, platform);
    io->SetControl(memo);
    TAction_kxFileSave save(&form);
    save.SetkxFile_IO(io);
    QAction* item = newItem();
    binding.bind(save, item);
    // Ties the update to the menu's opening, which the end of this test makes use of.
    binding.updateBeforeShowing(&menu);

    // Neither a name nor a change is enough alone. The last step leaves the memo changed but the
    // file unnamed, so the item is disabled when the menu is tried below.
    const struct {
        const char* what;
        std::string filename;
        bool modified;
        bool enabled;
    } steps[] = {
        {"unnamed, changed", "", true, false},
        {"named, unchanged", "/tmp/x.sql", false, false},
        {"named, changed", "/tmp/x.sql", true, true},
        {"unnamed again", "", true, false},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.what);
        io->SetFilename(step.filename);
        memo->SetModified(step.modified);
        // The action is asked again here, as the idle timer would do.
        binding.updateActions();
        EXPECT_EQ(item->isEnabled(), step.enabled);
    }

    // Opening the menu brings the item up to date too.
    io->SetFilename("/tmp/x.sql");
    // Sends the signal that Qt gives before showing a menu, without opening a window.
    emit menu.aboutToShow();
    EXPECT_TRUE(item->isEnabled());
}

TEST_F(QtActionBindingTest, AnActionDestroyedFirstIsLetGo) {
    // Created with new so that the test can destroy it while the binding still knows it.
    auto* sqlOpen = new CountingAction(&form);
    CountingAction iniOpen(&form);
    for (auto* action : {sqlOpen, &iniOpen})
        action->SetShortCut("Ctrl+O");
    QAction* sqlOpenItem = newItem();
    QAction* iniOpenItem = newItem();
    binding.bind(*sqlOpen, sqlOpenItem);
    binding.bind(iniOpen, iniOpenItem);

    delete sqlOpen;
    EXPECT_FALSE(sqlOpenItem->isEnabled());
    // Neither the trigger nor the update after it may reach the destroyed action.
    sqlOpenItem->trigger();
    binding.updateActions();
    // The key passes on to the next action that carries it, as it does when its owner gives the
    // key up.
    EXPECT_EQ(iniOpenItem->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_O));
}

TEST_F(QtActionBindingTest, TheIdleTimerKeepsItemsUpToDate) {
    CountingAction action(&form);
    QAction* item = newItem();
    binding.bind(action, item);
    // Starts the timer that the fixture had turned off with an interval of 0.
    binding.setUpdateInterval(10);
    action.handled = false;
    // Runs the event loop, without which the timer could not fire, and returns as soon as the item
    // is disabled; 5 seconds is just the limit.
    EXPECT_TRUE(QTest::qWaitFor([item] { return !item->isEnabled(); }, 5000));
}

} // namespace
