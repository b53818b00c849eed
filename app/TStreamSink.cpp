/*
 * Passes text on to a C stream while keeping the count and hash of what it handed over. After
 * Restart, Write first uses up that many bytes by hashing them, then goes back to writing. Finish
 * comes last, as only there is a repeat that stayed too short noticed.
 */
#include "app/TStreamSink.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "platform/Exceptions.h"

namespace {

constexpr uint64_t kHashStart = 14695981039346656037u; // 64-bit FNV-1a

uint64_t Hashed(uint64_t hash, std::string_view bytes) {
    // The hash carries over between calls, so the repeated text may be cut into other pieces.
    for (const char c : bytes)
        hash = (hash ^ static_cast<unsigned char>(c)) * 1099511628211u;
    return hash;
}

} // namespace

TStreamSink::TStreamSink(std::FILE* stream, std::string name)
    : stream_(stream), name_(std::move(name)), writtenHash_(kHashStart), againHash_(kHashStart) {}

void TStreamSink::Write(std::string_view piece) {
    if (again_ > 0) {
        // With 10 bytes written, repeated pieces of 4 and 8 bytes leave 6, then 0, and the last 2
        // bytes are written.
        const size_t seen = std::min(again_, piece.size());
        againHash_ = Hashed(againHash_, piece.substr(0, seen));
        piece.remove_prefix(seen);
        again_ -= seen;
        if (again_ == 0 && againHash_ != writtenHash_)
            Fail("the conversion started again and changed what was written already");
    }
    if (piece.empty())
        return;
    writtenHash_ = Hashed(writtenHash_, piece);
    written_ += piece.size();
    // Cleared so that an older error is not given as the reason.
    errno = 0;
    if (std::fwrite(piece.data(), 1, piece.size(), stream_) != piece.size())
        Fail(errno ? std::strerror(errno) : "the write failed");
}

void TStreamSink::Restart() {
    // A restart during a repeat counts from the full length again.
    again_ = written_;
    againHash_ = kHashStart;
}

void TStreamSink::Finish() {
    errno = 0;
    if (std::fflush(stream_) != 0)
        Fail(errno ? std::strerror(errno) : "the write failed");
    if (again_ > 0)
        Fail("the conversion started again and gave less than was written already");
}

void TStreamSink::Fail(const std::string& why) const {
    throw Exception("cannot write to " + name_ + ": " + why);
}
