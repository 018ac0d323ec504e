// The Rb-Z printouts over the shipped templates: every period from 2008 has its dated template in a
// fresh database, the layout of each period is the one its form has, and each template renders the
// form's head, the rows of its parts, the amounts and the control code over a small report registered
// under the print module's data-set names.

#include "TestMain.h"
#include "TekstPdf.h"
#include "TestDatabases.h"
#include "StanowiskoImportu.h"
#include "WydrukTestowy.h"

#include "core/services/WersjaObiektu.h"
#include "framework/printing/SzablonyWydrukow.h"
#include "framework/store/TabelePamieci.h"
#include "schema/ladder/UpgradeDATA.h"

#include "platform/db/datasets/Field.h"
#include "platform/db/datasets/MemTable.h"
#include "platform/report/Report.h"

#include <QtTest>

namespace wydruk_rbz {

const QString kRbZ = QStringLiteral("qv_frSprZ.frf");

// A fresh database of the engine as the program has it after its first start: the step run at every
// start dates the template versions of the 2013 form.
std::unique_ptr<db::Connection> BazaPoStarcie(const QString& engine)
{
    auto baza = KopiaBazyWzorcowej(engine);
    KontekstAktualizacji k;
    k.DB_QV = k.DBi_QV = baza.get();
    k.JestInterbase = engine == QLatin1String("firebird");
    UruchomRutyneAktualizacji(QStringLiteral("AktualizujTabeleZobowiazan"), k);
    return baza;
}

// A unit's Rb-Z as the print module gives it: the report's row of amounts with its remark, the credits
// row, two contracts for later years and a unit list of a top unit with one unit under it.
struct WydrukRbZ {
    db::MemTable naglowek, kwoty, kredyty, umowy, jednostki;
    report::Report raport;
    QHash<QString, QVariant> zmienne;

    WydrukRbZ(const QString& rok, const QString& okres, bool zListaJednostek = true)
    {
        wydruktest::UtworzNaglowek(naglowek, rok, okres);
        UtworzTabelePamieci(kwoty, QStringLiteral("QVZ2"));
        UtworzTabelePamieci(kredyty, QStringLiteral("QVZ2KP"));
        UtworzTabelePamieci(umowy, QStringLiteral("QVZ2ZB"));
        UtworzTabelePamieci(jednostki, QStringLiteral("QVZ2JEDNOSTKI"));
        for (db::MemTable* t : {&kwoty, &kredyty, &umowy, &jednostki})
            t->CreateTable();
        wydruktest::Dodaj(kwoty, {{"IDSPRAW", 7},
                                  {"E", 1234567.89},
                                  {"E1", 1234567.89},
                                  {"E11KR", 10},
                                  {"E12KR", 5.05},
                                  {"E1KR", 15.05},
                                  {"E42ZF", 321.5},
                                  {"F8I", 4444.44},
                                  {"F12", 98765.43},
                                  {"UWAGI", "Zobowiązania wobec dostawców spłacone w lipcu"}});
        wydruktest::Dodaj(kredyty, {{"IDSPRAW", 7}, {"LP", 1}, {"KPB", 600000}, {"KPI1", 12500.5}, {"KPB2", 777.77},
                                    {"KPB2D", 88.8}, {"KPI2", 9.99}, {"KP_C3", 31313.13}, {"KP_D2", 42424.24}});
        wydruktest::Dodaj(umowy, {{"IDSPRAW", 7}, {"LP", 1}, {"ZBAN", 250000}, {"ZBAP", QDate(2009, 2, 1)}, {"ZBAS", QDate(2009, 3, 1)},
                                  {"ZBAZ", QDate(2012, 12, 31)}});
        wydruktest::Dodaj(umowy, {{"IDSPRAW", 7}, {"LP", 2}, {"ZBBN", 1500000.75}, {"ZBBP", QDate(2009, 5, 4)}});
        if (zListaJednostek) {
            wydruktest::Dodaj(jednostki, {{"IDSPRAW", 7}, {"NUMER", 1}, {"LP", "1"}, {"QVREGON", "987654321"}, {"QVREGON_2", "00020"},
                                          {"URZAD", "Zespół Obsługi Szkół w Zielonej"}});
            wydruktest::Dodaj(jednostki, {{"IDSPRAW", 7}, {"NUMER", 2}, {"PARENT", 1}, {"LP", "1.1"}, {"QVREGON", "876543210"},
                                          {"URZAD", "Przedszkole nr 3 w Zielonej"}});
        }
        raport.registerDataSet(QStringLiteral("frDBDataSet1"), &naglowek);
        raport.registerDataSet(QStringLiteral("frZ"), &kwoty);
        raport.registerDataSet(QStringLiteral("frZKP"), &kredyty);
        raport.registerDataSet(QStringLiteral("frZZB"), &umowy);
        raport.registerDataSet(QStringLiteral("frZJednostki"), &jednostki);
        zmienne = wydruktest::ZmienneWydruku(true);
        raport.setVariableHandler([this](const QString& nazwa) { return zmienne.value(nazwa); });
    }

