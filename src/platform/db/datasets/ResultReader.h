#pragma once
// Reads an executed statement's columns and rows into data-set records, the same way for every
// data set: column types from the declaration (SQLite) or the engine (Firebird), fixed-length text
// without its padding, undeclared columns typed by their values.

#include "platform/db/connection/Connection.h"
#include "platform/db/datasets/DataSet.h"

#include <QSqlQuery>

#include <functional>
#include <memory>

namespace db {

class RowStream;

std::vector<FieldDef> fieldDefsOf(const QSqlQuery& query, Engine engine);
// The same for a stream on SQLite read through the engine's own interface: its columns' names and
// declared types.
std::vector<FieldDef> fieldDefsOf(const RowStream& rows);
// fieldDefsOf for the statement `sql` run on the connection, from memory while a
// StableColumnsScope lives on a server connection and the same text was described before.
std::vector<FieldDef> describeColumns(const QSqlQuery& query, Connection* connection, const QString& sql);
// Called for every record as it is read (it may throw to stop the reading).
using RowCounter = std::function<void(const Record&)>;
// `kept`, when given, is the description of `sql` a caller keeps: used when it holds one, filled
// when it is empty.
void readRecords(QSqlQuery& query, Connection* connection, const QString& sql, std::vector<FieldDef>& defs,
                 std::vector<RecordPtr>& records, const RowCounter& rowRead = {}, std::vector<FieldDef>* kept = nullptr);
// The same for the rows of a stream on SQLite whose columns are `described` (a description of the
// same statement a caller keeps): every value exactly as the SQL driver makes it.
void readRecords(RowStream& rows, const std::vector<FieldDef>& described, std::vector<FieldDef>& defs,
                 std::vector<RecordPtr>& records);

// The server's driver describes a result's columns with a catalogue query for every numeric
// column: most of the cost of a short read. A caller that runs the same statements many times
// over, while no table changes shape (a read of every unit's report in one read transaction),
// lets each statement text be described once for as long as this scope lives; within a
// transaction, the kept row streams' statements (KeptStream) also stay prepared on the server
// until the scope ends (keptServerStatement).
class StableColumnsScope {
public:
    explicit StableColumnsScope(Connection* connection);
    ~StableColumnsScope();
    StableColumnsScope(const StableColumnsScope&) = delete;
    StableColumnsScope& operator=(const StableColumnsScope&) = delete;

private:
    Connection* m_connection;
};

// A server statement of the program's own text kept prepared while a StableColumnsScope lives on
// its connection: prepared in the transaction `on` names, with its columns as a stream names them.
struct KeptServerStatement {
    QSqlQuery query;
    Connection::PreparedStamp on;
    bool prepared = false;
    QStringList names;
    std::vector<bool> padded;
    bool inUse = false;
};
// The statement kept for the engine's text `sql` on a server connection; not yet prepared
// (`prepared` false) when none served in the transaction now running. Null outside a
// StableColumnsScope, outside a transaction (a select's own transaction would stay open with it),
// and while another stream reads with the one kept.
std::shared_ptr<KeptServerStatement> keptServerStatement(Connection* connection, const QString& sql);

} // namespace db
