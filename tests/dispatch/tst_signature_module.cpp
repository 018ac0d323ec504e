// The electronic-signature module with real keys (a test CA and PKCS#12 signer keys made by
// openssl), the signing library loaded by its path and the verifier program started as a process:
// signing one report (whole and in parts), the duplicate signer, the card check with the keys'
// validity windows, the three-line package the outside xmlsec1 program checks, the PIN dialog's
// profiles, the certificate-check window over result files, and what the library may return.

#include "TestMain.h"
#include "TestDatabases.h"

#include "ArchiwaJednostek.h"
#include "CertyfikatyPodpisu.h"
#include "LogCapture.h"
#include "StanowiskoImportu.h"

#include "dispatch/RejestracjaWysylki.h"
#include "dispatch/sign/dmPodpis.h"
#include "dispatch/sign/fmPodpis.h"
#include "dispatch/sign/fmPodpisPIN.h"
#include "dispatch/sign/fmSprawdz.h"
#include "dispatch/sign/uPodpis.h"

#include "core/services/Konfiguracja.h"
#include "core/services/Okresy.h"
#include "core/services/Profile.h"
#include "core/services/RejestrOtwieraczy.h"
#include "core/users/Uprawnienia.h"
#include "framework/store/KonfiguracjaSzkieletu.h"
#include "mainform/MainForm.h"

#include "platform/db/connection/Connection.h"
#include "platform/db/datasets/Field.h"
#include "platform/db/datasets/SqlQuery.h"
#include "platform/sign/XmlSignature.h"
#include "platform/sign/XmlSigner.h"
#include "platform/ui/DataGrid.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

