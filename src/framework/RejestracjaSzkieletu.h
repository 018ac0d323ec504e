#pragma once
// The framework's openers of the main window's features, registered once at program start.

void ZarejestrujOtwieraczeSzkieletu();
