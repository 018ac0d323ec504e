/*
 * Checks the functions that turn a year text and a one-character period code into dates, names and
 * neighbouring years. A code is a quarter digit, 1 to 4, or a month letter, A to L. Slots ending
 * in _data fill a table of inputs and expected results, and QtTest runs the slot of the same name
 * once per row; the other slots compare fixed values directly. The slots share no state, so their
 * order does not matter. Bad input has two outcomes here: the date functions answer with a null
 * date, while some text functions throw EConvertError.
 */
#include "TestMain.h"
#include "core/services/Okresy.h"
#include "core/errors/Wyjatki.h"

#include <QtTest>

class tst_Periods : public QObject {
    Q_OBJECT

private slots:
    void periodDays_data()
    {
        QTest::addColumn<QString>("rok");
        QTest::addColumn<QString>("kod");
        QTest::addColumn<QDate>("poczatek");
        QTest::addColumn<QDate>("koniec");
        QTest::addColumn<QDate>("dzienPo");

        // The year text "08" is read as 2008, a leap year, so February ends on the 29th; "09" in
        // the next row ends on the 28th. The day after is 1 March in both.
        QTest::newRow("leap February") << "08" << "B" << QDate(2008, 2, 1) << QDate(2008, 2, 29) << QDate(2008, 3, 1);
        QTest::newRow("February") << "09" << "B" << QDate(2009, 2, 1) << QDate(2009, 2, 28) << QDate(2009, 3, 1);
        // Quarter 4 starts in month 4 * 3 - 2 = 10, and its following day falls in the next year,
        // so the year has to roll over too.
        QTest::newRow("quarter 4") << "09" << "4" << QDate(2009, 10, 1) << QDate(2009, 12, 31) << QDate(2010, 1, 1);
        QTest::newRow("quarter 2") << "10" << "2" << QDate(2010, 4, 1) << QDate(2010, 6, 30) << QDate(2010, 7, 1);
        QTest::newRow("November") << "09" << "K" << QDate(2009, 11, 1) << QDate(2009, 11, 30) << QDate(2009, 12, 1);
        QTest::newRow("first character only") << "09" << "Kx" << QDate(2009, 11, 1) << QDate(2009, 11, 30)
                                              << QDate(2009, 12, 1);
        // From here on the input is invalid, and the three functions must return a null QDate
        // rather than throw or fall back to some default period.
        QTest::newRow("unknown code") << "09" << "X" << QDate() << QDate() << QDate();
        QTest::newRow("lower-case month") << "10" << "a" << QDate() << QDate() << QDate();
        QTest::newRow("empty code") << "09" << "" << QDate() << QDate() << QDate();
        QTest::newRow("year not a number") << "x9" << "1" << QDate() << QDate() << QDate();
        // A conversion that skips leading blanks would read " 9" as 9, so this row holds the date
        // functions to digits alone.
        QTest::newRow("year with a blank") << " 9" << "1" << QDate() << QDate() << QDate();
    }

    void periodDays()
    {
        QFETCH(QString, rok);
        QFETCH(QString, kod);
        QFETCH(QDate, poczatek);
        QFETCH(QDate, koniec);
        QFETCH(QDate, dzienPo);
        QCOMPARE(PoczatekOkresu(rok, kod), poczatek);
        QCOMPARE(KoniecOkresu(rok, kod), koniec);
        QCOMPARE(DzienPoOkresie(rok, kod), dzienPo);
    }

    void names_data()
    {
        QTest::addColumn<QString>("kod");
        QTest::addColumn<QString>("rzymska");
        QTest::addColumn<QString>("duza");
        QTest::addColumn<QString>("arabska");
        QTest::addColumn<QString>("koniec08");

        // For a quarter the three names differ in numeral and in the capital K; for a month code
        // they are the same word. The last value is the end of the period in 2008, hence 29 lutego
        // for B.
        QTest::newRow("1") << "1" << "I kwartał" << "I Kwartał" << "1 kwartał" << "31 marca";
        QTest::newRow("3") << "3" << "III kwartał" << "III Kwartał" << "3 kwartał" << "30 września";
        QTest::newRow("4") << "4" << "IV kwartał" << "IV Kwartał" << "4 kwartał" << "31 grudnia";
        QTest::newRow("B") << "B" << "Luty" << "Luty" << "Luty" << "29 lutego";
        QTest::newRow("J") << "J" << "Październik" << "Październik" << "Październik" << "31 października";
        QTest::newRow("K") << "K" << "Listopad" << "Listopad" << "Listopad" << "30 listopada";
        // With a valid year, an unknown or empty code gives empty texts and no exception.
        QTest::newRow("X") << "X" << "" << "" << "" << "";
        QTest::newRow("empty") << "" << "" << "" << "" << "";
    }

