#pragma once
// Windows-1250, the code page of the INI files, dBASE members, archives and the server's WIN1250
// columns. Text is QString inside the program; these convert at the edges.

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

namespace text {

QString fromCp1250(QByteArrayView bytes);

// Characters Windows-1250 cannot hold become '?'; *ok (when given) tells whether any did.
QByteArray toCp1250(const QString& value, bool* ok = nullptr);

bool isCp1250Representable(char32_t codePoint);
bool isCp1250Representable(const QString& value);

} // namespace text
