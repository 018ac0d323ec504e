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
// A column that must hold a value in every row, added with its default: the rows stored before read
// the default, in the server's record format too, so no stored version of a row is left without a
// value (a server key built on the column later reads every version). SQLite: rows filled where empty.
bool DodajKolumneWymagana(db::Connection* baza, const QString& tabela, const QString& kolumna, const QString& typ,
                          int wartosc);
// Server: a column added through the upgrade's column object (an existing one is only moved to the
// position, when one is given); its failure is reported under the routine name.
bool DodajPoleSerwera(db::Connection* baza, const QString& tabela, const QString& pole, const QString& typ, int pozycja,
                      const QString& funkcja);
// The server's position of a column (1-based).
bool PrzesunKolumne(db::Connection* baza, const QString& tabela, const QString& kolumna, int pozycja);

// An index, or the server's primary key, replaced as one change: when the new one cannot be made
// (rows that repeat its columns), the old one stays and the answer is false; the server then keeps
// the old one in use for this connection, so a retry waits for the next start. A missing table is
// passed over (true). The old primary key is found by its table, whatever its name.
bool ZamienIndeks(db::Connection* baza, const QString& nazwa, const QString& tabela, const QString& kolumny,
                  bool unikalny = false);
bool ZamienKluczGlowny(db::Connection* baza, const QString& nazwa, const QString& tabela, const QString& kolumny);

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
