#pragma once
// The names an archive may hold for its entries to stay inside the folder they are unpacked into.

#include <QString>

namespace zip {

// false for an empty name, a name starting with "/" or "\", one carrying a drive letter ("C:") and
// one with a ".." part ("/" and "\" both separate parts).
bool isSafeEntryName(const QString& name);
// The name as a relative path with "/" separators, "." and empty parts dropped ("" for the root).
QString normalizedEntryName(const QString& name);

} // namespace zip