namespace tst_signature_module {

// The passphrase of the generated PKCS#12 files. Skrypt types it as the PIN unless a test sets
// another, and KluczZPinem() needs it to open the file it re-packs.
const QString kHaslo = QString::fromLatin1(CertyfikatyPodpisu::haslo());

// The keys, made once per run.
CertyfikatyPodpisu& Klucze()
{
    // The key object is built from the folder's path, so the folder has to come first. Statics are
    // destroyed in reverse order, so the folder and its files outlast the object that uses them.
    static QTemporaryDir dir;
    static CertyfikatyPodpisu klucze(dir.path());
    return klucze;
}

// Declared ahead of its definition because KluczZPinem() calls it. The default argument stands
// here, so the definition must not repeat it.
int Uruchom(const QString& program, const QStringList& argumenty, QByteArray* bledy = nullptr);

// The valid key again, under a PIN no log could hold by chance.
const QString kPinWyrazny = QStringLiteral("Tajny-PIN-8137");
// Re-packs the "wazny" key in two openssl steps, first to a PEM file and then to a new PKCS#12
// file under kPinWyrazny, and returns that file's path. The work runs once; the static keeps its
// outcome, also when that is the empty string of a failed run, so a caller has to test for empty
// before using the path.
QString KluczZPinem()
{
    // The lambda runs only when the static is initialised, so later calls start no process.
    static const QString plik = [] {
        const QString pem = Klucze().p12(QStringLiteral("wazny")) + QStringLiteral(".pem");
        const QString p12 = Klucze().p12(QStringLiteral("wazny")) + QStringLiteral(".pin.p12");
        const QString haslo = QStringLiteral("pass:") + kHaslo;
        // -nodes leaves the private key in the PEM file unencrypted, which is why the second
        // command needs no -passin. The || stops after a failed first step, so the export never
        // reads a PEM file that was not written.
        if (Uruchom(QStringLiteral("openssl"), {QStringLiteral("pkcs12"), QStringLiteral("-in"), Klucze().p12(QStringLiteral("wazny")),
                                                QStringLiteral("-passin"), haslo, QStringLiteral("-nodes"), QStringLiteral("-out"), pem}) != 0
            || Uruchom(QStringLiteral("openssl"), {QStringLiteral("pkcs12"), QStringLiteral("-export"), QStringLiteral("-in"), pem,
                                                   QStringLiteral("-passout"), QStringLiteral("pass:") + kPinWyrazny,
                                                   QStringLiteral("-out"), p12}) != 0)
            return QString();
        return p12;
    }();
    return plik;
}

// Returns the program's exit code, or -1 when it did not start, did not end within 60 seconds or
// crashed. Callers compare with 0, so each of these counts as a failure just like a non-zero exit
// code.
int Uruchom(const QString& program, const QStringList& argumenty, QByteArray* bledy)
{
    QProcess p;
    p.start(program, argumenty);
    // waitForFinished also returns false for a program that could not be started, so a missing
    // executable needs no check of its own.
    if (!p.waitForFinished(60000) || p.exitStatus() != QProcess::NormalExit)
        return -1;
    // Filled only after a normal end; on -1 the caller's array stays as it was.
    if (bledy)
        *bledy = p.readAllStandardError();
    return p.exitCode();
}

// Gives an empty array both for a file that cannot be opened and for an empty one; callers that
// care check the contents.
QByteArray Tresc(const QString& plik)
{
    QFile f(plik);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// QVERIFY returns from this helper alone: a failed open marks the running test as failed, but the
// caller carries on after the call. The file is closed, and so flushed, when f goes out of scope,
// which lets another process read it as soon as the function returns.
void Zapisz(const QString& plik, const QByteArray& dane)
{
    QFile f(plik);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(dane);
}

// Answers the PIN dialog while it lives (profile, PIN, on-behalf box; or Cancel), and closes the
// certificate-check window once its answer is shown, keeping the label it showed.
class Skrypt {
public:
    // Polls every 20 ms. A modal dialog runs its own event loop inside the call under test, and
    // the timer keeps firing in that loop, so the dialog can be answered while the test function
    // is still waiting in Podpisz or PodajPIN. The timer is a member, so no tick can come after
    // the object is gone.
    Skrypt()
    {
        QObject::connect(&m_zegar, &QTimer::timeout, [this] { Krok(); });
        m_zegar.start(20);
    }
    // Wins over the other settings: the dialog is rejected before the profile, PIN or box is
    // touched, though it is still counted in pytaniaPIN.
    bool anuluj = false;
    QString pin = kHaslo;
    // Index in the dialog's profile list. An index beyond the list leaves the dialog's own
    // selection alone.
    int profil = 0;
    bool zUpowaznienia = false;
    // Counts the ticks that found the PIN dialog. A dialog that stayed open after its answer would
    // be counted again on the next tick, so 1 means one dialog, closed at the first try.
    int pytaniaPIN = 0;
    // Replaced at each PIN dialog, so it holds the labels of the last one.
    QStringList etykietyPIN;
    // Gains one entry each time the check window is closed, so comparing the whole list also
    // checks how many windows there were.
    QStringList etykietySprawdzania;
    // The longest wait for an answer. After it the window is closed with whatever its label says,
    // so a verifier that never answers ends in a failed comparison and not in a test that hangs.
    int sekundyCzekania = 30;

private:
    // One tick. An active PIN dialog is dealt with first and ends the tick; otherwise the check
    // window is looked up through the global frmSprawdz, and while there is none the wait clock is
    // kept reset.
    void Krok()
    {
        if (auto* d = qobject_cast<TfrmPodpisPIN*>(QApplication::activeModalWidget())) {
            ++pytaniaPIN;
            if (anuluj) {
                d->reject();
                return;
            }
            // With an empty list the test is 0 < 0, so no index is set and OK is pressed without a
            // profile.
            if (profil < d->cbProfile->count())
                d->cbProfile->setCurrentIndex(profil);
            // Read after the profile is chosen, so the labels are those of the selected profile,
            // and before OK ends the dialog.
            etykietyPIN = {d->lblNazwa->text(), d->lblRola->text()};
            d->MaskEdit1->setText(pin);
            d->cbZUpowaznienia->setChecked(zUpowaznienia);
            // click() runs the dialog's handler at once, so the dialog may be finished when it
            // returns. Nothing uses d after this.
            d->btnOK->click();
            return;
        }
        // Resetting the clock here gives the next check window its full waiting time.
        if (!frmSprawdz) {
            m_czekanie.invalidate();
            return;
        }
        // Time runs from the first tick that sees the window, not from the creation of this
        // object.
        if (!m_czekanie.isValid())
            m_czekanie.start();
        // The button reading "OK" is the sign that an answer has been taken in; until then the
        // window is left alone. The limit is in milliseconds: 30 seconds give 30 * 1000 = 30000.
        if (frmSprawdz->BitBtn1->text() == QLatin1String("OK") || m_czekanie.elapsed() > sekundyCzekania * 1000) {
            // The label is copied before close(), because closing leads to the window's deletion.
            etykietySprawdzania << frmSprawdz->lblSprawdzanie->text();
            frmSprawdz->close();
        }
    }
    QTimer m_zegar;
    QElapsedTimer m_czekanie;
};

// A workstation: the program's database with units 1 and 2 of the period, a signed-in user with
// every unit, the main folder (PathMain, with podpis.ini, WIN.INI beside it and the verifier
// program), the temporary folder, the error log and the scripted boxes.
struct Stanowisko {
    // Members are destroyed in reverse order after the destructor's body has run, so the database
    // connection held here goes last, after the log, the settings and the folder.
    StanowiskoImportu s;
    // The description of the period and its units. The constructor fills the registers from it and
    // Dodaj() takes the codes of its rows from it, so reports and registers agree.
    fixtury::Opis opis;
    QTemporaryDir dir;
    // The framework is given the address of this member, so it has to stay in place until the
    // destructor clears that pointer.
    TKonfiguracja konfiguracja;
    LogCapture log;

    // Takes the database engine, the name of the key for profile 0 and whether the verifier
    // program is to be found in the main folder. The settings, rights and signed-in user are
    // process-wide, so only one Stanowisko may exist at a time.
    explicit Stanowisko(const QString& engine, const QString& klucz = QStringLiteral("wazny"), bool weryfikator = true) : s(engine)
    {
        // Second quarter of 2024. KoniecOkresu() turns it into 2024-06-30, the date
        // signatureWindow expects to see as 30.06.2024.
        opis.rok = QStringLiteral("24");
        opis.okres = QStringLiteral("2");
        opis.jednaJednostka = false;
        // Two units, although reports are made only for the first: the second lets a user hold a
        // right that does not cover the report.
        for (int i = 1; i <= 2; ++i) {
            fixtury::Jednostka j;
            j.idQv = i;
            j.regon = QStringLiteral("12345678%1").arg(i);
            j.regon2 = QStringLiteral("0000%1").arg(i);
            j.nazwa = QStringLiteral("Szkoła nr %1").arg(i);
            opis.jednostki << j;
        }
        fixtury::WypelnijRejestry(opis, Baza());
        // The right to all units for user U1, the same identifier that is signed in below.
        // DodajOdmowiony("unit") deletes this row to take the right away.
        Baza()->exec(QStringLiteral("INSERT INTO RIGHTS (UserID, Grupa, Opcja, Val1, Operator) "
                                    "VALUES ('U1', 'Uprawnienia', 'Wszystkie QV', 'Tak', 'ADM')"));
        UstawBazeUprawnien(nullptr);
        UstawBiezacegoUzytkownika(QStringLiteral("U1"), QStringLiteral("u1"));

        // Created before PathTemp is set, so the folder exists by the time packages and result
        // files are written there.
        QDir().mkpath(dir.filePath(QStringLiteral("temp")));
        konfiguracja.PathMain = dir.path();
        konfiguracja.PathTemp = dir.filePath(QStringLiteral("temp"));
        UstawKonfiguracjeSzkieletu(&konfiguracja);
        // Points the program at a file inside the temporary folder. The variable belongs to the
        // whole process, so the destructor removes it.
        qputenv("WENDRAL_WININI", dir.filePath(QStringLiteral("win.ini")).toUtf8());
        // The signing library's path comes from the build. libraryResults writes the same entry
        // again later to switch to another library.
        Ini(QStringLiteral("Podpis"), QStringLiteral("Dll"), QStringLiteral(TERAVO_XMLPODPIS));
        Ini(QStringLiteral("Weryfikacja"), QStringLiteral("Zaufane"), Klucze().ca());
        // The expected signature rows are spelled out with this name and role, so changing them
        // here means changing those rows as well.
        UstawProfil(0, Klucze().p12(klucz), QStringLiteral("Jan Kowalski"), QStringLiteral("Skarbnik"));
        // Without the link there is no program named Weryfikacja in the main folder, which is the
        // case cardCheckFailures needs for its second half.
        if (weryfikator)
            QFile::link(QStringLiteral(TERAVO_WERYFIKACJA), dir.filePath(QStringLiteral("Weryfikacja")));
    }
    // Undoes the process-wide state, because the next test row builds a new workstation in the
    // same process. The module goes while the database still exists, since members are destroyed
    // only after this body. Tests may already have released the module themselves, so the release
    // has to work with no taker left.
    ~Stanowisko()
    {
        ZwolnijModulPodpis();
        // Does nothing when the release above ended the last taker, because the pointer is then
        // null. It matters when a failed check left the test with the module taken more than once.
        delete dtmPodpis;
        delete frmSprawdz;
        // Removes the fixed clock some tests install; left in place it would decide the validity
        // of certificates in later tests.
        TfrmSprawdz::UstawZegar(nullptr);
        UstawBiezacegoUzytkownika({}, {});
        // The settings object is a member and dies right after this body, so the framework must
        // let go of its address first.
        UstawKonfiguracjeSzkieletu(nullptr);
        qunsetenv("WENDRAL_WININI");
    }

    db::Connection* Baza() const { return s.Baza(); }
    // Only builds the path; the file need not exist, which libraryResults uses to name a missing
    // library.
    QString Plik(const QString& nazwa) const { return dir.filePath(nazwa); }

    // Writes one entry of podpis.ini, opening the file anew each time. Writing a key again
    // replaces its value, so a test can change one setting after the constructor has filled in the
    // rest.
    void Ini(const QString& sekcja, const QString& klucz, const QString& wartosc)
    {
        TProfile p;
        p.SetFileName(Plik(QStringLiteral("podpis.ini")));
        p.SetSection(sekcja);
        p.SetEntry(klucz);
        p.SetText(wartosc);
    }
    // Profile 0 has the keys without a number ("Profil", "Nazwa", "Rola"), profile 1 has
    // "Profil1", "Nazwa1", "Rola1", and so on.
    void UstawProfil(int n, const QString& profil, const QString& nazwa, const QString& rola)
    {
        const QString k = n == 0 ? QString() : QString::number(n);
        Ini(QStringLiteral("Profil"), QStringLiteral("Profil") + k, profil);
        Ini(QStringLiteral("Profil"), QStringLiteral("Nazwa") + k, nazwa);
        Ini(QStringLiteral("Profil"), QStringLiteral("Rola") + k, rola);
    }

    // An approved (or open) report version of unit 1 with its rows; its IDSPRAW.
    int Dodaj(const QString& typ, bool zatwierdzone = true)
    {
        // For year "24" and period "2" this is 2024-06-30.
        const QDate koniec = KoniecOkresu(opis.rok, opis.okres);
        // Each further report of the type is the next correction.
        const int wersja = testdb::count(Baza(), QStringLiteral("SELECT COUNT(*) FROM QVSPRAWOZD WHERE TYPSPR = ?"), {typ});
        // An approved version differs from an open one only in DATAZAK: ten days after the end of
        // the period, here 2024-07-10, or null. WERSJA is the number of reports of the type
        // already stored, so the first gets 0, the original, and the next gets 1. NoData is "N",
        // and the rows below supply the data.
        testdb::insertRow(Baza(), QStringLiteral("QVSPRAWOZD"),
                          {"ID_QV", "ID_VEK", "ROK", "OKRES", "OKRES2", "TYPSPR", "PODTYP", "WERSJA", "DATAROZP", "DATAZAK",
                           "DAT_SKW", "OPERATOR", "NoData", "CZAST", "WERPROG"},
                          {1, opis.idVek, opis.rok, opis.okres, 0, typ, 0, wersja, koniec,
                           zatwierdzone ? QVariant(koniec.addDays(10)) : QVariant(), koniec, QStringLiteral("ADM"),
                           QStringLiteral("N"), 0, QStringLiteral("7.1")});
        // The database assigns the identifier. Nobody else writes to the test database, so the
        // highest one is that of the row just inserted.
        const int id = testdb::value(Baza(), QStringLiteral("SELECT MAX(IDSPRAW) FROM QVSPRAWOZD")).toInt();
        const fixtury::Jednostka& j = opis.jednostki[0];
        // The columns shared by the detail rows of both tables; each row starts as a copy of this
        // map and adds its own values.
        const QVariantMap wspolne{{"IDSPRAW", id}, {"ID_QV", 1},        {"ID_VEK", opis.idVek}, {"REGON", j.regon},
                                  {"REGON_2", j.regon2}, {"WK", opis.wk}, {"PK", opis.pk},       {"GK", opis.gk},
                                  {"GT", opis.gt},       {"PT", opis.pt}, {"ROK", opis.rok},     {"KWARTAL", opis.okres},
                                  {"DAT_SKW", koniec}};
        // An RB50 keeps its rows in QVRB50. The symbols D, W, D give two parts with two rows in
        // the first, so signing in parts has to group by symbol: two XML rows come out, not three.
        if (typ == QLatin1String("RB50")) {
            // Keeps the row identifiers of different reports apart: report 3 gets 3001, 3002 and
            // 3003.
            int idd = 1000 * id;
            for (const char* symbol : {"D", "W", "D"}) {
                QVariantMap r = wspolne;
                // A braced list is evaluated from left to right, so KW1 uses the identifier
                // already increased in the same list. For report 1 the first row has IDD 1001, and
                // 1001 % 7 = 0 gives 100.25; the next two give 101.25 and 102.25.
                r.insert({{"IDD", ++idd}, {"SYMBOL", QString::fromLatin1(symbol)}, {"DZIAL", QStringLiteral("750")},
                          {"ROZDZIAL", QStringLiteral("75023")}, {"PAR", QStringLiteral("0970")}, {"STATUS", QStringLiteral("0")},
                          {"KW1", 100.25 + idd % 7}, {"KW2", 50.5}});
                testdb::insertRow(Baza(), QStringLiteral("QVRB50"), r.keys(), r.values());
            }
            return id;
        }
        for (const QVariantMap& w : fixtury::WierszeTypowe(opis, typ, 12, id)) {
            QVariantMap r = wspolne;
            // Where both maps hold a key, the value from the typical row replaces the common one.
            r.insert(w);
            testdb::insertRow(Baza(), QStringLiteral("QVD2"), r.keys(), r.values());
        }
        return id;
    }

    // One text per signature, oldest first, with the columns joined by "/" and a null shown as
    // "null". TYP is null for a report signed whole and holds the part's symbol for one signed in
    // parts. The ordering lets a test take last() as the newest signature.
    QStringList Podpisy(int id) const
    {
        return testdb::rows(Baza(), QStringLiteral("SELECT TYP, PODPISUJACY, ROLA, CZY_KWALIFIKOWANY, ZUPOWAZNIENIA, "
                                                   "DATA_WAZNOSCI FROM QVSPRAWOZDEPODPIS WHERE IDSPRAW = ? ORDER BY ID_EPODPIS"),
                            {id});
    }
    // A Rb-27S report refused for the reason named: "open" (not approved), "user" (no user signed
    // in), "unit" (the user holds the right to unit 2 alone); any other: a report that signs.
    int DodajOdmowiony(const QString& przypadek)
    {
        // Only "open" changes the report itself; the other cases store an approved one and then
        // change the user or his rights.
        const int id = Dodaj(QStringLiteral("D"), przypadek != QLatin1String("open"));
        if (przypadek == QLatin1String("user"))
            UstawBiezacegoUzytkownika({}, {});
        // Both steps are needed: with the right to all units still there, the narrower right to
        // unit 2 would refuse nothing. The report belongs to unit 1.
        if (przypadek == QLatin1String("unit")) {
            Baza()->exec(QStringLiteral("DELETE FROM RIGHTS"));
            Baza()->exec(QStringLiteral("INSERT INTO RIGHTQV (ID_QV, USERID) VALUES (2, 'U1')"));
        }
        return id;
    }
    // The table's name is put into the SQL text because a name cannot be bound as a parameter; the
    // identifier is bound.
    int Ile(const QString& tabela, int id) const
    {
        return testdb::count(Baza(), QStringLiteral("SELECT COUNT(*) FROM %1 WHERE IDSPRAW = ?").arg(tabela), {id});
    }
};

// The day in the form Podpisy() shows it, for comparing with the DATA_WAZNOSCI of signatures made
// during the test.
QString Dzis()
{
    return QDate::currentDate().toString(Qt::ISODate);
}

// A shared library built for the test from C: PodpisFragmentu returns the file named by
// TERAVO_STUB_WYNIK (or a document without a signature), PodpisFragmentuInit "true".
QString ZbudujZaslepke(const QString& folder, QString* blad)
{
    const QString cc = QStandardPaths::findExecutable(QStringLiteral("cc"));
    // A missing compiler is reported through *blad with an empty path, and libraryResults then
    // skips itself and does not fail.
    if (cc.isEmpty()) {
        *blad = QStringLiteral("no C compiler");
        return QString();
    }
    const QString zrodlo = QDir(folder).filePath(QStringLiteral("zaslepka.c"));
    // The environment variable is read at each call, so a test can change the result while the
    // library stays loaded. The text is returned in a static buffer that the next call overwrites.
    // At most 1048575 bytes are read, one less than the buffer, to leave room for the closing
    // zero.
    Zapisz(zrodlo, R"(#include <stdio.h>
#include <stdlib.h>
static char wynik[1 << 20];
const char* PodpisFragmentu(const char* a, const char* b, const char* c, const char* d) {
    const char* plik = getenv("TERAVO_STUB_WYNIK");
    FILE* f = plik ? fopen(plik, "rb") : 0;
    if (!f) return "<PaczkaSprawozdan><Inne/></PaczkaSprawozdan>";
    size_t n = fread(wynik, 1, sizeof wynik - 1, f);
    fclose(f);
    wynik[n] = 0;
    return wynik;
}
const char* PodpisFragmentuInit(const char* a, const char* b, const char* c, const char* d) { return "true"; }
const char* OpisBledu(void) { return ""; }
)");
    const QString so = QDir(folder).filePath(QStringLiteral("libzaslepka.so"));
    QByteArray bledy;
    // On a failed build the compiler's own messages become the reason for the skip.
    if (Uruchom(cc, {QStringLiteral("-shared"), QStringLiteral("-fPIC"), QStringLiteral("-o"), so, zrodlo}, &bledy) != 0) {
        *blad = QString::fromUtf8(bledy);
        return QString();
    }
    return so;
}

// Each test builds its Stanowisko first, then takes the module, which needs the program's
// database, and creates Skrypt last. Skrypt is therefore destroyed first, and its timer no longer
// runs while the workstation is taken down. Answers to message boxes must be queued before the
// call that shows the box, because that call returns only after the answer.
class TestSignatureModule : public QObject {
    Q_OBJECT

private slots:
    // Qt Test runs this before the other functions and skips them if it fails, so a missing
    // openssl shows up once, with its own message.
    void initTestCase() { QVERIFY2(Klucze().ok(), qPrintable(Klucze().blad())); }

    // "Podpisz" with the PIN typed and the card not checked: one own-XML row and one signature
    // row; a second signer reuses the stored XML; the same signer again is refused; an RB50 gets a
    // "D" and a "W" signature, each on its own XML row.
    void signOne_data() { testdb::addEngineRows(); }
    void signOne()
    {
        QFETCH(QString, engine);
        // Skips the row when the engine cannot be used on this computer.
        TESTDB_SKIP_UNAVAILABLE(engine);
        Stanowisko st(engine);
        // Both profiles use the same key file, so the two signers differ only in the name and role
        // of their profiles.
        st.UstawProfil(1, Klucze().p12(QStringLiteral("wazny")), QStringLiteral("Anna Nowak"), QStringLiteral("Kierownik"));
        const int id = st.Dodaj(QStringLiteral("D"));
        QVERIFY(UtworzModulPodpis());
        Skrypt skrypt;
        skrypt.zUpowaznienia = true;
        // The answer to "Czy sprawdzić kartę?". With No there is no verifier run, and the name
        // stored is the profile's.
        st.log.boxes().queue(mrNie);
        QVERIFY(dtmPodpis->Podpisz(id, false));
        QCOMPARE(skrypt.pytaniaPIN, 1);
        QCOMPARE(st.log.boxes().texts(), QStringList{QStringLiteral("Czy sprawdzić kartę?")});
        // Read in the order of Podpisy(): no part, name, role, not qualified, on behalf (the box
        // was ticked), signed today.
        QCOMPARE(st.Podpisy(id), QStringList{QStringLiteral("null/Jan Kowalski/Skarbnik/0/1/") + Dzis()});
        const QStringList xml = testdb::rows(st.Baza(), QStringLiteral("SELECT TYP, TYPPODPISU, CZY_EPODPISANE, XMLELEMENTID "
                                                                       "FROM QVSPRAWOZDXML WHERE IDSPRAW = ?"),
                                             {id});
        QCOMPARE(xml, QStringList{QStringLiteral("null/0/1/#Rb-27s-%1").arg(id)});
        const QString tekst = testdb::value(st.Baza(), QStringLiteral("SELECT WYEKSPORTOWANY_XML FROM QVSPRAWOZDXML WHERE IDSPRAW = ?"), {id}).toString();
        QVERIFY(!tekst.isEmpty());
        // An XML parser turns CRLF into a single LF, so text stored with LF alone reads back the
        // same as it was stored.
        QVERIFY(!tekst.contains(QStringLiteral("\r\n")));
        // The join finds the signature only if its ID_SPRAWXML names an existing XML row.
        QCOMPARE(testdb::count(st.Baza(), QStringLiteral("SELECT COUNT(*) FROM QVSPRAWOZDEPODPIS P JOIN QVSPRAWOZDXML X "
                                                         "ON X.ID_SPRAWXML = P.ID_SPRAWXML WHERE P.IDSPRAW = ?"),
                               {id}),
                 1);

        // Another signer: the stored XML is signed again, not exported anew.
        st.Baza()->exec(QStringLiteral("UPDATE QVSPRAWOZDXML SET XMLELEMENTID = XMLELEMENTID WHERE IDSPRAW = ?"), {id});
        skrypt.profil = 1;
        skrypt.zUpowaznienia = false;
        // Forgets the first signing's boxes, so later comparisons see only those of the step at
        // hand.
        st.log.boxes().clear();
        st.log.boxes().queue(mrNie);
        QVERIFY(dtmPodpis->Podpisz(id, false));
        // Still one XML row after the second signature, which shows that the stored document was
        // used again.
        QCOMPARE(st.Ile(QStringLiteral("QVSPRAWOZDXML"), id), 1);
        QCOMPARE(st.Podpisy(id).last(), QStringLiteral("null/Anna Nowak/Kierownik/0/0/") + Dzis());

        // The same signer again.
        st.log.boxes().clear();
        // No answer is queued: the refusal is the only box expected, so the card question must not
        // come before it.
        QVERIFY(!dtmPodpis->Podpisz(id, false));
        QCOMPARE(st.log.boxes().texts(),
                 QStringList{QStringLiteral("Sprawozdanie zostało już podpisane przez tą osobę i nie można drugi raz dodać tego "
                                            "samego podpisu użytkownika.")});
        QCOMPARE(st.Ile(QStringLiteral("QVSPRAWOZDEPODPIS"), id), 2);

        // In parts.
        const int rb = st.Dodaj(QStringLiteral("RB50"));
        // Back to the first signer, whose name the expected rows of both parts carry.
        skrypt.profil = 0;
        st.log.boxes().clear();
        st.log.boxes().queue(mrNie);
        // True asks for signing in parts. A single answer is queued, as the card is asked about
        // once and not for each part.
        QVERIFY(dtmPodpis->Podpisz(rb, true));
        // Ordered by part, D before W. Taking the part from both tables shows that each signature
        // is tied to the XML of its own part.
        QCOMPARE(testdb::rows(st.Baza(), QStringLiteral("SELECT P.TYP, X.TYP, P.PODPISUJACY, X.CZY_EPODPISANE FROM QVSPRAWOZDEPODPIS P "
                                                        "JOIN QVSPRAWOZDXML X ON X.ID_SPRAWXML = P.ID_SPRAWXML "
                                                        "WHERE P.IDSPRAW = ? ORDER BY P.TYP"),
                              {rb}),
                 (QStringList{QStringLiteral("D/D/Jan Kowalski/1"), QStringLiteral("W/W/Jan Kowalski/1")}));
        QCOMPARE(st.Ile(QStringLiteral("QVSPRAWOZDXML"), rb), 2);

        // Deleting the signer's "D" signature takes his "W" one along; he may sign again.
        dtmPodpis->OtworzPodpisy(rb, QStringLiteral("D"));
        // The identifier comes from the current row of QueryPodpisy, which the call above opened
        // for part "D"; the "W" signature is not named anywhere.
        QVERIFY(dtmPodpis->UsunPodpis(dtmPodpis->QueryPodpisy->FieldByName(QStringLiteral("ID_EPODPIS")).AsInteger()));
        QCOMPARE(st.Ile(QStringLiteral("QVSPRAWOZDEPODPIS"), rb), 0);
        st.log.boxes().clear();
        st.log.boxes().queue(mrNie);
        // Succeeds only if the duplicate check no longer finds the deleted signatures.
        QVERIFY(dtmPodpis->Podpisz(rb, true));
        QCOMPARE(st.Ile(QStringLiteral("QVSPRAWOZDEPODPIS"), rb), 2);
    }

    // What is refused before any signing: an open version, no user signed in, a unit outside the
    // user's rights; a cancelled PIN dialog. Nothing is stored.
    void refused_data()
    {
        QTest::addColumn<QString>("przypadek");
        QTest::addColumn<QString>("komunikat");
        QTest::newRow("open") << "open" << "Podpisać można tylko zatwierdzone sprawozdanie.";
        QTest::newRow("no user") << "user" << "Podpisywanie sprawozdań wymaga zalogowanego użytkownika.";
        QTest::newRow("unit") << "unit" << "Brak uprawnień do jednostki tego sprawozdania.";
        // An empty message means that no box at all may appear.
        QTest::newRow("cancel") << "cancel" << "";
    }
    void refused()
    {
        QFETCH(QString, przypadek);
        QFETCH(QString, komunikat);
        Stanowisko st(QStringLiteral("sqlite"));
        // "cancel" is not a case DodajOdmowiony knows, so it gets an approved report that would
        // sign, and only the dialog stops it.
        const int id = st.DodajOdmowiony(przypadek);
        QVERIFY(UtworzModulPodpis());
        Skrypt skrypt;
        skrypt.anuluj = przypadek == QLatin1String("cancel");
        QVERIFY(!dtmPodpis->Podpisz(id, false));
        QCOMPARE(st.log.boxes().texts(), komunikat.isEmpty() ? QStringList() : QStringList{komunikat});
        QCOMPARE(st.Ile(QStringLiteral("QVSPRAWOZDEPODPIS"), id), 0);
        // The PIN is asked only in the cancelled case, which shows that the other refusals come
        // before the dialog.
        QCOMPARE(skrypt.pytaniaPIN, przypadek == QLatin1String("cancel") ? 1 : 0);
    }

    // The batch refuses the same versions in the same words, stores nothing and leaves no entry
    // of the report's type; once the cause is gone, the same report signs in the same batch (the
    // refused report's reads ended with the refusal).
    void batchRefused_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<QString>("przypadek");
        QTest::addColumn<QString>("komunikat");
        // Two engines with four cases each give eight rows, named like "sqlite/open".
        for (const char* e : {"sqlite", "firebird"}) {
            const QString n = QString::fromLatin1(e);
            QTest::newRow(qPrintable(n + "/open")) << n << "open" << "Podpisać można tylko zatwierdzone sprawozdanie.";
            QTest::newRow(qPrintable(n + "/no user")) << n << "user" << "Podpisywanie sprawozdań wymaga zalogowanego użytkownika.";
            QTest::newRow(qPrintable(n + "/unit")) << n << "unit" << "Brak uprawnień do jednostki tego sprawozdania.";
            QTest::newRow(qPrintable(n + "/missing")) << n << "missing" << "Nie znaleziono sprawozdania do podpisu.";
        }
    }
    void batchRefused()
    {
        QFETCH(QString, engine);
        QFETCH(QString, przypadek);
        QFETCH(QString, komunikat);
        TESTDB_SKIP_UNAVAILABLE(engine);
        Stanowisko st(engine);
        const int id = st.DodajOdmowiony(przypadek);
        // Only the identifier asked for is wrong here. The report that exists stays signable, so
        // the second attempt below can use it.
        const int proszony = przypadek == QLatin1String("missing") ? id + 100 : id;
        QVERIFY(UtworzModulPodpis());
        Skrypt skrypt;
        st.log.boxes().queue(mrNie);
        TfrmPodpisPIN* d = dtmPodpis->PodajPIN();
        QVERIFY(d);
        // Opens the batch. Both the refused attempt and the later successful one run inside it,
        // with the same dialog.
        QVERIFY(dtmPodpis->RozpocznijPodpisywanie(d));
        QVERIFY(!dtmPodpis->PodpiszSprawozdanie(proszony, d, QStringLiteral("D")));
        QCOMPARE(st.log.boxes().texts(), (QStringList{QStringLiteral("Czy sprawdzić kartę?"), komunikat}));
        QCOMPARE(st.Ile(QStringLiteral("QVSPRAWOZDXML"), id), 0);
        QCOMPARE(st.Ile(QStringLiteral("QVSPRAWOZDEPODPIS"), id), 0);
        // The log entry naming the type belongs to a signing that got under way, as the batch test
        // shows for "RB50"; a refusal must come before it.
        QVERIFY(!st.log.log().contains(QStringLiteral("Function: \"D\"")));

        // The three lines remove each possible cause at once, whichever the row had: the user is
        // signed in again, unit 1 is granted to him and the version is approved. For a row without
        // that cause the line changes nothing that matters.
        UstawBiezacegoUzytkownika(QStringLiteral("U1"), QStringLiteral("u1"));
        st.Baza()->exec(QStringLiteral("INSERT INTO RIGHTQV (ID_QV, USERID) VALUES (1, 'U1')"));
        st.Baza()->exec(QStringLiteral("UPDATE QVSPRAWOZD SET DATAZAK = ? WHERE IDSPRAW = ?"), {QDate(2024, 7, 10), id});
        // Uses the dialog already answered, so the PIN is not asked again.
        QVERIFY(dtmPodpis->PodpiszSprawozdanie(id, d, QStringLiteral("D")));
        dtmPodpis->ZwolnijPIN();
        QCOMPARE(st.Ile(QStringLiteral("QVSPRAWOZDEPODPIS"), id), 1);
        // Still the card question and the refusal alone: the successful second attempt showed no
        // box.
        QCOMPARE(st.log.boxes().count(), 2);
    }

    // The qualified flag follows the signer's certificate: one of the test CA with the
    // qualified-certificate statement (QcCompliance) is listed "Tak", one without it "Nie", in
    // both parts of an RB50 too.
    void qualifiedFlag_data()
    {
        QTest::addColumn<QString>("klucz");
        QTest::addColumn<QString>("flaga");
        QTest::addColumn<QString>("lista");
        QTest::newRow("without the statement") << "wazny" << "0" << "Nie";
        QTest::newRow("with the statement") << "kwalifikowany" << "1" << "Tak";
    }
    void qualifiedFlag()
    {
        QFETCH(QString, klucz);
        QFETCH(QString, flaga);
        QFETCH(QString, lista);
        // The shared key set does not hold this key from the start, so the row that needs it adds
        // it. It gets the validity window of "wazny", which leaves the qualified statement, the
        // last argument, as the difference being tested.
        if (klucz == QLatin1String("kwalifikowany"))
            QVERIFY2(Klucze().dodaj(klucz, CertyfikatyPodpisu::nazwa(klucz), CertyfikatyPodpisu::poczatek(QStringLiteral("wazny")),
                                    CertyfikatyPodpisu::koniec(QStringLiteral("wazny")), true),
                     qPrintable(Klucze().blad()));
        Stanowisko st(QStringLiteral("sqlite"), klucz);
        const int id = st.Dodaj(QStringLiteral("D"));
        const int rb = st.Dodaj(QStringLiteral("RB50"));
        QVERIFY(UtworzModulPodpis());
        Skrypt skrypt;
        st.log.boxes().queue(mrNie);
        QVERIFY(dtmPodpis->Podpisz(id, false));
        st.log.boxes().queue(mrNie);
        QVERIFY(dtmPodpis->Podpisz(rb, true));
        // The card was not checked in either signing, so the flag comes from the certificate used
        // for signing and not from the verifier's answer.
        QCOMPARE(testdb::rows(st.Baza(), QStringLiteral("SELECT IDSPRAW, TYP, CZY_KWALIFIKOWANY FROM QVSPRAWOZDEPODPIS ORDER BY ID_EPODPIS")),
                 (QStringList{QStringLiteral("%1/null/%2").arg(id).arg(flaga), QStringLiteral("%1/D/%2").arg(rb).arg(flaga),
                              QStringLiteral("%1/W/%2").arg(rb).arg(flaga)}));
        // Opened without a part for the report signed whole. The _Fmt field is the text shown in
        // the list, "Tak" or "Nie", for the stored 1 or 0.
        dtmPodpis->OtworzPodpisy(id);
        QCOMPARE(dtmPodpis->QueryPodpisy->FieldByName(QStringLiteral("CZY_KWALIFIKOWANY_Fmt")).AsString(), lista);
    }

    // A report with a text the signed document could not hold as it stands (OPERATOR, a position's
    // code, with the control character 0x1A) is refused before the PIN is asked, interactively and
    // in a batch: the message names the unit, the report and the field; no XML row, no signature.
    void controlCharacters_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QString>("wartosc");  // "^" stands for the character 0x1A
        QTest::addColumn<QString>("opis");
        for (const char* e : {"sqlite", "firebird"}) {
            const QString n = QString::fromLatin1(e);
            // The message shows the control character as a space, so "AD^M" is expected as "AD M".
            QTest::newRow(qPrintable(n + "/operator")) << n << "UPDATE QVSPRAWOZD SET OPERATOR = ? WHERE IDSPRAW = ?"
                                                       << QStringLiteral("AD^M") << "pole OPERATOR, wartość „AD M”";
            QTest::newRow(qPrintable(n + "/position")) << n << "UPDATE QVD2 SET DZIAL = ? WHERE IDSPRAW = ?"
                                                       << QStringLiteral("8^1") << "pole QVD2.DZIAL, wartość „8 1”";
        }
    }
    void controlCharacters()
    {
        QFETCH(QString, engine);
        QFETCH(QString, sql);
        QFETCH(QString, wartosc);
        QFETCH(QString, opis);
        TESTDB_SKIP_UNAVAILABLE(engine);
        Stanowisko st(engine);
        const int id = st.Dodaj(QStringLiteral("D"));
        // The real control character is put in only here and bound as a parameter, so the SQL text
        // stays plain.
        st.Baza()->exec(sql, {QString(wartosc).replace(u'^', QChar(0x1A)), id});
        // The first arg() fills in the report's identifier and the second the field and its value,
        // which come from the test row.
        const QString komunikat = QStringLiteral("Dokument XML nie może zawierać znaku U+001A: jednostka „Szkoła nr 1” (ID_QV 1), "
                                                 "sprawozdanie D (IDSPRAW %1), %2. Popraw tę wartość i spróbuj ponownie. "
                                                 "Sprawozdanie nie zostało podpisane.")
                                      .arg(id)
                                      .arg(opis);
        QVERIFY(UtworzModulPodpis());
        Skrypt skrypt;
        QVERIFY(!dtmPodpis->Podpisz(id, false));
        // The refusal came before the PIN dialog, so the user is not asked for a PIN that could
        // not be used.
        QCOMPARE(skrypt.pytaniaPIN, 0);
        QCOMPARE(st.log.boxes().texts(), QStringList{komunikat});

        st.log.boxes().clear();
        st.log.boxes().queue(mrNie);
        // In a batch the PIN comes first, once for all reports, so here the refusal can only
        // follow the card question. RozpocznijPodpisywanie is not called: the text check does not
        // depend on it.
        TfrmPodpisPIN* d = dtmPodpis->PodajPIN();
        QVERIFY(d);
        QVERIFY(!dtmPodpis->PodpiszSprawozdanie(id, d, QStringLiteral("D")));
        dtmPodpis->ZwolnijPIN();
        QCOMPARE(st.log.boxes().texts(), (QStringList{QStringLiteral("Czy sprawdzić kartę?"), komunikat}));
        QCOMPARE(st.Ile(QStringLiteral("QVSPRAWOZDXML"), id), 0);
        QCOMPARE(st.Ile(QStringLiteral("QVSPRAWOZDEPODPIS"), id), 0);
    }

