// One 5,000-row Rb-27S report among twenty in an SQLite QVD2 printed to PDF through the print data
// module (PrzygotujWydrukD, frSumD over frD) and the engine's example template, beside the engine's
// own 5,000-row example figure over memory tables in the same run. Prints the best of seven alternating
// runs of each and the ratio (goal: at most 1.3).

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

// The same template over the report's own fields; the module links frD to frSumD itself.
QString PrzykladNaQVD2()
{
    QString t = Przyklad();
    t.replace(QStringLiteral("\"PLAN\""), QStringLiteral("\"R1\"")).replace(QStringLiteral("\"WYKONANIE\""), QStringLiteral("\"R4\""));
    t.replace(QStringLiteral("frD.\"NAZWA\""), QStringLiteral("frD.\"PAR\""));
    t.replace(QStringLiteral(" masterFields=\"DZIAL;ROZDZIAL\" detailFields=\"DZIAL;ROZDZIAL\""), QString());
    return t;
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
    // The two alternate, so that the load of a shared machine falls on both alike; best of seven each.
    int stronySilnika = 0, stronyModulu = 0;
    double tSilnik = 1e9, tModul = 1e9;
    for (int i = 0; i < 7; ++i) {
        QElapsedTimer t;
        t.start();
        if (!DoPdf(silnik, pdf, stronySilnika))
            return 1;
        tSilnik = std::min(tSilnik, t.elapsed() / 1000.0);
        t.restart();
        dtmDrukQV->PrzygotujWydrukD();
        if (!DoPdf(druk, pdf, stronyModulu))
            return 1;
        tModul = std::min(tModul, t.elapsed() / 1000.0);
    }
    const int wierszy = dtmDrukQV->frD->RecordCount();
    ZwolnijModulWydrukow();
    dtmSprawAkt = nullptr;

    std::printf("engine example, %d rows in memory: %d pages, %.3f s\n", kWiersze, stronySilnika, tSilnik);
    std::printf("print data module, report %d of %d (%d rows each) in QVD2: %d pages, %.3f s\n", kDrukowany, kRaporty, kWiersze,
                stronyModulu, tModul);
    std::printf("detail rows of the last chapter: %d\n", wierszy);
    std::printf("ratio: %.2f %s\n", tModul / tSilnik, bench_pomiar::CelIlorazu(tModul / tSilnik, "at most 1.3").constData());
    return 0;
}
