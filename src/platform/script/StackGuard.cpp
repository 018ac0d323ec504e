#include "StackGuard.h"

#include "platform/os/ThreadStack.h"

#include <algorithm>
#include <cstddef>

namespace script {

namespace {

constexpr std::size_t assumedStack = 1024 * 1024;

os::StackBounds learnStack()
{
    os::StackBounds s = os::currentThreadStack();
    if (s.size == 0) {
        const std::uintptr_t here = stackPosition();
        s.size = assumedStack;
        s.low = here > assumedStack ? here - assumedStack : 0;
    }
    return s;
}

} // namespace

std::uintptr_t stackFloor()
{
    // Learnt once per thread: reading the bounds of a main thread costs a look at the memory map.
    thread_local const std::uintptr_t floor = [] {
        const os::StackBounds s = learnStack();
        const std::size_t reserve = std::clamp<std::size_t>(s.size / 4, 64 * 1024, 2 * 1024 * 1024);
        return s.low + std::min(reserve, s.size);
    }();
    return floor;
}

} // namespace script
