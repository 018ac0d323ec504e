// A received archive on a workstation: its numbered copies, its unpacking into the temporary folder
// (the question on an unprotected archive, the refusals, the files of the folder the program did not
// write), the member names derived from the archive's name and the opening of the member tables.

#include "TestMain.h"

#include "ArchiwaJednostek.h"
#include "ScriptedResponder.h"
#include "StanowiskoImportu.h"

#include "intake/PlikiTymczasowe.h"
#include "intake/import/dtmUnArchQV.h"
#include "intake/import/dtmUnArchQVCzytnikiWspolne.h"

#include "core/errors/Wyjatki.h"
#include "core/services/Konfiguracja.h"
#include "core/services/TypySprawozdan.h"
#include "core/ui/PleaseWait2.h"
#include "framework/store/KonfiguracjaSzkieletu.h"

#include "platform/dbf/Dbf.h"
#include "platform/dbf/Table.h"

#include <QDir>
#include <QFile>
#include <QProgressBar>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace {

// Expected for a damaged ZIP and for one written with another password alike: the refusal does not
// tell the two causes apart.
const QString kNieudane = QStringLiteral(
    "Rozpakowanie pliku do katalogu tymczasowego się nie powiodło! Prawdopodobnie uszkodzony plik \"ZIP\"");
// The tests put the archive's name in place of <ARCH> before comparing. A bomb and an archive over
// the limit of the settings are refused with this same text.
const QString kZbytDuze = QStringLiteral("Archiwum jest uszkodzone lub zbyt duże do rozpakowania: <ARCH>");

} // namespace

namespace rozpakowanie {

// A workstation with its import module, the temporary folder and the archive-copies folder of its
// settings, and a folder the sender's files are written to.
struct Srodowisko {
    // Declared first, so destroyed last: the module and the workstation are gone before the folder
    // and the files in it are removed.
    QTemporaryDir dir;
    StanowiskoImportu stanowisko{QStringLiteral("sqlite")};
    // Handed over by address, so a test may change a path or the limit after the module is built
    // and the next call still sees it.
    TKonfiguracja konfiguracja;
    // Held by pointer because it has to be built after the settings are in place and destroyed
    // before they are withdrawn. A plain member would be built before the constructor's body runs.
    std::unique_ptr<TdtmUnArchQV> modul;

    // The settings are filled in and installed before the module is created. The temporary folder
    // is made here, the copies folder is not: the first received archive has to make it.
    Srodowisko()
    {
        konfiguracja.PathTemp = dir.filePath(QStringLiteral("temp"));
        konfiguracja.PathArchZIP = dir.filePath(QStringLiteral("ArchZIP"));
        QDir().mkpath(konfiguracja.PathTemp);
        UstawKonfiguracjeSzkieletu(&konfiguracja);
        modul = std::make_unique<TdtmUnArchQV>();
    }
    // The reverse of the constructor: the module goes while the settings still stand, then the
    // pointer to them is cleared, as konfiguracja dies with this object.
    ~Srodowisko()
    {
        modul.reset();
        UstawKonfiguracjeSzkieletu(nullptr);
    }

    // Without a name it gives the folder itself, with one the path of that file in it.
    QString Temp(const QString& nazwa = QString()) const { return nazwa.isEmpty() ? konfiguracja.PathTemp : QDir(konfiguracja.PathTemp).filePath(nazwa); }
    QString Nadawca() const { return dir.filePath(QStringLiteral("nadawca")); }
    // The files of the temporary folder, sorted, its list of the program's files left out.
    QStringList PlikiTemp() const
    {
        // Hidden files are listed too, so that a leftover with a leading dot would show up in the
        // comparisons.
        QStringList pliki = QDir(Temp()).entryList(QDir::Files | QDir::Hidden);
        pliki.removeAll(NazwaListyPlikowTymczasowych());
        pliki.sort();
        return pliki;
    }
    // Writes the archive into the sender's folder, from where the tests unpack it. The default
    // czlon D is the report member that OpisArchiwum gives an R archive; a test that wants the
    // fault in another member names it.
    fixtury::Wynik Archiwum(const fixtury::Opis& opis, fixtury::Usterka usterka = fixtury::Usterka::Brak,
                            const QString& czlon = QStringLiteral("D")) const
    {
        return fixtury::ZapiszArchiwum(opis, Nadawca(), dir.filePath(QStringLiteral("arch")), usterka, czlon);
    }
};

} // namespace rozpakowanie

namespace {

using rozpakowanie::Srodowisko;

// One unit, with a single D report when the archive is of kind R and no report otherwise. The last
// digit of the REGON follows idQv: 7 gives 123456787, 8 gives 123456788, so descriptions with
// different last digits describe different units.
fixtury::Opis OpisArchiwum(RodzajArchiwum rodzaj = RodzajArchiwum::R, int idQv = 7)
{
    fixtury::Opis o;
    o.rodzaj = rodzaj;
    fixtury::Jednostka j;
    j.idQv = idQv;
    j.regon = QStringLiteral("12345678%1").arg(idQv % 10);
    j.regon2 = QStringLiteral("00012");
    if (rodzaj == RodzajArchiwum::R)
        j.sprawozdania << fixtury::Sprawozdanie{QStringLiteral("D"), 0, 1, fixtury::WierszeTypowe(o, QStringLiteral("D"), 3, 1), QString()};
    o.jednostki << j;
    return o;
}

// Makes the missing folders of the path as well, which the tests use to get a folder with a file
// in it from one call. The function has to stay void, since QVERIFY leaves it with a bare return.
// The file is closed, and so fully written, on return.
void Zapisz(const QString& plik, const QByteArray& tresc)
{
    QDir().mkpath(QFileInfo(plik).absolutePath());
    QFile f(plik);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(tresc);
}

// A file that cannot be opened gives a text of its own, so a vanished file never compares equal to
// an empty one.
QByteArray Czytaj(const QString& plik)
{
    QFile f(plik);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// Sorts its own copy. PlikiTemp sorts in the same way, so lists of names can be compared whatever
// order they were gathered in.
QStringList Posortowane(QStringList lista)
{
    lista.sort();
    return lista;
}

// The texts in the order the messages were shown, so one comparison checks both their wording and
// their sequence.
QStringList Teksty(const ScriptedResponder& r)
{
    QStringList t;
    for (const ZapytanieKomunikatu& z : r.asked())
        t << z.tekst;
    return t;
}

} // namespace

// The tests that need a workstation build their own Srodowisko, so files and settings do not pass
// from one to the next; the rows of memberNames alone share one. Tests of free functions and
// readers make do with a bare temporary folder.
class TestUnpacking : public QObject {
    Q_OBJECT

    QTemporaryDir m_rejestr;
    std::unique_ptr<Srodowisko> m_nazwy;  // shared by the rows of memberNames: it only names

private slots:
    // Sends the user's settings to a temporary folder. It has to run before the tests make any
    // QSettings, because setPath does not affect objects that already exist.
    void initTestCase()
    {
        QVERIFY(m_rejestr.isValid());
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, m_rejestr.path());
    }
    // Destroys the shared workstation while the application object still lives, instead of leaving
    // it to the destructor of the test class.
    void cleanupTestCase() { m_nazwy.reset(); }

