#pragma once
// A select of the program's own text kept prepared and read forward one row at a time, each value
// as a data set's field of the column gives it (SqlQuery's Field::Value: the column's type from the
// declaration or the engine, fixed-length text without its padding, an undeclared column typed by
// its first value), without the records a data set keeps. For copying many rows straight into a
// file: the same values, none held in between. On SQLite the rows are read through the engine's
// own interface (RowStream, each value as the SQL driver makes it); on the server through the
// driver, the statement prepared once in each transaction.

#include "platform/db/bulk/KeptStream.h"
#include "platform/db/bulk/RowStream.h"
#include "platform/db/datasets/Field.h"
#include "platform/db/datasets/KeptQuery.h"
#include "platform/db/datasets/SqlText.h"

#include <QString>
#include <QVariantMap>

#include <memory>
#include <vector>

namespace db {

class Connection;

class ForwardQuery {
public:
    // Parameters are named ":NAME" in the text, as a query's are.
    ForwardQuery(Connection* connection, const QString& sql);
    ~ForwardQuery();
    ForwardQuery(const ForwardQuery&) = delete;
    ForwardQuery& operator=(const ForwardQuery&) = delete;

    // Runs the statement with the parameters' values (names of any case); a failure, or a
    // parameter without a value, throws db::Error. The rows of an earlier run are let go.
    void open(const QVariantMap& parameters);
    // Moves to the next row: false after the last one; a failed read throws db::Error.
    bool next();
    void close();

    // The column of the name (any case) in the result of the last run; -1 for none.
    int indexOf(const QString& name) const;
    int columnCount() const { return int(m_columns.size()); }
    // The field type of a column (Unknown for an undeclared one before its first value).
    FieldType type(int column) const { return m_columns[size_t(column)].type; }
    // Counts the descriptions of the result's columns that differed from the one before:
    // positions of columns found for one count hold while it stays.
    int descriptions() const { return m_descriptions; }

    // A column's value in the current row: a null QVariant for null, else the value converted to
    // the column's type.
    QVariant value(int column);
    // Whether the column is null in the current row, as a field tells it: before its conversion.
    bool isNull(int column) const;

private:
    struct Column {
        FieldDef def;
        FieldType type = FieldType::Unknown;   // def.type, or that of the first value when undeclared
    };
    // The engine's value of the column, fixed-length text without its padding.
    QVariant raw(int column) const;
    // value() on SQLite, from the engine's cell.
    QVariant sqliteValue(Column& c, int column);
    // The engine's value in the column's type (padded: fixed-length text, its padding dropped).
    static QVariant typed(Column& c, QVariant raw, bool padded);
    // Takes the description of the run's columns, counting it when it differs from the last.
    void describe(std::vector<FieldDef> defs);

    Connection* m_connection;
    QString m_sql;
    // SQLite: the stream of the current run and the statement it reads with.
    KeptStream m_kept;
    std::unique_ptr<RowStream> m_rows;
    // The server: the statement kept for its transaction.
    sqltext::Positional m_positional;
    KeptQuery m_statement;
    bool m_described = false;

    std::vector<Column> m_columns;
    int m_descriptions = 0;
};

} // namespace db
