// The shared part of the Rb-27S and Rb-28S windows: the view of the current version, the showing,
// the events followed while shown, closing and the version band's steps.

#include "FrmInpDW2QV.h"

#include "ElementyOknaSprawozdania.h"
#include "FrmInpD2QVPomocnicze.h"

#include "SiatkaKlasyfikacji.h"
#include "dmSprawQV_DW.h"

#include "framework/entry/PasekWersji.h"
#include "framework/entry/uFiltryWprowadzania.h"
#include "framework/entry/ZamykanieOkna.h"
#include "framework/entry/uPomocnikiWprowadzania.h"
#include "framework/forms/uInpWspolneQV.h"
#include "framework/forms/uInpWspolneQVOperacje.h"
#include "framework/store/KonfiguracjaSzkieletu.h"
#include "framework/verification/FrmBledyQV.h"

#include "core/data/MemMain.h"
#include "core/services/Konfiguracja.h"
#include "core/ui/PokazKomunikat.h"

#include "platform/db/forms/DataSource.h"
#include "platform/db/datasets/MemTable.h"
#include "platform/db/datasets/SqlQuery.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/DropDownToolButton.h"
#include "platform/ui/FieldBinders.h"

#include <QToolButton>

using namespace inpd2;

// ---- the view of the current version ----------------------------------------------------------

void TfrmInpDW2QV::OdswiezWidok()
{
    // Both are needed before anything below can run. A call that comes before the module or the
    // grid handler is there returns with the view untouched.
    TSiatkaKlasyfikacji* siatka = SiatkaWierszy();
    if (!Modul || !siatka)
        return;
    const bool otwarta = WersjaOtwarta();
    // Typing in rows takes all three: the editing right, an open version and no partial reports.
    // If one is missing, the row set and the entered sum edits turn read-only together.
    const bool wiersze = MozeModyfikowac && otwarta && BezCzastkowych();
    WierszeSprawozdania()->SetReadOnly(!wiersze);
    UstawFormatyPol(WierszeSprawozdania(), true, 0, true);
    UstawFormatyPol(siatka->Ustawienia().Sumy, true, 0, false);
    for (ui::FieldLineEdit* e : EdWpisane)
        e->setReadOnly(!wiersze);

    // Looser than the condition for rows: partial reports don't count here, so with the right and
    // an open version the report date stays editable even when the rows are computed from
    // partials.
    const bool edycja = MozeModyfikowac && otwarta;
    oknosprawozdania::UstawEdycje(EdDataS, SiatkaDanych(), edycja);
    RxSpeedButton1->setEnabled(edycja);
    RxSpeedButton2->setEnabled(edycja);

    UstawKolumnyOkresu();
    UlozKolumny();

    UstawPrzyciski();

    // The sum mode, set without the question and without a change mark.
    const bool poprzednia = ObslugaPrzelacznika;
    ObslugaPrzelacznika = false;
    const bool reczny = !siatka->AutoSum();
    // A check button signals only when its state changes. If it already stands right, no signal
    // comes, so the sum mode is applied directly.
    if (RxSwitch1->isChecked() != reczny)
        RxSwitch1->setChecked(reczny);
    else
        UstawTrybSumy(reczny);
    // Put back to what it was, not simply to true, so a caller that had switched the handling off
    // keeps it off.
    ObslugaPrzelacznika = poprzednia;

    OdswiezTytul();
    SiatkaDanych()->viewport()->update();
}

// The open report's header decides, with blanks trimmed. Only when the header set is closed or
// empty does the period chosen in the main data stand in for it.
QString TfrmInpDW2QV::KodOkresu() const
{
    if (Modul && Modul->MemSprawozd->Active() && !Modul->MemSprawozd->IsEmpty())
        return Modul->MemSprawozd->FieldByName(QStringLiteral("OKRES")).AsString().trimmed();
    return PoleMemMain("OKRES");
}

// Compares text, not numbers: "4" is a quarter, while "04", "12" and an empty code are not.
bool TfrmInpDW2QV::OkresKwartalny() const
{
    const QString okres = KodOkresu();
    return okres == QLatin1String("1") || okres == QLatin1String("2") || okres == QLatin1String("3") || okres == QLatin1String("4");
}

