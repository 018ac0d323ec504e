// The Rb-UN and Rb-UZ data module on real databases: the authored position trees of a fresh
// database, new versions from the positions valid over the whole period, and saving the rows and
// the remarks row in one transaction, column by column name.

#include "TestMain.h"
#include "LogCapture.h"
#include "OdmowaZapisu.h"
#include "ScriptedResponder.h"
#include "SprawozdanieZTestowe.h"

#include "reports/rb50_zz_debt_unz/RejestracjaRb50ZzDlugUnz.h"
#include "reports/rb50_zz_debt_unz/unz/dmSprawQV_UNZ.h"

#include "framework/store/ModulySprawozdan.h"
#include "schema/everystart/PozycjeUNZ.h"

#include "platform/db/datasets/MemTable.h"

#include <QTest>

namespace rbunstoretest {

using magazyn::kIdQv;
using magazyn::kIdVek;

// One database serves the whole test class, so whatever a test leaves in it is seen by the next.
// It is held here by pointer so that Baza can replace it and cleanupTestCase can release it before
// the program's statics are destroyed.
std::unique_ptr<magazyn::Stanowisko>& Biezaca()
{
    static std::unique_ptr<magazyn::Stanowisko> s;
    return s;
}

// Returns the shared database, rebuilt only when the storage mode changes. With an sqlite database
// open, serwer is false; asking for "firebird" compares false with true and drops it.
magazyn::Stanowisko& Baza(const QString& engine)
{
    auto& s = Biezaca();
    // The old database is released before the new one is built; a plain assignment would construct
    // the second while the first was still open.
    if (s && s->serwer != (engine == QLatin1String("firebird")))
        s.reset();
    if (!s)
        s = std::make_unique<magazyn::Stanowisko>(engine);
    return *s;
}

// Brings the shared database back to a known state. Tests call it first, because a failed check
// returns early and skips the clean-up at their end.
void Wyczysc(magazyn::Stanowisko& s)
{
    for (const char* t : {"QVSPRAWOZD", "QVSPRAWAKT", "QVUN", "QVUZ", "QVUWAGI", "QVGRUPS"})
        s.Baza()->exec(QStringLiteral("DELETE FROM %1").arg(QLatin1String(t)));
    // Ids from 5000 up belong to the positions the tests insert; the authored trees lie below and
    // have to survive.
    s.Baza()->exec(QStringLiteral("DELETE FROM S_UNZPOZ WHERE ID_S_POZ >= 5000"));
    // The trigger exists only if savingInOneTransaction stopped before dropping it, so a failing
    // DROP is the usual case and is ignored.
    try {
        s.Baza()->exec(QStringLiteral("DROP TRIGGER T_ODMOWA"));
    } catch (...) {
    }
}

// Sets the period and the unit of the test. Wyczysc leaves QVOBS alone, so the unit's row for a
// year may remain from an earlier test and is added only when the count is 0.
void Rok(magazyn::Stanowisko& s, const QString& rok)
{
    rbz::UstawOkres(s, QStringLiteral("4"), rok);
    rbz::UstawJednostke(s, kIdQv);
    if (s.Ile(QStringLiteral("SELECT COUNT(*) FROM QVOBS WHERE ID_QV = ? AND ROK = ? AND OKRES = '4'"), {kIdQv, rok}) == 0)
        s.DodajJednostke(kIdQv, rok, QStringLiteral("4"), QStringLiteral("J"));
}

// Holds the data module for one test and releases it on every way out, including the early return
// of a failed check. Check ok before using the arrow: it hands out the global module pointer,
// whatever the constructor's result.
struct Modul {
    Modul() { ok = UtworzModulUNZ(); }
    ~Modul()
    {
        // A module that was not created must not be released.
        if (ok)
            ZwolnijModulUNZ();
    }
    TdtmSprawQV_UNZ* operator->() const { return dtmSprawQV_UNZ; }
    bool ok = false;
};

// Stores a current version record first, then lets the generator of the type's family fill its
// positions. Returns the version's id, or 0 when the type has no family, the family has no
// generator or the generator refuses; the version record stays in that case. Callers create Modul
// beforehand.
int NoweSprawozdanie(magazyn::Stanowisko& s, const QString& typ, const QString& rok)
{
    const int id = rbz::Wersja(s, kIdQv, rok, QStringLiteral("4"), true, 0, typ);
    const RodzinaSprawozdan* r = RodzinaTypu(typ);
    if (!r || !r->GenerujNowe || !r->GenerujNowe(typ, id, kIdVek, kIdQv, rok, QStringLiteral("4"), 0))
        return 0;
    return id;
}

// Each test runs once per storage mode, through the global rows of initTestCase_data, and
// newReports also once per row of its own. All of them work on the database of Baza and start from
// Wyczysc, so they don't depend on each other's reports, only on the authored positions staying
// complete.
class TestRbunStore : public QObject {
    Q_OBJECT
    std::unique_ptr<LogCapture> m_log;
    std::unique_ptr<ScriptedResponder> m_odp;

private slots:
    void initTestCase()
    {
        ZarejestrujRb50ZzDlugUnz();
        m_log = std::make_unique<LogCapture>();
        m_odp = std::make_unique<ScriptedResponder>(QList<int>{}, mrTak);
    }
    void cleanupTestCase()
    {
        // The database goes first, while the responder and the log capture are still in place for
        // anything its closing brings up.
        Biezaca().reset();
        m_odp.reset();
        m_log.reset();
    }
    // Called before every test and data row, so answers recorded in one do not show up in the
    // next.
    void init() { m_odp->clear(); }
    void initTestCase_data() { testdb::addEngineRows(); }

