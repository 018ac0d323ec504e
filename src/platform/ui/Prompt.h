#pragma once
// The questions and failure reports of the shared widgets. The widgets know no message box of the
// program's own: the program installs its handlers at start, so that the grid's "Usunąć rekord?"
// goes through the same responder as every other question (tests answer it by script).

#include <QString>

#include <functional>

namespace ui {

// A Yes/No question; true for Yes.
using AskHandler = std::function<bool(const QString& question)>;
// Called inside a catch block when an event handler of a widget failed: it reports the exception
// being handled, or stays silent for the program's silent abort.
using FailureHandler = std::function<void()>;

// nullptr restores the defaults: a plain QMessageBox with "Tak"/"Nie", and a box with the
// exception's text.
void setAskHandler(AskHandler handler);
void setFailureHandler(FailureHandler handler);

bool ask(const QString& question);
// Only inside a catch block.
void reportFailure();

} // namespace ui
