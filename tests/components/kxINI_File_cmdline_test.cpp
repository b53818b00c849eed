// Start-up of the INI component: its default file name, the command line with its help and its
// map into the model, and the order of command line, defaults and file.
#include <random>

#include "components/kxINI_File_fixture.h"

namespace {

// Compared in full with the text shown, so its tabs, padding and CR LF line ends all count.
// Configure sets no help text of its own, which is why the same string is expected with and
// without it.
constexpr const char* kDefaultHelp = "Command line options:\r\n"
                                     "   /ini filename\t- Specifies the ini file to use\r\n"
                                     "   /?           \t- Gets this help\r\n";

// Googletest builds a new fixture for each test, so the counters start from zero there; a test
// that loops over cases has to reset them itself.
class IniLoadTest : public IniFileTest {
protected:
    // The program's options, its map of /max into the model and its defaults; OnMapCmdLine
    // records whether the defaults had already been parsed.
    void Configure(TkxINI_File& ini) {
        ini.SetCmdLineParms("/ini;/i;/o;/q;/max");
        // An option may be named with or without its slash, and the empty line in the middle must
        // do no harm: "/max 5" ends in General, max_len and "/i a" in Files, Input.
        ini.SetCmdLineMap(TStringList({"max = General ; max_len", "", "/i = Files ; Input"}));
        ini.SetINI_Default(TStringList({"[General]", "max_len = 31", "spacing = 42"}));
        ini.OnMapCmdLine = [this](TComponent* sender) {
            ++mapCalls;
            // The key spacing is set by the defaults and by no option of the map, so finding it
            // here means that the defaults, or a file holding it, were parsed first.
            defaultsParsedBeforeMap =
                static_cast<TkxINI_File*>(sender)->FindEntry("General", "spacing") != nullptr;
        };
    }

    // The dialogs belong to the fixture and keep their messages, so after two loads in one test
    // this returns the texts of both. A TCaseRun has dialogs of its own, which are not seen here.
    std::vector<std::string> Shown() const {
        std::vector<std::string> texts;
        for (const auto& message : dialogs.Messages())
            texts.push_back(message.text);
        return texts;
    }

    int mapCalls = 0;
    bool defaultsParsedBeforeMap = false;
};

// A component of its own for one case of a table, started with the case's arguments.
struct TCaseRun {
    TCaseRun(TFileSystem& files, const std::string& program, std::vector<std::string> arguments)
        : application(program, std::move(arguments)), platform{files, dialogs, application},
          ini(*new TkxINI_File(&form, platform)) {}

    // The order of these members matters: platform is built from dialogs and application, and ini
    // from form and platform, so each must be declared after what it uses.
    FakeApplication application;
    ScriptedDialogs dialogs;
    TPlatform platform;
    TComponent form{nullptr};
    TkxINI_File& ini;
};

} // namespace

// Only the last extension of the file name is replaced. "x.y.z" gives "x.y.ini", the dot in the
// directory "a.b" is left alone, and ".hidden" counts as an extension with an empty name before
// it, which gives ".ini". The paths need not exist, since nothing is loaded.
TEST_F(IniLoadTest, NamesItsFileAfterTheProgram) {
    const struct {
        const char* program;
        const char* filename;
        const char* directory;
    } cases[] = {
        {"/opt/tersify/tersify", "tersify.ini", "/opt/tersify/"},
        {"/opt/tersify/prog.exe", "prog.ini", "/opt/tersify/"},
        {"/opt/a.b/prog", "prog.ini", "/opt/a.b/"},
        {"/opt/x/x.y.z", "x.y.ini", "/opt/x/"},
        {"/opt/x/.hidden", ".ini", "/opt/x/"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.program);
        // Set before the component is created, because the checks expect the name without a call
        // of Loaded.
        application.SetExeName(c.program);
        TkxINI_File& ini = NewComponent();
        EXPECT_EQ(ini.Filename(), c.filename);
        EXPECT_EQ(ini.Directory(), c.directory);
        EXPECT_TRUE(ini.OpenOnLoad());
        EXPECT_EQ(ini.GetFilter(), "*.ini|*.ini");
    }
}

