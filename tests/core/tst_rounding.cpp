/*
 * Checks the rounding of doubles, the percentage of one amount against another and the conversion
 * of numbers to fixed-point amounts. Rounding rows go through an exact comparison, because a
 * tolerant one would hide an error in the last bit. Percentage rows turn doubles into Kwota first
 * and compare whole ten-thousandths, so no binary fraction is left in the result. The failure test
 * replaces the global error reporter for its own length and reads the log file that it writes.
 */
#include "TestMain.h"
#include "ScriptedResponder.h"
#include "core/errors/Appex.h"
#include "core/errors/Wyjatki.h"
#include "core/services/Zaokraglenia.h"
#include "core/errors/ZglosBlad.h"

#include <QTemporaryDir>
#include <QtTest>

#include <cmath>

namespace {

// Rounding results are compared exactly: a neighbouring double is a different result.
#define QCOMPARE_EXACT(actual, expected)                                                                   \
    QVERIFY2((actual) == (expected),                                                                       \
             qPrintable(QStringLiteral("%1 != %2").arg(double(actual), 0, 'g', 17).arg(double(expected), 0, 'g', 17)))

// Conversion can throw EConvertError, so the rows that pass through it must hold numbers within
// the range of Kwota.
Kwota K(double x) { return Kwota::ZLiczby(x); }

} // namespace

class tst_Rounding : public QObject {
    Q_OBJECT

private slots:
    void roundPL_data()
    {
        QTest::addColumn<double>("x");
        QTest::addColumn<double>("wynik");
        // Halves go away from zero on both sides: 2.5 gives 3 and -2.5 gives -3.
        QTest::newRow("2.5") << 2.5 << 3.0;
        QTest::newRow("-2.5") << -2.5 << -3.0;
        QTest::newRow("3.5") << 3.5 << 4.0;
        // The comparison uses ==, which treats -0.0 and 0.0 as equal, so the sign of the zero
        // result isn't checked.
        QTest::newRow("-0.4") << -0.4 << 0.0;
        // The sum with 0.5 would round up to 1 in double precision.
        QTest::newRow("just below 0.5") << 0.5 - std::ldexp(1.0, -54) << 0.0;
        QTest::newRow("just above -0.5") << -(0.5 - std::ldexp(1.0, -54)) << 0.0;
        // Doubles of this size are 0.5 apart, so this is the last half that can be stored below
        // 2^52.
        QTest::newRow("2^52 - 0.5") << 4503599627370495.5 << 4503599627370496.0;
        // The value is above the signed 64-bit limit of about 9.22e18, so rounding through such an
        // integer would overflow; it must come back unchanged.
        QTest::newRow("beyond 64 bits") << 1e19 << 1e19;
        QTest::newRow("beyond 64 bits negative") << -1e300 << -1e300;
    }

    void roundPL()
    {
        QFETCH(double, x);
        QFETCH(double, wynik);
        QCOMPARE_EXACT(RoundPL(x), wynik);
    }

    void roundX_data()
    {
        QTest::addColumn<int>("miejsca");
        QTest::addColumn<double>("x");
        QTest::addColumn<double>("x_");
        QTest::addColumn<double>("xpl");
        // The extended product of 2.675 is just below 267.5; rounded to a double it is 267.5.
        QTest::newRow("2.675") << 2 << 2.675 << 2.67 << 2.68;
        // Unlike 2.675, the product here stays below 100.5 even after rounding to a double, so
        // both functions go down to 1.0.
        QTest::newRow("1.005") << 2 << 1.005 << 1.0 << 1.0;
        QTest::newRow("1.015") << 2 << 1.015 << 1.01 << 1.01;
        // 0.125 is exact in binary, so 12.5 is a true half. RoundX takes the even neighbour 12,
        // while RoundXPL goes away from zero to 13.
        QTest::newRow("0.125") << 2 << 0.125 << 0.12 << 0.13;
        QTest::newRow("-0.125") << 2 << -0.125 << -0.12 << -0.13;
        QTest::newRow("0 places 2.5") << 0 << 2.5 << 2.0 << 3.0;
        QTest::newRow("0 places 3.5") << 0 << 3.5 << 4.0 << 4.0;
        // Negative places act as zero places: 7.6 becomes 8 and not 10.
        QTest::newRow("negative places") << -1 << 7.6 << 8.0 << 8.0;
        // Nine places is the highest count accepted; ten is the failing case of factorError.
        QTest::newRow("9 places") << 9 << 0.1234567894 << 0.123456789 << 0.123456789;
    }

    void roundX()
    {
        QFETCH(int, miejsca);
        QFETCH(double, x);
        QFETCH(double, x_);
        QFETCH(double, xpl);
        QCOMPARE_EXACT(RoundX(miejsca, x), x_);
        QCOMPARE_EXACT(RoundXPL(miejsca, x), xpl);
    }

    // More than 9 decimals: logged, no box, and the operation ends silently.
    void factorError_data()
    {
        QTest::addColumn<bool>("pl");
        QTest::addColumn<QString>("funkcja");
        QTest::newRow("RoundX") << false << "FQutils.RoundX";
        QTest::newRow("RoundXPL") << true << "FQutils.RoundXPL";
    }

