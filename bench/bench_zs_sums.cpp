// The position-report engine against bare SQL. A tree of 2,000 positions of type ZS (five levels,
// weights 1 and -1) valid in 2040 only, and a report of 2,000 rows: PrzeliczSumyAutomatyczne on the
// rows plus the report's save (one transaction), against one recursive statement giving every parent
// the weighted sum of its descendants from the stored rows (read whole) plus the same rows put in by
// one bare prepared insert in one transaction (the statement finds the leaves once and sums them by a
// plain aggregate before it climbs the tree); both give equal sums, the best of seven rounds, the side
// that goes first alternating. Then SumujDlaGrupy for a group of 500 members (the 38 positions of
// 2024, one summed as absolute values) against one bare aggregate statement giving the same sums,
// the best of three alternating runs. SQLite, and Firebird when TERAVO_TEST_FIREBIRD names a server.
// Goals: ratio at most 2 on SQLite, and at most 1.5 for the group sums in both modes.

#include "BenchPomiar.h"
#include "BenchStanowisko.h"
#include "BenchUruchomienie.h"

#include "reports/balance/profit_loss/RejestracjaZS.h"
#include "reports/balance/profit_loss/dmSprawQV_ZS.h"

#include "framework/store/SumaGroszySql.h"

#include "platform/db/bulk/RowInserter.h"
#include "platform/db/connection/Connection.h"
#include "platform/db/forms/DataSource.h"
#include "platform/db/datasets/MemTable.h"
#include "platform/ui/DataGrid.h"

#include <QElapsedTimer>
#include <QHash>
#include <QSqlError>
#include <QSqlQuery>

#include <cstdio>

