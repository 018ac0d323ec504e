#pragma once
// The report's XML for signing, built in the program (the export library's place): one element per
// report version, named as the coded packages name its type ("Rb-27s", "Rb-28s", "Rb-Z" ...; else
// the type itself), with Id = that name + "-" + IDSPRAW (+ the part letter), holding `Naglowek` (the
// header columns) and one `Pozycje` per table of the type (attribute `tabela`) with a `Pozycja` per
// row, values written as the report packages write them. One line, no declaration. Read only;
// nothing is stored here. A text XML 1.0 cannot hold (a control character such as 0x1A) throws
// BladPlikuXml naming the unit, the report and the field, so that nothing is signed over a text
// that differs from the stored one.

#include <QString>

namespace db {
class Connection;
}

struct WynikEksportuXML {
    // The XML text (UTF-8 when written to bytes); empty when the version does not exist. A type
    // without rows of its own gives its header and no Pozycje.
    QString Xml;
    // "#" + the element's Id, at most 50 characters.
    QString Referencja;
};

// The XML of one report version, whole. flaga is the export library's byte argument: 0, unused.
WynikEksportuXML EkportujXML(db::Connection* baza, int idSpraw, int flaga = 0);
// The XML of one part of a report signed in parts ("D": the SYMBOL "D" rows of an RB50, "W": the
// others).
WynikEksportuXML EkportujRB50XML(db::Connection* baza, int idSpraw, int flaga, const QString& czesc);
