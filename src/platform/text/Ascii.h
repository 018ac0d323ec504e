#pragma once
// Whether a text or its bytes are all ASCII: such a text is its own bytes in Windows-1250, UTF-8
// and the local 8-bit encodings alike, so a conversion can be skipped.

#include <QByteArrayView>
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

} // namespace text
