#include "RutynyRegul.h"

#include "RegulyKrokow.h"
#include "schema/creation/WersjaBazy.h"

#include "platform/db/connection/Connection.h"

namespace {

struct Rutyna {
    const char* nazwa;
    bool (*rutyna)(KontekstAktualizacji&);
};

// The ladder's names of the rule steps. The fund-statement and balance changes of 2008 run inside
// the second block of the embedded "3.6" step, which calls them by its own name.
const Rutyna kRutyny[] = {
    {"WpiszWeryfikacjeBilansowychWSlowniki", WpiszWeryfikacjeBilansowychWSlowniki},
    {"WpiszStareBilansoweWSlowniki", WpiszStareBilansoweWSlowniki},
    {"WpiszBilansoweWSlowniki2008kw4", WpiszBilansoweWSlowniki2008kw4},
    {"WpiszBilansoweWSlowniki2008kw4_IB", WpiszBilansoweWSlowniki2008kw4_IB},
    {"PowtorzDezaktualizacje2007sprZ", PowtorzDezaktualizacje2007sprZ},
    {"WeryfikacjaBledowDlaZobowiazan2008", WeryfikacjaBledowDlaZobowiazan2008},
    {"SBledy_F_A1P_A2W_2010_02_03", SBledy_F_A1P_A2W_2010_02_03},
    {"SBledy_W_R10iR4iR11_vs_R1", SBledy_W_R10iR4iR11_vs_R1},
    {"SBledy_ST_SUM_III_nieaktualne", SBledy_ST_SUM_III_nieaktualne},
    {"SBledy_P_UUU5R", SBledy_P_UUU5R},
    {"SBledy_P_UUU_RZ", SBledy_P_UUU_RZ},
    {"SBledy_F_A2P", SBledy_F_A2P},
    {"SBledy_R30_A", SBledy_R30_A},
    {"DodajRegulePDP_UUU5Z", DodajRegulePDP_UUU5Z},
    {"KopiujRegule", KopiujReguly2018},
    {"ZastapRegule", ZastapReguly2018},
    {"ZamknijRegule", ZamknijReguly2018},
    {"ZamknijRegule 4.0.4", ZamknijReguly404},
    {"AktualizujReguleNDS2018", AktualizujReguleNDS2018},
};

// Called from the steps whose own work writes rules among other changes.
const Rutyna kRutynyKrokow[] = {
    {"UpgradeDATA 3.6 reguły", ZmienRegulyFJBILJ2008},
    {"UpgradeDATA 3.6 Rb-Z reguły", ZmienRegulyFJBILJ2008},
    {"UpgradeDATA 3.6 Rb-Z reguły Z2", ZmienRegulyFJBILJ2008ZestawA},
    {"AktualizujReguleNDS2018 reguły", AktualizujReguleNDS2018},
    {"UpgradeDATA reguły Rb-PDP dane", RegulyRbPDPKazdegoStartu},
};

// Where a fresh database takes the rules of a step written inside the step's own work.
const Rutyna kWlasnaPracaKrokow[] = {
    {"UpgradeDATA 3.6 Rb-Z", ZmienRegulyFJBILJ2008},
};

template <std::size_t N>
RutynaKroku Szukaj(const Rutyna (&lista)[N], const QString& nazwa)
{
    for (const Rutyna& r : lista)
        if (nazwa == QString::fromUtf8(r.nazwa))
            return r.rutyna;
    return {};
}

RutynaKroku Moja(const QString& nazwa)
{
    if (RutynaKroku r = Szukaj(kRutyny, nazwa))
        return r;
    return Szukaj(kWlasnaPracaKrokow, nazwa);
}

template <std::size_t N>
void Zarejestruj(const Rutyna (&lista)[N], QHash<QString, RutynaKroku>& rejestr)
{
    for (const Rutyna& r : lista)
        rejestr.insert(QString::fromUtf8(r.nazwa), r.rutyna);
}

void PrzejdzDrabine(const QList<KrokAktualizacji>& kroki, KontekstAktualizacji& k)
{
    for (const KrokAktualizacji& krok : kroki) {
        // Every-start steps and those above the program's version run on the fresh database too.
        if (krok.brama.isEmpty() || PonizejBramki(kWersjaProgramu, krok.brama))
            continue;
        if (krok.tryb != TrybKroku::Oba && (krok.tryb == TrybKroku::Serwer) != k.JestInterbase)
            continue;
        for (const QString& nazwa : krok.rutyny)
            if (const RutynaKroku r = Moja(nazwa))
                r(k);
    }
}

} // namespace

void ZarejestrujRutynyRegul(QHash<QString, RutynaKroku>& rejestr)
{
    Zarejestruj(kRutyny, rejestr);
    Zarejestruj(kRutynyKrokow, rejestr);
}

void WpiszRegulyNowejBazy(db::Connection* baza)
{
    KontekstAktualizacji k;
    k.DB_QV = baza;
    k.DBi_QV = baza;
    k.JestInterbase = baza->isServer();
    // The rules an old database has after the ladder up to the program's version, written in the
    // ladder's order.
    PrzejdzDrabine(KrokiUpgradeDATAInterbase(), k);
    PrzejdzDrabine(KrokiUpgradeDATA(), k);
}
