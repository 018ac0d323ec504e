#pragma once
// The opener every report kept by position rows shares: the report is new when the period has no
// version of it yet; a report still open is brought to the period's positions after the opening,
// the clerk told when they changed; the window gets the wizard's flags, and a new report's window
// its buttons and its PrzygotujNowe before it shows.

#include <QString>

#include <functional>
#include <memory>

class TdtmSprawQV;
class TFrmInpPozycjiQV;

// Opens the report `typ` of the current unit and period; from the intake wizard (ZKreatora) the
// copy in the buffer slice IdBufora, read-only. `modul` answers the report's data module once it is
// open, `utworz` makes the window (told whether the report is new), `przed` runs with the
// pre-conditions.
void OtworzSprawozdaniePozycji(const QString& typ, bool ZKreatora, int IdBufora, TdtmSprawQV* (*modul)(),
                               const std::function<std::unique_ptr<TFrmInpPozycjiQV>(bool nowe)>& utworz,
                               const std::function<void()>& przed = {});
