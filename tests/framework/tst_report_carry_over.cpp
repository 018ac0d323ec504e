// Carry-over from earlier periods of the year, the copy of a unit's list of reports, and the names
// and dictionaries the entry forms take from the report module, in both storage modes.

#include "TestMain.h"
#include "LogCapture.h"
#include "RodzinaTestowa.h"

#include "core/errors/Wyjatki.h"
#include "core/services/BramkiOkresow.h"
#include "framework/printing/InicjujRaport.h"
#include "framework/printing/SzablonyWydrukow.h"
#include "framework/forms/uInpWspolneQVNazwy.h"
#include "framework/store/PoleceniaSerii.h"
#include "registers/periods/ListaSprawozdan.h"
#include "schema/catalogue/Katalog.h"

#include "platform/report/Report.h"
#include "platform/db/datasets/SqlQuery.h"

#include <QFile>
#include <QRegularExpression>
#include <QSqlQuery>
#include <QTest>

#include <optional>

using magazyn::kIdQv;
using magazyn::kIdVek;

namespace {

// Version 0 of a report of the unit, or a placeholder.
int Wersja(TdtmSprawQV& m, const QString& typ, const QString& okres, bool zainicjowana, int podtyp = 0)
{
    const int id = m.UtworzWersje(typ, kIdVek, kIdQv, QStringLiteral("11"), okres, 0, podtyp, false, 0);
    // Without this call the report stays a placeholder with WERSJA -1, which PoprzedniOkres passes
    // over. Initialising it makes it a possible source of a carry-over.
    if (zainicjowana)
        m.InicjujWersje(typ, kIdVek, kIdQv, QStringLiteral("11"), okres, 0, podtyp, 0);
    // The id is the IDSPRAW of the version. Initialising does not change it, so callers can attach
    // data rows to it in either state.
    return id;
}

// Adds one income row for division 756, paragraph 001. Year 11 and quarter 1 are fixed in the
// statement whatever report the id belongs to, so the helper suits source rows only; a
// carried-over row has to get its own KWARTAL from the carry-over.
void WierszD(db::Connection* c, int id, const char* rozdzial, double r1, double r4)
{
    c->exec(QStringLiteral("INSERT INTO QVD2 (IDSPRAW, ID_QV, ID_VEK, ROK, KWARTAL, DZIAL, ROZDZIAL, STATUS, PAR, R1, R4) "
                           "VALUES (?, ?, ?, '11', '1', '756', ?, '0', '001', ?, ?)"),
            {id, kIdQv, kIdVek, QString::fromLatin1(rozdzial), r1, r4});
}

// Changes the current period in the main module's shared memory table. The carry-over judges
// classification codes by this period, so a test that expects a warning about outdated codes must
// call this first, with an end date later than the day the code was closed.
void UstawOkres(const QString& okres, const QDate& koniec)
{
    db::MemTable* m = dtmMainQV->MemMain();
    m->Edit();
    m->FieldByName(QStringLiteral("OKRES")).SetAsString(okres);
    m->FieldByName(QStringLiteral("DKON")).SetAsDate(koniec);
    m->Post();
}

// Adds a row to a unit's list of reports and returns the PODTYP the database gave it. Division
// 801, chapter 80101, year 11 and OKRES2 0 are fixed. The value of ival4 places the row: -1 for a
// summary, 0 for a report on its own, and a positive number for a component, being the PODTYP of
// its summary. An empty val3 is stored as NULL.
int Plan(db::Connection* c, const QString& typ, const QString& okres, const QString& val1, const QString& val2, int ival4,
         const QString& val3 = QString())
{
    c->exec(QStringLiteral("INSERT INTO QVSPRAWPLAN (ID_VEK, ID_QV, ROK, KWARTAL, OKRES2, TYPSPR, DZIAL, ROZDZIAL, VAL1, VAL2, "
                           "VAL3, IVAL4) VALUES (?, ?, '11', ?, 0, ?, '801', '80101', ?, ?, ?, ?)"),
            {kIdVek, kIdQv, okres, typ, val1, val2, val3.isEmpty() ? QVariant() : QVariant(val3), ival4});
    // The insert does not name PODTYP, so the number is read back as the highest one. This holds
    // as long as numbers grow and no other row is added in between.
    return testdb::count(c, QStringLiteral("SELECT MAX(PODTYP) FROM QVSPRAWPLAN"));
}

} // namespace

