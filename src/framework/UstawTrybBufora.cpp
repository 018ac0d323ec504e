/*
 * Passes one buffer-mode switch to three data modules, skipping those that do not exist.
 */
#include "UstawTrybBufora.h"

#include "DataModule1QV.h"
#include "dmDrukQV.h"
#include "dmSprawQV.h"

void UstawTrybBufora(bool wlacz)
{
    if (dtmSprawAkt)
        dtmSprawAkt->TrybBufora = wlacz;
    if (dtmDrukQV)
        dtmDrukQV->TrybBufora = wlacz;
    if (DataModule1QV)
        DataModule1QV->UstawTrybBufora(wlacz);
}
