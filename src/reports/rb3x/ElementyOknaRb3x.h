#pragma once
// The controls the classification windows of one budget part (Rb-50, Rb-27ZZ) build alike: the
// chapter's sum boxes, the two sort buttons, the manual-sums switch and its copy button, the
// remark button and its mark; and the grid options of an edited and a browsed report, which the
// Rb-3x bodies use as well.

#include "platform/ui/DataGrid.h"

#include <QString>

class QCheckBox;
class QToolButton;
class QWidget;

namespace db {
class DataSet;
}

namespace ui {
class FieldLineEdit;
}

namespace rb3x {

// A box of a chapter's control number or sum; a read-only one takes the focus only by a click.
ui::FieldLineEdit* PoleSumy(QWidget* rodzic, const QString& nazwa, bool tylkoOdczyt, const QString& podpowiedz = QString());

// BtnSortD ("DRP", by division, chapter, paragraph) and BtnSortP ("PDR", by paragraph first).
void UtworzPrzyciskiSortowania(QWidget* rodzic, QToolButton*& poDziale, QToolButton*& poParagrafie);

// RxSwitch1, "Sumy wprowadzane ręcznie": on, the clerk types the chapters' sums.
QCheckBox* UtworzPrzelacznikSum(QWidget* rodzic);

// RxSpeedButton2, "Kopiuj": the computed control number and sums into the typed ones.
QToolButton* UtworzPrzyciskKopiowania(QWidget* rodzic);

// The "U" button of the current row's remark, named `nazwa`.
QToolButton* UtworzPrzyciskUwagi(QWidget* rodzic, const QString& nazwa);

// The remark button marked while the current row of `ds` has a remark.
void OznaczUwage(QToolButton* przycisk, const db::DataSet& ds);

// The grid of an open version is edited in place; a closed one is browsed by whole rows.
ui::GridOptions OpcjeSiatki(bool edycja);

} // namespace rb3x
