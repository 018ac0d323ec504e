#include "platform/zip/Zip.h"

#include "platform/zip/EntryNames.h"
#include "platform/os/FileWrite.h"
#include "platform/os/FolderListing.h"
#include "platform/os/ReplaceFile.h"
#include "platform/text/Ascii.h"
#include "platform/text/OsNames.h"
#include "platform/text/Quote.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSet>
#include <QTemporaryFile>

#include "platform/zip/Libzip.h"
#include "platform/zip/TraditionalEntry.h"

#include <QStringEncoder>
#include <QTemporaryDir>

#include <algorithm>
#include <filesystem>
#include <limits>
#include <optional>
#include <vector>

namespace zip {

namespace {

void setError(QString* error, const QString& message)
{
    if (error)
        *error = message;
}

QString libzipError(int code)
{
    zip_error_t e;
    zip_error_init_with_code(&e, code);
    const QString text = QString::fromLocal8Bit(zip_error_strerror(&e));
    zip_error_fini(&e);
    return text;
}

QString archiveError(zip_t* archive)
{
    return QString::fromLocal8Bit(zip_strerror(archive));
}

QByteArray nativePath(const QString& path)
{
    return QFile::encodeName(QDir::toNativeSeparators(path));
}

zip_t* openForReading(const QString& archivePath, QString* error, int* code = nullptr)
{
    int libzipCode = 0;
    zip_t* archive = zip_open(nativePath(archivePath).constData(), ZIP_RDONLY, &libzipCode);
    if (!archive)
        setError(error, QStringLiteral("Nie można otworzyć archiwum \"%1\": %2")
                            .arg(QDir::toNativeSeparators(archivePath), libzipError(libzipCode)));
    if (code)
        *code = libzipCode;
    return archive;
}

// Entry names are stored in UTF-8 by every current packer; an archive of an older one may hold
// names in another code page, which libzip then hands over as CP437 converted to UTF-8.
QString entryName(zip_t* archive, zip_uint64_t index)
{
    const char* name = zip_get_name(archive, index, ZIP_FL_ENC_GUESS);
    return name ? QString::fromUtf8(name) : QString();
}

bool isSymlink(zip_t* archive, zip_uint64_t index)
{
    zip_uint8_t system = 0;
    zip_uint32_t attributes = 0;
    if (zip_file_get_external_attributes(archive, index, 0, &system, &attributes) != 0)
        return false;
    // Only packers of Unix origin record a file type; theirs is the mode in the upper 16 bits.
    if (system != ZIP_OPSYS_UNIX)
        return false;
    constexpr zip_uint32_t typeMask = 0170000;
    constexpr zip_uint32_t symlinkType = 0120000;
    return ((attributes >> 16) & typeMask) == symlinkType;
}

// The password as the packers of the exchange files' code page write it; ASCII in practice.
QByteArray passwordBytes(const QString& password)
{
    QStringEncoder encoder("windows-1250");
    if (!encoder.isValid())
        return password.toUtf8();
    QByteArray bytes = encoder.encode(password);
    return encoder.hasError() ? password.toUtf8() : bytes;
}

const char* passwordOrNull(const QByteArray& password)
{
    return password.isEmpty() ? nullptr : password.constData();
}

bool isEncrypted(zip_t* archive, zip_uint64_t index)
{
    zip_stat_t st;
    zip_stat_init(&st);
    return zip_stat_index(archive, index, 0, &st) == 0 && (st.valid & ZIP_STAT_ENCRYPTION_METHOD)
        && st.encryption_method != ZIP_EM_NONE;
}

// What a libzip error on an entry means. The traditional encryption checks a password against one
// byte of the entry's header only, so a wrong password passes that check once in 256 tries and then
// shows itself as broken data: broken data of a protected entry counts as damage only once another
// protected entry has been read whole with the same password.
Status entryStatus(int code, bool encrypted, bool passwordProven)
{
    switch (code) {
    case ZIP_ER_NOPASSWD:
        return Status::NoPassword;
    case ZIP_ER_WRONGPASSWD:
        return Status::WrongPassword;
    case ZIP_ER_CRC:
    case ZIP_ER_ZLIB:
    case ZIP_ER_COMPRESSED_DATA:
    case ZIP_ER_EOF:
    case ZIP_ER_INCONS:
        return encrypted && !passwordProven ? Status::WrongPassword : Status::Damaged;
    default:
        return Status::Failed;
    }
}

using detail::ReadEnd;

// The entry's declared (uncompressed) size; -1 when the archive does not say.
qint64 declaredSize(zip_t* archive, zip_uint64_t index)
{
    zip_stat_t st;
    zip_stat_init(&st);
    if (zip_stat_index(archive, index, 0, &st) != 0 || !(st.valid & ZIP_STAT_SIZE))
        return -1;
    return st.size > zip_uint64_t(std::numeric_limits<qint64>::max()) ? std::numeric_limits<qint64>::max()
                                                                       : qint64(st.size);
}

// Streams an entry's bytes to sink in chunks, reading on to the end so that libzip verifies the
// checksum. libzip inflates as long as the data goes on, whatever the headers declare, so the
// bytes are counted as they come: past the entry's declared size or past budget (negative: none)
// the reading stops before the sink sees them. *code: libzip's error when Failed.
// `opened`: the entry as the password check left it open, if it did.
ReadEnd readEntryTo(zip_t* archive, zip_uint64_t index, const QByteArray& password, qint64 budget,
                    const std::function<bool(const char*, qint64)>& sink, int* code, detail::OpenedEntry* opened = nullptr)
{
    *code = 0;
    zip_stat_t st;
    zip_stat_init(&st);
    const bool known = zip_stat_index(archive, index, 0, &st) == 0;
    const qint64 declared = !known || !(st.valid & ZIP_STAT_SIZE) ? -1
                            : st.size > zip_uint64_t(std::numeric_limits<qint64>::max())
                                ? std::numeric_limits<qint64>::max() : qint64(st.size);
    qint64 allowed = declared >= 0 ? declared : std::numeric_limits<qint64>::max();
    if (budget >= 0)
        allowed = std::min(allowed, budget);
    // The units' archives: decrypted and inflated here in one pass (libzip without a password
    // reports the missing password itself).
    if (known && !password.isEmpty() && detail::isTraditionalEntry(st))
        return detail::readTraditionalEntry(archive, index, st, password, allowed, sink, code, opened);
    zip_file_t* file = zip_fopen_index_encrypted(archive, index, 0, passwordOrNull(password));
    if (!file) {
        *code = zip_error_code_zip(zip_get_error(archive));
        return ReadEnd::Failed;
    }
    QByteArray buffer(1 << 16, Qt::Uninitialized);
    qint64 total = 0;
    ReadEnd end = ReadEnd::Complete;
    for (;;) {
        const zip_int64_t n = zip_fread(file, buffer.data(), zip_uint64_t(buffer.size()));
        if (n == 0)
            break;
        if (n < 0) {
            *code = zip_error_code_zip(zip_file_get_error(file));
            end = ReadEnd::Failed;
            break;
        }
        if (qint64(n) > allowed - total) {
            end = ReadEnd::Overrun;
            break;
        }
        total += qint64(n);
        if (!sink(buffer.constData(), qint64(n))) {
            end = ReadEnd::Refused;
            break;
        }
    }
    zip_fclose(file);
    return end;
}

// Whether the password opens the entry: 0, or libzip's code. A traditional entry is checked by its
// header's check byte, as readEntryTo reads it and as libzip checks it when it opens the entry;
// with `opened` it is left open there for readEntryTo.
int passwordCheck(zip_t* archive, zip_uint64_t index, const QByteArray& password, detail::OpenedEntry* opened = nullptr)
{
    zip_stat_t st;
    zip_stat_init(&st);
    if (!password.isEmpty() && zip_stat_index(archive, index, 0, &st) == 0 && detail::isTraditionalEntry(st))
        return detail::checkTraditionalPassword(archive, index, st, password, opened);
    zip_file_t* file = zip_fopen_index_encrypted(archive, index, 0, passwordOrNull(password));
    if (!file)
        return zip_error_code_zip(zip_get_error(archive));
    zip_fclose(file);
    return 0;
}

// Memory reserved ahead for an entry read whole: what it declares, but no more than this, so that
// a size an archive merely claims takes no memory.
constexpr qint64 ReserveCap = qint64(16) << 20;

ReadEnd readEntry(zip_t* archive, zip_uint64_t index, const QByteArray& password, QByteArray* out, int* code)
{
    out->reserve(qsizetype(std::clamp(declaredSize(archive, index), qint64(0), ReserveCap)));
    const ReadEnd end = readEntryTo(archive, index, password, DefaultSizeLimit, [out](const char* data, qint64 n) {
        out->append(data, qsizetype(n));
        return true;
    }, code);
    if (end != ReadEnd::Complete)
        out->clear();
    return end;
}

// A new archive is built under a name of its own beside the final one and moved over it only once
// libzip has written all of it.
class PendingArchive {
public:
    explicit PendingArchive(const QString& finalPath)
        : m_final(QFileInfo(finalPath).absoluteFilePath())
    {
        // A short name of its own, so that a final name near the system's length limit still works.
        QTemporaryFile temp(QFileInfo(m_final).dir().filePath(QStringLiteral(".zip-XXXXXX.tmp")));
        temp.setAutoRemove(false);
        if (temp.open()) {
            m_temp = temp.fileName();
            temp.close();
        }
    }
    ~PendingArchive()
    {
        if (m_archive)
            zip_discard(m_archive);
        if (!m_temp.isEmpty())
            QFile::remove(m_temp);
    }

