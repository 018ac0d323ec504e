// The verification rules the upgrade writes into the rule dictionaries, in both storage modes: the
// Rb-Z rules of 2008, the balance and fund-statement rules of 2008, the rules of 2010 to 2012 and of
// 2018, the rules kept at every start, and a fresh database holding the same rules as an old one
// brought up by the ladder.

#include "TestMain.h"
#include "LogCapture.h"
#include "TestDatabases.h"

#include "core/data/dmMainQV.h"
#include "schema/creation/DaneStartowe.h"
#include "schema/catalogue/Ddl.h"
#include "schema/catalogue/Katalog.h"
#include "schema/rules/RegulyKrokow.h"
#include "schema/rules/RegulySlownika.h"
#include "schema/creation/TworzenieBazy.h"
#include "schema/ladder/UpgradeDATA.h"

#include <QFile>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTest>

namespace {

// Both open() and rules() walk this list, so a dictionary added here is created for the tests and
// also enters the comparison of whole rule sets.
const QStringList kSlowniki{"QVS_BLEDY", "QVS_BLEDYPL", "S_BLEDY", "S_BLEDYPL"};


// Reads one date whichever way the driver hands it over, as a QDate or as text. Text is cut to its
// first ten characters, so "2007-12-31 00:00:00" gives 2007-12-31. A null or unreadable value
// gives an invalid QDate, which fails the comparison with any real expected date.
QDate date(db::Connection* c, const QString& sql, const QVariantList& values = {})
{
    const QVariant v = testdb::value(c, sql, values);
    return v.typeId() == QMetaType::QDate ? v.toDate() : QDate::fromString(v.toString().left(10), Qt::ISODate);
}

// Every rule row of the four dictionaries as text, DATA_MOD aside, in key order.
QStringList rules(db::Connection* c)
{
    // Each row becomes one line that starts with its table name, its cells joined by a bar. Two
    // databases can then be compared as plain string lists, and the sorting keeps the order of
    // insertion out of the result.
    QStringList out;
    for (const QString& t : kSlowniki) {
        QSqlQuery q = c->exec(QStringLiteral("SELECT * FROM %1 ORDER BY TYPSPR, POLE, KOLEJN, FUNKCJA").arg(t));
        while (q.next()) {
            const QSqlRecord r = q.record();
            QStringList cells{t};
            for (int i = 0; i < r.count(); ++i) {
                // The comparison ignores case because the column name may come back in another
                // case than it is written here.
                if (r.fieldName(i).compare(QLatin1String("DATA_MOD"), Qt::CaseInsensitive) == 0)
                    continue;
                const QVariant v = r.value(i);
                // NULL becomes a marker of its own, so it never compares equal to an empty string.
                // Text whose first blank stands at index 10 is taken for a date with a time:
                // "2008-01-01 00:00:00" becomes "2008-01-01", the same as a real QDate. For other
                // text left(-1) returns the whole string.
                cells << (v.isNull() ? QStringLiteral("<null>")
                                     : v.typeId() == QMetaType::QDate ? v.toDate().toString(Qt::ISODate)
                                                                      : v.toString().left(v.toString().indexOf(QLatin1Char(' ')) == 10 ? 10 : -1));
            }
            out << cells.join(QLatin1Char('|'));
        }
    }
    return out;
}

// Puts in a rule as an old database would already hold it, before the routine under test runs. An
// empty poleopis falls back to pole and an empty tresc to a stock text; fields not set here, such
// as WYRAZENIE, keep the defaults of RegulaSlownika.
void insertRule(db::Connection* c, const QString& table, const QString& typspr, const QString& pole, int kolejn,
                const QString& funkcja, const QDate& dpocz, const QDate& dkon, const QString& poleopis = {},
                const QString& tresc = {})
{
    RegulaSlownika r;
    r.TYPSPR = typspr;
    r.POLE = pole;
    r.KOLEJN = kolejn;
    r.FUNKCJA = funkcja;
    r.POLEOPIS = poleopis.isEmpty() ? pole : poleopis;
    r.TRESC = tresc.isEmpty() ? QStringLiteral("stara reguła") : tresc;
    r.DPOCZ = dpocz;
    r.DKON = dkon;
    reguly::WstawRegule(c, table, r);
}

// The end date of a rule that is still in force. The tests insert old rules with it and compare
// DKON against it to tell an open rule from a closed one.
const QDate kOpen(2080, 12, 31);

// The Rb-Z rules given whole, cell by cell as the dictionaries must hold them.
struct FullRow {
    // The members stand in the order in which kFullRows fills them, so a member moved or added
    // here means changing every row below.
    const char *funkcja, *pole;
    int kolejn;
    const char *poleopis, *wyrazenie, *zaznacz, *tresc;
};
// The cells are compared exactly, so oddities must stay: the double blanks in the text of
// Z9_EKK_SumWier, E11KF named twice in the marked fields of Z9_E11E12KF_3, and POLEOPIS differing
// from POLE, as F3 for F12. The Polish letters are UTF-8 and have to be read with fromUtf8.
const FullRow kFullRows[] = {
    {"Z9_E_4", "E", 8050, "E", "E=EKO+EZO", "E", "E; Łączna kwota zobowiązań - kwota zadłużenia musi być sumą: E=kol.3+kol.15"},
    {"Z9_E1_2", "E1", 8070, "E1", "E1=E1KO+E1ZO", "E1",
     "E1; Emisja papierów wartościowych ogółem - kwota zadłużenia - musi być sumą: E1=kol.3+kol.15"},
    {"Z9_E1_E11E12", "E1", 8080, "E1", "E1>=E11+E12", "E1 E11 E12",
     "E1; Emisja papierów wartościowych ogółem - kwota zadłużenia - kwota musi być większa lub równa sumie: E1 >= E1.1 + E1.2"},
    {"Z9_E12KF_2", "E12KF", 8140, "E12KF", "E12KF=E12KR+E12KP+E12KS+E12KU", "E12KF",
     "E1.2 kol.4; Emisja papierów wartościowych długoterminowych - zadłużenie wobec sektora finansów publicznych - kwota "
     "musi być równa: kol.4=kol.5+kol.6+kol.7+kol.8"},
    {"Z9_E11E12KF_3", "E11KF", 8150, "E11KF", "E1KF>=E11KF+E12KF", "E11KF E11KF E12KF",
     "E1 kol.4; Emisja papierów wartościowych - zadłużenie wobec sektora finansów publicznych - kwota musi być większa "
     "lub równa sumie: E1 >= E1.1 + E1.2"},
    {"Z9_E2_SumKol", "E2", 8520, "E2", "E2=E2KO+E2ZO", "E2 E2KO E2ZO",
     "E2; Kredyty i pożyczki ogółem - kwota musi być równa: E2=kol.3+kol.15"},
    {"Z9_E4_SumWier", "E4", 9190, "E4", "E4>=E41+E42", "E4 E41 E42",
     "E4; Wymagalne zobowiązania ogółem - kwota zadłużenia musi być większa lub równa sumie: E4 >= E4.1 + E4.2"},
    {"Z9_EKK_SumWier", "EKK", 9645, "EKK", "EKK=E1KK+E2KK+E3KK+E4KK", "EKK E1KK E2KK E3KK E4KK",
     "E kol.10; Zobowiązania wobec banków - kwota zadłużenia  musi  być sumą wierszy: EKK = E1KK + E2KK + E3KK + E4KK"},
    {"Z9_EKO_SumKol", "EKO", 9650, "EKO", "EKO>=EKF+EKC+EKK+EKI+EKB+EKG+EKD", "EKO EKF EKC EKK EKI EKB EKG EKD",
     "E kol.3; Zobowiązania wg tytułów dłużnych - krajowe ogółem: kol.3 >= kol.4 + kol.9 + kol.10 + kol.11 + kol.12 + "
     "kol.13 + kol.14"},
    {"Z9_F12", "F12", 9940, "F3", "F12>=0", "F12",
     "F3 kol.2; Wartość poręczeń i gwarancji udzielonych w okresie sprawozdawczym - kwota musi być większa lub równa "
     "zero: F3 kol.2 >= 0"},
    {"Z9_F12F_SumKol", "F12F", 9970, "F3", "F12F>=F12R+F12P+F12S+F12U", "F12F F12R F12P F12S F12U",
     "F3 kol.3; Wartość poręczeń i gwarancji udzielonych w okresie sprawozdawczym wobec sektora finansów publicznych - "
     "kwota nie może być mniejsza niż suma: kol.3 >= kol.4 + kol.5 + kol.6 + kol.7"},
    {"Z9_F2_SumKol", "F2", 10040, "F1", "F2>=F2F+F2I", "F2 F2F F2I",
     "F1 kol.2; Wartość nominalna niewymagalnych zobowiązań z tyt. udzielonych poręczeń i gwarancji na koniec okresu "
     "sprawozdawczego - kwota nie może być mniejsza niż suma: kol.2 >= kol.3 + kol.8"},
    {"Z9_F8", "F8", 10210, "F2", "F8>=0", "F8",
     "F2 kol.2; Wartość nominalna wymagalnych zobow. z tyt. udzielonych poręczeń i gwarancji na koniec okresu "
     "sprawozdawczego - kwota musi być większa lub równa zero: F2 kol.2 >= 0"},
};

// Records what the progress window would show while a routine runs. It has to be created before
// the routine starts, since steps reported earlier are not seen.
struct ProgressLog {
    QStringList texts;
    QHash<QString, int> lastStep;
    ProgressLog()
    {
        // Step 0 opens a new text and is kept in order of appearance; a positive step overwrites
        // the previous one for its text, so lastStep ends at the last one reported. Negative steps
        // are ignored. The callback captures this, so the object must stay where it was built.
        OknoPostepuRegul::UstawObserwatora([this](const QString& t, int krok, int) {
            if (krok == 0)
                texts << t;
            else if (krok > 0)
                lastStep[t] = krok;
        });
    }
    // The observer points into this object, so it has to be taken out before the object goes; a
    // later routine would otherwise call into a dead log.
    ~ProgressLog() { OknoPostepuRegul::UstawObserwatora({}); }
};

} // namespace

