// The group sums of Rb-27S against the same sums made bare: a group of member units, each with
// a current report of 200 rows (5 chapters of 40 paragraphs). Times TfrmGrupySpr.LiczSumy for D
// (queries, merge by key, unit names, order by name, links) against one statement summing the same
// rows by DZIAL, ROZDZIAL, PAR, PAR4 (the sums alone, without the unit rows the window shows), and
// prints beside it, with no goal, the program's statement read through QSqlQuery and merged in a
// plain loop (SurowoZWierszami) and the program's statement read alone; best of five alternating
// runs; SQLite, and Firebird when TERAVO_TEST_FIREBIRD names a server. Goals: ratio at most 1.5 at
// every size, a time at 3,000 units at most 3.3 times that at 1,000 (linear growth), and at most
// 350 MB resident at the peak of a computation of 3,000 units.
//
//   bench_group_sums                          100, 1,000 and 3,000 units, both modes
//   bench_group_sums --jednostki 1000         these sizes (comma-separated)
//   bench_group_sums --tryb sqlite|firebird   one mode only

#include "BenchFirebird.h"
#include "BenchPomiar.h"
#include "BenchUruchomienie.h"
#include "BenchStanowisko.h"

#include "summaries/groups/LiczenieGrup.h"
#include "summaries/groups/TabelaJednostek.h"
#include "summaries/groups/fmGrupySpr.h"

#include "core/ui/PokazKomunikat.h"

#include "platform/db/connection/Connection.h"
#include "platform/db/datasets/MemTable.h"
#include "platform/db/bulk/RowStream.h"

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>

#include <QFile>
#include <QMap>

#include <algorithm>
#include <cstdio>
#include <functional>

