// One 5,000-row Rb-27S report among twenty in an SQLite QVD2 printed to PDF through the print data
// module (PrzygotujWydrukD, frSumD over frD) and the engine's example template, against the same
// work done bare: the report's chapter totals and paragraph rows read by two plain statements into
// memory tables and printed by the same template, the engine linking the rows to their chapter.
// Beside it, with no goal, the engine's own 5,000-row example figure (its wider texts make it other
// work). Prints the best of seven alternating runs of each and the ratio (goal: at most 1.3).

#include "../tests/platform/report/ReportFixtures.h"

#include "BenchPomiar.h"
#include "BenchStanowisko.h"
#include "BenchWierszeSprawozdania.h"

#include "framework/printing/dmDrukQV.h"
#include "framework/store/dmSprawQV.h"

#include "platform/db/connection/Connection.h"
#include "platform/db/datasets/MemTable.h"
#include "platform/report/Report.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <cstdio>

namespace {

constexpr int kRaporty = 20;
constexpr int kPrzyRozdziale = 10;
constexpr int kWiersze = 5000;
constexpr int kDrukowany = 11;

// The example with one line per paragraph row (as the engine's own benchmark prints it).
QString Przyklad()
{
    const QString readme = QStringLiteral(TERAVO_SOURCE_DIR "/src/platform/report/README.md");
    QString t = exampleTemplate(readme);
    t.replace(QStringLiteral("height=\"5\" frame=\"all\" wrap=\"true\""), QStringLiteral("height=\"5\" frame=\"all\""));
    return t;
}

// The same template over the report's own fields, its rows linked to their chapter by the engine.
QString PrzykladNaPolachQVD2()
{
    QString t = Przyklad();
    t.replace(QStringLiteral("\"PLAN\""), QStringLiteral("\"R1\"")).replace(QStringLiteral("\"WYKONANIE\""), QStringLiteral("\"R4\""));
    t.replace(QStringLiteral("frD.\"NAZWA\""), QStringLiteral("frD.\"PAR\""));
    return t;
}

// The same for the print data module, which links frD to frSumD itself.
QString PrzykladNaQVD2()
{
    QString t = PrzykladNaPolachQVD2();
    t.replace(QStringLiteral(" masterFields=\"DZIAL;ROZDZIAL\" detailFields=\"DZIAL;ROZDZIAL\""), QString());
    return t;
}

// A memory table of the printed fields.
void PolaWydruku(db::MemTable& t)
{
    t.AddField(QStringLiteral("DZIAL"), db::FieldType::String, 3);
    t.AddField(QStringLiteral("ROZDZIAL"), db::FieldType::String, 5);
    t.AddField(QStringLiteral("PAR"), db::FieldType::String, 4);
    t.AddField(QStringLiteral("R1"), db::FieldType::Float);
    t.AddField(QStringLiteral("R4"), db::FieldType::Float);
    t.CreateTable();
}

// The rows of the printed report with the given status read by a plain statement into the
// emptied memory table.
void CzytajWprost(db::Connection* c, const char* status, db::MemTable& t)
{
    t.EmptyTable();
    QSqlQuery q(c->database());
    if (!bench_pomiar::Uruchom(q, QStringLiteral("SELECT DZIAL, ROZDZIAL, PAR, R1, R4 FROM QVD2 WHERE IDSPRAW = ? AND STATUS = ? ORDER BY IDD"),
                               {kDrukowany, QString::fromLatin1(status)}))
        return;
    db::Field* pola[5];
    for (int i = 0; i < 5; ++i)
        pola[i] = &t.Fields(i);
    while (q.next()) {
        t.Append();
        for (int i = 0; i < 3; ++i)
            pola[i]->SetAsString(q.value(i).toString());
        for (int i = 3; i < 5; ++i)
            pola[i]->SetAsFloat(q.value(i).toDouble());
        t.Post();
    }
}

bool DoPdf(report::Report& r, const QString& plik, int& strony)
{
    if (!r.prepare()) {
        std::printf("prepare: %s\n", qPrintable(r.error()));
        return false;
    }
    QString blad;
    if (!report::exportPdf(r.prepared(), plik, &blad)) {
        std::printf("pdf: %s\n", qPrintable(blad));
        return false;
    }
    strony = r.prepared().pageCount();
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("bench.pdf"));

