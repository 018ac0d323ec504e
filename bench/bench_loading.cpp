// Taking unit archives from a folder to the database as originals: 500 unit archives of the
// fixture writer's corpus (an Rb-27S of 250 and an Rb-28S of 750 rows each, about 500,000 rows in
// all), written once and not timed, each recognised, unpacked, read into the buffer with the buffer
// tests, matched and loaded through WczytajWszystkieDoBazy with scripted answers. Beside it the
// rows the loads stored (headers, current-version rows, parameters, signatories, position rows and
// chapter sums) go into an empty copy of the database by one bare prepared insert per table, each
// load's rows in a transaction of their own, committed as the program commits every load; on SQLite
// 32 rows a statement, as the program's reading and sums write there. Prints per storage mode the
// end-to-end time and the loading calls' time against the bare inserts (goals on SQLite: at most 3
// and at most 1.3; beside them, with no goal, the same against the bare inserts in one transaction
// and, on SQLite, against bare inserts of a row a statement), and the resident set every hundred
// archives with its peak at the end against the peak after the first hundred (goal: at most 1.05,
// the database's page cache filling up to its bound aside). The times are the best of three rounds
// on SQLite, the loads and the bare inserts by turns, each into a fresh database; one round on the
// server, whose bare inserts take minutes; the resident set is the first round's. TERAVO_BENCH_UNITS
// sets another number of units; the server mode runs when TERAVO_TEST_FIREBIRD names the test server.

#include "ArchiwaJednostek.h"
#include "BenchPomiar.h"
#include "BenchWczytanie.h"
#include "ScriptedResponder.h"
#include "StanowiskoImportu.h"

#include "core/services/Konfiguracja.h"
#include "framework/store/KonfiguracjaSzkieletu.h"
#include "intake/import/RozpoznaniePliku.h"
#include "intake/import/dtmUnArchQV.h"
#include "intake/import/dtmUnArchTestQV.h"

#include "platform/db/connection/Connection.h"
#include "platform/db/sqlite/SqlitePolish.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QSettings>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>

#include <sqlite3.h>

#include <algorithm>
#include <cstdio>

