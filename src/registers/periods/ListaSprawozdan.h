#pragma once
// The placeholders of the reports a period expects: which unit owes which report type (the unit
// list QVOBS against the period's report types QVS_TYPOKR), and the placeholders of the plan of
// reports. A placeholder is made only where the report has no current-version row yet.

#include <QList>
#include <QString>

namespace db {
class Connection;
}

// One report due and still missing.
struct SprawozdanieNalezne {
    int IdQv = 0;
    int IdVek = 0;
    QString Typ;
    int Podtyp = -1;  // -1: the report module decides
};

// The kind letters that decide a type: the supervising unit's TYPVEK and whether it is the unit
// with special report types ("S" in GMPW).
struct RodzajOdbiorcy {
    QString TypVek;
    bool Specjalny = false;
};

// Whether a unit of the kind (TYP_QV "G" group, "B" balance-only, else an ordinary unit) owes the
// type whose GMPW is given.
bool CzyTypNalezny(const QString& typQv, const QString& typSpr, const QString& gmpw, const RodzajOdbiorcy& odbiorca);

// The reports the units of a period already have (parameters :rok and :kod, sub-period 0, whole
// reports): ID_QV, ID_VEK, TYPSPR.
QString ZapytanieSprawozdanJednostekOkresu();
// The reports of every unit of the period (:rok, :kod, sub-period 0), all partial ones, by type
// and subtype: what the carry-over of plans walks.
QString ZapytanieRaportowJednostekOkresu();
// The reports due and missing from the units of the period (joined code, sub-period 0); lista
// restricts the units when not empty.
QList<SprawozdanieNalezne> NalezneSprawozdania(db::Connection* baza, const QString& rok, const QString& kod,
                                               const QList<int>& lista, const RodzajOdbiorcy& odbiorca);
// The reports of the plan of reports of the period and the supervising unit, still missing.
QList<SprawozdanieNalezne> NalezneSprawozdaniaPlanu(db::Connection* baza, const QString& rok, const QString& kod,
                                                    const QVariant& idVek);

// The placeholders of the units' reports due ("Tworzę listę sprawozdań dla nowego okresu."), made
// by the shared report module (acquired by the caller); the number made. Runs in the caller's
// transaction of the report module's connection; a placeholder that cannot be made throws, so that
// the caller keeps the period's list whole or not at all.
int UtworzListeSprawozdan(db::Connection* baza, const QString& rok, const QString& kod, const QList<int>& lista,
                          int okres2);
// The placeholders of the plan of reports ("Tworzę listę sprawozdań Rb3x dla nowego okresu.").
int UtworzListeSprawozdanRb3x(db::Connection* baza, const QString& rok, const QString& kod);
