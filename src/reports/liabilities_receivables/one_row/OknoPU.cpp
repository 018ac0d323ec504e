/*
 * Ties the single row of a report module to the amount edits of a window, posts it before a save
 * and prints it. The type text given to the constructor selects the row, its source and its print
 * data set: "P" takes one set, any other text the other. Derived windows supply the edits and the
 * template name, and the base form's steps are extended here, mostly by running the base first and
 * then treating the row. The tables live in the shared module, which may be absent, so each use
 * checks for null.
 */
#include "reports/liabilities_receivables/one_row/OknoPU.h"

#include "framework/entry/PasekPrzyciskow.h"
#include "framework/entry/RegulyPrzyciskow.h"
#include "framework/entry/uFiltryWprowadzania.h"
#include "framework/entry/uPomocnikiWprowadzania.h"
#include "framework/forms/dmInpQV.h"
#include "framework/printing/PrzyciskEPodpisu.h"
#include "framework/printing/WczytajSzablonWydruku.h"
#include "framework/printing/dmDrukQV.h"
#include "framework/store/dmSprawQVPomocnicze.h"

#include "core/services/WyborAdresata.h"
#include "core/ui/PokazKomunikat.h"
#include "mainform/MainForm.h"

#include "platform/db/forms/DataSource.h"
#include "platform/db/datasets/MemTable.h"
#include "platform/report/Report.h"
#include "platform/ui/DataNavigator.h"
#include "platform/ui/FieldBinders.h"

#include <QAction>
#include <QPushButton>

TFrmInpPUQV::TFrmInpPUQV(const QString& typ, QWidget* parent) : TFrmInpQV(parent)
{
    TypSpr = typ;
    Modul = dtmSprawQV_PU;
    BtnEPodpis = new QPushButton(QStringLiteral("E-Podpis"), PanelDanych);
    BtnEPodpis->setObjectName(QStringLiteral("BtnEPodpis"));
    // The button triggers the action instead of calling the print itself, so a disabled action
    // also stops the button.
    ActionPodpis = UtworzAkcjePodpisu(this, [this] { ActionPodpisExecute(); });
    BtnEPodpis->setToolTip(ActionPodpis->text());
    connect(BtnEPodpis, &QPushButton::clicked, ActionPodpis, &QAction::trigger);
}

db::MemTable* TFrmInpPUQV::TabelaDanych() const
{
    // The cast gives null both for no module and for a module of another kind, and callers get
    // null in either case.
    auto* m = qobject_cast<TdtmSprawQV_PU*>(Modul);
    return m ? (TypSpr == QLatin1String("P") ? m->MemP2 : m->MemU2) : nullptr;
}

db::DataSource* TFrmInpPUQV::ZrodloDanych() const
{
    auto* m = qobject_cast<TdtmSprawQV_PU*>(Modul);
    return m ? (TypSpr == QLatin1String("P") ? m->SrcP2 : m->SrcU2) : nullptr;
}

TPozycjeWydruku* TFrmInpPUQV::PozycjeWydruku() const
{
    if (!dtmDrukQV)
        return nullptr;
    return TypSpr == QLatin1String("P") ? dtmDrukQV->frP : dtmDrukQV->frU;
}

bool TFrmInpPUQV::CzyEdytowalna() const
{
    // The order matters: the closing date is read only once the version table is known to be open
    // and not empty.
    return Wersje && Wersje->Active() && !Wersje->IsEmpty() && CzyDataOtwarta(Wersje->FieldByName(QStringLiteral("DATAZAK")).Value()) &&
           MozeModyfikowac;
}

void TFrmInpPUQV::showEvent(QShowEvent* event)
{
    TFrmInpQV::showEvent(event);
    if (m_pokazany)
        return;
    // The flag is set before the actions run, so another show event arriving during them does not
    // start them twice.
    m_pokazany = true;
    WykonajAkcjeOkna([this] {
        ActionPodpisUpdate();
        PoPokazaniu();
    });
}

// ---- the module's row ----------------------------------------------------------------------------

void TFrmInpPUQV::PodlaczModulDanych()
{
    TFrmInpQV::PodlaczModulDanych();
    if (!Modul)
        return;
    EdDataS->bind(Modul->SrcSpraw, QStringLiteral("DAT_SKW"));
    Przyciski->DBNavigator1->setDataSource(ZrodloDanych());
    // The edits of the layout not on screen are bound too; the column comes from the property
    // "pole" set when the edit was made.
    for (ui::FieldLineEdit* e : WszystkieEdycje())
        e->bind(ZrodloDanych(), e->property("pole").toString());
    if (TPozycjeWydruku* pozycje = PozycjeWydruku()) {
        // The templates read the row under the print module's name of it (frP, frU).
        report::Report& r = frReport1();
        r.registerDataSet(QStringLiteral("frDBDataSet2"), pozycje);
        r.registerDataSet(pozycje->Name(), pozycje);
        r.registerDataSet(QStringLiteral("frDBDataSetUwagi"), dtmDrukQV->qrUwagi);
    }
}

