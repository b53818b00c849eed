// The file component's conversations with the user: the save-changes prompt, the open and save
// dialogs, the overwrite question, New.
#include "components/kxFile_IO.h"

#include "components/kxFile_IO_fixture.h"

namespace {

using Kind = ScriptedDialogs::MessageKind;

// Starts each test with an empty, unmodified memo and a component named after current.sql. That
// file is never created by the fixture: setting the name reads nothing.
class FileDialogsTest : public FileIOTest {
protected:
    FileDialogsTest() : io(NewComponent()), memo(NewMemo()) {
        io.SetControl(&memo);
        io.SetFilename(folder.File("current.sql"));
    }

    // Goes in as a user's edit, so the memo counts as modified and the save prompt applies.
    void Edit(const std::string& text) { memo.ReplaceAllAsEdit(text, 0); }

    // Messages pile up over a whole test, so index selects the one to check. The ASSERT leaves
    // only this helper when the message is missing; the calling test goes on.
    void ExpectSavePrompt(size_t index = 0) {
        ASSERT_GT(dialogs.Messages().size(), index);
        const auto& shown = dialogs.Messages()[index];
        EXPECT_EQ(shown.kind, Kind::MessageBox);
        EXPECT_EQ(shown.text, "Do you want to save your changes?");
        EXPECT_EQ(shown.caption, "Save Changes");
        EXPECT_EQ(shown.buttons, TMsgButtons::mbYesNoCancel);
        EXPECT_EQ(shown.icon, TMsgIcon::miQuestion);
    }

