#pragma once
// One page of the group sums: the sums table and its unit-rows table, with the columns of the
// computed type. Rows are merged here by their key through a hash (never by a scan), amounts added
// exactly as Kwota, and the tables take the merged rows in one pass when the page is written.

#include "core/services/Kwota.h"
#include "summaries/groups/TabelaJednostek.h"

#include "platform/db/datasets/Field.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <vector>

namespace db {
class MemTable;
class RowStream;
} // namespace db

struct TKolumnaKlucza {
    QString Nazwa;
    db::FieldType Typ = db::FieldType::String;
    int Rozmiar = 0;
};

class TStronaSum {
public:
    TStronaSum(db::MemTable* sumy, TTabelaJednostek* jednostki) : m_sumy(sumy), m_jednostki(jednostki) {}

    db::MemTable* Sumy() const { return m_sumy; }
    TTabelaJednostek* Jednostki() const { return m_jednostki; }
    const QList<TKolumnaKlucza>& Klucze() const { return m_klucze; }
    const QStringList& Kwoty() const { return m_kwoty; }
    bool MaOpis() const { return m_opis; }

    // Redefines both tables (unlinked, filter off, closed, columns anew, opened empty) with the
    // unique index on the sums' key, and forgets the merged rows.
    void Zdefiniuj(bool opis, const QList<TKolumnaKlucza>& klucze, const QStringList& kwoty);

    int IndeksKlucza(const QString& nazwa) const;
    int IndeksKwoty(const QString& nazwa) const;

    // The sum row of the key (values in the order of Klucze(); a column left out of the step's key
    // is null), appended when missing; `nowa` tells which.
    int Suma(const QVariantList& klucz, bool* nowa = nullptr);
    void UstawOpis(int suma, const QString& opis);
    // An empty amount counts as 0; a sum row stays empty in a column nothing was added to.
    void DodajDoSumy(int suma, int kwota, const QVariant& wartosc);
    // A new unit row under the sum row, with the sum's key.
    int NowaJednostka(int suma, int idQv);
    // The unit row of the unit under the sum row, appended when missing (pivoted pages).
    int Jednostka(int suma, int idQv);
    void DodajDoJednostki(int jednostka, int kwota, const QVariant& wartosc);
    // The same with the value already in ten-thousandths (`jest` false: an empty value).
    void DodajDoSumy(int suma, int kwota, bool jest, qint64 wartosc);
    void DodajDoJednostki(int jednostka, int kwota, bool jest, qint64 wartosc);

    int IleSum() const { return int(m_sumyW.size()); }
    int IleJednostek() const { return int(m_jedn.wiersze.size()); }
    QString OpisSumy(int suma) const { return m_sumyW[size_t(suma)].opis; }
    QVariant KluczSumy(int suma, int kolumna) const { return m_sumyW[size_t(suma)].klucz[kolumna]; }

    // Stands the sum rows from `poczatek` on in the order of the key columns (texts in the Polish
    // collation, no value first), equal keys as they came: the order the rows would have come in
    // had the query sorted them, without the engine sorting every row.
    void Uporzadkuj(int poczatek, const QStringList& kolumny);
    // Stands the unit rows from `odJednostki` on in the order of their values in `kolejnosc` (one
    // a row, equal ones as they came) and the sum rows made from `odSumy` on in the order their
    // first unit rows then stand: the order a query sorted by those values would have made.
    void UporzadkujWedlugWierszy(int odSumy, int odJednostki, const std::vector<qint64>& kolejnosc);

    // Writes the merged rows into the tables (sum rows in the order their keys first came).
    void Zapisz();

private:
    struct WierszKwot {
        std::vector<qint64> kwoty;
        std::vector<char> jest;
    };
    struct WierszSumy {
        QVariantList klucz;
        QString opis;
        WierszKwot k;
    };
    QVariant Normalny(int kolumna, const QVariant& wartosc) const;
    // Stands the sum rows from `poczatek` on in the order of `porzadek` (their former numbers),
    // the keys' index and the unit rows following.
    void Przestaw(int poczatek, const std::vector<int>& porzadek);
    QString Tekst(const QVariantList& klucz) const;
    void DodajKwote(qint64& suma, char& jest, const QVariant& wartosc);
    void Dodaj(WierszKwot& w, int kwota, const QVariant& wartosc);

    db::MemTable* m_sumy;
    TTabelaJednostek* m_jednostki;
    bool m_opis = false;
    QList<TKolumnaKlucza> m_klucze;
    QStringList m_kwoty;
    std::vector<WierszSumy> m_sumyW;
    // The unit rows, handed to the unit-rows table when the page is written.
    TWierszeJednostek m_jedn;
    QHash<QString, int> m_indeks;
    QHash<qint64, int> m_indeksJednostek;
    bool m_indeksJednostekPoUporzadkowaniu = false;
    QString m_tekstKlucza;
};

// A value read as an amount in ten-thousandths, as Kwota takes it (false: empty).
bool WartoscKwoty(const QVariant& wartosc, qint64& dziesieciotysieczne);
// A number as an amount in ten-thousandths.
qint64 DziesieciotysieczneLiczby(double wartosc);
// The same of a column that comes as whole grosze when `wGroszach`.
bool WartoscKwoty(const QVariant& wartosc, bool wGroszach, qint64& dziesieciotysieczne);

// A column of the open query's current row as an amount in ten-thousandths (false: empty), whole
// grosze when `wGroszach`; an embedded number is read without making its value.
bool KwotaKolumny(const db::RowStream& zapytanie, int kolumna, bool wGroszach, qint64& dziesieciotysieczne);

// The merge shared by the types: for every row of the open query, in the order it returns them,
// the sum row of its key (the named key columns; the others of the page stay empty) takes its
// amounts (the columns from `pierwszaKwota` on, matched by name) and one unit row follows. With
// `opisZNazwy` a new sum row takes OPIS from the row's NAZWA; with `wGroszach` the amounts come as
// whole grosze. With `kolumnaKolejnosci` the rows are merged as if the query had been sorted by that
// whole-number column (TKrokGrup::KolejnoscWierszy), OPIS too coming from a key's first row in that
// order. Gives the number of rows read.
int SumujZapytanie(TStronaSum& strona, db::RowStream& zapytanie, const QStringList& klucze, int pierwszaKwota,
                   bool opisZNazwy = false, bool wGroszach = false, const QString& kolumnaKolejnosci = QString());
