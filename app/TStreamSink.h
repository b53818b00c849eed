// The converted text straight into an open stream (standard output), piece by piece as it comes.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

#include "engine/NameConversion.h"

// A stream cannot take back what it was given: after a restart the text that comes again must
// begin with what was written (its hash is compared), and only what follows is written. A write
// that fails, and a text that came again otherwise, raise an Exception naming the stream.
class TStreamSink : public TTextSink {
public:
    TStreamSink(std::FILE* stream, std::string name);
    void Write(std::string_view piece) override;
    void Restart() override;
    // Everything written has reached the stream.
    void Finish();

private:
    [[noreturn]] void Fail(const std::string& why) const;

    std::FILE* stream_;
    std::string name_;
    size_t written_ = 0;
    size_t again_ = 0; // bytes still to come again after a restart
    uint64_t writtenHash_;
    uint64_t againHash_;
};
