// The dictionary of partial reports: the working list of assignments and its single write, the
// numbering and dates of new partial reports, the refused deletion, the XML export (checked by an
// outside parser) and the import that replaces both tables only with a whole, valid file.

#include "TestMain.h"
#include "BazaRejestrowTestowa.h"
#include "LogCapture.h"
#include "ScriptedFileChooser.h"

#include "core/errors/Wyjatki.h"
#include "core/services/Zegar.h"
#include "registers/partial_reports/TabelaSprCzast.h"
#include "registers/partial_reports/fmSlownikSprCzast.h"

#include "platform/db/datasets/MemTable.h"
#include "platform/db/datasets/SqlQuery.h"
#include "platform/ui/BandPanel.h"
#include "platform/ui/DataNavigator.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QFile>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

using namespace rejestrytest;

namespace czastkowetest {

// Drives the partial-report dialog against a real test database on SQLite or Firebird and compares
// what it leaves behind. A test typically seeds rows with plain SQL, opens the window, moves its
// cursors, calls its methods or clicks its buttons, and then reads both tables and the in-memory
// list back as pipe-joined strings. The tests share one connection, a fixed current date and the
// blocking trigger, so setup rebuilds the rows from nothing and cleanup removes the trigger and
// the date. Rows meant to be in the list must be stored before the window is constructed, because
// it reads them on opening.
const QDate kDzisiaj(2024, 5, 10);
// The bad-file test checks this text with startsWith and the detail with endsWith, so wording
// placed between the two would not fail it.
const QString kNaglowekBledu = QStringLiteral("Plik nie jest poprawnym słownikiem sprawozdań cząstkowych: ");

// Inserts past the dialog, so the number is given explicitly and the numbering under test is not
// used. The three account columns stay unset and show up as empty fields in Slownik(), hence the
// run of four bars before the last date in expected rows.
void Czastkowe(int czast, const QString& nazwa, const QDate& od = QDate(2015, 1, 1), const QDate& do_ = QDate(2020, 12, 31))
{
    C()->exec(QStringLiteral("INSERT INTO S_SPRCZAST (CZAST, NAZWA, DPOCZ, DKON, DATAMODYFIKACJI) VALUES (?, ?, ?, ?, ?)"),
              {czast, nazwa, od, do_, kDzisiaj});
}

// Stores the assignment directly, so a window opened afterwards lists it with STATUS 0. Its dates
// need not match those of the partial report, which lets tests tell kept dates from freshly copied
// ones.
void Przypisanie(int czast, int idQv, const QDate& od, const QDate& do_)
{
    C()->exec(QStringLiteral("INSERT INTO SPRCZAST_QV (CZAST, ID_QV, DPOCZ, DKON) VALUES (?, ?, ?, ?)"), {czast, idQv, od, do_});
}

// One string per row in the column order of the SELECT. The ORDER BY makes the result comparable
// as a whole list, also between a snapshot taken before an action and one taken after it.
QStringList Slownik()
{
    return Wiersze(QStringLiteral("SELECT CZAST, NAZWA, DPOCZ, DKON, ID_RACHUNKU, NUMER_RACHUNKU, KOD, DATAMODYFIKACJI FROM S_SPRCZAST "
                                  "ORDER BY CZAST"));
}

// Shows the database only: pending rows of an open window do not appear here until something
// writes them. Comparing it with ListaRobocza() is how the tests tell stored from pending.
QStringList Przypisania()
{
    return Wiersze(QStringLiteral("SELECT CZAST, ID_QV, DPOCZ, DKON FROM SPRCZAST_QV ORDER BY CZAST, ID_QV"));
}

// What the working list holds, hidden rows included: "CZAST|ID_QV|DPOCZ|DKON|STATUS".
QStringList ListaRobocza(db::MemTable* m)
{
    // The last field is the pending mark, as the tests below show: 0 is stored and unchanged, 1 is
    // stored with changed dates, 2 is new, and -1 is stored but waiting to be removed.
    QStringList out;
    // Kept so that the link can be put back at the end; the window goes on using this same list
    // after the call.
    db::DataSet* master = m->MasterSource();
    // The master link limits the list to the current partial report. Without detaching it the loop
    // would see the assignments of one CZAST only.
    m->SetMasterSource(nullptr, QString(), QString());
    // The filter hides rows marked -1, so it has to be off for removed assignments to be listed.
    m->SetFiltered(false);
    for (m->First(); !m->Eof(); m->Next())
        out << QStringLiteral("%1|%2|%3|%4|%5")
                   .arg(m->FieldByName(QStringLiteral("CZAST")).AsInteger())
                   .arg(m->FieldByName(QStringLiteral("ID_QV")).AsInteger())
                   .arg(m->FieldByName(QStringLiteral("DPOCZ")).AsDate().toString(Qt::ISODate),
                        m->FieldByName(QStringLiteral("DKON")).AsDate().toString(Qt::ISODate))
                   .arg(m->FieldByName(QStringLiteral("STATUS")).AsInteger());
    // Restores link and filter, or the window would show removed rows and those of other partial
    // reports. The cursor's former row is not restored, so a caller that needs a certain row must
    // locate it again.
    m->SetMasterSource(master, QStringLiteral("CZAST"), QStringLiteral("CZAST"));
    m->SetFiltered(true);
    return out;
}

// Moves the window's own cursors, which decide what Przypisz() acts on. With idQv 0 the unit
// cursor stays where it is. The row of the assignment list is not chosen here; that needs a
// separate Locate on the list. A failed check ends this helper, not the calling test, though the
// test is still marked as failed.
void Wybierz(TfrmSlownikSprCzast& w, int czast, int idQv = 0)
{
    QVERIFY(w.tblSprCzast()->Locate(QStringLiteral("CZAST"), czast));
    if (idQv)
        QVERIFY(w.qrJednostki()->Locate(QStringLiteral("ID_QV"), idQv));
}

// Truncation matters because data rows of one test reuse the same file name. The file is closed,
// and so flushed, when the function returns, before the dialog reads it.
void ZapiszPlik(const QString& plik, const QByteArray& dane)
{
    QFile f(plik);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(dane);
}

// A file that cannot be opened gives an empty array, which then fails the caller's comparison of
// contents.
QByteArray CzytajPlik(const QString& plik)
{
    QFile f(plik);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// An insert into SPRCZAST_QV refused by the database for one unit.
void ZablokujJednostke(int idQv)
{
    // The engines differ in how a trigger refuses a row, but the trigger has the same name on
    // both, so Odblokuj() can drop it with one statement. The unit number is put into the text
    // because a trigger definition takes no bound parameters.
    if (C()->isServer()) {
        // Firebird raises a named exception, which must exist before the trigger that refers to it
        // is created.
        C()->exec(QStringLiteral("CREATE EXCEPTION E_TEST_SPRCZAST 'odmowa'"));
        C()->exec(QStringLiteral("CREATE TRIGGER T_TEST_SPRCZAST FOR SPRCZAST_QV ACTIVE BEFORE INSERT POSITION 0 AS BEGIN "
                                 "IF (NEW.ID_QV = %1) THEN EXCEPTION E_TEST_SPRCZAST; END")
                      .arg(idQv));
    } else {
        // ABORT undoes just the failing statement and leaves the transaction open, so undoing the
        // earlier statements of the same write is left to the dialog, which is what the test wants
        // to see.
        C()->exec(QStringLiteral("CREATE TRIGGER T_TEST_SPRCZAST BEFORE INSERT ON SPRCZAST_QV WHEN NEW.ID_QV = %1 BEGIN "
                                 "SELECT RAISE(ABORT, 'odmowa'); END")
                      .arg(idQv));
    }
}

// Also runs when nothing was blocked, so a missing trigger is an expected case and the error is
// swallowed. On the server the trigger goes first, since the exception cannot be dropped while the
// trigger still uses it.
void Odblokuj()
{
    // A test skipped for an unavailable engine never reaches Start(), yet its cleanup still runs;
    // there may then be no data module to take a connection from.
    if (!dtmMainQV)
        return;
    try {
        C()->exec(QStringLiteral("DROP TRIGGER T_TEST_SPRCZAST"));
        if (C()->isServer())
            C()->exec(QStringLiteral("DROP EXCEPTION E_TEST_SPRCZAST"));
    } catch (...) {
    }
}

// Slots with a _data partner run once per row it adds, mostly once per engine; the others run
// once. The temporary directory lives as long as this object, and each test that writes a file
// uses its own name in it. Q_OBJECT in a source file is why the .moc file is included at the very
// end.
class tst_PartialReports : public QObject {
    Q_OBJECT

    QTemporaryDir m_katalog;

    // Units 101 (two entries: the latest renamed, with another REGON), 102 and 103; the partial
    // reports 1 and 2 (1 sorts first by name); the user may modify.
    void Start(const QString& engine, bool prawo = true)
    {
        // Has to come first, as the statements below go through the connection for the chosen
        // engine.
        Przygotuj(engine);
        // Before any insert, so that a trigger left behind by an interrupted run cannot refuse a
        // row of this test.
        Odblokuj();
        // Assignments go before the partial reports they point to.
        C()->exec(QStringLiteral("DELETE FROM SPRCZAST_QV"));
        C()->exec(QStringLiteral("DELETE FROM S_SPRCZAST"));
        // Fixes the date the dialog takes as today, which makes DATAMODYFIKACJI predictable as
        // 2024-05-10 in expected rows.
        UstawDzisiaj(kDzisiaj);
        // The older entry ends the day before the newer one starts. Lists and the export must use
        // the newer: the longer name, REGON 111111112 and REGON_2 00001. Finding 111111111 in a
        // result would mean the wrong entry was picked.
        Wpis(101, QStringLiteral("Szkoła Podstawowa nr 1"), QDate(2000, 1, 1), QDate(2015, 12, 31), QStringLiteral("111111111"));
        Wpis(101, QStringLiteral("Szkoła Podstawowa nr 1 im. Kopernika"), QDate(2016, 1, 1), kOtwarty, QStringLiteral("111111112"),
             QStringLiteral("J"), QStringLiteral("T"), 1, QStringLiteral("00001"));
        Wpis(102, QStringLiteral("Przedszkole Samorządowe"), QDate(2000, 1, 1), kOtwarty, QStringLiteral("222222222"));
        Wpis(103, QStringLiteral("Żłobek Miejski"), QDate(2000, 1, 1), kOtwarty, QStringLiteral("333333333"));
        // The two date ranges differ on purpose: a new assignment copies the range of its partial
        // report, so 2015-01-01 to 2020-12-31 points to report 1 and 2018-01-01 to 2080-12-31 to
        // report 2.
        Czastkowe(1, QStringLiteral("Rachunek dochodów"));
        Czastkowe(2, QStringLiteral("Rachunek wydatków"), QDate(2018, 1, 1), kOtwarty);
        // As an import leaves it: the server numbers on from the largest partial report.
        UstawGeneratorSprCzast(C(), 2);
        // The second list lacks the right to modify; only withoutRight() asks for it.
        Uzytkownik(prawo ? QStringList{QStringLiteral("Modyfikacja")} : QStringList{QStringLiteral("Wszystkie QV")});
    }

private slots:
    // Runs after each data row, also after a failed or skipped one, so neither the trigger nor the
    // fixed date reaches the next test.
    void cleanup()
    {
        Odblokuj();
        UstawDzisiaj(QDate());
    }
    void cleanupTestCase() { Zakoncz(); }

    // A new partial report: the next number, the default dates, today as the day of the change on
    // insert and on update.
    void newPartialReport_data() { testdb::addEngineRows(); }
    void newPartialReport()
    {
        QFETCH(QString, engine);
        TESTDB_SKIP_UNAVAILABLE(engine);
        Start(engine);
        // Czastkowe() already stamped row 2 with the fixed date, so an update that forgot to stamp
        // it would go unnoticed. Moving the date back to 2020-01-01 makes the change visible.
        C()->exec(QStringLiteral("UPDATE S_SPRCZAST SET DATAMODYFIKACJI = ? WHERE CZAST = 2"), {QDate(2020, 1, 1)});
        LogCapture log;
        TfrmSlownikSprCzast w(C());
        db::DataSet* t = w.tblSprCzast();
        // Only the name is filled in. The number and both dates in the expected row must therefore
        // come from the dialog or the database: 3 follows the 2 set in Start(), with 2010-01-01
        // and 2080-12-31 as the default range.
        t->Append();
        t->FieldByName(QStringLiteral("NAZWA")).SetAsString(QStringLiteral("Rachunek inwestycji"));
        t->Post();
        Wybierz(w, 2);
        t->Edit();
        t->FieldByName(QStringLiteral("ID_RACHUNKU")).SetAsString(QStringLiteral("W1"));
        t->Post();
        QCOMPARE(Slownik(), (QStringList{"1|Rachunek dochodów|2015-01-01|2020-12-31||||2024-05-10",
                                          "2|Rachunek wydatków|2018-01-01|2080-12-31|W1|||2024-05-10",
                                          "3|Rachunek inwestycji|2010-01-01|2080-12-31||||2024-05-10"}));
        // After the post the cursor must still be on the edited row, not back on the first one.
        QCOMPARE(t->FieldByName(QStringLiteral("NAZWA")).AsString(), QStringLiteral("Rachunek wydatków"));
        QVERIFY(log.boxes().asked().isEmpty());
    }

    // The working list: a unit assigned twice is one new row with the partial report's dates;
    // assign-remove-assign of a stored one leaves it stored; a new one removed leaves nothing; a
    // changed date becomes an update; "Zamknij" writes it all.
    void workingList_data() { testdb::addEngineRows(); }
    // Follows one list through every mark. Counts are of visible rows, so a row marked as removed
    // drops out of RecordCount() although the list still holds it.
    void workingList()
    {
        QFETCH(QString, engine);
        TESTDB_SKIP_UNAVAILABLE(engine);
        Start(engine);
        // The stored range is narrower than that of partial report 1. If removing and assigning
        // again created a new row instead of reviving this one, its dates would turn into
        // 2015-01-01 and 2020-12-31.
        Przypisanie(1, 102, QDate(2016, 1, 1), QDate(2016, 12, 31));
        Przypisanie(2, 101, QDate(2018, 1, 1), kOtwarty);
        LogCapture log;
        TfrmSlownikSprCzast w(C());
        db::MemTable* m = w.MemPrzypisania();
        // Opened on the first partial report by name, its stored row shown.
        QCOMPARE(w.tblSprCzast()->FieldByName(QStringLiteral("CZAST")).AsInteger(), 1);
        QCOMPARE(m->RecordCount(), 1);
        QCOMPARE(m->FieldByName(QStringLiteral("URZAD")).AsString(), QStringLiteral("Przedszkole Samorządowe"));

        Wybierz(w, 1, 101);
        w.Przypisz();
        // The second call must find the pending row and add nothing: stored 102 plus new 101 gives
        // 2, not 3. The list then stands on the row of the assigned unit.
        w.Przypisz();
        QCOMPARE(m->RecordCount(), 2);
        QCOMPARE(m->FieldByName(QStringLiteral("URZAD")).AsString(), QStringLiteral("Szkoła Podstawowa nr 1 im. Kopernika"));

        Wybierz(w, 1, 102);
        // UsunPrzypisanie() takes the current row of this list, not the current unit, so the row
        // is located separately from Wybierz().
        QVERIFY(m->Locate(QStringLiteral("ID_QV"), 102));
        w.UsunPrzypisanie();
        QCOMPARE(m->RecordCount(), 1);
        // The unit cursor is still on 102, so this brings back the hidden row with its original
        // dates and mark 0; nothing will have to be written for it.
        w.Przypisz();
        QCOMPARE(m->RecordCount(), 2);

        Wybierz(w, 2, 102);
        w.Przypisz();
        QCOMPARE(m->RecordCount(), 2);
        // Przypisz() left the list on the new row, so that is the one removed. It was never
        // stored, so it leaves the list entirely instead of getting the mark -1; the full listing
        // below has no row 2|102.
        w.UsunPrzypisanie();
        QCOMPARE(m->RecordCount(), 1);
        QVERIFY(m->Locate(QStringLiteral("ID_QV"), 101));
        // A plain edit of the data set, as a grid would make it. The mark changes from 0 to 1
        // without a call to any method of the window.
        m->Edit();
        m->FieldByName(QStringLiteral("DKON")).SetAsDate(QDate(2030, 12, 31));
        m->Post();
        QCOMPARE(ListaRobocza(m), (QStringList{"1|101|2015-01-01|2020-12-31|2", "1|102|2016-01-01|2016-12-31|0",
                                                 "2|101|2018-01-01|2030-12-31|1"}));
        // Nothing is stored before "Zamknij".
        QCOMPARE(Przypisania(), (QStringList{"1|102|2016-01-01|2016-12-31", "2|101|2018-01-01|2080-12-31"}));

        w.show();
        w.Zamknij();
        QCOMPARE(w.result(), int(QDialog::Accepted));
        QCOMPARE(Przypisania(), (QStringList{"1|101|2015-01-01|2020-12-31", "1|102|2016-01-01|2016-12-31", "2|101|2018-01-01|2030-12-31"}));
        QVERIFY(log.boxes().asked().isEmpty());
    }

    // A write refused midway rolls everything back, is reported, and the window stays open with
    // its marks; once the cause is gone "Zamknij" stores the same marks.
    void failedWriteKeepsWindow_data() { testdb::addEngineRows(); }
    // Puts a removal and an insertion into one write and lets the database refuse the insertion.
    // The removal must then be undone too, whichever of the two was sent first.
    void failedWriteKeepsWindow()
    {
        QFETCH(QString, engine);
        TESTDB_SKIP_UNAVAILABLE(engine);
        Start(engine);
        Przypisanie(1, 102, QDate(2016, 1, 1), QDate(2016, 12, 31));
        LogCapture log;
        TfrmSlownikSprCzast w(C());
        db::MemTable* m = w.MemPrzypisania();
        Wybierz(w, 1, 102);
        w.UsunPrzypisanie();
        Wybierz(w, 1, 103);
        w.Przypisz();
        // Set after the window has read its data; it refuses inserts for unit 103 only, so the
        // removal of 102 is itself allowed.
        ZablokujJednostke(103);
        w.show();
        w.Zamknij();
        QVERIFY(w.isVisible());
        QCOMPARE(log.boxes().count(), 1);
        QVERIFY(log.boxes().last().tekst.startsWith(QStringLiteral("Błąd w trakcie zapisywania przypisań sprawozdań cząstkowych")));
        // Unit 102 is still stored, which shows that a removal already sent did not survive the
        // failure.
        QCOMPARE(Przypisania(), QStringList{"1|102|2016-01-01|2016-12-31"});
        // The marks -1 and 2 must outlive the failed write. Had they been reset to 0, the second
        // attempt would find nothing to do and the user's changes would be lost.
        QCOMPARE(ListaRobocza(m), (QStringList{"1|102|2016-01-01|2016-12-31|-1", "1|103|2015-01-01|2020-12-31|2"}));
        Odblokuj();
        w.Zamknij();
        QCOMPARE(w.result(), int(QDialog::Accepted));
        QCOMPARE(Przypisania(), QStringList{"1|103|2015-01-01|2020-12-31"});
    }

    // The opener answers whether "Zamknij" closed the window; the title bar discards the list.
    void opener_data()
    {
        // The engines are spelled out here because each is combined with a second column; the
        // names must be those TESTDB_SKIP_UNAVAILABLE knows.
        QTest::addColumn<QString>("engine");
        QTest::addColumn<bool>("zamknij");
        for (const char* e : {"sqlite", "firebird"}) {
            QTest::addRow("%s: title bar", e) << QString::fromLatin1(e) << false;
            QTest::addRow("%s: Zamknij", e) << QString::fromLatin1(e) << true;
        }
    }
    void opener()
    {
        QFETCH(QString, engine);
        QFETCH(bool, zamknij);
        TESTDB_SKIP_UNAVAILABLE(engine);
        Start(engine);
        LogCapture log;
        bool pokazane = false;
        // The opener does not return until the window is closed, so the steps are queued
        // beforehand. The zero timer fires once the window's event loop is running, and the window
        // is then found among the top-level widgets.
        QTimer::singleShot(0, [&] {
            for (QWidget* okno : QApplication::topLevelWidgets())
                if (auto* w = qobject_cast<TfrmSlownikSprCzast*>(okno); w && w->isVisible()) {
                    pokazane = true;
                    Wybierz(*w, 2, 103);
                    w->Przypisz();
                    if (zamknij)
                        w->btnZamknij()->click();
                    else
                        w->close();
                }
        });
        // Returns only after the callback has closed the window. The flag checked next proves that
        // the callback really found it, so the result does not come from a window that never
        // appeared.
        QCOMPARE(OtworzSlownikSprCzast(), zamknij);
        QVERIFY(pokazane);
        // The same pending row was made in both cases; it is stored with the dates of partial
        // report 2 after the button, and nothing is stored after the title bar.
        QCOMPARE(Przypisania(), zamknij ? QStringList{"2|103|2018-01-01|2080-12-31"} : QStringList());
    }

    // A partial report still assigned (stored, or new in the list) is kept with the message; one
    // whose assignments were removed in the list goes together with them; one without any goes.
    void deletePartialReport_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<QString>("przypadek");
        QTest::addColumn<bool>("usuniete");
        for (const char* e : {"sqlite", "firebird"}) {
            // Adds the engine and the case name and returns the row, so each line below has only
            // the expected outcome left to append.
            auto w = [&](const char* n) -> QTestData& { return QTest::addRow("%s: %s", e, n) << QString::fromLatin1(e) << QString::fromLatin1(n); };
            w("stored") << false;
            w("new in the list") << false;
            w("removed in the list") << true;
            w("none") << true;
        }
    }
    void deletePartialReport()
    {
        QFETCH(QString, engine);
        QFETCH(QString, przypadek);
        QFETCH(bool, usuniete);
        TESTDB_SKIP_UNAVAILABLE(engine);
        Start(engine);
        // A control row: whatever happens to partial report 1, the assignment of report 2 must
        // stay in the table and in the list.
        Przypisanie(2, 102, QDate(2018, 1, 1), kOtwarty);
        if (przypadek == QLatin1String("stored") || przypadek == QLatin1String("removed in the list"))
            Przypisanie(1, 101, QDate(2015, 1, 1), QDate(2020, 12, 31));
        LogCapture log;
        TfrmSlownikSprCzast w(C());
        // Unit 103 matters only for the new assignment. The removal case acts on the list's
        // current row, the stored unit 101, even though the unit cursor is on 103.
        Wybierz(w, 1, 103);
        if (przypadek == QLatin1String("new in the list")) {
            w.Przypisz();
        } else if (przypadek == QLatin1String("removed in the list")) {
            w.UsunPrzypisanie();
        }
        bool odmowa = false;
        try {
            // A refusal arrives as EAbort after the dialog has shown its own message, so the test
            // catches that type alone; another exception would fail the test.
            w.tblSprCzast()->Delete();
        } catch (const EAbort&) {
            odmowa = true;
        }
        QCOMPARE(odmowa, !usuniete);
        // Checked without closing the window: deleting a partial report takes effect in the table
        // at once, unlike changes to assignments.
        QCOMPARE(Wiersze(QStringLiteral("SELECT CZAST FROM S_SPRCZAST ORDER BY CZAST")), usuniete ? QStringList{"2"} : (QStringList{"1", "2"}));
        if (usuniete) {
            QVERIFY(log.boxes().asked().isEmpty());
            // In the removed case, 1|101 was still stored when Delete() was called, its removal
            // only pending in the list. It must be gone from the table now, or it would point to a
            // partial report that no longer exists.
            QCOMPARE(Przypisania(), QStringList{"2|102|2018-01-01|2080-12-31"});
            QCOMPARE(ListaRobocza(w.MemPrzypisania()), QStringList{"2|102|2018-01-01|2080-12-31|0"});
        } else {
            QCOMPARE(log.boxes().count(), 1);
            QCOMPARE(log.boxes().last().tekst, QStringLiteral("Sprawozdanie cząstkowe jest przypisane do jednostek - usuń najpierw przypisania."));
            // The stored case has 1|101 and the control row, so 2. In the other refused case the
            // assignment exists only in the list, so the table holds just the control row.
            QCOMPARE(Przypisania().size(), przypadek == QLatin1String("stored") ? 2 : 1);
        }
    }

    // The export writes the pending assignments first, then a UTF-8 file without a byte-order
    // mark: the partial reports column by column, then each assignment once with its unit's
    // latest REGON; an outside parser accepts it.
    void exportFile_data() { testdb::addEngineRows(); }
    void exportFile()
    {
        QFETCH(QString, engine);
        TESTDB_SKIP_UNAVAILABLE(engine);
        Start(engine);
        // The characters < > & in the name and in KOD force escaping in the file. The new start
        // date 2010-01-01 must reach the assignment made below, since that copies the range of its
        // partial report.
        C()->exec(QStringLiteral("UPDATE S_SPRCZAST SET NAZWA = ?, ID_RACHUNKU = 'D1', NUMER_RACHUNKU = '12 3456', KOD = 'K&1', DPOCZ = ? "
                                 "WHERE CZAST = 1"),
                  {QStringLiteral("Rachunek dochodów <szkoły> & przedszkola"), QDate(2010, 1, 1)});
        Przypisanie(2, 102, QDate(2018, 1, 1), kOtwarty);
        LogCapture log;
        TfrmSlownikSprCzast w(C());
        Wybierz(w, 1, 101);
        w.Przypisz();
        const QString plik = m_katalog.filePath(QStringLiteral("eksport.xml"));
        // Answers the file dialog in place of a user and records what was asked; it must exist
        // before the click.
        ScriptedFileChooser wybor({plik});
        w.btnEksport()->click();
        QCOMPARE(wybor.count(), 1);
        QVERIFY(wybor.asked().first().zapis);
        QVERIFY(wybor.asked().first().sciezka.endsWith(QStringLiteral("/SlownikSprCzast.xml")));
        QCOMPARE(wybor.asked().first().filtr, QStringLiteral("Pliki XML (*.xml)"));
        QVERIFY(log.boxes().asked().isEmpty());
        // No "Zamknij" was pressed: the export itself stored the pending row 1|101, so the file
        // and the table agree.
        QCOMPARE(Przypisania(), (QStringList{"1|101|2010-01-01|2020-12-31", "2|102|2018-01-01|2080-12-31"}));

        const QByteArray dane = CzytajPlik(plik);
        // Tested on the raw bytes because QString::fromUtf8 skips a leading mark, and the
        // comparison below would pass with one.
        QVERIFY(!dane.startsWith("\xEF\xBB\xBF"));
        // Compared character by character, so element order, indentation and line ends are all
        // part of the expected format. Unset columns still appear, as an empty pair of tags.
        const QString oczekiwany = QStringLiteral(
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
            "<SlownikSprCzast>\n"
            "  <S_SPRCZAST_rekord>\n"
            "    <CZAST>1</CZAST>\n"
            "    <NAZWA>Rachunek dochodów &lt;szkoły&gt; &amp; przedszkola</NAZWA>\n"
            "    <DPOCZ>2010-01-01</DPOCZ>\n"
            "    <DKON>2020-12-31</DKON>\n"
            "    <ID_RACHUNKU>D1</ID_RACHUNKU>\n"
            "    <NUMER_RACHUNKU>12 3456</NUMER_RACHUNKU>\n"
            "    <KOD>K&amp;1</KOD>\n"
            "    <DATAMODYFIKACJI>2024-05-10</DATAMODYFIKACJI>\n"
            "  </S_SPRCZAST_rekord>\n"
            "  <S_SPRCZAST_rekord>\n"
            "    <CZAST>2</CZAST>\n"
            "    <NAZWA>Rachunek wydatków</NAZWA>\n"
            "    <DPOCZ>2018-01-01</DPOCZ>\n"
            "    <DKON>2080-12-31</DKON>\n"
            "    <ID_RACHUNKU></ID_RACHUNKU>\n"
            "    <NUMER_RACHUNKU></NUMER_RACHUNKU>\n"
            "    <KOD></KOD>\n"
            "    <DATAMODYFIKACJI>2024-05-10</DATAMODYFIKACJI>\n"
            "  </S_SPRCZAST_rekord>\n"
            "  <S_SPRCZAST_przypisanie>\n"
            "    <przypisanie_rekord>\n"
            "      <CZAST>1</CZAST>\n"
            "      <REGON>111111112</REGON>\n"
            "      <REGON_2>00001</REGON_2>\n"
            "      <DPOCZ>2010-01-01</DPOCZ>\n"
            "      <DKON>2020-12-31</DKON>\n"
            "    </przypisanie_rekord>\n"
            "    <przypisanie_rekord>\n"
            "      <CZAST>2</CZAST>\n"
            "      <REGON>222222222</REGON>\n"
            "      <REGON_2></REGON_2>\n"
            "      <DPOCZ>2018-01-01</DPOCZ>\n"
            "      <DKON>2080-12-31</DKON>\n"
            "    </przypisanie_rekord>\n"
            "  </S_SPRCZAST_przypisanie>\n"
            "</SlownikSprCzast>\n");
        QCOMPARE(QString::fromUtf8(dane), oczekiwany);
        QProcess xmllint;
        // With --noout the tool only parses, and exit code 0 means the file is well formed. If it
        // is not installed, waitForFinished() returns false and the test fails instead of passing
        // unchecked.
        xmllint.start(QStringLiteral("/usr/bin/xmllint"), {QStringLiteral("--noout"), plik});
        QVERIFY(xmllint.waitForFinished());
        QCOMPARE(xmllint.exitCode(), 0);
        // The list was read again: the new row is stored now.
        QCOMPARE(ListaRobocza(w.MemPrzypisania()), (QStringList{"1|101|2010-01-01|2020-12-31|0", "2|102|2018-01-01|2080-12-31|0"}));
    }

    // Export, then import into the same database, changed meanwhile: the dictionary and every
    // assignment come back with their numbers, also for a unit the name filter hides; a file
    // with "dd.MM.yyyy" dates gives the same rows; an assignment whose unit is gone is counted;
    // the next partial report continues after the largest number.
    void importRoundTrip_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<bool>("kropki");
        for (const char* e : {"sqlite", "firebird"}) {
            QTest::addRow("%s: yyyy-MM-dd", e) << QString::fromLatin1(e) << false;
            QTest::addRow("%s: dd.MM.yyyy", e) << QString::fromLatin1(e) << true;
        }
    }
    void importRoundTrip()
    {
        QFETCH(QString, engine);
        QFETCH(bool, kropki);
        TESTDB_SKIP_UNAVAILABLE(engine);
        Start(engine);
        // Renumbering leaves a gap so that the end of the test can tell the cases apart: numbering
        // on from the 2 set in Start() would give 3, while going on from the largest imported
        // number gives 8. It is done before any assignment refers to 2.
        C()->exec(QStringLiteral("UPDATE S_SPRCZAST SET CZAST = 7, NUMER_RACHUNKU = '12 3456' WHERE CZAST = 2"));
        Przypisanie(1, 101, QDate(2010, 1, 1), QDate(2020, 12, 31));
        Przypisanie(7, 101, QDate(2018, 1, 1), kOtwarty);
        Przypisanie(7, 102, QDate(2018, 1, 1), QDate(2019, 6, 30));
        Przypisanie(7, 103, QDate(2018, 1, 1), kOtwarty);
        // Taken before the export and the changes, as the state the import has to bring back.
        const QStringList slownik = Slownik();
        const QString plik = m_katalog.filePath(QStringLiteral("wymiana.xml"));
        LogCapture log;
        {
            // The block closes this window before the tables are changed by hand, so the import is
            // done by a second window with a list of its own.
            TfrmSlownikSprCzast w(C());
            ScriptedFileChooser wybor({plik});
            w.EksportujXml();
        }
        if (kropki) {
            QByteArray dane = CzytajPlik(plik);
            // Each date this test's file contains, among them the modification date; 2019-06-30,
            // for example, becomes 30.06.2019. A new date in the rows above has to be added here,
            // or that file would mix both formats.
            for (const char* iso : {"2010-01-01", "2015-01-01", "2018-01-01", "2019-06-30", "2020-12-31", "2024-05-10", "2080-12-31"}) {
                const QDate d = QDate::fromString(QString::fromLatin1(iso), Qt::ISODate);
                dane.replace(iso, d.toString(QStringLiteral("dd.MM.yyyy")).toLatin1());
            }
            QVERIFY(!dane.contains("2010-01-01"));
            ZapiszPlik(plik, dane);
        }
        // Three kinds of difference the import must undo: a missing assignment, a changed name,
        // and a partial report with an assignment that the file does not have.
        C()->exec(QStringLiteral("DELETE FROM SPRCZAST_QV WHERE CZAST = 1"));
        C()->exec(QStringLiteral("UPDATE S_SPRCZAST SET NAZWA = 'zmieniona' WHERE CZAST = 1"));
        Czastkowe(9, QStringLiteral("Dodana po eksporcie"));
        Przypisanie(9, 102, QDate(2015, 1, 1), QDate(2020, 12, 31));

        TfrmSlownikSprCzast w(C());
        w.cbWNazwie()->setChecked(true);
        w.edWNazwie()->setText(QStringLiteral("przedszkole"));
        w.btnZastosuj()->click();
        // Only unit 102 is listed now, yet two of the expected assignments belong to 101. They
        // come back only if the import looks units up in the register and not in the filtered
        // list.
        QCOMPARE(w.qrJednostki()->RecordCount(), 1);
        // The crèche leaves the register before the import: its assignment is counted, not stored.
        C()->exec(QStringLiteral("DELETE FROM QVDOP WHERE ID_QV = 103"));
        ScriptedFileChooser wybor({plik});
        w.btnImport()->click();
        QCOMPARE(wybor.count(), 1);
        QVERIFY(!wybor.asked().first().zapis);
        QCOMPARE(log.boxes().count(), 1);
        // The file has four assignments: three find their unit, and 7|103 does not, which gives 3
        // and 1.
        QCOMPARE(log.boxes().last().tekst, QStringLiteral("Zaimportowano sprawozdania cząstkowe: 2, przypisania do jednostek: 3.\r\nPominięte "
                                                          "przypisania (brak jednostki o podanym REGON w rejestrze): 1."));
        // The old name is back and partial report 9 is gone, so the import replaces the dictionary
        // and does not merge into it.
        QCOMPARE(Slownik(), slownik);
        QCOMPARE(Przypisania(), (QStringList{"1|101|2010-01-01|2020-12-31", "7|101|2018-01-01|2080-12-31", "7|102|2018-01-01|2019-06-30"}));
        // The window has read its list again after the import, so no row carries a pending mark.
        QCOMPARE(ListaRobocza(w.MemPrzypisania()),
                 (QStringList{"1|101|2010-01-01|2020-12-31|0", "7|101|2018-01-01|2080-12-31|0", "7|102|2018-01-01|2019-06-30|0"}));

        w.tblSprCzast()->Append();
        w.tblSprCzast()->FieldByName(QStringLiteral("NAZWA")).SetAsString(QStringLiteral("Nowa"));
        w.tblSprCzast()->Post();
        QCOMPARE(Wiersze(QStringLiteral("SELECT CZAST FROM S_SPRCZAST WHERE NAZWA = 'Nowa'")), QStringList{"8"});
    }

