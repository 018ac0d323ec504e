// Order numbers of the users' sub-positions: a parent holds at most 99 per unit, numbered from
// its own KOLEJ + 1 to + 99.

#include "dmBilPozQV.h"

#include "platform/db/connection/Connection.h"
#include "platform/db/datasets/SqlQuery.h"

#include <optional>

namespace {

// Hands out and repairs the KOLEJ numbers of users' sub-positions. PodajKolejPodpozycji normally
// continues after the largest number in use; when the range is used up at its end but has gaps,
// PrzenumerujPodpozycje closes them and the largest is read again. Both work per parent and unit,
// so different units may hold the same numbers under one parent.
constexpr int kNajwiecejPodpozycji = 99;

// KOLEJ of the parent's row; none when there is no such row.
std::optional<int> KolejRodzica(db::Connection* baza, int idParent)
{
    QSqlQuery q = baza->exec(QStringLiteral("SELECT KOLEJ FROM QVBILPOZ WHERE ID_BILPOZ = ?"), {idParent});
    if (!q.next())
        return std::nullopt;
    return q.value(0).toInt();
}

struct Podpozycje {
    int Ile = 0;
    int NajwiekszaKolej = 0;
};

Podpozycje PodpozycjeJednostki(db::Connection* baza, int idParent, int idQv)
{
    QSqlQuery q = baza->exec(QStringLiteral("SELECT COUNT(*), MAX(KOLEJ) FROM QVBILPOZ WHERE PARENT = ? AND ID_QV = ?"), {idParent, idQv});
    Podpozycje p;
    if (q.next()) {
        p.Ile = q.value(0).toInt();
        // MAX over no rows is NULL and reads as 0, so callers look at Ile or compare with the
        // parent's KOLEJ.
        p.NajwiekszaKolej = q.value(1).toInt();
    }
    return p;
}

} // namespace

// With a parent at 500, no sub-positions give 501 and a largest KOLEJ of 598 gives 599. Three
// sub-positions ending at 599 are renumbered to 501 to 503, and the result is 504.
int TdtmBilPozQV::PodajKolejPodpozycji(int idParent, int kolejParent, const QString& typSpr, int idQv, const QString& okres,
                                       const QString& rok)
{
    db::Connection* baza = Baza();
    db::Transaction transakcja(baza, db::Transaction::JoinRunning);
    if (kolejParent == 0) {
        const std::optional<int> kolej = KolejRodzica(baza, idParent);
        if (!kolej)
            return -1;
        kolejParent = *kolej;
    }
    Podpozycje p = PodpozycjeJednostki(baza, idParent, idQv);
    if (p.Ile >= kNajwiecejPodpozycji)
        return -1;
    // Numbers below the parent's are ignored, so a new row never lands before its parent.
    int kolej = p.Ile == 0 || p.NajwiekszaKolej < kolejParent ? kolejParent : p.NajwiekszaKolej;
    if (kolej > kolejParent + kNajwiecejPodpozycji - 1) {
        PrzenumerujPodpozycje(idParent, kolejParent, typSpr, idQv, okres, rok);
        p = PodpozycjeJednostki(baza, idParent, idQv);
        kolej = qMax(kolejParent, p.NajwiekszaKolej);
    }
    transakcja.commit();
    return kolej > kolejParent + kNajwiecejPodpozycji - 1 ? -1 : kolej + 1;
}

bool TdtmBilPozQV::PrzenumerujPodpozycje(int idParent, int kolejParent, const QString&, int idQv, const QString&, const QString&)
{
    db::Connection* baza = Baza();
    db::Transaction transakcja(baza, db::Transaction::JoinRunning);
    if (kolejParent == 0) {
        const std::optional<int> kolej = KolejRodzica(baza, idParent);
        if (!kolej)
            return false;
        kolejParent = *kolej;
    }
    QSqlQuery q = baza->exec(QStringLiteral("SELECT ID_BILPOZ, KOLEJ FROM QVBILPOZ WHERE PARENT = ? AND ID_QV = ? ORDER BY KOLEJ, ID_BILPOZ"),
                             {idParent, idQv});
    QList<std::pair<int, int>> podpozycje;
    while (q.next())
        podpozycje.append({q.value(0).toInt(), q.value(1).toInt()});
    // Exactly 99 still fit, as the last one takes the parent's + 99.
    if (podpozycje.size() > kNajwiecejPodpozycji)
        return false;
    db::SqlQuery numeruj(baza);
    numeruj.SetSQL(QStringLiteral("UPDATE QVBILPOZ SET KOLEJ = :KOLEJ WHERE ID_BILPOZ = :ID_BILPOZ"));
    for (int i = 0; i < podpozycje.size(); ++i) {
        const int kolej = kolejParent + i + 1;
        // Rows already in place are not written again.
        if (podpozycje[i].second == kolej)
            continue;
        numeruj.ParamByName(QStringLiteral("KOLEJ")).SetAsInteger(kolej);
        numeruj.ParamByName(QStringLiteral("ID_BILPOZ")).SetAsInteger(podpozycje[i].first);
        numeruj.ExecSQL();
    }
    transakcja.commit();
    return true;
}
