#pragma once
// What the files of the Rb-N and Rb-ZN data module share: amounts in whole grosze and their text.

#include <QString>
#include <QStringList>

namespace db {
class SqlQuery;
}

namespace rbn {

// The sixteen sector columns of part A (and of both parts of Rb-ZN), in table order.
const QStringList& KolumnySektorow();
qint64 Grosze(double kwota);
double Kwota(qint64 grosze);
// An amount as the two-decimal check reads it: at least two, at most five decimals, ",".
QString TekstKwoty(double kwota);
// VAL1 of the open plan row (the budget part of an Rb-ZN report); empty without one.
QString CzescZPlanu(db::SqlQuery* plan);

} // namespace rbn
