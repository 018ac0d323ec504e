#include "HasloOperatora.h"

#include "core/ui/AskDlg.h"
#include "HasloUzytkownika.h"
#include "IdentyfikatorUzytkownika.h"
#include "core/ui/PokazKomunikat.h"
#include "Uprawnienia.h"

#include "core/errors/ZglosBlad.h"
#include "platform/db/connection/Connection.h"

#include <QSqlQuery>

#include <functional>
#include <optional>

namespace {

const QChar kMaska = QLatin1Char('+');

WynikHasla Zapytaj(const QString& tytul, const QString& pytanie, const std::function<bool(const QString&)>& zgodne)
{
    QString wpisane;
    if (!AskValue(tytul, pytanie, kMaska, wpisane))
        return WynikHasla::Anulowane;
    return zgodne(wpisane) ? WynikHasla::Zgodne : WynikHasla::Niezgodne;
}

void BladHasla()
{
    PokazKomunikat(QStringLiteral("Błędne hasło"), 0x2);
}

struct KontoUzytkownika {
    bool istnieje = false;
    int ptype = 0;
    QString pas;
};

KontoUzytkownika Konto(const QString& kolumna, const QString& wartosc)
{
    KontoUzytkownika k;
    db::Connection* baza = BazaUprawnien();
    if (!baza)
        return k;
    QSqlQuery q = baza->exec(QStringLiteral("SELECT UserID, LOGIN, Ptype, Pas FROM %1 WHERE %2 = ?")
                                 .arg(TabelaUzytkownikow(baza->isServer()), kolumna),
                             {wartosc});
    if (q.next()) {
        k.istnieje = true;
        k.ptype = q.value(2).toInt();
        k.pas = q.value(3).toString();
    }
    return k;
}

struct WierszLogowania {
    QString userId;
    QString login;
    int ptype = 0;
    QString pas;
};

std::optional<WierszLogowania> WierszLoginu(db::Connection* baza, const QString& login)
{
    QSqlQuery q = baza->exec(QStringLiteral("SELECT UserID, LOGIN, Ptype, Pas FROM %1 WHERE LOGIN = ?")
                                 .arg(TabelaUzytkownikow(baza->isServer())),
                             {login});
    if (!q.next())
        return std::nullopt;
    return WierszLogowania{q.value(0).toString(), q.value(1).toString(), q.value(2).toInt(), q.value(3).toString()};
}

// The stored value becomes a new hash of the typed password, in one transaction and only where the
// row still holds the value that was compared: a password changed meanwhile on another computer stays.
void ZapiszNowySkrot(db::Connection* baza, const WierszLogowania& w, const QString& wpisane)
{
    const QString skrot = SkrotHasla(wpisane);
    if (skrot.isEmpty())
        return;
    try {
        db::Transaction transakcja(baza);
        baza->exec(QStringLiteral("UPDATE %1 SET Pas = ? WHERE UserID = ? AND COALESCE(Pas, '') = ?").arg(TabelaUzytkownikow(baza->isServer())),
                   {skrot, w.userId, w.pas});
        transakcja.commit();
    } catch (...) {
        // The password was right: he works on, and the value is replaced at his next sign-in.
        ZglosWyjatek(QStringLiteral("SprawdzLoginUzytkownika"));
    }
}

// The sign-in's password. A password kept as typed, as the sibling program keeps it, is compared as
// typed; it, and a hash made with fewer iterations than new ones get, is replaced by a new hash
// once the password fits, so that neither is kept longer.
bool SprawdzHasloLogowania(db::Connection* baza, const WierszLogowania& w)
{
    const bool skrot = JestSkrotemHasla(w.pas);
    QString wpisane;
    if (Zapytaj(QStringLiteral("Hasło"), QStringLiteral("Podaj hasło"), [&](const QString& t) {
            if (!(skrot ? HasloZgodne(t, w.pas) : HasloJawneZgodne(t, w.pas)))
                return false;
            wpisane = t;
            return true;
        }) != WynikHasla::Zgodne)
        return false;
    if (!skrot || SkrotDoOdnowienia(w.pas))
        ZapiszNowySkrot(baza, w, wpisane);
    return true;
}

} // namespace

