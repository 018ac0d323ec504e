// The export wizard driven offscreen over real databases of both engines: the page rules, the
// storage check of the folder page, delivery to a folder with the BeSTi@ copies, the outside
// repository program (a stub script), e-mail against a real SMTP server; and in every road that
// a shipment is recorded only after the file has left.

#include "TestMain.h"
#include "KolumnySiatek.h"
#include "LogCapture.h"
#include "MagazynPoswiadczen.h"
#include "ScriptedResponder.h"
#include "SerwerSmtpTestowy.h"
#include "StanowiskoImportu.h"
#include "TestDatabases.h"

#include "dispatch/PakowanieArchiwum.h"
#include "dispatch/RejestracjaWysylki.h"
#include "dispatch/dmArchQV.h"
#include "dispatch/dmArch_ZNQV.h"
#include "dispatch/mail/dmPoczta.h"
#include "dispatch/wizard/KatalogDocelowy.h"
#include "dispatch/wizard/fmWizEksportQV.h"
#include "dispatch/xml/dmArchX.h"

#include "core/data/MemMain.h"
#include "core/services/Konfiguracja.h"
#include "core/services/Profile.h"
#include "core/services/RejestrOtwieraczy.h"
#include "core/ui/FrmParam.h"
#include "core/ui/uPomoc.h"
#include "core/ui/WizardNotebook.h"
#include "core/users/Poswiadczenia.h"
#include "core/users/Uprawnienia.h"
#include "schema/creation/DaneStartowe.h"
#include "framework/store/KonfiguracjaSzkieletu.h"

#include "platform/db/connection/Connection.h"
#include "platform/db/datasets/Field.h"
#include "platform/db/datasets/MemTable.h"
#include "platform/db/datasets/DataSet.h"
#include "platform/ui/DataGrid.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QJsonArray>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

namespace tst_export_wizard {

// The account and password that the test SMTP server is started with and that PARAMS and the
// stored server password must match. The failing mail test stores another password on purpose, so
// change these in one place only.
const QString kKonto = QStringLiteral("gmina01");
const QString kHaslo = QStringLiteral("Poczta-Tajna-2024");
// The closing text of a shipment that failed, compared whole. Tests expect it last in the list of
// messages, after the cause when a cause is told.
const QString kNieudana = QStringLiteral("Wysyłka nie powiodła się");

// Page 0's items, by their place in the radio groups.
enum RodzajSpr { Podstawowe = 0, PrbZip = 2, PrbDbf = 3, CzastkoweD = 6 };
// Both enums are indexes into the wizard's button lists, so a reordered radio group breaks them
// silently. Item 0 of the kinds of export, the repeat of an earlier shipment, has no name here and
// is passed as a plain 0.
enum RodzajEksp { Calosc = 1, WybranaQV = 3 };

// A workstation at 2012 Q4: supervising unit 1 of type G, the user holding every unit, the
// program's folders (main, data, archives, temporary) and a target folder of its own, an INI file,
// the four modules of the wizard.
struct StanowiskoEksportu {
    // Declared first, so it is destroyed last: the database connection is still there while the
    // destructor body frees the modules and while the other members go.
    StanowiskoImportu s;
    QTemporaryDir folder;
    // The framework is given the address of this object, not its values. A test can therefore
    // change a field after the fixture is built, as long as it does so before it creates the
    // wizard that reads it.
    TKonfiguracja konf;
    // A constructor cannot make a test fail by itself, so the result of creating the modules is
    // kept here and each test that drives the wizard directly checks it first.
    bool moduly = false;
    // The clerk's profile (the user's data folder) lies in the test's folder.
    const QByteArray xdgDataHome = qgetenv("XDG_DATA_HOME");

    // The order matters: environment and current period first, then the configuration, the rights
    // base and the user, and the modules last, since they are created against all of these. The
    // old XDG_DATA_HOME is already saved by then, because member initialisers run before this
    // body.
    explicit StanowiskoEksportu(const QString& engine) : s(engine)
    {
        qputenv("XDG_DATA_HOME", folder.filePath(QStringLiteral("profil")).toUtf8());
        db::MemTable& m = *s.modul->MemMain();
        m.Edit();
        // ROK 12, OKRES 4, Okres2 0 and ID_VEK 1 are the period and unit that Jednostka and
        // Sprawozdanie write into their rows. Change one here and the inserted reports no longer
        // belong to the current period, so the review lists come up empty.
        const QList<QPair<const char*, QVariant>> pola{
            {"ROK", "12"}, {"OKRES", "4"}, {"Okres2", 0}, {"ID_VEK", 1}, {"ID_QV", 1}, {"TYPVEK", "G"}, {"WK", "12"},
            {"PK", "61"},  {"GK", "01"},   {"GT", "1"},   {"ZWK", "0120"}, {"REGON", "000000001"}, {"REGON_2", "00001"}};
        for (const auto& p : pola)
            m.FieldByName(QString::fromLatin1(p.first)).SetValue(p.second);
        m.Post();
        // Mail starts switched off ("N"). The tests that send mail call Parametry again with "T"
        // and the port the test server really got.
        Parametry(QStringLiteral("123456785"), QStringLiteral("N"), 25);
        // "cel" is the target, "prog" holds the stub program, and "data2" is the sibling whose
        // name merely begins like "data". The first four become the program's own folders below,
        // so they are refused as targets.
        for (const char* k : {"main", "data", "arch", "temp", "cel", "data2", "prog"})
            QDir(folder.path()).mkpath(QString::fromLatin1(k));
        konf.PathMain = Sciezka("main");
        konf.PathData = Sciezka("data");
        konf.PathArch = Sciezka("arch");
        konf.PathTemp = Sciezka("temp");
        konf.PlikIni = folder.filePath(QStringLiteral("teravo.ini"));
        konf.PathFTP = QStringLiteral("/repozytorium/gmina");
        qputenv("WENDRAL_WININI", folder.filePath(QStringLiteral("win.ini")).toUtf8());
        UstawKonfiguracjeSzkieletu(&konf);
        UstawBazeUprawnien(Baza());
        // Without this row the user would not hold every unit.
        testdb::insertRow(Baza(), QStringLiteral("RIGHTS"), {"UserID", "Grupa", "Opcja", "Val1"},
                          {"ADM", "Uprawnienia", "Wszystkie QV", "Tak"});
        UstawBiezacegoUzytkownika(QStringLiteral("ADM"), QStringLiteral("adm"));
        Jednostka(1, QStringLiteral("Szkoła Podstawowa nr 1"), QStringLiteral("00001"));
        // The && stops at the first module that fails, so the later ones are then not created and
        // moduly stays false.
        moduly = UtworzModulArch() && UtworzModulArch_ZN() && UtworzModulArchX() && UtworzModulPoczta();
    }
    ~StanowiskoEksportu()
    {
        // Modules go in the reverse order of their creation, while the connection and the
        // configuration are still in place. Freeing has to cope with a module that is already
        // gone, because openerNeedsRight ends with three of them freed by the opener.
        ZwolnijModulPoczta();
        ZwolnijModulArchX();
        ZwolnijModulArch_ZN();
        ZwolnijModulArch();
        // The password store is not part of the temporary folder, so a password a mail test put
        // there is overwritten with an empty one. The key is built from the INI path, which
        // differs from fixture to fixture.
        ZapiszHasloSerwera(TFrmParam::KluczHaslaPoczty(konf.PlikIni), QString());
        UstawBiezacegoUzytkownika({}, {});
        UstawBazeUprawnien(nullptr);
        // The framework must let go of the pointer before konf is destroyed, which happens right
        // after this body.
        UstawKonfiguracjeSzkieletu(nullptr);
        qunsetenv("WENDRAL_WININI");
        // qgetenv gives a null array for a variable that was not set and an empty, non-null one
        // for a variable set to nothing. The two are restored differently, so later tests find the
        // environment exactly as it was.
        if (xdgDataHome.isNull())
            qunsetenv("XDG_DATA_HOME");
        else
            qputenv("XDG_DATA_HOME", xdgDataHome);
    }

    db::Connection* Baza() const { return s.Baza(); }
    QString Sciezka(const char* nazwa) const { return folder.filePath(QString::fromLatin1(nazwa)); }

    // The PARAMS row: the supervising unit's REGON and the mail settings.
    void Parametry(const QString& regon, const QString& isPost, int port)
    {
        // The old row is deleted first, so the table holds one row however often a test calls
        // this. Call it before the wizard is created: the sender address on the e-mail page comes
        // from here.
        Baza()->exec(QStringLiteral("DELETE FROM PARAMS"));
        testdb::insertRow(Baza(), QStringLiteral("PARAMS"),
                          {"idvek", "typvek", "regon", "wk", "pk", "gk", "gt", "IsPost", "SMTP", "SMTPport", "UserId", "MailAdr"},
                          {1, "G", regon, "12", "61", "01", "1", isPost, "127.0.0.1", QString::number(port), kKonto,
                           "gmina@example.org"});
    }

