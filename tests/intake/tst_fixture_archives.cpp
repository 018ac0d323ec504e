// The incoming-file fixtures: a one-unit R archive as a unit sends it (its members under the name's
// password, read by outside tools), the copy of the archives folder, and each fault on request
// giving the error it claims.

#include "TestMain.h"

#include "ArchiwaJednostek.h"
#include "../platform/dbf/PythonDbf.h"

#include "core/services/HasloArchiwum.h"
#include "platform/dbf/Dbf.h"
#include "platform/zip/Zip.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>

namespace {

fixtury::Opis OpisJednejJednostki()
{
    fixtury::Opis o;
    fixtury::Jednostka j;
    j.idQv = 7;
    j.regon = QStringLiteral("123456789");
    j.regon2 = QStringLiteral("00012");
    j.nazwa = QStringLiteral("Zespół Szkół w Łodzi");
    QVariantMap uwaga{{"DZIAL", "750"}, {"ROZDZIAL", "75023"}, {"STATUS", "0"}, {"PAR", "083"}, {"PAR4", "0"},
                      {"R1", 1250.5}, {"R4", -12.25}, {"UWAGI", QStringLiteral("Zażółć gęślą jaźń")}};
    j.sprawozdania << fixtury::Sprawozdanie{QStringLiteral("D"), 0, 1, fixtury::WierszeTypowe(QStringLiteral("D"), 30, 1) << uwaga, QString()}
                   << fixtury::Sprawozdanie{QStringLiteral("W"), 0, 2, fixtury::WierszeTypowe(QStringLiteral("W"), 45, 2), QString()};
    o.jednostki << j;
    return o;
}

// The entry names unzip lists for the archive (unzip -Z1 reads the directory, no password needed).
QStringList WpisyUnzip(const QString& archiwum)
{
    QProcess p;
    p.start(QStringLiteral("unzip"), {QStringLiteral("-Z1"), archiwum});
    if (!p.waitForFinished(30000) || p.exitCode() != 0)
        return {QStringLiteral("<unzip failed>")};
    return QString::fromUtf8(p.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

int TestUnzip(const QString& archiwum, const QString& haslo)
{
    QProcess p;
    p.start(QStringLiteral("unzip"), {QStringLiteral("-tq"), QStringLiteral("-P"), haslo, archiwum});
    p.closeWriteChannel();
    return p.waitForFinished(30000) ? p.exitCode() : -1;
}

// Field names and rows of a member as python3-dbfread reads it (encoding from the file).
QString Dbfread(const QString& plik)
{
    bool ok = false;
    const QString wynik = pythondbf::run(QStringLiteral("import dbfread\n"
                                                        "t = dbfread.DBF(sys.argv[1], char_decode_errors='strict')\n"
                                                        "print(json.dumps({'pola': t.field_names, 'wiersze': [dict(r) for r in t]},"
                                                        " default=str, ensure_ascii=False))\n"),
                                         {plik}, &ok);
    return ok ? wynik : QStringLiteral("FAILED ") + wynik;
}

} // namespace

class TestFixtureArchives : public QObject {
    Q_OBJECT

private slots:
    void names()
    {
        fixtury::Opis o = OpisJednejJednostki();
        o.jednaJednostka = false;
        QCOMPARE(fixtury::NazwaArchiwum(o), QStringLiteral("R4256101QV.ZIP"));
        o.jednaJednostka = true;
        QCOMPARE(fixtury::NazwaArchiwum(o), QStringLiteral("R4256101QV12345678900012.ZIP"));
        o.jednaJednostka = false;
        o.typVek = QStringLiteral("W");
        o.wk = QStringLiteral("32");
        QCOMPARE(fixtury::NazwaBazowa(o), QStringLiteral("42F0000QV"));
        o.typVek = QStringLiteral("Z");
        QCOMPARE(fixtury::NazwaBazowa(o), QStringLiteral("42FZ120QV"));
        o.typVek = QStringLiteral("X");
        o.wk = QStringLiteral("02");
        QCOMPARE(fixtury::NazwaBazowa(o), QStringLiteral("420QV"));
    }

    void oneUnitRArchive()
    {
        QTemporaryDir dir;
        const fixtury::Opis o = OpisJednejJednostki();
        const fixtury::Wynik w = fixtury::ZapiszArchiwum(o, dir.filePath("temp"), dir.filePath("arch"));
        QCOMPARE(w.nazwa, QStringLiteral("R4256101QV12345678900012.ZIP"));
        QCOMPARE(w.haslo, ArchivePasswordFromName(w.nazwa));
        QVERIFY(!w.haslo.isEmpty());

        // Every member of the kind and period, with its .DBT where the member has a memo companion.
        QStringList oczekiwane;
        for (const CzlonArchiwum& c : CzlonyArchiwum(RodzajArchiwum::R, o.rok, QDate(2024, 6, 30))) {
            oczekiwane << NazwaPlikuCzlonu(w.nazwa, c);
            if (c.notatki)
                oczekiwane << NazwaPlikuCzlonu(w.nazwa, c, true);
        }
        QCOMPARE(WpisyUnzip(w.archiwum), oczekiwane);
        QVERIFY(oczekiwane.contains(QStringLiteral("D4256101QV12345678900012.DBT")));
        QVERIFY(oczekiwane.contains(QStringLiteral("QVZ2Jednostki.dbf")));
        QVERIFY(!oczekiwane.contains(QStringLiteral("J4256101QV12345678900012.DBT")));
        QCOMPARE(TestUnzip(w.archiwum, w.haslo), 0);
        QVERIFY(TestUnzip(w.archiwum, w.haslo + QStringLiteral("x")) != 0);

        // Unpacked with the password by unzip, the members read in python3-dbfread.
        const QString rozpak = dir.filePath("unzip");
        QDir().mkpath(rozpak);
        QProcess p;
        p.start(QStringLiteral("unzip"), {QStringLiteral("-q"), QStringLiteral("-P"), w.haslo, w.archiwum, QStringLiteral("-d"), rozpak});
        QVERIFY(p.waitForFinished(30000));
        QCOMPARE(p.exitCode(), 0);

        const QString d = Dbfread(QDir(rozpak).filePath("D4256101QV12345678900012.DBF"));
        QVERIFY2(d.startsWith(QStringLiteral("{\"pola\": [\"ID_QV\", \"REGON\", \"REGON_2\", \"WK\", \"PK\", \"GK\", \"GT\", \"PT\", "
                                             "\"ROK\", \"KWARTAL\", \"DAT_SKW\", \"UWAGI\", \"DZIAL\", \"ROZDZIAL\", \"STATUS\", "
                                             "\"PAR\", \"R1\", \"R2\", \"R3\", \"R4\", \"R9\", \"R10\", \"R5\", \"R6\", \"R7\", "
                                             "\"R8\", \"R11\", \"R11Z\", \"R11R\"]")),
                 qPrintable(d));
        QVERIFY2(d.contains(QStringLiteral("\"ROZDZIAL\": \"75023\", \"STATUS\": \"0\", \"PAR\": \"0830\", \"R1\": 1250.5")), qPrintable(d));
        QVERIFY2(d.contains(QStringLiteral("\"UWAGI\": \"Zażółć gęślą jaźń\"")), qPrintable(d));
        QVERIFY2(d.contains(QStringLiteral("\"REGON\": \"123456789\", \"REGON_2\": \"00012\"")), qPrintable(d));
        QVERIFY(d.contains(QStringLiteral("\"R4\": -12.25")));
        QCOMPARE(d.count(QStringLiteral("\"ID_QV\": 7")), 31);

        const QString wm = Dbfread(QDir(rozpak).filePath("W4256101QV12345678900012.DBF"));
        QVERIFY2(wm.contains(QStringLiteral("\"STATUS\", \"PAR\", \"R1\", \"R10\", \"R4\", \"R11\", \"R12\", \"R9\", \"R12U\", "
                                            "\"R12B\", \"R14\", \"KOD_GRPAR\"]")),
                 qPrintable(wm));
        QVERIFY2(wm.contains(QStringLiteral("\"PAR\": \"4010\"")), qPrintable(wm.left(2000)));
        QCOMPARE(wm.count(QStringLiteral("\"ID_QV\": 7")), 45);

        // Two headers, one unit row; the reader of the program opens every member.
        dbf::Reader x(QDir(rozpak).filePath("X4256101QV12345678900012.DBF"));
        QCOMPARE(x.recordCount(), 2);
        QCOMPARE(x.value(1, x.fieldIndex("WERSJA")).toInt(), 2);
        QCOMPARE(x.value(0, x.fieldIndex("AUTOSUM")).toString(), QStringLiteral("N"));
        dbf::Reader j(QDir(rozpak).filePath("J4256101QV12345678900012.DBF"));
        QCOMPARE(j.recordCount(), 1);
        QCOMPARE(j.value(0, j.fieldIndex("NAZWA")).toString(), QStringLiteral("Zespół Szkół w Łodzi"));
        for (const QString& plik : QDir(rozpak).entryList({"*.dbf", "*.DBF"}, QDir::Files))
            dbf::Reader czytaj(QDir(rozpak).filePath(plik));
    }

    void archivesFolderCopy()
    {
        QTemporaryDir dir;
        const fixtury::Wynik w = fixtury::ZapiszArchiwum(OpisJednejJednostki(), dir.filePath("temp"), dir.filePath("arch"));
        QCOMPARE(QFileInfo(w.kopia).fileName(), w.nazwa);
        QCOMPARE(QFileInfo(w.kopia).path(), dir.filePath("arch"));

        zip::Reader kopia;
        QVERIFY(kopia.open(w.kopia));
        QCOMPARE(kopia.names(), w.czlony + QStringList{w.nazwa});
        bool ok = false;
        zip::Status stan = zip::Status::Failed;
        QFile oryginal(w.archiwum);
        QVERIFY(oryginal.open(QIODevice::ReadOnly));
        QCOMPARE(kopia.read(w.nazwa, &ok, &stan), oryginal.readAll());
        QVERIFY(ok);
        QVERIFY(!kopia.read(w.czlony.first(), &ok, &stan).isEmpty());
        QVERIFY(ok);

        // The archive inside is the protected one.
        QCOMPARE(zip::extract(w.archiwum, dir.filePath("bez")).status, zip::Status::NoPassword);
        zip::ExtractOptions opcje;
        opcje.password = w.haslo;
        QCOMPARE(zip::extract(w.archiwum, dir.filePath("z"), opcje).status, zip::Status::Ok);
        QVERIFY(QFile::exists(dir.filePath("z/W4256101QV12345678900012.DBT")));
    }

    // The other kinds: their names, passwords (none for M and PRB) and members.
    void otherKinds_data()
    {
        QTest::addColumn<int>("rodzaj");
        QTest::addColumn<bool>("jedenPodkreslnik");
        QTest::addColumn<QString>("nazwa");
        QTest::addColumn<bool>("zHaslem");
        QTest::addColumn<QString>("czlonWierszy");   // a member that holds the report's rows
        QTest::newRow("M") << int(RodzajArchiwum::M) << false << "M4256101QV12345678900012.ZIP" << false
                           << "E4256101QV12345678900012.DBF";
        QTest::newRow("B") << int(RodzajArchiwum::B) << false << "B4256101QV12345678900012.ZIP" << true
                           << "O4256101QV12345678900012.DBF";
        QTest::newRow("PRB") << int(RodzajArchiwum::PRB) << false << "PRB__123456789_2_24QV0000000012.ZIP" << false
                             << "PRBZF123456789_2_24QV0000000012.DBF";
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
        o.rodzaj = RodzajArchiwum(rodzaj);
        o.jedenPodkreslnik = jedenPodkreslnik;
        QVariantMap wiersz{{"KW1", 10.5}, {"SPOCZ", 3.25}, {"F1", 7.0}, {"DZIAL", "750"}, {"STATUS", "0"}};
        o.jednostki[0].sprawozdania = {fixtury::Sprawozdanie{o.rodzaj == RodzajArchiwum::M   ? QStringLiteral("RB50")
                                                             : o.rodzaj == RodzajArchiwum::B ? QStringLiteral("BILJ")
                                                                                              : QStringLiteral("PRBZ"),
                                                             0, 1, {wiersz},
                                                             o.rodzaj == RodzajArchiwum::PRB ? QStringLiteral("QVPRBZF") : QString()}};
        const fixtury::Wynik w = fixtury::ZapiszArchiwum(o, dir.filePath("temp"), dir.filePath("arch"));
        QCOMPARE(w.nazwa, nazwa);
        QCOMPARE(!w.haslo.isEmpty(), zHaslem);
        QStringList oczekiwane;
        for (const CzlonArchiwum& c : CzlonyArchiwum(o.rodzaj, o.rok, QDate(2024, 6, 30)))
            if (!c.notatki)
                oczekiwane << c.nazwa;
        for (const QString& n : oczekiwane)
            QVERIFY2(std::any_of(w.czlony.cbegin(), w.czlony.cend(), [&](const QString& m) {
                         return m.startsWith(n, Qt::CaseInsensitive) && m.endsWith(QLatin1String(".dbf"), Qt::CaseInsensitive);
                     }),
                     qPrintable(n));
        QCOMPARE(WpisyUnzip(w.archiwum), w.czlony);
        zip::ExtractOptions opcje;
        QCOMPARE(zip::extract(w.archiwum, dir.filePath("bez"), opcje).status, zHaslem ? zip::Status::NoPassword : zip::Status::Ok);
        opcje.password = w.haslo;
        QCOMPARE(zip::extract(w.archiwum, dir.filePath("cel"), opcje).status, zip::Status::Ok);
        dbf::Reader r(QDir(dir.filePath("cel")).filePath(czlonWierszy));
        QCOMPARE(r.recordCount(), 1);
        QCOMPARE(r.value(0, r.fieldIndex("REGON")).toString(), QStringLiteral("123456789"));
        QCOMPARE(zip::extract(w.kopia, dir.filePath("kopia")).status, zip::Status::Ok);
        QVERIFY(QFile::exists(QDir(dir.filePath("kopia")).filePath(nazwa)));
    }

    // The corpus recipe in both shapes, on a few units: rows per unit and chapter totals.
    void corpusShapes()
    {
        QTemporaryDir dir;
        const QList<fixtury::Wynik> jednostkowe = fixtury::ZapiszKorpus(dir.filePath("j"), 3, false);
        QCOMPARE(jednostkowe.size(), 3);
        QSet<QString> nazwy;
        for (const fixtury::Wynik& w : jednostkowe) {
            QVERIFY(QFile::exists(w.archiwum));
            nazwy.insert(w.nazwa);
        }
        QCOMPARE(nazwy.size(), 3);
        const QList<fixtury::Wynik> zbiorcze = fixtury::ZapiszKorpus(dir.filePath("z"), 3, true);
        QCOMPARE(zbiorcze.size(), 1);
        QCOMPARE(zbiorcze.first().nazwa, QStringLiteral("R4256101QV.ZIP"));

        for (const fixtury::Wynik& w : {jednostkowe[1], zbiorcze.first()}) {
            zip::ExtractOptions opcje;
            opcje.password = w.haslo;
            const QString cel = dir.filePath("cel");
            QDir(cel).removeRecursively();
            QCOMPARE(zip::extract(w.archiwum, cel, opcje).status, zip::Status::Ok);
            const int jednostek = w.nazwa == QLatin1String("R4256101QV.ZIP") ? 3 : 1;
            const auto litera = [&](char c) {
                return QDir(cel).filePath(QLatin1Char(c) + w.nazwa.mid(1).replace(QLatin1String(".ZIP"), QLatin1String(".DBF")));
            };
            dbf::Reader d(litera('D'));
            dbf::Reader wm(litera('W'));
            QCOMPARE(d.recordCount(), 250 * jednostek);
            QCOMPARE(wm.recordCount(), 750 * jednostek);
            QCOMPARE(dbf::Reader(litera('X')).recordCount(), 2 * jednostek);
            QCOMPARE(dbf::Reader(litera('J')).recordCount(), jednostek);
            // Chapter totals lead each chapter; no classification repeats within a unit.
            QCOMPARE(d.value(0, d.fieldIndex("STATUS")).toString(), QStringLiteral("1"));
            QSet<QString> klucze;
            for (int i = 0; i < wm.recordCount(); ++i)
                klucze.insert(wm.rawText(i, 0) + wm.rawText(i, wm.fieldIndex("ROZDZIAL")) + wm.rawText(i, wm.fieldIndex("DZIAL"))
                              + wm.rawText(i, wm.fieldIndex("PAR")));
            QCOMPARE(klucze.size(), wm.recordCount());
        }
    }

    void faults_data()
    {
        QTest::addColumn<int>("usterka");
        QTest::addColumn<QString>("haslo");   // "name": the name's password
        QTest::addColumn<int>("stan");
        QTest::addColumn<QString>("powod");  // the dBASE reader's reason for the D member
        using U = fixtury::Usterka;
        using S = zip::Status;
        QTest::newRow("unprotected R") << int(U::BezHasla) << "" << int(S::Ok) << "";
        QTest::newRow("another password") << int(U::InneHaslo) << "name" << int(S::WrongPassword) << "";
        QTest::newRow("damaged zip") << int(U::UszkodzonyZip) << "name" << int(S::Damaged) << "";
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
        opcje.password = haslo == QLatin1String("name") ? w.haslo : haslo;
        const QString cel = dir.filePath("cel");
        const zip::ExtractResult r = zip::extract(w.archiwum, cel, opcje);
        QCOMPARE(int(r.status), stan);
        if (!r.ok()) {
            QVERIFY(QDir(cel).isEmpty());
            QVERIFY(!QFile::exists(dir.filePath("D4256101QV12345678900012.DBF")));
            return;
        }
        const QString d = QDir(cel).filePath(QStringLiteral("D4256101QV12345678900012.DBF"));
        if (powod.isEmpty()) {
            QCOMPARE(dbf::Reader(d).recordCount(), 31);
            return;
        }
        try {
            dbf::Reader czytaj(d);
            QFAIL("the member opened");
        } catch (const dbf::Error& e) {
            QCOMPARE(e.message(), QStringLiteral("Plik \"D4256101QV12345678900012.DBF\" nie jest poprawną tabelą dBASE: %1.").arg(powod));
        }
        // The other members are sound.
        QCOMPARE(dbf::Reader(QDir(cel).filePath(QStringLiteral("W4256101QV12345678900012.DBF"))).recordCount(), 45);
    }
};

TERAVO_TEST_MAIN(TestFixtureArchives, Core);
#include "tst_fixture_archives.moc"
