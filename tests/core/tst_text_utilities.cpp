/*
 * Checks small helpers for command-line switches, T/N flags, empty-value tests on variants and
 * text handling with positions counted from 1. Each case is a plain call with its expected result,
 * given inline or as a row of a _data function that the test of the same name fetches. Most rows
 * pin down an edge: one blank against two, the first match against a later one, a missing marker.
 * Nothing is shared between the tests except the process's own arguments, which one of them reads.
 */
#include "TestMain.h"
#include "core/services/uTekstyFlagi.h"

#include <QtTest>

class tst_TextUtilities : public QObject {
    Q_OBJECT

private slots:
    // One leading slash or minus is ignored on both the switch and the name asked for, and case
    // does not matter. A bare switch gives true, a switch with a colon gives the text after it,
    // and no match gives an invalid variant.
    void parametrWywolania_data()
    {
        QTest::addColumn<QStringList>("parametry");
        QTest::addColumn<QString>("nazwa");
        QTest::addColumn<QVariant>("wynik");

        QTest::newRow("slash") << QStringList{"/frf"} << "frf" << QVariant(true);
        QTest::newRow("minus, upper case") << QStringList{"-FRF"} << "frf" << QVariant(true);
        QTest::newRow("no prefix") << QStringList{"frf"} << "FRF" << QVariant(true);
        QTest::newRow("prefixed name") << QStringList{"frf"} << "/frf" << QVariant(true);
        // Splitting stops at the first colon, so a value may contain colons of its own, as a path
        // with a drive letter does.
        QTest::newRow("value after first colon") << QStringList{"x:abc:d"} << "X" << QVariant(QStringLiteral("abc:d"));
        QTest::newRow("value kept as written") << QStringList{"/Dir:/Dane/Rok"} << "dir" << QVariant(QStringLiteral("/Dane/Rok"));
        QTest::newRow("empty value") << QStringList{"x:"} << "x" << QVariant(QString(""));
        // The search ends at x:1, so the later bare x does not turn the result into true.
        QTest::newRow("first match decides") << QStringList{"a", "x:1", "x"} << "x" << QVariant(QStringLiteral("1"));
        // Taking one slash off leaves /frf, which is not equal to frf.
        QTest::newRow("only one prefix removed") << QStringList{"//frf"} << "frf" << QVariant();
        QTest::newRow("longer switch") << QStringList{"frfx"} << "frf" << QVariant();
        QTest::newRow("none") << QStringList{} << "frf" << QVariant();
    }

    void parametrWywolania()
    {
        QFETCH(QStringList, parametry);
        QFETCH(QString, nazwa);
        QFETCH(QVariant, wynik);
        const QVariant v = ParametrWywolania(nazwa, parametry);
        // Compared separately so that a failure shows whether the switch was not found or came
        // back with a wrong value.
        QCOMPARE(v.isValid(), wynik.isValid());
        QCOMPARE(v, wynik);
    }

    void parametrWywolaniaSkipsProgram()
    {
        // The program's own path is not a switch.
        QVERIFY(!ParametrWywolania(QCoreApplication::arguments().constFirst()).isValid());
    }

    // The tests differ in strictness: JestT wants exactly T, JestTlubt accepts either case, and
    // TNNaBool also ignores outer blanks but still refuses a longer word such as TAK. Of the
    // three-valued numbers just 1 counts as true; 0 and -1 do not.
    void flagTexts()
    {
        QVERIFY(JestT("T"));
        QVERIFY(!JestT("t"));
        QVERIFY(!JestT(" T"));
        QVERIFY(JestTlubt("t"));
        QVERIFY(JestTlubt("T"));
        QVERIFY(!JestTlubt("N"));
        QVERIFY(TNNaBool("  t "));
        QVERIFY(!TNNaBool("N"));
        QVERIFY(!TNNaBool("TAK"));
        QCOMPARE(FlagaTN(true), QStringLiteral("T"));
        QCOMPARE(BoolNaTN(false), QStringLiteral("N"));
        QVERIFY(TrojwartosciowyNaBool(1));
        QVERIFY(!TrojwartosciowyNaBool(0));
        QVERIFY(!TrojwartosciowyNaBool(-1));
    }

