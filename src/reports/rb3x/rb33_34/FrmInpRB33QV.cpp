// The Rb-33 window: its tabs, rows and columns, the wording of section C by period, the cells it
// greys, the Enter moves and the opener.

#include "reports/rb3x/rb33_34/FrmInpRB33QV.h"

#include "reports/rb3x/OtwieraczRb3x.h"
#include "reports/rb3x/WyszczegolnienieRb3x.h"

#include "framework/entry/InpGrid.h"

#include "core/services/BramkiOkresow.h"

#include "platform/db/datasets/MemTable.h"
#include "platform/db/datasets/SqlQuery.h"
#include "platform/ui/FieldBinders.h"

namespace {

using rb3x::Okres;
using rb3x::WierszStaly;
using ui::GridColumn;

// Each entry is a code, a paragraph and the periods it exists in. The order matters beyond
// display: CelKlawiszaEnter finds the (K, 100) row by its index, 1 in the 2005 layout under (I,
// 110) and 0 otherwise.
const QList<WierszStaly> kWierszeA1{{"I", "110", Okres::Postac2005}, {"K", "100", Okres::Zawsze}, {"H", "", Okres::Zawsze},
                                    {"K", "110", Okres::Zawsze},     {"L", "190", Okres::Zawsze}};
// Same shape as the rows of A, with (P, 100) standing where (K, 100) does, so one index serves
// both grids in CelKlawiszaEnter. A row added above it in one list only would break that.
const QList<WierszStaly> kWierszeB1{{"I", "100", Okres::Postac2005}, {"P", "100", Okres::Zawsze}, {"N", "", Okres::Zawsze},
                                    {"P", "130", Okres::Zawsze},     {"S", "190", Okres::Zawsze}};
// Seven rows in the 2005 layout, five otherwise, as 021 and 022 drop out. With automatic sums on,
// KomorkaLiczona reports 070 as computed.
const QList<WierszStaly> kWierszeC{{"W", "010", Okres::Zawsze},     {"W", "020", Okres::Zawsze}, {"W", "021", Okres::Postac2005},
                                   {"W", "022", Okres::Postac2005}, {"W", "030", Okres::Zawsze}, {"W", "040", Okres::Zawsze},
                                   {"W", "070", Okres::Zawsze}};

// The form's wording of section C: the 2017 texts from 2017-12-01 on, else those the sheet keeps.
void WyszczegolnienieFormy(const QString& kod, const QString& par, QString& wynik)
{
    // Only 010, 020 and 022 have a wording of their own here; the other rows, such as 021 or 030,
    // get the shared text after that date too.
    if (kod == QLatin1String("W") && CzyOkresOd20171201()) {
        if (par == QLatin1String("010"))
            wynik = QStringLiteral("Środki pieniężne (w tym: środki w kasie, wolne środki przekazane Ministrowi Finansów)");
        else if (par == QLatin1String("020"))
            wynik = QStringLiteral("Należności netto (pomniejszone o odpis aktualizujący)");
        else if (par == QLatin1String("022"))
            wynik = QStringLiteral("Odsetki od należności niezapłaconych w terminie (nieobjęte odpisem aktualizującym)");
        else
            PodajWyszczegolnienieRB33(kod, par, wynik);
        return;
    }
    PodajWyszczegolnienieRB33(kod, par, wynik);
}

// The title of R5 is a parameter because the column holds receivables in A and liabilities in B.
QList<GridColumn> KolumnyWolne(int szerPar, const QString& r5)
{
    return {GridColumn::of("KOD", "Kod", 36, true), GridColumn::of("PAR", "Paragraf", szerPar), GridColumn::of("PAR4", " ", 20),
            GridColumn::of("R1", "Plan (R1)", 135),  GridColumn::of("R4", "Wykonanie (R4)", 135), GridColumn::of("R5", r5, 135),
            GridColumn::of("U", "U", 15, true)};
}

// There is no PAR4 here, so PAR takes 140, the 120 + 20 of PAR and PAR4 in the paragraph grid; the
// amount columns of both grids then stand nearly under each other.
QList<GridColumn> KolumnySum(int szerKod, const QString& r5)
{
    return {GridColumn::of("KOD", "Kod", szerKod, true), GridColumn::of("PAR", "Paragraf", 140, true),
            GridColumn::of("R1", "Plan (R1)", 135), GridColumn::of("R4", "Wykonanie (R4)", 135), GridColumn::of("R5", r5, 135),
            GridColumn::of("U", "U", 15, true)};
}

// D1 and D2 differ in code, names and titles but share their columns and rows. They have no R5
// column, and both fixed rows exist only in the 2005 layout. The total row carries a blank PAR,
// which ZnajdzKodPar matches by trimming.
ZakladkaWolnaRb3x ZakladkaD(bool naleznosci, int szerPar)
{
    const char* kod = naleznosci ? "X" : "Y";
    return {naleznosci ? "TabSheetX" : "TabSheetY",
            naleznosci ? QStringLiteral("D1. Należności") : QStringLiteral("D2. Zobowiązania"),
            naleznosci ? QStringLiteral("D1. Należności") : QStringLiteral("D2. Zobowiązania"),
            naleznosci ? "GridX" : "GridY",
            naleznosci ? "GridX1" : "GridY1",
            naleznosci ? "TblX" : "TblY",
            naleznosci ? "TblX1" : "TblY1",
            naleznosci ? "RxLookX" : "RxLookY",
            QString::fromLatin1(kod),
            !naleznosci,
            Okres::Postac2005,
            {{kod, "100", Okres::Postac2005}, {kod, " ", Okres::Postac2005}},
            {GridColumn::of("KOD", "Kod", 36, true), GridColumn::of("PAR", "Paragraf", szerPar), GridColumn::of("PAR4", " ", 20),
             GridColumn::of("R1", "Stan na początek okresu", 135), GridColumn::of("R4", "Stan na koniec okresu", 135),
             GridColumn::of("U", "U", 15, true)},
            {GridColumn::of("KOD", "Kod", 37, true), GridColumn::of("PAR", "Paragraf", 140, true),
             GridColumn::of("R1", "Stan na początek okresu", 135), GridColumn::of("R4", "Stan na koniec okresu", 135),
             GridColumn::of("U", "U", 15, true)},
            185};
}

OpisCialaRb3x OpisRb33()
{
    OpisCialaRb3x o = OpisCialaRb3x::Formy(QStringLiteral("RB33"),
                                           QStringLiteral("Spr. z wykonania planów finansowych funduszy celowych nie posiadających osobowości prawnej"),
                                           QStringLiteral("Symbol funduszu celowego"));
    // The description is an argument of the base constructor, so the window's own Postac2005
    // cannot be read yet and the layout is asked of a free function.
    o.postac2005 = CzyPostac2005(QString());
    o.dodajWierszPrzyF5 = false;
    o.wierszeA1 = kWierszeA1;
    o.wierszeB1 = kWierszeB1;
    o.wyszczegolnienie = &WyszczegolnienieFormy;
    // With PAR4 in use PAR leaves it 20 of the 140; without it PAR takes the full width. B and D2
    // pass 120 in both cases.
    const int szerPar = o.flagaPar4 ? 120 : 140;
    o.kolumnyA = KolumnyWolne(szerPar, QStringLiteral("Należności (R5)"));
    o.kolumnyA1 = KolumnySum(37, QStringLiteral("Należności (R5)"));
    o.kolumnyB = KolumnyWolne(120, QStringLiteral("Zobowiązania (R5)"));
    o.kolumnyB1 = KolumnySum(35, QStringLiteral("Zobowiązania (R5)"));
    // The 2005 layout has five fixed rows under A and B instead of four, so the paragraph grid
    // gives up 146 - 129 = 17 of its height.
    o.wysokoscWolnych = o.postac2005 ? 129 : 146;
    o.stale = {{"TabSheetC", QStringLiteral("C. Stan"), QStringLiteral("C. Stan na początek i koniec\r\nokresu sprawozdawczego"), "GridC",
                "TblC", kWierszeC,
                {GridColumn::of("KOD", "Kod", 34, true), GridColumn::of("PAR", "Symbol", 50, true),
                 GridColumn::of("WYSZ", "Wyszczególnienie", 297, true), GridColumn::of("R1", "początek okresu", 100),
                 GridColumn::of("R4", "koniec okresu", 100), GridColumn::of("U", "U", 15, true)}}};
    // The order is a contract with the constructor, which takes index 0 as X and index 1 as Y.
    o.wolne = {ZakladkaD(true, szerPar), ZakladkaD(false, 120)};
    return o;
}

bool Kod(const QString& kod, const char* a)
{
    return kod == QLatin1String(a);
}

} // namespace

