/*
 * Checks the helpers of the win namespace that choose an adapter address, keep registry-style
 * values, open pages and files, and hold clipboard text. Before the first test the fixture
 * redirects two side effects: user settings go to a temporary directory, and http, https and file
 * URLs go to a catcher that records them. A test can then compare both the helper's answer and the
 * recorded URLs with what it asked for. The recorded list is emptied before each test, while the
 * settings directory serves the whole run.
 */
#include "TestMain.h"
#include "platform/win/AdapterAddress.h"
#include "platform/win/Clipboard.h"
#include "platform/win/DesktopOpen.h"
#include "platform/win/Registry.h"

#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

using win::NetworkInterfaceInfo;
using Flags = QNetworkInterface::InterfaceFlags;

// Lets a QTest data column carry the list inside a QVariant; the macro has to stand at global
// scope, before the type is used in a column.
Q_DECLARE_METATYPE(QList<NetworkInterfaceInfo>)

namespace {

const Flags upFlags = Flags(QNetworkInterface::IsUp | QNetworkInterface::IsRunning);

// QDesktopServices finds the slot by the name "open" at run time, so renaming it or changing its
// QUrl parameter still compiles but stops the URLs from arriving.
class UrlCatcher : public QObject {
    Q_OBJECT
public:
    QList<QUrl> opened;
public slots:
    void open(const QUrl& url) { opened.append(url); }
};

} // namespace

class TestWinPlatform : public QObject {
    Q_OBJECT

