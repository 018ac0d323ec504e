// The workstation's buffer and the whole every-start list: a new workstation gets a current buffer,
// an old buffer keeps the reports it holds, a missing buffer folder is passed over, and a second
// start changes no row count, in both storage modes.

#include "TestMain.h"
#include "LogCapture.h"
#include "NarzedzieSqlite.h"
#include "StanowiskoImportu.h"
#include "TestDatabases.h"

#include "core/errors/BladKrytyczny.h"
#include "core/errors/Wyjatki.h"
#include "core/data/dmMainQV.h"
#include "schema/everystart/BuforStanowiska.h"
#include "schema/creation/DaneStartowe.h"
#include "schema/catalogue/Ddl.h"
#include "schema/catalogue/Katalog.h"
#include "schema/creation/TworzenieBazy.h"
#include "schema/ladder/UpgradeDATA.h"
#include "schema/creation/WersjaBazy.h"

#include <QDir>
#include <QFileInfo>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>

namespace {


// The names are taken from the catalogue by prefix, so a buffer table added there is covered by
// these tests without changing them.
QStringList bufferTables()
{
    QStringList out;
    for (const schema::Tabela& t : schema::Katalog::Biezacy().Tabele())
        if (t.nazwa.startsWith(QLatin1String("BUF_")))
            out << t.nazwa;
    return out;
}

// The catalogue's table without some of its columns and without its indexes: an older shape, whose
// SQLite text columns declare the program's own collation, as older programs made them.
void createOlderShape(db::Connection* c, const QString& table, const QStringList& without)
{
    // A copy, so that removing columns does not alter the catalogue the other tests and the
    // upgrade read.
    schema::Tabela t = *schema::Katalog::Biezacy().TabelaONazwie(table);
    t.indeksy.clear();
    for (const QString& n : without) {
        t.kolumny.removeIf([&](const schema::Kolumna& k) { return k.nazwa.compare(n, Qt::CaseInsensitive) == 0; });
        // A removed column has to leave the key as well, or the CREATE TABLE would name a column
        // it does not have.
        t.klucz.removeIf([&](const QString& k) { return k.compare(n, Qt::CaseInsensitive) == 0; });
    }
    // Each statement is taken by value because replace() changes the string in place.
    for (QString s : schema::DdlTabeli(t, c->engine()))
        c->exec(s.replace(schema::kKolacjaTekstuSqlite, QStringLiteral(" COLLATE PXW_PLK")));
}

// Every row of the table as text, by the given columns.
QStringList rows(db::Connection* c, const QString& table, const QStringList& columns)
{
    QStringList out;
    // Rows are sorted by the first column given, so that column should identify the row if two
    // results are to be compared. NULL and empty text look the same in the output.
    QSqlQuery q = c->exec(QStringLiteral("SELECT %1 FROM %2 ORDER BY 1").arg(columns.join(u','), table));
    while (q.next()) {
        QStringList r;
        for (int i = 0; i < columns.size(); ++i)
            r << q.value(i).toString();
        out << r.join(u'|');
    }
    return out;
}

// Counts are kept under the catalogue's name while the query uses the name of the current mode. A
// table that does not exist gets no entry, so comparing two maps also shows a table that has
// appeared or gone.
QMap<QString, int> rowCounts(db::Connection* c)
{
    QMap<QString, int> counts;
    for (const schema::Tabela& t : schema::Katalog::Biezacy().Tabele()) {
        const QString n = schema::NazwaWTrybie(t.nazwa, c->engine());
        if (c->hasTable(n))
            counts.insert(t.nazwa, testdb::value(c, QStringLiteral("SELECT COUNT(*) FROM %1").arg(n)).toInt());
    }
    return counts;
}

} // namespace

// Each test gets a complete database of its own from freshDatabase() and then runs either
// PrzygotujBufor() alone or the whole upgrade through start(). In the embedded mode the buffer is
// a separate file, which the tests open with their own short-lived connection; on the server the
// buffer tables lie in the main database. The module, the folder and m_k belong together and are
// replaced as a set.
class TestEveryStartBuffer : public QObject {
    Q_OBJECT

