#pragma once
// Unpacking an archive into the temporary folder, where only the files the program wrote are ever
// deleted: what an extraction will write, listed before it exists, and the archive the user chose
// from that folder kept off the list. The import and the archive control both unpack this way.

#include <QString>
#include <QStringList>

// The refusal of an archive holding an entry of a forbidden name.
QString OdmowaNazwyPozycji(const QString& archiwum, const QString& pozycja);

// The files under the folder, relative, "/"-joined; links are not followed.
QStringList PlikiKatalogu(const QString& katalog);

// What unpacking the archive into the folder will write: its files and the folders it makes,
// relative and "/"-joined, so that they are listed before they exist. Or the refusal in *odmowa: an
// entry of a forbidden name, or one named (in any letter case) like a file the program did not
// write there. An archive whose entries cannot be listed is left to the extraction to fail on.
QStringList PlanRozpakowania(const QString& archiwum, const QString& katalog, QString* odmowa);
// The same for the entry names of an archive already listed.
QStringList PlanRozpakowania(const QStringList& pozycje, const QString& archiwum, const QString& katalog, QString* odmowa);

// The chosen file, when it lies in the temporary folder, is the user's from now on: it comes off
// the list, so no emptying of the folder deletes it.
void ZachowajWybranyPlik(const QString& katalog, const QString& plik);
