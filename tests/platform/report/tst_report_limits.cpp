// The print engine under hostile templates and values: expressions nested past any template's need
// are refused with their place in the template (on a 1 MB stack as well), a word wider than its cell
// is broken into lines that fit, and mutated templates load, prepare and export in a child process
// without a signal, an escaped exception or a hang, every refusal with a message.

#include "TestMain.h"
#include "ChildRun.h"
#include "ReportFixtures.h"

#include "platform/report/Expression.h"
#include "platform/report/Report.h"
#include "platform/report/TextLayout.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

#include <cmath>

namespace {

// A child gets this long for one template; the work takes a fraction of a second.
constexpr int kChildTimeoutMs = 20000;
// Each input costs one template file and one pass in a child. The last check of mutatedTemplates
// scales with this number: at 500 more than 50 inputs must print.
constexpr int kMutatedInputs = 500;

QString titleWith(const QString& text)
{
    return QStringLiteral("<report><page>\n<band type=\"title\" name=\"T\" height=\"10\">\n"
                          "<text x=\"0\" y=\"0\" width=\"180\" height=\"5\">%1</text></band></page></report>")
        .arg(text.toHtmlEscaped());
}

// Loads and prepares a template over a small budget fixture; the printed texts, or the refusal.
QByteArray loadAndPrepare(const QString& text)
{
    report::Report r;
    // The three prefixes keep the outcomes apart, so a caller that expects "printed: 7" cannot
    // take a refusal for a value. Messages are cut to 300 characters because a refusal may quote a
    // very long expression.
    if (!r.loadTemplateText(text))
        return "refused: " + r.templateError().toString().left(300).toUtf8();
    // The data set is registered as a plain pointer into the fixture, so f has to stay alive until
    // the CSV is made.
    BudgetFixture f = makeBudgetFixture(5);
    r.registerDataSet(QStringLiteral("frD"), f.rows.get());
    if (!r.prepare())
        return "not prepared: " + r.error().left(300).toUtf8();
    return "printed: " + report::toCsv(r.prepared()).trimmed().toUtf8();
}

// A paragraph's lines must be the paragraph again, cut at spaces or within a word, each line as long
// as it can be: a word wider than the cell fills its lines to the brim.
QString checkBroken(const QString& paragraph, const QStringList& lines, const report::FontSpec& font, double width)
{
    // Position in the paragraph of the first character that no line has accounted for yet.
    qsizetype at = 0;
    for (int i = 0; i < lines.size(); ++i) {
        const QString& line = lines[i];
        if (paragraph.mid(at, line.size()) != line)
            return QStringLiteral("line %1 „%2” is not the text at %3").arg(i).arg(line).arg(at);
        // A line of one character may be wider than the cell, since nothing shorter can be
        // printed. The row "narrower than a character" relies on this.
        if (line.size() > 1 && report::TextLayout::width(font, line) > width)
            return QStringLiteral("line %1 „%2” is wider than the cell").arg(i).arg(line);
        at += line.size();
        // The last line has no successor, so there is no break to judge after it.
        if (i + 1 == lines.size())
            break;
        // Another line follows although the text is used up. Leaving here also keeps
        // paragraph.at(at) below within range.
        if (at >= paragraph.size())
            return QStringLiteral("more lines than the text holds");
        if (paragraph.at(at) == QLatin1Char(' ')) {
            // The word after the break runs to the next space, or to the end of the paragraph when
            // there is none, where a length of -1 takes the rest. If that word still fitted on the
            // line, the break came too early.
            const qsizetype end = paragraph.indexOf(QLatin1Char(' '), at + 1);
            const QString nextWord = paragraph.mid(at + 1, end < 0 ? -1 : end - at - 1);
            if (report::TextLayout::width(font, line + QLatin1Char(' ') + nextWord) <= width)
                return QStringLiteral("line %1 „%2” could hold „%3”").arg(i).arg(line, nextWord);
            // The space at a break belongs to neither line, so it is stepped over before the next
            // line is compared.
            ++at;
        } else if (report::TextLayout::width(font, line + paragraph.at(at)) <= width) {
            // A break inside a word is right only when the line is full. One more character that
            // fits means the word was cut too soon.
            return QStringLiteral("line %1 „%2” broken within a word could hold one more character").arg(i).arg(line);
        }
    }
    // Catches text lost at the end, and an empty list of lines for a paragraph that holds text.
    if (at != paragraph.size())
        return QStringLiteral("the lines end at %1 of %2").arg(at).arg(paragraph.size());
    return {};
}

// The seed templates of the fuzz test: every template the engine's own tests and the framework's print
// fixtures write. They are read out of the sources' string literals (plain ones, adjacent ones joined,
// and raw ones), so that the corpus grows with the tests; placeholders of .arg() are left empty.
QByteArray unescapeLiteral(const QByteArray& body)
{
    // Turns the body of a plain literal into the bytes it stands for, so that the seeds hold real
    // line breaks and quotes.
    QByteArray out;
    for (qsizetype i = 0; i < body.size(); ++i) {
        // A backslash at the very end has nothing to escape and is copied as it is.
        if (body[i] != '\\' || i + 1 >= body.size()) {
            out += body[i];
            continue;
        }
        const char c = body[++i];
        if (c == 'n') out += '\n';
        else if (c == 't') out += '\t';
        else if (c == 'r') out += '\r';
        else if (c == 'x') {
            // At most two hex digits are read: for \xc5 the index i is at the x, j stops two
            // places after the digits begin, and one byte 0xC5 is added.
            qsizetype j = i + 1;
            while (j < body.size() && j < i + 3 && isxdigit(uchar(body[j])))
                ++j;
            out += char(body.mid(i + 1, j - i - 1).toInt(nullptr, 16));
            // The loop header adds one, so i is left on the last digit and not behind it.
            i = j - 1;
        } else out += c;
    }
    return out;
}

// A small scanner over C++ source. Each branch consumes a whole comment, literal or character
// constant, so that a quote inside one of them is not taken for the start of another literal.
QList<QByteArray> literalsOf(const QByteArray& source)
{
    QList<QByteArray> literals;
    // Collects adjacent literals. It is handed over once something other than white space follows.
    QByteArray current;
    bool joining = false;   // only spaces since the last literal
    const qsizetype n = source.size();
    for (qsizetype i = 0; i < n;) {
        const char c = source[i];
        if (c == '/' && i + 1 < n && source[i + 1] == '/') {
            // The index stops at the line break and joining stays as it was, so literals with a
            // line comment between them are still joined.
            i = source.indexOf('\n', i);
            i = i < 0 ? n : i;
        } else if (c == 'R' && source.mid(i, 3) == "R\"(") {
            // A raw literal is taken without unescaping, as its backslashes are ordinary
            // characters. When its end is not found, the rest of the source is taken.
            const qsizetype end = source.indexOf(")\"", i + 3);
            current += source.mid(i + 3, (end < 0 ? n : end) - i - 3);
            joining = true;
            i = end < 0 ? n : end + 2;
        } else if (c == '"') {
            qsizetype j = i + 1;
            // A backslash takes the next character with it, so an escaped quote does not end the
            // literal.
            while (j < n && source[j] != '"')
                j += source[j] == '\\' ? 2 : 1;
            current += unescapeLiteral(source.mid(i + 1, j - i - 1));
            joining = true;
            i = j + 1;
        } else if (c == '\'') {
            // Character constants are skipped whole. Otherwise the quote in '"' would open a
            // literal and shift the pairing of the quotes after it.
            qsizetype j = i + 1;
            while (j < n && source[j] != '\'')
                j += source[j] == '\\' ? 2 : 1;
            i = j + 1;
        } else {
            // "a" "b" becomes one literal ab, while "a", "b" gives two, because the comma ends the
            // first.
            if (joining && !isspace(uchar(c))) {
                literals.append(current);
                current.clear();
                joining = false;
            }
            ++i;
        }
    }
    return literals;
}

// Collects the templates that mutatedTemplates starts from. Both loadable and faulty ones are
// returned, and the caller sorts them with Template::check.
QList<QByteArray> seedTemplates()
{
    QList<QByteArray> seeds;
    QStringList sources{QFINDTESTDATA("../../framework/PodgladFixture.h"), QFINDTESTDATA("../../framework/tst_report_functions.cpp"),
                        QFINDTESTDATA("../../framework/tst_print_templates.cpp"),
                        QFINDTESTDATA("../../framework/tst_preview_windows.cpp")};
    // One known file is looked up only to learn its directory, whose tests are then all listed by
    // name pattern. A new tst_ file there joins the corpus by itself.
    const QDir engineTests = QFileInfo(QFINDTESTDATA("tst_report_engine.cpp")).dir();
    for (const QString& name : engineTests.entryList({QStringLiteral("tst_*.cpp")}, QDir::Files))
        sources.append(engineTests.filePath(name));
    // Only one digit is matched after the percent sign, so height="%1" becomes height="".
    static const QRegularExpression placeholder(QStringLiteral("%\\d"));
    for (const QString& path : sources) {
        QFile file(path);
        // A source that cannot be opened is passed over quietly. The minimum counts in
        // mutatedTemplates are what reveals a corpus that has become too small.
        if (!file.open(QIODevice::ReadOnly))
            continue;
        for (const QByteArray& literal : literalsOf(file.readAll())) {
            const qsizetype start = literal.indexOf("<report");
            // Both an opening and a closing mark are required, which drops literals that only
            // mention the opening tag, such as a search string.
            if (start < 0 || !literal.contains("report>"))
                continue;
            // An XML declaration before the root element is kept with the template, and whatever
            // stands before it is cut off. Without a declaration the seed begins at the root
            // element.
            const qsizetype declaration = literal.lastIndexOf("<?xml", start);
            QString text = QString::fromUtf8(literal.mid(declaration >= 0 ? declaration : start));
            seeds.append(text.replace(placeholder, QString()).toUtf8());
        }
    }
    seeds.append(exampleTemplate(QFINDTESTDATA("../../../src/platform/report/README.md")).toUtf8());
    return seeds;
}

// What a mutation may put into a template: markup and broken encodings anywhere, attributes into a
// start tag, elements after a tag, expressions into a text; values no attribute should have.
struct Pieces {
    // These go in at any byte and may break the markup. \xc5 alone is a cut-off UTF-8 sequence and
    // \xff occurs in no valid UTF-8.
    QList<QByteArray> anywhere{"<", ">", "\"", "'", "[", "]", "(", ")", "&", "&amp;", "&#0;", "&lt;", "/", "=", " ", "\n",
                               "\xc5", "\xff", "\xef\xbf\xbd", "0", "-1", "1e9", ";", ",", "#", "<!-- -->", "<![CDATA[[1]]]>",
                               "<?xml version=\"1.0\" encoding=\"windows-1250\"?>",
                               "<!DOCTYPE r [<!ENTITY e SYSTEM \"/etc/passwd\">]>", "&e;"};
    // Each piece starts with a space because it is inserted directly behind the tag name, giving
    // for example <band printIf="1/0" type="title". When the tag already has that attribute, the
    // result is no longer well-formed XML, so refusals are exercised too.
    QList<QByteArray> bandAttributes{" printIf=\"1/0\"", " printIf='SUM(frD.\"PLAN\") &gt; 0'", " printIf=\"PAGE# &gt; 1\"",
                                     " stretch=\"true\"", " newPageAfter=\"true\"", " condition='frD.\"DZIAL\"'",
                                     " condition='frSumD.\"ROZDZIAL\"'", " condition='LINE#'", " dataSet=\"frD\"",
                                     " masterFields=\"DZIAL\" detailFields=\"DZIAL;ROZDZIAL\"", " height=\"1000\"", " height=\"0\"",
                                     " name=\"Rozdzialy\""};
    // Inserted behind <text. Zero and huge sizes are mixed with ordinary settings such as wrapping
    // and alignment, so that layout and exports meet both.
    QList<QByteArray> objectAttributes{" printIf=\"1/0\"", " printIf='frD.\"PLAN\" &gt; 5000'", " stretch=\"true\" wrap=\"true\"",
                                       " wrap=\"true\"", " align=\"justify\"", " align=\"right\" valign=\"bottom\"",
                                       " align=\"center\" valign=\"center\"", " format=\"#,##0.00;-#,##0.00;\"", " format=\"mmmm\"",
                                       " format=\"0.00\"", " size=\"999\"", " size=\"0.01\"", " x=\"999\" width=\"999\"",
                                       " height=\"1000\"", " height=\"0\"", " width=\"0\"", " frame=\"lrtb\" frameWidth=\"1000\"",
                                       " bold=\"true\" italic=\"true\" underline=\"true\" strikeOut=\"true\"",
                                       " font=\"Nieistniejąca\"", " fill=\"#e8e8e8\" color=\"red\"", " name=\"FrfZeSkresleniami_W\""};
    QList<QByteArray> pageAttributes{" paper=\"A3\" orientation=\"landscape\"", " paper=\"A5\"", " visible=\"false\"",
                                     " left=\"500\" right=\"500\"", " top=\"0\" bottom=\"290\""};
    // Inserted after a tag end of any of the kinds mutatedTemplate looks for, so a band may also
    // land where a band does not belong. The text of 600 x has no space and can only be broken
    // within the word.
    QList<QByteArray> elements{
        "<band type=\"summary\" height=\"5\"><text>[SUM(frD.\"PLAN\")]</text></band>",
        "<band type=\"groupFooter\" height=\"5\"><text>[SUM(frD.\"PLAN\")] [SUM(frSumD.\"PLAN\", Rozdzialy)]</text></band>",
        "<band type=\"groupHeader\" height=\"5\" condition='frD.\"PAR\"'><text>[frD.\"PAR\"]</text></band>",
        "<band type=\"masterData\" dataSet=\"frD\" height=\"5\"><text>[LINE#]</text></band>",
        "<band type=\"detailData\" dataSet=\"frD\" height=\"5\"/>", "<band type=\"pageFooter\" height=\"300\"/>",
        "<band type=\"pageHeader\" height=\"280\"><text stretch=\"true\" wrap=\"true\">[frD.\"NAZWA\"]</text></band>",
        "<band type=\"title\" height=\"5\" newPageAfter=\"true\"/>",
        "<text width=\"20\" wrap=\"true\" stretch=\"true\">" + QByteArray(600, 'x') + "</text>",
        "<text width=\"2\" height=\"500\" wrap=\"true\" stretch=\"true\">[frD.\"NAZWA\"] [frD.\"NAZWA\"]</text>",
        "<picture width=\"10\" height=\"10\">iVBORw0KGgo=</picture>", "<picture file=\"nie_ma.png\"/>", "<line x2=\"50\"/>",
        "<rect width=\"5\" height=\"5\" fill=\"#ff0000\"/>", "<page/>", "<page><band type=\"title\"><text>[TOTALPAGES]</text></band></page>"};
    // Placed directly after a text start tag, where raw quotes and > are legal XML. Among them,
    // 1e308*1e308 exceeds the range of a double, and 1e20 div -1 that of a 64-bit integer.
    QList<QByteArray> expressions{
        "[1/0]", "[7 div 0.5]", "[1e20 div -1]", "[IIF(1,2)]", "[IIF(frD.\"PLAN\" > 5000, 'duzo', 1/0)]", "[SUM(frD.\"PLAN\")]",
        "[SUM(frD.\"PLAN\", Nic)]", "[SUM(SUM(frD.\"PLAN\"))]", "[frD.\"BRAK\"]", "[frX.\"A\"]", "[TOTALPAGES]", "[PAGE#]", "[LINE#]",
        "[DATE] [TIME]", "[FORMATFLOAT('#,##0.00', 'x')]", "[FORMATFLOAT('', 1e300)]", "[FORMATDATETIME('dd.mm.yyyy', 5)]",
        "[STR()]", "[ROUNDPL()]", "[not not not 1]", "[1e308*1e308]", "[-1e308-1e308]", "['a' + 1 - 'b']",
        "[frD.\"NAZWA\" + frD.\"NAZWA\"]", "[((((((((((1))))))))))]",
        "[" + QByteArray(300, '(') + "1" + QByteArray(300, ')') + "]", "[1" + QByteArray("+1").repeated(300) + "]",
        "[" + QByteArray("not ").repeated(300) + "1]", "[" + QByteArray(5000, '(') + "1" + QByteArray(5000, ')') + "]",
        "[1" + QByteArray(" * 1").repeated(16000) + "]", QByteArray(5000, '[') + "1" + QByteArray(5000, ']'), "[[[[1]]]]", "['[' + ']']", "[\"\"]", "[]", "[ ]"};
    // Replacements for whole attribute values. They are spliced into raw markup, so quotes and
    // angle brackets are written as entities here. 2147483648 is one more than a signed 32-bit
    // integer holds.
    QList<QByteArray> values{
        "", "0", "-1", "1e9", "nan", "inf", "1000", "1000.0001", "0.001", "2147483648", "1,5", " 5", "title", "pageHeader",
        "masterData", "detailData", "groupHeader", "groupFooter", "pageFooter", "summary", "frD", "frSumD", "true", "false",
        "all", "lrtb", "#zzzzzz", "../x.png", "x.png", "A3", "landscape", "frD.&quot;PLAN&quot; / 0", "SUM(frD.&quot;PLAN&quot;)",
        "DZIAL;ROZDZIAL;PAR", "[", "&lt;script&gt;"};

