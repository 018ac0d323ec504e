// What the Rb-28S window gives the shared report actions: its grid, rows and print data.

#include "FrmInpW2QV.h"

#include "SiatkaKlasyfikacjiW.h"
#include "dmSprawQV_DW.h"

#include "framework/printing/W_FastReportPodgladQV.h"
#include "framework/printing/dmDrukQV.h"

#include "platform/report/Report.h"

ui::DataGrid* TfrmInpW2QV::SiatkaDanych() const
{
    return GridW;
}

TSiatkaKlasyfikacji* TfrmInpW2QV::SiatkaWierszy() const
{
    // The upcast to the base grid class compiles only because SiatkaKlasyfikacjiW.h is included
    // here; the window's header merely declares the derived class.
    return Siatka;
}

QWidget* TfrmInpW2QV::PanelPrzeliczenia() const
{
    return Panel4;
}

db::MemTable* TfrmInpW2QV::WierszeSprawozdania() const
{
    return Modul->MemW2;
}

db::DataSource* TfrmInpW2QV::ZrodloWierszy() const
{
    return Modul->SrcW2;
}

TFastReportPodgladSkreslForm* TfrmInpW2QV::PodgladWydruku() const
{
    // m_podglad keeps the ownership: callers get a plain pointer, null while no preview has been
    // created, and must not delete it.
    return m_podglad.get();
}

void TfrmInpW2QV::PrzygotujWydrukTypu()
{
    dtmDrukQV->PrzygotujWydrukW();
}

void TfrmInpW2QV::PodlaczZbioryDrukuTypu(report::Report& raport)
{
    // The text is the name the set is registered under, independent of the member's name: QueryW
    // goes in as frDBDataSetQry. Renaming a member must leave the text alone.
    raport.registerDataSet(QStringLiteral("frDBDataSetW"), dtmDrukQV->frW);
    raport.registerDataSet(QStringLiteral("frDBDataSetSumW"), dtmDrukQV->frSumW);
    raport.registerDataSet(QStringLiteral("frDBDataSetQry"), dtmDrukQV->QueryW);
    raport.registerDataSet(QStringLiteral("frDBDataSetUwagi"), dtmDrukQV->qrUwagi);
    raport.registerDataSet(QStringLiteral("frDBDataSetSumPar"), dtmDrukQV->QueryW_par);
}
