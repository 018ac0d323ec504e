// The printouts of the summaries by paragraph groups: each template rendered on fixture data to PDF
// and read back, exactly the chosen pages, the fourth digit's name of the row printed, and each
// statement run once per print.

#include "TekstPdf.h"
#include "TestDatabases.h"
#include "TestMain.h"
#include "tst_paragraph_groups_fixture.h"

#include "framework/printing/SzablonyWydrukow.h"
#include "schema/creation/DaneStartowe.h"

#include <QTemporaryDir>
#include <QTest>

namespace tst_paragraph_groups_print {

using grptest::Zestaw;

using testpdf::Linie;

QString Tekst(TdtmGrPZestaw& dm, const QString& strona, int* arkusze = nullptr)
{
    if (!dm.PrzygotujWydruk(strona))
        return QStringLiteral("nie przygotowano");
    const QString t = testpdf::TekstPdf(dm.Raport());
    if (arkusze)
        *arkusze = dm.Raport().prepared().pageCount();
    dm.ZamknijQry();
    return t;
}

// Units 101 and 102 with incomes and expenditures; Rb-50 rows of unit 101.
void Dane(Zestaw& z)
{
    z.Podstawa();
    z.Grupa(11, QStringLiteral("W"), QStringLiteral("W01"), QStringLiteral("Wynagrodzenia"), {QStringLiteral("075")});
    z.Sprawozdanie(QStringLiteral("D2"), 101, {{"801", "80101", "075", "0", 100.10, 50.05}, {"801", "80101", "092", "1", 20.20, 10.00}});
    z.Sprawozdanie(QStringLiteral("D2"), 102, {{"801", "80104", "083", "1", 3.00, 3.00}});
    z.Sprawozdanie(QStringLiteral("W2"), 101, {{"801", "80101", "075", "1", 700.00, 650.50}, {"801", "80101", "083", "0", 10, 10}});
    z.Sprawozdanie(QStringLiteral("RB50"), 101, {{"801", "80101", "075", "0", 44.40, 22.20, "D", "G"}, {"801", "80101", "075", "0", 9, 9, "W", "G"}});
}

class TestParagraphGroupsPrint : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { UstawKatalogSzablonow(KatalogDanychProgramu() + QStringLiteral("/FRM")); }
    void cleanupTestCase() { UstawKatalogSzablonow(QString()); }
    void szablony_data();
    void szablony();
    void wszystkieStrony_data();
    void wszystkieStrony();
    void kolejnosc1_data() { testdb::addEngineRows(); }
    void kolejnosc1();
    void brakSzablonu_data() { testdb::addEngineRows(); }
    void brakSzablonu();
    void czwartaCyfraDrugiegoWydruku_data() { testdb::addEngineRows(); }
    void czwartaCyfraDrugiegoWydruku();
};

