// Saving an Rb-Z version (QVZ2 and its five lists) or an older Rb-N version (QVN2), in one
// transaction: a failure at any table leaves every table as it was stored.

#include "reports/liabilities_receivables/liabilities/dmSprawQV_ZN.h"

#include "framework/forms/uInpWspolneQV.h"
#include "framework/store/TabelePamieci.h"

#include "platform/db/datasets/MemTable.h"

bool TdtmSprawQV_ZN::ZapiszPozycje(const QString& typ, int idSpraw, int idVek, int idQv, const QString& rok,
                                   const QString& okres, int okres2, bool sumaKontrolna)
{
    ZerujSumeKontrolna();
    if (typ != QLatin1String("Z") && typ != QLatin1String("N"))
        return false;
    if (m_nieudaneWczytanie == idSpraw)
        return false;
    return ZapiszWRamie(idSpraw, QStringLiteral("TdtmSprawQV_ZN.ZapiszPozycje"), [&] {
        if (typ == QLatin1String("Z"))
            return ZapiszZ(idSpraw, idVek, idQv, rok, okres, okres2, sumaKontrolna);
        return ZapiszWiersz(idSpraw, idVek, idQv, rok, okres, okres2, MemN2, InstrukcjaUsunieciaWierszy(QStringLiteral("QVN2")),
                            InstrukcjaWstawieniaWiersza(QStringLiteral("QVN2")), sumaKontrolna);
    });
}

bool TdtmSprawQV_ZN::ZapiszZ(int idSpraw, int idVek, int idQv, const QString& rok, const QString& okres, int okres2,
                             bool sumaKontrolna)
{
    // The report's row and its credits row always exist, their empty amounts 0.
    UzupelnijRekord(MemZ2);
    UzupelnijRekord(MemZ2KP);
    if (!ZapiszWiersz(idSpraw, idVek, idQv, rok, okres, okres2, MemZ2, InstrukcjaUsunieciaWierszy(QStringLiteral("QVZ2")),
                      InstrukcjaWstawieniaWiersza(QStringLiteral("QVZ2")), sumaKontrolna))
        return false;
    const std::pair<db::MemTable*, const char*> listy[] = {
        {MemZ2Jednostki, "QVZ2JEDNOSTKI"}, {MemZ2KZ, "QVZ2KZ"}, {MemZ2PW, "QVZ2PW"}, {MemZ2KP, "QVZ2KP"}, {MemZ2ZB, "QVZ2ZB"}};
    for (const auto& [pamiec, tabela] : listy) {
        const QString t = QString::fromLatin1(tabela);
        if (!ZapiszTabele(QStringLiteral("Z"), idSpraw, idVek, idQv, rok, okres, okres2, pamiec, InstrukcjaUsunieciaWierszy(t),
                          InstrukcjaWstawieniaWiersza(t), sumaKontrolna))
            return false;
    }
    return true;
}
