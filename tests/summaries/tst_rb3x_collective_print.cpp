// The templates of the Rb-3x collective printouts rendered to PDF and read back: the heading, the
// unit, the choice and the addressee, the summed paragraph rows and fixed rows with their wordings,
// and only the pages of the period's form.

#include "TestMain.h"
#include "TekstPdf.h"
#include "TestDatabases.h"
#include "tst_rb3x_collective_fixture.h"

#include "summaries/rb3x_collective/RBZestaw3xQV.h"

#include "framework/printing/SzablonyWydrukow.h"
#include "schema/creation/DaneStartowe.h"

#include <QTest>

#include <memory>

namespace zbiorowkiwydruktest {

using zbiorowkitest::Zbiorowki;

using testpdf::Linie;

// The printout of a type as pdftotext reads it, and the number of sheets.
QString Wydruk(Zbiorowki& z, const QString& typ, const QString& czesc, int* arkusze = nullptr)
{
    // Points the unit list at the fixture's current period before the printing module is created,
    // so the test must have chosen its period by now.
    z.ListaJednostek();
    TdtmRBZestawQV dm;
    dm.Typ = typ;
    dm.Czesc = czesc;
    // The same section and chapter are set for every type. They do not narrow the sums: the Rb-30
    // test also expects the amounts of chapter 70005, and the Rb-33 test those of section 900.
    dm.Dzial = QStringLiteral("700");
    dm.Rozdzial = QStringLiteral("70001");
    std::unique_ptr<TRBZestaw33QV> modul;
    // Rb-33 needs a second module built over this report, and it must be initialised and attached
    // before Drukuj runs. The other types print with Modul3x left unset.
    if (typ == QLatin1String("RB33")) {
        modul = std::make_unique<TRBZestaw33QV>(nullptr, &dm.Raport(), czesc);
        modul->Inicjuj();
        dm.Modul3x = modul.get();
    }
    // This text survives if Drukuj never reaches the callback, so the heading checks then fail
    // with a message that shows why.
    QString tekst = QStringLiteral("nie pokazano");
    // The report is read inside the callback, while it is at hand, and only plain text and a page
    // count leave it. The references to locals are valid because Drukuj is called within this
    // function.
    dm.PokazWydruk = [&](report::Report& r) {
        // The PDF joins "fi" into its ligature.
        tekst = testpdf::TekstPdf(r).replace(QChar(0xFB01), QStringLiteral("fi"));
        // Written only when a report is shown, so callers start their counter at 0 and a missing
        // printout fails the sheet check.
        if (arkusze)
            *arkusze = r.prepared().pageCount();
    };
    // The template name is assembled from the type: RB30 asks for qv_RB30Par.frf in the directory
    // set by initTestCase.
    dm.Drukuj(QStringLiteral("qv_") + typ + QStringLiteral("Par.frf"));
    // The Rb-33 module was declared after dm and is therefore destroyed first; clearing the
    // pointer keeps dm from holding an address that is already gone.
    dm.Modul3x = nullptr;
    return tekst;
}

// Each test fills a fresh fixture, prints through Wydruk and compares whole lines of the PDF text,
// so wording, number format and sums are checked together. The template directory is a setting of
// the whole run, made once before the tests and reset after them.
class TestRb3xCollectivePrint : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { UstawKatalogSzablonow(KatalogDanychProgramu() + QStringLiteral("/FRM")); }
    void cleanupTestCase() { UstawKatalogSzablonow(QString()); }
    void rb30_data();
    void rb30();
    void rb31_data() { testdb::addEngineRows(); }
    void rb31();
    void rb32i34_data() { testdb::addEngineRows(); }
    void rb32i34();
    void rb33_data();
    void rb33();
};

