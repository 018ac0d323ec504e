/*
 * Moves staged members into the temporary folder and packs that folder's listed files into
 * archives. The list of temporary files ties the two stages together: preparing registers each
 * name before writing it, and packing reads the list back instead of scanning the folder.
 * Preparing therefore has to come before packing. Copy failures show a message and throw, while
 * packing failures return false with a text for the caller.
 */
#include "PakowanieArchiwum.h"

#include "core/ui/PleaseWait2.h"
#include "core/ui/PokazKomunikat.h"
#include "intake/PlikiTymczasowe.h"
#include "intake/import/dtmUnArchQV.h"
#include "platform/dbf/Dbf.h"
#include "platform/zip/Zip.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace pakowanie_archiwum {

// Files are copied in blocks of 1 MiB (1048576 bytes), so a large member is never held in memory
// whole.
constexpr int kBlokKopii = 1 << 20;

// Copies the bytes under a temporary name beside the target, which replaces the target only once
// complete, and keeps the source's modification time.
bool Skopiuj(const QString& zrodlo, const QString& cel)
{
    QFile we(zrodlo);
    if (!we.open(QIODevice::ReadOnly))
        return false;
    QSaveFile wy(cel);
    if (!wy.open(QIODevice::WriteOnly))
        return false;
    QByteArray blok;
    // An empty block means either the end of the file or a read error; the error check after the
    // loop tells them apart before anything is committed.
    while (!(blok = we.read(kBlokKopii)).isEmpty())
        if (wy.write(blok) != blok.size())
            return false;
    if (we.error() != QFileDevice::NoError || !wy.commit())
        return false;
    // The time can be set only now, because commit has just put the finished file in place. If
    // this fails, the copy still counts as successful.
    QFile gotowy(cel);
    if (gotowy.open(QIODevice::ReadWrite))
        gotowy.setFileTime(QFileInfo(zrodlo).lastModified(), QFileDevice::FileModificationTime);
    return true;
}

bool Wybrany(const CzlonArchiwum& c, const QStringList& czlony)
{
    // An empty selection means every member, not none.
    return czlony.isEmpty() || czlony.contains(c.nazwa, Qt::CaseInsensitive);
}

// Lets the packing code set the text and return false in one statement; blad may be null.
bool Niepowodzenie(QString* blad, const QString& tekst)
{
    if (blad)
        *blad = tekst;
    return false;
}

} // namespace pakowanie_archiwum

using namespace pakowanie_archiwum;

QString KomunikatKopiowania(const QString& katalog)
{
    return QStringLiteral("Kopiowanie pliku do katalogu:\r") + katalog + QStringLiteral("\rnie powiodło się!");
}

void ZglosBladKopiowania(const QString& katalog)
{
    PokazKomunikat(KomunikatKopiowania(QDir::toNativeSeparators(katalog)), 0x2);
    throw BladKopiowania(katalog);
}

void KopiujPlik(const QString& zrodlo, const QString& katalog, const QString& nazwa)
{
    const QFileInfo info(zrodlo);
    PleaseWait2PokazKomentarz(QStringLiteral("Kopiowanie pliku ") + info.fileName());
    const QString cel = QDir(katalog).filePath(nazwa.isEmpty() ? info.fileName() : nazwa);
    // The source must be a file and the folder must already exist, as no folder is created here.
    // Any failed condition ends in the same message and exception, which name only the folder.
    if (!info.isFile() || !QFileInfo(katalog).isDir() || !Skopiuj(zrodlo, cel))
        ZglosBladKopiowania(katalog);
}

