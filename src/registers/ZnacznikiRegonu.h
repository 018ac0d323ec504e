#pragma once
// The marks of the printed lists of units and groups: "r1" is "!" beside a REGON that fails the
// check, "r2" beside a continuation that is not exactly five characters (an empty one too).

#include <QVariant>

namespace db {
class DataSet;
}

// The variable's value for the data set's current record; an invalid value for another name or
// when the mark is not due (the template prints nothing then).
QVariant ZnacznikRegonu(const QString& zmienna, const db::DataSet& dane);
