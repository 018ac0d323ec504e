// The Rb-30 window: its tabs, rows and columns, the cells it greys and locks, and the opener.

#include "reports/rb3x/FrmInpRB30QV.h"

#include "reports/rb3x/OtwieraczRb3x.h"
#include "reports/rb3x/WyszczegolnienieRb3x.h"

#include "framework/entry/InpGrid.h"

#include "core/services/BramkiOkresow.h"

#include "platform/db/datasets/MemTable.h"
#include "platform/ui/FieldBinders.h"

namespace {

using rb3x::Okres;
using rb3x::WierszStaly;
using ui::GridColumn;

// The fixed rows of each tab, in their order, with the periods they exist in.
const QList<WierszStaly> kWierszeA1{{"I", "110", Okres::Postac2005}, {"K", "100", Okres::Zawsze}, {"H", "", Okres::Zawsze},
                                    {"K", "110", Okres::Zawsze},     {"L", "190", Okres::Zawsze}};
const QList<WierszStaly> kWierszeB1{{"J", "100", Okres::Postac2005}, {"I", "100", Okres::Postac2005}, {"P", "100", Okres::Zawsze},
                                    {"N", "", Okres::Zawsze},        {"P", "110", Okres::Zawsze},     {"P", "120", Okres::Zawsze},
                                    {"P", "130", Okres::Zawsze},     {"S", "190", Okres::Zawsze},     {"T", "140", Okres::Od2014}};
// All rows share the KOD W, which is why KomorkaLiczona can pick out row 070 by its PAR only.
const QList<WierszStaly> kWierszeC{
    {"W", "010", Okres::Zawsze},     {"W", "020", Okres::Zawsze},     {"W", "021", Okres::Postac2005}, {"W", "022", Okres::Postac2005},
    {"W", "023", Okres::Od2014},     {"W", "030", Okres::Zawsze},     {"W", "040", Okres::Postac2005}, {"W", "041", Okres::Postac2005},
    {"W", "042", Okres::Postac2005}, {"W", "043", Okres::Postac2005}, {"W", "044", Okres::Od2014},     {"W", "050", Okres::Dawna},
    {"W", "051", Okres::Dawna},      {"W", "052", Okres::Dawna},      {"W", "053", Okres::Dawna},      {"W", "070", Okres::Zawsze},
    {"W", "080", Okres::Postac2005}, {"W", "081", Okres::Postac2005}, {"W", "090", Okres::Postac2005}, {"W", "091", Okres::Postac2005},
    {"W", "092", Okres::Postac2005}, {"W", "093", Okres::Postac2005}, {"W", "094", Okres::Postac2005}};
// KomorkaD1Edytowalna and KomorkaLiczona name several of these PAR values as literals, so a change
// of numbering here has to be carried into both.
const QList<WierszStaly> kWierszeD1{{"U", "100", Okres::Zawsze}, {"U", "200", Okres::Zawsze}, {"U", "201", Okres::Zawsze},
                                    {"U", "202", Okres::Zawsze}, {"U", "203", Okres::Zawsze}, {"U", "204", Okres::Zawsze},
                                    {"U", "300", Okres::Zawsze}, {"U", "301", Okres::Zawsze}, {"U", "302", Okres::Zawsze},
                                    {"U", "303", Okres::Zawsze}};
const QList<WierszStaly> kWierszeD2{{"Z", "100", Okres::Zawsze}, {"Z", "101", Okres::Zawsze}, {"Z", "102", Okres::Przed2018}};

// The tabs with fixed rows share this column set and differ only in the headings of the two
// amounts; unlike the A and B grids they have no R5.
QList<GridColumn> KolumnyStaleRb30(const QString& r1, const QString& r4)
{
    return {GridColumn::of("KOD", "Kod", 40, true), GridColumn::of("PAR", "Symbol", 50, true),
            GridColumn::of("WYSZ", "Wyszczególnienie", 380, true), GridColumn::of("R1", r1, 130),
            GridColumn::of("R4", r4, 130), GridColumn::of("U", "U", 20, true)};
}

// Runs as an argument of the base constructor, before any member of the window exists, so it may
// use only its own description object.
OpisCialaRb3x OpisRb30()
{
    OpisCialaRb3x o = OpisCialaRb3x::Formy(QStringLiteral("RB30"),
                                           QStringLiteral("Sprawozdanie z wykonania planów finansowych zakładów budżetowych"),
                                           QStringLiteral("Symbol zakładu budżetowego"));
    o.postac2005 = CzyPostac2005(QString());
    o.wierszeA1 = kWierszeA1;
    o.wierszeB1 = kWierszeB1;
    o.wyszczegolnienie = &PodajWyszczegolnienieRB30;
    // The flag is read from the description made by Formy, so this has to follow that call. In A1
    // the 30 added to the width stands for the PAR4 column that grid lacks: 120 + 30 gives 150,
    // the same as PAR and PAR4 together in A.
    const int szerPar = o.flagaPar4 ? 120 : 140;
    o.kolumnyA = {GridColumn::of("KOD", "Kod", 40, true), GridColumn::of("PAR", "Paragraf", szerPar), GridColumn::of("PAR4", " ", 30),
                  GridColumn::of("R1", "Plan (R1)", 130), GridColumn::of("R4", "Wykonanie (R4)", 130),
                  GridColumn::of("R5", "Należności (R5)", 130), GridColumn::of("U", "U", 20, true)};
    o.kolumnyA1 = {GridColumn::of("KOD", "Kod", 40, true), GridColumn::of("PAR", "Paragraf", szerPar + 30, true),
                   GridColumn::of("R1", "Plan (R1)", 130), GridColumn::of("R4", "Wykonanie (R4)", 130),
                   GridColumn::of("R5", "Należności (R5)", 130), GridColumn::of("U", "U", 20, true)};
    o.kolumnyB = {GridColumn::of("KOD", "Kod", 40, true), GridColumn::of("PAR", "Paragraf", 120), GridColumn::of("PAR4", " ", 30),
                  GridColumn::of("R1", "Plan (R1)", 130), GridColumn::of("R4", "Wykonanie (R4)", 130),
                  GridColumn::of("R5", "Zobowiązania (R5)", 130), GridColumn::of("U", "U", 20, true)};
    o.kolumnyB1 = {GridColumn::of("KOD", "Kod", 40, true), GridColumn::of("PAR", "Paragraf", 150, true),
                   GridColumn::of("R1", "Plan (R1)", 130), GridColumn::of("R4", "Wykonanie (R4)", 130),
                   GridColumn::of("R5", "Zobowiązania (R5)", 130), GridColumn::of("U", "U", 20, true)};
    // The order of these entries is relied on by the constructor, which fetches grids and tables
    // by index: 0 is C, 1 is D1 and 2 is D2. A tab inserted in between would shift them.
    o.stale = {
        {"TabSheetC", QStringLiteral("C. Stan"), QStringLiteral("C. Stan na początek i koniec\r\nokresu sprawozdawczego"), "GridC", "TblC",
         kWierszeC, KolumnyStaleRb30(QStringLiteral("początek okresu"), QStringLiteral("koniec okresu"))},
        {"TabSheetD1", QStringLiteral("D.1. Finansowanie inwestycji"),
         QStringLiteral("D.1. Informacja o finansowaniu inwestycji zakładu budżetowego"), "GridD1", "TblD1", kWierszeD1,
         KolumnyStaleRb30(QStringLiteral("Plan (R1)"), QStringLiteral("Wykonanie (R4)"))},
        {"TabSheetD2", QStringLiteral("D.2. Rozliczenie kasowe z budżetem"),
         QStringLiteral("D.2. Informacja o rozliczeniu kasowym z budżetem - \r\nw okresie od dnia 1 stycznia do końca roku  budżetowego"),
         "GridD2", "TblD2", kWierszeD2, KolumnyStaleRb30(QStringLiteral("za poprz. r. budż.(R1)"), QStringLiteral("za okr. sprawozd. (R4)"))}};
    return o;
}

} // namespace

