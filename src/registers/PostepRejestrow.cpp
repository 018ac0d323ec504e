/*
 * Drives the shared wait window for the length of a scope. The instance that finds no window
 * creates it and closes it again; a nested one leaves its bars and lifetime alone.
 */
#include "PostepRejestrow.h"

#include "core/ui/PleaseWait2.h"

TPostepRejestrow::TPostepRejestrow(const QString& komentarz, int kroki)
{
    m_wlasne = PleaseWait2Frm() == nullptr;
    if (m_wlasne)
        PleaseWait2Utworz();
    PleaseWait2UstawKomentarz(komentarz);
    m_paski = m_wlasne && kroki > 0;
    if (m_paski) {
        PleaseWait2PokazPaski();
        PleaseWait2UstawMax(kroki);
    }
    if (m_wlasne)
        PleaseWait2Wyswietl();
    m_zegar.start();
}

TPostepRejestrow::~TPostepRejestrow()
{
    if (m_wlasne)
        PleaseWait2Zamknij();
}

void TPostepRejestrow::Krok()
{
    // Steps are saved up between repaints: 7 pending ones move the bar 7 times, followed by one
    // refresh.
    ++m_zaleglych;
    if (m_zegar.elapsed() < 100)
        return;
    if (m_paski)
        for (; m_zaleglych > 0; --m_zaleglych)
            PleaseWait2Krok(false);
    m_zaleglych = 0;
    PleaseWait2Odswiez();
    m_zegar.restart();
}
