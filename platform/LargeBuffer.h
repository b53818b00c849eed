// Room for a whole script in one string. First touches of fresh memory are what a 100 MB
// conversion spends most on, so large buffers ask the kernel for huge pages.
#pragma once

#include <cstddef>
#include <string>

// Reserves room for `size` bytes in `buffer` (which must be empty) without touching it, and
// advises huge pages for it when it is large. Only a hint: nothing fails without it.
void ReserveLarge(std::string& buffer, size_t size);
