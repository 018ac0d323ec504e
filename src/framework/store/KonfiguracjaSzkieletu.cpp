/*
 * Keeps one process-wide configuration pointer and looks up advanced INI options through it on
 * demand.
 */
#include "framework/store/KonfiguracjaSzkieletu.h"

#include "core/services/Konfiguracja.h"
#include "core/services/Profile.h"

#include <QString>

namespace {
// Not owned: the object handed over must stay alive while options are read.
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

QString OpcjaZaawansowana(const QString& klucz)
{
    const TKonfiguracja* k = KonfiguracjaSzkieletu();
    if (!k || k->PlikIni.isEmpty())
        return QString();
    TProfile ini;
    // The path is taken anew at each call, so nothing is cached here.
    ini.SetFileName(k->PlikIni);
    ini.SetSection(QStringLiteral("Zaawansowane"));
    ini.SetEntry(klucz);
    ini.SetDefaultText(QString());
    return ini.Text();
}