    void names()
    {
        QFETCH(QString, kod);
        QFETCH(QString, rzymska);
        QFETCH(QString, duza);
        QFETCH(QString, arabska);
        QFETCH(QString, koniec08);
        QCOMPARE(NazwaOkresuRzymska(kod), rzymska);
        QCOMPARE(NazwaOkresuRzymskaDuza(kod), duza);
        QCOMPARE(NazwaOkresuArabska(kod), arabska);
        QCOMPARE(TekstKoncaOkresu("08", kod), koniec08);
    }

    void endOfPeriodText()
    {
        QCOMPARE(TekstKoncaOkresu("12", "B"), QStringLiteral("29 lutego"));
        QCOMPARE(TekstKoncaOkresu("11", "B"), QStringLiteral("28 lutego"));
        QCOMPARE(TekstKoncaOkresu("00", "B"), QStringLiteral("29 lutego")); // 2000: divisible by 400
        // A leading digit is not enough: the whole year text must be a number.
        QVERIFY_THROWS_EXCEPTION(EConvertError, TekstKoncaOkresu("1x", "B"));
        // Quarter 1 ends on 31 March whatever the year, yet a bad year still throws, so the year
        // is converted even where the result does not need it.
        QVERIFY_THROWS_EXCEPTION(EConvertError, TekstKoncaOkresu("ab", "1"));
    }

    // Joining and splitting are inverse on every month code.
    void periodCodes_data()
    {
        QTest::addColumn<QString>("miesiac");
        QTest::addColumn<QString>("kwartal");
        QTest::addColumn<int>("okres2");
        const QString miesiace = QStringLiteral("ABCDEFGHIJKL");
        // The marker tells the month's place within its quarter: first -200, second -100, third
        // -50.
        const int markery[] = {-200, -100, -50};
        // For example E has index 4: 4 / 3 + 1 gives quarter 2 and 4 % 3 = 1 picks -100, so E
        // pairs with "2" and -100.
        for (int i = 0; i < miesiace.size(); ++i)
            QTest::newRow(qPrintable(miesiace.mid(i, 1)))
                << miesiace.mid(i, 1) << QString::number(i / 3 + 1) << markery[i % 3];
    }

    void periodCodes()
    {
        QFETCH(QString, miesiac);
        QFETCH(QString, kwartal);
        QFETCH(int, okres2);
        QCOMPARE(PolaczKodOkresu(kwartal, okres2), miesiac);
        QString k;
        // Starts at a value that is no valid marker, so the comparison below passes only if the
        // function wrote its output.
        int o2 = 1;
        QVERIFY(RozbijKodOkresu(miesiac, k, o2));
        QCOMPARE(k, kwartal);
        QCOMPARE(o2, okres2);
        QCOMPARE(Okres2DlaKodu(miesiac), 0);
    }

    void periodCodesOther()
    {
        QCOMPARE(PolaczKodOkresu("2", -100), QStringLiteral("E"));
        // Only the three known markers turn a quarter into a month. With 0 or -150 the quarter
        // comes back as it was, and a code that is already a month ignores the marker.
        QCOMPARE(PolaczKodOkresu("2", 0), QStringLiteral("2"));
        QCOMPARE(PolaczKodOkresu("2", -150), QStringLiteral("2"));
        QCOMPARE(PolaczKodOkresu("E", -100), QStringLiteral("E"));
        QCOMPARE(PolaczKodOkresu("", -200), QString());

        // The starting values show what was written: a plain quarter sets the marker to 0, while a
        // refused empty code must leave both outputs untouched.
        QString k = QStringLiteral("bez zmian");
        int o2 = 7;
        QVERIFY(RozbijKodOkresu("3", k, o2));
        QCOMPARE(k, QStringLiteral("3"));
        QCOMPARE(o2, 0);
        k = QStringLiteral("bez zmian");
        o2 = 7;
        QVERIFY(!RozbijKodOkresu("", k, o2));
        QCOMPARE(k, QStringLiteral("bez zmian"));
        QCOMPARE(o2, 7);
    }

