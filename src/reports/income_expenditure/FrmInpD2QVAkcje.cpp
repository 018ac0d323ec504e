// What the Rb-27S window gives the shared report actions: its grid, rows and print data.

#include "FrmInpD2QV.h"

#include "SiatkaKlasyfikacji.h"
#include "dmSprawQV_DW.h"

#include "framework/printing/D_FastReportPodgladQV.h"
#include "framework/printing/dmDrukQV.h"

#include "platform/report/Report.h"

// Answers the questions the shared window code asks through its virtual hooks: which grid, rows,
// data source and panel to work on, and what to print. The answers are plain pointers read at the
// moment of the call, and the print preview stays owned by this window. The two print hooks use
// dtmDrukQV without testing it, so their callers must first know that it exists.
ui::DataGrid* TfrmInpD2QV::SiatkaDanych() const
{
    return GridD;
}

TSiatkaKlasyfikacji* TfrmInpD2QV::SiatkaWierszy() const
{
    return Siatka;
}

QWidget* TfrmInpD2QV::PanelPrzeliczenia() const
{
    return Panel4;
}

db::MemTable* TfrmInpD2QV::WierszeSprawozdania() const
{
    return Modul->MemD2;
}

db::DataSource* TfrmInpD2QV::ZrodloWierszy() const
{
    return Modul->SrcD2;
}

TFastReportPodgladSkreslForm* TfrmInpD2QV::PodgladWydruku() const
{
    return m_podglad.get();
}

void TfrmInpD2QV::PrzygotujWydrukTypu()
{
    dtmDrukQV->PrzygotujWydrukD();
}

void TfrmInpD2QV::PodlaczZbioryDrukuTypu(report::Report& raport)
{
    // The templates find their data by these names, so a name changed here must change in the
    // templates too.
    raport.registerDataSet(QStringLiteral("frDBDataSetD"), dtmDrukQV->frD);
    raport.registerDataSet(QStringLiteral("frDBDataSetSumD"), dtmDrukQV->frSumD);
    raport.registerDataSet(QStringLiteral("frDBDataSetQry"), dtmDrukQV->Query1);
    raport.registerDataSet(QStringLiteral("frDBDataSetUwagi"), dtmDrukQV->qrUwagi);
    raport.registerDataSet(QStringLiteral("frDBDataSetSumPar"), dtmDrukQV->QueryD_par);
}
