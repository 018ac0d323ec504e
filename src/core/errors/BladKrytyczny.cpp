/*
 * Stops the run with a message and then throws the silent abort. The newer-database switch and the
 * update page are state read at the moment of the stop, so they must be set before it.
 */
#include "BladKrytyczny.h"

#include "core/ui/PokazKomunikat.h"
#include "ZglosBlad.h"

#include "platform/win/DesktopOpen.h"

namespace {
bool g_blad = false;
bool g_nowsza = false;
QString g_strona;
} // namespace

void BladKrytyczny(const QString& komunikat)
{
    if (!g_blad) {
        const QString koniec = QStringLiteral(" Program zakończy teraz pracę!");
        if (g_nowsza) {
            const int odp = PokazKomunikat(komunikat + QStringLiteral("\r") + koniec + QStringLiteral("\r\r") +
                                               QStringLiteral("Czy chcesz sprawdzić dostępne aktualizacje?"),
                                           0x1 | 0x20, QStringLiteral("Ostrzeżenie"));
            if (odp == mrTak && !g_strona.isEmpty())
                win::openWithDesktop(g_strona);
        } else {
            PokazKomunikat(komunikat + QStringLiteral("\r\r") + koniec, 0x1 | 0x10);
        }
        // Set only once the box has closed; later calls then skip the box and go straight to the
        // throw.
        g_blad = true;
    }
    RaiseAbort(QString());
}

bool JestBladKrytyczny()
{
    return g_blad;
}

void UstawBazeNowsza(bool nowsza)
{
    g_nowsza = nowsza;
}

void UstawStroneAktualizacji(const QString& adres)
{
    g_strona = adres;
}

void WyczyscBladKrytyczny()
{
    // Only the two flags are reset: the update page stays as it was.
    g_blad = false;
    g_nowsza = false;
}
