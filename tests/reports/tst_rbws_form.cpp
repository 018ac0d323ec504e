// The Rb-WS window opened as the main window opens it: typing the entry rows runs the sums of the
// tree (the fixed tables before 2008), the cursor keeps off the sum rows, rows are never added or
// removed, the rounded views, the group sums, verification of an empty report, the buttons of the
// import wizard, the printout by period and its pages, and the workbooks.

#include "TestMain.h"
#include "OdmowaZapisu.h"
#include "OknaTestowe.h"
#include "ScriptedFileChooser.h"
#include "SprawozdanieZTestowe.h"
#include "TekstPdf.h"
#include "WydrukTestowy.h"

#include "reports/liabilities_receivables/RejestracjaZobowiazanNaleznosci.h"
#include "reports/liabilities_receivables/structural/InpWS.h"
#include "reports/liabilities_receivables/structural/dmSprawQV_WS.h"

#include "framework/entry/PasekPrzyciskow.h"
#include "framework/printing/SzablonyWydrukow.h"
#include "core/services/WyborAdresata.h"

#include "platform/db/datasets/MemTable.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/FieldBinders.h"

#include <QComboBox>
#include <QJsonArray>
#include <QPushButton>
#include <QTest>

namespace rbwsformtest {

using magazyn::kIdQv;
using magazyn::kIdVek;

// The same key picks the form in S_SPRPOZ.TYPSPR, the test bench and the versions created by
// rbz::Wersja, so the fixture tree and the stored reports belong together.
const QString kWS = QStringLiteral("WS");
constexpr int kGrupa = 90002;

// The fixture tree from 2008: 5000 the closing total; 5010 over 5011 (over the entry rows 5012,
// 5013) and the entry row 5014; 5020 over the entry row 5021.
struct PozycjaDrzewa {
    // A parent of 0 marks the top of the tree; kolej, not id, gives the order of the rows on
    // screen, which is why 5000 stands last with kolej 80.
    int id, parent, kolej;
};
// The closing total comes after all its descendants while 5010, 5011 and 5020 come before theirs,
// so sums that relied on one fixed direction through the rows would fail here.
const PozycjaDrzewa kDrzewo[] = {{5010, 5000, 10}, {5011, 5010, 20}, {5012, 5011, 30}, {5013, 5011, 40},
                                 {5014, 5010, 50}, {5020, 5000, 60}, {5021, 5020, 70}, {5000, 0, 80}};

// The exact, editable rows, whichever view the grid shows; in a rounded view the grid's own
// dataset is MemWSR instead.
db::MemTable* Wiersze(TfrmInpWS* f)
{
    return f->Modul->MemWS;
}

// Reads the position from the dataset the grid is showing now, so it follows the cursor in the
// rounded views as well.
int Biezaca(TfrmInpWS* f)
{
    db::DataSet* ds = f->GridWS->dataSet();
    return ds->FieldByName(QStringLiteral("ID_S_SPRPO")).AsInteger();
}

// The amount of a position in the grid's rows, in grosze.
qint64 Grosze(db::DataSet* ds, int pozycja)
{
    // Scans by row index instead of calling Locate, so reading an amount leaves the cursor where
    // the test put it. Rounding to whole grosze hides binary fractions: 0.10 + 0.20 is slightly
    // more than 0.30 as a double, yet gives 30.
    for (int w = 0; w < ds->RecordCount(); ++w)
        if (ds->valueAt(w, ds->fieldIndex(QStringLiteral("ID_S_SPRPO"))).toInt() == pozycja)
            return std::llround(ds->valueAt(w, ds->fieldIndex(QStringLiteral("CURR"))).toDouble() * 100.0);
    // A missing position gives -1, which a comparison with 0 tells apart from a row that is there
    // without an amount.
    return -1;
}

// Jumps to a row through the dataset rather than by keys, then selects column 2, the amount
// column, so that the next Wpisz goes there. The events are processed so that queued reactions to
// the move finish before typing.
void Na(TfrmInpWS* f, int pozycja)
{
    f->GridWS->dataSet()->Locate(QStringLiteral("ID_S_SPRPO"), pozycja);
    f->GridWS->setSelectedIndex(2);
    QCoreApplication::processEvents();
}

// Return and the arrow keys also finish the typing in a cell: tests call Wpisz first and then
// Klawisz before they read any sums.
void Klawisz(TfrmInpWS* f, int klawisz, Qt::KeyboardModifiers m = Qt::NoModifier)
{
    QTest::keyClick(f->GridWS, Qt::Key(klawisz), m);
    QCoreApplication::processEvents();
}

// Only sends the characters; the amount is not expected in the rows until a following Klawisz
// leaves the cell.
void Wpisz(TfrmInpWS* f, const QString& tekst)
{
    QTest::keyClicks(f->GridWS, tekst);
    QCoreApplication::processEvents();
}


// All tests share one bench and one database, built once in initTestCase. Qt Test calls init
// before each test function and each data row, so a test starts from empty report tables and the
// year 14, but changes to other tables last until a test undoes them.
class TestRbwsForm : public QObject {
    Q_OBJECT

