#pragma once
// The whole of a file's bytes, held while the object lives. A file of a member's size is read into
// memory in one call: that costs a third of what a mapping's set-up, page faults and unmapping do,
// and the bytes stay as they were read whatever later happens to the file. A very large file is
// mapped instead, so as not to be held twice.

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <memory>

class QFile;

namespace dbf {

class FileBytes {
public:
    FileBytes();
    ~FileBytes();
    FileBytes(const FileBytes&) = delete;
    FileBytes& operator=(const FileBytes&) = delete;

    // False, with the reason in `error`, when the file cannot be opened.
    bool load(const QString& path, QString* error);
    QByteArrayView bytes() const { return m_mapped ? QByteArrayView(m_mapped, m_mappedSize) : QByteArrayView(m_read); }

private:
    QByteArray m_read;
    // A mapping lives as long as its file object.
    std::unique_ptr<QFile> m_mappedFile;
    const char* m_mapped = nullptr;
    qsizetype m_mappedSize = 0;
};

} // namespace dbf
