#include "schema/ladder/UpgradeDATA.h"

// The steps that follow the recording of the version. The buffer is made or brought to the
// catalogue first, so that the buffer repairs after it find every table. The answers of the buffer
// repairs do not stop the start: a buffer held by another program is repaired at a later start.
const QList<KrokAktualizacji> &KrokiPoZapisieWersji() {
  static const char *p = "UpgradeDATA";
  static const QList<KrokAktualizacji> kroki = {
      KrokDrabiny("", TrybKroku::Oba, {RutynaWlasna(p, "reguły Rb-PDP")}),
      KrokDrabiny("", TrybKroku::Oba, {"PrzygotujBufor"}),
      KrokDrabiny("", TrybKroku::Paradox, {RutynaWlasna(p, "kolumny buforów")}),
      KrokDrabiny("", TrybKroku::Paradox, {"DodajCzastWBuforze"}),
      KrokDrabiny("", TrybKroku::Oba,
                  {RutynaWlasna(p, "typy okresów jednostki")}),
      KrokDrabiny("", TrybKroku::Paradox,
                  {RutynaWlasna(p, "kolumny i indeksy buforów")}),
      KrokDrabiny("", TrybKroku::Oba,
                  {RutynaWlasna(p, "rozdział danych uzupełniających Rb-27ZZ")}),
      KrokDrabiny("", TrybKroku::Paradox, {"DodajPolaFJWBuforach"}, true),
      KrokDrabiny("", TrybKroku::Paradox, {"DodajPolaMnoznikowWBuforach"},
                  true),
      KrokDrabiny("", TrybKroku::Oba,
                  {"BUFQVSprawozdPodpisyIDSpraw_PoprawIndeksParadox",
                   "Pdx_BUF_W_R14_NowePole_2010_02_03",
                   "Pdx_BUF_Wsum_AR14_NowePole_2010_02_03",
                   "Pdx_BUF_F_A1P_A2W_NowePola_2010_02_03"},
                  true),
      // After the buffer is made: the Rb-34 control numbers of the ministry's mode need a wider PAR.
      KrokDrabiny("", TrybKroku::Oba, {"PoszerzParRb34"}, true),
      // The catalogue's IDSPRAW indexes and the rozdział's index of S_ROZDZ that a database made
      // before them lacks, buffers included.
      KrokDrabiny("", TrybKroku::Oba, {"DodajIndeksyIdSpraw"}),
      // Last: whatever the steps above made or left, the embedded file ends with no collation
      // other than SQLite's own.
      KrokDrabiny("", TrybKroku::Paradox, {"ZamienKolacjeNaWbudowana"}),
  };
  return kroki;
}
