#pragma once
// The clerk is told where a report written to a file landed: one information box for every
// workbook a window writes.

#include <QString>

class QWidget;
class TEksportXlsx;

// "Raport zapisano w pliku:" and the file's native path on the next line. The box goes through the
// program's one responder, as every message of the program does, so it needs no parent window.
void PotwierdzZapisRaportu(const QString& plik);

// Saves the workbook (`rodzic` owns the file dialog) and, when a file was written, confirms it.
// False when the clerk cancelled or packing failed (the writer has told why).
bool ZapiszZPotwierdzeniem(TEksportXlsx& zeszyt, QWidget* rodzic);
