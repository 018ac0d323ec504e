/*
 * Runs whole configuration starts against INI files in a temporary folder and compares both the
 * values read and what each start wrote back. A typical test records the program's INI in WIN.INI,
 * fills some sections, lets a TKonfiguracja read them, and often starts a second one to see what
 * the first left behind. Further tests cover the server password kept outside the INI, fatal
 * stops, the check for a missing database, and the TProfile access to single entries. The
 * environment variable for WIN.INI and the fatal-error flag outlive a single test, so init() sets
 * both up afresh each time.
 */
#include "TestMain.h"
#include "MagazynPoswiadczen.h"
#include "ScriptedResponder.h"
#include "core/errors/BladKrytyczny.h"
#include "core/services/Konfiguracja.h"
#include "core/services/SprawdzenieKatalogow.h"
#include "core/users/Poswiadczenia.h"
#include "core/services/Profile.h"
#include "core/errors/Wyjatki.h"
#include "platform/ini/IniFile.h"

#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include <filesystem>
#include <memory>

#include <unistd.h>

namespace {
// Passed as the adapter address of this computer; the INI section of this computer has the same
// text as its name.
const QString Adres = QStringLiteral("0A1B2C3D4E5F");
// The folders a first start copies into the computer's own section. The first-start test compares
// the section's keys with this list as a whole, so a folder key added to or dropped from that
// section must be changed here too.
const QStringList KluczeFolderow = {
    QStringLiteral("PathData"),  QStringLiteral("PathMain"),    QStringLiteral("PathFrm"),
    QStringLiteral("PathTemp"),  QStringLiteral("PathBufor"),   QStringLiteral("PathArch"),
    QStringLiteral("PathArchZIP"), QStringLiteral("PathTools"), QStringLiteral("PathBackup"),
    QStringLiteral("PathPoczta")};

// Puts key and section lists into one order, so that comparing them does not depend on their order
// in the file. The list comes by value, so the caller's own stays unsorted. Only the sorting
// ignores letter case; the comparison afterwards does not.
QStringList Posortowane(QStringList lista)
{
    lista.sort(Qt::CaseInsensitive);
    return lista;
}

// Writes the bytes exactly as given, which lets a test choose the encoding, the byte order mark,
// the line ends and even a NUL inside a value. A failed check returns from this helper only, not
// from the calling test.
void ZapiszBajty(const QString& plik, const QByteArray& bajty)
{
    QFile f(plik);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(f.write(bajty), bajty.size());
}

// A file nobody may write while it lives: read-only rights, and for a superuser, who writes past
// them, the immutable attribute. Empty `powod` when it worked.
class PlikTylkoDoOdczytu {
public:
    // Works in two steps and tests the result after each, because removing the write rights stops
    // an ordinary user but not a superuser. The file must already have its final content, as
    // nothing can be written to it afterwards.
    explicit PlikTylkoDoOdczytu(const QString& plik) : m_plik(plik)
    {
        QFile::setPermissions(plik, QFileDevice::ReadOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther);
        // For an ordinary user access() already fails here and chattr is not run. For a superuser
        // it still succeeds, so the immutable attribute is tried; an exit code other than 0, or a
        // chattr that cannot be started, leaves m_atrybut false.
        if (::access(QFile::encodeName(plik).constData(), W_OK) == 0)
            m_atrybut = QProcess::execute(QStringLiteral("chattr"), {QStringLiteral("+i"), plik}) == 0;
        if (::access(QFile::encodeName(plik).constData(), W_OK) == 0 && !m_atrybut)
            powod = QStringLiteral("cannot make a file read-only here");
    }
    // The attribute has to go first: while a file is immutable its rights cannot be changed, nor
    // can the file be deleted, and the temporary folder could not be removed.
    ~PlikTylkoDoOdczytu()
    {
        if (m_atrybut)
            QProcess::execute(QStringLiteral("chattr"), {QStringLiteral("-i"), m_plik});
        QFile::setPermissions(m_plik, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    }
    QString powod;

private:
    QString m_plik;
    // True only when chattr succeeded, so that the destructor takes back just what the constructor
    // set.
    bool m_atrybut = false;
};
} // namespace

class tst_Configuration : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> m_dir;

    // These paths lie in the temporary folder of the running test, so they may be asked for only
    // after init() has made it. The _data methods run before init() and must do without them.
    QString Plik(const QString& nazwa) const { return m_dir->filePath(nazwa); }
    QString Program(const QString& nazwa = QStringLiteral("teravo")) const { return Plik(QStringLiteral("bin/") + nazwa); }
    QString Ini() const { return Plik(QStringLiteral("Teravo.ini")); }
    void Wpisz(const QString& plik, const QString& sekcja, const QString& klucz, const QString& wartosc)
    {
        // Failing here ends only this helper; the test goes on with the entry missing, and the
        // recorded failure explains the later ones.
        QVERIFY(ini::writeString(plik, sekcja, klucz, wartosc));
    }
    // Reads from the test's program INI unless another file is named. The default "<brak>" tells a
    // missing key from one that is present but empty.
    QString Czytaj(const QString& sekcja, const QString& klucz, const QString& plik = QString()) const
    {
        return ini::readString(plik.isEmpty() ? Ini() : plik, sekcja, klucz, QStringLiteral("<brak>"));
    }

private slots:
    void initTestCase()
    {
        // Makes QStandardPaths answer with test locations, so that folders taken from it are not
        // the real ones of the user running the tests.
        QStandardPaths::setTestModeEnabled(true);
        testkeyring::BezMagazynuPozaSesja();
    }

