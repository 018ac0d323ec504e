#pragma once
// The one table of the Rb-Z form's cells (2008 layout): the rows and columns of parts A and B with
// their sum formulas, the fields of parts C, C2, D and E, and the captions the pages and the
// workbook sheet share. The form builds its edits, its sums, its keyboard movement and its sheet
// rows from it, so that a cell is described once.
//
// Amounts are summed in whole grosze: a cell's value is taken to the grosz before it is added, so
// 0,10 + 0,20 is 0,30 exactly.

#include "reports/liabilities_receivables/liabilities/EdycjeKomorek.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QtGlobal>

#include <functional>

namespace rbz {

// The pages with sums: A (debt titles) and B (sureties and guarantees).
enum Strona { StronaA = 1, StronaB = 2 };

// The panels the keyboard moves within, numbered as the movement table numbers them.
enum Panel { PanelA = 1, PanelB = 2, PanelC = 3, PanelE = 4, PanelC2 = 5, PanelD = 6 };

// One edit of a panel: its field, the place it is laid out at (row and column from 0 on the panel's
// grid of edits) and its tab order, by which the arrows move.
using KomorkaPanelu = komorki::Komorka;

// Rows (1 to WierszeStrony) and columns (1 to KolumnyStrony; 1 and 2 are the same field) of a page.
int WierszeStrony(int strona);
int KolumnyStrony(int strona);
// The field of a cell: the row's code followed by the column's suffix ("E1KO"); empty outside the page.
QString NazwaPola(int strona, int wiersz, int kolumna);
// The row code and the column suffix alone.
QString KodWiersza(int strona, int wiersz);
QString PrzyrostekKolumny(int strona, int kolumna);

// One sum: the cell number it sets (a column or a row) and the numbers it adds.
struct Suma {
    int numer;
    QList<int> skladniki;
};
// The column sums and the row sums of a page in the order of computation.
const QList<Suma>& SumyKolumn(int strona);
const QList<Suma>& SumyWierszy(int strona);
// The cell is set by a sum (a column sum in any row, or a row sum in the columns 2 to 17).
bool CzyKomorkaSumy(int strona, int wiersz, int kolumna);

// A cell's value in whole grosze (an empty cell counts as 0).
qint64 Grosze(const QVariant& wartosc);
using WartoscPola = std::function<qint64(const QString& pole)>;
// The column formula's value at a row, the row formula's value at a column; 0 without a formula.
qint64 SumaKolumny(int strona, int wiersz, int kolumna, const WartoscPola& wartosc);
qint64 SumaWiersza(int strona, int wiersz, int kolumna, const WartoscPola& wartosc);

// The edits of a panel in tab order; the step of its Left and Right moves (the fields of a column).
QList<KomorkaPanelu> KomorkiPanelu(int panel);
int KrokPanelu(int panel);
// The highest tab order the movement reaches; in part C from 2010 the removed row is left out.
int OstatniaKolejnoscPanelu(int panel, bool od2010);

// Captions, as the form and the sheet show them.
QString OpisWiersza(int strona, int wiersz);        // "ZOBOWIĄZANIA WG TYTUŁÓW DŁUŻNYCH (E1+E2+E3+E4)" ...
QStringList NaglowkiKolumn(int strona);             // "Wyszczególnienie", then one per column from 2
// Part C: its row captions (the third, the European Union row, only before 2010) and column captions.
QStringList OpisyWierszyC();
QStringList NaglowkiKolumnC();
// The fields of part C's rows: KPB, KPBD, KPI, KPID; KPB1 ...; KPB2 ...
QStringList PolaWierszaC(int wiersz);
// Part C2: the captions of its four rows with their plan and execution fields (no plan: empty).
struct WierszC2 {
    QString opis;
    QString plan;
    QString wykonanie;
};
QList<WierszC2> WierszeC2();
// Part D's amounts and part E's interest, each a caption with its fields.
struct WierszKwot {
    QString opis;
    QStringList pola;
};
QList<WierszKwot> WierszeD();
QStringList NaglowkiKolumnE();
WierszKwot WierszE();

} // namespace rbz
