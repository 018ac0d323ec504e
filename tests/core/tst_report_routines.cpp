// The report routines every report module shares: the current version number of a report, the sign
// rule of an amount, the form gates of a period, the remarks test and the unit type look-up.

#include "TestMain.h"
#include "LogCapture.h"
#include "../framework/RodzinaTestowa.h"

#include "core/data/FQutilsSprawozdania.h"
#include "core/errors/Wyjatki.h"

#include <QTest>

using magazyn::kIdQv;
using magazyn::kIdVek;

class TestReportRoutines : public QObject {
    Q_OBJECT

private slots:
    // Supplies the engine column, so the test body runs once for each storage engine.
    void versionNumberAndSignRule_data() { testdb::addEngineRows(); }
    void versionNumberAndSignRule()
    {
        QFETCH(QString, engine);
        TESTDB_SKIP_UNAVAILABLE(engine);
        magazyn::Stanowisko s(engine);
        // With no version stored yet the look-up answers -1 rather than 0, so callers can tell a
        // missing report from a numbered one.
        QCOMPARE(PodajNrWerSpr(QStringLiteral("D"), 0), -1);
        TdtmSprawQV m;
        // A version is created, initialised and then created again for the same unit and period.
        // The look-up must then give 1, the number of the newest version and not the count of
        // versions.
        m.UtworzWersje(QStringLiteral("D"), kIdVek, kIdQv, QStringLiteral("11"), QStringLiteral("1"), 0, 0, false, 0);
        m.InicjujWersje(QStringLiteral("D"), kIdVek, kIdQv, QStringLiteral("11"), QStringLiteral("1"), 0, 0, 0);
        m.UtworzWersje(QStringLiteral("D"), kIdVek, kIdQv, QStringLiteral("11"), QStringLiteral("1"), 0, 0, false, 0);
        QCOMPARE(PodajNrWerSpr(QStringLiteral("D"), 0), 1);
        // The versions above belong to period "1" of year "11", so asking for period "2" finds
        // none and gives -1.
        QCOMPARE(PodajNrWerSpr(kIdVek, kIdQv, QStringLiteral("11"), QStringLiteral("2"), 0, QStringLiteral("D"), 0), -1);

        // The sign rule joins this row to the amount through ID_S_SPRPO, so 9031 must be the same
        // here and in the memory table below.
        s.Baza()->exec(QStringLiteral("INSERT INTO S_SPRPOZ (ID_S_SPRPO, DOPUSZCZAZNAK) VALUES (9031, 1)"));
        db::MemTable pozycje;
        pozycje.AddField(QStringLiteral("ID_S_SPRPO"), db::FieldType::Integer);
        pozycje.AddField(QStringLiteral("KWOTA"), db::FieldType::Float);
        pozycje.CreateTable();
        // The record is never posted; the sign check reads the field values of the record still
        // being entered.
        pozycje.Append();
        pozycje.FieldByName(QStringLiteral("ID_S_SPRPO")).SetAsInteger(9031);
        LogCapture log;
        // Zero passes as well as a positive amount, although the message speaks of a positive one.
        for (double kwota : {0.0, 15.50}) {
            pozycje.FieldByName(QStringLiteral("KWOTA")).SetAsFloat(kwota);
            SprawdzZnakKwoty(true, &pozycje, QStringLiteral("KWOTA"), QStringLiteral("Plan"));
        }
        QCOMPARE(log.boxes().count(), 0);
        pozycje.FieldByName(QStringLiteral("KWOTA")).SetAsFloat(-0.01);
        // With false as the first argument a negative amount goes through without an exception.
        // The single box counted after the next call shows that this call opened none.
        SprawdzZnakKwoty(false, &pozycje, QStringLiteral("KWOTA"), QStringLiteral("Plan"));
        // With true the same -0.01 shows the box first and then ends the operation with EAbort,
        // which the caller must let through.
        QVERIFY_THROWS_EXCEPTION(EAbort, SprawdzZnakKwoty(true, &pozycje, QStringLiteral("KWOTA"), QStringLiteral("Plan")));
        QCOMPARE(log.boxes().count(), 1);
        QCOMPARE(log.boxes().last().tekst, QStringLiteral("Kwota wprowadzona w polu \"Plan\" powinna być dodatnia."));
    }

