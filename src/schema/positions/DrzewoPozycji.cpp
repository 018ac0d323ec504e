/*
 * Answers ancestor, depth and loop questions from one shared upward walk over a child-to-parent
 * map, which it reads without changing.
 */
#include "DrzewoPozycji.h"

#include <QSet>

namespace {

// Walks up; *cykl tells whether the walk stopped on a repeat.
QList<int> Idz(const QHash<int, int>& rodzice, int pozycja, bool* cykl)
{
    QList<int> przodkowie;
    // Seeding with the start catches a position that is its own parent. With 1 -> 2 and 2 -> 1, a
    // walk from 1 collects 2, then stops with the cycle flag set.
    QSet<int> odwiedzone{pozycja};
    *cykl = false;
    int biezaca = pozycja;
    while (true) {
        const auto it = rodzice.constFind(biezaca);
        if (it == rodzice.constEnd() || *it == 0)
            return przodkowie;
        if (odwiedzone.contains(*it)) {
            *cykl = true;
            return przodkowie;
        }
        odwiedzone.insert(*it);
        przodkowie << *it;
        biezaca = *it;
    }
}

} // namespace

QList<int> PrzodkowiePozycji(const QHash<int, int>& rodzice, int pozycja)
{
    bool cykl = false;
    return Idz(rodzice, pozycja, &cykl);
}

int PoziomPozycji(const QHash<int, int>& rodzice, int pozycja)
{
    return int(PrzodkowiePozycji(rodzice, pozycja).size());
}

bool JestWCyklu(const QHash<int, int>& rodzice, int pozycja)
{
    bool cykl = false;
    Idz(rodzice, pozycja, &cykl);
    return cykl;
}