    // The columns widen step by step: the first covers null alone, the second adds an empty text
    // and a single blank, and the third also takes the value 100.
    void variantTests_data()
    {
        QTest::addColumn<QVariant>("wartosc");
        QTest::addColumn<bool>("pustyLubNull");
        QTest::addColumn<bool>("pusty");
        QTest::addColumn<bool>("pustyLub100");

        QTest::newRow("unassigned") << QVariant() << true << true << true;
        // A variant with a type but no value, the form in which Qt's SQL classes report a NULL
        // column.
        QTest::newRow("SQL null") << QVariant(QMetaType::fromType<double>()) << true << true << true;
        QTest::newRow("empty text") << QVariant(QString("")) << false << true << true;
        QTest::newRow("one blank") << QVariant(QString(" ")) << false << true << true;
        // Exactly one blank counts as empty. The text is not trimmed, so two blanks are a value.
        QTest::newRow("two blanks") << QVariant(QString("  ")) << false << false << false;
        QTest::newRow("100 number") << QVariant(100) << false << false << true;
        QTest::newRow("100 text") << QVariant(QString("100")) << false << false << true;
        // The comparison with 100 does not cut off the fraction, so 100.5 is an ordinary value.
        QTest::newRow("100.5") << QVariant(100.5) << false << false << false;
        QTest::newRow("zero") << QVariant(0) << false << false << false;
    }

    void variantTests()
    {
        // QTEST compares with the named column of the current row. Both PustyLub100 functions use
        // the same column, so they have to agree on each row.
        QFETCH(QVariant, wartosc);
        QTEST(JestPustyLubNull(wartosc), "pustyLubNull");
        QTEST(JestPusty(wartosc), "pusty");
        QTEST(PustyLub100X(wartosc), "pustyLub100");
        QTEST(PustyLub100Y(wartosc), "pustyLub100");
    }

    // The two choices may have different types, since the result is a variant.
    void iif()
    {
        QCOMPARE(IIF(true, 1, "b"), QVariant(1));
        QCOMPARE(IIF(false, 1, "b"), QVariant("b"));
    }

    void texts()
    {
        // Whole copies are added until the requested length is reached, so the result can be
        // longer than asked: ab with 5 gives the six characters ababab.
        QCOMPARE(PowielTekst("ab", 5), QStringLiteral("ababab"));
        QCOMPARE(PowielTekst("-", 3), QStringLiteral("---"));
        QCOMPARE(PowielTekst("", 5), QString());
        QCOMPARE(PowielTekst("ab", 0), QString());
        // The CR LF pair becomes two spaces, which keeps the length of the text; a lone CR or LF
        // stays.
        QCOMPARE(ZamienCRLFNaSpacje("a\r\nb\nc\r"), QStringLiteral("a  b\nc\r"));
    }

    // Both kinds of slash end the directory part on each platform. The last point starts the
    // extension, and points left at the end go too: A..B first gives A. and then A. A point in a
    // directory name does not count.
    void nazwaBezRozszerzenia_data()
    {
        QTest::addColumn<QString>("nazwa");
        QTest::addColumn<QString>("wynik");
        QTest::newRow("windows path") << "C:\\x\\WZOR.XLS" << "WZOR";
        QTest::newRow("unix path") << "/dane/FRM/rb27s.frf" << "rb27s";
        QTest::newRow("several points") << "A.B.C" << "A.B";
        QTest::newRow("trailing points") << "A..B" << "A";
        QTest::newRow("no extension") << "dir.d/NAZWA" << "NAZWA";
    }

    void nazwaBezRozszerzenia()
    {
        QFETCH(QString, nazwa);
        QTEST(NazwaBezRozszerzenia(nazwa), "wynik");
    }

    // Removes the first marked section together with its markers. With just the end marker,
    // everything up to it goes; with just the start marker, everything from it on goes.
    void usunMiedzyZnacznikami_data()
    {
        QTest::addColumn<QString>("tekst");
        QTest::addColumn<QString>("wynik");
        QTest::newRow("comment") << "select a /* note */ from t" << "select a  from t";
        QTest::newRow("neither") << "select a" << "select a";
        QTest::newRow("only end") << "a */ b" << " b";
        QTest::newRow("only start") << "a /* b" << "a ";
        QTest::newRow("first pair only") << "a/*1*/b/*2*/c" << "ab/*2*/c";
        // An end marker before the start marker does not bring the text back twice.
        QTest::newRow("end before start") << "x */ y /* z */ w" << "x */ y  w";
        // Once a start marker exists, the earlier end marker is left as plain text, and the cut
        // runs from the start marker to the end.
        QTest::newRow("end before start only") << "x */ y /* z" << "x */ y ";
    }

