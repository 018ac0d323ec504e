// The print-template engine: loading with errors, expressions and formats, preparing a two-level
// report into pages, the same pages in PDF and print, the export filters and saved printouts.

#include "TestMain.h"
#include "ReportFixtures.h"

#include "platform/report/Format.h"
#include "platform/report/ReaderErrors.h"
#include "platform/report/Report.h"

#include <QCoreApplication>
#include <QDir>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// QFINDTESTDATA looks for the path relative to this source file, among other places, and gives an
// empty string if nothing is found. The README holds the example template that three tests below
// load, so an edit to that example can change their results.
QString readme() { return QFINDTESTDATA("../../../src/platform/report/README.md"); }

// Wraps one text object in a minimal template with a title band. The text is escaped here, so a
// test can pass "<b>" and have it arrive as plain characters. The attributes go in as they stand,
// so the caller must hand over valid XML. Both values are given to one arg() call, which keeps a
// "%1" inside the first from being replaced by the second.
QString oneText(const QString& text, const QString& attrs = QString())
{
    return QStringLiteral("<report><page><band type=\"title\" height=\"10\"><text x=\"0\" y=\"0\" width=\"180\" height=\"5\" %1>%2</text>"
                          "</band></page></report>").arg(attrs, text.toHtmlEscaped());
}

// Runs an outside tool and returns its standard output as UTF-8. The exit code and the error
// stream are not looked at: a tool that is not installed gives an empty string, and the check on
// the output fails in the caller.
QString run(const QString& program, const QStringList& args)
{
    QProcess p;
    p.start(program, args);
    p.waitForFinished(60000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

// Reads the sheet count from the "Pages:" line of pdfinfo. With no such line the result is -1,
// which equals no real page count, so a missing tool or a broken PDF fails the comparison.
int pdfPages(const QString& path)
{
    const QRegularExpressionMatch m = QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)")).match(run(QStringLiteral("pdfinfo"), {path}));
    return m.hasMatch() ? m.captured(1).toInt() : -1;
}

// Sentences of the XML reader's own (English) messages: none may reach the user.
const QStringList kReaderEnglish{
    QStringLiteral("Expected"),      QStringLiteral("Unexpected"),   QStringLiteral("Invalid"),
    QStringLiteral("mismatch"),      QStringLiteral("Premature"),    QStringLiteral("not declared"),
    QStringLiteral("Extra content"), QStringLiteral("character data"), QStringLiteral("Unsupported"),
    QStringLiteral("Encountered"),   QStringLiteral("not allowed"),  QStringLiteral("Illegal"),
    QStringLiteral("Reference to"),  QStringLiteral("redefined"),    QStringLiteral("Start tag"),
    QStringLiteral("but got"),       QStringLiteral("not at start"), QStringLiteral("accepts only"),
    QStringLiteral("must appear"),   QStringLiteral("detected"),     QStringLiteral("document"),
};

} // namespace

// Qt Test runs the private slots in the order of declaration and calls a slot named x once for
// each row that x_data adds. The class has no fields: a test builds its own report and data sets,
// so tests can be added, moved or run singly. A new test must be declared here, as Qt Test finds
// the slots through the meta-object.
class TestReportEngine : public QObject {
    Q_OBJECT
private slots:
    void templateErrors_data();
    void templateErrors();
    void failedLoadLeavesNoTemplate();
    void expressions_data();
    void expressions();
    void prepareErrors_data();
    void prepareErrors();
    void hostileExpressions_data();
    void hostileExpressions();
    void hostileTemplateFiles_data();
    void hostileTemplateFiles();
    void readerTextsInPolish_data();
    void readerTextsInPolish();
    void htmlEscapesTemplateText();
    void hiddenGroupFooterStartsItsTotalAgain();
    void twoLevelReport();
    void programLinkedDetail();
    void linkOfTwoFieldsKeepsTheirValuesApart();
    void crossingOut();
    void pagesSwitchedOff();
    void csvTemplate();
    void filesBesideTemplate();
    void groupHeaderMovesWithItsRecord();
    void screenshotOfExample();
};

// A row holds a template, the line where the fault must be reported and a fragment of the message.
// Rows with an empty fragment check only the place, as an empty string is contained in any
// message.
void TestReportEngine::templateErrors_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("line");
    QTest::addColumn<QString>("message");
    QTest::newRow("not well-formed") << QStringLiteral("<report>\n<page>\n<band type=\"title\">\n</page></report>") << 4 << QString();
    QTest::newRow("unknown attribute") << QStringLiteral("<report>\n<page>\n  <band type=\"title\" hight=\"5\"/></page></report>")
                                       << 3 << QStringLiteral("hight");
    QTest::newRow("unknown band") << QStringLiteral("<report><page>\n<band type=\"kolumna\"/></page></report>") << 2 << QStringLiteral("kolumna");
    // The plus sign has no right operand. Expressions are parsed while the template is checked,
    // before there are data sets, so bad syntax shows up here, while an unknown name shows up only
    // in prepare().
    QTest::newRow("bad expression") << QStringLiteral("<report><page><band type=\"title\">\n\n<text>[frD.\"A\" +]</text></band></page></report>")
                                    << 3 << QStringLiteral("Niepełne");
    QTest::newRow("unclosed bracket") << QStringLiteral("<report><page><band type=\"title\">\n<text>Suma [SUM(x</text></band></page></report>")
                                      << 2 << QStringLiteral("]");
    // A detail band needs a master band before it; the message has to name the missing kind.
    QTest::newRow("detail first") << QStringLiteral("<report><page>\n<band type=\"detailData\" dataSet=\"frD\"/></page></report>")
                                  << 2 << QStringLiteral("masterData");
    // A picture has to lie in the template's folder, so a path that climbs out with ".." is
    // refused when the template is checked, before any picture is needed for printing.
    QTest::newRow("picture outside") << QStringLiteral("<report><page><band type=\"title\">\n<picture file=\"../x.png\"/></band></page></report>")
                                     << 2 << QStringLiteral("folderze");
    QTest::newRow("no page") << QStringLiteral("<report/>") << 1 << QStringLiteral("strony");
    QTest::newRow("XML 2.0 declared") << QStringLiteral("<?xml version=\"2.0\"?>\n<report><page/></report>") << 1
                                      << QStringLiteral("w wersji 1.0");
    QTest::newRow("element in a text") << QStringLiteral("<report><page><band type=\"title\">\n<text>a <b/></text></band></page></report>")
                                       << 2 << QStringLiteral("tylko tekst");
    // Hostile templates: content past the root, numbers that are no sizes.
    const QString band = QStringLiteral("<report><page>\n<band type=\"title\" %1/></page></report>");
    const QString object = QStringLiteral("<report><page><band type=\"title\">\n<text %1>a</text></band></page></report>");
    QTest::newRow("element after the root") << QStringLiteral("<report><page/></report>\n<report/>") << 2 << QString();
    QTest::newRow("text after the root") << QStringLiteral("<report><page/></report>\n\nreszta") << 3 << QString();
    // QString's number parsing accepts "nan" and "inf", so a successful conversion is not enough.
    // Any ordering comparison with NaN is false, so a test of the form "too small or too large"
    // lets it through; the value has to be checked for being finite as well.
    QTest::newRow("height nan") << band.arg(QStringLiteral("height=\"nan\"")) << 2 << QStringLiteral("height");
    QTest::newRow("height inf") << band.arg(QStringLiteral("height=\"inf\"")) << 2 << QStringLiteral("height");
    QTest::newRow("height negative") << band.arg(QStringLiteral("height=\"-5\"")) << 2 << QStringLiteral("height");
    QTest::newRow("x absurd") << object.arg(QStringLiteral("x=\"1e9\"")) << 2 << QStringLiteral("x");
    // One more than the largest 32-bit signed integer, 2147483647: converting such a double to int
    // would be undefined behaviour, so the range has to be checked on the double.
    QTest::newRow("x past int") << object.arg(QStringLiteral("x=\"2147483648\"")) << 2 << QStringLiteral("x");
    QTest::newRow("y negative") << object.arg(QStringLiteral("y=\"-1\"")) << 2 << QStringLiteral("y");
    QTest::newRow("width inf") << object.arg(QStringLiteral("width=\"-inf\"")) << 2 << QStringLiteral("width");
    QTest::newRow("font size zero") << object.arg(QStringLiteral("size=\"0\"")) << 2 << QStringLiteral("size");
    QTest::newRow("line end absurd")
        << QStringLiteral("<report><page><band type=\"title\">\n<line x2=\"1e300\"/></band></page></report>") << 2 << QStringLiteral("x2");
    QTest::newRow("margin nan") << QStringLiteral("<report>\n<page left=\"nan\"/></report>") << 2 << QStringLiteral("left");
    QTest::newRow("zoom absurd") << QStringLiteral("<report\n initialZoom=\"1e20\"><page/></report>") << 2 << QStringLiteral("initialZoom");
}