    std::unique_ptr<oknatest::StanowiskoOkna> m_okno;

    // Both accessors dereference m_okno, so they work only between initTestCase and
    // cleanupTestCase.
    magazyn::Stanowisko& s() { return m_okno->s; }
    ScriptedResponder& odp() { return m_okno->odp; }

    // Makes the given two-digit year, period 4, the current one and selects the unit. Both units
    // get a QVOBS row for that period only if it is missing: init does not empty that table, so
    // repeated calls for year 14 would otherwise insert duplicates.
    void Rok(const QString& rok, int idQv = kIdQv)
    {
        oknatest::UstawOkres(s(), rok, QStringLiteral("4"));
        for (int id : {kIdQv, kGrupa})
            if (s().Ile(QStringLiteral("SELECT COUNT(*) FROM QVOBS WHERE ID_QV = ? AND ROK = ? AND OKRES = '4'"), {id, rok}) == 0)
                s().DodajJednostke(id, rok, QStringLiteral("4"), id == kGrupa ? QStringLiteral("G") : QStringLiteral("J"));
        // Selecting the unit on every call also undoes a test that switched to the group, because
        // init calls Rok with the default unit.
        rbz::UstawJednostke(s(), idQv);
    }

    // Opens the window, runs the action on it and reports the result as a bool, so callers wrap it
    // in QVERIFY. A check that fails inside the action returns from the lambda alone, not from the
    // test function.
    bool WOknie(const std::function<void(TfrmInpWS*)>& akcja)
    {
        return oknatest::WOknie<TfrmInpWS>(akcja, [] { OtworzInpWS(false, 0); });
    }

private slots:
    void initTestCase()
    {
        ZarejestrujZobowiazaniaNaleznosci();
        wydruktest::UzyjSzablonowProgramu();
        m_okno = std::make_unique<oknatest::StanowiskoOkna>(QStringLiteral("sqlite"), kWS);
        // The fixture tree stands for every form from 2008; the authored forms before 2008 stay.
        s().Baza()->exec(QStringLiteral("DELETE FROM S_SPRPOZ WHERE TYPSPR = 'WS' AND ID_S_SPRPO >= 2000"));
        // The rows are valid from 2008-01-01, so a report for year 07 does not pick them up and
        // uses the older forms, whose ids lie below 2000.
        for (const PozycjaDrzewa& p : kDrzewo)
            testdb::insertRow(s().Baza(), QStringLiteral("S_SPRPOZ"), {"ID_S_SPRPO", "TYPSPR", "NAZWA", "PARENT", "KOLEJ", "DPOCZ", "DKON"},
                              {p.id, kWS, QStringLiteral("Pozycja %1").arg(p.id), p.parent, p.kolej, QDate(2008, 1, 1), QDate(2080, 12, 31)});
    }
    void cleanupTestCase()
    {
        m_okno.reset();
        UstawKatalogSzablonow(QString());
    }
    void init()
    {
        // Only the report tables are emptied. S_SPRPOZ, QVOBS and RIGHTS keep their rows, so a
        // test that changes one of those has to restore it itself.
        for (const char* t : {"QVWS", "QVSPRAWOZD", "QVSPRAWAKT", "QVUWAGI", "QVSPRAWOZDPARAMS", "QVGRUPS", "QVBLEDY"})
            s().Baza()->exec(QStringLiteral("DELETE FROM %1").arg(QLatin1String(t)));
        // An answer of 1 accepts the addressee; it is set again each time because printedText
        // leaves behind a chooser that returns 0, which cancels the printout.
        UstawWyborAdresata([] { return 1; });
        // Questions are answered Yes unless a test says otherwise; groupReport relies on this to
        // have the group's sums filled in.
        odp().setDefaultAnswer(mrTak);
        odp().clear();
        Rok(QStringLiteral("14"));
    }

