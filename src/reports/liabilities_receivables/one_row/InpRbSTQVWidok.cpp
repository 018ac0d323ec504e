// The Rb-ST window's view of the report: binding, editability, focus, the amount edits' entry and
// exit, the keys, the rounded view, the group sums and the preparation of a save.

#include "reports/liabilities_receivables/one_row/InpRbSTQV.h"
#include "reports/liabilities_receivables/one_row/dmSprawQV_RbST.h"

#include "framework/entry/PasekPrzyciskow.h"
#include "framework/entry/PoleKwoty.h"
#include "framework/entry/uFiltryWprowadzania.h"
#include "framework/entry/uPomocnikiWprowadzania.h"
#include "framework/forms/dmInpQV.h"
#include "framework/forms/uInpWspolneQV.h"
#include "framework/printing/dmDrukQV.h"

#include "core/errors/ZglosBlad.h"
#include "core/services/Zaokraglenia.h"
#include "core/ui/FQutilsKontrolki.h"
#include "core/ui/PokazKomunikat.h"

#include "platform/db/forms/DataSource.h"
#include "platform/db/values/FloatFormat.h"
#include "platform/db/datasets/MemTable.h"
#include "platform/report/Report.h"
#include "platform/ui/DataNavigator.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QPushButton>
#include <QToolButton>

#include <cmath>

namespace {

// An amount typed with more than two decimals is refused with its field's name and the value, and
// the change abandoned; then the range of the entry-support module's check.
void SprawdzKwoteST(db::Field& pole)
{
    if (dtmInpQV && !dtmInpQV->SprawdzajKwoty)
        return;
    if (pole.IsNull())
        return;
    const QString tekst = db::formatFloat(QStringLiteral("##########################0.00###"), pole.AsFloat());
    const qsizetype przecinek = tekst.indexOf(QLatin1Char(','));
    if (przecinek >= 0 && tekst.size() - przecinek - 1 > 2 && !tekst.contains(QLatin1Char('E'))) {
        PokazKomunikat(QStringLiteral("Wprowadź tylko dwie cyfry po przecinku.\r\nW polu %1 wpisano %2.").arg(pole.FieldName(), tekst),
                       0x2);
        RaiseAbort(QString());
    }
    if (dtmInpQV)
        dtmInpQV->SprawdzKwote(pole);
}

qint64 Grosze(const db::Field& pole)
{
    return std::llround(pole.AsFloat() * 100.0);
}

} // namespace

// ---- binding and view --------------------------------------------------------------------------

void TFrmInpRbSTQV::PodlaczEdycje(db::DataSource* zrodlo)
{
    for (TPoleKwoty* e : EdycjeKwot())
        e->bind(zrodlo, e->property("pole").toString());
}

void TFrmInpRbSTQV::PodlaczModulDanych()
{
    TFrmInpQV::PodlaczModulDanych();
    if (!ModulST)
        return;
    EdDataS->bind(ModulST->SrcSpraw, QStringLiteral("DAT_SKW"));
    Przyciski->DBNavigator1->setDataSource(ModulST->SrcST);
    PodlaczEdycje(ModulST->SrcST);
    if (dtmDrukQV)
        frReport1().registerDataSet(QStringLiteral("frDBDataSet2"), dtmDrukQV->frST);
}

void TFrmInpRbSTQV::OdswiezWidok()
{
    // Another version, or the same one after approval, shows in grosze: a rounded copy is of the row
    // it was made from.
    if (Zaokraglenie() != 0 && ModulST) {
        RoundCombo->setCurrentIndex(0);
        PodlaczEdycje(ModulST->SrcST);
    }
    if (ModulST) {
        UstawFormatyPol(ModulST->MemST, true, 1, false);
        for (const QString& k : TdtmSprawQV_RbST::PolaKwot())
            ModulST->MemST->FieldByName(k).OnValidate = [](db::Field& pole) { SprawdzKwoteST(pole); };
    }
    const bool otwarta = Wersje && Wersje->Active() && !Wersje->IsEmpty() &&
                         CzyDataOtwarta(Wersje->FieldByName(QStringLiteral("DATAZAK")).Value());
    m_edytowalny = otwarta && MozeModyfikowac;
    if (dtmInpQV)
        dtmInpQV->SprawdzajKwoty = m_edytowalny;
    UstawEdycje(m_edytowalny && Zaokraglenie() == 0);
    EdDataS->setEnabled(m_edytowalny);
    TFrmInpQV::OdswiezWidok();
}

