/*
 * Recognises a leading XML declaration and walks its attributes one by one with regular
 * expressions anchored at a moving position. Faults go through one helper into the returned
 * struct, and the walk carries on after a wrong name, order or value, so version and encoding are
 * still collected. It stops early only where the "?>" is absent or the syntax cannot be matched.
 */
#include "XmlDeclaration.h"

#include <QRegularExpression>

#include <algorithm>

namespace report {

namespace {

// Later faults are dropped, so the order of the calls decides which one is reported.
void setFault(XmlDeclaration& d, const QString& fault, qsizetype at)
{
    if (d.fault.isEmpty()) {
        d.fault = fault;
        d.faultAt = at;
    }
}

} // namespace

XmlDeclaration readXmlDeclaration(QStringView text)
{
    XmlDeclaration d;
    const qsizetype start = text.startsWith(QChar(QChar::ByteOrderMark)) ? 1 : 0;
    const QStringView opening = u"<?xml";
    if (!text.mid(start).startsWith(opening))
        return d;
    qsizetype at = start + opening.size();
    // "<?xml-stylesheet …?>" and the like are instructions of their own, no declaration.
    if (at < text.size() && !text.at(at).isSpace() && text.at(at) != u'?')
        return d;
    d.start = start;
    // The first "?>" ends the declaration even inside a quoted value; the cut value then fails to
    // match below and is reported as a syntax fault.
    const qsizetype close = text.indexOf(u"?>", at);
    if (close < 0) {
        setFault(d, QStringLiteral("Deklaracja XML nie jest zamknięta znakami ?>"), start);
        return d;
    }
    d.end = close + 2;

    static const QRegularExpression pseudoAttribute(QStringLiteral("\\s+([^\\s=?]+)\\s*=\\s*(?:\"([^\"]*)\"|'([^']*)')"));
    static const QRegularExpression closing(QStringLiteral("\\s*\\?>"));
    // Cut from the text's beginning, not from start, so match offsets are also offsets in text,
    // byte-order mark included.
    const QString declaration = text.left(d.end).toString();
    const QStringList order{QStringLiteral("version"), QStringLiteral("encoding"), QStringLiteral("standalone")};
    int last = -1;
    while (!closing.match(declaration, at, QRegularExpression::NormalMatch, QRegularExpression::AnchorAtOffsetMatchOption).hasMatch()) {
        const QRegularExpressionMatch m =
            pseudoAttribute.match(declaration, at, QRegularExpression::NormalMatch, QRegularExpression::AnchorAtOffsetMatchOption);
        if (!m.hasMatch()) {
            setFault(d, QStringLiteral("Błędna deklaracja XML (oczekiwano nazwa=\"wartość\" albo ?>)"), at);
            return d;
        }
        const QString name = m.captured(1);
        // An unmatched group starts at -1, while an empty "" still has a position, so the start
        // tells which quotes were used.
        const int valueGroup = m.capturedStart(2) >= 0 ? 2 : 3;
        const QString value = m.captured(valueGroup);
        const qsizetype valueAt = m.capturedStart(valueGroup);
        const int place = int(order.indexOf(name));
        if (place < 0)
            setFault(d, QStringLiteral("Nieznany atrybut „%1” deklaracji XML (dozwolone version, encoding i standalone)").arg(name.left(40)),
                     m.capturedStart(1));
        else if (place <= last)
            setFault(d, QStringLiteral("Atrybuty deklaracji XML stoją w kolejności version, encoding, standalone, każdy raz"),
                     m.capturedStart(1));
        else if (place > 0 && last < 0)
            setFault(d, QStringLiteral("Deklaracja XML musi podawać na początku wersję: version=\"1.0\""), m.capturedStart(1));
        if (place == 0) {
            d.version = value;
            if (value != QLatin1String("1.0"))
                setFault(d, QStringLiteral("Szablon musi być dokumentem XML w wersji 1.0, a deklaracja podaje wersję „%1”").arg(value.left(40)),
                         valueAt);
        } else if (place == 1) {
            d.encoding = value;
            d.encodingAt = valueAt;
        } else if (place == 2 && value != QLatin1String("yes") && value != QLatin1String("no")) {
            setFault(d, QStringLiteral("standalone: dozwolone yes lub no, jest „%1”").arg(value.left(40)), valueAt);
        }
        // The maximum keeps an unknown name (-1) or a misplaced one from lowering the mark: after
        // standalone (2), encoding (1) leaves it at 2.
        last = std::max(last, place);
        at = m.capturedEnd(0);
    }
    // Catches "<?xml?>", where the loop never runs.
    if (d.version.isEmpty())
        setFault(d, QStringLiteral("Deklaracja XML musi podawać na początku wersję: version=\"1.0\""), start);
    return d;
}

} // namespace report