    static const QByteArray& pick(const QList<QByteArray>& list, QRandomGenerator& random)
    {
        // The upper bound is exclusive, so the index is in range for every list that is not empty.
        // The result refers into the list, which has to outlive its use.
        return list.at(random.bounded(int(list.size())));
    }
};

// Where in text a pattern stands, at one of its places picked at random; -1 when nowhere.
qsizetype randomPlace(const QByteArray& text, const QRegularExpression& pattern, QRandomGenerator& random, bool atEnd)
{
    QList<QRegularExpressionMatch> found;
    // Latin-1 maps each byte to exactly one character, so positions in the match are byte offsets
    // in text. Decoding as UTF-8 would shift them after the first Polish letter.
    for (auto it = pattern.globalMatch(QString::fromLatin1(text)); it.hasNext();)
        found.append(it.next());
    // Leaves before a number is drawn from an empty range.
    if (found.isEmpty())
        return -1;
    const QRegularExpressionMatch m = found.at(random.bounded(int(found.size())));
    // The end serves to insert behind a tag, the start to copy a band from its first character.
    return atEnd ? m.capturedEnd() : m.capturedStart();
}

// One or two random changes of a seed template: most keep it well-formed, a quarter damage its bytes.
QByteArray mutatedTemplate(QByteArray text, QRandomGenerator& random)
{
    static const Pieces pieces;
    // The look-around leaves the quotes out of the match, so they survive when the value is
    // replaced.
    static const QRegularExpression attributeValue(QStringLiteral("(?<==\")[^\"]*(?=\")"));
    static const QRegularExpression bandTag(QStringLiteral("<band\\b"));
    static const QRegularExpression objectTag(QStringLiteral("<text\\b"));
    static const QRegularExpression pageTag(QStringLiteral("<page\\b"));
    static const QRegularExpression tagEnd(QStringLiteral("(/>|</band>|</text>|<page[^>]*>)"));
    static const QRegularExpression textContent(QStringLiteral("<text[^>]*>"));
    const int changes = 1 + int(random.bounded(2));
    // The first change may delete the whole text. The check stops the loop then, as the draws
    // below need at least one byte.
    for (int c = 0; c < changes && !text.isEmpty(); ++c) {
        const qsizetype at = random.bounded(int(text.size()));
        // The span is 1 to 64 bytes and never reaches past the end: with 10 bytes left it is 1 to
        // 10.
        const qsizetype span = 1 + random.bounded(qMin<int>(64, int(text.size() - at)));
        qsizetype place = -1;
        // Thirteen equal chances. Cases 0 to 3 work on raw bytes, the others on structure, and a
        // doubled label gives its change twice the share.
        switch (random.bounded(13)) {
        case 0:
            text.remove(at, span);
            break;
        case 1:
            // Repeats a piece of up to 64 bytes at another place, which may cut through a tag
            // there.
            text.insert(random.bounded(int(text.size())), text.mid(at, span));
            break;
        case 2:
            text[at] = char(random.bounded(256));
            break;
        case 3:
            text.insert(at, Pieces::pick(pieces.anywhere, random));
            break;
        case 4:
        case 5: {
            QList<QRegularExpressionMatch> found;
            for (auto it = attributeValue.globalMatch(QString::fromLatin1(text)); it.hasNext();)
                found.append(it.next());
            if (!found.isEmpty()) {
                const QRegularExpressionMatch m = found.at(random.bounded(int(found.size())));
                // Offsets come from the Latin-1 view of the same bytes and therefore fit text
                // unchanged.
                text.replace(m.capturedStart(), m.capturedLength(), Pieces::pick(pieces.values, random));
            }
            break;
        }
        case 6:
            // When no band is left, place is -1 and the change is dropped, so an input may end up
            // equal to its seed.
            if ((place = randomPlace(text, bandTag, random, true)) >= 0)
                text.insert(place, Pieces::pick(pieces.bandAttributes, random));
            break;
        case 7: {
            // Three times in four the attribute goes to a text object, otherwise to a page.
            const bool object = random.bounded(4) != 0;
            if ((place = randomPlace(text, object ? objectTag : pageTag, random, true)) >= 0)
                text.insert(place, Pieces::pick(object ? pieces.objectAttributes : pieces.pageAttributes, random));
            break;
        }
        case 8:
        case 9:
            // The place is behind the matched tag, so the new element becomes a sibling after a
            // closing tag or a first child after a page start.
            if ((place = randomPlace(text, tagEnd, random, true)) >= 0)
                text.insert(place, Pieces::pick(pieces.elements, random));
            break;
        case 10:
        case 11:
            if ((place = randomPlace(text, textContent, random, true)) >= 0)
                text.insert(place, Pieces::pick(pieces.expressions, random));
            break;
        case 12: {
            // A whole band repeated.
            const qsizetype start = randomPlace(text, bandTag, random, false);
            // A band written as an empty element has no closing tag of its own. The search then
            // runs on to the next one, and the copy spans everything up to it.
            const qsizetype end = start < 0 ? -1 : text.indexOf("</band>", start);
            // The 7 is the length of </band>. The copy goes directly behind the original, with the
            // same attributes and name.
            if (end > start)
                text.insert(end + 7, text.mid(start, end + 7 - start));
            break;
        }
        }
    }
    return text;
}

// The data sets that printFile registers for each input. They are plain pointers into this object,
// so it has to outlive every report that prints from it.
struct FuzzData {
    BudgetFixture budget = makeBudgetFixture(40, 10, 2);
    db::MemTable list;
    db::MemTable plan;

