// The Rb-33 window over stored reports: the layout and wording by period, the control numbers and
// totals of A, C and the receivables, the total row found however its blank PAR was stored, a
// fund's summary and its recomputations, and the rows a layout has no place for kept.

#include "TestMain.h"
#include "OknaTestowe.h"
#include "ScriptedFileChooser.h"
#include "../platform/xlsx/Openpyxl.h"
#include "Rb3xStanowisko.h"
#include "Rb30Testowe.h"
#include "Rb3xWydrukTestowy.h"

#include "reports/rb3x/RejestracjaRb3x.h"
#include "reports/rb3x/WyszczegolnienieRb3x.h"
#include "reports/rb3x/dmSprawQV_RB.h"
#include "reports/rb3x/rb33_34/FrmInpRB33QV.h"

#include "framework/entry/PasekPrzyciskow.h"
#include "framework/entry/uKontrolaKlasyfikacji.h"
#include "framework/printing/SzablonyWydrukow.h"

#include "core/services/WyborAdresata.h"

#include "platform/db/datasets/MemTable.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/DropDownToolButton.h"

#include <QJsonArray>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

namespace rb33test {

using rb30::kIdQv;
using rb30::Kody;

// Opens the Rb-33 entry window on stored reports of chosen periods and checks what it shows,
// computes and writes back. The period decides the layout, so Raport takes the year and quarter,
// makes the plan row and version, and gets its rows through Wiersz(). Kwoty() and Ustaw() work on
// the open form's tables, while Raport::Ile() counts what the database holds, which tells sums
// merely shown from sums stored. The workstation is shared between the tests, so changed settings
// are put back. QtTest runs the slots in the order of declaration, which the last test relies on.
const QString kTyp = QStringLiteral("RB33");
const QString kTabela = QStringLiteral("QVRB33");

// A stored Rb-33 of the fixture's unit in the period, on a plan row of its own.
struct Raport {
    oknatest::StanowiskoOkna& st;
    int podtyp = 0;
    int idSpraw = 0;
    QString rok, okres;

    Raport(const QString& rok_, const QString& okres_, const QString& val1 = QStringLiteral("2"), const QString& val2 = QString(),
           const QString& engine = QStringLiteral("sqlite"))
        : st(rb3xokno::Stanowisko(engine, kTyp)), rok(rok_), okres(okres_)
    {
        oknatest::UstawOkres(st.s, rok, okres);
        // Answers left over from an earlier report would otherwise be given to this one's
        // questions.
        st.odp.clear();
        podtyp = rb30::Plan(st.s, kIdQv, rok, okres, 0, val1, QStringLiteral("750"), QStringLiteral("75095"), kTyp);
        // VAL2 is set by a separate update, since the call to Plan() carries no such value. It has
        // to be in place before the window opens, because it decides whether the report is a
        // summary.
        st.s.Baza()->exec(QStringLiteral("UPDATE QVSPRAWPLAN SET VAL2 = ? WHERE PODTYP = ?"), {val2, podtyp});
        idSpraw = rb30::Wersja(st.s, kIdQv, rok, okres, podtyp, true, 0, kTyp);
    }
    // PAR is a QVariant so that the sums test can store it as a blank, an empty string or NULL. A
    // non-zero id sends the row to another version, as for the component in summary().
    void Wiersz(const char* kod, const QVariant& par, double r1, double r4 = 0, const char* par4 = "0", int id = 0)
    {
        testdb::insertRow(st.s.Baza(), kTabela,
                          {"IDSPRAW", "ID_QV", "ID_VEK", "ROK", "KWARTAL", "DZIAL", "ROZDZIAL", "RODZ", "KOD", "PAR", "R1", "R4", "R5", "PAR4", "UWAGI"},
                          {id ? id : idSpraw, kIdQv, magazyn::kIdVek, rok, okres, QStringLiteral("750"), QStringLiteral("75095"),
                           QStringLiteral("12"), QString::fromLatin1(kod), par, r1, r4, 0.0, QString::fromLatin1(par4), QString()});
    }
    bool WOknie(const std::function<void(TfrmInpRB33QV*)>& akcja)
    {
        const int p = podtyp;
        return oknatest::WOknie<TfrmInpRB33QV>(akcja, [p] { OtworzInpRB33(false, p, 0); });
    }
    // The condition is pasted into the SQL as it stands and has to be a complete expression; the
    // count is limited to this report's IDSPRAW, so components and other tests' reports stay out.
    int Ile(const QString& warunek) const
    {
        return st.s.Ile(QStringLiteral("SELECT COUNT(*) FROM QVRB33 WHERE IDSPRAW = ? AND ") + warunek, {idSpraw});
    }
};

// Gives "R1 R4" of a row, or "none" when there is no such row, so that a missing row cannot be
// taken for one with zero amounts. An empty par asks for the total row, whose PAR is blank. The
// table's current record moves to the row found.
QString Kwoty(db::MemTable* t, const QString& kod, const QString& par)
{
    if (!TfrmInpRB33QV::ZnajdzKodPar(*t, kod, par))
        return QStringLiteral("none");
    return QStringLiteral("%1 %2").arg(t->FieldByName(QStringLiteral("R1")).AsFloat()).arg(t->FieldByName(QStringLiteral("R4")).AsFloat());
}

// Changes one amount through Edit and Post. The form's totals follow by the time it returns:
// sums() reads (W, 070) straight after the last call. The row has to exist already; if it does
// not, QVERIFY returns from this function alone and the caller goes on.
void Ustaw(db::MemTable* t, const QString& kod, const QString& par, const char* pole, double kwota)
{
    QVERIFY(TfrmInpRB33QV::ZnajdzKodPar(*t, kod, par));
    t->Edit();
    t->FieldByName(QString::fromLatin1(pole)).SetAsFloat(kwota);
    t->Post();
}

class TestRb33Form : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { ZarejestrujRb3x(); }
    void cleanupTestCase() { rb3xokno::Zwolnij(); }