    void years_data()
    {
        QTest::addColumn<QString>("rok");
        QTest::addColumn<QString>("poprzedni");
        QTest::newRow("10") << "10" << "09";
        // Year 1 is the floor: it and anything below come back exactly as typed, without padding.
        // Above it the result has at least two digits, so 2 gives 01 and 100 gives 99.
        QTest::newRow("01 stays") << "01" << "01";
        QTest::newRow("1 stays") << "1" << "1";
        QTest::newRow("100") << "100" << "99";
        QTest::newRow("2") << "2" << "01";
        QTest::newRow("-5 stays") << "-5" << "-5";
    }

    void years()
    {
        QFETCH(QString, rok);
        QFETCH(QString, poprzedni);
        QCOMPARE(PoprzedniRok(rok), poprzedni);
    }

    void yearErrorsAndHelpers()
    {
        QVERIFY_THROWS_EXCEPTION(EConvertError, PoprzedniRok("1a"));
        QVERIFY_THROWS_EXCEPTION(EConvertError, PoprzedniRok(""));
        QCOMPARE(PelnyRok("09"), QStringLiteral("2009"));
        QCOMPARE(DopelnijZLewej("7", 3, "0"), QStringLiteral("007"));
        // A text longer than the width is cut to its first characters.
        QCOMPARE(DopelnijZLewej("12345", 3, "0"), QStringLiteral("123"));
        // The filler is added whole until the width is reached: "7" becomes "ab7" with 3
        // characters, then "abab7" with 5, and the surplus over 4 is not cut.
        QCOMPARE(DopelnijZLewej("7", 4, "ab"), QStringLiteral("abab7"));
        QCOMPARE(DopelnijZLewej("7", 3, ""), QStringLiteral("7")); // must not hang
        QVERIFY(CzyRokPrzestepny(2008));
        QVERIFY(CzyRokPrzestepny(2000));
        QVERIFY(!CzyRokPrzestepny(1900));
        QVERIFY(!CzyRokPrzestepny(2009));
    }

    void sameDayYearBefore_data()
    {
        QTest::addColumn<QDate>("data");
        QTest::addColumn<QDate>("wynik");
        QTest::newRow("29 Feb") << QDate(2008, 2, 29) << QDate(2007, 2, 28);
        // The last day of February maps to the last day of February, so 28 February 2009 gives the
        // 29th. In the next row the 28th is not the last day of 2008's February and stays the
        // 28th.
        QTest::newRow("28 Feb after leap") << QDate(2009, 2, 28) << QDate(2008, 2, 29);
        QTest::newRow("28 Feb of leap") << QDate(2008, 2, 28) << QDate(2007, 2, 28);
        QTest::newRow("ordinary") << QDate(2010, 5, 15) << QDate(2009, 5, 15);
        QTest::newRow("27 Feb after leap") << QDate(2009, 2, 27) << QDate(2008, 2, 27);
        QTest::newRow("no date") << QDate() << QDate();
    }

    void sameDayYearBefore()
    {
        QFETCH(QDate, data);
        QFETCH(QDate, wynik);
        QCOMPARE(TenSamDzienRokWczesniej(data), wynik);
    }

    void newForm_data()
    {
        QTest::addColumn<QString>("rok");
        QTest::addColumn<QString>("kod");
        QTest::addColumn<QString>("formularz");
        QTest::addColumn<bool>("nowy");
        // RB34 counts as new from quarter 2 of 2005, Rb32 from 2006 and another form from quarter
        // 3 of 2005.
        QTest::newRow("RB34 q3") << "05" << "3" << "RB34" << true;
        QTest::newRow("RB34 q2") << "05" << "2" << "RB34" << true;
        QTest::newRow("RB34 q1") << "05" << "1" << "RB34" << false;
        QTest::newRow("other q2") << "05" << "2" << "D" << false;
        QTest::newRow("other q3") << "05" << "3" << "D" << true;
        QTest::newRow("Rb32 q4 2005") << "05" << "4" << "Rb32" << false;
        QTest::newRow("Rb32 q1 2006") << "06" << "1" << "Rb32" << true;
        // The form name is matched exactly, so "RB32" falls under the general rule and is new in
        // quarter 4 of 2005, where "Rb32" is not.
        QTest::newRow("case-sensitive") << "05" << "4" << "RB32" << true;
        QTest::newRow("no date") << "05" << "X" << "D" << false;
    }

    void newForm()
    {
        QFETCH(QString, rok);
        QFETCH(QString, kod);
        QFETCH(QString, formularz);
        QFETCH(bool, nowy);
        QCOMPARE(NowyWzor2005(rok, kod, formularz), nowy);
    }
};

TERAVO_TEST_MAIN(tst_Periods, None);
#include "tst_periods.moc"