    // Typing the entry rows: each sum row is the sum of its children, deepest first, in whole
    // grosze; the cursor never stops on a sum row and the keys add or remove no row.
    void sumRowsAndCursor()
    {
        QVERIFY(WOknie([this](TfrmInpWS* f) {
            // A new report gets one row for each of the eight entries of kDrzewo, sum rows
            // included.
            QCOMPARE(Wiersze(f)->RecordCount(), 8);
            // The first two rows, 5010 and 5011, are sums, so the opening cursor passes over them
            // to 5012.
            QCOMPARE(Biezaca(f), 5012);
            Wpisz(f, QStringLiteral("0,10"));
            Klawisz(f, Qt::Key_Down);
            QCOMPARE(Biezaca(f), 5013);
            // A dot is accepted as the decimal separator just like the comma typed in the row
            // above.
            Wpisz(f, QStringLiteral("0.20"));
            Klawisz(f, Qt::Key_Return);
            QCOMPARE(Biezaca(f), 5014);
            Wpisz(f, QStringLiteral("5"));
            Klawisz(f, Qt::Key_Down);
            QCOMPARE(Biezaca(f), 5021);   // over the sum row 5020
            Wpisz(f, QStringLiteral("1"));
            // There is no entry row further down, so the cursor stays, but the key must still post
            // the typed 1: the sum of 5020 below depends on it.
            Klawisz(f, Qt::Key_Down);
            QCOMPARE(Biezaca(f), 5021);   // the closing sum row below is never entered
            db::DataSet* w = Wiersze(f);
            // In grosze: 5011 = 10 + 20 = 30, 5010 = 30 + 500 = 530, 5020 = 100 and 5000 = 530 +
            // 100 = 630. Each level needs the one beneath it to be ready first.
            QCOMPARE(Grosze(w, 5011), 30);
            QCOMPARE(Grosze(w, 5010), 530);
            QCOMPARE(Grosze(w, 5020), 100);
            QCOMPARE(Grosze(w, 5000), 630);

            // Ctrl+Home and Ctrl+End go to the first and last entry rows, not to the first and
            // last rows, which are the sums 5010 and 5000.
            Klawisz(f, Qt::Key_Home, Qt::ControlModifier);
            QCOMPARE(Biezaca(f), 5012);
            Klawisz(f, Qt::Key_End, Qt::ControlModifier);
            QCOMPARE(Biezaca(f), 5021);
            Klawisz(f, Qt::Key_Up);
            QCOMPARE(Biezaca(f), 5014);
            Klawisz(f, Qt::Key_Insert);
            Klawisz(f, Qt::Key_Delete, Qt::ControlModifier);
            QCOMPARE(w->RecordCount(), 8);

            // A sum row takes nothing typed; it is bold, its amount on the button face.
            Na(f, 5011);
            Wpisz(f, QStringLiteral("7"));
            Klawisz(f, Qt::Key_Return);
            QCOMPARE(Grosze(w, 5011), 30);
            // Located again because the Return above may have moved the cursor, and the row index
            // below is taken from the current record.
            w->Locate(QStringLiteral("ID_S_SPRPO"), 5011);
            ui::CellParams p;
            // RecNo counts from 1 while the grid's handler expects a row index from 0.
            const int wiersz = w->RecNo() - 1;
            f->GridWS->OnGetCellParams(*f->GridWS, &w->FieldByName(QStringLiteral("CURR")), wiersz, p, false);
            QVERIFY(p.font.bold());
            QCOMPARE(p.background, f->palette().color(QPalette::Button));
            ui::CellParams zwykly;
            // The counter-check on an entry row: without it, a handler that made every row bold
            // would pass.
            w->Locate(QStringLiteral("ID_S_SPRPO"), 5012);
            f->GridWS->OnGetCellParams(*f->GridWS, &w->FieldByName(QStringLiteral("NAZWA")), w->RecNo() - 1, zwykly, false);
            QVERIFY(!zwykly.font.bold());

            f->OdswiezSprawozdanie();
        }));
        // Read from the database after the window is done, so this proves that the sums were
        // stored and not just shown. Casting to whole grosze avoids comparing floating-point
        // values.
        QCOMPARE(s().Ile(QStringLiteral("SELECT CAST(ROUND(CURR * 100, 0) AS INTEGER) FROM QVWS WHERE ID_S_SPRPO = 5000")), 630);
        QCOMPARE(s().Ile(QStringLiteral("SELECT COUNT(*) FROM QVWS")), 8);
    }

    // Before 2008 the fixed tables: 69 before 68 and 131 under 181; 173 is bold but typed.
    void fixedTablesBefore2008()
    {
        // Replaces the year 14 that init has set, so it must come before the window opens.
        Rok(QStringLiteral("07"));
        QVERIFY(WOknie([](TfrmInpWS* f) {
            db::DataSet* w = Wiersze(f);
            QCOMPARE(w->RecordCount(), 114);
            QCOMPARE(Biezaca(f), 70);
            // One amount for several branches of the fixed table, so that each subtotal checked
            // below has its own distinct value.
            for (const auto& [pozycja, kwota] : {std::pair{70, "1,01"}, {71, "2"}, {75, "10"}, {132, "100"}, {173, "1000"}}) {
                Na(f, pozycja);
                Wpisz(f, QString::fromLatin1(kwota));
                Klawisz(f, Qt::Key_Return);
            }
            QCOMPARE(Grosze(w, 173), 100000);
            // 69 = 101 + 200 = 301; 68 = 301 + 1000 from position 75 = 1301; 131 takes 10000 from
            // 132 and 137 takes 100000 from 173; 181 = 1301 + 10000 + 100000 = 111301.
            QCOMPARE(Grosze(w, 69), 301);
            QCOMPARE(Grosze(w, 68), 1301);
            QCOMPARE(Grosze(w, 131), 10000);
            QCOMPARE(Grosze(w, 137), 100000);
            QCOMPARE(Grosze(w, 181), 111301);
            // Bold type and being a sum are separate properties before 2008: 173 is drawn bold yet
            // accepts typing, so code must not infer one from the other.
            QVERIFY(f->JestBold(173) && !f->JestSuma(173));
            QVERIFY(f->JestSuma(181) && f->JestSuma(69));
        }));
    }