void TFrmInpRbSTQV::UstawEdycje(bool edytowalny)
{
    for (TPoleKwoty* e : EdycjeKwot()) {
        if (e == Ed_ROG)
            continue;
        e->UstawTylkoDoOdczytu(!edytowalny);
        e->setEnabled(edytowalny);
    }
}

void TFrmInpRbSTQV::UstawFokus()
{
    TFrmInpQV::UstawFokus();
    if (m_edytowalny) {
        // From 2014 the first edit of the period's layout is the 2014 panel's.
        TPoleKwoty* pierwsza = pNoweInfo->isVisibleTo(this) ? Ed_VEK : Ed_RVEK;
        pierwsza->setFocus(Qt::OtherFocusReason);
    } else {
        Przyciski->BtnWeryfikuj->setFocus(Qt::OtherFocusReason);
    }
}

void TFrmInpRbSTQV::UstawPrzyciski()
{
    TFrmInpQV::UstawPrzyciski();
    const bool grupa = ModulST && CzyGrupaJednostek(ModulST->BazaSlownikow());
    BtnGrupSum->setEnabled(Przyciski->BtnZakoncz->isEnabled() && grupa);
    BtnGrupSum->setVisible(!ZKreatora);
}

void TFrmInpRbSTQV::PrzygotujPrzyciski()
{
    PodlaczModulDanych();
    UstalUprawnienia();
    UstawPrzyciski();
}

void TFrmInpRbSTQV::DisableTabele()
{
    TFrmInpQV::DisableTabele();
    if (ModulST)
        ModulST->MemST->DisableControls();
}

void TFrmInpRbSTQV::EnableTabele()
{
    TFrmInpQV::EnableTabele();
    if (ModulST)
        ModulST->MemST->EnableControls();
}

// ---- saving ------------------------------------------------------------------------------------

void TFrmInpRbSTQV::PrzygotujDoZapisu()
{
    TFrmInpQV::PrzygotujDoZapisu();
    // The row always exists, an amount left empty is 0.
    if (ModulST)
        UzupelnijRekord(ModulST->MemST);
}

void TFrmInpRbSTQV::ZapiszTabeleDanych(bool ZachowajBeforePost)
{
    TFrmInpQV::ZapiszTabeleDanych(ZachowajBeforePost);
    if (ModulST)
        ZapiszRekordTabeli(ModulST->MemST, ZachowajBeforePost);
}

void TFrmInpRbSTQV::ZapiszPrzedUsunieciem()
{
    if (ModulST)
        ZapiszRekordTabeli(ModulST->MemST, false);
    TFrmInpQV::ZapiszPrzedUsunieciem();
}

// ---- the amount edits --------------------------------------------------------------------------

bool TFrmInpRbSTQV::ZatwierdzEdycje(TPoleKwoty* edycja)
{
    return edycja->commit();
}

void TFrmInpRbSTQV::PrzeliczOgolem()
{
    db::DataSource* zrodlo = Ed_ROG->dataSource();
    db::DataSet* ds = zrodlo ? zrodlo->dataSet() : nullptr;
    if (!ds || !ds->Active() || (ds->State() != db::DataSetState::Edit && ds->State() != db::DataSetState::Insert))
        return;
    // Summed in whole grosze: 0,10 + 0,20 is 0,30, not the double nearest to it plus an error.
    const qint64 ogolem = Grosze(ds->FieldByName(QStringLiteral("RVEK"))) + Grosze(ds->FieldByName(QStringLiteral("RQV")));
    ds->FieldByName(QStringLiteral("ROG")).SetAsFloat(double(ogolem) / 100.0);
}

void TFrmInpRbSTQV::Ed_OnEnter(TPoleKwoty* edycja)
{
    if (edycja == Ed_ROG) {
        focusNextChild();
        return;
    }
    m_wpisane.remove(edycja);
    if (m_edytowalny && Zaokraglenie() == 0) {
        if (db::DataSet* ds = edycja->dataSource() ? edycja->dataSource()->dataSet() : nullptr)
            if (ds->Active() && ds->State() == db::DataSetState::Browse) {
                if (ds->IsEmpty())
                    ds->Append();
                else
                    ds->Edit();
            }
    }
    PokazOpisBleduPola(edycja, EdBl);
}

