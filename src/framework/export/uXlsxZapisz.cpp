// The workbook-wide parts and the packing of the working folder into the chosen file.

#include "framework/export/uXlsx.h"

#include "framework/export/uXlsxTeksty.h"

#include "core/errors/ZglosBlad.h"
#include "core/ui/PokazKomunikat.h"
#include "core/ui/WyborPliku.h"

#include "platform/zip/Zip.h"

#include <QDir>

namespace {

using namespace xlsxteksty;

const QByteArray kGlowna = QByteArrayLiteral("http://schemas.openxmlformats.org/spreadsheetml/2006/main");
const QByteArray kRelacje = QByteArrayLiteral("http://schemas.openxmlformats.org/officeDocument/2006/relationships");
// Built from kRelacje, so it has to stand after it: constants of one source file are initialised
// from top to bottom, and the other order would copy a string not yet made.
const QByteArray kTypRelacji = kRelacje + "/";

QByteArray Nr(qsizetype n)
{
    return QByteArray::number(n);
}

} // namespace

// One si element goes out per entry of m_teksty, in list order, because SpreadsheetML cells name a
// shared string by its zero-based place in this table. Reordering or skipping entries here would
// make cells show each other's texts.
void TEksportXlsx::zapiszWspoldzieloneTeksty()
{
    otworzCzesc(QStringLiteral("xl/sharedStrings.xml"));
    pisz("<sst xmlns=\"" + kGlowna + "\" count=\"" + Nr(m_teksty.size()) + "\">");
    for (const QString& tekst : std::as_const(m_teksty)) {
        // Blanks at either end would be dropped by readers without the preserve marker.
        pisz((ZachowajOdstepy(tekst) ? QByteArrayLiteral("<si><t xml:space=\"preserve\">") : QByteArrayLiteral("<si><t>"))
             + Xml(tekst) + "</t></si>");
    }
    pisz(QByteArrayLiteral("  </sst>"));
    zamknijCzesc();
}

// Collected formats become custom number formats and, in the same order, cell styles. Style 0 is
// the plain one without a format, so the format at index i is style i + 1. With two formats
// cellXfs counts 3, and the second (i = 1) has numFmtId 167 and style index 2.
void TEksportXlsx::zapiszStyle()
{
    otworzCzesc(QStringLiteral("xl/styles.xml"));
    pisz("<styleSheet xmlns=\"" + kGlowna + "\">");
    if (!m_formaty.isEmpty()) {
        pisz("<numFmts count=\"" + Nr(m_formaty.size()) + "\">");
        // Every code is written followed by one blank, inside the attribute: the workbooks have always
        // carried their formats so, and readers take the blank as part of the code.
        for (qsizetype i = 0; i < m_formaty.size(); ++i)
            pisz("<numFmt numFmtId=\"" + Nr(166 + i) + "\" formatCode=\"" + Xml(m_formaty.at(i)) + " \"/>");
        pisz(QByteArrayLiteral("</numFmts>"));
    }
    pisz(QByteArrayLiteral("<fonts count=\"1\">"));
    pisz(QByteArrayLiteral("<font>"));
    pisz(QByteArrayLiteral("<sz val=\"11\"/>"));
    pisz(QByteArrayLiteral("<color theme=\"1\"/>"));
    pisz(QByteArrayLiteral("<name val=\"Calibri\"/>"));
    pisz(QByteArrayLiteral("<family val=\"2\"/>"));
    pisz(QByteArrayLiteral("<charset val=\"238\"/>"));
    pisz(QByteArrayLiteral("<scheme val=\"minor\"/>"));
    pisz(QByteArrayLiteral("</font>"));
    pisz(QByteArrayLiteral("</fonts>"));
    // Spreadsheet programs reserve the first two fills for none and gray125, so both are written
    // although the styles below use just fillId 0.
    pisz(QByteArrayLiteral("<fills count=\"2\">"));
    pisz(QByteArrayLiteral("<fill>"));
    pisz(QByteArrayLiteral("<patternFill patternType=\"none\"/>"));
    pisz(QByteArrayLiteral("</fill>"));
    pisz(QByteArrayLiteral("<fill>"));
    pisz(QByteArrayLiteral("<patternFill patternType=\"gray125\"/>"));
    pisz(QByteArrayLiteral("</fill>"));
    pisz(QByteArrayLiteral("</fills>"));
    pisz(QByteArrayLiteral("<borders count=\"1\">"));
    pisz(QByteArrayLiteral("<border>"));
    pisz(QByteArrayLiteral("<left/>"));
    pisz(QByteArrayLiteral("<right/>"));
    pisz(QByteArrayLiteral("<top/>"));
    pisz(QByteArrayLiteral("<bottom/>"));
    pisz(QByteArrayLiteral("<diagonal/>"));
    pisz(QByteArrayLiteral("</border>"));
    pisz(QByteArrayLiteral("</borders>"));
    pisz(QByteArrayLiteral("<cellStyleXfs count=\"1\">"));
    pisz(QByteArrayLiteral("<xf numFmtId=\"0\" fontId=\"0\" fillId=\"0\" borderId=\"0\"/>"));
    pisz(QByteArrayLiteral("</cellStyleXfs>"));
    pisz("<cellXfs count=\"" + Nr(m_formaty.size() + 1) + "\">");
    pisz(QByteArrayLiteral("<xf numFmtId=\"0\" fontId=\"0\" fillId=\"0\" borderId=\"0\" xfId=\"0\"/>"));
    // The ids have to come out the same as in the numFmts loop, from 166 up; a change of base in
    // one loop alone would leave styles pointing at formats that are not defined.
    for (qsizetype i = 0; i < m_formaty.size(); ++i)
        pisz("<xf numFmtId=\"" + Nr(166 + i) + "\" fontId=\"0\" fillId=\"0\" borderId=\"0\" xfId=\"0\" applyNumberFormat=\"1\"/>");
    pisz(QByteArrayLiteral("</cellXfs>"));
    pisz(QByteArrayLiteral("<cellStyles count=\"1\">"));
    pisz(QByteArrayLiteral("<cellStyle name=\"Normalny\" xfId=\"0\" builtinId=\"0\"/>"));
    pisz(QByteArrayLiteral("</cellStyles>"));
    pisz(QByteArrayLiteral("<dxfs count=\"0\"/>"));
    pisz(QByteArrayLiteral("<tableStyles count=\"0\" defaultTableStyle=\"TableStyleMedium2\" defaultPivotStyle=\"PivotStyleLight16\"/>"));
    pisz(QByteArrayLiteral("</styleSheet>"));
    zamknijCzesc();
}

