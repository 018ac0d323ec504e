#pragma once
// What the Rb-27ZZ window, its grids and its supplementary module say and read alike.

#include "platform/db/datasets/DataSet.h"
#include "platform/db/datasets/Field.h"

#include <QString>
#include <QStringList>

namespace rbzz {

inline const QString kNiepelne = QStringLiteral("Niepełne dane\r- błędna podziałka klasyfikacyjna -\rpopraw");
inline const QString kPowtorzona = QStringLiteral("Taka klasyfikacja budżetowa już jest wprowadzona!");
// The eight amounts of a main row in the order of the form's columns 4 to 11, and the three of a
// supplementary row.
inline const QStringList kKwoty{"R1", "R2", "R4", "R11", "R12", "R10", "R5", "R6"};
inline const QStringList kKwotyDU{"R2", "R5", "R6"};

// A field's text, trimmed; empty for a field the data set lacks.
inline QString Tekst(const db::DataSet& ds, const QString& pole)
{
    const db::Field* f = ds.FindField(pole);
    return f ? f->AsString().trimmed() : QString();
}

} // namespace rbzz
