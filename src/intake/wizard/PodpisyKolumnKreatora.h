#pragma once
// The titles the clerk reads over the wizard's grids. A grid names its columns with their titles;
// the titles reach the header through the fields' labels, set again whenever the grid's data set
// is opened anew (one reopened with other columns makes new fields) or another data set is shown,
// after which every column is widened to its title. Flags read "Tak" or "Nie".

#include <QString>

namespace db {
class Field;
}
namespace ui {
class DataGrid;
}

// The grid's titles from its own columns.
void PodpiszKolumnySiatki(ui::DataGrid* siatka);

// A dBASE member shown as it came (every column of the file): the titles from
// PodpisPolaCzlonu.
void PodpiszKolumnyCzlonu(ui::DataGrid* siatka);

// The title of a member's column: the known columns of the headers, the registers, the
// classification and the control data in words, any other column as "Pole" and its name.
QString PodpisPolaCzlonu(const QString& pole);
