#pragma once
// Folder names as the configuration gives them: "\" and "/" are both separators.

#include <QString>

// The path ending with "/": an empty path stays empty, one ending in ":" or a separator is
// unchanged (a "\" becoming "/"), a single letter gets ":/".
QString ZakonczSciezke(const QString& sciezka);
// Deletes the files of the folder, not entering subfolders; failures are ignored. An empty name
// deletes nothing.
void UsunPlikiKatalogu(const QString& katalog);
