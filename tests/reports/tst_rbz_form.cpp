// The Rb-Z window of the 2008 layout on one embedded database: the sums of page A (automatic, and
// checked to the grosz), the pages of each period, the keyboard movement, the contract list and the
// unit list, the workbooks, the life cycle (import buffer, verification, a group's report) and the
// printout's addressee. Each case works in a period of its own.

#include "TestMain.h"
#include "OknaTestowe.h"
#include "ScriptedFileChooser.h"
#include "SprawozdanieZTestowe.h"
#include "../platform/xlsx/Openpyxl.h"

#include "reports/liabilities_receivables/liabilities/FrmInpZ21QV.h"
#include "reports/liabilities_receivables/liabilities/KomorkiRbZ.h"
#include "reports/liabilities_receivables/RejestracjaZobowiazanNaleznosci.h"
#include "reports/liabilities_receivables/liabilities/dmSprawQV_ZN.h"

#include "framework/entry/PasekPrzyciskow.h"
#include "framework/printing/SzablonyWydrukow.h"
#include "core/services/WyborAdresata.h"
#include "TestDatabases.h"
#include "framework/verification/DataModule1QV.h"
#include "schema/creation/DaneStartowe.h"
#include "schema/rules/RegulyKrokow.h"
#include "schema/rules/RegulySlownika.h"

#include "platform/db/datasets/MemTable.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/DataNavigator.h"
#include "platform/ui/FieldBinders.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonObject>
#include <QPushButton>
#include <QScrollArea>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>

namespace rbzformtest {

using magazyn::kIdQv;
using magazyn::kIdVek;

std::unique_ptr<oknatest::StanowiskoOkna> g_stan;

oknatest::StanowiskoOkna& Stan()
{
    return *g_stan;
}

// The period of a case, with the unit registered in it.
void Okres(const QString& rok, const QString& okres)
{
    oknatest::UstawOkres(Stan().s, rok, okres);
}

bool WOknie(const std::function<void(TFrmInpZ21QV*)>& akcja, bool kreator = false, int bufor = 0)
{
    return oknatest::WOknie<TFrmInpZ21QV>(
        [&akcja](TFrmInpZ21QV* f) {
            f->activateWindow();
            QTest::qWaitForWindowActive(f);
            akcja(f);
        },
        [kreator, bufor] { OtworzInpZ21(kreator, bufor); });
}

ui::FieldLineEdit* EdA(TFrmInpZ21QV* f, const char* pole)
{
    return f->Edycja(rbz::PanelA, QLatin1String(pole));
}

void Ustaw(TFrmInpZ21QV* f, const QList<std::pair<const char*, double>>& kwoty)
{
    db::MemTable* t = f->ModulZN()->MemZ2;
    if (t->State() == db::DataSetState::Browse)
        t->Edit();
    for (const auto& [pole, kwota] : kwoty)
        t->FieldByName(QLatin1String(pole)).SetAsFloat(kwota);
}

double KwotaPola(TFrmInpZ21QV* f, const char* pole)
{
    return f->ModulZN()->MemZ2->FieldByName(QLatin1String(pole)).AsFloat();
}

bool Czerwona(QWidget* e)
{
    return e->palette().color(QPalette::Active, QPalette::Text) == QColor(Qt::red);
}

// Focus into an edit and out of it again, as a clerk tabs through.
void Opusc(TFrmInpZ21QV* f, QWidget* e)
{
    e->setFocus(Qt::OtherFocusReason);
    QCoreApplication::processEvents();
    f->Edycja(rbz::PanelA, QStringLiteral("E42ZF"))->setFocus(Qt::OtherFocusReason);
    QCoreApplication::processEvents();
}

QStringList WidoczneStrony(TFrmInpZ21QV* f)
{
    QStringList s;
    for (int i = 0; i < f->PCtrl->count(); ++i)
        if (f->PCtrl->isTabVisible(i))
            s << f->PCtrl->widget(i)->objectName();
    return s;
}

void Klawisz(QWidget* w, Qt::Key k, Qt::KeyboardModifiers m = Qt::NoModifier)
{
    QTest::keyClick(w, k, m);
    QCoreApplication::processEvents();
}

using oknatest::KomorkiWiersza;
using oknatest::TekstyWiersza;

} // namespace rbzformtest

using namespace rbzformtest;

class TestRbzForm : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        ZarejestrujZobowiazaniaNaleznosci();
        g_stan = std::make_unique<oknatest::StanowiskoOkna>(QStringLiteral("sqlite"), QStringLiteral("Z"));
    }
    void cleanupTestCase() { g_stan.reset(); }
    void init() { Stan().odp.clear(); }

    void komorki();
    void sumyAutomatyczne();
    void sumyReczne_data();
    void sumyReczne();
    void sumyZatwierdzonego();
    void warianty_data();
    void warianty();
    void nawigacja();
    void listaUmow();
    void listaJednostek();
    void xlsx();
    void zKreatora();
    void weryfikacja();
    void grupa();
    void drukBezAdresata();
    void zrzutStronyA();
};

