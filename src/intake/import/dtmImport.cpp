/*
 * Maps a package's period type and number to a short period code, empty when unrecognised.
 */
#include "dtmImport.h"

QString TdtmImport::KodOkresuPaczki(const QString& typOkresu, const QString& wartosc)
{
    bool liczba = false;
    const int n = wartosc.trimmed().toInt(&liczba);
    if (!liczba)
        return {};
    // For March, 64 + 3 is 67, the letter C.
    if (typOkresu == QLatin1String("Miesiac"))
        return n >= 1 && n <= 12 ? QString(QChar(64 + n)) : QString();
    if (typOkresu == QLatin1String("Kwartal")) {
        if (n >= 1 && n <= 4)
            return QString::number(n);
        return n == 5 ? QStringLiteral("L") : QString();
    }
    return {};
}
