#pragma once
// The tab "&Kolumny paragrafów" of the expenditures half of "Zestawienie według opisówek": the
// print of the expenditure paragraphs in columns and the choice of groups of units it is limited to.

#include <QWidget>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace db {
class DataSource;
}
namespace ui {
class DataGrid;
}

class TZakladkaKolumnPar : public QWidget {
    Q_OBJECT
public:
    // The group list shows the module's group table when the module exists.
    explicit TZakladkaKolumnPar(QWidget* parent = nullptr);

    void btnKolumnParWClick();
    void cbKolParPrawyGrupyQVClick();
    void dbgKolParPrawyGrupyQVKeyUp();
    void dbgKolParPrawyGrupyQVMouseUp();
    // Enter toggles the selection of the current row and goes no further.
    void GridKeyDown(int& key);
    void btnZarzGrpClick();

    QPushButton* btnKolumnParW;
    QCheckBox* cbKolParPrawyGrupyQV;
    ui::DataGrid* dbgKolParPrawyGrupyQV;
    QLabel* lblKolParPrawyGrupyQV;
    QLineEdit* edKolParPrawyGrupyQV;
    QPushButton* btnZarzGrp;

protected:
    bool eventFilter(QObject* obiekt, QEvent* zdarzenie) override;

private:
    db::DataSource* m_zrodlo;
};
