#pragma once
// The base of the program's windows. Qt deletes a window's child widgets only after the window's
// own destructors have run, and a child may still change while it goes (a grid losing its model
// moves its scroll bars); were its signals connected to the window, they would reach a window whose
// own part is already gone. The base silences every child widget first, so no signal of a child
// ever reaches a window that is being destroyed. A window whose own destructor frees what its
// children show (a data set, a model) calls silenceChildren() before doing so.

#include <QDialog>

namespace ui {

// Blocks the signals of every widget below `window` (its `destroyed` is still sent).
void silenceChildren(QWidget* window);

class Dialog : public QDialog {
    Q_OBJECT
public:
    explicit Dialog(QWidget* parent = nullptr, Qt::WindowFlags flags = {});
    ~Dialog() override;

    void silenceChildren() { ui::silenceChildren(this); }
};

} // namespace ui
