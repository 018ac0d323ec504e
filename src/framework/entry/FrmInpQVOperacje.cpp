// The saving operations, the delete and the buttons of TFrmInpQV.

#include "framework/entry/FrmInpQV.h"

#include "framework/entry/FrmUwagiQV.h"
#include "framework/entry/PasekWersji.h"
#include "framework/entry/uPomocnikiWprowadzania.h"
#include "framework/forms/uInpWspolneQV.h"
#include "framework/store/dmSprawQV.h"

#include "core/ui/PokazKomunikat.h"
#include "core/ui/uPomoc.h"

#include "platform/db/datasets/DataSet.h"
#include "platform/db/datasets/MemTable.h"

namespace {

const QString TematPomocy = QStringLiteral("2.3.1.2 Opis formularza sprawozdań");

} // namespace

// ---- saving ------------------------------------------------------------------------------------

void TFrmInpQV::ZapiszRekordTabeli(db::DataSet* tabela, bool ZachowajBeforePost)
{
    ZapiszRekord(tabela, ZachowajBeforePost, false);
}

// Posts Wersje before the rights check, so a pending edit of the version row is closed even in a
// window that may not modify. The remarks are posted before ZapiszNaglowki, so the module writes
// rows that already hold the typed text.
void TFrmInpQV::ZapiszNaglowek()
{
    ZapiszRekordTabeli(Wersje, false);
    if (!MozeModyfikowac || !Modul)
        return;
    ZapiszRekordTabeli(Modul->MemUwagi, false);
    UstawBrakDanych();
    Modul->ZapiszNaglowki();
}

// PrzygotujDoZapisu runs between the posting and the store write, so a descendant can still adjust
// complete rows there. Without the right to modify, the rows are posted but nothing goes to the
// store.
void TFrmInpQV::ZapiszSprawozdanie(bool Sumuj)
{
    ZapiszTabeleDanych(false);
    if (!MozeModyfikowac || !Modul)
        return;
    PrzygotujDoZapisu();
    Modul->ZapiszSprawozdanie(TypSpr, Sumuj);
}

void TFrmInpQV::ZapiszWszystko()
{
    ZapiszNaglowek();
    ZapiszSprawozdanie(false);
}

// ---- delete ------------------------------------------------------------------------------------

bool TFrmInpQV::UsunSprawozdanie()
{
    if (PokazKomunikat(QStringLiteral("Czy usunąć aktualne sprawozdanie z bazy danych?"), 0x1 | 0x20) != mrTak)
        return false;
    if (!Modul || !Wersje || !Wersje->Active() || Wersje->IsEmpty())
        return false;
    // Off before the delete, so that closing the window does not write the deleted report back.
    // Each path that keeps the window open turns it on again.
    ZapiszPrzyZamknieciu = false;
    try {
        ZapiszWszystko();
        ZapiszPrzedUsunieciem();
    } catch (...) {
        ZapiszPrzyZamknieciu = true;
        throw;
    }
    // Read while the version is still current, since the branch after the delete depends on it.
    // With 1 row the window closes; with 2 the remaining version is loaded for the same CZAST.
    const bool jedynaWersja = Wersje->RecordCount() == 1;
    const int idSpraw = Wersje->FieldByName(QStringLiteral("IDSPRAW")).AsInteger();
    const int czast = Wersje->FieldByName(QStringLiteral("CZAST")).AsInteger();
    if (!Modul->UsunSprawozdanie(idSpraw, czast)) {
        PokazKomunikat(QStringLiteral("Sprawozdania nie można usunąć"), 0x1);
        // The version stays on screen: later edits are saved on closing as before.
        ZapiszPrzyZamknieciu = true;
        return false;
    }
    PokazKomunikat(QStringLiteral("Sprawozdanie zostało usunięte"), 0x4);
    if (jedynaWersja) {
        // The message box may have re-activated the window, which turns the final save back on.
        ZapiszPrzyZamknieciu = false;
        close();
        return true;
    }
    // The versions are loaded before the rows that belong to them, and the final save returns only
    // once the remaining report is in place.
    Modul->WczytajWersje(TypSpr, czast);
    OdswiezWidok();
    Modul->WczytajSprawozdanie(TypSpr);
    PrzeladujDaneSprawozdania();
    ZapiszPrzyZamknieciu = true;
    return true;
}

// ---- buttons -----------------------------------------------------------------------------------

void TFrmInpQV::BtnTakClick()
{
    OdswiezWidok();
    if (Modul)
        Modul->WczytajSprawozdanie(TypSpr);
    PasekWersji->collapse();
}

// The rows on screen are stored before the correction is generated, and the window then reloads to
// show the new state.
void TFrmInpQV::BtnKorClick()
{
    ZapiszSprawozdanie(false);
    GenerujKorekte();
    PrzeladujDaneSprawozdania();
    OdswiezWidok();
}

void TFrmInpQV::BtnViewClick()
{
    DrukPodgladAkcja();
}

void TFrmInpQV::BtnWeryfikujClick()
{
    ZapiszSprawozdanie(false);
    ZapiszIWeryfikuj(TrybBufora);
    PokazWynikWeryfikacji(false);
}

// A date that fails the check stops here before anything is stored. This save passes Sumuj as
// true, unlike the other buttons. The view is refreshed whether or not the approval succeeds, but
// the print question is asked only after a successful one.
void TFrmInpQV::BtnZakonczClick()
{
    if (!SprawdzDateSprawozdania(true))
        return;
    ZapiszSprawozdanie(true);
    const bool zatwierdzone = ZatwierdzSprawozdanie();
    OdswiezWidok();
    if (zatwierdzone && CzyDrukowac())
        BtnViewClick();
}

void TFrmInpQV::BtnOtworzSprClick()
{
    if (!Modul || !Wersje || Wersje->IsEmpty())
        return;
    if (Modul->CofnijZatwierdzenie(Wersje->FieldByName(QStringLiteral("IDSPRAW")).AsInteger()))
        PrzeladujDaneSprawozdania();
    OdswiezWidok();
}

void TFrmInpQV::BtnUsunSprClick()
{
    UsunSprawozdanie();
}

// Pending edits are posted with the before-post handler kept. Edycja and the source must be set
// before exec, because the dialog decides on showing whether its memo is read-only.
void TFrmInpQV::BtnUwagiClick()
{
    ZapiszTabeleDanych(true);
    TFrmUwagiQV okno(this);
    okno.Edycja = MozeModyfikowac;
    okno.UstawZrodlo(Modul ? Modul->PodajZrodlo(TypSpr) : nullptr);
    okno.move(pos());
    okno.exec();
}

void TFrmInpQV::BtnMetkaClick()
{
    PokazMetke(this, MozeModyfikowac);
}

void TFrmInpQV::BtnInfoClick()
{
    PokazDaneJednostki();
}

void TFrmInpQV::BtnPomocClick()
{
    ShowHelp(TematPomocy);
}

void TFrmInpQV::BtnZamknijClick()
{
    // Goes through done, where the final save is made.
    accept();
}
