// The Rb-31 window over stored reports: the control numbers and totals, the financial result of tab
// C and its lock outside the fourth quarter, the working capital W070, the rows of each period's
// layout, where Enter takes the clerk, the doubled paragraph, the read-only states, the print's
// refusals and the workbook.

#include "TestMain.h"
#include "OknaTestowe.h"
#include "Rb3xStanowisko.h"
#include "ScriptedFileChooser.h"
#include "../platform/xlsx/Openpyxl.h"
#include "Rb30Testowe.h"
#include "Rb3xWydrukTestowy.h"

#include "reports/rb3x/RejestracjaRb3x.h"
#include "reports/rb3x/WyszczegolnienieRb3x.h"
#include "reports/rb3x/dmSprawQV_RB.h"
#include "reports/rb3x/rb31_32/FrmInpRB31QV.h"

#include "framework/entry/InpGrid.h"
#include "framework/entry/PasekPrzyciskow.h"
#include "framework/entry/uKontrolaKlasyfikacji.h"
#include "framework/printing/SzablonyWydrukow.h"

#include "core/services/Profile.h"
#include "core/services/WyborAdresata.h"

#include "platform/db/datasets/MemTable.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/DropDownToolButton.h"

#include <QJsonArray>
#include <QLineEdit>
#include <QTabWidget>
#include <QTest>


namespace rb31test {

using rb30::kIdQv;
using rb30::Kody;
using rb30::Ustaw;

const QString kTyp = QStringLiteral("RB31");
const QString kTabela = QStringLiteral("QVRB31");
// The checks look this text up as a whole entry in the list of messages, so it has to match the
// window's wording to the letter, line breaks included. After a change of wording in the window,
// the checks that it was not shown would pass without proving anything.
const QString kKomunikatC = QStringLiteral("Na zakładce \"C. Rozliczenie wyniku\" zostały \r\nwyzerowane dane. Zmiany zostaną "
                                           "uwzględnione\r\npo zapisaniu sprawozdania.");

oknatest::StanowiskoOkna& Stanowisko(const QString& engine)
{
    return rb3xokno::Stanowisko(engine, kTyp);
}

// A stored Rb-31 of the fixture's unit in a period, on a plan row of its own.
struct Raport {
    // A reference, not a copy: the database, the answers and the messages read through st are
    // those of the fixture itself, so what one report changes there outlives this object.
    oknatest::StanowiskoOkna& st;
    QString rok, okres;
    int podtyp = 0;
    int idSpraw = 0;

    // The order matters: the period is set first, and the plan row yields the podtyp that the
    // version row needs. Answers queued earlier are dropped, so a test queues its own after this
    // constructor. The defaults make an ordinary report; a summary is made with ival4 -1, and its
    // components take the summary's podtyp as their ival4.
    Raport(const QString& engine, const QString& r, const QString& o, const QString& val1 = QStringLiteral("12"), int ival4 = 0)
        : st(Stanowisko(engine)), rok(r), okres(o)
    {
        oknatest::UstawOkres(st.s, rok, okres);
        st.odp.clear();
        podtyp = rb30::Plan(st.s, kIdQv, rok, okres, ival4, val1, QStringLiteral("750"), QStringLiteral("75095"), kTyp);
        idSpraw = rb30::Wersja(st.s, kIdQv, rok, okres, podtyp, true, 0, kTyp);
    }
    // Writes straight to the table, past the window, so a test can store what the window would not
    // accept, such as a paragraph twice. The tests call it before WOknie, for the window to find
    // the rows when it opens.
    void Wiersz(const char* kod, const char* par, double r1, double r4 = 0, double r5 = 0, const char* par4 = "0")
    {
        rb30::Wiersz(st.s, idSpraw, kIdQv, rok, okres, QString::fromLatin1(kod), QString::fromLatin1(par), r1, r4, r5,
                     QString::fromLatin1(par4), kTabela);
    }
    // Opens the window on this report's podtyp and runs akcja on it. A QVERIFY inside akcja
    // returns from the lambda only, not from the test, so the tests copy what they need into
    // locals and compare those after the window has closed.
    bool WOknie(const std::function<void(TfrmInpRB31QV*)>& akcja)
    {
        const int p = podtyp;
        return oknatest::WOknie<TfrmInpRB31QV>(akcja, [p] { OtworzInpRB31(false, p, 0); });
    }
    // The stored amount of a row.
    double Kwota(const char* kod, const char* par, const char* pole)
    {
        // A column name cannot be a bound parameter, so pole is put into the text and has to be a
        // column of QVRB31; the values are bound. PAR4 is not in the condition, so rows that
        // differ by that digit alone are not told apart here.
        return testdb::value(st.s.Baza(),
                             QStringLiteral("SELECT %1 FROM QVRB31 WHERE IDSPRAW = ? AND KOD = ? AND PAR = ?").arg(QLatin1String(pole)),
                             {idSpraw, QString::fromLatin1(kod), QString::fromLatin1(par)})
            .toDouble();
    }
};

// The amount of a row of a tab table (a control row by its KOD alone); NaN when there is none.
double Kwota(db::MemTable* t, const QString& kod, const QString& par, const char* pole)
{
    // Finding the row moves the table's cursor, and the cursor stays there after the call. NaN for
    // a missing row keeps it apart from a real 0, which matters where a test expects an amount to
    // have been zeroed.
    if (!rb3x::ZnajdzWiersz(*t, kod, par))
        return qQNaN();
    return t->FieldByName(QString::fromLatin1(pole)).AsFloat();
}


// Whether the grid greys the amount cell `pole` of the row (KOD, PAR).
bool Szara(ui::DataGrid* g, const QString& kod, const QString& par, const char* pole)
{
    if (!rb3x::ZnajdzWiersz(*g->dataSet(), kod, par))
        return false;
    ui::CellParams p;
    // The grid's own handler is called directly, so the shade is known without painting. It takes
    // the row counted from 0 while RecNo counts from 1: H on record 3 is passed as 2. A row that
    // is not found reads as not grey.
    g->OnGetCellParams(*g, &g->dataSet()->FieldByName(QString::fromLatin1(pole)), g->dataSet()->RecNo() - 1, p, false);
    return p.background == g->palette().color(QPalette::Button);
}

// Has to run before the window opens, as the lock is already decided when a test's action starts.
// The file, section and entry together address the value and are set before SetText writes it.
void UstawIni(const QString& plik, const QString& wartosc)
{
    TProfile ini;
    ini.SetFileName(plik);
    ini.SetSection(QStringLiteral("QV Rb3x"));
    ini.SetEntry(QStringLiteral("BlokCRb31"));
    QVERIFY(ini.SetText(wartosc));
}

QString CzytajIni(const QString& plik)
{
    TProfile ini;
    ini.SetFileName(plik);
    ini.SetSection(QStringLiteral("QV Rb3x"));
    ini.SetEntry(QStringLiteral("BlokCRb31"));
    // An empty default makes a missing entry read as empty, so "tak" can come only from the file,
    // where the window is expected to have written it.
    ini.SetDefaultText(QString());
    return ini.Text();
}

// sendEvent delivers at once, so the messages caused by the activation can be read on the next
// line, and the test does not depend on the desktop really giving the window focus.
void Aktywuj(QWidget* f)
{
    QEvent e(QEvent::ActivationChange);
    QCoreApplication::sendEvent(f, &e);
}

// Qt Test runs the slots in the order they are declared, over a fixture they share by engine. Each
// test stores a report, opens the window on it, gathers results into locals within the action and
// compares them afterwards. The locals often start at a value the test does not expect, so an
// action that stops early cannot pass.
class TestRb31Form : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { ZarejestrujRb3x(); }