void TFrmInpRbSTQV::Ed_OnExit(TPoleKwoty* edycja)
{
    // Only what was typed changes the total: a stored report is shown as it was stored, so that its
    // verification sees the total the unit reported.
    if (m_wpisane.remove(edycja))
        PrzeliczOgolem();
}

bool TFrmInpRbSTQV::FormKeyDown(QObject* nadawca, QKeyEvent* klawisz)
{
    auto* edycja = qobject_cast<TPoleKwoty*>(nadawca);
    if (!edycja || !EdycjeKwot().contains(edycja))
        return false;
    const int k = klawisz->key();
    if (k != Qt::Key_Down && k != Qt::Key_Return && k != Qt::Key_Enter)
        return false;
    // A value the check refuses keeps the focus where it was typed.
    if (!ZatwierdzEdycje(edycja))
        return true;
    int enter = Qt::Key_Return;
    PrzejdzDoNastepnegoPola(this, Ed_RDW, enter);
    return true;
}

bool TFrmInpRbSTQV::eventFilter(QObject* obiekt, QEvent* zdarzenie)
{
    if (auto* edycja = qobject_cast<TPoleKwoty*>(obiekt)) {
        if (zdarzenie->type() == QEvent::KeyPress) {
            bool obsluzony = false;
            WykonajAkcjeOkna([&] { obsluzony = FormKeyDown(obiekt, static_cast<QKeyEvent*>(zdarzenie)); });
            if (obsluzony)
                return true;
        } else if (zdarzenie->type() == QEvent::FocusIn) {
            WykonajAkcjeOkna([this, edycja] { Ed_OnEnter(edycja); });
        }
    }
    return TFrmInpQV::eventFilter(obiekt, zdarzenie);
}

// ---- the rounded view --------------------------------------------------------------------------

int TFrmInpRbSTQV::Zaokraglenie() const
{
    return RoundCombo ? RoundCombo->currentIndex() : 0;
}

void TFrmInpRbSTQV::RoundComboChange()
{
    if (!ModulST)
        return;
    const int zaokraglenie = Zaokraglenie();
    if (zaokraglenie == 0) {
        PodlaczEdycje(ModulST->SrcST);
        UstawEdycje(m_edytowalny);
    } else {
        db::MemTable* st = ModulST->MemST;
        db::MemTable* str = ModulST->MemSTR;
        // What is being typed belongs to the exact row before it is copied.
        for (TPoleKwoty* e : EdycjeKwot())
            if (e->dataSource() == ModulST->SrcST)
                e->commit();
        ZapiszRekordTabeli(st, true);
        if (!str->Active())
            str->Open();
        str->CheckBrowseMode();
        PodlaczEdycje(ModulST->SrcSTR);
        // The copy is shown, never typed in or stored.
        UstawEdycje(false);
        str->EmptyTable();
        str->Append();
        if (st->Active() && !st->IsEmpty())
            for (int i = 0; i < st->FieldCount() && i < str->FieldCount(); ++i)
                str->Fields(i).SetValue(st->Fields(i).Value());
        for (const QString& k : TdtmSprawQV_RbST::PolaKwot()) {
            const double v = st->Active() && !st->IsEmpty() ? st->FieldByName(k).AsFloat() : 0.0;
            str->FieldByName(k).SetAsFloat(zaokraglenie == 1 ? RoundPL(v) : RoundPL(v / 1000.0));
        }
        // The total of the rounded view is the sum of its rounded parts.
        PrzeliczOgolem();
        str->Post();
    }
    if (Ed_RVEK->isVisibleTo(this) && Ed_RVEK->isEnabled())
        Ed_RVEK->setFocus(Qt::OtherFocusReason);
}

// ---- the group sums ----------------------------------------------------------------------------

void TFrmInpRbSTQV::BtnGrupSumClick()
{
    if (!ModulST)
        return;
    QPushButton* zatwierdz = Przyciski->BtnZakoncz;
    if (zatwierdz->isVisibleTo(this) && zatwierdz->isEnabled())
        if (PokazKomunikat(QStringLiteral("Czy uzupełnić sprawozdanie sumami wartości pochodzącymi\r"
                                          "z jednostek budżetowych wchodzących w skład grupy?"),
                           0x8 | 0x20 | 0x800) == mrNie)
            return;
    // The module posts what is being typed first; a value the check refuses stops it.
    TZapiszKursor kursor;
    kursor.UstawKlepsydre();
    ModulST->LiczGrupowe();
}
