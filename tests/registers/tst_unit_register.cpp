// The register of budget units: deletion of an entry with its reports, the propagation of a
// corrected REGON and of a change of kind, "Ustaw qv ", the window's changed mark and its list's
// titles, and the unit wizard's preparation, checks, finishing and cancelling.

#include "TestMain.h"
#include "BazaRejestrowTestowa.h"
#include "KolumnySiatek.h"
#include "LogCapture.h"

#include "core/errors/ZglosBlad.h"
#include "core/ui/PokazKomunikat.h"
#include "core/ui/WizardNotebook.h"
#include "registers/units/dmZarzadzQV.h"
#include "registers/units/fmWizDodajQV.h"
#include "registers/units/fmZarzadzQV.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>

using namespace rejestrytest;

namespace {


// A failed QVERIFY here leaves only this helper: the case is marked as failed, but the calling
// test runs on.
void Tekst(TfrmWizDodajQV& w, const char* pole, const QString& tekst)
{
    auto* e = qobject_cast<QLineEdit*>(w.Pole(QString::fromLatin1(pole)));
    QVERIFY(e);
    e->setText(tekst);
}

// The name must be that of a QDateEdit, since the result of the cast is used directly.
QDate Data(TfrmWizDodajQV& w, const char* pole)
{
    return qobject_cast<QDateEdit*>(w.Pole(QString::fromLatin1(pole)))->date();
}

// A report of the unit in a period: its header (approval date given or open), its current version,
// its rows in Rb-27S and its errors.
QVariant Sprawozdanie(int idQv, const QString& rok, const QString& kod, const QVariant& dataZak = QVariant(), int wersja = 0)
{
    // A null dataZak is stored as NULL, which makes the report an open one.
    C()->exec(QStringLiteral("INSERT INTO QVSPRAWOZD (ID_QV, ID_VEK, ROK, OKRES, OKRES2, TYPSPR, WERSJA, PODTYP, CZAST, DATAZAK) "
                             "VALUES (?, ?, ?, ?, 0, 'D', ?, 0, 0, ?)"),
              {idQv, kIdVek, rok, kod, wersja, dataZak});
    // The new report is found as the highest IDSPRAW, which relies on identifiers growing with
    // each insert.
    const QVariant id = testdb::value(C(), QStringLiteral("SELECT MAX(IDSPRAW) FROM QVSPRAWOZD"));
    // Only version 0 gets a row in QVSPRAWAKT. Calls with version 1 or 2 add further versions of
    // the same report without a second row for its key.
    if (wersja == 0)
        C()->exec(QStringLiteral("INSERT INTO QVSPRAWAKT (ID_QV, ID_VEK, ROK, OKRES, OKRES2, TYPSPR, PODTYP, CZAST, WERSJA, IDSPRAW) "
                                 "VALUES (?, ?, ?, ?, 0, 'D', 0, 0, ?, ?)"),
                  {idQv, kIdVek, rok, kod, wersja, id});
    C()->exec(QStringLiteral("INSERT INTO QVD2 (IDSPRAW, ID_QV, ID_VEK, ROK, KWARTAL, REGON) VALUES (?, ?, ?, ?, ?, '123456785')"),
              {id, idQv, kIdVek, rok, kod});
    // An error row carries only IDSPRAW, with no unit or period, so it can be tied to a unit only
    // through the report's header.
    C()->exec(QStringLiteral("INSERT INTO QVBLEDY (IDSPRAW) VALUES (?)"), {id});
    return id;
}

// Everything a unit has in a period, in every table the deletion empties.
void DaneWOkresie(int idQv, const QString& rok, const QString& kod)
{
    // QVD2 is left out because Sprawozdanie writes its row, with the IDSPRAW it needs. Each table
    // thus ends up with one row per period, which the count of 29 in the deletion test relies on.
    for (const QString& t : TabeleSprawozdanJednostki())
        if (t != QLatin1String("QVD2"))
            C()->exec(QStringLiteral("INSERT INTO %1 (ID_QV, ID_VEK, ROK, KWARTAL) VALUES (?, ?, ?, ?)").arg(t), {idQv, kIdVek, rok, kod});
    Sprawozdanie(idQv, rok, kod);
    C()->exec(QStringLiteral("INSERT INTO QVSPRAWPLAN (ID_QV, ID_VEK, ROK, KWARTAL, OKRES2, TYPSPR) VALUES (?, ?, ?, ?, 0, 'RB30')"),
              {idQv, kIdVek, rok, kod});
    for (const char* t : {"QVKONTR", "QVSPRAWWYK"})
        C()->exec(QStringLiteral("INSERT INTO %1 (ID_QV, ID_VEK, ROK, OKRES, OKRES2) VALUES (?, ?, ?, ?, 0)").arg(QString::fromLatin1(t)),
                  {idQv, kIdVek, rok, kod});
    C()->exec(QStringLiteral("INSERT INTO QVOBS (ID_QV, ID_VEK, ROK, OKRES, OKRES2, NAZWA, REGON) VALUES (?, ?, ?, ?, 0, 'x', '123456785')"),
              {idQv, kIdVek, rok, kod});
    // Only the membership is written. Group 90005 gets no entry in QVDOP, so the entry count in
    // the deletion test concerns the unit alone.
    C()->exec(QStringLiteral("INSERT INTO QVGRUPS (ID_GRUPY, ID_QV, ID_VEK, ROK, OKRES, OKRES2) VALUES (90005, ?, ?, ?, ?, 0)"),
              {idQv, kIdVek, rok, kod});
}

// The unit's rows over all the tables, per period code ("10/4 27" ...).
QStringList Slady(int idQv)
{
    // One full period gives 29: 22 report tables and QVSPRAWPLAN, which name the period KWARTAL,
    // plus the six tables below, which name it OKRES. A table added to DaneWOkresie or to the list
    // changes this number.
    QStringList out;
    for (const auto& [rok, kod] : {std::pair{"10", "4"}, std::pair{"11", "1"}, std::pair{"11", "2"}}) {
        int n = 0;
        for (const QString& t : TabeleSprawozdanJednostki() + QStringList{QStringLiteral("QVSPRAWPLAN")})
            n += Ile(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE ID_QV = ? AND ROK = ? AND KWARTAL = ?").arg(t), {idQv, rok, kod});
        for (const char* t : {"QVSPRAWOZD", "QVSPRAWAKT", "QVKONTR", "QVOBS", "QVGRUPS", "QVSPRAWWYK"})
            n += Ile(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE ID_QV = ? AND ROK = ? AND OKRES = ?").arg(QString::fromLatin1(t)),
                     {idQv, rok, kod});
        out << QStringLiteral("%1/%2 %3").arg(QString::fromLatin1(rok), QString::fromLatin1(kod)).arg(n);
    }
    // Errors are counted over the whole table, as its rows name no unit. The figure fits one unit
    // only while no other unit has reports.
    out << QStringLiteral("błędy %1").arg(Ile(QStringLiteral("SELECT COUNT(*) FROM QVBLEDY")));
    return out;
}

} // namespace

// Every case begins with Start, which prepares the database and creates the module the case works
// on. The cases then act through the module or its windows and check the outcome mostly by reading
// the tables directly, so an error in the module's own reading cannot hide one in its writing.
class tst_UnitRegister : public QObject {
    Q_OBJECT

