#pragma once
// ZIP archives over libzip: the packages the program writes (workbooks, exchange files) and the
// archives it unpacks. Unpacking stays inside its target folder: an archive naming anything outside
// it is refused whole, before a single file is written.

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

namespace zip {

// Deflate level used when a caller names none (libzip's default).
constexpr int DefaultLevel = 6;

// The most an archive may hold unpacked, its entries added up (512 MB): far above any real
// shipment, low enough that a ZIP bomb fills no disk.
constexpr qint64 DefaultSizeLimit = qint64(512) << 20;

// How reading or unpacking an archive ended.
enum class Status {
    Ok,
    NoPassword,     // an entry is protected by a password and none was given
    WrongPassword,  // the password given does not open the archive
    Damaged,        // not a ZIP archive, or an entry whose data is broken
    Unsafe,         // an entry naming a place outside the target folder, or a symbolic link
    TooLarge,       // the entries' declared sizes add up to more than the limit, or an entry inflates to
                    // more than it declares, or the archive to more than the limit (a ZIP bomb)
    Failed,         // the archive cannot be opened, a method is not supported, a file cannot be written
};

struct ExtractOptions {
    // Traditional PKWARE password; empty for none. It never appears in a message.
    QString password;
    // Refuses the archive when its entries declare more bytes than this, added up, or give more while
    // they are unpacked (negative: no limit). Callers pass the program's setting; this layer reads none.
    qint64 sizeLimit = DefaultSizeLimit;
    // How many unpacked bytes, added up, are held in memory before their one write in place; what
    // lies beyond goes through a staging folder beside the target's files.
    qint64 memoryBudget = qint64(64) << 20;
    // Called once per entry once it has been read: its number (from 1), the count of entries, its name.
    std::function<void(int done, int count, const QString& name)> progress;
};

struct ExtractResult {
    Status status = Status::Failed;
    int entries = 0;  // entries in the archive (folders included)
    int written = 0;  // entries unpacked into the folder: files written and folders made
    QString error;    // a Polish message when status is not Ok
    QString entry;    // the entry whose name or place refused the archive before unpacking
    bool ok() const { return status == Status::Ok; }
};

// Unpacks every entry of the archive into folder (made when missing), replacing files of the same
// name. Refused before anything is written: an entry whose name holds a ".." part, starts with "/"
// or "\", carries a drive letter ("C:") or is a symbolic link, a folder on the way that is a link, a
// total declared size above the limit, a missing or wrong password. Refused on the way, as soon as it
// shows: an entry inflating to more than it declares, or all of them to more than the limit; what
// was unpacked is dropped again. The entries are read whole, each with a correct checksum, into
// memory (up to options.memoryBudget, added up; beyond it beside the folder's files) before the
// first is put in place, and each is then written once; a file being replaced is written beside it
// and moved over last, so a failure leaves the folder as it was.
ExtractResult extract(const QString& archivePath, const QString& folder, const ExtractOptions& options = {});

// extract() without a password and with the default limit; false with a Polish message in *error.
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
    // The password protected entries are read with (empty: none); kept across open().
    void setPassword(const QString& password);
    bool isOpen() const;
    // Entry names in archive order (folders end with "/").
    QStringList names() const;
    bool contains(const QString& name) const;
    // The entry's bytes, its checksum verified; ok false (and empty bytes) when it is missing or
    // unreadable, with the reason in *status (Failed for a missing entry; TooLarge for one that
    // inflates to more than it declares or than DefaultSizeLimit).
    QByteArray read(const QString& name, bool* ok = nullptr, Status* status = nullptr) const;
    // extract() of the archive opened (or that failed to open), with options.password rather than
    // setPassword's: an archive listed once can be unpacked with one password after another.
    ExtractResult extract(const QString& folder, const ExtractOptions& options = {}) const;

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
    // Protects every entry with the traditional PKWARE encryption under this password (empty: none).
    void setPassword(const QString& password);
    bool commit(QString* error = nullptr);

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};

} // namespace zip
