// The PRBZ sheet of a workbook: the liabilities by debt title, the sureties and guarantees, then the
// two lists as their grids show them.

#include "reports/rb50_zz_debt_unz/debt/InpPRBZQV.h"
#include "reports/rb50_zz_debt_unz/debt/dmSprawQV_PRB.h"

#include "framework/export/uXlsx.h"

#include "platform/db/datasets/MemTable.h"
#include "platform/ui/DataGrid.h"

// Writes one worksheet from top to bottom: the liabilities, the guarantees, then both lists. The
// two amount tables are read from the module's single-row tables, with field names put together
// from a section letter, a row code and a sector code, while the lists are taken through their
// grids. The style returned by ZacznijArkusz is passed to each row of amounts, and ZakonczArkusz
// closes the sheet. Without a workbook or a module it returns before a sheet is started, so start
// and end stay paired.
void TfrmInpPRBZQV::DodajArkusz(TEksportXlsx* zeszyt, const QString& nazwaArkusza)
{
    if (!zeszyt || !ModulPRB)
        return;
    const int styl = ZacznijArkusz(zeszyt, nazwaArkusza);

    WierszTekstow(zeszyt, {"A. Zobow. wg tytułów dłużnych"});
    // One text for the title column and twelve for the sectors. Their order must follow
    // SektoryTytulow, which sets the order of the amounts below.
    WierszTekstow(zeszyt, {"Wyszczególnienie", "Kwota zadłużenia ogółem", "ogółem", "w tym wobec sektora finansów publicznych",
                           "grupy I", "w tym wobec Skarbu Państwa", "grupy II", "grupy III", "w tym wobec banku centralnego ",
                           "w tym wobec banków komercyjnych", "ogółem", "rządów i agend rządowych",
                           "międzynar. instytucji finansowych"});
    static const char* const kTytulyE[] = {"ZOBOWIĄZANIA WG TYTUŁÓW DŁUŻNYCH (E1+E2+E3+E4)",
                                           "papiery wartościowe",
                                           "długotermionowe",
                                           "kredyty i pożyczki",
                                           "długotermionowe",
                                           "przyjęte depozyty",
                                           "wymagalne zobowiązania",
                                           "z tytułu dostaw towarów i usług"};
    const QStringList& wiersze = TdtmSprawQV_PRB::WierszeTytulow();
    // The row number picks both the row code and its title, so kTytulyE needs an entry for each
    // code in WierszeTytulow.
    for (int w = 0; w < wiersze.size(); ++w) {
        QStringList pola;
        for (const QString& s : TdtmSprawQV_PRB::SektoryTytulow())
            pola << QStringLiteral("E") + wiersze[w] + s;
        WierszKwot(zeszyt, styl, QString::fromUtf8(kTytulyE[w]), ModulPRB->MemPRBZE, pola);
    }

    WierszTekstow(zeszyt, {"Poręczenia i gwarancje"});
    // Seven texts: the title column and the six sectors of SektoryGwarancji, in the same order.
    WierszTekstow(zeszyt, {"Wyszczególnienie", "Ogółem", "w tym wob. sektora fin. pub.", "z tego jednostki grupy I",
                           "w tym od Skarbu Państwa", "jednostki grupy II", "jednostki grupy III"});
    static const char* const kTytulyF[] = {
        "wartość nominalna niewymagalnych zobowiązań z tytułu udzielonych poręczeń i gwarancji na koniec okresu sprawozdawczego",
        "wartość nominalna niewymagalnych zobowiązań z tyt. poręczeń i gwarancji przypadających do spłaty w danym roku budżetowym",
        "wartość nominalna wymagalnych zobow. z tyt. udziel. poręczeń i gwarancji na koniec okr. sprawozd.",
        "wartość wierzytelności z tyt. udzielonych poręczeń i gwarancji na koniec okresu sprawozdawczego",
        "wartość spłat dokonanych w okresie sprawozdawczym za dłużników z tyt. udzielonych poręczeń lub gwarancji (wydatki)",
        "kwota odzyskanych wierzytelności w okresie sprawozd. od dłużników z tyt. poręczeń lub gwarancji (dochody)",
        "wwartość poręczeń i gwarancji udzielonych w okresie sprawozdawczym"};
    const QStringList& gwarancje = TdtmSprawQV_PRB::WierszeGwarancji();
    // Same pairing as above, with kTytulyF matched by position to the codes of WierszeGwarancji.
    for (int w = 0; w < gwarancje.size(); ++w) {
        QStringList pola;
        for (const QString& s : TdtmSprawQV_PRB::SektoryGwarancji())
            pola << QStringLiteral("F") + gwarancje[w] + s;
        WierszKwot(zeszyt, styl, QString::fromUtf8(kTytulyF[w]), ModulPRB->MEmPRBZF, pola);
    }

    // The lists as their grids show them, numbers without the accounting style.
    WierszTekstow(zeszyt, {"Wyemitowane papiery wartościowe"});
    // The sheet takes its columns from the grid, so a column added in PodlaczModulDanych appears
    // here without a change. Headings go first, as the rows are written beneath them.
    zeszyt->ZapiszNaglowkiGrida(GridPW);
    zeszyt->ZapiszDaneGrida(GridPW, 0);
    WierszTekstow(zeszyt, {"Kredyty zagraniczne"});
    zeszyt->ZapiszNaglowkiGrida(GridKZ);
    zeszyt->ZapiszDaneGrida(GridKZ, 0);
    zeszyt->ZakonczArkusz();
}
