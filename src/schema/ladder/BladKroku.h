#pragma once
// How a failed upgrade step reports: the clerk reads in Polish what was not done (and, for a
// failure of the database he can act on, the sentence that says what to do); the engine's own
// text and the statement go to except.log only, with the exception the reporter logs.

#include <QString>

// Called inside the catch block of the step; an empty message says only that a part of the
// upgrade was not done. info goes to the log.
void ZglosBladKroku(const QString& funkcja, const QString& komunikat, const QString& info = QString(),
                    bool pomijajAbort = true);
