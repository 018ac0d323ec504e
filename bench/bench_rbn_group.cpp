// The group sums of Rb-N and Rb-ZN against their bare statements: a group of 100, 1,000 and 3,000
// members, each with a current report of the first quarter of 2011 (Rb-N: 60 positions of part A
// and 20 of part B; Rb-ZN of budget part 19: 60 liabilities and 40 receivables). Times LiczGrupowe,
// which the opening of an open group report runs (both parts summed by position into the group's
// version, the members counted); beside it, the same aggregates of both parts and the three counts
// run bare through QSqlQuery with every row read. Best of three alternating runs; SQLite, and
// Firebird when TERAVO_TEST_FIREBIRD names a server. Goal: ratio at most 1.5; the growth from
// 1,000 to 3,000 members at most 3.3.

#include "BenchFirebird.h"
#include "BenchGrupa.h"
#include "BenchPomiar.h"
#include "BenchStanowisko.h"
#include "BenchWzrost.h"

#include "reports/liabilities_receivables/receivables/RejestracjaRbN.h"
#include "reports/liabilities_receivables/receivables/dmSprawQV_N21.h"
#include "reports/liabilities_receivables/receivables/dmSprawQV_ZN2.h"

#include "framework/store/CzlonkowieGrupySql.h"
#include "framework/store/SumaGroszySql.h"

#include "platform/db/connection/Connection.h"
#include "platform/db/datasets/MemTable.h"

#include <QFileInfo>
#include <QSqlQuery>

#include <memory>

