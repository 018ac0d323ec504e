#pragma once
// The chooser "Wybór sprawozdania cząstkowego": the unit's main report and its partial reports of
// one type in the period, with their versions and states, to pick the one to open.

#include "platform/ui/Dialog.h"
#include <QString>

class QPushButton;

namespace db {
class DataSource;
class MemTable;
} // namespace db

namespace ui {
class DataGrid;
}

class TfrmWyborSprCzast : public ui::Dialog {
    Q_OBJECT
public:
    explicit TfrmWyborSprCzast(QWidget* parent = nullptr);
    ~TfrmWyborSprCzast() override;

    db::MemTable* memCzastki = nullptr;
    db::DataSource* srcCzastki = nullptr;
    ui::DataGrid* DBGrid1 = nullptr;
    QPushButton* BtnOK = nullptr;
    QPushButton* BtnAnuluj = nullptr;

    // Fills the list for the type, year, period and unit; false when it could not be read.
    bool Wypelnij(const QString& typ, const QString& rok, const QString& okres, int idQv);
    // CZAST of the selected row; -1 when none.
    int WybranyCzast() const;
};

// The partial-report number the user chose, or -1 when cancelled.
int WybierzSprCzast(const QString& typ, const QString& rok, const QString& okres, int idQv);