    // The engine's own figure.
    BudgetFixture f = makeBudgetFixture(kWiersze, kPrzyRozdziale, 10);
    report::Report silnik;
    if (!silnik.loadTemplateText(Przyklad()))
        return 1;
    silnik.registerDataSet(QStringLiteral("frSumD"), f.sums.get());
    silnik.registerDataSet(QStringLiteral("frD"), f.rows.get());

    // The same through the print data module over the report table.
    StanowiskoPomiaru st(dir.filePath(QStringLiteral("teravo.sqlite")), false, {});
    int idd = 0;
    WypelnijWierszeSprawozdan(st.Baza(), QStringLiteral("QVD2"), 1, kRaporty, kWiersze, kPrzyRozdziale, &idd);
    TdtmSprawQV modul;
    db::Field& id = modul.MemSprawozd->FieldByName(QStringLiteral("IDSPRAW"));
    id.SetReadOnly(false);
    modul.MemSprawozd->Append();
    id.SetAsInteger(kDrukowany);
    modul.MemSprawozd->FieldByName(QStringLiteral("TYPSPR")).SetAsString(QStringLiteral("D"));
    modul.MemSprawozd->Post();
    dtmSprawAkt = &modul;
    if (!UtworzModulWydrukow())
        return 1;
    report::Report druk;
    if (!druk.loadTemplateText(PrzykladNaQVD2())) {
        std::printf("template: %s\n", qPrintable(druk.templateError().toString()));
        return 1;
    }
    druk.registerDataSet(QStringLiteral("frSumD"), dtmDrukQV->frSumD);
    druk.registerDataSet(QStringLiteral("frD"), dtmDrukQV->frD);

    // The same rows read bare, printed by the same template.
    db::MemTable sumyWprost, wierszeWprost;
    PolaWydruku(sumyWprost);
    PolaWydruku(wierszeWprost);
    report::Report wprost;
    if (!wprost.loadTemplateText(PrzykladNaPolachQVD2())) {
        std::printf("template: %s\n", qPrintable(wprost.templateError().toString()));
        return 1;
    }
    wprost.registerDataSet(QStringLiteral("frSumD"), &sumyWprost);
    wprost.registerDataSet(QStringLiteral("frD"), &wierszeWprost);

    // The sides alternate, the one that goes first by turns, so that the load of a shared machine
    // falls on all alike; best of seven each.
    int stronySilnika = 0, stronyModulu = 0, stronyWprost = 0;
    double tSilnik = 1e9, tModul = 1e9, tWprost = 1e9;
    bool dobrze = true;
    const auto modulu = [&] {
        bench_pomiar::Najlepszy([&] {
            dtmDrukQV->PrzygotujWydrukD();
            dobrze = DoPdf(druk, pdf, stronyModulu) && dobrze;
        }, &tModul);
    };
    const auto bare = [&] {
        bench_pomiar::Najlepszy([&] {
            CzytajWprost(st.Baza(), "1", sumyWprost);
            CzytajWprost(st.Baza(), "0", wierszeWprost);
            dobrze = DoPdf(wprost, pdf, stronyWprost) && dobrze;
        }, &tWprost);
    };
    for (int i = 0; i < 7; ++i) {
        bench_pomiar::Najlepszy([&] { dobrze = DoPdf(silnik, pdf, stronySilnika) && dobrze; }, &tSilnik);
        if (i % 2) {
            bare();
            modulu();
        } else {
            modulu();
            bare();
        }
    }
    if (!dobrze)
        return 1;
    const int wierszy = dtmDrukQV->frD->RecordCount();
    ZwolnijModulWydrukow();
    dtmSprawAkt = nullptr;

    std::printf("engine example, %d rows in memory: %d pages, %.3f s\n", kWiersze, stronySilnika, tSilnik);
    std::printf("print data module, report %d of %d (%d rows each) in QVD2: %d pages, %.3f s\n", kDrukowany, kRaporty, kWiersze,
                stronyModulu, tModul);
    std::printf("bare: the same report's %d chapter totals and %d rows read by plain statements, the same template: %d pages, %.3f s\n",
                sumyWprost.RecordCount(), wierszeWprost.RecordCount(), stronyWprost, tWprost);
    std::printf("detail rows of the last chapter: %d\n", wierszy);
    std::printf("print data module against the engine's example: %.2f (no goal: the example prints wider texts)\n", tModul / tSilnik);
    std::printf("print data module against the bare read and print, ratio: %.2f %s\n", tModul / tWprost,
                bench_pomiar::CelIlorazu(tModul / tWprost, "at most 1.3").constData());
    return 0;
}
