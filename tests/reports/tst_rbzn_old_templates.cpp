// The printouts of the Rb-Z and Rb-N forms of periods before 2008 over the shipped templates: the
// Rb-Z look-up of those periods names the older layout (added once, at every start), and each
// template renders its head, the older captions, the amounts, the lists and the control code over a
// small report registered under the print module's data-set names.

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

namespace wydruk_rbzn_old {

const QString kRbZ = QStringLiteral("qv_frSprZ.frf");

void Start(db::Connection* baza, const QString& engine)
{
    KontekstAktualizacji k;
    k.DB_QV = k.DBi_QV = baza;
    k.JestInterbase = engine == QLatin1String("firebird");
    UruchomRutyneAktualizacji(QStringLiteral("AktualizujTabeleZobowiazan"), k);
}

// A unit's older Rb-Z or Rb-N as the print module gives it.
struct Wydruk {
    db::MemTable naglowek, z, pw, kz, kp, zb, n;
    report::Report raport;
    QHash<QString, QVariant> zmienne;

    explicit Wydruk(const QString& rok)
    {
        wydruktest::UtworzNaglowek(naglowek, rok, QStringLiteral("4"));
        const QList<std::pair<db::MemTable*, const char*>> tabele{{&z, "QVZ2"},   {&pw, "QVZ2PW"}, {&kz, "QVZ2KZ"},
                                                                  {&kp, "QVZ2KP"}, {&zb, "QVZ2ZB"}, {&n, "QVN2"}};
        for (const auto& [t, nazwa] : tabele) {
            UtworzTabelePamieci(*t, QLatin1String(nazwa));
            t->CreateTable();
        }
        wydruktest::Dodaj(z, {{"IDSPRAW", 7}, {"E", 1234567.89}, {"E41KK", 41.41}, {"F12U", 12.12}, {"UWAGI", "Spłata w styczniu"}});
        wydruktest::Dodaj(pw, {{"IDSPRAW", 7}, {"LP", 1}, {"PI", "s"}, {"PWN", 250000}, {"PWE", "EUR"}, {"PDE", QDate(2003, 2, 1)},
                               {"PDW", QDate(2009, 2, 1)}});
        wydruktest::Dodaj(kz, {{"IDSPRAW", 7}, {"LP", 1}, {"KZN", 77777.7}, {"KZW", "CHF"}, {"KZO", 4.5}});
        wydruktest::Dodaj(kp, {{"IDSPRAW", 7}, {"LP", 1}, {"KPI2D", 2222.22}});
        wydruktest::Dodaj(zb, {{"IDSPRAW", 7}, {"LP", 1}, {"ZBAN", 55555.55}});
        wydruktest::Dodaj(n, {{"IDSPRAW", 7}, {"N3", 333.33}, {"N41ZF", 4141.41}});
        raport.registerDataSet(QStringLiteral("frDBDataSet1"), &naglowek);
        for (const auto& [t, nazwa] : QList<std::pair<db::MemTable*, const char*>>{
                 {&z, "frZ"}, {&pw, "frZPW"}, {&kz, "frZKZ"}, {&kp, "frZKP"}, {&zb, "frZZB"}, {&n, "frN"}})
            raport.registerDataSet(QLatin1String(nazwa), t);
        zmienne = wydruktest::ZmienneWydruku(true);
        raport.setVariableHandler([this](const QString& nazwa) { return zmienne.value(nazwa); });
    }
};

} // namespace wydruk_rbzn_old