// The cell table: a field per cell, column 1 the caption column of column 2, and the sums exact to
// the grosz where a double sum drifts.
void TestRbzForm::komorki()
{
    QCOMPARE(rbz::NazwaPola(rbz::StronaA, 2, 3), QStringLiteral("E1KO"));
    QCOMPARE(rbz::NazwaPola(rbz::StronaA, 1, 1), QStringLiteral("E"));
    QCOMPARE(rbz::NazwaPola(rbz::StronaB, 3, 8), QStringLiteral("F12I"));
    QVERIFY(rbz::NazwaPola(rbz::StronaB, 4, 2).isEmpty());
    QCOMPARE(rbz::KomorkiPanelu(rbz::PanelA).size(), 176);
    QCOMPARE(rbz::KomorkiPanelu(rbz::PanelA).last().pole, QStringLiteral("E42ZF"));
    QHash<QString, double> w{{"E11", 0.1}, {"E12", 0.2}, {"F2R", 0.07}, {"F2P", 0.07}, {"F2S", 0.07}, {"F2U", 0.01}};
    const auto wartosc = [&w](const QString& p) { return rbz::Grosze(w.value(p)); };
    QCOMPARE(rbz::SumaWiersza(rbz::StronaA, 2, 2, wartosc), 30);
    QCOMPARE(rbz::SumaKolumny(rbz::StronaB, 1, 3, wartosc), 22);
    QCOMPARE(rbz::SumaKolumny(rbz::StronaA, 3, 5, wartosc), 0);   // column 5 has no formula
    QVERIFY(rbz::CzyKomorkaSumy(rbz::StronaA, 1, 9));
    QVERIFY(!rbz::CzyKomorkaSumy(rbz::StronaA, 3, 5));
}

// Automatic: 10 and 5 typed into E11KR and E12KR give 15 in every sum above them once the edit is left.
void TestRbzForm::sumyAutomatyczne()
{
    Okres(QStringLiteral("11"), QStringLiteral("1"));
    QHash<QString, double> wynik;
    QVERIFY(WOknie([&](TFrmInpZ21QV* f) {
        for (const auto& [pole, tekst] : {std::pair{"E11KR", "10"}, std::pair{"E12KR", "5"}}) {
            ui::FieldLineEdit* e = EdA(f, pole);
            e->setFocus(Qt::OtherFocusReason);
            e->selectAll();
            QTest::keyClicks(e, QLatin1String(tekst));
            EdA(f, "E42ZF")->setFocus(Qt::OtherFocusReason);
            QCoreApplication::processEvents();
        }
        for (const char* p : {"E1KR", "E1KF", "E1KO", "E1", "EKR", "E", "E2", "E11"})
            wynik.insert(QLatin1String(p), KwotaPola(f, p));
    }));
    for (const char* p : {"E1KR", "E1KF", "E1KO", "E1", "EKR", "E"})
        QCOMPARE(wynik.value(QLatin1String(p)), 15.0);
    QCOMPARE(wynik.value(QStringLiteral("E2")), 0.0);
    QCOMPARE(wynik.value(QStringLiteral("E11")), 10.0);
}

// Manual: a typed E1 is checked against E1.1 + E1.2 to the grosz when an edit is left, and a
// correction takes the red away at the next exit.
void TestRbzForm::sumyReczne_data()
{
    QTest::addColumn<double>("e11");
    QTest::addColumn<double>("e12");
    QTest::addColumn<double>("e1ko");
    QTest::addColumn<double>("e1");
    QTest::addColumn<bool>("czerwona");
    QTest::newRow("o grosz mniej") << 10.0 << 5.0 << 15.0 << 14.99 << true;
    QTest::newRow("zgodna") << 10.0 << 5.0 << 15.0 << 15.0 << false;
    QTest::newRow("0,10 + 0,20") << 0.1 << 0.2 << 0.3 << 0.3 << false;
    QTest::newRow("0,10 + 0,20 wobec 0,31") << 0.1 << 0.2 << 0.3 << 0.31 << true;
    // Agreeing with the rows does not clear a disagreement with the creditors' columns.
    QTest::newRow("zgodna z wierszami") << 10.0 << 5.0 << 14.99 << 15.0 << true;
}

void TestRbzForm::sumyReczne()
{
    QFETCH(double, e11);
    QFETCH(double, e12);
    QFETCH(double, e1ko);
    QFETCH(double, e1);
    QFETCH(bool, czerwona);
    Okres(QStringLiteral("11"), QStringLiteral("2"));
    bool przed = false, po = true, automatyczne = true, odblokowana = false;
    QVERIFY(WOknie([&](TFrmInpZ21QV* f) {
        f->RxSwAutoSum->setChecked(false);
        automatyczne = f->RxSwAutoSum->isChecked();
        odblokowana = EdA(f, "E1")->isEnabled();
        // E1 checked both ways: against E1.1 + E1.2 and against its creditors (E1KO + E1ZO).
        Ustaw(f, {{"E11", e11}, {"E12", e12}, {"E1KO", e1ko}, {"E1", e1}});
        Opusc(f, EdA(f, "E11"));
        przed = Czerwona(EdA(f, "E1"));
        Ustaw(f, {{"E1", e11 + e12}, {"E1KO", e11 + e12}});
        Opusc(f, EdA(f, "E11"));
        po = Czerwona(EdA(f, "E1"));
    }));
    QVERIFY(Stan().odp.texts().contains(
             QStringLiteral("Przełączenie sumowania w tryb automatyczny\rspowoduje, że wszystkie sumy wprowadzone ręcznie,\rzostaną "
                            "zastąpione wyliczonymi automatycznie.\rCzy chcesz kontynuować ?")));
    QVERIFY(!automatyczne);
    QVERIFY(odblokowana);
    QCOMPARE(przed, czerwona);
    QVERIFY(!po);
}

