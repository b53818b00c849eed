#include "app/HelpPage.h"

#include <gtest/gtest.h>

TEST(HelpPageURL, ConfiguredAddressWinsElseThePageBesideTheProgram) {
    struct {
        const char* configured;
        const char* exeName;
        const char* expect;
    } cases[] = {
        {"https://example.org/help", "/opt/t/tersify", "https://example.org/help"},
        {"", "/opt/t/tersify", "file:///opt/t/docs/help.html"},
        {"", "/home/u/my tools/tersify", "file:///home/u/my%20tools/docs/help.html"},
        {"", "/srv/a#b%c/tersify", "file:///srv/a%23b%25c/docs/help.html"},
#ifdef _WIN32
        {"", "C:\\Program Files\\Tersify\\tersify.exe",
         "file:///C:/Program%20Files/Tersify/docs/help.html"},
        {"", "\\\\server\\tools\\tersify.exe", "file://server/tools/docs/help.html"},
        {"", "D:\\Zo\xc3\xab/tersify.exe", "file:///D:/Zo%C3%AB/docs/help.html"},
#endif
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.exeName);
        EXPECT_EQ(HelpPageURL(c.configured, c.exeName), c.expect);
    }
}
