// The opening of an open Rb-50 group report against its bare work: a group of 500 members, each with
// a current Rb-50 of 300 rows of one budget part (and the chapters' control rows). Times the steps
// of the opening that grow with the group (LiczZbiorczeRB50, the second load of the rows into the
// window and LiczSumy over them) against the same aggregate read bare through QSqlQuery plus as many
// rows inserted by one prepared statement in one transaction; best of five alternating runs; SQLite,
// and Firebird when TERAVO_TEST_FIREBIRD names a server. Goal: at most 2.

#include "BenchFirebird.h"
#include "BenchGrupa.h"
#include "BenchPomiar.h"
#include "BenchUruchomienie.h"
#include "BenchStanowisko.h"

#include "reports/rb3x/RejestracjaRb3x.h"
#include "reports/rb3x/dmSprawQV_RB.h"
#include "reports/rb3x/rb50/FrmInpRB50QV.h"

#include "framework/forms/dmInpQV.h"
#include "framework/store/SumaGroszySql.h"

#include "platform/db/connection/Connection.h"
#include "platform/db/datasets/MemTable.h"

#include <QElapsedTimer>
#include <QSqlError>
#include <QSqlQuery>

#include <cstdio>

namespace {

constexpr int kGrupa = 90001;
// 500 members; TERAVO_BENCH_CZLONKOW names another number for a quick look at a slow server.
const int kCzlonkow = qEnvironmentVariableIsSet("TERAVO_BENCH_CZLONKOW") ? qEnvironmentVariableIntValue("TERAVO_BENCH_CZLONKOW") : 500;
constexpr int kWierszy = 300;   // position rows of a member: 30 chapters of 10 paragraphs
constexpr int kIdSprawGrupy = 99999;

void Wypelnij(db::Connection* c)
{
    c->startTransaction();
    QSqlQuery rows(c->database());
    rows.prepare(QStringLiteral("INSERT INTO QVRB50 (IDSPRAW, ID_QV, ID_VEK, ROK, KWARTAL, CZESC, SYMBOL, KODN, KOD, DZIAL, ROZDZIAL, STATUS, "
                                "PAR, PAR4, KW1, KW2) VALUES (?, ?, 1, '11', '1', '85', 'W', 'G', 'x', ?, ?, ?, ?, ?, ?, ?)"));
    bench_grupa::WstawGrupe(c, QStringLiteral("RB50"), QStringLiteral("85"), kGrupa, kIdSprawGrupy, kCzlonkow, [&](int idSpraw, int idQv, int i) {
        auto dodaj = [](QSqlQuery& q, const QVariantList& w) { bench_pomiar::Wstaw(q, w); };
        for (int r = 0; r < kWierszy / 10; ++r) {
            const QString dzial = QString::number(600 + r);
            const QString rozdzial = dzial + QStringLiteral("01");
            dodaj(rows, {idSpraw, idQv, dzial, rozdzial, QStringLiteral("1"), QStringLiteral("1"), QVariant(), 99, 99});
            for (int p = 0; p < 10; ++p)
                dodaj(rows, {idSpraw, idQv, dzial, rozdzial, QStringLiteral("0"), QString::number(401 + p * 3), QString::number(p % 2),
                             1.01 + p + i % 7, 0.5 + p});
        }
    });
    c->commit();
}

using bench_pomiar::Najlepszy;
using bench_pomiar::Surowo;

// The bare yardstick: the aggregate read whole, then as many rows inserted by one prepared statement
// in one transaction (and taken away again).
int SuroweOtwarcie(db::Connection* c, const QString& sql, const QVariantList& parametry)
{
    const int n = Surowo(c, sql, parametry);
    c->startTransaction();
    QSqlQuery w(c->database());
    w.prepare(QStringLiteral("INSERT INTO QVRB50 (IDSPRAW, ID_QV, ID_VEK, ROK, KWARTAL, CZESC, SYMBOL, KODN, KOD, DZIAL, ROZDZIAL, STATUS, "
                             "PAR, PAR4, KW1, KW2) VALUES (?, ?, 1, '11', '1', '85', 'W', 'G', 'x', '600', '60001', '0', ?, '0', 1, 1)"));
    for (int i = 0; i < n; ++i) {
        w.addBindValue(-1);
        w.addBindValue(kGrupa);
        w.addBindValue(QString::number(i));
        w.exec();
    }
    c->exec(QStringLiteral("DELETE FROM QVRB50 WHERE IDSPRAW = -1"));
    c->commit();
    return n;
}

void Pomiar(const QString& nazwa, const QString& plik, bool serwer, const db::FirebirdSettings& ustawienia)
{
    StanowiskoPomiaru st(plik, serwer, ustawienia);
    db::Connection* c = st.Baza();
    QElapsedTimer t;
    t.start();
    Wypelnij(c);
    std::printf("%s: %d QVRB50 rows made in %.1f s\n", qPrintable(nazwa), kCzlonkow * (kWierszy + kWierszy / 10), t.nsecsElapsed() / 1e9);
    st.WybierzJednostke(kGrupa);

    ZarejestrujRb3x();
    if (!UtworzModulRB() || !UtworzModulInp())
        return;
    TdtmSprawQV_RB* m = dtmSprawQV_RB;
    m->OtworzPlanBiezacy(QStringLiteral("RB50"));
    m->WczytajWersje(QStringLiteral("RB50"), 0);
    auto forma = std::make_unique<TfrmInpRB50QV>();
    forma->MozeModyfikowac = true;
    forma->Przygotuj(false);

    QStringList sumy;
    for (const char* k : {"KW1", "KW2"})
        sumy << SumaGroszySql(*c, QStringLiteral("S.") + QLatin1String(k));
    // The members as the program finds them in each mode: a join on the server, a set in the file.
    const QString grupa = QStringLiteral("SELECT DISTINCT G.ID_QV FROM QVGRUPS G WHERE G.ID_GRUPY = ? AND G.ROK = ? AND G.OKRES = ?");
    const QString surowe =
        serwer ? QStringLiteral("SELECT S.SYMBOL, S.KODN, S.DZIAL, S.ROZDZIAL, S.PAR, S.PAR4, MIN(S.KOD), %1 FROM QVRB50 S "
                                "JOIN QVSPRAWAKT M ON M.IDSPRAW = S.IDSPRAW JOIN (%2) C ON C.ID_QV = S.ID_QV WHERE S.ROK = ? AND S.KWARTAL = ? "
                                "AND S.ID_VEK = ? AND S.CZESC = ? AND S.STATUS = '0' GROUP BY S.SYMBOL, S.KODN, S.DZIAL, S.ROZDZIAL, S.PAR, S.PAR4")
                     .arg(sumy.join(QStringLiteral(", ")), grupa)
               : QStringLiteral("SELECT S.SYMBOL, S.KODN, S.DZIAL, S.ROZDZIAL, S.PAR, S.PAR4, MIN(S.KOD), %1 FROM QVRB50 S "
                                "JOIN QVSPRAWAKT M ON M.IDSPRAW = S.IDSPRAW WHERE S.ROK = ? AND S.KWARTAL = ? AND S.ID_VEK = ? AND S.CZESC = ? "
                                "AND S.STATUS = '0' AND S.ID_QV IN (%2) GROUP BY S.SYMBOL, S.KODN, S.DZIAL, S.ROZDZIAL, S.PAR, S.PAR4")
                     .arg(sumy.join(QStringLiteral(", ")), grupa);
    const QVariantList okres{QStringLiteral("11"), QStringLiteral("1"), 1, QStringLiteral("85")};
    const QVariantList czlonkowie{kGrupa, QStringLiteral("11"), QStringLiteral("1")};
    const QVariantList parametry = serwer ? czlonkowie + okres : okres + czlonkowie;

    double tForma = 1e9, tSurowe = 1e9;
    int wierszeSurowe = 0, wierszeFormy = 0;
    QString kontrolny;
    for (int proba = 0; proba < 5; ++proba) {
        Najlepszy([&] { wierszeSurowe = SuroweOtwarcie(c, surowe, parametry); }, &tSurowe);
        Najlepszy([&] {
            m->LiczZbiorczeRB50();
            forma->WczytajDaneDoZakladek(true);
            forma->LiczSumy(false);
        }, &tForma);
        forma->InpRB50->SetFiltered(false);
        wierszeFormy = forma->InpRB50->RecordCount();
        forma->InpRB50->SetFiltered(true);
    }
    forma->UstawSekcjeStrony(3);
    forma->InpRB50->First();
    if (!forma->InpRB50SUM->IsEmpty())
        kontrolny = forma->InpRB50SUM->FieldByName(QStringLiteral("APAR")).AsString() + QStringLiteral(" / ") +
                    QString::number(forma->InpRB50SUM->FieldByName(QStringLiteral("AKW1")).AsFloat(), 'f', 2);
    std::printf("%s opening of the group report: %d rows, first control row %s, %.3f s; bare aggregate and inserts: %d rows, %.3f s; "
                "ratio %.2f %s\n",
                qPrintable(nazwa), wierszeFormy, qPrintable(kontrolny), tForma, wierszeSurowe, tSurowe, tForma / tSurowe,
                bench_pomiar::CelIlorazu(tForma / tSurowe, "at most 2").constData());
    forma.reset();
    ZwolnijModulRB();
}

} // namespace

int main(int argc, char** argv)
{
    return bench_uruchomienie::UruchomNaObuSilnikach(argc, argv, QStringLiteral("bench_rb50_group.fdb"), Pomiar);
}
