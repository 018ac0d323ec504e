/*
 * Supplies the fixed, ordered list of steps, each with the mode it applies to and the routines it
 * names; the Paradox steps concern mostly the buffer tables.
 */
#include "UpgradeDATA.h"

// The steps that follow the recording of the version.
const QList<KrokAktualizacji>& KrokiPoZapisieWersji()
{
    static const char* p = "UpgradeDATA";
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid.
    static const QList<KrokAktualizacji> kroki = {
        KrokDrabiny("", TrybKroku::Oba, {RutynaWlasna(p, "reguły Rb-PDP")}),
        KrokDrabiny("", TrybKroku::Paradox, {RutynaWlasna(p, "kolumny buforów")}),
        KrokDrabiny("", TrybKroku::Paradox, {"DodajCzastWBuforze"}),
        KrokDrabiny("", TrybKroku::Oba, {RutynaWlasna(p, "typy okresów jednostki")}),
        KrokDrabiny("", TrybKroku::Paradox, {RutynaWlasna(p, "kolumny i indeksy buforów")}),
        KrokDrabiny("", TrybKroku::Paradox, {"DodajPolaFJWBuforach"}),
        KrokDrabiny("", TrybKroku::Paradox, {"DodajPolaMnoznikowWBuforach"}),
        KrokDrabiny("", TrybKroku::Oba,
                    {"BUFQVSprawozdPodpisyIDSpraw_PoprawIndeksParadox", "Pdx_BUF_W_R14_NowePole_2010_02_03",
                     "Pdx_BUF_Wsum_AR14_NowePole_2010_02_03", "Pdx_BUF_F_A1P_A2W_NowePola_2010_02_03"}),
    };
    return kroki;
}