// A field without a column in this grid is skipped quietly, so callers may name columns that only
// some layouts have.
void TfrmInpDW2QV::UstawKolumne(const char* pole, bool edytowalna, bool sumyWidoczne)
{
    ui::DataGrid* grid = SiatkaDanych();
    const int k = grid->columnOfField(QLatin1String(pole));
    if (k < 0)
        return;
    grid->setColumnReadOnly(k, !edytowalna);
    UstawWidocznoscSum(k, sumyWidoczne);
}

// Sets a mark on the edits and doesn't show or hide them itself. An edit matches by the column's
// field or by that name with an "A" in front: for column R4 both the "R4" and the "AR4" edits are
// marked.
void TfrmInpDW2QV::UstawWidocznoscSum(int kolumna, bool widoczna)
{
    const QString pole = SiatkaDanych()->column(kolumna).fieldName;
    for (ui::FieldLineEdit* e : EdWyliczone + EdWpisane) {
        const QString p = e->property("pole").toString();
        if (p == pole || p == u'A' + pole)
            e->setProperty("widoczna", widoczna);
    }
}

// ---- showing ----------------------------------------------------------------------------------

void TfrmInpDW2QV::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    oknosprawozdania::PierwszePokazanie(m_pokazany, SiatkaDanych(), ZapiszPrzyZamknieciu, [this] { FormShow(); });
}

void TfrmInpDW2QV::changeEvent(QEvent* event)
{
    QDialog::changeEvent(event);
    oknosprawozdania::PoZmianieStanu(event, this, m_pokazany, SiatkaDanych(), ZapiszPrzyZamknieciu);
}

// Reads the module without a check, so it may be called only once Modul is set. The data sets and
// the repeat mode go in as pointers into the module, so the module has to outlive the grid handler
// that uses them.
UstawieniaSiatki TfrmInpDW2QV::UstawieniaSiatkiOkna() const
{
    UstawieniaSiatki u;
    u.Typ = m_ustawienia.Typ;
    u.Wiersze = WierszeSprawozdania();
    u.ZrodloWierszy = ZrodloWierszy();
    u.Naglowek = Modul->MemSprawozd;
    u.Dzialy = Modul->rxqrS_Dzial;
    u.Rozdzialy = Modul->rxqrS_Rozdz;
    // The callback keeps the module's pointer and not the window's, so it depends only on the
    // module staying alive.
    TdtmSprawQV_DW* m = Modul;
    u.OtworzRozdzialy = [m](const QString& dzial) { m->OtworzRozdzialyDzialu(dzial); };
    u.PierwszaKwota = m_ustawienia.PierwszaKwota;
    u.IndeksGlowny = QStringLiteral("PrimIndex");
    u.TrybPowtorzen = &Modul->TrybPowtorzen;
    return u;
}

// Needs the grid handler, the module and the "pole" property of each sum edit in place, since that
// property names the field to bind. moznaPuste is captured by value: the handler goes on answering
// with the value given here.
void TfrmInpDW2QV::PolaczSiatke(bool moznaPuste, db::DataSource* zrodloSum)
{
    TSiatkaKlasyfikacji* siatka = SiatkaWierszy();
    siatka->WersjaOtwarta = [this] { return WersjaOtwarta(); };
    siatka->MoznaPrzekazacPuste = [moznaPuste] { return moznaPuste; };
    siatka->OznaczZmiane = [this] { OznaczZmiane(); };
    SiatkaDanych()->setDataSource(ZrodloWierszy());
    SiatkaDanych()->setColumns(KolumnySiatki());
    for (ui::FieldLineEdit* e : EdWyliczone + EdWpisane)
        e->bind(zrodloSum, e->property("pole").toString());
    Uwagi->bind(ZrodloWierszy(), QStringLiteral("UWAGI"));
    EdDataS->bind(Modul->SrcSpraw, QStringLiteral("DAT_SKW"));
    BandWybS->PodlaczWersje(Modul->MemSprawozd);
}

