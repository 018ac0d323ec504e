// Time to make a fresh database with its seed, in each storage mode (Firebird when
// TERAVO_TEST_FIREBIRD names the test server's folder, as scripts/test.sh sets it).

#include "schema/creation/DaneStartowe.h"
#include "schema/creation/TworzenieBazy.h"

#include "platform/db/Connection.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>

#include <cstdio>

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    const QString seed = KatalogDanychProgramu() + QStringLiteral("/seed");
    {
        QTemporaryDir dir;
        db::Connection c(QStringLiteral("DB_QV"));
        c.openSqlite(dir.filePath(QStringLiteral("teravo.sqlite")));
        QElapsedTimer t;
        t.start();
        UtworzBazeJesliPusta(&c, seed);
        std::printf("SQLite: fresh database with seed in %lld ms\n", t.elapsed());
    }
    const QString folder = qEnvironmentVariable("TERAVO_TEST_FIREBIRD");
    if (folder.isEmpty()) {
        std::printf("Firebird: skipped (TERAVO_TEST_FIREBIRD not set)\n");
        return 0;
    }
    const QString path = QDir(folder).filePath(QStringLiteral("bench-create.fdb"));
    QFile::remove(path);
    QProcess isql;
    isql.start(QStringLiteral("isql-fb"), {QStringLiteral("-q")});
    isql.waitForStarted();
    isql.write(QStringLiteral("CREATE DATABASE 'localhost:%1' USER '%2' PASSWORD '%3' PAGE_SIZE 16384 DEFAULT CHARACTER SET WIN1250 "
                              "COLLATION PXW_PLK;\nquit;\n")
                   .arg(path, qEnvironmentVariable("TERAVO_TEST_FIREBIRD_USER"), qEnvironmentVariable("TERAVO_TEST_FIREBIRD_PASSWORD"))
                   .toUtf8());
    isql.closeWriteChannel();
    isql.waitForFinished();
    db::FirebirdSettings s;
    s.path = path;
    s.user = qEnvironmentVariable("TERAVO_TEST_FIREBIRD_USER");
    s.password = qEnvironmentVariable("TERAVO_TEST_FIREBIRD_PASSWORD");
    db::Connection c(QStringLiteral("DB_QV"));
    c.openFirebird(s);
    QElapsedTimer t;
    t.start();
    UtworzBazeJesliPusta(&c, seed);
    std::printf("Firebird: fresh database with seed in %lld ms\n", t.elapsed());
    return 0;
}