// The check is a static call that needs no report. Line and column count from 1, so a column of 0
// would mean that no place was recorded. The text comes from no file, so the shown message begins
// directly with the line; hostileTemplateFiles checks the form with a file name.
void TestReportEngine::templateErrors()
{
    QFETCH(QString, text);
    QFETCH(int, line);
    QFETCH(QString, message);
    const report::TemplateError error = report::Template::check(text);
    QVERIFY(!error.isEmpty());
    QCOMPARE(error.line, line);
    QVERIFY2(error.message.contains(message), qPrintable(error.message));
    QVERIFY(error.column > 0);
    QVERIFY(error.toString().startsWith(QStringLiteral("Wiersz %1").arg(line)));
}

// A failed load empties the report instead of keeping the previous template. Otherwise a program
// that overlooked the result of the load would go on printing the old report under the new one's
// name.
void TestReportEngine::failedLoadLeavesNoTemplate()
{
    report::Report r;
    QVERIFY(r.loadTemplateText(oneText(QStringLiteral("Stary"))));
    QVERIFY(r.prepare());
    QVERIFY(!r.loadTemplateText(QStringLiteral("<report><page><band type=\"x\"/></page></report>")));
    QVERIFY(r.templ().isEmpty());
    // The sheets prepared from the earlier template go too, so there is nothing outdated left to
    // show or export.
    QVERIFY(r.prepared().isEmpty());
    QVERIFY(!r.prepare());
    // A file that cannot be opened must end in the same state as a faulty template.
    QVERIFY(!r.loadTemplate(QStringLiteral("/nonexistent/qv_frSprW.frf")));
    QVERIFY(r.templ().isEmpty());
}

// A row holds the object's text, its format attribute (empty for none) and the printed result.
// Numbers come out with a decimal comma, while the templates and formats are written with a point.
void TestReportEngine::expressions_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("format");
    QTest::addColumn<QString>("expected");
    QTest::newRow("literal") << QStringLiteral("Zażółć gęślą jaźń") << QString() << QStringLiteral("Zażółć gęślą jaźń");
    QTest::newRow("number plain") << QStringLiteral("[1234.5]") << QString() << QStringLiteral("1234,5");
    QTest::newRow("thousands") << QStringLiteral("[1234567.891]") << QStringLiteral("#,##0.00") << QStringLiteral("1 234 567,89");
    QTest::newRow("negative") << QStringLiteral("[-1234.5]") << QStringLiteral("#,##0.00") << QStringLiteral("-1 234,50");
    // At two places -0.001 rounds to zero, and the minus sign must go with it: "0,00", not
    // "-0,00".
    QTest::newRow("small negative rounds to zero") << QStringLiteral("[-0.001]") << QStringLiteral("0.00") << QStringLiteral("0,00");
    // Sections of a format are split by semicolons: positive, negative, zero. Here the third is
    // present but empty, so zero prints as nothing.
    QTest::newRow("zero section") << QStringLiteral("[0]") << QStringLiteral("#,##0.00;-#,##0.00;") << QString();
    QTest::newRow("optional decimals") << QStringLiteral("[FORMATFLOAT('0.##', 2.5)]") << QString() << QStringLiteral("2,5");
    // The section is chosen after rounding: -0.004 becomes 0.00 at two places, so it takes the
    // empty zero section. Choosing by the raw value would take the negative section and print
    // "-0,00".
    QTest::newRow("tiny negative takes the zero section") << QStringLiteral("[-0.004]") << QStringLiteral("#,##0.00;-#,##0.00;") << QString();
    // A negative section is given the number without its sign, as the section itself says how a
    // minus is shown: -5 becomes "(5,00)", not "(-5,00)".
    QTest::newRow("negative section") << QStringLiteral("[-5]") << QStringLiteral("#,##0.00;(#,##0.00)") << QStringLiteral("(5,00)");
    QTest::newRow("zero section text") << QStringLiteral("[0]") << QStringLiteral("#,##0;;zero") << QStringLiteral("zero");
    QTest::newRow("literal around digits") << QStringLiteral("[12.4]") << QStringLiteral("Kwota: 0 zł") << QStringLiteral("Kwota: 12 zł");
    QTest::newRow("no placeholders") << QStringLiteral("[FORMATFLOAT('brak', 5)]") << QString() << QStringLiteral("brak");
    // Halves round away from zero. 7.25 is exact in binary, so rounding halves to the even digit
    // would give 7,2 here instead of 7,3. The three zeros before the point pad the whole part to
    // 007.
    QTest::newRow("leading zeros") << QStringLiteral("[7.25]") << QStringLiteral("000.0") << QStringLiteral("007,3");
    // Rounding to two places carries through twelve nines, so the whole part grows to thirteen
    // digits and needs one more group. Digits must therefore be grouped after rounding, not
    // before.
    QTest::newRow("rounding carries into a group") << QStringLiteral("[-999999999999.995]") << QStringLiteral("#,##0.00")
                                                   << QStringLiteral("-1 000 000 000 000,00");
    // The same function runs three times with two formats in one text. The third result must be
    // "2" again: whatever is kept of a parsed format must not be taken over by a call with another
    // one.
    QTest::newRow("formats in turn") << QStringLiteral("[FORMATFLOAT('0.##', 2)] [FORMATFLOAT('0.00', 2)] [FORMATFLOAT('0.##', 2)]")
                                     << QString() << QStringLiteral("2 2,00 2");
    QTest::newRow("variable") << QStringLiteral("Jednostka: [NAZWA]") << QString() << QStringLiteral("Jednostka: Gmina Łąck");
    // The handler returns an invalid QVariant for a name it does not know, and that prints as
    // nothing. Unknown variables are thus no error, unlike the unknown functions and fields in
    // prepareErrors.
    QTest::newRow("unknown variable empty") << QStringLiteral("<[NIEZNANA]>") << QString() << QStringLiteral("<>");
    // The name is known twice: the handler would answer "z programu", setVariable() stores
    // "stała". The stored value wins, and it is found although it was set in lower case.
    QTest::newRow("fixed variable wins") << QStringLiteral("[STALA]") << QString() << QStringLiteral("stała");
    QTest::newRow("date format") << QStringLiteral("[OKRES]") << QStringLiteral("d mmmm yyyy") << QStringLiteral("31 grudnia 2009");
    QTest::newRow("date default") << QStringLiteral("[OKRES]") << QString() << QStringLiteral("31.12.2009");
    // A QDateTime at midnight prints as a bare date; the next row, at 14:05, prints the time too.
    // A moment that really falls at midnight therefore shows no time by default.
    QTest::newRow("date field default") << QStringLiteral("[DATA_POLA]") << QString() << QStringLiteral("31.12.2009");
    QTest::newRow("moment default") << QStringLiteral("[CHWILA]") << QString() << QStringLiteral("31.12.2009 14:05");
    // The function is registered as "RoundPL" and called as ROUNDPL, so names do not depend on
    // case. 2.345 * 100 is 234.5, which std::round takes to 235, hence 2,35.
    QTest::newRow("program function") << QStringLiteral("[ROUNDPL(2.345)]") << QStringLiteral("0.00") << QStringLiteral("2,35");
    QTest::newRow("condition") << QStringLiteral("[IIF(ILOSC > 2 and not (NAZWA = 'x'), 'dużo', 'mało')]") << QString() << QStringLiteral("dużo");
    QTest::newRow("text join") << QStringLiteral("['Rok ' + 2009]") << QString() << QStringLiteral("Rok 2009");
    // div and mod give whole results and "/" a fraction: 3 * 10 + 1 - 0.25 = 30.75.
    QTest::newRow("arithmetic") << QStringLiteral("[(7 div 2) * 10 + 7 mod 2 - 1 / 4]") << QString() << QStringLiteral("30,75");
    // 10^20 does not fit a 64-bit integer, whose limit is about 9.2 * 10^18, so div cannot simply
    // convert its operands to integers. The quotient must keep its negative sign; the comparison
    // is then true and prints as "T".
    QTest::newRow("div past the integers") << QStringLiteral("[100000000000000000000 div -1 < 0]") << QString() << QStringLiteral("T");
    // The exact remainder: 10 leaves 3 when divided by 7, and 3^20 leaves 2. The double for 10^20
    // is exact, so a floating-point remainder gives 2 as well.
    QTest::newRow("mod past the integers") << QStringLiteral("[100000000000000000000 mod 7]") << QString() << QStringLiteral("2");
    // Brackets inside an expression are a reference to a value, not a second piece of text: ILOSC
    // is 3, so the result is the number 6.
    QTest::newRow("nested brackets") << QStringLiteral("[[ILOSC] * 2]") << QString() << QStringLiteral("6");
    // The total is known only when the last sheet has been laid out, so it cannot be filled in
    // while the first is being made.
    QTest::newRow("page numbers") << QStringLiteral("Strona [PAGE#] z [TOTALPAGES]") << QString() << QStringLiteral("Strona 1 z 1");
}

