/*
 * Supplies what depends on the kind of report archive, such as the event code, the accepted report
 * types and the archive name, and gets the files for packing ready. Files are prepared only for
 * kinds 0, 1 and 4. One module object is shared through dtmArchQV: each successful UtworzModulArch
 * is to be matched by one ZwolnijModulArch, the last of which deletes it.
 */
#include "dmArchQV.h"

#include "dispatch/PakowanieArchiwum.h"

#include "core/errors/ZglosBlad.h"
#include "core/services/HasloArchiwum.h"
#include "intake/import/dtmUnArchQV.h"

#include "platform/db/datasets/SqlQuery.h"

TdtmArchQV* dtmArchQV = nullptr;

namespace dmArchQV {

int g_uzycia = 0;

const QStringList kTypyPodstawowe{"D", "W", "F", "Z", "P", "U", "N", "RB30", "RB31", "RB32", "RB33",
                                  "RB34", "ST", "WS", "UN", "UZ", "ZN", "NWS"};
const QStringList kTypyRb50{"RB50", "RBZZ"};
const QStringList kTypyBilansowe{"BILJ", "BILL", "ZS", "FJ"};

} // namespace dmArchQV

TdtmArchQV::TdtmArchQV(QObject* parent) : TdtmArchWspolny(parent)
{
    setObjectName(QStringLiteral("dmArchQV"));
    rxqrTypyExp = new db::SqlQuery(Baza(), this);
    rxqrTypyExp->SetName(QStringLiteral("rxqrTypyExp"));
    rxqrTypyExp->SetSQL(QStringLiteral("SELECT * FROM S_TYPSPREXP WHERE BESTIA = '1'"));
}

QString TdtmArchQV::TypZdarzenia(int rodzajSprawozdan) const
{
    switch (rodzajSprawozdan) {
    case 4: return QStringLiteral("ExBJ");
    case 1: return QStringLiteral("ExZZ");
    default: return QStringLiteral("Eksp");
    }
}

// Follows the stored m_rodzajSprawozdan and counts letter case: "RB50" passes for kind 1 and fails
// for 0 and 4. Kinds without a list accept any type.
bool TdtmArchQV::TypPrzyjety(const QString& typ) const
{
    switch (m_rodzajSprawozdan) {
    case 0: return dmArchQV::kTypyPodstawowe.contains(typ);
    case 1: return dmArchQV::kTypyRb50.contains(typ);
    case 4: return dmArchQV::kTypyBilansowe.contains(typ);
    default: return true;
    }
}

RodzajArchiwum TdtmArchQV::Rodzaj(int rodzajSprawozdan) const
{
    switch (rodzajSprawozdan) {
    case 1: return RodzajArchiwum::M;
    case 4: return RodzajArchiwum::B;
    default: return RodzajArchiwum::R;
    }
}

QString TdtmArchQV::HasloArchiwum(const QString& nazwaArchiwum) const
{
    return ArchivePasswordFromName(nazwaArchiwum);
}

QString TdtmArchQV::NazwaBazowa()
{
    // The :: picks the free function, which the member of the same name would otherwise hide.
    return ::NazwaBazowa(ParametryNazwy());
}

QString TdtmArchQV::NazwaArchiwum(int rodzajSprawozdan)
{
    const QString bazowa = NazwaBazowa();
    if (rodzajSprawozdan == 0 || rodzajSprawozdan == 1 || rodzajSprawozdan == 4)
        return ::NazwaArchiwum(Rodzaj(rodzajSprawozdan), bazowa);
    return (bazowa + QStringLiteral(".ZIP")).toUpper();
}

QString TdtmArchQV::PrzygotujPliki()
{
    ZamknijTabeleImportu();
    const int rodzaj = m_rodzajSprawozdan;
    if (rodzaj != 0 && rodzaj != 1 && rodzaj != 4)
        return QString();
    const QString nazwa = NazwaArchiwum(rodzaj);
    try {
        PrzygotujPlikiArchiwum(Etap(), KatalogTymczasowy(), nazwa);
    } catch (const BladKopiowania&) {
        // Only a copy failure is turned into the empty name, the same answer as for a kind that is
        // not handled; other exceptions pass to the caller.
        return QString();
    }
    return nazwa;
}

bool UtworzModulArch()
{
    try {
        if (!dtmArchQV)
            dtmArchQV = new TdtmArchQV;
        // Counted only once the object exists, so a failed call must not be followed by a release.
        ++dmArchQV::g_uzycia;
        return true;
    } catch (...) {
        ZglosBlad(QStringLiteral("UtworzModulArch"), QStringLiteral("Niepowodzenie przy dostępie do modułu archiwizacji"), true,
                  QString(), true);
        return false;
    }
}

bool ZwolnijModulArch()
{
    try {
        // After two acquisitions the first release leaves 1 and keeps the object, the second
        // reaches 0 and deletes it. The reset to 0 keeps a surplus release from making the count
        // negative.
        if (--dmArchQV::g_uzycia <= 0) {
            dmArchQV::g_uzycia = 0;
            delete dtmArchQV;
            dtmArchQV = nullptr;
        }
        return true;
    } catch (...) {
        dtmArchQV = nullptr;
        ZglosBlad(QStringLiteral("ZwolnijModulArch"),
                  QStringLiteral("Niepowodzenie przy zwalnianiu zasobów modułu archiwizacji"), true, QString(), true);
        return false;
    }
}
