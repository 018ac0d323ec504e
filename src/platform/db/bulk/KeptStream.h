#pragma once
// A row stream's statement kept for one of the program's own texts, read again and again: the text
// is made positional once, and on SQLite the engine's text is made and the statement prepared once
// while the connection, its opening and its schema stand (Connection::schemaStamp); a schema that
// moved, another connection or a reopened one prepare it again. On the server the positional text
// is kept, and the statement stays prepared only while a StableColumnsScope lives on the
// connection within one transaction (keptServerStatement); otherwise each stream prepares its
// statement in the transaction it reads in.

#include "platform/db/datasets/SqlText.h"
#include "platform/db/sqlite/SqliteStatement.h"

#include <QPointer>
#include <QString>
#include <QStringList>

#include <map>
#include <memory>
#include <utility>

struct sqlite3;
struct sqlite3_stmt;

namespace db {

class Connection;

class KeptStream {
public:
    KeptStream() = default;
    KeptStream(const KeptStream&) = delete;
    KeptStream& operator=(const KeptStream&) = delete;

    // Whether a stream reads with it now: another stream of the text meanwhile prepares its own.
    bool inUse() const { return m_inUse; }

private:
    friend class RowStream;
    // The text with its parameters made "?", and their names; made again for another text.
    const sqltext::Positional& positional(const QString& sql);
    // The kept statement of the positional text on the connection, ready to bind; null when none
    // can be kept now (the schema's version cannot be read) or the engine refuses the text (the
    // caller prepares it apart, to fail as it does without a kept one).
    sqlite3_stmt* statement(Connection* connection, sqlite3* handle);
    void setInUse(bool inUse) { m_inUse = inUse; }

    QString m_sql;
    sqltext::Positional m_positional;
    // What the statement was prepared on: the connection (null once it is gone, even if another
    // takes its address) and its schema stamp.
    QPointer<Connection> m_connection;
    quint64 m_schema = 0;
    SqliteStatement m_statement;
    // Its columns' names as a stream gives them, once a stream read them, and the engine's count
    // of its preparations then.
    QStringList m_names;
    int m_namedAt = 0;
    bool m_inUse = false;
};

// The kept statements of an owner that reads a few texts on a few connections over and over (a
// module's reads, archive after archive), by connection and text. A stream reading with one keeps
// it while others are let go.
class KeptStreams {
public:
    // The kept statement of the text on the connection, made on the first ask. Past `limit` texts
    // every one not in use is let go first: texts that vary without end keep no more than that.
    KeptStream* of(const Connection* connection, const QString& sql, size_t limit = 256);
    // Lets go every kept statement that no stream reads with.
    void clear();
    size_t size() const { return m_kept.size(); }

private:
    std::map<std::pair<const Connection*, QString>, std::unique_ptr<KeptStream>> m_kept;
};

} // namespace db
