// Where the engine puts bands on the sheets: group headers kept with their first record, bands taller
// than a sheet continued on the next ones, running totals of data rows and the totals of footers.

#include "TestMain.h"

#include "platform/db/datasets/MemTable.h"
#include "platform/report/Report.h"
#include "platform/report/TextLayout.h"

#include <QBuffer>
#include <QImage>
#include <QRegularExpression>
#include <QtTest>

#include <algorithm>
#include <cmath>

namespace {

// Each test writes a small XML template, has it laid out over an in-memory table and then measures
// the primitives on the finished sheets. The records go through makeRecords into a table that
// prepareOver binds to the template under the name frD, and the resulting Prepared keeps report
// and table together while the test reads its pages. Layout is judged by rectangles in millimetres
// and by the texts that textsOf puts in reading order, so a lost, repeated or misplaced piece
// shows up as a wrong count, edge or string. The refusal test loads its templates without data,
// and the last test calls TextLayout directly.
struct LaidRow {
    QString group;
    double amount = 0;
    QString remark;
    bool hidden = false;
};

// frD: GRUPA, KWOTA, UWAGI, UKRYJ ("T" hides the row where a template asks).
std::unique_ptr<db::MemTable> makeRecords(const QList<LaidRow>& records)
{
    auto t = std::make_unique<db::MemTable>();
    t->AddField(QStringLiteral("GRUPA"), db::FieldType::String, 10);
    t->AddField(QStringLiteral("KWOTA"), db::FieldType::Float);
    // Must hold the longest remark stored by the tests: w1 to w2000 take 8893 characters, plus
    // 1999 blanks, which makes 10892.
    t->AddField(QStringLiteral("UWAGI"), db::FieldType::String, 30000);
    t->AddField(QStringLiteral("UKRYJ"), db::FieldType::String, 1);
    t->CreateTable();
    for (const LaidRow& r : records) {
        t->Append();
        t->FieldByName(QStringLiteral("GRUPA")).SetAsString(r.group);
        t->FieldByName(QStringLiteral("KWOTA")).SetAsFloat(r.amount);
        t->FieldByName(QStringLiteral("UWAGI")).SetAsString(r.remark);
        t->FieldByName(QStringLiteral("UKRYJ")).SetAsString(r.hidden ? QStringLiteral("T") : QStringLiteral("N"));
        t->Post();
    }
    // After the last Post the table stands on the record added last; going back to the first hands
    // the report a table at its beginning.
    t->First();
    return t;
}

// "w1 w2 … wN": a remark whose every word can be found again in order.
QString numberedWords(int from, int count)
{
    QStringList words;
    for (int i = from; i < from + count; ++i)
        words << QStringLiteral("w%1").arg(i);
    return words.join(QLatin1Char(' '));
}

// A4 portrait with 10 mm margins; the page footer, when the body has one, is 10 mm high.
constexpr double kFooterTop = 297 - 10 - 10;

// The sheet is 297 mm high, so these margins leave 277 mm for bands, from 10 to 287; the expected
// page counts and positions below rest on that. The body is put in by a single arg() call, which
// does not scan the inserted text again, so any per cent markers meant for the body have to be
// filled in before this call.
QString page(const QString& body)
{
    return QStringLiteral("<report><page top=\"10\" bottom=\"10\">%1</page></report>").arg(body);
}

// Owns both the report and the table registered with it by plain pointer, so the two must be kept
// together. Returning or moving a Prepared is harmless to that pointer, because the table itself
// stays where it is on the heap. ok is true only when the template loaded and prepare() succeeded;
// tests check it before they read any sheet.
struct Prepared {
    std::unique_ptr<report::Report> report = std::make_unique<report::Report>();
    std::unique_ptr<db::MemTable> data;
    bool ok = false;
};

Prepared prepareOver(const QString& templateText, const QList<LaidRow>& records)
{
    Prepared p;
    p.data = makeRecords(records);
    // A template that does not load leaves ok false and prints the parser's message, so the
    // caller's QVERIFY(p.ok) fails with the reason already in the log.
    if (!p.report->loadTemplateText(templateText)) {
        qWarning("%s", qPrintable(p.report->templateError().toString()));
        return p;
    }
    // The name has to match the dataSet attribute and the field references in the templates, and
    // it has to be known before prepare() evaluates them.
    p.report->registerDataSet(QStringLiteral("frD"), p.data.get());
    p.ok = p.report->prepare();
    if (!p.ok)
        qWarning("%s", qPrintable(p.report->error()));
    return p;
}

// The texts of a sheet top to bottom, left to right.
QStringList textsOf(const report::PreparedPage& sheet)
{
    // Pointers into the sheet's own items, used only within this call. Empty texts are left out,
    // so the blank number cell of a continued row does not appear in the result.
    std::vector<const report::Primitive*> texts;
    for (const report::Primitive& p : sheet.items)
        if (p.kind == report::ObjectKind::Text && !p.text.isEmpty())
            texts.push_back(&p);
    // Tops within 1e-6 mm count as one row, which is then ordered by left edge: texts at top 10
    // with lefts 20 and 0 come out as 0, then 20. Without the tolerance, rounding in the positions
    // could turn a row's order round. Texts equal in both keep the order of the sheet's items.
    std::stable_sort(texts.begin(), texts.end(), [](const report::Primitive* a, const report::Primitive* b) {
        return a->rect.top() < b->rect.top() - 1e-6 || (std::abs(a->rect.top() - b->rect.top()) <= 1e-6 && a->rect.left() < b->rect.left());
    });
    QStringList out;
    // Works on a copy, so the primitive keeps its line breaks while the test compares a wrapped
    // text as one string.
    for (const report::Primitive* p : texts)
        out << QString(p->text).replace(QLatin1Char('\n'), QLatin1Char(' '));
    return out;
}

} // namespace

