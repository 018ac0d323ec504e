#include "CompositeKey.h"

#include <iterator>

namespace text {

namespace {

// The part's length in decimal digits, a colon and the tag when there is one, added to the key in
// one step and without a temporary string: keys are built once a row.
void appendHead(QString& key, qsizetype length, const QChar* tag)
{
    char16_t head[24];
    qsizetype n = std::size(head);
    if (tag)
        head[--n] = tag->unicode();
    head[--n] = u':';
    do {
        head[--n] = char16_t(u'0' + length % 10);
        length /= 10;
    } while (length > 0);
    key += QStringView(head + n, qsizetype(std::size(head)) - n);
}

} // namespace

void appendKeyPart(QString& key, QStringView part)
{
    appendHead(key, part.size(), nullptr);
    key += part;
}

void appendKeyPart(QString& key, QChar tag, QStringView part)
{
    appendHead(key, part.size() + 1, &tag);
    key += part;
}

QString compositeKey(const QStringList& parts)
{
    QString key;
    for (const QString& part : parts)
        appendKeyPart(key, part);
    return key;
}

OrderedKey orderedKey(const QStringList& parts)
{
    return {parts.join(u'|'), compositeKey(parts)};
}

} // namespace text
