// The names of the report archives: general base and archive names by the supervising unit's type
// and codes, the one-unit suffix, the public-debt names with their REGON or territorial identifier,
// and the member file names the writers derive from them.

#include "TestMain.h"

#include "dispatch/FormatArchiwum.h"

#include <QTest>

namespace tst_archive_format {

// Baseline the tests start from: type G, WK 12, PK 61, GK 01, GT 2, second period of year 24.
// generalNames() overwrites type, WK and PK in its own copy; the other tests use the values as
// they stand, so a change here shifts their expected names.
ParametryNazwyArchiwum Gmina()
{
    ParametryNazwyArchiwum p;
    p.rok = QStringLiteral("24");
    p.okres = QStringLiteral("2");
    p.wk = QStringLiteral("12");
    p.typVek = QStringLiteral("G");
    p.pk = QStringLiteral("61");
    p.gk = QStringLiteral("01");
    p.gt = QStringLiteral("2");
    p.zwk = QStringLiteral("X345");
    return p;
}

// Looks up one member by name among those CzlonyArchiwum() gives for the kind, with the year and
// date fixed to match the period in Gmina().
CzlonArchiwum Czlon(RodzajArchiwum rodzaj, const QString& nazwa)
{
    for (const CzlonArchiwum& c : CzlonyArchiwum(rodzaj, QStringLiteral("24"), QDate(2024, 6, 30)))
        if (c.nazwa == nazwa)
            return c;
    // An unknown name yields an empty member, so a missing definition shows up as a failed
    // comparison in the calling test.
    return {};
}

} // namespace tst_archive_format

class TestArchiveFormat : public QObject {
    Q_OBJECT

private slots:
    // The expected names read: kind letter, last digit of the year, period, one character for WK,
    // four for the territorial codes, then QV. R4256101QV is R, 4 from year 24, 2, 5 from WK 12,
    // then 61 and 01.
    void generalNames_data()
    {
        QTest::addColumn<QString>("typVek");
        QTest::addColumn<QString>("wk");
        QTest::addColumn<QString>("pk");
        QTest::addColumn<bool>("jednaJednostka");
        QTest::addColumn<int>("rodzaj");
        QTest::addColumn<QString>("archiwum");
        const int R = int(RodzajArchiwum::R), M = int(RodzajArchiwum::M), B = int(RodzajArchiwum::B);
        QTest::newRow("G") << "G" << "12" << "61" << false << R << "R4256101QV.ZIP";
        QTest::newRow("G lower case") << "gmina" << "12" << "61" << false << B << "B4256101QV.ZIP";
        // Type W writes 0000 whatever PK and GK hold. P and M below keep PK and write 00 for GK,
        // so PK 03 gives 0300.
        QTest::newRow("W") << "W" << "12" << "61" << false << R << "R4250000QV.ZIP";
        QTest::newRow("P") << "P" << "12" << "03" << false << R << "R4250300QV.ZIP";
        QTest::newRow("M") << "M" << "12" << "03" << false << M << "M4250300QV.ZIP";
        // Type Z fills the four places from ZWK with its first character replaced by Z, so X345
        // becomes Z345.
        QTest::newRow("Z") << "Z" << "12" << "61" << false << R << "R425Z345QV.ZIP";
        // The WK rows fit WK / 2 - 1 written as one hexadecimal digit: 32 gives 15 or F, 02 gives
        // 0, 22 gives 10 or A, and 12 gives 5.
        QTest::newRow("WK 32") << "G" << "32" << "61" << false << R << "R42F6101QV.ZIP";
        QTest::newRow("WK 02") << "G" << "02" << "61" << false << R << "R4206101QV.ZIP";
        QTest::newRow("WK 22") << "G" << "22" << "61" << false << R << "R42A6101QV.ZIP";
        // An unrecognised or empty type drops the four territorial characters and keeps the rest
        // of the name.
        QTest::newRow("other type") << "S" << "12" << "61" << false << R << "R425QV.ZIP";
        QTest::newRow("no type") << "" << "12" << "61" << false << R << "R425QV.ZIP";
        // REGON and REGON_2 are set for all rows, but the flag alone lets them into the name:
        // 123456785 and 00012 follow QV.
        QTest::newRow("one unit") << "G" << "12" << "61" << true << R << "R4256101QV12345678500012.ZIP";
    }

    void generalNames()
    {
        QFETCH(QString, typVek);
        QFETCH(QString, wk);
        QFETCH(QString, pk);
        QFETCH(bool, jednaJednostka);
        QFETCH(int, rodzaj);
        QFETCH(QString, archiwum);
        ParametryNazwyArchiwum p = tst_archive_format::Gmina();
        p.typVek = typVek;
        p.wk = wk;
        p.pk = pk;
        p.jednaJednostka = jednaJednostka;
        p.regon = QStringLiteral("123456785");
        p.regon2 = QStringLiteral("00012");
        QCOMPARE(NazwaArchiwum(RodzajArchiwum(rodzaj), NazwaBazowa(p)), archiwum);
    }

