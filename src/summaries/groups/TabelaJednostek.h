#pragma once
// The unit-rows table of a page of the group sums. A group of thousands of units gives hundreds of
// thousands of unit rows, and a record of values costs several times what the row holds: the table
// keeps its rows in a compact form (the sum, the unit, its name and the amounts as whole numbers)
// and makes records of them only for what it shows. Without a master, or when not told otherwise,
// that is every row; linked to the sums by IDPOZ, the rows of the sum the master shows.

#include "platform/db/datasets/MemTable.h"

#include <functional>
#include <vector>

// The unit rows of a page as the merge leaves them, in the order they came.
struct TWierszeJednostek {
    struct Wiersz {
        int suma = 0; // the sum row's number from 0 (IDPOZ - 1)
        int idQv = 0;
    };
    int kwot = 0;                       // amount columns of the page
    std::vector<QVariantList> klucze;   // each sum row's key values, in the order of the key columns
    std::vector<Wiersz> wiersze;
    std::vector<qint64> kwoty;          // kwot per row, in ten-thousandths
    std::vector<char> jest;             // whether anything was added to each amount

    // A new row under the sum, its amounts empty; gives its number.
    int Dodaj(int suma, int idQv);
};

class TTabelaJednostek : public db::MemTable {
    Q_OBJECT
public:
    using db::MemTable::MemTable;

    // The table's (open) fields are IDPOZ, ID_QV, NAZWA, the key columns and the amounts: takes the
    // rows in their compact form, in place of every record, no names yet. The rows cannot be edited.
    void UstawWiersze(TWierszeJednostek wiersze);
    // Unlinked, the table shows no rows rather than every row (the window shows them only under
    // their sum; the printout and the workbook reach the others through their own ways).
    void OgraniczDoSumyNadrzednej(bool tylkoPowiazane);
    // Appends `ile` rows as records, each filled in place by `wypelnij` (values in the field order,
    // null at first); the table has no unique index to check.
    void DodajWiersze(size_t ile, const std::function<void(size_t wiersz, QVector<QVariant>& wartosci)>& wypelnij);
    // Gives every row set by UstawWiersze the name of its unit and stands the rows in the order of
    // their names (no name first, equal names in their former order); the table keeps no index, so
    // the order holds.
    void UstawNazwy(const std::function<QString(int idQv)>& nazwa);
    // Makes `kopia` hold the rows of every sum, whichever sum the master link shows here, with the
    // same fields, in the same order and under the same name filter: the printout finds each sum's
    // units in it by IDPOZ. A closed table leaves the copy closed.
    void KopiujWszystkieSumy(TTabelaJednostek& kopia) const;
    // The unit rows of every sum, whichever the master link shows.
    int IleWszystkich() const;
    // Drops every row, the compact ones too.
    void EmptyTable();

protected:
    void closeData() override;
    void masterChanged() override;
    bool canModifyRecords() const override { return !m_zwarte && db::MemTable::canModifyRecords(); }

private:
    // The records of the rows shown now (see the class's note), in the rows' order.
    void Zbuduj();
    void Wypelnij(int wiersz, QVector<QVariant>& wartosci) const;
    void Zwolnij();

    bool m_zwarte = false;
    bool m_tylkoPowiazane = false;
    TWierszeJednostek m_wiersze;
    // The rows in the order shown, each row's name (an index into m_nazwy, -1 none).
    std::vector<int> m_kolejnosc;
    std::vector<int> m_nazwaWiersza;
    QStringList m_nazwy;
    // Each sum's rows in the order shown: m_wierszeSum[m_odSumy[s]] up to m_odSumy[s + 1].
    std::vector<int> m_odSumy;
    std::vector<int> m_wierszeSum;
};