    // Fourth quarter, automatic sums on: A's control number from the plan row and the paragraphs
    // (12 + 750 + 75095 + 4011 + 410, a symbol that is no number adding 0) in H and editH; H and
    // N the sums (R5 of (I, 110) left out, that of (K, 100) in); S100 = H - N and R200 = S100 -
    // Q110 - Q120 (Q111 takes no part), greyed like H while the sums are on.
    void sums_data()
    {
        QTest::addColumn<QString>("val1");
        QTest::addColumn<QString>("kontrolna");
        QTest::newRow("symbol 12") << QStringLiteral("12") << QStringLiteral("80278");
        QTest::newRow("symbol not a number") << QStringLiteral("x1") << QStringLiteral("80266");
    }
    void sums()
    {
        QFETCH(QString, val1);
        QFETCH(QString, kontrolna);
        Raport r(QStringLiteral("sqlite"), QStringLiteral("11"), QStringLiteral("4"), val1);
        // PAR and PAR4 are read together for the control number: 401 with digit 1 adds 4011, while
        // 410 with an empty digit adds just 410. For the amounts, H gets 700 + 300 = 1000 in R4
        // and 1 + 3 = 4 in R5, the 7 of (I, 110) staying out.
        r.Wiersz("G", "401", 0, 700, 1, "1");
        r.Wiersz("G", "410", 0, 300, 0, "");
        r.Wiersz("I", "110", 0, 0, 7);
        r.Wiersz("K", "100", 0, 0, 3);
        r.Wiersz("M", "401", 0, 600, 0, "1");
        // With N at 600, S100 is 1000 - 600 = 400 and R200 is 400 - 76 - 24 = 300. Were Q111
        // subtracted too, R200 would come to 290, so its 10 is there to show that it is not.
        r.Wiersz("Q", "110", 0, 76);
        r.Wiersz("Q", "111", 0, 10);
        r.Wiersz("Q", "120", 0, 24);
        QString parH, edycja;
        double h4 = 0, h5 = 0, n4 = 0, s100 = 0, r200 = 0;
        // Each flag starts at the opposite of what is expected below, so a check cannot pass on a
        // flag that was never set.
        bool szareLiczone = false, szaraWpisywana = true, szaryH = false;
        QVERIFY(r.WOknie([&](TfrmInpRB31QV* f) {
            QVERIFY(f->AutoSum);
            QVERIFY(rb3x::ZnajdzWiersz(*f->TblA1, QStringLiteral("H"), QString()));
            parH = f->TblA1->FieldByName(QStringLiteral("PAR")).AsString();
            edycja = f->editH->text();
            h4 = Kwota(f->TblA1, QStringLiteral("H"), QString(), "R4");
            h5 = Kwota(f->TblA1, QStringLiteral("H"), QString(), "R5");
            n4 = Kwota(f->TblB1, QStringLiteral("N"), QString(), "R4");
            s100 = Kwota(f->TblC, QStringLiteral("S"), QStringLiteral("100"), "R4");
            r200 = Kwota(f->TblC, QStringLiteral("R"), QStringLiteral("200"), "R4");
            szareLiczone = Szara(f->GridC, QStringLiteral("S"), QStringLiteral("100"), "R4") &&
                           Szara(f->GridC, QStringLiteral("R"), QStringLiteral("200"), "R1");
            szaraWpisywana = Szara(f->GridC, QStringLiteral("Q"), QStringLiteral("110"), "R4");
            szaryH = Szara(f->GridA1, QStringLiteral("H"), QString(), "R4");
            // With TERAVO_ZRZUTY naming a folder the window on tab C is saved there.
            if (const QString katalog = qEnvironmentVariable("TERAVO_ZRZUTY"); !katalog.isEmpty() && val1 == QLatin1String("12")) {
                // Done for one data row only, so the second does not write over the picture. The
                // events are processed before the grab so that tab C, at index 2, is laid out by
                // then.
                f->resize(1000, 650);
                f->PCtrl->setCurrentIndex(2);
                QCoreApplication::processEvents();
                f->grab().save(katalog + QStringLiteral("/74-rb31-zakladka-c.png"));
            }
            f->ZapiszPrzyZamknieciu = false;
            f->UstawZmiany(false);
        }));
        QCOMPARE(parH, kontrolna);
        QCOMPARE(edycja, kontrolna);
        QCOMPARE(h4, 1000.0);
        QCOMPARE(h5, 4.0);
        QCOMPARE(n4, 600.0);
        QCOMPARE(s100, 400.0);
        QCOMPARE(r200, 300.0);
        QVERIFY(szareLiczone);
        QVERIFY(!szaraWpisywana);
        QVERIFY(szaryH);
    }

