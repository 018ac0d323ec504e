#pragma once
// "Wybierz sprawozdanie do edycji": the choice of the report instance of a type kept per row of the
// list of reports. Both grids are read-only and select whole rows over the report module's list;
// the row selected is the list's current row, which stays current after "Ok".

#include "platform/ui/Dialog.h"

class QPushButton;
class QTableView;

namespace db {
class DataSet;
} // namespace db

class TfrmWybierzPlanQV : public ui::Dialog {
    Q_OBJECT
public:
    // The grid and its columns follow the type: the Rb-3x grid ("Rodzaj" only for RB30 to RB32) or
    // the one-column name grid for budget parts and public-debt groups.
    TfrmWybierzPlanQV(db::DataSet* wykaz, const QString& typ, QWidget* parent = nullptr);

    QTableView* DBGridRb3x;
    QTableView* DBGridNazwa;
    QPushButton* BtnOk;
    QPushButton* BtnAnuluj;

private:
    void PodlaczSiatke(QTableView* siatka, db::DataSet* wykaz, const QList<QPair<QString, QString>>& kolumny);
};
