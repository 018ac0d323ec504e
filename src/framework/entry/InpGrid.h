#pragma once
// The grid of the Rb-3x entry windows, which can lay an editor of its own over a cell.

#include "platform/ui/DataGrid.h"

class TInpGrid : public ui::DataGrid {
    Q_OBJECT
public:
    using ui::DataGrid::DataGrid;

    // Places the editor over the cell (model column and row): its top left 2 pixels inside the
    // cell's, its size the cell's. The editor is a sibling of the grid, or any widget: its
    // position is given in its own parent's coordinates.
    void SetCtrlPos(QWidget* editor, int column, int row);
};