    zip_t* open(QString* error)
    {
        if (m_temp.isEmpty()) {
            setError(error, QStringLiteral("Nie można utworzyć pliku tymczasowego archiwum \"%1\".")
                                .arg(QDir::toNativeSeparators(m_final)));
            return nullptr;
        }
        int code = 0;
        m_archive = zip_open(nativePath(m_temp).constData(), ZIP_CREATE | ZIP_TRUNCATE, &code);
        if (!m_archive)
            setError(error, QStringLiteral("Nie można utworzyć archiwum \"%1\": %2")
                                .arg(QDir::toNativeSeparators(m_final), libzipError(code)));
        return m_archive;
    }

    bool commit(QString* error)
    {
        zip_t* archive = m_archive;
        // An archive without entries is not written by libzip at all; an empty package is still a file.
        const bool empty = zip_get_num_entries(archive, 0) == 0;
        if (zip_close(archive) != 0) {
            setError(error, QStringLiteral("Błąd zapisu archiwum \"%1\": %2")
                                .arg(QDir::toNativeSeparators(m_final), archiveError(archive)));
            return false;  // still ours to discard
        }
        m_archive = nullptr;
        if (empty && !writeEmptyArchive()) {
            setError(error, QStringLiteral("Błąd zapisu archiwum \"%1\".").arg(QDir::toNativeSeparators(m_final)));
            return false;
        }
        std::string reason;
        if (!os::replaceFile(text::osPath(m_temp), text::osPath(m_final), &reason)) {
            setError(error, QStringLiteral("Nie można zastąpić pliku \"%1\": %2")
                                .arg(QDir::toNativeSeparators(m_final), QString::fromLocal8Bit(reason)));
            return false;
        }
        m_temp.clear();
        return true;
    }

private:
    bool writeEmptyArchive()
    {
        // The end-of-central-directory record alone.
        QByteArray record(22, '\0');
        record[0] = 'P';
        record[1] = 'K';
        record[2] = 5;
        record[3] = 6;
        QFile file(m_temp);
        return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(record) == record.size();
    }

