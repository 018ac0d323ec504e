// What the upgrade steps use: table existence, the column addition and integer checks of the
// embedded mode, the rule and template-version upserts, the server column changes, the login column.

#include "TestMain.h"
#include "LogCapture.h"
#include "ScriptedResponder.h"
#include "TestDatabases.h"

#include "core/data/dmMainQV.h"
#include "core/errors/Appex.h"
#include "core/errors/ZglosBlad.h"
#include "schema/rules/RegulyKrokow.h"
#include "schema/ladder/DodajLoginUzytkownika.h"
#include "schema/ladder/UpdateData_dm.h"
#include "schema/ladder/dmHWutils.h"
#include "schema/ladder/uUpgradeData.h"

#include "platform/db/datasets/SqlQuery.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Runs the upgrade helpers on small throwaway tables and reads the outcome back through SQL, the
// column list, the messages or the log. Tests with an engine column run once per engine row:
// openModule gives them the module's DB_QV, they create just the tables the helper touches, call
// it, and mostly call it again to show what a repeated step does. The open module and the storage
// mode outlast a test body, so cleanup drops both. The rule tests build QVS_BLEDY from the text
// below, which has no key: a duplicate would be stored and show up in their counts.
const char* kRegulyQV =
    "CREATE TABLE QVS_BLEDY (TYPSPR VARCHAR(4), POLE VARCHAR(15), KOLEJN INTEGER, FUNKCJA VARCHAR(24), POLEOPIS VARCHAR(12), "
    "TRESC VARCHAR(255), WYRAZENIE VARCHAR(120), ZAZNACZ VARCHAR(80), SPRAWOZDAN VARCHAR(5), WARTOSC CHAR(1), "
    "LICZBA CHAR(1), FORMULARZ VARCHAR(8), TYP VARCHAR(1), ONLINE CHAR(1), DATA_MOD DATE, PRZEKAZ VARCHAR(1), "
    "ZRODLO VARCHAR(5), DPOCZ DATE, DKON DATE)";

QStringList columnsOf(db::Connection* c, const QString& table)
{
    return c->columns(table);
}

// Gives the first column of the first row, or -1 when no row came, so an empty result differs from
// a count of 0. A NULL there also reads as 0, so a check that must tell them apart needs an IS
// NULL count.
int countOrMinusOne(db::Connection* c, const QString& sql)
{
    QSqlQuery q = c->exec(sql);
    return q.next() ? q.value(0).toInt() : -1;
}

} // namespace

class TestUpgradeSupport : public QObject {
    Q_OBJECT

    std::unique_ptr<TdtmMainQV> m_modul;

    // Makes a new module the global one and opens its DB_QV on a new database of the engine. The
    // global pointer matters because helpers such as TabelaIstnieje take only a table name and no
    // connection.
    db::Connection* openModule(const QString& engine)
    {
        m_modul = std::make_unique<TdtmMainQV>();
        dtmMainQV = m_modul.get();
        // Supplies just the path of a new database; the module then opens its own connection to
        // it. This one closes when the function returns.
        std::unique_ptr<db::Connection> fresh = testdb::open(engine);
        // The mode depends on whether the text is empty: any text stands for the server engine, an
        // empty one for the embedded file. It is set before the connection is opened.
        TdtmMainQV::UstalTrybInterbase(engine == QLatin1String("firebird") ? QStringLiteral("x") : QString());
        if (engine == QLatin1String("firebird"))
            m_modul->DB_QV()->openFirebird(testdb::firebirdSettings(fresh->filePath()));
        else
            m_modul->DB_QV()->openSqlite(fresh->filePath());
        return m_modul->DB_QV();
    }

private slots:
    // Qt Test calls this after every test and every data row, also when a check has failed and
    // left the test early, so no later test inherits the module or the server mode.
    void cleanup()
    {
        m_modul.reset();
        TdtmMainQV::UstalTrybInterbase(QString());
    }

