#pragma once
// The opener every Rb-3x body window shares: rights, opening or initialising the report, the
// window made and shown modally, its pointer cleared after.

#include "reports/rb3x/dmSprawQV_RB.h"

#include "framework/forms/uInpWspolneQV.h"

#include "platform/db/datasets/MemTable.h"

#include <QPointer>

#include <functional>
#include <memory>

// `odblokuj` clears the read-only state the module's table of the type was left in before opening;
// `przedPokazaniem`, when given, may refuse the made window: it is freed unshown and the modules
// released.
template <typename Okno>
void OtworzOknoRb3x(const QString& typ, QPointer<Okno>& wskaznik, bool ZBufora, int Podtyp, int Kontekst, bool odblokuj,
                    std::function<bool(Okno&)> przedPokazaniem = {})
{
    OtwarcieSprawozdania otwarcie;
    otwarcie.Typ = typ;
    otwarcie.Podtyp = Podtyp;
    otwarcie.TrybBufora = ZBufora;
    otwarcie.IdBufora = Kontekst;
    KrokiOtwieracza kroki;
    kroki.WarunkiWstepne = [typ, odblokuj](OtwarcieSprawozdania&) {
        if (odblokuj && dtmSprawQV_RB)
            if (db::MemTable* t = dtmSprawQV_RB->TabelaTypu(typ))
                t->SetReadOnly(false);
        return true;
    };
    kroki.UtworzFormularz = [&wskaznik, przedPokazaniem](const OtwarcieSprawozdania& o, const StanOtwartegoSprawozdania& s) {
        auto forma = std::make_unique<Okno>();
        forma->TrybBufora = o.TrybBufora;
        forma->MozeModyfikowac = s.CzyModyfikacja;
        forma->EdycjaJednostki = s.EdycjaJednostki;
        wskaznik = forma.get();
        if (przedPokazaniem && !przedPokazaniem(*forma))
            return std::unique_ptr<QDialog>();
        return std::unique_ptr<QDialog>(std::move(forma));
    };
    struct Wyczysc {
        QPointer<Okno>& w;
        ~Wyczysc() { w = nullptr; }
    } wyczysc{wskaznik};
    OtworzFormularzSprawozdania(otwarcie, kroki);
}