    // The card check with each kind of key, judged at noon today: the boxes shown, and the name
    // stored (the certificate's, not the profile's) or nothing.
    void cardCheck_data()
    {
        QTest::addColumn<QString>("klucz");
        QTest::addColumn<QStringList>("komunikaty");
        QTest::addColumn<bool>("zapisany");
        const QString brak = QStringLiteral("Karta nie została zweryfikowana, nie można podpisać");
        const QString juz = QStringLiteral("Certyfikat już nieważny");
        // Builds the box that names the certificate's holder; it is expected first whether or not
        // the certificate is then accepted.
        auto uz = [](const char* k) { return QStringLiteral("Użytkownik ") + CertyfikatyPodpisu::nazwa(QLatin1String(k)); };
        // The order of the boxes is fixed: the holder, then the reason the certificate is not
        // valid, then that the card was not confirmed. At noon a key that ended at 00:00:01 has
        // expired, while one ending at 23:59:59 the same day still signs.
        QTest::newRow("valid") << "wazny" << QStringList{uz("wazny")} << true;
        QTest::newRow("ends today 00:00:01") << "konczyDzisRano" << QStringList{uz("konczyDzisRano"), juz, brak} << false;
        QTest::newRow("ends today 23:59:59") << "konczyDzisWieczorem" << QStringList{uz("konczyDzisWieczorem")} << true;
        QTest::newRow("expired yesterday") << "wygaslyWczoraj" << QStringList{uz("wygaslyWczoraj"), juz, brak} << false;
        QTest::newRow("from tomorrow") << "odJutra"
                                       << QStringList{uz("odJutra"), QStringLiteral("Certyfikat jeszcze nieważny"), brak} << false;
    }
    void cardCheck()
    {
        QFETCH(QString, klucz);
        QFETCH(QStringList, komunikaty);
        QFETCH(bool, zapisany);
        Stanowisko st(QStringLiteral("sqlite"), klucz);
        // Noon of the current day, because the keys' windows are set relative to today. Without it
        // the two keys that end today would give results that depend on the hour of the run.
        TfrmSprawdz::UstawZegar([] { return QDateTime(QDate::currentDate(), QTime(12, 0)); });
        const int id = st.Dodaj(QStringLiteral("D"));
        QVERIFY(UtworzModulPodpis());
        Skrypt skrypt;
        // Yes starts the check: the verifier runs and its window has to be closed by Skrypt before
        // Podpisz can go on.
        st.log.boxes().queue(mrTak);
        const bool wynik = dtmPodpis->Podpisz(id, false);
        QCOMPARE(st.log.boxes().texts(), QStringList{QStringLiteral("Czy sprawdzić kartę?")} + komunikaty);
        // The label shows the holder for a refused certificate too, so reading the certificate and
        // judging its dates are separate results.
        QCOMPARE(skrypt.etykietySprawdzania, QStringList{CertyfikatyPodpisu::nazwa(klucz)});
        QCOMPARE(wynik, zapisany);
        // The name is the certificate's, but the role still comes from the profile, as the
        // certificate check gives only a name.
        QCOMPARE(st.Podpisy(id), zapisany ? QStringList{QStringLiteral("null/%1/Skarbnik/0/0/%2").arg(CertyfikatyPodpisu::nazwa(klucz), Dzis())}
                                          : QStringList());
    }

