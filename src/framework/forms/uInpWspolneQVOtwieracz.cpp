// The calling skeleton every entry-form opener runs, the family's own steps plugged in.

#include "framework/forms/uInpWspolneQV.h"

#include "core/errors/Wyjatki.h"
#include "core/users/Uprawnienia.h"

#include <QApplication>
#include <QDialog>

namespace {

// The final block of an opener: the default cursor, the form freed, the report's modules released,
// however the opener ends.
class KoniecOtwieracza {
public:
    KoniecOtwieracza(const OtwarcieSprawozdania& otwarcie, std::unique_ptr<QDialog>& forma) : m_otwarcie(otwarcie), m_forma(forma)
    {
        QApplication::setOverrideCursor(Qt::WaitCursor);
    }
    ~KoniecOtwieracza()
    {
        PrzywrocKursor();
        try {
            m_forma.reset();
            ZwolnijModulySprawozdania(m_otwarcie.Typ);
        } catch (...) {
            // Each release reports its own failure.
        }
    }
    void PrzywrocKursor()
    {
        if (m_klepsydra)
            QApplication::restoreOverrideCursor();
        m_klepsydra = false;
    }

private:
    const OtwarcieSprawozdania& m_otwarcie;
    std::unique_ptr<QDialog>& m_forma;
    bool m_klepsydra = true;
};

} // namespace

int OtworzFormularzSprawozdania(OtwarcieSprawozdania otwarcie, const KrokiOtwieracza& kroki)
{
    std::unique_ptr<QDialog> forma;
    KoniecOtwieracza koniec(otwarcie, forma);
    try {
        if (kroki.WarunkiWstepne && !kroki.WarunkiWstepne(otwarcie))
            return -1;
        StanOtwartegoSprawozdania stan;
        stan.TrybBufora = otwarcie.TrybBufora;
        stan.IdBufora = otwarcie.IdBufora;
        stan.CzyModyfikacja = HasRight(QStringLiteral("Uprawnienia"), QStringLiteral("Modyfikacja")) && !otwarcie.TrybBufora;
        stan.EdycjaJednostki = CzyEdycjaJednostki();
        if (otwarcie.TrybBufora)
            OtworzSprawozdanieZBufora(otwarcie.IdBufora, stan.CzyModyfikacja, otwarcie.Czast, otwarcie.Podtyp, otwarcie.Typ);
        else
            OtworzSprawozdanie(stan.CzyModyfikacja, otwarcie.Typ, otwarcie.Czast, otwarcie.Podtyp);
        if (!otwarcie.TrybBufora)
            stan.CzyModyfikacja = stan.CzyModyfikacja && CzyEdycjaWOkresie(false);
        if (kroki.PoOtwarciu)
            kroki.PoOtwarciu(otwarcie, stan);
        if (!kroki.UtworzFormularz)
            return -1;
        forma = kroki.UtworzFormularz(otwarcie, stan);
        if (!forma)
            return -1;
        koniec.PrzywrocKursor();
        const int wynik = forma->exec();
        if (kroki.PoZamknieciu)
            kroki.PoZamknieciu(*forma);
        return wynik;
    } catch (const EAbort&) {
        // The opening was abandoned after its own message, or without one.
        return -1;
    }
}
