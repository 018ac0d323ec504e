#pragma once
// Whether a text or its bytes are all ASCII: such a text is its own bytes in Windows-1250, UTF-8
// and the local 8-bit encodings alike, so a conversion can be skipped. And a name case-folded with
// ASCII's short way.

#include <QByteArrayView>
#include <QString>
#include <QStringView>

#include <algorithm>

namespace text {

inline bool isAscii(QStringView value)
{
    return std::all_of(value.begin(), value.end(), [](QChar c) { return c.unicode() < 0x80; });
}

inline bool isAscii(QByteArrayView bytes)
{
    return std::all_of(bytes.begin(), bytes.end(), [](char c) { return uchar(c) < 0x80; });
}

// The text case-folded as QString::toCaseFolded folds it. File and entry names are ASCII nearly
// always, whose folding is their lower case: those fold here without the general tables; any other
// name folds the general way and can still meet an ASCII one ("ſ" folds to "s").
inline QString caseFolded(QStringView name)
{
    QString folded(name.size(), Qt::Uninitialized);
    QChar* out = folded.data();
    for (qsizetype i = 0; i < name.size(); ++i) {
        const char16_t c = name[i].unicode();
        if (c >= 0x80)
            return name.toString().toCaseFolded();
        out[i] = QChar(c >= u'A' && c <= u'Z' ? char16_t(c + (u'a' - u'A')) : c);
    }
    return folded;
}

} // namespace text
