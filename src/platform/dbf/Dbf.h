#pragma once
// dBASE tables, the members of exchange archives: a reader of dBASE III and IV tables with their
// memo files, and a writer of dBASE III+ tables. Text is Windows-1250 in the files.

#include "platform/db/connection/DbError.h"
#include "platform/dbf/FileBytes.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <array>
#include <cstring>
#include <memory>
#include <optional>
#include <vector>

class QSaveFile;

namespace dbf {

// A table that cannot be read or written. Derived from the database layer's error, so that the
// handlers of a read report it as they report a failing table.
class Error : public db::Error {
public:
    explicit Error(QString message) : db::Error(std::move(message)) {}
};

// One column: type 'C', 'N', 'F', 'D', 'L' or 'M'; the width in the record and, for numbers, the
// digits after the point.
struct Field {
    QString name;
    char type = 'C';
    int length = 0;
    int decimals = 0;
    int offset = 0;   // of the value in the record, after the deletion flag (the reader's)
};

// Whether n bytes at a and at b are the same, compared a word at a time: readers of records compare
// most values with the same field's in the record before.
inline bool sameBytes(const char* a, const char* b, size_t n)
{
    for (; n >= 8; a += 8, b += 8, n -= 8) {
        quint64 x, y;
        std::memcpy(&x, a, 8);
        std::memcpy(&y, b, 8);
        if (x != y)
            return false;
    }
    for (; n > 0; ++a, ++b, --n)
        if (*a != *b)
            return false;
    return true;
}

// Whether two views hold the same bytes, as == tells, compared as above.
inline bool sameBytes(QByteArrayView a, QByteArrayView b)
{
    return a.size() == b.size() && sameBytes(a.data(), b.data(), size_t(a.size()));
}

// The file of that name in the folder, whatever the case of its letters; empty when missing.
QString findFileAnyCase(const QString& folder, const QString& fileName);
// The same for many names in one folder that does not change meanwhile: the folder is listed once,
// at the first name asked, and a name asked again has its first answer. Where no file system could
// match a name otherwise than by the case of its ASCII letters (the name and every listed one
// ASCII, the name of letters, digits, "_", "-" and dots) the listing answers for it: missing when
// no file's name folds to it, else as asked or as listed by whether the folder's file system tells
// letter cases apart, asked of it once.
class FolderFiles {
public:
    explicit FolderFiles(const QString& folder);
    QString find(const QString& fileName) const;

private:
    void list() const;
    // Whether names in other letter cases open the same file; unknown when no listed name has a
    // letter.
    std::optional<bool> caseBlind() const;
    QString lookUp(const QString& fileName) const;

    QDir m_dir;
    // The folder's entries as listed, folders too; its files by their case-folded names.
    mutable QSet<QString> m_names;
    mutable QHash<QString, QString> m_byFoldedName;
    mutable bool m_asciiNames = true;   // the folder listed, and every name in it ASCII
    mutable bool m_listed = false;
    mutable std::optional<bool> m_caseBlind;
    mutable bool m_caseBlindAsked = false;
    // The answers given, by the name asked.
    mutable QHash<QString, QString> m_found;
};
// The memo file's name beside a table: its name with ".DBT", ".dbt" beside a lower-case ".dbf".
QString memoFileName(const QString& tablePath);

// An open table. The whole file is checked when it opens (header, field descriptors, record length,
// record count against the file size, every value and memo pointer of the live records); values are
// decoded from the record bytes when asked for. Records marked deleted are not seen.
//
// Values: C and M as text (trailing blanks dropped), N without decimals as int (width up to 9) or
// qlonglong, other N and F as double, D as QDate, L as the flag "T" or "N". A value of blanks (and
// a date of zeros, an unknown logical "?", a memo without block) is null.
class Reader {
public:
    enum class Check {
        Everything,   // every record too, and the memo file
        Structure,    // header, descriptors and sizes only, for a look at the field names (memo values null)
    };
    // Throws dbf::Error "Plik "…" nie jest poprawną tabelą dBASE: …." on any fault.
    explicit Reader(const QString& path, Check check = Check::Everything);
    ~Reader();
    Reader(const Reader&) = delete;
    Reader& operator=(const Reader&) = delete;

    const QString& path() const { return m_path; }
    quint8 version() const { return m_version; }
    quint8 languageByte() const { return m_language; }
    const std::vector<Field>& fields() const { return m_fields; }
    // The field names in their order, each ended by a NUL (which no name holds): two tables have
    // the same text exactly when their fields have the same names in the same order.
    QByteArrayView fieldNames() const { return m_fieldNames; }
    // Case-insensitive; -1 when the table has no such field.
    int fieldIndex(const QString& name) const;
    bool hasMemo() const;
    // The memo file found beside the table; empty without memo fields.
    const QString& memoPath() const { return m_memoPath; }