    std::unique_ptr<TdtmZarzadzQV> m_modul;

    void Start(const QString& engine)
    {
        // The previous module was made with the earlier connection, so it goes before the next
        // database is prepared.
        m_modul.reset();
        Przygotuj(engine);
        m_modul = std::make_unique<TdtmZarzadzQV>(C());
        // Three consecutive quarters. Entries in these tests that start on 2011-01-01 cover the
        // last two and leave 10/4 outside, which shows whether an operation keeps to the entry's
        // dates.
        Okres(QStringLiteral("10"), QStringLiteral("4"), 0, QDate(2010, 10, 1), QDate(2010, 12, 31));
        Okres(QStringLiteral("11"), QStringLiteral("1"), 0, QDate(2011, 1, 1), QDate(2011, 3, 31));
        Okres(QStringLiteral("11"), QStringLiteral("2"), 0, QDate(2011, 4, 1), QDate(2011, 6, 30));
    }

private slots:
    // Runs after every data row, also after a failed one, so the module is gone before the next
    // database is prepared and before Zakoncz.
    void cleanup() { m_modul.reset(); }
    void cleanupTestCase() { Zakoncz(); }

    // Deletion takes the unit's rows of the periods its entry covers (not 2010), its consolidation
    // row and the entry; "Nie" changes nothing; a failure in the second period keeps everything.
    void deletion_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<int>("odpowiedz");
        QTest::addColumn<bool>("blokada");
        QTest::addColumn<QStringList>("slady");
        QTest::addColumn<int>("wpisy");
        for (const char* e : {"sqlite", "firebird"}) {
            // The entry starts in 2011, so 10/4 keeps its 29 rows and its one error, while both
            // periods of 2011 drop to 0.
            QTest::addRow("%s yes", e) << e << int(mrTak) << false << QStringList{"10/4 29", "11/1 0", "11/2 0", "błędy 1"} << 0;
            QTest::addRow("%s no", e) << e << int(mrNie) << false << QStringList{"10/4 29", "11/1 29", "11/2 29", "błędy 3"} << 1;
            // The expected state equals that of the "no" row: what was already deleted for 11/1
            // has to come back when 11/2 fails.
            QTest::addRow("%s second period fails", e)
                << e << int(mrTak) << true << QStringList{"10/4 29", "11/1 29", "11/2 29", "błędy 3"} << 1;
        }
    }
    void deletion()
    {
        QFETCH(QString, engine);
        QFETCH(int, odpowiedz);
        QFETCH(bool, blokada);
        TESTDB_SKIP_UNAVAILABLE(engine);
        Start(engine);
        Wpis(1, QStringLiteral("Szkoła"), QDate(2011, 1, 1), kOtwarty);
        // One consolidation row for one entry, so the column "wpisy" gives the expected count of
        // both tables.
        C()->exec(QStringLiteral("INSERT INTO QVKONS (ID_QV, ID_VEK, HISTORIA, KONSOLIDACJA, SPRAWOZDANIA) VALUES (1, ?, 0, 'T', 'WSZYSTKIE')"),
                  {kIdVek});
        for (const auto& [rok, kod] : {std::pair{"10", "4"}, std::pair{"11", "1"}, std::pair{"11", "2"}})
            DaneWOkresie(1, QString::fromLatin1(rok), QString::fromLatin1(kod));
        const bool fb = engine == QLatin1String("firebird");
        // The trigger refuses only rows with KWARTAL '2'. Deleting the rows of 11/1 succeeds, and
        // the failure comes with work already done that must be undone.
        if (blokada) {
            if (fb) {
                // Firebird raises only exceptions that exist as database objects, so it is created
                // before the trigger that names it.
                C()->exec(QStringLiteral("CREATE EXCEPTION E_QVD2_TEST 'odmowa'"));
                C()->exec(QStringLiteral("CREATE TRIGGER QVD2_TEST FOR QVD2 BEFORE DELETE AS BEGIN IF (OLD.KWARTAL = '2') THEN "
                                         "EXCEPTION E_QVD2_TEST; END"));
            } else {
                // In SQLite, ABORT undoes the failing statement but keeps the transaction and its
                // earlier changes. Getting the rows of 11/1 back therefore depends on the deletion
                // rolling back.
                C()->exec(QStringLiteral("CREATE TRIGGER QVD2_TEST BEFORE DELETE ON QVD2 WHEN OLD.KWARTAL = '2' BEGIN "
                                         "SELECT RAISE(ABORT, 'odmowa'); END"));
            }
        }
        LogCapture log;
        // The answer must be queued before the deletion, which asks its question while it runs.
        log.boxes().queue(odpowiedz);
        m_modul->OtworzRejestr();
        // The result is only stored here. A failed check leaves the test at once, so the trigger
        // is dropped before anything is compared.
        const bool usunieto = m_modul->UsunJednostke();
        if (blokada) {
            C()->exec(QStringLiteral("DROP TRIGGER QVD2_TEST"));
            // The trigger uses the exception, so Firebird lets it be dropped only after the
            // trigger.
            if (fb)
                C()->exec(QStringLiteral("DROP EXCEPTION E_QVD2_TEST"));
        }
        QCOMPARE(log.boxes().asked().first().tekst,
                 QStringLiteral("Czy chcesz usunąć jednostkę Szkoła? Spowoduje to usunięcie wszystkich sprawozdań dla jednostki."));
        QCOMPARE(usunieto, odpowiedz == mrTak && !blokada);
        QTEST(Slady(1), "slady");
        QTEST(Ile(QStringLiteral("SELECT COUNT(*) FROM QVDOP")), "wpisy");
        QTEST(Ile(QStringLiteral("SELECT COUNT(*) FROM QVKONS")), "wpisy");
        // A failed deletion shows a second box after the question; a completed or declined one
        // shows the question alone.
        QCOMPARE(log.boxes().count(), blokada ? 2 : 1);
    }