    // The second quarter of 2005 has A, B and C with R5; the third adds D1, D2, (I, 110),
    // (I, 100), "021" and "022" and hides R5; the 2017 wording only from 2017-12-01, and only in
    // the form.
    void gates_data()
    {
        QTest::addColumn<QString>("rok");
        QTest::addColumn<QString>("okres");
        QTest::addColumn<bool>("postac2005");
        QTest::addColumn<QStringList>("wierszeC");
        QTest::addColumn<QString>("tekst010");
        QTest::addColumn<QString>("tekst020");
        // The third quarter of 2005 adds "021" and "022" between "020" and "030", so both the set
        // of rows and their order are compared.
        const QStringList dawne{"W010", "W020", "W030", "W040", "W070"};
        const QStringList nowe{"W010", "W020", "W021", "W022", "W030", "W040", "W070"};
        const QString krotki = QStringLiteral("Środki pieniężne (w tym środki w kasie)");
        QTest::newRow("2005 Q2") << "05" << "2" << false << dawne << krotki << QStringLiteral("Należności");
        QTest::newRow("2005 Q3") << "05" << "3" << true << nowe << krotki << QStringLiteral("Należności netto");
        // This quarter ends on 2017-09-30, before the change of wording, while the next row's
        // quarter ends on 2017-12-31, after it.
        QTest::newRow("2017 Q3") << "17" << "3" << true << nowe << krotki << QStringLiteral("Należności netto");
        QTest::newRow("2017 Q4") << "17" << "4" << true << nowe
                                 << QStringLiteral("Środki pieniężne (w tym: środki w kasie, wolne środki przekazane Ministrowi Finansów)")
                                 << QStringLiteral("Należności netto (pomniejszone o odpis aktualizujący)");
    }
    void gates()
    {
        QFETCH(QString, rok);
        QFETCH(QString, okres);
        QFETCH(bool, postac2005);
        QFETCH(QStringList, wierszeC);
        QFETCH(QString, tekst010);
        QFETCH(QString, tekst020);
        Raport r(rok, okres);
        // Each flag starts opposite to what its check expects, so an action that did not run fails
        // in both layouts.
        bool zakladkaD1 = !postac2005, zakladkaD2 = !postac2005, r5 = postac2005;
        QStringList c, a1, b1;
        QString t010, t020, krotki;
        QVERIFY(r.WOknie([&](TfrmInpRB33QV* f) {
            // The tab is looked up through the grid's parent page, which keeps the check
            // independent of the tab's position.
            zakladkaD1 = f->PCtrl->isTabVisible(f->PCtrl->indexOf(f->GridX->parentWidget()));
            zakladkaD2 = f->PCtrl->isTabVisible(f->PCtrl->indexOf(f->GridY->parentWidget()));
            r5 = f->GridA->column(f->GridA->columnOfField(QStringLiteral("R5"))).visible;
            c = Kody(f->TblC);
            a1 = Kody(f->TblA1);
            b1 = Kody(f->TblB1);
            QVERIFY(rb3x::ZnajdzWiersz(*f->TblC, QStringLiteral("W"), QStringLiteral("010")));
            t010 = f->TblC->FieldByName(QStringLiteral("WYSZ")).AsString();
            QVERIFY(rb3x::ZnajdzWiersz(*f->TblC, QStringLiteral("W"), QStringLiteral("020")));
            t020 = f->TblC->FieldByName(QStringLiteral("WYSZ")).AsString();
            // Asked for outside the form's table, the wording of "010" stays short in all four
            // periods, also where the form shows the long one.
            PodajWyszczegolnienieRB33(QStringLiteral("W"), QStringLiteral("010"), krotki);
            f->ZapiszPrzyZamknieciu = false;
            f->UstawZmiany(false);
        }));
        QCOMPARE(zakladkaD1, postac2005);
        QCOMPARE(zakladkaD2, postac2005);
        QCOMPARE(r5, !postac2005);
        QCOMPARE(c, wierszeC);
        QCOMPARE(a1.contains(QStringLiteral("I110")), postac2005);
        QCOMPARE(b1.contains(QStringLiteral("I100")), postac2005);
        QCOMPARE(t010, tekst010);
        QCOMPARE(t020, tekst020);
        QCOMPARE(krotki, QStringLiteral("Środki pieniężne (w tym środki w kasie)"));
    }

