// Opening and closing a report through the shared routines, in both storage modes: the test family
// registered as a real family registers, an existing report, a missing one with and without the
// modify right, the first version and its carry-over question, the subtypes of the list of reports
// and their choice dialog, a buffered report, the edit gates and the opener's skeleton.

#include "TestMain.h"
#include "LogCapture.h"
#include "RodzinaTestowa.h"

#include "core/data/ListyJednostek.h"
#include "core/errors/Wyjatki.h"
#include "core/services/BramkiOkresow.h"
#include "core/services/TypySprawozdan.h"
#include "core/users/Uprawnienia.h"
#include "framework/verification/DataModule1QV.h"
#include "framework/forms/FrmWybierzPlanQV.h"
#include "framework/printing/dmDrukQV.h"
#include "framework/forms/dmInpQV.h"
#include "framework/forms/uInpWspolneQV.h"

#include "platform/db/forms/DataSource.h"
#include "platform/db/datasets/SqlQuery.h"

#include <QApplication>
#include <QDialog>
#include <QHeaderView>
#include <QPushButton>
#include <QSqlQuery>
#include <QTableView>
#include <QTest>
#include <QTimer>

using magazyn::kIdQv;
using magazyn::kIdVek;

namespace {

// The test family with an Rb-30 table beside its own, and chapters that need no dictionary.
class TdtmSprawQV_Otwarcie : public TdtmSprawQV_Test {
public:
    // The table is built by its member initializer, so it exists before the constructor body names
    // it and adds its fields. It gets this module as its parent, as the tables in dataTablesByType
    // do, and those are then looked up by name.
    db::MemTable* MemRB30 = new db::MemTable(this);

