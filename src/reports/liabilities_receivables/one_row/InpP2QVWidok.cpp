// The Rb-PDP window's view of the version, its saving steps, the keys, the sums and the print.

#include "reports/liabilities_receivables/one_row/InpP2QV.h"
#include "reports/liabilities_receivables/one_row/WierszePDP.h"
#include "reports/liabilities_receivables/one_row/OknoPU.h"

#include "framework/entry/PasekPrzyciskow.h"
#include "framework/entry/uPomocnikiWprowadzania.h"
#include "framework/forms/uInpWspolneQV.h"

#include "core/data/dmMainQV.h"
#include "core/services/BramkiOkresow.h"
#include "core/ui/PokazKomunikat.h"

#include "platform/db/datasets/MemTable.h"
#include "platform/report/Report.h"
#include "platform/ui/FieldBinders.h"

#include <QKeyEvent>
#include <QPushButton>

namespace {

// Base is the role a line edit paints its background with; only that role changes in the copied
// palette, so the text and the other colours stay.
void UstawKolor(QWidget* w, QPalette::ColorRole rola)
{
    QPalette p = w->palette();
    p.setColor(QPalette::Base, w->palette().color(rola));
    w->setPalette(p);
}

// Reads the bare column name, so it answers alike for "Ed_U6" and for "Ed_U6_" of the 2018 panel.
bool CzyU6U7(const QWidget* e)
{
    const QString pole = e->property("pole").toString();
    return pole == QLatin1String("U6") || pole == QLatin1String("U7");
}

} // namespace

void TFrmInpP2QV::PoPokazaniu()
{
    // The buttons the version hides once shown leave the bars narrower: the older layouts, as
    // narrow as their grid, are narrowed again when the window's layout knows it.
    if (!Uklad.Od2006 && layout()) {
        // Forces the pending layout at once, so that the resize below is limited by the present
        // minimum width and not by the one from before the buttons were hidden.
        layout()->activate();
        resize(pdp::kSzerokoscPrzed2006, height());
    }
    if (Grupa && CzyMoznaEdytowac() &&
        PokazKomunikat(QStringLiteral("Otwarte sprawozdanie sumaryczne - czy przeliczyć?"), 0x8 | 0x20) == mrTak)
        WstawSumyZGrupy();
}

// ---- the data module's tables ------------------------------------------------------------------

void TFrmInpP2QV::PodlaczModulDanych()
{
    // The base runs first, and Modul is read only after it; with no module there is nothing to
    // bind.
    TFrmInpPUQV::PodlaczModulDanych();
    if (!Modul)
        return;
    // The memos of both panels are bound to the same field, so the justification is one text
    // whichever panel the period shows.
    for (ui::FieldMemo* m : findChildren<ui::FieldMemo*>())
        if (m->objectName().startsWith(QLatin1String("MemoUzasadnienie")))
            m->bind(Modul->SrcUwagi, QStringLiteral("UwagiM1"));
    frReport1().setVariableHandler([this](const QString& nazwa) { return frReport1GetValue(nazwa); });
}

void TFrmInpP2QV::ZapiszTabeleDanych(bool ZachowajBeforePost)
{
    TFrmInpPUQV::ZapiszTabeleDanych(ZachowajBeforePost);
    if (!Modul)
        return;
    // The memos hand over their text before the row is saved; in the other order a justification
    // still being typed would miss the save.
    for (ui::FieldMemo* memo : findChildren<ui::FieldMemo*>())
        memo->commit();
    ZapiszRekordTabeli(Modul->MemUwagi, ZachowajBeforePost);
}

// ---- the view ------------------------------------------------------------------------------------

void TFrmInpP2QV::OdswiezWidok()
{
    TFrmInpPUQV::OdswiezWidok();
    const bool edycja = CzyEdytowalna();
    // Before 2003 the form has no U6 and U7.
    for (ui::FieldLineEdit* e : WszystkieEdycje())
        if (CzyU6U7(e) && !KolumnyU6U7) {
            // Comes after the base's refresh, so this lock has the last word even when the rest of
            // the form is editable.
            e->setReadOnly(true);
            UstawKolor(e, QPalette::Button);
        }
    for (ui::FieldMemo* m : findChildren<ui::FieldMemo*>())
        m->setReadOnly(!edycja);
    // The sums of the income report only where the row may be saved; never in the wizard's preview.
    ButtonSum->setVisible(!TrybBufora);
    ButtonSum->setEnabled(edycja && !TrybBufora);
}

void TFrmInpP2QV::UstawFokus()
{
    // The base sets its focus first and this choice then overrides it: the first amount when the
    // form can be edited, otherwise the verify button.
    TFrmInpPUQV::UstawFokus();
    if (CzyEdytowalna()) {
        if (ui::FieldLineEdit* e = Edycja(QStringLiteral("A1WP")))
            e->setFocus();
    } else {
        Przyciski->BtnWeryfikuj->setFocus();
    }
}

// ---- sums ----------------------------------------------------------------------------------------

