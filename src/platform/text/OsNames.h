#pragma once
// A path or a file name between Qt's text and the operating-system layer (platform/os): the bytes
// the file system takes on POSIX (as QFile encodes them), wide characters or UTF-8 on Windows.

#include "platform/text/Ascii.h"

#include <QFile>
#include <QString>

#include <filesystem>
#include <string_view>

namespace text {

// std::filesystem would convert a wide string by the C locale (failing on Polish letters under
// "C"): on POSIX it gets the file system's own bytes.
inline std::filesystem::path osPath(const QString& path)
{
#ifdef Q_OS_WIN
    return std::filesystem::path(path.toStdWString());
#else
    return std::filesystem::path(QFile::encodeName(path).toStdString());
#endif
}

// A name the layer listed. An ASCII name is its own characters whatever the local encoding.
inline QString fromOsName(std::string_view name)
{
    const QByteArrayView bytes(name.data(), qsizetype(name.size()));
    if (isAscii(bytes))
        return QString::fromLatin1(bytes);
#ifdef Q_OS_WIN
    return QString::fromUtf8(bytes);
#else
    return QFile::decodeName(bytes.toByteArray());
#endif
}

} // namespace text
