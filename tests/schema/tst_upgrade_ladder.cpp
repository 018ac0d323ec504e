// The version ladder on older databases built by the tests, in both storage modes: an upgraded
// database has the tables and columns of a fresh one, a second start changes nothing, a step that
// fails leaves the version where it was, and the partial-report column with its server keys.

#include "TestMain.h"
#include "LogCapture.h"
#include "NarzedzieSqlite.h"
#include "TestDatabases.h"
#include "fixtures/StaraBaza.h"

#include "core/errors/BladKrytyczny.h"
#include "core/errors/Wyjatki.h"
#include "core/data/dmMainQV.h"
#include "schema/creation/BlokadaAktualizacji.h"
#include "schema/ladder/KolumnyTabelSprawozdan.h"
#include "schema/ladder/KrokiDrabinyWspolne.h"
#include "schema/ladder/RutynyAktualizacji.h"
#include "schema/ladder/RutynyDrabiny.h"
#include "schema/ladder/UpgradeDATA.h"
#include "schema/creation/WersjaBazy.h"

#include <QTest>

#include <memory>

using namespace starabaza;

// Each test builds an old database with baza(), puts in the rows that version could hold, runs
// start() and compares structure and contents afterwards. Some tests call a single routine by its
// registered name instead, to look at one step without those around it. The storage mode and the
// registered routines are shared by the whole process, so cleanup() sets both back.
class TestUpgradeLadder : public QObject {
    Q_OBJECT

    std::unique_ptr<db::Connection> m_db;
    // Points into m_db without owning it; baza() fills it again for each database it opens.
    KontekstAktualizacji m_k;

    // Opens a database of the given engine and version and makes it the current one. The
    // connection held before is closed by the assignment, so a pointer from an earlier call must
    // not be used after this one.
    db::Connection* baza(const QString& engine, const QString& wersja)
    {
        // Set before the database is opened, and left in force for the whole test; cleanup() takes
        // it back.
        TdtmMainQV::UstalTrybInterbase(engine == QLatin1String("firebird") ? QStringLiteral("x") : QString());
        m_db = otworz(engine, wersja);
        // A new context drops flags set earlier, so a test that needs WspolnaInstalacja sets it
        // after this call.
        m_k = KontekstAktualizacji();
        m_k.DB_QV = m_db.get();
        m_k.DBi_QV = m_db.get();
        // Taken from the open connection and not from the engine's name, so the flag agrees with
        // what the steps will really work on.
        m_k.JestInterbase = m_db->isServer();
        return m_db.get();
    }
    // One start's upgrade; false when the start was stopped.
    bool start()
    {
        // No version is passed in: the upgrade takes it from the database, so setting the stored
        // version back is enough to repeat the steps above it.
        try {
            UruchomAktualizacje(m_k);
            return true;
        } catch (const EAbort&) {
            return false;
        }
    }
    QString wersja()
    {
        // Reads the stored row at each call, so the tests see what was recorded and not what a
        // pass held in memory.
        bool jest = false;
        return WersjaZapisana(m_db.get(), QStringLiteral("WerPl"), &jest);
    }
    QVariant jedna(const QString& sql, const QVariantList& v = {})
    {
        QSqlQuery q = m_db->exec(sql, v);
        // Without a row the result is an invalid QVariant, which reads as 0, as empty text and as
        // null. A null check alone therefore does not prove that the row exists.
        return q.next() ? q.value(0) : QVariant();
    }

    // The server's primary key read from its catalogue, in key order.
    QStringList kluczGlowny(const QString& tabela)
    {
        QStringList out;
        // A constraint names its index, and the index has one segment for each column. The names
        // are trimmed because the catalogue pads them with spaces. The table name must come in
        // capitals, as the server stores unquoted names.
        QSqlQuery q = m_db->exec(QStringLiteral("SELECT TRIM(S.RDB$FIELD_NAME) FROM RDB$RELATION_CONSTRAINTS C JOIN RDB$INDEX_SEGMENTS S "
                                                "ON S.RDB$INDEX_NAME = C.RDB$INDEX_NAME WHERE C.RDB$RELATION_NAME = ? "
                                                "AND C.RDB$CONSTRAINT_TYPE = 'PRIMARY KEY' ORDER BY S.RDB$FIELD_POSITION"),
                                 {tabela});
        while (q.next())
            out << q.value(0).toString();
        return out;
    }

    static void wiersze()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<QString>("version");
        // Two engines by three versions give six rows, named like "sqlite 3.7.5". Each version
        // starts the ladder at a different height.
        for (const char* e : {"sqlite", "firebird"})
            for (const char* v : {"3.7.5", "3.9.0", "4.0.2"})
                QTest::newRow(QByteArray(e).append(' ').append(v).constData()) << QString::fromLatin1(e) << QString::fromLatin1(v);
    }

