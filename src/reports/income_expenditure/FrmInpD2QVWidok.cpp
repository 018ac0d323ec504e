// The Rb-27S window: editability, buttons, the sum mode, saving, the versions and the partial
// reports' gates.

#include "FrmInpD2QV.h"

#include "FrmInpD2QVPomocnicze.h"

#include "SiatkaKlasyfikacji.h"
#include "dmSprawQV_DW.h"

#include "framework/entry/FrmUwagiQV.h"
#include "framework/entry/PasekPrzyciskow.h"
#include "framework/entry/PasekWersji.h"
#include "framework/entry/RegulyPrzyciskow.h"
#include "framework/entry/uFiltryWprowadzania.h"
#include "framework/entry/uKontrolaKlasyfikacji.h"
#include "framework/forms/dmInpQV.h"
#include "framework/forms/uInpWspolneQVOperacje.h"
#include "framework/store/KonfiguracjaSzkieletu.h"

#include "core/data/MemMain.h"
#include "core/errors/Wyjatki.h"
#include "core/services/Konfiguracja.h"
#include "core/services/Okresy.h"
#include "core/ui/PokazKomunikat.h"
#include "mainform/MainForm.h"

#include "platform/db/DataSource.h"
#include "platform/db/MemTable.h"
#include "platform/db/SqlQuery.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/DataNavigator.h"
#include "platform/ui/FieldBinders.h"

#include <QAction>
#include <QDateTime>
#include <QMenu>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>

using namespace inpd2;

// ---- the changed mark and the caption -------------------------------------------------------

void TfrmInpD2QV::OznaczZmiane()
{
    UstawZmieniony(true);
    UkryjBledy();
}

void TfrmInpD2QV::UstawZmieniony(bool zmieniony)
{
    Zmieniony = zmieniony;
    OdswiezTytul();
}

void TfrmInpD2QV::OdswiezTytul()
{
    QString t = Tytul;
    if (NrCzastkowego > 0 && Modul) {
        QString nazwa;
        Modul->PodajNazweCzastkowego(NrCzastkowego, nazwa);
        t += QStringLiteral(" - ") + nazwa;
    }
    if (Zmieniony)
        t += QStringLiteral(" *");
    setWindowTitle(t);
}

void TfrmInpD2QV::UkryjBledy()
{
    if (BledyWidoczne && BtnShowE)
        BtnShowE->setChecked(false);
}

// ---- the version and its gates ------------------------------------------------------------

bool TfrmInpD2QV::WersjaOtwarta() const
{
    if (!Modul || !Modul->MemSprawozd->Active() || Modul->MemSprawozd->IsEmpty())
        return false;
    return CzyDataOtwarta(Modul->MemSprawozd->FieldByName(QStringLiteral("DATAZAK")).Value());
}

bool TfrmInpD2QV::WersjaZatwierdzona() const
{
    if (!Modul || !Modul->MemSprawozd->Active() || Modul->MemSprawozd->IsEmpty())
        return false;
    return CzyDataZatwierdzona(Modul->MemSprawozd->FieldByName(QStringLiteral("DATAZAK")).Value());
}

bool TfrmInpD2QV::BezCzastkowych() const
{
    if (NrCzastkowego > 0 || !Modul)
        return true;
    const QString rok = PoleMemMain("ROK"), okres = PoleMemMain("OKRES");
    return Modul->BezCzastkowych(NrCzastkowego, LiczbaMemMain("ID_QV"), PoczatekOkresu(rok, okres), KoniecOkresu(rok, okres));
}

bool TfrmInpD2QV::CzastkoweZatwierdzone() const
{
    if (NrCzastkowego > 0 || !Modul)
        return true;
    const QString rok = PoleMemMain("ROK"), okres = PoleMemMain("OKRES");
    return Modul->CzastkoweZatwierdzone(QStringLiteral("D"), NrCzastkowego, LiczbaMemMain("ID_QV"), rok, okres, PoczatekOkresu(rok, okres),
                                        KoniecOkresu(rok, okres));
}