// Default entries give a type by file extension, and an Override gives the exact type of one part
// by its absolute name in the package. Sheets are listed from m_arkuszy, so the folder must hold
// sheet1.xml up to that number; the theme and both docProps parts are named too and have to be
// there before packing.
void TEksportXlsx::zapiszTypyZawartosci()
{
    const QByteArray office = QByteArrayLiteral("application/vnd.openxmlformats-officedocument.");
    const auto nadpisanie = [this](const QByteArray& czesc, const QByteArray& typ) {
        pisz("<Override PartName=\"" + czesc + "\" ContentType=\"" + typ + "\"/>");
    };
    otworzCzesc(QStringLiteral("[Content_Types].xml"));
    pisz(QByteArrayLiteral("<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"));
    nadpisanie("/xl/theme/theme1.xml", office + "theme+xml");
    nadpisanie("/xl/styles.xml", office + "spreadsheetml.styles+xml");
    pisz(QByteArrayLiteral("<Default Extension=\"rels\" ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"));
    pisz(QByteArrayLiteral("<Default Extension=\"xml\" ContentType=\"application/xml\"/>"));
    nadpisanie("/xl/workbook.xml", office + "spreadsheetml.sheet.main+xml");
    nadpisanie("/docProps/app.xml", office + "extended-properties+xml");
    for (int k = 1; k <= m_arkuszy; ++k)
        nadpisanie("/xl/worksheets/sheet" + Nr(k) + ".xml", office + "spreadsheetml.worksheet+xml");
    nadpisanie("/xl/sharedStrings.xml", office + "spreadsheetml.sharedStrings+xml");
    nadpisanie("/docProps/core.xml", QByteArrayLiteral("application/vnd.openxmlformats-package.core-properties+xml"));
    pisz(QByteArrayLiteral("</Types>"));
    zamknijCzesc();
}

