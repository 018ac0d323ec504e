// The incoming-file fixtures: a one-unit R archive as a unit sends it (its members under the name's
// password, read by outside tools), the copy of the archives folder, and each fault on request
// giving the error it claims.

#include "TestMain.h"

#include "ArchiwaJednostek.h"
#include "TestDatabases.h"
#include "StanowiskoImportu.h"
#include "../platform/dbf/PythonDbf.h"

#include "core/services/HasloArchiwum.h"
#include "core/services/Okresy.h"
#include "platform/dbf/Dbf.h"
#include "platform/zip/Zip.h"
#include "schema/creation/DaneStartowe.h"
#include "schema/creation/TworzenieBazy.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>

namespace {

// Most tests below start from this shipment, and their numbers come from it: unit 7, 31 D rows, 45
// W rows and two reports. Year, period and the supervising unit's codes are left at the defaults
// of fixtury::Opis, which the tests see as 24, 2 and 12 61 01 1.
fixtury::Opis OpisJednejJednostki()
{
    fixtury::Opis o;
    fixtury::Jednostka j;
    j.idQv = 7;
    // The two numbers joined, 12345678900012, end the name of a one-unit archive and of each
    // member named after it.
    j.regon = QStringLiteral("123456789");
    j.regon2 = QStringLiteral("00012");
    j.nazwa = QStringLiteral("Zespół Szkół w Łodzi");
    // One row with known content among the generated ones. It has a fraction, a negative amount,
    // Polish letters for the memo field, and a paragraph in two parts: "083" and "0" must come out
    // as "0830".
    QVariantMap uwaga{{"DZIAL", "750"}, {"ROZDZIAL", "75023"}, {"STATUS", "0"}, {"PAR", "083"}, {"PAR4", "0"},
                      {"R1", 1250.5}, {"R4", -12.25}, {"UWAGI", QStringLiteral("Zażółć gęślą jaźń")}};
    // The known row is appended after the 30 typical ones, so the D member has 31 records and this
    // row has index 30. The W report has only its 45 typical rows.
    j.sprawozdania << fixtury::Sprawozdanie{QStringLiteral("D"), 0, 1, fixtury::WierszeTypowe(o, QStringLiteral("D"), 30, 1) << uwaga, QString()}
                   << fixtury::Sprawozdanie{QStringLiteral("W"), 0, 2, fixtury::WierszeTypowe(o, QStringLiteral("W"), 45, 2), QString()};
    o.jednostki << j;
    return o;
}

// The entry names unzip lists for the archive (unzip -Z1 reads the directory, no password needed).
QStringList WpisyUnzip(const QString& archiwum)
{
    // An outside program reads the directory, so the archive is judged by something other than the
    // code that wrote it.
    QProcess p;
    p.start(QStringLiteral("unzip"), {QStringLiteral("-Z1"), archiwum});
    // A program that can't be started, a timeout and an error code all give this marker. The
    // comparison then fails with a readable text instead of an empty list.
    if (!p.waitForFinished(30000) || p.exitCode() != 0)
        return {QStringLiteral("<unzip failed>")};
    return QString::fromUtf8(p.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

// The option -t unpacks each entry in memory and checks it without writing files, so exit code 0
// means that the password opened every entry and the check sums agree.
int TestUnzip(const QString& archiwum, const QString& haslo)
{
    QProcess p;
    p.start(QStringLiteral("unzip"), {QStringLiteral("-tq"), QStringLiteral("-P"), haslo, archiwum});
    // With its input closed unzip can't sit waiting there for an answer, for example when the
    // password is wrong.
    p.closeWriteChannel();
    // A timeout or a program that did not start gives -1, which can't be mistaken for unzip's
    // success code 0.
    return p.waitForFinished(30000) ? p.exitCode() : -1;
}

// Field names and rows of a member as python3-dbfread reads it (encoding from the file).
QString Dbfread(const QString& plik)
{
    // The strict mode turns a letter that doesn't fit the file's encoding into an error instead of
    // a substitute character. The JSON keeps Polish letters as they are and the fields in the
    // table's order, so the tests can look for several neighbouring fields as one piece of text.
    bool ok = false;
    const QString wynik = pythondbf::run(QStringLiteral("import dbfread\n"
                                                        "t = dbfread.DBF(sys.argv[1], char_decode_errors='strict')\n"
                                                        "print(json.dumps({'pola': t.field_names, 'wiersze': [dict(r) for r in t]},"
                                                        " default=str, ensure_ascii=False))\n"),
                                         {plik}, &ok);
    // On failure the text starts with FAILED, so the checks on the content fail and print the
    // reason.
    return ok ? wynik : QStringLiteral("FAILED ") + wynik;
}

// The file of a member of the archive unpacked into folder, by its kind's table.
QString PlikCzlonu(const QString& folder, const fixtury::Opis& o, const QString& nazwa, const QString& tabela)
{
    // The list of members depends on the kind, the year and the last day of the period, so the
    // description passed in must be the one the archive was written from. A table that no member
    // holds gives an empty path.
    for (const CzlonArchiwum& c : CzlonyArchiwum(o.rodzaj, o.rok, KoniecOkresu(o.rok, o.okres)))
        if (c.tabela == tabela)
            return QDir(folder).filePath(NazwaPlikuCzlonu(nazwa, c));
    return {};
}

// The bar after each field keeps values apart, so "1" and "23" can't look like "12" and "3". The
// text is raw, with the padding of the fields, which is why comparisons with a literal go through
// simplified().
QString Rekord(const dbf::Reader& r, int i)
{
    QString tekst;
    for (int f = 0; f < int(r.fields().size()); ++f)
        tekst += r.rawText(i, f) + QLatin1Char('|');
    return tekst;
}

} // namespace

// Each test writes its files into a temporary folder of its own, so the tests share nothing and
// can run singly. Archives are first checked by unzip and python3-dbfread, then by the program's
// own readers.
class TestFixtureArchives : public QObject {
    Q_OBJECT

private slots:
    void names()
    {
        fixtury::Opis o = OpisJednejJednostki();
        o.jednaJednostka = false;
        // The name is read as R for the kind, 4 for the year 24, 2 for the period, 5 for the
        // voivodeship 12, then 61 and 01, and QV.
        QCOMPARE(fixtury::NazwaArchiwum(o), QStringLiteral("R4256101QV.ZIP"));
        o.jednaJednostka = true;
        // The form for one unit adds its REGON and REGON_2 before the extension.
        QCOMPARE(fixtury::NazwaArchiwum(o), QStringLiteral("R4256101QV12345678900012.ZIP"));
        o.jednaJednostka = false;
        o.typVek = QStringLiteral("W");
        o.wk = QStringLiteral("32");
        // The voivodeship's digit is half its code less one, in hexadecimal: 32 gives F, as 12
        // gives 5. For this type the places of the two lower codes hold zeros, whatever the
        // description says.
        QCOMPARE(fixtury::NazwaBazowa(o), QStringLiteral("42F0000QV"));
        o.typVek = QStringLiteral("Z");
        // For a union the letter Z and three digits of its code take the place of the two lower
        // codes.
        QCOMPARE(fixtury::NazwaBazowa(o), QStringLiteral("42FZ120QV"));
        o.typVek = QStringLiteral("X");
        o.wk = QStringLiteral("02");
        // For this type only the voivodeship's digit is left after the year and period: the code
        // 02 gives 0.
        QCOMPARE(fixtury::NazwaBazowa(o), QStringLiteral("420QV"));
    }

    void oneUnitRArchive()
    {
        QTemporaryDir dir;
        const fixtury::Opis o = OpisJednejJednostki();
        // The two folders are the working one, where the archive is written, and the archives
        // folder, which gets the copy.
        const fixtury::Wynik w = fixtury::ZapiszArchiwum(o, dir.filePath("temp"), dir.filePath("arch"));
        QCOMPARE(w.nazwa, QStringLiteral("R4256101QV12345678900012.ZIP"));
        // The password follows from the archive's name, so an archive that is renamed no longer
        // opens with the password worked out from its new name.
        QCOMPARE(w.haslo, ArchivePasswordFromName(w.nazwa));
        // The comparison above would also hold for two empty passwords, so the password is checked
        // to exist.
        QVERIFY(!w.haslo.isEmpty());

        // Every member of the kind and period, with its .DBT where the member has a memo companion.
        QStringList oczekiwane;
        // The members are asked for by the last day of the second quarter of 2024, since the set
        // of tables depends on the date.
        for (const CzlonArchiwum& c : CzlonyArchiwum(RodzajArchiwum::R, o.rok, QDate(2024, 6, 30))) {
            oczekiwane << NazwaPlikuCzlonu(w.nazwa, c);
            // A memo file comes directly after its table. The lists are compared in order, so this
            // order is part of the rule.
            if (c.notatki)
                oczekiwane << NazwaPlikuCzlonu(w.nazwa, c, true);
        }
        QCOMPARE(WpisyUnzip(w.archiwum), oczekiwane);
        // The expected list is made with the same functions the fixtures can draw on, so an error
        // there could hide in both. These three literal names check the list itself.
        QVERIFY(oczekiwane.contains(QStringLiteral("D4256101QV12345678900012.DBT")));
        QVERIFY(oczekiwane.contains(QStringLiteral("QVZ2Jednostki.dbf")));
        QVERIFY(!oczekiwane.contains(QStringLiteral("J4256101QV12345678900012.DBT")));
        QCOMPARE(TestUnzip(w.archiwum, w.haslo), 0);
        // A wrong password must be refused, which shows that the entries are really encrypted and
        // not merely marked so.
        QVERIFY(TestUnzip(w.archiwum, w.haslo + QStringLiteral("x")) != 0);

        // Unpacked with the password by unzip, the members read in python3-dbfread.
        const QString rozpak = dir.filePath("unzip");
        // The target folder is made before unzip is started to unpack into it.
        QDir().mkpath(rozpak);
        QProcess p;
        p.start(QStringLiteral("unzip"), {QStringLiteral("-q"), QStringLiteral("-P"), w.haslo, w.archiwum, QStringLiteral("-d"), rozpak});
        QVERIFY(p.waitForFinished(30000));
        QCOMPARE(p.exitCode(), 0);

        // From here the D member is read by a foreign dBASE reader, which checks that the table
        // follows the format and not just the program's idea of it.
        const QString d = Dbfread(QDir(rozpak).filePath("D4256101QV12345678900012.DBF"));
        // The comparison covers names and order up to the closing bracket, so a field added,
        // dropped or moved in the table fails here.
        QVERIFY2(d.startsWith(QStringLiteral("{\"pola\": [\"ID_QV\", \"REGON\", \"REGON_2\", \"WK\", \"PK\", \"GK\", \"GT\", \"PT\", "
                                             "\"ROK\", \"KWARTAL\", \"DAT_SKW\", \"UWAGI\", \"DZIAL\", \"ROZDZIAL\", \"STATUS\", "
                                             "\"PAR\", \"R1\", \"R2\", \"R3\", \"R4\", \"R9\", \"R10\", \"R5\", \"R6\", \"R7\", "
                                             "\"R8\", \"R11\", \"R11Z\", \"R11R\"]")),
                 qPrintable(d));
        // The paragraph "083" and its fourth digit "0" were given apart and must be stored as one
        // field, "0830".
        QVERIFY2(d.contains(QStringLiteral("\"ROZDZIAL\": \"75023\", \"STATUS\": \"0\", \"PAR\": \"0830\", \"R1\": 1250.5")), qPrintable(d));
        // The Polish letters pass through the memo file and the encoding named in the table, so
        // this text fails if either is wrong.
        QVERIFY2(d.contains(QStringLiteral("\"UWAGI\": \"Zażółć gęślą jaźń\"")), qPrintable(d));
        QVERIFY2(d.contains(QStringLiteral("\"REGON\": \"123456789\", \"REGON_2\": \"00012\"")), qPrintable(d));
        QVERIFY(d.contains(QStringLiteral("\"R4\": -12.25")));
        // The 30 typical rows and the known one all carry the unit's id, which makes 31.
        QCOMPARE(d.count(QStringLiteral("\"ID_QV\": 7")), 31);

        const QString wm = Dbfread(QDir(rozpak).filePath("W4256101QV12345678900012.DBF"));
        QVERIFY2(wm.contains(QStringLiteral("\"STATUS\", \"PAR\", \"R1\", \"R10\", \"R4\", \"R11\", \"R12\", \"R9\", \"R12U\", "
                                            "\"R12B\", \"R14\", \"KOD_GRPAR\"]")),
                 qPrintable(wm));
        // Position rows carry the paragraph joined with its fourth digit.
        QVERIFY2(wm.contains(QRegularExpression(QStringLiteral("\"STATUS\": \"0\", \"PAR\": \"\\d{3}0\""))), qPrintable(wm.left(2000)));
        // The typical rows are the only ones in the W report, so the count is the 45 asked for.
        QCOMPARE(wm.count(QStringLiteral("\"ID_QV\": 7")), 45);

        // Two headers, one unit row; the reader of the program opens every member.
        dbf::Reader x(QDir(rozpak).filePath("X4256101QV12345678900012.DBF"));
        // The X member has a header for each report of the unit, D first and W second.
        QCOMPARE(x.recordCount(), 2);
        // The version is the number given to the W report in the description, 2; the D report has
        // 1.
        QCOMPARE(x.value(1, x.fieldIndex("WERSJA")).toInt(), 2);
        QCOMPARE(x.value(0, x.fieldIndex("AUTOSUM")).toString(), QStringLiteral("N"));
        dbf::Reader j(QDir(rozpak).filePath("J4256101QV12345678900012.DBF"));
        QCOMPARE(j.recordCount(), 1);
        QCOMPARE(j.value(0, j.fieldIndex("NAZWA")).toString(), QStringLiteral("Zespół Szkół w Łodzi"));
        // The reader's constructor throws on a table it can't accept, so opening each file is the
        // whole check. The files in the list include members with names of a different pattern,
        // such as QVZ2Jednostki.dbf.
        for (const QString& plik : QDir(rozpak).entryList({"*.dbf", "*.DBF"}, QDir::Files))
            dbf::Reader czytaj(QDir(rozpak).filePath(plik));
    }

    void archivesFolderCopy()
    {
        QTemporaryDir dir;
        // The copy is not a second archive of the same form: it is an outer zip that holds the
        // members in plain form and, as one more entry, the protected archive itself.
        const fixtury::Wynik w = fixtury::ZapiszArchiwum(OpisJednejJednostki(), dir.filePath("temp"), dir.filePath("arch"));
        QCOMPARE(QFileInfo(w.kopia).fileName(), w.nazwa);
        // The copy has the same file name as the original, so the two can only be told apart by
        // their folders.
        QCOMPARE(QFileInfo(w.kopia).path(), dir.filePath("arch"));

        zip::Reader kopia;
        QVERIFY(kopia.open(w.kopia));
        // The archive is the last entry, after all its members in the order in which they were
        // written.
        QCOMPARE(kopia.names(), w.czlony + QStringList{w.nazwa});
        bool ok = false;
        // Both results start as failures, so a read that leaves them unset can't pass for a
        // success.
        zip::Status stan = zip::Status::Failed;
        QFile oryginal(w.archiwum);
        QVERIFY(oryginal.open(QIODevice::ReadOnly));
        // The inner archive must equal the original byte for byte, so it still opens with the same
        // password.
        QCOMPARE(kopia.read(w.nazwa, &ok, &stan), oryginal.readAll());
        QVERIFY(ok);
        // A member is read here without a password, which shows that the outer zip is not
        // protected.
        QVERIFY(!kopia.read(w.czlony.first(), &ok, &stan).isEmpty());
        QVERIFY(ok);

        // The archive inside is the protected one.
        QCOMPARE(zip::extract(w.archiwum, dir.filePath("bez")).status, zip::Status::NoPassword);
        // The first try, without options, must end with NoPassword; the same archive then opens
        // with the password of its name. Each try gets its own folder, so files of one can't help
        // the other.
        zip::ExtractOptions opcje;
        opcje.password = w.haslo;
        QCOMPARE(zip::extract(w.archiwum, dir.filePath("z"), opcje).status, zip::Status::Ok);
        QVERIFY(QFile::exists(dir.filePath("z/W4256101QV12345678900012.DBT")));
    }

    // The other kinds: their names, passwords (none for M and PRB) and members.
    void otherKinds_data()
    {
        // The kind travels as an int, because a column's type must be known to Qt's meta-type
        // system; the test casts it back.
        QTest::addColumn<int>("rodzaj");
        QTest::addColumn<bool>("jedenPodkreslnik");
        QTest::addColumn<QString>("nazwa");
        QTest::addColumn<bool>("zHaslem");
        // This member is opened after unpacking to find the one row that was written.
        QTest::addColumn<QString>("czlonWierszy");   // a member that holds the report's rows
        // An M archive has no password, and its rows are looked for in the member with the letter
        // E, not M.
        QTest::newRow("M") << int(RodzajArchiwum::M) << false << "M4256101QV12345678900012.ZIP" << false
                           << "E4256101QV12345678900012.DBF";
        QTest::newRow("B") << int(RodzajArchiwum::B) << false << "B4256101QV12345678900012.ZIP" << true
                           << "O4256101QV12345678900012.DBF";
        // A PRB name has its own pattern: REGON, period, year in two digits, then QV and REGON_2
        // filled up to ten digits, so 00012 becomes 0000000012. The member PRBZF takes the same
        // part after its prefix.
        QTest::newRow("PRB") << int(RodzajArchiwum::PRB) << false << "PRB__123456789_2_24QV0000000012.ZIP" << false
                             << "PRBZF123456789_2_24QV0000000012.DBF";
        // Only the archive's name changes with one underscore; the member keeps the same name as
        // in the row above.
        QTest::newRow("PRB one underscore") << int(RodzajArchiwum::PRB) << true << "PRB_123456789_2_24QV0000000012.ZIP" << false
                                            << "PRBZF123456789_2_24QV0000000012.DBF";
    }

    void otherKinds()
    {
        QFETCH(int, rodzaj);
        QFETCH(bool, jedenPodkreslnik);
        QFETCH(QString, nazwa);
        QFETCH(bool, zHaslem);
        QFETCH(QString, czlonWierszy);
        QTemporaryDir dir;
        fixtury::Opis o = OpisJednejJednostki();
        // The archive's kind decides everything that follows: the report written, the name, the
        // password and the list of members.
        o.rodzaj = RodzajArchiwum(rodzaj);
        o.jedenPodkreslnik = jedenPodkreslnik;
        // One row serves all three kinds, with an amount column for each, and the REGON checked at
        // the end comes from the unit, not from this row.
        QVariantMap wiersz{{"KW1", 10.5}, {"SPOCZ", 3.25}, {"F1", 7.0}, {"DZIAL", "750"}, {"STATUS", "0"}};
        // The D and W reports are replaced, as they belong to the R kind. For PRB the last value
        // also names the table, because several PRB tables exist and the row has to land in PRBZF;
        // the other kinds leave it empty.
        o.jednostki[0].sprawozdania = {fixtury::Sprawozdanie{o.rodzaj == RodzajArchiwum::M   ? QStringLiteral("RB50")
                                                             : o.rodzaj == RodzajArchiwum::B ? QStringLiteral("BILJ")
                                                                                              : QStringLiteral("PRBZ"),
                                                             0, 1, {wiersz},
                                                             o.rodzaj == RodzajArchiwum::PRB ? QStringLiteral("QVPRBZF") : QString()}};
        const fixtury::Wynik w = fixtury::ZapiszArchiwum(o, dir.filePath("temp"), dir.filePath("arch"));
        QCOMPARE(w.nazwa, nazwa);
        QCOMPARE(!w.haslo.isEmpty(), zHaslem);
        QStringList oczekiwane;
        // Only members without a memo file are collected here; they are then looked for by the
        // start of their names.
        for (const CzlonArchiwum& c : CzlonyArchiwum(o.rodzaj, o.rok, QDate(2024, 6, 30)))
            if (!c.notatki)
                oczekiwane << c.nazwa;
        for (const QString& n : oczekiwane)
            QVERIFY2(std::any_of(w.czlony.cbegin(), w.czlony.cend(), [&](const QString& m) {
                         // The shipment's part stands between the member's own name and the
                         // extension, so only the two ends are compared, without regard to case.
                         return m.startsWith(n, Qt::CaseInsensitive) && m.endsWith(QLatin1String(".dbf"), Qt::CaseInsensitive);
                     }),
                     qPrintable(n));
        // The directory as unzip sees it must match the list the fixture reports, in the same
        // order.
        QCOMPARE(WpisyUnzip(w.archiwum), w.czlony);
        zip::ExtractOptions opcje;
        // The options still have no password at this point: a protected kind must refuse, and the
        // others must unpack.
        QCOMPARE(zip::extract(w.archiwum, dir.filePath("bez"), opcje).status, zHaslem ? zip::Status::NoPassword : zip::Status::Ok);
        opcje.password = w.haslo;
        // For the kinds without a password the field stays empty, so this repeats the open
        // extraction into another folder.
        QCOMPARE(zip::extract(w.archiwum, dir.filePath("cel"), opcje).status, zip::Status::Ok);
        dbf::Reader r(QDir(dir.filePath("cel")).filePath(czlonWierszy));
        // The single row shows that the report reached the right table, and the REGON in it that
        // the unit's fields were filled in.
        QCOMPARE(r.recordCount(), 1);
        QCOMPARE(r.value(0, r.fieldIndex("REGON")).toString(), QStringLiteral("123456789"));
        // The copy opens without a password for every kind, and the archive must lie inside it
        // under its own name.
        QCOMPARE(zip::extract(w.kopia, dir.filePath("kopia")).status, zip::Status::Ok);
        QVERIFY(QFile::exists(QDir(dir.filePath("kopia")).filePath(nazwa)));
    }

    // The corpus recipe in both shapes, on a few units: rows per unit and chapter totals.
    void corpusShapes()
    {
        QTemporaryDir dir;
        // With false each unit gets its own archive, so three units give three results; with true
        // all three go into one collective archive.
        const QList<fixtury::Wynik> jednostkowe = fixtury::ZapiszKorpus(dir.filePath("j"), 3, false);
        QCOMPARE(jednostkowe.size(), 3);
        QSet<QString> nazwy;
        for (const fixtury::Wynik& w : jednostkowe) {
            QVERIFY(QFile::exists(w.archiwum));
            nazwy.insert(w.nazwa);
        }
        // The set drops equal names, so a size of 3 means that no archive could overwrite another.
        QCOMPARE(nazwy.size(), 3);
        const QList<fixtury::Wynik> zbiorcze = fixtury::ZapiszKorpus(dir.filePath("z"), 3, true);
        QCOMPARE(zbiorcze.size(), 1);
        QCOMPARE(zbiorcze.first().nazwa, QStringLiteral("R4256101QV.ZIP"));

        // One archive of each shape is opened: the second of the single ones and the collective
        // one.
        for (const fixtury::Wynik& w : {jednostkowe[1], zbiorcze.first()}) {
            zip::ExtractOptions opcje;
            opcje.password = w.haslo;
            const QString cel = dir.filePath("cel");
            // Both passes unpack into the same folder, so what the first left must go before the
            // second.
            QDir(cel).removeRecursively();
            QCOMPARE(zip::extract(w.archiwum, cel, opcje).status, zip::Status::Ok);
            // The expected counts are multiplied by the number of units inside, 3 for the
            // collective archive and 1 for a single one.
            const int jednostek = w.nazwa == QLatin1String("R4256101QV.ZIP") ? 3 : 1;
            // The kind's letter is replaced and the extension changed: from R4256101QV.ZIP the
            // letter D gives D4256101QV.DBF.
            const auto litera = [&](char c) {
                return QDir(cel).filePath(QLatin1Char(c) + w.nazwa.mid(1).replace(QLatin1String(".ZIP"), QLatin1String(".DBF")));
            };
            dbf::Reader d(litera('D'));
            dbf::Reader wm(litera('W'));
            // Each unit brings 250 D rows and 750 W rows, so the collective archive holds 750 and
            // 2250.
            QCOMPARE(d.recordCount(), 250 * jednostek);
            QCOMPARE(wm.recordCount(), 750 * jednostek);
            // Two headers per unit, one for each report, and below one row per unit in the J
            // member.
            QCOMPARE(dbf::Reader(litera('X')).recordCount(), 2 * jednostek);
            QCOMPARE(dbf::Reader(litera('J')).recordCount(), jednostek);
            // Chapter totals lead each chapter; no classification repeats within a unit.
            QCOMPARE(d.value(0, d.fieldIndex("STATUS")).toString(), QStringLiteral("1"));
            // The key joins the first field with chapter, section and paragraph. Every record must
            // add a new key, so the set ends as large as the table: 2250 keys in the collective
            // archive.
            QSet<QString> klucze;
            for (int i = 0; i < wm.recordCount(); ++i)
                klucze.insert(wm.rawText(i, 0) + wm.rawText(i, wm.fieldIndex("ROZDZIAL")) + wm.rawText(i, wm.fieldIndex("DZIAL"))
                              + wm.rawText(i, wm.fieldIndex("PAR")));
            QCOMPARE(klucze.size(), wm.recordCount());
        }
    }

    // Typical rows name only codes a fresh database holds in force on the period's last day, the
    // paragraphs of the supervising unit's kind, each (section, paragraph) once.
    void typicalRowsUseTheClassificationInForce()
    {
        // The check needs only the dictionaries of a fresh database, so it runs on SQLite alone
        // and not once per engine.
        auto baza = testdb::open(QStringLiteral("sqlite"));
        UtworzBazeJesliPusta(baza.get(), KatalogDanychProgramu() + QStringLiteral("/seed"));
        db::Connection* b = baza.get();
        // Income and expenditure paragraphs have separate dictionaries, S_PARD for D and S_PARW
        // for W, so the sets of keys start empty for each type.
        for (const char* typ : {"D", "W"}) {
            fixtury::Opis o = OpisJednejJednostki();
            o.rok = QStringLiteral("23");
            o.okres = QStringLiteral("4");
            // The supervising unit's kind limits the paragraphs: the query below accepts only
            // those whose GPW contains P.
            o.typVek = QStringLiteral("P");
            // The last day of the fourth quarter of 2023. A code is in force when this day lies
            // between DPOCZ and DKON, both ends included.
            const QDate dzien(2023, 12, 31);
            const QString slownik = QLatin1String(typ) == QLatin1String("D") ? QStringLiteral("S_PARD") : QStringLiteral("S_PARW");
            QSet<QString> klucze;
            QSet<QString> dzialy;
            const QList<QVariantMap> wiersze = fixtury::WierszeTypowe(o, QString::fromLatin1(typ), 750, 3);
            QCOMPARE(wiersze.size(), 750);
            for (const QVariantMap& w : wiersze) {
                const QString dzial = w.value("DZIAL").toString(), rozdzial = w.value("ROZDZIAL").toString();
                dzialy.insert(dzial);
                // The section is checked for every row, totals included, and so must come before
                // the skip below.
                QVERIFY2(testdb::count(b, QStringLiteral("SELECT COUNT(*) FROM S_DZIAL WHERE DZIAL = ? AND DPOCZ <= ? AND DKON >= ?"),
                                       {dzial, dzien, dzien}) > 0, qPrintable(dzial));
                // Rows with another status are totals, which are not tied to one classification,
                // so chapter and paragraph are checked for status 0 only.
                if (w.value("STATUS").toString() != QLatin1String("0"))
                    continue;
                QVERIFY2(testdb::count(b, QStringLiteral("SELECT COUNT(*) FROM S_ROZDZ WHERE DZIAL = ? AND ROZDZIAL = ? AND DPOCZ <= ? AND DKON >= ?"),
                                       {dzial, rozdzial, dzien, dzien}) > 0, qPrintable(rozdzial));
                QVERIFY2(testdb::count(b, QStringLiteral("SELECT COUNT(*) FROM %1 WHERE PAR = ? AND GPW LIKE ? AND DPOCZ <= ? AND DKON >= ?").arg(slownik),
                                       {w.value("PAR"), QStringLiteral("%P%"), dzien, dzien}) > 0, qPrintable(w.value("PAR").toString()));
                // Chapter and paragraph make the key. The same paragraph may return under another
                // chapter but not twice under one.
                const QString klucz = rozdzial + QLatin1Char('/') + w.value("PAR").toString();
                QVERIFY2(!klucze.contains(klucz), qPrintable(klucz));
                klucze.insert(klucz);
            }
            // The 750 rows must spread over exactly 15 sections; rows crowded into a few sections
            // would pass the checks above.
            QCOMPARE(dzialy.size(), 15);
        }
    }

    // The register rows of a two-unit shipment: the period, the supervising unit, each unit the
    // archive's unit members name, valid on the period's last day; a second fill replaces them.
    void registerRows_data() { testdb::addEngineRows(); }
    void registerRows()
    {
        QFETCH(QString, engine);
        TESTDB_SKIP_UNAVAILABLE(engine);
        // Each run works on its own copy of the template database, so the rows written here do not
        // reach other tests.
        auto baza = KopiaBazyWzorcowej(engine);
        fixtury::Opis o = OpisJednejJednostki();
        // Both units have to be in one archive, because the unit members of that archive are
        // compared with the registers below.
        o.jednaJednostka = false;
        fixtury::Jednostka druga;
        druga.idQv = 8;
        druga.regon = QStringLiteral("223456789");
        druga.regon2 = QStringLiteral("00003");
        druga.nazwa = QStringLiteral("Żłobek Miejski");
        o.jednostki << druga;
        QTemporaryDir dir;
        const fixtury::Wynik w = fixtury::ZapiszArchiwum(o, dir.filePath("temp"), dir.filePath("arch"));
        // The same description is filled in twice in a row. If the second fill added rows instead
        // of replacing them, the counts of 1 and 2 below would double.
        fixtury::WypelnijRejestry(o, baza.get());
        fixtury::WypelnijRejestry(o, baza.get());

        db::Connection* b = baza.get();
        // The three values of the period are bound in this order wherever the query begins with
        // ROK, OKRES and OKRES2; the query for the supervising unit appends its own values after
        // them.
        const QVariantList okres{o.rok, o.okres, o.okres2};
        QCOMPARE(testdb::count(b, QStringLiteral("SELECT COUNT(*) FROM OKRESD WHERE ROK = ? AND OKRES = ? AND OKRES2 = ?"), okres), 1);
        QCOMPARE(testdb::value(b, QStringLiteral("SELECT DKON FROM OKRESD WHERE ROK = ? AND OKRES = ? AND OKRES2 = ?"), okres).toDate(),
                 QDate(2024, 6, 30));
        // The supervising unit as the name's codes give it.
        QCOMPARE(testdb::count(b, QStringLiteral("SELECT COUNT(*) FROM VEKOBS WHERE ROK = ? AND OKRES = ? AND OKRES2 = ? AND ID_VEK = ? "
                                                 "AND WK = ? AND PK = ? AND GK = ? AND GT = ?"),
                               okres + QVariantList{o.idVek, o.wk, o.pk, o.gk, o.gt}),
                 1);
        // Counted without a condition, so rows of the register left in the template would be
        // noticed as well.
        QCOMPARE(testdb::count(b, QStringLiteral("SELECT COUNT(*) FROM QVOBS")), 2);

        zip::ExtractOptions opcje;
        opcje.password = w.haslo;
        const QString cel = dir.filePath("cel");
        QCOMPARE(zip::extract(w.archiwum, cel, opcje).status, zip::Status::Ok);
        // The two tables are read from the unpacked members and each row is looked up in the
        // database. This shows that the archive and the registers, written by separate functions,
        // agree on the ids.
        for (const QString& tabela : {QStringLiteral("QVOBS"), QStringLiteral("QVDOP")}) {
            dbf::Reader czlon(PlikCzlonu(cel, o, w.nazwa, tabela));
            QCOMPARE(czlon.recordCount(), 2);
            for (int i = 0; i < czlon.recordCount(); ++i) {
                const QString regon = czlon.value(i, czlon.fieldIndex("REGON")).toString();
                const QString regon2 = czlon.value(i, czlon.fieldIndex("REGON_2")).toString();
                const int idQv = czlon.value(i, czlon.fieldIndex("ID_QV")).toInt();
                // The id is looked up by year, period, REGON and REGON_2 and must equal the one in
                // the archive's row.
                QCOMPARE(testdb::value(b, QStringLiteral("SELECT ID_QV FROM QVOBS WHERE ROK = ? AND OKRES = ? AND REGON = ? AND REGON_2 = ?"),
                                       {o.rok, o.okres, regon, regon2}).toInt(),
                         idQv);
                // The unit's details must be valid on 30 June 2024, the last day of the period,
                // which is why the same date is bound twice.
                QCOMPARE(testdb::count(b, QStringLiteral("SELECT COUNT(*) FROM QVDOP WHERE ID_QV = ? AND ID_VEK = ? AND REGON = ? "
                                                         "AND REGON_2 = ? AND DPOCZ <= ? AND DKON >= ?"),
                                       {idQv, o.idVek, regon, regon2, QDate(2024, 6, 30), QDate(2024, 6, 30)}),
                         1);
            }
        }
        QCOMPARE(testdb::value(b, QStringLiteral("SELECT NAZWA FROM QVOBS WHERE ID_QV = 8")).toString(), QStringLiteral("Żłobek Miejski"));
    }

    // Packages of both forms, plain and zipped: the names recognition reads and the tags it sniffs
    // within the first 500 bytes, even behind a long unit name; the caller's body is kept whole.
    void xmlPackages_data()
    {
        QTest::addColumn<bool>("wlasna");
        QTest::addColumn<bool>("budzetowa");
        QTest::addColumn<bool>("spakowana");
        QTest::addColumn<QString>("typOkresu");
        QTest::addColumn<QString>("okres");
        QTest::addColumn<QString>("nazwa");
        QTest::addColumn<QStringList>("tagi");
        // These tags are common to the coded packages, whose year has four digits. Each row adds
        // the tags that differ by the kind of unit and the period.
        const QStringList kodowana{"<PaczkaSprawozdan", "<Rok>2024</Rok>", "<WK>12</WK>", "<PK>61</PK>", "<GK>01</GK>", "<GT>1</GT>"};
        // With okres left empty the tag takes the period of the description, 2. In the coded form
        // REGON and REGON_2 stand in one tag as 12345678900012.
        QTest::newRow("coded QV zipped") << false << true << true << "Kwartal" << "" << "QV__2_2412345678900012.ZIP"
                                         << kodowana + QStringList{"<TypOkresu>Kwartal", "<Okres>2</Okres>",
                                                                   "<Regon>12345678900012</Regon>", "<Typ>QV<"};
        // A supervising unit's package carries its own nine-digit REGON in the name and the tag,
        // and the type G instead of QV.
        QTest::newRow("coded VEK zipped") << false << false << true << "Kwartal" << "" << "VEK_2_24987654321.ZIP"
                                          << kodowana + QStringList{"<Regon>987654321</Regon>", "<Typ>G<"};
        // The period of the tags is given here and differs from the one in the name: the tag says
        // month 11 while the name keeps the 2 of the description.
        QTest::newRow("coded QV plain, month") << false << true << false << "Miesiac" << "11" << "QV__2_2412345678900012.XML"
                                               << kodowana + QStringList{"<TypOkresu>Miesiac", "<Okres>11</Okres>"};
        // The own form has its own name pattern, with 24 for the year and 2 for the period before
        // the D. Its year has two digits, and REGON and REGON_2 are separate tags in capitals.
        QTest::newRow("own plain") << true << true << false << "" << "" << "SPRAWOQV242D12345678900012.XML"
                                   << QStringList{"<PaczkaSprawozdan", "<Rok>24</Rok>", "<WK>12</WK>", "<PK>61</PK>", "<GK>01</GK>",
                                                  "<GT>1</GT>", "<REGON>123456789</REGON>", "<REGON_2>00012</REGON_2>",
                                                  "<TYP>QV</TYP>"};
    }

    void xmlPackages()
    {
        QFETCH(bool, wlasna);
        QFETCH(bool, budzetowa);
        QFETCH(bool, spakowana);
        QFETCH(QString, typOkresu);
        QFETCH(QString, okres);
        QFETCH(QString, nazwa);
        QFETCH(QStringList, tagi);
        QTemporaryDir dir;
        fixtury::Opis o = OpisJednejJednostki();
        // The name grows to about 220 characters. Standing before one of the looked-for tags, it
        // could push that tag out of the first 500 bytes.
        o.jednostki[0].nazwa = QStringLiteral("Zespół Szkół Ponadpodstawowych imienia Komisji Edukacji Narodowej w Łodzi").repeated(3);
        fixtury::PaczkaXml p;
        p.wlasna = wlasna;
        p.jednostkaBudzetowa = budzetowa;
        p.typOkresu = typOkresu;
        p.okres = okres;
        if (wlasna)
            p.typ = QStringLiteral("QV");
        // A small body with nested tags, looked for below as one piece, so a writer that escaped
        // or reformatted it would be caught.
        p.tresc = QStringLiteral("<Sprawozdania><Rb-27s><Naglowek tabela=\"SPRAWOZD\"><ROK>24</ROK></Naglowek></Rb-27s></Sprawozdania>");
        const QString plik = fixtury::ZapiszPaczkeXml(o, p, dir.path(), spakowana);
        QCOMPARE(QFileInfo(plik).fileName(), nazwa);
        // The name can also be asked for without writing the file, and both ways must agree.
        QCOMPARE(fixtury::NazwaPaczkiXml(o, p, spakowana), nazwa);
        QByteArray tresc;
        if (spakowana) {
            zip::Reader z;
            QVERIFY(z.open(plik));
            // The entry inside has the archive's name with the last four characters, ".ZIP",
            // replaced.
            const QString xml = nazwa.left(nazwa.size() - 4) + QStringLiteral(".XML");
            QCOMPARE(z.names(), QStringList{xml});
            bool ok = false;
            zip::Status stan = zip::Status::Failed;
            tresc = z.read(xml, &ok, &stan);
            QVERIFY(ok);
        } else {
            QFile f(plik);
            QVERIFY(f.open(QIODevice::ReadOnly));
            tresc = f.readAll();
        }
        // The stored bytes equal the content the fixture returns on its own, so tests may use
        // either.
        QCOMPARE(tresc, fixtury::TrescPaczkiXml(o, p));
        // Recognition looks for the tags only in this opening part, so a tag found further on
        // would be of no use.
        const QByteArray poczatek = tresc.left(500);
        for (const QString& tag : tagi)
            QVERIFY2(poczatek.contains(tag.toUtf8()), qPrintable(tag));
        // The own form's year is two characters; the coded one has none such.
        QCOMPARE(QRegularExpression(QStringLiteral("<Rok>..</Rok>")).match(QString::fromUtf8(poczatek)).hasMatch(), wlasna);
        // The body must stand unchanged and directly before the closing tag of the unit.
        QVERIFY(tresc.contains(p.tresc.toUtf8() + "</Jednostka>"));
        // A supervising unit's package is let through without the unit's name, as the name belongs
        // to the budget unit.
        QVERIFY(tresc.contains(o.jednostki[0].nazwa.toUtf8()) || !budzetowa);
    }

    // A member sent alone: named after the shipment, with its memo file, read by the program.
    void singleMember()
    {
        QTemporaryDir dir;
        const fixtury::Opis o = OpisJednejJednostki();
        // The letter is given in lower case and the files still get a capital D. The table is
        // returned first and its memo file second.
        QCOMPARE(fixtury::ZapiszCzlon(o, QStringLiteral("d"), dir.path()),
                 (QStringList{"D4256101QV12345678900012.DBF", "D4256101QV12345678900012.DBT"}));
        // The folder is counted as well, so no working file may be left beside the two.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files).size(), 2);
        dbf::Reader d(dir.filePath("D4256101QV12345678900012.DBF"));
        QCOMPARE(d.recordCount(), 31);
        // Index 30 is the known row after the 30 typical ones, and its text is read through the
        // memo file.
        QCOMPARE(d.value(30, d.fieldIndex("UWAGI")).toString(), QStringLiteral("Zażółć gęślą jaźń"));
        const QStringList j = fixtury::ZapiszCzlon(o, QStringLiteral("J"), dir.path());
        // The J table has no memo field, so only one file is returned.
        QCOMPARE(j, QStringList{"J4256101QV12345678900012.DBF"});
        const dbf::Reader jr(dir.filePath(j.first()));
        QCOMPARE(jr.value(0, jr.fieldIndex("ID_QV")).toInt(), 7);
    }

    // Control data as a member of either name and as a Z archive under its name's password.
    void controlData()
    {
        QTemporaryDir dir;
        fixtury::Opis o = OpisJednejJednostki();
        o.jednaJednostka = false;
        // The rows give only a few fields. The codes, year and period are filled in from the
        // description unless the row sets them itself, as the second row does with PK.
        const QList<QVariantMap> wiersze{{{"ZRODLO", "RB27S"}, {"DOCHODY", 1500.25}, {"UWAGA", "pierwsza"}},
                                         {{"ZRODLO", "RB28S"}, {"DOCHODY", -3.5}, {"PK", "62"}}};
        QCOMPARE(fixtury::NazwaCzlonuKontrolnego(o), QStringLiteral("V4256101QV.DBF"));
        // An empty name asks for the usual one made from the description; another name is used as
        // given, while the content stays the same.
        for (const QString& nazwa : {QString(), QStringLiteral("kontr.DBF")}) {
            const QString plik = fixtury::ZapiszCzlonKontrolny(o, wiersze, dir.filePath("czlony"), nazwa);
            QCOMPARE(QFileInfo(plik).fileName(), nazwa.isEmpty() ? QStringLiteral("V4256101QV.DBF") : nazwa);
            dbf::Reader r(plik);
            QStringList pola;
            for (const dbf::Field& f : r.fields())
                pola << f.name;
            // The columns are fixed and don't depend on the keys of the rows: PT, ROK and KWARTAL
            // are there although no row mentions them.
            QCOMPARE(pola, (QStringList{"WK", "PK", "GK", "GT", "PT", "ZRODLO", "ROK", "KWARTAL", "DOCHODY", "UWAGA"}));
            QCOMPARE(r.recordCount(), 2);
            // The padding of the number and text fields is reduced to single spaces on both sides,
            // so the comparison doesn't depend on the widths of the columns.
            QCOMPARE(Rekord(r, 0).simplified(), QStringLiteral("12|61|01|1|1|RB27S|24|2| 1500.25|pierwsza |").simplified());
            // The 62 of the row replaces the 61 of the description.
            QCOMPARE(r.value(1, r.fieldIndex("PK")).toString(), QStringLiteral("62"));
            QCOMPARE(r.value(1, r.fieldIndex("DOCHODY")).toDouble(), -3.5);
        }

        // The archive has the letter Z while the member inside keeps V, so the two names differ in
        // the first letter and not only in the extension.
        const fixtury::Wynik w = fixtury::ZapiszArchiwumKontrolne(o, wiersze, dir.filePath("temp"), dir.filePath("arch"));
        QCOMPARE(w.nazwa, QStringLiteral("Z4256101QV.ZIP"));
        QCOMPARE(w.haslo, ArchivePasswordFromName(w.nazwa));
        QVERIFY(!w.haslo.isEmpty());
        QCOMPARE(WpisyUnzip(w.archiwum), QStringList{"V4256101QV.DBF"});
        QCOMPARE(zip::extract(w.archiwum, dir.filePath("bez")).status, zip::Status::NoPassword);
        zip::ExtractOptions opcje;
        opcje.password = w.haslo;
        QCOMPARE(zip::extract(w.archiwum, dir.filePath("cel"), opcje).status, zip::Status::Ok);
        QCOMPARE(dbf::Reader(dir.filePath("cel/V4256101QV.DBF")).recordCount(), 2);
        // As with the other kinds, the copy opens without a password and holds the archive itself.
        QCOMPARE(zip::extract(w.kopia, dir.filePath("kopia")).status, zip::Status::Ok);
        QVERIFY(QFile::exists(dir.filePath("kopia/Z4256101QV.ZIP")));

        const fixtury::Wynik k = fixtury::ZapiszArchiwumKontrolne(o, wiersze, dir.filePath("temp"), dir.filePath("arch"),
                                                                  QStringLiteral("kontr.DBF"));
        // The name chosen for the member goes into the archive unchanged, even though it does not
        // follow the archive's name.
        QCOMPARE(k.czlony, QStringList{"kontr.DBF"});
        QCOMPARE(WpisyUnzip(k.archiwum), QStringList{"kontr.DBF"});

        // A contractor's list of supervising units, loose and zipped under its name's password.
        const QString lista = fixtury::ZapiszListeVek(o, QStringLiteral("ab"), dir.filePath("h"), false);
        // The contractor's letters come out as capitals: H, then 4 for the year, 2 for the period
        // and AB.
        QCOMPARE(QFileInfo(lista).fileName(), QStringLiteral("H42AB.DBF"));
        // The one record holds the supervising unit's codes, its REGON and the type G; the space
        // after the REGON is what is left of the field's padding.
        QCOMPARE(Rekord(dbf::Reader(lista), 0).simplified(), QStringLiteral("12|61|01|1|1|987654321 |G|").simplified());
        const QString listaZip = fixtury::ZapiszListeVek(o, QStringLiteral("AB"), dir.filePath("hz"), true);
        QCOMPARE(QFileInfo(listaZip).fileName(), QStringLiteral("H42AB.ZIP"));
        // The folder must hold the zip alone, so the table packed into it is not left lying beside
        // it.
        QCOMPARE(QDir(dir.filePath("hz")).entryList(QDir::Files), QStringList{"H42AB.ZIP"});
        QCOMPARE(zip::extract(listaZip, dir.filePath("hbez")).status, zip::Status::NoPassword);
        // This function returns only a path and no password, so the password is worked out from
        // the name.
        opcje.password = ArchivePasswordFromName(QStringLiteral("H42AB.ZIP"));
        QCOMPARE(zip::extract(listaZip, dir.filePath("hcel"), opcje).status, zip::Status::Ok);
        QCOMPARE(dbf::Reader(dir.filePath("hcel/H42AB.DBF")).recordCount(), 1);
    }

    // The content faults: sound dBASE members that say something wrong.
    void contentFaults_data()
    {
        // Every case unpacks without an error and its tables open; only the content is wrong. The
        // first row, with no fault, gives the counts the others are measured against.
        QTest::addColumn<int>("usterka");
        QTest::addColumn<QString>("rok");
        QTest::addColumn<QString>("okres");
        QTest::addColumn<QString>("tabela");   // the member looked at, by its table
        // The number of records in that member, in which a fault that adds a row shows at once.
        QTest::addColumn<int>("rekordy");
        QTest::addColumn<QString>("pole");     // how many of its records hold this value here
        QTest::addColumn<QString>("wartosc");
        // A value of -1 means that the field must not exist in the table at all.
        QTest::addColumn<int>("ile");
        QTest::addColumn<int>("powtorzone");   // records equal to an earlier one
        using U = fixtury::Usterka;
        QTest::newRow("none") << int(U::Brak) << "24" << "2" << "QVD2" << 31 << "ROK" << "24" << 31 << 0;
        // The fault sets the year before the shipment's own in all 31 rows, while the name keeps
        // the right one.
        QTest::newRow("another year") << int(U::InnyRok) << "24" << "2" << "QVD2" << 31 << "ROK" << "23" << 31 << 0;
        // The year before 00 is 99, so the two digits have to wrap round instead of becoming
        // negative.
        QTest::newRow("another year, 2000") << int(U::InnyRok) << "00" << "4" << "QVD2" << 31 << "ROK" << "99" << 31 << 0;
        QTest::newRow("2010 Q4 without R11Z") << int(U::BezR11Z) << "10" << "4" << "QVD2" << 31 << "R11Z" << "" << -1 << 0;
        // One row is written twice, which gives 32 records and one that equals an earlier one.
        QTest::newRow("repeated rows") << int(U::PowtorzoneWiersze) << "24" << "2" << "QVD2" << 32 << "ID_QV" << "7" << 32 << 1;
        // One row of the 31 gets the unknown value; the others keep theirs.
        QTest::newRow("unknown paragraph") << int(U::NieznanyParagraf) << "24" << "2" << "QVD2" << 31 << "PAR" << "9990" << 1 << 0;
        QTest::newRow("unknown chapter") << int(U::NieznanyDzial) << "24" << "2" << "QVD2" << 31 << "DZIAL" << "999" << 1 << 0;
        QTest::newRow("unknown unit") << int(U::NieznanaJednostka) << "24" << "2" << "QVOBS" << 1 << "REGON" << "999999999" << 1 << 0;
        // A header of another report type is added to the two regular ones, which makes 3.
        QTest::newRow("BILL header") << int(U::NaglowekBILL) << "24" << "2" << "QVSPRAWOZD" << 3 << "TYPSPR" << "BILL" << 1 << 0;
    }

    void contentFaults()
    {
        QFETCH(int, usterka);
        QFETCH(QString, rok);
        QFETCH(QString, okres);
        QFETCH(QString, tabela);
        QFETCH(int, rekordy);
        QFETCH(QString, pole);
        QFETCH(QString, wartosc);
        QFETCH(int, ile);
        QFETCH(int, powtorzone);
        QTemporaryDir dir;
        fixtury::Opis o = OpisJednejJednostki();
        o.rok = rok;
        o.okres = okres;
        const fixtury::Wynik w = fixtury::ZapiszArchiwum(o, dir.filePath("temp"), dir.filePath("arch"), fixtury::Usterka(usterka));
        // The unknown unit also changes the archive's name, since the name carries its REGON and
        // REGON_2: nine and five nines, 14 in all. Every other fault must leave the name alone.
        QCOMPARE(w.nazwa.endsWith(QLatin1String("99999999999999.ZIP")), usterka == int(fixtury::Usterka::NieznanaJednostka));
        zip::ExtractOptions opcje;
        opcje.password = w.haslo;
        const QString cel = dir.filePath("cel");
        QCOMPARE(zip::extract(w.archiwum, cel, opcje).status, zip::Status::Ok);
        // The year and period of the case take part in finding the member, so the changed
        // description has to be passed here.
        dbf::Reader r(PlikCzlonu(cel, o, w.nazwa, tabela));
        QCOMPARE(r.recordCount(), rekordy);
        const int f = r.fieldIndex(pole);
        // For the table without R11Z the reader answers -1 for the unknown field, and there are no
        // values to count.
        if (ile < 0) {
            QCOMPARE(f, -1);
        } else {
            QVERIFY2(f >= 0, qPrintable(pole));
            // The values are trimmed, because fields are padded to their width.
            int zgodne = 0;
            for (int i = 0; i < r.recordCount(); ++i)
                zgodne += r.value(i, f).toString().trimmed() == wartosc;
            QCOMPARE(zgodne, ile);
        }
        // Whole records are put into a set, so the difference between the record count and the
        // set's size is the number of repeats: 32 less 31 is 1.
        QSet<QString> rozne;
        for (int i = 0; i < r.recordCount(); ++i)
            rozne.insert(Rekord(r, i));
        QCOMPARE(r.recordCount() - int(rozne.size()), powtorzone);
        // The other members stay as described.
        if (tabela != QLatin1String("QVSPRAWOZD"))
            QCOMPARE(dbf::Reader(PlikCzlonu(cel, o, w.nazwa, QStringLiteral("QVSPRAWOZD"))).recordCount(), 2);
        // A fault in the D table must not reach the W table, which keeps its 45 rows.
        if (tabela == QLatin1String("QVD2"))
            QCOMPARE(dbf::Reader(PlikCzlonu(cel, o, w.nazwa, QStringLiteral("QVW2"))).recordCount(), 45);
    }

    void faults_data()
    {
        QTest::addColumn<int>("usterka");
        // A literal password can't be written here for most cases, as it depends on the name, so
        // the word "name" asks for it. Other text, here an empty one, is used as it stands.
        QTest::addColumn<QString>("haslo");   // "name": the name's password
        // The state expected from the extraction. Faults of the zip end there; faults of a table
        // pass it with Ok and are met only when the D member is opened.
        QTest::addColumn<int>("stan");
        QTest::addColumn<QString>("powod");  // the dBASE reader's reason for the D member
        using U = fixtury::Usterka;
        using S = zip::Status;
        // An R archive without protection must open with an empty password.
        QTest::newRow("unprotected R") << int(U::BezHasla) << "" << int(S::Ok) << "";
        // The archive's name is the usual one but its password is another, so the one worked out
        // from the name must be refused.
        QTest::newRow("another password") << int(U::InneHaslo) << "name" << int(S::WrongPassword) << "";
        QTest::newRow("damaged zip") << int(U::UszkodzonyZip) << "name" << int(S::Damaged) << "";
        // An entry name or a link that could lead out of the target folder stops the extraction,
        // even with the right password.
        QTest::newRow("unsafe entry name") << int(U::NiebezpiecznaNazwa) << "name" << int(S::Unsafe) << "";
        QTest::newRow("symbolic link") << int(U::DowiazanieSymboliczne) << "name" << int(S::Unsafe) << "";
        QTest::newRow("truncated") << int(U::ObcietaTabela) << "name" << int(S::Ok) << "plik jest niekompletny";
        QTest::newRow("bad header") << int(U::ZlyNaglowek) << "name" << int(S::Ok) << "uszkodzony nagłówek";
        QTest::newRow("record length") << int(U::ZlaDlugoscRekordu) << "name" << int(S::Ok)
                                       << "długość rekordu niezgodna z opisem pól";
        QTest::newRow("memo pointer") << int(U::NotatkaPozaPlikiem) << "name" << int(S::Ok)
                                      << "odwołanie do nieistniejącego bloku notatek";
        QTest::newRow("missing memo file") << int(U::BrakPlikuNotatek) << "name" << int(S::Ok)
                                           << "brak pliku notatek \"D4256101QV12345678900012.DBT\"";
        // The count in the header says 0 while the file's length has room for 31 records. The
        // reader must report this, or the table would look empty and correct.
        QTest::newRow("no record counted") << int(U::ZeroRekordow) << "name" << int(S::Ok)
            << "plik jest uszkodzony: liczba rekordów w nagłówku (0) nie zgadza się z długością pliku, który mieści ich 31";
        // R1 keeps two decimal places, so 12.345678 can't be held by the field; the value is to be
        // reported and not rounded.
        QTest::newRow("an amount too precise") << int(U::ZbytDokladnaKwota) << "name" << int(S::Ok)
            << "liczba \"12.345678\" w polu R1 (rekord 1) ma więcej cyfr po przecinku, niż mieści pole (2)";
    }

    void faults()
    {
        QFETCH(int, usterka);
        QFETCH(QString, haslo);
        QFETCH(int, stan);
        QFETCH(QString, powod);
        QTemporaryDir dir;
        const fixtury::Wynik w = fixtury::ZapiszArchiwum(OpisJednejJednostki(), dir.filePath("temp"), dir.filePath("arch"),
                                                         fixtury::Usterka(usterka));
        zip::ExtractOptions opcje;
        // The password is taken from the result, so each case uses the one that belongs to the
        // name it got.
        opcje.password = haslo == QLatin1String("name") ? w.haslo : haslo;
        const QString cel = dir.filePath("cel");
        const zip::ExtractResult r = zip::extract(w.archiwum, cel, opcje);
        QCOMPARE(int(r.status), stan);
        // After a refusal nothing may be left: the target must be empty, and the second check
        // looks one folder above it, where an entry that climbs out of the target would land.
        if (!r.ok()) {
            QVERIFY(QDir(cel).isEmpty());
            QVERIFY(!QFile::exists(dir.filePath("D4256101QV12345678900012.DBF")));
            return;
        }
        const QString d = QDir(cel).filePath(QStringLiteral("D4256101QV12345678900012.DBF"));
        // With no reason expected the table has to open and hold all its rows.
        if (powod.isEmpty()) {
            QCOMPARE(dbf::Reader(d).recordCount(), 31);
            return;
        }
        // The constructor itself must throw. Reaching the next line means that the damaged member
        // was accepted, which fails the case.
        try {
            dbf::Reader czytaj(d);
            QFAIL("the member opened");
        } catch (const dbf::Error& e) {
            // The full message is compared: the file's name in a fixed sentence with the reason of
            // the case put in, so a table refused for another reason fails as well.
            QCOMPARE(e.message(), QStringLiteral("Plik \"D4256101QV12345678900012.DBF\" nie jest poprawną tabelą dBASE: %1.").arg(powod));
        }
        // The other members are sound.
        QCOMPARE(dbf::Reader(QDir(cel).filePath(QStringLiteral("W4256101QV12345678900012.DBF"))).recordCount(), 45);
    }
};

TERAVO_TEST_MAIN(TestFixtureArchives, Core);
#include "tst_fixture_archives.moc"