// "Nie" to the question keeps automatic summing and sums again; an approved report's "Sprawdź sumy"
// marks the wrong sum and changes nothing.
void TestRbzForm::sumyZatwierdzonego()
{
    Okres(QStringLiteral("11"), QStringLiteral("3"));
    bool automatyczne = false;
    double e1 = -1;
    QVERIFY(WOknie([&](TFrmInpZ21QV* f) {
        Ustaw(f, {{"E11KR", 4}, {"E12KR", 3}, {"E1", 1}});
        Stan().odp.queue(mrNie);
        f->RxSwAutoSum->setChecked(false);
        automatyczne = f->RxSwAutoSum->isChecked();
        e1 = KwotaPola(f, "E1");
        Ustaw(f, {{"E1", 2}});
        f->ZapiszWszystko();
    }));
    QVERIFY(automatyczne);
    QCOMPARE(e1, 7.0);

    Stan().s.Baza()->exec(QStringLiteral("UPDATE QVSPRAWOZD SET DATAZAK = ? WHERE ID_QV = ? AND ROK = '11' AND OKRES = '3' AND TYPSPR = 'Z'"),
                          {QDate(2011, 10, 20), kIdQv});
    bool czerwona = false, przycisk = false;
    QString podpowiedz;
    double po = -1;
    QVERIFY(WOknie([&](TFrmInpZ21QV* f) {
        przycisk = f->ButtonSum->isEnabled() && !f->RxSwAutoSum->isEnabled();
        podpowiedz = f->ButtonSum->toolTip();
        f->ButtonSum->click();
        czerwona = Czerwona(EdA(f, "E1"));
        po = KwotaPola(f, "E1");
    }));
    QVERIFY(przycisk);
    QCOMPARE(podpowiedz, QStringLiteral("Sprawdź sumy"));
    QVERIFY(czerwona);
    QCOMPARE(po, 2.0);
}

// The pages of a period: 2009 without E and F but with the contract list and part C's three rows;
// the 2013 annual report with F, C2 and D's amounts; 2014's third quarter without F, and an open
// version's unit list emptied when the window shows.
void TestRbzForm::warianty_data()
{
    QTest::addColumn<QString>("rok");
    QTest::addColumn<QString>("okres");
    QTest::addColumn<QStringList>("strony");
    QTest::addColumn<bool>("rzadUE");
    QTest::addColumn<bool>("umowy");
    QTest::addColumn<bool>("c2");
    const QStringList abcd{"TabSheet1", "TabSheet2", "tsCzesc4KP", "tsCzesc5ZB"};
    QTest::newRow("2009-12-31") << "09" << "4" << abcd << true << true << false;
    QTest::newRow("2013-12-31") << "13" << "4" << abcd + QStringList{"tsCzescE", "tsCzescF"} << false << false << true;
    QTest::newRow("2014-09-30") << "14" << "3" << abcd + QStringList{"tsCzescE"} << false << false << true;
}

void TestRbzForm::warianty()
{
    QFETCH(QString, rok);
    QFETCH(QString, okres);
    QFETCH(QStringList, strony);
    QFETCH(bool, rzadUE);
    QFETCH(bool, umowy);
    QFETCH(bool, c2);
    Okres(rok, okres);
    const int id = rbz::Wersja(Stan().s, kIdQv, rok, okres);
    rbz::Wiersz(Stan().s, QStringLiteral("QVZ2JEDNOSTKI"), id, kIdQv, rok, okres, {"NUMER", "LP", "PARENT", "URZAD"},
                {1, QStringLiteral("1"), 0, QStringLiteral("Szkoła")});
    QStringList widoczne;
    bool ue = false, x = false, kpb1 = true, lista = false, sumaD = false, uzu = false;
    int jednostek = -1;
    QVERIFY(WOknie([&](TFrmInpZ21QV* f) {
        widoczne = WidoczneStrony(f);
        ue = !f->Edycja(rbz::PanelC, QStringLiteral("KPB2"))->isHidden();
        kpb1 = !f->Edycja(rbz::PanelC, QStringLiteral("KPB1"))->isHidden() || !f->Edycja(rbz::PanelC, QStringLiteral("KPB1D"))->isHidden();
        x = !f->panCzescKP->findChildren<QLabel*>().isEmpty();
        for (QLabel* l : f->panCzescKP->findChildren<QLabel*>())
            if (l->text() == QLatin1String("X") && !l->isHidden())
                x = true;
        lista = !f->pnlZobowSz->isHidden();
        sumaD = !f->pnlZobsuma->isHidden();
        uzu = !f->pnlPozyczkiUzu->isHidden();
        jednostek = f->ModulZN()->MemZ2Jednostki->RecordCount();
    }));
    QCOMPARE(widoczne, strony);
    QCOMPARE(ue, rzadUE);
    QVERIFY(!kpb1);
    QVERIFY(x);
    QCOMPARE(lista, umowy);
    QCOMPARE(sumaD, !umowy);
    QCOMPARE(uzu, c2);
    QCOMPARE(jednostek, okres == QLatin1String("4") ? 1 : 0);
}

