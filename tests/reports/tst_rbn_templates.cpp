// The Rb-N and Rb-ZN printouts over the shipped templates: every period from 2008 names files that
// exist for every print name (the dated look-up of a fresh database, the simplified head among them),
// and each template renders the form's head, both parts' headings, a position, an amount and the
// control code over a small report registered under the windows' data-set names.

#include "TestMain.h"
#include "TekstPdf.h"
#include "TestDatabases.h"
#include "WydrukTestowy.h"

#include "core/services/WersjaObiektu.h"
#include "framework/printing/SzablonyWydrukow.h"
#include "framework/store/TabelePamieci.h"

#include "platform/db/datasets/Field.h"
#include "platform/db/datasets/MemTable.h"
#include "platform/report/Report.h"

#include <QtTest>

namespace wydruk_rbn {

// A unit's report as the print module gives it: two rows of part A and one of part B.
struct WydrukRbN {
    db::MemTable naglowek, czescA, czescB;
    report::Report raport;
    QHash<QString, QVariant> zmienne;

    explicit WydrukRbN(bool zn)
    {
        wydruktest::UtworzNaglowek(naglowek, QStringLiteral("19"), QStringLiteral("2"));
        UtworzTabelePamieci(czescA, zn ? QStringLiteral("QVZN2") : QStringLiteral("QVN21"));
        UtworzTabelePamieci(czescB, zn ? QStringLiteral("QVZN2") : QStringLiteral("QVN21B"));
        czescA.CreateTable();
        czescB.CreateTable();
        wydruktest::Dodaj(czescA, {{"IDSPRAW", 7}, {"NAZWA", "N1. papiery wartościowe (N1.1.+N1.2.)"}, {"K_0", 1234567.89},
                                   {"KO", 1234567.89}, {"KR", 1234567.89}});
        wydruktest::Dodaj(czescA, {{"IDSPRAW", 7}, {"NAZWA", "N1.1. krótkoterminowe"}, {"KR", 15.05}, {"ZF", 321.5},
                                   {"UWAGI", "Lokata zerwana w maju"}});
        wydruktest::Dodaj(czescB, {{"IDSPRAW", 7}, {"NAZWA", zn ? "N3.1 gotówka" : "B1. należności z tytułu udzielonych poręczeń"},
                                   {zn ? "KP" : "P", 4444.44}});
        // Rb-ZN is reported per budget part.
        for (db::MemTable* t : {&czescA, &czescB})
            if (zn)
                for (t->First(); !t->Eof(); t->Next()) {
                    t->Edit();
                    t->FieldByName(QStringLiteral("CZESC")).SetAsString(QStringLiteral("19"));
                    t->Post();
                }
        raport.registerDataSet(QStringLiteral("frDBDataSet1"), &naglowek);
        raport.registerDataSet(QStringLiteral("frDBDataSet2"), &czescA);
        raport.registerDataSet(QStringLiteral("frDBDataSet3"), &czescB);
        zmienne = wydruktest::ZmienneWydruku(true);
        raport.setVariableHandler([this](const QString& nazwa) { return zmienne.value(nazwa); });
    }
};

} // namespace wydruk_rbn

