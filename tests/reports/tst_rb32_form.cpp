// The Rb-32 window over stored reports: the control numbers and totals, the summary and its
// recomputation, the read-only state after an approved report, what it leaves out (the workbook,
// the group's sums), the doubled paragraph, the print's refusals and both templates rendered.

#include "TestMain.h"
#include "OknaTestowe.h"
#include "Rb3xStanowisko.h"
#include "Rb30Testowe.h"
#include "Rb3xWydrukTestowy.h"

#include "reports/rb3x/RejestracjaRb3x.h"
#include "reports/rb3x/dmSprawQV_RB.h"
#include "reports/rb3x/rb31_32/FrmInpRB32QV.h"

#include "framework/entry/PasekPrzyciskow.h"
#include "framework/printing/SzablonyWydrukow.h"

#include "core/services/WyborAdresata.h"

#include "platform/db/datasets/MemTable.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/DropDownToolButton.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>


namespace rb32test {

using rb30::kIdQv;
using rb30::Kody;
using rb30::Ustaw;

// Drives the Rb-32 entry window against reports that the tests write straight into the database. A
// Raport makes a plan row and a report version, Wiersz() adds stored rows, and WOknie() opens the
// window and runs a lambda against the live form. The lambdas copy what they see into locals; the
// checks then use those copies or count rows in QVRB32. The workstation is shared and freed at the
// end, so a test that changes its settings or rights puts them back. The printout test does
// without the window and feeds the templates directly.
const QString kTyp = QStringLiteral("RB32");
const QString kTabela = QStringLiteral("QVRB32");

oknatest::StanowiskoOkna& Stanowisko(const QString& engine)
{
    return rb3xokno::Stanowisko(engine, kTyp);
}

// A stored Rb-32 of the fixture's unit in the period "11" quarter 2, on a plan row of its own.
struct Raport {
    // A reference to the shared workstation, which outlives the Raport: settings and database rows
    // left behind are still there for the next test.
    oknatest::StanowiskoOkna& st;
    int podtyp = 0;
    int idSpraw = 0;
    const QString rok = QStringLiteral("11"), okres = QStringLiteral("2");

    explicit Raport(const QString& engine, const QString& val1 = QStringLiteral("12"), int ival4 = 0, const QString& rozdzial = QStringLiteral("75095"))
        : st(Stanowisko(engine))
    {
        oknatest::UstawOkres(st.s, rok, okres);
        // Drops answers left queued by an earlier test. A test that needs an answer therefore
        // queues it after building its Raport, as summary() does.
        st.odp.clear();
        // The PODTYP returned here ties the rest together: the version is made under it and the
        // window is opened by it. With ival4 -1 the plan row is a summary; a component carries the
        // summary's PODTYP in that same place.
        podtyp = rb30::Plan(st.s, kIdQv, rok, okres, ival4, val1, QStringLiteral("750"), rozdzial, kTyp);
        idSpraw = rb30::Wersja(st.s, kIdQv, rok, okres, podtyp, true, 0, kTyp);
    }
    // A stored row of QVRB32, which has no R5.
    void Wiersz(const char* kod, const char* par, double r1, double r4 = 0, const char* par4 = "0", int id = 0)
    {
        // A non-zero id puts the row into another report version, which is how summary() fills its
        // components. DZIAL and ROZDZIAL are fixed here and do not follow the rozdzial given to
        // the plan row.
        testdb::insertRow(st.s.Baza(), kTabela,
                          {"IDSPRAW", "ID_QV", "ID_VEK", "ROK", "KWARTAL", "DZIAL", "ROZDZIAL", "RODZ", "KOD", "PAR", "R1", "R4", "PAR4", "UWAGI"},
                          {id ? id : idSpraw, kIdQv, magazyn::kIdVek, rok, okres, QStringLiteral("750"), QStringLiteral("75095"),
                           QStringLiteral("12"), QString::fromLatin1(kod), QString::fromLatin1(par), r1, r4, QString::fromLatin1(par4), QString()});
    }
    bool WOknie(const std::function<void(TfrmInpRB32QV*)>& akcja)
    {
        // The last argument of OtworzInpRB32 is a BUF_ID, 0 for a report read from the proper
        // tables; readOnlyStates() opens one from the buffer with true and 7.
        const int p = podtyp;
        return oknatest::WOknie<TfrmInpRB32QV>(akcja, [p] { OtworzInpRB32(false, p, 0); });
    }
};

// Gives a row as PAR, R1 and R4 in one string, so (K, 110) with 5 and 6 reads "110 5 6". It moves
// the table's current record. A missing row gives an empty string and so fails the comparison. H
// and N are looked up without par, because their PAR holds the computed control number.
QString Wiersz(db::MemTable* t, const QString& kod, const QString& par = QString())
{
    if (!rb3x::ZnajdzWiersz(*t, kod, par))
        return {};
    return QStringLiteral("%1 %2 %3")
        .arg(t->FieldByName(QStringLiteral("PAR")).AsString().trimmed())
        .arg(t->FieldByName(QStringLiteral("R1")).AsFloat())
        .arg(t->FieldByName(QStringLiteral("R4")).AsFloat());
}

class TestRb32Form : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { ZarejestrujRb3x(); }
    void cleanupTestCase() { rb3xokno::Zwolnij(); }

