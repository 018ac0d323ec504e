// The Excel items of the Rb-27S and Rb-28S windows: the report's rows filled into a copy of the
// type's workbook template.

#include "FrmInpDW2QV.h"

#include "core/ui/PokazKomunikat.h"

void TfrmInpDW2QV::EksportDoExcela(bool Opisowy)
{
    Q_UNUSED(Opisowy);
    PokazKomunikat(QStringLiteral("Ta funkcja programu nie jest jeszcze dostępna."), 0x4);
}
