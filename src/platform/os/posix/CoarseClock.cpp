/*
 * Reads the system's monotonic clock as whole milliseconds, from the coarse variant where the
 * system headers define it.
 */
#include "platform/os/CoarseClock.h"

#include <time.h>

namespace os {

std::int64_t coarseMonotonicMs()
{
    timespec t;
#if defined(CLOCK_MONOTONIC_COARSE)
    clock_gettime(CLOCK_MONOTONIC_COARSE, &t);
#else
    clock_gettime(CLOCK_MONOTONIC, &t);
#endif
    return std::int64_t(t.tv_sec) * 1000 + t.tv_nsec / 1000000;
}

} // namespace os