    // Live records, 0-based; the number as stored in the file (1-based, deleted ones counted).
    int recordCount() const { return int(m_live.size()); }
    int recordNumber(int record) const { return m_live[size_t(record)] + 1; }
    QVariant value(int record, int field) const;
    // Whether the field's values are doubles (F, and N with decimals or wider than 19 digits).
    bool holdsReal(int field) const;
    // The value of such a field as value() gives it, with its refusals, held by no QVariant;
    // nothing for blanks.
    std::optional<double> realValue(int record, int field) const;
    // The value of a text field as value() gives it, where its UTF-8 is the record's own bytes
    // (every byte printable ASCII, in a code page that keeps those): the bytes, trimmed as value()
    // trims them, empty for its null. Nothing for another field, or a text that must be decoded.
    std::optional<QByteArrayView> plainText(int record, int field) const;
    // The value as the file holds it, decoded but not trimmed (index expressions join these).
    QString rawText(int record, int field) const;
    // The value's bytes in the record, undecoded: equal bytes give an equal value.
    QByteArrayView rawBytes(int record, int field) const { return bytes(m_live[size_t(record)], m_fields[size_t(field)]); }
    // The whole record's bytes after its deletion flag: a field's are at its offset, its length long.
    QByteArrayView recordBytes(int record) const
    {
        return m_data.sliced(recordStart(m_live[size_t(record)]) + 1, m_recordLength - 1);
    }

private:
    [[noreturn]] void fail(const QString& reason) const;
    void readHeader();
    // Gives every field its name, from the names' text.
    void nameFields();
    void openMemo();
    // previous: the live record checked before it, -1 for the first; checked: the fields whose
    // values can be wrong, in their order.
    void checkRecord(int physical, int previous, const std::vector<int>& checked);
    // Where a record starts in the file: its deletion flag.
    qsizetype recordStart(int physical) const { return m_headerLength + qsizetype(physical) * m_recordLength; }
    QByteArrayView bytes(int physical, const Field& field) const
    {
        return m_data.sliced(recordStart(physical) + 1 + field.offset, field.length);
    }
    QVariant decode(int physical, int fieldIndex, bool* ok) const;
    // Refuses a number of more decimals than the field holds.
    void checkDecimals(int physical, const Field& field, QByteArrayView text, int significant) const;
    QString decodeText(QByteArrayView bytes) const;
    // The memo text at a block; ok false when the block is not in the memo file.
    QByteArrayView memoAt(qint64 block, bool* ok) const;

    QString m_path;
    FileBytes m_dataFile;
    FileBytes m_memoFile;
    QByteArrayView m_data;
    QByteArrayView m_memo;
    quint8 m_version = 0;
    quint8 m_language = 0;
    QByteArray m_codec;   // empty: Windows-1250
    bool m_keepsAscii = false;   // the code page decodes each printable ASCII byte to itself
    int m_headerLength = 0;
    int m_recordLength = 0;
    qint64 m_storedCount = 0;
    std::vector<Field> m_fields;
    QByteArray m_fieldNames;
    // The fields by their case-folded names (printable ASCII, at most 11, the rest zeros), in the
    // names' order: members are asked for their fields by name over and over, and a member of fifty
    // fields opens without a text or a table entry made for each name.
    struct FoldedName {
        std::array<char, 11> name;
        int field;
    };
    std::vector<FoldedName> m_byFoldedName;
    std::vector<int> m_live;
    QString m_memoPath;
    int m_blockSize = 512;
};

// The description of a column to write; the name is cut to ten characters.
struct FieldLayout {
    QString name;
    char type = 'C';   // C, N, D, L, M
    int length = 0;    // C: 1-254, N: 1-20; D, L and M take their fixed widths
    int decimals = 0;
};

// A new dBASE III+ table (0x83 with a memo file, 0x03 without; language byte 0xC8), written under a
// temporary name and put in place by commit(): destroyed without it, nothing is written. Nothing is
// ever cut to fit: a text wider than its field, a number that does not fit its width, a name that
// cuts to a duplicate is a dbf::Error naming the field. The memo file takes the table's name with
// ".DBT" (".dbt" beside a lower-case ".dbf").
class Writer {
public:
    Writer(const QString& path, const std::vector<FieldLayout>& fields);
    ~Writer();
    Writer(const Writer&) = delete;
    Writer& operator=(const Writer&) = delete;

    const std::vector<Field>& fields() const { return m_fields; }
    // Values by field position (missing ones are null): C and M text, N numbers, D QDate or
    // QDateTime (its date), L bool or a flag text ("T"/"N", also "Y"/"F").
    void append(const QVariantList& values);
    int recordCount() const { return m_count; }
    void commit();

private:
    // Each writes the value into out, the field's width of blanks in the record.
    void putValue(const Field& field, const QVariant& value, char* out);
    void putText(const Field& field, const QString& value, char* out) const;
    void putNumber(const Field& field, const QVariant& value, char* out) const;
    Error refused(const Field& field, const QVariant& value) const;
    QByteArray encodeText(const Field& field, const QString& value) const;
    qint64 appendMemo(const QByteArray& text);
    [[noreturn]] void failWrite(const QFileDevice& file) const;
    QByteArray header() const;

    QString m_path;
    QString m_memoPath;
    std::vector<Field> m_fields;
    int m_recordLength = 1;
    int m_count = 0;
    bool m_hasMemo = false;
    qint64 m_nextBlock = 1;
    std::unique_ptr<QSaveFile> m_file;
    std::unique_ptr<QSaveFile> m_memoFile;
    QByteArray m_record;   // the record being written, kept from one to the next
};

} // namespace dbf
