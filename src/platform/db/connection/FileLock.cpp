#include "platform/db/connection/FileLock.h"

#include <QFile>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace db {

FileLock::FileLock(QString path) : m_path(std::move(path)) {}

FileLock::~FileLock()
{
    unlock();
}

FileLock::Result FileLock::tryLock()
{
    if (m_locked)
        return Result::Locked;
    if (m_fd < 0) {
        m_fd = ::open(QFile::encodeName(m_path).constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
        if (m_fd < 0) {
            m_error = QString::fromLocal8Bit(std::strerror(errno));
            return Result::Unsupported;
        }
        // Every user who may open the database must be able to take the lock after us.
        ::fchmod(m_fd, 0666);
    }
    struct flock lock {};
    lock.l_type = F_WRLCK;
    lock.l_whence = SEEK_SET;
    // An open-file-description lock: released with the file's last descriptor or the process, and
    // not shared between two holders of one process (as a classic record lock would be).
#ifdef F_OFD_SETLK
    int rc = ::fcntl(m_fd, F_OFD_SETLK, &lock);
    if (rc != 0 && errno == EINVAL)
        rc = ::fcntl(m_fd, F_SETLK, &lock);
#else
    int rc = ::fcntl(m_fd, F_SETLK, &lock);
#endif
    if (rc == 0) {
        m_locked = true;
        return Result::Locked;
    }
    if (errno == EACCES || errno == EAGAIN)
        return Result::Busy;
    m_error = QString::fromLocal8Bit(std::strerror(errno));
    ::close(m_fd);
    m_fd = -1;
    return Result::Unsupported;
}

void FileLock::unlock()
{
    // Closing the descriptor releases the lock; the file itself stays for the next holder, so that
    // nobody ever has to judge whether a file left behind is still in use.
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = -1;
    m_locked = false;
}

} // namespace db
