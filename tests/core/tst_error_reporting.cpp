/*
 * Checks how failures turn into log entries and message boxes, by running the reporting routines
 * against a real log file and comparing its text and the boxes that ScriptedResponder recorded.
 * init() gives each test or data row a fresh folder, log path and reporter, and installs that
 * reporter for the free routines; cleanup() uninstalls it before destroying it. Most failures are
 * thrown and then reported from inside a catch block, because the routines read the exception in
 * flight. Others escape from a widget's event handler and arrive through the application object.
 * main() also has a second role: started with --append, the program only writes entries, so that
 * two processes can share one log.
 */
#include "BezPrawAdministratora.h"
#include "ScriptedResponder.h"
#include "TestDatabases.h"
#include "core/errors/Appex.h"
#include "core/errors/RejestrModulow.h"
#include "core/ui/TeravoApplication.h"
#include "core/errors/Wyjatki.h"
#include "core/errors/ZglosBlad.h"
#include "platform/db/connection/Connection.h"
#include "platform/db/connection/DbError.h"
#include "platform/db/datasets/SqlQuery.h"

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QLocale>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QStorageInfo>
#include <QTableView>
#include <QTemporaryDir>
#include <QtTest>

#include <functional>
#include <memory>
#include <stdexcept>

namespace {

// The line of 20 dashes that closes a log entry; noExceptionInFlight matches the same line as
// -{20}.
const QString Kreski = QString(20, QLatin1Char('-'));
// Calls counted by the hook that silentAbort installs. It outlives a single data row, so the test
// sets it back to zero before each one.
int g_zamkniecia = 0;

// A file that cannot be opened reads as an empty string, just like an empty file. Tests that must
// tell a missing log from an empty one use QFile::exists instead.
QString Czytaj(const QString& plik)
{
    QFile f(plik);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

// Stands for a class derived from EAbort. Silence is expected for EAbort itself, while this one
// must be reported as an ordinary error.
class EAbortPochodny : public EAbort {
public:
    using EAbort::EAbort;
    // The log writes this name after "Error.", so the row in silentAbort_data expects exactly this
    // text.
    QString ClassName() const override { return QStringLiteral("EAbortPochodny"); }
};

// Calls the routine inside a catch block of the given exception, as the program's handlers do.
void WObsludze(const std::function<void()>& rzuc, const std::function<void()>& zglos)
{
    // When rzuc returns without throwing, zglos is not called and nothing signals it. A test that
    // depends on the failure has to record the call itself, as engineFaultsInPolish does with
    // rzucil.
    try {
        rzuc();
    } catch (...) {
        // Runs while the exception is still being handled, which is what lets the reporting
        // routines find it without receiving it as an argument.
        zglos();
    }
}

// A widget whose event handler fails with the exception it is given.
class Rzucajacy : public QWidget {
public:
    // The class has no Q_OBJECT macro, so its meta-object is that of QWidget. escapedExceptions
    // relies on this when it expects "Sender.ClassName: QWidget" for an unnamed instance.
    explicit Rzucajacy(std::function<void()> rzuc, QWidget* rodzic = nullptr)
        : QWidget(rodzic), m_rzuc(std::move(rzuc)) {}
    // The first event number Qt leaves to applications, so Qt's own events do not set off the
    // failure.
    static constexpr QEvent::Type Zdarzenie = QEvent::User;

protected:
    bool event(QEvent* e) override
    {
        // The exception leaves event() before QWidget sees the event and travels up through the
        // application's event delivery. Other events are handled as in a plain widget.
        if (e->type() == Zdarzenie)
            m_rzuc();
        return QWidget::event(e);
    }

private:
    // Called anew for each such event, so one widget can fail repeatedly; escapedExceptions sends
    // to the same widget twice.
    std::function<void()> m_rzuc;
};


// One failure of the engine made for real: prepares what it needs in the folder, names the file or
// server the clerk must be told of, then fails.
using Awaria = std::function<void(const QString& katalog, QString* nazwany)>;

// A small SQLite database with one table of a few pages of rows, closed again.
QString PlikZTabela(const QString& plik)
{
    db::Connection c(QStringLiteral("DB_QV"));
    c.openSqlite(plik);
    c.exec(QStringLiteral("CREATE TABLE T (N VARCHAR(60))"));
    // One transaction around the loop makes SQLite commit once instead of after each of the 400
    // inserts.
    c.startTransaction();
    // The text grows with the number: row 0 has 9 * 4 = 36 characters and row 399 has 11 * 4 = 44,
    // within the 60 of the column. Together that is 17160 characters, so the table reaches well
    // past the first 8192 bytes, which the damaged page row needs.
    for (int i = 0; i < 400; ++i)
        c.exec(QStringLiteral("INSERT INTO T (N) VALUES (?)"), {QStringLiteral("wiersz %1 ").arg(i).repeated(4)});
    c.commit();
    // Closed before returning because callers go on to change the file's permissions or overwrite
    // its bytes, and then open it with a connection of their own.
    c.close();
    return plik;
}

// Words of the engines' and the driver's English, and of SQL, no box may hold.
const QStringList kObceSlowa = {"INSERT", "SELECT", "UPDATE", "CREATE", "database", "unable", "attempt", "readonly",
                                "truncation", "network", "I/O", "malformed", "Cannot", "Error while"};

} // namespace

// Qt Test runs the private slots in the order of declaration, with init() and cleanup() around
// each test function and each data row. The *_data slots only fill the tables and run outside that
// pair.
class tst_ErrorReporting : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> m_dir;
    // Owned here, while UstawAppException receives only the raw pointer; it must therefore be
    // uninstalled before it is destroyed or replaced.
    std::unique_ptr<TAppException> m_reporter;
    // Lies inside m_dir and does not exist until something is logged, so its absence proves that
    // nothing was written.
    QString m_log;