    // The view-only displays: each row rounded, the sums of the rounded rows; typing is refused;
    // back in grosze the rows edit again with their exact amounts.
    void roundedViews()
    {
        QVERIFY(WOknie([this](TfrmInpWS* f) {
            // 1499,99 is chosen because two such rows round differently on their own than as a
            // sum, which shows the order of rounding and adding.
            for (int pozycja : {5012, 5013}) {
                Na(f, pozycja);
                Wpisz(f, QStringLiteral("1499,99"));
                Klawisz(f, Qt::Key_Return);
            }
            f->RoundCombo->setCurrentIndex(2);
            QCoreApplication::processEvents();
            QCOMPARE(f->RoundCombo->currentText(), QStringLiteral("(TYLKO PODGLĄD) jako tysiące zł. (zaokrąglone)"));
            // Switching the view swaps the grid's dataset, so the pointer has to be fetched again
            // after each change of RoundCombo.
            db::DataSet* r = f->GridWS->dataSet();
            QCOMPARE(r, static_cast<db::DataSet*>(f->Modul->MemWSR));
            // Amounts are now in thousands, so Grosze returns 100 for 1 thousand. Each 1499.99
            // rounds to 1 and the sum is 1 + 1 = 2; rounding the exact sum 2999.98 would give 3,
            // that is 300.
            QCOMPARE(Grosze(r, 5012), 100);
            QCOMPARE(Grosze(r, 5011), 200);
            QCOMPARE(Grosze(r, 5000), 200);
            // Whole zlotys: 1499.99 becomes 1500 and the two rows add up to 3000, where the exact
            // sum is 2999.98.
            f->RoundCombo->setCurrentIndex(1);
            QCoreApplication::processEvents();
            QCOMPARE(Grosze(f->GridWS->dataSet(), 5012), 150000);
            QCOMPARE(Grosze(f->GridWS->dataSet(), 5011), 300000);
            // Emptied so that the list compared below holds the refusal alone; one typed character
            // must bring up exactly one message.
            odp().clear();
            Na(f, 5013);
            Wpisz(f, QStringLiteral("5"));
            QCOMPARE(odp().texts(), QStringList{TdtmSprawQV_WS::KomunikatTylkoPodglad()});
            QVERIFY(TdtmSprawQV_WS::KomunikatTylkoPodglad().startsWith(
                QStringLiteral("Aktualnie wybrana reprezentacja danych służy tylko do przeglądu sprawozdania.\r\nW celu edycji")));
            f->RoundCombo->setCurrentIndex(0);
            QCoreApplication::processEvents();
            QCOMPARE(f->GridWS->dataSet(), static_cast<db::DataSet*>(f->Modul->MemWS));
            // The exact 2 × 149999 = 299998 is back, so the rounded views worked on their own rows
            // and did not write into MemWS.
            QCOMPARE(Grosze(f->GridWS->dataSet(), 5011), 299998);
            Na(f, 5014);
            Wpisz(f, QStringLiteral("2"));
            Klawisz(f, Qt::Key_Return);
            // 299998 from 5011 plus the new 200 in 5014: editing and summing work again after the
            // visit to the views.
            QCOMPARE(Grosze(f->GridWS->dataSet(), 5010), 300198);
        }));
    }

    // A new report of a group asks before the window shows (No the default); Yes fills the entry
    // rows with the members' sums and recomputes the sums; then the information.
    void groupReport()
    {
        const QString rok = QStringLiteral("14");
        // The group is listed as a member of itself, next to the ordinary unit. Only the ordinary
        // unit gets a stored report below, so the expected sums come from that one alone.
        for (int czlonek : {kIdQv, kGrupa})
            testdb::insertRow(s().Baza(), QStringLiteral("QVGRUPS"), {"ID_GRUPY", "ID_QV", "ID_VEK", "ROK", "OKRES", "OKRES2"},
                              {kGrupa, czlonek, kIdVek, rok, QStringLiteral("4"), 0});
        const int a = rbz::Wersja(s(), kIdQv, rok, QStringLiteral("4"), true, 0, kWS);
        // The member stores no rows for 5010, 5011 or 5020, so the group's amount in 5011 can only
        // come from recomputing the tree.
        for (const auto& [pozycja, kwota] : {std::pair{5012, 0.10}, {5021, 2.0}, {5000, 2.10}})
            rbz::Wiersz(s(), QStringLiteral("QVWS"), a, kIdQv, rok, QStringLiteral("4"), {"ID_S_SPRPO", "KOLEJ", "PARENT", "CURR"},
                        {pozycja, pozycja, 0, kwota});
        Rok(rok, kGrupa);
        // Set inside the action, so the test also proves that the window did open after the
        // question was answered.
        bool pokazane = false;
        QVERIFY(WOknie([&](TfrmInpWS* f) {
            pokazane = true;
            db::DataSet* w = Wiersze(f);
            // 5012 takes the member's 0.10 and 5013, which the member lacks, stays at 0; the total
            // is 10 + 200 = 210.
            QCOMPARE(Grosze(w, 5012), 10);
            QCOMPARE(Grosze(w, 5013), 0);
            QCOMPARE(Grosze(w, 5011), 10);
            QCOMPARE(Grosze(w, 5000), 210);
            QVERIFY(f->BtnGrupSum->isEnabled());
        }));
        QVERIFY(pokazane);
        const QStringList teksty = odp().texts();
        // Searching a string list matches whole entries, so the full wording counts, line break
        // included. The position found is then used to look up the same question in asked().
        const int pytanie = teksty.indexOf(QStringLiteral("Czy uzupełnić sprawozdanie sumami wartości pochodzącymi\rz jednostek budżetowych "
                                                          "wchodzących w skład grupy?"));
        QVERIFY2(pytanie >= 0, qPrintable(teksty.join(u'|')));
        QCOMPARE(odp().asked().at(pytanie).domyslny, 1);
        QVERIFY(teksty.contains(QStringLiteral("Wstawiono w odpowiednie pola sumy kwot z jednostek\r\nbudżetowych wchodzących w skład grupy.")));
    }

