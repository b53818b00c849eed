/*
 * Checks which address the help command gets: a configured one as it stands, else the page in docs
 * beside the program if that file exists, else the page in the installed folder, taken relative to
 * the program. File addresses must be absolute, have ".." resolved and special characters
 * percent-encoded.
 */
#include "app/HelpPage.h"

#include <algorithm>

#include <gtest/gtest.h>

#include "support/TempFolder.h"

namespace {

// The address of a file whose path holds nothing to encode.
std::string PlainFileURL(std::string path) {
#ifdef _WIN32
    // A drive path has no leading slash, so the third slash is added below; a POSIX path brings
    // its own.
    std::replace(path.begin(), path.end(), '\\', '/');
    return "file:///" + path;
#else
    return "file://" + path;
#endif
}

} // namespace

TEST(HelpPageURL, ConfiguredAddressWinsElseThePageBesideTheProgramElseTheInstalledOne) {
    TempFolder build;
    // Makes the second choice succeed for builtProgram. The other program paths have no such page
    // beside them, so they fall through to the installed folder.
    build.Write("docs/help.html", "<html></html>");
    const std::string builtProgram = build.File("tersify");
    struct {
        const char* configured;
        std::string exeName;
        const char* installedDocs;
        std::string expect;
    } cases[] = {
        {"https://example.org/help", "/opt/t/tersify", "../share/doc/tersify",
         "https://example.org/help"},
        {"", builtProgram, "../share/doc/tersify", PlainFileURL(build.File("docs/help.html"))},
        {"", "/usr/bin/tersify", "../share/doc/tersify", "file:///usr/share/doc/tersify/help.html"},
        {"", "/opt/t/tersify", "doc", "file:///opt/t/doc/help.html"},
        {"", "/home/u/my tools/bin/tersify", "../share/doc/tersify",
         "file:///home/u/my%20tools/share/doc/tersify/help.html"},
        {"", "/srv/a#b%c/tersify", "docs", "file:///srv/a%23b%25c/docs/help.html"},
#ifdef _WIN32
        {"", "C:\\Program Files\\Tersify\\tersify.exe", "doc",
         "file:///C:/Program%20Files/Tersify/doc/help.html"},
        {"", "\\\\server\\tools\\tersify.exe", "doc", "file://server/tools/doc/help.html"},
        {"", "D:\\Zo\xc3\xab\\bin\\tersify.exe", "../docs", "file:///D:/Zo%C3%AB/docs/help.html"},
#endif
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.exeName);
        EXPECT_EQ(HelpPageURL(c.configured, c.exeName, c.installedDocs, DiskFileSystem()),
                  c.expect);
    }
}
