/*
 * Gives a test a folder of its own under a random name and deletes it with all its content at the
 * end. The constructor sets path_, and the other methods reach their files below it through File.
 * A file that can't be opened is reported as a test failure and the test goes on, while a
 * constructor that finds no free name throws.
 */
#include "support/TempFolder.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <stdexcept>

#include <gtest/gtest.h>

#include "platform/PathParts.h"

namespace fs = std::filesystem;

TempFolder::TempFolder(Where where) {
    std::error_code ignored;
    // The error_code overload gives false instead of throwing, so a system without /dev/shm falls
    // back to the usual temporary folder.
    const fs::path parent = where == Where::Memory && fs::is_directory("/dev/shm", ignored)
                                ? fs::path("/dev/shm")
                                : fs::temp_directory_path();
    // create_directory reports whether it made the folder, so a name another run holds is never
    // shared; the system's own temporary-folder call does not exist everywhere (Windows).
    std::random_device random;
    // Only a name already in use leads to another try. Other errors, such as a missing right, make
    // create_directory throw at once.
    for (int attempt = 0; attempt < 100; ++attempt) {
        const fs::path candidate = parent / ("tersify-test-" + std::to_string(random()));
        if (fs::create_directory(candidate)) {
            path_ = candidate.string();
            return;
        }
    }
    throw std::runtime_error("cannot create a temporary folder in " + parent.string());
}

// A destructor must not throw, so a folder that can't be removed is left behind silently.
TempFolder::~TempFolder() {
    std::error_code ignored;
    fs::remove_all(path_, ignored);
}

std::string TempFolder::File(std::string_view name) const {
    return path_ + kPathDelimiter + std::string(name);
}

void WriteFile(const std::string& path, std::string_view content) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(content.data(), static_cast<std::streamsize>(content.size()));
    EXPECT_TRUE(out.good()) << "cannot write " << path;
}

void TempFolder::Write(std::string_view name, std::string_view content) const {
    // Lets `name` contain subfolders: for "a/b.txt" the folder "a" is made first. For a plain name
    // the parent is the temporary folder itself, and nothing happens.
    fs::create_directories(fs::path(File(name)).parent_path());
    WriteFile(File(name), content);
}

std::string TempFolder::Read(std::string_view name) const {
    std::ifstream in(File(name), std::ios::binary);
    // Doesn't end the call, so a missing file gives a test failure and an empty string.
    EXPECT_TRUE(in.good()) << "cannot read " << File(name);
    std::ostringstream content;
    content << in.rdbuf();
    return content.str();
}

bool TempFolder::Exists(std::string_view name) const {
    return fs::exists(File(name));
}

std::vector<std::string> TempFolder::Names() const {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(path_))
        names.push_back(entry.path().filename().string());
    // The directory iterator has no fixed order, so sorting makes the result comparable.
    // Subfolders are listed by name, without their content.
    std::sort(names.begin(), names.end());
    return names;
}
