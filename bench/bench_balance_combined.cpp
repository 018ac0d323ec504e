// The rebuild of a combined balance sheet against its bare aggregate: a group of 1,000 members,
// each with a current unit sheet of 150 rows (150,000 QVBILJ rows) and a remarks row. Times
// PrzeliczBilansLaczny (the aggregate read, its rows into MemBILL, the remarks gathered) beside the
// same aggregate statement run bare through QSqlQuery with every row read. Best of three
// alternating runs; SQLite, and Firebird when TERAVO_TEST_FIREBIRD names a server. Goal on SQLite:
// ratio at most 1.5.

#include "BenchBilans.h"
#include "BenchPomiar.h"
#include "BenchStanowisko.h"
#include "BenchUruchomienie.h"

#include "reports/balance/sheet/dmSprLaczneQV.h"
#include "reports/balance/sheet/dmSprawQV_Bil.h"

#include "core/data/FQutilsSprawozdania.h"

#include "platform/db/connection/Connection.h"
#include "platform/db/datasets/MemTable.h"

#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>

#include <cstdio>

namespace bench_balance_combined {

// The group's number stays clear of the members', which run from 1000 to 1999 in the same ID_QV
// column.
constexpr int kGrupa = 90001;
constexpr int kCzlonkow = 1000;
constexpr int kPozycji = 150;

using bench_pomiar::Wstaw;

// The annual period of 2011 with the group chosen; the year's positions, the members and their sheets.
void Wypelnij(db::Connection* c, db::MemTable& stan)
{
    // Quarter 4 and the closing date of 2011 must agree with the '4' and '11' written into the
    // statements below. Pomiar creates the modules after this, so they find the period and the
    // group already set.
    stan.Edit();
    stan.FieldByName(QStringLiteral("OKRES")).SetAsString(QStringLiteral("4"));
    stan.FieldByName(QStringLiteral("DKON")).SetAsDate(QDate(2011, 12, 31));
    stan.FieldByName(QStringLiteral("ID_QV")).SetAsInteger(kGrupa);
    stan.Post();
    c->startTransaction();
    // The row loop indexes this list up to kPozycji - 1, so it needs at least that many positions.
    const QList<int> pozycje = bench_bilans::WstawPozycjeBilansu(c, kPozycji);
    QSqlQuery obs(c->database()), grupy(c->database()), akt(c->database()), naglowek(c->database()), wiersz(c->database()),
        uwagi(c->database());
    obs.prepare(QStringLiteral("INSERT INTO QVOBS (ROK, OKRES, OKRES2, ID_QV, ID_VEK, REGON, NAZWA, TYP_QV) VALUES ('11', '4', 0, ?, 1, ?, ?, ?)"));
    grupy.prepare(QStringLiteral("INSERT INTO QVGRUPS (ID_GRUPY, ID_QV, ROK, OKRES, OKRES2, ID_VEK) VALUES (?, ?, '11', '4', 0, 1)"));
    akt.prepare(QStringLiteral("INSERT INTO QVSPRAWAKT (ID_QV, ID_VEK, ROK, OKRES, OKRES2, TYPSPR, PODTYP, WERSJA, IDSPRAW, CZAST) "
                               "VALUES (?, 1, '11', '4', 0, ?, 0, 0, ?, 0)"));
    naglowek.prepare(QStringLiteral("INSERT INTO QVSPRAWOZD (IDSPRAW, ID_QV, ID_VEK, ROK, OKRES, OKRES2, TYPSPR, PODTYP, WERSJA, CZAST, "
                                    "NoData) VALUES (?, ?, 1, '11', '4', 0, ?, 0, 0, 0, 'N')"));
    wiersz.prepare(QStringLiteral("INSERT INTO QVBILJ (IDSPRAW, ID_QV, ID_VEK, ROK, KWARTAL, ID_BILPOZ, SPOCZ, SKON, FLAG, ID_S_BILPOZ) "
                                  "VALUES (?, ?, 1, '11', '4', ?, ?, ?, 'G', ?)"));
    uwagi.prepare(QStringLiteral("INSERT INTO QVUWAGI (IDSPRAW, ID_QV, ID_VEK, ROK, KWARTAL, TYPSPR, IDU, UWAGIA1, UwagiF1) "
                                 "VALUES (?, ?, 1, '11', '4', 'BILJ', 1, ?, ?)"));
    Wstaw(obs, {kGrupa, QStringLiteral("900010000"), QStringLiteral("Grupa szkół"), QStringLiteral("G")});
    // The group gets a header and a current version but no QVBILJ rows; its figures are to come
    // from the members. Its report is 100000, the members' are 100001 to 101000.
    Wstaw(naglowek, {100000, kGrupa, QStringLiteral("BILL")});
    Wstaw(akt, {kGrupa, QStringLiteral("BILL"), 100000});
    for (int i = 0; i < kCzlonkow; ++i) {
        const int idQv = 1000 + i, idSpraw = 100001 + i;
        Wstaw(obs, {idQv, QStringLiteral("%1").arg(100000000 + i), QStringLiteral("Szkoła nr %1").arg(i), QStringLiteral("J")});
        Wstaw(grupy, {kGrupa, idQv});
        Wstaw(naglowek, {idSpraw, idQv, QStringLiteral("BILJ")});
        Wstaw(akt, {idQv, QStringLiteral("BILJ"), idSpraw});
        // SPOCZ depends on the position alone and SKON on the member alone. Summed over all 1,000
        // members, SKON comes to 1000 * 200.02 + 499500 = 699520.00 at every position, a figure to
        // hold against the printed one.
        for (int p = 0; p < kPozycji; ++p)
            Wstaw(wiersz, {idSpraw, idQv, pozycje[p], 100.01 + p, 200.02 + i, p + 1});
        // Ten members, u0, u100 and so on to u900, have a remark text, the others a null one. The
        // amounts of 0.5 add up to 500.00.
        Wstaw(uwagi, {idSpraw, idQv, i % 100 == 0 ? QStringLiteral("u%1").arg(i) : QString(), 0.5});
    }
    c->commit();
}

using bench_pomiar::Najlepszy;

void Pomiar(const QString& nazwa, const QString& plik, bool serwer, const db::FirebirdSettings& ustawienia)
{
    StanowiskoPomiaru st(plik, serwer, ustawienia);
    db::Connection* c = st.Baza();
    Wypelnij(c, *st.Modul().MemMain());
    // The module pointers used below are read after both modules have been created; if either
    // fails, no result line is printed.
    if (!UtworzModulBil() || !UtworzModulSprLaczne(kGrupa))
        return;
    TdtmSprawQV_Bil* m = dtmSprawQV_Bil;
    TdtmSprLaczne* l = dtmSprLaczne;
    m->WczytajWersje(QStringLiteral("BILL"), 0);
    // Statement and parameters come from the module itself, so a change to its aggregate reaches
    // the bare side too. Both are fetched before the timing starts.
    const QString sql = TdtmSprLaczne::ZapytanieSumy(*c);
    const QVariantMap parametry = l->ParametryGrupy();
    double tPrzelicz = 1e9, tSurowe = 1e9;
    int surowych = 0;
    for (int proba = 0; proba < 3; ++proba) {
        Najlepszy([&] { surowych = bench_pomiar::SurowoZNazwami(c, sql, parametry); }, &tSurowe);
        // Set again before each run and outside the timed call, so that no run depends on the
        // state the previous one left.
        BilansLacznyDoPrzeliczenia = true;
        Najlepszy([&] { l->PrzeliczBilansLaczny(); }, &tPrzelicz);
    }
    // Moves to the last combined row, whose SKON is printed as a control figure.
    m->MemBILL->Last();
    std::printf("%s PrzeliczBilansLaczny: %d combined rows (last SKON %.2f), remark \"%s\" of %.2f, %.3f s; bare aggregate: %d rows, "
                "%.3f s; ratio %.2f %s\n",
                qPrintable(nazwa), m->MemBILL->RecordCount(), m->MemBILL->FieldByName(QStringLiteral("SKON")).AsFloat(),
                qPrintable(m->MemUwagi->FieldByName(QStringLiteral("UWAGIA1")).AsString().left(20)),
                m->MemUwagi->FieldByName(QStringLiteral("UwagiF1")).AsFloat(), tPrzelicz, surowych, tSurowe, tPrzelicz / tSurowe,
                bench_pomiar::CelIlorazu(tPrzelicz / tSurowe, "on SQLite: at most 1.5").constData());
    // Released in the reverse order of creation, while the stand and its connection still exist.
    ZwolnijModulSprLaczne();
    ZwolnijModulBil();
}

} // namespace bench_balance_combined

int main(int argc, char** argv)
{
    // Pomiar is called with the file and server settings of the engine being run and builds its
    // own data there.
    return bench_uruchomienie::UruchomNaObuSilnikach(argc, argv, QStringLiteral("bench_balance_combined.fdb"),
                                                     bench_balance_combined::Pomiar);
}