// Runs a row through the whole path: load, prepare, then the text of the first item on the only
// sheet. Variables and functions are set after the load and before prepare(), which is where the
// expressions are evaluated.
void TestReportEngine::expressions()
{
    QFETCH(QString, text);
    QFETCH(QString, format);
    QFETCH(QString, expected);
    report::Report r;
    // Without a format the attribute is left out altogether, so those rows test the default
    // display and not an empty format. The format goes into the XML unescaped, so a row must not
    // use a double quote or "<" in it.
    QVERIFY2(r.loadTemplateText(oneText(text, format.isEmpty() ? QString() : QStringLiteral("format=\"%1\"").arg(format))),
             qPrintable(r.templateError().toString()));
    r.setVariableHandler([](const QString& name) -> QVariant {
        if (name == QLatin1String("NAZWA")) return QStringLiteral("Gmina Łąck");
        if (name == QLatin1String("ILOSC")) return 3;
        if (name == QLatin1String("OKRES")) return QDate(2009, 12, 31);
        if (name == QLatin1String("DATA_POLA")) return QDateTime(QDate(2009, 12, 31), QTime(0, 0));
        if (name == QLatin1String("CHWILA")) return QDateTime(QDate(2009, 12, 31), QTime(14, 5));
        if (name == QLatin1String("STALA")) return QStringLiteral("z programu");
        return {};
    });
    r.setVariable(QStringLiteral("stala"), QStringLiteral("stała"));
    r.registerFunction(QStringLiteral("RoundPL"), [](const QVariantList& a) { return std::round(a.value(0).toDouble() * 100) / 100; });
    QVERIFY2(r.prepare(), qPrintable(r.error()));
    QCOMPARE(r.prepared().pageCount(), 1);
    QCOMPARE(r.prepared().page(0).items.at(0).text, expected);
}

// These templates are well-formed and load without error. The names in them, and the divisor, are
// looked at only in prepare(), when the data sets are registered.
void TestReportEngine::prepareErrors_data()
{
    QTest::addColumn<QString>("body");
    QTest::addColumn<QString>("message");
    QTest::newRow("unknown data set") << QStringLiteral("<band type=\"masterData\" name=\"B\" dataSet=\"frX\"/>") << QStringLiteral("frX");
    QTest::newRow("unknown field") << QStringLiteral("<band type=\"masterData\" name=\"B\" dataSet=\"frD\"><text>[frD.\"BRAK\"]</text></band>")
                                   << QStringLiteral("BRAK");
    QTest::newRow("unknown function") << QStringLiteral("<band type=\"title\" name=\"T\"><text>[R4VSR1(1)]</text></band>") << QStringLiteral("R4VSR1");
    QTest::newRow("sum of unknown band") << QStringLiteral("<band type=\"summary\" name=\"S\"><text>[SUM(1, Brak)]</text></band>") << QStringLiteral("Brak");
    QTest::newRow("division by zero") << QStringLiteral("<band type=\"title\" name=\"T\"><text>[1 / 0]</text></band>") << QStringLiteral("zero");
}

// The load must succeed first, or the row would be testing the wrong stage. The fixture is
// declared before the report and so outlives it, which matters because registerDataSet() is given
// a bare pointer. After a failed prepare() no half-made sheets may remain.
void TestReportEngine::prepareErrors()
{
    QFETCH(QString, body);
    QFETCH(QString, message);
    BudgetFixture f = makeBudgetFixture(5);
    report::Report r;
    QVERIFY(r.loadTemplateText(QStringLiteral("<report><page>%1</page></report>").arg(body)));
    r.registerDataSet(QStringLiteral("frD"), f.rows.get());
    QVERIFY(!r.prepare());
    QVERIFY2(r.error().contains(message), qPrintable(r.error()));
    QVERIFY(r.prepared().isEmpty());
}

void TestReportEngine::hostileExpressions_data()
{
    // Each fault is reported with the band and its place in the template, never as a signal or an escaped exception.
    QTest::addColumn<QString>("body");
    QTest::addColumn<QString>("message");
    const QString title = QStringLiteral("<band type=\"title\" name=\"T\">\n  <text>%1</text></band>");
    // div and mod work on whole numbers, so 0.5, 0.3 and -0.3 all come down to 0. The check for
    // zero must look at the converted divisor: a test of the original 0.5 would pass, and an
    // integer division by zero in C++ is undefined behaviour and often ends the process with a
    // signal, not an exception.
    QTest::newRow("div by a fraction") << title.arg(QStringLiteral("[7 div 0.5]")) << QStringLiteral("zero");
    QTest::newRow("mod by a fraction") << title.arg(QStringLiteral("[7 mod 0.3]")) << QStringLiteral("zero");
    QTest::newRow("mod by a negative fraction") << title.arg(QStringLiteral("[7 mod -0.3]")) << QStringLiteral("zero");
    // A condition decides where a group starts, so a SUM in it is refused. The template still
    // loads; the fault comes out in prepare() and its message must name the function.
    QTest::newRow("group condition with SUM")
        << QStringLiteral("<band type=\"groupHeader\" name=\"G\" condition='SUM(frD.\"PLAN\")'/>\n"
                          "<band type=\"masterData\" name=\"B\" dataSet=\"frD\"/>")
        << QStringLiteral("SUM");
}

