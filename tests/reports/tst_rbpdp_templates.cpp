// The Rb-PDP and lost-incomes printouts over the shipped templates: the template of each period
// (and its electronically signed twin), and each template's printout of a small report: the form's
// title, the unit, the rows, the amounts, the justification of a correction and the control code.

#include "TestMain.h"
#include "TekstPdf.h"
#include "WydrukTestowy.h"

#include "reports/liabilities_receivables/one_row/InpP2QV.h"
#include "reports/liabilities_receivables/one_row/InpU2QV.h"

#include "framework/store/TabelePamieci.h"

#include "platform/db/datasets/MemTable.h"
#include "platform/report/Report.h"

#include <QtTest>

// Checks two things in turn: templateOfThePeriod() compares the names the two forms build, and
// printout() renders one template per data row. All printout rows print the same in-memory tables
// and variables, so the lists of required and forbidden texts tell the templates apart, not the
// data. The template folder set in initTestCase() stays in force for the whole run, and the loads
// in printout() rely on it.
class tst_RbpdpTemplates : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { wydruktest::UzyjSzablonowProgramu(); }
    void cleanupTestCase() { UstawKatalogSzablonow(QString()); }

    // The period's end (Rb-PDP) or its year (lost incomes) names the template, "_epodpis" the signed one.
    void templateOfThePeriod()
    {
        // The dates sit on both sides of each change: 2017-12-31 still takes the 2014 template and
        // 2018-01-01 the 2018 one, while 2005-06-30 takes _1 and 2005-09-30 already _3. Moving a
        // limit by one period breaks a pair.
        const QList<std::pair<QDate, const char*>> pdp{{QDate(2018, 6, 30), "qv_frSprP_2018"}, {QDate(2018, 1, 1), "qv_frSprP_2018"},
                                                       {QDate(2017, 12, 31), "qv_frSprP_2014"}, {QDate(2014, 6, 30), "qv_frSprP_2014"},
                                                       {QDate(2013, 12, 31), "qv_frSprP_5"},     {QDate(2006, 6, 30), "qv_frSprP_5"},
                                                       {QDate(2005, 12, 31), "qv_frSprP_3"},     {QDate(2005, 9, 30), "qv_frSprP_3"},
                                                       {QDate(2005, 6, 30), "qv_frSprP_1"},      {QDate(2004, 12, 31), "qv_frSprP_1"}};
        for (const auto& [koniec, nazwa] : pdp) {
            QCOMPARE(TFrmInpP2QV::NazwaSzablonu(koniec, 0), QLatin1String(nazwa) + QLatin1String(".frf"));
            QCOMPARE(TFrmInpP2QV::NazwaSzablonu(koniec, 1), QLatin1String(nazwa) + QLatin1String("_epodpis.frf"));
        }
        // Here no date is passed: the flag alone picks the variant, true giving the name without
        // "_1".
        QCOMPARE(TFrmInpU2QV::NazwaSzablonu(true, 0), QStringLiteral("qv_frSprU.frf"));
        QCOMPARE(TFrmInpU2QV::NazwaSzablonu(false, 0), QStringLiteral("qv_frSprU_1.frf"));
        QCOMPARE(TFrmInpU2QV::NazwaSzablonu(false, 1), QStringLiteral("qv_frSprU_1_epodpis.frf"));
    }

    void printout_data()
    {
        QTest::addColumn<QString>("szablon");
        QTest::addColumn<QStringList>("jest");
        QTest::addColumn<QStringList>("brak");
        // Texts that every row expects, whichever form it prints.
        const QStringList glowa{"Szkoła Podstawowa", "12345678500017", "Wydział Finansowy", "A1B2C3D4 Korekta Nr 1"};
        // The amounts come from printout(): A5W 1234567.89 must print as "1 234 567,89" and A1WP
        // 375.0 as "375,00".
        const QStringList pdp = glowa + QStringList{"Rb-PDP", "WYKONANIA PODSTAWOWYCH DOCHODÓW", "podatek od nieruchomości",
                                                    "od przedsiębiorstwa górniczego", "1 234 567,89", "375,00", "UZASADNIENIE KOREKTY",
                                                    "Zwrot nadpłaty podatku leśnego"};
        const QStringList u = glowa + QStringList{"WNIOSEK O PRZYZNANIE", "klęski żywiołowe", "12 345,67"};
        // "44,44" is the AA5W amount, which only this row asks for.
        QTest::newRow("2018") << "qv_frSprP_2018.frf" << pdp + QStringList{"ubiegłych", "44,44", "Anna Nowak"}
                              << QStringList{"podpisane elektronicznie"};
        // UUU5 holds 7.0 for every row, yet this template must not print it; the 2005 row below
        // requires the same "7,00".
        QTest::newRow("2014") << "qv_frSprP_2014.frf" << pdp + QStringList{"zaległości", "5,00"} << QStringList{"ubiegłych", "7,00"};
        QTest::newRow("2006") << "qv_frSprP_5.frf" << pdp + QStringList{"płatności"} << QStringList{"ubiegłych"};
        QTest::newRow("2005") << "qv_frSprP_3.frf" << pdp + QStringList{"wydanych", "7,00"} << QStringList{"zaległości"};
        QTest::newRow("2004") << "qv_frSprP_1.frf" << pdp << QStringList{"wydanych"};
        // The signed twin replaces the signatory's name of the plain printout with another one, so
        // the plain name is forbidden here.
        QTest::newRow("2018 e-signed") << "qv_frSprP_2018_epodpis.frf" << pdp + QStringList{"podpisane elektronicznie", "Ewa Lis"}
                                       << QStringList{"Anna Nowak"};
        // The two lost-incomes layouts are told apart by their part headings: what this row
        // requires the next one forbids, and the other way round.
        QTest::newRow("lost incomes from 2003") << "qv_frSprU.frf" << u + QStringList{"Część II (H I J)", "jednostki badawczo-rozwojowe"}
                                                << QStringList{"Część III"};
        QTest::newRow("lost incomes before 2003") << "qv_frSprU_1.frf" << u + QStringList{"Część III", "opłaty eksploatacyjnej"}
                                                  << QStringList{"Część II (H I J)"};
        QTest::newRow("lost incomes e-signed") << "qv_frSprU_epodpis.frf" << u + QStringList{"podpisane elektronicznie"} << QStringList{};
    }
    void printout()
    {
        QFETCH(QString, szablon);
        QFETCH(QStringList, jest);
        QFETCH(QStringList, brak);
        // Declared before the report, which is given their addresses, so they are destroyed after
        // it.
        db::MemTable naglowek, p, u;
        wydruktest::UtworzNaglowek(naglowek, QStringLiteral("18"), QStringLiteral("2"));
        UtworzTabelePamieci(p, QStringLiteral("QVP2"));
        UtworzTabelePamieci(u, QStringLiteral("QVU2"));
        p.CreateTable();
        u.CreateTable();
        wydruktest::Dodaj(p, {{"IDSPRAW", 7}, {"A1WP", 375.0}, {"A5W", 1234567.89}, {"AA5W", 44.44}, {"UUU5Z", 5.0}, {"UUU5", 7.0}});
        wydruktest::Dodaj(u, {{"IDSPRAW", 7}, {"G", 12345.67}, {"G8", 12345.67}});
        report::Report raport;
        // The names are those the templates look their data up by. Both frP and frU are registered
        // for every row, whichever form the template belongs to.
        raport.registerDataSet(QStringLiteral("frDBDataSet1"), &naglowek);
        raport.registerDataSet(QStringLiteral("frP"), &p);
        raport.registerDataSet(QStringLiteral("frU"), &u);
        QHash<QString, QVariant> zmienne = wydruktest::ZmienneWydruku(true);
        zmienne.insert(QStringLiteral("UZASADNIENIEKOREKTY"), QStringLiteral("Zwrot nadpłaty podatku leśnego"));
        // The handler reads the hash by reference when the report asks, so the justification
        // inserted above is seen; a name not in the hash yields an invalid QVariant.
        raport.setVariableHandler([&zmienne](const QString& nazwa) { return zmienne.value(nazwa); });
        QVERIFY2(wydruktest::Wczytaj(raport, szablon), qPrintable(raport.templateError().message));
        wydruktest::SprawdzTekst(testpdf::TekstPdf(raport), jest, brak);
    }
};

TERAVO_TEST_MAIN(tst_RbpdpTemplates, Widgets);
#include "tst_rbpdp_templates.moc"
