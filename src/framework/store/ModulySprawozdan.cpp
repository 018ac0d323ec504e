/*
 * Counts the users of each report module and keeps a process-wide list of report families sorted
 * by Kolejnosc. Utworz and Zwolnij must come in pairs, since the count alone decides when the
 * module is deleted. RodzinaTypu walks the sorted list, so the lowest Kolejnosc wins when several
 * tests accept a type.
 */
#include "framework/store/ModulySprawozdan.h"

#include "core/errors/ZglosBlad.h"
#include "core/ui/FQutilsKontrolki.h"
#include "core/ui/PokazKomunikat.h"

#include <QList>

#include <algorithm>

namespace {

QList<RodzinaSprawozdan>& Rodziny()
{
    static QList<RodzinaSprawozdan> rodziny;
    return rodziny;
}

} // namespace

bool TLicznikModulu::Utworz(const Fabryka& fabryka, const QString& bladUtworzenia)
{
    TZapiszKursor kursor;
    kursor.UstawKlepsydre();
    try {
        if (!m_modul) {
            m_licznik = 0;
            m_modul = fabryka();
        }
        // Counted only after the factory returned, so a failed creation leaves no user to release.
        ++m_licznik;
        dtmSprawAkt = m_modul;
        return true;
    } catch (...) {
        ZglosBlad(QStringLiteral("TdtmSprawQV.UtworzModul"), bladUtworzenia, true, QString(), true);
        return false;
    }
}

bool TLicznikModulu::Zwolnij(const QString& bladZwolnienia)
{
    try {
        --m_licznik;
        if (m_licznik <= 0 && m_modul) {
            TdtmSprawQV* modul = m_modul;
            // Both pointers are cleared before the delete, so code run by the destructor does not
            // find the dying module through them.
            m_modul = nullptr;
            m_licznik = 0;
            if (dtmSprawAkt == modul)
                dtmSprawAkt = nullptr;
            delete modul;
        }
        return true;
    } catch (...) {
        ZglosBlad(QStringLiteral("TdtmSprawQV.ZwolnijModul"), bladZwolnienia, true, QString(), true);
        return false;
    }
}

void ZarejestrujRodzine(const RodzinaSprawozdan& rodzina)
{
    // The old entry goes first, so `rodzina` must not refer to an element of the list itself.
    WyrejestrujRodzine(rodzina.Kolejnosc);
    QList<RodzinaSprawozdan>& r = Rodziny();
    auto miejsce = std::find_if(r.begin(), r.end(), [&](const RodzinaSprawozdan& x) { return x.Kolejnosc > rodzina.Kolejnosc; });
    r.insert(miejsce, rodzina);
}

void WyrejestrujRodzine(KolejnoscRodziny kolejnosc)
{
    Rodziny().removeIf([kolejnosc](const RodzinaSprawozdan& x) { return x.Kolejnosc == kolejnosc; });
}

const RodzinaSprawozdan* RodzinaTypu(const QString& typ)
{
    for (const RodzinaSprawozdan& r : Rodziny())
        if (r.Obejmuje && r.Obejmuje(typ))
            return &r;
    return nullptr;
}
