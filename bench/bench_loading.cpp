// Taking unit archives from a folder to the database as originals: 500 unit archives of the
// fixture writer's corpus (an Rb-27S of 250 and an Rb-28S of 750 rows each, about 500,000 rows in
// all), written once and not timed, each recognised, unpacked, read into the buffer with the buffer
// tests, matched and loaded through WczytajWszystkieDoBazy with scripted answers. Beside it the
// rows the loads stored (headers, current-version rows, parameters, signatories, position rows and
// chapter sums) go into an empty copy of the database by one bare prepared insert per table in one
// transaction. Prints per storage mode the end-to-end time and the loading calls' time against the
// bare inserts (goals on SQLite: at most 3 and at most 1.3). TERAVO_BENCH_UNITS sets another
// number of units; the server mode runs when TERAVO_TEST_FIREBIRD names the test server.

#include "ArchiwaJednostek.h"
#include "BenchWczytanie.h"
#include "ScriptedResponder.h"
#include "StanowiskoImportu.h"
#include "TestDatabases.h"

#include "core/services/Konfiguracja.h"
#include "framework/store/KonfiguracjaSzkieletu.h"
#include "intake/import/RozpoznaniePliku.h"
#include "intake/import/dtmUnArchQV.h"

#include "platform/db/Connection.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QSettings>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>

#include <cstdio>

namespace {

const char* const kTabele[] = {"QVSPRAWOZD", "QVSPRAWAKT", "QVSPRAWOZDPARAMS", "QVSPRAWOZDPODPISY",
                               "QVD2",       "QVW2",       "QVD2SUM",          "QVW2SUM"};

qint64 Ile(db::Connection* baza, const QString& tabela)
{
    QSqlQuery q = baza->exec(QStringLiteral("SELECT COUNT(*) FROM %1").arg(tabela));
    return q.next() ? q.value(0).toLongLong() : 0;
}

int Pomiar(const QString& engine, const QList<fixtury::Wynik>& archiwa, const QString& folder)
{
    std::printf("\n%s\n", qPrintable(engine));
    if (engine == QLatin1String("firebird") && !testdb::firebirdConfigured()) {
        std::printf("  skipped (TERAVO_TEST_FIREBIRD not set)\n");
        return 0;
    }
    StanowiskoImportu s(engine);
    QTemporaryDir robocze;
    TKonfiguracja konfiguracja;
    konfiguracja.PathTemp = robocze.filePath(QStringLiteral("temp"));
    konfiguracja.PathArchZIP = robocze.filePath(QStringLiteral("ArchZIP"));
    QDir().mkpath(konfiguracja.PathTemp);
    UstawKonfiguracjeSzkieletu(&konfiguracja);
    const fixtury::Opis opis = fixtury::OpisKorpusu(int(archiwa.size()), false);
    fixtury::WypelnijRejestry(opis, s.Baza());
    s.UstawOkres(opis.rok, opis.okres);

    int wynik = 0;
    qint64 calosc = 0, ladowanie = 0;
    // Cumulative: recognised, unpacked, read, matched.
    qint64 fazy[4] = {0, 0, 0, 0};
    {
        ScriptedResponder odpowiedzi({}, mrTak);
        TdtmUnArchQV modul;
        QElapsedTimer zegar, zegarLadowania;
        for (const fixtury::Wynik& a : archiwa) {
            zegar.start();
            TWczytywanyPlik plik;
            plik.Nazwa = a.nazwa;
            plik.Katalog = folder;
            if (!RozpoznajPlik(plik, modul)) {
                std::fprintf(stderr, "  %s not recognised\n", qPrintable(a.nazwa));
                wynik = 2;
                break;
            }
            modul.PlikKreatora = &plik;
            fazy[0] += zegar.nsecsElapsed();
            modul.RozpakujArchiwum(folder, plik.Nazwa);
            fazy[1] += zegar.nsecsElapsed();
            modul.WczytajDoBufora(QStringLiteral("X") + a.nazwa.mid(1, a.nazwa.size() - 5) + QStringLiteral(".DBF"), false);
            fazy[2] += zegar.nsecsElapsed();
            modul.Dopas_PrzepiszQVDoMem();
            modul.ZatwierdzDopasowanie();
            fazy[3] += zegar.nsecsElapsed();
            zegarLadowania.start();
            const bool ok = modul.WczytajWszystkieDoBazy();
            ladowanie += zegarLadowania.nsecsElapsed();
            calosc += zegar.nsecsElapsed();
            modul.PlikKreatora = nullptr;
            if (!ok) {
                std::fprintf(stderr, "  %s not loaded: %s\n", qPrintable(a.nazwa), qPrintable(odpowiedzi.last().tekst));
                wynik = 2;
                break;
            }
        }
    }
    UstawKonfiguracjeSzkieletu(nullptr);

    qint64 zapisane = 0;
    for (const char* t : kTabele) {
        const qint64 n = Ile(s.Baza(), QLatin1String(t));
        std::printf("  %-20s %8lld rows\n", t, n);
        zapisane += n;
    }
    std::unique_ptr<db::Connection> kopia = KopiaBazyWzorcowej(engine, QStringLiteral("KOPIA"));
    qint64 wstawione = 0;
    QStringList tabele;
    for (const char* t : kTabele)
        tabele << QLatin1String(t);
    const qint64 wprost = bench_wczytanie::WstawWprost(s.Baza(), kopia.get(), tabele, &wstawione);
    const bool sqlite = engine == QLatin1String("sqlite");
    std::printf("  recognition %.3f s, unpacking %.3f s, reading %.3f s, matching %.3f s\n", fazy[0] / 1e9, (fazy[1] - fazy[0]) / 1e9,
                (fazy[2] - fazy[1]) / 1e9, (fazy[3] - fazy[2]) / 1e9);
    std::printf("  end to end:    %.3f s\n  loading calls: %.3f s\n  bare inserts:  %.3f s (%lld rows)\n"
                "  end to end / bare:    %.2f%s\n  loading calls / bare: %.2f%s\n",
                calosc / 1e9, ladowanie / 1e9, wprost / 1e9, wstawione, double(calosc) / double(wprost), sqlite ? " (goal: at most 3)" : "",
                double(ladowanie) / double(wprost), sqlite ? " (goal: at most 1.3)" : "");
    return zapisane == wstawione ? wynik : 2;
}

} // namespace

int main(int argc, char* argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir folder;
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, folder.filePath(QStringLiteral("rejestr")));
    const int ile = qEnvironmentVariableIsEmpty("TERAVO_BENCH_UNITS") ? 500 : qEnvironmentVariableIntValue("TERAVO_BENCH_UNITS");
    std::printf("writing %d unit archives...\n", ile);
    const QString korpus = folder.filePath(QStringLiteral("korpus"));
    const QList<fixtury::Wynik> archiwa = fixtury::ZapiszKorpus(korpus, ile, false);
    int wynik = 0;
    for (const char* engine : {"sqlite", "firebird"})
        wynik = std::max(wynik, Pomiar(QLatin1String(engine), archiwa, QDir(korpus).filePath(QStringLiteral("jednostki"))));
    return wynik;
}
