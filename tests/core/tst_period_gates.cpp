// Period gates on the current state, the grouped Rb-28S layout read from CONF in both storage
// modes, the default report date and the export switch of the configuration file.

#include "TestMain.h"
#include "TestDatabases.h"
#include "StanowiskoImportu.h"

#include "core/services/BramkiOkresow.h"
#include "core/data/MemMain.h"
#include "core/services/TypySprawozdan.h"

#include "schema/creation/DaneStartowe.h"
#include "schema/creation/TworzenieBazy.h"

#include "platform/db/datasets/MemTable.h"
#include "platform/ini/IniFile.h"

#include <QTemporaryDir>
#include <QTest>

#include <functional>
#include <map>

namespace {

// Changes the year and the period in one edit of the current row, so the gates see both once
// Post() has run. The year is two digits of text and the period a code: 1-4 for a quarter, A-L for
// a month.
void UstawOkres(db::MemTable& m, const QString& rok, const QString& okres)
{
    m.Edit();
    m.FieldByName(QStringLiteral("ROK")).SetAsString(rok);
    m.FieldByName(QStringLiteral("OKRES")).SetAsString(okres);
    m.Post();
}

// Gives each gate the name used in the rows of gates_data(), which must match to the letter. Gates
// that depend on the report type appear once for each type tested. The lambdas read the current
// state when called, so the map can be built before any period is set.
const std::map<QString, std::function<bool()>>& Bramki()
{
    static const std::map<QString, std::function<bool()>> bramki{
        {"RokOd2004", [] { return CzyRokOd2004(); }},
        {"RokOd2005", [] { return CzyRokOd2005(); }},
        {"Postac2005 D", [] { return CzyPostac2005(QStringLiteral("D")); }},
        {"Postac2005 RB34", [] { return CzyPostac2005(QStringLiteral("RB34")); }},
        {"Od20060601", [] { return CzyOkresOd20060601(); }},
        {"Postac2008 D", [] { return CzyPostac2008(QStringLiteral("D")); }},
        {"Postac2008 F", [] { return CzyPostac2008(QStringLiteral("F")); }},
        {"Postac2008 ST", [] { return CzyPostac2008(QStringLiteral("ST")); }},
        {"Od20100101", [] { return CzyOkresOd20100101(); }},
        {"Po20111231", [] { return CzyOkresPo20111231(); }},
        {"RB34TylkoSumaryczne", [] { return CzyRB34TylkoSumaryczne(); }},
        {"Od20121001", [] { return CzyOkresOd20121001(); }},
        {"Od20131001", [] { return CzyOkresOd20131001(); }},
        {"Od20140101", [] { return CzyOkresOd20140101(); }},
        {"Od20160101", [] { return CzyOkresOd20160101(); }},
        {"Od20171201", [] { return CzyOkresOd20171201(); }},
        {"Od20180101", [] { return CzyOkresOd20180101(); }},
        {"Od20190101", [] { return CzyOkresOd20190101(); }},
    };
    return bramki;
}

} // namespace

// The gates take no state as an argument: they read the table registered with
// UstawBiezacyMemMain() and the partial Rb-34 switch, both global. init() and cleanup() therefore
// reset the two around each data row.
class TestPeriodGates : public QObject {
    Q_OBJECT

    db::MemTable m_memMain;

private slots:
    void init()
    {
        // The table is set up before it is registered, so that a period can be put into it and the
        // gates find a row to read.
        UtworzMemMain(m_memMain);
        UstawBiezacyMemMain(&m_memMain);
        UstawCzastRb34(false);
    }
    void cleanup()
    {
        // The registered pointer leads into this object, so it is withdrawn before the object can
        // go away.
        UstawBiezacyMemMain(nullptr);
        UstawCzastRb34(false);
    }

