/*
 * Reads period rows from OKRESD and turns them into OkresWpisu values, for a date range or for the
 * whole table. Both queries must select the same four columns, because OkresyZWierszy looks them
 * up by name and an absent one would become an empty value without an error.
 */
#include "OkresyWpisu.h"

#include "ZapytaniaRejestrow.h"

#include "core/services/Okresy.h"

namespace {

QList<OkresWpisu> OkresyZWierszy(const QList<QVariantMap>& wiersze)
{
    QList<OkresWpisu> out;
    for (const QVariantMap& w : wiersze) {
        OkresWpisu o;
        o.Rok = w.value(QStringLiteral("ROK")).toString().trimmed();
        o.Kod = PolaczKodOkresu(w.value(QStringLiteral("OKRES")).toString().trimmed(), w.value(QStringLiteral("OKRES2")).toInt());
        // Derived from the year and the joined code, so both must be set before it.
        o.Poczatek = PoczatekOkresu(o.Rok, o.Kod);
        o.Koniec = w.value(QStringLiteral("DKON")).toDate();
        out << o;
    }
    return out;
}

} // namespace

QList<OkresWpisu> OkresyWpisu(db::Connection* baza, const QDate& od, const QDate& do_)
{
    // Both bounds are inclusive and test the last day only: a period that begins before od but
    // ends on it is taken.
    return OkresyZWierszy(WierszeSql(baza,
                                     QStringLiteral("SELECT ROK, OKRES, OKRES2, DKON FROM OKRESD WHERE DKON >= :od AND DKON <= :do "
                                                    "ORDER BY ROK, OKRES, OKRES2"),
                                     {{QStringLiteral("od"), od}, {QStringLiteral("do"), do_}}));
}

QList<OkresWpisu> WszystkieOkresy(db::Connection* baza)
{
    return OkresyZWierszy(WierszeSql(baza, QStringLiteral("SELECT ROK, OKRES, OKRES2, DKON FROM OKRESD ORDER BY ROK, OKRES, OKRES2")));
}
