// The printout and the workbook of the Rb-33 window: the print module's section tables bound for
// the template, the pages of the period's layout, and the sheet's five sections read from MemRB33.

#include "reports/rb3x/rb33_34/FrmInpRB33QV.h"

#include "reports/rb3x/WyszczegolnienieRb3x.h"

#include "framework/export/uXlsx.h"
#include "framework/printing/dmDrukQV.h"

#include "platform/db/datasets/MemTable.h"
#include "platform/report/Report.h"

QStringList TfrmInpRB33QV::ZbioryWydruku()
{
    // One list serves both layouts, so it also names the rows that only the 2005 layout has. Each
    // suffix gets the prefix, as in "frRB33K100", and must match the print module's table name.
    return NazwyZbiorow(QStringLiteral("frRB33"), {"G",    "I110", "K100", "H",    "K110", "L190", "M",    "I100", "P100", "N",
                                                   "P130", "S190", "W010", "W020", "W021", "W022", "W030", "W040", "W070", "X",
                                                   "X100", "XRAZEM", "Y", "Y100", "YRAZEM"});
}

void TfrmInpRB33QV::UstawStronyWydruku(report::Template& t, bool postac2005)
{
    // Pages are counted from 0; 0 and 2 belong to the layout other than that of 2005.
    UkryjStrony(t, postac2005, {0, 2}, {1, 3, 4, 5});
}

void TfrmInpRB33QV::PrzygotujWydruk()
{
    if (!dtmDrukQV)
        return;
    // The tables are filled before they are registered and looked up below. PoWydruku closes them
    // with the same layout flag.
    dtmDrukQV->WypelnijRB33(Postac2005);
    ZarejestrujZbiory(ZbioryWydruku(), QStringLiteral("frRB33"));
    // The paragraph rows of D1 and D2 under the names the templates' bands read.
    report::Report& r = frReport1();
    if (db::MemTable* x = dtmDrukQV->TabelaSekcji(QStringLiteral("frRB33X")))
        r.registerDataSet(QStringLiteral("frdsX"), x);
    if (db::MemTable* y = dtmDrukQV->TabelaSekcji(QStringLiteral("frRB33Y")))
        r.registerDataSet(QStringLiteral("frdsY"), y);
    UstawStronyWydruku(r.templ(), Postac2005);
}

void TfrmInpRB33QV::PoWydruku()
{
    if (dtmDrukQV)
        dtmDrukQV->ZamknijRB33(Postac2005);
}

// ---- the workbook sheet --------------------------------------------------------------------------

void TfrmInpRB33QV::WierszeD(TEksportXlsx& zeszyt, const QString& kod)
{
    db::MemTable* pamiec = TabelaSprawozdania();
    auto par = [pamiec] { return pamiec->FieldByName(QStringLiteral("PAR")).AsString().trimmed(); };
    // The "100" row and the blank total are left out here because the loop below writes them;
    // otherwise they would appear twice.
    for (pamiec->First(); !pamiec->Eof(); pamiec->Next())
        if (pamiec->FieldByName(QStringLiteral("KOD")).AsString() == kod && !par().isEmpty() && par() != QLatin1String("100"))
            WierszArkusza(zeszyt, pamiec->FieldByName(QStringLiteral("PAR4")).AsString());
    // Fixes the order, "100" and then the total, wherever the rows stand in the table.
    // ZnajdzKodPar leaves the table on the row to be written, and a missing row is skipped.
    for (const QString& p : {QStringLiteral("100"), QString()})
        if (ZnajdzKodPar(*pamiec, kod, p))
            WierszArkusza(zeszyt, QString());
}

void TfrmInpRB33QV::ZapiszSekcjeArkusza(TEksportXlsx& zeszyt)
{
    ZapiszSekcje([&] {
        db::MemTable* pamiec = TabelaSprawozdania();
        TytulSekcji(zeszyt, QStringLiteral("A.Przychody"), GridA);
        WierszeWolne(zeszyt, QStringLiteral("G"));
        // These pairs repeat kWierszeA1 of the window by hand, in the same order, without its
        // periods; a row added there is needed here too.
        WierszeStale(zeszyt, {{"I", "110"}, {"K", "100"}, {"H", ""}, {"K", "110"}, {"L", "190"}});
        TytulSekcji(zeszyt, QStringLiteral("B.Koszty"), GridB);
        WierszeWolne(zeszyt, QStringLiteral("M"));
        WierszeStale(zeszyt, {{"I", "100"}, {"P", "100"}, {"N", ""}, {"P", "130"}, {"S", "190"}});
        // Section C keeps the short wording in every period.
        TytulSekcji(zeszyt, QStringLiteral("C.Stan"), GridC);
        for (pamiec->First(); !pamiec->Eof(); pamiec->Next())
            if (pamiec->FieldByName(QStringLiteral("KOD")).AsString() == QLatin1String("W")) {
                // Declared inside the loop, so one row's wording cannot carry over to the next.
                QString tekst;
                PodajWyszczegolnienieRB33(QStringLiteral("W"), pamiec->FieldByName(QStringLiteral("PAR")).AsString(), tekst);
                WierszArkusza(zeszyt, tekst);
            }
        // The layout is not tested for D1 and D2: WierszeD writes no rows when the table holds
        // none of the code.
        TytulSekcji(zeszyt, QStringLiteral("D1.Należności"), GridX);
        WierszeD(zeszyt, QStringLiteral("X"));
        TytulSekcji(zeszyt, QStringLiteral("D2.Zobowiązania"), GridY);
        WierszeD(zeszyt, QStringLiteral("Y"));
    });
}