    TdtmSprawQV_Otwarcie()
    {
        // The name matters: for the type RB30 the lookup of data tables looks for a table called
        // MemRB30, so a renamed table would not be found by the opening.
        MemRB30->SetName(QStringLiteral("MemRB30"));
        // The fields follow the columns of QVRB30, with JESTU added as a one-character text field.
        // They must be in place before CreateTable.
        UtworzTabelePamieci(*MemRB30, QStringLiteral("QVRB30"), {{QStringLiteral("JESTU"), db::FieldType::String, 1}});
        MemRB30->CreateTable();
    }
    // Reports success without opening anything, so that the opening goes on for types whose
    // chapters this test does not set up.
    bool OtworzRozdzialy(const QString&) override { return true; }
    // Every type that CzyRB accepts is read from QVRB30 into the one MemRB30; the other types go
    // to the base family. The remarks are loaded after the rows, and && skips them when the rows
    // fail, so either failure makes the whole load fail.
    bool WczytajPozycje(const QString& typ, int idSpraw) override
    {
        if (CzyRB(typ))
            return WczytajWierszeTabeli(idSpraw, MemRB30, QStringLiteral("QVRB30")) && WczytajUwagi(idSpraw);
        return TdtmSprawQV_Test::WczytajPozycje(typ, idSpraw);
    }
};

// One holder for the whole process, built on first use. The registered lambdas and the tests reach
// the same object through this function, which is why a test can read through Instancja() the
// module that the opening created, and through Licznik() whether it was released.
TModulRodziny<TdtmSprawQV_Otwarcie>& ModulOtwarcia()
{
    static TModulRodziny<TdtmSprawQV_Otwarcie> modul;
    return modul;
}

// The family answers D and the Rb-3x types; its generator of new rows can be set by a test.
std::function<bool(int idSpraw)> g_generator;

// Registers one family record for each order slot, DW for the type D and RB for the types CzyRB
// accepts. Both records create and release the same shared module. cleanupTestCase has to
// unregister the same two slots.
void ZarejestrujRodzineTestowa()
{
    for (auto [kolejnosc, obejmuje] : QList<QPair<KolejnoscRodziny, std::function<bool(const QString&)>>>{
             {KolejnoscRodziny::DW, [](const QString& t) { return t == QLatin1String("D"); }}, {KolejnoscRodziny::RB, CzyRB}}) {
        RodzinaSprawozdan r;
        r.Kolejnosc = kolejnosc;
        r.Obejmuje = obejmuje;
        r.Utworz = [](const QString&) { return ModulOtwarcia().Utworz(QStringLiteral("Niepowodzenie przy dostępie do sprawozdań.")); };
        r.Zwolnij = [] { return ModulOtwarcia().Zwolnij(QStringLiteral("Niepowodzenie przy zwalnianiu sprawozdań.")); };
        r.GenerujNowe = [](const QString&, int idSpraw, int, int, const QString&, const QString&, int) {
            // With no generator set the step counts as done and adds no rows. The emptiness test
            // has to come first, since calling an empty std::function throws. A generator that
            // returns false makes the creation of the new report fail.
            return !g_generator || g_generator(idSpraw);
        };
        ZarejestrujRodzine(r);
    }
}

// Version 0 (zainicjowana) or the placeholder of a report of the unit in 2011.
int WersjaDoOtwarcia(const QString& typ, const QString& okres, bool zainicjowana, int podtyp = 0)
{
    // The module is a local used just to write the header; it goes away on return and the row
    // stays in the database. The caller needs its Stanowisko before this call.
    TdtmSprawQV m;
    const int id = m.UtworzWersje(typ, kIdVek, kIdQv, QStringLiteral("11"), okres, 0, podtyp, false, 0);
    // Without this step the header stays the placeholder, with WERSJA -1. With it the same row
    // becomes version 0, so the id returned is right in both cases. The arguments have to repeat
    // the key given to UtworzWersje, because the row is found by that key and not by the id.
    if (zainicjowana)
        m.InicjujWersje(typ, kIdVek, kIdQv, QStringLiteral("11"), okres, 0, podtyp, 0);
    return id;
}

// Adds one data row to the report `id`. The classification is fixed, so just the quarter and R1
// differ between callers; R1 is the amount the tests look for after loading.
void WierszDoOtwarcia(db::Connection* c, int id, const QString& okres, double r1)
{
    c->exec(QStringLiteral("INSERT INTO QVD2 (IDSPRAW, ID_QV, ID_VEK, ROK, KWARTAL, DZIAL, ROZDZIAL, STATUS, PAR, R1, R4) "
                           "VALUES (?, ?, ?, '11', ?, '756', '75621', '0', '001', ?, 0)"),
            {id, kIdQv, kIdVek, okres, r1});
}

int PlanDoOtwarcia(db::Connection* c, const QString& typ, const QString& rozdzial, const QString& val1, const QString& val2)
{
    c->exec(QStringLiteral("INSERT INTO QVSPRAWPLAN (ID_VEK, ID_QV, ROK, KWARTAL, OKRES2, TYPSPR, DZIAL, ROZDZIAL, VAL1, VAL2, IVAL4) "
                           "VALUES (?, ?, '11', '1', 0, ?, '801', ?, ?, ?, 0)"),
            {kIdVek, kIdQv, typ, rozdzial, val1, val2});
    // The insert gives no PODTYP, so the database assigns it and it has to be read back. The
    // highest number is that of the row just added as long as the numbers grow, so each call
    // returns the subtype of its own row.
    return testdb::count(c, QStringLiteral("SELECT MAX(PODTYP) FROM QVSPRAWPLAN"));
}

// Moves the period of the main module's in-memory record and leaves the database alone. The
// opening takes its quarter from there: after a call with "2" the question names the second
// quarter. The dates must match the quarter given.
void UstawOkresOtwarcia(const QString& okres, const QDate& poczatek, const QDate& koniec)
{
    db::MemTable* m = dtmMainQV->MemMain();
    m->Edit();
    m->FieldByName(QStringLiteral("OKRES")).SetAsString(okres);
    m->FieldByName(QStringLiteral("DPOCZ")).SetAsDate(poczatek);
    m->FieldByName(QStringLiteral("DKON")).SetAsDate(koniec);
    m->Post();
}

// Whether the opening was abandoned by the silent abort.
bool Porzucone(const std::function<void()>& otwarcie)
{
    // Catches nothing but EAbort. Any other exception passes through and fails the test, so a real
    // error cannot be taken for an abandoned opening.
    try {
        otwarcie();
    } catch (const EAbort&) {
        return true;
    }
    return false;
}

// Runs `akcja` on the modal dialog once it is shown.
void NaOknieModalnym(std::function<void(QWidget*)> akcja)
{
    // Call this before the code that opens the dialog: that code blocks in the dialog's own event
    // loop, and the timer fires from inside it. If no modal window is up yet, the function arms
    // itself again. The action is captured by value because this function has returned by then;
    // what the action itself captures by reference must outlive the dialog.
    QTimer::singleShot(0, [akcja] {
        if (QWidget* okno = QApplication::activeModalWidget())
            akcja(okno);
        else
            NaOknieModalnym(akcja);
    });
}

QStringList Naglowki(QTableView* siatka)
{
    QStringList tytuly;
    QHeaderView* h = siatka->horizontalHeader();
    // Goes through the columns in the order shown on screen and maps each position to its model
    // column, so a moved column is reported where the user sees it. count() includes hidden
    // sections, so a hidden column would appear in the result too.
    for (int v = 0; v < h->count(); ++v)
        tytuly << siatka->model()->headerData(h->logicalIndex(v), Qt::Horizontal).toString();
    return tytuly;
}

// Releases what a test's openings took before its database goes.
struct ZwolnienieModulow {
    // Declare it after the Stanowisko: locals are destroyed in reverse order, so the modules are
    // released while the database is still there. As a destructor it also runs when a failed check
    // returns from the test early, and it is done before cleanup() looks at the modules.
    ~ZwolnienieModulow()
    {
        // One type for each registered family is enough, as the family's release is chosen by
        // type. Some tests have already released the modules by now, so releasing must tolerate
        // modules that are not held.
        for (const char* typ : {"D", "RB30"})
            ZwolnijModulySprawozdania(QString::fromLatin1(typ));
    }
};

bool ModulyZwolnione()
{
    // The four shared module pointers must be null and the family's use count back at 0. The count
    // catches an opening whose release was not matched, even if the pointers were cleared.
    return !dtmInpQV && !dtmDrukQV && !DataModule1QV && !dtmSprawAkt && ModulOtwarcia().Licznik() == 0;
}

// Gives the right to the user U1, so it takes effect in a test that also makes U1 the current
// user.
void DodajPrawo(db::Connection* c, const QString& opcja)
{
    c->exec(QStringLiteral("INSERT INTO RIGHTS (UserID, Grupa, Opcja, Val1, Operator) VALUES ('U1', 'Uprawnienia', ?, 'Tak', 'ADM')"),
            {opcja});
}

// Adds one register row for the unit. `historia` orders the rows, `edycja` is T or N, and the two
// dates bound the time the row covers; editGates shows how these decide together.
void DodajRejestr(db::Connection* c, int historia, const QString& edycja, const QDate& poczatek, const QDate& koniec)
{
    c->exec(QStringLiteral("INSERT INTO QVDOP (ID_QV, ID_VEK, HISTORIA, EDYCJA, DPOCZ, DKON) VALUES (?, ?, ?, ?, ?, ?)"),
            {kIdQv, kIdVek, historia, edycja, poczatek, koniec});
}

void rightRows()
{
    QTest::addColumn<QString>("engine");
    QTest::addColumn<bool>("prawo");
    // Two engines by two rights give four rows, such as "sqlite-prawo" and "firebird-bez prawa".
    // The tests sharing them use the flag differently: existingReportOpensAsIs passes it to the
    // opening, openerSkeleton turns it into a row of RIGHTS.
    for (const char* e : {"sqlite", "firebird"})
        for (bool p : {false, true})
            QTest::addRow("%s-%s", e, p ? "prawo" : "bez prawa") << QString::fromLatin1(e) << p;
}

} // namespace

