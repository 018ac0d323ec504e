#pragma once
// The titles the clerk reads over the columns of the group sums: the expand flag, the captions and
// names, the key columns and every type's amounts as the type's own entry form heads them (with its
// column numbers, and the heading of the group of columns they stand under), broken into short
// lines so that an amount column stays narrow.

#include <QString>

// The title of a column of the page (1 to 3) of the type's sums or unit rows; empty for a column
// the tables do not have.
QString PodpisKolumnyGrup(const QString& typ, int strona, const QString& pole);

// The same title on one line, as a workbook's head cell holds it; the column's name for a column
// without a title.
QString PodpisKolumnyArkuszaGrup(const QString& typ, int strona, const QString& pole);

// A title broken at blanks into lines of at most `znakow` characters (a longer word keeps its line).
QString ZawinPodpis(const QString& podpis, int znakow);
