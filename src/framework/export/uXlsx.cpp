// The working folder, the worksheet parts and their cells.

#include "framework/export/uXlsx.h"

#include "framework/export/uXlsxTeksty.h"
#include "framework/store/KonfiguracjaSzkieletu.h"

#include "core/errors/ZglosBlad.h"
#include "core/services/Konfiguracja.h"
#include "schema/creation/DaneStartowe.h"

#include "platform/db/datasets/DataSet.h"
#include "platform/db/forms/DataSetModel.h"
#include "platform/db/datasets/Field.h"
#include "platform/zip/Zip.h"

#include <QDir>
#include <QFileInfo>
#include <QHeaderView>
#include <QTableView>

#include <cmath>

namespace {

using namespace xlsxteksty;

// 1 << 18 is 262144 bytes. It is a threshold, not a limit: pisz compares after appending, so the
// buffer can pass it by the last piece added.
constexpr qsizetype kPorcjaZapisu = 1 << 18;

// A folder set in the configuration wins; the system's temporary folder serves when there is no
// configuration or its path is empty.
QString FolderTymczasowy()
{
    const TKonfiguracja* konfiguracja = KonfiguracjaSzkieletu();
    if (konfiguracja && !konfiguracja->PathTemp.isEmpty())
        return QDir::fromNativeSeparators(konfiguracja->PathTemp);
    return QDir::tempPath();
}

// The last part of a folder named with "\" or "/" separators.
QString OstatniaCzesc(const QString& folder)
{
    // fromNativeSeparators converts "\" only where it is the native separator, so the explicit
    // replace makes both kinds split on any platform.
    const QStringList czesci = QDir::fromNativeSeparators(folder).replace(QLatin1Char('\\'), QLatin1Char('/'))
                                   .split(QLatin1Char('/'), Qt::SkipEmptyParts);
    QString nazwa = czesci.isEmpty() ? QString() : czesci.back();
    // A drive ("C:\" leaves the part "C:"), "." or ".." cannot name a new folder, so these fall
    // back to "Zeszyt" like an empty path.
    if (nazwa.endsWith(QLatin1Char(':')) || nazwa == QLatin1String("..") || nazwa == QLatin1String("."))
        nazwa.clear();
    return nazwa.isEmpty() ? QStringLiteral("Zeszyt") : nazwa;
}

// Null for a missing grid and also for a model of another class, such as a proxy; the grid methods
// then write nothing.
db::DataSetModel* ModelGrida(const QTableView* grid)
{
    return grid ? qobject_cast<db::DataSetModel*>(grid->model()) : nullptr;
}

// The grid's visible columns in the order shown, without the one titled "U".
QList<int> KolumnyGrida(const QTableView* grid, const db::DataSetModel* model)
{
    QList<int> kolumny;
    const QHeaderView* naglowek = grid->horizontalHeader();
    for (int wizualna = 0; wizualna < model->columnCount(); ++wizualna) {
        // The header maps the position on screen to the model's column, so columns the user has
        // dragged are exported in the order seen. A negative index means there is no column at
        // that position.
        const int kolumna = naglowek ? naglowek->logicalIndex(wizualna) : wizualna;
        if (kolumna < 0 || grid->isColumnHidden(kolumna))
            continue;
        if (model->headerData(kolumna, Qt::Horizontal).toString() == QLatin1String("U"))
            continue;
        kolumny.append(kolumna);
    }
    return kolumny;
}

// Decides two things alike for a column: it gets no width of its own, and its values go through
// DodajCalkowita.
bool PoleCalkowite(db::FieldType typ)
{
    return typ == db::FieldType::Integer || typ == db::FieldType::LargeInt || typ == db::FieldType::AutoInc;
}

} // namespace

QString SzablonZeszytu()
{
    return QDir(KatalogDanychProgramu()).filePath(QStringLiteral("Zeszyt1.xlsx"));
}

TEksportXlsx::TEksportXlsx() = default;

TEksportXlsx::~TEksportXlsx()
{
    if (m_plik.isOpen())
        m_plik.close();
}

// The lists and their counters have to be reset together, since the cells refer to texts and
// formats by position. The working folder and the buffer are not touched here.
void TEksportXlsx::Wyczysc()
{
    m_arkusze.clear();
    m_formaty.clear();
    m_teksty.clear();
    m_arkuszy = 0;
    m_formatow = 0;
    m_tekstow = 0;
    m_wiersz = 0;
    m_kolumna = 0;
    m_wierszy = 0;
    m_kolumn = 0;
    m_daneOtwarte = false;
}

