/*
 * Keeps a process-wide list of guarded pointers, so a destroyed module reads as null and is left
 * out of the result.
 */
#include "core/errors/RejestrModulow.h"

#include <QPointer>

namespace {

QList<QPointer<QObject>>& Lista()
{
    static QList<QPointer<QObject>> lista;
    return lista;
}

} // namespace

void RejestrModulow::Zarejestruj(QObject* modul)
{
    if (!modul || Moduly().contains(modul))
        return;
    Lista().append(modul);
}

void RejestrModulow::Wyrejestruj(QObject* modul)
{
    // Entries of modules already destroyed are dropped in the same pass, which keeps the list from
    // growing.
    Lista().removeIf([modul](const QPointer<QObject>& p) { return p.isNull() || p.data() == modul; });
}

QList<QObject*> RejestrModulow::Moduly()
{
    QList<QObject*> wynik;
    for (const QPointer<QObject>& p : std::as_const(Lista()))
        if (p)
            wynik.append(p.data());
    return wynik;
}
