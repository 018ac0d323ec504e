#pragma once
// The remarks of the coded balance sheets: which element of which remark goes to which column of
// the remarks row, and how much of its text is kept.

#include <QList>
#include <QString>

namespace dtm_import_czytniki_bilansu {

struct KolumnaUwag {
    QString czytnik;  // the report element: "B-Jed", "B-Skon", "B-Wyk"
    QString sekcja;   // the remarks section
    QString symbol;   // the Symbol of its Pozycja
    QString element;  // the child of the Pozycja whose text is stored
    QString kolumna;  // the remarks column
    int ciecie = 0;   // a longer text keeps its part from this character on (1-based); 0: whole
};

// Every remark column of the three readers.
const QList<KolumnaUwag>& KolumnyUwag();

// The text kept of a remark: whole up to ciecie characters, else from character ciecie on.
QString PrzytnijUwage(const QString& tekst, int ciecie);

} // namespace dtm_import_czytniki_bilansu
