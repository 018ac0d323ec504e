// The Rb-28NWS printouts over the shipped templates: every period's dated template name has its file
// in a fresh database, and each template renders the form's head, the rows under their chapters with
// each chapter's sum and control number, the section sums or the summary by section where it prints
// them, the grand total, the remark, the signatures and the control code, over a small report
// registered under the names the Rb-28NWS window gives its print data sets.

#include "TestMain.h"
#include "TekstPdf.h"
#include "TestDatabases.h"
#include "WydrukTestowy.h"

#include "framework/printing/SzablonyWydrukow.h"
#include "framework/store/TabelePamieci.h"

#include "platform/db/datasets/Field.h"
#include "platform/db/datasets/MemTable.h"
#include "platform/report/Report.h"

#include <QMap>
#include <QtTest>

namespace wydruk_nws {

struct WierszNWS {
    const char* par;
    double r1, r4;
};

// A report of one unit: chapters 801/80101 (paragraphs 4010 with a remark and 4210), 801/80104 and
// 852/85219, laid out as the window hands them to the templates: the chapters (sums and control
// numbers) as the master of the rows, the sections, the header and the remarks. `bez80104`: the
// chapter whose rows were all deleted, so its sums were rebuilt without it.
struct WydrukNWS {
    db::MemTable naglowek, rozdzialy, pozycje, dzialy, uwagi, zapytanie;
    report::Report raport;
    QHash<QString, QVariant> zmienne;
    QMap<QString, std::pair<double, double>> sumyDzialow;

    explicit WydrukNWS(bool zWierszami = true, bool bez80104 = false)
    {
        wydruktest::UtworzNaglowek(naglowek, QStringLiteral("19"), QStringLiteral("2"));
        UtworzTabelePamieci(pozycje, QStringLiteral("QVNWS"), {{QStringLiteral("JESTU"), db::FieldType::String, 1}});
        for (const char* k : {"IDSPRAW", "DZIAL", "ROZDZIAL"})
            PoleNWS(rozdzialy, k);
        PoleNWS(rozdzialy, "PAR", 7);
        for (const char* k : {"R1", "R4"})
            PoleNWS(rozdzialy, k);
        rozdzialy.AddField(QStringLiteral("JESTU"), db::FieldType::String, 1);
        for (const char* k : {"IDSPRAW", "DZIAL", "R1", "R4"})
            PoleNWS(dzialy, k);
        zapytanie.AddField(QStringLiteral("DZIAL"), db::FieldType::String, 3);
        for (db::MemTable* t : {&pozycje, &rozdzialy, &dzialy, &zapytanie})
            t->CreateTable();
        wydruktest::UtworzUwagi(uwagi);
        if (zWierszami) {
            Rozdzial("801", "80101", "89122", {{"401", 1200, 1100.5}, {"421", 300, 250}});
            if (!bez80104)
                Rozdzial("801", "80104", "85175", {{"427", 700, 640.25}});
            Rozdzial("852", "85219", "90371", {{"430", 2000000, 1999999.99}});
            for (auto it = sumyDzialow.cbegin(); it != sumyDzialow.cend(); ++it)
                wydruktest::Dodaj(dzialy, {{"IDSPRAW", 7}, {"DZIAL", it.key()}, {"R1", it->first}, {"R4", it->second}});
            wydruktest::Dodaj(uwagi, {{"DZIAL", "801"}, {"ROZDZIAL", "80101"}, {"PAR", "401"}, {"PAR4", "0"},
                                      {"UWAGI", "Umowa na dostawę pomocy dydaktycznych"}});
        }
        // The window prints chapter by chapter: the rows follow the current chapter.
        pozycje.SetMasterSource(&rozdzialy, QStringLiteral("DZIAL;ROZDZIAL"), QStringLiteral("DZIAL;ROZDZIAL"));

        raport.registerDataSet(QStringLiteral("frDBDataSetSpraw"), &naglowek);
        raport.registerDataSet(QStringLiteral("frDBDataSetNWS_S"), &rozdzialy);
        raport.registerDataSet(QStringLiteral("frDBDataSetNWS"), &pozycje);
        raport.registerDataSet(QStringLiteral("frDBDataSetSprawozd"), &pozycje);
        raport.registerDataSet(QStringLiteral("frDBDataSetNWS_Dzial"), &dzialy);
        raport.registerDataSet(QStringLiteral("frDBDataSetUwagi"), &uwagi);
        raport.registerDataSet(QStringLiteral("frDBDataSetQry"), &zapytanie);
        zmienne = wydruktest::ZmienneWydruku(zWierszami);
        raport.setVariableHandler([this](const QString& nazwa) { return zmienne.value(nazwa); });
    }

    static void PoleNWS(db::MemTable& t, const char* kolumna, int rozmiar = -1)
    {
        const db::FieldDef d = PoleKolumny(QStringLiteral("QVNWS"), QString::fromLatin1(kolumna));
        t.AddField(d.name, d.type, rozmiar < 0 ? d.size : rozmiar);
    }

