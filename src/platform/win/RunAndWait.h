#pragma once
// Starting an outside program and waiting for its end, with the program's windows still repainting.

#include <QString>
#include <QStringList>

namespace win {

// Starts `program` with `arguments` (passed to it one by one, never through a shell) in
// `workingFolder` (empty: the current one) and waits until it ends. Meanwhile the event loop keeps
// running so that windows repaint, but user input waits until the program has ended.
// Returns the exit code; -1 when the program could not be started or did not end normally.
// `started`, when given, tells whether the program started at all.
int runAndWait(const QString& program, const QStringList& arguments, const QString& workingFolder = QString(),
               bool* started = nullptr);

} // namespace win
