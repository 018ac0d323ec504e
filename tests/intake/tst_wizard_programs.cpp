// The file an outside program chooses for the import wizard, the programs played by small scripts:
// the repository program's request "import.xml" (UTF-8, the user's row escaped) and the transfer
// program's ".log" in the temporary folder, the answer taken only when it names an existing file,
// and the request files gone in every case.

#include "TestMain.h"
#include "TestDatabases.h"
#include "StanowiskoImportu.h"

#include "intake/PlikiTymczasowe.h"
#include "intake/wizard/WyborPlikuProgramem.h"

#include "core/services/Konfiguracja.h"
#include "core/users/IdentyfikatorUzytkownika.h"
#include "core/users/Uprawnienia.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QXmlStreamReader>

namespace programy_kreatora {

// Writes an executable shell script that plays the outside program.
QString Skrypt(const QString& sciezka, const QString& tresc)
{
    // An unopenable path gives back a null string instead of a path. The text is closed before the
    // owner's execute bit is added, so the whole script is on disk when it is started; without
    // that bit the system would refuse to run it.
    QFile plik(sciezka);
    if (!plik.open(QIODevice::WriteOnly))
        return {};
    plik.write("#!/bin/sh\n" + tresc.toUtf8() + "\n");
    plik.close();
    plik.setPermissions(plik.permissions() | QFileDevice::ExeOwner);
    return sciezka;
}

// A missing file and an empty one both read as an empty array, so a script that never wrote its
// trace fails the caller's comparison.
QByteArray ZawartoscPliku(const QString& sciezka)
{
    QFile plik(sciezka);
    return plik.open(QIODevice::ReadOnly) ? plik.readAll() : QByteArray();
}

// The text of every element without children, by name; empty when the document is not well-formed.
QMap<QString, QString> Elementy(const QByteArray& xml)
{
    QMap<QString, QString> wynik;
    QXmlStreamReader r(xml);
    while (!r.atEnd()) {
        r.readNext();
        const QString nazwa = r.name().toString();
        // The two containers are skipped by name because readElementText() raises an error on a
        // child element. Any other element with children therefore empties the whole result, and a
        // repeated name keeps its last text.
        if (r.isStartElement() && nazwa != QLatin1String("filerepository") && nazwa != QLatin1String("user"))
            wynik[nazwa] = r.readElementText();
    }
    return r.hasError() ? QMap<QString, QString>{} : wynik;
}

// A fresh folder tree for one test or data row, deleted with the object, so nothing left by one
// row can be counted in the next.
struct Miejsca {
    QTemporaryDir root;
    QString program, archiwa, tymczasowy, glowny, wybrany;

    Miejsca()
    {
        const QDir d(root.path());
        for (const char* k : {"program", "archiwa", "temp", "main"})
            d.mkpath(QString::fromLatin1(k));
        program = d.filePath(QStringLiteral("program"));
        archiwa = d.filePath(QStringLiteral("archiwa"));
        tymczasowy = d.filePath(QStringLiteral("temp"));
        glowny = d.filePath(QStringLiteral("main"));
        wybrany = d.filePath(QStringLiteral("archiwa/R0101014.Z01"));
        // Opening for writing is enough to create the chosen file: it stays empty, since only its
        // existence matters for the answer.
        QFile plik(wybrany);
        plik.open(QIODevice::WriteOnly);
    }
    // Neither program is set here; a test that plays one assigns its script to CommunicationSrv or
    // ProgFTP and sets EksportFTP itself.
    TKonfiguracja Konfiguracja() const
    {
        TKonfiguracja k;
        k.PathArch = archiwa;
        k.PathTemp = tymczasowy;
        k.PathMain = glowny;
        k.PathFTP = QStringLiteral("ftp://serwer/katalog");
        return k;
    }
    // The script's name is fixed, so a second call on the same object overwrites the first script.
    QString Program(const QString& tresc) const { return Skrypt(QDir(program).filePath(QStringLiteral("program.sh")), tresc); }
    // What the folders hold besides the chosen file and the played program.
    QStringList Pozostalosci() const
    {
        // The archives folder and the root are not searched, which is why the scripts may keep
        // their traces in the root. Hidden files count too. The list of temporary files may itself
        // remain, but whatever PlikiTymczasowe() returns for the folder is added as a leftover.
        QStringList wynik;
        for (const QString& k : {program, tymczasowy, glowny})
            for (const QString& n : QDir(k).entryList(QDir::Files | QDir::Hidden))
                if (n != QLatin1String("program.sh") && n != NazwaListyPlikowTymczasowych())
                    wynik << n;
        return wynik + PlikiTymczasowe(tymczasowy);
    }
};

} // namespace programy_kreatora

