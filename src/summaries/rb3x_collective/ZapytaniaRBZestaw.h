#pragma once
// The row groups of the Rb-3x collective printouts: one query per group, each described by a row
// of one table (type, group, condition, grouping) and its text built from that row.

#include <QList>
#include <QString>

namespace db {
class Connection;
}

// How the rows of a group are grouped: one row per paragraph (G, M), one total (H, N), one row of a
// row code and line number (W010 ...).
enum class TRodzajGrupyRB { Paragrafy, Suma, Wiersz };

struct TGrupaRBZestaw {
    QString Typ;     // "RB30", "RB31", "RB32" (also read for Rb-34), "RB33"
    QString Grupa;   // "G", "H", "W010" ...
    QString Kod;     // the row code KOD
    QString Par;     // the line number PAR of a one-row group
    TRodzajGrupyRB Rodzaj = TRodzajGrupyRB::Wiersz;

    // "qryRB30ParW010"
    QString NazwaZapytania() const;
    // "frdsRB30ParG": the report data set of the paragraph groups.
    QString NazwaZbioru() const;
};

// The 124 groups, type by type in the order Rb-30, Rb-31, Rb-32, Rb-33.
const QList<TGrupaRBZestaw>& GrupyRBZestaw();

// The statement of a group for the connection's mode. Parameters ROK, OKRES, ID_VEK, ID_QV, the
// group's KOD (and PAR of a one-row group, VAL1 for Rb-33); the Rb-32 statements read the table of
// the macro %baza32.
QString TekstZapytaniaRBZestaw(const db::Connection& baza, const TGrupaRBZestaw& grupa);

// The table the macro baza32 may name: QVRB32 or QVRB34 (TabelaSprawozdania of RB32 or RB34); empty
// for any other type.
QString TabelaBaza32(const QString& typ);