    // The writer names the members from the archive name it packs: the header member of the
    // example, a memo companion, and the remarks member of an R archive.
    void generalMemberNames()
    {
        const QString r = NazwaArchiwum(RodzajArchiwum::R, NazwaBazowa(tst_archive_format::Gmina()));
        QCOMPARE(NazwaBazowa(tst_archive_format::Gmina()), QStringLiteral("4256101QV"));
        // The member name takes the place of the archive's kind letter, so R4256101QV.ZIP gives
        // X4256101QV.DBF. Passing true asks for the memo companion, which differs just in its DBT
        // extension.
        QCOMPARE(NazwaPlikuCzlonu(r, tst_archive_format::Czlon(RodzajArchiwum::R, "X")), QStringLiteral("X4256101QV.DBF"));
        QCOMPARE(NazwaPlikuCzlonu(r, tst_archive_format::Czlon(RodzajArchiwum::R, "X"), true), QStringLiteral("X4256101QV.DBT"));
        QCOMPARE(NazwaPlikuCzlonu(r, tst_archive_format::Czlon(RodzajArchiwum::R, "1")), QStringLiteral("14256101QV.DBF"));
    }

    void publicDebtNames_data()
    {
        QTest::addColumn<QString>("regon");
        QTest::addColumn<QString>("regon2Jednostki");
        QTest::addColumn<bool>("poprawny");
        QTest::addColumn<QString>("bazowa");
        QTest::newRow("REGON of nine") << "123456785" << "" << true << "123456785_2_24QV00012";
        // Without a nine-digit REGON the identifier becomes GU followed by WK, PK, GK and GT: 12,
        // 61, 01 and 2 give GU1261012.
        QTest::newRow("REGON of eight") << "12345678" << "" << false << "GU1261012_2_24QV00012";
        QTest::newRow("REGON of fourteen") << "12345678512347" << "" << false << "GU1261012_2_24QV00012";
        QTest::newRow("no REGON") << "" << "" << false << "GU1261012_2_24QV00012";
        QTest::newRow("one unit") << "987654321" << "00034" << true << "987654321_2_24QV0001200034";
    }

    void publicDebtNames()
    {
        QFETCH(QString, regon);
        QFETCH(QString, regon2Jednostki);
        QFETCH(bool, poprawny);
        QFETCH(QString, bazowa);
        const ParametryNazwyArchiwum p = tst_archive_format::Gmina();
        QString identyfikator;
        // This call has to come before the name is built: it fills identyfikator, and does so even
        // when it returns false, with the territorial substitute.
        QCOMPARE(RegonPoprawny(regon, p, identyfikator), poprawny);
        const QString b = NazwaBazowaPRB(identyfikator, p.okres, p.rok, QStringLiteral("00012"), regon2Jednostki);
        QCOMPARE(b, bazowa);
        const QString prb = NazwaArchiwumPRB(b);
        QCOMPARE(prb, QStringLiteral("PRB__") + bazowa + QStringLiteral(".ZIP"));
        QCOMPARE(NazwaArchiwum(RodzajArchiwum::PRB, b), prb);
        // Here the whole five-character prefix PRB__ gives way to the member name, not one letter
        // as in the other kinds. PRBN has four characters, so the cut cannot be taken from the
        // length of the member name.
        QCOMPARE(NazwaPlikuCzlonu(prb, tst_archive_format::Czlon(RodzajArchiwum::PRB, "PRB_X")), QStringLiteral("PRB_X") + bazowa + QStringLiteral(".DBF"));
        QCOMPARE(NazwaPlikuCzlonu(prb, tst_archive_format::Czlon(RodzajArchiwum::PRB, "PRBZE"), true), QStringLiteral("PRBZE") + bazowa + QStringLiteral(".DBT"));
        QCOMPARE(NazwaPlikuCzlonu(prb, tst_archive_format::Czlon(RodzajArchiwum::PRB, "PRBN")), QStringLiteral("PRBN") + bazowa + QStringLiteral(".DBF"));
    }

    // Remarks travel in R and M shipments as in B ones; an R archive's "T" stays Rb-ST.
    void remarksInEveryKind()
    {
        for (RodzajArchiwum r : {RodzajArchiwum::R, RodzajArchiwum::M, RodzajArchiwum::B})
            QCOMPARE(tst_archive_format::Czlon(r, "1").tabela, QStringLiteral("QVUWAGI"));
        QCOMPARE(tst_archive_format::Czlon(RodzajArchiwum::R, "T").tabela, QStringLiteral("QVRBST"));
    }
};

// The moc output is included below because the Q_OBJECT class is defined in this source file and
// not in a header.
TERAVO_TEST_MAIN(TestArchiveFormat, Core);
#include "tst_archive_format.moc"
