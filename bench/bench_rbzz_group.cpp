// The summation of an Rb-27ZZ group report against its bare work: a group of 1,000 members, each with
// a current Rb-27ZZ of 150 rows (15 chapters of 10 paragraphs, and the chapters' control rows) and 20
// supplementary rows, all of one budget part. Times LiczZbiorcze (the three aggregates, the three
// tables filled and LiczSumy over them) against the same three aggregates run bare through QSqlQuery
// with every row read; best of five alternating runs; SQLite, and Firebird when TERAVO_TEST_FIREBIRD
// names a server. Goal: at most 1.5.

#include "BenchFirebird.h"
#include "BenchGrupa.h"
#include "BenchPomiar.h"
#include "BenchUruchomienie.h"
#include "BenchStanowisko.h"

#include "reports/rb3x/RejestracjaRb3x.h"
#include "reports/rb3x/dmSprawQV_RB.h"
#include "reports/rb50_zz_debt_unz/rb27zz/FrmInpRBZZQV.h"
#include "reports/rb50_zz_debt_unz/rb27zz/InpRBZZQVdm.h"
#include "reports/income_expenditure/SiatkaKlasyfikacji.h"

#include "framework/forms/dmInpQV.h"

#include "platform/db/connection/Connection.h"
#include "platform/db/datasets/MemTable.h"

#include <QElapsedTimer>
#include <QSqlQuery>

#include <cstdio>

