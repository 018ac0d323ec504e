#include "core/services/Kwota.h"

#include "core/errors/Wyjatki.h"
#include "core/services/Zaokraglenia.h"

#include <cmath>

Kwota Kwota::ZLiczby(long double x)
{
    const long double n = ZaokraglijDoParzystej(x * 10000.0L);
    // 2^63 is exact in long double; the range check must come before the conversion.
    if (!(n >= -9223372036854775808.0L && n < 9223372036854775808.0L))
        throw EConvertError(QStringLiteral("Wartość poza zakresem kwoty"));
    return Kwota(static_cast<qint64>(n));
}
