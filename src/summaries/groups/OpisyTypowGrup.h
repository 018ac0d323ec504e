#pragma once
// What each of the 19 report types of the group sums reads, keys and adds up: one description per
// type code, its pages with their columns, and the query steps of each page.

#include "summaries/groups/StronaSum.h"

#include <QList>
#include <QString>
#include <QStringList>

// How the rows of a step are merged into its page.
enum class TScalanie {
    Kluczem,        // SumujZapytanie by the step's key
    KluczemZOpisem, // the same, a new sum row taking OPIS from the row's NAZWA
    Rbst,           // four positions out of every row
    PivotZE,        // Rb-Z page 1: the E block into eleven fixed rows
    PivotZF,        // Rb-Z page 2: the F block into three fixed rows
    JedenWiersz     // Rb-Z page 3: every credit row into one total
};

// One query of a page: the base query of the type with one more condition and its order.
struct TKrokGrup {
    QString Tabela;          // position table (fixed list)
    QString Kolumny;         // select list, first ID_QV
    QString Warunek;         // fixed further condition ("" none)
    QString Kolejnosc;       // ORDER BY list ("" none)
    // A whole-number column the rows are ordered by in memory, read last ("" none): the order the
    // rows would have come in sorted by it (no value first, equal ones as they came), without the
    // engine sorting every row of the group.
    QString KolejnoscWierszy;
    QStringList PorzadekSum; // key columns the step's new sum rows are ordered by, in memory
    QStringList Klucz;       // the step's key columns
    int PierwszaKwota = 0;   // position of the first amount column in the select list
    TScalanie Scalanie = TScalanie::Kluczem;
};

struct TStronaTypu {
    QString Podpis;          // caption in the page list ("" for single-page types)
    QList<TKolumnaKlucza> Klucze;
    QStringList Kwoty;
    QList<TKrokGrup> Kroki;
};

struct TOpisTypuGrup {
    QString Kod;
    bool Opis = true;              // sums carry OPIS
    bool Plan = false;             // joined with the plan of reports
    bool Czastkowe = false;        // the chosen partial report selects the current versions
    QString WarunekTypu;           // conditions of every query of the type
    QString Zlaczenie;             // a further join of every query ("" none)
    bool OpisyRb3x = false;        // captions from the Rb-3x row texts
    // The amounts are NUMERIC(15,2) on the server: read there as whole grosze, which the driver
    // hands over as they are instead of converting every cell to a double.
    bool GroszeNaSerwerze = false;
    QList<TStronaTypu> Strony;
};

// The description of a type code of the list; nullptr for any other code.
const TOpisTypuGrup* OpisTypuGrup(const QString& kod);
// The 19 codes in the order of the type list.
QStringList KodyTypowGrup();