// Qt Test runs the private slots in the order they are declared. A slot ending in _data fills a
// table for the slot of the same name, which then runs once per row, and the names given to QFETCH
// must match the columns added there. Each test builds its own report, so no report or table
// passes from one to the next.
class TestReportLayout : public QObject {
    Q_OBJECT
private slots:
    void groupHeaderStaysWithStretchedRecord();
    void tallBandContinuesOnNextSheets();
    void tallBandLeavesNoSliverOfFrames();
    void tallBandsStayInsideTheSheet_data();
    void tallBandsStayInsideTheSheet();
    void bandsThatCannotFitAreRefused_data();
    void bandsThatCannotFitAreRefused();
    void runningAndClosingTotals();
    void shrinkingTexts_data();
    void shrinkingTexts();
    void rememberedLayoutsKeepTheirBoxes();
};

// The template has no page footer, so the lowest text on a sheet belongs to a header or a record,
// and a header found there was parted from its record. Counting the headers over all sheets
// catches the other failure: a group printed again after a sheet break would push the count above
// 14.
void TestReportLayout::groupHeaderStaysWithStretchedRecord()
{
    // Two records per group, each remark wrapping to about 50 mm in a 5 mm band: a header must
    // never close a sheet, nor be printed again when its group goes on over the next sheet.
    QList<LaidRow> records;
    // The group names G00 to G13 are all different, so each pair of records starts a new group.
    // The remarks vary from 110 to 138 words, since 7 * g % 30 is taken as (7 * g) % 30; uneven
    // heights make the sheet breaks fall at different places within the groups.
    for (int g = 0; g < 14; ++g)
        for (int i = 0; i < 2; ++i)
            records.append({QStringLiteral("G%1").arg(g, 2, 10, QLatin1Char('0')), 1, numberedWords(1, 110 + 7 * g % 30)});
    const Prepared p = prepareOver(page(QStringLiteral(
        "<band type=\"groupHeader\" height=\"12\" condition='frD.\"GRUPA\"'><text width=\"100\">Grupa [frD.\"GRUPA\"]</text></band>"
        "<band type=\"masterData\" dataSet=\"frD\" height=\"5\">"
        "<text width=\"80\" height=\"5\" wrap=\"true\" stretch=\"true\" frame=\"all\">[frD.\"UWAGI\"]</text></band>")), records);
    QVERIFY(p.ok);
    const report::PreparedReport& out = p.report->prepared();
    // Twenty-eight records of about 50 mm and fourteen headers of 12 mm come to some 1570 mm, more
    // than five sheets of 277 mm. With fewer breaks the checks below would prove little.
    QVERIFY2(out.pageCount() > 5, qPrintable(QString::number(out.pageCount())));
    int headers = 0;
    for (int i = 0; i < out.pageCount(); ++i) {
        const QStringList texts = textsOf(out.page(i));
        QVERIFY(!texts.isEmpty());
        QVERIFY2(!texts.last().startsWith(QLatin1String("Grupa")), qPrintable(QStringLiteral("arkusz %1").arg(i + 1)));
        for (const QString& t : texts)
            headers += t.startsWith(QLatin1String("Grupa"));
    }
    QCOMPARE(headers, 14);
}

