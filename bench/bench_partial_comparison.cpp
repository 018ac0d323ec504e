// The comparison of partial reports against its two bare aggregates: 1,000 units, each with a
// current partial Rb-27S of 200 rows in each of two periods (5 programmes, 5 chapters of 40
// paragraphs; 400,000 QVD2 rows). Times TPorownajOkresyQVdtm's data for pages 0 and 3 (every list
// and its left and right sums, walked as the print walks them, without the preview) against the
// left and right statements grouped by CZAST, DZIAL, ROZDZIAL, PAR, PAR4, ID_QV run through
// QSqlQuery with every row read; best of five alternating runs; SQLite, and Firebird when
// TERAVO_TEST_FIREBIRD names a server. Goal: ratio at most 2.

#include "BenchFirebird.h"
#include "BenchPomiar.h"
#include "BenchUruchomienie.h"
#include "BenchStanowisko.h"

#include "summaries/comparisons/PorownajOkresyCzastFM.h"
#include "summaries/comparisons/PorownajOkresyQVdm.h"
#include "summaries/comparisons/ZbiorWgKlucza.h"

#include "core/ui/PokazKomunikat.h"

#include "platform/db/connection/Connection.h"
#include "platform/db/bulk/RowStream.h"
#include "platform/db/datasets/SqlQuery.h"

#include <QApplication>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>