void TfrmInpD2QV::ScalCzastkowe()
{
    if (!Modul)
        return;
    db::MemTable* mm = BiezacyMemMain();
    if (!mm || !mm->Active() || mm->IsEmpty())
        return;
    TSiatkaKlasyfikacji::BezObslugiZmian bez(*Siatka);
    Modul->SumujCzastkowe(QStringLiteral("D"), mm->FieldByName(QStringLiteral("ID_VEK")).AsInteger(), LiczbaMemMain("ID_QV"),
                          PoleMemMain("ROK"), PoleMemMain("OKRES"), mm->FieldByName(QStringLiteral("OKRES2")).AsInteger());
    // With no partial version begun the main report keeps its rows and stays unchanged.
    if (Modul->CzastkoweZsumowane())
        UstawZmieniony(true);
}

// ---- editability ----------------------------------------------------------------------------

void TfrmInpD2QV::OdswiezWidok()
{
    if (!Modul || !Siatka)
        return;
    const bool otwarta = WersjaOtwarta();
    const bool wiersze = MozeModyfikowac && otwarta && BezCzastkowych();
    Modul->MemD2->SetReadOnly(!wiersze);
    UstawFormatyPol(Modul->MemD2, true, 0, true);
    UstawFormatyPol(Modul->MemD2Sum, true, 0, false);
    for (ui::FieldLineEdit* e : EdWpisane)
        e->setReadOnly(!wiersze);

    const bool edycja = MozeModyfikowac && otwarta;
    EdDataS->setEnabled(edycja);
    EdDataS->setReadOnly(!edycja);
    using ui::GridOption;
    if (edycja)
        GridD->setOptions(GridOption::Editing | GridOption::Titles | GridOption::ColLines | GridOption::RowLines |
                          GridOption::ConfirmDelete | GridOption::CancelOnExit);
    else
        GridD->setOptions(GridOption::Titles | GridOption::ColLines | GridOption::RowLines | GridOption::RowSelect |
                          GridOption::AlwaysShowSelection | GridOption::ConfirmDelete | GridOption::CancelOnExit);
    RxSpeedButton1->setEnabled(edycja);
    RxSpeedButton2->setEnabled(edycja);

    // Columns that follow the period, the unit's kind and the layout.
    const auto kolumna = [this](const char* pole, bool edytowalna, bool sumyWidoczne) {
        const int k = GridD->columnOfField(QLatin1String(pole));
        if (k < 0)
            return;
        GridD->setColumnReadOnly(k, !edytowalna);
        UstawWidocznoscSum(k, sumyWidoczne);
    };
    const QString okres = Modul->MemSprawozd->Active() && !Modul->MemSprawozd->IsEmpty()
                              ? Modul->MemSprawozd->FieldByName(QStringLiteral("OKRES")).AsString().trimmed()
                              : PoleMemMain("OKRES");
    const bool kwartal = okres == QLatin1String("1") || okres == QLatin1String("2") || okres == QLatin1String("3") ||
                         okres == QLatin1String("4");
    const bool okresowe = kwartal || !BlokMies;
    for (const char* p : {"R10", "R5", "R6", "R2", "R3"})
        kolumna(p, okresowe, okresowe);
    const QString rodzaj = PoleMemMain("TYPVEK");
    const bool gm = rodzaj == QLatin1String("G") || rodzaj == QLatin1String("M");
    kolumna("R7", gm, gm);
    kolumna("R8", gm, gm);
    kolumna("R11", Uklad2006 || (gm && Postac2005), gm && Postac2005 && !Uklad2006);
    kolumna("R11Z", gm && Uklad2006, gm && Uklad2006);
    kolumna("R11R", gm && Uklad2006, gm && Uklad2006);
    UlozKolumny();

    UstawPrzyciski();

    // The sum mode, set without the question and without a change mark.
    const bool poprzednia = ObslugaPrzelacznika;
    ObslugaPrzelacznika = false;
    const bool reczny = !Siatka->AutoSum();
    if (RxSwitch1->isChecked() != reczny)
        RxSwitch1->setChecked(reczny);
    else
        UstawTrybSumy(reczny);
    ObslugaPrzelacznika = poprzednia;

    OdswiezTytul();
    GridD->viewport()->update();
}