void TestReportLayout::tallBandContinuesOnNextSheets()
{
    // A remark of about 140 lines in a ruled row of two cells: it starts right below the title,
    // goes on over the next sheets with the rest of its lines, and every piece of the row is closed.
    const int words = 2000;
    const Prepared p = prepareOver(page(QStringLiteral(
        "<band type=\"title\" height=\"15\"><text width=\"100\">Uwagi do sprawozdania</text></band>"
        "<band type=\"masterData\" dataSet=\"frD\" height=\"6\">"
        "<text x=\"0\" width=\"20\" height=\"6\" frame=\"all\" stretch=\"true\">[LINE#]</text>"
        "<text x=\"20\" width=\"150\" height=\"6\" frame=\"all\" wrap=\"true\" stretch=\"true\">[frD.\"UWAGI\"]</text></band>"
        "<band type=\"summary\" height=\"8\"><text width=\"100\">Koniec uwag</text></band>"
        "<band type=\"pageFooter\" height=\"10\"><text y=\"2\" width=\"100\">Strona [PAGE#]</text></band>")),
                                  {{QStringLiteral("A"), 1, numberedWords(1, words)}});
    QVERIFY(p.ok);
    const report::PreparedReport& out = p.report->prepared();
    QVERIFY2(out.pageCount() >= 3, qPrintable(QString::number(out.pageCount())));

    // Gathers the words of the remark from each sheet in turn. Comparing them at the end with the
    // original numbered words shows at once a line that was lost, repeated or put out of order at
    // a break.
    QStringList remark;
    for (int i = 0; i < out.pageCount(); ++i) {
        std::vector<const report::Primitive*> cells;
        for (const report::Primitive& item : out.page(i).items) {
            // The footer band starts at 277 mm and its text lies 2 mm lower, so whatever begins at
            // or below that edge is the footer; all else has to end above it.
            if (item.rect.top() >= kFooterTop - 1e-6) {
                QCOMPARE(item.text, QStringLiteral("Strona %1").arg(i + 1));
                continue;
            }
            QVERIFY2(item.rect.bottom() <= kFooterTop + 1e-6, qPrintable(QStringLiteral("arkusz %1: %2").arg(i + 1).arg(item.rect.bottom())));
            // Only the two cells of the data row have a full frame, which tells them from the
            // title and the summary.
            if (item.frame == report::FrameAll)
                cells.push_back(&item);
        }
        // Two cells on every sheet, the last included, with equal tops and bottoms: the short
        // number cell is split and closed along with the long remark. Its text belongs to the
        // first piece only, so later pieces have an empty frame there.
        QCOMPARE(cells.size(), size_t(2));
        QCOMPARE(cells[0]->rect.top(), cells[1]->rect.top());
        QCOMPARE(cells[0]->rect.bottom(), cells[1]->rect.bottom());
        QCOMPARE(cells[0]->text, i == 0 ? QStringLiteral("1") : QString());
        if (i == 0)
            QCOMPARE(cells[1]->rect.top(), 10.0 + 15);
        // A piece that goes on must use up its sheet: its bottom has to lie below 271 mm, less
        // than 6 mm from the footer. The last piece may end anywhere.
        if (i + 1 < out.pageCount())
            QVERIFY(cells[1]->rect.bottom() > kFooterTop - 6);
        // The lines of a piece are separated by line breaks and the words by blanks; splitting on
        // any white space gives the bare words whichever way the text was wrapped.
        remark += cells[1]->text.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
    }
    QCOMPARE(remark.join(QLatin1Char(' ')), numberedWords(1, words));
    // The page footer is the lowest text, so the summary, which follows the end of the split row,
    // is the last but one.
    const QStringList last = textsOf(out.page(out.pageCount() - 1));
    QCOMPARE(last.at(last.size() - 2), QStringLiteral("Koniec uwag"));
}

