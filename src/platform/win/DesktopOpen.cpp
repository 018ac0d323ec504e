/*
 * Checks an address or a path first, and only then hands it to the desktop as a URL.
 */
#include "platform/win/DesktopOpen.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QUrl>

namespace win {

bool openWithDesktop(const QString& url)
{
    const QUrl address(url.trimmed());
    if (!address.isValid() || address.host().isEmpty())
        return false;
    const QString scheme = address.scheme().toLower();
    if (scheme != QLatin1String("http") && scheme != QLatin1String("https"))
        return false;
    return QDesktopServices::openUrl(address);
}

bool openLocalFile(const QString& path)
{
    const QFileInfo file(path);
    if (path.isEmpty() || !file.isFile())
        return false;
    // The path is made absolute for the URL, and fromLocalFile() keeps a "#" in a file name from
    // starting a fragment.
    return QDesktopServices::openUrl(QUrl::fromLocalFile(file.absoluteFilePath()));
}

} // namespace win
