/*
 * Builds a 32-bit whole number from text digit by digit; one variant returns nothing on bad input,
 * the other raises an error that quotes the text.
 */
#include "core/services/Konwersje.h"

#include "core/errors/Wyjatki.h"

#include <limits>

std::optional<int> CalkowitaZTekstu(const QString& tekst)
{
    qsizetype i = 0;
    bool ujemna = false;
    if (i < tekst.size() && (tekst[i] == u'-' || tekst[i] == u'+')) {
        ujemna = tekst[i] == u'-';
        ++i;
    }
    if (i == tekst.size())
        return std::nullopt;
    qint64 wartosc = 0;
    for (; i < tekst.size(); ++i) {
        const char16_t c = tekst[i].unicode();
        if (c < u'0' || c > u'9')
            return std::nullopt;
        wartosc = wartosc * 10 + (c - u'0');
        // One above the int maximum is let through here because "-2147483648" is first built as a
        // positive number. Testing after each digit also keeps a long text from overflowing
        // qint64.
        if (wartosc > qint64(std::numeric_limits<int>::max()) + 1)
            return std::nullopt;
    }
    if (ujemna)
        wartosc = -wartosc;
    if (wartosc > std::numeric_limits<int>::max())
        return std::nullopt;
    return int(wartosc);
}

int CalkowitaZTekstuLubBlad(const QString& tekst)
{
    if (const auto liczba = CalkowitaZTekstu(tekst))
        return *liczba;
    throw EConvertError(QStringLiteral("'%1' nie jest poprawną liczbą całkowitą").arg(tekst));
}
