// The Rb-Z and Rb-N windows of periods before 2008 over real databases: the pages of a period, the
// list checks and what closing does with a refused row, the cells' keys, and a save that keeps the
// stored values the older layout does not show.

#include "TestMain.h"
#include "OknaTestowe.h"
#include "SprawozdanieZTestowe.h"

#include "reports/liabilities_receivables/liabilities/FrmInpN2QV.h"
#include "reports/liabilities_receivables/liabilities/FrmInpZ2QV.h"
#include "reports/liabilities_receivables/RejestracjaZobowiazanNaleznosci.h"
#include "reports/liabilities_receivables/liabilities/dmSprawQV_ZN.h"

#include "framework/entry/PasekPrzyciskow.h"
#include "framework/entry/PasekWersji.h"
#include "core/services/RejestrOtwieraczy.h"
#include "core/services/WyborAdresata.h"

#include "platform/db/datasets/MemTable.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/DropDownToolButton.h"
#include "platform/ui/FieldBinders.h"
#include "platform/ui/LookupList.h"

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

namespace rbznoldtest {

using magazyn::kIdQv;

// The unit's workstation moved to the last period of a year before 2008 ("04": 2004-12-31).
struct OknoStare : oknatest::StanowiskoOkna {
    QString rok;
    // The base is built first, so the workstation s is ready when the body moves it to the period.
    // The quarter "4" is fixed here and repeated in Wersja and Wiersz. All three must agree, or
    // the rows a test stores land in a period the window does not open.
    OknoStare(const QString& engine, const QString& typ, const QString& r) : StanowiskoOkna(engine, typ), rok(r)
    {
        oknatest::UstawOkres(s, rok, QStringLiteral("4"));
    }
    // Returns the IDSPRAW of a version stored for the unit in this period, and Wiersz takes it as
    // its id. The 0 is the place where approvedCorrection passes 1 and gets a window marked
    // "Korekta 1".
    int Wersja() { return rbz::Wersja(s, kIdQv, rok, QStringLiteral("4"), true, 0, typ); }
    // kolumny and wartosci run in parallel, one value for each column. Version, unit, year and
    // quarter are passed separately, so a test names just the cells it cares about.
    void Wiersz(const QString& tabela, int id, const QStringList& kolumny, const QVariantList& wartosci)
    {
        rbz::Wiersz(s, tabela, id, kIdQv, rok, QStringLiteral("4"), kolumny, wartosci);
    }
    QString Wartosc(const QString& sql) { return testdb::value(s.Baza(), sql).toString(); }
    template <typename Okno>
    bool WOknieBufora(int bufId, const std::function<void(Okno*)>& akcja)
    {
        // The opener follows typ while the window class follows the caller's template argument,
        // and nothing ties the two at compile time. A workstation of type "Z" must be used with
        // TFrmInpZ2QV and one of type "N" with TFrmInpN2QV.
        const QString otwieracz = typ == QLatin1String("Z") ? QStringLiteral("OtworzInpZ2") : QStringLiteral("OtworzInpN2");
        return oknatest::WOknie<Okno>(akcja, [otwieracz, bufId] {
            ArgumentyOtwieracza a;
            // Kreator asks for the wizard's view of a buffered report. IdSpraw then carries the
            // buffer's number, the BUF_ID column, and not the IDSPRAW of the buffered row.
            a.Kreator = true;
            a.IdSpraw = bufId;
            UruchomOtwieracz(otwieracz, a);
        });
    }
    template <typename Okno>
    bool WOknie(const std::function<void(Okno*)>& akcja)
    {
        // The opener gets no arguments here, so the window takes its unit and period from the
        // workstation. A failed QCOMPARE or QVERIFY inside akcja returns from that lambda alone,
        // and the test function carries on after the window. Results needed later are therefore
        // copied to outer variables and checked there.
        const QString otwieracz = typ == QLatin1String("Z") ? QStringLiteral("OtworzInpZ2") : QStringLiteral("OtworzInpN2");
        return oknatest::WOknie<Okno>(akcja, [otwieracz] { UruchomOtwieracz(otwieracz); });
    }
};

QStringList WidoczneStrony(const TFrmInpZ2QV* f)
{
    // Collects object names in tab order and not captions. count() includes hidden tabs, so every
    // index is asked for its visibility: in 2004 the pages of parts 4 and 5 still hold their
    // places but are left out of the result.
    QStringList out;
    for (int i = 0; i < f->PCtrl->count(); ++i)
        if (f->PCtrl->isTabVisible(i))
            out << f->PCtrl->widget(i)->objectName();
    return out;
}

// A new securities row typed into the grid's table.
void NowyPapier(TFrmInpZ2QV* f, const QString& pi, double pwn, const QDate& pde, const QDate& pdw)
{
    f->PCtrl->setCurrentWidget(f->TabSheet3);
    db::MemTable* t = f->Modul->MemZ2PW;
    // The row is left unposted, so the caller decides whether Post() or closing the window runs
    // the checks. LP and PWE are not set here because listChecks expects Append to have filled
    // them with 1 and PLN.
    t->Append();
    t->FieldByName(QStringLiteral("PI")).SetAsString(pi);
    t->FieldByName(QStringLiteral("PWN")).SetAsFloat(pwn);
    t->FieldByName(QStringLiteral("PDE")).SetAsDate(pde);
    // An invalid date leaves PDW empty, which is how closingWithRefusedRow gets a row that lacks
    // its redemption date.
    if (pdw.isValid())
        t->FieldByName(QStringLiteral("PDW")).SetAsDate(pdw);
}

// The group unit of the period with two members whose reports of the window's type hold 1.25 and
// 2.5 in the total cell (Rb-Z with a securities row each), the current state on the group, and the
// group's own stored report with 77 there.
void Grupa(OknoStare& o)
{
    const int grupa = 2001;
    const bool z = o.typ == QLatin1String("Z");
    const QString tabela = z ? QStringLiteral("QVZ2") : QStringLiteral("QVN2");
    // The one cell that carries the amount: E for Rb-Z, N for Rb-N. The group and its members use
    // the same column, so the result in groupReport shows by its value where it came from.
    const QStringList suma{z ? QStringLiteral("E") : QStringLiteral("N")};
    // Moves the workstation to the group before any window opens, so the opener meets the group's
    // report and not that of the usual unit.
    rbz::UstawJednostke(o.s, grupa);
    o.s.DodajJednostke(grupa, o.rok, QStringLiteral("4"), QStringLiteral("G"));
    // The members add up to 1.25 + 2.5 = 3.75, exact in binary and far from the group's own 77. A
    // comparison can thus tell a recalculated report from the stored one.
    const QList<std::pair<int, double>> czlonkowie{{2002, 1.25}, {2003, 2.5}};
    for (const auto& [id, kwota] : czlonkowie) {
        o.s.DodajJednostke(id, o.rok, QStringLiteral("4"));
        // Membership is kept for each year and quarter, so the link has to carry the same period
        // as the reports. Without it the members' amounts would have no tie to group 2001.
        o.s.Baza()->exec(QStringLiteral("INSERT INTO QVGRUPS (ID_GRUPY, ID_QV, ROK, OKRES, OKRES2, ID_VEK) VALUES (?, ?, ?, '4', 0, ?)"),
                         {grupa, id, o.rok, magazyn::kIdVek});
        const int w = rbz::Wersja(o.s, id, o.rok, QStringLiteral("4"), true, 0, o.typ);
        rbz::Wiersz(o.s, tabela, w, id, o.rok, QStringLiteral("4"), suma, {kwota});
        // The members' rows as stored, without the dates the window's checks ask for.
        if (z)
            rbz::Wiersz(o.s, QStringLiteral("QVZ2PW"), w, id, o.rok, QStringLiteral("4"), {"LP", "PI", "PWN", "PWE"},
                        {1, QStringLiteral("s"), kwota, QStringLiteral("PLN")});
    }
    // The group's own version has its total but no securities row. Any securities seen in its
    // window must therefore come from the members, two rows for Rb-Z.
    const int wlasna = rbz::Wersja(o.s, grupa, o.rok, QStringLiteral("4"), true, 0, o.typ);
    rbz::Wiersz(o.s, tabela, wlasna, grupa, o.rok, QStringLiteral("4"), suma, {77});
}

QString Fokus(QWidget* okno)
{
    // focusWidget() is the child that last took focus within this window, so it does not depend on
    // the window being the active one. With no such child the name is empty and the comparison
    // fails instead of reading a null pointer.
    return okno->focusWidget() ? okno->focusWidget()->objectName() : QString();
}

class TestRbznOldForms : public QObject {
    Q_OBJECT
private slots:
    // Runs before all tests, because the window helpers start their openers by name and those
    // names have to be registered by then.
    void initTestCase() { ZarejestrujZobowiazaniaNaleznosci(); }

