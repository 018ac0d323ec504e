#pragma once
// A dictionary's row that follows the current row of a printed dataset: the dictionary is read
// once, indexed by its key, and the matching row (or none) is all its view holds while the master
// stands on a row. A master row without a matching entry prints an empty name.

#include <QHash>
#include <QMetaObject>
#include <QObject>
#include <QString>
#include <QStringList>

namespace db {
class DataSet;
class MemTable;
class SqlQuery;
} // namespace db

class TSlownikGrP : public QObject {
    Q_OBJECT
public:
    // The view takes the name of the dictionary's query.
    explicit TSlownikGrP(db::SqlQuery* zrodlo, QObject* owner = nullptr);
    ~TSlownikGrP() override;

    db::SqlQuery* Zrodlo() const { return m_zrodlo; }
    db::MemTable* Widok() const { return m_widok; }
    db::DataSet* Pan() const { return m_pan; }

    // Follows the master's rows by the fields (the same names in both); the dictionary is open.
    void Powiaz(db::DataSet* pan, const QStringList& pola);
    void Odlacz();
    void Zamknij();
    // The view onto the master's current row.
    void Odswiez();

private:
    db::SqlQuery* m_zrodlo;
    db::MemTable* m_widok;
    db::DataSet* m_pan = nullptr;
    QStringList m_pola;
    QList<int> m_polaPana;
    QHash<QString, int> m_indeks;   // key -> row of the dictionary (its first valid one)
    QMetaObject::Connection m_polaczenie;
};
