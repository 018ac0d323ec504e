#include "DataGridDelegate.h"

#include "DataGrid.h"

#include <QLineEdit>

namespace ui {

DataGridDelegate::DataGridDelegate(DataGrid* grid) : QStyledItemDelegate(grid), m_grid(grid) {}

QWidget* DataGridDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    Q_UNUSED(option);
    auto* editor = new QLineEdit(parent);
    editor->setFrame(false);
    editor->setAlignment(Qt::Alignment(index.data(Qt::TextAlignmentRole).toInt()));
    m_grid->editorCreated(editor);
    return editor;
}

// The grid puts the text in (the typed character or the field's edit text).
void DataGridDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const
{
    Q_UNUSED(editor);
    Q_UNUSED(index);
}

// The grid writes the field itself when the cell is left, through the field's text rules.
void DataGridDelegate::setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const
{
    Q_UNUSED(editor);
    Q_UNUSED(model);
    Q_UNUSED(index);
}

void DataGridDelegate::updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    Q_UNUSED(index);
    editor->setGeometry(option.rect.adjusted(0, 0, -1, -1));
}

void DataGridDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    m_grid->paintCell(painter, option, index);
}

// Focus loss, Tab, Enter and Esc of the editor are the grid's: the default handling would commit
// through the model (one post per cell) or close the editor behind the grid's back.
bool DataGridDelegate::eventFilter(QObject* object, QEvent* event)
{
    Q_UNUSED(object);
    Q_UNUSED(event);
    return false;
}

} // namespace ui
