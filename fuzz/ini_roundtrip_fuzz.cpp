// Any bytes as an INI file: read, saved in every layout and read again, the model stays the one
// first read.
#include <filesystem>
#include <stdlib.h>

#include "fuzz/FuzzInput.h"
#include "support/IniRoundTrip.h"

namespace {

// A folder of this process's own under the system's temporary folder (fuzz/run.sh points
// TMPDIR at memory, so that the saves do not wait for a disk), removed at exit.
class TScratchFolder {
public:
    TScratchFolder() {
        path_ = (std::filesystem::temp_directory_path() / "tersify-fuzz-XXXXXX").string();
        if (::mkdtemp(path_.data()) == nullptr)
            FailProperty("cannot create a folder from " + path_);
    }
    ~TScratchFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    const std::string& Path() const { return path_; }

private:
    std::string path_;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const TScratchFolder folder;
    const std::string fault = IniRoundTripFault(folder.Path(), AsText(data, size));
    if (!fault.empty())
        FailProperty(fault);
    return 0;
}
