/*
 * Checks the xlsx layer with openpyxl as an independent reader and writer. Python scripts make the
 * source workbooks, the classes under test load, change and save them, and a second script or a
 * zip reader looks at the result. Formula shifting, session commands and the refusal of files that
 * are no workbooks are tested beside the round trips and the template report. The files lie in one
 * temporary directory shared by the run, so the tests keep their file names apart. Without
 * openpyxl the whole class is skipped, even the tests that do not call it.
 */
#include "Openpyxl.h"
#include "TestMain.h"
#include "platform/xlsx/CellRef.h"
#include "platform/xlsx/Session.h"
#include "platform/xlsx/TemplateReport.h"
#include "platform/xlsx/Workbook.h"
#include "platform/zip/Zip.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace xlsx;

namespace {

// A macro rather than a function, so that a failed QVERIFY2 returns from the test itself, with
// Python's error text as the message. It declares two variables, out and ran_out, in the caller's
// scope: each name can be used once per scope, and the macro cannot be the body of an if without
// braces.
#define RUN_OPENPYXL(out, script, ...)                                                                  \
    bool ran_##out = false;                                                                             \
    const QString out = openpyxl::run(script, {__VA_ARGS__}, &ran_##out);                                \
    QVERIFY2(ran_##out, qPrintable(out))

} // namespace

class TestWorkbook : public QObject {
    Q_OBJECT

private:
    // Removed with its contents when the test object goes, so tests need not delete their files.
    QTemporaryDir m_dir;
    QString path(const QString& name) const { return m_dir.filePath(name); }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        // A skip in initTestCase makes QTest skip all the test functions of the class.
        if (!openpyxl::available())
            QSKIP("python3-openpyxl is not installed (scripts/install-deps.sh)");
    }

    // A workbook written by another program: read, changed and written again, it keeps what was
    // not touched and shows the changes to that program.
    void roundTripKeepsWhatItDoesNotTouch()
    {
        const QString source = path(QStringLiteral("source.xlsx"));
        // Each cell stands for one thing the round trip must carry: a styled text, a number, a
        // formula, a boolean, two equal texts, a number format, a column width, a row height and a
        // merged range. Of the extra sheets one is kept and one is removed later.
        RUN_OPENPYXL(made,
                     QStringLiteral(
                         "from openpyxl.styles import Font\n"
                         "wb = openpyxl.Workbook(); ws = wb.active; ws.title = 'Dane'\n"
                         "ws['A1'] = 'Nagłówek'; ws['A1'].font = Font(bold=True)\n"
                         "ws['B2'] = 12.5; ws['C2'] = '=B2*2'; ws['D2'] = True; ws['E2'] = 'same'; ws['E3'] = 'same'\n"
                         "ws['B3'] = 0.1; ws['B3'].number_format = '0.00%'\n"
                         "ws.column_dimensions['B'].width = 21.5\n"
                         "ws.row_dimensions[2].height = 30\n"
                         "ws.merge_cells('A5:C5'); ws['A5'] = 'scalone'\n"
                         "wb.create_sheet('Drugi')['A1'] = 'x'\n"
                         "wb.create_sheet('Usuwany')['A1'] = 'y'\n"
                         "wb.save(sys.argv[1])\n"),
                     source);

        Workbook book;
        QString error;
        QVERIFY2(book.load(source, &error), qPrintable(error));
        QCOMPARE(book.sheetNames(), (QStringList{"Dane", "Drugi", "Usuwany"}));
        // A reference into the book, so the edits below change the book itself. They are all made
        // before sheets are removed or added.
        Sheet& dane = book.sheet(0);
        QCOMPARE(dane.cell(1, 1).text, QStringLiteral("Nagłówek"));
        // Index 0 is the default cell format, so the bold heading must have a higher one.
        QVERIFY(dane.cell(1, 1).style > 0);
        QCOMPARE(dane.cell(2, 2).kind, Cell::Kind::Number);
        QCOMPARE(dane.cell(2, 2).number, 12.5);
        // Rows and columns count from 1 and the row comes first, so (2, 3) is C2. The formula is
        // held without its equals sign.
        QCOMPARE(dane.cell(2, 3).formula, QStringLiteral("B2*2"));
        QCOMPARE(dane.cell(2, 4).kind, Cell::Kind::Boolean);
        QCOMPARE(dane.columnWidth(2), 21.5);

        // Holds the characters that XML needs escaped, next to Polish letters.
        dane.setText(7, 1, QStringLiteral("A & B, łódź <x>"));
        dane.setNumber(7, 30, -1234.56);           // column AD
        // Written without the equals sign too; openpyxl shows it as =SUM(B2:B3).
        dane.setFormula(8, 2, QStringLiteral("SUM(B2:B3)"));
        dane.setColumnWidth(4, 9);
        // Found although the case differs: the sheet is called Usuwany.
        book.removeSheet(book.indexOf(QStringLiteral("usuwany")));
        book.addSheet(QStringLiteral("Nowy & ł"));
        // With Usuwany gone the order is Dane 0, Drugi 1 and the new sheet 2. The text repeats the
        // one in E2 and E3, for the shared string check at the end.
        book.sheet(2).setText(1, 1, QStringLiteral("same"));
        const QString saved = path(QStringLiteral("saved.xlsx"));
        QVERIFY2(book.save(saved, &error), qPrintable(error));

        RUN_OPENPYXL(read,
                     QStringLiteral(
                         "wb = openpyxl.load_workbook(open(sys.argv[1], 'rb')); ws = wb['Dane']\n"
                         "print(wb.sheetnames)\n"
                         "print(ws['A1'].value, ws['A1'].font.b, ws['B2'].value, ws['C2'].value, ws['D2'].value)\n"
                         "print(ws['B3'].number_format, ws.column_dimensions['B'].width, ws.column_dimensions['D'].width, ws.row_dimensions[2].height)\n"
                         "print(ws.merged_cells.ranges, ws['A5'].value)\n"
                         "print(ws['A7'].value, ws['AD7'].value, ws['B8'].value, ws.dimensions)\n"
                         "print(wb['Nowy & ł']['A1'].value, wb['Drugi']['A1'].value)\n"),
                     saved);
        // value() gives an empty string for a missing line, so output that is too short fails a
        // comparison instead of stopping on an index.
        const QStringList lines = read.split(QLatin1Char('\n'));
        QCOMPARE(lines.value(0), QStringLiteral("['Dane', 'Drugi', 'Nowy & ł']"));
        QCOMPARE(lines.value(1), QStringLiteral("Nagłówek True 12.5 =B2*2 True"));
        // The percent format, the width 21.5 and the height 30 come from the source; 9.0 is the
        // width set for column D here.
        QCOMPARE(lines.value(2), QStringLiteral("0.00% 21.5 9.0 30.0"));
        // Only the range and the end of the line are checked, which leaves open how openpyxl
        // prints its set of ranges.
        QVERIFY2(lines.value(3).contains(QLatin1String("A5:C5")) && lines.value(3).endsWith(QLatin1String("scalone")),
                 qPrintable(lines.value(3)));
        // The used area has grown to AD8: column 30 is 26 + 4, that is AD, and the formula went
        // into row 8.
        QCOMPARE(lines.value(4), QStringLiteral("A & B, łódź <x> -1234.56 =SUM(B2:B3) A1:AD8"));
        QCOMPARE(lines.value(5), QStringLiteral("same x"));

        // Equal texts share one string; the dropped sheet left nothing behind.
        zip::Reader zip;
        QVERIFY(zip.open(saved));
        const QString strings = QString::fromUtf8(zip.read(QStringLiteral("xl/sharedStrings.xml")));
        // Three cells hold this text, E2 and E3 of the first sheet and A1 of the new one, yet it
        // is stored once.
        QCOMPARE(strings.count(QLatin1String(">same<")), 1);
        // Every part is searched, since a sheet name can also stand outside the workbook part, for
        // example in the document properties.
        for (const QString& name : zip.names())
            QVERIFY2(!QString::fromUtf8(zip.read(name)).contains(QLatin1String("Usuwany")), qPrintable(name));
    }

    // Parts and sheet elements the model does not read are written back byte for byte.
    void unknownPartsPassThrough()
    {
        const QString source = path(QStringLiteral("pass.xlsx"));
        RUN_OPENPYXL(made,
                     QStringLiteral("wb = openpyxl.Workbook(); ws = wb.active; ws['A1'] = 1\n"
                                    "ws.print_options.gridLines = True; ws.freeze_panes = 'B2'\n"
                                    "wb.save(sys.argv[1])\n"),
                     source);
        // Add a part of our own beside what openpyxl wrote.
        const QString withExtra = path(QStringLiteral("pass2.xlsx"));
        {
            // The block ends the reader and the writer before the workbook opens the new file.
            zip::Reader in;
            QVERIFY(in.open(source));
            zip::Writer out(withExtra);
            // A zip cannot simply be given one more part here, so the whole package is copied
            // entry by entry and the extra part follows.
            for (const QString& name : in.names())
                QVERIFY(out.add(name, in.read(name)));
            QVERIFY(out.add(QStringLiteral("customXml/item1.xml"), QByteArray("<dane a=\"1\">ł</dane>")));
            QVERIFY(out.commit());
        }
        Workbook book;
        QVERIFY(book.load(withExtra));
        // An edit in the same sheet, so the checks below see foreign elements survive in a part
        // that really was changed.
        book.sheet(0).setNumber(2, 2, 5);
        const QString saved = path(QStringLiteral("pass3.xlsx"));
        QVERIFY(book.save(saved));

        zip::Reader before;
        zip::Reader after;
        QVERIFY(before.open(withExtra));
        QVERIFY(after.open(saved));
        // Compared as raw bytes: one part the model cannot know, and three that openpyxl wrote.
        for (const QString& name : {QStringLiteral("customXml/item1.xml"), QStringLiteral("xl/styles.xml"),
                                    QStringLiteral("xl/theme/theme1.xml"), QStringLiteral("docProps/core.xml")})
            QCOMPARE(after.read(name), before.read(name));
        const QString sheet = QString::fromUtf8(after.read(QStringLiteral("xl/worksheets/sheet1.xml")));
        QVERIFY(sheet.contains(QLatin1String("gridLines=\"1\"")));
        QVERIFY(sheet.contains(QLatin1String("topLeftCell=\"B2\"")));
        // B2 was filled next to A1, so the used area is written anew while the print options and
        // the frozen pane around it stay.
        QVERIFY(sheet.contains(QLatin1String("<dimension ref=\"A1:B2\"/>")));
    }

    void formulaReferencesMove_data()
    {
        QTest::addColumn<QString>("formula");
        QTest::addColumn<int>("rows");
        QTest::addColumn<int>("cols");
        QTest::addColumn<QString>("moved");
        QTest::newRow("relative") << "D7/E7" << 5 << 0 << "D12/E12";
        // Two rows down and one column right: $D7 moves only its row to $D9, D$7 only its column
        // to E$7, and $D$7 stays.
        QTest::newRow("absolute parts stay") << "$D7+D$7+$D$7" << 2 << 1 << "$D9+E$7+$D$7";
        // LOG10 looks like a cell address but is a function name before a bracket, so it stays,
        // while its argument A1 becomes B2.
        QTest::newRow("range and function") << "SUM(B2:C3)+LOG10(A1)" << 1 << 1 << "SUM(C3:D4)+LOG10(B2)";
        // A1 inside the quoted text and inside the quoted sheet name is left alone; only the real
        // reference B2 moves to B3.
        QTest::newRow("texts and sheet names") << "\"A1\"&'Arkusz A1'!B2" << 1 << 0 << "\"A1\"&'Arkusz A1'!B3";
        // One row up turns A2 into A1, but B1 would land in row 0, which does not exist.
        QTest::newRow("off the sheet") << "A2-B1" << -1 << 0 << "A1-#REF!";
    }
    void formulaReferencesMove()
    {
        QFETCH(QString, formula);
        QFETCH(int, rows);
        QFETCH(int, cols);
        QFETCH(QString, moved);
        QCOMPARE(moveFormula(formula, rows, cols), moved);
    }

    // The template report: header tags answered once, the data rows once per record, everything
    // else as the template has it.
    void templateReportFillsSections()
    {
        // The name ends in .xls although openpyxl writes the xlsx format, so the template must be
        // read by its content and not by its extension.
        const QString templ = path(QStringLiteral("qv_D2.xls"));
        // Tags have the form [section:tag]. Row 4 is the data row, with an italic cell, a set
        // height and a formula; row 5 sums it. The tag on the sheet Inny must survive, because
        // only the input sheet is filled.
        RUN_OPENPYXL(made,
                     QStringLiteral(
                         "from openpyxl.styles import Font\n"
                         "wb = openpyxl.Workbook(); ws = wb.active; ws.title = 'dochody'\n"
                         "ws['A1'] = 'Sprawozdanie na dzień'; ws['B1'] = '[1:1]'; ws['C1'] = '[1:2]'\n"
                         "ws['A3'] = 'Dział'; ws['B3'] = 'Kwota'\n"
                         "for c, t in zip('ABCD', ['[6:1]', '[6:2]', '[6:3]', '[6:4.0]']): ws[c + '4'] = t\n"
                         "ws['D4'].font = Font(italic=True); ws['E4'] = '=D4*2'; ws.row_dimensions[4].height = 20\n"
                         "ws['A5'] = 'Razem'; ws['D5'] = '=SUM(D4:D4)'\n"
                         "wb.create_sheet('Inny')['A1'] = '[6:1]'\n"
                         "wb.save(sys.argv[1])\n"),
                     templ);

        struct Row { QString dzial, rozdzial, par; double kwota; };
        const QList<Row> rows{{"600", "60016", "4300", 100.5}, {"750", "75023", "4210", 2000}, {"801", "80101", "4010", -3.25}};
        // No record is current until first() has run; answer() indexes rows with this value, so a
        // data tag asked too early or past the end would stop the test.
        int position = -1;
        QMap<QString, int> asked;
        TemplateReport report;
        report.templatePath = templ;
        // The template calls the sheet dochody; it is found regardless of case and takes the
        // output name in the result.
        report.inputSheet = QStringLiteral("DOCHODY");
        report.outputSheet = QStringLiteral("Dochody");
        report.dataSection = 6;
        // Both callbacks move the position and return true when there is no record left, so true
        // means the end and not success.
        report.first = [&] { position = 0; return position >= rows.size(); };
        report.next = [&] { ++position; return position >= rows.size(); };
        report.answer = [&](int section, const QString& tag) -> QString {
            // Counts each question, so that the checks after the run can tell how often a tag was
            // asked.
            ++asked[QStringLiteral("%1:%2").arg(section).arg(tag)];
            if (section == 1)
                return tag == QLatin1String("1") ? QStringLiteral("31 marca") : QStringLiteral("2019");
            const Row& r = rows.at(position);
            // The tag may carry a part after a dot: 4.0 gives 4 and so reaches the amount in the
            // default branch.
            const int n = int(tag.section(u'.', 0, 0).trimmed().toInt());
            switch (n) {
            case 1: return r.dzial;
            case 2: return r.rozdzial + QStringLiteral(" Drogi");
            case 3: return r.par;
            // Padded to sixteen places, so 2000 arrives as 2000.00 behind nine spaces; the report
            // must still store it as a number.
            default: return QString::asprintf("%16.2f", r.kwota);
            }
        };
        const QString out = path(QStringLiteral("wynik.xls"));
        QString error;
        QVERIFY2(report.run(out, &error), qPrintable(error));
        QCOMPARE(asked.value("1:1"), 1);
        QCOMPARE(asked.value("1:2"), 1);
        // Once for each of the three records, while the header tags above are asked once in all.
        QCOMPARE(asked.value("6:4.0"), 3);

        // The script passes an open file because openpyxl refuses a path that ends in .xls.
        RUN_OPENPYXL(read,
                     QStringLiteral(
                         "wb = openpyxl.load_workbook(open(sys.argv[1], 'rb')); print(wb.sheetnames); ws = wb['Dochody']\n"
                         "for r in ws.iter_rows(min_row=1, max_row=ws.max_row, values_only=True): print(r)\n"
                         "print(ws['D6'].font.i, ws.row_dimensions[6].height, wb['Inny']['A1'].value)\n"),
                     out);
        const QStringList lines = read.trimmed().split(QLatin1Char('\n'));
        // Answers that read as numbers become numbers (2019, 600, 4300), while "60016 Drogi" stays
        // a text. Template row 4 became rows 4 to 6, each formula following its own row, so the
        // total moved to row 7 and its SUM(D4:D4) widened to SUM(D4:D6). The last line shows the
        // italic font and the height 20 copied to the third record.
        const QStringList expected{
            "['Dochody', 'Inny']",
            "('Sprawozdanie na dzień', '31 marca', 2019, None, None)",
            "(None, None, None, None, None)",
            "('Dział', 'Kwota', None, None, None)",
            "(600, '60016 Drogi', 4300, 100.5, '=D4*2')",
            "(750, '75023 Drogi', 4210, 2000, '=D5*2')",
            "(801, '80101 Drogi', 4010, -3.25, '=D6*2')",
            "('Razem', None, None, '=SUM(D4:D6)', None)",
            "True 20.0 [6:1]",
        };
        QCOMPARE(lines, expected);
    }

    // FORMULA and poke read their text as if typed into the cell.
    void sessionReadsTextAsTyped_data()
    {
        QTest::addColumn<QString>("typed");
        // The kind travels as an int, which QTest can hold and print without registering the enum.
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("formula");
        QTest::newRow("number") << "12" << int(Cell::Kind::Number) << "12" << "";
        QTest::newRow("decimal comma") << " -1,5" << int(Cell::Kind::Number) << "-1.5" << "";
        // The formula is kept in the notation it was typed in, and with no computed value the cell
        // counts as empty.
        QTest::newRow("formula") << "=W1K1*2" << int(Cell::Kind::Empty) << "" << "W1K1*2";
        QTest::newRow("apostrophe keeps a text") << "'0012" << int(Cell::Kind::Text) << "0012" << "";
        QTest::newRow("text") << "§ 4300" << int(Cell::Kind::Text) << "§ 4300" << "";
        // An empty text has to wipe what the template put into the cell.
        QTest::newRow("empty clears") << "" << int(Cell::Kind::Empty) << "" << "";
    }
    void sessionReadsTextAsTyped()
    {
        QFETCH(QString, typed);
        QFETCH(int, kind);
        QFETCH(QString, shown);
        QFETCH(QString, formula);
        Workbook templ;
        templ.addSheet(QStringLiteral("Arkusz1"));
        Cell styled;
        // The target cell starts with an old text, so a command that does nothing cannot pass,
        // least of all in the row that clears the cell.
        styled.kind = Cell::Kind::Text;
        styled.text = QStringLiteral("stare");
        styled.style = 0;
        templ.sheet(0).setCell(2, 3, styled);
        const QString file = path(QStringLiteral("typed.xlsx"));
        QVERIFY(templ.save(file));

        Session session(Notation::W1K1);
        // NEW opens a copy made from the file, which the session names typed1 after the file's
        // base name.
        QVERIFY2(session.execute(QStringLiteral("[NEW(\"%1\")]").arg(file)), qPrintable(session.lastError()));
        // A quotation mark inside a command string is written twice, so typed text must have its
        // marks doubled first.
        QVERIFY(session.execute(QStringLiteral("[FORMULA(\"%1\",\"W2K3\")]").arg(QString(typed).replace(u'"', "\"\""))));
        // Taken as a value, not a reference, because the poke below writes to the same cell.
        const Cell viaFormula = session.book(QStringLiteral("typed1"))->sheet(0).cell(2, 3);
        // poke and request take no address and work on the selection, so the cell has to be
        // selected first.
        QVERIFY(session.execute(QStringLiteral("[SELECT(\"W2K3\")]")));
        QVERIFY(session.poke(typed));
        const Cell viaPoke = session.book(QStringLiteral("typed1"))->sheet(0).cell(2, 3);
        for (const Cell& c : {viaFormula, viaPoke}) {
            QCOMPARE(int(c.kind), kind);
            QCOMPARE(c.displayText(), shown);
            QCOMPARE(c.formula, formula);
            QCOMPARE(c.style, 0);
        }
        // A request gives back the shown text, so for a formula without a value it is empty.
        QCOMPARE(session.request(), shown);
        // The other notation is no address here.
        QVERIFY(!session.execute(QStringLiteral("[FORMULA(\"1\",\"R2C3\")]")));
    }

    void refusesWhatIsNoWorkbook()
    {
        QFile notZip(path(QStringLiteral("zly.xlsx")));
        QVERIFY(notZip.open(QIODevice::WriteOnly));
        notZip.write("to nie jest skoroszyt");
        notZip.close();
        const QString noWorkbook = path(QStringLiteral("pusty.xlsx"));
        {
            // A sound zip archive that lacks the parts of a workbook; it also serves as the bad
            // template below.
            zip::Writer w(noWorkbook);
            QVERIFY(w.add(QStringLiteral("a.txt"), "a"));
            QVERIFY(w.commit());
        }
        // Three different failures: bytes that are no zip, a zip that is no workbook, and a file
        // that does not exist.
        for (const QString& file : {notZip.fileName(), noWorkbook, path(QStringLiteral("brak.xlsx"))}) {
            Workbook book;
            QString error;
            QVERIFY(!book.load(file, &error));
            // The message has to name the file, so a user who opened several can tell which one
            // failed.
            QVERIFY2(error.contains(QFileInfo(file).fileName()), qPrintable(error));
            // A failed load leaves no sheets behind.
            QCOMPARE(book.sheetCount(), 0);
        }

        // Only the template path is set, as the run has to end on the template; it must not leave
        // an output file either.
        TemplateReport report;
        report.templatePath = noWorkbook;
        QString error;
        QVERIFY(!report.run(path(QStringLiteral("nic.xlsx")), &error));
        QVERIFY(!QFile::exists(path(QStringLiteral("nic.xlsx"))));
    }
};

TERAVO_TEST_MAIN(TestWorkbook, Core);
#include "tst_workbook.moc"