// Qt Test runs the private slots by name: a slot ending in _data builds the table of rows, and the
// slot without the ending runs once for each of them. The database tests build their own
// Stanowisko for the fetched engine, so rows and triggers made by one do not have to be cleared
// for the next.
class TestReportCarryOver : public QObject {
    Q_OBJECT

private slots:
    // Supplies the engine column that the test body fetches; the same pairing is used by most
    // tests below.
    void incomePlanCarriedIntoQuarter2_data() { testdb::addEngineRows(); }
    // Follows an income report from quarter 1 into quarter 2: first which period is chosen as the
    // source, then what is copied. The plan amounts (R1, AR1) must survive, the amounts in R4 and
    // AR4 must start again from zero, and a chapter closed in the meantime must cause a message
    // without stopping the copy.
    void incomePlanCarriedIntoQuarter2()
    {
        QFETCH(QString, engine);
        TESTDB_SKIP_UNAVAILABLE(engine);
        // Gathers log text and message boxes separately: further down the log has to stay empty
        // although one box was shown.
        LogCapture log;
        magazyn::Stanowisko s(engine);
        // Letters are months counted from A, as periodAndTypeNames shows with C for 3 and L for
        // 12. D, E and F are therefore April, May and June, the months between the end of quarter
        // 1 and the quarter 2 report.
        for (const char* o : {"2", "D", "E", "F"})
            s.DodajJednostke(kIdQv, QStringLiteral("11"), QString::fromLatin1(o));
        // A chapter closed before the end of quarter 2.
        s.Baza()->exec(QStringLiteral("INSERT INTO S_ROZDZ (DZIAL, ROZDZIAL, HIST, DPOCZ, DKON) VALUES ('756', '75699', 0, ?, ?)"),
                       {QDate(2000, 1, 1), QDate(2011, 5, 31)});
        TdtmSprawQV_Test m;
        const int q1 = Wersja(m, QStringLiteral("D"), QStringLiteral("1"), true);
        // Two chapters with plan 100.50 and 7 and R4 of 40 and 7. The sum row below matches them:
        // 100.50 + 7 = 107.50 and 40 + 7 = 47.
        WierszD(s.Baza(), q1, "75621", 100.50, 40);
        WierszD(s.Baza(), q1, "75699", 7, 7);
        s.Baza()->exec(QStringLiteral("INSERT INTO QVD2SUM (IDSPRAW, ID_QV, ID_VEK, ROK, KWARTAL, DZIAL, ROZDZIAL, STATUS, APAR, AR1, AR4) "
                                      "VALUES (?, ?, ?, '11', '1', '756', '75621', '1', '001', 107.50, 47)"),
                       {q1, kIdQv, kIdVek});
        // Quarter 2 ends on 30 June 2011, after chapter 75699 was closed on 31 May. With an end
        // date before that day the chapter would still be valid and the message expected below
        // would have no cause.
        UstawOkres(QStringLiteral("2"), QDate(2011, 6, 30));
        QString poprzedni;
        // Clears the output before each search, so that a period left over from the previous call
        // cannot pass for a new answer.
        const auto poprzedniOkres = [&](const char* okres) {
            poprzedni.clear();
            return m.PoprzedniOkres(kIdVek, kIdQv, QStringLiteral("11"), QString::fromLatin1(okres), 0, QStringLiteral("D"), 0,
                                    poprzedni, 0);
        };
        // The quarter 1 report is the only one so far. It is no source for January, which comes
        // before it, nor for quarter 1, which is the same period.
        QVERIFY(!poprzedniOkres("A"));
        QVERIFY(!poprzedniOkres("1"));
        QVERIFY(poprzedniOkres("2"));
        QCOMPARE(poprzedni, QStringLiteral("1"));
        // The months after quarter 1: a placeholder is passed over until it is initialised.
        Wersja(m, QStringLiteral("D"), QStringLiteral("D"), true);
        Wersja(m, QStringLiteral("D"), QStringLiteral("E"), true);
        // F is later than E but still a placeholder, so the next search must stop at E.
        // Initialising F, with nothing else changed, then moves the answer to F.
        Wersja(m, QStringLiteral("D"), QStringLiteral("F"), false);
        QVERIFY(poprzedniOkres("2"));
        QCOMPARE(poprzedni, QStringLiteral("E"));
        m.InicjujWersje(QStringLiteral("D"), kIdVek, kIdQv, QStringLiteral("11"), QStringLiteral("F"), 0, 0, 0);
        QVERIFY(poprzedniOkres("2"));
        QCOMPARE(poprzedni, QStringLiteral("F"));
        // The carry-over takes the latest: make F hold quarter 1's rows.
        const int f = testdb::count(s.Baza(), QStringLiteral("SELECT IDSPRAW FROM QVSPRAWAKT WHERE OKRES = 'F'"));
        // Rows and sums move together because the carry-over copies both tables from the source
        // report. They keep KWARTAL 1, so the 2 found later in the copies can only come from the
        // carry-over.
        s.Baza()->exec(QStringLiteral("UPDATE QVD2 SET IDSPRAW = ? WHERE IDSPRAW = ?"), {f, q1});
        s.Baza()->exec(QStringLiteral("UPDATE QVD2SUM SET IDSPRAW = ? WHERE IDSPRAW = ?"), {f, q1});

        // The target has to exist as a placeholder before the carry-over. The log is checked
        // before the call as well, so that anything in it afterwards belongs to the carry-over.
        const int q2 = Wersja(m, QStringLiteral("D"), QStringLiteral("2"), false);
        QVERIFY2(log.empty(), qPrintable(log.log()));
        const bool przepisane = m.PrzepiszZPoprzedniego(kIdVek, kIdQv, QStringLiteral("11"), QStringLiteral("2"), 0, QStringLiteral("D"), 0, 0);
        QVERIFY2(przepisane, qPrintable(log.log().right(1500)));
        QVERIFY2(log.empty(), qPrintable(log.log()));
        // The outdated chapter gives a single box, and the call still returns true: the message is
        // a warning and does not cancel the copy.
        QCOMPARE(log.boxes().count(), 1);
        QCOMPARE(log.boxes().last().tekst,
                 QStringLiteral("Sprawozdanie o dochodach\r\nW przepisywanym planie wystąpiły rekordy z podziałką "
                                "klasyfikacyjną niewłaściwą dla aktualnego okresu"));
        // The carry-over initialises the placeholder itself: the pointer still leads to the same
        // IDSPRAW, with WERSJA raised from -1 to 0.
        QCOMPARE(s.Ile(QStringLiteral("SELECT WERSJA FROM QVSPRAWAKT WHERE IDSPRAW = ?"), {q2}), 0);
        QCOMPARE(testdb::value(s.Baza(), QStringLiteral("SELECT NoData FROM QVSPRAWOZD WHERE IDSPRAW = ?"), {q2}).toString(),
                 QStringLiteral("N"));
        // Sorting by chapter puts 75621 ahead of 75699, so the first row is the one with plan
        // 100.50.
        QSqlQuery q = s.Baza()->exec(QStringLiteral("SELECT R1, R4, R11R, REGON, KWARTAL, DAT_SKW FROM QVD2 WHERE IDSPRAW = ? ORDER BY ROZDZIAL"),
                                     {q2});
        QVERIFY(q.next());
        QCOMPARE(q.value(0).toDouble(), 100.50);
        QCOMPARE(q.value(1).toDouble(), 0.0);
        QCOMPARE(q.value(2).toDouble(), 0.0);
        // The source row was inserted without a REGON, so this value is filled in by the
        // carry-over and not copied.
        QCOMPARE(q.value(3).toString(), QStringLiteral("123456782"));
        QCOMPARE(q.value(4).toString(), QStringLiteral("2"));
        QCOMPARE(q.value(5).toDate(), DomyslnaDataSkwOkresu(QStringLiteral("11"), QStringLiteral("2")).date());
        // The sums are taken over as they stood in the source: 107.50 still includes the 7 of the
        // closed chapter, while AR4 drops from 47 to 0.
        QSqlQuery sumy = s.Baza()->exec(QStringLiteral("SELECT AR1, AR4, KWARTAL FROM QVD2SUM WHERE IDSPRAW = ?"), {q2});
        QVERIFY(sumy.next());
        QCOMPARE(sumy.value(0).toDouble(), 107.50);
        QCOMPARE(sumy.value(1).toDouble(), 0.0);
        QCOMPARE(sumy.value(2).toString(), QStringLiteral("2"));
    }