    // A corrected REGON reaches the unit list, the control rows and the plan in every period of the
    // entry, and the rows of the reports still open (no date, or one before 1999); an approved
    // report keeps the REGON it was approved with.
    void regonCorrection_data() { testdb::addEngineRows(); }
    void regonCorrection()
    {
        QFETCH(QString, engine);
        TESTDB_SKIP_UNAVAILABLE(engine);
        Start(engine);
        Wpis(1, QStringLiteral("Szkoła"), QDate(2011, 1, 1), kOtwarty);
        // Both periods of the entry get a row in each of the three tables, so a correction that
        // stopped after the first period would show.
        for (const char* kod : {"1", "2"}) {
            C()->exec(QStringLiteral("INSERT INTO QVOBS (ID_QV, ID_VEK, ROK, OKRES, OKRES2, REGON) VALUES (1, ?, '11', ?, 0, '123456785')"),
                      {kIdVek, QString::fromLatin1(kod)});
            C()->exec(QStringLiteral("INSERT INTO QVKONTR (ID_QV, ID_VEK, ROK, OKRES, OKRES2, REGON) VALUES (1, ?, '11', ?, 0, '123456785')"),
                      {kIdVek, QString::fromLatin1(kod)});
            C()->exec(QStringLiteral("INSERT INTO QVSPRAWPLAN (ID_QV, ID_VEK, ROK, KWARTAL, OKRES2, TYPSPR, REGON) VALUES (1, ?, '11', ?, 0, "
                                     "'RB30', '123456785')"),
                      {kIdVek, QString::fromLatin1(kod)});
        }
        // Three versions of one report in the same period, differing in the approval date alone:
        // none, one before 1999 and a real one.
        const QVariant otwarte = Sprawozdanie(1, QStringLiteral("11"), QStringLiteral("2"));
        // The last day before the limit, so a limit placed even one day earlier would treat this
        // report as approved.
        const QVariant przed1999 = Sprawozdanie(1, QStringLiteral("11"), QStringLiteral("2"), QDate(1998, 12, 31), 1);
        const QVariant zatwierdzone = Sprawozdanie(1, QStringLiteral("11"), QStringLiteral("2"), QDate(2011, 4, 20), 2);
        QVERIFY(m_modul->ZmienRegonWOkresach(1, QStringLiteral("630000008"), QDate(2011, 1, 1), QStringLiteral("00017")));
        QCOMPARE(Wiersze(QStringLiteral("SELECT OKRES, REGON, REGON_2 FROM QVOBS ORDER BY OKRES")),
                 (QStringList{QStringLiteral("1|630000008|00017"), QStringLiteral("2|630000008|00017")}));
        QCOMPARE(Wiersze(QStringLiteral("SELECT OKRES, REGON, REGON_2 FROM QVKONTR ORDER BY OKRES")),
                 (QStringList{QStringLiteral("1|630000008|00017"), QStringLiteral("2|630000008|00017")}));
        QCOMPARE(Wiersze(QStringLiteral("SELECT KWARTAL, REGON FROM QVSPRAWPLAN ORDER BY KWARTAL")),
                 (QStringList{QStringLiteral("1|630000008"), QStringLiteral("2|630000008")}));
        // The three rows share unit and period, so only IDSPRAW tells them apart.
        auto regon = [](const QVariant& id) { return testdb::value(C(), QStringLiteral("SELECT REGON FROM QVD2 WHERE IDSPRAW = ?"), {id}).toString(); };
        QCOMPARE(regon(otwarte), QStringLiteral("630000008"));
        QCOMPARE(regon(przed1999), QStringLiteral("630000008"));
        QCOMPARE(regon(zatwierdzone), QStringLiteral("123456785"));
        // The date lies a year before the entry's start, and the call must answer false.
        QVERIFY(!m_modul->ZmienRegonWOkresach(1, QStringLiteral("630000008"), QDate(2010, 1, 1), QString()));
    }

