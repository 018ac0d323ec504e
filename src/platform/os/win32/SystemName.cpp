/*
 * Asks ntdll's RtlGetVersion for the system's real version and joins its three numbers with dots.
 * When the function is not found or fails, `known` stays false; `version` is left empty in either
 * case.
 */
#include "platform/os/SystemName.h"

#include <windows.h>

namespace os {

SystemName systemName()
{
    // GetVersionEx answers what the program's manifest claims, not the system's own version.
    SystemName result;
    using RtlGetVersion = LONG(WINAPI*)(OSVERSIONINFOW*);
    // ntdll is loaded in every process, so its handle is only looked up and needs no release.
    const HMODULE ntdll = GetModuleHandleW(L"ntdll.dll");
    const auto get = ntdll ? reinterpret_cast<RtlGetVersion>(reinterpret_cast<void*>(GetProcAddress(ntdll, "RtlGetVersion")))
                           : nullptr;
    OSVERSIONINFOW info {};
    // The call goes by this size to tell which form of the structure it got.
    info.dwOSVersionInfoSize = sizeof info;
    if (!get || get(&info) != 0)
        return result;
    result.known = true;
    result.name = "Windows";
    result.release = std::to_string(info.dwMajorVersion) + '.' + std::to_string(info.dwMinorVersion) + '.'
                     + std::to_string(info.dwBuildNumber);
    return result;
}

} // namespace os
