/*
 * Checks a REGON by its length and check digits, and turns a reason code into a message. Sprawdz
 * leaves its reason in the object and SetRegon does not reset it, so Sprawdz must run again after
 * a new number is set.
 */
#include "Regon.h"

#include <array>

namespace {

// The check digit of the first wagi.size() digits: the weighted sum modulo 11, where 10 gives 0.
// False when a character is not a digit.
template <std::size_t N>
bool CyfraKontrolnaZgodna(const QString& regon, const std::array<int, N>& wagi)
{
    int suma = 0;
    // The loop includes index N, the check digit, so the text needs at least N + 1 characters; the
    // length test in Sprawdz ensures that.
    for (std::size_t i = 0; i <= N; ++i)
        if (!regon.at(int(i)).isDigit())
            return false;
    for (std::size_t i = 0; i < N; ++i)
        suma += regon.at(int(i)).digitValue() * wagi[i];
    // For 123456785 the sum is 192, and 192 % 11 = 5 equals the last digit.
    return (suma % 11) % 10 == regon.at(int(N)).digitValue();
}

const std::array<int, 8> kWagi9{8, 9, 2, 3, 4, 5, 6, 7};
const std::array<int, 13> kWagi14{2, 4, 8, 5, 0, 9, 7, 3, 6, 1, 2, 4, 8};

} // namespace

bool TREGON::Sprawdz()
{
    m_kodBledu = Poprawny;
    if (m_regon.size() != 9 && m_regon.size() != 14) {
        m_kodBledu = ZlaDlugosc;
        return false;
    }
    // This stands before the digit test, so a number starting with 00 is accepted on its length
    // alone.
    if (m_regon.startsWith(QLatin1String("00")))
        return true;
    if (!CyfraKontrolnaZgodna(m_regon, kWagi9) || (m_regon.size() == 14 && !CyfraKontrolnaZgodna(m_regon, kWagi14))) {
        m_kodBledu = ZlaSumaKontrolna;
        return false;
    }
    return true;
}

QString TREGON::Komunikat(int kodBledu)
{
    switch (kodBledu) {
    case ZlaDlugosc: return QStringLiteral("Błąd - niepoprawna długość kodu REGON");
    case ParzystyKodWojewodztwa:
        return QStringLiteral("Ostrzeżenie - druga cyfra kodu REGON (kod województwa) nie jest nieparzysta");
    case ZlaSumaKontrolna: return QStringLiteral("Błąd - niepoprawna suma kontrolna w kodzie REGON");
    default: return {};
    }
}
