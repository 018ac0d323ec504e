#pragma once
// The upgrade steps that write verification rules; each answers as its ladder entry expects.

#include "RegulySlownika.h"
#include "schema/ladder/UpgradeDATA.h"

#include <QList>

// Balance cross-report rules valid until the third quarter of 2008.
bool WpiszWeryfikacjeBilansowychWSlowniki(KontekstAktualizacji& k);
bool WpiszStareBilansoweWSlowniki(KontekstAktualizacji& k);
// Their successors from the fourth quarter of 2008 (embedded and server twins).
bool WpiszBilansoweWSlowniki2008kw4(KontekstAktualizacji& k);
bool WpiszBilansoweWSlowniki2008kw4_IB(KontekstAktualizacji& k);
// The fund-statement and balance rules and the closing of the old Rb-Z and Rb-N rules of 2008.
bool ZmienRegulyFJBILJ2008(KontekstAktualizacji& k);
// The first texts of the six FJ/BILJ rules, written when step "3.6" adds the Rb-Z columns.
bool ZmienRegulyFJBILJ2008ZestawA(KontekstAktualizacji& k);
// Rb-Z rules from 2008.
bool PowtorzDezaktualizacje2007sprZ(KontekstAktualizacji& k);
bool WeryfikacjaBledowDlaZobowiazan2008(KontekstAktualizacji& k);
// The 162 Rb-Z rules in the order of writing (13 given whole, the others built from their names).
const QList<RegulaSlownika>& RegulyZobowiazan2008();
// What a rule's name alone builds (order number apart).
RegulaSlownika RegulaZobowiazanZNazwy(const QString& funkcja);
// Rules of 2010 to 2012.
bool SBledy_F_A1P_A2W_2010_02_03(KontekstAktualizacji& k);
bool SBledy_W_R10iR4iR11_vs_R1(KontekstAktualizacji& k);
bool SBledy_ST_SUM_III_nieaktualne(KontekstAktualizacji& k);
bool SBledy_P_UUU5R(KontekstAktualizacji& k);
bool SBledy_P_UUU_RZ(KontekstAktualizacji& k);
bool SBledy_F_A2P(KontekstAktualizacji& k);
bool SBledy_R30_A(KontekstAktualizacji& k);
// Rb-NDS rules of 2018 and the Rb-PDP rule P_UUU5Z_1 in the sibling's dictionary.
bool DodajRegulePDP_UUU5Z(KontekstAktualizacji& k);
bool KopiujReguly2018(KontekstAktualizacji& k);
bool ZastapReguly2018(KontekstAktualizacji& k);
bool ZamknijReguly2018(KontekstAktualizacji& k);
bool ZamknijReguly404(KontekstAktualizacji& k);
bool AktualizujReguleNDS2018(KontekstAktualizacji& k);
// The two Rb-PDP rules kept present at every start.
bool RegulyRbPDPKazdegoStartu(KontekstAktualizacji& k);