    // VAL2 "Zbiorcze" makes a summary ("Przelicz ..." for "Korekta"), edited like any report;
    // "zbiorcze" does not. "&Przelicz (bez zapisu)" then closing stores nothing; the approval of
    // the summary, its component still open, stores the recomputed sums and goes on to approve.
    void summary()
    {
        // The lower-case spelling has to leave an ordinary report: the match on "Zbiorcze" is
        // case-sensitive.
        Raport maly(QStringLiteral("11"), QStringLiteral("2"), QStringLiteral("2"), QStringLiteral("zbiorcze"));
        bool przeliczMaly = true;
        QVERIFY(maly.WOknie([&](TfrmInpRB33QV* f) {
            przeliczMaly = f->BtnPrzelZ->isVisibleTo(f);
            f->ZapiszPrzyZamknieciu = false;
        }));
        QVERIFY(!przeliczMaly);

        Raport r(QStringLiteral("11"), QStringLiteral("2"), QStringLiteral("2"), QStringLiteral("Zbiorcze"));
        // The summary starts with 5 and 5 stored while its component holds 40 and 30, so the two
        // pairs tell stored amounts from recomputed ones.
        r.Wiersz("G", QStringLiteral("097"), 5, 5);
        // The summary's PODTYP goes in as IVAL4, which links this plan row to it as a component.
        const int p = rb30::Plan(r.st.s, kIdQv, r.rok, r.okres, r.podtyp, QStringLiteral("3"), QStringLiteral("750"),
                                 QStringLiteral("75095"), kTyp);
        const int w = rb30::Wersja(r.st.s, kIdQv, r.rok, r.okres, p, true, 0, kTyp);
        r.Wiersz("G", QStringLiteral("097"), 40, 30, "0", w);
        bool przelicz = false, korekta = true, edytowalne = false, zmieniony = true;
        QString poPrzeliczeniu;
        QVERIFY(r.WOknie([&](TfrmInpRB33QV* f) {
            przelicz = f->BtnPrzelZ->isVisibleTo(f);
            korekta = f->Przyciski->BtnKor->isVisibleTo(f);
            edytowalne = f->GridA->options().testFlag(ui::GridOption::Editing);
            f->mnuPrzel->trigger();
            // The recomputation must not count as a change. The closing settings are left alone in
            // this window on purpose of the check: closing it has to store nothing by itself.
            zmieniony = f->Zmieniony;
            poPrzeliczeniu = Kwoty(f->TblA, QStringLiteral("G"), QStringLiteral("097"));
        }));
        QVERIFY(przelicz);
        QVERIFY(!korekta);
        QVERIFY(edytowalne);
        QVERIFY(!zmieniony);
        QCOMPARE(poPrzeliczeniu, QStringLiteral("40 30"));
        // The screen showed 40 and 30 a moment ago, yet the table still has the old 5.
        QCOMPARE(r.Ile(QStringLiteral("KOD = 'G' AND R1 = 5")), 1);
        QCOMPARE(r.Ile(QStringLiteral("KOD = 'G' AND R1 = 40")), 0);

        // The printout after "&Przelicz (bez zapisu)" reads what the screen shows.
        UstawKatalogSzablonow(KatalogDanychProgramu() + QStringLiteral("/FRM"));
        UstawWyborAdresata([] { return 1; });
        // Covers the approval below as well as the printout, and runs even when a check leaves the
        // test early.
        struct Przywroc {
            ~Przywroc()
            {
                UstawWyborAdresata(nullptr);
                UstawKatalogSzablonow(QString());
            }
        } przywroc;
        QString okno;
        bool wydrukowane = false;
        QVERIFY(r.WOknie([&](TfrmInpRB33QV* f) {
            f->mnuPrzel->trigger();
            // Arranged before the print call, because the window to be closed is opened inside
            // that call.
            oknatest::ZamknijNastepneOkno(f, &okno);
            wydrukowane = f->DrukujSzablon(f->Szablon, false);
            f->ZapiszPrzyZamknieciu = false;
        }));
        QVERIFY(wydrukowane);
        // Printing has stored the recomputed sums first, although saving on close was switched
        // off; this is how the printout comes to agree with the screen.
        QCOMPARE(r.Ile(QStringLiteral("KOD = 'G' AND R1 = 40 AND R4 = 30")), 1);
        // Puts the old amounts back, since the print has just stored 40 and 30 and the approval's
        // own saving could not be told from it.
        r.st.s.Baza()->exec(QStringLiteral("UPDATE QVRB33 SET R1 = 5, R4 = 5 WHERE IDSPRAW = ? AND KOD = 'G'"), {r.idSpraw});

        r.st.odp.clear();
        QString podglad;
        QVERIFY(r.WOknie([&](TfrmInpRB33QV* f) {
            f->mnuPrzel->trigger();
            // Closes the approval wizard as soon as it appears and keeps its name, which shows how
            // far the approval went.
            oknatest::ZamknijNastepneOkno(f, &podglad);
            f->BtnZakonczClick();
            f->ZapiszPrzyZamknieciu = false;
        }));
        // Found again after the reset to 5 and 5, so it was the approval that stored the sums.
        QCOMPARE(r.Ile(QStringLiteral("KOD = 'G' AND R1 = 40 AND R4 = 30")), 1);
        // The approval goes on to its wizard with the component still open, nothing refused.
        QCOMPARE(podglad, QStringLiteral("TfrmZatwWizQV"));
        QVERIFY2(r.st.Komunikaty().isEmpty(), qPrintable(r.st.Komunikaty().join(u'|')));
    }