// The slots run in one process and share the family register, the module pointers, the generator
// and the current user. A test must therefore leave these as it found them; cleanup() checks the
// modules and resets the rest after each data row.
class TestReportOpening : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { ZarejestrujRodzineTestowa(); }
    void cleanupTestCase()
    {
        WyrejestrujRodzine(KolejnoscRodziny::DW);
        WyrejestrujRodzine(KolejnoscRodziny::RB);
    }
    void cleanup()
    {
        // Reset before the check, because QVERIFY returns on failure. A generator left in place
        // would hold a reference to the Stanowisko of a test that has ended.
        g_generator = nullptr;
        QVERIFY(ModulyZwolnione());
        UstawBiezacegoUzytkownika({}, {});
    }

    void existingReportOpensAsIs_data() { rightRows(); }
    void existingReportOpensAsIs()
    {
        QFETCH(QString, engine);
        QFETCH(bool, prawo);
        TESTDB_SKIP_UNAVAILABLE(engine);
        LogCapture log;
        magazyn::Stanowisko s(engine);
        ZwolnienieModulow zwolnienie;
        const int id = WersjaDoOtwarcia(QStringLiteral("D"), QStringLiteral("1"), true);
        WierszDoOtwarcia(s.Baza(), id, QStringLiteral("1"), 12.5);
        // Counted after the setup and before the opening, so the equal count later shows that
        // opening an existing report adds no header.
        const int naglowkow = s.Ile(QStringLiteral("SELECT COUNT(*) FROM QVSPRAWOZD"));

        // Both values of the right must give the same result here: the right decides about
        // creating a missing report, and this one exists, so no question or message may appear.
        OtworzSprawozdanie(prawo, QStringLiteral("D"), 0, 0);
        QCOMPARE(log.boxes().count(), 0);
        QVERIFY2(log.empty(), qPrintable(log.log()));
        QCOMPARE(s.Ile(QStringLiteral("SELECT COUNT(*) FROM QVSPRAWOZD")), naglowkow);
        auto* m = ModulOtwarcia().Instancja();
        QVERIFY(m && dtmSprawAkt == m && dtmInpQV && dtmDrukQV && DataModule1QV);
        QVERIFY(!dtmInpQV->NoweSprawozdanie);
        QCOMPARE(m->MemSprawozd->FieldByName(QStringLiteral("IDSPRAW")).AsInteger(), id);
        QCOMPARE(m->MemD2->RecordCount(), 1);
        QCOMPARE(m->MemD2->FieldByName(QStringLiteral("R1")).AsFloat(), 12.5);
        QCOMPARE(DataModule1QV->Zrodlo(QStringLiteral("D2"))->dataSet(), m->MemD2);
        QVERIFY(m->rxqrS_Dzial->Active() && m->rxqrS_ParD->Active());

        // Released by hand so that the release itself is checked while the database is still open.
        // The guard then releases a second time, which must do no harm.
        ZwolnijModulySprawozdania(QStringLiteral("D"));
        QVERIFY(ModulyZwolnione());
    }

    void missingReportWithoutTheRight_data() { testdb::addEngineRows(); }
    void missingReportWithoutTheRight()
    {
        QFETCH(QString, engine);
        TESTDB_SKIP_UNAVAILABLE(engine);
        LogCapture log;
        magazyn::Stanowisko s(engine);
        ZwolnienieModulow zwolnienie;
        // The opening ends in two steps: one message box for the user, then the silent abort that
        // keeps the caller from going on with modules that hold no report.
        QVERIFY(Porzucone([] { OtworzSprawozdanie(false, QStringLiteral("D"), 0, 0); }));
        QCOMPARE(log.boxes().count(), 1);
        QCOMPARE(log.boxes().last().tekst, QStringLiteral("Brak sprawozdania za 1 kwartał 2011 roku.\r\nNie posiadasz uprawnień do "
                                                          "modyfikacji sprawozdań.\r\nNowe sprawozdanie nie zostanie utworzone."));
        QCOMPARE(log.boxes().last().rodzaj, 0x2);
        QCOMPARE(log.boxes().last().przyciski, QList<int>({mrOK}));
        // Only the placeholder that loading the versions makes for a due report.
        QCOMPARE(s.Ile(QStringLiteral("SELECT COUNT(*) FROM QVSPRAWOZD")), 1);
        // No condition is needed, as the count above showed a single header. The -1 in both tables
        // means that the refusal left the placeholder uninitialised.
        QCOMPARE(s.Ile(QStringLiteral("SELECT WERSJA FROM QVSPRAWOZD")), -1);
        QCOMPARE(s.Ile(QStringLiteral("SELECT WERSJA FROM QVSPRAWAKT")), -1);
    }

    void newReportWithTheRight_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<int>("odpowiedz");
        for (const char* e : {"sqlite", "firebird"}) {
            // The answers are cast to int to match the column type, since QFETCH needs the same
            // type that addColumn declared. carryOverFromQuarter1 reuses these rows for its second
            // question.
            QTest::addRow("%s-tak", e) << QString::fromLatin1(e) << int(mrTak);
            QTest::addRow("%s-nie", e) << QString::fromLatin1(e) << int(mrNie);
        }
    }
    void newReportWithTheRight()
    {
        QFETCH(QString, engine);
        QFETCH(int, odpowiedz);
        TESTDB_SKIP_UNAVAILABLE(engine);
        LogCapture log;
        magazyn::Stanowisko s(engine);
        ZwolnienieModulow zwolnienie;
        // The placeholder exists before the opening, so creating the report must turn this very
        // row into version 0. The header count stays 1 for both answers, and the later queries
        // look the row up by this id.
        const int zastepczy = WersjaDoOtwarcia(QStringLiteral("D"), QStringLiteral("1"), false);
        // The answer has to be queued before the opening, which asks its question and reads the
        // reply within the same call.
        log.boxes().queue(odpowiedz);
        const bool porzucone = Porzucone([] { OtworzSprawozdanie(true, QStringLiteral("D"), 0, 0); });
        QVERIFY2(log.empty(), qPrintable(log.log()));
        QCOMPARE(log.boxes().count(), 1);
        QCOMPARE(log.boxes().last().tekst, QStringLiteral("Czy chcesz zainicjować nowe sprawozdanie za 1 kwartał 2011 roku ?"));
        QCOMPARE(log.boxes().last().przyciski, QList<int>({mrTak, mrNie}));
        QCOMPARE(s.Ile(QStringLiteral("SELECT COUNT(*) FROM QVSPRAWOZD")), 1);
        QCOMPARE(s.Ile(QStringLiteral("SELECT COUNT(*) FROM QVD2")), 0);
        // Refusing abandons the opening and leaves both tables at -1, so the same question can be
        // asked at the next opening.
        if (odpowiedz == mrNie) {
            QVERIFY(porzucone);
            QCOMPARE(s.Ile(QStringLiteral("SELECT WERSJA FROM QVSPRAWOZD WHERE IDSPRAW = ?"), {zastepczy}), -1);
            QCOMPARE(s.Ile(QStringLiteral("SELECT WERSJA FROM QVSPRAWAKT")), -1);
            return;
        }
        QVERIFY(!porzucone);
        QSqlQuery q = s.Baza()->exec(QStringLiteral("SELECT WERSJA, DAT_SKW, NoData, AutoSum FROM QVSPRAWOZD WHERE IDSPRAW = ?"),
                                     {zastepczy});
        QVERIFY(q.next());
        QCOMPARE(q.value(0).toInt(), 0);
        QCOMPARE(q.value(1).toDate(), DomyslnaDataSkw().date());
        QCOMPARE(q.value(2).toString(), QStringLiteral("T"));
        QCOMPARE(q.value(3).toString(), QStringLiteral("T"));
        QCOMPARE(s.Ile(QStringLiteral("SELECT WERSJA FROM QVSPRAWAKT WHERE IDSPRAW = ?"), {zastepczy}), 0);
        QVERIFY(dtmInpQV && dtmInpQV->NoweSprawozdanie);
        // The new report's first row is ready for typing, its amounts 0.
        auto* m = ModulOtwarcia().Instancja();
        // QVD2 was found empty above, yet the table in memory has one row: the first row of a new
        // report lives in memory until it is saved. IsNull is checked apart from the value, so
        // that an unset amount cannot pass for a zero.
        QCOMPARE(m->MemD2->RecordCount(), 1);
        QVERIFY(!m->MemD2->FieldByName(QStringLiteral("R1")).IsNull());
        QCOMPARE(m->MemD2->FieldByName(QStringLiteral("R1")).AsFloat(), 0.0);
    }

    // The header and the generated rows of a new report are one transaction.
    void failedGenerationLeavesThePlaceholder_data() { testdb::addEngineRows(); }
    void failedGenerationLeavesThePlaceholder()
    {
        QFETCH(QString, engine);
        TESTDB_SKIP_UNAVAILABLE(engine);
        LogCapture log;
        magazyn::Stanowisko s(engine);
        ZwolnienieModulow zwolnienie;
        const int zastepczy = WersjaDoOtwarcia(QStringLiteral("D"), QStringLiteral("1"), false);
        // The generator writes a row through the connection of the opening and then reports
        // failure. If the header were committed on its own, WERSJA would be 0 afterwards; if the
        // rows were, QVD2 would hold one. The checks below expect neither.
        g_generator = [&s](int idSpraw) {
            WierszDoOtwarcia(s.Baza(), idSpraw, QStringLiteral("1"), 1);
            return false;
        };
        log.boxes().queue(mrTak);
        QVERIFY(Porzucone([] { OtworzSprawozdanie(true, QStringLiteral("D"), 0, 0); }));
        QCOMPARE(s.Ile(QStringLiteral("SELECT WERSJA FROM QVSPRAWOZD WHERE IDSPRAW = ?"), {zastepczy}), -1);
        QCOMPARE(s.Ile(QStringLiteral("SELECT WERSJA FROM QVSPRAWAKT")), -1);
        QCOMPARE(s.Ile(QStringLiteral("SELECT COUNT(*) FROM QVD2")), 0);
    }

    // A load of the versions that fails was reported: it never leads to the question.
    void failedVersionLoadAbandons_data() { testdb::addEngineRows(); }
    void failedVersionLoadAbandons()
    {
        QFETCH(QString, engine);
        TESTDB_SKIP_UNAVAILABLE(engine);
        LogCapture log;
        magazyn::Stanowisko s(engine);
        ZwolnienieModulow zwolnienie;
        // Without the table of headers the versions cannot be loaded. The right is given in the
        // call below, because with it a report that is merely missing would lead to the question,
        // and that is the path that must not be taken.
        s.Baza()->exec(QStringLiteral("DROP TABLE QVSPRAWOZD"));
        QVERIFY(Porzucone([] { OtworzSprawozdanie(true, QStringLiteral("D"), 0, 0); }));
        QVERIFY(log.log().contains(QStringLiteral("TdtmSprawQV.WczytajWersjeJednostki")));
        // The failure may show boxes of its own, so their number is not checked. What is barred is
        // a box that begins like the question about a new report.
        for (const ZapytanieKomunikatu& z : log.boxes().asked())
            QVERIFY2(!z.tekst.startsWith(QStringLiteral("Czy chcesz")), qPrintable(z.tekst));
    }

    void carryOverFromQuarter1_data() { newReportWithTheRight_data(); }
    void carryOverFromQuarter1()
    {
        QFETCH(QString, engine);
        QFETCH(int, odpowiedz);
        TESTDB_SKIP_UNAVAILABLE(engine);
        LogCapture log;
        magazyn::Stanowisko s(engine);
        ZwolnienieModulow zwolnienie;
        // The unit gets the second quarter as well, and its report for the first quarter holds
        // 100.5, the amount to be carried over.
        s.DodajJednostke(kIdQv, QStringLiteral("11"), QStringLiteral("2"));
        WierszDoOtwarcia(s.Baza(), WersjaDoOtwarcia(QStringLiteral("D"), QStringLiteral("1"), true), QStringLiteral("1"), 100.5);
        UstawOkresOtwarcia(QStringLiteral("2"), QDate(2011, 4, 1), QDate(2011, 6, 30));
        // Queued in the order of asking: the new report is accepted in every row, and the answer
        // about the carry-over is the one that varies.
        log.boxes().queue(mrTak);
        log.boxes().queue(odpowiedz);
        // Not wrapped in Porzucone: declining the carry-over still opens the report, so an abort
        // here would escape and fail the test.
        OtworzSprawozdanie(true, QStringLiteral("D"), 0, 0);
        QCOMPARE(log.boxes().count(), 2);
        QCOMPARE(log.boxes().asked()[0].tekst, QStringLiteral("Czy chcesz zainicjować nowe sprawozdanie za 2 kwartał 2011 roku ?"));
        QCOMPARE(log.boxes().asked()[1].tekst, QStringLiteral("Czy chcesz przepisać plan ze sprawozdania za 1 kwartał ?"));
        auto* m = ModulOtwarcia().Instancja();
        const int q2 = m->MemSprawozd->FieldByName(QStringLiteral("IDSPRAW")).AsInteger();
        // With yes, the row is already in the database for the new report and R1 is 100.5. With
        // no, the database has no row and the single row in memory is the blank one, with R1 at 0.
        // So the row count in memory is 1 either way, and the amount tells the cases apart.
        QCOMPARE(s.Ile(QStringLiteral("SELECT COUNT(*) FROM QVD2 WHERE IDSPRAW = ?"), {q2}), odpowiedz == mrTak ? 1 : 0);
        QCOMPARE(m->MemD2->RecordCount(), 1);
        QCOMPARE(m->MemD2->FieldByName(QStringLiteral("R1")).AsFloat(), odpowiedz == mrTak ? 100.5 : 0.0);
    }

    void subtypes_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<QString>("przypadek");
        for (const char* e : {"sqlite", "firebird"})
            for (const char* p : {"brak podtypu", "wybor", "anulowany", "pusty wykaz"})
                QTest::addRow("%s-%s", e, p) << QString::fromLatin1(e) << QString::fromLatin1(p);
    }
    void subtypes()
    {
        QFETCH(QString, engine);
        QFETCH(QString, przypadek);
        TESTDB_SKIP_UNAVAILABLE(engine);
        LogCapture log;
        magazyn::Stanowisko s(engine);
        ZwolnienieModulow zwolnienie;
        db::Connection* c = s.Baza();
        int drugi = 0;
        if (przypadek != QLatin1String("pusty wykaz")) {
            PlanDoOtwarcia(c, QStringLiteral("RB30"), QStringLiteral("80101"), QStringLiteral("S1"), QStringLiteral("A"));
            drugi = PlanDoOtwarcia(c, QStringLiteral("RB30"), QStringLiteral("80104"), QStringLiteral("S2"), QStringLiteral("B"));
            // Just the second subtype gets a header and a data row. Choosing it in the dialog
            // therefore opens an existing report, with no question about a new one.
            const int id = WersjaDoOtwarcia(QStringLiteral("RB30"), QStringLiteral("1"), true, drugi);
            c->exec(QStringLiteral("INSERT INTO QVRB30 (IDSPRAW, KOD, PAR, R1) VALUES (?, 'G', '001', 10)"), {id});
        }
        // Compared again at the end of the test for all four cases: neither a failed, cancelled
        // nor successful choice may add a header.
        const int naglowkow = s.Ile(QStringLiteral("SELECT COUNT(*) FROM QVSPRAWOZD"));
        if (przypadek == QLatin1String("brak podtypu")) {
            // A subtype other than 0 is looked up directly, without the dialog. 7 is not in the
            // list, so the opening reports it and aborts. With 0, as in the other cases, the
            // subtype comes from the list.
            QVERIFY(Porzucone([] { OtworzSprawozdanie(true, QStringLiteral("RB30"), 0, 7); }));
            QCOMPARE(log.boxes().last().tekst, QStringLiteral("Nie znaleziono podtypu 7 w wykazie sprawozdań."));
        } else if (przypadek == QLatin1String("pusty wykaz")) {
            QVERIFY(Porzucone([] { OtworzSprawozdanie(true, QStringLiteral("RB30"), 0, 0); }));
            QCOMPARE(log.boxes().last().tekst,
                     QStringLiteral("Jeśli chcesz wypełnić formularz tego sprawozdania to musisz najpierw określić wykaz sprawozdań! "
                                    "Przycisk do edycji wykazu sprawozdań znajduje się na tej samej zakładce."));
            QCOMPARE(log.boxes().last().rodzaj, 0x2);
        } else {
            const bool wybierz = przypadek == QLatin1String("wybor");
            QStringList tytuly;
            QString tytulOkna;
            // Starts as true, the value the test rejects, so that an action which did not run
            // cannot pass the check.
            bool siatkaNazw = true;
            // Armed before the opening, which blocks in the choice dialog until the action clicks
            // a button. The references to the locals stay good because the dialog closes before
            // they go out of scope.
            NaOknieModalnym([&](QWidget* okno) {
                auto* w = qobject_cast<TfrmWybierzPlanQV*>(okno);
                if (!w) {
                    // An unexpected dialog is closed so that the opening can return. The title and
                    // the headers then stay empty and the comparisons below fail, instead of the
                    // test hanging.
                    okno->close();
                    return;
                }
                tytulOkna = w->windowTitle();
                tytuly = Naglowki(w->DBGridRb3x);
                siatkaNazw = !w->DBGridNazwa->isHidden();
                // Rows count from 0, so this selects the second subtype, `drugi`. It is not the
                // first row, so an opening that ignored the selection would be caught. The
                // cancelled case selects it too, and must still abort.
                w->DBGridRb3x->selectRow(1);
                (wybierz ? w->BtnOk : w->BtnAnuluj)->click();
            });
            const bool porzucone = Porzucone([] { OtworzSprawozdanie(true, QStringLiteral("RB30"), 0, 0); });
            QCOMPARE(tytulOkna, QStringLiteral("Wybierz sprawozdanie do edycji"));
            QCOMPARE(tytuly, QStringList({"Dział", "Rozdział", "Symbol", "Rodzaj"}));
            QVERIFY(!siatkaNazw);
            QCOMPARE(porzucone, !wybierz);
            QCOMPARE(log.boxes().count(), 0);
            if (wybierz) {
                auto* m = ModulOtwarcia().Instancja();
                // The chosen subtype has to agree in two places: the list must stand on its row,
                // and the header loaded must belong to it. The single row in MemRB30 shows that
                // its data followed.
                QCOMPARE(m->rxqrQVSprawPlan->FieldByName(QStringLiteral("PODTYP")).AsInteger(), drugi);
                QCOMPARE(m->MemSprawozd->FieldByName(QStringLiteral("PODTYP")).AsInteger(), drugi);
                QCOMPARE(m->MemRB30->RecordCount(), 1);
                QCOMPARE(DataModule1QV->Zrodlo(QStringLiteral("Rb30"))->dataSet(), m->MemRB30);
            }
        }
        QCOMPARE(s.Ile(QStringLiteral("SELECT COUNT(*) FROM QVSPRAWOZD")), naglowkow);
    }

    // The grid and its columns by type, with the dialog's width.
    void choiceDialogByType_data()
    {
        QTest::addColumn<QString>("typ");
        QTest::addColumn<bool>("rb3x");
        QTest::addColumn<QStringList>("tytuly");
        QTest::addColumn<int>("szerokosc");
        // RB30 alone has the fourth column and the wider dialog, 485 against 434 for the others.
        // RB33 uses the same grid without that column, and the last three types use the grid of
        // names.
        QTest::newRow("RB30") << "RB30" << true << QStringList({"Dział", "Rozdział", "Symbol", "Rodzaj"}) << 485;
        QTest::newRow("RB33") << "RB33" << true << QStringList({"Dział", "Rozdział", "Symbol"}) << 434;
        QTest::newRow("RB50") << "RB50" << false << QStringList({"Nazwa części budżetu"}) << 434;
        QTest::newRow("ZN") << "ZN" << false << QStringList({"Nazwa części budżetu"}) << 434;
        QTest::newRow("PRBN") << "PRBN" << false << QStringList({"Grupa jednostek"}) << 434;
    }
    void choiceDialogByType()
    {
        QFETCH(QString, typ);
        QFETCH(bool, rb3x);
        QFETCH(QStringList, tytuly);
        QFETCH(int, szerokosc);
        // Declared before the dialog, which is given its address, so it outlives the dialog. The
        // fields are all plain text, as this test looks at the layout and not at the values.
        db::MemTable wykaz;
        for (const char* p : {"PODTYP", "VAL1", "VAL2", "DZIAL", "ROZDZIAL", "CZBNazwa"})
            wykaz.AddField(QString::fromLatin1(p), db::FieldType::String, 20);
        wykaz.CreateTable();
        wykaz.Append();
        wykaz.FieldByName(QStringLiteral("CZBNazwa")).SetAsString(QStringLiteral("Część 85"));
        wykaz.Post();
        TfrmWybierzPlanQV w(&wykaz, typ);
        // The dialog is not shown here, so isVisible() would be false for both grids. isHidden()
        // tells which grid was hidden on purpose.
        QCOMPARE(!w.DBGridRb3x->isHidden(), rb3x);
        QCOMPARE(w.DBGridNazwa->isHidden(), rb3x);
        QCOMPARE(Naglowki(rb3x ? w.DBGridRb3x : w.DBGridNazwa), tytuly);
        QCOMPARE(w.width(), szerokosc);
        QTableView* siatka = rb3x ? w.DBGridRb3x : w.DBGridNazwa;
        QCOMPARE(siatka->editTriggers(), QAbstractItemView::NoEditTriggers);
        QCOMPARE(siatka->selectionBehavior(), QAbstractItemView::SelectRows);
    }

    void bufferedReport_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<int>("wersja");
        for (const char* e : {"sqlite", "firebird"}) {
            // -2 stands for no header in the buffer at all, -1 for a placeholder and 0 for an
            // initialised version. The test inserts rows for values above -2 and expects the
            // opening to succeed from 0 up.
            QTest::addRow("%s-brak", e) << QString::fromLatin1(e) << -2;
            QTest::addRow("%s-zastepczy", e) << QString::fromLatin1(e) << -1;
            QTest::addRow("%s-wersja 0", e) << QString::fromLatin1(e) << 0;
        }
    }
    void bufferedReport()
    {
        QFETCH(QString, engine);
        QFETCH(int, wersja);
        TESTDB_SKIP_UNAVAILABLE(engine);
        LogCapture log;
        magazyn::Stanowisko s(engine);
        ZwolnienieModulow zwolnienie;
        db::Connection* bufor = s.Bufor({"BUF_QVSPRAWOZD", "BUF_QVD2", "BUF_QVZ2", "BUF_QVUWAGI", "BUF_QVBLEDY"});
        // Every row in the buffer tables carries this id, and the opening is asked for the same
        // one. The modules for printing and verification must hold it too once the report is open.
        const int bufId = 7;
        if (wersja > -2) {
            bufor->exec(QStringLiteral("INSERT INTO BUF_QVSPRAWOZD (IDSPRAW, ID_QV, ID_VEK, ROK, OKRES, OKRES2, TYPSPR, PODTYP, CZAST, "
                                       "WERSJA, BUF_ID) VALUES (900, ?, ?, '11', '1', 0, 'D', 0, 0, ?, ?)"),
                        {kIdQv, kIdVek, wersja, bufId});
            bufor->exec(QStringLiteral("INSERT INTO BUF_QVD2 (IDSPRAW, IDD, DZIAL, ROZDZIAL, PAR, R1, BUF_ID) "
                                       "VALUES (900, 1, '756', '75621', '001', 3.5, ?)"),
                        {bufId});
            bufor->exec(QStringLiteral("INSERT INTO BUF_QVBLEDY (IDBL, IDSPRAW, POLE, BUF_ID) VALUES (1, 900, 'R1', ?)"), {bufId});
        }
        // Opened without the modify right. A buffered report that is missing or a placeholder is
        // abandoned with no box and no log entry, unlike in the main tables, where a missing
        // report brings a message or a question.
        const bool porzucone =
            Porzucone([bufId] { OtworzSprawozdanieZBufora(bufId, false, 0, 0, QStringLiteral("D")); });
        QCOMPARE(log.boxes().count(), 0);
        QVERIFY2(log.empty(), qPrintable(log.log()));
        // Nothing is created in the main tables, whatever the buffer holds.
        QCOMPARE(s.Ile(QStringLiteral("SELECT COUNT(*) FROM QVSPRAWOZD")), 0);
        QCOMPARE(s.Ile(QStringLiteral("SELECT COUNT(*) FROM QVSPRAWAKT")), 0);
        QCOMPARE(porzucone, wersja < 0);
        if (porzucone)
            return;
        auto* m = ModulOtwarcia().Instancja();
        QVERIFY(m->TrybBufora && dtmDrukQV->TrybBufora && DataModule1QV->TrybBufora());
        QCOMPARE(dtmDrukQV->IdBufora, bufId);
        QCOMPARE(DataModule1QV->BUF_ID, bufId);
        QCOMPARE(m->MemD2->RecordCount(), 1);
        QCOMPARE(m->MemD2->FieldByName(QStringLiteral("R1")).AsFloat(), 3.5);
        // The errors are opened on request after the report. The one row found was put in
        // BUF_QVBLEDY, so the query reads from the buffer as well.
        dtmInpQV->OtworzBledy();
        QCOMPARE(dtmInpQV->qrBledy->RecordCount(), 1);
        QCOMPARE(dtmInpQV->SrcBledy->dataSet(), dtmInpQV->qrBledy);
    }

    void familyNotBuiltAndTypeOutsideTheTable_data() { testdb::addEngineRows(); }
    void familyNotBuiltAndTypeOutsideTheTable()
    {
        QFETCH(QString, engine);
        TESTDB_SKIP_UNAVAILABLE(engine);
        LogCapture log;
        magazyn::Stanowisko s(engine);
        ZwolnienieModulow zwolnienie;
        QVERIFY(Porzucone([] { OtworzSprawozdanie(true, QStringLiteral("ST"), 0, 0); }));
        QCOMPARE(log.boxes().count(), 1);
        QCOMPARE(log.boxes().last().tekst, QStringLiteral("Ta funkcja programu nie jest jeszcze dostępna."));
        // Emptied between the two calls, so that the count of 0 below speaks of the second type
        // alone.
        log.clear();
        // The two types end differently: ST shows a message and aborts, while F returns normally
        // with no box. A caller cannot take a normal return as proof that a report is open.
        QVERIFY(!Porzucone([] { OtworzSprawozdanie(true, QStringLiteral("F"), 0, 0); }));
        QCOMPARE(log.boxes().count(), 0);
        QCOMPARE(s.Ile(QStringLiteral("SELECT COUNT(*) FROM QVSPRAWOZD")), 0);
        // No family module was created for these types; releasing them must still work and leave
        // nothing held, which cleanup() checks.
        ZwolnijModulySprawozdania(QStringLiteral("ST"));
        ZwolnijModulySprawozdania(QStringLiteral("F"));
    }

    // The opener's skeleton: the modify right read by itself, the form shown, everything released.
    void openerSkeleton_data() { rightRows(); }
    void openerSkeleton()
    {
        QFETCH(QString, engine);
        QFETCH(bool, prawo);
        TESTDB_SKIP_UNAVAILABLE(engine);
        LogCapture log;
        magazyn::Stanowisko s(engine);
        ZwolnienieModulow zwolnienie;
        // The right is not passed to the opener, it is read for the current user. So the row in
        // RIGHTS and the user U1 set below must agree.
        if (prawo)
            DodajPrawo(s.Baza(), QStringLiteral("Modyfikacja"));
        UstawBiezacegoUzytkownika(QStringLiteral("U1"), QStringLiteral("u1"));
        WersjaDoOtwarcia(QStringLiteral("D"), QStringLiteral("1"), false);
        log.boxes().queue(mrTak);
        bool formularz = false, nowe = false, modyfikacja = false;
        KrokiOtwieracza kroki;
        // Runs while the modules are alive. The state is copied into locals here because the
        // opener releases everything before it returns, and dtmInpQV is null by the time of the
        // checks.
        kroki.UtworzFormularz = [&](const OtwarcieSprawozdania& o, const StanOtwartegoSprawozdania& stan) {
            formularz = true;
            nowe = dtmInpQV && dtmInpQV->NoweSprawozdanie;
            modyfikacja = stan.CzyModyfikacja;
            auto okno = std::make_unique<QDialog>();
            // Fires once the dialog runs its event loop and ends it with 5, a value that can be
            // recognised in the opener's result. The dialog is the timer's context, so the call is
            // dropped if the dialog goes first.
            QTimer::singleShot(0, okno.get(), [o = okno.get()] { o->done(5); });
            Q_UNUSED(o);
            return okno;
        };
        // With the right this returns the dialog's result, 5. Without it the form is not built and
        // the result is -1: the opener handles the silent abort itself, so no Porzucone is needed.
        const int wynik = OtworzFormularzSprawozdania({QStringLiteral("D")}, kroki);
        // Checked at once, before the guard's destructor could release anything, so it is the
        // opener that has to have done it in both cases.
        QVERIFY(ModulyZwolnione());
        QCOMPARE(formularz, prawo);
        QCOMPARE(wynik, prawo ? 5 : -1);
        QCOMPARE(nowe, prawo);
        QCOMPARE(modyfikacja, prawo);
        QCOMPARE(log.boxes().last().tekst.startsWith(QStringLiteral("Brak sprawozdania")), !prawo);
        QCOMPARE(s.Ile(QStringLiteral("SELECT WERSJA FROM QVSPRAWOZD")), prawo ? 0 : -1);
    }

    void editGates_data() { testdb::addEngineRows(); }
    void editGates()
    {
        QFETCH(QString, engine);
        TESTDB_SKIP_UNAVAILABLE(engine);
        LogCapture log;
        magazyn::Stanowisko s(engine);
        ZwolnienieModulow zwolnienie;
        db::Connection* c = s.Baza();
        WersjaDoOtwarcia(QStringLiteral("D"), QStringLiteral("1"), true);
        OtworzSprawozdanie(true, QStringLiteral("D"), 0, 0);
        db::SqlQuery* dane = dtmMainQV->Listy()->rxqrQVDopAkt();
        // No register row: the unit is not marked editable, the period does not forbid.
        QVERIFY(!CzyEdycjaJednostki());
        QVERIFY(CzyEdycjaWOkresie(false));
        DodajRejestr(c, 1, QStringLiteral("T"), QDate(2000, 1, 1), QDate(2080, 12, 31));
        QVERIFY(CzyEdycjaJednostki());
        // The check must leave the query as it found it: closed before and closed after here, open
        // before and open after in the lines below. Other code may be relying on the query's
        // state.
        QVERIFY(!dane->Active());
        dtmMainQV->Listy()->OtworzDaneJednostki();
        QVERIFY(CzyEdycjaJednostki());
        QVERIFY(dane->Active());
        dane->Close();
        QVERIFY(CzyEdycjaWOkresie(false));
        // A later history row forbids; a row ending inside the period does not count.
        DodajRejestr(c, 2, QStringLiteral("N"), QDate(2011, 1, 1), QDate(2011, 3, 31));
        // The opened period is the first quarter, which ends on 31 March. Row 3 ends on 28
        // February and is passed over despite its higher HISTORIA, so row 2 with N decides and
        // editing is forbidden.
        DodajRejestr(c, 3, QStringLiteral("T"), QDate(2011, 1, 1), QDate(2011, 2, 28));
        QVERIFY(!CzyEdycjaWOkresie(false));
        // With true the same rows allow the edit, so the argument overrides the ban of the period.
        QVERIFY(CzyEdycjaWOkresie(true));
        // Row 3 now reaches past the end of the quarter, so it counts and, as the latest history
        // row, its T prevails over the N of row 2.
        c->exec(QStringLiteral("UPDATE QVDOP SET DKON = ? WHERE HISTORIA = 3"), {QDate(2080, 12, 31)});
        QVERIFY(CzyEdycjaWOkresie(false));
    }

    // The data table of a type as the opening names it.
    void dataTablesByType_data()
    {
        QTest::addColumn<QString>("typ");
        QTest::addColumn<QString>("danych");
        QTest::addColumn<QString>("pamieci");
        // The name of the table often does not follow from the type: N is kept in MemN21, and UN
        // and UZ share MemUNZ. The two last columns are the results of two separate lookups for
        // the same type.
        QTest::newRow("D") << "D" << "MemD2" << "MemD2";
        QTest::newRow("N 2008") << "N" << "MemN21" << "MemN21";
        QTest::newRow("PRBZ") << "PRBZ" << "MemPRBZE" << "";
        QTest::newRow("ZN") << "ZN" << "MemZN2" << "";
        QTest::newRow("UN") << "UN" << "MemUNZ" << "";
        QTest::newRow("UZ") << "UZ" << "MemUNZ" << "";
        QTest::newRow("RB30") << "RB30" << "MemRB30" << "MemRB30";
        QTest::newRow("F") << "F" << "" << "";
    }
    void dataTablesByType()
    {
        QFETCH(QString, typ);
        QFETCH(QString, danych);
        QFETCH(QString, pamieci);
        magazyn::Stanowisko s(QStringLiteral("sqlite"));
        TdtmSprawQV m;
        // The tables are created as children of the module and given names, which is what the
        // lookups search by. They belong to the module and go with it.
        for (const char* n : {"MemD2", "MemN21", "MemPRBZE", "MemZN2", "MemUNZ", "MemRB30"})
            (new db::MemTable(&m))->SetName(QString::fromLatin1(n));
        // The lookups work on the current report module, so the local one is put in its place for
        // the two calls. It is taken out before the comparisons, because a failed QCOMPARE returns
        // at once and would leave the pointer aimed at a destroyed local. The tables found stay
        // valid until the function ends.
        dtmSprawAkt = &m;
        db::DataSet* d = ZnajdzTabeleDanych(typ);
        db::MemTable* p = ZnajdzTabelePamieci(typ);
        dtmSprawAkt = nullptr;
        QCOMPARE(d ? d->Name() : QString(), danych);
        QCOMPARE(p ? p->Name() : QString(), pamieci);
    }
};

// The tests build dialogs and grids, which need a widgets application. The moc file is included
// after the class because a class with Q_OBJECT defined in a source file needs its generated code
// in the same unit.
TERAVO_TEST_MAIN(TestReportOpening, Widgets);
#include "tst_report_opening.moc"
