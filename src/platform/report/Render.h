#pragma once
// Drawing prepared pages: onto any painter (preview, printer, PDF, images) and the print and PDF
// outputs built on it. Every output takes the pages as prepared, so the page count is the same everywhere.

#include "PreparedReport.h"

#include <QImage>
#include <QPainter>
#include <QString>

class QPrinter;

namespace report {

// Draws one page with its top left corner at the painter's origin, at `pixelsPerMm` device pixels
// per millimetre (fonts scale with it).
void renderPage(QPainter& painter, const PreparedPage& page, double pixelsPerMm);
// Page `index` as an image at the given resolution, on white paper.
QImage renderPageImage(const PreparedReport& report, int index, double dpi = 96);

// Prints pages fromPage..toPage (1-based, 0 = all) on an already set-up printer.
bool printReport(const PreparedReport& report, QPrinter& printer, int fromPage = 0, int toPage = 0,
                 QString* error = nullptr);
bool exportPdf(const PreparedReport& report, const QString& path, QString* error = nullptr,
               const QString& title = QString());

} // namespace report
