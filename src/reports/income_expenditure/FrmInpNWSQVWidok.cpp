// The Rb-28NWS window: the changed mark and the caption, editability and the buttons, saving,
// reloading the rows, the row remark and the names of the row's classification.

#include "FrmInpNWSQV.h"

#include "SiatkaKlasyfikacjiNWS.h"
#include "dmSprawQV_NWS.h"

#include "framework/entry/FrmUwagiQV.h"
#include "framework/entry/PasekPrzyciskow.h"
#include "framework/entry/PasekWersji.h"
#include "framework/entry/RegulyPrzyciskow.h"
#include "framework/entry/uFiltryWprowadzania.h"
#include "framework/entry/uKontrolaKlasyfikacji.h"
#include "framework/entry/uPomocnikiWprowadzania.h"
#include "framework/forms/uInpWspolneQVOperacje.h"
#include "framework/store/KonfiguracjaSzkieletu.h"

#include "core/errors/Wyjatki.h"
#include "core/services/Konfiguracja.h"
#include "mainform/MainForm.h"

#include "platform/db/DataSource.h"
#include "platform/db/MemTable.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/DataNavigator.h"
#include "platform/ui/FieldBinders.h"

#include <QAction>
#include <QDateTime>
#include <QMenu>
#include <QPushButton>
#include <QToolButton>

// ---- the changed mark and the caption -------------------------------------------------------

void TfrmInpNWSQV::OznaczZmiane()
{
    UstawZmieniony(true);
    UkryjBledy();
}

void TfrmInpNWSQV::UstawZmieniony(bool zmieniony)
{
    Zmieniony = zmieniony;
    OdswiezTytul();
}

void TfrmInpNWSQV::OdswiezTytul()
{
    setWindowTitle(Zmieniony ? Tytul + QStringLiteral(" *") : Tytul);
}

void TfrmInpNWSQV::UkryjBledy()
{
    if (BledyWidoczne && BtnShowE)
        BtnShowE->setChecked(false);
}

bool TfrmInpNWSQV::WersjaOtwarta() const
{
    const db::MemTable* n = Modul ? Modul->MemSprawozd : nullptr;
    return n && n->Active() && !n->IsEmpty() && CzyDataOtwarta(n->FieldByName(QStringLiteral("DATAZAK")).Value());
}

bool TfrmInpNWSQV::WersjaZatwierdzona() const
{
    const db::MemTable* n = Modul ? Modul->MemSprawozd : nullptr;
    return n && n->Active() && !n->IsEmpty() && CzyDataZatwierdzona(n->FieldByName(QStringLiteral("DATAZAK")).Value());
}

// ---- editability and the buttons ------------------------------------------------------------

void TfrmInpNWSQV::OdswiezWidok()
{
    if (!Modul || !Siatka)
        return;
    const bool edycja = MozeModyfikowac && WersjaOtwarta();
    Modul->MemNWS->SetReadOnly(!edycja);
    UstawFormatyPol(Modul->MemNWS, true, 0, true);
    UstawFormatyPol(Modul->MemNWS_S, true, 0, false);
    EdDataS->setEnabled(edycja);
    EdDataS->setReadOnly(!edycja);
    using ui::GridOption;
    if (edycja)
        GridD->setOptions(GridOption::Editing | GridOption::Titles | GridOption::ColLines | GridOption::RowLines |
                          GridOption::ConfirmDelete | GridOption::CancelOnExit);
    else
        GridD->setOptions(GridOption::Titles | GridOption::ColLines | GridOption::RowLines | GridOption::RowSelect |
                          GridOption::AlwaysShowSelection | GridOption::ConfirmDelete | GridOption::CancelOnExit);
    UstawPrzyciski();
    OdswiezTytul();
    GridD->viewport()->update();
}

void TfrmInpNWSQV::UstawPrzyciski()
{
    if (!Modul)
        return;
    StanPrzyciskow s;
    s.TrybBufora = ZBufora;
    s.MozeUsuwac = MozeUsuwac;
    s.MozeZamykac = MozeZamykac;
    s.MozeModyfikowac = MozeModyfikowac;
    s.EdycjaJednostki = EdycjaJednostki;
    const TKonfiguracja* k = KonfiguracjaSzkieletu();
    s.OtwieranieZak = k && k->OtwieranieZak;
    const db::MemTable& n = *Modul->MemSprawozd;
    if (n.Active() && !n.IsEmpty()) {
        s.DataZak = n.FieldByName(QStringLiteral("DATAZAK")).Value();
        s.DataWyslania = n.FieldByName(QStringLiteral("DATAWYSLANIA")).Value();
        s.Wersja = n.FieldByName(QStringLiteral("WERSJA")).AsInteger();
        s.OstatniaWersja = n.RecNo() == n.RecordCount();
        if (!ZBufora && MozeModyfikowac && EdycjaJednostki)
            s.MoznaKorygowac = CzyMoznaKorygowac();
    }
    ZastosujUklad(RegulyPrzyciskow(s), *Przyciski, BandWybS);
    Przyciski->DBNavigator1->setDataSource(Modul->SrcNWS);
    // The signed printout follows the main window's electronic-signature mode (usable at 0).
    const int podpis = MainForm ? MainForm->StanPodpisu : 0;
    for (QAction* a : PrintMenu->actions())
        if (a->objectName() == QLatin1String("ActionPodpis")) {
            a->setVisible(podpis >= 0);
            a->setEnabled(podpis == 0);
        }
    BtnEPodpis->setVisible(podpis >= 0);
    BtnEPodpis->setEnabled(podpis == 0);
}

