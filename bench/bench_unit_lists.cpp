// The unit lists of the periods and the placeholders of the reports due, against set-based SQL
// writing the same rows (SQLite, one run): 3,000 units valid from 2003 and every quarter of
// 2003-2024 opened (88 periods).
//  (a) the groups' rebuild into empty lists with no report types due, beside one INSERT ... SELECT
//      whose rows come in the order of the lists' key;
//  (b) the rebuild again with nothing missing, beside one UPDATE of NAZWA_S;
//  (c) with one year's 16 periods opened instead, the placeholders for the 3,000 units with the
//      seed's report types, beside set-based inserts of the same header and current-version rows;
//  (c') (c) again with nothing missing.
// Prints each pair's times and ratio and checks that both wrote the same rows. An optional first
// argument sets the number of units (3,000 when none is given), for a shorter profile.

#include "BenchPomiar.h"
#include "BenchUruchomienie.h"

#include "core/data/MemMain.h"
#include "core/data/dmMainQV.h"
#include "core/services/Okresy.h"
#include "registers/groups/dmZarzGrpQV.h"
#include "registers/periods/dmMainQVOkresy.h"
#include "schema/creation/DaneStartowe.h"
#include "schema/creation/TworzenieBazy.h"

#include "platform/db/connection/Connection.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <cstdio>
#include <functional>

namespace {

int g_jednostki = 3000;
constexpr int kIdVek = 201011;

qint64 Czas(const std::function<void()>& praca)
{
    QElapsedTimer t;
    t.start();
    praca();
    return t.elapsed();
}

QString Jedna(db::Connection* c, const QString& sql)
{
    QSqlQuery q = c->exec(sql);
    return q.next() ? q.value(0).toString() : QString();
}

// A fingerprint of the rows written: their count and sums over their keys.
QString SladListy(db::Connection* c)
{
    return Jedna(c, QStringLiteral("SELECT COUNT(*) || '/' || SUM(ID_QV) || '/' || COUNT(DISTINCT ROK || OKRES) || '/' || "
                                   "SUM(LENGTH(COALESCE(NAZWA_S, ''))) FROM QVOBS"));
}

QString SladZaslepek(db::Connection* c)
{
    return Jedna(c, QStringLiteral("SELECT COUNT(*) || '/' || SUM(A.ID_QV) || '/' || SUM(LENGTH(A.TYPSPR)) || '/' || "
                                   "SUM(CASE WHEN S.WERSJA = -1 AND S.NoData = 'T' THEN 1 ELSE 0 END) FROM QVSPRAWAKT A "
                                   "JOIN QVSPRAWOZD S ON S.IDSPRAW = A.IDSPRAW"));
}

void Porownaj(const char* nazwa, qint64 program, qint64 sql, const QString& sladProgramu, const QString& sladSql, double cel)
{
    const double iloraz = sql > 0 ? double(program) / double(sql) : double(program);
    std::printf("%s: program %lld ms, set-based %lld ms, ratio %.2f %s, rows %s %s\n", nazwa, program, sql, iloraz,
                bench_pomiar::CelIlorazu(iloraz, QByteArray::number(cel, 'g').prepend("at most ").constData()).constData(),
                qPrintable(sladProgramu), sladProgramu == sladSql ? "same" : qPrintable(QStringLiteral("DIFFER from ") + sladSql));
}

void Okresy(db::Connection* c, const QList<std::pair<QString, int>>& okresy, int odRoku, int doRoku)
{
    c->exec(QStringLiteral("DELETE FROM OKRESD"));
    db::Transaction t(c);
    for (int rok = odRoku; rok <= doRoku; ++rok)
        for (const auto& [kwartal, okres2] : okresy) {
            const QString r = QString::number(rok % 100).rightJustified(2, u'0');
            const QString kod = PolaczKodOkresu(kwartal, okres2);
            c->exec(QStringLiteral("INSERT INTO OKRESD (Rok, Okres, Okres2, OpZam, OpOtw, DPOCZ, DKON) VALUES (?, ?, ?, ?, 'B', ?, ?)"),
                    {r, kwartal, okres2, OpZamOkresu(kwartal, okres2), PoczatekOkresu(r, kod), KoniecOkresu(r, kod)});
        }
    t.commit();
}

} // namespace

