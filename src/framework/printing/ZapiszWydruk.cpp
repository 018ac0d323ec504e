/*
 * Writes a prepared printout to a file the user chooses. One table ties each dialog filter to an
 * export format, and the position of the chosen filter in the list picks the format, so the filter
 * list has to keep the table's order. The path runs from the title to a proposed name, through the
 * dialog, to the export.
 */
#include "framework/printing/ZapiszWydruk.h"

#include "core/ui/FQutilsKontrolki.h"
#include "core/ui/PokazKomunikat.h"
#include "core/ui/WyborPliku.h"

#include "platform/report/Export.h"
#include "platform/report/PreparedReport.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

namespace {

// The filter text is both the dialog's label and the key by which the choice is found again, so
// each text must be unique.
struct FormatZapisu {
    const char* filtr;
    report::ExportFormat format;
};

// PDF first: what a clerk sends on or keeps of a printout.
const FormatZapisu kFormatyZapisu[] = {
    {"Dokument PDF (*.pdf)", report::ExportFormat::Pdf},      {"Plik CSV (*.csv)", report::ExportFormat::Csv},
    {"Plik tekstowy (*.txt)", report::ExportFormat::Text},    {"Strona HTML (*.html *.htm)", report::ExportFormat::Html},
    {"Dokument RTF (*.rtf)", report::ExportFormat::Rtf},      {"Wydruk (*.tvw)", report::ExportFormat::Printout}};

// The proposed file: the printout's title made a file name, in the documents folder.
QString ProponowanaSciezka(const QString& tytul)
{
    QString nazwa = tytul.simplified();
    // Characters that Windows forbids in file names become "_": the title "Rb-27S 1/2" proposes
    // "Rb-27S 1_2.pdf". A title of blanks only falls back to "Wydruk.pdf".
    nazwa.replace(QRegularExpression(QStringLiteral(R"([\\/:*?"<>|])")), QStringLiteral("_"));
    if (nazwa.isEmpty())
        nazwa = QStringLiteral("Wydruk");
    return QDir(KatalogDokumentow()).filePath(nazwa + QStringLiteral(".pdf"));
}

} // namespace

QStringList FiltryZapisuWydruku()
{
    QStringList filtry;
    for (const FormatZapisu& f : kFormatyZapisu)
        filtry << QString::fromUtf8(f.filtr);
    return filtry;
}

bool ZapiszWydruk(QWidget* rodzic, const report::PreparedReport& wydruk, const QString& tytul)
{
    QString filtr;
    QString plik = WybierzPlikIFiltrDoZapisu(rodzic, QStringLiteral("Zapisz wydruk"), ProponowanaSciezka(tytul),
                                             FiltryZapisuWydruku().join(QStringLiteral(";;")), filtr);
    if (plik.isEmpty())
        return false;
    // A filter text that is not in the list gives -1, which is raised to 0, the PDF entry.
    const int i = std::max<qsizetype>(0, FiltryZapisuWydruku().indexOf(filtr));
    const report::ExportFormat format = kFormatyZapisu[i].format;
    const QStringList rozszerzenia = report::exportExtensions(format);
    // Only the part after the last dot counts as the extension, so "raport.2019" saved as PDF gets
    // a further ending instead of passing as complete.
    if (!rozszerzenia.contains(QFileInfo(plik).suffix(), Qt::CaseInsensitive))
        plik += QLatin1Char('.') + rozszerzenia.constFirst();
    // The program's CSV files are Windows-1250 with ";" between the columns.
    report::CsvOptions csv;
    csv.windows1250 = true;
    QString blad;
    {
        // The inner block destroys the cursor object before the error box below opens.
        TZapiszKursor kursor;
        kursor.UstawKlepsydre();
        if (report::exportReport(wydruk, format, plik, &blad, tytul, csv))
            return true;
    }
    PokazKomunikat(QStringLiteral("Nie udało się zapisać wydruku do pliku\r\n%1\r\n%2").arg(QDir::toNativeSeparators(plik), blad), 0x2 | 0x10);
    return false;
}
