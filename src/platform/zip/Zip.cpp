#include "platform/zip/Zip.h"

#include "platform/zip/EntryNames.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>

#include "platform/zip/Libzip.h"

#include <filesystem>
#include <limits>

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

zip_t* openForReading(const QString& archivePath, QString* error)
{
    int code = 0;
    zip_t* archive = zip_open(nativePath(archivePath).constData(), ZIP_RDONLY, &code);
    if (!archive)
        setError(error, QStringLiteral("Nie można otworzyć archiwum \"%1\": %2")
                            .arg(QDir::toNativeSeparators(archivePath), libzipError(code)));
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

bool readEntry(zip_t* archive, zip_uint64_t index, QByteArray* out)
{
    zip_stat_t st;
    zip_stat_init(&st);
    if (zip_stat_index(archive, index, 0, &st) != 0 || !(st.valid & ZIP_STAT_SIZE))
        return false;
    if (st.size > zip_uint64_t(std::numeric_limits<qsizetype>::max() / 2))
        return false;
    zip_file_t* file = zip_fopen_index(archive, index, 0);
    if (!file)
        return false;
    out->resize(qsizetype(st.size));
    zip_int64_t done = 0;
    bool ok = true;
    while (ok && zip_uint64_t(done) < st.size) {
        const zip_int64_t n = zip_fread(file, out->data() + done, st.size - zip_uint64_t(done));
        if (n <= 0)
            ok = false;
        else
            done += n;
    }
    zip_fclose(file);
    if (!ok)
        out->clear();
    return ok;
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
        std::error_code ec;
        std::filesystem::rename(std::filesystem::path(m_temp.toStdWString()),
                                std::filesystem::path(m_final.toStdWString()), ec);
        if (ec) {
            setError(error, QStringLiteral("Nie można zastąpić pliku \"%1\": %2")
                                .arg(QDir::toNativeSeparators(m_final), QString::fromStdString(ec.message())));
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

// Adds a source under a name, deflated at level; the source is the archive's from here on.
bool addSource(zip_t* archive, const QString& name, zip_source_t* source, int level, QString* error)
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
    return true;
}

int clampLevel(int level)
{
    return level < 1 ? 1 : (level > 9 ? 9 : level);
}

} // namespace

bool extractAll(const QString& archivePath, const QString& folder, QString* error)
{
    zip_t* archive = openForReading(archivePath, error);
    if (!archive)
        return false;
    struct Closer {
        zip_t* a;
        ~Closer() { zip_discard(a); }
    } closer{archive};

    const zip_int64_t count = zip_get_num_entries(archive, 0);
    QStringList names;
    names.reserve(qsizetype(count));
    // Every entry is checked before the first byte is written: a refused archive leaves no trace.
    for (zip_int64_t i = 0; i < count; ++i) {
        const QString name = entryName(archive, zip_uint64_t(i));
        if (!isSafeEntryName(name)) {
            setError(error, QStringLiteral("Archiwum \"%1\" zawiera pozycję \"%2\" wskazującą poza folder docelowy; "
                                           "archiwum nie zostało rozpakowane.")
                                .arg(QDir::toNativeSeparators(archivePath), name));
            return false;
        }
        if (isSymlink(archive, zip_uint64_t(i))) {
            setError(error, QStringLiteral("Archiwum \"%1\" zawiera dowiązanie symboliczne \"%2\"; "
                                           "archiwum nie zostało rozpakowane.")
                                .arg(QDir::toNativeSeparators(archivePath), name));
            return false;
        }
        names.append(name);
    }

    const QDir target(folder);
    if (!QDir().mkpath(folder)) {
        setError(error, QStringLiteral("Nie można utworzyć folderu \"%1\".").arg(QDir::toNativeSeparators(folder)));
        return false;
    }
    for (zip_int64_t i = 0; i < count; ++i) {
        const QString relative = normalizedEntryName(names.at(qsizetype(i)));
        if (relative.isEmpty())
            continue;
        const QString path = target.filePath(relative);
        if (names.at(qsizetype(i)).endsWith(QLatin1Char('/'))) {
            if (!QDir().mkpath(path)) {
                setError(error, QStringLiteral("Nie można utworzyć folderu \"%1\".").arg(QDir::toNativeSeparators(path)));
                return false;
            }
            continue;
        }
        QByteArray data;
        if (!readEntry(archive, zip_uint64_t(i), &data)) {
            setError(error, QStringLiteral("Nie można odczytać pozycji \"%1\" archiwum \"%2\": %3")
                                .arg(names.at(qsizetype(i)), QDir::toNativeSeparators(archivePath), archiveError(archive)));
            return false;
        }
        QFile file(path);
        if (!QDir().mkpath(QFileInfo(path).absolutePath()) || !file.open(QIODevice::WriteOnly | QIODevice::Truncate)
            || file.write(data) != data.size() || !file.flush()) {
            setError(error, QStringLiteral("Nie można zapisać pliku \"%1\".").arg(QDir::toNativeSeparators(path)));
            return false;
        }
    }
    return true;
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
    QStringList names;
};

Reader::Reader() : d(std::make_unique<Impl>()) {}

Reader::~Reader()
{
    close();
}

bool Reader::open(const QString& archivePath, QString* error)
{
    close();
    d->archive = openForReading(archivePath, error);
    if (!d->archive)
        return false;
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

QByteArray Reader::read(const QString& name, bool* ok) const
{
    QByteArray data;
    const qsizetype index = d->archive ? d->names.indexOf(name) : -1;
    const bool done = index >= 0 && readEntry(d->archive, zip_uint64_t(index), &data);
    if (ok)
        *ok = done;
    return data;
}

// ---- Writer

struct Writer::Impl {
    QString path;
    int level = DefaultLevel;
    QStringList names;
    QList<QByteArray> data;
};

Writer::Writer(const QString& archivePath, int level) : d(std::make_unique<Impl>())
{
    d->path = archivePath;
    d->level = clampLevel(level);
}

Writer::~Writer() = default;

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
        if (!addSource(archive, d->names.at(i), source, d->level, error))
            return false;
    }
    return pending.commit(error);
}

} // namespace zip
