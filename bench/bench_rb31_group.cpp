// The Rb-31 of a group of units against its bare aggregate: a group of 100, 1,000 and 3,000
// members, each with a current Rb-31 of 64 rows (40 paragraph rows of income and expenditure, 24
// fixed rows) of the group's classification. Times PrzeliczGrupowe of the Rb-31 window (SumujGrupe,
// the tabs filled from memRB3xZbior and their totals recomputed) against the same aggregate run
// through QSqlQuery reading every row; best of five alternating runs; SQLite, and Firebird when
// TERAVO_TEST_FIREBIRD names a server. Goal: at most 1.5; the growth from 1,000 to 3,000 members at
// most 3.3.

#include "BenchGrupa.h"
#include "BenchPomiar.h"
#include "BenchStanowisko.h"
#include "BenchWzrost.h"

#include "reports/rb3x/RejestracjaRb3x.h"
#include "reports/rb3x/dmSprawQV_RB.h"
#include "reports/rb3x/rb31_32/FrmInpRB31QV.h"

#include "framework/forms/dmInpQV.h"

#include "platform/db/connection/Connection.h"
#include "platform/db/datasets/MemTable.h"

#include <QSqlQuery>

#include <memory>

namespace {

constexpr int kGrupa = 90001;
constexpr int kIdSprawGrupy = 99999;

// The fixed rows of the Rb-31 tabs: the totals and control rows of A1 and B1, C, D, E and F.
const char* const kStale[][2] = {{"K", "100"}, {"H", "0"},   {"P", "100"}, {"N", "0"},   {"S", "100"}, {"Q", "110"},
                                 {"Q", "111"}, {"Q", "120"}, {"R", "200"}, {"R", "210"}, {"R", "100"}, {"R", "110"},
                                 {"T", "100"}, {"T", "200"}, {"T", "120"}, {"T", "130"}, {"T", "140"}, {"T", "210"},
                                 {"W", "010"}, {"W", "020"}, {"W", "030"}, {"W", "040"}, {"W", "070"}, {"Z", "100"}};

void Wypelnij(db::Connection* c, int czlonkow)
{
    c->startTransaction();
    QSqlQuery rows(c->database());
    rows.prepare(QStringLiteral("INSERT INTO QVRB31 (IDSPRAW, ID_QV, ID_VEK, ROK, KWARTAL, RODZ, DZIAL, ROZDZIAL, KOD, PAR, R1, R4, R5, "
                                "PAR4) VALUES (?, ?, 1, '11', '1', '12', '801', '80101', ?, ?, ?, ?, 0, ?)"));
    const auto wiersz = [&](int idSpraw, int idQv, const QString& kod, const QString& par, double r1, const QString& par4) {
        bench_pomiar::Wstaw(rows, {idSpraw, idQv, kod, par, r1, r1 / 2, par4});
    };
    bench_grupa::WstawGrupe(c, QStringLiteral("RB31"), QString(), kGrupa, kIdSprawGrupy, czlonkow, [&](int idSpraw, int idQv, int i) {
        for (int p = 0; p < 20; ++p) {
            wiersz(idSpraw, idQv, QStringLiteral("G"), QString::number(830 + p * 10 + i % 3).left(3), 10.01 + p, QStringLiteral("0"));
            wiersz(idSpraw, idQv, QStringLiteral("M"), QString::number(401 + p * 2 + i % 5), 20.02 + p, QString::number(p % 2));
        }
        for (const auto& s : kStale)
            wiersz(idSpraw, idQv, QLatin1String(s[0]), QLatin1String(s[1]), 1.5, QString());
    });
    // The group's classification, by which its members' rows are chosen.
    c->exec(QStringLiteral("UPDATE QVSPRAWPLAN SET DZIAL = '801', ROZDZIAL = '80101', VAL1 = '12' WHERE TYPSPR = 'RB31'"));
    c->commit();
}

QList<bench_wzrost::Wynik> Pomiar(const QString&, const QString& plik, bool serwer, const db::FirebirdSettings& ustawienia, int czlonkow)
{
    bench_wzrost::Wynik wynik;
    wynik.co = QStringLiteral("Rb-31 PrzeliczGrupowe");
    StanowiskoPomiaru st(plik, serwer, ustawienia);
    db::Connection* c = st.Baza();
    Wypelnij(c, czlonkow);
    st.WybierzJednostke(kGrupa);

    ZarejestrujRb3x();
    if (!UtworzModulRB() || !UtworzModulInp())
        return {};
    TdtmSprawQV_RB* m = dtmSprawQV_RB;
    m->OtworzPlanBiezacy(QStringLiteral("RB31"));
    auto forma = std::make_unique<TfrmInpRB31QV>();
    forma->MozeModyfikowac = true;

    const bench_grupa::SumyRozdzialuRb3x surowe =
        bench_grupa::SuroweSumyRozdzialuRb3x(*c, QStringLiteral("QVRB31"), QStringLiteral("RB31"), QStringLiteral("801"), QStringLiteral("80101"), kGrupa);
    int wierszeSurowe = 0, wierszeZbioru = 0;
    bench_wzrost::Naprzemiennie(
        5, [&] { wierszeSurowe = bench_pomiar::SurowoZNazwami(c, surowe.sql, surowe.parametry); },
        [&] {
            forma->PrzeliczGrupowe(false);
            wierszeZbioru = m->memRB3xZbior->RecordCount();
        },
        wynik);
    QString k;
    if (m->memRB3xZbior->Locate(QStringLiteral("KOD"), QStringLiteral("K")))
        k = QString::number(m->memRB3xZbior->FieldByName(QStringLiteral("R1")).AsFloat(), 'f', 2);
    wynik.opis = QStringLiteral("%1 summed rows, K %2 (expected %3), bare %4 rows")
                     .arg(wierszeZbioru)
                     .arg(k)
                     .arg(1.5 * czlonkow, 0, 'f', 2)
                     .arg(wierszeSurowe);
    forma.reset();
    ZwolnijModulRB();
    return {wynik};
}

} // namespace

int main(int argc, char** argv)
{
    return bench_wzrost::UruchomDlaRozmiarow(argc, argv, QStringLiteral("bench_rb31_group.fdb"), Pomiar);
}