void TfrmInpNWSQV::ZmianaNaglowka()
{
    // Another version under the band's cursor: the buttons follow it before its rows are taken.
    const bool poprzednia = ObslugaNaglowka;
    ObslugaNaglowka = false;
    UstawPrzyciski();
    ObslugaNaglowka = poprzednia;
}

// ---- saving ---------------------------------------------------------------------------------

void TfrmInpNWSQV::ZapiszSprawozdanie(bool Zatwierdzanie)
{
    if (!Modul || !Siatka)
        return;
    Siatka->ZapiszRekordy();
    if (!Zmieniony || !MozeModyfikowac)
        return;
    TSiatkaKlasyfikacji::BezObslugiZmian bez(*Siatka);
    try {
        if (ZapiszPrzyZamknieciu && !SprawdzSprawozdanie(this))
            throw EAbort(QString());
        db::MemTable& n = *Modul->MemSprawozd;
        if (n.Active() && !n.IsEmpty()) {
            const bool naglowek = ObslugaNaglowka;
            ObslugaNaglowka = false;
            if (n.State() == db::DataSetState::Browse)
                n.Edit();
            n.FieldByName(QStringLiteral("LastModify")).SetAsDateTime(QDateTime::currentDateTime());
            n.Post();
            ObslugaNaglowka = naglowek;
        }
        // An approved version keeps its stored rows: there is nothing to write.
        if (WersjaOtwarta() && !Modul->ZapiszSprawozdanie(QStringLiteral("NWS"), Zatwierdzanie))
            throw EAbort(QString());
        UstawZmieniony(false);
    } catch (...) {
        GridD->setFocus();
        throw;
    }
}

void TfrmInpNWSQV::ZapiszNaglowek()
{
    if (!Modul)
        return;
    ZapiszRekord(Modul->MemSprawozd, false, true);
    if (!MozeModyfikowac)
        return;
    // The header's own handler stays quiet while the empty-report flag is written.
    struct Przywroc {
        bool& flaga;
        bool wartosc;
        ~Przywroc() { flaga = wartosc; }
    } przywroc{ObslugaNaglowka, ObslugaNaglowka};
    ObslugaNaglowka = false;
    UstawBrakDanych();
    Modul->ZapiszNaglowki();
}

void TfrmInpNWSQV::PrzeladujWiersze()
{
    if (!Modul || !Siatka)
        return;
    UkryjBledy();
    {
        TSiatkaKlasyfikacji::BezObslugiZmian bez(*Siatka);
        db::MemTable* w = Modul->MemNWS;
        struct Przywroc {
            db::MemTable* w;
            bool tylkoOdczyt;
            ~Przywroc() { w->SetReadOnly(tylkoOdczyt); }
        } przywroc{w, !w->CanModify()};
        w->SetReadOnly(false);
        PrzeladujDaneSprawozdania();
    }
    // The sums follow the version shown, approved or not.
    Siatka->PrzeliczSumy();
}

// ---- the row remark and the classification's names ------------------------------------------

void TfrmInpNWSQV::UwagiWierszaClick()
{
    if (!Modul || Modul->MemNWS->IsEmpty())
        return;
    Siatka->ZapiszRekordy();
    const QStringList k = KodyWiersza();
    TFrmUwagiQV okno(this);
    okno.setWindowTitle(QStringLiteral("Uwaga do dz. %1, rozdz. %2, par. %3%4").arg(k[0], k[1], k[2], k[3]));
    okno.UstawZrodlo(Modul->SrcNWS);
    okno.Edycja = MozeModyfikowac;
    okno.move(mapToGlobal(QPoint(0, 0)));
    okno.exec();
}

void TfrmInpNWSQV::PokazOpisKlasyf()
{
    if (!Modul || !Modul->MemNWS->Active() || Modul->MemNWS->IsEmpty())
        return;
    const QStringList k = KodyWiersza();
    PokazOpisKlasyfikacji(k[0], k[1], k[2], k[3]);
}

QStringList TfrmInpNWSQV::KodyWiersza() const
{
    QStringList kody;
    for (const char* p : {"DZIAL", "ROZDZIAL", "PAR", "PAR4"})
        kody << Modul->MemNWS->FieldByName(QLatin1String(p)).AsString().trimmed();
    return kody;
}