    void formGates_data()
    {
        // The brama column picks the function under test, and typ stays empty for the gates that
        // take no type. A period is a digit for a quarter or a letter for a month, with A for
        // January, J for October and L for December. Type W passes from the fourth quarter of
        // 2010, while type D passes from the third.
        QTest::addColumn<QString>("brama");
        QTest::addColumn<QString>("typ");
        QTest::addColumn<QString>("rok");
        QTest::addColumn<QString>("okres");
        QTest::addColumn<bool>("wynik");
        QTest::newRow("2010 W q3") << "2010" << "W" << "10" << "3" << false;
        QTest::newRow("2010 W q4") << "2010" << "W" << "10" << "4" << true;
        QTest::newRow("2010 W December") << "2010" << "W" << "11" << "L" << true;
        QTest::newRow("2010 W 2009 q4") << "2010" << "W" << "09" << "4" << false;
        QTest::newRow("2010 D q3") << "2010" << "D" << "10" << "3" << true;
        QTest::newRow("2010 D 2009 q4") << "2010" << "D" << "09" << "4" << false;
        QTest::newRow("Q4 10 4") << "Q4" << "" << "10" << "4" << true;
        QTest::newRow("Q4 10 3") << "Q4" << "" << "10" << "3" << false;
        // The third quarter of 2008 ends in September and is still on the old form; October is the
        // first month on the new one.
        QTest::newRow("2008 q3") << "2008" << "" << "08" << "3" << false;
        QTest::newRow("2008 October") << "2008" << "" << "08" << "J" << true;
    }
    void formGates()
    {
        QFETCH(QString, brama);
        QFETCH(QString, typ);
        QFETCH(QString, rok);
        QFETCH(QString, okres);
        // Any brama other than "2010" and "Q4" falls through to NowyWzor2008, so a new gate needs
        // its own branch here.
        const bool wynik = brama == QLatin1String("2010")   ? NowyWzor2010(typ, rok, okres)
                           : brama == QLatin1String("Q4") ? NowyWzor2010Q4(rok, okres)
                                                          : NowyWzor2008(rok, okres);
        QTEST(wynik, "wynik");
    }

    void remarksAndUnitType()
    {
        db::MemTable t;
        t.AddField(QStringLiteral("ID_QV"), db::FieldType::Integer);
        t.AddField(QStringLiteral("TYP_QV"), db::FieldType::String, 1);
        t.AddField(QStringLiteral("UWAGI"), db::FieldType::Memo);
        t.CreateTable();
        for (int i : {1, 2, 3}) {
            t.Append();
            t.FieldByName(QStringLiteral("ID_QV")).SetAsInteger(i);
            t.FieldByName(QStringLiteral("TYP_QV")).SetAsString(i == 3 ? QStringLiteral("G") : QStringLiteral("J"));
            // Two spaces must count as no remarks, so the first SaUwagi call has to give false
            // although no field is empty.
            t.FieldByName(QStringLiteral("UWAGI")).SetAsString(QStringLiteral("  "));
            t.Post();
        }
        t.SetRecNo(2);
        QVERIFY(!SaUwagi(&t));
        t.Edit();
        t.FieldByName(QStringLiteral("UWAGI")).SetAsString(QStringLiteral("sprawdzić"));
        t.Post();
        // The remark sits in record 2 while the cursor stands on record 1. SaUwagi therefore has
        // to search the whole table and put the cursor back, which the RecNo check confirms.
        t.First();
        QVERIFY(SaUwagi(&t));
        QCOMPARE(t.RecNo(), 1);
        QCOMPARE(PodajTypJednostki(3, &t), QStringLiteral("G"));
        // An id found in no record gives an empty type, and the failed search must leave the
        // cursor on record 1 too.
        QCOMPARE(PodajTypJednostki(9, &t), QString());
        QCOMPARE(t.RecNo(), 1);
    }
};

TERAVO_TEST_MAIN(TestReportRoutines, Widgets);
#include "tst_report_routines.moc"
