// Saving through the save's own temporary file with a backup, and every way a save can fail or
// be refused: each failure is caused on purpose against real files, and must leave the old
// content in place, no temporary file behind, and reach the caller with a message naming the
// file and the reason.
#include "components/kxFile_IO.h"

#include <filesystem>
#include <map>
#include <regex>
#ifndef _WIN32
#include <sys/stat.h>
#include <unistd.h>
#endif

#include "components/kxFile_IO_fixture.h"
#include "platform/SystemError.h"

namespace {

using Op = FailingFileSystem::Operation;
using Disk = std::map<std::string, std::string>;

// Sets up a component with backups on, linked to a memo, and counts completed writes. SaveText
// marks the memo as edited before each save, so GetModified afterwards tells whether the save
// really went through.
class SaveTest : public FileIOTest {
protected:
    SaveTest() : io(NewComponent()), memo(NewMemo()) {
        io.SetControl(&memo);
        io.SetMakeBackup(true);
        io.SetOnWriteComplete([this](TComponent*) { ++writeCompletions; });
    }

    void SaveText(const std::string& text, const std::string& name) {
        memo.ReplaceAllAsEdit(text, 0);
        io.SaveToFile(folder.File(name));
    }

    // Compares the folder as a whole, names and contents. A temporary file left behind therefore
    // fails a test even when the target is right.
    Disk OnDisk() const {
        Disk disk;
        for (const auto& name : folder.Names())
            disk[name] = folder.Read(name);
        return disk;
    }

    TkxFile_IO& io;
    TMemoryMemo& memo;
    int writeCompletions = 0;
};

TEST_F(SaveTest, EachSaveKeepsThePreviousFileAsTheBackup) {
    // Traced: "first" finds no old file, so there is nothing to back up; "second" moves "first" to
    // x.bak; "third" moves "second" there and "first" is gone. One backup generation is kept.
    SaveText("first", "x.sql");
    EXPECT_EQ(OnDisk(), (Disk{{"x.sql", "first"}})) << "the first save makes no backup";
    SaveText("second", "x.sql");
    SaveText("third", "x.sql");
    EXPECT_EQ(OnDisk(), (Disk{{"x.sql", "third"}, {"x.bak", "second"}}));
    EXPECT_EQ(writeCompletions, 3);
    EXPECT_FALSE(io.GetModified());
}

TEST_F(SaveTest, BackupNames) {
    // The empty setting means "bak". "~" is put in front of the file's own extension, sql becoming
    // ~sql, and falls back to bak when there is none. Other values replace the last extension
    // only, so a.b.c becomes a.b.old.
    const struct {
        std::string extention, file, backup;
    } cases[] = {
        {"", "x.sql", "x.bak"},      {"~", "x.sql", "x.~sql"},
        {"~", "x", "x.bak"},         {"", "x", "x.bak"},
        {"old", "a.b.c", "a.b.old"}, {".b", "x.sql", "x..b"}, // given with its dot: two dots
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.extention + " " + c.file);
        // Starts each case with an empty folder, because files of the case before would show up in
        // OnDisk.
        std::filesystem::remove_all(folder.Path());
        std::filesystem::create_directory(folder.Path());
        io.SetBackupExtention(c.extention);
        folder.Write(c.file, "old");
        SaveText("new", c.file);
        EXPECT_EQ(OnDisk(), (Disk{{c.file, "new"}, {c.backup, "old"}}));
    }
}

// Both files map to x.bak, so the second save overwrites the first one's backup: "old sql" is lost
// and "old ini" remains.
TEST_F(SaveTest, FilesDifferingOnlyInExtensionShareTheBackup) {
    folder.Write("x.sql", "old sql");
    folder.Write("x.ini", "old ini");
    SaveText("new sql", "x.sql");
    SaveText("new ini", "x.ini");
    EXPECT_EQ(OnDisk(), (Disk{{"x.sql", "new sql"}, {"x.ini", "new ini"}, {"x.bak", "old ini"}}));
}

TEST_F(SaveTest, SwitchingMakeBackupOffForgetsTheExtention) {
    io.SetBackupExtention("~");
    // Switching off resets the extension to its default, so a caller that switches backups off and
    // on has to set its own extension again.
    io.SetMakeBackup(false);
    io.SetMakeBackup(true);
    EXPECT_EQ(io.GetBackupExtention(), "bak");
}

