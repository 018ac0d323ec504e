/*
 * Reads and writes string values through a QSettings object opened anew for each call, with
 * settingsKey() turning key path and name into one settings key.
 */
#include "platform/win/Registry.h"

#include <QSettings>

#include <memory>

namespace win {

namespace {

std::unique_ptr<QSettings> openRegistry()
{
    return std::make_unique<QSettings>(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("Wendral"));
}

// "\SOFTWARE\Wendral\Bufor\" with the name "x" gives "Bufor/x"; an empty path, or the root alone,
// gives just "x".
QString settingsKey(const QString& keyPath, const QString& name)
{
    QString path = keyPath;
    path.replace(QLatin1Char('\\'), QLatin1Char('/'));
    while (path.endsWith(QLatin1Char('/')))
        path.chop(1);
    while (path.startsWith(QLatin1Char('/')))
        path.remove(0, 1);
    // A full path names the same key as a relative one.
    const QString root = QStringLiteral("SOFTWARE/Wendral");
    // The root must match whole or be followed by "/", so "SOFTWARE/WendralX" is not cut short.
    if (path.compare(root, Qt::CaseInsensitive) == 0)
        path.clear();
    else if (path.startsWith(root + QLatin1Char('/'), Qt::CaseInsensitive))
        path.remove(0, root.size() + 1);
    return path.isEmpty() ? name : path + QLatin1Char('/') + name;
}

} // namespace

QString Registry::readString(const QString& keyPath, const QString& name, const QString& defaultValue) const
{
    return openRegistry()->value(settingsKey(keyPath, name), defaultValue).toString();
}

bool Registry::contains(const QString& keyPath, const QString& name) const
{
    return openRegistry()->contains(settingsKey(keyPath, name));
}

bool Registry::writeString(const QString& keyPath, const QString& name, const QString& value)
{
    if (name.isEmpty())
        return false;
    const auto settings = openRegistry();
    settings->setValue(settingsKey(keyPath, name), value);
    // setValue() only changes the object in memory; status() can tell of a failed write only after
    // sync().
    settings->sync();
    return settings->status() == QSettings::NoError;
}

} // namespace win
