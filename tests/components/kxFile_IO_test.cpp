/*
 * Exercises a component that moves text or pictures between a file and a bound control, or through
 * read and write events when no memo or image is bound. A typical test gets a component from the
 * fixture, binds a control or sets handlers, calls OpenFile, Read or SaveToFile, and then checks
 * the control, the path properties, the recorded errors and the files in the scratch folder. The
 * fixture also supplies scripted dialogs and a file system that fails on request. GoogleTest
 * builds a new fixture for each test, but passes of a loop inside one test share it, so those
 * loops clear the error lists themselves.
 */
#include "components/kxFile_IO.h"

#include "components/kxFile_IO_fixture.h"
#include "platform/SystemError.h"

namespace {

// The path follows this prefix directly, so the message has a blank line and then the path
// indented by eight spaces. Tests compare the whole message, which makes this spacing part of the
// expected behaviour.
const std::string kNotFound = "File not found\n\n        ";

// With no filename set, FullPath is the directory alone, its trailing delimiter included.
TEST_F(FileIOTest, StartsInTheProgramsFolderWithDefaults) {
    TkxFile_IO& io = NewComponent();
    EXPECT_EQ(io.Filename(), "");
    EXPECT_EQ(io.Directory(), "/opt/tersify/");
    EXPECT_EQ(io.FullPath(), "/opt/tersify/");
    EXPECT_EQ(io.TempFilename(), "kxFile_IO.tempfile");
    EXPECT_FALSE(io.GetModified());
    EXPECT_FALSE(io.MakeBackup());
    EXPECT_FALSE(io.OpenOnLoad());
    EXPECT_FALSE(io.AutoOpenDialog());
    EXPECT_EQ(io.GetBackupExtention(), "bak");
    EXPECT_EQ(io.Control(), nullptr);
}

// SetFilename splits at the last delimiter and leaves the directory alone when the value has none,
// so "y.sql" after "/data/x.sql" gives "/data/y.sql". SetDirectory keeps only what comes up to the
// last delimiter: "/data" becomes "/", and "/data/sub/x.sql" becomes "/data/sub/". An empty
// directory still gets a delimiter in FullPath, giving "/y.sql".
TEST_F(FileIOTest, PathRulesKeepDirectoryEmptyOrEndingInADelimiter) {
    enum Op { File, Dir };
    struct {
        Op op;
        std::string value;
        std::string filename, directory, fullPath;
    } steps[] = {
        {File, "/data/x.sql", "x.sql", "/data/", "/data/x.sql"},
        {File, "y.sql", "y.sql", "/data/", "/data/y.sql"},
        {Dir, "/data/", "y.sql", "/data/", "/data/y.sql"},
        {Dir, "/data/", "y.sql", "/data/", "/data/y.sql"}, // its own Directory: no change
        {Dir, "/data", "y.sql", "/", "/y.sql"},
        {Dir, "/data/sub/x.sql", "y.sql", "/data/sub/", "/data/sub/y.sql"},
        {Dir, "", "y.sql", "", kPathDelimiter + std::string("y.sql")},
        {File, "out/z.sql", "z.sql", "out/", "out/z.sql"},
        {File, "", "", "out/", "out/"},
        {File, "/a/b/", "", "/a/b/", "/a/b/"},
    };
    // One component runs through all the steps, so each row starts from the state the row before
    // it left. Reordering or inserting rows changes the expected values of later ones.
    TkxFile_IO& io = NewComponent();
    for (const auto& step : steps) {
        SCOPED_TRACE((step.op == File ? "SetFilename " : "SetDirectory ") + step.value);
        if (step.op == File)
            io.SetFilename(step.value);
        else
            io.SetDirectory(step.value);
        EXPECT_EQ(io.Filename(), step.filename);
        EXPECT_EQ(io.Directory(), step.directory);
        EXPECT_EQ(io.FullPath(), step.fullPath);
    }
}

TEST_F(FileIOTest, MemoLoadsTheFilesBytesAsTheyAre) {
    const struct {
        const char* what;
        // std::string with a length rather than a plain literal, because the literal would end at
        // its first NUL: a, NUL, b, NUL, CR and LF make 6 bytes.
        std::string content;
    } cases[] = {
        {"lines", "select 1;\r\nselect 2;\n"},
        {"empty", ""},
        {"NUL bytes", std::string("a\0b\0\r\n", 6)},
        {"binary",
         [] {
             std::string all;
             // The counter is an int because an 8-bit type could never reach 256, and the loop
             // would not end.
             for (int c = 0; c < 256; ++c)
                 all += static_cast<char>(c);
             return all;
         }()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TkxFile_IO& io = NewComponent();
        TMemoryMemo& memo = NewMemo();
        io.SetControl(&memo);
        int completions = 0;
        io.SetOnReadComplete([&](TComponent* sender) {
            EXPECT_EQ(sender, &io);
            ++completions;
        });
        // Set beforehand so that the later check proves that loading clears the flag, rather than
        // that it was never set.
        memo.SetModified(true);
        folder.Write("in.sql", c.content);

        io.OpenFile(folder.File("in.sql"));

        EXPECT_EQ(memo.Text(), c.content);
        EXPECT_FALSE(memo.Modified());
        EXPECT_EQ(completions, 1);
        EXPECT_EQ(io.Directory(), folder.Path() + kPathDelimiter);
    }
}

TEST_F(FileIOTest, MemoSavesItsTextAndClearsModified) {
    TkxFile_IO& io = NewComponent();
    TMemoryMemo& memo = NewMemo();
    io.SetControl(&memo);
    int completions = 0;
    io.SetOnWriteComplete([&](TComponent*) { ++completions; });
    memo.ReplaceAllAsEdit(std::string("a\r\nb\0c", 6), 0);

    io.SaveToFile(folder.File("out.sql"));

    EXPECT_EQ(folder.Read("out.sql"), std::string("a\r\nb\0c", 6));
    EXPECT_FALSE(io.GetModified());
    EXPECT_EQ(completions, 1);
    // The target must be the only file left, so neither a temporary file nor a backup may remain
    // after a successful save.
    EXPECT_EQ(folder.Names(), std::vector<std::string>{"out.sql"});
}

TEST_F(FileIOTest, MissingFileRaisesFileNotFoundWithItsPath) {
    // Writing a file inside it makes "a-folder.sql" a folder, so the third case has a path that
    // exists but is not a file.
    folder.Write("a-folder.sql/inside", "");
    const struct {
        const char* what;
        std::string path;
    } cases[] = {
        {"absent file", folder.File("absent.sql")},
        {"empty name", folder.File("")},
        {"a folder", folder.File("a-folder.sql")},
        {"absent folder", folder.File("nowhere/x.sql")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TkxFile_IO& io = NewComponent();
        TMemoryMemo& memo = NewMemo();
        io.SetControl(&memo);
        memo.SetText("kept");
        io.SetFilename(c.path);
        try {
            io.Read();
            ADD_FAILURE() << "no error";
        } catch (const EFOpenError& error) {
            EXPECT_EQ(error.Message(), kNotFound + c.path);
        }
        // The missing file has to be detected before the control is touched, or the old text would
        // be lost.
        EXPECT_EQ(memo.Text(), "kept");
    }
}

// The error reaches the handler exactly once, and the handler then decides whether Read throws.
// The second argument of RecordErrors selects between the two outcomes.
TEST_F(FileIOTest, MissingFileErrorIsOfferedOnceToOnReadError) {
    for (const bool swallow : {true, false}) {
        SCOPED_TRACE(swallow ? "swallowed" : "propagated");
        readErrors.clear();
        TkxFile_IO& io = NewComponent();
        RecordErrors(io, swallow);
        io.SetFilename(folder.File("absent.sql"));
        if (swallow)
            EXPECT_NO_THROW(io.Read());
        else
            EXPECT_THROW(io.Read(), EFOpenError);
        ASSERT_EQ(readErrors.size(), 1u);
        EXPECT_EQ(readErrors[0].fileName, folder.File("absent.sql"));
        EXPECT_EQ(readErrors[0].message, kNotFound + folder.File("absent.sql"));
    }
}

// An OnNotFound handler takes the place of the error altogether. The error recorder is set to
// propagate, so an error raised here would show up both as an exception and as an entry in
// readErrors.
TEST_F(FileIOTest, MissingFileGoesToOnNotFoundInsteadOfAnError) {
    TkxFile_IO& io = NewComponent();
    RecordErrors(io, false);
    std::vector<std::string> told;
    io.SetOnNotFound([&](TComponent*, const std::string& name) { told.push_back(name); });
    io.SetFilename(folder.File("absent.sql"));
    EXPECT_NO_THROW(io.Read());
    EXPECT_EQ(told, std::vector<std::string>{folder.File("absent.sql")});
    EXPECT_TRUE(readErrors.empty());
}

// When the file is missing, the dialog opens with the missing name and its directory as separate
// values. The chosen file then becomes the component's path and is read in the same Read call,
// without going through OnOpen.
TEST_F(FileIOTest, AutoOpenDialogOffersAnotherFileForAMissingOne) {
    folder.Write("other.sql", "other");
    TkxFile_IO& io = NewComponent();
    TMemoryMemo& memo = NewMemo();
    io.SetFilter("*.sql|*.sql");
    io.SetControl(&memo);
    io.SetAutoOpenDialog(true);
    io.SetOnOpen([](TComponent*, const std::string&) { ADD_FAILURE() << "OnOpen called"; });
    memo.SetModified(true); // no save-changes prompt on this road
    io.SetFilename(folder.File("absent.sql"));
    // Queued before Read, since the dialog is answered from this queue while Read is running.
    dialogs.QueueFileChoice(folder.File("other.sql"));

    io.Read();

    ASSERT_EQ(dialogs.FileDialogs().size(), 1u);
    const auto& shown = dialogs.FileDialogs()[0];
    EXPECT_EQ(shown.kind, TFileDialog::Kind::Open);
    EXPECT_EQ(shown.fileName, "absent.sql");
    EXPECT_EQ(shown.initialDir, folder.Path() + kPathDelimiter);
    EXPECT_EQ(shown.filter, "*.sql|*.sql");
    EXPECT_TRUE(shown.mustExist);
    EXPECT_TRUE(dialogs.Messages().empty());
    EXPECT_EQ(io.FullPath(), folder.File("other.sql"));
    EXPECT_EQ(memo.Text(), "other");
}

// Cancelling leaves the path unchanged and continues with the ordinary missing-file handling, so
// the error names the file first asked for and not an empty choice.
TEST_F(FileIOTest, CancelledAutoOpenDialogFallsThroughWithTheOriginalPath) {
    TkxFile_IO& io = NewComponent();
    io.SetAutoOpenDialog(true);
    RecordErrors(io, true);
    io.SetFilename(folder.File("absent.sql"));
    dialogs.QueueFileCancel();
    io.Read();
    ASSERT_EQ(readErrors.size(), 1u);
    EXPECT_EQ(readErrors[0].message, kNotFound + folder.File("absent.sql"));
}

TEST_F(FileIOTest, ReadErrorsAreRoutedThroughOnReadError) {
    folder.Write("in.sql", "content");
    // The file exists, so the not-found route is not taken and the failure comes from the read
    // itself. It stays armed for both passes of the loop.
    files.Fail(FailingFileSystem::Operation::Read, folder.File("in.sql"), kErrorInOut);
    for (const bool swallow : {true, false}) {
        SCOPED_TRACE(swallow ? "swallowed" : "propagated");
        readErrors.clear();
        TkxFile_IO& io = NewComponent();
        TMemoryMemo& memo = NewMemo();
        io.SetControl(&memo);
        memo.SetModified(true);
        RecordErrors(io, swallow);
        if (swallow)
            EXPECT_NO_THROW(io.OpenFile(folder.File("in.sql")));
        else
            EXPECT_THROW(io.OpenFile(folder.File("in.sql")), EInOutError);
        ASSERT_EQ(readErrors.size(), 1u);
        EXPECT_EQ(readErrors[0].fileName, folder.File("in.sql"));
        EXPECT_NE(readErrors[0].message.find(folder.File("in.sql")), std::string::npos);
        EXPECT_TRUE(io.GetModified()); // a failed read clears nothing
    }
}

// Reading accepts both CR LF and a lone LF as line ends and treats the 0x1A byte as the end of the
// text, so "ignored" never reaches the handler. WriteLine ends lines with CR LF, which is why
// "two" comes back with a different ending than it had.
TEST_F(FileIOTest, WithoutAControlTheEventsReadAndWriteTheTextFile) {
    folder.Write("in.txt", "one\r\ntwo\nthree\x1aignored");
    TkxFile_IO& io = NewComponent();
    std::vector<std::string> lines;
    io.SetOnRead([&](TComponent*, TTextReader& file) {
        while (!file.Eof())
            lines.push_back(file.ReadLine());
    });
    io.SetOnWrite([&](TComponent*, TTextWriter& file) {
        for (const auto& line : lines)
            file.WriteLine(line);
    });
    int completions = 0;
    io.SetOnReadComplete([&](TComponent*) { ++completions; });
    io.SetOnWriteComplete([&](TComponent*) { ++completions; });

    io.OpenFile(folder.File("in.txt"));
    io.SaveToFile(folder.File("out.txt"));

    EXPECT_EQ(lines, (std::vector<std::string>{"one", "two", "three"}));
    EXPECT_EQ(folder.Read("out.txt"), "one\r\ntwo\r\nthree\r\n");
    // One completion from the read and one from the write.
    EXPECT_EQ(completions, 2);
}

// With nothing to carry the data, both calls still take over the path, but no completion event
// fires, the modified flag stays set and no output file is created.
TEST_F(FileIOTest, WithoutControlOrEventsNothingIsReadOrWritten) {
    folder.Write("in.txt", "x");
    TkxFile_IO& io = NewComponent();
    io.SetOnReadComplete([](TComponent*) { ADD_FAILURE() << "read completed"; });
    io.SetOnWriteComplete([](TComponent*) { ADD_FAILURE() << "write completed"; });
    io.SetModified(true);
    io.OpenFile(folder.File("in.txt"));
    io.SaveToFile(folder.File("out.txt"));
    EXPECT_TRUE(io.GetModified());
    EXPECT_EQ(io.FullPath(), folder.File("out.txt"));
    EXPECT_EQ(folder.Names(), std::vector<std::string>{"in.txt"});
}

// A control that is neither memo nor image is treated as if none were bound. The line "a" read by
// one handler gets a "b" from the other, giving "ab" in the output.
TEST_F(FileIOTest, AControlOfAnotherKindReadsAndWritesThroughTheEvents) {
    folder.Write("in.txt", "a\r\n");
    TkxFile_IO& io = NewComponent();
    io.SetControl(new TControl(&form));
    std::string seen;
    io.SetOnRead([&](TComponent*, TTextReader& file) { seen = file.ReadLine(); });
    io.SetOnWrite([&](TComponent*, TTextWriter& file) { file.WriteLine(seen + "b"); });
    io.OpenFile(folder.File("in.txt"));
    io.SaveToFile(folder.File("out.txt"));
    EXPECT_EQ(folder.Read("out.txt"), "ab\r\n");
}

// The handler fails after one line is already written. The exception is recorded with the target's
// path and then propagated, and the half-written text must not appear under the target name.
TEST_F(FileIOTest, AFailingOnWriteClosesTheFileAndRoutesItsError) {
    TkxFile_IO& io = NewComponent();
    RecordErrors(io, false);
    io.SetOnWrite([](TComponent*, TTextWriter& file) {
        file.WriteLine("half");
        throw EConvertError("bad value in line 2");
    });
    EXPECT_THROW(io.SaveToFile(folder.File("out.ini")), EConvertError);
    ASSERT_EQ(writeErrors.size(), 1u);
    EXPECT_EQ(writeErrors[0].fileName, folder.File("out.ini"));
    EXPECT_EQ(writeErrors[0].message, "bad value in line 2");
    EXPECT_FALSE(folder.Exists("out.ini")); // never written over in place
}

// The file holds a "MIMG" line followed by the picture data. Loading strips that line and saving
// puts it back, so the picture itself only holds "pixels" or "edited".
TEST_F(FileIOTest, ImageControlLoadsAndSavesItsPicture) {
    folder.Write("in.mimg", "MIMG\npixels");
    TkxFile_IO& io = NewComponent();
    TMemoryImage& image = NewImage();
    io.SetControl(&image);
    io.OpenFile(folder.File("in.mimg"));
    EXPECT_EQ(image.Picture().Data(), "pixels");
    EXPECT_FALSE(io.GetModified());

    // Changing the picture directly is enough for GetModified to report true, because the
    // component takes the state from the bound picture.
    image.Picture().SetData("edited");
    EXPECT_TRUE(io.GetModified());
    io.SaveToFile(folder.File("out.mimg"));
    EXPECT_EQ(folder.Read("out.mimg"), "MIMG\nedited");
    EXPECT_FALSE(image.Picture().GraphicModified());
}

// The two files fail for different reasons: "in.png" has valid content under an extension the
// image does not accept, while "bad.mimg" has the right extension but the wrong content.
TEST_F(FileIOTest, InvalidGraphicBypassesOnReadErrorAndEmptiesThePicture) {
    folder.Write("in.png", "MIMG\nx");
    folder.Write("bad.mimg", "not an image");
    for (const char* name : {"in.png", "bad.mimg"}) {
        SCOPED_TRACE(name);
        readErrors.clear();
        TkxFile_IO& io = NewComponent();
        TMemoryImage& image = NewImage();
        io.SetControl(&image);
        image.Picture().SetData("old");
        // The recorder would swallow an error it was given, so the exception getting out shows
        // that the handler was bypassed.
        RecordErrors(io, true);
        EXPECT_THROW(io.OpenFile(folder.File(name)), EInvalidGraphic);
        EXPECT_TRUE(readErrors.empty());
        EXPECT_FALSE(image.Picture().HasGraphic());
    }
}

// Unlike an invalid graphic, an ordinary read failure does go to the handler, which swallows it
// here. The old picture is gone in both cases.
TEST_F(FileIOTest, OtherImageReadErrorsGoToOnReadErrorAndEmptyThePicture) {
    folder.Write("in.mimg", "MIMG\nx");
    files.Fail(FailingFileSystem::Operation::Read, folder.File("in.mimg"));
    TkxFile_IO& io = NewComponent();
    TMemoryImage& image = NewImage();
    io.SetControl(&image);
    image.Picture().SetData("old");
    RecordErrors(io, true);
    io.OpenFile(folder.File("in.mimg"));
    EXPECT_EQ(readErrors.size(), 1u);
    EXPECT_FALSE(image.Picture().HasGraphic());
}

TEST_F(FileIOTest, ModifiedFollowsTheBoundControl) {
    TkxFile_IO& io = NewComponent();
    TMemoryMemo& memo = NewMemo();
    io.SetControl(&memo);
    memo.SetModified(true);
    EXPECT_TRUE(io.GetModified());
    io.SetModified(false);
    EXPECT_FALSE(memo.Modified());

    TMemoryImage& image = NewImage();
    io.SetControl(&image);
    io.SetModified(true); // an empty picture has no flag to carry it
    EXPECT_FALSE(image.Picture().GraphicModified());
    EXPECT_FALSE(io.GetModified());
}

// A filter survives the first binding and a change to a control of the same class. Binding another
// class drops it, and GetFilter then falls back to the default for the new kind of control.
TEST_F(FileIOTest, RebindingToAnotherClassOrUnbindingEmptiesTheFilter) {
    TkxFile_IO& io = NewComponent();
    io.SetFilter("*.sql|*.sql");
    io.SetControl(&NewMemo());
    EXPECT_EQ(io.GetFilter(), "*.sql|*.sql") << "first control";
    io.SetControl(&NewMemo());
    EXPECT_EQ(io.GetFilter(), "*.sql|*.sql") << "same class";
    io.SetControl(&NewImage());
    EXPECT_EQ(io.GetFilter(), "Memory image (*.mimg)|*.mimg") << "another class";

    io.SetFilter("*.mimg|*.mimg");
    // Destroying the bound control must reset the component's pointer, which would otherwise
    // dangle. This counts as unbinding, so the custom filter goes too.
    delete io.Control();
    EXPECT_EQ(io.Control(), nullptr);
    EXPECT_EQ(io.GetFilter(), "All Files (*.*)|*.*");
}

// The keys "pas" and "c" expand to ready-made lists whether or not a control is bound. They are
// case-sensitive, so "PAS" is returned as it stands, like any other custom filter. Only an empty
// filter is resolved from the kind of control.
TEST_F(FileIOTest, FilterKeysAndControlKindsGiveTheirTexts) {
    const std::string pas =
        "Text Files|*.ini;*.txt;*.log;*.dat;*.cfg;*.pas;*.dfm;*.dpr|Text Files (*.txt)|*.txt|Ini "
        "Files (*.ini)|*.ini|Delphi Source (*.pas)|*.pas|Delphi text (pas dfm dpr)|*.pas;*.dfm;"
        "*.dpr|Log Files (*.log)|*.log|Data Files (*.dat)|*.dat|Config Files (*.cfg)|*.cfg|All "
        "Files (*.*)|*.*";
    const std::string c =
        "Text Files|*.ini;*.txt;*.log;*.dat;*.cfg;*.c;*.cpp;*.cxx;*.h;*.hpp;makefile|Text Files "
        "(*.txt)|*.txt|Ini Files (*.ini)|*.ini|C++ Source (*.c *.cpp *.h *.hpp)|*.c;*.cpp;*.cxx;"
        "*.h;*.hpp;makefile|Log Files (*.log)|*.log|Data Files (*.dat)|*.dat|Config Files "
        "(*.cfg)|*.cfg|All Files (*.*)|*.*";
    const std::string text = "Text Files|*.ini;*.txt;*.log;*.dat;*.cfg|Text Files (*.txt)|*.txt|"
                             "Ini Files (*.ini)|*.ini|Log Files (*.log)|*.log|Data Files "
                             "(*.dat)|*.dat|Config Files (*.cfg)|*.cfg|All Files (*.*)|*.*";
    enum Kind { None, Memo, Image, Plain };
    const struct {
        std::string filter;
        Kind kind;
        std::string expected;
    } cases[] = {
        {"pas", None, pas},
        {"c", Memo, c},
        {"PAS", Memo, "PAS"},
        {"*.sql|*.sql|*.*|*.*", Memo, "*.sql|*.sql|*.*|*.*"},
        {"", Memo, text},
        {"", Image, "Memory image (*.mimg)|*.mimg"},
        {"", None, "All Files (*.*)|*.*"},
        {"", Plain, "All Files (*.*)|*.*"},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.filter + " / kind " + std::to_string(k.kind));
        TkxFile_IO& io = NewComponent();
        // Set before the control is bound, which works because the first binding at run time keeps
        // the filter.
        io.SetFilter(k.filter);
        if (k.kind == Memo)
            io.SetControl(&NewMemo());
        else if (k.kind == Image)
            io.SetControl(&NewImage());
        else if (k.kind == Plain)
            io.SetControl(new TControl(&form));
        EXPECT_EQ(io.GetFilter(), k.expected);
    }
}

// While designing, getters return what is stored instead of the resolved value: "pas" is not
// expanded, and the backup extension is empty where run time gives "bak".
TEST_F(FileIOTest, DesignModeReturnsStoredValues) {
    TkxFile_IO& io = NewComponent();
    io.SetDesigning(true);
    io.SetFilter("pas");
    EXPECT_EQ(io.GetFilter(), "pas");
    EXPECT_EQ(io.GetBackupExtention(), "");
    // At design time even the first binding empties the filter, whereas at run time it is kept.
    io.SetControl(&NewMemo()); // the first control bound at design time
    EXPECT_EQ(io.GetFilter(), "");
}

TEST_F(FileIOTest, OpenOnLoadReadsOnceAtLoaded) {
    folder.Write("in.sql", "x");
    TkxFile_IO& io = NewComponent();
    // Must come before the properties are set, so that OpenOnLoad is only remembered. The read
    // waits for Loaded, when the filename, control and handler are all in place, and the flag is
    // reset afterwards.
    io.BeginLoading();
    int reads = 0;
    io.SetFilename(folder.File("in.sql"));
    io.SetOpenOnLoad(true);
    io.SetControl(&NewMemo());
    io.SetOnReadComplete([&](TComponent*) { ++reads; });
    EXPECT_EQ(reads, 0);
    io.Loaded();
    EXPECT_EQ(reads, 1);
    EXPECT_FALSE(io.OpenOnLoad());
    EXPECT_FALSE(io.Loading());
}

TEST_F(FileIOTest, WriteErrorsCarryTheMediumHintAndTheFilesPath) {
    // Two of the codes end the message with a fixed hint about the medium, while the third ends it
    // with the system's own text for the code.
    const struct {
        int code;
        std::string suffix;
    } cases[] = {
        {kErrorWriteProtected, " - Floppy is write protected"},
        {kErrorNotReady, " - No disk in floppy drive"},
        {kErrorNoSpace, SystemErrorText(kErrorNoSpace)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.suffix);
        writeErrors.clear();
        // Drops the failure set up by the previous case, so that only this case's code is in
        // force.
        files.Heal();
        TkxFile_IO& io = NewComponent();
        TMemoryMemo& memo = NewMemo();
        memo.SetText("content");
        io.SetControl(&memo);
        io.SetMakeBackup(true);
        RecordErrors(io, true);
        // The pattern matches names that extend "out.sql." and not the target itself, so it is the
        // temporary file's write that fails. The reported error must still name "out.sql".
        files.FailWriteAfter(folder.File("out.sql.*"), 0, c.code);
        io.SaveToFile(folder.File("out.sql"));
        ASSERT_EQ(writeErrors.size(), 1u);
        EXPECT_EQ(writeErrors[0].fileName, folder.File("out.sql"));
        EXPECT_TRUE(writeErrors[0].message.starts_with("Cannot save \"" + folder.File("out.sql")))
            << writeErrors[0].message;
        EXPECT_TRUE(writeErrors[0].message.ends_with(c.suffix)) << writeErrors[0].message;
        EXPECT_TRUE(folder.Names().empty()) << "the temporary file is removed";
    }
}

} // namespace
