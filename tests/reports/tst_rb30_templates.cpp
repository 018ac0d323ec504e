// The Rb-30 printouts over the shipped templates: every quarter from 2004 maps both print names to a
// file that loads, and each layout prints, from its own pages, the unit, a paragraph row, the
// control number, the working capital row and the footer.

#include "TestMain.h"
#include "Rb3xWydrukTestowy.h"
#include "TestDatabases.h"

#include "reports/rb3x/FrmInpRB30QV.h"

#include "framework/printing/SzablonyWydrukow.h"

#include "platform/db/datasets/MemTable.h"
#include "platform/report/Report.h"

#include <QtTest>

namespace wydruk_rb30 {

const QString kRb30 = QStringLiteral("qv_frSprRB30.frf");

} // namespace wydruk_rb30

using rb3xwydruk::Sekcja;
using wydruk_rb30::kRb30;

class tst_Rb30Templates : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { wydruktest::UzyjSzablonowProgramu(); }
    void cleanupTestCase() { UstawKatalogSzablonow(QString()); }

    void everyPeriodHasItsTemplate()
    {
        wydruktest::SprawdzSzablonyOkresow(QStringLiteral("sqlite"), {kRb30, NazwaZEpodpisem(kRb30)},
                                           // "qv_frSprRB30_5.frf" shares its start with "_2017" and loses to it.
                                           {"qv_frSprRB30_2009.frf", "qv_frSprRB30_2017.frf", "qv_frSprRB30_2018.frf",
                                            "qv_frSprRB30_epodpis_2017.frf"},
                                           2004);
    }

    // The layout's pages print the parts of its period: the 2005 layout's part C has W080, the
    // earlier one's W050; both the unit, paragraph 083, the control number, W070 and the footer.
    void printout_data()
    {
        QTest::addColumn<bool>("postac2005");
        QTest::addColumn<QString>("jest");
        QTest::addColumn<QString>("brak");
        QTest::newRow("2005 layout") << true << QStringLiteral("W080") << QStringLiteral("W050");
        QTest::newRow("earlier layout") << false << QStringLiteral("W050") << QStringLiteral("W080");
    }
    void printout()
    {
        QFETCH(bool, postac2005);
        QFETCH(QString, jest);
        QFETCH(QString, brak);
        db::MemTable naglowek, uwagi;
        wydruktest::UtworzNaglowek(naglowek, QStringLiteral("19"), QStringLiteral("2"));
        wydruktest::UtworzUwagi(uwagi);
        Sekcja g(QStringLiteral("G"), QStringLiteral("083"), 1234.5, 1000);
        Sekcja h(QStringLiteral("H"), QStringLiteral("76615"), 1234.5, 1000);
        Sekcja w070(QStringLiteral("W"), QStringLiteral("070"), 4321.25, 77);
        Sekcja w080(QStringLiteral("W"), QStringLiteral("080"), 8, 8);
        Sekcja w050(QStringLiteral("W"), QStringLiteral("050"), 5, 5);
        report::Report raport;
        QVERIFY(wydruktest::Wczytaj(raport, kRb30));
        std::vector<std::unique_ptr<Sekcja>> puste;
        for (const QString& n : TfrmInpRB30QV::ZbioryWydruku()) {
            puste.push_back(std::make_unique<Sekcja>(QString(), QString(), 0, 0));
            puste.back()->t.EmptyTable();
            raport.registerDataSet(n, &puste.back()->t);
        }
        raport.registerDataSet(QStringLiteral("frDBDataSetM"), &puste.front()->t);
        raport.registerDataSet(QStringLiteral("frDBDataSet1"), &naglowek);
        raport.registerDataSet(QStringLiteral("frDBDataSetUwagi"), &uwagi);
        raport.registerDataSet(QStringLiteral("frDBDataSetaG"), &g.t);
        raport.registerDataSet(QStringLiteral("frRB30H"), &h.t);
        raport.registerDataSet(QStringLiteral("frRB30W070"), &w070.t);
        raport.registerDataSet(QStringLiteral("frRB30W080"), &w080.t);
        raport.registerDataSet(QStringLiteral("frRB30W050"), &w050.t);
        const QHash<QString, QVariant> zmienne = wydruktest::ZmienneWydruku(true);
        raport.setVariableHandler([&zmienne](const QString& nazwa) { return zmienne.value(nazwa); });
        QCOMPARE(raport.templ().pageCount(), 7);
        TfrmInpRB30QV::UstawStronyWydruku(raport.templ(), postac2005);
        const QString t = testpdf::TekstPdf(raport);
        wydruktest::SprawdzTekst(t, {"Szkoła Podstawowa nr 1 w Zielonej", "0830", "1 234,50", "H 76615", "W070", "4 321,25",
                                     "A1B2C3D4 Korekta Nr 1", jest},
                                 {brak});
    }
};

TERAVO_TEST_MAIN(tst_Rb30Templates, Widgets);
#include "tst_rb30_templates.moc"
