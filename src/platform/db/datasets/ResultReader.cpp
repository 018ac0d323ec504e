/*
 * Turns the result of an executed statement into field definitions and records. A read takes its
 * definitions first, from the caller's kept copy, from the descriptions remembered for the
 * connection, or from the statement itself; then it copies the rows, and last it types the columns
 * still Unknown by their values. The descriptions and prepared statements worth keeping sit in one
 * static map by connection. StableColumnsScope creates and removes the map's entries, while the
 * lookups only find them, so without a scope nothing is remembered.
 */
#include "platform/db/datasets/ResultReader.h"

#include "platform/db/bulk/RowStream.h"
#include "platform/db/values/FixedText.h"
#include "platform/db/values/Values.h"

#include <QSqlError>
#include <QSqlField>
#include <QSqlRecord>
#include <QSqlResult>

#include <sqlite3.h>

#include <QHash>

#include <map>

namespace db {

namespace {

// The descriptions kept while a StableColumnsScope lives on a connection, by statement text.
struct StableColumns {
    // Scopes may nest on one connection; the entry lives until this count is back to zero.
    int depth = 0;
    QHash<QString, std::vector<FieldDef>> bySql;
    QHash<QString, std::shared_ptr<KeptServerStatement>> statements;
};
// The key is the connection's address, so an entry must go with its last scope: a later connection
// at the same address would otherwise inherit foreign descriptions.
std::map<const Connection*, StableColumns>& stableColumns()
{
    static std::map<const Connection*, StableColumns> kept;
    return kept;
}

// Firebird's type numbers of fixed-length text (the lowest bit marks a nullable column).
constexpr int kFirebirdText = 452;

// Matches by substring, so the order of the tests decides. DATETIME also contains DATE and TIME,
// and BIGINT also contains INT, so the longer words come first. "BLOB SUB_TYPE TEXT" meets the
// TEXT test before the BLOB one and becomes String.
FieldType typeFromDeclaration(const QString& declared)
{
    const QString d = declared.toUpper();
    // Unknown is kept for columns with no declaration at all; typeUndeclaredColumns settles them
    // later.
    if (d.isEmpty())
        return FieldType::Unknown;
    if (d.contains(QLatin1String("TIMESTAMP")) || d.contains(QLatin1String("DATETIME")))
        return FieldType::DateTime;
    if (d.contains(QLatin1String("DATE")))
        return FieldType::Date;
    if (d.contains(QLatin1String("TIME")))
        return FieldType::Time;
    if (d.contains(QLatin1String("BIGINT")))
        return FieldType::LargeInt;
    if (d.contains(QLatin1String("INT")))
        return FieldType::Integer;
    if (d.contains(QLatin1String("CLOB")) || d.contains(QLatin1String("MEMO")))
        return FieldType::Memo;
    if (d.contains(QLatin1String("CHAR")) || d.contains(QLatin1String("TEXT")))
        return FieldType::String;
    if (d.contains(QLatin1String("BLOB")))
        return FieldType::Blob;
    if (d.contains(QLatin1String("REAL")) || d.contains(QLatin1String("FLOA")) || d.contains(QLatin1String("DOUB")) ||
        d.contains(QLatin1String("NUMERIC")) || d.contains(QLatin1String("DECIMAL")) || d.contains(QLatin1String("MONEY")))
        return FieldType::Float;
    if (d.contains(QLatin1String("BOOL")))
        return FieldType::Boolean;
    // A declaration matching none of the words is String, not Unknown, so the values read do not
    // change it afterwards.
    return FieldType::String;
}

// Columns whose type the engine did not declare (expressions) take the type of their values.
void typeUndeclaredColumns(std::vector<FieldDef>& defs, const std::vector<RecordPtr>& records)
{
    for (size_t i = 0; i < defs.size(); ++i) {
        FieldDef& def = defs[i];
        if (def.type != FieldType::Unknown)
            continue;
        // Stays String when there are no rows or the column is null in all of them; otherwise the
        // first non-null value decides and later ones are not looked at.
        def.type = FieldType::String;
        for (const RecordPtr& r : records)
            if (!values::isNull(r->values[int(i)])) {
                def.type = values::typeOfValue(r->values[int(i)]);
                break;
            }
    }
}

} // namespace

std::vector<FieldDef> fieldDefsOf(const QSqlQuery& query, Engine engine)
{
    const QSqlRecord rec = query.record();
    sqlite3_stmt* stmt = nullptr;
    if (engine == Engine::Sqlite) {
        // The handle comes as an untyped variant; its type name is checked before the cast,
        // because reading another driver's handle as a statement pointer would be undefined
        // behaviour. Without a statement the columns stay Unknown.
        const QVariant h = query.result()->handle();
        if (h.isValid() && qstrcmp(h.typeName(), "sqlite3_stmt*") == 0)
            stmt = *static_cast<sqlite3_stmt* const*>(h.data());
    }
    std::vector<FieldDef> defs;
    defs.reserve(size_t(rec.count()));
    for (int i = 0; i < rec.count(); ++i) {
        const QSqlField f = rec.field(i);
        FieldDef def;
        def.name = f.name();
        // Qt reports an unknown length as a negative number; it is stored as 0.
        def.size = f.length() > 0 ? f.length() : 0;
        def.type = FieldType::Unknown;
        if (stmt) {
            // SQLite gives no declared type for an expression such as COUNT(*), so the column
            // stays Unknown.
            if (const char* declared = sqlite3_column_decltype(stmt, i))
                def.type = typeFromDeclaration(QString::fromUtf8(declared));
        } else if (engine == Engine::Firebird) {
            def.type = values::typeOfMetaType(f.metaType().id(), FieldType::Unknown);
            // Clearing the lowest bit lets the nullable form match too: 453 & ~1 = 452.
            def.padded = (f.typeID() & ~1) == kFirebirdText;
        }
        defs.push_back(def);
    }
    return defs;
}

std::vector<FieldDef> fieldDefsOf(const RowStream& rows)
{
    std::vector<FieldDef> defs;
    defs.reserve(size_t(rows.columnNames().size()));
    for (int i = 0; i < rows.columnNames().size(); ++i) {
        FieldDef def;
        def.name = rows.columnNames()[i];
        def.type = typeFromDeclaration(rows.declaredType(i));
        defs.push_back(def);
    }
    return defs;
}

StableColumnsScope::StableColumnsScope(Connection* connection) : m_connection(connection)
{
    ++stableColumns()[m_connection].depth;
}

StableColumnsScope::~StableColumnsScope()
{
    // The inner scopes only lower the count. The last one drops the descriptions and the map's
    // share of the statements; a statement someone still holds lives on through its shared
    // pointer.
    auto it = stableColumns().find(m_connection);
    if (it != stableColumns().end() && --it->second.depth <= 0)
        stableColumns().erase(it);
}

std::shared_ptr<KeptServerStatement> keptServerStatement(Connection* connection, const QString& sql)
{
    if (connection->engine() != Engine::Firebird || !(connection->inTransaction() || connection->keepsServerTransaction()))
        return nullptr;
    auto it = stableColumns().find(connection);
    if (it == stableColumns().end())
        return nullptr;
    // A reference to the map's slot, so the assignment below replaces the kept statement for later
    // callers as well.
    std::shared_ptr<KeptServerStatement>& kept = it->second.statements[sql];
    // One query holds one result at a time: handing it to a second reader would cut off the first,
    // so the caller gets null.
    if (kept && kept->inUse)
        return nullptr;
    // One prepared under another transaction or opening is bound to a handle that is gone.
    if (!kept || kept->on != connection->preparedStamp())
        kept = std::make_shared<KeptServerStatement>();
    return kept;
}

std::vector<FieldDef> describeColumns(const QSqlQuery& query, Connection* connection, const QString& sql)
{
    // SQLite describes a statement from its own prepared form at no cost: only the server's
    // descriptions are kept.
    if (connection->engine() != Engine::Firebird)
        return fieldDefsOf(query, connection->engine());
    auto it = stableColumns().find(connection);
    if (it == stableColumns().end())
        return fieldDefsOf(query, connection->engine());
    auto known = it->second.bySql.constFind(sql);
    if (known != it->second.bySql.constEnd())
        return *known;
    // Stored before the values type anything, so an undeclared column stays Unknown in memory and
    // each read types it from its own rows.
    std::vector<FieldDef> defs = fieldDefsOf(query, connection->engine());
    it->second.bySql.insert(sql, defs);
    return defs;
}

void readRecords(QSqlQuery& q, Connection* connection, const QString& sql, std::vector<FieldDef>& defs,
                 std::vector<RecordPtr>& records, const RowCounter& rowRead, std::vector<FieldDef>* kept)
{
    // An empty list means "not described yet". As in describeColumns, the copy kept is the one
    // before typing by values, so one run's rows do not fix the type for the next.
    if (kept && !kept->empty()) {
        defs = *kept;
    } else {
        defs = describeColumns(q, connection, sql);
        if (kept)
            *kept = defs;
    }
    const int width = int(defs.size());
    // Collected once, so that rows without fixed-length text pay nothing in the loop below.
    std::vector<int> padded;
    for (int i = 0; i < width; ++i)
        if (defs[size_t(i)].padded)
            padded.push_back(i);
    while (q.next()) {
        auto r = std::make_shared<Record>();
        r->values.resize(width);
        for (int i = 0; i < width; ++i)
            r->values[i] = q.value(i);
        // Nulls are skipped because toString would turn them into text and the null would be lost.
        for (int i : padded)
            if (!values::isNull(r->values[i]))
                r->values[i] = withoutPadding(r->values[i].toString());
        // Runs after the padding is gone and before the record is added: when it throws, the
        // current record is not in the list but the earlier ones are.
        if (rowRead)
            rowRead(*r);
        records.push_back(std::move(r));
    }
    // next() returns false both at the end of the rows and on a failure, so only this check tells
    // a complete result from one cut short.
    if (q.lastError().isValid())
        Connection::throwError(q.lastError(), q.lastQuery(), connection->subject());
    // Has to wait for the last row, since the first non-null value of a column may be there.
    typeUndeclaredColumns(defs, records);
}

void readRecords(RowStream& rows, const std::vector<FieldDef>& described, std::vector<FieldDef>& defs,
                 std::vector<RecordPtr>& records)
{
    // A copy, because the typing at the end changes the definitions while the caller's description
    // must keep its Unknown columns for the next run.
    defs = described;
    const int width = int(defs.size());
    while (rows.next()) {
        auto r = std::make_shared<Record>();
        r->values.resize(width);
        for (int i = 0; i < width; ++i)
            r->values[i] = rows.driverValue(i);
        records.push_back(std::move(r));
    }
    typeUndeclaredColumns(defs, records);
}

} // namespace db
