#pragma once
// The rows a read gave, as the engine holds them, kept as one string of bytes, and a later read's
// rows compared with them as they come: two reads gave the same rows in the same order exactly
// when their bytes are the same. On SQLite only: a value the engine does not give in place (every
// value on the server) leaves a record void, and a void record matches nothing.

#include <QByteArray>

namespace db {
class RowStream;
} // namespace db

class ZapisWierszy {
public:
    // Adds the first `kolumn` columns of the stream's current row.
    void Dodaj(const db::RowStream& wiersz, int kolumn);
    bool Wazny() const { return m_wazny; }

private:
    friend class PorownanieWierszy;
    QByteArray m_bajty;
    bool m_wazny = true;
};

class PorownanieWierszy {
public:
    explicit PorownanieWierszy(const ZapisWierszy& wzor) : m_wzor(wzor) {}
    // Compares the first `kolumn` columns of the stream's current row with the record's next row;
    // false from the first difference on.
    bool Dodaj(const db::RowStream& wiersz, int kolumn);
    // Whether the rows compared were the record's rows, all of them.
    bool TakieSame() const { return m_zgodne && m_wzor.m_wazny && m_pozycja == m_wzor.m_bajty.size(); }

private:
    const ZapisWierszy& m_wzor;
    qsizetype m_pozycja = 0;
    bool m_zgodne = true;
};
