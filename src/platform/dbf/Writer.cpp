/*
 * Writes a new dBASE table, with a memo file beside it when a field needs one, through QSaveFile,
 * so the targets are replaced only on commit(). The constructor checks the layout, fixes the field
 * offsets and writes a provisional header; append() fills a blank record by field type, and
 * commit() ends the table and rewrites the header with the final count. Values that do not fit
 * their field throw. m_count rises only after a record is written, which is why the messages name
 * the current record as m_count + 1.
 */
#include "platform/dbf/Dbf.h"

#include "platform/text/Ascii.h"
#include "platform/text/Cp1250.h"

#include <QDate>
#include <QDateTime>
#include <QFileInfo>
#include <QSaveFile>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>

namespace dbf {

namespace {

// A memo text starts on a block boundary and its record stores the block number, so block 3 begins
// at byte 1536.
constexpr int kBlock = 512;

// Stores the low bytes of value, least significant first: 0x0141 in two bytes becomes 41 01. The
// array must already reach at + bytes.
void putLe(QByteArray& b, qsizetype at, quint32 value, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        b[at + i] = char((value >> (8 * i)) & 0xFF);
}

// The value's text with the decimals as the general conversion writes it (the exact value rounded
// half away from zero) and the double that text reads back as, worked out in integers; false for
// more than four decimals or |v| * 10^decimals of 2^53 and more. |v| is m * 2^e with m below 2^53,
// so |v| * 10^decimals is m * 5^decimals (below 2^63) shifted by e + decimals bits.
bool fixedDigits(double v, int decimals, char* out, qsizetype* size, double* back)
{
    constexpr quint64 kFives[] = {1, 5, 25, 125, 625};
    constexpr double kPowers[] = {1.0, 10.0, 100.0, 1000.0, 10000.0};
    constexpr quint64 kLimit = quint64(1) << 53;
    if (decimals > 4)
        return false;
    int exponent = 0;
    const double fraction = std::frexp(std::fabs(v), &exponent);   // in [0.5, 1), or 0
    // For 0.125 with two decimals the fraction is 0.5 and the exponent -2, so product is 25 * 2^52
    // and shift is -53. The right shift gives 12 with a rest of exactly half, which rounds up to
    // 13 units: "0.13".
    const quint64 product = quint64(std::ldexp(fraction, 53)) * kFives[decimals];
    const int shift = exponent - 53 + decimals;
    quint64 units = 0;
    if (shift >= 0) {
        // The limit is shifted down instead of the product up, so the test itself cannot overflow.
        // 2^53 without decimals has product 2^52 and shift 1, meets the limit of 2^52 and is left
        // to the general conversion.
        if (shift >= 53 || product >= (kLimit >> shift))
            return false;
        units = product << shift;
    } else if (-shift < 64) {
        // right is 1 to 63 here, so both shifts are defined. The sign is handled apart, so
        // rounding the magnitude up at half goes away from zero.
        const int right = -shift;
        const quint64 rest = product & ((quint64(1) << right) - 1);
        units = (product >> right) + (rest >= (quint64(1) << (right - 1)) ? 1 : 0);
        if (units >= kLimit)
            return false;
    }   // else below half a unit: 0
    // units and 10^decimals are exact doubles: their quotient is the double nearest the text.
    const double unitsBack = double(units) / kPowers[decimals];
    *back = v < 0 ? -unitsBack : unitsBack;
    char digits[24];
    qsizetype n = std::to_chars(digits, digits + sizeof digits, units).ptr - digits;
    qsizetype at = 0;
    if (v < 0 && units != 0)   // no "-0.00"
        out[at++] = '-';
    // At least one digit before the point: "0.05".
    const qsizetype before = std::max<qsizetype>(n - decimals, 1);
    // 5 units with two decimals: n is 1, before is 1 and leading is 2, giving "0.05". 1234 units
    // have before 2 and leading 0, giving "12.34". Without decimals the loop ends before a point
    // is due.
    const qsizetype leading = before + decimals - n;   // zeros before the digits
    for (qsizetype i = 0; i < before + decimals; ++i) {
        if (i == before)
            out[at++] = '.';
        out[at++] = i < leading ? '0' : digits[i - leading];
    }
    *size = at;
    return true;
}

} // namespace

Writer::Writer(const QString& path, const std::vector<FieldLayout>& fields) : m_path(path)
{
    // Offsets count from the first field and leave out the deletion flag, which is why the record
    // length is one more than their sum.
    int offset = 0;
    for (const FieldLayout& wanted : fields) {
        Field f;
        // The header gives a name 11 bytes, the last of them a zero, so ten characters remain.
        // Uniqueness is checked on the shortened name.
        f.name = wanted.name.left(10);
        f.type = wanted.type;
        f.decimals = 0;
        switch (wanted.type) {
        case 'C': f.length = wanted.length; break;
        case 'N': f.length = wanted.length; f.decimals = wanted.decimals; break;
        case 'D': f.length = 8; break;
        case 'L': f.length = 1; break;
        case 'M': f.length = 10; m_hasMemo = true; break;
        // An unknown type gets length 0 and is thereby refused by the length check below.
        default: f.length = 0;
        }
        bool nameOk = !f.name.isEmpty();
        for (QChar c : f.name)
            nameOk = nameOk && c.unicode() > 0x20 && c.unicode() < 0x7F;
        // A length up to 254 fits the single byte it has in the header. Decimals must leave room
        // for a digit and the point: a number 5 wide may have 3 decimals ("1.234") but not 4.
        const bool valid = nameOk && f.length >= 1 && f.length <= 254
            && (f.type != 'N' || (f.length <= 20 && f.decimals >= 0 && (f.decimals == 0 || f.decimals <= f.length - 2)));
        if (!valid)
            throw Error(QStringLiteral("Pole \"%1\" tabeli \"%2\" ma opis niedozwolony w tabeli dBASE (typ %3, długość %4, miejsca dziesiętne %5).")
                            .arg(wanted.name, QFileInfo(path).fileName(), QString(QChar::fromLatin1(wanted.type)))
                            .arg(wanted.length).arg(wanted.decimals));
        for (const Field& other : m_fields)
            if (other.name.compare(f.name, Qt::CaseInsensitive) == 0)
                throw Error(QStringLiteral("Nazwa pola \"%1\" tabeli \"%2\" skrócona do dziesięciu znaków (\"%3\") powtarza nazwę innego pola.")
                                .arg(wanted.name, QFileInfo(path).fileName(), f.name));
        f.offset = offset;
        offset += f.length;
        m_fields.push_back(f);
    }
    if (m_fields.empty())
        throw Error(QStringLiteral("Tabela \"%1\" musi mieć co najmniej jedno pole.").arg(QFileInfo(path).fileName()));
    m_recordLength = offset + 1;

    m_file = std::make_unique<QSaveFile>(path);
    if (!m_file->open(QIODevice::WriteOnly))
        failWrite(*m_file);
    // This header carries the count so far. Its size depends only on the field list, which no
    // longer changes, so commit() can overwrite it in place without touching the records.
    if (m_file->write(header()) < 0)
        failWrite(*m_file);
    if (m_hasMemo) {
        m_memoPath = QFileInfo(path).dir().filePath(memoFileName(path));
        m_memoFile = std::make_unique<QSaveFile>(m_memoPath);
        if (!m_memoFile->open(QIODevice::WriteOnly))
            failWrite(*m_memoFile);
        // The header block: the next free block, updated by commit().
        if (m_memoFile->write(QByteArray(kBlock, '\0')) < 0)
            failWrite(*m_memoFile);
    }
}

Writer::~Writer() = default;

// Throws in every case, so callers need no return after it.
void Writer::failWrite(const QFileDevice& file) const
{
    throw Error(QStringLiteral("Nie można zapisać pliku \"%1\": %2").arg(file.fileName(), file.errorString()));
}

QByteArray Writer::header() const
{
    QByteArray h(32, '\0');
    const QDate today = QDate::currentDate();
    h[0] = char(m_hasMemo ? 0x83 : 0x03);
    // The year is held as an offset from 1900 in one byte: 2024 is stored as 124.
    h[1] = char(today.year() - 1900);
    h[2] = char(today.month());
    h[3] = char(today.day());
    putLe(h, 4, quint32(m_count), 4);
    // The header's own length: 32 fixed bytes, 32 for each field and the closing 0x0D, so three
    // fields make 129.
    putLe(h, 8, quint32(32 + 32 * m_fields.size() + 1), 2);
    putLe(h, 10, quint32(m_recordLength), 2);
    h[29] = char(0xC8);
    // One 32-byte description per field. Names were limited to printable ASCII, so toLatin1()
    // gives one byte per character and at least one zero follows the name.
    for (const Field& f : m_fields) {
        QByteArray d(32, '\0');
        const QByteArray name = f.name.toLatin1();
        d.replace(0, name.size(), name);
        d[11] = f.type;
        d[16] = char(f.length);
        d[17] = char(f.decimals);
        h += d;
    }
    h += '\x0D';
    return h;
}

QByteArray Writer::encodeText(const Field& field, const QString& value) const
{
    bool representable = true;
    const QByteArray bytes = text::toCp1250(value, &representable);
    if (!representable)
        throw Error(QStringLiteral("Tekst w polu %1 (rekord %2) zawiera znaki, których nie ma w stronie kodowej Windows-1250.")
                        .arg(field.name).arg(m_count + 1));
    return bytes;
}

qint64 Writer::appendMemo(const QByteArray& text)
{
    // 0x1A ends a memo text in the file, so one inside the text would cut it short when read back.
    if (text.contains('\x1A'))
        throw Error(QStringLiteral("Niepoprawna wartość w polu notatek (rekord %1): znak końca notatki w tekście.").arg(m_count + 1));
    QByteArray block = text + "\x1A\x1A";
    // Rounds up to whole blocks: 510 bytes and the two end marks fill one block, while 511 make
    // 513 and take two, the rest padded with zeros.
    const qsizetype blocks = (block.size() + kBlock - 1) / kBlock;
    block.append(QByteArray(blocks * kBlock - block.size(), '\0'));
    if (m_memoFile->write(block) < 0)
        failWrite(*m_memoFile);
    const qint64 at = m_nextBlock;
    m_nextBlock += blocks;
    return at;
}

void Writer::putText(const Field& field, const QString& value, char* out) const
{
    // ASCII, most texts, is its own bytes: copied straight into the record.
    const char16_t* chars = QStringView(value).utf16();
    const qsizetype size = value.size();
    const bool ascii = text::isAscii(value);
    const QByteArray bytes = ascii ? QByteArray() : encodeText(field, value);
    // The width is a number of bytes and is checked before anything is copied, since out has room
    // for the field only and the next field follows it. A shorter text keeps the record's blanks
    // behind it.
    if ((ascii ? size : bytes.size()) > field.length)
        throw Error(QStringLiteral("Tekst w polu %1 (rekord %2) jest dłuższy niż szerokość pola (%3).")
                        .arg(field.name).arg(m_count + 1).arg(field.length));
    if (ascii)
        std::transform(chars, chars + size, out, [](char16_t c) { return char(c); });
    else
        std::memcpy(out, bytes.constData(), size_t(bytes.size()));
}

void Writer::putNumber(const Field& field, const QVariant& value, char* out) const
{
    // A 64-bit integer with its sign, a point and at most 18 decimals (a field is at most 20 wide),
    // or an amount below 2^53 with its point and at most four decimals.
    char digits[48];
    QByteArray formatted;   // the text of the other amounts
    qsizetype size = 0;
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
        // Integers skip the conversion to double, which is exact only up to 2^53. With two
        // decimals, 7 becomes "7.00".
        size = std::to_chars(digits, digits + sizeof digits, value.toLongLong()).ptr - digits;
        if (field.decimals > 0) {
            digits[size++] = '.';
            std::fill_n(digits + size, field.decimals, '0');
            size += field.decimals;
        }
        break;
    default: {
        bool ok = false;
        const double v = value.typeId() == QMetaType::QString ? value.toString().trimmed().toDouble(&ok) : value.toDouble(&ok);
        if (!ok || !std::isfinite(v) || value.typeId() == QMetaType::Bool)
            throw refused(field, value);
        double back = 0;
        // The integer route covers up to four decimals and amounts below its limit; others take
        // the slower general conversion and are read back to get the same check.
        if (!fixedDigits(v, field.decimals, digits, &size, &back)) {
            formatted = QByteArray::number(v, 'f', field.decimals);
            back = formatted.toDouble();
            if (back == 0)
                formatted = QByteArray::number(0.0, 'f', field.decimals);   // no "-0.00"
            size = formatted.size();
        }
        // Digits beyond the decimals are not rounded away: they would be a different amount.
        if (std::fabs(back - v) > 1e-9 * std::max(1.0, std::fabs(v)))
            throw Error(QStringLiteral("Liczba %1 w polu %2 (rekord %3) ma więcej cyfr po przecinku, niż mieści pole (%4).")
                            .arg(QString::number(v, 'g', 17), field.name).arg(m_count + 1).arg(field.decimals));
    }
    }
    const char* const text = formatted.isNull() ? digits : formatted.constData();
    if (size > field.length)
        throw Error(QStringLiteral("Liczba %1 nie mieści się w polu %2 (rekord %3) o szerokości %4.")
                        .arg(QString::fromLatin1(text, size), field.name).arg(m_count + 1).arg(field.length));
    // Numbers stand at the right edge of the field, with the record's blanks before them. The sign
    // and the point count towards the width: "-12.50" needs six.
    std::memcpy(out + field.length - size, text, size_t(size));
}