    // Qt Test pairs this with the test by the _data suffix and runs the test once per row added
    // here; renaming one without the other breaks the pairing.
    void tableExistenceIgnoresCase_data() { testdb::addEngineRows(); }
    void tableExistenceIgnoresCase()
    {
        QFETCH(QString, engine);
        TESTDB_SKIP_UNAVAILABLE(engine);
        LogCapture capture;
        db::Connection* c = openModule(engine);
        c->exec(QStringLiteral("CREATE TABLE QVDOP (ID_QV INTEGER)"));
        // A view has to count as an existing table too; the lower-case lookup of GRUPYPAR below
        // relies on it.
        c->exec(QStringLiteral("CREATE VIEW GRUPYPAR AS SELECT ID_QV FROM QVDOP"));
        QVERIFY(TabelaIstnieje(QStringLiteral("qvdop")));
        QVERIFY(TabelaIstnieje(QStringLiteral("QVDOP")));
        QVERIFY(TabelaIstnieje(QStringLiteral("grupypar")));
        QVERIFY(!TabelaIstnieje(QStringLiteral("NIEMA")));
        // A missing table is an ordinary answer and must not raise a message box.
        QCOMPARE(capture.boxes().count(), 0);
        // With the connection closed the check itself fails: the answer is false even for a table
        // that was there, and the reason goes to the log instead of out as an exception.
        m_modul->DB_QV()->close();
        QVERIFY(!TabelaIstnieje(QStringLiteral("QVDOP")));
        QVERIFY(capture.log().contains(QStringLiteral("Błąd w trakcie sprawdzania istnienia tabeli QVDOP")));
    }

    void fieldsTakeTheirPositionsAndKeepTheData()
    {
        QTemporaryDir dir;
        db::Connection c(QStringLiteral("DB_QV"));
        c.openSqlite(dir.filePath(QStringLiteral("t.sqlite")));
        QStringList cols;
        // Column n is named Fn, so a shifted column can be told by its name: before the change F28
        // stands at position 28.
        for (int i = 1; i <= 29; ++i)
            cols << QStringLiteral("F%1 INTEGER").arg(i);
        // The key here and the index below are there to show that both survive the rebuild an
        // insertion in the middle needs.
        c.exec(QStringLiteral("CREATE TABLE T (%1, PRIMARY KEY (F1))").arg(cols.join(u',')));
        c.exec(QStringLiteral("CREATE INDEX T_F2 ON T (F2)"));
        c.exec(QStringLiteral("INSERT INTO T (F1, F28, F29) VALUES (1, 28, 29)"));
        LogCapture capture;
        // Positions count from 1 in the finished table. N1 at 28 pushes F28 to 29 and F29 to 30,
        // which leaves 31, the end, for N2; in the zero-based list these are entries 27 to 30. The
        // .DB ending is accepted and names the same table T.
        DodajPolaPdx(QStringLiteral("T.DB"), &c, {{QStringLiteral("N1"), fldINT32}, {QStringLiteral("N2"), fldZSTRING, 0, 10}}, {28, 31});
        const QStringList after = columnsOf(&c, QStringLiteral("T"));
        QCOMPARE(after.size(), 31);
        QCOMPARE(after[27], QStringLiteral("N1"));
        QCOMPARE(after[28], QStringLiteral("F28"));
        QCOMPARE(after[29], QStringLiteral("F29"));
        QCOMPARE(after[30], QStringLiteral("N2"));
        {
            // The braces end this query before the table is altered again, since an unfinished
            // SELECT can keep SQLite from changing a table.
            QSqlQuery q = c.exec(QStringLiteral("SELECT F1, F28, F29, N1 FROM T"));
            QVERIFY(q.next());
            QCOMPARE(q.value(1).toInt(), 28);
            QCOMPARE(q.value(2).toInt(), 29);
            QVERIFY(q.value(3).isNull());
        }
        QCOMPARE(c.primaryKey(QStringLiteral("T")), QStringList{"F1"});
        QCOMPARE(countOrMinusOne(&c, QStringLiteral("SELECT COUNT(*) FROM sqlite_master WHERE name = 'T_F2'")), 1);
        // The same field again is refused; a field at the end needs no rebuild.
        QVERIFY_THROWS_EXCEPTION(db::Error, DodajPolaPdx(QStringLiteral("T"), &c, {{QStringLiteral("N1"), fldINT32}}, {32}));
        DodajPolaPdx(QStringLiteral("T"), &c, {{QStringLiteral("N3"), fldFLOAT}}, {32});
        QCOMPARE(columnsOf(&c, QStringLiteral("T")).last(), QStringLiteral("N3"));

        const int zero = 0;
        // The default is passed by pointer, which lets 0 differ from no value; the null arguments
        // are left unset.
        UstawWarunekPolaPdx(QStringLiteral("T"), &c, QStringLiteral("N1"), nullptr, nullptr, &zero, false);
        c.exec(QStringLiteral("INSERT INTO T (F1) VALUES (2)"));
        QCOMPARE(countOrMinusOne(&c, QStringLiteral("SELECT N1 FROM T WHERE F1 = 2")), 0);
        // Row 1 is the one NULL left, which also proves that the 0 read for row 2 is a stored
        // default and not a NULL read as 0.
        QCOMPARE(countOrMinusOne(&c, QStringLiteral("SELECT COUNT(*) FROM T WHERE N1 IS NULL")), 1); // old rows keep their value
    }

