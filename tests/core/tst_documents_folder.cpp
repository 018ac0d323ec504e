// The folder the save and open dialogs start in: the documents folder, or the home folder when the
// desktop names a documents folder that was never made (a fresh account).

#include "TestMain.h"
#include "core/ui/WyborPliku.h"

#include <QDir>
#include <QTemporaryDir>
#include <QtTest>

class tst_DocumentsFolder : public QObject {
    Q_OBJECT

private slots:
    void homeWhenTheDocumentsFolderIsMissing()
    {
        QTemporaryDir dom;
        QVERIFY(dom.isValid());
        const QByteArray poprzedni = qgetenv("HOME");
        const QByteArray poprzedniConfig = qgetenv("XDG_CONFIG_HOME");
        qputenv("HOME", dom.path().toUtf8());
        // No user-dirs file: the desktop's default documents folder under the home folder.
        qputenv("XDG_CONFIG_HOME", QDir(dom.path()).filePath(QStringLiteral(".config")).toUtf8());
        QCOMPARE(KatalogDokumentow(), dom.path());
        QVERIFY(QDir(dom.path()).mkdir(QStringLiteral("Documents")));
        QCOMPARE(KatalogDokumentow(), QDir(dom.path()).filePath(QStringLiteral("Documents")));
        if (poprzedniConfig.isNull())
            qunsetenv("XDG_CONFIG_HOME");
        else
            qputenv("XDG_CONFIG_HOME", poprzedniConfig);
        qputenv("HOME", poprzedni);
    }
};

TERAVO_TEST_MAIN(tst_DocumentsFolder, Core);
#include "tst_documents_folder.moc"
