/*
 * Drives TkxINI_File from text to model and back. Lines enter through ParseStrings or values
 * through the Write methods, and the results are read with the Read methods, FindEntry or
 * DescribeIniModel, which gives one "SECTION: KEY=value" string per entry. Tests and table rows
 * each build their own object on QuietPlatform(), so no model state passes between cases. Reads
 * can add entries to the model, so the order of calls inside a test matters. One test also
 * switches the process's C locale and puts it back.
 */
#include <gtest/gtest.h>

#include <climits>
#include <clocale>
#include <string>
#include <vector>

#include "components/kxINI_File.h"
#include "support/IniRoundTrip.h"
#include "support/QuietPlatform.h"

using namespace std::string_literals;

namespace {

// Takes the lines by value, so a braced list or a case's vector can be passed; the copy is moved
// into the TStringList and the caller's vector stays intact.
void Parse(TkxINI_File& ini, std::vector<std::string> lines) {
    ini.ParseStrings(TStringList(std::move(lines)));
}

} // namespace

// A header loses its first and last characters, whatever they are: "[Name] ; note" gives "NAME] ;
// NOT". The cut to 500 characters comes before trimming, so a blank followed by 599 x's becomes a
// blank and 499 x's, and then 499 x's.
TEST(kxINI_File, ParsesLinesIntoSectionsAndEntries) {
    struct {
        const char* name;
        // These are std::string rather than C strings, so the row built with the s suffix keeps
        // its NUL bytes.
        std::vector<std::string> lines;
        // Entries are listed in section order, not text order, which is why " NAME " comes before
        // "NAME] ; NOT" although it is parsed later.
        std::vector<std::string> expect;
    } cases[] = {
        {"defaults",
         {"[General]", "max_len = 31", "spacing = 42"},
         {"GENERAL: MAX_LEN=31", "GENERAL: SPACING=42"}},
        {"comment characters",
         {"/a=1", ";b=1", ":c=1", "'d=1", "  ;e=1", "#f = 1"},
         {"__STARTOFFILE: #F=1"}},
        {"header keeps whatever stands inside the outer characters",
         {"[Name] ; note", "k=v", "[ Name ]", "k=w", "[Name]", "k=x"},
         {" NAME : K=w", "NAME: K=x", "NAME] ; NOT: K=v"}},
        {"bracket alone or empty names the empty section",
         {"[", "a=1", "[]", "b=2"},
         {": A=1", ": B=2"}},
        {"split at the first equals sign",
         {"a=b=c", "=empty key", "no equals sign", " spaced key  =  spaced value "},
         {"__STARTOFFILE: A=b=c", "__STARTOFFILE: =empty key",
          "__STARTOFFILE: SPACED KEY=spaced value"}},
        {"repeated key keeps its place, the later value wins; repeated header merges",
         {"[s]", "a=1", "b=2", "[t]", "x=9", "[S]", "A=3", "c=4"},
         {"S: A=3", "S: B=2", "S: C=4", "T: X=9"}},
        {"a header followed only by comments creates nothing",
         {"[empty]", "; k=v", "[full]", "k=v"},
         {"FULL: K=v"}},
        {"NUL bytes are text, and trimmed at the ends like any control byte",
         {"\0k\0ey=va\0lue\0"s},
         {"__STARTOFFILE: K\0EY=va\0lue"s}},
        {"a value keeps its first 500 characters, then is trimmed",
         {"k= " + std::string(599, 'x')},
         {"__STARTOFFILE: K=" + std::string(499, 'x')}},
        {"a key over 64 KB leaves its line out",
         {std::string(65536, 'k') + "=kept", std::string(65537, 'k') + "=dropped"},
         {"__STARTOFFILE: " + std::string(65536, 'K') + "=kept"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TkxINI_File ini(nullptr, QuietPlatform());
        Parse(ini, c.lines);
        // Comparing the whole model also catches surplus entries and a wrong order. Checking with
        // ReadString would add any key it did not find.
        EXPECT_EQ(DescribeIniModel(ini), c.expect);
    }
}

TEST(kxINI_File, ParsedModelAnswersTypedAndPseudoSectionReads) {
    TkxINI_File ini(nullptr, QuietPlatform());
    // "early" stands before any header, so it lands in the __STARTOFFILE section, which can be
    // read by name like any other.
    Parse(ini, {"early=1", "[General]", "max_len = 31", "spacing = 42"});
    EXPECT_EQ(ini.ReadInteger("General", "max_len"), 31);
    EXPECT_EQ(ini.ReadInteger("gEnErAl", "MAX_LEN"), 31);
    EXPECT_EQ(ini.ReadString("__StartOfFile", "early"), "1");
    // A later parse starts again before any header.
    Parse(ini, {"late=2"});
    // If the parser carried its current section over from the first text, "late" would land in
    // GENERAL and this read would give an empty string.
    EXPECT_EQ(ini.ReadString("__STARTOFFILE", "late"), "2");
}

// E9 and C9 differ by 0x20, just as "a" and "A" do, so a fold that changed that bit in every byte
// would wrongly match them.
TEST(kxINI_File, KeysIgnoreAsciiCaseOnly) {
    TkxINI_File ini(nullptr, QuietPlatform());
    Parse(ini, {"[s]", "caf\xe9=1"});
    EXPECT_EQ(ini.ReadString("S", "CAF\xe9"), "1");
    EXPECT_EQ(ini.ReadString("S", "CAF\xc9"), "");
}

// A read changes the model: it adds both the section and the key, upper-cased, yet leaves the
// modified flag clear.
TEST(kxINI_File, ReadingAMissingKeyCreatesItEmpty) {
    TkxINI_File ini(nullptr, QuietPlatform());
    EXPECT_EQ(ini.ReadString("LongStrings", "Some_Name"), "");
    TStringList keys, sections;
    ini.ReadSectionKeys("longstrings", keys);
    ini.ReadSections(sections);
    EXPECT_EQ(keys.Lines(), std::vector<std::string>{"SOME_NAME"});
    EXPECT_EQ(sections.Lines(), std::vector<std::string>{"LONGSTRINGS"});
    EXPECT_FALSE(ini.GetModified());

    // The list still holds SOME_NAME from the call above, so finding it empty shows that it is
    // cleared even for an unknown section. The section count below shows that asking for keys,
    // unlike reading a value, creates no section.
    ini.ReadSectionKeys("missing", keys);
    EXPECT_TRUE(keys.Empty());
    ini.ReadSections(sections);
    EXPECT_EQ(sections.Count(), 1);
}

// The default replaces a missing entry, not an empty value: "empty=" still reads as "" and merely
// has "d" noted in DefaultValue, while a new entry takes the default as its Value too.
TEST(kxINI_File, ReadStringDefaultRecordsTheDefault) {
    TkxINI_File ini(nullptr, QuietPlatform());
    Parse(ini, {"[s]", "empty="});
    EXPECT_EQ(ini.ReadStringDefault("s", "empty", "d"), "");
    EXPECT_EQ(ini.FindEntry("s", "empty")->DefaultValue, "d");
    EXPECT_EQ(ini.ReadStringDefault("s", "new", "d2"), "d2");
    const T_kx_ini_Record* created = ini.FindEntry("s", "new");
    EXPECT_EQ(created->Value, "d2");
    EXPECT_EQ(created->DefaultValue, "d2");
}

// Status and the modified flag depend on the stored, default and command-line texts as well as on
// the new value. For example, emptying "v" with nothing stored gives "" when the default is empty,
// but "A" and a set flag when the default is "d".
TEST(kxINI_File, WriteStringKeepsStatusAndModifiedFlag) {
    struct {
        const char* name;
        // When false, the four texts below are unused and WriteString has to create the entry
        // itself.
        bool exists;
        const char *value, *stored, *defaultValue, *cmdLine;
        // The two rows that go back to the stored value differ here alone, which shows that such a
        // write neither sets nor clears the flag.
        bool modifiedBefore;
        const char* newValue;
        const char* status;
        bool modifiedAfter;
    } cases[] = {
        {"new key", false, "", "", "", "", false, "v", "A", true},
        {"same value changes nothing", true, "v", "s", "", "", false, "v", "old", false},
        {"command-line value", true, "c", "s", "", "c", false, "n", "", false},
        {"nothing stored, a value given", true, "", "", "", "", false, "n", "", false},
        {"back to the stored value", true, "n", "s", "", "", true, "s", "", true},
        {"back to the stored value keeps a clear flag", true, "n", "s", "", "", false, "s", "",
         false},
        {"nothing stored, back to the default", true, "v", "", "", "", false, "", "", false},
        {"stored value changed", true, "s", "s", "", "", false, "n", "M", true},
        {"stored value emptied", true, "s", "s", "", "", false, "", "M", true},
        {"emptied although a default exists", true, "v", "", "d", "", false, "", "A", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TkxINI_File ini(nullptr, QuietPlatform());
        if (c.exists) {
            T_kx_ini_Record& entry = ini.FindOrCreateEntry("s", "k");
            entry.Value = c.value;
            entry.StoredValue = c.stored;
            entry.DefaultValue = c.defaultValue;
            entry.CmdLineValue = c.cmdLine;
            // A marker that a write would not produce: finding "old" afterwards proves that Status
            // was left untouched.
            entry.Status = "old";
        }
        // Set after the entry is prepared, so the write starts from this flag whatever the
        // preparation did to it.
        ini.SetModified(c.modifiedBefore);
        ini.WriteString("S", "K", c.newValue);
        const T_kx_ini_Record* entry = ini.FindEntry("s", "k");
        ASSERT_NE(entry, nullptr);
        EXPECT_EQ(entry->Value, c.newValue);
        EXPECT_EQ(entry->Status, c.status);
        EXPECT_EQ(ini.GetModified(), c.modifiedAfter);
    }
}

TEST(kxINI_File, CommandLineValueOutlivesParsedText) {
    TkxINI_File ini(nullptr, QuietPlatform());
    // Set before any parsing, while the model is still empty; both parses below must then work
    // around it.
    ini.SetCmdLineValue("General", "max_len", "20");
    ini.SetLoadingDefaults(true);
    Parse(ini, {"[General]", "max_len = 31", "spacing = 42"});
    ini.SetLoadingDefaults(false);
    // For max_len this parse updates StoredValue to 25 while Value stays at the command line's 20.
    // For spacing it replaces both, and the 42 from the first parse survives as DefaultValue.
    Parse(ini, {"[General]", "max_len = 25", "spacing = 40"});

    const T_kx_ini_Record* maxLen = ini.FindEntry("General", "max_len");
    EXPECT_EQ(maxLen->Value, "20");
    EXPECT_EQ(maxLen->StoredValue, "25");
    // The 31 parsed while loading defaults is not recorded for an entry that has a command-line
    // value.
    EXPECT_EQ(maxLen->DefaultValue, "");
    const T_kx_ini_Record* spacing = ini.FindEntry("General", "spacing");
    EXPECT_EQ(spacing->Value, "40");
    EXPECT_EQ(spacing->StoredValue, "40");
    EXPECT_EQ(spacing->DefaultValue, "42");
    EXPECT_EQ(ini.ReadInteger("general", "max_len"), 20);
}

// Integers are cut toward zero, so "-2.5" gives -2, and are held at INT_MIN or INT_MAX when out of
// range. Text that is not wholly a number reads as 0, with no partial result: "5 x" is 0, not 5.
// Blanks around a number are accepted, a tab is not.
TEST(kxINI_File, ReadsNumbersOfTheDocumentedSyntaxOnly) {
    struct {
        std::string text;
        int integer;
        long double number;
    } cases[] = {
        {"31", 31, 31},
        {"31.9", 31, 31.9L},
        {"-2.5", -2, -2.5L},
        {"+4", 4, 4},
        {"1E3", 1000, 1000},
        {"1e+3", 1000, 1000},
        {"25e-1", 2, 2.5L},
        {"  7  ", 7, 7},
        {"5.", 5, 5},
        {".5", 0, 0.5L},
        {"", 0, 0},
        {"abc", 0, 0},
        {".", 0, 0},
        {"1.2.3", 0, 0},
        {"1,5", 0, 0},
        {"0x10", 0, 0},
        {"inf", 0, 0},
        {"nan", 0, 0},
        {"1e", 0, 0},
        {"- 1", 0, 0},
        {"\t5", 0, 0},
        {"5 x", 0, 0},
        {"3000000000", INT_MAX, 3000000000.0L},
        {"-3000000000", INT_MIN, -3000000000.0L},
        {"1e5000", 0, 0}, // beyond the extended type: not a number
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("\"" + c.text + "\"");
        TkxINI_File ini(nullptr, QuietPlatform());
        // Written directly because parsing trims values, which would strip the blanks and the tab
        // that some rows test.
        ini.WriteString("s", "k", c.text);
        EXPECT_EQ(ini.ReadInteger("s", "k"), c.integer);
        EXPECT_EQ(ini.ReadFloat("s", "k"), c.number);
    }
}

TEST(kxINI_File, TypedDefaultsAndWrites) {
    TkxINI_File ini(nullptr, QuietPlatform());
    EXPECT_EQ(ini.ReadIntegerDefault("s", "i", -12), -12);
    EXPECT_EQ(ini.ReadString("s", "i"), "-12");
    ini.WriteString("s", "bad", "x");
    // The entry exists, so the default 5 is not used; its unreadable text gives 0.
    EXPECT_EQ(ini.ReadIntegerDefault("s", "bad", 5), 0);
    EXPECT_EQ(ini.ReadFloatDefault("s", "bad", 5), 0);
    EXPECT_EQ(ini.ReadFloatDefault("s", "f", 2.5L), 2.5L);
    EXPECT_EQ(ini.ReadString("s", "f"), "2.5");
    // INT_MIN has no positive counterpart in int, so a conversion that negated first would
    // overflow.
    ini.WriteInteger("s", "i", INT_MIN);
    EXPECT_EQ(ini.ReadString("s", "i"), "-2147483648");
}

// Fifteen digits fit in plain form, so 123456789012345 stays as it is, while 1E15 would need
// sixteen and takes an exponent. Small values switch between 0.00001 and 2.5E-6. The 1E4000 row
// lies beyond double's range, so a detour through double would lose it.
TEST(kxINI_File, WriteFloatUsesFifteenDigitsInTheShortestGeneralForm) {
    struct {
        long double value;
        const char* text;
    } cases[] = {
        {0, "0"},
        {1.5L, "1.5"},
        {-2, "-2"},
        {100, "100"},
        {0.1L, "0.1"},
        {1.0L / 3, "0.333333333333333"},
        {-2.0L / 3, "-0.666666666666667"},
        {0.00001L, "0.00001"},
        {0.0000025L, "2.5E-6"},
        {123456789012345.0L, "123456789012345"},
        {1e15L, "1E15"},
        {1234567890123456.0L, "1.23456789012346E15"},
        {1e20L, "1E20"},
        {-1.5e-300L, "-1.5E-300"},
        {1e4000L, "1E4000"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        TkxINI_File ini(nullptr, QuietPlatform());
        ini.WriteFloat("s", "f", c.value);
        EXPECT_EQ(ini.ReadString("s", "f"), c.text);
    }
}

TEST(kxINI_File, NumbersIgnoreTheProcessLocale) {
    // Copied at once, because a later setlocale call may overwrite the string it returns.
    const std::string previous = std::setlocale(LC_ALL, nullptr);
    // POSIX names, then the Windows C runtime's.
    if (!std::setlocale(LC_ALL, "de_DE.UTF-8") && !std::setlocale(LC_ALL, "fr_FR.UTF-8") &&
        !std::setlocale(LC_ALL, "German_Germany.1252"))
        GTEST_SKIP() << "no locale with a decimal comma installed";
    TkxINI_File ini(nullptr, QuietPlatform());
    ini.WriteFloat("s", "f", 1.5L);
    const std::string written = ini.ReadString("s", "f");
    ini.WriteString("s", "g", "2.25");
    const long double read = ini.ReadFloat("s", "g");
    // Restored before the checks, so the comparisons and later tests run under the previous
    // locale.
    std::setlocale(LC_ALL, previous.c_str());
    EXPECT_EQ(written, "1.5");
    EXPECT_EQ(read, 2.25L);
}

TEST(kxINI_File, SectionsListInCollationOrder) {
    TkxINI_File ini(nullptr, QuietPlatform());
    Parse(ini, {"early=0", "[zeta]", "k=z", "[Alpha]", "k=a1", "k2=a2", "[9lives]", "k=9", "[_x]",
                "k=_", "[ab]", "k=ab", "[a1]", "k=a1", "[a_b]", "k=a_b", "[a]", "k=a"});
    TStringList sections;
    ini.ReadSections(sections);
    // The underscore sorts before digits and digits before letters. Plain byte order would put A1
    // before A_B and both underscore names last.
    EXPECT_EQ(sections.Lines(), (std::vector<std::string>{"__STARTOFFILE", "_X", "9LIVES", "A",
                                                          "A_B", "A1", "AB", "ALPHA", "ZETA"}));

    EXPECT_EQ(ini.ReadByIndex(0, 0), "0");
    EXPECT_EQ(ini.ReadByIndex(7, 1), "a2");
    // A section position out of range falls back on the entries last positioned on.
    EXPECT_EQ(ini.ReadByIndex(99, 0), "a1");
    // The miss at 99 did not move the position, so ALPHA is still current.
    EXPECT_EQ(ini.ReadByIndex(-1, 1), "a2");
    // Only the section position falls back; an entry position outside 0 to 1 gives an empty
    // string.
    EXPECT_EQ(ini.ReadByIndex(7, 2), "");
    EXPECT_EQ(ini.ReadByIndex(7, -1), "");
}

TEST(kxINI_File, ReadByIndexBeforeAnyLookupIsEmpty) {
    TkxINI_File ini(nullptr, QuietPlatform());
    EXPECT_EQ(ini.ReadByIndex(-1, 0), "");
    EXPECT_EQ(ini.ReadByIndex(0, 0), "");
}

TEST(kxINI_File, HoldsLargeModelsAndLines) {
    TkxINI_File ini(nullptr, QuietPlatform());
    TStringList lines;
    // Descending names make every insert land at the front of the table.
    for (int i = 99999; i >= 0; --i) {
        // Adding 100000 keeps the numbers at six digits, so name order equals numeric order;
        // without it "s10" would sort before "s2".
        lines.Add("[s" + std::to_string(100000 + i) + "]");
        lines.Add("k=" + std::to_string(i));
    }
    lines.Add("[big]");
    for (int i = 0; i < 50000; ++i)
        lines.Add("key" + std::to_string(i) + "=" + std::to_string(i));
    // A lone bracket opens the section with the empty name, which sorts first, ahead of BIG. The
    // numbered sections therefore start at position 2.
    lines.Add("[");
    lines.Add("huge=" + std::string(1 << 20, 'v'));
    ini.ParseStrings(lines);

    ASSERT_EQ(ini.SectionCount(), 100002);
    EXPECT_EQ(ini.SectionName(0), "");
    EXPECT_EQ(ini.ReadString("", "huge"), std::string(500, 'v'));
    EXPECT_EQ(ini.SectionName(1), "BIG");
    EXPECT_EQ(ini.SectionEntries(1).Count(), 50000);
    EXPECT_EQ(ini.ReadInteger("big", "KEY49999"), 49999);
    EXPECT_EQ(ini.SectionEntries(1)[49999].Key, "KEY49999");
    EXPECT_EQ(ini.ReadByIndex(2, 0), "0");
    EXPECT_EQ(ini.ReadByIndex(100001, 0), "99999");
    for (int i = 2; i < ini.SectionCount(); ++i)
        ASSERT_EQ(ini.ReadByIndex(i, 0), std::to_string(i - 2));
}

TEST(kxINI_File, StartsWithItsDocumentedSettings) {
    TkxINI_File ini(nullptr, QuietPlatform());
    EXPECT_EQ(ini.CmdLineParms(), "/ini");
    EXPECT_EQ(ini.CmdLineHelp().Lines(),
              (std::vector<std::string>{
                  "Command line options:", "   /ini filename\t- Specifies the ini file to use",
                  "   /?           \t- Gets this help"}));
    EXPECT_TRUE(ini.IgnoreNotFound());
    EXPECT_FALSE(ini.WindowsCompatible());
    EXPECT_EQ(ini.WriteMode(), kxWM_Update);

    TStringList given({"a", "b"});
    ini.SetINI_Default(given);
    // Changing the caller's list afterwards must not reach the object, which has to hold its own
    // copy.
    given.Add("c");
    EXPECT_EQ(ini.INI_Default().Count(), 2);
}