    TkxFile_IO& io;
    TMemoryMemo& memo;
};

TEST_F(FileDialogsTest, QuerySaveChangesAsksOnlyWhenModified) {
    // True means the caller may go on. With nothing modified that is the answer without any
    // message.
    EXPECT_TRUE(io.QuerySaveChanges());
    EXPECT_TRUE(dialogs.Messages().empty());
}

TEST_F(FileDialogsTest, QuerySaveChangesAnswers) {
    folder.Write("saved.sql", "");
    // The result tells the caller whether to go on. No gives true and loses the edit, while Yes
    // followed by a cancelled dialog gives false because nothing was saved. The order matters:
    // saved.sql must still be empty for the first three cases, so the case that writes it comes
    // last.
    const struct {
        const char* what;
        TModalResult answer;
        int saveDialog; // 0 none, 1 cancelled, 2 chooses saved.sql (overwrite confirmed)
        bool result;
        std::string onDisk;
    } cases[] = {
        {"Cancel", TModalResult::mrCancel, 0, false, ""},
        {"No", TModalResult::mrNo, 0, true, ""},
        {"Yes, dialog cancelled", TModalResult::mrYes, 1, false, ""},
        {"Yes, saved", TModalResult::mrYes, 2, true, "edited"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Edit("edited");
        dialogs.QueueAnswer(c.answer);
        if (c.saveDialog == 1)
            dialogs.QueueFileCancel();
        // Three answers are consumed in turn: Yes to the save prompt, the chosen file, and Yes to
        // the overwrite question, which comes because saved.sql exists.
        if (c.saveDialog == 2) {
            dialogs.QueueFileChoice(folder.File("saved.sql"));
            dialogs.QueueAnswer(TModalResult::mrYes);
        }
        // The number of messages so far is the index at which this case's prompt will appear; the
        // overwrite question may follow it.
        const size_t shownBefore = dialogs.Messages().size();
        EXPECT_EQ(io.QuerySaveChanges(), c.result);
        ExpectSavePrompt(shownBefore);
        EXPECT_EQ(folder.Read("saved.sql"), c.onDisk);
        EXPECT_TRUE(dialogs.AllAnswersUsed());
        if (c.saveDialog != 0) {
            const auto& shown = dialogs.FileDialogs().back();
            EXPECT_EQ(shown.kind, TFileDialog::Kind::Save);
            EXPECT_EQ(shown.fileName, "current.sql"); // the dialog even for a named file
        }
    }
}

TEST_F(FileDialogsTest, QuerySaveChangesLetsAnUnswallowedWriteErrorThrough) {
    Edit("edited");
    files.Fail(FailingFileSystem::Operation::Create);
    // No error event is set, so a failed save must surface as an exception and not as a plain
    // false, which would look like a cancel.
    dialogs.QueueAnswer(TModalResult::mrYes);
    dialogs.QueueFileChoice(folder.File("new.sql"));
    EXPECT_THROW(io.QuerySaveChanges(), EInOutError);
}

TEST_F(FileDialogsTest, OpenWithDialogPromptsThenReads) {
    folder.Write("other.sql", "other");
    Edit("edited");
    io.SetFilter("*.sql|*.sql");
    // No gives up the edit, so the open goes ahead. The dialog then starts in the folder of the
    // current file, but with an empty name, unlike the save dialog, which suggests the current
    // one.
    dialogs.QueueAnswer(TModalResult::mrNo);
    dialogs.QueueFileChoice(folder.File("other.sql"));

    io.OpenWithDialog();

    ExpectSavePrompt();
    ASSERT_EQ(dialogs.FileDialogs().size(), 1u);
    const auto& shown = dialogs.FileDialogs()[0];
    EXPECT_EQ(shown.kind, TFileDialog::Kind::Open);
    EXPECT_EQ(shown.fileName, "");
    EXPECT_EQ(shown.initialDir, folder.Path() + kPathDelimiter);
    EXPECT_EQ(shown.filter, "*.sql|*.sql");
    EXPECT_TRUE(shown.mustExist);
    EXPECT_EQ(memo.Text(), "other");
    EXPECT_EQ(io.FullPath(), folder.File("other.sql"));
    EXPECT_FALSE(io.GetModified());
}

TEST_F(FileDialogsTest, OpenWithDialogStopsQuietly) {
    Edit("edited");
    // Two attempts, each stopped at a different point. The first ends at the prompt and the second
    // at the file dialog, so one file dialog in total has been shown. Answering No to the prompt
    // does not discard the text by itself: it stays until a file is really chosen.
    dialogs.QueueAnswer(TModalResult::mrCancel); // prompt cancelled: no dialog
    io.OpenWithDialog();
    dialogs.QueueAnswer(TModalResult::mrNo);
    dialogs.QueueFileCancel(); // dialog cancelled
    io.OpenWithDialog();
    EXPECT_EQ(dialogs.FileDialogs().size(), 1u);
    EXPECT_EQ(io.FullPath(), folder.File("current.sql"));
    EXPECT_EQ(memo.Text(), "edited");
}

TEST_F(FileDialogsTest, OnOpenReplacesTheRead) {
    folder.Write("other.sql", "other");
    std::vector<std::string> opened;
    // With a handler set the component takes over the chosen name but reads nothing, so the memo
    // stays empty; filling it is the handler's job.
    io.SetOnOpen([&](TComponent*, const std::string& name) { opened.push_back(name); });
    dialogs.QueueFileChoice(folder.File("other.sql"));
    io.OpenWithDialog();
    EXPECT_EQ(opened, std::vector<std::string>{folder.File("other.sql")});
    EXPECT_EQ(io.FullPath(), folder.File("other.sql"));
    EXPECT_EQ(memo.Text(), "");
}

TEST_F(FileDialogsTest, OpenFileAsksNothing) {
    folder.Write("other.sql", "other");
    Edit("edited");
    // Unlike OpenWithDialog, this replaces edited text without a prompt. A caller that wants to
    // keep changes has to call QuerySaveChanges first.
    io.OpenFile(folder.File("other.sql"));
    EXPECT_TRUE(dialogs.Messages().empty());
    EXPECT_EQ(memo.Text(), "other");
}

TEST_F(FileDialogsTest, SaveAsAsksBeforeOverwriting) {
    const struct {
        TModalResult answer;
        std::string onDisk;
    } cases[] = {
        {TModalResult::mrNo, "old"},
        {TModalResult::mrCancel, "old"},
        {TModalResult::mrYes, "edited"},
    };
    // Each round puts the old file back and edits again, so the cases do not depend on each other.
    // No and Cancel have the same effect here: the file keeps its content.
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.answer));
        folder.Write("taken.sql", "old");
        Edit("edited");
        dialogs.QueueFileChoice(folder.File("taken.sql"));
        dialogs.QueueAnswer(c.answer);
        io.SaveAs();
        const auto& asked = dialogs.Messages().back();
        EXPECT_EQ(asked.kind, Kind::MessageDlg);
        EXPECT_EQ(asked.text, "OK to overwrite " + folder.File("taken.sql"));
        EXPECT_EQ(asked.buttons, TMsgButtons::mbYesNoCancel);
        EXPECT_EQ(folder.Read("taken.sql"), c.onDisk);
    }
}

