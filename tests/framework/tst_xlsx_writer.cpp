// The workbook writer: the parts it writes as a spreadsheet reader sees them (openpyxl), and what it
// leaves on disk when the user cancels, when an export failed before and when packing fails.

#include "framework/export/uXlsx.h"
#include "framework/export/uXlsxTeksty.h"
#include "framework/store/KonfiguracjaSzkieletu.h"

#include "core/services/Konfiguracja.h"

#include "platform/db/forms/DataSetModel.h"
#include "platform/db/datasets/MemTable.h"
#include "platform/zip/Libzip.h"
#include "platform/zip/Zip.h"

#include "ScriptedFileChooser.h"
#include "ScriptedResponder.h"
#include "TestMain.h"
#include "LimitRozmiaruPliku.h"

#include <QDir>
#include <QDirIterator>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMutex>
#include <QProcess>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QSemaphore>
#include <QSet>
#include <QTableView>
#include <QTemporaryDir>
#include <QThread>
#include <QTest>
#include <QXmlStreamReader>

#include <limits>
#include <memory>
#include <optional>

namespace zeszyt_testy {

// The accounting format without its closing blank. The writer stores the code with one, so the
// comparisons below add it.
const QString kKsiegowy = QStringLiteral("_-* # ##0.00\\ _z_ł_-;-* # ##0.00\\ _z_ł_-;_-* \"-\"??\\ _z_ł_-;_-@_-");

// The folders a writer may touch: PathTemp and the place the chooser answers with.
struct Srodowisko {
    // The folder is declared first and is therefore removed last, after the objects that work with
    // it are gone.
    QTemporaryDir temp;
    TKonfiguracja konfiguracja;
    ScriptedResponder komunikaty;

