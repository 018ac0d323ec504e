// The module's two workbook commands: layouts 1 and 2, and layout 0.

#include "MorvikDM.h"
#include "MorvikZapisXls.h"

void TMorvikDane::ZapisDoXLS()
{
    TMorvikZapisXls zapis(*this);
    zapis.Zapisz(QStringLiteral("TMorvikDane.ZapisDoXLS"));
}

void TMorvikDane::ZapisDoXLS_JDR()
{
    TMorvikZapisXls zapis(*this);
    zapis.Zapisz(QStringLiteral("TMorvikDane.ZapisDoXLS_JDR"));
}
