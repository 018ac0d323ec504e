// The sums of pages A and B (automatic or checked, to the grosz) and the movement of the arrows
// and Enter between the edits of the form's panels.

#include "reports/liabilities_receivables/liabilities/FrmInpZ21QV.h"

#include "reports/liabilities_receivables/liabilities/KomorkiRbZ.h"
#include "reports/liabilities_receivables/liabilities/dmSprawQV_ZN.h"

#include "framework/entry/uPomocnikiWprowadzania.h"
#include "framework/forms/uInpWspolneQVOperacje.h"

#include "core/services/BramkiOkresow.h"
#include "core/ui/PokazKomunikat.h"

#include "platform/db/datasets/MemTable.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/FieldBinders.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QSet>
#include <QTabWidget>
#include <QToolButton>

namespace {

// Keeps the sum cells of pages A and B in step with the cells they add up, and carries the focus
// from field to field and page to page. The event filter is the entry: leaving a field commits its
// text and runs PrzeliczSumy, which either writes the sums or only marks the wrong ones in red.
// The switch chooses between the two and, through UstawPolaSum, locks or opens the sum cells. Key
// presses go to Ed_EKeyDown, which moves within a panel and calls ZmienStrone at its end. Amounts
// are compared as whole grosze, never as fractions.
const QString kPytanieOSumowaniu = QStringLiteral(
    "Przełączenie sumowania w tryb automatyczny\rspowoduje, że wszystkie sumy wprowadzone ręcznie,\rzostaną zastąpione "
    "wyliczonymi automatycznie.\rCzy chcesz kontynuować ?");

// The background and text of an edit, in every state it can be drawn in.
void UstawKolory(QWidget* e, const QColor& tlo, const QColor& tekst)
{
    QPalette p = e->palette();
    // Locked sum cells are disabled, so without the Disabled group the yellow background and the
    // red mark would not be seen on them.
    for (QPalette::ColorGroup g : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        p.setColor(g, QPalette::Base, tlo);
        p.setColor(g, QPalette::Text, tekst);
    }
    e->setPalette(p);
}

QColor KolorTekstu(const QWidget* e)
{
    // One group is enough to read, because UstawKolory gives the same text colour to the three it
    // sets.
    return e->palette().color(QPalette::Active, QPalette::Text);
}

} // namespace

QString TFrmInpZ21QV::NazwaPola(int strona, int wiersz, int kolumna) const
{
    return rbz::NazwaPola(strona, wiersz, kolumna);
}

// The formula comes from the rbz table; this method only supplies a reader that returns a field's
// amount in grosze. Without an open record the sum is 0.
qint64 TFrmInpZ21QV::SumaKolumny(int strona, int wiersz, int kolumna) const
{
    db::MemTable* t = ModulZN() ? ModulZN()->MemZ2 : nullptr;
    if (!t || !t->Active() || t->IsEmpty())
        return 0;
    return rbz::SumaKolumny(strona, wiersz, kolumna, [t](const QString& pole) { return rbz::Grosze(t->FieldByName(pole).Value()); });
}

// The counterpart of SumaKolumny for a total that stands in a row: it adds cells of the same
// column.
qint64 TFrmInpZ21QV::SumaWiersza(int strona, int wiersz, int kolumna) const
{
    db::MemTable* t = ModulZN() ? ModulZN()->MemZ2 : nullptr;
    if (!t || !t->Active() || t->IsEmpty())
        return 0;
    return rbz::SumaWiersza(strona, wiersz, kolumna, [t](const QString& pole) { return rbz::Grosze(t->FieldByName(pole).Value()); });
}