TEST_F(SaveTest, TheTemporaryFileIsTheSavesOwnBesideTheFileNamedAfterIt) {
    const auto before = std::filesystem::current_path();
    TempFolder elsewhere;
    // Moves the working directory elsewhere, so a temporary file made there instead of beside the
    // target would be noticed in that folder.
    std::filesystem::current_path(elsewhere.Path());
    TkxFile_IO& events = NewComponent();
    std::vector<std::string> during;
    events.SetOnWrite([&](TComponent*, TTextWriter& file) {
        // The folder is listed while the handler writes. The target does not exist yet, so the
        // single name found must be the temporary file.
        during = folder.Names();
        file.WriteLine("new");
    });
    events.SaveToFile(folder.File("x.sql"));
    // Goes back before the first ASSERT, which could leave the test early, and before elsewhere is
    // removed, so later tests do not run from a deleted directory.
    std::filesystem::current_path(before);
    ASSERT_EQ(during.size(), 1u);
    EXPECT_TRUE(std::regex_match(during[0], std::regex(R"(x\.sql\.tersify-[A-Za-z0-9]{6}\.tmp)")))
        << during[0];
    EXPECT_EQ(OnDisk(), (Disk{{"x.sql", "new\r\n"}}));
    EXPECT_TRUE(elsewhere.Names().empty());
}

TEST_F(SaveTest, TempFilenameNoLongerNamesAFileTheSaveTouches) {
    TempFolder other;
    // The name is accepted, but no save uses it: the file of that name must survive, and so must
    // the unrelated one beside the target.
    io.SetTempFilename(other.File("t.kxb"));
    other.Write("t.kxb", "someone's file");
    folder.Write("kxFile_IO.tempfile", "someone else's");
    SaveText("new", "x.sql");
    EXPECT_EQ(OnDisk(), (Disk{{"x.sql", "new"}, {"kxFile_IO.tempfile", "someone else's"}}));
    EXPECT_EQ(other.Read("t.kxb"), "someone's file");
}

// A save stopped by a crash or a kill leaves its temporary file; the next save of the same file
// removes it, but never the file of a save that is still running, nor a file it did not make.
TEST_F(SaveTest, TheNextSaveRemovesTheTemporaryFilesOfInterruptedSaves) {
    folder.Write("x.sql.tersify-aB3dE9.tmp", "half of an old save");
    folder.Write("x.sql.tersify-notes.txt", "the user's");
    folder.Write("y.sql.tersify-aB3dE9.tmp", "another file's");
    // "Runnin" has the six characters a temporary name uses, so the name alone would qualify for
    // removal. What protects the file is that it is still held open; running therefore has to stay
    // alive until after SaveText.
    const auto running = DiskFileSystem().CreateExclusive(folder.File("x.sql.tersify-Runnin.tmp"));
    SaveText("new", "x.sql");
    EXPECT_EQ(OnDisk(), (Disk{{"x.sql", "new"},
                              {"x.sql.tersify-notes.txt", "the user's"},
                              {"x.sql.tersify-Runnin.tmp", ""},
                              {"y.sql.tersify-aB3dE9.tmp", "another file's"}}));
}

// Another save of the same file may run meanwhile: each writes its own file, and the file holds
// one complete content, never a mix.
TEST_F(SaveTest, ASaveRunningMeanwhileKeepsItsOwnContent) {
    folder.Write("x.sql", "old");
    // Traced: the first save has written "first, " to its own file when the second commits, which
    // moves "old" to x.bak and puts "second" in place. The first commit then finds "second" as the
    // current file and makes that the backup, so x.bak no longer holds "old".
    TkxFileSave first(files, folder.File("x.sql"), ".bak", {});
    first.Write("first, ");
    SaveText("second", "x.sql");
    first.Write("complete");
    first.Commit();
    EXPECT_EQ(OnDisk(), (Disk{{"x.sql", "first, complete"}, {"x.bak", "second"}}));
}

TEST_F(SaveTest, AContentWrittenByTheCallerGoesThroughTheSameSaveAndMayStartAgain) {
    folder.Write("x.sql", "old");
    memo.ReplaceAllAsEdit("the memo's", 0);
    // The callback supplies the content, so the memo's text is not written. Restart drops what was
    // written so far and goes on within the same save, which is why there is still one commit, one
    // backup and one completion.
    io.SaveToFileWith(folder.File("x.sql"), [](TkxFileSave& save) {
        save.Write("dropped");
        save.Restart();
        save.Write("written");
    });
    EXPECT_EQ(OnDisk(), (Disk{{"x.sql", "written"}, {"x.bak", "old"}}))
        << "one temporary file, the content written after the restart";
    EXPECT_EQ(writeCompletions, 1);
}