bool TEksportXlsx::RozpakujSzablon(const QString& szablon, const QString& folderRoboczy)
{
    // A workbook begun and not saved by this writer is dropped with its folder.
    usunFolderRoboczy();
    m_bufor.clear();
    Wyczysc();
    m_nazwaFolderu = OstatniaCzesc(folderRoboczy);

    // A folder of its own, never one left by an earlier export: what it holds goes into the workbook.
    // The folder is claimed by making it: another export running at once (a second window or
    // program on the same temporary folder) never gets the same one.
    const QDir temp(FolderTymczasowy());
    QString folder = temp.filePath(m_nazwaFolderu);
    bool utworzony = QDir().mkpath(temp.path());
    // mkdir fails both when the name is taken and when the folder cannot be made, and the exists
    // test tells the two apart. With "D1912345" taken the loop tries "D1912345_2", then
    // "D1912345_3"; if nothing exists under the name, the failure has another cause and the loop
    // stops.
    for (int k = 2; utworzony && !QDir().mkdir(folder); ++k) {
        utworzony = QFileInfo::exists(folder);
        if (utworzony)
            folder = temp.filePath(QStringLiteral("%1_%2").arg(m_nazwaFolderu).arg(k));
    }
    if (!utworzony) {
        ZglosBladKomunikat(QStringLiteral("TEksportXlsx.RozpakujSzablon"),
                           QStringLiteral("Nie można utworzyć folderu roboczego \"%1\".").arg(QDir::toNativeSeparators(folder)));
        return false;
    }
    QString blad;
    if (!zip::extractAll(szablon, folder, &blad)) {
        // Unpacking may have stopped halfway, so the folder goes with whatever it already holds.
        QDir(folder).removeRecursively();
        ZglosBladKomunikat(QStringLiteral("TEksportXlsx.RozpakujSzablon"), blad);
        return false;
    }
    // Set only once the template is completely unpacked, so m_folder does not come to name a
    // half-filled folder.
    m_folder = folder;
    return true;
}

// ---- parts

