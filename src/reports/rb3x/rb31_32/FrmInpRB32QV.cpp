// The Rb-32 window: its tabs, rows and columns, its sums, the cells it greys, the Enter moves, the
// printout and the opener.

#include "reports/rb3x/rb31_32/FrmInpRB32QV.h"

#include "reports/rb3x/OtwieraczRb3x.h"
#include "reports/rb3x/WyszczegolnienieRb3x.h"
#include "reports/rb3x/rb31_32/PrzyciskiWydrukuRb3x.h"

#include "framework/entry/InpGrid.h"
#include "framework/printing/dmDrukQV.h"

#include "core/services/BramkiOkresow.h"

#include "platform/db/datasets/MemTable.h"

#include <QLineEdit>

namespace {

using rb3x::Okres;
using rb3x::WierszStaly;
using ui::GridColumn;

QList<GridColumn> KolumnyWolneRb32(int szerKod, int szerPar)
{
    return {GridColumn::of("KOD", "Kod", szerKod, true), GridColumn::of("PAR", "Paragraf", szerPar), GridColumn::of("PAR4", " ", 20),
            GridColumn::of("R1", "Plan (R1)", 200), GridColumn::of("R4", "Wykonanie (R4)", 200), GridColumn::of("U", "U", 15, true)};
}

QList<GridColumn> KolumnySumRb32()
{
    return {GridColumn::of("KOD", "Kod", 40, true), GridColumn::of("PAR", "Paragraf", 140, true), GridColumn::of("R1", "Plan (R1)", 200),
            GridColumn::of("R4", "Wykonanie (R4)", 200), GridColumn::of("U", "U", 15, true)};
}

// Rb-32 has no R5: the flag set here goes with the column lists above, which stop at R4. The
// paragraph column again yields 20 to PAR4, so that 120 + 20 matches the 140 of the totals grid.
OpisCialaRb3x OpisRb32()
{
    OpisCialaRb3x o = OpisCialaRb3x::Formy(QStringLiteral("RB32"),
                                           QStringLiteral("Sprawozdanie z wykonania planów finansowych środków specjalnych"),
                                           QStringLiteral("Symbol środka"));
    o.dodajWierszPrzyF5 = false;
    o.bezR5 = true;
    o.wysokoscWolnych = 169;
    // Unlike in Rb-31 the total H comes first and a second total, (L, 190), closes the section
    // with the K row between them. B is built the same way from N, P and S.
    o.wierszeA1 = {{"H", "", Okres::Zawsze}, {"K", "110", Okres::Zawsze}, {"L", "190", Okres::Zawsze}};
    o.wierszeB1 = {{"N", "", Okres::Zawsze}, {"P", "120", Okres::Zawsze}, {"S", "190", Okres::Zawsze}};
    o.wyszczegolnienie = &PodajWyszczegolnienieRB32;
    o.kolumnyA = KolumnyWolneRb32(41, o.flagaPar4 ? 120 : 140);
    o.kolumnyA1 = KolumnySumRb32();
    o.kolumnyB = KolumnyWolneRb32(40, 120);
    o.kolumnyB1 = KolumnySumRb32();
    // The only fixed-row tab, hence position 0 in the constructor and tab number 2 in the Enter
    // moves.
    o.stale = {{"TabSheetC", QStringLiteral("C. Stan"), QStringLiteral("C. Stan na początek i koniec\r\nokresu sprawozdawczego"), "GridC",
                "TblC", {{"W", "020", Okres::Zawsze}, {"W", "040", Okres::Zawsze}},
                {GridColumn::of("KOD", "Kod", 33, true), GridColumn::of("PAR", "Symbol", 45, true),
                 GridColumn::of("WYSZ", "Wyszczególnienie", 297, true), GridColumn::of("R1", "początek okresu", 100),
                 GridColumn::of("R4", "koniec okresu", 100), GridColumn::of("U", "U", 15, true)}}};
    return o;
}

} // namespace

QPointer<TfrmInpRB32QV> frmInpRB32QV;

TfrmInpRB32QV::TfrmInpRB32QV(QWidget* parent) : TfrmInpRB32QV(OpisRb32(), "110", "120", parent) {}