// A QPointer turns null by itself when the window is destroyed, so it never dangles.
QPointer<TfrmInpRB33QV> frmInpRB33QV;

// The base class builds the tabs from the description; the body then picks grids and tables out by
// their index in it, sets the switches and hooks up the sums. The hooks come last because they
// need the table pointers assigned above.
TfrmInpRB33QV::TfrmInpRB33QV(QWidget* parent) : TfrmInpRb3xCialo(OpisRb33(), parent)
{
    setObjectName(QStringLiteral("frmInpRB33QV"));
    GridC = SiatkaStala(0);
    TblC = TabelaStala(0);
    GridX = SiatkaWolna(0);
    GridX1 = SiatkaSumWolna(0);
    TblX = TabelaWolna(0);
    TblX1 = TabelaSumWolna(0);
    RxLookX = ListaWolna(0);
    GridY = SiatkaWolna(1);
    GridY1 = SiatkaSumWolna(1);
    TblY = TabelaWolna(1);
    TblY1 = TabelaSumWolna(1);
    RxLookY = ListaWolna(1);
    // A fund's summary is marked in its plan row; it has no components of its own kind to check.
    Sumaryczne = Modul && Modul->rxqrQVSprawPlan->Active() && !Modul->rxqrQVSprawPlan->IsEmpty() &&
                 Modul->rxqrQVSprawPlan->FieldByName(QStringLiteral("VAL2")).AsString() == QLatin1String("Zbiorcze");
    Skladnik = false;
    SumarycznyJakInne = true;
    PrzeliczZawszeAktywne = true;
    ListaBDoPar4 = true;
    UwagiZaSiatka();
    // Each hook ties a section's tables to that section's sum alone; C has no separate totals
    // table, hence the null. PrzeliczD1 and PrzeliczD2 return at once outside the 2005 layout, so
    // no test is needed here.
    PrzeliczPoZmianie(TblA, TblA1, [this] { PrzeliczA(); });
    PrzeliczPoZmianie(TblB, TblB1, [this] { PrzeliczB(); });
    PrzeliczPoZmianie(TblC, nullptr, [this] { PrzeliczC(); });
    PrzeliczPoZmianie(TblX, TblX1, [this] { PrzeliczD1(); });
    PrzeliczPoZmianie(TblY, TblY1, [this] { PrzeliczD2(); });
    resize(900, 650);
}