// With licz set the sums are written into the record, otherwise they are only compared and
// coloured. A report that cannot be edited is always compared, whatever the caller asked for.
void TFrmInpZ21QV::PrzeliczSumy(bool licz, int strona)
{
    TdtmSprawQV_ZN* m = ModulZN();
    if (!m || !m->MemZ2->Active() || m->MemZ2->IsEmpty())
        return;
    licz = licz && CzyEdytowalny();
    db::MemTable* t = m->MemZ2;
    // Fields can be written only in an edit or insert state. A record already in one of them is
    // left so, and the typed values stay.
    if (licz && t->State() != db::DataSetState::Edit && t->State() != db::DataSetState::Insert)
        t->Edit();
    // A sum is marked when it disagrees with any of its formulas (to the grosz): a cell that is both
    // a column sum and a row sum is not cleared by the one it agrees with.
    QSet<QString> niezgodne;
    const auto komorka = [&](int wiersz, int kolumna, qint64 wzor) {
        db::Field& pole = t->FieldByName(rbz::NazwaPola(strona, wiersz, kolumna));
        if (licz) {
            // Equal amounts are not written again. An empty cell is written even when the formula
            // gives 0, so that the sum holds a real zero.
            if (rbz::Grosze(pole.Value()) != wzor || pole.IsNull())
                pole.SetAsFloat(double(wzor) / 100.0);
        } else if (rbz::Grosze(pole.Value()) != wzor) {
            niezgodne.insert(pole.FieldName());
        }
    };
    const int wierszy = rbz::WierszeStrony(strona), kolumn = rbz::KolumnyStrony(strona);
    // Column totals come before row totals because a row total reads the cells just written. A
    // cell that is both ends with the value of its row formula. The order of the entries in the
    // sum lists matters for the same reason.
    for (const rbz::Suma& s : rbz::SumyKolumn(strona))
        for (int w = 1; w <= wierszy; ++w)
            komorka(w, s.numer, SumaKolumny(strona, w, s.numer));
    for (const rbz::Suma& s : rbz::SumyWierszy(strona))
        for (int k = 2; k <= kolumn; ++k)
            komorka(s.numer, k, SumaWiersza(strona, s.numer, k));
    if (licz)
        return;
    // Every sum cell on the page is painted, not just the wrong ones, so a cell that has been
    // corrected loses its red. The background is kept, as it shows whether the cell is locked.
    const QColor normalny = QApplication::palette().color(QPalette::Active, QPalette::WindowText);
    for (int w = 1; w <= wierszy; ++w)
        for (int k = 2; k <= kolumn; ++k)
            if (rbz::CzyKomorkaSumy(strona, w, k))
                if (ui::FieldLineEdit* e = EdycjaKomorki(strona, w, k))
                    UstawKolory(e, e->palette().color(QPalette::Active, QPalette::Base),
                                niezgodne.contains(rbz::NazwaPola(strona, w, k)) ? QColor(Qt::red) : normalny);
}

void TFrmInpZ21QV::UstawPolaSum(int strona, bool zablokowane)
{
    for (int w = 1; w <= rbz::WierszeStrony(strona); ++w)
        for (int k = 2; k <= rbz::KolumnyStrony(strona); ++k) {
            if (!rbz::CzyKomorkaSumy(strona, w, k))
                continue;
            ui::FieldLineEdit* e = EdycjaKomorki(strona, w, k);
            if (!e)
                continue;
            e->setReadOnly(zablokowane);
            e->setEnabled(!zablokowane);
            // Yellow marks a locked cell and white an open one. The text colour is carried over,
            // so a red mark survives the change.
            UstawKolory(e, zablokowane ? QColor(Qt::yellow) : QColor(Qt::white), KolorTekstu(e));
        }
}