// Takes the paragraphs of the K and P rows as arguments, so a form with other paragraphs can reuse
// the window. They have to agree with the rows in the description: the public constructor passes
// 110 and 120, the values in wierszeA1 and wierszeB1. The last flag of each rule leaves out R5,
// which this report does not have.
TfrmInpRB32QV::TfrmInpRB32QV(const OpisCialaRb3x& opis, const char* parK, const char* parP, QWidget* parent)
    : TfrmInpRb3xCialo(opis, parent),
      m_regulyA{{}, QStringLiteral("H"), {{"K", parK, true, true, false}}, QStringLiteral("L"), QStringLiteral("190")},
      m_regulyB{{}, QStringLiteral("N"), {{"P", parP, true, true, false}}, QStringLiteral("S"), QStringLiteral("190")}
{
    setObjectName(QStringLiteral("frmInpRB32QV"));
    GridC = SiatkaStala(0);
    TblC = TabelaStala(0);
    SzablonBezWersji = true;
    SumyGrupy = false;
    MaZeszyt = false;
    ListaBDoPar4 = true;
    PrzeliczZawszeAktywne = true;
    UstawPrzyciskiWydruku(*this);
    // A and B are recomputed separately, since no row of this window combines their totals. Tab C
    // has no sums, so its table is not watched.
    PrzeliczPoZmianie(TblA, TblA1, [this] { PrzeliczA(); });
    PrzeliczPoZmianie(TblB, TblB1, [this] { PrzeliczB(); });
    resize(760, 520);
}

void TfrmInpRB32QV::PrzeliczA()
{
    PrzeliczSekcje(TblA, TblA1, editH, m_regulyA);
}

void TfrmInpRB32QV::PrzeliczB()
{
    PrzeliczSekcje(TblB, TblB1, editN, m_regulyB);
}

void TfrmInpRB32QV::PrzeliczWszystko()
{
    PrzeliczA();
    PrzeliczB();
}

void TfrmInpRB32QV::PrzeliczPoSumach()
{
    PrzeliczJakEdytowalne([this] { PrzeliczWszystko(); });
}

// Leaving a column on tab C falls through both tests: its two rows are typed, not computed.
void TfrmInpRB32QV::PrzeliczPoKolumnie(ui::DataGrid& s)
{
    if (&s == GridA || &s == GridA1)
        PrzeliczA();
    else if (&s == GridB || &s == GridB1)
        PrzeliczB();
}

void TfrmInpRB32QV::PrzeliczPoWyjsciu(ui::DataGrid& s)
{
    PrzeliczPoKolumnie(s);
}

bool TfrmInpRB32QV::KomorkaLiczona(const ui::DataGrid& s, const QString& kod, const QString&, const QString&) const
{
    // The codes are enough, as each occurs once in its totals grid. The K and P rows between the
    // totals are typed and stay out of the test.
    return AutoSum && ((&s == GridA1 && (kod == QLatin1String("H") || kod == QLatin1String("L"))) ||
                       (&s == GridB1 && (kod == QLatin1String("N") || kod == QLatin1String("S"))));
}

std::function<void()> TfrmInpRB32QV::CelKlawiszaEnter(const ui::DataGrid& s)
{
    const db::DataSet* t = s.dataSet();
    // Every move of this window starts from a last row, so one test serves all grids. In A1 that
    // row is (L, 190); Enter on H or K has no special target, and there is no jump to the total's
    // edit field as in Rb-31.
    if (!t || !t->Active() || t->IsEmpty() || s.currentRow() != t->RecordCount() - 1)
        return {};
    if (!s.selectedField() || s.selectedField()->FieldName() != QLatin1String("R4"))
        return {};
    if (&s == GridA1)
        return NaZakladke(1, GridB);
    if (&s == GridB1)
        return NaZakladke(2, GridC);
    if (&s == GridC)
        return NaZakladke(0, GridA);
    return {};
}

QStringList TfrmInpRB32QV::ZbioryWydruku()
{
    // K110 and P120 carry the paragraphs of the public constructor. The method is static and
    // cannot see others passed to the second constructor.
    return NazwyZbiorow(QStringLiteral("frRB32"), {"G", "H", "K110", "L190", "M", "N", "P120", "S190", "W020", "W040"});
}

void TfrmInpRB32QV::PrzygotujWydruk()
{
    if (!dtmDrukQV)
        return;
    // The tables are filled before they are registered under the same names the template reads;
    // without the print module there is nothing to bind and the method leaves.
    dtmDrukQV->WypelnijRB32();
    ZarejestrujZbiory(ZbioryWydruku(), QStringLiteral("frRB32"));
}

void TfrmInpRB32QV::PoWydruku()
{
    if (dtmDrukQV)
        dtmDrukQV->ZamknijRB32();
}

// ---- the opener ----------------------------------------------------------------------------------

void OtworzInpRB32(bool ZBufora, int Podtyp, int Kontekst)
{
    // The module's table keeps its read-only state: the fill lifts it and the view sets it.
    OtworzOknoRb3x(QStringLiteral("RB32"), frmInpRB32QV, ZBufora, Podtyp, Kontekst, false);
}
