// Time to make a fresh database with its seed, in each storage mode (Firebird when
// TERAVO_TEST_FIREBIRD names the test server's folder, as scripts/test.sh sets it).

#include "schema/creation/DaneStartowe.h"
#include "schema/creation/TworzenieBazy.h"

#include "BenchFirebird.h"
#include "platform/db/connection/Connection.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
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
    const std::optional<db::FirebirdSettings> baza = PustaBazaFirebird(QStringLiteral("bench-create.fdb"));
    if (!baza)
        return 0;
    const db::FirebirdSettings& s = *baza;
    db::Connection c(QStringLiteral("DB_QV"));
    c.openFirebird(s);
    QElapsedTimer t;
    t.start();
    UtworzBazeJesliPusta(&c, seed);
    std::printf("Firebird: fresh database with seed in %lld ms\n", t.elapsed());
    return 0;
}
