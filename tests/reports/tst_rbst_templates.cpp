// The Rb-ST printouts over the shipped templates: each layout's template, plain and signed, exact and
// rounded, renders the form's head with the unit and the addressee, the captions of its period, the
// amounts of a small report and the control code.

#include "TestMain.h"
#include "TekstPdf.h"
#include "WydrukTestowy.h"

#include "framework/printing/SzablonyWydrukow.h"
#include "framework/store/TabelePamieci.h"

#include "platform/db/datasets/MemTable.h"
#include "platform/report/Report.h"

#include <QtTest>

namespace wydruk_rbst {

// A unit's Rb-ST as the entry window hands it to the printout: the header and the one row, exact
// or rounded, with a remark.
struct WydrukRbST {
    // The two tables are declared before the report, so they are destroyed after it: the report
    // holds pointers to both from registerDataSet and must never outlive them.
    db::MemTable naglowek, wiersz;
    report::Report raport;
    QHash<QString, QVariant> zmienne;

    WydrukRbST(const QString& rok, bool zaokraglony)
    {
        wydruktest::UtworzNaglowek(naglowek, rok, QStringLiteral("4"));
        UtworzTabelePamieci(wiersz, QStringLiteral("QVRBST"));
        wiersz.CreateTable();
        // In both sets ROG is the sum of RVEK and RQV: 13 + 5 = 18, and 1234567.89 + 55.55 =
        // 1234623.44. The rounded set holds whole numbers alone, so a printed decimal part can
        // come only from the template's format.
        const QList<double> kwoty = zaokraglony ? QList<double>{13, 2, 3, 4, 5, 18, 7, 8}
                                                : QList<double>{1234567.89, 25000.5, 1500.05, 40.4, 55.55, 1234623.44, 480000, 9.99};
        wydruktest::Dodaj(wiersz, {{"IDSPRAW", 7},
                                   {"RVEK", kwoty[0]}, {"RN", kwoty[1]}, {"RD", kwoty[2]}, {"RR", kwoty[3]},
                                   {"RQV", kwoty[4]}, {"ROG", kwoty[5]}, {"RFP", kwoty[6]}, {"RDW", kwoty[7]},
                                   {"UWAGI", "Środki przekazane 31 grudnia"}});
        raport.registerDataSet(QStringLiteral("frDBDataSet1"), &naglowek);
        raport.registerDataSet(QStringLiteral("frDBDataSet2"), &wiersz);
        zmienne = wydruktest::ZmienneWydruku(true);
        // Set for exact printouts as well, though the exact rows expect "w złotych z groszami" on
        // the page.
        zmienne.insert(QStringLiteral("jednostkaKwot"), QStringLiteral("w tysiącach złotych"));
        // The handler keeps this, so the object has to stay where it was built while the report is
        // in use. A name not in zmienne yields an invalid QVariant.
        raport.setVariableHandler([this](const QString& nazwa) { return zmienne.value(nazwa); });
    }
};

} // namespace wydruk_rbst

class TestRbstTemplates : public QObject {
    Q_OBJECT

private slots:
    // Runs once before the first row, since each row names its template by bare file name.
    void initTestCase() { wydruktest::UzyjSzablonowProgramu(); }
    void cleanupTestCase() { UstawKatalogSzablonow(QString()); }

