// The position dictionaries, balance positions, paragraph groups and the units' rows that follow
// them, written by the upgrade in both storage modes; a fresh database holds the same rows as an old
// one brought up by the ladder.

#include "TestMain.h"
#include "ScriptedResponder.h"
#include "TestDatabases.h"

#include "core/errors/BladKrytyczny.h"
#include "core/services/Okresy.h"
#include "core/services/WersjaObiektu.h"
#include "schema/creation/DaneStartowe.h"
#include "schema/catalogue/Ddl.h"
#include "schema/positions/DrzewoPozycji.h"
#include "schema/catalogue/Katalog.h"
#include "schema/positions/KrokiPozycji.h"
#include "schema/positions/RutynyPozycji.h"
#include "schema/positions/SlownikiPozycji.h"
#include "schema/creation/TworzenieBazy.h"
#include "schema/ladder/UpgradeDATA.h"

#include <QDir>
#include <QFile>
#include <QSet>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <QFile>
#include <QTest>

namespace {

// Builds just the named tables on an empty database, so a test holds only what its routine
// touches. Each name must exist in the catalogue, because the result of the lookup is dereferenced
// straight away. The DDL text is generated for the connection's own engine.
void createTables(db::Connection* c, const QStringList& tables)
{
    // The preliminary statements go first, ahead of the statements of any table.
    for (const QString& s : schema::DdlWstepne(c->engine()))
        c->exec(s);
    for (const QString& t : tables)
        for (const QString& s : schema::DdlTabeli(*schema::Katalog::Biezacy().TabelaONazwie(t), c->engine()))
            c->exec(s);
}

// Every table and view of the current schema and no rows: an older database as the ladder sees it.
void createWholeSchema(db::Connection* c)
{
    QStringList tables;
    for (const schema::Tabela& t : schema::Katalog::Biezacy().Tabele())
        tables << t.nazwa;
    createTables(c, tables);
    // Views come last because a view's definition names tables, which have to exist by then.
    for (const schema::Widok& w : schema::Katalog::Biezacy().Widoki())
        for (const QString& s : schema::DdlWidoku(w, c->engine()))
            c->exec(s);
}


// Rows as text, dates in ISO form, so that both engines compare alike.
QStringList dump(db::Connection* c, const QString& sql)
{
    QStringList rows;
    QSqlQuery q = c->exec(sql);
    while (q.next()) {
        QStringList row;
        for (int i = 0; i < q.record().count(); ++i) {
            const QVariant v = q.value(i);
            // A null becomes an empty field, so a row with two null amounts reads "460||". An
            // empty string looks the same, and a test that must tell the two apart cannot use this
            // helper.
            row << (v.isNull() ? QString() : v.metaType().id() == QMetaType::QDate ? v.toDate().toString(Qt::ISODate) : v.toString());
        }
        // The freshness test later cuts these rows apart again at the bar, so the position of a
        // column in the SELECT is also its field number there.
        rows << row.join(QLatin1Char('|'));
    }
    return rows;
}

bool run(const QString& routine, KontekstAktualizacji& k)
{
    return UruchomRutyneAktualizacji(routine, k);
}

// Both connection fields point at the same database, so whatever a routine writes through either
// one can be read back through the test's own connection. The context only borrows the pointer;
// the connection has to outlive it.
KontekstAktualizacji context(db::Connection* c)
{
    KontekstAktualizacji k;
    k.DB_QV = c;
    k.DBi_QV = c;
    k.JestInterbase = c->isServer();
    return k;
}

// Takes three values: the position's id and the first and last day it is valid. Every row made
// this way sits at the top of the tree, with PARENT 0.
const QString kBilansPoz = QStringLiteral("INSERT INTO S_BILANSPOZ (ID_S_BILPOZ, TYP, NAZWA, TYPSPR, KOLEJ, PARENT, DPOCZ, DKON) "
                                          "VALUES (?, 'A', 'x', 'BILJ', 0, 0, ?, ?)");
// Takes the unit, year, period and dictionary position, in that order. ID_BILPOZ is not given
// here, so a test that needs the row's own key must read it back. STATUS starts as 'B', which lets
// a test see when a step changes it.
const QString kWierszJednostki = QStringLiteral("INSERT INTO QVBILPOZ (ID_VEK, ID_QV, ROK, OKRES, OKRES2, TYPSPR, STATUS, "
                                                "ID_S_BILPOZ, PARENT, MAP) VALUES (1, ?, ?, ?, 0, 'BILJ', 'B', ?, 0, 'N')");

} // namespace

// Each test opens its own database, puts in a few rows in the state before the upgrade, runs a
// routine by its registered name and reads the tables back. Several run the routine twice, because
// a step must leave the same rows when it is repeated. All but dictionaryReload are repeated for
// every engine row from their _data slot.
class TestPositionData : public QObject {
    Q_OBJECT

private slots:
    // QtTest calls this before every test row, so a critical error raised in one of them cannot
    // make the check at the end of the ladder test fail.
    void init() { WyczyscBladKrytyczny(); }

