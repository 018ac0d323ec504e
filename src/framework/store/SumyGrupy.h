#pragma once
// The group report of a one-row report: a table's amount columns summed over the current versions
// of the units a group pseudo-unit lists for the period and sub-period (QVGRUPS), approved or not,
// each sum exact to the grosz, and the group's own row refilled with them.

#include <QString>
#include <QStringList>
#include <QVariantMap>

namespace db {
class Connection;
class MemTable;
} // namespace db

// The floating columns of a position table after its remark (UWAGI): the amounts.
QStringList KolumnyKwotTabeli(const QString& tabela);

// The sums of `kolumny` of `tabela` (each under its own name, in whole grosze) over the members'
// current versions; parameters ROK, OKRES, OKRES2, ID_VEK and ID_GRUPY.
QString ZapytanieSumGrupy(const db::Connection& baza, const QString& tabela, const QStringList& kolumny);

// The parameters of ZapytanieSumGrupy from the current state: its year, period, sub-period and
// supervising unit, the group being the current unit.
QVariantMap ParametryGrupyOkresu();

// Runs the sums and writes them into the summed fields of the memory table's first row (appended
// when it has none): the other fields, the group's own remark among them, stay; a column without
// any member row becomes 0. Raises on failure.
void ZastapSumamiGrupy(db::Connection* baza, const QString& sql, const QVariantMap& parametry, db::MemTable& pamiec);