    // At start a type with no positions of its own (Rb-UZ's 88 and 89 of 2013 apart) gets the
    // authored tree, each id once; a type with positions is left alone; a second start adds nothing.
    void treesAddedAtStart()
    {
        QFETCH_GLOBAL(QString, engine);
        TESTDB_SKIP_UNAVAILABLE(engine);
        magazyn::Stanowisko& s = Baza(engine);
        Wyczysc(s);
        const auto ile = [&s](const char* typ) {
            return s.Ile(QStringLiteral("SELECT COUNT(*) FROM S_UNZPOZ WHERE TYPSPR = ?"), {QString::fromLatin1(typ)});
        };
        // The sizes of the authored trees are taken before anything is deleted; they are the
        // expected values further down.
        const int un = ile("UN"), uz = ile("UZ");
        KontekstAktualizacji k;
        k.DB_QV = s.Baza();
        k.JestInterbase = s.serwer;
        // Leaves UZ with at most ids 88 and 89, the two that do not count as positions of its own,
        // so the tree still has to be added around them.
        s.Baza()->exec(QStringLiteral("DELETE FROM S_UNZPOZ WHERE TYPSPR = 'UZ' AND ID_S_POZ NOT IN (88, 89)"));
        // UN is emptied and given the single position 5001, which is enough to make it a type with
        // positions: its count has to stay 1 through both starts.
        s.Baza()->exec(QStringLiteral("DELETE FROM S_UNZPOZ WHERE TYPSPR = 'UN'"));
        testdb::insertRow(s.Baza(), QStringLiteral("S_UNZPOZ"), {"ID_S_POZ", "TYPSPR", "KOLEJ", "KOD", "NAZWA", "DPOCZ", "DKON", "POGRUB", "MNOZNIKSUM"},
                          {5001, QStringLiteral("UN"), 10, QStringLiteral("X01"), QStringLiteral("własna"), QDate(2004, 1, 1), QDate(2080, 12, 31),
                           QStringLiteral("N"), 1});
        // The first pass adds the UZ tree, the second finds it there; the same counts after both
        // prove that nothing is doubled.
        for (int start = 0; start < 2; ++start) {
            QVERIFY(UzupelnijPozycjeUNZ(k));
            QCOMPARE(ile("UZ"), uz);
            QCOMPARE(ile("UN"), 1);
        }
        // Id 88 was in the table before the tree was added, so a blind insert would either fail or
        // leave it twice.
        QCOMPARE(s.Ile(QStringLiteral("SELECT COUNT(*) FROM S_UNZPOZ WHERE ID_S_POZ = 88")), 1);
        QCOMPARE(s.Ile(QStringLiteral("SELECT COUNT(*) FROM S_UNZPOZ WHERE TYPSPR = 'UZ' AND KOD = 'C203'")), 1);
        // Removes position 5001 and so leaves UN with none. The next start then has to add its
        // full tree, which also restores the authored positions for the tests that follow.
        Wyczysc(s);
        QVERIFY(UzupelnijPozycjeUNZ(k));
        QCOMPARE(ile("UN"), un);
    }