    // H's control number: the plan row's VAL1 + DZIAL + ROZDZIAL (a non-numeric symbol adding 0;
    // a plan row without a symbol leaves the report closed to typing) and PAR followed by PAR4 of every paragraph ("2010" with "1" adding 20101, "201"
    // with none 201); an empty tab A gives zero sums and (L, 190) = (K, 110); B likewise.
    void sums_data()
    {
        QTest::addColumn<QString>("val1");
        QTest::addColumn<bool>("paragrafy");
        QTest::addColumn<QString>("h");
        QTest::addColumn<QString>("l190");
        // 12 + 750 + 75095 = 75857. There are no G rows, so H sums to 0 and 0, and (L, 190)
        // repeats the 5 and 6 of (K, 110).
        QTest::newRow("empty tab A") << QStringLiteral("12") << false << QStringLiteral("75857 0 0") << QStringLiteral("190 5 6");
        // "a1" counts as 0, which leaves 750 + 75095 = 75845.
        QTest::newRow("symbol not a number") << QStringLiteral("a1") << false << QStringLiteral("75845 0 0") << QStringLiteral("190 5 6");
        // 75857 + 20101 + 201 = 96159. R1 is 1 + 2 = 3 and R4 is 1 + 3 = 4; with (K, 110) that
        // makes 5 + 3 = 8 and 6 + 4 = 10.
        QTest::newRow("paragraphs") << QStringLiteral("12") << true << QStringLiteral("96159 3 4") << QStringLiteral("190 8 10");
    }
    void sums()
    {
        QFETCH(QString, val1);
        QFETCH(bool, paragrafy);
        QFETCH(QString, h);
        QFETCH(QString, l190);
        Raport r(QStringLiteral("sqlite"), val1);
        r.Wiersz("K", "110", 5, 6);
        r.Wiersz("M", "401", 1, 2, "1");
        r.Wiersz("P", "120", 10, 20);
        if (paragrafy) {
            r.Wiersz("G", "2010", 1, 1, "1");
            r.Wiersz("G", "201", 2, 3, "");
        }
        QString wH, wL, wN, wS, edycja;
        // QVERIFY returns from the function it stands in. Inside the lambda a failure skips the
        // rest of the action, while the test body runs on to its own checks.
        QVERIFY(r.WOknie([&](TfrmInpRB32QV* f) {
            QVERIFY(f->AutoSum);
            wH = Wiersz(f->TblA1, QStringLiteral("H"));
            wL = Wiersz(f->TblA1, QStringLiteral("L"), QStringLiteral("190"));
            wN = Wiersz(f->TblB1, QStringLiteral("N"));
            wS = Wiersz(f->TblB1, QStringLiteral("S"), QStringLiteral("190"));
            edycja = f->editH->text();
            // With saving on close switched off and the change mark cleared, the window closes
            // without storing the computed totals.
            f->ZapiszPrzyZamknieciu = false;
            f->UstawZmiany(false);
        }));
        QCOMPARE(wH, h);
        // The edit field shows the control number alone, which is the first word of the row's
        // string.
        QCOMPARE(edycja, h.section(u' ', 0, 0));
        QCOMPARE(wL, l190);
        // N follows the same rule on tab B: 12 + 750 + 75095 + 4011 = 79868, and 79856 for "a1",
        // for which Liczba() has to give 0.
        QCOMPARE(wN, QStringLiteral("%1 1 2").arg(rb3x::Liczba(val1) + 750 + 75095 + 4011));
        // (S, 190) is N plus (P, 120): 1 + 10 = 11 and 2 + 20 = 22.
        QCOMPARE(wS, QStringLiteral("190 11 22"));
    }