namespace bench_group_sums {

constexpr int kGrupa = 90001;
constexpr int kWierszy = 200;
const char* const kKwoty[] = {"R1", "R2", "R3", "R4", "R9", "R10", "R5", "R6", "R7", "R8", "R11Z", "R11R"};

void Wypelnij(db::Connection* c, int czlonkow)
{
    c->startTransaction();
    QSqlQuery rows(c->database());
    rows.prepare(QStringLiteral("INSERT INTO QVD2 (IDSPRAW, ID_QV, ID_VEK, ROK, KWARTAL, DZIAL, ROZDZIAL, STATUS, PAR, PAR4, R1, R2, R4, "
                                "R9, R10) VALUES (?, ?, 1, '11', '1', ?, ?, '0', ?, '0', ?, ?, ?, ?, ?)"));
    QSqlQuery akt(c->database());
    akt.prepare(QStringLiteral("INSERT INTO QVSPRAWAKT (ID_QV, ID_VEK, ROK, OKRES, OKRES2, TYPSPR, PODTYP, WERSJA, IDSPRAW, CZAST) "
                               "VALUES (?, 1, '11', '1', 0, 'D', 0, 0, ?, 0)"));
    QSqlQuery grupy(c->database());
    grupy.prepare(QStringLiteral("INSERT INTO QVGRUPS (ID_GRUPY, ID_QV, ROK, OKRES, OKRES2, ID_VEK) VALUES (?, ?, '11', '1', 0, 1)"));
    QSqlQuery obs(c->database());
    obs.prepare(QStringLiteral("INSERT INTO QVOBS (ROK, OKRES, OKRES2, ID_QV, ID_VEK, NAZWA, TYP_QV) VALUES ('11', '1', 0, ?, 1, ?, ?)"));
    obs.addBindValue(kGrupa);
    obs.addBindValue(QStringLiteral("Grupa szkół"));
    obs.addBindValue(QStringLiteral("G"));
    obs.exec();
    for (int i = 0; i < czlonkow; ++i) {
        const int idQv = 1000 + i;
        const int idSpraw = 100001 + i;
        grupy.addBindValue(kGrupa);
        grupy.addBindValue(idQv);
        grupy.exec();
        akt.addBindValue(idQv);
        akt.addBindValue(idSpraw);
        akt.exec();
        obs.addBindValue(idQv);
        obs.addBindValue(QStringLiteral("Jednostka %1 %2").arg(QChar(u'A' + (i * 7) % 26)).arg(i));
        obs.addBindValue(QStringLiteral("J"));
        obs.exec();
        // The first three units' rows are made one by one, the others copied from them below (the
        // paragraphs repeat every three units): the same rows, many times faster on the server.
        for (int w = 0; w < kWierszy && i < 3; ++w) {
            const QString dzial = QString::number(750 + (w / 40) * 4);
            const QString rozdzial = dzial + QStringLiteral("%1").arg(w / 40 + 1, 2, 10, QLatin1Char('0'));
            const QString par = QStringLiteral("%1").arg(1 + (w % 40) * 2 + i % 3, 3, 10, QLatin1Char('0'));
            for (const QVariant& v : QVariantList{idSpraw, idQv, dzial, rozdzial, par, 100.07 + w, 3.5, 12.25, 0.01 * w, 1.0})
                rows.addBindValue(v);
            if (!rows.exec())
                std::printf("insert: %s\n", qPrintable(rows.lastError().text()));
        }
    }
    // Units n to 2n - 1 copy units 0 to n - 1: n stays a multiple of three, so each keeps its paragraphs.
    for (int zrobionych = 3; zrobionych < czlonkow; zrobionych *= 2) {
        QSqlQuery kopia(c->database());
        kopia.prepare(QStringLiteral("INSERT INTO QVD2 (IDSPRAW, ID_QV, ID_VEK, ROK, KWARTAL, DZIAL, ROZDZIAL, STATUS, PAR, PAR4, R1, R2, R4, R9, "
                                     "R10) SELECT IDSPRAW + ?, ID_QV + ?, ID_VEK, ROK, KWARTAL, DZIAL, ROZDZIAL, STATUS, PAR, PAR4, R1, R2, "
                                     "R4, R9, R10 FROM QVD2 WHERE ID_QV >= 1000 AND ID_QV < ?"));
        bench_pomiar::Wstaw(kopia, {zrobionych, zrobionych, 1000 + std::min(zrobionych, czlonkow - zrobionych)});
    }
    c->commit();
}

// The bare aggregate read whole: every column of every row.
int Surowo(db::Connection* c)
{
    QStringList sumy;
    for (const char* k : kKwoty)
        sumy << QStringLiteral("SUM(T.%1) AS %1").arg(QLatin1String(k));
    QString sql = QStringLiteral("SELECT T.DZIAL, T.ROZDZIAL, T.PAR, T.PAR4, ") + sumy.join(QStringLiteral(", ")) +
                  QStringLiteral("\nFROM QVD2 T\n") + WarunekGrupy() +
                  QStringLiteral("\nJOIN QVSPRAWAKT A ON A.IDSPRAW = T.IDSPRAW AND A.ID_QV = G.ID_QV\nWHERE T.ID_VEK = :IdVek AND T.ROK = :Rok AND T.KWARTAL = :Kwartal AND T.STATUS = '0' AND A.CZAST = "
                                 ":Czast\nGROUP BY T.DZIAL, T.ROZDZIAL, T.PAR, T.PAR4");
    // Bound by position, in the order the names stand in the text.
    const QList<std::pair<QString, QVariant>> nazwy{{":GrupaRok", QStringLiteral("11")}, {":GrupaOkres", QStringLiteral("1")},
                                                    {":Grupa", kGrupa},                  {":IdVek", 1},
                                                    {":Rok", QStringLiteral("11")},     {":Kwartal", QStringLiteral("1")},
                                                    {":Czast", 0}};
    QMap<int, QVariant> wgMiejsca;
    for (const auto& [nazwa, wartosc] : nazwy) {
        const int miejsce = int(sql.indexOf(nazwa));
        wgMiejsca.insert(miejsce, wartosc);
        sql.replace(miejsce, nazwa.size(), QString(nazwa.size(), u' ').replace(0, 1, u'?'));
    }
    return bench_pomiar::Surowo(c, sql, wgMiejsca.values(), 4 + int(std::size(kKwoty)));
}

const QVariantMap& Parametry()
{
    static const QVariantMap parametry{{QStringLiteral("IdVek"), 1},          {QStringLiteral("Rok"), QStringLiteral("11")},
                                       {QStringLiteral("Kwartal"), QStringLiteral("1")}, {QStringLiteral("Grupa"), kGrupa},
                                       {QStringLiteral("GrupaRok"), QStringLiteral("11")}, {QStringLiteral("GrupaOkres"), QStringLiteral("1")},
                                       {QStringLiteral("Czast"), 0}};
    return parametry;
}

// LiczSumy's own statement for D run bare through the data layer, every column of every row read:
// what fetching the unit rows costs before any merge.
int SamoZapytanie(db::Connection* c)
{
    db::RowStream q(c, TekstZapytaniaGrup(QStringLiteral("D"), 0, 0, c->isServer()), Parametry());
    return bench_pomiar::PrzeczytajWszystko(q);
}

// Where a bare side leaves a result, so that the compiler cannot drop the work that made it.
volatile int zlew = 0;

// The same result made bare: the unit rows of the program's statement read through QSqlQuery,
// summed by key in a plain hash (whole grosze), each unit row kept with its amounts, the sums
// ordered by key and the unit rows by their units' names read from QVOBS. Gives the number of sums.
int SurowoZWierszami(db::Connection* c)
{
    constexpr int kKwot = int(std::size(kKwoty));
    struct Wiersz {
        int suma;
        int idQv;
        qint64 kwoty[kKwot];
        quint16 jest;
    };
    struct Suma {
        QString klucz;
        qint64 kwoty[kKwot] = {};
        quint16 jest = 0;
    };
    QVariantList wartosci;
    const QString sql = bench_pomiar::Pozycyjnie(TekstZapytaniaGrup(QStringLiteral("D"), 0, 0, c->isServer()), Parametry(), wartosci);
    QSqlQuery q(c->database());
    if (!bench_pomiar::Uruchom(q, sql, wartosci))
        return 0;
    const bool wGroszach = c->isServer();
    QHash<QString, int> indeks;
    std::vector<Suma> sumy;
    std::vector<Wiersz> wiersze;
    QString klucz;
    while (q.next()) {
        klucz.resize(0);
        for (int k = 1; k <= 4; ++k) {
            klucz += q.value(k).toString();
            klucz += QChar(0x1f);
        }
        auto it = indeks.constFind(klucz);
        if (it == indeks.constEnd()) {
            it = indeks.insert(klucz, int(sumy.size()));
            sumy.push_back({klucz});
        }
        Wiersz w{it.value(), q.value(0).toInt(), {}, 0};
        Suma& s = sumy[size_t(w.suma)];
        for (int a = 0; a < kKwot; ++a) {
            const QVariant v = q.value(5 + a);
            if (v.isNull())
                continue;
            w.kwoty[a] = wGroszach ? v.toLongLong() : qRound64(v.toDouble() * 100);
            w.jest |= quint16(1u << a);
            s.kwoty[a] += w.kwoty[a];
            s.jest |= quint16(1u << a);
        }
        wiersze.push_back(w);
    }
    std::vector<int> porzadek(sumy.size());
    for (size_t i = 0; i < porzadek.size(); ++i)
        porzadek[i] = int(i);
    std::sort(porzadek.begin(), porzadek.end(), [&](int a, int b) { return sumy[size_t(a)].klucz < sumy[size_t(b)].klucz; });
    QSqlQuery n(c->database());
    bench_pomiar::Uruchom(n, QStringLiteral("SELECT ID_QV, NAZWA FROM QVOBS WHERE ROK = ? AND OKRES = ?"),
                          {QStringLiteral("11"), QStringLiteral("1")});
    QHash<int, QString> nazwy;
    while (n.next())
        nazwy.insert(n.value(0).toInt(), n.value(1).toString());
    // The units ranked by name once, then the rows by their unit's rank.
    QHash<int, int> ranga;
    for (const Wiersz& w : wiersze)
        ranga.insert(w.idQv, 0);
    QList<int> jednostki = ranga.keys();
    std::sort(jednostki.begin(), jednostki.end(), [&](int a, int b) { return nazwy.value(a) < nazwy.value(b); });
    for (int i = 0; i < jednostki.size(); ++i)
        ranga[jednostki[i]] = i;
    std::vector<std::pair<int, int>> wgRangi;
    wgRangi.reserve(wiersze.size());
    for (size_t i = 0; i < wiersze.size(); ++i)
        wgRangi.emplace_back(ranga.value(wiersze[i].idQv), int(i));
    std::stable_sort(wgRangi.begin(), wgRangi.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    zlew = wgRangi.empty() ? 0 : wgRangi.front().second + porzadek.front();
    return int(sumy.size());
}

using bench_pomiar::LiczSzczytOdNowa;
using bench_pomiar::Najlepszy;

// Each size's time of LiczSumy in the mode being measured.
QMap<int, double> czasy;

void Pomiar(const QString& nazwa, const QString& plik, bool serwer, const db::FirebirdSettings& ustawienia, int czlonkow)
{
    StanowiskoPomiaru st(plik, serwer, ustawienia);
    db::Connection* c = st.Baza();
    QElapsedTimer t;
    t.start();
    Wypelnij(c, czlonkow);
    std::printf("%s %d units: %d QVD2 rows made in %.1f s\n", qPrintable(nazwa), czlonkow, czlonkow * kWierszy, t.nsecsElapsed() / 1e9);

    TfrmGrupySpr okno;
    okno.WypelnijListy();
    okno.cmbWybierzTypspr->setCurrentIndex(0);
    okno.cmbWybierzTypsprChange();
    okno.cmbGrupy->setCurrentIndex(okno.cmbGrupy->findData(kGrupa));
    // The peak of one computation, before the bare sides have held anything.
    LiczSzczytOdNowa();
    const double przed = bench_pomiar::Pamiec().szczyt;
    okno.LiczSumy();
    const double szczyt = bench_pomiar::Pamiec().szczyt;
    double tLicz = 1e9, tSurowe = 1e9, tWiersze = 1e9, tZWierszami = 1e9;
    int sum = 0, jednostek = 0, surowych = 0, wierszy = 0, zWierszami = 0;
    for (int proba = 0; proba < 5; ++proba) {
        Najlepszy([&] { surowych = Surowo(c); }, &tSurowe);
        Najlepszy([&] { zWierszami = SurowoZWierszami(c); }, &tZWierszami);
        Najlepszy([&] { wierszy = SamoZapytanie(c); }, &tWiersze);
        Najlepszy([&] {
            okno.LiczSumy();
            sum = okno.tblSprS->RecordCount();
            jednostek = okno.TblSprJed->RecordCount();
        }, &tLicz);
    }
    std::printf("%s %d units LiczSumy D against the bare aggregate: %.3f s / %.3f s (%d / %d sums, %d unit rows); ratio %.2f %s\n",
                qPrintable(nazwa), czlonkow, tLicz, tSurowe, sum, surowych, okno.TblSprJed->IleWszystkich(), tLicz / tSurowe,
                bench_pomiar::CelIlorazu(tLicz / tSurowe, "at most 1.5").constData());
    std::printf("%s %d units LiczSumy D against its statement merged in a plain loop: %.3f s; %.2f (no goal, for comparison)\n",
                qPrintable(nazwa), czlonkow, tZWierszami, tLicz / tZWierszami);
    std::printf("%s %d units LiczSumy's statement alone against the bare aggregate: %d rows, %.3f s; %.2f (no goal, for comparison)\n",
                qPrintable(nazwa), czlonkow, wierszy, tWiersze, tWiersze / tSurowe);
    Q_UNUSED(zWierszami);
    // The growth from 1,000 to 3,000 units, read by the caller.
    czasy[czlonkow] = tLicz;
    // Only the large group has a memory goal; the smaller ones print their peak for comparison.
    if (czlonkow >= 3000)
        std::printf("%s %d units peak resident MB %.0f (goal: at most 350)\n", qPrintable(nazwa), czlonkow, szczyt);
    else
        std::printf("%s %d units peak resident %.0f MB (%.0f MB before the computation)\n", qPrintable(nazwa), czlonkow, szczyt, przed);
    Q_UNUSED(jednostek);
}

} // namespace bench_group_sums

int main(int argc, char** argv)
{
    QList<int> rozmiary{100, 1000, 3000};
    bool sqlite = true;
    bool firebird = true;
    bench_uruchomienie::TrybyZWiersza(argc, argv, sqlite, firebird);
    for (int i = 1; i + 1 < argc; i += 2) {
        const QByteArray opcja(argv[i]);
        const QByteArray wartosc(argv[i + 1]);
        if (opcja == "--jednostki") {
            rozmiary.clear();
            for (const QByteArray& r : wartosc.split(','))
                if (r.toInt() > 0)
                    rozmiary << r.toInt();
        }
    }
    return bench_uruchomienie::UruchomWTrybach(
        argc, argv, QStringLiteral("bench_group_sums.fdb"), sqlite, firebird,
        [&](const QString& nazwa, const QString& plik, bool serwer, const db::FirebirdSettings& ustawienia) {
            for (int czlonkow : rozmiary) {
                // Each size on a database of its own.
                if (serwer) {
                    const auto fb = PustaBazaFirebird(QStringLiteral("bench_group_sums.fdb"));
                    bench_group_sums::Pomiar(nazwa, fb->path, true, *fb, czlonkow);
                } else {
                    for (const QString& f : {plik, plik + QStringLiteral("-wal"), plik + QStringLiteral("-shm")})
                        QFile::remove(f);
                    bench_group_sums::Pomiar(nazwa, plik, false, ustawienia, czlonkow);
                }
            }
            const QMap<int, double>& czasy = bench_group_sums::czasy;
            if (czasy.contains(1000) && czasy.contains(3000))
                std::printf("%s LiczSumy D growth from 1000 to 3000 units: %.3f s / %.3f s; %.2fx (goal: at most 3.3)\n", qPrintable(nazwa),
                            czasy[3000], czasy[1000], czasy[3000] / czasy[1000]);
            bench_group_sums::czasy.clear();
        });
}
