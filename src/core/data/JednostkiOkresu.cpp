#include "JednostkiOkresu.h"

#include "platform/db/connection/Connection.h"
#include "platform/db/datasets/SqlText.h"

#include <QHash>

namespace {

// The entry D is complete, of the supervising unit and in force on the day; of two such entries of
// one unit (a register mended by hand) the later history number counts.
const char* const kWpisWazny =
    "D.ID_VEK = :idvek AND D.DPOCZ <= :dzien AND D.DKON >= :dzien AND D.EDYCJA IS NOT NULL AND D.EDYCJA <> '' "
    "AND NOT EXISTS (SELECT 1 FROM QVDOP E WHERE E.ID_QV = D.ID_QV AND E.ID_VEK = D.ID_VEK AND E.HISTORIA > D.HISTORIA "
    "AND E.DPOCZ <= :dzien AND E.DKON >= :dzien AND E.EDYCJA IS NOT NULL AND E.EDYCJA <> '')";

// The statement with its named values, bound by position as the connection binds them.
QSqlQuery WykonajZNazwami(db::Connection* baza, const QString& sql, const QVariantMap& wartosci)
{
    const db::sqltext::Positional p = db::sqltext::toPositional(sql);
    QVariantList v;
    for (const QString& nazwa : p.order)
        v << wartosci.value(nazwa);
    return baza->exec(p.sql, v);
}

} // namespace

TJednostkiOkresu::TJednostkiOkresu(db::Connection* baza) : m_baza(baza)
{
    m_nazwaSkrocona = baza->columns(QStringLiteral("QVDOP")).contains(QStringLiteral("NAZWA_S"), Qt::CaseInsensitive) &&
                      baza->columns(QStringLiteral("QVOBS")).contains(QStringLiteral("NAZWA_S"), Qt::CaseInsensitive);
}

int TJednostkiOkresu::Zapisz(const QVariant& idVek, const QString& rok, const QString& kod, const QDate& dzien) const
{
    const QVariantMap w{{QStringLiteral("idvek"), idVek}, {QStringLiteral("dzien"), dzien},
                        {QStringLiteral("rok"), rok}, {QStringLiteral("kod"), kod}};
    const QString wpis = QString::fromLatin1(kWpisWazny);
    // A rebuild mostly finds the list complete: two reads of the period tell which of the two
    // statements below has anything to write, and the others are not run.
    const Roznice r = Porownaj(w, wpis);
    if (m_nazwaSkrocona && r.nazwy) {
        // Only the rows whose short name differs are written, and the cheap tests come first.
        const QString sql = QStringLiteral("UPDATE QVOBS SET NAZWA_S = (SELECT D.NAZWA_S FROM QVDOP D WHERE D.ID_QV = QVOBS.ID_QV AND %1) "
                                           "WHERE ROK = :rok AND OKRES = :kod AND OKRES2 = 0 AND EXISTS "
                                           "(SELECT 1 FROM QVDOP D WHERE D.ID_QV = QVOBS.ID_QV "
                                           "AND COALESCE(D.NAZWA_S, '') <> COALESCE(QVOBS.NAZWA_S, '') AND %1)")
                                .arg(wpis);
        WykonajZNazwami(m_baza, sql, w);
    }
    if (!r.brakujace)
        return 0;
    const QString skrot = m_nazwaSkrocona ? QStringLiteral(", NAZWA_S") : QString();
    const QString sql =
        QStringLiteral("INSERT INTO QVOBS (ROK, OKRES, OKRES2, ID_QV, ID_VEK, NAZWA, REGON, REGON_2, WK, PK, GK, GT, PT, TYP_QV%1) "
                       "SELECT CAST(:rok AS VARCHAR(2)), CAST(:kod AS VARCHAR(1)), 0, D.ID_QV, D.ID_VEK, D.URZAD, D.REGON, "
                       "D.REGON_2, D.WK, D.PK, D.GK, D.GT, D.PT, D.TYP_QV%2 FROM QVDOP D WHERE NOT EXISTS "
                       "(SELECT 1 FROM QVOBS O WHERE O.ROK = :rok AND O.OKRES = :kod AND O.OKRES2 = 0 AND O.ID_QV = D.ID_QV) AND %3")
            .arg(skrot, m_nazwaSkrocona ? QStringLiteral(", D.NAZWA_S") : QString(), wpis);
    QSqlQuery q = WykonajZNazwami(m_baza, sql, w);
    return q.numRowsAffected();
}

TJednostkiOkresu::Roznice TJednostkiOkresu::Porownaj(const QVariantMap& w, const QString& wpis) const
{
    const QString skrot = m_nazwaSkrocona ? QStringLiteral(", NAZWA_S") : QString();
    QHash<int, QString> obecne;
    QSqlQuery lista = WykonajZNazwami(
        m_baza, QStringLiteral("SELECT ID_QV%1 FROM QVOBS WHERE ROK = :rok AND OKRES = :kod AND OKRES2 = 0").arg(skrot), w);
    while (lista.next())
        obecne.insert(lista.value(0).toInt(), m_nazwaSkrocona ? lista.value(1).toString() : QString());
    lista.finish();
    Roznice r;
    // An empty list (a new period) lacks every row and has no name to refresh.
    if (obecne.isEmpty()) {
        r.brakujace = true;
        return r;
    }
    QSqlQuery wpisy = WykonajZNazwami(m_baza, QStringLiteral("SELECT D.ID_QV%1 FROM QVDOP D WHERE %2").arg(skrot, wpis), w);
    while (!(r.brakujace && (r.nazwy || !m_nazwaSkrocona)) && wpisy.next()) {
        const auto jest = obecne.constFind(wpisy.value(0).toInt());
        if (jest == obecne.cend())
            r.brakujace = true;
        // Identical texts are equal under any collation; any other difference is left to the
        // statement to judge.
        else if (m_nazwaSkrocona && *jest != wpisy.value(1).toString())
            r.nazwy = true;
    }
    wpisy.finish();
    return r;
}