// Returns the error instead of throwing it, so the throw stays visible in the caller's flow.
Error Writer::refused(const Field& field, const QVariant& value) const
{
    return Error(QStringLiteral("Niepoprawna wartość w polu %1 (rekord %2): %3.").arg(field.name).arg(m_count + 1).arg(value.toString()));
}

void Writer::putValue(const Field& field, const QVariant& value, char* out)
{
    // out holds the field's width of blanks: a null or empty value leaves them.
    const bool null = !value.isValid() || value.isNull();
    if (null && field.type != 'M')
        return;
    switch (field.type) {
    case 'C':
        // A text is taken as it is held, without a conversion to text.
        if (value.typeId() == QMetaType::QString)
            putText(field, *static_cast<const QString*>(value.constData()), out);
        else
            putText(field, value.toString(), out);
        return;
    case 'N':
        // A blank text counts as no number and leaves the field empty; without this test
        // putNumber() would refuse it.
        if (value.typeId() == QMetaType::QString && value.toString().trimmed().isEmpty())
            return;
        putNumber(field, value, out);
        return;
    case 'D': {
        QDate date;
        if (value.typeId() == QMetaType::QDate)
            date = value.toDate();
        else if (value.typeId() == QMetaType::QDateTime)
            date = value.toDateTime().date();
        else if (value.typeId() == QMetaType::QString) {
            const QString t = value.toString().trimmed();
            if (t.isEmpty())
                return;
            // Ten characters are the date part, so a text with a time such as "2024-03-05T10:00"
            // is accepted and its time dropped.
            date = QDate::fromString(t.left(10), Qt::ISODate);
        }
        // The year has four places in the field, which limits it to 1 to 9999.
        if (!date.isValid() || date.year() < 1 || date.year() > 9999)
            throw refused(field, value);
        // yyyyMMdd, the year of four digits
        int parts[3];
        date.getDate(&parts[0], &parts[1], &parts[2]);
        // Fills the eight places from the last one back: day, month, then year, each from its
        // lowest digit. 5 March 2024 comes out as "20240305", with the zeros supplied by the fixed
        // widths.
        for (int at = 7, i = 2; i >= 0; --i)
            for (int n = parts[i], w = i == 0 ? 4 : 2; w > 0; --w, n /= 10)
                out[at--] = char('0' + n % 10);
        return;
    }
    case 'L': {
        if (value.typeId() == QMetaType::Bool) {
            *out = value.toBool() ? 'T' : 'N';
            return;
        }
        // Other types are judged by their text, so the number 1 counts as true. False is stored as
        // 'N', also when it came as "F" or "0".
        const QString t = value.toString().trimmed().toUpper();
        if (t.isEmpty())
            return;
        if (t == u"T" || t == u"Y" || t == u"1" || t == u"TRUE")
            *out = 'T';
        else if (t == u"N" || t == u"F" || t == u"0" || t == u"FALSE")
            *out = 'N';
        else
            throw refused(field, value);
        return;
    }
    case 'M': {
        const QString t = null ? QString() : value.toString();
        if (t.isEmpty())
            return;
        // The text is encoded first, so one that Windows-1250 cannot hold throws before the memo
        // file is touched. The record itself gets only the block number, aligned right.
        const qint64 block = appendMemo(encodeText(field, t));
        char digits[24];
        const qsizetype size = std::to_chars(digits, digits + sizeof digits, block).ptr - digits;
        if (size > field.length)   // ten digits of 512-byte blocks: a memo file of terabytes
            failWrite(*m_memoFile);
        std::memcpy(out + field.length - size, digits, size_t(size));
        return;
    }
    }
}

