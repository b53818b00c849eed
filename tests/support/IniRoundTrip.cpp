/*
 * Saves one INI text in a series of layouts and compares what is read back. IniRoundTripFault
 * takes a first reading as the reference and builds the layouts from the sections it found. For
 * each layout it restores the file, reads, saves, and reads again through ReadModel. Models are
 * compared as the lines of DescribeIniModel, so section names, keys, values and their order count,
 * but not how the file is formatted. A difference comes back as text, while a file that can't be
 * written throws.
 */
#include "support/IniRoundTrip.h"

#include <fstream>
#include <sstream>
#include <stdexcept>

#include "components/kxINI_File.h"
#include "platform/TConsoleDialogs.h"
#include "support/FakeApplication.h"

namespace {

struct TLayout {
    TkxINI_File_WriteMode mode;
    bool windowsCompatible;
    bool pickSection; // add-section: save `section` rather than the one the read left current
    // Used only when pickSection is true, and left empty otherwise.
    std::string section;
};

// A platform for one round trip: the real disk, dialogs that answer nothing and say nothing.
struct TRoundTripPlatform {
    // The order of the members matters: the stream must exist before the dialogs that take it, and
    // platform comes last because it is built from the dialogs and the application.
    std::ostringstream quiet;
    TConsoleDialogs dialogs{quiet, quiet};
    FakeApplication application;
    TPlatform platform{DiskFileSystem(), dialogs, application};
};

// Uses a new component each time, so the result comes from the file and not from what an earlier
// save left in memory. Either output may be null, and `sections` is appended to, not cleared.
std::vector<std::string> ReadModel(TPlatform& platform, const std::string& path,
                                   std::string* currentSection = nullptr,
                                   std::vector<std::string>* sections = nullptr) {
    TkxINI_File ini(nullptr, platform);
    ini.SetFilename(path);
    ini.Read();
    if (currentSection)
        *currentSection = ini.CurrentSection();
    if (sections)
        for (int s = 0; s < ini.SectionCount(); ++s)
            sections->push_back(ini.SectionName(s));
    return DescribeIniModel(ini);
}

std::string Describe(const TLayout& layout) {
    // Indexed by the write mode, so the names must stand in the order of the enum's values. A full
    // result reads "add-section, Windows-compatible, section [as read]".
    const char* const names[] = {"update", "generate", "add-section"};
    std::string text = names[layout.mode];
    if (layout.windowsCompatible)
        text += ", Windows-compatible";
    if (layout.mode == kxWM_AddSection)
        text += ", section [" + (layout.pickSection ? layout.section : "as read") + "]";
    return text;
}

std::string Join(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines)
        text += "  " + line + "\n";
    return text;
}

} // namespace

namespace {

// The fuzzer links no test framework, so the file is written here rather than through TempFolder.
void WriteRoundTripFile(const std::string& path, std::string_view text) {
    // Binary mode keeps the line ends of `text` exactly as given, also on Windows.
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(text.data(), static_cast<std::streamsize>(text.size()));
    // A failed open leaves the stream in a failed state as well, so this covers both steps.
    if (!file)
        throw std::runtime_error("cannot write " + path);
}

} // namespace

// A section without entries adds no line, so it plays no part in the comparison.
std::vector<std::string> DescribeIniModel(TkxINI_File& ini) {
    std::vector<std::string> lines;
    for (int s = 0; s < ini.SectionCount(); ++s)
        for (const T_kx_ini_Record& entry : ini.SectionEntries(s))
            lines.push_back(ini.SectionName(s) + ": " + entry.Key + "=" + entry.Value);
    return lines;
}

std::string IniRoundTripFault(const std::string& folder, std::string_view text) {
    TRoundTripPlatform quiet;
    TPlatform& platform = quiet.platform;
    TFileSystem& files = platform.FileSystem;
    const std::string path = folder + "/roundtrip.ini";

    WriteRoundTripFile(path, text);
    std::string currentSection;
    std::vector<std::string> sections;
    const std::vector<std::string> first = ReadModel(platform, path, &currentSection, &sections);

    // Update is tried once, the other modes plain and Windows-compatible. With n sections this
    // makes 1 + 2 * (2 + n) layouts, so 9 for a file with two sections and 5 for one with none.
    std::vector<TLayout> layouts{{kxWM_Update, false, false, {}}};
    for (const bool windowsCompatible : {false, true}) {
        layouts.push_back({kxWM_Generate, windowsCompatible, false, {}});
        layouts.push_back({kxWM_AddSection, windowsCompatible, false, {}});
        for (const std::string& section : sections)
            layouts.push_back({kxWM_AddSection, windowsCompatible, true, section});
    }

    for (const TLayout& layout : layouts) {
        // The previous round saved over the file, so the original text is put back before each
        // layout.
        WriteRoundTripFile(path, text);
        TkxINI_File ini(nullptr, platform);
        ini.SetFilename(path);
        ini.Read();
        ini.SetWriteMode(layout.mode);
        ini.SetWindowsCompatible(layout.windowsCompatible);
        // Must follow Read, which sets a current section of its own.
        if (layout.pickSection)
            ini.SetCurrentSection(layout.section);
        ini.Save();
        const std::vector<std::string> second = ReadModel(platform, path);
        // Compares line by line in order, so entries that only changed places count as a
        // difference. Returning here leaves the saved file in the folder.
        if (second != first)
            return "saved in the " + Describe(layout) + " layout, the file read back differs.\n" +
                   "First read:\n" + Join(first) + "Read back:\n" + Join(second) +
                   "Saved text: \"" + files.ReadAll(path) + "\"\n";
    }
    return {};
}
