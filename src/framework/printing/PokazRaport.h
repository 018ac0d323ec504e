#pragma once
// The one routine through which every printout is shown: the program's preview window or, for staff
// maintaining the templates (the switch "frf"), the template editor.

#include <QStringList>

namespace report {
class Report;
}

// Initial views of the preview.
enum WidokPoczatkowy { WidokDomyslny = 0, WidokSzerokoscStrony = 1, WidokJednaStrona = 2, WidokDwieStrony = 3 };

// tryb 0 preview, 1 editor, any other the editor exactly when the switch "frf" is given. wlasnyPodglad:
// the shared preview window (else a window of its own). Errors of preparing and showing go on to the
// caller.
bool PokazRaport(report::Report& raport, bool wlasnyPodglad, int tryb, int zoom, bool zamknijSygnatariuszy);
bool PokazRaportSzerokoscStrony(report::Report& raport);
// The view code (its lowest seven bits): 0-1 default, 2-3 page width, 4-5 one page, 6-7 two pages;
// higher codes open at the default view.
bool PokazRaportZoom(report::Report& raport, int kodWidoku);
int ZoomKoduWidoku(int kodWidoku);

// Whether the program was started with the switch "frf".
bool CzyPrzelacznikFrf();
// The command line that CzyPrzelacznikFrf reads (tests); nullptr: the program's own.
void UstawParametryWywolaniaPodgladu(const QStringList* parametry);

// Hooks of the windows that must not cover a preview: the progress window's closing (the wait windows
// register it) and the closing of the signatories query of the report module in use.
void UstawZamykanieOknaPostepu(void (*zamknij)());
void UstawZamykanieSygnatariuszy(void (*zamknij)());
void ZamknijOknoPostepu();
void ZamknijSygnatariuszy();
