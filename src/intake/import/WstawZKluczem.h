#pragma once
// An insert that gives back the key the database generated for its row: RETURNING on the server,
// the row id in the embedded file, where the tables' generated keys are their row ids.

#include "platform/db/connection/Connection.h"

#include <QSqlQuery>
#include <QString>
#include <QVariant>

inline QVariant WstawZKluczem(db::Connection* baza, const QString& sql, const QVariantList& wartosci, const QString& klucz)
{
    if (baza->isServer()) {
        QSqlQuery q = baza->exec(sql + QStringLiteral(" RETURNING ") + klucz, wartosci);
        return q.next() ? q.value(0) : QVariant();
    }
    return baza->exec(sql, wartosci).lastInsertId();
}