void TestReportEngine::hostileExpressions()
{
    QFETCH(QString, body);
    QFETCH(QString, message);
    BudgetFixture f = makeBudgetFixture(5);
    report::Report r;
    QVERIFY2(r.loadTemplateText(QStringLiteral("<report><page>\n%1</page></report>").arg(body)), qPrintable(r.templateError().toString()));
    r.registerDataSet(QStringLiteral("frD"), f.rows.get());
    QVERIFY(!r.prepare());
    QVERIFY2(r.error().contains(message), qPrintable(r.error()));
    QVERIFY2(r.error().contains(QStringLiteral("wiersz 2, kolumna ")), qPrintable(r.error()));
    QVERIFY(r.prepared().isEmpty());
}

// Rows are raw bytes, because the encoding itself is under test. A column of 0 means that the
// exact column is not compared, only that there is one.
void TestReportEngine::hostileTemplateFiles_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("line");
    QTest::addColumn<int>("column");
    QTest::addColumn<QString>("message");
    QTest::newRow("unknown encoding") << QByteArray("<?xml version=\"1.0\" encoding=\"klingon-42\"?>\n<report><page/></report>")
                                      << 1 << 0 << QStringLiteral("klingon-42");
    // The column counts characters, not bytes: "<text>" fills 1 to 6 and "Zaż" 7 to 9, so the bad
    // byte is at 10, though ż takes two bytes in UTF-8. The last escape, \x63, is the letter c;
    // written plainly it would be read as one more hex digit of \xb3.
    QTest::newRow("invalid UTF-8") << QByteArray("<report><page><band type=\"title\">\n<text>Zaż\xf3\xb3\x63</text></band></page></report>")
                                   << 2 << 10 << QStringLiteral("UTF-8");
    QTest::newRow("invalid UTF-8 after a replacement character")
        << QByteArray("<report title=\"\xef\xbf\xbd\">\n\n  \xc5<page/></report>") << 3 << 3 << QStringLiteral("UTF-8");
    // What the XML reader refuses, and the declaration: in Polish, never in the reader's words.
    const QByteArray head = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<report>\n<page>\n";
    const QByteArray tail = "</page>\n</report>\n";
    const QByteArray title = head + "<band type=\"title\">\n";
    const QByteArray rest = "</band>\n" + tail;
    QTest::newRow("XML 2.0") << QByteArray("<?xml version=\"2.0\" encoding=\"UTF-8\"?>\n<report><page/></report>") << 1
                             << 0 << QStringLiteral("w wersji 1.0");
    QTest::newRow("XML 1.1") << QByteArray("<?xml version='1.1'?>\n<report><page/></report>") << 1 << 0 << QStringLiteral("w wersji 1.0");
    QTest::newRow("version on the second line") << QByteArray("<?xml\n  version=\"2.0\"?>\n<report><page/></report>") << 2
                                                << 0 << QStringLiteral("w wersji 1.0");
    QTest::newRow("declaration without a version") << QByteArray("<?xml encoding=\"UTF-8\"?>\n<report><page/></report>") << 1
                                                   << 0 << QStringLiteral("wersję");
    QTest::newRow("standalone neither yes nor no")
        << QByteArray("<?xml version=\"1.0\" standalone=\"chyba\"?>\n<report><page/></report>") << 1 << 0 << QStringLiteral("standalone");
    QTest::newRow("unknown word in the declaration")
        << QByteArray("<?xml version=\"1.0\" wersja=\"1\"?>\n<report><page/></report>") << 1 << 0 << QStringLiteral("deklaracji XML");
    QTest::newRow("declaration not first") << QByteArray("\n\n<?xml version=\"1.0\"?>\n<report><page/></report>") << 3
                                           << 0 << QStringLiteral("początku");
    QTest::newRow("element inside a text") << title + "<text>Suma <b>x</b></text>\n" + rest << 5 << 0 << QStringLiteral("tekst");
    QTest::newRow("closing tag of another element") << title + "</page>\n</report>\n" << 5 << 0 << QStringLiteral("zamykający");
    QTest::newRow("end before the elements close") << title + "<text>a</text>\n" << 6 << 0 << QStringLiteral("przedwcześnie");
    QTest::newRow("empty file") << QByteArray() << 1 << 0 << QStringLiteral("przedwcześnie");
    // XML itself knows only five named entities: amp, lt, gt, apos and quot. The nbsp of HTML
    // would have to be declared.
    QTest::newRow("undeclared entity") << title + "<text>a&nbsp;b</text>\n" + rest << 5 << 0 << QStringLiteral("encji");
    QTest::newRow("attribute twice") << head + "<band type=\"title\" height=\"5\"\n height=\"6\"/>\n" + tail << 5
                                     << 0 << QStringLiteral("dwa razy");
    QTest::newRow("attribute without quotes") << head + "<band type=title/>\n" + tail << 4 << 0 << QStringLiteral("Oczekiwano");
    // The message has to show the way to write the sign, so the fragment looked for is the entity
    // and not a description of the fault.
    QTest::newRow("less-than sign in a text") << title + "<text>a < b</text>\n" + rest << 5 << 0 << QStringLiteral("&lt;");
    // The blank after \x01 is needed: a hex escape in C++ takes in all hex digits that follow, so
    // "\x01b" would be the single character 0x1B.
    QTest::newRow("control character") << title + "<text>a\x01 b</text>\n" + rest << 5 << 0 << QStringLiteral("znak");
    QTest::newRow("CDATA end in a text") << title + "<text>a ]]> b</text>\n" + rest << 5 << 0 << QStringLiteral("]]>");
    QTest::newRow("second root") << QByteArray("<report><page/></report>\n<report/>") << 2 << 0 << QStringLiteral("Po głównym elemencie");
}

// Writes the bytes to a real file, so the load goes through decoding as well as parsing. The file
// is closed first, as until then the bytes may still sit in the QFile buffer and not be seen by
// the reader.
void TestReportEngine::hostileTemplateFiles()
{
    QFETCH(QByteArray, bytes);
    QFETCH(int, line);
    QFETCH(int, column);
    QFETCH(QString, message);
    QTemporaryDir dir;
    QFile file(dir.filePath(QStringLiteral("qv_frZly.frf")));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    file.close();
    report::Template t;
    QVERIFY(!t.loadFromFile(file.fileName()));
    QVERIFY(t.isEmpty());
    QCOMPARE(t.error().line, line);
    QVERIFY(t.error().column > 0);
    if (column > 0)
        QCOMPARE(t.error().column, column);
    QVERIFY2(t.error().message.contains(message), qPrintable(t.error().message));
    // Shown with the file's name and the line; none of the reader's English.
    const QString shown = t.error().toString();
    // With a file, the message opens with the file's name and the line comes second, in lower
    // case; only the name is shown, not the folder.
    QVERIFY2(shown.startsWith(QStringLiteral("Szablon „qv_frZly.frf”, wiersz %1, kolumna ").arg(line)), qPrintable(shown));
    // The fragments are matched without regard to case anywhere in the message, so a new Polish
    // wording must not contain one of them by chance. "dokument" passes, being spelled with a k.
    for (const QString& english : kReaderEnglish)
        QVERIFY2(!shown.contains(english, Qt::CaseInsensitive), qPrintable(shown));
}

