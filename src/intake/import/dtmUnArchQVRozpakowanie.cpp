// A received archive: its numbered copy in the archive-copies folder and its unpacking into the
// temporary folder, where only the files the program wrote are ever deleted.

#include "dtmUnArchQV.h"

#include "intake/PlikiTymczasowe.h"
#include "RozpakowanieTymczasowe.h"

#include "core/errors/Wyjatki.h"
#include "core/errors/ZglosBlad.h"
#include "core/services/HasloArchiwum.h"
#include "core/services/Konfiguracja.h"
#include "core/services/Sciezki.h"
#include "core/ui/FQutilsKontrolki.h"
#include "core/ui/PleaseWait2.h"
#include "core/ui/PokazKomunikat.h"
#include "framework/store/KonfiguracjaSzkieletu.h"

#include "platform/os/FolderListing.h"
#include "platform/text/Ascii.h"
#include "platform/text/OsNames.h"
#include "platform/text/Quote.h"
#include "platform/zip/EntryNames.h"
#include "platform/zip/Zip.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <filesystem>
#include <functional>

namespace {

const QString kPytanieBezHasla = QStringLiteral(
    "Rozpakowany plik nie jest chroniony hasłem wygenerowanym przez program \"Tessaryn\". Istnieje duże "
    "prawdopodobieństwo, że plik zawiera niepoprawne dane lub dane, których program nie potrafi zinterpretować. "
    "Czy kontynuować proces rozpakowywania");
const QString kNieudaneRozpakowanie = QStringLiteral(
    "Rozpakowanie pliku do katalogu tymczasowego się nie powiodło! Prawdopodobnie uszkodzony plik \"ZIP\"");

// Extracts every entry of the opened archive into the folder with the password and the size
// limit of the settings; a refusal for what the archive holds goes to *odmowa. True when at least
// one entry was written and every entry was.
bool Rozpakuj(const zip::Reader& czytnik, const QString& archiwum, const QString& folder, const QString& haslo,
              const std::function<void(int, int, const QString&)>& postep, QString* odmowa)
{
    odmowa->clear();
    zip::ExtractOptions opcje;
    opcje.password = haslo;
    const TKonfiguracja* konfiguracja = KonfiguracjaSzkieletu();
    opcje.sizeLimit = konfiguracja ? konfiguracja->LimitRozpakowania : zip::DefaultSizeLimit;
    opcje.progress = postep;
    const zip::ExtractResult wynik = czytnik.extract(folder, opcje);
    // Refused for what it holds, not for how it was packed: no password makes it any better.
    if (wynik.status == zip::Status::Unsafe)
        *odmowa = OdmowaNazwyPozycji(archiwum, wynik.entry);
    else if (wynik.status == zip::Status::TooLarge)
        *odmowa = QStringLiteral("Archiwum jest uszkodzone lub zbyt duże do rozpakowania: ") +
                  text::briefQuote(QFileInfo(archiwum).fileName());
    return wynik.ok() && wynik.written > 0 && wynik.written == wynik.entries;
}

// Whether a name of ASCII alone may be a copy of the archive whose name before ".ZIP" is base
// (ASCII too): base in any letter case, then ".Z" and two characters at least.
bool MozeBycKopia(QByteArrayView nazwa, QByteArrayView baza)
{
    if (nazwa.size() < baza.size() + 4)
        return false;
    const auto mala = [](char c) { return c >= 'A' && c <= 'Z' ? char(c + ('a' - 'A')) : c; };
    for (qsizetype i = 0; i < baza.size(); ++i)
        if (mala(nazwa[i]) != mala(baza[i]))
            return false;
    return nazwa[baza.size()] == '.' && mala(nazwa[baza.size() + 1]) == 'z';
}

} // namespace