// Each test opens its own database with open(), plants old rules with insertRule(), starts upgrade
// routines by name through run() and reads the dictionaries back. Qt Test calls cleanup() after
// each data row, so no module, mode or log passes from one row to the next.
class TestRuleData : public QObject {
    Q_OBJECT

    std::unique_ptr<TdtmMainQV> m_modul;
    // Collects messages from the start of open() on. run() prints them when a routine answers
    // otherwise than expected, so open() has to come first.
    std::unique_ptr<LogCapture> m_log;

    // A database with the four rule dictionaries, empty, as in a database that never had rules.
    KontekstAktualizacji open(const QString& engine, bool complete = false)
    {
        // The log comes first so that messages from opening the database are caught too. The
        // global dtmMainQV is then pointed at this test's module, which keeps ownership.
        m_log = std::make_unique<LogCapture>();
        m_modul = std::make_unique<TdtmMainQV>();
        dtmMainQV = m_modul.get();
        // This connection serves to get a new database and its path; the module then opens the
        // same database through its own connection. It is released only after the path has been
        // read from it.
        std::unique_ptr<db::Connection> fresh = testdb::open(engine);
        const bool serwer = engine == QLatin1String("firebird");
        // The mode is set on the class and not on the object, so it would outlive the module.
        // cleanup() therefore sets it back.
        TdtmMainQV::UstalTrybInterbase(serwer ? QStringLiteral("x") : QString());
        if (serwer)
            m_modul->DB_QV()->openFirebird(testdb::firebirdSettings(fresh->filePath()));
        else
            m_modul->DB_QV()->openSqlite(fresh->filePath());
        fresh.reset();
        db::Connection* c = m_modul->DB_QV();
        if (complete) {
            UtworzBazeJesliPusta(c, KatalogDanychProgramu() + QStringLiteral("/seed"));
            for (const QString& t : kSlowniki)
                c->exec(QStringLiteral("DELETE FROM %1").arg(t));
        } else {
            // The preliminary statements depend on the engine and run before the tables are
            // created.
            for (const QString& s : schema::DdlWstepne(c->engine()))
                c->exec(s);
            // The definitions come from the current catalogue, so the old rules are planted into
            // tables of today's shape.
            for (const QString& t : kSlowniki)
                for (const QString& s : schema::DdlTabeli(*schema::Katalog::Biezacy().TabelaONazwie(t), c->engine()))
                    c->exec(s);
        }
        KontekstAktualizacji k;
        // Both connections of the context are the same one, so this program's dictionaries and the
        // sibling's lie in one database and a test can check them side by side. The context only
        // borrows the connection from m_modul and must not be used after cleanup().
        k.DB_QV = c;
        k.DBi_QV = c;
        // This flag has to agree with the mode set above, since the routines receive the context
        // while the mode is held by the class.
        k.JestInterbase = serwer;
        return k;
    }