    std::unique_ptr<TdtmMainQV> m_modul;
    // Holds the database and the buffer folder, so it must outlive the connections that m_modul
    // has open in it.
    std::unique_ptr<QTemporaryDir> m_dir;
    KontekstAktualizacji m_k;

    // A complete current database, made the way the program makes it, with its buffer folder.
    db::Connection* freshDatabase(const QString& engine)
    {
        WyczyscBladKrytyczny();
        m_dir = std::make_unique<QTemporaryDir>();
        m_modul = std::make_unique<TdtmMainQV>();
        // The global points at the module owned here, without owning it, and is set anew for every
        // database.
        dtmMainQV = m_modul.get();
        const bool fb = engine == QLatin1String("firebird");
        // The mode is a static setting of the class, shared by all tests, and is set before the
        // connections are opened; cleanup() puts it back.
        TdtmMainQV::UstalTrybInterbase(fb ? QStringLiteral("x") : QString());
        const QString data = m_dir->filePath(QStringLiteral("dane"));
        QDir().mkpath(data);
        // The one the runner's suites share, copied: the creation below finds it complete.
        const QString path = KopiaBazyWzorcowejWKatalogu(engine, data);
        // Both connections of the module are opened on the same database.
        for (db::Connection* c : {m_modul->DB_QV(), m_modul->DBi_QV()})
            fb ? c->openFirebird(testdb::firebirdSettings(path)) : c->openSqlite(path);
        UtworzBazeJesliPusta(m_modul->DB_QV(), KatalogDanychProgramu() + QStringLiteral("/seed"));
        m_k = KontekstAktualizacji();
        m_k.DB_QV = m_modul->DB_QV();
        m_k.DBi_QV = m_modul->DBi_QV();
        m_k.JestInterbase = fb;
        m_k.PathData = data;
        m_k.PathBufor = m_k.PathBuforIni = m_dir->filePath(QStringLiteral("bufor"));
        // The folder is created but left empty, which is the state of a new workstation. A start
        // passes over a folder that does not exist, so without this no buffer would be made.
        QDir().mkpath(m_k.PathBufor);
        return m_modul->DB_QV();
    }
    // Runs one start as the program does, first UpgradeDATAInterbase() and then UpgradeDATA(). An
    // EAbort from either gives false; any other exception leaves the method and fails the test.
    bool start()
    {
        QString wersja = kWersjaProgramu;
        try {
            UpgradeDATAInterbase(m_k, wersja);
            UpgradeDATA(m_k, wersja);
            return true;
        } catch (const EAbort&) {
            return false;
        }
    }
    QString bufferFile() const { return QDir(m_k.PathBufor).filePath(TdtmMainQV::NazwaPlikuBufora()); }

private slots:
    void cleanup()
    {
        // The module goes first, so that its connections are closed before the folder with their
        // files is deleted.
        m_modul.reset();
        m_dir.reset();
        TdtmMainQV::UstalTrybInterbase(QString());
    }

    void newWorkstationGetsEveryBufferTable()
    {
        freshDatabase(QStringLiteral("sqlite"));
        // Only the buffer step is run, so what is found in the file is its work alone.
        PrzygotujBufor(m_k);
        QVERIFY(QFileInfo::exists(bufferFile()));
        db::Connection b(QStringLiteral("B"));
        b.openSqlite(bufferFile());
        for (const QString& t : bufferTables()) {
            QVERIFY2(b.hasTable(t), qPrintable(t));
            // BUF_ID has to close every buffer table; together with the column count below this
            // catches a table created in an outdated shape.
            QCOMPARE(b.columns(t).last().toUpper(), QStringLiteral("BUF_ID"));
            QCOMPARE(b.columns(t).size(), schema::Katalog::Biezacy().TabelaONazwie(t)->kolumny.size());
        }
        // The file takes the buffer tables only, not those of the main database.
        QVERIFY(!b.hasTable(QStringLiteral("QVSPRAWOZD")));
        QCOMPARE(narzedzie::BledyPliku(bufferFile()), QString());
    }

