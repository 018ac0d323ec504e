#include "platform/text/Cp1250.h"

#include "platform/text/CodePoints.h"

#include <QStringDecoder>
#include <QStringEncoder>
#include <QtGlobal>

#include <algorithm>
#include <array>

namespace text {

namespace {

constexpr const char* kCodecName = "windows-1250";

[[noreturn]] void codecMissing()
{
    qFatal("text: the windows-1250 codec is missing (Qt built without ICU?)");
}

// The code points of bytes 0x80..0xFF (below 0x80 the code page is ASCII), read once from the codec.
const std::array<char32_t, 128>& upperHalf()
{
    static const std::array<char32_t, 128> table = [] {
        QStringDecoder decoder(kCodecName);
        if (!decoder.isValid())
            codecMissing();
        QByteArray bytes;
        for (int b = 0x80; b < 0x100; ++b)
            bytes.append(char(b));
        const QString decoded = decoder.decode(bytes);
        std::array<char32_t, 128> result{};
        for (int i = 0; i < 128; ++i)
            result[i] = decoded.at(i).unicode();
        return result;
    }();
    return table;
}

// The byte that holds the code point, or -1.
int byteOf(char32_t codePoint)
{
    if (codePoint < 0x80)
        return int(codePoint);
    const auto& half = upperHalf();
    for (int i = 0; i < 128; ++i)
        if (half[i] == codePoint)
            return 0x80 + i;
    return -1;
}

} // namespace

QString fromCp1250(QByteArrayView bytes)
{
    // One byte is one character of the basic plane: a table look-up, the codec's own mapping, read
    // once (members of hundreds of thousands of rows are decoded value by value).
    const auto& half = upperHalf();
    QString out(bytes.size(), Qt::Uninitialized);
    QChar* znak = out.data();
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const uchar b = uchar(bytes[i]);
        znak[i] = b < 0x80 ? QChar(b) : QChar(char16_t(half[b - 0x80]));
    }
    return out;
}

QByteArray toCp1250(const QString& value, bool* ok)
{
    // ASCII is its own code page, and most values written are: those need no codec (found by its
    // name, which costs more than the text it would encode).
    if (std::all_of(value.cbegin(), value.cend(), [](QChar c) { return c.unicode() < 0x80; })) {
        if (ok)
            *ok = true;
        return value.toLatin1();
    }
    // A codec of its own for every value: a kept one counts unmappable characters on from one
    // value to the next.
    QStringEncoder encoder(kCodecName, QStringConverter::Flag::Stateless);
    if (!encoder.isValid())
        codecMissing();
    QByteArray bytes = encoder.encode(value);
    const bool clean = !encoder.hasError();
    if (ok)
        *ok = clean;
    if (clean)
        return bytes;

    // The codec marks an unmappable character with 0x1A, itself a valid character: redo the text
    // from the table so that only the unmappable ones become '?'.
    bytes.clear();
    bytes.reserve(value.size());
    for (qsizetype i = 0; i < value.size();) {
        const int b = byteOf(nextCodePoint(value, i));
        bytes.append(b < 0 ? '?' : char(b));
    }
    return bytes;
}

bool isCp1250Representable(char32_t codePoint)
{
    return byteOf(codePoint) >= 0;
}

bool isCp1250Representable(const QString& value)
{
    for (qsizetype i = 0; i < value.size();)
        if (!isCp1250Representable(nextCodePoint(value, i)))
            return false;
    return true;
}

} // namespace text
