#include "platform/os/Memory.h"

#include <fstream>
#include <sstream>
#include <string>

namespace os {

MemoryFigures memoryFigures()
{
    // The kernel's own account, in kiB: MemAvailable counts the caches it would give back.
    MemoryFigures figures;
    std::ifstream file("/proc/meminfo");
    std::string line;
    while (std::getline(file, line)) {
        std::istringstream fields(line);
        std::string name;
        double kib = 0;
        if (!(fields >> name >> kib))
            continue;
        const auto bytes = std::uint64_t(kib * 1024.0);
        if (name == "MemTotal:")
            figures.totalBytes = bytes;
        else if (name == "MemAvailable:")
            figures.availableBytes = bytes;
        else if (name == "SwapFree:")
            figures.swapFreeBytes = bytes;
    }
    return figures;
}

} // namespace os
