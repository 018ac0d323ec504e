// The Rb-UZ window: six pages (A, B, C1 to C4) over the page tables of `TdtmUZ`, each with its own
// columns, the row totals of B and C computed, the second currency column from 2013-10-01.

#include "reports/rb50_zz_debt_unz/unz/UNZ.h"

#include "reports/rb50_zz_debt_unz/unz/UZ_DM.h"
#include "reports/rb50_zz_debt_unz/unz/dmSprawQV_UNZ.h"

#include "framework/entry/PasekPrzyciskow.h"
#include "core/services/BramkiOkresow.h"

#include "platform/db/datasets/MemTable.h"
#include "platform/ui/DataGrid.h"

namespace {

// Builds the six-page window over the page tables of TdtmUZ: the constructor adds five pages to
// the inherited one, creates the page module on the report body and hooks its two callbacks. Pages
// are addressed by index, 0 for A to 5 for C4. Gridy() and the module's table and source lists
// keep that order, so one index picks the grid, table, twin and source that belong together. Edits
// live in the page tables; RozdzielStrony fills them from the body and ScalStrony carries them
// back. The overrides skip the page work when no page module was created.
struct OpisStrony {
    const char* podpis;
    const char* tytul;
    const char* grid;
    const char* nazwa;   // the title of the NAZWA column
};

// Pages B to C4 (page A is the base's); the titles keep their leading blank and double blanks.
const OpisStrony kStrony[] = {
    {" Str.1 &B ",
     " B. Struktura walutowa zobowiązań z tytułu zaciągniętych kredytów, pożyczek oraz wyemitowanych papierów wartościowych wg w. "
     "nominalnej",
     "GridStr1B", "Wyszczególnienie"},
    {" Str.2 C&1 ", " C1 wg pierwotnego terminu zapadalności - stan na koniec okresu sprawozdawczego (wg w. nominalnej)", "GridStr2C1",
     "papiery wartościowe - wierzyciele"},
    {" Str.2 C&2 ", " C2 wg pozostałego terminu zapadalności - stan na koniec okresu sprawozdawczego  (wg w. nominalnej)", "GridStr2C2",
     "papiery wartościowe - wierzyciele"},
    {" Str.2 C&3 ", " C3 wg pierwotnego terminu zapadalności  - stan na koniec okresu sprawozdawczego  (wg w. nominalnej)", "GridStr2C3",
     "kredyty i pożyczki - wierzyciele"},
    {" Str.2 C&4 ", " C4 wg pozostałego terminu zapadalności  - stan na koniec okresu sprawozdawczego  (wg w. nominalnej)", "GridStr2C4",
     "kredyty i pożyczki - wierzyciele"},
};

} // namespace

TfrmUZ::TfrmUZ(QWidget* parent) : TfrmUNZ(QStringLiteral("UZ"), parent)
{
    setObjectName(QStringLiteral("frmUZ"));
    StronaUwag = 2;
    // Matched with kStrony by position: entry i describes page i + 1, because page 0 comes from
    // the base. KolumnyStrony depends on the same shift when it reads kStrony[strona - 1].
    ui::DataGrid** gridy[] = {&GridStr1B, &GridStr2C1, &GridStr2C2, &GridStr2C3, &GridStr2C4};
    for (int i = 0; i < 5; ++i)
        *gridy[i] = DodajStrone(QString::fromUtf8(kStrony[i].podpis), QString::fromUtf8(kStrony[i].tytul),
                                QString::fromLatin1(kStrony[i].grid));
    // Without the report module there is no body to split, so the window keeps its grids but gets
    // no page tables.
    if (!ModulUNZ)
        return;
    // The page module is a Qt child of the window, so it is deleted only after the body of ~TfrmUZ
    // has run and can still be reached there.
    ModulStron = new TdtmUZ(ModulUNZ->MemUNZ, this);
    // A posted page row sums its page; the twins refuse edits as the rounded body does.
    ModulStron->PoZapisieStrony = [this](db::DataSet& ds) {
        for (ui::DataGrid* g : Gridy())
            if (g->dataSet() == &ds) {
                PrzeliczSumyGrida(*g, true);
                return;
            }
        // Reached when no grid shows the posted table, for example while the grids are bound to
        // the rounded twins. The sums are then computed on the table itself, unless WstrzymajSumy
        // holds them back.
        if (ModulUNZ && !ModulUNZ->WstrzymajSumy)
            PrzeliczSumy(static_cast<db::MemTable&>(ds));
    };
    ModulStron->PrzedEdycjaBlizniaka = [this](db::DataSet& ds) { ModulUNZ->MemUNZRBeforeEdit(ds); };
}

TfrmUZ::~TfrmUZ()
{
    // Both lambdas capture this window, and the page module outlives this destructor. Clearing
    // them keeps a late post or edit from calling into a window that is already partly destroyed.
    if (ModulStron) {
        ModulStron->PoZapisieStrony = nullptr;
        ModulStron->PrzedEdycjaBlizniaka = nullptr;
    }
}

QList<ui::DataGrid*> TfrmUZ::Gridy() const
{
    return {GridStr1A, GridStr1B, GridStr2C1, GridStr2C2, GridStr2C3, GridStr2C4};
}

