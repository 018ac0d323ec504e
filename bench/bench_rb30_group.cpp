// The Rb-30 of a group of units against its bare aggregate: a group of 1,000 members, each with a
// current Rb-30 of 60 rows (40 paragraph rows, 20 fixed rows) of the group's classification. Times
// PrzeliczGrupowe of the Rb-30 window (SumujGrupe, the tabs filled from memRB3xZbior and their totals
// recomputed) against the same aggregate run through QSqlQuery reading every row; best of five
// alternating runs; SQLite, and Firebird when TERAVO_TEST_FIREBIRD names a server. Goal: at most 1.5.

#include "BenchFirebird.h"
#include "BenchGrupa.h"
#include "BenchPomiar.h"
#include "BenchUruchomienie.h"
#include "BenchStanowisko.h"

#include "reports/rb3x/FrmInpRB30QV.h"
#include "reports/rb3x/RejestracjaRb3x.h"
#include "reports/rb3x/dmSprawQV_RB.h"

#include "framework/forms/dmInpQV.h"

#include "platform/db/connection/Connection.h"
#include "platform/db/datasets/MemTable.h"
#include "platform/db/datasets/SqlQuery.h"

#include <QElapsedTimer>
#include <QSqlError>
#include <QSqlQuery>

#include <cstdio>

