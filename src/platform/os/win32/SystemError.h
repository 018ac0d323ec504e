#pragma once
// The system's own text for an error code, in the ANSI code page (what the program's Qt side
// decodes as the local 8-bit encoding).

#include <string>

#include <windows.h>

namespace os::win32 {

inline std::string errorText(DWORD code)
{
    char* text = nullptr;
    const DWORD length = FormatMessageA(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                                        nullptr, code, 0, reinterpret_cast<char*>(&text), 0, nullptr);
    std::string result = length ? std::string(text, length) : "error " + std::to_string(code);
    if (text)
        LocalFree(text);
    while (!result.empty() && (result.back() == '\n' || result.back() == '\r' || result.back() == '.'))
        result.pop_back();
    return result;
}

inline std::string lastErrorText()
{
    return errorText(GetLastError());
}

} // namespace os::win32
