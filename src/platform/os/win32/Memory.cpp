#include "platform/os/Memory.h"

#include <windows.h>

namespace os {

MemoryFigures memoryFigures()
{
    MemoryFigures figures;
    MEMORYSTATUSEX status {};
    status.dwLength = sizeof status;
    if (!GlobalMemoryStatusEx(&status))
        return figures;
    figures.totalBytes = status.ullTotalPhys;
    figures.availableBytes = status.ullAvailPhys;
    // The page file's free part beyond the free physical memory it includes.
    figures.swapFreeBytes = status.ullAvailPageFile > status.ullAvailPhys ? status.ullAvailPageFile - status.ullAvailPhys : 0;
    return figures;
}

} // namespace os
