#include "platform/dbf/FileBytes.h"

#include <QFile>

namespace dbf {

namespace {

// Above this a file is mapped, not read.
constexpr qint64 kReadUpTo = qint64(64) << 20;

} // namespace

FileBytes::FileBytes() = default;

FileBytes::~FileBytes() = default;

bool FileBytes::load(const QString& path, QString* error)
{
    // Unbuffered: the bytes go from the system straight into the one array that holds them.
    auto file = std::make_unique<QFile>(path);
    if (!file->open(QIODevice::ReadOnly | QIODevice::Unbuffered)) {
        *error = file->errorString();
        return false;
    }
    const qint64 size = file->size();
    if (size > kReadUpTo && !file->isSequential()) {
        if (uchar* mapped = file->map(0, size)) {
            m_mapped = reinterpret_cast<const char*>(mapped);
            m_mappedSize = qsizetype(size);
            m_mappedFile = std::move(file);
            return true;
        }
    }
    m_read = QByteArray(qsizetype(size), Qt::Uninitialized);
    qsizetype done = 0;
    while (done < size) {
        const qint64 got = file->read(m_read.data() + done, size - done);
        if (got <= 0)
            break;
        done += qsizetype(got);
    }
    // A file cut short meanwhile gives what it still holds.
    m_read.truncate(done);
    return true;
}

} // namespace dbf
