#pragma once
// The unit-rows table of a page of the group sums: a memory table that takes its rows, their names
// and their order in one pass over its records (a group of a thousand units gives hundreds of
// thousands of rows, each posted alone or copied twice would cost more than reading them).

#include "platform/db/MemTable.h"

#include <functional>
#include <vector>

class TTabelaJednostek : public db::MemTable {
    Q_OBJECT
public:
    using db::MemTable::MemTable;

    // Appends `ile` rows, each filled in place by `wypelnij` (values in the field order, null at
    // first); the table has no unique index to check.
    void DodajWiersze(size_t ile, const std::function<void(size_t wiersz, QVector<QVariant>& wartosci)>& wypelnij);
    // Gives every row the name of its unit and stands the rows in the order of their names (no
    // name first, equal names in their former order); the table keeps no index, so the order holds.
    void UstawNazwy(const std::function<QString(int idQv)>& nazwa);
    // Makes `kopia` hold the rows of every sum, whichever sum the master link shows here, with the
    // same fields, in the same order and under the same name filter: the printout finds each sum's
    // units in it by IDPOZ. A closed table leaves the copy closed.
    void KopiujWszystkieSumy(TTabelaJednostek& kopia) const;
    // The unit rows of every sum, whichever the master link shows.
    int IleWszystkich() const { return int(allRecords().size()); }
};
