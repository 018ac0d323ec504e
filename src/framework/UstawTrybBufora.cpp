#include "UstawTrybBufora.h"

#include "dmSprawQV.h"

void UstawTrybBufora(bool wlacz)
{
    if (dtmSprawAkt)
        dtmSprawAkt->TrybBufora = wlacz;
}