    // Reads the file again on each call, so a later call also sees the entries appended since.
    QString Log() const { return Czytaj(m_log); }

private slots:
    void initTestCase()
    {
        // Test mode moves Qt's standard writable locations to separate test folders, and the
        // application name set next becomes part of the path. The file that init() deletes there
        // is thus not one belonging to a user's installation.
        QStandardPaths::setTestModeEnabled(true);
        QCoreApplication::setApplicationName(QStringLiteral("tst_error_reporting"));
        QLocale::setDefault(QLocale::c());
    }

    void init()
    {
        // Assigning the new folder destroys the previous one, together with the files the last
        // test left in it.
        m_dir = std::make_unique<QTemporaryDir>();
        QVERIFY(m_dir->isValid());
        m_log = m_dir->filePath(QStringLiteral("except.log"));
        m_reporter = std::make_unique<TAppException>();
        m_reporter->SetUserName(QStringLiteral("Not Defined"));
        m_reporter->SetErrorLog(m_log);
        // From here on the free routines log through this reporter; withoutReporter shows what
        // they do when none is installed.
        UstawAppException(m_reporter.get());
        // This file lies outside m_dir and would survive from an earlier test or run, so a search
        // for an entry could succeed on old text.
        QFile::remove(QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation) + "/except.log");
    }

    void cleanup()
    {
        // Must come before m_reporter.reset(), otherwise the routines would be left with a pointer
        // to a destroyed reporter.
        UstawAppException(nullptr);
        UstawZamykanieOkienCzekania(nullptr);
        m_reporter.reset();
    }

    void reporterDefaults()
    {
        // A separate object is needed because init() has already changed the user name and log
        // path of m_reporter. The default log is a bare file name without a folder.
        TAppException r;
        QCOMPARE(r.ErrorLog(), QStringLiteral("except.log"));
        QVERIFY(r.Active());
        QVERIFY(r.UserName().isEmpty());
        QVERIFY(r.Comment().isEmpty());
    }

    void entryLayout()
    {
        ScriptedResponder odp;
        // Free space is measured before and after the entry, in units of 1048576 bytes, since the
        // value written in between can only be compared with a range.
        const double wolnePrzed = QStorageInfo(QDir::currentPath()).bytesAvailable() / 1048576.0;
        // Called outside a catch block, so the entry carries no "Error." line and goes from the
        // function name straight to the details.
        ZglosBladSzczegoly(QStringLiteral("x"), QStringLiteral("msg"), QStringLiteral("TdtmMainQV.SetStartData"), false);
        const double wolnePo = QStorageInfo(QDir::currentPath()).bytesAvailable() / 1048576.0;

        const QString wpis = Log();
        const QStringList linie = wpis.split(QLatin1Char('\n'));
        // Guards the at() calls below, which need valid indexes. A full entry here splits into 19
        // pieces: 13 up to the function line and the 6 compared at the end. The first and last are
        // empty because the entry starts and ends with a newline.
        QVERIFY2(linie.size() > 14, qPrintable(wpis));
        QCOMPARE(linie.at(0), QString());
        // Dated the Polish way whatever the computer's locale (the suite runs under the C locale).
        QVERIFY2(QRegularExpression("^\\d\\d\\.\\d\\d\\.\\d{4} \\d\\d:\\d\\d:\\d\\d\r?$").match(linie.at(1)).hasMatch(),
                 qPrintable(linie.at(1)));
        QVERIFY(linie.at(1).startsWith(QDate::currentDate().toString(QStringLiteral("dd.MM.yyyy"))));
        QVERIFY2(QRegularExpression("^O/S: Linux ver. \\d+\\.\\d+ build ").match(linie.at(2)).hasMatch(),
                 qPrintable(linie.at(2)));
        QVERIFY2(QRegularExpression("^RAM: \\d+\\.\\d MB/\\d+\\.\\d MB$").match(linie.at(3)).hasMatch(),
                 qPrintable(linie.at(3)));
        QVERIFY(QRegularExpression("^SWAP: \\d+\\.\\d MB$").match(linie.at(4)).hasMatch());
        QVERIFY(QRegularExpression("^HDD: \\d+\\.\\d MB$").match(linie.at(5)).hasMatch());
        // The free space of the current folder's drive at the entry (others write to it meanwhile).
        const double wolne = linie.at(5).mid(5).chopped(3).toDouble();
        // From "HDD: 5120.4 MB" the first 5 and last 3 characters are cut, leaving 5120.4. With
        // 5000 measured before and 4990 after, values from 4926 to 5064 pass.
        QVERIFY2(wolne >= qMin(wolnePrzed, wolnePo) - 64 && wolne <= qMax(wolnePrzed, wolnePo) + 64, qPrintable(linie.at(5)));
        QCOMPARE(linie.at(6), QString());
        QCOMPARE(linie.at(7), QStringLiteral("Program: ") + QCoreApplication::applicationFilePath());
        QCOMPARE(linie.at(8), QStringLiteral("User: Not Defined"));
        QVERIFY(linie.at(9).startsWith(QStringLiteral("Created forms:")));
        QVERIFY(linie.at(10).startsWith(QStringLiteral("Created modules:")));
        QCOMPARE(linie.at(12), QStringLiteral("Function: TdtmMainQV.SetStartData"));
        // The first argument is logged in parentheses and the message in double quotes, followed
        // by the closing dashes.
        QCOMPARE(linie.mid(13), QStringList({"", "(x)", "MessageDlg: ", "\"msg\"", Kreski, ""}));

        QCOMPARE(odp.count(), 1);
        QCOMPARE(odp.last().tekst, QStringLiteral("msg"));
        QCOMPARE(odp.last().tytul, QStringLiteral("BŁĄD"));
        QCOMPARE(odp.last().przyciski, QList<int>{mrOK});

        // Entries are appended, the comment shows as "Info: ".
        m_reporter->SetComment(QStringLiteral("stanowisko 2"));
        ZglosBladSzczegoly(QString(), QString(), QStringLiteral("F2"));
        // The whole first entry must still stand unchanged at the start, which proves that the log
        // was appended to and not rewritten.
        QVERIFY(Log().startsWith(wpis));
        QVERIFY(Log().mid(wpis.size()).contains(QStringLiteral("\nInfo: stanowisko 2\nUser: Not Defined\n")));
        // The second report had no message and no exception, so it added an entry but no box.
        QCOMPARE(odp.count(), 1);
    }

    // Which routines let a silent abort through and with what.
    void silentAbort_data()
    {
        QTest::addColumn<std::function<void()>>("rzuc");
        QTest::addColumn<std::function<void()>>("zglos");
        // An empty class name means the abort must stay silent; otherwise it is the name expected
        // in the log.
        QTest::addColumn<QString>("klasa");

        const std::function<void()> abort = [] { RaiseAbort(QStringLiteral("przerwano")); };
        const std::function<void()> pochodny = [] { throw EAbortPochodny(QStringLiteral("przerwano")); };
        const auto szczegoly = [] { ZglosBladSzczegoly("x", "msg", "TdtmMainQV.SetStartData", false); };
        // The lambdas are wrapped in std::function because Qt Test stores a value under its own
        // type, which has to match the type of the column.
        QTest::newRow("ZglosBladSzczegoly") << abort << std::function<void()>(szczegoly) << QString();
        QTest::newRow("ZglosWyjatek") << abort << std::function<void()>([] { ZglosWyjatek("F"); }) << QString();
        QTest::newRow("ZglosBladKomunikatInfo")
            << abort << std::function<void()>([] { ZglosBladKomunikatInfo("F", "msg", "x"); }) << QString();
        QTest::newRow("ZglosWyjatekAbort skip")
            << abort << std::function<void()>([] { ZglosWyjatekAbort("F", true); }) << QString();
        // Differs from the row above only in the second argument: true lets the abort pass unseen,
        // false has it reported like an error.
        QTest::newRow("ZglosWyjatekAbort report")
            << abort << std::function<void()>([] { ZglosWyjatekAbort("F", false); }) << "EAbort";
        QTest::newRow("InfoAbort report")
            << abort << std::function<void()>([] { ZglosBladKomunikatInfoAbort("F", "", false, "x"); }) << "EAbort";
        // Uses the same routine as the first row, so the only difference is the class of the
        // exception.
        QTest::newRow("descendant is an error") << pochodny << std::function<void()>(szczegoly) << "EAbortPochodny";
    }

    void silentAbort()
    {
        QFETCH(std::function<void()>, rzuc);
        QFETCH(std::function<void()>, zglos);
        QFETCH(QString, klasa);
        const bool zgloszony = !klasa.isEmpty();
        ScriptedResponder odp;
        g_zamkniecia = 0;
        UstawZamykanieOkienCzekania([] { ++g_zamkniecia; });

        WObsludze(rzuc, zglos);

        // One flag decides all the checks: a silent abort leaves no log file, no box and no call
        // of the hook, while a reported one gives exactly one box and one call.
        QCOMPARE(QFile::exists(m_log), zgloszony);
        QCOMPARE(odp.count(), zgloszony ? 1 : 0);
        QCOMPARE(g_zamkniecia, zgloszony ? 1 : 0);
        if (zgloszony)
            QVERIFY2(Log().contains("\nError." + klasa + ": przerwano\n"), qPrintable(Log()));
    }

    // The exception's text in the log and in the message, by kind of exception.
    void exceptionText_data()
    {
        QTest::addColumn<std::function<void()>>("rzuc");
        // The log and the box are separate columns because they differ: the log adds the class
        // name and ends lines with \n, while the box has the text alone and separates lines with
        // \r\n.
        QTest::addColumn<QString>("wLogu");
        QTest::addColumn<QString>("wKomunikacie");

        QTest::newRow("Exception") << std::function<void()>([] { throw Exception("Zła data"); })
                                   << "Error.Exception: Zła data\n" << "Zła data";
        QTest::newRow("EConvertError") << std::function<void()>([] { throw EConvertError("'x' nie jest liczbą"); })
                                       << "Error.EConvertError: 'x' nie jest liczbą\n" << "'x' nie jest liczbą";
        // An engine error number gets a line of its own in both places, worded "ErrorCode:" in the
        // log and "Error code:" in the box. The layer error in the next row shows no such line.
        QTest::newRow("engine error")
            << std::function<void()>([] { throw db::Error("lock conflict", 335544345); })
            << "Error.EDatabaseError: lock conflict\nErrorCode: 335544345\n"
            << "lock conflict\r\nError code: 335544345";
        QTest::newRow("layer error") << std::function<void()>([] { throw db::KeyViolation(); })
                                     << "Error.EDatabaseError: Duplicate index value. Operation aborted.\n"
                                     << "Duplicate index value. Operation aborted.";
        QTest::newRow("std::exception") << std::function<void()>([] { throw std::out_of_range("indeks"); })
                                        << "Error.std::out_of_range: indeks\n" << "indeks";
        QTest::newRow("RaiseAbstractError") << std::function<void()>([] { RaiseAbstractError("abstrakcyjna"); })
                                            << "Error.EAbstractError: abstrakcyjna\n" << "abstrakcyjna";
    }

    void exceptionText()
    {
        QFETCH(std::function<void()>, rzuc);
        QFETCH(QString, wLogu);
        QFETCH(QString, wKomunikacie);
        ScriptedResponder odp;

        WObsludze(rzuc, [] { ZglosBladKomunikat(QStringLiteral("FQutils.StartTransactionZ"), QStringLiteral("Błąd zapisu")); });
        // The expected error text is joined directly to the function line, so the check fails if
        // anything is written between them.
        QVERIFY2(Log().contains(QStringLiteral("\nFunction: FQutils.StartTransactionZ\n") + wLogu), qPrintable(Log()));
        // For the engine error row this gives "Błąd zapisu\r\n\r\nlock conflict\r\nError code:
        // 335544345": the caller's message, an empty line, then the exception's text.
        QCOMPARE(odp.last().tekst, QStringLiteral("Błąd zapisu\r\n\r\n") + wKomunikacie);

        // With an empty message the exception's text is the whole message.
        WObsludze(rzuc, [] { ZglosWyjatek(QStringLiteral("F")); });
        QCOMPARE(odp.count(), 2);
        QCOMPARE(odp.last().tekst, wKomunikacie);
        // TekstWyjatku is called inside the handler because outside one it returns an empty
        // string, as noExceptionInFlight shows.
        WObsludze(rzuc, [&] { QCOMPARE(TekstWyjatku(), wKomunikacie); });
    }

    // The engine's failures the clerk can act on reach him as a Polish sentence naming the file or
    // the server and saying what to do; the statement and the engine's words go to the log only.
    void engineFaultsInPolish_data()
    {
        QTest::addColumn<QString>("engine");
        // The failures are stored as functions and run later, inside the test. The folder is a
        // parameter because init() creates it only after this table has been filled.
        QTest::addColumn<Awaria>("awaria");
        QTest::addColumn<QString>("zdanie");
        QTest::addColumn<QString>("wLogu");

        QTest::newRow("sqlite read-only file")
            << "sqlite"
            << Awaria([](const QString& k, QString* nazwany) {
                   const QString plik = PlikZTabela(k + "/tylko_odczyt.sqlite");
                   // The write protection comes after the table is filled. Should QVERIFY fail, it
                   // leaves only this lambda, nothing is thrown, and the test then fails on rzucil
                   // as well.
                   QVERIFY(QFile::setPermissions(plik, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
                   *nazwany = plik;
                   // On Linux, permission bits alone do not hold back root. The object is made
                   // after the file has been prepared and before the connection, and so it
                   // outlives the connection.
                   BezPrawAdministratora bezPraw;
                   db::Connection c(QStringLiteral("DB_QV"));
                   c.openSqlite(plik);
                   // SQLite can open a write-protected file and refuses at the first write, so the
                   // row needs an INSERT and not just an open.
                   c.exec(QStringLiteral("INSERT INTO T (N) VALUES (?)"), {QStringLiteral("nowy")});
               })
            << "jest tylko do odczytu: program nie może zapisać w nim zmian." << "readonly database";
        QTest::newRow("sqlite data folder missing")
            << "sqlite"
            << Awaria([](const QString& k, QString* nazwany) {
                   *nazwany = k + "/brak/teravo.sqlite";
                   db::Connection c(QStringLiteral("DB_QV"));
                   // SQLite creates a missing file but not a missing folder, and "brak" was not
                   // created. The name is stored beforehand because nothing after the throw would
                   // run.
                   c.openSqlite(*nazwany);
               })
            << "Brak dostępu do pliku bazy danych" << "unable to open database file";
        QTest::newRow("sqlite data folder closed")
            << "sqlite"
            << Awaria([](const QString& k, QString* nazwany) {
                   QVERIFY(QDir(k).mkdir("zamkniety"));
                   *nazwany = PlikZTabela(k + "/zamkniety/teravo.sqlite");
                   // The database is made first and the folder closed afterwards, so the file does
                   // exist but cannot be reached.
                   QVERIFY(QFile::setPermissions(k + "/zamkniety", QFile::Permissions()));
                   BezPrawAdministratora bezPraw;
                   db::Connection c(QStringLiteral("DB_QV"));
                   c.openSqlite(*nazwany);
                   c.exec(QStringLiteral("SELECT COUNT(*) FROM T"));
               })
            << "Brak dostępu do pliku bazy danych" << "unable to open database file";
        QTest::newRow("sqlite damaged page")
            << "sqlite"
            << Awaria([](const QString& k, QString* nazwany) {
                   *nazwany = PlikZTabela(k + "/uszkodzona.sqlite");
                   QFile f(*nazwany);
                   QVERIFY(f.open(QIODevice::ReadWrite));
                   // With 4096-byte pages this overwrites the second page, bytes 4096 to 8191. The
                   // first page keeps the file header and the schema, so the file still passes for
                   // a database and table T is still found.
                   QVERIFY(f.seek(4096));
                   f.write(QByteArray(4096, 'x'));
                   f.close();
                   db::Connection c(QStringLiteral("DB_QV"));
                   c.openSqlite(*nazwany);
                   db::SqlQuery q(&c);
                   // MAX(N) has no index to use, so the query has to read all the rows and comes
                   // upon the damaged page.
                   q.SetSQL(QStringLiteral("SELECT COUNT(*) AS ILE, MAX(N) AS NAJ FROM T"));
                   q.Open();
               })
            << "jest uszkodzony lub nie jest bazą programu. Zakończ pracę programu na wszystkich komputerach i odtwórz "
               "bazę z ostatniej kopii zapasowej."
            << "malformed";
        QTest::newRow("server path names no database")
            << "firebird"
            << Awaria([](const QString&, QString* nazwany) {
                   db::FirebirdSettings s = testdb::firebirdSettings(qEnvironmentVariable("TERAVO_TEST_FIREBIRD") + "/brak.fdb");
                   *nazwany = s.path;
                   db::Connection c(QStringLiteral("DB_QV"));
                   c.openFirebird(s);
               })
            << "Serwer baz danych „localhost” nie ma bazy danych" << "I/O error during";
        QTest::newRow("garbage server path")
            << "firebird"
            << Awaria([](const QString&, QString* nazwany) {
                   // A path with spaces, wildcards and Polish letters must lead to the same
                   // sentence as a well-formed path to a missing database, and be quoted in it
                   // unchanged.
                   db::FirebirdSettings s = testdb::firebirdSettings(QStringLiteral("śmieci ?*| ścieżka"));
                   *nazwany = s.path;
                   db::Connection c(QStringLiteral("DB_QV"));
                   c.openFirebird(s);
               })
            << "Serwer baz danych „localhost” nie ma bazy danych" << "I/O error during";
        QTest::newRow("server host does not answer")
            << "firebird"
            << Awaria([](const QString&, QString* nazwany) {
                   db::FirebirdSettings s = testdb::firebirdSettings(QStringLiteral("/dane/teravo.fdb"));
                   // A port nothing listens on: refused at once, as by a computer without the server.
                   s.host = QStringLiteral("127.0.0.1/1");
                   *nazwany = s.host;
                   db::Connection c(QStringLiteral("DB_QV"));
                   c.openFirebird(s);
               })
            << "nie odpowiada. Sprawdź, czy komputer serwera jest włączony" << "network request to host";
        QTest::newRow("over-long value on the server")
            << "firebird"
            << Awaria([](const QString&, QString* nazwany) {
                   std::unique_ptr<db::Connection> c = testdb::open(QStringLiteral("firebird"));
                   *nazwany = c->filePath();
                   c->exec(QStringLiteral("CREATE TABLE T (N VARCHAR(100))"));
                   // 600 characters, 1200 bytes in UTF-8, go into a column of 100. The box must
                   // state the limit of the column, 100.
                   c->exec(QStringLiteral("INSERT INTO T (N) VALUES (?)"), {QString(600, QChar(u'ż'))});
               })
            << "(największa dozwolona długość: 100). Skróć go i zapisz ponownie." << "string right truncation";
    }

    void engineFaultsInPolish()
    {
        QFETCH(QString, engine);
        QFETCH(Awaria, awaria);
        QFETCH(QString, zdanie);
        QFETCH(QString, wLogu);
        // Stands before any box or failure is set up, so a row whose engine is not available is
        // skipped and not failed.
        TESTDB_SKIP_UNAVAILABLE(engine);
        ScriptedResponder odp;
        QString nazwany;
        // Set only in the handler; it tells a real failure from an awaria that returned quietly.
        bool rzucil = false;
        WObsludze([&] { awaria(m_dir->path(), &nazwany); },
                  [&] {
                      rzucil = true;
                      ZglosBladKomunikat(QStringLiteral("TdtmMainQV.SetStartData"), QStringLiteral("Błąd zapisu."));
                  });
        QVERIFY(rzucil);
        QVERIFY(!nazwany.isEmpty());
        QCOMPARE(odp.count(), 1);
        const QString tekst = odp.last().tekst;
        QVERIFY2(tekst.startsWith(QStringLiteral("Błąd zapisu.\r\n\r\n")), qPrintable(tekst));
        QVERIFY2(tekst.contains(zdanie), qPrintable(tekst));
        // The name must touch a quotation mark on one side, either right after the opening one or
        // right before the closing one, so the quotes may hold something more beside it.
        QVERIFY2(tekst.contains(QStringLiteral("„") + nazwany) || tekst.contains(nazwany + QStringLiteral("”")), qPrintable(tekst));
        // The search ignores case and covers the whole box, including the path quoted in it. File
        // names used by the rows must therefore be free of these words too.
        for (const QString& slowo : kObceSlowa)
            QVERIFY2(!tekst.contains(slowo, Qt::CaseInsensitive), qPrintable(slowo + ": " + tekst));
        const QString log = Log();
        QVERIFY2(log.contains(QStringLiteral("\nError.EDatabaseError: ")), qPrintable(log));
        QVERIFY2(log.contains(wLogu, Qt::CaseInsensitive), qPrintable(log));
        // The log repeats the box word for word in double quotes, so an entry can be matched with
        // what the clerk saw.
        QVERIFY2(log.contains(QStringLiteral("\"") + tekst + QStringLiteral("\"")), qPrintable(log));
    }

    void noExceptionInFlight()
    {
        ScriptedResponder odp;
        QCOMPARE(TekstWyjatku(), QString());
        ZglosWyjatek(QStringLiteral("TfrmMain.FormCreate"));
        // Without an exception and without a message there is nothing to show, yet the entry is
        // still written.
        QCOMPARE(odp.count(), 0);
        QVERIFY(Log().contains(QStringLiteral("\nFunction: TfrmMain.FormCreate\n\n") + Kreski));
        QVERIFY(!Log().contains(QStringLiteral("Error.")));

        // Nothing but the state of the program: still an entry, still no box.
        QFile::remove(m_log);
        m_reporter->ReportError(QString(), QString(), QString());
        QCOMPARE(odp.count(), 0);
        // With an empty function name no "Function:" line appears. The pattern allows one line of
        // any content after the modules, then an empty line, the dashes and the end of the file.
        QVERIFY(QRegularExpression("User: Not Defined\nCreated forms:[^\n]*\nCreated modules:[^\n]*\n[^\n]*\n\n-{20}\n$")
                    .match(Log()).hasMatch());
    }

    void dopiszDoWyjatku()
    {
        try {
            try {
                throw Exception(QStringLiteral("brak tabeli"));
            } catch (Exception& e) {
                // The exception is caught by non-const reference and rethrown with a bare throw,
                // so the outer handler receives the same, extended object and not a copy made
                // earlier.
                DopiszDoWyjatku(e, QStringLiteral("TdtmMainQV.OpenStartDATA"));
                throw;
            }
        } catch (const Exception& e) {
            QCOMPARE(e.Message(), QStringLiteral("brak tabeli\r\nTdtmMainQV.OpenStartDATA"));
            // what() has to follow the change as well, as UTF-8, for code that knows only
            // std::exception.
            QCOMPARE(QString::fromUtf8(e.what()), e.Message());
        }
    }

    void withoutReporter()
    {
        UstawAppException(nullptr);
        ScriptedResponder odp;
        WObsludze([] { throw Exception("dysk pełny"); }, [] { ZglosBladKomunikat("TdtmMainQV.SetStartData", "Nie zapisano."); });
        QCOMPARE(odp.count(), 1);
        // With no log to hold it, the function name goes into the box, in parentheses after the
        // exception's text.
        QCOMPARE(odp.last().tekst, QStringLiteral("Nie zapisano.\r\n\r\ndysk pełny\r\n\r\n(TdtmMainQV.SetStartData)"));
        QCOMPARE(odp.last().flagi, 0x4002);
        QCOMPARE(odp.last().tytul, QStringLiteral("BŁĄD"));

        // Details without a message give no box, and without a reporter no entry either.
        ZglosBladSzczegoly(QStringLiteral("x"), QString(), QString());
        QCOMPARE(odp.count(), 1);
        QVERIFY(!QFile::exists(m_log));
    }

    void inactiveReporterOnlyShows()
    {
        ScriptedResponder odp;
        m_reporter->SetActive(false);
        // The details "x" and the function "F" do not reach the box; an inactive reporter shows
        // the message alone.
        m_reporter->ReportError(QStringLiteral("x"), QStringLiteral("Nie można otworzyć tabeli."), QStringLiteral("F"));
        QCOMPARE(odp.count(), 1);
        QCOMPARE(odp.last().tekst, QStringLiteral("Nie można otworzyć tabeli."));
        QVERIFY(!QFile::exists(m_log));
    }

    void missingFolderGoesToFallback()
    {
        ScriptedResponder odp;
        const QString zapasowy = TAppException::ZapasowyErrorLog();
        m_reporter->SetErrorLog(m_dir->filePath(QStringLiteral("brak/except.log")));
        ZglosBladSzczegoly(QStringLiteral("pierwszy"), QString(), QStringLiteral("F"));
        // The reporter replaces its own log path, so later entries go to the fallback without
        // another attempt at the first folder.
        QCOMPARE(m_reporter->ErrorLog(), zapasowy);

        // The folder appearing later does not move the log back.
        QVERIFY(QDir(m_dir->path()).mkdir(QStringLiteral("brak")));
        ZglosBladSzczegoly(QStringLiteral("drugi"), QString(), QStringLiteral("F"));
        const QString log = Czytaj(zapasowy);
        QVERIFY(log.contains(QStringLiteral("\n(pierwszy)\n")));
        QVERIFY(log.contains(QStringLiteral("\n(drugi)\n")));
        QVERIFY(!QFile::exists(m_dir->filePath(QStringLiteral("brak/except.log"))));
        // None of the reports had a message, so moving to the fallback log is not announced by a
        // box.
        QCOMPARE(odp.count(), 0);

        // A bare file name has no folder part either.
        TAppException domyslny;
        // The default "except.log" is also replaced on the first write, and this entry joins the
        // two already in the fallback file.
        domyslny.WriteErrorLog(QStringLiteral("trzeci"));
        QCOMPARE(domyslny.ErrorLog(), zapasowy);
        QVERIFY(Czytaj(zapasowy).contains(QStringLiteral("\ntrzeci\n")));
    }

    void unwritableLogKeepsTheMessage()
    {
        ScriptedResponder odp;
        // A folder with the log's name makes opening the file fail. The parent folder does exist,
        // so this is not the case that switches to the fallback log.
        QVERIFY(QDir(m_dir->path()).mkdir(QStringLiteral("except.log")));
        ZglosBladSzczegoly(QStringLiteral("x"), QStringLiteral("Nie zapisano danych."), QStringLiteral("F"));
        // The failed write and the original message share one box, so the user does not lose the
        // message.
        QCOMPARE(odp.count(), 1);
        QCOMPARE(odp.last().flagi, 0x4002);
        QCOMPARE(odp.last().tytul, QStringLiteral("BŁĄD"));
        const QString t = odp.last().tekst;
        QVERIFY2(t.startsWith(QStringLiteral("Uwaga: nie powiodła się próba zapisu treści wyjątku/błędu: \r\n"
                                             "Nie zapisano danych.\r\n\r\ndo pliku: \r\n")
                              + m_log + QStringLiteral("\r\n\r\nz powodu błędu: \r\n")),
                 qPrintable(t));
        // The phrase searched for is 18 characters long, line break included, so the check demands
        // that some reason follows it.
        QVERIFY(t.size() > t.indexOf(QStringLiteral("z powodu błędu: \r\n")) + 18);

        // WriteErrorLog itself throws; turning that failure into a box happens above it, in the
        // reporting call tested before.
        QVERIFY_THROWS_EXCEPTION(Exception, m_reporter->WriteErrorLog(QStringLiteral("r")));
    }

    void formsModulesAndActiveControl()
    {
        ScriptedResponder odp;
        QWidget okno;
        okno.setObjectName(QStringLiteral("frmMain"));
        auto* edycja = new QLineEdit(&okno);
        edycja->setObjectName(QStringLiteral("edtRok"));
        // This window is never shown, and the expected list of forms names only frmMain.
        QWidget ukryte;
        ukryte.setObjectName(QStringLiteral("frmUkryte"));
        okno.show();
        okno.activateWindow();
        // Keyboard focus takes effect only in an active window, and activation may come later, so
        // both are waited for before the entry is made.
        QVERIFY(QTest::qWaitForWindowActive(&okno));
        edycja->setFocus();
        QTRY_COMPARE(QApplication::focusWidget(), edycja);

        QObject modul1, modul2;
        modul1.setObjectName(QStringLiteral("dtmMainQV"));
        modul2.setObjectName(QStringLiteral("dtmRaporty"));
        RejestrModulow::Zarejestruj(&modul1);
        RejestrModulow::Zarejestruj(&modul2);
        {
            // Destroyed at the end of this block while still registered. The entry below must not
            // name it, so the registry has to drop a module that dies without Wyrejestruj.
            QObject krotki;
            krotki.setObjectName(QStringLiteral("dtmKrotki"));
            RejestrModulow::Zarejestruj(&krotki);
        }
        ZglosBladSzczegoly(QString(), QString(), QStringLiteral("F"));
        RejestrModulow::Wyrejestruj(&modul2);
        ZglosBladSzczegoly(QString(), QString(), QStringLiteral("G"));
        RejestrModulow::Wyrejestruj(&modul1);

        const QString log = Log();
        QVERIFY2(log.contains(QStringLiteral("\nCreated forms: frmMain\nCreated modules: dtmMainQV, dtmRaporty\n"
                                             "Active control: edtRok (owner/parent: frmMain)\nFunction: F\n")),
                 qPrintable(log));
        // The line must end right after dtmMainQV, which proves that dtmRaporty has gone from the
        // list.
        QVERIFY(log.contains(QStringLiteral("\nCreated modules: dtmMainQV\nActive control: edtRok")));
    }

    // Exceptions escaping event handlers reach the reporter through the application object.
    void escapedExceptions()
    {
        // Works because main() creates a TeravoApplication; with a plain QApplication the cast
        // would give null.
        auto* app = qobject_cast<TeravoApplication*>(qApp);
        QVERIFY(app);
        ScriptedResponder odp;
        app->UstawObslugeWyjatkow(m_reporter.get());

        Rzucajacy nazwany([] { throw db::Error("connection lost", 335544721); });
        nazwany.setObjectName(QStringLiteral("frmSprawozdanie"));
        QEvent e(Rzucajacy::Zdarzenie);
        // The exception must not come out of sendEvent; the event counts as not handled.
        QCOMPARE(QCoreApplication::sendEvent(&nazwany, &e), false);
        // An exception that escaped a handler has no function name, so the entry names the object
        // that was receiving the event.
        QVERIFY2(Log().contains(QStringLiteral("\nSender.Name: frmSprawozdanie\n"
                                               "Error.EDatabaseError: connection lost\nErrorCode: 335544721\n")),
                 qPrintable(Log()));
        QCOMPARE(odp.count(), 1);
        QCOMPARE(odp.last().tytul, QStringLiteral("BŁĄD"));
        QCOMPARE(odp.last().tekst, QStringLiteral("connection lost\r\nError code: 335544721"));

        QFile::remove(m_log);
        Rzucajacy bezNazwy([] { throw std::runtime_error("x"); });
        QCoreApplication::sendEvent(&bezNazwy, &e);
        QVERIFY(Log().contains(QStringLiteral("\nSender.ClassName: QWidget\n")));

        // Typing errors in a grid's editor are shown, not logged; an abort is silent.
        QFile::remove(m_log);
        QTableView siatka;
        // The editor is a child of the grid's viewport and lives on the stack. Declared after the
        // grid, it is destroyed first and leaves its parent in time; in the opposite order the
        // grid would delete it as well.
        Rzucajacy edytor([] { throw EConvertError("'1,2,3' is not a valid floating point value"); }, siatka.viewport());
        QCoreApplication::sendEvent(&edytor, &e);
        Rzucajacy przerwany([] { RaiseAbort(QString()); });
        QCoreApplication::sendEvent(&przerwany, &e);
        // Three boxes: the named widget, the unnamed one and the grid's editor. The abort added
        // none.
        QCOMPARE(odp.count(), 3);
        QCOMPARE(odp.last().tekst, QStringLiteral("'1,2,3' is not a valid floating point value"));
        QVERIFY(!QFile::exists(m_log));

        // Inactive: only shown.
        m_reporter->SetActive(false);
        QCoreApplication::sendEvent(&nazwany, &e);
        QCOMPARE(odp.count(), 4);
        QVERIFY(!QFile::exists(m_log));
        // The application holds the same raw pointer, so it is cleared before cleanup() destroys
        // the reporter.
        app->UstawObslugeWyjatkow(nullptr);
    }

    void concurrentAppendsLoseNothing()
    {
        const int wpisow = 300;
        QList<QProcess*> procesy;
        for (int i = 0; i < 2; ++i) {
            auto* p = new QProcess(this);
            QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
            env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
            p->setProcessEnvironment(env);
            // Starts this same program again. With the program name the four arguments make argc
            // 5, the count main() looks for.
            p->start(QCoreApplication::applicationFilePath(),
                     {QStringLiteral("--append"), m_log, QString::number(wpisow), QString::number(i)});
            procesy.append(p);
        }
        // Both processes were started in the loop above, so they write at the same time; waiting
        // for them one after the other does not put their work in sequence.
        for (QProcess* p : procesy) {
            QVERIFY(p->waitForFinished(60000));
            QCOMPARE(p->exitCode(), 0);
        }
        const QString log = Log();
        // Looks for each entry by its last lines standing together, for example "wpis 1/299"
        // between the user line and the dashes, so an entry broken up by the other process would
        // fail.
        for (int i = 0; i < 2; ++i)
            for (int n = 0; n < wpisow; ++n)
                QVERIFY(log.contains(QStringLiteral("\nUser: Not Defined\nwpis %1/%2\n%3\n").arg(i).arg(n).arg(Kreski)));
        // Counts the entry headings: 2 * 300 = 600, so nothing was written twice.
        QCOMPARE(log.count(QStringLiteral("\nO/S: ")), 2 * wpisow);
    }
};

int main(int argc, char** argv)
{
    // The arguments are the log path, the number of entries and the number of the process. Any
    // other command line goes to Qt Test untouched.
    if (argc == 5 && qstrcmp(argv[1], "--append") == 0) {
        // A second computer appending to the shared log.
        TeravoApplication app(argc, argv);
        TAppException r;
        r.SetErrorLog(QString::fromLocal8Bit(argv[2]));
        r.SetUserName(QStringLiteral("Not Defined"));
        // With 300 and process 1 this writes "wpis 1/0" to "wpis 1/299", the texts
        // concurrentAppendsLoseNothing looks for.
        for (int n = 0, ile = atoi(argv[3]); n < ile; ++n)
            r.WriteErrorLog(QStringLiteral("wpis %1/%2").arg(QString::fromLatin1(argv[4])).arg(n));
        return 0;
    }
    // Created by hand because escapedExceptions needs this class as the application object, and
    // before the tests because widgets cannot exist without one.
    TeravoApplication app(argc, argv);
    tst_ErrorReporting test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_error_reporting.moc"
