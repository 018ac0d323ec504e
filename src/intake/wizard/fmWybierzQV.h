#pragma once
// The picker "Wybierz QV" of the matching page: the register's units of the file's year and
// period (groups left out), the clerk takes one with OK or a double click.

#include "platform/ui/Dialog.h"

namespace db {
class DataSource;
class SqlQuery;
} // namespace db
namespace ui {
class DataGrid;
}

class TfrmWybierzQV : public ui::Dialog {
    Q_OBJECT
public:
    TfrmWybierzQV(const QString& rok, const QString& okres, QWidget* parent = nullptr);

    // The units, current on the chosen one after OK.
    db::SqlQuery* qryQV() const { return m_jednostki; }
    ui::DataGrid* Grid() const { return m_grid; }

private:
    db::SqlQuery* m_jednostki = nullptr;
    db::DataSource* m_zrodlo = nullptr;
    ui::DataGrid* m_grid = nullptr;
};
