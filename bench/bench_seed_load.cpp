// How long a fresh embedded database takes to receive the seed dictionaries of data/seed: five runs,
// each into a new SQLite file whose tables follow the files' headers. Prints every run and the best
// (goal: well under a second).

#include "platform/db/connection/Connection.h"
#include "schema/creation/DaneStartowe.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>

namespace {

void utworzTabele(db::Connection& baza, const QDir& seed)
{
    for (const QFileInfo& plik : seed.entryInfoList({QStringLiteral("*.csv")}, QDir::Files)) {
        QFile f(plik.filePath());
        if (!f.open(QIODevice::ReadOnly))
            continue;
        const QStringList kolumny = QString::fromUtf8(f.readLine()).trimmed().split(QLatin1Char(';'));
        // Named as the loader names it: the file name up to its first dot, since several files may
        // fill one table ("S_BILANSPOZ.BILJ.csv").
        baza.exec(QStringLiteral("CREATE TABLE IF NOT EXISTS %1 (%2 VARCHAR(600))")
                      .arg(plik.fileName().section(QLatin1Char('.'), 0, 0), kolumny.join(QStringLiteral(" VARCHAR(600), "))));
    }
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QDir seed(QDir(KatalogDanychProgramu()).filePath(QStringLiteral("seed")));
    QTemporaryDir folder;
    double najlepszy = 1e9;
    for (int run = 1; run <= 5; ++run) {
        db::Connection baza(QStringLiteral("DB_QV"));
        baza.openSqlite(folder.filePath(QStringLiteral("seed%1.sqlite").arg(run)));
        utworzTabele(baza, seed);
        QElapsedTimer t;
        t.start();
        const int wiersze = ZaladujDaneStartowe(&baza, seed.path());
        const double ms = double(t.nsecsElapsed()) / 1e6;
        najlepszy = std::min(najlepszy, ms);
        std::printf("run %d: %d rows in %.1f ms\n", run, wiersze, ms);
    }
    std::printf("best: %.1f ms (goal: well under 1000 ms)\n", najlepszy);
    return 0;
}
