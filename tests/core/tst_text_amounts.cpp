/*
 * Checks free functions that read numbers from text, break captions into lines, format and compute
 * amounts, and prepare quoted texts and file names. Where a test has a _data function, that
 * function lays out named rows and QtTest runs the test once for each, fetching the columns by
 * name. Amounts are built from a double and then compared as text or as a whole number of
 * ten-thousandths, so no result depends on comparing floating-point amounts. The tests share no
 * state and can run in any order.
 */
#include "TestMain.h"
#include "core/services/TekstyKwoty.h"

#include <QDateTime>
#include <QRegularExpression>
#include <QtTest>

namespace {
// Takes a number, not a text; it is the single place where the tests turn a double into a Kwota.
Kwota KwotaTekstu(double x) { return Kwota::ZLiczby(x); }
}

class tst_TextAmounts : public QObject {
    Q_OBJECT

private slots:
    // Just a point is accepted as the decimal sign. Anything else gives 0 without an error, so a
    // caller cannot tell a bad text from a real zero.
    void textToNumber_data()
    {
        QTest::addColumn<QString>("tekst");
        QTest::addColumn<double>("liczba");
        QTest::newRow("decimal") << "12.5" << 12.5;
        QTest::newRow("negative") << "-3" << -3.0;
        QTest::newRow("exponent") << "1e3" << 1000.0;
        QTest::newRow("comma") << "1,5" << 0.0;
        QTest::newRow("group separator") << "1,000" << 0.0;
        QTest::newRow("text") << "abc" << 0.0;
        QTest::newRow("empty") << "" << 0.0;
        // Qt's own conversion accepts nan and inf as numbers, so these two need a rule of their
        // own to end up as 0.
        QTest::newRow("nan") << "nan" << 0.0;
        QTest::newRow("inf") << "inf" << 0.0;
    }

    void textToNumber()
    {
        QFETCH(QString, tekst);
        QFETCH(double, liczba);
        QCOMPARE(TekstNaLiczbe(tekst), liczba);
    }

    // Positions count from 1, and 0 means not found or nothing to search for. Asking for more
    // characters than there are gives the whole text; a negative count gives none.
    void lastPositionAndCharacters()
    {
        QCOMPARE(OstatniePolozenie(".", "conf.DB"), 5);
        QCOMPARE(OstatniePolozenie(".", "a.b.c"), 4);
        QCOMPARE(OstatniePolozenie(".", "abc"), 0);
        // The result is the position of the match's last character: the second ab fills positions
        // 5 and 6, so 6 is returned and not 5.
        QCOMPARE(OstatniePolozenie("ab", "xabyab"), 6);
        QCOMPARE(OstatniePolozenie("", "abc"), 0);
        QCOMPARE(OstatnieZnaki("abcdef", 2), QStringLiteral("ef"));
        QCOMPARE(OstatnieZnaki("ab", 5), QStringLiteral("ab"));
        QCOMPARE(OstatnieZnaki("ab", -1), QString());
    }

    // The break goes to the blank nearest the middle. That blank stays at the end of the first
    // line unless trimming is asked for, and a text without blanks gets its line break at the end.
    void twoLines_data()
    {
        QTest::addColumn<QString>("tekst");
        QTest::addColumn<QString>("bezPrzyciecia");
        QTest::addColumn<QString>("przyciete");
        QTest::newRow("no blanks") << "ABCDEF" << "ABCDEF\n" << "ABCDEF\n";
        QTest::newRow("blank at the middle") << "Ala ma kota" << "Ala ma \nkota" << "Ala ma\nkota";
        // Counted from 0, the blanks are at 7 and 15, both 4 away from the middle 11 of the 22
        // characters; the later one is taken.
        QTest::newRow("tie goes after") << "Dochody bieżące ogółem" << "Dochody bieżące \nogółem"
                                        << "Dochody bieżące\nogółem";
        QTest::newRow("nearer before") << "ab cdefgh" << "ab \ncdefgh" << "ab\ncdefgh";
        QTest::newRow("one character") << "X" << "X\n" << "X\n";
    }

    void twoLines()
    {
        QFETCH(QString, tekst);
        QFETCH(QString, bezPrzyciecia);
        QFETCH(QString, przyciete);
        QCOMPARE(PodzielNaDwieLinie(tekst, false), bezPrzyciecia);
        QCOMPARE(PodzielNaDwieLinie(tekst, true), przyciete);
    }

    // Breaks at blanks, but not before a one-letter word that has another word after it, so z
    // stays on the line of Dochody. The flag decides whether the blank before a break is dropped.
    void lines_data()
    {
        QTest::addColumn<QString>("tekst");
        QTest::addColumn<QString>("bezSpacji");
        QTest::addColumn<QString>("zeSpacja");
        QTest::newRow("one-letter word") << "Dochody z tytułu" << "Dochody z\ntytułu" << "Dochody z \ntytułu";
        QTest::newRow("trimmed") << "  Wydatki bieżące jednostek " << "Wydatki\nbieżące\njednostek"
                                 << "Wydatki \nbieżące \njednostek";
        // The blanks before b and c do not break because a word follows each; d is the last word,
        // so the break comes before it.
        QTest::newRow("one-letter words in a row") << "a b c d" << "a b c\nd" << "a b c \nd";
        QTest::newRow("one word") << "Razem" << "Razem" << "Razem";
    }

    void lines()
    {
        QFETCH(QString, tekst);
        QFETCH(QString, bezSpacji);
        QFETCH(QString, zeSpacja);
        QCOMPARE(PodzielNaLinie(tekst, true), bezSpacji);
        QCOMPARE(PodzielNaLinie(tekst, false), zeSpacja);
    }