    // "Ustaw qv " keeps one CONF row holding the last chosen unit.
    void chosenUnitMark_data() { testdb::addEngineRows(); }
    void chosenUnitMark()
    {
        QFETCH(QString, engine);
        TESTDB_SKIP_UNAVAILABLE(engine);
        Start(engine);
        Wpis(1, QStringLiteral("Szkoła"), QDate(2011, 1, 1), kOtwarty);
        Wpis(2, QStringLiteral("Przedszkole"), QDate(2011, 1, 1), kOtwarty, QStringLiteral("630000008"));
        m_modul->OtworzRejestr();
        // Stores the unit that is current after opening. The second call, made for unit 2, must
        // replace that row and not add another.
        m_modul->UstawQv();
        m_modul->UstawBiezacy({2, kIdVek, 0});
        m_modul->UstawQv();
        // The whole result is compared with a single "2", so a leftover second row would fail as
        // well.
        QCOMPARE(Wiersze(QStringLiteral("SELECT ParNum FROM CONF WHERE Kod = 'ID_QV_'")), QStringList{QStringLiteral("2")});
    }

    // Identifiers proposed for new units: after the highest when that is a unit identifier, else
    // the lowest one no entry uses; a typed one outside the units' range is refused.
    void proposedIdentifier_data()
    {
        QTest::addColumn<QList<int>>("zajete");
        QTest::addColumn<int>("propozycja");
        QTest::newRow("empty") << QList<int>{} << 1;
        // The highest is 5, so 6 follows; the free numbers 2 to 4 are not filled.
        QTest::newRow("after the highest") << QList<int>{1, 5} << 6;
        // The highest is a group's, so the search goes from the bottom: 1 and 2 are taken, 3 is
        // free.
        QTest::newRow("groups above") << QList<int>{1, 2, 4, 90000} << 3;
        // 89999 + 1 would be 90000, where the groups begin, so the lowest free number is proposed
        // instead.
        QTest::newRow("last unit identifier taken") << QList<int>{89999} << 1;
    }
    void proposedIdentifier()
    {
        QFETCH(QList<int>, zajete);
        Start(QStringLiteral("sqlite"));
        // The last two digits of the identifier end the REGON, which keeps the numbers distinct
        // within a row: 5 gives 123456705, and 90000 gives 123456700.
        for (int id : zajete)
            Wpis(id, QStringLiteral("J%1").arg(id), QDate(2011, 1, 1), kOtwarty, QStringLiteral("1234567%1").arg(id % 100, 2, 10, QChar(u'0')),
                 id >= 90000 ? QStringLiteral("G") : QStringLiteral("J"));
        QTEST(m_modul->NastepnyIdentyfikator(), "propozycja");
    }

