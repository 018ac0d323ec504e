#pragma once
// A tool button with a click of its own and a menu part ("&Drukuj", "&Zamknij"): the handler
// before the drop may fill or adjust the menu, as the forms decide what it offers at that moment.

#include <QToolButton>

#include <functional>

namespace ui {

class DropDownToolButton : public QToolButton {
    Q_OBJECT
public:
    explicit DropDownToolButton(const QString& caption, QWidget* parent = nullptr);

    // Fills or adjusts menu() before it shows (the button's own menu: one set in its place with
    // setMenu is shown as it is).
    std::function<void(DropDownToolButton&)> OnBeforeDropDown;
};

} // namespace ui
