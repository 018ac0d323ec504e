/*
 * Flushes the new file to disk, then moves it over the target, in that order, so that the target's
 * name never stands for bytes not yet written out. Each failure returns before the next step.
 */
#include "platform/os/ReplaceFile.h"

#include "platform/os/win32/SystemError.h"

namespace os {

bool replaceFile(const std::filesystem::path& written, const std::filesystem::path& target, std::string* error)
{
    // FlushFileBuffers needs a handle with write access, though nothing is written here.
    const HANDLE file = CreateFileW(written.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                    FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        *error = win32::lastErrorText();
        return false;
    }
    const bool flushed = FlushFileBuffers(file);
    // Read before CloseHandle can change it.
    const DWORD flushError = GetLastError();
    // Closed before the move: the handle shares reading only, and while open it would block the
    // rename.
    CloseHandle(file);
    if (!flushed) {
        *error = win32::errorText(flushError);
        return false;
    }
    // Write-through: the call returns once the folder's new entry is on the disk.
    if (!MoveFileExW(written.c_str(), target.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        *error = win32::lastErrorText();
        return false;
    }
    return true;
}

} // namespace os
