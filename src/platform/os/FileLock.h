#pragma once
// An exclusive lock on a whole small file, held by one open handle and refused to every other
// handle, of this process or another, until the holder unlocks, closes or ends in any way (a kill
// included). The file is made when missing and left in place afterwards.

#include <cstdint>
#include <filesystem>
#include <string>

namespace os {

class FileLock {
public:
    enum class Result { Locked, Busy, Failed };

    explicit FileLock(std::filesystem::path path) : m_path(std::move(path)) {}
    ~FileLock() { unlock(); }
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;

    // Tries once, never waits. Failed: the file cannot be opened or its file system keeps no locks
    // (errorText() has the system's reason).
    Result tryLock();
    void unlock();
    bool isLocked() const { return m_locked; }
    const std::string& errorText() const { return m_error; }

private:
    std::filesystem::path m_path;
    std::string m_error;
    // A descriptor on POSIX, a HANDLE on Windows; -1 when closed.
    std::intptr_t m_handle = -1;
    bool m_locked = false;
};

} // namespace os
