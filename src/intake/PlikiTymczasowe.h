#pragma once
// The files the program writes into the temporary folder (PathTemp): intake unpacks archives there
// and dispatch stages its archives there. Each writer lists what it writes in a file kept in the
// folder, and emptying the folder deletes exactly the listed files, so that a file the user or
// another program put there is never touched.
//
// Names are relative to the folder, "/" between folders; a folder is listed with a trailing "/" and
// goes once it is empty. The list is read and written on every call: nothing is held in memory.

#include <QString>
#include <QStringList>

// The list's own file in the folder; never listed, never deleted by the emptying.
QString NazwaListyPlikowTymczasowych();

// Adds the names to the list (the folder is made when missing); false when the list cannot be
// written. Register before writing, so that a run that breaks off half-way leaves nothing unlisted.
bool ZarejestrujPlikiTymczasowe(const QString& katalog, const QStringList& nazwy);
// Takes the names off the list; their files stay.
void WyrejestrujPlikiTymczasowe(const QString& katalog, const QStringList& nazwy);
// The names on the list, in the order they were added.
QStringList PlikiTymczasowe(const QString& katalog);
bool JestPlikiemTymczasowym(const QString& katalog, const QString& nazwa);

// Deletes the listed files, then the listed folders that are empty, and takes them off the list.
// A name that would lead out of the folder is only taken off. What cannot be deleted stays listed;
// false then.
bool UsunPlikiTymczasowe(const QString& katalog);

// A new file of the folder under a random number + ".log", created exclusively and listed before
// it is made, holding the text followed by CR LF (the hand-over lists of the outside programs);
// empty when none could be made.
QString NowyPlikListy(const QString& katalog, const QString& zawartosc);