    // A CR LF pair counts as one break and gives one space, not two; a lone CR or LF is treated
    // the same way.
    void lineBreaksRemoved()
    {
        QCOMPARE(UsunNoweLinie("a\r\nb\nc\rd", false), QStringLiteral("abcd"));
        QCOMPARE(UsunNoweLinie("a\r\nb\nc\rd", true), QStringLiteral("a b c d"));
    }

    // The number of places counts only when the width is not negative: width -1 with 2 places
    // still shows 12.345. Places of -1 keep the digits as they are and just pad to the width.
    void formatAmount_data()
    {
        QTest::addColumn<int>("szerokosc");
        QTest::addColumn<int>("miejsca");
        QTest::addColumn<bool>("przytnij");
        QTest::addColumn<double>("kwota");
        QTest::addColumn<QString>("tekst");
        QTest::newRow("plain") << -1 << 2 << false << 12.345 << "12.345";
        QTest::newRow("plain whole") << -1 << 2 << false << 100.0 << "100";
        QTest::newRow("plain in width") << 10 << -1 << false << 12.345 << "    12.345";
        QTest::newRow("fixed") << 10 << 2 << false << 12.345 << "     12.35";
        QTest::newRow("fixed trimmed") << 10 << 2 << true << 12.345 << "12.35";
        // Halves are rounded away from zero, so -0.125 becomes -0.13 and 2.5 becomes 3.
        QTest::newRow("half away negative") << 0 << 2 << false << -0.125 << "-0.13";
        QTest::newRow("no decimals") << 0 << 0 << false << 2.5 << "3";
        QTest::newRow("more decimals") << 0 << 6 << false << 1.5 << "1.500000";
        // An amount that rounds to zero must lose its minus sign.
        QTest::newRow("rounds to zero") << 0 << 2 << false << -0.0001 << "0.00";
        QTest::newRow("wider than width") << 3 << 2 << false << 1234.5 << "1234.50";
        // As ten-thousandths this is 1234567890123456, still below 2^53 (about 9.007e15), so the
        // amount survives the passage through a double with its last digit intact.
        QTest::newRow("large") << -1 << 2 << false << 123456789012.3456 << "123456789012.3456";
    }

    void formatAmount()
    {
        QFETCH(int, szerokosc);
        QFETCH(int, miejsca);
        QFETCH(bool, przytnij);
        QFETCH(double, kwota);
        QFETCH(QString, tekst);
        QCOMPARE(FormatujKwote(szerokosc, miejsca, przytnij, KwotaTekstu(kwota)), tekst);
    }

    // 12.345 percent of 100.00 is 12.345, that is 123450 ten-thousandths. With the flag set the
    // result is rounded to hundredths, 12.35 or 123500, and a negative amount rounds away from
    // zero in the same way.
    void amounts()
    {
        QCOMPARE(ProcentZKwoty(false, KwotaTekstu(100.00), 12.345).Dziesieciotysieczne(), qint64(123450));
        QCOMPARE(ProcentZKwoty(true, KwotaTekstu(100.00), 12.345).Dziesieciotysieczne(), qint64(123500));
        QCOMPARE(ProcentZKwoty(false, KwotaTekstu(200.00), 50).Dziesieciotysieczne(), qint64(1000000));
        QCOMPARE(ProcentZKwoty(true, KwotaTekstu(-100.00), 12.345).Dziesieciotysieczne(), qint64(-123500));
        QCOMPARE(AbsKwota(KwotaTekstu(-5.25)).Dziesieciotysieczne(), qint64(52500));
        QCOMPARE(AbsKwota(KwotaTekstu(5.25)).Dziesieciotysieczne(), qint64(52500));
    }

    // The minute can change while the test runs, so the stamp may match the time taken just before
    // or just after the call.
    void dateTimeStamp()
    {
        const QString przed = QDateTime::currentDateTime().toString("yyyy-MM-dd HH mm");
        const QString znacznik = ZnacznikDatyCzasu();
        const QString po = QDateTime::currentDateTime().toString("yyyy-MM-dd HH mm");
        const auto dopasowanie =
            QRegularExpression("^(\\d{4}-\\d{2}-\\d{2})_godz(\\d{2})_min(\\d{2})$").match(znacznik);
        QVERIFY2(dopasowanie.hasMatch(), qPrintable(znacznik));
        // Puts the captured parts back into the layout of the two reference times.
        const QString jakoData = dopasowanie.captured(1) + ' ' + dopasowanie.captured(2) + ' ' + dopasowanie.captured(3);
        QVERIFY(jakoData == przed || jakoData == po);
    }

    // Each apostrophe inside is doubled and the whole is enclosed, so the text stays one SQL
    // literal. A suffix is added unless the text already ends with all of it: plik.tx becomes
    // plik.tx.txt.
    void quotesAndSuffix()
    {
        QCOMPARE(WApostrofach("O'Brien"), QStringLiteral("'O''Brien'"));
        QCOMPARE(WApostrofach("x' OR '1'='1"), QStringLiteral("'x'' OR ''1''=''1'"));
        QCOMPARE(WApostrofach(""), QStringLiteral("''"));
        QCOMPARE(DopiszKoncowke("plik.txt", ".txt"), QStringLiteral("plik.txt"));
        QCOMPARE(DopiszKoncowke("plik", ".txt"), QStringLiteral("plik.txt"));
        QCOMPARE(DopiszKoncowke("plik.tx", ".txt"), QStringLiteral("plik.tx.txt"));
    }
};

TERAVO_TEST_MAIN(tst_TextAmounts, None);
#include "tst_text_amounts.moc"