void TFrmInpP2QV::WstawSumyZGrupy()
{
    auto* modul = qobject_cast<TdtmSprawQV_PU*>(Modul);
    if (!modul)
        return;
    // MemP2 may be read-only when the sums are to be written, so it is opened for the calculation
    // and its earlier state is remembered.
    const bool tylkoDoOdczytu = !modul->MemP2->CanModify();
    modul->MemP2->SetReadOnly(false);
    // The destructor puts the read-only state back on every way out, also when LiczZbiorczePU
    // throws.
    struct Przywroc {
        db::MemTable* t;
        bool r;
        ~Przywroc() { t->SetReadOnly(r); }
    } przywroc{modul->MemP2, tylkoDoOdczytu};
    modul->LiczZbiorczePU(QStringLiteral("P"));
}

void TFrmInpP2QV::ButtonSumClick()
{
    // Repeats the conditions under which OdswiezWidok enables the button, so a call made by
    // another route cannot overwrite a report that is not editable or a buffer preview.
    auto* modul = qobject_cast<TdtmSprawQV_PU*>(Modul);
    if (!modul || !CzyEdytowalna() || TrybBufora)
        return;
    if (PokazKomunikat(TdtmSprawQV_PU::PytanieOSumyZDochodow(), 0x1 | 0x20) != mrTak)
        return;
    // The main data connection: in the wizard DBi_QV may be redirected to the buffer.
    modul->WstawSumyZDochodow(dtmMainQV ? dtmMainQV->DBi_QV() : modul->BazaSprawozdan());
}

// ---- keys ----------------------------------------------------------------------------------------

int TFrmInpP2QV::RuchyStrzalki(bool wDol, bool od2003, int t)
{
    // The steps follow the uneven rows of the oldest grid, with t counted from 0 over its shown
    // edits. With U6 and U7 present, Down from 2 moves 5 to 7, and Up from 7 moves 5 back to 2;
    // Down from 16 moves 2 to 18, and Up from 18 returns to 16. Without those columns the lower
    // thresholds are 6 smaller. Any change to the rows or to the order of the edits calls for new
    // numbers here. The edges are not handled here but by the caller.
    if (wDol) {
        if (t >= (od2003 ? 16 : 10))
            return 2;
        if (t == (od2003 ? 15 : 9) || t == 3 || t == 4)
            return 1;
        if (t == 1 || t == 2)
            return 5;
        return 3;
    }
    if (t >= (od2003 ? 18 : 12))
        return 2;
    if (t == 4 || t == 5)
        return 1;
    if (t == 6 || t == 7)
        return 5;
    return 3;
}

// Asks isHidden(), the edit's own flag set by ZastosujUklad, and not isVisible(), which would also
// be false while the window itself is not shown.
ui::FieldLineEdit* TFrmInpP2QV::OstatniePole() const
{
    // The last edit of row A12 the period shows: its decisions total, or from 2006 the instalments.
    if (ui::FieldLineEdit* e = Edycja(QStringLiteral("UUU111")); e && !e->isHidden())
        return e;
    return Edycja(QStringLiteral("UUU111R"));
}

// PostacOd2005 picks the keyboard rules: the newer forms go through the shared helper with their
// last edit, and only the oldest grid has its own arrow steps. Key is passed by reference, because
// setting it to 0 is how either branch reports a consumed key to eventFilter.
void TFrmInpP2QV::FormKeyDown(QWidget* kontrolka, int& Key, Qt::KeyboardModifiers Shift)
{
    if (PostacOd2005)
        PrzejdzDoNastepnegoPola(this, OstatniePole(), Key);
    else
        KlawiszStarejSiatki(kontrolka, Key, Shift);
}