    // A chapter: its rows, its sum row with the control number given, its part of the section's sum.
    void Rozdzial(const char* dzial, const char* rozdzial, const char* kontrolna, const QList<WierszNWS>& wiersze)
    {
        double r1 = 0, r4 = 0;
        for (const WierszNWS& w : wiersze) {
            const bool zUwaga = QLatin1String(w.par) == QLatin1String("401");
            wydruktest::Dodaj(pozycje, {{"IDSPRAW", 7}, {"ROK", "19"}, {"KWARTAL", "2"}, {"DZIAL", dzial}, {"ROZDZIAL", rozdzial},
                                        {"PAR", w.par}, {"PAR4", "0"}, {"R1", w.r1}, {"R4", w.r4},
                                        {"UWAGI", zUwaga ? QVariant(QStringLiteral("Umowa na dostawę pomocy dydaktycznych")) : QVariant()},
                                        {"JESTU", zUwaga ? QStringLiteral("U") : QString()}});
            r1 += w.r1;
            r4 += w.r4;
        }
        wydruktest::Dodaj(rozdzialy,
                          {{"IDSPRAW", 7}, {"DZIAL", dzial}, {"ROZDZIAL", rozdzial}, {"PAR", kontrolna}, {"R1", r1}, {"R4", r4}});
        auto& s = sumyDzialow[QString::fromLatin1(dzial)];
        s.first += r1;
        s.second += r4;
    }

    bool Wczytaj(const QString& nazwa) { return wydruktest::Wczytaj(raport, nazwa); }
};

const QStringList& NazwyWydrukowNWS()
{
    static const QStringList nazwy{QString::fromLatin1(SzablonWydruku::Rb28NWS),
                                   NazwaZEpodpisem(QString::fromLatin1(SzablonWydruku::Rb28NWS)),
                                   QString::fromLatin1(SzablonWydruku::Rb28NWSPodsumowanieDzialow),
                                   QString::fromLatin1(SzablonWydruku::Rb28NWSSumyDzialow),
                                   QString::fromLatin1(SzablonWydruku::Rb28NWSCsv)};
    return nazwy;
}

// The printouts of the report (the CSV form aside).
const QStringList& SzablonyNWS()
{
    static const QStringList szablony{"qv_frSpr_NWS.frf", "qv_frSpr_NWS_epodpis.frf", "qv_frSpr_Dzial_NWS.frf",
                                      "qv_frSpr_Dzial_NWS01.frf", "qv_frSpr_Dzia_NWS.frf"};
    return szablony;
}

} // namespace wydruk_nws