QStringList PrzygotujPlikiArchiwum(const TEtapWysylki& etap, const QString& katalogTymczasowy, const QString& nazwaArchiwum,
                                   const QStringList& czlony)
{
    // The intake's member tables may hold files of the temporary folder open.
    ZamknijTabeleImportu();
    // Emptying comes before the first copy, so members of an earlier shipment cannot remain listed
    // and be packed with this one.
    if (!UsunPlikiTymczasowe(katalogTymczasowy))
        ZglosBladKopiowania(katalogTymczasowy);

    const ZakresWysylki& z = etap.Zakres();
    QList<CzlonArchiwum> kolejnosc;
    // The configuration goes first, as the readers expect it.
    for (const CzlonArchiwum& c : CzlonyArchiwum(z.rodzaj, z.rok, z.koniecOkresu))
        if (c.tabela.compare(QLatin1String("CONF"), Qt::CaseInsensitive) == 0 && Wybrany(c, czlony))
            kolejnosc << c;
    for (const CzlonArchiwum& c : CzlonyArchiwum(z.rodzaj, z.rok, z.koniecOkresu))
        if (c.tabela.compare(QLatin1String("CONF"), Qt::CaseInsensitive) != 0 && Wybrany(c, czlony))
            kolejnosc << c;

    const QDir etapu(etap.Folder());
    QStringList out;
    for (const CzlonArchiwum& c : kolejnosc) {
        const QString plik = etapu.filePath(TEtapWysylki::NazwaPlikuEtapu(c));
        // One member yields one copy, or two when its layout has memo fields; the table comes
        // first and its memo file second.
        QList<std::pair<QString, QString>> kopie{{plik, NazwaPlikuCzlonu(nazwaArchiwum, c)}};
        if (UkladCzlonuTabeli(c.tabela).MaNotatki())
            kopie.append({etapu.filePath(QFileInfo(dbf::memoFileName(plik)).fileName()), NazwaPlikuCzlonu(nazwaArchiwum, c, true)});
        for (const auto& [zrodlo, nazwa] : kopie) {
            // A file of that name left after the emptying is not the program's: it stays as it is.
            if (QFileInfo::exists(QDir(katalogTymczasowy).filePath(nazwa)) || !ZarejestrujPlikiTymczasowe(katalogTymczasowy, {nazwa}))
                ZglosBladKopiowania(katalogTymczasowy);
            // The name is already on the list here, so a copy that breaks off is still covered by
            // the next emptying.
            KopiujPlik(zrodlo, katalogTymczasowy, nazwa);
            out << QDir(katalogTymczasowy).filePath(nazwa);
        }
    }
    return out;
}

bool Spakuj(const QString& katalogTymczasowy, const QString& katalog, const QString& nazwaArchiwum, const QString& haslo,
            QString* blad)
{
    const QDir tymczasowy(katalogTymczasowy);
    const QString cel = QDir(katalog).filePath(nazwaArchiwum);
    if (!QDir().mkpath(katalog))
        return Niepowodzenie(blad, QStringLiteral("Nie można utworzyć folderu \"%1\".").arg(QDir::toNativeSeparators(katalog)));
    zip::Writer archiwum(cel);
    archiwum.setPassword(haslo);
    for (const QString& nazwa : PlikiTymczasowe(katalogTymczasowy)) {
        // Only the files of the folder itself; the staging folder and its files stay out.
        if (nazwa.contains(QLatin1Char('/')))
            continue;
        const QString sciezka = tymczasowy.filePath(nazwa);
        // The target may be on the list itself, since SpakujDwieKopie registers it before packing;
        // an archive must not take itself in. Absolute paths are compared, so an archive of the
        // same name in another folder is not mistaken for the target. Listed names with no file
        // behind them are passed over.
        if (QFileInfo(sciezka).absoluteFilePath() == QFileInfo(cel).absoluteFilePath() || !QFileInfo(sciezka).isFile())
            continue;
        QFile f(sciezka);
        if (!f.open(QIODevice::ReadOnly))
            return Niepowodzenie(blad, QStringLiteral("Nie można odczytać pliku \"%1\".").arg(QDir::toNativeSeparators(sciezka)));
        if (!archiwum.add(nazwa, f.readAll()))
            return Niepowodzenie(blad, QStringLiteral("Nie można dodać pliku \"%1\" do archiwum.").arg(nazwa));
    }
    QString tekst;
    // The archive takes its final name only here; each earlier return leaves it uncommitted.
    if (!archiwum.commit(&tekst))
        return Niepowodzenie(blad, tekst);
    return true;
}

bool SpakujDwieKopie(const QString& katalogTymczasowy, const QString& katalogArchiwow, const QString& nazwaArchiwum,
                     const QString& haslo, QString* blad)
{
    if (!ZarejestrujPlikiTymczasowe(katalogTymczasowy, {nazwaArchiwum}))
        return Niepowodzenie(blad, QStringLiteral("Nie można zapisać w folderze \"%1\".").arg(QDir::toNativeSeparators(katalogTymczasowy)));
    // The second archive is attempted only when the first succeeded, so blad describes the first
    // failure.
    return Spakuj(katalogTymczasowy, katalogTymczasowy, nazwaArchiwum, haslo, blad)
           && Spakuj(katalogTymczasowy, katalogArchiwow, nazwaArchiwum, QString(), blad);
}
