#pragma once
// The upgrade routines that write the position dictionaries, the balance positions, the template
// versions and the paragraph groups. Each runs in the ladder on an older database and, in ladder
// order, on a database just created, where the schema is already complete.

#include "schema/ladder/UpgradeDATA.h"

namespace db {
class Connection;
}

struct PrzebiegPozycji {
    KontekstAktualizacji& k;
    // A database just created: no schema statements and no messages to the user (it holds no reports).
    bool nowaBaza = false;
    db::Connection* baza() const { return k.DB_QV; }
    bool serwer() const;
};

// Rb-N and State Treasury positions of 2010.
bool AktualizujRbN2010(const PrzebiegPozycji& p);
// Template versions of 2009 and 2010.
bool sObiektyWersje_2010_02_03(const PrzebiegPozycji& p);
bool sObiektyWersje_2010_02_03_uzupelnienie(const PrzebiegPozycji& p);
bool sObiektyWersje_RB30_33_34_dotyczy_2010_02_03(const PrzebiegPozycji& p);
// Fourth-digit columns of the paragraph groups.
bool S_GRPAR_PAR4_n(const PrzebiegPozycji& p);
bool GRUPYPAR_PAR4_widok(const PrzebiegPozycji& p);
// Balance positions of 2011, 2012 and 2018.
bool AktualizujPozycjeBilansu2011(const PrzebiegPozycji& p);
bool AktualizujPozycjeBilansu2012(const PrzebiegPozycji& p);
bool AktualizujPozycjeBilansu2018(const PrzebiegPozycji& p);
// Rb-NDS positions and templates of 2014.
bool AktualizujSlownikiNDS2014(const PrzebiegPozycji& p);
bool DodajWersjeWydrukow2014(const PrzebiegPozycji& p);
// Rb-NDS of 2015, profit and loss of 2016, and the reload of the position dictionary.
bool PozycjeF2015(const PrzebiegPozycji& p);
bool PozycjeZS2016(const PrzebiegPozycji& p);
bool SlownikSPRPOZAktualny(db::Connection* baza);
// Replaces the dictionary rows by those of "<folder>/S_SPRPOZ.csv"; false when there was nothing to read.
bool PrzeladujSlownikSPRPOZ(db::Connection* baza, const QString& folder);
// Rb-NDS positions of 2018 and the Rb-3x, Rb-50 templates of 2017-2018.
bool AktualizujPozycjeNDS2018(const PrzebiegPozycji& p);
bool DodajPozycjeNDS2018(const PrzebiegPozycji& p);
bool PoprawNazwyPozycjiNDS2018(const PrzebiegPozycji& p);
bool UstawWersjeWydrukuRB30_2017(const PrzebiegPozycji& p);
bool WersjeWydrukuRB30_2018(const PrzebiegPozycji& p);
// Statutory groups of expenditure paragraphs.
bool DodajGrupyParagrafowWydatkow(const PrzebiegPozycji& p);
bool DodajGrupeParagrafow(db::Connection* baza, const QString& przeplyw, const QString& kod, const QString& nazwa,
                          const QString& uwagi, const QString& par4g, int typ);
void DodajParagrafyGrupy(db::Connection* baza, const QString& kod, const QString& paragrafy);

// The dictionary rows the upgrade pass writes itself under a gate ("3.8.3" ... "4.0.7").
bool WlasnePozycjeUpgradeDATA(const QString& brama, const PrzebiegPozycji& p);
// The gates that have such rows, in ladder order.
QStringList BramyWlasnychPozycji();
