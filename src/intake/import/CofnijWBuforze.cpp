/*
 * Takes one report back out of the buffer. ZnajdzSprawozdanie scans the headers and leaves the
 * number it finds in FIdSpraw, which then steers the deletion from both tables. BufId therefore
 * has to be set before Cofnij runs.
 */
#include "CofnijWBuforze.h"

#include "dtmUnArchQV.h"

#include "core/data/FQutilsZapytania.h"
#include "core/errors/ZglosBlad.h"

#include "platform/db/connection/Connection.h"
#include "platform/db/datasets/SqlTable.h"

TCofnijWBuforze::TCofnijWBuforze(TdtmUnArchQV* modul) : FModul(modul)
{
    // Noted before opening: afterwards both tables are active, and the destructor could not tell
    // which ones to leave open.
    FOtwartoNaglowek = !modul->tblSprawozd->Active();
    FOtwartoBledy = !modul->tblBledy->Active();
    if ((FOtwartoNaglowek && !OtworzTabele(modul->tblSprawozd)) || (FOtwartoBledy && !OtworzTabele(modul->tblBledy)))
        RaiseAbort(QString());
}

TCofnijWBuforze::~TCofnijWBuforze()
{
    try {
        if (FOtwartoNaglowek)
            FModul->tblSprawozd->Close();
        if (FOtwartoBledy)
            FModul->tblBledy->Close();
    } catch (...) {
        // A destructor cannot pass it on: the report is all the caller gets.
        ZglosBlad(QStringLiteral("TCofnijWBuforze.Destroy"), QString(), true, QString(), false);
    }
}

void TCofnijWBuforze::UsunWierszeSprawozdania(db::DataSet* tabela)
{
    // Each Delete is followed by a fresh Locate, so the loop ends once no row carries the pair;
    // FIdSpraw must already be set.
    while (tabela->Locate(QStringLiteral("BUF_ID;IDSPRAW"), QVariantList{BufId, FIdSpraw}))
        tabela->Delete();
}

bool TCofnijWBuforze::ZnajdzSprawozdanie()
{
    db::SqlTable* naglowek = FModul->tblSprawozd;
    for (naglowek->First(); !naglowek->Eof(); naglowek->Next())
        if (naglowek->FieldByName(QStringLiteral("BUF_ID")).AsInteger() == BufId &&
            naglowek->FieldByName(QStringLiteral("TYPSPR")).AsString() == FTypSpr) {
            FIdSpraw = naglowek->FieldByName(QStringLiteral("IDSPRAW")).AsInteger();
            return true;
        }
    return false;
}

bool TCofnijWBuforze::Cofnij()
{
    try {
        // Nothing found leaves FIdSpraw unchanged, so the deletions must not run.
        if (!ZnajdzSprawozdanie())
            return true;
        db::Transaction transakcja(FModul->DBi_QV(), db::Transaction::JoinRunning);
        // Both deletions use the stored FIdSpraw, so removing the header row last loses nothing.
        UsunWierszeSprawozdania(FModul->tblBledy);
        UsunWierszeSprawozdania(FModul->tblSprawozd);
        transakcja.commit();
        return true;
    } catch (...) {
        ZglosBlad(QStringLiteral("TCofnijWBuforze.Cofnij"), QStringLiteral("Błąd w trakcie anulowania importu sprawozdania."), true,
                  QString(), false);
        throw;
    }
}