// max_len has three sources: 5 from the command line, 10 from the file and 31 from the defaults.
// spacing has 40 from the file and 42 from the defaults, and extra stands in the file alone. Each
// entry keeps its sources in separate fields, and ReadString picks the strongest.
TEST_F(IniLoadTest, CommandLineWinsOverDefaultsAndFile) {
    folder.Write("tersify.ini", "[General]\r\nmax_len = 10\r\nspacing = 40\r\nextra = 1\r\n");
    TkxINI_File& ini = Load({"/max", "5"}, [this](TkxINI_File& i) { Configure(i); });

    EXPECT_EQ(ini.ReadString("General", "max_len"), "5");
    EXPECT_EQ(ini.ReadString("General", "spacing"), "40");
    EXPECT_EQ(ini.ReadString("General", "extra"), "1");
    // The option covers the file's value without replacing it, which is also why the model does
    // not count as modified below.
    EXPECT_EQ(ini.FindEntry("General", "max_len")->StoredValue, "10");
    // The map created this entry before the defaults were parsed, so the 31 leaves no trace in it.
    // The entry for spacing did not exist yet and does receive its default of 42.
    EXPECT_EQ(ini.FindEntry("General", "max_len")->DefaultValue, "");
    EXPECT_EQ(ini.FindEntry("General", "spacing")->DefaultValue, "42");
    EXPECT_EQ(ini.FindEntry("General", "extra")->DefaultValue, "");
    EXPECT_FALSE(ini.LoadingDefaults());
    EXPECT_FALSE(ini.OpenOnLoad());
    EXPECT_FALSE(ini.GetModified());
    EXPECT_EQ(mapCalls, 1);
    EXPECT_FALSE(defaultsParsedBeforeMap);
    EXPECT_TRUE(dialogs.Messages().empty());
    EXPECT_EQ(application.TerminateCount(), 0);
}

TEST_F(IniLoadTest, AMissingFileIsNotReadWhenIgnored) {
    TkxINI_File& ini = Load({}, [this](TkxINI_File& i) { Configure(i); });
    EXPECT_FALSE(ini.OpenOnLoad());
    EXPECT_EQ(ini.ReadString("General", "spacing"), "42");
    EXPECT_EQ(mapCalls, 1);

    std::vector<std::string> notFound;
    Load({}, [&](TkxINI_File& i) {
        // With this off, the missing file is reported through the handler. The comparison with a
        // list of one path also proves that it is reported once.
        i.SetIgnoreNotFound(false);
        i.SetOnNotFound([&](TComponent*, const std::string& path) { notFound.push_back(path); });
    });
    EXPECT_EQ(notFound, (std::vector<std::string>{folder.File("tersify.ini")}));
}

// Both the file and the /? would have a visible effect on a running program, so an empty table, no
// sections and no message show that Loaded does none of its work in design mode.
TEST_F(IniLoadTest, DesignModeLoadsNothing) {
    folder.Write("tersify.ini", "k=1\r\n");
    application.SetArguments({"/?"});
    TkxINI_File& ini = NewComponent();
    ini.SetDesigning(true);
    ini.Loaded();
    EXPECT_TRUE(ini.CmdLineTable().Empty());
    EXPECT_EQ(ini.SectionCount(), 0);
    EXPECT_TRUE(dialogs.Messages().empty());
}

