#pragma once
// How wide a cell or an edit must be for any amount an entry window takes: the largest,
// -9 999 999 999,99, as the field shows it in the control's font, with no leading digit cut off.

#include <QFontMetrics>

class QLineEdit;

namespace db {
class Field;
} // namespace db

namespace ui {

// An amount: a floating-point field.
bool isAmountField(const db::Field* field);

// The width of the largest amount's text as the field shows it in the font (at least the width of
// "-9 999 999 999,99").
int amountTextWidth(const QFontMetrics& metrics, const db::Field* field);

// The room a line edit gives its text at its width: the style's contents less the text margins and
// the edit's own blank of two pixels on each side.
int lineEditTextRoom(const QLineEdit* edit);

// The width a line edit needs to show that text whole.
int amountEditWidth(const QLineEdit* edit, const db::Field* field);

} // namespace ui