    void Jednostka(int idQv, const QString& nazwa, const QString& regon2)
    {
        // The REGON is eight zeros followed by the unit's number, so unit 1 gets 000000001, the
        // same value the fixture puts into MemMain. A number of two digits would give ten
        // characters.
        testdb::insertRow(Baza(), QStringLiteral("QVOBS"),
                          {"ROK", "OKRES", "OKRES2", "ID_QV", "ID_VEK", "REGON", "REGON_2", "NAZWA", "TYP_QV"},
                          {"12", "4", 0, idQv, 1, QStringLiteral("00000000%1").arg(idQv), regon2, nazwa, "J"});
    }

    // A report takes two rows with the same keys: the report itself and its entry in QVSPRAWAKT.
    // Approval is only the date in DATAZAK: 20 January 2013 for an approved report, null for an
    // open one. The second row is the same in both cases.
    void Sprawozdanie(int idSpraw, int idQv, const QString& typ, bool zatwierdzone, int podtyp = 0)
    {
        testdb::insertRow(Baza(), QStringLiteral("QVSPRAWOZD"),
                          {"IDSPRAW", "ID_QV", "ID_VEK", "ROK", "OKRES", "OKRES2", "TYPSPR", "PODTYP", "WERSJA", "DATAZAK", "CZAST"},
                          {idSpraw, idQv, 1, "12", "4", 0, typ, podtyp, 1,
                           zatwierdzone ? QVariant(QDate(2013, 1, 20)) : QVariant(), 0});
        testdb::insertRow(Baza(), QStringLiteral("QVSPRAWAKT"),
                          {"ID_QV", "ID_VEK", "ROK", "OKRES", "OKRES2", "TYPSPR", "PODTYP", "WERSJA", "IDSPRAW", "PRZEKAZ", "CZAST"},
                          {idQv, 1, "12", "4", 0, typ, podtyp, 1, idSpraw, "1", 0});
    }

    // Rb-27S and Rb-28S approved, an Rb-Z still open.
    void TrzySprawozdania()
    {
        // Report 103 is the control: it is listed in the same period but not approved, so a
        // correct shipment of everything marks "101,102" and leaves 103 alone.
        Sprawozdanie(101, 1, QStringLiteral("D"), true);
        Sprawozdanie(102, 1, QStringLiteral("W"), true);
        Sprawozdanie(103, 1, QStringLiteral("Z"), false);
    }

    // Everything a shipment may write.
    QStringList Stan() const
    {
        // Events, their links to reports and the sending dates are read in a fixed order, so two
        // snapshots can be compared as plain lists. Equal lists before and after a run mean that
        // nothing was recorded, changed or removed.
        return testdb::rows(Baza(), QStringLiteral("SELECT ID_ZD, TYP FROM ZDARZEN ORDER BY ID_ZD")) +
               testdb::rows(Baza(), QStringLiteral("SELECT ID_ZD, IDSPRAWOZD FROM ZDARZSPR ORDER BY ID_ZD, IDSPRAWOZD")) +
               testdb::rows(Baza(), QStringLiteral("SELECT IDSPRAW, DATAWYSLANIA FROM QVSPRAWOZD ORDER BY IDSPRAW"));
    }
    QStringList Wyslane() const
    {
        // The sending date is the mark of a sent report; the tests compare the result as text such
        // as "101,102".
        return testdb::rows(Baza(), QStringLiteral("SELECT IDSPRAW FROM QVSPRAWOZD WHERE DATAWYSLANIA IS NOT NULL ORDER BY IDSPRAW"));
    }
    int Zdarzenia() const { return testdb::rows(Baza(), QStringLiteral("SELECT ID_ZD FROM ZDARZEN")).size(); }

    // The mail server's certificate trusted through the CA file of the INI.
    void ZaufajSerwerowiPoczty(const serwer_smtp::Certyfikat& cert)
    {
        // The entry is written when SetText runs, so file, section and entry must be set before
        // it. Without this CA file the client has no reason to trust the certificate the test made
        // for itself.
        TProfile p;
        p.SetFileName(konf.PlikIni);
        p.SetSection(QStringLiteral("configQV"));
        p.SetEntry(QStringLiteral("PocztaCA"));
        p.SetText(cert.cert());
    }
    QString Ini(const QString& sekcja, const QString& wpis) const
    {
        // A new profile object is used for each read, so the value comes from the file as the
        // wizard left it.
        TProfile p;
        p.SetFileName(konf.PlikIni);
        p.SetSection(sekcja);
        p.SetEntry(wpis);
        return p.Text();
    }
    void UstawIni(const QString& sekcja, const QString& wpis, const QString& wartosc) const
    {
        TProfile p;
        p.SetFileName(konf.PlikIni);
        p.SetSection(sekcja);
        p.SetEntry(wpis);
        p.SetText(wartosc);
    }
    QString OkresNazwa() const { return s.modul->MemMain()->FieldByName(QStringLiteral("OkresNazwa")).AsString(); }
};

// Page 0's choices; medium by its item's text.
void Opcje(TfrmWizEksportQV& w, int rodzajSpr, int rodzajEksp, const QString& medium)
{
    // The kind of export is set before the medium. With the outside program configured the wizard
    // opens with that group disabled and fixed to one unit, so the kind passed in is then ignored.
    w.rbRodzajSprawozdan[rodzajSpr]->setChecked(true);
    if (w.rgRodzajEksportu->isEnabled())
        w.rbRodzajEksportu[rodzajEksp]->setChecked(true);
    // click() is used instead of setChecked() because it emits clicked even for a button that is
    // already selected, as a clerk's click would. A text that matches no item leaves the medium
    // the wizard chose.
    for (QRadioButton* r : w.rbSposobWysylki)
        if (r->text() == medium)
            r->click();
}

int Strona(const TfrmWizEksportQV& w)
{
    // Returned as int because the page names are an enum of the wizard; callers cast the enum
    // value so that QCOMPARE gets two equal types.
    return w.wzrdEksport->currentIndex();
}

void Dalej(TfrmWizEksportQV& w)
{
    // A page that refuses its input keeps the index where it was, so callers check Strona
    // afterwards. On the summary page the same step starts the shipment, which is why many tests
    // call this once more at the end.
    w.wzrdEksport->KrokDalej();
}

// From page 0 to the summary over the folder page.
void DoPodsumowaniaPrzezKatalog(TfrmWizEksportQV& w, const QString& katalog)
{
    // QCOMPARE returns from this helper only. A wrong page marks the test as failed, but the
    // caller carries on with the wizard on that page.
    Dalej(w);
    QCOMPARE(Strona(w), int(TfrmWizEksportQV::Katalog));
    w.UstawWybranyKatalog(katalog);
    Dalej(w);
    QCOMPARE(Strona(w), int(TfrmWizEksportQV::Przeglad));
    Dalej(w);
    QCOMPARE(Strona(w), int(TfrmWizEksportQV::Wysylka));
}

// All the basic reports sent to the folder "cel": the shipment a repeat finds.
void WyslijWszystkieDoKatalogu(StanowiskoEksportu& st)
{
    // The wizard lives only inside this function, so the next one starts fresh. The caller needs a
    // ScriptedResponder in place, since the shipment ends with messages. The BeSTi@ copies are
    // left out because only the stored event and the archive matter here.
    TfrmWizEksportQV w;
    w.cbBestia->setChecked(false);
    Opcje(w, Podstawowe, Calosc, QStringLiteral("Dyskietka"));
    DoPodsumowaniaPrzezKatalog(w, st.Sciezka("cel"));
    Dalej(w);
}

QString Czlon(const QString& nazwaArchiwum, const QString& litera)
{
    // The member's name in a BeSTi@ folder: the letter for the archive's, the rest in lower case.
    const QString nazwa = litera + nazwaArchiwum.mid(1, nazwaArchiwum.size() - 4) + QStringLiteral("DBF");
    return nazwa.left(1) + nazwa.mid(1).toLower();
}

// An outside program that notes its arguments, its working folder, the list file's bytes and
// whether the copy the list names is there.
QString ProgramZastepczy(const QString& katalog)
{
    const QString sciezka = QDir(katalog).filePath(QStringLiteral("repo.sh"));
    QFile f(sciezka);
    f.open(QIODevice::WriteOnly);
    // The script writes its findings beside itself, found through $0, so it does not depend on the
    // working folder it is there to report. The copy is looked for while the script runs, because
    // the wizard deletes it afterwards. The path is the second field of the list line, with the
    // carriage return cut off, or the file test would never match. The exit code 3 shows that a
    // non-zero result does not fail the shipment.
    f.write("#!/bin/sh\n"
            "d=$(dirname \"$0\")\n"
            "printf '%s\\n' \"$@\" > \"$d/args.txt\"\n"
            "pwd > \"$d/pwd.txt\"\n"
            "cat \"$2\" > \"$d/lista.txt\"\n"
            "kopia=$(cut -d'|' -f2 \"$2\" | tr -d '\\r')\n"
            "if [ -f \"$kopia\" ]; then echo tak > \"$d/kopia.txt\"; fi\n"
            "exit 3\n");
    // Closing flushes the text and releases the file; a file still open for writing may be refused
    // when it is run.
    f.close();
    // A file written by QFile is not executable by default, and without the execute right the
    // program could not be started.
    f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return sciezka;
}

QByteArray Zawartosc(const QString& sciezka)
{
    // A file that is missing gives an empty array, so a comparison fails with readable values. A
    // missing file and an empty one look the same here.
    QFile f(sciezka);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QStringList NazwyZalacznikow(const QJsonObject& w)
{
    // The names keep the order of the message. A message without an attachments entry gives an
    // empty list, because value() on a missing key converts to an empty array.
    QStringList l;
    for (const QJsonValue& v : w.value(QStringLiteral("attachments")).toArray())
        l << v.toObject().value(QStringLiteral("name")).toString();
    return l;
}

} // namespace tst_export_wizard

using namespace tst_export_wizard;

// Qt Test runs each private slot as a test, and a slot ending in _data supplies the rows for the
// one it is named after. A Q_OBJECT class in a .cpp file also needs the .moc include at the end.
class TestExportWizard : public QObject {
    Q_OBJECT

