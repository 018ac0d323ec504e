#pragma once
// "Zapisz wydruk" of the preview windows: the pages shown written to a file in the format the clerk
// picks in the save dialog (PDF first, then CSV, text, HTML, RTF and the program's own printout).

#include <QString>
#include <QStringList>

class QWidget;
namespace report {
class PreparedReport;
} // namespace report

// The save dialog's filters, in the order offered.
QStringList FiltryZapisuWydruku();

// Asks for the file (the filter chosen decides the format; the format's extension is added to a
// name without it) and writes the printout. True when written; a cancelled dialog writes nothing,
// a failed write is shown in an error box.
bool ZapiszWydruk(QWidget* rodzic, const report::PreparedReport& wydruk, const QString& tytul);