    // No "Xlsx" and no question about a group's sums; a plain print button with "E-Podpis" beside
    // it; a cancelled addressee saves and prints nothing; a missing template says so by its name.
    void whatItLeavesOutAndPrinting()
    {
        Raport r(QStringLiteral("sqlite"));
        r.Wiersz("G", "083", 1, 2);
        // Export is switched on in the settings, so a hidden button is the doing of the Rb-32
        // window and not of the configuration.
        r.st.konfiguracja.EksportXlsx = true;
        const QVariant typQv = testdb::value(r.st.s.Baza(), QStringLiteral("SELECT TYP_QV FROM QVOBS WHERE ID_QV = ? AND ROK = ? AND OKRES = ?"),
                                             {kIdQv, r.rok, r.okres});
        // Without the type 'G' on the unit, the absence of a question about a group's sums would
        // show nothing.
        r.st.s.Baza()->exec(QStringLiteral("UPDATE QVOBS SET TYP_QV = 'G' WHERE ID_QV = ?"), {kIdQv});
        // 2 is a cancelled choice; the Rb-33 tests return 1 to go on with the printout.
        UstawWyborAdresata([] { return 2; });
        QTemporaryDir puste;
        // Restores in the destructor, which also runs when a check returns from the test early.
        // Being declared after r, it is destroyed before it, so its reference is still valid.
        struct Przywroc {
            Raport& r;
            QVariant typQv;
            ~Przywroc()
            {
                UstawWyborAdresata(nullptr);
                UstawKatalogSzablonow(QString());
                r.st.konfiguracja.EksportXlsx = false;
                r.st.s.Baza()->exec(QStringLiteral("UPDATE QVOBS SET TYP_QV = ? WHERE ID_QV = ?"), {typQv, kIdQv});
            }
        } przywroc{r, typQv};
        // The program's templates are in place for the first attempt, so that it is stopped by the
        // addressee and not by a missing file; the second attempt gets the empty directory.
        UstawKatalogSzablonow(KatalogDanychProgramu() + QStringLiteral("/FRM"));
        // The starting values are the ones the checks reject, so an action that did not run cannot
        // pass.
        bool xlsx = true, menu = true, podpis = false, wydrukowane = true;
        QStringList poOtwarciu;
        QVERIFY(r.WOknie([&](TfrmInpRB32QV* f) {
            // Taken before anything is pressed, so a question asked on opening would show up here.
            poOtwarciu = r.st.Komunikaty();
            xlsx = f->btnXlsx->isVisibleTo(f);
            menu = f->Przyciski->BtnView->menu() != nullptr;
            podpis = f->findChild<QWidget*>(QStringLiteral("EPodpisDrukButton")) != nullptr;
            // 99 is a marker put into the window's table: finding it in QVRB32 afterwards would
            // mean that the cancelled print had saved the report.
            Ustaw(f->TblA, QStringLiteral("G"), QStringLiteral("083"), "R1", 99);
            wydrukowane = f->DrukujSzablon(f->Szablon, false);
            UstawKatalogSzablonow(puste.path());
            // The addressee is still answered with a cancel, yet the missing template is reported,
            // so that message does not wait for a confirmed choice.
            f->BtnViewClick();
            f->ZapiszPrzyZamknieciu = false;
            f->UstawZmiany(false);
        }));
        QVERIFY2(poOtwarciu.isEmpty(), qPrintable(poOtwarciu.join(u'|')));
        QVERIFY(!xlsx);
        QVERIFY(!menu);
        QVERIFY(podpis);
        QVERIFY(!wydrukowane);
        QCOMPARE(r.st.s.Ile(QStringLiteral("SELECT COUNT(*) FROM QVRB32 WHERE IDSPRAW = ? AND R1 = 99"), {r.idSpraw}), 0);
        const QStringList k = r.st.Komunikaty();
        QVERIFY2(k.size() == 1 && k.first().contains(QStringLiteral("qv_frSprRB32")), qPrintable(k.join(u'|')));
    }

