#pragma once
// A memory table filled in one pass and linked to a master record by record: each record is put
// in the group of the master record it belongs to when it is added, so following the master's
// current record swaps in that record's group instead of scanning or keying every record. The
// print walks lists of many thousand rows under their masters, and the sums under their lists,
// through these links. Records of one master are best added one after another: the group is then
// a stretch of the table's records.

#include "platform/db/datasets/MemTable.h"

#include <QHash>
#include <QVector>

#include <vector>

class TZbiorWgKlucza : public db::MemTable {
    Q_OBJECT
public:
    explicit TZbiorWgKlucza(const QString& nazwa, QObject* parent = nullptr);

    // Opens the table empty with its fields (defined by AddField while closed).
    void Otworz();
    // A record with these values (in field order), not yet in the table.
    db::RecordPtr NowyWiersz(const QVector<QVariant>& wartosci);
    // Puts the record in the table, under the master record `idMastera` (ignored without a master).
    void DodajWiersz(const db::RecordPtr& wiersz, quint64 idMastera = 0);
    // After the last record: with a master, the table shows the group of the master's current
    // record (`pola`: the fields the two share); without one, every record.
    void Powiaz(db::DataSet* master, const QStringList& pola);
    void Zamknij();

protected:
    void masterChanged() override;
    bool acceptRecord(const db::Record& record) const override;

private:
    std::vector<db::RecordPtr> m_wszystkie;
    // A master's records as a stretch of m_wszystkie (first, count), or, when they were not added
    // together, a list of their own.
    QHash<quint64, std::pair<size_t, size_t>> m_zakresy;
    QHash<quint64, std::vector<db::RecordPtr>> m_rozproszone;
    quint64 m_ostatniMaster = 0;
    bool m_saRekordy = false;
    db::DataSet* m_master = nullptr;
};