    // The mail server's certificate: the account's password goes only over TLS.
    serwer_smtp::Certyfikat m_cert;

private slots:
    void initTestCase()
    {
        testkeyring::BezMagazynuPozaSesja();
        // The certificate is made once and shared by the mail tests. If this fails, Qt Test runs
        // none of the test functions.
        QVERIFY(m_cert.Utworz());
    }

    // The program's folders: the folder itself or one under it, canonical and without regard to
    // case; a sibling whose name only begins the same is not inside.
    void programFolders()
    {
        QTemporaryDir d;
        const QString data = d.filePath(QStringLiteral("data"));
        QDir().mkpath(data + QStringLiteral("/sub"));
        QDir().mkpath(d.filePath(QStringLiteral("data2")));
        // The link gives a second path to the data folder; a comparison of the written paths alone
        // would let it through as a target.
        QFile::link(data, d.filePath(QStringLiteral("dowiazanie")));
        // Three cases are easy to break. "data2" starts with the characters of "data", so a plain
        // prefix test would call it inside. "DATA/sub" need not exist on a case-sensitive disk and
        // still counts as inside. The parent folder contains the data folder but is not inside it,
        // and an empty path is inside nothing.
        const struct {
            QString folder;
            bool wewnatrz;
        } przypadki[] = {
            {data, true},
            {data + QStringLiteral("/sub"), true},
            {data + QStringLiteral("/sub/../sub/"), true},
            {d.filePath(QStringLiteral("DATA/sub")), true},
            {d.filePath(QStringLiteral("dowiazanie/sub")), true},
            {d.filePath(QStringLiteral("data2")), false},
            {d.path(), false},
            {QString(), false},
        };
        for (const auto& p : przypadki)
            QVERIFY2(KatalogWewnatrz(p.folder, data) == p.wewnatrz, qPrintable(p.folder));

        // The flags are given by hand so that each verdict can be reached without a real drive.
        // With the same good flags data2 passes and data is refused, so being a program folder
        // outweighs a good medium.
        TNosnikKatalogu dobry{true, true, false};
        QCOMPARE(OcenKatalog(d.filePath(QStringLiteral("data2")), {data}, dobry), OcenaKatalogu::Dobry);
        QCOMPARE(OcenKatalog(data, {data}, dobry), OcenaKatalogu::KatalogProgramu);
        // Writing is impossible in both of the next two checks; the third flag alone decides
        // whether the verdict is the CD drive or a folder that cannot be reached.
        QCOMPARE(OcenKatalog(d.filePath(QStringLiteral("data2")), {data}, TNosnikKatalogu{true, false, true}),
                 OcenaKatalogu::NapedCD);
        QCOMPARE(OcenKatalog(d.filePath(QStringLiteral("data2")), {data}, TNosnikKatalogu{true, false, false}),
                 OcenaKatalogu::Niedostepny);
        // A value-initialised TNosnikKatalogu has all flags false: a folder that does not exist is
        // unreachable.
        QCOMPARE(OcenKatalog(d.filePath(QStringLiteral("brak")), {data}, TNosnikKatalogu{}), OcenaKatalogu::Niedostepny);
        // The file system's own answer for a folder that is there and writable.
        const TNosnikKatalogu n = ZbadajNosnik(d.filePath(QStringLiteral("data2")));
        QVERIFY(n.istnieje && n.zapisywalny && !n.tylkoDoOdczytu);
    }

    // The outside-program switch fixes the kind of export to one unit and hides the BeSTi@ box;
    // "Dyskietka" enables the kind again. Without it the media are the two others, the first
    // selected.
    void outsideProgramSwitch_data() { testdb::addEngineRows(); }
    // Each engine gets its own row, and an engine that is not available on the machine is skipped,
    // not failed.
    void outsideProgramSwitch()
    {
        QFETCH(QString, engine);
        TESTDB_SKIP_UNAVAILABLE(engine);
        StanowiskoEksportu st(engine);
        QVERIFY(st.moduly);
        {
            // This wizard is closed by the end of the block, before the configuration changes. The
            // list of media is built when a wizard is created, so the switch shows only in the
            // second one.
            TfrmWizEksportQV w;
            QCOMPARE(w.objectName(), QStringLiteral("fmWizEksportQV"));
            QCOMPARE(w.windowTitle(), QStringLiteral("Eksport danych"));
            QCOMPARE(w.rbSposobWysylki.size(), 2);
            QCOMPARE(w.rbSposobWysylki[0]->text(), QStringLiteral("Dyskietka"));
            QVERIFY(w.rbSposobWysylki[0]->isChecked());
            QVERIFY(w.rgRodzajEksportu->isEnabled());
            QVERIFY(w.rbRodzajEksportu[Calosc]->isChecked());
            // The wizard is never shown in this test, so isVisible() would be false for every
            // control. isHidden() tells whether the box was hidden explicitly.
            QVERIFY(!w.cbBestia->isHidden() && w.cbBestia->isChecked());
        }
        st.konf.EksportFTP = true;
        // The program only has to be named for the third medium to appear; no shipment is started
        // here, so it is never run.
        st.konf.ProgFTP = QStringLiteral("/usr/bin/true");
        TfrmWizEksportQV w;
        QCOMPARE(w.rbSposobWysylki.size(), 3);
        QCOMPARE(w.rbSposobWysylki[2]->text(), QStringLiteral("Serwer FTP"));
        QVERIFY(w.rbSposobWysylki[2]->isChecked());
        QVERIFY(w.rbRodzajEksportu[WybranaQV]->isChecked());
        QVERIFY(!w.rgRodzajEksportu->isEnabled());
        QVERIFY(w.cbBestia->isHidden() && !w.cbBestia->isChecked());
        // The kind follows the medium in both directions: going to the folder frees it, coming
        // back to the server locks it again.
        w.rbSposobWysylki[0]->click();
        QVERIFY(w.rgRodzajEksportu->isEnabled());
        w.rbSposobWysylki[2]->click();
        QVERIFY(!w.rgRodzajEksportu->isEnabled());
    }