    void gates_data()
    {
        QTest::addColumn<QString>("bramka");
        QTest::addColumn<QString>("rok");
        QTest::addColumn<QString>("okres");
        QTest::addColumn<bool>("oczekiwana");
        // Builds the row's label from its own data, such as "Od20060601 06/E", so a failure names
        // the gate and the period at once.
        auto row = [](const char* bramka, const char* rok, const char* okres, bool wynik) {
            QTest::addRow("%s %s/%s", bramka, rok, okres) << QString::fromLatin1(bramka) << QString::fromLatin1(rok)
                                                          << QString::fromLatin1(okres) << wynik;
        };
        row("RokOd2004", "03", "4", false);
        row("RokOd2004", "04", "1", true);
        row("RokOd2005", "04", "4", false);
        row("RokOd2005", "05", "1", true);
        // The start depends on the report type: quarter 2 of 2005 is already in the new layout for
        // RB34 but not for D, which joins in quarter 3. January, code A, is too early even for
        // RB34.
        row("Postac2005 D", "05", "2", false);
        row("Postac2005 RB34", "05", "2", true);
        row("Postac2005 D", "05", "3", true);
        row("Postac2005 RB34", "05", "A", false);
        // May (E) and June (F) lie on the two sides of 1 June 2006.
        row("Od20060601", "06", "E", false);
        row("Od20060601", "06", "F", true);
        // Quarter 4 of 2007 already counts for F but not for D, which waits for 2008. For F the
        // month matters as well: November (K) is still out, and December (L) is in for ST.
        row("Postac2008 D", "07", "4", false);
        row("Postac2008 F", "07", "4", true);
        row("Postac2008 ST", "07", "L", true);
        row("Postac2008 F", "07", "K", false);
        row("Postac2008 D", "08", "A", true);
        row("Od20100101", "09", "4", false);
        row("Od20100101", "10", "A", true);
        row("Po20111231", "11", "4", false);
        row("Po20111231", "12", "A", true);
        row("RB34TylkoSumaryczne", "11", "4", false);
        row("RB34TylkoSumaryczne", "12", "1", true);
        row("Od20121001", "12", "I", false);
        row("Od20121001", "12", "J", true);
        // Quarter 3 ends on 30 September, one day short of the gate; October (J) is the first
        // month past it.
        row("Od20131001", "13", "3", false);
        row("Od20131001", "13", "J", true);
        row("Od20140101", "13", "4", false);
        row("Od20140101", "14", "A", true);
        row("Od20160101", "15", "L", false);
        row("Od20160101", "16", "1", true);
        row("Od20171201", "17", "K", false);
        // The end of the period decides, not its start: quarter 4 begins in October but ends on 31
        // December, so it passes a gate set at 1 December, while November (K) does not.
        row("Od20171201", "17", "4", true);
        row("Od20180101", "18", "A", true);
        row("Od20190101", "18", "4", false);
        row("Od20190101", "19", "A", true);
        // A code outside 1-4, A-L has no end: every "on or after" gate is false.
        row("Od20060601", "19", "X", false);
        row("Postac2008 F", "19", "", false);
        // Without a year the period has no end either, however good its code.
        row("Po20111231", "", "4", false);
    }
    void gates()
    {
        QFETCH(QString, bramka);
        QFETCH(QString, rok);
        QFETCH(QString, okres);
        UstawOkres(m_memMain, rok, okres);
        // A misspelt name fails here as a plain test failure; at() on the next line would throw
        // instead.
        QVERIFY(Bramki().count(bramka));
        QTEST(Bramki().at(bramka)(), "oczekiwana");
    }

    void withoutCurrentStateEveryGateIsFalse()
    {
        // The year 19 with quarter 4 would open gates such as Od20190101, so a false result can
        // only come from the state being withdrawn on the next line.
        UstawOkres(m_memMain, QStringLiteral("19"), QStringLiteral("4"));
        UstawBiezacyMemMain(nullptr);
        for (const auto& [nazwa, bramka] : Bramki())
            QVERIFY2(!bramka(), qPrintable(nazwa));
        QVERIFY(DomyslnaDataSkw().isNull());
    }

