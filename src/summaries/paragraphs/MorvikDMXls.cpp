// The workbook output of the paragraph summaries. Not built yet: the command tells the user so
// instead of ending as if a workbook had been written.

#include "MorvikDM.h"

#include "core/services/RejestrOtwieraczy.h"
#include "core/ui/PokazKomunikat.h"

void TMorvikDane::ZapisDoXLS()
{
    PokazKomunikat(TekstFunkcjiNiedostepnej(), 0x4 | 0x10);
}

void TMorvikDane::ZapisDoXLS_JDR()
{
    PokazKomunikat(TekstFunkcjiNiedostepnej(), 0x4 | 0x10);
}
