// The statements of the summaries by paragraph groups: golden texts of both modes, every order's
// query set opening on both engines, and the sums over small fixtures (groups sharing a paragraph,
// rows of no group, units without a valid name, Rb-50 sides, Polish names in order).

#include "TestMain.h"
#include "TestDatabases.h"
#include "tst_paragraph_groups_fixture.h"

#include "summaries/paragraph_groups/GrPZestawSQL.h"

#include "platform/db/datasets/MemTable.h"
#include "platform/db/datasets/SqlQuery.h"

#include <QTest>

namespace tst_paragraph_groups_sums {

using grptest::Wiersz;
using grptest::Zestaw;

// Checks the grouped summary SQL and its results in two ways. Pure text tests build statements
// from settings and key letters and compare them with the fragments below. Data tests fill a
// Zestaw fixture on one engine, set the choice of side D or W in a TdtmGrPZestaw, open three
// levels of datasets with OtworzQry and read them back, mostly through Wiersze. The choice has to
// be set before OtworzQry, and the look-ups read through Widok follow the current row of the open
// datasets. In the join below, a null date leaves that end of a validity range open.
const QString kGrupyD = QStringLiteral(
    "left join (select distinct GPW.PAR, GPW.ID_GRPAR, GPW.KOD_GRPAR, GPW.NAZWA, GPW.PAR4_0, GPW.PAR4_1, GPW.PAR4_2, GPW.PAR4_3, "
    "GPW.PAR4_4, GPW.PAR4_5, GPW.PAR4_6, GPW.PAR4_7, GPW.PAR4_8, GPW.PAR4_9\n"
    "from GRUPYPARS_GRPAR_D GPW\n"
    "where GPW.PRZEPLYW = 'D' \n"
    "and (((GPW.DPOCZ is null) or (GPW.DPOCZ <= :DKON)) and\n"
    "((GPW.DKON is null)  or (GPW.DKON >= :DPOCZ)))) GP on (D.PAR = GP.PAR\n"
    "and ((D.PAR4 = '0' and GP.PAR4_0 = 'T') or\n"
    "(D.PAR4 = '1' and GP.PAR4_1 = 'T') or\n(D.PAR4 = '2' and GP.PAR4_2 = 'T') or\n(D.PAR4 = '3' and GP.PAR4_3 = 'T') or\n"
    "(D.PAR4 = '4' and GP.PAR4_4 = 'T') or\n(D.PAR4 = '5' and GP.PAR4_5 = 'T') or\n(D.PAR4 = '6' and GP.PAR4_6 = 'T') or\n"
    "(D.PAR4 = '7' and GP.PAR4_7 = 'T') or\n(D.PAR4 = '8' and GP.PAR4_8 = 'T') or\n"
    "(D.PAR4 = '9' and GP.PAR4_9 = 'T')\n"
    ")\n"
    ")\n");

// Common tail of the expected statements, placed after the joins and before the grouping. The
// blanks before some line ends belong to the expected text, since the comparison does not trim.
const QString kKoniec = QStringLiteral(
    "inner join QVSPRAWOZD S on (D.IDSPRAW = S.IDSPRAW)\n"
    "inner join QVSPRAWAKT SA on (S.IDSPRAW = SA.IDSPRAW)\n"
    "where SA.WERSJA > -1\n"
    "and D.ID_VEK = :ID_VEK and S.CZAST=0 \n"
    "and S.ROK = :ROK\n"
    "and S.OKRES = :OKRES\n"
    "and S.OKRES2 = :OKRES2\n"
    "and D.STATUS = '0' \n");

// Grouping by ID_QV with MIN leaves one name per unit, so a unit with several valid names cannot
// multiply the amounts joined to it. The left join keeps a unit that has no valid name, with a
// null URZAD.
const QString kJednostki = QStringLiteral(
    "left join (select QVD.ID_QV, MIN(QVD.URZAD) URZAD from QVDOP QVD\n"
    "where ((QVD.ID_VEK is null) or (QVD.ID_VEK = :ID_VEK)) and\n"
    "(((QVD.DPOCZ is null) or (QVD.DPOCZ <= :DKON)) and\n"
    "((QVD.DKON is null)  or (QVD.DKON >= :DPOCZ)))\n"
    "group by QVD.ID_QV) QV on (D.ID_QV = QV.ID_QV)\n");

// The rows of a dataset as "key|key|...|R1|R4" with the amounts to the grosz.
QStringList Wiersze(db::DataSet* ds, const QStringList& pola)
{
    // A null key becomes an empty piece, so a row of no group reads "|3.00|3.00". The walk leaves
    // the dataset at its end, so a caller that needs a current row afterwards has to position it
    // again.
    QStringList w;
    for (ds->First(); !ds->Eof(); ds->Next()) {
        QStringList l;
        for (const QString& p : pola)
            l << ds->FieldByName(p).AsString().trimmed();
        // Two decimals hide the binary noise of floating sums, so 100.10 + 1.01 + 20.20 compares
        // as "121.31".
        for (const char* k : {"R1", "R4"})
            l << QString::number(ds->FieldByName(QLatin1String(k)).AsFloat(), 'f', 2);
        w << l.join(u'|');
    }
    return w;
}

// Qt Test runs a slot once for each row made by the slot of the same name ending in _data;
// literyKolejnosci, relacjaCzwartejCyfry and rb50Warunki have no such slot and run once. Because
// the class has Q_OBJECT and lives in a .cpp, the generated .moc has to be included after it.
class TestParagraphGroups : public QObject {
    Q_OBJECT
private slots:
    void zloteTeksty_data();
    void zloteTeksty();
    void literyKolejnosci();
    void relacjaCzwartejCyfry();
    void rb50Warunki();
    void zestawyOtwierajaSie_data();
    void zestawyOtwierajaSie();
    // The engine rows supply the "engine" column that the test fetches by that name, so the same
    // expectations run against each engine offered.
    void sumyGrup_data() { testdb::addEngineRows(); }
    void sumyGrup();
    void jednostkaBezWaznejNazwy_data() { testdb::addEngineRows(); }
    void jednostkaBezWaznejNazwy();
    void wersjeWOkresie_data() { testdb::addEngineRows(); }
    void wersjeWOkresie();
    void rb50Strona_data() { testdb::addEngineRows(); }
    void rb50Strona();
    void polskieNazwy_data() { testdb::addEngineRows(); }
    void polskieNazwy();
    void nazwyRozdzialow_data() { testdb::addEngineRows(); }
    void nazwyRozdzialow();
};

// The columns are the two settings, the three letter strings (select, group, order) and the
// expected text. Their names and types must match the QFETCH lines of zloteTeksty.
void TestParagraphGroups::zloteTeksty_data()
{
    QTest::addColumn<bool>("serwer");
    QTest::addColumn<bool>("bezJednostek");
    QTest::addColumn<QString>("wybor");
    QTest::addColumn<QString>("grupy");
    QTest::addColumn<QString>("porzadek");
    QTest::addColumn<QString>("tekst");

    const QString sumyPelne = QStringLiteral("SUM(D.R1) R1, SUM(D.R4) R4, SUM(D.R6) R6, SUM(D.R10) R10, SUM(D.R5) R5\n");
    // The embedded form adds whole grosze: 100.10 and 1.01 become 10010 and 101, their sum 10111
    // is divided once and gives 101.11. The divisor is 100.0 because dividing by an integer 100
    // could drop the grosze.
    const QString sumyPelneGrosze = QStringLiteral(
        "SUM(CAST(ROUND(D.R1 * 100) AS INTEGER)) / 100.0 R1, SUM(CAST(ROUND(D.R4 * 100) AS INTEGER)) / 100.0 R4, "
        "SUM(CAST(ROUND(D.R6 * 100) AS INTEGER)) / 100.0 R6, SUM(CAST(ROUND(D.R10 * 100) AS INTEGER)) / 100.0 R10, "
        "SUM(CAST(ROUND(D.R5 * 100) AS INTEGER)) / 100.0 R5\n");
    const QString klucze0 = QStringLiteral("select\nD.DZIAL, \nD.ROZDZIAL, \nD.ID_QV, \nD.PAR, \nD.PAR4, \n");
    const QString grupa0 = QStringLiteral("group by\nD.DZIAL\n,D.ROZDZIAL\n,D.ID_QV\n,D.PAR\n,D.PAR4\n");
    // With names skipped, the same five letters serve select, group and order, and the tail
    // follows QVD2 directly with no join between. The order clause ends without a line break,
    // unlike the clauses before it.
    QTest::newRow("order 0 without unit names, server")
        << true << true << QStringLiteral("drjp4") << QStringLiteral("drjp4") << QStringLiteral("drjp4")
        << klucze0 + sumyPelne + QStringLiteral("from\nQVD2 D\n") + kKoniec + grupa0 + QStringLiteral("order by\nD.DZIAL\n,D.ROZDZIAL\n,D.ID_QV\n,D.PAR\n,D.PAR4");
    // Only the sums differ from the server row: ordering by bare keys needs no collation.
    QTest::newRow("order 0 without unit names, embedded")
        << false << true << QStringLiteral("drjp4") << QStringLiteral("drjp4") << QStringLiteral("drjp4")
        << klucze0 + sumyPelneGrosze + QStringLiteral("from\nQVD2 D\n") + kKoniec + grupa0 +
               QStringLiteral("order by\nD.DZIAL\n,D.ROZDZIAL\n,D.ID_QV\n,D.PAR\n,D.PAR4");

    // At the group level the keys stop at GP.ID_GRPAR; PAR and PAR4 are left out, so the
    // paragraphs of one group fall into one row.
    const QString klucze1 = QStringLiteral("select\nD.DZIAL, \nD.ROZDZIAL, \nD.ID_QV, \nGP.ID_GRPAR, \n");
    const QString grupa1 = QStringLiteral("group by\nD.DZIAL\n,D.ROZDZIAL\n,D.ID_QV\n,GP.ID_GRPAR\n");
    // The small letters d, r, j, g give key columns before the sums, while J, G, K add the unit
    // name, group name and group code after them. The names are wrapped in MIN because they are
    // not grouping keys. In the order letters "drJjKGg" each id follows its name, so two units of
    // the same name still stay apart.
    QTest::newRow("order 1 level 2 with names, server")
        << true << false << QStringLiteral("drjgJGK") << QStringLiteral("drjg") << QStringLiteral("drJjKGg")
        << klucze1 + sumyPelne +
               QStringLiteral(",SUBSTRING(MIN(QV.URZAD) from 1 for 40) as sNAZWA_QV\n,MIN(GP.NAZWA) as sNAZWA_GRP\n,MIN(GP.KOD_GRPAR) KOD_GRP\n"
                              "from\nQVD2 D\n") +
               kGrupyD + kJednostki + kKoniec + grupa1 +
               QStringLiteral("order by\nD.DZIAL\n,D.ROZDZIAL\n, SUBSTRING(MIN(QV.URZAD) from 1 for 40)\n,D.ID_QV\n,MIN(GP.KOD_GRPAR)\n"
                              ",MIN(GP.NAZWA)\n,GP.ID_GRPAR");
    // The embedded text cuts the name with substr and orders by the output aliases under COLLATE
    // PXW_PLK, where the server text repeats the MIN expressions without naming a collation.
    QTest::newRow("order 1 level 2 with names, embedded")
        << false << false << QStringLiteral("drjgJGK") << QStringLiteral("drjg") << QStringLiteral("drJjKGg")
        << klucze1 + sumyPelneGrosze +
               QStringLiteral(",substr(MIN(QV.URZAD), 1, 40) as sNAZWA_QV\n,MIN(GP.NAZWA) as sNAZWA_GRP\n,MIN(GP.KOD_GRPAR) KOD_GRP\n"
                              "from\nQVD2 D\n") +
               kGrupyD + kJednostki + kKoniec + grupa1 +
               QStringLiteral("order by\nD.DZIAL\n,D.ROZDZIAL\n, sNAZWA_QV COLLATE PXW_PLK\n,D.ID_QV\n,KOD_GRP COLLATE PXW_PLK\n"
                              ",sNAZWA_GRP COLLATE PXW_PLK\n,GP.ID_GRPAR");
}

void TestParagraphGroups::zloteTeksty()
{
    QFETCH(bool, serwer);
    QFETCH(bool, bezJednostek);
    QFETCH(QString, wybor);
    QFETCH(QString, grupy);
    QFETCH(QString, porzadek);
    QFETCH(QString, tekst);
    UstawieniaSQLGrPZestaw u;
    u.Serwer = serwer;
    u.BezNazwJednostek = bezJednostek;
    const QString w = TekstSQLGrPZestaw(u, wybor, grupy, porzadek);
    // Comparing lists of lines makes a failure point at the first line that differs. Nothing is
    // lost by the split: blanks and a missing or extra final line break still count.
    QCOMPARE(w.split(u'\n'), tekst.split(u'\n'));
}

// Order 0 with unit names skipped selects and orders by the keys alone: no unit join at all.
void TestParagraphGroups::literyKolejnosci()
{
    const auto z = ZapytaniaKolejnosci(0);
    QCOMPARE(int(z.size()), 1);
    // The first switch drops the unit name letter: the order letters "drJjp4" shrink to "drjp4",
    // while j, the unit's id, stays as a key.
    QCOMPARE(LiteryGrPZestaw(z[0].Wybor, true, false), QStringLiteral("drjp4"));
    QCOMPARE(LiteryGrPZestaw(z[0].Porzadek, true, false), QStringLiteral("drjp4"));
    QCOMPARE(LiteryGrPZestaw(z[0].Porzadek, false, false), QStringLiteral("drJjp4"));
    UstawieniaSQLGrPZestaw u;
    u.BezNazwJednostek = true;
    // QVDOP is read only by the unit name join, so its absence from the text shows that the whole
    // join is gone and not just the name column.
    QVERIFY(!TekstSQLGrPZestaw(u, LiteryGrPZestaw(z[0].Wybor, true, false), z[0].Grupy, LiteryGrPZestaw(z[0].Porzadek, true, false))
                 .contains(QStringLiteral("QVDOP")));
    // The sizes pin how many statements each order runs; adding or removing one in an order's set
    // has to be matched here.
    QCOMPARE(int(ZapytaniaKolejnosci(1).size()), 9);
    QCOMPARE(int(ZapytaniaKolejnosci(2).size()), 2);
    QCOMPARE(int(ZapytaniaKolejnosci(3).size()), 1);
}

// The relation looks a name up only when the row's fourth digit changed; an unknown digit names
// nothing.
void TestParagraphGroups::relacjaCzwartejCyfry()
{
    db::MemTable slownik;
    slownik.AddField(QStringLiteral("PAR4"), db::FieldType::String, 1);
    slownik.AddField(QStringLiteral("NAZWA"), db::FieldType::String, 300);
    slownik.CreateTable();
    const auto dodaj = [&](const QString& cyfra, const QString& nazwa) {
        slownik.Append();
        slownik.FieldByName(QStringLiteral("PAR4")).SetAsString(cyfra);
        slownik.FieldByName(QStringLiteral("NAZWA")).SetAsString(nazwa);
        slownik.Post();
    };
    dodaj(QStringLiteral("1"), QStringLiteral("jeden"));
    // The 260 characters fit the field of 300, so the cut to 252 seen below comes from the
    // relation and not from the table.
    dodaj(QStringLiteral("2"), QString(260, u'x'));
    db::MemTable wiersze;
    wiersze.AddField(QStringLiteral("PAR4"), db::FieldType::String, 1);
    wiersze.CreateTable();
    // The four digits cover the cases in turn: a first look-up, a repeat, a change, and a digit
    // missing from the dictionary.
    for (const char* c : {"1", "1", "2", "7"}) {
        wiersze.Append();
        wiersze.FieldByName(QStringLiteral("PAR4")).SetAsString(QLatin1String(c));
        wiersze.Post();
    }
    TRelacjaS_PAR4 r(&slownik);
    // Before the first Synchronizuj there is no row to name, and the name is empty.
    QCOMPARE(r.Nazwa(), QString());
    wiersze.First();
    QVERIFY(r.Synchronizuj(wiersze));
    QCOMPARE(r.Nazwa(), QStringLiteral("jeden"));
    // The same digit again: the kept name, even though the dictionary changed meanwhile.
    slownik.First();
    // The edit makes a repeated look-up visible: reading the dictionary again for the second "1"
    // would return "inna".
    slownik.Edit();
    slownik.FieldByName(QStringLiteral("NAZWA")).SetAsString(QStringLiteral("inna"));
    slownik.Post();
    wiersze.Next();
    QVERIFY(r.Synchronizuj(wiersze));
    QCOMPARE(r.Nazwa(), QStringLiteral("jeden"));
    wiersze.Next();
    QVERIFY(r.Synchronizuj(wiersze));
    QCOMPARE(r.Nazwa().size(), 252);
    wiersze.Next();
    // An unknown digit returns false yet still becomes the kept key, and the name is emptied, so
    // the long name of digit 2 cannot be shown against a row with 7.
    QVERIFY(!r.Synchronizuj(wiersze));
    QCOMPARE(r.Klucz(), QStringLiteral("7"));
    QCOMPARE(r.Nazwa(), QString());
}

void TestParagraphGroups::rb50Warunki()
{
    // Checks single lines rather than whole texts. Serwer keeps its default here, and the plain
    // SUM expected below shows that this is the server form.
    UstawieniaSQLGrPZestaw u;
    u.Rb50 = true;
    u.Gmina = u.Powiat = true;
    QStringList l = TekstSQLGrPZestaw(u, QStringLiteral("drjp4"), QStringLiteral("drjp4"), QString()).split(u'\n');
    // Rb-50 has its own amount columns, KW1 and KW2, given out as R1 and R4 so that readers of the
    // rows need not know the source.
    QVERIFY(l.contains(QStringLiteral("SUM(D.KW1) R1, SUM(D.KW2) R4")));
    QVERIFY(l.contains(QStringLiteral("QVRB50 D")));
    QVERIFY(l.contains(QStringLiteral("and D.SYMBOL = 'D' ")));
    QVERIFY(l.contains(QStringLiteral("and ((D.KODN = 'G') or (D.KODN = 'P'))")));
    // The same settings are turned to the other side, the other engine and one part. Strona sets
    // both the table alias and the symbol, so D.KW1 becomes W.KW1 and 'D' becomes 'W'; with Powiat
    // off, only the 'G' condition remains.
    u.Serwer = false;
    u.Powiat = false;
    u.Strona = QStringLiteral("W");
    l = TekstSQLGrPZestaw(u, QStringLiteral("dj4"), QStringLiteral("dj4"), QString()).split(u'\n');
    QVERIFY(l.contains(QStringLiteral("SUM(CAST(ROUND(W.KW1 * 100) AS INTEGER)) / 100.0 R1, SUM(CAST(ROUND(W.KW2 * 100) AS INTEGER)) / 100.0 R4")));
    QVERIFY(l.contains(QStringLiteral("and W.SYMBOL = 'W' ")));
    QVERIFY(l.contains(QStringLiteral("and (W.KODN = 'G')")));
}

void TestParagraphGroups::zestawyOtwierajaSie_data()
{
    QTest::addColumn<QString>("engine");
    QTest::addColumn<QString>("strona");
    QTest::addColumn<bool>("rb50");
    QTest::addColumn<bool>("plan");
    QTest::addColumn<bool>("bezNazw");
    for (const QString& e : {QStringLiteral("sqlite"), QStringLiteral("firebird")})
        for (const QString& s : {QStringLiteral("D"), QStringLiteral("W")})
            for (bool rb50 : {false, true})
                for (bool bez : {false, true}) {
                    // The plan is not a fifth dimension: it is on just for the statutory source
                    // with names skipped, which is 4 of the 16 rows. Rb-50 is never combined with
                    // it.
                    const bool plan = !rb50 && bez;
                    QTest::addRow("%s %s%s%s%s", qPrintable(e), qPrintable(s), rb50 ? " Rb-50" : "", plan ? " plan" : "", bez ? " bez nazw" : "")
                        << e << s << rb50 << plan << bez;
                }
}

// Every order's statements open on both engines, for each side, source and name switch.
void TestParagraphGroups::zestawyOtwierajaSie()
{
    QFETCH(QString, engine);
    QFETCH(QString, strona);
    QFETCH(bool, rb50);
    QFETCH(bool, plan);
    QFETCH(bool, bezNazw);
    TESTDB_SKIP_UNAVAILABLE(engine);
    Zestaw z(engine);
    z.Podstawa();
    // The single row has to pass the filters of the chosen source, or the count of 1 below would
    // fail. For Rb-50 it therefore carries the side's own symbol and part "G", matching Gmina; the
    // statutory forms D2 and W2 get an empty symbol.
    z.Sprawozdanie(rb50 ? QStringLiteral("RB50") : strona + u'2', 101,
                   {{"801", "80101", "075", "0", 10, 5, rb50 ? (strona == QLatin1String("D") ? "D" : "W") : "", "G"}});
    // Declared after the fixture, so it is destroyed first and the fixture outlives it.
    TdtmGrPZestaw dm;
    // A reference into the module: changing w in the loop changes what the next OtworzQry builds.
    WyborStronyGrPZestaw& w = dm.Wybor(strona);
    w.Rb50 = rb50;
    w.Gmina = rb50;
    w.PlanIWykonanie = plan;
    w.BezNazwJednostek = bezNazw;
    w.BezNazwGrup = bezNazw;
    for (int k = 0; k < 4; ++k) {
        w.Kolejnosc = k;
        // The datasets of the three levels depend on the order, so they are asked for again after
        // each change of Kolejnosc.
        const auto q = dm.ZapytaniaPoziomow(strona);
        QVERIFY2(dm.OtworzQry(strona, q[0], q[1], q[2]), qPrintable(QString::number(k)));
        // One source row must give exactly one row at the top level in every order, which also
        // catches a join that multiplies rows.
        QCOMPARE(q[0]->RecordCount(), 1);
        dm.ZamknijQry();
    }
    // The messages are collected over all four orders; an empty list means that no opening
    // reported anything.
    QCOMPARE(z.odp.texts(), QStringList{});
}

// A paragraph in two groups sums in both; a row of no group (its paragraph in none, or its fourth
// digit flagged in none) sums under an empty group, in orders 1 and 2.
void TestParagraphGroups::sumyGrup()
{
    QFETCH(QString, engine);
    TESTDB_SKIP_UNAVAILABLE(engine);
    Zestaw z(engine);
    z.Podstawa();
    // Group 3 holds 075 for the fourth digit 0 only.
    z.Grupa(3, QStringLiteral("D"), QStringLiteral("G03"), QStringLiteral("Tylko zero"), {QStringLiteral("075")}, QStringLiteral("0"));
    // Groups 1 and 2 come from Podstawa. Group 1 takes 075 and 092: 100.10 + 1.01 + 20.20 =
    // 121.31. Group 2 takes 092 alone, group 3 only 075 with digit 0, and 083 belongs to none.
    z.Sprawozdanie(QStringLiteral("D2"), 101,
                   {{"801", "80101", "075", "0", 100.10, 50.05},
                    {"801", "80101", "075", "1", 1.01, 1.00},
                    {"801", "80101", "092", "0", 20.20, 10.00},
                    {"801", "80101", "083", "0", 3.00, 3.00}});
    TdtmGrPZestaw dm;
    dm.WyborD.Kolejnosc = 1;
    QVERIFY(dm.OtworzQry(QStringLiteral("D"), dm.qryD1, dm.qryD2, dm.qryD3));
    // The unit's total counts each source row once, 124.31. The four groups below add up to
    // 244.61, because shared paragraphs are counted in each of their groups, so this total cannot
    // be derived from them.
    QCOMPARE(Wiersze(dm.qryD1, {QStringLiteral("DZIAL"), QStringLiteral("ROZDZIAL"), QStringLiteral("ID_QV")}),
             QStringList{QStringLiteral("801|80101|101|124.31|64.05")});
    // Empty group first (no name), then the groups by code.
    QCOMPARE(Wiersze(dm.qryD2, {QStringLiteral("ID_GRPAR"), QStringLiteral("KOD_GRP")}),
             (QStringList{QStringLiteral("||3.00|3.00"), QStringLiteral("1|G01|121.31|61.05"), QStringLiteral("2|G02|20.20|10.00"),
                          QStringLiteral("3|G03|100.10|50.05")}));
    // With one unit in one section, qryJG has to repeat the sums of qryD2.
    QCOMPARE(Wiersze(dm.qryJG, {QStringLiteral("ID_GRPAR")}),
             (QStringList{QStringLiteral("|3.00|3.00"), QStringLiteral("1|121.31|61.05"), QStringLiteral("2|20.20|10.00"),
                          QStringLiteral("3|100.10|50.05")}));
    // Four source rows give six here: 075 with 0 appears in groups 1 and 3, 092 in groups 1 and 2,
    // and the other two once each.
    QCOMPARE(Wiersze(dm.qryD3, {QStringLiteral("ID_GRPAR"), QStringLiteral("PAR"), QStringLiteral("PAR4")}),
             (QStringList{QStringLiteral("|083|0|3.00|3.00"), QStringLiteral("1|075|0|100.10|50.05"), QStringLiteral("1|075|1|1.01|1.00"),
                          QStringLiteral("1|092|0|20.20|10.00"), QStringLiteral("2|092|0|20.20|10.00"),
                          QStringLiteral("3|075|0|100.10|50.05")}));
    dm.ZamknijQry();

    dm.WyborD.Kolejnosc = 2;
    QVERIFY(dm.OtworzQry(QStringLiteral("D"), dm.qryD1, dm.qryD2, dm.qryD3));
    QCOMPARE(Wiersze(dm.qryD2, {QStringLiteral("ID_GRPAR")}),
             (QStringList{QStringLiteral("|3.00|3.00"), QStringLiteral("1|121.31|61.05"), QStringLiteral("2|20.20|10.00"),
                          QStringLiteral("3|100.10|50.05")}));
    // The group look-up follows the current group row.
    dm.qryD2->SetRecNo(3);
    QCOMPARE(dm.Widok(QStringLiteral("S_GRPAR"))->FieldByName(QStringLiteral("NAZWA")).AsString(), QStringLiteral("Pozostałe"));
    dm.ZamknijQry();
}

// A unit whose register rows all lie outside the period keeps its amounts, with an empty name,
// whether names are printed or not.
void TestParagraphGroups::jednostkaBezWaznejNazwy()
{
    QFETCH(QString, engine);
    TESTDB_SKIP_UNAVAILABLE(engine);
    Zestaw z(engine);
    z.Podstawa();
    // The only name ended in 1999, well before the 2011 period of the reports, so the unit name
    // join finds nothing for 103.
    z.Jednostka(103, QStringLiteral("Dawna szkoła"), QDate(1990, 1, 1), QDate(1999, 12, 31));
    z.Sprawozdanie(QStringLiteral("D2"), 101, {{"801", "80101", "075", "0", 10, 5}});
    z.Sprawozdanie(QStringLiteral("D2"), 103, {{"801", "80101", "075", "0", 7, 2}});
    for (bool bez : {false, true}) {
        // A new module for each pass, so no open dataset or setting carries over from the other
        // one.
        TdtmGrPZestaw dm;
        dm.WyborD.BezNazwJednostek = bez;
        QVERIFY(dm.OtworzQry(QStringLiteral("D"), dm.qryD1, dm.qryD2, dm.qryD3));
        QStringList w = Wiersze(dm.qryD1, {QStringLiteral("ID_QV")});
        // The two passes order differently: by name the unnamed 103 comes first, by id 101 does.
        // Sorting lets one expectation serve both.
        w.sort();
        QCOMPARE(w, (QStringList{QStringLiteral("101|10.00|5.00"), QStringLiteral("103|7.00|2.00")}));
        if (!bez) {
            // The unit without a valid name comes first, by its empty name.
            dm.qryD1->First();
            QCOMPARE(dm.qryD1->FieldByName(QStringLiteral("ID_QV")).AsInteger(), 103);
            QCOMPARE(dm.qryD1->FieldByName(QStringLiteral("sNAZWA_QV")).AsString(), QString());
            // The look-up follows qryD1: it has no row while 103 is current and finds the school
            // once the dataset moves to 101.
            QVERIFY(dm.Widok(QStringLiteral("QVDOP1"))->IsEmpty());
            dm.qryD1->Next();
            QCOMPARE(dm.Widok(QStringLiteral("QVDOP1"))->FieldByName(QStringLiteral("URZAD")).AsString(), QStringLiteral("Szkoła nr 1"));
        }
    }
}

// A unit renamed within the period and a paragraph whose two versions both belong to a group and
// are both valid in the period count each row once.
void TestParagraphGroups::wersjeWOkresie()
{
    QFETCH(QString, engine);
    TESTDB_SKIP_UNAVAILABLE(engine);
    Zestaw z(engine);
    z.Podstawa();
    // The old name ends on 15 February and the new one starts the day after, so both overlap the
    // first quarter of 2011. Joined row by row, they would turn 10.00 into 20.00.
    z.Baza()->exec(QStringLiteral("UPDATE QVDOP SET DKON = ? WHERE ID_QV = 101"), {QDate(2011, 2, 15)});
    z.Jednostka(101, QStringLiteral("Szkoła Podstawowa nr 1"), QDate(2011, 2, 16), QDate(2099, 12, 31), 1);
    z.Baza()->exec(QStringLiteral("UPDATE S_PARD SET DKON = ? WHERE PAR = '075'"), {QDate(2011, 1, 31)});
    z.Baza()->exec(QStringLiteral("INSERT INTO S_PARD (PAR, HIST, NAZWA, DPOCZ, DKON) VALUES ('075', 1, 'Najem', ?, ?)"),
                   {QDate(2011, 2, 1), QDate(2099, 12, 31)});
    // Both versions of 075 now lead to group 1. The select distinct in the group join folds them
    // into one row; without it the group would show 20.00 and 10.00.
    z.Baza()->exec(QStringLiteral("INSERT INTO GRUPYPAR (PAR, HIST, ID_GRPAR) VALUES ('075', 1, 1)"));
    z.Sprawozdanie(QStringLiteral("D2"), 101, {{"801", "80101", "075", "0", 10, 5}});
    TdtmGrPZestaw dm;
    dm.WyborD.Kolejnosc = 1;
    QVERIFY(dm.OtworzQry(QStringLiteral("D"), dm.qryD1, dm.qryD2, dm.qryD3));
    // MIN picks the name by the alphabet, not by validity: "Szkoła nr 1" comes before "Szkoła
    // Podstawowa nr 1" since n precedes P. By character codes the capital P would win.
    QCOMPARE(Wiersze(dm.qryD1, {QStringLiteral("ID_QV"), QStringLiteral("sNAZWA_QV")}),
             QStringList{QStringLiteral("101|Szkoła nr 1|10.00|5.00")});
    QCOMPARE(Wiersze(dm.qryD2, {QStringLiteral("ID_GRPAR")}), QStringList{QStringLiteral("1|10.00|5.00")});
    QCOMPARE(Wiersze(dm.qryJG, {QStringLiteral("ID_GRPAR"), QStringLiteral("sNAZWA_QV")}),
             QStringList{QStringLiteral("1|Szkoła nr 1|10.00|5.00")});
    dm.ZamknijQry();
}

// Rb-50 counts only the rows of the side's symbol and of the parts chosen.
void TestParagraphGroups::rb50Strona()
{
    QFETCH(QString, engine);
    TESTDB_SKIP_UNAVAILABLE(engine);
    Zestaw z(engine);
    z.Podstawa();
    // The row of 1000 belongs to the other symbol, so a missing symbol condition would show at
    // once in the sums.
    z.Sprawozdanie(QStringLiteral("RB50"), 101,
                   {{"801", "80101", "075", "0", 10.5, 4.25, "D", "G"},
                    {"801", "80101", "075", "0", 1000, 1000, "W", "G"},
                    {"801", "80101", "075", "0", 2, 1, "D", "P"}});
    TdtmGrPZestaw dm;
    dm.WyborD.Rb50 = true;
    dm.WyborD.Gmina = true;
    QVERIFY(dm.OtworzQry(QStringLiteral("D"), dm.qry1, dm.qry2, dm.qry3));
    QCOMPARE(Wiersze(dm.qry1, {QStringLiteral("PAR")}), QStringList{QStringLiteral("075|10.50|4.25")});
    // Both parts of symbol D now count: 10.50 + 2.00 = 12.50 and 4.25 + 1.00 = 5.25. The datasets
    // were opened again without ZamknijQry in between, so OtworzQry has to replace the earlier
    // result.
    dm.WyborD.Powiat = true;
    QVERIFY(dm.OtworzQry(QStringLiteral("D"), dm.qry1, dm.qry2, dm.qry3));
    QCOMPARE(Wiersze(dm.qry1, {QStringLiteral("PAR")}), QStringList{QStringLiteral("075|12.50|5.25")});
    dm.WyborW.Rb50 = true;
    dm.WyborW.Powiat = true;
    QVERIFY(dm.OtworzQry(QStringLiteral("W"), dm.qry1, dm.qry2, dm.qry3));
    // The only row with symbol W is of part G while the county part alone is chosen: the statement
    // opens and returns no rows.
    QVERIFY(dm.qry1->IsEmpty());
    dm.ZamknijQry();
}

// Units with Polish letters in their names come in the same order on both engines.
void TestParagraphGroups::polskieNazwy()
{
    QFETCH(QString, engine);
    TESTDB_SKIP_UNAVAILABLE(engine);
    Zestaw z(engine);
    z.Podstawa();
    // The ids run against the alphabet, so an ordering by id would fail. Ordering by Unicode value
    // would also fail, as it puts Ćma, Łąka and łany after Zorza.
    const QList<std::pair<int, QString>> jednostki{{201, QStringLiteral("Zorza")}, {202, QStringLiteral("Łąka")}, {203, QStringLiteral("Lipa")},
                                                   {204, QStringLiteral("łany")}, {205, QStringLiteral("Ćma")}};
    for (const auto& [id, nazwa] : jednostki) {
        z.Jednostka(id, nazwa);
        z.Sprawozdanie(QStringLiteral("D2"), id, {{"801", "80101", "075", "0", 1, 1}});
    }
    TdtmGrPZestaw dm;
    dm.WyborD.Kolejnosc = 1;
    QVERIFY(dm.OtworzQry(QStringLiteral("D"), dm.qryD1, dm.qryD2, dm.qryD3));
    QStringList nazwy;
    for (dm.qryJ->First(); !dm.qryJ->Eof(); dm.qryJ->Next())
        nazwy << dm.qryJ->FieldByName(QStringLiteral("sNAZWA_QV")).AsString();
    // Letters outrank case: "łany" precedes "Łąka" because a comes before ą, although one starts
    // with a small letter and the other with a capital.
    QCOMPARE(nazwy, (QStringList{QStringLiteral("Ćma"), QStringLiteral("Lipa"), QStringLiteral("łany"), QStringLiteral("Łąka"),
                                 QStringLiteral("Zorza")}));
    dm.ZamknijQry();
}

// Two sections whose codes differ only in where the control character falls: each line shows its
// own section's name, never the other's.
void TestParagraphGroups::nazwyRozdzialow()
{
    QFETCH(QString, engine);
    TESTDB_SKIP_UNAVAILABLE(engine);
    Zestaw z(engine);
    z.Podstawa();
    const QString us(QChar(0x1f));
    // Both pairs join to the same text, "8", the control character and "1", and they also match
    // when that character is used as the separator. A look-up keyed on joined codes would
    // therefore mix up the two names.
    const QList<std::tuple<QString, QString, QString>> rozdzialy{{QStringLiteral("8"), us + u'1', QStringLiteral("Pierwszy")},
                                                                 {QStringLiteral("8") + us, QStringLiteral("1"), QStringLiteral("Drugi")}};
    for (const auto& [dzial, rozdzial, nazwa] : rozdzialy)
        z.Rozdzial(dzial, rozdzial, nazwa);
    // The literal is split after \x1f because a hex escape takes every hex digit that follows;
    // written together, the 1 would become part of the escape.
    z.Sprawozdanie(QStringLiteral("D2"), 101, {{"8", "\x1f" "1", "075", "0", 1, 1}, {"8\x1f", "1", "075", "0", 2, 2}});
    TdtmGrPZestaw dm;
    dm.WyborD.Kolejnosc = 1;
    QVERIFY(dm.OtworzQry(QStringLiteral("D"), dm.qryD1, dm.qryD2, dm.qryD3));
    QStringList nazwy;
    // The name is read while its own row is current, as the S_ROZDZ look-up moves with qryD1.
    for (dm.qryD1->First(); !dm.qryD1->Eof(); dm.qryD1->Next())
        nazwy << dm.qryD1->FieldByName(QStringLiteral("ROZDZIAL")).AsString().trimmed() + u'=' +
                     dm.Widok(QStringLiteral("S_ROZDZ"))->FieldByName(QStringLiteral("NAZWA")).AsString();
    // Sorting frees the check from the order in which the engines return the two sections; the
    // control character sorts before the digit 1.
    nazwy.sort();
    QCOMPARE(nazwy, (QStringList{us + QStringLiteral("1=Pierwszy"), QStringLiteral("1=Drugi")}));
    dm.ZamknijQry();
}

} // namespace tst_paragraph_groups_sums

using tst_paragraph_groups_sums::TestParagraphGroups;

TERAVO_TEST_MAIN(TestParagraphGroups, Widgets);

#include "tst_paragraph_groups_sums.moc"