    // Enter at the end of a tab: C goes on to D1 in the 2005 layout (to A before it), D1's total
    // to D2, D2's to A; the row before H to editH.
    void enterRoutes_data()
    {
        QTest::addColumn<QString>("rok");
        QTest::addColumn<QString>("okres");
        QTest::addColumn<QStringList>("przypadki");
        QTest::addColumn<QStringList>("cele");
        // A case reads "grid row column" and a goal "tab index, focused widget". The column is the
        // last one shown, R4 here and R5 on tab A in the earlier layout. "X" and "Y" without
        // digits are the total rows with a blank PAR.
        QTest::newRow("2005 layout") << QStringLiteral("11") << QStringLiteral("2")
                                     << QStringList{"GridA1 K100 R4", "GridC W070 R4", "GridX1 X R4", "GridY1 Y R4"}
                                     << QStringList{"0 editH", "3 GridX", "4 GridY", "0 GridA"};
        QTest::newRow("earlier layout") << QStringLiteral("05") << QStringLiteral("2") << QStringList{"GridA1 K100 R5", "GridC W070 R4"}
                                        << QStringList{"0 editH", "0 GridA"};
    }
    void enterRoutes()
    {
        QFETCH(QString, rok);
        QFETCH(QString, okres);
        QFETCH(QStringList, przypadki);
        QFETCH(QStringList, cele);
        Raport r(rok, okres);
        QStringList dokad;
        QVERIFY(r.WOknie([&](TfrmInpRB33QV* f) {
            f->resize(1000, 700);
            for (const QString& p : przypadki) {
                const QStringList c = p.split(u' ');
                auto* g = f->findChild<ui::DataGrid*>(c[0]);
                QVERIFY2(g, qPrintable(p));
                // The grid's page has to be the current one before the grid can take the focus.
                f->PCtrl->setCurrentIndex(f->PCtrl->indexOf(g->parentWidget()));
                // The first character is KOD and the rest PAR: "K100" gives (K, 100), and "X"
                // gives X with an empty PAR.
                QVERIFY2(TfrmInpRB33QV::ZnajdzKodPar(*g->dataSet(), c[1].left(1), c[1].mid(1)), qPrintable(p));
                UaktywnijGrid(g);
                // Lets the pending focus and selection events finish, so that they do not undo the
                // column chosen next.
                QCoreApplication::processEvents();
                g->setSelectedIndex(g->columnOfField(c[2]));
                QTest::keyClick(g, Qt::Key_Return);
                QCoreApplication::processEvents();
                // focusWidget() of the form gives the child that last received the focus within
                // it, so the check does not depend on the window being the active one on the
                // desktop.
                QWidget* fokus = f->focusWidget();
                dokad << QString::number(f->PCtrl->currentIndex()) + u' ' + (fokus ? fokus->objectName() : QString());
            }
            f->ZapiszPrzyZamknieciu = false;
            f->UstawZmiany(false);
        }));
        QCOMPARE(dokad, cele);
    }