namespace {

constexpr int kGrupa = 90001;
constexpr int kIdSprawGrupy = 99999;
const QStringList kSektoryA{"K_0", "KO", "KF", "KR", "KP", "KS", "KU", "KC", "KK", "KI", "KB", "KG", "KD", "ZO", "ZZ", "ZF"};
const QStringList kSektoryB{"K_0", "F", "R", "P", "S", "U", "Z"};

// One part of a report: the dictionary's position type, its table, PODTYPSPR, amount columns and
// the number of positions, the first of them their root.
struct Czesc {
    QString typPozycji;
    QString tabela;
    QString podtyp;
    QStringList kwoty;
    int pozycji;
    int odId;
};

struct Raport {
    QString typ;
    QString czesc;   // budget part of the plan row (Rb-ZN)
    Czesc a, b;
};

const Raport kRbN{QStringLiteral("N"), QString(), {QStringLiteral("NA"), QStringLiteral("QVN21"), QString(), kSektoryA, 60, 20000},
                  {QStringLiteral("NB"), QStringLiteral("QVN21B"), QString(), kSektoryB, 20, 21000}};
const Raport kRbZN{QStringLiteral("ZN"), QStringLiteral("19"),
                   {QStringLiteral("ZNZ"), QStringLiteral("QVZN2"), QStringLiteral("ZNZ"), kSektoryA, 60, 22000},
                   {QStringLiteral("ZNN"), QStringLiteral("QVZN2"), QStringLiteral("ZNN"), kSektoryA, 40, 23000}};

QString WarunekPodtypu(const Czesc& c)
{
    return c.podtyp.isEmpty() ? QString() : QStringLiteral(" AND T.PODTYPSPR = '%1'").arg(c.podtyp);
}

// The part's positions valid in 2011 and a prepared insert of its member rows.
std::unique_ptr<QSqlQuery> Przygotuj(db::Connection* c, const Czesc& cz)
{
    for (int p = 0; p < cz.pozycji; ++p)
        c->exec(QStringLiteral("INSERT INTO S_SPRPOZ (ID_S_SPRPO, TYPSPR, NAZWA, PARENT, ZASTAP, KOLEJ, DPOCZ, DKON, POGRUB, MNOZNIKSUM) "
                               "VALUES (?, ?, ?, ?, 0, ?, ?, ?, 'N', 1)"),
                {cz.odId + p, cz.typPozycji, QStringLiteral("%1. pozycja %2").arg(p + 1).arg(cz.typPozycji), p == 0 ? 0 : cz.odId,
                 1000 + p, QDate(2010, 1, 1), QDate(2080, 12, 31)});
    auto q = std::make_unique<QSqlQuery>(c->database());
    QStringList kolumny{"IDSPRAW", "ID_QV", "ID_VEK", "ROK", "KWARTAL", "ID_S_SPRPO", "NAZWA", "KOLEJ", "PARENT"};
    if (!cz.podtyp.isEmpty())
        kolumny << QStringLiteral("PODTYPSPR") << QStringLiteral("CZESC");
    kolumny += cz.kwoty;
    QStringList znaki;
    for (int i = 0; i < kolumny.size(); ++i)
        znaki << QStringLiteral("?");
    q->prepare(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(cz.tabela, kolumny.join(u','), znaki.join(u',')));
    return q;
}

// The member's rows below the part's root; the group's own (numer 0) with its amounts 0.
void Wiersze(QSqlQuery& q, const Czesc& cz, int idSpraw, int idQv, int numer)
{
    for (int p = 1; p < cz.pozycji; ++p) {
        QVariantList w{idSpraw, idQv, 1, QStringLiteral("11"), QStringLiteral("1"), cz.odId + p, QStringLiteral("pozycja"), 1000 + p, cz.odId};
        if (!cz.podtyp.isEmpty())
            w << cz.podtyp << QStringLiteral("19");
        for (int k = 0; k < cz.kwoty.size(); ++k)
            w << (numer == 0 ? 0.0 : k == 0 ? 10.01 + numer : 0.25 * k);
        bench_pomiar::Wstaw(q, w);
    }
}

bench_wzrost::Wynik Zmierz(const QString& plik, bool serwer, const db::FirebirdSettings& ustawienia, const Raport& r, int czlonkow)
{
    bench_wzrost::Wynik wynik;
    wynik.co = QStringLiteral("Rb-%1 LiczGrupowe").arg(r.typ);
    StanowiskoPomiaru st(plik, serwer, ustawienia);
    db::Connection* c = st.Baza();
    {
        auto a = Przygotuj(c, r.a);
        auto b = Przygotuj(c, r.b);
        c->startTransaction();
        bench_grupa::WstawGrupe(c, r.typ, r.czesc, kGrupa, kIdSprawGrupy, czlonkow, [&](int idSpraw, int idQv, int numer) {
            Wiersze(*a, r.a, idSpraw, idQv, numer);
            Wiersze(*b, r.b, idSpraw, idQv, numer);
        });
        Wiersze(*a, r.a, kIdSprawGrupy, kGrupa, 0);
        Wiersze(*b, r.b, kIdSprawGrupy, kGrupa, 0);
        // Rb-N is one report a unit, of subtype 0.
        if (r.czesc.isEmpty())
            for (const char* t : {"QVSPRAWAKT", "QVSPRAWOZD"})
                c->exec(QStringLiteral("UPDATE %1 SET PODTYP = 0 WHERE TYPSPR = ?").arg(QLatin1String(t)), {r.typ});
        c->commit();
    }
    st.WybierzJednostke(kGrupa);
    ZarejestrujRbN();
    const bool zn = r.typ == QLatin1String("ZN");
    if (!(zn ? UtworzModulZN2() : UtworzModulN21()))
        return wynik;
    TdtmSprawQV_N21* m = zn ? static_cast<TdtmSprawQV_N21*>(dtmSprawQV_ZN2) : dtmSprawQV_N21;
    m->OtworzPlanBiezacy(r.typ);
    if (m->WczytajWersje(r.typ, 0) <= 0 || !m->WczytajSprawozdanie(r.typ)) {
        std::printf("Rb-%s: the group's version did not open\n", qPrintable(r.typ));
        zn ? ZwolnijModulZN2() : ZwolnijModulN21();
        return wynik;
    }

    const QVariantMap parametry{{"ROK", QStringLiteral("11")}, {"OKRES", QStringLiteral("1")}, {"Okres2", 0}, {"IdVEK", 1},
                                {"ID_GRUPY", kGrupa}, {"Otwarte", QDate(1999, 1, 1)}};
    // The members joined in as the program joins them on each engine: the statement it cannot do
    // without.
    const CzlonkowieGrupy czl = CzlonkowieGrupyWZapytaniu(*c, QStringLiteral("T"));
    QStringList zapytania;
    for (const Czesc* cz : {&r.a, &r.b}) {
        QStringList sumy;
        for (const QString& k : cz->kwoty)
            sumy << SumaGroszySql(*c, QStringLiteral("T.") + k);
        zapytania << QStringLiteral("SELECT T.ID_S_SPRPO, %1 FROM %2 T%3 WHERE T.ROK = :ROK AND T.KWARTAL = :OKRES AND T.ID_VEK = :IdVEK%4 "
                                    "AND T.IDSPRAW IN (SELECT A.IDSPRAW FROM QVSPRAWAKT A)%5 GROUP BY T.ID_S_SPRPO")
                         .arg(sumy.join(QStringLiteral(", ")), cz->tabela, czl.Zlaczenie, WarunekPodtypu(*cz), czl.Warunek);
    }
    zapytania << QStringLiteral("SELECT COUNT(DISTINCT G.ID_QV) FROM QVGRUPS G WHERE G.ID_GRUPY = :ID_GRUPY AND G.ROK = :ROK AND G.OKRES = :OKRES")
              << QStringLiteral("SELECT COUNT(DISTINCT T.ID_QV) FROM %1 T%2 WHERE T.ROK = :ROK AND T.KWARTAL = :OKRES%3%4")
                     .arg(r.a.tabela, czl.Zlaczenie, WarunekPodtypu(r.a), czl.Warunek)
              << QStringLiteral("SELECT COUNT(*) FROM QVSPRAWAKT A JOIN QVGRUPS G ON G.ID_QV = A.ID_QV JOIN QVSPRAWOZD S ON S.IDSPRAW = A.IDSPRAW "
                                "WHERE A.TYPSPR = '%1' AND G.ID_GRUPY = :ID_GRUPY AND G.ID_VEK = :IdVEK AND G.ROK = :ROK AND G.OKRES = :OKRES "
                                "AND G.OKRES2 = :Okres2 AND A.ROK = :ROK AND A.OKRES = :OKRES AND A.OKRES2 = :Okres2 AND A.WERSJA > -1 "
                                "AND (S.DATAZAK IS NULL OR S.DATAZAK < :Otwarte)")
                     .arg(r.typ);
    // TERAVO_BENCH_ZAPYTANIA set: the time of each bare statement on its own, to see where it goes.
    if (qEnvironmentVariableIsSet("TERAVO_BENCH_ZAPYTANIA"))
        for (const QString& sql : zapytania) {
            double t = 1e9;
            bench_pomiar::Najlepszy([&] { bench_pomiar::SurowoZNazwami(c, sql, parametry); }, &t);
            std::printf("statement %.3f s: %s\n", t, qPrintable(sql.left(120)));
        }
    int surowych = 0;
    bench_wzrost::Naprzemiennie(
        3,
        [&] {
            surowych = 0;
            for (const QString& sql : zapytania)
                surowych += bench_pomiar::SurowoZNazwami(c, sql, parametry);
        },
        [&] { m->LiczGrupowe(); }, wynik);
    // Every position below the root sums KOLEJ's member amounts: K_0 of member n is 10.01 + n.
    db::MemTable* t = m->MemN21;
    t->Locate(QStringLiteral("ID_S_SPRPO"), r.a.odId + 1);
    const double oczekiwane = czlonkow * 10.01 + czlonkow * (czlonkow + 1) / 2.0;
    wynik.opis = QStringLiteral("%1 + %2 rows, K_0 of a position %3 (expected %4), bare %5 rows")
                     .arg(m->MemN21->RecordCount())
                     .arg(m->MemN21B->RecordCount())
                     .arg(t->FieldByName(QStringLiteral("K_0")).AsFloat(), 0, 'f', 2)
                     .arg(oczekiwane, 0, 'f', 2)
                     .arg(surowych);
    zn ? ZwolnijModulZN2() : ZwolnijModulN21();
    return wynik;
}

QList<bench_wzrost::Wynik> Pomiar(const QString&, const QString& plik, bool serwer, const db::FirebirdSettings& ustawienia, int czlonkow)
{
    QList<bench_wzrost::Wynik> w{Zmierz(plik, serwer, ustawienia, kRbN, czlonkow)};
    // Rb-ZN on a database of its own.
    if (!serwer) {
        w << Zmierz(plik + QStringLiteral("-zn"), false, {}, kRbZN, czlonkow);
    } else if (const auto fb = PustaBazaFirebird(QFileInfo(ustawienia.path).fileName().replace(QStringLiteral(".fdb"), QStringLiteral("-zn.fdb")))) {
        w << Zmierz(fb->path, true, *fb, kRbZN, czlonkow);
    }
    return w;
}

} // namespace

int main(int argc, char** argv)
{
    return bench_wzrost::UruchomDlaRozmiarow(argc, argv, QStringLiteral("bench_rbn_group.fdb"), Pomiar);
}
