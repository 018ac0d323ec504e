#pragma once
// The small routines every entry window shares: the remark of a grid row, the unit details, the
// keyboard movement between the one-record editors ("Ed_...") of a form, and the description of a
// row's budget classification, the actions of a window's controls and the close menu of its bottom bar.
//
// Keys are Qt::Key values; a routine that consumes a key sets it to 0.

#include "platform/ui/Prompt.h"

#include <QString>
#include <QVector>
#include <Qt>

#include <functional>

class QWidget;
class TdtmSprawQV;

namespace ui {
class DropDownToolButton;
}

// The remark (UWAGI) of the current row of the focused grid, in the remark dialog; read-only
// unless Edycja. A focus outside a grid gives "Wybierz rekord do edycji.".
void EdytujUwagePozycji(bool Edycja);

// The details of the current unit, while the period's list of supervising units holds a row.
// Every failure is swallowed.
void PokazDaneJednostki();

// Movement between the fields of a one-record form, from an editor's key-down event.
//
// Tabela: element 0 holds at index r (r from 1) the layout value V of page r; element r holds at
// index 0 the highest tab order N of the page's fields and at index t + 1 (t from 0 to N) the index
// of the field of tab order t among the focused control's parent's controls (the QWidget children
// of that parent, in creation order), a negative value where there is none. V > 0: rows of V
// (Up/Down by 1, Ctrl+Left/Right by V, Enter goes down); V <= 0: columns of |V| (Up/Down by |V|,
// Ctrl+Left/Right by 1, Enter goes right).
//
// The tab order of the focused control is its dynamic property "tabOrder" when it has one, else
// the tab order under which the page's list names the control's index. A focus on no field of
// the page leaves the key alone.
//
// Answers 1 when the move falls before the page's first field, 2 when it falls after its last
// (the caller turns the page), else 0. Positions without a field and hidden controls (and, with
// PominTylkoDoOdczytu, read-only ones) are passed over.
int NawigujPola(QWidget* form, int& Key, const QVector<QVector<int>>& Tabela, bool PominTylkoDoOdczytu, bool BezKomunikatow,
                Qt::KeyboardModifiers Shift, int Strona);
// NawigujPola passing read-only fields by, without messages.
int NawigujPolaN(QWidget* form, int& Key, const QVector<QVector<int>>& Tabela, Qt::KeyboardModifiers Shift, int Strona);

// Enter in an "Ed_" editor moves to the next control in tab order; on OstatniaEdycja it says
// "To już ostatnie pole sprawozdania." instead. The key is consumed either way.
void PrzejdzDoNastepnegoPola(QWidget* form, QWidget* OstatniaEdycja, int& Key);

// The names of the section, chapter, paragraph and fourth digit of a classification, from the
// dictionaries of the open report's module, in the remark dialog (read-only, rich text).
void PokazOpisKlasyfikacji(const QString& DZIAL, const QString& ROZDZIAL, const QString& PAR, const QString& PAR4);

// A control's action: its failure is shown, never thrown out of the event loop.
template <typename F>
void WykonajAkcjeOkna(F&& akcja)
{
    try {
        akcja();
    } catch (...) {
        ui::reportFailure();
    }
}

// The close menu of the bottom bar: before it drops down, the report module (asked then, the window
// may set it late) learns the window it closes and the flag of its final save.
void PodlaczMenuZamkniecia(ui::DropDownToolButton& przycisk, QWidget* okno, std::function<TdtmSprawQV*()> modul, bool* FlagaZapisu);
// The module forgets the closing window, when it is the one it knows.
void ZwolnijMenuZamkniecia(TdtmSprawQV* modul, QWidget* okno);
