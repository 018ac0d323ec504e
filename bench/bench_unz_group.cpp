// "Sumuj QV" of Rb-UN and Rb-UZ against their bare aggregate: a group of 100, 1,000 and 3,000
// members, each with a current annual Rb-UN and Rb-UZ of about 100 positions each (the authored
// tree of 2011 and fixture positions of a section "E" beside it). On the window shown offscreen,
// times the members' sums (SumujQVwGrupie) and the parent sums of the body (PrzeliczSumy); beside
// it, one bare aggregate of the same rows grouped by KOD through QSqlQuery with every row read.
// Best of three alternating runs; SQLite, and Firebird when TERAVO_TEST_FIREBIRD names a server.
// Goal: ratio at most 2; the growth from 1,000 to 3,000 members at most 3.3.

#include "BenchPomiar.h"
#include "BenchStanowisko.h"
#include "BenchWzrost.h"

#include "reports/rb50_zz_debt_unz/RejestracjaRb50ZzDlugUnz.h"
#include "reports/rb50_zz_debt_unz/unz/UNZ.h"
#include "reports/rb50_zz_debt_unz/unz/dmSprawQV_UNZ.h"

#include "framework/store/CzlonkowieGrupySql.h"

#include "platform/db/connection/Connection.h"
#include "platform/db/datasets/MemTable.h"

#include <QApplication>
#include <QSqlQuery>

#include <cstdio>
#include <memory>