    // Alone, or with the other carry-overs of a period sharing one transaction (a period being
    // opened on SQLite): the refused one is undone whole either way.
    void failedCarryOverLeavesTheTarget_data()
    {
        // The second column means the shared engine helper is not enough, so the rows are built
        // here: two engines times two transaction modes, four runs. Values must be streamed in the
        // order of the columns.
        QTest::addColumn<QString>("engine");
        QTest::addColumn<bool>("wspolna");
        for (const char* e : {"sqlite", "firebird"})
            for (bool wspolna : {false, true})
                QTest::addRow("%s, %s", e, wspolna ? "shared transaction" : "its own") << QString::fromLatin1(e) << wspolna;
    }
    // A trigger makes the database refuse the last step of the carry-over. The test then looks at
    // what is left in the target, removes the trigger and repeats the call in the same run of
    // statements.
    void failedCarryOverLeavesTheTarget()
    {
        QFETCH(QString, engine);
        QFETCH(bool, wspolna);
        TESTDB_SKIP_UNAVAILABLE(engine);
        LogCapture log;
        magazyn::Stanowisko s(engine);
        s.DodajJednostke(kIdQv, QStringLiteral("11"), QStringLiteral("2"));
        TdtmSprawQV_Test m;
        WierszD(s.Baza(), Wersja(m, QStringLiteral("D"), QStringLiteral("1"), true), "75621", 1, 1);
        // The query has no condition because the quarter 1 report is the only one with a pointer
        // at this moment, so this must come before the quarter 2 placeholder is made.
        s.Baza()->exec(QStringLiteral("INSERT INTO QVD2SUM (IDSPRAW, APAR) VALUES (?, '001')"),
                       {testdb::count(s.Baza(), QStringLiteral("SELECT IDSPRAW FROM QVSPRAWAKT"))});
        // The sums are copied last: a refused sum row undoes the rows and the initialisation.
        if (s.serwer) {
            // On Firebird a trigger can only raise an exception that exists as an object of its
            // own, so it is created first. Its text is looked for in the log below.
            s.Baza()->exec(QStringLiteral("CREATE EXCEPTION E_SUMY 'odmowa'"));
            s.Baza()->exec(QStringLiteral("CREATE TRIGGER T_SUMY FOR QVD2SUM BEFORE INSERT AS BEGIN IF (NEW.KWARTAL = '2') THEN "
                                          "EXCEPTION E_SUMY; END"));
        } else {
            // RAISE(ABORT) in SQLite takes back only the statement that failed and leaves the
            // transaction and its earlier changes in place. Rows already copied therefore
            // disappear only if the carry-over undoes them itself.
            s.Baza()->exec(QStringLiteral("CREATE TRIGGER T_SUMY BEFORE INSERT ON QVD2SUM WHEN NEW.KWARTAL = '2' BEGIN "
                                          "SELECT RAISE(ABORT, 'odmowa'); END"));
        }
        const int q2 = Wersja(m, QStringLiteral("D"), QStringLiteral("2"), false);
        // In a run of carry-overs (a period being opened) the statements outlive the undone one.
        std::optional<db::Transaction> transakcja;
        // The optional lets one body serve both modes: either the transaction is open around the
        // call, or the carry-over has to begin and end its own.
        if (wspolna)
            transakcja.emplace(s.Baza());
        // Stays alive to the end of the test, so the second carry-over works with the same run as
        // the refused one.
        TdtmSprawQV::SeriaPrzepisan seria(&m);
        QVERIFY(!m.PrzepiszZPoprzedniego(kIdVek, kIdQv, QStringLiteral("11"), QStringLiteral("2"), 0, QStringLiteral("D"), 0, 0));
        // The refusal must neither close a transaction begun by the caller nor leave one of its
        // own open.
        QCOMPARE(s.Baza()->inTransaction(), wspolna);
        // Committing makes permanent whatever the refused call left in the shared transaction, so
        // the counts below would show any remains.
        if (transakcja)
            transakcja->commit();
        QCOMPARE(s.Ile(QStringLiteral("SELECT COUNT(*) FROM QVD2 WHERE IDSPRAW = ?"), {q2}), 0);
        // Still -1: the initialisation was undone along with the rows, and the report can be
        // carried over again later.
        QCOMPARE(s.Ile(QStringLiteral("SELECT WERSJA FROM QVSPRAWAKT WHERE IDSPRAW = ?"), {q2}), -1);
        QVERIFY(log.log().contains(QStringLiteral("TdtmSprawQV.PrzepiszZPoprzedniego")));
        QVERIFY(log.log().contains(QStringLiteral("odmowa")));
        // Once the refusal is gone the same run carries the report over whole.
        s.Baza()->exec(QStringLiteral("DROP TRIGGER T_SUMY"));
        // The target is the same placeholder as before. The call now runs without an outer
        // transaction in both modes, since the shared one has been committed.
        QVERIFY(m.PrzepiszZPoprzedniego(kIdVek, kIdQv, QStringLiteral("11"), QStringLiteral("2"), 0, QStringLiteral("D"), 0, 0));
        QCOMPARE(s.Ile(QStringLiteral("SELECT COUNT(*) FROM QVD2 WHERE IDSPRAW = ?"), {q2}), 1);
        QCOMPARE(testdb::value(s.Baza(), QStringLiteral("SELECT REGON FROM QVD2 WHERE IDSPRAW = ?"), {q2}).toString(),
                 QStringLiteral("123456782"));
        QCOMPARE(s.Ile(QStringLiteral("SELECT COUNT(*) FROM QVD2SUM WHERE IDSPRAW = ?"), {q2}), 1);
        QCOMPARE(s.Ile(QStringLiteral("SELECT WERSJA FROM QVSPRAWAKT WHERE IDSPRAW = ?"), {q2}), 0);
    }

