// Closing "Wykaz sprawozdań" and its opener.

#include "framework/plan/PlanPomocnicze.h"
#include "framework/plan/dtmSprawPlanQV.h"
#include "framework/plan/frmSprawPlanQV.h"

#include "framework/store/dmSprawQV.h"

#include "core/errors/ZglosBlad.h"
#include "core/ui/FQutilsKontrolki.h"
#include "core/ui/PokazKomunikat.h"

#include "platform/db/datasets/SqlQuery.h"

#include <memory>

namespace {

// Held in a function-local static, so it is built on first use and the setter can be called at any
// point of start-up; it outlives each dialog.
std::function<int(db::Connection*, const QString&, const QString&)>& TworzenieListyRb3x()
{
    static std::function<int(db::Connection*, const QString&, const QString&)> utworz;
    return utworz;
}

} // namespace

// Replaces the earlier function; passing an empty one switches off the step in FormCloseQuery.
void TfrmSprawPlanQV::UstawTworzenieListyRb3x(std::function<int(db::Connection*, const QString&, const QString&)> utworz)
{
    TworzenieListyRb3x() = std::move(utworz);
}

bool TfrmSprawPlanQV::FormCloseQuery()
{
    bool mozna = true;
    if (dtmSprawPlanQV) {
        // One view with a marked operation or an unfinished edit or insert is enough to refuse
        // closing.
        for (db::SqlQuery* w : {dtmSprawPlanQV->tblQVSprawPlanRb30, dtmSprawPlanQV->tblQVSprawPlanRb50, dtmSprawPlanQV->tblQVSprawPlanRbBP})
            if (CzyOznaczona(w) || w->State() == db::DataSetState::Edit || w->State() == db::DataSetState::Insert)
                mozna = false;
    }
    if (!mozna)
        PokazKomunikat(QStringLiteral("Przed zamknięciem formularza musisz dokończyć lub anulować rozpoczętą operację!"), 1);
    // Refused or not, the new positions get their placeholders in the list of current reports.
    if (const auto& utworz = TworzenieListyRb3x(); utworz && dtmSprawQV) {
        try {
            // A failure here is reported but does not change the answer, so it cannot keep the
            // form open.
            utworz(dtmSprawQV->BazaSprawozdan(), plan::TekstStanu("ROK"), plan::TekstStanu("OKRES"));
        } catch (...) {
            ZglosWyjatek(QStringLiteral("TfrmSprawPlanQV.FormCloseQuery"));
        }
    }
    return mozna;
}

void TfrmSprawPlanQV::done(int wynik)
{
    // The message in FormCloseQuery may run its own event loop, and a second close request
    // arriving then is ignored.
    if (m_zamykanie)
        return;
    m_zamykanie = true;
    const bool mozna = FormCloseQuery();
    m_zamykanie = false;
    if (mozna)
        QDialog::done(wynik);
}

// Opens the reports module, then the plan module, and releases them in reverse order, also after
// an exception. True means the dialog ended as accepted.
bool PokazWykazSprawozdan()
{
    TZapiszKursor kursor;
    if (!UtworzModulSprawozdan())
        return false;
    bool wynik = false;
    try {
        dtmSprawQV->OtworzDzialy();
        dtmSprawQV->OtworzRozdzialyDzialu(QString());
        if (UtworzModulPlanu()) {
            try {
                // The form is owned inside the inner block, so it is destroyed before
                // ZwolnijModulPlanu takes away the module it uses.
                auto okno = std::make_unique<TfrmSprawPlanQV>();
                wynik = okno->exec() == QDialog::Accepted;
            } catch (...) {
                ZglosWyjatek(QStringLiteral("PokazWykazSprawozdan"));
            }
            ZwolnijModulPlanu();
        }
    } catch (...) {
        ZglosWyjatek(QStringLiteral("PokazWykazSprawozdan"));
    }
    ZwolnijModulSprawozdan();
    return wynik;
}