    void columnAdditionObjectPicksTheFolderAndRestoresDBi()
    {
        LogCapture capture;
        QTemporaryDir dir;
        QDir().mkpath(dir.filePath(QStringLiteral("dane")));
        QDir().mkpath(dir.filePath(QStringLiteral("bufor")));
        const QString dane = QDir(dir.filePath(QStringLiteral("dane"))).filePath(TdtmMainQV::NazwaPlikuBazy());
        const QString bufor = QDir(dir.filePath(QStringLiteral("bufor"))).filePath(TdtmMainQV::NazwaPlikuBufora());
        db::Connection dbi(QStringLiteral("DBi_QV"));
        // One connection creates both files in turn and ends on the data file. That is the file it
        // must be back on when the column object is gone.
        dbi.openSqlite(bufor);
        dbi.exec(QStringLiteral("CREATE TABLE BUF_QVDOP (ID_QV INTEGER, BUF_ID INTEGER)"));
        dbi.openSqlite(dane);
        dbi.exec(QStringLiteral("CREATE TABLE QVDOP (ID_QV INTEGER, NAZWA VARCHAR(20))"));
        dbi.exec(QStringLiteral("INSERT INTO QVDOP VALUES (1, 'Szkoła')"));
        KontekstAktualizacji k;
        k.DBi_QV = &dbi;
        k.PathData = dir.filePath(QStringLiteral("dane"));
        k.PathBufor = dir.filePath(QStringLiteral("bufor"));
        k.PathBuforIni = dir.filePath(QStringLiteral("vek"));
        {
            // The inner block matters: while the object lives, the connection may stay on the
            // buffer file, and leaving the block brings it back to the data file.
            TBdeApiDodajPolePdx pdx(k);
            pdx.NazwaPola = QStringLiteral("RODZ_JEDN");
            pdx.TypPola = fldINT16;
            // The first name leads to the data folder and the BUF_ name to the buffer folder;
            // lower case and the .DB ending must not change the choice.
            for (const QString& t : {QStringLiteral("qvdop"), QStringLiteral("BUF_QVDOP.DB")}) {
                pdx.UstawTabele(t);
                pdx.PozycjaPola = 2;
                // PoleIstnieje answers 0 for a missing field, 1 for a present one, -1 when the
                // table is missing and -2 when the context is set to the server.
                QCOMPARE(pdx.PoleIstnieje(), 0);
                QVERIFY(pdx.DodajPole());
                QCOMPARE(pdx.PoleIstnieje(), 1);
                QVERIFY(pdx.DodajPole()); // a second run adds nothing
                pdx.WartoscDomyslna = 0;
                pdx.JestDomyslna = true;
                QVERIFY(pdx.ZmienValidInteger());
            }
            QCOMPARE(pdx.NazwaTabeli(), QStringLiteral("BUF_QVDOP.DB"));
            QCOMPARE(dbi.filePath(), bufor);
            pdx.UstawTabele(QStringLiteral("BUF_FJ"));
            QCOMPARE(pdx.PoleIstnieje(), -1); // the sibling's buffer has no such table
            // A missing table counts as success here: there is nothing to extend, so the step does
            // not report failure.
            QVERIFY(pdx.DodajPole());
            pdx.TypPola = fldFLOAT;
            pdx.UstawTabele(QStringLiteral("QVDOP"));
            QVERIFY(!pdx.ZmienValidInteger()); // only integer fields take the check
        }
        QCOMPARE(dbi.filePath(), dane);
        QVERIFY(dbi.isOpen());
        // Position 2 put the new field between the two old ones, and the name read below shows
        // that the row came through with its Polish letter.
        QCOMPARE(columnsOf(&dbi, QStringLiteral("QVDOP")), (QStringList{"ID_QV", "RODZ_JEDN", "NAZWA"}));
        QSqlQuery q = dbi.exec(QStringLiteral("SELECT NAZWA FROM QVDOP"));
        QVERIFY(q.next());
        QCOMPARE(q.value(0).toString(), QStringLiteral("Szkoła"));

        // The copy shares the same connection pointer; only the server flag differs, and it alone
        // makes the object refuse the work.
        KontekstAktualizacji serwer = k;
        serwer.JestInterbase = true;
        TBdeApiDodajPolePdx pdx(serwer);
        pdx.UstawTabele(QStringLiteral("QVDOP"));
        QCOMPARE(pdx.PoleIstnieje(), -2);
        QVERIFY(!pdx.DodajPole());
    }

