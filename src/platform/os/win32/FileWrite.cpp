/*
 * Creates, removes and appends to files through the Windows file calls. writeNewFile writes in
 * pieces and deletes its file when it cannot finish, while appendWhole makes a single write and
 * reports the bytes taken together with any error text.
 */
#include "platform/os/FileWrite.h"

#include "platform/os/win32/SystemError.h"

#include <algorithm>

namespace os {

bool writeNewFile(const std::filesystem::path& path, const char* data, std::size_t size)
{
    // CREATE_NEW fails when the name exists, and the share mode 0 keeps others from opening the
    // file until it is complete.
    const HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    std::size_t written = 0;
    while (written < size) {
        DWORD n = 0;
        // WriteFile counts in 32 bits, so a piece is at most 1 GiB: 2.5 GiB goes out in three
        // writes.
        const DWORD chunk = DWORD(std::min<std::size_t>(size - written, 1u << 30));
        if (!WriteFile(file, data + written, chunk, &n, nullptr) || n == 0)
            break;
        written += n;
    }
    if (CloseHandle(file) && written == size)
        return true;
    // The handle must be closed by now: opened without sharing, it would keep the file from being
    // deleted.
    DeleteFileW(path.c_str());
    return false;
}

bool removeFile(const std::filesystem::path& path)
{
    return DeleteFileW(path.c_str());
}

AppendResult appendWhole(const std::filesystem::path& path, const char* data, std::size_t size)
{
    // A handle with the right to append only: each write lands at the file's end as one piece,
    // also on a shared folder.
    AppendResult result;
    const HANDLE file = CreateFileW(path.c_str(), FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                    nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        result.error = win32::lastErrorText();
        return result;
    }
    DWORD written = 0;
    const bool wrote = WriteFile(file, data, DWORD(size), &written, nullptr);
    // Taken before CloseHandle, which may replace the code; it is used only when the write failed.
    const DWORD writeError = GetLastError();
    const bool closed = CloseHandle(file);
    if (!wrote)
        result.error = win32::errorText(writeError);
    else if (!closed)
        result.error = win32::lastErrorText();
    result.written = wrote ? std::int64_t(written) : 0;
    return result;
}

} // namespace os