    // The authored trees: unique ids, one code per type, each parent a code of the same type valid
    // over the child's validity, no cycle; the codes the XML readers look up are there.
    void authoredTrees()
    {
        QFETCH_GLOBAL(QString, engine);
        if (engine != QLatin1String("sqlite"))
            QSKIP("the seed is the same in both modes");
        magazyn::Stanowisko& s = Baza(engine);
        Wyczysc(s);
        // Counts the ids that occur more than once; the next query does the same for a code within
        // its type.
        QCOMPARE(s.Ile(QStringLiteral("SELECT COUNT(*) FROM (SELECT ID_S_POZ FROM S_UNZPOZ GROUP BY ID_S_POZ HAVING COUNT(*) > 1) X")), 0);
        QCOMPARE(s.Ile(QStringLiteral("SELECT COUNT(*) FROM (SELECT KOD FROM S_UNZPOZ GROUP BY TYPSPR, KOD HAVING COUNT(*) > 1) X")), 0);
        // The parent's dates have to enclose the child's, so a report that takes a child by its
        // validity can take the parent too. A missing date on either side makes the comparison
        // fail and the child is counted as an error.
        QCOMPARE(s.Ile(QStringLiteral("SELECT COUNT(*) FROM S_UNZPOZ C WHERE C.PARENT IS NOT NULL AND C.PARENT <> '' AND NOT EXISTS "
                                      "(SELECT 1 FROM S_UNZPOZ P WHERE P.TYPSPR = C.TYPSPR AND P.KOD = C.PARENT AND P.DPOCZ <= C.DPOCZ "
                                      "AND P.DKON >= C.DKON)")),
                 0);
        for (const QString& typ : {QStringLiteral("UN"), QStringLiteral("UZ")}) {
            QHash<QString, QString> rodzic;
            // testdb::rows joins the columns of a row with "/", so section 0 is the code and
            // section 1 its parent, empty for a top position.
            for (const QString& w : testdb::rows(s.Baza(), QStringLiteral("SELECT KOD, PARENT FROM S_UNZPOZ WHERE TYPSPR = ?"), {typ}))
                rodzic.insert(w.section(u'/', 0, 0), w.section(u'/', 1, 1));
            for (auto it = rodzic.cbegin(); it != rodzic.cend(); ++it) {
                // Walks from each code up to the top. The set starts with the code itself, so for
                // A under B and B under A the walk from A adds B, meets A again and fails. The
                // insert sits in the condition behind the contains check and runs only for a code
                // not yet seen.
                QSet<QString> widziane{it.key()};
                for (QString p = it.value(); !p.isEmpty(); p = rodzic.value(p))
                    QVERIFY2(!widziane.contains(p) && (widziane.insert(p), true), qPrintable(it.key()));
            }
            // Padded to two digits, giving A02 to A17: sixteen codes, as many as the rows expected
            // of an Rb-UN for 2019.
            for (int i = 2; i <= 17; ++i)
                QVERIFY(rodzic.contains(QStringLiteral("A%1").arg(i, 2, 10, QLatin1Char('0'))));
            // Sum rows are bold.
            QCOMPARE(s.Ile(QStringLiteral("SELECT COUNT(*) FROM S_UNZPOZ P WHERE TYPSPR = ? AND POGRUB <> 'T' AND EXISTS "
                                          "(SELECT 1 FROM S_UNZPOZ C WHERE C.TYPSPR = P.TYPSPR AND C.PARENT = P.KOD)"),
                           {typ}),
                     0);
        }
        // Exactly one is required: a missing code and a repeated one both fail, and the message
        // names the code.
        for (const char* kod : {"B02", "B03", "B04", "B05", "B06", "C101", "C203", "C406"})
            QVERIFY2(s.Ile(QStringLiteral("SELECT COUNT(*) FROM S_UNZPOZ WHERE TYPSPR = 'UZ' AND KOD = ?"), {QString::fromLatin1(kod)}) == 1,
                     kod);
        // Fixed ids with their KOLEJ and code, as "id/KOLEJ/KOD"; 88 and 89 are the ones
        // treesAddedAtStart handles apart.
        QCOMPARE(testdb::rows(s.Baza(), QStringLiteral("SELECT ID_S_POZ, KOLEJ, KOD FROM S_UNZPOZ WHERE ID_S_POZ IN (17, 88, 89) ORDER BY 1")),
                 (QStringList{"17/260/B02", "88/290/B05", "89/293/B06"}));
    }