// Three periods on two engines give six rows. The last column holds the code and wording of the W
// row whose place differs between the forms; its first four characters must be the code, because
// the test cuts it there.
void TestRb3xCollectivePrint::rb30_data()
{
    QTest::addColumn<QString>("engine");
    QTest::addColumn<QString>("rok");
    QTest::addColumn<QString>("okres");
    QTest::addColumn<QString>("sekcjaC");
    for (const char* e : {"sqlite", "firebird"}) {
        const QString engine = QString::fromLatin1(e);
        QTest::addRow("%s 2014", e) << engine << "14" << "1" << "W044 Zobowiązania wymagalne";
        QTest::addRow("%s 2011", e) << engine << "11" << "1" << "W040 Zobowiązania i inne rozliczenia";
        QTest::addRow("%s 2005 Q2", e) << engine << "05" << "2" << "W050 Zobowiązania i inne rozliczenia";
    }
}

// Two Rb-30 reports summed into each section of the period's form, the summary report left out.
void TestRb3xCollectivePrint::rb30()
{
    QFETCH(QString, engine);
    QFETCH(QString, rok);
    QFETCH(QString, okres);
    QFETCH(QString, sekcjaC);
    // Stands before the fixture is built, so an engine that is not available skips the row instead
    // of failing in the constructor.
    TESTDB_SKIP_UNAVAILABLE(engine);
    Zbiorowki z(engine, rok, okres);
    // The two ordinary subtypes share symbol and section and differ in chapter, so a correct sum
    // has to reach across chapters. The third row, with IVAL4 -1, is the summary.
    const int p1 = z.Plan(QStringLiteral("RB30"), QStringLiteral("A1"), QStringLiteral("700"), QStringLiteral("70001"));
    const int p2 = z.Plan(QStringLiteral("RB30"), QStringLiteral("A1"), QStringLiteral("700"), QStringLiteral("70005"));
    const int ps = z.Plan(QStringLiteral("RB30"), QStringLiteral("A1"), QStringLiteral("700"), QStringLiteral("70000"), -1);
    // "W044 Zobowiązania wymagalne" gives "W044", which is split again into letter and number for
    // the line search at the end.
    const QString kodC = sekcjaC.left(4);
    // Both reports receive these rows, so each expected amount is twice the one given here:
    // 1000.10 prints as 2 000,20 and 900.05 as 1 800,10.
    const QList<zbiorowkitest::Wiersz> wiersze{{"G", "083", "0", 1000.10, 900.05, 0}, {"H", "1", "", 1000.10, 900.05, 0},
                                              {"M", "401", "0", 600, 550.5, 10},   {"N", "1", "", 600, 550.5, 10},
                                              {"U", "202", "", 50, 40, 0},           {"W", "010", "", 12.34, 56.78, 0}};
    // The W rows of all three forms are stored whatever the period, so the data does not reveal
    // which one is expected; the choice has to come from the form.
    z.Sprawozdanie(QStringLiteral("RB30"), p1, wiersze + QList<zbiorowkitest::Wiersz>{{"W", "040", "", 1, 2, 0}, {"W", "050", "", 1, 2, 0},
                                                                                      {"W", "044", "", 1, 2, 0}});
    z.Sprawozdanie(QStringLiteral("RB30"), p2, wiersze + QList<zbiorowkitest::Wiersz>{{"W", "040", "", 1, 2, 0}, {"W", "050", "", 1, 2, 0},
                                                                                      {"W", "044", "", 1, 2, 0}});
    // The amounts are large enough to show at once if the summary were counted: row 083 would read
    // 11 999,20 instead of 2 000,20.
    z.Sprawozdanie(QStringLiteral("RB30"), ps, {{"G", "083", "0", 9999, 9999, 0}, {"H", "1", "", 9999, 9999, 0}});
    int arkusze = 0;
    const QString t = Wydruk(z, QStringLiteral("RB30"), QStringLiteral("A1"), &arkusze);
    QCOMPARE(arkusze, 3);
    QVERIFY2(t.contains(QStringLiteral("ZESTAWIENIE ZBIORCZE SPRAWOZDAŃ Rb-30")), qPrintable(t));
    // Three matches on three sheets, so the unit's heading is expected on every sheet and not just
    // the first.
    QCOMPARE(t.count(QStringLiteral("Jednostka: Zakład Gospodarki Komunalnej")), 3);
    QVERIFY(t.contains(QStringLiteral("Symbol: A1 Dział: 700 Rozdział: 70001")));
    QVERIFY(t.contains(QStringLiteral("Adresat: Regionalna Izba Obrachunkowa")));
    // Comparing with a one-element list also demands that there is a single such line, so two
    // unsummed rows would fail. The third amount is expected for year 05 alone; here it is 0,00
    // because both R5 values are zero.
    QCOMPARE(Linie(t, QStringLiteral(" 083 ")), QStringList{QStringLiteral("G 083 0 2 000,20 1 800,10") +
                                                           (rok == QLatin1String("05") ? QStringLiteral(" 0,00") : QString())});
    QCOMPARE(Linie(t, QStringLiteral("Razem przychody")), QStringList{QStringLiteral("H Razem przychody 2 000,20 1 800,10") +
                                                                      (rok == QLatin1String("05") ? QStringLiteral(" 0,00") : QString())});
    // Here R5 is not zero, so the 05 form proves that the column is summed: 10 + 10 gives 20,00.
    // The other forms must end after 1 101,00 although the same R5 values are stored.
    QCOMPARE(Linie(t, QStringLiteral("Razem koszty")), QStringList{QStringLiteral("N Razem koszty 1 200,00 1 101,00") +
                                                                   (rok == QLatin1String("05") ? QStringLiteral(" 20,00") : QString())});
    // This section has two amounts in all the forms tested, so no third one is added for year 05.
    QCOMPARE(Linie(t, QStringLiteral("U 202 ")), QStringList{QStringLiteral("U 202 - dotacje celowe 100,00 80,00")});
    QCOMPARE(Linie(t, QStringLiteral("W 010 ")), QStringList{QStringLiteral("W 010 Środki pieniężne (w tym środki w kasie) 24,68 113,56")});
    // For "W044 Zobowiązania wymagalne" the search text is "W 044 " and the expected line "W 044
    // Zobowiązania wymagalne 2,00 4,00", from 1 + 1 and 2 + 2.
    QCOMPARE(Linie(t, kodC.left(1) + u' ' + kodC.mid(1) + u' '), QStringList{kodC.left(1) + u' ' + sekcjaC.mid(1) + QStringLiteral(" 2,00 4,00")});
}

