// Preparing and writing to PDF the two-level report (chapter sums over paragraph rows, the engine's
// example template) over 20,000 rows, and over 5,000 rows (about 100 sheets: at legible row heights
// 20,000 rows take about 400). Prints pages and times of three runs each (goal: 100 pages under 2 s).

#include "../tests/platform/report/ReportFixtures.h"

#include "platform/report/Report.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <cstdio>

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QString readme = QStringLiteral(TERAVO_SOURCE_DIR "/src/platform/report/README.md");
    for (int rows : {20000, 5000}) {
        BudgetFixture f = makeBudgetFixture(rows, 100, 10);
        report::Report r;
        // The example with the paragraph rows printed in one line each (no wrapping).
        QString text = exampleTemplate(readme);
        text.replace(QStringLiteral("height=\"5\" frame=\"all\" wrap=\"true\""), QStringLiteral("height=\"5\" frame=\"all\""));
        if (!r.loadTemplateText(text)) {
            std::printf("template: %s\n", qPrintable(r.templateError().toString()));
            return 1;
        }
        r.registerDataSet(QStringLiteral("frSumD"), f.sums.get());
        r.registerDataSet(QStringLiteral("frD"), f.rows.get());
        QTemporaryDir dir;
        double best = 1e9;
        for (int run = 1; run <= 3; ++run) {
            QElapsedTimer timer;
            timer.start();
            if (!r.prepare()) {
                std::printf("prepare: %s\n", qPrintable(r.error()));
                return 1;
            }
            const qint64 prepared = timer.elapsed();
            QString error;
            if (!report::exportPdf(r.prepared(), dir.filePath(QStringLiteral("bench.pdf")), &error)) {
                std::printf("pdf: %s\n", qPrintable(error));
                return 1;
            }
            const double total = timer.elapsed() / 1000.0;
            best = std::min(best, total);
            std::printf("run %d: %d rows, %d pages, prepare %.3f s, prepare + PDF %.3f s\n", run, f.rows->RecordCount(),
                        r.prepared().pageCount(), prepared / 1000.0, total);
        }
        if (rows == 5000)
            std::printf("best of %d rows (%d pages), s: %.3f (goal: under 2 s)\n", rows, r.prepared().pageCount(), best);
        else
            std::printf("best of %d rows: %.3f s\n", rows, best);
    }
    return 0;
}
