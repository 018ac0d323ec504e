#pragma once
// Rows of the coded package import: a buffer table's row built column by column (names in any
// letter case, columns the table lacks passed over), texts converted as the package's values are.

#include "intake/import/WierszBuforaXml.h"

#include <QHash>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>

#include <memory>
#include <vector>

namespace db {
class Connection;
class RowInserter;
} // namespace db

namespace paczka_kodowana {

// A date or amount text no layout reads: the package stops (the same refusal as the program's own
// packages make).
using NiepoprawnaWartosc = paczka_xml::NiepoprawnaWartosc;

// The text as the workstation's code page holds it: other characters become "?".
QString Na1250(const QString& tekst);

// The element pairs of a map key (element, column, ...); section maps under KluczSekcji.
QStringList MapaPar(const QString& klucz);
// The map key of a report type's section: "RB3/" (Dochody read as Przychody, Wydatki as Koszty,
// RozliczenieWyniku as inne), "UZ/StrukturaTerminowa" for its four sections, else type/section.
QString KluczSekcji(const QString& typ, const QString& sekcja);
// The codes of Rb-UN and Rb-UZ, each with the element whose text it holds, in order.
const QList<QPair<QString, QString>>& KodyUNZ();

// The prepared inserts of a package's rows.
using Wstawienia = paczka_xml::InstrukcjeWstawiania;

class Wiersz {
public:
    Wiersz(db::Connection* baza, const QString& tabela);

    bool Ma(const QString& kolumna) const { return Indeks(kolumna) >= 0; }
    // The index of a column (-1 when the table has none) and a value set by it.
    int Kolumna(const QString& kolumna) const { return Indeks(kolumna); }
    void UstawKolumne(int indeks, const QVariant& wartosc);
    const schema::Tabela& Definicja() const;
    bool Generowana(const QString& kolumna) const;
    // The value set in a column (null when none); the table's name.
    QVariant Wartosc(const QString& kolumna) const;
    QString Tabela() const;
    // Sets a column the table has; others are passed over.
    void Ustaw(const QString& kolumna, const QVariant& wartosc);
    // A text into a column as the program's own packages convert it (text cut to "?" outside the
    // code page; amounts of two decimals at most). A date or amount it cannot read, a text longer
    // than the column and a section (DZIAL) or chapter (ROZDZIAL) code that is not digits throw
    // NiepoprawnaWartosc naming the element; other texts the column cannot take leave it as it was.
    void UstawTekst(const QString& kolumna, const QString& tekst, const QString& element = QString());
    // The same into the column of that index (-1: none).
    void UstawTekst(int indeks, const QString& tekst, const QString& element);
    // A new position row: its numeric columns from the eleventh on (but KOD_GRPAR, PAR4, PAR) 0.
    void ZerujKwoty();
    // Inserts the row; with klucz, the key the buffer generated.
    QVariant Wstaw(const QString& klucz = QString());
    // Later inserts without a key run the statements of wstawienia (on the same connection), which
    // must outlive them.
    void UzyjWstawien(Wstawienia* wstawienia) { m_wstawienia = wstawienia; }

    struct Opis;  // what every row of a table shares

private:
    int Indeks(const QString& kolumna) const;

    db::Connection* m_baza;
    const Opis* m_opis;
    std::vector<QVariant> m_wartosci;  // by column
    std::vector<bool> m_ustawione;
    Wstawienia* m_wstawienia = nullptr;
};

// UPDATE tabela SET kolumna = the converted text WHERE each key column = its value; the rows changed.
int ZmienWiersze(db::Connection* baza, const QString& tabela, const QString& kolumna, const QString& tekst,
                 const QVector<QPair<QString, QVariant>>& klucz);

} // namespace paczka_kodowana