void TestReportLayout::tallBandLeavesNoSliverOfFrames()
{
    // 2 mm left under the title hold no line of the remark: the remark starts on the next sheet.
    const Prepared p = prepareOver(page(QStringLiteral(
        "<band type=\"title\" height=\"275\"><text width=\"100\">Uwagi do sprawozdania</text></band>"
        "<band type=\"summary\" height=\"5\">"
        "<text width=\"150\" height=\"5\" frame=\"all\" wrap=\"true\" stretch=\"true\">%1</text></band>").arg(numberedWords(1, 1500))),
                                   {});
    QVERIFY(p.ok);
    const report::PreparedReport& out = p.report->prepared();
    QCOMPARE(out.pageCount(), 3);
    // Just the title's text: an empty framed piece of the remark in the last 2 mm would be a
    // second item.
    QCOMPARE(out.page(0).items.size(), size_t(1));
    QCOMPARE(out.page(1).items.front().rect.top(), 10.0);
    QVERIFY(out.page(1).items.front().text.startsWith(QLatin1String("w1 w2 ")));
}

void TestReportLayout::tallBandsStayInsideTheSheet_data()
{
    QTest::addColumn<QString>("band");
    QTest::addColumn<int>("sheets");
    QTest::addColumn<double>("drawnHeight");   // of the frames and lines of the band, over all its pieces
    // A box with a rule 600 mm high: three sheets of 277 mm, 277 mm and the rest.
    QTest::newRow("box and rule")
        << QStringLiteral("<band type=\"summary\" height=\"600\"><text width=\"40\">góra</text><rect x=\"0\" y=\"0\" width=\"50\" height=\"600\"/>"
                          "<line x1=\"25\" y1=\"0\" x2=\"25\" y2=\"600\"/><text y=\"590\" width=\"40\">dół</text></band>")
        << 3 << 1200.0;
    // A picture cut by the sheet's foot moves whole to the next sheet, with what lies below it.
    QTest::newRow("picture across the foot")
        << QStringLiteral("<band type=\"summary\" height=\"400\"><text y=\"0\" width=\"40\">góra</text>"
                          "<picture x=\"0\" y=\"250\" width=\"40\" height=\"40\">%1</picture><text y=\"395\" width=\"40\">dół</text></band>")
        << 2 << 0.0;
    // A band that fits a sheet is moved whole, never split.
    QTest::newRow("fits a sheet")
        << QStringLiteral("<band type=\"title\" height=\"100\"><text width=\"40\">góra</text></band>"
                          "<band type=\"summary\" height=\"200\"><rect width=\"50\" height=\"200\"/><text y=\"195\" width=\"40\">dół</text></band>")
        << 2 << 200.0;
}

void TestReportLayout::tallBandsStayInsideTheSheet()
{
    QFETCH(QString, band);
    QFETCH(int, sheets);
    QFETCH(double, drawnHeight);
    // The picture is made in memory and put into the template as base64 text, so the test needs no
    // image file. Rows without a marker pass through the replacement unchanged.
    QImage image(8, 8, QImage::Format_RGB32);
    image.fill(Qt::blue);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    const Prepared p = prepareOver(page(QString(band).replace(QLatin1String("%1"), QString::fromLatin1(png.toBase64()))), {});
    QVERIFY(p.ok);
    const report::PreparedReport& out = p.report->prepared();
    QCOMPARE(out.pageCount(), sheets);
    double drawn = 0;
    QStringList texts;
    for (int i = 0; i < out.pageCount(); ++i) {
        for (const report::Primitive& item : out.page(i).items) {
            // A line's rectangle may have its bottom above its top, so the lower of the two edges
            // is held against the sheet's end, and heights are added up as absolute values.
            QVERIFY2(item.rect.top() >= 10 - 1e-6 && std::max(item.rect.top(), item.rect.bottom()) <= 297 - 10 + 1e-6,
                     qPrintable(QStringLiteral("arkusz %1: %2..%3").arg(i + 1).arg(item.rect.top()).arg(item.rect.bottom())));
            if (item.kind == report::ObjectKind::Rectangle || item.kind == report::ObjectKind::Line)
                drawn += std::abs(item.rect.height());
            if (item.kind == report::ObjectKind::Picture) {
                // The size shows that the picture was neither cut nor scaled, the top that it
                // opens its sheet.
                QCOMPARE(item.rect.size(), QSizeF(40, 40));
                QCOMPARE(item.rect.top(), 10.0);
            }
        }
        texts += textsOf(out.page(i));
    }
    // QCOMPARE allows for rounding in doubles, so pieces added up sheet by sheet need not match to
    // the last bit.
    QCOMPARE(drawn, drawnHeight);
    // The sheets are read in order, so this also proves that each text is printed exactly once,
    // even where its band is cut into several pieces.
    QCOMPARE(texts, (QStringList{QStringLiteral("góra"), QStringLiteral("dół")}));
}