// The sum controls after every refresh: the sum cells locked whatever the switch shows; the switch
// for an editable report, the check button otherwise.
void TFrmInpZ21QV::UstawStanSum()
{
    UstawPolaSum(rbz::StronaA, true);
    UstawPolaSum(rbz::StronaB, true);
    const bool edytowalny = CzyEdytowalny();
    RxSwAutoSum->setEnabled(edytowalny);
    // The button is off in one case only: an editable report with automatic sums, where there is
    // nothing left to calculate by hand.
    ButtonSum->setEnabled(!edytowalny || !RxSwAutoSum->isChecked());
    if (edytowalny) {
        RxSwAutoSum->setToolTip(RxSwAutoSum->isChecked() ? QStringLiteral("Sumuj ręcznie") : QStringLiteral("Sumuj automatycznie"));
        ButtonSum->setToolTip(QStringLiteral("Wylicz sumy"));
        if (!RxSwAutoSum->isChecked()) {
            UstawPolaSum(rbz::StronaA, false);
            UstawPolaSum(rbz::StronaB, false);
        }
    } else {
        ButtonSum->setToolTip(QStringLiteral("Sprawdź sumy"));
    }
}

void TFrmInpZ21QV::RxSwAutoSumOn()
{
    RxSwAutoSum->setToolTip(QStringLiteral("Sumuj ręcznie"));
    ButtonSum->setEnabled(false);
    // Both pages are locked and summed, not only the one in view, because the switch covers both.
    UstawPolaSum(rbz::StronaA, true);
    UstawPolaSum(rbz::StronaB, true);
    PrzeliczSumy(true, rbz::StronaA);
    PrzeliczSumy(true, rbz::StronaB);
}

// An answer other than mrTak turns the switch back and returns before any cell is opened. After
// mrTak the sums keep their present values and can be typed over.
void TFrmInpZ21QV::RxSwAutoSumOff()
{
    if (PokazKomunikat(kPytanieOSumowaniu, 0x8 | 0x20) != mrTak) {
        // Switching on again sums the pages.
        RxSwAutoSum->setChecked(true);
        return;
    }
    RxSwAutoSum->setToolTip(QStringLiteral("Sumuj automatycznie"));
    ButtonSum->setEnabled(MozeModyfikowac);
    UstawPolaSum(rbz::StronaA, false);
    UstawPolaSum(rbz::StronaB, false);
}

void TFrmInpZ21QV::ButtonSumClick()
{
    // Pages other than A and B give 0, and the click does nothing there.
    const int strona = PCtrl->currentWidget() == TabSheet1 ? rbz::StronaA : PCtrl->currentWidget() == TabSheet2 ? rbz::StronaB : 0;
    if (strona)
        PrzeliczSumy(CzyEdytowalny(), strona);
}

// Only fields of panels A and B feed these sums. With the switch on they are recalculated, with it
// off the wrong ones are marked.
void TFrmInpZ21QV::Ed_EExit(QWidget* edycja)
{
    auto* e = qobject_cast<ui::FieldLineEdit*>(edycja);
    const int panel = PanelEdycji(edycja);
    if (!e || (panel != rbz::PanelA && panel != rbz::PanelB))
        return;
    // The typed text first, so that the sums see it.
    e->commit();
    if (PCtrl->currentWidget() == TabSheet1)
        PrzeliczSumy(RxSwAutoSum->isChecked(), rbz::StronaA);
    else if (PCtrl->currentWidget() == TabSheet2)
        PrzeliczSumy(RxSwAutoSum->isChecked(), rbz::StronaB);
}

// Panels are numbered from 1, so 0 can mean that the widget is not a cell of this form.
int TFrmInpZ21QV::PanelEdycji(QWidget* edycja) const
{
    for (int panel = 1; panel <= 6; ++panel)
        for (ui::FieldLineEdit* e : m_edycje[panel])
            if (e == edycja)
                return panel;
    return 0;
}

