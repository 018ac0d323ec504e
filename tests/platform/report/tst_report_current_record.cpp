// The print engine moves the data sets to the record being printed: a detail the program filters by
// its master's current record, a dictionary linked to the detail, and the program's variables read
// the printed records of both levels; the program's positions come back afterwards.

#include "ReportFixtures.h"
#include "TestMain.h"

#include "platform/db/datasets/MemTable.h"
#include "platform/report/Export.h"
#include "platform/report/Report.h"

#include <QtTest>

#include <memory>

namespace tst_report_current_record {

// Units (J), their chapters (JD: filtered by the program to the current unit) and chapter names
// (S_DZIAL: linked by the program to the current JD row).
struct Units {
    std::unique_ptr<db::MemTable> j = tableOf({QStringLiteral("ID_QV"), QStringLiteral("URZAD")},
                                            {{QStringLiteral("1"), QStringLiteral("Alfa")},
                                             {QStringLiteral("2"), QStringLiteral("Beta")},
                                             {QStringLiteral("3"), QStringLiteral("Gamma")}});
    std::unique_ptr<db::MemTable> jd = tableOf({QStringLiteral("ID_QV"), QStringLiteral("DZIAL")},
                                             {{QStringLiteral("1"), QStringLiteral("801")},
                                              {QStringLiteral("1"), QStringLiteral("852")},
                                              {QStringLiteral("2"), QStringLiteral("600")},
                                              {QStringLiteral("3"), QStringLiteral("801")},
                                              {QStringLiteral("3"), QStringLiteral("900")}});
    std::unique_ptr<db::MemTable> names = tableOf({QStringLiteral("DZIAL"), QStringLiteral("NAZWA")},
                                                {{QStringLiteral("600"), QStringLiteral("Transport")},
                                                 {QStringLiteral("801"), QStringLiteral("Oświata")},
                                                 {QStringLiteral("852"), QStringLiteral("Pomoc społeczna")},
                                                 {QStringLiteral("900"), QStringLiteral("Gospodarka komunalna")}});

    Units()
    {
        db::MemTable* master = j.get();
        jd->SetOnFilterRecord([master](db::DataSet& ds) {
            return ds.FieldByName(QStringLiteral("ID_QV")).AsString() == master->FieldByName(QStringLiteral("ID_QV")).AsString();
        });
        jd->SetFiltered(true);
        db::MemTable* detail = jd.get();
        j->AfterScroll = [detail](db::DataSet&) {
            detail->SetFiltered(false);
            detail->SetFiltered(true);
        };
        names->SetMasterSource(jd.get(), QStringLiteral("DZIAL"), QStringLiteral("DZIAL"));
    }
};

QStringList csvLines(const report::Report& r)
{
    return report::toCsv(r.prepared()).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
}

} // namespace tst_report_current_record

using namespace tst_report_current_record;

class TestReportCurrentRecord : public QObject {
    Q_OBJECT
private slots:
    void filteredDetailAndLinkedDictionary();
    void variablesReadMasterAndDetail();
    void failedPrepareRestoresPositions();
};

void TestReportCurrentRecord::filteredDetailAndLinkedDictionary()
{
    // No variable is asked anywhere: the engine itself must move the master (so that the program
    // re-filters the detail) and the detail (so that its dictionary follows).
    Units u;
    report::Report r;
    QVERIFY(r.loadTemplateText(QStringLiteral(
        "<report><page>"
        "<band type=\"masterData\" name=\"J\" dataSet=\"fsrJ\"><text x=\"0\" width=\"60\">[fsrJ.\"URZAD\"]</text></band>"
        "<band type=\"detailData\" name=\"JD\" dataSet=\"fsrJD\">"
        "<text x=\"0\" width=\"20\">[fsrJD.\"ID_QV\"]</text><text x=\"20\" width=\"20\">[fsrJD.\"DZIAL\"]</text>"
        "<text x=\"40\" width=\"80\">[S_DZIAL.\"NAZWA\"]</text></band>"
        "</page></report>")));
    r.registerDataSet(QStringLiteral("fsrJ"), u.j.get());
    r.registerDataSet(QStringLiteral("fsrJD"), u.jd.get());
    r.registerDataSet(QStringLiteral("S_DZIAL"), u.names.get());
    u.j->SetRecNo(2);
    QCOMPARE(u.jd->RecordCount(), 1);
    QVERIFY2(r.prepare(), qPrintable(r.error()));
    QCOMPARE(csvLines(r), (QStringList{QStringLiteral("Alfa"), QStringLiteral("1;801;Oświata"),
                                       QStringLiteral("1;852;Pomoc społeczna"), QStringLiteral("Beta"),
                                       QStringLiteral("2;600;Transport"), QStringLiteral("Gamma"),
                                       QStringLiteral("3;801;Oświata"), QStringLiteral("3;900;Gospodarka komunalna")}));
    // The program's positions: the master, the detail filtered by it, the dictionary following.
    QCOMPARE(u.j->RecNo(), 2);
    QCOMPARE(u.jd->RecordCount(), 1);
    QCOMPARE(u.jd->FieldByName(QStringLiteral("DZIAL")).AsString(), QStringLiteral("600"));
    QCOMPARE(u.names->FieldByName(QStringLiteral("NAZWA")).AsString(), QStringLiteral("Transport"));
}

