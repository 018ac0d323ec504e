// The print of the comparison of two periods: each template rendered to PDF over fixture reports
// and read back, the headings, the unit, both sides' amounts, the section rows, the comparison
// columns and a row present on one side only.

#include "TestMain.h"
#include "TekstPdf.h"
#include "TestDatabases.h"
#include "tst_period_comparison_fixture.h"

#include "platform/report/Report.h"

#include <QDir>
#include <QTest>

namespace tst_period_comparison_print {

using namespace porownanietest;

using testpdf::Linie;

// Drives the comparison form without showing it: fixture rows go in first, then the type, the two
// periods, the check, the data and the print are taken in that order, and the PDF text is compared
// line by line. It runs once for each engine and report type, four runs in all.
class TestPeriodComparisonPrint : public QObject {
    Q_OBJECT
private slots:
    void wydruk_data();
    void wydruk();
};

void TestPeriodComparisonPrint::wydruk_data()
{
    QTest::addColumn<QString>("engine");
    QTest::addColumn<QString>("typ");
    QTest::addColumn<QString>("tytul");
    QTest::addColumn<QStringList>("wiersze");   // lines holding the section and the paragraphs
    for (const char* e : {"sqlite", "firebird"}) {
        const QString engine = QString::fromLatin1(e);
        // The columns are R1, R4 and R9 of the earlier period, R1 and R4 of the later one, then
        // the R4 difference and percentage: 330 - 880 = -550 and 330 / 880 = 37,50 %.
        QTest::addRow("%s D", e) << engine << "D" << "ZESTAWIENIE ANALITYCZNO-PORÓWNAWCZE DOCHODÓW"
                                 << QStringList{"756 75615 Razem 1 100,00 880,00 875,00 1 320,00 330,00 -550,00 37,50",
                                                "0310 1 100,00 880,00 875,00 1 200,00 300,00 -580,00 34,09",
                                                "0311 120,00 30,00 30,00"};
        // The expenditure print has no R9 column, so 875,00 is missing here although the fixture
        // stores it for both types.
        QTest::addRow("%s W", e) << engine << "W" << "ZESTAWIENIE ANALITYCZNO-PORÓWNAWCZE WYDATKÓW"
                                 << QStringList{"756 75615 Razem 1 100,00 880,00 1 320,00 330,00 -550,00 37,50",
                                                "0310 1 100,00 880,00 1 200,00 300,00 -580,00 34,09",
                                                "0311 120,00 30,00 30,00"};
    }
}

void TestPeriodComparisonPrint::wydruk()
{
    QFETCH(QString, engine);
    QFETCH(QString, typ);
    QFETCH(QString, tytul);
    QFETCH(QStringList, wiersze);
    TESTDB_SKIP_UNAVAILABLE(engine);
    Porownanie p(engine);
    p.ListaJednostek();
    p.Okres(QStringLiteral("10"), QStringLiteral("4"));
    p.Okres(QStringLiteral("11"), QStringLiteral("1"));
    p.Sprawozdanie(typ, QStringLiteral("10"), QStringLiteral("4"),
                   {{"756", "75615", "031", "0", 1100.0, 880.0, 875.0}, {"756", "75615", "", "", 1100.0, 880.0, 875.0, "1"}});
    // Paragraph 0311 exists in this period alone, so its line has no earlier amounts and no
    // percentage, and its difference is the whole 30,00. R9 is left null.
    p.Sprawozdanie(typ, QStringLiteral("11"), QStringLiteral("1"),
                   {{"756", "75615", "031", "0", 1200.0, 300.0}, {"756", "75615", "031", "1", 120.0, 30.0},
                    {"756", "75615", "", "", 1320.0, 330.0, {}, "1"}});
    TPorownajOkresyForm f;
    f.UstawTypPorownania(typ);
    // Both periods must already be in OKRESD, since Wybierz returns false when either list cannot
    // locate its row.
    QVERIFY(Wybierz(f, QStringLiteral("10"), QStringLiteral("4"), QStringLiteral("11"), QStringLiteral("1")));
    QVERIFY(f.SprawdzOkresy());
    QVERIFY(f.OtworzDane());
    report::Report raport;
    QVERIFY(f.PrzygotujWydruk(raport));
    const QString t = testpdf::TekstPdf(raport);
    QVERIFY2(t.contains(tytul), qPrintable(t));
    QVERIFY2(t.contains(QStringLiteral("jednostki: Szkoła Łąkowa")), qPrintable(t));
    QVERIFY2(t.contains(QStringLiteral("okres porównywany: IV kwartał 2010 — okres bieżący: I kwartał 2011")), qPrintable(t));
    // The expected list has one element, so a second line found for the same text fails the test
    // as well.
    QCOMPARE(Linie(t, QStringLiteral("Razem")), QStringList{wiersze[0]});
    QCOMPARE(Linie(t, QStringLiteral("0310")), QStringList{wiersze[1]});
    QCOMPARE(Linie(t, QStringLiteral("0311")), QStringList{wiersze[2]});
    QVERIFY(raport.prepared().pageCount() == 1);
    // The data is closed here because the same form opens it again for the missing template.
    f.ZamknijDane();

    // A missing template is told and nothing is loaded.
    UstawKatalogSzablonow(QDir::tempPath() + QStringLiteral("/brak-szablonow-porownania"));
    report::Report brak;
    QVERIFY(f.OtworzDane());
    QVERIFY(!f.PrzygotujWydruk(brak));
    // The folder changed above is set again by the fixture's destructor, also when a check ends
    // the test early.
    QVERIFY2(p.odp.last().tekst.startsWith(QStringLiteral("Brak pliku definiującego wydruk")), qPrintable(p.odp.last().tekst));
}

} // namespace tst_period_comparison_print

using tst_period_comparison_print::TestPeriodComparisonPrint;

TERAVO_TEST_MAIN(TestPeriodComparisonPrint, Widgets);

#include "tst_period_comparison_print.moc"