    // The wizard's first page refuses, in its order: a typed identifier of a group, an empty name,
    // another unit's REGON (the same REGON with another continuation is accepted), and a transformed
    // entry until its end is later than its start.
    void wizardChecks_data() { testdb::addEngineRows(); }
    void wizardChecks()
    {
        QFETCH(QString, engine);
        TESTDB_SKIP_UNAVAILABLE(engine);
        Start(engine);
        // The end date matters for the second half: the transformed entry has to start on the day
        // after it.
        Wpis(1, QStringLiteral("Szkoła"), QDate(2003, 1, 1), QDate(2011, 6, 30), QStringLiteral("123456785"), QStringLiteral("J"),
             QStringLiteral("T"), 0, QStringLiteral("00017"));
        LogCapture log;
        {
            // The block ends this wizard's life before the transformation's wizard is created on
            // the same module.
            TfrmWizDodajQV w(m_modul.get(), TfrmWizDodajQV::Dodanie);
            QVERIFY(w.Przygotuj());
            // Preparing already writes the entry under the proposed identifier, here 2. An empty
            // EDYCJA tells it from a finished one.
            QCOMPARE(Ile(QStringLiteral("SELECT COUNT(*) FROM QVDOP WHERE ID_QV = 2 AND EDYCJA IS NULL")), 1);
            w.show();
            // Each step below mends only the field just refused, so the next message shows which
            // check comes next. Here the name is empty too, yet the identifier is reported first.
            Tekst(w, "ID_QV", QStringLiteral("90001"));
            w.btnNext()->click();
            QCOMPARE(log.boxes().last().tekst, QStringLiteral("Identyfikator jednostki musi być liczbą dodatnią spoza zakresu 90000 - 99999."));
            Tekst(w, "ID_QV", QStringLiteral("2"));
            w.btnNext()->click();
            QCOMPARE(log.boxes().last().tekst, QStringLiteral("Nazwa nie może być pusta."));
            // The name is now filled, while REGON and continuation both repeat those of unit 1.
            Tekst(w, "URZAD", QStringLiteral("Przedszkole"));
            Tekst(w, "REGON", QStringLiteral("123456785"));
            Tekst(w, "REGON_2", QStringLiteral("00017"));
            w.btnNext()->click();
            QCOMPARE(log.boxes().last().tekst, QStringLiteral("Pole REGON nie może mieć takiej samej wartości dla dwóch QV."));
            // Three refusals must leave the wizard on its first page.
            QCOMPARE(w.Notatnik()->currentIndex(), 0);
            // The continuation alone now differs from that of unit 1, which is enough to pass.
            Tekst(w, "REGON_2", QStringLiteral("00025"));
            w.btnNext()->click();
            QCOMPARE(w.Notatnik()->currentIndex(), 1);
            // Cancelled from the title bar: the prepared entry goes.
            w.close();
        }
        // Only unit 1 is left, so closing the window removed the prepared entry although the first
        // page had been passed.
        QCOMPARE(Ile(QStringLiteral("SELECT COUNT(*) FROM QVDOP")), 1);
        // With a single entry in the register, this is the one the transformation starts from.
        m_modul->OtworzRejestr();
        TfrmWizDodajQV t(m_modul.get(), TfrmWizDodajQV::Przeksztalcenie);
        QVERIFY(t.Przygotuj());
        // The old entry ends on 2011-06-30, so the new one starts on 2011-07-01. Its end is set to
        // the same day, which is why the untouched first page is refused below.
        QCOMPARE(Wiersze(QStringLiteral("SELECT HISTORIA, DPOCZ, DKON, EDYCJA FROM QVDOP WHERE HISTORIA = 1")),
                 QStringList{QStringLiteral("1|2011-07-01|2011-07-01|")});
        t.show();
        // Emptied so that the last message can only come from the next click.
        log.clear();
        t.btnNext()->click();
        QCOMPARE(log.boxes().last().tekst, QStringLiteral("Data końcowa musi być późniejsza od daty początkowej"));
        // The Cancel button must remove the prepared entry just as closing the window does.
        t.btnAnuluj()->click();
        QCOMPARE(Ile(QStringLiteral("SELECT COUNT(*) FROM QVDOP")), 1);
    }