void TfrmInpD2QV::UstawPrzyciski()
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
    db::MemTable& w = *Modul->MemSprawozd;
    if (w.Active() && !w.IsEmpty()) {
        s.DataZak = w.FieldByName(QStringLiteral("DATAZAK")).Value();
        s.DataWyslania = w.FieldByName(QStringLiteral("DATAWYSLANIA")).Value();
        s.Wersja = w.FieldByName(QStringLiteral("WERSJA")).AsInteger();
        s.OstatniaWersja = w.RecNo() == w.RecordCount();
        if (!ZBufora && MozeModyfikowac && EdycjaJednostki)
            s.MoznaKorygowac = CzyMoznaKorygowac();
    }
    ZastosujUklad(RegulyPrzyciskow(s), *Przyciski, BandWybS);
    btnCzast->setEnabled(WersjaOtwarta());
    Przyciski->DBNavigator1->setDataSource(Modul->SrcD2);
    const bool edycja = MozeModyfikowac && WersjaOtwarta();
    Przyciski->DBNavigator1->setEnabled(edycja);
    RxSwitch1->setEnabled(edycja);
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

void TfrmInpD2QV::ZmianaNaglowka()
{
    if (!Modul || !Modul->MemSprawozd->Active() || Modul->MemSprawozd->IsEmpty())
        return;
    const bool poprzednia = ObslugaPrzelacznika;
    ObslugaPrzelacznika = false;
    const int wersja = Modul->MemSprawozd->FieldByName(QStringLiteral("WERSJA")).AsInteger();
    BandWybS->UstawKorekte(wersja > 0, QStringLiteral("Korekta ") + QString::number(wersja));
    if (!ZBufora) {
        Przyciski->btnUsunSpr->setEnabled(MozeUsuwac);
        if (SprawdzDateSprawozdania(false)) {
            Przyciski->BtnZakoncz->setEnabled(MozeZamykac && MozeModyfikowac && WersjaOtwarta());
            Przyciski->BtnWeryfikuj->setText(QStringLiteral("Weryfikacja"));
        } else {
            Przyciski->BtnZakoncz->setEnabled(false);
            Przyciski->BtnWeryfikuj->setText(QStringLiteral("Błędy"));
        }
    }
    ObslugaPrzelacznika = poprzednia;
}

// ---- the sum mode ---------------------------------------------------------------------------

void TfrmInpD2QV::UstawTrybSumy(bool reczny)
{
    Panel6->setVisible(reczny);
    RxSwitch1->setToolTip(reczny ? QStringLiteral("Sumuj automatycznie") : QStringLiteral("Sumuj ręcznie"));
    db::MemTable& n = *Modul->MemSprawozd;
    if (!n.Active() || n.IsEmpty())
        return;
    const QString wartosc = reczny ? QStringLiteral("N") : QStringLiteral("T");
    if (n.FieldByName(QStringLiteral("AutoSum")).AsString().trimmed() == wartosc)
        return;
    const bool naglowek = ObslugaNaglowka;
    ObslugaNaglowka = false;
    if (n.State() == db::DataSetState::Browse)
        n.Edit();
    n.FieldByName(QStringLiteral("AutoSum")).SetAsString(wartosc);
    n.Post();
    ObslugaNaglowka = naglowek;
}

void TfrmInpD2QV::Przelacznik(bool reczny)
{
    if (!Modul || !Siatka)
        return;
    if (reczny) {
        UstawTrybSumy(true);
        if (ObslugaPrzelacznika)
            OznaczZmiane();
        return;
    }
    if (ObslugaPrzelacznika &&
        PokazKomunikat(QStringLiteral("Przełączenie sumowania w tryb automatyczny\rspowoduje, że wszystkie sumy wprowadzone "
                                      "ręcznie,\rzostaną zastąpione wyliczonymi automatycznie.\rCzy chcesz kontynuować ?"),
                       0x8 | 0x20) != mrTak) {
        const QSignalBlocker blokada(RxSwitch1);
        RxSwitch1->setChecked(true);
        return;
    }
    UstawTrybSumy(false);
    RxSpeedButton1Click();
}

void TfrmInpD2QV::RxSpeedButton1Click()
{
    Panel4->setFocus();
    Siatka->ZapiszRekordy();
    Siatka->PrzeliczWszystko();
    if (ObslugaPrzelacznika)
        OznaczZmiane();
}