void TestParagraphGroupsPrint::szablony_data()
{
    QTest::addColumn<QString>("engine");
    QTest::addColumn<QString>("strona");
    QTest::addColumn<bool>("rb50");
    QTest::addColumn<int>("kolejnosc");
    QTest::addColumn<bool>("plan");
    QTest::addColumn<QStringList>("widac");
    for (const QString& e : {QStringLiteral("sqlite"), QStringLiteral("firebird")}) {
        QTest::addRow("%s D order 0", qPrintable(e))
            << e << QStringLiteral("D") << false << 0 << false
            << QStringList{QStringLiteral("ZESTAWIENIE DOCHODÓW WEDŁUG OPISÓWEK"), QStringLiteral("sprawozdania Rb-27S"),
                           QStringLiteral("za okres od początku roku do dnia 31 marca roku 2011"),
                           QStringLiteral("Kolejność: dział - rozdział - jednostka - paragraf"), QStringLiteral("Dział 801 Oświata i wychowanie"),
                           QStringLiteral("§ 0921 Pozostałe odsetki - Cyfra jeden dochodów 20,20 10,00"),
                           QStringLiteral("Razem jednostka: Szkoła nr 1 120,30 60,05"), QStringLiteral("RAZEM 123,30 63,05")};
        QTest::addRow("%s W order 2 plan", qPrintable(e))
            << e << QStringLiteral("W") << false << 2 << true
            << QStringList{QStringLiteral("ZESTAWIENIE WYDATKÓW WEDŁUG OPISÓWEK"), QStringLiteral("Kolejność: dział - jednostka - grupa"),
                           QStringLiteral("801 Szkoła nr 1 710,00 660,50"), QStringLiteral("Grupa W01 Wynagrodzenia 700,00 650,50"),
                           QStringLiteral("RAZEM 710,00 660,50")};
        QTest::addRow("%s W order 3", qPrintable(e))
            << e << QStringLiteral("W") << false << 3 << false
            << QStringList{QStringLiteral("Kolejność: dział - jednostka - 4 cyfra paragrafu"), QStringLiteral("Wymagalne z lat"),
                           QStringLiteral("4 cyfra 1 Cyfra jeden wydatków 700,00 650,50"), QStringLiteral("Razem dział 710,00 660,50")};
        QTest::addRow("%s Rb-50 incomes order 0", qPrintable(e))
            << e << QStringLiteral("D") << true << 0 << false
            << QStringList{QStringLiteral("ZESTAWIENIE DOCHODÓW WEDŁUG OPISÓWEK"), QStringLiteral("sprawozdania Rb-50 - gmina"),
                           QStringLiteral("Szkoła nr 1"), QStringLiteral("RAZEM 44,40 22,20")};
    }
}

// Each template renders the chosen order's page alone, with headings, names and sums.
void TestParagraphGroupsPrint::szablony()
{
    QFETCH(QString, engine);
    QFETCH(QString, strona);
    QFETCH(bool, rb50);
    QFETCH(int, kolejnosc);
    QFETCH(bool, plan);
    QFETCH(QStringList, widac);
    TESTDB_SKIP_UNAVAILABLE(engine);
    Zestaw z(engine);
    Dane(z);
    TdtmGrPZestaw dm;
    WyborStronyGrPZestaw& w = dm.Wybor(strona);
    w.Rb50 = rb50;
    w.Gmina = rb50;
    w.Kolejnosc = kolejnosc;
    w.PlanIWykonanie = plan;
    int arkusze = 0;
    const QString t = Tekst(dm, strona, &arkusze);
    for (const QString& s : widac)
        QVERIFY2(t.contains(s), qPrintable(s + QStringLiteral("\n---\n") + t));
    QCOMPARE(arkusze, 1);
    QCOMPARE(t.count(QStringLiteral("Kolejność:")), 1);
    QCOMPARE(z.odp.texts(), QStringList{});
}

void TestParagraphGroupsPrint::wszystkieStrony_data()
{
    QTest::addColumn<QString>("engine");
    QTest::addColumn<QString>("strona");
    QTest::addColumn<bool>("rb50");
    QTest::addColumn<bool>("plan");
    for (const QString& e : {QStringLiteral("sqlite"), QStringLiteral("firebird")})
        for (const QString& st : {QStringLiteral("D"), QStringLiteral("W")})
            for (int zrodlo = 0; zrodlo < 3; ++zrodlo)
                QTest::addRow("%s %s %s", qPrintable(e), qPrintable(st), zrodlo == 0 ? "full" : zrodlo == 1 ? "plan" : "Rb-50")
                    << e << st << (zrodlo == 2) << (zrodlo == 1);
}

