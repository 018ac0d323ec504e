// Breaking values without spaces in a narrow wrapping cell (20 mm): one value of 2,000 characters, and
// 40 rows of 500 characters. Prints the lines and the times of preparing and of preparing and writing
// the PDF, best of three runs each.

#include "platform/db/datasets/MemTable.h"
#include "platform/report/Report.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <cstdio>

namespace {

// Builds a one-column table of unbroken text, prints it through a one-cell template and measures
// the layout and the PDF. The data set name frD ties the band, the cell's expression and the
// registration together, so all three must change together. The table is declared before the
// report that holds a pointer to it, and so outlives it. A failing step prints its error and
// returns 1.
int runCase(int rows, int length)
{
    db::MemTable table;
    table.AddField(QStringLiteral("NAZWA"), db::FieldType::Memo);
    table.CreateTable();
    const QString letters = QStringLiteral("abcdefghijklmnopqrstuvwxyzęółśążźćń0123456789");
    for (int r = 0; r < rows; ++r) {
        QString value;
        // Seven shares no factor with the 45 letters, so any 45 neighbouring characters all
        // differ, and r shifts the start: row 0 begins "aho", row 1 "bip".
        for (int i = 0; i < length; ++i)
            value += letters.at((i * 7 + r) % letters.size());
        table.Append();
        table.FieldByName(QStringLiteral("NAZWA")).SetAsString(value);
        table.Post();
    }
    table.First();
    report::Report report;
    if (!report.loadTemplateText(QStringLiteral(
            "<report><page><band type=\"masterData\" name=\"Wiersze\" dataSet=\"frD\" height=\"5\">"
            "<text x=\"0\" y=\"0\" width=\"20\" height=\"5\" wrap=\"true\" stretch=\"true\" frame=\"all\">[frD.\"NAZWA\"]</text>"
            "</band></page></report>"))) {
        std::printf("template: %s\n", qPrintable(report.templateError().toString()));
        return 1;
    }
    report.registerDataSet(QStringLiteral("frD"), &table);
    QTemporaryDir dir;
    double bestPrepare = 1e9, bestTotal = 1e9;
    int lines = 0;
    for (int run = 0; run < 3; ++run) {
        QElapsedTimer timer;
        timer.start();
        if (!report.prepare()) {
            std::printf("prepare: %s\n", qPrintable(report.error()));
            return 1;
        }
        // The timer keeps running into the export, so the total includes preparing; the two best
        // times may come from different runs.
        bestPrepare = std::min(bestPrepare, timer.elapsed() / 1000.0);
        QString error;
        if (!report::exportPdf(report.prepared(), dir.filePath(QStringLiteral("wrap.pdf")), &error)) {
            std::printf("pdf: %s\n", qPrintable(error));
            return 1;
        }
        bestTotal = std::min(bestTotal, timer.elapsed() / 1000.0);
        // Reset in each run, otherwise the three runs would add up; a text with two line breaks
        // counts as three lines, an empty one as none.
        lines = 0;
        for (const report::PreparedPage& page : report.prepared().pages())
            for (const report::Primitive& p : page.items)
                lines += p.text.isEmpty() ? 0 : int(p.text.count(QLatin1Char('\n'))) + 1;
    }
    std::printf("%d rows of %d characters in 20 mm: %d lines, %d pages, prepare %.3f s, prepare + PDF %.3f s\n", rows, length, lines,
                report.prepared().pageCount(), bestPrepare, bestTotal);
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // A failure in the first case skips the second and makes the exit code 1.
    return runCase(1, 2000) || runCase(40, 500);
}
