// The printout of the Rb-34 window: the print module of the run made, its queries opened over the
// saved rows and bound for the template, the pages the form does not print switched off; the module
// freed after the preview, whichever way it ended.

#include "reports/rb3x/rb33_34/FrmInpRB34QV.h"
#include "reports/rb3x/rb33_34/InpRb34dmQV.h"

#include "framework/store/dmSprawQV.h"

#include "platform/report/Report.h"

void TfrmInpRB34QV::UstawStronyWydruku(report::Template& t)
{
    for (int i = 0; i < t.pageCount(); ++i)
        t.setPageVisible(i, true);
    // A template of five pages or more: its fourth and fifth have no place in this report.
    if (t.pageCount() >= 5) {
        t.setPageVisible(3, false);
        t.setPageVisible(4, false);
    }
}

void TfrmInpRB34QV::PrzygotujWydruk()
{
    if (!dtmInpRB34QV)
        dtmInpRB34QV = new TdtmInpRB34QV(this);
    dtmInpRB34QV->Bufor = TrybBufora;
    if (!Modul)
        return;
    dtmInpRB34QV->OtworzZapytania(*Modul);
    report::Report& r = frReport1();
    dtmInpRB34QV->Zarejestruj(r);
    UstawStronyWydruku(r.templ());
}

void TfrmInpRB34QV::PoWydruku()
{
    delete dtmInpRB34QV;
}