// A QPointer turns null by itself when the window is destroyed, so it cannot be left pointing at a
// closed and deleted window.
QPointer<TfrmInpRB30QV> frmInpRB30QV;

TfrmInpRB30QV::TfrmInpRB30QV(QWidget* parent) : TfrmInpRb3xCialo(OpisRb30(), parent)
{
    setObjectName(QStringLiteral("frmInpRB30QV"));
    // The base has already built these grids and tables from the description; the members are only
    // named shortcuts to them, numbered as in the list of fixed tabs.
    GridC = SiatkaStala(0);
    GridD1 = SiatkaStala(1);
    GridD2 = SiatkaStala(2);
    TblC = TabelaStala(0);
    TblD1 = TabelaStala(1);
    TblD2 = TabelaStala(2);
    if (!Postac2005) {
        GridA->setMinimumHeight(166);
        GridB->setMinimumHeight(130);
    }
    // The R1 of (J, 100) is not typed in the 2005 layout (only its R4); nor are the totals of D.1.
    GridB1->OnCellEditable = [this](const ui::DataGrid& g, int kolumna, int wiersz) {
        const db::DataSet* t = g.dataSet();
        // KOD alone is enough to find the row, because J has a single row in the B1 list. The
        // value is read at the row asked about, which need not be the dataset's current one.
        return !(Postac2005 && g.column(kolumna).fieldName == QLatin1String("R1") &&
                 t->valueAt(wiersz, t->fieldIndex(QStringLiteral("KOD"))).toString() == QLatin1String("J"));
    };
    GridD1->OnCellEditable = [this](const ui::DataGrid& g, int kolumna, int wiersz) {
        const db::DataSet* t = g.dataSet();
        // The rule is kept in a method that takes plain strings, and PAR is trimmed first because
        // the rule compares it exactly.
        return KomorkaD1Edytowalna(t->valueAt(wiersz, t->fieldIndex(QStringLiteral("PAR"))).toString().trimmed(),
                                   g.column(kolumna).fieldName);
    };
    GridD1->OnColEnter = [this](ui::DataGrid& s, int) { GridD1ColEnter(s); };
    UwagiZaSiatka();
    // Typing into a grid's data recomputes its section (when the rows are not being edited).
    PrzeliczPoZmianie(TblA, TblA1, [this] { PrzeliczA(); });
    PrzeliczPoZmianie(TblB, TblB1, [this] { PrzeliczB(); });
    // Section C has one table, so there is no second one to watch. D.1 gets no such hook here; its
    // recomputation is called from PrzeliczPoKolumnie and PrzeliczPoWyjsciu.
    PrzeliczPoZmianie(TblC, nullptr, [this] { PrzeliczC(); });
    resize(900, 650);
}

