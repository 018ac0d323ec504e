/*
 * Holds the table that tells the group computation how to read each report type: which table and
 * columns to select, which columns form the key, where the amounts begin, and how the records are
 * merged into pages. Small builders make the steps and pages shared by similar types, and Opisy
 * gathers them into a map by type code. OpisTypuGrup builds that map on first use and hands out
 * pointers into it. Column lists and the index of the first amount are written separately, so a
 * change to one needs a matching change to the other.
 */
#include "OpisyTypowGrup.h"

#include <QHash>

namespace OpisyTypowGrupPomocnicze {

using db::FieldType;

TKolumnaKlucza Tekst(const char* nazwa, int rozmiar) { return {QString::fromLatin1(nazwa), FieldType::String, rozmiar}; }
TKolumnaKlucza Liczba(const char* nazwa) { return {QString::fromLatin1(nazwa), FieldType::Integer, 0}; }

// Empty parts are dropped, so an empty name cannot be written in such a list; KolumnyRbZ uses "-"
// for it.
QStringList Lista(const char* tekst) { return QString::fromLatin1(tekst).split(u' ', Qt::SkipEmptyParts); }

// "T.A, T.B" of the names.
QString Kolumny(const QStringList& nazwy)
{
    QStringList out;
    for (const QString& n : nazwy)
        out << QStringLiteral("T.") + n;
    return out.join(QStringLiteral(", "));
}

// The unit and the Rb-Z amounts a page of the window shows: the debt titles' every row and sector
// (E), or the guarantees' rows F 1 to F 3 (F2, F8, F12) with theirs. Named, not "T.*": the server
// describes each column of a statement, and the table has some 280.
QString KolumnyRbZ(bool blokE)
{
    // The rows are the outer loop, so the columns of one fixed row stand together, and Pivot can
    // look up the unit's row once per group of columns. "-" stands for no code or no suffix and is
    // removed: "11" with "KO" gives E11KO, "-" with "-" gives plain E. Block E makes 11 times 16,
    // that is 176 columns, and block F 3 times 7, that is 21.
    QStringList nazwy;
    const QStringList wiersze = blokE ? Lista("- 1 11 12 2 21 22 3 4 41 42") : Lista("2 8 12");
    const QStringList sektory = blokE ? Lista("- KO KF KR KP KS KU KC KK KI KB KG KD ZO ZZ ZF") : Lista("- F R P S U I");
    for (const QString& w : wiersze)
        for (const QString& s : sektory)
            nazwy << (blokE ? QStringLiteral("E") : QStringLiteral("F")) + QString(w).remove(u'-') + QString(s).remove(u'-');
    // The unit comes first, so the first amount has index 1, as the steps in RbZ state.
    return QStringLiteral("T.ID_QV, ") + Kolumny(nazwy);
}

// PAR has three characters here, while the keys of Rb3x, Rb50 and Rbzz give it four.
const QList<TKolumnaKlucza> kKlasyfikacja{Tekst("DZIAL", 3), Tekst("ROZDZIAL", 5), Tekst("PAR", 3), Tekst("PAR4", 1)};

// pierwszaKwota is the index, from 0, of the first amount in kolumny; everything before it is
// unit, key or caption. PorzadekSum and KolejnoscWierszy are not parameters, so a builder that
// needs them sets them on the result.
TKrokGrup Krok(const QString& tabela, const QString& kolumny, int pierwszaKwota, const QStringList& klucz,
               const QString& kolejnosc = QString(), TScalanie scalanie = TScalanie::Kluczem, const QString& warunek = QString())
{
    TKrokGrup k;
    k.Tabela = tabela;
    k.Kolumny = kolumny;
    k.PierwszaKwota = pierwszaKwota;
    k.Klucz = klucz;
    k.Kolejnosc = kolejnosc;
    k.Scalanie = scalanie;
    k.Warunek = warunek;
    return k;
}

// The classification types: the key, then the amounts, read in the layout's order.
TOpisTypuGrup Klasyfikacja(const char* kod, const char* tabela, const char* kwoty, bool opis, const QString& warunek,
                           bool czastkowe, const QString& wypelniacz = QString())
{
    TOpisTypuGrup o;
    o.Kod = QString::fromLatin1(kod);
    o.Opis = opis;
    o.Czastkowe = czastkowe;
    o.WarunekTypu = warunek;
    o.GroszeNaSerwerze = true;
    const QStringList a = Lista(kwoty);
    QString kolumny = QStringLiteral("T.ID_QV, ");
    // The unit and the four key columns take indexes 0 to 4.
    int pierwsza = 5;
    // The filler is one more column between the unit and the key, so the first amount moves from 5
    // to 6. It must be a single column for this count to hold.
    if (!wypelniacz.isEmpty()) {
        kolumny += wypelniacz + QStringLiteral(", ");
        ++pierwsza;
    }
    kolumny += QStringLiteral("T.DZIAL, T.ROZDZIAL, T.PAR, T.PAR4, ") + Kolumny(a);
    // The amounts serve both as the select list and as the page's own amounts, so the two stay in
    // the same order.
    TKrokGrup krok = Krok(QString::fromLatin1(tabela), kolumny, pierwsza, Lista("DZIAL ROZDZIAL PAR PAR4"));
    krok.PorzadekSum = Lista("DZIAL ROZDZIAL PAR PAR4");
    o.Strony = {{QString(), kKlasyfikacja, a, {krok}}};
    return o;
}

// The Rb-3x sections in the order they are summed: condition, whether keyed by chapter only, order.
struct SekcjaRb3x {
    const char* warunek;
    bool krotki;
    bool wgPar;
};
// The order of the entries is the order of the sections on the page, since each one becomes a step
// of its own. Codes that occur twice (I, K, P) have conditions that exclude each other, so no
// record is summed in two sections. PAR is compared as text.
const SekcjaRb3x kSekcjeRb3x[] = {
    {"T.KOD = 'G'", false, false},
    {"T.KOD = 'I' AND T.PAR = '110'", false, false},
    {"T.KOD = 'K' AND T.PAR = '100'", false, false},
    {"T.KOD = 'H'", true, false},
    {"T.KOD = 'K' AND T.PAR = '150'", false, false},
    {"T.KOD = 'L' AND T.PAR = '190'", false, false},
    {"T.KOD = 'M'", false, false},
    {"T.KOD = 'J' AND T.PAR = '100'", false, false},
    {"T.KOD = 'I' AND T.PAR = '100'", false, false},
    {"T.KOD = 'P' AND T.PAR = '100'", false, false},
    {"T.KOD = 'N'", true, false},
    {"T.KOD = 'P' AND T.PAR > '100'", false, true},
    {"T.KOD = 'S'", false, true},
    {"T.KOD = 'Q'", false, true},
    {"T.KOD = 'R'", false, true},
    {"T.KOD = 'T'", false, true},
    {"T.KOD = 'W'", false, true},
    {"T.KOD = 'U'", false, true},
    {"T.KOD = 'Z'", false, true},
    {"T.KOD = 'X'", false, true},
    {"T.KOD = 'Y'", false, true},
};

TOpisTypuGrup Rb3x(const char* kod)
{
    TOpisTypuGrup o;
    o.Kod = QString::fromLatin1(kod);
    o.Plan = true;
    o.OpisyRb3x = true;
    // RB34 is laid out differently: it has CZESC in place of RODZ and no R5, and it filters by
    // STATUS, not by the plan's DZIAL and ROZDZIAL.
    const bool rb34 = o.Kod == QLatin1String("RB34");
    o.WarunekTypu = rb34 ? QStringLiteral("T.STATUS = '0' AND P.VAL1 = :PlanVal1")
                         : QStringLiteral("P.DZIAL = :PlanDzial AND T.ROZDZIAL = :PlanRozdzial AND P.VAL1 = :PlanVal1");
    // Both lists put seven columns before R1, which is why one index, 7, serves either.
    const QString kolumny = rb34 ? QStringLiteral("T.ID_QV, T.CZESC, T.KOD, T.DZIAL, T.ROZDZIAL, T.PAR, T.PAR4, T.R1, T.R4")
                                 : QStringLiteral("T.ID_QV, T.RODZ, T.KOD, T.DZIAL, T.ROZDZIAL, T.PAR, T.PAR4, T.R1, T.R4, T.R5");
    TStronaTypu s{QString(), {Tekst("KOD", 1), Tekst("DZIAL", 3), Tekst("ROZDZIAL", 5), Tekst("PAR", 4), Tekst("PAR4", 1)},
                  Lista("R1 R4"), {}};
    for (const SekcjaRb3x& k : kSekcjeRb3x) {
        // The table name follows from the code: RB30 reads QVRB30. A short section leaves PAR and
        // PAR4 out of the key, so its paragraphs merge into one sum per DZIAL, ROZDZIAL and KOD.
        s.Kroki << Krok(QStringLiteral("QV") + o.Kod, kolumny, 7,
                        k.krotki ? Lista("DZIAL ROZDZIAL KOD") : Lista("DZIAL ROZDZIAL PAR PAR4 KOD"), QString(), TScalanie::Kluczem,
                        QString::fromLatin1(k.warunek));
        // Only these sections are sorted, by PAR; the others are given no order of their own.
        if (k.wgPar)
            s.Kroki.last().PorzadekSum = Lista("PAR");
    }
    o.Strony = {s};
    return o;
}

TOpisTypuGrup Rb50()
{
    TOpisTypuGrup o;
    o.Kod = QStringLiteral("RB50");
    o.Plan = true;
    o.WarunekTypu = QStringLiteral("P.VAL1 = :PlanVal1 AND T.STATUS = '0'");
    TStronaTypu s{QString(),
                  {Tekst("KODN", 1), Tekst("SYMBOL", 1), Tekst("DZIAL", 3), Tekst("ROZDZIAL", 5), Tekst("PAR", 4), Tekst("PAR4", 1),
                   Tekst("KOD", 1)},
                  Lista("KW1 KW2"),
                  {}};
    // Pairs of KODN and SYMBOL, one step each. Their order is the order of the blocks on the page:
    // D and W for P, G and W first, then A and B for the same three.
    const char* kroki[][2] = {{"P", "D"}, {"P", "W"}, {"G", "D"}, {"G", "W"}, {"W", "D"}, {"W", "W"},
                              {"P", "A"}, {"P", "B"}, {"G", "A"}, {"G", "B"}, {"W", "A"}, {"W", "B"}};
    // Nine columns stand before KW1, so the first amount is 9.
    for (const auto& k : kroki)
        s.Kroki << Krok(QStringLiteral("QVRB50"),
                        QStringLiteral("T.ID_QV, T.CZESC, T.KODN, T.SYMBOL, T.DZIAL, T.ROZDZIAL, T.PAR, T.PAR4, T.KOD, T.KW1, T.KW2"), 9,
                        Lista("DZIAL ROZDZIAL PAR PAR4 KODN SYMBOL KOD"), QString(), TScalanie::Kluczem,
                        QStringLiteral("T.KODN = '%1' AND T.SYMBOL = '%2'").arg(QLatin1String(k[0]), QLatin1String(k[1])));
    // KODN and SYMBOL are constant within a step, so in effect the rows are sorted by
    // classification and then by KOD.
    for (TKrokGrup& k : s.Kroki)
        k.PorzadekSum = Lista("DZIAL ROZDZIAL PAR PAR4 KODN SYMBOL KOD");
    o.Strony = {s};
    return o;
}

TOpisTypuGrup Rbzz()
{
    TOpisTypuGrup o;
    o.Kod = QStringLiteral("RBZZ");
    o.Plan = true;
    o.WarunekTypu = QStringLiteral("P.VAL1 = :PlanVal1 AND T.STATUS = '0'");
    // One key serves two tables that each lack a part of it; the missing parts are selected as
    // empty texts.
    const QStringList klucz = Lista("DU DZIAL ROZDZIAL PAR PAR4");
    TStronaTypu s{QString(), {Tekst("DU", 1), Tekst("DZIAL", 3), Tekst("ROZDZIAL", 5), Tekst("PAR", 4), Tekst("PAR4", 1)},
                  Lista("R1 R2 R4 R11 R10 R5 R6"), {}};
    // The main positions have no DU, so an empty one stands in its place and keeps them apart from
    // the sums of the A and B steps.
    s.Kroki << Krok(QStringLiteral("QVRBZZ"),
                    QStringLiteral("T.ID_QV, T.CZESC, '' AS DU, T.DZIAL, T.ROZDZIAL, T.PAR, T.PAR4, T.R1, T.R2, T.R4, T.R11, T.R10, "
                                   "T.R5, T.R6"),
                    7, klucz);
    s.Kroki.last().PorzadekSum = Lista("DZIAL ROZDZIAL PAR PAR4");
    // These rows carry no paragraph, and only R2, R5 and R6 of the page's seven amounts. The two
    // empty columns hold the places of PAR and PAR4, so the first amount is at 7 here as well.
    for (const char* du : {"A", "B"})
        s.Kroki << Krok(QStringLiteral("QVRBZZDU"),
                        QStringLiteral("T.ID_QV, T.CZESC, T.DU, T.DZIAL, T.ROZDZIAL, '' AS PAR, '' AS PAR4, T.R2, T.R5, T.R6"), 7, klucz,
                        QString(), TScalanie::Kluczem, QStringLiteral("T.DU = '%1'").arg(QLatin1String(du)));
    // Fills in only the steps still without an order, which are the two DU steps; the first step
    // keeps its longer one.
    for (TKrokGrup& k : s.Kroki)
        if (k.PorzadekSum.isEmpty())
            k.PorzadekSum = Lista("DZIAL ROZDZIAL");
    o.Strony = {s};
    return o;
}

// Position reports: the position id (or code) is the key, a new sum row takes the position's name.
TStronaTypu Pozycje(const QString& podpis, const QString& tabela, const TKolumnaKlucza& klucz, const QStringList& kwoty,
                    const QString& warunek = QString())
{
    // Both layouts have three columns before the amounts, so index 3 fits either. A key other than
    // KOD must be ID_S_SPRPO, because the second layout selects that column by name.
    const QString kolumny = klucz.Nazwa == QLatin1String("KOD") ? QStringLiteral("T.ID_QV, T.NAZWA, T.KOD, ")
                                                                : QStringLiteral("T.ID_QV, T.ID_S_SPRPO, T.NAZWA, ");
    TKrokGrup krok = Krok(tabela, kolumny + Kolumny(kwoty), 3, {klucz.Nazwa}, QString(), TScalanie::KluczemZOpisem, warunek);
    // Not part of the column list: TekstZapytaniaGrup appends it after the amounts.
    krok.KolejnoscWierszy = QStringLiteral("KOLEJ");
    return {podpis, {klucz}, kwoty, {krok}};
}

TOpisTypuGrup Typ(const char* kod, QList<TStronaTypu> strony, bool plan = false, const QString& warunek = QString())
{
    TOpisTypuGrup o;
    o.Kod = QString::fromLatin1(kod);
    o.Plan = plan;
    o.WarunekTypu = warunek;
    o.Strony = std::move(strony);
    return o;
}

// A type whose amounts are all NUMERIC(15,2): the server gives them as whole grosze.
TOpisTypuGrup WGroszachNaSerwerze(TOpisTypuGrup o)
{
    // This alone changes nothing for the embedded file, as KwotyWGroszach also asks for the
    // server.
    o.GroszeNaSerwerze = true;
    return o;
}

// Rb-Z's three pages: the debt titles and the guarantees pivoted into their fixed rows, the credits
// into one.
TOpisTypuGrup RbZ()
{
    // The same names are selected and shown, because JedenWiersz matches query columns to the
    // page's amounts by name.
    const QStringList kredyty =
        Lista("KPB KPBD KPI KPID KPB1 KPB1D KPI1 KPI1D KP_C1 KP_C2 KP_C3 KP_C4 KP_C5 KP_C6 KP_C7 KP_D1 KP_D2 KPB2 KPB2D KPI2");
    // The order of the pages matters: LiczTypGrup lays the fixed E rows on the first page and the
    // fixed F rows on the second by page number. The steps have empty keys, since the pivots take
    // the key from the column names and the credits page has a single total row.
    return WGroszachNaSerwerze(Typ("Z", {{QStringLiteral("Zobowiązania wg tytułów dłużnych"),
                          {Tekst("KOD", 4)},
                          Lista("E EKO EKF EKR EKP EKS EKU EKC EKK EKI EKB EKD EKG EZO EZZ EZF"),
                          {Krok(QStringLiteral("QVZ2"), KolumnyRbZ(true), 1, {}, QString(), TScalanie::PivotZE)}},
                          {QStringLiteral("Poręczenia i gwarancje"),
                          {Tekst("KOD", 4)},
                          Lista("F FF FP FR FS FU FI"),
                          {Krok(QStringLiteral("QVZ2"), KolumnyRbZ(false), 1, {}, QString(), TScalanie::PivotZF)}},
                          {QStringLiteral("Kredyty i pożyczki"),
                          {},
                          kredyty,
                          {Krok(QStringLiteral("QVZ2KP"), QStringLiteral("T.ID_QV, ") + Kolumny(kredyty), 1, {}, QString(), TScalanie::JedenWiersz)}}}));
}

QHash<QString, TOpisTypuGrup> Opisy()
{
    const QStringList kwotyN = Lista("K_0 KO KF KR KP KS KU KC KK KI KB KG KD ZO ZZ ZF");
    // UZ reads one table three times and splits it into pages by the first letter of KOD. BILJ has
    // five columns before SPOCZ, hence its 5, and takes TYP, KOLEJ and NAZWA from the alias B,
    // which its own table does not provide. The position of BILJ in this list is used below.
    QList<TOpisTypuGrup> lista{
        Klasyfikacja("D", "QVD2", "R1 R2 R3 R4 R9 R10 R5 R6 R7 R8 R11Z R11R", false,
                     QStringLiteral("T.STATUS = '0' AND A.CZAST = :Czast"), true),
        Klasyfikacja("W", "QVW2", "R1 R10 R4 R11 R12U R12B R14 R9", false, QStringLiteral("T.STATUS = '0' AND A.CZAST = :Czast"),
                     true),
        Rb3x("RB30"),
        Rb3x("RB31"),
        Rb3x("RB33"),
        Rb3x("RB34"),
        Rb50(),
        Rbzz(),
        Typ("RBST", {{QString(),
                      {Tekst("KOD", 4)},
                      Lista("ILE"),
                      {Krok(QStringLiteral("QVRBST"), QStringLiteral("T.ID_QV, T.RVEK, T.RN, T.RD, T.RFP"), 1, {}, QString(),
                            TScalanie::Rbst)}}}),
        Typ("WS", {Pozycje(QString(), QStringLiteral("QVWS"), Liczba("ID_S_SPRPO"), Lista("CURR"))}),
        Klasyfikacja("NWS", "QVNWS", "R1 R4", true, QString(), false, QStringLiteral("'' AS PUSTE")),
        Typ("BILJ", {{QString(),
                      {Tekst("TYP", 1), Liczba("ID_BILPOZ")},
                      Lista("SPOCZ SKON"),
                      {Krok(QStringLiteral("QVBILJ"), QStringLiteral("T.ID_QV, B.TYP, B.KOLEJ, T.ID_BILPOZ, B.NAZWA, T.SPOCZ, T.SKON"), 5,
                            Lista("TYP ID_BILPOZ"), QStringLiteral("B.TYP, B.KOLEJ"), TScalanie::KluczemZOpisem)}}}),
        Typ("FJ", {Pozycje(QString(), QStringLiteral("QVFJ"), Liczba("ID_S_SPRPO"), Lista("PREV CURR"))}),
        Typ("ZS", {Pozycje(QString(), QStringLiteral("QVZS"), Liczba("ID_S_SPRPO"), Lista("PREV CURR"))}),
        RbZ(),
        WGroszachNaSerwerze(Typ("N", {Pozycje(QStringLiteral("A. Należności oraz wybrane aktywa finansowe"), QStringLiteral("QVN21"),
                                              Liczba("ID_S_SPRPO"), kwotyN),
                                      Pozycje(QStringLiteral("B. Należności z tytułu udzielonych poręczeń i gwarancji"), QStringLiteral("QVN21B"),
                                              Liczba("ID_S_SPRPO"), Lista("K_0 F R P S U Z"))})),
        WGroszachNaSerwerze(Typ("ZN", {Pozycje(QString(), QStringLiteral("QVZN2"), Liczba("ID_S_SPRPO"), kwotyN)}, true,
                                QStringLiteral("P.VAL1 = :PlanVal1"))),
        Typ("UN", {Pozycje(QString(), QStringLiteral("QVUN"), Tekst("KOD", 5), Lista("KWOTA1"))}),
        Typ("UZ",
            {Pozycje(QStringLiteral("A. Zobowiązania z tytułu papierów wartościowych wg wartości księgowej"), QStringLiteral("QVUZ"),
                     Tekst("KOD", 5), Lista("KWOTA1"), QStringLiteral("T.KOD LIKE 'A%'")),
             Pozycje(QStringLiteral("B. Struktura walutowa zobowiązań z tytułu zaciągniętych kredytów, pożyczek oraz wyemitowanych "
                                    "papierów wartościowych wg w. nominalnej"),
                     QStringLiteral("QVUZ"), Tekst("KOD", 5), Lista("KWOTA1 KWOTA2 KWOTA3 KWOTA4 KWOTA5 KWOTA6 KWOTA7"),
                     QStringLiteral("T.KOD LIKE 'B%'")),
             Pozycje(QStringLiteral("C. wg terminu zapadalności - stan na koniec okresu sprawozdawczego (wg w. nominalnej)"),
                     QStringLiteral("QVUZ"), Tekst("KOD", 5), Lista("KWOTA1 KWOTA2 KWOTA3 KWOTA4"), QStringLiteral("T.KOD LIKE 'C%'"))}),
    };
    // Index 11, counted from 0, is BILJ. An entry added or removed before it would give this join
    // to another type and leave the BILJ query without its alias B.
    lista[11].Zlaczenie = QStringLiteral("JOIN QVBILPOZ B ON B.ID_BILPOZ = T.ID_BILPOZ");
    QHash<QString, TOpisTypuGrup> out;
    // Keyed by code, so with two entries of the same code the later one would replace the earlier.
    for (const TOpisTypuGrup& o : lista)
        out.insert(o.Kod, o);
    return out;
}

} // namespace OpisyTypowGrupPomocnicze

