/*
 * Gathers lines in a buffer and writes it out once it holds 64 KiB.
 */
#include "platform/TFileSystem.h"

void TTextWriter::WriteLine(std::string_view line) {
    buffer_.append(line);
    buffer_.append("\r\n");
    if (buffer_.size() >= 1 << 16)
        Flush();
}

void TTextWriter::Flush() {
    std::string pending;
    // Emptied before the write, so a Write that raises is not repeated by the next Flush.
    pending.swap(buffer_);
    file_.Write(pending);
}
