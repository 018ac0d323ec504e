/*
 * Checks the helpers around archives: completing a folder path, deleting the files of a folder,
 * deriving a password from an archive's name, and running a program to its end. The path and
 * password cases are tables, where a _data method fills the rows its namesake reads. The other
 * cases work on real files in temporary folders and start real programs such as /bin/sh, so the
 * suite needs a Unix system.
 */
#include "TestMain.h"
#include "core/services/HasloArchiwum.h"
#include "core/services/Sciezki.h"
#include "core/services/UruchomICzekaj.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// A failed QVERIFY here leaves only this helper: the failure is recorded, but the calling test
// runs on.
void Utworz(const QString& sciezka)
{
    QFile plik(sciezka);
    QVERIFY(plik.open(QIODevice::WriteOnly));
    plik.write("x");
}

} // namespace

class tst_ArchiveRoutines : public QObject {
    Q_OBJECT

private slots:
    void endPath_data()
    {
        QTest::addColumn<QString>("sciezka");
        QTest::addColumn<QString>("wynik");
        QTest::newRow("empty") << "" << "";
        QTest::newRow("letter") << "C" << "C:/";
        QTest::newRow("lower-case letter") << "d" << "d:/";
        // A lone letter becomes a drive with colon and slash, while a drive that already has its
        // colon stays as it is, without a slash.
        QTest::newRow("drive") << "C:" << "C:";
        QTest::newRow("folder") << "/tmp/bufor" << "/tmp/bufor/";
        QTest::newRow("trailing slash") << "/tmp/bufor/" << "/tmp/bufor/";
        QTest::newRow("backslashes") << "C:\\Teravo\\Bufor" << "C:/Teravo/Bufor/";
        QTest::newRow("trailing backslash") << "Bufor\\" << "Bufor/";
        QTest::newRow("one digit") << "7" << "7/";
    }

    void endPath()
    {
        QFETCH(QString, sciezka);
        QFETCH(QString, wynik);
        QCOMPARE(ZakonczSciezke(sciezka), wynik);
    }

    void deleteFolderFiles()
    {
        QTemporaryDir dir;
        Utworz(dir.filePath("a.dbf"));
        Utworz(dir.filePath(".ukryty"));
        QVERIFY(QDir(dir.path()).mkdir("pod"));
        Utworz(dir.filePath("pod/b.dbf"));

        UsunPlikiKatalogu(QString(dir.path()).replace('/', '\\'));

        // Hidden must be asked for, or a surviving .ukryty would go unseen.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList());
        QVERIFY(QFile::exists(dir.filePath("pod/b.dbf")));
        UsunPlikiKatalogu(dir.filePath("nie_ma")); // a missing folder is no failure
    }

    // An empty folder name must not mean the current folder.
    void deleteFolderFilesOfEmptyName()
    {
        QTemporaryDir dir;
        Utworz(dir.filePath("zostaje.txt"));
        const QString biezacy = QDir::currentPath();
        QVERIFY(QDir::setCurrent(dir.path()));
        UsunPlikiKatalogu(QString());
        // The current folder belongs to the whole process, so it is put back before the check,
        // which returns at once when it fails.
        QDir::setCurrent(biezacy);
        QVERIFY(QFile::exists(dir.filePath("zostaje.txt")));
    }

    // Archives written earlier must open later: these values never change.
    void archivePassword_data()
    {
        QTest::addColumn<QString>("nazwa");
        QTest::addColumn<QString>("haslo");
        QTest::newRow("unit archive") << "9412A0101.ZIP" << "k585990106";
        QTest::newRow("folder and case ignored") << "c:\\bufor\\9412a0101.zip" << "k585990106";
        QTest::newRow("other unit") << "9C2A0101020304.ZIP" << "k750616831";
        QTest::newRow("seven characters") << "1234567" << "k141163852";
        // Seven characters still give a password, six give an empty text, and so do the prefixes
        // below.
        QTest::newRow("six characters") << "123456" << "";
        QTest::newRow("begins with M") << "M9412A0101.ZIP" << "";
        QTest::newRow("begins with m") << "/tmp/m9412a0101.zip" << "";
        QTest::newRow("begins with PRB_") << "PRB_9412A0101.ZIP" << "";
    }

    void archivePassword()
    {
        QFETCH(QString, nazwa);
        QFETCH(QString, haslo);
        QCOMPARE(ArchivePasswordFromName(nazwa), haslo);
    }

    void runAndWait()
    {
        QTemporaryDir dir;
        // -1 marks a program that could not be run, as against the exit code of one that ran, such
        // as 3 below.
        QCOMPARE(UruchomICzekaj(dir.filePath("nie_ma_programu"), {}, QString()), -1);
        QCOMPARE(UruchomICzekaj("/bin/sh", {"-c", "exit 3"}, QString()), 3);
        // Arguments reach the program one by one, unchanged; the working folder is used.
        QCOMPARE(UruchomICzekaj("/bin/sh", {"-c", "printf %s \"$1\" > wynik.txt", "sh", "a b; echo c"}, dir.path()), 0);
        QFile wynik(dir.filePath("wynik.txt"));
        QVERIFY(wynik.open(QIODevice::ReadOnly));
        QCOMPARE(wynik.readAll(), QByteArray("a b; echo c"));
        // Too long a line is refused, not cut.
        QCOMPARE(UruchomICzekaj("/bin/true", {QString(507, 'x')}, QString()), -1);
        // 502 characters pass and 507 do not, so the test pins the limit to within that gap.
        QCOMPARE(UruchomICzekaj("/bin/true", {QString(502, 'x')}, QString()), 0);
        QCOMPARE(UruchomICzekaj("/bin/true", {}, "/" + QString(512, 'x')), -1);
    }
};

TERAVO_TEST_MAIN(tst_ArchiveRoutines, Widgets);
#include "tst_archive_routines.moc"