    // Finishing an addition writes the complete entry (a share left empty is 100) and its
    // consolidation row; a liquidation proposes the end of the last opened period's quarter.
    void wizardFinishing_data() { testdb::addEngineRows(); }
    void wizardFinishing()
    {
        QFETCH(QString, engine);
        TESTDB_SKIP_UNAVAILABLE(engine);
        Start(engine);
        // The periods written by Start would make a later one the last opened, so they are removed
        // and January 2011 is the only one.
        C()->exec(QStringLiteral("DELETE FROM OKRESD"));
        Okres(QStringLiteral("11"), QStringLiteral("1"), -200, QDate(2011, 1, 1), QDate(2011, 1, 31));
        LogCapture log;
        TfrmWizDodajQV w(m_modul.get(), TfrmWizDodajQV::Dodanie);
        QVERIFY(w.Przygotuj());
        w.show();
        // The identifier is not typed: the proposal for an empty register, 1, is kept and ends up
        // in the entry.
        Tekst(w, "URZAD", QStringLiteral("Żłobek"));
        Tekst(w, "REGON", QStringLiteral("123456785"));
        Tekst(w, "PROCENTUDZIALU", QString());
        // The unticked box is stored as EDYCJA "N" and goes with TYP_QV "B", as the row read below
        // shows.
        w.chkEdycja()->setChecked(false);
        // The first click leaves page one, the second finishes on the last page.
        w.btnNext()->click();
        w.btnNext()->click();
        QVERIFY(!w.isVisible());
        QCOMPARE(w.result(), int(QDialog::Accepted));
        // The empty share has become 100, and the end date nobody typed is 2080-12-31.
        QCOMPARE(Wiersze(QStringLiteral("SELECT ID_QV, URZAD, EDYCJA, TYP_QV, PROCENTUDZIALU, RODZ_JEDN, DKON FROM QVDOP")),
                 QStringList{QStringLiteral("1|Żłobek|N|B|100|QV|2080-12-31")});
        QCOMPARE(Wiersze(QStringLiteral("SELECT ID_QV, HISTORIA, KONSOLIDACJA, SPRAWOZDANIA FROM QVKONS")),
                 QStringList{QStringLiteral("1|0|T|WSZYSTKIE")});

        // A liquidation works on the current entry, so the unit just added is made current first.
        m_modul->UstawBiezacy({1, kIdVek, 0});
        TfrmWizDodajQV l(m_modul.get(), TfrmWizDodajQV::Likwidacja);
        QVERIFY(l.Przygotuj());
        // The only period ends on 2011-01-31. The proposal is the end of the quarter it lies in,
        // 2011-03-31, and not the period's own end.
        QCOMPARE(Data(l, "DKON"), QDate(2011, 3, 31));
    }