    // A new report takes the positions valid over the whole period, in KOLEJ order, amounts 0, LP
    // from 2; B05 and B06 only from the period of 2013-10-01.
    void newReports_data()
    {
        QTest::addColumn<QString>("typ");
        QTest::addColumn<QString>("rok");
        QTest::addColumn<int>("wierszy");
        QTest::addColumn<bool>("zB05");
        // The row counts include every position valid in the period. UZ has 45 in 2013 and 43 in
        // 2012, the difference being B05 and B06. In 2003 no position is valid, yet the report
        // itself must still be created, with no rows.
        QTest::newRow("Rb-UN 2019") << "UN" << "19" << 16 << false;
        QTest::newRow("Rb-UZ 2013") << "UZ" << "13" << 45 << true;
        QTest::newRow("Rb-UZ 2012") << "UZ" << "12" << 43 << false;
        QTest::newRow("a year no position covers") << "UN" << "03" << 0 << false;
    }
    void newReports()
    {
        QFETCH_GLOBAL(QString, engine);
        TESTDB_SKIP_UNAVAILABLE(engine);
        QFETCH(QString, typ);
        QFETCH(QString, rok);
        QFETCH(int, wierszy);
        QFETCH(bool, zB05);
        magazyn::Stanowisko& s = Baza(engine);
        Wyczysc(s);
        Rok(s, rok);
        // Positions that cover the period only in part, or have no date: never taken.
        const int r = 2000 + rok.toInt();
        // For 2019 the first starts on 2 October and the second ends on 30 December, each a day
        // short of the whole period, so a check for mere overlap would take them. The other two
        // lack one of their dates.
        const QList<QPair<QVariant, QVariant>> daty{{QDate(r, 10, 2), QDate(2080, 12, 31)},
                                                     {QDate(2000, 1, 1), QDate(r, 12, 30)},
                                                     {QVariant(), QDate(2080, 12, 31)},
                                                     {QDate(2000, 1, 1), QVariant()}};
        // Given ids 5000 to 5003 and the type under test, so any of them taken by mistake raises
        // the row count above wierszy.
        for (int i = 0; i < daty.size(); ++i)
            testdb::insertRow(s.Baza(), QStringLiteral("S_UNZPOZ"), {"ID_S_POZ", "TYPSPR", "KOLEJ", "KOD", "NAZWA", "DPOCZ", "DKON"},
                              {5000 + i, typ, 1 + i, QStringLiteral("X%1").arg(i), QStringLiteral("Próbna"), daty[i].first, daty[i].second});
        Modul m;
        QVERIFY(m.ok);
        const int id = NoweSprawozdanie(s, typ, rok);
        QVERIFY(id > 0);
        // Reads the rows back from the database, so the checks below see what was stored rather
        // than what the generator left in memory.
        QVERIFY(m->WczytajPozycje(typ, id));
        QCOMPARE(m->MemUNZ->RecordCount(), wierszy);
        QStringList lp, kolej;
        // Starts below any KOLEJ of 0 or more. The comparison is strict, so two rows sharing a
        // KOLEJ fail as well.
        int poprzedni = -1;
        bool zera = true, b05 = false;
        for (m->MemUNZ->First(); !m->MemUNZ->Eof(); m->MemUNZ->Next()) {
            lp << m->MemUNZ->FieldByName(QStringLiteral("LP")).AsString();
            const int k = m->MemUNZ->FieldByName(QStringLiteral("KOLEJ")).AsInteger();
            QVERIFY(k > poprzedni);
            poprzedni = k;
            // The null check stands beside the comparison with 0 so that an amount never written
            // cannot pass for a zero.
            for (const QString& kw : TdtmSprawQV_UNZ::KolumnyKwot(typ))
                zera = zera && m->MemUNZ->FieldByName(kw).AsFloat() == 0.0 && !m->MemUNZ->FieldByName(kw).IsNull();
            b05 = b05 || m->MemUNZ->FieldByName(QStringLiteral("KOD")).AsString() == QLatin1String("B05");
        }
        QVERIFY(zera);
        QCOMPARE(b05, zB05);
        // With no rows the lists are empty and first() would have nothing to return. For 16 rows
        // LP runs from 2 to 17, hence wierszy + 1.
        if (wierszy > 0) {
            QCOMPARE(lp.first(), QStringLiteral("2"));
            QCOMPARE(lp.last(), QString::number(wierszy + 1));
            m->MemUNZ->First();
            QCOMPARE(m->MemUNZ->FieldByName(QStringLiteral("KOD")).AsString(), QStringLiteral("A02"));
        }
        // Counts only stored rows that carry a date, in the table of the type; equality with
        // wierszy means that none lacks it.
        QCOMPARE(s.Ile(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE IDSPRAW = ? AND DAT_SKW IS NOT NULL").arg(TdtmSprawQV_UNZ::TabelaTypu(typ)),
                       {id}),
                 wierszy);
        Wyczysc(s);
    }

