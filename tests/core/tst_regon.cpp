// The REGON check: lengths, the check digits of the 9-digit number and of the 14-digit number, and
// the message a form shows for each reason.

#include "TestMain.h"
#include "core/services/Regon.h"

#include <QTest>

class TestRegon : public QObject {
    Q_OBJECT

private slots:
    // A kod of 0 stands for a correct number, 1 for a wrong length and 3 for a wrong check digit.
    void check_data()
    {
        QTest::addColumn<QString>("regon");
        QTest::addColumn<int>("kod");
        QTest::newRow("9 valid") << "123456785" << 0;
        // The weights 8, 9, 2, 3, 4, 5, 6, 7 over 12345616 sum to 142, and 142 mod 11 is 10, which
        // is written as the digit 0.
        QTest::newRow("9 sum 10 gives 0") << "123456160" << 0;
        QTest::newRow("9 sum 10, digit 10") << "123456161" << 3;
        QTest::newRow("14 valid") << "12345678512347" << 0;
        QTest::newRow("9 wrong digit") << "123456784" << 3;
        QTest::newRow("14 wrong digit") << "12345678512348" << 3;
        // The first 13 digits match the last one, so the number fails on its prefix alone:
        // 123456784 is not a correct 9-digit number.
        QTest::newRow("14 right digit, wrong prefix") << "12345678412341" << 3;
        QTest::newRow("letter") << "12345678a" << 3;
        // The weighted sum 112 leaves 2 while the last digit is 7, so a number starting with 00 is
        // accepted without a matching check digit.
        QTest::newRow("leading 00") << "001234567" << 0;
        QTest::newRow("8 digits") << "12345678" << 1;
        QTest::newRow("13 digits") << "1234567851234" << 1;
        QTest::newRow("empty") << "" << 1;
    }
    void check()
    {
        QFETCH(QString, regon);
        QFETCH(int, kod);
        TREGON r(regon);
        // Sprawdz has to run before KodBledu, which reports the reason found by that run.
        QCOMPARE(r.Sprawdz(), kod == 0);
        QCOMPARE(r.KodBledu(), kod);
        // A second check of a corrected number clears the reason.
        r.SetRegon(QStringLiteral("123456785"));
        QVERIFY(r.Sprawdz());
        QCOMPARE(r.KodBledu(), 0);
    }

    void messages()
    {
        QCOMPARE(TREGON::Komunikat(TREGON::ZlaDlugosc), QStringLiteral("Błąd - niepoprawna długość kodu REGON"));
        QCOMPARE(TREGON::Komunikat(TREGON::ParzystyKodWojewodztwa),
                 QStringLiteral("Ostrzeżenie - druga cyfra kodu REGON (kod województwa) nie jest nieparzysta"));
        QCOMPARE(TREGON::Komunikat(TREGON::ZlaSumaKontrolna), QStringLiteral("Błąd - niepoprawna suma kontrolna w kodzie REGON"));
        QVERIFY(TREGON::Komunikat(TREGON::Poprawny).isEmpty());
    }
};

TERAVO_TEST_MAIN(TestRegon, Widgets);
#include "tst_regon.moc"
