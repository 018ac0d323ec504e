#include "ListaSprawozdan.h"

#include "registers/PostepRejestrow.h"
#include "registers/StanRejestrow.h"
#include "registers/ZapytaniaRejestrow.h"

#include "core/services/TypySprawozdan.h"
#include "framework/store/dmSprawQV.h"

#include "platform/db/connection/Connection.h"

#include <QHash>
#include <QSet>
#include <QSqlQuery>
#include <QStringList>

#include <optional>

namespace {

// A report of a unit in the period, by its unit and type.
struct RaportJednostki {
    int IdQv;
    int IdVek;
    QString Typ;
    bool operator==(const RaportJednostki&) const = default;
};

size_t qHash(const RaportJednostki& r, size_t seed = 0)
{
    return qHashMulti(seed, r.IdQv, r.IdVek, r.Typ);
}

// How a placeholder that cannot be made is met: the period's own list stands or falls whole (the
// failure goes to the caller, whose transaction is undone); the plan's list reports it and goes on.
enum class Niepowodzenie { Przerywa, Zglaszane };

// The report module makes the placeholder (version -1) of a report still missing; its own
// transaction joins the caller's on the same connection. One reported and passed over is undone
// whole there by a savepoint, as its own transaction undoes it outside one.
bool UtworzZaslepke(const SprawozdanieNalezne& s, const QString& rok, const QString& kod, Niepowodzenie niepowodzenie)
{
    if (!dtmSprawQV)
        return false;
    if (niepowodzenie == Niepowodzenie::Przerywa)
        return dtmSprawQV->UtworzWersjeRzucajac(s.Typ, s.IdVek, s.IdQv, rok, kod, 0, s.Podtyp, true, 0) > 0;
    db::Connection* baza = dtmSprawQV->BazaSprawozdan();
    std::optional<db::Savepoint> punkt;
    if (baza->inTransaction())
        punkt.emplace(baza);
    const int id = dtmSprawQV->UtworzWersje(s.Typ, s.IdVek, s.IdQv, rok, kod, 0, s.Podtyp, true, 0);
    if (id > 0 && punkt)
        punkt->release();
    return id > 0;
}

int UtworzZaslepki(const QList<SprawozdanieNalezne>& nalezne, const QString& rok, const QString& kod, const QString& tekst,
                   Niepowodzenie niepowodzenie)
{
    if (nalezne.isEmpty())
        return 0;
    TPostepRejestrow postep(tekst, int(nalezne.size()));
    // Inside the period's transaction the placeholders share their prepared statements; outside
    // one each makes its own.
    TdtmSprawQV::SeriaWersji seria(dtmSprawQV);
    int ile = 0;
    for (const SprawozdanieNalezne& s : nalezne) {
        if (UtworzZaslepke(s, rok, kod, niepowodzenie))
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

QString ZapytanieSprawozdanJednostekOkresu()
{
    // Found through the units: the current-version table is keyed by unit first. Joined plainly,
    // the server reads that whole table (every period's reports) and looks each row's unit up; the
    // outer join keeps the units first, and only the rows that have a report are taken.
    return QStringLiteral("SELECT A.ID_QV, A.ID_VEK, A.TYPSPR FROM QVOBS O LEFT JOIN QVSPRAWAKT A "
                          "ON A.ID_QV = O.ID_QV AND A.ID_VEK = O.ID_VEK AND A.ROK = O.ROK "
                          "AND A.OKRES = O.OKRES AND A.OKRES2 = 0 AND A.CZAST = 0 "
                          "WHERE O.ROK = :rok AND O.OKRES = :kod AND O.OKRES2 = 0 AND A.ID_QV IS NOT NULL");
}

QString ZapytanieRaportowJednostekOkresu()
{
    return QStringLiteral("SELECT A.ID_VEK, A.ID_QV, A.TYPSPR, A.PODTYP FROM QVOBS O LEFT JOIN QVSPRAWAKT A "
                          "ON A.ID_QV = O.ID_QV AND A.ID_VEK = O.ID_VEK AND A.ROK = O.ROK AND A.OKRES = O.OKRES AND A.OKRES2 = 0 "
                          "WHERE O.ROK = :rok AND O.OKRES = :kod AND O.OKRES2 = 0 AND A.ID_QV IS NOT NULL ORDER BY A.TYPSPR, A.PODTYP");
}

QList<SprawozdanieNalezne> NalezneSprawozdania(db::Connection* baza, const QString& rok, const QString& kod,
                                               const QList<int>& lista, const RodzajOdbiorcy& odbiorca)
{
    // Every unit of the period against every report type of its code, by unit and type; the three
    // lists are read once and paired here instead of the engine pairing thousands of rows.
    const QSet<int> tylko(lista.cbegin(), lista.cend());
    const QVariantMap okres{{QStringLiteral("rok"), rok}, {QStringLiteral("kod"), kod}};
    QStringList typy, gmpw;
    {
        QSqlQuery q = WykonajSql(baza, QStringLiteral("SELECT TYPSPR, GMPW FROM QVS_TYPOKR WHERE OKRES = :kod AND OKRES2 = 0 "
                                                      "ORDER BY TYPSPR"),
                                 {{QStringLiteral("kod"), kod}});
        while (q.next()) {
            typy << q.value(0).toString().trimmed();
            gmpw << q.value(1).toString();
        }
    }
    if (typy.isEmpty())
        return {};
    QSet<RaportJednostki> istniejace;
    {
        QSqlQuery q = WykonajSql(baza, ZapytanieSprawozdanJednostekOkresu(), okres);
        while (q.next())
            istniejace.insert({q.value(0).toInt(), q.value(1).toInt(), q.value(2).toString().trimmed()});
    }
    // Whether a kind of unit owes each type, worked out once per kind.
    QHash<QString, QList<bool>> naleznePoRodzaju;
    QList<SprawozdanieNalezne> out;
    QSqlQuery q = WykonajSql(baza, QStringLiteral("SELECT ID_QV, ID_VEK, TYP_QV FROM QVOBS WHERE ROK = :rok AND OKRES = :kod "
                                                  "AND OKRES2 = 0 ORDER BY ID_QV"),
                             okres);
    while (q.next()) {
        const int id = q.value(0).toInt();
        if (!tylko.isEmpty() && !tylko.contains(id))
            continue;
        const int idVek = q.value(1).toInt();
        const QString typQv = q.value(2).toString().trimmed();
        auto rodzaj = naleznePoRodzaju.find(typQv);
        if (rodzaj == naleznePoRodzaju.end()) {
            QList<bool> nalezne;
            for (int t = 0; t < typy.size(); ++t)
                nalezne << CzyTypNalezny(typQv, typy[t], gmpw[t], odbiorca);
            rodzaj = naleznePoRodzaju.insert(typQv, nalezne);
        }
        for (int t = 0; t < typy.size(); ++t)
            if (rodzaj.value()[t] && !istniejace.contains({id, idVek, typy[t]}))
                out << SprawozdanieNalezne{id, idVek, typy[t], -1};
    }
    return out;
}

QList<SprawozdanieNalezne> NalezneSprawozdaniaPlanu(db::Connection* baza, const QString& rok, const QString& kod,
                                                    const QVariant& idVek)
{
    // Found through the period's units, the list being keyed by unit first: by ID_VEK alone it
    // would walk the list rows of every period. A placeholder is made only for a unit of the
    // period under this supervising unit, so the rows of no such unit are not read.
    const QList<QVariantMap> wiersze = WierszeSql(
        baza,
        QStringLiteral("SELECT P.ID_QV, P.ID_VEK, P.TYPSPR, P.PODTYP FROM QVOBS O LEFT JOIN QVSPRAWPLAN P "
                       "ON P.ID_VEK = O.ID_VEK AND P.ID_QV = O.ID_QV AND P.ROK = O.ROK AND P.KWARTAL = O.OKRES "
                       "WHERE O.ROK = :rok AND O.OKRES = :kod AND O.OKRES2 = 0 AND O.ID_VEK = :idvek "
                       "AND P.ID_QV IS NOT NULL AND NOT EXISTS (SELECT 1 FROM QVSPRAWAKT A WHERE A.ID_QV = P.ID_QV "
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
                          QStringLiteral("Tworzę listę sprawozdań dla nowego okresu."), Niepowodzenie::Przerywa);
}

int UtworzListeSprawozdanRb3x(db::Connection* baza, const QString& rok, const QString& kod)
{
    return UtworzZaslepki(NalezneSprawozdaniaPlanu(baza, rok, kod, IdVekParams(baza)), rok, kod,
                          QStringLiteral("Tworzę listę sprawozdań Rb3x dla nowego okresu."), Niepowodzenie::Zglaszane);
}