private slots:
    void init() { WyczyscBladKrytyczny(); }
    void cleanup()
    {
        // The routines a test replaced get their own back.
        QHash<QString, RutynaKroku> wlasne;
        // The table of built-in routines is filled anew and registered over whatever a test left.
        // A test should therefore replace existing names only: a routine under a name not in this
        // table would stay registered for the tests after it.
        ZarejestrujWbudowaneRutyny(wlasne);
        for (auto it = wlasne.cbegin(); it != wlasne.cend(); ++it)
            ZarejestrujRutyneAktualizacji(it.key(), it.value());
        // Closed before the storage mode is set back, so the connection never meets a mode other
        // than its own.
        m_db.reset();
        TdtmMainQV::UstalTrybInterbase(QString());
    }

    void olderDatabaseEndsWithTheCatalogueShape_data() { wiersze(); }
    void olderDatabaseEndsWithTheCatalogueShape()
    {
        QFETCH(QString, engine);
        QFETCH(QString, version);
        TESTDB_SKIP_UNAVAILABLE(engine);
        LogCapture capture;
        // The fresh database lives in a temporary that is closed at the end of this statement,
        // before the old one is opened; its shape alone is kept.
        const QMap<QString, QStringList> swieza = ksztalt(otworz(engine, QString()).get());
        db::Connection* c = baza(engine, version);
        // A guard for the test itself: were the old database already of the fresh shape, the
        // comparison after the start would prove nothing.
        QVERIFY(ksztalt(c) != swieza);
        QVERIFY(start());
        QCOMPARE(wersja(), QStringLiteral("4.0.7"));
        const QMap<QString, QStringList> po = ksztalt(c);
        // The file check applies to sqlite, where the database is a file at a known path. An empty
        // text means that no error was found.
        if (!c->isServer())
            QCOMPARE(narzedzie::BledyPliku(c->filePath()), QString());
        // The table names are compared first, which catches a table too many as well as one
        // missing. The loop then compares table by table, so that a failure names the table.
        QCOMPARE(po.keys(), swieza.keys());
        for (auto it = swieza.cbegin(); it != swieza.cend(); ++it)
            QVERIFY2(po.value(it.key()) == it.value(), qPrintable(it.key()));
        // A second start changes neither the shape nor any row.
        const QMap<QString, QByteArray> dane = zawartosc(c);
        // The rows were read after the first start, so the second must find nothing left to do,
        // even in the steps that run at every start.
        QVERIFY(start());
        QCOMPARE(ksztalt(c), po);
        const QMap<QString, QByteArray> ponownie = zawartosc(c);
        // Compared per table for the sake of the message: a single comparison of both maps would
        // not say where a row changed.
        for (auto it = dane.cbegin(); it != dane.cend(); ++it)
            QVERIFY2(ponownie.value(it.key()) == it.value(), qPrintable(it.key()));
    }

    // The partial-report column: 0 in every version stored before, and in the server's keys.
    void partialReportColumnInHeadersAndKeys_data() { testdb::addEngineRows(); }
    void partialReportColumnInHeadersAndKeys()
    {
        QFETCH(QString, engine);
        TESTDB_SKIP_UNAVAILABLE(engine);
        LogCapture capture;
        db::Connection* c = baza(engine, QStringLiteral("3.7.5"));
        // Eight tables from three yes-or-no properties: QV or not, buffer or not, ending in AKT or
        // not. The loop derives the columns from the name.
        const QStringList naglowki{"QVSPRAWAKT", "QVSPRAWOZD", "BUF_QVSPRAWAKT", "BUF_QVSPRAWOZD",
                                   "SPRAWAKT",   "SPRAWOZD",   "BUF_SPRAWAKT",   "BUF_SPRAWOZD"};
        for (const QString& t : naglowki) {
            const bool qv = t.contains(QLatin1String("QV")), bufor = t.startsWith(QLatin1String("BUF_"));
            const bool akt = t.endsWith(QLatin1String("AKT"));
            // The seven columns common to all eight tables, with their values in the same order.
            // CZAST is left out, since the start has to supply it.
            QStringList kol{"ID_VEK", "ROK", "OKRES", "OKRES2", "TYPSPR", "PODTYP", "WERSJA"};
            QVariantList w{5, "10", "1", 0, "W", 0, 0};
            // Name and value are added together by the comma expression, so both lists keep the
            // same length. SPRAWAKT ends with 7 columns and BUF_QVSPRAWOZD with 10, and the INSERT
            // below makes one placeholder for each.
            if (qv)
                kol << "ID_QV", w << 12;
            if (bufor)
                kol << "BUF_ID", w << 3;
            if (!akt)
                kol << "IDSPRAW", w << 40;
            c->exec(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                        .arg(t, kol.join(u','), QStringList(kol.size(), QStringLiteral("?")).join(u',')),
                    w);
        }
        QVERIFY(start());
        for (const QString& t : naglowki) {
            QVERIFY2(c->columns(t).contains(QStringLiteral("CZAST"), Qt::CaseInsensitive), qPrintable(t));
            // NULL does not satisfy CZAST = 0, so a count of 1 shows that the old row was really
            // given the value.
            QCOMPARE(jedna(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE CZAST = 0").arg(t)).toInt(), 1);
            if (!c->isServer())
                continue;
            // The columns of the primary key and of the unique indexes go into one list, because a
            // table may hold CZAST in either. sqlite is left out: kluczGlowny() reads the server's
            // catalogue.
            QStringList klucz = kluczGlowny(t);
            for (const QStringList& u : c->uniqueIndexes(t))
                klucz += u;
            QVERIFY2(klucz.contains(QStringLiteral("CZAST"), Qt::CaseInsensitive), qPrintable(t));
            // Required from now on.
            QVERIFY_THROWS_EXCEPTION(db::Error, c->exec(QStringLiteral("UPDATE %1 SET CZAST = NULL").arg(t)));
        }
        if (c->isServer()) {
            // The partial-report dictionary numbers its rows itself.
            c->exec(QStringLiteral("INSERT INTO S_SPRCZAST (NAZWA) VALUES ('Szkoła')"));
            QVERIFY(jedna(QStringLiteral("SELECT CZAST FROM S_SPRCZAST")).toInt() > 0);
            // The INSERT named neither column, so the modification stamp too was filled by the
            // database.
            QVERIFY(!jedna(QStringLiteral("SELECT DATAMODYFIKACJI FROM S_SPRCZAST")).isNull());
        }
    }

    // Short unit names come from the full name and never replace one set since.
    void shortUnitNameFilledOnlyWhereEmpty_data() { testdb::addEngineRows(); }
    void shortUnitNameFilledOnlyWhereEmpty()
    {
        QFETCH(QString, engine);
        TESTDB_SKIP_UNAVAILABLE(engine);
        LogCapture capture;
        db::Connection* c = baza(engine, QStringLiteral("3.8.0"));
        // The short name is the first ten characters: "Żłobek miejski nr 2" gives "Żłobek mie".
        // Letters outside ASCII show that characters are counted and not bytes; ten bytes of UTF-8
        // would end at "Żłobek m". "SP 3" is shorter and is taken whole.
        c->exec(QStringLiteral("INSERT INTO QVDOP (ID_QV, ID_VEK, HISTORIA, URZAD) VALUES (1, 5, 0, ?)"), {QStringLiteral("Żłobek miejski nr 2")});
        c->exec(QStringLiteral("INSERT INTO QVDOP (ID_QV, ID_VEK, HISTORIA, URZAD) VALUES (2, 5, 0, 'SP 3')"));
        QVERIFY(start());
        QCOMPARE(jedna(QStringLiteral("SELECT NAZWA_S FROM QVDOP WHERE ID_QV = 1")).toString(), QStringLiteral("Żłobek mie"));
        QCOMPARE(jedna(QStringLiteral("SELECT NAZWA_S FROM QVDOP WHERE ID_QV = 2")).toString(), QStringLiteral("SP 3"));
        c->exec(QStringLiteral("UPDATE QVDOP SET NAZWA_S = 'Żłobek 2' WHERE ID_QV = 1"));
        // Puts the stored version back so that the filling step runs again over a name set by
        // hand. "Żłobek 2" must survive it, since the field is no longer empty.
        ustawWersje(c, QStringLiteral("3.8.0"));
        QVERIFY(start());
        QCOMPARE(jedna(QStringLiteral("SELECT NAZWA_S FROM QVDOP WHERE ID_QV = 1")).toString(), QStringLiteral("Żłobek 2"));
    }

    // A start stopped after the short names were filled but before the version was recorded
    // repeats the ladder from the old version: the units end as after one start that ran through
    // (the group pseudo-units written later in that start keep their empty short name).
    void shortUnitNamesAfterARepeatedStartAsAfterOne_data() { testdb::addEngineRows(); }
    void shortUnitNamesAfterARepeatedStartAsAfterOne()
    {
        QFETCH(QString, engine);
        TESTDB_SKIP_UNAVAILABLE(engine);
        LogCapture capture;
        // Called twice, and each call opens a new database with the same rows, so the two runs
        // compared below do not touch one another.
        auto przygotuj = [&] {
            db::Connection* c = baza(engine, QStringLiteral("3.8.0"));
            // The supervising unit: the server's start adds the group pseudo-units under it.
            c->exec(QStringLiteral("INSERT INTO PARAMS (IDVEK, WK, PK, GK, GT, PT) VALUES (5, '02', '61', '01', '1', '1')"));
            c->exec(QStringLiteral("INSERT INTO QVDOP (ID_QV, ID_VEK, HISTORIA, URZAD) VALUES (1, 5, 0, ?)"),
                    {QStringLiteral("Żłobek miejski nr 2")});
            c->exec(QStringLiteral("INSERT INTO QVOBS (ROK, OKRES, OKRES2, ID_QV, ID_VEK, NAZWA) VALUES ('10', '1', 0, 1, 5, ?)"),
                    {QStringLiteral("Szkoła Podstawowa nr 7")});
        };
        auto jednostki = [this] {
            // Goes through m_db at the time of the call, so it reads whichever database was
            // prepared last. Both queries are ordered, which makes the two lists comparable line
            // by line.
            QStringList out;
            for (const char* sql : {"SELECT ID_QV, URZAD, NAZWA_S FROM QVDOP ORDER BY ID_QV",
                                    "SELECT ID_QV, NAZWA, NAZWA_S FROM QVOBS ORDER BY ID_QV"}) {
                QSqlQuery q = m_db->exec(QString::fromLatin1(sql));
                // NULL is written out as "<null>", because toString() would make it look the same
                // as an empty short name.
                while (q.next())
                    out << QStringLiteral("%1|%2|%3").arg(q.value(0).toString(), q.value(1).toString(),
                                                          q.value(2).isNull() ? QStringLiteral("<null>") : q.value(2).toString());
            }
            return out;
        };
        przygotuj();
        QVERIFY(start());
        const QStringList jedenStart = jednostki();
        QVERIFY(jedenStart.contains(QStringLiteral("1|Żłobek miejski nr 2|Żłobek mie")));
        // The pseudo-unit is expected on the server alone. Its null must also be there in the
        // second list, so a repeated fill that gave unit 90000 a short name would show.
        if (m_db->isServer())
            QVERIFY(jedenStart.contains(QStringLiteral("90000|jednostki budżetowe|<null>")));

        przygotuj();
        QVERIFY(start());
        // The first start went through, but with the version put back the database looks like one
        // whose start ended before recording. The second start then meets short names and
        // pseudo-units that are already there.
        ustawWersje(m_db.get(), QStringLiteral("3.8.0"));
        QVERIFY(start());
        QCOMPARE(jednostki(), jedenStart);
    }

    // The register's units join the lists of the periods opened before: each unit valid on a
    // period's last day, months under their joined code; a unit already listed keeps its row.
    void unitsJoinThePeriodsOpenedBefore()
    {
        TESTDB_SKIP_UNAVAILABLE(QStringLiteral("sqlite"));
        LogCapture capture;
        db::Connection* c = baza(QStringLiteral("sqlite"), QStringLiteral("2.7.0"));
        c->exec(QStringLiteral("INSERT INTO PARAMS (IDVEK, WK, PK, GK, GT, PT) VALUES (5, '02', '61', '01', '1', '1')"));
        const QString okres = QStringLiteral("INSERT INTO OKRESD (ROK, OKRES, OKRES2, OPOTW, DPOCZ, DKON) VALUES (?, ?, ?, 'B', ?, ?)");
        // Two periods share year 04 and code 1: the quarter ending on 31 March and, with OKRES2
        // -200, January. The third is the last quarter of 2002.
        c->exec(okres, {"04", "1", 0, QDate(2004, 1, 1), QDate(2004, 3, 31)});
        c->exec(okres, {"04", "1", -200, QDate(2004, 1, 1), QDate(2004, 1, 31)});
        c->exec(okres, {"02", "4", 0, QDate(2002, 10, 1), QDate(2002, 12, 31)});
        const QString jednostka = QStringLiteral("INSERT INTO QVDOP (ID_QV, ID_VEK, HISTORIA, URZAD, REGON, TYP_QV, EDYCJA, DPOCZ, DKON) "
                                                 "VALUES (?, ?, 0, ?, '123456785', 'J', 'T', ?, ?)");
        // Unit 1 is valid through all three periods. Unit 2 ends on 15 February 2004, so it is
        // valid on 31 January but not on 31 March. Unit 3 belongs to ID_VEK 6, while PARAMS names
        // 5.
        c->exec(jednostka, {1, 5, "Szkoła Podstawowa nr 1", QDate(2002, 1, 1), QDate(2080, 12, 31)});
        c->exec(jednostka, {2, 5, "Przedszkole nr 2", QDate(2003, 1, 1), QDate(2004, 2, 15)});
        c->exec(jednostka, {3, 6, "Obca jednostka", QDate(2003, 1, 1), QDate(2080, 12, 31)});
        // Listed for the quarter beforehand, under another name and without REGON, so an
        // overwritten row would be noticed.
        c->exec(QStringLiteral("INSERT INTO QVOBS (ROK, OKRES, OKRES2, ID_QV, ID_VEK, NAZWA) VALUES ('04', '1', 0, 1, 5, 'dawna nazwa')"));
        QVERIFY(start());
        auto lista = [&](const char* rok, const char* kod) {
            QStringList out;
            // Numbers from 90000 up are kept out, so that group pseudo-units do not mix with the
            // units under test.
            QSqlQuery q = c->exec(QStringLiteral("SELECT ID_QV, NAZWA, OKRES2, REGON FROM QVOBS WHERE ROK = ? AND OKRES = ? AND ID_QV < 90000 "
                                                 "ORDER BY ID_QV"),
                                  {QString::fromLatin1(rok), QString::fromLatin1(kod)});
            while (q.next())
                out << QStringLiteral("%1 %2 / %3 / %4").arg(q.value(0).toString(), q.value(1).toString(), q.value(2).toString(),
                                                            q.value(3).toString());
            return out;
        };
        // Unit 1 keeps its old name and empty REGON, and unit 2 is missing because it ended before
        // the quarter did.
        QCOMPARE(lista("04", "1"), QStringList{QStringLiteral("1 dawna nazwa / 0 / ")});
        // January is stored under code A with OKRES2 0, made from code 1 and -200. Both units were
        // valid on its last day; the foreign unit 3 is absent.
        QCOMPARE(lista("04", "A"), (QStringList{QStringLiteral("1 Szkoła Podstawowa nr 1 / 0 / 123456785"),
                                                QStringLiteral("2 Przedszkole nr 2 / 0 / 123456785")}));
        // Unit 1 was valid on 31 December 2002, yet no unit is added to this period: validity
        // alone does not bring a unit into a list.
        QVERIFY(lista("02", "4").isEmpty());
    }

    // The unit kind arrives with its value: a start stopped before the value was set keeps no new
    // column, and the next start sets it for every unit.
    void unitKindArrivesWithItsValue()
    {
        TESTDB_SKIP_UNAVAILABLE(QStringLiteral("sqlite"));
        LogCapture capture;
        db::Connection* c = baza(QStringLiteral("sqlite"), QStringLiteral("2.6.4"));
        // Takes the two columns away, so that the step has to add them again.
        usunKolumny(c, QStringLiteral("QVDOP"), {QStringLiteral("RODZ_JEDN"), QStringLiteral("STOP_PRZYN")});
        c->exec(QStringLiteral("INSERT INTO QVDOP (ID_QV, ID_VEK, HISTORIA, URZAD) VALUES (1, 5, 0, 'SP 3')"));
        // Rejects any UPDATE of QVDOP while still allowing columns to be added, so the step fails
        // exactly between adding the column and setting its value.
        c->exec(QStringLiteral("CREATE TRIGGER QVDOP_BLOKADA BEFORE UPDATE ON QVDOP BEGIN SELECT RAISE(ABORT, 'zablokowane'); END"));
        QVERIFY(!start());
        QVERIFY(std::any_of(capture.boxes().asked().cbegin(), capture.boxes().asked().cend(), [](const ZapytanieKomunikatu& z) {
            return z.tekst.startsWith(QStringLiteral("Nie dodano wymaganych pól do tabeli QVDop."));
        }));
        // The addition must not outlast the failed value. A column left behind without its value
        // could make the next start believe the work was done.
        QVERIFY(!c->columns(QStringLiteral("QVDOP")).contains(QStringLiteral("RODZ_JEDN"), Qt::CaseInsensitive));
        QCOMPARE(wersja(), QStringLiteral("2.6.4"));
        c->exec(QStringLiteral("DROP TRIGGER QVDOP_BLOKADA"));
        WyczyscBladKrytyczny();
        QVERIFY(start());
        // Joining both values in one expression also catches a null: in SQL it would make the
        // whole text null.
        QCOMPARE(jedna(QStringLiteral("SELECT RODZ_JEDN || '/' || STOP_PRZYN FROM QVDOP WHERE ID_QV = 1")).toString(), QStringLiteral("QV/100"));
    }

    // The Rb-Z columns of 2008 read 0 in the rows stored before, in the sibling's table too when the
    // two programs share the database.
    void liabilityColumnsOf2008ReadZeroInBothEditions()
    {
        TESTDB_SKIP_UNAVAILABLE(QStringLiteral("sqlite"));
        LogCapture capture;
        db::Connection* c = baza(QStringLiteral("sqlite"), QStringLiteral("4.0.2"));
        // Set after baza(), which has just replaced the context.
        m_k.WspolnaInstalacja = true;
        QStringList kolumny;
        // The names come from the program's own field list, so the test removes the same columns
        // that the routine is to add.
        for (const PoleSprawozdania& p : ListaPolZ2E())
            kolumny << p.nazwa;
        for (const QString& t : {QStringLiteral("QVZ2"), QStringLiteral("Z2")}) {
            usunKolumny(c, t, kolumny);
            c->exec(QStringLiteral("INSERT INTO %1 (IDD, IDSPRAW) VALUES (1, 4)").arg(t));
        }
        // Called by name, because a start from 4.0.2 would pass over step 3.6. It also leaves
        // aside the check that stops a start in a shared installation.
        QVERIFY(UruchomRutyneAktualizacji(QStringLiteral("UpgradeDATA 3.6 Rb-Z"), m_k));
        // The first and last columns of the list stand for the whole. The markers are filled by
        // number and not by place in the text, so the table, given third, lands in %3. A null
        // would not count as 0.
        for (const QString& t : {QStringLiteral("QVZ2"), QStringLiteral("Z2")})
            QCOMPARE(jedna(QStringLiteral("SELECT COUNT(*) FROM %3 WHERE %1 = 0 AND %2 = 0").arg(kolumny.first(), kolumny.last(), t)).toInt(), 1);
    }

    // A key that cannot be rebuilt (its new columns repeat) stays as it was: a table is never left
    // without its key.
    void keyThatCannotBeRebuiltStays_data() { testdb::addEngineRows(); }
    void keyThatCannotBeRebuiltStays()
    {
        QFETCH(QString, engine);
        TESTDB_SKIP_UNAVAILABLE(engine);
        // A plain database without the program's tables is enough here; the key helpers take the
        // connection directly and need no context.
        m_db = testdb::open(engine);
        db::Connection* c = m_db.get();
        c->exec(QStringLiteral("CREATE TABLE KLUCZE (A INTEGER NOT NULL, B INTEGER NOT NULL, CONSTRAINT KLUCZE_PK PRIMARY KEY (A))"));
        c->exec(QStringLiteral("CREATE UNIQUE INDEX KLUCZE_A ON KLUCZE (A)"));
        // Both rows have 7 in B, so B alone can never be unique, while the pair A, B can: (1, 7)
        // and (2, 7) differ.
        c->exec(QStringLiteral("INSERT INTO KLUCZE (A, B) VALUES (1, 7)"));
        c->exec(QStringLiteral("INSERT INTO KLUCZE (A, B) VALUES (2, 7)"));
        // A change that can succeed comes first. The failed one must then leave the pair A, B and
        // not the single column the table began with.
        QVERIFY(drabina::ZamienIndeks(c, QStringLiteral("KLUCZE_A"), QStringLiteral("KLUCZE"), QStringLiteral("A, B"), true));
        QVERIFY(!drabina::ZamienIndeks(c, QStringLiteral("KLUCZE_A"), QStringLiteral("KLUCZE"), QStringLiteral("B"), true));
        // Exactly one unique index is listed, with its columns in order, so neither a lost index
        // nor a leftover second one would pass. The primary key is not part of this list.
        QCOMPARE(c->uniqueIndexes(QStringLiteral("KLUCZE")), QList<QStringList>{QStringList({QStringLiteral("A"), QStringLiteral("B")})});
        if (!c->isServer())
            return;
        // The same two attempts on the primary key, for the server alone; the catalogue query of
        // kluczGlowny() has nothing to read in sqlite.
        QVERIFY(drabina::ZamienKluczGlowny(c, QStringLiteral("KLUCZE_PK"), QStringLiteral("KLUCZE"), QStringLiteral("A, B")));
        QVERIFY(!drabina::ZamienKluczGlowny(c, QStringLiteral("KLUCZE_PK"), QStringLiteral("KLUCZE"), QStringLiteral("B")));
        QCOMPARE(kluczGlowny(QStringLiteral("KLUCZE")), QStringList({QStringLiteral("A"), QStringLiteral("B")}));
        // Nothing of the failed change is left open to hold the table.
        c->exec(QStringLiteral("INSERT INTO KLUCZE (A, B) VALUES (3, 7)"));
    }

    // The first texts of the FJ/BILJ rules come only with the Rb-Z columns of step "3.6"; the later
    // changes of the step are held back here so that nothing covers them.
    void ruleSetAOnlyWhenTheRbZColumnsAreAdded_data()
    {
        QTest::addColumn<bool>("columnsThere");
        QTest::addColumn<QString>("fj");
        QTest::addColumn<QString>("bilj");
        // With the columns present the texts stay as they were; with the columns missing the step
        // adds them and writes set A, so BO becomes BZ and I. becomes II.
        QTest::newRow("columns there: texts kept") << true << "BO=A.I" << "A.I.=I.";
        QTest::newRow("columns added: set A") << false << "BZ=A.I" << "A.I.=II.";
    }
    void ruleSetAOnlyWhenTheRbZColumnsAreAdded()
    {
        QFETCH(bool, columnsThere);
        QFETCH(QString, fj);
        QFETCH(QString, bilj);
        LogCapture capture;
        db::Connection* c = baza(QStringLiteral("sqlite"), QStringLiteral("3.53"));
        // Confirms the text before the step. Without this, the row that expects it to be kept
        // could pass or fail for reasons outside the step.
        QCOMPARE(jedna(QStringLiteral("SELECT WYRAZENIE FROM QVS_BLEDY WHERE TYPSPR = 'FJ' AND FUNKCJA = 'FJ_I_BILJ_A_I'")).toString(),
                 QStringLiteral("BO=A.I"));
        if (!columnsThere) {
            QStringList z2e;
            for (const PoleSprawozdania& p : ListaPolZ2E())
                z2e << p.nazwa;
            usunKolumny(c, QStringLiteral("QVZ2"), z2e);
            // A row stored before the columns return, to see at the end that EKI reads 0 in it.
            c->exec(QStringLiteral("INSERT INTO QVZ2 (IDSPRAW) VALUES (7)"));
        }
        // Has to answer true, so that holding the rules back is not taken for a failed step.
        ZarejestrujRutyneAktualizacji(QStringLiteral("UpgradeDATA 3.6 Rb-Z reguły"), [](KontekstAktualizacji&) { return true; });
        QVERIFY(UruchomRutyneAktualizacji(QStringLiteral("UpgradeDATA 3.6 Rb-Z"), m_k));
        QVERIFY(c->columns(QStringLiteral("QVZ2")).contains(QStringLiteral("EKI"), Qt::CaseInsensitive));
        QCOMPARE(jedna(QStringLiteral("SELECT WYRAZENIE FROM QVS_BLEDY WHERE TYPSPR = 'FJ' AND FUNKCJA = 'FJ_I_BILJ_A_I'")).toString(), fj);
        // The two rules are read from different tables, FJ from QVS_BLEDY and BILJ from
        // QVS_BLEDYPL, so the texts of both are covered.
        QCOMPARE(jedna(QStringLiteral("SELECT WYRAZENIE FROM QVS_BLEDYPL WHERE TYPSPR = 'BILJ' AND FUNKCJA = 'BILJ_A_I_FJ_I'")).toString(),
                 bilj);
        if (!columnsThere)
            QCOMPARE(jedna(QStringLiteral("SELECT EKI FROM QVZ2 WHERE IDSPRAW = 7")).toInt(), 0);
        QCOMPARE(capture.boxes().count(), 0);
    }

    // Step "3.6" as a whole: the remarks' columns, the balance rules, the balance multipliers, then
    // the F2 columns, and only then the Rb-Z block.
    void step3_6RunsItsFirstBlockInOrder()
    {
        LogCapture capture;
        // Versions compare as text, so 3.53 lies below 3.6 ('5' before '6') and the start goes
        // through the step.
        baza(QStringLiteral("sqlite"), QStringLiteral("3.53"));
        QHash<QString, RutynaKroku> wlasne;
        ZarejestrujWbudowaneRutyny(wlasne);
        // Shared, because the recorders stay registered after this method returns, until cleanup()
        // replaces them. Each holds its own reference to the list.
        auto kolejnosc = std::make_shared<QStringList>();
        for (auto it = wlasne.cbegin(); it != wlasne.cend(); ++it) {
            const QString nazwa = it.key();
            const RutynaKroku prawdziwa = it.value();
            // Wraps the real routine and leaves its work and answer unchanged. The name is noted
            // before the call, so a step stands ahead of the routines it calls itself, and the
            // list shows the order of starting rather than of finishing.
            ZarejestrujRutyneAktualizacji(nazwa, [nazwa, prawdziwa, kolejnosc](KontekstAktualizacji& k) {
                *kolejnosc << nazwa;
                return prawdziwa(k);
            });
        }
        QVERIFY(start());
        const qsizetype od = kolejnosc->indexOf(QStringLiteral("UpgradeDATA 3.6"));
        // Checked first, since indexOf() gives -1 for a step that never ran, and the slice below
        // would then begin at the wrong place.
        QVERIFY(od >= 0);
        // Five neighbouring entries are compared, so another routine slipped in between would fail
        // the test just as a changed order would.
        QCOMPARE(kolejnosc->mid(od, 5), (QStringList{QStringLiteral("UpgradeDATA 3.6"), QStringLiteral("WpiszWeryfikacjeBilansowychWSlowniki"),
                                                      QStringLiteral("DodajPolaMnoznikowWBilansach"), QStringLiteral("UpgradeDATA 3.6 F2"),
                                                      QStringLiteral("UpgradeDATA 3.6 Rb-Z")}));
    }

    // A step stopped half-way: the version stays, and the next start runs the step and all above again.
    void failedStepIsRepeatedAtTheNextStart_data() { testdb::addEngineRows(); }
    void failedStepIsRepeatedAtTheNextStart()
    {
        QFETCH(QString, engine);
        TESTDB_SKIP_UNAVAILABLE(engine);
        LogCapture capture;
        db::Connection* c = baza(engine, QStringLiteral("3.9.0"));
        QHash<QString, RutynaKroku> wlasne;
        ZarejestrujRutynyDrabiny(wlasne);
        const QString krok = QStringLiteral("UpgradeDATA 3.9.2");
        const RutynaKroku prawdziwy = wlasne.value(krok);
        // value() returns an empty routine for an unknown name, so a renamed step fails here and
        // not inside the lambda below.
        QVERIFY(prawdziwy);
        // Does the whole work of the step and then reports failure: the database is changed, but
        // the start must treat the step as not done.
        ZarejestrujRutyneAktualizacji(krok, [prawdziwy](KontekstAktualizacji& k) {
            prawdziwy(k);
            return false;
        });
        QVERIFY(!start());
        QCOMPARE(wersja(), QStringLiteral("3.9.0"));
        // The column of the failed step stays although the version does not move, so a step must
        // be able to find its own earlier work and go on.
        QVERIFY(c->columns(QStringLiteral("QVUWAGI")).contains(QStringLiteral("UWAGIA6"), Qt::CaseInsensitive));
        QVERIFY(!c->hasTable(QStringLiteral("F2H"))); // the steps above were not reached

        WyczyscBladKrytyczny();
        // The real routine is put back before the second start, which otherwise would fail at the
        // same place.
        ZarejestrujRutyneAktualizacji(krok, prawdziwy);
        QVERIFY(start());
        QCOMPARE(wersja(), QStringLiteral("4.0.7"));
        QVERIFY(c->hasTable(QStringLiteral("F2H")));
        // filter() matches parts of names, so a size of 1 rules out a second addition as well as a
        // leftover column with a longer name.
        QCOMPARE(c->columns(QStringLiteral("QVUWAGI")).filter(QStringLiteral("UWAGIA6"), Qt::CaseInsensitive).size(), 1);
    }

    // Signatures stored before the signed document was recorded point at the latest whole-report
    // document of their version; the document identifier is widened keeping its contents.
    void signaturesPointAtTheLatestDocument_data() { testdb::addEngineRows(); }
    void signaturesPointAtTheLatestDocument()
    {
        QFETCH(QString, engine);
        TESTDB_SKIP_UNAVAILABLE(engine);
        LogCapture capture;
        db::Connection* c = baza(engine, QStringLiteral("3.9.88"));
        if (c->isServer())
            QVERIFY(UruchomRutyneAktualizacji(QStringLiteral("DodajTabelePodpisElektroniczny"), m_k));
        // The column must still be missing here, so that the links checked later can come from the
        // start alone.
        QVERIFY(!c->columns(QStringLiteral("QVSPRAWOZDEPODPIS")).contains(QStringLiteral("ID_SPRAWXML"), Qt::CaseInsensitive));
        // Documents 5 and 9 belong to report 7, and 12 to report 8. The highest number of all is
        // thus not the right answer for report 7.
        for (int id : {5, 9, 12})
            c->exec(QStringLiteral("INSERT INTO QVSPRAWOZDXML (ID_SPRAWXML, IDSPRAW, TYP, XMLELEMENTID) VALUES (?, ?, 'SPR', ?)"),
                    {id, id == 12 ? 8 : 7, QStringLiteral("E-%1").arg(id)});
        int podpis = 0;
        // Signatures 1 and 2 are for report 7, and 3 is for report 20, which has no document. All
        // are stored with CZY_KWALIFIKOWANY 0.
        for (int idspraw : {7, 7, 20})
            c->exec(QStringLiteral("INSERT INTO QVSPRAWOZDEPODPIS (ID_EPODPIS, IDSPRAW, DATA_WAZNOSCI, CZY_KWALIFIKOWANY) "
                                   "VALUES (?, ?, ?, 0)"),
                    {++podpis, idspraw, QDate(2019, 1, 1)});
        QVERIFY(start());
        // Both signatures of report 7 get document 9, the later of 5 and 9. Report 20 has nothing
        // to point at and stays null.
        QCOMPARE(jedna(QStringLiteral("SELECT COUNT(*) FROM QVSPRAWOZDEPODPIS WHERE IDSPRAW = 7 AND ID_SPRAWXML = 9")).toInt(), 2);
        QVERIFY(jedna(QStringLiteral("SELECT ID_SPRAWXML FROM QVSPRAWOZDEPODPIS WHERE IDSPRAW = 20")).isNull());
        QCOMPARE(jedna(QStringLiteral("SELECT COUNT(*) FROM QVSPRAWOZDXML WHERE TYPPODPISU = 0")).toInt(), 3);
        // Stored as 0 above and now 1 in all three, so the start rewrites this mark in existing
        // signatures too. It also shows that no signature was lost.
        QCOMPARE(jedna(QStringLiteral("SELECT COUNT(*) FROM QVSPRAWOZDEPODPIS WHERE CZY_KWALIFIKOWANY = 1")).toInt(), 3);
        QCOMPARE(jedna(QStringLiteral("SELECT XMLELEMENTID FROM QVSPRAWOZDXML WHERE ID_SPRAWXML = 9")).toString(), QStringLiteral("E-9"));
        // Widening must leave the column at index 6, the seventh place, so that readers by
        // position still find it there.
        QCOMPARE(c->columns(QStringLiteral("QVSPRAWOZDXML")).indexOf(QStringLiteral("XMLELEMENTID")), 6);
        const QString dlugi(200, QLatin1Char('x'));
        // The length matters on the server, which refuses text longer than the column. sqlite does
        // not enforce a declared length, so there this just shows that the text comes back whole.
        c->exec(QStringLiteral("UPDATE QVSPRAWOZDXML SET XMLELEMENTID = ? WHERE ID_SPRAWXML = 5"), {dlugi});
        QCOMPARE(jedna(QStringLiteral("SELECT XMLELEMENTID FROM QVSPRAWOZDXML WHERE ID_SPRAWXML = 5")).toString(), dlugi);
        QVERIFY(c->columns(QStringLiteral("QVSPRAWOZDEPODPIS")).contains(QStringLiteral("ZUPOWAZNIENIA"), Qt::CaseInsensitive));
        if (!c->isServer())
            return;
        // On a complete database the step only counts catalogue entries.
        auto obiekty = [&] {
            // Adds up generators, tables, indexes, triggers and constraints. RDB$DATABASE has a
            // single row, so the query gives one total.
            return jedna(QStringLiteral("SELECT (SELECT COUNT(*) FROM RDB$GENERATORS) + (SELECT COUNT(*) FROM RDB$RELATIONS) + "
                                        "(SELECT COUNT(*) FROM RDB$INDICES) + (SELECT COUNT(*) FROM RDB$TRIGGERS) + "
                                        "(SELECT COUNT(*) FROM RDB$RELATION_CONSTRAINTS) FROM RDB$DATABASE"))
                .toInt();
        };
        const int przed = obiekty();
        // Run again on the finished database, the routine must answer true, create nothing and
        // show no box.
        QVERIFY(UruchomRutyneAktualizacji(QStringLiteral("DodajTabelePodpisElektroniczny"), m_k));
        QCOMPARE(obiekty(), przed);
        QCOMPARE(capture.boxes().count(), 0);
        // One generator numbers documents and signatures alike.
        c->exec(QStringLiteral("INSERT INTO QVSPRAWOZDXML (IDSPRAW, TYP) VALUES (30, 'SPR')"));
        c->exec(QStringLiteral("INSERT INTO SPRAWOZDXML (IDSPRAW, TYP) VALUES (30, 'SPR')"));
        // Neither INSERT gave a number. With a shared generator the two tables never hold the same
        // one, so the join finds no pair.
        QCOMPARE(jedna(QStringLiteral("SELECT COUNT(*) FROM QVSPRAWOZDXML Q JOIN SPRAWOZDXML S ON S.ID_SPRAWXML = Q.ID_SPRAWXML")).toInt(), 0);
    }

    // A widening broken off after the old column was dropped is finished from the work column.
    void interruptedWideningKeepsTheIdentifiers()
    {
        LogCapture capture;
        db::Connection* c = baza(QStringLiteral("sqlite"), QStringLiteral("3.9.88"));
        // These four statements rebuild the state of the broken-off change: the text is copied to
        // XMLELEMENTID0 and the old column is gone, so the work column holds the sole copy of
        // "E-3".
        c->exec(QStringLiteral("INSERT INTO QVSPRAWOZDXML (ID_SPRAWXML, IDSPRAW, XMLELEMENTID) VALUES (3, 7, 'E-3')"));
        c->exec(QStringLiteral("ALTER TABLE QVSPRAWOZDXML ADD COLUMN XMLELEMENTID0 VARCHAR(255)"));
        c->exec(QStringLiteral("UPDATE QVSPRAWOZDXML SET XMLELEMENTID0 = XMLELEMENTID"));
        c->exec(QStringLiteral("ALTER TABLE QVSPRAWOZDXML DROP COLUMN XMLELEMENTID"));
        QVERIFY(start());
        const QStringList kol = c->columns(QStringLiteral("QVSPRAWOZDXML"));
        // The work column must go once its contents are moved, and the restored column must be
        // back at index 6 like after an unbroken widening.
        QVERIFY(!kol.contains(QStringLiteral("XMLELEMENTID0"), Qt::CaseInsensitive));
        QCOMPARE(kol.indexOf(QStringLiteral("XMLELEMENTID")), 6);
        QCOMPARE(jedna(QStringLiteral("SELECT XMLELEMENTID FROM QVSPRAWOZDXML WHERE ID_SPRAWXML = 3")).toString(), QStringLiteral("E-3"));
    }

    // The liabilities step puts its columns where the report layouts read them.
    void liabilityColumnsTakeTheirPositions_data() { testdb::addEngineRows(); }
    void liabilityColumnsTakeTheirPositions()
    {
        QFETCH(QString, engine);
        TESTDB_SKIP_UNAVAILABLE(engine);
        LogCapture capture;
        db::Connection* c = baza(engine, QStringLiteral("4.0.2"));
        // Stored with the short text "B.", which the start has to replace by the full wording
        // checked below.
        c->exec(QStringLiteral("INSERT INTO QVUZ (IDD, IDSPRAW, ID_S_POZ, ROK, NAZWA) VALUES (1, 4, 17, '14', 'B.')"));
        QVERIFY(start());
        // Indexes count from 0, so KWOTA7 is the 27th column in QVUZ and the 25th in UZ. A column
        // merely added at the end could hold the right data and still be read wrongly by position.
        QCOMPARE(c->columns(QStringLiteral("QVUZ")).indexOf(QStringLiteral("KWOTA7")), 26);
        QCOMPARE(c->columns(QStringLiteral("UZ")).indexOf(QStringLiteral("KWOTA7")), 24);
        if (c->isServer())
            QCOMPARE(c->columns(QStringLiteral("BUF_QVZ2KP")).mid(28, 9),
                     (QStringList{"KP_C1", "KP_C2", "KP_C3", "KP_C4", "KP_C5", "KP_C6", "KP_C7", "KP_D1", "KP_D2"}));
        QCOMPARE(jedna(QStringLiteral("SELECT NAZWA FROM QVUZ WHERE IDD = 1")).toString(), QStringLiteral("B. Zobowiązania ogółem (B1+B2+B3+B4)"));
        QCOMPARE(jedna(QStringLiteral("SELECT COUNT(*) FROM S_UNZPOZ WHERE ID_S_POZ IN (88, 89)")).toInt(), 2);
        QCOMPARE(jedna(QStringLiteral("SELECT COUNT(*) FROM S_OBIEKTYWERSJE WHERE NAZWAWERSJIOBIEKTU = 'qv_frUZ2013.frf'")).toInt(), 1);
        // No IDD is given, so the number above 0 has to come from the database.
        c->exec(QStringLiteral("INSERT INTO QVZ2JEDNOSTKI (IDSPRAW, PARENT) VALUES (4, 0)"));
        QVERIFY(jedna(QStringLiteral("SELECT IDD FROM QVZ2JEDNOSTKI")).toInt() > 0);
    }

    // Remarks keep their buffer slice when the buffer's BUF_ID moves behind the new columns.
    void bufferRemarksKeepTheirSlice()
    {
        TESTDB_SKIP_UNAVAILABLE(QStringLiteral("firebird"));
        LogCapture capture;
        db::Connection* c = baza(QStringLiteral("firebird"), QStringLiteral("3.9.0"));
        // Slice 4 is neither 0 nor null, so a value lost while the column is moved cannot look
        // like the right one.
        c->exec(QStringLiteral("INSERT INTO BUF_QVUWAGI (IDD, IDSPRAW, BUF_ID) VALUES (1, 7, 4)"));
        QVERIFY(start());
        // BUF_ID has to be last again, behind the columns added by the start; the next check shows
        // that its value came along.
        QCOMPARE(c->columns(QStringLiteral("BUF_QVUWAGI")).last().toUpper(), QStringLiteral("BUF_ID"));
        QCOMPARE(jedna(QStringLiteral("SELECT BUF_ID FROM BUF_QVUWAGI WHERE IDSPRAW = 7")).toInt(), 4);
    }

    // A server database of 2010: the surplus amounts go before the buffer's own column, and the
    // buffered signatures get an index that lets every workstation buffer the same report.
    void serverBufferOf2010TakesItsColumnsAndIndex()
    {
        TESTDB_SKIP_UNAVAILABLE(QStringLiteral("firebird"));
        LogCapture capture;
        db::Connection* c = baza(QStringLiteral("firebird"), QStringLiteral("3.7.2"));
        const QStringList kwoty{"A1P", "A1W", "A2P", "A2W"};
        // Takes the four amounts out again to get the table as it stood before they were added,
        // with BUF_ID last.
        for (const QString& k : kwoty)
            c->exec(QStringLiteral("ALTER TABLE BUF_F2 DROP %1").arg(k));
        // Counted after the columns were dropped. With n columns BUF_ID stands at index n - 1;
        // afterwards A1P takes that place and BUF_ID moves to n + 3.
        const int przed = c->columns(QStringLiteral("BUF_F2")).size();
        QCOMPARE(c->columns(QStringLiteral("BUF_F2")).last(), QStringLiteral("BUF_ID"));
        c->exec(QStringLiteral("DROP INDEX BUF_QVSPRAWOZDPODPISY_IDSPRAW"));
        // The old index is unique on IDSPRAW alone, so a report could be in the buffer just once,
        // whichever BUF_ID it had.
        c->exec(QStringLiteral("CREATE UNIQUE INDEX BUF_QVSPRAWOZDPODPISY_IDSPRAW ON BUF_QVSPRAWOZDPODPISY (IDSPRAW)"));
        QVERIFY(start());
        // The former last column's place and the four after it.
        QCOMPARE(c->columns(QStringLiteral("BUF_F2")).mid(przed - 1), kwoty + QStringList{QStringLiteral("BUF_ID")});
        QStringList segmenty;
        QSqlQuery q = c->exec(QStringLiteral("SELECT TRIM(RDB$FIELD_NAME) FROM RDB$INDEX_SEGMENTS WHERE RDB$INDEX_NAME = "
                                             "'BUF_QVSPRAWOZDPODPISY_IDSPRAW' ORDER BY RDB$FIELD_POSITION"));
        while (q.next())
            segmenty << q.value(0).toString();
        // With BUF_ID as the second column, report 7 in slice 1 and report 7 in slice 2 are
        // different entries and can stand side by side.
        QCOMPARE(segmenty, (QStringList{"IDSPRAW", "BUF_ID"}));
    }
};

TERAVO_TEST_MAIN(TestUpgradeLadder, Widgets);
#include "tst_upgrade_ladder.moc"
