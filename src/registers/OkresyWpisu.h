#pragma once
// The periods a register entry covers: the OKRESD rows whose last day lies in the entry's validity,
// with the joined period code (sub-period 0), as every operation on an entry's periods uses them.

#include <QDate>
#include <QList>
#include <QString>

namespace db {
class Connection;
}

struct OkresWpisu {
    QString Rok;
    QString Kod;     // joined code "1"-"4", "A"-"L"
    QDate Poczatek;  // first day of the period (from the code)
    QDate Koniec;    // OKRESD.DKON
};

QList<OkresWpisu> OkresyWpisu(db::Connection* baza, const QDate& od, const QDate& do_);
// Every OKRESD row, in key order.
QList<OkresWpisu> WszystkieOkresy(db::Connection* baza);
