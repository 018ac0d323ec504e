/*
 * Holds one process-wide flag, false at start, behind two functions.
 */
#include "framework/store/KreatorImportu.h"

namespace {
bool g_dziala = false;
}

bool KreatorImportuDziala()
{
    return g_dziala;
}

void UstawKreatorImportuDziala(bool dziala)
{
    g_dziala = dziala;
}
