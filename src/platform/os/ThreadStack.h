#pragma once
// The calling thread's stack as the system gave it.

#include <cstddef>
#include <cstdint>

namespace os {

struct StackBounds {
    std::uintptr_t low = 0; // the lowest address the stack may reach
    std::size_t size = 0;   // 0 when the system does not tell
};

StackBounds currentThreadStack();

} // namespace os
