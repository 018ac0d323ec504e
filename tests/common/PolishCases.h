#pragma once
// Polish text cases that hold on the Firebird server (WIN1250, COLLATE PXW_PLK) and on SQLite with
// the Polish functions registered; every text is representable in Windows-1250 so that the tests of
// both modes can use them as they stand.

#include <QList>
#include <QString>
#include <QStringList>
#include <QTest>

namespace PolishCases {

// Each list is in ascending PXW_PLK order and no two of its entries compare equal.
inline QStringList cityOrder()
{
    return {"Lublin", "Łódź", "Ostrów", "Oświęcim", "Środa", "Zamość", "Żary"};
}

// The Polish alphabet (with q, v, x), each letter lower case before upper case.
inline QStringList letterOrder()
{
    QStringList letters;
    for (const QChar c : QString("aąbcćdeęfghijklłmnńoópqrsśtuvwxyzźż"))
        letters << QString(c) << QString(c.toUpper());
    return letters;
}

// Punctuation, digits, whole-text letters before case, and the symbols that follow the letters.
inline QStringList mixedOrder()
{
    return {" !", "-", ".", "1", "10", "1a", "2",
            "a", "A", "a b", "a-b", "a1", "A1", "aa", "aA", "Aa", "AA", "aą", "ab", "aB", "Ab",
            "ą", "Ą", "e", "é", "ę", "Krakow", "Krakowiec", "Kraków", "Lask", "łask", "Łask",
            "Sroda", "Środa", "Zamosc", "Zamość", "Zródło", "zZ", "Zz", "Źródło", "Żary",
            "_", "~"};
}

struct Comparison {
    const char* name;
    QString a;
    QString b;
    int sign; // of compare(a, b): -1, 0 or 1
};

inline QList<Comparison> comparisons()
{
    return {
        {"lower case first", "a", "A", -1},
        {"letters over the whole text before case", "AA", "aą", -1},
        {"case from the left", "aA", "Aa", -1},
        {"ł after every l", "Lz", "ła", -1},
        {"ó after every o", "Krakowiec", "Kraków", -1},
        {"ź before ż", "źz", "ża", -1},
        {"accented variant of e before ę", "é", "ę", -1},
        {"digits before letters", "9", "a", -1},
        {"punctuation before digits", "-", "0", -1},
        {"space before letters", "a b", "ab", -1},
        {"underscore after letters", "ż", "_", -1},
        {"prefix first", "Zam", "Zamość", -1},
        {"identical", "Łódź", "Łódź", 0},
        {"trailing spaces do not count", "Łódź", "Łódź  ", 0},
        {"equality is case-sensitive", "łódź", "Łódź", -1},
        {"equality is accent-sensitive", "Lodz", "Łódź", -1},
    };
}

enum class LikeOutcome { NoMatch, Match, InvalidEscape };

struct LikeCase {
    const char* name;
    QString value;
    QString pattern;
    QString escape; // empty: no ESCAPE clause
    LikeOutcome outcome;
};

inline QList<LikeCase> likeCases()
{
    using O = LikeOutcome;
    return {
        {"exact", "Łódź", "Łódź", "", O::Match},
        {"case-sensitive", "Łódź", "łódź", "", O::NoMatch},
        {"case-sensitive prefix", "Łódź", "ł%", "", O::NoMatch},
        {"prefix", "Łódź", "Ł%", "", O::Match},
        {"suffix", "Łódź", "%ź", "", O::Match},
        {"inner, case-sensitive", "Łódź", "%Ó%", "", O::NoMatch},
        {"ł is not l", "Łódź", "L%", "", O::NoMatch},
        {"accents count", "a", "á", "", O::NoMatch},
        {"underscore takes one letter", "Łódź", "Ł_dź", "", O::Match},
        {"underscores count letters", "Łódź", "____", "", O::Match},
        {"too few underscores", "Łódź", "___", "", O::NoMatch},
        {"trailing space counts", "ab ", "ab", "", O::NoMatch},
        {"percent matches empty", "", "%", "", O::Match},
        {"underscore needs a letter", "", "_", "", O::NoMatch},
        {"percent then underscore", "ac", "a%_c", "", O::NoMatch},
        {"double percent", "abc", "a%%c", "", O::Match},
        {"escaped percent", "50%", "50\\%", "\\", O::Match},
        {"escaped percent is literal", "50x", "50\\%", "\\", O::NoMatch},
        {"escaped underscore", "a_b", "a\\_b", "\\", O::Match},
        {"escaped underscore is literal", "axb", "a\\_b", "\\", O::NoMatch},
        {"escaped escape", "a\\b", "a\\\\b", "\\", O::Match},
        {"other escape character", "a%", "a!%", "!", O::Match},
        {"percent as escape", "a%", "a%%", "%", O::Match},
        {"escape before a letter", "ab", "a\\b", "\\", O::InvalidEscape},
        {"escape at the end", "abc", "a\\", "\\", O::InvalidEscape},
    };
}

struct CaseMapping {
    QString text;
    QString upper;
    QString lower;
};

inline QList<CaseMapping> caseMappings()
{
    return {
        {"łódź", "ŁÓDŹ", "łódź"},
        {"Zażółć gęślą jaźń", "ZAŻÓŁĆ GĘŚLĄ JAŹŃ", "zażółć gęślą jaźń"},
        {"ĄĆĘŁŃÓŚŹŻ", "ĄĆĘŁŃÓŚŹŻ", "ąćęłńóśźż"},
        {"Straße", "STRAßE", "straße"},
        {"µg 10%", "µG 10%", "µg 10%"},
    };
}

// QtTest data tables of the cases above, for the _data() functions of every mode's test; a test
// may add rows of its own afterwards.

// Column "expected" (QStringList): one row a sorted list.
inline void addSortedListRows()
{
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("cities") << cityOrder();
    QTest::newRow("letters") << letterOrder();
    QTest::newRow("mixed") << mixedOrder();
}

// Columns "a", "b" (QString) and "expected" (int sign).
inline void addComparisonRows()
{
    QTest::addColumn<QString>("a");
    QTest::addColumn<QString>("b");
    QTest::addColumn<int>("expected");
    for (const Comparison& c : comparisons())
        QTest::newRow(c.name) << c.a << c.b << c.sign;
}

// Columns "value", "pattern", "escape" (QString) and "outcome" (LikeOutcome).
inline void addLikeRows()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<QString>("escape");
    QTest::addColumn<LikeOutcome>("outcome");
    for (const LikeCase& c : likeCases())
        QTest::newRow(c.name) << c.value << c.pattern << c.escape << c.outcome;
}

// Columns "value", "upper" and "lower" (QString).
inline void addCaseMappingRows()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("upper");
    QTest::addColumn<QString>("lower");
    for (const CaseMapping& c : caseMappings())
        QTest::newRow(qPrintable(c.text)) << c.text << c.upper << c.lower;
}

} // namespace PolishCases