    // Verification saves first; a report without amounts says "Brak danych.". From the wizard the
    // life-cycle buttons are hidden and the grid is read-only.
    void verificationAndWizardButtons()
    {
        QVERIFY(WOknie([this](TfrmInpWS* f) {
            // Drops whatever was said while the window opened, so the text found below comes from
            // the verification.
            odp().clear();
            f->Przyciski->BtnWeryfikuj->click();
            QCoreApplication::processEvents();
            QVERIFY2(odp().texts().contains(QStringLiteral("Brak danych.")), qPrintable(odp().texts().join(u'|')));
            QVERIFY(f->Przyciski->BtnZakoncz->isEnabled());
            // Setting the flag changes nothing by itself here; SetInpProp then applies it to the
            // buttons and the grid.
            f->Kreator = true;
            f->SetInpProp();
            // isHidden tells whether the button itself was hidden; a negated isVisible would also
            // be true when only a parent is not shown.
            for (QWidget* b : std::initializer_list<QWidget*>{f->Przyciski->BtnKor, f->Przyciski->BtnZakoncz, f->Przyciski->btnUsunSpr,
                                                             f->BtnGrupSum})
                QVERIFY2(b->isHidden(), qPrintable(b->objectName()));
            QVERIFY(!f->GridWS->columnEditable(2));
        }));
    }

    // Another version's rows bring their own sum rows: here a correction read in whose 5012 has a
    // child. Choosing a version through the band leaves the cursor on an entry row.
    void sumRowsFollowTheVersion()
    {
        const QString rok = QStringLiteral("14");
        const int pierwsza = rbz::Wersja(s(), kIdQv, rok, QStringLiteral("4"), false, 0, kWS);
        // A closing date turns the first version into an approved one, which the window must later
        // show read-only.
        s().Baza()->exec(QStringLiteral("UPDATE QVSPRAWOZD SET DATAZAK = ? WHERE IDSPRAW = ?"), {QDate(2015, 1, 20), pierwsza});
        for (const PozycjaDrzewa& p : kDrzewo)
            rbz::Wiersz(s(), QStringLiteral("QVWS"), pierwsza, kIdQv, rok, QStringLiteral("4"), {"ID_S_SPRPO", "KOLEJ", "PARENT", "CURR"},
                        {p.id, p.kolej, p.parent, 0.0});
        const int korekta = rbz::Wersja(s(), kIdQv, rok, QStringLiteral("4"), true, 1, kWS);
        // The correction has three rows and a different tree: 5012, an entry row in the fixture,
        // is here the parent of 5013 and 5014.
        for (const auto& [pozycja, parent, kolej] : {std::tuple{5012, 0, 10}, {5013, 5012, 20}, {5014, 5012, 30}})
            rbz::Wiersz(s(), QStringLiteral("QVWS"), korekta, kIdQv, rok, QStringLiteral("4"), {"ID_S_SPRPO", "KOLEJ", "PARENT", "CURR"},
                        {pozycja, kolej, parent, 0.0});
        QVERIFY(WOknie([](TfrmInpWS* f) {
            QVERIFY(f->JestSuma(5012));
            // The window opens on the correction, where 5012 is a sum, so the cursor starts one
            // row lower than in the fixture tree.
            QCOMPARE(Biezaca(f), 5013);
            Wpisz(f, QStringLiteral("4"));
            Klawisz(f, Qt::Key_Return);
            QCOMPARE(Grosze(Wiersze(f), 5012), 400);
            // The correction's amounts must reach the database before the other version's rows
            // replace them in memory; the last check of this test looks for them there.
            f->OdswiezSprawozdanie();
            // Moves the version list to its first record, the approved version; BtnTakClick then
            // loads the version on which the list stands.
            f->Modul->MemSprawozd->First();
            f->BtnTakClick();
            // The set of sum rows is rebuilt from the PARENT values of the loaded version: 5012 is
            // an entry row again and 5011 a sum.
            QVERIFY(!f->JestSuma(5012));
            QVERIFY(f->JestSuma(5011));
            QCOMPARE(Wiersze(f)->RecordCount(), 8);
            QCOMPARE(Biezaca(f), 5012);
            // The approved version is shown as stored: nothing typed, no sum written.
            QVERIFY(!f->GridWS->columnEditable(2));
            // The 400 grosze belonged to the correction; the approved version keeps its own zero.
            QCOMPARE(Grosze(Wiersze(f), 5012), 0);
        }));
        // Viewing the approved version neither added rows to it nor removed them, and the next
        // check shows that the correction kept its sum.
        QCOMPARE(s().Ile(QStringLiteral("SELECT COUNT(*) FROM QVWS WHERE IDSPRAW = ?"), {pierwsza}), 8);
        QCOMPARE(s().Ile(QStringLiteral("SELECT CAST(ROUND(CURR * 100, 0) AS INTEGER) FROM QVWS WHERE IDSPRAW = ? AND ID_S_SPRPO = 5012"),
                         {korekta}),
                 400);
    }

