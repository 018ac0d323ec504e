/*
 * Passes one registry through the seven step groups in turn; a name inserted twice keeps the later
 * routine.
 */
#include "RutynyDrabiny.h"

#include "KrokiDrabiny.h"

void ZarejestrujRutynyDrabiny(QHash<QString, RutynaKroku>& rejestr)
{
    ZarejestrujKrokiPierwszegoPrzebiegu(rejestr);
    ZarejestrujKrokiDrabinyParadox(rejestr);
    ZarejestrujKrokiDrabiny2010(rejestr);
    ZarejestrujTabeleZobowiazan(rejestr);
    ZarejestrujTabeleNDSiPDP(rejestr);
    ZarejestrujPodpisElektroniczny(rejestr);
    ZarejestrujKolacjeWbudowana(rejestr);
}
