#pragma once
// Small pieces of XML handling the workbook parts share: escaping, the "_xHHHH_" form of
// characters XML forbids, and the split of a part into its root element's children as written.

#include <QList>
#include <QString>

namespace xlsx::xml {

// Text and attribute values escaped for XML; characters XML 1.0 forbids written "_xHHHH_".
QString escape(const QString& text);
// The "_xHHHH_" forms turned back into their characters.
QString unescapeCodes(const QString& text);

struct Element {
    QString name;  // local name
    QString raw;   // the element as written, start to end tag
};

// A part as its prolog and root start tag, the root's child elements as written, and its end.
struct Parts {
    QString head;
    QList<Element> children;
    QString tail;
    bool ok = false;
};
Parts split(const QString& xml);
QString join(const Parts& parts);

} // namespace xlsx::xml
