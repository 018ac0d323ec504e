#include "core/ui/PolozenieOknaCzekania.h"

#include <QApplication>
#include <QMainWindow>
#include <QScreen>

namespace {

bool MozeBycPodspodem(const QWidget* w, const QWidget* okno)
{
    return w && w != okno && w->isVisible() && !w->isMinimized();
}

// The window a wait window stands over: the given one, the active one, or the main window.
QWidget* OknoPodOknemCzekania(QWidget* okno, QWidget* nadOknem)
{
    if (nadOknem && MozeBycPodspodem(nadOknem->window(), okno))
        return nadOknem->window();
    if (QWidget* aktywne = QApplication::activeWindow(); MozeBycPodspodem(aktywne, okno))
        return aktywne;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (qobject_cast<QMainWindow*>(w) && MozeBycPodspodem(w, okno))
            return w;
    return nullptr;
}

} // namespace

void WysrodkujOknoCzekania(QWidget* okno, QWidget* nadOknem)
{
    if (!okno)
        return;
    // A window laid out by its contents gets its size when first shown: take it now.
    if (!okno->testAttribute(Qt::WA_Resized))
        okno->adjustSize();
    QWidget* pod = OknoPodOknemCzekania(okno, nadOknem);
    QScreen* ekran = pod ? pod->screen() : QGuiApplication::primaryScreen();
    const QRect obszar = ekran ? ekran->availableGeometry() : QRect();
    QRect r = okno->frameGeometry();
    r.moveCenter(pod ? pod->frameGeometry().center() : obszar.center());
    if (obszar.isValid()) {
        // A main window partly off the screen does not take its wait window with it.
        if (r.right() > obszar.right())
            r.moveRight(obszar.right());
        if (r.bottom() > obszar.bottom())
            r.moveBottom(obszar.bottom());
        if (r.left() < obszar.left())
            r.moveLeft(obszar.left());
        if (r.top() < obszar.top())
            r.moveTop(obszar.top());
    }
    okno->move(r.topLeft());
}