    // W070 = W010 + W020 + W030 - W040 is left as stored at opening, and follows a change on tab E
    // and the automatic-sums button.
    void workingCapital()
    {
        Raport r(QStringLiteral("sqlite"), QStringLiteral("11"), QStringLiteral("4"));
        r.Wiersz("W", "010", 5);
        r.Wiersz("W", "020", 3);
        r.Wiersz("W", "030", 2);
        r.Wiersz("W", "040", 3);
        // The stored 99 is deliberately not the sum, which would be 5 + 3 + 2 - 3 = 7; reading 99
        // after opening proves that the window did not recompute it. With W040 at 4 the sum
        // becomes 5 + 3 + 2 - 4 = 6.
        r.Wiersz("W", "070", 99);
        double poOtwarciu = 0, poZmianie = 0, poPrzycisku = 0;
        QVERIFY(r.WOknie([&](TfrmInpRB31QV* f) {
            poOtwarciu = Kwota(f->TblE, QStringLiteral("W"), QStringLiteral("070"), "R1");
            Ustaw(f->TblE, QStringLiteral("W"), QStringLiteral("040"), "R1", 4);
            poZmianie = Kwota(f->TblE, QStringLiteral("W"), QStringLiteral("070"), "R1");
            // Between the two clicks the row is overwritten with 1, so the 6 read at the end has
            // to come from the second click and cannot be left over from the change on tab E.
            f->btnSumy->click();
            Ustaw(f->TblE, QStringLiteral("W"), QStringLiteral("070"), "R1", 1);
            f->btnSumy->click();
            poPrzycisku = Kwota(f->TblE, QStringLiteral("W"), QStringLiteral("070"), "R1");
        }));
        QCOMPARE(poOtwarciu, 99.0);
        QCOMPARE(poZmianie, 6.0);
        QCOMPARE(poPrzycisku, 6.0);
    }