    FuzzData()
    {
        list.AddField(QStringLiteral("NR"), db::FieldType::Integer);
        list.AddField(QStringLiteral("NAZWA"), db::FieldType::String, 60);
        list.CreateTable();
        // Sixty rows, numbered from 1, with names from "Pozycja 1" to "Pozycja 60".
        for (int i = 1; i <= 60; ++i) {
            list.Append();
            list.FieldByName(QStringLiteral("NR")).SetValue(i);
            list.FieldByName(QStringLiteral("NAZWA")).SetAsString(QStringLiteral("Pozycja %1").arg(i));
            list.Post();
        }
        plan.AddField(QStringLiteral("R1"), db::FieldType::Float);
        plan.AddField(QStringLiteral("R4"), db::FieldType::Float);
        plan.CreateTable();
        // 1000 and 200 give thirds with endless decimals for the number formats, and the last row
        // is zero in both fields.
        for (double r1 : {1000.0, 200.0, 0.0}) {
            plan.Append();
            plan.FieldByName(QStringLiteral("R1")).SetAsFloat(r1);
            plan.FieldByName(QStringLiteral("R4")).SetAsFloat(r1 / 3);
            plan.Post();
        }
    }
};

// Loads, prepares and exports one template file; "refused …" or "printed" when all went as it must.
QByteArray printFile(const QString& path, FuzzData& data, bool pdf)
{
    // mutatedTemplates counts "printed" and passes over results that start with "refused". The
    // failure texts therefore begin with another word, as in "load refused without…", and a new
    // result has to keep to this.
    report::Report r;
    if (!r.loadTemplate(path)) {
        const report::TemplateError& e = r.templateError();
        if (e.message.trimmed().isEmpty() || e.line <= 0)
            return "load refused without a message or a place: " + e.toString().toUtf8();
        return "refused at load";
    }
    // All four data sets are registered whatever the template asks for, since a mutation may name
    // any of them.
    r.registerDataSet(QStringLiteral("frD"), data.budget.rows.get());
    r.registerDataSet(QStringLiteral("frSumD"), data.budget.sums.get());
    r.registerDataSet(QStringLiteral("frDBDataSet1"), &data.list);
    r.registerDataSet(QStringLiteral("frPlan"), &data.plan);
    // Names are compared in upper case, so their spelling in the template does not matter. An
    // unknown name yields an invalid QVariant.
    r.setVariableHandler([](const QString& name) -> QVariant {
        const QString upper = name.toUpper();
        if (upper == QLatin1String("NAZWA_JEDNOSTKI")) return QStringLiteral("Gmina Łąck");
        if (upper == QLatin1String("DATA_KONCA")) return QDate(2009, 12, 31);
        if (upper == QLatin1String("SKRESLAJ_NIEPOTRZEBNE")) return true;
        if (upper == QLatin1String("ILOSC")) return 3;
        return {};
    });
    // value(0) gives an invalid QVariant when there are no arguments, which converts to 0. So the
    // expression [ROUNDPL()] from the pieces can be evaluated without an index out of range.
    r.registerFunction(QStringLiteral("ROUNDPL"), [](const QVariantList& a) { return std::round(a.value(0).toDouble()); });
    if (!r.prepare())
        return r.error().trimmed().isEmpty() ? QByteArray("prepare refused without a message") : QByteArray("refused at prepare");
    (void)report::toText(r.prepared());
    (void)report::toCsv(r.prepared());
    (void)report::toHtml(r.prepared());
    (void)report::toRtf(r.prepared());
    QString error;
    // A failed PDF export is accepted as long as it explains itself, and the input still counts as
    // printed. The file is written next to the template, in the temporary directory.
    if (pdf && !report::exportPdf(r.prepared(), path + QStringLiteral(".pdf"), &error) && error.isEmpty())
        return "PDF failed without a message";
    return "printed";
}

} // namespace

