#pragma once
// The XML declaration that may open a template ("<?xml version="1.0" encoding="windows-1250"?>").
// The loader reads it itself: the encoding decides how the file's bytes become text, and a template
// is XML 1.0, whatever else a declaration says; the reader is then given the text without it.

#include <QString>
#include <QStringView>

namespace report {

struct XmlDeclaration {
    qsizetype start = -1;   // where "<?xml" stands in the text; -1 when the text has no declaration
    qsizetype end = -1;     // just past its "?>"
    QString version;
    QString encoding;
    qsizetype encodingAt = -1;   // where the encoding's name stands
    QString fault;               // the first fault of the declaration, in Polish; empty when sound
    qsizetype faultAt = -1;
};

// The declaration at the start of `text` (after a byte-order mark), read to its "?>". A declaration
// is sound with version "1.0" first, then optionally encoding, then optionally standalone ("yes" or
// "no"), each once; its fault names the first thing that is not so.
XmlDeclaration readXmlDeclaration(QStringView text);

} // namespace report
