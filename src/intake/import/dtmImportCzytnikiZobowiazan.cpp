// The readers of liabilities and receivables: Rb-Z, Rb-N, Rb-ZN, Rb-UN and Rb-UZ.

#include "dtmImport.h"
#include "dtmImportWiersz.h"

#include "platform/xml/Element.h"

void TdtmImport::CzytajRbZ(const xml::Element&) {}
void TdtmImport::CzytajRbN(const xml::Element&) {}
void TdtmImport::CzytajRbZN(const xml::Element&) {}
void TdtmImport::CzytajRbUN(const xml::Element&) {}
void TdtmImport::CzytajRbUZ(const xml::Element&) {}
