// The workbook output of the paragraph summaries (see ZapisDoXLS below).

#include "MorvikDM.h"

void TMorvikDane::ZapisDoXLS()
{
}

void TMorvikDane::ZapisDoXLS_JDR()
{
}
