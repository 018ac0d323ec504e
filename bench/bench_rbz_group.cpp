// The Rb-Z group report from the entry window against its bare queries: a group of 1,000 members,
// each with a current annual Rb-Z (one QVZ2 and one QVZ2KP row, 5 contract rows, a unit list of 5
// rows). On the window shown offscreen, so that its list handlers run, times WstawSumyZGrupy: the
// sums, the lists copied and the contract list renumbered as its rows come, the unit list of 7,000
// rows built and numbered. Beside it, the same statements run bare through QSqlQuery with every row
// read. Best of three alternating runs; SQLite, and Firebird when TERAVO_TEST_FIREBIRD names a
// server. Goal: ratio at most 3.

#include "BenchPomiar.h"
#include "BenchStanowisko.h"
#include "BenchUruchomienie.h"

#include "reports/liabilities_receivables/liabilities/FrmInpZ21QV.h"
#include "reports/liabilities_receivables/RejestracjaZobowiazanNaleznosci.h"
#include "reports/liabilities_receivables/liabilities/dmSprawQV_ZN.h"

#include "platform/db/connection/Connection.h"
#include "platform/db/datasets/MemTable.h"
#include "platform/db/datasets/SqlQuery.h"

#include <QApplication>
#include <QMap>
#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>

#include <cstdio>

