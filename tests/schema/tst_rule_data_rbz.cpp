// The Rb-Z rules of 2008 built from their function names: the builder against the rules given
// whole, and the rows it derives for the others.

#include "TestMain.h"
#include "schema/rules/RegulyKrokow.h"

#include <QSet>
#include <QTest>

// Checks the rule list from RegulyZobowiazan2008() and the name-based builder
// RegulaZobowiazanZNazwy() against tabled expectations. Qt Test calls each _data slot first and
// then runs the matching test once per row. Thirteen rows go through the builder, with only the
// order number looked up in the list; another 149 rows, tagged with the rule's name, are looked up
// in the list alone. The two tables share no name, so together they account for the 162 rules that
// wholeSet() counts. Adding or removing a rule therefore touches a table as well as the totals.
// The tests share no state.
class TestRuleDataRbZ : public QObject {
    Q_OBJECT

private slots:
    // What the name builds equals the rules given whole (their texts apart, which are the printed
    // form's own wording: the built text starts with the same position and column).
    void builderMatchesGivenRows_data()
    {
        // Row values are matched to these columns by position, while QFETCH finds them by name and
        // type. A new column has to go into the same place in each row below and be fetched with
        // the same type.
        QTest::addColumn<QString>("funkcja");
        QTest::addColumn<QString>("pole");
        QTest::addColumn<int>("kolejn");
        QTest::addColumn<QString>("poleopis");
        QTest::addColumn<QString>("wyrazenie");
        QTest::addColumn<QString>("zaznacz");
        QTest::addColumn<QString>("prefix");
        // A numbered suffix on a sum, as here and in E1_2 and E12KF_2, puts only the left-hand
        // field into ZAZNACZ. The addends EKO and EZO appear in the expression but not in the list
        // of fields.
        QTest::newRow("E_4") << "Z9_E_4" << "E" << 8050 << "E" << "E=EKO+EZO" << "E" << "E;";
        QTest::newRow("E1_2") << "Z9_E1_2" << "E1" << 8070 << "E1" << "E1=E1KO+E1ZO" << "E1" << "E1;";
        // The part before the second underscore gives both POLE and the left side of the
        // expression. The joined names after it, E11 and E12, become the addends, and ZAZNACZ
        // lists the total followed by its parts.
        QTest::newRow("E1_E11E12") << "Z9_E1_E11E12" << "E1" << 8080 << "E1" << "E1>=E11+E12" << "E1 E11 E12" << "E1;";
        // The text names a position and a column instead of the field: E12KF splits into E12,
        // printed as E1.2, and KF, printed as kol.4.
        QTest::newRow("E12KF_2") << "Z9_E12KF_2" << "E12KF" << 8140 << "E12KF" << "E12KF=E12KR+E12KP+E12KS+E12KU" << "E12KF"
                                 << "E1.2 kol.4;";
        // With joined parts and no total in the name, the column KF applies to both parts and the
        // left side is their parent, E1KF. POLE is the first part, E11KF, so ZAZNACZ starts with
        // it and then repeats it among the addends. The text starts with the parent's position,
        // E1, not with that of POLE.
        QTest::newRow("E11E12KF_3") << "Z9_E11E12KF_3" << "E11KF" << 8150 << "E11KF" << "E1KF>=E11KF+E12KF"
                                    << "E11KF E11KF E12KF" << "E1 kol.4;";
        // SumKol adds up columns within one position: E2 is compared with E2KO+E2ZO. Unlike the
        // numbered form of the same sum, it also lists the addends in ZAZNACZ.
        QTest::newRow("E2_SumKol") << "Z9_E2_SumKol" << "E2" << 8520 << "E2" << "E2=E2KO+E2ZO" << "E2 E2KO E2ZO" << "E2;";
        // SumWier adds up positions within one column. Under E4 the parts are E41 and E42, and the
        // relation is >=, not equality.
        QTest::newRow("E4_SumWier") << "Z9_E4_SumWier" << "E4" << 9190 << "E4" << "E4>=E41+E42" << "E4 E41 E42" << "E4;";
        // Without a digit after E the field is the top position, here in column KK. Its SumWier
        // adds the four positions E1 to E4 and demands equality, unlike the >= used one level down
        // for E4.
        QTest::newRow("EKK_SumWier") << "Z9_EKK_SumWier" << "EKK" << 9645 << "EKK" << "EKK=E1KK+E2KK+E3KK+E4KK"
                                     << "EKK E1KK E2KK E3KK E4KK" << "E kol.10;";
        // A KO total is compared with >= against seven columns, KF, KC, KK, KI, KB, KG and KD, in
        // this order. The order matters, since expression and ZAZNACZ are compared as exact
        // strings.
        QTest::newRow("EKO_SumKol") << "Z9_EKO_SumKol" << "EKO" << 9650 << "EKO" << "EKO>=EKF+EKC+EKK+EKI+EKB+EKG+EKD"
                                    << "EKO EKF EKC EKK EKI EKB EKG EKD" << "E kol.3;";
        // A bare field name with no suffix yields the non-negativity rule. For F fields POLE and
        // POLEOPIS differ: F12 is described as F3, and the text starts with that description.
        QTest::newRow("F12") << "Z9_F12" << "F12" << 9940 << "F3" << "F12>=0" << "F12" << "F3 kol.2;";
        // The same four columns R, P, S and U are summed as for E12KF above, but the F fields use
        // >= where the E fields use =.
        QTest::newRow("F12F_SumKol") << "Z9_F12F_SumKol" << "F12F" << 9970 << "F3" << "F12F>=F12R+F12P+F12S+F12U"
                                     << "F12F F12R F12P F12S F12U" << "F3 kol.3;";
        // The digit in an F field is not its described position: F2 is shown as F1, while the
        // description F2 belongs to the field F8 in the next row. Mixing up POLE and POLEOPIS
        // would point at another position.
        QTest::newRow("F2_SumKol") << "Z9_F2_SumKol" << "F2" << 10040 << "F1" << "F2>=F2F+F2I" << "F2 F2F F2I" << "F1 kol.2;";
        QTest::newRow("F8") << "Z9_F8" << "F8" << 10210 << "F2" << "F8>=0" << "F8" << "F2 kol.2;";
    }
    void builderMatchesGivenRows()
    {
        QFETCH(QString, funkcja);
        QFETCH(QString, pole);
        QFETCH(int, kolejn);
        QFETCH(QString, poleopis);
        QFETCH(QString, wyrazenie);
        QFETCH(QString, zaznacz);
        QFETCH(QString, prefix);
        // The builder receives nothing but the name, so the fields compared next show what can be
        // worked out from it.
        const RegulaSlownika r = RegulaZobowiazanZNazwy(funkcja);
        QCOMPARE(r.POLE, pole);
        QCOMPARE(r.POLEOPIS, poleopis);
        QCOMPARE(r.WYRAZENIE, wyrazenie);
        QCOMPARE(r.ZAZNACZ, zaznacz);
        // Only the start of the text is compared, up to and including the semicolon. On a mismatch
        // the whole built text is printed.
        QVERIFY2(r.TRESC.startsWith(prefix), qPrintable(r.TRESC));
        // The order number is compared on the list's row, not on the built one, so the list is
        // searched by name here.
        for (const RegulaSlownika& w : RegulyZobowiazan2008())
            if (w.FUNKCJA == funkcja)
                QCOMPARE(w.KOLEJN, kolejn);
    }