    void factorError()
    {
        QFETCH(bool, pl);
        QFETCH(QString, funkcja);
        QTemporaryDir dir;
        TAppException reporter;
        reporter.SetErrorLog(dir.filePath("except.log"));
        // The reporter is a local object used through a global pointer, so it is withdrawn below
        // before it goes out of scope.
        UstawAppException(&reporter);
        ScriptedResponder odpowiedzi;

        QVERIFY_THROWS_EXCEPTION(EAbort, pl ? RoundXPL(10, 1.5) : RoundX(10, 1.5));
        UstawAppException(nullptr);

        QFile log(dir.filePath("except.log"));
        QVERIFY(log.open(QIODevice::ReadOnly));
        const QString wpis = QString::fromUtf8(log.readAll());
        QVERIFY2(wpis.contains("Function: " + funkcja + "\n"), qPrintable(wpis));
        QVERIFY2(wpis.contains("(blad w trakcie generowania czynnika mnozenia dla zaokraglenia)"), qPrintable(wpis));
        // The responder would have counted a message box, so zero shows that the error went to the
        // log alone.
        QCOMPARE(odpowiedzi.count(), 0);
    }

    void percentage_data()
    {
        QTest::addColumn<bool>("oblicz");
        QTest::addColumn<double>("r1");
        QTest::addColumn<double>("r4");
        QTest::addColumn<qint64>("wynik"); // ten-thousandths
        // The true result is 100.0040, which would read as 100.00 with two decimals although the
        // amounts differ. It is moved to 100.01, stored as 1000100. In the next row 99.9960 is
        // moved down to 99.99 in the same way.
        QTest::newRow("4 grosze above") << true << 1000.00 << 1000.04 << qint64(1000100);
        QTest::newRow("4 grosze below") << true << 1000.04 << 1000.00 << qint64(999900);
        QTest::newRow("equal") << true << 1000.04 << 1000.04 << qint64(1000000);
        // Both amounts round to 1000.00, so nothing is moved and the plain 100.0003 is kept.
        QTest::newRow("same grosz") << true << 1000.001 << 1000.004 << qint64(1000003);
        QTest::newRow("quarter") << true << 200.0 << 50.0 << qint64(250000);
        QTest::newRow("third") << true << 3.0 << 1.0 << qint64(333333);
        QTest::newRow("two thirds") << true << 3.0 << 2.0 << qint64(666667);
        // A zero plan gives 0 instead of a division by zero.
        QTest::newRow("no plan") << true << 0.0 << 5.0 << qint64(0);
        QTest::newRow("not computed") << false << 200.0 << 50.0 << qint64(0);
        // A negative plan: the percentage itself decides the side of 100.
        QTest::newRow("negative plan above") << true << -1000.00 << -1000.04 << qint64(1000100);
        QTest::newRow("negative plan below") << true << -1000.04 << -1000.00 << qint64(999900);
    }

    void percentage()
    {
        QFETCH(bool, oblicz);
        QFETCH(double, r1);
        QFETCH(double, r4);
        QFETCH(qint64, wynik);
        QCOMPARE(R4vsR1X(oblicz, K(r1), K(r4)).Dziesieciotysieczne(), wynik);
    }

    void percentageOfValues_data()
    {
        QTest::addColumn<QVariant>("r1");
        QTest::addColumn<QVariant>("r4");
        QTest::addColumn<qint64>("wynik");
        QTest::newRow("numbers") << QVariant(200.0) << QVariant(50.0) << qint64(250000);
        QTest::newRow("integers") << QVariant(3) << QVariant(qlonglong(1)) << qint64(333333);
        QTest::newRow("texts") << QVariant("1000.00") << QVariant("1000.04") << qint64(1000100);
        // Null, empty, non-numeric and out-of-range values all give 0 here, while the direct
        // conversion of an unsuitable number throws.
        QTest::newRow("null R4") << QVariant(200.0) << QVariant(QMetaType::fromType<double>()) << qint64(0);
        QTest::newRow("empty R1") << QVariant() << QVariant(50.0) << qint64(0);
        QTest::newRow("not a number") << QVariant("abc") << QVariant(50.0) << qint64(0);
        QTest::newRow("out of range") << QVariant(0.0001) << QVariant(1e18) << qint64(0);
    }

    void percentageOfValues()
    {
        QFETCH(QVariant, r1);
        QFETCH(QVariant, r4);
        QFETCH(qint64, wynik);
        QCOMPARE(R4vsR1(r1, r4).Dziesieciotysieczne(), wynik);
    }

    void amountConversion()
    {
        QCOMPARE(K(1000.04).Dziesieciotysieczne(), qint64(10000400));
        QCOMPARE(K(-1000.04).Dziesieciotysieczne(), qint64(-10000400));
        // 1e16 would need 1e20 ten-thousandths, more than a signed 64-bit integer can hold. NaN
        // has no amount at all, so it must be refused and not turned into some number.
        QVERIFY_THROWS_EXCEPTION(EConvertError, K(1e16));
        QVERIFY_THROWS_EXCEPTION(EConvertError, K(std::nan("")));
    }
};

TERAVO_TEST_MAIN(tst_Rounding, Widgets);
#include "tst_rounding.moc"
