#pragma once
// The password of an exchange archive, built from its file name alone; it is never stored.

#include <QString>

// Empty for a name (without its folder) of six characters or fewer, one beginning with "M" and one
// beginning with "PRB_". Writers, readers and checks of archives must all call this one routine.
QString ArchivePasswordFromName(const QString& nazwaPliku);
