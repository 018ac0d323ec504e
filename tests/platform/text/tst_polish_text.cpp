// Windows-1250 conversion and the Polish case mapping, ordering and LIKE of the text layer; the
// brief quote of a refused value; the characters an XML document cannot hold; keys of several texts;
// the general form of a number.

#include "TestMain.h"
#include "PolishCases.h"

#include "platform/text/CompositeKey.h"
#include "platform/text/GeneralNumber.h"
#include "platform/text/CodePoints.h"
#include "platform/text/Cp1250.h"
#include "platform/text/PolishText.h"
#include "platform/text/Quote.h"
#include "platform/text/XmlChars.h"

#include <QStringDecoder>
#include <QStringEncoder>
#include <QtTest>

#include <algorithm>
#include <cmath>
#include <limits>
#include <random>

namespace {

int signOf(int value)
{
    return (value > 0) - (value < 0);
}

// A fixed scramble, so that sorting has work to do.
QStringList scrambled(QStringList list)
{
    std::reverse(list.begin(), list.end());
    for (qsizetype i = 0; i + 2 < list.size(); i += 3)
        list.swapItemsAt(i, i + 2);
    return list;
}

} // namespace

class TestPolishText : public QObject {
    Q_OBJECT

private slots:
    void comparison_data();
    void comparison();
    void sortedLists_data();
    void sortedLists();
    void like_data();
    void like();
    void caseMapping_data();
    void caseMapping();
    void cp1250RoundTrip();
    void cp1250Unmappable_data();
    void cp1250Unmappable();
    void cp1250AsTheCodec();
    void briefQuote_data();
    void briefQuote();
    void xmlChars_data();
    void xmlChars();
    void compositeKeys();
    void generalNumbers();
};

void TestPolishText::comparison_data()
{
    PolishCases::addComparisonRows();
    // Only SQLite can hold these: outside Windows-1250, after all of it, by code point.
    QTest::newRow("outside the code page last") << "›" << "à" << -1;
    QTest::newRow("outside by code point") << "aЖ" << "a😀" << -1;
    QTest::newRow("outside prefix first") << "Ж" << "Жa" << -1;
}

void TestPolishText::comparison()
{
    QFETCH(QString, a);
    QFETCH(QString, b);
    QFETCH(int, expected);
    QCOMPARE(signOf(text::compareCollated(a, b)), expected);
    QCOMPARE(signOf(text::compareCollated(b, a)), -expected);
    QCOMPARE(text::equalsCollated(a, b), expected == 0);
}

void TestPolishText::sortedLists_data()
{
    PolishCases::addSortedListRows();
}

void TestPolishText::sortedLists()
{
    QFETCH(QStringList, expected);
    for (qsizetype i = 1; i < expected.size(); ++i)
        QVERIFY2(text::compareCollated(expected[i - 1], expected[i]) < 0,
                 qPrintable(expected[i - 1] + " < " + expected[i]));
    QStringList sorted = scrambled(expected);
    std::sort(sorted.begin(), sorted.end(),
              [](const QString& a, const QString& b) { return text::compareCollated(a, b) < 0; });
    QCOMPARE(sorted, expected);
}

void TestPolishText::like_data()
{
    PolishCases::addLikeRows();
    using O = PolishCases::LikeOutcome;
    QTest::newRow("Cyrillic, case-sensitive") << "Жук" << "ж%" << "" << O::NoMatch;
    QTest::newRow("Cyrillic underscore") << "Жук" << "Ж_к" << "" << O::Match;
    QTest::newRow("surrogate pair is one character") << "a😀b" << "a_b" << "" << O::Match;
    QTest::newRow("backtracking over several runs") << "abcabcabd" << "%abc%abd" << "" << O::Match;
    QTest::newRow("backtracking fails") << "abcabcabe" << "%abc%abd" << "" << O::NoMatch;
}

void TestPolishText::like()
{
    QFETCH(QString, value);
    QFETCH(QString, pattern);
    QFETCH(QString, escape);
    QFETCH(PolishCases::LikeOutcome, outcome);
    bool ok = true;
    const bool matches = text::likeMatch(value, pattern, escape.isEmpty() ? 0 : escape.at(0).unicode(), &ok);
    QCOMPARE(ok, outcome != PolishCases::LikeOutcome::InvalidEscape);
    QCOMPARE(matches, outcome == PolishCases::LikeOutcome::Match);
}

void TestPolishText::caseMapping_data()
{
    PolishCases::addCaseMappingRows();
    QTest::newRow("Cyrillic") << "Жук" << "ЖУК" << "жук";
    QTest::newRow("ÿ outside the code page") << "ÿ" << "Ÿ" << "ÿ";
    QTest::newRow("surrogate pair") << "𐐨" << "𐐀" << "𐐨";
}

void TestPolishText::caseMapping()
{
    QFETCH(QString, value);
    QFETCH(QString, upper);
    QFETCH(QString, lower);
    QCOMPARE(text::upper(value), upper);
    QCOMPARE(text::lower(value), lower);
}

