#include "platform/dbf/Dbf.h"

#include "platform/os/FolderListing.h"
#include "platform/text/Ascii.h"
#include "platform/text/Cp1250.h"
#include "platform/text/OsNames.h"
#include "platform/text/Quote.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QStringDecoder>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace dbf {

namespace {

quint32 le16(QByteArrayView b, qsizetype at) { return quint8(b[at]) | (quint32(quint8(b[at + 1])) << 8); }
quint32 le32(QByteArrayView b, qsizetype at) { return le16(b, at) | (le16(b, at + 2) << 16); }

QByteArrayView trimmed(QByteArrayView b, bool leading)
{
    auto blank = [](char c) { return c == ' ' || c == '\0'; };
    while (!b.isEmpty() && blank(b.back()))
        b.chop(1);
    while (leading && !b.isEmpty() && blank(b.front()))
        b = b.sliced(1);
    return b;
}

bool allDigits(QByteArrayView b)
{
    for (char c : b)
        if (c < '0' || c > '9')
            return false;
    return !b.isEmpty();
}

// A dBASE number's text read in one pass: whether it is a number (blanks or NULs around it, an
// optional sign, digits, an optional point and more digits, at least one digit in all), whether it
// has a point, and its digits as one whole number (exact up to 19 digits); blank when it holds
// nothing but blanks. The bytes may come trimmed or as the field holds them.
struct Number {
    bool blank = false;
    bool valid = false;
    bool minus = false;
    bool point = false;
    int digits = 0;
    int after = 0;          // digits after the point
    int significant = 0;    // of those, up to the last that is not zero: zeros at the end change nothing
    quint64 whole = 0;
    QByteArrayView text;    // the bytes less the blanks around them
};

inline bool blankByte(char c)
{
    return c == ' ' || c == '\0';
}

inline Number readNumber(QByteArrayView b)
{
    Number n;
    const char* p = b.data();
    const char* end = p + b.size();
    while (p != end && blankByte(*p))
        ++p;
    while (end != p && blankByte(end[-1]))
        --end;
    n.text = QByteArrayView(p, end - p);
    if (p == end) {
        n.blank = true;
        return n;
    }
    if (*p == '-' || *p == '+') {
        n.minus = *p == '-';
        ++p;
    }
    quint64 whole = 0;
    const char* const start = p;
    for (unsigned digit; p != end && (digit = unsigned(uchar(*p)) - '0') <= 9; ++p)
        whole = whole * 10 + digit;
    n.digits = int(p - start);
    if (p != end && *p == '.') {
        n.point = true;
        const char* const fraction = ++p;
        const char* last = p;   // past the last digit after the point that is not zero
        for (unsigned digit; p != end && (digit = unsigned(uchar(*p)) - '0') <= 9; ++p) {
            whole = whole * 10 + digit;
            if (digit != 0)
                last = p + 1;
        }
        n.after = int(p - fraction);
        n.significant = int(last - fraction);
        n.digits += n.after;
    }
    n.whole = whole;
    n.valid = p == end && n.digits > 0;
    return n;
}

// Whether a number field keeps a double (else a whole number).
bool holdsDouble(const Field& field)
{
    return field.type == 'F' || field.decimals > 0 || field.length > 19;
}

// The value of a dBASE number of at most 15 digits: its digits as a whole number divided by a
// power of ten, both exact in a double, so that the division's one rounding gives the nearest
// double, as the full conversion does.
double shortNumberValue(const Number& n)
{
    static constexpr double kPowers[] = {1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
    const double value = double(n.whole) / kPowers[n.after];
    return n.minus ? -value : value;
}

// The value of a number the field keeps as a double: the quick way for at most 15 digits.
double realOf(const Number& n, QByteArrayView t, bool* ok)
{
    if (n.digits <= 15) {
        *ok = true;
        return shortNumberValue(n);
    }
    return t.toDouble(ok);
}

// Whether a number field's bytes decode as a value for certain, without the conversions: blanks,
// and a number within the field's decimals short enough to take the quick way.
inline bool surelyDecodes(const Field& field, const Number& n)
{
    if (n.blank)
        return true;
    if (!n.valid || n.significant > field.decimals)
        return false;
    return holdsDouble(field) ? n.digits <= 15 : !n.point && n.digits <= 18;
}

// Code pages of the language bytes other than Windows-1250 (which 0xC8 and 0 give).
QByteArray codecOf(quint8 language)
{
    switch (language) {
    case 0x01: return "IBM437";
    case 0x02: return "IBM850";
    case 0x03: case 0x57: return "windows-1252";
    case 0x64: return "IBM852";
    case 0x65: return "IBM866";
    case 0xC9: return "windows-1251";
    case 0xCA: return "windows-1254";
    case 0xCB: return "windows-1253";
    default: return {};
    }
}

bool printableAscii(char c)
{
    return quint8(c) >= 0x20 && quint8(c) < 0x7F;
}

// Whether a code page (empty: Windows-1250) decodes each printable ASCII byte to that character:
// a text of such bytes is then its own UTF-8. Asked of the code page once.
bool keepsPrintableAscii(const QByteArray& codec)
{
    static QMutex mutex;
    static QHash<QByteArray, bool> known;
    const QMutexLocker lock(&mutex);
    const auto it = known.constFind(codec);
    if (it != known.constEnd())
        return it.value();
    QByteArray ascii;
    for (char c = 0x20; c < 0x7F; ++c)
        ascii.append(c);
    const QString decoded = codec.isEmpty() ? text::fromCp1250(ascii) : QStringDecoder(codec.constData()).decode(ascii);
    return known[codec] = decoded == QLatin1StringView(ascii);
}

char asciiLower(char c)
{
    return c >= 'A' && c <= 'Z' ? char(c + ('a' - 'A')) : c;
}

// The order of the reader's folded names, and their equality.
constexpr auto byName = [](const auto& a, const auto& b) { return a.name < b.name; };
constexpr auto sameName = [](const auto& a, const auto& b) { return a.name == b.name; };

// The names a listing of the folder gives (hidden and system ones included, links followed, so
// that a link to a folder counts as a folder): `found` is called with each name whose bytes `wanted`
// accepts and whether it is a folder. Read by name: only an accepted entry that the folder's
// reading does not tell apart from a folder is looked at further. False when the folder cannot be
// listed.
template <class Wanted, class Found>
bool eachEntry(const QDir& dir, Wanted&& wanted, Found&& found)
{
    return os::listFolder(text::osPath(dir.path()), [&](const os::FolderEntry& entry) {
        const QByteArrayView name(entry.name().data(), qsizetype(entry.name().size()));
        if (wanted(name))
            found(text::fromOsName(entry.name()), entry.isFolder());
    });
}

// Whether a file system can only match the name with a listed one by its ASCII letters' case: ASCII
// letters, digits, "_", "-" and dots, not ending in a dot (which some drop) nor holding a "~" (of
// short aliases).
bool plainName(const QString& name)
{
    if (name.isEmpty() || name.endsWith(u'.'))
        return false;
    for (const QChar c : name) {
        const char16_t u = c.unicode();
        const bool plain = (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9') || u == '_' || u == '-' || u == '.';
        if (!plain)
            return false;
    }
    return true;
}

// Whether the name's bytes may fold to `folded`: an ASCII name is folded here, byte by byte; any
// other is let through to be decoded and folded the general way.
bool mayFoldTo(QByteArrayView name, const QString& folded)
{
    for (const char c : name)
        if (uchar(c) >= 0x80)
            return true;
    if (name.size() != folded.size())
        return false;
    for (qsizetype i = 0; i < name.size(); ++i) {
        const char c = name[i];
        if (folded.at(i).unicode() != char16_t(c >= 'A' && c <= 'Z' ? c + ('a' - 'A') : c))
            return false;
    }
    return true;
}

// Of names that differ in letter case alone the one first in code order is kept, whatever order the
// folder lists them in.
void keepFirst(QString& kept, const QString& name)
{
    if (kept.isNull() || name < kept)
        kept = name;
}

QDir folderDir(const QString& folder)
{
    return QDir(folder.isEmpty() ? QStringLiteral(".") : folder);
}

} // namespace

QString findFileAnyCase(const QString& folder, const QString& fileName)
{
    const QDir dir = folderDir(folder);
    if (dir.exists(fileName))
        return dir.filePath(fileName);
    // One name: nothing of the folder is kept but the entries of that name.
    const QString wanted = text::caseFolded(fileName);
    QString kept;
    eachEntry(
        dir, [&](QByteArrayView name) { return mayFoldTo(name, wanted); },
        [&](const QString& name, bool isFolder) {
            if (!isFolder && text::caseFolded(name) == wanted)
                keepFirst(kept, name);
        });
    return kept.isNull() ? QString() : dir.filePath(kept);
}

FolderFiles::FolderFiles(const QString& folder) : m_dir(folderDir(folder)) {}

QString FolderFiles::find(const QString& fileName) const
{
    const auto known = m_found.constFind(fileName);
    if (known != m_found.cend())
        return *known;
    const QString found = lookUp(fileName);
    m_found.insert(fileName, found);
    return found;
}

void FolderFiles::list() const
{
    const bool listed = eachEntry(
        m_dir, [](QByteArrayView) { return true; },
        [&](const QString& name, bool isFolder) {
            m_names.insert(name);
            m_asciiNames = m_asciiNames && text::isAscii(name);
            if (!isFolder)
                keepFirst(m_byFoldedName[text::caseFolded(name)], name);
        });
    m_asciiNames = m_asciiNames && listed;
    m_listed = true;
}

std::optional<bool> FolderFiles::caseBlind() const
{
    if (m_caseBlindAsked)
        return m_caseBlind;
    m_caseBlindAsked = true;
    for (const QString& name : std::as_const(m_names)) {
        QString other = name;
        for (QChar& c : other) {
            const char16_t u = c.unicode();
            if (u >= 'a' && u <= 'z')
                c = QChar(char16_t(u - ('a' - 'A')));
            else if (u >= 'A' && u <= 'Z')
                c = QChar(char16_t(u + ('a' - 'A')));
        }
        if (other == name)
            continue;
        // Two names in other letters side by side: the case of letters tells files apart.
        m_caseBlind = !m_names.contains(other) && m_dir.exists(other);
        break;
    }
    return m_caseBlind;
}

QString FolderFiles::lookUp(const QString& fileName) const
{
    if (!m_listed)
        list();
    // A name listed as written is there as written, a file or a folder.
    if (m_names.contains(fileName))
        return m_dir.filePath(fileName);
    const auto found = m_byFoldedName.constFind(text::caseFolded(fileName));
    // The listing tells of a plain name in a folder of ASCII names what the file system would;
    // of any other name the file system is asked.
    const bool listingTells = m_asciiNames && plainName(fileName);
    if (found == m_byFoldedName.cend())
        return !listingTells && m_dir.exists(fileName) ? m_dir.filePath(fileName) : QString();
    // Where the case of letters does not tell files apart the name opens as asked, and is kept so.
    const std::optional<bool> blind = listingTells ? caseBlind() : std::nullopt;
    const bool asAsked = blind ? *blind : m_dir.exists(fileName);
    return m_dir.filePath(asAsked ? fileName : *found);
}

QString memoFileName(const QString& tablePath)
{
    const QFileInfo info(tablePath);
    const bool lower = !info.suffix().isEmpty() && info.suffix() == info.suffix().toLower();
    return info.completeBaseName() + (lower ? QStringLiteral(".dbt") : QStringLiteral(".DBT"));
}

Reader::Reader(const QString& path, Check check) : m_path(path)
{
    QString error;
    if (!m_dataFile.load(path, &error))
        throw Error(QStringLiteral("Nie można otworzyć tabeli \"%1\": %2").arg(path, error));
    m_data = m_dataFile.bytes();
    readHeader();
    if (check == Check::Structure)
        return;
    if (hasMemo())
        openMemo();
    // Texts cannot be wrong, and a memo is checked by its block alone: neither is decoded here, so
    // that opening a large member does not decode every text twice.
    std::vector<int> checked;
    for (size_t f = 0; f < m_fields.size(); ++f)
        if (m_fields[f].type != 'C')
            checked.push_back(int(f));
    if (checked.empty())
        return;
    int previous = -1;
    for (int p : m_live) {
        checkRecord(p, previous, checked);
        previous = p;
    }
}

Reader::~Reader() = default;

void Reader::fail(const QString& reason) const
{
    throw Error(QStringLiteral("Plik \"%1\" nie jest poprawną tabelą dBASE: %2.").arg(QFileInfo(m_path).fileName(), reason));
}

void Reader::readHeader()
{
    const QString badHeader = QStringLiteral("uszkodzony nagłówek");
    const QString incomplete = QStringLiteral("plik jest niekompletny");
    const qsizetype size = m_data.size();
    if (size < 1)
        fail(incomplete);
    m_version = quint8(m_data[0]);
    if (m_version != 0x03 && m_version != 0x83 && m_version != 0x8B)
        fail(badHeader);
    if (size < 32)
        fail(incomplete);
    m_storedCount = le32(m_data, 4);
    m_headerLength = int(le16(m_data, 8));
    m_recordLength = int(le16(m_data, 10));
    m_language = quint8(m_data[29]);
    m_codec = codecOf(m_language);
    if (!m_codec.isEmpty() && !QStringDecoder(m_codec.constData()).isValid())
        m_codec.clear();
    m_keepsAscii = keepsPrintableAscii(m_codec);
    if (m_headerLength < 32 + 32 + 1)
        fail(badHeader);
    if (m_headerLength > size)
        fail(incomplete);

    bool terminated = false;
    int offset = 0;
    const size_t descriptors = size_t(m_headerLength - 32) / 32;
    m_fields.reserve(descriptors);
    m_byFoldedName.reserve(descriptors);
    // At most eleven characters and the NUL a name.
    m_fieldNames.resize(qsizetype(descriptors) * 12);
    char* names = m_fieldNames.data();
    for (int at = 32; at < m_headerLength; at += 32) {
        if (m_data[at] == '\x0D') {
            terminated = true;
            break;
        }
        if (at + 32 > m_headerLength)
            break;
        const QByteArrayView d = m_data.sliced(at, 32);
        // The name: up to eleven bytes, ended by a NUL where shorter.
        qsizetype length = 0;
        for (; length < 11 && d[length] != '\0'; ++length)
            if (quint8(d[length]) <= 0x20 || quint8(d[length]) >= 0x7F)
                fail(badHeader);
        const QByteArrayView name = d.first(length);
        Field f;
        std::memcpy(names, name.data(), size_t(name.size()));
        names += name.size();
        *names++ = '\0';
        f.type = d[11];
        f.length = quint8(d[16]);
        f.decimals = quint8(d[17]);
        f.offset = offset;
        // The name is printable ASCII: folded, it is its lower case.
        FoldedName& folded = m_byFoldedName.emplace_back(FoldedName{{}, int(m_fields.size())});
        std::transform(name.begin(), name.end(), folded.name.begin(), asciiLower);
        bool valid = !name.isEmpty();
        switch (f.type) {
        case 'C': valid = valid && f.length >= 1; break;
        case 'N': case 'F': valid = valid && f.length >= 1 && f.length <= 20 && f.decimals < f.length; break;
        case 'D': valid = valid && f.length == 8; break;
        case 'L': valid = valid && f.length == 1; break;
        case 'M': valid = valid && f.length == 10; break;
        default: valid = false;
        }
        if (!valid)
            fail(badHeader);
        offset += f.length;
        m_fields.push_back(std::move(f));
    }
    if (!terminated || m_fields.empty())
        fail(badHeader);
    m_fieldNames.truncate(names - m_fieldNames.constData());
    nameFields();
    // A name given twice, in whatever case, is as wrong as any other descriptor.
    std::sort(m_byFoldedName.begin(), m_byFoldedName.end(), byName);
    if (std::adjacent_find(m_byFoldedName.begin(), m_byFoldedName.end(), sameName) != m_byFoldedName.end())
        fail(badHeader);
    if (m_recordLength != offset + 1)
        fail(QStringLiteral("długość rekordu niezgodna z opisem pól"));
    const qint64 recordsEnd = qint64(m_headerLength) + m_storedCount * m_recordLength;
    if (recordsEnd > size)
        fail(incomplete);
    // After the records the format puts at most its end mark 0x1A; writers also leave a stray byte
    // or two. Room for a whole record more means the header and the file disagree, and reading by
    // the header's count would pass records over without a word.
    if (size - recordsEnd >= m_recordLength)
        fail(QStringLiteral("plik jest uszkodzony: liczba rekordów w nagłówku (%1) nie zgadza się z długością pliku, "
                            "który mieści ich %2")
                 .arg(m_storedCount)
                 .arg((size - m_headerLength) / m_recordLength));

    m_live.reserve(size_t(m_storedCount));
    for (int p = 0; p < m_storedCount; ++p) {
        const char flag = m_data[recordStart(p)];
        if (flag == ' ')
            m_live.push_back(p);
        else if (flag != '*')
            // Records out of step with the descriptors: a flag byte is not where one should be.
            fail(QStringLiteral("długość rekordu niezgodna z opisem pól"));
    }
}

void Reader::nameFields()
{
    // The members of every archive have the layouts of those before: the names of a layout are
    // made once, and a table of it shares them.
    static QMutex guard;
    static QHash<QByteArray, QStringList> layouts;
    const QMutexLocker lock(&guard);
    auto known = layouts.constFind(m_fieldNames);
    if (known == layouts.cend()) {
        // Past 256 layouts (archives of many writers) the names are made anew.
        if (layouts.size() >= 256)
            layouts.clear();
        QStringList made;
        for (const char* name = m_fieldNames.constData(); name != m_fieldNames.constEnd(); name += std::strlen(name) + 1)
            made << QString::fromLatin1(name);
        known = layouts.insert(m_fieldNames, made);
    }
    for (size_t i = 0; i < m_fields.size(); ++i)
        m_fields[i].name = known->at(qsizetype(i));
}

bool Reader::hasMemo() const
{
    for (const Field& f : m_fields)
        if (f.type == 'M')
            return true;
    return false;
}

int Reader::fieldIndex(const QString& name) const
{
    FoldedName asked{{}, -1};
    // Field names are printable ASCII: a name that folds to anything else names none.
    const auto fold = [&asked](QStringView folded) {
        if (folded.size() > qsizetype(asked.name.size()))
            return false;
        for (qsizetype i = 0; i < folded.size(); ++i) {
            const char16_t c = folded[i].unicode();
            if (c <= 0x20 || c >= 0x7F)
                return false;
            asked.name[size_t(i)] = asciiLower(char(c));
        }
        return true;
    };
    if (!(text::isAscii(name) ? fold(name) : fold(name.toCaseFolded())))
        return -1;
    const auto found = std::lower_bound(m_byFoldedName.begin(), m_byFoldedName.end(), asked, byName);
    return found != m_byFoldedName.end() && sameName(*found, asked) ? found->field : -1;
}

void Reader::openMemo()
{
    const QString name = memoFileName(m_path);
    m_memoPath = findFileAnyCase(QFileInfo(m_path).path(), name);
    if (m_memoPath.isEmpty())
        fail(QStringLiteral("brak pliku notatek \"%1\"").arg(name));
    QString error;
    if (!m_memoFile.load(m_memoPath, &error))
        throw Error(QStringLiteral("Nie można otworzyć pliku notatek \"%1\": %2").arg(m_memoPath, error));
    m_memo = m_memoFile.bytes();
    // dBASE IV keeps its block size in the memo header; dBASE III blocks are always 512 bytes.
    if (m_version == 0x8B && m_memo.size() >= 22) {
        const int size = int(le16(m_memo, 20));
        if (size >= 32)
            m_blockSize = size;
    }
}

void Reader::checkRecord(int physical, int previous, const std::vector<int>& checked)
{
    const auto record = [this](int p) { return m_data.data() + recordStart(p) + 1; };
    const char* const here = record(physical);
    const char* const before = previous >= 0 ? record(previous) : nullptr;
    for (const int f : checked) {
        bool ok = true;
        const Field& field = m_fields[size_t(f)];
        const char* const value = here + field.offset;
        // A value decodes from its bytes alone: the bytes the live record before passed with pass.
        if (before && sameBytes(value, before + field.offset, size_t(field.length)))
            continue;
        const char type = field.type;
        const QByteArrayView raw(value, field.length);
        if (type == 'M') {
            const QByteArrayView t = trimmed(raw, true);
            if (t.isEmpty())
                continue;
            ok = allDigits(t);
            const qint64 block = ok ? t.toLongLong() : 0;
            if (ok && block != 0 && !m_memoPath.isEmpty())
                memoAt(block, &ok);
        } else if ((type == 'N' || type == 'F') && surelyDecodes(field, readNumber(raw))) {
            // The usual amount passes without being converted: reading the value converts it.
            continue;
        } else {
            decode(physical, f, &ok);
        }
        if (ok)
            continue;
        // A memo pointer of digits that failed names a block the memo file does not have.
        if (type == 'M' && allDigits(trimmed(raw, true)))
            fail(QStringLiteral("odwołanie do nieistniejącego bloku notatek"));
        fail(QStringLiteral("niepoprawna wartość w polu %1 (rekord %2)").arg(field.name).arg(physical + 1));
    }
}

QString Reader::decodeText(QByteArrayView b) const
{
    if (m_codec.isEmpty())
        return text::fromCp1250(b);
    QStringDecoder decoder(m_codec.constData());
    return decoder.decode(b);
}

QByteArrayView Reader::memoAt(qint64 block, bool* ok) const
{
    *ok = false;
    const qint64 start = block * m_blockSize;
    if (block < 1 || start >= m_memo.size())
        return {};
    QByteArrayView text;
    const QByteArrayView rest = m_memo.sliced(start);
    if (rest.startsWith(QByteArrayView("\xFF\xFF\x08\x00", 4))) {
        // dBASE IV: the block's length counts its own 8 leading bytes.
        if (rest.size() < 8)
            return {};
        const qint64 length = le32(rest, 4);
        if (length < 8 || length > rest.size())
            return {};
        text = rest.sliced(8, length - 8);
        const qsizetype end = text.indexOf('\x1F');
        if (end >= 0)
            text = text.first(end);
    } else {
        text = rest;
    }
    const qsizetype end = text.indexOf('\x1A');
    *ok = true;
    return end < 0 ? text : text.first(end);
}

QVariant Reader::decode(int physical, int fieldIndex, bool* ok) const
{
    *ok = true;
    const auto refuse = [ok] {
        *ok = false;
        return QVariant();
    };
    const Field& field = m_fields[size_t(fieldIndex)];
    // Blanks are null for every type; texts keep their leading blanks.
    const QByteArrayView t = trimmed(bytes(physical, field), field.type != 'C');
    if (t.isEmpty())
        return {};
    switch (field.type) {
    case 'C':
        return decodeText(t);
    case 'N':
    case 'F': {
        const Number n = readNumber(t);
        if (!n.valid)
            return refuse();
        checkDecimals(physical, field, t, n.significant);
        if (holdsDouble(field))
            return realOf(n, t, ok);
        qlonglong whole = 0;
        if (!n.point && n.digits <= 18) {
            whole = n.minus ? -qlonglong(n.whole) : qlonglong(n.whole);
        } else {
            whole = t.toLongLong(ok);
            if (!*ok) {
                // "12." or "12.0" in a field without decimals, or too many digits for a whole number.
                const double d = t.toDouble(ok);
                *ok = *ok && std::fabs(d) < 9.2e18 && d == std::trunc(d);
                whole = *ok ? qlonglong(d) : 0;
            }
        }
        return field.length <= 9 ? QVariant(int(whole)) : QVariant(whole);
    }
    case 'D': {
        if (t == QByteArrayView("00000000"))
            return {};
        const QDate date = allDigits(t) && t.size() == 8
            ? QDate(t.first(4).toInt(), t.sliced(4, 2).toInt(), t.sliced(6, 2).toInt()) : QDate();
        return date.isValid() ? QVariant(date) : refuse();
    }
    case 'L':
        switch (t[0]) {
        case 'T': case 't': case 'Y': case 'y': return QStringLiteral("T");
        case 'F': case 'f': case 'N': case 'n': return QStringLiteral("N");
        case '?': return {};
        default: return refuse();
        }
    case 'M': {
        if (!allDigits(t))
            return refuse();
        const qint64 block = t.toLongLong();
        if (block == 0 || m_memoPath.isEmpty())   // no memo, or opened for its structure only
            return {};
        const QByteArrayView text = memoAt(block, ok);
        return !*ok || text.isEmpty() ? QVariant() : QVariant(decodeText(text));
    }
    }
    return {};
}

void Reader::checkDecimals(int physical, const Field& field, QByteArrayView t, int significant) const
{
    // A value finer than its field would be stored as sent, not as the field holds it.
    if (significant > field.decimals)
        fail(QStringLiteral("liczba \"%1\" w polu %2 (rekord %3) ma więcej cyfr po przecinku, niż mieści pole (%4)")
                 .arg(text::briefQuote(QString::fromLatin1(t)), field.name)
                 .arg(physical + 1)
                 .arg(field.decimals));
}

bool Reader::holdsReal(int field) const
{
    const Field& f = m_fields[size_t(field)];
    return (f.type == 'N' || f.type == 'F') && holdsDouble(f);
}

std::optional<double> Reader::realValue(int record, int field) const
{
    const int physical = m_live[size_t(record)];
    const Field& f = m_fields[size_t(field)];
    const Number n = readNumber(bytes(physical, f));
    if (n.blank)
        return std::nullopt;
    bool ok = n.valid;
    double real = 0;
    if (ok) {
        checkDecimals(physical, f, n.text, n.significant);
        real = realOf(n, n.text, &ok);
    }
    if (!ok)
        fail(QStringLiteral("niepoprawna wartość w polu %1 (rekord %2)").arg(f.name).arg(recordNumber(record)));
    return real;
}

QVariant Reader::value(int record, int field) const
{
    bool ok = true;
    const QVariant v = decode(m_live[size_t(record)], field, &ok);
    if (!ok)
        fail(QStringLiteral("niepoprawna wartość w polu %1 (rekord %2)").arg(m_fields[size_t(field)].name).arg(recordNumber(record)));
    return v;
}

std::optional<QByteArrayView> Reader::plainText(int record, int field) const
{
    const Field& f = m_fields[size_t(field)];
    if (f.type != 'C' || !m_keepsAscii)
        return std::nullopt;
    // As decode() trims a text: its trailing blanks.
    const QByteArrayView t = trimmed(bytes(m_live[size_t(record)], f), false);
    for (const char c : t)
        if (!printableAscii(c))
            return std::nullopt;
    return t;
}

QString Reader::rawText(int record, int field) const
{
    return decodeText(bytes(m_live[size_t(record)], m_fields[size_t(field)]));
}

} // namespace dbf
