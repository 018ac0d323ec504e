/*
 * Resolves a template name to the version name in force on one day. The day is settled first, from
 * the argument or as the end of a period, and then S_OBIEKTYWERSJE is queried for it. If the day,
 * the connection or a usable row is lacking, the name passed in comes back.
 */
#include "WersjaObiektu.h"

#include "core/data/MemMain.h"
#include "Okresy.h"

#include "platform/db/datasets/Field.h"
#include "platform/db/datasets/MemTable.h"
#include "platform/db/datasets/SqlQuery.h"

QString WersjaObiektuNaDzien(db::Connection* baza, const QString& nazwa, const QString& rok, const QString& okres,
                             const QDate& dzien)
{
    QDate dzienWersji = dzien;
    if (!dzienWersji.isValid()) {
        QString r = rok, o = okres;
        const db::MemTable* memMain = BiezacyMemMain();
        if (memMain && memMain->Active()) {
            // Year and period are filled in separately, so a caller may give one and take the
            // other from the current state.
            if (r.isEmpty())
                r = memMain->FieldByName(QStringLiteral("ROK")).AsString();
            if (o.isEmpty())
                o = memMain->FieldByName(QStringLiteral("OKRES")).AsString();
        }
        dzienWersji = KoniecOkresu(r, o);
    }
    if (!dzienWersji.isValid() || !baza)
        return nazwa;

    db::SqlQuery q(baza);
    q.SetSQL(QStringLiteral("SELECT NazwaWersjiObiektu FROM S_OBIEKTYWERSJE "
                            "WHERE NazwaObiektu = :NAZWA AND DataOd <= :DZIEN AND DataDo >= :DZIEN "
                            // Of several versions valid on the day: the latest start, then the one
                            // named like the object, then by name, so that every run prints alike.
                            "ORDER BY DataOd DESC, CASE WHEN UPPER(NazwaWersjiObiektu) = UPPER(NazwaObiektu) THEN 0 ELSE 1 END, "
                            "NazwaWersjiObiektu"));
    q.ParamByName(QStringLiteral("NAZWA")).SetAsString(nazwa);
    q.ParamByName(QStringLiteral("DZIEN")).SetAsDate(dzienWersji);
    q.Open();
    QString wersja;
    // The first row alone is read, so the ORDER BY makes the choice between overlapping versions.
    if (!q.IsEmpty())
        wersja = q.FieldByName(QStringLiteral("NazwaWersjiObiektu")).AsString().trimmed();
    q.Close();
    // A version name that is blank after trimming counts as no version.
    return wersja.isEmpty() ? nazwa : wersja;
}
