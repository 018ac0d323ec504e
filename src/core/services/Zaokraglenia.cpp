/*
 * Rounds numbers in two ways, a half to the even neighbour or away from zero, and derives a
 * percentage from two amounts. RoundX and RoundXPL scale by a power of ten, round to an integer
 * and scale back. R4vsR1 converts its variants to amounts and leaves the calculation to R4vsR1X.
 */
#include "core/services/Zaokraglenia.h"

#include "core/services/Konwersje.h"
#include "core/errors/Wyjatki.h"
#include "core/errors/ZglosBlad.h"

#include <cmath>

namespace {

constexpr long double granica64 = 9223372036854775808.0L; // 2^63

// The factor is read from "1" and a zero per decimal as a 32-bit number, so at most 9 decimals.
int CzynnikMnozenia(int miejsca, const QString& funkcja)
{
    // Ten zeros already overflow; more would only make the text longer.
    const QString tekst = QStringLiteral("1") + QString(qBound(0, miejsca, 10), u'0');
    try {
        return CalkowitaZTekstuLubBlad(tekst);
    } catch (const EConvertError&) {
        const QString info = QStringLiteral("blad w trakcie generowania czynnika mnozenia dla zaokraglenia");
        ZglosBladSzczegoly(info, QString(), funkcja);
        RaiseAbort(info);
    }
}

} // namespace

long double ZaokraglijDoParzystej(long double x)
{
    long double calosc = std::floor(x);
    const long double reszta = x - calosc; // exact: the fraction bits of x
    // On an exact half the floor stays if it is even: 2.5 gives 2, 3.5 gives 4, and -2.5 has floor
    // -3, which is odd, so it gives -2.
    if (reszta > 0.5L || (reszta == 0.5L && std::fmod(calosc, 2.0L) != 0.0L))
        calosc += 1.0L;
    return calosc;
}

double RoundPL(double x)
{
    long double suma = x;
    suma += x >= 0 ? 0.5L : -0.5L;
    // The cast to 64 bits is defined only inside this range; larger values and NaN take the
    // floating-point route below.
    if (suma > -granica64 - 1.0L && suma < granica64)
        return static_cast<double>(static_cast<qint64>(suma)); // cut towards zero
    return static_cast<double>(ZaokraglijDoParzystej(x));
}

double RoundX(int miejsca, double x)
{
    const long double czynnik = CzynnikMnozenia(miejsca, QStringLiteral("FQutils.RoundX"));
    return static_cast<double>(ZaokraglijDoParzystej(czynnik * x) / czynnik);
}

double RoundXPL(int miejsca, double x)
{
    // A double factor makes the product a double: 2.675 * 100 becomes exactly 267.5 and rounds to
    // 268, where the long double product in RoundX stays just below the half.
    const double czynnik = CzynnikMnozenia(miejsca, QStringLiteral("FQutils.RoundXPL"));
    return RoundPL(czynnik * x) / czynnik;
}

Kwota R4vsR1X(bool oblicz, Kwota R1, Kwota R4)
{
    if (!oblicz || R1 == Kwota())
        return {};
    // Both amounts count ten-thousandths, so the unit cancels out: 50.00 against 200.00 gives 25.
    const long double procent =
        static_cast<long double>(R4.Dziesieciotysieczne()) * 100.0L / R1.Dziesieciotysieczne();
    // A plan of 100000.00 and an execution of 100000.01 give 100.00001, which would show as
    // 100.00; the result becomes 100.01 instead.
    if (RoundX(2, static_cast<double>(procent)) == 100.0
        && RoundX(2, R1.NaDouble()) != RoundX(2, R4.NaDouble()))
        // Judged by the percentage itself, so a negative plan is judged the same way.
        return Kwota::ZDziesieciotysiecznych(procent > 100.0L ? 1000100 : 999900);
    return Kwota::ZLiczby(procent);
}

namespace {

Kwota KwotaZWartosci(const QVariant& wartosc)
{
    switch (wartosc.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
        return Kwota::ZLiczby(static_cast<long double>(wartosc.toLongLong()));
    // Unsigned values have their own branch because those above the signed 64-bit maximum would
    // not survive toLongLong.
    case QMetaType::ULongLong:
        return Kwota::ZLiczby(static_cast<long double>(wartosc.toULongLong()));
    default:
        break;
    }
    bool ok = false;
    const double liczba = wartosc.toDouble(&ok);
    if (!ok)
        throw EConvertError(QStringLiteral("'%1' nie jest poprawną kwotą").arg(wartosc.toString()));
    return Kwota::ZLiczby(liczba);
}

} // namespace

Kwota R4vsR1(const QVariant& R1, const QVariant& R4)
{
    if (!R1.isValid() || R1.isNull() || !R4.isValid() || R4.isNull())
        return {};
    try {
        return R4vsR1X(true, KwotaZWartosci(R1), KwotaZWartosci(R4));
    } catch (const Exception&) {
        return {};
    }
}