// Every page of every template renders on the fixture: the order's pages alone, each with the
// unit's name and the total, the descriptions in the font size chosen.
void TestParagraphGroupsPrint::wszystkieStrony()
{
    QFETCH(QString, engine);
    QFETCH(QString, strona);
    QFETCH(bool, rb50);
    QFETCH(bool, plan);
    TESTDB_SKIP_UNAVAILABLE(engine);
    Zestaw z(engine);
    Dane(z);
    TdtmGrPZestaw dm;
    WyborStronyGrPZestaw& w = dm.Wybor(strona);
    w.Rb50 = rb50;
    w.Gmina = rb50;
    w.PlanIWykonanie = plan;
    w.Czcionka = plan ? QStringLiteral("9") : QString();
    const QString razem = rb50 ? (strona == QLatin1String("D") ? QStringLiteral("RAZEM 44,40 22,20") : QStringLiteral("RAZEM 9,00 9,00"))
                               : (strona == QLatin1String("D") ? QStringLiteral("RAZEM 123,30 63,05") : QStringLiteral("RAZEM 710,00 660,50"));
    const char* kolejnosci[] = {"dział - rozdział - jednostka - paragraf", "dział - rozdział - jednostka - grupa - paragraf",
                                "dział - jednostka - grupa", "dział - jednostka - 4 cyfra paragrafu"};
    for (int k = 0; k < 4; ++k) {
        w.Kolejnosc = k;
        QVERIFY(dm.PrzygotujWydruk(strona));
        int opisy = 0;
        for (const report::PageSetup& p : dm.Raport().templ().pages())
            for (const report::Band& b : p.bands)
                for (const report::ReportObject& o : b.objects)
                    if (o.name.startsWith(QLatin1String("Opis"))) {
                        ++opisy;
                        QCOMPARE(o.font.size, plan ? 9.0 : 7.0);
                    }
        QVERIFY(opisy > 0);
        const QString t = testpdf::TekstPdf(dm.Raport());
        const int arkusze = dm.Raport().prepared().pageCount();
        dm.ZamknijQry();
        const int stron = k == 1 ? 3 : 1;
        QCOMPARE(arkusze, stron);
        QCOMPARE(t.count(QStringLiteral("Kolejność: ") + QString::fromUtf8(kolejnosci[k])), stron);
        QCOMPARE(t.count(QStringLiteral("Kolejność:")), stron);
        QVERIFY2(t.contains(QStringLiteral("Szkoła nr 1")), qPrintable(t));
        QVERIFY2(t.count(razem) == stron, qPrintable(razem + u'\n' + t));
    }
    QCOMPARE(z.odp.texts(), QStringList{});
}

// Order 1 prints its three pages (units with groups, recapitulations per chapter and unit and per
// unit), and runs each of its nine statements once for the whole print; without the paragraph
// lines the sums stay.
void TestParagraphGroupsPrint::kolejnosc1()
{
    QFETCH(QString, engine);
    TESTDB_SKIP_UNAVAILABLE(engine);
    Zestaw z(engine);
    Dane(z);
    TdtmGrPZestaw dm;
    dm.WyborD.Kolejnosc = 1;
    int arkusze = 0;
    const QString t = Tekst(dm, QStringLiteral("D"), &arkusze);
    QCOMPARE(arkusze, 3);
    QCOMPARE(dm.LiczbaWykonanychZapytan(), 9);
    QCOMPARE(t.count(QStringLiteral("Kolejność: dział - rozdział - jednostka - grupa - paragraf")), 3);
    QVERIFY2(t.contains(QStringLiteral("(rekapitulacja wg działów i jednostek)")), qPrintable(t));
    QVERIFY(t.contains(QStringLiteral("(rekapitulacja wg jednostek)")));
    // Group 1 holds 075 and 092 of unit 101, group 2 only 092; 083 of unit 102 belongs to none.
    QCOMPARE(Linie(t, QStringLiteral("Grupa G01 Z majątku")).size(), 3);
    QVERIFY2(Linie(t, QStringLiteral("Grupa G01 Z majątku")).first().endsWith(QStringLiteral("120,30 60,05")), qPrintable(t));
    QVERIFY(Linie(t, QStringLiteral("Grupa G02 Pozostałe")).first().endsWith(QStringLiteral("20,20 10,00")));
    QVERIFY(Linie(t, QStringLiteral("§ 0831 Wpływy z usług")).first().endsWith(QStringLiteral("3,00 3,00")));
    QCOMPARE(Linie(t, QStringLiteral("RAZEM 123,30 63,05")).size(), 3);
    QCOMPARE(Linie(t, QStringLiteral("Przedszkole nr 2")).size(), 3);
    // Without the paragraph lines the groups still print with their sums.
    dm.WyborD.DrukujParagrafy = false;
    const QString bez = Tekst(dm, QStringLiteral("D"));
    QVERIFY(!bez.contains(QStringLiteral("§ 0750")));
    QCOMPARE(Linie(bez, QStringLiteral("RAZEM 123,30 63,05")).size(), 3);
    QCOMPARE(dm.LiczbaWykonanychZapytan(), 18);
    // Order 0 leaves its paragraph lines out too, and its totals still count every row.
    dm.WyborD.Kolejnosc = 0;
    const QString bez0 = Tekst(dm, QStringLiteral("D"));
    QVERIFY(!bez0.contains(QStringLiteral("§ 0750")));
    QVERIFY2(bez0.contains(QStringLiteral("Razem jednostka: Szkoła nr 1 120,30 60,05")), qPrintable(bez0));
    QVERIFY(bez0.contains(QStringLiteral("RAZEM 123,30 63,05")));
}