namespace bench_unz_group {

constexpr int kGrupa = 90001;

using bench_pomiar::Wstaw;

struct Pozycja {
    int id, kolej;
    QString kod, parent;
};

// One of the two reports: its type, table, window, the fixture positions added to the seed's tree
// (to about 100 positions) and its amount columns.
struct Rodzaj {
    QString typ;
    QString tabela;
    int wlasnych;
    int kwot;
};

const Rodzaj kRodzaje[] = {{QStringLiteral("UN"), QStringLiteral("QVUN"), 84, 6}, {QStringLiteral("UZ"), QStringLiteral("QVUZ"), 57, 7}};

// The positions of the year: the seed's tree valid in 2011 and the fixture's section "E".
QList<Pozycja> Pozycje(db::Connection* c, const Rodzaj& r, int odId)
{
    for (int i = 1; i <= r.wlasnych; ++i)
        c->exec(QStringLiteral("INSERT INTO S_UNZPOZ (ID_S_POZ, TYPSPR, KOLEJ, KOD, PARENT, NAZWA, DPOCZ, DKON, POGRUB, MNOZNIKSUM) "
                               "VALUES (?, ?, ?, ?, ?, ?, ?, ?, 'N', ?)"),
                {odId + i, r.typ, 900 + i, QStringLiteral("E%1").arg(i, 2, 10, QLatin1Char('0')), i == 1 ? QString() : QStringLiteral("E01"),
                 QStringLiteral("pozycja %1").arg(i), QDate(2004, 1, 1), QDate(2080, 12, 31), i % 10 == 0 ? 999 : 1});
    QList<Pozycja> p;
    QSqlQuery q = c->exec(QStringLiteral("SELECT ID_S_POZ, KOLEJ, KOD, PARENT FROM S_UNZPOZ WHERE TYPSPR = ? AND DPOCZ <= ? "
                                         "AND DKON >= ? ORDER BY KOLEJ"),
                          {r.typ, QDate(2011, 1, 1), QDate(2011, 12, 31)});
    while (q.next())
        p.append({q.value(0).toInt(), q.value(1).toInt(), q.value(2).toString().trimmed(), q.value(3).toString().trimmed()});
    return p;
}

// The annual period of 2011, the group chosen, its members with their reports of both types.
void Wypelnij(db::Connection* c, db::MemTable& stan, int czlonkow)
{
    stan.Edit();
    stan.FieldByName(QStringLiteral("OKRES")).SetAsString(QStringLiteral("4"));
    stan.FieldByName(QStringLiteral("DKON")).SetAsDate(QDate(2011, 12, 31));
    stan.FieldByName(QStringLiteral("ID_QV")).SetAsInteger(kGrupa);
    stan.Post();
    QList<Pozycja> pozycje[2];
    for (int r = 0; r < 2; ++r)
        pozycje[r] = Pozycje(c, kRodzaje[r], 7000 + 1000 * r);
    c->startTransaction();
    QSqlQuery obs(c->database()), grupy(c->database()), akt(c->database()), naglowek(c->database());
    obs.prepare(QStringLiteral("INSERT INTO QVOBS (ROK, OKRES, OKRES2, ID_QV, ID_VEK, REGON, NAZWA, NAZWA_S, TYP_QV) "
                               "VALUES ('11', '4', 0, ?, 1, ?, ?, ?, ?)"));
    grupy.prepare(QStringLiteral("INSERT INTO QVGRUPS (ID_GRUPY, ID_QV, ROK, OKRES, OKRES2, ID_VEK) VALUES (?, ?, '11', '4', 0, 1)"));
    akt.prepare(QStringLiteral("INSERT INTO QVSPRAWAKT (ID_QV, ID_VEK, ROK, OKRES, OKRES2, TYPSPR, PODTYP, WERSJA, IDSPRAW, CZAST) "
                               "VALUES (?, 1, '11', '4', 0, ?, 0, 0, ?, 0)"));
    naglowek.prepare(QStringLiteral("INSERT INTO QVSPRAWOZD (IDSPRAW, ID_QV, ID_VEK, ROK, OKRES, OKRES2, TYPSPR, PODTYP, WERSJA, CZAST, "
                                    "NoData) VALUES (?, ?, 1, '11', '4', 0, ?, 0, 0, 0, 'N')"));
    std::unique_ptr<QSqlQuery> wiersz[2];
    for (int r = 0; r < 2; ++r) {
        QStringList kwoty;
        for (int k = 1; k <= kRodzaje[r].kwot; ++k)
            kwoty << QStringLiteral("KWOTA%1").arg(k);
        wiersz[r] = std::make_unique<QSqlQuery>(c->database());
        wiersz[r]->prepare(QStringLiteral("INSERT INTO %1 (IDSPRAW, ID_QV, ID_VEK, ROK, KWARTAL, ID_S_POZ, KOLEJ, KOD, PARENT, NAZWA, %2) "
                                          "VALUES (?, ?, 1, '11', '4', ?, ?, ?, ?, ?%3)")
                               .arg(kRodzaje[r].tabela, kwoty.join(QStringLiteral(", ")), QStringLiteral(", ?").repeated(kwoty.size())));
    }
    const auto raporty = [&](int idQv, int idSpraw, double podstawa) {
        for (int r = 0; r < 2; ++r) {
            const int id = idSpraw + r * 1000000;
            Wstaw(naglowek, {id, idQv, kRodzaje[r].typ});
            Wstaw(akt, {idQv, kRodzaje[r].typ, id});
            for (const Pozycja& p : pozycje[r]) {
                const double a = podstawa + p.kolej / 100.0;
                QVariantList w{id, idQv, p.id, p.kolej, p.kod, p.parent, QStringLiteral("pozycja ") + p.kod};
                const double kwoty[] = {a, a + 1, -a, a + 0.01, 2.5, 0.01, 7.77};
                for (int k = 0; k < kRodzaje[r].kwot; ++k)
                    w << kwoty[k];
                Wstaw(*wiersz[r], w);
            }
        }
    };
    Wstaw(obs, {kGrupa, QStringLiteral("900010000"), QStringLiteral("Grupa szkół"), QStringLiteral("Grupa"), QStringLiteral("G")});
    raporty(kGrupa, 100000, 0.0);
    for (int i = 0; i < czlonkow; ++i) {
        const int idQv = 1000 + i;
        Wstaw(obs, {idQv, QStringLiteral("%1").arg(100000000 + i), QStringLiteral("Szkoła nr %1").arg(i), QStringLiteral("SP %1").arg(i),
                      QStringLiteral("J")});
        Wstaw(grupy, {kGrupa, idQv});
        raporty(idQv, 100001 + i, 1000.01 + i);
    }
    c->commit();
}

// "Sumuj QV" of one type on its window against the bare aggregate.
bench_wzrost::Wynik SumujTyp(db::Connection* c, const Rodzaj& r, int czlonkow)
{
    bench_wzrost::Wynik wynik;
    wynik.co = QStringLiteral("Rb-%1 Sumuj QV (SumujQVwGrupie + PrzeliczSumy)").arg(r.typ);
    wynik.cel = 2;
    if (!UtworzModulUNZ())
        return wynik;
    TdtmSprawQV_UNZ* m = dtmSprawQV_UNZ;
    m->WczytajWersje(r.typ, 0);
    m->WczytajSprawozdanie(r.typ);
    {
        std::unique_ptr<TfrmUNZ> okno;
        if (r.typ == QLatin1String("UN"))
            okno = std::make_unique<TfrmUN>();
        else
            okno = std::make_unique<TfrmUZ>();
        okno->show();
        QCoreApplication::processEvents();
        // The workstation has no rights: the group's rows are made writable as an editable version's are.
        m->MemUNZ->SetReadOnly(false);
        TparSumujQVwGrupie par;
        par.Tabela = r.tabela;
        par.Rok = QStringLiteral("11");
        par.Okres = QStringLiteral("4");
        par.IdVek = 1;
        par.IdGrupy = kGrupa;
        QStringList sumy;
        for (int k = 1; k <= r.kwot; ++k)
            sumy << QStringLiteral("SUM(T.KWOTA%1), SUM(ABS(T.KWOTA%1))").arg(k);
        // The members joined in as the program joins them on each engine.
        const CzlonkowieGrupy czl = CzlonkowieGrupyWZapytaniu(*c, QStringLiteral("T"), QStringLiteral(" AND G.ID_VEK = :ID_VEK"));
        const QString surowe = QStringLiteral(
            "SELECT T.KOD, %1 FROM %2 T INNER JOIN QVSPRAWAKT A ON A.IDSPRAW = T.IDSPRAW%3 WHERE T.ROK = :ROK AND T.KWARTAL = :OKRES "
            "AND T.ID_VEK = :ID_VEK AND T.ID_QV <> :ID_GRUPY%4 GROUP BY T.KOD")
                                   .arg(sumy.join(QStringLiteral(", ")), r.tabela, czl.Zlaczenie, czl.Warunek);
        const QVariantMap parametry{{QStringLiteral("ROK"), par.Rok}, {QStringLiteral("OKRES"), par.Okres},
                                    {QStringLiteral("ID_VEK"), par.IdVek}, {QStringLiteral("ID_GRUPY"), kGrupa}};
        int surowych = 0;
        bool zrobione = false;
        bench_wzrost::Naprzemiennie(
            3, [&] { surowych = bench_pomiar::SurowoZNazwami(c, surowe, parametry); },
            [&] {
                zrobione = m->SumujQVwGrupie(par);
                okno->PrzeliczSumy();
            },
            wynik);
        db::MemTable* w = m->MemUNZ;
        w->Locate(QStringLiteral("KOD"), QStringLiteral("E02"));
        // The leaf E02 sums its members' KWOTA1 of 1000.01 + i + 9.02 each; on Rb-UZ, outside section
        // A, KWOTA1 is the row's total of KWOTA2 to KWOTA6, 3.52 more a member.
        const double oczekiwane = czlonkow * (1000.01 + 9.02 + (r.typ == QLatin1String("UZ") ? 3.52 : 0.0))
                                  + czlonkow * (czlonkow - 1) / 2.0;
        wynik.opis = QStringLiteral("%1, %2 body rows, E02 %3 (expected %4), bare %5 rows")
                         .arg(zrobione ? QStringLiteral("done") : QStringLiteral("FAILED"))
                         .arg(w->RecordCount())
                         .arg(w->FieldByName(QStringLiteral("KWOTA1")).AsFloat(), 0, 'f', 2)
                         .arg(oczekiwane, 0, 'f', 2)
                         .arg(surowych);
        okno->ZapiszPrzyZamknieciu = false;
        okno->reject();
    }
    ZwolnijModulUNZ();
    return wynik;
}

QList<bench_wzrost::Wynik> Pomiar(const QString&, const QString& plik, bool serwer, const db::FirebirdSettings& ustawienia, int czlonkow)
{
    StanowiskoPomiaru st(plik, serwer, ustawienia);
    db::Connection* c = st.Baza();
    Wypelnij(c, *st.Modul().MemMain(), czlonkow);
    ZarejestrujRb50ZzDlugUnz();
    return {SumujTyp(c, kRodzaje[0], czlonkow), SumujTyp(c, kRodzaje[1], czlonkow)};
}

} // namespace bench_unz_group

int main(int argc, char** argv)
{
    return bench_wzrost::UruchomDlaRozmiarow(argc, argv, QStringLiteral("bench_unz_group.fdb"), bench_unz_group::Pomiar);
}
