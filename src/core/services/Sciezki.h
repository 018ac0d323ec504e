#pragma once
// Folder names as the configuration gives them: "\" and "/" are both separators.

#include <QString>

// The path ending with "/": an empty path stays empty, one ending in ":" or a separator is
// unchanged (a "\" becoming "/"), a single letter gets ":/".
QString ZakonczSciezke(const QString& sciezka);
// Deletes the files of the folder, not entering subfolders; failures are ignored. An empty name
// deletes nothing.
void UsunPlikiKatalogu(const QString& katalog);

// A folder of the configuration as the program uses it: a relative one lies in `katalog` (the
// folder of the file that names it), never in the folder the program was started from; an
// absolute one, a drive ("C:") or a network name ("\\serwer") is kept as written; empty stays empty.
QString SciezkaWzgledemKatalogu(const QString& sciezka, const QString& katalog);
// Whether the system can hold a folder of this name: no NUL character, no part longer than the
// system's name limit and the whole within its path limit.
bool MozeBycKatalogiem(const QString& sciezka);
