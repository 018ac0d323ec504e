#pragma once
// The fatal stop of the start-up: shows the first fatal message of the run, marks the start as
// failed and leaves the running handler with a silent abort.

#include <QString>

[[noreturn]] void BladKrytyczny(const QString& komunikat);

// The fatal flag: set by BladKrytyczny; the message loop is never entered while it is set.
bool JestBladKrytyczny();
// Set just before the fatal stop for a database newer than the program: the stop offers updates.
void UstawBazeNowsza(bool nowsza);
// The update page offered then (opened only when it is an http or https address).
void UstawStroneAktualizacji(const QString& adres);
// For tests: a new run.
void WyczyscBladKrytyczny();