    // The shipped template: the 2005 layout prints parts A to D2 (the total row of D1 under its
    // name), the earlier one A with R5 and C with "Należności"; the pages of the other layout off.
    void printout_data()
    {
        QTest::addColumn<bool>("postac2005");
        QTest::addColumn<QStringList>("jest");
        QTest::addColumn<QStringList>("brak");
        // The text that has to be absent is H's line with a third amount, 0,00 for R5, which
        // belongs to the earlier layout. The 175,00 is the total row of D1.
        QTest::newRow("2005") << true << QStringList{"D1. NALEŻNOŚCI", "D2. ZOBOWIĄZANIA", "175,00", "H 77738", "Należności netto"}
                              << QStringList{"Przychody razem (liczba kontrolna) 12,50 10,00 0,00"};
        // "Należności" is also a part of "Należności netto", so the longer text is listed as
        // absent to show that the earlier wording was printed.
        QTest::newRow("before 2005") << false << QStringList{"H 77738", "C. STAN", "Należności"}
                                     << QStringList{"D1. NALEŻNOŚCI", "175,00", "Należności netto"};
    }
    void printout()
    {
        QFETCH(bool, postac2005);
        QFETCH(QStringList, jest);
        QFETCH(QStringList, brak);
        wydruktest::UzyjSzablonowProgramu();
        struct Przywroc {
            ~Przywroc() { UstawKatalogSzablonow(QString()); }
        } przywroc;
        for (const char* szablon : {"qv_frSprRB33.frf", "qv_frSprRB33_epodpis.frf"}) {
            report::Report raport;
            QVERIFY(wydruktest::Wczytaj(raport, QString::fromLatin1(szablon)));
            // Both templates have the same six pages, and UstawStronyWydruku() below switches
            // among them by layout.
            QCOMPARE(raport.templ().pageCount(), 6);
            rb3xwydruk::Wydruk w;
            // The form's own list of datasets is extended by three names that the template also
            // uses. In the entries that follow, the total row of D1 has a single blank as its PAR,
            // the way the form stores it.
            w.Podlacz(raport, TfrmInpRB33QV::ZbioryWydruku() << QStringLiteral("frDBDataSetaG") << QStringLiteral("frDBDataSetM")
                                                              << QStringLiteral("frdsY"),
                      {{"frDBDataSetaG", "G", "097", 12.5, 10},
                       {"frRB33H", "H", "77738", 12.5, 10},
                       {"frdsX", "X", "097", 150, 0},
                       {"frRB33XRAZEM", "X", " ", 175, 0},
                       {"frRB33W020", "W", "020", 20, 20}});
            // Has to come before the text is taken from the rendered report, as pages switched off
            // later would already be in it.
            TfrmInpRB33QV::UstawStronyWydruku(raport.templ(), postac2005);
            const QString t = testpdf::TekstPdf(raport);
            QStringList jestTu = jest, brakTu = brak;
            wydruktest::SprawdzTekst(t, jestTu, brakTu);
        }
    }