    void pagesOfThePeriod_data()
    {
        QTest::addColumn<QString>("rok");
        QTest::addColumn<QStringList>("strony");
        // True when the cells KPB1 and KPB1D are hidden and their "X_" labels stand in their
        // place. The three years cover the steps of the layout: four pages, six pages with these
        // cells, six pages without them.
        QTest::addColumn<bool>("bezKPB1");
        const QStringList cztery{"TabSheet1", "TabSheet2", "TabSheet3", "TabSheet4"};
        const QStringList szesc{"TabSheet1", "TabSheet2", "TabSheet3", "tsCzesc4KP", "tsCzesc5ZB", "TabSheet4"};
        QTest::newRow("2004") << QStringLiteral("04") << cztery << false;
        QTest::newRow("2005") << QStringLiteral("05") << szesc << false;
        QTest::newRow("2006") << QStringLiteral("06") << szesc << true;
    }
    void pagesOfThePeriod()
    {
        QFETCH(QString, rok);
        QFETCH(QStringList, strony);
        QFETCH(bool, bezKPB1);
        OknoStare o(QStringLiteral("sqlite"), QStringLiteral("Z"), rok);
        QVERIFY(o.WOknie<TFrmInpZ2QV>([&](TFrmInpZ2QV* f) {
            QCOMPARE(WidoczneStrony(f), strony);
            // Index 3 counts hidden tabs too, so this reads the same page in every row, even in
            // 2004 when the page is not shown.
            QCOMPARE(f->PCtrl->tabText(3), QStringLiteral("Część &4"));
            for (const char* p : {"KPB1", "KPB1D"}) {
                // isHidden() tells whether the widget itself was hidden. isVisible() would also be
                // false for a cell on a page that is not current, and would say nothing about the
                // year's layout.
                QCOMPARE(f->Pole(QLatin1String(p))->isHidden(), bezKPB1);
                QCOMPARE(f->panCzescKP->findChild<QLabel*>(QStringLiteral("X_") + QLatin1String(p))->isHidden(), !bezKPB1);
            }
            // In 2004 parts 4 and 5 are not among the visible pages, so the grid and key checks
            // below apply from 2005 on.
            if (rok == QLatin1String("04"))
                return;
            QCOMPARE(f->GridZB->columnWidth(f->GridZB->columnOfField(QStringLiteral("ZBAUX"))), 64);
            // Down the first column of part 4, over a hidden cell in the direction of travel.
            f->PCtrl->setCurrentWidget(f->tsCzesc4KP);
            f->Pole(QStringLiteral("KPB"))->setFocus();
            // In 2005 Down goes from KPB to KPB1. In 2006 KPB1 is hidden, so the focus has to pass
            // over it to KPB2.
            QTest::keyClick(f->Pole(QStringLiteral("KPB")), Qt::Key_Down);
            QCOMPARE(Fokus(f), bezKPB1 ? QStringLiteral("Ed_KPB2") : QStringLiteral("Ed_KPB1"));
            // The key goes to whichever cell now has the focus, since that differs by year. Up
            // must end on KPB both times: one step from KPB1 in 2005, over the hidden cell from
            // KPB2 in 2006.
            QTest::keyClick(f->focusWidget(), Qt::Key_Up);
            QCOMPARE(Fokus(f), QStringLiteral("Ed_KPB"));
        }));
    }

