// The file actions: captions, when the idle update leaves them enabled, and what they run.
#include "components/kxFile_IO.h"

#include "components/kxCommon.h"
#include "components/kxFile_IO_fixture.h"
#include "platform/TForm.h"

namespace {

// Links one file component to one memo before each test. The references point to heap objects
// created on the form, so a test that deletes one must not touch its reference afterwards.
class FileActionsTest : public FileIOTest {
protected:
    FileActionsTest() : io(NewComponent()), memo(NewMemo()) { io.SetControl(&memo); }

    template <class TAct> TAct& NewAction() {
        auto* action = new TAct(&form);
        action->SetkxFile_IO(&io);
        return *action;
    }

    TkxFile_IO& io;
    TMemoryMemo& memo;
};

TEST_F(FileActionsTest, Captions) {
    EXPECT_EQ(TAction_kxFileNew(&form).Caption(), "");
    EXPECT_EQ(TAction_kxFileOpen(&form).Caption(), "&Open...");
    EXPECT_EQ(TAction_kxFileSave(&form).Caption(), "&Save");
    EXPECT_EQ(TAction_kxFileSaveAs(&form).Caption(), "Save&As...");
    EXPECT_EQ(TAction_kxFileExit(&form).Caption(), "E&xit");
}

TEST_F(FileActionsTest, SaveIsEnabledExactlyWhileANamedFileHasChanges) {
    auto& save = NewAction<TAction_kxFileSave>();
    // The steps share one action and run in order, so each also checks the change from the state
    // before. Enabled is worked out in Update, hence the call after the name and the modified flag
    // are set. The last step drops the name and must disable the action again, although the text
    // is still changed.
    const struct {
        const char* what;
        std::string filename;
        bool modified;
        bool enabled;
    } steps[] = {
        {"unnamed, changed", "", true, false},
        {"named, unchanged", "x.sql", false, false},
        {"named, changed", "x.sql", true, true},
        {"unnamed again", "", true, false},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.what);
        io.SetFilename(step.filename);
        memo.SetModified(step.modified);
        save.Update();
        EXPECT_EQ(save.Enabled(), step.enabled);
    }
}

TEST_F(FileActionsTest, ExecutingADisabledSaveDoesNothing) {
    auto& save = NewAction<TAction_kxFileSave>();
    io.SetFilename(folder.File("x.sql"));
    save.Update();
    // The file has a name but no changes, so Update disabled the action; Execute then returns
    // false and must not create the file.
    EXPECT_FALSE(save.Execute());
    EXPECT_FALSE(folder.Exists("x.sql"));

    memo.ReplaceAllAsEdit("edited", 0);
    // The edit alone does not enable the action; Update has to run again before Execute will save.
    save.Update();
    EXPECT_TRUE(save.Execute());
    EXPECT_EQ(folder.Read("x.sql"), "edited");
}

TEST_F(FileActionsTest, ExecuteCallsTheLinkedComponent) {
    folder.Write("in.sql", "content");
    auto& open = NewAction<TAction_kxFileOpen>();
    // The scripted choice has to be queued before Execute, which shows the dialog. No answer to a
    // save prompt is queued anywhere in this test: the text counts as unchanged after the open and
    // after the save, so the later New asks nothing.
    dialogs.QueueFileChoice(folder.File("in.sql"));
    EXPECT_TRUE(open.Execute());
    EXPECT_EQ(memo.Text(), "content");

    auto& saveAs = NewAction<TAction_kxFileSaveAs>();
    dialogs.QueueFileChoice(folder.File("out.sql"));
    EXPECT_TRUE(saveAs.Execute());
    EXPECT_EQ(folder.Read("out.sql"), "content");

    auto& newFile = NewAction<TAction_kxFileNew>();
    EXPECT_TRUE(newFile.Execute());
    EXPECT_EQ(memo.Text(), "");
    EXPECT_EQ(io.Filename(), "");
    EXPECT_TRUE(dialogs.AllAnswersUsed());
}

TEST_F(FileActionsTest, DestroyingTheComponentUnlinksAndDisablesForGood) {
    // Save is left out, since its update also depends on a file name and changes and would not be
    // enabled here.
    TAction_kxFile_IO* actions[] = {&NewAction<TAction_kxFileNew>(),
                                    &NewAction<TAction_kxFileOpen>(),
                                    &NewAction<TAction_kxFileSaveAs>()};
    for (auto* action : actions) {
        action->Update();
        EXPECT_TRUE(action->Enabled());
    }
    // From here on io is a dangling reference, and the loop below uses only the actions. They must
    // have dropped their pointer themselves, which the nullptr check shows.
    delete &io;
    for (auto* action : actions) {
        SCOPED_TRACE(action->Caption());
        EXPECT_EQ(action->kxFile_IO(), nullptr);
        action->Update();
        EXPECT_FALSE(action->Enabled());
        EXPECT_FALSE(action->Execute());
        // Their update enables nothing, so a new link does not bring them back.
        action->SetkxFile_IO(&NewComponent());
        action->Update();
        EXPECT_FALSE(action->Enabled());
    }
}

TEST_F(FileActionsTest, ErrorsOfTheComponentReachTheCaller) {
    auto& save = NewAction<TAction_kxFileSave>();
    io.SetFilename(folder.File("x.sql"));
    memo.ReplaceAllAsEdit("edited", 0);
    // No error events are set, so nothing swallows the failed creation and the exception has to
    // travel through Execute to the caller.
    files.Fail(FailingFileSystem::Operation::Create);
    save.Update();
    EXPECT_THROW(save.Execute(), EInOutError);
}

TEST(FileExitActionTest, ClosesTheOwningFormOnly) {
    TForm form(nullptr);
    int closes = 0;
    form.OnClose = [&](TComponent* sender) {
        EXPECT_EQ(sender, &form);
        ++closes;
    };
    auto* exitFromForm = new TAction_kxFileExit(&form);
    exitFromForm->Update();
    EXPECT_TRUE(exitFromForm->Execute());
    EXPECT_EQ(closes, 1);

    // With an owner that is not a form, the action stays enabled and can be executed, but closes
    // must remain 1 because there is nothing to close.
    TComponent notAForm(nullptr);
    auto* exitFromOther = new TAction_kxFileExit(&notAForm);
    exitFromOther->Update();
    EXPECT_TRUE(exitFromOther->Enabled());
    exitFromOther->Execute();
    EXPECT_EQ(closes, 1);
}

TEST(ActionDispatchTest, AnExecuteHandlerKeepsAnUnhandledActionEnabled) {
    TComponent owner(nullptr);
    auto* plain = new TAction(&owner);
    auto* handled = new TAction(&owner);
    int runs = 0;
    // The handler is the only difference between the two actions. Update disables plain, which
    // nothing handles, and reports that through OnChange exactly once; handled stays enabled and
    // Execute runs its handler.
    handled->OnExecute = [&](TComponent*) { ++runs; };
    int changes = 0;
    plain->OnChange = [&](TComponent*) { ++changes; };

    plain->Update();
    handled->Update();
    EXPECT_FALSE(plain->Enabled());
    EXPECT_EQ(changes, 1);
    EXPECT_TRUE(handled->Enabled());
    EXPECT_TRUE(handled->Execute());
    EXPECT_EQ(runs, 1);
}

} // namespace