class tst_NwsTemplates : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { wydruktest::UzyjSzablonowProgramu(); }
    void cleanupTestCase() { UstawKatalogSzablonow(QString()); }

    // Each of the five print names, mapped for every quarter and month from 2006 to 2025 as a fresh
    // database maps it, names a template that exists and loads; the summary by section takes its
    // dated file from 2017-10-01.
    void everyPeriodHasItsTemplate_data() { testdb::addEngineRows(); }
    void everyPeriodHasItsTemplate()
    {
        QFETCH(QString, engine);
        TESTDB_SKIP_UNAVAILABLE(engine);
        wydruktest::SprawdzSzablonyOkresow(engine, wydruk_nws::NazwyWydrukowNWS(),
                                           {"qv_frSpr_Dzial_NWS.frf", "qv_frSpr_Dzial_NWS01.frf"});
    }

    void printout_data()
    {
        QTest::addColumn<QString>("szablon");
        QTest::addColumn<QStringList>("jest");
        QTest::addColumn<QStringList>("brak");
        // (the names wrap in their boxes of the head)
        const QStringList glowa{"Rb-28NWS", "Sprawozdanie z wykonania planu wydatków,", "które nie wygasły z upływem roku budżetowego",
                                "Szkoła Podstawowa nr 1", "Zielonej", "12345678500017", "Wydział Finansowy Urzędu", "Gminy",
                                "do dnia 30 czerwca 2019 r.", "Rb-28NWS A1B2C3D4 Korekta Nr 1", "Strona 1 z 1"};
        // the chapters with their control numbers and sums, their rows, the grand total, the remark
        const QStringList tabela{"801 80101 89122 1 500,00 1 350,50",
                                 "4010 1 200,00 1 100,50",
                                 "4210 300,00 250,00",
                                 "801 80104 85175 700,00 640,25",
                                 "4270 700,00 640,25",
                                 "852 85219 90371 2 000 000,00 1 999 999,99",
                                 "4300 2 000 000,00 1 999 999,99",
                                 "Ogółem 2 002 200,00 2 001 990,74",
                                 "dz. 801 rozdz. 80101 par. 4010",
                                 "Umowa na dostawę pomocy dydaktycznych"};
        const QStringList podpisy{"Anna Nowak", "Jan Kowalski", "15.07.2019"};
        const QStringList sumyDzialow{"Razem dział 801 2 200,00 1 990,75", "Razem dział 852 2 000 000,00 1 999 999,99"};
        const QStringList podsumowanie{"Podsumowanie według działów", "801 2 200,00 1 990,75", "852 2 000 000,00 1 999 999,99",
                                       "Ogółem działy 2 002 200,00 2 001 990,74"};
        const QStringList epodpisy{"podpisane elektronicznie", "z upoważnienia skarbnika", "Ewa Lis", "Piotr Wrona"};
        QTest::newRow("plain") << "qv_frSpr_NWS.frf" << glowa + tabela + podpisy
                               << QStringList{"Razem dział", "Podsumowanie", "801 2 200,00", "elektronicznie"};
        QTest::newRow("e-signed") << "qv_frSpr_NWS_epodpis.frf" << glowa + tabela + epodpisy
                                  << QStringList{"Anna Nowak", "Jan Kowalski", "Razem dział", "Podsumowanie"};
        for (const char* s : {"qv_frSpr_Dzial_NWS.frf", "qv_frSpr_Dzial_NWS01.frf"})
            QTest::addRow("summary by section %s", s) << s << glowa + tabela + podsumowanie + podpisy << QStringList{"Razem dział"};
        QTest::newRow("section sums") << "qv_frSpr_Dzia_NWS.frf" << glowa + tabela + sumyDzialow + podpisy
                                      << QStringList{"Podsumowanie", "Ogółem działy"};
    }

    void printout()
    {
        QFETCH(QString, szablon);
        QFETCH(QStringList, jest);
        QFETCH(QStringList, brak);
        wydruk_nws::WydrukNWS w;
        QVERIFY2(w.Wczytaj(szablon), qPrintable(w.raport.templateError().message));
        wydruktest::SprawdzTekst(testpdf::TekstPdf(w.raport), jest, brak);
    }

    // A chapter whose rows were all deleted has no sum row: the chapter is not printed, and the
    // section and grand totals are those of the chapters left.
    void deletedChapterHasNoSumRow()
    {
        for (const QString& szablon : wydruk_nws::SzablonyNWS()) {
            wydruk_nws::WydrukNWS w(true, true);
            QVERIFY(w.Wczytaj(szablon));
            const QString t = testpdf::TekstPdf(w.raport);
            for (const char* s : {"80104", "85175", "4270", "640,25"})
                QVERIFY2(!t.contains(QLatin1String(s)), qPrintable(szablon + u' ' + QLatin1String(s) + QStringLiteral(" printed in:\n") + t));
            for (const char* s : {"801 80101 89122 1 500,00 1 350,50", "Ogółem 2 001 500,00 2 001 350,49"})
                QVERIFY2(t.contains(QString::fromUtf8(s)), qPrintable(szablon + u' ' + QString::fromUtf8(s) + QStringLiteral(" missing in:\n") + t));
            if (szablon == QLatin1String("qv_frSpr_Dzia_NWS.frf"))
                QVERIFY2(t.contains(QStringLiteral("Razem dział 801 1 500,00 1 350,50")), qPrintable(t));
            if (szablon.startsWith(QLatin1String("qv_frSpr_Dzial_NWS")))
                QVERIFY2(t.contains(QStringLiteral("801 1 500,00 1 350,50")), qPrintable(t));
        }
    }

    // A report left empty prints its head, the negative mark and the signatures, and no totals.
    void emptyReport()
    {
        for (const QString& szablon : wydruk_nws::SzablonyNWS()) {
            wydruk_nws::WydrukNWS w(false);
            QVERIFY(w.Wczytaj(szablon));
            const QString t = testpdf::TekstPdf(w.raport);
            for (const char* s : {"Szkoła Podstawowa nr 1", "Sprawozdanie negatywne", "(kierownik jednostki)"})
                QVERIFY2(t.contains(QString::fromUtf8(s)), qPrintable(szablon + QStringLiteral(":\n") + t));
            for (const char* s : {"Ogółem", "Razem dział", "Podsumowanie"})
                QVERIFY2(!t.contains(QString::fromUtf8(s)), qPrintable(szablon + QStringLiteral(":\n") + t));
        }
    }

    // The CSV form: one line per row, chapter by chapter: section, chapter, paragraph with its fourth
    // digit, plan and execution.
    void csv()
    {
        wydruk_nws::WydrukNWS w;
        QVERIFY(w.Wczytaj(QString::fromLatin1(SzablonWydruku::Rb28NWSCsv)));
        QCOMPARE(wydruktest::LinieCsv(w.raport), (QStringList{"801;80101;4010;1200,00;1100,50", "801;80101;4210;300,00;250,00",
                                                             "801;80104;4270;700,00;640,25", "852;85219;4300;2000000,00;1999999,99"}));
    }
};

TERAVO_TEST_MAIN(tst_NwsTemplates, Widgets);
#include "tst_nws_templates.moc"