    void printout_data()
    {
        // Each row streams its values in the order of these columns and with their types. The
        // texts of jest have to appear in the printout, those of brak must not.
        QTest::addColumn<QString>("szablon");
        QTest::addColumn<QString>("rok");
        QTest::addColumn<bool>("zaokraglony");
        QTest::addColumn<QStringList>("jest");
        QTest::addColumn<QStringList>("brak");
        // Expected in all the rows, whatever the layout; the remark among them comes from UWAGI of
        // the amounts row, not from the header.
        const QStringList glowa{"Rb-ST", "ROCZNE SPRAWOZDANIE O STANIE", "ŚRODKÓW NA RACHUNKACH BANKOWYCH",
                                "Szkoła Podstawowa nr 1 w Zielonej", "12345678500017", "Wydział Finansowy Urzędu",
                                "według stanu na dzień 30 czerwca 2019 r.", "Środki przekazane 31 grudnia", "A1B2C3D4 Korekta Nr 1"};
        const QStringList podpisy{"Anna Nowak", "Jan Kowalski"};
        const QStringList epodpisy{"podpisane elektronicznie", "Ewa Lis", "Piotr Wrona"};
        // These captions tell the layouts apart, mainly by the article of law they cite; a row can
        // list another layout's captions under brak to prove that the right template was loaded.
        const QStringList pierwszy{"I. Stan środków na rachunku bieżącym", "(art.191 ust. 2 i 4", "III. OGÓŁEM (I+II)",
                                   "dochodów własnych jednostek budżetowych"};
        const QStringList drugi{"Stan środków na rachunku budżetu", "(art.191 ust. 1a i 2", "funduszy pomocowych"};
        const QStringList trzeci{"(art. 263 ust. 1 ustawy"};
        const QStringList czwarty{"(art. 263 ust. 6 ustawy", "Informacja o stanie środków"};
        // RVEK, RN, RD and RFP, with thousands parted and a decimal comma: 25000.5 has to come out
        // as 25 000,50.
        const QStringList dokladne{"w złotych z groszami", "1 234 567,89", "25 000,50", "1 500,05", "480 000,00"};
        // RR, RQV, ROG and RDW, asked of the plain first layout; some of them return under brak in
        // later layouts.
        const QStringList dokladnePierwszy{"40,40", "55,55", "1 234 623,44", "9,99"};
        // "w tym: 13" is also the beginning of "w tym: 13,00", so each rounded row lists 13,00
        // under brak too.
        const QStringList zaokraglone{"w tysiącach złotych", "w tym: 13"};
        QTest::newRow("first layout") << "qv_frSprST.frf" << "06" << false << glowa + podpisy + pierwszy + dokladne + dokladnePierwszy
                                      << QStringList{"podpisane elektronicznie", "(art. 263"};
        QTest::newRow("first layout signed") << "qv_frSprST_epodpis.frf" << "06" << false << glowa + epodpisy + pierwszy + dokladne
                                             << QStringList{"Anna Nowak"};
        // 55,55 is RQV and 9,99 is RDW: the row data still holds both, but this layout must not
        // print them.
        QTest::newRow("2008") << "qv_frSprST_2007.frf" << "08" << false << glowa + podpisy + drugi + dokladne
                              << QStringList{"III. OGÓŁEM", "dochodów własnych", "55,55", "9,99"};
        QTest::newRow("2008 signed") << "qv_frSprST_2007_epodpis.frf" << "09" << false << glowa + epodpisy + drugi << QStringList{};
        QTest::newRow("2010") << "qv_frSprST_2010.frf" << "12" << false << glowa + podpisy + trzeci + dokladne
                              << QStringList{"(art.191", "III. OGÓŁEM"};
        QTest::newRow("2010 signed") << "qv_frSprST_2010_epodpis.frf" << "13" << false << glowa + epodpisy + trzeci << QStringList{};
        // The 2010 layout cites ust. 1 of the same article 263, so the paragraph number is what
        // separates the two; 40,40 is RR.
        QTest::newRow("2014") << "qv_frSprST_2014.frf" << "19" << false << glowa + podpisy + czwarty + dokladne
                              << QStringList{"(art.191", "(art. 263 ust. 1", "40,40"};
        QTest::newRow("2014 signed") << "qv_frSprST_2014_epodpis.frf" << "19" << false << glowa + epodpisy + czwarty << QStringList{};
        QTest::newRow("rounded first layout") << "qv_frSprST_1.frf" << "06" << true << glowa + podpisy + pierwszy + zaokraglone
                                              << QStringList{"w złotych z groszami", "13,00"};
        QTest::newRow("rounded first layout signed") << "qv_frSprST_1_epodpis.frf" << "06" << true
                                                     << glowa + epodpisy + pierwszy + zaokraglone << QStringList{"13,00"};
        // One template serves the later layouts, and the captions of all three are expected
        // together although the year is 14.
        QTest::newRow("rounded later layouts") << "qv_frSprST_1_2007.frf" << "14" << true
                                               << glowa + podpisy + drugi + trzeci + czwarty + zaokraglone << QStringList{"13,00"};
        QTest::newRow("rounded later layouts signed") << "qv_frSprST_1_2007_epodpis.frf" << "14" << true
                                                      << glowa + epodpisy + czwarty + zaokraglone << QStringList{"13,00"};
    }
    void printout()
    {
        QFETCH(QString, szablon);
        QFETCH(QString, rok);
        QFETCH(bool, zaokraglony);
        QFETCH(QStringList, jest);
        QFETCH(QStringList, brak);
        wydruk_rbst::WydrukRbST w(rok, zaokraglony);
        // A template that fails to load ends the row here with the report's own message, before
        // any text is looked for.
        QVERIFY2(wydruktest::Wczytaj(w.raport, szablon), qPrintable(w.raport.templateError().message));
        // The check reads the text of the rendered PDF, so it covers data, variables and number
        // formats as they reach the page.
        wydruktest::SprawdzTekst(testpdf::TekstPdf(w.raport), jest, brak);
    }
};

TERAVO_TEST_MAIN(TestRbstTemplates, Widgets);
#include "tst_rbst_templates.moc"
