#pragma once
// Quick search in list grids: F3 opens a one-line box over the current column and every keystroke
// moves the grid's record to the first row whose value in that column starts with the typed text,
// ignoring case. Enter or Esc closes the box; the record found stays current.

#include "platform/ui/Dialog.h"
#include <QMap>
#include <QPalette>
#include <QPointer>

class QLineEdit;
class QTableView;

namespace db {
class DataSet;
class Field;
} // namespace db

class TFrmSzybkieSzukanie : public ui::Dialog {
    Q_OBJECT
public:
    // Attaches the grid: its painting is watched for the columns' left edges and its selection stays
    // shown while the box has the focus; both are given back when the window goes.
    TFrmSzybkieSzukanie(QWidget* owner, QTableView* grid);
    ~TFrmSzybkieSzukanie() override;

    // False when the grid's current column cannot be searched (no data set, row selection, no
    // column or field, a memo, blob or calculated field, a column out of view).
    bool Przygotuj();

    QLineEdit* MaskEditSzukane;
    // Column index -> its left edge in the grid's viewport, recorded while the grid paints.
    QMap<int, int> MemoryDataColumnLeft;

protected:
    bool eventFilter(QObject* obiekt, QEvent* zdarzenie) override;

private:
    void ZapiszKrawedzieKolumn();
    void UstawPolozenie();
    void Szukaj(const QString& tekst);

    QPointer<QTableView> m_grid;
    QPointer<db::DataSet> m_dataSet;
    int m_kolumna = -1;
    QString m_pole;
    QPalette m_paletaGrida;
};

// Runs the search of one grid column in its own window.
class TSzybkieSzukanie {
public:
    TSzybkieSzukanie(QWidget* form, QTableView* grid);
    ~TSzybkieSzukanie();
    TSzybkieSzukanie(const TSzybkieSzukanie&) = delete;
    TSzybkieSzukanie& operator=(const TSzybkieSzukanie&) = delete;

    void Uruchom();

private:
    QPointer<TFrmSzybkieSzukanie> m_okno;
};

// The grids' key handlers call it first: F3 in a data grid without row selection opens the search,
// consumes the key (it becomes 0) and gives true; any other key gives false and stays as it was.
bool SzybkieSzukanieKeyDown(QWidget* form, QTableView* grid, int& key);
void SzybkieSzukanieKolumny(QWidget* form, QTableView* grid);
