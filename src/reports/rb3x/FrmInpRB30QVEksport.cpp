// The printout and the workbook of the Rb-30 window: the print module's section tables bound for
// the template, the pages of the period's layout, and the sheet's sections read from MemRB30.

#include "reports/rb3x/FrmInpRB30QV.h"

#include "reports/rb3x/WyszczegolnienieRb3x.h"
#include "reports/rb3x/dmSprawQV_RB.h"

#include "framework/export/uXlsx.h"
#include "framework/printing/dmDrukQV.h"
#include "framework/store/dmSprawQVPomocnicze.h"

#include "platform/db/datasets/MemTable.h"
#include "platform/db/datasets/SqlQuery.h"
#include "platform/report/Report.h"
#include "platform/ui/DataGrid.h"

// Feeds the Rb-30 printout and the Rb-30 sheet of the workbook. Before printing, the print module
// fills its section tables, then they are registered under the names the template reads, and last
// the pages of the other layout are hidden. After printing, the tables are closed with the same
// layout flag. The sheet follows the order of the tabs, and a section starts with its title and
// grid before its rows are written.
void TfrmInpRB30QV::PrzygotujWydruk()
{
    if (!dtmDrukQV)
        return;
    dtmDrukQV->WypelnijRB30(Postac2005);
    ZarejestrujZbiory(ZbioryWydruku(), QStringLiteral("frRB30"));
    UstawStronyWydruku(frReport1().templ(), Postac2005);
}

QStringList TfrmInpRB30QV::ZbioryWydruku()
{
    // The codes only complete the prefix, so "I110" becomes "frRB30I110".
    return NazwyZbiorow(QStringLiteral("frRB30"), {"G",    "I110", "K100", "H",    "K110", "L190", "M",    "J100", "I100", "P100", "N",
                                          "P110", "P120", "P130", "S190", "T140", "W010", "W020", "W023", "W021", "W022", "W030",
                                          "W040", "W041", "W042", "W043", "W044", "W050", "W051", "W052", "W053", "W070", "W080",
                                          "W081", "W090", "W091", "W092", "W093", "W094", "U100", "U200", "U201", "U202", "U203",
                                          "U204", "U300", "U301", "U302", "U303", "Z100", "Z101", "Z102"});
}

void TfrmInpRB30QV::UstawStronyWydruku(report::Template& t, bool postac2005)
{
    // The first list is hidden for the 2005 layout, the second for the older one. Page numbers
    // count from 0.
    UkryjStrony(t, postac2005, {0, 2, 5}, {1, 3, 4, 6});
}

void TfrmInpRB30QV::PoWydruku()
{
    if (dtmDrukQV)
        dtmDrukQV->ZamknijRB30(Postac2005);
}

// ---- the workbook sheet --------------------------------------------------------------------------

void TfrmInpRB30QV::ZapiszSekcjeArkusza(TEksportXlsx& zeszyt)
{
    ZapiszSekcje([&] {
        TytulSekcji(zeszyt, QStringLiteral("A.Przychody"), GridA);
        WierszeWolne(zeszyt, QStringLiteral("G"));
        // H has an empty code here because its PAR holds the control number, which changes from
        // report to report.
        WierszeStale(zeszyt, {{"I", "110"}, {"K", "100"}, {"H", ""}, {"K", "110"}, {"L", "190"}});
        TytulSekcji(zeszyt, QStringLiteral("B.Koszty"), GridB);
        WierszeWolne(zeszyt, QStringLiteral("M"));
        WierszeStale(zeszyt,
                     {{"J", "100"}, {"I", "100"}, {"P", "100"}, {"N", ""}, {"P", "110"}, {"P", "120"}, {"P", "130"}, {"S", "190"}, {"T", "140"}});
        TytulSekcji(zeszyt, QStringLiteral("C.Stan"), GridC);
        WierszeZTekstem(zeszyt, QStringLiteral("W"));
        TytulSekcji(zeszyt, QStringLiteral("D1.Finansowanie inwestycji"), GridD1);
        WierszeZTekstem(zeszyt, QStringLiteral("U"));
        TytulSekcji(zeszyt, QStringLiteral("D2.Rozliczenie kasowe z budźetem"), GridD2);
        WierszeZTekstem(zeszyt, QStringLiteral("Z"));
    });
}