namespace {

// Stores the reports of a group's members, then compares the form's own summation with its bare
// SQL. main hands Pomiar to the shared runner; Pomiar sets up the workstation, has Wypelnij store
// the rows, creates the modules and the form, and times both sides by turns. The keys Wypelnij
// writes and the parameters Pomiar builds must stay equal, or the bare aggregates miss the stored
// rows. The form is created after the global modules and destroyed before they are released.
constexpr int kGrupa = 90001;
// Read from the environment at start-up, so it cannot be constexpr; a value that is not an integer
// reads as 0.
const int kCzlonkow = qEnvironmentVariableIsSet("TERAVO_BENCH_CZLONKOW") ? qEnvironmentVariableIntValue("TERAVO_BENCH_CZLONKOW") : 1000;
constexpr int kRozdzialow = 15;
constexpr int kIdSprawGrupy = 99999;

using bench_pomiar::Najlepszy;
using bench_pomiar::SurowoZNazwami;
using bench_pomiar::Wstaw;

void Wypelnij(db::Connection* c)
{
    // One transaction spans all the inserts, so that the filling does not pay for a commit per
    // row.
    c->startTransaction();
    QSqlQuery rows(c->database());
    rows.prepare(QStringLiteral("INSERT INTO QVRBZZ (IDSPRAW, ID_QV, ID_VEK, ROK, KWARTAL, CZESC, DZIAL, ROZDZIAL, STATUS, PAR, PAR4, R1, R2, "
                                "R4, R11, R12, R10, R5, R6) VALUES (?, ?, 1, '11', '1', '85', ?, ?, ?, ?, ?, ?, ?, 1, 1, 1, 1, 1, 1)"));
    QSqlQuery du(c->database());
    du.prepare(QStringLiteral("INSERT INTO QVRBZZDU (IDSPRAW, ID_QV, ID_VEK, ROK, KWARTAL, CZESC, DU, DZIAL, ROZDZIAL, STATUS, R2, R5, R6) "
                              "VALUES (?, ?, 1, '11', '1', '85', ?, ?, ?, ?, ?, 1, 1)"));
    bench_grupa::WstawGrupe(c, QStringLiteral("RBZZ"), QStringLiteral("85"), kGrupa, kIdSprawGrupy, kCzlonkow, [&](int idSpraw, int idQv, int i) {
        for (int r = 0; r < kRozdzialow; ++r) {
            const QString dzial = QString::number(600 + r);
            const QString rozdzial = dzial + QStringLiteral("01");
            Wstaw(rows, {idSpraw, idQv, dzial, rozdzial, QStringLiteral("1"), QStringLiteral("1"), QVariant(), 99, 99});
            // Keys repeat in every member and only R1 varies, with i % 7: for i = 8 and p = 3 the
            // row has PAR 410, PAR4 1, R1 5.01 and R2 3.5.
            for (int p = 0; p < 10; ++p)
                Wstaw(rows, {idSpraw, idQv, dzial, rozdzial, QStringLiteral("0"), QString::number(401 + p * 3), QString::number(p % 2),
                             1.01 + p + i % 7, 0.5 + p});
        }
        for (int d = 0; d < 10; ++d)
            for (const char* czesc : {"A", "B"}) {
                const QString dzial = QString::number(600 + d);
                Wstaw(du, {idSpraw, idQv, QString::fromLatin1(czesc), dzial, dzial + QStringLiteral("01"), QStringLiteral("0"), 0.25 + d});
            }
    });
    c->commit();
}

void Pomiar(const QString& nazwa, const QString& plik, bool serwer, const db::FirebirdSettings& ustawienia)
{
    StanowiskoPomiaru st(plik, serwer, ustawienia);
    db::Connection* c = st.Baza();
    QElapsedTimer t;
    t.start();
    Wypelnij(c);
    // The factors 11 (a control row and ten paragraphs) and 20 (ten chapters in parts A and B)
    // repeat the loops of Wypelnij and must change with them: 1,000 members give 165,000 and
    // 20,000 rows.
    std::printf("%s: %d QVRBZZ and %d QVRBZZDU rows made in %.1f s\n", qPrintable(nazwa), kCzlonkow * kRozdzialow * 11, kCzlonkow * 20,
                t.nsecsElapsed() / 1e9);
    st.WybierzJednostke(kGrupa);

    ZarejestrujRb3x();
    if (!UtworzModulRB() || !UtworzModulInp())
        return;
    TdtmSprawQV_RB* m = dtmSprawQV_RB;
    m->OtworzPlanBiezacy(QStringLiteral("RBZZ"));
    m->WczytajWersje(QStringLiteral("RBZZ"), 0);
    m->WczytajSprawozdanie(QStringLiteral("RBZZ"));
    auto forma = std::make_unique<TfrmInpRBZZQV>();
    forma->MozeModyfikowac = true;
    forma->Przygotuj(false);
    forma->Edytowalne = true;
    for (TSiatkaKlasyfikacji* s : {forma->Siatka, forma->SiatkaA, forma->SiatkaB})
        s->MozeModyfikowac = true;

    // The bare side takes its SQL from ZapytaniaSumGrupy, not from a copy kept here, so a change
    // to those texts reaches the measurement.
    const rbzz::ZapytaniaGrupy z = rbzz::ZapytaniaSumGrupy(*c);
    // Year, period, ID_VEK and CZESC repeat the literals in the INSERT texts of Wypelnij.
    QVariantMap p{{"ROK", QStringLiteral("11")}, {"OKRES", QStringLiteral("1")}, {"OKRES2", 0}, {"ID_VEK", 1}, {"ID_GRUPY", kGrupa},
                  {"CZESC", QStringLiteral("85")}};
    // Two texts make three aggregates: the supplementary one runs once for each DU, while p itself
    // stays without that parameter.
    QVariantMap pa = p, pb = p;
    pa.insert(QStringLiteral("DU"), QStringLiteral("A"));
    pb.insert(QStringLiteral("DU"), QStringLiteral("B"));

    double tForma = 1e9, tSurowe = 1e9;
    int wierszeSurowe = 0, wierszeFormy = 0;
    // Taking turns lets a slow spell of the machine fall on both sides; the row counts are
    // overwritten each round, not added up.
    for (int proba = 0; proba < 5; ++proba) {
        Najlepszy([&] { wierszeSurowe = SurowoZNazwami(c, z.Glowne, p) + SurowoZNazwami(c, z.Uzupelniajace, pa) +
                                         SurowoZNazwami(c, z.Uzupelniajace, pb); },
                  &tSurowe);
        Najlepszy([&] { forma->LiczZbiorcze(); }, &tForma);
        // Counted outside the timed call, over the three tables that answer to the three
        // aggregates.
        wierszeFormy = forma->InpRBZZ->RecordCount() + dtmInpRBZZQV->mtbDUA->RecordCount() + dtmInpRBZZQV->mtbDUB->RecordCount();
    }
    forma->InpRBZZ->First();
    const QString kontrolny = forma->InpRBZZSUM->IsEmpty() ? QString() : forma->InpRBZZSUM->FieldByName(QStringLiteral("APAR")).AsString();
    std::printf("%s summation of the group report: %d rows, first control number %s, %.3f s; the bare aggregates: %d rows, %.3f s; "
                "ratio %.2f %s\n",
                qPrintable(nazwa), wierszeFormy, qPrintable(kontrolny), tForma, wierszeSurowe, tSurowe, tForma / tSurowe,
                bench_pomiar::CelIlorazu(tForma / tSurowe, "at most 1.5").constData());
    // The form goes while the RB module still exists; st, declared first, is destroyed last, so
    // the connection outlives both.
    forma.reset();
    ZwolnijModulRB();
}

} // namespace

int main(int argc, char** argv)
{
    return bench_uruchomienie::UruchomNaObuSilnikach(argc, argv, QStringLiteral("bench_rbzz_group.fdb"), Pomiar);
}