// Reads only m_edycje, which is enough because this runs only for periods before 2005-09-30, when
// the 2018 panel is not in use.
void TFrmInpP2QV::KlawiszStarejSiatki(QWidget* kontrolka, int& Key, Qt::KeyboardModifiers Shift)
{
    if (!kontrolka || !kontrolka->objectName().startsWith(QLatin1String("Ed_")))
        return;
    // The tab order of the oldest grid: its shown edits, row by row.
    QList<ui::FieldLineEdit*> kolejnosc;
    for (ui::FieldLineEdit* e : m_edycje)
        if (!e->isHidden())
            kolejnosc << e;
    // The cast serves only to compare pointers; a control that is not among the shown edits gives
    // -1 and is left alone.
    const int t = kolejnosc.indexOf(static_cast<ui::FieldLineEdit*>(kontrolka));
    if (t < 0)
        return;
    // A target outside the list is ignored, so Ctrl+Left on the first edit (0 - 1 = -1) leaves the
    // focus where it is, although the key counts as consumed.
    const auto idzDo = [&](int cel) {
        if (cel >= 0 && cel < kolejnosc.size())
            kolejnosc[cel]->setFocus(Qt::TabFocusReason);
    };
    const QString nazwa = kontrolka->objectName();
    // An exact match: Ctrl together with Shift is not taken as Ctrl and ends at the modifier test
    // below.
    const bool ctrl = Shift == Qt::ControlModifier;
    if (ctrl && Key == Qt::Key_Right) {
        Key = 0;
        idzDo(t + 1);
    } else if (ctrl && Key == Qt::Key_Left) {
        Key = 0;
        idzDo(t - 1);
    } else if (Shift != Qt::NoModifier && Shift != Qt::KeypadModifier) {
        // Key keeps its value, so combinations such as Shift with an arrow reach the edit and can
        // still select text.
        return;
    } else if (Key == Qt::Key_Return || Key == Qt::Key_Enter) {
        Key = 0;
        if (nazwa == QLatin1String("Ed_UU111"))
            PokazKomunikat(QStringLiteral("To już ostatnie pole sprawozdania."), 0x4);
        else
            idzDo(t + 1);
    } else if (Key == Qt::Key_Down) {
        // The rate column ends at U7 when the year has U6 and U7, otherwise at U5.
        const QString ostatniaStawka = KolumnyU6U7 ? QStringLiteral("Ed_U7") : QStringLiteral("Ed_U5");
        // The bottom edits of the three columns: returning before Key is cleared leaves the
        // keystroke to the edit, where a step by count would land in another column.
        if (nazwa == QLatin1String("Ed_A111W") || nazwa == QLatin1String("Ed_UU111") || nazwa == ostatniaStawka)
            return;
        Key = 0;
        idzDo(t + RuchyStrzalki(true, KolumnyU6U7, t));
    } else if (Key == Qt::Key_Up) {
        // The top edits of the same three columns, left alone for the same reason.
        if (nazwa == QLatin1String("Ed_A1WP") || nazwa == QLatin1String("Ed_UU1P") || nazwa == QLatin1String("Ed_U1"))
            return;
        Key = 0;
        idzDo(t - RuchyStrzalki(false, KolumnyU6U7, t));
    }
}

bool TFrmInpP2QV::eventFilter(QObject* obiekt, QEvent* zdarzenie)
{
    auto* kontrolka = qobject_cast<QWidget*>(obiekt);
    // The focus event is only observed here; it goes on to the base and the edit as usual.
    if (kontrolka && zdarzenie->type() == QEvent::FocusIn)
        PokazOpisBleduPola(kontrolka, EdBl);
    if (kontrolka && zdarzenie->type() == QEvent::KeyPress) {
        auto* klawisz = static_cast<QKeyEvent*>(zdarzenie);
        int Key = klawisz->key();
        // The keypad flag is removed because some platforms set it on arrow keys, and the exact
        // modifier comparisons would then fail for Ctrl with an arrow.
        FormKeyDown(kontrolka, Key, klawisz->modifiers() & ~Qt::KeypadModifier);
        if (Key == 0)
            return true;
    }
    return TFrmInpPUQV::eventFilter(obiekt, zdarzenie);
}

// ---- print ---------------------------------------------------------------------------------------

QString TFrmInpP2QV::NazwaSzablonu(const QDate& koniecOkresu, int rodzaj)
{
    // The tests run from the newest form to the oldest and the first match wins, so a new form's
    // date must go above the earlier ones. A period ending 2014-06-30 with rodzaj 1 gives
    // "qv_frSprP_2014_epodpis.frf".
    QString nazwa;
    if (koniecOkresu >= QDate(2018, 1, 1))
        nazwa = QStringLiteral("qv_frSprP_2018");
    else if (koniecOkresu >= QDate(2014, 1, 1))
        nazwa = QStringLiteral("qv_frSprP_2014");
    else if (koniecOkresu >= QDate(2006, 6, 1))
        nazwa = QStringLiteral("qv_frSprP_5");
    else if (koniecOkresu >= QDate(2005, 9, 30))
        nazwa = QStringLiteral("qv_frSprP_3");
    else
        nazwa = QStringLiteral("qv_frSprP_1");
    if (rodzaj == 1)
        nazwa += QStringLiteral("_epodpis");
    return nazwa + QStringLiteral(".frf");
}

QString TFrmInpP2QV::SzablonOkresu(int rodzaj) const
{
    return NazwaSzablonu(KoniecBiezacegoOkresu(), rodzaj);
}

QVariant TFrmInpP2QV::frReport1GetValue(const QString& nazwa)
{
    // The name is matched without regard to case or outer spaces; names other than this one go to
    // the base's handler at the end.
    if (nazwa.trimmed().toUpper() == QLatin1String("UZASADNIENIEKOREKTY")) {
        db::MemTable* uwagi = Modul ? Modul->MemUwagi : nullptr;
        // A justification being typed counts: its row may not be posted yet.
        if (!uwagi || !uwagi->Active() || (uwagi->IsEmpty() && uwagi->State() == db::DataSetState::Browse))
            return QString();
        // Reached also for an empty table whose row is just being inserted, since its state is
        // then not Browse.
        return uwagi->FieldByName(QStringLiteral("UwagiM1")).AsString();
    }
    return PodajZmiennaWydruku(nazwa, TypSpr);
}
