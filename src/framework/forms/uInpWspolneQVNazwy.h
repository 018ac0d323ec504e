#pragma once
// Names of periods and report types as the entry windows, sheets and printouts show them.

#include <QString>

// "2 kwartał 2011 roku" for a quarter, "3 2011 roku" for the third month; empty otherwise.
QString PodajNazweOkresu(const QString& okres, const QString& rok);
// The type's short name (with " - " and the current unit's name when the unit list shows one) or
// its full title; empty for an unknown type.
QString PodajNazweSprawozdania(const QString& typ, bool krotka);
