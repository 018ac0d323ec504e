// The readers of the reports with a plan row: Rb-3x, Rb-50 and Rb-27ZZ.

#include "dtmImport.h"
#include "dtmImportWiersz.h"

#include "platform/xml/Element.h"

void TdtmImport::CzytajRb3x(const xml::Element&) {}
void TdtmImport::CzytajRb50(const xml::Element&) {}
void TdtmImport::CzytajRb27ZZ(const xml::Element&) {}