// Rb-31: the result and state sections with the wordings of the 2005 form.
void TestRb3xCollectivePrint::rb31()
{
    QFETCH(QString, engine);
    TESTDB_SKIP_UNAVAILABLE(engine);
    // Takes the fixture's default period, year 11 and period 1.
    Zbiorowki z(engine);
    const int p1 = z.Plan(QStringLiteral("RB31"), QStringLiteral("B2"), QStringLiteral("700"), QStringLiteral("70001"));
    const int p2 = z.Plan(QStringLiteral("RB31"), QStringLiteral("B2"), QStringLiteral("700"), QStringLiteral("70002"));
    // The two reports hold different amounts, so printing one of them twice could not pass for
    // their sum. S 100 adds 5.5 + 0.5 and 4.4 + 0.6, which must print as 6,00 and 5,00.
    z.Sprawozdanie(QStringLiteral("RB31"), p1, {{"G", "083", "0", 10, 9, 0}, {"S", "100", "", 5.5, 4.4, 0}, {"W", "094", "", 1, 1, 0}});
    z.Sprawozdanie(QStringLiteral("RB31"), p2, {{"G", "083", "0", 20, 19, 0}, {"S", "100", "", 0.5, 0.6, 0}, {"W", "094", "", 2, 2, 0}});
    int arkusze = 0;
    const QString t = Wydruk(z, QStringLiteral("RB31"), QStringLiteral("B2"), &arkusze);
    QCOMPARE(arkusze, 3);
    QVERIFY2(t.contains(QStringLiteral("ZESTAWIENIE ZBIORCZE SPRAWOZDAŃ Rb-31")), qPrintable(t));
    QVERIFY(t.contains(QStringLiteral("gospodarstw pomocniczych")));
    // The sums are 10 + 20 and 9 + 19.
    QCOMPARE(Linie(t, QStringLiteral(" 083 ")), QStringList{QStringLiteral("G 083 0 30,00 28,00")});
    QCOMPARE(Linie(t, QStringLiteral("S 100 ")), QStringList{QStringLiteral("S 100 Wynik finansowy brutto (H - N) 6,00 5,00")});
    QCOMPARE(Linie(t, QStringLiteral("W 094 ")), QStringList{QStringLiteral("W 094 Zobowiązania z tytułu zakupu dóbr i usług 3,00 3,00")});
}

