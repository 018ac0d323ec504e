#include "ZakladkaKolumnPar.h"

TZakladkaKolumnPar::TZakladkaKolumnPar(QWidget* parent)
    : QWidget(parent)
{
}