    // Runs one upgrade step by its registered name and compares its answer with the expected one.
    // A failed check leaves only this helper; the calling test goes on with its next line, though
    // it is already marked as failed.
    void run(const QString& routine, KontekstAktualizacji& k, bool expected = true)
    {
        // Checked apart from the answer so that a misspelled name is reported as such. With
        // expected set to false, it could otherwise pass for a step that rightly refused.
        QVERIFY2(JestRutynaAktualizacji(routine), qPrintable(routine));
        const bool ok = UruchomRutyneAktualizacji(routine, k);
        QVERIFY2(ok == expected, qPrintable(routine + QStringLiteral(": ") + m_log->log()));
    }

private slots:
    // The module goes first, while the global pointer and the log still exist, so messages from
    // its closing are still caught. After a skipped row the pointers are empty and resetting them
    // does nothing.
    void cleanup()
    {
        m_modul.reset();
        dtmMainQV = nullptr;
        m_log.reset();
        TdtmMainQV::UstalTrybInterbase(QString());
    }

    // Rb-Z from 2008: 162 new rules in both dictionaries, the 13 given rows exact, Z_E_1 and Z_E3_3
    // never closed, old rules of 2001 closed or opened again, later ones left open by the second step.
    void rbZRules_data() { testdb::addEngineRows(); }
    // The old rules are planted alike in both dictionaries, and their names and start dates choose
    // the case: Z_E_1 and Z_E3_3 are the two exceptions, Z_E_2 and Z_E_9 start in 2001 but end up
    // differently, and Z_E_7 starts only in 2005.
    void rbZRules()
    {
        QFETCH(QString, engine);
        TESTDB_SKIP_UNAVAILABLE(engine);
        KontekstAktualizacji k = open(engine);
        db::Connection* c = k.DB_QV;
        const QDate d2001(2001, 1, 1);
        for (const QString& t : {reguly::QVS_BLEDY, reguly::S_BLEDY}) {
            insertRule(c, t, "Z", "E", 1, "Z_E_1", d2001, kOpen);
            insertRule(c, t, "Z", "E3", 2, "Z_E3_3", d2001, kOpen);
            insertRule(c, t, "Z", "E", 3, "Z_E_2", d2001, kOpen);
            insertRule(c, t, "Z", "E", 4, "Z_E_9", d2001, kOpen);
            insertRule(c, t, "Z", "E", 5, "Z_E_7", QDate(2005, 1, 1), kOpen);
        }
        // Already present in this program's dictionary only: added to the sibling's alone.
        insertRule(c, reguly::QVS_BLEDY, "Z", "F8", 10210, "Z9_F8", QDate(2008, 1, 1), kOpen, "F2", "własna treść");

        ProgressLog progress;
        run(QStringLiteral("WeryfikacjaBledowDlaZobowiazan2008"), k);
        QVERIFY(progress.texts.contains(QStringLiteral("Aktualizacja weryfikacji błędów (\"Z\" z 2008r. i późniejsze)")));
        // The last text begun belongs to the longest stretch of the routine checked here; 239 is
        // the final step number reported under it, so a rule step dropped or added changes this
        // number.
        QCOMPARE(progress.lastStep.value(progress.texts.last()), 239);

        // An underscore in LIKE matches any character, so it is escaped to mean itself; the
        // doubled backslash is a single one in the SQL. arg() replaces just %1 and leaves the
        // other percent sign, which has no digit after it.
        const QString z9 = QStringLiteral("SELECT COUNT(*) FROM %1 WHERE TYPSPR = 'Z' AND FUNKCJA LIKE 'Z9\\_%' ESCAPE '\\' AND DPOCZ = ?");
        const QString dkon = QStringLiteral("SELECT DKON FROM %1 WHERE TYPSPR = 'Z' AND FUNKCJA = ?");
        for (const QString& t : {reguly::QVS_BLEDY, reguly::S_BLEDY}) {
            // The planted Z9_F8 starts on 2008-01-01 too and is counted: in QVS_BLEDY the routine
            // adds 161 rules to that one, in S_BLEDY all 162.
            QCOMPARE(testdb::count(c, z9.arg(t), {QDate(2008, 1, 1)}), 162);
            QCOMPARE(date(c, dkon.arg(t), {QStringLiteral("Z_E_1")}), kOpen);
            QCOMPARE(date(c, dkon.arg(t), {QStringLiteral("Z_E3_3")}), kOpen);
            QCOMPARE(date(c, dkon.arg(t), {QStringLiteral("Z_E_2")}), kOpen);          // opened again
            QCOMPARE(date(c, dkon.arg(t), {QStringLiteral("Z_E_9")}), QDate(2007, 12, 31));
            QCOMPARE(date(c, dkon.arg(t), {QStringLiteral("Z_E_7")}), kOpen);          // began later
        }
        QCOMPARE(testdb::value(c, QStringLiteral("SELECT TRESC FROM QVS_BLEDY WHERE FUNKCJA = 'Z9_F8'")).toString(), QStringLiteral("własna treść"));
        for (const FullRow& f : kFullRows)
            for (const QString& t : {reguly::QVS_BLEDY, reguly::S_BLEDY}) {
                // Here the planted row was kept, with its own text, so the full row is expected in
                // S_BLEDY alone.
                if (t == reguly::QVS_BLEDY && QLatin1String(f.funkcja) == QLatin1String("Z9_F8"))
                    continue;
                QSqlQuery q = c->exec(QStringLiteral("SELECT POLE, KOLEJN, POLEOPIS, WYRAZENIE, ZAZNACZ, TRESC, SPRAWOZDAN, "
                                                     "WARTOSC, LICZBA, ONLINE, TYP, PRZEKAZ, ZRODLO, DKON FROM %1 "
                                                     "WHERE TYPSPR = 'Z' AND FUNKCJA = ?").arg(t),
                                      {QString::fromLatin1(f.funkcja)});
                QVERIFY2(q.next(), f.funkcja);
                // The values follow the order of the columns in the SELECT: six from the table
                // above, then seven that are the same for all these rules. The loop below runs
                // over this list, so a new value needs its column at the same place.
                const QStringList expected{QString::fromUtf8(f.pole), QString::number(f.kolejn), QString::fromUtf8(f.poleopis),
                                           QString::fromUtf8(f.wyrazenie), QString::fromUtf8(f.zaznacz), QString::fromUtf8(f.tresc),
                                           "GMPW", "T", "T", "T", "B", "1", "MF"};
                QStringList actual;
                // Trimming drops outer blanks only; blanks inside a text still count in the
                // comparison.
                for (int i = 0; i < expected.size(); ++i)
                    actual << q.value(i).toString().trimmed();
                QCOMPARE(actual, expected);
            }

        // The first step closes every Rb-Z rule but two, the new ones included; the second opens
        // and writes again without doubling anything.
        run(QStringLiteral("PowtorzDezaktualizacje2007sprZ"), k);
        // The first routine left Z_E_7 open because it began in 2005. This step closes it all the
        // same, while Z_E3_3 stays open as one of the two exceptions.
        QCOMPARE(date(c, dkon.arg(reguly::S_BLEDY), {QStringLiteral("Z_E_7")}), QDate(2007, 12, 31));
        QCOMPARE(date(c, dkon.arg(reguly::QVS_BLEDY), {QStringLiteral("Z_E3_3")}), kOpen);
        run(QStringLiteral("WeryfikacjaBledowDlaZobowiazan2008"), k);
        // The count goes by name and start date and not by DKON, so a rule closed in between and
        // then written a second time would show up as a surplus row.
        for (const QString& t : {reguly::QVS_BLEDY, reguly::S_BLEDY})
            QCOMPARE(testdb::count(c, z9.arg(t), {QDate(2008, 1, 1)}), 162);
    }

