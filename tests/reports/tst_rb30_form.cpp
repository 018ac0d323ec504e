// The Rb-30 window over stored reports: the control numbers and totals it computes, the rows of each
// period's layout, refused input and doubled paragraphs, what closing writes (and what a failure
// leaves), and the read-only states.

#include "TestMain.h"
#include "OknaTestowe.h"
#include "OdmowaZapisu.h"
#include "ScriptedFileChooser.h"
#include "../platform/xlsx/Openpyxl.h"
#include "Rb30Testowe.h"

#include "reports/rb3x/FrmInpRB30QV.h"
#include "reports/rb3x/RejestracjaRb3x.h"
#include "reports/rb3x/WyszczegolnienieRb3x.h"
#include "reports/rb3x/dmSprawQV_RB.h"

#include "framework/entry/InpGrid.h"
#include "framework/entry/uKontrolaKlasyfikacji.h"
#include "framework/entry/PasekPrzyciskow.h"
#include "framework/entry/PasekWersji.h"
#include "platform/ui/DropDownToolButton.h"
#include "framework/printing/SzablonyWydrukow.h"

#include "core/services/WyborAdresata.h"
#include "schema/creation/DaneStartowe.h"

#include "platform/db/datasets/MemTable.h"
#include "platform/db/datasets/SqlQuery.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/FieldBinders.h"
#include "platform/ui/LookupList.h"

#include <QJsonArray>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>

namespace rb30formtest {

using rb30::kIdQv;
using rb30::Kody;
using rb30::Ustaw;

// The unit's stored Rb-30 of a period (plan VAL1 "12", DZIAL "750", ROZDZIAL "75023" unless told)
// with the rights of the report's buttons.
struct OknoRB30 : oknatest::StanowiskoOkna {
    // podtyp identifies the plan row and idSpraw the report stored under it. The window is opened
    // by podtyp, while the checks on stored rows go by idSpraw.
    QString rok, okres;
    int podtyp = 0;
    int idSpraw = 0;

    OknoRB30(const QString& engine, const QString& r = QStringLiteral("11"), const QString& o = QStringLiteral("1"),
             const QString& val1 = QStringLiteral("12"), std::initializer_list<const char*> prawa = {"Modyfikacja", "Zamykanie sprawozdań", "Usuwanie sprawozdań"})
        : StanowiskoOkna(engine, QStringLiteral("RB30"), prawa), rok(r), okres(o)
    {
        // Only a period other than "11"/"1" is set up separately, and before the plan and the
        // report are created in it.
        if (rok != QLatin1String("11") || okres != QLatin1String("1"))
            oknatest::UstawOkres(s, rok, okres);
        // The plan comes first because the report is stored under the podtyp it returns.
        podtyp = rb30::Plan(s, kIdQv, rok, okres, 0, val1);
        idSpraw = rb30::Wersja(s, kIdQv, rok, okres, podtyp);
    }
    // Writes straight to the database, so it has to be called before the window opens for the row
    // to be loaded. par4 comes last although it belongs to the code: most rows use the default
    // "0".
    void Wiersz(const char* kod, const char* par, double r1, double r4 = 0, double r5 = 0, const char* par4 = "0")
    {
        rb30::Wiersz(s, idSpraw, kIdQv, rok, okres, QString::fromLatin1(kod), QString::fromLatin1(par), r1, r4, r5,
                     QString::fromLatin1(par4));
    }
    // The three arguments are the import-buffer switch, the plan and the buffer's BUF_ID, so false
    // and 0 mean the stored report. fromBuffer passes true and a slice number and therefore does
    // not go through this method.
    bool WOknie(const std::function<void(TfrmInpRB30QV*)>& akcja)
    {
        const int p = podtyp;
        return oknatest::WOknie<TfrmInpRB30QV>(akcja, [p] { OtworzInpRB30(false, p, 0); });
    }
    // Opens the window, runs `akcja` and closes it as the clerk does ("&Zamknij": the final save).
    bool ZamknijPo(const std::function<void(TfrmInpRB30QV*)>& akcja, bool* otwarte = nullptr)
    {
        // accept() may refuse to close when the save fails, so otwarte is read right after it:
        // true means that the window stayed open. The returned bool comes from WOknie and does not
        // tell whether the save went through.
        return WOknie([&](TfrmInpRB30QV* f) {
            akcja(f);
            f->accept();
            if (otwarte)
                *otwarte = f->isVisible();
        });
    }
    // Reads the database and not the window, so taking it before and after an action shows whether
    // anything was written.
    QStringList Zapisane() { return rb30::Zawartosc(s, idSpraw); }
};

// The rows of a tab table as "KODPAR R1 R4 R5".
QStringList Wiersze(db::MemTable* t)
{
    QStringList w;
    // The walk moves the table's cursor and leaves it at the end, so a caller that needs a
    // particular row has to find it again afterwards. The amounts use the short default format,
    // 0.3 and not 0,30, which can hide a tiny binary remainder; sectionSums checks the grosze
    // separately for that reason.
    for (t->First(); !t->Eof(); t->Next())
        w << QStringLiteral("%1%2 %3 %4 %5")
                 .arg(t->FieldByName(QStringLiteral("KOD")).AsString(), t->FieldByName(QStringLiteral("PAR")).AsString().trimmed())
                 .arg(t->FieldByName(QStringLiteral("R1")).AsFloat())
                 .arg(t->FieldByName(QStringLiteral("R4")).AsFloat())
                 .arg(t->FieldByName(QStringLiteral("R5")).AsFloat());
    return w;
}

// Leave par empty for the H and N rows, whose PAR is the computed control number. The first
// matching row is returned, or an empty string when there is none.
QString Wiersz(db::MemTable* t, const QString& kod, const QString& par = QString())
{
    for (const QString& w : Wiersze(t)) {
        // For "H77535 15 21 0" the key is "H77535": its first letter is compared with kod and the
        // remaining "77535" with par. This works because codes are one letter long.
        const QString klucz = w.section(u' ', 0, 0);
        if (klucz.left(1) == kod && (par.isEmpty() || klucz.mid(1) == par))
            return w;
    }
    return {};
}


// The tests share one pattern: store the rows, open the window, act on it in a callback, copy what
// is needed into locals and compare after the window has gone. What was stored is then read back
// through the database.
class TestRb30Form : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { ZarejestrujRb3x(); }