TEST_F(FileDialogsTest, SaveAsToANewNameWritesWithoutAsking) {
    Edit("edited");
    io.SetSaveDialogTitle("Save script");
    // new.sql does not exist yet, so there is no overwrite question, and the component moves on to
    // the new name once the text is written.
    dialogs.QueueFileChoice(folder.File("new.sql"));
    io.SaveAs();
    EXPECT_TRUE(dialogs.Messages().empty());
    const auto& shown = dialogs.FileDialogs()[0];
    EXPECT_EQ(shown.kind, TFileDialog::Kind::Save);
    EXPECT_EQ(shown.fileName, "current.sql");
    EXPECT_EQ(shown.initialDir, folder.Path() + kPathDelimiter);
    EXPECT_EQ(shown.title, "Save script");
    EXPECT_FALSE(shown.mustExist);
    EXPECT_EQ(folder.Read("new.sql"), "edited");
    EXPECT_EQ(io.FullPath(), folder.File("new.sql"));
}

TEST_F(FileDialogsTest, OnSaveReplacesTheWriteAndKeepsTheName) {
    std::vector<std::string> saved;
    // With a handler set, Save As passes it the chosen name but leaves the component's own name
    // alone. The Save that follows therefore reports current.sql, and neither call writes a file.
    io.SetOnSave([&](TComponent*, const std::string& name) { saved.push_back(name); });
    dialogs.QueueFileChoice(folder.File("new.sql"));
    io.SaveAs();
    io.Save();
    EXPECT_EQ(saved,
              (std::vector<std::string>{folder.File("new.sql"), folder.File("current.sql")}));
    EXPECT_EQ(io.FullPath(), folder.File("current.sql"));
    EXPECT_FALSE(folder.Exists("new.sql"));
}

TEST_F(FileDialogsTest, NewFileEmptiesTheEditorAndForgetsTheName) {
    Edit("edited");
    // Cancel must leave the text alone; only after No is it emptied. The name is then gone, but
    // the folder stays, so FullPath ends in the path delimiter.
    dialogs.QueueAnswer(TModalResult::mrCancel);
    io.NewFile();
    EXPECT_EQ(memo.Text(), "edited");

    dialogs.QueueAnswer(TModalResult::mrNo);
    io.NewFile();
    EXPECT_EQ(memo.Text(), "");
    EXPECT_EQ(io.Filename(), "");
    EXPECT_EQ(io.FullPath(), folder.Path() + kPathDelimiter);
}

TEST_F(FileDialogsTest, NewFileEmptiesAPicture) {
    TMemoryImage& image = NewImage();
    io.SetControl(&image);
    image.Picture().SetData("pixels");
    // Setting the data would count as a change and bring up the save prompt, for which no answer
    // is queued, so the flag is cleared first.
    image.Picture().SetGraphicModified(false);
    io.NewFile();
    EXPECT_FALSE(image.Picture().HasGraphic());
}

// Without a name, FullPath is just the folder, and saving has to fail with a message instead of
// writing somewhere. This holds with and without a backup.
TEST_F(FileDialogsTest, SaveAfterNewFileFailsThroughOnWriteError) {
    for (const bool backup : {false, true}) {
        SCOPED_TRACE(backup ? "with backup" : "without backup");
        writeErrors.clear();
        io.SetMakeBackup(backup);
        dialogs.QueueAnswer(TModalResult::mrNo);
        Edit("edited");
        io.NewFile();
        // The errors are swallowed, so Save returns normally and the message can be checked in
        // writeErrors.
        RecordErrors(io, true);
        // ".bak" is what an empty name with the backup extension would come to, so this file shows
        // that a nameless save touches no such backup.
        folder.Write(".bak", "someone's file");
        io.Save();
        ASSERT_EQ(writeErrors.size(), 1u);
        EXPECT_EQ(writeErrors[0].message,
                  "Cannot save \"" + folder.Path() + kPathDelimiter + "\": no file name given");
        EXPECT_EQ(folder.Names(), std::vector<std::string>{".bak"});
    }
}

} // namespace
