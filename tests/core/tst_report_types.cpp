/*
 * Checks how a report type code is sorted into families, mapped to its table and buffer table, and
 * recognised from the name or the fields of a dBASE file. Most tests are pairs of a data method
 * and a body that passes each row to a free function. The type N tests also depend on a
 * process-wide gate callback, which is reset after every test row. The field tests write small
 * real tables into a temporary folder, because the recognition reads the header from disk.
 */
#include "TestMain.h"
#include "core/services/Okresy.h"
#include "core/services/TypySprawozdan.h"
#include "core/errors/Wyjatki.h"

#include <QTemporaryDir>
#include <QtTest>

namespace {

// A dBASE III table with the given character fields and no records.
void ZapiszTabeleDbf(const QString& sciezka, const QStringList& pola)
{
    // The zero fill also sets bytes 4 to 7, the record count, so the table reads as empty.
    QByteArray dane(32, '\0');
    dane[0] = 0x03;
    dane[1] = 110;
    dane[2] = 3;
    dane[3] = 5;
    // The header is 32 bytes, plus 32 for each field, plus 1 for the terminator. Two fields give
    // 32 + 64 + 1 = 97, stored with the low byte first.
    const int naglowek = 32 + 32 * int(pola.size()) + 1;
    dane[8] = char(naglowek & 0xFF);
    dane[9] = char(naglowek >> 8);
    // A record is one deletion flag byte plus 10 bytes for each field, so two fields give 21. The
    // 10 must agree with the field length written into byte 16 of each descriptor.
    const int rekord = 1 + 10 * int(pola.size());
    dane[10] = char(rekord & 0xFF);
    dane[11] = char(rekord >> 8);
    dane[29] = char(0xC8);
    for (const QString& pole : pola) {
        QByteArray opis(32, '\0');
        // A dBASE field name takes at most 10 characters plus a zero byte, with the type letter
        // right after it in byte 11. The replace swaps equal lengths, so the descriptor stays 32
        // bytes long.
        const QByteArray nazwa = pole.toLatin1().left(10);
        opis.replace(0, nazwa.size(), nazwa);
        opis[11] = 'C';
        opis[16] = 10;
        dane += opis;
    }
    // 0x0D closes the field list and is the extra byte counted in the header length; 0x1A marks
    // the end of the file.
    dane += '\x0D';
    dane += '\x1A';
    QFile plik(sciezka);
    // A failed open returns from this helper alone: the test is marked as failed, but the caller
    // still runs on.
    QVERIFY(plik.open(QIODevice::WriteOnly));
    plik.write(dane);
}

} // namespace

class tst_ReportTypes : public QObject {
    Q_OBJECT

private slots:
    // Runs after every row. The gate set in tableOfN refers to local variables of that test, so it
    // must not outlive it, and tableOfNWithoutCurrentPeriod relies on no gate being set.
    void cleanup() { UstawBramkePostac2008(nullptr); }

    void families_data()
    {
        QTest::addColumn<QString>("typ");
        QTest::addColumn<QString>("rodziny"); // initials of the families that hold
        // B bilans, L dług, C część budżetu, Z zwykłe, R RB, 3 RB3x, 2 RB30-32, 4 RB30-33, 5 RB34, P podtypy
        QTest::newRow("BILJ") << "BILJ" << "B";
        QTest::newRow("BILS") << "BILS" << "B";
        QTest::newRow("PRBN") << "PRBN" << "LP";
        QTest::newRow("PRBZE") << "PRBZE" << "";
        QTest::newRow("RB50") << "RB50" << "CRP";
        QTest::newRow("ZN") << "ZN" << "CZP";
        QTest::newRow("RB31") << "RB31" << "ZR324P";
        // RB33 lies in the range RB30 to RB33 but outside RB30 to RB32, so it carries 4 and not 2.
        // RB3X below belongs to the RB3x family but to neither range.
        QTest::newRow("RB33") << "RB33" << "ZR34P";
        QTest::newRow("RB34") << "RB34" << "ZR35P";
        QTest::newRow("RB3X") << "RB3X" << "ZR3P";
        QTest::newRow("D") << "D" << "Z";
        QTest::newRow("UZ") << "UZ" << "Z";
        QTest::newRow("RBZZ") << "RBZZ" << "CRP";
        QTest::newRow("lower case") << "rb30" << "";
        QTest::newRow("empty") << "" << "";
    }

    void families()
    {
        QFETCH(QString, typ);
        QFETCH(QString, rodziny);
        const std::pair<char, bool (*)(const QString&)> rodzina[] = {
            {'B', CzyBilans}, {'L', CzyDlugPubliczny}, {'C', CzyCzescBudzetu}, {'Z', CzySprawozdanieZwykle},
            {'R', CzyRB},     {'3', CzyRB3x},          {'2', CzyRB30do32},     {'4', CzyRB30do33},
            {'5', CzyRB34},   {'P', CzyTypZPodtypami}};
        // Each function is asked about each type, so a letter absent from the row demands false.
        // For RB33, CzyRB30do32 must reject the type. The failure message is the letter of the
        // function that disagreed.
        for (const auto& [znak, czy] : rodzina)
            QVERIFY2(czy(typ) == rodziny.contains(QLatin1Char(znak)), qPrintable(QString(QLatin1Char(znak))));
    }

