/*
 * Keeps one ordered list of the routines that write position rows and serves it in two ways. For
 * an upgrade each entry is registered under its name and run on demand, normally in a transaction
 * of its own. For a fresh database the list is run from top to bottom in one transaction, with the
 * flag nowaBaza set so that steps can leave out work a new database does not need. An entry
 * without a function is sent by the gate in its name to WlasnePozycjeUpgradeDATA. List order
 * matters, since later routines change rows that earlier ones insert.
 */
#include "RutynyPozycji.h"

#include "schema/creation/DaneStartowe.h"
#include "KrokiPozycji.h"

#include "core/errors/BladKrytyczny.h"
#include "platform/db/connection/Connection.h"

#include <QDir>

#include <optional>

bool PrzebiegPozycji::serwer() const
{
    // A missing connection counts as not being a server.
    return k.DB_QV && k.DB_QV->isServer();
}

namespace {

using Rutyna = bool (*)(const PrzebiegPozycji&);

// An exception from the routine is replaced by the critical error with its own message. No return
// follows the call, so BladKrytyczny must not come back.
bool RbN2010(const PrzebiegPozycji& p)
{
    try {
        return AktualizujRbN2010(p);
    } catch (const std::exception&) {
        BladKrytyczny(QStringLiteral("Nie wprowadzono zmian w slowniku pozycji sprawozdania Rb-N.\r\n[N2 2010]"));
    }
}

bool Przeladowanie(const PrzebiegPozycji& p)
{
    // The reload from the seed directory is skipped when the dictionary is already current, which
    // makes a repeated run cheap.
    if (!SlownikSPRPOZAktualny(p.baza()))
        PrzeladujSlownikSPRPOZ(p.baza(), QDir(KatalogDanychProgramu()).filePath(QStringLiteral("seed")));
    return true;
}

// The routines in the order of the ladder (the embedded mode's, which runs every one of them in its
// own pass); the gates that name each. The schema-only routines of the fourth-digit settings are
// not among them: a new database has those structures from its creation.
struct Pozycja {
    QString nazwa;
    // Null marks work done inside a gate; Uruchom then finds the step through the name, so such a
    // name must follow the "UpgradeDATA <gate> pozycje" pattern.
    Rutyna rutyna;
    // The routine changes the server's structures too: there each statement stays on its own.
    bool struktura = false;
};

const QList<Pozycja>& RutynyWKolejnosci()
{
    static const QList<Pozycja> r = {
        {QStringLiteral("sObiektyWersje_2010_02_03"), sObiektyWersje_2010_02_03},
        {QStringLiteral("AktualizujRbN2010"), RbN2010, true},
        {QStringLiteral("sObiektyWersje_2010_02_03_uzupelnienie"), sObiektyWersje_2010_02_03_uzupelnienie},
        {QStringLiteral("sObiektyWersje_RB30_33_34_dotyczy_2010_02_03"), sObiektyWersje_RB30_33_34_dotyczy_2010_02_03},
        {QStringLiteral("UpgradeDATA 3.8.3 pozycje"), nullptr},
        {QStringLiteral("UpgradeDATA 3.8.5 pozycje"), nullptr},
        {QStringLiteral("AktualizujPozycjeBilansu2011"), AktualizujPozycjeBilansu2011, true},
        {QStringLiteral("UpgradeDATA 3.8.8 pozycje"), nullptr},
        {QStringLiteral("AktualizujPozycjeBilansu2012"), AktualizujPozycjeBilansu2012},
        {QStringLiteral("PrzeladujSlownikSPRPOZ"), Przeladowanie},
        {QStringLiteral("UpgradeDATA 3.9.5 pozycje"), nullptr},
        {QStringLiteral("UpgradeDATA 3.9.6 pozycje"), nullptr, true},
        {QStringLiteral("UpgradeDATA 3.9.8 pozycje"), nullptr},
        {QStringLiteral("AktualizujSlownikiNDS2014"), AktualizujSlownikiNDS2014, true},
        {QStringLiteral("DodajWersjeWydrukow2014"), DodajWersjeWydrukow2014},
        {QStringLiteral("PozycjeF2015"), PozycjeF2015},
        {QStringLiteral("PozycjeZS2016"), PozycjeZS2016},
        {QStringLiteral("AktualizujPozycjeNDS2018"), AktualizujPozycjeNDS2018},
        {QStringLiteral("UpgradeDATA 3.9.98 pozycje"), nullptr},
        {QStringLiteral("DodajPozycjeNDS2018"), DodajPozycjeNDS2018},
        {QStringLiteral("PoprawNazwyPozycjiNDS2018"), PoprawNazwyPozycjiNDS2018},
        {QStringLiteral("UstawWersjeWydrukuRB30_2017"), UstawWersjeWydrukuRB30_2017},
        {QStringLiteral("AktualizujReguleNDS2018 pozycje"), WersjeWydrukuRB30_2018},
        {QStringLiteral("UpgradeDATA 4.0.3 pozycje"), nullptr},
        {QStringLiteral("UpgradeDATA 4.0.5 pozycje"), nullptr, true},
        {QStringLiteral("DodajGrupyParagrafowWydatkow"), DodajGrupyParagrafowWydatkow, true},
        {QStringLiteral("AktualizujPozycjeBilansu2018"), AktualizujPozycjeBilansu2018},
        {QStringLiteral("UpgradeDATA 4.0.7 pozycje"), nullptr, true},
    };
    return r;
}

// "UpgradeDATA 3.8.3 pozycje" -> "3.8.3".
QString BramaWlasnejPracy(const QString& nazwa)
{
    const QStringList czesci = nazwa.split(QLatin1Char(' '));
    // Exactly three words are required; any other name yields an empty string, which matches no
    // gate.
    return czesci.size() == 3 && czesci[0] == QLatin1String("UpgradeDATA") ? czesci[1] : QString();
}

bool Uruchom(const Pozycja& r, const PrzebiegPozycji& p)
{
    if (r.rutyna)
        return r.rutyna(p);
    return WlasnePozycjeUpgradeDATA(BramaWlasnejPracy(r.nazwa), p);
}

} // namespace

