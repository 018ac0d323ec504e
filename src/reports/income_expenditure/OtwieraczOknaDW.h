#pragma once
// What the openers of the Rb-27S and Rb-28S windows do alike: the partial report chosen first, a
// group unit's sums offered on opening, the doubled classification reported, and the window's
// pointer kept while it is open. The INI switches serve the Rb-28NWS window and
// the windows' set-up too.

#include "FrmInpD2QVPomocnicze.h"
#include "FrmWyborSprCzast.h"
#include "dmSprawQV_DW.h"

#include "framework/forms/uInpWspolneQV.h"
#include "framework/forms/uInpWspolneQVOperacje.h"

#include "core/data/MemMain.h"
#include "core/ui/PokazKomunikat.h"

#include "platform/db/datasets/MemTable.h"

#include <QPointer>
#include <QString>

#include <memory>

namespace db {
class Connection;
}

namespace inpd2 {

// A switch of the program's INI: "nie" turns it off; a missing or empty entry is written as "tak".
bool CzytajPrzelacznikIni(const QString& sekcja, const QString& wpis);

extern const QString kPodwojnaPodzialka;

template <typename Okno>
void OtworzOknoDW(const QString& typ, QPointer<Okno>& wskaznik, bool ZBufora, int IdBufora, int Czast)
{
    const auto wiersze = [typ] { return dtmSprawQV_DW ? dtmSprawQV_DW->TabelaPozycji(typ) : nullptr; };
    OtwarcieSprawozdania otwarcie;
    otwarcie.Typ = typ;
    otwarcie.Czast = Czast;
    otwarcie.TrybBufora = ZBufora;
    otwarcie.IdBufora = IdBufora;
    bool zmieniony = false;
    KrokiOtwieracza kroki;
    kroki.WarunkiWstepne = [typ, wiersze](OtwarcieSprawozdania& o) {
        if (db::MemTable* w = wiersze())
            w->SetReadOnly(false);
        if (o.Czast != -1)
            return true;
        db::MemTable* mm = BiezacyMemMain();
        const int idQv = mm && mm->Active() && !mm->IsEmpty() ? mm->FieldByName(QStringLiteral("ID_QV")).AsInteger() : 0;
        o.Czast = WybierzSprCzast(typ, PoleMemMain("ROK"), PoleMemMain("OKRES"), idQv);
        return o.Czast != -1;
    };
    kroki.PoOtwarciu = [typ, wiersze, &zmieniony](const OtwarcieSprawozdania& o, StanOtwartegoSprawozdania&) {
        if (!dtmSprawQV_DW || o.TrybBufora || !CzyGrupaJednostek(dtmSprawQV_DW->BazaSlownikow()) || !CzyMoznaEdytowac())
            return;
        if (PokazKomunikat(QStringLiteral("Otwarte sprawozdanie sumaryczne - czy przeliczyć?"), 0x8 | 0x20) != mrTak)
            return;
        if (dtmSprawQV_DW->LiczZbiorcze(typ, o.Czast)) {
            zmieniony = true;
        } else {
            // A failed computation leaves the stored rows, loaded again.
            wiersze()->SetReadOnly(false);
            dtmSprawQV_DW->WczytajSprawozdanie(typ);
        }
    };
    kroki.UtworzFormularz = [wiersze, &zmieniony](const OtwarcieSprawozdania& o, const StanOtwartegoSprawozdania& s) {
        if (db::MemTable* w = wiersze())
            w->SetReadOnly(false);
        auto forma = std::make_unique<Okno>();
        forma->MozeModyfikowac = s.CzyModyfikacja;
        forma->EdycjaJednostki = s.EdycjaJednostki;
        forma->ZBufora = o.TrybBufora;
        forma->NrCzastkowego = o.Czast;
        if (zmieniony)
            forma->UstawZmieniony(true);
        if (dtmSprawQV_DW && dtmSprawQV_DW->PodwojnaKlasyfikacja) {
            PokazKomunikat(kPodwojnaPodzialka, 0x1);
            forma->UstawZmieniony(true);
        }
        return std::unique_ptr<QDialog>(std::move(forma));
    };
    kroki.PoZamknieciu = [&wskaznik](QDialog&) { wskaznik = nullptr; };
    struct Wyczysc {
        QPointer<Okno>& w;
        ~Wyczysc() { w = nullptr; }
    } wyczysc{wskaznik};
    OtworzFormularzSprawozdania(otwarcie, kroki);
}

} // namespace inpd2