// The arrows: Up on page A's first field keeps the page, Down past E42ZF turns to page B; from
// 2013-10-01 part C goes on to C2; no key lands on a hidden edit; Ctrl+arrows in the contract grid
// turn the pages.
void TestRbzForm::nawigacja()
{
    Okres(QStringLiteral("12"), QStringLiteral("1"));
    QString poGorze, poDole, poGorzeFokus;
    QStringList ukryteZFokusem;
    QString poCtrlPrawo, poCtrlLewo;
    QVERIFY(WOknie([&](TFrmInpZ21QV* f) {
        f->RxSwAutoSum->setChecked(false);
        ui::FieldLineEdit* e = EdA(f, "E");
        e->setFocus(Qt::OtherFocusReason);
        Klawisz(e, Qt::Key_Up);
        poGorze = f->PCtrl->currentWidget()->objectName();
        poGorzeFokus = QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString();
        EdA(f, "E42ZF")->setFocus(Qt::OtherFocusReason);
        Klawisz(EdA(f, "E42ZF"), Qt::Key_Down);
        poDole = f->PCtrl->currentWidget()->objectName();

        // Part C from 2010: Down and Ctrl+Right through the panel never rest on a hidden edit.
        f->PCtrl->setCurrentWidget(f->tsCzesc4KP);
        for (Qt::KeyboardModifiers m : {Qt::KeyboardModifiers(Qt::NoModifier), Qt::KeyboardModifiers(Qt::ControlModifier)}) {
            f->Edycja(rbz::PanelC, QStringLiteral("KPB"))->setFocus(Qt::OtherFocusReason);
            for (int i = 0; i < 12 && f->PCtrl->currentWidget() == f->tsCzesc4KP; ++i) {
                QWidget* w = QApplication::focusWidget();
                if (!w)
                    break;
                if (w->isHidden())
                    ukryteZFokusem << w->objectName();
                Klawisz(w, m == Qt::ControlModifier ? Qt::Key_Right : Qt::Key_Down, m);
            }
            f->PCtrl->setCurrentWidget(f->tsCzesc4KP);
        }

        f->PCtrl->setCurrentWidget(f->tsCzesc5ZB);
        Klawisz(f->GridZB, Qt::Key_Right, Qt::ControlModifier);
        poCtrlPrawo = f->PCtrl->currentWidget()->objectName();
        f->PCtrl->setCurrentWidget(f->tsCzesc5ZB);
        Klawisz(f->GridZB, Qt::Key_Left, Qt::ControlModifier);
        poCtrlLewo = f->PCtrl->currentWidget()->objectName();
    }));
    QCOMPARE(poGorze, QStringLiteral("TabSheet1"));
    QCOMPARE(poGorzeFokus, QStringLiteral("Ed_E"));
    QCOMPARE(poDole, QStringLiteral("TabSheet2"));
    QVERIFY2(ukryteZFokusem.isEmpty(), qPrintable(ukryteZFokusem.join(u' ')));
    QCOMPARE(poCtrlPrawo, QStringLiteral("tsCzescE"));
    QCOMPARE(poCtrlLewo, QStringLiteral("tsCzesc4KP"));

    Okres(QStringLiteral("13"), QStringLiteral("4"));
    QString poC;
    QVERIFY(WOknie([&](TFrmInpZ21QV* f) {
        f->PCtrl->setCurrentWidget(f->tsCzesc4KP);
        ui::FieldLineEdit* ostatnie = f->Edycja(rbz::PanelC, QStringLiteral("KPI1D"));
        ostatnie->setFocus(Qt::OtherFocusReason);
        Klawisz(ostatnie, Qt::Key_Down);
        poC = QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString();
    }));
    QCOMPARE(poC, QStringLiteral("Ed_KP_C1"));
}

