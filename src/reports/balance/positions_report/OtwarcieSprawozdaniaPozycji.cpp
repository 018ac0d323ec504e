/*
 * Opens a report kept by position rows by handing three steps to the shared opener
 * OtworzFormularzSprawozdania. The first finds out whether the report is new, the second brings
 * the opened report's rows up to the period's positions, and the third builds the window. The
 * steps share the flag nowe, set by the first and read by the last.
 */
#include "reports/balance/positions_report/OtwarcieSprawozdaniaPozycji.h"
#include "reports/balance/positions_report/FrmInpPozycjiQV.h"

#include "framework/entry/RegulyPrzyciskow.h"
#include "framework/forms/uInpWspolneQV.h"
#include "framework/store/dmSprawQV.h"

#include "core/data/FQutilsSprawozdania.h"
#include "core/data/MemMain.h"
#include "core/ui/PokazKomunikat.h"

#include "platform/db/datasets/MemTable.h"

void OtworzSprawozdaniePozycji(const QString& typ, bool ZKreatora, int IdBufora, TdtmSprawQV* (*modul)(),
                               const std::function<std::unique_ptr<TFrmInpPozycjiQV>(bool nowe)>& utworz,
                               const std::function<void()>& przed)
{
    const OtwarcieSprawozdania otwarcie{.Typ = typ, .TrybBufora = ZKreatora, .IdBufora = IdBufora};
    bool nowe = false;
    KrokiOtwieracza kroki;
    // nowe, typ and przed are captured by reference, so the steps may run only while this function
    // does. The flag is settled before przed is called, so nothing przed does can change it. A
    // report opened from the wizard never counts as new.
    kroki.WarunkiWstepne = [&nowe, &typ, &przed, ZKreatora](OtwarcieSprawozdania&) {
        nowe = !ZKreatora && PodajNrWerSpr(typ, 0) == -1;
        if (przed)
            przed();
        return true;
    };
    kroki.PoOtwarciu = [ZKreatora, modul](const OtwarcieSprawozdania&, StanOtwartegoSprawozdania&) {
        // A buffer copy from the wizard is left as it is: without a module the step ends here.
        TdtmSprawQV* m = ZKreatora ? nullptr : modul();
        if (!m)
            return;
        db::MemTable* naglowek = m->MemSprawozd;
        if (!naglowek->Active() || naglowek->IsEmpty())
            return;
        // The rows are brought up to date only while the header's DATAZAK counts as open; a closed
        // report keeps its rows.
        if (!CzyDataOtwarta(naglowek->FieldByName(QStringLiteral("DATAZAK")).Value()))
            return;
        db::MemTable* stan = BiezacyMemMain();
        const QString rok = stan ? stan->FieldByName(QStringLiteral("ROK")).AsString() : QString();
        const QString okres = stan ? stan->FieldByName(QStringLiteral("OKRES")).AsString() : QString();
        const int okres2 = stan ? stan->FieldByName(QStringLiteral("OKRES2")).AsInteger() : 0;
        if (m->AktualizujPozycje(rok, okres, okres2) >= 1)
            PokazKomunikat(QStringLiteral("Pozycje sprawozdania zmieniły się, należy sprawdzic wprowadzone dane"), 0x1,
                           QStringLiteral("Uwaga"));
    };
    kroki.UtworzFormularz = [&nowe, &utworz, ZKreatora](const OtwarcieSprawozdania&, const StanOtwartegoSprawozdania&) {
        std::unique_ptr<TFrmInpPozycjiQV> forma = utworz(nowe);
        forma->ZKreatora = ZKreatora;
        forma->TrybBufora = ZKreatora;
        if (nowe) {
            forma->PrzygotujPrzyciski();
            forma->PrzygotujNowe();
        }
        return std::unique_ptr<QDialog>(std::move(forma));
    };
    OtworzFormularzSprawozdania(otwarcie, kroki);
}