void TestReportLayout::bandsThatCannotFitAreRefused_data()
{
    QTest::addColumn<QString>("templateText");
    QTest::addColumn<QString>("band");   // or page
    // One line of a 900-point font is higher than the whole sheet: it can neither move nor be split.
    QTest::newRow("line higher than the sheet")
        << page(QStringLiteral("<band type=\"summary\" name=\"Wielki\"><text width=\"190\" size=\"900\" stretch=\"true\">A</text></band>"))
        << QStringLiteral("Wielki");
    // 200 + 90 = 290 mm exceeds the 277 mm between the margins. The error is expected to name the
    // header, not the footer.
    QTest::newRow("page header and footer fill the sheet")
        << page(QStringLiteral("<band type=\"pageHeader\" name=\"Naglowek\" height=\"200\"/><band type=\"pageFooter\" name=\"Stopka\" height=\"90\"/>"
                          "<band type=\"summary\" name=\"S\"><text width=\"50\">x</text></band>"))
        << QStringLiteral("Naglowek");
    QTest::newRow("title higher than the sheet")
        << page(QStringLiteral("<band type=\"title\" name=\"Tytul\" height=\"280\"/>")) << QStringLiteral("Tytul");
    // Margins of 150 + 150 = 300 mm exceed the 297 mm sheet. No single band is to blame, so the
    // page's name is expected.
    QTest::newRow("margins meet")
        << QStringLiteral("<report><page name=\"Strona1\" top=\"150\" bottom=\"150\"><band type=\"summary\"/></page></report>")
        << QStringLiteral("Strona1");
}

void TestReportLayout::bandsThatCannotFitAreRefused()
{
    QFETCH(QString, templateText);
    QFETCH(QString, band);
    report::Report r;
    // The template itself is valid and has to load; the refusal must come from prepare(), where
    // heights are worked out.
    QVERIFY(r.loadTemplateText(templateText));
    QVERIFY(!r.prepare());
    // The name is looked for with its quotation marks, so a longer name that merely contains it
    // does not pass.
    QVERIFY2(r.error().contains(QStringLiteral("„%1”").arg(band)), qPrintable(r.error()));
    QVERIFY2(r.error().contains(QStringLiteral("wydruk")), qPrintable(r.error()));
    // A refused report must leave no sheets behind, not even those laid out before the failure.
    QVERIFY(r.prepared().isEmpty());
}