void Writer::append(const QVariantList& values)
{
    if (!m_file)
        throw Error(QStringLiteral("Tabela \"%1\" jest już zapisana.").arg(m_path));
    // Every value is written into the record's blanks at its offset, after the deletion flag.
    m_record.fill(' ', m_recordLength);
    char* const record = m_record.data() + 1;
    // A refused record leaves its memo text in the memo file unreferenced, before the next one's.
    static const QVariant missing;
    // A list shorter than the fields leaves the remaining ones blank, and surplus values are
    // ignored. If a value throws, neither the table file nor m_count has changed, so the next
    // append() takes the same record number.
    for (size_t i = 0; i < m_fields.size(); ++i)
        putValue(m_fields[i], i < size_t(values.size()) ? values[qsizetype(i)] : missing, record + m_fields[i].offset);
    if (m_file->write(m_record) < 0)
        failWrite(*m_file);
    ++m_count;
}

void Writer::commit()
{
    if (!m_file)
        return;
    // The end mark has to go out while the file still stands behind the last record; only then may
    // it seek back to the header.
    if (m_file->write("\x1A", 1) < 0 || !m_file->seek(0) || m_file->write(header()) < 0)
        failWrite(*m_file);
    if (m_memoFile) {
        QByteArray next(4, '\0');
        putLe(next, 0, quint32(m_nextBlock), 4);
        if (!m_memoFile->seek(0) || m_memoFile->write(next) < 0)
            failWrite(*m_memoFile);
        // The memo file is put in place before the table, so a failure here keeps a table that
        // refers to the new blocks from replacing the old one.
        if (!m_memoFile->commit())
            failWrite(*m_memoFile);
    }
    if (!m_file->commit())
        failWrite(*m_file);
    // A null m_file marks the table as finished: append() throws from now on and another commit()
    // returns at once.
    m_file.reset();
    m_memoFile.reset();
}

} // namespace dbf
