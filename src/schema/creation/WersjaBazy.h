#pragma once
// The schema version kept in CONF: read at start, compared as text, written by the upgrade.

#include <QDate>
#include <QString>

namespace db {
class Connection;
}

// The highest schema version this program writes, and its date.
inline const QString kWersjaProgramu = QStringLiteral("4.0.7");
inline const QDate kDataWersjiProgramu = QDate(2018, 7, 2);

// Byte-wise text order: the first differing character decides and a prefix is lower. Versions are
// never parsed into numbers ("3.10.4" is lower than "3.9").
int PorownajWersje(const QString& a, const QString& b);
// A step runs when the stored version is strictly lower than its gate.
bool PonizejBramki(const QString& zapisana, const QString& brama);
bool BazaNowszaNizProgram(const QString& zapisana);

// The ParStr of a CONF row; *istnieje tells whether the row is there.
QString WersjaZapisana(db::Connection* baza, const QString& kod, bool* istnieje);
// The stored version without writing: WerPl, else WerP, else empty.
QString WersjaBazyBezZapisu(db::Connection* baza);
// Reads WerPl, inserting it from WerP (or empty) when missing (under the database lock).
QString OdczytajWersjeBazy(db::Connection* baza);
// Writes the version and its date into the CONF row of the key; returns the version.
QString ZapiszWersjeBazy(db::Connection* baza, const QString& kod, const QString& wersja, quint16 rok, quint16 miesiac,
                         quint16 dzien);

inline const QString kKomunikatBazaNowsza = QStringLiteral(
    "BŁĄD!!! Baza była aktualizowana nowszą wersją programu (version.dll). Wersja tego programu jest starsza niż "
    "wersja bazy danych w systemie. Musisz zaktualizować oprogramowanie na tym komputerze do najnowszej wersji systemu "
    "Tessaryn.");
