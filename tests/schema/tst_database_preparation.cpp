// What the start does with the database before the sign-in: an empty data folder gets a current
// database and its first administrator without any other question; a newer database is refused.

#include "TestMain.h"
#include "LogCapture.h"
#include "TestDatabases.h"

#include "core/errors/BladKrytyczny.h"
#include "core/users/HasloUzytkownika.h"
#include "core/errors/Wyjatki.h"
#include "core/ui/PleaseWait.h"
#include "schema/creation/DaneStartowe.h"
#include "schema/creation/PrzygotowanieBazy.h"
#include "schema/creation/TworzenieBazy.h"
#include "schema/creation/WersjaBazy.h"

#include "platform/db/datasets/SqlQuery.h"

#include <QLabel>
#include <QTest>
#include <QTimer>

// Each data row runs on its own fresh database: init opens it and points the context at it,
// prepare runs the start sequence, and single reads back what was left there. Message boxes are
// observed through a LogCapture local to each test, which must exist before the call that shows
// them.
class TestDatabasePreparation : public QObject {
    Q_OBJECT

    std::unique_ptr<db::Connection> m_db;
    // Holds plain pointers to the connection that m_db owns, so it has to be filled again whenever
    // m_db is replaced.
    KontekstAktualizacji m_k;

    // Gives the first column of the first row, or an invalid QVariant when there is no row. The
    // invalid value reads as 0 or an empty text, so a missing row can look like a zero.
    QVariant single(const QString& sql)
    {
        db::SqlQuery q(m_db.get());
        q.SetSQL(sql);
        q.Open();
        return q.IsEmpty() ? QVariant() : q.Fields(0).Value();
    }
    // EAbort is how the start reports that it was given up, and it becomes false here. Other
    // exceptions pass through, so they are not mistaken for an orderly refusal.
    bool prepare(const PytanieOAdministratora& ask)
    {
        try {
            PrzygotujBaze(m_k, KatalogDanychProgramu() + QStringLiteral("/seed"), ask);
            return true;
        } catch (const EAbort&) {
            return false;
        }
    }

private slots:
    // Runs before every data row and fetches the engine itself, so each test in this class needs a
    // data function with that column.
    void init()
    {
        WyczyscBladKrytyczny();
        QFETCH(QString, engine);
        TESTDB_SKIP_UNAVAILABLE(engine);
        m_db = testdb::open(engine);
        // The context is reset before it is filled, so nothing an earlier test left in it
        // survives. Both database pointers get the same connection.
        m_k = KontekstAktualizacji();
        m_k.DB_QV = m_db.get();
        m_k.DBi_QV = m_db.get();
        m_k.JestInterbase = m_db->isServer();
    }
    void cleanup()
    {
        m_db.reset();
        // This flag is kept outside the test object and would otherwise carry over from the test
        // with a newer database to the next one.
        UstawBazeNowsza(false);
    }

