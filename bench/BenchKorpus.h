#pragma once
// The benchmarks' corpus of incoming files: the archive of 500 units that the fixture writer's
// corpus recipe makes (an Rb-27S of 250 and an Rb-28S of 750 rows each, with every satellite),
// written into a folder and unpacked there once, outside any measurement.

#include "ArchiwaJednostek.h"

#include "platform/zip/Zip.h"

#include <QDir>

#include <cstdio>
#include <optional>

struct KorpusRozpakowany {
    fixtury::Wynik archiwum;
    QString czlony;  // the folder of the unpacked members
};

inline std::optional<KorpusRozpakowany> RozpakujKorpus(const QString& folder)
{
    std::printf("writing the corpus of 500 units...\n");
    KorpusRozpakowany k{fixtury::ZapiszKorpus(QDir(folder).filePath(QStringLiteral("korpus")), 500, true).first(),
                        QDir(folder).filePath(QStringLiteral("czlony"))};
    zip::ExtractOptions opcje;
    opcje.password = k.archiwum.haslo;
    if (!zip::extract(k.archiwum.archiwum, k.czlony, opcje).ok()) {
        std::fprintf(stderr, "cannot unpack the corpus\n");
        return std::nullopt;
    }
    return k;
}
