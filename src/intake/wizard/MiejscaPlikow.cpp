/*
 * Keeps a combo box of folders, where the item data holds the path and the text is only for
 * reading. A rebuild notes the current folder, lists the home folder and the ready volumes, then
 * selects again through the same matching that callers use for a file's folder. The path is
 * checked when it is asked for, so a volume that has gone since the rebuild yields the home
 * folder.
 */
#include "MiejscaPlikow.h"

#include <QDir>
#include <QFileInfo>
#include <QStorageInfo>

namespace {

bool Czytelny(const QString& folder)
{
    const QFileInfo f(folder);
    return f.isDir() && f.isReadable();
}

} // namespace

TMiejscaPlikow::TMiejscaPlikow(QWidget* parent) : QComboBox(parent)
{
    Odswiez();
    // Qt emits activated for the clerk's own choice, not for setCurrentIndex, so rebuilding the
    // list or selecting from code sends no folderWybrany.
    connect(this, &QComboBox::activated, this, [this] { emit folderWybrany(Sciezka()); });
}

void TMiejscaPlikow::Odswiez(const QString& dodatkowy)
{
    const QString biezacy = currentIndex() >= 0 ? Sciezka() : QString();
    clear();
    addItem(QStringLiteral("Folder domowy (%1)").arg(QDir::homePath()), QDir::homePath());
    for (const QStorageInfo& wolumin : QStorageInfo::mountedVolumes()) {
        if (!wolumin.isValid() || !wolumin.isReady() || wolumin.rootPath() == QDir::homePath())
            continue;
        const QString nazwa = wolumin.displayName();
        addItem(nazwa == wolumin.rootPath() ? nazwa : QStringLiteral("%1 (%2)").arg(nazwa, wolumin.rootPath()), wolumin.rootPath());
    }
    if (!dodatkowy.isEmpty())
        UstawNaFolder(dodatkowy);
    else if (!biezacy.isEmpty())
        UstawNaFolder(biezacy);
}

QString TMiejscaPlikow::Sciezka() const
{
    const QString folder = currentData().toString();
    return Czytelny(folder) ? folder : QDir::homePath();
}

void TMiejscaPlikow::UstawNaFolder(const QString& folder)
{
    const QString czysty = QDir::cleanPath(folder);
    // The longest place that holds the folder.
    int najlepszy = -1;
    qsizetype dlugosc = -1;
    for (int i = 0; i < count(); ++i) {
        const QString miejsce = QDir::cleanPath(itemData(i).toString());
        // The added slash keeps "/media/usb" from claiming "/media/usb2"; a root such as "/"
        // already ends with one.
        const bool zawiera = czysty == miejsce || czysty.startsWith(miejsce.endsWith(u'/') ? miejsce : miejsce + u'/');
        if (zawiera && miejsce.size() > dlugosc) {
            najlepszy = i;
            dlugosc = miejsce.size();
        }
    }
    if (najlepszy < 0) {
        addItem(czysty, czysty);
        najlepszy = count() - 1;
    }
    setCurrentIndex(najlepszy);
}