    // Rb-PDP: 42 rules of deferrals and remissions, written again without doubling; P_UUU5R_1 twice.
    void pdpRules_data() { testdb::addEngineRows(); }
    // SBledy_P_UUU_RZ runs twice on purpose: the counts below hold only if the second run finds
    // its rules and adds none.
    void pdpRules()
    {
        QFETCH(QString, engine);
        TESTDB_SKIP_UNAVAILABLE(engine);
        KontekstAktualizacji k = open(engine);
        db::Connection* c = k.DB_QV;
        ProgressLog progress;
        run(QStringLiteral("SBledy_P_UUU5R"), k);
        run(QStringLiteral("SBledy_P_UUU_RZ"), k);
        run(QStringLiteral("SBledy_P_UUU_RZ"), k);
        QVERIFY(progress.texts.contains(
            QStringLiteral("Dodanie reguły \"UUU5R=Suma(D, [75615, 75616], 031, R11R)\" w weryfikacji Rb-PDP...")));
        for (const QString& t : {reguly::QVS_BLEDY, reguly::S_BLEDY}) {
            QCOMPARE(testdb::count(c, QStringLiteral("SELECT COUNT(*) FROM %1 WHERE TYPSPR = 'P' AND FUNKCJA LIKE 'P\\_UUU%' "
                                             "ESCAPE '\\' AND KOLEJN BETWEEN 5490 AND 5900").arg(t)),
                     42);
            // The same name stands under two order numbers. The row at 5470 lies outside the range
            // 5490 to 5900 counted above, the one at 5600 inside it, so the two checks together
            // stand for 43 rows.
            QCOMPARE(testdb::count(c, QStringLiteral("SELECT COUNT(*) FROM %1 WHERE FUNKCJA = 'P_UUU5R_1' AND KOLEJN IN (5470, 5600)").arg(t)), 2);
            QCOMPARE(date(c, QStringLiteral("SELECT DPOCZ FROM %1 WHERE FUNKCJA = 'P_UUU5R_1' AND KOLEJN = 5470").arg(t)), QDate(2007, 1, 1));
            QCOMPARE(testdb::value(c, QStringLiteral("SELECT ONLINE FROM %1 WHERE FUNKCJA = 'P_UUU111Z_3'").arg(t)).toString(), QStringLiteral("T"));
            QCOMPARE(testdb::value(c, QStringLiteral("SELECT TRESC FROM %1 WHERE FUNKCJA = 'P_UUU9Z_2'").arg(t)).toString(),
                     QStringLiteral("UUU9Z;Kwota umożenia zaległości podatkowych z tytułu podatku rolnego musi być suma skutków "
                                    "udzielonych ulg par. 050 (R11Z) sprawozd. o dochodach"));
        }
        QCOMPARE(testdb::value(c, QStringLiteral("SELECT MOZNAEDYTOWAC FROM S_BLEDY WHERE FUNKCJA = 'P_UUU9Z_2'")).toString(), QStringLiteral("N"));
    }