    void tables_data()
    {
        QTest::addColumn<QString>("typ");
        QTest::addColumn<QString>("tabela");
        QTest::newRow("D") << "D" << "QVD2";
        QTest::newRow("ZKP") << "ZKP" << "QVZ2KP";
        QTest::newRow("NA") << "NA" << "QVN21";
        QTest::newRow("NB") << "NB" << "QVN21B";
        // The table name can't be built from the type alone: PRBZ gains a letter, and BILL is kept
        // in the table named after BILJ.
        QTest::newRow("PRBZ") << "PRBZ" << "QVPRBZE";
        QTest::newRow("BILL") << "BILL" << "QVBILJ";
        QTest::newRow("ST") << "ST" << "QVRBST";
        QTest::newRow("ZJEDNOSTKI") << "ZJEDNOSTKI" << "QVZ2JEDNOSTKI";
        QTest::newRow("XX") << "XX" << "";
        QTest::newRow("lower case") << "d" << "";
    }

    void tables()
    {
        QFETCH(QString, typ);
        QFETCH(QString, tabela);
        QCOMPARE(TabelaSprawozdania(typ), tabela);
        // An unknown type must give an empty buffer name, not the bare prefix "BUF_", so callers
        // can test for emptiness.
        QCOMPARE(TabelaBuforaSprawozdania(typ), tabela.isEmpty() ? QString() : "BUF_" + tabela);
    }

    // Type N follows the layout of the current period.
    void tableOfN_data()
    {
        QTest::addColumn<QString>("rok");
        QTest::addColumn<QString>("okres");
        QTest::addColumn<QString>("tabela");
        QTest::newRow("ends 2008-03-31") << "08" << "1" << "QVN21";
        QTest::newRow("ends 2008-01-31") << "08" << "A" << "QVN21";
        // This period ends one day before the limit used by the gate, while both 2008 periods end
        // after it.
        QTest::newRow("ends 2007-12-31") << "07" << "4" << "QVN2";
    }

    void tableOfN()
    {
        QFETCH(QString, rok);
        QFETCH(QString, okres);
        QFETCH(QString, tabela);
        // Records the type handed to the gate, which proves that the gate was really asked and
        // about which type.
        QString zapytany;
        UstawBramkePostac2008([&](const QString& typ) {
            zapytany = typ;
            return KoniecOkresu(rok, okres) >= QDate(2008, 1, 1);
        });
        QCOMPARE(TabelaSprawozdania("N"), tabela);
        QCOMPARE(zapytany, QStringLiteral("N"));
        QCOMPARE(TabelaBuforaSprawozdania("N"), "BUF_" + tabela);
    }

    // With no gate set, type N falls back to the older table.
    void tableOfNWithoutCurrentPeriod() { QCOMPARE(TabelaSprawozdania("N"), QStringLiteral("QVN2")); }

    void otherRoutines()
    {
        QCOMPARE(TabelaBuforaSprawozdania("W"), QStringLiteral("BUF_QVW2"));
        // The year counts from "04" on, and the same late year is refused for type W.
        QVERIFY(!CzyDOd2004("03", "", "D"));
        QVERIFY(CzyDOd2004("04", "", "D"));
        QVERIFY(CzyDOd2004("10", "", "D"));
        QVERIFY(!CzyDOd2004("10", "", "W"));
        QCOMPARE(NazwaZrodlaDanych("M"), QStringLiteral("Edycja"));
        QCOMPARE(NazwaZrodlaDanych("D"), QStringLiteral("Import"));
        QCOMPARE(NazwaZrodlaDanych("Z"), QStringLiteral("Imp. z VEK"));
        // Source letters are case sensitive; a lower case "m" has no name.
        QCOMPARE(NazwaZrodlaDanych("m"), QString());
    }

    void typeFromName_data()
    {
        QTest::addColumn<QString>("plik");
        QTest::addColumn<QString>("typ");
        QTest::newRow("D") << "D9C120102.DBF" << "D";
        QTest::newRow("lower case") << "b9c12.dbf" << "RB30";
        QTest::newRow("digit") << "8914.DBF" << "ZN";
        QTest::newRow("QVNWS") << "QVNWS.DBF" << "NWS";
        QTest::newRow("QVZ2JEDNOSTKI") << "QVZ2JEDNOSTKI.DBF" << "ZJEDNOSTKI";
        // Only some names starting with QV are recognised; the table name of type D gives no type.
        QTest::newRow("other Q") << "QVD2.DBF" << "";
        QTest::newRow("X") << "X9C12.DBF" << "";
        QTest::newRow("empty") << "" << "";
        QTest::newRow("PRBN") << "PRBN9C.DBF" << "PRBN";
        // The name says PRBZE but the type is PRBZ, while PRBZK keeps its own type, so the text
        // after PRB decides and not the first letter.
        QTest::newRow("PRBZE") << "PRBZE9C.DBF" << "PRBZ";
        QTest::newRow("PRBZK") << "PRBZK9C.DBF" << "PRBZK";
        QTest::newRow("PRB other") << "PRBX9C.DBF" << "";
        // E and L are shared by two types. With no folder there are no fields to read, so a
        // default type is returned.
        QTest::newRow("E without folder") << "E9C12.DBF" << "RB50";
        QTest::newRow("L without folder") << "L9C12.DBF" << "RBZZ";
    }

