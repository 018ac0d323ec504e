// The Rb-3x collective printouts: the row groups' sums over the unit's current reports (summary
// reports and older versions left out, Rb-33 by its fund symbol, Rb-34 on its own table), the
// template chosen by period and version, the pages switched by period, the ways a printout ends
// early, the template's variables and functions, and the choice of the dominant report.

#include "TestMain.h"
#include "TestDatabases.h"
#include "tst_rb3x_collective_fixture.h"

#include "summaries/rb3x_collective/RBZestaw3xQV.h"
#include "summaries/rb3x_collective/ZapytaniaRBZestaw.h"
#include "summaries/rb3x_collective/fmWybSprQV.h"

#include "framework/printing/SzablonyWydrukow.h"
#include "framework/store/KonfiguracjaSzkieletu.h"
#include "core/services/Konfiguracja.h"
#include "schema/creation/DaneStartowe.h"

#include "platform/db/datasets/SqlQuery.h"

#include <QComboBox>
#include <QLabel>
#include <QStackedWidget>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>

namespace zbiorowkitest {

// The usual columns of a summed row; Wiersze joins their values with slashes, as in
// G/083/100.30/90.15/1.03. The Rb-34 checks name their own columns because R5 is absent there.
const QStringList kPolaWiersza{QStringLiteral("KOD"), QStringLiteral("PAR"), QStringLiteral("R1"), QStringLiteral("R4"), QStringLiteral("R5")};

// Gives the numbers, counted from 1, of the template pages left visible. It looks at the template
// and not at the prepared sheets, so it also works after the data sets are closed.
QList<int> Widoczne(report::Report& r)
{
    QList<int> w;
    for (int i = 0; i < int(r.templ().pages().size()); ++i)
        if (r.templ().pages()[size_t(i)].visible)
            w << i + 1;
    return w;
}

// Each test builds a Zbiorowki fixture, adds plan rows and reports to it, and then runs
// TdtmRBZestawQV either step by step (PrzygotujWydruk, reading the queries, ZamknijZbiory) or as a
// whole through Drukuj, with PokazWydruk standing in for the preview. Expected sums are worked out
// from the few rows stored in the test itself.
class TestRb3xCollective : public QObject {
    Q_OBJECT
private slots:
    // The templates folder is global and shared by the whole class, so a test that changes it has
    // to put it back before it can return.
    void initTestCase() { UstawKatalogSzablonow(KatalogDanychProgramu() + QStringLiteral("/FRM")); }
    void cleanupTestCase() { UstawKatalogSzablonow(QString()); }
    void grupyRb30_data() { testdb::addEngineRows(); }
    void grupyRb30();
    void rb34NaWlasnejTabeli_data() { testdb::addEngineRows(); }
    void rb34NaWlasnejTabeli();
    void rb33WgSymbolu_data() { testdb::addEngineRows(); }
    void rb33WgSymbolu();
    void szablonWgOkresu_data();
    void szablonWgOkresu();
    void stronyWgOkresu_data();
    void stronyWgOkresu();
    void konczySieWczesniej_data() { testdb::addEngineRows(); }
    void konczySieWczesniej();
    void zmienne_data() { testdb::addEngineRows(); }
    void zmienne();
    void wyborSprawozdania_data() { testdb::addEngineRows(); }
    void wyborSprawozdania();
};

// Three current Rb-30 reports, the third the summary of the plan; an older version of the first
// beside them. Every group, U202 among them, sums the first two.
void TestRb3xCollective::grupyRb30()
{
    QFETCH(QString, engine);
    TESTDB_SKIP_UNAVAILABLE(engine);
    Zbiorowki z(engine);
    // Plan returns the identifier that ties a report to its plan row; the two ordinary rows differ
    // in chapter only, and the sums run across both.
    const int p1 = z.Plan(QStringLiteral("RB30"), QStringLiteral("A1"), QStringLiteral("700"), QStringLiteral("70001"));
    const int p2 = z.Plan(QStringLiteral("RB30"), QStringLiteral("A1"), QStringLiteral("700"), QStringLiteral("70005"));
    const int ps = z.Plan(QStringLiteral("RB30"), QStringLiteral("A1"), QStringLiteral("700"), QStringLiteral("70000"), -1,
                          QStringLiteral("Zbiorcze"));
    // Paragraph 092 is in this report alone and must come through unchanged, while 083 is added to
    // the next report: 100.10 + 0.20 = 100.30.
    z.Sprawozdanie(QStringLiteral("RB30"), p1,
                   {{"G", "083", "0", 100.10, 90.05, 1.01}, {"G", "092", "0", 5, 5, 0}, {"H", "1", "", 105.10, 95.05, 1.01},
                    {"W", "010", "", 10.01, 20.02, 0}, {"U", "202", "", 7.5, 7.25, 0}},
                   true, QDate(2011, 4, 10));
    // This later date is the one expected in mData. The W 010 amounts add up to 10.01 + 0.09 =
    // 10.10 and 20.02 + 0.08 = 20.10.
    z.Sprawozdanie(QStringLiteral("RB30"), p2,
                   {{"G", "083", "0", 0.20, 0.10, 0.02}, {"H", "1", "", 0.20, 0.10, 0.02}, {"W", "010", "", 0.09, 0.08, 0},
                    {"U", "202", "", 2.5, 2.75, 0}},
                   true, QDate(2011, 4, 20));
    // The summary holds nearly the same totals as the two reports together, so counting it too
    // would double the results, giving 200.60 instead of 100.30 for G 083.
    z.Sprawozdanie(QStringLiteral("RB30"), ps,
                   {{"G", "083", "0", 100.30, 90.15, 1.03}, {"H", "1", "", 105.30, 95.15, 1.03}, {"W", "010", "", 10.10, 20.10, 0},
                    {"U", "202", "", 10, 10, 0}});
    // An older version of the first report: not current, never summed.
    z.Sprawozdanie(QStringLiteral("RB30"), p1, {{"G", "083", "0", 999, 999, 999}, {"W", "010", "", 999, 999, 0}}, false);

    TdtmRBZestawQV dm;
    // Pins the number of queries in the module; adding or removing one means changing this number
    // as well.
    QCOMPARE(dm.Zapytania().size(), 124);
    dm.Typ = QStringLiteral("RB30");
    // Opens the queries of the chosen type, so Typ has to be set before the call and the results
    // read before ZamknijZbiory.
    QVERIFY(dm.PrzygotujWydruk(QStringLiteral("qv_RB30Par.frf")));
    QCOMPARE(Wiersze(dm.Zapytanie(QStringLiteral("qryRB30ParG")), kPolaWiersza + QStringList{QStringLiteral("PAR4")}),
             (QStringList{QStringLiteral("G/083/100.30/90.15/1.03/0"), QStringLiteral("G/092/5.00/5.00/0.00/0")}));
    QCOMPARE(Wiersze(dm.Zapytanie(QStringLiteral("qryRB30ParH")), {QStringLiteral("KOD"), QStringLiteral("R1"), QStringLiteral("R4")}),
             QStringList{QStringLiteral("H/105.30/95.15")});
    QCOMPARE(Wiersze(dm.Zapytanie(QStringLiteral("qryRB30ParW010")), kPolaWiersza), QStringList{QStringLiteral("W/010/10.10/20.10/0.00")});
    // 7.5 + 2.5 and 7.25 + 2.75 both give 10.00; with the summary report counted they would be
    // 20.00.
    QCOMPARE(Wiersze(dm.Zapytanie(QStringLiteral("qryRB30ParU202")), kPolaWiersza), QStringList{QStringLiteral("U/202/10.00/10.00/0.00")});
    // A group without rows is empty; the report date is the latest of the rows summed.
    QCOMPARE(dm.Zapytanie(QStringLiteral("qryRB30ParW020"))->RecordCount(), 0);
    QCOMPARE(dm.Zapytanie(QStringLiteral("qryRB30ParW010"))->FieldByName(QStringLiteral("mData")).AsDateTime().date(), QDate(2011, 4, 20));
    // The paragraph groups are also the template's data sets of their own names.
    QCOMPARE(dm.Raport().dataSet(QStringLiteral("frdsRB30ParG")), dm.Zapytanie(QStringLiteral("qryRB30ParG")));
    dm.ZamknijZbiory();
    // ZamknijZbiory closes the query but does not destroy it, so the pointer can still be asked
    // for its state.
    QVERIFY(!dm.Zapytanie(QStringLiteral("qryRB30ParG"))->Active());
}

// Rb-34 has no queries of its own: the Rb-32 groups read QVRB34, summing R1 and R4 only.
void TestRb3xCollective::rb34NaWlasnejTabeli()
{
    QFETCH(QString, engine);
    TESTDB_SKIP_UNAVAILABLE(engine);
    Zbiorowki z(engine);
    const int p32 = z.Plan(QStringLiteral("RB32"), QStringLiteral("A1"), QStringLiteral("801"), QStringLiteral("80101"));
    const int p34a = z.Plan(QStringLiteral("RB34"), QString(), QStringLiteral("801"), QStringLiteral("80101"));
    const int p34b = z.Plan(QStringLiteral("RB34"), QString(), QStringLiteral("801"), QStringLiteral("80104"));
    // The same rows with amounts of 1 in the Rb-32 table: if the Rb-34 printout read the wrong
    // table, 1.00 would appear instead of 42.00.
    z.Sprawozdanie(QStringLiteral("RB32"), p32, {{"G", "083", "0", 1, 1, 0}, {"W", "020", "", 1, 1, 0}});
    z.Sprawozdanie(QStringLiteral("RB34"), p34a, {{"G", "083", "0", 40, 30, 0}, {"W", "020", "", 4.04, 3.03, 0}});
    // Together with the report above, G 083 gives 40 + 2 = 42.00 and 30 + 1.5 = 31.50, and W 020
    // gives 4.04 + 0.96 = 5.00 and 3.03 + 0.97 = 4.00.
    z.Sprawozdanie(QStringLiteral("RB34"), p34b, {{"G", "083", "0", 2, 1.5, 0}, {"W", "020", "", 0.96, 0.97, 0}});

    TdtmRBZestawQV dm;
    dm.Typ = QStringLiteral("RB34");
    QVERIFY(dm.PrzygotujWydruk(QStringLiteral("qv_RB34Par.frf")));
    db::SqlQuery* g = dm.Zapytanie(QStringLiteral("qryRB32ParG"));
    // The table name is put in when the query is expanded, so the final SQL is checked here and
    // not just the amounts.
    QVERIFY(g->ExpandedSQL().contains(QStringLiteral("FROM QVRB34 db")));
    // R5 must be absent from the result altogether, not merely null or zero.
    QVERIFY(!g->FindField(QStringLiteral("R5")));
    QCOMPARE(Wiersze(g, {QStringLiteral("PAR"), QStringLiteral("R1"), QStringLiteral("R4")}), QStringList{QStringLiteral("083/42.00/31.50")});
    QCOMPARE(Wiersze(dm.Zapytanie(QStringLiteral("qryRB32ParW020")), {QStringLiteral("R1"), QStringLiteral("R4")}),
             QStringList{QStringLiteral("5.00/4.00")});
    dm.ZamknijZbiory();

    // The Rb-32 printout of the same module reads QVRB32 again.
    dm.Typ = QStringLiteral("RB32");
    QVERIFY(dm.PrzygotujWydruk(QStringLiteral("qv_RB32Par.frf")));
    // The query object is the same one as before, so the table chosen for Rb-34 must not stick to
    // it: the sum is now the single Rb-32 row, 1.00.
    QCOMPARE(Wiersze(g, {QStringLiteral("PAR"), QStringLiteral("R1")}), QStringList{QStringLiteral("083/1.00")});
    dm.ZamknijZbiory();
}

// Two funds of the unit: every Rb-33 sum counts only the reports of the chosen symbol; KODPAR and
// KOD position the sums the 2010 pages read; the X and Y rows leave out line 100 and rows without a
// line number.
void TestRb3xCollective::rb33WgSymbolu()
{
    QFETCH(QString, engine);
    TESTDB_SKIP_UNAVAILABLE(engine);
    Zbiorowki z(engine);
    const int a1 = z.Plan(QStringLiteral("RB33"), QStringLiteral("A1"), QStringLiteral("900"), QStringLiteral("90001"));
    const int a2 = z.Plan(QStringLiteral("RB33"), QStringLiteral("A1"), QStringLiteral("900"), QStringLiteral("90002"));
    const int b = z.Plan(QStringLiteral("RB33"), QStringLiteral("B2"), QStringLiteral("900"), QStringLiteral("90001"));
    z.Sprawozdanie(QStringLiteral("RB33"), a1,
                   {{"H", "1", "", 10, 9, 1}, {"W", "010", "", 3, 4, 0}, {"X", "100", "", 50, 50, 0}, {"X", "201", "0", 1.25, 2, 0},
                    {"X", "", "", 9, 9, 0}});
    z.Sprawozdanie(QStringLiteral("RB33"), a2, {{"H", "1", "", 0.5, 0.25, 0}, {"W", "010", "", 1, 1, 0}, {"X", "201", "0", 0.75, 1, 0}});
    // The other fund has large amounts and a Y row that A1 lacks, so a lost symbol condition shows
    // at once: H would be 510.50 instead of 10.50.
    z.Sprawozdanie(QStringLiteral("RB33"), b, {{"H", "1", "", 500, 500, 5}, {"W", "010", "", 300, 300, 0}, {"Y", "300", "0", 7, 7, 0}});

    TdtmRBZestawQV dm;
    dm.Typ = QStringLiteral("RB33");
    dm.Czesc = QStringLiteral("A1");
    // Declared after dm, the helper is destroyed before it, while the report it points to still
    // exists.
    TRBZestaw33QV modul(nullptr, &dm.Raport(), QStringLiteral("A1"));
    modul.Inicjuj();
    // The helper has to be initialised and attached before PrzygotujWydruk, since the functions
    // and sums checked below are read after that call.
    dm.Modul3x = &modul;
    QVERIFY(dm.PrzygotujWydruk(QStringLiteral("qv_RB33Par.frf")));
    QCOMPARE(Wiersze(dm.Zapytanie(QStringLiteral("qryRB33ParH")), {QStringLiteral("R1"), QStringLiteral("R4"), QStringLiteral("R5")}),
             QStringList{QStringLiteral("10.50/9.25/1.00")});
    QCOMPARE(Wiersze(dm.Zapytanie(QStringLiteral("qryRB33ParW010")), {QStringLiteral("R1")}), QStringList{QStringLiteral("4.00")});

    const report::ReportFunction* kodPar = dm.Raport().function(QStringLiteral("kodpar"));
    QVERIFY(kodPar);
    // The function returns 0 when the row is found and leaves KodParSum standing on it; the
    // amounts are then read from that data set, not from the result. Here R4 is 4 + 1 = 5.
    QCOMPARE((*kodPar)({QStringLiteral("W"), QStringLiteral("010")}).toInt(), 0);
    QCOMPARE(modul.KodParSum->FieldByName(QStringLiteral("R4")).AsFloat(), 5.0);
    QCOMPARE((*kodPar)({QStringLiteral("H"), QStringLiteral("1")}).toInt(), 0);
    QCOMPARE(modul.KodParSum->FieldByName(QStringLiteral("R1")).AsFloat(), 10.5);
    // A row of the other fund is not there.
    QCOMPARE((*kodPar)({QStringLiteral("Y"), QStringLiteral("300")}).toInt(), 1);
    const report::ReportFunction* kod = dm.Raport().function(QStringLiteral("KOD"));
    QCOMPARE((*kod)({QStringLiteral("X")}).toInt(), 0);
    // All X rows of the fund count here: 50 + 1.25 + 9 from the first report and 0.75 from the
    // second make 61.
    QCOMPARE(modul.KodSum->FieldByName(QStringLiteral("R1")).AsFloat(), 61.0);

    QCOMPARE(Wiersze(modul.KodXparSum, {QStringLiteral("PAR"), QStringLiteral("R1"), QStringLiteral("R4")}),
             QStringList{QStringLiteral("201/2.00/3.00")});
    // The one Y row stored belongs to fund B2, so for A1 the set is open but empty.
    QCOMPARE(modul.KodYparSum->RecordCount(), 0);
    QCOMPARE(dm.Raport().dataSet(QStringLiteral("srcKodXparSum")), modul.KodXparSum);
    dm.ZamknijZbiory();
    // Detached by hand because modul is destroyed before dm, which would otherwise keep a pointer
    // to a dead object.
    dm.Modul3x = nullptr;
}

void TestRb3xCollective::szablonWgOkresu_data()
{
    QTest::addColumn<QString>("engine");
    QTest::addColumn<QString>("typ");
    QTest::addColumn<QString>("rok");
    QTest::addColumn<QString>("okres");
    QTest::addColumn<QString>("szablon");
    for (const char* e : {"sqlite", "firebird"}) {
        const QString engine = QString::fromLatin1(e);
        // This row and the next stand on both sides of the change: the first quarter of 2014 takes
        // the later file, the last quarter of 2013 still the one passed in.
        QTest::addRow("%s RB30 2014-03-31", e) << engine << "RB30" << "14" << "1" << "qvRB30Par_1.frf";
        QTest::addRow("%s RB30 2013-12-31", e) << engine << "RB30" << "13" << "4" << "qv_RB30Par.frf";
        // Rb-31 in the same quarter keeps its name, so the 2014 change of file does not reach it.
        QTest::addRow("%s RB31 2014-03-31", e) << engine << "RB31" << "14" << "1" << "qv_RB31Par.frf";
        // The name comes from the version row that the test inserts, valid from 1 January 2014;
        // the fourth quarter of 2013 ends the day before and falls back to the basic name.
        QTest::addRow("%s RB34 in the version's dates", e) << engine << "RB34" << "14" << "2" << "qv_RB34Par_2014.frf";
        QTest::addRow("%s RB34 before them", e) << engine << "RB34" << "13" << "4" << "qv_RB34Par.frf";
    }
}

// The template by period: Rb-30 from 2014 on its later file, Rb-34 by its dated version, and a
// missing file named in the message with its path.
void TestRb3xCollective::szablonWgOkresu()
{
    QFETCH(QString, engine);
    QFETCH(QString, typ);
    QFETCH(QString, rok);
    QFETCH(QString, okres);
    QFETCH(QString, szablon);
    TESTDB_SKIP_UNAVAILABLE(engine);
    Zbiorowki z(engine, rok, okres);
    // The row is inserted for each case but names the Rb-34 template, so the Rb-30 and Rb-31 cases
    // also show that another template's version is not picked up.
    z.Baza()->exec(QStringLiteral("INSERT INTO S_OBIEKTYWERSJE (NazwaObiektu, NazwaWersjiObiektu, TYPOBIEKTU, IDWERSJIOBIEKTU, DataOd, "
                                  "DataDo) VALUES (?, ?, ?, ?, ?, ?)"),
                   {QStringLiteral("qv_RB34Par.frf"), QStringLiteral("qv_RB34Par_2014.frf"), QStringLiteral("FRF"), 1, QDate(2014, 1, 1),
                    QDate(2099, 12, 31)});
    TdtmRBZestawQV dm;
    dm.Typ = typ;
    const QString dany = QStringLiteral("qv_") + typ + QStringLiteral("Par.frf");
    // NazwaSzablonu gives the file name without looking for the file, so the choice is checked
    // apart from the printout.
    QCOMPARE(dm.NazwaSzablonu(dany), szablon);

    // In an empty templates folder the printout stops at the message and shows nothing.
    QTemporaryDir pusty;
    UstawKatalogSzablonow(pusty.path());
    int pokazano = 0;
    // The counter shows whether Drukuj got as far as the preview; it must stay at 0 when the
    // template is missing.
    dm.PokazWydruk = [&](report::Report&) { ++pokazano; };
    dm.Drukuj(dany);
    // Restored before the comparisons, because a failed QCOMPARE leaves the function at once and
    // later tests would run with the empty folder.
    UstawKatalogSzablonow(KatalogDanychProgramu() + QStringLiteral("/FRM"));
    QCOMPARE(pokazano, 0);
    // The message has to name the file chosen for the period, for example qvRB30Par_1.frf, and not
    // the name handed to Drukuj.
    QCOMPARE(z.odp.texts(), QStringList{QStringLiteral("Brak pliku definiującego wydruk zestawienia\r\n(") +
                                        QDir(pusty.path()).filePath(szablon) + u')'});
    // Stopping at the message must leave no query of this type open.
    for (db::SqlQuery* q : dm.ZapytaniaTypu(typ))
        QVERIFY(!q->Active());
}

void TestRb3xCollective::stronyWgOkresu_data()
{
    QTest::addColumn<QString>("typ");
    QTest::addColumn<QString>("rok");
    QTest::addColumn<QString>("okres");
    QTest::addColumn<QList<int>>("strony");
    // The third quarter of 2005 switches Rb-30 from the odd pages to the even ones; the next row
    // is the last quarter before it.
    QTest::newRow("RB30 2005 Q3") << "RB30" << "05" << "3" << QList<int>{2, 4, 6};
    QTest::newRow("RB30 2005 Q2") << "RB30" << "05" << "2" << QList<int>{1, 3, 5};
    QTest::newRow("RB31 2005 Q2") << "RB31" << "05" << "2" << QList<int>{1, 3, 5};
    // Rb-33 has three sets of pages: 5 to 8 from the 2010 row, 2 and 4 for the end of 2009, and 1
    // and 3 for the middle of 2005.
    QTest::newRow("RB33 2010 Q1") << "RB33" << "10" << "1" << QList<int>{5, 6, 7, 8};
    QTest::newRow("RB33 2009 Q4") << "RB33" << "09" << "4" << QList<int>{2, 4};
    QTest::newRow("RB33 2005 Q2") << "RB33" << "05" << "2" << QList<int>{1, 3};
    QTest::newRow("RB32 any period") << "RB32" << "05" << "2" << QList<int>{1, 2, 3};
}

// The pages printed by period, as chosen and as prepared (each page one sheet on the fixture).
void TestRb3xCollective::stronyWgOkresu()
{
    QFETCH(QString, typ);
    QFETCH(QString, rok);
    QFETCH(QString, okres);
    QFETCH(QList<int>, strony);
    Zbiorowki z(QStringLiteral("sqlite"), rok, okres);
    TdtmRBZestawQV dm;
    dm.Typ = typ;
    // Rb-33 alone needs the helper; for the other types the pointer stays empty and Modul3x is not
    // set.
    std::unique_ptr<TRBZestaw33QV> modul;
    if (typ == QLatin1String("RB33")) {
        modul = std::make_unique<TRBZestaw33QV>(nullptr, &dm.Raport(), QStringLiteral("A1"));
        modul->Inicjuj();
        dm.Modul3x = modul.get();
    }
    // The starting value -1 cannot equal a number of pages, so the test also fails if the preview
    // is never reached.
    int arkusze = -1;
    dm.PokazWydruk = [&](report::Report& r) {
        // The report is prepared inside the callback because Drukuj closes the data sets before it
        // returns. A failed QVERIFY2 leaves just the lambda, and arkusze then stays at -1 for the
        // comparison below to catch.
        QVERIFY2(r.prepare(), qPrintable(r.error()));
        arkusze = r.prepared().pageCount();
    };
    dm.Drukuj(QStringLiteral("qv_") + typ + QStringLiteral("Par.frf"));
    QCOMPARE(Widoczne(dm.Raport()), strony);
    // A visible page that yields no sheet, or spills onto a second one, breaks this equality even
    // if the right pages were chosen.
    QCOMPARE(arkusze, int(strony.size()));
    dm.Modul3x = nullptr;
}

// A cancelled addressee ends the printout without a word; after a printout every data set is closed.
void TestRb3xCollective::konczySieWczesniej()
{
    QFETCH(QString, engine);
    TESTDB_SKIP_UNAVAILABLE(engine);
    Zbiorowki z(engine);
    TdtmRBZestawQV dm;
    dm.Typ = QStringLiteral("RB31");
    int pokazano = 0;
    dm.PokazWydruk = [&](report::Report&) {
        ++pokazano;
        // The data must still be open while the report is shown, since the preview reads it.
        QVERIFY(dm.Zapytanie(QStringLiteral("qryRB31ParG"))->Active());
    };
    // The scripted answer 2 cancels the addressee question and 1 accepts it.
    z.odpowiedzAdresata = 2;
    dm.Drukuj(QStringLiteral("qv_RB31Par.frf"));
    QCOMPARE(pokazano, 0);
    QCOMPARE(z.odp.count(), 0);
    z.odpowiedzAdresata = 1;
    // The same module is used again, so a cancelled printout must leave it ready for the next one.
    dm.Drukuj(QStringLiteral("qv_RB31Par.frf"));
    QCOMPARE(pokazano, 1);
    QCOMPARE(z.odp.count(), 0);
    // Goes through the queries of all types, not just Rb-31, so nothing opened on the way may stay
    // open.
    for (db::SqlQuery* q : dm.Zapytania())
        QVERIFY(!q->Active());
}

// The template's variables from the current state, the lists of the main window and the choice.
void TestRb3xCollective::zmienne()
{
    QFETCH(QString, engine);
    TESTDB_SKIP_UNAVAILABLE(engine);
    // The fourth quarter of 2010 sets the expected date texts, 31 grudnia and 2010, and decides
    // which telephone row is valid further down.
    Zbiorowki z(engine, QStringLiteral("10"), QStringLiteral("4"));
    // Opens the main window's lists, from which the unit's variables are read.
    z.ListaJednostek();
    TdtmRBZestawQV dm;
    dm.Typ = QStringLiteral("RB33");
    dm.Czesc = QStringLiteral("A1");
    dm.Dzial = QStringLiteral("900");
    dm.Rozdzial = QStringLiteral("90001");
    QVERIFY(dm.PrzygotujWydruk(QStringLiteral("qv_RB33Par.frf")));
    // Names are matched with regard to case: nazwa_qv gives the unit's name, while NAZWA_QV is
    // unknown and gives an invalid QVariant.
    const QList<QPair<const char*, QVariant>> przypadki{
        {"nazwa_qv", QStringLiteral("Zakład Gospodarki Komunalnej")},
        {"regon", QStringLiteral("12345678400001")},
        {"typ_gminy", QStringLiteral("")},
        {"data1", QStringLiteral("31 grudnia")},
        {"rok1", QStringLiteral("2010")},
        {"typ_vek", QStringLiteral("jednostki samorządu terytorialnego")},
        {"zwiazek_vek", QStringLiteral(" ")},
        {"adresatQV", QStringLiteral("Regionalna Izba Obrachunkowa")},
        {"czesc", QStringLiteral("A1")},
        {"dzial", QStringLiteral("900")},
        {"rozdzial", QStringLiteral("90001")},
        {"telefon", QStringLiteral("")},
        {"jestrozp_2010_02_03", true},
        {"NAZWA_QV", QVariant()},
    };
    for (const auto& [nazwa, wartosc] : przypadki)
        QVERIFY2(dm.frRBzestawGetValue(QString::fromLatin1(nazwa)) == wartosc,
                 qPrintable(QString::fromLatin1(nazwa) + QStringLiteral(": ") + dm.frRBzestawGetValue(QString::fromLatin1(nazwa)).toString()));

    // The telephone of the unit's details valid at the period's end, with the print option on.
    z.Baza()->exec(QStringLiteral("INSERT INTO QVDOP (ID_QV, ID_VEK, HISTORIA, URZAD, TELEFON, DPOCZ, DKON) VALUES (?, ?, 0, ?, ?, ?, ?)"),
                   {magazyn::kIdQv, magazyn::kIdVek, QStringLiteral("ZGK"), QStringLiteral("12 345 67 89"), QDate(2000, 1, 1),
                    QDate(2010, 12, 31)});
    z.Baza()->exec(QStringLiteral("INSERT INTO QVDOP (ID_QV, ID_VEK, HISTORIA, URZAD, TELEFON, DPOCZ, DKON) VALUES (?, ?, 1, ?, ?, ?, ?)"),
                   {magazyn::kIdQv, magazyn::kIdVek, QStringLiteral("ZGK"), QStringLiteral("99 999 99 99"), QDate(2011, 1, 1),
                    QDate(2099, 12, 31)});
    // The rows are already there, so the empty result comes from the print option being off and
    // not from missing data.
    QCOMPARE(dm.frRBzestawGetValue(QStringLiteral("telefon")).toString(), QString());
    TKonfiguracja konfiguracja;
    konfiguracja.IsTel = true;
    UstawKonfiguracjeSzkieletu(&konfiguracja);
    // The value is kept in a local and the global pointer cleared before the comparison: a failed
    // QCOMPARE would return and leave the pointer on a destroyed konfiguracja.
    const QString telefon = dm.frRBzestawGetValue(QStringLiteral("telefon")).toString();
    UstawKonfiguracjeSzkieletu(nullptr);
    QCOMPARE(telefon, QStringLiteral("12 345 67 89"));
    dm.ZamknijZbiory();
}

// The dialog: no plan row of the type gives the message and no choice; the summary report of the
// plan is preselected with the note; closing takes the current row.
void TestRb3xCollective::wyborSprawozdania()
{
    QFETCH(QString, engine);
    TESTDB_SKIP_UNAVAILABLE(engine);
    Zbiorowki z(engine);
    // The seeded names of division 700 are removed, so the names shown in the grid can come only
    // from the rows inserted here.
    z.Baza()->exec(QStringLiteral("DELETE FROM S_DZIAL WHERE DZIAL = '700'"));
    z.Baza()->exec(QStringLiteral("DELETE FROM S_ROZDZ WHERE DZIAL = '700'"));
    // A name valid only before the period is not shown.
    z.Baza()->exec(QStringLiteral("INSERT INTO S_ROZDZ (DZIAL, ROZDZIAL, HIST, NAZWA, DPOCZ, DKON) VALUES ('700', '70005', 0, ?, ?, ?)"),
                   {QStringLiteral("Stara nazwa"), QDate(2000, 1, 1), QDate(2010, 12, 31)});
    z.Baza()->exec(QStringLiteral("INSERT INTO S_ROZDZ (DZIAL, ROZDZIAL, HIST, NAZWA, DPOCZ, DKON) VALUES ('700', '70005', 1, ?, ?, ?)"),
                   {QStringLiteral("Gospodarowanie mieszkaniowym zasobem"), QDate(2011, 1, 1), QDate(2099, 12, 31)});
    z.Baza()->exec(QStringLiteral("INSERT INTO S_DZIAL (DZIAL, HISTORIA, NAZWA, DPOCZ, DKON) VALUES ('700', 0, ?, ?, ?)"),
                   {QStringLiteral("Gospodarka mieszkaniowa"), QDate(2000, 1, 1), QDate(2099, 12, 31)});
    // The x is a marker: a refused choice must leave the caller's variables as they were.
    QString czesc = QStringLiteral("x"), dzial, rozdzial;
    // With no plan row the function returns false after the message, so the test does not wait on
    // an open dialog.
    QVERIFY(!OtworzWybSpr(QStringLiteral("RB30"), czesc, dzial, rozdzial));
    QCOMPARE(z.odp.texts(), QStringList{QStringLiteral("W planie sprawozdań jednostki nie ma sprawozdań tego typu w bieżącym okresie.")});
    QCOMPARE(czesc, QStringLiteral("x"));

    // The rows go in out of order on purpose of the check below: the grid must sort them by symbol
    // and then by chapter.
    z.Plan(QStringLiteral("RB30"), QStringLiteral("B2"), QStringLiteral("700"), QStringLiteral("70005"));
    z.Plan(QStringLiteral("RB30"), QStringLiteral("A1"), QStringLiteral("700"), QStringLiteral("70001"));
    z.Plan(QStringLiteral("RB30"), QStringLiteral("A1"), QStringLiteral("700"), QStringLiteral("70000"), -1, QStringLiteral("Zbiorcze"));
    // The symbol has no dictionary entry, so this plan row is dropped and the grid has three rows,
    // not four.
    z.Plan(QStringLiteral("RB30"), QStringLiteral("ZZ"), QStringLiteral("700"), QStringLiteral("70009"));   // no such symbol
    TfrmWybSprQV okno(QStringLiteral("RB30"));
    QVERIFY(okno.Wypelnij());
    QCOMPARE(okno.Strony()->currentWidget()->objectName(), QStringLiteral("RB"));
    QTableWidget* s = okno.Siatka();
    QStringList wiersze;
    for (int i = 0; i < s->rowCount(); ++i)
        wiersze << s->item(i, 0)->text() + u'|' + s->item(i, 1)->text() + u'|' + s->item(i, 2)->text();
    // Chapters 70000 and 70001 have no name in the dictionary and show the bare code; 70005 shows
    // the name valid in the current period.
    QCOMPARE(wiersze, (QStringList{QStringLiteral("A1 - Zakład A|700 - Gospodarka mieszkaniowa|70000"),
                                   QStringLiteral("A1 - Zakład A|700 - Gospodarka mieszkaniowa|70001"),
                                   QStringLiteral("B2 - Zakład B|700 - Gospodarka mieszkaniowa|70005 - Gospodarowanie mieszkaniowym zasobem")}));
    QCOMPARE(s->currentRow(), 0);
    // isHidden is asked because the window is never shown: isVisible would be false for the label
    // whatever the form had set.
    QVERIFY(!okno.lblUwaga()->isHidden());
    s->selectRow(2);
    // Rejecting the dialog takes the current row just as accepting does, so closing the window is
    // not a way to cancel the choice.
    okno.reject();
    // The fields hold bare codes, B2, and not the text of the grid, B2 - Zakład B.
    QCOMPARE(okno.Czesc + u'/' + okno.Dzial + u'/' + okno.Rozdzial, QStringLiteral("B2/700/70005"));

    // Rb-33: the fund symbols in the combo box, the grid of the chosen one.
    z.Plan(QStringLiteral("RB33"), QStringLiteral("B2"), QStringLiteral("900"), QStringLiteral("90002"));
    z.Plan(QStringLiteral("RB33"), QStringLiteral("A1"), QStringLiteral("900"), QStringLiteral("90001"));
    TfrmWybSprQV rb33(QStringLiteral("RB33"));
    QVERIFY(rb33.Wypelnij());
    // Two funds give two entries, sorted by symbol, although B2 was planned first.
    QCOMPARE(rb33.cbSymbol()->count(), 2);
    QCOMPARE(rb33.cbSymbol()->itemText(0), QStringLiteral("A1 - Zakład A"));
    // Changing the index refills the grid with the plan rows of that fund alone, here the single
    // chapter 90002.
    rb33.cbSymbol()->setCurrentIndex(1);
    QCOMPARE(rb33.Siatka()->rowCount(), 1);
    rb33.accept();
    // The symbol comes from the combo box and the chapter from the current row of the refilled
    // grid.
    QCOMPARE(rb33.Czesc + u'/' + rb33.Rozdzial, QStringLiteral("B2/90002"));
}

} // namespace zbiorowkitest

using zbiorowkitest::TestRb3xCollective;

TERAVO_TEST_MAIN(TestRb3xCollective, Widgets);

#include "tst_rb3x_collective.moc"