// KWOTA1 changes its role with the page: on A it is the one amount, on B and C the total of the
// columns after it. The numbers in the titles run one ahead of the field names, so "3. PLZ" is
// KWOTA2 and "6. CHF" is KWOTA5.
QList<ui::GridColumn> TfrmUZ::KolumnyStrony(int strona) const
{
    QList<ui::GridColumn> k{ui::GridColumn::of(QStringLiteral("LP"), QStringLiteral("L.p."), 36, true)};
    if (strona == 0) {
        k << ui::GridColumn::of(QStringLiteral("NAZWA"), QStringLiteral("Wyszczególnienie"), 600, true)
          << ui::GridColumn::of(QStringLiteral("KWOTA1"), QStringLiteral("papiery wartościowe"), 160);
        return k;
    }
    k << ui::GridColumn::of(QStringLiteral("NAZWA"), QString::fromUtf8(kStrony[strona - 1].nazwa), 230, true);
    if (strona == 1) {
        const bool od2013 = CzyOkresOd20131001();
        k << ui::GridColumn::of(QStringLiteral("KWOTA1"), QStringLiteral("ogółem (kol.3+4+5+6+7)"), 150, true)
          << ui::GridColumn::of(QStringLiteral("KWOTA2"), QStringLiteral("3. PLZ"), 100)
          << ui::GridColumn::of(QStringLiteral("KWOTA3"), QStringLiteral("4. EUR"), 100)
          << ui::GridColumn::of(QStringLiteral("KWOTA4"), QStringLiteral("5. USD"), 100)
          << ui::GridColumn::of(QStringLiteral("KWOTA5"), QStringLiteral("6. CHF"), 100)
          << ui::GridColumn::of(QStringLiteral("KWOTA6"),
                                od2013 ? QStringLiteral("Pozostałe waluty wg średniego kursu NBP") : QStringLiteral("Pozostałe waluty"), 150);
        ui::GridColumn k7 = ui::GridColumn::of(QStringLiteral("KWOTA7"), QStringLiteral("Pozostałe waluty wg średniej arytmetycznej"), 150);
        // KWOTA7 stays in the list even when hidden, so page B has the same set of columns in
        // every period; the date changes just its visibility and the title of KWOTA6.
        k7.visible = od2013;
        k << k7;
        return k;
    }
    k << ui::GridColumn::of(QStringLiteral("KWOTA1"), QStringLiteral("łącznie (kol. 3+4+5)"), 150, true)
      << ui::GridColumn::of(QStringLiteral("KWOTA2"), QStringLiteral("3. zapadalność - (0;1>"), 150)
      << ui::GridColumn::of(QStringLiteral("KWOTA3"), QStringLiteral("4. zapadalność - (1;5>"), 150)
      << ui::GridColumn::of(QStringLiteral("KWOTA4"), QStringLiteral("5. zapadalność - pow. 5"), 150);
    return k;
}

void TfrmUZ::UstawEtykieteKwoty()
{
    // Every page's amounts as its own columns title them (KWOTA7 only on page B).
    for (ui::DataGrid* g : Gridy())
        UstawEtykietyKwot(*g, 7);
}

void TfrmUZ::Zaokraglij(int widok)
{
    if (!ModulStron)
        return;
    for (int s = 0; s < TdtmUZ::kIleStron; ++s)
        ZaokraglijDane(widok, *ModulStron->Strony()[s], *ModulStron->Blizniaki()[s]);
}

// Rebinds all six grids, the inherited one included, so page A shows its page table and not the
// body. No rows are copied here.
void TfrmUZ::UstawZrodloGrida(bool zaokraglone)
{
    if (!ModulStron)
        return;
    const QList<ui::DataGrid*> gridy = Gridy();
    for (int s = 0; s < TdtmUZ::kIleStron; ++s)
        gridy[s]->setDataSource(zaokraglone ? ModulStron->ZrodlaBlizniakow()[s] : ModulStron->ZrodlaStron()[s]);
}

void TfrmUZ::UstawTylkoOdczyt(bool tylkoOdczyt)
{
    TfrmUNZ::UstawTylkoOdczyt(tylkoOdczyt);
    // The clerk edits the page tables, so locking the base's tables is not enough. RozdzielStrony
    // lifts this lock for its refill and then restores it.
    if (ModulStron)
        for (db::MemTable* t : ModulStron->Strony())
            t->SetReadOnly(tylkoOdczyt);
}

void TfrmUZ::ScalStrony()
{
    if (!ModulStron)
        return;
    // The body is emptied and refilled by this call, so its old cursor position means nothing
    // afterwards and the window goes back to the first row.
    ModulStron->ScalStrony();
    NaPierwszyWiersz();
}

void TfrmUZ::RozdzielStrony()
{
    if (!ModulStron)
        return;
    // The pages are emptied before they are filled from the body, so page edits not yet merged by
    // ScalStrony are lost here.
    ModulStron->RozdzielStrony();
    NaPierwszyWiersz();
}

void TfrmUZ::DisableTabele()
{
    TfrmUNZ::DisableTabele();
    if (ModulStron)
        ModulStron->DisableTabele();
}

void TfrmUZ::EnableTabele()
{
    TfrmUNZ::EnableTabele();
    if (ModulStron)
        ModulStron->EnableTabele();
}

void TfrmUZ::ZapiszTabeleDanych(bool ZachowajBeforePost)
{
    TfrmUNZ::ZapiszTabeleDanych(ZachowajBeforePost);
    // Posts the pages' pending edits but does not merge them: the body gets the new amounts only
    // through ScalStrony.
    if (ModulStron)
        ModulStron->ZapiszStrony();
}
