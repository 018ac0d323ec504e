#pragma once
// The pieces of the automatic parent sums: the dictionary's parents and weights read once, a
// report's rows held by position while a pass writes its parents, and a scope that writes rows
// without the data set's edit and post handlers.

#include "platform/db/datasets/DataSet.h"

#include <QHash>
#include <QList>

namespace db {
class MemTable;
}

// Every dictionary position (all types, all dates): its parent and its weight (0 taken as 1).
struct TPozycjaSumy {
    int parent = 0;
    int mnoznik = 1;
};
using TSlownikSum = QHash<int, TPozycjaSumy>;

// While it lives, the data set's before/after edit and post handlers are detached.
class TBezZdarzenZapisu {
public:
    explicit TBezZdarzenZapisu(db::DataSet* ds);
    ~TBezZdarzenZapisu();
    TBezZdarzenZapisu(const TBezZdarzenZapisu&) = delete;
    TBezZdarzenZapisu& operator=(const TBezZdarzenZapisu&) = delete;

private:
    db::DataSet* m_ds;
    db::DataSetEvent m_przedEdycja, m_poEdycji, m_przedZapisem, m_poZapisie;
};

class TSumyAutomatyczne {
public:
    // Reads the report's rows (ID_S_SPRPO, PREV, CURR) as they stand now.
    TSumyAutomatyczne(db::DataSet* raport, TSlownikSum slownik);

    // With the parents of the dated placement (schema/positions/UkladBilansu2018.h) of the report
    // rows' period: the period of the first row's ROK and KWARTAL, else the current one.
    static TSlownikSum WczytajSlownik(const db::DataSet* raport);
    // The report's parent positions (a row whose position is the PARENT of some dictionary
    // position) with the number of their ancestors, into the list table (emptied first).
    static void WypelnijListe(db::DataSet* raport, db::MemTable* lista, const TSlownikSum& slownik);

    // The parent's row gets the weighted sums of the rows of its children: weight m, or for 999
    // and -999 the absolute amount with the weight's sign. Nothing is written when no row holds
    // the parent. Raises on a failure of the data set.
    void WstawSume(int parent);

private:
    struct Wiersz {
        int rekord = 0;   // RecNo of the row
        int pozycja = 0;
        qint64 prev = 0;  // ten-thousandths
        qint64 curr = 0;
    };
    db::DataSet* m_raport;
    TSlownikSum m_slownik;
    QList<Wiersz> m_wiersze;
    QHash<int, QList<int>> m_dzieci;   // parent -> indexes of its children's rows
    QHash<int, int> m_wierszPozycji;   // position -> index of its first row
};
