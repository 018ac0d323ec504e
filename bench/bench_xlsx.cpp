// The workbook writer over 500 sheets of 200 rows (4 texts and 12 accounting amounts a row) beside
// a bare loop that writes the same parts straight into a ZIP with libzip at the same compression;
// three rounds, the side that goes first alternating, the best of each side kept. Prints both times
// and the ratio (goal: at most 1.5), then reads the workbook back
// with openpyxl (sheet count, first and last sheet).

#include "BenchPomiar.h"

#include "framework/export/uXlsx.h"

#include "core/ui/WyborPliku.h"

#include "platform/zip/Libzip.h"
#include "platform/zip/Zip.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

// With these counts a workbook holds 500 x 200 x 4 = 400,000 texts and 1,200,000 amounts.
// GolaPetla also writes the sheet size as literals, "A1:P200" and "1:16", so a change to the row
// or column counts has to be made there too.
constexpr int kArkuszy = 500;
constexpr int kWierszy = 200;
constexpr int kTekstow = 4;
constexpr int kKwot = 12;
constexpr int kKolumn = kTekstow + kKwot;
constexpr int kRund = 3;

// The quotes are already escaped as &quot; because GolaPetla puts this text into the formatCode
// attribute as it stands.
const char* const kKsiegowy = "_-* # ##0.00\\ _z_ł_-;-* # ##0.00\\ _z_ł_-;_-* &quot;-&quot;??\\ _z_ł_-;_-@_-";

// Each sheet, row and column gives a different text, so no shared string can serve two cells.
// Tekst(1, 1, 0) gives "Jednostka 1, poz. 1/0". GolaPetla writes the result into XML without
// escaping, so it must stay free of &, < and >.
QString Tekst(int arkusz, int wiersz, int kolumna)
{
    return QStringLiteral("Jednostka %1, poz. %2/%3").arg(arkusz).arg(wiersz).arg(kolumna);
}

// The amount depends only on its position, so both sides write the same numbers. Kwota(1, 1, 0)
// takes 7919 + 104729 = 112648 and gives 1126.48. The largest sum here, for sheet 500, row 200,
// column 11, is 39,202,099: it fits an int and stays below the modulus, giving 392020.99.
double Kwota(int arkusz, int wiersz, int kolumna)
{
    return double((arkusz * 7919 + wiersz * 104729 + kolumna * 1299709) % 100000000) / 100.0;
}

// Answers every file question with one fixed path, so the writer can save with nobody at the
// screen. It is registered for exactly as long as the object lives.
class Wybor : public ResponderWyboruPliku {
public:
    explicit Wybor(QString sciezka) : m_sciezka(std::move(sciezka)) { UstawResponderWyboruPliku(this); }
    // Clears the registration, as the pointer would otherwise outlast the object. A responder set
    // earlier is not put back, so two of these must not overlap.
    ~Wybor() override { UstawResponderWyboruPliku(nullptr); }
    QString Odpowiedz(const ZapytanieOPlik&) override { return m_sciezka; }

private:
    QString m_sciezka;
};

// Returns the seconds from before the exporter is created until the save has ended, or -1 when the
// template cannot be unpacked or the save fails.
double PrzezPisarza(const QString& plik)
{
    // Zapisz takes no path: the target file reaches the writer only through this object, which
    // must therefore still be alive at the save.
    Wybor wybor(plik);
    QElapsedTimer t;
    t.start();
    TEksportXlsx x;
    if (!x.RozpakujSzablon(SzablonZeszytu(), QStringLiteral("bench_xlsx")))
        return -1;
    // Sheets and rows count from 1 and cells from 0, as in GolaPetla, so that Tekst and Kwota get
    // the same arguments on both sides.
    for (int a = 1; a <= kArkuszy; ++a) {
        x.NowyArkusz(QStringLiteral("Jednostka %1").arg(a), kWierszy, kKolumn);
        x.UstawSzerokosciKolumn({40, 12, 12, 30});
        x.ZacznijDane();
        const int styl = x.StylKsiegowy();
        for (int w = 1; w <= kWierszy; ++w) {
            x.NowyWiersz();
            for (int k = 0; k < kTekstow; ++k) {
                x.DodajTekst(Tekst(a, w, k));
                x.PominKomorke();
            }
            for (int k = 0; k < kKwot; ++k) {
                x.DodajLiczbeStyl(styl, Kwota(a, w, k));
                x.PominKomorke();
            }
            x.ZakonczWiersz();
        }
        x.ZakonczArkusz();
    }
    if (!x.Zapisz())
        return -1;
    return t.elapsed() / 1000.0;
}

