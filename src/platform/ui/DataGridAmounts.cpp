/*
 * Works out pixel widths for amounts from font metrics and, for an edit, from what its style
 * leaves for text. The edit's width is the text width plus the edit's present overhead, so no
 * state is kept between calls.
 */
#include "DataGridAmounts.h"

#include "platform/db/datasets/Field.h"

#include <QLineEdit>
#include <QStyle>
#include <QStyleOptionFrame>

#include <algorithm>

namespace ui {

namespace {

constexpr double LargestAmount = -9999999999.99;

QString largestAmountText()
{
    return QStringLiteral("-9 999 999 999,99");
}

} // namespace

bool isAmountField(const db::Field* field)
{
    return field && field->DataType() == db::FieldType::Float;
}

int amountTextWidth(const QFontMetrics& metrics, const db::Field* field)
{
    const int plain = metrics.horizontalAdvance(largestAmountText());
    // The wider text wins, so a field format without group spaces cannot shrink the result; a null
    // field gets the plain width.
    return field ? std::max(plain, metrics.horizontalAdvance(field->displayTextOf(LargestAmount))) : plain;
}

int lineEditTextRoom(const QLineEdit* edit)
{
    // Filled by hand because QLineEdit's own initStyleOption is protected.
    QStyleOptionFrame opt;
    opt.initFrom(edit);
    opt.rect = edit->rect();
    opt.lineWidth = edit->hasFrame() ? edit->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &opt, edit) : 0;
    opt.midLineWidth = 0;
    opt.state |= QStyle::State_Sunken;
    if (edit->isReadOnly())
        opt.state |= QStyle::State_ReadOnly;
    const QRect contents = edit->style()->subElementRect(QStyle::SE_LineEditContents, &opt, edit);
    const QMargins m = edit->textMargins();
    return contents.width() - m.left() - m.right() - 4;
}

// An edit 100 wide with room for 88 has 12 of overhead; a 110-wide text then needs 122.
int amountEditWidth(const QLineEdit* edit, const db::Field* field)
{
    // The frame and margins take the same at any width: what the edit keeps now of its own width.
    return amountTextWidth(QFontMetrics(edit->font()), field) + edit->width() - lineEditTextRoom(edit);
}

} // namespace ui
