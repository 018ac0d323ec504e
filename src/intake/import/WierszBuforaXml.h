#pragma once
// Rows of the program's own XML packages written into the buffer: a buffer table's columns as the
// catalogue gives them (names compared in any letter case), the text of an element converted to
// its column's type whatever the workstation's settings, and the inserts, prepared once per set of
// columns.

#include <QDateTime>
#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace db {
class Connection;
class RowInserter;
} // namespace db

namespace schema {
struct Kolumna;
struct Tabela;
} // namespace schema

namespace paczka_xml {

// The value of an element's text in a column: an empty text is no value; text as it is, no longer
// than the column; whole numbers; numbers of digits with "," or "." as the decimal mark, no
// exponent, an amount with no more decimals and whole digits than its column keeps (two and
// thirteen); dates as "yyyy-mm-dd" or "dd.mm.yyyy", each optionally followed (after a blank or
// "T") by a time "hh:mm[:ss[.zzz]]", which a date column drops. nullopt when the text is none of
// these, or names a day the calendar lacks.
std::optional<QVariant> WartoscKolumny(const schema::Kolumna& kolumna, const QString& tekst);

// The moment of a date text as above; invalid for anything else.
QDateTime ChwilaZTekstu(const QString& tekst);

// The columns of a catalogue table by name in any letter case. The names as callers write them
// (element names of a package) are remembered too, so that a name is upper-cased once; at most
// kNazwyZapamietane of them, so that a package's element names cannot grow it without end.
class KolumnyTabeli {
public:
    static constexpr qsizetype kNazwyZapamietane = 2048;
    explicit KolumnyTabeli(const schema::Tabela& tabela);
    // The index of the column of that name; -1 when the table has none.
    int Indeks(const QString& nazwa) const;

private:
    mutable QHash<QString, int> m_indeks;
};

// The columns of a row's elements by their place in the row. The rows of a report name their
// elements alike and in one order, so a name is looked up once for its place, not once per row; a
// row with another name at a place looks that one up. Places past kMiejsca are looked up each time.
class KolumnyWgMiejsc {
public:
    static constexpr size_t kMiejsca = 256;
    // Before the first element of each row.
    void NowyWiersz() { m_miejsce = 0; }
    // The column of the row's next element: znajdz(element) when its place holds no such name yet.
    template <typename Znajdz>
    int Kolumna(const QString& element, Znajdz znajdz)
    {
        const size_t miejsce = m_miejsce++;
        if (miejsce < m_miejsca.size()) {
            auto& [nazwa, kolumna] = m_miejsca[miejsce];
            if (nazwa != element) {
                nazwa = element;
                kolumna = znajdz(element);
            }
            return kolumna;
        }
        const int kolumna = znajdz(element);
        if (miejsce < kMiejsca)
            m_miejsca.emplace_back(element, kolumna);
        return kolumna;
    }

private:
    std::vector<std::pair<QString, int>> m_miejsca;
    size_t m_miejsce = 0;
};

// The inserts of many rows (a package's) into buffer tables: one statement per table and set of
// columns, prepared for its first row and run again for the next ones.
class InstrukcjeWstawiania {
public:
    explicit InstrukcjeWstawiania(db::Connection* baza);
    ~InstrukcjeWstawiania();
    InstrukcjeWstawiania(const InstrukcjeWstawiania&) = delete;
    InstrukcjeWstawiania& operator=(const InstrukcjeWstawiania&) = delete;

    db::Connection* Baza() const { return m_baza; }
    // Inserts a row of the table of that many columns: wartosc(i) is the value of column i, nullptr
    // for a column not given; an empty value of a required column with a default leaves it to the
    // default.
    template <typename Wartosc>
    void Wstaw(const schema::Tabela& tabela, qsizetype kolumn, Wartosc wartosc);

private:
    void Wykonaj(const schema::Tabela& tabela, const std::vector<const QVariant*>& wartosci);

    db::Connection* m_baza;
    QHash<const schema::Tabela*, QHash<QList<int>, std::shared_ptr<db::RowInserter>>> m_instrukcje;
    QList<int> m_kolumny;                      // of the row being inserted
    // The statement of the last row, with its table and columns.
    std::pair<const schema::Tabela*, db::RowInserter*> m_ostatnia{nullptr, nullptr};
    QList<int> m_ostatnieKolumny;
    std::vector<const QVariant*> m_wartosci;   // by column
};

class WierszBufora;

class TabelaBufora {
public:
    // The buffer twin of the catalogue (BUF_QVD2 ...), on the buffer connection.
    TabelaBufora(db::Connection* baza, const QString& nazwa);
    ~TabelaBufora();
    TabelaBufora(const TabelaBufora&) = delete;
    TabelaBufora& operator=(const TabelaBufora&) = delete;

    // The index of the column of that name (any letter case); -1 when the table has none.
    int Kolumna(const QString& nazwa) const;
    const schema::Tabela& Definicja() const { return *m_tabela; }

private:
    friend class WierszBufora;
    // Inserts the columns given; with klucz, the key the buffer generated for the row.
    QVariant Wstaw(const std::vector<std::optional<QVariant>>& wartosci, const QString& klucz);

    db::Connection* m_baza;
    const schema::Tabela* m_tabela;
    KolumnyTabeli m_kolumny;
    InstrukcjeWstawiania m_wstawienia;
};

// One row being made: the columns set so far, the others left to the buffer.
class WierszBufora {
public:
    explicit WierszBufora(TabelaBufora& tabela);

    // The column of the element's name from its text; false when the table has no such column (or
    // a binary one). A text the column cannot take throws NiepoprawnaWartosc.
    bool UstawTekst(const QString& element, const QString& tekst);
    // The same into the column of that index (-1: none).
    bool UstawTekst(int kolumna, const QString& element, const QString& tekst);
    // A column of the table set to a value.
    void Ustaw(const QString& kolumna, const QVariant& wartosc);
    void Ustaw(int kolumna, const QVariant& wartosc) { m_wartosci[size_t(kolumna)] = wartosc; }
    const TabelaBufora& Tabela() const { return m_tabela; }
    // Writes the row; with klucz, the key the buffer generated for it.
    QVariant Wstaw(const QString& klucz = QString());

private:
    TabelaBufora& m_tabela;
    std::vector<std::optional<QVariant>> m_wartosci;
};

template <typename Wartosc>
void InstrukcjeWstawiania::Wstaw(const schema::Tabela& tabela, qsizetype kolumn, Wartosc wartosc)
{
    m_wartosci.clear();
    for (qsizetype i = 0; i < kolumn; ++i)
        m_wartosci.push_back(wartosc(int(i)));
    Wykonaj(tabela, m_wartosci);
}

// A text no column of its element takes: the package stops. The reason, when given, is a sentence
// the box adds.
struct NiepoprawnaWartosc {
    QString element;
    QString tekst;
    QString powod = {};
};

// The box of such a value: the file, the element, where in the file it stands when that is told
// (as "jednostki ..."), the value, quoted briefly however long it is, and the reason.
QString KomunikatWartosci(const QString& plik, const NiepoprawnaWartosc& wartosc, const QString& miejsce = QString());
// The box after a package that passed report elements over: each named (by its Id or its name)
// briefly.
QString KomunikatPominietych(const QStringList& pominiete);

} // namespace paczka_xml