    // The Rb-3x placeholders of a period's list made inside one transaction: one the database
    // refuses leaves nothing of itself (no header without its pointer), the others are kept.
    void refusedListPlaceholderLeavesNothing_data() { testdb::addEngineRows(); }
    // Two list rows differ only in VAL2, and a trigger refuses the pointer of the second. One call
    // makes the placeholders for both, so the test shows that the refusal is confined to its own
    // row.
    void refusedListPlaceholderLeavesNothing()
    {
        QFETCH(QString, engine);
        TESTDB_SKIP_UNAVAILABLE(engine);
        LogCapture log;
        magazyn::Stanowisko s(engine);
        s.DodajJednostke(kIdQv, QStringLiteral("11"), QStringLiteral("2"));
        db::Connection* c = s.Baza();
        TdtmSprawQV m;
        TdtmSprawQV* poprzedni = dtmSprawQV;
        // UtworzListeSprawozdanRb3x is not given a module, so the global pointer is set to the
        // local one for the call and the former value kept aside.
        dtmSprawQV = &m;
        const int przyjety = Plan(c, QStringLiteral("RB30"), QStringLiteral("2"), QStringLiteral("S"), QStringLiteral("A"), 0);
        const int odmowiony = Plan(c, QStringLiteral("RB30"), QStringLiteral("2"), QStringLiteral("S"), QStringLiteral("B"), 0);
        // The number is written into the text because a trigger body cannot take bound parameters.
        const QString warunek = QStringLiteral("NEW.PODTYP = %1").arg(odmowiony);
        if (s.serwer) {
            c->exec(QStringLiteral("CREATE EXCEPTION E_AKT 'odmowa'"));
            c->exec(QStringLiteral("CREATE TRIGGER T_AKT FOR QVSPRAWAKT BEFORE INSERT AS BEGIN IF (%1) THEN EXCEPTION E_AKT; END")
                        .arg(warunek));
        } else {
            c->exec(QStringLiteral("CREATE TRIGGER T_AKT BEFORE INSERT ON QVSPRAWAKT WHEN %1 BEGIN SELECT RAISE(ABORT, 'odmowa'); END")
                        .arg(warunek));
        }
        int zrobione = 0;
        {
            db::Transaction t(c);
            zrobione = UtworzListeSprawozdanRb3x(c, QStringLiteral("11"), QStringLiteral("2"));
            // The caller's transaction must outlast the refused row; otherwise the commit would
            // have nothing to keep of the accepted one.
            QVERIFY(c->inTransaction());
            t.commit();
        }
        // Put back before the comparisons that follow, since a failing one returns from the test
        // at once and m is destroyed with it.
        dtmSprawQV = poprzedni;
        // The result counts only the placeholders really made, so the refused row is left out.
        QCOMPARE(zrobione, 1);
        QVERIFY(log.log().contains(QStringLiteral("odmowa")));
        QCOMPARE(s.Ile(QStringLiteral("SELECT COUNT(*) FROM QVSPRAWAKT WHERE PODTYP = ? AND WERSJA = -1"), {przyjety}), 1);
        QCOMPARE(s.Ile(QStringLiteral("SELECT COUNT(*) FROM QVSPRAWOZD WHERE PODTYP = ?"), {przyjety}), 1);
        // QVSPRAWAKT holds the pointer and QVSPRAWOZD the header. The trigger guards only the
        // pointer, so a zero in both tables shows that the header was undone too.
        QCOMPARE(s.Ile(QStringLiteral("SELECT COUNT(*) FROM QVSPRAWAKT WHERE PODTYP = ?"), {odmowiony}), 0);
        QCOMPARE(s.Ile(QStringLiteral("SELECT COUNT(*) FROM QVSPRAWOZD WHERE PODTYP = ?"), {odmowiony}), 0);
    }

    // A list row that is part of a combined Rb-3x (IVAL4 above 0) gets a placeholder not to be
    // sent; the others take the type's own flag. Made inside one transaction, as a period's list
    // is, and outside one.
    void combinedListRowsPlaceholdersNotSent_data() { testdb::addEngineRows(); }
    // Quarter 2 is done inside a transaction and quarter 3 outside one. Separate quarters keep the
    // second pass from meeting the list rows and placeholders of the first.
    void combinedListRowsPlaceholdersNotSent()
    {
        QFETCH(QString, engine);
        TESTDB_SKIP_UNAVAILABLE(engine);
        magazyn::Stanowisko s(engine);
        s.DodajJednostke(kIdQv, QStringLiteral("11"), QStringLiteral("2"));
        s.DodajJednostke(kIdQv, QStringLiteral("11"), QStringLiteral("3"));
        db::Connection* c = s.Baza();
        // The flag is read for quarter 2 but expected in the quarter 3 pass as well, so the
        // catalogue must hold the same value for both.
        const QString przekazTypu =
            testdb::value(c, QStringLiteral("SELECT PRZEKAZ FROM QVS_TYPOKR WHERE TYPSPR = 'RB30' AND OKRES = '2' AND OKRES2 = 0")).toString();
        // If the type's own flag were 0, the combined rows and the others would look alike and the
        // comparison would prove nothing.
        QVERIFY(przekazTypu != QLatin1String("0"));
        TdtmSprawQV m;
        TdtmSprawQV* poprzedni = dtmSprawQV;
        dtmSprawQV = &m;
        for (const bool wTransakcji : {true, false}) {
            const QString kwartal = wTransakcji ? QStringLiteral("2") : QStringLiteral("3");
            QList<QPair<int, QString>> oczekiwane;
            // 5 and 1 lie above 0 and must give flag 0. The values 0, -1 and NULL must give the
            // type's flag; the empty QVariant turns into 0 in toInt and so falls on that side.
            const QVariantList ival4{5, 1, 0, -1, QVariant()};
            for (int i = 0; i < ival4.size(); ++i) {
                const int podtyp = Plan(c, QStringLiteral("RB30"), kwartal, QStringLiteral("S"), QString(QChar(u'A' + i)), 0);
                // Plan takes ival4 as an int and cannot store NULL, so the row is added with 0 and
                // then updated to the value under test.
                c->exec(QStringLiteral("UPDATE QVSPRAWPLAN SET IVAL4 = ? WHERE PODTYP = ?"), {ival4[i], podtyp});
                oczekiwane << qMakePair(podtyp, ival4[i].toInt() > 0 ? QStringLiteral("0") : przekazTypu);
            }
            std::optional<db::Transaction> t;
            if (wTransakcji)
                t.emplace(c);
            // Being part of a combined report changes only the flag: all five rows still get a
            // placeholder and are counted.
            QCOMPARE(UtworzListeSprawozdanRb3x(c, QStringLiteral("11"), kwartal), int(ival4.size()));
            if (t)
                t->commit();
            for (const auto& [podtyp, przekaz] : oczekiwane)
                QCOMPARE(testdb::value(c, QStringLiteral("SELECT PRZEKAZ FROM QVSPRAWAKT WHERE PODTYP = ?"), {podtyp}).toString(), przekaz);
        }
        dtmSprawQV = poprzedni;
    }

