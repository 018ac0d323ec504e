#pragma once
// A memory table filled in one pass and linked to a master by key: its records are kept grouped by
// the key, so following the master's current record swaps in that record's group instead of
// scanning every record. The print walks lists of many thousand rows under their masters, and the
// sums under their lists, through these links.

#include "platform/db/MemTable.h"

#include <QHash>
#include <QStringList>
#include <QVector>

#include <vector>

class TZbiorWgKlucza : public db::MemTable {
    Q_OBJECT
public:
    explicit TZbiorWgKlucza(const QString& nazwa, QObject* parent = nullptr);

    // Opens the table empty with its fields (defined by AddField while closed).
    void Otworz();
    // Appends a record with these values (in field order) without any event.
    void DodajWiersz(const QVector<QVariant>& wartosci);
    // After the last record: with a master, the table follows its current record by the fields of
    // equal names `pola`; without one, every record is shown.
    void Powiaz(db::DataSet* master, const QStringList& pola);
    void Zamknij();

protected:
    void masterChanged() override;
    bool acceptRecord(const db::Record& record) const override;

private:
    QString KluczMastera() const;

    std::vector<db::RecordPtr> m_wszystkie;
    QHash<QString, std::vector<db::RecordPtr>> m_grupy;
    QStringList m_pola;
    db::DataSet* m_master = nullptr;
};

namespace zbior_wg_klucza {
// The key of a set of values: their trimmed texts joined by a separator no code holds.
QString Klucz(const QVector<QVariant>& wartosci);
} // namespace zbior_wg_klucza
