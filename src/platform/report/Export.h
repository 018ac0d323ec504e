#pragma once
// The export filters of a prepared report: CSV, plain text, HTML, RTF; and every file a prepared
// report can be written to, by format.

#include "PreparedReport.h"

#include <QString>
#include <QStringList>

namespace report {

struct CsvOptions {
    QChar delimiter = QLatin1Char(';');
    bool dropEmptyLines = true;
    bool windows1250 = false;    // UTF-8 when false; in Windows-1250 a character it lacks is "?"
};

// CSV: one line per printed band line, its texts left to right separated by the delimiter.
QString toCsv(const PreparedReport& report, const CsvOptions& options = CsvOptions());
QString toText(const PreparedReport& report);
QString toHtml(const PreparedReport& report, const QString& title = QString());
QString toRtf(const PreparedReport& report);

bool exportCsv(const PreparedReport& report, const QString& path, const CsvOptions& options = CsvOptions(),
               QString* error = nullptr);
bool exportText(const PreparedReport& report, const QString& path, QString* error = nullptr);
bool exportHtml(const PreparedReport& report, const QString& path, QString* error = nullptr);
bool exportRtf(const PreparedReport& report, const QString& path, QString* error = nullptr);

// The files the engine writes: PDF (through QPdfWriter), the four export filters and the saved
// printout of our own format.
enum class ExportFormat { Pdf, Csv, Text, Html, Rtf, Printout };
// The file name extensions of a format, without the dot, the usual one first ("html", "htm").
QStringList exportExtensions(ExportFormat format);
// Writes the report in the format; `title` is the PDF's document title, `csv` the CSV's options.
bool exportReport(const PreparedReport& report, ExportFormat format, const QString& path, QString* error = nullptr,
                  const QString& title = QString(), const CsvOptions& csv = CsvOptions());

} // namespace report