    void missingBufferFolderIsPassedOver()
    {
        LogCapture capture;
        db::Connection* c = freshDatabase(QStringLiteral("sqlite"));
        // Removes the folder that freshDatabase() has just made, as when the configured place
        // cannot be found.
        QDir(m_k.PathBufor).removeRecursively();
        QVERIFY(start());
        // The start must succeed without creating the folder itself.
        QVERIFY(!QFileInfo::exists(m_k.PathBufor));
        QVERIFY(c->isOpen() && m_k.DBi_QV->isOpen());
        // The second connection has to be on the main database after the start, not left closed or
        // pointing at a buffer.
        QCOMPARE(m_k.DBi_QV->filePath(), c->filePath());
        // The version is recorded, which shows that the start went through to its end despite the
        // missing folder.
        QCOMPARE(testdb::value(c, QStringLiteral("SELECT ParStr FROM CONF WHERE Kod = 'WerPl'")).toString(), kWersjaProgramu);
        QCOMPARE(capture.boxes().count(), 0);
    }

    // A buffer left by an older program: its reports survive, the columns come before BUF_ID.
    void bufferedReportIsIntactAfterAStart()
    {
        LogCapture capture;
        freshDatabase(QStringLiteral("sqlite"));
        // The three lists name only columns that the older shape has too, so the same query works
        // before and after the start. CZAST, R14, UwagiA3 and UwagiF5 are therefore absent.
        const QStringList header{"IDSPRAW", "ID_QV", "ID_VEK", "ROK", "OKRES", "OKRES2", "TYPSPR", "PODTYP", "WERSJA", "Uwagi", "BUF_ID"};
        const QStringList position{"IDD", "IDSPRAW", "DZIAL", "ROZDZIAL", "PAR", "R1", "R10", "BUF_ID"};
        const QStringList remark{"IDD", "IDSPRAW", "IDU", "UWAGIA1", "UwagiM1", "BUF_ID"};
        QStringList before[4];
        {
            // This connection ends with the block, so the file is free when start() opens it.
            db::Connection b(QStringLiteral("B"));
            b.openSqlite(bufferFile());
            createOlderShape(&b, QStringLiteral("BUF_QVSPRAWOZD"), {"CZAST"});
            createOlderShape(&b, QStringLiteral("BUF_QVSPRAWAKT"), {"CZAST"});
            createOlderShape(&b, QStringLiteral("BUF_QVW2"), {"R14"});
            createOlderShape(&b, QStringLiteral("BUF_QVUWAGI"), {"UwagiA3", "UwagiF5"});
            createOlderShape(&b, QStringLiteral("BUF_QVSPRAWOZDPODPISY"), {});
            // An index of the older shape, unique on IDSPRAW alone: with it two workstations could
            // not both hold the signatures of report 11.
            b.exec(QStringLiteral("CREATE UNIQUE INDEX QVSPRAWOZDPODPISY_IDSPRAW ON BUF_QVSPRAWOZDPODPISY (IDSPRAW)"));
            b.exec(QStringLiteral("INSERT INTO BUF_QVSPRAWOZD (IDSPRAW, ID_QV, ID_VEK, ROK, OKRES, OKRES2, TYPSPR, PODTYP, WERSJA, Uwagi, BUF_ID) "
                                  "VALUES (11, -3, 500, '18', '4', 0, 'W', 0, 1, 'korekta', 5)"));
            b.exec(QStringLiteral("INSERT INTO BUF_QVSPRAWAKT (ID_QV, ID_VEK, ROK, OKRES, OKRES2, TYPSPR, PODTYP, WERSJA, IDSPRAW, BUF_ID) "
                                  "VALUES (-3, 500, '18', '4', 0, 'W', 0, 1, 11, 5)"));
            // Three positions with R1 of 1000.25, 2000.5 and 3000.75 and R10 of 12.5, 25 and 37.5.
            // These fractions are exact in binary, so comparing them as text is not upset by
            // rounding.
            for (int i = 1; i <= 3; ++i)
                b.exec(QStringLiteral("INSERT INTO BUF_QVW2 (IDD, IDSPRAW, DZIAL, ROZDZIAL, PAR, R1, R10, BUF_ID) VALUES (?, 11, '801', '80101', ?, ?, ?, 5)"),
                       {i, QStringLiteral("40%1").arg(i), 1000.25 * i, 12.5 * i});
            b.exec(QStringLiteral("INSERT INTO BUF_QVUWAGI (IDD, IDSPRAW, IDU, UWAGIA1, UwagiM1, BUF_ID) VALUES (1, 11, 7, 'Żółć', 'długa uwaga', 5)"));
            b.exec(QStringLiteral("INSERT INTO BUF_QVSPRAWOZDPODPISY (IDSPRAW, PRZEWZARZ, SKARBNIK, BUF_ID) VALUES (11, 'Jan', 'Anna', 5)"));
            before[0] = rows(&b, QStringLiteral("BUF_QVSPRAWOZD"), header);
            before[1] = rows(&b, QStringLiteral("BUF_QVW2"), position);
            before[2] = rows(&b, QStringLiteral("BUF_QVUWAGI"), remark);
        }
        // The first start brings the old file up to date, and the second has to cope with a file
        // that is already current.
        QVERIFY(start());
        QVERIFY(start());
        db::Connection b(QStringLiteral("B"));
        b.openSqlite(bufferFile());
        QCOMPARE(rows(&b, QStringLiteral("BUF_QVSPRAWOZD"), header), before[0]);
        QCOMPARE(rows(&b, QStringLiteral("BUF_QVW2"), position), before[1]);
        QCOMPARE(rows(&b, QStringLiteral("BUF_QVUWAGI"), remark), before[2]);
        // Rows written before the column existed have to read 0 in it.
        QCOMPARE(testdb::value(&b, QStringLiteral("SELECT CZAST FROM BUF_QVSPRAWOZD")).toInt(), 0);
        QCOMPARE(testdb::value(&b, QStringLiteral("SELECT CZAST FROM BUF_QVSPRAWAKT")).toInt(), 0);
        // The condition R14 = 0 does not match NULL, so finding all 3 rows proves that a zero was
        // really stored in the added column.
        QCOMPARE(testdb::value(&b, QStringLiteral("SELECT COUNT(*) FROM BUF_QVW2 WHERE R14 = 0")).toInt(), 3);
        for (const QString& t : {"BUF_QVSPRAWOZD", "BUF_QVW2", "BUF_QVUWAGI"}) {
            QCOMPARE(b.columns(t).last(), QStringLiteral("BUF_ID"));
            QCOMPARE(b.columns(t).size(), schema::Katalog::Biezacy().TabelaONazwie(t)->kolumny.size());
        }
        // Another workstation's slice may hold the same report, and a partial report of it fits.
        b.exec(QStringLiteral("INSERT INTO BUF_QVSPRAWOZDPODPISY (IDSPRAW, BUF_ID) VALUES (11, 6)"));
        // Unit, period, type and version are those of report 11 and only CZAST differs, 2 against
        // 0. The insert succeeds only if CZAST is part of what makes a report unique.
        b.exec(QStringLiteral("INSERT INTO BUF_QVSPRAWOZD (IDSPRAW, ID_QV, ID_VEK, ROK, OKRES, OKRES2, TYPSPR, PODTYP, WERSJA, CZAST, BUF_ID) "
                              "VALUES (12, -3, 500, '18', '4', 0, 'W', 0, 1, 2, 5)"));
        // The pair 11 and 6 was inserted just above. The wider rule still has to refuse a second
        // row for the same report in the same slice.
        QVERIFY_THROWS_EXCEPTION(db::Error, b.exec(QStringLiteral("INSERT INTO BUF_QVSPRAWOZDPODPISY (IDSPRAW, BUF_ID) VALUES (11, 6)")));
        // The old file had five tables; the start has to create the others.
        for (const QString& t : bufferTables())
            QVERIFY2(b.hasTable(t), qPrintable(t));
        QCOMPARE(capture.boxes().count(), 0);
        // The stock sqlite3 tool reads and checks the buffer the older program left.
        QCOMPARE(narzedzie::BledyPliku(bufferFile()), QString());
    }

