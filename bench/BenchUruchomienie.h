#pragma once
// How a database benchmark starts: message boxes answered at once, the measurement run on an
// embedded file and, when a test server is named, once more on Firebird.

#include "BenchFirebird.h"

#include "core/ui/PokazKomunikat.h"

#include <QApplication>
#include <QTemporaryDir>

#include <cstdio>
#include <functional>

namespace bench_uruchomienie {

// Answers every box with OK; prints error boxes (they void the figures), or every box when asked.
class Cisza : public ResponderKomunikatow {
public:
    explicit Cisza(bool kazdyKomunikat) : m_kazdy(kazdyKomunikat) {}
    int Odpowiedz(const ZapytanieKomunikatu& z) override
    {
        if (m_kazdy)
            std::printf("box: %s\n", qPrintable(z.tekst));
        else if (z.rodzaj == 0x2)
            std::printf("error box: %s\n", qPrintable(z.tekst));
        return mrOK;
    }

private:
    bool m_kazdy;
};

// The offscreen platform's notes on window handling would bury the figures: only errors are printed.
inline void TylkoBledyPlatformy()
{
    qInstallMessageHandler([](QtMsgType typ, const QMessageLogContext&, const QString& tekst) {
        if (typ != QtWarningMsg && typ != QtDebugMsg && typ != QtInfoMsg)
            std::fprintf(stderr, "%s\n", qPrintable(tekst));
    });
}

using Pomiar = std::function<void(const QString& nazwa, const QString& plik, bool serwer, const db::FirebirdSettings& ustawienia)>;

// The modes the command line names by "--tryb sqlite" or "--tryb firebird"; both unless told.
inline void TrybyZWiersza(int argc, char** argv, bool& sqlite, bool& firebird)
{
    sqlite = firebird = true;
    for (int i = 1; i + 1 < argc; ++i)
        if (QByteArray(argv[i]) == "--tryb") {
            sqlite = QByteArray(argv[i + 1]) == "sqlite";
            firebird = QByteArray(argv[i + 1]) == "firebird";
        }
}

// The benchmark's main in the chosen modes: SQLite in a temporary folder, then Firebird in
// plikFirebird when a server is named.
inline int UruchomWTrybach(int argc, char** argv, const QString& plikFirebird, bool sqlite, bool firebird, const Pomiar& pomiar,
                           bool kazdyKomunikat = false)
{
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    QApplication app(argc, argv);
    Cisza cisza(kazdyKomunikat);
    UstawResponderKomunikatow(&cisza);
    QTemporaryDir dir;
    if (sqlite)
        pomiar(QStringLiteral("SQLite"), dir.filePath(QStringLiteral("teravo.sqlite")), false, {});
    if (firebird)
        if (const auto fb = PustaBazaFirebird(plikFirebird))
            pomiar(QStringLiteral("Firebird"), fb->path, true, *fb);
    UstawResponderKomunikatow(nullptr);
    return 0;
}

// The same in both modes.
inline int UruchomNaObuSilnikach(int argc, char** argv, const QString& plikFirebird, const Pomiar& pomiar,
                                 bool kazdyKomunikat = false)
{
    return UruchomWTrybach(argc, argv, plikFirebird, true, true, pomiar, kazdyKomunikat);
}

} // namespace bench_uruchomienie