    // The rows and the remarks row are saved together or not at all, every column under its own
    // name; an approved version is never written.
    void savingInOneTransaction()
    {
        QFETCH_GLOBAL(QString, engine);
        TESTDB_SKIP_UNAVAILABLE(engine);
        magazyn::Stanowisko& s = Baza(engine);
        Wyczysc(s);
        Rok(s, QStringLiteral("19"));
        // Two different values, so that REGON and REGON_2 written into each other's column would
        // show in the comparison.
        s.Baza()->exec(QStringLiteral("UPDATE QVOBS SET REGON = '111111111', REGON_2 = '22222' WHERE ID_QV = ? AND ROK = '19'"),
                       {kIdQv});
        Modul m;
        QVERIFY(m.ok);
        const int id = NoweSprawozdanie(s, QStringLiteral("UN"), QStringLiteral("19"));
        QVERIFY(id > 0);
        QVERIFY(m->WczytajWersje(QStringLiteral("UN"), 0) >= 0);
        QVERIFY(m->WczytajSprawozdanie(QStringLiteral("UN")));
        // Changes one amount and the remark in memory only. The last row is A17, the one zapisane
        // reads back. The remarks table may start empty, so the first call appends its row and
        // later calls edit it.
        const auto zmien = [&](double kwota, const QString& uwaga) {
            m->MemUNZ->Last();
            m->MemUNZ->Edit();
            m->MemUNZ->FieldByName(QStringLiteral("KWOTA1")).SetAsFloat(kwota);
            m->MemUNZ->Post();
            if (m->MemUwagi->IsEmpty())
                m->MemUwagi->Append();
            else
                m->MemUwagi->Edit();
            m->MemUwagi->FieldByName(QStringLiteral("UwagiM1")).SetAsString(uwaga);
            m->MemUwagi->Post();
        };
        // Reads the stored state past the module, as one text: the A17 row with its amount in
        // grosze, then the remark. 12.34 is read as 1234, which keeps the comparison free of
        // floating point.
        const auto zapisane = [&] {
            return testdb::rows(s.Baza(), QStringLiteral("SELECT KOD, CAST(ROUND(KWOTA1 * 100, 0) AS INTEGER), REGON, REGON_2, ID_QV, ID_VEK "
                                                         "FROM QVUN WHERE IDSPRAW = ? AND KOD = 'A17'"),
                                {id})
                       .join(u';') +
                   QStringLiteral(" | ") +
                   testdb::rows(s.Baza(), QStringLiteral("SELECT UwagiM1 FROM QVUWAGI WHERE IDSPRAW = ?"), {id}).join(u';');
        };
        zmien(12.34, QStringLiteral("pierwsza"));
        QVERIFY(m->ZapiszSprawozdanie(QStringLiteral("UN"), true));
        // The state after the one successful save; both refused saves below have to leave exactly
        // this.
        const QString stan = zapisane();
        QCOMPARE(stan, QStringLiteral("A17/1234/111111111/22222/%1/%2 | pierwsza").arg(kIdQv).arg(kIdVek));

        // The remarks row refused after the rows were written: the rows go back too.
        odmowa::OdmowWstawiania(s.Baza(), QStringLiteral("QVUWAGI"));
        zmien(99, QStringLiteral("druga"));
        QVERIFY(!m->ZapiszSprawozdanie(QStringLiteral("UN"), false));
        // Memory now holds 99 and "druga", but the database must still give 1234 and "pierwsza":
        // the rows written ahead of the refused remark were rolled back.
        QCOMPARE(zapisane(), stan);
        s.Baza()->exec(QStringLiteral("DROP TRIGGER T_ODMOWA"));

        // Approved meanwhile: nothing written.
        s.Baza()->exec(QStringLiteral("UPDATE QVSPRAWOZD SET DATAZAK = ? WHERE IDSPRAW = ?"), {QDate(2020, 1, 20), id});
        // The approval was written by SQL behind the module, after it had loaded the version as
        // open.
        zmien(7, QStringLiteral("trzecia"));
        QVERIFY(!m->ZapiszPozycje(QStringLiteral("UN"), id, kIdVek, kIdQv, QStringLiteral("19"), QStringLiteral("4"), 0, true));
        QCOMPARE(zapisane(), stan);
        Wyczysc(s);
    }