void TestReportLayout::runningAndClosingTotals()
{
    // Rows of 100 mm, two to a sheet; the fifth row is hidden by printIf and counts nowhere.
    // Sheet 1: A1 A2; sheet 2: A3 A4, footer of A; sheet 3: B5 (hidden) B6, footer of B, summary.
    const QList<LaidRow> records{{QStringLiteral("A"), 1}, {QStringLiteral("A"), 2}, {QStringLiteral("A"), 3},
                                {QStringLiteral("A"), 4}, {QStringLiteral("B"), 5, {}, true}, {QStringLiteral("B"), 6}};
    // Header and footer leave 257 mm. The first sheet takes 5 + 100 + 100 = 205, and a third row
    // would need 305. The second takes two rows and the footer of A, again 205; the header of B
    // with its first row would bring that to 310, so both go to the third. The printIf attribute
    // is delimited by apostrophes because the expression contains double quotes, hence the escaped
    // apostrophes around its literal.
    const Prepared p = prepareOver(page(QStringLiteral(
        "<band type=\"pageHeader\" height=\"10\"><text width=\"100\">Z przeniesienia [SUM(frD.\"KWOTA\")]</text></band>"
        "<band type=\"groupHeader\" height=\"5\" condition='frD.\"GRUPA\"'><text width=\"100\">Grupa [frD.\"GRUPA\"]</text></band>"
        "<band type=\"masterData\" name=\"Wiersze\" dataSet=\"frD\" height=\"100\" printIf='frD.\"UKRYJ\" = &apos;N&apos;'>"
        "<text width=\"100\">[frD.\"KWOTA\"] narastająco [SUM(frD.\"KWOTA\")] / [SUM(frD.\"KWOTA\", Wiersze)]</text></band>"
        "<band type=\"groupFooter\" height=\"5\"><text width=\"100\">Razem [frD.\"GRUPA\"] [SUM(frD.\"KWOTA\")]</text></band>"
        "<band type=\"summary\" height=\"5\"><text width=\"100\">Ogółem [SUM(frD.\"KWOTA\")]</text></band>"
        "<band type=\"pageFooter\" height=\"10\"><text width=\"100\">Na stronie [PAGE#] z [TOTALPAGES]: [SUM(frD.\"KWOTA\")]</text></band>")),
                                  records);
    QVERIFY(p.ok);
    const report::PreparedReport& out = p.report->prepared();
    QCOMPARE(out.pageCount(), 3);
    // The same SUM means different things by band. In the page header it is the total carried from
    // earlier sheets, here 0; in a data row it runs on, 1 then 3; in the page footer it covers
    // this sheet alone, 1 + 2 = 3. The total number of sheets is already right on the first one.
    QCOMPARE(textsOf(out.page(0)), (QStringList{QStringLiteral("Z przeniesienia 0"), QStringLiteral("Grupa A"),
                                                QStringLiteral("1 narastająco 1 / 1"), QStringLiteral("2 narastająco 3 / 3"),
                                                QStringLiteral("Na stronie 1 z 3: 3")}));
    // 3 is carried over and the rows run on to 6 and 10. The group footer gives all of A, 1 + 2 +
    // 3 + 4 = 10, although half of it lies on the sheet before, while the page footer gives 3 + 4
    // = 7.
    QCOMPARE(textsOf(out.page(1)), (QStringList{QStringLiteral("Z przeniesienia 3"), QStringLiteral("3 narastająco 6 / 6"),
                                                QStringLiteral("4 narastająco 10 / 10"), QStringLiteral("Razem A 10"),
                                                QStringLiteral("Na stronie 2 z 3: 7")}));
    // The row total goes on across groups, 10 + 6 = 16, whereas the footer of B starts afresh at
    // 6. Had the hidden 5 been counted, these would read 21 and 11.
    QCOMPARE(textsOf(out.page(2)), (QStringList{QStringLiteral("Z przeniesienia 10"), QStringLiteral("Grupa B"),
                                                QStringLiteral("6 narastająco 16 / 16"), QStringLiteral("Razem B 6"),
                                                QStringLiteral("Ogółem 16"), QStringLiteral("Na stronie 3 z 3: 6")}));
}

