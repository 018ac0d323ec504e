// The order of the libraries: the platform layer, the application core, the schema and the report
// framework lie under the subsystems built on them, so none of their sources includes a header of a
// folder above it, and none of their libraries links the intake's.

#include "TestMain.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTest>

namespace {

QString FolderZrodel()
{
    return QDir::cleanPath(QStringLiteral(TERAVO_SOURCE_DIR "/src"));
}

// The top folder under src/ of the header an include line names, or empty when the header does not
// lie in src/ (Qt's, the test helpers'). A name is looked for beside the including file first.
QString FolderNaglowka(const QDir& zrodla, const QString& plik, const QString& naglowek)
{
    QString sciezka = QDir::cleanPath(QFileInfo(plik).absolutePath() + u'/' + naglowek);
    if (!QFileInfo::exists(sciezka))
        sciezka = QDir::cleanPath(zrodla.absolutePath() + u'/' + naglowek);
    if (!QFileInfo::exists(sciezka))
        return {};
    const QString wzgledna = zrodla.relativeFilePath(sciezka);
    return wzgledna.section(u'/', 0, 0);
}

// The arguments of teravo_library(name ...) in the top CMakeLists.txt.
QStringList ArgumentyBiblioteki(const QString& nazwa)
{
    QFile f(QStringLiteral(TERAVO_SOURCE_DIR "/CMakeLists.txt"));
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    const QString tekst = QString::fromUtf8(f.readAll());
    const QRegularExpression wywolanie(QStringLiteral("teravo_library\\(%1\\s([^)]*)\\)")
                                           .arg(QRegularExpression::escape(nazwa)));
    const QRegularExpressionMatch m = wywolanie.match(tekst);
    if (!m.hasMatch())
        return {};
    return m.captured(1).split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
}

} // namespace

class TestLibraryLayers : public QObject {
    Q_OBJECT

private slots:
    void includesStayBelow_data()
    {
        QTest::addColumn<QString>("folder");
        QTest::addColumn<QStringList>("dozwolone");

        QTest::newRow("platform") << QStringLiteral("platform") << QStringList{QStringLiteral("platform")};
        QTest::newRow("core") << QStringLiteral("core")
                              << QStringList{QStringLiteral("platform"), QStringLiteral("core")};
        QTest::newRow("schema") << QStringLiteral("schema")
                                << QStringList{QStringLiteral("platform"), QStringLiteral("core"),
                                               QStringLiteral("schema")};
        QTest::newRow("framework") << QStringLiteral("framework")
                                   << QStringList{QStringLiteral("platform"), QStringLiteral("core"),
                                                  QStringLiteral("schema"), QStringLiteral("framework")};
    }

    void includesStayBelow()
    {
        QFETCH(QString, folder);
        QFETCH(QStringList, dozwolone);

        const QDir zrodla(FolderZrodel());
        QVERIFY2(zrodla.exists(folder), qPrintable(zrodla.absoluteFilePath(folder)));
        const QRegularExpression dolaczenie(QStringLiteral("^\\s*#\\s*include\\s*\"([^\"]+)\""),
                                            QRegularExpression::MultilineOption);
        QStringList naruszenia;
        int plikow = 0;
        QDirIterator it(zrodla.absoluteFilePath(folder), {QStringLiteral("*.h"), QStringLiteral("*.cpp")},
                        QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString plik = it.next();
            QFile f(plik);
            QVERIFY2(f.open(QIODevice::ReadOnly | QIODevice::Text), qPrintable(plik));
            ++plikow;
            const QString tekst = QString::fromUtf8(f.readAll());
            for (auto m = dolaczenie.globalMatch(tekst); m.hasNext();) {
                const QString naglowek = m.next().captured(1);
                const QString gorny = FolderNaglowka(zrodla, plik, naglowek);
                if (!gorny.isEmpty() && !dozwolone.contains(gorny))
                    naruszenia << zrodla.relativeFilePath(plik) + QStringLiteral(": ") + naglowek;
            }
        }
        QVERIFY(plikow > 0);
        QVERIFY2(naruszenia.isEmpty(), qPrintable(naruszenia.join(u'\n')));
    }

    void lowerLibrariesLinkNoIntake_data()
    {
        QTest::addColumn<QString>("biblioteka");
        for (const char* nazwa : {"teravo_core", "teravo_schema", "teravo_framework"})
            QTest::newRow(nazwa) << QString::fromLatin1(nazwa);
    }

    void lowerLibrariesLinkNoIntake()
    {
        QFETCH(QString, biblioteka);
        const QStringList argumenty = ArgumentyBiblioteki(biblioteka);
        QVERIFY2(!argumenty.isEmpty(), qPrintable(biblioteka));
        for (const QString& a : argumenty)
            QVERIFY2(!a.startsWith(QLatin1String("teravo_intake")), qPrintable(biblioteka + QStringLiteral(" -> ") + a));
    }
};

TERAVO_TEST_MAIN(TestLibraryLayers, None);
#include "tst_library_layers.moc"