bool TdtmUnArchQV::KopiujArchiwum(const QString& nazwaPliku, const QString& sciezka)
{
    const qsizetype koniec = nazwaPliku.indexOf(QLatin1String(".ZIP"), 0, Qt::CaseInsensitive);
    if (koniec < 0)
        return true;
    const QString baza = nazwaPliku.left(koniec);
    const TKonfiguracja* konfiguracja = KonfiguracjaSzkieletu();
    const QString folder = konfiguracja ? konfiguracja->PathArchZIP : QString();
    const QString katalog = QDir::fromNativeSeparators(folder);
    if (katalog.isEmpty() || !QDir().mkpath(katalog)) {
        PokazKomunikat(QStringLiteral("Nie udało się założyć katalogu na pliki archiwalne - (") + folder + QStringLiteral(")."), 0x2);
        RaiseAbort(QString());
    }
    // Copies are numbered with two digits at least; the next follows the highest of any width.
    const auto numerKopii = [&baza](const QString& plik) -> qint64 {
        const qsizetype cyfry = baza.size() + 2;
        if (plik.size() < cyfry + 2 || !plik.startsWith(baza, Qt::CaseInsensitive) ||
            QStringView(plik).mid(baza.size(), 2).compare(QLatin1String(".Z"), Qt::CaseInsensitive) != 0)
            return 0;
        for (qsizetype i = cyfry; i < plik.size(); ++i)
            if (!plik.at(i).isDigit())
                return 0;
        return QStringView(plik).mid(cyfry).toLongLong();
    };
    // The copies of every archive ever received lie there, thousands after some years: the folder
    // is read by name alone, without the file details and the pattern match a listing through
    // QDir makes for every entry. What is not a folder (links followed) counts, as a listing of
    // files, hidden and system ones included, counted it.
    qint64 najwyzszy = 0;
    const auto policz = [&](const QString& plik, const auto& folderem) {
        if (const qint64 numer = numerKopii(plik); numer > najwyzszy && !folderem())
            najwyzszy = numer;
    };
    // Each name is looked at as bytes first: a name of ASCII alone that cannot be a copy of this
    // archive's is passed over without being decoded.
    const QByteArray bazaAscii = text::isAscii(baza) ? baza.toLatin1() : QByteArray();
    os::listFolder(text::osPath(katalog), [&](const os::FolderEntry& wpis) {
        const QByteArrayView nazwa(wpis.name().data(), qsizetype(wpis.name().size()));
        if (!bazaAscii.isEmpty() && text::isAscii(nazwa) && !MozeBycKopia(nazwa, bazaAscii))
            return;
        policz(text::fromOsName(wpis.name()), [&] { return wpis.isFolder(); });
    });
    const QDir dir(katalog);
    const QString cel = dir.filePath(QStringLiteral("%1.Z%2").arg(baza).arg(najwyzszy + 1, 2, 10, QLatin1Char('0')));
    QFile::remove(cel);
    if (!QFile::copy(sciezka, cel))
        throw Exception(QStringLiteral("Nie można skopiować pliku \"%1\" do \"%2\".")
                            .arg(QDir::toNativeSeparators(sciezka), QDir::toNativeSeparators(cel)));
    PokazKomunikat(QStringLiteral("Wykonano kopię pliku. Plik otrzymał nazwę - \"") + QDir::toNativeSeparators(cel) +
                       QStringLiteral("\""),
                   0x4);
    return true;
}

bool TdtmUnArchQV::RozpakujArchiwum(const QString& folder, const QString& nazwaPliku)
{
    TZapiszKursor kursor;
    kursor.UstawKlepsydre();
    const QString archiwum = ZakonczSciezke(folder) + nazwaPliku;
    const QString tymczasowy = KatalogTymczasowy();
    ZamknijTabeleDbf();
    ZachowajWybranyPlik(tymczasowy, archiwum);
    UsunPlikiTymczasowe(tymczasowy);

    KopiujArchiwum(nazwaPliku, archiwum);

    const auto przerwij = [&](const QString& komunikat) {
        if (!komunikat.isEmpty())
            PokazKomunikat(komunikat, 0x2);
        UsunPlikiTymczasowe(tymczasowy);
        RaiseAbort(QString());
    };
    // Opened once for the plan and both tries; one that does not open is left to the tries to fail.
    zip::Reader czytnik;
    czytnik.open(archiwum);
    QString odmowa;
    const QStringList plan = czytnik.isOpen() ? PlanRozpakowania(czytnik.names(), archiwum, tymczasowy, &odmowa) : QStringList();
    if (!odmowa.isEmpty())
        przerwij(odmowa);
    // Listed before they are written: an unpack that breaks off leaves nothing unlisted.
    if (!ZarejestrujPlikiTymczasowe(tymczasowy, plan))
        przerwij(kNieudaneRozpakowanie);

    const auto postep = [this](int zrobione, int wszystkie, const QString& nazwa) { ArchZIPProgress(zrobione, wszystkie, nazwa); };
    bool rozpakowane = Rozpakuj(czytnik, archiwum, tymczasowy, QString(), postep, &m_odmowaRozpakowania);
    if (!m_odmowaRozpakowania.isEmpty())
        przerwij(m_odmowaRozpakowania);
    if (rozpakowane && nazwaPliku.startsWith(u'R', Qt::CaseInsensitive) &&
        PokazKomunikat(kPytanieBezHasla, 0x1 | 0x20) != mrTak)
        przerwij(QString());
    if (!rozpakowane) {
        rozpakowane = Rozpakuj(czytnik, archiwum, tymczasowy, ArchivePasswordFromName(nazwaPliku), postep, &m_odmowaRozpakowania);
        if (!m_odmowaRozpakowania.isEmpty())
            przerwij(m_odmowaRozpakowania);
        if (!rozpakowane)
            przerwij(kNieudaneRozpakowanie);
    }

    ZamknijTabeleDbf();
    UstawBazyBufora();
    NazwyCzlonow(nazwaPliku);
    OtworzTabeleDbf(QString());
    return true;
}

bool TdtmUnArchQV::RozpakujZip(const QString& archiwum, const QString& folder, const QString& haslo)
{
    zip::Reader czytnik;
    czytnik.open(archiwum);
    return Rozpakuj(czytnik, archiwum, folder, haslo,
                    [this](int zrobione, int wszystkie, const QString& nazwa) { ArchZIPProgress(zrobione, wszystkie, nazwa); },
                    &m_odmowaRozpakowania);
}

void TdtmUnArchQV::ArchZIPProgress(int, int, const QString&)
{
    KrokPostepu();
}