    // The folder page keeps the clerk on a program folder, a read-only target and a folder that
    // cannot be written; a sibling of the data folder passes. Back from the review goes to it.
    void folderPage_data() { testdb::addEngineRows(); }
    void folderPage()
    {
        QFETCH(QString, engine);
        TESTDB_SKIP_UNAVAILABLE(engine);
        StanowiskoEksportu st(engine);
        QVERIFY(st.moduly);
        st.TrzySprawozdania();
        ScriptedResponder odpowiedzi;
        TfrmWizEksportQV w;
        bool tylkoDoOdczytu = false;
        // The probe keeps the real answer of the file system and replaces only the read-only flag.
        // The variable is captured by reference, so the test can switch the flag between steps on
        // the same wizard.
        w.UstawSonde([&](const QString& f) {
            TNosnikKatalogu n = ZbadajNosnik(f);
            n.tylkoDoOdczytu = tylkoDoOdczytu;
            return n;
        });
        Opcje(w, Podstawowe, Calosc, QStringLiteral("Dyskietka"));
        Dalej(w);
        QCOMPARE(Strona(w), int(TfrmWizEksportQV::Katalog));
        // Reaching the folder page already fixes the file name, taken from the archive module for
        // kind 0.
        QCOMPARE(w.NazwaPliku(), dtmArchQV->NazwaArchiwum(0));

        // A folder below the data folder is used, not the folder itself, so the check has to look
        // at the whole path. It must exist, or it could be refused for being out of reach.
        QDir().mkpath(st.Sciezka("data") + QStringLiteral("/pod"));
        w.UstawWybranyKatalog(st.Sciezka("data") + QStringLiteral("/pod"));
        Dalej(w);
        QCOMPARE(Strona(w), int(TfrmWizEksportQV::Katalog));
        QCOMPARE(odpowiedzi.texts().value(0), QStringLiteral("Jako miejsce do zapisu docelowego wybrałeś jeden z katalogów programu\n"
                                                             " Zapis danych w tym miejscu nie jest możliwy!"));
        // The temporary folder is protected too, and the text for it is not repeated; the count
        // shows that one more message came.
        w.UstawWybranyKatalog(st.Sciezka("temp"));
        Dalej(w);
        QCOMPARE(Strona(w), int(TfrmWizEksportQV::Katalog));
        QCOMPARE(odpowiedzi.count(), 2);

        // data2 is writable in truth, so the flag alone causes this refusal, and the text is the
        // one about the CD drive.
        tylkoDoOdczytu = true;
        w.UstawWybranyKatalog(st.Sciezka("data2"));
        Dalej(w);
        QCOMPARE(Strona(w), int(TfrmWizEksportQV::Katalog));
        QCOMPARE(odpowiedzi.last().tekst,
                 QStringLiteral("Jako dysk docelowy wybrałeś napęd CD-ROM\nZapis archiwum na tym dysku nie jest możliwy!"));
        tylkoDoOdczytu = false;

        // The same folder is chosen again with the flag off. That it now passes proves the last
        // refusal came from the flag and not from its name, which begins like the data folder's.
        w.UstawWybranyKatalog(st.Sciezka("data2"));
        Dalej(w);
        QCOMPARE(Strona(w), int(TfrmWizEksportQV::Przeglad));
        QCOMPARE(w.KatalogDocelowyWysylki(), st.Sciezka("data2"));
        // Still three, one for each refusal: a good folder is accepted without a message.
        QCOMPARE(odpowiedzi.count(), 3);
        QVERIFY(w.lblBrakSprawozdan->isHidden());
        QVERIFY(w.btnNext->isEnabled());
        // From the folder page a second step back leads to the options, since this road has no
        // page between them. On the road of a repeat it leads to the list of shipments.
        w.wzrdEksport->KrokWstecz();
        QCOMPARE(Strona(w), int(TfrmWizEksportQV::Katalog));
        w.wzrdEksport->KrokWstecz();
        QCOMPARE(Strona(w), int(TfrmWizEksportQV::Opcje));
    }

    // The e-mail page refuses an address without "@"; the review list without reports shows its
    // label and disables the forward button.
    void mailPageAndEmptyReview_data() { testdb::addEngineRows(); }
    void mailPageAndEmptyReview()
    {
        QFETCH(QString, engine);
        TESTDB_SKIP_UNAVAILABLE(engine);
        StanowiskoEksportu st(engine);
        QVERIFY(st.moduly);
        // The recipient's address on the page is taken from this table. No reports are inserted in
        // this test, which is what makes the review empty later.
        testdb::insertRow(st.Baza(), QStringLiteral("ODBIORCA"), {"EMAIL"}, {"rio@example.org"});
        ScriptedResponder odpowiedzi;
        TfrmWizEksportQV w;
        Opcje(w, Podstawowe, Calosc, QStringLiteral("Poczta internetowa"));
        Dalej(w);
        QCOMPARE(Strona(w), int(TfrmWizEksportQV::Poczta));
        QCOMPARE(w.edDo->text(), QStringLiteral("rio@example.org"));
        QCOMPARE(w.edOd->text(), QStringLiteral("gmina@example.org"));
        QCOMPARE(w.edZalacznik->text(), w.NazwaPliku());
        // Only the plain subject is shown on the page; the message that is sent has the file name
        // in front of it. Mail is switched off in this fixture, and still the page can be filled
        // in: the switch counts only when sending.
        QCOMPARE(w.edTemat->text(), QStringLiteral("TessarynSystem"));
        QCOMPARE(w.memTresc->toPlainText(), QStringLiteral("Pliki z danymi ze sprawozdań kwartalnych"));
        w.edDo->setText(QStringLiteral("abc"));
        Dalej(w);
        QCOMPARE(Strona(w), int(TfrmWizEksportQV::Poczta));
        QCOMPARE(odpowiedzi.texts(), QStringList{QStringLiteral("Niepoprawny adres odbiorcy")});
        // The refused address is cleared, so the test has to type a whole new one before it can go
        // on.
        QVERIFY(w.edDo->text().isEmpty());
        w.edDo->setText(QStringLiteral("rio@example.org"));
        Dalej(w);
        QCOMPARE(Strona(w), int(TfrmWizEksportQV::Przeglad));
        QVERIFY(!w.lblBrakSprawozdan->isHidden());
        QCOMPARE(w.lblBrakSprawozdan->text(), QStringLiteral("Brak sprawozdań do wysłania !"));
        QVERIFY(!w.btnNext->isEnabled());
        // On the review page the button keeps its forward text even while disabled.
        QCOMPARE(w.btnNext->text(), QStringLiteral("&Dalej >>"));
    }

    // The summaries: medium, the kind of reports line (none for the public-debt kinds), the kind
    // of export, the file name and, for a public-debt REGON that is not nine characters, the
    // warning.
    void summaries_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<int>("rodzaj");
        QTest::addColumn<QString>("regon");
        QTest::addColumn<QString>("linia");
        QTest::addColumn<bool>("ostrzezenie");
        // The engine rows are written out here because each engine is crossed with the cases of
        // this test. The expected line carries its own line break, so an empty string stands for
        // no line at all, not for a blank one.
        for (const char* e : {"sqlite", "firebird"}) {
            const QString n = QString::fromLatin1(e);
            QTest::newRow(qPrintable(n + "/basic")) << n << int(Podstawowe) << "123456785" << "Sprawozdania podstawowe\n" << false;
            QTest::newRow(qPrintable(n + "/prb")) << n << int(PrbZip) << "123456785" << "" << false;
            // The REGON here has five characters where nine are needed. It is paired only with a
            // public-debt kind, since the warning belongs to those.
            QTest::newRow(qPrintable(n + "/prb bad regon")) << n << int(PrbZip) << "12345" << "" << true;
        }
    }
    void summaries()
    {
        QFETCH(QString, engine);
        QFETCH(int, rodzaj);
        QFETCH(QString, regon);
        QFETCH(QString, linia);
        QFETCH(bool, ostrzezenie);
        TESTDB_SKIP_UNAVAILABLE(engine);
        StanowiskoEksportu st(engine);
        QVERIFY(st.moduly);
        // The case's REGON replaces the fixture's before the wizard is created.
        st.Parametry(regon, QStringLiteral("N"), 25);
        st.TrzySprawozdania();
        // The public-debt kinds need an approved report of their own; with none, the review would
        // disable the forward button and the summary could not be reached.
        st.Sprawozdanie(201, 1, QStringLiteral("PRBN"), true);
        ScriptedResponder odpowiedzi;
        TfrmWizEksportQV w;
        Opcje(w, rodzaj, Calosc, QStringLiteral("Dyskietka"));
        DoPodsumowaniaPrzezKatalog(w, st.Sciezka("cel"));
        // The text is compared whole, so the order of the lines is part of the check. For the
        // basic kind it reads folder, kind of reports, kind of export, file name; the warning,
        // when due, comes last.
        const QString oczekiwane = QStringLiteral("Wysyłka na dyskietkę do katalogu: ") + st.Sciezka("cel") + u'\n' + linia +
                                   QStringLiteral("Wysyłka wszystkich zatwierdzonych sprawozdań\nNazwa wysyłanego pliku: ") +
                                   w.NazwaPliku() +
                                   (ostrzezenie ? QStringLiteral("\nUWAGA!\nBrak poprawnego REGONU. Zamiast numeru REGON w nazwach "
                                                                 "plików znajdą się kody GUS. Mogą wystąpić problemy z importem pliku.")
                                                : QString());
        QCOMPARE(w.memPodsumowanie->toPlainText(), oczekiwane);
        // A poor REGON is told of only in the summary; it neither stops the clerk nor raises a
        // message.
        QCOMPARE(odpowiedzi.count(), 0);
    }