    // QtTest runs the slot with the _data suffix first and then repeats the test for each row it
    // added. The column has to be called "engine", since QFETCH looks it up by the name of the
    // variable.
    void balancePositions2011AddUnitRows_data() { testdb::addEngineRows(); }
    void balancePositions2011AddUnitRows()
    {
        QFETCH(QString, engine);
        TESTDB_SKIP_UNAVAILABLE(engine);
        auto c = testdb::open(engine);
        createTables(c.get(), {"S_BILANSPOZ", "S_BILBESTIA", "S_SPRPOZ", "QVBILPOZ", "BILPOZ", "BILMAP"});
        // Positions 78, 101 and 84 are the parents under which the step hangs new rows; 81 is the
        // one it closes. All four are valid from 2000 to 2080, so they cover the year 2011.
        for (int pozycja : {78, 101, 84, 81})
            c->exec(kBilansPoz, {pozycja, QDate(2000, 1, 1), QDate(2080, 12, 31)});
        // Two units of 2011 Q4, each with its own rows of the dictionary parents; one unit of 2010.
        for (int unit : {7, 8})
            for (int pozycja : {78, 101, 84, 81})
                c->exec(kWierszJednostki, {unit, QStringLiteral("11"), QStringLiteral("4"), pozycja});
        // A unit of another year, as a control: it must still have its single row after both
        // passes.
        c->exec(kWierszJednostki, {9, QStringLiteral("10"), QStringLiteral("4"), 78});
        // A mapping row for unit 7 in the same year and period as its balance rows. The step is
        // expected to remove it, so the table ends up empty.
        c->exec(QStringLiteral("INSERT INTO BILMAP (ID_VEK, ID_QV, ROK, OKRES) VALUES (1, 7, '11', '4')"));

        KontekstAktualizacji k = context(c.get());
        // Answers the message boxes the routine opens and records their text. It has to exist
        // before the first run.
        ScriptedResponder boxes;
        for (int pass = 0; pass < 2; ++pass)
            QVERIFY(run(QStringLiteral("AktualizujPozycjeBilansu2011"), k));
        // One message for each pass: the notice appears on the rerun as well, even though no rows
        // are added then.
        QCOMPARE(boxes.count(), 2);
        QCOMPARE(boxes.last().tekst, QStringLiteral("Uaktualniono pozycje bilansu dla roku 2011. Jeżeli masz już sprawozdania "
                                                    "bilansowe za ten okres popraw je."));

        // In QVBILPOZ the parent is the ID_BILPOZ of another row of the same unit, not a
        // dictionary number. The two queries are therefore compared per unit: the parent of unit
        // 8's row 198 must be unit 8's own row for 78, and a link to unit 7's row would fail.
        const QString parentOf = QStringLiteral("SELECT PARENT FROM QVBILPOZ WHERE ID_QV = ? AND ID_S_BILPOZ = ?");
        const QString rowOf = QStringLiteral("SELECT MAX(ID_BILPOZ) FROM QVBILPOZ WHERE ID_QV = ? AND ID_S_BILPOZ = ?");
        for (int unit : {7, 8}) {
            for (const auto& [pozycja, rodzic] : {std::pair{198, 78}, std::pair{200, 101}, std::pair{202, 84}, std::pair{203, 84}})
                QCOMPARE(testdb::value(c.get(), parentOf, {unit, pozycja}).toInt(), testdb::value(c.get(), rowOf, {unit, rodzic}).toInt());
            // Position 201 has no parent row, so it stays at the top of the unit's tree.
            QCOMPARE(testdb::value(c.get(), parentOf, {unit, 201}).toInt(), 0);
            // Rerun added nothing; the closed position's row is marked deleted.
            QCOMPARE(testdb::count(c.get(), QStringLiteral("SELECT COUNT(*) FROM QVBILPOZ WHERE ID_QV = ? AND ID_S_BILPOZ >= 198"), {unit}), 5);
            QCOMPARE(testdb::value(c.get(), QStringLiteral("SELECT STATUS FROM QVBILPOZ WHERE ID_QV = ? AND ID_S_BILPOZ = 81"), {unit})
                         .toString(),
                     QStringLiteral("D"));
            QCOMPARE(testdb::value(c.get(), QStringLiteral("SELECT STATUS FROM QVBILPOZ WHERE ID_QV = ? AND ID_S_BILPOZ = 198"), {unit})
                         .toString(),
                     QStringLiteral("B"));
        }
        QCOMPARE(testdb::count(c.get(), QStringLiteral("SELECT COUNT(*) FROM QVBILPOZ WHERE ID_QV = 9")), 1);
        QCOMPARE(testdb::count(c.get(), QStringLiteral("SELECT COUNT(*) FROM BILMAP")), 0);
        QCOMPARE(testdb::value(c.get(), QStringLiteral("SELECT MNOZNIKSUM FROM S_SPRPOZ WHERE ID_S_SPRPO = 404")).toDouble(), -999.0);
        QCOMPARE(testdb::value(c.get(), QStringLiteral("SELECT DKON FROM S_SPRPOZ WHERE ID_S_SPRPO = 404")).toDate(), QDate(2080, 12, 31));
        // In the dictionary table PARENT is a dictionary number, unlike in the units' rows. Parent
        // 64 is not among the rows this test put in.
        QCOMPARE(testdb::value(c.get(), QStringLiteral("SELECT PARENT FROM S_BILANSPOZ WHERE ID_S_BILPOZ = 216")).toInt(), 64);
        QCOMPARE(testdb::value(c.get(), QStringLiteral("SELECT DPOCZ FROM S_BILANSPOZ WHERE ID_S_BILPOZ = 216")).toDate(), QDate(2010, 8, 1));
    }

