#pragma once
// A benchmark run at several sizes (units of a group, 100, 1,000 and 3,000 unless
// "--jednostki 100,3000" tells otherwise), each on a fresh database of its own in each mode: for
// each size one line a measured step, the program's step beside its bare work and the ratio against
// its goal, then at 3,000 units the growth of the program's step from 1,000, which stays about
// linear.

#include "BenchFirebird.h"
#include "BenchPomiar.h"
#include "BenchUruchomienie.h"

#include <QList>
#include <QStringList>
#include <QTemporaryDir>

#include <cstdio>
#include <functional>

namespace bench_wzrost {

// What one step gave at one size: what was measured, its goal, the program's and the bare side's
// best times (seconds) and a short note on what the program computed (a control figure).
struct Wynik {
    QString co;
    double cel = 1.5;
    double program = 0;
    double surowe = 0;
    QString opis;
    QString czego = QStringLiteral("units");   // what the sizes count
};

// The bare side and the program's step by turns, `prob` times each, the best time of each kept.
inline void Naprzemiennie(int prob, const std::function<void()>& surowe, const std::function<void()>& program, Wynik& w)
{
    w.surowe = w.program = 1e9;
    for (int i = 0; i < prob; ++i) {
        bench_pomiar::Najlepszy(surowe, &w.surowe);
        bench_pomiar::Najlepszy(program, &w.program);
    }
}

using PomiarRozmiaru = std::function<QList<Wynik>(const QString& nazwa, const QString& plik, bool serwer, const db::FirebirdSettings& ustawienia,
                                           int jednostek)>;

inline QList<int> RozmiaryZWiersza(int argc, char** argv, const QList<int>& domyslne)
{
    for (int i = 1; i + 1 < argc; ++i)
        if (QByteArray(argv[i]) == "--jednostki") {
            QList<int> r;
            for (const QString& s : QString::fromLocal8Bit(argv[i + 1]).split(u','))
                if (s.toInt() > 0)
                    r << s.toInt();
            return r;
        }
    return domyslne;
}

// Prints the line of one step at one size and, at 3,000 units after a line at 1,000, its growth.
inline void Wypisz(const QString& nazwa, int jednostek, const Wynik& w, const Wynik* przy1000)
{
    const double iloraz = w.program / w.surowe;
    const QByteArray cel = "at most " + QByteArray::number(w.cel, 'f', 1);
    std::printf("%s %s, %d %s: %s, %.3f s; bare: %.3f s; ratio %.2f %s\n", qPrintable(nazwa), qPrintable(w.co), jednostek,
                qPrintable(w.czego), qPrintable(w.opis), w.program, w.surowe, iloraz, bench_pomiar::CelIlorazu(iloraz, cel.constData()).constData());
    if (przy1000 && jednostek == 3000 && przy1000->program > 0)
        std::printf("%s %s, growth from 1000 to 3000 %s (bare %.2fx): %.2fx (goal: at most 3.3)\n", qPrintable(nazwa),
                    qPrintable(w.co), qPrintable(w.czego), w.surowe / przy1000->surowe, w.program / przy1000->program);
}

// The sizes in the modes the command line names ("--tryb sqlite|firebird", both unless told); on
// the server each size has its file, plikFirebird with the size before ".fdb".
inline int UruchomDlaRozmiarow(int argc, char** argv, const QString& plikFirebird, const PomiarRozmiaru& pomiar, const QList<int>& domyslne = {100, 1000, 3000})
{
    bool sqlite = true, firebird = true;
    bench_uruchomienie::TrybyZWiersza(argc, argv, sqlite, firebird);
    const QList<int> rozmiary = RozmiaryZWiersza(argc, argv, domyslne);
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    QApplication app(argc, argv);
    bench_uruchomienie::Cisza cisza(false);
    UstawResponderKomunikatow(&cisza);
    bench_uruchomienie::TylkoBledyPlatformy();
    QTemporaryDir dir;
    const auto wTrybie = [&](const QString& nazwa, bool serwer) {
        QList<Wynik> przy1000;
        for (int n : rozmiary) {
            QList<Wynik> w;
            if (serwer) {
                QString plik = plikFirebird;
                plik.replace(QStringLiteral(".fdb"), QStringLiteral("-%1.fdb").arg(n));
                const auto fb = PustaBazaFirebird(plik);
                if (!fb)
                    return;
                w = pomiar(nazwa, fb->path, true, *fb, n);
            } else {
                w = pomiar(nazwa, dir.filePath(QStringLiteral("teravo-%1.sqlite").arg(n)), false, {}, n);
            }
            for (int i = 0; i < w.size(); ++i)
                if (w[i].program > 0)
                    Wypisz(nazwa, n, w[i], i < przy1000.size() ? &przy1000[i] : nullptr);
            if (n == 1000)
                przy1000 = w;
        }
    };
    if (sqlite)
        wTrybie(QStringLiteral("SQLite"), false);
    if (firebird)
        wTrybie(QStringLiteral("Firebird"), true);
    UstawResponderKomunikatow(nullptr);
    return 0;
}

} // namespace bench_wzrost
