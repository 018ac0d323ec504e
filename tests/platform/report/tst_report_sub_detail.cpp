// A band read once per record of a detail band: units, their chapters and the chapters' sections,
// each level filtered by the program from its parent's current record; group headers and footers
// around the third level, its link fields, its totals and a group of columns in it.

#include "ReportFixtures.h"
#include "TestMain.h"

#include "platform/db/datasets/MemTable.h"
#include "platform/report/Export.h"
#include "platform/report/Report.h"

#include <QtTest>

#include <memory>

namespace tst_report_sub_detail {

// Text fields; KWOTA is a number.
std::unique_ptr<db::MemTable> table(const QStringList& fields, const QList<QStringList>& rows)
{
    return tableOf(fields, rows, {QStringLiteral("KWOTA")});
}

QString value(db::DataSet& ds, const char* field) { return ds.FieldByName(QString::fromLatin1(field)).AsString(); }

// Units (J), their chapters (JD) and the chapters' sections (JDR). The program filters JD by the
// current unit in J's AfterScroll and JDR by the current chapter in JD's AfterScroll only: moving
// J re-selects JD without scrolling it, so JDR follows a chapter only once JD scrolls onto it.
// P: the paragraphs across.
struct Units {
    std::unique_ptr<db::MemTable> j = table({QStringLiteral("ID_QV"), QStringLiteral("URZAD")},
                                            {{QStringLiteral("1"), QStringLiteral("Alfa")}, {QStringLiteral("2"), QStringLiteral("Beta")}});
    std::unique_ptr<db::MemTable> jd = table({QStringLiteral("ID_QV"), QStringLiteral("DZIAL")},
                                             {{QStringLiteral("1"), QStringLiteral("801")},
                                              {QStringLiteral("1"), QStringLiteral("852")},
                                              {QStringLiteral("2"), QStringLiteral("801")},
                                              {QStringLiteral("2"), QStringLiteral("900")}});
    std::unique_ptr<db::MemTable> jdr = table({QStringLiteral("ID_QV"), QStringLiteral("DZIAL"), QStringLiteral("ROZDZIAL")},
                                              {{QStringLiteral("1"), QStringLiteral("801"), QStringLiteral("80101")},
                                               {QStringLiteral("1"), QStringLiteral("801"), QStringLiteral("80104")},
                                               {QStringLiteral("1"), QStringLiteral("852"), QStringLiteral("85202")},
                                               {QStringLiteral("2"), QStringLiteral("801"), QStringLiteral("80101")},
                                               {QStringLiteral("2"), QStringLiteral("801"), QStringLiteral("80195")},
                                               {QStringLiteral("2"), QStringLiteral("900"), QStringLiteral("90001")}});
    std::unique_ptr<db::MemTable> p = table({QStringLiteral("PAR")}, {{QStringLiteral("075")}, {QStringLiteral("083")}});