namespace bench_zs_sums {

constexpr int kPozycji = 2000;
constexpr int kPierwsza = 20001;
constexpr int kCzlonkow = 500;
constexpr int kGrupa = 90001;
constexpr int kRund = 7;

void Wykonaj(QSqlQuery& q, const QVariantList& wartosci)
{
    for (const QVariant& v : wartosci)
        q.addBindValue(v);
    if (!q.exec())
        std::printf("statement: %s\n", qPrintable(q.lastError().text()));
}

int Rodzic(int i)
{
    return i < 4 ? 0 : kPierwsza + (i - 4) / 5;
}

// The tree, its report's header, and the members of the group with their reports of 2024.
int Wypelnij(db::Connection* c)
{
    c->startTransaction();
    QSqlQuery poz(c->database()), naglowek(c->database()), akt(c->database()), grupy(c->database()), wiersz(c->database()),
        obs(c->database());
    poz.prepare(QStringLiteral("INSERT INTO S_SPRPOZ (ID_S_SPRPO, TYPSPR, NAZWA, PARENT, ZASTAP, KOLEJ, DPOCZ, DKON, POGRUB, MNOZNIKSUM) "
                               "VALUES (?, 'ZS', ?, ?, 0, ?, ?, ?, 'N', ?)"));
    for (int i = 0; i < kPozycji; ++i)
        Wykonaj(poz, {kPierwsza + i, QStringLiteral("Pozycja %1").arg(i), Rodzic(i), i + 1, QDate(2040, 1, 1), QDate(2040, 12, 31),
                      i % 2 ? -1 : 1});
    naglowek.prepare(QStringLiteral("INSERT INTO QVSPRAWOZD (IDSPRAW, ID_QV, ID_VEK, ROK, OKRES, OKRES2, TYPSPR, PODTYP, WERSJA, CZAST, "
                                    "NoData) VALUES (?, ?, 1, ?, '4', 0, 'ZS', 0, 0, 0, 'N')"));
    akt.prepare(QStringLiteral("INSERT INTO QVSPRAWAKT (ID_QV, ID_VEK, ROK, OKRES, OKRES2, TYPSPR, PODTYP, WERSJA, IDSPRAW, CZAST) "
                               "VALUES (?, 1, ?, '4', 0, 'ZS', 0, 0, ?, 0)"));
    obs.prepare(QStringLiteral("INSERT INTO QVOBS (ROK, OKRES, OKRES2, ID_QV, ID_VEK, REGON) VALUES (?, '4', 0, ?, 1, '123456789')"));
    Wykonaj(naglowek, {1, StanowiskoPomiaru::kIdQv, QStringLiteral("40")});
    Wykonaj(akt, {StanowiskoPomiaru::kIdQv, QStringLiteral("40"), 1});
    Wykonaj(obs, {QStringLiteral("40"), StanowiskoPomiaru::kIdQv});
    // The group of 2024: its own report and its members'.
    grupy.prepare(QStringLiteral("INSERT INTO QVGRUPS (ID_GRUPY, ID_QV, ROK, OKRES, OKRES2, ID_VEK) VALUES (?, ?, '24', '4', 0, 1)"));
    wiersz.prepare(QStringLiteral("INSERT INTO QVZS (IDSPRAW, ID_QV, ID_VEK, ROK, KWARTAL, ID_S_SPRPO, NAZWA, PREV, CURR, KOLEJ, PARENT) "
                                  "SELECT ?, ?, 1, '24', '4', ID_S_SPRPO, NAZWA, ?, ?, KOLEJ, PARENT FROM S_SPRPOZ "
                                  "WHERE TYPSPR = 'ZS' AND DPOCZ <= ? AND DKON >= ?"));
    Wykonaj(naglowek, {2, kGrupa, QStringLiteral("24")});
    Wykonaj(akt, {kGrupa, QStringLiteral("24"), 2});
    Wykonaj(wiersz, {2, kGrupa, 0.0, 0.0, QDate(2024, 1, 1), QDate(2024, 12, 31)});
    for (int i = 0; i < kCzlonkow; ++i) {
        const int idQv = 1000 + i, idSpraw = 10 + i;
        Wykonaj(grupy, {kGrupa, idQv});
        Wykonaj(naglowek, {idSpraw, idQv, QStringLiteral("24")});
        Wykonaj(akt, {idQv, QStringLiteral("24"), idSpraw});
        Wykonaj(wiersz, {idSpraw, idQv, i % 3 ? 1.25 : -2.5, i % 2 ? 10.01 : -3.33, QDate(2024, 1, 1), QDate(2024, 12, 31)});
    }
    c->exec(QStringLiteral("UPDATE S_SPRPOZ SET MNOZNIKSUM = 999 WHERE ID_S_SPRPO = 491"));
    c->commit();
    return 1;
}

// Every parent's weighted sum of its leaves' stored CURR in grosze, in one recursive statement: the
// leaves are found once, by one grouping of the positions and their parents (a position that is
// nobody's parent); a plain aggregate gives each leaves' parent the weighted sum of its leaves, each
// such sum goes up its path with the weights multiplied on the way, and a last aggregate sums what
// reaches each parent.
QString SqlDrzewa(const db::Connection& c)
{
    return QStringLiteral(
               "WITH RECURSIVE L (ID) AS ("
               " SELECT X.ID FROM (SELECT ID_S_SPRPO AS ID, 1 AS N FROM S_SPRPOZ WHERE ID_S_SPRPO >= %1"
               " UNION ALL SELECT PARENT, 0 FROM S_SPRPOZ WHERE ID_S_SPRPO >= %1) X GROUP BY X.ID HAVING MIN(X.N) = 1),"
               " B (ANC, KWOTA) AS ("
               " SELECT S.PARENT, SUM(CAST(S.MNOZNIKSUM AS INTEGER) * %2) FROM L"
               " INNER JOIN S_SPRPOZ S ON S.ID_S_SPRPO = L.ID INNER JOIN QVZS Z ON Z.ID_S_SPRPO = L.ID AND Z.IDSPRAW = 1"
               " WHERE S.PARENT <> 0 GROUP BY S.PARENT),"
               " D (ANC, KWOTA) AS ("
               " SELECT ANC, KWOTA FROM B"
               " UNION ALL"
               " SELECT P.PARENT, D.KWOTA * CAST(P.MNOZNIKSUM AS INTEGER) FROM D INNER JOIN S_SPRPOZ P ON P.ID_S_SPRPO = D.ANC"
               " WHERE P.PARENT <> 0)"
               " SELECT ANC, SUM(KWOTA) FROM D GROUP BY ANC")
        .arg(kPierwsza)
        .arg(c.isServer() ? QStringLiteral("CAST(ROUND(Z.CURR * 100, 0) AS BIGINT)") : QStringLiteral("CAST(ROUND(Z.CURR * 100) AS INTEGER)"));
}

using bench_pomiar::Najlepszy;

// The goals hold on SQLite; on the server the figures stand without one.
QByteArray Cel(bool serwer, double iloraz, const char* cel)
{
    return serwer ? QByteArray("(no goal on the server)") : bench_pomiar::CelIlorazu(iloraz, cel);
}

void Pomiar(const QString& nazwa, const QString& plik, bool serwer, const db::FirebirdSettings& ustawienia)
{
    StanowiskoPomiaru st(plik, serwer, ustawienia);
    db::Connection* c = st.Baza();
    Wypelnij(c);
    ZarejestrujRachunekZyskowIStrat();
    if (!UtworzModulZS())
        return;
    TdtmSprawQV_ZS* m = dtmSprawQV_ZS;
    db::MemTable& stan = *st.Modul().MemMain();
    stan.Edit();
    stan.FieldByName(QStringLiteral("ROK")).SetAsString(QStringLiteral("40"));
    stan.FieldByName(QStringLiteral("OKRES")).SetAsString(QStringLiteral("4"));
    stan.Post();
    m->WczytajWersje(QStringLiteral("ZS"), 0);
    // The report's 2,000 rows, leaves with amounts.
    QSet<int> rodzice;
    for (int i = 0; i < kPozycji; ++i)
        rodzice.insert(Rodzic(i));
    std::vector<QVariantList> wiersze;
    db::MemTable* zs = m->MemZS;
    for (int i = 0; i < kPozycji; ++i) {
        QVariantList w(zs->FieldCount());
        w[zs->FieldByName(QStringLiteral("IDD")).Index()] = i + 1;
        w[zs->FieldByName(QStringLiteral("IDSPRAW")).Index()] = 1;
        w[zs->FieldByName(QStringLiteral("ROK")).Index()] = QStringLiteral("40");
        w[zs->FieldByName(QStringLiteral("KWARTAL")).Index()] = QStringLiteral("4");
        w[zs->FieldByName(QStringLiteral("ID_S_SPRPO")).Index()] = kPierwsza + i;
        w[zs->FieldByName(QStringLiteral("NAZWA")).Index()] = QStringLiteral("Pozycja %1").arg(i);
        w[zs->FieldByName(QStringLiteral("KOLEJ")).Index()] = i + 1;
        w[zs->FieldByName(QStringLiteral("PARENT")).Index()] = Rodzic(i);
        const bool lisc = !rodzice.contains(kPierwsza + i);
        w[zs->FieldByName(QStringLiteral("PREV")).Index()] = lisc ? 0.5 + i % 7 : 0.0;
        w[zs->FieldByName(QStringLiteral("CURR")).Index()] = lisc ? 1.01 * (i % 13) : 0.0;
        wiersze.push_back(w);
    }
    zs->EmptyTable();
    zs->AppendRows(wiersze);

    ui::DataGrid grid;
    grid.setDataSource(m->SrcZS);
    db::MemTable lista;
    lista.AddField(QStringLiteral("ID_S_SPRPO"), db::FieldType::Integer);
    lista.AddField(QStringLiteral("POZIOM"), db::FieldType::Integer);
    lista.CreateTable();

    const QString sqlDrzewa = SqlDrzewa(*c);
    double tSilnik = 1e9, tSql = 1e9, tDrzewo = 0;
    QHash<int, qint64> zSql;
    bool zapisane = true;
    // Seven rounds, the side that goes first alternating: the sides take a few milliseconds each.
    const auto program = [&] {
        Najlepszy([&] {
            PrzeliczSumyAutomatyczne(&grid, &lista, nullptr);
            zapisane &= m->ZapiszSprawozdanie(QStringLiteral("ZS"), false);
        }, &tSilnik);
        QSqlQuery q = c->exec(QStringLiteral("SELECT COUNT(*), SUM(CURR) FROM QVZS WHERE IDSPRAW = 1"));
        q.next();
        zapisane &= q.value(0).toInt() == kPozycji;
    };
    const auto wprost = [&] {
        const double przed = tSql;
        double drzewo = 0;
        Najlepszy([&] {
            QElapsedTimer zegar;
            zegar.start();
            zSql.clear();
            QSqlQuery q(c->database());
            q.setForwardOnly(true);
            if (!q.exec(sqlDrzewa))
                std::printf("tree: %s\n", qPrintable(q.lastError().text()));
            while (q.next())
                zSql.insert(q.value(0).toInt(), q.value(1).toLongLong());
            drzewo = zegar.nsecsElapsed() / 1e9;
            c->startTransaction();
            QSqlQuery usun(c->database());
            usun.exec(QStringLiteral("DELETE FROM QVZS WHERE IDSPRAW = 1"));
            // The program's own inserter, as the intake benchmarks' bare sides: on SQLite it binds on
            // the engine's handle, where a bare QSqlQuery would pay the driver's binding of every value.
            db::RowInserter wstaw(c, QStringLiteral("INSERT INTO QVZS (IDSPRAW, ID_QV, ID_VEK, ROK, KWARTAL, ID_S_SPRPO, NAZWA, PREV, "
                                                    "CURR, KOLEJ, PARENT) VALUES (1, 5, 1, '40', '4', :A, :B, :C, :D, :E, :F)"));
            const int pola[] = {zs->FieldByName(QStringLiteral("ID_S_SPRPO")).Index(), zs->FieldByName(QStringLiteral("NAZWA")).Index(),
                                zs->FieldByName(QStringLiteral("PREV")).Index(), zs->FieldByName(QStringLiteral("CURR")).Index(),
                                zs->FieldByName(QStringLiteral("KOLEJ")).Index(), zs->FieldByName(QStringLiteral("PARENT")).Index()};
            for (int w = 0; w < zs->RecordCount(); ++w) {
                for (int k = 0; k < 6; ++k)
                    wstaw.setValue(k, zs->valueAt(w, pola[k]));
                wstaw.exec();
            }
            c->commit();
        }, &tSql);
        if (tSql < przed)
            tDrzewo = drzewo;
    };
    bench_pomiar::NaPrzemian(kRund, program, wprost);
    int rowne = 0, rozne = 0;
    for (zs->First(); !zs->Eof(); zs->Next()) {
        const int id = zs->FieldByName(QStringLiteral("ID_S_SPRPO")).AsInteger();
        if (!zSql.contains(id))
            continue;
        (qRound64(zs->FieldByName(QStringLiteral("CURR")).AsFloat() * 100) == zSql.value(id) ? rowne : rozne) += 1;
    }
    std::printf("%s PrzeliczSumyAutomatyczne + ZapiszSprawozdanie on %d rows: %.3f s; recursive statement + bare insert: %.3f s "
                "(the statement %.3f s); parents equal %d, different %d%s\n",
                qPrintable(nazwa), zs->RecordCount(), tSilnik, tSql, tDrzewo, rowne, rozne, zapisane ? "" : "; A SAVE FAILED");
    std::printf("%s PrzeliczSumyAutomatyczne + ZapiszSprawozdanie / bare, ratio %.2f %s\n", qPrintable(nazwa), tSilnik / tSql,
                Cel(serwer, tSilnik / tSql, "at most 2").constData());

    // The group's sums.
    stan.Edit();
    stan.FieldByName(QStringLiteral("ROK")).SetAsString(QStringLiteral("24"));
    stan.FieldByName(QStringLiteral("ID_QV")).SetAsInteger(kGrupa);
    stan.Post();
    m->WczytajWersje(QStringLiteral("ZS"), 0);
    m->WczytajSprawozdanie(QStringLiteral("ZS"));
    // The same sums bare: one statement over the members' current reports, each position's
    // amounts summed to the grosz, as absolute values where its dictionary row says 999 or -999.
    const QString czlonkowie = QStringLiteral(
        " FROM (SELECT DISTINCT G.ID_QV FROM QVGRUPS G WHERE G.ROK = '24' AND G.OKRES = '4' AND G.ID_VEK = 1 AND G.ID_GRUPY = 90001) G"
        " INNER JOIN QVSPRAWAKT A ON A.ID_QV = G.ID_QV INNER JOIN QVZS B ON B.IDSPRAW = A.IDSPRAW AND B.ID_QV = G.ID_QV"
        " LEFT OUTER JOIN S_SPRPOZ S ON S.ID_S_SPRPO = B.ID_S_SPRPO"
        " WHERE B.ROK = '24' AND B.KWARTAL = '4' AND B.ID_VEK = 1 AND B.ID_QV <> 90001");
    const auto wartosc = [](const char* kolumna) {
        return QStringLiteral("CASE WHEN COALESCE(S.MNOZNIKSUM, 0) IN (-999, 999) THEN ABS(B.%1) ELSE B.%1 END").arg(QLatin1String(kolumna));
    };
    const QString zapytanie = QStringLiteral("SELECT B.ID_S_SPRPO, %1, %2%3 GROUP BY B.ID_S_SPRPO")
                                  .arg(SumaGroszySql(*c, wartosc("PREV")), SumaGroszySql(*c, wartosc("CURR")), czlonkowie);
    double tGrupa = 1e9, tGrupaSql = 1e9;
    int wierszySql = 0;
    for (int proba = 0; proba < 3; ++proba) {
        Najlepszy([&] { SumujDlaGrupy(m->MemZS, QStringLiteral("ZS"), QStringLiteral("QVZS")); }, &tGrupa);
        Najlepszy([&] {
            wierszySql = bench_pomiar::Surowo(c, zapytanie, {});
        }, &tGrupaSql);
    }
    m->MemZS->Locate(QStringLiteral("ID_S_SPRPO"), 491);
    std::printf("%s SumujDlaGrupy for %d members, %d rows: %.3f s (position 491 CURR %.2f); the bare aggregate, %d rows: "
                "%.3f s\n",
                qPrintable(nazwa), kCzlonkow, m->MemZS->RecordCount(), tGrupa, m->MemZS->FieldByName(QStringLiteral("CURR")).AsFloat(),
                wierszySql, tGrupaSql);
    std::printf("%s SumujDlaGrupy / the bare aggregate, ratio %.2f %s\n", qPrintable(nazwa), tGrupa / tGrupaSql,
                bench_pomiar::CelIlorazu(tGrupa / tGrupaSql, "at most 1.5").constData());
    ZwolnijModulZS();
}

} // namespace bench_zs_sums

int main(int argc, char** argv)
{
    return bench_uruchomienie::UruchomNaObuSilnikach(argc, argv, QStringLiteral("bench_zs_sums.fdb"), bench_zs_sums::Pomiar);
}
