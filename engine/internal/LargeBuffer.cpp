/*
 * Reserves string room and marks its whole 2 MB pages for huge-page backing.
 */
#include "engine/internal/LargeBuffer.h"

#include <cstdint>
// Huge pages are a Linux hint; elsewhere (Windows) the buffers work without it.
#if __has_include(<sys/mman.h>)
#include <sys/mman.h>
#endif

void AdviseHugePages(const void* data, size_t bytes) {
#ifdef MADV_HUGEPAGE
    constexpr size_t kHugePage = size_t{2} << 20;
    if (bytes < 2 * kHugePage)
        return;
    const auto begin = reinterpret_cast<std::uintptr_t>(data);
    // Rounded inward so neighbouring memory stays unadvised: 5 MB starting at address 3 MB gives 4
    // MB to 8 MB.
    const std::uintptr_t first = (begin + kHugePage - 1) & ~(kHugePage - 1);
    const std::uintptr_t last = (begin + bytes) & ~(kHugePage - 1);
    if (last > first)
        ::madvise(reinterpret_cast<void*>(first), last - first, MADV_HUGEPAGE);
#else
    (void)data;
    (void)bytes;
#endif
}

void ReserveLarge(std::string& buffer, size_t size) {
    buffer.reserve(size);
    // Only after reserve, which may move the buffer, and before anything writes there.
    AdviseHugePages(buffer.data(), size);
}
