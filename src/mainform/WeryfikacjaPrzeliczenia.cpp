// The recount's verification of one stored report: the verification module, created when needed,
// checks the report's stored rows with KTO "QV" and advances the recount's progress bar.

#include "MainForm.h"

#include "core/data/dmMainQV.h"
#include "framework/verification/DataModule1QV.h"

#include "platform/db/datasets/SqlQuery.h"

void WeryfikujZapisaneSprawozdanie(const ZadanieWeryfikacji& z)
{
    if (!dtmMainQV || !UtworzModulBledow())
        return;
    TDataModule1QV& modul = *DataModule1QV;
    db::SqlQuery naglowek(dtmMainQV->DBi_QV());
    naglowek.SetSQL(QStringLiteral("SELECT ROK, OKRES, ID_QV FROM QVSPRAWOZD WHERE IDSPRAW = :IDSPRAW"));
    naglowek.ParamByName(QStringLiteral("IDSPRAW")).SetAsInteger(z.IdSpraw);
    naglowek.Open();
    if (naglowek.IsEmpty())
        return;
    modul.ROK = naglowek.FieldByName(QStringLiteral("ROK")).AsString();
    modul.OKRES = naglowek.FieldByName(QStringLiteral("OKRES")).AsString();
    const int idQv = naglowek.FieldByName(QStringLiteral("ID_QV")).AsInteger();
    naglowek.Close();
    modul.PowiazZapisaneWiersze(z.Typ, z.IdSpraw);
    modul.ProgressBar = z.Pasek;
    modul.SprawdzFormularz(z.IdSpraw, z.Typ, z.TypVek, z.Edycja, z.PlikSkryptu, z.IdVek, idQv);
    modul.ProgressBar = nullptr;
}

void ZarejestrujWeryfikacjeSprawozdan()
{
    UstawWeryfikacjeSprawozdan(WeryfikujZapisaneSprawozdanie);
}
