#pragma once
// The rows of a new version of a position report (Rb-N, Rb-ZN, Rb-WS): the dictionary's positions
// of a type valid over the whole of a span, then one table row per position with the position's
// ID_S_SPRPO, NAZWA, KOLEJ and PARENT and the values every row shares.

#include <QDate>
#include <QString>
#include <QStringList>
#include <QVariantMap>

class QObject;

namespace db {
class Connection;
class MemTable;
class SqlQuery;
} // namespace db

// The memory table "MemS_SprPoz" the positions are read into (ID_S_SPRPO, NAZWA, KOLEJ, PARENT),
// created, owned by `wlasciciel`.
db::MemTable* UtworzTabelePozycjiSlownika(QObject* wlasciciel);
// The positions of `typ` whose validity covers [od, doDnia] into `pozycje` (emptied first; its
// fields ID_S_SPRPO, NAZWA, KOLEJ, PARENT), in KOLEJ order, read through `zapytanie` on `slowniki`.
void WczytajPozycjeOkresu(db::SqlQuery& zapytanie, db::Connection* slowniki, const QString& typ, const QDate& od, const QDate& doDnia,
                          db::MemTable& pozycje);
// The same from another position dictionary (`slownik`, with TYPSPR, KOLEJ, DPOCZ and DKON): the
// columns `pola` (the key first) into the fields of the same names.
void WczytajPozycjeOkresu(db::SqlQuery& zapytanie, db::Connection* slowniki, const QString& slownik, const QStringList& pola,
                          const QString& typ, const QDate& od, const QDate& doDnia, db::MemTable& pozycje);

// The values every row of a new version shares: IDSPRAW, ID_VEK, ID_QV, ROK, KWARTAL (the period),
// the header's DAT_SKW, the unit's codes of the period from QVOBS, and an empty UWAGI.
QVariantMap WartosciWierszyNowejWersji(db::Connection* baza, int idSpraw, int idVek, int idQv, const QString& rok, const QString& okres,
                                       int okres2);

// One row of `tabela` per row of `pozycje`, each column from IDSPRAW on taking `wartosci` (by upper-case
// name) and the position's four columns. Raises on failure.
void WstawWierszePozycji(db::Connection* baza, const QString& tabela, const QVariantMap& wartosci, db::MemTable& pozycje);
// The same, the position's columns `pola` copied by name.
void WstawWierszePozycji(db::Connection* baza, const QString& tabela, const QVariantMap& wartosci, db::MemTable& pozycje,
                         const QStringList& pola);