    void usunMiedzyZnacznikami()
    {
        QFETCH(QString, tekst);
        QTEST(UsunMiedzyZnacznikami(tekst, "/*", "*/"), "wynik");
    }

    // Items are trimmed. An empty item between two separators is kept, but a separator at the end
    // does not open another item.
    void rozbijNaListe_data()
    {
        QTest::addColumn<QString>("tekst");
        QTest::addColumn<QStringList>("lista");
        QTest::newRow("items trimmed") << " a ; b;c " << QStringList{"a", "b", "c"};
        QTest::newRow("empty inner item") << "a;;b" << QStringList{"a", "", "b"};
        QTest::newRow("trailing separator") << "a;b;" << QStringList{"a", "b"};
        QTest::newRow("empty") << "" << QStringList{};
    }

    void rozbijNaListe()
    {
        QFETCH(QString, tekst);
        // The old entry shows that the list is replaced and not added to.
        QStringList lista{"stara"};
        RozbijNaListe(lista, tekst);
        QTEST(lista, "lista");
    }

    // PasMid counts from 1, treats a start of 0 as 1 and shortens a range that runs past the end:
    // from 5 for 9 characters gives just E. Padding never cuts, so a text longer than the width
    // comes back whole.
    void fixedLength()
    {
        QCOMPARE(PasLeft("ABCDE", 2), QStringLiteral("AB"));
        QCOMPARE(PasLeft("AB", 5), QStringLiteral("AB"));
        QCOMPARE(PasRight("ABCDE", 2), QStringLiteral("DE"));
        QCOMPARE(PasRight("AB", 5), QStringLiteral("AB"));
        QCOMPARE(PasRight("", 3), QString());
        QCOMPARE(PasMid("ABCDE", 2, 3), QStringLiteral("BCD"));
        QCOMPARE(PasMid("ABCDE", 0, 2), QStringLiteral("AB"));
        QCOMPARE(PasMid("ABCDE", 5, 9), QStringLiteral("E"));
        QCOMPARE(PasMid("ABCDE", 6, 1), QString());
        QCOMPARE(PasPadLeft("12", 5, '0'), QStringLiteral("00012"));
        QCOMPARE(PasPadRight("12", 5, ' '), QStringLiteral("12   "));
        QCOMPARE(PasPadLeft("123456", 5, '0'), QStringLiteral("123456"));
        QCOMPARE(PasPadRight("12345", 5, ' '), QStringLiteral("12345"));
    }

    void pasReplaceAll_data()
    {
        QTest::addColumn<QString>("tekst");
        QTest::addColumn<QString>("szukany");
        QTest::addColumn<QString>("zamiennik");
        QTest::addColumn<QString>("wynik");
        QTest::newRow("shorter") << "%TBL2" << "%TBL" << "D" << "D2";
        QTest::newRow("every occurrence") << "a%Tb%T" << "%T" << "" << "ab";
        // After the first two characters became b the scan goes on behind them and finds a single
        // a, hence ba; replaced text is not searched again.
        QTest::newRow("scan continues after") << "aaa" << "aa" << "b" << "ba";
        // An empty search text leaves the text alone; it would otherwise match at every position.
        QTest::newRow("empty search") << "abc" << "" << "x" << "abc";
        QTest::newRow("empty text") << "" << "a" << "b" << "";
        // Longer replacements keep every character, and one-character texts are replaced too.
        QTest::newRow("longer replacement") << "%T.DB" << "%T" << "QVSPRAWOZD" << "QVSPRAWOZD.DB";
        QTest::newRow("one character") << "x" << "x" << "y" << "y";
    }

    void pasReplaceAll()
    {
        QFETCH(QString, tekst);
        QFETCH(QString, szukany);
        QFETCH(QString, zamiennik);
        QTEST(PasReplaceAll(tekst, szukany, zamiennik), "wynik");
    }
};

TERAVO_TEST_MAIN(tst_TextUtilities, Core);
#include "tst_text_utilities.moc"