    void ruleUpsertWritesOnce_data() { testdb::addEngineRows(); }
    void ruleUpsertWritesOnce()
    {
        QFETCH(QString, engine);
        TESTDB_SKIP_UNAVAILABLE(engine);
        LogCapture capture;
        db::Connection* c = openModule(engine);
        c->exec(QString::fromLatin1(kRegulyQV));
        TSBledyRec r;
        WyczyscRegule(r);
        r.TYPSPR = QStringLiteral("F");
        r.POLE = QStringLiteral("A2P");
        r.KOLEJN = 1;
        r.FUNKCJA = QStringLiteral("F_A2P_WIEKSZE_OD_ZERA_X"); // longer than 20: kept whole
        // The apostrophes would end an unescaped SQL literal early, and the Polish letters test
        // the text encoding on both engines.
        r.TRESC = QStringLiteral("Kwota 'A2P' nie może być ujemna");
        r.WARTOSC = true;
        r.DPOCZ = QDate(2010, 1, 1);
        r.DKON = QDate(2080, 12, 31);
        // The upsert is given the address of r, so later changes to r reach the next Apdejt
        // without a new object. It also means r must outlive the upsert.
        TApdejtSBledyQV upsert(c, &r);
        upsert.SetNazwaFunkcji(QStringLiteral("uUpgradeData.SBledy_F_A2P"));
        QVERIFY(upsert.Apdejt());
        // Only the text changes, so the second call has to find the first row and rewrite it: the
        // count stays 1 and the stored text gains the exclamation mark.
        r.TRESC += QStringLiteral("!");
        QVERIFY(upsert.Apdejt());
        QCOMPARE(countOrMinusOne(c, QStringLiteral("SELECT COUNT(*) FROM QVS_BLEDY")), 1);
        db::SqlQuery q(c);
        q.SetSQL(QStringLiteral("SELECT * FROM QVS_BLEDY"));
        q.Open();
        QCOMPARE(q.FieldByName(QStringLiteral("TRESC")).AsString(), QStringLiteral("Kwota 'A2P' nie może być ujemna!"));
        QCOMPARE(q.FieldByName(QStringLiteral("FUNKCJA")).AsString(), QStringLiteral("F_A2P_WIEKSZE_OD_ZERA_X"));
        QCOMPARE(q.FieldByName(QStringLiteral("WARTOSC")).AsString(), QStringLiteral("T"));
        // Another order number is another rule.
        r.KOLEJN = 2;
        QVERIFY(upsert.Apdejt());
        QCOMPARE(countOrMinusOne(c, QStringLiteral("SELECT COUNT(*) FROM QVS_BLEDY")), 2);
        // The sibling's dictionary is missing: reported with its name, false.
        TApdejtSBledyVEK vek(c, &r);
        QVERIFY(!vek.Apdejt());
        QVERIFY(capture.log().contains(QStringLiteral("nie istnieje.")));
    }

