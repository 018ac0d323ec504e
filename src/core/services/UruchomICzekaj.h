#pragma once
// Running an outside program and waiting for its end.

#include <QString>
#include <QStringList>

// Starts the program with its arguments (never through a shell) in the working folder (empty: the
// current one) and waits for its end, the windows repainting meanwhile while user input waits.
// Returns the exit code; -1 when it cannot be started, when the command line (program and arguments
// joined by blanks) or the folder is longer than 512 characters, or when it did not end normally.
int UruchomICzekaj(const QString& program, const QStringList& argumenty, const QString& katalog);
