#pragma once
// The options of the comparison of partial reports: which pages print, whether zero rows are
// hidden, and one programme (partial report) or all of them.

#include <QDate>
#include "platform/ui/Dialog.h"

class QCheckBox;
class QGroupBox;
class QPushButton;
class QWidget;

namespace db {
class DataSource;
class SqlQuery;
} // namespace db

namespace ui {
class DataGrid;
}

class TPorownajOkresyCzastForm : public ui::Dialog {
    Q_OBJECT
public:
    explicit TPorownajOkresyCzastForm(QWidget* parent = nullptr);
    ~TPorownajOkresyCzastForm() override;

    // Keeps the first and last day of both periods (two-character years, joined period codes).
    void UstawOkresy(const QString& rokL, const QString& okresL, const QString& rokP, const QString& okresP);
    // The programmes valid in at least one of the two periods; false (reported) when the list fails.
    bool OtworzWyborCzast();
    // What showing the dialog does before it appears: false when the programme list cannot be
    // opened, and then the dialog must not be shown.
    bool FormShow();
    void buttonOKClick();
    void WyborCzastCheckBoxClick();
    void WyborCzastGridKeyDown(int& key);

    // The page boxes in page order (0 to 3).
    QCheckBox* Strona(int i) const;

    QGroupBox* GrupaZestawien;
    QCheckBox* CheckBoxDRPJ;
    QCheckBox* CheckBoxDRJ;
    QCheckBox* CheckBoxDJ;
    QCheckBox* CheckBoxJ;
    QGroupBox* GrupaParametrow;
    QCheckBox* UkryjZeroweCheckBox;
    QCheckBox* WyborCzastCheckBox;
    db::SqlQuery* WyborCzastQuery;
    db::DataSource* WyborCzastSource;
    ui::DataGrid* WyborCzastGrid;
    QWidget* PanelDolny;
    QPushButton* buttonOK;
    QPushButton* buttonAnuluj;

    QDate DPoczL, DKonL, DPoczP, DKonP;
    // The chosen programme's CZAST, -1 for all.
    int WybranaCzast = -1;
    bool Pokazane = false;
};
