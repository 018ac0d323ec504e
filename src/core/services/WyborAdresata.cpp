/*
 * Holds two values for the run of the program, the installed chooser and the last confirmed
 * addressee.
 */
#include "core/services/WyborAdresata.h"

namespace {

std::function<int()>& wyborAdresata()
{
    // Built on the first call, so a chooser can be installed even while other globals are still
    // being initialised.
    static std::function<int()> w;
    return w;
}

struct Zapamietany {
    int idtf = 0;
    QString adres;
};

Zapamietany& zapamietany()
{
    static Zapamietany z;
    return z;
}

} // namespace

int UstalAdresata()
{
    return wyborAdresata() ? wyborAdresata()() : 2;
}

void UstawWyborAdresata(std::function<int()> wybor)
{
    wyborAdresata() = std::move(wybor);
}

QString AdresatQV()
{
    return zapamietany().adres;
}

int ZapamietanyIdtfAdresata()
{
    return zapamietany().idtf;
}

void ZapamietajAdresata(int idtf, const QString& adres)
{
    zapamietany() = {idtf, adres};
}
