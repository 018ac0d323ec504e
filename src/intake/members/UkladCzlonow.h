#pragma once
// The members of the report archives: which member holds which table in each kind of archive, how
// members are named from the archive's name, and the dBASE columns of each member table. Writer and
// reader of archives both take the layouts from here; the columns come from the catalogue's table.

#include "platform/dbf/Dbf.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

// The kinds of report archive: R (basic reports), M (Rb-50 and Rb-27ZZ), B (balance family) and
// the public-debt archive.
enum class RodzajArchiwum { R, M, B, PRB };

// One field of a member: its dBASE description and the table columns its value comes from (two
// where PAR travels joined with PAR4: the two texts one after the other).
struct PoleCzlonu {
    dbf::FieldLayout pole;
    QStringList kolumny;
};

// The value of a member field from a row, given how to read a column of the row by its catalogue
// name: a single column as it is; joined columns as their texts one after the other (null when
// every part is empty). Each of the field's columns is asked for once, in their order. Writers of
// archives and the test fixtures fill members through this.
QVariant WartoscPolaCzlonu(const PoleCzlonu& pole, const std::function<QVariant(const QString& kolumna)>& kolumna);

struct UkladCzlonu {
    QString tabela;
    std::vector<PoleCzlonu> pola;

    std::vector<dbf::FieldLayout> OpisPol() const;
    QStringList NazwyPol() const;
    // Whether the member has a memo companion (.DBT): it has a memo field.
    bool MaNotatki() const;
};

// The columns of the member holding the table, in member order. Row members carry ID_QV and the
// table's columns from the fifth on (fixed orders for the types that have them); the other members
// all columns in table order (the header without CZAST). Types: text C of its width (M beyond 254,
// C 254 where the member has no memo companion), integers N(11,0), big integers N(19,0), amounts
// N(17,2), doubles N(19,6), dates and timestamps D, flags L, memos M. Names are cut to ten
// characters, the long ones through the rename map. Empty tabela when the catalogue lacks the table.
UkladCzlonu UkladCzlonuTabeli(const QString& tabela);

// One member of an archive: its letter ("D") or fixed file name ("conf.dbf"; in a PRB archive the
// prefix "PRB_X", "PRBZE", "PRBN"), the table it holds, and whether it has a memo companion.
struct CzlonArchiwum {
    QString nazwa;
    QString tabela;
    bool notatki = true;
    bool StalaNazwa() const { return nazwa.size() > 1 && !nazwa.startsWith(QLatin1String("PRB")); }
};

// The members an archive of the kind holds for a period, in packing order: rok two digits,
// koniecOkresu its last day. The remarks member "1" is in R, M and B archives alike.
QList<CzlonArchiwum> CzlonyArchiwum(RodzajArchiwum rodzaj, const QString& rok, const QDate& koniecOkresu);

// The member's file name in the archive named (its name alone, "R4256101QV.ZIP" or
// "PRB__123456789_2_24QV00000.ZIP"): the letter replaces the first character and ".DBF"
// (".DBT" for the memo companion) the extension; PRB members carry their prefix before the base
// name; fixed names stay (their memo companion with ".dbt").
QString NazwaPlikuCzlonu(const QString& nazwaArchiwum, const CzlonArchiwum& czlon, bool notatki = false);
