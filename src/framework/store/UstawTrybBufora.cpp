/*
 * Passes one buffer flag to whichever of three modules exist; a module created later does not
 * receive it.
 */
#include "framework/store/UstawTrybBufora.h"

#include "framework/verification/DataModule1QV.h"
#include "framework/printing/dmDrukQV.h"
#include "framework/store/dmSprawQV.h"

void UstawTrybBufora(bool wlacz)
{
    if (dtmSprawAkt)
        dtmSprawAkt->TrybBufora = wlacz;
    if (dtmDrukQV)
        dtmDrukQV->TrybBufora = wlacz;
    if (DataModule1QV)
        DataModule1QV->UstawTrybBufora(wlacz);
}
