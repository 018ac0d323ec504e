/*
 * Silences the child widgets from the dialog's destructor, before QDialog's own destructor goes on
 * to delete them.
 */
#include "Dialog.h"

namespace ui {

void silenceChildren(QWidget* window)
{
    if (!window)
        return;
    for (QWidget* child : window->findChildren<QWidget*>())
        child->blockSignals(true);
}

Dialog::Dialog(QWidget* parent, Qt::WindowFlags flags) : QDialog(parent, flags) {}

Dialog::~Dialog()
{
    silenceChildren();
}

} // namespace ui