void TEksportXlsx::otworzCzesc(const QString& sciezkaWzgledna)
{
    if (m_folder.isEmpty())
        throw EInOutError(QStringLiteral("Nie przygotowano folderu roboczego skoroszytu."));
    // m_plik and m_bufor serve one part at a time, so a part still open is written out and closed
    // before the file name changes.
    if (m_plik.isOpen())
        zamknijCzesc();
    const QString sciezka = QDir(m_folder).filePath(sciezkaWzgledna);
    m_plik.setFileName(sciezka);
    if (!QDir().mkpath(QFileInfo(sciezka).absolutePath()) || !m_plik.open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw EInOutError(QStringLiteral("Nie można utworzyć pliku \"%1\".").arg(QDir::toNativeSeparators(sciezka)));
    m_bufor.clear();
    pisz(QByteArrayLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>"));
}

// Adds one line with its CR LF and passes the buffer on to the file once it reaches kPorcjaZapisu,
// which keeps memory use level for long sheets.
void TEksportXlsx::pisz(const QByteArray& linia)
{
    m_bufor.append(linia);
    m_bufor.append("\r\n", 2);
    if (m_bufor.size() >= kPorcjaZapisu)
        oproznijBufor();
}

void TEksportXlsx::oproznijBufor()
{
    if (m_bufor.isEmpty())
        return;
    // A short write counts as a failure. The buffer is cleared only after the whole of it was
    // taken.
    if (!m_plik.isOpen() || m_plik.write(m_bufor) != m_bufor.size())
        throw EInOutError(QStringLiteral("Błąd zapisu pliku \"%1\".").arg(QDir::toNativeSeparators(m_plik.fileName())));
    m_bufor.clear();
}

void TEksportXlsx::zamknijCzesc()
{
    oproznijBufor();
    // QFile buffers what it is given, so a full disk may show only at flush. close returns
    // nothing, hence the result is kept from before it and the error state is read after it.
    const bool zapisany = m_plik.flush();
    m_plik.close();
    if (!zapisany || m_plik.error() != QFileDevice::NoError)
        throw EInOutError(QStringLiteral("Błąd zapisu pliku \"%1\".").arg(QDir::toNativeSeparators(m_plik.fileName())));
}

// Tests only that a part's file is open. Writers call it first, so a call out of order raises an
// error naming the operation instead of gathering text that belongs to no part.
void TEksportXlsx::wymagajArkusza(const char* operacja) const
{
    if (!m_plik.isOpen())
        throw EInOutError(QStringLiteral("TEksportXlsx.%1: żaden arkusz nie jest otwarty.").arg(QLatin1String(operacja)));
}

// ---- sheets

void TEksportXlsx::NowyArkusz(const QString& nazwa, int wiersze, int kolumny)
{
    // Sheet files are numbered from 1 (xl/worksheets/sheet1.xml). m_arkusze and m_arkuszy change
    // only after otworzCzesc has succeeded, so a part that could not be created is not counted as
    // a sheet.
    const int numer = m_arkuszy + 1;
    otworzCzesc(QStringLiteral("xl/worksheets/sheet%1.xml").arg(numer));
    m_arkusze.append(NazwaArkusza(nazwa, numer, m_arkusze));
    m_arkuszy = numer;
    m_wierszy = wiersze;
    m_kolumn = kolumny;
    m_wiersz = 0;
    m_kolumna = 0;
    m_daneOtwarte = false;

    // The last cell of the announced range: 10 rows and 28 columns give LiteraKolumny(27), "AB",
    // and so "A1:AB10". Zero rows or columns count as one, because a cell reference needs both.
    const QByteArray ostatnia = LiteraKolumny(qMax(kolumny, 1) - 1) + QByteArray::number(qMax(wiersze, 1));
    // The format fixes the order of a worksheet's elements: dimension, sheetViews, sheetFormatPr,
    // cols, sheetData, pageMargins, pageSetup. Callers therefore set the widths after NowyArkusz
    // and before ZacznijDane, then write the rows, then call ZakonczArkusz.
    pisz(QByteArrayLiteral("<worksheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\">"));
    pisz("<dimension ref=\"A1:" + ostatnia + "\"/>");
    pisz(QByteArrayLiteral("<sheetViews>"));
    pisz(QByteArrayLiteral("<sheetView tabSelected=\"1\" workbookViewId=\"0\">"));
    pisz(QByteArrayLiteral("<selection activeCell=\"A1\" sqref=\"A1\"/>"));
    pisz(QByteArrayLiteral("</sheetView>"));
    pisz(QByteArrayLiteral("</sheetViews>"));
    pisz(QByteArrayLiteral("<sheetFormatPr defaultRowHeight=\"14.25\"/>"));
}

void TEksportXlsx::UstawSzerokosciKolumn(const QList<double>& szerokosci)
{
    wymagajArkusza("UstawSzerokosciKolumn");
    if (szerokosci.isEmpty())
        return;
    pisz(QByteArrayLiteral("<cols>"));
    for (double szerokosc : szerokosci) {
        // Here m_kolumna counts columns from 1, as the col element wants, while for cells it
        // counts from 0. NowyWiersz sets it back, so widths have to come before the rows.
        ++m_kolumna;
        const QByteArray numer = QByteArray::number(m_kolumna);
        // Liczba returns nothing for a width that is not finite, which would leave the attribute
        // empty, so such a width becomes 0.
        pisz("<col collapsed=\"false\" hidden=\"false\" min=\"" + numer + "\" max=\"" + numer + "\" width=\""
             + Liczba(std::isfinite(szerokosc) ? szerokosc : 0.0) + "\"/>");
    }
    pisz(QByteArrayLiteral("</cols>"));
}

void TEksportXlsx::UstawKolumnyGrida(const QTableView* grid)
{
    wymagajArkusza("UstawKolumnyGrida");
    const db::DataSetModel* model = ModelGrida(grid);
    if (!model || !model->dataSet())
        return;
    QList<QByteArray> kolumny;
    for (int kolumna : KolumnyGrida(grid, model)) {
        // Counted before numeric columns are skipped, so the others keep their true numbers: text,
        // integer, text gives col elements for 1 and 3.
        ++m_kolumna;
        const int pole = model->fieldIndexOfColumn(kolumna);
        const db::FieldType typ = pole >= 0 ? model->dataSet()->Fields(pole).DataType() : db::FieldType::Unknown;
        // Numbers keep the default width: the program's own widths fit its grouped display text.
        if (PoleCalkowite(typ) || typ == db::FieldType::Float)
            continue;
        const QByteArray numer = QByteArray::number(m_kolumna);
        // The grid measures in pixels and the sheet in characters, taken as ten pixels each; the
        // integer division turns 125 pixels into 12.
        kolumny.append("<col collapsed=\"false\" hidden=\"false\" min=\"" + numer + "\" max=\"" + numer + "\" width=\""
                       + QByteArray::number(grid->columnWidth(kolumna) / 10) + "\"/>");
    }
    if (kolumny.isEmpty())
        return;  // an empty cols element is not valid
    pisz(QByteArrayLiteral("<cols>"));
    for (const QByteArray& linia : std::as_const(kolumny))
        pisz(linia);
    pisz(QByteArrayLiteral("</cols>"));
}

void TEksportXlsx::ZacznijDane()
{
    wymagajArkusza("ZacznijDane");
    pisz(QByteArrayLiteral("<sheetData>"));
    // Remembered so that ZakonczArkusz knows whether the element is already open.
    m_daneOtwarte = true;
}

int TEksportXlsx::ZacznijArkusz(const QString& nazwa, int wiersze, int kolumny, const QList<double>& szerokosci)
{
    NowyArkusz(nazwa, wiersze, kolumny);
    UstawSzerokosciKolumn(szerokosci);
    ZacznijDane();
    return StylKsiegowy();
}

void TEksportXlsx::NowyWiersz()
{
    wymagajArkusza("NowyWiersz");
    // Rows count from 1 and columns from 0, so the first cell of the first row is A1. The spans
    // attribute comes from the column count given to NowyArkusz, not from the cells written.
    ++m_wiersz;
    m_kolumna = 0;
    pisz("<row r=\"" + QByteArray::number(m_wiersz) + "\" spans=\"1:" + QByteArray::number(qMax(m_kolumn, 1)) + "\">");
}

void TEksportXlsx::ZakonczWiersz()
{
    wymagajArkusza("ZakonczWiersz");
    pisz(QByteArrayLiteral("</row>"));
}

// Writes nothing: rows carry their own numbers, so a gap is enough. After row 6, PominWiersze(1)
// makes the next NowyWiersz write row 8. Meant for use between rows, since it also resets the
// column.
void TEksportXlsx::PominWiersze(int n)
{
    m_wiersz += n;
    m_kolumna = 0;
}

void TEksportXlsx::PominKomorke()
{
    ++m_kolumna;
}

namespace {

// Cells are most of a workbook: each is appended in place, without temporary texts.
void DopiszOdwolanie(QByteArray& bufor, int kolumna, int wiersz)
{
    char litery[8];
    int n = 0;
    // Produces the letters last one first, hence the reversed copy below. Column 27 gives 'B' (27
    // % 26 = 1), then 27 / 26 - 1 = 0 gives 'A', then -1 ends the loop: "AB". A 32-bit index needs
    // at most seven letters, which fit the array.
    for (int k = kolumna < 0 ? 0 : kolumna; k >= 0; k = k / 26 - 1)
        litery[n++] = char('A' + k % 26);
    while (n > 0)
        bufor.append(litery[--n]);
    bufor.append(QByteArray::number(wiersz));
}

} // namespace

// typ is inserted while the quote of the r attribute is still open, so it has to close that quote
// itself: "\" t=\"s" at A1 gives <c r="A1" t="s">, and an empty typ gives <c r="A1">.
void TEksportXlsx::komorka(int styl, const char* typ, const QByteArray& wartosc)
{
    wymagajArkusza("Dodaj");
    if (styl >= 0) {
        m_bufor.append("<c s=\"");
        m_bufor.append(QByteArray::number(styl));
        m_bufor.append("\" r=\"");
    } else {
        m_bufor.append("<c r=\"");
    }
    DopiszOdwolanie(m_bufor, m_kolumna, m_wiersz);
    m_bufor.append(typ);
    m_bufor.append("\">\r\n<v>");
    m_bufor.append(wartosc);
    // The pieces above go straight into the buffer; this call is where its size is checked, once
    // per cell.
    pisz(QByteArrayLiteral("</v>\r\n</c>"));
}

void TEksportXlsx::DodajTekst(const QString& tekst)
{
    // The cell holds the text's position in m_teksty, counted from 0, not the text. Equal texts
    // are not merged: each call adds an entry. The cell is written first, so when no sheet is open
    // the list stays unchanged.
    komorka(-1, "\" t=\"s", QByteArray::number(m_tekstow));
    m_teksty.append(tekst);
    ++m_tekstow;
}

void TEksportXlsx::DodajLiczbe(double liczba)
{
    const QByteArray wartosc = Liczba(liczba);
    if (wartosc.isEmpty())
        return;  // no reader takes "nan" or "inf" for a number: the cell stays empty
    komorka(-1, "", wartosc);
}

void TEksportXlsx::DodajLiczbeStyl(int styl, double liczba)
{
    const QByteArray wartosc = Liczba(liczba);
    if (wartosc.isEmpty())
        return;
    // komorka leaves the style attribute out for a negative index, so such a value is raised to 0,
    // the default style.
    komorka(qMax(styl, 0), "", wartosc);
}

void TEksportXlsx::DodajCalkowita(qint64 liczba)
{
    // Written digit by digit rather than through Liczba, whose 15 significant digits would round a
    // long integer.
    komorka(-1, "", QByteArray::number(liczba));
}

void TEksportXlsx::ZakonczArkusz()
{
    wymagajArkusza("ZakonczArkusz");
    // A worksheet must contain sheetData even when it has no rows, so the element is opened here
    // if ZacznijDane was not called.
    if (!m_daneOtwarte)
        pisz(QByteArrayLiteral("<sheetData>"));
    pisz(QByteArrayLiteral("</sheetData>"));
    pisz(QByteArrayLiteral("<pageMargins left=\"0.7\" right=\"0.7\" top=\"0.75\" bottom=\"0.75\" header=\"0.3\" footer=\"0.3\"/>"));
    // No relationship names printer settings: a sheet part has none.
    pisz(QByteArrayLiteral("<pageSetup paperSize=\"9\" orientation=\"portrait\"/>"));
    pisz(QByteArrayLiteral("</worksheet>"));
    m_daneOtwarte = false;
    // Once the part is closed, the cell and row writers raise an error until NowyArkusz opens the
    // next one.
    zamknijCzesc();
}

// ---- grids

void TEksportXlsx::ZapiszNaglowkiGrida(const QTableView* grid)
{
    const db::DataSetModel* model = ModelGrida(grid);
    if (!model)
        return;
    NowyWiersz();
    for (int kolumna : KolumnyGrida(grid, model)) {
        DodajTekst(model->headerData(kolumna, Qt::Horizontal).toString());
        PominKomorke();
    }
    ZakonczWiersz();
}

void TEksportXlsx::ZapiszDaneGrida(const QTableView* grid, int styl)
{
    const db::DataSetModel* model = ModelGrida(grid);
    db::DataSet* zbior = model ? model->dataSet() : nullptr;
    // A closed data set yields no rows at all, though ZapiszNaglowkiGrida still writes the titles,
    // as it needs only the model.
    if (!zbior || !zbior->Active())
        return;
    struct Kolumna {
        int pole;
        db::FieldType typ;
    };
    // Fields and types are looked up once per column, before the loop over the records. A column
    // without a field keeps its place with pole below 0.
    QList<Kolumna> kolumny;
    for (int kolumna : KolumnyGrida(grid, model)) {
        const int pole = model->fieldIndexOfColumn(kolumna);
        kolumny.append({pole, pole >= 0 ? zbior->Fields(pole).DataType() : db::FieldType::Unknown});
    }
    // Read by row, without moving the data set: the grid and its handlers keep their record.
    const int rekordow = zbior->RecordCount();
    for (int rekord = 0; rekord < rekordow; ++rekord) {
        NowyWiersz();
        for (const Kolumna& k : std::as_const(kolumny)) {
            const QVariant wartosc = k.pole >= 0 ? zbior->valueAt(rekord, k.pole) : QVariant();
            if (k.pole < 0 || wartosc.isNull()) {
                // an empty value leaves its cell empty rather than writing 0 or ""
            } else if (PoleCalkowite(k.typ)) {
                DodajCalkowita(wartosc.toLongLong());
            } else if (k.typ == db::FieldType::Float) {
                if (styl != 0)
                    DodajLiczbeStyl(styl, wartosc.toDouble());
                else
                    DodajLiczbe(wartosc.toDouble());
            } else {
                // Other types go out as the text the field itself would display, not as the raw
                // value.
                DodajTekst(zbior->Fields(k.pole).displayTextOf(wartosc));
            }
            // Advances for empty values too; otherwise the rest of the row would slide left from
            // under its titles.
            PominKomorke();
        }
        ZakonczWiersz();
    }
}

// ---- number formats

int TEksportXlsx::StylKsiegowy()
{
    // The sections of the format code are for positive, negative and zero amounts and for text; a
    // zero amount shows as "-".
    return RejestrujFormat(QStringLiteral("_-* # ##0.00\\ _z_ł_-;-* # ##0.00\\ _z_ł_-;_-* \"-\"??\\ _z_ł_-;_-@_-"));
}

int TEksportXlsx::RejestrujFormat(const QString& kodFormatu)
{
    // Index 0 stays with the default style, so the first code registered gets 1, the second 2, and
    // registering the first again returns 1.
    const qsizetype pozycja = m_formaty.indexOf(kodFormatu);
    if (pozycja >= 0)
        return int(pozycja) + 1;
    m_formaty.append(kodFormatu);
    m_formatow = int(m_formaty.size());
    return m_formatow;
}