// The fourth digit's name is that of the row printed, also on the first row of a following print
// of the other side, whose dictionary gives the same digit another name.
void TestParagraphGroupsPrint::czwartaCyfraDrugiegoWydruku()
{
    QFETCH(QString, engine);
    TESTDB_SKIP_UNAVAILABLE(engine);
    Zestaw z(engine);
    Dane(z);
    TdtmGrPZestaw dm;
    dm.WyborD.NazwaPar = 1;
    dm.WyborW.NazwaPar = 1;
    const QString d = Tekst(dm, QStringLiteral("D"));
    QVERIFY2(Linie(d, QStringLiteral("§ 0750")).first().contains(QStringLiteral("Cyfra zero dochodów")), qPrintable(d));
    QVERIFY(Linie(d, QStringLiteral("§ 0921")).first().contains(QStringLiteral("Cyfra jeden dochodów")));
    // The expenditures' first row has the digit the incomes' last row had.
    const QString w = Tekst(dm, QStringLiteral("W"));
    QVERIFY2(Linie(w, QStringLiteral("§ 0751")).first().contains(QStringLiteral("Cyfra jeden wydatków")), qPrintable(w));
    QVERIFY(!w.contains(QStringLiteral("dochodów")));
}

// A missing template is told by its name and nothing is prepared.
void TestParagraphGroupsPrint::brakSzablonu()
{
    QFETCH(QString, engine);
    TESTDB_SKIP_UNAVAILABLE(engine);
    Zestaw z(engine);
    Dane(z);
    QTemporaryDir pusty;
    UstawKatalogSzablonow(pusty.path());
    TdtmGrPZestaw dm;
    const bool ok = dm.PrzygotujWydruk(QStringLiteral("W"));
    UstawKatalogSzablonow(KatalogDanychProgramu() + QStringLiteral("/FRM"));
    QVERIFY(!ok);
    QVERIFY2(z.odp.texts().join(u'|').contains(QStringLiteral("qv_ZestawGrP_W.frf")), qPrintable(z.odp.texts().join(u'|')));
    QVERIFY(dm.Raport().templ().isEmpty());
    dm.ZamknijQry();
}

} // namespace tst_paragraph_groups_print

using tst_paragraph_groups_print::TestParagraphGroupsPrint;

TERAVO_TEST_MAIN(TestParagraphGroupsPrint, Widgets);

#include "tst_paragraph_groups_print.moc"
