#pragma once
// A member table as a read-only data set: grids, filters, Locate and look-ups over its live records,
// in the file's order or one made in memory. No index file is ever written beside the table.

#include "platform/db/datasets/DataSet.h"
#include "platform/dbf/Dbf.h"

#include <QHash>

#include <functional>
#include <memory>
#include <vector>

namespace dbf {

class Table : public db::DataSet {
    Q_OBJECT
public:
    explicit Table(QObject* parent = nullptr);
    ~Table() override;

    // The .DBF file; setting it closes the table. Opening reads and checks the whole file
    // (dbf::Error on a fault) and decodes its values.
    void SetFileName(const QString& path);
    const QString& FileName() const { return m_fileName; }
    // Where an opening takes its checked file from; by default each opening reads and checks the
    // file anew. A source that hands out the same reader again (one kept open meanwhile) also gives
    // the values decoded at the opening before, the file being the same.
    using ReaderSource = std::function<std::shared_ptr<const Reader>(const QString& path)>;
    void SetReaderSource(ReaderSource source) { m_source = std::move(source); }

    // The order of the records: ";"-separated field names, or a dBASE key expression of fields
    // joined by "+" ("RODZ+DZIAL+ROZDZIAL"), which orders by the fields' texts as the file holds
    // them, one after another. Empty: the file's order.
    void SetIndexFieldNames(const QString& order);
    const QString& IndexFieldNames() const { return m_order; }
    // Ranges over the leading order fields (inclusive); under an expression order the bounds are
    // one text each, compared with the start of the key.
    void SetRange(const QVariantList& start, const QVariantList& end);
    void CancelRange();

    // Field types: C String (fixed width), N Integer, LargeInt or Float as the reader decodes it,
    // F Float, D Date, L String of the flag "T"/"N", M Memo.
    static db::FieldType fieldType(const Field& field);

protected:
    void openData(std::vector<db::FieldDef>& defs, std::vector<db::RecordPtr>& records) override;
    void closeData() override;
    bool canModifyRecords() const override { return false; }
    int compareRecords(const db::Record& a, const db::Record& b) const override;
    bool hasOrder() const override { return !m_orderFields.empty(); }
    bool acceptRecord(const db::Record& record) const override;

private:
    void resolveOrder(const std::vector<db::RecordPtr>& records);
    int compareKey(const db::Record& record, const QVariantList& bound) const;
    void applyRange(bool ranged, const QVariantList& start, const QVariantList& end);

    QString m_fileName;
    QString m_order;
    bool m_expression = false;
    std::vector<int> m_orderFields;
    QHash<quint64, QString> m_keys;   // expression keys by record id
    std::shared_ptr<const Reader> m_reader;
    ReaderSource m_source;
    // The values of the live records as decoded from the reader they came from, kept while another
    // holder keeps that reader.
    std::weak_ptr<const Reader> m_decodedFrom;
    std::vector<QVector<QVariant>> m_decoded;
    bool m_ranged = false;
    QVariantList m_rangeStart, m_rangeEnd;
};

} // namespace dbf