    void typeFromName()
    {
        QFETCH(QString, plik);
        QFETCH(QString, typ);
        QCOMPARE(TypSprawozdaniaZPliku(plik, QString()), typ);
    }

    // Members whose first character is shared by two tables are told apart by their fields.
    void typeFromFields_data()
    {
        QTest::addColumn<QString>("plik");
        QTest::addColumn<QStringList>("pola");
        QTest::addColumn<QString>("typ");
        // Where both fields are present the order of the tests decides: KPB wins over KW1, ZBAN
        // over R1, and R1 over ID_BILPOZ in the M files.
        QTest::newRow("E KPB") << "E9C12.DBF" << QStringList{"KW1", "KPB"} << "ZKP";
        QTest::newRow("E KW1") << "E9C12.DBF" << QStringList{"ID", "KW1"} << "RB50";
        // A readable table with none of the expected fields gives no type, unlike the missing
        // folder, where E falls back to RB50.
        QTest::newRow("E neither") << "E9C12.DBF" << QStringList{"ID"} << "";
        QTest::newRow("L ZBAN") << "L9C12.DBF" << QStringList{"R1", "ZBAN"} << "ZZB";
        QTest::newRow("L R1") << "L9C12.DBF" << QStringList{"R1"} << "RBZZ";
        QTest::newRow("_ R2") << "_9C12.DBF" << QStringList{"R2"} << "RBZZDU";
        QTest::newRow("M R1") << "M9C12.DBF" << QStringList{"R1", "ID_BILPOZ"} << "RB34";
        QTest::newRow("M ID_BILPOZ") << "M9C12.DBF" << QStringList{"ID_BILPOZ"} << "BILPOZ";
        QTest::newRow("1 RR") << "19C12.DBF" << QStringList{"RR"} << "ST";
        QTest::newRow("T no RR") << "T9C12.DBF" << QStringList{"R1"} << "BILB";
        QTest::newRow("any case of the name") << "e9c12.dbf" << QStringList{"KPB"} << "ZKP";
    }

    void typeFromFields()
    {
        QFETCH(QString, plik);
        QFETCH(QStringList, pola);
        QFETCH(QString, typ);
        QTemporaryDir dir;
        ZapiszTabeleDbf(dir.filePath(plik), pola);
        // The file is written under the name in the row but asked for in upper case. For e9c12.dbf
        // the look-up must therefore ignore case even where the file system doesn't.
        QCOMPARE(TypSprawozdaniaZPliku(plik.toUpper(), dir.path()), typ);
        // A folder given with Windows separators and a trailing one.
        QCOMPARE(TypSprawozdaniaZPliku(plik.toUpper(), QString(dir.path()).replace('/', '\\') + '\\'), typ);
    }

    // A missing member gives an empty type, while a file that is present but unreadable as a table
    // raises an exception.
    void typeFromFieldsErrors()
    {
        QTemporaryDir dir;
        QCOMPARE(TypSprawozdaniaZPliku("E9C12.DBF", dir.path()), QString()); // no such member
        QFile zepsuty(dir.filePath("M9C12.DBF"));
        QVERIFY(zepsuty.open(QIODevice::WriteOnly));
        // Bytes 8 and 9 claim a header of 120 * 256 + 120 = 30840 bytes in a file of 40.
        zepsuty.write(QByteArray(40, 'x'));
        zepsuty.close();
        QVERIFY_THROWS_EXCEPTION(Exception, TypSprawozdaniaZPliku("M9C12.DBF", dir.path()));
    }

    void voivodeshipMark_data()
    {
        QTest::addColumn<QString>("kod");
        QTest::addColumn<QString>("znak");
        // The mark is half the code less one, written as a single hexadecimal digit: 20 gives 9,
        // 22 gives 10 and so A, 32 gives 15 and so F.
        QTest::newRow("02") << "02" << "0";
        QTest::newRow("04") << "04" << "1";
        QTest::newRow("20") << "20" << "9";
        QTest::newRow("22") << "22" << "A";
        QTest::newRow("24") << "24" << "B";
        QTest::newRow("32") << "32" << "F";
        QTest::newRow("xx") << "xx" << "";
        QTest::newRow("empty") << "" << "";
    }

    void voivodeshipMark()
    {
        QFETCH(QString, kod);
        QFETCH(QString, znak);
        QCOMPARE(ZnakWojewodztwa(kod), znak);
    }
};

TERAVO_TEST_MAIN(tst_ReportTypes, None);
#include "tst_report_types.moc"
