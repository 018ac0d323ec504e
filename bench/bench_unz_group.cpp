// "Sumuj QV" of Rb-UZ against its bare aggregate: a group of 1,000 members, each with a current
// annual Rb-UZ of 100 positions (the authored tree of 2011 and 57 positions of a fixture section
// "E" beside it). On the window shown offscreen, times the members' sums (SumujQVwGrupie) and the
// parent sums of the body (PrzeliczSumy); beside it, one bare aggregate of the same rows grouped
// by KOD through QSqlQuery with every row read. Best of three alternating runs; SQLite, and
// Firebird when TERAVO_TEST_FIREBIRD names a server. Goal: ratio at most 2.

#include "BenchPomiar.h"
#include "BenchStanowisko.h"
#include "BenchUruchomienie.h"

#include "reports/rb50_zz_debt_unz/RejestracjaRb50ZzDlugUnz.h"
#include "reports/rb50_zz_debt_unz/unz/UNZ.h"
#include "reports/rb50_zz_debt_unz/unz/dmSprawQV_UNZ.h"

#include "platform/db/connection/Connection.h"
#include "platform/db/datasets/MemTable.h"

#include <QApplication>
#include <QSqlQuery>

#include <cstdio>

namespace bench_unz_group {

constexpr int kGrupa = 90001;
constexpr int kCzlonkow = 1000;
constexpr int kWlasnych = 57;

using bench_pomiar::Najlepszy;
using bench_pomiar::Wstaw;

struct Pozycja {
    int id, kolej;
    QString kod, parent;
};

// The positions of the year: the seed's tree valid in 2011 and the fixture's section "E".
QList<Pozycja> Pozycje(db::Connection* c)
{
    for (int i = 1; i <= kWlasnych; ++i)
        c->exec(QStringLiteral("INSERT INTO S_UNZPOZ (ID_S_POZ, TYPSPR, KOLEJ, KOD, PARENT, NAZWA, DPOCZ, DKON, POGRUB, MNOZNIKSUM) "
                               "VALUES (?, 'UZ', ?, ?, ?, ?, ?, ?, 'N', ?)"),
                {7000 + i, 900 + i, QStringLiteral("E%1").arg(i, 2, 10, QLatin1Char('0')), i == 1 ? QString() : QStringLiteral("E01"),
                 QStringLiteral("pozycja %1").arg(i), QDate(2004, 1, 1), QDate(2080, 12, 31), i % 10 == 0 ? 999 : 1});
    QList<Pozycja> p;
    QSqlQuery q = c->exec(QStringLiteral("SELECT ID_S_POZ, KOLEJ, KOD, PARENT FROM S_UNZPOZ WHERE TYPSPR = 'UZ' AND DPOCZ <= ? "
                                         "AND DKON >= ? ORDER BY KOLEJ"),
                          {QDate(2011, 1, 1), QDate(2011, 12, 31)});
    while (q.next())
        p.append({q.value(0).toInt(), q.value(1).toInt(), q.value(2).toString().trimmed(), q.value(3).toString().trimmed()});
    return p;
}

// The annual period of 2011, the group chosen, its members with their reports.
void Wypelnij(db::Connection* c, db::MemTable& stan)
{
    stan.Edit();
    stan.FieldByName(QStringLiteral("OKRES")).SetAsString(QStringLiteral("4"));
    stan.FieldByName(QStringLiteral("DKON")).SetAsDate(QDate(2011, 12, 31));
    stan.FieldByName(QStringLiteral("ID_QV")).SetAsInteger(kGrupa);
    stan.Post();
    const QList<Pozycja> pozycje = Pozycje(c);
    c->startTransaction();
    QSqlQuery obs(c->database()), grupy(c->database()), akt(c->database()), naglowek(c->database()), wiersz(c->database());
    obs.prepare(QStringLiteral("INSERT INTO QVOBS (ROK, OKRES, OKRES2, ID_QV, ID_VEK, REGON, NAZWA, NAZWA_S, TYP_QV) "
                               "VALUES ('11', '4', 0, ?, 1, ?, ?, ?, ?)"));
    grupy.prepare(QStringLiteral("INSERT INTO QVGRUPS (ID_GRUPY, ID_QV, ROK, OKRES, OKRES2, ID_VEK) VALUES (?, ?, '11', '4', 0, 1)"));
    akt.prepare(QStringLiteral("INSERT INTO QVSPRAWAKT (ID_QV, ID_VEK, ROK, OKRES, OKRES2, TYPSPR, PODTYP, WERSJA, IDSPRAW, CZAST) "
                               "VALUES (?, 1, '11', '4', 0, 'UZ', 0, 0, ?, 0)"));
    naglowek.prepare(QStringLiteral("INSERT INTO QVSPRAWOZD (IDSPRAW, ID_QV, ID_VEK, ROK, OKRES, OKRES2, TYPSPR, PODTYP, WERSJA, CZAST, "
                                    "NoData) VALUES (?, ?, 1, '11', '4', 0, 'UZ', 0, 0, 0, 'N')"));
    wiersz.prepare(QStringLiteral("INSERT INTO QVUZ (IDSPRAW, ID_QV, ID_VEK, ROK, KWARTAL, ID_S_POZ, KOLEJ, KOD, PARENT, NAZWA, KWOTA1, "
                                  "KWOTA2, KWOTA3, KWOTA4, KWOTA5, KWOTA6, KWOTA7) VALUES (?, ?, 1, '11', '4', ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"));
    const auto raport = [&](int idQv, int idSpraw, double podstawa) {
        Wstaw(naglowek, {idSpraw, idQv});
        Wstaw(akt, {idQv, idSpraw});
        for (const Pozycja& p : pozycje) {
            const double a = podstawa + p.kolej / 100.0;
            Wstaw(wiersz, {idSpraw, idQv, p.id, p.kolej, p.kod, p.parent, QStringLiteral("pozycja ") + p.kod, a, a + 1, -a, a + 0.01, 2.5,
                           0.01, 7.77});
        }
    };
    Wstaw(obs, {kGrupa, QStringLiteral("900010000"), QStringLiteral("Grupa szkół"), QStringLiteral("Grupa"), QStringLiteral("G")});
    raport(kGrupa, 100000, 0.0);
    for (int i = 0; i < kCzlonkow; ++i) {
        const int idQv = 1000 + i;
        Wstaw(obs, {idQv, QStringLiteral("%1").arg(100000000 + i), QStringLiteral("Szkoła nr %1").arg(i), QStringLiteral("SP %1").arg(i),
                      QStringLiteral("J")});
        Wstaw(grupy, {kGrupa, idQv});
        raport(idQv, 100001 + i, 1000.01 + i);
    }
    c->commit();
}

void Pomiar(const QString& nazwa, const QString& plik, bool serwer, const db::FirebirdSettings& ustawienia)
{
    StanowiskoPomiaru st(plik, serwer, ustawienia);
    db::Connection* c = st.Baza();
    Wypelnij(c, *st.Modul().MemMain());
    ZarejestrujRb50ZzDlugUnz();
    if (!UtworzModulUNZ())
        return;
    TdtmSprawQV_UNZ* m = dtmSprawQV_UNZ;
    m->WczytajWersje(QStringLiteral("UZ"), 0);
    m->WczytajSprawozdanie(QStringLiteral("UZ"));
    {
        TfrmUZ okno;
        okno.show();
        QCoreApplication::processEvents();
        // The workstation has no rights: the group's rows are made writable as an editable version's are.
        m->MemUNZ->SetReadOnly(false);
        TparSumujQVwGrupie par;
        par.Tabela = QStringLiteral("QVUZ");
        par.Rok = QStringLiteral("11");
        par.Okres = QStringLiteral("4");
        par.IdVek = 1;
        par.IdGrupy = kGrupa;
        const QString surowe = QStringLiteral(
            "SELECT T.KOD, SUM(T.KWOTA1), SUM(ABS(T.KWOTA1)), SUM(T.KWOTA2), SUM(ABS(T.KWOTA2)), SUM(T.KWOTA3), SUM(ABS(T.KWOTA3)), "
            "SUM(T.KWOTA4), SUM(ABS(T.KWOTA4)), SUM(T.KWOTA5), SUM(ABS(T.KWOTA5)), SUM(T.KWOTA6), SUM(ABS(T.KWOTA6)), SUM(T.KWOTA7), "
            "SUM(ABS(T.KWOTA7)) FROM QVUZ T INNER JOIN QVSPRAWAKT A ON A.IDSPRAW = T.IDSPRAW WHERE T.ROK = :ROK AND T.KWARTAL = :KWARTAL "
            "AND T.ID_VEK = :ID_VEK AND T.ID_QV <> :ID_GRUPY AND T.ID_QV IN (SELECT G.ID_QV FROM QVGRUPS G WHERE G.ROK = :ROK "
            "AND G.OKRES = :KWARTAL AND G.ID_VEK = :ID_VEK AND G.ID_GRUPY = :ID_GRUPY) GROUP BY T.KOD");
        const QVariantMap parametry{{QStringLiteral("ROK"), par.Rok}, {QStringLiteral("KWARTAL"), par.Okres},
                                    {QStringLiteral("ID_VEK"), par.IdVek}, {QStringLiteral("ID_GRUPY"), kGrupa}};
        double tOkno = 1e9, tSurowe = 1e9;
        int surowych = 0;
        bool wynik = false;
        for (int proba = 0; proba < 3; ++proba) {
            Najlepszy([&] { surowych = bench_pomiar::SurowoZNazwami(c, surowe, parametry); }, &tSurowe);
            Najlepszy([&] {
                wynik = m->SumujQVwGrupie(par);
                okno.PrzeliczSumy();
            }, &tOkno);
        }
        db::MemTable* w = m->MemUNZ;
        w->Locate(QStringLiteral("KOD"), QStringLiteral("E01"));
        const double e01 = w->FieldByName(QStringLiteral("KWOTA1")).AsFloat();
        std::printf("%s Sumuj QV (SumujQVwGrupie + PrzeliczSumy): %s, %d body rows, E01 %.2f, %.3f s; bare aggregate: %d rows, "
                    "%.3f s; ratio %.2f (goal: at most 2)\n",
                    qPrintable(nazwa), wynik ? "done" : "FAILED", w->RecordCount(), e01, tOkno, surowych, tSurowe, tOkno / tSurowe);
        okno.ZapiszPrzyZamknieciu = false;
        okno.reject();
    }
    ZwolnijModulUNZ();
}

} // namespace bench_unz_group

int main(int argc, char** argv)
{
    return bench_uruchomienie::UruchomNaObuSilnikach(argc, argv, QStringLiteral("bench_unz_group.fdb"), bench_unz_group::Pomiar);
}