    // ---- Numbered copies -----------------------------------------------------------------------

    void numberedCopy_data()
    {
        // The copies already in the folder, then the name the new copy must get.
        QTest::addColumn<QStringList>("istniejace");
        QTest::addColumn<QString>("kopia");
        // With no earlier copies the folder itself does not exist yet either.
        QTest::newRow("first") << QStringList{} << "R5A62601.Z01";
        // Numbers 3 and 7 are taken: the next is 7 + 1 = 8, where counting the files would give 3.
        QTest::newRow("highest, not count") << QStringList{"R5A62601.Z03", "R5A62601.Z07"} << "R5A62601.Z08";
        // The numbers are compared as numbers, 100 above 99, though as text "99" sorts higher. The
        // number simply grows to three digits.
        QTest::newRow("after ninety-nine, any case") << QStringList{"R5A62601.Z99", "r5a62601.z100"} << "R5A62601.Z101";
        // None of these counts as a copy of R5A62601: a number of one digit, another base name, no
        // number at all, a letter in front, a further extension behind. Numbering therefore starts
        // at 1 although 50 and 40 occur in the folder.
        QTest::newRow("other names") << QStringList{"R5A62601.Z5", "R5A62602.Z40", "R5A62601.ZIP", "XR5A62601.Z50",
                                                    "R5A62601.Z12.bak"}
                                     << "R5A62601.Z01";
    }
    void numberedCopy()
    {
        QFETCH(QStringList, istniejace);
        QFETCH(QString, kopia);
        Srodowisko s;
        const QDir kopie(s.konfiguracja.PathArchZIP);
        // Old copies and the new one differ in content, which shows below that the new file was
        // written under a free name and no old copy was overwritten.
        for (const QString& plik : istniejace)
            Zapisz(kopie.filePath(plik), "stara");
        const QString odebrane = QDir(s.Nadawca()).filePath(QStringLiteral("R5A62601.ZIP"));
        Zapisz(odebrane, "nowa");

        ScriptedResponder r;
        QVERIFY(s.modul->KopiujArchiwum(QStringLiteral("R5A62601.ZIP"), odebrane));
        QCOMPARE(Czytaj(kopie.filePath(kopia)), QByteArray("nowa"));
        for (const QString& plik : istniejace)
            QCOMPARE(Czytaj(kopie.filePath(plik)), QByteArray("stara"));
        // Exactly one file more than before, so nothing was written under a second name.
        QCOMPARE(kopie.entryList(QDir::Files).size(), istniejace.size() + 1);
        QCOMPARE(r.count(), 1);
        QCOMPARE(r.last().tekst, QStringLiteral("Wykonano kopię pliku. Plik otrzymał nazwę - \"%1\"")
                                     .arg(QDir::toNativeSeparators(kopie.filePath(kopia))));
        // The kind of message is checked along with its text: here 0x4 goes with the note of a
        // copy made, 0x2 with the refusals and 0x1 with the question.
        QCOMPARE(r.last().rodzaj, 0x4);
    }

    // Receiving the same file name twice keeps both copies, Z01 and Z02, each announced by its own
    // message. The third call brings a single member and still returns true, but adds neither a
    // file nor a message.
    void twoReceiptsAndOtherFiles()
    {
        Srodowisko s;
        const QString odebrane = QDir(s.Nadawca()).filePath(QStringLiteral("R5A62601.ZIP"));
        Zapisz(odebrane, "archiwum");
        ScriptedResponder r;
        // The copies folder is made at the first receipt.
        QVERIFY(s.modul->KopiujArchiwum(QStringLiteral("R5A62601.ZIP"), odebrane));
        QVERIFY(s.modul->KopiujArchiwum(QStringLiteral("R5A62601.ZIP"), odebrane));
        // The folder is listed only now, after the two receipts, and entryList sorts by name by
        // default, so Z01 comes before Z02.
        const QDir kopie(s.konfiguracja.PathArchZIP);
        QCOMPARE(kopie.entryList(QDir::Files), (QStringList{"R5A62601.Z01", "R5A62601.Z02"}));
        QCOMPARE(Teksty(r), (QStringList{QStringLiteral("Wykonano kopię pliku. Plik otrzymał nazwę - \"%1\"")
                                             .arg(QDir::toNativeSeparators(kopie.filePath("R5A62601.Z01"))),
                                         QStringLiteral("Wykonano kopię pliku. Plik otrzymał nazwę - \"%1\"")
                                             .arg(QDir::toNativeSeparators(kopie.filePath("R5A62601.Z02")))}));
        // A member received alone is not copied.
        QVERIFY(s.modul->KopiujArchiwum(QStringLiteral("D5A62601.DBF"), odebrane));
        QCOMPARE(kopie.entryList(QDir::Files).size(), 2);
        QCOMPARE(r.count(), 2);
    }

    // An archive that cannot be copied is not received: the user gets one message naming the
    // folder, and EAbort ends the operation.
    void copiesFolderCannotBeMade()
    {
        Srodowisko s;
        Zapisz(s.dir.filePath(QStringLiteral("plik")), "x");
        // "plik" is an ordinary file, so no folder can be made below it, whatever rights the test
        // runs with. The path is changed after the module was built and has to be the one that the
        // call uses and reports.
        s.konfiguracja.PathArchZIP = s.dir.filePath(QStringLiteral("plik/ArchZIP"));
        const QString odebrane = QDir(s.Nadawca()).filePath(QStringLiteral("R5A62601.ZIP"));
        Zapisz(odebrane, "archiwum");
        ScriptedResponder r;
        QVERIFY_THROWS_EXCEPTION(EAbort, s.modul->KopiujArchiwum(QStringLiteral("R5A62601.ZIP"), odebrane));
        QCOMPARE(r.count(), 1);
        QCOMPARE(r.last().tekst, QStringLiteral("Nie udało się założyć katalogu na pliki archiwalne - (%1).")
                                     .arg(s.konfiguracja.PathArchZIP));
        QCOMPARE(r.last().rodzaj, 0x2);
    }

    // A folder named like a copy does not count, nor does a link to one; a link to a file does.
    void copyNumberPassesFolders()
    {
        Srodowisko s;
        const QDir kopie(s.konfiguracja.PathArchZIP);
        Zapisz(kopie.filePath(QStringLiteral("R5A62601.Z03")), "stara");
        // Writing a file below it makes R5A62601.Z50 a folder. If folders counted, the next number
        // would be 51, and with the link below 61.
        Zapisz(kopie.filePath(QStringLiteral("R5A62601.Z50/w.txt")), "cudzy");
        QVERIFY(QFile::link(kopie.filePath(QStringLiteral("R5A62601.Z50")), kopie.filePath(QStringLiteral("R5A62601.Z60"))));
        const QString odebrane = QDir(s.Nadawca()).filePath(QStringLiteral("R5A62601.ZIP"));
        Zapisz(odebrane, "nowa");
        ScriptedResponder r;
        QVERIFY(s.modul->KopiujArchiwum(QStringLiteral("R5A62601.ZIP"), odebrane));
        // Of Z03, Z50 and Z60 only Z03 is a file, so the copy becomes Z04.
        QCOMPARE(Czytaj(kopie.filePath(QStringLiteral("R5A62601.Z04"))), QByteArray("nowa"));
        // The link leads to a file and is in lower case. It counts with its 70, so the next copy
        // is Z71, although Z05 is free.
        QVERIFY(QFile::link(kopie.filePath(QStringLiteral("R5A62601.Z03")), kopie.filePath(QStringLiteral("r5a62601.z70"))));
        QVERIFY(s.modul->KopiujArchiwum(QStringLiteral("R5A62601.ZIP"), odebrane));
        QCOMPARE(Czytaj(kopie.filePath(QStringLiteral("R5A62601.Z71"))), QByteArray("nowa"));
    }

