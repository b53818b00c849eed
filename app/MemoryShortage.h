// Out of memory in the middle of a step, told as the step that could not be done: "not enough
// memory to check in.sql against t.ini" tells the user what to give more memory to, where a bare
// std::bad_alloc tells nothing.
#pragma once

#include <new>
#include <string>

#include "platform/Exceptions.h"

// Runs `step` and gives what it gives; raises Exception("not enough memory to " + what) when the
// memory runs out inside it.
template <class Step> decltype(auto) NamingMemoryShortage(const std::string& what, Step&& step) {
    try {
        return step();
    } catch (const std::bad_alloc&) {
        throw Exception("not enough memory to " + what);
    }
}