    // A period being opened reads the sources of all its units at once: the same as one by one,
    // also for a unit the period lacks.
    void runFindsTheSourcesOneByOneWould_data() { testdb::addEngineRows(); }
    // Asks the same twelve questions twice, first with no run and then with one open on the
    // module, and demands equal answers.
    void runFindsTheSourcesOneByOneWould()
    {
        QFETCH(QString, engine);
        TESTDB_SKIP_UNAVAILABLE(engine);
        magazyn::Stanowisko s(engine);
        s.DodajJednostke(kIdQv, QStringLiteral("11"), QStringLiteral("2"));
        s.DodajJednostke(kIdQv + 1, QStringLiteral("11"), QStringLiteral("2"));
        // The columns of a current-version pointer that vary here; ID_VEK, OKRES2 and PODTYP are
        // the same for all the rows.
        struct Wskaznik {
            int idQv;
            const char* rok;
            const char* okres;
            const char* typ;
            int czast;
            int wersja;
        };
        // A placeholder (-1), the period itself and a later one, another year: none is a source.
        const Wskaznik wskazniki[] = {{kIdQv, "11", "1", "D", 0, 0},      {kIdQv, "11", "D", "D", 0, 0},  {kIdQv, "11", "E", "D", 0, -1},
                                      {kIdQv, "11", "1", "D", 1, 2},      {kIdQv, "11", "E", "W", 0, 1},  {kIdQv, "11", "2", "D", 0, 0},
                                      {kIdQv, "11", "3", "D", 0, 0},      {kIdQv, "10", "4", "W", 1, 0},  {kIdQv + 1, "11", "1", "W", 0, -1},
                                      {kIdQv + 1, "11", "A", "D", 0, 0}, {kIdQv + 2, "11", "1", "D", 0, 0}};
        // The pointers get IDSPRAW 101 to 111. No headers are stored under these numbers, so the
        // search has to manage with the pointers alone.
        int id = 100;
        for (const Wskaznik& w : wskazniki)
            s.Baza()->exec(QStringLiteral("INSERT INTO QVSPRAWAKT (ID_QV, ID_VEK, ROK, OKRES, OKRES2, TYPSPR, PODTYP, CZAST, WERSJA, "
                                          "IDSPRAW) VALUES (?, ?, ?, ?, 0, ?, 0, ?, ?, ?)"),
                           {w.idQv, kIdVek, QString::fromLatin1(w.rok), QString::fromLatin1(w.okres), QString::fromLatin1(w.typ),
                            w.czast, w.wersja, ++id});
        TdtmSprawQV m;
        // Three units, two types and two values of CZAST give twelve lines, each with the source
        // found for quarter 2 or a dash for none.
        const auto zrodla = [&] {
            QStringList out;
            for (int idQv : {kIdQv, kIdQv + 1, kIdQv + 2})
                for (const char* typ : {"D", "W"})
                    for (int czast : {0, 1}) {
                        QString poprzedni;
                        const bool jest = m.PoprzedniOkres(kIdVek, idQv, QStringLiteral("11"), QStringLiteral("2"), 0,
                                                           QString::fromLatin1(typ), 0, poprzedni, czast);
                        out << QStringLiteral("%1 %2 %3: %4").arg(idQv).arg(QString::fromLatin1(typ)).arg(czast).arg(jest ? poprzedni : "-");
                    }
            return out;
        };
        const QStringList pojedynczo = zrodla();
        // For unit 5, type D, CZAST 0, periods 1 and D are initialised, E is a placeholder, and 2
        // and 3 are not earlier, so D wins. With CZAST 1 only period 1 is left. Type W with CZAST
        // 1 exists only in year 10 and gives a dash. Unit 7 was never added to the period, yet its
        // report of quarter 1 is found.
        QCOMPARE(pojedynczo, QStringList({"5 D 0: D", "5 D 1: 1", "5 W 0: E", "5 W 1: -", "6 D 0: A", "6 D 1: -", "6 W 0: -",
                                          "6 W 1: -", "7 D 0: 1", "7 D 1: -", "7 W 0: -", "7 W 1: -"}));
        // From here on m has an open run, and the object must live through the second round of
        // questions for that round to use it.
        TdtmSprawQV::SeriaPrzepisan seria(&m);
        QCOMPARE(zrodla(), pojedynczo);
    }

    void runStatementsLentOneUseAtATime_data() { testdb::addEngineRows(); }
    // Statements are told apart by address: the same address means the run lent out the same
    // object again, another address means a separate one.
    void runStatementsLentOneUseAtATime()
    {
        QFETCH(QString, engine);
        TESTDB_SKIP_UNAVAILABLE(engine);
        magazyn::Stanowisko s(engine);
        s.DodajJednostke(kIdQv, QStringLiteral("11"), QStringLiteral("2"));
        const QString sql = QStringLiteral("SELECT OKRES FROM QVOBS WHERE OKRES = :OKRES");
        sprawqv::PoleceniaSerii seria(s.Baza());
        db::SqlQuery* pierwszy = nullptr;
        {
            sprawqv::Polecenie zewnetrzne(&seria, s.Baza(), sql);
            // The address stays usable after the block because the run owns the statement; the
            // Polecenie only borrows it.
            pierwszy = &*zewnetrzne;
            zewnetrzne.Otworz({{"OKRES", QStringLiteral("1")}});
            {
                // A nested use of the same text must not overwrite what the outer one read.
                sprawqv::Polecenie wewnetrzne(&seria, s.Baza(), sql);
                QVERIFY(&*wewnetrzne != pierwszy);
                QCOMPARE(wewnetrzne.Otworz({{"OKRES", QStringLiteral("2")}}).FieldByName(QStringLiteral("OKRES")).AsString(),
                         QStringLiteral("2"));
            }
            // Read after the nested use has opened the same text with period 2: the outer result
            // must still stand on period 1.
            QCOMPARE(zewnetrzne->FieldByName(QStringLiteral("OKRES")).AsString(), QStringLiteral("1"));
        }
        // Returned, it serves the next use again; a use outside a run gets one of its own.
        sprawqv::Polecenie kolejne(&seria, s.Baza(), sql);
        // Possible only because the block above has ended and given the statement back. While it
        // was lent out, the nested use got a different one.
        QCOMPARE(&*kolejne, pierwszy);
        QCOMPARE(kolejne.Otworz({{"OKRES", QStringLiteral("2")}}).RecordCount(), 1);
        sprawqv::Polecenie bezSerii(nullptr, s.Baza(), sql);
        QVERIFY(&*bezSerii != pierwszy);
    }