    // Each refused row names its fault in a box captioned "Kalmeno" and is not posted.
    void listChecks_data()
    {
        QTest::addColumn<QString>("lista");
        QTest::addColumn<QString>("komunikat");
        QTest::newRow("PDE after PDW") << QStringLiteral("PW") << QStringLiteral("Data wykupu jest wcześniejsza od daty emisji.");
        QTest::newRow("empty PWN") << QStringLiteral("PWN") << QStringLiteral("Proszę wprowadzić wartość w pole \"Wartość nominalna\".");
        QTest::newRow("PI q") << QStringLiteral("PI") << QStringLiteral("Podaj wartość ze słownika.");
        QTest::newRow("KDZ after KDS") << QStringLiteral("KZ") << QStringLiteral("Data spłaty kredytu jest wcześniejsza od daty jego zaciągnięcia.");
        QTest::newRow("ZBAP after ZBAS") << QStringLiteral("ZB")
                                         << QStringLiteral("Data rozpoczęcia spłaty jest wcześniejsza od daty zaciągnięcia zobowiązania.");
    }
    void listChecks()
    {
        QFETCH(QString, lista);
        QFETCH(QString, komunikat);
        OknoStare o(QStringLiteral("sqlite"), QStringLiteral("Z"), QStringLiteral("07"));
        QVERIFY(o.WOknie<TFrmInpZ2QV>([&](TFrmInpZ2QV* f) {
            db::MemTable* t = nullptr;
            if (lista == QLatin1String("KZ")) {
                f->PCtrl->setCurrentWidget(f->TabSheet4);
                t = f->Modul->MemZ2KZ;
                t->Append();
                // The currency is already PLN straight after Append, before any cell is typed, so
                // a new loan row needs no currency from the user.
                QCOMPARE(t->FieldByName(QStringLiteral("KZW")).AsString(), QStringLiteral("PLN"));
                t->FieldByName(QStringLiteral("KZN")).SetAsFloat(10);
                t->FieldByName(QStringLiteral("KDZ")).SetAsDate(QDate(2007, 6, 1));
                t->FieldByName(QStringLiteral("KDS")).SetAsDate(QDate(2007, 5, 1));
            } else if (lista == QLatin1String("ZB")) {
                f->PCtrl->setCurrentWidget(f->tsCzesc5ZB);
                t = f->Modul->MemZ2ZB;
                t->Append();
                // The fault is ZBAS on 1 April falling before ZBAP on 1 May. No other field of the
                // row is filled, so the date check must also speak before any complaint about an
                // empty cell.
                t->FieldByName(QStringLiteral("ZBAP")).SetAsDate(QDate(2007, 5, 1));
                t->FieldByName(QStringLiteral("ZBAS")).SetAsDate(QDate(2007, 4, 1));
            } else {
                // All three securities cases carry the wrong dates, 1 June for PDE against 1 May
                // for PDW. The rows with "q" and with 0 therefore also prove an order: the
                // dictionary check and the empty value check report before the date check does.
                NowyPapier(f, lista == QLatin1String("PI") ? QStringLiteral("q") : QStringLiteral("s"), lista == QLatin1String("PWN") ? 0 : 100,
                           QDate(2007, 6, 1), QDate(2007, 5, 1));
                t = f->Modul->MemZ2PW;
                QCOMPARE(t->FieldByName(QStringLiteral("LP")).AsInteger(), 1);
                QCOMPARE(t->FieldByName(QStringLiteral("PWE")).AsString(), QStringLiteral("PLN"));
            }
            // Forgets whatever was asked while the window opened, so that index 0 below is the
            // first message raised by Post().
            o.odp.clear();
            bool odrzucony = false;
            // A refused row shows up as an exception from Post(). Its type is not looked at, so
            // the flag only proves the refusal, and the message compared below proves that it came
            // from the expected check.
            try {
                t->Post();
            } catch (...) {
                odrzucony = true;
            }
            QVERIFY(odrzucony);
            // value(0) gives an empty string when no message came, so a silent refusal fails the
            // comparison instead of reading past the end of the list.
            QCOMPARE(o.Komunikaty().value(0), komunikat);
            QCOMPARE(o.odp.asked().value(0).tytul, QStringLiteral("Kalmeno"));
            if (lista == QLatin1String("PW"))
                QCOMPARE(f->GridPW->selectedField()->FieldName(), QStringLiteral("PDW"));
            if (lista == QLatin1String("PI")) {
                // For an unknown code the check does more than refuse: it puts "s" in place of "q"
                // and opens the look-up list. The row is still not posted, as odrzucony shows.
                QCOMPARE(t->FieldByName(QStringLiteral("PI")).AsString(), QStringLiteral("s"));
                QVERIFY(f->RXLookPI->isVisible());
            }
        }));
    }