    QTemporaryDir m_settingsDir;
    // Registered by pointer as the URL handler, so it must live until cleanupTestCase has unset
    // the handlers.
    UrlCatcher m_catcher;

private slots:
    void initTestCase()
    {
        QVERIFY(m_settingsDir.isValid());
        // Applies only to QSettings objects made afterwards, so it has to run before the first
        // Registry is built.
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, m_settingsDir.path());
        // The file scheme is caught too: openLocalFile ends in such a URL, and a local path
        // wrongly let through by openWithDesktop would show up in the list.
        for (const char* scheme : {"http", "https", "file"})
            QDesktopServices::setUrlHandler(QString::fromLatin1(scheme), &m_catcher, "open");
    }

    void cleanupTestCase()
    {
        for (const char* scheme : {"http", "https", "file"})
            QDesktopServices::unsetUrlHandler(QString::fromLatin1(scheme));
    }

    // QTest calls this before every test function and every data row, so the counts below concern
    // one row only.
    void init() { m_catcher.opened.clear(); }

    void adapterAddress_data()
    {
        QTest::addColumn<QList<NetworkInterfaceInfo>>("interfaces");
        QTest::addColumn<QString>("address");

        const Flags loopback = upFlags | QNetworkInterface::IsLoopBack;
        QTest::newRow("none") << QList<NetworkInterfaceInfo>{} << "000000000000";
        QTest::newRow("loopback only") << QList<NetworkInterfaceInfo>{{"lo", loopback, "00:00:00:00:00:00"}}
                                       << "000000000000";
        // The list order is lo, wlan0, eth0, yet eth0 wins because it sorts before wlan0; its
        // colons are dropped and its letters raised.
        QTest::newRow("first by name, upper case")
            << QList<NetworkInterfaceInfo>{{"lo", loopback, ""},
                                           {"wlan0", upFlags, "11:22:33:44:55:66"},
                                           {"eth0", upFlags, "0a:1b:2c:3d:4e:5f"}}
            << "0A1B2C3D4E5F";
        // eth0 would come first by name, but it has neither the up nor the running flag.
        QTest::newRow("down interface skipped")
            << QList<NetworkInterfaceInfo>{{"eth0", Flags(), "0a:1b:2c:3d:4e:5f"},
                                           {"eth1", upFlags, "aa:bb:cc:dd:ee:ff"}}
            << "AABBCCDDEEFF";
        // The prefixes a to d fix the order of trial, so three unusable addresses (empty, all
        // zeros, twenty octets) are met before the six-octet one.
        QTest::newRow("no address, zeros and long addresses skipped")
            << QList<NetworkInterfaceInfo>{{"a-tun", upFlags, ""},
                                           {"b-tun", upFlags, "00:00:00:00:00:00"},
                                           {"c-ib", upFlags, "80:00:02:08:fe:80:00:00:00:00:00:00:00:02:c9:03:00:0f:e1:a1"},
                                           {"d-eth", upFlags, "02:42:ac:11:00:02"}}
            << "0242AC110002";
    }

    void adapterAddress()
    {
        QFETCH(QList<NetworkInterfaceInfo>, interfaces);
        QFETCH(QString, address);
        QCOMPARE(win::adapterAddress(interfaces), address);
    }

    void adapterAddressOfThisComputerHasTheForm()
    {
        // The address depends on the machine, so only its form is checked; the twelve zeros given
        // when no interface fits pass as well.
        QVERIFY(QRegularExpression(QStringLiteral("^[0-9A-F]{12}$")).match(win::adapterAddress()).hasMatch());
    }

    void registryKeepsValuesUnderWendral()
    {
        win::Registry registry;
        const QString guid = QStringLiteral("{3F2504E0-4F89-11D3-9A0C-0305E82C3301}");
        // Holds only because the settings directory starts empty; the next check shows the
        // caller's default coming back for the missing value.
        QVERIFY(!registry.contains(QStringLiteral("Bufor"), QStringLiteral("Wendral Teravo")));
        QCOMPARE(registry.readString(QStringLiteral("Bufor"), QStringLiteral("Wendral Teravo"), QStringLiteral("brak")),
                 QStringLiteral("brak"));

        QVERIFY(registry.writeString(QStringLiteral("SOFTWARE\\Wendral\\Bufor"), QStringLiteral("Wendral Teravo"), guid));
        QVERIFY(registry.writeString(QStringLiteral("Opisowki"), QStringLiteral("Strona"), QStringLiteral("Źródło łąk")));

        // A fresh accessor reads what was stored, by the full path or the relative one.
        win::Registry again;
        QVERIFY(again.contains(QStringLiteral("Bufor"), QStringLiteral("Wendral Teravo")));
        QCOMPARE(again.readString(QStringLiteral("Bufor"), QStringLiteral("Wendral Teravo")), guid);
        // Written under the relative key, read by the full one in lower case, with forward slashes
        // and a trailing slash: all spell the same key.
        QCOMPARE(again.readString(QStringLiteral("software/wendral/Opisowki/"), QStringLiteral("Strona")),
                 QStringLiteral("Źródło łąk"));
        QVERIFY(QFile::exists(m_settingsDir.filePath(QStringLiteral("Wendral.conf"))));
    }

    void onlyWebPagesAreOpened_data()
    {
        QTest::addColumn<QString>("url");
        QTest::addColumn<bool>("opened");

        QTest::newRow("http") << "http://example.com/aktualizacje" << true;
        // Spaces around the address and an upper-case scheme do not matter.
        QTest::newRow("https, any case") << " HTTPS://Example.com/a?b=1 " << true;
        QTest::newRow("local file") << "file:///etc/passwd" << false;
        QTest::newRow("bare path") << "/usr/bin/xterm" << false;
        QTest::newRow("windows path") << "C:\\Windows\\system32\\cmd.exe" << false;
        QTest::newRow("script") << "javascript:alert(1)" << false;
        QTest::newRow("other scheme") << "ftp://example.com/" << false;
        QTest::newRow("no host") << "http://" << false;
        QTest::newRow("empty") << "" << false;
    }

    void onlyWebPagesAreOpened()
    {
        QFETCH(QString, url);
        QFETCH(bool, opened);
        // The answer and the side effect are checked separately: a refused address must also leave
        // the catcher empty.
        QCOMPARE(win::openWithDesktop(url), opened);
        QCOMPARE(m_catcher.opened.size(), opened ? 1 : 0);
    }

    void localFilesThatExistAreOpened()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString path = dir.filePath(QStringLiteral("zestawienie.xlsx"));
        // The path is refused while nothing exists there, and accepted below once an empty file
        // does; a directory is refused though it exists.
        QVERIFY(!win::openLocalFile(path));
        QVERIFY(!win::openLocalFile(dir.path()));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.close();
        QVERIFY(win::openLocalFile(path));
        // Exactly one URL, so the two refused calls above opened nothing.
        QCOMPARE(m_catcher.opened, QList<QUrl>{QUrl::fromLocalFile(path)});
    }

    void clipboardKeepsPolishText()
    {
        // The tab, the CR LF pair, the en dash and the Polish letters must all come back
        // unchanged.
        const QString text = QStringLiteral("Dział\tRozdział\r\n750\t75023 Gminy – wydatki");
        win::Clipboard::setText(text);
        QCOMPARE(win::Clipboard::text(), text);
    }
};

TERAVO_TEST_MAIN(TestWinPlatform, Widgets);
#include "tst_win_platform.moc"