    // Basic reports, all, to a folder: the archive in the target and in PathArch, the three
    // closing texts, the BeSTi@ copies under the folder the INI now names (by default beside the
    // data in the clerk's profile, never in the program's folder), the shipment stored.
    void folderDelivery_data() { testdb::addEngineRows(); }
    void folderDelivery()
    {
        QFETCH(QString, engine);
        TESTDB_SKIP_UNAVAILABLE(engine);
        StanowiskoEksportu st(engine);
        QVERIFY(st.moduly);
        st.TrzySprawozdania();
        ScriptedResponder odpowiedzi;
        TfrmWizEksportQV w;
        Opcje(w, Podstawowe, Calosc, QStringLiteral("Dyskietka"));
        DoPodsumowaniaPrzezKatalog(w, st.Sciezka("cel"));
        const QString nazwa = w.NazwaPliku();
        // The name is read before the shipment starts and used afterwards for every path that is
        // checked.
        QVERIFY(nazwa.startsWith(u'R') && nazwa.endsWith(QLatin1String(".ZIP")));
        Dalej(w);
        // After a good shipment the wizard closes itself as accepted; a failed or broken run does
        // not give this result.
        QCOMPARE(w.result(), int(QDialog::Accepted));

        QVERIFY(QFileInfo::exists(QDir(st.Sciezka("cel")).filePath(nazwa)));
        QVERIFY(QFileInfo::exists(QDir(st.Sciezka("arch")).filePath(nazwa)));
        // This default depends on XDG_DATA_HOME, which the fixture points into its own folder. The
        // check below also protects the real profile of whoever runs the tests: it fails if the
        // path lies elsewhere.
        const QString bestia = DomyslnyKatalogGlowny() + QStringLiteral("/Bestia");
        QVERIFY2(bestia.startsWith(st.Sciezka("profil") + u'/'), qPrintable(bestia));
        // The entry was not set beforehand, so the shipment itself wrote the default there.
        QCOMPARE(st.Ini(QStringLiteral("Eksport obcy"), QStringLiteral("BestiaDir")), bestia);
        QVERIFY(!QFileInfo::exists(st.Sciezka("main") + QStringLiteral("/Bestia")));
        // Exactly three messages in this order: the result with the target folder, the archival
        // copy, the BeSTi@ folder. Other tests rely on the order and read the first or second by
        // position.
        QCOMPARE(odpowiedzi.texts(),
                 (QStringList{QStringLiteral("Wysyłka powiodła się.\nSprawozdania zostały skopiowane do katalogu ") + st.Sciezka("cel") +
                                  u'\n',
                              QStringLiteral("Przeznaczone do wysłania sprawozdania, zostały dodatkowo skopiowane dla celów "
                                             "archiwizacyjnych w postaci skompresowanego pliku \"") +
                                  st.Sciezka("arch") + u'/' + nazwa +
                                  QStringLiteral("\". Plik należy skopiować na wybrany nośnik magnetyczny i przechowywać w "
                                                 "bezpiecznym miejscu."),
                              QStringLiteral("Sprawozdania zostały skopiowane do odpowiadających im podkatalogów katalogu ") + bestia}));
        // The path is built from the year, the period's name and the type of report, for example
        // 12, then "IV kwartał", then Rb-27S. The name is compared with a literal on the next
        // line, because the path alone would also match a wrong one.
        const QString okres = bestia + QStringLiteral("/12/") + st.OkresNazwa();
        QCOMPARE(st.OkresNazwa(), QStringLiteral("IV kwartał"));
        // Report letter D goes to Rb-27S and letter W to Rb-28S. If the file is missing, the
        // failure prints what the folder does hold.
        QVERIFY2(QFileInfo::exists(okres + QStringLiteral("/Rb-27S/") + Czlon(nazwa, QStringLiteral("D"))),
                 qPrintable(QDir(okres + QStringLiteral("/Rb-27S")).entryList().join(u',')));
        QVERIFY(QFileInfo::exists(okres + QStringLiteral("/Rb-28S/") + Czlon(nazwa, QStringLiteral("W"))));
        // Every type of the export list has its folder, with or without files.
        QVERIFY(QFileInfo(okres + QStringLiteral("/Rb-NWS")).isDir());
        // One event stands for the whole shipment, although two reports went with it.
        QCOMPARE(st.Zdarzenia(), 1);
        QCOMPARE(st.Wyslane().join(u','), QStringLiteral("101,102"));
    }

    // The BeSTi@ folder: BestiaDir, when set, wins and is made when missing; one that cannot be
    // made (a file stands in its path) or cannot be written gets the copy message and the failure,
    // nothing marked or logged, nothing in the target.
    void bestiaFolder_data()
    {
        QTest::addColumn<QString>("przypadek");
        QTest::newRow("set, made when missing") << "set";
        QTest::newRow("cannot be made") << "file";
        QTest::newRow("cannot be written") << "readonly";
    }
    void bestiaFolder()
    {
        QFETCH(QString, przypadek);
        // One engine is enough here: the cases differ only in what the file system does.
        StanowiskoEksportu st(QStringLiteral("sqlite"));
        QVERIFY(st.moduly);
        st.TrzySprawozdania();
        // Neither "wlasny" nor the folder below it exists, so the first case needs the whole path
        // to be made.
        QString bestia = st.Sciezka("wlasny") + QStringLiteral("/Bestia");
        // An empty file takes the place of the parent folder, so no folder can be made beneath it,
        // whatever the rights of the user. The block closes the file at its end.
        if (przypadek == QLatin1String("file")) {
            QFile plik(st.Sciezka("plik"));
            QVERIFY(plik.open(QIODevice::WriteOnly));
            bestia = st.Sciezka("plik") + QStringLiteral("/Bestia");
        }
        st.UstawIni(QStringLiteral("Eksport obcy"), QStringLiteral("BestiaDir"), bestia);
        ScriptedResponder odpowiedzi;
        TfrmWizEksportQV w;
        if (przypadek == QLatin1String("readonly"))
            w.UstawSonde([bestia](const QString& f) {
                // Only the answer for the BeSTi@ folder is changed. The target page uses the same
                // probe and has to let "cel" pass, or the test would stop before the shipment.
                TNosnikKatalogu n = ZbadajNosnik(f);
                if (f == bestia)
                    n.zapisywalny = false;
                return n;
            });
        Opcje(w, Podstawowe, Calosc, QStringLiteral("Dyskietka"));
        DoPodsumowaniaPrzezKatalog(w, st.Sciezka("cel"));
        const QString nazwa = w.NazwaPliku();
        Dalej(w);
        if (przypadek == QLatin1String("set")) {
            QCOMPARE(w.result(), int(QDialog::Accepted));
            QCOMPARE(odpowiedzi.texts().last(),
                     QStringLiteral("Sprawozdania zostały skopiowane do odpowiadających im podkatalogów katalogu ") + bestia);
            QVERIFY(QFileInfo::exists(bestia + QStringLiteral("/12/") + st.OkresNazwa() + QStringLiteral("/Rb-27S/") +
                                      Czlon(nazwa, QStringLiteral("D"))));
            // A folder set in the INI replaces the default one; the default must not be made
            // beside it.
            QVERIFY(!QFileInfo::exists(DomyslnyKatalogGlowny() + QStringLiteral("/Bestia")));
            QCOMPARE(st.Zdarzenia(), 1);
            return;
        }
        // The message names the BeSTi@ folder, not the target, so the clerk learns which of the
        // two failed. The archive must not be in the target either, since the shipment as a whole
        // counts as failed.
        QCOMPARE(odpowiedzi.texts(), (QStringList{KomunikatKopiowania(bestia), QStringLiteral("Wysyłka nie powiodła się")}));
        QVERIFY(!QFileInfo::exists(QDir(st.Sciezka("cel")).filePath(nazwa)));
        QCOMPARE(st.Zdarzenia(), 0);
        QCOMPARE(st.Wyslane(), QStringList());
    }

    // A target that is gone by the time of the copy: the copy message and the failure, nothing
    // marked or logged; the archival copy may stay.
    void failingCopyMarksNothing_data() { testdb::addEngineRows(); }
    void failingCopyMarksNothing()
    {
        QFETCH(QString, engine);
        TESTDB_SKIP_UNAVAILABLE(engine);
        StanowiskoEksportu st(engine);
        QVERIFY(st.moduly);
        st.TrzySprawozdania();
        // The snapshot is taken after the reports are inserted, so any difference later comes from
        // the shipment.
        const QStringList przed = st.Stan();
        ScriptedResponder odpowiedzi;
        TfrmWizEksportQV w;
        // With the BeSTi@ copies off, the target is the only folder outside the program that can
        // make this run fail.
        w.cbBestia->setChecked(false);
        Opcje(w, Podstawowe, Calosc, QStringLiteral("Dyskietka"));
        DoPodsumowaniaPrzezKatalog(w, st.Sciezka("cel"));
        // The folder was good when its page checked it and is removed only after the summary is
        // reached. The copy itself must notice, because the earlier check no longer holds.
        QVERIFY(QDir(st.Sciezka("cel")).removeRecursively());
        Dalej(w);
        QCOMPARE(odpowiedzi.texts(), (QStringList{KomunikatKopiowania(st.Sciezka("cel")), kNieudana}));
        QCOMPARE(st.Stan(), przed);
        // After a failure the module must not go on reporting a shipment.
        QVERIFY(!dtmArchQV->Wysylka());
    }

