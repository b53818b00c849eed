// Out of memory in the middle of a step, told as the step that could not be done: "not enough
// memory to check in.sql against t.ini" tells the user what to give more memory to, where a bare
// std::bad_alloc tells nothing.
#pragma once

#include <new>
#include <string>
#include <system_error>
#include <type_traits>

#include "platform/Exceptions.h"

// Runs `step` and gives what it gives; raises Exception("not enough memory to " + what) when the
// memory runs out inside it, for a thread's stack too (the system then refuses the thread as a
// resource it lacks for now). `what` may be a function giving the text, for a step that learns
// the names it works on as it goes.
template <class What, class Step>
decltype(auto) NamingMemoryShortage(const What& what, Step&& step) {
    const auto shortage = [&what] {
        if constexpr (std::is_invocable_v<What>)
            return Exception("not enough memory to " + what());
        else
            return Exception("not enough memory to " + std::string(what));
    };
    try {
        return step();
    } catch (const std::bad_alloc&) {
        throw shortage();
    } catch (const std::system_error& error) {
        if (error.code() == std::errc::resource_unavailable_try_again)
            throw shortage();
        throw;
    }
}