    // A stored paragraph twice shows the second as "_1" and the report is not saved until it is
    // corrected; an approved report leaves the next Rb-32 opened editable.
    void doubledAndAfterApproved()
    {
        Raport zatwierdzony(QStringLiteral("sqlite"));
        zatwierdzony.Wiersz("G", "083", 1, 2);
        // The approval is written straight into DATAZAK, without the approval wizard; the date is
        // enough for the window to open the report read-only.
        zatwierdzony.st.s.Baza()->exec(QStringLiteral("UPDATE QVSPRAWOZD SET DATAZAK = ? WHERE IDSPRAW = ?"),
                                       {QDate(2011, 7, 10), zatwierdzony.idSpraw});
        bool pierwszeEdytowalne = true;
        QVERIFY(zatwierdzony.WOknie([&](TfrmInpRB32QV* f) { pierwszeEdytowalne = f->GridA->options().testFlag(ui::GridOption::Editing); }));
        Raport r(QStringLiteral("sqlite"));
        r.Wiersz("G", "083", 1, 2);
        r.Wiersz("G", "083", 3, 4);
        QStringList kody;
        bool edytowalne = false, otwarte = false;
        QVERIFY(r.WOknie([&](TfrmInpRB32QV* f) {
            kody = Kody(f->TblA);
            // Both sides count: the grid has to offer editing and the table behind it has to
            // accept changes.
            edytowalne = f->GridA->options().testFlag(ui::GridOption::Editing) && f->TblA->CanModify();
            // The doubled "083" holds accept() back, so the window is still visible on the next
            // line. The two settings after that let it close without saving.
            f->accept();
            otwarte = f->isVisible();
            f->ZapiszPrzyZamknieciu = false;
            f->UstawZmiany(false);
        }));
        QVERIFY(!pierwszeEdytowalne);
        QVERIFY(edytowalne);
        QCOMPARE(kody, (QStringList{"G083", "G083_1"}));
        QVERIFY(otwarte);
        // The fixture wrote no H row and a save would add one, so its absence shows that nothing
        // was stored.
        QCOMPARE(r.st.s.Ile(QStringLiteral("SELECT COUNT(*) FROM QVRB32 WHERE IDSPRAW = ? AND KOD = 'H'"), {r.idSpraw}), 0);
    }

