/*
 * Three small database helpers: a single-value read, a statement run whose db::Error becomes a
 * false answer, and a column lookup that ignores letter case.
 */
#include "PomocnikiKazdegoStartu.h"

#include "platform/db/connection/Connection.h"

#include <QSqlQuery>

namespace naprawy {

QVariant WartoscZapytania(db::Connection* baza, const QString& sql, const QVariantList& wartosci)
{
    QSqlQuery q = baza->exec(sql, wartosci);
    return q.next() ? q.value(0) : QVariant();
}

bool WykonajPomijajac(db::Connection* baza, const QString& sql, const QVariantList& wartosci)
{
    try {
        baza->exec(sql, wartosci);
        return true;
    } catch (const db::Error&) {
        // Only db::Error is absorbed; an exception of another type still leaves the function.
        return false;
    }
}

bool MaKolumne(db::Connection* baza, const QString& tabela, const QString& kolumna)
{
    for (const QString& k : baza->columns(tabela))
        if (k.compare(kolumna, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

} // namespace naprawy
