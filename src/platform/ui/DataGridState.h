#pragma once
// What the grid keeps between events, shared by the files of the grid (not part of its interface).

#include "DataGrid.h"
#include "DataGridDelegate.h"
#include "DataGridModel.h"

#include "platform/db/datasets/DataSet.h"
#include "platform/db/forms/DataSource.h"

#include <QLine>
#include <QLineEdit>
#include <QPersistentModelIndex>

#include <optional>

namespace ui {

namespace gridstate {

inline bool editing(const db::DataSet* ds)
{
    return ds && (ds->State() == db::DataSetState::Edit || ds->State() == db::DataSetState::Insert);
}

// The record being inserted stands after the last one (Append, or any insert into an empty table).
inline bool appendedAtEnd(const db::DataSet* ds)
{
    return ds->State() == db::DataSetState::Insert && ds->pendingInsertRow() >= ds->RecordCount();
}

} // namespace gridstate

struct DataGrid::State {
    QPointer<db::DataSource> source;
    QMetaObject::Connection sourceConnection;
    QPointer<db::DataSet> dataSet;        // the data set the model, the hook and the connections are on
    QList<QMetaObject::Connection> connections;
    int hookId = 0;
    DataGridModel* model = nullptr;
    DataGridDelegate* delegate = nullptr;

    QList<GridColumn> columns;
    QList<int> fieldIndexes;              // per column; -1 when the field is missing
    bool autoColumns = true;
    GridOptions options = GridOptions(GridOption::Editing) | GridOption::Titles | GridOption::ColLines |
                          GridOption::RowLines | GridOption::ConfirmDelete | GridOption::CancelOnExit;

    int column = 0;
    int fixedColumns = 0;                 // leading columns the cursor never stands on
    bool amountsTakeSpareWidth = true;    // the shown amount columns share the view's spare width
    bool fittingColumns = false;          // fitColumns is setting the widths (their resizes come back)
    QPointer<QLineEdit> editor;
    QPersistentModelIndex editorIndex;

    bool focused = false;
    bool mouseMove = false;               // the move under way was asked for by a click
    int busy = 0;                         // grid operations and handlers running; moves asked meanwhile wait
    bool runningDeferred = false;
    std::optional<int> deferredColumn;
    QMetaObject::Connection focusConnection;

    // While the grid paints, its cells hand their column and row lines here; they are drawn after
    // the cells, joined where they touch, instead of one by one.
    bool gatheringLines = false;
    QList<QLine> rowLines, colLines;
};

// Held by every grid operation: a move asked for while one runs (by a handler, or by a data set
// event the operation set off) waits for it to end, and then runs with its own events.
struct DataGrid::Busy {
    DataGrid& grid;
    explicit Busy(DataGrid& g) : grid(g) { ++grid.d->busy; }
    ~Busy()
    {
        if (--grid.d->busy == 0)
            grid.runDeferredMoves();
    }
    Busy(const Busy&) = delete;
    Busy& operator=(const Busy&) = delete;
};

} // namespace ui