    // An error the run does not catch (the export types' table is gone): the error reporter, no
    // closing texts, nothing stored, the wizard open with its buttons enabled.
    void uncaughtErrorLeavesWizardOpen_data() { testdb::addEngineRows(); }
    void uncaughtErrorLeavesWizardOpen()
    {
        QFETCH(QString, engine);
        TESTDB_SKIP_UNAVAILABLE(engine);
        StanowiskoEksportu st(engine);
        QVERIFY(st.moduly);
        st.TrzySprawozdania();
        const QStringList przed = st.Stan();
        // The log is captured here in place of scripted answers, because the error goes to the
        // reporter and not into the wizard's own messages.
        LogCapture log;
        TfrmWizEksportQV w;
        Opcje(w, Podstawowe, Calosc, QStringLiteral("Dyskietka"));
        DoPodsumowaniaPrzezKatalog(w, st.Sciezka("cel"));
        // The table is dropped only once the summary is reached, so the pages before it work and
        // the error arises inside the run.
        st.Baza()->exec(QStringLiteral("DROP TABLE S_TYPSPREXP"));
        Dalej(w);
        // Rejected is also the value a dialog has before it is closed, so together with the
        // enabled buttons this says that the wizard is still open for another try.
        QCOMPARE(w.result(), int(QDialog::Rejected));
        QVERIFY(w.btnNext->isEnabled() && w.btnBack->isEnabled() && w.btnCancel->isEnabled());
        QCOMPARE(log.boxes().count(), 1);
        // The log has to name the method that failed, so that the cause can be traced from a
        // clerk's report.
        QVERIFY(log.log().contains(QStringLiteral("TfrmWizEksportQV.WykonajWysylke")));
        QCOMPARE(st.Stan(), przed);
        QVERIFY(!dtmArchQV->Wysylka());
    }

