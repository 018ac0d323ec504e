// The group report and the merge of partial reports of Rb-27S against their bare aggregates: a group
// of 1,000 member units, each with a current report of 200 rows (200,000 QVD2 rows), and one unit
// with 20 partial reports of 200 rows each. Times LiczZbiorcze (query, rows into MemD2, chapter
// rebuild) against the same statement run through QSqlQuery reading every row, and SumujCzastkowe
// against its own aggregate; best of five alternating runs; SQLite, and Firebird when
// TERAVO_TEST_FIREBIRD names a server. Goal: each ratio at most 1.5.

#include "BenchFirebird.h"
#include "BenchPomiar.h"
#include "BenchUruchomienie.h"
#include "BenchStanowisko.h"

#include "reports/income_expenditure/dmSprawQV_DW.h"
#include "reports/income_expenditure/dmSprawQV_DWPomocnicze.h"

#include "framework/store/SumaGroszySql.h"

#include "core/ui/PokazKomunikat.h"

#include "platform/db/connection/Connection.h"
#include "platform/db/datasets/MemTable.h"
#include "platform/db/datasets/SqlQuery.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QMap>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <functional>

namespace {

constexpr int kGrupa = 90001;
constexpr int kCzlonkow = 1000;
constexpr int kWierszy = 200;
constexpr int kCzastkowych = 20;

// 200 rows of one version: 20 chapters of 10 paragraphs, shifted a little by the unit so that the
// members do not all hold the same classifications.
void Wiersze(QSqlQuery& q, int idSpraw, int idQv, int przesuniecie)
{
    for (int i = 0; i < kWierszy; ++i) {
        const int r = i / 10;
        const QString dzial = QString::number(600 + r * 10);
        const QString rozdzial = dzial + QStringLiteral("%1").arg(r % 10 + 1, 2, 10, QLatin1Char('0'));
        const QString par = QString::number(401 + (i % 10) * 2 + przesuniecie % 3);
        for (const QVariant& v : QVariantList{idSpraw, idQv, 1, QStringLiteral("11"), QStringLiteral("1"), dzial, rozdzial, par,
                                              100.07 + i, 3.5, 12.25})
            q.addBindValue(v);
        if (!q.exec())
            std::printf("insert: %s\n", qPrintable(q.lastError().text()));
    }
}

void Wypelnij(db::Connection* c)
{
    c->startTransaction();
    QSqlQuery rows(c->database());
    rows.prepare(QStringLiteral("INSERT INTO QVD2 (IDSPRAW, ID_QV, ID_VEK, ROK, KWARTAL, DZIAL, ROZDZIAL, STATUS, PAR, PAR4, R1, R4, R9) "
                                "VALUES (?, ?, ?, ?, ?, ?, ?, '0', ?, '', ?, ?, ?)"));
    QSqlQuery akt(c->database());
    akt.prepare(QStringLiteral("INSERT INTO QVSPRAWAKT (ID_QV, ID_VEK, ROK, OKRES, OKRES2, TYPSPR, PODTYP, WERSJA, IDSPRAW, CZAST) "
                               "VALUES (?, 1, '11', '1', 0, 'D', 0, 0, ?, ?)"));
    QSqlQuery grupy(c->database());
    grupy.prepare(QStringLiteral("INSERT INTO QVGRUPS (ID_GRUPY, ID_QV, ROK, OKRES, OKRES2, ID_VEK) VALUES (?, ?, '11', '1', 0, 1)"));
    int idSpraw = 100000;
    for (int i = 0; i < kCzlonkow; ++i) {
        const int idQv = 1000 + i;
        ++idSpraw;
        grupy.addBindValue(kGrupa);
        grupy.addBindValue(idQv);
        grupy.exec();
        akt.addBindValue(idQv);
        akt.addBindValue(idSpraw);
        akt.addBindValue(0);
        akt.exec();
        Wiersze(rows, idSpraw, idQv, i);
    }
    for (int czast = 1; czast <= kCzastkowych; ++czast) {
        ++idSpraw;
        akt.addBindValue(StanowiskoPomiaru::kIdQv);
        akt.addBindValue(idSpraw);
        akt.addBindValue(czast);
        akt.exec();
        Wiersze(rows, idSpraw, StanowiskoPomiaru::kIdQv, czast);
    }
    c->commit();
}

using bench_pomiar::Najlepszy;
using bench_pomiar::Surowo;

void Pomiar(const QString& nazwa, const QString& plik, bool serwer, const db::FirebirdSettings& ustawienia)
{
    StanowiskoPomiaru st(plik, serwer, ustawienia);
    db::Connection* c = st.Baza();
    QElapsedTimer t;
    t.start();
    Wypelnij(c);
    std::printf("%s: %d QVD2 rows made in %.1f s\n", qPrintable(nazwa), (kCzlonkow + kCzastkowych) * kWierszy, t.nsecsElapsed() / 1e9);
    st.WybierzJednostke(kGrupa);

    if (!UtworzModulDW())
        return;
    TdtmSprawQV_DW* m = dtmSprawQV_DW;
    QString zbiorcze = dw::TekstLiczZbiorcze(m->rxqrLiczZbior->SQL(), QStringLiteral("D"), c->isServer());
    zbiorcze.replace(QStringLiteral("%QVDW2"), QStringLiteral("QVD2"));
    // The bare statement binds by position, in the order the names appear.
    const QList<QPair<QString, QVariant>> nazwy{{":RokOkres", QStringLiteral("111")}, {":Rok", QStringLiteral("11")},
                                                {":Kwartal", QStringLiteral("1")},   {":IdVEK", 1},
                                                {":GrupaQV", kGrupa},                {":CZAST", 0}};
    QMap<int, QVariant> wgMiejsca;
    for (const auto& [nazwa, wartosc] : nazwy) {
        const int miejsce = int(zbiorcze.indexOf(nazwa));
        wgMiejsca.insert(miejsce, wartosc);
        zbiorcze.replace(miejsce, nazwa.size(), QString(nazwa.size(), u' ').replace(0, 1, u'?'));
    }
    const QVariantList parametryZbiorczego = wgMiejsca.values();
    QStringList sumy;
    for (const QString& k : dw::KolumnyKwot(QStringLiteral("D")))
        sumy << SumaGroszySql(*c, QStringLiteral("q.") + k) + QStringLiteral(" AS ") + k;
    sumy << QStringLiteral("MAX(CASE WHEN %1(q.UWAGI) > 0 THEN 1 ELSE 0 END) AS ZUWAGAMI")
                .arg(c->isServer() ? QStringLiteral("CHAR_LENGTH") : QStringLiteral("LENGTH"));
    const QString czastkowe =
        QStringLiteral("SELECT q.DZIAL, q.ROZDZIAL, q.PAR, q.PAR4, ") + sumy.join(QStringLiteral(", ")) +
        QStringLiteral(" FROM QVD2 q JOIN QVSPRAWAKT a ON a.IDSPRAW = q.IDSPRAW WHERE a.CZAST <> 0 AND a.ID_QV = ? AND a.TYPSPR = ? "
                       "AND a.ROK = ? AND a.OKRES = ? AND a.OKRES2 = ? AND a.WERSJA >= 0 AND q.STATUS = '0' "
                       "GROUP BY q.DZIAL, q.ROZDZIAL, q.PAR, q.PAR4");
    const QVariantList parametryCzastkowych{StanowiskoPomiaru::kIdQv, QStringLiteral("D"), QStringLiteral("11"), QStringLiteral("1"), 0};

    double tZbiorcze = 1e9, tSurowe = 1e9, tSumuj = 1e9, tSuroweSumuj = 1e9;
    int wierszeZbiorczego = 0, wierszeSurowe = 0, wierszeSumy = 0, wierszeSuroweSumy = 0;
    // Each bare statement's number of columns, found once outside the timing: asked for it, the
    // server's driver looks every scaled column up in the catalogue, which the program's reads do
    // not pay.
    const auto kolumny = [c](const QString& sql, const QVariantList& wartosci) {
        QSqlQuery q(c->database());
        return bench_pomiar::Uruchom(q, sql, wartosci) ? q.record().count() : -1;
    };
    const int kolumnZbiorczego = kolumny(zbiorcze, parametryZbiorczego), kolumnCzastkowych = kolumny(czastkowe, parametryCzastkowych);
    // The two sides by turns, the side that goes first alternating.
    bench_pomiar::NaPrzemian(5, [&] {
        Najlepszy([&] { wierszeSurowe = Surowo(c, zbiorcze, parametryZbiorczego, kolumnZbiorczego); }, &tSurowe);
        Najlepszy([&] { wierszeSuroweSumy = Surowo(c, czastkowe, parametryCzastkowych, kolumnCzastkowych); }, &tSuroweSumuj);
    }, [&] {
        Najlepszy([&] {
            m->LiczZbiorcze(QStringLiteral("D"), 0);
            wierszeZbiorczego = m->MemD2->RecordCount();
        }, &tZbiorcze);
        Najlepszy([&] {
            m->SumujCzastkowe(QStringLiteral("D"), 1, StanowiskoPomiaru::kIdQv, QStringLiteral("11"), QStringLiteral("1"), 0);
            wierszeSumy = m->MemD2->RecordCount();
        }, &tSumuj);
    });
    std::printf("%s LiczZbiorcze: %d rows, %.3f s; bare aggregate: %d rows, %.3f s; ratio %.2f %s\n",
                qPrintable(nazwa), wierszeZbiorczego, tZbiorcze, wierszeSurowe, tSurowe, tZbiorcze / tSurowe,
                bench_pomiar::CelIlorazu(tZbiorcze / tSurowe, "at most 1.5").constData());
    std::printf("%s SumujCzastkowe (%d partials): %d rows, %.3f s; bare aggregate: %d rows, %.3f s; ratio %.2f %s\n",
                qPrintable(nazwa), kCzastkowych, wierszeSumy, tSumuj, wierszeSuroweSumy, tSuroweSumuj, tSumuj / tSuroweSumuj,
                bench_pomiar::CelIlorazu(tSumuj / tSuroweSumuj, "at most 1.5").constData());
    ZwolnijModulDW();
}

} // namespace

int main(int argc, char** argv)
{
    return bench_uruchomienie::UruchomNaObuSilnikach(argc, argv, QStringLiteral("bench_dw_sums.fdb"), Pomiar);
}
