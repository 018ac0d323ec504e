#pragma once
// What the ladder's own steps share: statements whose failure is ignored, column and table checks,
// column additions in both modes, template-version rows, and tables made from the catalogue where
// the embedded mode expects a table the server steps create.

#include "UpgradeDATA.h"

#include <QDate>
#include <QString>
#include <QVariantList>

namespace db {
class Connection;
}

namespace drabina {

// Runs one statement; a failure is ignored (false).
bool Wykonaj(db::Connection* baza, const QString& sql, const QVariantList& wartosci = {});
// The first value of a query, or an invalid value when it fails or finds nothing.
QVariant Wartosc(db::Connection* baza, const QString& sql, const QVariantList& wartosci = {});

bool MaTabele(db::Connection* baza, const QString& tabela);
// False also when the table is missing.
bool MaKolumne(db::Connection* baza, const QString& tabela, const QString& kolumna);

// Adds a column at the end when it is missing (both modes); false when it is still missing.
bool DodajKolumne(db::Connection* baza, const QString& tabela, const QString& kolumna, const QString& typ);
// Server: a column that must hold a value in every row: added without the requirement, filled where
// empty, then made required. The server type carries no default: the rows stored before would read
// the default yet hold nothing, and the required column would refuse them. SQLite: added with the
// default, filled where empty.
bool DodajKolumneWymagana(db::Connection* baza, const QString& tabela, const QString& kolumna, const QString& typ,
                          int wartosc);
// Server: a column added through the upgrade's column object (an existing one is only moved to the
// position, when one is given); its failure is reported under the routine name.
bool DodajPoleSerwera(db::Connection* baza, const QString& tabela, const QString& pole, const QString& typ, int pozycja,
                      const QString& funkcja);
// The server's position of a column (1-based).
bool PrzesunKolumne(db::Connection* baza, const QString& tabela, const QString& kolumna, int pozycja);

// Embedded mode: a table of the catalogue that the database lacks is made from its definition (the
// server steps create such tables with their own DDL).
bool UtworzTabeleZKataloguJesliBrak(db::Connection* baza, const QString& tabela);

// Template versions of S_OBIEKTYWERSJE (the file name compared in upper case).
bool JestWersja(db::Connection* baza, const QString& wersja);
bool DodajWersje(db::Connection* baza, const QString& obiekt, const QString& wersja, const QDate& od, const QDate& do_);
void DodajWersjeJesliBrak(db::Connection* baza, const QString& obiekt, const QString& wersja, const QDate& od,
                          const QDate& do_);
// The dates of the rows of a version; these statements let their failure leave the step.
void UstawPoczatekWersji(db::Connection* baza, const QString& wersja, const QDate& od);
void UstawKoniecWersji(db::Connection* baza, const QString& wersja, const QDate& do_);

// The amount type of the mode.
QString TypKwoty(const KontekstAktualizacji& k);

inline const QDate kKoniecOtwarty = QDate(2080, 12, 31);

} // namespace drabina
