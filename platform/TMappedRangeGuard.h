// A mapped file that is shortened while it is mapped leaves pages that no longer have a file
// behind them, and reading one raises SIGBUS. Within a guarded range such pages read as zeros
// instead and the guard records it, so that the reader learns of the change when it asks rather
// than the process dying in the middle of a read.
#pragma once

#include <cstddef>

class TMappedRangeGuard {
public:
    // Guards [begin, begin + size); takes the process's SIGBUS handling on first use. Without a
    // free place (more guards alive than it holds) the range stays unguarded.
    TMappedRangeGuard(const void* begin, size_t size);
    // Ends the guard: call before the range is unmapped.
    ~TMappedRangeGuard();
    TMappedRangeGuard(const TMappedRangeGuard&) = delete;
    TMappedRangeGuard& operator=(const TMappedRangeGuard&) = delete;

    // True once a read of the range found a page the file no longer holds.
    bool Faulted() const;

private:
    int slot_ = -1;
};