void TestPolishText::cp1250RoundTrip()
{
    const QString polish = "ąćęłńóśźżĄĆĘŁŃÓŚŹŻ";
    const QByteArray bytes = QByteArray::fromHex("b9e6eab3f1f39c9fbfa5c6caa3d1d38c8faf");
    bool ok = true;
    // A value the code page cannot hold tells nothing of the next one.
    QCOMPARE(text::toCp1250(QStringLiteral("Ж"), &ok), QByteArray("?"));
    QVERIFY(!ok);
    QCOMPARE(text::toCp1250(polish, &ok), bytes);
    QVERIFY(ok);
    QCOMPARE(text::toCp1250(QStringLiteral("Rb-27S\t12"), &ok), QByteArray("Rb-27S\t12"));
    QVERIFY(ok);
    QCOMPARE(text::fromCp1250(bytes), polish);
    QVERIFY(text::isCp1250Representable(polish));

    QByteArray every;
    for (int b = 0; b < 256; ++b)
        every.append(char(b));
    QCOMPARE(text::toCp1250(text::fromCp1250(every), &ok), every);
    QVERIFY(ok);
}

void TestPolishText::cp1250Unmappable_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<QByteArray>("expected");
    QTest::newRow("letters outside") << "aàЖ€b" << QByteArray("a??\x80" "b");
    QTest::newRow("surrogate pair is one character") << "x😀y" << QByteArray("x?y");
    QTest::newRow("a real 0x1A stays") << QString(QChar(0x1A)) + "Ж" << QByteArray("\x1A?");
    QTest::newRow("lone surrogate") << QString(QChar(0xD800)) << QByteArray("?");
}

void TestPolishText::cp1250Unmappable()
{
    QFETCH(QString, value);
    QFETCH(QByteArray, expected);
    bool ok = true;
    QCOMPARE(text::toCp1250(value, &ok), expected);
    QVERIFY(!ok);
    QVERIFY(!text::isCp1250Representable(value));
    QCOMPARE(text::toCp1250(value), expected);
}

// Every character, alone, is written as Qt's own codec writes it, or refused where the codec
// refuses it; every byte reads as the codec reads it.
void TestPolishText::cp1250AsTheCodec()
{
    QByteArray every;
    for (int b = 0; b < 256; ++b)
        every.append(char(b));
    QStringDecoder decoder("windows-1250");
    QCOMPARE(text::fromCp1250(every), decoder.decode(every));

    int written = 0;
    for (char32_t cp = 0; cp <= 0x10FFFF; ++cp) {
        QString value;
        text::appendCodePoint(value, cp);
        QStringEncoder codec("windows-1250", QStringConverter::Flag::Stateless);
        const QByteArray expected = codec.encode(value);
        bool ok = false;
        const QByteArray bytes = text::toCp1250(value, &ok);
        if (ok != !codec.hasError() || (ok && bytes != expected) || (!ok && bytes != "?"))
            QFAIL(qPrintable(QStringLiteral("U+%1: %2, the codec %3").arg(uint(cp), 4, 16, QLatin1Char('0'))
                                 .arg(QString::fromLatin1(bytes.toHex()), QString::fromLatin1(expected.toHex()))));
        written += ok;
    }
    QCOMPARE(written, 256);
}

void TestPolishText::briefQuote_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("expected");
    QTest::newRow("short") << QStringLiteral("12,5") << QStringLiteral("12,5");
    QTest::newRow("exactly the limit") << QString(60, QLatin1Char('9')) << QString(60, QLatin1Char('9'));
    QTest::newRow("past the limit") << QString(200000, QLatin1Char('9')) << QString(60, QLatin1Char('9')) + QChar(0x2026);
    QTest::newRow("control characters") << QStringLiteral("AD\x1AM\nX") << QStringLiteral("AD M X");
    // An emoji astride the limit is dropped whole, never cut into half a pair.
    QTest::newRow("surrogate pair") << QString(59, QLatin1Char('a')) + QStringLiteral("\U0001F600b") << QString(59, QLatin1Char('a')) + QChar(0x2026);
}

void TestPolishText::briefQuote()
{
    QFETCH(QString, value);
    QFETCH(QString, expected);
    QCOMPARE(text::briefQuote(value), expected);
}