    // A securities row refused by its checks keeps the window open on it and nothing is stored; the
    // row completed, closing saves it, and the list is numbered.
    void closingWithRefusedRow()
    {
        OknoStare o(QStringLiteral("sqlite"), QStringLiteral("Z"), QStringLiteral("07"));
        bool otwarte = false;
        QVERIFY(o.WOknie<TFrmInpZ2QV>([&](TFrmInpZ2QV* f) {
            NowyPapier(f, QStringLiteral("s"), 100, QDate(2007, 6, 1), QDate());
            o.odp.clear();
            // Closing has to post the pending row first. The check refuses it for the missing PDW,
            // so this accept() must leave the window open on the securities page with the table in
            // the database still empty.
            f->accept();
            QCOMPARE(o.Komunikaty().value(0), QStringLiteral("Proszę wprowadzić wartość w pole \"Data wykupu\"."));
            otwarte = f->isVisible();
            QCOMPARE(f->PCtrl->currentWidget(), f->TabSheet3);
            QCOMPARE(o.Wartosc(QStringLiteral("SELECT COUNT(*) FROM QVZ2PW")), QStringLiteral("0"));
            // The version band stays shut while the row is refused.
            f->BandWybS->expand();
            QVERIFY(!f->BandWybS->isExpanded());
            // The refused row is still the current one and still being edited, so the date goes
            // into it without a new Append or Edit. The second accept() then finds it complete.
            f->Modul->MemZ2PW->FieldByName(QStringLiteral("PDW")).SetAsDate(QDate(2010, 6, 1));
            f->accept();
        }));
        QVERIFY(otwarte);
        // The eight characters are LP, PWE and the first two digits of the year, so the test does
        // not depend on how the rest of the date is stored. In SQLite joining a NULL gives NULL,
        // so a missing LP, PWE or PDW fails here as well.
        QCOMPARE(o.Wartosc(QStringLiteral("SELECT LP || '/' || PWE || '/' || PDW FROM QVZ2PW")).left(8), QStringLiteral("1/PLN/20"));
    }

    // Closing without saving closes and writes nothing.
    void closingWithoutSaving()
    {
        OknoStare o(QStringLiteral("sqlite"), QStringLiteral("Z"), QStringLiteral("07"));
        QVERIFY(o.WOknie<TFrmInpZ2QV>([&](TFrmInpZ2QV* f) {
            f->Modul->MemZ2->Edit();
            f->Modul->MemZ2->FieldByName(QStringLiteral("E")).SetAsFloat(5);
            f->btnCloseBezZapisuClick();
            QVERIFY(!f->isVisible());
        }));
        // Looks for the typed 5 and not for an empty table, so a row made just by opening the
        // window would not disturb the result.
        QCOMPARE(o.Wartosc(QStringLiteral("SELECT COUNT(*) FROM QVZ2 WHERE E = 5")), QStringLiteral("0"));
    }