    // The approve right without the modify right still approves an open version; an approved and
    // sent version cannot be reopened.
    void rightsAndReopening()
    {
        // RIGHTS is not among the tables init empties, so the right is put back further down for
        // the second half and for later tests.
        s().Baza()->exec(QStringLiteral("DELETE FROM RIGHTS WHERE Opcja = 'Modyfikacja'"));
        const int id = rbz::Wersja(s(), kIdQv, QStringLiteral("14"), QStringLiteral("4"), true, 0, kWS);
        QVERIFY(WOknie([](TfrmInpWS* f) {
            QVERIFY(!f->MozeModyfikowac);
            QVERIFY(f->Przyciski->BtnZakoncz->isEnabled());
            QVERIFY(!f->GridWS->columnEditable(2));
        }));
        s().Baza()->exec(QStringLiteral("INSERT INTO RIGHTS (UserID, Grupa, Opcja, Val1, Operator) VALUES ('U1', 'Uprawnienia', "
                                        "'Modyfikacja', 'Tak', 'ADM')"));
        // With the right restored, the disabled reopen button can be blamed only on the state of
        // the version, which now has both a closing and a sending date.
        s().Baza()->exec(QStringLiteral("UPDATE QVSPRAWOZD SET DATAZAK = ?, DATAWYSLANIA = ? WHERE IDSPRAW = ?"),
                         {QDate(2015, 1, 20), QDate(2015, 1, 21), id});
        QVERIFY(WOknie([](TfrmInpWS* f) {
            QVERIFY(f->MozeModyfikowac);
            QVERIFY(!f->Przyciski->btnOtworzSpr->isEnabled());
            QVERIFY(!f->Przyciski->BtnZakoncz->isEnabled());
        }));
    }

    // The template of the period, the signed one, the thousands view with sums of rounded rows, and
    // the page of remarks only with a remark.
    void printing_data()
    {
        QTest::addColumn<QString>("rok");
        // The kind of printout passed to DrukPodgladAkcja: 0 for the ordinary template of the
        // period, 1 for the signed one.
        QTest::addColumn<int>("rodzaj");
        QTest::addColumn<QString>("szablon");
        QTest::newRow("2009") << "09" << 0 << "qv_frSprWS.frf";
        QTest::newRow("2012") << "12" << 0 << "qv_frSprWS_2010.frf";
        QTest::newRow("2014") << "14" << 0 << "qv_frSprWS_2014.frf";
        // Same year as the row above with a different kind, so only the kind can account for the
        // other template.
        QTest::newRow("signed") << "14" << 1 << "qv_frSprWS_epodpis.frf";
    }
    void printing()
    {
        QFETCH(QString, rok);
        QFETCH(int, rodzaj);
        QFETCH(QString, szablon);
        Rok(rok);
        QVERIFY(WOknie([&](TfrmInpWS* f) {
            QString podglad;
            // Arranged before the printout starts, because it waits for the next window, closes it
            // and fills podglad; an empty podglad would mean that no preview came up.
            oknatest::ZamknijNastepneOkno(f, &podglad);
            f->DrukPodgladAkcja(rodzaj);
            QCOMPARE(f->WczytanySzablon, szablon);
            QVERIFY(!podglad.isEmpty());
        }));
    }

