/*
 * Keeps a table from names to functions, through which a feature is started by name alone;
 * registering a name again replaces its earlier opener.
 */
#include "RejestrOtwieraczy.h"

#include "core/ui/PokazKomunikat.h"

#include <QHash>

namespace {

// A static inside the function is created at first use, so openers can be registered even from
// initialisers that run before main.
QHash<QString, Otwieracz>& Otwieracze()
{
    static QHash<QString, Otwieracz> otwieracze;
    return otwieracze;
}

} // namespace

void ZarejestrujOtwieracz(const QString& nazwa, Otwieracz otwieracz)
{
    // An empty function removes the name, so no entry is stored that cannot be called.
    if (otwieracz)
        Otwieracze().insert(nazwa, std::move(otwieracz));
    else
        Otwieracze().remove(nazwa);
}

void WyrejestrujOtwieracz(const QString& nazwa)
{
    Otwieracze().remove(nazwa);
}

bool CzyOtwieraczZarejestrowany(const QString& nazwa)
{
    return Otwieracze().contains(nazwa);
}

QStringList ZarejestrowaneOtwieracze()
{
    QStringList nazwy = Otwieracze().keys();
    // QHash keeps no order, so sorting makes the list repeatable.
    nazwy.sort();
    return nazwy;
}

QString TekstFunkcjiNiedostepnej()
{
    return QStringLiteral("Ta funkcja programu nie jest jeszcze dostępna.");
}

bool UruchomOtwieracz(const QString& nazwa, const ArgumentyOtwieracza& argumenty)
{
    // A copy: the opener may register or unregister others while it runs.
    const Otwieracz otwieracz = Otwieracze().value(nazwa);
    if (!otwieracz) {
        PokazKomunikat(TekstFunkcjiNiedostepnej(), 0x14);
        return false;
    }
    return otwieracz(argumenty);
}
