#include "ListaSprawozdan.h"

#include "registers/PostepRejestrow.h"
#include "registers/StanRejestrow.h"
#include "registers/ZapytaniaRejestrow.h"

#include "core/services/TypySprawozdan.h"
#include "framework/dmSprawQV.h"

#include "platform/db/Connection.h"

#include <QSet>

namespace {

// The report module makes the placeholder (version -1) of a report still missing; its own
// transaction joins the caller's on the same connection.
bool UtworzZaslepke(const SprawozdanieNalezne& s, const QString& rok, const QString& kod)
{
    return dtmSprawQV && dtmSprawQV->UtworzWersje(s.Typ, s.IdVek, s.IdQv, rok, kod, 0, s.Podtyp, true, 0) > 0;
}

int UtworzZaslepki(const QList<SprawozdanieNalezne>& nalezne, const QString& rok, const QString& kod, const QString& tekst)
{
    if (nalezne.isEmpty())
        return 0;
    TPostepRejestrow postep(tekst, int(nalezne.size()));
    int ile = 0;
    for (const SprawozdanieNalezne& s : nalezne) {
        if (UtworzZaslepke(s, rok, kod))
            ++ile;
        postep.Krok();
    }
    return ile;
}

} // namespace

bool CzyTypNalezny(const QString& typQv, const QString& typSpr, const QString& gmpw, const RodzajOdbiorcy& odbiorca)
{
    const bool maRodzaj = !odbiorca.TypVek.isEmpty() && gmpw.contains(odbiorca.TypVek);
    if (typQv == QLatin1String("G"))
        return gmpw.contains(u'R');
    if (typQv == QLatin1String("B"))
        return typSpr == QLatin1String("BILJ") && maRodzaj;
    if (CzyTypZPodtypami(typSpr) || gmpw.contains(u'R'))
        return false;
    return maRodzaj || (odbiorca.Specjalny && gmpw.contains(u'S'));
}

QList<SprawozdanieNalezne> NalezneSprawozdania(db::Connection* baza, const QString& rok, const QString& kod,
                                               const QList<int>& lista, const RodzajOdbiorcy& odbiorca)
{
    const QSet<int> tylko(lista.cbegin(), lista.cend());
    const QList<QVariantMap> pary = WierszeSql(
        baza,
        QStringLiteral("SELECT O.ID_QV, O.ID_VEK, O.TYP_QV, T.TYPSPR, T.GMPW FROM QVOBS O, QVS_TYPOKR T "
                       "WHERE O.ROK = :rok AND O.OKRES = :kod AND O.OKRES2 = 0 AND T.OKRES = :kod AND T.OKRES2 = 0 "
                       "AND NOT EXISTS (SELECT 1 FROM QVSPRAWAKT A WHERE A.ID_QV = O.ID_QV AND A.ID_VEK = O.ID_VEK "
                       "AND A.ROK = O.ROK AND A.OKRES = O.OKRES AND A.OKRES2 = 0 AND A.TYPSPR = T.TYPSPR AND A.CZAST = 0) "
                       "ORDER BY O.ID_QV, T.TYPSPR"),
        {{QStringLiteral("rok"), rok}, {QStringLiteral("kod"), kod}});
    QList<SprawozdanieNalezne> out;
    for (const QVariantMap& p : pary) {
        const int id = p.value(QStringLiteral("ID_QV")).toInt();
        if (!tylko.isEmpty() && !tylko.contains(id))
            continue;
        const QString typ = p.value(QStringLiteral("TYPSPR")).toString().trimmed();
        if (!CzyTypNalezny(p.value(QStringLiteral("TYP_QV")).toString().trimmed(), typ,
                           p.value(QStringLiteral("GMPW")).toString(), odbiorca))
            continue;
        out << SprawozdanieNalezne{id, p.value(QStringLiteral("ID_VEK")).toInt(), typ, -1};
    }
    return out;
}

QList<SprawozdanieNalezne> NalezneSprawozdaniaPlanu(db::Connection* baza, const QString& rok, const QString& kod,
                                                    const QVariant& idVek)
{
    const QList<QVariantMap> wiersze = WierszeSql(
        baza,
        QStringLiteral("SELECT P.ID_QV, P.ID_VEK, P.TYPSPR, P.PODTYP FROM QVSPRAWPLAN P WHERE P.ROK = :rok AND P.KWARTAL = :kod "
                       "AND P.ID_VEK = :idvek AND NOT EXISTS (SELECT 1 FROM QVSPRAWAKT A WHERE A.ID_QV = P.ID_QV "
                       "AND A.ID_VEK = P.ID_VEK AND A.ROK = P.ROK AND A.OKRES = P.KWARTAL AND A.OKRES2 = 0 "
                       "AND A.TYPSPR = P.TYPSPR AND A.PODTYP = P.PODTYP AND A.CZAST = 0) ORDER BY P.ID_QV, P.PODTYP"),
        {{QStringLiteral("rok"), rok}, {QStringLiteral("kod"), kod}, {QStringLiteral("idvek"), idVek}});
    QList<SprawozdanieNalezne> out;
    for (const QVariantMap& w : wiersze)
        out << SprawozdanieNalezne{w.value(QStringLiteral("ID_QV")).toInt(), w.value(QStringLiteral("ID_VEK")).toInt(),
                                   w.value(QStringLiteral("TYPSPR")).toString().trimmed(),
                                   w.value(QStringLiteral("PODTYP")).toInt()};
    return out;
}

int UtworzListeSprawozdan(db::Connection* baza, const QString& rok, const QString& kod, const QList<int>& lista, int okres2)
{
    Q_UNUSED(okres2);
    RodzajOdbiorcy odbiorca;
    odbiorca.TypVek = TypVekParams(baza);
    odbiorca.Specjalny = IdVekParams(baza).toString().trimmed() == IdVekSpecjalnyRejestrow();
    return UtworzZaslepki(NalezneSprawozdania(baza, rok, kod, lista, odbiorca), rok, kod,
                          QStringLiteral("Tworzę listę sprawozdań dla nowego okresu."));
}

int UtworzListeSprawozdanRb3x(db::Connection* baza, const QString& rok, const QString& kod)
{
    return UtworzZaslepki(NalezneSprawozdaniaPlanu(baza, rok, kod, IdVekParams(baza)), rok, kod,
                          QStringLiteral("Tworzę listę sprawozdań Rb3x dla nowego okresu."));
}
