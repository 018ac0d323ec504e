/*
 * Builds the export menu and the drop-down button of an entry window, sending the chosen action
 * through WykonajAkcjeOkna in both.
 */
#include "framework/export/PrzyciskiXlsx.h"

#include "framework/entry/uPomocnikiWprowadzania.h"

#include "platform/ui/DropDownToolButton.h"

#include <QAction>
#include <QMenu>

namespace {

void DodajPozycje(QMenu* menu, QWidget* okno, const QString& tekst, const char* nazwa, std::function<void()> akcja)
{
    QAction* a = menu->addAction(tekst);
    a->setObjectName(QLatin1String(nazwa));
    // The window is the connection's context object, so Qt drops the connection when the window is
    // destroyed and the stored action cannot run after it.
    QObject::connect(a, &QAction::triggered, okno, [akcja = std::move(akcja)] { WykonajAkcjeOkna(akcja); });
}

} // namespace

QMenu* UtworzMenuXlsx(QWidget* okno, std::function<void()> jedno, std::function<void()> wszystkie)
{
    auto* menu = new QMenu(okno);
    menu->setObjectName(QStringLiteral("XlsxMenu"));
    DodajPozycje(menu, okno, QStringLiteral("Eksport do xlsx"), "Eksportdoxlsx1", std::move(jedno));
    DodajPozycje(menu, okno, QStringLiteral("Eksport wszystkich sprawozdań"), "Eksportwszystkichsprawozda1", std::move(wszystkie));
    return menu;
}

ui::DropDownToolButton* UtworzPrzyciskXlsx(QWidget* rodzic, QMenu* menu, std::function<void()> jedno)
{
    auto* b = new ui::DropDownToolButton(QStringLiteral("Xlsx"), rodzic);
    b->setObjectName(QStringLiteral("btnXlsx"));
    b->setToolTip(QStringLiteral("Eksport do formatu xlsx"));
    b->setToolButtonStyle(Qt::ToolButtonTextOnly);
    // MenuButtonPopup keeps the two parts of the button apart: the main part emits clicked, which
    // exports at once, and the arrow part only opens the menu.
    b->setPopupMode(QToolButton::MenuButtonPopup);
    b->hide();
    b->setMenu(menu);
    QObject::connect(b, &QToolButton::clicked, b, [jedno = std::move(jedno)] { WykonajAkcjeOkna(jedno); });
    return b;
}
