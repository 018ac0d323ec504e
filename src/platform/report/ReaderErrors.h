#pragma once
// The XML reader's faults in the program's language. The reader words its faults in English; a
// template's author reads Polish, so each fault the reader can give is told by a Polish sentence of
// its own, and a text the program does not know is told by the kind of the fault alone.

#include <QString>
#include <QXmlStreamReader>

namespace report {

// The Polish sentence for the reader's fault `kind` with the reader's own text `readerText`
// (QXmlStreamReader::errorString()); never the reader's text itself.
QString readerErrorMessage(QXmlStreamReader::Error kind, const QString& readerText);

} // namespace report