// Qt Test runs each _data slot first and then the test of the same name once per row. Because the
// class with Q_OBJECT is defined in a .cpp file, the moc output has to be included at the end.
class TestReportLimits : public QObject {
    Q_OBJECT
private slots:
    void deepExpressions_data();
    void deepExpressions();
    void overlongWords_data();
    void overlongWords();
    void mutatedTemplates();
};

void TestReportLimits::deepExpressions_data()
{
    // Each runs in a child on a 1 MB stack: a deep expression ends in the refusal, never in a signal.
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");   // "line N" of the refusal, or the printed value
    const QString deepParentheses = QStringLiteral("[") + QStringLiteral("(").repeated(5000) + QStringLiteral("1") +
                                    QStringLiteral(")").repeated(5000) + QStringLiteral("]");
    QTest::newRow("5000 parentheses") << titleWith(deepParentheses) << QStringLiteral("line 3");
    QTest::newRow("16000 not") << titleWith(QStringLiteral("[") + QStringLiteral("not ").repeated(16000) + QStringLiteral("1]"))
                               << QStringLiteral("line 3");
    // The leading 1 and 15999 repeats make 16000 terms. No bracket is opened here, so the depth
    // comes from the length of the chain alone.
    QTest::newRow("sum of 16000 terms") << titleWith(QStringLiteral("[1") + QStringLiteral(" + 1").repeated(15999) + QStringLiteral("]"))
                                        << QStringLiteral("line 3");
    QTest::newRow("16000 minus signs") << titleWith(QStringLiteral("[") + QStringLiteral("-").repeated(16000) + QStringLiteral("1]"))
                                       << QStringLiteral("line 3");
    QTest::newRow("and chain of 16000") << titleWith(QStringLiteral("[1") + QStringLiteral(" and 1").repeated(15999) + QStringLiteral("]"))
                                        << QStringLiteral("line 3");
    QTest::newRow("5000 nested IIF") << titleWith(QStringLiteral("[") + QStringLiteral("IIF(1, ").repeated(5000) + QStringLiteral("1") +
                                                  QStringLiteral(", 0)").repeated(5000) + QStringLiteral("]"))
                                     << QStringLiteral("line 3");
    QTest::newRow("5000 nested brackets") << titleWith(QStringLiteral("[").repeated(5000) + QStringLiteral("1") + QStringLiteral("]").repeated(5000))
                                          << QStringLiteral("line 3");
    QTest::newRow("in a band's printIf")
        << QStringLiteral("<report><page>\n\n\n<band type=\"title\" printIf=\"%1\"/></page></report>")
               .arg(QStringLiteral("not ").repeated(16000) + QStringLiteral("1"))
        << QStringLiteral("line 4");
    QTest::newRow("in a group's condition")
        << QStringLiteral("<report><page>\n<band type=\"groupHeader\" condition=\"%1\"/>\n<band type=\"masterData\" dataSet=\"frD\"/></page></report>")
               .arg(QStringLiteral("1") + QStringLiteral(" * 1").repeated(15999))
        << QStringLiteral("line 2");
    // What a template may really hold still prints, on the same small stack.
    const int nested = report::kMaxExpressionNesting - 10, chained = report::kMaxExpressionDepth - 10;
    // Each level adds 1 to the innermost 1. With three levels, (1 + (1 + (1 + 1))) prints 4, hence
    // nested + 1.
    QTest::newRow("parentheses within the limit")
        << titleWith(QStringLiteral("[") + QStringLiteral("(1 + ").repeated(nested) + QStringLiteral("1") + QStringLiteral(")").repeated(nested) +
                     QStringLiteral("]"))
        << QStringLiteral("printed: %1").arg(nested + 1);
    // The chain is sized from kMaxExpressionDepth, while the rows with nesting use
    // kMaxExpressionNesting. Changing one constant moves only its own rows.
    QTest::newRow("sum within the limit") << titleWith(QStringLiteral("[1") + QStringLiteral(" + 1").repeated(chained) + QStringLiteral("]"))
                                          << QStringLiteral("printed: %1").arg(chained + 1);
    // "tak" is right only for an even number of negations, so this row depends on
    // kMaxExpressionNesting being even.
    QTest::newRow("not within the limit") << titleWith(QStringLiteral("[IIF(") + QStringLiteral("not ").repeated(nested) +
                                                       QStringLiteral("1, 'tak', 'nie')]"))
                                          << QStringLiteral("printed: tak");
    // The condition 0 selects the third argument each time, so evaluation has to go down through
    // every level to reach the 7.
    QTest::newRow("IIF within the limit")
        << titleWith(QStringLiteral("[") + QStringLiteral("IIF(0, 0, ").repeated(nested) + QStringLiteral("7") + QStringLiteral(")").repeated(nested) +
                     QStringLiteral("]"))
        << QStringLiteral("printed: 7");
}

