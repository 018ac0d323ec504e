#pragma once
// For the windows whose headings (and sum edits) stand in bands over a grid's columns: where a
// section does not stand over its columns (its left edge and width against those of its visible
// columns, on screen), or shows over columns that are all hidden.

#include "platform/ui/HeadingBand.h"

#include <QLabel>
#include <QPoint>
#include <QStringList>
#include <QTableView>

#include <algorithm>
#include <climits>

namespace oknatest {

// "heading: left/width instead of left/width", one per heading out of place; empty when all fit.
inline QStringList NaglowkiPozaKolumnami(const ui::HeadingBand* pasek, const QTableView* grid)
{
    QStringList bledy;
    for (int i = 0; i < pasek->sectionCount(); ++i) {
        const QWidget* w = pasek->sectionWidget(i);
        const auto* l = qobject_cast<const QLabel*>(w);
        const QString nazwa = (l ? l->text() : w->objectName()).simplified();
        int lewa = INT_MAX, prawa = INT_MIN;
        for (int c = pasek->firstColumn(i); c <= pasek->lastColumn(i); ++c) {
            if (grid->isColumnHidden(c))
                continue;
            const int x = grid->viewport()->mapToGlobal(QPoint(grid->columnViewportPosition(c), 0)).x();
            lewa = std::min(lewa, x);
            prawa = std::max(prawa, x + grid->columnWidth(c));
        }
        if (lewa == INT_MAX) {
            if (w->isVisibleTo(pasek))
                bledy << nazwa + QStringLiteral(": widoczny nad ukrytymi kolumnami");
            continue;
        }
        const int x = w->mapToGlobal(QPoint(0, 0)).x();
        if (!w->isVisibleTo(pasek) || x != lewa || w->width() != prawa - lewa)
            bledy << QStringLiteral("%1: %2/%3 zamiast %4/%5").arg(nazwa).arg(x).arg(w->width()).arg(lewa).arg(prawa - lewa);
    }
    return bledy;
}

// The same for every band of the window (all follow `grid`): the headings and the lines of sum
// edits under the grid, three bands at least.
inline QStringList NaglowkiPonadKolumnami(const QWidget* okno, const QTableView* grid)
{
    QStringList bledy;
    int pasow = 0;
    for (const ui::HeadingBand* pasek : okno->findChildren<ui::HeadingBand*>()) {
        ++pasow;
        for (const QString& b : NaglowkiPozaKolumnami(pasek, grid))
            bledy << pasek->objectName() + QStringLiteral(" ") + b;
    }
    if (pasow < 3)
        bledy << QStringLiteral("pasów nad kolumnami: %1").arg(pasow);
    return bledy;
}

} // namespace oknatest
