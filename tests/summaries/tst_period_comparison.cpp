// The comparison of two periods over real databases of both storage modes: where the lists stand
// on opening, the modes, the question for a missing report, the period texts, the texts of the
// comparison queries and their rows.

#include "TestMain.h"
#include "TestDatabases.h"
#include "tst_period_comparison_fixture.h"

#include "summaries/RejestracjaZestawien.h"
#include "summaries/comparisons/PorownajOkresyQVdm.h"
#include "summaries/comparisons/fmPorownajOkresySql.h"

#include "core/errors/Wyjatki.h"
#include "core/services/RejestrOtwieraczy.h"
#include "framework/printing/FastReportPreview.h"
#include "platform/report/PreviewWidget.h"

#include "platform/db/datasets/MemTable.h"

#include <QApplication>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <functional>

namespace tst_period_comparison {

using namespace porownanietest;

// The classification key and amounts of every row of the row list, with each side's amounts.
QStringList Wiersze(TPorownajOkresyForm& f)
{
    // The four amount queries are read here without being moved, so they have to follow the
    // current row of qryParagrafy by themselves. The loop leaves qryParagrafy behind its last row,
    // so a caller that wants to read a row afterwards has to call First() again.
    QStringList w;
    const auto kwoty = [](db::SqlQuery* q) {
        // A side with no row gives "-", which keeps it apart from a row whose amounts are all
        // zero, "0.00/0.00/0.00".
        if (q->IsEmpty())
            return QStringLiteral("-");
        QStringList k;
        for (const char* pole : {"R1", "R4", "R9"})
            k << QString::number(q->FieldByName(QString::fromLatin1(pole)).AsFloat(), 'f', 2);
        return k.join(u'/');
    };
    // One row reads like "756 75615 0310 - 120.00/30.00/0.00 - -": the key with PAR and PAR4
    // joined, then left, right, left section and right section amounts. PAR4 is trimmed because
    // the modes without a fourth digit select CAST('' AS CHAR), which an engine may pad with a
    // blank; the key then ends in "031".
    for (f.qryParagrafy->First(); !f.qryParagrafy->Eof(); f.qryParagrafy->Next())
        w << f.qryParagrafy->FieldByName(QStringLiteral("DZIAL")).AsString() + u' ' +
                 f.qryParagrafy->FieldByName(QStringLiteral("ROZDZIAL")).AsString() + u' ' +
                 f.qryParagrafy->FieldByName(QStringLiteral("PAR")).AsString() +
                 f.qryParagrafy->FieldByName(QStringLiteral("PAR4")).AsString().trimmed() + u' ' + kwoty(f.qryRxLeft) + u' ' +
                 kwoty(f.qryRxRight) + u' ' + kwoty(f.qryRxLeft_1) + u' ' + kwoty(f.qryRxRight_1);
    return w;
}

// Runs `co` from the event loop of the next modal window; the timer goes with its scope, so a window
// that never comes leaves nothing behind.
struct WOknieModalnym {
    QTimer zegar;
    // Has to be constructed before the call that opens the window, because that call blocks until
    // the window closes. The callback runs in the first event loop that turns, whether or not the
    // expected window is up, so each callback looks at activeModalWidget() itself.
    explicit WOknieModalnym(std::function<void()> co)
    {
        // Without this a timer of 0 ms would fire again on every turn of the loop and repeat the
        // callback.
        zegar.setSingleShot(true);
        // There is no context object, so the connection lives as long as the sender, zegar. The
        // callbacks capture locals of the test by reference, which is why the object is kept in a
        // block inside their scope.
        QObject::connect(&zegar, &QTimer::timeout, std::move(co));
        zegar.start(0);
    }
};

// Tests that open the form themselves declare the Porownanie fixture first and the form second, so
// the form is destroyed while the fixture still stands. The fixture also collects the messages in
// odp and hands out the queued answers.
class TestPeriodComparison : public QObject {
    Q_OBJECT
private slots:
    void otwarcie_data();
    void otwarcie();
    void tryby_data();
    void tryby();
    void liniePorownania_data();
    void liniePorownania();
    // Supplies the "engine" column that the test fetches, so the test body runs once for each
    // engine row and skips an engine that is not available.
    void brakSprawozdania_data() { testdb::addEngineRows(); }
    void brakSprawozdania();
    void tekstyOkresow_data() { testdb::addEngineRows(); }
    void tekstyOkresow();
    void sumyParagrafow_data() { testdb::addEngineRows(); }
    void sumyParagrafow();
    void przyciski_data() { testdb::addEngineRows(); }
    void przyciski();
    void otwieracz_data() { testdb::addEngineRows(); }
    void otwieracz();
};

// With the periods put in by otwarcie() the right list runs 10/4, 11/1, 11/2 with marker -200,
// 11/2 with marker 0. Code "2" therefore stands on the last row with the left list on the -200
// row, and code "D" stands on the -200 row with the left list on 11/1.
void TestPeriodComparison::otwarcie_data()
{
    QTest::addColumn<QString>("engine");
    QTest::addColumn<QString>("okres");      // the current period's joined code
    QTest::addColumn<QString>("lewy");       // where the lists stand: year + code + marker
    QTest::addColumn<QString>("prawy");
    for (const char* e : {"sqlite", "firebird"}) {
        const QString engine = QString::fromLatin1(e);
        // A quarter's months come before the quarter's own row.
        QTest::addRow("%s kwartał", e) << engine << "2" << "11 2 -200" << "11 2 0";
        // A month of the second quarter: its row, the quarter's row before it.
        QTest::addRow("%s miesiąc", e) << engine << "D" << "11 1 0" << "11 2 -200";
        // Code "4" of year 10 is the first row, so there is no row before it for the left list.
        // Code "1" of year 10 is not in the list at all, and both lists fall back to that same
        // first row.
        QTest::addRow("%s pierwszy", e) << engine << "4" << "10 4 0" << "10 4 0";
        QTest::addRow("%s nieznany", e) << engine << "1" << "10 4 0" << "10 4 0";
    }
}

// The right list on the current period, the left one row before it; the first row for both when
// the current period is the first or not listed, and then a print is refused as equal periods.
void TestPeriodComparison::otwarcie()
{
    QFETCH(QString, engine);
    QFETCH(QString, okres);
    QFETCH(QString, lewy);
    QFETCH(QString, prawy);
    TESTDB_SKIP_UNAVAILABLE(engine);
    // These two codes belong to year 10 and the other two to year 11, so the flag also picks the
    // year given to the fixture.
    const bool pierwszy = okres == QLatin1String("1") || okres == QLatin1String("4");
    Porownanie p(engine, pierwszy ? QStringLiteral("10") : QStringLiteral("11"), okres);
    p.Okres(QStringLiteral("10"), QStringLiteral("4"));
    // The last argument puts the period under another program, so it must not show up in the
    // counts below.
    p.Okres(QStringLiteral("10"), QStringLiteral("3"), 0, false);
    p.Okres(QStringLiteral("11"), QStringLiteral("1"));
    p.Okres(QStringLiteral("11"), QStringLiteral("2"), -200);
    p.Okres(QStringLiteral("11"), QStringLiteral("2"));
    // The current period exists here, but only under another program, so it is still not listed
    // and the row count stays 4.
    if (okres == QLatin1String("1"))
        p.Okres(QStringLiteral("10"), QStringLiteral("1"), 0, false);
    // The periods have to be in the database before this line, since the lists are filled and
    // positioned while the form is constructed.
    TPorownajOkresyForm f;
    // Reads the row a list stands on without moving it, so both positions must be compared before
    // Last() and Locate() below move the left list.
    const auto gdzie = [](db::DataSet* l) {
        return l->FieldByName(QStringLiteral("Rok")).AsString() + u' ' + l->FieldByName(QStringLiteral("Okres")).AsString() + u' ' +
               QString::number(l->FieldByName(QStringLiteral("Okres2")).AsInteger());
    };
    QCOMPARE(gdzie(f.qryOkresLeft), lewy);
    QCOMPARE(gdzie(f.qryOkresRight), prawy);
    // The periods of another program are not listed; the left list ends in "początkowy".
    QCOMPARE(f.qryOkresRight->RecordCount(), 4);
    // The four rows of the right list and the "początkowy" row, which has no year.
    QCOMPARE(f.qryOkresLeft->RecordCount(), 5);
    f.qryOkresLeft->Last();
    QCOMPARE(f.qryOkresLeft->FieldByName(QStringLiteral("OkresTekst")).AsString(), QStringLiteral("początkowy"));
    QCOMPARE(f.qryOkresLeft->FieldByName(QStringLiteral("RokFull")).AsString(), QString());
    // The marker tells a month's row from the quarter's own row under the same year and code.
    // Quarter 2 with -200 is April, and in tekstyOkresow() quarter 1 with -100 is February.
    f.qryOkresLeft->Locate(QStringLiteral("Rok;Okres;Okres2"), QVariantList{QStringLiteral("11"), QStringLiteral("2"), -200});
    QCOMPARE(f.qryOkresLeft->FieldByName(QStringLiteral("OkresTekst")).AsString(), QStringLiteral("Kwiecień"));
    QCOMPARE(f.qryOkresLeft->FieldByName(QStringLiteral("RokFull")).AsString(), QStringLiteral("2011"));
    if (pierwszy) {
        // Both lists on the same row is the refused case; the refusal comes as a message recorded
        // by the fixture and a false result.
        QVERIFY(Wybierz(f, QStringLiteral("10"), QStringLiteral("4"), QStringLiteral("10"), QStringLiteral("4")));
        f.UstawTypPorownania(QStringLiteral("D"));
        QVERIFY(!f.SprawdzOkresy());
        QCOMPARE(p.odp.last().tekst, QStringLiteral("Proszę wybrać różne okresy sprawozdawcze do analizy porównawczej."));
        QCOMPARE(p.odp.last().tytul, QStringLiteral("Teravo"));
    }
}

// For type "D" the mode depends on which sides lie before 2004: 0 when both do (02/03), 1 when
// just one does, in either order (03/04 and 04/03), 2 when neither does (04/05). Type "W" gives 3
// on both sides of that border.
void TestPeriodComparison::tryby_data()
{
    QTest::addColumn<QString>("typ");
    QTest::addColumn<QString>("rokL");
    QTest::addColumn<QString>("rokP");
    QTest::addColumn<int>("tryb");
    QTest::newRow("D 03/04") << "D" << "03" << "04" << 1;
    QTest::newRow("D 04/03") << "D" << "04" << "03" << 1;
    QTest::newRow("D 04/05") << "D" << "04" << "05" << 2;
    QTest::newRow("D 02/03") << "D" << "02" << "03" << 0;
    // An empty left year stands for the "początkowy" row. It has no year and counts as before
    // 2004, so against 2004 it gives mode 1.
    QTest::newRow("D początkowy/04") << "D" << "" << "04" << 1;
    QTest::newRow("W 02/03") << "W" << "02" << "03" << 3;
    QTest::newRow("W 03/04") << "W" << "03" << "04" << 3;
}

void TestPeriodComparison::tryby()
{
    QFETCH(QString, typ);
    QFETCH(QString, rokL);
    QFETCH(QString, rokP);
    QFETCH(int, tryb);
    Porownanie p(QStringLiteral("sqlite"));
    for (const char* r : {"02", "03", "04", "05"})
        p.Okres(QString::fromLatin1(r), QStringLiteral("1"));
    TPorownajOkresyForm f;
    // Relies on the "początkowy" row being the last of the left list, which otwarcie() checks.
    if (rokL.isEmpty())
        f.qryOkresLeft->Last();
    else
        QVERIFY(f.qryOkresLeft->Locate(QStringLiteral("Rok"), rokL));
    QVERIFY(f.qryOkresRight->Locate(QStringLiteral("Rok"), rokP));
    f.UstawTypPorownania(typ);
    // The tests keep this order throughout: choose the rows, set the type, check the periods, and
    // only then ask for the mode or open the data.
    QVERIFY(f.SprawdzOkresy());
    QCOMPARE(f.TrybPorownania(), tryb);
    QCOMPARE(p.odp.count(), 0);
}

// Each row lists the complete text of a query, line by line, with the lines a mode leaves empty
// given as "". The position of a line matters as much as its text.
void TestPeriodComparison::liniePorownania_data()
{
    QTest::addColumn<int>("zapytanie");
    QTest::addColumn<int>("tryb");
    QTest::addColumn<bool>("serwer");
    QTest::addColumn<QStringList>("linie");
    // The query kind travels through the data table as an int and is cast back to the enum in the
    // test.
    const auto P = int(ZapytaniePorownania::Paragrafy);
    const auto L = int(ZapytaniePorownania::RxLeft);
    const auto R = int(ZapytaniePorownania::RxRight);
    const auto L1 = int(ZapytaniePorownania::RxLeft_1);
    // Ties an amount query to the current paragraph row. The section query in the last row below
    // goes without PAR, so it finds the same section row for every paragraph of a chapter.
    const QString klucz = QStringLiteral("and (DZIAL = :DZIAL) and (ROZDZIAL = :ROZDZIAL) and (PAR = :PAR)");
    // A constant empty PAR4 lets "distinct" fold rows that differ only in the fourth digit into
    // one, while the column is still there to be read.
    QTest::newRow("Paragrafy 0") << P << 0 << true
                                 << QStringList{"select distinct DZIAL, ROZDZIAL, PAR", ", CAST('' AS CHAR) as PAR4", "from QVD2",
                                                "where (STATUS = '0') and", "(IDSPRAW = :IDSPRAWL or IDSPRAW = :IDSPRAWP)",
                                                "order by DZIAL, ROZDZIAL, PAR", ""};
    // With a real fourth digit PAR4 has to appear twice, in the select list and at the end of the
    // order.
    QTest::newRow("Paragrafy 3") << P << 3 << false
                                 << QStringList{"select distinct DZIAL, ROZDZIAL, PAR", ", PAR4", "from QVW2", "where (STATUS = '0') and",
                                                "(IDSPRAW = :IDSPRAWL or IDSPRAW = :IDSPRAWP)", "order by DZIAL, ROZDZIAL, PAR", ", PAR4"};
    // Mode 0 neither sums nor looks at the fourth digit, so the last three lines stay empty.
    QTest::newRow("RxLeft 0") << L << 0 << false
                              << QStringList{"select *", "from QVD2", "where (STATUS = '0') and", "(IDSPRAW = :IDSPRAWL)", klucz, "", "", ""};
    QTest::newRow("RxLeft 1 serwer") << L << 1 << true
                                     << QStringList{"select DZIAL, ROZDZIAL, PAR, Sum(R1) as R1, Sum(R4) as R4, Sum(R9) as R9", "from QVD2",
                                                    "where (STATUS = '0') and", "(IDSPRAW = :IDSPRAWL)", klucz, "",
                                                    "group by DZIAL, ROZDZIAL, PAR", "order by DZIAL, ROZDZIAL, PAR"};
    // The file engine sums whole hundredths: 0.10 and 0.20 become 10 + 20 = 30, then 30 / 100.0 =
    // 0.3. ROUND has to come before CAST, which cuts off the fraction: 0.29 * 100 is
    // 28.999999999999996 in binary and would become 28. Dividing by 100.0 rather than 100 avoids
    // integer division.
    QTest::newRow("RxRight 1 plik") << R << 1 << false
                                    << QStringList{"select DZIAL, ROZDZIAL, PAR, SUM(CAST(ROUND(R1 * 100) AS INTEGER)) / 100.0 as R1, "
                                                   "SUM(CAST(ROUND(R4 * 100) AS INTEGER)) / 100.0 as R4, "
                                                   "SUM(CAST(ROUND(R9 * 100) AS INTEGER)) / 100.0 as R9",
                                                   "from QVD2", "where (STATUS = '0') and", "(IDSPRAW = :IDSPRAWP)", klucz, "",
                                                   "group by DZIAL, ROZDZIAL, PAR", "order by DZIAL, ROZDZIAL, PAR"};
    // Mode 2 compares single rows, so it adds the match on PAR4 and needs no grouping.
    QTest::newRow("RxRight 2") << R << 2 << true
                               << QStringList{"select *", "from QVD2", "where (STATUS = '0') and", "(IDSPRAW = :IDSPRAWP)", klucz,
                                              "and (PAR4 = :PAR4)", "", ""};
    // Section rows carry STATUS '1' and are matched on DZIAL and ROZDZIAL alone. The blank after
    // "and" in the third line is part of the expected text.
    QTest::newRow("RxLeft_1 3") << L1 << 3 << false
                                << QStringList{"select *", "from QVW2", "where (STATUS = '1') and ", "(IDSPRAW = :IDSPRAWL)",
                                               "and (DZIAL = :DZIAL) and (ROZDZIAL = :ROZDZIAL)"};
}

// Each line written by its number; a line a mode leaves empty is emptied again after another mode.
void TestPeriodComparison::liniePorownania()
{
    QFETCH(int, zapytanie);
    QFETCH(int, tryb);
    QFETCH(bool, serwer);
    QFETCH(QStringList, linie);
    const auto z = ZapytaniePorownania(zapytanie);
    const QString tabela = tryb == 3 ? QStringLiteral("QVW2") : QStringLiteral("QVD2");
    TLinieSql l = LiniePoczatkowe(z);
    // Writes a different mode first, so the second call has something to clear. For mode 0 the
    // first pass with mode 1 leaves sums and a "group by" line, and the comparison fails if any of
    // it survives; for mode 1 the first pass is mode 2 with its PAR4 condition.
    PiszLiniePorownania(l, z, tryb == 1 ? 2 : 1, tabela, serwer);
    PiszLiniePorownania(l, z, tryb, tabela, serwer);
    QCOMPARE(l.Linie(), linie);
    // The table name goes into the text itself and cannot be a parameter, so a name that carries a
    // second statement has to throw instead of being written.
    QVERIFY_THROWS_EXCEPTION(Exception, PiszLiniePorownania(l, z, tryb, QStringLiteral("QVD2; DROP TABLE QVD2"), serwer));
}

// A report missing on a side asks; Yes compares that side empty, No prints nothing. A located
// report with a negative version counts as missing.
void TestPeriodComparison::brakSprawozdania()
{
    QFETCH(QString, engine);
    TESTDB_SKIP_UNAVAILABLE(engine);
    Porownanie p(engine);
    p.ListaJednostek();
    p.Okres(QStringLiteral("10"), QStringLiteral("4"));
    p.Okres(QStringLiteral("11"), QStringLiteral("1"));
    // The -1 is the report's version. The report can be found for its period, yet the question
    // below must still be asked.
    p.Sprawozdanie(QStringLiteral("D"), QStringLiteral("10"), QStringLiteral("4"), {{"756", "75615", "031", "0", 100.0, 80.0}}, -1);
    // Returns the report's id, which is later expected as IDSPRAWP. The closing "N" is the flag
    // that comes back from RAutoSum().
    const int prawy = p.Sprawozdanie(QStringLiteral("D"), QStringLiteral("11"), QStringLiteral("1"),
                                     {{"756", "75615", "031", "0", 120.0, 30.0}}, 0, QStringLiteral("N"));
    TPorownajOkresyForm f;
    f.UstawTypPorownania(QStringLiteral("D"));
    // The line ends are "\n\r" in this order and the text is compared exactly, so they must not be
    // turned into the usual "\r\n".
    const QString pytanie = QStringLiteral("W okresie sprawozdawczym %1, wybranym w lewym oknie,\n\r"
                                           "aktualnie wybrana QV: Szkoła Łąkowa\n\r"
                                           "nie ma wprowadzonego sprawozdania typu Rb-27S.\n\r"
                                           "Kontynuować?\n\r");
    struct Przypadek {
        bool poczatkowy;
        int odpowiedz;
    };
    // The three cases share one form. The "No" case comes first, so the following "Yes" also shows
    // that a declined opening can be repeated.
    for (const Przypadek& c : {Przypadek{false, mrNie}, Przypadek{false, mrTak}, Przypadek{true, mrTak}}) {
        p.odp.clear();
        // The answer has to be queued before OtworzDane(), because the question is asked and
        // answered inside that call.
        p.odp.queue(c.odpowiedz);
        // Only the left list moves in this case; the right one still stands on 11/1 from the case
        // before.
        if (c.poczatkowy)
            f.qryOkresLeft->Last();
        else
            QVERIFY(Wybierz(f, QStringLiteral("10"), QStringLiteral("4"), QStringLiteral("11"), QStringLiteral("1")));
        // A missing report does not stop this check, which passes in all three cases; the question
        // belongs to OtworzDane().
        QVERIFY(f.SprawdzOkresy());
        const bool otwarte = f.OtworzDane();
        QCOMPARE(p.odp.count(), 1);
        QCOMPARE(p.odp.last().tekst, pytanie.arg(c.poczatkowy ? QStringLiteral("początkowy") : QStringLiteral("IV kwartał 2010")));
        QCOMPARE(p.odp.last().tytul, QStringLiteral("Teravo"));
        QCOMPARE(p.odp.last().przyciski, (QList<int>{mrTak, mrNie}));
        QCOMPARE(otwarte, c.odpowiedz == mrTak);
        // After "No" nothing may be left open, so the case ends here without ZamknijDane().
        if (!otwarte) {
            QVERIFY(!f.qryParagrafy->Active());
            QVERIFY(!f.qrySprawAkt->Active());
            continue;
        }
        // A missing side reports "T", while the right side gives the "N" stored with its report.
        QCOMPARE(f.LAutoSum(), QStringLiteral("T"));
        QCOMPARE(f.RAutoSum(), QStringLiteral("N"));
        // The id -1 stands in for the missing report and finds no rows, which is why the left
        // amounts below show as "-".
        QCOMPARE(f.qryRxLeft->ParamByName(QStringLiteral("IDSPRAWL")).Value().toInt(), -1);
        QCOMPARE(f.qryRxRight->ParamByName(QStringLiteral("IDSPRAWP")).Value().toInt(), prawy);
        // "początkowy" has no year: incomes of before 2004 against 2011, summed per paragraph.
        QCOMPARE(Wiersze(f), QStringList{c.poczatkowy ? QStringLiteral("756 75615 031 - 120.00/30.00/0.00 - -")
                                                        : QStringLiteral("756 75615 0310 - 120.00/30.00/0.00 - -")});
        // Closes the queries before the next case chooses other periods and opens them again.
        f.ZamknijDane();
    }
}

// "LOkres" and "ROkres": the period text and the full year, month rows in lower case.
void TestPeriodComparison::tekstyOkresow()
{
    QFETCH(QString, engine);
    TESTDB_SKIP_UNAVAILABLE(engine);
    Porownanie p(engine);
    p.Okres(QStringLiteral("11"), QStringLiteral("1"));
    p.Okres(QStringLiteral("11"), QStringLiteral("1"), -100);
    TPorownajOkresyForm f;
    // Both rows are year 11, quarter 1, and differ only in the marker: -100 is the month and 0 the
    // quarter itself.
    QVERIFY(f.qryOkresLeft->Locate(QStringLiteral("Okres2"), -100));
    QVERIFY(f.qryOkresRight->Locate(QStringLiteral("Okres2"), 0));
    QCOMPARE(f.frWydrukGetValue(QStringLiteral("LOkres")).toString(), QStringLiteral("luty 2011"));
    QCOMPARE(f.frWydrukGetValue(QStringLiteral("ROkres")).toString(), QStringLiteral("I kwartał 2011"));
    // The symbol follows the type set last: "W" gives Rb-28S, where the question for type "D"
    // names Rb-27S.
    f.UstawTypPorownania(QStringLiteral("W"));
    // Other names are the common print variables of the kept type; names are compared exactly.
    QCOMPARE(f.frWydrukGetValue(QStringLiteral("symbol_spraw")).toString(), QStringLiteral("Rb-28S"));
    QVERIFY(f.frWydrukGetValue(QStringLiteral("lokres")).toString() != QStringLiteral("luty 2011"));
}

// Incomes of 2003 against 2004 list the rows without a fourth digit and sum each side per paragraph
// exactly; 2004 against 2005 compares row by row with the fourth digit; section rows by section.
void TestPeriodComparison::sumyParagrafow()
{
    QFETCH(QString, engine);
    TESTDB_SKIP_UNAVAILABLE(engine);
    Porownanie p(engine);
    p.ListaJednostek();
    for (const char* r : {"03", "04", "05"})
        p.Okres(QString::fromLatin1(r), QStringLiteral("4"));
    // Each row gives the division, chapter, paragraph, fourth digit and the amounts R1, R4, R9. A
    // row with a trailing "1" and no paragraph is a section row, which feeds the last two columns
    // of Wiersze().
    p.Sprawozdanie(QStringLiteral("D"), QStringLiteral("03"), QStringLiteral("4"),
                   {{"756", "75615", "031", "", 100.0, 50.0}, {"756", "75615", "", "", 100.0, 50.0, {}, "1"}});
    p.Sprawozdanie(QStringLiteral("D"), QStringLiteral("04"), QStringLiteral("4"),
                   {{"756", "75615", "031", "0", 0.10, 1.0, 0.5},
                    {"756", "75615", "031", "1", 0.20, 2.0, {}},
                    {"756", "75616", "035", "0", 7.0, 7.0},
                    {"756", "75615", "", "", 0.30, 3.0, {}, "1"}});
    // There is no section row for 2005, so the right section column is "-" when this year is
    // compared.
    p.Sprawozdanie(QStringLiteral("D"), QStringLiteral("05"), QStringLiteral("4"), {{"756", "75615", "031", "1", 9.0, 9.0}});
    TPorownajOkresyForm f;
    f.UstawTypPorownania(QStringLiteral("D"));

    QVERIFY(Wybierz(f, QStringLiteral("03"), QStringLiteral("4"), QStringLiteral("04"), QStringLiteral("4")));
    QVERIFY(f.SprawdzOkresy());
    QCOMPARE(f.TrybPorownania(), 1);
    QVERIFY(f.OtworzDane());
    // The right side of 031 adds two rows of 2004: 0.10 + 0.20 = 0.30, 1 + 2 = 3 and 0.50 from the
    // only row with an R9. The section columns are not added up from these; they come from the
    // rows with STATUS '1'.
    QCOMPARE(Wiersze(f), (QStringList{QStringLiteral("756 75615 031 100.00/50.00/0.00 0.30/3.00/0.50 100.00/50.00/0.00 0.30/3.00/0.00"),
                                      QStringLiteral("756 75616 035 - 7.00/7.00/0.00 - -")}));
    // 0,10 + 0,20 is exactly 0,30.
    f.qryParagrafy->First();
    QCOMPARE(f.qryRxRight->FieldByName(QStringLiteral("R1")).AsFloat(), 0.30);
    // Only the first of the two summed rows gives an R9, so the sum has to keep its 0.5 and not be
    // lost to the missing value.
    QVERIFY(f.qryRxRight->FieldByName(QStringLiteral("R9")).AsFloat() == 0.5);
    f.ZamknijDane();

    QVERIFY(Wybierz(f, QStringLiteral("04"), QStringLiteral("4"), QStringLiteral("05"), QStringLiteral("4")));
    QVERIFY(f.SprawdzOkresy());
    QCOMPARE(f.TrybPorownania(), 2);
    QVERIFY(f.OtworzDane());
    // The key now ends in the fourth digit, so 0310 and 0311 stay separate and only 0311 has a
    // partner in 2005. Both repeat the section amounts 0.30/3.00, because these are matched by
    // chapter; chapter 75616 has no section row and shows "-".
    QCOMPARE(Wiersze(f), (QStringList{QStringLiteral("756 75615 0310 0.10/1.00/0.50 - 0.30/3.00/0.00 -"),
                                      QStringLiteral("756 75615 0311 0.20/2.00/0.00 9.00/9.00/0.00 0.30/3.00/0.00 -"),
                                      QStringLiteral("756 75616 0350 7.00/7.00/0.00 - - -")}));
    QCOMPARE(p.odp.count(), 0);
}

// "&Dochody" previews the comparison and closes its queries afterwards; a type without a position
// table fails the build, told, with nothing left open.
void TestPeriodComparison::przyciski()
{
    QFETCH(QString, engine);
    TESTDB_SKIP_UNAVAILABLE(engine);
    Porownanie p(engine);
    p.ListaJednostek();
    p.Okres(QStringLiteral("10"), QStringLiteral("4"));
    p.Okres(QStringLiteral("11"), QStringLiteral("1"));
    p.Sprawozdanie(QStringLiteral("D"), QStringLiteral("10"), QStringLiteral("4"), {{"756", "75615", "031", "0", 10.0, 8.0}});
    p.Sprawozdanie(QStringLiteral("D"), QStringLiteral("11"), QStringLiteral("1"), {{"756", "75615", "031", "0", 12.0, 3.0}});
    TPorownajOkresyForm f;
    // Starting values that a preview cannot produce, so a callback that never ran is told apart
    // from a preview without pages.
    int strony = -1;
    bool daneOtwarte = false;
    {
        WOknieModalnym podglad([&] {
            auto* okno = qobject_cast<TFastReportPreviewForm*>(QApplication::activeModalWidget());
            if (!okno)
                return;
            strony = okno->Podglad()->pageCount();
            // Read while the preview is still up; together with the checks after the click it
            // shows that the queries stay open for the preview and are closed once it ends.
            daneOtwarte = f.qryParagrafy->Active();
            okno->accept();
        });
        // Blocks until the callback accepts the preview, so the results can be checked straight
        // after the block.
        f.btnDochody->click();
    }
    QCOMPARE(strony, 1);
    QVERIFY(daneOtwarte);
    QCOMPARE(f.Typ(), QStringLiteral("D"));
    QVERIFY(!f.qryParagrafy->Active());
    QVERIFY(!f.qryRxLeft->Active());
    // A null override cursor means that no wait cursor was left behind by the click.
    QCOMPARE(QApplication::overrideCursor(), nullptr);
    QCOMPARE(p.odp.count(), 0);

    // No to the question for "początkowy": no preview.
    f.qryOkresLeft->Last();
    // The fixture answers the question, so no modal window opens and strony has to keep its -1.
    p.odp.queue(mrNie);
    strony = -1;
    {
        WOknieModalnym podglad([&] {
            if (auto* okno = qobject_cast<TFastReportPreviewForm*>(QApplication::activeModalWidget())) {
                strony = okno->Podglad()->pageCount();
                okno->accept();
            }
        });
        f.btnDochody->click();
    }
    QCOMPARE(p.odp.count(), 1);
    QCOMPARE(strony, -1);
    QVERIFY(!f.qrySprawAkt->Active());
    // Empties the record, since the next check compares the whole list of texts.
    p.odp.clear();

    // The partial reports: equal periods are refused before the module is asked.
    QVERIFY(Wybierz(f, QStringLiteral("11"), QStringLiteral("1"), QStringLiteral("11"), QStringLiteral("1")));
    f.PorCzast_Wydatki_btn->click();
    QCOMPARE(f.Typ(), QStringLiteral("W"));
    QCOMPARE(p.odp.texts(), QStringList{QStringLiteral("Proszę wybrać różne okresy sprawozdawcze do analizy porównawczej.")});
    p.odp.clear();
    // Different periods reach the module with the type, both periods and the window's variables;
    // its options dialog is cancelled here.
    QVERIFY(Wybierz(f, QStringLiteral("10"), QStringLiteral("4"), QStringLiteral("11"), QStringLiteral("1")));
    // The button below works with this same module, so a replacement of its PokazOpcje takes
    // effect on the click. The lambda holds references to locals of this test and must not be
    // called after it ends.
    TPorownajOkresyQVdtm* modul = f.ModulPorownania();
    QString przekazane;
    modul->PokazOpcje = [&](TPorownajOkresyCzastForm&) {
        przekazane = modul->TypSpr + u' ' + modul->Okresy.RokL + modul->Okresy.OkresL + u' ' + modul->Okresy.RokP +
                     modul->Okresy.OkresP + u' ' + modul->PorownanieCzastekGetValue(QStringLiteral("ROkres")).toString();
        return false;
    };
    f.PorCzast_Dochody_btn->click();
    QCOMPARE(przekazane, QStringLiteral("D 104 111 I kwartał 2011"));
    QCOMPARE(p.odp.count(), 0);

    // The lists still stand on two different periods, so the period check passes and the failure
    // comes from OtworzDane(), which reports it by a message and a false result rather than an
    // exception.
    f.UstawTypPorownania(QStringLiteral("X"));
    QVERIFY(f.SprawdzOkresy());
    QVERIFY(!f.OtworzDane());
    QCOMPARE(p.odp.texts(), QStringList{QStringLiteral("Błąd otwarcia tabel danych.")});
    QCOMPARE(p.odp.last().tytul, QStringLiteral("Teravo"));
    QVERIFY(!f.qryParagrafy->Active());
    QVERIFY(!f.qrySprawAkt->Active());
}

// The registered opener holds the report module while the window is shown and releases it after.
void TestPeriodComparison::otwieracz()
{
    QFETCH(QString, engine);
    TESTDB_SKIP_UNAVAILABLE(engine);
    Porownanie p(engine);
    p.Okres(QStringLiteral("11"), QStringLiteral("1"));
    // Has to run before UruchomOtwieracz(), which finds the opener by its name.
    ZarejestrujZestawienia();
    // Without the fixture's own hold the module lives exactly as long as the window.
    QVERIFY(ZwolnijModulDW());
    // Tells the fixture that its hold on the module has been given up by the call above.
    p.modul = false;
    QVERIFY(dtmSprawQV_DW == nullptr);
    // Taken inside the window, because the global pointer is null again after closing. It is only
    // compared with null later and must not be dereferenced, since the module is gone by then.
    TdtmSprawQV_DW* wOknie = nullptr;
    bool pokazane = false;
    {
        WOknieModalnym zamknij([&] {
            auto* okno = qobject_cast<TPorownajOkresyForm*>(QApplication::activeModalWidget());
            pokazane = okno != nullptr;
            wOknie = dtmSprawQV_DW;
            if (okno)
                okno->reject();
        });
        // Returns only after the callback has rejected the window, so the checks below see the
        // state after the opener has finished.
        QVERIFY(UruchomOtwieracz(QStringLiteral("OtworzPorownajOkresy")));
    }
    QVERIFY(pokazane);
    QVERIFY(wOknie != nullptr);
    QCOMPARE(QApplication::overrideCursor(), nullptr);
    QVERIFY(dtmSprawQV_DW == nullptr);
}

} // namespace tst_period_comparison

using tst_period_comparison::TestPeriodComparison;

TERAVO_TEST_MAIN(TestPeriodComparison, Widgets);

#include "tst_period_comparison.moc"