int main(int argc, char* argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    bench_uruchomienie::TylkoBledyPlatformy();
    QApplication app(argc, argv);
    if (argc > 1 && QByteArray(argv[1]).toInt() > 0)
        g_jednostki = QByteArray(argv[1]).toInt();
    QTemporaryDir katalog;
    TdtmMainQV modul;
    UstawieniaBazy u;
    u.KatalogDanych = katalog.path();
    modul.PolaczBazy(u);
    db::Connection* c = modul.DB_QV();
    UtworzBazeJesliPusta(c, KatalogDanychProgramu() + QStringLiteral("/seed"));
    dtmMainQV = &modul;
    UtworzMemMain(*modul.MemMain());
    UstawBiezacyMemMain(modul.MemMain());
    c->exec(QStringLiteral("DELETE FROM QVDOP"));
    c->exec(QStringLiteral("INSERT INTO PARAMS (idvek, typvek, wk, pk, gk, gt, pt) VALUES (?, 'G', '02', '01', '01', '1', '1')"), {kIdVek});
    {
        db::Transaction t(c);
        for (int id = 1; id <= g_jednostki; ++id)
            c->exec(QStringLiteral("INSERT INTO QVDOP (ID_QV, ID_VEK, HISTORIA, URZAD, NAZWA_S, REGON, TYP_QV, EDYCJA, DPOCZ, DKON, WK, PK, "
                                   "GK, GT, PT) VALUES (?, ?, 0, ?, ?, '123456785', 'J', 'T', ?, ?, '02', '01', '01', '1', '1')"),
                    {id, kIdVek, QStringLiteral("Jednostka budżetowa nr %1").arg(id), QStringLiteral("JB %1").arg(id), QDate(2003, 1, 1),
                     QDate(2080, 12, 31)});
        t.commit();
    }
    const QList<std::pair<QString, int>> kwartaly{{"1", 0}, {"2", 0}, {"3", 0}, {"4", 0}};
    Okresy(c, kwartaly, 2003, 2024);
    c->exec(QStringLiteral("CREATE TABLE TYPOKR_ZAPAS AS SELECT * FROM QVS_TYPOKR"));
    c->exec(QStringLiteral("DELETE FROM QVS_TYPOKR"));

    // (a) and (b): the lists of 88 periods.
    TdtmZarzGrpQV grupy(c);
    const qint64 a = Czas([&] { grupy.PrzepiszJednostkiDoOkresow(); });
    const QString sladA = SladListy(c);
    c->exec(QStringLiteral("DELETE FROM QVOBS"));
    const QString wstaw = QStringLiteral(
        "INSERT INTO QVOBS (ROK, OKRES, OKRES2, ID_QV, ID_VEK, NAZWA, REGON, REGON_2, WK, PK, GK, GT, PT, TYP_QV, NAZWA_S) "
        "SELECT O.ROK, O.OKRES, 0, D.ID_QV, D.ID_VEK, D.URZAD, D.REGON, D.REGON_2, D.WK, D.PK, D.GK, D.GT, D.PT, D.TYP_QV, D.NAZWA_S "
        "FROM QVDOP D, OKRESD O WHERE D.DPOCZ <= O.DKON AND D.DKON >= O.DKON ORDER BY O.ROK, O.OKRES, D.ID_QV");
    const qint64 aSql = Czas([&] { c->exec(wstaw); });
    Porownaj("(a) lists into empty periods", a, aSql, sladA, SladListy(c), 3);
    const qint64 b = Czas([&] { grupy.PrzepiszJednostkiDoOkresow(); });
    const QString sladB = SladListy(c);
    const qint64 bSql = Czas([&] {
        c->exec(QStringLiteral("UPDATE QVOBS SET NAZWA_S = (SELECT D.NAZWA_S FROM QVDOP D WHERE D.ID_QV = QVOBS.ID_QV AND D.ID_VEK = "
                               "QVOBS.ID_VEK AND D.HISTORIA = 0)"));
    });
    Porownaj("(b) lists again, nothing missing", b, bSql, sladB, SladListy(c), 3);

    // (c) and (c'): the placeholders of one year's 16 periods.
    c->exec(QStringLiteral("DELETE FROM QVOBS"));
    QList<std::pair<QString, int>> szesnascie;
    for (int q = 1; q <= 4; ++q)
        for (int m : {-200, -100, -50, 0})
            szesnascie << std::pair{QString::number(q), m};
    Okresy(c, szesnascie, 2024, 2024);
    grupy.PrzepiszJednostkiDoOkresow();
    c->exec(QStringLiteral("INSERT INTO QVS_TYPOKR SELECT * FROM TYPOKR_ZAPAS"));
    const qint64 cc = Czas([&] { PrzepiszJednostkiDoWszystkichOkresow(QString(), QDate()); });
    const QString sladC = SladZaslepek(c);
    const qint64 c2 = Czas([&] { PrzepiszJednostkiDoWszystkichOkresow(QString(), QDate()); });
    const QString sladC2 = SladZaslepek(c);
    c->exec(QStringLiteral("DELETE FROM QVSPRAWAKT"));
    c->exec(QStringLiteral("DELETE FROM QVSPRAWOZD"));
    const QString nalezne = QStringLiteral(
        "FROM QVOBS O JOIN QVS_TYPOKR T ON T.OKRES = O.OKRES AND T.OKRES2 = 0 WHERE T.GMPW LIKE '%G%' AND T.GMPW NOT LIKE '%R%' "
        "AND T.TYPSPR NOT LIKE 'RB%' AND T.TYPSPR NOT IN ('PRBN', 'PRBZ', 'ZN')");
    const qint64 cSql = Czas([&] {
        db::Transaction t(c);
        c->exec(QStringLiteral("INSERT INTO QVSPRAWOZD (ID_QV, ID_VEK, ROK, OKRES, OKRES2, TYPSPR, WERSJA, DATAROZP, DAT_SKW, PODTYP, "
                               "AutoSum, NoData, Stamp, ZRODLODAN, WERPROG, CZAST) SELECT O.ID_QV, O.ID_VEK, O.ROK, O.OKRES, 0, T.TYPSPR, "
                               "-1, DATE('now'), DATE('now'), 0, 'T', 'T', 'wersja robocza', 'M', '3.10.4', 0 ") + nalezne);
        c->exec(QStringLiteral("INSERT INTO QVSPRAWAKT (ID_QV, ID_VEK, ROK, OKRES, OKRES2, TYPSPR, PODTYP, WERSJA, IDSPRAW, DAT_SKW, "
                               "PRZEKAZ, OBOW, PRZEKPUSTE, CZAST, RODZSPR) SELECT S.ID_QV, S.ID_VEK, S.ROK, S.OKRES, 0, S.TYPSPR, 0, -1, "
                               "S.IDSPRAW, S.DAT_SKW, T.PRZEKAZ, T.OBOW, T.PRZEKPUSTE, 0, 'J' FROM QVSPRAWOZD S JOIN QVS_TYPOKR T ON "
                               "T.OKRES = S.OKRES AND T.OKRES2 = 0 AND T.TYPSPR = S.TYPSPR"));
        t.commit();
    });
    Porownaj("(c) placeholders of 16 periods", cc, cSql, sladC, SladZaslepek(c), 10);
    std::printf("(c') placeholders again, nothing missing: %lld ms (%s than (c)), rows %s\n", c2, c2 <= cc ? "not slower" : "SLOWER",
                sladC2 == sladC ? "unchanged" : "CHANGED");
    UstawBiezacyMemMain(nullptr);
    dtmMainQV = nullptr;
    return 0;
}
