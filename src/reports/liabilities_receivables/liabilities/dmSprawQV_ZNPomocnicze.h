#pragma once
// What the files of the Rb-Z data module share.

#include <QString>

namespace zn {

// The unit list's orders: the tree (PARENT, then NUMER) and the displayed one (SORT).
inline const QString kIndeksDrzewa = QStringLiteral("MemZ2JednostkiIndex1");
inline const QString kIndeksSortu = QStringLiteral("MemZ2JednostkiIndex2");

} // namespace zn