    // The members' sums per code: absolute values under MNOZNIKSUM 999, signed values otherwise, 0
    // for a code without a position valid in the period; the group's own rows never count; Rb-UN
    // leaves KWOTA7 alone; a cancel leaves every amount as it was.
    void groupSums()
    {
        QFETCH_GLOBAL(QString, engine);
        TESTDB_SKIP_UNAVAILABLE(engine);
        magazyn::Stanowisko& s = Baza(engine);
        Wyczysc(s);
        const QString rok = QStringLiteral("19");
        Rok(s, rok);
        constexpr int kGrupa = 90003, kCzlonek = 2003;
        // The group is listed as a member of itself on purpose: its own report must stay out of
        // its sums.
        for (int czlonek : {kIdQv, kCzlonek, kGrupa})
            testdb::insertRow(s.Baza(), QStringLiteral("QVGRUPS"), {"ID_GRUPY", "ID_QV", "ID_VEK", "ROK", "OKRES", "OKRES2"},
                              {kGrupa, czlonek, kIdVek, rok, QStringLiteral("4"), 0});
        // The fixture markers: 999 on X1, -1 on X2, X3 valid only before the period.
        const QList<QVariantList> znaczniki{{5001, "X1", 999.0, QDate(2000, 1, 1)}, {5002, "X2", -1.0, QDate(2000, 1, 1)},
                                            {5003, "X3", 1.0, QDate(2000, 1, 1)}};
        // X3 ends on 31 December 2018, so it has no position valid in the 2019 period, although
        // reports below still hold rows with its code.
        for (const QVariantList& z : znaczniki)
            testdb::insertRow(s.Baza(), QStringLiteral("S_UNZPOZ"), {"ID_S_POZ", "TYPSPR", "KOLEJ", "KOD", "NAZWA", "MNOZNIKSUM", "DPOCZ", "DKON"},
                              {z[0], QStringLiteral("UN"), z[0], z[1], QStringLiteral("Próbna"), z[2], z[3],
                               z[1].toString() == QLatin1String("X3") ? QDate(2018, 12, 31) : QDate(2080, 12, 31)});
        // KOLEJ adds the character code of the digit: '1' is 49, so X1 gets 5049, X2 5050 and X3
        // 5051, which keeps the rows in the order the comparisons expect.
        const auto wiersz = [&](int idSpraw, int idQv, const char* kod, double kwota) {
            rbz::Wiersz(s, QStringLiteral("QVUN"), idSpraw, idQv, rok, QStringLiteral("4"), {"KOD", "KOLEJ", "NAZWA", "KWOTA1", "KWOTA2"},
                        {QString::fromLatin1(kod), 5000 + kod[1], QStringLiteral("Próbna"), kwota, 1.0});
        };
        const int a = rbz::Wersja(s, kIdQv, rok, QStringLiteral("4"), true, 0, QStringLiteral("UN"));
        const int b = rbz::Wersja(s, kCzlonek, rok, QStringLiteral("4"), true, 0, QStringLiteral("UN"));
        // Opposite signs tell the two ways of summing apart: -100 and 50 give 150 by absolute
        // values and -50 by signed ones.
        for (const char* kod : {"X1", "X2", "X3"}) {
            wiersz(a, kIdQv, kod, -100);
            wiersz(b, kCzlonek, kod, 50);
        }
        const int g = rbz::Wersja(s, kGrupa, rok, QStringLiteral("4"), true, 0, QStringLiteral("UN"));
        // The group's own amounts; a 7777 left in or added to a result would be plain to see.
        for (const char* kod : {"X1", "X2", "X3"})
            wiersz(g, kGrupa, kod, 7777);

        // The group has to be the current unit before the versions are loaded, because the module
        // is to hold the group's report, not a member's.
        rbz::UstawJednostke(s, kGrupa);
        Modul m;
        QVERIFY(m.ok);
        QVERIFY(m->WczytajWersje(QStringLiteral("UN"), 0) >= 0);
        QVERIFY(m->WczytajSprawozdanie(QStringLiteral("UN")));
        // KWOTA7 gets a 5 in memory in each row, as a mark that the summing must not touch.
        for (m->MemUNZ->First(); !m->MemUNZ->Eof(); m->MemUNZ->Next()) {
            m->MemUNZ->Edit();
            m->MemUNZ->FieldByName(QStringLiteral("KWOTA7")).SetAsFloat(5);
            m->MemUNZ->Post();
        }
        const QStringList przed = rbz::Wiersze(m->MemUNZ, {"KOD", "KWOTA1", "KWOTA2", "KWOTA7"});
        const TparSumujQVwGrupie par{QStringLiteral("QVUN"), rok, QStringLiteral("4"), kIdVek, kGrupa};
        // The callback answers true twice and false on the third call, so the summing is cancelled
        // after it has begun; the rows must equal the snapshot, with nothing half done.
        int kroki = 0;
        QVERIFY(!m->SumujQVwGrupie(par, [&] { return ++kroki < 3; }));
        QCOMPARE(rbz::Wiersze(m->MemUNZ, {"KOD", "KWOTA1", "KWOTA2", "KWOTA7"}), przed);
        QVERIFY(m->SumujQVwGrupie(par));
        // X1 is 100 + 50 = 150 under marker 999. X2 is -100 + 50 = -50, its marker -1 not turning
        // the sign. X3 is 0 in both amounts. KWOTA2 is 1 + 1 = 2 for the two members, and KWOTA7
        // keeps its 5.
        QCOMPARE(rbz::Wiersze(m->MemUNZ, {"KOD", "KWOTA1", "KWOTA2", "KWOTA7"}), (QStringList{"X1/150/2/5", "X2/-50/2/5", "X3/0/0/5"}));
        // The current unit is part of the shared database's state, so it goes back to the one the
        // other tests use.
        rbz::UstawJednostke(s, kIdQv);
        Wyczysc(s);
    }
};

} // namespace rbunstoretest

using rbunstoretest::TestRbunStore;
TERAVO_TEST_MAIN(TestRbunStore, Widgets);
#include "tst_rbun_store.moc"
