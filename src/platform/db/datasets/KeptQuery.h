#pragma once
// A statement kept prepared for one text on one connection while that connection's opening (and,
// on the server, its transaction) stands: runs that repeat a text skip the engine's parse.

#include "platform/db/connection/Connection.h"

#include <QPointer>
#include <QSqlQuery>
#include <QString>
#include <QVariantList>

namespace db {

class KeptQuery {
public:
    // Whether the kept statement is the one for `key` on `connection` as the connection is now.
    bool serves(const Connection* connection, const QString& key) const;
    // Prepares `engineText` as the statement kept for `key`; a failure throws db::Error naming
    // `shownSql` and keeps nothing.
    QSqlQuery& prepare(Connection* connection, const QString& key, const QString& engineText, const QString& shownSql,
                       bool forwardOnly = false);
    // The statement kept for the program's `sql`, prepared from the engine's text of it. That text
    // depends on the program's text and the schema alone: it is made again only when `schema` (the
    // connection's schemaStamp()) moved or is 0 (a schema version not readable now, which may have
    // changed unseen), and the statement is prepared again only when it no longer serves or the
    // engine's text changed. A failure throws db::Error naming `sql` and keeps nothing.
    QSqlQuery& prepareFor(Connection* connection, const QString& sql, quint64 schema, bool forwardOnly = false);
    // Binds `values` by position and runs the kept statement. A failed run may leave the statement
    // unusable: it is dropped (the next use prepares it again) and db::Error names `shownSql`.
    QSqlQuery& run(const QVariantList& values, const QString& shownSql);
    void drop();

    QSqlQuery& query() { return m_query; }
    const QSqlQuery& query() const { return m_query; }
    // The connection of the kept statement; null when none is kept or that connection is gone.
    Connection* connection() const { return m_connection; }
    // The text the statement was kept for; empty when none is kept.
    const QString& key() const { return m_key; }

private:
    QPointer<Connection> m_connection;  // null once that connection is gone, even if another takes its address
    QString m_key;
    Connection::PreparedStamp m_on;
    // The engine's text prepared, and the schema stamp it was made under (0: none known).
    QString m_engineText;
    quint64 m_schema = 0;
    QSqlQuery m_query;
};

} // namespace db