// Rb-32 and Rb-34 print the same layout: Rb-34 from its own table, with its own wordings.
void TestRb3xCollectivePrint::rb32i34()
{
    QFETCH(QString, engine);
    TESTDB_SKIP_UNAVAILABLE(engine);
    Zbiorowki z(engine, QStringLiteral("14"), QStringLiteral("2"));
    const int p32 = z.Plan(QStringLiteral("RB32"), QStringLiteral("A1"), QStringLiteral("700"), QStringLiteral("70001"));
    // The Rb-34 plan rows carry no symbol, which is why Wydruk is given an empty choice for them
    // below.
    const int p34a = z.Plan(QStringLiteral("RB34"), QString(), QStringLiteral("700"), QStringLiteral("70001"));
    const int p34b = z.Plan(QStringLiteral("RB34"), QString(), QStringLiteral("700"), QStringLiteral("70005"));
    // The RB32 amounts differ from the RB34 ones for the same paragraph, so reading the wrong
    // table would show: 7,00 here against 70,01 there.
    z.Sprawozdanie(QStringLiteral("RB32"), p32, {{"M", "430", "0", 7, 6, 0}, {"W", "020", "", 8, 9, 0}});
    z.Sprawozdanie(QStringLiteral("RB34"), p34a, {{"M", "430", "0", 70, 60, 0}, {"W", "022", "", 1.5, 2.5, 0}});
    // The tiny amounts check that the sum keeps its last digits: 70 + 0.01 prints as 70,01 and 60
    // + 0.02 as 60,02.
    z.Sprawozdanie(QStringLiteral("RB34"), p34b, {{"M", "430", "0", 0.01, 0.02, 0}, {"W", "022", "", 1.5, 2.5, 0}});

    int arkusze = 0;
    QString t = Wydruk(z, QStringLiteral("RB32"), QStringLiteral("A1"), &arkusze);
    QCOMPARE(arkusze, 3);
    QVERIFY2(t.contains(QStringLiteral("ZESTAWIENIE ZBIORCZE SPRAWOZDAŃ Rb-32")), qPrintable(t));
    QCOMPARE(Linie(t, QStringLiteral(" 430 ")), QStringList{QStringLiteral("M 430 0 7,00 6,00")});
    QCOMPARE(Linie(t, QStringLiteral("W 020 ")), QStringList{QStringLiteral("W 020 Należności 8,00 9,00")});

    // No counter is passed, so the number of sheets is checked for Rb-32 alone.
    t = Wydruk(z, QStringLiteral("RB34"), QString());
    QVERIFY2(t.contains(QStringLiteral("ZESTAWIENIE ZBIORCZE SPRAWOZDAŃ Rb-34")), qPrintable(t));
    QCOMPARE(Linie(t, QStringLiteral(" 430 ")), QStringList{QStringLiteral("M 430 0 70,01 60,02")});
    QCOMPARE(Linie(t, QStringLiteral("W 022 ")), QStringList{QStringLiteral("W 022 Odsetki od należności niezapłaconych w terminie (nieobjęte odpisem aktualizującym) 3,00 5,00")});
}

// The expected sheet count is part of the data because the form depends on the period: four sheets
// for year 10, two for the last quarter of year 09.
void TestRb3xCollectivePrint::rb33_data()
{
    QTest::addColumn<QString>("engine");
    QTest::addColumn<QString>("rok");
    QTest::addColumn<QString>("okres");
    QTest::addColumn<int>("arkusze");
    for (const char* e : {"sqlite", "firebird"}) {
        const QString engine = QString::fromLatin1(e);
        QTest::addRow("%s 2010 form", e) << engine << "10" << "1" << 4;
        QTest::addRow("%s 2009 Q4", e) << engine << "09" << "4" << 2;
    }
}