    // From the import buffer, or without the right "Modyfikacja", nothing is editable and closing
    // saves nothing.
    void readOnlyStates()
    {
        Raport r(QStringLiteral("sqlite"));
        db::Connection* bufor = r.st.s.Bufor({"BUF_QVSPRAWOZD", "BUF_QVSPRAWPLAN", "BUF_QVRB32", "BUF_QVUWAGI", "BUF_QVBLEDY",
                                              "BUF_QVSPRAWOZDPARAMS"});
        // The three buffer rows share BUF_ID 7; PODTYP 800 joins the plan row to the version and
        // IDSPRAW 900 the version to its QVRB32 row. The window is opened by 800 and 7.
        bufor->exec(QStringLiteral("INSERT INTO BUF_QVSPRAWPLAN (PODTYP, ID_VEK, ID_QV, ROK, KWARTAL, OKRES2, TYPSPR, DZIAL, ROZDZIAL, "
                                   "VAL1, IVAL4, BUF_ID) VALUES (800, ?, ?, '11', '2', 0, 'RB32', '750', '75095', '12', 0, 7)"),
                    {magazyn::kIdVek, kIdQv});
        bufor->exec(QStringLiteral("INSERT INTO BUF_QVSPRAWOZD (IDSPRAW, ID_QV, ID_VEK, ROK, OKRES, OKRES2, TYPSPR, PODTYP, CZAST, WERSJA, "
                                   "AUTOSUM, BUF_ID) VALUES (900, ?, ?, '11', '2', 0, 'RB32', 800, 0, 0, 'T', 7)"),
                    {kIdQv, magazyn::kIdVek});
        bufor->exec(QStringLiteral("INSERT INTO BUF_QVRB32 (IDSPRAW, IDD, KOD, PAR, PAR4, R1, R4, BUF_ID) VALUES (900, 7, 'G', '083', '0', 10, 0, 7)"));
        // True as soon as one grid offers editing or one dataset accepts changes, so the negated
        // checks need both closed in every grid that Siatki() lists.
        auto edytowalne = [](TfrmInpRB32QV* f) {
            bool e = false;
            for (ui::DataGrid* g : f->Siatki())
                e = e || g->options().testFlag(ui::GridOption::Editing) || g->dataSet()->CanModify();
            return e;
        };
        QStringList zBufora;
        bool edycjaBufora = true;
        QVERIFY(oknatest::WOknie<TfrmInpRB32QV>(
            [&](TfrmInpRB32QV* f) {
                zBufora = Kody(f->TblA);
                edycjaBufora = edytowalne(f);
                f->accept();
            },
            [] { OtworzInpRB32(true, 800, 7); }));
        QCOMPARE(zBufora, QStringList{QStringLiteral("G083")});
        QVERIFY(!edycjaBufora);
        QCOMPARE(r.st.s.Ile(QStringLiteral("SELECT COUNT(*) FROM QVRB32 WHERE IDSPRAW = 900")), 0);

        r.Wiersz("G", "083", 1, 2);
        r.st.s.Baza()->exec(QStringLiteral("DELETE FROM RIGHTS WHERE Opcja = 'Modyfikacja'"));
        bool edycja = true;
        QVERIFY(r.WOknie([&](TfrmInpRB32QV* f) {
            edycja = edytowalne(f);
            f->accept();
        }));
        // Put back ahead of the two checks below, so that their failure does not leave the
        // following tests without the right.
        r.st.s.Baza()->exec(QStringLiteral("INSERT INTO RIGHTS (UserID, Grupa, Opcja, Val1, Operator) VALUES ('U1', 'Uprawnienia', "
                                           "'Modyfikacja', 'Tak', 'ADM')"));
        QVERIFY(!edycja);
        // The one row is the paragraph written above; a save would have added others, such as H.
        QCOMPARE(r.st.s.Ile(QStringLiteral("SELECT COUNT(*) FROM QVRB32 WHERE IDSPRAW = ?"), {r.idSpraw}), 1);
    }

    // Both templates: the unit, a paragraph, H and N, (W, 020) on their pages, none switched off.
    void printout_data()
    {
        QTest::addColumn<QString>("szablon");
        QTest::newRow("plain") << QStringLiteral("qv_frSprRB32.frf");
        QTest::newRow("e-signed") << QStringLiteral("qv_frSprRB32_epodpis.frf");
    }
    void printout()
    {
        QFETCH(QString, szablon);
        wydruktest::UzyjSzablonowProgramu();
        struct Przywroc {
            ~Przywroc() { UstawKatalogSzablonow(QString()); }
        } przywroc;
        report::Report raport;
        QVERIFY(wydruktest::Wczytaj(raport, szablon));
        rb3xwydruk::Wydruk w;
        // An entry gives a dataset name, KOD, PAR, R1 and R4. The control numbers are plain
        // fixture values here, as no form is open to compute them.
        w.Podlacz(raport, TfrmInpRB32QV::ZbioryWydruku() << QStringLiteral("frDBDataSetM"),
                  {{"frDBDataSetaG", "G", "083", 1234.5, 1000},
                   {"frRB32H", "H", "76615", 1234.5, 1000},
                   {"frRB32N", "N", "80011", 7, 600},
                   {"frRB32W020", "W", "020", 4321.25, 400}});
        const QString t = testpdf::TekstPdf(raport);
        // Amounts are looked for as printed, 1234.5 as "1 234,50", and the paragraph "083" with a
        // 0 after it. The empty last list means that no text is required to be absent.
        wydruktest::SprawdzTekst(t, {"Szkoła Podstawowa nr 1 w Zielonej", "0830", "1 234,50", "H 76615", "N 80011", "W020", "4 321,25"}, {});
    }

