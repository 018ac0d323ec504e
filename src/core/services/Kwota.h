#pragma once
// An amount in fixed point with four decimals: a signed 64-bit count of ten-thousandths, so sums of
// grosze stay exact.

#include <QtGlobal>
#include <compare>

class Kwota {
public:
    constexpr Kwota() = default;
    static constexpr Kwota ZDziesieciotysiecznych(qint64 n) { return Kwota(n); }
    // The nearest ten-thousandth, a half to the even neighbour; EConvertError outside the range.
    static Kwota ZLiczby(long double x);

    constexpr qint64 Dziesieciotysieczne() const { return m_n; }
    long double NaLongDouble() const { return static_cast<long double>(m_n) / 10000.0L; }
    double NaDouble() const { return static_cast<double>(NaLongDouble()); }

    constexpr auto operator<=>(const Kwota&) const = default;

private:
    constexpr explicit Kwota(qint64 n) : m_n(n) {}
    qint64 m_n = 0;
};