    void balancePositions2018_data() { testdb::addEngineRows(); }
    void balancePositions2018()
    {
        QFETCH(QString, engine);
        TESTDB_SKIP_UNAVAILABLE(engine);
        auto c = testdb::open(engine);
        createTables(c.get(), {"S_BILANSPOZ", "S_SPRPOZ", "QVBILPOZ"});
        // The same four positions are given to periods 4 and 2 of 2018, so the only difference
        // between the two sets is the period.
        for (const char* okres : {"4", "2"})
            for (int pozycja : {96, 254, 195, 5})
                c->exec(kWierszJednostki, {7, QStringLiteral("18"), QString::fromLatin1(okres), pozycja});
        KontekstAktualizacji k = context(c.get());
        for (int pass = 0; pass < 2; ++pass)
            QVERIFY(run(QStringLiteral("AktualizujPozycjeBilansu2018"), k));

        // Period 4 loses 96, 195 and 254 and keeps 5, while period 2 keeps all four. The removal
        // therefore depends on both the period and the position.
        QCOMPARE(dump(c.get(), QStringLiteral("SELECT OKRES, ID_S_BILPOZ FROM QVBILPOZ ORDER BY OKRES, ID_S_BILPOZ")),
                 (QStringList{"2|5", "2|96", "2|195", "2|254", "4|5"}));
        QCOMPARE(dump(c.get(), QStringLiteral("SELECT PARENT, KOLEJ FROM S_BILANSPOZ WHERE ID_S_BILPOZ = 257")), QStringList{"5|510"});
        QCOMPARE(dump(c.get(), QStringLiteral("SELECT POGRUB, ZASTAP, WYMAGANE, AUTOR FROM S_SPRPOZ WHERE ID_S_SPRPO = 493")),
                 QStringList{"T|342|T|D"});
        // The dictionary started empty, so these ten rows all come from the routine, and the
        // second pass did not double them.
        QCOMPARE(testdb::count(c.get(), QStringLiteral("SELECT COUNT(*) FROM S_BILANSPOZ")), 10);

        // 259 and 264 name each other: a walk up the tree stops instead of looping.
        QHash<int, int> rodzice;
        QSqlQuery q = c->exec(QStringLiteral("SELECT ID_S_BILPOZ, PARENT FROM S_BILANSPOZ"));
        while (q.next())
            rodzice.insert(q.value(0).toInt(), q.value(1).toInt());
        // From 265 the walk goes to 264 and then to 259, whose parent is 264 again. That one has
        // been visited, so the walk ends with two ancestors.
        QCOMPARE(PrzodkowiePozycji(rodzice, 265), (QList<int>{264, 259}));
        // A position counts as cyclic when its way up runs into a loop; 261 is the opposite case,
        // as its way up ends at 245, which has no entry in the map.
        QVERIFY(JestWCyklu(rodzice, 266));
        QVERIFY(!JestWCyklu(rodzice, 261));
        // The level counts the parents passed on the way up, including the last one named even
        // though it has no row of its own: 260 and 245 give 2.
        QCOMPARE(PoziomPozycji(rodzice, 261), 2);   // 260, then 245 (not in the dictionary here)
    }

    void profitAndLoss2016_data() { testdb::addEngineRows(); }
    void profitAndLoss2016()
    {
        QFETCH(QString, engine);
        TESTDB_SKIP_UNAVAILABLE(engine);
        auto c = testdb::open(engine);
        createTables(c.get(), {"S_SPRPOZ", "ZS", "QVZS"});
        // One line of a stored report. The amounts are variants so that they can be bound to the
        // query as they are.
        struct Row {
            int idspraw;
            const char* rok;
            int pozycja;
            QVariant prev, curr;
        };
        // Report 1 of 2016, report 2 of 2015, report 3 of 2016 without position 34.
        const QList<Row> rows = {{1, "16", 29, 100, 10}, {1, "16", 30, 50, 5},   {1, "16", 34, 30, 3},   {1, "16", 37, 1, 1},
                                 {1, "16", 40, 1, 1},    {1, "16", 438, 9, 9},   {1, "16", 42, 20, 2},   {1, "16", 411, 5, 1},
                                 {1, "16", 44, 0, 0},    {2, "15", 37, 1, 1},    {2, "15", 438, 7, 7},   {2, "15", 29, 1, 1},
                                 {3, "16", 29, 4, 4},    {3, "16", 30, 4, 4},    {3, "16", 438, 8, 8}};
        // Both tables get identical rows, and the checks below expect identical results from them.
        for (const QString& table : {QStringLiteral("ZS"), QStringLiteral("QVZS")})
            for (const Row& r : rows)
                c->exec(QStringLiteral("INSERT INTO %1 (IDSPRAW, ROK, ID_S_SPRPO, PREV, CURR) VALUES (?, ?, ?, ?, ?)").arg(table),
                        {r.idspraw, QString::fromLatin1(r.rok), r.pozycja, r.prev, r.curr});
        KontekstAktualizacji k = context(c.get());
        for (int pass = 0; pass < 2; ++pass)
            QVERIFY(run(QStringLiteral("PozycjeZS2016"), k));

        for (const QString& table : {QStringLiteral("ZS"), QStringLiteral("QVZS")}) {
            const QString sql = QStringLiteral("SELECT ID_S_SPRPO, PREV, CURR FROM %1 WHERE IDSPRAW = %2 AND ID_S_SPRPO IN "
                                               "(37, 40, 438, 460, 44) ORDER BY ID_S_SPRPO");
            QCOMPARE(dump(c.get(), sql.arg(table).arg(1)), (QStringList{"44|95|9", "460|120|12"}));
            // The report of 2015 keeps its old lines and amounts, because the new form starts with
            // 2016.
            QCOMPARE(dump(c.get(), sql.arg(table).arg(2)), (QStringList{"37|1|1", "438|7|7"}));
            QCOMPARE(dump(c.get(), sql.arg(table).arg(3)), (QStringList{"460||"}));
            // The line's name is stored in the report itself, so it has to change there too and
            // not just in the dictionary.
            QCOMPARE(testdb::value(c.get(), QStringLiteral("SELECT NAZWA FROM %1 WHERE IDSPRAW = 1 AND ID_S_SPRPO = 460").arg(table)).toString(),
                     QStringLiteral("K. Zysk (strata) brutto (F+G-H)"));
        }
        // The dictionary entry records which position it replaces, here 438, and the first day it
        // is valid.
        QCOMPARE(dump(c.get(), QStringLiteral("SELECT ZASTAP, DPOCZ FROM S_SPRPOZ WHERE ID_S_SPRPO = 460")), QStringList{"438|2016-01-01"});
    }

