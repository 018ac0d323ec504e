// Qt's own dialogs in Polish: the catalogue loaded at start, and a start without it.

#include "TestMain.h"
#include "core/errors/Appex.h"
#include "core/ui/TlumaczeniaQt.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QLibraryInfo>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

class tst_QtTranslations : public QObject {
    Q_OBJECT

    static QString Czytaj(const QString& plik)
    {
        QFile f(plik);
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }

private slots:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    void polishDialogs()
    {
        QVERIFY(WczytajTlumaczeniaQt());
        QCOMPARE(QCoreApplication::translate("QPrintDialog", "Print"), QStringLiteral("Drukowanie"));
        QCOMPARE(QCoreApplication::translate("QFileDialog", "Look in:"), QStringLiteral("Szukaj w:"));
        QCOMPARE(QCoreApplication::translate("QPlatformTheme", "Cancel"), QStringLiteral("Anuluj"));
        // Qt's own file dialog, as a save or open dialog of the program shows it.
        QFileDialog okno(nullptr, QStringLiteral("Zapisz wydruk"));
        okno.setOption(QFileDialog::DontUseNativeDialog);
        auto* szukajW = okno.findChild<QLabel*>(QStringLiteral("lookInLabel"));
        QVERIFY(szukajW);
        QCOMPARE(szukajW->text(), QStringLiteral("Szukaj w:"));
    }

    // A computer without the catalogue starts with English dialogs and one line in except.log.
    void missingCatalogue()
    {
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        TAppException dziennik;
        dziennik.SetErrorLog(folder.filePath(QStringLiteral("except.log")));
        QVERIFY(!WczytajTlumaczeniaQt(&dziennik, folder.path()));
        const QString log = Czytaj(dziennik.ErrorLog());
        QVERIFY2(log.contains(QStringLiteral("TlumaczeniaQt.WczytajTlumaczeniaQt: brak pliku qtbase_pl.qm w folderze ")
                              + QDir::toNativeSeparators(folder.path())),
                 qPrintable(log));
        QCOMPARE(log.count(QStringLiteral("qtbase_pl.qm")), 1);
        // The catalogue loaded before stays, and the dialogs still open.
        QCOMPARE(QCoreApplication::translate("QPrintDialog", "Print"), QStringLiteral("Drukowanie"));
        QFileDialog okno;
        QVERIFY(okno.findChild<QLabel*>(QStringLiteral("lookInLabel")));
    }
};

TERAVO_TEST_MAIN(tst_QtTranslations, Widgets);
#include "tst_qt_translations.moc"
