#include "DropDownToolButton.h"

#include "Prompt.h"

#include <QMenu>

namespace ui {

DropDownToolButton::DropDownToolButton(const QString& caption, QWidget* parent) : QToolButton(parent)
{
    setText(caption);
    setToolButtonStyle(Qt::ToolButtonTextOnly);
    setPopupMode(QToolButton::MenuButtonPopup);
    auto* menu = new QMenu(this);
    setMenu(menu);
    // The forms decide what the menu offers when it drops, not when it is built.
    connect(menu, &QMenu::aboutToShow, this, [this] {
        if (!OnBeforeDropDown)
            return;
        try {
            OnBeforeDropDown(*this);
        } catch (...) {
            reportFailure();
        }
    });
}

} // namespace ui