    // A wrong PIN: the library's own description in an error box, the verifier never started; no
    // verifier program: the window says why, and the card is not confirmed.
    void cardCheckFailures()
    {
        {
            // The inner blocks end the first workstation before the second is made; both would
            // otherwise change the same process-wide settings.
            Stanowisko st(QStringLiteral("sqlite"));
            const int id = st.Dodaj(QStringLiteral("D"));
            QVERIFY(UtworzModulPodpis());
            Skrypt skrypt;
            skrypt.pin = QStringLiteral("zly-pin");
            st.log.boxes().queue(mrTak);
            QVERIFY(!dtmPodpis->Podpisz(id, false));
            // Three boxes: the card question, the library's description of the failure and the
            // closing refusal.
            const QStringList t = st.log.boxes().texts();
            QCOMPARE(t.size(), 3);
            // Only the beginning is compared, which leaves the rest of the library's description
            // free.
            QVERIFY2(t.at(1).startsWith(QStringLiteral("Błędny PIN")), qPrintable(t.at(1)));
            QCOMPARE(t.at(2), QStringLiteral("Karta nie została zweryfikowana, nie można podpisać"));
            QCOMPARE(st.Ile(QStringLiteral("QVSPRAWOZDEPODPIS"), id), 0);
            // The PIN that was typed must not reach the error log, even when it was refused.
            QVERIFY(!st.log.log().contains(QStringLiteral("zly-pin")));
        }
        {
            // False leaves the verifier out of the main folder, so starting it fails.
            Stanowisko st(QStringLiteral("sqlite"), QStringLiteral("wazny"), false);
            const int id = st.Dodaj(QStringLiteral("D"));
            QVERIFY(UtworzModulPodpis());
            Skrypt skrypt;
            st.log.boxes().queue(mrTak);
            QVERIFY(!dtmPodpis->Podpisz(id, false));
            // The reason appears in the check window's label and not in a box of its own, so only
            // two boxes are expected.
            QCOMPARE(st.log.boxes().texts(), (QStringList{QStringLiteral("Czy sprawdzić kartę?"),
                                                          QStringLiteral("Karta nie została zweryfikowana, nie można podpisać")}));
            QCOMPARE(skrypt.etykietySprawdzania.size(), 1);
            // The reason after the colon depends on the system, so only the fixed beginning is
            // checked.
            QVERIFY2(skrypt.etykietySprawdzania.at(0).startsWith(QStringLiteral("Weryfikacja podpisu nie powiodła się: ")),
                     qPrintable(skrypt.etykietySprawdzania.at(0)));
            QCOMPARE(st.Ile(QStringLiteral("QVSPRAWOZDEPODPIS"), id), 0);
        }
    }