class tst_RbNTemplates : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { wydruktest::UzyjSzablonowProgramu(); }
    void cleanupTestCase() { UstawKatalogSzablonow(QString()); }

    // Every quarter and month from 2008 to 2025 maps each print name to a file that exists and loads;
    // the 2008-2009 layout and the 2010 one are both in use.
    void everyPeriodHasItsTemplate_data() { testdb::addEngineRows(); }
    void everyPeriodHasItsTemplate()
    {
        QFETCH(QString, engine);
        TESTDB_SKIP_UNAVAILABLE(engine);
        wydruktest::SprawdzSzablonyOkresow(engine,
                                           {"qv_frSprN21.frf", "qv_frSprN21A.frf", "qv_frSprN21_epodpis.frf", "qv_frSprZN2.frf",
                                            "qv_frSprZN2_epodpis.frf"},
                                           {"qv_frSprN21_1.frf", "qv_frSprN21.frf"}, 2008);
    }

    // Of the two 2010 versions of the Rb-N name the one named like it is printed, every time; the
    // other names the simplified-head file whatever the case of its letters.
    void datedVersionIsDeterministic()
    {
        auto baza = testdb::open(QStringLiteral("sqlite"));
        UtworzBazeJesliPusta(baza.get(), KatalogDanychProgramu() + QStringLiteral("/seed"));
        QCOMPARE(testdb::count(baza.get(), QStringLiteral("SELECT COUNT(*) FROM S_OBIEKTYWERSJE WHERE NazwaObiektu = 'qv_frSprN21.frf' "
                                                          "AND DataOd = ?"),
                               {QDate(2010, 1, 1)}),
                 2);
        QCOMPARE(WersjaObiektuNaDzien(baza.get(), QStringLiteral("qv_frSprN21.frf"), QStringLiteral("11"), QStringLiteral("2")),
                 QStringLiteral("qv_frSprN21.frf"));
        QCOMPARE(WersjaObiektuNaDzien(baza.get(), QStringLiteral("qv_frSprN21.frf"), QStringLiteral("09"), QStringLiteral("4")),
                 QStringLiteral("qv_frSprN21_1.frf"));
        QCOMPARE(QFileInfo(PlikSzablonu(KatalogSzablonow(), QStringLiteral("qv_frSprN21a.frf"))).fileName(),
                 QStringLiteral("qv_frSprN21A.frf"));
    }

    void printout_data()
    {
        QTest::addColumn<QString>("szablon");
        QTest::addColumn<bool>("zn");
        QTest::addColumn<QStringList>("jest");
        const QStringList wspolne{"Szkoła Podstawowa nr 1 w Zielonej", "12345678500017", "według stanu na dzień 30 czerwca 2019 r.",
                                  "N1. papiery wartościowe", "N1.1. krótkoterminowe", "1 234 567,89", "15,05", "321,50", "4 444,44",
                                  "Lokata zerwana w maju", "A1B2C3D4 Korekta Nr 1"};
        const QStringList adresat{"Wydział Finansowy Urzędu Gminy"};
        const QStringList rbn{"Rb-N", "A. NALEŻNOŚCI ORAZ WYBRANE AKTYWA FINANSOWE",
                              "B. NALEŻNOŚCI Z TYTUŁU UDZIELONYCH PORĘCZEŃ I GWARANCJI", "dłużnicy krajowi",
                              "B1. należności z tytułu udzielonych poręczeń"};
        const QStringList rbzn{"Rb-ZN", "A. ZOBOWIĄZANIA WEDŁUG TYTUŁÓW DŁUŻNYCH", "B. NALEŻNOŚCI ORAZ WYBRANE AKTYWA FINANSOWE",
                               "wierzyciele krajowi", "N3.1 gotówka", "Część budżetowa: 19"};
        const QStringList podpisy{"Anna Nowak", "Jan Kowalski"};
        const QStringList epodpisy{"podpisane elektronicznie", "Ewa Lis", "Piotr Wrona"};
        QTest::newRow("Rb-N 2008-2009") << "qv_frSprN21_1.frf" << false << wspolne + adresat + rbn + podpisy;
        QTest::newRow("Rb-N") << "qv_frSprN21.frf" << false << wspolne + adresat + rbn + podpisy + QStringList{"AKTYWÓW FINANSOWYCH"};
        QTest::newRow("Rb-N simplified head") << "qv_frSprN21A.frf" << false << wspolne + rbn;
        QTest::newRow("Rb-N e-signed") << "qv_frSprN21_epodpis.frf" << false << wspolne + adresat + rbn + epodpisy;
        QTest::newRow("Rb-ZN") << "qv_frSprZN2.frf" << true << wspolne + adresat + rbzn + podpisy;
        QTest::newRow("Rb-ZN e-signed") << "qv_frSprZN2_epodpis.frf" << true << wspolne + adresat + rbzn + epodpisy;
    }
    void printout()
    {
        QFETCH(QString, szablon);
        QFETCH(bool, zn);
        QFETCH(QStringList, jest);
        wydruk_rbn::WydrukRbN w(zn);
        QVERIFY2(wydruktest::Wczytaj(w.raport, szablon), qPrintable(w.raport.templateError().message));
        wydruktest::SprawdzTekst(testpdf::TekstPdf(w.raport), jest, {"niepotrzebne skreślić"});
    }
};

TERAVO_TEST_MAIN(tst_RbNTemplates, Widgets);
#include "tst_rbn_templates.moc"
