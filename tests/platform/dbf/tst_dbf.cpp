// dBASE members: what the writer writes reads back the same here and in two outside readers, tables
// of other writers (python3-dbf, dBASE IV with its memo blocks) read correctly, damaged members are
// refused whole with the reason, and a member serves as a read-only data set.

#include "platform/dbf/Dbf.h"
#include "platform/dbf/Table.h"

#include "PythonDbf.h"
#include "TestMain.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTemporaryDir>
#include <QTest>

#include <bit>
#include <limits>

namespace {

// Every value the way the outside readers' scripts print it: blank texts as null, dates as ISO
// text, numbers as numbers, logicals as "T"/"N".
const char* const kNormalize = R"(
import datetime
def norm(v):
    if isinstance(v, bool): return 'T' if v else 'N'
    if isinstance(v, str): v = v.rstrip(' '); return v if v else None
    if isinstance(v, (datetime.date,)): return v.isoformat()
    return v
)";

// Brings a value of the reader to the form norm() gives in the scripts, so that one expected array
// serves all readers. Whole numbers become doubles as JSON holds them; 1234567890123456 is below
// 2^53 and loses nothing.
QJsonValue normalized(const QVariant& v)
{
    if (!v.isValid() || v.isNull())
        return QJsonValue::Null;
    if (v.typeId() == QMetaType::QDate)
        return v.toDate().toString(Qt::ISODate);
    // An empty text counts as null, because norm() returns None for a text that is empty once its
    // blanks are stripped.
    if (v.typeId() == QMetaType::QString)
        return v.toString().isEmpty() ? QJsonValue(QJsonValue::Null) : QJsonValue(v.toString());
    return v.toDouble();
}

// One inner array for each record the reader counts, with the values in the order of the table's
// fields. Records marked as deleted are not counted, so they leave no row.
QJsonArray readWithDbf(const QString& path)
{
    const dbf::Reader reader(path);
    QJsonArray rows;
    for (int r = 0; r < reader.recordCount(); ++r) {
        QJsonArray row;
        for (int f = 0; f < int(reader.fields().size()); ++f)
            row.append(normalized(reader.value(r, f)));
        rows.append(row);
    }
    return rows;
}

// The script runs after the definition of norm(), finds the table's path in sys.argv[1] and must
// print a single JSON array. When it fails, its output goes to the test log and the result is an
// array holding one text, which equals no expected array of rows.
QJsonArray readWithPython(const QString& script, const QString& path)
{
    bool ok = false;
    const QString out = pythondbf::run(QString::fromLatin1(kNormalize) + script, {path}, &ok);
    if (!ok)
        qWarning().noquote() << out;
    return ok ? QJsonDocument::fromJson(out.toUtf8()).array() : QJsonArray{QStringLiteral("script failed")};
}

