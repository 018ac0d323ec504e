#pragma once
// Memory tables laid out after the catalogue: the columns of a table in table order, then the fields
// that live in memory only (JESTU, LP ...), so that a table and its memory table cannot drift apart.

#include "platform/db/datasets/Field.h"

#include <QList>
#include <QString>
#include <QStringList>

class QObject;

namespace db {
class DataSource;
class MemTable;
} // namespace db

// The field type a catalogue column is held in memory with.
db::FieldDef PoleKolumny(const QString& tabela, const QString& kolumna);

// Defines the (closed) memory table: the catalogue's columns of `tabela` (all, or only `kolumny` in
// the table's order), then `tylkoWPamieci`. An unknown table or column raises Exception.
void UtworzTabelePamieci(db::MemTable& pamiec, const QString& tabela, const QList<db::FieldDef>& tylkoWPamieci = {},
                         const QStringList& kolumny = {});

// A report's memory table `nazwa`, created: the catalogue's columns of `tabela`, then JESTU (the
// row has a remark) of `dlugoscJestu` characters in memory only; `*zrodlo` gets its data source
// `nazwaZrodla`. Both are owned by `wlasciciel`.
db::MemTable* UtworzTabeleSprawozdania(QObject* wlasciciel, const QString& nazwa, const QString& tabela, int dlugoscJestu,
                                       db::DataSource** zrodlo, const QString& nazwaZrodla);

// A position report's memory table `nazwa`: the catalogue's columns of `tabela`, then JESTU and LP
// in memory only, kept in KOLEJ order; `*zrodlo` gets its data source `nazwaZrodla`. Both are owned
// by `wlasciciel`.
db::MemTable* UtworzTabelePozycji(QObject* wlasciciel, const QString& nazwa, const QString& tabela, db::DataSource** zrodlo,
                                  const QString& nazwaZrodla);

// The catalogue's columns of a table in table order (empty for an unknown table).
QStringList KolumnyTabeli(const QString& tabela);

// Statements of a family's position table, from the catalogue: the delete of a version's rows and
// the insert naming every column from IDSPRAW on as parameters of the same names.
QString InstrukcjaUsunieciaWierszy(const QString& tabela);
QString InstrukcjaWstawieniaWiersza(const QString& tabela);