    // The small steps of 2010 to 2012: a retired rule keeps its row with its end, the Rb-NDS sums go
    // to the sibling only, and a missing sibling's dictionary makes the step answer false.
    void rules2010to2012_data() { testdb::addEngineRows(); }
    // The last part drops a table, so checks that need S_BLEDY have to stay before it.
    void rules2010to2012()
    {
        QFETCH(QString, engine);
        TESTDB_SKIP_UNAVAILABLE(engine);
        KontekstAktualizacji k = open(engine);
        db::Connection* c = k.DB_QV;
        // The two dictionaries get the rule with different fields, RVEK and ROG. ROG found again
        // in QVS_BLEDY afterwards shows that the step changed the end date in place and did not
        // write the row anew.
        insertRule(c, reguly::S_BLEDY, "ST", "RVEK", 0, "ST_SUM_III", QDate(2000, 1, 1), kOpen);
        insertRule(c, reguly::QVS_BLEDY, "ST", "ROG", 0, "ST_SUM_III", QDate(2000, 1, 1), kOpen);
        for (const char* r : {"SBledy_ST_SUM_III_nieaktualne", "SBledy_F_A1P_A2W_2010_02_03", "SBledy_W_R10iR4iR11_vs_R1",
                              "SBledy_F_A2P", "SBledy_R30_A"})
            run(QString::fromLatin1(r), k);
        for (const QString& t : {reguly::QVS_BLEDY, reguly::S_BLEDY}) {
            QCOMPARE(testdb::count(c, QStringLiteral("SELECT COUNT(*) FROM %1 WHERE FUNKCJA = 'ST_SUM_III'").arg(t)), 1);
            QCOMPARE(date(c, QStringLiteral("SELECT DKON FROM %1 WHERE FUNKCJA = 'ST_SUM_III'").arg(t)), QDate(2006, 12, 31));
            QCOMPARE(testdb::count(c, QStringLiteral("SELECT COUNT(*) FROM %1 WHERE FUNKCJA IN ('W_R1vsR4R10R11_2010', 'RB30_K110_6', "
                                             "'RB30_P130_6')").arg(t)),
                     3);
        }
        QCOMPARE(testdb::value(c, QStringLiteral("SELECT POLE FROM QVS_BLEDY WHERE FUNKCJA = 'ST_SUM_III'")).toString(), QStringLiteral("ROG"));
        QCOMPARE(testdb::value(c, QStringLiteral("SELECT TYP FROM QVS_BLEDY WHERE FUNKCJA = 'W_R1vsR4R10R11_2010'")).toString(), QStringLiteral("O"));
        QCOMPARE(testdb::count(c, QStringLiteral("SELECT COUNT(*) FROM S_BLEDY WHERE FUNKCJA IN ('F_AP_2010', 'F_AW_2010', 'F_A2P', 'F_A2W')")), 4);
        // Together with the line above this shows which dictionary the steps wrote to: four rules
        // in S_BLEDY and no row of type F at all in QVS_BLEDY.
        QCOMPARE(testdb::count(c, QStringLiteral("SELECT COUNT(*) FROM QVS_BLEDY WHERE TYPSPR = 'F'")), 0);
        QCOMPARE(testdb::value(c, QStringLiteral("SELECT FORMULARZ FROM S_BLEDY WHERE FUNKCJA = 'F_AP_2010'")).toString(), QStringLiteral("4"));

        // With the table gone the step must answer false and name the cause in the log, instead of
        // reporting success after writing one dictionary only.
        c->exec(QStringLiteral("DROP TABLE S_BLEDY"));
        run(QStringLiteral("SBledy_P_UUU5R"), k, false);
        QVERIFY(m_log->log().contains(QStringLiteral("nie istnieje")));
    }

    // The fund-statement rules of the fourth quarter of 2008: eight sum checks on-line in both
    // dictionaries, the old rules closed, nothing doubled and nothing new closed by a second run.
    void fundStatement2008_data()
    {
        // The routine has its own name in each mode, so the rows carry it next to the engine; the
        // common helper for engine rows would not do.
        QTest::addColumn<QString>("engine");
        QTest::addColumn<QString>("routine");
        QTest::newRow("sqlite") << "sqlite" << "WpiszBilansoweWSlowniki2008kw4";
        QTest::newRow("firebird") << "firebird" << "WpiszBilansoweWSlowniki2008kw4_IB";
    }
    void fundStatement2008()
    {
        QFETCH(QString, engine);
        QFETCH(QString, routine);
        TESTDB_SKIP_UNAVAILABLE(engine);
        KontekstAktualizacji k = open(engine);
        db::Connection* c = k.DB_QV;
        const bool serwer = k.JestInterbase;
        insertRule(c, reguly::QVS_BLEDY, "FJ", "CURR", 10, "FJ_I_BILJ_A_I", QDate(2007, 10, 1), kOpen);
        // This rule ended long before 2008. It is here to show a difference between the modes,
        // checked below: the embedded routine leaves its end alone, the server one moves it to
        // 2008-09-30.
        insertRule(c, reguly::QVS_BLEDY, "FJ", "CURR", 10, "FJ_STARA", QDate(2001, 1, 1), QDate(2005, 12, 31));
        // Planted in the sibling's dictionary alone, to show that closing works there by type and
        // date and does not need a matching row in QVS_BLEDY.
        insertRule(c, reguly::S_BLEDY, "FJ", "CURR", 10, "FJ_WLASNA", QDate(2001, 1, 1), kOpen);
        // An old database keeps names cut to 20 characters.
        insertRule(c, reguly::QVS_BLEDYPL, "BILJ", "SPOCZ", 1, "BILJ_A_II_1_1_FJ_3a_", QDate(2007, 10, 1), kOpen);
        insertRule(c, reguly::QVS_BLEDY, "ZS", "CURR", 1, "ZS_N_BILJ_A_II_CURR", QDate(2007, 10, 1), kOpen);

        ProgressLog progress;
        run(routine, k);
        QCOMPARE(progress.texts.value(0), serwer ? QStringLiteral("Aktualizacja weryfikacji błędów (bilansowe od 2008r.)")
                                                 : QStringLiteral("Aktualizacja weryfikacji błędów (bilansowe z 2008r.)"));
        // The first percent sign is a wildcard, the escaped underscore is literal, so FJ8 followed
        // by anything and ending in _SUM matches. The end date is part of the condition: a sum
        // check closed by mistake would lower the count.
        const QString sums = QStringLiteral("SELECT COUNT(*) FROM %1 WHERE TYPSPR = 'FJ' AND FUNKCJA LIKE 'FJ8%\\_SUM' "
                                            "ESCAPE '\\' AND ONLINE = 'T' AND DPOCZ = ? AND DKON = ?");
        for (const QString& t : {reguly::QVS_BLEDY, reguly::S_BLEDY})
            QCOMPARE(testdb::count(c, sums.arg(t), {QDate(2008, 10, 1), kOpen}), 8);
        QCOMPARE(testdb::count(c, QStringLiteral("SELECT COUNT(*) FROM QVS_BLEDY WHERE FUNKCJA LIKE 'BILJ8%'")), 9);
        // The 22 rows include the 8 sum checks counted above, which leaves 14 other rules of this
        // type.
        QCOMPARE(testdb::count(c, QStringLiteral("SELECT COUNT(*) FROM QVS_BLEDY WHERE TYPSPR = 'FJ' AND FUNKCJA LIKE 'FJ8%'")), 22);
        const QString dkon = QStringLiteral("SELECT DKON FROM %1 WHERE FUNKCJA = ?");
        // The day before the new rules start on 2008-10-01, so old and new rules neither overlap
        // nor leave a gap.
        const QDate closed(2008, 9, 30);
        QCOMPARE(date(c, dkon.arg("QVS_BLEDY"), {QStringLiteral("FJ_I_BILJ_A_I")}), closed);
        QCOMPARE(date(c, dkon.arg("S_BLEDY"), {QStringLiteral("FJ_WLASNA")}), closed);
        QCOMPARE(date(c, dkon.arg("QVS_BLEDY"), {QStringLiteral("FJ_STARA")}), serwer ? closed : QDate(2005, 12, 31));
        // The full name BILJ_A_II_1_1_FJ_3a_PREV cut after 20 characters gives exactly this one.
        // Closing has to recognise the cut form too, or the old rule would stay in force beside
        // the new ones.
        QCOMPARE(date(c, dkon.arg("QVS_BLEDYPL"), {QStringLiteral("BILJ_A_II_1_1_FJ_3a_")}), closed);
        // The comparison of N with A.II stays as it was and is not written twice.
        QCOMPARE(testdb::count(c, QStringLiteral("SELECT COUNT(*) FROM QVS_BLEDY WHERE FUNKCJA = 'ZS_N_BILJ_A_II_CURR'")), 1);
        QCOMPARE(testdb::count(c, QStringLiteral("SELECT COUNT(*) FROM QVS_BLEDYPL WHERE FUNKCJA IN ('BILJ_A_II_ZS_N_CURR', "
                                         "'BILJ_A_II_ZS_N_PREV')")),
                 2);

        // The state after the first run covers all four dictionaries, and the second run must
        // reproduce it cell for cell. A modification date written again does not count, since
        // rules() leaves that column out.
        const QStringList before = rules(c);
        run(routine, k);
        QCOMPARE(rules(c), before);
    }

