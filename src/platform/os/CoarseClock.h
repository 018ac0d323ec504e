#pragma once
// A monotonic clock read often and cheaply: a few milliseconds of resolution for the cost of a
// memory read, where an exact clock would ask the system each time.

#include <cstdint>

namespace os {

// Milliseconds from a fixed point; never goes back.
std::int64_t coarseMonotonicMs();

} // namespace os