void TestReportLimits::deepExpressions()
{
    QFETCH(QString, text);
    QFETCH(QString, expected);
    // The work runs in a child so that a stack overflow ends that process and is reported as an
    // outcome, while the test runner goes on to the next row.
    const ChildOutcome outcome = runInChild(
        [&](const ChildSend&) -> QByteArray {
            const report::TemplateError error = report::Template::check(text);
            // Only a template that passes the check is loaded and prepared, which leads to the
            // "printed: …" rows.
            if (error.isEmpty())
                return loadAndPrepare(text);
            // The refusal quotes the expression by an excerpt, not by its whole length.
            if (!error.message.contains(QStringLiteral("zbyt głęboko")) || error.column <= 0 || error.message.size() > 300)
                return error.toString().left(300).toUtf8();
            // Reached only by a refusal for depth with a column and a short message. Any other
            // refusal returns its own text, so the comparison below fails and shows it.
            return "line " + QByteArray::number(error.line);
        },
        kChildTimeoutMs);
    // Checked before the output, because a child that died may have left none and the description
    // of its end says more.
    QVERIFY2(outcome.how == ChildOutcome::Exited && outcome.code == 0, qPrintable(outcome.describe()));
    QCOMPARE(QString::fromUtf8(outcome.output), expected);
}