void TfrmInpDW2QV::PokazSprawozdanie(bool moznaPuste)
{
    TSiatkaKlasyfikacji* siatka = SiatkaWierszy();
    siatka->ZBufora = ZBufora;
    siatka->MozeModyfikowac = MozeModyfikowac;
    siatka->StanPustego = moznaPuste ? 1 : 0;

    // Grid and header handling stay off until the view is complete, so values set while loading
    // aren't taken for the clerk's changes. Both are switched on again together further down.
    siatka->UstawObslugeZmian(false);
    ObslugaNaglowka = false;
    PodlaczZdarzenia();
    ObslugaPrzelacznika = false;
    oknosprawozdania::StanPoPokazaniu(*this, *siatka);
    // On again before the refresh, because OdswiezWidok switches it off for its own step and then
    // restores the value it found.
    ObslugaPrzelacznika = true;

    // Runs before OdswiezWidok, so the view is set from the merged rows. A closed version, or a
    // clerk without the right, keeps the rows as they are stored.
    if (MozeModyfikowac && WersjaOtwarta() && !BezCzastkowych()) {
        PokazKomunikat(QStringLiteral("Liczenie sumy cząstkowych"), 0x4);
        ScalCzastkowe();
    }
    OdswiezWidok();
    const TKonfiguracja* k = KonfiguracjaSzkieletu();
    btnXlsx->setVisible(k && k->EksportXlsx);
    siatka->UstawObslugeZmian(true);
    ObslugaNaglowka = true;

    // A report taken in from an archive ("X") is recomputed and saved as it is opened.
    if (Modul->MemSprawozd->Active() && !Modul->MemSprawozd->IsEmpty()) {
        const db::Field* zrodlo = Modul->MemSprawozd->FindField(QStringLiteral("ZRODLODAN"));
        if (zrodlo && zrodlo->AsString().trimmed() == QLatin1String("X")) {
            // Handling is already on again at this point. The guard lives to the end of this block
            // and so covers the whole recomputation.
            TSiatkaKlasyfikacji::BezObslugiZmian bez(*siatka);
            Modul->PrzeliczIZapisz(m_ustawienia.Typ);
        }
    }
}

// ---- the events followed while shown -------------------------------------------------------

void TfrmInpDW2QV::PodlaczZdarzenia()
{
    if (!Modul)
        return;
    // The flag is read at each event, so PokazSprawozdanie can mute the header without detaching
    // anything.
    const auto naglowek = [this] {
        if (ObslugaNaglowka)
            ZmianaNaglowka();
    };
    if (!m_zdarzenia.Podlacz(this, SiatkaWierszy(), Modul->SrcSpraw, naglowek, ZrodloWierszy(), WierszeSprawozdania(), btnIsU,
                             [this] { OznaczZmiane(); }))
        return;
    // The error list puts the grid on the column an error names.
    ZarejestrujPrzejscieDoKolumny(m_ustawienia.Typ, [this](const QString& pole) {
        const int k = SiatkaDanych()->columnOfField(pole);
        // A field with no column here leaves the selection where it was.
        if (k < 0)
            return;
        SiatkaDanych()->setSelectedIndex(k);
        PoPrzejsciuDoKolumny();
    });
}

void TfrmInpDW2QV::OdlaczZdarzenia()
{
    // The registered jump captures this window. Replacing it with an empty one keeps the error
    // list from calling into a window that is gone.
    if (m_zdarzenia.Odlacz())
        ZarejestrujPrzejscieDoKolumny(m_ustawienia.Typ, {});
}

// ---- closing ----------------------------------------------------------------------------------

void TfrmInpDW2QV::reject()
{
    if (oknosprawozdania::MoznaOdrzucic(*this))
        ui::Dialog::reject();
}

void TfrmInpDW2QV::closeEvent(QCloseEvent* event)
{
    ZamknijJakWlasnaDroga(*this, event);
}

// Events are detached through the callback given here. When the closing isn't completed,
// QDialog::done is not reached and the window stays.
void TfrmInpDW2QV::done(int result)
{
    if (oknosprawozdania::ZakonczZamykanie(*this, [this] { OdlaczZdarzenia(); }))
        QDialog::done(result);
}

// ---- the version band ---------------------------------------------------------------------------

void TfrmInpDW2QV::PrzedOtwarciemPaska()
{
    ZapiszSprawozdanie(false);
    ZapiszNaglowek();
}

void TfrmInpDW2QV::TakPaska()
{
    // The view is set for the newly chosen version first, then its rows are loaded. Collapsing
    // comes last, so a step that throws leaves the band open.
    OdswiezWidok();
    PrzeladujWiersze(false);
    BandWybS->collapse();
}
