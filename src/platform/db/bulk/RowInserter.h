#pragma once
// One data statement run many times in a row, as when a version's rows are written in one
// transaction: prepared on its first run, each run binds only the values that changed since the
// one before, and no count of affected rows is asked for (on the server that is a round trip of
// its own for every row). Parameters are named as in a query (":NAME", a name used twice takes one
// value); the text has no macros.
//
// On SQLite the statement runs on the engine's own handle: the SQL driver would bind every value
// again on every run, each text converted from UTF-16 once more. A value is bound there exactly as
// the driver binds it, so every column stores the same as through the driver, and failures read as
// the driver's do.

#include "platform/db/connection/Connection.h"
#include "platform/db/connection/DbError.h"
#include "platform/db/sqlite/SqliteStatement.h"

#include <QHash>
#include <QSqlQuery>
#include <QStringList>
#include <QVariantList>

#include <vector>

namespace db {

class RowInserter {
public:
    RowInserter(Connection* connection, const QString& sql);

    // The parameter names in the order of their first appearance.
    const QStringList& parameterNames() const { return m_names; }
    // The index of a parameter (names compared case-insensitively); -1 when the text has none.
    int indexOf(const QString& name) const;
    void setValue(int parameter, const QVariant& value);
    // The same as setValue with a QVariant of the double, for a reader that has the number and no
    // QVariant of it.
    void setDouble(int parameter, double value);
    // The same as setValue with a QVariant of the (not null) QString these UTF-8 bytes make, for a
    // reader that has the text's UTF-8 (valid) and no QString of it. The bytes are copied.
    void setUtf8Text(int parameter, QByteArrayView utf8);
    // The same as setValue with a null QVariant() (no type), for a reader whose value is missing.
    void setNull(int parameter);
    // Runs the statement; a failure, or a parameter never given a value, throws db::Error
    // (db::KeyViolation when a primary key or unique index refused the row).
    void exec() { run(); }
    // The same for a select whose answer is whether it finds anything: true when it gave a row
    // (its values are not read).
    bool execFindsRow() { return run(); }

private:
    bool run();
    void prepare();
    // Marks a parameter as given a value the statement does not hold yet. Inlined into every
    // setter: it runs for most values of a row.
    [[gnu::always_inline]] void changed(size_t parameter)
    {
        if (!m_given[parameter]) {
            m_given[parameter] = true;
            ++m_givenCount;
        }
        if (!m_changed[parameter]) {
            m_changed[parameter] = true;
            m_pending.push_back(int(parameter));
        }
    }
    // The value to bind on the server (through the SQL driver).
    QVariant driverValue(int parameter) const;
    bool execQuery();
    bool execSqlite();
    // Binds a value to the "?" numbered placeholder (from 1) as the SQL driver binds what
    // toEngineValue gives for it (bindSqliteValue); the engine's code.
    int bindSqlite(int placeholder, const QVariant& value);
    [[noreturn]] void fail(const QSqlError& error);

    Connection* m_connection;
    QString m_sql;
    QString m_positionalSql;
    QStringList m_names;
    QHash<QString, int> m_indexOf;    // by the case-folded name
    std::vector<int> m_parameterOf;   // the parameter bound to each "?"
    // Each parameter's first "?" (0-based), and the next "?" of the same parameter after each
    // (-1 after its last): a run binds a changed value at its places without walking all of them.
    std::vector<int> m_firstPlaceholder;
    std::vector<int> m_nextPlaceholder;
    QVariantList m_values;
    // Flags by parameter, one byte each.
    std::vector<char> m_given;
    int m_givenCount = 0;
    // The parameters whose value the statement does not hold yet: flagged, and listed in the order
    // they changed.
    std::vector<char> m_changed;
    std::vector<int> m_pending;
    // A text given by setUtf8Text: its bytes, held in place of m_values' (a null QVariant there).
    std::vector<char> m_isUtf8;
    std::vector<QByteArray> m_utf8;
    QSqlQuery m_query;
    // SQLite: each "?"'s text as UTF-8, as the statement holds it (the statement ends first).
    std::vector<QByteArray> m_texts;
    SqliteStatement m_statement;
    bool m_prepared = false;
    Connection::PreparedStamp m_preparedOn;
};

} // namespace db