    void rbN2010RunTwice_data() { testdb::addEngineRows(); }
    void rbN2010RunTwice()
    {
        QFETCH(QString, engine);
        TESTDB_SKIP_UNAVAILABLE(engine);
        auto c = testdb::open(engine);
        createTables(c.get(), {"S_SPRPOZ", "QVN21", "S_TYPSPR", "QVS_TYPOKR", "S_TYPOKR", "S_OBIEKTYWERSJE"});
        // Every row starts with position 1, so a row the step has matched to the new dictionary
        // can be told from one it left alone.
        const QString row = QStringLiteral("INSERT INTO QVN21 (ROK, KOLEJ, NAZWA, ID_S_SPRPO) VALUES (?, ?, ?, 1)");
        c->exec(row, {QStringLiteral("10"), 100000, QStringLiteral("suma")});
        c->exec(row, {QStringLiteral("09"), 100000, QStringLiteral("suma 2009")});
        c->exec(row, {QStringLiteral("10"), 101010, QStringLiteral("stara")});
        c->exec(row, {QStringLiteral("10"), 999999, QStringLiteral("bez pozycji")});
        KontekstAktualizacji k = context(c.get());
        for (int pass = 0; pass < 2; ++pass)
            QVERIFY(run(QStringLiteral("AktualizujRbN2010"), k));

        // Seventeen rows of one form and seventeen of the other two make 34, and the ids run from
        // 344 to 377, which is also 34 numbers. Two passes therefore left neither duplicates nor
        // gaps.
        QCOMPARE(testdb::count(c.get(), QStringLiteral("SELECT COUNT(*) FROM S_SPRPOZ WHERE TYPSPR = 'NA' AND DPOCZ = ?"), {QDate(2010, 1, 1)}), 17);
        QCOMPARE(testdb::count(c.get(), QStringLiteral("SELECT COUNT(*) FROM S_SPRPOZ WHERE TYPSPR IN ('ZNZ', 'ZNN')")), 17);
        QCOMPARE(dump(c.get(), QStringLiteral("SELECT MIN(ID_S_SPRPO), MAX(ID_S_SPRPO) FROM S_SPRPOZ")), QStringList{"344|377"});
        // The parent is looked up by its KOLEJ within the same TYPSPR, so the link must stay
        // inside the 'ZNN' form.
        QCOMPARE(testdb::value(c.get(), QStringLiteral("SELECT PARENT FROM S_SPRPOZ WHERE TYPSPR = 'ZNN' AND KOLEJ = 105030")).toInt(),
                 testdb::value(c.get(), QStringLiteral("SELECT ID_S_SPRPO FROM S_SPRPOZ WHERE TYPSPR = 'ZNN' AND KOLEJ = 105000")).toInt());
        // Shows all four cases. The 2009 row is untouched; the 2010 row 100000 is removed; 101010
        // gets the new name, position 345 and parent 344; 999999 matches no position and keeps its
        // name and number, with PARENT left null.
        QCOMPARE(dump(c.get(), QStringLiteral("SELECT ROK, KOLEJ, NAZWA, ID_S_SPRPO, PARENT FROM QVN21 ORDER BY ROK, KOLEJ")),
                 (QStringList{"09|100000|suma 2009|1|", "10|101010|N1.1. krótkoterminowe|345|344", "10|999999|bez pozycji|1|"}));
        // The four period types are written to QVS_TYPOKR alone; S_TYPOKR exists in this test but
        // must stay empty.
        QCOMPARE(testdb::count(c.get(), QStringLiteral("SELECT COUNT(*) FROM QVS_TYPOKR WHERE TYPSPR = 'ZN'")), 4);
        QCOMPARE(testdb::count(c.get(), QStringLiteral("SELECT COUNT(*) FROM S_TYPOKR")), 0);
        QCOMPARE(testdb::count(c.get(), QStringLiteral("SELECT COUNT(*) FROM S_OBIEKTYWERSJE")), 4);
    }