    // An assignment finds its unit by REGON and REGON_2 compared apart: "12345678" with "|0001"
    // is not the unit of "12345678|" with "0001".
    void importComparesRegonPartsApart_data() { testdb::addEngineRows(); }
    void importComparesRegonPartsApart()
    {
        QFETCH(QString, engine);
        TESTDB_SKIP_UNAVAILABLE(engine);
        Start(engine);
        // Glued together, both pairs read 12345678|0001, and with a bar as separator both read
        // 12345678||0001. A lookup by a joined key would therefore match this unit by mistake.
        Wpis(104, QStringLiteral("Dom Kultury"), QDate(2000, 1, 1), kOtwarty, QStringLiteral("12345678|"), QStringLiteral("J"),
             QStringLiteral("T"), 0, QStringLiteral("0001"));
        const QString plik = m_katalog.filePath(QStringLiteral("regony.xml"));
        // The record has only a number and a name, which is enough for the import: the message
        // counts one partial report.
        ZapiszPlik(plik, "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<SlownikSprCzast>\n"
                         "  <S_SPRCZAST_rekord><CZAST>5</CZAST><NAZWA>A</NAZWA></S_SPRCZAST_rekord>\n"
                         "  <S_SPRCZAST_przypisanie>\n    <przypisanie_rekord><CZAST>5</CZAST><REGON>12345678</REGON>"
                         "<REGON_2>|0001</REGON_2><DPOCZ>2018-01-01</DPOCZ><DKON>2018-12-31</DKON></przypisanie_rekord>\n"
                         "  </S_SPRCZAST_przypisanie>\n</SlownikSprCzast>\n");
        LogCapture log;
        TfrmSlownikSprCzast w(C());
        ScriptedFileChooser wybor({plik});
        w.btnImport()->click();
        QCOMPARE(log.boxes().count(), 1);
        QCOMPARE(log.boxes().last().tekst, QStringLiteral("Zaimportowano sprawozdania cząstkowe: 1, przypisania do jednostek: 0.\r\nPominięte "
                                                          "przypisania (brak jednostki o podanym REGON w rejestrze): 1."));
        QCOMPARE(Przypisania(), QStringList());
    }