    // Runs before every test function and again before every data row, so rows share no files.
    // Assigning the new folder deletes the previous one. The variable must be set before a test
    // first touches WIN.INI, and the fatal-error flag is cleared because an earlier row may have
    // raised it on purpose.
    void init()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        QVERIFY(m_dir->isValid());
        qputenv("WENDRAL_WININI", Plik(QStringLiteral("win.ini")).toUtf8());
        WyczyscBladKrytyczny();
    }

    void cleanup() { qunsetenv("WENDRAL_WININI"); }

    // First start on a new computer: defaults go into the common section, the ten folders (and a
    // server path that is not blank) into the computer's own section, which the next start reads.
    void firstStartCreatesComputerSection_data()
    {
        QTest::addColumn<QString>("gdb");
        QTest::addColumn<bool>("gdbCopied");
        QTest::newRow("paradox") << QString() << false;
        // Blanks count as no server path: the key is not copied to the computer's section, and the
        // second start reads an empty path.
        QTest::newRow("blank server path") << QStringLiteral("   ") << false;
        QTest::newRow("server") << QStringLiteral("srv:/bazy/qv.fdb") << true;
    }
    void firstStartCreatesComputerSection()
    {
        QFETCH(QString, gdb);
        QFETCH(bool, gdbCopied);
        // This entry leads the start to the INI: the section WENDRAL of WIN.INI holds the INI path
        // under the program's name. The program file is "teravo" and the key "Teravo", so letter
        // case must not matter.
        Wpisz(QStringLiteral("WIN.INI"), QStringLiteral("WENDRAL"), QStringLiteral("Teravo"), Ini());
        Wpisz(Ini(), QStringLiteral("configQV"), QStringLiteral("PathData"), QStringLiteral("/srv/dane"));
        Wpisz(Ini(), QStringLiteral("configQV"), QStringLiteral("PathMain"), QStringLiteral("/srv/qv"));
        Wpisz(Ini(), QStringLiteral("configQV"), QStringLiteral("PathArch"), QStringLiteral("/srv/archiwa"));
        if (!gdb.isEmpty())
            Wpisz(Ini(), QStringLiteral("configQV"), QStringLiteral("GDBPath"), gdb);

        TKonfiguracja k;
        k.CzytajKonfiguracje(Program(), Adres);
        k.SprawdzAktualizacje();
        QCOMPARE(k.PlikIni, Ini());
        QVERIFY(!k.WspolnaInstalacja);
        QCOMPARE(k.KatalogProgramu, Plik(QStringLiteral("bin")));
        // Folders not given are built from the two that are: FRM, Temp and Bufor under PathData,
        // so "/srv/dane" gives "/srv/dane/FRM", and ArchZIP, Poczta and Backup under PathMain.
        // PathArch has its own entry and is taken as written.
        QCOMPARE(k.PathFrm, QStringLiteral("/srv/dane/FRM"));
        QCOMPARE(k.PathTemp, QStringLiteral("/srv/dane/Temp"));
        QCOMPARE(k.PathBufor, QStringLiteral("/srv/dane/Bufor"));
        QCOMPARE(k.PathArch, QStringLiteral("/srv/archiwa"));
        QCOMPARE(k.PathArchZIP, QStringLiteral("/srv/qv/ArchZIP"));
        QCOMPARE(k.PathPoczta, QStringLiteral("/srv/qv/Poczta"));
        QCOMPARE(Czytaj(QStringLiteral("configQV"), QStringLiteral("PathFrm")), QStringLiteral("/srv/dane/FRM"));
        QCOMPARE(Czytaj(QStringLiteral("configQV"), QStringLiteral("PathBackup")), QStringLiteral("/srv/qv/Backup"));
        // The address is compared with the value in memory rather than with a fixed text, so it
        // can change without touching this test; only its https beginning is required.
        QCOMPARE(Czytaj(QStringLiteral("configQV"), QStringLiteral("PathActuHTTP")), k.PathActuHTTP);
        QVERIFY(k.PathActuHTTP.startsWith(QLatin1String("https://")));
        QCOMPARE(Czytaj(QStringLiteral("Settings"), QStringLiteral("ListaQVSort")), QStringLiteral("0"));
        QCOMPARE(Czytaj(QStringLiteral("Settings"), QStringLiteral("Quilbor")), QStringLiteral("OFF"));

        QStringList oczekiwane = KluczeFolderow;
        if (gdbCopied)
            oczekiwane << QStringLiteral("GDBPath");
        // Compares the complete set of keys, so one too many fails as well as one missing: ten
        // folders, or eleven keys in the row with a server path.
        QCOMPARE(Posortowane(ini::IniFile(Ini()).keys(Adres)), Posortowane(oczekiwane));
        QCOMPARE(Czytaj(Adres, QStringLiteral("PathArch")), QStringLiteral("/srv/archiwa"));

        // The next start takes this computer's folders, whatever the common section says now.
        Wpisz(Ini(), QStringLiteral("configQV"), QStringLiteral("PathData"), QStringLiteral("/inna/dane"));
        // The two edits pull apart the sources: PathData changed in the common section must have
        // no effect, as the own section already holds "/srv/dane", while PathFrm changed in the
        // own section must be taken.
        Wpisz(Ini(), Adres, QStringLiteral("PathFrm"), QStringLiteral("/moje/FRM"));
        TKonfiguracja drugi;
        drugi.CzytajKonfiguracje(Program(), Adres);
        QCOMPARE(drugi.PathData, QStringLiteral("/srv/dane"));
        QCOMPARE(drugi.PathFrm, QStringLiteral("/moje/FRM"));
        QCOMPARE(drugi.GDBPath, gdb.trimmed());
    }

    // Without an adapter address every start uses the common section and no section is made.
    void noAdapterUsesCommonSection()
    {
        Wpisz(QStringLiteral("WIN.INI"), QStringLiteral("WENDRAL"), QStringLiteral("Teravo"), Ini());
        Wpisz(Ini(), QStringLiteral("configQV"), QStringLiteral("PathData"), QStringLiteral("/srv/dane"));
        // The first start may write defaults back, so the second one reads a different file;
        // neither may add a section for the computer.
        for (int start = 0; start < 2; ++start) {
            TKonfiguracja k;
            k.CzytajKonfiguracje(Program(), QString());
            QCOMPARE(k.PathFrm, QStringLiteral("/srv/dane/FRM"));
        }
        // configQV is there from the setup above, while Settings was added by the starts
        // themselves.
        QCOMPARE(Posortowane(ini::IniFile(Ini()).sectionNames()),
                 Posortowane({QStringLiteral("configQV"), QStringLiteral("Settings")}));
    }

    // A new installation with an empty INI keeps its folders under the user's data folder.
    void newInstallationUsesUserDataFolder()
    {
        Wpisz(QStringLiteral("WIN.INI"), QStringLiteral("WENDRAL"), QStringLiteral("Teravo"), Ini());
        TKonfiguracja k;
        k.CzytajKonfiguracje(Program(), Adres);
        QCOMPARE(k.PathData, DomyslnyKatalogDanych());
        QCOMPARE(k.PathMain, DomyslnyKatalogGlowny());
        QVERIFY(!k.PathTools.startsWith(k.KatalogProgramu));
        QCOMPARE(Czytaj(Adres, QStringLiteral("PathData")), DomyslnyKatalogDanych());
        // The user's folder is stored for this computer alone. In the common section it would
        // become the starting value for other computers too.
        QCOMPARE(Czytaj(QStringLiteral("configQV"), QStringLiteral("PathData")), QStringLiteral("<brak>"));
    }

    void locatesProgramIni_data()
    {
        QTest::addColumn<QString>("program");
        QTest::addColumn<bool>("marked");
        QTest::addColumn<QString>("expectedIni");
        QTest::addColumn<bool>("shared");
        // The mark in Kalmeno.ini counts for the program "teravo" only: the same mark leaves
        // "TeravoTest.bin" with the INI of its own entry, found under the name without ".bin".
        // "Nieznany" has no entry at all and gets an INI named after it in the folder of WIN.INI.
        QTest::newRow("shared installation") << "teravo" << true << "Kalmeno.ini" << true;
        QTest::newRow("sibling not marking it") << "teravo" << false << "Teravo.ini" << false;
        QTest::newRow("other executable name") << "TeravoTest.bin" << true << "Inny.ini" << false;
        QTest::newRow("no entry of its own: recorded beside WIN.INI") << "Nieznany" << true << "Nieznany.ini" << false;
    }
    void locatesProgramIni()
    {
        QFETCH(QString, program);
        QFETCH(bool, marked);
        QFETCH(QString, expectedIni);
        QFETCH(bool, shared);
        const QString kalmeno = Plik(QStringLiteral("Kalmeno.ini"));
        // Every row gets the same three entries and the same Kalmeno.ini; what varies is the
        // program name and whether the mark says "tak" or "nie".
        Wpisz(QStringLiteral("WIN.INI"), QStringLiteral("WENDRAL"), QStringLiteral("Kalmeno"), kalmeno);
        Wpisz(QStringLiteral("WIN.INI"), QStringLiteral("WENDRAL"), QStringLiteral("Teravo"), Ini());
        Wpisz(QStringLiteral("WIN.INI"), QStringLiteral("WENDRAL"), QStringLiteral("TeravoTest"), Plik(QStringLiteral("Inny.ini")));
        Wpisz(kalmeno, QStringLiteral("ConfigKalmeno"), QStringLiteral("Teravo"), marked ? QStringLiteral("tak") : QStringLiteral("nie"));
        Wpisz(kalmeno, QStringLiteral("ConfigKalmeno"), QStringLiteral("PathData"), QStringLiteral("/srv/kalmeno"));

        TKonfiguracja k;
        k.CzytajKonfiguracje(Program(program), Adres);
        QCOMPARE(k.PlikIni, Plik(expectedIni));
        // The chosen path must also have been entered in WIN.INI, where the next start looks for
        // it.
        if (program == QLatin1String("Nieznany"))
            QCOMPARE(ini::readString(QStringLiteral("WIN.INI"), QStringLiteral("WENDRAL"), program), k.PlikIni);
        QCOMPARE(k.WspolnaInstalacja, shared);
        QCOMPARE(k.SekcjaWspolna(), shared ? QStringLiteral("ConfigKalmeno") : QStringLiteral("configQV"));
        if (shared) {
            QCOMPARE(k.PathData, QStringLiteral("/srv/kalmeno"));
            // A shared installation adds "JO" below the usual folder: "/srv/kalmeno" gives
            // "/srv/kalmeno/Temp" and then "/srv/kalmeno/Temp/JO". PathBuforIni keeps the folder
            // without that ending.
            QCOMPARE(k.PathTemp, QStringLiteral("/srv/kalmeno/Temp/JO"));
            QCOMPARE(k.PathBufor, QStringLiteral("/srv/kalmeno/Bufor/JO"));
            QCOMPARE(k.PathBuforIni, QStringLiteral("/srv/kalmeno/Bufor"));
            // Read back from this computer's own section the folders keep one "JO".
            TKonfiguracja drugi;
            drugi.CzytajKonfiguracje(Program(program), Adres);
            QCOMPARE(drugi.PathTemp, k.PathTemp);
            QCOMPARE(drugi.PathBufor, k.PathBufor);
        }
        if (expectedIni.isEmpty()) {
            // Nothing is written anywhere without a program INI.
            QCOMPARE(k.PathFrm, DomyslnyKatalogDanych() + QStringLiteral("/FRM"));
            QCOMPARE(QDir(m_dir->path()).entryList({QStringLiteral("*.ini")}, QDir::Files),
                     QStringList({QStringLiteral("Kalmeno.ini"), QStringLiteral("win.ini")}));
        }
    }

    // Switches: "tak" only in exactly this letter case; the repository copy also needs its program.
    void switchesMatchExactly_data()
    {
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("progFtp");
        QTest::addColumn<bool>("on");
        QTest::addColumn<bool>("ftpOn");
        QTest::newRow("tak") << "tak" << "ftp.sh" << true << true;
        QTest::newRow("Tak") << "Tak" << "ftp.sh" << false << false;
        QTest::newRow("TAK") << "TAK" << "ftp.sh" << false << false;
        QTest::newRow("tak without program") << "tak" << "" << true << false;
    }
    void switchesMatchExactly()
    {
        QFETCH(QString, value);
        QFETCH(QString, progFtp);
        QFETCH(bool, on);
        QFETCH(bool, ftpOn);
        // One value goes into four switches in different sections, so a reader that compared more
        // loosely for just one of them would show up.
        Wpisz(QStringLiteral("WIN.INI"), QStringLiteral("WENDRAL"), QStringLiteral("Teravo"), Ini());
        Wpisz(Ini(), QStringLiteral("RB3x"), QStringLiteral("RB30Sum"), value);
        Wpisz(Ini(), QStringLiteral("Druk"), QStringLiteral("DrukujPodpisy"), value);
        Wpisz(Ini(), QStringLiteral("Zaawansowane"), QStringLiteral("EksportXlsx"), value);
        Wpisz(Ini(), QStringLiteral("configQV"), QStringLiteral("EksportFTP"), value);
        // For the row without a program the key is left out altogether, not written empty.
        if (!progFtp.isEmpty())
            Wpisz(Ini(), QStringLiteral("configQV"), QStringLiteral("ProgFTP"), progFtp);
        TKonfiguracja k;
        k.CzytajKonfiguracje(Program(), Adres);
        QCOMPARE(k.RB30Sum, on);
        QCOMPARE(k.DrukujPodpisy, on);
        QCOMPARE(k.EksportXlsx, on);
        QCOMPARE(k.EksportFTP, ftpOn);
        // These two have no entry in the INI, so this checks that a missing switch is off.
        QVERIFY(!k.IsTel);
        QVERIFY(!k.CzastRb34);
    }

    void unitListOrder_data()
    {
        QTest::addColumn<QString>("value");
        QTest::addColumn<int>("order");
        QTest::addColumn<bool>("fatal");
        QTest::newRow("name") << "1" << 1 << false;
        QTest::newRow("short name") << "2" << 2 << false;
        QTest::newRow("not a number") << "abc" << 0 << true;
    }
    void unitListOrder()
    {
        QFETCH(QString, value);
        QFETCH(int, order);
        QFETCH(bool, fatal);
        // Has to exist before the start, so that a message shown while reading is answered by the
        // script and counted.
        ScriptedResponder odpowiedzi;
        Wpisz(QStringLiteral("WIN.INI"), QStringLiteral("WENDRAL"), QStringLiteral("Teravo"), Ini());
        Wpisz(Ini(), QStringLiteral("Settings"), QStringLiteral("ListaQVSort"), value);
        TKonfiguracja k;
        bool przerwane = false;
        // Caught by hand rather than with QVERIFY_THROWS_EXCEPTION, because the same call must
        // succeed in some rows and abort in another.
        try {
            k.CzytajKonfiguracje(Program(), Adres);
        } catch (const EAbort&) {
            przerwane = true;
        }
        // A fatal stop shows in three ways that have to agree: the EAbort exception, the
        // fatal-error flag, and exactly one message. A good value must cause none of them.
        QCOMPARE(przerwane, fatal);
        QCOMPARE(JestBladKrytyczny(), fatal);
        if (fatal) {
            QCOMPARE(odpowiedzi.count(), 1);
            QVERIFY(odpowiedzi.last().tekst.startsWith(QStringLiteral("Błąd w odczycie konfiguracji systemu.")));
        } else {
            QCOMPARE(k.ListaQVSort, order);
            QCOMPARE(odpowiedzi.count(), 0);
        }
    }

    // The old password leaves the shared INI for the user's own file, readable by the owner only.
    void serverPasswordMovesToCredentialsFile()
    {
        Wpisz(QStringLiteral("WIN.INI"), QStringLiteral("WENDRAL"), QStringLiteral("Teravo"), Ini());
        Wpisz(Ini(), QStringLiteral("configQV"), QStringLiteral("PasswordInterbase"), QStringLiteral("tajne-haslo"));
        Wpisz(Ini(), QStringLiteral("configQV"), QStringLiteral("UserInterbase"), QStringLiteral("QVUSER"));
        // A credentials file left readable by others is made owner-only on its next write.
        QFile stary(PlikPoswiadczen());
        QVERIFY(stary.open(QIODevice::WriteOnly));
        stary.close();
        QVERIFY(stary.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup |
                                     QFileDevice::ReadOther));
        TKonfiguracja k;
        k.CzytajKonfiguracje(Program(), Adres);
        QCOMPARE(k.PasswordInterbase, QStringLiteral("tajne-haslo"));
        QCOMPARE(k.UserInterbase, QStringLiteral("QVUSER"));
        QCOMPARE(Czytaj(QStringLiteral("configQV"), QStringLiteral("PasswordInterbase")), QStringLiteral("<brak>"));
        QFile ini(Ini());
        QVERIFY(ini.open(QIODevice::ReadOnly));
        // Searches the raw bytes of the file, which also finds the password under another key or
        // section. The key check after it covers the computer's section, which this very start has
        // created by copying.
        QVERIFY(!ini.readAll().contains("tajne-haslo"));
        QVERIFY(!ini::IniFile(Ini()).keys(Adres).contains(QStringLiteral("PasswordInterbase"), Qt::CaseInsensitive));

        // The credentials file lies beside WIN.INI, which init() has placed in the temporary
        // folder, so each test begins without one.
        QCOMPARE(QFileInfo(PlikPoswiadczen()).absolutePath(), QFileInfo(ini::winIniPath()).absolutePath());
        // Compares the plain mode bits for equality, so rights for the group or for others fail
        // the test. QFile::permissions() would also report the rights of the current user.
        QCOMPARE(std::filesystem::status(PlikPoswiadczen().toStdString()).permissions(),
                 std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);

        TKonfiguracja drugi;
        drugi.CzytajKonfiguracje(Program(), Adres);
        // The INI no longer holds the password at this point, so the second start can only have it
        // from the credentials file.
        QCOMPARE(drugi.PasswordInterbase, QStringLiteral("tajne-haslo"));
        // Another installation's INI has its own password.
        QCOMPARE(CzytajHasloSerwera(Plik(QStringLiteral("Inny.ini"))), QString());
        // A password with a line break is refused and the stored one stays. An empty password is
        // accepted, and reading then gives an empty text.
        QVERIFY(!ZapiszHasloSerwera(Ini(), QStringLiteral("a\nb")));
        QCOMPARE(CzytajHasloSerwera(Ini()), QStringLiteral("tajne-haslo"));
        QVERIFY(ZapiszHasloSerwera(Ini(), QString()));
        QCOMPARE(CzytajHasloSerwera(Ini()), QString());
    }

    // A program INI that cannot be written still holds the password once it is kept elsewhere: the
    // user is warned (the password itself is never shown).
    void readOnlyIniStillHoldingThePasswordIsReported()
    {
        Wpisz(QStringLiteral("WIN.INI"), QStringLiteral("WENDRAL"), QStringLiteral("Teravo"), Ini());
        Wpisz(Ini(), QStringLiteral("configQV"), QStringLiteral("PasswordInterbase"), QStringLiteral("tajne-haslo"));
        // With its own section already present this is not the first start of the computer, so its
        // folders need not be copied into an INI that refuses writing.
        Wpisz(Ini(), Adres, QStringLiteral("PathData"), Plik(QStringLiteral("dane")));
        // Must come after the last entry is written above. It is destroyed when the test function
        // ends, also on a failed check, so the file can be deleted again with its folder.
        PlikTylkoDoOdczytu tylkoDoOdczytu(Ini());
        if (!tylkoDoOdczytu.powod.isEmpty())
            QSKIP(qPrintable(tylkoDoOdczytu.powod));
        ScriptedResponder odpowiedzi;
        TKonfiguracja k;
        k.CzytajKonfiguracje(Program(), Adres);
        QCOMPARE(k.PasswordInterbase, QStringLiteral("tajne-haslo"));
        // The password is now in both places: stored in the credentials file, and still in the
        // INI, from which it could not be removed. That is what the single warning has to say.
        QCOMPARE(CzytajHasloSerwera(Ini()), QStringLiteral("tajne-haslo"));
        QCOMPARE(Czytaj(QStringLiteral("configQV"), QStringLiteral("PasswordInterbase")), QStringLiteral("tajne-haslo"));
        QCOMPARE(odpowiedzi.count(), 1);
        const ZapytanieKomunikatu& ostrzezenie = odpowiedzi.last();
        QCOMPARE(ostrzezenie.rodzaj, 0x1);
        QVERIFY(ostrzezenie.tekst.contains(Ini()));
        QVERIFY(ostrzezenie.tekst.contains(QStringLiteral("nadal zawiera to hasło jawnie")));
        QVERIFY(ostrzezenie.tekst.contains(QStringLiteral("PasswordInterbase")));
        QVERIFY(!ostrzezenie.tekst.contains(QStringLiteral("tajne-haslo")));
    }

    // The same Polish data folder from an INI in UTF-8 (with or without its mark) and in
    // Windows-1250; a relative folder lies beside the INI, from whatever folder the program starts,
    // and the defaults built from it are written relative too.
    void dataFolderAsWritten_data()
    {
        QTest::addColumn<QByteArray>("wpis");
        QTest::addColumn<QString>("zapisany");
        const QString polski = QStringLiteral("Dane Żółć gęślą");
        // The same name in Windows-1250, one byte for each letter. A hex escape swallows every hex
        // digit that follows it, so when changing this text make sure that no escape stands right
        // before a digit or a letter from a to f.
        const QByteArray cp1250 = "Dane \xAF\xF3\xB3\xE6 g\xEA\x9Cl\xB9";
        // "@" stands for the temporary folder, which is not yet made for the row while this table
        // is being filled; the test puts the real path in its place.
        QTest::newRow("UTF-8 with BOM") << QByteArray("\xEF\xBB\xBF[configQV]\r\nPathData=@/" + polski.toUtf8()) << "@/" + polski;
        QTest::newRow("UTF-8") << QByteArray("[configQV]\nPathData=@/" + polski.toUtf8()) << "@/" + polski;
        QTest::newRow("Windows-1250") << QByteArray("[configQV]\r\nPathData=@/" + cp1250) << "@/" + polski;
        QTest::newRow("relative") << QByteArray("[configQV]\r\nPathData=" + polski.toUtf8()) << polski;
        QTest::newRow("relative, back-slashes") << QByteArray("[configQV]\r\nPathData=.\\" + cp1250) << ".\\" + polski;
    }
    void dataFolderAsWritten()
    {
        QFETCH(QByteArray, wpis);
        QFETCH(QString, zapisany);
        const QString dane = Plik(QStringLiteral("Dane Żółć gęślą"));
        QVERIFY(QDir().mkpath(dane));
        ZapiszBajty(dane + QStringLiteral("/teravo.sqlite"), "baza");
        Wpisz(QStringLiteral("WIN.INI"), QStringLiteral("WENDRAL"), QStringLiteral("Teravo"), Ini());
        ZapiszBajty(Ini(), wpis.replace("@", m_dir->path().toUtf8()) + "\r\n");
        // The expected text gets the same replacement as the INI. In the relative rows there is no
        // "@", so it stays as it is.
        zapisany.replace(u'@', m_dir->path());

        const QString poprzedni = QDir::currentPath();
        QStringList foldery;
        // Two starts from different current folders must give the same absolute paths. A relative
        // entry resolved against the current folder would differ between them. The empty adapter
        // address makes both starts read the common section.
        for (const char* katalog : {"start1", "start2/głębiej"}) {
            QVERIFY(QDir().mkpath(Plik(QString::fromUtf8(katalog))));
            QVERIFY(QDir::setCurrent(Plik(QString::fromUtf8(katalog))));
            TKonfiguracja k;
            k.CzytajKonfiguracje(Program(), QString());
            foldery << k.PathData << k.PathFrm;
        }
        // Put back before the comparisons, since a failed one returns at once and would leave the
        // process in a folder that is soon deleted.
        QDir::setCurrent(poprzedni);
        QCOMPARE(foldery, (QStringList{dane, dane + QStringLiteral("/FRM"), dane, dane + QStringLiteral("/FRM")}));
        QCOMPARE(Czytaj(QStringLiteral("configQV"), QStringLiteral("PathData")), zapisany);
        // The default extends the entry as written, not the resolved folder: an entry beginning
        // with ".\" gives a PathFrm beginning with ".\" and ending in "/FRM".
        QCOMPARE(Czytaj(QStringLiteral("configQV"), QStringLiteral("PathFrm")), zapisany + QStringLiteral("/FRM"));
    }

    // A folder no system can hold is the configuration's fatal stop, never a folder made elsewhere.
    void folderThatCannotBeAFolderIsFatal_data()
    {
        QTest::addColumn<QString>("klucz");
        QTest::addColumn<QByteArray>("wartosc");
        // The length is given because the text contains a NUL, at which a plain C string would
        // end: seven characters, the NUL and two more make 10.
        QTest::newRow("NUL in PathData") << "PathData" << QByteArray("/srv/da\0ne", 10);
        QTest::newRow("name over the limit") << "PathData" << QByteArray("/srv/") + QByteArray(300, 'a');
        QTest::newRow("NUL in PathBufor") << "PathBufor" << QByteArray("bufor\0", 6);
        // Linux file systems commonly allow 255 bytes for one name, so 256 is the shortest that is
        // too long. The row with 300 puts the long name below a valid folder instead.
        QTest::newRow("name over the limit in PathFTP") << "PathFTP" << QByteArray(256, 'b');
    }
    void folderThatCannotBeAFolderIsFatal()
    {
        QFETCH(QString, klucz);
        QFETCH(QByteArray, wartosc);
        Wpisz(QStringLiteral("WIN.INI"), QStringLiteral("WENDRAL"), QStringLiteral("Teravo"), Ini());
        // Joined as byte arrays, which keep their length, so a NUL in the value reaches the file.
        ZapiszBajty(Ini(), "[configQV]\r\n" + klucz.toLatin1() + "=" + wartosc + "\r\n");
        ScriptedResponder odpowiedzi;
        TKonfiguracja k;
        QVERIFY_THROWS_EXCEPTION(EAbort, k.CzytajKonfiguracje(Program(), Adres));
        QVERIFY(JestBladKrytyczny());
        QCOMPARE(odpowiedzi.count(), 1);
        QVERIFY(odpowiedzi.last().tekst.startsWith(QStringLiteral("Błąd w odczycie konfiguracji systemu.")));
    }

    // A computer that has finished a start with the embedded database in its data folder finds it
    // missing: the start stops and says which folder and which INI entry to check, instead of making
    // a new, empty database there. A first start that ended before its database was made, and a
    // computer that used the server, go on.
    void missingDatabaseWhereThisComputerHadOne()
    {
        Wpisz(QStringLiteral("WIN.INI"), QStringLiteral("WENDRAL"), QStringLiteral("Teravo"), Ini());
        Wpisz(Ini(), QStringLiteral("configQV"), QStringLiteral("PathData"), Plik(QStringLiteral("dane")));
        const QString baza = Plik(QStringLiteral("dane/teravo.sqlite"));
        ScriptedResponder odpowiedzi;
        // skonczony: the start went on to make the database and finished.
        auto start = [&](bool skonczony) {
            // Each call reads the INI anew, as a real start would, and so sees the marks earlier
            // calls left. Reading stands outside the try block: only an abort by the database
            // check counts as a refused start.
            TKonfiguracja k;
            k.CzytajKonfiguracje(Program(), Adres);
            try {
                SprawdzPlikBazy(baza, k, Adres);
                // The mark that this computer has used the database is written after the check has
                // passed, and only for a start that finished.
                if (skonczony)
                    k.ZapiszBazeUzywana(Adres);
                return true;
            } catch (const EAbort&) {
                return false;
            }
        };
        QVERIFY(start(false)); // the first start on this computer, ended before its database was made
        QCOMPARE(Czytaj(Adres, QStringLiteral("BazaUzywana")), QStringLiteral("<brak>"));
        // The database is still missing, but no finished start has left a mark, so a repeated
        // first start is let through.
        QVERIFY(start(false));
        QVERIFY(QDir().mkpath(Plik(QStringLiteral("dane"))));
        ZapiszBajty(baza, "baza");
        QVERIFY(start(true));
        QCOMPARE(Czytaj(Adres, QStringLiteral("BazaUzywana")), QStringLiteral("tak"));
        QVERIFY(QFile::remove(baza));
        // Now the mark says "tak" and the file is gone, which is the one combination here that
        // stops. The count of one message also proves that the earlier starts were silent.
        QVERIFY(!start(true));
        QCOMPARE(odpowiedzi.count(), 1);
        const QString tekst = odpowiedzi.last().tekst;
        QVERIFY(tekst.contains(Plik(QStringLiteral("dane"))));
        QVERIFY(tekst.contains(Ini()));
        QVERIFY(tekst.contains(QStringLiteral("[") + Adres + QStringLiteral("]")));
        QVERIFY(tekst.contains(QStringLiteral("nie ma bazy danych")));
        // The refused start must not have made a new file where the old one was.
        QVERIFY(!QFileInfo::exists(baza));

        // Clears the fatal state before the next start. The mark is still "tak" and the file still
        // missing; the server path in the computer's section is what lets this start go on.
        WyczyscBladKrytyczny();
        Wpisz(Ini(), Adres, QStringLiteral("GDBPath"), QStringLiteral("srv:/bazy/qv.fdb"));
        QVERIFY(start(false));
    }

    // How long a start waits for another computer's creation or upgrade: seconds, 0 (the lock's
    // default) unless a positive number, at most a day.
    void databaseWaitSeconds_data()
    {
        QTest::addColumn<QString>("value");
        QTest::addColumn<int>("seconds");
        QTest::newRow("30") << "30" << 30;
        QTest::newRow("blanks around") << " 45 " << 45;
        QTest::newRow("missing") << "" << 0;
        QTest::newRow("abc") << "abc" << 0;
        QTest::newRow("zero") << "0" << 0;
        QTest::newRow("negative") << "-3" << 0;
        // Cut to one day: 24 * 60 * 60 = 86400.
        QTest::newRow("over a day") << "100000" << 86400;
    }
    void databaseWaitSeconds()
    {
        QFETCH(QString, value);
        QFETCH(int, seconds);
        Wpisz(QStringLiteral("WIN.INI"), QStringLiteral("WENDRAL"), QStringLiteral("Teravo"), Ini());
        // An empty value in the table means that the key is not written at all.
        if (!value.isEmpty())
            Wpisz(Ini(), QStringLiteral("Settings"), QStringLiteral("CzasCzekaniaNaBaze"), value);
        TKonfiguracja k;
        k.CzytajKonfiguracje(Program(), Adres);
        QCOMPARE(k.SekundyCzekaniaNaBaze(), seconds);
    }

    void keepAliveMinutes_data()
    {
        QTest::addColumn<QString>("value");
        QTest::addColumn<int>("minutes");
        QTest::newRow("5") << "5" << 5;
        QTest::newRow("abc") << "abc" << 0;
        QTest::newRow("missing") << "" << 0;
        // Unlike the waiting time for the database, a negative number is passed on unchanged here:
        // "-3" stays -3 instead of becoming 0.
        QTest::newRow("negative") << "-3" << -3;
    }
    void keepAliveMinutes()
    {
        QFETCH(QString, value);
        QFETCH(int, minutes);
        Wpisz(QStringLiteral("WIN.INI"), QStringLiteral("WENDRAL"), QStringLiteral("Teravo"), Ini());
        if (!value.isEmpty())
            Wpisz(Ini(), QStringLiteral("Settings"), QStringLiteral("timeoutMins"), value);
        TKonfiguracja k;
        k.CzytajKonfiguracje(Program(), Adres);
        QCOMPARE(k.MinutyDBPing(), minutes);
    }

    void profileState_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("state");
        QTest::addColumn<int>("value");
        QTest::newRow("yes") << "yes" << true << 1;
        QTest::newRow("True") << "True" << true << 1;
        QTest::newRow("1") << "1" << true << 1;
        // State and number are read from the text separately: "2" is not a true state yet has the
        // value 2, and "12" is not taken for true because it begins with 1. "tak" is neither,
        // although the configuration switches accept it.
        QTest::newRow("2") << "2" << false << 2;
        QTest::newRow("tak") << "tak" << false << 0;
        QTest::newRow("12") << "12" << false << 12;
    }
    void profileState()
    {
        QFETCH(QString, text);
        QFETCH(bool, state);
        QFETCH(int, value);
        QCOMPARE(StrToState(text), state);
        // File, section and key have to be set before the text is written; the state and the value
        // are then derived from the same entry.
        TProfile p;
        p.SetFileName(Ini());
        p.SetSection(QStringLiteral("Test"));
        p.SetEntry(QStringLiteral("Klucz"));
        QVERIFY(p.SetText(text));
        QCOMPARE(p.State(), state);
        QCOMPARE(p.Value(), value);
    }

    void profileAccess()
    {
        // Blanks are not trimmed: " 1" is not a true state, though "1" is.
        QVERIFY(!StrToState(QStringLiteral(" 1")));
        TProfile p;
        QCOMPARE(p.FileName(), QStringLiteral("WIN.INI"));
        p.SetSection(QStringLiteral("WENDRAL"));
        // No key: nothing read, nothing written.
        p.SetDefaultText(QStringLiteral("domyślna"));
        // Without a key even the default text is not returned. The check that no file exists must
        // stay ahead of the first successful write below, which creates it.
        QCOMPARE(p.Text(), QString());
        QVERIFY(!p.SetText(QStringLiteral("x")));
        QVERIFY(!QFile::exists(ini::winIniPath()));
        p.SetEntry(QStringLiteral("Brak"));
        QCOMPARE(p.Text(), QStringLiteral("domyślna"));
        QVERIFY(p.SetState(true));
        // Read back with section and key in lower case, which also shows that names match whatever
        // their letter case.
        QCOMPARE(ini::readString(ini::winIniPath(), QStringLiteral("wendral"), QStringLiteral("brak")), QStringLiteral("True"));
        QVERIFY(p.SetValue(42));
        QCOMPARE(p.LastText(), QStringLiteral("42"));
        // A text of 256 characters is refused, and the last text stays the "42" written before it.
        QVERIFY(!p.SetText(QString(256, QLatin1Char('a'))));
        QCOMPARE(p.LastText(), QStringLiteral("42"));
    }

    void entryName_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("entry");
        QTest::newRow("exe") << "Teravo.exe" << "Teravo";
        QTest::newRow("plain") << "teravo" << "teravo";
        // An ending of three letters is dropped, while this one of eleven is kept as part of the
        // name.
        QTest::newRow("long extension kept") << "Teravo.abcdefghijk" << "Teravo.abcdefghijk";
    }
    void entryName()
    {
        QFETCH(QString, file);
        QFETCH(QString, entry);
        QCOMPARE(NazwaWpisuProgramu(file), entry);
    }
};

// The suite is registered under this source file's name without its ending. Widgets gives it a
// QApplication, created before the test object and its slots run.
TERAVO_TEST_MAIN(tst_Configuration, Widgets);
#include "tst_configuration.moc"
