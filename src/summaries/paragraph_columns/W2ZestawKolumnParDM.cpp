#include "W2ZestawKolumnParDM.h"

bool UtworzW2ZestawKolumnPar()
{
    return true;
}

void ZniszczW2ZestawKolumnPar()
{
}