    // A summary (IVAL4 -1): every grid read-only, "Korekta" hidden, "Przelicz ..." shown and
    // enabled; "Przelicz i zapisz" stores the sums of the components' current versions.
    void summary_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::newRow("sqlite") << QStringLiteral("sqlite");
        QTest::newRow("firebird") << QStringLiteral("firebird");
    }
    void summary()
    {
        QFETCH(QString, engine);
        // Stands before the Raport, because building one already needs the engine's database.
        TESTDB_SKIP_UNAVAILABLE(engine);
        Raport r(engine, QStringLiteral("12"), -1, QStringLiteral("75011"));
        for (const char* val1 : {"1", "2"}) {
            // Passing the summary's PODTYP as IVAL4 is what makes this plan row its component.
            const int p = rb30::Plan(r.st.s, kIdQv, r.rok, r.okres, r.podtyp, QString::fromLatin1(val1), QStringLiteral("750"),
                                     QStringLiteral("75011"), kTyp);
            // An older version of the component takes no part.
            const int stara = rb30::Wersja(r.st.s, kIdQv, r.rok, r.okres, p, false, 0, kTyp);
            // If this version were counted, its 100 would carry the sums far past the expected 0.3
            // and 2.
            r.Wiersz("G", "083", 100, 100, "0", stara);
            const int w = rb30::Wersja(r.st.s, kIdQv, r.rok, r.okres, p, true, 1, kTyp);
            // 0.10 + 0.20 is not exactly 0.3 in binary floating point, so the equality in the
            // query below also requires the sum to be rounded, or kept as a decimal, on its way
            // into the table.
            r.Wiersz("G", "083", val1[0] == '1' ? 0.10 : 0.20, 1, "0", w);
        }
        r.st.odp.queue(mrNie);
        // The first flag starts true because the loop narrows it with &&; the other two start at
        // the value their check rejects.
        bool tylkoDoOdczytu = true, korekta = true, przelicz = false;
        QVERIFY(r.WOknie([&](TfrmInpRB32QV* f) {
            for (ui::DataGrid* g : f->Siatki())
                tylkoDoOdczytu = tylkoDoOdczytu && !g->options().testFlag(ui::GridOption::Editing);
            korekta = f->Przyciski->BtnKor->isVisibleTo(f);
            przelicz = f->BtnPrzelZ->isVisibleTo(f) && f->BtnPrzelZ->isEnabled();
            f->mnuPrzel_Z->trigger();
        }));
        QVERIFY(tylkoDoOdczytu);
        QVERIFY(!korekta);
        QVERIFY(przelicz);
        QCOMPARE(r.st.s.Ile(QStringLiteral("SELECT COUNT(*) FROM QVRB32 WHERE IDSPRAW = ? AND KOD = 'G' AND PAR = '083' AND R1 = 0.3 "
                                           "AND R4 = 2"),
                            {r.idSpraw}),
                 1);
    }
};

} // namespace rb32test

using rb32test::TestRb32Form;
// The using-declaration above lets the class be named here without its namespace. The .moc include
// that follows brings in the meta-object code which a Q_OBJECT class defined in a source file
// needs in order to link.
TERAVO_TEST_MAIN(TestRb32Form, Widgets);
#include "tst_rb32_form.moc"
