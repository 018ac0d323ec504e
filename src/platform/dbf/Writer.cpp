#include "platform/dbf/Dbf.h"

#include "platform/text/Cp1250.h"

#include <QDate>
#include <QDateTime>
#include <QFileInfo>
#include <QSaveFile>

#include <cmath>

namespace dbf {

namespace {

constexpr int kBlock = 512;

void putLe(QByteArray& b, qsizetype at, quint32 value, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        b[at + i] = char((value >> (8 * i)) & 0xFF);
}

bool isTypeOf(const QVariant& v, std::initializer_list<QMetaType::Type> types)
{
    for (QMetaType::Type t : types)
        if (v.metaType().id() == t)
            return true;
    return false;
}

} // namespace

Writer::Writer(const QString& path, const std::vector<FieldLayout>& fields) : m_path(path)
{
    int offset = 0;
    for (const FieldLayout& wanted : fields) {
        Field f;
        f.name = wanted.name.left(10);
        f.type = wanted.type;
        f.decimals = 0;
        switch (wanted.type) {
        case 'C': f.length = wanted.length; break;
        case 'N': f.length = wanted.length; f.decimals = wanted.decimals; break;
        case 'D': f.length = 8; break;
        case 'L': f.length = 1; break;
        case 'M': f.length = 10; m_hasMemo = true; break;
        default: f.length = 0;
        }
        bool nameOk = !f.name.isEmpty();
        for (QChar c : f.name)
            nameOk = nameOk && c.unicode() > 0x20 && c.unicode() < 0x7F;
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

void Writer::failWrite(const QFileDevice& file) const
{
    throw Error(QStringLiteral("Nie można zapisać pliku \"%1\": %2").arg(file.fileName(), file.errorString()));
}

QByteArray Writer::header() const
{
    QByteArray h(32, '\0');
    const QDate today = QDate::currentDate();
    h[0] = char(m_hasMemo ? 0x83 : 0x03);
    h[1] = char(today.year() - 1900);
    h[2] = char(today.month());
    h[3] = char(today.day());
    putLe(h, 4, quint32(m_count), 4);
    putLe(h, 8, quint32(32 + 32 * m_fields.size() + 1), 2);
    putLe(h, 10, quint32(m_recordLength), 2);
    h[29] = char(0xC8);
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
    if (text.contains('\x1A'))
        throw Error(QStringLiteral("Niepoprawna wartość w polu notatek (rekord %1): znak końca notatki w tekście.").arg(m_count + 1));
    QByteArray block = text + "\x1A\x1A";
    const qsizetype blocks = (block.size() + kBlock - 1) / kBlock;
    block.append(QByteArray(blocks * kBlock - block.size(), '\0'));
    if (m_memoFile->write(block) < 0)
        failWrite(*m_memoFile);
    const qint64 at = m_nextBlock;
    m_nextBlock += blocks;
    return at;
}

QByteArray Writer::encodeValue(const Field& field, const QVariant& value)
{
    const bool null = !value.isValid() || value.isNull();
    const auto refuse = [&] {
        return Error(QStringLiteral("Niepoprawna wartość w polu %1 (rekord %2): %3.")
                         .arg(field.name).arg(m_count + 1).arg(value.toString()));
    };
    switch (field.type) {
    case 'C': {
        if (null)
            return QByteArray(field.length, ' ');
        QByteArray bytes = encodeText(field, value.toString());
        if (bytes.size() > field.length)
            throw Error(QStringLiteral("Tekst w polu %1 (rekord %2) jest dłuższy niż szerokość pola (%3).")
                            .arg(field.name).arg(m_count + 1).arg(field.length));
        return bytes.leftJustified(field.length, ' ');
    }
    case 'N': {
        if (null || (value.typeId() == QMetaType::QString && value.toString().trimmed().isEmpty()))
            return QByteArray(field.length, ' ');
        QByteArray digits;
        if (isTypeOf(value, {QMetaType::Int, QMetaType::LongLong, QMetaType::UInt, QMetaType::ULongLong,
                             QMetaType::Short, QMetaType::UShort})) {
            digits = QByteArray::number(value.toLongLong());
            if (field.decimals > 0)
                digits += '.' + QByteArray(field.decimals, '0');
        } else {
            bool ok = false;
            double v = value.typeId() == QMetaType::QString ? value.toString().trimmed().toDouble(&ok) : value.toDouble(&ok);
            if (!ok || !std::isfinite(v) || isTypeOf(value, {QMetaType::Bool}))
                throw refuse();
            digits = QByteArray::number(v, 'f', field.decimals);
            // Digits beyond the decimals are not rounded away: they would be a different amount.
            const double back = digits.toDouble();
            if (std::fabs(back - v) > 1e-9 * std::max(1.0, std::fabs(v)))
                throw Error(QStringLiteral("Liczba %1 w polu %2 (rekord %3) ma więcej cyfr po przecinku, niż mieści pole (%4).")
                                .arg(QString::number(v, 'g', 17), field.name).arg(m_count + 1).arg(field.decimals));
            if (back == 0)
                digits = QByteArray::number(0.0, 'f', field.decimals);   // no "-0.00"
        }
        if (digits.size() > field.length)
            throw Error(QStringLiteral("Liczba %1 nie mieści się w polu %2 (rekord %3) o szerokości %4.")
                            .arg(QString::fromLatin1(digits), field.name).arg(m_count + 1).arg(field.length));
        return digits.rightJustified(field.length, ' ');
    }
    case 'D': {
        if (null)
            return QByteArray(8, ' ');
        QDate date;
        if (value.typeId() == QMetaType::QDate)
            date = value.toDate();
        else if (value.typeId() == QMetaType::QDateTime)
            date = value.toDateTime().date();
        else if (value.typeId() == QMetaType::QString) {
            const QString t = value.toString().trimmed();
            if (t.isEmpty())
                return QByteArray(8, ' ');
            date = QDate::fromString(t.left(10), Qt::ISODate);
        }
        if (!date.isValid() || date.year() < 1 || date.year() > 9999)
            throw refuse();
        return date.toString(QStringLiteral("yyyyMMdd")).toLatin1();
    }
    case 'L': {
        if (null)
            return QByteArray(1, ' ');
        if (value.typeId() == QMetaType::Bool)
            return value.toBool() ? "T" : "N";
        const QString t = value.toString().trimmed().toUpper();
        if (t.isEmpty())
            return QByteArray(1, ' ');
        if (t == u"T" || t == u"Y" || t == u"1" || t == u"TRUE")
            return "T";
        if (t == u"N" || t == u"F" || t == u"0" || t == u"FALSE")
            return "N";
        throw refuse();
    }
    case 'M': {
        const QString t = null ? QString() : value.toString();
        if (t.isEmpty())
            return QByteArray(10, ' ');
        return QByteArray::number(appendMemo(encodeText(field, t))).rightJustified(10, ' ');
    }
    }
    return {};
}

void Writer::append(const QVariantList& values)
{
    if (!m_file)
        throw Error(QStringLiteral("Tabela \"%1\" jest już zapisana.").arg(m_path));
    QByteArray record;
    record.reserve(m_recordLength);
    record += ' ';
    // A refused record leaves its memo text in the memo file unreferenced, before the next one's.
    for (size_t i = 0; i < m_fields.size(); ++i)
        record += encodeValue(m_fields[i], i < size_t(values.size()) ? values[qsizetype(i)] : QVariant());
    if (m_file->write(record) < 0)
        failWrite(*m_file);
    ++m_count;
}

void Writer::commit()
{
    if (!m_file)
        return;
    if (m_file->write("\x1A", 1) < 0 || !m_file->seek(0) || m_file->write(header()) < 0)
        failWrite(*m_file);
    if (m_memoFile) {
        QByteArray next(4, '\0');
        putLe(next, 0, quint32(m_nextBlock), 4);
        if (!m_memoFile->seek(0) || m_memoFile->write(next) < 0)
            failWrite(*m_memoFile);
        if (!m_memoFile->commit())
            failWrite(*m_memoFile);
    }
    if (!m_file->commit())
        failWrite(*m_file);
    m_file.reset();
    m_memoFile.reset();
}

} // namespace dbf