    void paragraphGroups_data() { testdb::addEngineRows(); }
    void paragraphGroups()
    {
        QFETCH(QString, engine);
        TESTDB_SKIP_UNAVAILABLE(engine);
        auto c = testdb::open(engine);
        createTables(c.get(), {"S_GRPAR", "GRUPYPAR", "CONF", "S_OBIEKTYWERSJE"});
        KontekstAktualizacji k = context(c.get());
        for (int pass = 0; pass < 2; ++pass) {
            QVERIFY(run(QStringLiteral("UpgradeDATA 4.0.5 pozycje"), k));
            QVERIFY(run(QStringLiteral("DodajGrupyParagrafowWydatkow"), k));
            // Changes the setting between the passes, as a user might. The second pass must find
            // the entry and leave its value alone; the last check of this test expects the 1 to be
            // still there.
            if (pass == 0)
                c->exec(QStringLiteral("UPDATE CONF SET ParNum = 1 WHERE Kod = 'IsGrpw'"));
        }
        // Totals after two passes, so a step that inserted groups or members again would show up
        // here at once.
        QCOMPARE(testdb::count(c.get(), QStringLiteral("SELECT COUNT(*) FROM S_GRPAR")), 26);
        QCOMPARE(testdb::count(c.get(), QStringLiteral("SELECT COUNT(*) FROM GRUPYPAR")), 723);
        // Groups are found by their code, because ID_GRPAR is only a link between the two tables.
        // The members come back sorted, which the list comparison below relies on.
        const auto members = [&](const char* kod) {
            return dump(c.get(), QStringLiteral("SELECT P.PAR FROM GRUPYPAR P JOIN S_GRPAR G ON G.ID_GRPAR = P.ID_GRPAR WHERE "
                                                "G.KOD_GRPAR = '%1' ORDER BY P.PAR")
                                     .arg(QLatin1String(kod)));
        };
        QVERIFY(members("1103").isEmpty());
        // The pattern is anchored at both ends, so it picks out exactly 427, 428 and 429 and no
        // longer code that contains them.
        for (const char* kod : {"1100", "1101", "1102"})
            QCOMPARE(members(kod).filter(QRegularExpression(QStringLiteral("^42[789]$"))), (QStringList{"427", "428", "429"}));
        // Paragraphs 619 and 625 mark the border between two groups: 619 belongs to 1610, while
        // 625 belongs to 1611 and must not appear in 1610 as well.
        QVERIFY(members("1610").contains(QStringLiteral("619")) && !members("1610").contains(QStringLiteral("625")));
        QVERIFY(members("1611").contains(QStringLiteral("625")));
        QVERIFY(members("1200").contains(QStringLiteral("220")) && !members("1201").contains(QStringLiteral("220")));
        // The digits in PAR4G and the ten flags say the same thing twice and must agree: for 1578
        // the flags PAR4_1, PAR4_5, PAR4_7 and PAR4_8 are T and the other six are N.
        QCOMPARE(dump(c.get(), QStringLiteral("SELECT PAR4G, PAR4_0, PAR4_1, PAR4_2, PAR4_3, PAR4_4, PAR4_5, PAR4_6, PAR4_7, PAR4_8, "
                                              "PAR4_9, TYP_GRPAR, PRZEPLYW FROM S_GRPAR WHERE KOD_GRPAR = '1401'")),
                 QStringList{"1578|N|T|N|N|N|T|N|T|T|N|1|W"});
        QCOMPARE(dump(c.get(), QStringLiteral("SELECT Opis, ParNum FROM CONF WHERE Kod = 'IsGrpw'")), QStringList{"Postać Rb-28S(W)|1"});
    }

    // Old shapes of the name columns: widened with their contents kept.
    void nameColumnsWidened_data() { testdb::addEngineRows(); }
    void nameColumnsWidened()
    {
        QFETCH(QString, engine);
        TESTDB_SKIP_UNAVAILABLE(engine);
        auto c = testdb::open(engine);
        // The tables with the old column widths are created by hand further down, since the
        // catalogue would give them their current shape.
        createTables(c.get(), {"S_BILANSPOZ", "S_OBIEKTYWERSJE"});
        for (const char* t : {"QVDOP", "QVOBS"}) {
            c->exec(QStringLiteral("CREATE TABLE %1 (ID_QV INTEGER, NAZWA_S VARCHAR(10))").arg(QLatin1String(t)));
            // The text is exactly ten characters long and fills the old column, and four of its
            // letters take two bytes in UTF-8. A copy that cut or recoded the value would change
            // it.
            c->exec(QStringLiteral("INSERT INTO %1 (ID_QV, NAZWA_S) VALUES (1, 'Żłobek Łód')").arg(QLatin1String(t)));
        }
        // The old shape has no NAZWA_SKROT, and its NAZWA is one character wider than the 255
        // expected at the end.
        c->exec(QStringLiteral("CREATE TABLE S_GRPAR (ID_GRPAR INTEGER, KOD_GRPAR VARCHAR(5), NAZWA VARCHAR(256))"));
        c->exec(QStringLiteral("INSERT INTO S_GRPAR (ID_GRPAR, KOD_GRPAR, NAZWA) VALUES (1, '1400', 'Wynagrodzenia')"));
        KontekstAktualizacji k = context(c.get());
        QVERIFY(run(QStringLiteral("UpgradeDATA 3.9.6 pozycje"), k));
        QVERIFY(run(QStringLiteral("UpgradeDATA 4.0.7 pozycje"), k));
        for (const char* t : {"QVDOP", "QVOBS"}) {
            QCOMPARE(testdb::value(c.get(), QStringLiteral("SELECT NAZWA_S FROM %1").arg(QLatin1String(t))).toString(), QStringLiteral("Żłobek Łód"));
            QCOMPARE(slowniki::SzerokoscKolumny(c.get(), QLatin1String(t), QStringLiteral("NAZWA_S")), 50);
            // No column NAZWA_A may be left next to the widened one. The search ignores case
            // because engines differ in how they report column names.
            QVERIFY(!c->columns(QLatin1String(t)).contains(QStringLiteral("NAZWA_A"), Qt::CaseInsensitive));
        }
        // The new short name is filled from the full one, so existing groups do not end up without
        // it.
        QCOMPARE(dump(c.get(), QStringLiteral("SELECT NAZWA, NAZWA_SKROT FROM S_GRPAR")), QStringList{"Wynagrodzenia|Wynagrodzenia"});
        QCOMPARE(slowniki::SzerokoscKolumny(c.get(), QStringLiteral("S_GRPAR"), QStringLiteral("NAZWA")), 255);
        QCOMPARE(testdb::count(c.get(), QStringLiteral("SELECT COUNT(*) FROM S_OBIEKTYWERSJE")), 4);
    }