    Units()
    {
        db::MemTable *unit = j.get(), *chapter = jd.get(), *section = jdr.get();
        jd->SetOnFilterRecord([unit](db::DataSet& ds) { return value(ds, "ID_QV") == value(*unit, "ID_QV"); });
        jd->SetFiltered(true);
        jdr->SetOnFilterRecord([chapter](db::DataSet& ds) {
            return value(ds, "ID_QV") == value(*chapter, "ID_QV") && value(ds, "DZIAL") == value(*chapter, "DZIAL");
        });
        jdr->SetFiltered(true);
        auto refilter = [](db::MemTable* t) {
            return [t](db::DataSet&) {
                t->SetFiltered(false);
                t->SetFiltered(true);
            };
        };
        j->AfterScroll = refilter(chapter);
        jd->AfterScroll = refilter(section);
    }
};

QStringList csvLines(const report::Report& r)
{
    return report::toCsv(r.prepared()).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
}

class TestReportSubDetail : public QObject {
    Q_OBJECT
private slots:
    void templateErrors_data();
    void templateErrors();
    void thirdLevelFollowsSecondLevelRecord();
    void groupsAroundLinkedSubDetail();
};

void TestReportSubDetail::templateErrors_data()
{
    QTest::addColumn<QString>("bands");
    QTest::newRow("first") << QStringLiteral("<band type=\"subDetailData\" dataSet=\"c\"/>");
    QTest::newRow("under a master") << QStringLiteral("<band type=\"masterData\" dataSet=\"a\"/>\n<band type=\"subDetailData\" dataSet=\"c\"/>");
    QTest::newRow("under the previous master's detail")
        << QStringLiteral("<band type=\"masterData\" dataSet=\"a\"/><band type=\"detailData\" dataSet=\"b\"/>"
                          "<band type=\"masterData\" dataSet=\"d\"/>\n<band type=\"subDetailData\" dataSet=\"c\"/>");
    QTest::newRow("no data set")
        << QStringLiteral("<band type=\"masterData\" dataSet=\"a\"/><band type=\"detailData\" dataSet=\"b\"/>\n<band type=\"subDetailData\"/>");
}

void TestReportSubDetail::templateErrors()
{
    QFETCH(QString, bands);
    const report::TemplateError error = report::Template::check(QStringLiteral("<report><page>") + bands + QStringLiteral("</page></report>"));
    QVERIFY(!error.isEmpty());
    QCOMPARE(error.line, bands.count(u'\n') + 1);
    QVERIFY2(error.message.contains(bands.contains(QLatin1String("dataSet=\"c\"")) ? QStringLiteral("detailData") : QStringLiteral("dataSet")),
             qPrintable(error.message));
}

void TestReportSubDetail::thirdLevelFollowsSecondLevelRecord()
{
    // No band reads JDR's records by link fields: which sections print depends only on where JD
    // stands. The program's variable and the columns across read the section being printed; LINE#
    // counts the sections of each chapter.
    Units u;
    report::Report r;
    QVERIFY(r.loadTemplateText(QStringLiteral(
        "<report><page orientation=\"landscape\">"
        "<band type=\"masterData\" name=\"J\" dataSet=\"fsrJ\"><text x=\"0\" width=\"60\">[fsrJ.\"URZAD\"]</text></band>"
        "<band type=\"detailData\" name=\"JD\" dataSet=\"fsrJD\"><text x=\"0\" width=\"20\">[fsrJD.\"DZIAL\"]</text></band>"
        "<band type=\"subDetailData\" name=\"JDR\" dataSet=\"fsrJDR\">"
        "<text x=\"0\" width=\"10\">[LINE#]</text><text x=\"10\" width=\"30\">[fsrJDR.\"ROZDZIAL\"]/[SEKCJA]</text>"
        "<columns dataSet=\"P\" x=\"40\" width=\"30\"><text x=\"0\" width=\"30\">[P.\"PAR\"]:[SEKCJA]</text></columns></band>"
        "<band type=\"detailData\" name=\"JN\" dataSet=\"fsrJN\"><text x=\"0\" width=\"60\">koniec [fsrJN.\"URZAD\"]</text></band>"
        "</page></report>")));
    // A second detail of the master after the sub-detail hangs on the master again.
    auto tail = table({QStringLiteral("URZAD")}, {{QStringLiteral("x")}});
    r.registerDataSet(QStringLiteral("fsrJ"), u.j.get());
    r.registerDataSet(QStringLiteral("fsrJD"), u.jd.get());
    r.registerDataSet(QStringLiteral("fsrJDR"), u.jdr.get());
    r.registerDataSet(QStringLiteral("fsrJN"), tail.get());
    r.registerDataSet(QStringLiteral("P"), u.p.get());
    db::MemTable* section = u.jdr.get();
    r.setVariableHandler([section](const QString& name) -> QVariant {
        return name == QLatin1String("SEKCJA") ? QVariant(value(*section, "ROZDZIAL")) : QVariant();
    });
    // The program stands on Alfa's first chapter and its second section.
    u.jdr->SetRecNo(2);
    QCOMPARE(value(*u.jdr, "ROZDZIAL"), QStringLiteral("80104"));
    QVERIFY2(r.prepare(), qPrintable(r.error()));
    QCOMPARE(csvLines(r), (QStringList{QStringLiteral("Alfa"), QStringLiteral("801"),
                                       QStringLiteral("1;80101/80101;075:80101;083:80101"),
                                       QStringLiteral("2;80104/80104;075:80104;083:80104"),
                                       QStringLiteral("852"), QStringLiteral("1;85202/85202;075:85202;083:85202"),
                                       QStringLiteral("koniec x"),
                                       QStringLiteral("Beta"), QStringLiteral("801"),
                                       QStringLiteral("1;80101/80101;075:80101;083:80101"),
                                       QStringLiteral("2;80195/80195;075:80195;083:80195"),
                                       QStringLiteral("900"), QStringLiteral("1;90001/90001;075:90001;083:90001"),
                                       QStringLiteral("koniec x")}));
    // Back where the program stood, each level re-selected for its parent's record.
    QCOMPARE(u.j->RecNo(), 1);
    QCOMPARE(u.jd->RecNo(), 1);
    QCOMPARE(u.jdr->RecordCount(), 2);
    QCOMPARE(u.jdr->RecNo(), 2);
    QCOMPARE(value(*u.jdr, "ROZDZIAL"), QStringLiteral("80104"));

    // Standing on Beta's second chapter, which the engine's first move (to Alfa) re-selects away.
    u.j->SetRecNo(2);
    u.jd->SetRecNo(2);
    QVERIFY2(r.prepare(), qPrintable(r.error()));
    QCOMPARE(csvLines(r).size(), 14);
    QCOMPARE(u.j->RecNo(), 2);
    QCOMPARE(value(*u.jd, "DZIAL"), QStringLiteral("900"));
    QCOMPARE(u.jdr->RecordCount(), 1);
    QCOMPARE(value(*u.jdr, "ROZDZIAL"), QStringLiteral("90001"));
}

void TestReportSubDetail::groupsAroundLinkedSubDetail()
{
    // Chapters, their sections by link fields, the sections' paragraphs by link fields in groups of
    // their first digit: the group header stands before its first paragraph, the footer after its
    // last with the group's total; the footer after the groups closes the section.
    auto d = table({QStringLiteral("DZIAL")}, {{QStringLiteral("801")}, {QStringLiteral("852")}});
    auto dr = table({QStringLiteral("DZIAL"), QStringLiteral("ROZDZIAL")},
                    {{QStringLiteral("801"), QStringLiteral("80101")},
                     {QStringLiteral("801"), QStringLiteral("80104")},
                     {QStringLiteral("852"), QStringLiteral("85202")}});
    auto par = table({QStringLiteral("ROZDZIAL"), QStringLiteral("PAR"), QStringLiteral("KWOTA")},
                     {{QStringLiteral("80101"), QStringLiteral("4010"), QStringLiteral("10")},
                      {QStringLiteral("80101"), QStringLiteral("4110"), QStringLiteral("2.5")},
                      {QStringLiteral("80101"), QStringLiteral("6050"), QStringLiteral("100")},
                      {QStringLiteral("80104"), QStringLiteral("4210"), QStringLiteral("7")},
                      {QStringLiteral("85202"), QStringLiteral("3110"), QStringLiteral("1")}});
    report::Report r;
    QVERIFY(r.loadTemplateText(QStringLiteral(
        "<report><page>"
        "<band type=\"masterData\" name=\"D\" dataSet=\"d\"><text x=\"0\" width=\"60\">[d.\"DZIAL\"]</text></band>"
        "<band type=\"detailData\" name=\"R\" dataSet=\"dr\" masterFields=\"DZIAL\" detailFields=\"DZIAL\">"
        "<text x=\"0\" width=\"60\">[dr.\"ROZDZIAL\"]</text></band>"
        "<band type=\"groupHeader\" name=\"GH\" condition='COPY(p.\"PAR\", 1, 1)'><text x=\"0\" width=\"60\">grupa [COPY(p.\"PAR\", 1, 1)]</text></band>"
        "<band type=\"subDetailData\" name=\"P\" dataSet=\"p\" masterFields=\"ROZDZIAL\" detailFields=\"ROZDZIAL\">"
        "<text x=\"0\" width=\"20\">[LINE#]</text><text x=\"20\" width=\"20\">[p.\"PAR\"]</text><text x=\"40\" width=\"20\">[SUM(p.\"KWOTA\")]</text></band>"
        "<band type=\"groupFooter\" name=\"GF\"><text x=\"0\" width=\"60\">razem [SUM(p.\"KWOTA\")]</text></band>"
        "<band type=\"groupFooter\" name=\"RF\"><text x=\"0\" width=\"60\">sekcja [dr.\"ROZDZIAL\"] [SUM(p.\"KWOTA\", P)]</text></band>"
        "</page></report>")));
    r.registerDataSet(QStringLiteral("d"), d.get());
    r.registerDataSet(QStringLiteral("dr"), dr.get());
    r.registerDataSet(QStringLiteral("p"), par.get());
    r.registerFunction(QStringLiteral("COPY"), [](const QVariantList& a) -> QVariant {
        return a.value(0).toString().mid(a.value(1).toInt() - 1, a.value(2).toInt());
    });
    QVERIFY2(r.prepare(), qPrintable(r.error()));
    QCOMPARE(csvLines(r), (QStringList{QStringLiteral("801"), QStringLiteral("80101"), QStringLiteral("grupa 4"),
                                       QStringLiteral("1;4010;10"), QStringLiteral("2;4110;12,5"), QStringLiteral("razem 12,5"),
                                       QStringLiteral("grupa 6"), QStringLiteral("3;6050;112,5"), QStringLiteral("razem 100"),
                                       QStringLiteral("sekcja 80101 112,5"),
                                       QStringLiteral("80104"), QStringLiteral("grupa 4"), QStringLiteral("1;4210;119,5"),
                                       QStringLiteral("razem 7"), QStringLiteral("sekcja 80104 7"),
                                       QStringLiteral("852"), QStringLiteral("85202"), QStringLiteral("grupa 3"),
                                       QStringLiteral("1;3110;120,5"), QStringLiteral("razem 1"), QStringLiteral("sekcja 85202 1")}));
}

} // namespace tst_report_sub_detail

using tst_report_sub_detail::TestReportSubDetail;

TERAVO_TEST_MAIN(TestReportSubDetail, Widgets);
#include "tst_report_sub_detail.moc"
