/*
 * Serves the live records of a dBASE table to the data set as in-memory records, with an order and
 * a range worked out in memory. Opening takes a reader, decodes its values or reuses those already
 * decoded from that same reader, builds fresh records and then resolves the order. The comparison
 * and acceptance overrides read the order fields, expression keys and range bounds kept here, so
 * changing the order or the range of an open table ends in reselect().
 */
#include "platform/dbf/Table.h"

#include "platform/db/values/Values.h"
#include "platform/text/PolishText.h"

#include <QFileInfo>

namespace dbf {

Table::Table(QObject* parent) : db::DataSet(parent) {}

Table::~Table() = default;

void Table::SetFileName(const QString& path)
{
    Close();
    m_fileName = path;
    m_decodedFrom.reset();
    m_decoded.clear();
}

db::FieldType Table::fieldType(const Field& field)
{
    switch (field.type) {
    case 'N':
        // Nine characters hold at most 999999999, which fits 32 bits; ten could exceed 2147483647,
        // so widths 10 to 19 become LargeInt.
        if (field.decimals == 0 && field.length <= 19)
            return field.length <= 9 ? db::FieldType::Integer : db::FieldType::LargeInt;
        return db::FieldType::Float;
    case 'F': return db::FieldType::Float;
    case 'D': return db::FieldType::Date;
    case 'M': return db::FieldType::Memo;
    default: return db::FieldType::String;
    }
}

void Table::openData(std::vector<db::FieldDef>& defs, std::vector<db::RecordPtr>& records)
{
    std::shared_ptr<const Reader> reader = m_source ? m_source(m_fileName) : std::make_shared<const Reader>(m_fileName);
    const std::vector<Field>& fields = reader->fields();
    for (const Field& f : fields) {
        db::FieldDef d;
        d.name = f.name;
        d.type = fieldType(f);
        d.size = d.type == db::FieldType::String ? f.length : 0;
        d.padded = f.type == 'C';
        d.readOnly = true;
        defs.push_back(d);
    }
    // An expired weak pointer locks to null, so a new reader that happens to reuse the old address
    // is not mistaken for the old one.
    if (m_decodedFrom.lock() != reader) {
        m_decoded.clear();
        m_decoded.reserve(size_t(reader->recordCount()));
        for (int i = 0; i < reader->recordCount(); ++i) {
            QVector<QVariant>& values = m_decoded.emplace_back(qsizetype(fields.size()));
            for (size_t f = 0; f < fields.size(); ++f)
                values[qsizetype(f)] = reader->value(i, int(f));
        }
        m_decodedFrom = reader;
    }
    // New records every opening (bookmarks of the one before do not carry over); their values are
    // shared with the kept ones until written.
    records.reserve(m_decoded.size());
    for (const QVector<QVariant>& values : m_decoded) {
        auto r = std::make_shared<db::Record>();
        r->id = nextRecordId();
        r->values = values;
        records.push_back(std::move(r));
    }
    // m_reader has to be set before resolveOrder(), which looks the field names up in it and
    // leaves the order empty when it is null.
    m_reader = std::move(reader);
    resolveOrder(records);
}

void Table::closeData()
{
    // Nobody else holds the reader: no later opening gets it again.
    if (m_reader.use_count() == 1) {
        m_decodedFrom.reset();
        m_decoded.clear();
    }
    // With another holder left, m_decodedFrom can still be locked after this reset, and an opening
    // with the same reader skips the decoding.
    m_reader.reset();
    m_keys.clear();
    m_orderFields.clear();
}

void Table::resolveOrder(const std::vector<db::RecordPtr>& records)
{
    m_orderFields.clear();
    m_keys.clear();
    // One "+" anywhere makes the whole order an expression. A single field name has none, so it is
    // compared by typed value and not by text.
    m_expression = m_order.contains(QLatin1Char('+'));
    if (!m_reader)
        return;
    for (const QString& part : m_order.split(m_expression ? QLatin1Char('+') : QLatin1Char(';'), Qt::SkipEmptyParts)) {
        const QString name = part.trimmed();
        const int f = m_reader->fieldIndex(name);
        if (f < 0)
            throw Error(QStringLiteral("Tabela \"%1\" nie ma pola \"%2\".").arg(QFileInfo(m_fileName).fileName(), name));
        m_orderFields.push_back(f);
    }
    if (!m_expression)
        return;
    // Records stand in the reader's order: the i-th record is the reader's i-th live record.
    for (size_t i = 0; i < records.size(); ++i) {
        QString key;
        for (int f : m_orderFields)
            key += m_reader->rawText(int(i), f);
        m_keys.insert(records[i]->id, key);
    }
}

void Table::SetIndexFieldNames(const QString& order)
{
    m_order = order;
    // On a closed table the order is only stored; openData() resolves it, and an unknown field
    // name throws there.
    if (Active()) {
        resolveOrder(allRecords());
        reselect();
    }
}

int Table::compareRecords(const db::Record& a, const db::Record& b) const
{
    if (m_expression)
        return text::compareCollated(m_keys.value(a.id), m_keys.value(b.id));
    for (int f : m_orderFields)
        if (const int c = db::values::compare(a.values.value(f), b.values.value(f)))
            return c;
    return 0;
}

int Table::compareKey(const db::Record& record, const QVariantList& bound) const
{
    if (m_expression) {
        if (bound.isEmpty())
            return 0;
        // Only as much of the key as the bound is long takes part: bound "01" equals key "0123",
        // so "01" as both start and end selects the keys beginning with it.
        const QString start = bound.front().toString();
        return text::compareCollated(QStringView(m_keys.value(record.id)).left(start.size()), start);
    }
    // The shorter list ends the comparison: one bound under the order "A;B" tests A and leaves B
    // free.
    for (size_t i = 0; i < m_orderFields.size() && qsizetype(i) < bound.size(); ++i) {
        const int f = m_orderFields[i];
        if (const int c = db::values::compare(record.values.value(f), Fields(f).convert(bound[qsizetype(i)])))
            return c;
    }
    return 0;
}

void Table::SetRange(const QVariantList& start, const QVariantList& end)
{
    applyRange(true, start, end);
}

void Table::CancelRange()
{
    if (m_ranged)
        applyRange(false, {}, {});
}

void Table::applyRange(bool ranged, const QVariantList& start, const QVariantList& end)
{
    m_ranged = ranged;
    m_rangeStart = start;
    m_rangeEnd = end;
    if (Active())
        reselect();
}

bool Table::acceptRecord(const db::Record& record) const
{
    if (!db::DataSet::acceptRecord(record))
        return false;
    // An empty bound list compares as 0 and so leaves its side of the range open.
    return !m_ranged || (compareKey(record, m_rangeStart) >= 0 && compareKey(record, m_rangeEnd) <= 0);
}

} // namespace dbf
