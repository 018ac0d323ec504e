#pragma once
// The texts of the five comparison queries, kept as numbered lines: each print rewrites the lines
// the comparison mode decides, by their numbers, and the other lines keep their text. The report
// identifiers are parameters (:IDSPRAWL, :IDSPRAWP); the classification key comes from the row
// list's current row (:DZIAL, :ROZDZIAL, :PAR, :PAR4).

#include <QString>
#include <QStringList>

enum class ZapytaniePorownania { Paragrafy, RxLeft, RxLeft_1, RxRight, RxRight_1 };

class TLinieSql {
public:
    explicit TLinieSql(QStringList linie = {}) : m_linie(std::move(linie)) {}
    // Line `nr` (from 0) becomes `tekst`; the text grows with empty lines when shorter.
    void Ustaw(int nr, const QString& tekst);
    QString Linia(int nr) const { return nr >= 0 && nr < m_linie.size() ? m_linie[nr] : QString(); }
    const QStringList& Linie() const { return m_linie; }
    // The lines joined by line breaks, as the query runs them.
    QString Tekst() const { return m_linie.join(u'\n'); }

private:
    QStringList m_linie;
};

// A query's lines as they stand before the first print.
TLinieSql LiniePoczatkowe(ZapytaniePorownania zapytanie);

// Rewrites the lines of `zapytanie` for the mode (0 to 3) and the position table ("QVD2" or
// "QVW2"; any other raises before a line is written). The embedded file sums the amounts of mode 1
// as whole grosze; the server sums its NUMERIC columns.
void PiszLiniePorownania(TLinieSql& linie, ZapytaniePorownania zapytanie, int tryb, const QString& tabela, bool serwer);