    // Tab C outside the fourth quarter: locked unless the INI switch reads exactly "nie" (a missing
    // entry is written "tak"); a locked tab shows zeros, the report is marked changed and the clerk
    // told once at activation, and the save stores zeros; an unlocked tab keeps and computes them.
    void tabCLock_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<QString>("okres");
        QTest::addColumn<QString>("ini");   // "" the entry missing
        QTest::addColumn<bool>("zablokowana");
        QTest::newRow("2nd quarter, no entry") << QStringLiteral("sqlite") << QStringLiteral("2") << QString() << true;
        QTest::newRow("2nd quarter, nie") << QStringLiteral("sqlite") << QStringLiteral("2") << QStringLiteral("nie") << false;
        // The two spellings with capitals pin down that the comparison is case-sensitive: anything
        // but the exact "nie" leaves the tab locked.
        QTest::newRow("2nd quarter, NIE") << QStringLiteral("sqlite") << QStringLiteral("2") << QStringLiteral("NIE") << true;
        QTest::newRow("2nd quarter, Nie") << QStringLiteral("sqlite") << QStringLiteral("2") << QStringLiteral("Nie") << true;
        QTest::newRow("a month") << QStringLiteral("sqlite") << QStringLiteral("B") << QStringLiteral("tak") << true;
        // "tak" would lock the tab in another period, so this row shows that in the fourth quarter
        // the switch has no say.
        QTest::newRow("4th quarter") << QStringLiteral("sqlite") << QStringLiteral("4") << QStringLiteral("tak") << false;
    }
    void tabCLock()
    {
        QFETCH(QString, engine);
        QFETCH(QString, okres);
        QFETCH(QString, ini);
        QFETCH(bool, zablokowana);
        // The body is in a helper with plain parameters because the server test runs the same
        // steps without a data table for QFETCH to read.
        SprawdzBlokadeC(engine, okres, ini, zablokowana);
    }

    // "&Przelicz (bez zapisu)" of a second-quarter summary: the components' C sums are dropped as
    // a stored report's, told at the next activation.
    void summaryInSecondQuarter()
    {
        Raport r(QStringLiteral("sqlite"), QStringLiteral("12"), QStringLiteral("2"), QStringLiteral("12"), -1);
        // Written explicitly, so the lock does not depend on what an earlier test left in the INI
        // file.
        UstawIni(r.st.konfiguracja.PlikIni, QStringLiteral("tak"));
        // Two components hang under the summary through r.podtyp. Each has 3 in G401 and 7 in
        // Q120, so recomputing gives 3 + 3 = 6 on tab A, while the 14 of tab C must not appear.
        for (const char* val1 : {"1", "2"}) {
            const int p = rb30::Plan(r.st.s, kIdQv, r.rok, r.okres, r.podtyp, QString::fromLatin1(val1), QStringLiteral("750"),
                                     QStringLiteral("75095"), kTyp);
            const int w = rb30::Wersja(r.st.s, kIdQv, r.rok, r.okres, p, true, 0, kTyp);
            rb30::Wiersz(r.st.s, w, kIdQv, r.rok, r.okres, QStringLiteral("Q"), QStringLiteral("120"), 0, 7, 0, QStringLiteral("0"), kTabela);
            rb30::Wiersz(r.st.s, w, kIdQv, r.rok, r.okres, QStringLiteral("G"), QStringLiteral("401"), 0, 3, 0, QStringLiteral("1"), kTabela);
        }
        r.st.odp.queue(mrNie);
        // q120 starts at -1 because 0 is the expected result; a start at 0 would pass even if
        // nothing had been read.
        double g401 = 0, q120 = -1;
        QStringList przed, po;
        bool przeliczWlaczone = false;
        QVERIFY(r.WOknie([&](TfrmInpRB31QV* f) {
            przeliczWlaczone = f->BtnPrzelZ->isVisibleTo(f) && f->BtnPrzelZ->isEnabled();
            // The first activation comes before the recomputation and must stay silent, as the
            // summary itself has no stored amounts on tab C. Only the second, after amounts were
            // dropped, may bring the message.
            Aktywuj(f);
            przed = r.st.Komunikaty();
            f->mnuPrzel->trigger();
            g401 = Kwota(f->TblA, QStringLiteral("G"), QStringLiteral("401"), "R4");
            q120 = Kwota(f->TblC, QStringLiteral("Q"), QStringLiteral("120"), "R4");
            Aktywuj(f);
            po = r.st.Komunikaty();
        }));
        QVERIFY(przeliczWlaczone);
        QCOMPARE(g401, 6.0);
        QCOMPARE(q120, 0.0);
        QVERIFY(!przed.contains(kKomunikatC));
        QCOMPARE(po.count(kKomunikatC), 1);
    }

    // The layouts: from the period ending 2005-09-30 the rows (I, 110), (I, 100), W021, W022,
    // W080 to W094 and Z102, the longer texts of W020 and W070, no R5 on tabs A and B, H on row
    // 3; the fourth digit of a paragraph from "04"; the wording of the fixed rows, none for the
    // others.
    void layouts_data()
    {
        QTest::addColumn<QString>("rok");
        QTest::addColumn<QString>("okres");
        QTest::addColumn<bool>("postac2005");
        QTest::addColumn<bool>("par4");
        // The rows sit on the edges of the two rules: the last quarter without the fourth digit,
        // the last period of the earlier layout and the first of the 2005 one. The middle row has
        // the digit but not the new layout, which keeps the two rules apart.
        QTest::newRow("2003-12-31") << QStringLiteral("03") << QStringLiteral("4") << false << false;
        QTest::newRow("2005-06-30") << QStringLiteral("05") << QStringLiteral("2") << false << true;
        QTest::newRow("2005-09-30") << QStringLiteral("05") << QStringLiteral("3") << true << true;
    }
    void layouts()
    {
        QFETCH(QString, rok);
        QFETCH(QString, okres);
        QFETCH(bool, postac2005);
        QFETCH(bool, par4);
        Raport r(QStringLiteral("sqlite"), rok, okres);
        r.Wiersz("G", "401", 1, 0, 0, "1");
        QStringList kody;
        bool r5 = true, kolumnaPar4 = false, drugiZCyfra = false;
        int wierszH = 0;
        QString w020, w070;
        QStringList teksty;
        QVERIFY(r.WOknie([&](TfrmInpRB31QV* f) {
            for (db::MemTable* t : {f->TblA1, f->TblB1, f->TblC, f->TblD, f->TblE, f->TblF})
                kody << Kody(t);
            // True when either grid shows the column, so the false expected of the 2005 layout
            // needs it hidden in both.
            r5 = !f->GridA->isColumnHidden(f->GridA->columnOfField(QStringLiteral("R5"))) ||
                 !f->GridB1->isColumnHidden(f->GridB1->columnOfField(QStringLiteral("R5")));
            kolumnaPar4 = !f->GridA->isColumnHidden(f->GridA->columnOfField(QStringLiteral("PAR4")));
            QVERIFY(rb3x::ZnajdzWiersz(*f->TblA1, QStringLiteral("H"), QString()));
            wierszH = f->TblA1->RecNo();
            QVERIFY(rb3x::ZnajdzWiersz(*f->TblE, QStringLiteral("W"), QStringLiteral("020")));
            w020 = f->TblE->FieldByName(QStringLiteral("WYSZ")).AsString();
            QVERIFY(rb3x::ZnajdzWiersz(*f->TblE, QStringLiteral("W"), QStringLiteral("070")));
            w070 = f->TblE->FieldByName(QStringLiteral("WYSZ")).AsString();
            // The same paragraph with another fourth digit (the dictionary's check aside).
            TfrmInpRb3xQV::BezObslugiZdarzen bezZdarzen(*f);
            // The stored row is 401 with digit 1 and the new one is 401 with digit 2. Where the
            // digit counts they are two paragraphs; in 2003 it does not, and the second 401
            // clashes with the first.
            f->TblA->Append();
            f->TblA->FieldByName(QStringLiteral("PAR")).SetAsString(QStringLiteral("401"));
            f->TblA->FieldByName(QStringLiteral("PAR4")).SetAsString(QStringLiteral("2"));
            // A refused Post is one of the expected outcomes, so the exception is swallowed and
            // the verdict is read from the table instead: back in Browse with two rows means
            // accepted. After a refusal the row is still being edited and has to be cancelled
            // before the action goes on.
            try {
                f->TblA->Post();
            } catch (...) {
            }
            drugiZCyfra = f->TblA->State() == db::DataSetState::Browse && f->TblA->RecordCount() == 2;
            if (f->TblA->State() != db::DataSetState::Browse)
                f->TblA->Cancel();
            // The function is given no period, yet the text of W093 differs by layout, so it
            // relies on state outside its arguments and is asked while the window of the tested
            // period is open. "S100" is split into S and 100, "H" into H and an empty PAR. The
            // last seven codes must give no text.
            for (const char* k : {"S100", "Q111", "R210", "T100", "W093", "Z101", "G401", "M401", "I110", "K100", "P100", "H", "N"}) {
                QString t;
                PodajWyszczegolnienieRB31(QString::fromLatin1(k).left(1), QString::fromLatin1(k).mid(1), t);
                teksty << t;
            }
            f->ZapiszPrzyZamknieciu = false;
        }));
        const QStringList tylko2005{"I110", "I100", "W021", "W022", "W080", "W081", "W090", "W091", "W092", "W093", "W094", "Z102"};
        // Comparing with postac2005 checks both ways: each code must be present in the 2005 layout
        // and absent from the earlier ones.
        for (const QString& k : tylko2005)
            QVERIFY2(kody.contains(k) == postac2005, qPrintable(k));
        QCOMPARE(r5, !postac2005);
        QCOMPARE(wierszH, postac2005 ? 3 : 2);
        QCOMPARE(w020, postac2005 ? QStringLiteral("Należności netto") : QStringLiteral("Należności"));
        QCOMPARE(w070, postac2005 ? QStringLiteral("Stan środków obrotowych netto (W010+W020+W030-W040)")
                                  : QStringLiteral("Stan środków obrotowych netto"));
        QCOMPARE(kolumnaPar4, par4);
        QCOMPARE(drugiZCyfra, par4);
        QCOMPARE(teksty.mid(0, 6), (QStringList{"Wynik finansowy brutto  (H - N)", "  kwota zwolnienia od podatku dochodowego",
                                               "  wpłata  do budżetu", " - zysk", postac2005 ? "    składek na Fundusz Pracy" : "",
                                               "Wpłata z zysku do budżetu"}));
        QCOMPARE(teksty.mid(6), QStringList(7, QString()));
    }

    // Enter on the last amount of the row above H goes into editH, Enter there back to H's R1;
    // on the last cells Enter runs A -> B -> C -> D -> E -> F -> A.
    void enterRoutes()
    {
        Raport r(QStringLiteral("sqlite"), QStringLiteral("11"), QStringLiteral("4"));
        // A case is an object name, alone for an edit field or followed by the row and the column:
        // "GridA1 K100 R4" is row (K, 100), column R4. The order matters for editH and editN,
        // which do not switch the tab themselves and use the one the case before them left open.
        const QStringList przypadki{"GridA1 K100 R4", "editH", "GridA1 H R4", "GridB1 P100 R4", "editN", "GridB1 N R4", "GridC R110 R4",
                                    "GridD T210 R4", "GridE W094 R4", "GridF Z102 R4"};
        QStringList dokad;
        QVERIFY(r.WOknie([&](TfrmInpRB31QV* f) {
            f->resize(1000, 700);
            for (const QString& p : przypadki) {
                const QStringList c = p.split(u' ');
                QWidget* cel = f->findChild<QWidget*>(c[0]);
                QVERIFY2(cel, qPrintable(p));
                if (auto* g = qobject_cast<ui::DataGrid*>(cel)) {
                    // The tab holding the grid is brought forward first, since a widget on a
                    // hidden page cannot take the focus.
                    for (int i = 0; i < f->PCtrl->count(); ++i)
                        if (f->PCtrl->widget(i)->isAncestorOf(g))
                            f->PCtrl->setCurrentIndex(i);
                    QVERIFY2(rb3x::ZnajdzWiersz(*g->dataSet(), c[1].left(1), c[1].mid(1)), qPrintable(p));
                    UaktywnijGrid(g);
                    QCoreApplication::processEvents();
                    g->setSelectedIndex(g->columnOfField(c[2]));
                }
                QTest::keyClick(cel, Qt::Key_Return);
                QCoreApplication::processEvents();
                // The window's own focus widget is asked, not the application's, so the result
                // does not hang on the window being active on the desktop.
                QWidget* fokus = f->focusWidget();
                // The result is the tab index and the object name, plus the row and column for
                // GridA1 and GridB1, where Enter must land on a particular cell: Enter in editH
                // gives "0 GridA1 H R1". For the other grids only the name is compared.
                QString w = QString::number(f->PCtrl->currentIndex()) + u' ' + (fokus ? fokus->objectName() : QString());
                if (auto* g = qobject_cast<ui::DataGrid*>(fokus); g && (g == f->GridA1 || g == f->GridB1))
                    w += u' ' + g->dataSet()->FieldByName(QStringLiteral("KOD")).AsString() + u' ' +
                         (g->selectedField() ? g->selectedField()->FieldName() : QString());
                dokad << w;
            }
            f->ZapiszPrzyZamknieciu = false;
        }));
        QCOMPARE(dokad, (QStringList{"0 editH", "0 GridA1 H R1", "1 GridB", "1 editN", "1 GridB1 N R1", "2 GridC", "3 GridD", "4 GridE",
                                     "5 GridF", "0 GridA"}));
    }

    // A report stored with a paragraph twice shows the second as "_1" and is not saved until it
    // is corrected; without the right "Modyfikacja", or from the import buffer, nothing is
    // editable and closing saves nothing.
    void doubledAndReadOnly()
    {
        Raport r(QStringLiteral("sqlite"), QStringLiteral("11"), QStringLiteral("4"));
        r.Wiersz("G", "401", 1, 2, 0, "1");
        r.Wiersz("G", "401", 3, 4, 0, "1");
        QStringList kody;
        bool otwarte = false;
        QVERIFY(r.WOknie([&](TfrmInpRB31QV* f) {
            kody = Kody(f->TblA);
            f->accept();
            // A refused save has to leave the window open for the correction, so its visibility
            // right after accept is the sign of the refusal.
            otwarte = f->isVisible();
            f->ZapiszPrzyZamknieciu = false;
            f->UstawZmiany(false);
        }));
        QCOMPARE(kody, (QStringList{"G401", "G401_1"}));
        QVERIFY(otwarte);
        // The fixture stored only G rows, so an H row could come only from the window's save; none
        // means that nothing was written.
        QCOMPARE(r.st.s.Ile(QStringLiteral("SELECT COUNT(*) FROM QVRB31 WHERE IDSPRAW = ? AND KOD = 'H'"), {r.idSpraw}), 0);

        // The right is removed before the second window is opened, which then has to come up
        // read-only. That report has a single stored row, and the count of 1 below shows that
        // accept added no computed rows.
        r.st.s.Baza()->exec(QStringLiteral("DELETE FROM RIGHTS WHERE Opcja = 'Modyfikacja'"));
        Raport bez(QStringLiteral("sqlite"), QStringLiteral("11"), QStringLiteral("4"));
        bez.Wiersz("G", "401", 1, 2, 0, "1");
        bool edycja = true;
        QVERIFY(bez.WOknie([&](TfrmInpRB31QV* f) {
            for (ui::DataGrid* g : f->Siatki())
                edycja = edycja && g->options().testFlag(ui::GridOption::Editing);
            f->accept();
        }));
        // Put back ahead of the checks below, because a failed QVERIFY returns from the test at
        // once and the tests that follow need the right again.
        r.st.s.Baza()->exec(QStringLiteral("INSERT INTO RIGHTS (UserID, Grupa, Opcja, Val1, Operator) VALUES ('U1', 'Uprawnienia', "
                                           "'Modyfikacja', 'Tak', 'ADM')"));
        QVERIFY(!edycja);
        QCOMPARE(bez.st.s.Ile(QStringLiteral("SELECT COUNT(*) FROM QVRB31 WHERE IDSPRAW = ?"), {bez.idSpraw}), 1);
    }

    // A cancelled addressee saves and prints nothing; a missing template says so with its name; the
    // print button has no drop-down and "E-Podpis" stands beside it.
    void printing()
    {
        Raport r(QStringLiteral("sqlite"), QStringLiteral("11"), QStringLiteral("4"));
        r.Wiersz("G", "401", 1, 2, 0, "1");
        UstawWyborAdresata([] { return 2; });
        QTemporaryDir puste;
        // The destructor undoes both settings even when a failed check leaves the test early.
        // Being declared after puste, it runs first, so the template folder is reset before the
        // temporary directory is deleted.
        struct Przywroc {
            ~Przywroc()
            {
                UstawWyborAdresata(nullptr);
                UstawKatalogSzablonow(QString());
            }
        } przywroc;
        // The real templates are in place for the first attempt, so a refusal there comes from the
        // addressee and not from a missing file. The empty folder is switched in only for the
        // second attempt.
        UstawKatalogSzablonow(KatalogDanychProgramu() + QStringLiteral("/FRM"));
        bool wydrukowane = true, menu = true, podpis = false;
        QVERIFY(r.WOknie([&](TfrmInpRB31QV* f) {
            // An unsaved change: the stored amount must still be 1 afterwards, and a 99 in the
            // database would mean that the cancelled print had saved the report.
            Ustaw(f->TblA, QStringLiteral("G"), QStringLiteral("401"), "R1", 99);
            menu = f->Przyciski->BtnView->menu() != nullptr;
            podpis = f->findChild<QWidget*>(QStringLiteral("EPodpisDrukButton")) != nullptr;
            wydrukowane = f->DrukujSzablon(f->Szablon, false);
            UstawKatalogSzablonow(puste.path());
            f->BtnViewClick();
            f->ZapiszPrzyZamknieciu = false;
            f->UstawZmiany(false);
        }));
        QVERIFY(!wydrukowane);
        QVERIFY(!menu);
        QVERIFY(podpis);
        QCOMPARE(r.Kwota("G", "401", "R1"), 1.0);
        const QStringList k = r.st.Komunikaty();
        // Exactly one message, naming the template, also proves that the cancelled addressee was
        // passed over in silence.
        QVERIFY2(k.size() == 1 && k.first().contains(QStringLiteral("qv_frSprRB31")), qPrintable(k.join(u'|')));
    }

    // Both templates of each layout, from its own pages: the unit, a paragraph, H and N, S100 and
    // R200; the 2005 layout's part E with W080, the earlier one's without.
    void printout_data()
    {
        QTest::addColumn<QString>("szablon");
        QTest::addColumn<bool>("postac2005");
        for (const char* n : {"qv_frSprRB31.frf", "qv_frSprRB31_epodpis.frf"}) {
            QTest::addRow("%s 2005", n) << QString::fromLatin1(n) << true;
            QTest::addRow("%s earlier", n) << QString::fromLatin1(n) << false;
        }
    }
    void printout()
    {
        QFETCH(QString, szablon);
        QFETCH(bool, postac2005);
        wydruktest::UzyjSzablonowProgramu();
        struct Przywroc {
            ~Przywroc() { UstawKatalogSzablonow(QString()); }
        } przywroc;
        report::Report raport;
        QVERIFY(wydruktest::Wczytaj(raport, szablon));
        // One file holds the pages of both layouts, so the count is the same for every data row
        // and is taken before UstawStronyWydruku picks the pages of the period.
        QCOMPARE(raport.templ().pageCount(), 7);
        rb3xwydruk::Wydruk w;
        // W080 gets its data in both layouts, so its absence from the earlier printout can only be
        // the work of the page choice. The amounts are chosen to be recognisable in the text:
        // 1234.5 prints as "1 234,50", 4321.25 as "4 321,25" and 300 as "300,00".
        w.Podlacz(raport, TfrmInpRB31QV::ZbioryWydruku() << QStringLiteral("SrcRB31M"),
                  {{"SrcRB31G", "G", "083", 1234.5, 1000},
                   {"frRB31H", "H", "76615", 1234.5, 1000},
                   {"frRB31N", "N", "80011", 7, 600},
                   {"frRB31S100", "S", "100", 4321.25, 400},
                   {"frRB31R200", "R", "200", 9, 300},
                   {"frRB31W080", "W", "080", 8, 8}});
        TfrmInpRB31QV::UstawStronyWydruku(raport.templ(), postac2005);
        const QString t = testpdf::TekstPdf(raport);
        QStringList jest{"Szkoła Podstawowa nr 1 w Zielonej", "0830", "1 234,50", "H 76615", "N 80011", "S100", "4 321,25", "R200", "300,00"};
        if (postac2005)
            jest << QStringLiteral("W080");
        wydruktest::SprawdzTekst(t, jest, postac2005 ? QStringList{} : QStringList{QStringLiteral("W080")});
    }

    // The sheet in the folder "RB31" + year + unit: METRYKA and the six sections with their rows;
    // all reports: a sheet per unit with an RB31 of the same classification, and the window's own
    // report shown again afterwards.
    void workbook()
    {
        if (!openpyxl::available())
            QSKIP("openpyxl not available");
        Raport r(QStringLiteral("sqlite"), QStringLiteral("13"), QStringLiteral("4"));
        r.Wiersz("G", "401", 10, 20, 0, "1");
        r.Wiersz("Q", "110", 1, 2);
        // These amounts do not fit the formulas: H - N would give 20 in R4 of S100, not 4. The
        // workbook is expected to carry 3 and 4, that is the amounts as stored.
        r.Wiersz("S", "100", 3, 4);
        r.Wiersz("R", "200", 5, 6);
        r.Wiersz("T", "100", 1, 1);
        r.Wiersz("W", "010", 3, 4);
        r.Wiersz("Z", "100", 5, 6);
        // Unit 7 shares the classification 75095 with the window's report and unit 8 has 75011.
        // The export of all reports must take the first and leave out the second, which makes two
        // sheets with the window's own.
        for (int idQv : {7, 8}) {
            r.st.s.DodajJednostke(idQv, r.rok, r.okres);
            const int p = rb30::Plan(r.st.s, idQv, r.rok, r.okres, 0, QStringLiteral("12"), QStringLiteral("750"),
                                     idQv == 8 ? QStringLiteral("75011") : QStringLiteral("75095"), kTyp);
            const int w = rb30::Wersja(r.st.s, idQv, r.rok, r.okres, p, true, 0, kTyp);
            rb30::Wiersz(r.st.s, w, idQv, r.rok, r.okres, QStringLiteral("G"), QStringLiteral("092"), idQv, 0, 0, QStringLiteral("0"), kTabela);
        }
        const QString jeden = r.st.folder.filePath(QStringLiteral("rb31.xlsx"));
        const QString wszystkie = r.st.folder.filePath(QStringLiteral("rb31wszystkie.xlsx"));
        // The paths are handed out in the order of the two exports below: the single report first,
        // then all of them.
        ScriptedFileChooser pliki({jeden, wszystkie});
        QString folder;
        QStringList poEksporcie;
        QVERIFY(r.WOknie([&](TfrmInpRB31QV* f) {
            folder = f->Eksportdoxlsx1Click();
            f->Eksportwszystkichsprawozda1Click();
            // The other units' reports hold paragraph 092, so finding G401 alone shows that the
            // window has returned to its own report.
            poEksporcie = Kody(f->TblA);
        }));
        QVERIFY2(folder.endsWith(QStringLiteral("RB3113") + QString::number(kIdQv)), qPrintable(folder));
        QCOMPARE(poEksporcie, QStringList{QStringLiteral("G401")});
        const QJsonObject arkusze = oknatest::Arkusze(jeden);
        QCOMPARE(arkusze.size(), 1);
        QStringList wiersze;
        for (const QJsonValue& w : arkusze.begin().value().toArray())
            wiersze << oknatest::TekstyWiersza(w.toArray()).join(u'|');
        // A full row matches as it stands, while a heading such as "A.Przychody" needs only to
        // begin a row, as its text may go on. On failure the message lists all the rows found.
        for (const char* t : {"METRYKA", "A.Przychody", "G|401|1|10|20", "B.Koszty", "C.Rozliczenie wyniku",
                              "S|100|Wynik finansowy brutto  (H - N)|3|4", "Q|110|Podatek dochodowy od osób prawnych (ustalony)|1|2",
                              "R|200|Zysk do podziału  (S100-Q110-Q120)|5|6", "D.Podział zysku", "E.Stan", "F.Dane uzupełniające",
                              "Z|100|Podatek dochodowy od osób prawnych|5|6"})
            QVERIFY2(wiersze.contains(QString::fromUtf8(t)) || std::any_of(wiersze.begin(), wiersze.end(), [t](const QString& w) {
                         return w.startsWith(QString::fromUtf8(t));
                     }),
                     qPrintable(QString::fromUtf8(t) + QStringLiteral(" in ") + wiersze.join(u';')));
        bool ok = false;
        const QString nazwy = openpyxl::run(QStringLiteral("print(len(openpyxl.load_workbook(sys.argv[1]).sheetnames))\n"), {wszystkie}, &ok);
        QCOMPARE(nazwy.trimmed(), QStringLiteral("2"));
    }
    // The same on the server: the zeros written over the stored C amounts in one save.
    void tabCLockFirebird()
    {
        // Without a server the test is skipped, not failed. The empty INI value stands for the
        // missing entry, so the tab is locked here by the default.
        TESTDB_SKIP_UNAVAILABLE(QStringLiteral("firebird"));
        SprawdzBlokadeC(QStringLiteral("firebird"), QStringLiteral("2"), QString(), true);
    }

    void cleanupTestCase() { rb3xokno::Zwolnij(); }