// The same parts built in memory and handed to libzip directly.
double GolaPetla(const QString& plik)
{
    QElapsedTimer t;
    t.start();
    // Holds each part's name and bytes until the archive is closed, because libzip is given
    // pointers into these arrays and not copies.
    std::vector<std::pair<QByteArray, QByteArray>> czesci;
    zip::Reader szablon;
    if (!szablon.open(SzablonZeszytu()))
        return -1;
    for (const QString& n : szablon.names())
        czesci.emplace_back(n.toUtf8(), szablon.read(n));
    const QByteArray naglowek = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\r\n";
    QByteArray teksty;
    // Runs on through all the sheets, since a cell refers to its text by position in the one
    // shared string table. Sheet 2 starts at 200 x 4 = 800. The number and the entry added to
    // teksty must advance together, or cells would show other cells' texts.
    int tekstow = 0;
    for (int a = 1; a <= kArkuszy; ++a) {
        QByteArray s = naglowek;
        s += "<worksheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\">\r\n<dimension ref=\"A1:P200\"/>\r\n"
             "<sheetViews>\r\n<sheetView tabSelected=\"1\" workbookViewId=\"0\">\r\n<selection activeCell=\"A1\" sqref=\"A1\"/>\r\n"
             "</sheetView>\r\n</sheetViews>\r\n<sheetFormatPr defaultRowHeight=\"14.25\"/>\r\n<cols>\r\n";
        int k = 0;
        for (int szer : {40, 12, 12, 30}) {
            ++k;
            s += "<col collapsed=\"false\" hidden=\"false\" min=\"" + QByteArray::number(k) + "\" max=\"" + QByteArray::number(k)
                 + "\" width=\"" + QByteArray::number(szer) + "\"/>\r\n";
        }
        s += "</cols>\r\n<sheetData>\r\n";
        for (int w = 1; w <= kWierszy; ++w) {
            const QByteArray wiersz = QByteArray::number(w);
            s.append("<row r=\"").append(wiersz).append("\" spans=\"1:16\">\r\n");
            // A column letter is one character counted from 'A': the texts take A to D, the
            // amounts E to P ('A' + 4 + 11). This holds up to 26 columns.
            for (int c = 0; c < kTekstow; ++c) {
                s.append("<c r=\"").append(char('A' + c)).append(wiersz).append("\" t=\"s\">\r\n<v>");
                s.append(QByteArray::number(tekstow++)).append("</v>\r\n</c>\r\n");
                teksty.append("<si><t>").append(Tekst(a, w, c).toUtf8()).append("</t></si>\r\n");
            }
            for (int c = 0; c < kKwot; ++c) {
                s.append("<c s=\"1\" r=\"").append(char('A' + kTekstow + c)).append(wiersz).append("\">\r\n<v>");
                // Fifteen significant digits give the short decimal form, 1126.48, without the
                // binary remainder that 17 digits could show.
                s.append(QByteArray::number(Kwota(a, w, c), 'g', 15)).append("</v>\r\n</c>\r\n");
            }
            s.append("</row>\r\n");
        }
        s += "</sheetData>\r\n<pageMargins left=\"0.7\" right=\"0.7\" top=\"0.75\" bottom=\"0.75\" header=\"0.3\" footer=\"0.3\"/>\r\n"
             "<pageSetup paperSize=\"9\" orientation=\"portrait\"/>\r\n</worksheet>\r\n";
        czesci.emplace_back("xl/worksheets/sheet" + QByteArray::number(a) + ".xml", s);
    }
    // Written after the sheets, when both the texts and their final count are known.
    czesci.emplace_back("xl/sharedStrings.xml", naglowek + "<sst xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" count=\""
                                                    + QByteArray::number(tekstow) + "\">\r\n" + teksty + "  </sst>\r\n");
    czesci.emplace_back("xl/styles.xml", naglowek + "<styleSheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\">\r\n"
                                             "<numFmts count=\"1\">\r\n<numFmt numFmtId=\"166\" formatCode=\"" + kKsiegowy + "\" />\r\n</numFmts>\r\n"
                                             "<cellXfs count=\"2\"/>\r\n</styleSheet>\r\n");
    QByteArray typy = naglowek + "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">\r\n";
    QByteArray skoroszyt = naglowek + "<workbook><sheets>\r\n";
    QByteArray relacje = naglowek + "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">\r\n";
    // Three parts must agree on each sheet: for sheet 3 the workbook names rId3, the relationships
    // lead rId3 to worksheets/sheet3.xml, and the content types list that same part. The names
    // must match those given to the sheets above.
    for (int a = 1; a <= kArkuszy; ++a) {
        typy += "<Override PartName=\"/xl/worksheets/sheet" + QByteArray::number(a)
                + ".xml\" ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml\"/>\r\n";
        skoroszyt += "<sheet name=\"Jednostka " + QByteArray::number(a) + "\" sheetId=\"" + QByteArray::number(a) + "\" r:id=\"rId"
                     + QByteArray::number(a) + "\"/>\r\n";
        relacje += "<Relationship Id=\"rId" + QByteArray::number(a)
                   + "\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet\" Target=\"worksheets/sheet"
                   + QByteArray::number(a) + ".xml\"/>\r\n";
    }
    czesci.emplace_back("[Content_Types].xml", typy + "</Types>\r\n");
    czesci.emplace_back("xl/workbook.xml", skoroszyt + "</sheets></workbook>\r\n");
    czesci.emplace_back("xl/_rels/workbook.xml.rels", relacje + "</Relationships>\r\n");

    int kod = 0;
    // ZIP_TRUNCATE drops what the previous round left under this path, so each round builds its
    // archive from nothing.
    zip_t* archiwum = zip_open(QFile::encodeName(plik).constData(), ZIP_CREATE | ZIP_TRUNCATE, &kod);
    if (!archiwum)
        return -1;
    for (const auto& [nazwa, dane] : czesci) {
        // The last argument, 0, leaves the memory with czesci. libzip reads it only in zip_close,
        // so the vector must not change or go away before then.
        zip_source_t* zrodlo = zip_source_buffer(archiwum, dane.constData(), zip_uint64_t(dane.size()), 0);
        const zip_int64_t i = zip_file_add(archiwum, nazwa.constData(), zrodlo, ZIP_FL_ENC_UTF_8);
        zip_set_file_compression(archiwum, zip_uint64_t(i), ZIP_CM_DEFLATE, zip::DefaultLevel);
    }
    // The compression and the writing happen here, not when the entries are added, so the clock
    // may be read only after this call.
    if (zip_close(archiwum) != 0)
        return -1;
    return t.elapsed() / 1000.0;
}