// Before each case: x.sql holds "old", x.bak "older"; the save writes "new" to x.sql.
TEST_F(SaveTest, EveryFailureKeepsTheOldFileAndTheOldBackupAndNamesFileAndReason) {
    // The random part of the temporary name is not known in advance, so faults are tied to a
    // pattern.
    const std::string temp = folder.File("x.sql.tersify-*");
    const std::string file = folder.File("x.sql");
    const std::string backup = folder.File("x.bak");
    const std::string saving = "Cannot save \"" + file + "\": ";
    const std::string backupOf = " backup file \"" + backup + "\" of \"" + file + "\": ";
    // The faults follow the save step by step: create, write, flush, permissions, second name for
    // the old file, renames. The wording tells how far it got: "Cannot save" until the new content
    // is ready, then the backup, then completing the save. Two of the error codes add a hint after
    // the system's text.
    const struct {
        const char* what;
        std::function<void(FailingFileSystem&)> fault;
        std::string message;
        Disk disk;
    } cases[] = {
        {"the temporary file cannot be created",
         [&](FailingFileSystem& f) { f.Fail(Op::Create, temp, kErrorDenied); },
         saving + SystemErrorText(kErrorDenied),
         {{"x.sql", "old"}, {"x.bak", "older"}}},
        {"a read-only folder",
         [&](FailingFileSystem& f) { f.Fail(Op::Create, temp, kErrorWriteProtected); },
         saving + SystemErrorText(kErrorWriteProtected) + " - Floppy is write protected",
         {{"x.sql", "old"}, {"x.bak", "older"}}},
        {"the disk fills half-way",
         [&](FailingFileSystem& f) { f.FailWriteAfter(temp, 2, kErrorNoSpace); },
         saving + SystemErrorText(kErrorNoSpace),
         {{"x.sql", "old"}, {"x.bak", "older"}}},
        {"no medium",
         [&](FailingFileSystem& f) { f.FailWriteAfter(temp, 0, kErrorNotReady); },
         saving + SystemErrorText(kErrorNotReady) + " - No disk in floppy drive",
         {{"x.sql", "old"}, {"x.bak", "older"}}},
        {"the flush fails",
         [&](FailingFileSystem& f) { f.Fail(Op::Sync, temp, kErrorInOut); },
         saving + SystemErrorText(kErrorInOut),
         {{"x.sql", "old"}, {"x.bak", "older"}}},
        {"the permissions cannot be given",
         [&](FailingFileSystem& f) { f.Fail(Op::Permissions, temp, kErrorNotPermitted); },
         saving + SystemErrorText(kErrorNotPermitted),
         {{"x.sql", "old"}, {"x.bak", "older"}}},
        {"the old file's second name cannot be made",
         [&](FailingFileSystem& f) { f.Fail(Op::Link, temp, kErrorTooManyLinks); },
         "Unable to create" + backupOf + SystemErrorText(kErrorTooManyLinks),
         {{"x.sql", "old"}, {"x.bak", "older"}}},
        {"the final rename fails",
         [&](FailingFileSystem& f) { f.Fail(Op::RenameFrom, temp, kErrorInOut); },
         "Unable to complete the file save of \"" + file + "\": " + SystemErrorText(kErrorInOut),
         {{"x.sql", "old"}, {"x.bak", "older"}}},
        {"the target is held by another program",
         [&](FailingFileSystem& f) { f.Fail(Op::RenameTo, file, kErrorDenied); },
         "Unable to complete the file save of \"" + file + "\": " + SystemErrorText(kErrorDenied),
         {{"x.sql", "old"}, {"x.bak", "older"}}},
        {"the old backup is held by another program",
         [&](FailingFileSystem& f) { f.Fail(Op::RenameTo, backup, kErrorDenied); },
         "Unable to create" + backupOf + SystemErrorText(kErrorDenied),
         {{"x.sql", "old"}, {"x.bak", "older"}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Resets folder, faults, records and counter, since any of them left over would change the
        // outcome of the next case. Heal has to come before the new fault, or it would clear that
        // one too.
        for (const auto& name : folder.Names())
            std::filesystem::remove(folder.File(name));
        folder.Write("x.sql", "old");
        folder.Write("x.bak", "older");
        files.Heal();
        c.fault(files);
        writeErrors.clear();
        writeCompletions = 0;
        // The handler answers false, so each error is both recorded and thrown on; the test checks
        // that the two carry the same message.
        RecordErrors(io, false);
        memo.ReplaceAllAsEdit("new", 0);

        try {
            io.SaveToFile(file);
            // Reached when no exception came. ADD_FAILURE only records the failure and throws
            // nothing, so the catch below does not see it.
            ADD_FAILURE() << "no error";
        } catch (const Exception& error) {
            EXPECT_EQ(error.Message(), c.message);
        }

        ASSERT_EQ(writeErrors.size(), 1u);
        EXPECT_EQ(writeErrors[0].fileName, file);
        EXPECT_EQ(writeErrors[0].message, c.message);
        EXPECT_EQ(OnDisk(), c.disk);
        // The text must still count as modified, otherwise a failed save would let it be closed
        // without a prompt. The file name, on the other hand, is already the new target even
        // though the save failed.
        EXPECT_TRUE(io.GetModified()) << "nothing was saved";
        EXPECT_EQ(writeCompletions, 0);
        EXPECT_EQ(io.FullPath(), file);
    }
}

TEST_F(SaveTest, ASwallowedFailureLeavesTheOldFile) {
    folder.Write("x.sql", "old");
    files.Fail(Op::RenameTo, folder.File("x.sql"));
    // With the error swallowed the caller sees a normal return, so the old file is the evidence
    // that nothing was written. After the fault is healed the same component saves normally, and
    // "old" becomes the backup.
    RecordErrors(io, true);
    EXPECT_NO_THROW(SaveText("new", "x.sql"));
    EXPECT_EQ(OnDisk(), (Disk{{"x.sql", "old"}}));
    files.Heal();
    SaveText("newer", "x.sql");
    EXPECT_EQ(OnDisk(), (Disk{{"x.sql", "newer"}, {"x.bak", "old"}}));
}

// Without a backup the file is still replaced only by complete new content.
TEST_F(SaveTest, WithoutBackupAFailedWriteLeavesTheOldFile) {
    io.SetMakeBackup(false);
    const std::string temp = folder.File("x.sql.tersify-*");
    const struct {
        const char* what;
        std::function<void(FailingFileSystem&)> fault;
    } cases[] = {
        {"the disk fills half-way", [&](FailingFileSystem& f) { f.FailWriteAfter(temp, 1); }},
        {"the final rename fails", [&](FailingFileSystem& f) { f.Fail(Op::RenameFrom, temp); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Neither case changes x.sql, but each starts from a known content and a fresh fault. The
        // write error is not swallowed, so SaveToFile has to throw.
        folder.Write("x.sql", "old");
        files.Heal();
        c.fault(files);
        RecordErrors(io, false);
        memo.ReplaceAllAsEdit("new", 0);
        EXPECT_THROW(io.SaveToFile(folder.File("x.sql")), EInOutError);
        EXPECT_EQ(OnDisk(), (Disk{{"x.sql", "old"}}));
        EXPECT_TRUE(io.GetModified());
    }
    // Once healed, the save replaces the file and leaves no x.bak, since backups are off.
    files.Heal();
    SaveText("new", "x.sql");
    EXPECT_EQ(OnDisk(), (Disk{{"x.sql", "new"}}));
}

// A save that would destroy a file the program reads, or replace what is not a file, is refused
// before anything is touched, naming the file and what it is.
TEST_F(SaveTest, RefusedTargetsAreLeftAsTheyAre) {
    folder.Write("in.sql", "script");
    folder.Write("s.bak", "script kept as .bak");
    folder.Write("t.ini", "table");
    folder.Write("prog", "program");
    TempFolder special; // not read back: reading a FIFO would wait for a writer
    special.Write("dir/inside", "x");
    // The flag differs between the files the program reads. The script, with true, may be saved
    // over, as another test here shows, because its old content lives on as the backup; the ini
    // file and the program, with false, may not. Becoming the place for another file's backup is
    // refused for the script as well, since that would destroy it.
    io.SetOnInputFiles([this] {
        return std::vector<TkxInputFile>{{"the script", folder.File("s.bak"), true},
                                         {"the ini file", folder.File("t.ini"), false},
                                         {"the program", folder.File("prog"), false}};
    });
    const auto refused = [](const std::string& path) { return "Cannot save \"" + path + "\": "; };
    const std::string dir = special.File("dir");
    const std::string ini = folder.File("t.ini"), prog = folder.File("prog");
    struct Case {
        std::string target;
        std::string message;
    };
    // Each message names the target as the caller gave it, then the reason. For x.bak the backup
    // name comes out as x.bak again, so the save would overwrite its own backup.
    std::vector<Case> cases = {
        {dir, refused(dir) + "it is a directory, not a file"},
        {ini, refused(ini) + "it is the ini file \"" + ini + "\""},
        {prog, refused(prog) + "it is the program \"" + prog + "\""},
        {folder.File("s.sql"), refused(folder.File("s.sql")) + "its backup \"" +
                                   folder.File("s.bak") + "\" is the script \"" +
                                   folder.File("s.bak") + "\""},
        {folder.File("prog.sql"), refused(folder.File("prog.sql")) + "its backup \"" +
                                      folder.File("prog.bak") + "\" is the program \"" + prog +
                                      "\""},
        {folder.File("x.bak"),
         refused(folder.File("x.bak")) + "it would be its own backup; give it another name"},
    };
    // Read-only for everyone, root included, and on Windows too (the read-only attribute).
    const std::string readOnly = folder.File("ro.sql");
    folder.Write("ro.sql", "old");
    namespace fs = std::filesystem;
    // Taking away the write permissions is enough for a refusal. Replacing a file by a rename
    // needs rights on the folder rather than on the file, so the save has to look at the file
    // itself.
    fs::permissions(readOnly,
                    fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                    fs::perm_options::remove);
    cases.push_back({readOnly, refused(readOnly) + "it is read-only"});
    std::vector<std::string> specialNames = {"dir"};
#ifndef _WIN32
    // FIFOs, and symbolic links that anyone may make, are POSIX's.
    const std::string fifo = special.File("fifo");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    // The link's target is relative and so resolves within the link's own folder. The save must
    // follow it and recognise the ini file behind a name that looks harmless.
    ASSERT_EQ(::symlink("t.ini", folder.File("table-link.sql").c_str()), 0);
    cases.push_back({fifo, refused(fifo) + "it is a FIFO, not a file"});
    cases.push_back({folder.File("table-link.sql"), refused(folder.File("table-link.sql")) +
                                                        "it is the ini file \"" + ini + "\""});
    specialNames.push_back("fifo");
#endif
    // A hard link gives the program a second name. The save of prog.sql must find that prog.bak is
    // the program although the names differ, so comparing paths would not be enough.
    DiskFileSystem().Link(folder.File("prog"), folder.File("prog.bak"));
    // Both targets exist already, so saving them would call for a backup. The snapshot below has
    // to come after all of this setup.
    folder.Write("prog.sql", "old");
    folder.Write("s.sql", "old");
    const Disk before = OnDisk();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.target);
        RecordErrors(io, false);
        writeErrors.clear();
        memo.ReplaceAllAsEdit("new", 0);
        try {
            io.SaveToFile(c.target);
            ADD_FAILURE() << "saved";
        } catch (const Exception& error) {
            EXPECT_EQ(error.Message(), c.message);
        }
        ASSERT_EQ(writeErrors.size(), 1u);
        EXPECT_EQ(writeErrors[0].fileName, c.target);
        // A refusal comes before the first write, so both folders must be exactly as they were,
        // including the file that would have been overwritten.
        EXPECT_EQ(OnDisk(), before);
        EXPECT_EQ(special.Names(), specialNames);
        EXPECT_TRUE(io.GetModified());
    }
    // Gives the write permission back, since Windows does not delete a read-only file and the
    // folder has to be cleared afterwards.
    fs::permissions(readOnly, fs::perms::owner_write, fs::perm_options::add);
}

// The new content is in place when the old backup cannot be replaced, and the old content cannot
// be put back either: the message says where each is, and nothing is deleted.
TEST_F(SaveTest, WhenNeitherTheBackupNorTheOldFileCanBeRestoredTheMessageSaysWhereTheyAre) {
    folder.Write("x.sql", "old");
    folder.Write("x.bak", "older");
    // The old content waits under a temporary name ending in .old. Failing renames from that name
    // blocks both ways out, on to x.bak and back to x.sql.
    files.Fail(Op::RenameFrom, folder.File("x.sql.tersify-*.old"), kErrorDenied);
    RecordErrors(io, false);
    memo.ReplaceAllAsEdit("new", 0);
    try {
        io.SaveToFile(folder.File("x.sql"));
        ADD_FAILURE() << "no error";
    } catch (const Exception& error) {
        // Only the start of the path is compared, because the rest of the temporary name is
        // random.
        EXPECT_NE(error.Message().find("the new content is saved, the old one is \"" +
                                       folder.File("x.sql.tersify-")),
                  std::string::npos)
            << error.Message();
    }
    Disk disk = OnDisk();
    ASSERT_EQ(disk.size(), 3u);
    EXPECT_EQ(disk["x.sql"], "new");
    EXPECT_EQ(disk["x.bak"], "older");
    // Once the two known names are removed, the one entry left is the file with the random name,
    // and it must hold the old content.
    disk.erase("x.sql");
    disk.erase("x.bak");
    EXPECT_EQ(disk.begin()->second, "old");
}

TEST_F(SaveTest, TheScriptSavedOverItselfKeepsItsOldContentAsTheBackup) {
    folder.Write("in.sql", "script");
    // The flag true marks a file that may be saved over when a backup keeps its content: "script"
    // ends up in in.bak. The same entry with false would be refused.
    io.SetOnInputFiles([this] {
        return std::vector<TkxInputFile>{{"the script", folder.File("in.sql"), true}};
    });
    SaveText("converted", "in.sql");
    EXPECT_EQ(OnDisk(), (Disk{{"in.sql", "converted"}, {"in.bak", "script"}}));
}

TEST_F(SaveTest, ASymbolicLinkIsWrittenThrough) {
#ifdef _WIN32
    GTEST_SKIP() << "a save on Windows replaces the name given: links to files take a privilege "
                    "to make there, and its disk follows none";
#else
    folder.Write("real/x.sql", "old");
    ASSERT_EQ(::symlink("real/x.sql", folder.File("link.sql").c_str()), 0);
    // real/new.sql does not exist yet, so this link points nowhere. The save must create the file
    // behind it and leave the link in place.
    ASSERT_EQ(::symlink("real/new.sql", folder.File("dangling.sql").c_str()), 0);
    SaveText("new", "link.sql");
    SaveText("created", "dangling.sql");
    EXPECT_EQ(std::filesystem::read_symlink(folder.File("link.sql")), "real/x.sql");
    EXPECT_EQ(std::filesystem::read_symlink(folder.File("dangling.sql")), "real/new.sql");
    EXPECT_EQ(folder.Read("real/x.sql"), "new");
    EXPECT_EQ(folder.Read("real/x.bak"), "old") << "the backup lies beside the file written";
    EXPECT_EQ(folder.Read("real/new.sql"), "created");
    // Names at the top level only: no temporary file and no backup may lie beside the links, as
    // both belong next to the real file. The component still keeps the link's name as its path.
    EXPECT_EQ(folder.Names(), (std::vector<std::string>{"dangling.sql", "link.sql", "real"}));
    EXPECT_EQ(io.FullPath(), folder.File("dangling.sql"));
#endif
}

TEST_F(SaveTest, AnExistingFileKeepsItsPermissionsANewOneGetsANewFilesOnes) {
#ifdef _WIN32
    GTEST_SKIP() << "Windows files have no permission bits; a new file takes its folder's access "
                    "rules, as the old one did";
#else
    folder.Write("x.sql", "old");
    ASSERT_EQ(::chmod(folder.File("x.sql").c_str(), 0640), 0);
    // The mask applies to the whole process, so it is put back right after the two saves and
    // before any check.
    const mode_t mask = ::umask(027);
    SaveText("new", "x.sql");
    SaveText("new", "y.sql");
    ::umask(mask);
    const auto mode = [&](const char* name) {
        struct stat st {};
        EXPECT_EQ(::stat(folder.File(name).c_str(), &st), 0);
        // Keeps the permission bits and drops the file type, which st_mode also holds.
        return st.st_mode & 07777;
    };
    EXPECT_EQ(mode("x.sql"), 0640u);
    EXPECT_EQ(mode("x.bak"), 0640u);
    EXPECT_EQ(mode("y.sql"), 0640u & ~027u);
#endif
}

TEST_F(SaveTest, AFailingOnWriteCompleteIsRoutedAfterTheCommit) {
    folder.Write("x.sql", "old");
    RecordErrors(io, false);
    io.SetOnWriteComplete([](TComponent*) { throw Exception("handler failed"); });
    // The handler runs after the commit, so its exception reaches the error event and the caller
    // although the new content and the backup are already in place. An exception from a save
    // therefore does not prove that the file is unchanged.
    EXPECT_THROW(SaveText("new", "x.sql"), Exception);
    ASSERT_EQ(writeErrors.size(), 1u);
    EXPECT_EQ(writeErrors[0].message, "handler failed");
    EXPECT_EQ(OnDisk(), (Disk{{"x.sql", "new"}, {"x.bak", "old"}}));
}

} // namespace

TEST_F(SaveTest, NamesNearTheSystemsLimitsSaveOrAreRefusedBeforeAnythingIsWritten) {
    // Folders that bring the target's path to 15 short of the system's limit.
    const size_t nearLength = kLongestFilePath - 15;
    const std::string longName = std::string(36, 'n') + ".sql";
    std::string deep = folder.Path();
    while (deep.size() + 1 + longName.size() < nearLength) {
        // The room still to fill, after allowing for the slash and the 40 characters of the file
        // name. Each pass adds a slash and at most 200 letters, which stays below the 255 a name
        // may have. For a room of 300, the first pass uses 201 and the second a slash and 98
        // letters, ending at exactly 0.
        const size_t room = nearLength - deep.size() - 1 - longName.size();
        deep += "/" + std::string(std::min<size_t>(200, room > 1 ? room - 1 : 1), 'd');
    }
    std::filesystem::create_directories(deep);
    const std::string nearPath = deep + "/" + longName;
    ASSERT_EQ(nearPath.size(), nearLength);

    // In the second case 253 characters plus ".bak" make 257. The first save still works, because
    // without an old file no backup is needed; the second one is refused.
    const struct {
        const char* name;
        std::string target;
        std::string refusal; // empty: both saves work
    } cases[] = {
        {"a path near the limit", nearPath, ""},
#ifndef _WIN32 // there a 253-character name leaves no room for the folder in the path
        {"a 253-byte name without an extension, whose backup would be 257 bytes",
         folder.File(std::string(253, 'b')),
         "would be a name of 257 bytes, over the 255 a name may have"},
#endif
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new component for each case, so that neither the file name nor the handler is carried
        // over.
        TkxFile_IO& saver = NewComponent();
        saver.SetMakeBackup(true);
        std::vector<std::string> temporaries;
        const std::string folderOf = FolderPart(c.target);
        // Runs in the middle of a save and collects the regular files beside the target, which at
        // the first save is just the temporary one.
        saver.SetOnWrite([&](TComponent*, TTextWriter& file) {
            for (const auto& entry : std::filesystem::directory_iterator(folderOf))
                if (entry.is_regular_file() && entry.path().string() != c.target)
                    temporaries.push_back(entry.path().filename().string());
            file.WriteLine("new");
        });
        saver.SaveToFile(c.target);
        ASSERT_EQ(temporaries.size(), 1u);
        EXPECT_LE(temporaries[0].size(), NamePart(c.target).size())
            << "near the limits the temporary name is no longer than the target's";
        std::string message;
        try {
            // The target now exists, so this save needs the backup name as well. An empty message
            // means that it went through.
            saver.SaveToFile(c.target);
        } catch (const Exception& error) {
            message = error.Message();
        }
        if (c.refusal.empty()) {
            EXPECT_EQ(message, "");
            EXPECT_TRUE(std::filesystem::exists(ChangeExtension(c.target, ".bak")));
        } else {
            EXPECT_NE(message.find(c.refusal), std::string::npos) << message;
            // The list grows only when the write handler runs. Still one entry means that the
            // refusal came before any content was asked for.
            EXPECT_EQ(temporaries.size(), 1u) << "refused before the temporary file was made";
        }
        std::vector<std::string> left;
        for (const auto& entry : std::filesystem::directory_iterator(folderOf))
            if (entry.is_regular_file())
                left.push_back(entry.path().string());
        // After two good saves the target and its backup remain; after a refusal just the target
        // from the first save. A third file would be a leftover temporary one.
        EXPECT_EQ(left.size(), c.refusal.empty() ? 2u : 1u) << "target and backup only";
        std::error_code ignored; // the refused backup name is one the system cannot take
        std::filesystem::remove(c.target, ignored);
        std::filesystem::remove(ChangeExtension(c.target, ".bak"), ignored);
    }
}
