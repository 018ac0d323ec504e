#include "platform/text/Cp1250.h"

#include "platform/text/Ascii.h"
#include "platform/text/CodePoints.h"

#include <QStringDecoder>
#include <QtGlobal>

#include <algorithm>
#include <array>
#include <vector>

namespace text {

namespace {

constexpr const char* kCodecName = "windows-1250";

[[noreturn]] void codecMissing()
{
    qFatal("text: the windows-1250 codec is missing (Qt built without ICU?)");
}

// The code page both ways, read once from the codec: the character of each byte 0x80..0xFF (below
// 0x80 the code page is ASCII), and the byte of each character from U+0080 up to the highest one
// it holds (0 where it holds none: no byte of the upper half is 0).
struct CodePage {
    std::array<char16_t, 128> upperHalf{};
    std::vector<uchar> byteFrom0x80;
};

const CodePage& codePage()
{
    static const CodePage page = [] {
        QStringDecoder decoder(kCodecName);
        if (!decoder.isValid())
            codecMissing();
        QByteArray bytes;
        for (int b = 0x80; b < 0x100; ++b)
            bytes.append(char(b));
        const QString decoded = decoder.decode(bytes);
        CodePage result;
        for (int i = 0; i < 128; ++i)
            result.upperHalf[size_t(i)] = decoded.at(i).unicode();
        const char16_t highest = *std::max_element(result.upperHalf.cbegin(), result.upperHalf.cend());
        result.byteFrom0x80.assign(size_t(highest - 0x80 + 1), 0);
        for (int i = 0; i < 128; ++i)
            result.byteFrom0x80[size_t(result.upperHalf[size_t(i)] - 0x80)] = uchar(0x80 + i);
        return result;
    }();
    return page;
}

// The byte that holds the code point, or -1; upper: the code page's byteFrom0x80.
int byteOf(char32_t codePoint, const std::vector<uchar>& upper)
{
    if (codePoint < 0x80)
        return int(codePoint);
    const size_t at = codePoint - 0x80;
    return at < upper.size() && upper[at] != 0 ? upper[at] : -1;
}

} // namespace

QString fromCp1250(QByteArrayView bytes)
{
    // One byte is one character of the basic plane: a table look-up, the codec's own mapping, read
    // once (members of hundreds of thousands of rows are decoded value by value).
    const auto& half = codePage().upperHalf;
    QString out(bytes.size(), Qt::Uninitialized);
    QChar* znak = out.data();
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const uchar b = uchar(bytes[i]);
        znak[i] = b < 0x80 ? QChar(b) : QChar(half[b - 0x80]);
    }
    return out;
}

QByteArray toCp1250(const QString& value, bool* ok)
{
    // ASCII is its own code page, and most values written are: those are one conversion.
    if (isAscii(value)) {
        if (ok)
            *ok = true;
        return value.toLatin1();
    }
    // Each character by the table; one the code page lacks becomes '?'. The table gives, character
    // for character, what the codec gives (a surrogate not in a pair is a character it lacks).
    const std::vector<uchar>& upper = codePage().byteFrom0x80;
    QByteArray bytes(value.size(), Qt::Uninitialized);
    char* out = bytes.data();
    bool clean = true;
    for (qsizetype i = 0; i < value.size();) {
        // Outside a surrogate pair a character is one code point.
        const char16_t c = value[i].unicode();
        const char32_t codePoint = QChar::isSurrogate(c) ? nextCodePoint(value, i) : (++i, c);
        const int b = byteOf(codePoint, upper);
        clean = clean && b >= 0;
        *out++ = b < 0 ? '?' : char(b);
    }
    bytes.truncate(out - bytes.constData());
    if (ok)
        *ok = clean;
    return bytes;
}

bool isCp1250Representable(char32_t codePoint)
{
    return byteOf(codePoint, codePage().byteFrom0x80) >= 0;
}

bool isCp1250Representable(const QString& value)
{
    for (qsizetype i = 0; i < value.size();)
        if (!isCp1250Representable(nextCodePoint(value, i)))
            return false;
    return true;
}

} // namespace text