void TestReportCurrentRecord::variablesReadMasterAndDetail()
{
    // The program answers variables from the data sets' current records, in every band that prints
    // while a record stands: the master band, the detail band, a group footer closing the master.
    Units u;
    report::Report r;
    QVERIFY(r.loadTemplateText(QStringLiteral(
        "<report><page>"
        "<band type=\"groupHeader\" name=\"G\" condition='fsrJ.\"ID_QV\"'><text x=\"0\" width=\"60\">N:[JEDNOSTKA]</text></band>"
        "<band type=\"masterData\" name=\"J\" dataSet=\"fsrJ\"><text x=\"0\" width=\"60\">J:[JEDNOSTKA]</text></band>"
        "<band type=\"detailData\" name=\"JD\" dataSet=\"fsrJD\"><text x=\"0\" width=\"60\">[JEDNOSTKA]/[DZIAL]</text></band>"
        "<band type=\"groupFooter\" name=\"F\"><text x=\"0\" width=\"60\">K:[JEDNOSTKA]/[DZIAL]</text></band>"
        "</page></report>")));
    r.registerDataSet(QStringLiteral("fsrJ"), u.j.get());
    r.registerDataSet(QStringLiteral("fsrJD"), u.jd.get());
    db::MemTable* j = u.j.get();
    db::MemTable* jd = u.jd.get();
    r.setVariableHandler([j, jd](const QString& name) -> QVariant {
        if (name == QLatin1String("JEDNOSTKA"))
            return j->FieldByName(QStringLiteral("URZAD")).AsString();
        if (name == QLatin1String("DZIAL"))
            return jd->FieldByName(QStringLiteral("DZIAL")).AsString();
        return {};
    });
    QVERIFY2(r.prepare(), qPrintable(r.error()));
    // The footer follows the master's last detail: the detail stands on it.
    QCOMPARE(csvLines(r), (QStringList{QStringLiteral("N:Alfa"), QStringLiteral("J:Alfa"), QStringLiteral("Alfa/801"),
                                       QStringLiteral("Alfa/852"), QStringLiteral("K:Alfa/852"),
                                       QStringLiteral("N:Beta"), QStringLiteral("J:Beta"), QStringLiteral("Beta/600"),
                                       QStringLiteral("K:Beta/600"),
                                       QStringLiteral("N:Gamma"), QStringLiteral("J:Gamma"), QStringLiteral("Gamma/801"),
                                       QStringLiteral("Gamma/900"), QStringLiteral("K:Gamma/900")}));
    QCOMPARE(u.j->RecNo(), 1);
    QCOMPARE(u.jd->FieldByName(QStringLiteral("DZIAL")).AsString(), QStringLiteral("801"));
}

void TestReportCurrentRecord::failedPrepareRestoresPositions()
{
    // A field unknown to the detail fails the report after the master has moved.
    Units u;
    report::Report r;
    QVERIFY(r.loadTemplateText(QStringLiteral(
        "<report><page>"
        "<band type=\"masterData\" name=\"J\" dataSet=\"fsrJ\"><text x=\"0\" width=\"60\">[fsrJ.\"URZAD\"]</text></band>"
        "<band type=\"detailData\" name=\"JD\" dataSet=\"fsrJD\" printIf='fsrJD.\"ID_QV\" = &apos;3&apos;'>"
        "<text x=\"0\" width=\"60\">[fsrJD.\"BRAK\"]</text></band>"
        "</page></report>")));
    r.registerDataSet(QStringLiteral("fsrJ"), u.j.get());
    r.registerDataSet(QStringLiteral("fsrJD"), u.jd.get());
    u.j->SetRecNo(1);
    u.jd->SetRecNo(2);
    QVERIFY(!r.prepare());
    QVERIFY2(r.error().contains(QStringLiteral("BRAK")), qPrintable(r.error()));
    QCOMPARE(u.j->RecNo(), 1);
    QCOMPARE(u.jd->RecordCount(), 2);
    QCOMPARE(u.jd->RecNo(), 2);
}

TERAVO_TEST_MAIN(TestReportCurrentRecord, Widgets);
#include "tst_report_current_record.moc"
