// Where the server and mail passwords are kept: the owner-only credentials file when the desktop's
// credential store does not answer (within a short time limit), the store itself when a Secret
// Service answers (a private keyring session started by the test), never the program INI.

#include "TestMain.h"
#include "LogCapture.h"
#include "MagazynPoswiadczen.h"

#include "core/users/Poswiadczenia.h"
#include "platform/ini/IniFile.h"

#include <qt6keychain/keychain.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QLocalServer>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <filesystem>
#include <memory>

class tst_CredentialStore : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> m_dir;
    QTemporaryDir m_magistrala;
    // A session bus that takes the connection and never says a word: the worst a desktop can do.
    QLocalServer m_cisza;

    QString Ini() const { return m_dir->filePath(QStringLiteral("Teravo.ini")); }
    QString Poczta() const { return Ini() + QStringLiteral(".poczta"); }

    static QByteArray Tresc(const QString& sciezka)
    {
        QFile plik(sciezka);
        return plik.open(QIODevice::ReadOnly) ? plik.readAll() : QByteArray();
    }

    // The name under which an INI's password is kept, in the file and in the store alike.
    static QString Klucz(const QString& plikIni) { return QFileInfo(ini::resolvePath(plikIni)).absoluteFilePath(); }

    // The store's own answer, read past the program's functions; `jest` tells whether it holds the entry.
    static QString ZMagazynu(const QString& klucz, bool* jest = nullptr)
    {
        auto* zadanie = new QKeychain::ReadPasswordJob(QStringLiteral("Teravo"));
        zadanie->setKey(klucz);
        QString haslo;
        bool znalezione = false;
        QEventLoop petla;
        QObject::connect(zadanie, &QKeychain::Job::finished, &petla, [&](QKeychain::Job* z) {
            znalezione = z->error() == QKeychain::NoError;
            if (znalezione)
                haslo = zadanie->textData();
            petla.quit();
        });
        QTimer::singleShot(10000, &petla, &QEventLoop::quit);
        zadanie->start();
        petla.exec();
        if (jest)
            *jest = znalezione;
        return haslo;
    }

    // Runs this suite's store case, and the parameters dialog's saving, again inside a private
    // D-Bus session with a keyring of its own, so that the keyring of the person running the tests
    // is never touched.
    void UruchomWSesjiKeyringu()
    {
        const QString sesja = QStandardPaths::findExecutable(QStringLiteral("dbus-run-session"));
        const QString demon = QStandardPaths::findExecutable(QStringLiteral("gnome-keyring-daemon"));
        if (sesja.isEmpty() || demon.isEmpty())
            QSKIP("dbus-run-session or gnome-keyring-daemon is not installed: the credential store itself is not tested here");
        QTemporaryDir dom;
        QVERIFY(dom.isValid());
        QVERIFY(QDir(dom.path()).mkpath(QStringLiteral("run")));
        QVERIFY(QFile::setPermissions(dom.filePath(QStringLiteral("run")),
                                      QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner));
        QProcessEnvironment srodowisko = QProcessEnvironment::systemEnvironment();
        srodowisko.remove(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"));
        srodowisko.insert(QStringLiteral("TERAVO_TEST_KEYRING"), QStringLiteral("1"));
        srodowisko.insert(QStringLiteral("HOME"), dom.path());
        srodowisko.insert(QStringLiteral("XDG_DATA_HOME"), dom.filePath(QStringLiteral("data")));
        srodowisko.insert(QStringLiteral("XDG_CONFIG_HOME"), dom.filePath(QStringLiteral("config")));
        srodowisko.insert(QStringLiteral("XDG_RUNTIME_DIR"), dom.filePath(QStringLiteral("run")));
        srodowisko.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        // The unlock with a password makes the keyring "login" and the store's default collection.
        const QString skrypt = QStringLiteral(
            "printf %s test-keyring | \"$1\" --unlock --components=secrets >/dev/null || exit 3\n"
            "\"$0\" tst_credential_store secretService && \"$0\" tst_parameters closingWrites");
        QProcess proces;
        proces.setProcessEnvironment(srodowisko);
        proces.setProcessChannelMode(QProcess::MergedChannels);
        proces.start(sesja, {QStringLiteral("--"), QStringLiteral("sh"), QStringLiteral("-c"), skrypt,
                             QCoreApplication::applicationFilePath(), demon});
        QVERIFY(proces.waitForStarted());
        if (!proces.waitForFinished(300000))
            proces.kill();
        const QByteArray wyjscie = proces.readAll();
        QVERIFY2(proces.exitStatus() == QProcess::NormalExit && proces.exitCode() == 0, wyjscie.constData());
    }

private slots:
    void initTestCase()
    {
        QStandardPaths::setTestModeEnabled(true);
        if (!testkeyring::WMagazynie()) {
            const QString gniazdo = m_magistrala.filePath(QStringLiteral("bus"));
            QVERIFY(m_cisza.listen(gniazdo));
            qputenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=" + gniazdo.toLocal8Bit());
        }
    }

    void init()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        QVERIFY(m_dir->isValid());
        qputenv("WENDRAL_WININI", m_dir->filePath(QStringLiteral("win.ini")).toUtf8());
    }
    void cleanup() { qunsetenv("WENDRAL_WININI"); }

    // The store never answers: the first use waits out the short time limit, every later one goes
    // to the file at once; the server password moved out of the INI and the mail password land in
    // the owner-only file beside WIN.INI and nowhere else; forgetting both leaves no file.
    void fileWithoutStore()
    {
        if (testkeyring::WMagazynie())
            QSKIP("runs where no credential store answers");
        LogCapture log;
        QVERIFY(ini::writeString(Ini(), QStringLiteral("configQV"), QStringLiteral("PasswordInterbase"),
                                 QStringLiteral("haslo-serwera")));
        QElapsedTimer zegar;
        zegar.start();
        QCOMPARE(PrzeniesIOdczytajHasloSerwera(Ini(), QStringLiteral("configQV")), QStringLiteral("haslo-serwera"));
        QVERIFY2(zegar.elapsed() < 10000, "a silent credential store held the start up");
        zegar.restart();
        QVERIFY(ZapiszHasloSerwera(Poczta(), QStringLiteral("haslo-poczty")));
        QCOMPARE(CzytajHasloSerwera(Poczta()), QStringLiteral("haslo-poczty"));
        QCOMPARE(CzytajHasloSerwera(Ini()), QStringLiteral("haslo-serwera"));
        QVERIFY2(zegar.elapsed() < 1000, "a silent credential store was waited for again");

        const QByteArray plik = Tresc(PlikPoswiadczen());
        QVERIFY(plik.contains("haslo-serwera"));
        QVERIFY(plik.contains("haslo-poczty"));
        QCOMPARE(std::filesystem::status(PlikPoswiadczen().toStdString()).permissions(),
                 std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
        const QByteArray ini = Tresc(Ini());
        QVERIFY(!ini.contains("haslo-serwera"));
        QVERIFY(!ini.contains("haslo-poczty"));
        QVERIFY(log.empty());

        QVERIFY(!ZapiszHasloSerwera(Poczta(), QStringLiteral("a\nb")));
        QVERIFY(ZapiszHasloSerwera(Ini(), QString()));
        QCOMPARE(CzytajHasloSerwera(Poczta()), QStringLiteral("haslo-poczty"));
        QVERIFY(ZapiszHasloSerwera(Poczta(), QString()));
        QCOMPARE(CzytajHasloSerwera(Ini()), QString());
        QVERIFY(!QFileInfo::exists(PlikPoswiadczen()));
    }

    // A Secret Service answers: the entries of an older credentials file move into the store on
    // first use and leave the file; new values and the INI's old one go to the store only.
    void secretService()
    {
        if (!testkeyring::WMagazynie()) {
            UruchomWSesjiKeyringu();
            return;
        }
        LogCapture log;
        {
            QFile stary(PlikPoswiadczen());
            QVERIFY(stary.open(QIODevice::WriteOnly));
            QVERIFY(stary.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner));
            stary.write((Klucz(Ini()) + QStringLiteral("\tstare-haslo\n") + Klucz(Poczta()) +
                         QStringLiteral("\tstara-poczta\n")).toUtf8());
        }
        QCOMPARE(CzytajHasloSerwera(Ini()), QStringLiteral("stare-haslo"));
        QVERIFY(!QFileInfo::exists(PlikPoswiadczen()));
        QCOMPARE(ZMagazynu(Klucz(Ini())), QStringLiteral("stare-haslo"));
        QCOMPARE(ZMagazynu(Klucz(Poczta())), QStringLiteral("stara-poczta"));

        QVERIFY(ZapiszHasloSerwera(Poczta(), QStringLiteral("nowa-poczta")));
        QCOMPARE(CzytajHasloSerwera(Poczta()), QStringLiteral("nowa-poczta"));
        QCOMPARE(ZMagazynu(Klucz(Poczta())), QStringLiteral("nowa-poczta"));

        QVERIFY(ini::writeString(Ini(), QStringLiteral("configQV"), QStringLiteral("PasswordInterbase"),
                                 QStringLiteral("z-ini")));
        QCOMPARE(PrzeniesIOdczytajHasloSerwera(Ini(), QStringLiteral("configQV")), QStringLiteral("z-ini"));
        QCOMPARE(ZMagazynu(Klucz(Ini())), QStringLiteral("z-ini"));
        QVERIFY(!Tresc(Ini()).contains("z-ini"));
        QVERIFY(!QFileInfo::exists(PlikPoswiadczen()));

        QVERIFY(ZapiszHasloSerwera(Poczta(), QString()));
        bool jest = true;
        ZMagazynu(Klucz(Poczta()), &jest);
        QVERIFY(!jest);
        QCOMPARE(CzytajHasloSerwera(Poczta()), QString());
        QCOMPARE(CzytajHasloSerwera(Ini()), QStringLiteral("z-ini"));
        QVERIFY(log.empty());
    }
};

TERAVO_TEST_MAIN(tst_CredentialStore, Core);
#include "tst_credential_store.moc"