    // Prints the same report three times, exact, in thousands and with a remark, and keeps each
    // text before the next printout reuses frReport1. The texts are compared after the window is
    // done.
    void printedText()
    {
        QString bezUwag, zUwaga, tysiace;
        QVERIFY(WOknie([&](TfrmInpWS* f) {
            for (int pozycja : {5012, 5013}) {
                Na(f, pozycja);
                Wpisz(f, QStringLiteral("1499,99"));
                Klawisz(f, Qt::Key_Return);
            }
            // Typed into the separate value field, not the grid; the 17 must turn up in the
            // printout.
            f->edWartosc->setFocus();
            QTest::keyClicks(f->edWartosc, QStringLiteral("17"));
            QString podglad;
            oknatest::ZamknijNastepneOkno(f, &podglad);
            f->DrukPodgladAkcja(0);
            bezUwag = testpdf::TekstPdf(f->frReport1());
            f->RoundCombo->setCurrentIndex(2);
            oknatest::ZamknijNastepneOkno(f, &podglad);
            f->DrukPodgladAkcja(0);
            tysiace = testpdf::TekstPdf(f->frReport1());
            // Back to the exact view before the remark is written, since that goes into MemWS and
            // the third printout is meant to show the exact amounts.
            f->RoundCombo->setCurrentIndex(0);
            Wiersze(f)->Locate(QStringLiteral("ID_S_SPRPO"), 5014);
            Wiersze(f)->Edit();
            Wiersze(f)->FieldByName(QStringLiteral("UWAGI")).SetAsString(QStringLiteral("uwaga do pozycji"));
            Wiersze(f)->Post();
            oknatest::ZamknijNastepneOkno(f, &podglad);
            f->DrukPodgladAkcja(0);
            zUwaga = testpdf::TekstPdf(f->frReport1());
            // A cancelled addressee: no preview.
            UstawWyborAdresata([] { return 0; });
            QString brak;
            oknatest::ZamknijNastepneOkno(f, &brak, 20);
            f->DrukPodgladAkcja(0);
            // Keeps the event loop running for a while, so that a preview appearing late would
            // still be noticed before brak is checked.
            QTest::qWait(600);
            QVERIFY(brak.isEmpty());
        }));
        // The amounts' line names the view without the screen's mode: a printout is never edited.
        wydruktest::SprawdzTekst(bezUwag, {"Rb-WS", "ROCZNE SPRAWOZDANIE O WYDATKACH", "Pozycja 5012", "1 499,99", "2 999,98",
                                           "17", "Kwoty: w groszach"},
                                 {"uwaga do pozycji", "EDYCJA DANYCH"});
        // Form feeds in the extracted text stand for page ends: one without a remark, two once
        // 5014 has one.
        QCOMPARE(bezUwag.count(u'\f'), 1);
        QCOMPARE(zUwaga.count(u'\f'), 2);
        QVERIFY(zUwaga.contains(QStringLiteral("uwaga do pozycji")));
        // The exact amounts must be gone from the thousands printout, and the amounts' line drops
        // the view-only prefix that the combo box shows on screen.
        wydruktest::SprawdzTekst(tysiace, {"Kwoty: jako tysiące zł. (zaokrąglone)"}, {"2 999,98", "1 499,99", "TYLKO PODGLĄD"});
    }

    // The workbook of the open report: one sheet named after the unit, METRYKA, the grid's titles
    // without "L.p.", each row with its amount.
    void workbook()
    {
        QTemporaryDir folder;
        const QString plik = folder.filePath(QStringLiteral("ws.xlsx"));
        QVERIFY(WOknie([&](TfrmInpWS* f) {
            Na(f, 5012);
            Wpisz(f, QStringLiteral("12,5"));
            Klawisz(f, Qt::Key_Return);
            // The scripted answer has to exist before the export asks for a file name, and it
            // stays in force until the end of this block.
            ScriptedFileChooser wybor({plik});
            f->Eksportdoxlsx1Click();
        }));
        QVERIFY(oknatest::PotwierdzonoZapis(odp(), plik));
        const QJsonObject arkusze = oknatest::Arkusze(plik);
        QCOMPARE(arkusze.keys().size(), 1);
        const QJsonArray wiersze = arkusze.begin().value().toArray();
        // The sheet name starts with the unit's ID and a space; the space keeps a longer ID with
        // the same leading digits from matching.
        QVERIFY(arkusze.keys().first().startsWith(QString::number(kIdQv) + QLatin1Char(' ')));
        QStringList teksty;
        for (const QJsonValue& w : wiersze)
            teksty << oknatest::TekstyWiersza(w.toArray()).join(u'|');
        QCOMPARE(teksty.first(), QStringLiteral("METRYKA"));
        QVERIFY(teksty.contains(QStringLiteral("Klasyfikacja wydatków strukturalnych|Kwota wydatków")));
        // Typed as 12,5 but read back with a dot, as a number. It is the only amount entered, so
        // the closing total 5000 shows the same value.
        QVERIFY(teksty.contains(QStringLiteral("Pozycja 5012|12.5")));
        QVERIFY(teksty.contains(QStringLiteral("Pozycja 5000|12.5")));
        QVERIFY(!teksty.join(u'\n').contains(QStringLiteral("L.p.")));
    }