    // A step whose statement the engine refuses (here two rules of FJ made equal by the key) tells
    // the clerk in Polish what it did not do; the statement and the engine's text go to the log.
    void failedStepSaysWhatWasNotDone_data() { testdb::addEngineRows(); }
    void failedStepSaysWhatWasNotDone()
    {
        QFETCH(QString, engine);
        TESTDB_SKIP_UNAVAILABLE(engine);
        db::Connection* c = openModule(engine);
        c->exec(QString::fromLatin1(kRegulyQV));
        // The two rows differ only in POLE, A against B, so the index accepts them now. When the
        // step gives both the same POLE, their keys become equal and the engine refuses the
        // statement.
        c->exec(QStringLiteral("CREATE UNIQUE INDEX QVS_BLEDY_KLUCZ ON QVS_BLEDY (TYPSPR, FUNKCJA, POLE)"));
        for (const char* pole : {"A", "B"})
            testdb::insertRow(c, QStringLiteral("QVS_BLEDY"), {QStringLiteral("TYPSPR"), QStringLiteral("FUNKCJA"), QStringLiteral("POLE")},
                              {QStringLiteral("FJ"), QStringLiteral("FJ_I_BILJ_A_I"), QString::fromLatin1(pole)});
        QTemporaryDir dir;
        const QString log = dir.filePath(QStringLiteral("except.log"));
        TAppException reporter;
        reporter.SetErrorLog(log);
        UstawAppException(&reporter);
        ScriptedResponder odpowiedzi;
        KontekstAktualizacji k;
        k.DB_QV = k.DBi_QV = c;
        k.JestInterbase = c->isServer();
        ZmienRegulyFJBILJ2008(k);
        // The reporter is a local object behind a global pointer, so it is taken out before the
        // first check: a failed check returns at once and would leave the pointer to a destroyed
        // object.
        UstawAppException(nullptr);
        // Comparing the whole list proves that exactly one message was shown and that it holds
        // neither the statement nor the engine's text.
        QCOMPARE(odpowiedzi.texts(), QStringList{QStringLiteral("Nie zaktualizowano definicji błędów do sprawozdań FJ/BILJ.\r\n"
                                                                "[bl FJ/BILJ 2008]\r\n\r\n"
                                                                "Szczegóły błędu zapisano w pliku except.log.")});
        QFile plik(log);
        QVERIFY(plik.open(QIODevice::ReadOnly));
        const QString wpis = QString::fromUtf8(plik.readAll());
        QVERIFY2(wpis.contains(QStringLiteral("UPDATE QVS_BLEDY SET POLE")), qPrintable(wpis));
        QVERIFY2(wpis.contains(QStringLiteral("ErrorCode: ")), qPrintable(wpis));
    }

