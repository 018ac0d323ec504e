#pragma once
// Routines on grids that show a data set (a QTableView over a db::DataSetModel): the column of a
// field and the values of the rows the user selected.

#include <QString>

class QLineEdit;
class QObject;
class QTableView;

// The grid's column (the model's) that shows the field, the name compared ignoring letter case;
// -1 when there is none or the grid does not show a data set.
int GetFieldCol(const QTableView* grid, const QString& pole);

// Quoting of Multiselect2string: -1 never, 1 always, any other value for text fields only.
constexpr int CudzyslowNigdy = -1;
constexpr int CudzyslowZawsze = 1;
constexpr int CudzyslowDlaTekstow = 0;

// The field's values over the selected rows, in the order of selection, separated by ", "; with no
// row selected and `tylkoZaznaczone` false, the value of the data set's current record. A quoted
// value is in single quotes with an embedded quote doubled, so with quoting of text fields the
// result is a valid SQL value list. Empty after a failure, which is reported.
QString Multiselect2string(const QTableView* grid, const QString& pole, bool tylkoZaznaczone, int cudzyslow);

// When the sender is a grid showing a data set, the edit box shows Multiselect2string of the field
// over the selection (or the current record), never quoted.
void MultiselectDoEdit(QObject* sender, QLineEdit* edycja, const QString& pole);
