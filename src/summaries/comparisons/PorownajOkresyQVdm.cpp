#include "PorownajOkresyQVdm.h"

TPorownajOkresyQVdtm::TPorownajOkresyQVdtm(QObject* owner)
    : QObject(owner)
{
}

void TPorownajOkresyQVdtm::UstawTypSpr(const QString&)
{
}

void TPorownajOkresyQVdtm::UstawOkresy(const TOkresyPorownania&)
{
}

void TPorownajOkresyQVdtm::UstawObslugeZmiennych(report::VariableHandler)
{
}

void TPorownajOkresyQVdtm::PodgladWydrukuCzastkowych()
{
}