// Returns true when the key has been used, which makes the event filter swallow it.
bool TFrmInpZ21QV::Ed_EKeyDown(QWidget* edycja, int key, Qt::KeyboardModifiers shift)
{
    int panel = PanelEdycji(edycja);
    if (!panel)
        return false;
    // Part C2 and part D's amounts lie on their own panels; the others follow the page.
    if (panel != rbz::PanelD && panel != rbz::PanelC2) {
        QWidget* s = PCtrl->currentWidget();
        panel = s == tsCzescE ? rbz::PanelE : s == tsCzesc4KP ? rbz::PanelC : s == TabSheet2 ? rbz::PanelB : rbz::PanelA;
    }
    const int klawisz = key;
    // Remembered to find out later whether the navigation really moved the focus.
    QWidget* przed = focusWidget();
    int k = key;
    int wynik = NawigujPola(this, k, TabelaNawigacji, false, true, shift, panel);
    // NawigujPola takes the key by reference; a key left non-zero with result 0 was not a
    // navigation key and goes on to the edit itself.
    if (k != 0 && wynik == 0)
        return false;
    // Every field left in the direction of travel is hidden or disabled: the page's end rule holds.
    if (wynik == 0 && focusWidget() == przed) {
        if (klawisz == Qt::Key_Up || klawisz == Qt::Key_Left)
            wynik = 1;
        else if (klawisz == Qt::Key_Down || klawisz == Qt::Key_Right || klawisz == Qt::Key_Return || klawisz == Qt::Key_Enter)
            wynik = 2;
    }
    // Result 1 asks for the page before and 2 for the page after. Going back from page A does
    // nothing, yet the key still counts as used.
    if (wynik == 1 && panel != rbz::PanelA)
        ZmienStrone(-1);
    else if (wynik == 2) {
        // In these periods part C2 follows part C on a panel of its own, so the end of C leads to
        // the first C2 field and not to the next page.
        if (panel == rbz::PanelC && CzyOkresOd20131001()) {
            if (ui::FieldLineEdit* c1 = Edycja(rbz::PanelC2, QStringLiteral("KP_C1")))
                c1->setFocus(Qt::OtherFocusReason);
        } else {
            ZmienStrone(1);
        }
    }
    return true;
}

// Hidden pages are passed over and the ends are joined: with 6 pages, a step of -1 from index 0
// gives (0 - 1 + 6) % 6 = 5. The loop runs at most once round, and with no pages not at all.
void TFrmInpZ21QV::ZmienStrone(int krok)
{
    const int ile = PCtrl->count();
    int s = PCtrl->currentIndex();
    for (int i = 0; i < ile; ++i) {
        s = (s + krok + ile) % ile;
        if (PCtrl->isTabVisible(s)) {
            PCtrl->setCurrentIndex(s);
            return;
        }
    }
}

void TFrmInpZ21QV::GridZBKeyDown(int& key, Qt::KeyboardModifiers shift)
{
    // Arrow keys may carry the keypad modifier, so it is removed before the test for Ctrl alone.
    // Setting key to 0 below tells the grid that the key is spent.
    if ((shift & ~Qt::KeypadModifier) != Qt::ControlModifier)
        return;
    if (key == Qt::Key_Right) {
        key = 0;
        ZmienStrone(1);
    } else if (key == Qt::Key_Left) {
        key = 0;
        ZmienStrone(-1);
    }
}

bool TFrmInpZ21QV::eventFilter(QObject* obiekt, QEvent* zdarzenie)
{
    auto* w = qobject_cast<QWidget*>(obiekt);
    // Focus changes count only once the window has been shown, so building and loading it does not
    // start sums or messages. They are still passed on to the base class; only a used key stops
    // here.
    if (w && zdarzenie->type() == QEvent::FocusIn && m_pokazany) {
        // Ed_EEnter: the field's recorded verification error under the pages.
        WykonajAkcjeOkna([this, w] { PokazOpisBleduPola(w, EdBl); });
    } else if (w && zdarzenie->type() == QEvent::FocusOut && m_pokazany) {
        WykonajAkcjeOkna([this, w] { Ed_EExit(w); });
    } else if (w && zdarzenie->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(zdarzenie);
        // The result comes back through the captured variable and stays false if the action ends
        // before setting it, so the key is then handled as usual.
        bool uzyty = false;
        WykonajAkcjeOkna([&] { uzyty = Ed_EKeyDown(w, k->key(), k->modifiers()); });
        if (uzyty) {
            k->accept();
            return true;
        }
    }
    return TFrmInpQV::eventFilter(obiekt, zdarzenie);
}
