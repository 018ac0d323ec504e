#include "DefinicjeTabelBilanse.h"

#include "DefinicjeBudowa.h"

namespace schema {

using namespace budowa;

namespace {

// Lead columns of a report table up to the report date. The loaders copy rows by position, so the
// lead is the same in every table of a family. Kalmeno's editions have no budget unit (ID_QV,
// REGON_2); the public-debt tables keep a group code of two characters and a four-digit year, and the
// whole lead although the program writes none of WK..GT: their loaders copy column i to field i.
QList<Kolumna> DoDaty(bool zJednostka, int szerokoscPT = 1, int szerokoscRok = 2)
{
    return Identyfikacja(zJednostka, 5, szerokoscPT, 1, szerokoscRok) << D("DAT_SKW");
}

QList<Kolumna> Czolo() { return DoDaty(true) << M("UWAGI"); }
QList<Kolumna> CzoloKalmeno() { return DoDaty(false) << M("UWAGI"); }
QList<Kolumna> CzoloDlugu() { return DoDaty(true, 2, 4) << M("UWAGI"); }

const QStringList kKlucz{QStringLiteral("IDD")};

// Every suffix of a row code followed by a column code ("" + "KO", "1" + "KO" ...), rows first.
QStringList Siatka(const QStringList& wiersze, const QStringList& kolumny)
{
    QStringList out;
    for (const QString& w : wiersze)
        for (const QString& k : kolumny)
            out << w + k;
    return out;
}

// Balance-sheet rows: one per position of the year's tree.
QList<Kolumna> WierszeBilansu()
{
    return {D("DAT_SPR"), I("IDKLASYF"), I("ID_BILPOZ"), V("ZESTAW", 1), N("SPOCZ"), N("SKON"), V("FLAG", 8), I("ID_S_BILPOZ")};
}

// Opening and closing balances split into debit and credit (consolidated balance sheet).
QList<Kolumna> StronyBilansu() { return {N("SPOCZ_WN"), N("SPOCZ_MA"), N("SKON_WN"), N("SKON_MA")}; }

// The year's position tree; the program's copy also names the unit of a user sub-position. ID_BILPOZ
// alone is the key. No defaults for MNOZNIK and DOPUSZCZAZNAK: the intake gives them, every start drops
// the server twins' defaults, and a default here would reach the generated twin.
QList<Kolumna> PozycjeBilansu(bool zJednostka)
{
    QList<Kolumna> k{G("ID_BILPOZ"), I("ID_VEK")};
    if (zJednostka)
        k << I("ID_QV");
    k << V("ROK", 2) << V("OKRES", 1) << I("OKRES2") << V("TYP", 1) << V("NAZWA", 252) << TN("MOZNADODAC") << TN("WIDOCZNE")
      << I("KOLEJ") << I("PARENT") << V("TYPSPR", 4) << D("DPOCZ") << D("DKON") << V("STATUS", 1) << TN("MAP")
      << I("ID_S_BILPOZ") << I("MNOZNIK") << I("DOPUSZCZAZNAK") << V("HINTEDYCJI", 255);
    return k;
}

// Rows of a position report kept by the dictionary S_SPRPOZ.
QList<Kolumna> PozycjeSprawozdania()
{
    return {I("ID_S_SPRPO"), V("NAZWA", 255), N("PREV"), N("CURR"), I("KOLEJ"), I("PARENT")};
}

QList<Kolumna> PozycjeFunduszu() { return PozycjeSprawozdania() << TN("POGRUB") << F("MNOZNIKSUM"); }

// Rb-30, Rb-31 and Rb-33 (Rb-32 has no R5).
QList<Kolumna> WierszeRb3x(bool zR5)
{
    return QList<Kolumna>{V("RODZ", 3), V("DZIAL", 3), V("ROZDZIAL", 5), V("KOD", 1), V("PAR", 7)} +
           Kwoty("R", zR5 ? QStringList{"1", "4", "5"} : QStringList{"1", "4"}) + QList<Kolumna>{V("PAR4", 1)};
}

// The program's own table keeps PAR 10 wide: a chapter summary's control number in the ministry's
// mode adds the chapter on every row and passes 7 digits; the sibling's table stays as it is.
QList<Kolumna> WierszeRb34(int szerokoscPar)
{
    return QList<Kolumna>{V("CZESC", 5), V("SYMBOL", 1), V("KOD", 1), V("DZIAL", 3), V("ROZDZIAL", 5), V("STATUS", 1),
                          V("PAR", szerokoscPar)} +
           Kwoty("R", {"1", "4"}) + QList<Kolumna>{V("PAR4", 1)};
}

QList<Kolumna> WierszeRb50()
{
    return QList<Kolumna>{V("CZESC", 5), V("SYMBOL", 1), V("KODN", 1), V("KOD", 1), V("DZIAL", 3), V("ROZDZIAL", 5),
                          V("STATUS", 1), V("PAR", 7)} +
           Kwoty("KW", {"1", "2"}) + QList<Kolumna>{V("PAR4", 1)};
}

QList<Kolumna> WierszeRbzz()
{
    return QList<Kolumna>{V("CZESC", 5), V("DZIAL", 3), V("ROZDZIAL", 5), V("STATUS", 1), V("PAR", 7), V("PAR4", 1)} +
           Kwoty("R", {"1", "2", "4", "11", "12", "10", "5", "6"});
}

// Rb-27ZZ supplementary data: the part letter DU stands between the report date and the remark.
QList<Kolumna> DaneUzupelniajaceRbzz(bool zJednostka)
{
    // A dział's sum row keeps its control number in ROZDZIAL (dział 700 with 70005 and 70095 is
    // 140800), wider than a rozdział code.
    return DoDaty(zJednostka) +
           QList<Kolumna>{V("DU", 1), M("UWAGI"), V("CZESC", 5), V("DZIAL", 3), V("ROZDZIAL", zJednostka ? 10 : 5), V("STATUS", 1)} +
           Kwoty("R", {"2", "5", "6"});
}

QList<Kolumna> PozycjeUnz(bool zKwota7)
{
    QStringList kwoty{"1", "2", "3", "4", "5", "6"};
    if (zKwota7)
        kwoty << QStringLiteral("7");
    return QList<Kolumna>{I("ID_S_POZ"), I("KOLEJ"), V("KOD", 5), V("PARENT", 5), V("NAZWA", 255)} + Kwoty("KWOTA", kwoty);
}

void DodajBilanse(Katalog& k)
{
    // Balance sheets of a unit (BILJ) and of a group (BILL) share one table.
    k.Dodaj(T("QVBILJ", TeravoZBuforem, Czolo() + WierszeBilansu(), kKlucz));
    // The consolidated and the budget balance sheet of the supervising unit, and the program's copy
    // of the consolidated one, laid out as Kalmeno's: the upgrade adds the four debit and credit columns
    // at the same positions in both.
    k.Dodaj(T("BILS", KalmenoZBuforem, CzoloKalmeno() + WierszeBilansu() + StronyBilansu(), kKlucz));
    k.Dodaj(T("QVBILS", TeravoZBuforem, CzoloKalmeno() + WierszeBilansu() + StronyBilansu(), kKlucz));
    k.Dodaj(T("BILB", KalmenoZBuforem, CzoloKalmeno() + WierszeBilansu(), kKlucz));

    // Position trees of the year.
    k.Dodaj(T("QVBILPOZ", TeravoZBuforem, PozycjeBilansu(true), {"ID_BILPOZ"},
              {Idx("QVBILPOZ_ROKFORMTYPKOLEJ", {"ROK", "OKRES", "OKRES2", "TYPSPR", "TYP", "KOLEJ"})}));
    k.Dodaj(T("BILPOZ", KalmenoZBuforem, PozycjeBilansu(false), {"ID_BILPOZ"}));

    // Mapping of unit positions to consolidated positions, and its default pairs; CZESC is a share.
    k.Dodaj(T("BILMAP", Teravo,
              {I("ID_VEK"), I("ID_QV"), V("ROK", 2), V("OKRES", 1), I("OKRES2"), I("POLE1"), I("POLE2"), F("CZESC")}));
    k.Dodaj(T("S_BilansMap", Kalmeno, {I("POLE1"), I("POLE2"), F("CZESC")}));

    // Position dictionary; its names are copied into the position trees, hence their width.
    k.Dodaj(T("S_BILANSPOZ", Kalmeno,
              {G("ID_S_BILPOZ"), V("TYP", 1), V("NAZWA", 252), TN("MOZNADODAC"), TN("WIDOCZNE"), I("KOLEJ"), I("PARENT"),
               V("TYPSPR", 4), D("DPOCZ"), D("DKON"), Dom(I("MNOZNIK"), "1"), Dom(I("DOPUSZCZAZNAK"), "0"),
               V("HINTEDYCJI", 255), I("ID_BILBESTIA")},
              {"ID_S_BILPOZ"}));
    // Symbols of the ministry's system by which balance packages name the positions.
    k.Dodaj(T("S_BILBESTIA", Teravo,
              {I("ID_BILBESTIA"), V("RODZAJ", 1), V("NAZWA", 255), V("TYPSPR", 4), V("SYMBOL", 20), D("DPOCZ"), D("DKON"),
               I("ID_S_BILPOZ")},
              {"ID_BILBESTIA"}));
}

void DodajSprawozdaniaFinansowe(Katalog& k)
{
    // Positions of the position reports (profit and loss, fund changes, Rb-WS, Rb-N, Rb-ZN ...). The
    // dictionary's rows come with their ids: ID_S_SPRPO is not generated, and the upgrade drops the
    // server trigger that would fill it.
    k.Dodaj(T("S_SPRPOZ", Teravo,
              {I("ID_S_SPRPO"), V("TYPSPR", 10), V("NAZWA", 255), I("PARENT"), I("ZASTAP"), I("KOLEJ"), D("DPOCZ"), D("DKON"),
               TN("POGRUB"), F("MNOZNIKSUM"), Dom(I("MNOZNIK"), "1"), Dom(I("DOPUSZCZAZNAK"), "0"), V("HINTEDYCJI", 255),
               TN("WYMAGANE"), V("AUTOR", 1)},
              {"ID_S_SPRPO"}));

    // Profit and loss account.
    k.Dodaj(T("QVZS", TeravoZBuforem, Czolo() + PozycjeSprawozdania(), kKlucz));
    k.Dodaj(T("ZS", KalmenoZBuforem, CzoloKalmeno() + PozycjeSprawozdania(), kKlucz));

    // Changes in the unit's fund.
    k.Dodaj(T("QVFJ", TeravoZBuforem, Czolo() + PozycjeFunduszu(), kKlucz));
    k.Dodaj(T("FJ", KalmenoZBuforem, CzoloKalmeno() + PozycjeFunduszu(), kKlucz));
}

void DodajRb3xRb50Rbzz(Katalog& k)
{
    // Establishment and fund reports.
    k.Dodaj(T("QVRB30", TeravoZBuforem, Czolo() + WierszeRb3x(true), kKlucz));
    k.Dodaj(T("QVRB31", TeravoZBuforem, Czolo() + WierszeRb3x(true), kKlucz));
    k.Dodaj(T("QVRB32", TeravoZBuforem, Czolo() + WierszeRb3x(false), kKlucz));
    k.Dodaj(T("QVRB33", TeravoZBuforem, Czolo() + WierszeRb3x(true), kKlucz));
    k.Dodaj(T("QVRB34", TeravoZBuforem, Czolo() + WierszeRb34(kSzerokoscParRb34), kKlucz));
    k.Dodaj(T("RB30", KalmenoZBuforem, CzoloKalmeno() + WierszeRb3x(true), kKlucz));
    k.Dodaj(T("RB31", KalmenoZBuforem, CzoloKalmeno() + WierszeRb3x(true), kKlucz));
    k.Dodaj(T("RB32", KalmenoZBuforem, CzoloKalmeno() + WierszeRb3x(false), kKlucz));
    k.Dodaj(T("RB33", KalmenoZBuforem, CzoloKalmeno() + WierszeRb3x(true), kKlucz));
    k.Dodaj(T("RB34", KalmenoZBuforem, CzoloKalmeno() + WierszeRb34(7), kKlucz));

    // Rb-50 and its work table, which holds only the budget part.
    k.Dodaj(T("QVRB50", TeravoZBuforem, Czolo() + WierszeRb50(), kKlucz));
    k.Dodaj(T("RB50", KalmenoZBuforem, CzoloKalmeno() + WierszeRb50(), kKlucz));
    k.Dodaj(T("QVRB50TEMP", Teravo, {V("CZESC", 5)}));

    // Rb-27ZZ and its supplementary data. The sibling's RBZZDU is here for its buffer twin, which the
    // intake fills.
    const QStringList ndxDR{"IDSPRAW", "STATUS", "DZIAL", "ROZDZIAL", "PAR", "PAR4"};
    k.Dodaj(T("QVRBZZ", TeravoZBuforem, Czolo() + WierszeRbzz(), kKlucz, {Idx("QVRBZZ_NDXDR", ndxDR)}));
    k.Dodaj(T("RBZZ", KalmenoZBuforem, CzoloKalmeno() + WierszeRbzz(), kKlucz, {Idx("RBZZ_NDXDR", ndxDR)}));
    k.Dodaj(T("QVRBZZDU", TeravoZBuforem, DaneUzupelniajaceRbzz(true), kKlucz));
    k.Dodaj(T("RBZZDU", KalmenoZBuforem, DaneUzupelniajaceRbzz(false), kKlucz));
}

void DodajDlugPubliczny(Katalog& k)
{
    // Receivables and liabilities by title: rows of the report by sectors of the debtor or creditor.
    const QStringList wiersze{"", "1", "11", "2", "21", "3", "4", "41"};
    const QStringList sektory{"", "KO", "KF", "KR", "KP", "KS", "KU", "KC", "KK", "ZO", "ZZ", "ZF"};
    k.Dodaj(T("QVPRBN", TeravoZBuforem, CzoloDlugu() + Kwoty("N", Siatka(wiersze, sektory)), kKlucz));
    k.Dodaj(T("QVPRBZE", TeravoZBuforem, CzoloDlugu() + Kwoty("E", Siatka(wiersze, sektory)), kKlucz));
    // Sureties and guarantees.
    k.Dodaj(T("QVPRBZF", TeravoZBuforem,
              CzoloDlugu() + Kwoty("F", Siatka({"1", "2", "3", "4", "5", "6", "7"}, {"", "F", "R", "P", "S", "U"})), kKlucz));
    // Foreign credits and issued securities; KZP is the interest rate, not an amount.
    k.Dodaj(T("QVPRBZK", TeravoZBuforem,
              CzoloDlugu() + QList<Kolumna>{SI("LP"), N("KZN"), V("KZW", 3), V("KZO", 1), F("KZP"), D("KDZ"), D("KDS")}, kKlucz));
    k.Dodaj(T("QVPRBZP", TeravoZBuforem,
              CzoloDlugu() + QList<Kolumna>{SI("LP"), V("PRI", 1), N("PWN"), V("PWE", 3), D("PDE"), D("PDW")}, kKlucz));
}

void DodajRbUnUz(Katalog& k)
{
    // Positions of Rb-UN and Rb-UZ; PARENT is the parent's code. No key: the upgrade adds a position
    // only when no row has its ID_S_POZ, and renames a position in all its rows.
    k.Dodaj(T("S_UNZPOZ", Teravo,
              {I("ID_S_POZ"), V("TYPSPR", 4), I("KOLEJ"), V("KOD", 5), V("PARENT", 5), V("NAZWA", 255), D("DPOCZ"), D("DKON"),
               TN("POGRUB"), F("MNOZNIKSUM")}));
    k.Dodaj(T("QVUN", TeravoZBuforem, Czolo() + PozycjeUnz(false), kKlucz));
    // The sibling's UN is here for its buffer twin, which the intake fills.
    k.Dodaj(T("UN", KalmenoZBuforem, CzoloKalmeno() + PozycjeUnz(false), kKlucz));
    k.Dodaj(T("QVUZ", TeravoZBuforem, Czolo() + PozycjeUnz(true), kKlucz));
    k.Dodaj(T("UZ", KalmenoZBuforem, CzoloKalmeno() + PozycjeUnz(true), kKlucz));
}

} // namespace

void DodajTabeleBilanse(Katalog& k)
{
    DodajBilanse(k);
    DodajSprawozdaniaFinansowe(k);
    DodajRb3xRb50Rbzz(k);
    DodajDlugPubliczny(k);
    DodajRbUnUz(k);
}

} // namespace schema
