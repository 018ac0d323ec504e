/*
 * Loads Qt's Polish catalogue and swaps it in for the one installed before, or logs its absence.
 * The installed translator is remembered in a function-local static, which is what lets a repeated
 * call find and replace it.
 */
#include "core/ui/TlumaczeniaQt.h"

#include "core/errors/Appex.h"
#include "core/errors/ZglosBlad.h"

#include <QCoreApplication>
#include <QDir>
#include <QLibraryInfo>
#include <QPointer>
#include <QTranslator>

namespace {

const QString kKatalogQt = QStringLiteral("qtbase_pl.qm");

QPointer<QTranslator>& katalogQtZainstalowany()
{
    static QPointer<QTranslator> t;
    return t;
}

} // namespace

bool WczytajTlumaczeniaQt(TAppException* dziennik, const QString& katalog)
{
    QCoreApplication* aplikacja = QCoreApplication::instance();
    const QString folder = katalog.isEmpty() ? QLibraryInfo::path(QLibraryInfo::TranslationsPath) : katalog;
    if (aplikacja) {
        auto* tlumacz = new QTranslator(aplikacja);
        // The new catalogue is loaded before the old one is touched, so a failed load leaves the
        // earlier translation working.
        if (tlumacz->load(kKatalogQt, folder)) {
            if (katalogQtZainstalowany())
                QCoreApplication::removeTranslator(katalogQtZainstalowany());
            // On the first call the pointer is null and the delete does nothing.
            delete katalogQtZainstalowany().data();
            QCoreApplication::installTranslator(tlumacz);
            katalogQtZainstalowany() = tlumacz;
            return true;
        }
        delete tlumacz;
    }
    // Also reached when there is no application object, since a translator cannot be installed
    // without one.
    if (!dziennik)
        dziennik = AppException();
    if (dziennik) {
        try {
            dziennik->WriteErrorLog(QStringLiteral("TlumaczeniaQt.WczytajTlumaczeniaQt: brak pliku %1 w folderze %2, "
                                                   "okna drukowania, stron i plików zostają po angielsku")
                                        .arg(kKatalogQt, QDir::toNativeSeparators(folder)));
        } catch (...) {
            // A log that cannot be written does not stop the program's start.
        }
    }
    return false;
}
