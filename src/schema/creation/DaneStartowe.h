#pragma once
// The seed dictionaries of a fresh database: one file "<TABLE>.csv" per table (UTF-8, ";" separated,
// a header row naming the columns, no quoting) in the seed folder of the program's data.

#include <QSet>
#include <QString>

namespace db {
class Connection;
}

// Inserts the rows of every CSV file of the folder into the table of the file's name, the files in
// the order of their names. Each file is written in one transaction, or inside the caller's own
// transaction (which stays open) under a savepoint; a faulty file writes nothing of itself. An empty
// value is written as NULL, a value "yyyy-MM-dd" as a date, any other as text. Throws Exception
// naming the file and the line; returns the number of rows written.
int ZaladujDaneStartowe(db::Connection* baza, const QString& katalogSeed);

// The rows of one seed file whose column `kolumna` holds `wartosc` and whose column `klucz` holds
// none of `pominKlucze`, written as ZaladujDaneStartowe writes a file (in the caller's transaction
// when one runs). Throws Exception naming the file and the line; returns the number of rows written.
int ZaladujWierszeStartowe(db::Connection* baza, const QString& plik, const QString& kolumna, const QString& wartosc,
                           const QString& klucz, const QSet<QString>& pominKlucze);

// The folder of the data shipped with the program: TERAVO_DATA_DIR when set, else "data" beside the
// executable when it exists, else the source tree's data folder.
QString KatalogDanychProgramu();