namespace {

// Used both as the group number (ID_GRUPY) and as the group's own unit number (ID_QV), so it must
// stay clear of the member units, which run from 1001 to 2000.
constexpr int kGrupa = 90001;
constexpr int kCzlonkow = 1000;

// KOD and PAR of the rows that every member has alike. There are 20 pairs, and with the 40
// paragraph rows they make the 60 a member that Pomiar prints, so a change here has to be carried
// to that figure.
const char* const kStale[][2] = {{"K", "100"}, {"H", "0"},   {"K", "110"}, {"L", "190"}, {"P", "100"}, {"N", "0"},   {"P", "110"},
                                 {"P", "120"}, {"P", "130"}, {"S", "190"}, {"W", "010"}, {"W", "020"}, {"W", "030"}, {"W", "040"},
                                 {"W", "070"}, {"U", "100"}, {"U", "201"}, {"U", "202"}, {"Z", "100"}, {"Z", "101"}};

// Fills four tables so that they agree: the plan row and the current report entry of a member
// share its PODTYP, and the entry and its QVRB30 rows share its IDSPRAW.
void Wypelnij(db::Connection* c)
{
    // One transaction holds all the inserts, as a commit for each of the 60,000 rows would
    // dominate the filling time.
    c->startTransaction();
    QSqlQuery rows(c->database());
    rows.prepare(QStringLiteral("INSERT INTO QVRB30 (IDSPRAW, ID_QV, ID_VEK, ROK, KWARTAL, RODZ, DZIAL, ROZDZIAL, KOD, PAR, R1, R4, R5, "
                                "PAR4) VALUES (?, ?, 1, '11', '1', '12', '750', '75023', ?, ?, ?, ?, 0, ?)"));
    QSqlQuery akt(c->database());
    akt.prepare(QStringLiteral("INSERT INTO QVSPRAWAKT (ID_QV, ID_VEK, ROK, OKRES, OKRES2, TYPSPR, PODTYP, WERSJA, IDSPRAW, CZAST) "
                               "VALUES (?, 1, '11', '1', 0, 'RB30', ?, 0, ?, 0)"));
    QSqlQuery plan(c->database());
    plan.prepare(QStringLiteral("INSERT INTO QVSPRAWPLAN (PODTYP, ID_VEK, ID_QV, ROK, KWARTAL, OKRES2, TYPSPR, DZIAL, ROZDZIAL, VAL1, IVAL4) "
                                "VALUES (?, 1, ?, '11', '1', 0, 'RB30', '750', '75023', '12', 0)"));
    QSqlQuery grupy(c->database());
    grupy.prepare(QStringLiteral("INSERT INTO QVGRUPS (ID_GRUPY, ID_QV, ROK, OKRES, OKRES2, ID_VEK) VALUES (?, ?, '11', '1', 0, 1)"));
    // Values are bound by position, so the list must keep the order of the placeholders. R4 is
    // half of R1 (20.02 gives 10.01), and R5 is a constant in the statement.
    auto wiersz = [&](int idSpraw, int idQv, const QString& kod, const QString& par, double r1, const QString& par4) {
        for (const QVariant& v : QVariantList{idSpraw, idQv, kod, par, r1, r1 / 2, par4})
            rows.addBindValue(v);
        if (!rows.exec())
            std::printf("insert: %s\n", qPrintable(rows.lastError().text()));
    };
    // Pass 0 writes the plan row of the group itself and nothing more; passes 1 to 1000 write the
    // members. Member 1 is unit 1001 with PODTYP 500001 and report 100001.
    for (int i = 0; i <= kCzlonkow; ++i) {
        const int idQv = i == 0 ? kGrupa : 1000 + i;
        const int podtyp = 500000 + i;
        plan.addBindValue(podtyp);
        plan.addBindValue(idQv);
        plan.exec();
        if (i == 0)
            continue;
        const int idSpraw = 100000 + i;
        grupy.addBindValue(kGrupa);
        grupy.addBindValue(idQv);
        grupy.exec();
        akt.addBindValue(idQv);
        akt.addBindValue(podtyp);
        akt.addBindValue(idSpraw);
        akt.exec();
        for (int p = 0; p < 20; ++p) {
            // The remainder of i varies the paragraphs between members, so their rows coincide
            // only in part. From p = 17 the number has four digits and is cut to three: 1000, 1001
            // and 1002 all become 100.
            wiersz(idSpraw, idQv, QStringLiteral("G"), QString::number(830 + p * 10 + i % 3).left(3), 10.01 + p, QStringLiteral("0"));
            // The step of 2 keeps a member's paragraphs distinct, while the shift by i % 5
            // overlaps other members: 403 comes from p = 1 with PAR4 1 and from p = 0, shifted by
            // 2, with PAR4 0.
            wiersz(idSpraw, idQv, QStringLiteral("M"), QString::number(401 + p * 2 + i % 5), 20.02 + p, QString::number(p % 2));
        }
        for (const auto& s : kStale)
            wiersz(idSpraw, idQv, QLatin1String(s[0]), QLatin1String(s[1]), 1.5, QString());
    }
    c->commit();
}

using bench_pomiar::Najlepszy;

void Pomiar(const QString& nazwa, const QString& plik, bool serwer, const db::FirebirdSettings& ustawienia)
{
    StanowiskoPomiaru st(plik, serwer, ustawienia);
    db::Connection* c = st.Baza();
    QElapsedTimer t;
    t.start();
    Wypelnij(c);
    std::printf("%s: %d QVRB30 rows made in %.1f s\n", qPrintable(nazwa), kCzlonkow * 60, t.nsecsElapsed() / 1e9);
    // The group is chosen before the modules and the window are created, and its rows are already
    // in place.
    st.WybierzJednostke(kGrupa);

    ZarejestrujRb3x();
    if (!UtworzModulRB() || !UtworzModulInp())
        return;
    TdtmSprawQV_RB* m = dtmSprawQV_RB;
    m->OtworzPlanBiezacy(QStringLiteral("RB30"));
    auto forma = std::make_unique<TfrmInpRB30QV>();
    forma->MozeModyfikowac = true;

    // The bare statement and its parameters are built once, outside the timed runs.
    const bench_grupa::SumyRozdzialuRb3x surowe =
        bench_grupa::SuroweSumyRozdzialuRb3x(*c, QStringLiteral("QVRB30"), QStringLiteral("RB30"), QStringLiteral("750"), QStringLiteral("75023"), kGrupa);

    // The start value is far above a real run, so the first one replaces it.
    double tForma = 1e9, tSurowe = 1e9;
    int wierszeSurowe = 0, wierszeZbioru = 0;
    for (int proba = 0; proba < 5; ++proba) {
        Najlepszy([&] { wierszeSurowe = bench_pomiar::SurowoZNazwami(c, surowe.sql, surowe.parametry); }, &tSurowe);
        Najlepszy([&] {
            forma->PrzeliczGrupowe(false);
            wierszeZbioru = m->memRB3xZbior->RecordCount();
        }, &tForma);
    }
    // Read after the timing, as a sample of the recomputed tab; it stays empty when A1 has no H
    // row.
    QString h;
    if (forma->TblA1->Locate(QStringLiteral("KOD"), QStringLiteral("H")))
        h = forma->TblA1->FieldByName(QStringLiteral("PAR")).AsString() + QStringLiteral(" / ") +
            QString::number(forma->TblA1->FieldByName(QStringLiteral("R1")).AsFloat(), 'f', 2);
    std::printf("%s PrzeliczGrupowe: %d summed rows, H %s, %.3f s; bare aggregate: %d rows, %.3f s; ratio %.2f %s\n",
                qPrintable(nazwa), wierszeZbioru, qPrintable(h), tForma, wierszeSurowe, tSurowe, tForma / tSurowe,
                bench_pomiar::CelIlorazu(tForma / tSurowe, "at most 1.5").constData());
    // The window is destroyed while the module it works with still exists; m must not be used
    // after the release.
    forma.reset();
    ZwolnijModulRB();
}

} // namespace

int main(int argc, char** argv)
{
    return bench_uruchomienie::UruchomNaObuSilnikach(argc, argv, QStringLiteral("bench_rb30_group.fdb"), Pomiar);
}