// Leaves the table on the row found, and callers rely on that to read or write the current record.
// The first match wins; KOD must match exactly, while PAR is trimmed on both sides.
bool TfrmInpRB33QV::ZnajdzKodPar(db::DataSet& t, const QString& kod, const QString& par)
{
    for (t.First(); !t.Eof(); t.Next())
        if (t.FieldByName(QStringLiteral("KOD")).AsString() == kod &&
            t.FieldByName(QStringLiteral("PAR")).AsString().trimmed() == par.trimmed())
            return true;
    // The table now stands past its last row; the earlier position is not restored.
    return false;
}

bool TfrmInpRB33QV::KomorkaLiczona(const ui::DataGrid& s, const QString& kod, const QString& par, const QString&) const
{
    // The answer covers the whole row, since the column is ignored: on H both R1 and R5 count as
    // computed. With automatic sums off no cell does. In the D totals grids an empty PAR alone
    // marks the total.
    return AutoSum && ((&s == GridA1 && (Kod(kod, "H") || Kod(kod, "L"))) || (&s == GridB1 && (Kod(kod, "N") || Kod(kod, "S"))) ||
                       (&s == GridC && par == QLatin1String("070")) || ((&s == GridX1 || &s == GridY1) && par.isEmpty()));
}

void TfrmInpRB33QV::PrzeliczPoKolumnie(ui::DataGrid& s)
{
    // A paragraph grid and its totals grid lead to the same sum, because that sum takes both
    // tables. An unknown grid changes nothing.
    if (&s == GridA || &s == GridA1)
        PrzeliczA();
    else if (&s == GridB || &s == GridB1)
        PrzeliczB();
    else if (&s == GridC)
        PrzeliczC();
    else if (&s == GridX || &s == GridX1)
        PrzeliczD1();
    else if (&s == GridY || &s == GridY1)
        PrzeliczD2();
}

