#include "platform/db/datasets/SqlQuery.h"

#include "platform/db/bulk/BoundValue.h"
#include "platform/db/connection/Connection.h"
#include "platform/db/datasets/RowWriter.h"
#include "platform/db/datasets/SqlText.h"
#include "platform/db/values/Values.h"

#include <QRegularExpression>
#include <QSqlError>
#include <QSqlField>
#include <QSqlRecord>
#include <QSqlResult>

#include <algorithm>


namespace db {

namespace {

// Copies of kept rows: the data set gives each record an id of its own and may change its values.
std::vector<RecordPtr> copiesOf(const std::vector<RecordPtr>& records)
{
    std::vector<RecordPtr> copies;
    copies.reserve(records.size());
    for (const RecordPtr& r : records) {
        auto c = std::make_shared<Record>();
        c->values = r->values;
        copies.push_back(std::move(c));
    }
    return copies;
}

} // namespace

size_t TextSampleHash::operator()(const QString& text) const noexcept
{
    constexpr qsizetype kProbek = 64;
    const qsizetype n = text.size();
    const qsizetype krok = std::max<qsizetype>(1, n / kProbek);
    size_t h = std::hash<qsizetype>{}(n);
    for (qsizetype i = 0; i < n; i += krok)
        h = h * 1099511628211ULL ^ text[i].unicode();
    // The end of a text, where the conditions of similar statements often part.
    for (qsizetype i = std::max<qsizetype>(0, n - 16); i < n; ++i)
        h = h * 1099511628211ULL ^ text[i].unicode();
    return h;
}

SqlQuery::SqlQuery(Connection* connection, QObject* parent) : DataSet(parent), m_connection(connection) {}

SqlQuery::~SqlQuery() = default;

void SqlQuery::SetConnection(Connection* connection)
{
    Close();
    m_writer.reset();
    // The same connection again keeps the prepared statement: a module that sets its queries'
    // connection for every file it reads would otherwise prepare each statement once a file.
    // prepared() still prepares anew when the connection has been reopened since.
    if (connection == m_connection)
        return;
    m_connection = connection;
    m_statement.drop();
    m_keptTexts.clear();
    m_keptResults.clear();
}

QString SqlQuery::DatabaseName() const
{
    return m_connection ? m_connection->alias() : QString();
}

void SqlQuery::SetSQL(const QString& sql)
{
    Close();
    m_sql = sql;
    m_writer.reset();
    rebuildParameters();
}

void SqlQuery::rebuildParameters()
{
    std::vector<Macro> macros;
    for (const QString& name : namesIn(m_macroNamesOf, m_sql, &sqltext::macroNames)) {
        Macro m(this, name);
        if (Macro* old = FindMacro(name))
            m.m_value = old->m_value;
        macros.push_back(m);
    }
    m_macros = std::move(macros);
    std::vector<Param> params;
    for (const QString& name : namesIn(m_paramNamesOf, ExpandedSQL(), &sqltext::parameterNames)) {
        Param* old = FindParam(name);
        params.push_back(old ? *old : Param(name));
    }
    m_params = std::move(params);
}

QStringList SqlQuery::namesIn(NamesOfText& known, const QString& sql, QStringList (*names)(const QString&)) const
{
    if (!m_keepStatements)
        return names(sql);
    auto it = known.find(sql);
    if (it == known.end())
        it = known.emplace(sql, names(sql)).first;
    return it->second;
}

QString SqlQuery::ExpandedSQL() const
{
    if (m_macros.empty())
        return m_sql;
    QMap<QString, QString> values;
    for (const Macro& m : m_macros)
        values.insert(m.m_name, m.m_value);
    return sqltext::expandMacros(m_sql, values);
}

Param& SqlQuery::Params(int index)
{
    if (index < 0 || index >= int(m_params.size()))
        throw Error(QStringLiteral("%1: Parameter index out of range").arg(Name()));
    return m_params[size_t(index)];
}

Param* SqlQuery::FindParam(const QString& name)
{
    // The names are unique regardless of case, so a name spelled as in the statement is the one
    // match; the case-blind comparison is left for the rest, and only for names of the same length.
    for (Param& p : m_params)
        if (p.Name() == name)
            return &p;
    for (Param& p : m_params)
        if (p.Name().size() == name.size() && p.Name().compare(name, Qt::CaseInsensitive) == 0)
            return &p;
    return nullptr;
}

Param& SqlQuery::ParamByName(const QString& name)
{
    Param* p = FindParam(name);
    if (!p)
        throw Error(QStringLiteral("%1: Parameter '%2' not found").arg(Name(), name));
    return *p;
}

Macro& SqlQuery::Macros(int index)
{
    if (index < 0 || index >= int(m_macros.size()))
        throw Error(QStringLiteral("%1: Macro index out of range").arg(Name()));
    return m_macros[size_t(index)];
}

Macro* SqlQuery::FindMacro(const QString& name)
{
    for (Macro& m : m_macros)
        if (m.m_name.compare(name, Qt::CaseInsensitive) == 0)
            return &m;
    return nullptr;
}

Macro& SqlQuery::MacroByName(const QString& name)
{
    Macro* m = FindMacro(name);
    if (!m)
        throw Error(QStringLiteral("%1: Macro '%2' not found").arg(Name(), name));
    return *m;
}

void Macro::SetValue(const QString& value)
{
    if (value == m_value)
        return;
    m_value = value;
    m_owner->macroChanged();
}

void SqlQuery::macroChanged()
{
    Close();
    m_writer.reset();
    rebuildParameters();
}

QSqlQuery& SqlQuery::prepared()
{
    if (!m_connection || !m_connection->isOpen())
        throw Error(QStringLiteral("%1: no open database").arg(Name()));
    const QString expanded = ExpandedSQL();
    if (m_keepStatements && m_statement.key() != expanded)
        takeKeptStatement(expanded);
    const bool fresh = !m_statement.serves(m_connection, expanded);
    if (fresh) {
        const sqltext::Positional positional = sqltext::toPositional(expanded);
        m_statement.prepare(m_connection, expanded, m_connection->engineSql(positional.sql), expanded);
        m_positionalParams.clear();
        for (const QString& name : positional.order)
            m_positionalParams.push_back(int(&ParamByName(name) - m_params.data()));
    }
    QSqlQuery& query = m_statement.query();
    for (int i = 0; i < int(m_positionalParams.size()); ++i) {
        const Param& p = m_params[size_t(m_positionalParams[size_t(i)])];
        if (!p.Bound())
            throw Error(QStringLiteral("%1: No value for parameter '%2'").arg(Name(), p.Name()));
        const QVariant value = m_connection->toEngineValue(p.Value());
        if (!fresh && sameBoundValue(query.boundValue(i), value))
            continue;
        query.bindValue(i, value);
    }
    return query;
}

void SqlQuery::takeKeptStatement(const QString& expanded)
{
    if (!m_statement.key().isEmpty()) {
        KeptText& current = m_keptTexts[m_statement.key()];
        std::swap(current.statement, m_statement);
        std::swap(current.positionalParams, m_positionalParams);
    }
    m_statement.drop();
    m_positionalParams.clear();
    if (auto it = m_keptTexts.find(expanded); it != m_keptTexts.end()) {
        std::swap(it->second.statement, m_statement);
        std::swap(it->second.positionalParams, m_positionalParams);
        m_keptTexts.erase(it);
    }
}

void SqlQuery::SetKeepStatements(bool keep)
{
    m_keepStatements = keep;
    if (!keep) {
        m_keptTexts.clear();
        m_macroNamesOf.clear();
        m_paramNamesOf.clear();
    }
}

void SqlQuery::SetKeepResults(bool keep)
{
    m_keepResults = keep;
    if (!keep)
        m_keptResults.clear();
}

QVariantList SqlQuery::paramValues() const
{
    QVariantList values;
    values.reserve(qsizetype(m_params.size()));
    for (const Param& p : m_params)
        values << (p.Bound() ? p.Value() : QVariant());
    return values;
}

void SqlQuery::SetOutsideStatements(bool outside)
{
    if (outside == m_outsideStatements)
        return;
    m_outsideStatements = outside;
    // A statement prepared before was not checked: prepare it again under the guard. The records
    // of an open query are already read, so it stays open.
    m_statement.drop();
    m_keptTexts.clear();
}

void SqlQuery::runStatement(const std::function<void(OutsideStatementGuard*)>& statement)
{
    if (!m_outsideStatements) {
        statement(nullptr);
        return;
    }
    OutsideStatementGuard guard(m_connection, ExpandedSQL(), Name());
    try {
        statement(&guard);
    } catch (const Error&) {
        // A statement stopped at the deadline may see refusals on its way out: the time decides.
        guard.throwIfStopped(true);
        guard.throwIfRefused();
        throw;
    }
    guard.throwIfStopped();
}

void SqlQuery::ExecSQL()
{
    runStatement([this](OutsideStatementGuard*) {
        QSqlQuery& q = prepared();
        if (!q.exec())
            Connection::throwError(q.lastError(), m_statement.key(), m_connection->subject());
        m_rowsAffected = m_countRows ? q.numRowsAffected() : 0;
        q.finish();
        m_connection->statementRanOutsideTransaction();
    });
}

void SqlQuery::openData(std::vector<FieldDef>& defs, std::vector<RecordPtr>& records)
{
    QString keptSql;
    QVariantList keptValues;
    if (m_keepResults) {
        keptSql = ExpandedSQL();
        keptValues = paramValues();
        for (const KeptResult& k : m_keptResults)
            if (k.sql == keptSql && k.values == keptValues) {
                defs = k.defs;
                records = copiesOf(k.records);
                return;
            }
    }
    runStatement([&](OutsideStatementGuard* guard) {
        QSqlQuery& q = prepared();
        q.setForwardOnly(true);
        if (!q.exec())
            Connection::throwError(q.lastError(), m_statement.key(), m_connection->subject());
        try {
            RowCounter counter;
            if (guard)
                counter = [guard](const Record& r) { guard->countRow(r); };
            std::vector<FieldDef>* kept = nullptr;
            if (m_keepColumns) {
                if (m_keptColumnsSql != m_statement.key()) {
                    m_keptColumns.clear();
                    m_keptColumnsSql = m_statement.key();
                }
                kept = &m_keptColumns;
            }
            readRecords(q, m_connection, m_statement.key(), defs, records, counter, kept);
        } catch (...) {
            q.finish();
            throw;
        }
        q.finish();
        m_rowBytes = guard ? guard->rowBytes() : 0;
    });
    if (m_keepResults)
        m_keptResults.push_back({keptSql, keptValues, defs, copiesOf(records)});
    if (m_connection->engine() == Engine::Firebird && !m_connection->inTransaction() && !m_connection->keepsServerTransaction()) {
        // Outside a transaction the server keeps a select's own transaction open with the prepared
        // statement: drop it, so that the next opening sees what others committed meanwhile. Inside
        // one (or a run's kept one) the statement stays prepared for the next opening in it.
        m_statement.drop();
    }
    if (m_requestLive && m_connection) {
        m_writer.reset();
        writer().bindFields(defs);
    }
}

void SqlQuery::closeData()
{
    if (m_statement.query().isActive())
        m_statement.query().finish();
    // The rows counted against the limits of outside code are given back with the rows.
    if (m_rowBytes > 0)
        if (StatementLimits* limits = StatementLimits::current())
            limits->rowsRead(-m_rowBytes);
    m_rowBytes = 0;
}

QString SqlQuery::UpdateTable() const
{
    if (!m_updateTable.isEmpty())
        return m_updateTable;
    static const QRegularExpression from(QStringLiteral("\\bFROM\\s+\"?([A-Za-z_][A-Za-z0-9_$]*(?:\\.[A-Za-z]+)?)\"?"),
                                         QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = from.match(ExpandedSQL());
    return m.hasMatch() ? m.captured(1) : QString();
}

RowWriter& SqlQuery::writer()
{
    if (!m_writer) {
        const QString table = UpdateTable();
        if (table.isEmpty())
            throw Error(QStringLiteral("%1: the query has no table to write to").arg(Name()));
        m_writer = std::make_unique<RowWriter>(m_connection, table, m_connection->primaryKey(table));
    }
    return *m_writer;
}

void SqlQuery::insertRecord(Record& record)
{
    writer().insert(record, [this](int f) { return Fields(f).ReadOnly(); });
}

void SqlQuery::updateRecord(const Record& before, Record& after)
{
    writer().update(before, after);
}

void SqlQuery::deleteRecord(const Record& record)
{
    writer().remove(record);
}

bool SqlQuery::acceptRecord(const Record&) const
{
    // A detail query selects its records through its parameters.
    return true;
}

void SqlQuery::masterChanged()
{
    // The parameters named after master fields take the master's current values.
    DataSet* master = MasterSource();
    if (!master || !master->Active())
        return;
    const QVariantList values = masterValues();
    const QStringList& names = detailFieldNames();
    for (int i = 0; i < names.size() && i < values.size(); ++i)
        if (Param* p = FindParam(names[i]))
            p->SetValue(values[i]);
    Close();
    Open();
}

} // namespace db