    void dictionaryReload()
    {
        auto c = testdb::open(QStringLiteral("sqlite"));
        createTables(c.get(), {"S_SPRPOZ"});
        // A single outdated row is enough for the dictionary to count as not current.
        c->exec(QStringLiteral("INSERT INTO S_SPRPOZ (ID_S_SPRPO, TYPSPR, NAZWA) VALUES (385, 'FJZ', 'stara nazwa')"));
        QVERIFY(!SlownikSPRPOZAktualny(c.get()));
        QTemporaryDir dir;
        // Nothing to read: the dictionary stays as it is.
        QVERIFY(!PrzeladujSlownikSPRPOZ(c.get(), dir.path()));
        QCOMPARE(testdb::count(c.get(), QStringLiteral("SELECT COUNT(*) FROM S_SPRPOZ")), 1);
        QFile f(dir.filePath(QStringLiteral("S_SPRPOZ.csv")));
        QVERIFY(f.open(QIODevice::WriteOnly));
        // The first line names the columns and the fields are split by semicolons. The two rows
        // stand in for the whole dictionary: after the reload the table holds exactly these, and
        // the old text of 385 is gone.
        f.write("ID_S_SPRPO;TYPSPR;NAZWA;PARENT;ZASTAP;KOLEJ;DPOCZ;DKON;POGRUB;MNOZNIKSUM\n"
                "385;FJZ;1.3. Zrealizowane płatności ze środków europejskich na rzecz jednostki budżetowej;382;0;113000;"
                "2011-01-01;2012-09-30;N;1\n"
                "404;FJW;2. strata netto (-);378;340;330000;2011-01-01;2080-12-31;N;-999\n");
        // Closing flushes the buffered text to disk, so the reload that opens the file by its path
        // sees all of it.
        f.close();
        QVERIFY(PrzeladujSlownikSPRPOZ(c.get(), dir.path()));
        QVERIFY(SlownikSPRPOZAktualny(c.get()));
        QCOMPARE(dump(c.get(), QStringLiteral("SELECT ID_S_SPRPO, DKON, MNOZNIKSUM FROM S_SPRPOZ ORDER BY 1")),
                 (QStringList{"385|2012-09-30|1", "404|2080-12-31|-999"}));
        // A faulty copy changes nothing.
        QVERIFY(f.open(QIODevice::WriteOnly));
        // Opening with WriteOnly has emptied the file, so this row is all it holds. Its ID_S_SPRPO
        // is empty, and the reload must throw and still leave the two rows loaded before.
        f.write("ID_S_SPRPO;TYPSPR;NAZWA;PARENT;ZASTAP;KOLEJ;DPOCZ;DKON;POGRUB;MNOZNIKSUM\n;FJZ;x;0;0;0;;;N;1\n");
        f.close();
        QVERIFY_THROWS_EXCEPTION(std::exception, PrzeladujSlownikSPRPOZ(c.get(), dir.path()));
        QCOMPARE(testdb::count(c.get(), QStringLiteral("SELECT COUNT(*) FROM S_SPRPOZ")), 2);
    }

