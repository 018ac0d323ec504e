#include "platform/os/CoarseClock.h"

#include <windows.h>

namespace os {

std::int64_t coarseMonotonicMs()
{
    // The system's tick count: the timer interrupt's resolution (about 16 ms).
    return std::int64_t(GetTickCount64());
}

} // namespace os
