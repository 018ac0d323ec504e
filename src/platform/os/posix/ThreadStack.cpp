#include "platform/os/ThreadStack.h"

#include <pthread.h>

namespace os {

StackBounds currentThreadStack()
{
    StackBounds s;
#if defined(__linux__)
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
    return s;
}

} // namespace os