void TestReportLimits::overlongWords_data()
{
    QTest::addColumn<QString>("paragraph");
    QTest::addColumn<double>("width");
    QTest::addColumn<int>("fewestLines");
    const QString letters = QStringLiteral("abcdefghijklmnopqrstuvwxyz0123456789");
    QString word2000;
    // 7 and 36 have no common factor, so the steps visit all 36 characters before repeating: a, h,
    // o, v, 2, 9, g and so on. There is no space, so every break must fall within the word.
    for (int i = 0; i < 2000; ++i)
        word2000 += letters.at(i * 7 % letters.size());
    // The last column is a lower bound, not an exact count, as the number of lines depends on the
    // font in use. Here 100 lines mean 20 characters a line on average.
    QTest::newRow("2000 characters in 20 mm") << word2000 << 19.0 << 100;
    QTest::newRow("overlong word between words")
        << QStringLiteral("Zakup usług ") + word2000.left(300) + QStringLiteral(" remontowych i konserwacyjnych") << 29.0 << 15;
    // Thirteen letters repeated 40 times give 520 characters, each of which takes one QChar, so a
    // cut cannot split a letter.
    QTest::newRow("diacritics") << QStringLiteral("ŻÓŁĆgęśląjaźń").repeated(40) << 39.0 << 10;
    // No character fits, so each of the five gets a line of its own. The layout must still move on
    // by one character per line and not loop.
    QTest::newRow("narrower than a character") << QStringLiteral("WWWWW") << 0.5 << 5;
    QTest::newRow("just wider than the cell") << QStringLiteral("Wynagrodzenia osobowe pracowników") << 40.0 << 2;
}

