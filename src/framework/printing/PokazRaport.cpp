/*
 * Shows a report in the template editor, the shared preview or a window of its own, after closing
 * the progress window. For a preview the report is prepared first and its pages are handed to the
 * preview control before the window opens. The two closing hooks and the command line are kept in
 * plain pointers set from outside.
 */
#include "framework/printing/PokazRaport.h"

#include "framework/printing/FastReportPodglad.h"
#include "framework/printing/FastReportPreview.h"

#include "core/services/uTekstyFlagi.h"

#include "platform/report/PreviewWidget.h"
#include "platform/report/Report.h"

#include <QCoreApplication>

namespace {
// The list is not copied, so it must live as long as it is set here.
const QStringList* g_parametry = nullptr;
void (*g_zamknijPostep)() = nullptr;
void (*g_zamknijSygnatariuszy)() = nullptr;
} // namespace

bool CzyPrzelacznikFrf()
{
    const QString frf = QStringLiteral("frf");
    // Only a null answer means that the switch is absent; an empty one still counts as given.
    return !(g_parametry ? ParametrWywolania(frf, *g_parametry) : ParametrWywolania(frf)).isNull();
}

void UstawParametryWywolaniaPodgladu(const QStringList* parametry)
{
    g_parametry = parametry;
}

void UstawZamykanieOknaPostepu(void (*zamknij)())
{
    g_zamknijPostep = zamknij;
}

void UstawZamykanieSygnatariuszy(void (*zamknij)())
{
    g_zamknijSygnatariuszy = zamknij;
}

void ZamknijOknoPostepu()
{
    if (g_zamknijPostep)
        g_zamknijPostep();
}

void ZamknijSygnatariuszy()
{
    // An error while closing the signatories is dropped and does not disturb the caller.
    try {
        if (g_zamknijSygnatariuszy)
            g_zamknijSygnatariuszy();
    } catch (...) {
    }
}

bool PokazRaport(report::Report& raport, bool wlasnyPodglad, int tryb, int zoom, bool zamknijSygnatariuszy)
{
    const bool projektant = tryb == 0 ? false : tryb == 1 ? true : CzyPrzelacznikFrf();
    raport.setInitialZoom(zoom);
    ZamknijOknoPostepu();
    if (projektant) {
        OtworzEdytorSzablonu(raport);
    } else {
        PrzygotujRaport(raport);
        if (wlasnyPodglad && UtworzPodglad()) {
            PodajPodglad()->setReport(&raport.prepared());
            // The guard frees the shared window on a normal return and on an exception alike, so
            // the next call makes a new one.
            struct Zwolnij {
                ~Zwolnij() { ZwolnijPodglad(); }
            } zwolnij;
            PokazPodglad(&raport);
        } else {
            TFastReportPreviewForm okno;
            okno.Podglad()->setReport(&raport.prepared());
            okno.UstawRaport(&raport);
            okno.PokazModalnie();
        }
    }
    // Reached only when preparing and showing raised nothing.
    if (zamknijSygnatariuszy)
        ZamknijSygnatariuszy();
    return true;
}

int ZoomKoduWidoku(int kodWidoku)
{
    // The mask drops bit 7 and above: 131 becomes 3 and gives page width.
    switch (kodWidoku & 0x7F) {
    case 2:
    case 3: return WidokSzerokoscStrony;
    case 4:
    case 5: return WidokJednaStrona;
    case 6:
    case 7: return WidokDwieStrony;
    default: return WidokDomyslny;
    }
}

bool PokazRaportSzerokoscStrony(report::Report& raport)
{
    return PokazRaport(raport, true, -1, WidokSzerokoscStrony, true);
}

bool PokazRaportZoom(report::Report& raport, int kodWidoku)
{
    return PokazRaport(raport, true, -1, ZoomKoduWidoku(kodWidoku), true);
}