    // Bad files: the message names what is wrong and where; both tables stay row by row and the
    // working list stays usable.
    void importBadFile_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<QByteArray>("dane");
        QTest::addColumn<QString>("opis");
        const QByteArray poczatek = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<SlownikSprCzast>\n";
        auto rekord = [](const QByteArray& czast, const QByteArray& reszta = {}) {
            return "  <S_SPRCZAST_rekord><CZAST>" + czast + "</CZAST><NAZWA>A</NAZWA>" + reszta + "</S_SPRCZAST_rekord>\n";
        };
        const QByteArray koniec = "</SlownikSprCzast>\n";
        const QByteArray dobry = poczatek + rekord("5") + rekord("6") +
                                 "  <S_SPRCZAST_przypisanie>\n    <przypisanie_rekord><CZAST>5</CZAST><REGON>222222222</REGON>"
                                 "<REGON_2></REGON_2><DPOCZ>2018-01-01</DPOCZ><DKON>2018-12-31</DKON></przypisanie_rekord>\n"
                                 "  </S_SPRCZAST_przypisanie>\n" +
                                 koniec;
        QByteArray duzy = poczatek + rekord("5") + "<!--";
        // Pads a comment so that the whole file is one byte over the limit: 10 * 1024 * 1024 + 1 =
        // 10485761 bytes. The 3 stands for the closing of the comment. The content is otherwise
        // valid, so only its size can be the reason for refusal.
        duzy += QByteArray(10 * 1024 * 1024 - duzy.size() - 3 - koniec.size() + 1, 'x') + "-->" + koniec;
        for (const char* e : {"sqlite", "firebird"}) {
            const QString engine = QString::fromLatin1(e);
            auto w = [&](const char* n) -> QTestData& { return QTest::addRow("%s: %s", e, n) << engine; };
            w("another root") << QByteArray("<?xml version=\"1.0\"?>\n<Slownik><S_SPRCZAST_rekord/></Slownik>\n")
                              << "wiersz 2: element główny Slownik zamiast SlownikSprCzast.";
            w("unknown child") << poczatek + rekord("5", "<KOLOR>zielony</KOLOR>") + koniec
                               << "wiersz 3: nieznany element KOLOR w elemencie S_SPRCZAST_rekord.";
            w("CZAST not a number") << poczatek + rekord("abc") + koniec
                                    << "wiersz 3: element CZAST: \"abc\" nie jest liczbą całkowitą większą od zera.";
            w("impossible date") << poczatek + rekord("5", "<DPOCZ>2010-13-45</DPOCZ>") + koniec
                                 << "wiersz 3: element DPOCZ: \"2010-13-45\" nie jest poprawną datą (rrrr-mm-dd lub dd.mm.rrrr).";
            w("name too long") << poczatek + "  <S_SPRCZAST_rekord><CZAST>5</CZAST><NAZWA>" + QByteArray(300, 'N') +
                                      "</NAZWA></S_SPRCZAST_rekord>\n" + koniec
                               << "wiersz 3: element NAZWA: tekst ma 300 znaków, dopuszczalne jest 255.";
            w("repeated CZAST") << poczatek + rekord("5") + rekord("5") + koniec << "wiersz 4: powtórzony numer CZAST 5.";
            // The search text includes the opening tag of the assignment, so the records keep 5
            // and 6 and only the reference changes to 8.
            w("assignment of an unknown CZAST")
                << QByteArray(dobry).replace("<przypisanie_rekord><CZAST>5", "<przypisanie_rekord><CZAST>8")
                << "wiersz 6: przypisanie do sprawozdania cząstkowego CZAST 8, którego nie ma w pliku.";
            w("external entity") << QByteArray("<?xml version=\"1.0\"?>\n<!DOCTYPE SlownikSprCzast [<!ENTITY x SYSTEM \"file:///etc/passwd\">]>\n"
                                               "<SlownikSprCzast><S_SPRCZAST_rekord><CZAST>5</CZAST><NAZWA>&x;</NAZWA></S_SPRCZAST_rekord>"
                                               "</SlownikSprCzast>\n")
                                 << "wiersz 2: deklaracja DOCTYPE jest niedozwolona.";
            // Cut inside the assignment, after both records were complete. A reader that stored
            // records as it went would already have changed the tables by then.
            w("truncated") << dobry.left(dobry.indexOf("<REGON>")) << "plik jest niekompletny.";
            w("over the cap") << duzy << "plik ma więcej niż 10 MB.";
        }
    }
    void importBadFile()
    {
        QFETCH(QString, engine);
        QFETCH(QByteArray, dane);
        QFETCH(QString, opis);
        TESTDB_SKIP_UNAVAILABLE(engine);
        Start(engine);
        Przypisanie(1, 101, QDate(2010, 1, 1), QDate(2020, 12, 31));
        const QStringList slownik = Slownik();
        const QStringList przypisania = Przypisania();
        const QString plik = m_katalog.filePath(QStringLiteral("zly.xml"));
        ZapiszPlik(plik, dane);
        LogCapture log;
        TfrmSlownikSprCzast w(C());
        // This pending row is made before the import fails. The rows expected at the end include
        // it, so a failed import may neither drop it nor write it.
        Wybierz(w, 1, 103);
        w.Przypisz();
        ScriptedFileChooser wybor({plik});
        w.ImportujXml();
        QCOMPARE(log.boxes().count(), 1);
        QVERIFY2(log.boxes().last().tekst.startsWith(kNaglowekBledu), qPrintable(log.boxes().last().tekst));
        QVERIFY2(log.boxes().last().tekst.endsWith(opis), qPrintable(log.boxes().last().tekst));
        QCOMPARE(Slownik(), slownik);
        QCOMPARE(Przypisania(), przypisania);
        // The list keeps its pending row and goes on working.
        Wybierz(w, 2, 102);
        w.Przypisz();
        w.Zamknij();
        // Shows both pending rows stored in one go: 1|103 from before the failed import and 2|102
        // from after it, each with the range of its own partial report.
        QCOMPARE(Przypisania(), (QStringList{"1|101|2010-01-01|2020-12-31", "1|103|2015-01-01|2020-12-31", "2|102|2018-01-01|2080-12-31"}));
    }

    // A server database made by the upgrade numbers through GEN_S_SPRCZAST and sets the day of the
    // change in CZAST_TRIG: the import sets that generator, and the server's date is the one kept.
    void upgradedServerDatabase()
    {
        TESTDB_SKIP_UNAVAILABLE(QStringLiteral("firebird"));
        Start(QStringLiteral("firebird"));
        // Puts the server's schema back even when a failed check returns early. It is declared
        // before the window, so it is destroyed after it, when the window no longer uses the
        // table.
        struct Przywroc {
            ~Przywroc()
            {
                // The trigger is dropped before the generator it uses. Each statement has its own
                // try, so one that fails, for instance because setup stopped halfway, does not
                // keep the rest from running.
                for (const char* s : {"DROP TRIGGER CZAST_TRIG", "DROP GENERATOR GEN_S_SPRCZAST", "ALTER TRIGGER TRG_S_SPRCZAST_CZAST ACTIVE"}) {
                    try {
                        C()->exec(QString::fromLatin1(s));
                    } catch (...) {
                    }
                }
            }
        } przywroc;
        // Switches off the numbering of the test schema, leaving CZAST_TRIG as the one that fills
        // in a missing number.
        C()->exec(QStringLiteral("ALTER TRIGGER TRG_S_SPRCZAST_CZAST INACTIVE"));
        C()->exec(QStringLiteral("CREATE GENERATOR GEN_S_SPRCZAST"));
        C()->exec(QStringLiteral("CREATE TRIGGER CZAST_TRIG FOR S_SPRCZAST ACTIVE BEFORE INSERT OR UPDATE POSITION 0 AS BEGIN IF (NEW.CZAST IS "
                                 "NULL) THEN NEW.CZAST = GEN_ID(GEN_S_SPRCZAST, 1); NEW.DATAMODYFIKACJI = CURRENT_DATE; END"));
        QVERIFY(TriggerDatyModyfikacjiSprCzast(C()));
        const QString plik = m_katalog.filePath(QStringLiteral("serwer.xml"));
        // The date from 2001 must not survive, as the trigger overwrites it on insert. Number 4 is
        // given in the file, so the generator is not advanced by the insert and must be set by the
        // import for the next row to get 5.
        ZapiszPlik(plik, "<?xml version=\"1.0\"?>\n<SlownikSprCzast><S_SPRCZAST_rekord><CZAST>4</CZAST><NAZWA>Z pliku</NAZWA>"
                         "<DATAMODYFIKACJI>2001-01-01</DATAMODYFIKACJI></S_SPRCZAST_rekord></SlownikSprCzast>\n");
        LogCapture log;
        TfrmSlownikSprCzast w(C());
        ScriptedFileChooser wybor({plik});
        w.ImportujXml();
        w.tblSprCzast()->Append();
        w.tblSprCzast()->FieldByName(QStringLiteral("NAZWA")).SetAsString(QStringLiteral("Nowa"));
        w.tblSprCzast()->Post();
        // CURRENT_DATE comes from the server and ignores the fixed date, so the real date is
        // needed here. The comparison relies on server and test machine being on the same day.
        const QString dzis = QDate::currentDate().toString(Qt::ISODate);
        QCOMPARE(Wiersze(QStringLiteral("SELECT CZAST, NAZWA, DATAMODYFIKACJI FROM S_SPRCZAST ORDER BY CZAST")),
                 (QStringList{"4|Z pliku|" + dzis, "5|Nowa|" + dzis}));
    }

    // Without ("Uprawnienia", "Modyfikacja") the window shows and exports, and nothing that
    // changes data can be used.
    void withoutRight()
    {
        Start(QStringLiteral("sqlite"), false);
        Przypisanie(1, 102, QDate(2016, 1, 1), QDate(2016, 12, 31));
        LogCapture log;
        TfrmSlownikSprCzast w(C());
        QVERIFY(!w.MoznaModyfikowac());
        for (QWidget* c : std::initializer_list<QWidget*>{w.btnPrzypisz(), w.btnUsunPrzypisanie(), w.btnImport(), w.NawigatorEdycji()})
            QVERIFY2(!c->isEnabled(), qPrintable(c->objectName()));
        QVERIFY(!w.tblSprCzast()->CanModify());
        QVERIFY(w.btnEksport()->isEnabled());
        Wybierz(w, 1, 101);
        // Called directly, past the disabled buttons: the methods themselves must do nothing
        // without the right, as the unchanged list below confirms.
        w.Przypisz();
        w.UsunPrzypisanie();
        QCOMPARE(ListaRobocza(w.MemPrzypisania()), QStringList{"1|102|2016-01-01|2016-12-31|0"});
        const QString plik = m_katalog.filePath(QStringLiteral("bez_prawa.xml"));
        ScriptedFileChooser wybor({plik});
        w.btnEksport()->click();
        // The export stays available, and the stored assignment of unit 102 reaches the file by
        // its REGON.
        QVERIFY(CzytajPlik(plik).contains("<REGON>222222222</REGON>"));
        QVERIFY(log.boxes().asked().isEmpty());
    }

    // The searches find the first name beginning with the text, whatever its case; an emptied box
    // goes to the first row. "Zastosuj" filters the units by the texts (as texts, not patterns)
    // and orders them by type, then as chosen.
    void searchesAndFilters()
    {
        Start(QStringLiteral("sqlite"));
        // The name holds a percent sign for the filter checks, and the type differs from that of
        // the other units for the ordering check.
        Wpis(104, QStringLiteral("Zespół 100% szkół"), QDate(2000, 1, 1), kOtwarty, QStringLiteral("444444444"), QStringLiteral("B"));
        LogCapture log;
        TfrmSlownikSprCzast w(C());
        db::SqlQuery* j = w.qrJednostki();
        QCOMPARE(j->FieldByName(QStringLiteral("URZAD")).AsString(), QStringLiteral("Przedszkole Samorządowe"));
        // Both names begin with "Rachunek", so the letter after the space is what leads to number
        // 2.
        w.edSzukajNazwy()->setText(QStringLiteral("rachunek w"));
        QCOMPARE(w.tblSprCzast()->FieldByName(QStringLiteral("CZAST")).AsInteger(), 2);
        w.edSzukajNazwy()->clear();
        QCOMPARE(w.tblSprCzast()->FieldByName(QStringLiteral("CZAST")).AsInteger(), 1);
        // Upper-case Ł has to match ł, so the search must ignore case for Polish letters too, not
        // just for ASCII.
        w.edSzukajUrzad()->setText(QStringLiteral("SZKOŁA"));
        QCOMPARE(j->FieldByName(QStringLiteral("ID_QV")).AsInteger(), 101);
        w.edSzukajUrzad()->clear();
        w.edSzukajNazwaS()->setText(QStringLiteral("żłob"));
        QCOMPARE(j->FieldByName(QStringLiteral("ID_QV")).AsInteger(), 103);
        w.edSzukajNazwaS()->clear();
        QCOMPARE(j->FieldByName(QStringLiteral("ID_QV")).AsInteger(), 102);

        w.PasekFiltrow()->expand();
        w.cbWNazwie()->setChecked(true);
        // Taken from the middle of "Zespół 100% szkół" in another case: this filter finds text
        // anywhere in the name, whereas the searches above match its beginning.
        w.edWNazwie()->setText(QStringLiteral("00% SZ"));
        w.btnZastosuj()->click();
        QVERIFY(!w.PasekFiltrow()->isExpanded());
        QCOMPARE(j->RecordCount(), 1);
        // As an SQL pattern this would match "100% szkół", a zero followed by any characters. As
        // plain text it occurs in no name, so the result must be empty.
        w.edWNazwie()->setText(QStringLiteral("0_%"));
        w.btnZastosuj()->click();
        QCOMPARE(j->RecordCount(), 0);
        // The text stays in the box; clearing the check mark alone must take the condition out,
        // which brings all four units back.
        w.cbWNazwie()->setChecked(false);
        w.rbUporzadkowanie(2)->setChecked(true);
        w.btnZastosuj()->click();
        QStringList kolejnosc;
        for (j->First(); !j->Eof(); j->Next())
            kolejnosc << j->FieldByName(QStringLiteral("ID_QV")).AsString();
        // Unit 104 comes last although "Zespół" sorts before "Żłobek", because the type is
        // compared before the chosen order.
        QCOMPARE(kolejnosc, (QStringList{"102", "101", "103", "104"}));
        QVERIFY(log.boxes().asked().isEmpty());
    }
};

TERAVO_TEST_MAIN(tst_PartialReports, Widgets);

} // namespace czastkowetest

#include "tst_partial_reports.moc"
