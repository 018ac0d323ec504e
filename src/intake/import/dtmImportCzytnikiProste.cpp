// The readers of Rb-28nws, Rb-NDS, Rb-PDP, Rb-ST, Rb-WS, F-Zzf and F-Rzs.

#include "dtmImport.h"
#include "dtmImportWiersz.h"

#include "platform/xml/Element.h"

// Hands the import module its part of the readers and two position look-ups; the readers take
// their element and leave the module's state alone, and both look-ups answer false whatever text
// they get.
void TdtmImport::CzytajRb28nws(const xml::Element&) {}
void TdtmImport::CzytajRbNDS(const xml::Element&) {}
void TdtmImport::CzytajRbPDP(const xml::Element&) {}
void TdtmImport::CzytajRbST(const xml::Element&) {}
void TdtmImport::CzytajRbWS(const xml::Element&) {}
void TdtmImport::CzytajFZzf(const xml::Element&) {}
void TdtmImport::CzytajFRzs(const xml::Element&) {}
bool TdtmImport::ZnajdzPozycjeFJ(const QString&) { return false; }
bool TdtmImport::ZnajdzPozycjeZS(const QString&) { return false; }
