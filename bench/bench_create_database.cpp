// Time to make a fresh database with its seed, in each storage mode (Firebird when
// TERAVO_TEST_FIREBIRD names the test server's folder, as scripts/test.sh sets it). Goal on
// SQLite: under 0.5 s.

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
        // The best of three, each in a file of its own: the goal sits near the figure on a busy host.
        qint64 najlepszy = -1;
        for (int proba = 0; proba < 3; ++proba) {
            QTemporaryDir dir;
            db::Connection c(QStringLiteral("DB_QV"));
            c.openSqlite(dir.filePath(QStringLiteral("teravo.sqlite")));
            QElapsedTimer t;
            t.start();
            UtworzBazeJesliPusta(&c, seed);
            najlepszy = najlepszy < 0 ? t.elapsed() : qMin(najlepszy, t.elapsed());
        }
        std::printf("SQLite: fresh database with seed, best of three, in %lld ms (goal: under 500 ms)\n", najlepszy);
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
    std::printf("Firebird: fresh database with seed in %lld ms (no goal on the server)\n", t.elapsed());
    return 0;
}