    // The whole set: 162 distinct names in the given order, the order numbers as described, and
    // the values every rule shares.
    void wholeSet()
    {
        const QList<RegulaSlownika>& all = RegulyZobowiazan2008();
        QCOMPARE(all.size(), 162);
        QSet<QString> names;
        QList<int> halves;
        // Starting previous at 0 lets the first rule, 8050, pass the order check without counting
        // as a repeat.
        int twice = 0, previous = 0;
        for (const RegulaSlownika& r : all) {
            names.insert(r.FUNKCJA);
            QVERIFY(r.FUNKCJA.startsWith(QLatin1String("Z9_")));
            // The check is >= and not >, because two neighbouring rules share the number 8240. A
            // strictly rising order would reject the second of them.
            QVERIFY2(r.KOLEJN >= previous, qPrintable(r.FUNKCJA));
            if (r.KOLEJN == previous)
                ++twice;
            // Order numbers normally end in 0; those ending in 5 are rules slotted between two
            // such numbers, for example 8105 between 8100 and 8110. They are collected in list
            // order for the exact comparison at the end.
            if (r.KOLEJN % 10 == 5)
                halves << r.KOLEJN;
            previous = r.KOLEJN;
            QCOMPARE(r.TYPSPR, QStringLiteral("Z"));
            QCOMPARE(r.DPOCZ, QDate(2008, 1, 1));
            QCOMPARE(r.DKON, QDate(2080, 12, 31));
            QVERIFY(r.ONLINE && r.WARTOSC && r.LICZBA);
            // Upper limits on the length of each text field, with the limit itself allowed. The
            // longest name in the tables, Z9_E1KC_E11KCE12KC, has 18 characters and so leaves two
            // to spare.
            QVERIFY2(r.FUNKCJA.size() <= 20 && r.POLE.size() <= 14 && r.POLEOPIS.size() <= 15 && r.WYRAZENIE.size() <= 120 &&
                         r.ZAZNACZ.size() <= 82 && r.TRESC.size() <= 255,
                     qPrintable(r.FUNKCJA));
            // ZAZNACZ must open with the rule's own field even when the left side of the
            // expression is another one: Z9_E21E22 has POLE E21, expression E2>=E21+E22 and
            // ZAZNACZ "E21 E21 E22".
            QVERIFY2(r.ZAZNACZ.startsWith(r.POLE) && r.TRESC.contains(QLatin1String("; ")), qPrintable(r.FUNKCJA));
        }
        // A set drops duplicates, so a size equal to the list's proves that no name occurs twice.
        // The lookups by FUNKCJA in the other tests rely on this.
        QCOMPARE(names.size(), 162);
        QCOMPARE(all.first().KOLEJN, 8050);
        QCOMPARE(all.last().KOLEJN, 10290);
        // Counts neighbours with equal numbers. The one pair is Z9_E11E12KR and Z9_E12KS, both at
        // 8240.
        QCOMPARE(twice, 1);
        QCOMPARE(halves, (QList<int>{8105, 9645, 9685, 9705, 9715, 9725, 9745, 9755}));
    }

