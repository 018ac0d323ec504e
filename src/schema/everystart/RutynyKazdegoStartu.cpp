/*
 * Fills the registry that maps a step's name to the function performing it. The wrappers differ in
 * how a failure comes out: Zawsze lets an exception through and otherwise answers true, while
 * Pomijana and Chroniona turn it into false, for routines without and with an answer of their own.
 * Nothing runs here; a routine starts when its stored function is called with a
 * KontekstAktualizacji. The order of the inserts does not set the order of the steps, because
 * QHash keeps none.
 */
#include "RutynyKazdegoStartu.h"

#include "BuforStanowiska.h"
#include "IdBestiaPozycjiBilansu.h"
#include "IndeksyIdSpraw.h"
#include "NaprawyKazdegoStartu.h"
#include "ParRb34.h"
#include "PodpisySprawozdan.h"
#include "PolaKwot2010.h"
#include "PoprawkiBuforow.h"
#include "PozycjeUNZ.h"
#include "SlownikiRbN2010.h"
#include "SzerokoscRozdzialuRbzz.h"

namespace {

// A routine without an answer of its own: it goes on past its ignored failures.
RutynaKroku Zawsze(void (*rutyna)(KontekstAktualizacji&))
{
    // The function pointer is captured by value, so the stored step stays valid after this call
    // returns.
    return [rutyna](KontekstAktualizacji& k) {
        rutyna(k);
        return true;
    };
}

// A routine whose failure the ladder ignores: an exception that leaves it ends it with false.
RutynaKroku Pomijana(void (*rutyna)(KontekstAktualizacji&))
{
    return [rutyna](KontekstAktualizacji& k) {
        try {
            rutyna(k);
            return true;
        } catch (...) {
            return false;
        }
    };
}

// The caller cannot tell a routine's own false from an exception: both arrive as false.
RutynaKroku Chroniona(bool (*rutyna)(KontekstAktualizacji&))
{
    return [rutyna](KontekstAktualizacji& k) {
        try {
            return rutyna(k);
        } catch (...) {
            return false;
        }
    };
}

} // namespace

// QHash::insert replaces the value of a key already present, so a name used twice keeps just the
// later routine.
void ZarejestrujRutynyKazdegoStartu(QHash<QString, RutynaKroku>& r)
{
    const char* p = "UpgradeDATA";
    r.insert(RutynaWlasna(p, "pseudojednostki grup"), Zawsze(DodajPseudojednostkiGrup));
    r.insert(RutynaWlasna(p, "Rb-34 i BeSTi@"), Zawsze(PoprawRb34ISymboleBestia));
    r.insert(RutynaWlasna(p, "reguły Rb-PDP"), [](KontekstAktualizacji& k) {
        return UruchomRutyneAktualizacji(QStringLiteral("UpgradeDATA reguły Rb-PDP dane"), k);
    });
    r.insert(QStringLiteral("PrzygotujBufor"), Zawsze(PrzygotujBufor));
    // Stored without a wrapper: its answer and its exceptions reach the caller unchanged.
    r.insert(RutynaWlasna(p, "kolumny buforów"), KolumnyBuforowIPlanu);
    r.insert(RutynaWlasna(p, "typy okresów jednostki"), Zawsze(TypyOkresowJednostki));
    r.insert(RutynaWlasna(p, "kolumny i indeksy buforów"), Zawsze(KolumnyIIndeksyBuforow));
    r.insert(RutynaWlasna(p, "rozdział danych uzupełniających Rb-27ZZ"), Zawsze(PoszerzRozdzialDanychUzupelniajacych));
    r.insert(QStringLiteral("DodajIndeksyIdSpraw"), Zawsze(DodajIndeksyIdSpraw));

    r.insert(QStringLiteral("PrzypiszIdBestiaPozycjomBilansu"), Zawsze(PrzypiszIdBestiaPozycjomBilansu));
    // TestWartosc throws when a query finds no row, so a server database without the N1 position
    // above 343 ends this step with false instead of an exception.
    r.insert(QStringLiteral("PrzenumerujPozycjeRbN2010"), Pomijana(PrzenumerujPozycjeRbN2010));
    r.insert(QStringLiteral("UzupelnijSlownikiRbN2010"), Zawsze(UzupelnijSlownikiRbN2010));
    // A dictionary it could not complete does not stop the start.
    r.insert(QStringLiteral("UzupelnijPozycjeUNZ"), Chroniona(UzupelnijPozycjeUNZ));

    r.insert(QStringLiteral("QVSPRAWOZDPODPISY_PoprawDlaInterbejs"), Chroniona(QVSPRAWOZDPODPISY_PoprawDlaInterbejs));
    r.insert(QStringLiteral("BUFQVSprawozdPodpisyIDSpraw_PoprawIndeksParadox"),
             Chroniona(BUFQVSprawozdPodpisyIDSpraw_PoprawIndeksParadox));

    r.insert(QStringLiteral("W_R14_NowePole_2010_02_03"), Chroniona(W_R14_NowePole_2010_02_03));
    r.insert(QStringLiteral("Wsum_AR14_NowePole_2010_02_03"), Chroniona(Wsum_AR14_NowePole_2010_02_03));
    r.insert(QStringLiteral("F_A1P_A2W_NowePola_2010_02_03"), Chroniona(F_A1P_A2W_NowePola_2010_02_03));
    r.insert(QStringLiteral("Pdx_BUF_W_R14_NowePole_2010_02_03"), Chroniona(Pdx_BUF_W_R14_NowePole_2010_02_03));
    r.insert(QStringLiteral("Pdx_BUF_Wsum_AR14_NowePole_2010_02_03"), Chroniona(Pdx_BUF_Wsum_AR14_NowePole_2010_02_03));
    r.insert(QStringLiteral("Pdx_BUF_F_A1P_A2W_NowePola_2010_02_03"), Chroniona(Pdx_BUF_F_A1P_A2W_NowePola_2010_02_03));

    r.insert(QStringLiteral("PoszerzParRb34"), Chroniona(PoszerzParRb34));

    // Unwrapped as well: the routine reports failed DROP and ALTER statements itself, but an error
    // while it reads the system tables passes through.
    r.insert(QStringLiteral("BUF_QVUWAGI_pole_IDU_bez_default_PoprawkaIB"), BUF_QVUWAGI_pole_IDU_bez_default_PoprawkaIB);
    r.insert(QStringLiteral("DodajCzastWBuforze"), Zawsze(DodajCzastWBuforze));
    r.insert(QStringLiteral("DodajPolaFJWBuforach"), Chroniona(DodajPolaFJWBuforach));
    // The share percentage follows only when the multiplier columns went in.
    r.insert(QStringLiteral("DodajPolaMnoznikowWBuforach"), [](KontekstAktualizacji& k) {
        const bool wynik = DodajPolaMnoznikowWBuforach(k);
        // The answer of the share percentage is not used; wynik speaks for the multiplier columns
        // alone.
        if (wynik)
            DodajPoleProcentUdzialuWBuforze(k);
        return wynik;
    });
}
