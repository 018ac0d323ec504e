#pragma once
// The share display of one balance-sheet window: whether the footer with its check box and the two
// share columns of the bound grid show. A unit whose register row carries a share other than 100 %
// may show, beside each amount of an open sheet, the part of it that falls to its share.

#include <QObject>

#include <functional>

class QCheckBox;
class QWidget;

namespace db {
class DataSource;
}

namespace ui {
class DataGrid;
}

// PROCENTUDZIALU of the data source's current row; negative when there is none.
double ProcentUdzialu(const db::DataSource* zrodlo);

class TUdzialProcentowy : public QObject {
    Q_OBJECT
public:
    explicit TUdzialProcentowy(QWidget* wlasciciel);

    QCheckBox* CheckBox = nullptr;
    db::DataSource* ZrodloUdzialu = nullptr;   // the share text's data source (PROCENTUDZIALU)
    QWidget* Panel = nullptr;                  // the footer with the check box
    ui::DataGrid* Grid = nullptr;
    bool Zatwierdzony = false;
    QWidget* Wlasciciel = nullptr;
    // What the window does to the grid's column widths when its box is resized (DopasujSzerokosc).
    std::function<void(ui::DataGrid&)> DopasujKolumny;

    // The check box to follow: its click sets the columns.
    void PodlaczCheckBox(QCheckBox* pole);
    // The footer shows while the share is known, is not 100 and the sheet is open.
    void UstawPanel();
    // The share columns show on an open sheet with the footer shown and its box ticked.
    void UstawKolumny();
    void Odswiez();
    void DopasujSzerokosc();
    // The share of the bound data source; negative when there is none.
    double Procent() const;
};
