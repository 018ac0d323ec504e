#pragma once
// A query on a connection: its SQL text with named parameters (always bound) and macros (program-built
// fragments, "0=0" until set). Open() reads the whole result into the data set; ExecSQL() runs a
// statement. A live query (one table, no joins) writes posted records back to its table.

#include "platform/db/connection/Connection.h"
#include "platform/db/datasets/DataSet.h"
#include "platform/db/datasets/KeptQuery.h"
#include "platform/db/datasets/Param.h"
#include "platform/db/datasets/ResultReader.h"

#include <QSqlQuery>

#include <functional>
#include <memory>
#include <unordered_map>

namespace db {

class OutsideStatementGuard;
class RowWriter;

// The hash of a statement's text from its length and a few dozen of its characters spread over
// it: the texts a query keeps are long and few, told apart by equality, so a pass over the whole
// of each at every switch is not worth it.
struct TextSampleHash {
    size_t operator()(const QString& text) const noexcept;
};

class SqlQuery : public DataSet {
    Q_OBJECT
public:
    explicit SqlQuery(Connection* connection = nullptr, QObject* parent = nullptr);
    ~SqlQuery() override;

    Connection* connection() const { return m_connection; }
    void SetConnection(Connection* connection);
    QString DatabaseName() const override;

    // Setting the text closes the query; parameters and macros of the same names keep their values.
    void SetSQL(const QString& sql);
    const QString& SQL() const { return m_sql; }
    // The text with its macros expanded, as it is sent to the engine.
    QString ExpandedSQL() const;

    int ParamCount() const { return int(m_params.size()); }
    Param& Params(int index);
    Param* FindParam(const QString& name);
    Param& ParamByName(const QString& name);

    int MacroCount() const { return int(m_macros.size()); }
    Macro& Macros(int index);
    Macro* FindMacro(const QString& name);
    Macro& MacroByName(const QString& name);

    void ExecSQL();
    // The rows the last ExecSQL touched; 0 while the query does not count them.
    int RowsAffected() const { return m_rowsAffected; }
    // Whether ExecSQL asks the engine how many rows it touched (it does unless told): on the server
    // the question is one more round trip for every statement, which a writer of many rows that
    // never reads the count (the verification's error rows) need not make.
    void SetCountRows(bool count) { m_countRows = count; }

    // The text comes from outside the program (a rule script may set it): each opening and
    // execution runs under an OutsideStatementGuard, whoever starts it.
    void SetOutsideStatements(bool outside);
    bool OutsideStatements() const { return m_outsideStatements; }
    // A query opened over and over with one text, on tables that keep their shape while the program
    // runs (the verification's rules and report rows), keeps the description of its columns: the
    // server's driver would otherwise ask its catalogue once per column at every opening.
    void SetKeepColumns(bool keep) { m_keepColumns = keep; }
    // A query given several texts in turn, the same ones over and over (a set's verification: one
    // text a rule, every report of the set), keeps a statement prepared for each text it ran, not
    // only for the last; they are let go when keeping ends. On the server one serves within the
    // transaction it was prepared in (a TransactionRun keeps that across commits).
    void SetKeepStatements(bool keep);
    // A query opened again and again with a few texts and values, on tables nobody changes while it
    // keeps them (the rules of a set's verification, one selection a report type), gives the rows
    // it read the first time for a text and its values again instead of reading them anew; they
    // are let go when keeping ends.
    void SetKeepResults(bool keep);

    // Live results: posted records go to the query's single table, by that table's primary key.
    void SetRequestLive(bool live) { m_requestLive = live; }
    bool RequestLive() const { return m_requestLive; }
    // The table a live query writes to, when it is not the one after FROM.
    void SetUpdateTable(const QString& table) { m_updateTable = table; }
    QString UpdateTable() const;

protected:
    void openData(std::vector<FieldDef>& defs, std::vector<RecordPtr>& records) override;
    void closeData() override;
    void insertRecord(Record& record) override;
    void updateRecord(const Record& before, Record& after) override;
    void deleteRecord(const Record& record) override;
    bool canModifyRecords() const override { return m_requestLive; }
    void masterChanged() override;
    bool acceptRecord(const Record& record) const override;

    QSqlQuery& prepared();

private:
    friend class Macro;
    void macroChanged();
    void rebuildParameters();
    RowWriter& writer();
    // Runs the statement, under an OutsideStatementGuard (given to it) when the text is from outside.
    void runStatement(const std::function<void(OutsideStatementGuard*)>& statement);

    Connection* m_connection = nullptr;
    QString m_sql;
    std::vector<Param> m_params;
    std::vector<Macro> m_macros;
    bool m_requestLive = false;
    bool m_outsideStatements = false;
    bool m_keepColumns = false;
    QString m_keptColumnsSql;
    std::vector<FieldDef> m_keptColumns;
    QString m_updateTable;
    int m_rowsAffected = 0;
    bool m_countRows = true;
    // The bytes of the rows read that count against the limits of outside code (StatementLimits.h).
    qint64 m_rowBytes = 0;
    KeptQuery m_statement;  // prepared for the expanded text
    std::vector<int> m_positionalParams;  // the parameter bound to each "?"
    // While statements are kept: those of the other texts, by expanded text.
    struct KeptText {
        KeptQuery statement;
        std::vector<int> positionalParams;
    };
    bool m_keepStatements = false;
    std::unordered_map<QString, KeptText, TextSampleHash> m_keptTexts;
    // While statements are kept: the macro and parameter names found in each text.
    using NamesOfText = std::unordered_map<QString, QStringList, TextSampleHash>;
    NamesOfText m_macroNamesOf, m_paramNamesOf;
    QStringList namesIn(NamesOfText& known, const QString& sql, QStringList (*names)(const QString&)) const;
    // Makes the statement kept for `expanded` the current one, the current one kept by its text.
    void takeKeptStatement(const QString& expanded);
    std::unique_ptr<RowWriter> m_writer;
    // While results are kept: the columns and rows read for each text and its values.
    struct KeptResult {
        QString sql;
        QVariantList values;
        std::vector<FieldDef> defs;
        std::vector<RecordPtr> records;
    };
    bool m_keepResults = false;
    std::vector<KeptResult> m_keptResults;
    QVariantList paramValues() const;
};


} // namespace db
