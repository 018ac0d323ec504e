// The program's own XML packages read into the workstation's slice, in both storage modes, from
// packages the fixture writes as the dispatch side does: the reading cases as one table (units,
// reports, the skipped report elements, the reads that keep nothing and those that keep the slice
// as it was), values whatever the workstation's settings, the buffer tests after the read, and the
// input checks, each with its message and an empty slice.

#include "TestMain.h"
#include "NadzorPliku.h"
#include "TestDatabases.h"

#include "ArchiwaJednostek.h"
#include "ScriptedResponder.h"
#include "StanowiskoImportu.h"

#include "intake/import/RozpoznaniePliku.h"
#include "intake/import/WierszBuforaXml.h"
#include "intake/import/dtmUnArchQV.h"
#include "intake/import/dtmUnArchXQV.h"

#include "core/errors/Wyjatki.h"

#include "platform/db/connection/Connection.h"
#include "platform/db/datasets/MemTable.h"
#include "platform/db/datasets/SqlTable.h"

#include <QDir>
#include <QFile>
#include <QLocale>
#include <QSet>
#include <QSettings>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

#include <functional>

// A named namespace: the suites of this folder are compiled together in batches.
namespace paczki_wlasne_testy {

const QString kPaczka = QStringLiteral("Plik \"%1\" nie jest poprawnym pakietem sprawozdań XML.");
// %2 is the encoding the file declares. inputChecks fills it first and puts %1 back as itself,
// because the file's name is known only after the package is written.
const QString kKodowanie = QStringLiteral("Plik \"%1\" ma zadeklarowane kodowanie znaków (%2) niezgodne z zawartością. Plik nie został wczytany.");
const QString kPominiete = QStringLiteral("Pominięto sprawozdania, których program nie wczytuje z pakietu XML: ");

fixtury::Jednostka Jednostka(int idQv)
{
    // Everything follows from the number: unit 7 gets regon 123456787, regon2 00007 and the name
    // "Szkoła nr 7 w Łodzi". The regon uses the last digit alone, so 7 and 17 would share one. The
    // Polish letters of the name put the package's encoding to the test.
    fixtury::Jednostka j;
    j.idQv = idQv;
    j.regon = QStringLiteral("12345678%1").arg(idQv % 10);
    j.regon2 = QStringLiteral("000%1").arg(idQv, 2, 10, QLatin1Char('0'));
    j.nazwa = QStringLiteral("Szkoła nr %1 w Łodzi").arg(idQv);
    return j;
}

fixtury::Sprawozdanie Raport(const QString& typ, const QList<QVariantMap>& wiersze)
{
    fixtury::Sprawozdanie s;
    s.typ = typ;
    s.wiersze = wiersze;
    return s;
}

fixtury::PaczkaXml Wysylka(const QString& litera = QStringLiteral("D"))
{
    fixtury::PaczkaXml p;
    p.wlasna = true;
    p.wysylka = true;
    p.litera = litera;
    return p;
}

// A workstation of a supervising unit of kind "G" with the import module and the package reader on
// it, boxes answered by their default button and recorded.
struct Stanowisko {
    // Members are built in this order and destroyed in the reverse one: the reader holds a plain
    // pointer to modul and so is declared after it, and both go before the workstation they work
    // on.
    StanowiskoImportu s;
    QTemporaryDir dir;
    ScriptedResponder odpowiedzi;
    TdtmUnArchQV modul;
    TdtmUnArchXQV czytnik;

    explicit Stanowisko(const QString& engine) : s(engine)
    {
        db::MemTable& m = *s.modul->MemMain();
        m.Edit();
        m.FieldByName(QStringLiteral("TYPVEK")).SetAsString(QStringLiteral("G"));
        m.Post();
        czytnik.ModulImportu = &modul;
    }
    db::Connection* Bufor() const { return modul.DBi_QV(); }
    int Moj() const { return modul.BufId(); }

