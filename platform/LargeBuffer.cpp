/*
 * Reserves a string's capacity and advises huge pages for the whole 2 MB blocks inside it.
 */
#include "platform/LargeBuffer.h"

#include <cstdint>
#include <sys/mman.h>

void ReserveLarge(std::string& buffer, size_t size) {
    buffer.reserve(size);
#ifdef MADV_HUGEPAGE
    constexpr size_t kHugePage = size_t{2} << 20;
    if (size < 2 * kHugePage)
        return;
    const auto begin = reinterpret_cast<std::uintptr_t>(buffer.data());
    // Start rounds up and end down, so the advice stays within the reserved bytes.
    const std::uintptr_t first = (begin + kHugePage - 1) & ~(kHugePage - 1);
    const std::uintptr_t last = (begin + size) & ~(kHugePage - 1);
    if (last > first)
        ::madvise(reinterpret_cast<void*>(first), last - first, MADV_HUGEPAGE);
#endif
}