    Srodowisko()
    {
        // The writer's temporary folder is a subfolder, so the workbooks the tests save beside it
        // do not appear in wTemp() as leftovers.
        konfiguracja.PathTemp = temp.filePath(QStringLiteral("Temp"));
        QDir().mkpath(konfiguracja.PathTemp);
        UstawKonfiguracjeSzkieletu(&konfiguracja);
    }
    // The framework holds a plain pointer to konfiguracja, so it is withdrawn before the member is
    // destroyed.
    ~Srodowisko() { UstawKonfiguracjeSzkieletu(nullptr); }
    QString sciezka(const QString& nazwa) const { return temp.filePath(nazwa); }
    QStringList wTemp() const { return QDir(konfiguracja.PathTemp).entryList(QDir::AllEntries | QDir::NoDotAndDotDot); }
};


// Answers the save dialog with a path and from then on lets no file grow past a few kilobytes:
// the parts are written, the packing fails.
class WyborZPelnymDyskiem : public ResponderWyboruPliku {
public:
    // The previous responder is remembered in the initialiser list, before the body installs this
    // object; the destructor puts it back.
    explicit WyborZPelnymDyskiem(QString sciezka) : m_sciezka(std::move(sciezka)), m_poprzedni(AktualnyResponderWyboruPliku())
    {
        UstawResponderWyboruPliku(this);
    }
    ~WyborZPelnymDyskiem() override { UstawResponderWyboruPliku(m_poprzedni); }
    QString Odpowiedz(const ZapytanieOPlik&) override
    {
        // The limit starts when the dialog is answered. Zapisz() asks for the path after the
        // sheets are written, so only what follows, the packing, runs into the 4096 bytes.
        m_limit.emplace(4096);
        return m_sciezka;
    }
    // To be called as soon as the call under test returns; otherwise the test's own writing would
    // be limited too, until this object is destroyed.
    void zdejmijLimit() { m_limit.reset(); }

private:
    QString m_sciezka;
    ResponderWyboruPliku* m_poprzedni;
    std::optional<LimitRozmiaruPliku> m_limit;
};

QString Python()
{
    // The distribution's interpreter sees the distribution's openpyxl; another on PATH may not.
    return QFileInfo::exists(QStringLiteral("/usr/bin/python3")) ? QStringLiteral("/usr/bin/python3") : QStringLiteral("python3");
}

// An interpreter that cannot be started makes waitForFinished return false, so a machine without
// Python counts as one without openpyxl and the test can skip instead of failing.
bool JestOpenpyxl()
{
    QProcess p;
    p.start(Python(), {QStringLiteral("-c"), QStringLiteral("import openpyxl")});
    return p.waitForFinished(30000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

// The workbook as openpyxl reads it: per sheet its name and its rows of values, and the number
// format of every cell that has one other than "General".
QJsonObject CzytajOpenpyxl(const QString& plik)
{
    // A cell without a value comes out as null in its row, which keeps the others at their column
    // index. json.dumps escapes letters outside ASCII, so Polish text survives whatever encoding
    // the child process uses for its output.
    const QString skrypt = QStringLiteral(R"(
import json, sys, openpyxl
wb = openpyxl.load_workbook(sys.argv[1])
out = {"sheets": []}
for ws in wb.worksheets:
    rows = [[c.value for c in row] for row in ws.iter_rows()]
    formats = {c.coordinate: c.number_format for row in ws.iter_rows() for c in row if c.number_format != "General"}
    out["sheets"].append({"name": ws.title, "rows": rows, "formats": formats})
print(json.dumps(out))
)");
    QProcess p;
    p.start(Python(), {QStringLiteral("-c"), skrypt, plik});
    // On failure the reader's own error goes to the test log and the result is an empty object,
    // which then fails the caller's check of the number of sheets.
    if (!p.waitForFinished(60000) || p.exitCode() != 0) {
        qWarning("%s", p.readAllStandardError().constData());
        return {};
    }
    return QJsonDocument::fromJson(p.readAllStandardOutput()).object();
}

QStringList UnzipL(const QString& plik)
{
    QProcess p;
    // With -Z1 unzip prints bare entry names, one to a line. They are sorted so that the
    // comparison does not depend on the order in the archive; "[" and "_" come before the small
    // letters.
    p.start(QStringLiteral("unzip"), {QStringLiteral("-Z1"), plik});
    p.waitForFinished(30000);
    QStringList nazwy = QString::fromUtf8(p.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    nazwy.sort();
    return nazwy;
}

QString Czesc(const QString& plik, const QString& nazwa)
{
    zip::Reader r;
    if (!r.open(plik))
        return QString();
    return QString::fromUtf8(r.read(nazwa));
}

// Returns the first captured group of each match in the order of the text, so the pattern must
// contain a pair of brackets.
QStringList Dopasowania(const QString& tekst, const QString& wzor)
{
    QStringList wynik;
    auto it = QRegularExpression(wzor).globalMatch(tekst);
    while (it.hasNext())
        wynik.append(it.next().captured(1));
    return wynik;
}

// A grid over a memory table whose third visible column is titled "U".
struct Grid {
    // The model takes the table's address and the view shows the model, so the three are declared
    // in that order and destroyed in reverse.
    db::MemTable tabela;
    db::DataSetModel model{&tabela};
    QTableView widok;

    Grid()
    {
        tabela.AddField(QStringLiteral("NAZWA"), db::FieldType::String, 40);
        tabela.AddField(QStringLiteral("KOD"), db::FieldType::String, 10);
        tabela.AddField(QStringLiteral("U"), db::FieldType::String, 1);
        tabela.AddField(QStringLiteral("KWOTA"), db::FieldType::Float);
        tabela.AddField(QStringLiteral("LP"), db::FieldType::Integer);
        tabela.CreateTable();
        wiersz(QStringLiteral("Szkoła & przedszkole"), QStringLiteral("k1"), QStringLiteral("x"), 12.5, 3);
        // KWOTA is null here, to see that an empty cell does not shift LP under the wrong title.
        wiersz(QStringLiteral("druga"), QStringLiteral("k2"), QStringLiteral("y"), QVariant(), 4);
        widok.setModel(&model);
        // The writer turns pixels into column widths by dividing by ten and dropping the rest: 150
        // gives 15 and 87 gives 8.
        widok.setColumnWidth(0, 150);
        widok.setColumnWidth(1, 87);
    }
    void wiersz(const QString& nazwa, const QString& kod, const QString& u, const QVariant& kwota, int lp)
    {
        tabela.Append();
        tabela.FieldByName(QStringLiteral("NAZWA")).SetValue(nazwa);
        tabela.FieldByName(QStringLiteral("KOD")).SetValue(kod);
        tabela.FieldByName(QStringLiteral("U")).SetValue(u);
        tabela.FieldByName(QStringLiteral("KWOTA")).SetValue(kwota);
        tabela.FieldByName(QStringLiteral("LP")).SetValue(lp);
        tabela.Post();
    }
};

// Writes a one-column sheet with one row per text, in the order the writer needs: the sheet with
// its size, the start of the data, the rows, the end. DodajTekst fills the current cell and
// PominKomorke moves on to the next one, so the two go in pairs.
void ArkuszTekstowy(TEksportXlsx& x, const QString& nazwa, const QStringList& teksty)
{
    x.NowyArkusz(nazwa, int(teksty.size()), 1);
    x.ZacznijDane();
    for (const QString& t : teksty) {
        x.NowyWiersz();
        x.DodajTekst(t);
        x.PominKomorke();
        x.ZakonczWiersz();
    }
    x.ZakonczArkusz();
}

// Random text hardly compresses, which is what makes a packed file large. Each text carries 64
// random bits, or 8 bytes, so 3000 of them need about 24 000 bytes even when packed.
QStringList LosoweTeksty(int ile)
{
    QStringList teksty;
    for (int i = 0; i < ile; ++i)
        teksty.append(QString::number(QRandomGenerator::global()->generate64(), 36));
    return teksty;
}

} // namespace zeszyt_testy

using namespace zeszyt_testy;

class TestXlsxWriter : public QObject {
    Q_OBJECT

private slots:
    void sheetNames_data();
    void sheetNames();
    void columnLetters();
    void workbookAsReadersSeeIt();
    void filesLeftOnDisk();
    void exportsAtOnce();
};

void TestXlsxWriter::sheetNames_data()
{
    QTest::addColumn<QString>("nazwa");
    QTest::addColumn<QStringList>("zajete");
    QTest::addColumn<QString>("oczekiwana");

    const QString x30(30, QLatin1Char('x'));
    // Each of the seven characters not allowed in a sheet name becomes one underscore, so the
    // length does not change.
    QTest::newRow("forbidden characters") << QStringLiteral("a[b]c:d*e?f/g\\h") << QStringList() << QStringLiteral("a_b_c_d_e_f_g_h");
    // The apostrophes are taken off at both ends, two on each side here; the one inside the name
    // stays.
    QTest::newRow("apostrophes at the ends") << QStringLiteral("''Bilans 'A''") << QStringList() << QStringLiteral("Bilans 'A");
    // A name with nothing left is replaced by "sheet" and the number of the new sheet. The test
    // passes one more than the names taken, so two taken names give sheet3.
    QTest::newRow("empty") << QString() << QStringList{"a", "b"} << QStringLiteral("sheet3");
    QTest::newRow("only apostrophes") << QStringLiteral("'''") << QStringList() << QStringLiteral("sheet1");
    QTest::newRow("31 characters kept") << QString(31, QLatin1Char('y')) << QStringList() << QString(31, QLatin1Char('y'));
    QTest::newRow("cut to 31") << x30 + QStringLiteral("zz") << QStringList() << x30 + QStringLiteral("z");
    // Cutting to 31 leaves 30 letters and an apostrophe at the end, which is not allowed there
    // either. The ends therefore have to be cleaned after the cut as well, and 30 characters
    // remain.
    QTest::newRow("cut before an apostrophe") << x30 + QStringLiteral("'z") << QStringList() << x30;
    // Names that differ only in case count as the same name, while the new sheet keeps its own
    // spelling in front of the number.
    QTest::newRow("taken ignoring case") << QStringLiteral("Rb-27S") << QStringList{"RB-27s"} << QStringLiteral("Rb-27S (2)");
    QTest::newRow("next free number") << QStringLiteral("Rb") << QStringList{"rb", "Rb (2)"} << QStringLiteral("Rb (3)");
    // The suffix " (2)" takes four characters, so the name is shortened to 27 to stay within 31.
    QTest::newRow("number within 31") << x30 + QStringLiteral("z") << QStringList{x30 + QStringLiteral("z")}
                                      << QString(27, QLatin1Char('x')) + QStringLiteral(" (2)");
}

void TestXlsxWriter::sheetNames()
{
    QFETCH(QString, nazwa);
    QFETCH(QStringList, zajete);
    QFETCH(QString, oczekiwana);
    QCOMPARE(xlsxteksty::NazwaArkusza(nazwa, int(zajete.size()) + 1, zajete), oczekiwana);
}

void TestXlsxWriter::columnLetters()
{
    // The index starts at 0 and the letters have no zero digit, so the changes of length are the
    // places to check: 25 to 26 and 701 to 702. For example 29 = 1 * 26 + 3 gives "A" and "D".
    // 16383 is the last column a worksheet can have.
    const QList<QPair<int, QByteArray>> przypadki{{0, "A"}, {25, "Z"}, {26, "AA"}, {29, "AD"}, {51, "AZ"},
                                                  {52, "BA"}, {701, "ZZ"}, {702, "AAA"}, {16383, "XFD"}};
    for (const auto& [kolumna, litery] : przypadki)
        QCOMPARE(xlsxteksty::LiteraKolumny(kolumna), litery);
}

void TestXlsxWriter::workbookAsReadersSeeIt()
{
    Srodowisko s;
    // A copy of the default locale, taken before the Polish one is set. The Polish locale writes a
    // decimal comma, so the points expected in the sheet XML below prove that the writer does not
    // follow the user's locale.
    const QLocale poprzednie;
    QLocale::setDefault(QLocale(QLocale::Polish, QLocale::Poland));
    const QString plik = s.sciezka(QStringLiteral("wynik.xlsx"));
    ScriptedFileChooser wybor({plik});
    Grid grid;
    const QString dlugaNazwa = QStringLiteral("Sprawozdanie jednostki budżetowej nr 12");  // 40 characters

    TEksportXlsx x;
    QVERIFY(x.RozpakujSzablon(SzablonZeszytu(), QStringLiteral("C:\\Temp\\D1912345")));
    // Three rows and thirty columns: the last column has index 29, so the sheet must declare its
    // range as A1:AD3.
    x.NowyArkusz(QStringLiteral("Zeszyt [1]:2"), 3, 30);
    x.UstawSzerokosciKolumn({12, 20.5});
    x.ZacznijDane();
    const int styl = x.StylKsiegowy();
    // Style 0 is the default, so the first added one is 1. Asking again must give the same number
    // and not add a second copy to the styles part.
    QCOMPARE(styl, 1);
    QCOMPARE(x.StylKsiegowy(), 1);
    x.NowyWiersz();
    // The repeated text checks that equal strings are not merged. The last two check escaping and
    // kept blanks: the control character is written as _x0001_, and the literal _x0041_ gets its
    // underscore escaped, since a reader would otherwise turn it into "A".
    for (const QString& t : {QStringLiteral("A & B"), QStringLiteral("łódź <x> \"q\" 'a'"), QStringLiteral("powtórka"),
                             QStringLiteral("powtórka"), QStringLiteral("ctrl\x01 _x0041_"), QStringLiteral("  odstęp ")}) {
        x.DodajTekst(t);
        x.PominKomorke();
    }
    x.ZakonczWiersz();
    x.NowyWiersz();
    x.DodajLiczbe(1234.5);
    x.PominKomorke();
    x.DodajLiczbeStyl(styl, -0.1);
    x.PominKomorke();
    x.DodajCalkowita(42);
    x.PominKomorke();
    // NaN and infinity have no form in a sheet's XML, so no cell is written for them. PominKomorke
    // still moves on, and the column positions hold.
    x.DodajLiczbe(std::numeric_limits<double>::quiet_NaN());
    x.PominKomorke();
    x.DodajLiczbe(std::numeric_limits<double>::infinity());
    x.PominKomorke();
    x.ZakonczWiersz();
    x.NowyWiersz();
    // Thirty numbers run past Z into the two-letter columns; the value 29 has to land in AD3.
    for (int k = 0; k < 30; ++k) {
        x.DodajCalkowita(k);
        x.PominKomorke();
    }
    x.ZakonczWiersz();
    x.ZakonczArkusz();

    // One title row and two records make three rows; the grid's five columns without "U" make
    // four.
    x.NowyArkusz(dlugaNazwa, 3, 4);
    x.UstawKolumnyGrida(&grid.widok);
    x.ZacznijDane();
    x.ZapiszNaglowkiGrida(&grid.widok);
    // The style goes to the amounts, so KWOTA, which lands in column C, carries the accounting
    // format.
    x.ZapiszDaneGrida(&grid.widok, styl);
    x.ZakonczArkusz();

    // Only number columns: their widths stay the default, and no empty cols is written.
    grid.widok.setColumnHidden(0, true);
    grid.widok.setColumnHidden(1, true);
    // The same name as the first sheet, so the writer has to number it. NAZWA and KOD are hidden
    // and "U" is left out, which leaves two columns, and without titles the first row is already
    // data.
    x.NowyArkusz(QStringLiteral("Zeszyt [1]:2"), 3, 2);
    x.UstawKolumnyGrida(&grid.widok);
    x.ZacznijDane();
    x.ZapiszDaneGrida(&grid.widok, 0);
    x.ZakonczArkusz();
    QVERIFY(x.Zapisz());
    // The writer must leave the program's default locale as it found it. The check comes before
    // the test restores the previous locale.
    QCOMPARE(QLocale().decimalPoint(), QStringLiteral(","));
    QLocale::setDefault(poprzednie);
    QVERIFY(s.wTemp().isEmpty());

    // The package as written.
    QCOMPARE(UnzipL(plik), (QStringList{"[Content_Types].xml", "_rels/.rels", "docProps/app.xml", "docProps/core.xml",
                                        "xl/_rels/workbook.xml.rels", "xl/sharedStrings.xml", "xl/styles.xml",
                                        "xl/theme/theme1.xml", "xl/workbook.xml", "xl/worksheets/sheet1.xml",
                                        "xl/worksheets/sheet2.xml", "xl/worksheets/sheet3.xml"}));
    zip::Reader r;
    QVERIFY(r.open(plik));
    for (const QString& nazwa : r.names()) {
        const QByteArray czesc = r.read(nazwa);
        // Reading each part to its end is what brings out a badly formed one, because the reader
        // reports an error only when it reaches it.
        QXmlStreamReader xml(czesc);
        while (!xml.atEnd())
            xml.readNext();
        QVERIFY2(!xml.hasError(), qPrintable(nazwa + QStringLiteral(": ") + xml.errorString()));
        if (nazwa.startsWith(QLatin1String("xl/")) && !nazwa.contains(QLatin1String("theme"))) {
            QVERIFY2(czesc.startsWith("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\r\n"), qPrintable(nazwa));
            // Equal counts mean that no line feed stands without its carriage return.
            QCOMPARE(czesc.count("\n"), czesc.count("\r\n"));
        }
    }
    const QString relacje = Czesc(plik, QStringLiteral("xl/_rels/workbook.xml.rels"));
    // Six relations: three worksheets, the shared strings, the styles and the theme. The order of
    // the ids is checked as written, because the theme's id depends on the number of sheets.
    QCOMPARE(Dopasowania(relacje, QStringLiteral("Id=\"(rId\\d+)\"")),
             (QStringList{"rId3", "rId2", "rId1", "rId6", "rId5", "rId4"}));
    QVERIFY(relacje.contains(QStringLiteral("Id=\"rId4\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/theme\" Target=\"theme/theme1.xml\"")));
    const QString skoroszyt = Czesc(plik, QStringLiteral("xl/workbook.xml"));
    QCOMPARE(Dopasowania(skoroszyt, QStringLiteral("sheetId=\"(\\d+)\"")), (QStringList{"1", "2", "3"}));
    const QString teksty = Czesc(plik, QStringLiteral("xl/sharedStrings.xml"));
    QVERIFY(teksty.contains(QStringLiteral("<t>A &amp; B</t>")));
    QVERIFY(teksty.contains(QStringLiteral("<t>łódź &lt;x&gt; &quot;q&quot; &apos;a&apos;</t>")));
    QVERIFY(teksty.contains(QStringLiteral("<t>ctrl_x0001_ _x005F_x0041_</t>")));
    QCOMPARE(teksty.count(QStringLiteral("<t>powtórka</t>")), 2);
    // Six texts of the first sheet, four titles of the grid and two texts in each of its two
    // records: 6 + 4 + 4 = 14. The repeated text is counted twice and the third sheet adds none.
    QVERIFY(teksty.contains(QStringLiteral("count=\"14\"")));
    QVERIFY(teksty.contains(QStringLiteral("\r\n  </sst>")));
    const QString style = Czesc(plik, QStringLiteral("xl/styles.xml"));
    QCOMPARE(style.count(QStringLiteral("<numFmt ")), 1);
    // The code keeps its closing blank inside the attribute.
    QVERIFY(style.contains(QStringLiteral("<numFmt numFmtId=\"166\" formatCode=\"_-* # ##0.00\\ _z_ł_-;-* # ##0.00\\ _z_ł_-;_-* &quot;-&quot;??\\ _z_ł_-;_-@_- \"/>")));
    // The default style and the accounting one, although the latter was asked for twice.
    QVERIFY(style.contains(QStringLiteral("<cellXfs count=\"2\">")));
    const QString arkusz1 = Czesc(plik, QStringLiteral("xl/worksheets/sheet1.xml"));
    QVERIFY(arkusz1.contains(QStringLiteral("<dimension ref=\"A1:AD3\"/>")));
    QVERIFY(arkusz1.contains(QStringLiteral("<c r=\"A2\">\r\n<v>1234.5</v>\r\n</c>")));
    QVERIFY(arkusz1.contains(QStringLiteral("<c s=\"1\" r=\"B2\">\r\n<v>-0.1</v>")));
    QVERIFY(arkusz1.contains(QStringLiteral("<c r=\"AD3\">")));
    QVERIFY(arkusz1.contains(QStringLiteral("<col collapsed=\"false\" hidden=\"false\" min=\"2\" max=\"2\" width=\"20.5\"/>")));
    // D2 is the place of the NaN: the cell is missing altogether, not written empty.
    QVERIFY(!arkusz1.contains(QStringLiteral("r=\"D2\"")));
    // The package has no relations part for any sheet, so an r:id here would point at nothing.
    QVERIFY(!arkusz1.contains(QStringLiteral("r:id")));
    const QString arkusz2 = Czesc(plik, QStringLiteral("xl/worksheets/sheet2.xml"));
    // The two text columns have widths of their own; KWOTA and LP, being numbers, get no col
    // element.
    QCOMPARE(Dopasowania(arkusz2, QStringLiteral("(<col [^>]*>)")),
             (QStringList{"<col collapsed=\"false\" hidden=\"false\" min=\"1\" max=\"1\" width=\"15\"/>",
                          "<col collapsed=\"false\" hidden=\"false\" min=\"2\" max=\"2\" width=\"8\"/>"}));
    QVERIFY(!Czesc(plik, QStringLiteral("xl/worksheets/sheet3.xml")).contains(QStringLiteral("<cols")));

    // The checks of the package itself stand above this line, so they run on a machine without
    // openpyxl too.
    if (!JestOpenpyxl())
        QSKIP("python3-openpyxl is not installed");
    const QJsonArray arkusze = CzytajOpenpyxl(plik).value(QStringLiteral("sheets")).toArray();
    QCOMPARE(arkusze.size(), 3);
    QStringList nazwy;
    for (const QJsonValue& a : arkusze)
        nazwy.append(a.toObject().value(QStringLiteral("name")).toString());
    // The forbidden characters are replaced, the long name is cut to 31, and the repeated name
    // gets its number.
    QCOMPARE(nazwy, (QStringList{QStringLiteral("Zeszyt _1__2"), dlugaNazwa.left(31), QStringLiteral("Zeszyt _1__2 (2)")}));

    const QJsonObject pierwszy = arkusze.at(0).toObject();
    const QJsonArray wiersze = pierwszy.value(QStringLiteral("rows")).toArray();
    const QJsonArray w1 = wiersze.at(0).toArray();
    QCOMPARE(w1.at(0).toString(), QStringLiteral("A & B"));
    QCOMPARE(w1.at(1).toString(), QStringLiteral("łódź <x> \"q\" 'a'"));
    QCOMPARE(w1.at(5).toString(), QStringLiteral("  odstęp "));
    const QJsonArray w2 = wiersze.at(1).toArray();
    QCOMPARE(w2.at(0).toDouble(), 1234.5);
    QCOMPARE(w2.at(1).toDouble(), -0.1);
    QCOMPARE(w2.at(2).toInt(), 42);
    QVERIFY(w2.at(3).isNull());
    QCOMPARE(wiersze.at(2).toArray().size(), 30);
    QCOMPARE(wiersze.at(2).toArray().at(29).toInt(), 29);
    // The format goes to the styled cell B2, and its closing blank survives the reading.
    QCOMPARE(pierwszy.value(QStringLiteral("formats")).toObject().value(QStringLiteral("B2")).toString(), kKsiegowy + u' ');

    // The grid: titles without "U" and each value under its title.
    const QJsonObject drugi = arkusze.at(1).toObject();
    const QJsonArray g = drugi.value(QStringLiteral("rows")).toArray();
    QCOMPARE(g.size(), 3);
    QCOMPARE(g.at(0).toArray(), (QJsonArray{"NAZWA", "KOD", "KWOTA", "LP"}));
    QCOMPARE(g.at(1).toArray(), (QJsonArray{"Szkoła & przedszkole", "k1", 12.5, 3}));
    // The null amount stays an empty cell, and 4 is still under LP.
    QCOMPARE(g.at(2).toArray(), (QJsonArray{"druga", "k2", QJsonValue(), 4}));
    QCOMPARE(drugi.value(QStringLiteral("formats")).toObject().value(QStringLiteral("C2")).toString(), kKsiegowy + u' ');
    QCOMPARE(arkusze.at(2).toObject().value(QStringLiteral("rows")).toArray().at(0).toArray(), (QJsonArray{12.5, 3}));
}

void TestXlsxWriter::filesLeftOnDisk()
{
    Srodowisko s;
    const QString folderWywolujacego = QStringLiteral("C:\\Temp\\D1912345");

    // Cancelled: no file anywhere, no working folder; the dialog proposed the folder's name.
    {
        // A chooser without a prepared answer stands for the user cancelling the dialog.
        ScriptedFileChooser wybor;
        TEksportXlsx x;
        QVERIFY(x.RozpakujSzablon(SzablonZeszytu(), folderWywolujacego));
        ArkuszTekstowy(x, QStringLiteral("A"), {QStringLiteral("a")});
        QVERIFY(!x.Zapisz());
        QCOMPARE(wybor.count(), 1);
        // The caller passes a Windows path, from which the last part alone gives the proposed file
        // name.
        QCOMPARE(wybor.asked().at(0).sciezka, QDir(KatalogDokumentow()).filePath(QStringLiteral("D1912345.xlsx")));
        QVERIFY(s.wTemp().isEmpty());
        QVERIFY(!QFileInfo::exists(s.konfiguracja.PathTemp + QStringLiteral("/D1912345.xlsx")));
        // Cancelling is the user's choice, so no message is shown.
        QCOMPARE(s.komunikaty.count(), 0);
    }
    // No sheet at all: told, nothing asked, nothing written.
    {
        // An answer is prepared so that a dialog opened by mistake would lead to a file, which the
        // checks below would find.
        ScriptedFileChooser wybor({s.sciezka(QStringLiteral("pusty.xlsx"))});
        TEksportXlsx x;
        QVERIFY(x.RozpakujSzablon(SzablonZeszytu(), folderWywolujacego));
        QVERIFY(!x.Zapisz());
        QCOMPARE(wybor.count(), 0);
        QCOMPARE(s.komunikaty.last().tekst, QStringLiteral("Brak sprawozdań do wyeksportowania."));
        QCOMPARE(s.komunikaty.last().rodzaj, 0x4);
        QVERIFY(s.wTemp().isEmpty());
        QVERIFY(!QFileInfo::exists(s.sciezka(QStringLiteral("pusty.xlsx"))));
        s.komunikaty.clear();
    }
    // An export that failed half-way leaves its folder; the next one takes a new folder and holds
    // nothing of the failed one.
    {
        TEksportXlsx x;
        QVERIFY(x.RozpakujSzablon(SzablonZeszytu(), folderWywolujacego));
        ArkuszTekstowy(x, QStringLiteral("Stara1"), {QStringLiteral("stare")});
        bool zgloszony = false;
        try {
            // The limit covers just the second sheet and ends with the try block, also when the
            // exception leaves it. Even at six bytes a row, 400 rows would need 2400, more than
            // the 2048 allowed. The error must name the part that could not be written.
            LimitRozmiaruPliku limit(2048);
            ArkuszTekstowy(x, QStringLiteral("Stara"), QStringList(400, QStringLiteral("stare dane")));
        } catch (const EInOutError& e) {
            zgloszony = e.Message().contains(QStringLiteral("sheet2.xml"));
        }
        QVERIFY(zgloszony);
    }
    QCOMPARE(s.wTemp(), QStringList{QStringLiteral("D1912345")});
    const QString nowy = s.sciezka(QStringLiteral("nowy.xlsx"));
    {
        ScriptedFileChooser wybor({nowy});
        TEksportXlsx x;
        QVERIFY(x.RozpakujSzablon(SzablonZeszytu(), folderWywolujacego));
        // The folder of the failed export still holds the plain name, so this one gets "_2". The
        // proposed file name below stays without the suffix.
        QCOMPARE(QFileInfo(x.FolderRoboczy()).fileName(), QStringLiteral("D1912345_2"));
        ArkuszTekstowy(x, QStringLiteral("Nowa"), {QStringLiteral("nowe dane")});
        QVERIFY(x.Zapisz());
        QCOMPARE(wybor.asked().at(0).sciezka, QDir(KatalogDokumentow()).filePath(QStringLiteral("D1912345.xlsx")));
        // The windows confirm the file the workbook went into, and only one that was written.
        QCOMPARE(x.PlikZapisany(), nowy);
    }
    QCOMPARE(s.wTemp(), QStringList{QStringLiteral("D1912345")});  // deleted its own folder only
    QCOMPARE(UnzipL(nowy), (QStringList{"[Content_Types].xml", "_rels/.rels", "docProps/app.xml", "docProps/core.xml",
                                        "xl/_rels/workbook.xml.rels", "xl/sharedStrings.xml", "xl/styles.xml",
                                        "xl/theme/theme1.xml", "xl/workbook.xml", "xl/worksheets/sheet1.xml"}));
    // "stare" is part of both texts of the failed export, so finding none shows that nothing was
    // picked up from its folder.
    QVERIFY(!Czesc(nowy, QStringLiteral("xl/sharedStrings.xml")).contains(QStringLiteral("stare")));
    QVERIFY(Czesc(nowy, QStringLiteral("xl/workbook.xml")).contains(QStringLiteral("name=\"Nowa\"")));
    // Removed by hand, since the steps below expect the temporary folder to be empty.
    QDir(s.konfiguracja.PathTemp + QStringLiteral("/D1912345")).removeRecursively();

    // Packing fails: the file chosen keeps what it held, the failure is reported.
    {
        QFile istniejacy(nowy);
        QVERIFY(istniejacy.open(QIODevice::ReadOnly));
        // The content of the workbook saved above is kept, to compare it byte for byte after the
        // failed attempt.
        const QByteArray przed = istniejacy.readAll();
        istniejacy.close();
        WyborZPelnymDyskiem wybor(nowy);
        TEksportXlsx x;
        QVERIFY(x.RozpakujSzablon(SzablonZeszytu(), folderWywolujacego));
        ArkuszTekstowy(x, QStringLiteral("Duza"), LosoweTeksty(3000));
        // The result is stored first and checked after the limit is lifted, so that the test's own
        // output is not cut short by it.
        const bool zapisany = x.Zapisz();
        wybor.zdejmijLimit();
        QVERIFY(!zapisany);
        QVERIFY(x.PlikZapisany().isEmpty());
        QVERIFY(istniejacy.open(QIODevice::ReadOnly));
        QCOMPARE(istniejacy.readAll(), przed);
        QCOMPARE(s.komunikaty.count(), 1);
        QVERIFY(s.komunikaty.last().tekst.contains(QStringLiteral("nowy.xlsx")));
        // A failed packing still removes the working folder, unlike an export broken off while
        // writing a sheet.
        QVERIFY(s.wTemp().isEmpty());
        // The archive's temporary file has a name starting with a dot, so it is listed only with
        // the Hidden flag. None may stay beside the chosen file.
        QCOMPARE(QDir(s.temp.path()).entryList({QStringLiteral(".zip-*")}, QDir::Files | QDir::Hidden), QStringList());
        s.komunikaty.clear();
    }
    // A template with an entry outside its folder is refused before anything is unpacked.
    {
        const QString szablon = s.sciezka(QStringLiteral("zly.xlsx"));
        int kod = 0;
        zip_t* a = zip_open(QFile::encodeName(szablon).constData(), ZIP_CREATE | ZIP_TRUNCATE, &kod);
        QVERIFY(a);
        // The first entry is harmless and comes before the bad one, so a check made entry by entry
        // while unpacking would leave a folder behind. The last argument 0 tells libzip not to
        // free the buffers, which are string literals and stay valid until zip_close reads them.
        zip_file_add(a, "_rels/.rels", zip_source_buffer(a, "r", 1, 0), 0);
        zip_file_add(a, "../x", zip_source_buffer(a, "x", 1, 0), 0);
        QCOMPARE(zip_close(a), 0);
        TEksportXlsx x;
        QVERIFY(!x.RozpakujSzablon(szablon, folderWywolujacego));
        // No working folder is recorded or created, and the message names the entry that caused
        // the refusal.
        QVERIFY(x.FolderRoboczy().isEmpty());
        QVERIFY(s.wTemp().isEmpty());
        QVERIFY(!QFileInfo::exists(s.sciezka(QStringLiteral("x"))));
        QCOMPARE(s.komunikaty.count(), 1);
        QVERIFY(s.komunikaty.last().tekst.contains(QStringLiteral("../x")));
    }
}

// Exports begun at the same moment on one temporary folder (two windows, two programs of a
// terminal server) each claim a working folder of their own.
void TestXlsxWriter::exportsAtOnce()
{
    Srodowisko s;
    constexpr int kWatkow = 8;
    constexpr int kRund = 6;
    // The semaphore holds the threads back until all of them have been started, so that their
    // first claims fall as close together as possible.
    QSemaphore start;
    QMutex zamek;
    QStringList foldery;
    std::vector<std::unique_ptr<QThread>> watki;
    for (int w = 0; w < kWatkow; ++w) {
        watki.emplace_back(QThread::create([&] {
            start.acquire();
            // The exports live until their thread ends, so folders claimed in earlier rounds are
            // still in use while the later ones are chosen.
            std::vector<std::unique_ptr<TEksportXlsx>> eksporty;
            for (int r = 0; r < kRund; ++r) {
                eksporty.push_back(std::make_unique<TEksportXlsx>());
                const bool ok = eksporty.back()->RozpakujSzablon(SzablonZeszytu(), QStringLiteral("D1912345"));
                // The lock guards just the list. Unpacking runs outside it, since otherwise the
                // threads would claim their folders in turn and the test would prove nothing.
                QMutexLocker blokada(&zamek);
                // A failure is recorded as an empty text, so the list still reaches its full
                // length and the check for an empty entry reports it.
                foldery << (ok ? eksporty.back()->FolderRoboczy() : QString());
            }
        }));
        watki.back()->start();
    }
    start.release(kWatkow);
    // The threads use the local variables by reference, so they must all end before the list is
    // read without the lock and before the function returns.
    for (auto& t : watki)
        t->wait();
    // Eight threads with six exports each give 48 folders; the set shows that they all differ, and
    // the last check that all 48 are on disk, as none of these exports was saved.
    QCOMPARE(foldery.size(), kWatkow * kRund);
    QVERIFY(!foldery.contains(QString()));
    QCOMPARE(QSet<QString>(foldery.begin(), foldery.end()).size(), foldery.size());
    QCOMPARE(s.wTemp().size(), foldery.size());
}

// The grid in the workbook test is a QTableView, so this program needs a widgets application too.
TERAVO_TEST_MAIN(TestXlsxWriter, Widgets);
#include "tst_xlsx_writer.moc"