void TfrmInpRB33QV::PrzeliczPoWyjsciu(ui::DataGrid& s)
{
    PrzeliczPoKolumnie(s);
}

std::function<void()> TfrmInpRB33QV::CelKlawiszaEnter(const ui::DataGrid& s)
{
    // An empty function means that Enter has no special target. The test of the selected field
    // also protects the read of its name below.
    const db::DataSet* t = s.dataSet();
    if (!t || !t->Active() || t->IsEmpty() || !s.selectedField())
        return {};
    const int wiersz = s.currentRow();
    const bool ostatni = wiersz == t->RecordCount() - 1;
    // Both branches below use r - 2, the row of (K, 100) or (P, 100): 3 - 2 = 1 in the 2005
    // layout, 2 - 2 = 0 otherwise. Change it together with the row lists at the top.
    const int r = Postac2005 ? 3 : 2;
    // The last column typed into: R4 in the 2005 layout, R5 before it; before "U" on C and D.
    const QString pole = s.selectedField()->FieldName();
    const bool ostatniaKwota = pole == QLatin1String(Postac2005 ? "R4" : "R5");
    if (&s == GridA1 && ostatniaKwota) {
        // After the last amount of (K, 100) comes the control number of the H row just below,
        // typed in its own edit box and not in the grid.
        if (wiersz == r - 2)
            return NaEdycje(editH);
        if (ostatni)
            return NaZakladke(1, GridB);
    } else if (&s == GridB1 && ostatniaKwota) {
        if (wiersz == r - 2)
            return NaEdycje(editN);
        if (ostatni)
            return NaZakladke(2, GridC);
    } else if (ostatni && pole == QLatin1String("R4")) {
        // The tabs form a ring, numbered from 0: A, B, C and back to A, with D1 and D2 between C
        // and A in the 2005 layout.
        if (&s == GridC)
            return Postac2005 ? NaZakladke(3, GridX) : NaZakladke(0, GridA);
        if (&s == GridX1)
            return NaZakladke(4, GridY);
        if (&s == GridY1)
            return NaZakladke(0, GridA);
    }
    return {};
}

// ---- the opener ----------------------------------------------------------------------------------

void OtworzInpRB33(bool ZBufora, int Podtyp, int Kontekst)
{
    // The module's table keeps its read-only state: the fill lifts it and the view sets it.
    OtworzOknoRb3x(QStringLiteral("RB33"), frmInpRB33QV, ZBufora, Podtyp, Kontekst, false);
}
