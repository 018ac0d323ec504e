/*
 * Joins two reasons for being read-only, the binding's and the form's: the editor accepts typing
 * only when neither forbids it.
 */
#include "framework/entry/PoleKwoty.h"

TPoleKwoty::TPoleKwoty(QWidget* parent) : ui::FieldLineEdit(parent)
{
    m_link.setReadOnly = [this](bool readOnly) { setReadOnly(readOnly || m_tylkoDoOdczytu); };
}

TPoleKwoty::~TPoleKwoty() = default;

void TPoleKwoty::UstawTylkoDoOdczytu(bool tylkoDoOdczytu)
{
    m_tylkoDoOdczytu = tylkoDoOdczytu;
    setReadOnly(tylkoDoOdczytu || m_link.readOnly());
}