// The reader's texts as it words them without a catalogue, and one this program does not know,
// which the kind of the fault speaks for.
void TestReportEngine::readerTextsInPolish_data()
{
    // The kind is passed as an int and turned back into the reader's enum in the test. The first
    // rows hold known texts; the last four share one unknown text and differ only in kind, so the
    // answer there can come from the kind alone.
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("readerText");
    QTest::addColumn<QString>("polish");
    const int wellFormed = QXmlStreamReader::NotWellFormedError;
    QTest::newRow("element in a text") << int(QXmlStreamReader::UnexpectedElementError) << QStringLiteral("Expected character data.")
                                       << QStringLiteral("tylko tekst");
    QTest::newRow("tag mismatch") << wellFormed << QStringLiteral("Opening and ending tag mismatch.") << QStringLiteral("zamykający");
    QTest::newRow("entity") << wellFormed << QStringLiteral("Entity 'nbsp' not declared.") << QStringLiteral("encji „nbsp”");
    // The attribute's name has to be carried over from the reader's text into the Polish one.
    QTest::newRow("attribute twice") << wellFormed << QStringLiteral("Attribute 'x' redefined.") << QStringLiteral("„x” podano dwa razy");
    // The reader names a class of characters by a pattern, which means nothing to a user: [a-zA-Z]
    // becomes "litera" and, in the next row, [0-9] becomes "cyfra". The expected characters are
    // quoted, with "lub" before the last one.
    QTest::newRow("expected a quote") << wellFormed << QStringLiteral("Expected ''' or '\"', but got '[a-zA-Z]'.")
                                      << QStringLiteral("Oczekiwano „'” lub „\"”, a jest litera");
    QTest::newRow("expected one of three") << wellFormed << QStringLiteral("Expected '=', '>', or '/', but got '[0-9]'.")
                                           << QStringLiteral("„=”, „>” lub „/”, a jest cyfra");
    // A blank between quotes is hard to see, so it is given by name. The control character in the
    // next row has no visible form and is given by its code.
    QTest::newRow("unexpected blank") << wellFormed << QStringLiteral("Unexpected ' '.") << QStringLiteral("spacja");
    QTest::newRow("unexpected control character") << wellFormed << QStringLiteral("Unexpected '\x01'.") << QStringLiteral("kodzie 1");
    QTest::newRow("premature end") << int(QXmlStreamReader::PrematureEndOfDocumentError) << QStringLiteral("Premature end of document.")
                                   << QStringLiteral("przedwcześnie");
    QTest::newRow("unknown, not well-formed") << wellFormed << QStringLiteral("Some future reader message.")
                                              << QStringLiteral("nie jest poprawnym dokumentem XML");
    QTest::newRow("unknown, premature end") << int(QXmlStreamReader::PrematureEndOfDocumentError)
                                            << QStringLiteral("Some future reader message.") << QStringLiteral("przedwcześnie");
    QTest::newRow("unknown, unexpected element") << int(QXmlStreamReader::UnexpectedElementError)
                                                 << QStringLiteral("Some future reader message.") << QStringLiteral("Element");
    QTest::newRow("unknown, custom") << int(QXmlStreamReader::CustomError) << QStringLiteral("Some future reader message.")
                                     << QStringLiteral("Błąd odczytu");
}

// Calls the translation directly with a kind and a text, so wordings can be tried that no input
// here would provoke. An unknown text must not be passed on or quoted: "future" may not appear in
// the result.
void TestReportEngine::readerTextsInPolish()
{
    QFETCH(int, kind);
    QFETCH(QString, readerText);
    QFETCH(QString, polish);
    const QString text = report::readerErrorMessage(QXmlStreamReader::Error(kind), readerText);
    QVERIFY2(text.contains(polish), qPrintable(text));
    QVERIFY2(!text.contains(QStringLiteral("future")), qPrintable(text));
    for (const QString& english : kReaderEnglish)
        QVERIFY2(!text.contains(english, Qt::CaseInsensitive), qPrintable(text));
}

// The template's text, its font name and the page title all contain markup characters and have to
// come out of the HTML export as plain data.
void TestReportEngine::htmlEscapesTemplateText()
{
    report::Report r;
    // The XML reader turns the font attribute into x';}</style>"><script>alert(1)</script>, which
    // contains both kinds of quotes and a closing style tag. The text object holds the characters
    // <b>&amp;</b>, entity included.
    QVERIFY(r.loadTemplateText(oneText(QStringLiteral("<b>&amp;</b>"),
                                       QStringLiteral("font=\"x';}&lt;/style&gt;&quot;&gt;&lt;script&gt;alert(1)&lt;/script&gt;\""))));
    QVERIFY(r.prepare());
    const QString html = report::toHtml(r.prepared(), QStringLiteral("<script>"));
    QVERIFY2(!html.contains(QStringLiteral("<script")), qPrintable(html));
    QVERIFY(!html.contains(QStringLiteral("<b>")));
    // The font name stands in a CSS string inside an HTML attribute and needs both escapings, CSS
    // first: the quote becomes \" and then \&quot;. In the other order no quote would be left for
    // the CSS step and the backslash would be missing.
    QVERIFY2(html.contains(QStringLiteral("font-family:'x\\';}&lt;/style&gt;\\&quot;&gt;&lt;script&gt;alert(1)&lt;/script&gt;';")),
             qPrintable(html));
    // The ampersand that was already in the text is escaped again, so a browser shows "&amp;" just
    // as the template's text has it.
    QVERIFY(html.contains(QStringLiteral("&lt;b&gt;&amp;amp;&lt;/b&gt;")));
}

void TestReportEngine::hiddenGroupFooterStartsItsTotalAgain()
{
    // Three sections of 100, 200 and 300: the second footer is hidden, the third still totals its own 300.
    db::MemTable t;
    t.AddField(QStringLiteral("DZIAL"), db::FieldType::String, 3);
    t.AddField(QStringLiteral("KWOTA"), db::FieldType::Float);
    t.CreateTable();
    // Section 700 has two records, 80 and 120. If its total were cleared only when a footer is
    // printed, section 750 would show 500 instead of 300.
    for (const auto& [dzial, kwota] : QList<QPair<QString, double>>{{"600", 100}, {"700", 80}, {"700", 120}, {"750", 300}}) {
        t.Append();
        t.FieldByName(QStringLiteral("DZIAL")).SetAsString(dzial);
        t.FieldByName(QStringLiteral("KWOTA")).SetAsFloat(kwota);
        t.Post();
    }
    report::Report r;
    // The attributes with field references use single quotes, since the references contain double
    // ones; "&lt;&gt;" is the operator <>. In the footer the field must still give the section
    // that is ending, not the next one, or both the condition and the label would be wrong.
    QVERIFY(r.loadTemplateText(QStringLiteral(
        "<report><page>"
        "<band type=\"groupHeader\" name=\"G\" condition='frD.\"DZIAL\"'/>"
        "<band type=\"masterData\" name=\"B\" dataSet=\"frD\"/>"
        "<band type=\"groupFooter\" name=\"F\" printIf='frD.\"DZIAL\" &lt;&gt; &apos;700&apos;'>"
        "<text width=\"50\">[frD.\"DZIAL\"]=[SUM(frD.\"KWOTA\")]</text></band>"
        "</page></report>")));
    r.registerDataSet(QStringLiteral("frD"), &t);
    QVERIFY2(r.prepare(), qPrintable(r.error()));
    QCOMPARE(report::toCsv(r.prepared()), QStringLiteral("600=100\r\n750=300\r\n"));
}