// Sheets are numbered from 1 while m_arkusze counts from 0, hence at(k - 1); the list must hold at
// least m_arkuszy names. Each r:id must match an id written by zapiszRelacjeSkoroszytu, which is
// how a reader gets from a tab's name to the sheet's file.
void TEksportXlsx::zapiszSkoroszyt()
{
    otworzCzesc(QStringLiteral("xl/workbook.xml"));
    pisz("<workbook xmlns=\"" + kGlowna + "\" xmlns:r=\"" + kRelacje + "\">");
    pisz(QByteArrayLiteral("<fileVersion appName=\"xl\" lastEdited=\"4\" lowestEdited=\"4\" rupBuild=\"4505\"/>"));
    pisz(QByteArrayLiteral("<workbookPr defaultThemeVersion=\"124226\"/>"));
    pisz(QByteArrayLiteral("<bookViews>"));
    pisz(QByteArrayLiteral("<workbookView xWindow=\"120\" yWindow=\"75\" windowWidth=\"21300\" windowHeight=\"8385\"/>"));
    pisz(QByteArrayLiteral("</bookViews>"));
    pisz(QByteArrayLiteral("<sheets>"));
    for (int k = 1; k <= m_arkuszy; ++k)
        pisz("<sheet name=\"" + Xml(m_arkusze.at(k - 1)) + "\" sheetId=\"" + Nr(k) + "\" r:id=\"rId" + Nr(k) + "\"/>");
    pisz(QByteArrayLiteral("</sheets>"));
    pisz(QByteArrayLiteral("<calcPr calcId=\"124519\"/>"));
    pisz(QByteArrayLiteral("</workbook>"));
    zamknijCzesc();
}

// Sheets take ids 1 to m_arkuszy and the other parts the next three, so nothing collides: with 3
// sheets the theme is rId4, the styles rId5 and the shared strings rId6. Entries are looked up by
// id, so the descending order of writing carries no meaning. Targets are relative to the xl
// folder.
void TEksportXlsx::zapiszRelacjeSkoroszytu()
{
    const auto relacja = [this](int id, const char* typ, const QByteArray& cel) {
        pisz("<Relationship Id=\"rId" + Nr(id) + "\" Type=\"" + kTypRelacji + typ + "\" Target=\"" + cel + "\"/>");
    };
    otworzCzesc(QStringLiteral("xl/_rels/workbook.xml.rels"));
    pisz(QByteArrayLiteral("<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"));
    for (int k = m_arkuszy; k >= 1; --k)
        relacja(k, "worksheet", "worksheets/sheet" + Nr(k) + ".xml");
    relacja(m_arkuszy + 3, "sharedStrings", "sharedStrings.xml");
    relacja(m_arkuszy + 2, "styles", "styles.xml");
    relacja(m_arkuszy + 1, "theme", "theme/theme1.xml");
    pisz(QByteArrayLiteral("</Relationships>"));
    zamknijCzesc();
}

void TEksportXlsx::usunFolderRoboczy()
{
    // An open file cannot normally be removed on Windows, so the part is closed before its folder
    // goes.
    if (m_plik.isOpen())
        m_plik.close();
    // A QDir made from an empty path means the current directory, so without this test a call with
    // no working folder would delete the program's current directory and what lies in it.
    if (!m_folder.isEmpty())
        QDir(m_folder).removeRecursively();
    m_folder.clear();
}

// The order is fixed: finish an open sheet, write the workbook-wide parts, ask for the file, pack,
// and remove the working folder, which the early returns remove as well. m_plikZapisany is cleared
// first and holds a path only after a successful packing.
bool TEksportXlsx::Zapisz(QWidget* rodzic)
{
    m_plikZapisany.clear();
    if (m_plik.isOpen())
        ZakonczArkusz();
    if (m_arkuszy == 0) {
        usunFolderRoboczy();
        PokazKomunikat(QStringLiteral("Brak sprawozdań do wyeksportowania."), 4);
        return false;
    }
    zapiszWspoldzieloneTeksty();
    zapiszStyle();
    zapiszTypyZawartosci();
    zapiszSkoroszyt();
    zapiszRelacjeSkoroszytu();

    // A cancelled dialog writes nothing: a file beside the working folder would land unseen.
    const QString proponowana = QDir(KatalogDokumentow()).filePath(m_nazwaFolderu + QStringLiteral(".xlsx"));
    const QString plik = WybierzPlikDoZapisu(rodzic, QStringLiteral("Zapisz skoroszyt"), proponowana,
                                             QStringLiteral("Skoroszyty XLSX (*.xlsx)"), QStringLiteral("xlsx"));
    if (plik.isEmpty()) {
        usunFolderRoboczy();
        return false;
    }
    QString blad;
    // Packing has to come before the folder is removed, and the removal before the result is
    // tested, so that a failed packing leaves no working files either; the reason survives in
    // blad.
    const bool spakowany = zip::addFolder(plik, m_folder, QString(), zip::DefaultLevel, &blad);
    usunFolderRoboczy();
    if (!spakowany) {
        ZglosBladKomunikat(QStringLiteral("TEksportXlsx.Zapisz"), blad);
        return false;
    }
    m_plikZapisany = plik;
    return true;
}