    // The cells of the older layout saved, the stored values it does not show kept.
    void saveKeepsWhatIsNotShown_data() { testdb::addEngineRows(); }
    void saveKeepsWhatIsNotShown()
    {
        QFETCH(QString, engine);
        TESTDB_SKIP_UNAVAILABLE(engine);
        {
            // The inner block ends the Rb-Z workstation before the Rb-N one is built on the same
            // engine.
            OknoStare o(engine, QStringLiteral("Z"), QStringLiteral("07"));
            const int id = o.Wersja();
            // E is a cell the window shows, while E12 and EKI stand for stored columns it does
            // not. The QVZ2KP and QVZ2JEDNOSTKI rows below do the same for the side tables. Each
            // value is distinct and not zero, so a column that was cleared or mixed up shows at
            // once.
            o.Wiersz(QStringLiteral("QVZ2"), id, {"E", "E12", "EKI"}, {1, 12.34, 5.67});
            o.Wiersz(QStringLiteral("QVZ2KP"), id, {"LP", "KP_C1"}, {1, 8.9});
            o.Wiersz(QStringLiteral("QVZ2JEDNOSTKI"), id, {"NUMER", "LP", "PARENT", "URZAD"}, {1, QStringLiteral("1"), 0, QStringLiteral("Szkoła")});
            QVERIFY(o.WOknie<TFrmInpZ2QV>([&](TFrmInpZ2QV* f) {
                QVERIFY(!f->Pole(QStringLiteral("E"))->isReadOnly());
                f->Modul->MemZ2->Edit();
                // One shown cell changes, which makes accept() write the report. A save that
                // rebuilt the row from the visible cells alone would lose 12.34 and 5.67.
                f->Modul->MemZ2->FieldByName(QStringLiteral("E41ZF")).SetAsFloat(41.5);
                f->accept();
            }));
            QCOMPARE(o.Wartosc(QStringLiteral("SELECT E41ZF FROM QVZ2")).toDouble(), 41.5);
            QCOMPARE(o.Wartosc(QStringLiteral("SELECT E12 FROM QVZ2")).toDouble(), 12.34);
            QCOMPARE(o.Wartosc(QStringLiteral("SELECT EKI FROM QVZ2")).toDouble(), 5.67);
            QCOMPARE(o.Wartosc(QStringLiteral("SELECT KP_C1 FROM QVZ2KP")).toDouble(), 8.9);
            // The value check above reads one row, so the count is needed to show that the save
            // did not add a second QVZ2KP row beside the stored one.
            QCOMPARE(o.Wartosc(QStringLiteral("SELECT COUNT(*) FROM QVZ2KP")), QStringLiteral("1"));
            QCOMPARE(o.Wartosc(QStringLiteral("SELECT URZAD FROM QVZ2JEDNOSTKI")), QStringLiteral("Szkoła"));
        }
        OknoStare n(engine, QStringLiteral("N"), QStringLiteral("07"));
        QVERIFY(n.WOknie<TFrmInpN2QV>([&](TFrmInpN2QV* f) {
            f->Modul->MemN2->Edit();
            f->Modul->MemN2->FieldByName(QStringLiteral("N3")).SetAsFloat(3.25);
            f->accept();
        }));
        QCOMPARE(n.Wartosc(QStringLiteral("SELECT N3 FROM QVN2")).toDouble(), 3.25);
    }

    // A correction is marked in the band; an approved one is shown read-only and never written.
    void approvedCorrection()
    {
        OknoStare o(QStringLiteral("sqlite"), QStringLiteral("Z"), QStringLiteral("07"));
        const int id = rbz::Wersja(o.s, kIdQv, o.rok, QStringLiteral("4"), true, 1);
        // The date in DATAZAK is what makes this version an approved one. It is set directly in
        // the database before the window opens, because the window reads the state on opening.
        o.s.Baza()->exec(QStringLiteral("UPDATE QVSPRAWOZD SET DATAZAK = ? WHERE IDSPRAW = ?"), {QDate(2008, 1, 10), id});
        o.Wiersz(QStringLiteral("QVZ2"), id, {"E"}, {1});
        QVERIFY(o.WOknie<TFrmInpZ2QV>([&](TFrmInpZ2QV* f) {
            QCOMPARE(f->BandWybS->LblKor->text(), QStringLiteral("Korekta 1"));
            QVERIFY(!f->BandWybS->LblKor->isHidden());
            QCOMPARE(f->BandWybS->LblKor->palette().color(QPalette::Window), QColor(Qt::yellow));
            QCOMPARE(f->BandWybS->LblKor->palette().color(QPalette::WindowText), QColor(Qt::red));
            QVERIFY(f->Pole(QStringLiteral("E"))->isReadOnly());
            QVERIFY(!f->Przyciski->BtnZakoncz->isEnabled());
            db::MemTable* z = f->Modul->MemZ2;
            // Lifts the table's protection by hand and puts 9 in the cell, which the read-only
            // edits would not allow. The stored 1 must still survive accept(), so the refusal to
            // write is shown to lie in the saving and not just in the controls.
            z->SetReadOnly(false);
            z->Edit();
            z->FieldByName(QStringLiteral("E")).SetAsFloat(9);
            f->accept();
        }));
        QCOMPARE(o.Wartosc(QStringLiteral("SELECT E FROM QVZ2")).toDouble(), 1.0);
    }

    // From the import wizard the report is only shown: every edit read-only, the life-cycle buttons
    // hidden, nothing written on closing.
    void fromTheWizard()
    {
        OknoStare o(QStringLiteral("sqlite"), QStringLiteral("Z"), QStringLiteral("07"));
        db::Connection* bufor = o.s.Bufor({"BUF_QVSPRAWOZD", "BUF_QVZ2", "BUF_QVZ2KP", "BUF_QVZ2KZ", "BUF_QVZ2PW", "BUF_QVZ2ZB",
                                           "BUF_QVZ2JEDNOSTKI", "BUF_QVUWAGI", "BUF_QVBLEDY"});
        // Differs from the IDSPRAW of 900 in the buffered rows on purpose: the window is opened
        // with 7 and has to find its report by BUF_ID. The same number goes into both inserts to
        // keep head and amounts together.
        const int bufId = 7;
        bufor->exec(QStringLiteral("INSERT INTO BUF_QVSPRAWOZD (IDSPRAW, ID_QV, ID_VEK, ROK, OKRES, OKRES2, TYPSPR, PODTYP, CZAST, WERSJA, "
                                   "BUF_ID) VALUES (900, ?, ?, '07', '4', 0, 'Z', 0, 0, 0, ?)"),
                    {kIdQv, magazyn::kIdVek, bufId});
        bufor->exec(QStringLiteral("INSERT INTO BUF_QVZ2 (IDSPRAW, IDD, ID_QV, ID_VEK, ROK, KWARTAL, E, BUF_ID) VALUES (900, 1, ?, ?, '07', '4', 12.5, ?)"),
                    {kIdQv, magazyn::kIdVek, bufId});
        bool ukryte = false;
        QVERIFY(o.WOknieBufora<TFrmInpZ2QV>(bufId, [&](TFrmInpZ2QV* f) {
            QCOMPARE(f->Modul->MemZ2->FieldByName(QStringLiteral("E")).AsFloat(), 12.5);
            // Samples cells from different parts of the report, E from the first page, F2 from the
            // second and KPB from part 4, since each page could be left editable on its own. The
            // message names the cell that failed.
            for (const char* p : {"E", "F2", "KPB"})
                QVERIFY2(f->Pole(QLatin1String(p))->isReadOnly(), p);
            QVERIFY(!f->GridPW->options().testFlag(ui::GridOption::Editing));
            ukryte = f->Przyciski->btnUsunSpr->isHidden() && f->Przyciski->BtnKor->isHidden() && f->Przyciski->BtnZakoncz->isHidden();
            f->accept();
        }));
        QVERIFY(ukryte);
        QCOMPARE(o.Wartosc(QStringLiteral("SELECT COUNT(*) FROM QVZ2")), QStringLiteral("0"));
        // Both sides are checked after closing: no QVZ2 row has reached the unit's database, and
        // the buffered amount is still what the import put there.
        QCOMPARE(testdb::value(bufor, QStringLiteral("SELECT E FROM BUF_QVZ2")).toDouble(), 12.5);
    }