// The first character XML 1.0 cannot hold: the C0 controls but tab, line feed and carriage
// return, a lone surrogate of either half, U+FFFE and U+FFFF; a surrogate pair is one
// character and holds.
void TestPolishText::xmlChars_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<int>("expected");
    QTest::newRow("empty") << QString() << -1;
    QTest::newRow("polish and blanks") << QStringLiteral("Zażółć gęślą\t jaźń\r\n") << -1;
    QTest::newRow("0x1A") << QStringLiteral("AD") + QChar(0x1A) + QStringLiteral("M") << 2;
    QTest::newRow("nul") << QString(QChar(0)) << 0;
    QTest::newRow("0x1F") << QStringLiteral("a") + QChar(0x1F) << 1;
    QTest::newRow("DEL holds") << QStringLiteral("a") + QChar(0x7F) << -1;
    QTest::newRow("U+FFFD holds") << QString(QChar(0xFFFD)) << -1;
    QTest::newRow("U+FFFE") << QStringLiteral("ab") + QChar(0xFFFE) << 2;
    QTest::newRow("U+FFFF") << QString(QChar(0xFFFF)) << 0;
    QTest::newRow("pair holds") << QStringLiteral("x") + QString::fromUcs4(U"\U0001F600", 1) << -1;
    QTest::newRow("lone high") << QStringLiteral("x") + QChar(0xD83D) + QStringLiteral("y") << 1;
    QTest::newRow("lone high at end") << QStringLiteral("xy") + QChar(0xD83D) << 2;
    QTest::newRow("lone low") << QString(QChar(0xDE00)) + QStringLiteral("y") << 0;
    QTest::newRow("after a pair") << QString::fromUcs4(U"\U0001F600", 1) + QChar(0x1A) << 2;
}

void TestPolishText::xmlChars()
{
    QFETCH(QString, value);
    QFETCH(int, expected);
    QCOMPARE(int(text::firstNonXmlChar(value)), expected);
}

// Keys of several texts are equal exactly when every part is, whatever a part holds.
void TestPolishText::compositeKeys()
{
    using text::compositeKey;
    const QString us(QChar(0x1f));
    const QList<QPair<QStringList, QStringList>> apart{
        {{"8", "0" + us + "1"}, {"8" + us + "0", "1"}},
        {{"a:", "b"}, {"a", ":b"}},
        {{"1:a"}, {"1", "a"}},
        {{"", "x"}, {"x", ""}},
        {{"", ""}, {""}},
        {{"12345678901", "x"}, {"1234567890", "1x"}},
    };
    for (const auto& [a, b] : apart)
        QVERIFY2(compositeKey(a) != compositeKey(b), qPrintable(a.join('|') + " / " + b.join('|')));
    QCOMPARE(compositeKey({"Rb-27S", "", "ząb"}), compositeKey({"Rb-27S", "", "ząb"}));

    QString tagged;
    text::appendKeyPart(tagged, u's', u"ab");
    QCOMPARE(tagged, compositeKey({"sab"}));
    QString zero;
    text::appendKeyPart(zero, u"");
    QCOMPARE(zero, QStringLiteral("0:"));
    QCOMPARE(compositeKey({QString(12, u'x'), "7"}), QStringLiteral("12:xxxxxxxxxxxx1:7"));

    // An ordered key sorts as the joined text ("75|01" before "7|5|0" before "8"), and
    // parts that only join alike stay apart, in the order of their composite keys.
    const QList<QStringList> ordered{{"75", "01"}, {"7|5", "0"}, {"7", "5|0"}, {"8"}};
    QList<text::OrderedKey> keys;
    for (const QStringList& parts : ordered)
        keys << text::orderedKey(parts);
    QVERIFY(keys[0] < keys[1] && keys[1] < keys[3] && keys[2] < keys[3]);
    QCOMPARE(keys[1].first, keys[2].first);
    QVERIFY(keys[1] != keys[2]);
    QCOMPARE(keys[2].second, compositeKey(ordered[2]));
}

// The general form of 15 digits is Qt's text to the character, the decimal point as given: at the
// edges of the form without an exponent, numbers whose shortest digits are 15, 16 and 17, and
// amounts, ratios and doubles drawn at random over every magnitude.
void TestPolishText::generalNumbers()
{
    std::vector<double> liczby{1, -1, 0.1 + 0.2, 1234.56, -1234.56, 1000, 1e14, 99999999999999.9, 999999999999999,
                               999999999999999.9, 1e15, 123456789012345, 1234567890123456, 0.0001, 0.00009999, 0.001234,
                               1e-5, -0.00012345678901234, 123456.789012345, 0.30000000000000004, 5e-324, 1.7976931348623157e308,
                               std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity(),
                               std::numeric_limits<double>::quiet_NaN(), 2.5, 0.9512, 1051.2, 12.5};
    std::mt19937_64 los(20191231);
    std::uniform_int_distribution<qint64> grosze(-100000000000, 100000000000);
    std::uniform_real_distribution<double> wykladnik(-8, 17);
    for (int i = 0; i < 200000; ++i) {
        const double kwota = double(grosze(los)) / 100;
        liczby.push_back(kwota);
        liczby.push_back(std::round(kwota / 7.0 * 10000) / 10000);
        liczby.push_back(std::pow(10.0, wykladnik(los)) * (i % 2 ? 1 : -1));
    }
    for (const double x : liczby) {
        const QString qt = QString::number(x, 'g', 15);
        if (text::generalNumber15(x) != qt || text::generalNumber15(x, u',') != QString(qt).replace(u'.', u','))
            QFAIL(qPrintable(QStringLiteral("%1: %2 against Qt's %3").arg(x, 0, 'g', 17).arg(text::generalNumber15(x), qt)));
    }
}

TERAVO_TEST_MAIN(TestPolishText, None);
#include "tst_polish_text.moc"
