// The readers of the balance sheets: B-Jed, B-Skon and B-Wyk.

#include "dtmImport.h"
#include "dtmImportWiersz.h"

#include "platform/xml/Element.h"

void TdtmImport::CzytajBJed(const xml::Element&) {}
void TdtmImport::CzytajBSkon(const xml::Element&) {}
void TdtmImport::CzytajBWyk(const xml::Element&) {}