void TfrmInpD2QV::RxSpeedButton2Click()
{
    Panel6->setFocus();
    Siatka->KopiujWyliczone();
}

// ---- saving ---------------------------------------------------------------------------------

void TfrmInpD2QV::ZapiszSprawozdanie(bool Zatwierdzanie)
{
    if (!Modul || !Siatka)
        return;
    Siatka->ZapiszRekordy();
    if (!Zmieniony)
        return;
    TSiatkaKlasyfikacji::BezObslugiZmian bez(*Siatka);
    try {
        Siatka->PrzeliczWszystko();
        if (!MozeModyfikowac)
            return;
        // A doubled row still carrying its suffix would be written as a position of its own.
        QString dzial, rozdzial, par;
        if (Modul->PodwojonyWiersz(QStringLiteral("D"), &dzial, &rozdzial, &par)) {
            PokazKomunikat(QStringLiteral("Sprawozdanie zawiera podwojone rekordy (dz. %1, rozdz. %2, par. %3). Popraw je lub usuń "
                                          "przed zapisem.")
                               .arg(dzial, rozdzial, par),
                           0x1);
            Modul->MemD2->Locate(QStringLiteral("DZIAL;ROZDZIAL;PAR"), QVariantList{dzial, rozdzial, par});
            throw EAbort(QString());
        }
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
        if (!Modul->ZapiszSprawozdanie(QStringLiteral("D"), Zatwierdzanie))
            throw EAbort(QString());
        UstawZmieniony(false);
    } catch (...) {
        GridD->setFocus();
        throw;
    }
}

void TfrmInpD2QV::ZapiszNaglowek()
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

void TfrmInpD2QV::PrzeladujWiersze(bool ZachowajZnaczniki)
{
    if (!Modul)
        return;
    if (!ZachowajZnaczniki)
        UkryjBledy();
    Modul->PodwojnaKlasyfikacja = false;
    {
        TSiatkaKlasyfikacji::BezObslugiZmian bez(*Siatka);
        const bool tylkoOdczyt = !Modul->MemD2->CanModify();
        Modul->MemD2->SetReadOnly(false);
        struct Przywroc {
            db::MemTable* t;
            bool r;
            ~Przywroc() { t->SetReadOnly(r); }
        } przywroc{Modul->MemD2, tylkoOdczyt};
        Modul->WczytajSprawozdanie(QStringLiteral("D"));
    }
    if (Modul->PodwojnaKlasyfikacja) {
        PokazKomunikat(QStringLiteral("Sprawozdanie zawiera podwójną podziałkę klasyfikacyjną. Podwojone rekordy zostały oznaczone "
                                      "przez przyrostek  \"_numer\" po numerze paragrafu.  Żeby było możliwe zapisanie "
                                      "sprawozdania należy poprawić błędy "),
                       0x1);
        OznaczZmiane();
    }
}

// ---- small actions --------------------------------------------------------------------------

void TfrmInpD2QV::BtnSortClick(bool wgParagrafu)
{
    Siatka->ZapiszRekordy();
    ZapiszRekord(Modul->MemSprawozd, false, true);
    Modul->MemD2->SetIndexName(wgParagrafu ? QStringLiteral("ParIndex") : QStringLiteral("PrimIndex"));
}

void TfrmInpD2QV::UwagiWierszaClick()
{
    if (!Modul || Modul->MemD2->IsEmpty())
        return;
    Siatka->ZapiszRekordy();
    const db::MemTable& w = *Modul->MemD2;
    const auto t = [&w](const char* p) { return w.FieldByName(QLatin1String(p)).AsString().trimmed(); };
    TFrmUwagiQV okno(this);
    okno.setWindowTitle(QStringLiteral("Uwaga do dz. ") + t("DZIAL") + QStringLiteral(", rozdz. ") + t("ROZDZIAL") +
                        QStringLiteral(", par. ") + t("PAR") + t("PAR4"));
    okno.UstawZrodlo(Modul->SrcD2);
    okno.Edycja = MozeModyfikowac;
    okno.move(mapToGlobal(QPoint(0, 0)));
    okno.exec();
}
