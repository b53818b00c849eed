// Internal to the engine; elsewhere include engine/NameConversion.h.
// Room for a whole script in memory. First touches of fresh memory are what a 100 MB conversion
// spends most on, so large buffers ask the kernel for huge pages.
#pragma once

#include <cstddef>
#include <string>

// Advises huge pages for the whole 2 MB pages inside [data, data + bytes). Only a hint: nothing
// fails without it.
void AdviseHugePages(const void* data, size_t bytes);

// Reserves room for `size` bytes in `buffer` (which must be empty) without touching it, and
// advises huge pages for it.
void ReserveLarge(std::string& buffer, size_t size);
