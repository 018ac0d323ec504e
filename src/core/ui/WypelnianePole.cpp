#include "WypelnianePole.h"

#include <QFocusEvent>
#include <QLineEdit>

TWypelnianePole::TWypelnianePole(QLineEdit* pole) : QObject(pole), m_pole(pole)
{
    pole->installEventFilter(this);
    connect(pole, &QLineEdit::textEdited, this, [this] { m_wypelnione = false; });
}

void TWypelnianePole::Wypelnij(const QString& tekst)
{
    m_pole->setText(tekst);
    m_wypelnione = true;
    if (m_pole->hasFocus())
        m_pole->selectAll();
}

bool TWypelnianePole::eventFilter(QObject* obiekt, QEvent* zdarzenie)
{
    if (obiekt != m_pole || !m_wypelnione)
        return false;
    switch (zdarzenie->type()) {
    case QEvent::FocusIn:
        // The press of a click that brings the focus places the cursor after this event: the text
        // is chosen when the button is let go.
        if (static_cast<QFocusEvent*>(zdarzenie)->reason() == Qt::MouseFocusReason)
            m_wybierzPoKliknieciu = true;
        else
            m_pole->selectAll();
        break;
    case QEvent::MouseButtonRelease:
        // A drag that chose part of the text keeps that part.
        if (m_wybierzPoKliknieciu && !m_pole->hasSelectedText())
            m_pole->selectAll();
        m_wybierzPoKliknieciu = false;
        break;
    case QEvent::FocusOut:
        m_wybierzPoKliknieciu = false;
        break;
    default:
        break;
    }
    return false;
}
