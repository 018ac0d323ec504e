// The window's actions that reach beyond its lists: signing the marked reports through the
// signature module, handing them to the ministry's export program, and going to a unit's reports
// in the main window.

#include "fmPodpisWieluSpr.h"

#include "dmPodpis.h"
#include "fmPodpisWieluSprDane.h"
#include "uPodpis.h"

#include "core/data/ListyJednostek.h"
#include "core/data/dmMainQV.h"
#include "core/errors/ZglosBlad.h"
#include "core/services/Konfiguracja.h"
#include "core/ui/PleaseWait.h"
#include "core/ui/PokazKomunikat.h"
#include "core/users/Uprawnienia.h"
#include "framework/store/KonfiguracjaSzkieletu.h"
#include "mainform/MainForm.h"

#include "platform/db/datasets/MemTable.h"
#include "platform/db/datasets/SqlQuery.h"

#include <QDir>
#include <QScopeGuard>
#include <QTabWidget>

namespace fm_podpis_wielu_spr_akcje {

constexpr int kBlad = 0x2 | 0x10;
constexpr int kPytanie = 0x8 | 0x20;

} // namespace fm_podpis_wielu_spr_akcje

void TfmPodWieluSprawozdan::PodpiszWybrane()
{
    using namespace fm_podpis_wielu_spr_akcje;
    if (PokazKomunikat(QStringLiteral("Czy podpisać wszystkie zaznaczone sprawozdania?"), kPytanie) != mrTak)
        return;
    TDanePodpisuWielu& d = *m_dane;
    d.WylaczZdarzenia();
    d.PokazWszystkieSprawozdania(true);
    // Whatever ends the batch: the unit's reports again, no progress window, no PIN, events on.
    const auto koniec = qScopeGuard([this, &d] {
        d.PokazWszystkieSprawozdania(false);
        PleaseWaitPokaz(false);
        if (m_modul)
            m_modul->ZwolnijPIN();
        d.WlaczZdarzenia();
        setEnabled(true);
    });
    if (!m_modul)
        return;
    TfrmPodpisPIN* pin = m_modul->PodajPIN();
    if (!pin)
        return;
    // The progress window keeps the events flowing: nothing here may start a second batch meanwhile.
    setEnabled(false);
    PleaseWaitPokaz(true);
    PleaseWaitInfo(QStringLiteral("Podpisywanie wielu sprawozdań"));
    if (!m_modul->RozpocznijPodpisywanie(pin))
        return;
    db::MemTable& s = *d.memSprawozd;
    for (s.First(); !s.Eof(); s.Next()) {
        if (!s.FieldByName(QStringLiteral("ZAZNACZONE")).AsBoolean())
            continue;
        const QString nazwa = s.FieldByName(QStringLiteral("NAZWASPR")).AsString();
        PleaseWaitInfo(nazwa);
        bool podpisane = false;
        try {
            podpisane = m_modul->PodpiszSprawozdanie(s.FieldByName(QStringLiteral("IDSPRAW")).AsInteger(), pin,
                                                     s.FieldByName(QStringLiteral("TYPSPR")).AsString());
        } catch (...) {
            // The module has reported it; the batch ends here.
            return;
        }
        if (!podpisane) {
            ZapiszSlad(QStringLiteral("zwrocony blad podczas podpisywania xml"));
            PleaseWaitPokaz(false);
            const QString jednostka = d.memJednostki
                                          ->Lookup(QStringLiteral("ID_QV"), s.FieldByName(QStringLiteral("ID_QV")).Value(),
                                                   QStringLiteral("NAZWA"))
                                          .toString();
            PokazKomunikat(QStringLiteral("Błąd podczas podpisu sprawozdania ") + nazwa + QStringLiteral(" dla jednostki ") +
                               jednostka,
                           kBlad);
            return;
        }
        d.DodajNajnowszyPodpis();
    }
}

void TfmPodWieluSprawozdan::Eksportuj()
{
    using namespace fm_podpis_wielu_spr_akcje;
    try {
        const QString lista = m_dane->WybraneSprawozdania();
        ZapiszSlad(QStringLiteral("sprawozdnia wywysłane: ") + lista);
        const TKonfiguracja* k = KonfiguracjaSzkieletu();
        const QString katalog = k ? QDir::cleanPath(k->PathMain) : QString();
        const QString program = ProgramEksportuBestia(katalog);
        if (program.isEmpty())
            return;
        // What the program does with the list is its own affair; a failed start is not reported.
        UruchomProgram(program, {CurrentUserID(), lista}, katalog, 1);
    } catch (...) {
        ZglosWyjatek(QStringLiteral("TfmPodWieluSprawozdan.Eksportuj"));
    }
}

void TfmPodWieluSprawozdan::PrzejdzDoJednostki()
{
    if (m_dane->memJednostki->IsEmpty())
        return;
    const QVariant id = m_dane->memJednostki->FieldByName(QStringLiteral("ID_QV")).Value();
    db::SqlQuery* lista = dtmMainQV && dtmMainQV->Listy() ? dtmMainQV->Listy()->rxqrQVObs() : nullptr;
    if (!lista || !lista->Active() || !lista->Locate(QStringLiteral("ID_QV"), id)) {
        PokazKomunikat(QStringLiteral("Jednostki nie ma na liście jednostek okna głównego."), 0x4 | 0x10);
        return;
    }
    if (MainForm && MainForm->pgMain && MainForm->tabSpraw)
        MainForm->pgMain->setCurrentWidget(MainForm->tabSpraw);
    reject();
}