void TestReportLayout::shrinkingTexts_data()
{
    QTest::addColumn<QString>("attributes");   // of a text at x 0, 5 mm high unless given
    QTest::addColumn<QString>("body");
    QTest::addColumn<double>("size");          // the size printed: 0 smaller than the template's and above the least
    QTest::addColumn<int>("lines");            // 0: more than one; -1: any number
    QTest::addColumn<bool>("fits");            // every line within the cell's width
    // Prints as -9 999 999 999 999,99, whose blanks between thousands are places where the text
    // may break. That makes five words, the widest being 999,99, and a narrow cell has to suit
    // that one.
    const QString amount = QStringLiteral("[frD.\"KWOTA\"]");
    const QString remark = QStringLiteral("[frD.\"UWAGI\"]");
    QTest::newRow("fits at its size") << "width=\"25\" size=\"7\" shrink=\"true\"" << "1 234,56" << 7.0 << 1 << true;
    QTest::newRow("the largest amount made smaller")
        << "width=\"25\" size=\"7\" shrink=\"true\" align=\"right\" format=\"#,##0.00\"" << amount << 0.0 << 1 << true;
    QTest::newRow("bold as well") << "width=\"25\" size=\"7\" bold=\"true\" shrink=\"true\" format=\"#,##0.00\"" << amount << 0.0 << 1 << true;
    QTest::newRow("not even at the least size: broken at its blanks, as large as its words allow")
        << "width=\"8\" size=\"7\" shrink=\"true\" stretch=\"true\" format=\"#,##0.00\"" << amount << 0.0 << 0 << true;
    QTest::newRow("words that fit at its size keep it") << "width=\"12\" size=\"6\" shrink=\"true\" stretch=\"true\" format=\"#,##0.00\""
                                                         << amount << 6.0 << 0 << true;
    // The text has no blank to break at, so it stays on one line at the least size and is expected
    // to be wider than its cell.
    QTest::newRow("a word wider than the cell at the least size is never broken")
        << "width=\"8\" size=\"7\" shrink=\"true\" stretch=\"true\"" << "99999999999999,99" << report::kLeastShrunkSize << 1 << false;
    QTest::newRow("wrapped within its height") << "width=\"40\" height=\"8\" size=\"8\" wrap=\"true\" shrink=\"true\"" << remark << 0.0
                                               << -1 << true;
    // The cell may grow in height, so needing more lines is no reason to shrink; only a word too
    // wide would be.
    QTest::newRow("a stretching text keeps its size when its words fit")
        << "width=\"40\" height=\"8\" size=\"8\" wrap=\"true\" stretch=\"true\" shrink=\"true\"" << remark << 8.0 << -1 << true;
    QTest::newRow("without shrink the amount crosses its cell")
        << "width=\"25\" size=\"7\" format=\"#,##0.00\"" << amount << 7.0 << 1 << false;
}

void TestReportLayout::shrinkingTexts()
{
    QFETCH(QString, attributes);
    QFETCH(QString, body);
    QFETCH(double, size);
    QFETCH(int, lines);
    QFETCH(bool, fits);
    // Rows that set their own height keep it; a second height attribute would make the XML
    // invalid.
    if (!attributes.contains(QLatin1String("height=")))
        attributes += QStringLiteral(" height=\"5\"");
    // The amount has 15 significant digits, which a double still holds exactly enough to print
    // back to the hundredth.
    LaidRow row{QStringLiteral("A"), -9999999999999.99, numberedWords(1, 40)};
    const Prepared p = prepareOver(page(QStringLiteral("<band type=\"masterData\" dataSet=\"frD\" height=\"5\"><text %1>%2</text></band>")
                                            .arg(attributes, body)),
                                   {row});
    QVERIFY(p.ok);
    const report::Primitive& t = p.report->prepared().page(0).items.at(0);
    // The object as the template declares it, against which the printed primitive is compared: its
    // font size is the one before shrinking.
    const report::ReportObject& o = p.report->templ().pages().front().bands.front().objects.front();
    const QStringList laid = t.text.split(QLatin1Char('\n'));
    if (size > 0)
        QCOMPARE(t.font.size, size);
    else
        QVERIFY2(t.font.size < o.font.size && t.font.size >= report::kLeastShrunkSize, qPrintable(QString::number(t.font.size)));
    QCOMPARE(t.font.bold, o.font.bold);
    if (lines > 0)
        QCOMPARE(laid.size(), lines);
    else if (lines == 0)
        QVERIFY(laid.size() > 1);
    // The line height must follow the printed size, not the template's, or shrunk lines would keep
    // the spacing of the larger font.
    QCOMPARE(t.lineHeight, report::TextLayout::lineHeight(t.font));
    // Every value prints whole: its words in order, on as many lines as it takes.
    const QString whole = body.contains(QLatin1String("KWOTA")) ? QStringLiteral("-9 999 999 999 999,99")
                          : body.contains(QLatin1String("UWAGI")) ? row.remark : body;
    // Each break stands in place of a blank, so joining the lines with blanks gives the value
    // back. A word broken inside would gain a blank and fail here.
    QCOMPARE(laid.join(QLatin1Char(' ')), whole);
    const double room = o.rect.width() - 2 * report::kTextPadding;
    double widest = 0;
    for (const QString& l : laid)
        widest = std::max(widest, report::TextLayout::width(t.font, l));
    // Compares two truths: a row marked as not fitting fails if its text does fit, so those cases
    // cannot pass by chance.
    QVERIFY2((widest <= room + 1e-9) == fits, qPrintable(QStringLiteral("%1 mm, %2 mm").arg(widest).arg(room)));
    // A cell that cannot stretch has to hold all its lines within its own height; a stretching one
    // may grow beyond it.
    if (o.shrink && !o.stretch)
        QVERIFY(laid.size() * t.lineHeight <= o.rect.height() + 1e-9);
}


