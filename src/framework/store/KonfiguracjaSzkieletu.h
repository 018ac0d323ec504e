#pragma once
// The program's configuration as the report modules and forms read it. The start hands it over
// once; every read takes the setting as it stands, so a change made in the parameters window
// counts from the next report opened or printed. Without one (tests, tools) every option is off.

struct TKonfiguracja;

void UstawKonfiguracjeSzkieletu(const TKonfiguracja* konfiguracja);
const TKonfiguracja* KonfiguracjaSzkieletu();

class QString;

// An entry of the INI file's section "Zaawansowane", as it stands now; empty without a
// configuration or an INI file.
QString OpcjaZaawansowana(const QString& klucz);