void TestReportLimits::overlongWords()
{
    QFETCH(QString, paragraph);
    QFETCH(double, width);
    QFETCH(int, fewestLines);
    const report::FontSpec font;
    const QStringList lines = report::TextLayout::lines(font, paragraph, width, true);
    // The count proves that the paragraph was really broken up. Where the breaks fall is then
    // judged by checkBroken.
    QVERIFY2(lines.size() >= fewestLines, qPrintable(QString::number(lines.size())));
    const QString fault = checkBroken(paragraph, lines, font, width);
    QVERIFY2(fault.isEmpty(), qPrintable(fault));
}

void TestReportLimits::mutatedTemplates()
{
    // Most inputs start from a template that loads, the others from the tests' faulty ones.
    QList<QByteArray> sound, faulty;
    // Both lists are of the same type, so the conditional expression yields the chosen list itself
    // and append changes it, not a copy.
    for (const QByteArray& seed : seedTemplates())
        (report::Template::check(QString::fromUtf8(seed)).isEmpty() ? sound : faulty).append(seed);
    // Fewer than eight of either kind suggests that the sources were not found or that their
    // literals are no longer recognised.
    QVERIFY2(sound.size() >= 8 && faulty.size() >= 8, qPrintable(QStringLiteral("%1 %2").arg(sound.size()).arg(faulty.size())));
    // Inputs that fail are kept beside the test runner for whoever mends them.
    const QString kept = QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("report_fuzz_failures"));
    // Cleared at the start, so after a run the directory holds only failures of that run.
    QDir(kept).removeRecursively();
    QTemporaryDir dir;
    // The fixed seed repeats the same draws on each run, so a finding comes back with the same
    // file number. Changing the corpus or the pieces changes the inputs.
    QRandomGenerator random(20260412);
    QStringList paths;
    for (int i = 0; i < kMutatedInputs; ++i) {
        // bounded(4) is 0 once in four draws, so about a quarter of the inputs start from a faulty
        // template.
        const QList<QByteArray>& seeds = random.bounded(4) ? sound : faulty;
        paths.append(dir.filePath(QStringLiteral("qv_fr%1.frf").arg(i)));
        // The file object ends with each round of the loop, which closes the file before a child
        // reads it.
        QFile file(paths.last());
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(mutatedTemplate(seeds.at(random.bounded(int(seeds.size()))), random));
    }

    // A child tries the inputs one after another, naming each outcome; where it dies or stops, the
    // input it was at is the finding, and a new child goes on with the next one.
    FuzzData data;
    QStringList found;
    int printed = 0;
    // next is the first input without an outcome. It has no step in the loop header, because it
    // moves with the lines received from the child.
    for (int next = 0; next < kMutatedInputs;) {
        const int first = next;
        const ChildOutcome outcome = runInChild(
            [&](const ChildSend& send) {
                for (int i = first; i < kMutatedInputs; ++i) {
                    QByteArray result;
                    try {
                        // Every tenth input is also exported to PDF, 50 of the 500.
                        result = printFile(paths.at(i), data, i % 10 == 0);
                    } catch (const std::exception& e) {
                        result = QByteArray("escaped exception: ") + e.what();
                    } catch (...) {
                        result = "escaped exception";
                    }
                    // One line per input, number first. Line breaks within a result are replaced,
                    // as they would split it into lines without a number. Sending after each input
                    // lets the parent see how far a child got.
                    send(QByteArray::number(i) + ' ' + result.replace('\n', ' ') + '\n');
                }
                return QByteArray();
            },
            kChildTimeoutMs);
        QList<QByteArray> lines = outcome.output.split('\n');
        lines.removeLast();   // empty, or the part of a line a dying child left
        for (const QByteArray& line : lines) {
            const qsizetype space = line.indexOf(' ');
            const int index = line.left(space).toInt();
            const QByteArray result = line.mid(space + 1);
            // After "37 refused at load" the next input is 38. If the child ends there, 38 is the
            // one it was working on.
            next = index + 1;
            if (result == "printed")
                ++printed;
            else if (!result.startsWith("refused"))
                found.append(QStringLiteral("%1: %2").arg(QFileInfo(paths.at(index)).fileName(), QString::fromUtf8(result)));
        }
        // A child that sent no complete line would start the same input again and again. Blaming
        // that input and stepping past it ensures that the loop ends.
        if (!outcome.finished() || next == first) {
            found.append(QStringLiteral("%1: %2").arg(QFileInfo(paths.at(next)).fileName(), outcome.describe()));
            ++next;
        }
    }
    if (!found.isEmpty()) {
        QDir().mkpath(kept);
        for (const QString& f : found) {
            // Each finding starts with the file name and a colon, and the name is read back from
            // there.
            const QString name = f.section(QLatin1Char(':'), 0, 0);
            // QFile::copy does not overwrite, so a file of the same name has to go first.
            QFile::remove(QDir(kept).filePath(name));
            QFile::copy(dir.filePath(name), QDir(kept).filePath(name));
        }
        // Copying comes before this line because QFAIL leaves the function, and the temporary
        // directory is deleted with its inputs.
        QFAIL(qPrintable(QStringLiteral("inputs kept in %1:\n").arg(kept) + found.join(QLatin1Char('\n'))));
    }
    // The mutations leave enough templates whole for the preparation and the exports to be tried.
    QVERIFY2(printed > kMutatedInputs / 10, qPrintable(QString::number(printed)));
}

TERAVO_TEST_MAIN(TestReportLimits, Widgets);
#include "tst_report_limits.moc"
