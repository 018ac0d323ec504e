/*
 * Turns the view button of an already built window into a plain button without a menu and puts a
 * signing button beside it, which runs the window's own signing action.
 */
#include "reports/rb3x/rb31_32/PrzyciskiWydrukuRb3x.h"

#include "reports/rb3x/FrmInpRb3xQV.h"

#include "framework/entry/PasekPrzyciskow.h"
#include "framework/entry/uPomocnikiWprowadzania.h"

#include "platform/ui/DropDownToolButton.h"

#include <QAction>
#include <QHBoxLayout>
#include <QPushButton>
#include <QToolButton>

void UstawPrzyciskiWydruku(TfrmInpRb3xQV& forma)
{
    TPasekPrzyciskow& p = *forma.Przyciski;
    p.BtnView->setText(QStringLiteral("Podgląd"));
    p.BtnView->setMenu(nullptr);
    p.BtnView->setPopupMode(QToolButton::DelayedPopup);
    auto* podpis = new QPushButton(QStringLiteral("E-Podpis"), &p);
    podpis->setObjectName(QStringLiteral("EPodpisDrukButton"));
    podpis->setToolTip(forma.PodgladWydrukuEPodpis->text());
    // Visibility and the enabled state are copied once, at this call; nothing here links the two
    // controls afterwards.
    podpis->setVisible(forma.PodgladWydrukuEPodpis->isVisible());
    podpis->setEnabled(forma.PodgladWydrukuEPodpis->isEnabled());
    QObject::connect(podpis, &QPushButton::clicked, &forma, [&forma] { WykonajAkcjeOkna([&forma] { forma.ActionPodpisExecute(); }); });
    if (auto* uklad = qobject_cast<QHBoxLayout*>(p.layout()))
        uklad->insertWidget(uklad->indexOf(p.BtnView) + 1, podpis);
}