    // Deleting the only version closes the window.
    void deleteOnlyVersion()
    {
        OknoStare o(QStringLiteral("sqlite"), QStringLiteral("Z"), QStringLiteral("07"));
        bool zamkniete = false;
        QVERIFY(o.WOknie<TFrmInpZ2QV>([&](TFrmInpZ2QV* f) {
            f->Przyciski->btnUsunSpr->click();
            // Read right after the click, while the window object still exists, and carried out of
            // the callback for the check below.
            zamkniete = !f->isVisible();
        }));
        QVERIFY(zamkniete);
        QVERIFY(o.Komunikaty().contains(QStringLiteral("Sprawozdanie zostało usunięte")));
        // Counts only versions numbered 0 and above, so a row with a negative WERSJA would not
        // make the test fail.
        QCOMPARE(o.Wartosc(QStringLiteral("SELECT COUNT(*) FROM QVSPRAWOZD WHERE TYPSPR = 'Z' AND WERSJA >= 0")), QStringLiteral("0"));
    }

    // A group's open report offers the members' sums: Yes puts them (and the members' lists) in the
    // window without saving, No leaves the report as stored.
    void groupReport_data()
    {
        QTest::addColumn<QString>("typ");
        QTest::addColumn<int>("odpowiedz");
        QTest::addColumn<double>("E");
        QTest::addColumn<int>("papiery");
        // Yes gives the members' 3.75 and their two securities rows. No gives the group's stored
        // 77 and no securities. For Rb-N papiery is not compared, since that report's branch
        // checks the amount alone.
        QTest::newRow("Rb-Z yes") << QStringLiteral("Z") << int(mrTak) << 3.75 << 2;
        QTest::newRow("Rb-Z no") << QStringLiteral("Z") << int(mrNie) << 77.0 << 0;
        QTest::newRow("Rb-N yes") << QStringLiteral("N") << int(mrTak) << 3.75 << 0;
    }
    void groupReport()
    {
        QFETCH(QString, typ);
        QFETCH(int, odpowiedz);
        QFETCH(double, E);
        QFETCH(int, papiery);
        OknoStare o(QStringLiteral("sqlite"), typ, QStringLiteral("07"));
        Grupa(o);
        // The question comes up while the window opens, before the callback runs, so the answer
        // has to be waiting by then.
        o.odp.queue(odpowiedz);
        const auto sprawdz = [&](TFrmInpZNPrzed2008QV* f, db::MemTable* t, const char* pole) {
            QVERIFY2(o.Komunikaty().contains(QStringLiteral("Otwarte sprawozdanie sumaryczne - czy przeliczyć?")), qPrintable(o.Komunikaty().join(u'|')));
            QCOMPARE(t->FieldByName(QLatin1String(pole)).AsFloat(), E);
            // Without this, closing could save the sums just put in the window, and the check for
            // 77 at the end would no longer show that the recalculation itself leaves the database
            // alone.
            f->ZapiszPrzyZamknieciu = false;
        };
        if (typ == QLatin1String("Z"))
            QVERIFY(o.WOknie<TFrmInpZ2QV>([&](TFrmInpZ2QV* f) {
                sprawdz(f, f->Modul->MemZ2, "E");
                QCOMPARE(f->Modul->MemZ2PW->RecordCount(), papiery);
            }));
        else
            QVERIFY(o.WOknie<TFrmInpN2QV>([&](TFrmInpN2QV* f) { sprawdz(f, f->Modul->MemN2, "N"); }));
        // The members' reports are in the same table, so the query has to name unit 2001 to read
        // the group's own row.
        const QString sql = typ == QLatin1String("Z") ? QStringLiteral("SELECT E FROM QVZ2 WHERE ID_QV = 2001")
                                                      : QStringLiteral("SELECT N FROM QVN2 WHERE ID_QV = 2001");
        QCOMPARE(o.Wartosc(sql).toDouble(), 77.0);
    }