// Lines and shrunk sizes are remembered between objects: one text laid out in boxes and fonts that
// differ in one thing each, the widest first, gets the answer of its own box every time.
void TestReportLayout::rememberedLayoutsKeepTheirBoxes()
{
    using report::TextLayout;
    const QString text = numberedWords(1, 30);
    report::FontSpec font;
    font.size = 8;
    QStringList seen;
    // Asks twice for the same layout, so that a remembered answer goes through the same checks as
    // a fresh one. A line may be wider than the box only if it is a single word. The line count is
    // noted once per call, so the indexes read from seen below follow the order of the calls.
    const auto check = [&](const report::FontSpec& f, double width, bool breakWords, const char* what) {
        for (int pass = 0; pass < 2; ++pass) {
            const QStringList lines = TextLayout::lines(f, text, width, true, breakWords);
            QCOMPARE(lines.join(QLatin1Char(' ')), text);
            for (const QString& line : lines)
                QVERIFY2(TextLayout::width(f, line) <= width + 1e-9 || !line.contains(QLatin1Char(' ')), what);
            if (pass == 0)
                seen << QString::number(lines.size());
        }
    };
    check(font, 120, true, "120 mm");
    check(font, 40, true, "40 mm");
    check(font, 40.25, true, "40.25 mm");
    report::FontSpec large = font;
    large.size = 14;
    check(large, 40, true, "14 pt");
    report::FontSpec bold = large;
    bold.bold = true;
    check(bold, 40, true, "bold");
    report::FontSpec serif = bold;
    serif.family = QStringLiteral("DejaVu Serif");
    check(serif, 40, true, "another family");
    check(serif, 40, false, "words kept whole");
    // Entries 0, 1 and 3 are 120 mm, 40 mm and 40 mm at 14 points: a narrower box takes more
    // lines, and a larger font in that same box more still. An answer taken from the wrong box or
    // size would break this order.
    QVERIFY2(seen.at(0).toInt() < seen.at(1).toInt() && seen.at(1).toInt() < seen.at(3).toInt(), qPrintable(seen.join(QLatin1Char(','))));

    const QString amount = QStringLiteral("-9 999 999 999 999,99");
    const std::optional<double> wide = TextLayout::shrunkSize(font, amount, 60, false, 0);
    const std::optional<double> narrow = TextLayout::shrunkSize(font, amount, 20, false, 0);
    // This font starts at 14 points, not 8, yet must end smaller than the regular one in the same
    // 20 mm, because bold digits are wider.
    const std::optional<double> narrowBold = TextLayout::shrunkSize(bold, amount, 20, false, 0);
    QVERIFY(wide && narrow && narrowBold);
    QCOMPARE(*wide, font.size);
    QVERIFY(*narrow < font.size);
    QVERIFY(*narrowBold < *narrow);
    // Asked again after the narrower and bolder requests, the first box must still get its own
    // answer.
    QCOMPARE(TextLayout::shrunkSize(font, amount, 60, false, 0), wide);
}

// The class with Q_OBJECT is defined in this source file, so its generated moc code has to be
// included here, after the class.
TERAVO_TEST_MAIN(TestReportLayout, Widgets);
#include "tst_report_layout.moc"