// Takes one long report through all the outputs. The same prepared sheets feed PDF, print, CSV,
// text, HTML, RTF, search and the saved file, so page counts and texts can be compared with one
// source.
void TestReportEngine::twoLevelReport()
{
    BudgetFixture f = makeBudgetFixture(2000);
    report::Report r;
    QVERIFY2(r.loadTemplateText(exampleTemplate(readme())), qPrintable(r.templateError().toString()));
    QCOMPARE(r.initialZoom(), 1);
    r.registerDataSet(QStringLiteral("frSumD"), f.sums.get());
    r.registerDataSet(QStringLiteral("frD"), f.rows.get());
    r.setVariableHandler([](const QString& name) -> QVariant {
        if (name == QLatin1String("NAZWA_JEDNOSTKI")) return QStringLiteral("Szkoła Podstawowa w Łącku");
        if (name == QLatin1String("DATA_KONCA")) return QDate(2009, 12, 31);
        return {};
    });
    // prepare() walks through the data sets, which the program may have on screen. The current
    // record is moved off the first one beforehand, so a mere rewind would not pass the check
    // below.
    f.sums->SetRecNo(5);
    QVERIFY2(r.prepare(), qPrintable(r.error()));
    QCOMPARE(f.sums->RecNo(), 5);   // the program's position survives
    const report::PreparedReport& prepared = r.prepared();
    const int pages = prepared.pageCount();
    QVERIFY2(pages > 30 && pages < 200, qPrintable(QString::number(pages)));

    // Every sheet stays within its margins and carries its number.
    for (int i = 0; i < pages; ++i) {
        double bottom = 0;
        bool numbered = false;
        for (const report::Primitive& p : prepared.page(i).items) {
            bottom = std::max(bottom, p.rect.bottom());
            numbered = numbered || p.text == QStringLiteral("Strona %1 z %2").arg(i + 1).arg(pages);
        }
        // Positions are in millimetres from the sheet's top: an A4 sheet of 297 less a bottom
        // margin of 10. The small addition allows for rounding in sums of band heights.
        QVERIFY(bottom <= 297 - 10 + 1e-6);
        QVERIFY2(numbered, qPrintable(QString::number(i + 1)));
    }

    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("raport.pdf"));
    QString error;
    QVERIFY2(report::exportPdf(prepared, pdf, &error), qPrintable(error));
    QCOMPARE(pdfPages(pdf), pages);
    // With the PDF output format QPrinter writes to a file, so the print path is tested without a
    // printer.
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(dir.filePath(QStringLiteral("druk.pdf")));
    // The range 0, 0 stands for the whole report. Further down, 2 to 4 counts from 1 and includes
    // both ends, hence three sheets.
    QVERIFY2(report::printReport(prepared, printer, 0, 0, &error), qPrintable(error));
    QCOMPARE(pdfPages(dir.filePath(QStringLiteral("druk.pdf"))), pages);
    printer.setOutputFileName(dir.filePath(QStringLiteral("zakres.pdf")));
    QVERIFY(report::printReport(prepared, printer, 2, 4));
    QCOMPARE(pdfPages(dir.filePath(QStringLiteral("zakres.pdf"))), 3);

    // Getting the words back out of the PDF shows that they are stored as text with their Polish
    // letters, not just drawn as shapes.
    const QString text = run(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    QVERIFY(text.contains(QStringLiteral("Sprawozdanie z wykonania wydatków")));
    QVERIFY(text.contains(QStringLiteral("Jednostka: Szkoła Podstawowa w Łącku, okres do 31.12.2009")));
    QVERIFY(text.contains(QStringLiteral("Różne opłaty i składki")));
    QVERIFY(text.contains(report::formatNumber(f.totalPlan, QStringLiteral("#,##0.00"))));
    QVERIFY(text.contains(report::formatNumber(f.totalDone, QStringLiteral("#,##0.00"))));
    QVERIFY(text.contains(QStringLiteral("Razem dział 600")));

    // The first section's footer totals its ten chapters.
    double section = 0;
    for (int i = 0; i < 10; ++i)
        section += f.sums->valueAt(i, f.sums->fieldIndex(QStringLiteral("PLAN"))).toDouble();
    const report::FoundText footer = prepared.find(QStringLiteral("Razem dział 600"));
    QVERIFY(footer.isValid());
    // The label and the amount are separate items, and find() gives only the label's place. So the
    // whole sheet is searched for the amount, formatted as the template prints it.
    bool sectionTotal = false;
    for (const report::Primitive& p : prepared.page(footer.page).items)
        sectionTotal = sectionTotal || p.text == report::formatNumber(section, QStringLiteral("#,##0.00"));
    QVERIFY(sectionTotal);

    // CSV: one line per printed text line: title 2, page header 2 per sheet, section header and footer,
    // chapter and paragraph rows, summary 3, page footer 1 per sheet.
    const QStringList csv = report::toCsv(prepared).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    QCOMPARE(csv.size(), 2 + 2 * pages + 2 * f.sections + f.chapters + 2000 + 3 + pages);
    QVERIFY(csv.contains(QStringLiteral(";;4010;Wynagrodzenia osobowe pracowników;1 000,00;")));

    const QString plain = report::toText(prepared);
    // A form feed stands between sheets and not after the last, so there is one fewer than there
    // are sheets.
    QCOMPARE(plain.count(QLatin1Char('\f')), pages - 1);
    QVERIFY(plain.contains(QStringLiteral("Wynagrodzenia osobowe pracowników")));
    QVERIFY(report::toHtml(prepared).contains(QStringLiteral("Razem dział 600")));
    const QString rtf = report::toRtf(prepared);
    QVERIFY(rtf.startsWith(QStringLiteral("{\\rtf1")));
    // The count takes in any control word that begins with \page, not only the page break itself,
    // so the export must not write another such word.
    QCOMPARE(rtf.count(QStringLiteral("\\page")), pages - 1);
    QVERIFY(rtf.contains(QStringLiteral("Razem dzia\\u322?")));
    QVERIFY(report::exportCsv(prepared, dir.filePath(QStringLiteral("a.csv")), {QLatin1Char(';'), true, true}));
    QFile csvFile(dir.filePath(QStringLiteral("a.csv")));
    QVERIFY(csvFile.open(QIODevice::ReadOnly));
    // The byte B3 is ł in Windows-1250, whereas UTF-8 would give the two bytes C5 82. So this
    // checks that the file came out in the one-byte encoding. The blank after \xb3 also ends the
    // hex escape.
    QVERIFY(csvFile.readAll().contains("dzia\xb3 600"));

    // "Znajdź tekst": a paragraph of the third sheet is found there, and the search goes on from it.
    const report::Primitive* third = nullptr;
    // First makes sure that the third sheet, index 2, has such a paragraph at all; otherwise the
    // search below could not be expected to stop there.
    for (const report::Primitive& p : prepared.page(2).items)
        if (p.text.startsWith(QStringLiteral("Odpis")))
            third = &p;
    QVERIFY(third);
    report::FoundText found = prepared.find(QStringLiteral("odpis na zakładowy"));
    // Passing the last hit makes the search go on behind it. If it started again from the same
    // place, this loop would not end. The search text is in lower case and the printed one is not,
    // so case must not matter.
    while (found.isValid() && found.page < 2)
        found = prepared.find(QStringLiteral("odpis na zakładowy"), found);
    QCOMPARE(found.page, 2);
    QVERIFY(!prepared.find(QStringLiteral("nie ma takiego tekstu")).isValid());

    // "Zapisz wydruk" / "Otwórz wydruk".
    const QString saved = dir.filePath(QStringLiteral("wydruk.trw"));
    QVERIFY2(prepared.save(saved, &error), qPrintable(error));
    report::PreparedReport opened;
    QVERIFY2(opened.load(saved, &error), qPrintable(error));
    QCOMPARE(opened.pageCount(), pages);
    // Compares item by item, so the order within a sheet must survive saving as well as the texts
    // and their places.
    for (int i = 0; i < pages; ++i) {
        QCOMPARE(opened.page(i).items.size(), prepared.page(i).items.size());
        for (size_t j = 0; j < prepared.page(i).items.size(); ++j) {
            QCOMPARE(opened.page(i).items[j].text, prepared.page(i).items[j].text);
            QCOMPARE(opened.page(i).items[j].rect, prepared.page(i).items[j].rect);
        }
    }
    QCOMPARE(report::toCsv(opened), report::toCsv(prepared));
    QFile junk(dir.filePath(QStringLiteral("junk.trw")));
    QVERIFY(junk.open(QIODevice::WriteOnly));
    junk.write("not a printout");
    junk.close();
    QVERIFY(!opened.load(junk.fileName(), &error));
    // A failed load leaves the opened printout as it was. This is the opposite of a failed
    // template load, which empties the report, so the two must not be brought into line by
    // accident.
    QCOMPARE(opened.pageCount(), pages);
}