    void emptyDatabaseGoesStraightToTheFirstRun_data() { testdb::addEngineRows(); }
    void emptyDatabaseGoesStraightToTheFirstRun()
    {
        LogCapture capture;
        int asked = 0;
        QVERIFY(prepare([&](QString* login, QString* haslo) {
            ++asked;
            *login = QStringLiteral("kowalski");
            *haslo = QStringLiteral("Tajne-1");
            return true;
        }));
        QCOMPARE(asked, 1);
        QCOMPARE(capture.boxes().count(), 0); // no restart request, no error
        QCOMPARE(single(QStringLiteral("SELECT ParStr FROM CONF WHERE Kod = 'WerPl'")).toString(), QStringLiteral("4.0.7"));
        QCOMPARE(single(QStringLiteral("SELECT ParDat FROM CONF WHERE Kod = 'WerPl'")).toDate(), QDate(2018, 7, 2));
        QCOMPARE(single(QStringLiteral("SELECT COUNT(*) FROM PARAMS")).toInt(), 0);
        // USER is a reserved word. The server's table is called USER_, while the SQLite one keeps
        // the name and has to be quoted.
        const QString users = m_db->isServer() ? QStringLiteral("USER_") : QStringLiteral("\"USER\"");
        // The identifier is stored shortened and in capitals: "kowalski" gives KOWA.
        QCOMPARE(single(QStringLiteral("SELECT UserID FROM %1").arg(users)).toString(), QStringLiteral("KOWA"));
        const QString pas = single(QStringLiteral("SELECT Pas FROM %1").arg(users)).toString();
        // The stored value must not contain the password as typed, must match it, and must reject
        // it with a small first letter.
        QVERIFY(!pas.contains(QStringLiteral("Tajne-1")));
        QVERIFY(HasloZgodne(QStringLiteral("Tajne-1"), pas));
        QVERIFY(!HasloZgodne(QStringLiteral("tajne-1"), pas));
        QCOMPARE(single(QStringLiteral("SELECT Val1 FROM RIGHTS WHERE Grupa = 'Uprawnienia' AND Opcja = 'Administrator'")).toString(),
                 QStringLiteral("Tak"));
        // The first administrator gets one right for each pattern row, plus the Administrator
        // right when the patterns lack it. With 50 patterns that means 51 rows, or 50 if
        // Administrator is among them.
        QCOMPARE(single(QStringLiteral("SELECT COUNT(*) FROM RIGHTS")).toInt(),
                 single(QStringLiteral("SELECT COUNT(*) FROM RIGHPAT")).toInt() +
                     (single(QStringLiteral("SELECT COUNT(*) FROM RIGHPAT WHERE Opcja = 'Administrator'")).toInt() ? 0 : 1));
        // The next start asks nothing.
        QVERIFY(prepare([&](QString*, QString*) { ++asked; return false; }));
        // The counter stays at 1. The callback would also return false if it were called, so a
        // repeated question would show both here and in the result of prepare.
        QCOMPARE(asked, 1);
    }

    // Making the database takes a while (seconds on the server): the wait window says so while the
    // work keeps the window painted, and is gone afterwards; a database that exists is opened
    // without it.
    void databaseIsMadeUnderTheWaitWindow_data() { testdb::addEngineRows(); }
    void databaseIsMadeUnderTheWaitWindow()
    {
        LogCapture capture;
        // What the wait window says at every turn of the event loop during the work.
        struct Obserwator {
            QTimer zegar;
            QStringList widziane;
            Obserwator()
            {
                // A zero-interval timer fires whenever the event loop turns, so a state is seen
                // only if the work lets events through. Equal consecutive states are stored once,
                // which keeps the list short and makes it comparable as a whole.
                QObject::connect(&zegar, &QTimer::timeout, [this] {
                    TPleaseWaitFrm* okno = PleaseWaitFrm();
                    const QString stan = okno && okno->isVisible() ? okno->LabelInfo->text().trimmed() : QStringLiteral("<brak okna>");
                    if (widziane.isEmpty() || widziane.last() != stan)
                        widziane << stan;
                });
                zegar.start(0);
            }
        };
        const QString seed = KatalogDanychProgramu() + QStringLiteral("/seed");
        {
            Obserwator o;
            QCOMPARE(UtworzBazeJesliPusta(m_db.get(), seed), WynikTworzeniaBazy::Utworzona);
            // Only the presence of the text is required, since the list may also hold turns before
            // the window appeared or after it closed.
            QVERIFY2(o.widziane.contains(QStringLiteral("Trwa przygotowanie bazy danych...")), qPrintable(o.widziane.join(u'|')));
        }
        QVERIFY(!PleaseWaitFrm());
        {
            Obserwator o;
            QCOMPARE(UtworzBazeJesliPusta(m_db.get(), seed), WynikTworzeniaBazy::Istniala);
            // Opening an existing database need not turn the event loop, so one turn is forced
            // here. Without it the list could stay empty, and the comparison below would fail for
            // want of an observation.
            QCoreApplication::processEvents();
            QCOMPARE(o.widziane, QStringList{QStringLiteral("<brak okna>")});
        }
        QCOMPARE(capture.boxes().count(), 0);
    }

    void cancelledAdministratorEndsTheStart_data() { testdb::addEngineRows(); }
    void cancelledAdministratorEndsTheStart()
    {
        LogCapture capture;
        QVERIFY(!prepare([](QString*, QString*) { return false; }));
        QVERIFY(capture.boxes().last().tekst.startsWith(QStringLiteral("Rezygnacja z użytkowania programu.")));
    }

