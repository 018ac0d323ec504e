// A unit balance sheet of 5,000 rows opened, saved and verified on its window, beside bare work, on
// a database that also holds the sheets of 100 and of 1,000 other units (50 rows each):
// - opened: the version's rows loaded (WczytajSprawozdanie) and the window's tables filled from
//   them and the positions (WczytajDane), against the version's rows and the positions read bare
//   through QSqlQuery; goal at most 2 (the window is filled anew);
// - saved: ZapiszPozycje of the module, against the version's rows deleted and inserted again by
//   one prepared statement in one transaction; goal at most 1.5;
// - verified: "Weryfikacja" (BtnWeryfikujClick: the grids checked and stored into the rows, the
//   changed rows saved, none here, and the rules run), against the same bare read and a bare sum
//   of each side's rows, no row written; goal at most 2.
// Best of three alternating runs; SQLite, and Firebird when TERAVO_TEST_FIREBIRD names a server.

#include "BenchBilans.h"
#include "BenchPomiar.h"
#include "BenchStanowisko.h"
#include "BenchWzrost.h"

#include "reports/balance/sheet/InpBilJQV.h"
#include "reports/balance/sheet/RejestracjaBilansuJednostkowego.h"
#include "reports/balance/sheet/dmSprawQV_Bil.h"

#include "framework/forms/dmInpQV.h"
#include "framework/forms/uInpWspolneQVOperacje.h"
#include "framework/verification/DataModule1QV.h"

#include "platform/db/bulk/MultiRowInsert.h"
#include "platform/db/bulk/RowInserter.h"
#include "platform/db/connection/Connection.h"
#include "platform/db/datasets/MemTable.h"

#include <QApplication>
#include <QSqlQuery>

#include <memory>

