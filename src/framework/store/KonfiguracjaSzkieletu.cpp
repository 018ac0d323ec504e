#include "framework/store/KonfiguracjaSzkieletu.h"

namespace {
const TKonfiguracja* g_konfiguracjaSzkieletu = nullptr;
}

void UstawKonfiguracjeSzkieletu(const TKonfiguracja* konfiguracja)
{
    g_konfiguracjaSzkieletu = konfiguracja;
}

const TKonfiguracja* KonfiguracjaSzkieletu()
{
    return g_konfiguracjaSzkieletu;
}