    // "Weryfikacja" of a report without amounts says so.
    void verifyEmpty()
    {
        OknoStare o(QStringLiteral("sqlite"), QStringLiteral("N"), QStringLiteral("07"));
        QVERIFY(o.WOknie<TFrmInpN2QV>([&](TFrmInpN2QV* f) {
            o.odp.clear();
            f->Przyciski->BtnWeryfikuj->click();
            QVERIFY2(o.Komunikaty().contains(QStringLiteral("Brak danych.")), qPrintable(o.Komunikaty().join(u'|')));
        }));
    }

    // The addressee cancelled: Rb-N has saved nothing, Rb-Z has saved first.
    void printWithAddresseeCancelled_data()
    {
        QTest::addColumn<QString>("typ");
        QTest::addColumn<QString>("zapisane");
        QTest::newRow("Rb-N") << QStringLiteral("N") << QStringLiteral("0");
        QTest::newRow("Rb-Z") << QStringLiteral("Z") << QStringLiteral("1");
    }
    void printWithAddresseeCancelled()
    {
        QFETCH(QString, typ);
        QFETCH(QString, zapisane);
        OknoStare o(QStringLiteral("sqlite"), typ, QStringLiteral("07"));
        // The chooser is shared by the whole program. Returning 0 stands for the addressee window
        // being cancelled, so printing stops without a dialog on the screen.
        UstawWyborAdresata([] { return 0; });
        // Puts the chooser back when the test function is left. QVERIFY and QCOMPARE return early
        // on failure, so a plain call at the end could be skipped and leave later tests with a
        // cancelled addressee.
        struct Przywroc {
            ~Przywroc() { UstawWyborAdresata(nullptr); }
        } przywroc;
        const auto wpisz = [](TFrmInpZNPrzed2008QV* f, db::MemTable* t, const char* pole) {
            t->Edit();
            t->FieldByName(QLatin1String(pole)).SetAsFloat(5);
            f->Przyciski->BtnView->click();
            // Saving on close is switched off so that the count below shows only what the print
            // button saved: one row with 5 for Rb-Z, none for Rb-N.
            f->ZapiszPrzyZamknieciu = false;
        };
        if (typ == QLatin1String("Z")) {
            QVERIFY(o.WOknie<TFrmInpZ2QV>([&](TFrmInpZ2QV* f) { wpisz(f, f->Modul->MemZ2, "E"); }));
            QCOMPARE(o.Wartosc(QStringLiteral("SELECT COUNT(*) FROM QVZ2 WHERE E = 5")), zapisane);
        } else {
            QVERIFY(o.WOknie<TFrmInpN2QV>([&](TFrmInpN2QV* f) { wpisz(f, f->Modul->MemN2, "N"); }));
            QCOMPARE(o.Wartosc(QStringLiteral("SELECT COUNT(*) FROM QVN2 WHERE N = 5")), zapisane);
        }
    }

    // F5 in a currency column offers the currencies, a choice stores its code; Shift+Delete removes a
    // securities row and the list is numbered again; Enter in a check-box column flips it.
    void gridKeys()
    {
        OknoStare o(QStringLiteral("sqlite"), QStringLiteral("Z"), QStringLiteral("07"));
        QVERIFY(o.WOknie<TFrmInpZ2QV>([&](TFrmInpZ2QV* f) {
            db::MemTable* pw = f->Modul->MemZ2PW;
            for (int i = 0; i < 2; ++i) {
                NowyPapier(f, QStringLiteral("s"), 100 + i, QDate(2007, 1, 1), QDate(2009, 1, 1));
                pw->Post();
            }
            QCOMPARE(rbz::Wiersze(pw, {"LP", "PWN"}), (QStringList{"1/100", "2/101"}));
            // Posting leaves the cursor on the second row. The currency choice and the deletion
            // below both act on the current row, so it must be moved to the first.
            pw->First();
            f->GridPW->setFocus();
            f->GridPW->setSelectedIndex(f->GridPW->columnOfField(QStringLiteral("PWE")));
            QTest::keyClick(f->GridPW, Qt::Key_F5);
            QVERIFY(f->PopupMenu1->isVisible());
            // If no entry has this text, nothing is triggered and PWE stays at PLN, so the
            // comparison with EUR below catches a missing or renamed currency.
            for (QAction* a : f->PopupMenu1->actions())
                if (a->text() == QLatin1String("EUR - Euro"))
                    a->trigger();
            f->PopupMenu1->close();
            QCOMPARE(pw->FieldByName(QStringLiteral("PWE")).AsString(), QStringLiteral("EUR"));
            pw->Post();
            // Removes the row with 100. The one with 101 stays and its LP goes from 2 to 1, so the
            // expected list is "1/101" and not "2/101".
            QTest::keyClick(f->GridPW, Qt::Key_Delete, Qt::ShiftModifier);
            QCOMPARE(rbz::Wiersze(pw, {"LP", "PWN"}), QStringList{"1/101"});

            f->PCtrl->setCurrentWidget(f->tsCzesc5ZB);
            db::MemTable* zb = f->Modul->MemZ2ZB;
            zb->Append();
            zb->FieldByName(QStringLiteral("ZBAN")).SetAsFloat(10);
            zb->Post();
            f->GridZB->setFocus();
            f->GridZB->setSelectedIndex(f->GridZB->columnOfField(QStringLiteral("ZBAUX")));
            QTest::keyClick(f->GridZB, Qt::Key_Return);
            // ZBAUX is the check box the grid shows and ZBAU the number behind it. A new row
            // starts unchecked, so one Enter must give true in the first and 1 in the second.
            QVERIFY(zb->FieldByName(QStringLiteral("ZBAUX")).AsBoolean());
            QCOMPARE(zb->FieldByName(QStringLiteral("ZBAU")).AsInteger(), 1);
        }));
    }