bool TfrmInpRB30QV::KomorkaD1Edytowalna(const QString& par, const QString& pole) const
{
    // Outside the 2005 layout only R1 of the rows beginning with 3 is locked, so 300 to 303 still
    // accept R4.
    if (!Postac2005)
        return !(pole == QLatin1String("R1") && par.startsWith(u'3'));
    // In the 2005 layout the rows 200 and 300 are locked in both amounts, while 301 to 303 lose
    // only R1. Thus 301 with R1 answers false, 301 with R4 true and 201 with R1 true.
    if (par == QLatin1String("200") || par == QLatin1String("300"))
        return false;
    return !(pole == QLatin1String("R1") && (par == QLatin1String("301") || par == QLatin1String("302") || par == QLatin1String("303")));
}

bool TfrmInpRB30QV::KomorkaLiczona(const ui::DataGrid& s, const QString& kod, const QString& par, const QString& pole) const
{
    // These cells count as computed only while AutoSum is on; with it off the same rows are typed
    // by hand. Grids are told apart by address, since the same codes could occur in another grid.
    const bool liczone = AutoSum && ((&s == GridA1 && (kod == QLatin1String("H") || kod == QLatin1String("L"))) ||
                                     (&s == GridB1 && (kod == QLatin1String("N") || kod == QLatin1String("S"))) ||
                                     (&s == GridC && par == QLatin1String("070")));
    if (liczone || (&s == GridB1 && Postac2005 && pole == QLatin1String("R1") && kod == QLatin1String("J")))
        return true;
    // These are the cells KomorkaD1Edytowalna locks in the 2005 layout, and they do not depend on
    // AutoSum. The two conditions have to be kept in step.
    return &s == GridD1 && Postac2005 &&
           (par == QLatin1String("200") || par == QLatin1String("300") ||
            (pole == QLatin1String("R1") && (par == QLatin1String("301") || par == QLatin1String("302") || par == QLatin1String("303"))));
}

