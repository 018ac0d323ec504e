// Reading the program's own XML report packages into the buffer: the dispatch's "D" and "W"
// packages of 500 units, each unit with an Rb-27S and an Rb-28S of 500 rows, written by
// TdtmArchX::ZapiszPaczkeXml once and not timed, are recognised and read through
// TdtmUnArchXQV::WczytajPaczkeXml, each into an empty slice. Beside it the baseline does the same
// work bare: a QXmlStreamReader loop reads every token of both files, and the rows each read stored
// (units, headers, positions) go into the same tables of an empty copy of the database by one
// prepared insert per table. The read ends with the buffer tests, as in the wizard; they are timed
// again on their own, and the read is given with and without them. On SQLite five alternating
// runs, the best of each side; then one run on the server when TERAVO_TEST_FIREBIRD names the test
// server (its inserts take minutes). Goals on each engine: the read at most 1.5 times the
// baseline, the read with its buffer tests at most 1.8 times.

#include "BenchPaczkaXml.h"
#include "BenchWczytanie.h"
#include "ScriptedResponder.h"
#include "StanowiskoImportu.h"

#include "core/errors/Wyjatki.h"
#include "core/users/Uprawnienia.h"
#include "dispatch/xml/dmArchX.h"
#include "intake/import/RozpoznaniePliku.h"
#include "intake/import/dtmUnArchQV.h"
#include "intake/import/dtmUnArchXQV.h"

#include "platform/db/connection/Connection.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <limits>
#include <memory>

