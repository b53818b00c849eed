// Loading a library at run time, as the program loads its window, on every platform.
#include "platform/LoadedModule.h"

#include <gtest/gtest.h>

#include "platform/PathParts.h"
#include "platform/RunningProcess.h"

namespace {

// Built beside the test program.
std::string TestModule(const char* name = TERSIFY_TEST_MODULE) {
    // The path starts from the running program's folder, so the tests don't depend on the current
    // directory.
    return FolderPart(RunningProgramPath()) + name;
}

TEST(LoadedModuleTest, TheEntryOfALibraryRunsAsExported) {
    std::string error;
    void* entry = LoadModuleEntry(TestModule(), "TersifyTestEntry", error);
    ASSERT_NE(entry, nullptr) << error;
    // The entry arrives as an untyped pointer. The cast must match the exported function's real
    // signature, or the call is undefined. Getting 42 for 41 shows that the function really ran.
    EXPECT_EQ(reinterpret_cast<int (*)(int)>(entry)(41), 42);
}

TEST(LoadedModuleTest, AMissingLibraryOrEntryIsNamed) {
    // Each case breaks one half and keeps the other valid, so the error has to name the half that
    // failed.
    const struct {
        std::string library;
        const char* entry;
        std::string named;
    } cases[] = {
        {TestModule("no-such-module.so"), "TersifyTestEntry", "no-such-module.so"},
        {TestModule(), "NoSuchEntry", "NoSuchEntry"},
    };
    for (const auto& c : cases) {
        std::string error;
        EXPECT_EQ(LoadModuleEntry(c.library, c.entry, error), nullptr) << c.named;
        EXPECT_NE(error.find(c.named), std::string::npos) << error;
    }
}

} // namespace
