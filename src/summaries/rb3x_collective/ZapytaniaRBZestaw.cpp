/*
 * Expands a small table of form rows into group descriptors and turns a descriptor into the SELECT
 * that sums its amounts over a unit's reports for one period. The descriptors are built once and
 * keep a fixed order, on which callers rely when they pair them with their queries by position.
 * Query names, data set names, bound values and SQL text all derive from the same descriptor, so a
 * change to the table reaches them together.
 */
#include "ZapytaniaRBZestaw.h"

#include "summaries/paragraphs/MorvikZapytania.h"

#include "core/services/TypySprawozdan.h"

#include "platform/db/connection/Connection.h"

#include <QStringList>

namespace ZapytaniaRBZestawPomocnicze {

struct TypGrup {
    const char* typ;
    const char* wiersze;   // the letter-and-digits groups, separated by blanks
};

const TypGrup kTypy[] = {
    {"RB30", "I100 I110 J100 K100 K110 L190 P100 P110 P120 P130 S190 T140 U100 U200 U201 U202 U203 U204 U300 U301 U302 U303 "
             "W010 W020 W021 W022 W023 W030 W040 W041 W042 W043 W044 W050 W051 W052 W053 W070 W080 W081 W090 W091 W092 "
             "W093 W094 Z100 Z101 Z102"},
    {"RB31", "I100 I110 K100 P100 Q110 Q111 Q120 R100 R110 R200 R210 S100 T100 T120 T130 T140 T200 T210 W010 W020 W021 "
             "W022 W030 W040 W070 W080 W081 W090 W091 W092 W093 W094 Z100 Z101 Z102"},
    {"RB32", "K110 K150 L190 P120 P150 S190 W020 W021 W022 W040"},
    {"RB33", "I100 I110 K100 K110 L190 P100 P130 S190 W010 W020 W021 W022 W030 W040 W070"},
};

// Types are expanded in table order, and within a type G, H, M and N come before the rows listed
// in the table.
QList<TGrupaRBZestaw> Zbuduj()
{
    QList<TGrupaRBZestaw> w;
    for (const TypGrup& t : kTypy) {
        const QString typ = QString::fromLatin1(t.typ);
        auto dodaj = [&](const QString& grupa, TRodzajGrupyRB rodzaj) {
            TGrupaRBZestaw g;
            g.Typ = typ;
            g.Grupa = grupa;
            // The first character is the row code and the rest the line number: "W010" gives KOD
            // "W" and PAR "010", while "G" gives KOD "G" and an empty PAR.
            g.Kod = grupa.left(1);
            g.Par = grupa.mid(1);
            g.Rodzaj = rodzaj;
            w.append(g);
        };
        dodaj(QStringLiteral("G"), TRodzajGrupyRB::Paragrafy);
        dodaj(QStringLiteral("H"), TRodzajGrupyRB::Suma);
        dodaj(QStringLiteral("M"), TRodzajGrupyRB::Paragrafy);
        dodaj(QStringLiteral("N"), TRodzajGrupyRB::Suma);
        for (const QString& g : QString::fromLatin1(t.wiersze).split(u' ', Qt::SkipEmptyParts))
            dodaj(g, TRodzajGrupyRB::Wiersz);
    }
    return w;
}

} // namespace ZapytaniaRBZestawPomocnicze

QString TGrupaRBZestaw::NazwaZapytania() const
{
    return QStringLiteral("qry") + Typ + QStringLiteral("Par") + Grupa;
}

QString TGrupaRBZestaw::NazwaZbioru() const
{
    return QStringLiteral("frds") + Typ + QStringLiteral("Par") + Grupa;
}

const QList<TGrupaRBZestaw>& GrupyRBZestaw()
{
    // Built on the first call and then shared, so references to its elements and their indexes
    // stay valid until the program ends.
    static const QList<TGrupaRBZestaw> grupy = ZapytaniaRBZestawPomocnicze::Zbuduj();
    return grupy;
}

// The result is placed into SQL as a table name, so the name found is compared with the two
// permitted ones and anything else becomes empty.
QString TabelaBaza32(const QString& typ)
{
    if (typ != QLatin1String("RB32") && typ != QLatin1String("RB34"))
        return {};
    const QString tabela = TabelaSprawozdania(typ);
    return tabela == QLatin1String("QVRB32") || tabela == QLatin1String("QVRB34") ? tabela : QString();
}

QString TekstZapytaniaRBZestaw(const db::Connection& baza, const TGrupaRBZestaw& grupa)
{
    // The same key list serves as selected columns, GROUP BY and ORDER BY, so no column is
    // selected that is neither grouped nor aggregated. A total groups by KOD alone after the unit
    // and period, a single row adds PAR, and a paragraph group adds PAR and PAR4.
    QStringList klucze{QStringLiteral("db.ID_VEK"), QStringLiteral("db.ROK"), QStringLiteral("db.KWARTAL"), QStringLiteral("db.KOD")};
    if (grupa.Rodzaj != TRodzajGrupyRB::Suma)
        klucze << QStringLiteral("db.PAR");
    if (grupa.Rodzaj == TRodzajGrupyRB::Paragrafy)
        klucze << QStringLiteral("db.PAR4");
    const bool rb32 = grupa.Typ == QLatin1String("RB32");
    QStringList kolumny = klucze;
    kolumny << SumaKwotyZestawienia(baza, QStringLiteral("db.R1")) + QStringLiteral(" AS R1")
            << SumaKwotyZestawienia(baza, QStringLiteral("db.R4")) + QStringLiteral(" AS R4");
    if (!rb32)
        kolumny << SumaKwotyZestawienia(baza, QStringLiteral("db.R5")) + QStringLiteral(" AS R5");
    kolumny << QStringLiteral("MAX(db.DAT_SKW) AS mData");
    // Both joins are inner: a figure whose report has no QVSPRAWAKT row, or whose PODTYP has no
    // plan row, stays out of the sums.
    QString sql = QStringLiteral("SELECT ") + kolumny.join(QStringLiteral(", ")) + QStringLiteral("\r\nFROM ") +
                  (rb32 ? QStringLiteral("%baza32") : QStringLiteral("QV") + grupa.Typ) +
                  QStringLiteral(" db\r\nJOIN QVSPRAWAKT A ON A.IDSPRAW = db.IDSPRAW"
                                 "\r\nJOIN QVSPRAWPLAN P ON P.PODTYP = A.PODTYP"
                                 "\r\nWHERE db.ID_VEK = :ID_VEK AND db.ID_QV = :ID_QV AND db.ROK = :ROK AND db.KWARTAL = :OKRES"
                                 " AND db.KOD = :KOD");
    // The parameter PAR exists in the one-row statements alone, so code that binds values must
    // look it up before setting it.
    if (grupa.Rodzaj == TRodzajGrupyRB::Wiersz)
        sql += QStringLiteral(" AND db.PAR = :PAR");
    // A summary report holds the sums of the others: it would count them twice.
    sql += QStringLiteral(" AND COALESCE(P.IVAL4, 0) <> -1");
    // Rb-33 sums are kept to one symbol, because the figures of different symbols must not be
    // added together in its printout.
    if (grupa.Typ == QLatin1String("RB33"))
        sql += QStringLiteral(" AND P.VAL1 = :VAL1");
    sql += QStringLiteral("\r\nGROUP BY ") + klucze.join(QStringLiteral(", ")) + QStringLiteral("\r\nORDER BY ") +
           klucze.join(QStringLiteral(", "));
    return sql;
}