    QString Zapisz(const fixtury::Opis& o, const fixtury::PaczkaXml& p) const { return fixtury::ZapiszPaczkeXml(o, p, dir.path(), false); }
    // The file read as the wizard reads it: recognised by its upper-cased name first (which sets the
    // module's year and period), then read by that name. False when the read aborted.
    bool Wczytaj(const fixtury::Opis& o, const fixtury::PaczkaXml& p)
    {
        TWczytywanyPlik plik;
        plik.Nazwa = QFileInfo(Zapisz(o, p)).fileName().toUpper();
        plik.Katalog = dir.path();
        RozpoznajPlik(plik, modul);
        // A package that is not recognised means the fixture and the recogniser disagree, and no
        // later comparison would mean anything, so the whole run stops instead of one case
        // failing.
        if (plik.Rodzaj != TWczytywanyPlik::PaczkaXML || !plik.Czastkowe)
            qFatal("not recognised as an own package: %s", qPrintable(plik.Nazwa));
        return WczytajPlik(plik.Nazwa);
    }
    bool WczytajPlik(const QString& nazwa)
    {
        // EAbort is how the reader gives up, and it becomes false here. Another kind of exception
        // is let through and fails the test. inputChecks calls this directly, without recognition,
        // so the module then still has the year and period set by WczytajPoprzednia.
        try {
            czytnik.WczytajPaczkeXml(nazwa, dir.path());
            return true;
        } catch (const EAbort&) {
            return false;
        }
    }
    // What the slice holds: its units, then its headers, each with the rows under it in BUF_QVD2
    // and BUF_QVW2; and the rows of the position tables in all.
    QStringList Stan() const
    {
        // The slice becomes plain text in a fixed order, so a whole state can be compared in one
        // step and a failure shows the line that differs. One unit with one report of three rows
        // gives four lines: the unit, "7/D/0/0: D2 3, W2 0", "BUF_QVD2 3" and "BUF_QVW2 0".
        QStringList out;
        QSqlQuery j = Bufor()->exec(QStringLiteral("SELECT ID_QV, REGON, NAZWA FROM BUF_QVOBS WHERE BUF_ID = ? ORDER BY ID_QV"), {Moj()});
        while (j.next())
            out << QStringLiteral("QVOBS %1/%2/%3").arg(j.value(0).toString(), j.value(1).toString(), j.value(2).toString());
        j.finish();
        QSqlQuery n = Bufor()->exec(QStringLiteral("SELECT IDSPRAW, ID_QV, TYPSPR, CZAST, ZDARZIMP FROM BUF_QVSPRAWOZD WHERE BUF_ID = ? "
                                                   "ORDER BY ID_QV, TYPSPR, CZAST"),
                                    {Moj()});
        // The headers are copied out and the query is closed before the counting starts, so no
        // count runs on the connection while this cursor is still open.
        QList<QVariantList> naglowki;
        while (n.next())
            naglowki << QVariantList{n.value(0), n.value(1), n.value(2), n.value(3), n.value(4)};
        n.finish();
        for (const QVariantList& h : naglowki) {
            const auto ile = [&](const char* tabela) {
                return testdb::count(Bufor(), QStringLiteral("SELECT COUNT(*) FROM %1 WHERE BUF_ID = ? AND IDSPRAW = ?").arg(QLatin1String(tabela)),
                                     {Moj(), h[0]});
            };
            // The numbers before the colon are the unit, the report type, CZAST and ZDARZIMP. The
            // type is trimmed, so padding from the column does not change the line. The
            // four-string arg fills %1 to %4 in one pass, leaving %5 and %6 for the counts.
            out << QStringLiteral("%1/%2/%3/%4: D2 %5, W2 %6")
                       .arg(h[1].toString(), h[2].toString().trimmed(), h[3].toString(), h[4].toString())
                       .arg(ile("BUF_QVD2"))
                       .arg(ile("BUF_QVW2"));
        }
        // These totals ignore IDSPRAW. A row that hangs under no header is missing from the lines
        // above but counted here, so the total exceeds the sum of the lines and the comparison
        // fails.
        for (const char* tabela : {"BUF_QVD2", "BUF_QVW2"})
            out << QStringLiteral("%1 %2").arg(QLatin1String(tabela)).arg(
                       testdb::count(Bufor(), QStringLiteral("SELECT COUNT(*) FROM %1 WHERE BUF_ID = ?").arg(QLatin1String(tabela)), {Moj()}));
        return out;
    }
    QStringList Teksty() const { return odpowiedzi.texts(); }
    // What an earlier read left: unit 9 with an Rb-28S of two rows.
    QStringList WczytajPoprzednia()
    {
        // No case uses unit 9, so a leftover of this read cannot be mistaken for a case's own
        // data. The boxes are cleared at the end, so that a case counts its own alone.
        fixtury::Opis o;
        fixtury::Jednostka j = Jednostka(9);
        j.sprawozdania << Raport(QStringLiteral("W"), fixtury::WierszeTypowe(o, QStringLiteral("W"), 2, 5));
        o.jednostki << j;
        if (!Wczytaj(o, Wysylka(QStringLiteral("W"))))
            qFatal("the earlier package was not read");
        odpowiedzi.clear();
        return Stan();
    }
};

const QStringList kPusty{"BUF_QVD2 0", "BUF_QVW2 0"};

// One reading case: the package, and what the slice and the boxes hold afterwards. An empty list
// of expected rows with zachowany set means the slice as the earlier read left it.
struct Przypadek {
    const char* nazwa;
    std::function<void(fixtury::Opis&, fixtury::PaczkaXml&)> paczka;
    QStringList stan;
    QString komunikat;  // %1: the file's name as read
    // These defaults describe a package that is read and replaces the slice. wczytana false says
    // that the read aborts; zachowany true makes readingCases ignore stan and compare with the
    // state before the read.
    bool wczytana = true;
    bool zachowany = false;
};

QList<QVariantMap> Wiersze(const fixtury::Opis& o, const QString& typ, int ile, int seed)
{
    return fixtury::WierszeTypowe(o, typ, ile, seed);
}

// Unit 7 with one Rb-27S of two rows, one of them holding the text in the column.
std::function<void(fixtury::Opis&, fixtury::PaczkaXml&)> ZWartoscia(int wiersz, const QString& kolumna, const QString& tekst)
{
    // Captured by value: the function is kept in the static list of cases and runs long after the
    // arguments are gone.
    return [=](fixtury::Opis& o, fixtury::PaczkaXml&) {
        fixtury::Jednostka j = Jednostka(7);
        // Two rows, counted from 0, and only the chosen one is spoilt. The other stays good, so an
        // empty slice shows that one bad value discards the whole package.
        QList<QVariantMap> w = Wiersze(o, "D", 2, 1);
        w[wiersz].insert(kolumna, tekst);
        j.sprawozdania << Raport("D", w);
        o.jednostki << j;
    };
}

const QList<Przypadek>& Przypadki()
{
    static const QList<Przypadek> p{
        {"Okres, then Jednostki with one unit",
         [](fixtury::Opis& o, fixtury::PaczkaXml&) {
             fixtury::Jednostka j = Jednostka(7);
             j.sprawozdania << Raport("D", Wiersze(o, "D", 3, 1));
             o.jednostki << j;
         },
         {QStringLiteral("QVOBS 7/123456787/Szkoła nr 7 w Łodzi"), "7/D/0/0: D2 3, W2 0", "BUF_QVD2 3", "BUF_QVW2 0"},
         QString()},
        {"an element after Jednostki",
         [](fixtury::Opis& o, fixtury::PaczkaXml& p) {
             fixtury::Jednostka j = Jednostka(7);
             j.sprawozdania << Raport("D", Wiersze(o, "D", 3, 1));
             o.jednostki << j;
             p.poJednostkach = QStringLiteral("<Podpisy/>");
         },
         kPusty, kPaczka, false},
        {"Jednostki without a unit", [](fixtury::Opis&, fixtury::PaczkaXml&) {}, kPusty, kPaczka, false},
        {"two units, each with its reports",
         [](fixtury::Opis& o, fixtury::PaczkaXml&) {
             o.jednaJednostka = false;
             fixtury::Jednostka a = Jednostka(7), b = Jednostka(8);
             a.sprawozdania << Raport("D", Wiersze(o, "D", 2, 1));
             b.sprawozdania << Raport("D", Wiersze(o, "D", 4, 2)) << Raport("W", Wiersze(o, "W", 3, 3));
             o.jednostki << a << b;
         },
         {QStringLiteral("QVOBS 7/123456787/Szkoła nr 7 w Łodzi"), QStringLiteral("QVOBS 8/123456788/Szkoła nr 8 w Łodzi"),
          "7/D/0/0: D2 2, W2 0", "8/D/0/0: D2 4, W2 0", "8/W/0/0: D2 0, W2 3", "BUF_QVD2 6", "BUF_QVW2 3"},
         QString()},
        {"two reports of one type, then one without its header",
         [](fixtury::Opis& o, fixtury::PaczkaXml& p) {
             // Rows of one set, so that no row of the second repeats one of the first.
             fixtury::Jednostka j = Jednostka(7);
             // Two rows and three rows of one set of five. CZAST 1 on the second header, the
             // report at index 1, gives the two headers different keys; without it they would
             // clash as in the last case of this list.
             const QList<QVariantMap> w = Wiersze(o, "D", 5, 1);
             j.sprawozdania << Raport("D", w.mid(0, 2)) << Raport("D", w.mid(2));
             j.naglowki.insert(1, {{"CZAST", 1}});
             o.jednostki << j;
             // This Rb-27s has a row but no header to put it under. It is passed over and named in
             // the message, and the BUF_QVD2 total stays at 5 instead of 6.
             p.tresc = QStringLiteral("<Rb-27s><Pozycje tabela=\"QVD2\"><Pozycja><DZIAL>801</DZIAL></Pozycja></Pozycje></Rb-27s>");
         },
         {QStringLiteral("QVOBS 7/123456787/Szkoła nr 7 w Łodzi"), "7/D/0/0: D2 2, W2 0", "7/D/1/0: D2 3, W2 0", "BUF_QVD2 5",
          "BUF_QVW2 0"},
         kPominiete + QStringLiteral("Rb-27s")},
        {"a report whose rows come before its header",
         [](fixtury::Opis& o, fixtury::PaczkaXml& p) {
             fixtury::Jednostka j = Jednostka(7);
             j.sprawozdania << Raport("D", Wiersze(o, "D", 2, 1));
             o.jednostki << j;
             // The header names a type, but it comes after the rows, which is too late: the report
             // is passed over, so there is no 7/W line and the BUF_QVW2 total is 0.
             p.tresc = QStringLiteral("<Rb-28s><Pozycje><Pozycja><DZIAL>801</DZIAL></Pozycja></Pozycje>"
                                      "<Naglowek><TYPSPR>W</TYPSPR><CZAST>1</CZAST></Naglowek></Rb-28s>");
         },
         {QStringLiteral("QVOBS 7/123456787/Szkoła nr 7 w Łodzi"), "7/D/0/0: D2 2, W2 0", "BUF_QVD2 2", "BUF_QVW2 0"},
         kPominiete + QStringLiteral("Rb-28s")},
        {"reports passed over before one that is read",
         [](fixtury::Opis& o, fixtury::PaczkaXml& p) {
             fixtury::Jednostka j = Jednostka(7);
             j.sprawozdania << Raport("D", Wiersze(o, "D", 2, 1));
             o.jednostki << j;
             // Two elements are skipped, one with its rows first and one without a header. The
             // third, another Rb-28s, is complete and must still be read with its two rows, so
             // skipping has to end exactly at the skipped element's own end tag. Its year and
             // period are taken from the fixture's description.
             p.tresc = QStringLiteral("<Rb-27s><Pozycje><Pozycja><DZIAL>801</DZIAL></Pozycja></Pozycje><Naglowek><CZAST>3</CZAST></Naglowek></Rb-27s>"
                                      "<Rb-28s><Uwagi>bez naglowka</Uwagi></Rb-28s>"
                                      "<Rb-28s><Naglowek><ID_QV>7</ID_QV><ID_VEK>1</ID_VEK><ROK>%1</ROK><OKRES>%2</OKRES><OKRES2>0</OKRES2>"
                                      "<TYPSPR>W</TYPSPR><PODTYP>0</PODTYP><WERSJA>0</WERSJA><CZAST>0</CZAST></Naglowek>"
                                      "<Pozycje><Pozycja><DZIAL>801</DZIAL></Pozycja><Pozycja><DZIAL>852</DZIAL></Pozycja></Pozycje></Rb-28s>")
                           .arg(o.rok, o.okres);
         },
         {QStringLiteral("QVOBS 7/123456787/Szkoła nr 7 w Łodzi"), "7/D/0/0: D2 2, W2 0", "7/W/0/0: D2 0, W2 2", "BUF_QVD2 2", "BUF_QVW2 2"},
         kPominiete + QStringLiteral("Rb-27s, Rb-28s")},
        {"Rb-Z and Rb-N elements, named once",
         [](fixtury::Opis& o, fixtury::PaczkaXml&) {
             o.jednaJednostka = false;
             fixtury::Jednostka a = Jednostka(7), b = Jednostka(8);
             // Rb-Z occurs in both units and is named once, in the order of first meeting: Rb-Z,
             // Rb-N. Unit 8 has no report that is read, but its QVOBS line stays.
             a.sprawozdania << Raport("Z", {QVariantMap{{"DZIAL", "757"}}}) << Raport("D", Wiersze(o, "D", 2, 1));
             b.sprawozdania << Raport("N", {QVariantMap{{"DZIAL", "757"}}}) << Raport("Z", {QVariantMap{}});
             o.jednostki << a << b;
         },
         {QStringLiteral("QVOBS 7/123456787/Szkoła nr 7 w Łodzi"), QStringLiteral("QVOBS 8/123456788/Szkoła nr 8 w Łodzi"),
          "7/D/0/0: D2 2, W2 0", "BUF_QVD2 2", "BUF_QVW2 0"},
         kPominiete + QStringLiteral("Rb-Z, Rb-N")},
        {"a bad date in the second unit",
         [](fixtury::Opis& o, fixtury::PaczkaXml&) {
             o.jednaJednostka = false;
             fixtury::Jednostka a = Jednostka(7), b = Jednostka(8);
             a.sprawozdania << Raport("D", Wiersze(o, "D", 2, 1));
             b.sprawozdania << Raport("D", Wiersze(o, "D", 2, 2));
             // Header 0 of the second unit gets a month of 13. Unit 7 has been good up to that
             // point and still leaves nothing behind, and unit 9 of the earlier read is gone as
             // well.
             b.naglowki.insert(0, {{"DATAZAK", "2011-13-45"}});
             o.jednostki << a << b;
         },
         kPusty, QStringLiteral("W pliku \"%1\" element DATAZAK ma niepoprawną wartość \"2011-13-45\"."), false},
        {"a bad amount in a row", ZWartoscia(1, "R1", "12,34,5"), kPusty,
         QStringLiteral("W pliku \"%1\" element R1 ma niepoprawną wartość \"12,34,5\"."), false},
        // Amounts have two decimals and no exponent; a long value is quoted by its beginning.
        {"an amount with an exponent", ZWartoscia(1, "R1", "1,5e3"), kPusty,
         QStringLiteral("W pliku \"%1\" element R1 ma niepoprawną wartość \"1,5e3\"."), false},
        {"an amount with a third decimal", ZWartoscia(0, "R4", "12,345"), kPusty,
         QStringLiteral("W pliku \"%1\" element R4 ma niepoprawną wartość \"12,345\"."), false},
        {"an amount of 100 000 digits", ZWartoscia(0, "R1", QString(100000, u'7')), kPusty,
         QStringLiteral("W pliku \"%1\" element R1 ma niepoprawną wartość \"") + QString(60, u'7') + QChar(0x2026) + QStringLiteral("\"."),
         false},
        {"two headers of one key, which the buffer refuses",
         [](fixtury::Opis& o, fixtury::PaczkaXml&) {
             // Both headers have the same unit, type, period and CZAST. The package itself is well
             // formed and the refusal comes from the buffer, so the expectation differs from the
             // other failures: the slice still holds what the earlier read left, instead of being
             // emptied.
             fixtury::Jednostka j = Jednostka(7);
             j.sprawozdania << Raport("D", Wiersze(o, "D", 2, 1)) << Raport("D", Wiersze(o, "D", 2, 2));
             o.jednostki << j;
         },
         {}, QString(), false, true},
    };
    return p;
}

class TestOwnPackages : public QObject {
    Q_OBJECT

