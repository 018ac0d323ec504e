#include "platform/os/FileLock.h"

#include "platform/os/win32/SystemError.h"

namespace os {

namespace {

HANDLE handleOf(std::intptr_t value)
{
    return reinterpret_cast<HANDLE>(value);
}

} // namespace

FileLock::Result FileLock::tryLock()
{
    if (m_locked)
        return Result::Locked;
    if (m_handle == -1) {
        const HANDLE file = CreateFileW(m_path.c_str(), GENERIC_READ | GENERIC_WRITE,
                                        FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_ALWAYS,
                                        FILE_ATTRIBUTE_NORMAL, nullptr);
        if (file == INVALID_HANDLE_VALUE) {
            m_error = win32::lastErrorText();
            return Result::Failed;
        }
        m_handle = reinterpret_cast<std::intptr_t>(file);
    }
    // A lock belongs to the handle: a second handle of this same process is refused as well.
    OVERLAPPED whole {};
    if (LockFileEx(handleOf(m_handle), LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, MAXDWORD, MAXDWORD,
                   &whole)) {
        m_locked = true;
        return Result::Locked;
    }
    const DWORD code = GetLastError();
    if (code == ERROR_LOCK_VIOLATION || code == ERROR_SHARING_VIOLATION || code == ERROR_IO_PENDING)
        return Result::Busy;
    m_error = win32::errorText(code);
    CloseHandle(handleOf(m_handle));
    m_handle = -1;
    return Result::Failed;
}

void FileLock::unlock()
{
    // Closing the handle releases the lock; the file stays for the next holder.
    if (m_handle != -1)
        CloseHandle(handleOf(m_handle));
    m_handle = -1;
    m_locked = false;
}

} // namespace os