void TFrmInpPUQV::DisableTabele()
{
    TFrmInpQV::DisableTabele();
    if (db::MemTable* t = TabelaDanych())
        t->DisableControls();
}

void TFrmInpPUQV::EnableTabele()
{
    TFrmInpQV::EnableTabele();
    if (db::MemTable* t = TabelaDanych())
        t->EnableControls();
}

void TFrmInpPUQV::ZapiszTabeleDanych(bool ZachowajBeforePost)
{
    TFrmInpQV::ZapiszTabeleDanych(ZachowajBeforePost);
    // The edits hand over their text before the row is posted below; in the reverse order an
    // amount still being typed would be missing from the saved row.
    for (ui::FieldLineEdit* e : EdycjeUkladu())
        e->commit();
    if (db::MemTable* t = TabelaDanych())
        ZapiszRekordTabeli(t, ZachowajBeforePost);
}

void TFrmInpPUQV::PrzygotujDoZapisu()
{
    TFrmInpQV::PrzygotujDoZapisu();
    // The row always exists, its empty amounts 0.
    if (db::MemTable* t = TabelaDanych())
        UzupelnijRekord(t);
}

void TFrmInpPUQV::ZapiszPrzedUsunieciem()
{
    // The row is posted before the base does its part, unlike in the other overrides, where the
    // base goes first.
    if (db::MemTable* t = TabelaDanych())
        ZapiszRekordTabeli(t, false);
    TFrmInpQV::ZapiszPrzedUsunieciem();
}

void TFrmInpPUQV::OdswiezWidok()
{
    UstawFormatyPol(TabelaDanych(), true, 1, true);
    const bool edycja = CzyEdytowalna();
    // Amounts are checked just while the version can be edited.
    if (dtmInpQV)
        dtmInpQV->SprawdzajKwoty = edycja;
    EdDataS->setEnabled(edycja);
    for (ui::FieldLineEdit* e : WszystkieEdycje()) {
        e->setReadOnly(!edycja);
        e->setEnabled(edycja);
        // A default palette takes away colours put on the edit earlier.
        e->setPalette(QPalette());
    }
    TFrmInpQV::OdswiezWidok();
}

// ---- print -----------------------------------------------------------------------------------------

bool TFrmInpPUQV::WczytajSzablon(int rodzaj)
{
    return WczytajSzablonWydruku(frReport1(), SzablonOkresu(rodzaj));
}

void TFrmInpPUQV::Drukuj(int rodzaj, const std::function<void()>& drukuj)
{
    // The template is tried first, so when it fails the addressee is not asked for.
    if (!WczytajSzablon(rodzaj) || UstalAdresata() != 1)
        return;
    drukuj();
}

void TFrmInpPUQV::BtnViewClick()
{
    // The base's method is named explicitly; a plain call would come back to this override and
    // never end.
    Drukuj(0, [this] { TFrmInpQV::BtnViewClick(); });
}

void TFrmInpPUQV::ActionPodpisExecute()
{
    Drukuj(1, [this] { DrukPodgladAkcja(); });
}

void TFrmInpPUQV::ActionPodpisUpdate()
{
    // No main window counts as state 0, which leaves the signature available.
    const int podpis = MainForm ? MainForm->StanPodpisu : 0;
    ActionPodpis->setVisible(podpis >= 0);
    ActionPodpis->setEnabled(podpis == 0);
    BtnEPodpis->setVisible(podpis >= 0);
    BtnEPodpis->setEnabled(podpis == 0);
}

void TFrmInpPUQV::PrzygotujWydruk()
{
    TFrmInpQV::PrzygotujWydruk();
    // The print module's row of the version just saved.
    if (TPozycjeWydruku* pozycje = PozycjeWydruku()) {
        // Closing first makes Open load the row again, so the print does not show one read for an
        // earlier version.
        pozycje->Close();
        pozycje->Open();
    }
}

namespace oknopu {

bool OkresObslugiwany()
{
    // The code is trimmed before the comparison, so padding from the field does not matter: "2 "
    // passes as "2", while "1" brings up the error box.
    const QString okres = sprawqv::PoleMemMain("OKRES").toString().trimmed();
    if (okres == QLatin1String("2") || okres == QLatin1String("4"))
        return true;
    PokazKomunikat(QStringLiteral("Sprawozdanie nie jest obsługiwane w ustawionym okresie sprawozdawczo-budżetowym."), 0x2 | 0x10,
                   QStringLiteral("BŁĄD"));
    return false;
}

QString RokOkresu()
{
    // The text is returned as stored, without conversion to a number, so "03" keeps its leading
    // zero, on which the comparison in TFrmInpU2QV relies.
    return sprawqv::PoleMemMain("ROK").toString().trimmed();
}

} // namespace oknopu