    void serverBufferKeptInStep()
    {
        TESTDB_SKIP_UNAVAILABLE(QStringLiteral("firebird"));
        db::Connection* c = freshDatabase(QStringLiteral("firebird"));
        // A row in the table that is about to lose a column, to show later that the table was
        // extended in place and not made anew.
        c->exec(QStringLiteral("INSERT INTO BUF_QVW2 (IDSPRAW, PAR, R1, BUF_ID) VALUES (11, '401', 5.5, 4)"));
        // Two kinds of gap: one table without a column and, on the next line, one table missing
        // altogether.
        c->exec(QStringLiteral("ALTER TABLE BUF_QVW2 DROP R14"));
        c->exec(QStringLiteral("DROP TABLE BUF_QVOBS"));
        PrzygotujBufor(m_k);
        QVERIFY(c->hasTable(QStringLiteral("BUF_QVOBS")));
        // The restored R14 has to come before BUF_ID and not at the end, where adding a column
        // would normally put it.
        QCOMPARE(c->columns(QStringLiteral("BUF_QVW2")).last(), QStringLiteral("BUF_ID"));
        QVERIFY(c->columns(QStringLiteral("BUF_QVW2")).contains(QStringLiteral("R14")));
        QCOMPARE(testdb::value(c, QStringLiteral("SELECT R1 FROM BUF_QVW2 WHERE BUF_ID = 4")).toDouble(), 5.5);
    }