    QString m_final;
    QString m_temp;
    zip_t* m_archive = nullptr;
};

// Adds a source under a name, deflated at level, protected by password when one is given; the
// source is the archive's from here on.
bool addSource(zip_t* archive, const QString& name, zip_source_t* source, int level, QString* error,
               const QByteArray& password = QByteArray())
{
    const auto fail = [&] {
        setError(error, QStringLiteral("Błąd dodawania pozycji \"%1\" do archiwum: %2").arg(name, archiveError(archive)));
        return false;
    };
    if (!source)
        return fail();
    const zip_int64_t index = zip_file_add(archive, name.toUtf8().constData(), source, ZIP_FL_OVERWRITE | ZIP_FL_ENC_UTF_8);
    if (index < 0) {
        zip_source_free(source);
        return fail();
    }
    if (zip_set_file_compression(archive, zip_uint64_t(index), ZIP_CM_DEFLATE, zip_uint32_t(level)) != 0)
        return fail();
    if (!password.isEmpty()
        && zip_file_set_encryption(archive, zip_uint64_t(index), ZIP_EM_TRAD_PKWARE, password.constData()) != 0)
        return fail();
    return true;
}

int clampLevel(int level)
{
    return level < 1 ? 1 : (level > 9 ? 9 : level);
}

} // namespace

namespace {

// Folders made for an unpacking that then failed are removed again, as long as they are empty.
class MadeFolders {
public:
    explicit MadeFolders(const QString& folder)
    {
        QString path = QDir::cleanPath(QFileInfo(folder).absoluteFilePath());
        while (!QFileInfo::exists(path) && !QFileInfo(path).isSymLink()) {
            m_folders.append(path);
            const QString parent = QFileInfo(path).path();
            if (parent == path)
                break;
            path = parent;
        }
    }
    ~MadeFolders()
    {
        for (const QString& path : std::as_const(m_folders)) {
            if (!QDir().rmdir(path))
                break;
        }
    }
    void keep() { m_folders.clear(); }

private:
    QStringList m_folders;  // the deepest first
};

struct Refusal {
    Status status;
    QString message;
};

// The place of an entry inside the folder may not pass through a link (which may point anywhere)
// nor through a file; a file entry may not replace a folder.
std::optional<Refusal> checkPlace(const QDir& target, const QString& relative, bool isFolder, const QString& name,
                                  const QString& archivePath)
{
    const QStringList parts = relative.split(QLatin1Char('/'));
    QString path = target.absolutePath();
    for (qsizetype i = 0; i < parts.size(); ++i) {
        path += QLatin1Char('/') + parts.at(i);
        const QFileInfo info(path);
        const bool last = i == parts.size() - 1;
        if (last && !isFolder) {
            if (info.isDir() && !info.isSymLink())
                return Refusal{Status::Failed, QStringLiteral("Nie można zapisać pliku \"%1\": w tym miejscu jest folder.")
                                                   .arg(QDir::toNativeSeparators(path))};
            break;  // an existing file or link is replaced itself, never written through
        }
        if (info.isSymLink())
            return Refusal{Status::Unsafe, QStringLiteral("Pozycja \"%1\" archiwum \"%2\" prowadzi przez dowiązanie "
                                                          "symboliczne \"%3\"; archiwum nie zostało rozpakowane.")
                                               .arg(text::briefQuote(name), QDir::toNativeSeparators(archivePath),
                                                    QDir::toNativeSeparators(path))};
        if (info.exists() && !info.isDir())
            return Refusal{Status::Failed, QStringLiteral("Nie można utworzyć folderu \"%1\": w tym miejscu jest plik.")
                                               .arg(QDir::toNativeSeparators(path))};
    }
    return std::nullopt;
}

// The names of everything directly inside the folder (links, hidden and special files included),
// case-folded, so that a file system that ignores letter case finds no name missed; read by name
// alone, without a look at each file. nullopt when the folder cannot be read whole.
std::optional<QSet<QString>> foldedNamesIn(const QString& folder)
{
    QSet<QString> names;
    const bool listed = os::listFolder(text::osPath(folder), [&](const os::FolderEntry& entry) {
        names.insert(text::caseFolded(text::fromOsName(entry.name())));
    });
    if (!listed)
        return std::nullopt;
    return names;
}

QString entryFailure(Status status, const QString& archivePath, const QString& name, const QString& reason)
{
    const QString archive = QDir::toNativeSeparators(archivePath);
    switch (status) {
    case Status::NoPassword:
        return QStringLiteral("Archiwum \"%1\" jest chronione hasłem, a nie podano hasła; archiwum nie zostało "
                              "rozpakowane.").arg(archive);
    case Status::WrongPassword:
        return QStringLiteral("Podane hasło nie otwiera archiwum \"%1\"; archiwum nie zostało rozpakowane.").arg(archive);
    case Status::Damaged:
        return QStringLiteral("Archiwum \"%1\" jest uszkodzone (pozycja \"%2\": %3); archiwum nie zostało rozpakowane.")
            .arg(archive, text::briefQuote(name), reason);
    default:
        return QStringLiteral("Nie można odczytać pozycji \"%1\" archiwum \"%2\": %3").arg(text::briefQuote(name), archive, reason);
    }
}

// An entry that inflated past what it declares (a ZIP bomb), or an archive past the limit.
QString overrunFailure(const QString& archivePath, const QString& name, qint64 declared, qint64 budget, qint64 limit)
{
    const QString archive = QDir::toNativeSeparators(archivePath);
    if (budget < 0 || (declared >= 0 && declared <= budget))
        return QStringLiteral("Pozycja \"%1\" archiwum \"%2\" zawiera więcej danych, niż deklaruje (%3 bajtów); "
                              "archiwum nie zostało rozpakowane.").arg(text::briefQuote(name), archive, QString::number(declared));
    return QStringLiteral("Archiwum \"%1\" zajmuje po rozpakowaniu więcej niż dopuszczalne %2 bajtów; archiwum nie "
                          "zostało rozpakowane.").arg(archive, QString::number(limit));
}

} // namespace

namespace {

// The refusal of an archive libzip would not open, by libzip's reason.
ExtractResult openFailure(const QString& archivePath, int openCode, const QString& error)
{
    ExtractResult result;
    switch (openCode) {
    case ZIP_ER_NOZIP:
    case ZIP_ER_INCONS:
    case ZIP_ER_CRC:
    case ZIP_ER_EOF:
    case ZIP_ER_MULTIDISK:
        result.status = Status::Damaged;
        result.error = QStringLiteral("Plik \"%1\" nie jest poprawnym archiwum ZIP: %2")
                           .arg(QDir::toNativeSeparators(archivePath), libzipError(openCode));
        break;
    default:
        result.status = Status::Failed;
        result.error = error;
    }
    return result;
}

// Writes a new file, failing when one of that name already exists.
bool writeNewFile(const QString& path, const QByteArray& data)
{
    // By the system's own calls: an archive writes some sixty files, and QFile looks at every file
    // it has opened once more.
    return os::writeNewFile(text::osPath(path), data.constData(), std::size_t(data.size()));
}

} // namespace

// What an extraction checks of an entry that depends on the archive alone, worked out once for an
// archive opened, however many extractions (one password after another) follow. Outside the
// unnamed namespace: the reader keeps them.
struct EntryFacts {
    bool safe = false;
    bool symlink = false;
    bool encrypted = false;
    bool folder = false;
    qint64 size = -1;
    QString relative;
};

namespace {

std::vector<EntryFacts> entryFacts(zip_t* archive, const QStringList& entryNames)
{
    std::vector<EntryFacts> facts(size_t(entryNames.size()));
    for (qsizetype i = 0; i < entryNames.size(); ++i) {
        const QString& name = entryNames.at(i);
        EntryFacts& f = facts[size_t(i)];
        f.safe = isSafeEntryName(name);
        f.symlink = isSymlink(archive, zip_uint64_t(i));
        f.encrypted = isEncrypted(archive, zip_uint64_t(i));
        f.folder = name.endsWith(QLatin1Char('/')) || name.endsWith(QLatin1Char('\\'));
        f.size = declaredSize(archive, zip_uint64_t(i));
        f.relative = normalizedEntryName(name);
    }
    return facts;
}

ExtractResult extractOpened(zip_t* archive, const QStringList& entryNames, const std::vector<EntryFacts>& facts,
                            const QString& archivePath, const QString& folder, const ExtractOptions& options)
{
    ExtractResult result;
    const auto refuse = [&](Status status, const QString& message) {
        result.status = status;
        result.error = message;
        return result;
    };

    const zip_int64_t count = entryNames.size();
    if (count > std::numeric_limits<int>::max())
        return refuse(Status::TooLarge, QStringLiteral("Archiwum \"%1\" ma zbyt wiele pozycji; archiwum nie zostało "
                                                       "rozpakowane.").arg(QDir::toNativeSeparators(archivePath)));
    result.entries = int(count);
    const QDir target(QFileInfo(folder).absoluteFilePath());
    const QByteArray password = passwordBytes(options.password);

    // Everything that can refuse the archive is checked before the first byte is written.
    QStringList relatives;
    QList<bool> folders;
    QList<qint64> sizes;
    zip_uint64_t declared = 0;
    bool anyEncrypted = false;
    for (zip_int64_t i = 0; i < count; ++i) {
        const QString& name = entryNames.at(qsizetype(i));
        const EntryFacts& entry = facts[size_t(i)];
        result.entry = name;
        if (!entry.safe)
            return refuse(Status::Unsafe, QStringLiteral("Archiwum \"%1\" zawiera pozycję \"%2\" wskazującą poza folder "
                                                         "docelowy; archiwum nie zostało rozpakowane.")
                                              .arg(QDir::toNativeSeparators(archivePath), text::briefQuote(name)));
        if (entry.symlink)
            return refuse(Status::Unsafe, QStringLiteral("Archiwum \"%1\" zawiera dowiązanie symboliczne \"%2\"; "
                                                         "archiwum nie zostało rozpakowane.")
                                              .arg(QDir::toNativeSeparators(archivePath), text::briefQuote(name)));
        const qint64 size = entry.size;
        if (size > 0)
            declared = zip_uint64_t(size) > std::numeric_limits<zip_uint64_t>::max() - declared
                           ? std::numeric_limits<zip_uint64_t>::max() : declared + zip_uint64_t(size);
        sizes.append(size);
        relatives.append(entry.relative);
        folders.append(entry.folder);
        anyEncrypted = anyEncrypted || entry.encrypted;
    }
    result.entry.clear();
    if (options.sizeLimit >= 0 && declared > zip_uint64_t(options.sizeLimit))
        return refuse(Status::TooLarge, QStringLiteral("Pozycje archiwum \"%1\" zajmują po rozpakowaniu %2 bajtów, więcej "
                                                       "niż dopuszczalne %3; archiwum nie zostało rozpakowane.")
                                            .arg(QDir::toNativeSeparators(archivePath), QString::number(declared),
                                                 QString::number(options.sizeLimit)));
    // An entry whose first name is nothing in the folder has no link, file or folder on its way.
    const std::optional<QSet<QString>> present = foldedNamesIn(target.absolutePath());
    for (qsizetype i = 0; i < entryNames.size(); ++i) {
        if (relatives.at(i).isEmpty())
            continue;
        result.entry = entryNames.at(i);
        const QString& relative = relatives.at(i);
        const qsizetype slash = relative.indexOf(QLatin1Char('/'));
        if (present && !present->contains(text::caseFolded(slash < 0 ? QStringView(relative) : QStringView(relative).first(slash))))
            continue;
        if (const auto refusal = checkPlace(target, relatives.at(i), folders.at(i), entryNames.at(i), archivePath))
            return refuse(refusal->status, refusal->message);
    }
    result.entry.clear();
    // A missing or wrong password shows when an entry is opened (its header's check byte). The
    // first entries checked stay open for their reading below, so that their headers are read and
    // decrypted once; past a bound the rest are opened again there, to hold few at a time.
    constexpr zip_int64_t KeptOpen = 256;
    std::vector<detail::OpenedEntry> opened(size_t(std::min(count, KeptOpen)));
    if (anyEncrypted) {
        for (zip_int64_t i = 0; i < count; ++i) {
            if (folders.at(qsizetype(i)) || !facts[size_t(i)].encrypted)
                continue;
            const int code = passwordCheck(archive, zip_uint64_t(i), password, i < KeptOpen ? &opened[size_t(i)] : nullptr);
            if (code == 0)
                continue;
            const Status status = entryStatus(code, true, true);
            return refuse(status, entryFailure(status, archivePath, entryNames.at(qsizetype(i)), libzipError(code)));
        }
    }

    MadeFolders made(target.absolutePath());
    if (!QDir().mkpath(target.absolutePath()))
        return refuse(Status::Failed, QStringLiteral("Nie można utworzyć folderu \"%1\".")
                                          .arg(QDir::toNativeSeparators(target.absolutePath())));
    // Every entry is read whole, its checksum verified, before any is put in place: into memory up
    // to the budget (an entry that declares no size never), beyond it into a folder of its own
    // inside the target (the same disk, so that the files are then moved, not copied), made only
    // when needed.
    std::optional<QTemporaryDir> staging;
    const auto stagePath = [&](const QString& relative) -> QString {
        if (!staging)
            staging.emplace(target.filePath(QStringLiteral(".zip-XXXXXX")));
        return staging->isValid() ? QDir(staging->path()).filePath(relative) : QString();
    };
    const auto cannotWrite = [&](const QString& relative) {
        return refuse(Status::Failed, QStringLiteral("Nie można zapisać pliku \"%1\".")
                                          .arg(QDir::toNativeSeparators(target.filePath(relative))));
    };
    // One slot per distinct file name: an entry named twice leaves the later bytes, as a second
    // write of one file would.
    struct Slot {
        QString relative;
        QByteArray held;
        bool staged = false;
    };
    QList<Slot> pending;
    QHash<QString, qsizetype> slotOf;
    qint64 heldBytes = 0;
    bool passwordProven = false;
    qint64 inflated = 0;  // bytes unpacked so far, all entries
    for (zip_int64_t i = 0; i < count; ++i) {
        const qsizetype at = qsizetype(i);
        const QString& relative = relatives.at(at);
        if (!relative.isEmpty() && !folders.at(at)) {
            auto found = slotOf.constFind(relative);
            if (found == slotOf.cend()) {
                found = slotOf.insert(relative, pending.size());
                pending.append(Slot{relative, QByteArray(), false});
            }
            Slot& slot = pending[found.value()];
            heldBytes -= slot.held.size();
            slot.held = QByteArray();
            const qint64 size = sizes.at(at);
            // A declared size bounds what the entry may give, so holding it costs no more than that.
            const bool hold = !slot.staged && size >= 0 && size <= options.memoryBudget - heldBytes;
            QFile file;
            if (!hold) {
                const QString path = stagePath(relative);
                file.setFileName(path);
                if (path.isEmpty() || !QDir().mkpath(QFileInfo(path).absolutePath())
                    || !file.open(QIODevice::WriteOnly | QIODevice::Truncate))
                    return cannotWrite(relative);
                slot.staged = true;
            } else {
                slot.held.reserve(qsizetype(std::min(size, ReserveCap)));
            }
            const bool encrypted = facts[size_t(i)].encrypted;
            const qint64 budget = options.sizeLimit >= 0 ? options.sizeLimit - inflated : -1;
            int code = 0;
            const ReadEnd end = readEntryTo(archive, zip_uint64_t(i), password, budget,
                                            [&](const char* data, qint64 n) {
                                                inflated += n;
                                                if (hold) {
                                                    slot.held.append(data, qsizetype(n));
                                                    return true;
                                                }
                                                return file.write(data, n) == n;
                                            }, &code, i < KeptOpen ? &opened[size_t(i)] : nullptr);
            if (end == ReadEnd::Refused)
                return cannotWrite(relative);
            if (end == ReadEnd::Overrun)
                return refuse(Status::TooLarge, overrunFailure(archivePath, entryNames.at(at), size, budget, options.sizeLimit));
            if (end == ReadEnd::Failed) {
                const Status status = entryStatus(code, encrypted, passwordProven);
                return refuse(status, entryFailure(status, archivePath, entryNames.at(at), libzipError(code)));
            }
            if (!hold && !file.flush())
                return cannotWrite(relative);
            heldBytes += slot.held.size();
            passwordProven = passwordProven || encrypted;
        }
        if (options.progress)
            options.progress(int(i) + 1, result.entries, entryNames.at(at));
    }

    // The folders are made first, in archive order; then each held file is written in place, once,
    // created new; one whose name is taken is written beside it instead, and the files written
    // beside are moved over last. A failure on the way takes back the files written and the folders
    // made here, so that the folder is left as it was.
    QStringList writtenInPlace;
    QStringList madeHere;  // in the order made
    const auto undo = [&] {
        for (const QString& path : std::as_const(writtenInPlace))
            QFile::remove(path);
        for (qsizetype i = madeHere.size() - 1; i >= 0; --i)
            QDir().rmdir(madeHere.at(i));
    };
    const auto makeFolder = [&](const QString& path) {
        QStringList missing;
        for (QString at = QDir::cleanPath(path); !QFileInfo::exists(at) && !QFileInfo(at).isSymLink();
             at = QFileInfo(at).path())
            missing.prepend(at);
        for (const QString& folder : std::as_const(missing)) {
            if (!QDir().mkdir(folder))
                return false;
            madeHere.append(folder);
        }
        return true;
    };
    for (qsizetype i = 0; i < entryNames.size(); ++i) {
        if (relatives.at(i).isEmpty() || !folders.at(i))
            continue;
        const QString path = target.filePath(relatives.at(i));
        if (!makeFolder(path)) {
            undo();
            return refuse(Status::Failed, QStringLiteral("Nie można utworzyć folderu \"%1\".")
                                              .arg(QDir::toNativeSeparators(path)));
        }
    }
    for (Slot& slot : pending) {
        if (slot.staged)
            continue;
        const QString path = target.filePath(slot.relative);
        // The target itself was made above; only a name inside a folder may need one.
        if (slot.relative.contains(QLatin1Char('/')) && !makeFolder(QFileInfo(path).absolutePath())) {
            undo();
            return cannotWrite(slot.relative);
        }
        if (writeNewFile(path, slot.held)) {
            writtenInPlace.append(path);
            slot.held = QByteArray();
            continue;
        }
        const QString staged = QFileInfo::exists(path) || QFileInfo(path).isSymLink() ? stagePath(slot.relative) : QString();
        if (staged.isEmpty() || !QDir().mkpath(QFileInfo(staged).absolutePath()) || !writeNewFile(staged, slot.held)) {
            undo();
            return cannotWrite(slot.relative);
        }
        slot.held = QByteArray();
        slot.staged = true;
    }
    for (const Slot& slot : std::as_const(pending)) {
        if (!slot.staged)
            continue;
        const QString path = target.filePath(slot.relative);
        const bool replaces = QFileInfo::exists(path) || QFileInfo(path).isSymLink();
        std::error_code ec;
        if (makeFolder(QFileInfo(path).absolutePath()))
            std::filesystem::rename(text::osPath(stagePath(slot.relative)), text::osPath(path), ec);
        else
            ec = std::make_error_code(std::errc::io_error);
        if (ec) {
            undo();
            return cannotWrite(slot.relative);
        }
        if (!replaces)
            writtenInPlace.append(path);
    }
    result.written = result.entries;
    made.keep();
    result.status = Status::Ok;
    return result;
}

} // namespace

ExtractResult extract(const QString& archivePath, const QString& folder, const ExtractOptions& options)
{
    Reader reader;
    reader.open(archivePath);
    return reader.extract(folder, options);
}

bool extractAll(const QString& archivePath, const QString& folder, QString* error)
{
    const ExtractResult result = extract(archivePath, folder);
    if (!result.ok())
        setError(error, result.error);
    return result.ok();
}

bool addFolder(const QString& archivePath, const QString& folder, const QString& root, int level, QString* error)
{
    const QFileInfo folderInfo(folder);
    if (!folderInfo.isDir()) {
        setError(error, QStringLiteral("Folder \"%1\" nie istnieje.").arg(QDir::toNativeSeparators(folder)));
        return false;
    }
    const QDir base(folderInfo.absoluteFilePath());
    QString prefix = QDir::fromNativeSeparators(root);
    while (prefix.endsWith(QLatin1Char('/')))
        prefix.chop(1);
    if (!prefix.isEmpty())
        prefix += QLatin1Char('/');

    // Sorted, so that the same folder always gives the same archive.
    QStringList files;
    QDirIterator it(base.path(), QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        it.next();
        if (it.fileInfo().isSymLink())
            continue;  // a link may name anything on the computer: it is not part of the folder
        files.append(base.relativeFilePath(it.filePath()));
    }
    files.sort();

    PendingArchive pending(archivePath);
    zip_t* archive = pending.open(error);
    if (!archive)
        return false;
    const int deflate = clampLevel(level);
    for (const QString& relative : std::as_const(files)) {
        const QString path = base.filePath(relative);
        zip_source_t* source = zip_source_file(archive, nativePath(path).constData(), 0, -1);
        if (!source) {
            setError(error, QStringLiteral("Nie można odczytać pliku \"%1\".").arg(QDir::toNativeSeparators(path)));
            return false;
        }
        if (!addSource(archive, prefix + relative, source, deflate, error))
            return false;
    }
    return pending.commit(error);
}

// ---- Reader

struct Reader::Impl {
    zip_t* archive = nullptr;
    QString path;
    int openCode = 0;
    QString openError;
    QStringList names;
    // Made at the first extraction of the archive opened.
    mutable std::vector<EntryFacts> facts;
    mutable bool factsMade = false;
    QByteArray password;
    bool passwordProven = false;  // a protected entry has been read whole with it
};

Reader::Reader() : d(std::make_unique<Impl>()) {}

Reader::~Reader()
{
    close();
}

bool Reader::open(const QString& archivePath, QString* error)
{
    close();
    d->path = archivePath;
    d->archive = openForReading(archivePath, &d->openError, &d->openCode);
    if (!d->archive) {
        setError(error, d->openError);
        return false;
    }
    const zip_int64_t count = zip_get_num_entries(d->archive, 0);
    for (zip_int64_t i = 0; i < count; ++i)
        d->names.append(entryName(d->archive, zip_uint64_t(i)));
    return true;
}

void Reader::close()
{
    if (d->archive)
        zip_discard(d->archive);
    d->archive = nullptr;
    d->names.clear();
    d->facts.clear();
    d->factsMade = false;
    d->passwordProven = false;
}

void Reader::setPassword(const QString& password)
{
    d->password = passwordBytes(password);
    d->passwordProven = false;
}

bool Reader::isOpen() const
{
    return d->archive != nullptr;
}

QStringList Reader::names() const
{
    return d->names;
}

bool Reader::contains(const QString& name) const
{
    return d->names.contains(name);
}

QByteArray Reader::read(const QString& name, bool* ok, Status* status) const
{
    QByteArray data;
    const qsizetype index = d->archive ? d->names.indexOf(name) : -1;
    Status result = Status::Failed;
    if (index >= 0) {
        const bool encrypted = isEncrypted(d->archive, zip_uint64_t(index));
        int code = 0;
        switch (readEntry(d->archive, zip_uint64_t(index), d->password, &data, &code)) {
        case ReadEnd::Complete:
            result = Status::Ok;
            d->passwordProven = d->passwordProven || encrypted;
            break;
        case ReadEnd::Overrun:
            result = Status::TooLarge;
            break;
        default:
            result = entryStatus(code, encrypted, d->passwordProven);
        }
    }
    if (ok)
        *ok = result == Status::Ok;
    if (status)
        *status = result;
    return data;
}

ExtractResult Reader::extract(const QString& folder, const ExtractOptions& options) const
{
    if (!d->archive)
        return openFailure(d->path, d->openCode, d->openError);
    if (!d->factsMade) {
        d->facts = entryFacts(d->archive, d->names);
        d->factsMade = true;
    }
    return extractOpened(d->archive, d->names, d->facts, d->path, folder, options);
}

// ---- Writer

struct Writer::Impl {
    QString path;
    int level = DefaultLevel;
    QStringList names;
    QList<QByteArray> data;
    QByteArray password;
};

Writer::Writer(const QString& archivePath, int level) : d(std::make_unique<Impl>())
{
    d->path = archivePath;
    d->level = clampLevel(level);
}

Writer::~Writer() = default;

void Writer::setPassword(const QString& password)
{
    d->password = passwordBytes(password);
}

bool Writer::add(const QString& name, const QByteArray& data)
{
    if (name.isEmpty() || !isSafeEntryName(name) || name.contains(QLatin1Char('\\')))
        return false;
    const qsizetype at = d->names.indexOf(name);
    if (at >= 0) {
        d->data[at] = data;
    } else {
        d->names.append(name);
        d->data.append(data);
    }
    return true;
}

bool Writer::commit(QString* error)
{
    PendingArchive pending(d->path);
    zip_t* archive = pending.open(error);
    if (!archive)
        return false;
    for (qsizetype i = 0; i < d->names.size(); ++i) {
        const QByteArray& bytes = d->data.at(i);
        // libzip reads the buffer when the archive is closed; the list keeps it alive until then.
        zip_source_t* source = zip_source_buffer(archive, bytes.constData(), zip_uint64_t(bytes.size()), 0);
        if (!addSource(archive, d->names.at(i), source, d->level, error, d->password))
            return false;
    }
    return pending.commit(error);
}

} // namespace zip
