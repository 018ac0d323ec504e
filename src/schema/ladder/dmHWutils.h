#pragma once
// Field addition at a chosen position and field checks of tables in the embedded mode: the table
// is restructured and keeps its data. The routines act on the connection they are given.

#include <QList>
#include <QString>

namespace db {
class Connection;
}

// Logical field types the upgrade steps use.
enum : quint16 { fldZSTRING = 1, fldINT16 = 5, fldINT32 = 6, fldFLOAT = 7 };

struct OpisPolaPdx {
    QString nazwa;
    quint16 typ = fldINT32;
    quint16 podtyp = 0;
    quint16 rozmiar = 0;  // characters of a text field
    quint8 rozmiar2 = 0;
};

bool UtworzModulHWutils();
bool ZwolnijModulHWutils();
void PolaczBazeDanych(db::Connection* baza);
// Inserts the fields at the 1-based positions among all fields of the restructured table; raises on
// failure (a missing table, a field that exists).
void DodajPolaPdx(const QString& tabela, db::Connection* baza, const QList<OpisPolaPdx>& pola, const QList<int>& pozycje);
// Adds a check to a field: minimum, maximum, default (each optional) and required; a failed
// restructure leaves the field as it was and is not reported.
void UstawWarunekPolaPdx(const QString& tabela, db::Connection* baza, const QString& pole, const int* minimum,
                         const int* maksimum, const int* domyslna, bool wymagane);

QString TypSqlitePolaPdx(const OpisPolaPdx& opis);