    // The sheet: D1 and D2 in every period, without (X, 100) or the total where the report has
    // none; C with the short wording after 2017-12-01.
    void workbook()
    {
        // The written workbook is read back with openpyxl, so without it there is nothing to
        // compare.
        if (!openpyxl::available())
            QSKIP("openpyxl not available");
        Raport r(QStringLiteral("17"), QStringLiteral("4"));
        r.Wiersz("X", QStringLiteral("097"), 1, 2);
        r.Wiersz("Y", QStringLiteral("401"), 3, 4, "1");
        r.Wiersz("W", QStringLiteral("010"), 5, 6);
        r.st.konfiguracja.EksportXlsx = true;
        const QString jeden = r.st.folder.filePath(QStringLiteral("rb33.xlsx"));
        // Answers the file dialog with the prepared path, in the workstation's own folder.
        ScriptedFileChooser pliki({jeden});
        QVERIFY(r.WOknie([&](TfrmInpRB33QV* f) {
            f->Eksportdoxlsx1Click();
            f->ZapiszPrzyZamknieciu = false;
            f->UstawZmiany(false);
        }));
        // Switched off again before the checks, because the configuration is shared with the tests
        // that follow.
        r.st.konfiguracja.EksportXlsx = false;
        const QJsonObject arkusze = oknatest::Arkusze(jeden);
        QCOMPARE(arkusze.size(), 1);
        QStringList wiersze;
        // A sheet row is reduced to its first three cells joined with "|". A title row becomes
        // "D1.Należności||", a paragraph "X|097|0", and a row of C has its wording in the third
        // place.
        for (const QJsonValue& w : arkusze.begin()->toArray())
            wiersze << w.toArray().first().toString() + u'|' + w.toArray().at(1).toString() + u'|' + w.toArray().at(2).toString();
        // Gives the index of a part's title row, or -1 when it is missing, which the comparisons
        // below reject.
        const auto od = [&](const char* tytul) { return wiersze.indexOf(QString::fromUtf8(tytul) + QStringLiteral("||")); };
        QVERIFY2(od("D1.Należności") > 0 && od("D2.Zobowiązania") > od("D1.Należności"), qPrintable(wiersze.join(u';')));
        // A title row, the grid's column titles, then only the paragraph row: none of (X, 100) or the total.
        QCOMPARE(wiersze.mid(od("D1.Należności") + 2, 2), (QStringList{"X|097|0", "D2.Zobowiązania||"}));
        // The period is the fourth quarter of 2017, for which the form itself shows the long
        // wording.
        QVERIFY(wiersze.contains(QStringLiteral("W|010|Środki pieniężne (w tym środki w kasie)")));
    }

    // Before the 2005 layout the receivables' rows have no tab: they are kept and written back.
    void rowsWithoutAPlace()
    {
        Raport r(QStringLiteral("05"), QStringLiteral("2"));
        r.Wiersz("X", QStringLiteral("097"), 3, 4);
        r.Wiersz("I", QStringLiteral("110"), 6, 7);
        QVERIFY(r.WOknie([&](TfrmInpRB33QV* f) {
            // Nothing was typed, so the report is marked as changed by hand to make accept() write
            // it.
            f->UstawZmiany(true);
            f->accept();
        }));
        QCOMPARE(r.Ile(QStringLiteral("KOD = 'X' AND PAR = '097' AND R1 = 3 AND R4 = 4")), 1);
        QCOMPARE(r.Ile(QStringLiteral("KOD = 'I' AND PAR = '110' AND R1 = 6")), 1);
        QCOMPARE(r.Ile(QStringLiteral("KOD = 'H'")), 1);
    }

