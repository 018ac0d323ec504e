/*
 * Works through the database upgrade as two ordered lists of steps. A step names a gate version, a
 * mode and its routines, and the routine names are looked up in one process-wide registry that is
 * filled from elsewhere. Gates are compared with the version the caller passed in, and UpgradeDATA
 * replaces that version only after its own list has been worked through. A start that ends midway
 * therefore meets the same gates again, so the routines have to bear a second run.
 * UpgradeDATAInterbase records no version itself.
 */
#include "UpgradeDATA.h"

#include "PrzerwanieAktualizacji.h"
#include "RutynyAktualizacji.h"
#include "schema/creation/WersjaBazy.h"

#include "core/errors/BladKrytyczny.h"

#include <QHash>

namespace {

// Built on the first call, so whichever caller comes first, a registration or a lookup, finds the
// built-in routines already in the map.
QHash<QString, RutynaKroku>& Rejestr()
{
    // The built-in routines go into the local r. Registering them through
    // ZarejestrujRutyneAktualizacji would enter Rejestr() again while this static is still being
    // initialised, which C++ leaves undefined.
    static QHash<QString, RutynaKroku> rejestr = [] {
        QHash<QString, RutynaKroku> r;
        ZarejestrujWbudowaneRutyny(r);
        return r;
    }();
    return rejestr;
}

using T = TrybKroku;

KrokAktualizacji K(const char* brama, T tryb, QStringList rutyny, bool ignoruj = false)
{
    return KrokDrabiny(brama, tryb, std::move(rutyny), ignoruj);
}

QString Wlasna(const char* przebieg, const char* brama)
{
    return RutynaWlasna(przebieg, brama);
}

// The order of the tests in the return matters: the iterator may be dereferenced only after the
// end check, and an empty std::function would throw if it were called.
bool Uruchom(const QString& nazwa, KontekstAktualizacji& k)
{
    const auto it = Rejestr().constFind(nazwa);
    // Has to be a named object: it then lives until the return and so spans the call of the
    // routine.
    RutynaAktualizacjiWToku wToku(nazwa);
    return it == Rejestr().constEnd() || !*it || (*it)(k);
}

// Oba fits either mode. Otherwise the two comparisons must agree: Paradox with JestInterbase false
// gives false == false, so the step runs, while Paradox with JestInterbase true gives false ==
// true and is skipped.
bool PasujeTryb(T tryb, const KontekstAktualizacji& k)
{
    return tryb == T::Oba || (tryb == T::Serwer) == k.JestInterbase;
}

// Runs one step; false when a counted routine answered false. The routines after a false answer
// are not run: they may build on what the failed one should have made.
bool UruchomKrok(const KrokAktualizacji& krok, KontekstAktualizacji& k)
{
    // Uruchom stands first in the condition, so a step with ignorujWynik still runs its routines.
    // Its false answers are dropped and the next routine follows.
    for (const QString& r : krok.rutyny)
        if (!Uruchom(r, k) && !krok.ignorujWynik)
            return false;
    return true;
}

void Przerwij()
{
    BladKrytyczny(kKomunikatNieudanaAktualizacja);
}

} // namespace

// insert replaces an entry of the same name, so the last registration wins, even over a built-in
// routine.
void ZarejestrujRutyneAktualizacji(const QString& nazwa, RutynaKroku rutyna)
{
    Rejestr().insert(nazwa, std::move(rutyna));
}

bool JestRutynaAktualizacji(const QString& nazwa)
{
    return Rejestr().contains(nazwa);
}

bool UruchomRutyneAktualizacji(const QString& nazwa, KontekstAktualizacji& kontekst)
{
    return Uruchom(nazwa, kontekst);
}

KrokAktualizacji KrokDrabiny(const char* brama, TrybKroku tryb, QStringList rutyny, bool ignorujWynik)
{
    return {QString::fromLatin1(brama), tryb, std::move(rutyny), ignorujWynik};
}

// The second part need not be a gate: "3.6 F2" gives "UpgradeDATA 3.6 F2", a second piece of own
// work inside the 3.6 step. Registrations must use exactly the same text, because a name that
// differs counts as having no routine and the step passes without doing its work.
QString RutynaWlasna(const char* przebieg, const char* brama)
{
    return QStringLiteral("%1 %2").arg(QLatin1String(przebieg), QLatin1String(brama));
}