    // The stored signature handed to the verifier: "<ID_EPODPIS>podpis.xml" in three lines, which
    // the outside xmlsec1 program and our verifier accept; with one amount changed both refuse and
    // no result is written; a signature with an added reference to an outside URI is refused.
    void outsideCheck_data() { testdb::addEngineRows(); }
    void outsideCheck()
    {
        QFETCH(QString, engine);
        TESTDB_SKIP_UNAVAILABLE(engine);
        Stanowisko st(engine);
        const int id = st.Dodaj(QStringLiteral("D"));
        QVERIFY(UtworzModulPodpis());
        Skrypt skrypt;
        st.log.boxes().queue(mrNie);
        QVERIFY(dtmPodpis->Podpisz(id, false));
        dtmPodpis->OtworzPodpisy(id);
        const int idPodpisu = dtmPodpis->QueryPodpisy->FieldByName(QStringLiteral("ID_EPODPIS")).AsInteger();
        // Works on the current row of QueryPodpisy, so OtworzPodpisy has to be called first.
        dtmPodpis->WeryfikujPodpis();
        // The verifier is a separate process and its answer arrives through the event loop, which
        // this macro keeps running. The label is recorded once Skrypt closes the window.
        QTRY_COMPARE_WITH_TIMEOUT(skrypt.etykietySprawdzania, QStringList{CertyfikatyPodpisu::nazwa(QStringLiteral("wazny"))}, 30000);
        // Only the card question from the signing: checking a stored signature shows no box about
        // the holder or the dates.
        QCOMPARE(st.log.boxes().count(), 1);

        const QString paczka = QDir(st.konfiguracja.PathTemp).filePath(QString::number(idPodpisu) + QStringLiteral("podpis.xml"));
        const QByteArray dane = Tresc(paczka);
        // Three lines that each end in CRLF split at LF into four pieces: each of the first three
        // keeps its CR and the last is empty. The exact layout matters, since the package is
        // handed to programs outside this one.
        const QList<QByteArray> linie = dane.split('\n');
        QCOMPARE(linie.size(), 4);
        QCOMPARE(linie.at(0), QByteArray("<?xml version=\"1.0\" encoding=\"utf-8\"?><PaczkaSprawozdan>\r"));
        QVERIFY(linie.at(1).startsWith("<Rb-27s "));
        QVERIFY(linie.at(2).endsWith("</PaczkaSprawozdan>\r"));
        QVERIFY(linie.at(3).isEmpty());

        // The document has no DTD to say which attributes are identifiers, so xmlsec1 must be
        // told. Without the two --id-attr options it could not resolve the references to the
        // report element and to the XAdES signed properties.
        auto xmlsec = [&](const QString& plik) {
            return Uruchom(QStringLiteral("xmlsec1"),
                           {QStringLiteral("--verify"), QStringLiteral("--trusted-pem"), Klucze().ca(), QStringLiteral("--id-attr:Id"),
                            QStringLiteral("Rb-27s"), QStringLiteral("--id-attr:Id"),
                            QStringLiteral("http://uri.etsi.org/01903/v1.3.2#:SignedProperties"), plik});
        };
        // Runs the verifier through the link in the main folder, with that folder and the package
        // as its arguments.
        auto nasz = [&](const QString& plik) { return Uruchom(st.Plik(QStringLiteral("Weryfikacja")), {st.dir.path(), plik}); };
        QCOMPARE(xmlsec(paczka), 0);
        QCOMPARE(nasz(paczka), 0);
        // The result file is found by the signature's number, the same number the package's name
        // starts with.
        QVERIFY(QFile::exists(TfrmSprawdz::PlikWyniku(idPodpisu)));

        // One amount changed.
        QByteArray zmieniona = dane;
        // Looks for the first digit after the start of a position. The check that the index is
        // above 0 also covers a position that was not found, where indexOf gives -1.
        qsizetype kwota = zmieniona.indexOf("<Pozycja");
        QVERIFY(kwota > 0);
        while (kwota < zmieniona.size() && !(zmieniona.at(kwota) >= '0' && zmieniona.at(kwota) <= '9'))
            ++kwota;
        QVERIFY(kwota < zmieniona.size());
        // A "1" becomes "2" and any other digit becomes "1", so the byte always differs, while the
        // length and the XML structure stay the same.
        zmieniona[kwota] = zmieniona.at(kwota) == '1' ? '2' : '1';
        const QString plikZmieniony = QDir(st.konfiguracja.PathTemp).filePath(QStringLiteral("77podpis.xml"));
        Zapisz(plikZmieniony, zmieniona);
        // A program that failed to start would give -1 and pass here too; the same command
        // returning 0 for the unchanged package above rules that out.
        QVERIFY(xmlsec(plikZmieniony) != 0);
        QVERIFY(nasz(plikZmieniony) != 0);
        // A refused package must leave no result, since the check window would read that file as a
        // valid answer.
        QVERIFY(!QFile::exists(TfrmSprawdz::PlikWyniku(77)));

        // An added reference to an outside URI.
        QByteArray obca = dane;
        // The new reference goes inside SignedInfo, the element the signature value is computed
        // over, so it also changes the signed data itself.
        const qsizetype signedInfo = obca.indexOf("</ds:SignedInfo>");
        QVERIFY(signedInfo > 0);
        obca.insert(signedInfo, "<ds:Reference URI=\"http://example.org/raport.xml\"><ds:DigestMethod "
                                "Algorithm=\"http://www.w3.org/2001/04/xmlenc#sha256\"/><ds:DigestValue>AAAA</ds:DigestValue>"
                                "</ds:Reference>");
        // Checked first through the verifying function in this process and then through the
        // program, so both ways of asking give the same refusal.
        sign::VerifyOptions opcje;
        opcje.trusted = Klucze().ca();
        QVERIFY(!sign::verifySignature(obca, 0, opcje).verified);
        const QString plikObcy = QDir(st.konfiguracja.PathTemp).filePath(QStringLiteral("78podpis.xml"));
        Zapisz(plikObcy, obca);
        QVERIFY(nasz(plikObcy) != 0);
    }