private:
    void SprawdzBlokadeC(const QString& engine, const QString& okres, const QString& ini, bool zablokowana)
    {
        Raport r(engine, QStringLiteral("11"), okres);
        const QString plik = r.st.konfiguracja.PlikIni;
        // The file may hold the entry from an earlier data row; deleting it makes the case of the
        // missing entry real.
        QFile::remove(plik);
        if (!ini.isEmpty())
            UstawIni(plik, ini);
        // The only income is 50 and there are no costs, so an unlocked tab computes S100 = 50 - 0
        // = 50. Q110 and R210 are stored non-zero, so that the zeros found after the save can come
        // only from the lock.
        r.Wiersz("G", "083", 0, 50);
        r.Wiersz("Q", "110", 0, 76);
        r.Wiersz("R", "210", 0, 5);
        bool edytowalna = false, blokada = false;
        double q110 = -1, s100 = -1;
        QString tytul;
        QStringList poPierwszej, poDrugiej;
        QVERIFY(r.WOknie([&](TfrmInpRB31QV* f) {
            blokada = f->ZakladkaCZablokowana();
            edytowalna = f->GridC->options().testFlag(ui::GridOption::Editing);
            // Read before the first activation: a locked tab has to show zeros from the opening
            // on, and only the message waits for the activation.
            q110 = Kwota(f->TblC, QStringLiteral("Q"), QStringLiteral("110"), "R4");
            s100 = Kwota(f->TblC, QStringLiteral("S"), QStringLiteral("100"), "R4");
            Aktywuj(f);
            tytul = f->windowTitle();
            poPierwszej = r.st.Komunikaty();
            // The second activation must add nothing, so the two lists are compared whole. The
            // title is read before accept, while the mark of unsaved changes is still on it.
            Aktywuj(f);
            poDrugiej = r.st.Komunikaty();
            f->accept();
        }));
        QCOMPARE(blokada, zablokowana);
        QCOMPARE(edytowalna, !zablokowana);
        if (ini.isEmpty())
            QCOMPARE(CzytajIni(plik), QStringLiteral("tak"));
        if (zablokowana) {
            QCOMPARE(q110, 0.0);
            QCOMPARE(s100, 0.0);
            QVERIFY(tytul.endsWith(QStringLiteral(" *")));
            QCOMPARE(poPierwszej.count(kKomunikatC), 1);
            QCOMPARE(poDrugiej, poPierwszej);
            // These amounts come from the database, unlike q110 and s100, which were read from the
            // window's tables, so they show what accept really stored.
            QCOMPARE(r.Kwota("Q", "110", "R4"), 0.0);
            QCOMPARE(r.Kwota("R", "210", "R4"), 0.0);
        } else {
            QCOMPARE(q110, 76.0);
            QCOMPARE(s100, 50.0);
            QVERIFY(!poPierwszej.contains(kKomunikatC));
            QCOMPARE(r.Kwota("Q", "110", "R4"), 76.0);
        }
    }
};

} // namespace rb31test

using rb31test::TestRb31Form;
TERAVO_TEST_MAIN(TestRb31Form, Widgets);
#include "tst_rb31_form.moc"