const QList<KrokAktualizacji>& KrokiUpgradeDATAInterbase()
{
    static const char* p = "UpgradeDATAInterbase";
    static const QList<KrokAktualizacji> kroki = {
        K("3.7", T::Oba, {Wlasna(p, "3.7")}),
        K("3.7.1", T::Oba, {Wlasna(p, "3.7.1")}),
        K("3.7.3", T::Oba, {"QVSPRAWOZDPODPISY_PoprawDlaInterbejs"}, true),
        K("3.7.3", T::Serwer, {"sObiektyWersje_2010_02_03", "W_R14_NowePole_2010_02_03"}),
        K("3.7.4", T::Serwer, {"Wsum_AR14_NowePole_2010_02_03"}),
        K("3.7.4", T::Oba, {"BUF_QVUWAGI_pole_IDU_bez_default_PoprawkaIB"}),
        K("3.7.5", T::Serwer, {"F_A1P_A2W_NowePola_2010_02_03"}),
        K("3.7.6", T::Oba, {Wlasna(p, "3.7.6")}),
        K("3.7.9", T::Serwer, {"S_GRPAR_PAR4_n"}),
        K("3.8.0", T::Serwer, {"sObiektyWersje_2010_02_03_uzupelnienie", "SBledy_F_A1P_A2W_2010_02_03",
                               "SBledy_W_R10iR4iR11_vs_R1", "GRUPYPAR_PAR4_widok",
                               "sObiektyWersje_RB30_33_34_dotyczy_2010_02_03"}),
        K("3.8.1", T::Oba, {Wlasna(p, "3.8.1")}),
        K("3.8.2", T::Serwer, {"SBledy_ST_SUM_III_nieaktualne", "SBledy_P_UUU5R"}),
        K("3.8.9", T::Serwer, {"WpiszStareBilansoweWSlowniki", "WpiszBilansoweWSlowniki2008kw4_IB"}),
    };
    return kroki;
}