    void newerDatabaseIsRefusedAndLeftAlone_data() { testdb::addEngineRows(); }
    void newerDatabaseIsRefusedAndLeftAlone()
    {
        LogCapture capture;
        QVERIFY(prepare([](QString* l, QString* h) { *l = QStringLiteral("adm"); *h = QStringLiteral("x"); return true; }));
        // 4.0.71 is above the 4.0.7 that a new database gets, and sharing its beginning it also
        // catches a comparison that stops at the shorter text.
        m_db->exec(QStringLiteral("UPDATE CONF SET ParStr = '4.0.71' WHERE Kod = 'WerPl'"));
        // The answer is queued before the start runs, because the question about updates is asked
        // inside prepare.
        capture.boxes().queue(mrNie);
        WyczyscBladKrytyczny();
        // No administrator callback is given: the refusal is expected before anyone could be asked
        // for a login.
        QVERIFY(!prepare(nullptr));
        QVERIFY(capture.boxes().last().tekst.startsWith(kKomunikatBazaNowsza));
        QVERIFY(capture.boxes().last().tekst.endsWith(QStringLiteral("Czy chcesz sprawdzić dostępne aktualizacje?")));
        QCOMPARE(single(QStringLiteral("SELECT ParStr FROM CONF WHERE Kod = 'WerPl'")).toString(), QStringLiteral("4.0.71"));
    }

    // The sibling's server database keeps a 6-character configuration code; the program's own rows
    // need it wider, in its own character set, with every row kept.
    void narrowConfigurationCodeIsWidened_data() { testdb::addEngineRows(); }
    void narrowConfigurationCodeIsWidened()
    {
        if (!m_db->isServer())
            QSKIP("SQLite keeps a text of any length");
        LogCapture capture;
        auto admin = [](QString* l, QString* h) { *l = QStringLiteral("adm"); *h = QStringLiteral("x"); return true; };
        QVERIFY(prepare(admin));
        const QVariant rows = single(QStringLiteral("SELECT COUNT(*) FROM CONF"));
        // Firebird does not shorten a column in place, so the narrow one is built beside the old,
        // filled, and renamed once the old is dropped. This works while the codes in CONF have at
        // most 6 characters.
        m_db->exec(QStringLiteral("ALTER TABLE CONF ADD KOD6 VARCHAR(6) CHARACTER SET WIN1250"));
        m_db->exec(QStringLiteral("UPDATE CONF SET KOD6 = KOD"));
        m_db->exec(QStringLiteral("ALTER TABLE CONF DROP KOD"));
        m_db->exec(QStringLiteral("ALTER TABLE CONF ALTER KOD6 TO KOD"));
        const QString width = QStringLiteral(
            "SELECT F.RDB$CHARACTER_LENGTH || ' ' || TRIM(CS.RDB$CHARACTER_SET_NAME) FROM RDB$RELATION_FIELDS RF "
            "JOIN RDB$FIELDS F ON F.RDB$FIELD_NAME = RF.RDB$FIELD_SOURCE "
            "JOIN RDB$CHARACTER_SETS CS ON CS.RDB$CHARACTER_SET_ID = F.RDB$CHARACTER_SET_ID "
            "WHERE RF.RDB$RELATION_NAME = 'CONF' AND RF.RDB$FIELD_NAME = 'KOD'");
        // Confirms the starting state, so that the width of 20 found later is the work of the
        // start itself.
        QCOMPARE(single(width).toString(), QStringLiteral("6 WIN1250"));
        // The first start does the widening; the second meets a column that is already wide and
        // must leave it at 20.
        for (int start = 0; start < 2; ++start) {
            QVERIFY(prepare(admin));
            QCOMPARE(single(width).toString(), QStringLiteral("20 WIN1250"));
        }
        QCOMPARE(single(QStringLiteral("SELECT COUNT(*) FROM CONF")), rows);
        QCOMPARE(single(QStringLiteral("SELECT ParStr FROM CONF WHERE Kod = 'WerPl'")).toString(), QStringLiteral("4.0.7"));
        // The code has 18 characters, which fits in 20 and not in 6. A refusal by the server would
        // throw and fail the test.
        m_db->exec(QStringLiteral("INSERT INTO CONF (Kod, Opis, ParStr) VALUES ('PokazSumyGrupowych', 'Pokaz sumy grupowych dla QV', '0')"));
    }
};

TERAVO_TEST_MAIN(TestDatabasePreparation, Widgets);
#include "tst_database_preparation.moc"
