#pragma once
// Packing the staged members of a shipment: the copies into the temporary folder under their member
// names, the archive written with zip:: (under a temporary name, renamed once complete; member names
// without a folder part) and the copies of files into a target folder. Every file written into the
// temporary folder goes on its list of the program's temporary files (intake/PlikiTymczasowe.h),
// and emptying it deletes only listed files.

#include "dispatch/EtapWysylki.h"

#include <QString>
#include <QStringList>

#include <stdexcept>

// A file copy that failed. Its message has been shown ("Kopiowanie pliku do katalogu:" + CR + the
// folder + CR + "nie powiodło się!").
class BladKopiowania : public std::runtime_error {
public:
    explicit BladKopiowania(const QString& katalog) : std::runtime_error("copy failed"), m_katalog(katalog) {}
    const QString& Katalog() const { return m_katalog; }

private:
    QString m_katalog;
};

// "Kopiowanie pliku do katalogu:" + CR + katalog + CR + "nie powiodło się!"
QString KomunikatKopiowania(const QString& katalog);
// Shows the copy message for the folder and throws BladKopiowania: a folder no copy can go into.
[[noreturn]] void ZglosBladKopiowania(const QString& katalog);

// Copies the file into the folder under nazwa (its own name when empty), file times kept, with the
// progress window's caption "Kopiowanie pliku " + the source's name. A failure shows the copy
// message and throws BladKopiowania. When the folder is the temporary folder the caller lists it.
void KopiujPlik(const QString& zrodlo, const QString& katalog, const QString& nazwa = QString());

// Deletes the program's files of the temporary folder (the listed ones) and copies the staged
// members of the folder's shipment into it under their member names for nazwaArchiwum
// ("R4256101QV.ZIP"), conf.dbf first, each .DBT after its .DBF; only the members named in czlony
// (letters, prefixes or fixed names) when it is not empty. Returns the paths written, in order.
// BladKopiowania when a copy failed (its message shown).
QStringList PrzygotujPlikiArchiwum(const TEtapWysylki& etap, const QString& katalogTymczasowy,
                                   const QString& nazwaArchiwum, const QStringList& czlony = QStringList());

// Packs the program's files of the temporary folder (the listed ones, the archives among them)
// into katalog + nazwaArchiwum, encrypted with the traditional PKWARE method when haslo is not
// empty. The archive is written under a temporary name and renamed once complete; a failure leaves
// no new file and false (the text in blad). The password is never logged or shown.
bool Spakuj(const QString& katalogTymczasowy, const QString& katalog, const QString& nazwaArchiwum,
            const QString& haslo, QString* blad = nullptr);
// Spakuj into the temporary folder with the password (the archive listed there), then into the
// archives folder (PathArch) without one.
bool SpakujDwieKopie(const QString& katalogTymczasowy, const QString& katalogArchiwow, const QString& nazwaArchiwum,
                     const QString& haslo, QString* blad = nullptr);
