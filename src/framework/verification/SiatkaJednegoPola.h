#pragma once
// A read-only grid over one field of a data set under a title of its own, whose selected row is
// the data set's current record (the lists of the error list and of the special functions).

#include <QString>

class QTableView;
namespace db {
class DataSet;
}

// Gives the grid its model (owned by the grid) and keeps the data set's cursor on the selected row;
// the grid is kept at least as wide as the column's title and texts need.
void PodlaczSiatkeJednegoPola(QTableView* siatka, db::DataSet* zbior, const QString& pole, const QString& tytul);