// The list runs from top to bottom and the gates do not sort it, so a new entry goes where its
// routines find what they need. Steps with an empty gate keep their place among the others and run
// there at every start.
const QList<KrokAktualizacji>& KrokiUpgradeDATA()
{
    static const char* p = "UpgradeDATA";
    // Some routines stand under several gates. A database below 3.9.91 runs PozycjeF2015 at 3.9.91
    // and again at 3.9.93, and sObiektyWersje_2010_02_03 also runs at every start, so these
    // routines must leave an already upgraded database as it is.
    static const QList<KrokAktualizacji> kroki = {
        // Both modes: a database made fresh by this program lies above the embedded step that once
        // wrote the pseudo-units, and the groups need them in either mode.
        K("", T::Oba, {Wlasna(p, "pseudojednostki grup")}),
        K("2.6.1", T::Oba, {Wlasna(p, "2.6.1")}),
        K("2.6.5", T::Paradox, {Wlasna(p, "2.6.5")}),
        K("2.7.0", T::Paradox, {Wlasna(p, "2.7.0")}),
        K("2.7.1", T::Paradox, {Wlasna(p, "2.7.1")}),
        K("2.7.3", T::Paradox, {Wlasna(p, "2.7.3")}),
        K("2.7.4", T::Paradox, {Wlasna(p, "2.7.4")}),
        K("2.7.5", T::Paradox, {Wlasna(p, "2.7.5")}),
        K("3.0.1", T::Paradox, {Wlasna(p, "3.0.1")}),
        K("3.0.2", T::Paradox, {Wlasna(p, "3.0.2")}),
        K("3.2.0", T::Paradox, {Wlasna(p, "3.2.0")}),
        K("3.3.9", T::Paradox, {Wlasna(p, "3.3.9")}),
        K("3.4", T::Oba, {Wlasna(p, "3.4")}),
        K("3.5", T::Paradox, {Wlasna(p, "3.5")}),
        K("3.51", T::Paradox, {Wlasna(p, "3.51")}),
        K("3.53", T::Paradox, {Wlasna(p, "3.53")}),
        K("3.6", T::Paradox, {Wlasna(p, "3.6"), "WpiszWeryfikacjeBilansowychWSlowniki", "DodajPolaMnoznikowWBilansach",
                               Wlasna(p, "3.6 F2")}),
        K("3.6", T::Paradox, {Wlasna(p, "3.6 Rb-Z")}),
        K("3.61", T::Paradox, {Wlasna(p, "3.61")}),
        K("3.62", T::Paradox, {"DodajPolaProcentUdzialu"}),
        K("3.63", T::Paradox, {"DodajPolaFJ2008kw4"}),
        K("3.64", T::Paradox, {"WpiszBilansoweWSlowniki2008kw4"}),
        K("3.65", T::Paradox, {"WpiszStareBilansoweWSlowniki", "PowtorzDezaktualizacje2007sprZ",
                               "WeryfikacjaBledowDlaZobowiazan2008"}),
        K("3.7.3", T::Paradox, {"sObiektyWersje_2010_02_03", "W_R14_NowePole_2010_02_03"}),
        K("3.7.4", T::Paradox, {"Wsum_AR14_NowePole_2010_02_03"}),
        K("3.7.5", T::Paradox, {"F_A1P_A2W_NowePola_2010_02_03"}),
        K("3.7.7", T::Oba, {"AktualizujRbN2010"}),
        K("3.7.8", T::Paradox, {Wlasna(p, "3.7.8")}),
        K("3.7.9", T::Paradox, {"S_GRPAR_PAR4_n"}),
        K("3.8.0", T::Paradox, {"sObiektyWersje_2010_02_03_uzupelnienie", "SBledy_F_A1P_A2W_2010_02_03",
                                "SBledy_W_R10iR4iR11_vs_R1", "GRUPYPAR_PAR4_widok",
                                "sObiektyWersje_RB30_33_34_dotyczy_2010_02_03"}),
        K("3.8.2", T::Paradox, {"SBledy_ST_SUM_III_nieaktualne", "SBledy_P_UUU5R"}),
        K("3.8.3", T::Oba, {Wlasna(p, "3.8.3")}),
        K("3.8.5", T::Oba, {Wlasna(p, "3.8.5")}),
        K("", T::Oba, {"PrzenumerujPozycjeRbN2010"}, true),
        K("3.8.6", T::Oba, {"WeryfikacjaBledowDlaZobowiazan2008", "SBledy_P_UUU_RZ"}, true),
        K("3.8.7", T::Oba, {"AktualizujPozycjeBilansu2011", Wlasna(p, "3.8.7")}),
        K("3.8.8", T::Oba, {Wlasna(p, "3.8.8")}),
        K("3.9.0", T::Oba, {Wlasna(p, "3.9.0"), "SBledy_F_A2P"}),
        K("", T::Oba, {Wlasna(p, "Rb-34 i BeSTi@")}),
        K("3.9.2", T::Oba, {Wlasna(p, "3.9.2")}),
        K("3.9.3", T::Oba, {"AktualizujPozycjeBilansu2012", "PrzeladujSlownikSPRPOZ"}),
        K("3.9.5", T::Oba, {Wlasna(p, "3.9.5")}),
        K("3.9.6", T::Oba, {Wlasna(p, "3.9.6")}),
        K("3.9.7", T::Oba, {"DodajLoginUzytkownika"}, true),
        K("", T::Oba, {"AktualizujTabeleZobowiazan"}, true),
        K("3.9.8", T::Oba, {Wlasna(p, "3.9.8")}),
        K("3.9.83", T::Oba, {"AktualizujSlownikiNDS2014"}),
        K("3.9.85", T::Oba, {"SBledy_R30_A", "DodajWersjeWydrukow2014"}),
        K("3.9.87", T::Oba, {"DodajTabelePodpisElektroniczny"}, true),
        K("3.9.89", T::Oba, {"AktualizujTabelePodpisElektroniczny"}, true),
        K("3.9.90", T::Oba, {"AktualizujPodpisElektroniczny2"}, true),
        K("3.9.91", T::Oba, {"PozycjeF2015"}),
        K("3.9.92", T::Oba, {"PozycjeZS2016"}),
        K("3.9.93", T::Oba, {"PozycjeF2015", "PozycjeZS2016"}),
        K("", T::Oba, {"PrzypiszIdBestiaPozycjomBilansu"}),
        K("3.9.97", T::Oba, {"AktualizujPozycjeNDS2018"}),
        K("3.9.98", T::Oba, {Wlasna(p, "3.9.98"), "UtworzTabeleF2H", "UtworzTabeleBufF2H", "UtworzTabeleF2Uzupelnienie",
                             "UtworzTabeleBufF2Uzupelnienie", "DodajKolumnyRbPDP", "DodajPozycjeNDS2018"}),
        K("3.9.99", T::Oba, {"PoprawNazwyPozycjiNDS2018"}),
        K("3.9.991", T::Oba, {"UstawWersjeWydrukuRB30_2017"}),
        K("4.0.0", T::Oba, {"DodajRegulePDP_UUU5Z", "KopiujRegule", "ZastapRegule", "ZamknijRegule"}),
        K("4.0.1", T::Oba, {"AktualizujReguleNDS2018 pozycje", "AktualizujReguleNDS2018"}),
        K("4.0.2", T::Oba, {"DodajKolumnyRbPDP"}),
        K("4.0.3", T::Oba, {Wlasna(p, "4.0.3")}),
        K("4.0.4", T::Oba, {"ZamknijRegule 4.0.4"}),
        K("4.0.5", T::Oba, {Wlasna(p, "4.0.5"), "DodajGrupyParagrafowWydatkow"}),
        K("4.0.6", T::Oba, {"AktualizujPozycjeBilansu2018"}),
        K("4.0.7", T::Oba, {Wlasna(p, "4.0.7")}),
        K("4.0.8", T::Oba, {Wlasna(p, "4.0.8")}),
        K("", T::Oba, {"sObiektyWersje_2010_02_03", "UzupelnijSlownikiRbN2010"}),
        K("", T::Oba, {"UzupelnijPozycjeUNZ"}, true),
    };
    return kroki;
}