namespace {

const char* const kTabele[] = {"QVSPRAWOZD", "QVSPRAWAKT", "QVSPRAWOZDPARAMS", "QVSPRAWOZDPODPISY",
                               "QVD2",       "QVW2",       "QVD2SUM",          "QVW2SUM"};

// The embedded database's page cache in MB: it fills up to the connection's cache_size and then
// holds; 0 on the server.
double StronyWPamieci(db::Connection* baza)
{
    sqlite3* uchwyt = baza->isServer() ? nullptr : db::sqliteHandle(baza->database());
    int teraz = 0, szczyt = 0;
    if (!uchwyt || sqlite3_db_status(uchwyt, SQLITE_DBSTATUS_CACHE_USED, &teraz, &szczyt, 0) != SQLITE_OK)
        return 0;
    return teraz / 1048576.0;
}

qint64 NajwyzszyIdSpraw(db::Connection* baza)
{
    QSqlQuery q = baza->exec(QStringLiteral("SELECT MAX(IDSPRAW) FROM QVSPRAWOZD"));
    return q.next() ? q.value(0).toLongLong() : 0;
}

qint64 Ile(db::Connection* baza, const QString& tabela)
{
    QSqlQuery q = baza->exec(QStringLiteral("SELECT COUNT(*) FROM %1").arg(tabela));
    return q.next() ? q.value(0).toLongLong() : 0;
}

// What the rounds of one storage mode keep: the best times of the two sides, and the resident set
// of the first round (a fresh process, its peak not yet raised by a round before).
struct Rundy {
    qint64 calosc = -1, ladowanie = -1, wprost = -1;
    bench_pomiar::PamiecProcesu poStu, naKoniec;
    double stronyPoStu = 0, stronyNaKoniec = 0;
    int zaladowane = 0;
};

void Najkrotszy(qint64* najlepszy, qint64 t)
{
    *najlepszy = *najlepszy < 0 ? t : std::min(*najlepszy, t);
}

// One round: the loads into a fresh database and the bare inserts of their rows into a fresh copy;
// the last round prints the figures, with the best times of every round.
int Runda(const QString& engine, const QList<fixtury::Wynik>& archiwa, const QString& folder, int runda, int rund, Rundy& r)
{
    const bool pierwsza = runda == 0, ostatnia = runda == rund - 1;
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
    s.UstawRodzajJednostki(QStringLiteral("G"));

    int wynik = 0;
    qint64 calosc = 0, ladowanie = 0;
    QList<qint64> granice;
    // The resident set every hundred archives: after the first hundred its peak must hold. The
    // database's page cache fills up to its cache_size (32 MB) as the loads write new pages and
    // holds there; it is shown apart, since a fresh database starts with it empty.
    int zaladowane = 0;
    bench_pomiar::PamiecProcesu poStu;
    double stronyPoStu = 0;
    // Cumulative: recognised, unpacked, read, matched.
    qint64 fazy[4] = {0, 0, 0, 0};
    {
        ScriptedResponder odpowiedzi({}, mrTak);
        // One automatic pass over the folder: one intake run.
        const PrzebiegImportu przebieg;
        TdtmUnArchQV modul;
        QElapsedTimer zegar, zegarLadowania;
        for (const fixtury::Wynik& a : archiwa) {
            // The boxes of one archive only: a run of a thousand keeps no record of them all.
            odpowiedzi.clear();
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
            // Untimed: where this load's rows end, for the bare side's commit per load.
            granice << NajwyzszyIdSpraw(s.Baza());
            if (++zaladowane % 100 == 0 && pierwsza) {
                const bench_pomiar::PamiecProcesu p = bench_pomiar::Pamiec();
                const double strony = StronyWPamieci(s.Baza());
                if (zaladowane == 100) {
                    poStu = p;
                    stronyPoStu = strony;
                }
                std::printf("  after %d archives: resident %.1f MB, peak %.1f MB, the database's page cache %.1f MB\n", zaladowane, p.teraz,
                            p.szczyt, strony);
            }
        }
    }
    if (pierwsza) {
        r.poStu = poStu;
        r.stronyPoStu = stronyPoStu;
        r.naKoniec = bench_pomiar::Pamiec();
        r.stronyNaKoniec = StronyWPamieci(s.Baza());
        r.zaladowane = zaladowane;
    }
    UstawKonfiguracjeSzkieletu(nullptr);

    qint64 zapisane = 0;
    for (const char* t : kTabele) {
        const qint64 n = Ile(s.Baza(), QLatin1String(t));
        if (ostatnia)
            std::printf("  %-20s %8lld rows\n", t, n);
        zapisane += n;
    }
    QStringList tabele;
    for (const char* t : kTabele)
        tabele << QLatin1String(t);
    // The program commits every archive's load, and the clerk is told it is loaded once that
    // commit is on the disk: the bare side commits each load's rows as it did. On SQLite it writes
    // 32 rows a statement, as the program's reading and chapter sums write theirs there.
    const bool sqlite = engine == QLatin1String("sqlite");
    const int naRaz = sqlite ? 32 : 1;
    qint64 wstawione = 0, wstawioneRazem = 0;
    qint64 wprost = 0, wprostRazem = 0;
    {
        std::unique_ptr<db::Connection> kopia = KopiaBazyWzorcowej(engine, QStringLiteral("KOPIA"));
        wprost = bench_wczytanie::WstawWprostPoZaladowaniu(s.Baza(), kopia.get(), tabele, granice, &wstawione, naRaz);
    }
    Najkrotszy(&r.calosc, calosc);
    Najkrotszy(&r.ladowanie, ladowanie);
    Najkrotszy(&r.wprost, wprost);
    if (!ostatnia)
        return zapisane == wstawione ? wynik : 2;
    calosc = r.calosc;
    ladowanie = r.ladowanie;
    wprost = r.wprost;
    // Beside it, with no goal, once: every row in one transaction, as the bare side ran before.
    {
        std::unique_ptr<db::Connection> kopia = KopiaBazyWzorcowej(engine, QStringLiteral("KOPIA1"));
        wprostRazem = bench_wczytanie::WstawWprost(s.Baza(), kopia.get(), tabele, &wstawioneRazem, naRaz);
    }
    // On SQLite, the same rows a row a statement, as the goals stood before the program wrote
    // several rows a statement there.
    qint64 wprostPoJednym = 0, wstawionePoJednym = 0;
    if (sqlite) {
        std::unique_ptr<db::Connection> kopiaPoJednym = KopiaBazyWzorcowej(engine, QStringLiteral("KOPIA1W"));
        wprostPoJednym = bench_wczytanie::WstawWprostPoZaladowaniu(s.Baza(), kopiaPoJednym.get(), tabele, granice, &wstawionePoJednym);
    }
    std::printf("  recognition %.3f s, unpacking %.3f s, reading %.3f s, matching %.3f s\n", fazy[0] / 1e9, (fazy[1] - fazy[0]) / 1e9,
                (fazy[2] - fazy[1]) / 1e9, (fazy[3] - fazy[2]) / 1e9);
    const double razem = double(calosc) / double(wprost), wywolania = double(ladowanie) / double(wprost);
    std::printf("  best of %d rounds:\n  end to end:    %.3f s\n  loading calls: %.3f s\n  bare inserts:  %.3f s (%lld rows, %d a statement, "
                "a commit per load)\n  end to end / bare:    %.2f %s\n  loading calls / bare: %.2f %s\n",
                rund, calosc / 1e9, ladowanie / 1e9, wprost / 1e9, wstawione, naRaz, razem,
                sqlite ? bench_pomiar::CelIlorazu(razem, "at most 3").constData() : "(no goal on the server)", wywolania,
                sqlite ? bench_pomiar::CelIlorazu(wywolania, "at most 1.3").constData() : "(no goal on the server)");
    std::printf("  bare inserts in one transaction: %.3f s (%lld rows); end to end / that: %.2f, loading calls / that: %.2f "
                "(no goal: the goals stand on a commit per load)\n",
                wprostRazem / 1e9, wstawioneRazem, double(calosc) / double(wprostRazem), double(ladowanie) / double(wprostRazem));
    if (wprostPoJednym > 0)
        std::printf("  bare inserts a row a statement, a commit per load: %.3f s (%lld rows); end to end / that: %.2f, loading calls / that: %.2f "
                    "(no goal: the goals stand on 32 rows a statement)\n",
                    wprostPoJednym / 1e9, wstawionePoJednym, double(calosc) / double(wprostPoJednym), double(ladowanie) / double(wprostPoJednym));
    if (r.poStu.szczyt > 0 && r.zaladowane > 100)
        std::printf("  first round: resident peak after 100 archives %.1f MB, at the end %.1f MB (%.2f times); the page cache %.1f MB, "
                    "at the end %.1f MB\n"
                    "  resident peak at the end / after 100, the page cache's filling aside: %.2f%s\n",
                    r.poStu.szczyt, r.naKoniec.szczyt, r.naKoniec.szczyt / r.poStu.szczyt, r.stronyPoStu, r.stronyNaKoniec,
                    (r.naKoniec.szczyt - std::max(0.0, r.stronyNaKoniec - r.stronyPoStu)) / r.poStu.szczyt,
                    sqlite ? " (goal: at most 1.05)" : "");
    return zapisane == wstawione && zapisane == wstawioneRazem && (!sqlite || zapisane == wstawionePoJednym) ? wynik : 2;
}

// The rounds of one storage mode: three on SQLite, the program's loads and the bare inserts by
// turns; one on the server, whose bare inserts take minutes.
int Pomiar(const QString& engine, const QList<fixtury::Wynik>& archiwa, const QString& folder)
{
    if (!bench_wczytanie::SilnikDostepny(engine))
        return 0;
    const int rund = engine == QLatin1String("sqlite") ? 3 : 1;
    Rundy r;
    int wynik = 0;
    for (int runda = 0; runda < rund && wynik == 0; ++runda)
        wynik = Runda(engine, archiwa, folder, runda, rund, r);
    return wynik;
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
