// Groups of columns across a band: one copy per record of the group's data set with that record
// current, lined up between the page header and the data band; columns past the printable width
// print the whole page again on further sheets, which repeat the objects left of the group.

#include "TestMain.h"

#include "platform/db/datasets/MemTable.h"
#include "platform/report/Export.h"
#include "platform/report/Report.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

namespace tst_report_columns {

// Paragraphs (P) and chapters (D) with an amount each.
struct Fixture {
    std::unique_ptr<db::MemTable> p = std::make_unique<db::MemTable>();
    std::unique_ptr<db::MemTable> d = std::make_unique<db::MemTable>();

    // Paragraph codes start at 0750 and go up by 10, so Fixture(3) has 0750, 0760 and 0770, and
    // Fixture(0) an empty set. The two chapters are the same for any count.
    explicit Fixture(int paragraphs)
    {
        p->AddField(QStringLiteral("PAR"), db::FieldType::String, 4);
        p->CreateTable();
        for (int i = 0; i < paragraphs; ++i) {
            p->Append();
            p->FieldByName(QStringLiteral("PAR")).SetAsString(QStringLiteral("%1").arg(750 + 10 * i, 4, 10, QLatin1Char('0')));
            p->Post();
        }
        d->AddField(QStringLiteral("DZIAL"), db::FieldType::String, 3);
        d->AddField(QStringLiteral("R"), db::FieldType::Float);
        d->CreateTable();
        // The amounts 1 and 2 add up to the 3 that the tests expect in the summary band; a record
        // counted twice would show there.
        for (const auto& [dzial, r] : {std::pair{"801", 1.0}, std::pair{"900", 2.0}}) {
            d->Append();
            d->FieldByName(QStringLiteral("DZIAL")).SetAsString(QString::fromLatin1(dzial));
            d->FieldByName(QStringLiteral("R")).SetAsFloat(r);
            d->Post();
        }
        p->First();
        d->First();
    }