namespace {

constexpr int kWierszy = 5000;
constexpr int kWierszyInnych = 50;
constexpr int kIdSpraw = 99999;

using bench_pomiar::Wstaw;

// The year's positions (assets, then liabilities), the unit's current sheet and the other units'.
void Wypelnij(db::Connection* c, db::MemTable& stan, int innych)
{
    stan.Edit();
    stan.FieldByName(QStringLiteral("OKRES")).SetAsString(QStringLiteral("4"));
    stan.FieldByName(QStringLiteral("DKON")).SetAsDate(QDate(2011, 12, 31));
    stan.Post();
    c->startTransaction();
    const QList<int> pozycje = bench_bilans::WstawPozycjeBilansu(c, kWierszy);
    QSqlQuery obs(c->database()), akt(c->database()), naglowek(c->database()), wiersz(c->database());
    obs.prepare(QStringLiteral("INSERT INTO QVOBS (ROK, OKRES, OKRES2, ID_QV, ID_VEK, REGON, NAZWA, TYP_QV) VALUES ('11', '4', 0, ?, 1, ?, ?, 'J')"));
    akt.prepare(QStringLiteral("INSERT INTO QVSPRAWAKT (ID_QV, ID_VEK, ROK, OKRES, OKRES2, TYPSPR, PODTYP, WERSJA, IDSPRAW, CZAST) "
                               "VALUES (?, 1, '11', '4', 0, 'BILJ', 0, 0, ?, 0)"));
    naglowek.prepare(QStringLiteral("INSERT INTO QVSPRAWOZD (IDSPRAW, ID_QV, ID_VEK, ROK, OKRES, OKRES2, TYPSPR, PODTYP, WERSJA, CZAST, "
                                    "NoData) VALUES (?, ?, 1, '11', '4', 0, 'BILJ', 0, 0, 0, 'N')"));
    wiersz.prepare(QStringLiteral("INSERT INTO QVBILJ (IDSPRAW, ID_QV, ID_VEK, ROK, KWARTAL, ID_BILPOZ, SPOCZ, SKON, FLAG, ID_S_BILPOZ) "
                                  "VALUES (?, ?, 1, '11', '4', ?, ?, ?, 'G', ?)"));
    const auto arkusz = [&](int idQv, int idSpraw, int wierszy) {
        Wstaw(naglowek, {idSpraw, idQv});
        Wstaw(akt, {idQv, idSpraw});
        for (int p = 0; p < wierszy; ++p)
            Wstaw(wiersz, {idSpraw, idQv, pozycje[p], 100.01 + p, 200.02 + idQv % 100, p + 1});
    };
    const int idQv = StanowiskoPomiaru::kIdQv;
    c->exec(QStringLiteral("INSERT INTO QVOBS (ROK, OKRES, OKRES2, ID_QV, ID_VEK, REGON, NAZWA, TYP_QV) VALUES ('11', '4', 0, ?, 1, "
                           "'123456789', 'Szkoła', 'J')"),
            {idQv});
    arkusz(idQv, kIdSpraw, kWierszy);
    for (int i = 0; i < innych; ++i) {
        Wstaw(obs, {1000 + i, QStringLiteral("%1").arg(100000000 + i), QStringLiteral("Szkoła nr %1").arg(i)});
        arkusz(1000 + i, 100001 + i, kWierszyInnych);
    }
    c->commit();
}

// The bare save: the version's rows deleted and inserted again in one transaction, a row a
// statement through the row inserter the program's writers use (on SQLite the engine's own handle).
void SuroweZapisanie(db::Connection* c, const QList<QVariantList>& wiersze)
{
    c->startTransaction();
    c->exec(QStringLiteral("DELETE FROM QVBILJ WHERE IDSPRAW = ?"), {kIdSpraw});
    db::RowInserter w(c, db::multiRowInsertSql(QStringLiteral("QVBILJ"),
                                               {"IDSPRAW", "ID_QV", "ID_VEK", "ROK", "KWARTAL", "ID_BILPOZ", "SPOCZ", "SKON", "FLAG", "ID_S_BILPOZ"}, 1));
    for (const QVariantList& r : wiersze) {
        for (int i = 0; i < r.size(); ++i)
            w.setValue(i, r[i]);
        w.exec();
    }
    c->commit();
}

QList<bench_wzrost::Wynik> Pomiar(const QString&, const QString& plik, bool serwer, const db::FirebirdSettings& ustawienia, int innych)
{
    StanowiskoPomiaru st(plik, serwer, ustawienia);
    db::Connection* c = st.Baza();
    Wypelnij(c, *st.Modul().MemMain(), innych);
    ZarejestrujBilansJednostkowy();
    if (!UtworzModulBil() || !UtworzModulInp())
        return {};
    TdtmSprawQV_Bil* m = dtmSprawQV_Bil;
    m->WczytajWersje(QStringLiteral("BILJ"), 0);
    QList<bench_wzrost::Wynik> wyniki(3);
    wyniki[0].co = QStringLiteral("unit balance sheet of 5000 rows opened (WczytajSprawozdanie + WczytajDane)");
    wyniki[0].cel = 2;
    wyniki[1].co = QStringLiteral("unit balance sheet of 5000 rows saved (ZapiszPozycje)");
    wyniki[2].co = QStringLiteral("unit balance sheet of 5000 rows verified (BtnWeryfikujClick)");
    wyniki[2].cel = 2;
    for (bench_wzrost::Wynik& w : wyniki)
        w.czego = QStringLiteral("other units");
    {
        auto okno = std::make_unique<TFrmInpBilJQV>(QStringLiteral("BILJ"), false, 0, false);
        okno->MozeModyfikowac = true;
        okno->show();
        QCoreApplication::processEvents();
        const QString wierszeSql = QStringLiteral("SELECT * FROM QVBILJ WHERE IDSPRAW = ?");
        const QString pozycjeSql = QStringLiteral("SELECT * FROM QVBILPOZ WHERE ID_VEK = 1 AND ROK = '11' AND (ID_QV = 0 OR ID_QV = ?) "
                                                  "AND TYPSPR = 'BILJ' AND WIDOCZNE <> 'N' AND STATUS <> 'D' ORDER BY KOLEJ");
        int surowych = 0;
        bool otwarte = false;
        const auto czytajSurowo = [&] {
            surowych = bench_pomiar::Surowo(c, wierszeSql, {kIdSpraw}) + bench_pomiar::Surowo(c, pozycjeSql, {StanowiskoPomiaru::kIdQv});
        };
        bench_wzrost::Naprzemiennie(3, czytajSurowo, [&] { otwarte = m->WczytajSprawozdanie(QStringLiteral("BILJ")) && okno->WczytajDane(); },
                                    wyniki[0]);
        wyniki[0].opis = QStringLiteral("%1, %2 sheet rows, %3 + %4 window rows, bare %5 rows")
                             .arg(otwarte ? QStringLiteral("done") : QStringLiteral("FAILED"))
                             .arg(m->MemBILJ->RecordCount())
                             .arg(okno->mtbAktywa->RecordCount())
                             .arg(okno->mtbPasywa->RecordCount())
                             .arg(surowych);

        QList<QVariantList> wiersze;
        {
            QSqlQuery q = c->exec(QStringLiteral("SELECT IDSPRAW, ID_QV, ID_VEK, ROK, KWARTAL, ID_BILPOZ, SPOCZ, SKON, FLAG, ID_S_BILPOZ "
                                                 "FROM QVBILJ WHERE IDSPRAW = ?"),
                                  {kIdSpraw});
            while (q.next()) {
                QVariantList r;
                for (int i = 0; i < 10; ++i)
                    r << q.value(i);
                wiersze << r;
            }
        }
        bool zapisane = false;
        bench_wzrost::Naprzemiennie(
            3, [&] { SuroweZapisanie(c, wiersze); },
            [&] {
                zapisane = m->ZapiszPozycje(QStringLiteral("BILJ"), kIdSpraw, 1, StanowiskoPomiaru::kIdQv, QStringLiteral("11"),
                                            QStringLiteral("4"), 0, false);
            },
            wyniki[1]);
        const auto zapisanych = [&] {
            QSqlQuery q = c->exec(QStringLiteral("SELECT COUNT(*), SUM(SPOCZ) FROM QVBILJ WHERE IDSPRAW = ?"), {kIdSpraw});
            q.next();
            return QStringLiteral("%1 rows stored, SPOCZ %2").arg(q.value(0).toInt()).arg(q.value(1).toDouble(), 0, 'f', 2);
        };
        wyniki[1].opis = QStringLiteral("%1, %2").arg(zapisane ? QStringLiteral("done") : QStringLiteral("FAILED"), zapisanych());

        // Nothing was changed: the window writes no row, so neither does the bare side.
        const QString sumySql = QStringLiteral("SELECT P.TYP, SUM(R.SPOCZ), SUM(R.SKON) FROM QVBILJ R JOIN QVBILPOZ P ON P.ID_BILPOZ = "
                                               "R.ID_BILPOZ WHERE R.IDSPRAW = ? GROUP BY P.TYP");
        bench_wzrost::Naprzemiennie(
            3,
            [&] {
                czytajSurowo();
                bench_pomiar::Surowo(c, sumySql, {kIdSpraw});
            },
            [&] { okno->BtnWeryfikujClick(); }, wyniki[2]);
        // Whether the rules ran and what they found: the sheet's rules compare it with the unit's
        // other statements, which the fixture does not hold.
        QSqlQuery bledy = c->exec(QStringLiteral("SELECT COUNT(*) FROM QVBLEDY WHERE IDSPRAW = ?"), {kIdSpraw});
        bledy.next();
        wyniki[2].opis = QStringLiteral("%1, %2, %3 errors found")
                             .arg(OstatniaWeryfikacjaNieWykonana() ? QStringLiteral("NOT VERIFIED") : QStringLiteral("verified"), zapisanych())
                             .arg(bledy.value(0).toInt());
        okno->ZapiszPrzyZamknieciu = false;
        okno->reject();
    }
    ZwolnijModulBil();
    // The verification module the check made holds this workstation's connections.
    ZwolnijModulBledow();
    return wyniki;
}

} // namespace

int main(int argc, char** argv)
{
    return bench_wzrost::UruchomDlaRozmiarow(argc, argv, QStringLiteral("bench_balance_sheet.fdb"), Pomiar, {100, 1000});
}