// Rb-33 of fund A1 beside fund B2: the 2010 pages read the sums KODPAR and KOD position, the X and
// Y paragraphs; the earlier form its two pages.
void TestRb3xCollectivePrint::rb33()
{
    QFETCH(QString, engine);
    QFETCH(QString, rok);
    QFETCH(QString, okres);
    QFETCH(int, arkusze);
    TESTDB_SKIP_UNAVAILABLE(engine);
    Zbiorowki z(engine, rok, okres);
    // Fund B2 shares chapter 90001 with the first A1 report, so only the symbol can keep its
    // amounts out.
    const int a1 = z.Plan(QStringLiteral("RB33"), QStringLiteral("A1"), QStringLiteral("900"), QStringLiteral("90001"));
    const int a2 = z.Plan(QStringLiteral("RB33"), QStringLiteral("A1"), QStringLiteral("900"), QStringLiteral("90002"));
    const int b = z.Plan(QStringLiteral("RB33"), QStringLiteral("B2"), QStringLiteral("900"), QStringLiteral("90001"));
    // The R5 of 1 in this report must not appear: the expected 097 and total lines end after the
    // second amount.
    z.Sprawozdanie(QStringLiteral("RB33"), a1,
                   {{"G", "097", "0", 3, 2, 1}, {"H", "1", "", 3, 2, 1}, {"W", "010", "", 3, 4, 0}, {"X", "201", "0", 1.25, 2, 0}});
    // With the report above, paragraph 097 gives 3 + 4 and 2 + 3, W 010 gives 3 + 1 and 4 + 1, and
    // X 201 gives 1.25 + 0.75 and 2 + 1.
    z.Sprawozdanie(QStringLiteral("RB33"), a2,
                   {{"G", "097", "0", 4, 3, 0}, {"H", "1", "", 4, 3, 0}, {"W", "010", "", 1, 1, 0}, {"X", "201", "0", 0.75, 1, 0}});
    z.Sprawozdanie(QStringLiteral("RB33"), b,
                   {{"G", "097", "0", 500, 500, 0}, {"H", "1", "", 500, 500, 0}, {"W", "010", "", 300, 300, 0}, {"Y", "300", "0", 7, 7, 0}});
    int n = 0;
    const QString t = Wydruk(z, QStringLiteral("RB33"), QStringLiteral("A1"), &n);
    QCOMPARE(n, arkusze);
    QVERIFY2(t.contains(QStringLiteral("ZESTAWIENIE ZBIORCZE SPRAWOZDAŃ Rb-33")), qPrintable(t));
    // Tied to the expected sheet count, so the heading must appear once per sheet in both forms.
    QCOMPARE(t.count(QStringLiteral("Jednostka: Zakład Gospodarki Komunalnej")), arkusze);
    QCOMPARE(Linie(t, QStringLiteral(" 097 ")), QStringList{QStringLiteral("G 097 0 7,00 5,00")});
    QCOMPARE(Linie(t, QStringLiteral("Razem przychody")), QStringList{QStringLiteral("H Razem przychody 7,00 5,00")});
    QCOMPARE(Linie(t, QStringLiteral("W 010 ")), QStringList{QStringLiteral("W 010 Środki pieniężne (w tym środki w kasie) 4,00 5,00")});
    // Only the 2010 form has the receivables and liabilities by paragraph.
    QCOMPARE(Linie(t, QStringLiteral("X 201")), rok == QLatin1String("10") ? QStringList{QStringLiteral("X 201 0 2,00 3,00")} : QStringList{});
    // Catches both the Y 300 row and the W 010 amounts of fund B2. The search covers the whole
    // text, so new A1 data must not contain these digits in a row; 3,00 is harmless because of its
    // comma.
    QVERIFY(!t.contains(QStringLiteral("300")));
}

} // namespace zbiorowkiwydruktest

using zbiorowkiwydruktest::TestRb3xCollectivePrint;

TERAVO_TEST_MAIN(TestRb3xCollectivePrint, Widgets);

#include "tst_rb3x_collective_print.moc"