    // The outside program gets "1", the list file and "1" in its own folder; the list names the
    // copy in a folder of PathArch; afterwards the copy, its folder and the list are gone. A
    // program that is not there fails the shipment.
    void outsideProgram_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<bool>("jest");
        // The missing program shares every step with the good one up to the run, so the two cases
        // differ in nothing but the file.
        for (const char* e : {"sqlite", "firebird"}) {
            QTest::newRow(qPrintable(QString::fromLatin1(e) + "/program")) << QString::fromLatin1(e) << true;
            QTest::newRow(qPrintable(QString::fromLatin1(e) + "/missing")) << QString::fromLatin1(e) << false;
        }
    }
    void outsideProgram()
    {
        QFETCH(QString, engine);
        QFETCH(bool, jest);
        TESTDB_SKIP_UNAVAILABLE(engine);
        StanowiskoEksportu st(engine);
        QVERIFY(st.moduly);
        st.TrzySprawozdania();
        const QString prog = st.Sciezka("prog");
        // Both settings must be in place before the wizard is created, since that is when it
        // decides whether to offer this medium.
        st.konf.EksportFTP = true;
        st.konf.ProgFTP = jest ? ProgramZastepczy(prog) : QDir(prog).filePath(QStringLiteral("brak.sh"));
        const QStringList przed = st.Stan();
        ScriptedResponder odpowiedzi;
        TfrmWizEksportQV w;
        Opcje(w, Podstawowe, WybranaQV, QStringLiteral("Serwer FTP"));
        Dalej(w);
        // The kind is fixed to one unit, so the unit page comes first; the folder page is left
        // out, because the target is always PathArch on this road.
        QCOMPARE(Strona(w), int(TfrmWizEksportQV::WyborQV));
        Dalej(w);
        QCOMPARE(Strona(w), int(TfrmWizEksportQV::Przeglad));
        QCOMPARE(w.KatalogDocelowyWysylki(), st.Sciezka("arch"));
        Dalej(w);
        QVERIFY(w.memPodsumowanie->toPlainText().startsWith(QStringLiteral("Wysyłka na serwer FTP \n")));
        const QString nazwa = w.NazwaPliku();
        Dalej(w);

        // The copy's folder takes the archive's name up to the first dot, so R123.ZIP would lie in
        // a folder R123 under PathArch.
        const QString folderKopii = QDir(st.Sciezka("arch")).filePath(nazwa.left(nazwa.indexOf(u'.')));
        // These two checks stand before the branch on purpose: the copy and the list have to be
        // cleaned up even when the program could not be started.
        QVERIFY(!QFileInfo::exists(folderKopii));
        QVERIFY(QDir(st.Sciezka("temp")).entryList({QStringLiteral("*.log")}, QDir::Files).isEmpty());
        if (!jest) {
            // A program that is missing gives the failure text alone, without a cause before it.
            QCOMPARE(odpowiedzi.texts(), QStringList{kNieudana});
            QCOMPARE(st.Stan(), przed);
            return;
        }
        const QStringList args = QString::fromUtf8(Zawartosc(QDir(prog).filePath(QStringLiteral("args.txt")))).split(u'\n');
        // The script prints each argument on its own line. Three arguments end in three line
        // breaks, and splitting gives a fourth, empty part.
        QCOMPARE(args.size(), 4);
        QCOMPARE(args[0], QStringLiteral("1"));
        QCOMPARE(args[2], QStringLiteral("1"));
        QCOMPARE(QFileInfo(args[1]).absolutePath(), st.Sciezka("temp"));
        QVERIFY(args[1].endsWith(QLatin1String(".log")));
        // The shell may report the folder with its links resolved, so the expected path is
        // resolved as well; otherwise a temporary folder behind a link would fail the test.
        QCOMPARE(QString::fromUtf8(Zawartosc(QDir(prog).filePath(QStringLiteral("pwd.txt")))).trimmed(), QFileInfo(prog).canonicalFilePath());
        // One line: the repository path, a bar, the full path of the copy, then carriage return
        // and line feed. It is compared as bytes, so a change of line ending or encoding shows up.
        QCOMPARE(Zawartosc(QDir(prog).filePath(QStringLiteral("lista.txt"))),
                 (st.konf.PathFTP + u'|' + QDir(folderKopii).filePath(nazwa)).toUtf8() + "\r\n");
        // The copy is gone by now, so this note of the script is the only proof that it was there
        // during the run.
        QCOMPARE(Zawartosc(QDir(prog).filePath(QStringLiteral("kopia.txt"))), QByteArray("tak\n"));
        QCOMPARE(odpowiedzi.texts().value(0),
                 QStringLiteral("Wysyłka powiodła się.\nSprawozdania zostały skopiowane do katalogu ") + st.Sciezka("arch") + u'\n');
        // The archive directly in PathArch stays; only the second copy in its own folder is
        // removed.
        QVERIFY(QFileInfo::exists(QDir(st.Sciezka("arch")).filePath(nazwa)));
        QCOMPARE(st.Zdarzenia(), 1);
        QCOMPARE(st.Wyslane().join(u','), QStringLiteral("101,102"));
    }

    // E-mail of the partial reports D: one message with the package only, only the D report
    // marked, no event row. The PRB DBF kind: the ten loose files in one message.
    void mailDelivery_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<int>("rodzaj");
        // The three kinds differ in what they attach, mark and tell, and share the road up to the
        // sending.
        for (const char* e : {"sqlite", "firebird"}) {
            QTest::newRow(qPrintable(QString::fromLatin1(e) + "/partial D")) << QString::fromLatin1(e) << int(CzastkoweD);
            QTest::newRow(qPrintable(QString::fromLatin1(e) + "/PRB DBF")) << QString::fromLatin1(e) << int(PrbDbf);
            QTest::newRow(qPrintable(QString::fromLatin1(e) + "/basic")) << QString::fromLatin1(e) << int(Podstawowe);
        }
    }
    void mailDelivery()
    {
        QFETCH(QString, engine);
        QFETCH(int, rodzaj);
        TESTDB_SKIP_UNAVAILABLE(engine);
        // The server is started before the fixture's parameters are written, because its port is
        // known only then.
        serwer_smtp::Serwer serwer(QStringLiteral("offered"), kKonto, kHaslo, &m_cert);
        QVERIFY2(serwer.Gotowy(), qPrintable(serwer.Blad()));
        StanowiskoEksportu st(engine);
        QVERIFY(st.moduly);
        st.ZaufajSerwerowiPoczty(m_cert);
        st.Parametry(QStringLiteral("123456785"), QStringLiteral("T"), serwer.Port());
        // The wizard looks up the password under a key made from the INI path, so it must be
        // stored under that same key.
        QVERIFY(ZapiszHasloSerwera(TFrmParam::KluczHaslaPoczty(st.konf.PlikIni), kHaslo));
        st.TrzySprawozdania();
        // These two serve the PRB kind. They are present in the other cases as well, where they
        // must stay unmarked.
        st.Sprawozdanie(201, 1, QStringLiteral("PRBN"), true);
        st.Sprawozdanie(202, 1, QStringLiteral("PRBZ"), true);
        ScriptedResponder odpowiedzi;
        TfrmWizEksportQV w;
        Opcje(w, rodzaj, Calosc, QStringLiteral("Poczta internetowa"));
        Dalej(w);
        QCOMPARE(Strona(w), int(TfrmWizEksportQV::Poczta));
        w.edDo->setText(QStringLiteral("rio@example.org"));
        Dalej(w);
        QCOMPARE(Strona(w), int(TfrmWizEksportQV::Przeglad));
        QVERIFY(w.btnNext->isEnabled());
        Dalej(w);
        // Read before sending, because for the PRB DBF kind the name is another one after the run.
        const QString nazwa = w.NazwaPliku();
        Dalej(w);
        QCOMPARE(odpowiedzi.texts().value(0),
                 QStringLiteral("Wysyłka powiodła się.\nSprawozdania zostały wysłane pocztą internetową na adres rio@example.org\n"));

        const QList<QJsonObject> wiadomosci = serwer.Wiadomosci();
        // One message for the whole shipment, also when it carries ten files.
        QCOMPARE(wiadomosci.size(), 1);
        const QStringList zalaczniki = NazwyZalacznikow(wiadomosci[0]);
        QCOMPARE(wiadomosci[0].value(QStringLiteral("body")).toString(), QStringLiteral("Pliki z danymi ze sprawozdań kwartalnych"));
        if (rodzaj == CzastkoweD) {
            QCOMPARE(nazwa, QStringLiteral("sprawoQV124D.xml"));
            QCOMPARE(zalaczniki, QStringList{nazwa});
            // The subject is the attachment's name, a dash and the text from the page's subject
            // field.
            QCOMPARE(wiadomosci[0].value(QStringLiteral("subject")).toString(), nazwa + QStringLiteral(" - TessarynSystem"));
            // The Rb-28S report is approved too but has another letter, so it must stay unmarked.
            QCOMPARE(st.Wyslane().join(u','), QStringLiteral("101"));
            QCOMPARE(st.Zdarzenia(), 0);
            // No archival copy was made, so none is told of.
            QCOMPARE(odpowiedzi.count(), 1);
        } else if (rodzaj == PrbDbf) {
            // Each loose file is an attachment of its own. With no archival copy told of, the
            // success text is the only message.
            QCOMPARE(zalaczniki.size(), 10);
            QCOMPARE(odpowiedzi.count(), 1);
            QCOMPARE(st.Wyslane().join(u','), QStringLiteral("201,202"));
            QCOMPARE(st.Zdarzenia(), 1);
        } else {
            QCOMPARE(zalaczniki, QStringList{nazwa});
            QCOMPARE(wiadomosci[0].value(QStringLiteral("subject")).toString(), nazwa + QStringLiteral(" - TessarynSystem"));
            QCOMPARE(st.Wyslane().join(u','), QStringLiteral("101,102"));
            // A basic shipment by e-mail still makes the archival copy and the BeSTi@ copies, so
            // it tells of all three, as the delivery to a folder does.
            QCOMPARE(odpowiedzi.count(), 3);
        }
    }

    // A wrong password, a server without STARTTLS, or mail switched off: False, the cause, then
    // "Wysyłka nie powiodła się", nothing marked and no message accepted.
    void mailFailureMarksNothing_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<bool>("wylaczona");
        QTest::addColumn<bool>("tls");
        QTest::addColumn<QString>("przyczyna");
        // The flags are read as mail switched off, then server with encryption. The text for mail
        // switched off is taken from the module, the two others are written out with the server's
        // address at the end.
        for (const char* e : {"sqlite", "firebird"}) {
            QTest::newRow(qPrintable(QString::fromLatin1(e) + "/wrong password"))
                << QString::fromLatin1(e) << false << true << "Serwer poczty odrzucił nazwę konta lub hasło: 127.0.0.1";
            QTest::newRow(qPrintable(QString::fromLatin1(e) + "/no STARTTLS"))
                << QString::fromLatin1(e) << false << false
                << "Serwer poczty nie oferuje szyfrowania (STARTTLS), więc hasło nie zostanie wysłane: 127.0.0.1";
            QTest::newRow(qPrintable(QString::fromLatin1(e) + "/mail off"))
                << QString::fromLatin1(e) << true << true << TdtmPoczta::KomunikatPocztaWylaczona();
        }
    }
    void mailFailureMarksNothing()
    {
        QFETCH(QString, engine);
        QFETCH(bool, wylaczona);
        QFETCH(bool, tls);
        QFETCH(QString, przyczyna);
        TESTDB_SKIP_UNAVAILABLE(engine);
        // A server without a certificate cannot offer STARTTLS, which is all the second case
        // needs.
        serwer_smtp::Serwer serwer(QStringLiteral("offered"), kKonto, kHaslo, tls ? &m_cert : nullptr);
        QVERIFY2(serwer.Gotowy(), qPrintable(serwer.Blad()));
        StanowiskoEksportu st(engine);
        QVERIFY(st.moduly);
        st.ZaufajSerwerowiPoczty(m_cert);
        st.Parametry(QStringLiteral("123456785"), wylaczona ? QStringLiteral("N") : QStringLiteral("T"), serwer.Port());
        // The wrong password is stored in every case. Where encryption is missing or mail is off,
        // the cause shows that the run stopped before the password mattered.
        QVERIFY(ZapiszHasloSerwera(TFrmParam::KluczHaslaPoczty(st.konf.PlikIni), QStringLiteral("zle-haslo")));
        st.TrzySprawozdania();
        const QStringList przed = st.Stan();
        ScriptedResponder odpowiedzi;
        TfrmWizEksportQV w;
        w.cbBestia->setChecked(false);
        Opcje(w, Podstawowe, Calosc, QStringLiteral("Poczta internetowa"));
        Dalej(w);
        w.edDo->setText(QStringLiteral("rio@example.org"));
        Dalej(w);
        Dalej(w);
        QCOMPARE(Strona(w), int(TfrmWizEksportQV::Wysylka));
        // The run is called directly, since a step forward would not return its result.
        QVERIFY(!w.WykonajWysylke());
        // The cause comes first and the general failure second; swapped, the clerk would be told
        // why before or without knowing that, so the order is fixed here.
        QCOMPARE(odpowiedzi.texts(), (QStringList{przyczyna, kNieudana}));
        QCOMPARE(serwer.Wiadomosci().size(), 0);
        QCOMPARE(st.Stan(), przed);
    }

    // A repeat of the stored shipment: page 1 lists it with its reports, the folder gets the
    // archive again, and nothing new is stored.
    void repeatOfAShipment_data() { testdb::addEngineRows(); }
    void repeatOfAShipment()
    {
        QFETCH(QString, engine);
        TESTDB_SKIP_UNAVAILABLE(engine);
        StanowiskoEksportu st(engine);
        QVERIFY(st.moduly);
        st.TrzySprawozdania();
        ScriptedResponder odpowiedzi;
        WyslijWszystkieDoKatalogu(st);
        // The state after the first shipment is the reference: the repeat may send the file again
        // but must leave every row and date as they are.
        const QStringList po = st.Stan();
        QCOMPARE(st.Zdarzenia(), 1);
        const QString nazwa = dtmArchQV->NazwaArchiwum(0);
        // The file is removed so that finding it later proves the repeat made it again.
        QVERIFY(QFile::remove(QDir(st.Sciezka("cel")).filePath(nazwa)));
        // The first shipment's messages are dropped, so position 0 below belongs to the repeat.
        odpowiedzi.clear();

        TfrmWizEksportQV w;
        w.cbBestia->setChecked(false);
        Opcje(w, Podstawowe, 0, QStringLiteral("Dyskietka"));
        Dalej(w);
        QCOMPARE(Strona(w), int(TfrmWizEksportQV::Powtorka));
        // One stored shipment, and under it the two reports it carried; the open report is not
        // among them.
        QCOMPARE(w.GridWysylki->dataSet()->RecordCount(), 1);
        QCOMPARE(w.GridSprWysylki->dataSet()->RecordCount(), 2);
        Dalej(w);
        QCOMPARE(Strona(w), int(TfrmWizEksportQV::Katalog));
        // Back from the folder page leads to the page the clerk came from, here the list of
        // shipments and not the options.
        w.wzrdEksport->KrokWstecz();
        QCOMPARE(Strona(w), int(TfrmWizEksportQV::Powtorka));
        Dalej(w);
        w.UstawWybranyKatalog(st.Sciezka("cel"));
        Dalej(w);
        QCOMPARE(Strona(w), int(TfrmWizEksportQV::Przeglad));
        Dalej(w);
        QVERIFY(w.memPodsumowanie->toPlainText().contains(QStringLiteral("\nPowtórka poprzedniej wysyłki\n")));
        Dalej(w);
        // The first 22 characters are the sentence of 21 and its line break; the folder that
        // follows is left out of the comparison.
        QCOMPARE(odpowiedzi.texts().value(0).left(22), QStringLiteral("Wysyłka powiodła się.\n"));
        QVERIFY(QFileInfo::exists(QDir(st.Sciezka("cel")).filePath(nazwa)));
        QCOMPARE(st.Stan(), po);
    }

    // Every list of the wizard, on the page that shows it, is titled in words: no field name, no
    // title in capitals as a column name is written ("KWARTAŁ", "DATA"), each wide enough for its
    // title in the header's font.
    void listsTitledInWords_data() { testdb::addEngineRows(); }
    void listsTitledInWords()
    {
        QFETCH(QString, engine);
        TESTDB_SKIP_UNAVAILABLE(engine);
        StanowiskoEksportu st(engine);
        QVERIFY(st.moduly);
        st.TrzySprawozdania();
        ScriptedResponder odpowiedzi;
        // The repeat page lists earlier shipments, so one has to be stored before its lists can be
        // looked at.
        WyslijWszystkieDoKatalogu(st);
        QStringList uwagi;
        QStringList tytuly;
        // Remarks are collected and judged together at the end, so one run names every bad title.
        // A list that is hidden or empty fails at once, because nothing could be said about its
        // titles. That check returns from the lambda only, and the test goes on to the next list.
        const auto sprawdz = [&](ui::DataGrid* g) {
            QVERIFY2(g->isVisible() && g->dataSet() && g->dataSet()->RecordCount() > 0, qPrintable(g->objectName()));
            // REGON is an abbreviation and not a column name in disguise, so it is let through
            // here and in the check for capitals below.
            for (const QString& u : kolumny_siatek::SurowePodpisy(g, g->dataSet(), g->objectName()))
                if (!u.contains(QLatin1String("\"REGON\"")))
                    uwagi << u;
            for (const QString& u : kolumny_siatek::ZaWaskie(g))
                uwagi << g->objectName() + QStringLiteral(": ") + u;
            for (int k = 0; k < g->columnCount(); ++k) {
                const QString t = kolumny_siatek::Tytul(g, k);
                tytuly << t;
                // A title equal to its own upper-case form is reported. An empty title is equal to
                // it too, so a column without a title is caught as well.
                if (t == t.toUpper() && t != QLatin1String("REGON"))
                    uwagi << g->objectName() + QStringLiteral(": tytuł \"%1\" wersalikami").arg(t);
            }
        };
        TfrmWizEksportQV w;
        // The other tests leave the window hidden. Here it must really be shown, since the lists
        // have to be visible and the widths are measured against the header's font.
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        w.cbBestia->setChecked(false);
        Opcje(w, Podstawowe, 0, QStringLiteral("Dyskietka"));
        Dalej(w);
        QCOMPARE(Strona(w), int(TfrmWizEksportQV::Powtorka));
        sprawdz(w.GridWysylki);
        sprawdz(w.GridSprWysylki);
        // Going back to the options lets the same wizard take the second road, over the page of
        // units.
        w.wzrdEksport->KrokWstecz();
        Opcje(w, Podstawowe, WybranaQV, QStringLiteral("Dyskietka"));
        Dalej(w);
        QCOMPARE(Strona(w), int(TfrmWizEksportQV::WyborQV));
        sprawdz(w.GridQV);
        sprawdz(w.GridSprQV);
        Dalej(w);
        w.UstawWybranyKatalog(st.Sciezka("cel"));
        Dalej(w);
        QCOMPARE(Strona(w), int(TfrmWizEksportQV::Przeglad));
        sprawdz(w.GridPrzeglad);
        QVERIFY2(uwagi.isEmpty(), qPrintable(uwagi.join(u'\n')));
        // The checks above only say what a title may not be; these words make sure that the
        // expected columns are really there.
        for (const char* t : {"Kwartał", "Data sprawozdania", "Data zatwierdzenia", "Wersja", "Data rozpoczęcia", "Błędy", "Typ sprawozdania"})
            QVERIFY2(tytuly.contains(QString::fromUtf8(t)), t);
    }

    // The PRB DBF kind to a folder: the loose files in the target, the PRB archive in PathArch,
    // whose name the closing text gives.
    void prbFilesToFolder_data() { testdb::addEngineRows(); }
    void prbFilesToFolder()
    {
        QFETCH(QString, engine);
        TESTDB_SKIP_UNAVAILABLE(engine);
        StanowiskoEksportu st(engine);
        QVERIFY(st.moduly);
        st.Sprawozdanie(201, 1, QStringLiteral("PRBN"), true);
        st.Sprawozdanie(202, 1, QStringLiteral("PRBZ"), true);
        ScriptedResponder odpowiedzi;
        TfrmWizEksportQV w;
        Opcje(w, PrbDbf, Calosc, QStringLiteral("Dyskietka"));
        DoPodsumowaniaPrzezKatalog(w, st.Sciezka("cel"));
        // Before the run the name is a mask, since several files go to the folder. After it the
        // wizard gives the name of the archive put into PathArch.
        QCOMPARE(w.NazwaPliku(), QStringLiteral("PRB*.DBF"));
        Dalej(w);
        const QString archiwum = dtmArch_ZNQV->NazwaArchiwum(2);
        QCOMPARE(w.NazwaPliku(), archiwum);
        QCOMPARE(QDir(st.Sciezka("cel")).entryList(QDir::Files).size(), 10);
        QVERIFY(QFileInfo::exists(QDir(st.Sciezka("arch")).filePath(archiwum)));
        // The second message is the one about the archival copy, so it has to give the archive's
        // full path and not the mask.
        QVERIFY(odpowiedzi.texts().value(1).contains(st.Sciezka("arch") + u'/' + archiwum));
        QCOMPARE(st.Wyslane().join(u','), QStringLiteral("201,202"));
        QCOMPARE(st.Zdarzenia(), 1);
    }

    // The help button's topic has its page.
    void helpTopicHasItsPage()
    {
        // The help folder is a global setting, so it is cleared again at the end and the other
        // tests are not affected.
        UstawPlikPomocy(QDir(KatalogDanychProgramu()).filePath(QStringLiteral("help")));
        QVERIFY(QFileInfo::exists(AdresTematuPomocy(QStringLiteral("2.5 Wysyłanie danych z programu (eksport danych)"))));
        UstawPlikPomocy(QString());
    }

    // The opener needs the right to send.
    void openerNeedsRight_data() { testdb::addEngineRows(); }
    void openerNeedsRight()
    {
        QFETCH(QString, engine);
        TESTDB_SKIP_UNAVAILABLE(engine);
        StanowiskoEksportu st(engine);
        // This is a second row for the same user beside the one for all units; only the right to
        // send is refused.
        testdb::insertRow(st.Baza(), QStringLiteral("RIGHTS"), {"UserID", "Grupa", "Opcja", "Val1"},
                          {"ADM", "Uprawnienia", "Wysyłka", "Nie"});
        ScriptedResponder odpowiedzi;
        ZarejestrujWysylke();
        QVERIFY(CzyOtwieraczZarejestrowany(QStringLiteral("OtworzWizEksport")));
        int otwarte = 0;
        QTimer zegar;
        // The opener shows the wizard modally and returns only when it closes. The timer fires
        // inside that inner event loop, finds the window and cancels it; without it the call would
        // never come back.
        connect(&zegar, &QTimer::timeout, this, [&] {
            if (auto* okno = qobject_cast<TfrmWizEksportQV*>(QApplication::activeModalWidget())) {
                ++otwarte;
                QCOMPARE(frmWizEksportQV, okno);
                okno->btnCancel->click();
            }
        });
        zegar.start(10);
        QVERIFY(!HasRight(QStringLiteral("Uprawnienia"), QStringLiteral("Wysyłka")));
        // Without the right the opener returns false and no window appears, so the counter stays
        // at zero.
        QVERIFY(!OtworzWizEksport());
        QCOMPARE(otwarte, 0);

        // The changed right takes effect at once, with no new login, as the next line checks.
        st.Baza()->exec(QStringLiteral("UPDATE RIGHTS SET VAL1 = 'Tak' WHERE OPCJA = ?"), {QStringLiteral("Wysyłka")});
        QVERIFY(HasRight(QStringLiteral("Uprawnienia"), QStringLiteral("Wysyłka")));
        // The address is kept so that the later comparison shows it is the same module and not a
        // new one created in its place.
        TdtmArchQV* modul = dtmArchQV;
        // Cancelled: false, the wizard gone; the counted module keeps the fixture's use, the other
        // three (not counted) are freed.
        QVERIFY(!OtworzWizEksport());
        QCOMPARE(otwarte, 1);
        QVERIFY(!frmWizEksportQV);
        QCOMPARE(dtmArchQV, modul);
        QVERIFY(!dtmArch_ZNQV && !dmArchX && !dtmPoczta);
    }
};

TERAVO_TEST_MAIN(TestExportWizard, Widgets);
#include "tst_export_wizard.moc"