void TestReportEngine::programLinkedDetail()
{
    // The program links the data sets itself: the detail follows the master's record.
    BudgetFixture f = makeBudgetFixture(30, 10, 3);
    // The template names no linking fields. While prepare() moves through the master, the detail
    // set narrows itself to the matching records, and the engine has to start it again for each
    // master record.
    f.rows->SetMasterSource(f.sums.get(), QStringLiteral("DZIAL;ROZDZIAL"), QStringLiteral("DZIAL;ROZDZIAL"));
    report::Report r;
    QVERIFY(r.loadTemplateText(QStringLiteral(
        "<report><page>"
        "<band type=\"masterData\" name=\"M\" dataSet=\"frSumD\"><text x=\"0\" width=\"20\">R[frSumD.\"ROZDZIAL\"]</text></band>"
        "<band type=\"detailData\" name=\"D\" dataSet=\"frD\"><text x=\"0\" width=\"20\">[frD.\"ROZDZIAL\"]/[LINE#]</text></band>"
        "<band type=\"groupFooter\" name=\"F\"><text x=\"0\" width=\"20\">[SUM(frD.\"PLAN\")]</text></band>"
        "</page></report>")));
    r.registerDataSet(QStringLiteral("frSumD"), f.sums.get());
    r.registerDataSet(QStringLiteral("frD"), f.rows.get());
    QVERIFY2(r.prepare(), qPrintable(r.error()));
    const QStringList lines = report::toCsv(r.prepared()).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    // Each of the three chapters gives twelve lines: its own, ten details and the footer.
    QCOMPARE(lines.size(), 3 * 12);
    QCOMPARE(lines.at(0), QStringLiteral("R60001"));
    QCOMPARE(lines.at(1), QStringLiteral("60001/1"));
    QCOMPARE(lines.at(10), QStringLiteral("60001/10"));
    QCOMPARE(lines.at(12), QStringLiteral("R60002"));
    double first = 0;
    // Repeats the amounts expected from the fixture. For i from 0 to 9 the remainder changes
    // nothing, so the sum is 10 * 1000 + 45 * 37 * 12.25 = 30396.25.
    for (int i = 0; i < 10; ++i)
        first += 1000 + (i * 37 % 5000) * 12.25;
    QCOMPARE(lines.at(11), report::displayText(first));
}

void TestReportEngine::linkOfTwoFieldsKeepsTheirValuesApart()
{
    // Chapter "8" with section "0<US>1" and chapter "8<US>0" with section "1": each master row gets
    // only its own detail row, whatever characters the codes hold.
    const QString us(QChar(0x1f));
    // Joined with the separator 0x1F, both pairs of codes give the same string, 8<US>0<US>1. A
    // lookup by such a joined key would give each master both details, so the fields have to be
    // compared one by one or joined in a way that keeps them apart.
    auto master = tableOf({QStringLiteral("DZIAL"), QStringLiteral("ROZDZIAL"), QStringLiteral("NAZWA")},
                          {{QStringLiteral("8"), QStringLiteral("0") + us + QStringLiteral("1"), QStringLiteral("pierwszy")},
                           {QStringLiteral("8") + us + QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("drugi")}});
    auto detail = tableOf({QStringLiteral("DZIAL"), QStringLiteral("ROZDZIAL"), QStringLiteral("PAR")},
                          {{QStringLiteral("8"), QStringLiteral("0") + us + QStringLiteral("1"), QStringLiteral("4010")},
                           {QStringLiteral("8") + us + QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("4110")}});
    report::Report r;
    QVERIFY(r.loadTemplateText(QStringLiteral(
        "<report><page>"
        "<band type=\"masterData\" name=\"M\" dataSet=\"m\"><text x=\"0\" width=\"40\">[m.\"NAZWA\"]</text></band>"
        "<band type=\"detailData\" name=\"D\" dataSet=\"d\" masterFields=\"DZIAL;ROZDZIAL\" detailFields=\"DZIAL;ROZDZIAL\">"
        "<text x=\"0\" width=\"40\">[d.\"PAR\"]</text></band>"
        "</page></report>")));
    r.registerDataSet(QStringLiteral("m"), master.get());
    r.registerDataSet(QStringLiteral("d"), detail.get());
    QVERIFY2(r.prepare(), qPrintable(r.error()));
    QCOMPARE(report::toCsv(r.prepared()).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts),
             (QStringList{QStringLiteral("pierwszy"), QStringLiteral("4010"), QStringLiteral("drugi"), QStringLiteral("4110")}));
}

void TestReportEngine::crossingOut()
{
    report::Report r;
    QVERIFY(r.loadTemplateText(exampleTemplate(readme())));
    QVERIFY(r.hasObject(QStringLiteral("FrfZeSkresleniami_D")));
    QVERIFY(!r.hasObject(QStringLiteral("FrfZeSkresleniami_W")));
    BudgetFixture f = makeBudgetFixture(20);
    r.registerDataSet(QStringLiteral("frSumD"), f.sums.get());
    r.registerDataSet(QStringLiteral("frD"), f.rows.get());
    // Prepares the report again with the switch on or off and counts the line items on the last
    // sheet. A failed prepare() gives -1 each time, and since -1 is not -1 + 1, the first
    // comparison still fails.
    auto lines = [&](bool crossed) {
        r.setVariableHandler([crossed](const QString& name) -> QVariant {
            return name.toUpper() == QLatin1String("SKRESLAJ_NIEPOTRZEBNE") ? QVariant(crossed) : QVariant();
        });
        if (!r.prepare())
            return -1;
        int n = 0;
        for (const report::Primitive& p : r.prepared().page(r.prepared().pageCount() - 1).items)
            n += p.kind == report::ObjectKind::Line;
        return n;
    };
    const int plain = lines(false);
    QCOMPARE(lines(true), plain + 1);
    // Switching back must take the extra line away again: what one prepare() hid or showed must
    // not stay in the template for the next.
    QCOMPARE(lines(false), plain);
}

void TestReportEngine::pagesSwitchedOff()
{
    const QString text = QStringLiteral("<report><page name=\"A\"><band type=\"title\"><text>Pierwsza</text></band></page>"
                                        "<page name=\"B\" orientation=\"landscape\"><band type=\"title\"><text>Druga [PAGE#]</text></band></page></report>");
    report::Report r;
    QVERIFY(r.loadTemplateText(text));
    QVERIFY(r.prepare());
    QCOMPARE(r.prepared().pageCount(), 2);
    QCOMPARE(r.prepared().page(1).size, QSizeF(297, 210));
    // The sheets are numbered through the whole report, not afresh for each template page, so the
    // second page's text reads 2.
    QCOMPARE(r.prepared().page(1).items.at(0).text, QStringLiteral("Druga 2"));
    // Changes the loaded template in place; it takes effect at the next prepare(), with no new
    // load. The page is found by "a" although it is named "A". With it gone, page B becomes sheet
    // 1 and its number follows.
    r.templ().findPage(QStringLiteral("a"))->visible = false;
    QVERIFY(r.prepare());
    QCOMPARE(r.prepared().pageCount(), 1);
    QCOMPARE(r.prepared().page(0).items.at(0).text, QStringLiteral("Druga 1"));
    QTemporaryDir dir;
    QVERIFY(report::exportPdf(r.prepared(), dir.filePath(QStringLiteral("l.pdf"))));
    const QString info = run(QStringLiteral("pdfinfo"), {dir.filePath(QStringLiteral("l.pdf"))});
    // pdfinfo gives the size in points: 297 / 25.4 * 72 = 841.89 and 210 / 25.4 * 72 = 595.28.
    // Both the exact and the rounded form are accepted, as they depend on how the PDF states its
    // size.
    QVERIFY2(info.contains(QStringLiteral("842 x 595")) || info.contains(QStringLiteral("841.89 x 595.28")), qPrintable(info));
}