    // ---- Unpacking -----------------------------------------------------------------------------

    void unpacking_data()
    {
        // The enumerations travel as int, a type QFETCH can read back without registration, and
        // unpacking() casts them back. The column odpowiedz matters only in rows where pyta is
        // true.
        QTest::addColumn<int>("rodzaj");
        QTest::addColumn<int>("usterka");
        QTest::addColumn<bool>("pyta");
        QTest::addColumn<int>("odpowiedz");
        const int r = int(RodzajArchiwum::R), b = int(RodzajArchiwum::B), m = int(RodzajArchiwum::M);
        const int brak = int(fixtury::Usterka::Brak), bezHasla = int(fixtury::Usterka::BezHasla);
        QTest::newRow("protected R") << r << brak << false << 0;
        QTest::newRow("unprotected R, No") << r << bezHasla << true << int(mrNie);
        QTest::newRow("unprotected R, Yes") << r << bezHasla << true << int(mrTak);
        // The same lack of a password that raises the question for an R archive passes without one
        // for a B archive.
        QTest::newRow("unprotected B") << b << bezHasla << false << 0;
        QTest::newRow("M, never protected") << m << brak << false << 0;
    }
    void unpacking()
    {
        QFETCH(int, rodzaj);
        QFETCH(int, usterka);
        QFETCH(bool, pyta);
        QFETCH(int, odpowiedz);
        Srodowisko s;
        // A file the program did not write. It has to outlive both a completed unpack and one the
        // user breaks off.
        Zapisz(s.Temp(QStringLiteral("obcy.txt")), "cudzy");
        const fixtury::Wynik w = s.Archiwum(OpisArchiwum(RodzajArchiwum(rodzaj)), fixtury::Usterka(usterka));
        // No question means it unpacks; with a question, only Yes does. Thus "protected R" gives
        // true, "unprotected R, No" false and "unprotected R, Yes" true.
        const bool rozpakowane = !pyta || odpowiedz == mrTak;

        // Answers are used in the order of the messages: the first for the note on the copy, the
        // second for the question. Where nothing is asked the second stays unused.
        ScriptedResponder r({mrOK, odpowiedz});
        // The waiting window is opened by the test so that the steps of its bar can be counted.
        // The range of 1000 lies far above the number of members, as QProgressBar ignores a value
        // beyond its maximum.
        PleaseWait2Utworz();
        PleaseWait2PokazPaski();
        PleaseWait2UstawMax(1000);
        const QProgressBar* pasek = PleaseWait2Frm()->PasekPostepu;
        // A bar that has not started holds a value one below its minimum, -1 for a minimum of 0.
        // Raising it to the minimum makes the difference taken below the plain number of steps.
        const int przed = qMax(pasek->value(), pasek->minimum());
        if (rozpakowane) {
            QVERIFY(s.modul->RozpakujArchiwum(s.Nadawca(), w.nazwa));
        } else {
            QVERIFY_THROWS_EXCEPTION(EAbort, s.modul->RozpakujArchiwum(s.Nadawca(), w.nazwa));
        }
        // Read before the window is closed, since the bar belongs to it.
        const int kroki = pasek->value() - przed;
        PleaseWait2Zamknij();

        // The first 28 characters are enough to know the note, as the rest holds the path of the
        // copy. The note coming first shows that the copy is made before the question, so it
        // exists even when the user says No.
        QCOMPARE(r.asked().first().tekst.left(28), QStringLiteral("Wykonano kopię pliku. Plik o"));
        QCOMPARE(r.count(), pyta ? 2 : 1);
        if (pyta) {
            QCOMPARE(r.last().tekst, QStringLiteral("Rozpakowany plik nie jest chroniony hasłem wygenerowanym przez program "
                                                    "\"Tessaryn\". Istnieje duże prawdopodobieństwo, że plik zawiera "
                                                    "niepoprawne dane lub dane, których program nie potrafi "
                                                    "zinterpretować. Czy kontynuować proces rozpakowywania"));
            QCOMPARE(r.last().rodzaj, 0x1);
            QCOMPARE(r.last().przyciski, (QList<int>{mrTak, mrNie}));
        }
        // After No the members are gone from the folder, the program's list of its files is empty
        // and the other file remains. No table is looked at, so the test ends here.
        if (!rozpakowane) {
            QCOMPARE(s.PlikiTemp(), QStringList{"obcy.txt"});
            QVERIFY(PlikiTymczasowe(s.Temp()).isEmpty());
            return;
        }
        QCOMPARE(s.PlikiTemp(), Posortowane(w.czlony + QStringList{"obcy.txt"}));
        // The bar moves one step for each member, not for each archive or block of data.
        QCOMPARE(kroki, w.czlony.size());
        // The header group is open on the members just unpacked; the report members wait for their type.
        for (const char* tabela : {"QVSPRAWOZD", "QVSPRAWOZDPODPISY", "QVSPRAWPLAN", "QVBLEDY", "QVOBS", "QVDOP"}) {
            dbf::Table* t = s.modul->TabelaCzlonu(QLatin1String(tabela));
            // The pointer is tested first, since TabelaCzlonu gives null for a table the archive's
            // name has no member for.
            QVERIFY2(t && t->Active(), tabela);
            QCOMPARE(QFileInfo(t->FileName()).absolutePath(), s.Temp());
        }
        QCOMPARE(s.modul->TabelaCzlonu(QStringLiteral("QVOBS"))->RecordCount(), 1);
        // This table has a member name, so the pointer is not null, but its file is not opened
        // until its report type is asked for.
        QVERIFY(!s.modul->TabelaCzlonu(QStringLiteral("QVBILJ"))->Active());
        QCOMPARE(s.modul->DBt_QV(), s.Temp());
    }