    // Steps "3.6", the first balance rules and the rules until 2008-09-30 (embedded mode): the six
    // rules get their current texts, the previous-year twins are added, old Rb-Z and Rb-N rules end.
    void balanceRules2007()
    {
        // There is no engine column here: the test runs in embedded mode only.
        KontekstAktualizacji k = open(QStringLiteral("sqlite"));
        db::Connection* c = k.DB_QV;
        insertRule(c, reguly::QVS_BLEDY, "Z", "E", 1, "Z_E_1", QDate(2001, 1, 1), kOpen);
        insertRule(c, reguly::QVS_BLEDY, "Z", "E", 2, "Z_E_2", QDate(2001, 1, 1), kOpen);
        insertRule(c, reguly::QVS_BLEDY, "N", "N1", 1, "N_N1_1", QDate(2001, 1, 1), kOpen);
        run(QStringLiteral("WpiszWeryfikacjeBilansowychWSlowniki"), k);
        run(QStringLiteral("WpiszWeryfikacjeBilansowychWSlowniki"), k);
        // The routine ran twice and wrote 17 rules once; the other 3 are the rows planted above.
        QCOMPARE(testdb::count(c, QStringLiteral("SELECT COUNT(*) FROM QVS_BLEDY")), 17 + 3);
        QCOMPARE(testdb::count(c, QStringLiteral("SELECT COUNT(*) FROM QVS_BLEDYPL WHERE PRZEKAZ = '0'")), 9);
        run(QStringLiteral("UpgradeDATA 3.6 reguły"), k);
        QSqlQuery q = c->exec(QStringLiteral("SELECT POLE, WYRAZENIE, DATA_MOD, ZRODLO FROM QVS_BLEDY WHERE FUNKCJA = 'FJ_I_BILJ_A_I'"));
        QVERIFY(q.next());
        QCOMPARE(q.value(0).toString(), QStringLiteral("CURR"));
        QCOMPARE(q.value(1).toString(), QStringLiteral("BO=A.I"));
        QCOMPARE(q.value(2).toString().left(10), QStringLiteral("2008-02-29"));
        QCOMPARE(q.value(3).toString(), QStringLiteral("MF"));
        QCOMPARE(testdb::value(c, QStringLiteral("SELECT POLEOPIS FROM QVS_BLEDYPL WHERE FUNKCJA = 'BILJ_A_II_1_1_FJ_3a_PREV'")).toString(),
                 QStringLiteral("SPOCZ"));
        QCOMPARE(testdb::count(c, QStringLiteral("SELECT COUNT(*) FROM QVS_BLEDY WHERE TYPSPR = 'FJ' AND POLE = 'PREV' AND KOLEJN = 1 AND ZRODLO IS NULL")), 3);
        // Z_E_1 and Z_E_2 start on the same day and differ only in name, so the pair shows the
        // exception at work: the first stays open, the second ends with 2007.
        QCOMPARE(date(c, QStringLiteral("SELECT DKON FROM QVS_BLEDY WHERE FUNKCJA = 'Z_E_1'")), kOpen);
        QCOMPARE(date(c, QStringLiteral("SELECT DKON FROM QVS_BLEDY WHERE FUNKCJA = 'Z_E_2'")), QDate(2007, 12, 31));
        QCOMPARE(date(c, QStringLiteral("SELECT DKON FROM QVS_BLEDY WHERE FUNKCJA = 'N_N1_1'")), QDate(2007, 12, 31));

        // Created only now, so the list holds the texts of this one run. Comparing the whole list
        // also shows that no other progress text was begun.
        ProgressLog progress;
        run(QStringLiteral("WpiszStareBilansoweWSlowniki"), k);
        QCOMPARE(progress.texts, QStringList{QStringLiteral("Korekta weryfikacji błędów (bilansowe z 2007r.)")});
        // Only what step "3.6" did not write is added; an existing rule keeps its row.
        QCOMPARE(testdb::count(c, QStringLiteral("SELECT COUNT(*) FROM QVS_BLEDY WHERE FUNKCJA = 'FJ_I_BILJ_A_I'")), 1);
        QCOMPARE(date(c, QStringLiteral("SELECT DPOCZ FROM QVS_BLEDY WHERE FUNKCJA = 'FJp_I_2_5_ZS_D_III'")), QDate(2001, 1, 1));
        QCOMPARE(date(c, QStringLiteral("SELECT DKON FROM QVS_BLEDY WHERE FUNKCJA = 'FJp_I_2_5_ZS_D_III'")), QDate(2008, 9, 30));
        // Not all balance rules end on 2008-09-30: this one must stay open, as the fund-statement
        // step also expects it in force.
        QCOMPARE(date(c, QStringLiteral("SELECT DKON FROM QVS_BLEDYPL WHERE FUNKCJA = 'BILJ_A_II_ZS_N_CURR'")), kOpen);
    }