    // Unticking "Sprawozdania podlegają edycji" while a report version exists in a period of the
    // entry is refused with its message: the entry stays "J" and "T", its other changes stay.
    void refusedChangeOfKind_data() { testdb::addEngineRows(); }
    void refusedChangeOfKind()
    {
        QFETCH(QString, engine);
        TESTDB_SKIP_UNAVAILABLE(engine);
        Start(engine);
        Wpis(1, QStringLiteral("Szkoła"), QDate(2011, 1, 1), kOtwarty);
        Wpis(2, QStringLiteral("Inna"), QDate(2011, 1, 1), kOtwarty, QStringLiteral("630000008"));
        // The report belongs to unit 2, not to the unit being changed: a report of another unit is
        // enough to refuse the change.
        Sprawozdanie(2, QStringLiteral("11"), QStringLiteral("2"));
        m_modul->UstawBiezacy({1, kIdVek, 0});
        LogCapture log;
        TfrmWizDodajQV w(m_modul.get(), TfrmWizDodajQV::Zmiana);
        QVERIFY(w.Przygotuj());
        QVERIFY(!w.chkBilansowe()->isEnabled());
        w.show();
        Tekst(w, "URZAD", QStringLiteral("Szkoła nr 1"));
        w.chkEdycja()->setChecked(false);
        w.btnNext()->click();
        w.btnNext()->click();
        // Only the beginning is compared, as the message goes on after this sentence.
        QVERIFY(log.boxes().last().tekst.startsWith(QStringLiteral("W aktualnym lub późniejszych okresach są zainicjowane sprawozdania.")));
        // The new name is saved although the change of kind was refused, so the refusal does not
        // undo the rest of the entry.
        QCOMPARE(Wiersze(QStringLiteral("SELECT URZAD, TYP_QV, EDYCJA FROM QVDOP WHERE ID_QV = 1")),
                 QStringList{QStringLiteral("Szkoła nr 1|J|T")});
    }