void ZarejestrujRutynyPozycji(QHash<QString, RutynaKroku>& rejestr)
{
    // The entry is captured by copy, so the registered function does not depend on the loop
    // variable.
    for (const Pozycja& r : RutynyWKolejnosci())
        rejestr.insert(r.nazwa, [r](KontekstAktualizacji& k) {
            // One transaction per routine, so that its rows land together (and at the speed of one
            // flush); on the server a routine that also changes structures runs each statement on
            // its own.
            std::optional<db::Transaction> transakcja;
            // For example, "UpgradeDATA 3.9.6 pozycje" gets no transaction on the server, because
            // it adds and drops columns, but gets one on the embedded database.
            if (k.DB_QV && (!k.DB_QV->isServer() || !r.struktura))
                transakcja.emplace(k.DB_QV, db::Transaction::JoinRunning);
            const bool wynik = Uruchom(r, PrzebiegPozycji{k, false});
            // An exception from the routine skips the commit, whereas a result of false does not:
            // what was written so far is committed and the caller gets the false.
            if (transakcja)
                transakcja->commit();
            return wynik;
        });
    // These two stand outside the list, so they run only when called by name and take no part in
    // filling a fresh database.
    rejestr.insert(QStringLiteral("S_GRPAR_PAR4_n"),
                   [](KontekstAktualizacji& k) { return S_GRPAR_PAR4_n(PrzebiegPozycji{k, false}); });
    rejestr.insert(QStringLiteral("GRUPYPAR_PAR4_widok"),
                   [](KontekstAktualizacji& k) { return GRUPYPAR_PAR4_widok(PrzebiegPozycji{k, false}); });
}

QStringList RutynyPozycjiNowejBazy()
{
    QStringList nazwy;
    for (const Pozycja& r : RutynyWKolejnosci())
        nazwy << r.nazwa;
    return nazwy;
}

void WpiszPozycjeNowejBazy(db::Connection* baza)
{
    db::Transaction transakcja(baza, db::Transaction::JoinRunning);
    // No upgrade context exists at creation, so a minimal one is built: both connection fields
    // point to the new database and the remaining fields keep their defaults. A step that reads
    // another field sees that default.
    KontekstAktualizacji k;
    k.DB_QV = baza;
    k.DBi_QV = baza;
    k.JestInterbase = baza->isServer();
    const PrzebiegPozycji p{k, true};
    // The seed reload is passed over here. Results are not looked at, so only an exception can
    // stop the filling, and it does so before the commit.
    for (const Pozycja& r : RutynyWKolejnosci())
        if (r.nazwa != QLatin1String("PrzeladujSlownikSPRPOZ"))
            Uruchom(r, p);
    transakcja.commit();
}
