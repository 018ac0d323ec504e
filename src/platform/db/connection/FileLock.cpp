/*
 * Makes one attempt at an exclusive lock on the file through the platform's own lock class,
 * translates the answer, and keeps the system's reason when the attempt fails.
 */
#include "platform/db/connection/FileLock.h"

#include "platform/text/OsNames.h"

namespace db {

FileLock::FileLock(QString path) : m_path(std::move(path)), m_lock(text::osPath(m_path)) {}

FileLock::Result FileLock::tryLock()
{
    switch (m_lock.tryLock()) {
    case os::FileLock::Result::Locked:
        return Result::Locked;
    case os::FileLock::Result::Busy:
        return Result::Busy;
    case os::FileLock::Result::Failed:
        break;
    }
    m_error = QString::fromLocal8Bit(m_lock.errorText());
    return Result::Unsupported;
}

} // namespace db