// The contract list: the date checks in their order, a row of one amount posted with zeros, a
// deleted row renumbering the rest.
void TestRbzForm::listaUmow()
{
    Okres(QStringLiteral("12"), QStringLiteral("2"));
    QString pierwszy, tytul, drugi;
    int kolumna = -1;
    bool wEdycji = false;
    QStringList wiersze, poUsunieciu;
    QVERIFY(WOknie([&](TFrmInpZ21QV* f) {
        f->PCtrl->setCurrentWidget(f->tsCzesc5ZB);
        db::MemTable* zb = f->ModulZN()->MemZ2ZB;
        zb->Append();
        zb->FieldByName(QStringLiteral("ZBAP")).SetAsDate(QDate(2014, 5, 1));
        zb->FieldByName(QStringLiteral("ZBAS")).SetAsDate(QDate(2014, 4, 1));
        try {
            zb->Post();
        } catch (...) {
        }
        pierwszy = Stan().odp.last().tekst;
        tytul = Stan().odp.last().tytul;
        kolumna = f->GridZB->selectedIndex();
        wEdycji = zb->State() == db::DataSetState::Insert;
        zb->FieldByName(QStringLiteral("ZBAZ")).SetAsDate(QDate(2014, 3, 1));
        try {
            zb->Post();
        } catch (...) {
        }
        drugi = Stan().odp.last().tekst;
        zb->Cancel();
        for (double kwota : {100.0, 200.0, 300.0}) {
            zb->Append();
            zb->FieldByName(QStringLiteral("ZBAN")).SetAsFloat(kwota);
            zb->Post();
        }
        wiersze = rbz::Wiersze(zb, {"LP", "ZBAN", "ZBBN"});
        zb->SetRecNo(2);
        zb->Delete();
        poUsunieciu = rbz::Wiersze(zb, {"LP", "ZBAN"});
    }));
    QCOMPARE(pierwszy, QStringLiteral("Data rozpoczęcia spłaty jest wcześniejsza od daty zaciągnięcia zobowiązania."));
    QVERIFY2(tytul.contains(QStringLiteral("Kalmeno")), qPrintable(tytul));
    QCOMPARE(kolumna, 3);
    QVERIFY(wEdycji);
    QCOMPARE(drugi, QStringLiteral("Data zakończenia spłaty jest wcześniejsza od daty rozpoczęcia spłaty."));
    QCOMPARE(wiersze, (QStringList{"1/100/0", "2/200/0", "3/300/0"}));
    QCOMPARE(poUsunieciu, (QStringList{"1/100", "2/300"}));
}

// The unit list: a typed row without Lp takes the first number from the row count on that no row
// uses; page F puts the navigator on the list with Delete, page A takes Delete away.
void TestRbzForm::listaJednostek()
{
    Okres(QStringLiteral("14"), QStringLiteral("4"));
    QString nowy;
    bool usuwanieF = false, usuwanieA = true;
    db::DataSource* naF = nullptr;
    db::DataSource* listaZrodlo = nullptr;
    QVERIFY(WOknie([&](TFrmInpZ21QV* f) {
        db::MemTable* j = f->ModulZN()->MemZ2Jednostki;
        for (int n : {1, 2, 3, 6, 7}) {
            j->Append();
            j->FieldByName(QStringLiteral("NUMER")).SetAsInteger(n);
            j->FieldByName(QStringLiteral("LP")).SetAsString(QString::number(n));
            j->Post();
        }
        j->Append();
        j->FieldByName(QStringLiteral("URZAD")).SetAsString(QStringLiteral("Przedszkole"));
        j->Post();
        j->Locate(QStringLiteral("URZAD"), QStringLiteral("Przedszkole"));
        nowy = j->FieldByName(QStringLiteral("NUMER")).AsString() + u'/' + j->FieldByName(QStringLiteral("LP")).AsString();
        f->PCtrl->setCurrentWidget(f->tsCzescF);
        usuwanieF = f->Przyciski->DBNavigator1->visibleButtons().testFlag(ui::NavButton::Delete);
        naF = f->Przyciski->DBNavigator1->dataSource();
        listaZrodlo = f->ModulZN()->SrcZ2Jednostki;
        f->PCtrl->setCurrentWidget(f->TabSheet1);
        usuwanieA = f->Przyciski->DBNavigator1->visibleButtons().testFlag(ui::NavButton::Delete);
    }));
    QCOMPARE(nowy, QStringLiteral("8/8"));
    QVERIFY(usuwanieF);
    QCOMPARE(naF, listaZrodlo);
    QVERIFY(!usuwanieA);
}