// A file that cannot be opened gives an empty array, the same as an empty file.
QByteArray fileBytes(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Replaces the whole file, so a shortened member keeps no tail of its old bytes. The file closes
// as the function ends, and a reader opened afterwards sees all that was written.
void putBytes(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

// The number's lowest byte comes first, as dBASE headers store it: le(1024, 2) gives 00 04. The
// size is at most 4, the width of the value being shifted.
QByteArray le(quint32 value, int size)
{
    QByteArray b;
    for (int i = 0; i < size; ++i)
        b += char((value >> (8 * i)) & 0xFF);
    return b;
}

// One field as header() writes it. Length and decimals take one byte each in the table, so neither
// may pass 255.
struct Descriptor {
    QByteArray name;
    char type;
    int length;
    int decimals = 0;
};

// A table header and descriptors as another program writes them.
QByteArray header(quint8 version, quint8 language, int records, const QList<Descriptor>& fields)
{
    // The count starts at 1 for the deletion flag that leads every record: a single field of 5
    // characters makes records of 6 bytes.
    int recordLength = 1;
    for (const Descriptor& f : fields)
        recordLength += f.length;
    QByteArray h(32, '\0');
    h[0] = char(version);
    // Bytes 1 to 3 of a dBASE header hold the day of the last update: the year less 1900, the
    // month and the day.
    h[1] = 124;
    h[2] = 5;
    h[3] = 17;
    h.replace(4, 4, le(quint32(records), 4));
    // The header's length takes in its own 32 bytes, 32 for each descriptor and the closing 0D: 65
    // with one field. Records begin at that offset.
    h.replace(8, 2, le(quint32(32 + 32 * fields.size() + 1), 2));
    h.replace(10, 2, le(quint32(recordLength), 2));
    h[28] = 1;   // an .mdx file is said to exist: the reader does not care
    h[29] = char(language);
    for (const auto& [name, type, length, decimals] : fields) {
        QByteArray d(32, '\0');
        // Replacing as many bytes as the name has keeps the descriptor at 32 bytes and leaves NULs
        // after the name. A name may take 10 bytes at most, since byte 11 is the type.
        d.replace(0, name.size(), name);
        d[11] = type;
        d[16] = char(length);
        d[17] = char(decimals);
        h += d;
    }
    return h + '\x0D';
}

// Three N fields cover the different ways a number is kept: with decimals, whole, and whole with
// room for 19 characters. D, L and M give no length, as the format fixes it at 8, 1 and 10. The
// values in writeEveryType() and everyTypeExpected() follow this order.
const std::vector<dbf::FieldLayout> kEveryType{
    {"NAZWA", 'C', 40}, {"KWOTA", 'N', 17, 2}, {"ILE", 'N', 11}, {"DUZA", 'N', 19},
    {"DATA", 'D'},      {"FLAGA", 'L'},        {"OPIS", 'M'}};

// Lines of 31 or 32 characters, 1270 in all, one byte each in Windows-1250. That is more than two
// 512-byte blocks of a dBASE III memo file, so the text has to be read across block borders, its
// line ends included.
QString longMemo()
{
    QString text;
    for (int i = 0; i < 40; ++i)
        text += QStringLiteral("Wiersz %1: źdźbło, łąka, Łódź.\r\n").arg(i);
    return text;
}

// Three records: every field filled, every field blank, and values given in other types than the
// field's own, such as a date with a time and a logical as text. The table is complete only after
// commit().
void writeEveryType(const QString& path)
{
    dbf::Writer writer(path, kEveryType);
    writer.append({QStringLiteral("Zażółć gęślą jaźń"), -1234.56, -42, qlonglong(1234567890123456), QDate(2024, 3, 31),
                   true, longMemo()});
    // An empty list of values is a record with all its fields blank.
    writer.append({});
    writer.append({QStringLiteral("  odstęp"), 0.05, 0, QVariant(), QDateTime(QDate(2023, 12, 31), QTime(23, 59)),
                   QStringLiteral("N"), QStringLiteral("ą")});
    writer.commit();
}

// What writeEveryType() must read back as. The leading blanks of a text stay, the time of a date
// is dropped, and a logical comes back as the text T or N, not as a boolean.
QJsonArray everyTypeExpected()
{
    const QJsonValue null = QJsonValue::Null;
    return QJsonArray{
        QJsonArray{QStringLiteral("Zażółć gęślą jaźń"), -1234.56, -42, 1234567890123456.0, "2024-03-31", "T", longMemo()},
        QJsonArray{null, null, null, null, null, null, null},
        QJsonArray{QStringLiteral("  odstęp"), 0.05, 0, null, "2023-12-31", "N", QStringLiteral("ą")},
    };
}

// A member with a memo, for the faults to spoil.
QString writeMember(const QString& folder)
{
    // tableError() has this file name in its text, so the two must change together.
    const QString path = folder + QStringLiteral("/D4256101QV.DBF");
    // MemberBytes repeats the number and widths of these fields, and malformedMember() counts its
    // offsets from them: DZIAL at 0, R1 at 3, DATA at 20, UWAGI at 28.
    dbf::Writer writer(path, {{"DZIAL", 'C', 3}, {"R1", 'N', 17, 2}, {"DATA", 'D'}, {"UWAGI", 'M'}});
    writer.append({"801", 10.5, QDate(2024, 1, 31), QStringLiteral("pierwsza")});
    writer.append({"852", 20, QDate(2024, 2, 29), QStringLiteral("druga")});
    writer.commit();
    return path;
}

// The bytes of that member, for a test to change and write back.
struct MemberBytes {
    // 161 bytes: the header, four descriptors and the terminator, which is therefore byte 160.
    static constexpr int headerLength = 32 + 4 * 32 + 1;
    // 39 bytes: the deletion flag, then DZIAL, R1, DATA and the memo's block number.
    static constexpr int recordLength = 1 + 3 + 17 + 8 + 10;
    // Members are set up in the order they are declared: the folder has to exist before the path
    // is written into it, and the path before its bytes are read.
    QTemporaryDir dir;
    QString path = writeMember(dir.path());
    QByteArray bytes = fileBytes(path);

    // The value at an offset in a record's fields.
    void setField(int record, int offset, const QByteArray& value)
    {
        // Records count from 0 and the offset starts after the deletion flag: R1 of the second
        // record is at 161 + 39 + 1 + 3 = 204. A value as wide as its field leaves the file's
        // length and the other fields alone.
        bytes.replace(headerLength + record * recordLength + 1 + offset, value.size(), value);
    }
    // Changes to the bytes reach the file only here, so a test calls it before it opens a reader.
    void save() { putBytes(path, bytes); }
};

// The reader's full message around the given reason. The table's name is fixed, so a test using
// this must call its file D4256101QV.DBF.
QString tableError(const QString& message) { return QStringLiteral("Plik \"D4256101QV.DBF\" nie jest poprawną tabelą dBASE: %1.").arg(message); }

} // namespace

// Each test works in a temporary folder of its own, so none depends on the files of another or on
// the order they run in. Faults are made by changing the bytes of a good file, or by building a
// table with header(), since the writer itself would refuse to write them.
class tst_Dbf : public QObject {
    Q_OBJECT
private slots:
    void everyTypeReadsBackEverywhere()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("czlonek.dbf"));
        writeEveryType(path);
        const QByteArray bytes = fileBytes(path);
        // 0x83 marks a dBASE III table with a memo file; the table without one below must have
        // 0x03.
        QCOMPARE(quint8(bytes[0]), 0x83);
        // The language byte tells other programs the code page. Both scripts assert that they take
        // it for cp1250, without which the Polish letters would be decoded wrongly.
        QCOMPARE(quint8(bytes[29]), 0xC8);
        QCOMPARE(bytes.back(), '\x1A');
        QVERIFY(QFile::exists(dir.filePath(QStringLiteral("czlonek.dbt"))));

        // The same expected rows for all three readers: if only this program's reader agreed, the
        // writer and the reader could share a mistake and hide it.
        const QJsonArray expected = everyTypeExpected();
        QCOMPARE(readWithDbf(path), expected);
        QCOMPARE(readWithPython(QStringLiteral(
                     "from dbfread import DBF\n"
                     "t = DBF(sys.argv[1])\n"
                     "assert t.encoding == 'cp1250', t.encoding\n"
                     "print(json.dumps([[norm(v) for v in r.values()] for r in t]))\n"), path),
                 expected);
        QCOMPARE(readWithPython(QStringLiteral(
                     "import dbf\n"
                     "t = dbf.Table(sys.argv[1]); t.open(dbf.READ_ONLY)\n"
                     "assert t.codepage.name == 'cp1250', t.codepage\n"
                     "print(json.dumps([[norm(r[f]) for f in t.field_names] for r in t]))\n"), path),
                 expected);

        // Without a memo field there is no memo file and the version byte says so.
        const QString plain = dir.filePath(QStringLiteral("BEZ.DBF"));
        // Writing in the same folder is fine, as only names that match BEZ.* are listed. The
        // filter ignores case, so a memo file would show up in small letters too.
        dbf::Writer writer(plain, {{"KOD", 'C', 2}});
        writer.append({"01"});
        writer.commit();
        QCOMPARE(quint8(fileBytes(plain)[0]), 0x03);
        QCOMPARE(QDir(dir.path()).entryList({QStringLiteral("BEZ.*")}, QDir::Files), QStringList{QStringLiteral("BEZ.DBF")});
    }

    // The other direction: a table this program did not write. The empty record checks that blanks
    // in every type read as null, and the long note of 880 characters goes past one 512-byte memo
    // block.
    void readsTableOfPythonDbf()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("obcy.dbf"));
        bool ok = false;
        const QString out = pythondbf::run(QStringLiteral(
            "import dbf, datetime\n"
            "t = dbf.Table(sys.argv[1], 'NAZWA C(30); KWOTA N(12,2); DATA D; OK L; OPIS M', codepage='cp1250', dbf_type='db3')\n"
            "t.open(dbf.READ_WRITE)\n"
            "t.append(('Źródło dochodów', -12.5, datetime.date(2024, 1, 2), True, 'notatka ąę ' * 80))\n"
            "t.append(())\n"
            "t.append(('Ostatni', 7, datetime.date(1999, 12, 31), False, 'krótka'))\n"
            "t.close()\n"), {path}, &ok);
        QVERIFY2(ok, qPrintable(out));
        const dbf::Reader reader(path);
        QCOMPARE(reader.languageByte(), 0xC8);
        QCOMPARE(reader.recordCount(), 3);
        // The first note ends in a blank and is expected back with it: blanks at the end are
        // trimmed from a C field but kept in a memo.
        QCOMPARE(readWithDbf(path), (QJsonArray{
            QJsonArray{QStringLiteral("Źródło dochodów"), -12.5, "2024-01-02", "T", QStringLiteral("notatka ąę ").repeated(80)},
            QJsonArray{QJsonValue::Null, QJsonValue::Null, QJsonValue::Null, QJsonValue::Null, QJsonValue::Null},
            QJsonArray{"Ostatni", 7, "1999-12-31", "N", QStringLiteral("krótka")}}));
    }

    // dBASE IV: an F field, a memo file of 1024-byte blocks led by FF FF 08 00 and their length, a
    // deleted record, language byte 0, and a memo file named in other letters than the table.
    void readsDbase4Table()
    {
        QTemporaryDir dir;
        // Block 0 is the memo file's header. It names the next free block, 4, as the texts below
        // take blocks 1 to 3, and at byte 20 the size of a block.
        QByteArray memo(1024, '\0');
        memo.replace(0, 4, le(4, 4));
        memo.replace(20, 2, le(1024, 2));
        // The length after the lead counts the 8 bytes of the lead and of itself, and the block is
        // filled with NULs to a multiple of 1024. The first text has 1100 bytes, 1108 with the
        // lead, and so takes two blocks; the second, 14 bytes in all, takes one.
        auto block = [](const QByteArray& text) {
            const QByteArray b = QByteArray("\xFF\xFF\x08\x00", 4) + le(quint32(text.size() + 8), 4) + text;
            return b.leftJustified(((b.size() + 1023) / 1024) * 1024, '\0');
        };
        memo += block(QByteArray("Opis d\xB3" "ugi ").repeated(100));   // blocks 1 and 2; "ł" in Windows-1250
        memo += block("kr\xF3" "tka");                                   // block 3
        QByteArray data = header(0x8B, 0, 3, {{"KOD", 'C', 4}, {"WART", 'F', 19, 6}, {"OPIS", 'M', 10}});
        // The record must come to the 34 bytes header() works out: the flag, 4 for KOD, 19 for
        // WART and 10 for the memo's block number. Numbers stand at the right of their fields.
        auto record = [](char flag, const QByteArray& kod, const QByteArray& wart, const QByteArray& opis) {
            return flag + kod + wart.rightJustified(19, ' ') + opis.rightJustified(10, ' ');
        };
        data += record(' ', "0001", "-1.250000", "1");
        // The star marks the record as deleted. It stands between two live ones, so the reader has
        // to step over it and not merely stop early.
        data += record('*', "0002", "2.000000", "3");
        data += record(' ', "0003", "12345.678900", "3");
        data += '\x1A';
        putBytes(dir.filePath(QStringLiteral("T4.DBF")), data);
        putBytes(dir.filePath(QStringLiteral("t4.Dbt")), memo);

        const dbf::Reader reader(dir.filePath(QStringLiteral("T4.DBF")));
        QCOMPARE(reader.version(), 0x8B);
        QCOMPARE(reader.recordCount(), 2);
        // Records are asked for by their place among the live ones, counted from 0, while
        // recordNumber() gives the place in the file, counted from 1: the second live record is
        // the third in the file.
        QCOMPARE(reader.recordNumber(1), 3);
        QCOMPARE(reader.value(0, 0).toString(), QStringLiteral("0001"));
        QCOMPARE(reader.value(0, 1), QVariant(-1.25));
        QCOMPARE(reader.value(1, 1), QVariant(12345.6789));
        // The language byte is 0 and names no code page, yet the byte B3 must read as "ł", so such
        // a table is taken as Windows-1250.
        QCOMPARE(reader.value(0, 2).toString(), QStringLiteral("Opis długi ").repeated(100));
        QCOMPARE(reader.value(1, 2).toString(), QStringLiteral("krótka"));
    }

    // The bytes each kind of value is written as, where reading back cannot tell: padding, the
    // decimals of an integer, a negative zero, the year's leading zeros, numbers and dates as texts.
    void writtenBytes_data()
    {
        QTest::addColumn<dbf::FieldLayout>("field");
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QByteArray>("bytes");
        const auto row = [](const char* name, dbf::FieldLayout field, QVariant value, QByteArray bytes) {
            QTest::newRow(name) << field << value << bytes;
        };
        row("text padded", {"T", 'C', 6}, QStringLiteral(" ab"), " ab   ");
        row("text in Windows-1250", {"T", 'C', 4}, QStringLiteral("łŻ"), "\xB3\xAF  ");
        // The literal is split because a hex escape takes every hex digit after it: written
        // together, b and c would become part of the number.
        row("text filling its field", {"T", 'C', 3}, QStringLiteral("ąbc"), "\xB9" "bc");
        row("null text", {"T", 'C', 3}, QVariant(), "   ");
        row("integer with decimals", {"N", 'N', 8, 2}, 42, "   42.00");
        row("negative integer", {"N", 'N', 5}, -7, "   -7");
        // The number fills all 20 characters, sign included. Its positive twin does not fit in 64
        // bits, so the digits cannot be had by negating it first.
        row("smallest integer", {"N", 'N', 20}, std::numeric_limits<qlonglong>::min(), "-9223372036854775808");
        row("short", {"N", 'N', 4}, QVariant::fromValue(short(-12)), " -12");
        row("amount", {"N", 'N', 17, 2}, -1234.5, "         -1234.50");
        row("negative zero", {"N", 'N', 6, 2}, -0.0, "  0.00");
        // The value rounds to zero and must lose its minus sign with it. Such a trace is accepted,
        // whereas 0.125 in a field of two decimals is refused in writerNeverCuts().
        row("tiny negative", {"N", 'N', 6, 2}, -1e-12, "  0.00");
        row("amount as text", {"N", 'N', 8, 2}, QStringLiteral(" 12.5 "), "   12.50");
        // Blank text leaves the field blank and does not become 0, so it reads back as null.
        row("blank text as number", {"N", 'N', 4}, QStringLiteral("  "), "    ");
        // 1000000000000.5 is exact as a double, so this is a true tie. Rounding to the even
        // neighbour would end in 0.
        row("half rounded up", {"N", 'N', 20}, 1e12 + 0.5, "       1000000000001");
        row("date", {"D", 'D'}, QDate(2024, 2, 29), "20240229");
        row("date of an early year", {"D", 'D'}, QDate(5, 3, 7), "00050307");
        row("date and time", {"D", 'D'}, QDateTime(QDate(1999, 12, 31), QTime(23, 59)), "19991231");
        row("date as text", {"D", 'D'}, QStringLiteral("2011-04-10T12:00:00"), "20110410");
        row("blank date text", {"D", 'D'}, QStringLiteral(" "), "        ");
        row("flag", {"L", 'L'}, true, "T");
        // The text is trimmed and its case ignored, and the byte written is always T or N,
        // whichever word came in.
        row("flag as text", {"L", 'L'}, QStringLiteral(" y"), "T");
        row("false as text", {"L", 'L'}, QStringLiteral("false"), "N");
        // The field holds the number of the memo's first block, set to the right. Block 0 is the
        // memo file's header, so the first text gets 1; an empty text gets no block and leaves the
        // field blank.
        row("memo", {"M", 'M'}, QStringLiteral("notatka"), "         1");
        row("empty memo", {"M", 'M'}, QString(), "          ");
    }

    // Each row is written as the second field of a single record, after a field of one character,
    // so that a value which spills over to either side shows.
    void writtenBytes()
    {
        QFETCH(dbf::FieldLayout, field);
        QFETCH(QVariant, value);
        QFETCH(QByteArray, bytes);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("X.DBF"));
        dbf::Writer writer(path, {{"A", 'C', 1}, field});
        writer.append({"a", value});
        writer.commit();
        const QByteArray file = fileBytes(path);
        const int headerLength = 32 + 2 * 32 + 1;
        // The comparison runs from the first record to the end of the file: the deletion flag,
        // "a", the value and the end mark, with nothing after it. The header before it is 97
        // bytes.
        QCOMPARE(file.mid(headerLength), " a" + bytes + "\x1A");
    }

    // In each row the value or the field names cannot be stored whole. The writer must refuse with
    // a message that names the field, and for a value the record.
    void writerNeverCuts_data()
    {
        QTest::addColumn<std::vector<dbf::FieldLayout>>("fields");
        QTest::addColumn<QVariantList>("values");
        QTest::addColumn<QString>("message");
        QTest::newRow("text too wide") << std::vector<dbf::FieldLayout>{{"NAZWA", 'C', 5}} << QVariantList{"siedem"}
                                       << "Tekst w polu NAZWA (rekord 1) jest dłuższy niż szerokość pola (5).";
        // Written with its two decimals the number is -1000.50, which takes 8 characters.
        QTest::newRow("number too wide") << std::vector<dbf::FieldLayout>{{"KWOTA", 'N', 6, 2}} << QVariantList{-1000.5}
                                         << "Liczba -1000.50 nie mieści się w polu KWOTA (rekord 1) o szerokości 6.";
        QTest::newRow("integer too wide") << std::vector<dbf::FieldLayout>{{"ILE", 'N', 3}} << QVariantList{1000}
                                          << "Liczba 1000 nie mieści się w polu ILE (rekord 1) o szerokości 3.";
        QTest::newRow("more decimals") << std::vector<dbf::FieldLayout>{{"KWOTA", 'N', 17, 2}} << QVariantList{0.125}
                                       << "Liczba 0.125 w polu KWOTA (rekord 1) ma więcej cyfr po przecinku, niż mieści pole (2).";
        // dBASE names hold ten characters. DATAWYSLANIA cut to ten is the first field's name, and
        // a reader could not tell the two apart. The list of values is empty, as the fault is in
        // the fields alone.
        QTest::newRow("name cut to a duplicate")
            << std::vector<dbf::FieldLayout>{{"DATAWYSLAN", 'D'}, {"DATAWYSLANIA", 'D'}} << QVariantList{}
            << "Nazwa pola \"DATAWYSLANIA\" tabeli \"X.DBF\" skrócona do dziesięciu znaków (\"DATAWYSLAN\") powtarza nazwę innego pola.";
        // Windows-1250 has the euro sign, so the check mark is what cannot be written.
        QTest::newRow("outside Windows-1250") << std::vector<dbf::FieldLayout>{{"OPIS", 'M'}} << QVariantList{"€ i ✓"}
                                              << "Tekst w polu OPIS (rekord 1) zawiera znaki, których nie ma w stronie kodowej Windows-1250.";
        QTest::newRow("not a date") << std::vector<dbf::FieldLayout>{{"DATA", 'D'}} << QVariantList{"31.02.2024"}
                                    << "Niepoprawna wartość w polu DATA (rekord 1): 31.02.2024.";
        QTest::newRow("not a flag") << std::vector<dbf::FieldLayout>{{"FLAGA", 'L'}} << QVariantList{"X"}
                                    << "Niepoprawna wartość w polu FLAGA (rekord 1): X.";
    }

    // The whole life of the writer is inside the try, as a row may fail while it is made, at
    // append() or at commit().
    void writerNeverCuts()
    {
        QFETCH(std::vector<dbf::FieldLayout>, fields);
        QFETCH(QVariantList, values);
        QFETCH(QString, message);
        QTemporaryDir dir;
        try {
            dbf::Writer writer(dir.filePath(QStringLiteral("X.DBF")), fields);
            writer.append(values);
            writer.commit();
            QFAIL("written");
        } catch (const dbf::Error& e) {
            QCOMPARE(e.message(), message);
        }
        // The writer is already destroyed here, so whatever it had begun must be gone. Hidden
        // files are listed as well, to catch a temporary one left behind.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList());
    }

    // The fault's name picks the branch in malformedMember(), so the two lists must match. A name
    // without a branch leaves the member good, and the test then fails because nothing is thrown.
    void malformedMember_data()
    {
        QTest::addColumn<QString>("fault");
        QTest::addColumn<QString>("message");
        QTest::newRow("truncated") << "truncated" << tableError("plik jest niekompletny");
        QTest::newRow("bad version") << "version" << tableError("uszkodzony nagłówek");
        QTest::newRow("bad descriptor") << "descriptor" << tableError("uszkodzony nagłówek");
        QTest::newRow("no terminator") << "terminator" << tableError("uszkodzony nagłówek");
        QTest::newRow("a name given twice") << "repeated name" << tableError("uszkodzony nagłówek");
        QTest::newRow("wrong record length") << "record length" << tableError("długość rekordu niezgodna z opisem pól");
        QTest::newRow("memo pointer out of range") << "memo pointer" << tableError("odwołanie do nieistniejącego bloku notatek");
        QTest::newRow("missing memo file") << "no memo" << tableError("brak pliku notatek \"D4256101QV.DBT\"");
        QTest::newRow("bad number") << "number" << tableError("niepoprawna wartość w polu R1 (rekord 2)");
        QTest::newRow("bad date") << "date" << tableError("niepoprawna wartość w polu DATA (rekord 1)");
        // A deleted record is never checked: its bytes vouch for nothing in the live one after it.
        QTest::newRow("a sign alone") << "sign" << tableError("niepoprawna wartość w polu R1 (rekord 2)");
        QTest::newRow("bad number after a deleted twin") << "deleted twin" << tableError("niepoprawna wartość w polu R1 (rekord 2)");
        QTest::newRow("empty file") << "empty" << tableError("plik jest niekompletny");
        QTest::newRow("more decimals than the field")
            << "decimals" << tableError("liczba \"12.345678\" w polu R1 (rekord 1) ma więcej cyfr po przecinku, niż mieści pole (2)");
        // The file's length is the witness against the header: with the end mark it has room for
        // two records, so a count of 0, 1 or 3 would lose records or invent them.
        QTest::newRow("no records in the header")
            << "count 0" << tableError("plik jest uszkodzony: liczba rekordów w nagłówku (0) nie zgadza się z długością pliku, który mieści ich 2");
        QTest::newRow("a record more than the header says")
            << "count 1" << tableError("plik jest uszkodzony: liczba rekordów w nagłówku (1) nie zgadza się z długością pliku, który mieści ich 2");
        QTest::newRow("a whole record past the end mark")
            << "record past the end" << tableError("plik jest uszkodzony: liczba rekordów w nagłówku (2) nie zgadza się z długością pliku, który mieści ich 3");
    }

    void malformedMember()
    {
        QFETCH(QString, fault);
        QFETCH(QString, message);
        // A fresh member for every row, so that one fault never meets another.
        MemberBytes m;
        QByteArray& bytes = m.bytes;
        const int headerLength = MemberBytes::headerLength;
        const int recordLength = MemberBytes::recordLength;
        const auto field = [&m](int record, int offset, const QByteArray& value) { m.setField(record, offset, value); };
        const QString& path = m.path;
        // Each branch spoils one thing. Chopping 12 bytes takes the end mark, the last memo number
        // and one byte of the last date. Byte 32 + 32 + 11 is the type of R1, the second field. At
        // 32 + 2 * 32 starts the name of DATA, which becomes DZIAL in mixed case, so repeated
        // names are compared without case. Values put into fields keep the full width; a shorter
        // one would leave old characters behind.
        if (fault == u"truncated")
            bytes.chop(12);
        else if (fault == u"version")
            bytes[0] = 0x30;
        else if (fault == u"descriptor")
            bytes[32 + 32 + 11] = 'X';
        else if (fault == u"terminator")
            bytes[headerLength - 1] = ' ';
        else if (fault == u"repeated name")
            bytes.replace(32 + 2 * 32, 11, QByteArray("dZiAl").leftJustified(11, '\0'));
        else if (fault == u"record length")
            bytes[10] = char(recordLength + 1);
        else if (fault == u"memo pointer")
            field(1, 3 + 17 + 8, "        99");
        else if (fault == u"no memo")
            QVERIFY(QFile::remove(m.dir.filePath(QStringLiteral("D4256101QV.DBT"))));
        else if (fault == u"number")
            field(1, 3, QByteArray(14, ' ') + "2x0");
        else if (fault == u"date")
            field(0, 3 + 17, "20240230");
        else if (fault == u"sign")
            field(1, 3, QByteArray(16, ' ') + "-");
        else if (fault == u"deleted twin") {
            // Both records get the same bad bytes and the first is marked as deleted. The message
            // must name record 2, since deleted records keep their place in the count.
            bytes[headerLength] = '*';
            field(0, 3, QByteArray(14, ' ') + "2x0");
            field(1, 3, QByteArray(14, ' ') + "2x0");
        }
        else if (fault == u"empty")
            bytes.clear();
        else if (fault == u"decimals")
            field(0, 3, QByteArray("12.345678").rightJustified(17, ' '));
        else if (fault == u"count 0")
            bytes.replace(4, 4, le(0, 4));
        else if (fault == u"count 1")
            bytes.replace(4, 4, le(1, 4));
        else if (fault == u"record past the end")
            bytes += QByteArray(recordLength, ' ');
        m.save();

        // The macro only checks that the reader throws and does not hand over the exception, so
        // the member is opened a second time to compare the message.
        QVERIFY_THROWS_EXCEPTION(dbf::Error, dbf::Reader{path});
        try {
            dbf::Reader reader(path);
        } catch (const dbf::Error& e) {
            QCOMPARE(e.message(), message);
        }
        // The data set must pass the same refusal on and stay closed and empty, not show the
        // records that came before the fault.
        dbf::Table table;
        table.SetFileName(path);
        QVERIFY_THROWS_EXCEPTION(dbf::Error, table.Open());
        QVERIFY(!table.Active());
        QCOMPARE(table.RecordCount(), 0);
    }

    // What real files hold and the format allows reads as the records say: no end mark, or a stray
    // byte or a cut tail after it (anything shorter than a record), and zeros past a number's decimals.
    void toleratedForms_data()
    {
        QTest::addColumn<QString>("form");
        QTest::addColumn<QVariant>("r1");
        QTest::newRow("as written") << "" << QVariant(10.5);
        QTest::newRow("no end mark") << "no end mark" << QVariant(10.5);
        QTest::newRow("a byte after the end mark") << "a byte more" << QVariant(10.5);
        // The tail is 37 bytes, which with the end mark makes 38, one less than a record. One byte
        // more and the rest would be as long as a record.
        QTest::newRow("a tail shorter than a record") << "short tail" << QVariant(10.5);
        QTest::newRow("zeros past the decimals") << "zeros" << QVariant(12.34);
    }

    void toleratedForms()
    {
        QFETCH(QString, form);
        QFETCH(QVariant, r1);
        MemberBytes m;
        // 161 + 2 * 39 + 1 = 240 bytes. This and the next check hold the ground for the branches
        // below: chopping one byte must remove the end mark and nothing else.
        QCOMPARE(m.bytes.size(), MemberBytes::headerLength + 2 * MemberBytes::recordLength + 1);
        QCOMPARE(m.bytes.back(), '\x1A');
        if (form == u"no end mark")
            m.bytes.chop(1);
        else if (form == u"a byte more")
            m.bytes += '\0';
        else if (form == u"short tail")
            m.bytes += QByteArray(MemberBytes::recordLength - 2, ' ');
        else if (form == u"zeros")
            m.setField(0, 3, QByteArray("12.340000").rightJustified(17, ' '));
        m.save();

        const dbf::Reader reader(m.path);
        QCOMPARE(reader.recordCount(), 2);
        // Only the first record differs between the rows. The second one's values show that the
        // records after it are still read at their right offsets.
        QCOMPARE(reader.value(0, 1), r1);
        QCOMPARE(reader.value(1, 1), QVariant(20.0));
        QCOMPARE(reader.value(1, 0).toString(), QStringLiteral("852"));
    }

    // An amount reads as the double nearest to its text, the same as the full conversion gives,
    // the sign of a zero included: short ones, long ones, and the forms a point allows.
    void amountsReadAsTheirNearestDouble_data()
    {
        // Each text fits the 17 characters of R1. In 99999999999999.99 the digits taken as a whole
        // number, 9999999999999999, are past 2^53 and have no exact double, so dividing them by
        // 100 is not sure to give the nearest value.
        QTest::addColumn<QByteArray>("text");
        for (const char* t : {"0.10", "-0.01", "0.29", "1.15", "-0.00", "+5.5", ".5", "-.5", "7.", "999999999999.99", "1234567890123.45",
                              "-9007199254740.93", "12345678901234.56", "99999999999999.99", "-9999999999999.99"})
            QTest::newRow(t) << QByteArray(t);
    }

    void amountsReadAsTheirNearestDouble()
    {
        QFETCH(QByteArray, text);
        MemberBytes m;
        m.setField(0, 3, text.rightJustified(17, ' '));
        m.save();
        const dbf::Reader reader(m.path);
        const QVariant read = reader.value(0, 1);
        QCOMPARE(read.metaType().id(), QMetaType::Double);
        // The bits are compared because QCOMPARE takes doubles that are nearly equal as equal and
        // does not tell -0.0 from 0.0. A value off by the last bit must fail.
        QCOMPARE(std::bit_cast<quint64>(read.toDouble()), std::bit_cast<quint64>(text.toDouble()));
    }

    // A number reads by its field's shape: whole numbers as int up to nine digits and qlonglong
    // beyond, with a point and zeros after it or a sign allowed; amounts and wider fields as
    // double. A text that is no number, too many decimals or a whole number past 64 bits refuses
    // the member.
    void numbersReadByTheirField_data()
    {
        QTest::addColumn<char>("type");
        QTest::addColumn<int>("length");
        QTest::addColumn<int>("decimals");
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QString>("refusal");
        // The field is called X and the bad value is in the first record, so one message serves
        // all the rows that hold no number.
        const QString bad = tableError("niepoprawna wartość w polu X (rekord 1)");
        const auto row = [](const char* name, char type, int length, int decimals, const char* text, QVariant value,
                            QString refusal = QString()) {
            QTest::newRow(name) << type << length << decimals << QByteArray(text) << value << refusal;
        };
        // The third and fourth columns are the field's length and decimals; the text is set to the
        // right in that length. A row without a refusal must read as the given value, in the same
        // type.
        row("whole", 'N', 5, 0, "12", QVariant(12));
        row("whole with a plus", 'N', 5, 0, "+12", QVariant(12));
        row("minus zero", 'N', 5, 0, "-0", QVariant(0));
        row("leading zeros", 'N', 5, 0, "007", QVariant(7));
        row("a point at the end", 'N', 5, 0, "12.", QVariant(12));
        row("a zero after the point", 'N', 5, 0, "12.0", QVariant(12));
        row("nine digits", 'N', 9, 0, "-99999999", QVariant(-99999999));
        // The field's length decides the type, not the number in it: ten characters give a
        // qlonglong even where the value would fit an int.
        row("ten digits", 'N', 10, 0, "1234567890", QVariant(qlonglong(1234567890)));
        row("eighteen digits", 'N', 19, 0, "-123456789012345678", QVariant(qlonglong(-123456789012345678)));
        row("the largest whole number", 'N', 19, 0, "9223372036854775807", QVariant(std::numeric_limits<qlonglong>::max()));
        row("past 64 bits", 'N', 19, 0, "9999999999999999999", QVariant(), bad);
        // A field of 20 may hold more than 64 bits can, so it reads as a double, and the same kind
        // of number that is refused at 19 characters is taken here.
        row("a field of twenty", 'N', 20, 0, "12345678901234567890", QVariant(12345678901234567890.0));
        row("an amount", 'N', 17, 2, "-1234.5", QVariant(-1234.5));
        row("fifteen digits", 'N', 17, 2, "1234567890123.45", QVariant(1234567890123.45));
        row("sixteen digits", 'N', 17, 2, "12345678901234.56", QVariant(12345678901234.56));
        row("a float", 'F', 10, 3, "2.125", QVariant(2.125));
        row("blanks after the amount", 'N', 17, 2, "12.5    ", QVariant(12.5));
        row("zeros past the decimals", 'N', 17, 2, "-3.000", QVariant(-3.0));
        // An empty text fills the field with blanks, and the value is null, not zero.
        row("no amount", 'N', 17, 2, "", QVariant());
        row("a blank inside", 'N', 17, 2, "1 2", QVariant(), bad);
        row("a blank after the sign", 'N', 17, 2, "- 12", QVariant(), bad);
        row("a sign alone", 'N', 17, 2, "+", QVariant(), bad);
        row("two points", 'N', 17, 2, "1.2.3", QVariant(), bad);
        // The usual conversions would take 1e5 as 100000; a dBASE number has digits, a sign and a
        // point only.
        row("a letter", 'N', 17, 2, "1e5", QVariant(), bad);
        row("a point alone", 'N', 17, 2, ".", QVariant(), bad);
        row("a sign inside", 'N', 17, 2, "1-2", QVariant(), bad);
        // The digit past the field's decimals is not zero, so reading it would lose a part of the
        // number. Compare "12.0" above, which is taken.
        row("decimals in a whole field", 'N', 5, 0, "1.5", QVariant(),
            tableError("liczba \"1.5\" w polu X (rekord 1) ma więcej cyfr po przecinku, niż mieści pole (0)"));
        row("three decimals of two", 'N', 17, 2, "1.234", QVariant(),
            tableError("liczba \"1.234\" w polu X (rekord 1) ma więcej cyfr po przecinku, niż mieści pole (2)"));
    }

    void numbersReadByTheirField()
    {
        QFETCH(char, type);
        QFETCH(int, length);
        QFETCH(int, decimals);
        QFETCH(QByteArray, text);
        QFETCH(QVariant, value);
        QFETCH(QString, refusal);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("D4256101QV.DBF"));
        // The value twice: the second record's bytes repeat the first's.
        const QByteArray record = ' ' + text.rightJustified(length, ' ');
        putBytes(path, header(0x03, 0xC8, 2, {{"X", type, length, decimals}}) + record + record + '\x1A');
        // A row with a refusal ends here: the constructor must throw, and the message must match
        // to the letter.
        if (!refusal.isEmpty()) {
            try {
                dbf::Reader reader(path);
                QFAIL("the member was read");
            } catch (const dbf::Error& e) {
                QCOMPARE(e.message(), refusal);
            }
            return;
        }
        const dbf::Reader reader(path);
        for (int r = 0; r < 2; ++r) {
            const QVariant read = reader.value(r, 0);
            // The types are compared apart, as QVariant finds an int and a qlonglong of the same
            // value equal.
            QCOMPARE(read.metaType(), value.metaType());
            if (value.typeId() == QMetaType::Double)
                QCOMPARE(std::bit_cast<quint64>(read.toDouble()), std::bit_cast<quint64>(text.trimmed().toDouble()));
            else
                QCOMPARE(read, value);
            // The amount held by no QVariant is the same double, or nothing for blanks.
            if (reader.holdsReal(0)) {
                // realValue() is asked only where holdsReal() says the field is read as a double.
                // It must be empty exactly where value() is null.
                const std::optional<double> real = reader.realValue(r, 0);
                QCOMPARE(real.has_value(), !read.isNull());
                if (real)
                    QCOMPARE(std::bit_cast<quint64>(*real), std::bit_cast<quint64>(read.toDouble()));
            }
        }
    }

    // A text read as its own bytes is the text value() reads, its blanks trimmed as there and
    // blanks alone its null, in each code page a table may name; a byte outside printable ASCII
    // leaves the text to be decoded, and so does a field of another type.
    void textsAsTheirOwnBytes_data()
    {
        // Every field is 8 bytes long, which the test checks, since a shorter one would shift the
        // N field behind it.
        QTest::addColumn<QByteArray>("field");
        QTest::addColumn<bool>("asBytes");
        QTest::newRow("plain") << QByteArray("AB 12   ") << true;
        QTest::newRow("leading blanks") << QByteArray("  AB    ") << true;
        // The characters ! and ~ are the first and the last of printable ASCII after the blank, so
        // the edges of the range are tried.
        QTest::newRow("full") << QByteArray("!~}{AZaz") << true;
        // The length is given because a QByteArray made from a literal alone would end at the
        // first NUL. NULs at the end count as padding; one between letters, as in a later row,
        // does not.
        QTest::newRow("trailing NULs") << QByteArray("AB\0\0\0\0\0\0", 8) << true;
        QTest::newRow("blanks") << QByteArray("        ") << true;
        QTest::newRow("a NUL inside") << QByteArray("A\0B     ", 8) << false;
        QTest::newRow("a tab") << QByteArray("A\tB     ") << false;
        QTest::newRow("DEL") << QByteArray("A\x7F      ") << false;
        QTest::newRow("upper half") << QByteArray("Gmina \xA3\xB9") << false;
    }

    void textsAsTheirOwnBytes()
    {
        QFETCH(QByteArray, field);
        QFETCH(bool, asBytes);
        QCOMPARE(field.size(), 8);
        QTemporaryDir dir;
        // One table for each language byte, named after it, so that the files do not overwrite
        // each other. In all of them a text of printable ASCII must come out the same.
        for (const quint8 language : {quint8(0x00), quint8(0xC8), quint8(0x01), quint8(0x02), quint8(0x03), quint8(0x64), quint8(0x65),
                                      quint8(0xC9), quint8(0xCA), quint8(0xCB)}) {
            const QString path = dir.filePath(QStringLiteral("T%1.DBF").arg(language));
            putBytes(path, header(0x03, language, 1, {{"T", 'C', 8}, {"N", 'N', 5}}) + ' ' + field + "   12" + '\x1A');
            const dbf::Reader reader(path);
            const QString where = QStringLiteral("language byte 0x%1").arg(language, 2, 16, QLatin1Char('0'));
            const std::optional<QByteArrayView> bytes = reader.plainText(0, 0);
            // The checks in this loop carry the language byte in their message, as the name of the
            // row does not tell which table failed.
            QVERIFY2(bytes.has_value() == asBytes, qPrintable(where));
            // The second field is a number. Its bytes are plain ASCII too, but it must not be
            // given out as a text.
            QVERIFY2(!reader.plainText(0, 1), qPrintable(where));
            if (!bytes)
                continue;
            const QVariant value = reader.value(0, 0);
            // For a field of blanks the view is there but empty, and value() gives null. A view
            // without a value would mean that the text needs decoding, which is another answer.
            QVERIFY2(bytes->isEmpty() == value.isNull(), qPrintable(where));
            if (!value.isNull())
                QCOMPARE(QString::fromUtf8(*bytes), value.toString());
        }
    }

    // Members are found and asked for their fields whatever the case of the letters: files of a
    // folder (one name given in two cases, a folder bearing a member's name), and field names,
    // letters outside ASCII that fold to ASCII ones included ("ſ" to "s", the Kelvin sign to "k").
    void namesFoundInAnyCase_data()
    {
        // An empty second column means that nothing is found.
        QTest::addColumn<QString>("asked");
        QTest::addColumn<QString>("found");
        QTest::newRow("as written") << "D4256101QV.DBF" << "D4256101QV.DBF";
        QTest::newRow("lower case") << "d4256101qv.dbf" << "D4256101QV.DBF";
        QTest::newRow("mixed") << "d4256101QV.Dbf" << "D4256101QV.DBF";
        // The folder has this name in small and in capital letters. The exact one wins; when
        // neither is exact, as in the next row, the one in capitals is given.
        QTest::newRow("two cases, one asked") << "w4256101qv.dbf" << "w4256101qv.dbf";
        QTest::newRow("two cases, neither asked") << "W4256101qv.DBF" << "W4256101QV.DBF";
        QTest::newRow("missing") << "Z4256101QV.DBF" << "";
        // A folder is passed over when it matches only with the case ignored, but a name given
        // exactly is returned without asking what it is, as the next row shows.
        QTest::newRow("a folder of the name") << "x4256101qv.dbf" << "";
        QTest::newRow("a folder asked as named") << "X4256101QV.DBF" << "X4256101QV.DBF";
        QTest::newRow("missing, not a plain name") << QStringLiteral("Ż4256101QV.DBF") << "";
    }

    void namesFoundInAnyCase()
    {
        QFETCH(QString, asked);
        QFETCH(QString, found);
        MemberBytes m;
        // Two names that differ in case alone need a file system that tells them apart.
        // QFile::copy never overwrites, so elsewhere the second copy fails and the test stops
        // here.
        for (const char* other : {"w4256101qv.dbf", "W4256101QV.DBF"})
            QVERIFY(QFile::copy(m.path, m.dir.filePath(QLatin1String(other))));
        QVERIFY(QDir(m.dir.path()).mkdir(QStringLiteral("X4256101QV.DBF")));
        const QString expected = found.isEmpty() ? QString() : m.dir.filePath(found);
        QCOMPARE(dbf::findFileAnyCase(m.dir.path(), asked), expected);
        // The listing is made once the files and the folder are in place. A name that is missing
        // is asked first, so that a miss is seen not to spoil the search that follows.
        const dbf::FolderFiles folder(m.dir.path());
        for (const QString& name : {QStringLiteral("Z.DBF"), asked})
            QCOMPARE(folder.find(name), name == asked ? expected : QString());
        // Names differing in case alone, asked again in one listing: each has its own answer.
        for (int round = 0; round < 2; ++round)
            for (const char* name : {"W4256101qv.DBF", "w4256101qv.dbf", "W4256101QV.DBF", "d4256101qv.dbf", "x4256101qv.dbf"})
                QCOMPARE(folder.find(QLatin1String(name)), dbf::findFileAnyCase(m.dir.path(), QLatin1String(name)));

        const dbf::Reader reader(m.path);
        // A name must match in full: the blank, the NUL or the digit added at the end, the
        // beginning alone, the empty name and one longer than ten characters are all unknown. Å is
        // a letter of its own and does not match A.
        const std::pair<QString, int> fields[] = {{"DZIAL", 0},  {"dzial", 0}, {"Uwagi", 3}, {"r1", 1}, {"DATA ", -1},
                                                  {"DZIA", -1},  {"", -1},     {QStringLiteral("D\u00C5TA"), -1},
                                                  {"DATA" + QString(QChar(0)), -1}, {"DZIALDZIALDZ", -1}, {"UWAGI1", -1}};
        for (const auto& [name, index] : fields)
            QCOMPARE(reader.fieldIndex(name), index);
        // The member's field names have no K or S, so a second table is needed for the two letters
        // that fold to them.
        dbf::Writer writer(m.dir.filePath(QStringLiteral("k.dbf")), {{"KOD", 'C', 2}, {"ST", 'C', 1}});
        writer.commit();
        const dbf::Reader kody(m.dir.filePath(QStringLiteral("k.dbf")));
        QCOMPARE(kody.fieldIndex(QStringLiteral("\u212Aod")), 0);
        QCOMPARE(kody.fieldIndex(QStringLiteral("\u017Ft")), 1);
        QCOMPARE(kody.fieldIndex(QStringLiteral("\u017FT")), 1);
    }
    // The data set on top of the reader: order by a key, a range on it, a filter, a search and the
    // refusal to edit, on one table that stays open throughout.
    void tableOrdersFiltersAndLocates()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("B4256101QV.DBF"));
        {
            dbf::Writer writer(path, {{"RODZ", 'C', 1}, {"DZIAL", 'C', 3}, {"ROZDZIAL", 'C', 5}, {"R1", 'N', 17, 2}, {"OPIS", 'M'}});
            // The records are written out of key order, so the order seen below can only come from
            // the index.
            writer.append({"2", "801", "80101", 50.0, "b"});
            writer.append({"1", "852", "85219", 300.25, QVariant()});
            writer.append({"1", "801", "80104", 120.0, QStringLiteral("żółw")});
            writer.append({"1", "801", "80101", 10.0, QVariant()});
            writer.commit();
        }
        dbf::Table table;
        table.SetFileName(path);
        // The plus signs join the fields into one text key: the last record's is 1, 801 and 80101
        // put together, 180180101. It is set before Open(), and changed further down while the
        // table is open.
        table.SetIndexFieldNames(QStringLiteral("RODZ+DZIAL+ROZDZIAL"));
        table.Open();
        QVERIFY(!table.CanModify());
        QCOMPARE(table.FieldByName(QStringLiteral("R1")).DataType(), db::FieldType::Float);
        QCOMPARE(table.FieldByName(QStringLiteral("OPIS")).DataType(), db::FieldType::Memo);
        QStringList keys;
        for (table.First(); !table.Eof(); table.Next())
            keys << table.FieldByName(QStringLiteral("RODZ")).AsString() + table.FieldByName(QStringLiteral("ROZDZIAL")).AsString();
        QCOMPARE(keys, (QStringList{"180101", "180104", "185219", "280101"}));

        // A range on the start of the key, then a filter over it.
        table.SetRange({QStringLiteral("1801")}, {QStringLiteral("1801")});
        // The bounds have four characters and the keys nine. The upper one takes in every key that
        // begins with 1801; compared in full, 180180101 would already be past it and nothing would
        // be left.
        QCOMPARE(table.RecordCount(), 2);
        // The range has to go before the filter is counted: of the two records in it only the one
        // with 120 passes, while in the whole table 300.25 passes as well.
        table.CancelRange();
        table.SetFilter(QStringLiteral("R1 > 100"));
        table.SetFiltered(true);
        QCOMPARE(table.RecordCount(), 2);
        // Switching the filter off brings all four records back for the searches below.
        table.SetFiltered(false);

        // The fields are separated by a semicolon and the values follow in the same order. A hit
        // moves the table to that record, which the next check relies on when it reads OPIS.
        QVERIFY(table.Locate(QStringLiteral("DZIAL;ROZDZIAL"), QVariantList{"801", "80104"}));
        QCOMPARE(table.FieldByName(QStringLiteral("OPIS")).AsString(), QStringLiteral("żółw"));
        QVERIFY(!table.Locate(QStringLiteral("DZIAL"), QStringLiteral("900")));
        QVERIFY_THROWS_EXCEPTION(std::exception, table.Edit());

        // An order by fields: amounts as numbers, not as text.
        table.SetIndexFieldNames(QStringLiteral("R1"));
        table.First();
        QCOMPARE(table.FieldByName(QStringLiteral("R1")).AsFloat(), 10.0);
        // As texts 50 would come after 300.25 and be the last.
        table.Last();
        QCOMPARE(table.FieldByName(QStringLiteral("R1")).AsFloat(), 300.25);
    }

    // A table opened again from the reader its source keeps gives that reader's values, under new
    // bookmarks; once the source hands out another reader (the file rewritten meanwhile), its values.
    void tableReopenedFromItsSourcesReader()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("X4256101QV.DBF"));
        // Writes the table again under the same name and with the same fields, so that only the
        // first text tells the old contents from the new.
        const auto write = [&](const char* text) {
            dbf::Writer writer(path, {{"KOD", 'C', 5}, {"R1", 'N', 17, 2}});
            writer.append({QString::fromLatin1(text), 1.5});
            writer.append({QStringLiteral("żółw"), QVariant()});
            writer.commit();
        };
        write("pierw");
        // The reader and the counter are declared before the table, whose source refers to both,
        // so they outlive it.
        std::shared_ptr<const dbf::Reader> kept;
        int openings = 0;
        dbf::Table table;
        table.SetReaderSource([&](const QString& file) {
            ++openings;
            // A reader is made only when none is kept. Until the test drops it, every opening gets
            // the same one, whatever has happened to the file.
            if (!kept)
                kept = std::make_shared<const dbf::Reader>(file);
            return kept;
        });
        table.SetFileName(path);
        table.Open();
        const db::Bookmark first = table.GetBookmark();
        table.Close();
        // The file changes while the old reader is still kept, so the next opening must not show
        // the new text.
        write("drugi");
        table.Open();
        // The source is asked at each opening; the table does not hold on to the reader it had
        // before.
        QCOMPARE(openings, 2);
        // A bookmark belongs to one opening. Even with the same reader behind the table, the old
        // one must not be taken as a place in the new.
        QVERIFY(!table.BookmarkValid(first));
        QCOMPARE(table.FieldByName(QStringLiteral("KOD")).AsString(), QStringLiteral("pierw"));
        table.Next();
        QCOMPARE(table.FieldByName(QStringLiteral("KOD")).AsString(), QStringLiteral("żółw"));
        QVERIFY(table.FieldByName(QStringLiteral("R1")).IsNull());

        table.Close();
        // With the kept reader gone, the source has to read the file again, and the new text comes
        // through.
        kept.reset();
        table.Open();
        QCOMPARE(table.RecordCount(), 2);
        QCOMPARE(table.FieldByName(QStringLiteral("KOD")).AsString(), QStringLiteral("drugi"));
        QCOMPARE(table.FieldByName(QStringLiteral("R1")).AsFloat(), 1.5);
    }
};

TERAVO_TEST_MAIN(tst_Dbf, Core);
#include "tst_dbf.moc"