    // The window: closing without a change rebuilds no list; a declined deletion marks nothing.
    void windowChangedMark_data() { testdb::addEngineRows(); }
    void windowChangedMark()
    {
        QFETCH(QString, engine);
        TESTDB_SKIP_UNAVAILABLE(engine);
        Start(engine);
        Wpis(1, QStringLiteral("Szkoła"), QDate(2011, 1, 1), kOtwarty);
        LogCapture log;
        TfrmZarzadzQV okno(m_modul.get());
        okno.show();
        // Queued before the click, because the question is asked and answered inside it.
        log.boxes().queue(mrNie);
        okno.Przycisk(QStringLiteral("Usuń jednostkę"))->click();
        QVERIFY(!okno.Zmieniono());
        okno.Przycisk(QStringLiteral("&Zamknij"))->click();
        // Neither Start nor the entry writes to QVOBS, so any row here would come from a list
        // rebuilt on closing.
        QCOMPARE(Ile(QStringLiteral("SELECT COUNT(*) FROM QVOBS")), 0);

        TfrmZarzadzQV drugie(m_modul.get());
        // Stands in for the wizard and reports success without opening it, which the window must
        // count as a change.
        drugie.OtworzKreator = [](int) { return true; };
        drugie.show();
        drugie.Przycisk(QStringLiteral("Zmień dane jednostki"))->click();
        QCOMPARE(drugie.ListaZmienionych(), QStringLiteral("1"));
        drugie.Przycisk(QStringLiteral("&Zamknij"))->click();
        // Closing after a change rebuilds the list for the periods the entry covers. 10/4 is
        // missing because the entry starts in 2011.
        QCOMPARE(Wiersze(QStringLiteral("SELECT ROK, OKRES, ID_QV FROM QVOBS ORDER BY ROK, OKRES")),
                 (QStringList{QStringLiteral("11|1|1"), QStringLiteral("11|2|1")}));
    }

    // At the window's own size every title of the list is whole, in the header's font, also after
    // the desktop gives the header a larger one.
    void listTitlesFit()
    {
        Start(QStringLiteral("sqlite"));
        Wpis(1, QStringLiteral("Szkoła"), QDate(2011, 1, 1), kOtwarty);
        TfrmZarzadzQV okno(m_modul.get());
        okno.show();
        // Column widths settle once the window is laid out at its real size, so they are measured
        // only after it is exposed.
        QVERIFY(QTest::qWaitForWindowExposed(&okno));
        QHeaderView* h = okno.Siatka()->horizontalHeader();
        QStringList tytuly;
        // The loop runs in the order shown on screen, while hiding and titles go by logical index,
        // so each position is translated first.
        for (int v = 0; v < h->count(); ++v)
            if (!h->isSectionHidden(h->logicalIndex(v)))
                tytuly << kolumny_siatek::Tytul(okno.Siatka(), h->logicalIndex(v));
        // Makes sure the grid really shows its titles; with no visible columns the width checks
        // could pass without testing anything.
        QVERIFY2(tytuly.contains(QStringLiteral("Nazwa jednostki sprawozdawczej")), qPrintable(tytuly.join(u'|')));
        QCOMPARE(kolumny_siatek::ZaWaskie(okno.Siatka()), QStringList());
        QFont wiekszy = h->font();
        // A 10 point header font becomes 16 points, so widths measured once for the old font would
        // be too small.
        wiekszy.setPointSizeF(wiekszy.pointSizeF() * 1.6);
        h->setFont(wiekszy);
        // Checked right after setFont, without returning to the event loop, so the columns must
        // widen within that call.
        QCOMPARE(kolumny_siatek::ZaWaskie(okno.Siatka()), QStringList());
    }
};

TERAVO_TEST_MAIN(tst_UnitRegister, Widgets);
#include "tst_unit_register.moc"