namespace bench_rbz_group {

// The group's ID_QV must stay clear of the members', which run from 1000 to 1999.
constexpr int kGrupa = 90001;
constexpr int kCzlonkow = 1000;
// Rows in each of a member's two lists. The value also serves as a month in the contract dates and
// as the last digit of the unit numbers, which step by 10 from member to member: above 10, row 11
// of one member would get the number of row 1 of the next.
constexpr int kListy = 5;

using bench_pomiar::Wstaw;

// The annual period of 2011, the group chosen, its members with their reports.
void Wypelnij(db::Connection* c, db::MemTable& stan)
{
    // The period and the group must be in the state dataset before the module is created and the
    // report loaded. OKRES '4' has to agree with the literals in the inserts below.
    stan.Edit();
    stan.FieldByName(QStringLiteral("OKRES")).SetAsString(QStringLiteral("4"));
    stan.FieldByName(QStringLiteral("DKON")).SetAsDate(QDate(2011, 12, 31));
    stan.FieldByName(QStringLiteral("ID_QV")).SetAsInteger(kGrupa);
    stan.Post();
    // One transaction takes in all 16,003 inserts: three rows for the group and 16 for each of the
    // 1,000 members.
    c->startTransaction();
    QSqlQuery obs(c->database()), grupy(c->database()), akt(c->database()), naglowek(c->database()), z2(c->database()),
        kp(c->database()), zb(c->database()), jedn(c->database());
    obs.prepare(QStringLiteral("INSERT INTO QVOBS (ROK, OKRES, OKRES2, ID_QV, ID_VEK, REGON, NAZWA, NAZWA_S, TYP_QV) "
                               "VALUES ('11', '4', 0, ?, 1, ?, ?, ?, ?)"));
    grupy.prepare(QStringLiteral("INSERT INTO QVGRUPS (ID_GRUPY, ID_QV, ROK, OKRES, OKRES2, ID_VEK) VALUES (?, ?, '11', '4', 0, 1)"));
    akt.prepare(QStringLiteral("INSERT INTO QVSPRAWAKT (ID_QV, ID_VEK, ROK, OKRES, OKRES2, TYPSPR, PODTYP, WERSJA, IDSPRAW, CZAST) "
                               "VALUES (?, 1, '11', '4', 0, 'Z', 0, 0, ?, 0)"));
    naglowek.prepare(QStringLiteral("INSERT INTO QVSPRAWOZD (IDSPRAW, ID_QV, ID_VEK, ROK, OKRES, OKRES2, TYPSPR, PODTYP, WERSJA, CZAST, "
                                    "NoData) VALUES (?, ?, 1, '11', '4', 0, 'Z', 0, 0, 0, 'N')"));
    // The five columns that open the data tables' inserts. Their values are always "?, ?, 1, '11',
    // '4'", so IDSPRAW and ID_QV are bound first, in that order, and a change here must be made in
    // each VALUES list as well.
    const QString lead = QStringLiteral("IDSPRAW, ID_QV, ID_VEK, ROK, KWARTAL");
    z2.prepare(QStringLiteral("INSERT INTO QVZ2 (%1, E, E1, E11, E11KR, E11KF, E11KO, E3, E3KC, E3KO, F2, F2R, F2F) "
                              "VALUES (?, ?, 1, '11', '4', ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)").arg(lead));
    kp.prepare(QStringLiteral("INSERT INTO QVZ2KP (%1, LP, KPB, KPI1, KPB2, KP_C1, KP_D1) VALUES (?, ?, 1, '11', '4', 1, ?, ?, ?, ?, ?)")
                   .arg(lead));
    zb.prepare(QStringLiteral("INSERT INTO QVZ2ZB (%1, LP, ZBAN, ZBAP, ZBAS, ZBAZ, ZBAU) VALUES (?, ?, 1, '11', '4', ?, ?, ?, ?, ?, 1)")
                   .arg(lead));
    // IDD stands before the shared columns, so it is bound first; idd counts on across the members
    // and gives each row its own number.
    jedn.prepare(QStringLiteral("INSERT INTO QVZ2JEDNOSTKI (IDD, %1, NUMER, LP, PARENT, QVREGON, ID_JEDNOSTKI, URZAD) "
                                "VALUES (?, ?, ?, 1, '11', '4', ?, ?, 0, ?, ?, ?)").arg(lead));
    // The group gets a header and a current version of its own, report 100000, but no data rows:
    // its figures are to come from the members.
    Wstaw(obs, {kGrupa, QStringLiteral("900010000"), QStringLiteral("Grupa szkół"), QStringLiteral("Grupa"), QStringLiteral("G")});
    Wstaw(naglowek, {100000, kGrupa});
    Wstaw(akt, {kGrupa, 100000});
    int idd = 1;
    for (int i = 0; i < kCzlonkow; ++i) {
        const int idQv = 1000 + i, idSpraw = 100001 + i;
        const double a = 1000.01 + i;
        Wstaw(obs, {idQv, QStringLiteral("%1").arg(100000000 + i), QStringLiteral("Szkoła nr %1").arg(i), QStringLiteral("SP %1").arg(i),
                      QStringLiteral("J")});
        Wstaw(grupy, {kGrupa, idQv});
        // The two statements bind in opposite order: naglowek takes IDSPRAW first, akt takes ID_QV
        // first.
        Wstaw(naglowek, {idSpraw, idQv});
        Wstaw(akt, {idQv, idSpraw});
        // The amounts agree with each other: for member 0, E 1000.11 is E11 1000.01 plus E3 0.10.
        // Over the 1,000 members E adds up to 1,499,610.00, a figure to hold against the E that
        // Pomiar prints.
        Wstaw(z2, {idSpraw, idQv, a + 0.1, a + 0.1, a, a, a, a, 0.1, 0.1, 0.1, 7.77, 7.77, 7.77});
        Wstaw(kp, {idSpraw, idQv, 500.5, 12.25, 3.3, 40.0, 0.2});
        for (int k = 1; k <= kListy; ++k) {
            Wstaw(zb, {idSpraw, idQv, k, 100.0 * k + 0.01, QDate(2011, k, 1), QDate(2012, k, 1), QDate(2015, k, 1)});
            Wstaw(jedn, {idd++, idSpraw, idQv, k, QString::number(k), QStringLiteral("%1").arg(200000000 + i * 10 + k), 5000 + i * 10 + k,
                           QStringLiteral("Oddział %1 szkoły %2").arg(k).arg(i)});
        }
    }
    c->commit();
}

using bench_pomiar::Najlepszy;

// Measures on one engine: fills the database, opens the group's report, times the window against
// the bare statements, then times the module's steps with the window gone. If the module cannot be
// created it returns without printing a ratio.
void Pomiar(const QString& nazwa, const QString& plik, bool serwer, const db::FirebirdSettings& ustawienia)
{
    StanowiskoPomiaru st(plik, serwer, ustawienia);
    db::Connection* c = st.Baza();
    Wypelnij(c, *st.Modul().MemMain());
    ZarejestrujZobowiazaniaNaleznosci();
    if (!UtworzModulZN())
        return;
    TdtmSprawQV_ZN* m = dtmSprawQV_ZN;
    m->WczytajWersje(QStringLiteral("Z"), 0);
    m->WczytajSprawozdanie(QStringLiteral("Z"));
    {
        // The window lives only in this block, so it is destroyed before the module-only timings
        // and before the module it points to is released.
        TFrmInpZ21QV okno;
        okno.Modul = m;
        okno.show();
        // Lets the events queued by show() run now, so that they do not fall into the first timed
        // run.
        QCoreApplication::processEvents();

        // RokOkres is year and period written together, '11' and '4' giving '114', because the
        // members' list compares it with G.ROK || G.OKRES.
        const QVariantMap parametry{{QStringLiteral("Rok"), QStringLiteral("11")}, {QStringLiteral("Kwartal"), QStringLiteral("4")},
                                    {QStringLiteral("IdVEK"), 1}, {QStringLiteral("GrupaQV"), kGrupa},
                                    {QStringLiteral("RokOkres"), QStringLiteral("114")}};
        // The statements of the window's run, as the module last wrote them, and the members' list.
        okno.WstawSumyZGrupy(false);
        QStringList zapytania{m->rxqrZbiorczoZ->ExpandedSQL(), m->rxqrZbiorczoZKP->ExpandedSQL()};
        // One query serves four tables through its macros, so each text is taken before the next
        // table is set. The unit list is ordered by NUMER, the others by LP. Wypelnij puts no rows
        // into QVZ2KZ and QVZ2PW, yet their statements are run and timed too.
        for (const char* t : {"QVZ2JEDNOSTKI", "QVZ2KZ", "QVZ2PW", "QVZ2ZB"}) {
            const bool jednostki = qstrcmp(t, "QVZ2JEDNOSTKI") == 0;
            m->rxqrZbiorczoZx->MacroByName(QStringLiteral("QVZ2Kx")).SetValue(QLatin1String(t));
            m->rxqrZbiorczoZx->MacroByName(QStringLiteral("PorzadekKx")).SetValue(jednostki ? QStringLiteral("NUMER") : QStringLiteral("LP"));
            zapytania << m->rxqrZbiorczoZx->ExpandedSQL();
        }
        // The group itself has a current Z report but is not listed in QVGRUPS as its own member,
        // so the last condition leaves it out and the 1,000 members remain.
        zapytania << QStringLiteral(
            "SELECT O.ID_QV, O.REGON, O.REGON_2, O.NAZWA FROM QVOBS O WHERE O.ROK = :Rok AND O.OKRES = :Kwartal"
            " AND O.OKRES2 = 0 AND O.ID_VEK = :IdVEK"
            " AND O.ID_QV IN (SELECT A.ID_QV FROM QVSPRAWAKT A WHERE A.TYPSPR = 'Z' AND A.ROK = :Rok"
            " AND A.OKRES = :Kwartal AND A.ID_VEK = :IdVEK AND A.WERSJA >= 0)"
            " AND O.ID_QV IN (SELECT G.ID_QV FROM QVGRUPS G WHERE G.ID_GRUPY = :GrupaQV AND G.ROK || G.OKRES = :RokOkres)"
            " ORDER BY O.ID_QV");

        // Start values far above any real run, so that the first measurement replaces them.
        double tOkno = 1e9, tSurowe = 1e9;
        int surowych = 0;
        // Both sides run within each round, so a slow spell of the machine or server is likely to
        // touch both and not just one.
        for (int proba = 0; proba < 3; ++proba) {
            Najlepszy([&] {
                surowych = 0;
                for (const QString& sql : zapytania)
                    surowych += bench_pomiar::SurowoZNazwami(c, sql, parametry);
            }, &tSurowe);
            Najlepszy([&] { okno.WstawSumyZGrupy(false); }, &tOkno);
        }
        // Moves to the last row in the dataset's current order, so that the LP printed below is
        // that of the end of the unit list.
        m->MemZ2Jednostki->Last();
        // The contract list is moved to its last row by the comma expression, inside the same
        // argument that reads LP, because the order in which function arguments are evaluated is
        // not fixed.
        std::printf("%s WstawSumyZGrupy: E %.2f, %d contract rows (last LP %s), %d unit-list rows (last by order LP %s), %.3f s; "
                    "bare statements: %d rows, %.3f s; ratio %.2f %s\n",
                    qPrintable(nazwa), m->MemZ2->FieldByName(QStringLiteral("E")).AsFloat(), m->MemZ2ZB->RecordCount(),
                    qPrintable((m->MemZ2ZB->Last(), m->MemZ2ZB->FieldByName(QStringLiteral("LP")).AsString())),
                    m->MemZ2Jednostki->RecordCount(), qPrintable(m->MemZ2Jednostki->FieldByName(QStringLiteral("LP")).AsString()), tOkno,
                    surowych, tSurowe, tOkno / tSurowe, bench_pomiar::CelIlorazu(tOkno / tSurowe, "at most 3").constData());
        // Has to be cleared before reject(), which closes the window.
        okno.ZapiszPrzyZamknieciu = false;
        okno.reject();
    }
    // Where the time goes: the module's own run without the window's list handlers, and its steps.
    double tModul = 1e9, tListy = 1e9, tJednostki = 1e9, tNumeracja = 1e9;
    // The steps run in this order because PrzenumerujJednostki works on the list that
    // ZbudujListeJednostekGrupy has just built. Of the copied lists only the contract list, ZB, is
    // timed by itself, so the three step times need not add up to that of LiczZbiorczeZ.
    for (int proba = 0; proba < 3; ++proba) {
        Najlepszy([&] { m->LiczZbiorczeZ(); }, &tModul);
        Najlepszy([&] { m->KopiujListeGrupy(QStringLiteral("ZB")); }, &tListy);
        Najlepszy([&] { m->ZbudujListeJednostekGrupy(); }, &tJednostki);
        Najlepszy([&] { m->PrzenumerujJednostki(); }, &tNumeracja);
    }
    std::printf("%s without the window: LiczZbiorczeZ %.3f s; contract list copied %.3f s; unit list built and numbered %.3f s, "
                "numbered again %.3f s\n",
                qPrintable(nazwa), tModul, tListy, tJednostki, tNumeracja);
    // Comes last, since m and its datasets are used up to this point.
    ZwolnijModulZN();
}

} // namespace bench_rbz_group

int main(int argc, char** argv)
{
    return bench_uruchomienie::UruchomNaObuSilnikach(argc, argv, QStringLiteral("bench_rbz_group.fdb"), bench_rbz_group::Pomiar);
}
