#pragma once
// An exclusive lock on a small file that the operating system releases when its holder ends, however
// it ends (a crash, a kill, a computer switched off once the file server notices): a lock left by a
// dead program never blocks anybody. The lock belongs to the open file, so two holders in one
// process exclude each other just as two processes do.

#include "platform/os/FileLock.h"

#include <QString>

namespace db {

class FileLock {
public:
    enum class Result { Locked, Busy, Unsupported };

    explicit FileLock(QString path);
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;

    // Tries once, never waits. Unsupported: the file cannot be opened or its file system keeps no
    // locks (errorText() says why).
    Result tryLock();
    void unlock() { m_lock.unlock(); }
    bool isLocked() const { return m_lock.isLocked(); }
    const QString& path() const { return m_path; }
    const QString& errorText() const { return m_error; }

private:
    QString m_path;
    QString m_error;
    os::FileLock m_lock;
};

} // namespace db