    bool Wczytaj(const QString& nazwa) { return wydruktest::Wczytaj(raport, nazwa); }
};

} // namespace wydruk_rbz

using wydruk_rbz::BazaPoStarcie;
using wydruk_rbz::kRbZ;

class tst_RbZTemplates : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { wydruktest::UzyjSzablonowProgramu(); }
    void cleanupTestCase() { UstawKatalogSzablonow(QString()); }

    // Every quarter and month from 2008 to 2025 maps both print names to a file that exists and loads,
    // and the three dated layouts are all in use.
    void everyPeriodHasItsTemplate_data() { testdb::addEngineRows(); }
    void everyPeriodHasItsTemplate()
    {
        QFETCH(QString, engine);
        TESTDB_SKIP_UNAVAILABLE(engine);
        auto baza = BazaPoStarcie(engine);
        wydruktest::SprawdzSzablonyOkresow(baza.get(), {kRbZ, NazwaZEpodpisem(kRbZ)},
                                           {"qv_frSprZ_03.frf", "qv_frSprZ.frf", "qv_frSprZ2013.frf"}, 2008);
    }

    // The period's end decides the layout: the 2008 form to the end of 2009, the 2010 one to
    // 2013-09-30, the 2013 one from the fourth quarter of 2013.
    void layoutOfThePeriod_data() { testdb::addEngineRows(); }
    void layoutOfThePeriod()
    {
        QFETCH(QString, engine);
        TESTDB_SKIP_UNAVAILABLE(engine);
        auto polaczenie = BazaPoStarcie(engine);
        // year, period code (months "A" to "L"), the file
        const QList<std::tuple<const char*, const char*, const char*>> okresy{
            {"08", "1", "qv_frSprZ_03.frf"}, {"09", "4", "qv_frSprZ_03.frf"}, {"09", "L", "qv_frSprZ_03.frf"},
            {"10", "1", "qv_frSprZ.frf"},    {"13", "3", "qv_frSprZ.frf"},    {"13", "I", "qv_frSprZ.frf"},
            {"13", "J", "qv_frSprZ2013.frf"}, {"13", "4", "qv_frSprZ2013.frf"}, {"25", "2", "qv_frSprZ2013.frf"}};
        for (const auto& [rok, okres, plik] : okresy)
            QVERIFY2(WersjaObiektuNaDzien(polaczenie.get(), kRbZ, QLatin1String(rok), QLatin1String(okres)) == QLatin1String(plik),
                     qPrintable(QStringLiteral("%1/%2 -> %3").arg(rok, okres, WersjaObiektuNaDzien(polaczenie.get(), kRbZ, rok, okres))));
    }

    // Each layout prints the head, its parts with their rows and amounts, the remark, the signatures and
    // the control code, and none of the parts its period does not have.
    void printout_data()
    {
        QTest::addColumn<QString>("szablon");
        QTest::addColumn<QString>("rok");
        QTest::addColumn<QString>("okres");
        QTest::addColumn<bool>("zListaJednostek");
        QTest::addColumn<QStringList>("jest");
        QTest::addColumn<QStringList>("brak");
        const QStringList glowa{"Rb-Z", "O STANIE ZOBOWIĄZAŃ", "Szkoła Podstawowa nr 1 w Zielonej",
                                "12345678500017", "Wydział Finansowy Urzędu Gminy", "według stanu na dzień 30 czerwca 2019 r.",
                                "A1B2C3D4 Korekta Nr 1", "Strona 1 z 2", "Strona 2 z 2"};
        // parts A and B: captions, the column heads, the amounts of the row of the report
        const QStringList ab{"A. ZOBOWIĄZANIA WEDŁUG TYTUŁÓW DŁUŻNYCH", "papiery wartościowe", "(E1.1+E1.2)", "E1.1",
                             "przyjęte depozyty", "grupa IV", "1 234 567,89", "15,05", "5,05", "321,50",
                             "B. PORĘCZENIA I GWARANCJE", "udzielonych w okresie sprawozdawczym", "98 765,43", "4 444,44",
                             "C1", "Ogółem kredyty i pożyczki, z tego:", "600 000,00", "12 500,50",
                             "Zobowiązania wobec dostawców spłacone w lipcu", "15.07.2019"};
        const QStringList podpisane{"Anna Nowak", "Jan Kowalski"};
        const QStringList unia{"Unii Europejskiej", "777,77"};
        const QStringList lista{"Zadania inwestycyjne", "250 000,00", "01.02.2009", "31.12.2012", "1 500 000,75", "04.05.2009"};
        const QStringList odsetki{"E. ZOBOWIĄZANIA Z TYTUŁU ODSETEK", "Wartość odsetek", "777,77", "88,80", "9,99"};
        const QStringList od2013{"C2. DODATKOWE DANE UZUPEŁNIAJĄCE", "Przejęte zadłużenie SPZOZ", "31 313,13", "zrestrukturyzowane",
                                 "42 424,24"};
        const QStringList jednostki{"F. LISTA JEDNOSTEK", "98765432100020", "Zespół Obsługi Szkół w Zielonej", "1.1",
                                    "Przedszkole nr 3 w Zielonej"};
        QTest::newRow("2008-2009") << "qv_frSprZ_03.frf" << "09" << "4" << false << glowa + ab + podpisane + unia + lista
                                   << odsetki.mid(0, 2) + od2013 + jednostki.mid(0, 1);
        QTest::newRow("2010 to 2013-09-30") << "qv_frSprZ.frf" << "12" << "2" << false << glowa + ab + podpisane + lista + odsetki
                                            << unia.mid(0, 1) + od2013 + jednostki.mid(0, 1);
        QTest::newRow("2013 annual") << "qv_frSprZ2013.frf" << "13" << "4" << true << glowa + ab + podpisane + odsetki + od2013 + jednostki
                                     << unia.mid(0, 1) + lista.mid(0, 3) + QStringList{"podpisane elektronicznie"};
        // The form keeps no unit list outside the annual report: then part F prints nothing, not even its head.
        QTest::newRow("2014 quarter") << "qv_frSprZ2013.frf" << "14" << "3" << false << glowa + ab + odsetki + od2013
                                      << jednostki.mid(0, 1);
        QTest::newRow("e-signed") << "qv_frSprZ_epodpis.frf" << "19" << "4" << true
                                  << glowa + ab + odsetki + od2013 + jednostki
                                         + QStringList{"podpisane elektronicznie", "z upoważnienia skarbnika", "Ewa Lis", "Piotr Wrona"}
                                  << podpisane.mid(0, 1) + unia.mid(0, 1) + lista.mid(0, 1);
    }
    void printout()
    {
        QFETCH(QString, szablon);
        QFETCH(QString, rok);
        QFETCH(QString, okres);
        QFETCH(bool, zListaJednostek);
        QFETCH(QStringList, jest);
        QFETCH(QStringList, brak);
        wydruk_rbz::WydrukRbZ w(rok, okres, zListaJednostek);
        QVERIFY2(w.Wczytaj(szablon), qPrintable(w.raport.templateError().message));
        // The form has nothing to cross out.
        wydruktest::SprawdzTekst(testpdf::TekstPdf(w.raport), jest, brak + QStringList{"niepotrzebne skreślić"});
    }

    // The largest amount the form takes stands readable in the total columns 2 to 5 of part A (its
    // font not shrunk below 6 points), and row E's caption keeps to three lines beside it.
    void largeAmountsInPartA_data()
    {
        QTest::addColumn<QString>("szablon");
        QTest::newRow("2008") << "qv_frSprZ_03.frf";
        QTest::newRow("2010") << "qv_frSprZ.frf";
        QTest::newRow("2013") << "qv_frSprZ2013.frf";
    }
    void largeAmountsInPartA()
    {
        QFETCH(QString, szablon);
        wydruk_rbz::WydrukRbZ w(QStringLiteral("13"), QStringLiteral("4"));
        w.kwoty.Edit();
        for (const char* pole : {"E", "EKO", "EKF", "EKR"})
            w.kwoty.FieldByName(QString::fromLatin1(pole)).SetAsFloat(9999999999.99);
        w.kwoty.Post();
        QVERIFY(w.Wczytaj(szablon));
        QVERIFY2(w.raport.prepare(), qPrintable(w.raport.error()));
        const QString kwota = QStringLiteral("9 999 999 999,99");
        int kwot = 0;
        const report::Primitive* opis = nullptr;
        for (const report::Primitive& p : w.raport.prepared().page(0).items) {
            if (p.text == kwota) {
                ++kwot;
                QVERIFY2(p.font.size >= 6.0, qPrintable(QStringLiteral("%1 pt").arg(p.font.size)));
            } else if (p.text.simplified().startsWith(QStringLiteral("Zobowiązania według tytułów dłużnych"))) {
                opis = &p;
            }
        }
        QCOMPARE(kwot, 4);
        QVERIFY(opis);
        QVERIFY2(opis->text.count(u'\n') < 3, qPrintable(opis->text));
    }

    // A report without a remark prints no remarks head, and an amount of 0 leaves its cell empty.
    void noRemarkAndZeroes()
    {
        wydruk_rbz::WydrukRbZ w(QStringLiteral("13"), QStringLiteral("4"));
        w.kwoty.Edit();
        w.kwoty.FieldByName(QStringLiteral("UWAGI")).Clear();
        for (const char* pole : {"E3", "E41KR", "F2", "F12I"})
            w.kwoty.FieldByName(QString::fromLatin1(pole)).SetAsFloat(0);
        w.kwoty.Post();
        QVERIFY(w.Wczytaj(QStringLiteral("qv_frSprZ2013.frf")));
        const QString t = testpdf::TekstPdf(w.raport);
        wydruktest::SprawdzTekst(t, {"1 234 567,89"}, {"Uwagi:"});
        QVERIFY2(!t.contains(QRegularExpression(QStringLiteral("(^|\\s)0,00(\\s|$)"))), qPrintable(t));
    }
};

TERAVO_TEST_MAIN(tst_RbZTemplates, Widgets);
#include "tst_rbz_templates.moc"
