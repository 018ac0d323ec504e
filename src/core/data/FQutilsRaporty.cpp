/*
 * Resolves the names used in print templates to live data sets and reads fields of their current
 * records. ModulyIFormy lists the possible owners and SkladnikModulu searches the children of one
 * of them. ZnajdzDataSet answers a failed search with nullptr, which R4vsR1only turns into zero,
 * whereas JestNull lets the user decide between going on and stopping. Nothing is cached, so each
 * call searches again.
 */
#include "core/data/FQutilsRaporty.h"

#include "core/ui/PokazKomunikat.h"
#include "core/errors/RejestrModulow.h"
#include "core/errors/Wyjatki.h"
#include "core/services/Zaokraglenia.h"
#include "core/errors/ZglosBlad.h"
#include "platform/db/datasets/DataSet.h"

#include <QApplication>
#include <QWidget>

namespace {

const QString NowaLiniaRaportu = QStringLiteral("\r\n");
constexpr int BladTakNie = 0x22;

// The data modules, then the windows: where the templates' module names point.
QList<QObject*> ModulyIFormy()
{
    QList<QObject*> wynik = RejestrModulow::Moduly();
    for (QWidget* okno : QApplication::topLevelWidgets())
        wynik.append(okno);
    return wynik;
}

// The module's component of that name, ignoring letter case. Qt does not keep names unique, so a
// data set wins over another object of the same name.
QObject* SkladnikModulu(const QObject* modul, const QString& nazwa)
{
    if (nazwa.isEmpty())
        return nullptr;
    QObject* pierwszy = nullptr;
    // findChildren also descends into nested children. The first data set of the name ends the
    // search; another kind of object is only remembered, so that callers can tell a wrong kind
    // from a missing component.
    for (QObject* skladnik : modul->findChildren<QObject*>()) {
        if (skladnik->objectName().compare(nazwa, Qt::CaseInsensitive) != 0)
            continue;
        if (qobject_cast<db::DataSet*>(skladnik))
            return skladnik;
        if (!pierwszy)
            pierwszy = skladnik;
    }
    return pierwszy;
}

// Asks whether printing goes on; true for Yes.
bool Kontynuowac(const QString& tekst)
{
    return PokazKomunikat(tekst + NowaLiniaRaportu + QStringLiteral("Kontynuować?"), BladTakNie) == mrTak;
}

} // namespace

db::DataSet* ZnajdzDataSet(const QString& nazwa, QObject* wlascicielRaportu)
{
    // The first dot splits the name: "dmA.Tab" looks for "Tab" in "dmA", and "Tab" alone is sought
    // in the report's owner. A name that starts with a dot has no module and gives nullptr.
    const qsizetype kropka = nazwa.indexOf(u'.');
    QObject* modul = wlascicielRaportu;
    if (kropka >= 0) {
        const QString nazwaModulu = nazwa.left(kropka);
        // Cleared so that an unknown module is not quietly replaced by the report's owner.
        modul = nullptr;
        if (!nazwaModulu.isEmpty())
            for (QObject* kandydat : ModulyIFormy())
                if (kandydat->objectName().compare(nazwaModulu, Qt::CaseInsensitive) == 0) {
                    modul = kandydat;
                    break;
                }
    }
    if (!modul)
        return nullptr;
    return qobject_cast<db::DataSet*>(SkladnikModulu(modul, kropka >= 0 ? nazwa.mid(kropka + 1) : nazwa));
}

bool JestNull(const QString& modul, const QString& komponent, const QString& pole)
{
    QObject* skladnik = nullptr;
    // The search passes over a module of the right name that lacks the component and tries the
    // next one of that name; ZnajdzDataSet stops at the first.
    for (QObject* kandydat : ModulyIFormy())
        if (kandydat->objectName() == modul && (skladnik = SkladnikModulu(kandydat, komponent)))
            break;
    // Handled before the try block, so the abort is not caught and reported as an error below.
    if (!skladnik) {
        const QString pytanie = QStringLiteral("Nie znaleziono modułu/formy: ") + modul;
        if (!Kontynuowac(pytanie))
            RaiseAbort(pytanie);
        return false;
    }
    try {
        auto* zbior = qobject_cast<db::DataSet*>(skladnik);
        // Thrown inside the try block so that a component of the wrong kind takes the same path as
        // a missing field: report, then question.
        if (!zbior)
            throw Exception(QStringLiteral("Składnik \"%1\" nie jest zbiorem danych.").arg(skladnik->objectName()));
        return zbior->FieldByName(pole).IsNull();
    } catch (...) {
        ZglosWyjatek(QStringLiteral("FQutils.JestNull"));
        if (!Kontynuowac(QStringLiteral("Nie znaleziono źródła danych/pola w tabeli: ") + komponent
                         + QStringLiteral(".") + pole))
            throw;
        return false;
    }
}

QVariant UstawNull()
{
    return {};
}

Kwota R4vsR1only(const QString& nazwa, QObject* wlascicielRaportu)
{
    try {
        const db::DataSet* zbior = ZnajdzDataSet(nazwa, wlascicielRaportu);
        if (!zbior)
            return {};
        return R4vsR1X(true, Kwota::ZLiczby(zbior->FieldByName(QStringLiteral("R1")).AsFloat()),
                       Kwota::ZLiczby(zbior->FieldByName(QStringLiteral("R4")).AsFloat()));
    } catch (...) {
        ZglosWyjatek(QStringLiteral("FQutils.R4vsR1only"));
        return {};
    }
}
