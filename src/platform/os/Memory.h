#pragma once
// The machine's memory as the error report shows it. Zero for a figure the system does not give.

#include <cstdint>

namespace os {

struct MemoryFigures {
    std::uint64_t totalBytes = 0;     // physical memory
    std::uint64_t availableBytes = 0; // what programs may still take without swapping
    std::uint64_t swapFreeBytes = 0;  // swap space (page file beyond physical memory) still free
};

MemoryFigures memoryFigures();

} // namespace os
