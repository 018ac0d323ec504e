/*
 * Keeps the running routine's name and one process-wide count in function statics; an interruption
 * point adds to the count when that name equals the one set.
 */
#include "PrzerwanieAktualizacji.h"

#include <QByteArray>

#include <cstdlib>

namespace {

QString& Biezaca()
{
    static QString nazwa;
    return nazwa;
}

int& Licznik()
{
    static int licznik = 0;
    return licznik;
}

} // namespace

RutynaAktualizacjiWToku::RutynaAktualizacjiWToku(const QString& nazwa) : m_poprzednia(Biezaca())
{
    Biezaca() = nazwa;
}

RutynaAktualizacjiWToku::~RutynaAktualizacjiWToku()
{
    Biezaca() = m_poprzednia;
}

void PunktPrzerwaniaAktualizacji()
{
    static const QByteArray punkt = qgetenv("TERAVO_PRZERWIJ_AKTUALIZACJE");
    if (punkt.isEmpty())
        return;
    const qsizetype dwukropek = punkt.lastIndexOf(':');
    if (dwukropek < 0 || QString::fromUtf8(punkt.left(dwukropek)) != Biezaca())
        return;
    // With "X:3", the third matching call exits; an unparsable number reads as 0, already passed.
    if (++Licznik() == punkt.mid(dwukropek + 1).toInt())
        std::_Exit(75);
}
