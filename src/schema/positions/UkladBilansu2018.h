#pragma once
// Where the unit balance sheet's positions stand from the form of 2018 on. The dictionary's rows of
// 2018 name each other as parents (259 under 264, 264 under 259) and leave the liabilities under
// a closed position, so for the years from 2018 the synchronisation of the yearly tree takes the
// parent and order of these positions from here; the dictionary keeps its rows, so earlier years
// keep their trees. The statement of changes in the fund of 2018 has the same fault in S_SPRPOZ
// ("IV." without children, "3." under a closed line): its rows here give the parent sums of the
// years from 2018 their tree.

#include <QDate>
#include <QList>
#include <QString>

struct MiejscePozycjiBilansu {
    QDate OdDnia;    // the first day the placement holds
    int Pozycja = 0; // ID_S_BILPOZ
    int Parent = 0;  // ID_S_BILPOZ of the parent, 0 at the top
    int Kolej = 0;
    // The dictionary the position belongs to: S_BILANSPOZ or S_SPRPOZ.
    const char* Slownik = "S_BILANSPOZ";
};

const QList<MiejscePozycjiBilansu>& UkladBilansu2018();

// The parent and order of a dictionary position of the tree on the day, when the placement above
// covers it; false (outputs untouched) otherwise.
bool MiejsceWgUkladu(const QString& typSpr, int pozycja, const QDate& dzien, int& parent, int& kolej);
// The same for a position of S_SPRPOZ on the day.
bool MiejscePozycjiSprawozdaniaWgUkladu(int pozycja, const QDate& dzien, int& parent, int& kolej);