class tst_RbznOldTemplates : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { wydruktest::UzyjSzablonowProgramu(); }
    void cleanupTestCase() { UstawKatalogSzablonow(QString()); }

    // Periods to the end of 2007 print through the older layout, the 2008 ones through theirs; a
    // second start adds no second version.
    void lookupBefore2008_data() { testdb::addEngineRows(); }
    void lookupBefore2008()
    {
        QFETCH(QString, engine);
        TESTDB_SKIP_UNAVAILABLE(engine);
        auto baza = KopiaBazyWzorcowej(engine);
        wydruk_rbzn_old::Start(baza.get(), engine);
        wydruk_rbzn_old::Start(baza.get(), engine);
        QCOMPARE(WersjaObiektuNaDzien(baza.get(), wydruk_rbzn_old::kRbZ, QStringLiteral("06"), QStringLiteral("4")), QStringLiteral("qv_frSprZ_2007.frf"));
        QCOMPARE(WersjaObiektuNaDzien(baza.get(), wydruk_rbzn_old::kRbZ, QStringLiteral("00"), QStringLiteral("1")), QStringLiteral("qv_frSprZ_2007.frf"));
        QCOMPARE(WersjaObiektuNaDzien(baza.get(), wydruk_rbzn_old::kRbZ, QStringLiteral("08"), QStringLiteral("1")), QStringLiteral("qv_frSprZ_03.frf"));
        QCOMPARE(testdb::value(baza.get(), QStringLiteral("SELECT COUNT(*) FROM S_OBIEKTYWERSJE WHERE NAZWAWERSJIOBIEKTU = ?"),
                               {QStringLiteral("qv_frSprZ_2007.frf")})
                     .toInt(),
                 1);
    }

    // Each printout holds the head, the older captions, the amounts, the lists and the control code;
    // Rb-Z of 2004, its fifth and sixth pages off as the form leaves them, still ends with the signatures.
    void printout_data()
    {
        QTest::addColumn<QString>("szablon");
        QTest::addColumn<QString>("rok");
        QTest::addColumn<QStringList>("jest");
        QTest::addColumn<QStringList>("brak");
        const QStringList glowa{"Szkoła Podstawowa nr 1 w Zielonej", "12345678500017", "Wydział Finansowy Urzędu Gminy",
                                "według stanu na dzień 30 czerwca 2019 r.", "A1B2C3D4 Korekta Nr 1", "Anna Nowak", "Jan Kowalski"};
        const QStringList e{"Rb-Z", "E41. dostaw towarów i usług", "1 234 567,89", "41,41", "Spłata w styczniu", "F. Poręczenia i gwarancje",
                            "F7.", "12,12", "Wyemitowane papiery wartościowe", "250 000,00", "EUR", "Kredyty zagraniczne", "77 777,70", "CHF"};
        const QStringList czesci45{"Część 4. Kredyty i pożyczki", "2 222,22", "Część 5.", "55 555,55"};
        QTest::newRow("Rb-Z 2007") << "qv_frSprZ_2007.frf" << "07" << glowa + e + czesci45 << QStringList{};
        QTest::newRow("Rb-Z 2004") << "qv_frSprZ_2007.frf" << "04" << glowa + e << czesci45;
        QTest::newRow("Rb-N") << "qv_frSprN.frf" << "07" << glowa + QStringList{"Rb-N", "N3.", "depozyty", "333,33", "4 141,41"}
                              << QStringList{"E41."};
    }
    void printout()
    {
        QFETCH(QString, szablon);
        QFETCH(QString, rok);
        QFETCH(QStringList, jest);
        QFETCH(QStringList, brak);
        wydruk_rbzn_old::Wydruk w(rok);
        QVERIFY2(wydruktest::Wczytaj(w.raport, szablon), qPrintable(w.raport.templateError().message));
        auto& strony = w.raport.templ().pages();
        if (szablon == QLatin1String("qv_frSprZ_2007.frf")) {
            QCOMPARE(int(strony.size()), 6);
            for (size_t i = 4; i < 6; ++i)
                strony[i].visible = rok >= QLatin1String("05");
        }
        wydruktest::SprawdzTekst(testpdf::TekstPdf(w.raport), jest, brak);
    }
};

TERAVO_TEST_MAIN(tst_RbznOldTemplates, Widgets);
#include "tst_rbzn_old_templates.moc"
