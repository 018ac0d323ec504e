#include "platform/os/FileLock.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace os {

FileLock::Result FileLock::tryLock()
{
    if (m_locked)
        return Result::Locked;
    if (m_handle < 0) {
        const int fd = ::open(m_path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
        if (fd < 0) {
            m_error = std::strerror(errno);
            return Result::Failed;
        }
        // Every user who may open the database must be able to take the lock after us.
        ::fchmod(fd, 0666);
        m_handle = fd;
    }
    const int fd = int(m_handle);
    struct flock lock {};
    lock.l_type = F_WRLCK;
    lock.l_whence = SEEK_SET;
    // An open-file-description lock: released with the file's last descriptor or the process, and
    // not shared between two holders of one process (as a classic record lock would be).
#ifdef F_OFD_SETLK
    int rc = ::fcntl(fd, F_OFD_SETLK, &lock);
    if (rc != 0 && errno == EINVAL)
        rc = ::fcntl(fd, F_SETLK, &lock);
#else
    int rc = ::fcntl(fd, F_SETLK, &lock);
#endif
    if (rc == 0) {
        m_locked = true;
        return Result::Locked;
    }
    if (errno == EACCES || errno == EAGAIN)
        return Result::Busy;
    m_error = std::strerror(errno);
    ::close(fd);
    m_handle = -1;
    return Result::Failed;
}

void FileLock::unlock()
{
    // Closing the descriptor releases the lock; the file itself stays for the next holder, so that
    // nobody ever has to judge whether a file left behind is still in use.
    if (m_handle >= 0)
        ::close(int(m_handle));
    m_handle = -1;
    m_locked = false;
}

} // namespace os
