#include "StackGuard.h"

#include <algorithm>
#include <cstddef>

#if defined(_WIN32)
#include <windows.h>
#else
#include <pthread.h>
#endif

namespace script {

namespace {

constexpr std::size_t assumedStack = 1024 * 1024;

struct ThreadStack {
    std::uintptr_t low = 0; // the lowest address the stack may reach
    std::size_t size = 0;
};

ThreadStack learnStack()
{
    ThreadStack s;
#if defined(_WIN32)
    ULONG_PTR low = 0, high = 0;
    GetCurrentThreadStackLimits(&low, &high);
    s.low = std::uintptr_t(low);
    s.size = std::size_t(high - low);
#elif defined(__linux__)
    // For the main thread the C library answers from the process's stack limit and memory map.
    pthread_attr_t attr;
    if (pthread_getattr_np(pthread_self(), &attr) == 0) {
        void* address = nullptr;
        std::size_t size = 0;
        if (pthread_attr_getstack(&attr, &address, &size) == 0) {
            s.low = reinterpret_cast<std::uintptr_t>(address);
            s.size = size;
        }
        pthread_attr_destroy(&attr);
    }
#endif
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
        const ThreadStack s = learnStack();
        const std::size_t reserve = std::clamp<std::size_t>(s.size / 4, 64 * 1024, 2 * 1024 * 1024);
        return s.low + std::min(reserve, s.size);
    }();
    return floor;
}

} // namespace script