    // The module lives while it has takers; without the program's database it cannot be made.
    void moduleLifetime()
    {
        {
            // The takers go 1, 2, 1, 0: the second request returns the same object, the first
            // release leaves it in place and only the second one ends it. The workstation's
            // destructor then releases once more with no module there.
            Stanowisko st(QStringLiteral("sqlite"));
            QVERIFY(UtworzModulPodpis());
            TdtmPodpis* pierwszy = dtmPodpis;
            QVERIFY(UtworzModulPodpis());
            QCOMPARE(dtmPodpis, pierwszy);
            QVERIFY(ZwolnijModulPodpis());
            QCOMPARE(dtmPodpis, pierwszy);
            QVERIFY(ZwolnijModulPodpis());
            QVERIFY(!dtmPodpis);
        }
        // The program's database module is set aside for one call and then put back, so later
        // tests find it as it was.
        TdtmMainQV* modul = dtmMainQV;
        dtmMainQV = nullptr;
        // There is no workstation in this half, and so no LogCapture to catch the box; this object
        // records it.
        ScriptedResponder odpowiedzi;
        QVERIFY(!UtworzModulPodpis());
        dtmMainQV = modul;
        QVERIFY(!dtmPodpis);
        QCOMPARE(odpowiedzi.texts(), QStringList{QStringLiteral("Niepowodzenie przy dostępie do modułu!")});
    }

    // With a main window the verifier's end reaches the check window through it.
    void answerThroughMainWindow()
    {
        Stanowisko st(QStringLiteral("sqlite"));
        const int id = st.Dodaj(QStringLiteral("D"));
        QVERIFY(UtworzModulPodpis());
        Skrypt skrypt;
        st.log.boxes().queue(mrNie);
        QVERIFY(dtmPodpis->Podpisz(id, false));
        // Made after the signing, so only the check that follows runs with a main window present.
        auto okno = std::make_unique<TMainForm>();
        // The constructor sets the global MainForm, which is how the verifier's end finds the
        // window.
        QCOMPARE(MainForm, okno.get());
        dtmPodpis->OtworzPodpisy(id);
        dtmPodpis->WeryfikujPodpis();
        QTRY_COMPARE_WITH_TIMEOUT(skrypt.etykietySprawdzania, QStringList{CertyfikatyPodpisu::nazwa(QStringLiteral("wazny"))}, 30000);
    }

    // podpis.ini's profiles: the list stops at the first empty numbered Profil; none at all when
    // Profil is empty, and OK still gives the PIN; the labels follow the selected profile.
    void profiles_data()
    {
        QTest::addColumn<QStringList>("profile");
        QTest::addColumn<QStringList>("lista");
        QTest::addColumn<QStringList>("etykiety");
        // "c.p12" is stored as Profil2 but never listed, because Profil1 is empty and the list
        // stops there.
        QTest::newRow("second empty") << QStringList{"a.p12", "", "c.p12"} << QStringList{"a.p12"}
                                      << QStringList{"Nazwa: Osoba 0", "Rola: Rola 0"};
        QTest::newRow("three") << QStringList{"a.p12", "b.p12", "c.p12"} << QStringList{"a.p12", "b.p12", "c.p12"}
                               << QStringList{"Nazwa: Osoba 0", "Rola: Rola 0"};
        // Without Profil the later entry "b.p12" cannot be reached, and the labels keep only their
        // prefixes.
        QTest::newRow("none") << QStringList{"", "b.p12"} << QStringList{} << QStringList{"Nazwa: ", "Rola: "};
    }
    void profiles()
    {
        QFETCH(QStringList, profile);
        QFETCH(QStringList, lista);
        QFETCH(QStringList, etykiety);
        Stanowisko st(QStringLiteral("sqlite"));
        // Profile 0 was already written by the workstation's constructor and is overwritten here.
        for (int i = 0; i < profile.size(); ++i)
            st.UstawProfil(i, profile[i], QStringLiteral("Osoba %1").arg(i), QStringLiteral("Rola %1").arg(i));
        QVERIFY(UtworzModulPodpis());
        Skrypt skrypt;
        // Not the PIN of any key in this test: PodajPIN only collects it, and nothing is signed.
        skrypt.pin = QStringLiteral("1234");
        TfrmPodpisPIN* d = nullptr;
        st.log.boxes().queue(mrNie);
        d = dtmPodpis->PodajPIN();
        QVERIFY(d);
        QStringList nazwy;
        for (int i = 0; i < d->cbProfile->count(); ++i)
            nazwy << d->cbProfile->itemText(i);
        QCOMPARE(nazwy, lista);
        // These labels were recorded while the dialog was open, with profile 0 selected where
        // there was one.
        QCOMPARE(skrypt.etykietyPIN, etykiety);
        QCOMPARE(d->PIN(), QStringLiteral("1234"));
        // value(0) gives an empty string for an empty list, which is the profile expected when
        // there is none.
        QCOMPARE(d->Profil(), lista.value(0));
        QCOMPARE(d->Nazwa(), lista.isEmpty() ? QString() : QStringLiteral("Osoba 0"));
        dtmPodpis->ZwolnijPIN();
        // Releasing the PIN ends the dialog and clears the module's pointer, so d must not be used
        // from here on.
        QVERIFY(!dtmPodpis->frmPodpisPIN);
    }