// The workbooks: the open report's sheet from memory (METRYKA, then parts A to E, empty amounts 0);
// every unit's latest real Rb-Z, one sheet each, the open report saved first with its pending edit
// and shown again afterwards.
void TestRbzForm::xlsx()
{
    if (!openpyxl::available())
        QSKIP("openpyxl not available");
    const QString rok = QStringLiteral("15"), okres = QStringLiteral("1");
    Okres(rok, okres);
    magazyn::Stanowisko& s = Stan().s;
    for (int id : {7, 8, 9})
        s.DodajJednostke(id, rok, okres);
    rbz::Wersja(s, 7, rok, okres, false, 0);
    const int korekta = rbz::Wersja(s, 7, rok, okres, true, 1);
    rbz::Wiersz(s, QStringLiteral("QVZ2"), korekta, 7, rok, okres, {"E3", "E3KO"}, {700.25, 700.25});
    rbz::Wersja(s, 8, rok, okres, true, -1);
    const QString jeden = Stan().folder.filePath(QStringLiteral("jeden.xlsx"));
    const QString wszystkie = Stan().folder.filePath(QStringLiteral("wszystkie.xlsx"));
    ScriptedFileChooser pliki({jeden, wszystkie});
    int idQvPotem = 0;
    double e3Potem = 0;
    QVERIFY(WOknie([&](TFrmInpZ21QV* f) {
        Ustaw(f, {{"E3KC", 12.5}});
        f->Eksportdoxlsx1Click();
        Ustaw(f, {{"E3KC", 13.75}});
        f->Eksportwszystkichsprawozda1Click();
        idQvPotem = f->Wersje->FieldByName(QStringLiteral("ID_QV")).AsInteger();
        e3Potem = KwotaPola(f, "E3KC");
    }));
    QCOMPARE(idQvPotem, kIdQv);
    QCOMPARE(e3Potem, 13.75);

    const QJsonObject pierwszy = oknatest::Arkusze(jeden);
    QCOMPARE(pierwszy.keys(), QStringList{QStringLiteral("5 Szkoła 5")});
    const QJsonArray w = pierwszy.value(QStringLiteral("5 Szkoła 5")).toArray();
    QCOMPARE(w.size(), 42);
    // METRYKA: each row a label in A and its value in B.
    QCOMPARE(KomorkiWiersza(w.at(0).toArray()), QStringList{QStringLiteral("METRYKA")});
    QCOMPARE(KomorkiWiersza(w.at(1).toArray()),
             (QStringList{QStringLiteral("Sprawozdanie"), QStringLiteral("Sprawozdanie o stanie zobowiązań wg tytułów dłużnych oraz gwarancji i poręczeń")}));
    QCOMPARE(KomorkiWiersza(w.at(2).toArray()), (QStringList{QStringLiteral("Rok"), rok}));
    QCOMPARE(KomorkiWiersza(w.at(3).toArray()), (QStringList{QStringLiteral("Okres "), QStringLiteral("I kwartał")}));
    QCOMPARE(KomorkiWiersza(w.at(4).toArray()), (QStringList{QStringLiteral("Wersja sprawozdania "), QStringLiteral("0 - sprawozdanie pierwotne")}));
    QCOMPARE(KomorkiWiersza(w.at(5).toArray()).size(), 2);
    QCOMPARE(KomorkiWiersza(w.at(5).toArray()).first(), QStringLiteral("Data sprawozdania "));
    QVERIFY(KomorkiWiersza(w.at(6).toArray()).isEmpty());
    QCOMPARE(TekstyWiersza(w.at(7).toArray()), QStringList{QStringLiteral("A. Zobow. wg tytułów dłużnych")});
    QCOMPARE(TekstyWiersza(w.at(8).toArray()).size(), 17);
    QStringList e3{QStringLiteral("przyjęte depozyty")};
    for (int k = 0; k < 16; ++k)
        e3 << (k == 7 ? QStringLiteral("12.5") : QStringLiteral("0"));
    QCOMPARE(TekstyWiersza(w.at(16).toArray()), e3);
    QCOMPARE(TekstyWiersza(w.at(24).toArray()).first(), QStringLiteral("wartość poręczeń i gwarancji udzielonych w okresie sprawozdawczym"));
    QCOMPARE(TekstyWiersza(w.at(37).toArray()), (QStringList{QStringLiteral("krótkoterminowe zobowiązania przejęte przez instytucje finansowe"),
                                                           QStringLiteral("0")}));
    QCOMPARE(TekstyWiersza(w.at(41).toArray()),
             (QStringList{QStringLiteral("Wartość odsetek"), QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("0")}));

    const QJsonObject arkusze = oknatest::Arkusze(wszystkie);
    QCOMPARE(arkusze.keys(), (QStringList{QStringLiteral("5 Szkoła 5"), QStringLiteral("7 Szkoła 7")}));
    const QJsonArray piaty = arkusze.value(QStringLiteral("5 Szkoła 5")).toArray();
    QCOMPARE(TekstyWiersza(piaty.at(16).toArray()).value(8), QStringLiteral("13.75"));
    const QJsonArray siodmy = arkusze.value(QStringLiteral("7 Szkoła 7")).toArray();
    QCOMPARE(KomorkiWiersza(siodmy.at(4).toArray()), (QStringList{QStringLiteral("Wersja sprawozdania "), QStringLiteral("Korekta 1")}));
    QCOMPARE(TekstyWiersza(siodmy.at(16).toArray()).mid(1, 2), (QStringList{QStringLiteral("700.25"), QStringLiteral("700.25")}));
    QCOMPARE(s.Ile(QStringLiteral("SELECT COUNT(*) FROM QVZ2 WHERE ID_QV = ? AND ROK = ? AND KWARTAL = ? AND E3KC = 13.75"), {kIdQv, rok, okres}), 1);
}