namespace bench_partial_comparison {

// Weighs the comparison module against plain SQL on the same generated rows. Pomiar drives it:
// Wypelnij writes the data once, one module object is set to the two periods, and each round then
// times Surowo, SameZapytania and the open, walk and close of the module in turn. Przejdz moves
// only the list cursors and reads the sums through Czytaj, so it relies on the module's linked
// datasets following the current list record. The filter values written by Wypelnij, asked for in
// Surowo and set on the module must stay in step, or the sides no longer read the same rows.
constexpr int kJednostek = 1000;
constexpr int kWierszy = 200;
constexpr int kProgramow = 5;

// One transaction covers the whole fill. Report numbers run from 100001 to 102000, so unit i has
// 100001 + 2i for period 1 and 100002 + 2i for period 2.
void Wypelnij(db::Connection* c)
{
    c->startTransaction();
    QSqlQuery program(c->database());
    program.prepare(QStringLiteral("INSERT INTO S_SPRCZAST (CZAST, NAZWA, NUMER_RACHUNKU) VALUES (?, ?, ?)"));
    for (int p = 1; p <= kProgramow; ++p) {
        program.addBindValue(p);
        program.addBindValue(QStringLiteral("Program %1").arg(p));
        program.addBindValue(QStringLiteral("PL %1").arg(p));
        program.exec();
    }
    QSqlQuery dop(c->database());
    dop.prepare(QStringLiteral("INSERT INTO QVDOP (ID_QV, ID_VEK, HISTORIA, URZAD, DPOCZ) VALUES (?, 1, 0, ?, ?)"));
    QSqlQuery akt(c->database());
    akt.prepare(QStringLiteral("INSERT INTO QVSPRAWAKT (ID_QV, ID_VEK, ROK, OKRES, OKRES2, TYPSPR, PODTYP, WERSJA, IDSPRAW, CZAST) "
                               "VALUES (?, 1, '11', ?, 0, 'D', 0, 0, ?, ?)"));
    QSqlQuery rows(c->database());
    rows.prepare(QStringLiteral("INSERT INTO QVD2 (IDSPRAW, ID_QV, ID_VEK, ROK, KWARTAL, DZIAL, ROZDZIAL, STATUS, PAR, PAR4, R1, R4) "
                                "VALUES (?, ?, 1, '11', ?, ?, ?, '0', ?, '0', ?, ?)"));
    int idSpraw = 100000;
    for (int i = 0; i < kJednostek; ++i) {
        const int idQv = 1000 + i;
        dop.addBindValue(idQv);
        // The step of 7 shares no factor with 26, so the letters go A, H, O, V, C and so on, and
        // the names do not sort in the order of the unit numbers.
        dop.addBindValue(QStringLiteral("Jednostka %1 %2").arg(QChar(u'A' + (i * 7) % 26)).arg(i));
        dop.addBindValue(QDate(2000, 1, 1));
        dop.exec();
        for (const char* okres : {"1", "2"}) {
            ++idSpraw;
            akt.addBindValue(idQv);
            akt.addBindValue(QString::fromLatin1(okres));
            akt.addBindValue(idSpraw);
            // Units are dealt out to the programmes in turn, 200 to each, and a unit keeps its
            // programme in both periods.
            akt.addBindValue(1 + i % kProgramow);
            akt.exec();
            for (int w = 0; w < kWierszy; ++w) {
                // Each block of 40 rows is one chapter: w = 85 gives block 2, so DZIAL is 758 and
                // ROZDZIAL 75803.
                const QString dzial = QString::number(750 + (w / 40) * 4);
                const QString rozdzial = dzial + QStringLiteral("%1").arg(w / 40 + 1, 2, 10, QLatin1Char('0'));
                // Paragraphs go up in twos and are shifted by i % 3, so units share some
                // paragraphs but not all: w = 85 gives 011 for unit 0, 012 for unit 1 and 013 for
                // unit 2. Within one report no classification repeats, so the bare grouping yields
                // one row for each row stored.
                const QString par = QStringLiteral("%1").arg(1 + (w % 40) * 2 + i % 3, 3, 10, QLatin1Char('0'));
                // Values are bound by position and must keep the order of the placeholders above.
                // R1 depends on the row and R4 on the unit, not on the period, so both sides of
                // the comparison hold equal amounts.
                for (const QVariant& v : QVariantList{idSpraw, idQv, QString::fromLatin1(okres), dzial, rozdzial, par, 100.07 + w, 12.25 + i})
                    rows.addBindValue(v);
                if (!rows.exec())
                    std::printf("insert: %s\n", qPrintable(rows.lastError().text()));
            }
        }
    }
    c->commit();
}

// Reads one side only; the caller adds the two periods, which gives 400,000 rows for the full
// data.
int Surowo(db::Connection* c, const QString& okres)
{
    const QString sql = QStringLiteral(
        "select A.CZAST, P.DZIAL, P.ROZDZIAL, P.PAR, P.PAR4, P.ID_QV, SUM(P.R1) as R1, SUM(P.R4) as R4 "
        "from QVSPRAWAKT A inner join QVD2 P on (P.IDSPRAW = A.IDSPRAW) "
        "where A.CZAST > 0 and A.WERSJA > -1 and A.TYPSPR = ? and P.STATUS = '0' and A.ROK = ? and A.OKRES = ? "
        "group by A.CZAST, P.DZIAL, P.ROZDZIAL, P.PAR, P.PAR4, P.ID_QV");
    return bench_pomiar::Surowo(c, sql, {QStringLiteral("D"), QStringLiteral("11"), okres});
}

double Czytaj(db::DataSet* s)
{
    // A list record may have no sums on one side; that side then counts as 0 and no field is read.
    if (s->IsEmpty())
        return 0;
    return s->FieldByName(QStringLiteral("R1")).AsFloat() + s->FieldByName(QStringLiteral("R4")).AsFloat();
}

// Pages 0 and 3 as the print walks them: each partial report with its sums, its paragraphs with
// theirs and the units of each paragraph with theirs, then its units without classification.
int Przejdz(TPorownajOkresyQVdtm& m, double* suma)
{
    // The same amounts are added again at each level, so suma is a check figure that makes the
    // sums be read, not a total of the reports. It is added to, never cleared here.
    int n = 0;
    for (m.ListaCzastek->First(); !m.ListaCzastek->Eof(); m.ListaCzastek->Next()) {
        *suma += Czytaj(m.SumyCzastekL) + Czytaj(m.SumyCzastekP);
        for (m.ListaParagrafow->First(); !m.ListaParagrafow->Eof(); m.ListaParagrafow->Next()) {
            *suma += Czytaj(m.SumyParagrafowL) + Czytaj(m.SumyParagrafowP);
            // The inner lists are rewound for each outer record, as their contents change with it.
            for (m.ListaJednostek->First(); !m.ListaJednostek->Eof(); m.ListaJednostek->Next()) {
                (void)m.ListaJednostek->FieldByName(QStringLiteral("URZAD")).AsString();
                *suma += Czytaj(m.SumyJednostekL) + Czytaj(m.SumyJednostekP);
                ++n;
            }
        }
        for (m.ListaJednostek_QV->First(); !m.ListaJednostek_QV->Eof(); m.ListaJednostek_QV->Next()) {
            *suma += Czytaj(m.SumyJednostekL_QV) + Czytaj(m.SumyJednostekP_QV);
            ++n;
        }
    }
    return n;
}

// The module's own two statements read bare through the data layer: what fetching the finest
// sums costs before any list is built.
int SameZapytania(TPorownajOkresyQVdtm& m, db::Connection* c)
{
    int n = 0;
    // The text ends in "and" because it is a fragment put before further conditions. It is set
    // here since the first round calls this before OtworzQuery has run.
    m.CZASTwhere = QStringLiteral("A.CZAST > 0 and");
    m.UstawTabelePozycji();
    for (const QString& strona : {QStringLiteral("L"), QStringLiteral("P")}) {
        // The same side letter must go to the text and to its parameters, or the statement is run
        // with the other period's values.
        db::RowStream q(c, m.Rozwin(TPorownajOkresyBazowa::TekstSumOkresu(c->isServer(), strona)), m.ParametrySumOkresu(strona));
        n += bench_pomiar::PrzeczytajWszystko(q);
    }
    return n;
}

using bench_pomiar::Najlepszy;

void Pomiar(const QString& nazwa, const QString& plik, bool serwer, const db::FirebirdSettings& ustawienia)
{
    StanowiskoPomiaru st(plik, serwer, ustawienia);
    db::Connection* c = st.Baza();
    QElapsedTimer t;
    t.start();
    Wypelnij(c);
    std::printf("%s: %d QVD2 rows made in %.1f s\n", qPrintable(nazwa), 2 * kJednostek * kWierszy, t.nsecsElapsed() / 1e9);

    // Declared after the workstation, so it is destroyed before the database connection goes.
    TPorownajOkresyQVdtm m;
    m.UstawTypSpr(QStringLiteral("D"));
    m.UstawOkresy({QStringLiteral("11"), QStringLiteral("11"), QStringLiteral("1"), QStringLiteral("2")});
    m.Opcje->WyborCzastCheckBox->setChecked(false);
    for (int i = 0; i < 4; ++i)
        m.Opcje->Strona(i)->setChecked(i == 0 || i == 3);
    // The times start at a value no run reaches, so the first round replaces them.
    double tModul = 1e9, tSurowe = 1e9, tOtworz = 1e9, tZapytania = 1e9, suma = 0;
    int surowych = 0, wierszy = 0;
    for (int proba = 0; proba < 5; ++proba) {
        // Both periods fall within one timing, as the module also reads both sides in one opening.
        Najlepszy([&] { surowych = Surowo(c, QStringLiteral("1")) + Surowo(c, QStringLiteral("2")); }, &tSurowe);
        Najlepszy([&] { (void)SameZapytania(m, c); }, &tZapytania);
        Najlepszy([&] {
            QElapsedTimer o;
            o.start();
            if (!m.OtworzQuery())
                std::printf("OtworzQuery failed\n");
            // This minimum is kept apart from the whole run's, so the two printed times may come
            // from different rounds.
            tOtworz = std::min(tOtworz, o.nsecsElapsed() / 1e9);
            // Cleared in every round, so the printed check is that of one walk and not of five.
            suma = 0;
            wierszy = Przejdz(m, &suma);
            // Closing is inside the timed part and leaves the module ready to be opened again in
            // the next round.
            m.ZamknijQuery();
        }, &tModul);
    }
    // The ratio divides the best times, not the averages: 3.0 s against 2.0 s prints 1.50.
    std::printf("%s comparison data, pages 0 and 3: %d unit rows walked (check %.2f), %.3f s; bare aggregates: %d rows, %.3f s; "
                "ratio %.2f %s\n",
                qPrintable(nazwa), wierszy, suma, tModul, surowych, tSurowe, tModul / tSurowe,
                bench_pomiar::CelIlorazu(tModul / tSurowe, "at most 2").constData());
    std::printf("%s of which reading and linking (OtworzQuery): %.3f s; the module's two statements alone: %.3f s\n", qPrintable(nazwa),
                tOtworz, tZapytania);
}

} // namespace bench_partial_comparison

int main(int argc, char** argv)
{
    return bench_uruchomienie::UruchomNaObuSilnikach(argc, argv, QStringLiteral("bench_partial_comparison.fdb"), bench_partial_comparison::Pomiar, true);
}
