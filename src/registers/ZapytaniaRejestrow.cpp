/*
 * Runs SQL with named values and returns a live query, a single value or a list of maps. The two
 * reading helpers go through WykonajSql, so binding and its errors are the same for them.
 */
#include "ZapytaniaRejestrow.h"

#include "platform/db/connection/Connection.h"
#include "platform/db/datasets/SqlText.h"

#include <QSqlRecord>

QSqlQuery WykonajSql(db::Connection* baza, const QString& sql, const QVariantMap& wartosci)
{
    const db::sqltext::Positional p = db::sqltext::toPositional(sql);
    QVariantList v;
    for (const QString& nazwa : p.order) {
        // A name without a value throws before the statement runs; an entry of wartosci that the
        // statement does not use is ignored.
        const auto it = wartosci.constFind(nazwa);
        if (it == wartosci.constEnd())
            throw db::Error(QStringLiteral("Brak wartości parametru %1").arg(nazwa));
        v << it.value();
    }
    return baza->exec(p.sql, v);
}

QVariant WartoscSql(db::Connection* baza, const QString& sql, const QVariantMap& wartosci)
{
    QSqlQuery q = WykonajSql(baza, sql, wartosci);
    return q.next() ? q.value(0) : QVariant();
}

QList<QVariantMap> WierszeSql(db::Connection* baza, const QString& sql, const QVariantMap& wartosci)
{
    QList<QVariantMap> out;
    QSqlQuery q = WykonajSql(baza, sql, wartosci);
    const QSqlRecord r = q.record();
    while (q.next()) {
        QVariantMap w;
        // Upper-case keys let callers use one spelling whatever the driver reports; of two columns
        // with the same name the later one stays.
        for (int i = 0; i < r.count(); ++i)
            w.insert(r.fieldName(i).toUpper(), q.value(i));
        out << w;
    }
    return out;
}

QList<int> ListaIdentyfikatorow(const QString& lista)
{
    QList<int> out;
    // "3, x,,7" gives 3 and 7: the empty part is skipped, spaces are trimmed and x fails the
    // conversion.
    for (const QString& czesc : lista.split(u',', Qt::SkipEmptyParts)) {
        bool ok = false;
        const int id = czesc.trimmed().toInt(&ok);
        if (ok)
            out << id;
    }
    return out;
}
