// Reading the members of a large archive: the corpus of 500 units (an Rb-27S of 250 and an Rb-28S of
// 750 rows each, with every satellite, as one archive) is unpacked once; then every member is opened
// through dbf::Reader and every field of every live record is read, beside a bare loop over the
// same bytes (each file read whole, each record cut at the field offsets, texts through one
// Windows-1250 decoder, numbers and dates by plain conversions, memo texts from their blocks). Best
// of five alternating runs; prints both times and the ratio (goal: at most 3).

#include "BenchKorpus.h"
#include "BenchPomiar.h"

#include "platform/dbf/Dbf.h"

#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QStringDecoder>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>

namespace {

struct Wynik {
    qint64 wartosci = 0;   // values read, nulls included
    qint64 znaki = 0;      // characters of the texts, a check that both sides read the same
};

Wynik CzytajReaderem(const QStringList& pliki)
{
    Wynik w;
    for (const QString& plik : pliki) {
        const dbf::Reader r(plik);
        const int pola = int(r.fields().size());
        for (int rekord = 0; rekord < r.recordCount(); ++rekord)
            for (int pole = 0; pole < pola; ++pole) {
                const QVariant v = r.value(rekord, pole);
                ++w.wartosci;
                const char typ = r.fields()[size_t(pole)].type;
                if (typ == 'C' || typ == 'M')
                    w.znaki += v.toString().size();
            }
    }
    return w;
}

struct Pole {
    char typ;
    int dlugosc;
    int przesuniecie;
};

// The bare loop: the header read as dBASE III+ writes it, no checks.
Wynik CzytajWprost(const QStringList& pliki)
{
    Wynik w;
    QStringDecoder dekoder("Windows-1250");
    for (const QString& plik : pliki) {
        QFile f(plik);
        if (!f.open(QIODevice::ReadOnly))
            continue;
        const QByteArray dane = f.readAll();
        const auto* b = reinterpret_cast<const uchar*>(dane.constData());
        const int ile = int(b[4] | b[5] << 8 | b[6] << 16 | b[7] << 24);
        const int naglowek = b[8] | b[9] << 8;
        const int dlugosc = b[10] | b[11] << 8;
        std::vector<Pole> pola;
        int przesuniecie = 1;
        for (int p = 32; p + 32 <= naglowek && b[p] != 0x0D; p += 32) {
            pola.push_back({char(b[p + 11]), b[p + 16], przesuniecie});
            przesuniecie += b[p + 16];
        }
        QByteArray notatki;
        if (b[0] == 0x83) {
            QFile m(dbf::memoFileName(plik));
            if (m.open(QIODevice::ReadOnly))
                notatki = m.readAll();
        }
        for (int r = 0; r < ile; ++r) {
            const char* rekord = dane.constData() + naglowek + qsizetype(r) * dlugosc;
            if (rekord[0] == '*')
                continue;
            for (const Pole& p : pola) {
                QByteArrayView tekst(rekord + p.przesuniecie, p.dlugosc);
                // Texts keep their leading blanks.
                while (!tekst.isEmpty() && tekst.back() == ' ')
                    tekst.chop(1);
                if (p.typ != 'C')
                    tekst = tekst.trimmed();
                ++w.wartosci;
                switch (p.typ) {
                case 'C': {
                    const QString s = dekoder.decode(tekst);
                    w.znaki += s.size();
                    break;
                }
                case 'N':
                case 'F':
                    if (!tekst.isEmpty())
                        (void)tekst.toDouble();
                    break;
                case 'D':
                    if (tekst.size() == 8)
                        (void)QDate(tekst.first(4).toInt(), tekst.sliced(4, 2).toInt(), tekst.sliced(6, 2).toInt());
                    break;
                case 'M': {
                    const qint64 blok = tekst.toLongLong();
                    if (blok > 0 && blok * 512 < notatki.size()) {
                        const char* poczatek = notatki.constData() + blok * 512;
                        const char* koniec = static_cast<const char*>(
                            memchr(poczatek, 0x1A, size_t(notatki.size() - blok * 512)));
                        const QString s = dekoder.decode(QByteArrayView(poczatek, koniec ? koniec - poczatek : 0));
                        w.znaki += s.size();
                    }
                    break;
                }
                default:
                    break;
                }
            }
        }
    }
    return w;
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    QTemporaryDir folder;
    const std::optional<KorpusRozpakowany> korpus = RozpakujKorpus(folder.path());
    if (!korpus)
        return 1;
    const QString& czlony = korpus->czlony;
    QStringList pliki;
    for (const QString& nazwa : QDir(czlony).entryList({QStringLiteral("*.DBF"), QStringLiteral("*.dbf")}, QDir::Files))
        pliki << QDir(czlony).filePath(nazwa);

    qint64 najlepszyReader = -1, najlepszyWprost = -1;
    Wynik reader, wprost;
    for (int i = 0; i < 5; ++i) {
        QElapsedTimer t;
        t.start();
        reader = CzytajReaderem(pliki);
        const qint64 a = t.nsecsElapsed();
        t.restart();
        wprost = CzytajWprost(pliki);
        const qint64 b = t.nsecsElapsed();
        najlepszyReader = najlepszyReader < 0 ? a : std::min(najlepszyReader, a);
        najlepszyWprost = najlepszyWprost < 0 ? b : std::min(najlepszyWprost, b);
    }
    std::printf("members: %lld, values: %lld (bare loop %lld), characters: %lld (bare loop %lld)\n", qint64(pliki.size()),
                reader.wartosci, wprost.wartosci, reader.znaki, wprost.znaki);
    std::printf("dbf::Reader: %.3f s\nbare loop:   %.3f s\nratio:       %.2f %s\n", najlepszyReader / 1e9,
                najlepszyWprost / 1e9, double(najlepszyReader) / double(najlepszyWprost),
                bench_pomiar::CelIlorazu(double(najlepszyReader) / double(najlepszyWprost), "at most 3").constData());
    return reader.wartosci == wprost.wartosci ? 0 : 2;
}