namespace bench_xml_package_read {

using bench_paczka_xml::kJednostek;
using bench_paczka_xml::kOkres;
using bench_paczka_xml::kRok;
using bench_paczka_xml::kWierszy;

int kProby = 5;

struct Paczka {
    QString typ;
    QString tabela;  // of its rows
    TWczytywanyPlik plik;
};

int Pomiar(const QString& engine)
{
    if (!bench_wczytanie::SilnikDostepny(engine))
        return 0;
    StanowiskoImportu s(engine);
    s.UstawRodzajJednostki(QStringLiteral("G"));
    ScriptedResponder odpowiedzi;
    bench_paczka_xml::Wypelnij(s.Baza());
    UstawBazeUprawnien(nullptr);
    UstawBiezacegoUzytkownika(QStringLiteral("U1"), QStringLiteral("u1"));

    QTemporaryDir folder;
    std::vector<Paczka> paczki;
    {
        TdtmArchX wysylka;
        for (const QString& typ : {QStringLiteral("D"), QStringLiteral("W")}) {
            Paczka p{typ, typ == QLatin1String("D") ? QStringLiteral("BUF_QVD2") : QStringLiteral("BUF_QVW2"), {}};
            p.plik.Nazwa = QFileInfo(wysylka.NazwaPlikuXml(typ, kRok, kOkres, 0)).fileName().toUpper();
            p.plik.Katalog = folder.path();
            if (!wysylka.ZapiszPaczkeXml(QDir(folder.path()).filePath(p.plik.Nazwa), typ, kRok, kOkres, 0)) {
                std::printf("  ZapiszPaczkeXml %s failed\n", qPrintable(typ));
                return 2;
            }
            paczki.push_back(p);
        }
    }
    UstawBiezacegoUzytkownika({}, {});
    TdtmUnArchQV modul;
    TdtmUnArchXQV czytnik;
    czytnik.ModulImportu = &modul;
    db::Connection* bufor = modul.DBi_QV();
    const int bufId = modul.BufId();
    qint64 rozmiar = 0;
    for (Paczka& p : paczki) {
        RozpoznajPlik(p.plik, modul);
        if (p.plik.Rodzaj != TWczytywanyPlik::PaczkaXML || !p.plik.Czastkowe) {
            std::printf("  %s not recognised as an own package\n", qPrintable(p.plik.Nazwa));
            return 2;
        }
        rozmiar += QFileInfo(QDir(folder.path()).filePath(p.plik.Nazwa)).size();
        bench_wczytanie::CzytajTokeny(QDir(folder.path()).filePath(p.plik.Nazwa));  // into the page cache
    }

    constexpr qint64 kBrak = std::numeric_limits<qint64>::max();
    qint64 odczyt = kBrak, testy = kBrak, tokenyCzas = kBrak, wstawianie = kBrak;
    qint64 tokeny = 0, wstawione = 0, zapisane = 0;
    bool wczytane = true;
    const int proby = engine == QLatin1String("sqlite") ? kProby : 1;
    for (int proba = 0; proba < proby; ++proba) {
        qint64 odczytProby = 0, testyProby = 0, tokenyProby = 0, wstawianieProby = 0;
        tokeny = wstawione = zapisane = 0;
        for (const Paczka& p : paczki) {
            // The read of the last package left its rows: the wizard's slice starts empty.
            modul.WyczyscBufor();
            // The year and period the buffer tests take.
            modul.RokPliku = kRok;
            modul.OkresPliku = kOkres;
            QElapsedTimer zegar;
            zegar.start();
            try {
                czytnik.WczytajPaczkeXml(p.plik.Nazwa, folder.path());
            } catch (const EAbort&) {
                wczytane = false;
            }
            odczytProby += zegar.nsecsElapsed();
            zegar.restart();
            modul.TestujBufor(QString(), kRok, kOkres);
            testyProby += zegar.nsecsElapsed();

            zegar.restart();
            tokeny += bench_wczytanie::CzytajTokeny(QDir(folder.path()).filePath(p.plik.Nazwa));
            tokenyProby += zegar.nsecsElapsed();
            const QStringList tabele{QStringLiteral("BUF_QVOBS"), QStringLiteral("BUF_QVSPRAWOZD"), p.tabela};
            for (const QString& t : tabele)
                zapisane += bench_wczytanie::IleWWycinku(bufor, t, bufId);
            std::unique_ptr<db::Connection> kopia = KopiaBazyWzorcowej(engine, QStringLiteral("KOPIA%1%2").arg(proba).arg(p.typ));
            wstawianieProby += bench_wczytanie::WstawWprost(bufor, kopia.get(), tabele, &wstawione);
        }
        odczyt = std::min(odczyt, odczytProby);
        testy = std::min(testy, testyProby);
        tokenyCzas = std::min(tokenyCzas, tokenyProby);
        wstawianie = std::min(wstawianie, wstawianieProby);
    }
    const qint64 wprost = tokenyCzas + wstawianie;
    const qint64 bezTestow = std::max<qint64>(odczyt - testy, 1);
    std::printf("  2 packages, %.1f MB; %lld rows stored, %lld rows inserted bare\n", rozmiar / 1e6, zapisane, wstawione);
    std::printf("  WczytajPaczkeXml:   %.3f s (best of %d; its buffer tests alone %.3f s)\n  QXmlStreamReader:   %.3f s (%lld tokens)\n"
                "  bare inserts:       %.3f s\n",
                odczyt / 1e9, proby, testy / 1e9, tokenyCzas / 1e9, tokeny, wstawianie / 1e9);
    const double zTestami = double(odczyt) / double(wprost), samOdczyt = double(bezTestow) / double(wprost);
    std::printf("  WczytajPaczkeXml with its buffer tests / tokens and bare inserts: %.2f %s\n", zTestami,
                bench_pomiar::CelIlorazu(zTestami, "at most 1.8").constData());
    std::printf("  WczytajPaczkeXml less its buffer tests / tokens and bare inserts: %.2f %s\n", samOdczyt,
                bench_pomiar::CelIlorazu(samOdczyt, "at most 1.5").constData());
    if (!odpowiedzi.asked().isEmpty())
        std::printf("  boxes shown: %lld, the last: %s\n", qint64(odpowiedzi.count()), qPrintable(odpowiedzi.last().tekst));
    const qint64 oczekiwane = 2 * (kJednostek + kJednostek + qint64(kJednostek) * kWierszy);
    return wczytane && zapisane == oczekiwane && wstawione == zapisane && tokeny > 0 ? 0 : 2;
}

} // namespace bench_xml_package_read

int main(int argc, char* argv[])
{
    using namespace bench_xml_package_read;
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (argc > 1)
        kProby = qMax(1, QString::fromLocal8Bit(argv[1]).toInt());
    QTemporaryDir folder;
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, folder.filePath(QStringLiteral("rejestr")));
    int wynik = 0;
    for (const char* engine : {"sqlite", "firebird"})
        wynik = std::max(wynik, Pomiar(QLatin1String(engine)));
    return wynik;
}
