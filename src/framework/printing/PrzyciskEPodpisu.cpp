/*
 * Builds the action that starts the signed printout and the button that triggers it.
 */
#include "framework/printing/PrzyciskEPodpisu.h"

#include "framework/entry/uPomocnikiWprowadzania.h"

#include <QAction>
#include <QToolButton>

QAction* UtworzAkcjePodpisu(QWidget* okno, std::function<void()> druk)
{
    auto* a = new QAction(QStringLiteral("Podgląd wydruku/wydruk sprawozdania e-podpisanego"), okno);
    a->setObjectName(QStringLiteral("ActionPodpis"));
    // With okno as context the connection ends when the window is destroyed.
    QObject::connect(a, &QAction::triggered, okno, [druk = std::move(druk)] { WykonajAkcjeOkna(druk); });
    return a;
}

QToolButton* UtworzPrzyciskEPodpisu(QWidget* rodzic, QAction* akcja)
{
    auto* b = new QToolButton(rodzic);
    b->setObjectName(QStringLiteral("EPodpisDrukButton"));
    b->setDefaultAction(akcja);
    // Set after setDefaultAction, which copies the action's long text onto the button.
    b->setText(QStringLiteral("E-Podpis"));
    b->setToolButtonStyle(Qt::ToolButtonTextOnly);
    return b;
}
