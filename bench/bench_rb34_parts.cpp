// The Rb-34 chapter summary against its bare aggregates: a unit with 100, 1,000 and 3,000 current
// chapter reports of the first quarter of 2011 (26 rows each: 10 income and 10 expenditure
// paragraph rows of one of 50 chapters, six control rows). Times SumujCzesciRB34, the chapters
// summed into MemRB34 with its control rows recomputed, against the same two aggregates run through
// QSqlQuery reading every row; best of five alternating runs; SQLite, and Firebird when
// TERAVO_TEST_FIREBIRD names a server. Goal: at most 1.5; the growth from 1,000 to 3,000 chapter
// reports at most 3.3.

#include "BenchPomiar.h"
#include "BenchStanowisko.h"
#include "BenchWzrost.h"

#include "reports/rb3x/RejestracjaRb3x.h"
#include "reports/rb3x/dmSprawQV_RB.h"

#include "framework/forms/dmInpQV.h"
#include "framework/store/SumaGroszySql.h"

#include "platform/db/connection/Connection.h"
#include "platform/db/datasets/MemTable.h"

#include <QSqlQuery>

namespace {

// Reports are spread over this many chapters by n % 50, so from 50 reports up the result keeps its
// size while the input grows: 50 chapters with 20 paragraph groups each give 1,000 rows, plus six
// control groups, at 100 reports as at 3,000.
constexpr int kRozdzialow = 50;

// Fills one unit with raportow chapter reports in one transaction. The reports share the unit, the
// year, the quarter and version 0, and differ in IDSPRAW and PODTYP, so a new column value here
// must keep those two distinct. SYMBOL is '1' because the bare statements drop rows whose SYMBOL
// is null, empty or '0'.
void Wypelnij(db::Connection* c, int raportow)
{
    c->startTransaction();
    QSqlQuery akt(c->database()), rows(c->database());
    akt.prepare(QStringLiteral("INSERT INTO QVSPRAWAKT (ID_QV, ID_VEK, ROK, OKRES, OKRES2, TYPSPR, PODTYP, WERSJA, IDSPRAW, CZAST) "
                               "VALUES (?, 1, '11', '1', 0, 'RB34', ?, 0, ?, 0)"));
    rows.prepare(QStringLiteral("INSERT INTO QVRB34 (IDSPRAW, ID_QV, ID_VEK, ROK, KWARTAL, CZESC, SYMBOL, KOD, DZIAL, ROZDZIAL, STATUS, PAR, "
                                "R1, R4, PAR4) VALUES (?, ?, 1, '11', '1', '85', '1', ?, ?, ?, '0', ?, ?, ?, ?)"));
    const int idQv = StanowiskoPomiaru::kIdQv;
    for (int n = 1; n <= raportow; ++n) {
        const int idSpraw = 100000 + n;
        // Report n = 1 gets PODTYP 500001 and IDSPRAW 100001; its rows below carry the same
        // IDSPRAW, the key on which the bare statements join.
        bench_pomiar::Wstaw(akt, {idQv, 500000 + n, idSpraw});
        const QString dzial = QString::number(700 + n % kRozdzialow);
        const QString rozdzial = dzial + QStringLiteral("01");
        // Income paragraphs run from 830 to 920 in tens, expenditure ones from 401 to 419 in twos
        // with PAR4 alternating between 0 and 1. Paragraph 830 (p = 0) gets R1 = 10.01, the figure
        // the check in Pomiar relies on.
        for (int p = 0; p < 10; ++p) {
            bench_pomiar::Wstaw(rows, {idSpraw, idQv, QStringLiteral("G"), dzial, rozdzial, QString::number(830 + p * 10), 10.01 + p, 5.0,
                                       QStringLiteral("0")});
            bench_pomiar::Wstaw(rows, {idSpraw, idQv, QStringLiteral("M"), dzial, rozdzial, QString::number(401 + p * 2), 20.02 + p, 7.5,
                                       QString::number(p % 2)});
        }
        // The control rows carry KOD values other than G and M, so the second bare statement sums
        // them by KOD and PAR alone, across chapters.
        for (const char* kod : {"H", "N"})
            bench_pomiar::Wstaw(rows, {idSpraw, idQv, QLatin1String(kod), dzial, rozdzial, QStringLiteral("0"), 0.0, 0.0, QString()});
        for (const char* kod : {"K", "L", "P", "S"})
            bench_pomiar::Wstaw(rows, {idSpraw, idQv, QLatin1String(kod), dzial, rozdzial, QStringLiteral("150"), 1.25, 1.0, QString()});
    }
    c->commit();
}

// Builds the data, runs both sides in turn and describes the outcome for one size. An empty list
// comes back when either module cannot be created, so that size then has no result.
QList<bench_wzrost::Wynik> Pomiar(const QString&, const QString& plik, bool serwer, const db::FirebirdSettings& ustawienia, int raportow)
{
    bench_wzrost::Wynik wynik;
    wynik.co = QStringLiteral("Rb-34 SumujCzesciRB34");
    wynik.czego = QStringLiteral("chapter reports");
    StanowiskoPomiaru st(plik, serwer, ustawienia);
    db::Connection* c = st.Baza();
    Wypelnij(c, raportow);
    ZarejestrujRb3x();
    if (!UtworzModulRB() || !UtworzModulInp())
        return {};
    TdtmSprawQV_RB* m = dtmSprawQV_RB;
    const QString sumy = SumaGroszySql(*c, QStringLiteral("q.R1")) + QStringLiteral(", ") + SumaGroszySql(*c, QStringLiteral("q.R4"));
    // The trailing space matters: the statements below put AND straight after this text. Its three
    // placeholders are bound by position, in the order of parametry: ROK, OKRES, ID_QV.
    const QString zrodlo = QStringLiteral("FROM QVRB34 q JOIN QVSPRAWAKT s ON s.IDSPRAW = q.IDSPRAW WHERE s.ROK = ? AND s.OKRES = ? "
                                          "AND s.ID_QV = ? AND s.TYPSPR = 'RB34' AND q.SYMBOL IS NOT NULL AND q.SYMBOL <> '0' AND q.SYMBOL <> '' ");
    const QStringList surowe{
        QStringLiteral("SELECT q.CZESC, q.KOD, q.DZIAL, q.ROZDZIAL, q.PAR, q.PAR4, %1 %2AND q.KOD IN ('G', 'M') GROUP BY q.CZESC, q.SYMBOL, "
                       "q.KOD, q.DZIAL, q.ROZDZIAL, q.PAR, q.PAR4 ORDER BY q.KOD, q.DZIAL, q.ROZDZIAL, q.PAR, q.PAR4, q.CZESC")
            .arg(sumy, zrodlo),
        QStringLiteral("SELECT q.KOD, q.PAR, %1 %2AND q.KOD NOT IN ('G', 'M') GROUP BY q.KOD, q.PAR ORDER BY q.KOD, q.PAR").arg(sumy, zrodlo)};
    const QVariantList parametry{QStringLiteral("11"), QStringLiteral("1"), StanowiskoPomiaru::kIdQv};
    int wierszeSurowe = 0;
    bool zrobione = false;
    bench_wzrost::Naprzemiennie(
        5,
        [&] {
            // Reset on each run, so the count printed is that of the last run and not the sum of
            // five.
            wierszeSurowe = 0;
            for (const QString& sql : surowe)
                wierszeSurowe += bench_pomiar::Surowo(c, sql, parametry);
        },
        [&] { zrobione = m->SumujCzesciRB34(QStringLiteral("11"), QStringLiteral("1"), StanowiskoPomiaru::kIdQv); }, wynik);
    // The total of income paragraph 830: every chapter report adds 10.01.
    double g830 = 0;
    // With 100 reports each of the 50 chapters holds two, so its row shows 20.02 and the 50 rows
    // add up to 1001.00, which is 10.01 * 100. PAR is trimmed so that padding blanks do not hide a
    // match.
    for (m->MemRB34->First(); !m->MemRB34->Eof(); m->MemRB34->Next())
        if (m->MemRB34->FieldByName(QStringLiteral("KOD")).AsString() == QLatin1String("G") &&
            m->MemRB34->FieldByName(QStringLiteral("PAR")).AsString().trimmed() == QLatin1String("830"))
            g830 += m->MemRB34->FieldByName(QStringLiteral("R1")).AsFloat();
    // A failed summary does not stop the benchmark: it shows only as FAILED in this text, taken
    // from the last run.
    wynik.opis = QStringLiteral("%1, %2 rows, G 830 %3 (expected %4), bare %5 rows")
                     .arg(zrobione ? QStringLiteral("done") : QStringLiteral("FAILED"))
                     .arg(m->MemRB34->RecordCount())
                     .arg(g830, 0, 'f', 2)
                     .arg(10.01 * raportow, 0, 'f', 2)
                     .arg(wierszeSurowe);
    // Released only after the text above has read MemRB34 through m.
    ZwolnijModulRB();
    return {wynik};
}

} // namespace

int main(int argc, char** argv)
{
    return bench_wzrost::UruchomDlaRozmiarow(argc, argv, QStringLiteral("bench_rb34_parts.fdb"), Pomiar);
}
