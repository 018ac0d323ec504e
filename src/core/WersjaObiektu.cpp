/*
 * Finds the name under which a versioned database object is valid on a given day, by a lookup in
 * S_OBIEKTYWERSJE. Without a valid day the end of the period is used. If no day can be derived, no
 * connection is given or no version matches, the plain name comes back.
 */
#include "WersjaObiektu.h"

#include "Okresy.h"

#include "platform/db/Field.h"
#include "platform/db/SqlQuery.h"

namespace {
OkresBiezacyWersji g_okresBiezacy = nullptr;
}

void UstawOkresBiezacyWersji(OkresBiezacyWersji zrodlo)
{
    g_okresBiezacy = zrodlo;
}

QString WersjaObiektuNaDzien(db::Connection* baza, const QString& nazwa, const QString& rok, const QString& okres,
                             const QDate& dzien)
{
    QDate dzienWersji = dzien;
    if (!dzienWersji.isValid()) {
        QString r = rok, o = okres;
        // The registered source fills only the part that is missing: a given year with an empty
        // period keeps that year.
        if ((r.isEmpty() || o.isEmpty()) && g_okresBiezacy) {
            QString biezacyRok, biezacyOkres;
            g_okresBiezacy(biezacyRok, biezacyOkres);
            if (r.isEmpty())
                r = biezacyRok;
            if (o.isEmpty())
                o = biezacyOkres;
        }
        dzienWersji = KoniecOkresu(r, o);
    }
    if (!dzienWersji.isValid() || !baza)
        return nazwa;

    db::SqlQuery q(baza);
    q.SetSQL(QStringLiteral("SELECT NazwaWersjiObiektu FROM S_OBIEKTYWERSJE "
                            "WHERE NazwaObiektu = :NAZWA AND DataOd <= :DZIEN AND DataDo >= :DZIEN"));
    q.ParamByName(QStringLiteral("NAZWA")).SetAsString(nazwa);
    q.ParamByName(QStringLiteral("DZIEN")).SetAsDate(dzienWersji);
    q.Open();
    QString wersja;
    if (!q.IsEmpty())
        wersja = q.FieldByName(QStringLiteral("NazwaWersjiObiektu")).AsString().trimmed();
    q.Close();
    return wersja.isEmpty() ? nazwa : wersja;
}