    // The rows derived from the names (the rules given whole are checked above).
    void derivedRows_data();
    void derivedRows()
    {
        QFETCH(QString, pole);
        QFETCH(int, kolejn);
        QFETCH(QString, poleopis);
        QFETCH(QString, wyrazenie);
        QFETCH(QString, zaznacz);
        // The row's tag doubles as the rule's full name, so changing a tag changes which rule is
        // looked up.
        const QString funkcja = QString::fromLatin1(QTest::currentDataTag());
        // The pointer is used after the loop has ended, so it depends on the list outliving the
        // loop; a list returned as a temporary would leave it dangling.
        const RegulaSlownika* r = nullptr;
        for (const RegulaSlownika& w : RegulyZobowiazan2008())
            if (w.FUNKCJA == funkcja)
                r = &w;
        // A name absent from the list leaves the pointer null. QVERIFY then returns from the test
        // before the comparisons below dereference it.
        QVERIFY(r);
        QCOMPARE(r->POLE, pole);
        QCOMPARE(r->KOLEJN, kolejn);
        QCOMPARE(r->POLEOPIS, poleopis);
        QCOMPARE(r->WYRAZENIE, wyrazenie);
        QCOMPARE(r->ZAZNACZ, zaznacz);
    }
};

void TestRuleDataRbZ::derivedRows_data()
{
    // There is no column for the name here, because the tag holds it complete with its Z9_ prefix,
    // unlike the shortened tags of the first table.
    QTest::addColumn<QString>("pole");
    QTest::addColumn<int>("kolejn");
    QTest::addColumn<QString>("poleopis");
    QTest::addColumn<QString>("wyrazenie");
    QTest::addColumn<QString>("zaznacz");
    // FUNKCJA, POLE, KOLEJN, POLEOPIS, WYRAZENIE, ZAZNACZ
    QTest::newRow("Z9_E12_2") << "E12" << 8090 << "E12" << "E12=E12KO+E12ZO" << "E12";
    QTest::newRow("Z9_E11_3") << "E11" << 8100 << "E11" << "E11=E11KO+E11ZO" << "E11";
    // Same expression as Z9_E12_2 at 8090, but naming the columns KO and ZO in the rule brings the
    // addends into ZAZNACZ.
    QTest::newRow("Z9_E12_KO_ZO") << "E12" << 8105 << "E12" << "E12=E12KO+E12ZO" << "E12 E12KO E12ZO";
    // The suffix _1 marks the >=0 rule of a field, while _2 and _3 are used for its sums. A number
    // in the name thus decides the kind of expression.
    QTest::newRow("Z9_E12KC_1") << "E12KC" << 8110 << "E12KC" << "E12KC>=0" << "E12KC";
    // Here the total E1KC is spelled out before the parts, so POLE is the total and ZAZNACZ has no
    // repeated field, in contrast to Z9_E11E12KK below.
    QTest::newRow("Z9_E1KC_E11KCE12KC") << "E1KC" << 8120 << "E1KC" << "E1KC>=E11KC+E12KC" << "E1KC E11KC E12KC";
    QTest::newRow("Z9_E12KF_1") << "E12KF" << 8130 << "E12KF" << "E12KF>=0" << "E12KF";
    QTest::newRow("Z9_E12KK_1") << "E12KK" << 8160 << "E12KK" << "E12KK>=0" << "E12KK";
    QTest::newRow("Z9_E11E12KK") << "E11KK" << 8170 << "E11KK" << "E1KK>=E11KK+E12KK" << "E11KK E11KK E12KK";
    QTest::newRow("Z9_E12KO_1") << "E12KO" << 8180 << "E12KO" << "E12KO>=0" << "E12KO";
    QTest::newRow("Z9_E12KO_2") << "E12KO" << 8190 << "E12KO" << "E12KO>=E12KF+E12KC+E12KK+E12KI+E12KB+E12KG+E12KD" << "E12KO";
    QTest::newRow("Z9_E11E12KO") << "E11KO" << 8200 << "E11KO" << "E1KO>=E11KO+E12KO" << "E11KO E11KO E12KO";
    QTest::newRow("Z9_E12KP_1") << "E12KP" << 8210 << "E12KP" << "E12KP>=0" << "E12KP";
    QTest::newRow("Z9_E11E12KP") << "E11KP" << 8220 << "E11KP" << "E1KP>=E11KP+E12KP" << "E11KP E11KP E12KP";
    QTest::newRow("Z9_E12KR_1") << "E12KR" << 8230 << "E12KR" << "E12KR>=0" << "E12KR";
    QTest::newRow("Z9_E11E12KR") << "E11KR" << 8240 << "E11KR" << "E1KR>=E11KR+E12KR" << "E11KR E11KR E12KR";
    // Shares 8240 with the row above, which is the single repeat that wholeSet() expects.
    // Renumbering either rule would break that count.
    QTest::newRow("Z9_E12KS") << "E12KS" << 8240 << "E12KS" << "E12KS>=0" << "E12KS";
    QTest::newRow("Z9_E11E12KS") << "E11KS" << 8250 << "E11KS" << "E1KS>=E11KS+E12KS" << "E11KS E11KS E12KS";
    QTest::newRow("Z9_E12KU_1") << "E12KU" << 8260 << "E12KU" << "E12KU>=0" << "E12KU";
    QTest::newRow("Z9_E11E12KU") << "E11KU" << 8270 << "E11KU" << "E1KU>=E11KU+E12KU" << "E11KU E11KU E12KU";
    QTest::newRow("Z9_E12ZF_1") << "E12ZF" << 8280 << "E12ZF" << "E12ZF>=0" << "E12ZF";
    QTest::newRow("Z9_E11E12ZF") << "E11ZF" << 8290 << "E11ZF" << "E1ZF>=E11ZF+E12ZF" << "E11ZF E11ZF E12ZF";
    // This rule and Z9_E12ZO_2 state the same equation and differ in ZAZNACZ: three fields here,
    // only E12ZO there.
    QTest::newRow("Z9_E12ZO_ZZ_ZF") << "E12ZO" << 8300 << "E12ZO" << "E12ZO=E12ZZ+E12ZF" << "E12ZO E12ZZ E12ZF";
    QTest::newRow("Z9_E12ZO_2") << "E12ZO" << 8310 << "E12ZO" << "E12ZO=E12ZZ+E12ZF" << "E12ZO";
    QTest::newRow("Z9_E11E12ZO") << "E11ZO" << 8320 << "E11ZO" << "E1ZO>=E11ZO+E12ZO" << "E11ZO E11ZO E12ZO";
    QTest::newRow("Z9_E12ZZ") << "E12ZZ" << 8330 << "E12ZZ" << "E12ZZ>=0" << "E12ZZ";
    QTest::newRow("Z9_E11E12ZZ") << "E11ZZ" << 8340 << "E11ZZ" << "E1ZZ>=E11ZZ+E12ZZ" << "E11ZZ E11ZZ E12ZZ";
    QTest::newRow("Z9_E1KF_SumKol") << "E1KF" << 8350 << "E1KF" << "E1KF=E1KR+E1KP+E1KS+E1KU" << "E1KF E1KR E1KP E1KS E1KU";
    QTest::newRow("Z9_E1KK") << "E1KK" << 8360 << "E1KK" << "E1KK>=0" << "E1KK";
    QTest::newRow("Z9_E1KO_SumKol") << "E1KO" << 8370 << "E1KO" << "E1KO>=E1KF+E1KC+E1KK+E1KI+E1KB+E1KG+E1KD" << "E1KO E1KF E1KC E1KK E1KI E1KB E1KG E1KD";
    QTest::newRow("Z9_E1KP") << "E1KP" << 8380 << "E1KP" << "E1KP>=0" << "E1KP";
    QTest::newRow("Z9_E1KS") << "E1KS" << 8390 << "E1KS" << "E1KS>=0" << "E1KS";
    QTest::newRow("Z9_E1KU") << "E1KU" << 8400 << "E1KU" << "E1KU>=0" << "E1KU";
    QTest::newRow("Z9_E1ZF") << "E1ZF" << 8410 << "E1ZF" << "E1ZF>=0" << "E1ZF";
    QTest::newRow("Z9_E1ZO_SumKol") << "E1ZO" << 8420 << "E1ZO" << "E1ZO=E1ZZ+E1ZF" << "E1ZO E1ZZ E1ZF";
    QTest::newRow("Z9_E1ZO") << "E1ZO" << 8430 << "E1ZO" << "E1ZO>=0" << "E1ZO";
    QTest::newRow("Z9_E1ZZ") << "E1ZZ" << 8440 << "E1ZZ" << "E1ZZ>=0" << "E1ZZ";
    // Numbering jumps from 8440 to 8530 because E2 itself, at 8520, is in the first table.
    QTest::newRow("Z9_E22_SumKol") << "E22" << 8530 << "E22" << "E22=E22KO+E22ZO" << "E22 E22KO E22ZO";
    // Joined parts without a column: the parent E2 is the left side, while POLE stays with the
    // first part, E21.
    QTest::newRow("Z9_E21E22") << "E21" << 8540 << "E21" << "E2>=E21+E22" << "E21 E21 E22";
    QTest::newRow("Z9_E22KC") << "E22KC" << 8550 << "E22KC" << "E22KC>=0" << "E22KC";
    QTest::newRow("Z9_E21E22KC") << "E21KC" << 8560 << "E21KC" << "E2KC>=E21KC+E22KC" << "E21KC E21KC E22KC";
    QTest::newRow("Z9_E22KF") << "E22KF" << 8570 << "E22KF" << "E22KF>=0" << "E22KF";
    QTest::newRow("Z9_E22KF_SumKol") << "E22KF" << 8580 << "E22KF" << "E22KF=E22KR+E22KP+E22KS+E22KU" << "E22KF E22KR E22KP E22KS E22KU";
    QTest::newRow("Z9_E21E22KF") << "E21KF" << 8590 << "E21KF" << "E2KF>=E21KF+E22KF" << "E21KF E21KF E22KF";
    QTest::newRow("Z9_E22KK") << "E22KK" << 8600 << "E22KK" << "E22KK>=0" << "E22KK";
    QTest::newRow("Z9_E21E22KK") << "E21KK" << 8610 << "E21KK" << "E2KK>=E21KK+E22KK" << "E21KK E21KK E22KK";
    QTest::newRow("Z9_E22KO_SumKol") << "E22KO" << 8620 << "E22KO" << "E22KO>=E22KF+E22KC+E22KK+E22KI+E22KB+E22KG+E22KD" << "E22KO E22KF E22KC E22KK E22KI E22KB E22KG E22KD";
    QTest::newRow("Z9_E22KO") << "E22KO" << 8630 << "E22KO" << "E22KO>=0" << "E22KO";
    QTest::newRow("Z9_E21E22KO") << "E21KO" << 8640 << "E21KO" << "E2KO>=E21KO+E22KO" << "E21KO E21KO E22KO";
    QTest::newRow("Z9_E22KP") << "E22KP" << 8650 << "E22KP" << "E22KP>=0" << "E22KP";
    QTest::newRow("Z9_E21E22KP") << "E21KP" << 8660 << "E21KP" << "E2KP>=E21KP+E22KP" << "E21KP E21KP E22KP";
    QTest::newRow("Z9_E22KR") << "E22KR" << 8670 << "E22KR" << "E22KR>=0" << "E22KR";
    QTest::newRow("Z9_E21E22KR") << "E21KR" << 8680 << "E21KR" << "E2KR>=E21KR+E22KR" << "E21KR E21KR E22KR";
    QTest::newRow("Z9_E22KS") << "E22KS" << 8690 << "E22KS" << "E22KS>=0" << "E22KS";
    QTest::newRow("Z9_E21E22KS") << "E21KS" << 8700 << "E21KS" << "E2KS>=E21KS+E22KS" << "E21KS E21KS E22KS";
    QTest::newRow("Z9_E22KU") << "E22KU" << 8710 << "E22KU" << "E22KU>=0" << "E22KU";
    QTest::newRow("Z9_E21E22KU") << "E21KU" << 8720 << "E21KU" << "E2KU>=E21KU+E22KU" << "E21KU E21KU E22KU";
    QTest::newRow("Z9_E22ZF") << "E22ZF" << 8730 << "E22ZF" << "E22ZF>=0" << "E22ZF";
    QTest::newRow("Z9_E21E22ZF") << "E21ZF" << 8740 << "E21ZF" << "E2ZF>=E21ZF+E22ZF" << "E21ZF E21ZF E22ZF";
    QTest::newRow("Z9_E22ZO_SumKol") << "E22ZO" << 8750 << "E22ZO" << "E22ZO=E22ZZ+E22ZF" << "E22ZO E22ZZ E22ZF";
    QTest::newRow("Z9_E22ZO") << "E22ZO" << 8760 << "E22ZO" << "E22ZO>=0" << "E22ZO";
    QTest::newRow("Z9_E21E22ZO") << "E21ZO" << 8770 << "E21ZO" << "E2ZO>=E21ZO+E22ZO" << "E21ZO E21ZO E22ZO";
    QTest::newRow("Z9_E22ZZ") << "E22ZZ" << 8780 << "E22ZZ" << "E22ZZ>=0" << "E22ZZ";
    QTest::newRow("Z9_E21E22ZZ") << "E21ZZ" << 8790 << "E21ZZ" << "E2ZZ>=E21ZZ+E22ZZ" << "E21ZZ E21ZZ E22ZZ";
    QTest::newRow("Z9_E2KF_SumKol") << "E2KF" << 8800 << "E2KF" << "E2KF=E2KR+E2KP+E2KS+E2KU" << "E2KF E2KR E2KP E2KS E2KU";
    QTest::newRow("Z9_E2KK") << "E2KK" << 8810 << "E2KK" << "E2KK>=0" << "E2KK";
    QTest::newRow("Z9_E2KO_SumKol") << "E2KO" << 8820 << "E2KO" << "E2KO>=E2KF+E2KC+E2KK+E2KI+E2KB+E2KG+E2KD" << "E2KO E2KF E2KC E2KK E2KI E2KB E2KG E2KD";
    QTest::newRow("Z9_E2KP") << "E2KP" << 8830 << "E2KP" << "E2KP>=0" << "E2KP";
    QTest::newRow("Z9_E2KS") << "E2KS" << 8840 << "E2KS" << "E2KS>=0" << "E2KS";
    QTest::newRow("Z9_E2KU") << "E2KU" << 8850 << "E2KU" << "E2KU>=0" << "E2KU";
    QTest::newRow("Z9_E2ZF") << "E2ZF" << 8860 << "E2ZF" << "E2ZF>=0" << "E2ZF";
    QTest::newRow("Z9_E2ZO_SumKol") << "E2ZO" << 8870 << "E2ZO" << "E2ZO=E2ZZ+E2ZF" << "E2ZO E2ZZ E2ZF";
    QTest::newRow("Z9_E2ZO") << "E2ZO" << 8880 << "E2ZO" << "E2ZO>=0" << "E2ZO";
    QTest::newRow("Z9_E2ZZ") << "E2ZZ" << 8890 << "E2ZZ" << "E2ZZ>=0" << "E2ZZ";
    // E3 has no sub-positions in these tables, so its block holds only column sums and >=0 rules,
    // with no joined or SumWier names.
    QTest::newRow("Z9_E3_SumKol") << "E3" << 8900 << "E3" << "E3=E3KO+E3ZO" << "E3 E3KO E3ZO";
    QTest::newRow("Z9_E3KF_SumKol") << "E3KF" << 8910 << "E3KF" << "E3KF=E3KR+E3KP+E3KS+E3KU" << "E3KF E3KR E3KP E3KS E3KU";
    QTest::newRow("Z9_E3KK") << "E3KK" << 8920 << "E3KK" << "E3KK>=0" << "E3KK";
    QTest::newRow("Z9_E3KO_SumKol") << "E3KO" << 8930 << "E3KO" << "E3KO>=E3KF+E3KC+E3KK+E3KI+E3KB+E3KG+E3KD" << "E3KO E3KF E3KC E3KK E3KI E3KB E3KG E3KD";
    QTest::newRow("Z9_E3KP") << "E3KP" << 8940 << "E3KP" << "E3KP>=0" << "E3KP";
    QTest::newRow("Z9_E3KS") << "E3KS" << 8950 << "E3KS" << "E3KS>=0" << "E3KS";
    QTest::newRow("Z9_E3KU") << "E3KU" << 8960 << "E3KU" << "E3KU>=0" << "E3KU";
    QTest::newRow("Z9_E3ZF") << "E3ZF" << 8970 << "E3ZF" << "E3ZF>=0" << "E3ZF";
    QTest::newRow("Z9_E3ZO_SumKol") << "E3ZO" << 8980 << "E3ZO" << "E3ZO=E3ZZ+E3ZF" << "E3ZO E3ZZ E3ZF";
    QTest::newRow("Z9_E3ZO") << "E3ZO" << 8990 << "E3ZO" << "E3ZO>=0" << "E3ZO";
    QTest::newRow("Z9_E3ZZ") << "E3ZZ" << 9000 << "E3ZZ" << "E3ZZ>=0" << "E3ZZ";
    QTest::newRow("Z9_E4_SumKol") << "E4" << 9010 << "E4" << "E4=E4KO+E4ZO" << "E4 E4KO E4ZO";
    QTest::newRow("Z9_E41_SumKol") << "E41" << 9020 << "E41" << "E41=E41KO+E41ZO" << "E41 E41KO E41ZO";
    // E4 checks its parts through SumWier names where E1 and E2 use joined pairs. POLE is
    // therefore the total, E4KC, and no field is repeated. E42 fields occur only as addends and
    // have no rules of their own.
    QTest::newRow("Z9_E4KC_SumWier") << "E4KC" << 9200 << "E4KC" << "E4KC>=E41KC+E42KC" << "E4KC E41KC E42KC";
    QTest::newRow("Z9_E41KF_SumKol") << "E41KF" << 9210 << "E41KF" << "E41KF=E41KR+E41KP+E41KS+E41KU" << "E41KF E41KR E41KP E41KS E41KU";
    QTest::newRow("Z9_E4KF_SumWier") << "E4KF" << 9220 << "E4KF" << "E4KF>=E41KF+E42KF" << "E4KF E41KF E42KF";
    QTest::newRow("Z9_E41KK") << "E41KK" << 9230 << "E41KK" << "E41KK>=0" << "E41KK";
    QTest::newRow("Z9_E4KK_SumWier") << "E4KK" << 9240 << "E4KK" << "E4KK>=E41KK+E42KK" << "E4KK E41KK E42KK";
    QTest::newRow("Z9_E41KO_SumKol") << "E41KO" << 9250 << "E41KO" << "E41KO>=E41KF+E41KC+E41KK+E41KI+E41KB+E41KG+E41KD" << "E41KO E41KF E41KC E41KK E41KI E41KB E41KG E41KD";
    QTest::newRow("Z9_E4KO_SumWier") << "E4KO" << 9260 << "E4KO" << "E4KO>=E41KO+E42KO" << "E4KO E41KO E42KO";
    QTest::newRow("Z9_E41KP") << "E41KP" << 9270 << "E41KP" << "E41KP>=0" << "E41KP";
    QTest::newRow("Z9_E4KP_SumWier") << "E4KP" << 9280 << "E4KP" << "E4KP>=E41KP+E42KP" << "E4KP E41KP E42KP";
    QTest::newRow("Z9_E4KR_SumWier") << "E4KR" << 9290 << "E4KR" << "E4KR>=E41KR+E42KR" << "E4KR E41KR E42KR";
    QTest::newRow("Z9_E41KS") << "E41KS" << 9300 << "E41KS" << "E41KS>=0" << "E41KS";
    QTest::newRow("Z9_E4KS_SumWier") << "E4KS" << 9310 << "E4KS" << "E4KS>=E41KS+E42KS" << "E4KS E41KS E42KS";
    QTest::newRow("Z9_E41KU") << "E41KU" << 9320 << "E41KU" << "E41KU>=0" << "E41KU";
    QTest::newRow("Z9_E4KU_SumWier") << "E4KU" << 9330 << "E4KU" << "E4KU>=E41KU+E42KU" << "E4KU E41KU E42KU";
    QTest::newRow("Z9_E41ZF") << "E41ZF" << 9340 << "E41ZF" << "E41ZF>=0" << "E41ZF";
    QTest::newRow("Z9_E4ZF_SumWier") << "E4ZF" << 9350 << "E4ZF" << "E4ZF>=E41ZF+E42ZF" << "E4ZF E41ZF E42ZF";
    QTest::newRow("Z9_E41ZO_SumKol") << "E41ZO" << 9360 << "E41ZO" << "E41ZO=E41ZZ+E41ZF" << "E41ZO E41ZZ E41ZF";
    QTest::newRow("Z9_E41ZO") << "E41ZO" << 9370 << "E41ZO" << "E41ZO>=0" << "E41ZO";
    QTest::newRow("Z9_E4ZO_SumWier") << "E4ZO" << 9380 << "E4ZO" << "E4ZO>=E41ZO+E42ZO" << "E4ZO E41ZO E42ZO";
    QTest::newRow("Z9_E41ZZ") << "E41ZZ" << 9390 << "E41ZZ" << "E41ZZ>=0" << "E41ZZ";
    QTest::newRow("Z9_E4ZZ_SumWier") << "E4ZZ" << 9400 << "E4ZZ" << "E4ZZ>=E41ZZ+E42ZZ" << "E4ZZ E41ZZ E42ZZ";
    // E4KF already has a SumWier rule at 9220; this one compares it with its own columns instead.
    // Several rules can share a POLE, so only FUNKCJA identifies a rule.
    QTest::newRow("Z9_E4KF_SumKol") << "E4KF" << 9410 << "E4KF" << "E4KF=E4KR+E4KP+E4KS+E4KU" << "E4KF E4KR E4KP E4KS E4KU";
    QTest::newRow("Z9_E4KK") << "E4KK" << 9420 << "E4KK" << "E4KK>=0" << "E4KK";
    QTest::newRow("Z9_E4KO_SumKol") << "E4KO" << 9430 << "E4KO" << "E4KO>=E4KF+E4KC+E4KK+E4KI+E4KB+E4KG+E4KD" << "E4KO E4KF E4KC E4KK E4KI E4KB E4KG E4KD";
    QTest::newRow("Z9_E4KP") << "E4KP" << 9440 << "E4KP" << "E4KP>=0" << "E4KP";
    QTest::newRow("Z9_E4KS") << "E4KS" << 9450 << "E4KS" << "E4KS>=0" << "E4KS";
    QTest::newRow("Z9_E4KU") << "E4KU" << 9460 << "E4KU" << "E4KU>=0" << "E4KU";
    QTest::newRow("Z9_E4ZF") << "E4ZF" << 9470 << "E4ZF" << "E4ZF>=0" << "E4ZF";
    QTest::newRow("Z9_E4ZO_SumKol") << "E4ZO" << 9480 << "E4ZO" << "E4ZO=E4ZZ+E4ZF" << "E4ZO E4ZZ E4ZF";
    QTest::newRow("Z9_E4ZO") << "E4ZO" << 9490 << "E4ZO" << "E4ZO>=0" << "E4ZO";
    QTest::newRow("Z9_E4ZZ") << "E4ZZ" << 9500 << "E4ZZ" << "E4ZZ>=0" << "E4ZZ";
    QTest::newRow("Z9_EKF_SumKol") << "EKF" << 9510 << "EKF" << "EKF=EKR+EKP+EKS+EKU" << "EKF EKR EKP EKS EKU";
    QTest::newRow("Z9_EKK") << "EKK" << 9640 << "EKK" << "EKK>=0" << "EKK";
    QTest::newRow("Z9_EKP") << "EKP" << 9680 << "EKP" << "EKP>=0" << "EKP";
    // The sum over positions sits five after the >=0 rule of the same field, 9680 and 9685. The
    // same pairing holds for EKS, EKU, EZF, EZO and EZZ, and for EKK with its sum in the first
    // table.
    QTest::newRow("Z9_EKP_SumWier") << "EKP" << 9685 << "EKP" << "EKP=E1KP+E2KP+E3KP+E4KP" << "EKP E1KP E2KP E3KP E4KP";
    QTest::newRow("Z9_EKS") << "EKS" << 9700 << "EKS" << "EKS>=0" << "EKS";
    QTest::newRow("Z9_EKS_SumWier") << "EKS" << 9705 << "EKS" << "EKS=E1KS+E2KS+E3KS+E4KS" << "EKS E1KS E2KS E3KS E4KS";
    QTest::newRow("Z9_EKU") << "EKU" << 9710 << "EKU" << "EKU>=0" << "EKU";
    QTest::newRow("Z9_EKU_SumWier") << "EKU" << 9715 << "EKU" << "EKU=E1KU+E2KU+E3KU+E4KU" << "EKU E1KU E2KU E3KU E4KU";
    QTest::newRow("Z9_EZF") << "EZF" << 9720 << "EZF" << "EZF>=0" << "EZF";
    QTest::newRow("Z9_EZF_SumWier") << "EZF" << 9725 << "EZF" << "EZF=E1ZF+E2ZF+E3ZF+E4ZF" << "EZF E1ZF E2ZF E3ZF E4ZF";
    QTest::newRow("Z9_EZO_SumKol") << "EZO" << 9730 << "EZO" << "EZO=EZZ+EZF" << "EZO EZZ EZF";
    QTest::newRow("Z9_EZO") << "EZO" << 9740 << "EZO" << "EZO>=0" << "EZO";
    QTest::newRow("Z9_EZO_SumWier") << "EZO" << 9745 << "EZO" << "EZO=E1ZO+E2ZO+E3ZO+E4ZO" << "EZO E1ZO E2ZO E3ZO E4ZO";
    QTest::newRow("Z9_EZZ") << "EZZ" << 9750 << "EZZ" << "EZZ>=0" << "EZZ";
    QTest::newRow("Z9_EZZ_SumWier") << "EZZ" << 9755 << "EZZ" << "EZZ=E1ZZ+E2ZZ+E3ZZ+E4ZZ" << "EZZ E1ZZ E2ZZ E3ZZ E4ZZ";
    QTest::newRow("Z9_F12_SumKol") << "F12" << 9950 << "F3" << "F12>=F12F+F12I" << "F12 F12F F12I";
    QTest::newRow("Z9_F12F") << "F12F" << 9960 << "F3" << "F12F>=0" << "F12F";
    QTest::newRow("Z9_F12P") << "F12P" << 9980 << "F3" << "F12P>=0" << "F12P";
    QTest::newRow("Z9_F12R") << "F12R" << 9990 << "F3" << "F12R>=0" << "F12R";
    QTest::newRow("Z9_F12S") << "F12S" << 10000 << "F3" << "F12S>=0" << "F12S";
    QTest::newRow("Z9_F12U") << "F12U" << 10010 << "F3" << "F12U>=0" << "F12U";
    // F2F has a sum but no >=0 rule of its own, and F2R appears only as an addend; F12 and F8 have
    // rows for both of these columns.
    QTest::newRow("Z9_F2F_SumKol") << "F2F" << 10050 << "F1" << "F2F>=F2R+F2P+F2S+F2U" << "F2F F2R F2P F2S F2U";
    QTest::newRow("Z9_F2P") << "F2P" << 10060 << "F1" << "F2P>=0" << "F2P";
    QTest::newRow("Z9_F2S") << "F2S" << 10070 << "F1" << "F2S>=0" << "F2S";
    QTest::newRow("Z9_F2U") << "F2U" << 10080 << "F1" << "F2U>=0" << "F2U";
    QTest::newRow("Z9_F8_SumKol") << "F8" << 10220 << "F2" << "F8>=F8F+F8I" << "F8 F8F F8I";
    QTest::newRow("Z9_F8F") << "F8F" << 10230 << "F2" << "F8F>=0" << "F8F";
    QTest::newRow("Z9_F8F_SumKol") << "F8F" << 10240 << "F2" << "F8F>=F8R+F8P+F8S+F8U" << "F8F F8R F8P F8S F8U";
    QTest::newRow("Z9_F8P") << "F8P" << 10250 << "F2" << "F8P>=0" << "F8P";
    QTest::newRow("Z9_F8R") << "F8R" << 10260 << "F2" << "F8R>=0" << "F8R";
    QTest::newRow("Z9_F8S") << "F8S" << 10270 << "F2" << "F8S>=0" << "F8S";
    // The last rule by order number, matching the 10290 that wholeSet() expects at the end of the
    // list. The step from 10270 skips 10280.
    QTest::newRow("Z9_F8U") << "F8U" << 10290 << "F2" << "F8U>=0" << "F8U";
}

// The class carries Q_OBJECT inside a .cpp file, so the moc output has to be included after it, as
// below. Without that the meta-object through which Qt Test finds the slots would not be defined.
TERAVO_TEST_MAIN(TestRuleDataRbZ, Core);
#include "tst_rule_data_rbz.moc"
