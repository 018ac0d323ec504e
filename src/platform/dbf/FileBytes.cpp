#include "platform/dbf/FileBytes.h"

#include <QFile>

#include <cerrno>

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace dbf {

namespace {

// Above this a file is mapped, not read.
constexpr qint64 kReadUpTo = qint64(64) << 20;

} // namespace

FileBytes::~FileBytes()
{
    if (m_mapped)
        munmap(const_cast<char*>(m_mapped), size_t(m_mappedSize));
}

bool FileBytes::load(const QString& path, QString* error)
{
    if (loadByPath(path))
        return true;
    // Whatever the system's calls could not do (a name of Qt's own resources, a folder, a failed
    // read) goes the way of QFile, which tells why it cannot open the file.
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        *error = file.errorString();
        return false;
    }
    m_read = file.readAll();
    return true;
}

bool FileBytes::loadByPath(const QString& path)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct stat info;
    bool loaded = fstat(fd, &info) == 0 && S_ISREG(info.st_mode);
    const qint64 size = loaded ? qint64(info.st_size) : 0;
    if (loaded && size > kReadUpTo) {
        void* mapped = mmap(nullptr, size_t(size), PROT_READ, MAP_PRIVATE, fd, 0);
        loaded = mapped != MAP_FAILED;
        if (loaded) {
            m_mapped = static_cast<const char*>(mapped);
            m_mappedSize = qsizetype(size);
        }
    } else if (loaded) {
        m_read = QByteArray(qsizetype(size), Qt::Uninitialized);
        qsizetype done = 0;
        while (loaded && done < size) {
            const ssize_t got = ::read(fd, m_read.data() + done, size_t(size - done));
            if (got < 0 && errno == EINTR)
                continue;
            loaded = got > 0;
            done += loaded ? qsizetype(got) : 0;
        }
        if (!loaded)
            m_read.clear();
    }
    ::close(fd);
    return loaded;
}

} // namespace dbf