    void listBasedCarryOverAndListCopy_data() { testdb::addEngineRows(); }
    // Unlike the income report, an Rb-3x report is tied to a list row whose PODTYP differs in each
    // period. The first half checks that the source is found through the matching earlier list
    // row, the second that copying a list renews the links between its rows.
    void listBasedCarryOverAndListCopy()
    {
        QFETCH(QString, engine);
        TESTDB_SKIP_UNAVAILABLE(engine);
        LogCapture log;
        magazyn::Stanowisko s(engine);
        for (const char* o : {"2", "3", "4"})
            s.DodajJednostke(kIdQv, QStringLiteral("11"), QString::fromLatin1(o));
        db::Connection* c = s.Baza();
        TdtmSprawQV m;
        const int zbiorcze1 = Plan(c, QStringLiteral("RB30"), QStringLiteral("1"), QStringLiteral("S"), QStringLiteral("Zbiorcze"), -1);
        // The component refers to its summary by carrying the summary's PODTYP in IVAL4.
        const int skladowe1 = Plan(c, QStringLiteral("RB30"), QStringLiteral("1"), QStringLiteral("S"), QStringLiteral("A"), zbiorcze1);
        const int id1 = Wersja(m, QStringLiteral("RB30"), QStringLiteral("1"), true, skladowe1);
        // Four codes with equal amounts, so that any difference in the result comes from the code
        // alone.
        for (const char* kod : {"G", "W", "Z", "M"})
            c->exec(QStringLiteral("INSERT INTO QVRB30 (IDSPRAW, KOD, PAR, R1, R4, R5) VALUES (?, ?, '001', 10, 4, 5)"),
                    {id1, QString::fromLatin1(kod)});
        // The rows are added in the opposite order to quarter 1, and the component now stands
        // alone with IVAL4 0. Neither the numbering nor the link can thus be what pairs it with
        // its earlier row.
        const int skladowe2 = Plan(c, QStringLiteral("RB30"), QStringLiteral("2"), QStringLiteral("S"), QStringLiteral("A"), 0);
        const int zbiorcze2 = Plan(c, QStringLiteral("RB30"), QStringLiteral("2"), QStringLiteral("S"), QStringLiteral("Zbiorcze"), -1);
        QString poprzedni;
        // The summary has a matching row in quarter 1, but no version was ever made for it, so
        // there is nothing to carry over.
        QVERIFY(!m.PoprzedniOkres(kIdVek, kIdQv, QStringLiteral("11"), QStringLiteral("2"), 0, QStringLiteral("RB30"), zbiorcze2,
                                  poprzedni, 0));
        QVERIFY(m.PoprzedniOkres(kIdVek, kIdQv, QStringLiteral("11"), QStringLiteral("2"), 0, QStringLiteral("RB30"), skladowe2,
                                 poprzedni, 0));
        QCOMPARE(poprzedni, QStringLiteral("1"));
        const int id2 = Wersja(m, QStringLiteral("RB30"), QStringLiteral("2"), false, skladowe2);
        UstawOkres(QStringLiteral("2"), QDate(2011, 6, 30));
        QVERIFY(m.PrzepiszZPoprzedniego(kIdVek, kIdQv, QStringLiteral("11"), QStringLiteral("2"), 0, QStringLiteral("RB30"),
                                        skladowe2, 0));
        QSqlQuery q = c->exec(QStringLiteral("SELECT KOD, R1, R4, R5 FROM QVRB30 WHERE IDSPRAW = ? ORDER BY KOD"), {id2});
        QStringList wiersze;
        while (q.next())
            wiersze << QStringLiteral("%1 %2 %3 %4").arg(q.value(0).toString()).arg(q.value(1).toDouble()).arg(q.value(2).toDouble())
                           .arg(q.value(3).toDouble());
        // Only codes G and M come through, with R1 kept at 10 and R4 and R5 back at 0; the rows
        // with W and Z are left behind.
        QCOMPARE(wiersze, QStringList({"G 10 0 0", "M 10 0 0"}));

        // The list copied into quarter 4 from quarter 3: the component follows the new summary;
        // Rb-32, in its 2005 form, is not copied.
        const int zbiorcze3 = Plan(c, QStringLiteral("RB30"), QStringLiteral("3"), QStringLiteral("S"), QStringLiteral("Zbiorcze"), -1);
        Plan(c, QStringLiteral("RB30"), QStringLiteral("3"), QStringLiteral("S"), QStringLiteral("A"), zbiorcze3);
        Plan(c, QStringLiteral("RB32"), QStringLiteral("2"), QStringLiteral("S"), QStringLiteral("A"), 0);
        // An old row already in the target period. It has to give way to the copied list, or the
        // count below would be 3 instead of 2.
        Plan(c, QStringLiteral("RB30"), QStringLiteral("4"), QStringLiteral("stary"), QStringLiteral("A"), 0);
        QVERIFY(m.PrzepiszWykazSprawozdan(kIdVek, kIdQv, QStringLiteral("11"), QStringLiteral("4"), 0));
        QCOMPARE(s.Ile(QStringLiteral("SELECT COUNT(*) FROM QVSPRAWPLAN WHERE KWARTAL = '4'")), 2);
        const int zbiorcze4 = s.Ile(QStringLiteral("SELECT PODTYP FROM QVSPRAWPLAN WHERE KWARTAL = '4' AND VAL2 = 'Zbiorcze'"));
        // A higher number shows that the summary was added as a new row and not moved from quarter
        // 3.
        QVERIFY(zbiorcze4 > zbiorcze3);
        // The link is translated during the copy. Taken over unchanged, it would still point to
        // zbiorcze3, a row of another quarter.
        QCOMPARE(s.Ile(QStringLiteral("SELECT IVAL4 FROM QVSPRAWPLAN WHERE KWARTAL = '4' AND VAL2 = 'A'")), zbiorcze4);
    }

