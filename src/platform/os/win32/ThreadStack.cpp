/*
 * Takes the calling thread's stack limits from Windows and gives the lower one with the distance
 * between them. The version macro must be set before windows.h is read.
 */
#ifndef _WIN32_WINNT
#define _WIN32_WINNT 0x0602 // GetCurrentThreadStackLimits: Windows 8 and later
#endif
#include "platform/os/ThreadStack.h"

#include <windows.h>

namespace os {

StackBounds currentThreadStack()
{
    ULONG_PTR low = 0, high = 0;
    GetCurrentThreadStackLimits(&low, &high);
    return {std::uintptr_t(low), std::size_t(high - low)};
}

} // namespace os