    void freshDatabaseEqualsLadder_data() { testdb::addEngineRows(); }
    void freshDatabaseEqualsLadder()
    {
        QFETCH(QString, engine);
        TESTDB_SKIP_UNAVAILABLE(engine);
        ScriptedResponder boxes;
        auto fresh = testdb::open(engine, QStringLiteral("FRESH"));
        QCOMPARE(UtworzBazeJesliPusta(fresh.get(), KatalogDanychProgramu() + QStringLiteral("/seed")), WynikTworzeniaBazy::Utworzona);
        // Creating a new database must not ask or tell the user anything. The count is read here
        // because the ladder below may open boxes of its own.
        QCOMPARE(boxes.count(), 0);

        auto old = testdb::open(engine, QStringLiteral("OLD"));
        createWholeSchema(old.get());
        // The stored version matches the one handed to the ladder below, so the old database
        // starts from 3.7 in both places.
        old->exec(QStringLiteral("INSERT INTO CONF (Kod, Opis, ParStr) VALUES ('WerPl', 'x', '3.7')"));
        // The unit balance tree came with the sibling's database before the ladder's steps.
        QTemporaryDir drzewo;
        // Only this one seed file goes into the temporary folder, so the load that follows brings
        // in the balance tree and nothing else that the ladder is supposed to write.
        QVERIFY(QFile::copy(KatalogDanychProgramu() + QStringLiteral("/seed/S_BILANSPOZ.BILJ.csv"), drzewo.filePath(QStringLiteral("S_BILANSPOZ.BILJ.csv"))));
        QVERIFY(ZaladujDaneStartowe(old.get(), drzewo.path()) > 0);
        // The pass's own work of a gate runs the rows written under it; stand in where no one has
        // registered that work yet.
        QStringList standIns;
        for (const QString& name : RutynyPozycjiNowejBazy()) {
            if (!name.endsWith(QLatin1String(" pozycje")))
                continue;
            // Drops the eight characters of " pozycje": "UpgradeDATA 4.0.5 pozycje" belongs to
            // "UpgradeDATA 4.0.5".
            const QString owner = name.chopped(8);
            if (JestRutynaAktualizacji(owner) || owner == QLatin1String("AktualizujReguleNDS2018"))
                continue;
            standIns << owner;
            // The name is captured by value, because the registered function is called after this
            // loop has ended.
            ZarejestrujRutyneAktualizacji(owner, [name](KontekstAktualizacji& k) { return UruchomRutyneAktualizacji(name, k); });
        }
        // The template part of the 2018 Rb-NDS rule step comes before its rules.
        ZarejestrujRutyneAktualizacji(QStringLiteral("AktualizujReguleNDS2018"), [](KontekstAktualizacji& k) {
            const bool wersje = UruchomRutyneAktualizacji(QStringLiteral("AktualizujReguleNDS2018 pozycje"), k);
            // The rules are run before the first result is looked at, so they are written even
            // when the template part returned false.
            return UruchomRutyneAktualizacji(QStringLiteral("AktualizujReguleNDS2018 reguły"), k) && wersje;
        });
        KontekstAktualizacji k = context(old.get());
        QString version = QStringLiteral("3.7");
        UpgradeDATAInterbase(k, version);
        UpgradeDATA(k, version);
        for (const QString& owner : standIns)
            ZarejestrujRutyneAktualizacji(owner, nullptr);
        QVERIFY(!JestBladKrytyczny());

        const QStringList queries = {
            QStringLiteral("SELECT ID_S_SPRPO, TYPSPR, NAZWA, PARENT, ZASTAP, KOLEJ, DPOCZ, DKON, POGRUB, MNOZNIKSUM, WYMAGANE, AUTOR "
                           "FROM S_SPRPOZ ORDER BY ID_S_SPRPO"),
            QStringLiteral("SELECT ID_S_BILPOZ, TYP, NAZWA, MOZNADODAC, WIDOCZNE, KOLEJ, PARENT, TYPSPR, DPOCZ, DKON FROM "
                           "S_BILANSPOZ ORDER BY ID_S_BILPOZ"),
            QStringLiteral("SELECT ID_BILBESTIA, RODZAJ, NAZWA, TYPSPR, SYMBOL, DPOCZ, DKON FROM S_BILBESTIA ORDER BY ID_BILBESTIA"),
            QStringLiteral("SELECT NazwaObiektu, NazwaWersjiObiektu, DataOd, DataDo FROM S_OBIEKTYWERSJE ORDER BY "
                           "NazwaWersjiObiektu"),
            QStringLiteral("SELECT KOD_GRPAR, NAZWA, NAZWA_SKROT, PAR4G, TYP_GRPAR FROM S_GRPAR ORDER BY KOD_GRPAR"),
            QStringLiteral("SELECT G.KOD_GRPAR, P.PAR FROM GRUPYPAR P JOIN S_GRPAR G ON G.ID_GRPAR = P.ID_GRPAR ORDER BY 1, 2"),
        };
        // The positions authored as seed files ("S_SPRPOZ.N.csv": the Rb-N form of 2008-2009) are the
        // fresh database's own: no step writes them.
        QSet<QString> autorskie;
        // The pattern needs a middle part between the two dots, so a plain S_SPRPOZ.csv would not
        // match.
        for (const QFileInfo& plik : QDir(KatalogDanychProgramu() + QStringLiteral("/seed"))
                                         .entryInfoList({QStringLiteral("S_SPRPOZ.*.csv")}, QDir::Files)) {
            QFile f(plik.filePath());
            QVERIFY(f.open(QIODevice::ReadOnly));
            const QStringList linie = QString::fromUtf8(f.readAll()).split(u'\n', Qt::SkipEmptyParts);
            // Starts at 1 to skip the header line. The first field of each row is the position's
            // id.
            for (qsizetype i = 1; i < linie.size(); ++i)
                autorskie.insert(linie[i].section(u';', 0, 0));
        }
        QVERIFY(!autorskie.isEmpty());
        // Steps of other groups write rows of these tables too (on an old database only): every row
        // of the fresh database is in the old one, exactly.
        // A 2010 position whose ZASTAP names an authored one is compared without it.
        const auto bezZastap = [](QStringList w) {
            // Field 4 is ZASTAP in the first query of the list, counted from 0, so that column
            // order must not change. The list is passed by value, and the caller's copy keeps its
            // fields.
            for (QString& r : w) {
                QStringList pola = r.split(u'|');
                pola[4].clear();
                r = pola.join(u'|');
            }
            return w;
        };
        for (const QString& q : queries) {
            const QStringList a = dump(fresh.get(), q), b = dump(old.get(), q);
            // With an empty result the loop below would check nothing and the test would pass
            // without proving anything.
            QVERIFY2(!a.isEmpty(), qPrintable(q));
            const bool pozycje = q == queries.first();
            const QStringList bBez = pozycje ? bezZastap(b) : QStringList();
            for (const QString& r : a) {
                if (pozycje && autorskie.contains(r.section(u'|', 0, 0)))
                    continue;
                // Blanks ZASTAP on both sides, so every other column of such a row must still
                // match exactly.
                if (pozycje && autorskie.contains(r.section(u'|', 4, 4)))
                    QVERIFY2(bBez.contains(bezZastap({r}).first()), qPrintable(r));
                else
                    QVERIFY2(b.contains(r), qPrintable(r));
            }
        }
        // The comparison above only shows that the two databases agree. These fixed values also
        // catch a mistake that both ways of building the database share.
        QCOMPARE(dump(fresh.get(), QStringLiteral("SELECT MNOZNIKSUM FROM S_SPRPOZ WHERE ID_S_SPRPO = 404")), QStringList{"-999"});
        QCOMPARE(dump(fresh.get(), QStringLiteral("SELECT POGRUB, ZASTAP FROM S_SPRPOZ WHERE ID_S_SPRPO = 493")), QStringList{"T|342"});
        QCOMPARE(dump(fresh.get(), QStringLiteral("SELECT SYMBOL FROM S_BILBESTIA WHERE ID_BILBESTIA = 305")), QStringList{"B.III.5"});
        QCOMPARE(testdb::count(fresh.get(), QStringLiteral("SELECT COUNT(*) FROM S_SPRPOZ WHERE TYPSPR = 'NA' AND DPOCZ = ?"), {QDate(2010, 1, 1)}), 17);
        // The profit and loss account of every year: the form before 2011 comes from the seed, the
        // steps of 2011, 2012, 2016 and 2018 close and replace its rows; the line formulas of each
        // variant address exactly this many rows.
        const QString waznePrzezOkres = QStringLiteral(
            "SELECT ID_S_SPRPO, NAZWA FROM S_SPRPOZ WHERE TYPSPR = 'ZS' AND DPOCZ <= ? AND DKON >= ? ORDER BY KOLEJ");
        const struct {
            const char* rok;
            int wiersze;
        } formy[] = {{"10", 44}, {"11", 41}, {"13", 42}, {"16", 38}, {"24", 38}};
        for (const auto& f : formy) {
            const QString rok = QString::fromLatin1(f.rok);
            QSqlQuery q = fresh->exec(waznePrzezOkres, {PoczatekOkresu(rok, QStringLiteral("4")), KoniecOkresu(rok, QStringLiteral("4"))});
            QStringList nazwy;
            while (q.next())
                nazwy << q.value(1).toString();
            // On failure the message gives the year and the number found, such as "16: 39". The
            // check also protects the fixed indexes used below.
            QVERIFY2(nazwy.size() == f.wiersze, qPrintable(rok + QStringLiteral(": ") + QString::number(nazwy.size())));
            if (rok == QLatin1String("24")) {
                // Indexes count from 0 in KOLEJ order, so 34 is the 35th line and 37 the last of
                // the 38.
                QCOMPARE(nazwy[34], QStringLiteral("I. Zysk (strata) brutto (F+G–H)"));
                QCOMPARE(nazwy[37], QStringLiteral("L. Zysk (strata) netto (I–J–K)"));
            }
        }
        // Templates chosen by the period's day after every dated change.
        for (db::Connection* c : {fresh.get(), old.get()}) {
            const QString rb30 = QStringLiteral("qv_frSprRB30.frf");
            // The day passed is the last one of the period. Three months apart, the same template
            // name leads to two different files, in the new database and in the upgraded one
            // alike.
            QCOMPARE(WersjaObiektuNaDzien(c, rb30, QStringLiteral("18"), QStringLiteral("1"), QDate(2018, 3, 31)),
                     QStringLiteral("qv_frSprRB30_2018.frf"));
            QCOMPARE(WersjaObiektuNaDzien(c, rb30, QStringLiteral("17"), QStringLiteral("4"), QDate(2017, 12, 31)),
                     QStringLiteral("qv_frSprRB30_2017.frf"));
            QCOMPARE(WersjaObiektuNaDzien(c, QStringLiteral("qv_frSprRB50.frf"), QStringLiteral("18"), QStringLiteral("2"),
                                          QDate(2018, 6, 30)),
                     QStringLiteral("qv_frSprRB50_6.frf"));
        }
    }

