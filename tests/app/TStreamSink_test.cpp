/*
 * Checks a sink that passes text on to a C stream at once and yet allows the producer to start
 * again. What was written cannot be taken back, so after a restart the new text is compared with
 * it and only the part beyond it is written. A text that differs or ends too early is an error.
 */
#include "app/TStreamSink.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "platform/Exceptions.h"

namespace {

struct TClose {
    void operator()(std::FILE* file) const { std::fclose(file); }
};
using TFile = std::unique_ptr<std::FILE, TClose>;

// The flush and the rewind are both needed: C allows reading after writing on one stream only with
// a flush or a reposition between them.
std::string Content(std::FILE* file) {
    std::fflush(file);
    std::rewind(file);
    std::string text;
    char block[256];
    for (size_t got; (got = std::fread(block, 1, sizeof block, file)) > 0;)
        text.append(block, got);
    return text;
}

// The pieces a conversion hands on ("" stands for a restart), what the stream then holds, and
// the error when there must be one.
TEST(TStreamSink, WritesAsItComesAndAfterARestartOnlyWhatFollowsTheTextWritten) {
    struct {
        const char* name;
        std::vector<std::string> pieces;
        std::string written;
        std::string error;
    } cases[] = {
        {"pieces in order", {"ab", "cd", "e"}, "abcde", ""},
        {"a restart before anything was written", {"", "abc"}, "abc", ""},
        {"the same text again, in other pieces",
         {"abc", "d", "", "a", "bcdef", "g"},
         "abcdefg",
         ""},
        {"two restarts", {"ab", "", "a", "", "abc"}, "abc", ""},
        {"the text again, changed in what was written",
         {"abc", "", "abX", "d"},
         "abc",
         "cannot write to the stream: the conversion started again and changed what was written "
         "already"},
        {"the text again, shorter than what was written",
         {"abcd", "", "ab"},
         "abcd",
         "cannot write to the stream: the conversion started again and gave less than was "
         "written already"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const TFile file(std::tmpfile());
        ASSERT_TRUE(file);
        TStreamSink sink(file.get(), "the stream");
        std::string error;
        try {
            for (const std::string& piece : c.pieces)
                if (piece.empty())
                    sink.Restart();
                else
                    sink.Write(piece);
            // A second text that is too short shows only here, since until the end more could
            // still follow: after "abcd", a restart and "ab", the sink must wait for Finish to
            // know.
            sink.Finish();
        } catch (const Exception& e) {
            error = e.what();
        }
        EXPECT_EQ(error, c.error);
        EXPECT_EQ(Content(file.get()), c.written);
    }
}

TEST(TStreamSink, AStreamThatTakesNothingIsAnErrorNamingIt) {
    const TFile full(std::fopen("/dev/full", "wb"));
    if (!full)
        GTEST_SKIP() << "no /dev/full here";
    TStreamSink sink(full.get(), "standard output");
    try {
        // The stream is buffered, so the failure may surface in Write or not before Finish; both
        // stand inside the try block.
        sink.Write(std::string(1 << 16, 'x'));
        sink.Finish();
        FAIL() << "no error";
    } catch (const Exception& e) {
        // Searching backwards from position 0 can match only at the start, so this tests a prefix
        // and leaves the system's own reason open.
        EXPECT_EQ(std::string(e.what()).rfind("cannot write to standard output: ", 0), 0u)
            << e.what();
    }
}

} // namespace
