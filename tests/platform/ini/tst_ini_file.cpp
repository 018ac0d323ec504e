/*
 * Checks reading, writing and deleting of ini entries, through ini::IniFile objects and through
 * free functions that take a path. Before each test function and data row, init() puts the same
 * fixture on disk, so a test may change that file freely. Tests that write compare raw bytes,
 * mostly by editing a copy of the fixture, so a disturbed comment, blank line or line end fails
 * just as a wrong value does. A slot whose name ends in _data fills the table that the slot
 * without the suffix fetches row by row.
 */
#include "TestMain.h"
#include "platform/ini/IniFile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace {

// A configuration file as it lies on disk: Windows-1250 bytes, CRLF lines.
// Polish letters in it: \xA3 Ł, \xF3 ó, \x9F ź, \xBF ż, \xB3 ł, \xE6 ć, \xEA ę, \x9C ś, \xB9 ą.
const QByteArray fixture = "; Konfiguracja stanowisk\r\n"
                           "PrzedSekcja=nic\r\n"
                           "[configQV]\r\n"
                           "GDBPath=\r\n"
                           "PathActuHTTP=http://example.com/aktualizacje\r\n"
                           "\r\n"
                           "[Par D]\r\n"
                           ";BlokMies=nie\r\n"
                           "BlokMies=tak\r\n"
                           "  Opis  =   Za\xBF\xF3\xB3\xE6 g\xEA\x9Cl\xB9  \r\n"
                           "bez znaku r\xF3wno\x9C" "ci\r\n"
                           "; o sekcji Settings\r\n"
                           "\r\n"
                           "[\xA3\xF3" "d\x9F]\r\n"
                           "Klucz=warto\x9C\xE6\r\n"
                           "[Settings]\r\n"
                           "ListaQVSort=0\r\n";

QByteArray readBytes(const QString& path)
{
    // An unopenable file yields a marker text instead of empty bytes, so a comparison fails with a
    // readable reason and an absent file can't pass for an empty one.
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

void writeBytes(const QString& path, const QByteArray& bytes)
{
    // WriteOnly truncates, so old contents never mix with the new bytes. The destructor closes the
    // file on return, which flushes it before the code under test opens the same path.
    QFile file(path);
    // A failed check here returns only from this helper, not from its caller. Qt Test still
    // records the failure.
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(bytes), bytes.size());
}

} // namespace

// One object serves the whole run, so m_dir and any extra files made in it last from test to test;
// init() restores only the file at m_path. The directory is removed with the object.
class TestIniFile : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    QString m_path;