    QTemporaryDir m_rejestr;

private slots:
    void initTestCase()
    {
        QVERIFY(m_rejestr.isValid());
        // User settings in the native format are directed to a temporary folder. setPath does not
        // reach QSettings objects that exist already, so it is called before the first workstation
        // is built.
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, m_rejestr.path());
    }
    // Runs after each case, also one that failed half way, so a locale set by
    // valuesWhateverTheSettings does not reach the next.
    void cleanup() { QLocale::setDefault(QLocale::c()); }

    // Each case after an earlier read: the slice holds what the package says, or nothing, or (when
    // the buffer refuses a row) what the earlier read left; each box once.
    void readingCases_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<int>("przypadek");
        for (const char* e : {"sqlite", "firebird"})
            for (int i = 0; i < Przypadki().size(); ++i)
                QTest::addRow("%s: %s", e, Przypadki().at(i).nazwa) << QString::fromLatin1(e) << i;
    }
    void readingCases()
    {
        QFETCH(QString, engine);
        QFETCH(int, przypadek);
        TESTDB_SKIP_UNAVAILABLE(engine);
        const Przypadek& c = Przypadki().at(przypadek);
        Stanowisko t(engine);
        // Without something in the slice beforehand, a case expecting an empty one would pass even
        // if nothing were cleared. Four lines are the unit, its header and the two totals.
        const QStringList przed = t.WczytajPoprzednia();
        QCOMPARE(przed.size(), 4);

        fixtury::Opis o;
        fixtury::PaczkaXml p = Wysylka();
        c.paczka(o, p);
        QCOMPARE(t.Wczytaj(o, p), c.wczytana);
        QCOMPARE(t.Stan(), c.zachowany ? przed : c.stan);
        // Worked out after paczka has changed o and p, since both go into the name, and
        // upper-cased because Wczytaj reads by the upper-cased name, which the messages quote.
        const QString plik = fixtury::NazwaPaczkiXml(o, p, false).toUpper();
        if (c.zachowany) {
            QCOMPARE(t.odpowiedzi.count(), 1);
            QCOMPARE(t.odpowiedzi.last().rodzaj, 0x2);
        } else {
            // The list of passed-over reports carries no file name, and arg on a text without a
            // placeholder puts a warning in the log.
            const QString komunikat = c.komunikat.contains(QLatin1String("%1")) ? c.komunikat.arg(plik) : c.komunikat;
            QCOMPARE(t.Teksty(), komunikat.isEmpty() ? QStringList() : QStringList{komunikat});
            if (!c.komunikat.isEmpty())
                QCOMPARE(t.odpowiedzi.last().rodzaj, c.wczytana ? 0x1 : 0x2);
        }
        // The module's tables show the slice as it is.
        QCOMPARE(t.modul.tblSprawozd->RecordCount(), t.Stan().size() - 2 - t.modul.tblQvObs->RecordCount());
    }

    // Dates and amounts in either layout give one value under a comma and under a point locale;
    // the sender's keys, its BUF_ID and its import marker are not taken; a windows-1250 package
    // gives its Polish letters.
    void valuesWhateverTheSettings_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<QString>("jezyk");
        for (const char* e : {"sqlite", "firebird"})
            for (const char* l : {"pl_PL", "C"})
                QTest::addRow("%s, %s", e, l) << QString::fromLatin1(e) << QString::fromLatin1(l);
    }
    void valuesWhateverTheSettings()
    {
        QFETCH(QString, engine);
        QFETCH(QString, jezyk);
        TESTDB_SKIP_UNAVAILABLE(engine);
        // Set before the workstation is built, so that the module and the reader start under this
        // locale. The next line makes sure that pl_PL really brings a comma; otherwise both rows
        // would test the same thing.
        QLocale::setDefault(QLocale(jezyk));
        QCOMPARE(QLocale().decimalPoint(), jezyk == QLatin1String("C") ? QStringLiteral(".") : QStringLiteral(","));
        Stanowisko t(engine);

        fixtury::Opis o;
        fixtury::Jednostka j = Jednostka(7);
        j.nazwa = QStringLiteral("Zespół Szkół Ćwiczeń w Żółkwi");
        QList<QVariantMap> w = Wiersze(o, "D", 5, 1);
        // One pair for each of the five rows, all meaning 15 March 2011 and 1234.56. The last
        // amount has a third decimal, but a zero, and is accepted, while 12,345 is refused in
        // readingCases.
        const QList<std::pair<QVariant, QVariant>> wartosci{{"2011-03-15", "1234,56"},
                                                            {"15.03.2011", "1234.56"},
                                                            {"15.03.2011 10:20:30", 1234.56},
                                                            {"2011-03-15T10:20", " 1234,56 "},
                                                            {QDate(2011, 3, 15), "1234.560"}};
        for (qsizetype i = 0; i < w.size(); ++i) {
            w[i].insert("DAT_SKW", wartosci[i].first);
            w[i].insert("R1", wartosci[i].second);
        }
        // Values that must not survive the read, which gives rows a BUF_ID and an IDD of its own.
        // The checks below look for 999 in three tables and for an IDD under 1000, which 77777
        // would break.
        w[0].insert("BUF_ID", 999);
        w[1].insert("IDD", 77777);
        j.sprawozdania << Raport("D", w);
        j.naglowki.insert(0, {{"ZDARZIMP", -1}, {"BUF_ID", 999}, {"LASTMODIFY", "15.03.2011 10:20:30"}, {"DATAZAK", "2011-03-15 00:00:00"}});
        o.jednostki << j;
        fixtury::PaczkaXml p = Wysylka();
        if (jezyk != QLatin1String("C"))
            p.kodowanie = QStringLiteral("windows-1250");
        QVERIFY(t.Wczytaj(o, p));
        QCOMPARE(t.odpowiedzi.count(), 0);

        QSqlQuery q = t.Bufor()->exec(QStringLiteral("SELECT DAT_SKW, R1, IDSPRAW, IDD FROM BUF_QVD2 WHERE BUF_ID = ?"), {t.Moj()});
        int ile = 0;
        QSet<int> naglowki;
        while (q.next()) {
            ++ile;
            QCOMPARE(q.value(0).toDate(), QDate(2011, 3, 15));
            QCOMPARE(q.value(1).toDouble(), 1234.56);
            QVERIFY2(q.value(3).toInt() < 1000, qPrintable(q.value(3).toString()));
            naglowki << q.value(2).toInt();
        }
        q.finish();
        QCOMPARE(ile, 5);
        const QVariant idSpraw = testdb::value(t.Bufor(), QStringLiteral("SELECT IDSPRAW FROM BUF_QVSPRAWOZD WHERE BUF_ID = ?"), {t.Moj()});
        QCOMPARE(naglowki, QSet<int>{idSpraw.toInt()});
        QVERIFY(idSpraw.toInt() != 101);
        QSqlQuery n = t.Bufor()->exec(QStringLiteral("SELECT ZDARZIMP, LASTMODIFY, DATAZAK FROM BUF_QVSPRAWOZD WHERE BUF_ID = ?"), {t.Moj()});
        QVERIFY(n.next());
        QCOMPARE(n.value(0).toInt(), 0);
        QCOMPARE(n.value(1).toDateTime(), QDateTime(QDate(2011, 3, 15), QTime(10, 20, 30)));
        QCOMPARE(n.value(2).toDate(), QDate(2011, 3, 15));
        n.finish();
        for (const char* tabela : {"BUF_QVOBS", "BUF_QVSPRAWOZD", "BUF_QVD2"})
            QCOMPARE(testdb::count(t.Bufor(), QStringLiteral("SELECT COUNT(*) FROM %1 WHERE BUF_ID = 999").arg(QLatin1String(tabela))), 0);
        QCOMPARE(testdb::value(t.Bufor(), QStringLiteral("SELECT NAZWA FROM BUF_QVOBS WHERE BUF_ID = ?"), {t.Moj()}).toString(), j.nazwa);
    }

    // The buffer tests run after the read, each read starting without the events of the one before.
    void bufferTestsAfterTheRead_data() { testdb::addEngineRows(); }
    void bufferTestsAfterTheRead()
    {
        QFETCH(QString, engine);
        TESTDB_SKIP_UNAVAILABLE(engine);
        Stanowisko t(engine);
        fixtury::Opis o;
        fixtury::Jednostka j = Jednostka(7);
        QList<QVariantMap> w = Wiersze(o, "D", 3, 1);
        // The spoilt row is one with STATUS 0, and the check for end() guards the write through
        // the iterator. 999 takes the place of its PAR, which the dictionary test then reports.
        const auto pozycja = std::find_if(w.begin(), w.end(), [](const QVariantMap& r) { return r.value("STATUS").toString() == QLatin1String("0"); });
        QVERIFY(pozycja != w.end());
        pozycja->insert("PAR", "999");
        j.sprawozdania << Raport("D", w);
        o.jednostki << j;
        QVERIFY(t.Wczytaj(o, Wysylka()));
        db::MemTable& zdarzenia = *t.modul.MemZdarzMast;
        QCOMPARE(zdarzenia.RecordCount(), 1);
        zdarzenia.First();
        QVERIFY2(zdarzenia.FieldByName(QStringLiteral("Opis")).AsString().startsWith(QStringLiteral("Niezgodność ze słown. klas. budżetowej")),
                 qPrintable(zdarzenia.FieldByName(QStringLiteral("Opis")).AsString()));
        QCOMPARE(testdb::value(t.Bufor(), QStringLiteral("SELECT ZDARZIMP FROM BUF_QVSPRAWOZD WHERE BUF_ID = ?"), {t.Moj()}).toInt(), 1);

        // The same rows without the spoilt PAR. No event and ZDARZIMP 0 show that nothing of the
        // first read's event or of its mark on the header is carried over.
        o.jednostki[0].sprawozdania[0].wiersze = Wiersze(o, "D", 3, 1);
        QVERIFY(t.Wczytaj(o, Wysylka()));
        QCOMPARE(zdarzenia.RecordCount(), 0);
        QCOMPARE(testdb::value(t.Bufor(), QStringLiteral("SELECT ZDARZIMP FROM BUF_QVSPRAWOZD WHERE BUF_ID = ?"), {t.Moj()}).toInt(), 0);
    }

    // The dates of a text, in either layout, with or without a time; a day the calendar lacks, or
    // any other layout, is none.
    void dateTexts_data()
    {
        QTest::addColumn<QString>("tekst");
        QTest::addColumn<QString>("chwila");  // empty: none
        // Some near misses: 2011-02-29 fails where 2012-02-29 passes, since 2011 is not a leap
        // year; +011 has the four characters of a year but not four digits; an hour of 25 makes
        // the whole text none, not a date without a time.
        const QList<QPair<const char*, const char*>> przypadki{
            {"2011-03-15", "2011-03-15 00:00"}, {"15.03.2011", "2011-03-15 00:00"}, {"2012-02-29", "2012-02-29 00:00"},
            {"29.02.2012 08:30", "2012-02-29 08:30"}, {"2011-03-15T10:20:30", "2011-03-15 10:20"}, {"2011-02-29", ""},
            {"31.04.2011", ""}, {"2011-13-01", ""}, {"2011-00-10", ""}, {"0000-01-01", ""}, {"2011-3-15", ""},
            {"2011/03/15", ""}, {"2011-03-1x", ""}, {"15-03-2011", ""}, {"2011.03.15", ""}, {"15.03.2011x", ""},
            {"+011-03-15", ""}, {"2011-03-15 25:00", ""}};
        for (const auto& [tekst, chwila] : przypadki)
            QTest::newRow(tekst) << QString::fromLatin1(tekst) << QString::fromLatin1(chwila);
    }
    void dateTexts()
    {
        QFETCH(QString, tekst);
        QFETCH(QString, chwila);
        // An invalid moment turns into an empty string, the table's sign for none. The pattern
        // stops at minutes, so 10:20:30 is expected as 10:20 and seconds are not compared.
        const QDateTime c = paczka_xml::ChwilaZTekstu(tekst);
        QCOMPARE(c.isValid() ? c.toString(QStringLiteral("yyyy-MM-dd HH:mm")) : QString(), chwila);
    }

    // Files the checks refuse before or while they are read: each its message, and the slice an
    // earlier read filled is left empty.
    void inputChecks_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<QString>("usterka");
        for (const char* e : {"sqlite", "firebird"})
            for (const char* u : {"oversized", "external entity", "windows-1250 bytes declared UTF-8", "UTF-8 bytes declared windows-1250",
                                  "cut short", "another root"})
                QTest::addRow("%s: %s", e, u) << QString::fromLatin1(e) << QString::fromLatin1(u);
    }
    void inputChecks()
    {
        QFETCH(QString, engine);
        QFETCH(QString, usterka);
        TESTDB_SKIP_UNAVAILABLE(engine);
        Stanowisko t(engine);
        t.WczytajPoprzednia();

        fixtury::Opis o;
        fixtury::Jednostka j = Jednostka(7);
        j.sprawozdania << Raport("D", Wiersze(o, "D", 3, 1));
        o.jednostki << j;
        fixtury::PaczkaXml p = Wysylka();
        QString komunikat = kPaczka;
        std::unique_ptr<NadzorPliku> nadzor;
        // The declared encoding and the one the bytes are written in are set apart: kodowanie goes
        // into the declaration, kodowanieBajtow decides the bytes. The message names the declared
        // one.
        if (usterka == QLatin1String("windows-1250 bytes declared UTF-8")) {
            p.kodowanieBajtow = QStringLiteral("windows-1250");
            komunikat = kKodowanie.arg(QStringLiteral("%1"), QStringLiteral("UTF-8"));
        } else if (usterka == QLatin1String("UTF-8 bytes declared windows-1250")) {
            p.kodowanie = QStringLiteral("windows-1250");
            p.kodowanieBajtow = QStringLiteral("UTF-8");
            komunikat = kKodowanie.arg(QStringLiteral("%1"), QStringLiteral("windows-1250"));
        }
        const QString sciezka = t.Zapisz(o, p);
        QFile f(sciezka);
        QVERIFY(f.open(QIODevice::ReadWrite));
        QByteArray dane = f.readAll();
        if (usterka == QLatin1String("oversized")) {
            // Sparse: the package's bytes, then nothing written up to one byte beyond 256 MiB.
            QVERIFY(f.resize(qint64(256) * 1024 * 1024 + 1));
        } else if (usterka == QLatin1String("external entity")) {
            // The entity's file exists and holds a proper period element, so the refusal cannot
            // come from a missing file. The watch starts after it is written and closed, so that
            // the test's own writing is not counted, and at the end it must report that the file
            // was not opened.
            const QString zewnetrzny = t.dir.filePath(QStringLiteral("zewnetrzny.xml"));
            QFile z(zewnetrzny);
            QVERIFY(z.open(QIODevice::WriteOnly));
            z.write("<Okres><Rok>24</Rok><Okres>2</Okres></Okres>");
            z.close();
            nadzor = std::make_unique<NadzorPliku>(zewnetrzny);
            const qsizetype koniecDeklaracji = dane.indexOf("?>") + 2;
            dane.insert(koniecDeklaracji, "\n<!DOCTYPE PaczkaSprawozdan [<!ENTITY okres SYSTEM \"" + QUrl::fromLocalFile(zewnetrzny).toEncoded()
                                              + "\">]>");
            const qsizetype okres = dane.indexOf("<Okres>");
            // Okres holds an element that is also called Okres, so the first end tag closes the
            // inner one. The search goes on past it to the outer end tag, the one followed by a
            // line break; 8 is that tag's length, so the line break itself stays.
            const qsizetype poOkresie = dane.indexOf("</Okres>\n", dane.indexOf("</Okres>", okres) + 1) + 8;
            dane.replace(okres, poOkresie - okres, "&okres;");
        } else if (usterka == QLatin1String("cut short")) {
            dane.truncate(dane.size() * 2 / 3);
        } else if (usterka == QLatin1String("another root")) {
            // Matching from the name to the closing bracket catches the end tag as well as an
            // opening tag without attributes, so both change together and the root's name is the
            // one thing wrong.
            dane.replace("PaczkaSprawozdan>", "Paczka>");
        }
        if (usterka != QLatin1String("oversized")) {
            // Emptied first, because a shortened text would otherwise keep the old tail after it.
            // The oversized file is left out, since this would undo its size.
            QVERIFY(f.resize(0));
            QCOMPARE(f.write(dane), dane.size());
        }
        f.close();

        const QString nazwa = QFileInfo(sciezka).fileName();
        QVERIFY(!t.WczytajPlik(nazwa));
        QCOMPARE(t.Stan(), kPusty);
        QCOMPARE(t.Teksty(), QStringList{komunikat.arg(nazwa)});
        QCOMPARE(t.odpowiedzi.last().rodzaj, 0x2);
        QCOMPARE(t.modul.tblSprawozd->RecordCount(), 0);
        if (nadzor)
            QVERIFY(!nadzor->Otwarty());
    }
};

TERAVO_TEST_MAIN(TestOwnPackages, Widgets);

} // namespace paczki_wlasne_testy

#include "tst_own_packages.moc"
