// The report control code: what it reads back to, that each generation differs, that letter case
// counts, and that codes which do not decode or do not fit are refused with the error box.

#include "TestMain.h"
#include "ScriptedResponder.h"

#include "framework/forms/KodKontrolny.h"

#include <QRegularExpression>
#include <QTest>

namespace {

// The version starts at -1, which the generator refuses, so a value that was not read cannot pass
// for a real version 0.
struct Odczyt {
    bool ok = false;
    QString rok, okres, typ;
    int wersja = -1, idQv = 0;
};

// Gathers the reader's result and its five output arguments in one value, starting from fresh
// defaults on each call, so nothing is left over from an earlier code.
Odczyt Czytaj(const QString& kod)
{
    Odczyt o;
    o.ok = SprawdzKodKontrolny(kod, o.rok, o.okres, o.typ, o.wersja, o.idQv);
    return o;
}

} // namespace

class TestControlCode : public QObject {
    Q_OBJECT

private slots:
    void readsBackEveryPart_data()
    {
        QTest::addColumn<QString>("rok");
        QTest::addColumn<QString>("okres");
        QTest::addColumn<QString>("typ");
        QTest::addColumn<int>("wersja");
        QTest::addColumn<int>("idQv");
        QTest::addColumn<double>("suma");
        QTest::newRow("rb27s") << "11" << "1" << "D" << 0 << 5 << 1234.56;
        // The upper ends of the ranges: version 9999, the largest 32-bit unit number, and the last
        // type in the list.
        QTest::newRow("month, last type") << "99" << "L" << "ZZZZ" << 9999 << 2147483647 << 0.0;
        // The smallest int is written as a subtraction because 2147483648 alone does not fit an
        // int. Year 00 shows that the leading zero survives.
        QTest::newRow("first year, negative unit") << "00" << "4" << "BILB" << 12 << -2147483647 - 1 << -98765.43;
        QTest::newRow("group unit") << "24" << "A" << "RB34" << 3 << 90001 << 1e12;
    }
    void readsBackEveryPart()
    {
        QFETCH(QString, rok);
        QFETCH(QString, okres);
        QFETCH(QString, typ);
        QFETCH(int, wersja);
        QFETCH(int, idQv);
        QFETCH(double, suma);
        ScriptedResponder odpowiedzi;
        const QString kod = GenerujKodKontrolny(rok, okres, typ, wersja, idQv, suma);
        // The code has to stay within 20 plain letters and digits.
        QVERIFY(QRegularExpression(QStringLiteral("^[0-9A-Za-z]{1,20}$")).match(kod).hasMatch());
        const Odczyt o = Czytaj(kod);
        QVERIFY(o.ok);
        QCOMPARE(o.rok, rok);
        QCOMPARE(o.okres, okres);
        QCOMPARE(o.typ, typ);
        QCOMPARE(o.wersja, wersja);
        QCOMPARE(o.idQv, idQv);
        // A good code must be read without any message box.
        QCOMPARE(odpowiedzi.count(), 0);

        // The same values give another code each time, reading back alike.
        const QString drugi = GenerujKodKontrolny(rok, okres, typ, wersja, idQv, suma);
        // The sum is not among the values read back, and equal input must still give a different
        // code, so codes cannot be compared as text to see whether two reports agree.
        QVERIFY(drugi != kod);
        const Odczyt p = Czytaj(drugi);
        QVERIFY(p.ok);
        QCOMPARE(QStringList({p.rok, p.okres, p.typ}), QStringList({rok, okres, typ}));
        QCOMPARE(p.wersja, wersja);
        QCOMPARE(p.idQv, idQv);
    }

    // Every type of the system has its number in the code.
    void everyTypeIsNumbered()
    {
        for (const char* typ : {"D", "W", "NWS", "F", "Z", "N", "ZN", "P", "U", "WS", "ST", "UN", "UZ", "RB30", "RB31", "RB32", "RB33",
                                "RB34", "RB50", "RBZZ", "PRBN", "PRBZ", "BILJ", "BILL", "BILS", "BILB", "ZS", "FJ", "ZZZZ"}) {
            const QString kod = GenerujKodKontrolny(QStringLiteral("11"), QStringLiteral("2"), QString::fromLatin1(typ), 1, 7, 10.0);
            // The type is given as the failure text, because the loop would not otherwise show
            // which one has no number.
            QVERIFY2(!kod.isEmpty(), typ);
            QCOMPARE(Czytaj(kod).typ, QString::fromLatin1(typ));
        }
    }