// Leaves wersja unchanged, so UpgradeDATA can still measure its own gates against the old version.
bool UpgradeDATAInterbase(KontekstAktualizacji& k, QString& wersja)
{
    for (const KrokAktualizacji& krok : KrokiUpgradeDATAInterbase()) {
        if (!PasujeTryb(krok.tryb, k) || !PonizejBramki(wersja, krok.brama))
            continue;
        if (!UruchomKrok(krok, k))
            Przerwij();
    }
    return true;
}

bool UpgradeDATA(KontekstAktualizacji& k, QString& wersja)
{
    // Remembers that the 2.6.1 step ran. The stop for a restart has to wait until the version has
    // been recorded.
    bool restart = false;
    for (const KrokAktualizacji& krok : KrokiUpgradeDATA()) {
        const bool zawsze = krok.brama.isEmpty();
        if (!zawsze && !PonizejBramki(wersja, krok.brama))
            continue;
        // This gate is handled before the mode test. In a shared installation the start ends here,
        // before the routines of this step have changed anything.
        if (krok.brama == QLatin1String("2.6.1")) {
            // The sibling program upgrades a shared database first.
            if (k.WspolnaInstalacja)
                BladKrytyczny(kKomunikatWspolnaInstalacja);
            if (!UruchomKrok(krok, k))
                Przerwij();
            restart = true;
            continue;
        }
        if (!PasujeTryb(krok.tryb, k))
            continue;
        if (!UruchomKrok(krok, k))
            Przerwij();
    }
    // Calling an empty std::function would throw, so it is tested first, here and at the second
    // reconnection.
    if (k.PolaczPonownieDBi)
        k.PolaczPonownieDBi();
    // A database already at the program's version or above is left alone, so an older program does
    // not lower the number. From here on wersja holds what ZapiszWersjeBazy answered.
    if (PonizejBramki(wersja, kWersjaProgramu)) {
        wersja = ZapiszWersjeBazy(k.DB_QV, QStringLiteral("WerPl"), kWersjaProgramu, 2018, 7, 2);
        // WerP is only brought up to date where it already exists with a lower version; it is not
        // created.
        bool jestWerP = false;
        const QString werP = WersjaZapisana(k.DB_QV, QStringLiteral("WerP"), &jestWerP);
        if (jestWerP && PonizejBramki(werP, kWersjaProgramu))
            ZapiszWersjeBazy(k.DB_QV, QStringLiteral("WerP"), kWersjaProgramu, 2018, 7, 2);
    }
    // Comes after the recording on purpose. If the program stopped before it, the next start would
    // read the old version, run the 2.6.1 step again and stop again. The steps below then wait for
    // that next start.
    if (restart)
        BladKrytyczny(kKomunikatRestart);
    // Only the mode decides here and the gate is not read. A failure ends the start although the
    // version is already recorded, yet these steps get another try at the next start.
    for (const KrokAktualizacji& krok : KrokiPoZapisieWersji())
        if (PasujeTryb(krok.tryb, k) && !UruchomKrok(krok, k))
            Przerwij();
    if (k.PolaczPonownieDBi)
        k.PolaczPonownieDBi();
    return true;
}
