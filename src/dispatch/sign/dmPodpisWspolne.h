#pragma once
// What the signature module's files share: its folders and the reading of a part letter.

#include <QString>

namespace dm_podpis_wspolne {

// PathMain and PathTemp of the program's configuration (empty without one).
QString FolderGlowny();
QString FolderTymczasowy();
// A TYP column that names no part (NULL, empty or blanks).
bool CzyCzescPusta(const QString& typ);

} // namespace dm_podpis_wspolne
