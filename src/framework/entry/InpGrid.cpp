#include "framework/entry/InpGrid.h"

void TInpGrid::SetCtrlPos(QWidget* editor, int column, int row)
{
    if (!editor)
        return;
    const QRect komorka = cellRect(column, row);
    // The grid's own position plus the cell's, as seen from the editor's parent.
    QPoint lewyGorny = komorka.topLeft() + QPoint(2, 2);
    if (editor->parentWidget() == parentWidget())
        lewyGorny += pos();
    else if (editor->parentWidget())
        lewyGorny = editor->parentWidget()->mapFromGlobal(mapToGlobal(lewyGorny));
    else
        lewyGorny = mapToGlobal(lewyGorny);
    editor->setGeometry(QRect(lewyGorny, komorka.size()));
}