    // The Rb-NDS rules of 2018 in the sibling's dictionary, from "3.9.0" to "4.0.1".
    void nds2018_data() { testdb::addEngineRows(); }
    void nds2018()
    {
        QFETCH(QString, engine);
        TESTDB_SKIP_UNAVAILABLE(engine);
        KontekstAktualizacji k = open(engine);
        db::Connection* c = k.DB_QV;
        const QDate d(2010, 1, 1);
        // The quotes in this text, and in that of F_BILP_1 below, are deliberate: a step that
        // pasted the text into its SQL without escaping would break on them.
        insertRule(c, reguly::S_BLEDY, "F", "B1W", 300, "F_B1W_4", d, kOpen, "B1W", "B1Wykonanie;stara 'reguła'");
        insertRule(c, reguly::S_BLEDY, "F", "B3W", 310, "F_B3W_1", d, kOpen);
        insertRule(c, reguly::S_BLEDY, "F", "D131P", 320, "F_D131P_1", d, kOpen);
        insertRule(c, reguly::S_BLEDY, "F", "D1P", 330, "F_D1P_1", d, kOpen);
        insertRule(c, reguly::S_BLEDY, "F", "BILP", 340, "F_BILP_1", d, kOpen, {}, QStringLiteral("BILP;kwota 'bilansu'"));
        // Run before the steps of 2018 because they close rules that must already exist. F_A2P and
        // F_A2W are not planted above, yet their end on 2017-12-31 is checked below.
        run(QStringLiteral("SBledy_F_A2P"), k);
        // The rules of "4.0.0" run twice without adding a row, then the corrections of "4.0.1".
        const QStringList steps{"DodajRegulePDP_UUU5Z", "KopiujRegule", "ZastapRegule", "ZamknijRegule"};
        for (const QString& r : steps)
            run(r, k);
        // Taken after the first pass, planted rows included, so the checks below depend on the
        // growth and not on a fixed total.
        const int rows = testdb::count(c, QStringLiteral("SELECT COUNT(*) FROM S_BLEDY"));
        for (const QString& r : steps)
            run(r, k);
        QCOMPARE(testdb::count(c, QStringLiteral("SELECT COUNT(*) FROM S_BLEDY")), rows);
        run(QStringLiteral("AktualizujReguleNDS2018"), k);
        run(QStringLiteral("AktualizujReguleNDS2018"), k);
        // The two runs together add two rows to the earlier total: the first adds them, the second
        // adds nothing.
        QCOMPARE(testdb::count(c, QStringLiteral("SELECT COUNT(*) FROM S_BLEDY")), rows + 2);
        const QString dkon = QStringLiteral("SELECT DKON FROM S_BLEDY WHERE FUNKCJA = ?");
        QCOMPARE(testdb::count(c, QStringLiteral("SELECT COUNT(*) FROM S_BLEDY WHERE FUNKCJA = 'F_EP_1' AND KOLEJN = 1700 AND ONLINE = 'T'")), 1);
        QCOMPARE(testdb::count(c, QStringLiteral("SELECT COUNT(*) FROM S_BLEDY WHERE FUNKCJA = 'F_EW_1' AND KOLEJN = 1730")), 1);
        // The planted F_B1W_4 had B1W as its POLEOPIS, so no row may be left with both values. The
        // query below then looks for the rule under the name F_B1W_5.
        QCOMPARE(testdb::count(c, QStringLiteral("SELECT COUNT(*) FROM S_BLEDY WHERE FUNKCJA = 'F_B1W_4' AND POLEOPIS = 'B1W'")), 0);
        // More than one row may carry this name, so each is checked for an open end. The counter
        // keeps an empty result from passing unnoticed.
        QSqlQuery q = c->exec(QStringLiteral("SELECT DKON FROM S_BLEDY WHERE FUNKCJA = 'F_B1W_5'"));
        int renamed = 0;
        while (q.next()) {
            ++renamed;
            QCOMPARE(q.value(0).typeId() == QMetaType::QDate ? q.value(0).toDate() : QDate::fromString(q.value(0).toString(), Qt::ISODate), kOpen);
        }
        QVERIFY(renamed >= 1);
        // The day before 2018-01-01, on which the copied rules start, so old and new follow each
        // other without overlap.
        QCOMPARE(date(c, dkon, {QStringLiteral("F_D131P_1")}), QDate(2017, 12, 31));
        QCOMPARE(date(c, dkon, {QStringLiteral("F_A2P")}), QDate(2017, 12, 31));
        QCOMPARE(date(c, dkon, {QStringLiteral("F_A2W")}), QDate(2017, 12, 31));
        // A copy keeps the old row's cells and starts in 2018; a replacement takes its order number.
        QCOMPARE(testdb::value(c, QStringLiteral("SELECT TRESC FROM S_BLEDY WHERE FUNKCJA = 'F_BILP_2'")).toString(), QStringLiteral("BILP;kwota 'bilansu'"));
        QCOMPARE(date(c, QStringLiteral("SELECT DPOCZ FROM S_BLEDY WHERE FUNKCJA = 'F_A2P_2'")), QDate(2018, 1, 1));
        // 300 is the order number F_B1W_4 was planted with, while POLE is that of the new rule.
        QCOMPARE(testdb::count(c, QStringLiteral("SELECT COUNT(*) FROM S_BLEDY WHERE FUNKCJA = 'F_B2W_2' AND KOLEJN = 300 AND POLE = 'B2W'")), 1);
        QCOMPARE(testdb::count(c, QStringLiteral("SELECT COUNT(*) FROM S_BLEDY WHERE FUNKCJA = 'F_D1P_3' AND ZAZNACZ = 'D1P D11P D12P D13P D14P D15P D16P'")), 1);
        QCOMPARE(testdb::count(c, QStringLiteral("SELECT COUNT(*) FROM S_BLEDY WHERE FUNKCJA = 'P_UUU5Z_1' AND KOLEJN = 5460")), 1);
        run(QStringLiteral("ZamknijRegule 4.0.4"), k);
        // The rule was already closed, and the later closing step must leave its end as it was.
        QCOMPARE(date(c, dkon, {QStringLiteral("F_A2W")}), QDate(2017, 12, 31));
    }

