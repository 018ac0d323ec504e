// The printout and the workbook of the Rb-31 window: the print module's tables bound for the
// template, the pages of the period's layout, and the sheet's sections read from MemRB31.

#include "reports/rb3x/rb31_32/FrmInpRB31QV.h"

#include "framework/export/uXlsx.h"
#include "framework/printing/dmDrukQV.h"

#include "platform/db/datasets/MemTable.h"
#include "platform/report/Report.h"

// A suffix is the row's code followed by its paragraph, as in S100; G, H, M and N stand without
// one. The list covers both layouts, the 2005 rows included, so a row added to the window's lists
// needs its suffix here before a template can read it.
QStringList TfrmInpRB31QV::ZbioryWydruku()
{
    return NazwyZbiorow(QStringLiteral("frRB31"), {"G",    "I110", "K100", "H",    "M",    "I100", "P100", "N",    "S100", "Q110", "Q111",
                                          "Q120", "R200", "R210", "R100", "R110", "T100", "T200", "T120", "T130", "T140", "T210",
                                          "W010", "W020", "W021", "W022", "W030", "W040", "W070", "W080", "W081", "W090", "W091",
                                          "W092", "W093", "W094", "Z100", "Z101", "Z102"});
}

void TfrmInpRB31QV::UstawStronyWydruku(report::Template& t, bool postac2005)
{
    // The first list holds the pages of the older layout, the second those of the 2005 one. With
    // postac2005 set, pages 0, 2 and 4 are switched off; without it 1, 3, 5 and 6.
    UkryjStrony(t, postac2005, {0, 2, 4}, {1, 3, 5, 6});
}

void TfrmInpRB31QV::PrzygotujWydruk()
{
    if (!dtmDrukQV)
        return;
    // The print module's tables are filled first and bound to the report afterwards.
    dtmDrukQV->WypelnijRB31(Postac2005);
    ZarejestrujZbiory(ZbioryWydruku(), QStringLiteral("frRB31"));
    report::Report& r = frReport1();
    // The paragraph bands read the print module's sources by their own names.
    if (db::MemTable* g = dtmDrukQV->TabelaSekcji(QStringLiteral("frRB31G")))
        r.registerDataSet(QStringLiteral("SrcRB31G"), g);
    if (db::MemTable* m = dtmDrukQV->TabelaSekcji(QStringLiteral("frRB31M")))
        r.registerDataSet(QStringLiteral("SrcRB31M"), m);
    r.registerDataSet(QStringLiteral("SrcUwagi"), dtmDrukQV->qrUwagi);
    UstawStronyWydruku(r.templ(), Postac2005);
}

void TfrmInpRB31QV::PoWydruku()
{
    // Closes with the same layout flag the fill was given, so both calls speak of the same set of
    // tables.
    if (dtmDrukQV)
        dtmDrukQV->ZamknijRB31(Postac2005);
}

void TfrmInpRB31QV::ZapiszSekcjeArkusza(TEksportXlsx& zeszyt)
{
    ZapiszSekcje([&] {
        TytulSekcji(zeszyt, QStringLiteral("A.Przychody"), GridA);
        WierszeWolne(zeszyt, QStringLiteral("G"));
        // These rows repeat kWierszeA1 by hand, and those under B repeat kWierszeB1; a change to
        // either list has to be made here too.
        WierszeStale(zeszyt, {{"I", "110"}, {"K", "100"}, {"H", ""}});
        TytulSekcji(zeszyt, QStringLiteral("B.Koszty"), GridB);
        WierszeWolne(zeszyt, QStringLiteral("M"));
        WierszeStale(zeszyt, {{"I", "100"}, {"P", "100"}, {"N", ""}});
        TytulSekcji(zeszyt, QStringLiteral("C.Rozliczenie wyniku"), GridC);
        // The fixed-row tabs are written by code alone, without naming paragraphs. S, Q, R is the
        // order of the codes on tab C.
        for (const char* kod : {"S", "Q", "R"})
            WierszeZTekstem(zeszyt, QString::fromLatin1(kod));
        TytulSekcji(zeszyt, QStringLiteral("D.Podział zysku"), GridD);
        WierszeZTekstem(zeszyt, QStringLiteral("T"));
        TytulSekcji(zeszyt, QStringLiteral("E.Stan"), GridE);
        WierszeZTekstem(zeszyt, QStringLiteral("W"));
        TytulSekcji(zeszyt, QStringLiteral("F.Dane uzupełniające"), GridF);
        WierszeZTekstem(zeszyt, QStringLiteral("Z"));
    });
}