    // The program's amount of a cell: read from the current chapter and the current paragraph.
    void attach(report::Report& r) const
    {
        // The report and the handler get bare pointers to tables the fixture owns, so the fixture
        // must outlive their use. The tests declare it before the report, which is therefore
        // destroyed first.
        r.registerDataSet(QStringLiteral("fsrP"), p.get());
        r.registerDataSet(QStringLiteral("fsrD"), d.get());
        db::MemTable* pp = p.get();
        db::MemTable* dd = d.get();
        // A cell shows which records were current when it was printed: 801/0760 means chapter 801
        // with paragraph 0760. A wrong position in either set thus shows up in the text. Other
        // names get an invalid QVariant.
        r.setVariableHandler([pp, dd](const QString& name) -> QVariant {
            if (name == QLatin1String("KOMORKA"))
                return dd->FieldByName(QStringLiteral("DZIAL")).AsString() + QLatin1Char('/') +
                       pp->FieldByName(QStringLiteral("PAR")).AsString();
            return {};
        });
    }
};

// A4 portrait, margins 10: 190 mm across. Leading column 30 mm, paragraph columns 40 mm: four fit.
// "Razem" stands right of the group (one written column at 30..70): it follows the last column.
QString columnsTemplate(const QString& extraBand = QString())
{
    // The amount's text starts 2 mm inside its column while the column head starts at its edge, so
    // the tests expect heads at 40, 80, 120 and cells at 42, 82, 122 from the paper's edge.
    // printIf is written in single quotes because the expression itself needs double quotes around
    // the field name.
    return QStringLiteral(
               "<report><page left=\"10\" right=\"10\">"
               "<band type=\"title\" name=\"T\" height=\"6\"><text x=\"0\" width=\"190\">Zestawienie</text></band>"
               "<band type=\"pageHeader\" name=\"H\" height=\"12\">"
               "<text x=\"0\" y=\"0\" width=\"190\" align=\"right\">Strona [PAGE#] z [TOTALPAGES]</text>"
               "<text x=\"0\" y=\"6\" width=\"30\">Dział</text>"
               "<columns dataSet=\"fsrP\" x=\"30\" width=\"40\">"
               "<text name=\"NaglowekParagrafu\" x=\"0\" y=\"6\" width=\"40\" frame=\"all\">§ [fsrP.\"PAR\"]</text></columns>"
               "<text x=\"70\" y=\"6\" width=\"30\">Razem</text>"
               "</band>"
               "<band type=\"masterData\" name=\"D\" dataSet=\"fsrD\" height=\"6\">"
               "<text x=\"0\" width=\"30\">[fsrD.\"DZIAL\"]</text>"
               "<columns dataSet=\"fsrP\" x=\"30\" width=\"40\">"
               "<text x=\"2\" width=\"36\" frame=\"all\" printIf='fsrP.\"PAR\" &lt;&gt; &apos;0770&apos;'>[KOMORKA]</text></columns>"
               "<text x=\"70\" width=\"30\">R:[fsrD.\"DZIAL\"]</text>"
               "</band>"
               "<band type=\"summary\" name=\"S\" height=\"6\"><text x=\"0\" width=\"60\">Suma [SUM(fsrD.\"R\")]</text></band>"
               "%1"
               "</page></report>")
        .arg(extraBand);
}

// A printed text with its left edge in mm from the paper's edge, margin included.
struct Item {
    double x;
    QString text;
};

// The texts of a sheet at one height of the band (mm from the sheet's top), left to right.
QList<Item> textsAt(const report::PreparedPage& page, double top)
{
    // Positions are sums of doubles, hence the small tolerance instead of an exact comparison.
    // Sorting by the left edge frees the expected lines from the order in which the engine emits
    // its items.
    QList<Item> out;
    for (const report::Primitive& p : page.items)
        if (p.kind == report::ObjectKind::Text && qAbs(p.rect.top() - top) < 1e-6)
            out.append({p.rect.left(), p.text});
    std::sort(out.begin(), out.end(), [](const Item& a, const Item& b) { return a.x < b.x; });
    return out;
}

// Joins a line into one string such as "801@10 801/0750@42", so that a single comparison checks
// texts, positions and the absence of extra items, and a failure shows the whole line.
QString describe(const QList<Item>& items)
{
    QStringList parts;
    for (const Item& i : items)
        parts << QStringLiteral("%1@%2").arg(i.text).arg(i.x);
    return parts.join(QLatin1Char(' '));
}

// Returns standard output only. A program that cannot be started gives an empty text, which then
// fails the caller's checks for expected words.
QString runTool(const QString& program, const QStringList& args)
{
    QProcess p;
    p.start(program, args);
    p.waitForFinished(60000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

} // namespace tst_report_columns

using namespace tst_report_columns;

// Qt Test runs the private slots as tests; a slot ending in _data fills the table of rows from
// which the test of the same name fetches its values.
class TestReportColumns : public QObject {
    Q_OBJECT
private slots:
    void headerAndDataLineUp();
    void sheetsAcross_data();
    void sheetsAcross();
    void sheetsAcrossInPdf();
    void templateErrors_data();
    void templateErrors();
};

void TestReportColumns::headerAndDataLineUp()
{
    Fixture f(3);
    // Puts the program on a record other than the first, so that the check of RecNo at the end can
    // tell a restored position from a mere rewind.
    f.p->SetRecNo(2);
    report::Report r;
    QVERIFY2(r.loadTemplateText(columnsTemplate()), qPrintable(r.templateError().toString()));
    QVERIFY(r.hasObject(QStringLiteral("NaglowekParagrafu")));
    f.attach(r);
    QVERIFY2(r.prepare(), qPrintable(r.error()));
    QCOMPARE(r.prepared().pageCount(), 1);
    const report::PreparedPage& page = r.prepared().page(0);
    // Title 10..16, header 16..28 (column heads at 22), records at 28 and 34. Paragraph 0770's cell
    // is hidden by its printIf, evaluated with that paragraph current.
    QCOMPARE(describe(textsAt(page, 22)), QStringLiteral("Dział@10 § 0750@40 § 0760@80 § 0770@120 Razem@160"));
    // Razem is written at 70, right after the one written column. Two more copies push it by 2 *
    // 40, so it lands at 10 + 70 + 80 = 160. The hidden 0770 leaves its place empty and nothing
    // moves up.
    QCOMPARE(describe(textsAt(page, 28)), QStringLiteral("801@10 801/0750@42 801/0760@82 R:801@160"));
    QCOMPARE(describe(textsAt(page, 34)), QStringLiteral("900@10 900/0750@42 900/0760@82 R:900@160"));
    QCOMPARE(describe(textsAt(page, 40)), QStringLiteral("Suma 3@10"));
    // Printing walks the paragraphs for the header and for the records; the program's own position
    // must be back afterwards.
    QCOMPARE(f.p->RecNo(), 2);
}

void TestReportColumns::sheetsAcross_data()
{
    // With copies on the last sheet, Razem stands at 10 + 30 + 40 * n for its n columns: 160 for
    // three, 80 for one.
    QTest::addColumn<int>("paragraphs");
    QTest::addColumn<QList<int>>("perSheet");   // paragraph columns on each sheet
    QTest::addColumn<double>("razemX");          // where "Razem" stands on the last sheet
    // No paragraphs: no copies; "Razem" keeps the place of the written column.
    QTest::newRow("none") << 0 << QList<int>{0} << 80.0;
    // Three columns end at 30 + 3 * 40 = 150 and Razem takes 30 more, 180 of the 190 mm available.
    QTest::newRow("one sheet") << 3 << QList<int>{3} << 160.0;
    // The first sheet is filled with four columns, 30 + 4 * 40 = 190. The other three share the
    // second with the repeated leading column and Razem.
    QTest::newRow("two sheets") << 7 << QList<int>{4, 3} << 160.0;
    // Four columns fit, but not with "Razem" beside them: the last sheet carries the rest with it.
    QTest::newRow("four") << 4 << QList<int>{3, 1} << 80.0;
    // After a full first sheet four columns remain, which is the case of the row above again:
    // three, then one with Razem.
    QTest::newRow("eight") << 8 << QList<int>{4, 3, 1} << 80.0;
}

// Rebuilds the expected lines of each sheet from the data row and compares them with the prepared
// pages.
void TestReportColumns::sheetsAcross()
{
    QFETCH(int, paragraphs);
    QFETCH(QList<int>, perSheet);
    QFETCH(double, razemX);
    Fixture f(paragraphs);
    report::Report r;
    QVERIFY2(r.loadTemplateText(columnsTemplate()), qPrintable(r.templateError().toString()));
    f.attach(r);
    QVERIFY2(r.prepare(), qPrintable(r.error()));
    const int sheets = int(perSheet.size());
    // Must come before the loop: a mismatch ends the test here, before page(s) is asked for a
    // sheet that does not exist.
    QCOMPARE(r.prepared().pageCount(), sheets);
    // Counts on across the sheets and gives the paragraph's code, while c starts anew on each
    // sheet and gives the place. With seven paragraphs the second sheet opens with column 4, code
    // 0790, at 40.
    int column = 0;
    for (int s = 0; s < sheets; ++s) {
        const report::PreparedPage& page = r.prepared().page(s);
        const bool last = s + 1 == sheets;
        QStringList heads{QStringLiteral("Dział@10")}, row1{QStringLiteral("801@10")};
        for (int c = 0; c < perSheet.at(s); ++c, ++column) {
            const QString par = QStringLiteral("%1").arg(750 + 10 * column, 4, 10, QLatin1Char('0'));
            heads << QStringLiteral("§ %1@%2").arg(par).arg(40 + 40 * c);
            if (par != QLatin1String("0770"))
                row1 << QStringLiteral("801/%1@%2").arg(par).arg(42 + 40 * c);
        }
        // Objects right of the group are expected on the last sheet only, unlike those on its
        // left.
        if (last) {
            heads << QStringLiteral("Razem@%1").arg(razemX);
            row1 << QStringLiteral("R:801@%1").arg(razemX);
        }
        // Every sheet prints the whole page: title, header, records, summary; the numbers run on.
        QCOMPARE(describe(textsAt(page, 10)), QStringLiteral("Zestawienie@10"));
        QCOMPARE(describe(textsAt(page, 16)), QStringLiteral("Strona %1 z %2@10").arg(s + 1).arg(sheets));
        QCOMPARE(describe(textsAt(page, 22)), heads.join(QLatin1Char(' ')));
        QCOMPARE(describe(textsAt(page, 28)), row1.join(QLatin1Char(' ')));
        // The total counts each record once, on every slice.
        QCOMPARE(describe(textsAt(page, 40)), QStringLiteral("Suma 3@10"));
    }
    // Checks the data row itself: the counts in perSheet must add up to the number of paragraphs.
    QCOMPARE(column, paragraphs);
}

// Checks the same split in the exported file, as read back by pdftotext, which has to be installed
// where the test runs.
void TestReportColumns::sheetsAcrossInPdf()
{
    Fixture f(7);
    report::Report r;
    QVERIFY(r.loadTemplateText(columnsTemplate()));
    f.attach(r);
    QVERIFY2(r.prepare(), qPrintable(r.error()));
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("kolumny.pdf"));
    QString error;
    QVERIFY2(report::exportPdf(r.prepared(), pdf, &error), qPrintable(error));
    // Extracts one sheet: -f and -l set the first and last page to n, -layout keeps texts of a
    // line side by side, and the closing "-" sends the result to standard output.
    auto sheet = [&](int n) {
        return runTool(QStringLiteral("pdftotext"),
                       {QStringLiteral("-layout"), QStringLiteral("-f"), QString::number(n), QStringLiteral("-l"),
                        QString::number(n), pdf, QStringLiteral("-")});
    };
    const QString first = sheet(1), second = sheet(2);
    // Seven paragraphs split after 0780. Looking for the codes on both sides of the cut, here and
    // on the second sheet, catches a column that is lost, printed twice or put on the wrong sheet.
    QVERIFY2(first.contains(QStringLiteral("Strona 1 z 2")) && first.contains(QStringLiteral("§ 0780")) &&
                 first.contains(QStringLiteral("900/0780")) && !first.contains(QStringLiteral("0790")) &&
                 !first.contains(QStringLiteral("Razem")),
             qPrintable(first));
    QVERIFY2(second.contains(QStringLiteral("Strona 2 z 2")) && second.contains(QStringLiteral("Dział")) &&
                 second.contains(QStringLiteral("§ 0790")) && second.contains(QStringLiteral("900/0810")) &&
                 !second.contains(QStringLiteral("0780")) && second.contains(QStringLiteral("R:900")),
             qPrintable(second));
    // The repeated leading column stands on the left of the second sheet's lines.
    const QRegularExpression line900(QStringLiteral("^\\s*900\\s+900/0790"), QRegularExpression::MultilineOption);
    QVERIFY2(second.contains(line900), qPrintable(second));
}

// Rows with loads = false must be refused while the template is read; the others load and must
// fail in prepare. `message` is only a part of the expected error text.
void TestReportColumns::templateErrors_data()
{
    QTest::addColumn<QString>("band");
    QTest::addColumn<bool>("loads");
    QTest::addColumn<QString>("message");
    // A valid group on its own, so the first row fails only because it stands twice in one band.
    const QString group = QStringLiteral("<columns dataSet=\"fsrP\" x=\"30\" width=\"40\"><text x=\"0\" width=\"40\">[fsrP.\"PAR\"]</text></columns>");
    QTest::newRow("two groups") << group + group << false << QStringLiteral("tylko jedną grupę");
    QTest::newRow("nested") << QStringLiteral("<columns dataSet=\"fsrP\" width=\"40\"><columns dataSet=\"fsrP\" width=\"4\"/></columns>")
                            << false << QStringLiteral("innej grupy");
    QTest::newRow("no data set") << QStringLiteral("<columns width=\"40\"/>") << false << QStringLiteral("dataSet");
    QTest::newRow("no width") << QStringLiteral("<columns dataSet=\"fsrP\"/>") << false << QStringLiteral("width");
    // Expects the same word as a missing width: zero is refused too, not taken as a column without
    // extent.
    QTest::newRow("zero width") << QStringLiteral("<columns dataSet=\"fsrP\" width=\"0\"/>") << false << QStringLiteral("width");
    QTest::newRow("unknown attribute") << QStringLiteral("<columns dataSet=\"fsrP\" width=\"4\" gap=\"1\"/>") << false
                                       << QStringLiteral("gap");
    QTest::newRow("sum in a copy") << QStringLiteral("<columns dataSet=\"fsrP\" width=\"40\"><text x=\"0\" width=\"40\">[SUM(fsrD.\"R\")]</text></columns>")
                                   << true << QStringLiteral("SUM nie może stać w grupie kolumn");
    // Even one column would end at 100 + 95 = 195 mm, so spreading the group over further sheets
    // cannot help.
    QTest::newRow("column wider than the sheet") << QStringLiteral("<columns dataSet=\"fsrP\" x=\"100\" width=\"95\"/>") << true
                                                 << QStringLiteral("nie mieści się na szerokości");
    // Loads because data sets are registered after the template is read; an unknown name can come
    // to light only in prepare.
    QTest::newRow("unknown data set") << QStringLiteral("<columns dataSet=\"fsrX\" width=\"40\"/>") << true
                                      << QStringLiteral("fsrX");
}

void TestReportColumns::templateErrors()
{
    QFETCH(QString, band);
    QFETCH(bool, loads);
    QFETCH(QString, message);
    Fixture f(2);
    report::Report r;
    const QString text = QStringLiteral("<report><page>\n<band type=\"masterData\" name=\"D\" dataSet=\"fsrD\">%1</band></page></report>").arg(band);
    QCOMPARE(r.loadTemplateText(text), loads);
    if (!loads) {
        QVERIFY2(r.templateError().message.contains(message), qPrintable(r.templateError().toString()));
        QCOMPARE(r.templateError().line, 2);
        return;
    }
    f.attach(r);
    QVERIFY(!r.prepare());
    // Errors of prepare carry no line in this test; they are expected to name the band, D, in
    // Polish quotation marks.
    QVERIFY2(r.error().contains(message) && r.error().contains(QStringLiteral("„D”")), qPrintable(r.error()));
}

TERAVO_TEST_MAIN(TestReportColumns, Widgets);
#include "tst_report_columns.moc"