const TOpisTypuGrup* OpisTypuGrup(const QString& kod)
{
    // Built once, at the first call, and not changed afterwards, so a returned pointer stays valid
    // and callers may keep it.
    static const QHash<QString, TOpisTypuGrup> opisy = OpisyTypowGrupPomocnicze::Opisy();
    const auto it = opisy.constFind(kod);
    // An unknown code gives null, which callers must check. The match is exact, including case.
    return it == opisy.constEnd() ? nullptr : &it.value();
}

QStringList KodyTypowGrup()
{
    // Written out because a QHash has no order to rely on. It holds the same 19 codes as Opisy,
    // and a new type has to be added in both places.
    return {QStringLiteral("D"),   QStringLiteral("W"),    QStringLiteral("RB30"), QStringLiteral("RB31"), QStringLiteral("RB33"),
            QStringLiteral("RB34"), QStringLiteral("RB50"), QStringLiteral("RBZZ"), QStringLiteral("RBST"), QStringLiteral("WS"),
            QStringLiteral("NWS"), QStringLiteral("BILJ"), QStringLiteral("FJ"),   QStringLiteral("ZS"),   QStringLiteral("Z"),
            QStringLiteral("N"),   QStringLiteral("ZN"),   QStringLiteral("UN"),   QStringLiteral("UZ")};
}