    void refusedUnpacking_data()
    {
        // obcyCzlon puts a stranger's file at the name of the first member. In komunikat <ARCH>
        // stands for the archive, <D> for that member and <d> for the same name in lower case.
        QTest::addColumn<int>("usterka");
        QTest::addColumn<bool>("obcyCzlon");
        QTest::addColumn<QString>("komunikat");
        QTest::newRow("damaged") << int(fixtury::Usterka::UszkodzonyZip) << false << kNieudane;
        QTest::newRow("another password") << int(fixtury::Usterka::InneHaslo) << false << kNieudane;
        QTest::newRow("name leaving the folder")
            << int(fixtury::Usterka::NiebezpiecznaNazwa) << false
            << "Archiwum \"<ARCH>\" zawiera plik o niedozwolonej nazwie \"../<D>\". Rozpakowanie przerwano.";
        QTest::newRow("symbolic link")
            << int(fixtury::Usterka::DowiazanieSymboliczne) << false
            << "Archiwum \"<ARCH>\" zawiera plik o niedozwolonej nazwie \"LINK.DBF\". Rozpakowanie przerwano.";
        // Refused while it inflates, before the question on an unprotected archive.
        QTest::newRow("ZIP bomb") << int(fixtury::Usterka::Bomba) << false << kZbytDuze;
        QTest::newRow("unprotected ZIP bomb") << int(fixtury::Usterka::BombaBezHasla) << false << kZbytDuze;
        // The archive itself is sound. The file in the way is named in lower case, so the clash
        // has to be noticed regardless of case, and the message gives the name as it stands in the
        // folder.
        QTest::newRow("member named like a file of someone else's")
            << int(fixtury::Usterka::Brak) << true
            << "W katalogu tymczasowym jest plik \"<d>\", którego program nie utworzył. Rozpakowanie przerwano.";
    }
    void refusedUnpacking()
    {
        QFETCH(int, usterka);
        QFETCH(bool, obcyCzlon);
        QFETCH(QString, komunikat);
        Srodowisko s;
        const fixtury::Wynik w = s.Archiwum(OpisArchiwum(), fixtury::Usterka(usterka));
        // An archive for which the fixture lists no members lends its own name instead, so that
        // first() is never called on an empty list.
        const QString d = w.czlony.isEmpty() ? fixtury::NazwaArchiwum(OpisArchiwum()) : w.czlony.first();
        QStringList obce{QStringLiteral("obcy.txt")};
        if (obcyCzlon)
            obce << d.toLower();
        for (const QString& plik : obce)
            Zapisz(s.Temp(plik), "cudzy");

        // One answer, for the note on the copy.
        ScriptedResponder r({mrOK});
        QVERIFY_THROWS_EXCEPTION(EAbort, s.modul->RozpakujArchiwum(s.Nadawca(), w.nazwa));
        // QString::replace tells upper from lower case by default, so <D> and <d> are filled in
        // separately.
        QCOMPARE(r.last().tekst, komunikat.replace(QLatin1String("<ARCH>"), w.nazwa)
                                     .replace(QLatin1String("<D>"), d)
                                     .replace(QLatin1String("<d>"), d.toLower()));
        QCOMPARE(r.last().rodzaj, 0x2);
        QCOMPARE(r.count(), 2);  // the copy's note and the refusal: no question
        QCOMPARE(s.PlikiTemp(), Posortowane(obce));
        // No working folder is left behind either, not even a hidden one.
        QCOMPARE(QDir(s.Temp()).entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden), QStringList());
        // A stranger's file may not be overwritten or truncated on the way to the refusal, so the
        // content is checked and not just the name.
        for (const QString& plik : obce)
            QCOMPARE(Czytaj(s.Temp(plik)), QByteArray("cudzy"));
        QVERIFY(PlikiTymczasowe(s.Temp()).isEmpty());
        // Nothing beside the temporary folder either.
        QVERIFY(!QFileInfo::exists(s.dir.filePath(d)));
        // These four are made by the numbered copy, the fixture and the workstation. A member
        // named "../<D>" would be written right here, next to temp, and would show as a fifth
        // entry.
        QCOMPARE(Posortowane(QDir(s.dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden)),
                 Posortowane({"ArchZIP", "arch", "nadawca", "temp"}));
    }

    void sizeLimitOfTheSettings()
    {
        Srodowisko s;
        // A sound archive is used with a limit too small for it, which shows that the limit is
        // taken from the settings at the time of the call.
        s.konfiguracja.LimitRozpakowania = 100;
        const fixtury::Wynik w = s.Archiwum(OpisArchiwum());
        ScriptedResponder r({mrOK});
        QVERIFY_THROWS_EXCEPTION(EAbort, s.modul->RozpakujArchiwum(s.Nadawca(), w.nazwa));
        // The constant is copied first because replace changes the string it is called on.
        QCOMPARE(r.last().tekst, QString(kZbytDuze).replace(QLatin1String("<ARCH>"), w.nazwa));
        QCOMPARE(r.last().rodzaj, 0x2);
        QCOMPARE(s.PlikiTemp(), QStringList());
    }

    // A chain of unpacks in one folder, each relying on what the one before left: the next unpack
    // removes the members of the last one, while files and folders of others stay throughout.
    void onlyTheProgramsFilesAreDeleted()
    {
        Srodowisko s;
        Zapisz(s.Temp(QStringLiteral("obcy.txt")), "cudzy");
        Zapisz(s.Temp(QStringLiteral("moje/notatka.txt")), "cudza");
        ScriptedResponder r;
        const fixtury::Wynik a = s.Archiwum(OpisArchiwum(RodzajArchiwum::R, 7));
        QVERIFY(s.modul->RozpakujArchiwum(s.Nadawca(), a.nazwa));
        const fixtury::Wynik b = s.Archiwum(OpisArchiwum(RodzajArchiwum::R, 8));
        // A condition of the test itself: archives of the same name would have members of the same
        // names, and overwriting could not be told from deleting.
        QVERIFY(a.nazwa != b.nazwa);
        QVERIFY(s.modul->RozpakujArchiwum(s.Nadawca(), b.nazwa));
        // The members of the first archive went with the second unpack.
        QCOMPARE(s.PlikiTemp(), Posortowane(b.czlony + QStringList{"obcy.txt"}));
        QCOMPARE(Posortowane(PlikiTymczasowe(s.Temp())), Posortowane(b.czlony));

        // An archive chosen in the temporary folder itself is the user's: no unpack deletes it.
        QVERIFY(QFile::copy(b.archiwum, s.Temp(b.nazwa)));
        // Here the folder of the archive and the folder it is unpacked into are the same. The
        // archive must not end up among the files the program may delete.
        QVERIFY(s.modul->RozpakujArchiwum(s.Temp(), b.nazwa));
        // The same description gives the same archive name, so a.nazwa still names the file
        // written here.
        s.Archiwum(OpisArchiwum(RodzajArchiwum::R, 7));
        QVERIFY(s.modul->RozpakujArchiwum(s.Nadawca(), a.nazwa));
        // The members of b are gone, but its archive, which the user put there, is still in place.
        QCOMPARE(s.PlikiTemp(), Posortowane(a.czlony + QStringList{"obcy.txt", b.nazwa}));

        // A failed unpack empties the folder of the program's files alone.
        const fixtury::Wynik zly = s.Archiwum(OpisArchiwum(RodzajArchiwum::R, 9), fixtury::Usterka::UszkodzonyZip);
        QVERIFY_THROWS_EXCEPTION(EAbort, s.modul->RozpakujArchiwum(s.Nadawca(), zly.nazwa));
        // The members of a went although the unpack after it failed, and nothing of the damaged
        // archive came in their place.
        QCOMPARE(s.PlikiTemp(), Posortowane({"obcy.txt", b.nazwa}));
        QCOMPARE(Czytaj(s.Temp(QStringLiteral("moje/notatka.txt"))), QByteArray("cudza"));
        QCOMPARE(Czytaj(s.Temp(QStringLiteral("obcy.txt"))), QByteArray("cudzy"));
    }

    // What stands at a listed name when the folder is emptied: only the program's own files go, a
    // link goes itself (never what it names), a folder or a name leading out stays untouched.
    void emptyingTheFolder_data()
    {
        // The value picks a branch in the test. "nic" matches none of them, so nothing is created
        // at the name.
        QTest::addColumn<QString>("stoi");  // what is at the listed name "m.dbf"
        QTest::addColumn<bool>("zostaje");  // the thing at the name is still there afterwards
        QTest::newRow("the program's file") << "plik" << false;
        QTest::newRow("already gone") << "nic" << false;
        QTest::newRow("a folder of someone else's") << "folder" << true;
        QTest::newRow("a link to someone else's file") << "dowiazanie" << false;
        QTest::newRow("a link to someone else's folder") << "dowiazanieFolderu" << false;
    }
    // Works on the list functions directly, with the folder as their argument, so neither a module
    // nor settings are needed.
    void emptyingTheFolder()
    {
        QFETCH(QString, stoi);
        QFETCH(bool, zostaje);
        QTemporaryDir dir;
        const QString temp = dir.filePath(QStringLiteral("temp"));
        const QString m = QDir(temp).filePath(QStringLiteral("m.dbf"));
        QVERIFY(QDir().mkpath(temp));
        // Targets outside the folder: the links lead to them and one listed name points at the
        // file. Their content is compared at the end, as a deletion that followed a link would
        // destroy it.
        Zapisz(dir.filePath(QStringLiteral("cudzy.txt")), "cudzy");
        Zapisz(dir.filePath(QStringLiteral("cudzy/w.txt")), "cudzy");
        Zapisz(QDir(temp).filePath(QStringLiteral("moj.dbf")), "moj");
        if (stoi == QLatin1String("plik"))
            Zapisz(m, "moj");
        else if (stoi == QLatin1String("folder"))
            Zapisz(QDir(m).filePath(QStringLiteral("w.txt")), "cudzy");
        else if (stoi == QLatin1String("dowiazanie"))
            QVERIFY(QFile::link(dir.filePath(QStringLiteral("cudzy.txt")), m));
        else if (stoi == QLatin1String("dowiazanieFolderu"))
            QVERIFY(QFile::link(dir.filePath(QStringLiteral("cudzy")), m));
        // m.dbf comes before moj.dbf, so the removal of moj.dbf shows that an odd thing at one
        // name does not stop the names after it. The last name leads out of the folder: listing it
        // is accepted, deleting by it must not happen.
        QVERIFY(ZarejestrujPlikiTymczasowe(temp, {QStringLiteral("m.dbf"), QStringLiteral("moj.dbf"),
                                                  QStringLiteral("../cudzy.txt")}));

        // Success is reported in every row, also where the file is already gone or a folder has to
        // stay.
        QVERIFY(UsunPlikiTymczasowe(temp));
        // exists() looks through a link at its target, so isSymLink() is asked as well: a link
        // left behind with a lost target would otherwise pass for removed.
        QCOMPARE(QFileInfo::exists(m) || QFileInfo(m).isSymLink(), zostaje);
        QVERIFY(!QFileInfo::exists(QDir(temp).filePath(QStringLiteral("moj.dbf"))));
        // The list is emptied even where a folder stayed, so the program does not come back to
        // that name later.
        QVERIFY(PlikiTymczasowe(temp).isEmpty());
        QCOMPARE(Czytaj(dir.filePath(QStringLiteral("cudzy.txt"))), QByteArray("cudzy"));
        QCOMPARE(Czytaj(dir.filePath(QStringLiteral("cudzy/w.txt"))), QByteArray("cudzy"));
        if (zostaje)
            QCOMPARE(Czytaj(QDir(m).filePath(QStringLiteral("w.txt"))), QByteArray("cudzy"));
    }

    // ---- Member names and member tables --------------------------------------------------------

    void memberNames_data()
    {
        QTest::addColumn<QString>("nazwa");
        QTest::addColumn<QString>("tabela");
        QTest::addColumn<QString>("czlon");  // empty: no member for the table
        // In most names the letter of the table replaces the first letter of the archive: R5A62601
        // and QVD2 give D5A62601. Names starting with PRB carry the mark behind the prefix
        // instead: X turns PRB__1234 into PRB_X1234, and N into PRBN1234, one character shorter. A
        // few members have a fixed name whatever the archive is called.
        const struct {
            const char* nazwa;
            const char* tabela;
            const char* czlon;
        } przypadki[] = {
            {"R5A62601.ZIP", "QVD2", "D5A62601.dbf"},
            {"R5A62601.ZIP", "QVZ2KP", "E5A62601.dbf"},
            {"R5A62601.ZIP", "QVRB50", "E5A62601.dbf"},
            {"R5A62601.ZIP", "QVZ2ZB", "L5A62601.dbf"},
            {"R5A62601.ZIP", "QVRBZZ", "L5A62601.dbf"},
            {"R5A62601.ZIP", "QVRB34", "M5A62601.dbf"},
            {"R5A62601.ZIP", "QVBILPOZ", "M5A62601.dbf"},
            {"R5A62601.ZIP", "QVN21", "N5A62601.dbf"},  // the current period ends after 2008-01-01
            {"R5A62601.ZIP", "QVN2", ""},
            {"R5A62601.ZIP", "QVN21B", "55A62601.dbf"},
            {"R5A62601.ZIP", "QVRBZZDU", "_5A62601.dbf"},
            {"R5A62601.ZIP", "QVZN2", "85A62601.dbf"},
            {"R5A62601.ZIP", "QVSPRAWOZD", "X5A62601.dbf"},
            {"R5A62601.ZIP", "QVSPRAWOZDPODPISY", "05A62601.dbf"},
            {"R5A62601.ZIP", "QVSPRAWPLAN", "Q5A62601.dbf"},
            {"R5A62601.ZIP", "QVOBS", "J5A62601.dbf"},
            {"R5A62601.ZIP", "QVDOP", "I5A62601.dbf"},
            {"R5A62601.ZIP", "QVBLEDY", "Y5A62601.dbf"},
            {"R5A62601.ZIP", "KONTR", "V5A62601.dbf"},
            {"R5A62601.ZIP", "QVSPRAWOZDPARAMS", "QVSPRAWOZDPARAMS.DBF"},
            {"R5A62601.ZIP", "QVZ2JEDNOSTKI", "qvz2Jednostki.DBF"},
            {"R5A62601.ZIP", "QVNWS", "QVNWS.DBF"},
            {"R5A62601.ZIP", "QVPRBN", ""},
            {"M4256101QV.ZIP", "QVRB50", "E4256101QV.dbf"},
            {"M4256101QV.ZIP", "QVRBZZ", "L4256101QV.dbf"},
            {"B4256101QV.ZIP", "QVBILJ", "O4256101QV.dbf"},
            {"B4256101QV.ZIP", "QVBILPOZ", "M4256101QV.dbf"},
            {"B4256101QV.ZIP", "QVZS", "24256101QV.dbf"},
            {"B4256101QV.ZIP", "QVFJ", "34256101QV.dbf"},
            {"B4256101QV.ZIP", "QVUWAGI", "14256101QV.dbf"},
            {"D4256101QV12345678900012.DBF", "QVW2", "W4256101QV12345678900012.dbf"},
            {"V5A62601.DBF", "KONTR", "V5A62601.dbf"},
            {"PRB__123456789_2_24QV00000.ZIP", "QVSPRAWOZD", "PRB_X123456789_2_24QV00000.dbf"},
            {"PRB__123456789_2_24QV00000.ZIP", "QVSPRAWOZDPODPISY", "PRB_0123456789_2_24QV00000.dbf"},
            {"PRB__123456789_2_24QV00000.ZIP", "QVSPRAWPLAN", "PRB_Q123456789_2_24QV00000.dbf"},
            {"PRB__123456789_2_24QV00000.ZIP", "QVOBS", "PRB_J123456789_2_24QV00000.dbf"},
            {"PRB__123456789_2_24QV00000.ZIP", "QVDOP", "PRB_I123456789_2_24QV00000.dbf"},
            {"PRB__123456789_2_24QV00000.ZIP", "QVBLEDY", "PRB_Y123456789_2_24QV00000.dbf"},
            {"PRB__123456789_2_24QV00000.ZIP", "QVPRBZE", "PRBZE123456789_2_24QV00000.dbf"},
            {"PRB__123456789_2_24QV00000.ZIP", "QVPRBZF", "PRBZF123456789_2_24QV00000.dbf"},
            {"PRB__123456789_2_24QV00000.ZIP", "QVPRBZK", "PRBZK123456789_2_24QV00000.dbf"},
            {"PRB__123456789_2_24QV00000.ZIP", "QVPRBZP", "PRBZP123456789_2_24QV00000.dbf"},
            {"PRB__123456789_2_24QV00000.ZIP", "QVPRBN", "PRBN123456789_2_24QV00000.dbf"},
            {"PRB__123456789_2_24QV00000.ZIP", "QVD2", ""},
            {"PRB__123456789_2_24QV00000.ZIP", "KONTR", ""},
            {"PRB__123456789_2_24QV00000.ZIP", "QVSPRAWOZDPARAMS", "QVSPRAWOZDPARAMS.DBF"},
            // The older forms: one underscore, no REGON_2; and a receivables member named alone.
            {"PRB__123456789_2_24QV.ZIP", "QVSPRAWOZD", "PRB_X123456789_2_24QV.dbf"},
            {"PRB_123456789_2_24QV.ZIP", "QVSPRAWOZD", "PRB_X123456789_2_24QV.dbf"},
            {"PRB_123456789_2_24QV.ZIP", "QVPRBZK", "PRBZK123456789_2_24QV.dbf"},
            {"PRB_123456789_2_24QV.ZIP", "QVPRBN", "PRBN123456789_2_24QV.dbf"},
            {"PRB_123456789_2_24QV00000.ZIP", "QVOBS", "PRB_J123456789_2_24QV00000.dbf"},
            {"PRBN123456789_2_24QV00000.DBF", "QVPRBZE", "PRBZE123456789_2_24QV00000.dbf"},
            {"PRB__GU1261011_2_24QV00000.ZIP", "QVPRBN", "PRBNGU1261011_2_24QV00000.dbf"},
        };
        // The archive and the table together name the row, so a failure shows at once which pair
        // it is.
        for (const auto& p : przypadki)
            QTest::addRow("%s %s", p.nazwa, p.tabela) << QString::fromLatin1(p.nazwa) << QString::fromLatin1(p.tabela)
                                                      << QString::fromLatin1(p.czlon);
    }
    void memberNames()
    {
        QFETCH(QString, nazwa);
        QFETCH(QString, tabela);
        QFETCH(QString, czlon);
        // Built at the first row and reused by the rest. This works because the rows run one after
        // another: a later Srodowisko replaces the installed settings and then clears them, so
        // m_nazwy is not to be used after this test.
        if (!m_nazwy)
            m_nazwy = std::make_unique<Srodowisko>();
        // Gives the tables their file names for this archive and replaces those of the row before.
        // The temporary folder is empty here, so the names are derived ones and the comparison
        // below includes their case.
        m_nazwy->modul->NazwyCzlonow(nazwa);
        dbf::Table* t = m_nazwy->modul->TabelaCzlonu(tabela);
        if (czlon.isEmpty()) {
            QVERIFY(!t);
            return;
        }
        QVERIFY(t);
        QCOMPARE(QFileInfo(t->FileName()).fileName(), czlon);
        QCOMPARE(QFileInfo(t->FileName()).absolutePath(), m_nazwy->Temp());
    }

    // T and 1 have held Rb-ST and the remarks in either order: the member with RR is Rb-ST.
    void rbStAndRemarks_data()
    {
        // The letters are expected for both tables even when one has no file. In the first row the
        // remarks are absent and are still assigned 1, the letter that Rb-ST left free.
        QTest::addColumn<QString>("czlonT");  // the table the member under T holds, empty: none
        QTest::addColumn<QString>("czlon1");
        QTest::addColumn<QChar>("literaRbSt");
        QTest::addColumn<QChar>("literaUwag");
        QTest::newRow("Rb-ST under T") << "QVRBST" << "" << QChar(u'T') << QChar(u'1');
        QTest::newRow("Rb-ST under 1, remarks under T") << "QVUWAGI" << "QVRBST" << QChar(u'1') << QChar(u'T');
        QTest::newRow("remarks alone under 1") << "" << "QVUWAGI" << QChar(u'T') << QChar(u'1');
        QTest::newRow("remarks alone under T") << "QVUWAGI" << "" << QChar(u'1') << QChar(u'T');
    }
    void rbStAndRemarks()
    {
        QFETCH(QString, czlonT);
        QFETCH(QString, czlon1);
        QFETCH(QChar, literaRbSt);
        QFETCH(QChar, literaUwag);
        Srodowisko s;
        fixtury::Opis o = OpisArchiwum();
        // The name without its leading letter, which the test sets itself.
        const QString baza = fixtury::NazwaBazowa(o);
        // Rb-ST is the T member of an R archive, the remarks the 1 member of a B archive.
        const auto polozCzlon = [&](const QString& tabela, QChar litera) {
            // An empty name means that nothing lies under this letter.
            if (tabela.isEmpty())
                return;
            fixtury::Opis opis = o;
            opis.rodzaj = tabela == QLatin1String("QVRBST") ? RodzajArchiwum::R : RodzajArchiwum::B;
            // Each table is written in a folder of its own and then moved, so the fixture's usual
            // letter cannot collide with a member already placed.
            const QString zrodlo = s.dir.filePath(tabela);
            const QStringList pliki = fixtury::ZapiszCzlon(opis, tabela == QLatin1String("QVRBST") ? "T" : "1", zrodlo);
            // Just the first letter is exchanged: remarks written as "1..." become "T..." when
            // placed under T.
            for (const QString& plik : pliki)
                QVERIFY(QFile::rename(QDir(zrodlo).filePath(plik), s.Temp(litera + plik.mid(1))));
        };
        polozCzlon(czlonT, u'T');
        polozCzlon(czlon1, u'1');

        // The members have to lie in the folder by now, because the choice between T and 1 depends
        // on the fields found in them. The letters are already settled here, before any table is
        // opened.
        s.modul->NazwyCzlonow(QStringLiteral("R") + baza + QStringLiteral(".ZIP"));
        dbf::Table* rbSt = s.modul->TabelaCzlonu(QStringLiteral("QVRBST"));
        dbf::Table* uwagi = s.modul->TabelaCzlonu(QStringLiteral("QVUWAGI"));
        QCOMPARE(QFileInfo(rbSt->FileName()).fileName().front(), literaRbSt);
        QCOMPARE(QFileInfo(uwagi->FileName()).fileName().front(), literaUwag);
        // Opening succeeds although a member may be missing: its table merely stays closed, which
        // the next two comparisons check.
        QVERIFY(s.modul->OtworzTabeleDbf(QStringLiteral("ST")));
        QVERIFY(s.modul->OtworzTabeleDbf(QStringLiteral("FJ")));
        QCOMPARE(rbSt->Active(), czlonT == QLatin1String("QVRBST") || czlon1 == QLatin1String("QVRBST"));
        QCOMPARE(uwagi->Active(), czlonT == QLatin1String("QVUWAGI") || czlon1 == QLatin1String("QVUWAGI"));
        // The letters could be right with the contents swapped, so the opened tables are also
        // asked for RR, the field that tells Rb-ST from the remarks.
        if (rbSt->Active())
            QVERIFY(rbSt->FindField(QStringLiteral("RR")));
        if (uwagi->Active())
            QVERIFY(!uwagi->FindField(QStringLiteral("RR")));
    }

    void membersInAnyCaseAndTheirOrders()
    {
        Srodowisko s;
        ScriptedResponder r;
        const fixtury::Wynik w = s.Archiwum(OpisArchiwum());
        QVERIFY(s.modul->RozpakujArchiwum(s.Nadawca(), w.nazwa));
        // The writer's names of the fixed members differ in case from the reader's.
        QCOMPARE(s.modul->TabelaCzlonu(QStringLiteral("QVSPRAWOZDPARAMS"))->FileName(), s.Temp(QStringLiteral("QvSprawozdParams.dbf")));
        QVERIFY(s.modul->OtworzTabeleDbf(QStringLiteral("Z")));
        QVERIFY(s.modul->TabelaCzlonu(QStringLiteral("QVZ2JEDNOSTKI"))->Active());
        QVERIFY(s.modul->TabelaCzlonu(QStringLiteral("QVZ2"))->Active());

        // A header member in lower case is found too.
        const QString x = s.modul->TabelaCzlonu(QStringLiteral("QVSPRAWOZD"))->FileName();
        // The tables are closed before the rename, since some systems refuse to rename an open
        // file. The path was taken above, while it was still valid.
        s.modul->ZamknijTabeleDbf();
        QVERIFY(QFile::rename(x, s.Temp(QFileInfo(x).fileName().toLower())));
        // The names have to be worked out again: the tables still hold the path from before the
        // rename.
        s.modul->NazwyCzlonow(w.nazwa);
        QVERIFY(s.modul->OtworzTabeleDbf(QStringLiteral("D")));
        dbf::Table* naglowki = s.modul->TabelaCzlonu(QStringLiteral("QVSPRAWOZD"));
        QVERIFY(naglowki->Active());
        QCOMPARE(naglowki->RecordCount(), 1);

        // Orders in memory: the report members close, the header group opens again, no index file.
        s.modul->UtworzIndeksyDbf();
        // The same order on the table of headers and the table of errors, both by IDSPRAW.
        QCOMPARE(naglowki->IndexFieldNames(), QStringLiteral("IDSPRAW"));
        QCOMPARE(s.modul->TabelaCzlonu(QStringLiteral("QVBLEDY"))->IndexFieldNames(), QStringLiteral("IDSPRAW"));
        for (const char* t : {"QVRB30", "QVRB31", "QVRB32", "QVRB33"})
            QCOMPARE(s.modul->TabelaCzlonu(QLatin1String(t))->IndexFieldNames(), QStringLiteral("RODZ+DZIAL+ROZDZIAL"));
        QVERIFY(naglowki->Active());
        // QVD2 was opened with type D above and is closed now, while the headers are open: setting
        // the orders leaves only the header group open.
        QVERIFY(!s.modul->TabelaCzlonu(QStringLiteral("QVD2"))->Active());
        // A type can be opened as usual after the orders are set.
        QVERIFY(s.modul->OtworzTabeleDbf(QStringLiteral("RB30")));
        QVERIFY(s.modul->TabelaCzlonu(QStringLiteral("QVRB30"))->Active());
        QCOMPARE(QDir(s.Temp()).entryList({"*.mdx", "*.MDX"}, QDir::Files), QStringList());
        QCOMPARE(r.count(), 1);  // the copy's announcement alone
    }

    // Within a read a member's type is told by the read's listing of the folder and its one look at
    // each member: the same answers, and the same refusal of a broken member, as the folder and the
    // files give outside one.
    void typesWithinARead()
    {
        QTemporaryDir dir;
        // Writes a table with a single column and one record. The name of that column is all the
        // reader has to tell the type by.
        const auto zapisz = [&dir](const char* plik, const char* pole) {
            dbf::Writer w(dir.filePath(QLatin1String(plik)), {{QLatin1String(pole), 'C', 2}});
            w.append({QStringLiteral("x")});
            w.commit();
        };
        zapisz("E1.DBF", "KPB");
        // Written in lower case but asked for as E2.DBF, so the listing has to match names
        // regardless of case.
        zapisz("e2.dbf", "KW1");
        zapisz("L1.DBF", "ZBAN");
        zapisz("M1.DBF", "R1");
        zapisz("T1.DBF", "RR");
        zapisz("11.DBF", "R1");
        // Forty equal bytes are no dBASE table. This member shows that a refusal comes out the
        // same inside and outside a read.
        QFile zepsuty(dir.filePath(QStringLiteral("M2.DBF")));
        QVERIFY(zepsuty.open(QIODevice::WriteOnly));
        zepsuty.write(QByteArray(40, 'x'));
        // Closed by hand, because the bytes may still wait in the buffer of QFile when the member
        // is first read.
        zepsuty.close();
        // Asks for the type of eight names. E3.DBF does not exist. A refusal is turned into a line
        // of the result with its message, so the lists compare both types and errors.
        const auto typy = [](const QString& folder) {
            QStringList wynik;
            for (const char* plik : {"E1.DBF", "E2.DBF", "L1.DBF", "M1.DBF", "T1.DBF", "11.DBF", "E3.DBF", "M2.DBF"}) {
                try {
                    wynik << TypSprawozdaniaZPliku(QLatin1String(plik), folder);
                } catch (const Exception& e) {
                    wynik << QStringLiteral("! ") + e.Message();
                }
            }
            return wynik;
        };
        // The answers outside a read, which serve as the measure for those inside one.
        const QStringList zPlikow = typy(dir.path());
        // The same leading letter can mean different types: E with KPB is ZKP, E with KW1 is RB50.
        // R1 gives RB34 under M but BILB under 1, so letter and column count together. The missing
        // member gives an empty type, not an error.
        QCOMPARE(zPlikow.mid(0, 7), (QStringList{"ZKP", "RB50", "ZZB", "RB34", "ST", "BILB", ""}));
        QVERIFY(zPlikow.at(7).startsWith(QStringLiteral("! ")));
        {
            // The read lasts as long as this object, so the braces around it mark its end.
            const czytniki::OtwarteCzlony czlony;
            QCOMPARE(typy(dir.path()), zPlikow);
            // Asked again, a member opened meanwhile, the folder spelled otherwise.
            QVERIFY(czytniki::OtwarteCzlony::Otworz(dir.filePath(QStringLiteral("E1.DBF"))));
            // The folder is the same with a slash at its end or with backslashes. What the read
            // remembers must be found under each spelling.
            QCOMPARE(typy(dir.path() + QLatin1Char('/')), zPlikow);
            QCOMPARE(typy(QString(dir.path()).replace(u'/', u'\\')), zPlikow);
        }
        // The read over, a changed member is looked at anew.
        QVERIFY(QFile::remove(dir.filePath(QStringLiteral("E1.DBF"))));
        // The same name now holds the column of another type: ZKP before, RB50 after. An answer
        // kept beyond the read would still say ZKP.
        zapisz("E1.DBF", "KW1");
        QCOMPARE(typy(dir.path()).front(), QStringLiteral("RB50"));
    }

    // Members alike in their fields share their look-ups by column: each still finds a column by
    // its own order of fields and the naming rules of its file.
    void fieldsByColumn()
    {
        QTemporaryDir dir;
        // Tables without records: the look-up needs the fields alone.
        const auto zapisz = [&dir](const char* plik, std::initializer_list<const char*> pola) {
            std::vector<dbf::FieldLayout> uklad;
            for (const char* p : pola)
                uklad.push_back({QLatin1String(p), 'C', 4});
            dbf::Writer w(dir.filePath(QLatin1String(plik)), uklad);
            w.commit();
        };
        // A1 and KONTR have the same fields in the same order, as have F2A and F3A, but different
        // names. A2 has the fields of A1 the other way round.
        zapisz("A1.DBF", {"KWARTAL", "ROK"});
        zapisz("KONTR.DBF", {"KWARTAL", "ROK"});
        zapisz("A2.DBF", {"ROK", "KWARTAL"});
        zapisz("F2A.DBF", {"ROK", "D1111P"});
        zapisz("F3A.DBF", {"ROK", "D1111P"});
        // pole is the position of the field counted from 0, or -1 for none. The sequence matters:
        // OKRES is asked of A1, then of KONTR, where it means KWARTAL, then of A1 again, so an
        // answer kept for one file would show in the other. D112P finds D1111P in F2A and nothing
        // in F3A.
        const struct {
            const char* plik;
            const char* kolumna;
            int pole;
        } przypadki[] = {
            {"A1.DBF", "OKRES", -1},  {"KONTR.DBF", "OKRES", 0}, {"A1.DBF", "OKRES", -1}, {"A1.DBF", "KWARTAL", 0},
            {"A2.DBF", "KWARTAL", 1}, {"A1.DBF", "kwartal", 0},  {"A1.DBF", "ROK", 1},     {"A2.DBF", "ROK", 0},
            {"F3A.DBF", "D112P", -1}, {"F2A.DBF", "D112P", 1},   {"F3A.DBF", "D1111P", 1}, {"A1.DBF", "KWARTALY", -1},
        };
        for (const auto& p : przypadki) {
            // A new object for each case, so whatever is remembered between cases is held outside
            // the object.
            const czytniki::Czlon czlon(dir.filePath(QLatin1String(p.plik)));
            // Asked twice: found, then remembered.
            for (int raz = 0; raz < 2; ++raz)
                QVERIFY2(czlon.Pole(QLatin1String(p.kolumna)) == p.pole, qPrintable(QStringLiteral("%1 %2").arg(p.plik, p.kolumna)));
        }
    }

    // A member cut short does not stop the unpacking, which still returns true. It shows when the
    // tables are opened: that returns false with one message and goes no further.
    void malformedMemberStopsOpening()
    {
        Srodowisko s;
        ScriptedResponder r;
        // J is the letter of QVOBS, a member of the header group, so it is opened whichever report
        // type is asked for.
        const fixtury::Wynik w = s.Archiwum(OpisArchiwum(), fixtury::Usterka::ObcietaTabela, QStringLiteral("J"));
        QVERIFY(s.modul->RozpakujArchiwum(s.Nadawca(), w.nazwa));
        // Unpacking has already tried to open the header group. Closing the tables and clearing
        // the messages leaves just the effects of the opening below.
        s.modul->ZamknijTabeleDbf();
        r.clear();

        QVERIFY(!s.modul->OtworzTabeleDbf(QStringLiteral("D")));
        QCOMPARE(r.count(), 1);
        // The name is taken from the table, as the message begins with the file and not with the
        // table.
        const QString j = QFileInfo(s.modul->TabelaCzlonu(QStringLiteral("QVOBS"))->FileName()).fileName();
        QVERIFY2(r.last().tekst.startsWith(QStringLiteral("Błąd otwarcia tabeli danych:\r\n") + j), qPrintable(r.last().tekst));
        QVERIFY2(r.last().tekst.contains(QStringLiteral("nie jest poprawną tabelą dBASE")), qPrintable(r.last().tekst));
        QCOMPARE(r.last().rodzaj, 0x2);
        // Opened before the faulty one: the type's member, then headers, signatories, plan, errors.
        for (const char* t : {"QVD2", "QVSPRAWOZD", "QVSPRAWOZDPODPISY", "QVSPRAWPLAN", "QVBLEDY"})
            QVERIFY2(s.modul->TabelaCzlonu(QLatin1String(t))->Active(), t);
        // Opening ends at the faulty member: QVDOP is sound, but comes after it and is left
        // closed.
        QVERIFY(!s.modul->TabelaCzlonu(QStringLiteral("QVOBS"))->Active());
        QVERIFY(!s.modul->TabelaCzlonu(QStringLiteral("QVDOP"))->Active());
    }
};

// The tests use the waiting window with its progress bar, and widgets need a widget application.
// The moc file is included because a class with Q_OBJECT is defined in this source and not in a
// header.
TERAVO_TEST_MAIN(TestUnpacking, Widgets);
#include "tst_unpacking.moc"