    // Changing one letter's case anywhere gives a code that is refused.
    void letterCaseCounts()
    {
        // Each refused code raises the error box, and the responder answers it so that the loop is
        // not held up.
        ScriptedResponder odpowiedzi;
        // Twenty versions give twenty codes, so letters get tested in many more places than a
        // single code would offer.
        for (int proba = 0; proba < 20; ++proba) {
            const QString kod = GenerujKodKontrolny(QStringLiteral("11"), QStringLiteral("1"), QStringLiteral("W"), proba, 5, 100.0);
            for (int i = 0; i < kod.size(); ++i) {
                // Digits have no case, and changing them would leave the code as it was.
                if (!kod.at(i).isLetter())
                    continue;
                QString zmieniony = kod;
                zmieniony[i] = kod.at(i).isUpper() ? kod.at(i).toLower() : kod.at(i).toUpper();
                QVERIFY(zmieniony != kod);
                QVERIFY2(!Czytaj(zmieniony).ok, qPrintable(zmieniony));
            }
        }
    }

    void garbageIsRefused_data()
    {
        QTest::addColumn<QString>("kod");
        // One good code is the base of most bad ones, so each of those differs from a valid code
        // by a single change.
        const QString dobry = GenerujKodKontrolny(QStringLiteral("11"), QStringLiteral("1"), QStringLiteral("D"), 0, 5, 1.0);
        QTest::newRow("empty") << QString();
        QTest::newRow("draft") << QStringLiteral("wersja robocza");
        QTest::newRow("too short") << dobry.left(dobry.size() - 1);
        QTest::newRow("too long") << dobry + u'0';
        // Works on a copy, because replace() changes the string it is called on and the later rows
        // still need the good code.
        QTest::newRow("foreign sign") << QString(dobry).replace(3, 1, u'-');
        QTest::newRow("Polish letter") << QString(dobry).replace(5, 1, u'ą');
        // Only permitted signs and a permitted length, so it has to be refused for what it decodes
        // to.
        QTest::newRow("all z") << QString(20, u'z');
    }
    void garbageIsRefused()
    {
        QFETCH(QString, kod);
        ScriptedResponder odpowiedzi;
        const Odczyt o = Czytaj(kod);
        QVERIFY(!o.ok);
        // A refused code must not leave half-read values behind in the caller's variables.
        QVERIFY(o.rok.isEmpty() && o.typ.isEmpty());
        QCOMPARE(odpowiedzi.count(), 1);
        // The message repeats the code as it was typed, so for empty input it ends after the
        // blank.
        QCOMPARE(odpowiedzi.last().tekst, QStringLiteral("Błąd - nieprawidłowy kod ") + kod);
        QCOMPARE(odpowiedzi.last().rodzaj, 0x2);
    }

    // Values the layout cannot hold make no code.
    void valuesOutsideTheLayout()
    {
        // Unit and sum are fixed at accepted values, so each call below fails because of the one
        // argument that is out of range.
        const auto kod = [](const char* rok, const char* okres, const char* typ, int wersja) {
            return GenerujKodKontrolny(QString::fromLatin1(rok), QString::fromLatin1(okres), QString::fromLatin1(typ), wersja, 5, 1.0);
        };
        QVERIFY(kod("2011", "1", "D", 0).isEmpty());
        QVERIFY(kod("1a", "1", "D", 0).isEmpty());
        QVERIFY(kod("11", "12", "D", 0).isEmpty());
        // Period letters must be capitals: A and L are accepted in the read-back cases, the small
        // a is not.
        QVERIFY(kod("11", "a", "D", 0).isEmpty());
        QVERIFY(kod("11", "1", "XYZ", 0).isEmpty());
        QVERIFY(kod("11", "1", "D", 10000).isEmpty());
        QVERIFY(kod("11", "1", "D", -1).isEmpty());
        // The last accepted version, next to the refused 10000, fixes the limit from both sides.
        QVERIFY(!kod("11", "1", "D", 9999).isEmpty());
    }
};

TERAVO_TEST_MAIN(TestControlCode, Core);
#include "tst_control_code.moc"
