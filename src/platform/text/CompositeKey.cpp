#include "CompositeKey.h"

namespace text {

namespace {

// The length in decimal digits, without a temporary string: keys are built once a row.
void appendLength(QString& key, qsizetype length)
{
    char16_t digits[20];
    int n = 0;
    do {
        digits[n++] = char16_t(u'0' + length % 10);
        length /= 10;
    } while (length > 0);
    while (n > 0)
        key += QChar(digits[--n]);
    key += u':';
}

} // namespace

void appendKeyPart(QString& key, QStringView part)
{
    appendLength(key, part.size());
    key += part;
}

void appendKeyPart(QString& key, QChar tag, QStringView part)
{
    appendLength(key, part.size() + 1);
    key += tag;
    key += part;
}

QString compositeKey(const QStringList& parts)
{
    QString key;
    for (const QString& part : parts)
        appendKeyPart(key, part);
    return key;
}

} // namespace text