    // The window over result files: the validity rules (exact moments when given, else the days,
    // the last one included), a stored signature's name without validity messages, a second answer
    // over the first, a short file, and an answer without a window.
    void checkWindow_data()
    {
        // 0 stands for the card check before signing; any other number is the ID_EPODPIS of a
        // stored signature.
        QTest::addColumn<int>("numer");
        QTest::addColumn<QStringList>("linie");
        QTest::addColumn<QString>("nazwa");
        QTest::addColumn<QStringList>("komunikaty");
        const QString teraz = QStringLiteral("2024-06-14");
        auto uz = QStringLiteral("Użytkownik Jan");
        const QString juz = QStringLiteral("Certyfikat już nieważny"), jeszcze = QStringLiteral("Certyfikat jeszcze nieważny");
        // The clock stands at 2024-06-14 12:00 local time.
        auto ut = [](const char* t) { return QDateTime::fromString(QLatin1String(t), Qt::ISODate).toUTC().toString(Qt::ISODate); };
        QTest::newRow("days valid") << 0 << QStringList{"Jan", "2024-01-01", "2024-12-31"} << "Jan" << QStringList{uz};
        // The last day counts as valid until it ends: with only days given, a certificate ending
        // on the 14th is accepted at noon on the 14th.
        QTest::newRow("days last day today") << 0 << QStringList{"Jan", "2024-01-01", teraz} << "Jan" << QStringList{uz};
        QTest::newRow("days ended yesterday") << 0 << QStringList{"Jan", "2024-01-01", "2024-06-13"} << "" << QStringList{uz, juz};
        QTest::newRow("days first day today") << 0 << QStringList{"Jan", teraz, "2024-12-31"} << "Jan" << QStringList{uz};
        QTest::newRow("days from tomorrow") << 0 << QStringList{"Jan", "2024-06-15", "2024-12-31"} << "" << QStringList{uz, jeszcze};
        // By days alone this certificate would still be valid on the 14th. The exact end,
        // 00:00:01, is earlier than the clock's 12:00, so it is refused: moments take precedence
        // over days.
        QTest::newRow("moment ended 00:00:01") << 0
                                               << QStringList{"Jan", "2024-01-01", teraz, ut("2024-01-01T00:00:00"),
                                                              ut("2024-06-14T00:00:01")}
                                               << "" << QStringList{uz, juz};
        QTest::newRow("moment ends 23:59:59") << 0
                                              << QStringList{"Jan", "2024-01-01", teraz, ut("2024-01-01T00:00:00"),
                                                             ut("2024-06-14T23:59:59")}
                                              << "Jan" << QStringList{uz};
        // One second after the clock: at 12:00:00 the certificate has not started yet.
        QTest::newRow("moment from 12:00:01") << 0
                                              << QStringList{"Jan", teraz, "2024-12-31", ut("2024-06-14T12:00:01"),
                                                             ut("2024-12-31T23:59:59")}
                                              << "" << QStringList{uz, jeszcze};
        // A start equal to the clock counts as valid, so the lower limit is inclusive.
        QTest::newRow("moment from 12:00") << 0
                                           << QStringList{"Jan", teraz, "2024-12-31", ut("2024-06-14T12:00:00"),
                                                          ut("2024-12-31T23:59:59")}
                                           << "Jan" << QStringList{uz};
        // A stored signature keeps its holder's name on the label even when the certificate has
        // since expired. There is no box, and NazwaPodpisujacego stays empty because no one is
        // about to sign.
        QTest::newRow("stored signature expired") << 15 << QStringList{"Jan", "2020-01-01", "2020-12-31"} << "" << QStringList{};
        // Name and dates take at least three lines; with fewer, nothing is read and the label
        // keeps its waiting text.
        QTest::newRow("two lines") << 0 << QStringList{"Jan", "2024-01-01"} << "" << QStringList{};
        QTest::newRow("bad date") << 0 << QStringList{"Jan", "2024-01-01", "jutro"} << "Jan" << QStringList{uz};
    }
    void checkWindow()
    {
        QFETCH(int, numer);
        QFETCH(QStringList, linie);
        QFETCH(QString, nazwa);
        QFETCH(QStringList, komunikaty);
        Stanowisko st(QStringLiteral("sqlite"));
        // Fixes the moment the rows above were worked out for.
        TfrmSprawdz::UstawZegar([] { return QDateTime(QDate(2024, 6, 14), QTime(12, 0)); });
        // The file has to be there before the answer is handled, as the window reads it at that
        // point. The lines end in CRLF.
        Zapisz(TfrmSprawdz::PlikWyniku(numer), (linie.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")).toUtf8());
        // It waits centred over the main window, as the other wait windows do.
        QMainWindow glowne;
        glowne.setGeometry(300, 260, 500, 320);
        glowne.show();
        PokazSprawdzanie(numer);
        QVERIFY(frmSprawdz);
        QCOMPARE(frmSprawdz->windowTitle(), QStringLiteral("Sprawdzanie certyfikatu"));
        // The distance is the sum of both offsets, so (3, -5) gives 8 and still passes; the small
        // allowance covers rounding and window frames.
        const QPoint odSrodka = frmSprawdz->frameGeometry().center() - glowne.frameGeometry().center();
        QVERIFY2(odSrodka.manhattanLength() <= 8, qPrintable(QStringLiteral("%1,%2").arg(odSrodka.x()).arg(odSrodka.y())));
        QCOMPARE(frmSprawdz->lblSprawdzanie->text(), QStringLiteral("Poczekaj na weryfikację podpisu"));
        // Called directly in place of the verifier's end, so the test needs no process and no
        // waiting.
        TfrmSprawdz::ObsluzWynik();
        QCOMPARE(TfrmSprawdz::NazwaPodpisujacego, nazwa);
        QCOMPARE(st.log.boxes().texts(), komunikaty);
        // The button changes even for a file too short to read, so the user can always close the
        // window.
        QCOMPARE(frmSprawdz->BitBtn1->text(), QStringLiteral("OK"));
        QCOMPARE(frmSprawdz->lblSprawdzanie->text(),
                 linie.size() >= 3 ? linie.at(0) : QStringLiteral("Poczekaj na weryfikację podpisu"));

        // A second answer overwrites the first.
        Zapisz(TfrmSprawdz::PlikWyniku(numer), QByteArray("Anna\r\n2024-01-01\r\n2024-12-31\r\n"));
        st.log.boxes().clear();
        frmSprawdz->WczytajWynikWeryfikacji();
        QCOMPARE(frmSprawdz->lblSprawdzanie->text(), QStringLiteral("Anna"));
        // Only the card check, number 0, passes a name on for signing.
        QCOMPARE(TfrmSprawdz::NazwaPodpisujacego, numer == 0 ? QStringLiteral("Anna") : QString());
        QCOMPARE(st.log.boxes().count(), numer == 0 ? 1 : 0);

        // Closed: the next answer is ignored.
        frmSprawdz->close();
        // The window is deleted some time after close(), so the pointer is awaited and not tested
        // at once.
        QTRY_VERIFY(!frmSprawdz);
        st.log.boxes().clear();
        // With no window open a late answer must show no box.
        TfrmSprawdz::ObsluzWynik();
        QCOMPARE(st.log.boxes().count(), 0);
    }

    // What the library may hand back: a result without the <Podpisz> markers, a missing library
    // file (the box names it), and a valid signature over other data (verified before storing).
    // Nothing is stored in any case.
    void libraryResults_data() { testdb::addEngineRows(); }
    void libraryResults()
    {
        QFETCH(QString, engine);
        TESTDB_SKIP_UNAVAILABLE(engine);
        Stanowisko st(engine);
        QString blad;
        const QString zaslepka = ZbudujZaslepke(st.dir.path(), &blad);
        // Without a compiler the test is skipped, with the reason, and not failed.
        if (zaslepka.isEmpty())
            QSKIP(qPrintable(blad));
        const int id = st.Dodaj(QStringLiteral("D"));
        // A second version of the same report type, so its XML has the same shape as the first but
        // belongs to another report.
        const int inny = st.Dodaj(QStringLiteral("D"));
        QVERIFY(UtworzModulPodpis());
        Skrypt skrypt;

        // No markers.
        st.Ini(QStringLiteral("Podpis"), QStringLiteral("Dll"), zaslepka);
        // TERAVO_STUB_WYNIK is not set yet, so the library returns its built-in document without a
        // signature.
        st.log.boxes().queue(mrNie);
        QVERIFY(!dtmPodpis->Podpisz(id, false));
        // The card question is the first box, so the refusal is looked up as the last one.
        QCOMPARE(st.log.boxes().texts().last(),
                 QStringLiteral("Biblioteka podpisu nie zwróciła podpisu sprawozdania. Podpis nie został zapisany."));
        QCOMPARE(st.Ile(QStringLiteral("QVSPRAWOZDEPODPIS"), id), 0);

        // A valid signature over another report's XML with the same element reference.
        const QString obcyXml = dtmPodpis->EksportujXML(inny, QString())
                                    .replace(QStringLiteral("Rb-27s-%1").arg(inny), QStringLiteral("Rb-27s-%1").arg(id));
        sign::SigningKey klucz;
        // load() returns the error text, so an empty string means the key was read.
        QCOMPARE(klucz.load(Klucze().p12(QStringLiteral("wazny")), CertyfikatyPodpisu::haslo()), QString());
        sign::SignOptions opcje;
        // Wraps the result in the same package and <Podpisz> marker that the module looks for, so
        // the document passes that first test and can be refused only for what was signed.
        opcje.wrapRoot = QStringLiteral("PaczkaSprawozdan");
        opcje.container = QStringLiteral("Podpisz");
        // The reference is that of the report being signed and the signature itself is valid, so
        // only a comparison with the report's own XML can tell that the data is another's.
        const sign::SignResult obcy = sign::signElement(obcyXml.toUtf8(), QStringLiteral("#Rb-27s-%1").arg(id), klucz, opcje);
        QVERIFY(obcy.ok());
        Zapisz(st.Plik(QStringLiteral("wynik.xml")), obcy.document);
        qputenv("TERAVO_STUB_WYNIK", st.Plik(QStringLiteral("wynik.xml")).toUtf8());
        st.log.boxes().clear();
        st.log.boxes().queue(mrNie);
        const bool wynik = dtmPodpis->Podpisz(id, false);
        // Cleared before the checks, because a failed check leaves the function at once and the
        // variable would then reach the next row.
        qunsetenv("TERAVO_STUB_WYNIK");
        QVERIFY(!wynik);
        QVERIFY2(st.log.boxes().texts().last().startsWith(QStringLiteral("Podpis sprawozdania nie został zweryfikowany")),
                 qPrintable(st.log.boxes().texts().last()));
        QCOMPARE(st.Ile(QStringLiteral("QVSPRAWOZDEPODPIS"), id), 0);
        // Counted over all reports: no XML row may be marked as signed when its signature was
        // turned down.
        QCOMPARE(testdb::count(st.Baza(), QStringLiteral("SELECT COUNT(*) FROM QVSPRAWOZDXML WHERE CZY_EPODPISANE = 1")), 0);

        // A library file that is not there.
        const QString brak = st.Plik(QStringLiteral("brak/libBrak.so"));
        // The library's path is taken from podpis.ini at the next signing, even though another
        // library has been used before.
        st.Ini(QStringLiteral("Podpis"), QStringLiteral("Dll"), brak);
        st.log.boxes().clear();
        st.log.boxes().queue(mrNie);
        QVERIFY(!dtmPodpis->Podpisz(id, false));
        QVERIFY2(st.log.boxes().texts().last().contains(brak), qPrintable(st.log.boxes().texts().last()));
        // The missing path is named both in the box and in the error log.
        QVERIFY(st.log.log().contains(brak));
        QCOMPARE(st.Ile(QStringLiteral("QVSPRAWOZDEPODPIS"), id), 0);
    }

    // Batch signing with the dialog kept: no duplicate test, the profile's name stored, the
    // diagnostic entries in except.log only, never the PIN.
    void batch_data() { testdb::addEngineRows(); }
    void batch()
    {
        QFETCH(QString, engine);
        TESTDB_SKIP_UNAVAILABLE(engine);
        Stanowisko st(engine);
        // Empty when openssl could not re-pack the key; stopping here points to the real cause and
        // not to a failed signing.
        QVERIFY(!KluczZPinem().isEmpty());
        st.UstawProfil(0, KluczZPinem(), QStringLiteral("Jan Kowalski"), QStringLiteral("Skarbnik"));
        const int id = st.Dodaj(QStringLiteral("D"));
        const int rb = st.Dodaj(QStringLiteral("RB50"));
        QVERIFY(UtworzModulPodpis());
        Skrypt skrypt;
        // The distinctive PIN is what gives the log search at the end its meaning: a short common
        // one could turn up there by accident.
        skrypt.pin = kPinWyrazny;
        st.log.boxes().queue(mrNie);
        TfrmPodpisPIN* d = dtmPodpis->PodajPIN();
        QVERIFY(d);
        QVERIFY(dtmPodpis->RozpocznijPodpisywanie(d));
        // The same signer signs the same report twice and both succeed, where Podpisz would refuse
        // the second time.
        for (int i = 0; i < 2; ++i)
            QVERIFY(dtmPodpis->PodpiszSprawozdanie(id, d, QStringLiteral("D")));
        QVERIFY(dtmPodpis->PodpiszSprawozdanie(rb, d, QStringLiteral("RB50")));
        dtmPodpis->ZwolnijPIN();
        QCOMPARE(st.Podpisy(id).size(), 2);
        // One call for the RB50 gives a signature for each of its parts.
        QCOMPARE(st.Podpisy(rb), (QStringList{QStringLiteral("D/Jan Kowalski/Skarbnik/0/0/") + Dzis(),
                                             QStringLiteral("W/Jan Kowalski/Skarbnik/0/0/") + Dzis()}));
        // The card question is asked once for the whole batch, not for each report.
        QCOMPARE(st.log.boxes().count(), 1);
        const QString log = st.log.log();
        QVERIFY(log.contains(QStringLiteral("Function: \"RB50\"")));
        // The library's result is named by its length and digest, not copied into the log.
        static const QRegularExpression wynik(QStringLiteral("zrocony podpisany xml: [0-9]+ B, SHA-256 [0-9a-f]{64}\r?\n"));
        // Two signings of the first report and one for each of the RB50's two parts: 2 + 2 = 4
        // results.
        QCOMPARE(log.count(wynik), 4);
        // The marker would appear in the log if the signed document itself had been copied there.
        QVERIFY(!log.contains(QStringLiteral("<Podpisz>")));
        QVERIFY(!log.contains(kPinWyrazny));
    }

    // The signature window's version text.
    void versionText_data()
    {
        QTest::addColumn<int>("wersja");
        QTest::addColumn<QDate>("dataZak");
        QTest::addColumn<QString>("tekst");
        QTest::newRow("negative") << -1 << QDate() << "brak";
        QTest::newRow("original") << 0 << QDate() << "pierwotne";
        QTest::newRow("correction 2") << 2 << QDate() << "korekta 2";
        // The limit date itself does not count as an approval, so the correction's number is still
        // shown.
        QTest::newRow("not after 1999-01-01") << 2 << QDate(1999, 1, 1) << "korekta 2";
        // A later date wins over the version number: correction 2 reads "zatwierdzone".
        QTest::newRow("approved") << 2 << QDate(2024, 7, 10) << "zatwierdzone";
    }
    void versionText()
    {
        QFETCH(int, wersja);
        QFETCH(QDate, dataZak);
        QFETCH(QString, tekst);
        Stanowisko st(QStringLiteral("sqlite"));
        QVERIFY(UtworzModulPodpis());
        // The text depends only on the two arguments, so the window needs no report and is never
        // shown.
        TfrmPodpis okno(nullptr, 0);
        QCOMPARE(okno.TekstWersji(wersja, dataZak), tekst);
    }

    // The window opened by the main window's opener: its caption and labels; "Pokaż certyfikat"
    // without signatures does nothing; "Podpisz"; the delete question (named, captioned
    // "POTWIERDZENIE", No the default) answered No, then Yes on the last signature, which takes the
    // stored XML with it, so the next signing exports anew.
    void signatureWindow_data() { testdb::addEngineRows(); }
    void signatureWindow()
    {
        QFETCH(QString, engine);
        TESTDB_SKIP_UNAVAILABLE(engine);
        Stanowisko st(engine);
        const int id = st.Dodaj(QStringLiteral("D"));
        ZarejestrujWysylke();
        // ZarejestrujWysylke has to run first, as the window is opened below by its registered
        // name alone.
        QVERIFY(CzyOtwieraczZarejestrowany(QStringLiteral("OknoEPodpis")));
        Skrypt skrypt;
        QStringList widziane;
        // -1 marks a step that was not reached, so a count that was never taken cannot pass for a
        // real one.
        int wierszePo[4] = {-1, -1, -1, -1};
        ZapytanieKomunikatu pytanie;
        int xmlPrzed = 0, xmlPo = -1, xmlNowy = 0;
        bool pokazano = false;
        QString dataSprawozdania;
        QTimer zegar;
        // The opener returns only when the window is closed, so the steps run from a timer inside
        // the window's own event loop. They only collect values; the comparisons wait until
        // afterwards, since a failed one in here would leave just the lambda and the window would
        // stay open.
        QObject::connect(&zegar, &QTimer::timeout, [&] {
            auto* okno = qobject_cast<TfrmPodpis*>(QApplication::activeModalWidget());
            if (!okno || pokazano)
                return;
            // Set before any button is pressed: signing opens the PIN dialog with its own event
            // loop, in which this timer keeps firing, and the steps must not start a second time.
            pokazano = true;
            db::SqlQuery* podpisy = dtmPodpis->QueryPodpisy;
            widziane << okno->windowTitle() << okno->lblNazwa->text() << okno->lblOkres->text() << okno->lblWersja->text();
            // The date's caption is found through its buddy, which also checks that it is tied to
            // the right field.
            for (QLabel* l : okno->findChildren<QLabel*>())
                if (l->text() == QLatin1String("Data sprawozdania:") && l->buddy() == okno->lblData)
                    dataSprawozdania = okno->lblData->text();
            // Pressed while the list is empty, so no check window may appear.
            okno->btnPokazCertyfikat->click();
            widziane << (frmSprawdz ? QStringLiteral("okno sprawdzania") : QStringLiteral("bez sprawdzania"));
            st.log.boxes().queue(mrNie);
            // Runs the whole signing inside this call; Skrypt's timer answers the PIN dialog
            // meanwhile.
            okno->btnPodpisz->click();
            wierszePo[0] = podpisy->RecordCount();
            // Remembered so that the export after the deletion can be told from this one by its
            // higher identifier.
            xmlPrzed = testdb::value(st.Baza(), QStringLiteral("SELECT MAX(ID_SPRAWXML) FROM QVSPRAWOZDXML WHERE IDSPRAW = ?"), {id}).toInt();
            // The spaces around the name are there on purpose: the delete question is expected to
            // show it trimmed.
            st.Baza()->exec(QStringLiteral("UPDATE QVSPRAWOZDEPODPIS SET NAZWA = ? WHERE IDSPRAW = ?"), {QStringLiteral(" Podpis X "), id});
            // Reads the list again, since the row was changed behind the window's back.
            okno->Pokaz();
            st.log.boxes().clear();
            st.log.boxes().queue(mrNie);
            okno->btnUsunPodpis->click();
            // last() needs at least one box; if none was shown, pytanie stays empty and the
            // comparison below fails.
            if (!st.log.boxes().asked().isEmpty())
                pytanie = st.log.boxes().last();
            wierszePo[1] = podpisy->RecordCount();
            st.log.boxes().queue(mrTak);
            okno->btnUsunPodpis->click();
            wierszePo[2] = podpisy->RecordCount();
            xmlPo = st.Ile(QStringLiteral("QVSPRAWOZDXML"), id);
            st.log.boxes().queue(mrNie);
            okno->btnPodpisz->click();
            wierszePo[3] = podpisy->RecordCount();
            xmlNowy = testdb::value(st.Baza(), QStringLiteral("SELECT MAX(ID_SPRAWXML) FROM QVSPRAWOZDXML WHERE IDSPRAW = ?"), {id}).toInt();
            // Closing ends the window's event loop, and UruchomOtwieracz returns.
            okno->btnZamknij->click();
        });
        zegar.start(20);
        ArgumentyOtwieracza a;
        a.IdSpraw = id;
        a.Typ = QStringLiteral("D");
        // Blocks until the window closes, so the timer has to be running before this call.
        QVERIFY(UruchomOtwieracz(QStringLiteral("OknoEPodpis"), a));
        QVERIFY(pokazano);
        QCOMPARE(widziane.at(0), QStringLiteral("Podpisy elektroniczne sprawozdania"));
        QVERIFY(!widziane.at(1).isEmpty());
        QCOMPARE(widziane.at(2), NazwaOkresuRzymska(QStringLiteral("2")) + QStringLiteral(" 2024 roku"));
        QCOMPARE(widziane.at(3), QStringLiteral("zatwierdzone"));
        // The report's date, day.month.year whatever the computer's locale.
        QCOMPARE(dataSprawozdania, QStringLiteral("30.06.2024"));
        QCOMPARE(widziane.at(4), QStringLiteral("bez sprawdzania"));
        QCOMPARE(wierszePo[0], 1);
        QCOMPARE(pytanie.tekst, QStringLiteral("Usunąć wybrany podpis: \"Podpis X\"?"));
        QCOMPARE(pytanie.tytul, QStringLiteral("POTWIERDZENIE"));
        QCOMPARE(pytanie.rodzaj, 0x8);
        QCOMPARE(pytanie.przyciski, (QList<int>{mrTak, mrNie}));
        // An index into the buttons Tak and Nie, so 1 is No.
        QCOMPARE(pytanie.domyslny, 1);
        QCOMPARE(wierszePo[1], 1);
        QCOMPARE(wierszePo[2], 0);
        QCOMPARE(xmlPo, 0);
        QCOMPARE(wierszePo[3], 1);
        // A higher identifier than before shows a new XML row; the old one went with the last
        // signature.
        QVERIFY(xmlNowy > xmlPrzed);
        // The opener took the module and released it when the window closed.
        QVERIFY(!dtmPodpis);
    }

    // An open version is refused before the window shows; an RB50 lists the signatures of part
    // "D" and those without a part; a signature older than the cut-off date is greyed unless every
    // one is shown.
    void windowRules()
    {
        Stanowisko st(QStringLiteral("sqlite"));
        const int otwarte = st.Dodaj(QStringLiteral("D"), false);
        QVERIFY(!OknoEPodpis(otwarte, QStringLiteral("D")));
        QCOMPARE(st.log.boxes().texts(), QStringList{QStringLiteral("Podpisać można tylko zatwierdzone sprawozdanie.")});
        // The refusal also gives the module back.
        QVERIFY(!dtmPodpis);

        const int rb = st.Dodaj(QStringLiteral("RB50"));
        const QList<std::pair<QVariant, QDate>> podpisy{{QStringLiteral("W"), QDate(2024, 7, 1)},
                                                        {QStringLiteral("D"), QDate(2024, 5, 1)},
                                                        {QVariant(), QDate(2024, 7, 2)}};
        // Written straight to the table, without any signing, since only the listing and the
        // colours are tested here.
        for (const auto& [typ, data] : podpisy)
            testdb::insertRow(st.Baza(), QStringLiteral("QVSPRAWOZDEPODPIS"),
                              {"IDSPRAW", "ID_SPRAWXML", "TYP", "PODPISUJACY", "DATA_WAZNOSCI", "CZY_KWALIFIKOWANY"},
                              {rb, 1, typ, QStringLiteral("Jan"), data, 1});
        QVERIFY(UtworzModulPodpis());
        TfrmPodpis okno(nullptr, rb);
        // The cut-off lies between the two listed signatures: the "D" one of 2024-05-01 is older,
        // the one without a part, of 2024-07-02, is not.
        okno.UstawDateGraniczna(QDate(2024, 6, 1));
        okno.Pokaz();
        QCOMPARE(okno.TypSpr(), QStringLiteral("RB50"));
        db::SqlQuery* q = dtmPodpis->QueryPodpisy;
        QStringList typy;
        for (q->First(); !q->Eof(); q->Next())
            typy << q->FieldByName(QStringLiteral("TYP")).AsString().trimmed();
        // "W" was inserted first and is left out, so row 0 is "D" and row 1 the one without a
        // part; the colour checks below count on this.
        QCOMPARE(typy, (QStringList{QStringLiteral("D"), QString()}));
        // Starts from empty parameters each time, so a colour that is not valid means KolorWiersza
        // left the grid's default.
        auto kolor = [&](int wiersz, bool zaznaczony) {
            ui::CellParams p;
            okno.KolorWiersza(wiersz, zaznaczony, p);
            return std::pair{p.background, p.text};
        };
        QCOMPARE(kolor(0, false).first, QColor(0xC0, 0xC0, 0xC0));
        // On a selected row the text turns grey; the background is used only when the row is not
        // selected.
        QCOMPARE(kolor(0, true).second, QColor(Qt::gray));
        QVERIFY(!kolor(1, false).first.isValid());
        okno.UstawPokazWszystkie(true);
        // With every signature shown, the older one loses its grey as well.
        QVERIFY(!kolor(0, false).first.isValid());
    }
};

} // namespace tst_signature_module

using tst_signature_module::TestSignatureModule;
// The test class is declared in this source file, so its moc output has to be included at the end
// of it.
TERAVO_TEST_MAIN(TestSignatureModule, Widgets);
#include "tst_signature_module.moc"