    void explicitYearArguments()
    {
        // The current state is set to 2003 on purpose: were the arguments ignored, the calls below
        // expecting true would give false.
        UstawOkres(m_memMain, QStringLiteral("03"), QStringLiteral("1"));
        // This gate looks at the year alone, so even the unknown period code X does not close it;
        // an empty year does.
        QVERIFY(CzyRokOd2005(QStringLiteral("05"), QStringLiteral("X")));
        QVERIFY(!CzyRokOd2005(QString(), QStringLiteral("1")));
        QVERIFY(CzyPostac2005Okresu(QStringLiteral("05"), QStringLiteral("3"), QStringLiteral("D")));
        QVERIFY(!CzyPostac2005Okresu(QStringLiteral("05"), QStringLiteral("2"), QStringLiteral("D")));
    }

    void partialRb34Switch()
    {
        UstawOkres(m_memMain, QStringLiteral("12"), QStringLiteral("1"));
        QVERIFY(CzyRB34TylkoSumaryczne());
        // The period stays the same, so the switch alone turns the gate off; cleanup() sets it
        // back for the tests that follow.
        UstawCzastRb34(true);
        QVERIFY(!CzyRB34TylkoSumaryczne());
    }

    // The report-type map asks the registered gate for the layout of type N.
    void registeredLayoutGate()
    {
        // The layout changes between quarter 4 of 2007 and quarter 1 of 2008, from QVN2 to QVN21;
        // without a current state the older table is used.
        UstawOkres(m_memMain, QStringLiteral("07"), QStringLiteral("4"));
        QCOMPARE(TabelaSprawozdania(QStringLiteral("N")), QStringLiteral("QVN2"));
        UstawOkres(m_memMain, QStringLiteral("08"), QStringLiteral("1"));
        QCOMPARE(TabelaSprawozdania(QStringLiteral("N")), QStringLiteral("QVN21"));
        UstawBiezacyMemMain(nullptr);
        QCOMPARE(TabelaSprawozdania(QStringLiteral("N")), QStringLiteral("QVN2"));
    }

    void groupedRb28S_data() { testdb::addEngineRows(); }
    void groupedRb28S()
    {
        QFETCH(QString, engine);
        TESTDB_SKIP_UNAVAILABLE(engine);
        // A fresh copy for each engine row, so the CONF row inserted below is not there when
        // another row starts.
        auto c = KopiaBazyWzorcowej(engine);
        struct Przypadek {
            const char* rok;
            const char* okres;
            bool wynik;
        };
        // A period late enough for the grouped layout, so the first two checks fail on CONF alone:
        // first without the row, then with its number 0.
        UstawOkres(m_memMain, QStringLiteral("19"), QStringLiteral("A"));
        QVERIFY(!CzyPostacGrpwRb28S(c.get())); // no CONF row

        c->exec(QStringLiteral("INSERT INTO CONF (Kod, Opis, ParNum) VALUES ('IsGrpw', 'x', 0)"));
        QVERIFY(!CzyPostacGrpwRb28S(c.get()));
        c->exec(QStringLiteral("UPDATE CONF SET ParNum = 1 WHERE Kod = 'IsGrpw'"));
        // With the switch on, the period still has to agree: 2018 is refused up to its last
        // quarter, and the layout starts with January 2019.
        for (const Przypadek& p : {Przypadek{"18", "4", false}, Przypadek{"19", "A", true}, Przypadek{"19", "4", true}}) {
            UstawOkres(m_memMain, QString::fromLatin1(p.rok), QString::fromLatin1(p.okres));
            QCOMPARE(CzyPostacGrpwRb28S(c.get()), p.wynik);
        }
    }