using namespace programy_kreatora;

class TestWizardPrograms : public QObject {
    Q_OBJECT

private slots:
    // Qt Test calls this after every test function and data row, failed ones included, so the
    // signed-in user does not leak into the next.
    void cleanup() { UstawBiezacegoUzytkownika(QString(), QString()); }

    // The request names the signed-in user (looked up upper-cased) in well-formed UTF-8; the
    // program runs in the archives folder and its answer is the chosen file.
    void repositoryRequestAndAnswer_data() { testdb::addEngineRows(); }
    void repositoryRequestAndAnswer()
    {
        QFETCH(QString, engine);
        TESTDB_SKIP_UNAVAILABLE(engine);
        StanowiskoImportu s(engine);
        const QString login = QStringLiteral("Kowal & <Syn>");
        s.Baza()->exec(QStringLiteral("INSERT INTO %1 (UserID, Rights, Operator, Ptype, LOGIN, Imie, Nazwisko) VALUES (?, 'U', ?, 0, ?, ?, ?)")
                           .arg(TabelaUzytkownikow(s.serwer)),
                       {"KOWA", "KOWA", login, QStringLiteral("Żaneta"), QStringLiteral("Łęcka")});
        UstawBiezacegoUzytkownika(QStringLiteral("kowa"), login);
        Miejsca m;
        TKonfiguracja k = m.Konfiguracja();
        const QString kopia = QDir(m.root.path()).filePath(QStringLiteral("kopia.xml"));
        // The request is copied out first because the answer overwrites the same file, "$1". The
        // answer ends its first line with CR LF and adds a second line, "reszta"; the expected
        // result is the bare path, without either.
        k.CommunicationSrv = m.Program(QStringLiteral("cp \"$1\" '%1'; pwd > '%2'; printf '%s\\r\\nreszta\\r\\n' '%3' > \"$1\"")
                                           .arg(kopia, QDir(m.root.path()).filePath(QStringLiteral("pwd")), m.wybrany));

        QCOMPARE(PlikWybranyProgramem(k), m.wybrany);
        QCOMPARE(m.Pozostalosci(), QStringList());
        QCOMPARE(ZawartoscPliku(QDir(m.root.path()).filePath(QStringLiteral("pwd"))).trimmed(), m.archiwa.toUtf8());

        const QByteArray xml = ZawartoscPliku(kopia);
        QVERIFY(xml.startsWith("<?xml version=\"1.0\" encoding=\"UTF-8\"?>"));
        // Escaped, and read back whole below.
        QVERIFY(xml.contains("Kowal &amp; &lt;Syn"));
        QVERIFY(!xml.contains("<Syn"));
        QVERIFY(xml.contains(QStringLiteral("Żaneta").toUtf8()));
        QProcess xmllint;
        // With --noout only complaints are printed, so an empty error stream rules out warnings as
        // well as errors. If xmllint cannot be started, waitForFinished() returns false and the
        // test fails.
        xmllint.start(QStringLiteral("/usr/bin/xmllint"), {QStringLiteral("--noout"), QStringLiteral("--encode"), QStringLiteral("UTF-8"), kopia});
        QVERIFY(xmllint.waitForFinished());
        QCOMPARE(xmllint.exitCode(), 0);
        QCOMPARE(xmllint.readAllStandardError(), QByteArray());
        const QMap<QString, QString> e = Elementy(xml);
        QCOMPARE(e.value(QStringLiteral("system")), QStringLiteral("Tessaryn"));
        QVERIFY(e.contains(QStringLiteral("filepath")) && e.contains(QStringLiteral("description")));
        QCOMPARE(e.value(QStringLiteral("id")), QStringLiteral("KOWA"));
        QCOMPARE(e.value(QStringLiteral("login")), login);
        QCOMPARE(e.value(QStringLiteral("firstname")), QStringLiteral("Żaneta"));
        QCOMPARE(e.value(QStringLiteral("lastname")), QStringLiteral("Łęcka"));
    }