    // The control number 12 + 750 + 75023 + 830 + 920 = 77535 in the grid, editH and the saved H
    // row; a symbol that is not a number adds 0; section B likewise into N; every saved row carries
    // the plan row's classification.
    void controlNumber_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<QString>("val1");
        QTest::addColumn<QString>("kontrolna");
        QTest::newRow("sqlite") << QStringLiteral("sqlite") << QStringLiteral("12") << QStringLiteral("77535");
        QTest::newRow("sqlite symbol ab") << QStringLiteral("sqlite") << QStringLiteral("ab") << QStringLiteral("77523");
    }
    void controlNumber()
    {
        QFETCH(QString, engine);
        QFETCH(QString, val1);
        QFETCH(QString, kontrolna);
        TESTDB_SKIP_UNAVAILABLE(engine);
        OknoRB30 o(engine, QStringLiteral("11"), QStringLiteral("1"), val1);
        // PAR and PAR4 are read together as one number, so 083 with 0 counts as 830 and 401 with 1
        // as 4011. The H row also sums the amounts: R1 10 + 5 = 15 and R4 20 + 1 = 21.
        o.Wiersz("G", "083", 10, 20);
        o.Wiersz("G", "092", 5, 1);
        o.Wiersz("M", "401", 7, 3, 0, "1");
        QString siatka, edycja, sumaN;
        QVERIFY(o.ZamknijPo([&](TfrmInpRB30QV* f) {
            // Typing a 0 is enough to count as an edit. Without one, closing writes no rows and
            // the H row looked up in the database below would not be there.
            Ustaw(f->TblA1, QStringLiteral("K"), QStringLiteral("110"), "R4", 0);
            siatka = Wiersz(f->TblA1, QStringLiteral("H"));
            edycja = f->editH->text();
            sumaN = Wiersz(f->TblB1, QStringLiteral("N"));
        }));
        QCOMPARE(siatka, QStringLiteral("H%1 15 21 0").arg(kontrolna));
        QCOMPARE(edycja, kontrolna);
        // 12 + 750 + 75023 + 4011 (or 0 + ...).
        QCOMPARE(sumaN, QStringLiteral("N%1 7 3 0").arg(rb3x::Liczba(val1) + 750 + 75023 + 4011));
        // The number has to be stored in exactly one H row, so neither a second copy nor an older
        // number may remain beside it.
        QCOMPARE(o.s.Ile(QStringLiteral("SELECT COUNT(*) FROM QVRB30 WHERE IDSPRAW = ? AND KOD = 'H' AND PAR = ?"), {o.idSpraw, kontrolna}), 1);
        // Counts the rows that differ from the plan in section, chapter or symbol; RODZ holds the
        // plan's VAL1, so with "ab" the text itself is stored although it adds 0 to the control
        // number.
        QCOMPARE(o.s.Ile(QStringLiteral("SELECT COUNT(*) FROM QVRB30 WHERE IDSPRAW = ? AND (DZIAL <> '750' OR ROZDZIAL <> '75023' "
                                        "OR RODZ <> ?)"),
                         {o.idSpraw, val1}),
                 0);
    }

    // Section C's working capital (W040 in the 2005 layout, W050 before) and D.1's sources, for
    // each amount; with the automatic sums off typed totals stay until the button recomputes all
    // four sections and marks the report changed; 0,10 and 0,20 total 0,30 exactly.
    void sectionSums_data()
    {
        QTest::addColumn<QString>("rok");
        // odejmowany is the paragraph of the section C row that is subtracted from the working
        // capital; it differs between the two layouts while the expected results are the same.
        QTest::addColumn<QString>("odejmowany");
        QTest::newRow("2005 layout") << QStringLiteral("11") << QStringLiteral("040");
        QTest::newRow("earlier layout") << QStringLiteral("05") << QStringLiteral("050");
    }
    void sectionSums()
    {
        QFETCH(QString, rok);
        QFETCH(QString, odejmowany);
        OknoRB30 o(QStringLiteral("sqlite"), rok, QStringLiteral("1"));
        QString w070, u100, tytulPo, reczna, poPrzycisku, sumaGroszy;
        QVERIFY(o.WOknie([&](TfrmInpRB30QV* f) {
            // A failed QVERIFY inside the callback returns from the callback only. The comparisons
            // after WOknie then still run, on whatever had been gathered by that point.
            QVERIFY(f->AutoSum);
            // The rows 010, 020 and 030 are added and the odejmowany row is taken off: R1 is 100 +
            // 20,5 - 0,5 = 120, R4 is 3 - 1 = 2 and R5 stays 4, which makes "W070 120 2 4".
            Ustaw(f->TblC, QStringLiteral("W"), QStringLiteral("010"), "R1", 100);
            Ustaw(f->TblC, QStringLiteral("W"), QStringLiteral("020"), "R1", 20.5);
            Ustaw(f->TblC, QStringLiteral("W"), QStringLiteral("030"), "R4", 3);
            Ustaw(f->TblC, QStringLiteral("W"), QStringLiteral("030"), "R5", 4);
            Ustaw(f->TblC, QStringLiteral("W"), odejmowany, "R1", 0.5);
            Ustaw(f->TblC, QStringLiteral("W"), odejmowany, "R4", 1);
            f->PrzeliczC();
            w070 = Wiersz(f->TblC, QStringLiteral("W"), QStringLiteral("070"));
            // Four sources of 1,25 in R4 give 5 in U100, while R1 and R5 stay 0.
            for (const char* par : {"201", "202", "203", "204"})
                Ustaw(f->TblD1, QStringLiteral("U"), QString::fromLatin1(par), "R4", 1.25);
            f->PrzeliczD1();
            u100 = Wiersz(f->TblD1, QStringLiteral("U"), QStringLiteral("100"));

            // The button works as a switch: this click turns the automatic sums off, and the
            // second one below turns them on again and recomputes.
            f->btnSumy->click();
            QVERIFY(!f->AutoSum);
            f->UstawZmiany(false);
            // A total typed by hand, which the rows added next do not agree with: they sum to 0,30
            // and not 5.
            Ustaw(f->TblA1, QStringLiteral("L"), QStringLiteral("190"), "R1", 5);
            f->TblA->Append();
            f->TblA->FieldByName(QStringLiteral("PAR")).SetAsString(QStringLiteral("083"));
            f->TblA->FieldByName(QStringLiteral("PAR4")).SetAsString(QStringLiteral("0"));
            f->TblA->FieldByName(QStringLiteral("R1")).SetAsFloat(0.10);
            f->TblA->Post();
            f->TblA->Append();
            f->TblA->FieldByName(QStringLiteral("PAR")).SetAsString(QStringLiteral("092"));
            f->TblA->FieldByName(QStringLiteral("PAR4")).SetAsString(QStringLiteral("0"));
            f->TblA->FieldByName(QStringLiteral("R1")).SetAsFloat(0.20);
            f->TblA->Post();
            // With the automatic sums off this call must leave the typed 5 in place, which reczna
            // records.
            f->PrzeliczA();
            reczna = Wiersz(f->TblA1, QStringLiteral("L"), QStringLiteral("190"));
            // Typing the rows marked the report as changed. The mark is cleared so that the
            // asterisk in the title can come only from the button.
            f->UstawZmiany(false);
            f->btnSumy->click();
            tytulPo = f->windowTitle();
            poPrzycisku = Wiersz(f->TblA1, QStringLiteral("L"), QStringLiteral("190"));
            QVERIFY(rb3x::ZnajdzWiersz(*f->TblA1, QStringLiteral("H"), QString()));
            // In binary floating point 0.10 + 0.20 is slightly more than 0.30, and the short text
            // form would not show it, so the total is also compared as 30 grosze.
            sumaGroszy = QString::number(rb3x::Grosze(f->TblA1->FieldByName(QStringLiteral("R1")).Value()));
        }));
        QCOMPARE(w070, QStringLiteral("W070 120 2 4"));
        QCOMPARE(u100, QStringLiteral("U100 0 5 0"));
        QCOMPARE(reczna, QStringLiteral("L190 5 0 0"));
        QVERIFY(tytulPo.endsWith(QStringLiteral(" *")));
        QCOMPARE(poPrzycisku, QStringLiteral("L190 0.3 0 0"));
        QCOMPARE(sumaGroszy, QStringLiteral("30"));
    }

    // The rows and columns of each period's layout.
    void layouts_data()
    {
        QTest::addColumn<QString>("rok");
        QTest::addColumn<QString>("okres");
        // r5 tells whether the R5 column is shown, sa and nieMa list codes that must and must not
        // exist, and w022 is the wording of row W022, left empty where it is not checked.
        QTest::addColumn<bool>("r5");
        QTest::addColumn<QStringList>("sa");
        QTest::addColumn<QStringList>("nieMa");
        QTest::addColumn<QString>("w022");
        // The cases stand in pairs on both sides of a layout change: June and September 2005, the
        // end of 2013 and March 2014, the end of 2017 and March 2018. A limit moved by one quarter
        // fails one case of its pair.
        QTest::newRow("2005-06-30") << QStringLiteral("05") << QStringLiteral("2") << true
                                    << QStringList{"W050", "W051", "W052", "W053"} << QStringList{"I110", "W040", "J100", "I100"} << QString();
        QTest::newRow("2005-09-30") << QStringLiteral("05") << QStringLiteral("3") << false
                                    << QStringList{"W040", "W043", "W080", "W094", "I110", "J100", "I100"} << QStringList{"W050"} << QString();
        QTest::newRow("2013-12-31") << QStringLiteral("13") << QStringLiteral("4") << false << QStringList{"W022", "Z102"}
                                    << QStringList{"W023", "W044", "T140"} << QStringLiteral("Kwota odsetek od należności niezapłaconych w terminie");
        QTest::newRow("2014-03-31") << QStringLiteral("14") << QStringLiteral("1") << false << QStringList{"W022", "W023", "W044", "T140"}
                                    << QStringList{} << QStringLiteral("Odsetki od należności niezapłaconych w terminie (nieobjęte odpisem aktualizującym)");
        QTest::newRow("2017-12-31") << QStringLiteral("17") << QStringLiteral("4") << false << QStringList{"Z102"} << QStringList{} << QString();
        QTest::newRow("2018-03-31") << QStringLiteral("18") << QStringLiteral("1") << false << QStringList{} << QStringList{"Z102"} << QString();
    }
    void layouts()
    {
        QFETCH(QString, rok);
        QFETCH(QString, okres);
        QFETCH(bool, r5);
        QFETCH(QStringList, sa);
        QFETCH(QStringList, nieMa);
        QFETCH(QString, w022);
        OknoRB30 o(QStringLiteral("sqlite"), rok, okres);
        // (J, 100) keeps its R1 in the 2005 layout: only its R4 is typed.
        o.Wiersz("J", "100", 9, 1);
        QStringList kody;
        bool kolumnaR5 = false;
        QString tekst022, j100;
        QVERIFY(o.WOknie([&](TfrmInpRB30QV* f) {
            // The codes of four tables go into one list, so a case can name a row without saying
            // which tab it belongs to.
            for (db::MemTable* t : {f->TblA1, f->TblB1, f->TblC, f->TblD2})
                kody << Kody(t);
            kolumnaR5 = !f->GridA->isColumnHidden(f->GridA->columnOfField(QStringLiteral("R5")));
            if (rb3x::ZnajdzWiersz(*f->TblC, QStringLiteral("W"), QStringLiteral("022")))
                tekst022 = f->TblC->FieldByName(QStringLiteral("WYSZ")).AsString();
            // The grid counts rows from 0 and RecNo from 1, hence the minus one. The table has to
            // stand on J100 at this moment, because the answer depends on the row and not on the
            // column alone.
            if (rb3x::ZnajdzWiersz(*f->TblB1, QStringLiteral("J"), QStringLiteral("100")))
                j100 = f->GridB1->cellEditable(f->GridB1->columnOfField(QStringLiteral("R1")), f->TblB1->RecNo() - 1)
                           ? QStringLiteral("R1 wpisywany")
                           : QStringLiteral("R1 stały");
        }));
        QCOMPARE(kolumnaR5, r5);
        for (const QString& k : sa)
            QVERIFY2(kody.contains(k), qPrintable(k));
        for (const QString& k : nieMa)
            QVERIFY2(!kody.contains(k), qPrintable(k));
        if (!w022.isEmpty())
            QCOMPARE(tekst022, w022);
        // R1 of J100 is fixed only in the layout without R5, so the earlier layout is not checked
        // for it.
        if (!r5)
            QCOMPARE(j100, QStringLiteral("R1 stały"));
        // The wording reader gives Z102 in every period.
        QString z102;
        PodajWyszczegolnienieRB30(QStringLiteral("Z"), QStringLiteral("102"), z102);
        QVERIFY(!z102.isEmpty());
    }

    // A paragraph twice is refused with its message and not posted; fixed rows are neither added
    // nor removed; a paragraph outside the dictionary gives its message and the list.
    void badInput()
    {
        OknoRB30 o(QStringLiteral("sqlite"));
        o.Wiersz("G", "083", 10, 20);
        int wierszeA = 0, wierszeA1 = 0, wierszeA1Po = 0;
        bool listaWidoczna = false;
        QVERIFY(o.WOknie([&](TfrmInpRB30QV* f) {
            f->TblA->Append();
            f->TblA->FieldByName(QStringLiteral("PAR")).SetAsString(QStringLiteral("083"));
            f->TblA->FieldByName(QStringLiteral("PAR4")).SetAsString(QStringLiteral("0"));
            // The refusal may come as an exception or simply leave the row unposted. Both are
            // accepted here; what counts is the state checked next and the number of rows.
            try {
                f->TblA->Post();
            } catch (...) {
            }
            // A refused row is still being inserted, and it has to be dropped before the rows are
            // counted and the grid is used again.
            if (f->TblA->State() != db::DataSetState::Browse)
                f->TblA->Cancel();
            wierszeA = f->TblA->RecordCount();
            wierszeA1 = f->TblA1->RecordCount();
            // The same tolerance applies to the fixed rows: a refusal may or may not throw, and
            // only an unchanged row count decides.
            try {
                f->TblA1->Append();
            } catch (...) {
            }
            try {
                f->TblA1->Delete();
            } catch (...) {
            }
            wierszeA1Po = f->TblA1->RecordCount();

            f->GridA->setFocus();
            f->TblA->First();
            f->GridA->setSelectedIndex(1);
            f->TblA->Edit();
            f->TblA->FieldByName(QStringLiteral("PAR")).SetAsString(QStringLiteral("999"));
            // Called directly to run the check made when the clerk leaves a column. As 999 is not
            // in the dictionary, it should give the message and show the list.
            f->GridA->OnColExit(*f->GridA);
            listaWidoczna = f->RxLookA->isVisible();
            // The row still holds 999, so the edit is dropped before the window closes.
            f->TblA->Cancel();
        }));
        QCOMPARE(wierszeA, 1);
        QCOMPARE(wierszeA1Po, wierszeA1);
        const QStringList k = o.Komunikaty();
        QVERIFY2(k.contains(QStringLiteral("Taki paragraf już jest wprowadzony!")), qPrintable(k.join(u'|')));
        QVERIFY2(k.contains(QStringLiteral("Nie ma takiej podziałki klasyfikacyjnej.")), qPrintable(k.join(u'|')));
        QVERIFY(listaWidoczna);
    }

    // A year-"03" report with paragraph 083 twice (fourth digits 0 and 1) shows the second as
    // 083_1 with the warning, marked changed; its save is refused while the code remains, and the
    // stored rows stay as they were. A stored row no layout knows survives a save.
    void doubledParagraph()
    {
        OknoRB30 o(QStringLiteral("sqlite"), QStringLiteral("03"), QStringLiteral("4"));
        // The two rows differ only in the fourth digit. In this year that digit does not set them
        // apart, so both read as 083 and the second is shown as 083_1.
        o.Wiersz("G", "083", 1, 2, 0, "0");
        o.Wiersz("G", "083", 3, 4, 0, "1");
        o.Wiersz("W", "099", 5, 6);
        // Taken before the window opens, so it also catches a write made while loading or marking
        // the doubled rows.
        const QStringList zapisane = o.Zapisane();
        QStringList kody;
        QString tytul;
        bool otwarte = false;
        QVERIFY(o.ZamknijPo(
            [&](TfrmInpRB30QV* f) {
                kody = Kody(f->TblA);
                tytul = f->windowTitle();
            },
            &otwarte));
        QCOMPARE(kody, (QStringList{"G083", "G083_1"}));
        QVERIFY(tytul.endsWith(QStringLiteral(" *")));
        // The window is still open after accept(), which shows that the save was refused.
        QVERIFY(otwarte);
        const QStringList k = o.Komunikaty();
        QVERIFY(k.contains(QStringLiteral(
            "Sprawozdanie zawiera podwójną podziałkę klasyfikacyjną. Podwojone rekordy zostały oznaczone przez przyrostek  \"_numer\" po "
            "numerze paragrafu.  Żeby było możliwe zapisanie sprawozdania należy poprawić błędy ")));
        QVERIFY(k.contains(QStringLiteral("Sprawozdanie zawiera podwojone rekordy (kod G, par. 083_1). Popraw je lub usuń przed zapisem.")));
        QCOMPARE(o.Zapisane(), zapisane);

        // The doubled row removed: the save goes through, the row of no layout kept.
        QVERIFY(o.ZamknijPo([&](TfrmInpRB30QV* f) {
            // The refused save changed nothing in the database, so this second opening meets the
            // same pair and marks it again.
            QVERIFY(rb3x::ZnajdzWiersz(*f->TblA, QStringLiteral("G"), QStringLiteral("083_1")));
            f->TblA->Delete();
        }));
        // W099 belongs to no layout and therefore appears in no tab. A save that simply replaced
        // the stored rows with those of the tabs would lose it, so its amounts 5 and 6 are checked
        // too.
        QCOMPARE(o.s.Ile(QStringLiteral("SELECT COUNT(*) FROM QVRB30 WHERE IDSPRAW = ? AND KOD = 'W' AND PAR = '099' AND R1 = 5 AND R4 = 6"),
                         {o.idSpraw}),
                 1);
        // One of the two rows with paragraph 083 is left, as the other was deleted in the window.
        QCOMPARE(o.s.Ile(QStringLiteral("SELECT COUNT(*) FROM QVRB30 WHERE IDSPRAW = ? AND KOD = 'G'"), {o.idSpraw}), 1);
    }

    // Closing after an edit writes rows and header, without one nothing of the rows; a version
    // approved from another connection meanwhile is not written over; a failure in the save keeps
    // the window open with the stored rows as they were, and "Zamknij bez zapisywania zmian" closes.
    void closing_data() { testdb::addEngineRows(); }
    void closing()
    {
        QFETCH(QString, engine);
        TESTDB_SKIP_UNAVAILABLE(engine);
        OknoRB30 o(engine);
        o.Wiersz("G", "083", 10, 20);
        o.Wiersz("K", "100", 1, 1);
        // First opening: the totals are computed, and written with an edit.
        QVERIFY(o.ZamknijPo([](TfrmInpRB30QV* f) { Ustaw(f->TblA1, QStringLiteral("K"), QStringLiteral("110"), "R4", 0); }));
        const QStringList poPierwszym = o.Zapisane();
        // The control number for the single income row: 12 + 750 + 75023 + 830 = 76615.
        QVERIFY(poPierwszym.join(u';').contains(QStringLiteral("H/76615/")));

        // Without an edit the rows are not written again.
        o.s.Baza()->exec(QStringLiteral("UPDATE QVRB30 SET R4 = 77 WHERE IDSPRAW = ? AND KOD = 'K' AND PAR = '100'"), {o.idSpraw});
        // The recomputing is switched off and the change mark cleared, so that closing sees a
        // report nobody has edited; the totals worked out at opening would otherwise count as a
        // change.
        QVERIFY(o.ZamknijPo([](TfrmInpRB30QV* f) { f->MozePrzeliczac = false; f->UstawZmiany(false); }));
        QCOMPARE(o.s.Ile(QStringLiteral("SELECT COUNT(*) FROM QVRB30 WHERE IDSPRAW = ? AND KOD = 'K' AND PAR = '100' AND R4 = 77"), {o.idSpraw}), 1);

        // An insert refused after the delete: nothing changes, the window stays open.
        const QStringList przed = o.Zapisane();
        odmowa::OdmowWstawiania(o.s.Baza(), QStringLiteral("QVRB30"));
        bool otwarte = false;
        // The edit is needed to make closing attempt a save at all. The delete goes through and
        // the insert fails, so unchanged rows prove that both ran in one transaction that was
        // rolled back.
        QVERIFY(o.ZamknijPo([](TfrmInpRB30QV* f) { Ustaw(f->TblA, QStringLiteral("G"), QStringLiteral("083"), "R1", 55); }, &otwarte));
        QVERIFY(otwarte);
        QCOMPARE(o.Zapisane(), przed);
        // The trigger has to go before the next part, or that save would fail on the insert and
        // prove nothing about the approval.
        o.s.Baza()->exec(QStringLiteral("DROP TRIGGER T_ODMOWA"));

        // Approved from another connection while the window is open.
        QVERIFY(o.ZamknijPo([&](TfrmInpRB30QV* f) {
            Ustaw(f->TblA, QStringLiteral("G"), QStringLiteral("083"), "R1", 66);
            // Setting DATAZAK, the approval date, after the edit means the window still holds the
            // report as open. The save therefore has to look at the stored state again and not at
            // what it loaded.
            o.s.Baza()->exec(QStringLiteral("UPDATE QVSPRAWOZD SET DATAZAK = ? WHERE IDSPRAW = ?"), {QDate(2011, 4, 20), o.idSpraw});
        }));
        // Compared with the rows from before the refused insert: neither 55 nor 66 may have
        // reached the database.
        QCOMPARE(o.Zapisane(), przed);
    }

    // A cancelled addressee prints nothing and saves nothing; a missing template says so with its name.
    void printing()
    {
        OknoRB30 o(QStringLiteral("sqlite"));
        o.Wiersz("G", "083", 10, 20);
        // Replaces the addressee window with a fixed answer, so that nothing waits for a click;
        // this test takes the 2 as a cancelled choice.
        UstawWyborAdresata([] { return 2; });
        QTemporaryDir puste;
        // Puts both global settings back even when a check ends the test early. It is declared
        // after puste, so it is destroyed first and the template folder no longer points there
        // when the temporary folder is removed.
        struct Przywroc {
            ~Przywroc()
            {
                UstawWyborAdresata(nullptr);
                UstawKatalogSzablonow(QString());
            }
        } przywroc;
        UstawKatalogSzablonow(KatalogDanychProgramu() + QStringLiteral("/FRM"));
        const QStringList przed = o.Zapisane();
        bool wydrukowane = true;
        QVERIFY(o.WOknie([&](TfrmInpRB30QV* f) {
            // An unsaved edit is left in the window on purpose: if the cancelled print saved the
            // report first, 99 would show up in the comparison with przed.
            Ustaw(f->TblA, QStringLiteral("G"), QStringLiteral("083"), "R1", 99);
            wydrukowane = f->DrukujSzablon(f->Szablon, false);
            // From here on the templates are looked for in an empty folder, so the preview must
            // fail on the missing file. The print before it needed the real folder.
            UstawKatalogSzablonow(puste.path());
            f->BtnViewClick();
        }));
        QVERIFY(!wydrukowane);
        QCOMPARE(o.Zapisane(), przed);
        const QStringList k = o.Komunikaty();
        // Exactly one message is allowed, so the cancelled print has to end silently and the
        // missing template may be reported only once.
        QVERIFY2(k.size() == 1 && k.first().startsWith(QStringLiteral("Brak pliku definiującego wydruk sprawozdania")) &&
                     k.first().contains(QStringLiteral("qv_frSprRB30")),
                 qPrintable(k.join(u'|')));
    }

    // The sheet: METRYKA, then the five sections with their grids' titles (no R5) and rows, the
    // widths 5, 5, 60, 20, 20, 20; all reports: one sheet per unit with an Rb-30 of the same
    // classification, in ID_QV order, and the window's own report shown again afterwards.
    void workbook()
    {
        // The workbooks are read back with the Python library openpyxl, so without it there is
        // nothing to check them with.
        if (!openpyxl::available())
            QSKIP("openpyxl not available");
        OknoRB30 o(QStringLiteral("sqlite"));
        o.Wiersz("G", "083", 10, 20);
        o.Wiersz("W", "010", 3, 4);
        o.Wiersz("Z", "100", 5, 6);
        // The units are added out of order, 7 before 6, so that sorted sheets cannot come from the
        // order of insertion. Unit 8 gets chapter 75011 and must be left out because its
        // classification differs.
        for (int idQv : {7, 6, 8}) {
            o.s.DodajJednostke(idQv, QStringLiteral("11"), QStringLiteral("1"));
            const int p = rb30::Plan(o.s, idQv, QStringLiteral("11"), QStringLiteral("1"), 0, QStringLiteral("12"), QStringLiteral("750"),
                                     idQv == 8 ? QStringLiteral("75011") : QStringLiteral("75023"));
            const int w = rb30::Wersja(o.s, idQv, QStringLiteral("11"), QStringLiteral("1"), p);
            rb30::Wiersz(o.s, w, idQv, QStringLiteral("11"), QStringLiteral("1"), QStringLiteral("G"), QStringLiteral("092"), idQv, 0);
        }
        const QString jeden = o.folder.filePath(QStringLiteral("jeden.xlsx"));
        const QString wszystkie = o.folder.filePath(QStringLiteral("wszystkie.xlsx"));
        // The paths are handed out in the order of the save questions: the first goes to the
        // single export and the second to the export of all reports.
        ScriptedFileChooser pliki({jeden, wszystkie});
        QStringList poEksporcie;
        int idQvPo = 0;
        QVERIFY(o.WOknie([&](TfrmInpRB30QV* f) {
            f->Eksportdoxlsx1Click();
            f->Eksportwszystkichsprawozda1Click();
            // Exporting all reports goes through the other units, whose only income row is G092.
            // Finding G083 and the original ID_QV afterwards shows that the window has returned to
            // its own report.
            poEksporcie = Kody(f->TblA);
            idQvPo = f->Wersje->FieldByName(QStringLiteral("ID_QV")).AsInteger();
        }));
        QCOMPARE(poEksporcie, QStringList{QStringLiteral("G083")});
        QCOMPARE(idQvPo, int(kIdQv));
        QVERIFY(oknatest::PotwierdzonoZapis(o.odp, jeden));
        QVERIFY(oknatest::PotwierdzonoZapis(o.odp, wszystkie));
        const QJsonObject arkusz = oknatest::Arkusze(jeden);
        QCOMPARE(arkusz.keys(), QStringList{QStringLiteral("5 Szkoła 5")});
        QStringList pierwsze;
        // Each sheet row is cut to its first three cells joined by a bar, which is enough to
        // recognise titles, headings and codes. A cell that is missing or not text becomes an
        // empty string.
        for (const QJsonValue& w : arkusz.value(QStringLiteral("5 Szkoła 5")).toArray())
            pierwsze << w.toArray().first().toString() + u'|' + w.toArray().at(1).toString() + u'|' + w.toArray().at(2).toString();
        for (const char* t : {"METRYKA|", "A.Przychody|", "Kod|Paragraf| ", "G|083|0", "Kod|Symbol|Wyszczególnienie", "B.Koszty|", "C.Stan|",
                              "D1.Finansowanie inwestycji|", "D2.Rozliczenie kasowe z budźetem|", "Z|100|Podatek dochodowy od osób prawnych"})
            QVERIFY2(std::any_of(pierwsze.begin(), pierwsze.end(), [t](const QString& w) { return w.startsWith(QString::fromUtf8(t)); }),
                     qPrintable(QString::fromUtf8(t) + QStringLiteral(" in ") + pierwsze.join(u';')));
        QVERIFY(!QJsonDocument(arkusz).toJson().contains("(R5)"));
        // METRYKA: the value beside its label.
        const QJsonArray rb30 = arkusz.value(QStringLiteral("5 Szkoła 5")).toArray();
        // The indexes count from 0, so these are the third and the fifth row of the sheet.
        QCOMPARE(oknatest::KomorkiWiersza(rb30.at(2).toArray()), (QStringList{QStringLiteral("Rok"), QStringLiteral("11")}));
        QCOMPARE(oknatest::KomorkiWiersza(rb30.at(4).toArray()),
                 (QStringList{QStringLiteral("Wersja sprawozdania "), QStringLiteral("0 - sprawozdanie pierwotne")}));
        bool ok = false;
        // The script prints the widths of columns A to F in one line, with %g so that whole
        // numbers appear without a decimal part.
        const QString szerokosci = openpyxl::run(QStringLiteral("wb = openpyxl.load_workbook(sys.argv[1])\nws = wb.worksheets[0]\n"
                                                                "print(','.join('%g' % ws.column_dimensions[c].width for c in 'ABCDEF'))\n"),
                                                 {jeden}, &ok);
        QCOMPARE(szerokosci.trimmed(), QStringLiteral("5,5,60,20,20,20"));
        // The sheet names are printed in workbook order, so this one comparison checks which units
        // were exported and how they were sorted.
        const QString nazwy = openpyxl::run(QStringLiteral("print('|'.join(openpyxl.load_workbook(sys.argv[1]).sheetnames))\n"), {wszystkie}, &ok);
        QCOMPARE(nazwy.trimmed(), QStringLiteral("5 Szkoła 5|6 Szkoła 6|7 Szkoła 7"));
    }

    // editH stands over the control number's cell of tab A with the version band open; with
    // TERAVO_ZRZUTY naming a folder the window's picture is saved there.
    void controlEditOverItsCell()
    {
        OknoRB30 o(QStringLiteral("sqlite"));
        o.Wiersz("G", "083", 10, 20);
        o.Wiersz("G", "092", 5, 1);
        QRect edycja, komorka;
        QPoint naEkranie, komorkaNaEkranie;
        QVERIFY(o.WOknie([&](TfrmInpRB30QV* f) {
            // A fixed size makes the layout the same on each run and leaves room for the grid to
            // show the H row.
            f->resize(1000, 700);
            // Opening the band moves the grid down. Events are processed before TabSheetAShow
            // places the edit, so that it uses the final position, and once more afterwards so
            // that the move takes effect.
            f->PasekWersji->expand();
            QCoreApplication::processEvents();
            f->TabSheetAShow();
            QCoreApplication::processEvents();
            QVERIFY(rb3x::ZnajdzWiersz(*f->TblA1, QStringLiteral("H"), QString()));
            // The rectangle is in the grid's own coordinates; the row is RecNo - 1 because records
            // count from 1 and grid rows from 0.
            komorka = f->GridA1->cellRect(1, f->TblA1->RecNo() - 1);
            edycja = f->editH->geometry();
            naEkranie = f->editH->mapToGlobal(QPoint(0, 0));
            // The edit is expected 2 pixels right of and below the cell's corner, with the cell's
            // full size. Both points are turned into screen coordinates because the edit and the
            // cell are measured from different origins.
            komorkaNaEkranie = f->GridA1->mapToGlobal(komorka.topLeft() + QPoint(2, 2));
            if (const QString katalog = qEnvironmentVariable("TERAVO_ZRZUTY"); !katalog.isEmpty())
                f->grab().save(katalog + QStringLiteral("/63-rb30-zakladka-a.png"));
        }));
        QVERIFY(komorka.isValid());
        QCOMPARE(naEkranie, komorkaNaEkranie);
        QCOMPARE(edycja.size(), komorka.size());
    }

    // A summary: its components' sums offered at opening; approval refused while a component is
    // open; "Przelicz i zapisz" stores the sums of the components' current versions.
    void summaryWindow()
    {
        OknoRB30 o(QStringLiteral("sqlite"));
        // An IVAL4 of -1 turns the plan row into a summary. It is set before the window opens, as
        // the window offers the components' sums while opening.
        o.s.Baza()->exec(QStringLiteral("UPDATE QVSPRAWPLAN SET IVAL4 = -1 WHERE PODTYP = ?"), {o.podtyp});
        int skladnik = 0;
        for (const char* val1 : {"1", "2"}) {
            // The component's plan carries the summary's podtyp as its parent, where an ordinary
            // plan has 0. The symbols "1" and "2" keep the two components apart.
            const int p = rb30::Plan(o.s, kIdQv, o.rok, o.okres, o.podtyp, QString::fromLatin1(val1));
            skladnik = rb30::Wersja(o.s, kIdQv, o.rok, o.okres, p);
            rb30::Wiersz(o.s, skladnik, kIdQv, o.rok, o.okres, QStringLiteral("G"), QStringLiteral("083"), val1[0] == '1' ? 0.10 : 0.20);
        }
        QStringList poOtwarciu;
        bool przelicz = false;
        QVERIFY(o.WOknie([&](TfrmInpRB30QV* f) {
            poOtwarciu = Wiersze(f->TblA);
            // isVisibleTo asks whether the button would be shown with the window, so the answer
            // does not depend on the window itself being visible.
            przelicz = f->BtnPrzelZ->isVisibleTo(f) && !f->Przyciski->BtnKor->isVisibleTo(f);
            // The approval is tried while both components are open and must be refused; only then
            // are the sums stored, so the DATAZAK read at the end shows that the refusal left no
            // date.
            f->BtnZakonczClick();
            f->mnuPrzel_Z->trigger();
        }));
        QCOMPARE(poOtwarciu, QStringList{QStringLiteral("G083 0.3 0 0")});
        QVERIFY(przelicz);
        QVERIFY(o.Komunikaty().contains(QStringLiteral("Nie można zamknąć sprawozdania sumarycznego jeżeli są otwate \r\nsprawozdania "
                                                        "będące jego składnikami")));
        // The equality in the query matches only a stored 0.3, so the sum of 0.10 and 0.20 has to
        // be rounded before it is written.
        QCOMPARE(o.s.Ile(QStringLiteral("SELECT COUNT(*) FROM QVRB30 WHERE IDSPRAW = ? AND KOD = 'G' AND PAR = '083' AND R1 = 0.3"), {o.idSpraw}),
                 1);
        QVERIFY(testdb::value(o.s.Baza(), QStringLiteral("SELECT DATAZAK FROM QVSPRAWOZD WHERE IDSPRAW = ?"), {o.idSpraw}).isNull());
        Q_UNUSED(skladnik);
    }

    // A group unit answering Yes to the question gets its members' sums of this period.
    void groupWindow()
    {
        OknoRB30 o(QStringLiteral("sqlite"));
        // The type 'G' makes the unit a group. Its own report has no rows, so every amount seen in
        // the window must come from the members.
        o.s.Baza()->exec(QStringLiteral("UPDATE QVOBS SET TYP_QV = 'G' WHERE ID_QV = ?"), {kIdQv});
        for (int czlonek : {11, 12}) {
            o.s.DodajJednostke(czlonek, o.rok, o.okres);
            const int p = rb30::Plan(o.s, czlonek, o.rok, o.okres);
            const int w = rb30::Wersja(o.s, czlonek, o.rok, o.okres, p);
            rb30::Wiersz(o.s, w, czlonek, o.rok, o.okres, QStringLiteral("M"), QStringLiteral("401"), 1.25, 0, 0, QStringLiteral("1"));
            // Membership is stored per year and period, so the row carries the same period as the
            // members' reports. Without it the units 11 and 12 would not belong to the group.
            testdb::insertRow(o.s.Baza(), QStringLiteral("QVGRUPS"), {"ID_GRUPY", "ID_QV", "ROK", "OKRES", "ID_VEK"},
                              {kIdQv, czlonek, o.rok, o.okres, rb30::kIdVek});
        }
        QStringList m, n;
        QVERIFY(o.WOknie([&](TfrmInpRB30QV* f) {
            m = Wiersze(f->TblB);
            n = QStringList{Wiersz(f->TblB1, QStringLiteral("N"))};
        }));
        QVERIFY(o.Komunikaty().contains(QStringLiteral("Sprawozdanie zbiorcze - czy przeliczyć?")));
        // Both members hold 1,25 under the same paragraph, so one row with 2,5 is expected and not
        // two rows.
        QCOMPARE(m, QStringList{QStringLiteral("M401 2.5 0 0")});
        QCOMPARE(n, QStringList{QStringLiteral("N%1 2.5 0 0").arg(12 + 750 + 75023 + 4011)});
    }

    // From the import buffer: only the slice's rows (another BUF_ID's stay unseen and untouched),
    // every grid read-only, "Błędy", and nothing written on closing.
    void fromBuffer()
    {
        OknoRB30 o(QStringLiteral("sqlite"));
        db::Connection* bufor = o.s.Bufor({"BUF_QVSPRAWOZD", "BUF_QVSPRAWPLAN", "BUF_QVRB30", "BUF_QVUWAGI", "BUF_QVBLEDY",
                                           "BUF_QVSPRAWOZDPARAMS"});
        // The numbers 800 for the plan, 900 for the report and 7 for the slice tie the three
        // inserts together; the window is later opened with 800 and 7.
        bufor->exec(QStringLiteral("INSERT INTO BUF_QVSPRAWPLAN (PODTYP, ID_VEK, ID_QV, ROK, KWARTAL, OKRES2, TYPSPR, DZIAL, ROZDZIAL, "
                                   "VAL1, IVAL4, BUF_ID) VALUES (800, ?, ?, '11', '1', 0, 'RB30', '750', '75023', '12', 0, 7)"),
                    {rb30::kIdVek, kIdQv});
        bufor->exec(QStringLiteral("INSERT INTO BUF_QVSPRAWOZD (IDSPRAW, ID_QV, ID_VEK, ROK, OKRES, OKRES2, TYPSPR, PODTYP, CZAST, WERSJA, "
                                   "AUTOSUM, BUF_ID) VALUES (900, ?, ?, '11', '1', 0, 'RB30', 800, 0, 0, 'T', 7)"),
                    {kIdQv, rb30::kIdVek});
        // Both rows have the same report number and the same code and differ in BUF_ID. A query
        // that forgot the slice would show 99 or a doubled paragraph.
        for (const auto& [bufId, r1] : {std::pair{7, 10.0}, std::pair{8, 99.0}})
            bufor->exec(QStringLiteral("INSERT INTO BUF_QVRB30 (IDSPRAW, IDD, KOD, PAR, PAR4, R1, R4, R5, BUF_ID) "
                                       "VALUES (900, ?, 'G', '083', '0', ?, 0, 0, ?)"),
                        {bufId, r1, bufId});
        QStringList wiersze;
        bool edycja = true;
        QString weryfikacja;
        QVERIFY(oknatest::WOknie<TfrmInpRB30QV>(
            [&](TfrmInpRB30QV* f) {
                wiersze = Wiersze(f->TblA);
                // The conditions are joined by "or", so a single table or grid that still allows
                // editing makes edycja true and fails the check.
                edycja = f->TblA->CanModify() || f->TblA1->CanModify() || f->TblC->CanModify() ||
                         f->GridA->options().testFlag(ui::GridOption::Editing);
                weryfikacja = f->Przyciski->BtnWeryfikuj->text();
                f->accept();
            },
            [] { OtworzInpRB30(true, 800, 7); }));
        QCOMPARE(wiersze, QStringList{QStringLiteral("G083 10 0 0")});
        QVERIFY(!edycja);
        QCOMPARE(weryfikacja, QStringLiteral("Błędy"));
        QCOMPARE(testdb::rows(bufor, QStringLiteral("SELECT BUF_ID, R1 FROM BUF_QVRB30 ORDER BY BUF_ID")),
                 (QStringList{QStringLiteral("7/10"), QStringLiteral("8/99")}));
        // The main table had no Rb-30 rows to begin with, so a count of 0 shows that closing did
        // not copy the buffer's row into it.
        QCOMPARE(o.s.Ile(QStringLiteral("SELECT COUNT(*) FROM QVRB30")), 0);
    }

    // The verification checks the stored report against the Rb-30 rules: an income paragraph outside
    // the dictionary (stored from elsewhere: the window's own save refuses it) is recorded as an
    // error of the version.
    void verification()
    {
        // The modify right is left out, so the window opens read-only and the stored row with
        // paragraph 999 reaches the verification as it is.
        OknoRB30 o(QStringLiteral("sqlite"), QStringLiteral("11"), QStringLiteral("1"), QStringLiteral("12"), {"Zamykanie sprawozdań"});
        o.Wiersz("G", "999", 10, 20);
        QString lista;
        QVERIFY(o.WOknie([&](TfrmInpRB30QV* f) {
            // Arranged before the click, because the window opened by the verification has to be
            // closed while the click is still being handled.
            oknatest::ZamknijNastepneOkno(f, &lista);
            f->BtnWeryfikujClick();
        }));
        QVERIFY2(o.s.Ile(QStringLiteral("SELECT COUNT(*) FROM QVBLEDY WHERE IDSPRAW = ? AND FUNKCJA = 'TV_RB30_PAR_G'"), {o.idSpraw}) > 0,
                 qPrintable(testdb::rows(o.s.Baza(), QStringLiteral("SELECT FUNKCJA, PAR FROM QVBLEDY")).join(u'|')));
    }

    // F5 in the empty cost grid makes its first row and opens the paragraph list; Shift+Delete
    // puts an amount back to 0 and leaves the code of a fixed row alone.
    void gridKeys()
    {
        OknoRB30 o(QStringLiteral("sqlite"));
        o.Wiersz("G", "083", 10, 20);
        int wierszeB = 0;
        bool lista = false;
        QString r1, kod;
        QVERIFY(o.WOknie([&](TfrmInpRB30QV* f) {
            // The window shows tab A first; the cost grid has to be on the current tab to take the
            // focus and the key.
            f->PCtrl->setCurrentIndex(1);
            f->GridB->setFocus();
            QTest::keyClick(f->GridB, Qt::Key_F5);
            QCoreApplication::processEvents();
            // The new row may still be in insertion and not yet counted among the records, so that
            // state counts as one row.
            wierszeB = f->TblB->RecordCount() + (f->TblB->State() == db::DataSetState::Insert ? 1 : 0);
            lista = f->RxLookB->isVisible();
            // The list is closed without a choice and the new row dropped, so that nothing
            // unfinished is left behind when the test moves to tab A.
            f->RxLookB->closeUp(false);
            f->TblB->Cancel();
            f->PCtrl->setCurrentIndex(0);
            f->GridA->setFocus();
            f->TblA->First();
            f->GridA->setSelectedIndex(f->GridA->columnOfField(QStringLiteral("R1")));
            QTest::keyClick(f->GridA, Qt::Key_Delete, Qt::ShiftModifier);
            // The row is posted before reading, so r1 is the value the table has accepted. It must
            // be "0" and not empty.
            f->TblA->Post();
            r1 = f->TblA->FieldByName(QStringLiteral("R1")).AsString();
            f->GridA1->setFocus();
            f->TblA1->First();
            // The first column of the fixed rows holds a code. The same key is pressed there, and
            // the code has to survive.
            f->GridA1->setSelectedIndex(0);
            QTest::keyClick(f->GridA1, Qt::Key_Delete, Qt::ShiftModifier);
            kod = f->TblA1->FieldByName(QStringLiteral("KOD")).AsString();
        }));
        QCOMPARE(wierszeB, 1);
        QVERIFY(lista);
        QCOMPARE(r1, QStringLiteral("0"));
        QVERIFY(!kod.isEmpty());
    }

    // Where Enter takes the clerk: from a cell of a grid (its row, its column) or from a control
    // edit, to the tab and the control that gets the focus; elsewhere the next column. A case
    // answers "tab focus", and when the focus stays in a total grid also its row and column.
    void enterRoutes_data()
    {
        QTest::addColumn<QString>("rok");
        QTest::addColumn<QString>("okres");
        QTest::addColumn<QStringList>("przypadki");   // "grid KODPAR field" or "editH"
        QTest::addColumn<QStringList>("cele");
        // The two lists match by position, and the steps run in one window one after the other.
        // "editH" and "editN" name no grid, so they use the tab opened by the step before them,
        // and the order matters. The last step shows the way back from the end of D.2 to tab A.
        QTest::newRow("2005 layout") << QStringLiteral("11") << QStringLiteral("1")
                                     << QStringList{"GridA1 K100 R1", "GridA1 K100 R4", "editH", "GridA1 L190 R4", "GridB1 P100 R4",
                                                    "editN", "GridB1 S190 R1", "GridC W070 R4", "GridC W094 R4", "GridD1 U303 R4",
                                                    "GridD2 Z102 R1"}
                                     << QStringList{"0 GridA1 K100 R4", "0 editH", "0 GridA1 H R1", "1 GridB", "1 editN", "1 GridB1 N R1",
                                                    "2 GridC", "2 GridC", "3 GridD1", "4 GridD2", "0 GridA"};
        // With R5 present Enter goes from R4 to R5 first and only then to the control number. W070
        // leads straight to D.1 here, while in the 2005 layout section C goes on to W094.
        QTest::newRow("earlier layout") << QStringLiteral("05") << QStringLiteral("2")
                                        << QStringList{"GridA1 K100 R4", "GridA1 K100 R5", "GridC W070 R4"}
                                        << QStringList{"0 GridA1 K100 R5", "0 editH", "3 GridD1"};
    }
    void enterRoutes()
    {
        QFETCH(QString, rok);
        QFETCH(QString, okres);
        QFETCH(QStringList, przypadki);
        QFETCH(QStringList, cele);
        OknoRB30 o(QStringLiteral("sqlite"), rok, okres);
        o.Wiersz("G", "083", 10, 20);
        QStringList dokad;
        QVERIFY(o.WOknie([&](TfrmInpRB30QV* f) {
            f->resize(1000, 700);
            for (const QString& p : przypadki) {
                const QStringList c = p.split(u' ');
                QWidget* cel = f->findChild<QWidget*>(c[0]);
                // "GridA1 K100 R4" splits into the control, the row and the column. An edit such
                // as "editH" has no row or column, the cast gives null and the key goes straight
                // to it.
                if (auto* g = qobject_cast<ui::DataGrid*>(cel)) {
                    // The grid's tab is brought to the front first, since a control on a hidden
                    // tab cannot receive the focus.
                    for (int i = 0; i < f->PCtrl->count(); ++i)
                        if (f->PCtrl->widget(i)->isAncestorOf(g))
                            f->PCtrl->setCurrentIndex(i);
                    QVERIFY2(rb3x::ZnajdzWiersz(*g->dataSet(), c[1].left(1), c[1].mid(1)), qPrintable(p));
                    UaktywnijGrid(g);
                    QCoreApplication::processEvents();
                    // The column is chosen last, after the events of the activation have run, so
                    // that they cannot move the selection away from the case's starting cell.
                    g->setSelectedIndex(g->columnOfField(c[2]));
                }
                QTest::keyClick(cel, Qt::Key_Return);
                QCoreApplication::processEvents();
                QWidget* fokus = f->focusWidget();
                QString w = QString::number(f->PCtrl->currentIndex()) + u' ' + (fokus ? fokus->objectName() : QString());
                // The row and column are added only for the two total grids, where the route leads
                // to a particular cell. Elsewhere the tab and the control are enough.
                if (auto* g = qobject_cast<ui::DataGrid*>(fokus); g && (g == f->GridA1 || g == f->GridB1)) {
                    db::DataSet* t = g->dataSet();
                    const QString kod = t->FieldByName(QStringLiteral("KOD")).AsString();
                    // For H and N the paragraph is left out, because it is the control number and
                    // would tie the expected route to the rows stored for the test.
                    w += u' ' + kod + (kod == QLatin1String("H") || kod == QLatin1String("N") ? QString() : t->FieldByName(QStringLiteral("PAR")).AsString().trimmed()) +
                         u' ' + (g->selectedField() ? g->selectedField()->FieldName() : QString());
                }
                dokad << w;
            }
        }));
        QCOMPARE(dokad, cele);
    }

    // Moving into a column: a read-only one is passed over the way the clerk moves, and when none
    // is left that way the next row's first typed column is entered; the codes on the left are
    // never stopped at; in D.1 only the remark column moves on to the next row.
    void columnMoves_data()
    {
        QTest::addColumn<QString>("siatka");
        QTest::addColumn<QString>("wiersz");
        QTest::addColumn<QString>("z");
        // docelowa is the column the move aims at and cel is where it really ends, as row and
        // column, with H written without its control number.
        QTest::addColumn<QString>("docelowa");
        QTest::addColumn<QString>("cel");
        QTest::newRow("past the remark to the next row") << "GridA1" << "K100" << "R4" << "U" << "H R1";
        QTest::newRow("codes on the left") << "GridA1" << "K100" << "R1" << "PAR" << "K100 R1";
        // Going left from R4 the only typed column would be R1, which is fixed in J100, so the
        // move ends in R1 of the next row, I100.
        QTest::newRow("read-only R1 of J100, leftwards") << "GridB1" << "J100" << "R4" << "R1" << "I100 R1";
        QTest::newRow("fixed-row tab") << "GridC" << "W010" << "R4" << "U" << "W020 R1";
        QTest::newRow("D.1 remark") << "GridD1" << "U100" << "R4" << "U" << "U200 R1";
        // The target is read-only, yet the selection stays there: in D.1 just the remark column
        // passes the clerk on to the next row.
        QTest::newRow("D.1 read-only cell kept") << "GridD1" << "U301" << "R4" << "R1" << "U301 R1";
    }
    void columnMoves()
    {
        QFETCH(QString, siatka);
        QFETCH(QString, wiersz);
        QFETCH(QString, z);
        QFETCH(QString, docelowa);
        QFETCH(QString, cel);
        OknoRB30 o(QStringLiteral("sqlite"));
        QString gdzie;
        QVERIFY(o.WOknie([&](TfrmInpRB30QV* f) {
            auto* g = f->findChild<ui::DataGrid*>(siatka);
            for (int i = 0; i < f->PCtrl->count(); ++i)
                if (f->PCtrl->widget(i)->isAncestorOf(g))
                    f->PCtrl->setCurrentIndex(i);
            QVERIFY(rb3x::ZnajdzWiersz(*g->dataSet(), wiersz.left(1), wiersz.mid(1)));
            UaktywnijGrid(g);
            QCoreApplication::processEvents();
            // The direction of the move comes from the column left behind, so the start is
            // selected first and its events are processed before the second selection. Both are
            // set from code, with no key pressed.
            g->setSelectedIndex(g->columnOfField(z));
            QCoreApplication::processEvents();
            g->setSelectedIndex(g->columnOfField(docelowa));
            QCoreApplication::processEvents();
            db::DataSet* t = g->dataSet();
            const QString kod = t->FieldByName(QStringLiteral("KOD")).AsString();
            gdzie = kod + (kod == QLatin1String("H") ? QString() : t->FieldByName(QStringLiteral("PAR")).AsString().trimmed()) + u' ' +
                    (g->selectedField() ? g->selectedField()->FieldName() : QString());
        }));
        QCOMPARE(gdzie, cel);
    }

    // Leaving the paragraph grid from the code posts the row typed there (with its classification
    // checked) and the section's control number follows; a cancelled edit goes back to the
    // paragraph; a tab change focuses its grid and binds the remark to it.
    void leavingGrids()
    {
        OknoRB30 o(QStringLiteral("sqlite"));
        o.Wiersz("G", "083", 10, 20);
        // Starts as Insert so that the later check for Browse cannot pass unless the callback
        // really reached the reading.
        db::DataSetState stan = db::DataSetState::Insert;
        QString h, poAnulowaniu;
        QVERIFY(o.WOknie([&](TfrmInpRB30QV* f) {
            UaktywnijGrid(f->GridA);
            QCoreApplication::processEvents();
            f->TblA->Last();
            f->GridA->setSelectedIndex(f->GridA->columnOfField(QStringLiteral("R1")));
            // An edit opened and cancelled at once, from the R1 column, to see that the grid
            // returns to PAR.
            f->TblA->Edit();
            f->TblA->Cancel();
            poAnulowaniu = f->GridA->selectedField()->FieldName();
            f->TblA->Append();
            f->TblA->FieldByName(QStringLiteral("PAR")).SetAsString(QStringLiteral("092"));
            f->TblA->FieldByName(QStringLiteral("PAR4")).SetAsString(QStringLiteral("0"));
            // The cursor is put on the fourth digit, so the grid is left from the code and not
            // from an amount.
            f->GridA->setSelectedIndex(f->GridA->columnOfField(QStringLiteral("PAR4")));
            // The row is never posted by the test itself. Moving the focus to the totals has to do
            // it, and the control number then counts the new paragraph: 12 + 750 + 75023 + 830 +
            // 920 = 77535.
            f->GridA1->setFocus();
            QCoreApplication::processEvents();
            stan = f->TblA->State();
            QVERIFY(rb3x::ZnajdzWiersz(*f->TblA1, QStringLiteral("H"), QString()));
            h = f->TblA1->FieldByName(QStringLiteral("PAR")).AsString().trimmed();
            f->PCtrl->setCurrentIndex(2);
            QCoreApplication::processEvents();
            QCOMPARE(f->focusWidget(), static_cast<QWidget*>(f->GridC));
            // The remark edit has to read from the same source as the grid in focus; otherwise a
            // remark would be written to a row of another tab.
            QVERIFY(f->Uwagi->dataSource() == f->GridC->dataSource());
        }));
        QCOMPARE(poAnulowaniu, QStringLiteral("PAR"));
        QCOMPARE(stan, db::DataSetState::Browse);
        QCOMPARE(h, QStringLiteral("77535"));
    }

    // The paragraph list closing posts its row with the row's checks (a repeated paragraph is
    // refused and the grid goes back to the fourth digit); Escape moves one column left, never
    // before the paragraph.
    void paragraphList()
    {
        OknoRB30 o(QStringLiteral("sqlite"));
        o.Wiersz("G", "083", 10, 20);
        QStringList wyniki;
        QVERIFY(o.WOknie([&](TfrmInpRB30QV* f) {
            f->GridA->setFocus();
            // 083 is already stored and must be refused, while 092 is new and must be posted. Both
            // go through the same steps, so the difference lies in the row's checks alone.
            for (const char* par : {"083", "092"}) {
                f->TblA->Append();
                f->TblA->FieldByName(QStringLiteral("PAR")).SetAsString(QString::fromLatin1(par));
                f->TblA->FieldByName(QStringLiteral("PAR4")).SetAsString(QStringLiteral("0"));
                f->GridA->setSelectedIndex(1);
                QVERIFY(SprawdzKlasyfikacjeKolumny(f->GridA, f->RxLookA, true, QStringLiteral("D")));
                // The list is closed without a choice and the row must still be posted, or
                // refused, with the code typed before.
                f->RxLookA->closeUp(false);
                QCoreApplication::processEvents();
                const bool wstawiany = f->TblA->State() == db::DataSetState::Insert;
                wyniki << QStringLiteral("%1 %2 %3").arg(QString::fromLatin1(par), wstawiany ? QStringLiteral("wstawiany") : QStringLiteral("zapisany"),
                                                        f->GridA->selectedField()->FieldName());
                // The refused row stays in insertion and is dropped so that the next paragraph
                // starts from a clean table.
                if (wstawiany)
                    f->TblA->Cancel();
                QVERIFY(!f->RxLookA->isVisible());
                // After closing, the list must be hidden, detached from the data and without the
                // focus; if it stayed bound, it could still act on the grid's current row.
                QVERIFY(!f->RxLookA->dataSource());
                QCOMPARE(f->focusWidget(), static_cast<QWidget*>(f->GridA));
            }
            for (const char* start : {"R1", "PAR"}) {
                QVERIFY(rb3x::ZnajdzWiersz(*f->TblA, QStringLiteral("G"), QStringLiteral("083")));
                f->GridA->setSelectedIndex(f->GridA->columnOfField(QString::fromLatin1(start)));
                // The list is bound, shown, dropped down and focused by hand, because Escape must
                // reach the list and not the grid. From R1 it leads to PAR4, and from PAR it stays
                // on PAR.
                f->RxLookA->setDataSource(f->GridA->dataSource());
                f->RxLookA->setVisible(true);
                f->RxLookA->dropDown();
                f->RxLookA->setFocus();
                QTest::keyClick(f->RxLookA, Qt::Key_Escape);
                QCoreApplication::processEvents();
                wyniki << QStringLiteral("Esc %1 %2 %3").arg(QString::fromLatin1(start), f->GridA->selectedField()->FieldName(),
                                                            f->TblA->State() == db::DataSetState::Browse ? QStringLiteral("zapisany") : QStringLiteral("w edycji"));
            }
        }));
        QCOMPARE(wyniki, (QStringList{"083 wstawiany PAR4", "092 zapisany PAR", "Esc R1 PAR4 zapisany", "Esc PAR PAR zapisany"}));
        QVERIFY2(o.Komunikaty().contains(QStringLiteral("Taki paragraf już jest wprowadzony!")), qPrintable(o.Komunikaty().join(u'|')));
    }

    // Without the modify right every grid is read-only, "Weryfikacja" reads "Błędy" and nothing is
    // written; "Otwórz" shows only with the reopening option, enabled on the last approved, unsent
    // version.
    void states()
    {
        OknoRB30 o(QStringLiteral("sqlite"), QStringLiteral("11"), QStringLiteral("1"), QStringLiteral("12"), {"Zamykanie sprawozdań"});
        o.Wiersz("G", "083", 10, 20);
        const QStringList zapisane = o.Zapisane();
        bool edycja = true;
        QString weryfikacja;
        QVERIFY(o.ZamknijPo([&](TfrmInpRB30QV* f) {
            edycja = f->TblA->CanModify() || f->TblC->CanModify() || f->TblA1->CanModify();
            weryfikacja = f->Przyciski->BtnWeryfikuj->text();
        }));
        QVERIFY(!edycja);
        QCOMPARE(weryfikacja, QStringLiteral("Błędy"));
        // The totals computed at opening must not be saved either, so the stored rows are compared
        // whole and not only the typed one.
        QCOMPARE(o.Zapisane(), zapisane);

        o.konfiguracja.OtwieranieZak = true;
        // The option and the approval date are both in place before the window opens again, so the
        // button can be judged without any action in the window.
        o.s.Baza()->exec(QStringLiteral("UPDATE QVSPRAWOZD SET DATAZAK = ? WHERE IDSPRAW = ?"), {QDate(2011, 4, 20), o.idSpraw});
        bool widoczny = false, aktywny = false;
        QVERIFY(o.WOknie([&](TfrmInpRB30QV* f) {
            widoczny = f->Przyciski->btnOtworzSpr->isVisible();
            aktywny = f->Przyciski->btnOtworzSpr->isEnabled();
        }));
        QVERIFY(widoczny);
        QVERIFY(aktywny);
    }
};

} // namespace rb30formtest

using rb30formtest::TestRb30Form;
TERAVO_TEST_MAIN(TestRb30Form, Widgets);
#include "tst_rb30_form.moc"