    void secondStartChangesNoRowCount_data() { testdb::addEngineRows(); }
    void secondStartChangesNoRowCount()
    {
        QFETCH(QString, engine);
        TESTDB_SKIP_UNAVAILABLE(engine);
        LogCapture capture;
        db::Connection* c = freshDatabase(engine);
        // Without this row no unit owns the groups, and the pseudo-units expected below would not
        // be written.
        c->exec(QStringLiteral("INSERT INTO PARAMS (idvek, wk, pk, gk, gt, pt) VALUES (500, '14', '65', '01', '1', '1')"));
        QVERIFY(start());
        // A fresh database lies above the embedded step that once wrote the pseudo-units: both
        // modes get them at a start.
        QCOMPARE(testdb::value(c, QStringLiteral("SELECT COUNT(*) FROM QVDOP WHERE ID_QV >= 90000")).toInt(), 3);
        // The base for comparison is taken after the first start, because that start may add rows
        // of its own.
        const QMap<QString, int> after = rowCounts(c);
        QVERIFY(start());
        QCOMPARE(rowCounts(c), after);
        // On the embedded engine rowCounts() sees only the main database, so the buffer file is
        // checked on its own: every table is there and no start has put a row in it.
        if (engine == QLatin1String("sqlite")) {
            db::Connection b(QStringLiteral("B"));
            b.openSqlite(bufferFile());
            for (const QString& t : bufferTables())
                QCOMPARE(testdb::value(&b, QStringLiteral("SELECT COUNT(*) FROM %1").arg(t)).toInt(), 0);
        }
        QCOMPARE(capture.boxes().count(), 0);
    }
};

TERAVO_TEST_MAIN(TestEveryStartBuffer, Widgets);
#include "tst_every_start_buffer.moc"