    void namesAndDictionaries_data() { testdb::addEngineRows(); }
    void namesAndDictionaries()
    {
        QFETCH(QString, engine);
        TESTDB_SKIP_UNAVAILABLE(engine);
        LogCapture log;
        magazyn::Stanowisko s(engine);
        db::Connection* c = s.Baza();
        TdtmSprawQV_Test m;
        // Owned by m through its parent, so it is not deleted here. PodajZrodlo must find it for
        // type PRBZ although the object name ends in an extra E, just as type D leads to SrcD2; a
        // type with no source gives null.
        auto* prbz = new db::DataSource(m.MemZ2, &m);
        prbz->setObjectName(QStringLiteral("SrcPRBZE"));
        QCOMPARE(m.PodajZrodlo(QStringLiteral("D"))->objectName(), QStringLiteral("SrcD2"));
        QCOMPARE(m.PodajZrodlo(QStringLiteral("PRBZ")), prbz);
        QVERIFY(!m.PodajZrodlo(QStringLiteral("W")));
        // Starts with some text to show that an unknown unit empties the output and does not leave
        // the old name in it.
        QString tekst = QStringLiteral("x");
        m.NazwaJednostki(404, tekst);
        QCOMPARE(tekst, QString());
        m.NazwaJednostki(kIdQv, tekst);
        QCOMPARE(tekst, QStringLiteral("5 Szkoła 5"));

        // The full name of an Rb-30 instance, from its list row.
        const int podtyp = Plan(c, QStringLiteral("RB30"), QStringLiteral("1"), QStringLiteral("7"), QStringLiteral("A"), 0);
        // The order matters: the list is opened first, the subtype and the version are read from
        // its current row, and only then is the full name put together. From this row it takes
        // VAL1 as S-7, then the division and the chapter.
        QVERIFY(m.OtworzPlanBiezacy(QStringLiteral("RB30")));
        QCOMPARE(m.PodajPodtyp(QStringLiteral("RB30")), podtyp);
        QCOMPARE(m.WczytajWersje(QStringLiteral("RB30"), 0), 1);
        m.PodajPelnaNazwe(tekst);
        QCOMPARE(tekst, QStringLiteral("Rb-30 Sprawozdanie z wykonania planów finansowych zakładów budżetowych S-7 D-801 R-80101"));

        // The budget part's name only while names are on.
        c->exec(QStringLiteral("INSERT INTO S_CZESCIB (CZESCBUDZET, NAZWA) VALUES ('85', 'Budżety wojewodów')"));
        const int czb = testdb::count(c, QStringLiteral("SELECT MAX(CZB_ID) FROM S_CZESCIB"));
        // VAL1 holds the code of the budget part and VAL3 its CZB_ID written as text.
        Plan(c, QStringLiteral("RB50"), QStringLiteral("1"), QStringLiteral("85"), QString(), 0, QString::number(czb));
        QVERIFY(m.OtworzPlanBiezacy(QStringLiteral("RB50")));
        QCOMPARE(Pole(*m.rxqrQVSprawPlan, "CZBNazwa"), QString());
        // Takes effect on the list that is already open: the same row shows its name without being
        // opened again.
        m.WlaczNazwyCzesci();
        QCOMPARE(Pole(*m.rxqrQVSprawPlan, "CZBNazwa"), QStringLiteral("85 Budżety wojewodów"));

        // Dictionaries valid at the end of the period: an empty chapter has no sections; paragraphs
        // by the kind letters.
        QVERIFY(m.OtworzRozdzialyDzialu(QString()));
        // An empty division is not an error: the call succeeds with an empty list.
        QCOMPARE(m.rxqrS_Rozdz->RecordCount(), 0);
        QVERIFY(m.OtworzRozdzialyDzialu(QStringLiteral("756")));
        QVERIFY(m.rxqrS_Rozdz->RecordCount() > 0);
        // Gives a single paragraph the letter X, so asking for that letter must return exactly one
        // record.
        c->exec(QStringLiteral("UPDATE S_PARD SET GPW = 'X' WHERE PAR = '001'"));
        QVERIFY(m.OtworzParagrafyDochodow(QStringLiteral("X")));
        QCOMPARE(m.rxqrS_ParD->RecordCount(), 1);
        QVERIFY(m.OtworzParagrafyDochodow(QString()));
        QCOMPARE(m.rxqrS_ParD->RecordCount(), s.Ile(QStringLiteral("SELECT COUNT(*) FROM S_PARD")) - 1);
    }

    // On the server the reads a period's opening makes for every unit and report come by indexes,
    // however many periods are stored: the classification check of a carried-over version (twice a
    // unit) finds every row's codes in the dictionaries by an index, the list of a unit's Rb-3x
    // reports is read by the list's index, not along the table's key in PODTYP order, and the
    // reports the period's units have, the sources of their carry-over among them, and the earlier
    // list rows' current versions are read unit by unit, not from the whole current-version table. The tables hold a few rows each: the server plans some walks only past a handful.
    void serverOpeningReadsByIndexes()
    {
        TESTDB_SKIP_UNAVAILABLE(QStringLiteral("firebird"));
        magazyn::Stanowisko s(QStringLiteral("firebird"));
        // List rows are spread over the quarters by 1 + j % 4: j = 1 goes to quarter 2, j = 3 to
        // quarter 4 and j = 4 to quarter 1. The pointers belong to ten different units, so reading
        // by unit is worth an index.
        for (int j = 1; j <= 10; ++j) {
            Plan(s.Baza(), QStringLiteral("RB30"), QString::number(1 + j % 4), QString::number(j), QString(), 0);
            s.Baza()->exec(QStringLiteral("INSERT INTO QVSPRAWAKT (ID_QV, ID_VEK, ROK, OKRES, OKRES2, TYPSPR, PODTYP, CZAST, WERSJA) "
                                          "VALUES (?, ?, '11', '1', 0, 'D', 0, 0, 0)"),
                           {j, kIdVek});
        }
        // Only the plans are examined, so parameters are replaced by literals of a fitting type;
        // the values themselves do not matter. The statements come from the functions of the
        // program where they exist, so that a change there is tested here.
        QStringList zapytania;
        for (const char* typ : {"D", "W", "RB30", "RB31", "RB32", "RB33", "RB50"})
            for (const TdtmSprawQV::KontrolaKlasyfikacji& k :
                 TdtmSprawQV::ZapytaniaKontroliKlasyfikacji(QString::fromLatin1(typ), QStringLiteral("%G%")))
                zapytania << QString(k.Liczby)
                                 .replace(QStringLiteral(":IDSPRAW"), QStringLiteral("1"))
                                 .replace(QStringLiteral(":DZIEN"), QStringLiteral("DATE '2011-03-31'"))
                                 .replace(QStringLiteral(":GPW"), QStringLiteral("'%G%'"));
        // The seven types give twelve checks in all. A change in this number means that a type
        // gained or lost a check and its plan should be looked at.
        QCOMPARE(zapytania.size(), 12);
        // Sorted by the schema's own expression: a server that walks the primary key to get the
        // order shows ORDER PK_ in its plan, which is rejected below.
        zapytania << QStringLiteral("SELECT * FROM QVSPRAWPLAN WHERE ID_VEK = 1 AND ID_QV = 5 AND ROK = '11' AND KWARTAL = '1' "
                                    "AND OKRES2 = 0 AND TYPSPR = 'RB30' ORDER BY ") +
                         schema::PorzadekPodtypu();
        zapytania << ZapytanieSprawozdanJednostekOkresu().replace(QStringLiteral(":rok"), QStringLiteral("'11'"))
                         .replace(QStringLiteral(":kod"), QStringLiteral("'1'"));
        // The source of a carry-over: through the earlier list rows of each kind of list, and the
        // sources of every unit of the period read at once in a run.
        for (const char* typ : {"RB30", "RB34", "RB50"}) {
            QString sql = TdtmSprawQV::ZapytanieZrodlaWgListy(QString::fromLatin1(typ));
            for (const char* k : {"DZIAL", "ROZDZIAL", "VAL1", "VAL2", "VAL3"})
                sql.replace(QStringLiteral(":%1").arg(QString::fromLatin1(k)), QStringLiteral("''"));
            zapytania << sql;
        }
        zapytania << TdtmSprawQV::ZapytanieZrodelJednostekOkresu();
        // What a run reads once for every unit of the period: the list rows each has to copy and
        // the reports each has to carry over.
        for (bool tylkoZerowe : {false, true})
            zapytania << TdtmSprawQV::ZapytanieWykazowJednostekOkresu(tylkoZerowe)
                             .replace(QStringLiteral(":NOWY_ROK"), QStringLiteral("'11'"))
                             .replace(QStringLiteral(":NOWY_OKRES"), QStringLiteral("'2'"))
                             .replace(QStringLiteral(":NOWE_OKRES2"), QStringLiteral("0"))
                             .replace(QStringLiteral(":KWARTAL"), QStringLiteral("'1'"))
                             .replace(QStringLiteral(":OKRES2"), QStringLiteral("0"));
        zapytania << ZapytanieRaportowJednostekOkresu().replace(QStringLiteral(":rok"), QStringLiteral("'11'"))
                         .replace(QStringLiteral(":kod"), QStringLiteral("'2'"));
        // Covers the last seven statements: three sources by list, one for the sources of all
        // units, two for the lists and one for the reports. Adding a statement above means
        // changing the 7. Replacement is plain text and :OKRES is also the start of :OKRES2, so
        // the list statements must have had :OKRES2 filled in already.
        for (qsizetype i = zapytania.size() - 7; i < zapytania.size(); ++i)
            zapytania[i]
                .replace(QStringLiteral(":ID_VEK"), QStringLiteral("1"))
                .replace(QStringLiteral(":ID_QV"), QStringLiteral("5"))
                .replace(QStringLiteral(":TYPSPR"), QStringLiteral("'RB30'"))
                .replace(QStringLiteral(":ROK"), QStringLiteral("'11'"))
                .replace(QStringLiteral(":OKRES"), QStringLiteral("'2'"));
        // A statement with subqueries gets a plan line for each: every line names its tables.
        const QStringList plany = testdb::serverPlans(s.Baza(), zapytania);
        // At least one plan for each statement; fewer would mean that some went unexamined.
        QVERIFY(plany.size() >= zapytania.size());
        // The order of period codes (N) is a dictionary of sixteen rows, without a key.
        static const QRegularExpression porzadekOkresow(QStringLiteral("\\b(N|S_OKRESNR) NATURAL"));
        QStringList zle;
        // A plan is rejected if it does not start with PLAN, if NATURAL (a full table scan in
        // Firebird) remains once the permitted dictionary is taken out, or if it walks a primary
        // key for the order. Rejected plans are collected so that a failure shows them all.
        for (const QString& plan : plany)
            if (!plan.startsWith(QLatin1String("PLAN")) || QString(plan).remove(porzadekOkresow).contains(QLatin1String("NATURAL")) ||
                plan.contains(QLatin1String("ORDER PK_")))
                zle << plan;
        QVERIFY2(zle.isEmpty(), qPrintable(zle.join(u'\n')));
    }

