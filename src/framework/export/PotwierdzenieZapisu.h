#pragma once
// The clerk is told where a report written to a file landed: one information box for every
// workbook a window writes.

#include <QString>

class QWidget;

// "Raport zapisano w pliku:" and the file's native path on the next line; `parent` is the window
// that wrote it.
void PotwierdzZapisRaportu(QWidget* parent, const QString& plik);