    void recordByRecordRuleUpdate()
    {
        LogCapture capture;
        db::Connection* c = openModule(QStringLiteral("sqlite"));
        c->exec(QString::fromLatin1(kRegulyQV));
        // The second dictionary is the same definition with two more columns put in front, made by
        // replacing the table name together with its opening bracket.
        c->exec(QString::fromLatin1(kRegulyQV).replace(QStringLiteral("QVS_BLEDY ("), QStringLiteral("S_BLEDY (MOZNAEDYTOWAC CHAR(1), BYLOEDYTOWANE CHAR(1), ")));
        TSBledyUpdate u(c, QStringLiteral("QVS_BLEDY.DB"), QStringLiteral("S_BLEDY.DB"));
        QVERIFY(u.Poprawny);
        u.TYPSPR = QStringLiteral("BILJ");
        u.POLE = QStringLiteral("A");
        u.KOLEJN = 1;
        u.FUNKCJA = QStringLiteral("BIL_A");
        u.TRESC = QStringLiteral("pierwsza");
        // The write is called apart from the check so that the log printed on failure is surely
        // read after it.
        const bool wpisana = u.WpiszQV();
        QVERIFY2(wpisana, qPrintable(capture.log()));
        u.TRESC = QStringLiteral("druga");
        QVERIFY(u.WpiszQV());
        QCOMPARE(countOrMinusOne(c, QStringLiteral("SELECT COUNT(*) FROM QVS_BLEDY")), 1);
        QSqlQuery q = c->exec(QStringLiteral("SELECT TRESC, SPRAWOZDAN, DKON FROM QVS_BLEDY"));
        QVERIFY(q.next());
        QCOMPARE(q.value(0).toString(), QStringLiteral("druga"));
        // The test never sets SPRAWOZDAN; the class supplied this value itself.
        QCOMPARE(q.value(1).toString(), QStringLiteral("GMPW"));
        // A missing sibling's table stops every write.
        TSBledyUpdate brak(c, QStringLiteral("QVS_BLEDY.DB"), QStringLiteral("NIEMA.DB"));
        QVERIFY(!brak.Poprawny);
        QVERIFY(!brak.WpiszQV());
    }

    void templateVersionUpsert_data() { testdb::addEngineRows(); }
    void templateVersionUpsert()
    {
        QFETCH(QString, engine);
        TESTDB_SKIP_UNAVAILABLE(engine);
        LogCapture capture;
        db::Connection* c = openModule(engine);
        c->exec(QStringLiteral("CREATE TABLE S_OBIEKTYWERSJE (NazwaObiektu VARCHAR(40), NazwaWersjiObiektu VARCHAR(40), DataOd DATE, DataDo DATE)"));
        TApdejtObiektyWersje w(c);
        w.NazwaObiektu = QStringLiteral("W2.xls");
        w.NazwaWersjiObiektu = QStringLiteral("W2_2009.xls");
        w.DataOd = QDate(2009, 1, 1);
        w.DataDo = QDate(2080, 12, 31);
        QVERIFY(w.Apdejt());
        // Only the letter case differs, so this must match the stored version and not add a second
        // row.
        w.NazwaWersjiObiektu = QStringLiteral("w2_2009.XLS");
        QVERIFY(w.Apdejt());
        QCOMPARE(countOrMinusOne(c, QStringLiteral("SELECT COUNT(*) FROM S_OBIEKTYWERSJE")), 1);
        // With the same names and a new end date the existing row is updated, which the single
        // record below confirms.
        w.DataDo = QDate(2013, 12, 31);
        QVERIFY(w.Apdejt());
        db::SqlQuery q(c);
        q.SetSQL(QStringLiteral("SELECT DataDo FROM S_OBIEKTYWERSJE"));
        q.Open();
        QCOMPARE(q.RecordCount(), 1);
        QCOMPARE(q.Fields(0).AsDate(), QDate(2013, 12, 31));
        // No stored version has this previous name, so ZmienWersje has nothing to change over and
        // adds the new version: the count goes from 1 to 2.
        w.NazwaWersjiObiektuPoprzednia = QStringLiteral("NIEMA.xls");
        w.NazwaWersjiObiektu = QStringLiteral("W2_2014.xls");
        QVERIFY(w.ZmienWersje());
        QCOMPARE(countOrMinusOne(c, QStringLiteral("SELECT COUNT(*) FROM S_OBIEKTYWERSJE")), 2);
    }