bool HasloPasuje(const QString& wpisane, const QString& zapisane)
{
    return JestSkrotemHasla(zapisane) && HasloZgodne(wpisane, zapisane);
}

WynikHasla PytajOHaslo(const QString& zapisane)
{
    return Zapytaj(QStringLiteral("Hasło"), QStringLiteral("Podaj hasło"),
                   [&](const QString& w) { return HasloPasuje(w, zapisane); });
}

bool SprawdzHaslo(const QString& zapisane)
{
    return PytajOHaslo(zapisane) == WynikHasla::Zgodne;
}

bool SprawdzWartosc(const QString& tytul, const QString& pytanie, const QString& oczekiwane)
{
    return Zapytaj(tytul, pytanie, [&](const QString& w) { return w == oczekiwane; }) == WynikHasla::Zgodne;
}

bool ZmienHaslo(QString& haslo)
{
    bool zmienione = false;
    QString nowe;
    if (!haslo.isEmpty() &&
        Zapytaj(QStringLiteral("Stare hasło"), QStringLiteral("Podaj dotychczasowe hasło"),
                [&](const QString& w) { return HasloPasuje(w, haslo); }) != WynikHasla::Zgodne) {
        // wrong or cancelled: no change
    } else if (AskValue(QStringLiteral("Nowe hasło"), QStringLiteral("Podaj nowe hasło"), kMaska, nowe) &&
               SprawdzWartosc(QStringLiteral("Nowe hasło"), QStringLiteral("Powtórz nowe hasło"), nowe)) {
        const QString skrot = nowe.isEmpty() ? QString() : SkrotHasla(nowe);
        if (nowe.isEmpty() || !skrot.isEmpty()) {
            haslo = skrot;
            zmienione = true;
        }
    }
    if (zmienione)
        PokazKomunikat(QStringLiteral("Hasło zostało zmienione"), 0x4);
    else
        PokazKomunikat(QStringLiteral("Hasło nie zostało zmienione"), 0x1);
    return zmienione;
}

bool AskUserPassword()
{
    const KontoUzytkownika k = Konto(QStringLiteral("UserID"), CurrentUserID());
    if (!k.istnieje)
        return false;
    if (k.ptype == 0)
        return true;
    switch (PytajOHaslo(k.pas)) {
    case WynikHasla::Zgodne: return true;
    case WynikHasla::Niezgodne: BladHasla(); return false;
    case WynikHasla::Anulowane: return false;
    }
    return false;
}

bool CheckUserPassword(const QString& haslo)
{
    const KontoUzytkownika k = Konto(QStringLiteral("UserID"), CurrentUserID());
    if (!k.istnieje)
        return false;
    return k.ptype == 0 || HasloPasuje(haslo, k.pas);
}

WynikLogowania SprawdzLoginUzytkownika(const QString& login)
{
    db::Connection* baza = BazaUprawnien();
    std::optional<WierszLogowania> w;
    if (baza && !login.isEmpty()) {
        w = WierszLoginu(baza, login);
        // A login kept in upper case is found from any letters; one kept otherwise only as typed.
        if (!w && login.toUpper() != login)
            w = WierszLoginu(baza, login.toUpper());
    }
    if (!w) {
        UstawBiezacegoUzytkownika({}, {});
        PokazKomunikat(login.isEmpty() ? QStringLiteral("Wprowadź identyfikator użytkownika")
                                       : QStringLiteral("Nie ma użytkownika o takim identyfikatorze."),
                       0x2);
        return WynikLogowania::BrakLoginu;
    }
    UstawBiezacegoUzytkownika(w->userId, w->login);
    if (w->ptype == 0)
        return WynikLogowania::Zalogowany;
    if (SprawdzHasloLogowania(baza, *w))
        return WynikLogowania::Zalogowany;
    // A wrong password leaves nobody signed in: the rights checks must not answer for him.
    UstawBiezacegoUzytkownika({}, {});
    BladHasla();
    return WynikLogowania::BledneHaslo;
}