// An option is compared, ignoring case, with whole items of "/ini;/i;/o;/q;/max". Searching that
// string for the option's text would wrongly accept "/In", the start of "/ini", and "/i;/o", which
// stands there across two items. The arguments "/" and "i;/o" are joined into that last one.
TEST_F(IniLoadTest, HelpIsShownOnceForQuestionMarkOrAnOptionNotAllowed) {
    const struct {
        const char* name;
        std::vector<std::string> arguments;
        bool help;
        std::string named; // the options the help names first, as not allowed
    } cases[] = {
        {"nothing", {}, false, ""},
        {"allowed options in any case",
         {"/INI", "tersify.ini", "/I", "a", "/o", "b", "/Q"},
         false,
         ""},
        {"/? alone", {"/?"}, true, ""},
        {"/? with allowed options", {"/i", "a", "/?"}, true, ""},
        {"an option not allowed", {"/x"}, true, "Option /x is not allowed.\r\n"},
        {"letters inside an allowed item", {"/n", "v"}, true, "Option /n is not allowed.\r\n"},
        {"a prefix of an allowed item", {"/In=1"}, true, "Option /In is not allowed.\r\n"},
        {"a name spanning two allowed items",
         {"/", "i;/o"},
         true,
         "Option /i;/o is not allowed.\r\n"},
        {"two not allowed, /? too",
         {"/x", "/?", "/Yz"},
         true,
         "Option /x is not allowed.\r\nOption /Yz is not allowed.\r\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The key from_file occurs nowhere else, so its presence in the model tells whether the
        // file was read.
        folder.Write("tersify.ini", "[General]\r\nfrom_file = 1\r\n");
        TCaseRun run(files, folder.File("tersify"), c.arguments);
        auto& ini = run.ini;
        auto& caseDialogs = run.dialogs;
        auto& caseApplication = run.application;
        Configure(ini);
        // Configure counts into the fixture, which all cases share, so the count has to start
        // again for each component.
        mapCalls = 0;
        ini.Loaded();

        // The options not allowed are an error of their own; the help is shown alone.
        std::vector<std::pair<ScriptedDialogs::MessageKind, std::string>> expected;
        // However many options are refused, they share one error, and it comes before the help.
        // The comparison below covers kind, text and order.
        if (!c.named.empty())
            expected.emplace_back(ScriptedDialogs::MessageKind::ShowError, c.named);
        if (c.help)
            expected.emplace_back(ScriptedDialogs::MessageKind::ShowMessage, kDefaultHelp);
        std::vector<std::pair<ScriptedDialogs::MessageKind, std::string>> shown;
        for (const auto& message : caseDialogs.Messages())
            shown.emplace_back(message.kind, message.text);
        EXPECT_EQ(shown, expected);
        // One request to terminate, also when an error and the help are both shown.
        EXPECT_EQ(caseApplication.TerminateCount(), c.help ? 1 : 0);
        EXPECT_EQ(ini.FindEntry("General", "from_file") != nullptr, !c.help);
        EXPECT_EQ(ini.ReadString("General", "max_len"), "31"); // defaults are parsed either way
        EXPECT_EQ(mapCalls, 1);
    }
}

TEST_F(IniLoadTest, TheMapRunsAfterTheHelp) {
    // "/bad" brings up the help, yet "/i" still reaches the model through the map: the help stops
    // the file from being read, not the mapping.
    TkxINI_File& ini = Load({"/i", "in.sql", "/bad"}, [this](TkxINI_File& i) { Configure(i); });
    EXPECT_EQ(Shown().size(), 2u); // the option not allowed, then the help
    EXPECT_EQ(ini.ReadString("Files", "Input"), "in.sql");
    EXPECT_EQ(mapCalls, 1);
}

// Clearing the text cancels the error and the termination as well, and loading goes on to the
// file. In the second load the component has no help text, but the handler is still asked and its
// text is shown.
TEST_F(IniLoadTest, TheHelpHandlerMayClearOrFillTheText) {
    folder.Write("tersify.ini", "k=1\r\n");
    TkxINI_File& quiet = Load({"/x"}, [](TkxINI_File& i) {
        i.OnCmdLnHelp = [](TComponent*, std::string& text) { text.clear(); };
    });
    // Checked before the second load, because the list of messages grows over both and the last
    // check expects "mine" alone.
    EXPECT_TRUE(Shown().empty());
    EXPECT_EQ(application.TerminateCount(), 0);
    EXPECT_EQ(quiet.ReadString("__StartOfFile", "k"), "1");
    // An option given without a value reads as this marker, which tells it from an option that was
    // not given.
    EXPECT_EQ(quiet.GetCmdLineValue("x"), "NullValue_xx");

    Load({"/?"}, [](TkxINI_File& i) {
        i.SetCmdLineHelp(TStringList());
        i.OnCmdLnHelp = [](TComponent*, std::string& text) { text = "mine"; };
    });
    EXPECT_EQ(Shown(), (std::vector<std::string>{"mine"}));
}

// A bare name is looked up in the program's folder, a full path is taken as it stands. The two
// files hold different values for k, so the value shows which was read.
TEST_F(IniLoadTest, IniOptionNamesTheFile) {
    TempFolder elsewhere;
    elsewhere.Write("other.ini", "k=elsewhere\r\n");
    folder.Write("bare.ini", "k=bare\r\n");
    const struct {
        std::string argument;
        std::string fullPath;
        std::string value;
    } cases[] = {
        {"bare.ini", folder.File("bare.ini"), "bare"},
        {elsewhere.File("other.ini"), elsewhere.File("other.ini"), "elsewhere"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.argument);
        TkxINI_File& ini = Load({"/ini", c.argument});
        EXPECT_EQ(ini.FullPath(), c.fullPath);
        EXPECT_EQ(ini.ReadString("__StartOfFile", "k"), c.value);
    }
}

// "/q" takes no value because the next argument starts an option. Of "/o a" and "/O b" the first
// wins. One leading slash of the name asked for is dropped, so "/q" finds the option and "//q"
// does not. "/e=" has an empty value and reads like a missing option.
TEST_F(IniLoadTest, CommandLineValuesByName) {
    TkxINI_File& ini = Load({"/q", "/o", "a", "/O", "b", "/e="});
    const struct {
        const char* name;
        const char* value;
    } cases[] = {
        {"q", "NullValue_xx"},
        {"Q", "NullValue_xx"},
        {"/q", "NullValue_xx"},
        {"//q", ""},
        {"o", "a"},
        {"e", ""},
        {"missing", ""},
        {"", ""},
        {"/", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ini.GetCmdLineValue(c.name), c.value);
    }
}

// The target is split at its first semicolon, so "S ; k ; more" means section S and key "k ;
// more". Without a semicolon both names are empty, which gives ": =2". A line without "=", an
// option with an empty value and one not given add no entry.
TEST_F(IniLoadTest, MapLinesOfEveryShape) {
    TkxINI_File& ini = Load({"/a", "1", "/b", "2", "/c", "3", "/e="}, [](TkxINI_File& i) {
        i.SetCmdLineParms("/a;/b;/c;/e");
        i.SetCmdLineMap(TStringList(
            {"a = S ; k ; more", "b = no semicolon", "c", "", "e = S ; empty", "z = S ; z"}));
    });
    EXPECT_EQ(DescribeIniModel(ini), (std::vector<std::string>{": =2", "S: K ; MORE=1"}));
    EXPECT_EQ(ini.FindEntry("S", "k ; more")->CmdLineValue, "1");
}

TEST_F(IniLoadTest, HostileCommandLinesEndInTheHelp) {
    // A fixed seed gives the same bytes on each run, so a failure can be repeated.
    std::mt19937 random(20240611);
    std::vector<std::string> noise;
    for (int i = 0; i < 200; ++i) {
        std::string argument(random() % 12, '\0');
        for (char& byte : argument)
            byte = static_cast<char>(random() % 256);
        noise.push_back(argument);
    }
    // Ends the noise with an option that is not allowed, so that the help is due whatever the
    // random bytes hold.
    noise.push_back("/zz");
    std::vector<std::string> many;
    for (int i = 0; i < 10000; ++i)
        many.push_back("/o" + std::to_string(i) + "=" + std::to_string(i));

    const struct {
        const char* name;
        std::vector<std::string> arguments;
        int entries;
    } cases[] = {
        {"random bytes", noise, -1},
        {"ten thousand options", many, 10000},
        {"empty options", {"/", "/", "", "/", "/zz"}, 1},
        {"equals sign alone", {"/="}, 1},
        {"a quote left open", {"/ini", "\"a b", "/x", "\""}, 2},
        {"quotes and blanks only", {"/\"", "/ \t", "/=\"\""}, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TCaseRun run(files, folder.File("tersify"), c.arguments);
        auto& ini = run.ini;
        auto& caseDialogs = run.dialogs;
        auto& caseApplication = run.application;
        ini.Loaded();
        // A count of -1 stands for the random case, whose number of options is not worked out
        // here.
        if (c.entries >= 0) {
            EXPECT_EQ(ini.CmdLineTable().Count(), c.entries);
        }
        // Called after Loaded and before the messages are counted, so a second check that repeated
        // its error or the help would be caught.
        EXPECT_FALSE(ini.ValidateCommandLine());
        // The options not allowed as one error, then the help.
        ASSERT_EQ(caseDialogs.Messages().size(), 2u);
        EXPECT_EQ(caseDialogs.Messages()[0].kind, ScriptedDialogs::MessageKind::ShowError);
        EXPECT_EQ(caseDialogs.Messages()[1].text, kDefaultHelp);
        EXPECT_EQ(caseApplication.TerminateCount(), 1);
    }
}
