#pragma once
// Qt's own windows (the print, page set-up and file dialogs, the standard context menus) speak
// Polish once the library's Polish catalogue "qtbase_pl.qm" is installed on the application.

#include <QString>

class TAppException;

// Loads "qtbase_pl.qm" from the folder (empty: Qt's translations folder) and installs it on the
// application, in place of a catalogue an earlier call installed. Without the catalogue Qt's
// windows stay English: one line saying so goes to except.log through the reporter (nullptr: the
// registered one), an installed catalogue stays, and the answer is false.
bool WczytajTlumaczeniaQt(TAppException* dziennik = nullptr, const QString& katalog = QString());