    // Digits 1 to 4 are quarters and letters are months counted from A, so C gives 3 and L gives
    // 12. Any other code, such as 9, must give an empty name and no error.
    void periodAndTypeNames_data()
    {
        QTest::addColumn<QString>("okres");
        QTest::addColumn<QString>("nazwa");
        QTest::newRow("quarter") << "4" << "4 kwartał 2011 roku";
        QTest::newRow("second quarter") << "2" << "2 kwartał 2011 roku";
        QTest::newRow("March") << "C" << "3 2011 roku";
        QTest::newRow("December") << "L" << "12 2011 roku";
        QTest::newRow("other") << "9" << "";
    }
    void periodAndTypeNames()
    {
        QFETCH(QString, okres);
        QTEST(PodajNazweOkresu(okres, QStringLiteral("11")), "nazwa");
        QCOMPARE(PodajNazweSprawozdania(QStringLiteral("D"), false), QStringLiteral("Sprawozdanie o dochodach budżetowych"));
        // An unknown type gives an empty name as well.
        QCOMPARE(PodajNazweSprawozdania(QStringLiteral("XX"), true), QString());
    }

    // Proves that a template is kept in memory by spoiling its file between two calls: the second
    // can succeed only if the file is not read again.
    void templateLoadedOnce()
    {
        QTemporaryDir folder;
        // The template folder is a setting shared by the whole program, so the former one is kept
        // and put back at the end, before the temporary folder goes away.
        const QString stary = KatalogSzablonow();
        UstawKatalogSzablonow(folder.path());
        QFile f(folder.filePath(QStringLiteral("wzor.frf")));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(R"(<report title="A"><page name="S"><band type="title" name="T" height="5"/></page></report>)");
        // Closing writes the buffered text out, so that the template is complete on disk when it
        // is first read.
        f.close();
        report::Report raport;
        LogCapture log;
        QVERIFY(InicjujRaport(raport, QStringLiteral("wzor.frf")));
        // Spoilt on disk: a second call with the same file does not read it again.
        QVERIFY(f.open(QIODevice::WriteOnly));
        // Opening for writing has emptied the file, so this text is all it now holds and the
        // former template cannot be read back from disk.
        f.write("nie szablon");
        f.close();
        QVERIFY(InicjujRaport(raport, QStringLiteral("wzor.frf")));
        QCOMPARE(log.boxes().count(), 0);
        // A name not loaded before still goes to the disk: with no such file the call returns
        // false and the box names it.
        QVERIFY(!InicjujRaport(raport, QStringLiteral("brak.frf")));
        QCOMPARE(log.boxes().last().tekst, QStringLiteral("Brak pliku definiującego wydruk.\r\n(brak.frf)"));
        UstawKatalogSzablonow(stary);
    }

private:
    // Reads a field of the current row as text, so the caller must have the data set open and on
    // the right row.
    static QString Pole(const db::DataSet& ds, const char* nazwa) { return ds.FieldByName(QString::fromLatin1(nazwa)).AsString(); }
};

// The class with Q_OBJECT is declared in a .cpp, so its moc output has to be included here, after
// the class.
TERAVO_TEST_MAIN(TestReportCarryOver, Widgets);
#include "tst_report_carry_over.moc"