// A report of the import buffer: every edit closed to typing, "Usuń", "Korekta" and "Zatwierdź"
// hidden, nothing saved when the window closes.
void TestRbzForm::zKreatora()
{
    const QString rok = QStringLiteral("16"), okres = QStringLiteral("1");
    Okres(rok, okres);
    db::Connection* bufor = Stan().s.Bufor({"BUF_QVSPRAWOZD", "BUF_QVZ2", "BUF_QVZ2KP", "BUF_QVZ2KZ", "BUF_QVZ2PW", "BUF_QVZ2ZB",
                                           "BUF_QVZ2JEDNOSTKI", "BUF_QVUWAGI", "BUF_QVBLEDY"});
    const int bufId = 7;
    bufor->exec(QStringLiteral("INSERT INTO BUF_QVSPRAWOZD (IDSPRAW, ID_QV, ID_VEK, ROK, OKRES, OKRES2, TYPSPR, PODTYP, CZAST, WERSJA, BUF_ID) "
                               "VALUES (900, ?, ?, ?, ?, 0, 'Z', 0, 0, 0, ?)"),
                {kIdQv, kIdVek, rok, okres, bufId});
    bufor->exec(QStringLiteral("INSERT INTO BUF_QVZ2 (IDSPRAW, ID_QV, ID_VEK, ROK, KWARTAL, E, E3, BUF_ID) VALUES (900, ?, ?, ?, ?, 8, 8, ?)"),
                {kIdQv, kIdVek, rok, okres, bufId});
    QStringList otwarte;
    bool usun = true, korekta = true, zatwierdz = true;
    double e3 = 0;
    QVERIFY(WOknie(
        [&](TFrmInpZ21QV* f) {
            for (int panel = 1; panel <= 6; ++panel)
                for (ui::FieldLineEdit* e : f->findChildren<ui::FieldLineEdit*>())
                    if (e->objectName().startsWith(QLatin1String("Ed_")) && e->isEnabled() && !e->isReadOnly())
                        otwarte << e->objectName();
            usun = !f->Przyciski->btnUsunSpr->isHidden();
            korekta = !f->Przyciski->BtnKor->isHidden();
            zatwierdz = !f->Przyciski->BtnZakoncz->isHidden();
            e3 = KwotaPola(f, "E3");
            f->ZapiszPrzyZamknieciu = true;
            f->accept();
        },
        true, bufId));
    QVERIFY2(otwarte.isEmpty(), qPrintable(otwarte.join(u' ')));
    QVERIFY(!usun);
    QVERIFY(!korekta);
    QVERIFY(!zatwierdz);
    QCOMPARE(e3, 8.0);
    QCOMPARE(testdb::count(bufor, QStringLiteral("SELECT COUNT(*) FROM BUF_QVZ2KP WHERE BUF_ID = ?"), {bufId}), 0);
    QCOMPARE(Stan().s.Ile(QStringLiteral("SELECT COUNT(*) FROM QVSPRAWOZD WHERE ROK = ? AND OKRES = ? AND TYPSPR = 'Z'"), {rok, okres}), 0);
}

// "Weryfikacja" of a new report with a wrong E1 typed in manual mode: the rule's error is listed and
// stored with the counters (the rows in memory carry the version's keys the run selects them by).
void TestRbzForm::weryfikacja()
{
    const QString rok = QStringLiteral("16"), okres = QStringLiteral("2");
    Okres(rok, okres);
    // The program's rule scripts and a commune's rules, for this case only.
    TDataModule1QV::UstawKatalogSkryptow(KatalogDanychProgramu());
    db::MemTable* stan = Stan().s.modul->MemMain();
    const QString typVek = stan->FieldByName(QStringLiteral("TYPVEK")).AsString();
    const auto ustawTyp = [stan](const QString& typ) {
        stan->Edit();
        stan->FieldByName(QStringLiteral("TYPVEK")).SetAsString(typ);
        stan->Post();
    };
    ustawTyp(QStringLiteral("G"));
    struct Przywroc {
        std::function<void()> f;
        ~Przywroc() { f(); }
    } przywroc{[&] {
        ZwolnijModulBledow();
        TDataModule1QV::UstawKatalogSkryptow(QString());
        ustawTyp(typVek);
    }};
    ZwolnijModulBledow();
    for (const RegulaSlownika& r : RegulyZobowiazan2008())
        if (r.FUNKCJA == QLatin1String("Z9_E1_E11E12"))
            reguly::WstawReguleJesliBrak(Stan().s.Baza(), reguly::QVS_BLEDY, r);
    QString lista;
    int idSpraw = 0;
    QVERIFY(WOknie([&](TFrmInpZ21QV* f) {
        f->RxSwAutoSum->setChecked(false);
        Ustaw(f, {{"E11", 10}, {"E12", 5}, {"E1", 1}});
        idSpraw = f->Wersje->FieldByName(QStringLiteral("IDSPRAW")).AsInteger();
        oknatest::ZamknijNastepneOkno(f, &lista);
        f->BtnWeryfikujClick();
    }));
    QVERIFY2(lista == QLatin1String("TFrmBledyQV"), qPrintable(Stan().odp.texts().join(u'|')));
    QCOMPARE(Stan().s.Ile(QStringLiteral("SELECT COUNT(*) FROM QVBLEDY WHERE IDSPRAW = ? AND FUNKCJA = 'Z9_E1_E11E12'"), {idSpraw}), 1);
    QVERIFY(Stan().s.Ile(QStringLiteral("SELECT COALESCE(CountB, 0) + COALESCE(CountO, 0) + COALESCE(CountI, 0) FROM QVSPRAWOZD "
                                        "WHERE IDSPRAW = ?"),
                         {idSpraw}) > 0);
}

