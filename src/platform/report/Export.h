#pragma once
// The export filters of a prepared report: CSV, plain text, HTML, RTF.

#include "PreparedReport.h"

#include <QString>

namespace report {

struct CsvOptions {
    QChar delimiter = QLatin1Char(';');
    bool dropEmptyLines = true;
    bool windows1250 = false;    // UTF-8 when false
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

} // namespace report