// Runs outside the timed part. The result is only printed and does not affect the exit code. The
// script's lines have to start at the left margin, since Python would reject the indentation.
void CzytajOpenpyxl(const QString& plik)
{
    const QString skrypt = QStringLiteral(R"py(
import sys, time, openpyxl
t = time.time()
wb = openpyxl.load_workbook(sys.argv[1], read_only=True)
first, last = wb.worksheets[0], wb.worksheets[-1]
def show(ws):
    rows = list(ws.iter_rows(values_only=True))
    return "%s: %d rows, A1 %r, P%d %r" % (ws.title, len(rows), rows[0][0], len(rows), rows[-1][-1])
print("openpyxl: %d sheets; first %s; last %s (%.1f s)" % (len(wb.sheetnames), show(first), show(last), time.time() - t))
)py");
    QProcess p;
    const QString python = QFileInfo::exists(QStringLiteral("/usr/bin/python3")) ? QStringLiteral("/usr/bin/python3") : QStringLiteral("python3");
    p.start(python, {QStringLiteral("-c"), skrypt, plik});
    // Waits up to ten minutes. The answer is also false when Python could not be started, so the
    // message covers that case too.
    if (!p.waitForFinished(600000)) {
        std::printf("openpyxl: did not finish\n");
        return;
    }
    // The error output is printed as well, so a missing openpyxl shows up as Python's own message.
    std::printf("%s%s", p.readAllStandardOutput().constData(), p.readAllStandardError().constData());
}

} // namespace

int main(int argc, char** argv)
{
    // Has to come before QApplication, which picks its platform plugin while it is constructed.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // The directory and both workbooks are deleted when main returns, so sizes and contents have
    // to be read before that.
    QTemporaryDir dir;
    const QString pisarz = dir.filePath(QStringLiteral("pisarz.xlsx"));
    const QString gola = dir.filePath(QStringLiteral("gola.xlsx"));
    // Three rounds, the side that goes first alternating; the best of each side kept.
    double tGola = 1e18, tPisarz = 1e18;
    bool nieudany = false;
    // A failed run returns -1, which would win as the smallest time. The flag remembers it, and
    // main stops before a ratio is worked out from it.
    const auto najlepszy = [&](double* t, double czas) {
        nieudany |= czas < 0;
        *t = std::min(*t, czas);
    };
    bench_pomiar::NaPrzemian(
        kRund, [&] { najlepszy(&tGola, GolaPetla(gola)); }, [&] { najlepszy(&tPisarz, PrzezPisarza(pisarz)); });
    if (nieudany) {
        std::printf("a run failed\n");
        return 1;
    }
    // Above 1 the writer is slower than the bare loop: 3.0 s against 2.0 s gives 1.50. Missing the
    // goal changes only the printed text, and the exit code stays 0.
    const double iloraz = tPisarz / tGola;
    std::printf("%d sheets x %d rows (%d texts, %d amounts), best of %d: TEksportXlsx %.3f s (%lld bytes), bare libzip loop %.3f s "
                "(%lld bytes), ratio %.2f %s\n",
                kArkuszy, kWierszy, kTekstow, kKwot, kRund, tPisarz, qint64(QFileInfo(pisarz).size()), tGola,
                qint64(QFileInfo(gola).size()), iloraz, bench_pomiar::CelIlorazu(iloraz, "at most 1.5").constData());
    CzytajOpenpyxl(pisarz);
    return 0;
}