    // The expected value is the later of two moments: now, and midnight at the start of the day
    // after the period. For March 2020 asked on 31 March at 23:00 it is 1 April 00:00; asked one
    // second after that midnight, it is the moment of asking.
    void defaultReportDate_data()
    {
        QTest::addColumn<QString>("rok");
        QTest::addColumn<QString>("okres");
        QTest::addColumn<QDateTime>("teraz");
        QTest::addColumn<QDateTime>("oczekiwana");
        // A time with minutes and seconds, so that a result cut down to the bare date would not
        // pass for "now".
        const QDateTime w2020(QDate(2020, 5, 5), QTime(12, 30, 15));
        QTest::newRow("past period: now") << "04" << "1" << w2020 << w2020;
        QTest::newRow("future quarter") << "30" << "2" << w2020 << QDateTime(QDate(2030, 7, 1), QTime(0, 0));
        QTest::newRow("February of a leap year") << "28" << "B" << w2020 << QDateTime(QDate(2028, 3, 1), QTime(0, 0));
        QTest::newRow("December") << "21" << "L" << w2020 << QDateTime(QDate(2022, 1, 1), QTime(0, 0));
        QTest::newRow("March, asked on its last day") << "20" << "C" << QDateTime(QDate(2020, 3, 31), QTime(23, 0))
                                                      << QDateTime(QDate(2020, 4, 1), QTime(0, 0));
        QTest::newRow("the day after, at midnight") << "20" << "C" << QDateTime(QDate(2020, 4, 1), QTime(0, 0))
                                                    << QDateTime(QDate(2020, 4, 1), QTime(0, 0));
        QTest::newRow("the day after, a second past midnight") << "20" << "C" << QDateTime(QDate(2020, 4, 1), QTime(0, 0, 1))
                                                               << QDateTime(QDate(2020, 4, 1), QTime(0, 0, 1));
        // A code without a period end gives a null date and not the present moment.
        QTest::newRow("bad code") << "20" << "Z" << w2020 << QDateTime();
    }
    void defaultReportDate()
    {
        QFETCH(QString, rok);
        QFETCH(QString, okres);
        QFETCH(QDateTime, teraz);
        QTEST(DomyslnaDataSkwOkresu(rok, okres, teraz), "oczekiwana");
        // The same case again through the current state: both ways must give the same date.
        UstawOkres(m_memMain, rok, okres);
        QTEST(DomyslnaDataSkw(teraz), "oczekiwana");
        // The moment of asking is accepted as a date for each row, the one with the bad code
        // included; an empty text means no objection.
        QVERIFY(SprawdzDateSkw(QStringLiteral("QVD"), teraz).isEmpty());
    }

    void exportSwitch_data()
    {
        QTest::addColumn<QString>("wartosc"); // "<none>": no entry
        QTest::addColumn<bool>("oczekiwana");
        QTest::newRow("tak") << "tak" << true;
        // The comparison is case-sensitive: "TAK" does not switch the export on.
        QTest::newRow("TAK") << "TAK" << false;
        QTest::newRow("nie") << "nie" << false;
        QTest::newRow("missing") << "<none>" << false;
    }
    void exportSwitch()
    {
        QFETCH(QString, wartosc);
        QTemporaryDir dir;
        const QString plik = dir.filePath(QStringLiteral("Teravo.ini"));
        // An entry of the same name in another section, set to "tak": in the row without an entry
        // of its own, a lookup that ignored the section would wrongly find the export on.
        QVERIFY(ini::writeString(plik, QStringLiteral("Inne"), QStringLiteral("OTAGO"), QStringLiteral("tak")));
        if (wartosc != QLatin1String("<none>"))
            QVERIFY(ini::writeString(plik, QStringLiteral("Eksport obcy"), QStringLiteral("OTAGO"), wartosc));
        QTEST(CzyEksportOTAGO(plik), "oczekiwana");
    }
};

TERAVO_TEST_MAIN(TestPeriodGates, Core);
#include "tst_period_gates.moc"