void TestReportEngine::csvTemplate()
{
    // A CSV template: one line per data record, empty records dropped, delimiters quoted.
    db::MemTable t;
    t.AddField(QStringLiteral("A"), db::FieldType::String, 20);
    t.AddField(QStringLiteral("B"), db::FieldType::Float);
    t.CreateTable();
    const QList<QPair<QString, QVariant>> rows{{QStringLiteral("x;y"), 1.5}, {QString(), QVariant()}, {QStringLiteral("zł"), -2.0}};
    // The second record has NULL in both fields. It prints nothing in either column, so it must
    // leave no line of bare delimiters: three records give two lines.
    for (const auto& [a, b] : rows) {
        t.Append();
        t.FieldByName(QStringLiteral("A")).SetValue(a.isEmpty() ? QVariant() : QVariant(a));
        t.FieldByName(QStringLiteral("B")).SetValue(b);
        t.Post();
    }
    report::Report r;
    QVERIFY(r.loadTemplateText(QStringLiteral(
        "<report><page><band type=\"masterData\" dataSet=\"frDBDataSet1\" height=\"4\">"
        "<text x=\"0\" width=\"30\">[frDBDataSet1.\"A\"]</text><text x=\"30\" width=\"30\" format=\"0.00\">[frDBDataSet1.\"B\"]</text>"
        "</band></page></report>")));
    r.registerDataSet(QStringLiteral("frDBDataSet1"), &t);
    QVERIFY(r.prepare());
    QCOMPARE(report::toCsv(r.prepared()), QStringLiteral("\"x;y\";1,50\r\nzł;-2,00\r\n"));
}

void TestReportEngine::filesBesideTemplate()
{
    // A Windows-1250 template with a picture beside it; the picture survives a saved printout.
    QTemporaryDir dir;
    QImage logo(40, 20, QImage::Format_RGB32);
    logo.fill(Qt::red);
    QVERIFY(logo.save(dir.filePath(QStringLiteral("herb.png"))));
    const QString text = QStringLiteral("<?xml version=\"1.0\" encoding=\"windows-1250\"?>\n<report><page><band type=\"title\" height=\"30\">"
                                        "<picture name=\"Herb\" x=\"0\" y=\"0\" width=\"20\" height=\"20\" file=\"herb.png\"/>"
                                        "<text x=\"30\" width=\"50\">Urząd Gminy Łąck</text></band></page></report>");
    QFile file(dir.filePath(QStringLiteral("qv_frHerb.frf")));
    QVERIFY(file.open(QIODevice::WriteOnly));
    QStringEncoder encoder("windows-1250");
    // The bytes must match the encoding named in the template's first line, as the loader decodes
    // by that declaration.
    file.write(encoder(text));
    file.close();
    report::Report r;
    QVERIFY2(r.loadTemplate(file.fileName()), qPrintable(r.templateError().toString()));
    QVERIFY(r.hasObject(QStringLiteral("herb")));
    QVERIFY(r.prepare());
    // Items keep the order of the template, so the picture is 0 and the text 1.
    QCOMPARE(r.prepared().page(0).items.at(1).text, QStringLiteral("Urząd Gminy Łąck"));
    QVERIFY(r.prepared().save(dir.filePath(QStringLiteral("w.trw"))));
    report::PreparedReport opened;
    QVERIFY(opened.load(dir.filePath(QStringLiteral("w.trw"))));
    QCOMPARE(opened.page(0).items.at(0).picture.pixel(5, 5), qRgb(255, 0, 0));
    const QImage page = report::renderPageImage(opened, 0, 96);
    // 15 mm at 96 dots per inch is 15 / 25.4 * 96 = 56.7, so pixel 56 both ways. The picture
    // starts at the margins, so the point has to fall inside it and be red.
    QCOMPARE(page.pixel(int(15 / 25.4 * 96), int(15 / 25.4 * 96)), qRgb(255, 0, 0));
}

void TestReportEngine::groupHeaderMovesWithItsRecord()
{
    // Rows of 50 mm: a group header that would stand last on a sheet starts the next one instead.
    BudgetFixture f = makeBudgetFixture(12, 4, 1);
    report::Report r;
    // The sheet has 297 - 20 = 277 mm. The first group takes 20 + 4 * 50 = 220 and leaves 57: the
    // next header would fit with its 20, but not its first record with 50 more. So the header has
    // to wait for the next sheet, which then begins with it.
    QVERIFY(r.loadTemplateText(QStringLiteral(
        "<report><page top=\"10\" bottom=\"10\">"
        "<band type=\"groupHeader\" height=\"20\" condition='frD.\"ROZDZIAL\"'><text width=\"50\">G [frD.\"ROZDZIAL\"]</text></band>"
        "<band type=\"masterData\" dataSet=\"frD\" height=\"50\"><text width=\"50\">[frD.\"PAR\"]</text></band>"
        "</page></report>")));
    r.registerDataSet(QStringLiteral("frD"), f.rows.get());
    QVERIFY(r.prepare());
    for (const report::PreparedPage& page : r.prepared().pages()) {
        const report::Primitive& last = page.items.back();
        QVERIFY2(!last.text.startsWith(QLatin1String("G ")), qPrintable(last.text));
    }
    QCOMPARE(r.prepared().page(1).items.front().text, QStringLiteral("G 61001"));
}

void TestReportEngine::screenshotOfExample()
{
    BudgetFixture f = makeBudgetFixture(120);
    report::Report r;
    QVERIFY(r.loadTemplateText(exampleTemplate(readme())));
    r.registerDataSet(QStringLiteral("frSumD"), f.sums.get());
    r.registerDataSet(QStringLiteral("frD"), f.rows.get());
    // Here the values are set as fixed variables, with no handler, the other way a program can
    // supply them.
    r.setVariable(QStringLiteral("NAZWA_JEDNOSTKI"), QStringLiteral("Gmina Łąck"));
    r.setVariable(QStringLiteral("DATA_KONCA"), QDate(2009, 12, 31));
    r.setVariable(QStringLiteral("SKRESLAJ_NIEPOTRZEBNE"), true);
    QVERIFY(r.prepare());
    const QImage image = report::renderPageImage(r.prepared(), 0, 150);
    // A4 at 150 dots per inch: 210 / 25.4 * 150 = 1240.2 and 297 / 25.4 * 150 = 1753.9. The height
    // shows that the size is rounded, not cut off.
    QCOMPARE(image.size(), QSize(1240, 1754));
    // The picture is kept beside the test program and not in a temporary folder, so it is still
    // there to look at after the run.
    const QString path = QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("report_example_page1.png"));
    QVERIFY(image.save(path));
    // Something is drawn: dark pixels of the texts and rules.
    int dark = 0;
    // Looks at every third pixel both ways, about 242,000 samples. The limit of 1000 dark ones
    // only tells a drawn sheet from a blank one; it says nothing about the layout.
    for (int y = 0; y < image.height(); y += 3)
        for (int x = 0; x < image.width(); x += 3)
            dark += qGray(image.pixel(x, y)) < 128;
    QVERIFY(dark > 1000);
}

// The .moc file has to be included below because the Q_OBJECT class is defined in this source file
// and not in a header.
TERAVO_TEST_MAIN(TestReportEngine, Widgets);
#include "tst_report_engine.moc"