    void serverColumnChanges()
    {
        TESTDB_SKIP_UNAVAILABLE(QStringLiteral("firebird"));
        LogCapture capture;
        db::Connection* c = openModule(QStringLiteral("firebird"));
        c->exec(QStringLiteral("CREATE TABLE QVW2 (IDD INTEGER, R1 DOUBLE PRECISION, R2 DOUBLE PRECISION)"));
        // A row has to exist before the column is added, or the check that old rows receive
        // Wartosc would have nothing to read.
        c->exec(QStringLiteral("INSERT INTO QVW2 (IDD) VALUES (1)"));
        TQueryFBapdejt q(c);
        q.SetTabela(QStringLiteral("QVW2"));
        q.SetPole(QStringLiteral("R14"));
        q.TypPola = QStringLiteral("DOUBLE PRECISION");
        q.Wartosc = QStringLiteral("0");
        // Positions count from 1, so 2 puts R14 right after IDD.
        q.Pozycja = 2;
        QVERIFY(q.DodajPole());
        QCOMPARE(columnsOf(c, QStringLiteral("QVW2")), (QStringList{"IDD", "R14", "R1", "R2"}));
        QCOMPARE(countOrMinusOne(c, QStringLiteral("SELECT R14 FROM QVW2")), 0);
        // Beyond the end: the last place, where the server puts a column added there, so that a
        // repeated step leaves the table as the first run did.
        q.Pozycja = 10;
        QVERIFY(q.DodajPole());
        QCOMPARE(columnsOf(c, QStringLiteral("QVW2")), (QStringList{"IDD", "R1", "R2", "R14"}));
        // The table has four columns, so 4 is the last place and gives the same order as 10 did.
        // DodajPole on an existing column moves it and does not fail.
        q.Pozycja = 4;
        QVERIFY(q.DodajPole());
        QCOMPARE(columnsOf(c, QStringLiteral("QVW2")), (QStringList{"IDD", "R1", "R2", "R14"}));
        QVERIFY(q.UsunPole());
        QVERIFY(q.UsunPole()); // missing: true, nothing run
        QCOMPARE(columnsOf(c, QStringLiteral("QVW2")), (QStringList{"IDD", "R1", "R2"}));
    }

    void loginColumnFromUserIds_data() { testdb::addEngineRows(); }
    void loginColumnFromUserIds()
    {
        QFETCH(QString, engine);
        TESTDB_SKIP_UNAVAILABLE(engine);
        db::Connection* c = openModule(engine);
        // USER is a reserved word: the Firebird table carries an underscore, the SQLite one is
        // quoted. DodajLoginUzytkownika gets only the connection and has to find the right name
        // itself.
        const QString tabela = engine == QLatin1String("firebird") ? QStringLiteral("USER_") : QStringLiteral("\"USER\"");
        c->exec(QStringLiteral("CREATE TABLE %1 (UserID VARCHAR(10))").arg(tabela));
        // The blank at the end imitates a padded id; the comparison trims the login, so it holds
        // whether or not the blank was copied.
        c->exec(QStringLiteral("INSERT INTO %1 (UserID) VALUES ('ab ')").arg(tabela));
        DodajLoginUzytkownika(c);
        QSqlQuery q = c->exec(QStringLiteral("SELECT LOGIN FROM %1").arg(tabela));
        QVERIFY(q.next());
        QCOMPARE(q.value(0).toString().trimmed(), QStringLiteral("ab"));
        // A value different from the id makes a second fill visible: it would turn the login back
        // into ab.
        c->exec(QStringLiteral("UPDATE %1 SET LOGIN = 'zmieniony'").arg(tabela));
        DodajLoginUzytkownika(c); // the column exists: nothing is refilled
        QSqlQuery again = c->exec(QStringLiteral("SELECT LOGIN FROM %1").arg(tabela));
        QVERIFY(again.next());
        QCOMPARE(again.value(0).toString().trimmed(), QStringLiteral("zmieniony"));
    }
};

// The .moc include that follows is needed because the Q_OBJECT class is declared in a .cpp file;
// without it the class's meta-object code is not built in and the program does not link.
TERAVO_TEST_MAIN(TestUpgradeSupport, Widgets);
#include "tst_upgrade_support.moc"