    // The two Rb-PDP rules of every start: inserted once, P_U1_2 closed with P_U1_3.
    void pdpRulesEveryStart_data() { testdb::addEngineRows(); }
    // These steps run at each start of the program, so the second call stands for the next start:
    // it must find both rules and add nothing.
    void pdpRulesEveryStart()
    {
        QFETCH(QString, engine);
        TESTDB_SKIP_UNAVAILABLE(engine);
        KontekstAktualizacji k = open(engine);
        db::Connection* c = k.DB_QV;
        insertRule(c, reguly::QVS_BLEDY, "P", "U1", 5200, "P_U1_2", QDate(2001, 1, 1), kOpen);
        run(QStringLiteral("UpgradeDATA reguły Rb-PDP dane"), k);
        run(QStringLiteral("UpgradeDATA reguły Rb-PDP dane"), k);
        QCOMPARE(testdb::count(c, QStringLiteral("SELECT COUNT(*) FROM QVS_BLEDY WHERE FUNKCJA IN ('P_U1_3', 'P_UUU5Z_1')")), 2);
        // The end comes from the step itself; the rule was planted open, so a skipped closing
        // would show kOpen here.
        QCOMPARE(date(c, QStringLiteral("SELECT DKON FROM QVS_BLEDY WHERE FUNKCJA = 'P_U1_2'")), QDate(2003, 1, 1));
        // The cell must be NULL and not an empty string; rules() would also show the two as
        // different.
        QVERIFY(testdb::value(c, QStringLiteral("SELECT ZAZNACZ FROM QVS_BLEDY WHERE FUNKCJA = 'P_U1_3'")).isNull());
        QCOMPARE(testdb::value(c, QStringLiteral("SELECT SPRAWOZDAN FROM QVS_BLEDY WHERE FUNKCJA = 'P_UUU5Z_1'")).toString(), QStringLiteral("GM"));
    }

    // A fresh database holds the rules an old database has after the ladder of its mode.
    void freshDatabaseEqualsLadder_data() { testdb::addEngineRows(); }
    void freshDatabaseEqualsLadder()
    {
        QFETCH(QString, engine);
        TESTDB_SKIP_UNAVAILABLE(engine);
        const bool serwer = engine == QLatin1String("firebird");
        QStringList fresh;
        {
            // The block ends the log capture and closes this database before open() sets up its
            // own; only the list of rules is carried out.
            LogCapture capture;
            auto c = testdb::open(engine);
            QCOMPARE(UtworzBazeJesliPusta(c.get(), KatalogDanychProgramu() + QStringLiteral("/seed")), WynikTworzeniaBazy::Utworzona);
            QVERIFY2(capture.empty(), qPrintable(capture.log()));
            QCOMPARE(testdb::count(c.get(), QStringLiteral("SELECT COUNT(*) FROM S_BLEDY WHERE FUNKCJA LIKE 'Z9%'")), 162);
            fresh = rules(c.get());
        }
        // The authored base rules come with the seed, not with an upgrade step.
        QFile seed(KatalogDanychProgramu() + QStringLiteral("/seed/QVS_BLEDY.csv"));
        QVERIFY(seed.open(QIODevice::ReadOnly));
        QSet<QString> authored;
        const QStringList lines = QString::fromUtf8(seed.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        // Starts at 1 to pass over the heading line. The first four fields of a line, joined to
        // the table name, give the key form of rules(): "a;b;1;c;rest" becomes
        // "QVS_BLEDY|a|b|1|c". This works as long as the file and the table begin with the same
        // four columns.
        for (qsizetype i = 1; i < lines.size(); ++i)
            authored.insert(QStringLiteral("QVS_BLEDY|") + lines[i].section(QLatin1Char(';'), 0, 3).replace(QLatin1Char(';'), QLatin1Char('|')));
        // Takes the authored rules out of the list and checks that as many rows went as there are
        // distinct keys. If the key form stopped matching, the number would differ here, before
        // the long comparison at the end.
        QCOMPARE(fresh.removeIf([&](const QString& r) { return authored.contains(r.section(QLatin1Char('|'), 0, 4)); }),
                 qsizetype(authored.size()));
        KontekstAktualizacji k = open(engine);
        // The order is part of the test, because steps close, reopen and skip rules according to
        // what earlier ones left. The Rb-Z rules are written after the step that closes them,
        // since the other way round the new ones would end up closed.
        const QStringList paradox{"WpiszWeryfikacjeBilansowychWSlowniki", "UpgradeDATA 3.6 Rb-Z reguły",
                                  "WpiszBilansoweWSlowniki2008kw4", "WpiszStareBilansoweWSlowniki",
                                  "PowtorzDezaktualizacje2007sprZ", "WeryfikacjaBledowDlaZobowiazan2008",
                                  "SBledy_F_A1P_A2W_2010_02_03", "SBledy_W_R10iR4iR11_vs_R1",
                                  "SBledy_ST_SUM_III_nieaktualne", "SBledy_P_UUU5R"};
        // The server ladder is shorter and ordered differently: the old balance rules come before
        // those of the fourth quarter of 2008, while the embedded list has them after.
        const QStringList server{"SBledy_F_A1P_A2W_2010_02_03", "SBledy_W_R10iR4iR11_vs_R1",
                                 "SBledy_ST_SUM_III_nieaktualne", "SBledy_P_UUU5R", "WpiszStareBilansoweWSlowniki",
                                 "WpiszBilansoweWSlowniki2008kw4_IB"};
        // Appended to either list, so in embedded mode the Rb-Z routine runs a second time, which
        // must not add rows. SBledy_F_A2P stands before the copying, replacing and closing steps,
        // which work on rules already there.
        const QStringList both{"WeryfikacjaBledowDlaZobowiazan2008", "SBledy_P_UUU_RZ", "SBledy_F_A2P", "SBledy_R30_A",
                               "DodajRegulePDP_UUU5Z", "KopiujRegule", "ZastapRegule", "ZamknijRegule",
                               "AktualizujReguleNDS2018", "ZamknijRegule 4.0.4"};
        for (const QString& r : (serwer ? server : paradox) + both)
            run(r, k);
        // The lists are compared whole and in order, so a missing rule, a surplus one or a single
        // differing cell fails the test.
        QCOMPARE(rules(k.DB_QV), fresh);
    }
};

// The class with Q_OBJECT is defined in this source file, so the output of moc has to be included
// here, after the class.
TERAVO_TEST_MAIN(TestRuleData, Widgets);
#include "tst_rule_data.moc"