void TfrmInpRB30QV::GridD1ColEnter(ui::DataGrid& s)
{
    const int kolumna = s.selectedIndex();
    int pierwsza = 0;
    // Finds the first column that is visible and can be edited. The bound stops the search at the
    // last column, so the index stays valid even if no column qualifies.
    while (pierwsza < s.columnCount() - 1 && (!s.column(pierwsza).visible || s.column(pierwsza).readOnly))
        ++pierwsza;
    // If KOD, PAR and WYSZ are read-only, pierwsza is 3, the R1 column: entering columns 0 to 2
    // moves the cursor to 3, and entering the last one, 5, sends it to the next row. Should the
    // move trigger this handler again, column 3 meets neither condition and it ends there.
    if (kolumna < pierwsza)
        s.setSelectedIndex(pierwsza);
    else if (kolumna == s.columnCount() - 1)
        s.queueNextRowFirstColumn();
}

void TfrmInpRB30QV::PrzeliczPoKolumnie(ui::DataGrid& s)
{
    // The upper and lower grid of a section lead to the same recomputation, because it covers both
    // tables. GridD2 has no branch, so leaving a column there computes nothing.
    if (&s == GridA || &s == GridA1)
        PrzeliczA();
    else if (&s == GridB || &s == GridB1) {
        // In the 2005 layout a B1 row still open for editing on R1 is posted first, so the
        // recomputation starts from a stored row. The state test avoids posting a table that is
        // merely being browsed.
        if (&s == GridB1 && Postac2005 && s.selectedField() && s.selectedField()->FieldName() == QLatin1String("R1") &&
            TblB1->State() != db::DataSetState::Browse)
            TblB1->Post();
        PrzeliczB();
    } else if (&s == GridC)
        PrzeliczC();
    else if (&s == GridD1)
        PrzeliczD1();
}

void TfrmInpRB30QV::PrzeliczPoWyjsciu(ui::DataGrid& s)
{
    // Chooses the section as PrzeliczPoKolumnie does, but without posting TblB1 first.
    if (&s == GridA || &s == GridA1)
        PrzeliczA();
    else if (&s == GridB || &s == GridB1)
        PrzeliczB();
    else if (&s == GridC)
        PrzeliczC();
    else if (&s == GridD1)
        PrzeliczD1();
}

// ---- the opener ----------------------------------------------------------------------------------

void OtworzInpRB30(bool ZBufora, int Podtyp, int Kontekst)
{
    // Links the form code RB30 with this window's own pointer; the three arguments are handed on
    // unchanged to the shared opener.
    OtworzOknoRb3x(QStringLiteral("RB30"), frmInpRB30QV, ZBufora, Podtyp, Kontekst, true);
}
