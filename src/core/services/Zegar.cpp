/*
 * Keeps one settable day that replaces the system date until an invalid date clears it.
 */
#include "Zegar.h"

namespace {
QDate& ustawionyDzien()
{
    static QDate dzien;
    return dzien;
}
} // namespace

QDate Dzisiaj()
{
    const QDate& d = ustawionyDzien();
    return d.isValid() ? d : QDate::currentDate();
}

void UstawDzisiaj(const QDate& d)
{
    ustawionyDzien() = d.isValid() ? d : QDate();
}