    // Every unit's report of the year, one sheet each in ID_QV order; what is typed is saved first
    // and the window shows its own report again.
    void workbookOfEveryUnit()
    {
        const QString rok = QStringLiteral("14");
        const int g = rbz::Wersja(s(), kGrupa, rok, QStringLiteral("4"), true, 0, kWS);
        // The row carries a name of its own, unlike the fixture's "Pozycja 5012", so finding it in
        // the workbook proves that the group's sheet was built from the stored rows.
        rbz::Wiersz(s(), QStringLiteral("QVWS"), g, kGrupa, rok, QStringLiteral("4"), {"ID_S_SPRPO", "NAZWA", "KOLEJ", "PARENT", "CURR"},
                    {5012, QStringLiteral("Pozycja grupy"), 30, 5011, 7.0});
        QTemporaryDir folder;
        const QString plik = folder.filePath(QStringLiteral("wszystkie.xlsx"));
        QVERIFY(WOknie([&](TfrmInpWS* f) {
            Na(f, 5013);
            Wpisz(f, QStringLiteral("3,25"));
            Klawisz(f, Qt::Key_Return);
            ScriptedFileChooser wybor({plik});
            f->EksportujWszystkie();
            // The export goes through other units' reports, so these checks make sure that the
            // window's own unit, amounts and sums are back afterwards.
            QCOMPARE(Wiersze(f)->FieldByName(QStringLiteral("ID_QV")).AsInteger(), kIdQv);
            QCOMPARE(Grosze(Wiersze(f), 5013), 325);
            QCOMPARE(Grosze(Wiersze(f), 5000), 325);
            // The report is read in anew, which puts the cursor on the first entry row and not
            // where typing left it.
            QCOMPARE(Biezaca(f), 5012);
        }));
        QCOMPARE(s().Ile(QStringLiteral("SELECT CAST(ROUND(CURR * 100, 0) AS INTEGER) FROM QVWS WHERE ID_QV = ? AND ID_S_SPRPO = 5013"),
                         {kIdQv}),
                 325);
        const QJsonObject arkusze = oknatest::Arkusze(plik);
        QStringList nazwy;
        for (auto it = arkusze.begin(); it != arkusze.end(); ++it)
            nazwy << it.key();
        QCOMPARE(nazwy.size(), 2);
        // Finds a sheet by the start of its name and returns its rows as joined texts. Without a
        // match the list is empty, so the contains checks below fail instead of reading another
        // sheet.
        const auto teksty = [&](const QString& prefiks) {
            for (auto it = arkusze.begin(); it != arkusze.end(); ++it)
                if (it.key().startsWith(prefiks)) {
                    QStringList t;
                    for (const QJsonValue& w : it.value().toArray())
                        t << oknatest::TekstyWiersza(w.toArray()).join(u'|');
                    return t;
                }
            return QStringList();
        };
        QVERIFY(teksty(QString::number(kIdQv) + u' ').contains(QStringLiteral("Pozycja 5013|3.25")));
        QVERIFY(teksty(QString::number(kGrupa) + u' ').contains(QStringLiteral("Pozycja grupy|7")));
        QCOMPARE(oknatest::Arkusze(plik).keys().size(), 2);
    }

    // A save that fails before printing says so and prints nothing.
    void failedSaveBeforePrinting()
    {
        QVERIFY(WOknie([this](TfrmInpWS* f) {
            Na(f, 5012);
            Wpisz(f, QStringLiteral("1"));
            Klawisz(f, Qt::Key_Return);
            // Refusal starts only after the window has opened and the amount is typed, so the save
            // made by the printout is the one that meets it.
            odmowa::OdmowWstawiania(s().Baza(), QStringLiteral("QVWS"));
            odp().clear();
            QString podglad;
            oknatest::ZamknijNastepneOkno(f, &podglad, 20);
            f->DrukPodgladAkcja(0);
            QTest::qWait(600);
            // Removed before any check: a failing check leaves the lambda at once, and a trigger
            // left behind would refuse QVWS rows in later saves too.
            s().Baza()->exec(QStringLiteral("DROP TRIGGER T_ODMOWA"));
            const QStringList teksty = odp().texts();
            // Only the beginning of the message is compared, so whatever follows that first
            // sentence may vary.
            QVERIFY2(std::any_of(teksty.cbegin(), teksty.cend(),
                                 [](const QString& t) { return t.startsWith(QStringLiteral("Wystąpił błąd w trakcie zapisu danych przed drukowaniem.")); }),
                     qPrintable(teksty.join(u'|')));
            QVERIFY(podglad.isEmpty());
        }));
    }
};

} // namespace rbwsformtest

using rbwsformtest::TestRbwsForm;
// The Widgets variant is needed because the tests open real windows. The moc include below
// supplies the meta-object code of a Q_OBJECT class defined in a .cpp file; without it the program
// does not link.
TERAVO_TEST_MAIN(TestRbwsForm, Widgets);
#include "tst_rbws_form.moc"