private slots:
    void init()
    {
        QVERIFY(m_dir.isValid());
        m_path = m_dir.filePath(QStringLiteral("Teravo.ini"));
        writeBytes(m_path, fixture);
    }

    // The expected value "<domyślna>" is the default that reads() passes in. It occurs nowhere in
    // the fixture, so it shows that nothing was found, while the GDBPath row expects an empty
    // string because the key exists without a value.
    void reads_data()
    {
        QTest::addColumn<QString>("section");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("value");

        // The fixture has ";BlokMies=nie" just above "BlokMies=tak", so getting "tak" also shows
        // that the commented line is not taken for the key.
        QTest::newRow("as written") << "Par D" << "BlokMies" << "tak";
        QTest::newRow("upper case") << "PAR D" << "BLOKMIES" << "tak";
        QTest::newRow("lower case") << "par d" << "blokmies" << "tak";
        QTest::newRow("blanks around the names") << " Par D " << " BlokMies " << "tak";
        QTest::newRow("Polish value trimmed") << "Par D" << "opis" << "Zażółć gęślą";
        // Case must be ignored beyond ASCII too: "ŁÓDŹ" has to match the header stored as "Łódź".
        QTest::newRow("Polish section, other case") << "ŁÓDŹ" << "klucz" << "wartość";
        QTest::newRow("empty value is no default") << "configQV" << "GDBPath" << "";
        QTest::newRow("value keeps its colon and slashes") << "CONFIGQV" << "PathActuHTTP"
                                                            << "http://example.com/aktualizacje";
        QTest::newRow("missing key") << "Par D" << "Brak" << "<domyślna>";
        QTest::newRow("missing section") << "Brak" << "BlokMies" << "<domyślna>";
        QTest::newRow("key before every section") << "" << "PrzedSekcja" << "<domyślna>";
        QTest::newRow("line without =") << "Par D" << "bez znaku równości" << "<domyślna>";
        QTest::newRow("key of another section") << "Settings" << "BlokMies" << "<domyślna>";
    }

    void reads()
    {
        QFETCH(QString, section);
        QFETCH(QString, key);
        QFETCH(QString, value);
        // The object and the free function must agree on every row.
        QCOMPARE(ini::IniFile(m_path).readString(section, key, QStringLiteral("<domyślna>")), value);
        QCOMPARE(ini::readString(m_path, section, key, QStringLiteral("<domyślna>")), value);
    }

    void listsSectionsAndKeys()
    {
        const ini::IniFile file(m_path);
        // Names come back in file order and in the file's own spelling. The extra parentheses keep
        // the commas of the braced list from splitting the macro's arguments.
        QCOMPARE(file.sectionNames(), (QStringList{"configQV", "Par D", "Łódź", "Settings"}));
        // The commented key and the line without "=" are not listed.
        QCOMPARE(file.keys(QStringLiteral("par d")), (QStringList{"BlokMies", "Opis"}));
        QCOMPARE(file.keys(QStringLiteral("Brak")), QStringList());
    }

    // Only the line of the key changes; a new key goes after the last key of its section, a new
    // section to the end; comments, blank lines and the order stay.
    void writesInPlace()
    {
        ini::IniFile file(m_path);
        QVERIFY(file.writeString(QStringLiteral("PAR D"), QStringLiteral("blokmies"), QStringLiteral("nie")));
        QVERIFY(file.writeString(QStringLiteral("par d"), QStringLiteral("Nowy"), QStringLiteral("1")));
        QVERIFY(file.writeString(QStringLiteral("configqv"), QStringLiteral("GDBPath"), QStringLiteral("serwer:/baza.fdb")));
        // No such section exists yet, so this write has to add both the header and the key.
        QVERIFY(file.writeString(QStringLiteral("0A1B2C3D4E5F"), QStringLiteral("PathData"), QStringLiteral("/dane")));

        QByteArray expected = fixture;
        expected.replace("BlokMies=tak\r\n", "BlokMies=nie\r\n");
        // After the last key, "Opis", so before the line without "=".
        expected.replace("  Opis  =   Za\xBF\xF3\xB3\xE6 g\xEA\x9Cl\xB9  \r\n",
                         "  Opis  =   Za\xBF\xF3\xB3\xE6 g\xEA\x9Cl\xB9  \r\nNowy=1\r\n");
        expected.replace("GDBPath=\r\n", "GDBPath=serwer:/baza.fdb\r\n");
        // A blank line separates the new section from the text before it. In a file that starts
        // out missing, the first section gets none.
        expected += "\r\n[0A1B2C3D4E5F]\r\nPathData=/dane\r\n";
        QCOMPARE(readBytes(m_path), expected);
        // A fresh object reads from disk, so the result can't come from what the writing object
        // remembers.
        QCOMPARE(ini::IniFile(m_path).readString(QStringLiteral("Par D"), QStringLiteral("BlokMies")),
                 QStringLiteral("nie"));
    }

    void polishTextRoundTripsInWindows1250()
    {
        const QString value = QStringLiteral("Zażółć gęślą jaźń ŻÓŁĆ");
        QVERIFY(ini::writeString(m_path, QStringLiteral("Łódź"), QStringLiteral("Opis"), value));
        QVERIFY(readBytes(m_path).contains("Opis=Za\xBF\xF3\xB3\xE6 g\xEA\x9Cl\xB9 ja\x9F\xF1 \xAF\xD3\xA3\xC6\r\n"));
        // The section name is given in a mixed case that differs from the file in every letter,
        // and the key in capitals.
        QCOMPARE(ini::readString(m_path, QStringLiteral("łÓDŹ"), QStringLiteral("OPIS")), value);
    }

    void refusedWritesLeaveTheFileAlone_data()
    {
        QTest::addColumn<QString>("section");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("value");

        QTest::newRow("not in Windows-1250") << "Par D" << "Opis" << "日本";
        // Written as it stands, this value would end its line and bring in a section "Inna" with a
        // key "b".
        QTest::newRow("line break in value") << "Par D" << "Opis" << "a\r\n[Inna]\r\nb=c";
        // The line would read "a=b=x", from which the key "a=b" can't be told apart from a key "a"
        // with the value "b=x".
        QTest::newRow("= in key") << "Par D" << "a=b" << "x";
        QTest::newRow("] in section") << "Par]D" << "a" << "x";
        QTest::newRow("empty key") << "Par D" << "" << "x";
        QTest::newRow("empty section") << "" << "a" << "x";
    }

    void refusedWritesLeaveTheFileAlone()
    {
        QFETCH(QString, section);
        QFETCH(QString, key);
        QFETCH(QString, value);
        ini::IniFile file(m_path);
        QVERIFY(!file.writeString(section, key, value));
        QVERIFY(!file.errorString().isEmpty());
        // A refusal must come before anything reaches the disk, so the bytes are compared in full.
        QCOMPARE(readBytes(m_path), fixture);
        // The object must not keep the refused value either; this matters for the rows that aim at
        // "Opis" itself.
        QCOMPARE(file.readString(QStringLiteral("Par D"), QStringLiteral("Opis")), QStringLiteral("Zażółć gęślą"));
    }

    void deletesKeysAndSections()
    {
        ini::IniFile file(m_path);
        QVERIFY(file.deleteKey(QStringLiteral("par d"), QStringLiteral("OPIS")));
        // Deleting something that isn't there counts as success, both for a key and, below, for a
        // section.
        QVERIFY(file.deleteKey(QStringLiteral("par d"), QStringLiteral("Brak")));
        QVERIFY(file.deleteSection(QStringLiteral("łódź")));
        QVERIFY(file.deleteSection(QStringLiteral("Brak")));

        QByteArray expected = fixture;
        expected.replace("  Opis  =   Za\xBF\xF3\xB3\xE6 g\xEA\x9Cl\xB9  \r\n", "");
        // The section goes from its header up to the next header. The comment and blank line above
        // the header belong to "Par D" and stay. The literal is split after \xF3 because a hex
        // escape takes in every hex digit that follows, including the "d".
        expected.replace("[\xA3\xF3" "d\x9F]\r\nKlucz=warto\x9C\xE6\r\n", "");
        QCOMPARE(readBytes(m_path), expected);
        QCOMPARE(file.sectionNames(), (QStringList{"configQV", "Par D", "Settings"}));
    }

    void missingFileReadsEmptyAndTheFirstWriteCreatesIt()
    {
        // Neither "nowy" nor "folder" exists, so the first write has to create the directories as
        // well as the file.
        const QString path = m_dir.filePath(QStringLiteral("nowy/folder/Teravo.ini"));
        ini::IniFile file(path);
        QCOMPARE(file.readString(QStringLiteral("Settings"), QStringLiteral("ListaQVSort"), QStringLiteral("x")),
                 QStringLiteral("x"));
        QVERIFY(file.sectionNames().isEmpty());
        QVERIFY(file.deleteKey(QStringLiteral("Settings"), QStringLiteral("ListaQVSort")));
        // Reading and deleting must not create the file as a side effect.
        QVERIFY(!QFile::exists(path));

        QVERIFY(file.writeString(QStringLiteral("Settings"), QStringLiteral("ListaQVSort"), QStringLiteral("0")));
        QVERIFY(file.writeString(QStringLiteral("Settings"), QStringLiteral("Quilbor"), QStringLiteral("OFF")));
        // A new file gets CRLF line ends and begins directly with the header.
        QCOMPARE(readBytes(path), QByteArray("[Settings]\r\nListaQVSort=0\r\nQuilbor=OFF\r\n"));
    }

    // A file is read in its own encoding and written back in it; the value added here, "Gęś",
    // follows the file's encoding. Plain ASCII and Windows-1250 stay Windows-1250: Polish letters
    // in Windows-1250 are not valid UTF-8.
    void writtenBackInTheEncodingItWasReadIn_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QString>("pathData");
        QTest::addColumn<QByteArray>("added");

        const QString polska = QStringLiteral("/dane/Żółć ąćęłńóśźż ĄĆĘŁŃÓŚŹŻ");
        const QByteArray utf8 = "[configQV]\r\nPathData=" + polska.toUtf8() + "\r\n";
        // "ę" and "ś" are C4 99 and C5 9B in UTF-8 but EA and 9C in Windows-1250, so the added
        // bytes reveal which encoding was used.
        QTest::newRow("UTF-8 with BOM") << QByteArray("\xEF\xBB\xBF" + utf8) << polska << QByteArray("Opis=G\xC4\x99\xC5\x9B\r\n");
        QTest::newRow("UTF-8") << utf8 << polska << QByteArray("Opis=G\xC4\x99\xC5\x9B\r\n");
        QTest::newRow("Windows-1250")
            << QByteArray("[configQV]\r\nPathData=/dane/\xAF\xF3\xB3\xE6 \xB9\xE6\xEA\xB3\xF1\xF3\x9C\x9F\xBF "
                          "\xA5\xC6\xCA\xA3\xD1\xD3\x8C\x8F\xAF\r\n")
            << polska << QByteArray("Opis=G\xEA\x9C\r\n");
        QTest::newRow("ASCII") << QByteArray("[configQV]\r\nPathData=/dane\r\n") << QStringLiteral("/dane")
                               << QByteArray("Opis=G\xEA\x9C\r\n");
    }
    void writtenBackInTheEncodingItWasReadIn()
    {
        QFETCH(QByteArray, file);
        QFETCH(QString, pathData);
        QFETCH(QByteArray, added);
        writeBytes(m_path, file);
        ini::IniFile ini(m_path);
        // With a BOM in front, the first header must still be recognised and its name must not
        // include the mark.
        QCOMPARE(ini.sectionNames(), QStringList{QStringLiteral("configQV")});
        QCOMPARE(ini.readString(QStringLiteral("configqv"), QStringLiteral("PathData")), pathData);
        QVERIFY(ini.writeString(QStringLiteral("configQV"), QStringLiteral("Opis"), QStringLiteral("Gęś")));
        // The section is the last one and PathData its last key, so the new line lands at the very
        // end and plain concatenation gives the expected file.
        QCOMPARE(readBytes(m_path), file + added);
        QCOMPARE(ini::readString(m_path, QStringLiteral("configQV"), QStringLiteral("Opis")), QStringLiteral("Gęś"));
        QVERIFY(ini.deleteKey(QStringLiteral("configQV"), QStringLiteral("Opis")));
        // Deleting the added key must bring back the starting bytes exactly, including a BOM if
        // there was one.
        QCOMPARE(readBytes(m_path), file);
    }

    void fileWithUnixLinesKeepsThem()
    {
        writeBytes(m_path, "[A]\nx=1\n");
        // The added line must end in a bare LF like its neighbours, not in the CRLF a new file
        // gets.
        QVERIFY(ini::writeString(m_path, QStringLiteral("A"), QStringLiteral("y"), QStringLiteral("2")));
        QCOMPARE(readBytes(m_path), QByteArray("[A]\nx=1\ny=2\n"));
    }

    // Every write starts from the file as it is now, so what another writer stored meanwhile stays.
    void writeKeepsWhatAnotherWriterStored()
    {
        // This object has to exist before the other write; created afterwards, it would prove
        // nothing about picking up later changes.
        ini::IniFile mine(m_path);
        QVERIFY(ini::writeString(m_path, QStringLiteral("Settings"), QStringLiteral("timeoutMins"), QStringLiteral("5")));
        QVERIFY(mine.writeString(QStringLiteral("Settings"), QStringLiteral("ListaQVSort"), QStringLiteral("2")));
        QCOMPARE(ini::readString(m_path, QStringLiteral("Settings"), QStringLiteral("timeoutMins")), QStringLiteral("5"));
        QCOMPARE(ini::readString(m_path, QStringLiteral("Settings"), QStringLiteral("ListaQVSort")), QStringLiteral("2"));
    }

    void bareNamesLieBesideWinIni()
    {
        const QString config = m_dir.filePath(QStringLiteral("config"));
        // Pointing the configuration directory into m_dir keeps the writes below away from the
        // user's real win.ini.
        qputenv("XDG_CONFIG_HOME", config.toLocal8Bit());
        // A value inherited from the environment would override the default location checked next.
        qunsetenv("WENDRAL_WININI");
        QCOMPARE(ini::winIniPath(), config + QStringLiteral("/Wendral/win.ini"));
        QCOMPARE(ini::resolvePath(QStringLiteral("WIN.INI")), config + QStringLiteral("/Wendral/win.ini"));
        // Other bare names land in the same directory and keep their spelling, whereas "WIN.INI"
        // above becomes "win.ini".
        QCOMPARE(ini::resolvePath(QStringLiteral("Inny.ini")), config + QStringLiteral("/Wendral/Inny.ini"));
        // A path that already has a directory is returned unchanged.
        QCOMPARE(ini::resolvePath(m_path), m_path);

        QVERIFY(ini::writeString(QStringLiteral("win.ini"), QStringLiteral("WENDRAL"), QStringLiteral("Teravo"), m_path));
        QCOMPARE(ini::readString(config + QStringLiteral("/Wendral/win.ini"), QStringLiteral("wendral"),
                                 QStringLiteral("teravo")),
                 m_path);

        const QString other = m_dir.filePath(QStringLiteral("inny-win.ini"));
        qputenv("WENDRAL_WININI", other.toLocal8Bit());
        // The override names the complete file, and win.ini is recognised in any mix of case.
        QCOMPARE(ini::resolvePath(QStringLiteral("Win.Ini")), other);
        qunsetenv("WENDRAL_WININI");
    }
};

// The .moc include below is needed because a Q_OBJECT class defined in a .cpp file has its
// meta-object code compiled along with it.
TERAVO_TEST_MAIN(TestIniFile, Core);
#include "tst_ini_file.moc"
