// Writing dBASE members: the members of the benchmarks' corpus (500 units, an Rb-27S of 250 and an
// Rb-28S of 750 rows each, with every satellite, as one archive; TERAVO_BENCH_UNITS sets another
// number) are read once into memory, then written again through dbf::Writer, beside a bare loop
// that writes the same records with plain calls (texts through one kept Windows-1250 encoder,
// numbers and dates by snprintf, the header as dBASE III+ writes it, no checks). Every member the
// writer writes must equal the one read, byte for byte, the date of the header aside. Best of five
// alternating runs; prints both times and the ratio, with no goal of its own. A folder given as the
// argument receives the members the writer wrote, to compare two builds' members byte for byte.

#include "ArchiwaJednostek.h"

#include "platform/dbf/Dbf.h"
#include "platform/zip/Zip.h"

#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QStringEncoder>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>

namespace {

// One member held in memory, so that reading it stays outside the timed part. Value i of a row
// belongs to pola[i]; both writing functions rely on that order.
struct Czlon {
    QString nazwa;
    std::vector<dbf::FieldLayout> pola;
    std::vector<QVariantList> rekordy;
};

Czlon Wczytaj(const QString& plik)
{
    const dbf::Reader r(plik);
    // Only the bare file name is kept, because the same name is later joined to the folder read
    // from and to both folders written to.
    Czlon c{QFileInfo(plik).fileName(), {}, {}};
    for (const dbf::Field& f : r.fields())
        c.pola.push_back({f.name, f.type, f.length, f.decimals});
    const int pola = int(r.fields().size());
    for (int rekord = 0; rekord < r.recordCount(); ++rekord) {
        QVariantList w;
        w.reserve(pola);
        for (int pole = 0; pole < pola; ++pole)
            w << r.value(rekord, pole);
        c.rekordy.push_back(std::move(w));
    }
    return c;
}

// Creating the file, appending and committing each member all fall within the measured time. The
// count returned is of the rows handed to append, which main compares with that of the bare loop.
qint64 ZapiszWriterem(const std::vector<Czlon>& czlony, const QString& folder)
{
    qint64 rekordow = 0;
    for (const Czlon& c : czlony) {
        dbf::Writer w(QDir(folder).filePath(c.nazwa), c.pola);
        for (const QVariantList& r : c.rekordy)
            w.append(r);
        w.commit();
        rekordow += qint64(c.rekordy.size());
    }
    return rekordow;
}

// The bare loop: members without memo fields only need no memo file; a memo value is written as
// its text's blocks would be, into a file of its own.
qint64 ZapiszWprost(const std::vector<Czlon>& czlony, const QString& folder)
{
    qint64 rekordow = 0;
    QStringEncoder koder("Windows-1250");
    for (const Czlon& c : czlony) {
        QFile f(QDir(folder).filePath(c.nazwa));
        // A member skipped here adds nothing to the count, so if it has records the totals differ
        // and main returns 2.
        if (!f.open(QIODevice::WriteOnly))
            continue;
        QFile notatki(QDir(folder).filePath(dbf::memoFileName(c.nazwa)));
        // The record length starts at 1 for the deletion mark in front of the fields: a text field
        // of 10 and a date give 1 + 10 + 8 = 19.
        int dlugosc = 1;
        bool memo = false;
        for (const dbf::FieldLayout& p : c.pola) {
            // Dates, logicals and memos have fixed widths whatever the layout says. The same
            // choice is made again for the field descriptor and for the step through the record,
            // and the three must agree or the values shift.
            const int szer = p.type == 'D' ? 8 : p.type == 'L' ? 1 : p.type == 'M' ? 10 : p.length;
            dlugosc += szer;
            memo = memo || p.type == 'M';
        }
        if (memo && !notatki.open(QIODevice::WriteOnly))
            continue;
        // Block 0 of the memo file is its header, left as zeros here, which is why the first text
        // goes to block 1.
        if (memo)
            notatki.write(QByteArray(512, '\0'));
        qint64 blok = 1;
        QByteArray naglowek(32, '\0');
        const int n = int(c.rekordy.size());
        naglowek[0] = char(memo ? 0x83 : 0x03);
        // The record count is stored lowest byte first: 750 is 0x02EE and becomes EE 02 00 00.
        for (int i = 0; i < 4; ++i)
            naglowek[4 + i] = char((n >> (8 * i)) & 0xFF);
        // The header takes 32 bytes, 32 more for each field and one for the closing 0x0D, so three
        // fields give 129. Records start at this offset.
        const int dl = 32 + 32 * int(c.pola.size()) + 1;
        naglowek[8] = char(dl & 0xFF);
        naglowek[9] = char(dl >> 8);
        naglowek[10] = char(dlugosc & 0xFF);
        naglowek[11] = char(dlugosc >> 8);
        for (const dbf::FieldLayout& p : c.pola) {
            QByteArray d(32, '\0');
            // Replacing as many bytes as the name has overwrites them in place, so the descriptor
            // stays 32 bytes long and the rest of the name's space stays zero.
            d.replace(0, p.name.size(), p.name.toLatin1());
            d[11] = p.type;
            d[16] = char(p.type == 'D' ? 8 : p.type == 'L' ? 1 : p.type == 'M' ? 10 : p.length);
            d[17] = char(p.decimals);
            naglowek += d;
        }
        naglowek += '\x0D';
        f.write(naglowek);
        QByteArray rekord(dlugosc, ' ');
        char liczba[64];
        for (const QVariantList& r : c.rekordy) {
            // The buffer is shared by all records of the member, so it is blanked first; otherwise
            // a null or a shorter text would show the previous record's bytes.
            rekord.fill(' ');
            // Byte 0 stays a blank, which marks the record as not deleted.
            char* w = rekord.data() + 1;
            for (size_t i = 0; i < c.pola.size(); ++i) {
                const dbf::FieldLayout& p = c.pola[i];
                const QVariant& v = r[qsizetype(i)];
                const int szer = p.type == 'D' ? 8 : p.type == 'L' ? 1 : p.type == 'M' ? 10 : p.length;
                if (!v.isNull()) {
                    switch (p.type) {
                    case 'C': {
                        const QByteArray b = koder.encode(v.toString());
                        std::memcpy(w, b.constData(), size_t(std::min<qsizetype>(b.size(), szer)));
                        break;
                    }
                    case 'N': {
                        // Doubles are written with the field's decimals, other values as whole
                        // numbers, both right-aligned: 12.5 in a field of 8 with 2 decimals
                        // becomes three blanks and 12.50.
                        const int k = v.typeId() == QMetaType::Double
                            ? std::snprintf(liczba, sizeof liczba, "%*.*f", szer, p.decimals, v.toDouble())
                            : std::snprintf(liczba, sizeof liczba, "%*lld", szer, v.toLongLong());
                        std::memcpy(w, liczba, size_t(std::min(k, szer)));
                        break;
                    }
                    case 'D': {
                        const QDate d = v.toDate();
                        // snprintf adds a closing zero, so the date is formatted aside and only
                        // its 8 characters are copied; 31 March 2011 gives 20110331.
                        std::snprintf(liczba, sizeof liczba, "%04d%02d%02d", d.year(), d.month(), d.day());
                        std::memcpy(w, liczba, 8);
                        break;
                    }
                    case 'L':
                        *w = v.toString() == QLatin1String("T") ? 'T' : 'N';
                        break;
                    case 'M': {
                        QByteArray b = koder.encode(v.toString()) + "\x1A\x1A";
                        // Rounds up to whole blocks, end marks included: 510 characters and 2
                        // marks fill one block exactly, while 511 make 513 bytes and take two.
                        const qsizetype bloki = (b.size() + 511) / 512;
                        b.append(QByteArray(bloki * 512 - b.size(), '\0'));
                        notatki.write(b);
                        // The record holds the number of the text's first block, so blok moves on
                        // only after it has been written.
                        std::snprintf(liczba, sizeof liczba, "%10lld", blok);
                        std::memcpy(w, liczba, 10);
                        blok += bloki;
                        break;
                    }
                    }
                }
                // Runs for nulls too, whose blanks still take up the field's full width.
                w += szer;
            }
            f.write(rekord);
        }
        f.write("\x1A", 1);
        rekordow += n;
    }
    return rekordow;
}

// The members the writer wrote against those read: equal but for the header's date (bytes 1-3).
int Rozne(const std::vector<Czlon>& czlony, const QString& czytane, const QString& zapisane)
{
    int rozne = 0;
    for (const Czlon& c : czlony)
        for (const QString& nazwa : {c.nazwa, dbf::memoFileName(c.nazwa)}) {
            QFile a(QDir(czytane).filePath(nazwa)), b(QDir(zapisane).filePath(nazwa));
            // Neither side has a memo file when the member has no memo field. If just one side has
            // the file, opening fails below and counts as a difference.
            if (!a.exists() && !b.exists())
                continue;
            if (!a.open(QIODevice::ReadOnly) || !b.open(QIODevice::ReadOnly)) {
                ++rozne;
                continue;
            }
            QByteArray x = a.readAll(), y = b.readAll();
            if (nazwa == c.nazwa && x.size() > 4 && y.size() > 4) {
                // The length is passed explicitly because a string of zeros would otherwise count
                // as empty. Memo files are compared whole.
                x.replace(1, 3, "\0\0\0", 3);
                y.replace(1, 3, "\0\0\0", 3);
            }
            if (x != y) {
                std::printf("member %s differs from the one read\n", qPrintable(nazwa));
                ++rozne;
            }
        }
    return rozne;
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    const int ile = qEnvironmentVariableIsEmpty("TERAVO_BENCH_UNITS") ? 500 : qEnvironmentVariableIntValue("TERAVO_BENCH_UNITS");
    QTemporaryDir folder;
    std::printf("writing the corpus of %d units...\n", ile);
    const fixtury::Wynik archiwum = fixtury::ZapiszKorpus(QDir(folder.path()).filePath(QStringLiteral("korpus")), ile, true).first();
    const QString czytane = QDir(folder.path()).filePath(QStringLiteral("czlony"));
    zip::ExtractOptions opcje;
    opcje.password = archiwum.haslo;
    if (!zip::extract(archiwum.archiwum, czytane, opcje).ok()) {
        std::fprintf(stderr, "cannot unpack the corpus\n");
        return 1;
    }
    std::vector<Czlon> czlony;
    for (const QString& nazwa : QDir(czytane).entryList({QStringLiteral("*.DBF"), QStringLiteral("*.dbf")}, QDir::Files))
        czlony.push_back(Wczytaj(QDir(czytane).filePath(nazwa)));

    // Both sides write the same file names, so each needs its own folder, and the members read
    // stay untouched for the comparison.
    const QString writer = QDir(folder.path()).filePath(QStringLiteral("writer"));
    const QString wprost = QDir(folder.path()).filePath(QStringLiteral("wprost"));
    QDir().mkpath(writer);
    QDir().mkpath(wprost);
    const int powtorzen = qEnvironmentVariableIsEmpty("TERAVO_BENCH_RUNS") ? 5 : qEnvironmentVariableIntValue("TERAVO_BENCH_RUNS");
    // -1 stands for no run yet, so the first time measured is taken as it is.
    qint64 najlepszyWriter = -1, najlepszyWprost = -1, rekordow = 0, rekordowWprost = 0;
    for (int i = 0; i < powtorzen; ++i) {
        QElapsedTimer t;
        t.start();
        rekordow = ZapiszWriterem(czlony, writer);
        const qint64 a = t.nsecsElapsed();
        t.restart();
        rekordowWprost = ZapiszWprost(czlony, wprost);
        const qint64 b = t.nsecsElapsed();
        najlepszyWriter = najlepszyWriter < 0 ? a : std::min(najlepszyWriter, a);
        najlepszyWprost = najlepszyWprost < 0 ? b : std::min(najlepszyWprost, b);
    }
    // Checks what the last run left, outside the timing. The bare loop's files are not compared,
    // only its record count.
    const int rozne = Rozne(czlony, czytane, writer);
    if (argc > 1) {
        QDir().mkpath(QString::fromLocal8Bit(argv[1]));
        // Memo files are copied too. QFile::copy does not overwrite, so the target folder should
        // not already hold members of another build.
        for (const QString& nazwa : QDir(writer).entryList(QDir::Files))
            QFile::copy(QDir(writer).filePath(nazwa), QDir(QString::fromLocal8Bit(argv[1])).filePath(nazwa));
    }
    std::printf("members: %lld, records: %lld (bare loop %lld), members differing from those read: %d\n", qint64(czlony.size()),
                rekordow, rekordowWprost, rozne);
    std::printf("dbf::Writer: %.3f s\nbare loop:   %.3f s\nwriter against the bare loop: %.2f (no goal)\n", najlepszyWriter / 1e9,
                najlepszyWprost / 1e9, double(najlepszyWriter) / double(najlepszyWprost));
    // The exit code depends on the content and the record counts, not on the times; 1 is kept for
    // a corpus that cannot be unpacked.
    return rozne == 0 && rekordow == rekordowWprost ? 0 : 2;
}
