#pragma once
// ZIP archives over libzip: the packages the program writes (workbooks, exchange files) and the
// archives it unpacks. Unpacking stays inside its target folder: an archive naming anything outside
// it is refused whole, before a single file is written.

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <memory>

namespace zip {

// Deflate level used when a caller names none (libzip's default).
constexpr int DefaultLevel = 6;

// Unpacks every entry of the archive into folder (made when missing). An entry whose name holds a
// ".." part, starts with "/" or "\", carries a drive letter ("C:") or is a symbolic link refuses the
// archive before anything is written. false with a Polish message in *error.
bool extractAll(const QString& archivePath, const QString& folder, QString* error = nullptr);

// Writes a new archive of every file under folder (subfolders included), each entry named by its
// path relative to folder with "/" separators, under root ("xl" gives "xl/workbook.xml"; empty: none),
// deflated at level. The archive is written beside its final name and replaces an existing file only
// once complete, so a failure leaves that file as it was.
bool addFolder(const QString& archivePath, const QString& folder, const QString& root = QString(),
               int level = DefaultLevel, QString* error = nullptr);

// An archive read entry by entry into memory.
class Reader {
public:
    Reader();
    ~Reader();
    Reader(const Reader&) = delete;
    Reader& operator=(const Reader&) = delete;

    bool open(const QString& archivePath, QString* error = nullptr);
    void close();
    bool isOpen() const;
    // Entry names in archive order (folders end with "/").
    QStringList names() const;
    bool contains(const QString& name) const;
    // The entry's bytes; ok false (and empty bytes) when it is missing or unreadable.
    QByteArray read(const QString& name, bool* ok = nullptr) const;

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};

// A new archive filled from memory; written to its path (replacing an existing file only then) by
// commit(). Destroyed without commit: nothing is written.
class Writer {
public:
    explicit Writer(const QString& archivePath, int level = DefaultLevel);
    ~Writer();
    Writer(const Writer&) = delete;
    Writer& operator=(const Writer&) = delete;

    // Adds or replaces an entry; names use "/" and must not leave the archive (no "..", no leading "/").
    bool add(const QString& name, const QByteArray& data);
    bool commit(QString* error = nullptr);

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};

} // namespace zip