    // Enter, Up and Ctrl+Right in the cells; a page turned at a page's end.
    void rbzKeys()
    {
        OknoStare o(QStringLiteral("sqlite"), QStringLiteral("Z"), QStringLiteral("07"));
        QVERIFY(o.WOknie<TFrmInpZ2QV>([&](TFrmInpZ2QV* f) {
            f->Pole(QStringLiteral("E41ZF"))->setFocus();
            // E41ZF closes the first page, so Enter has to turn the page as well as move the
            // focus, landing on F2. Up from F2 goes back the same way.
            QTest::keyClick(f->Pole(QStringLiteral("E41ZF")), Qt::Key_Return);
            QCOMPARE(f->PCtrl->currentWidget(), f->TabSheet2);
            QCOMPARE(Fokus(f), QStringLiteral("Ed_F2"));
            QTest::keyClick(f->Pole(QStringLiteral("F2")), Qt::Key_Up);
            QCOMPARE(f->PCtrl->currentWidget(), f->TabSheet1);
            f->PCtrl->setCurrentWidget(f->TabSheet1);
            f->Pole(QStringLiteral("E"))->setFocus();
            o.odp.clear();
            QTest::keyClick(f->Pole(QStringLiteral("E")), Qt::Key_Up);
            QCOMPARE(o.Komunikaty(), QStringList{QStringLiteral("To jest pierwsze pole sprawozdania.")});
            QTest::keyClick(f->Pole(QStringLiteral("E")), Qt::Key_Right, Qt::ControlModifier);
            QCOMPARE(Fokus(f), QStringLiteral("Ed_EKO"));
            // In a grid Ctrl+Left from the first page wraps to the last visible one.
            f->PCtrl->setCurrentWidget(f->TabSheet3);
            QTest::keyClick(f->GridPW, Qt::Key_Right, Qt::ControlModifier);
            QCOMPARE(f->PCtrl->currentWidget(), f->tsCzesc4KP);
            // TabSheet4 is the last page in tab order, although parts 4 and 5 have other names, so
            // Ctrl+Right has nowhere further to go and starts again at TabSheet1.
            f->PCtrl->setCurrentWidget(f->TabSheet4);
            QTest::keyClick(f->GridKZ, Qt::Key_Right, Qt::ControlModifier);
            QCOMPARE(f->PCtrl->currentWidget(), f->TabSheet1);
        }));
    }

    void rbnKeysAndHints()
    {
        OknoStare o(QStringLiteral("sqlite"), QStringLiteral("N"), QStringLiteral("07"));
        QVERIFY(o.WOknie<TFrmInpN2QV>([&](TFrmInpN2QV* f) {
            // Puts the focus in the named cell, sends the key there and returns the name of the
            // cell that has the focus afterwards. A key that does not move therefore gives back
            // the starting cell.
            const auto klawisz = [&](const char* z, int k, Qt::KeyboardModifiers m = Qt::NoModifier) {
                f->Pole(QLatin1String(z))->setFocus();
                QTest::keyClick(f->Pole(QLatin1String(z)), Qt::Key(k), m);
                return Fokus(f);
            };
            QCOMPARE(klawisz("N11", Qt::Key_Return), QStringLiteral("Ed_N2"));
            QCOMPARE(klawisz("N41", Qt::Key_Return), QStringLiteral("Ed_NKO"));
            QCOMPARE(klawisz("N2", Qt::Key_Right, Qt::ControlModifier), QStringLiteral("Ed_N2KO"));
            o.odp.clear();
            // Unlike Rb-Z, Up in the first cell and Down in the last one just stay where they are,
            // without a message. Only Enter in the last cell, tried below, tells the user that the
            // report ends there.
            QCOMPARE(klawisz("N", Qt::Key_Up), QStringLiteral("Ed_N"));
            QCOMPARE(klawisz("N41ZF", Qt::Key_Down), QStringLiteral("Ed_N41ZF"));
            QVERIFY(o.Komunikaty().isEmpty());
            klawisz("N41ZF", Qt::Key_Return);
            QCOMPARE(o.Komunikaty(), QStringList{QStringLiteral("To już ostatnie pole sprawozdania.")});
            // These three buttons save the typed changes before doing their own work, and the hint
            // has to warn of it. Only the ending is compared, so the first part of each hint may
            // differ.
            for (QPushButton* b : {f->Przyciski->BtnWeryfikuj, f->Przyciski->BtnKor, f->Przyciski->BtnZakoncz})
                QVERIFY(b->toolTip().endsWith(QStringLiteral(" - Powoduje zapis wprowadzonych zmian do bazy !")));
        }));
    }
};

} // namespace rbznoldtest

using rbznoldtest::TestRbznOldForms;
TERAVO_TEST_MAIN(TestRbznOldForms, Widgets);
#include "tst_rbzn_old_forms.moc"