    void templateVersions2010_data() { testdb::addEngineRows(); }
    void templateVersions2010()
    {
        QFETCH(QString, engine);
        TESTDB_SKIP_UNAVAILABLE(engine);
        auto c = testdb::open(engine);
        createTables(c.get(), {"S_OBIEKTYWERSJE"});
        KontekstAktualizacji k = context(c.get());
        const QStringList steps{QStringLiteral("sObiektyWersje_2010_02_03"), QStringLiteral("sObiektyWersje_2010_02_03_uzupelnienie"),
                                QStringLiteral("sObiektyWersje_RB30_33_34_dotyczy_2010_02_03")};
        for (const QString& s : steps)
            QVERIFY(run(s, k));
        QCOMPARE(testdb::count(c.get(), QStringLiteral("SELECT COUNT(*) FROM S_OBIEKTYWERSJE")), 45);
        // A hand change is put right at the next run; a name stored in other letters is not doubled.
        c->exec(QStringLiteral("UPDATE S_OBIEKTYWERSJE SET DataDo = ? WHERE NazwaWersjiObiektu = 'frSprW_2008.frf'"), {QDate(2080, 12, 31)});
        // A lookup that compared letters exactly would miss this row and insert the name again,
        // giving 46 rows instead of 45.
        c->exec(QStringLiteral("UPDATE S_OBIEKTYWERSJE SET NazwaWersjiObiektu = 'QV_FRSPRW_PAR.FRF' WHERE NazwaWersjiObiektu = "
                               "'qv_frSprW_par.frf'"));
        for (const QString& s : steps)
            QVERIFY(run(s, k));
        QCOMPARE(testdb::count(c.get(), QStringLiteral("SELECT COUNT(*) FROM S_OBIEKTYWERSJE")), 45);
        // The rerun brings back the end date that was overwritten by hand above, so existing rows
        // are corrected and not merely skipped.
        QCOMPARE(testdb::value(c.get(), QStringLiteral("SELECT DataDo FROM S_OBIEKTYWERSJE WHERE NazwaWersjiObiektu = 'frSprW_2008.frf'")).toDate(),
                 QDate(2009, 12, 31));
        // One template may have several versions, and the unchanged name is itself one of them.
        QCOMPARE(dump(c.get(), QStringLiteral("SELECT NazwaWersjiObiektu FROM S_OBIEKTYWERSJE WHERE NazwaObiektu = "
                                              "'rptScalW2AnalitRozdzialy.frf' ORDER BY 1")),
                 (QStringList{"rptScalW2AnalitRozdzialy.frf", "rptScalW2AnalitRozdzialy_1.frf", "rptScalW2AnalitRozdzialy_2009.frf"}));
    }
};

TERAVO_TEST_MAIN(TestPositionData, Widgets);
#include "tst_position_data.moc"