// A group's open report offers the sums of its members when it shows.
void TestRbzForm::grupa()
{
    const QString rok = QStringLiteral("16"), okres = QStringLiteral("3");
    Okres(rok, okres);
    db::Connection* c = Stan().s.Baza();
    c->exec(QStringLiteral("UPDATE QVOBS SET TYP_QV = 'G' WHERE ID_QV = ? AND ROK = ? AND OKRES = ?"), {kIdQv, rok, okres});
    c->exec(QStringLiteral("INSERT INTO QVGRUPS (ID_GRUPY, ID_QV, ROK, OKRES, OKRES2, ID_VEK) VALUES (?, 11, ?, ?, 0, ?)"), {kIdQv, rok, okres, kIdVek});
    Stan().s.DodajJednostke(11, rok, okres);
    const int czlonek = rbz::Wersja(Stan().s, 11, rok, okres);
    rbz::Wiersz(Stan().s, QStringLiteral("QVZ2"), czlonek, 11, rok, okres, {"E", "E3"}, {40.1, 40.1});
    // The member's contracts, one with its repayment ending before it starts: copied all the same.
    rbz::Wiersz(Stan().s, QStringLiteral("QVZ2ZB"), czlonek, 11, rok, okres, {"LP", "ZBAN", "ZBAS", "ZBAZ"},
                {5, 10.0, QDate(2016, 5, 1), QDate(2016, 4, 1)});
    rbz::Wiersz(Stan().s, QStringLiteral("QVZ2ZB"), czlonek, 11, rok, okres, {"LP", "ZBAN"}, {9, 20.0});
    double e3 = 0;
    QStringList umowy;
    QVERIFY(WOknie([&](TFrmInpZ21QV* f) {
        e3 = KwotaPola(f, "E3");
        umowy = rbz::Wiersze(f->ModulZN()->MemZ2ZB, {"LP", "ZBAN"});
    }));
    QCOMPARE(umowy, (QStringList{"1/10", "2/20"}));
    c->exec(QStringLiteral("UPDATE QVOBS SET TYP_QV = 'J' WHERE ID_QV = ? AND ROK = ? AND OKRES = ?"), {kIdQv, rok, okres});
    QVERIFY(Stan().odp.texts().contains(QStringLiteral("Otwarte sprawozdanie sumaryczne - czy przeliczyć?")));
    QCOMPARE(e3, 40.1);
}

// A cancelled addressee: the report is saved, nothing is printed.
void TestRbzForm::drukBezAdresata()
{
    const QString rok = QStringLiteral("16"), okres = QStringLiteral("4");
    Okres(rok, okres);
    UstawWyborAdresata([] { return 0; });
    QString podglad;
    QVERIFY(WOknie([&](TFrmInpZ21QV* f) {
        Ustaw(f, {{"E3KC", 9.5}});
        oknatest::ZamknijNastepneOkno(f, &podglad, 20);
        f->BtnViewClick();
        QTest::qWait(500);
    }));
    UstawWyborAdresata(nullptr);
    QVERIFY2(podglad.isEmpty(), qPrintable(podglad));
    QCOMPARE(Stan().s.Ile(QStringLiteral("SELECT COUNT(*) FROM QVZ2 WHERE ROK = ? AND KWARTAL = ? AND E3KC = 9.5"), {rok, okres}), 1);
}

// Page A in manual summing with one sum in red, saved for the clerk's eye where TERAVO_ZRZUTY names
// a folder.
void TestRbzForm::zrzutStronyA()
{
    Okres(QStringLiteral("17"), QStringLiteral("2"));
    QStringList czerwone;
    bool zapisany = true;
    QVERIFY(WOknie([&](TFrmInpZ21QV* f) {
        f->resize(1280, 720);
        // Summed automatically, then the total E typed a grosz short: it alone disagrees.
        Ustaw(f, {{"E11KR", 1200}, {"E12KB", 300.5}, {"E21KK", 50000}, {"E41ZZ", 99.99}});
        Opusc(f, EdA(f, "E12KB"));
        f->RxSwAutoSum->setChecked(false);
        Ustaw(f, {{"E", KwotaPola(f, "E") - 0.01}});
        Opusc(f, EdA(f, "E12KB"));
        for (ui::FieldLineEdit* e : f->findChildren<ui::FieldLineEdit*>())
            if (Czerwona(e))
                czerwone << e->objectName();
        const QString folder = qEnvironmentVariable("TERAVO_ZRZUTY");
        if (!folder.isEmpty())
            zapisany = f->grab().save(QDir(folder).filePath(QStringLiteral("61-strona-A.png")));
    }));
    QCOMPARE(czerwone, QStringList{QStringLiteral("Ed_E")});
    QVERIFY(zapisany);
}

TERAVO_TEST_MAIN(TestRbzForm, Widgets);
#include "tst_rbz_form.moc"