    // Last, as its Firebird row takes the suite's workstation to that mode.
    // H: 2 + 750 + 75095 + 970 + 921; C: 070 = 010 + 020 + 030 - 040 in both columns; D1: the
    // paragraphs and (X, 100) into the total row, stored with a single blank and found again
    // however its PAR was stored.
    void sums_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<QVariant>("parRazem");
        QTest::newRow("blank") << QStringLiteral("sqlite") << QVariant(QStringLiteral(" "));
        QTest::newRow("empty") << QStringLiteral("sqlite") << QVariant(QString());
        // A null QVariant of the string type, which is stored as NULL and not as an empty string.
        QTest::newRow("null") << QStringLiteral("sqlite") << QVariant(QMetaType(QMetaType::QString));
        QTest::newRow("firebird") << QStringLiteral("firebird") << QVariant(QStringLiteral(" "));
    }
    void sums()
    {
        QFETCH(QString, engine);
        QFETCH(QVariant, parRazem);
        TESTDB_SKIP_UNAVAILABLE(engine);
        Raport r(QStringLiteral("11"), QStringLiteral("2"), QStringLiteral("2"), QString(), engine);
        // PAR followed by PAR4 enters the control number: "097" with "0" adds 970 and "092" with
        // "1" adds 921, so H is 2 + 750 + 75095 + 970 + 921 = 77738.
        r.Wiersz("G", QStringLiteral("097"), 1, 1, "0");
        r.Wiersz("G", QStringLiteral("092"), 2, 2, "1");
        r.Wiersz("X", QStringLiteral("097"), 100, 0, "0");
        r.Wiersz("X", QStringLiteral("092"), 50, 0, "1");
        r.Wiersz("X", QStringLiteral("100"), 25, 0, "0");
        // The stored 7 is wrong by intent: the window has to find this row and replace the amount
        // with 100 + 50 + 25 = 175.
        r.Wiersz("X", parRazem, 7, 0, "0");
        QString h, edycja, w070, razem, x;
        QVERIFY(r.WOknie([&](TfrmInpRB33QV* f) {
            QVERIFY(f->AutoSum);
            QVERIFY(rb3x::ZnajdzWiersz(*f->TblA1, QStringLiteral("H"), QString()));
            h = f->TblA1->FieldByName(QStringLiteral("PAR")).AsString().trimmed();
            edycja = f->editH->text();
            // (W, 070) becomes 10 + 20 + 30 - 15 = 45, the same in both columns.
            const std::pair<const char*, double> c[] = {{"010", 10}, {"020", 20}, {"030", 30}, {"040", 15}};
            for (const auto& [par, kwota] : c) {
                Ustaw(f->TblC, QStringLiteral("W"), QString::fromLatin1(par), "R1", kwota);
                Ustaw(f->TblC, QStringLiteral("W"), QString::fromLatin1(par), "R4", kwota);
            }
            w070 = Kwoty(f->TblC, QStringLiteral("W"), QStringLiteral("070"));
            razem = Kwoty(f->TblX1, QStringLiteral("X"), QString());
            x = Kody(f->TblX).join(u',');
            // A screenshot of tab D1 is saved when TERAVO_ZRZUTY names a directory; without the
            // variable the step is skipped and the checks are the same.
            if (const QString katalog = qEnvironmentVariable("TERAVO_ZRZUTY"); !katalog.isEmpty()) {
                f->PCtrl->setCurrentIndex(f->PCtrl->indexOf(f->GridX->parentWidget()));
                QCoreApplication::processEvents();
                f->grab().save(katalog + QStringLiteral("/75-rb33-zakladka-d1.png"));
            }
            f->UstawZmiany(true);
            f->accept();
        }));
        QCOMPARE(h, QStringLiteral("77738"));
        QCOMPARE(edycja, h);
        QCOMPARE(w070, QStringLiteral("45 45"));
        // The paragraphs come sorted although "097" was stored first, and (X, 100) is not among
        // them.
        QCOMPARE(x, QStringLiteral("X092,X097"));
        QCOMPARE(razem, QStringLiteral("175 0"));
        // COALESCE with TRIM treats NULL, an empty string and blanks alike, so one condition
        // serves each data row.
        QCOMPARE(r.Ile(QStringLiteral("KOD = 'X' AND COALESCE(TRIM(PAR), '') = '' AND R1 = 175")), 1);
        // Two paragraphs, (X, 100) and the total. A fifth row would mean that the total's PAR had
        // not been recognised and a second total was added beside it.
        QCOMPARE(r.Ile(QStringLiteral("KOD = 'X'")), 4);
        // The control number is stored in H's PAR, not just shown in the edit field.
        QCOMPARE(r.Ile(QStringLiteral("KOD = 'H' AND PAR = '77738'")), 1);
    }
};

} // namespace rb33test

using rb33test::TestRb33Form;
TERAVO_TEST_MAIN(TestRb33Form, Widgets);
#include "tst_rb33_form.moc"