    // The list file lies in the temporary folder, listed there while the program runs; the program
    // runs in its own folder with "2", the file and "1".
    void transferProgramListFile()
    {
        Miejsca m;
        TKonfiguracja k = m.Konfiguracja();
        k.EksportFTP = true;
        const QString slad = QDir(m.root.path()).filePath(QStringLiteral("slad"));
        // Everything is recorded before "$2" is overwritten with the answer. The trace has five
        // lines: "2|1", the working folder, the file's path, its content and the temporary list's
        // content.
        k.ProgFTP = m.Program(QStringLiteral("{ echo \"$1|$3\"; pwd; echo \"$2\"; cat \"$2\"; cat \"$(dirname \"$2\")/%1\"; } > '%2'; "
                                             "echo '%3' > \"$2\"")
                                  .arg(NazwaListyPlikowTymczasowych(), slad, m.wybrany));

        QCOMPARE(PlikWybranyProgramem(k), m.wybrany);
        const QStringList wiersze = QString::fromUtf8(ZawartoscPliku(slad)).split(u'\n', Qt::SkipEmptyParts);
        // QCOMPARE leaves the function on a mismatch, so the indexes 0 to 4 below stay in range.
        QCOMPARE(wiersze.size(), 5);
        QCOMPARE(wiersze[0], QStringLiteral("2|1"));
        QCOMPARE(wiersze[1], m.program);
        const QFileInfo lista(wiersze[2]);
        QCOMPARE(lista.path(), m.tymczasowy);
        QVERIFY(lista.fileName().endsWith(QStringLiteral(".log")));
        QCOMPARE(wiersze[3].trimmed(), k.PathFTP + u'|' + m.archiwa);
        // The list holds the bare file name, not its path, and no other entry.
        QCOMPARE(wiersze[4], lista.fileName());
        QCOMPARE(m.Pozostalosci(), QStringList());
    }

    // Nothing chosen: empty, and no request file left behind.
    void unusableAnswers_data()
    {
        QTest::addColumn<bool>("repozytorium");
        QTest::addColumn<QString>("tresc");
        QTest::addColumn<bool>("eksportFTP");
        // Left unfinished on purpose: the rows add 1" or 2", the script parameter that carries the
        // file for the repository or the transfer program.
        const QString brak = QStringLiteral("printf '%s\\n' '/nie/ma/takiego.zip' > \"$");
        QTest::newRow("repository: a file that does not exist") << true << brak + QStringLiteral("1\"") << false;
        // The file still holds the request here, and its text must not be taken for an answer.
        QTest::newRow("repository: no answer") << true << QStringLiteral("exit 0") << false;
        QTest::newRow("repository: a folder") << true << QStringLiteral("pwd > \"$1\"") << false;
        QTest::newRow("repository: not startable") << true << QString() << false;
        QTest::newRow("transfer: a file that does not exist") << false << brak + QStringLiteral("2\"") << true;
        QTest::newRow("transfer: no answer") << false << QStringLiteral("exit 0") << true;
        QTest::newRow("transfer: not startable") << false << QString() << true;
        // Had the script run, "uruchomiony" would lie in the main folder and Pozostalosci() would
        // report it.
        QTest::newRow("transfer switched off") << false << QStringLiteral("touch '@MAIN@/uruchomiony'") << false;
    }
    void unusableAnswers()
    {
        QFETCH(bool, repozytorium);
        QFETCH(QString, tresc);
        QFETCH(bool, eksportFTP);
        Miejsca m;
        TKonfiguracja k = m.Konfiguracja();
        // An empty script text stands for a program that cannot be started: brak.sh is never
        // written. The placeholder is filled in here because the folder exists only once the row
        // runs.
        const QString program = tresc.isEmpty() ? QDir(m.program).filePath(QStringLiteral("brak.sh")) : m.Program(QString(tresc).replace(QStringLiteral("@MAIN@"), m.glowny));
        (repozytorium ? k.CommunicationSrv : k.ProgFTP) = program;
        k.EksportFTP = eksportFTP;
        QCOMPARE(PlikWybranyProgramem(k), QString());
        QCOMPARE(m.Pozostalosci(), QStringList());
    }

    void noProgramSet()
    {
        Miejsca m;
        TKonfiguracja k = m.Konfiguracja();
        // Transfer is switched on so that the empty result comes from the absent program, not from
        // the switch.
        k.EksportFTP = true;
        QCOMPARE(PlikWybranyProgramem(k), QString());
        QCOMPARE(m.Pozostalosci(), QStringList());
    }
};

TERAVO_TEST_MAIN(TestWizardPrograms, Widgets);
#include "tst_wizard_programs.moc"
