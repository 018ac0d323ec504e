// The parameters window on a real database and a real INI file: the e-mail autofill, the REGON
// check, the close checks, the rights, the zeroing of the folder records and what closing writes
// (PARAMS, VEKDOP, the INI options, the mail password among the kept passwords only).

#include "TestMain.h"
#include "MagazynPoswiadczen.h"
#include "ScriptedResponder.h"
#include "ScriptedFileChooser.h"
#include "TestDatabases.h"
#include "StanowiskoImportu.h"

#include "core/ui/FrmParam.h"
#include "core/services/Konfiguracja.h"
#include "core/users/Poswiadczenia.h"
#include "core/users/IdentyfikatorUzytkownika.h"
#include "core/users/Uprawnienia.h"

#include "schema/creation/DaneStartowe.h"
#include "schema/creation/TworzenieBazy.h"

#include "platform/db/datasets/SqlQuery.h"
#include "platform/ini/IniFile.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QToolButton>
#include <QTest>

#include <filesystem>
#include <map>
#include <memory>

namespace {

// Takes the first field of the first row, so the query should select one value. A query without
// rows gives "<brak>", which keeps a missing row apart from a row holding another value.
QString WartoscParametru(db::Connection* c, const QString& sql)
{
    db::SqlQuery q(c);
    q.SetSQL(sql);
    q.Open();
    return q.IsEmpty() ? QStringLiteral("<brak>") : q.Fields(0).AsString();
}

// A commune served by the program, its details (address incomplete: no telephone), the folder
// records of two computers and the group-paragraph switch; user U1 is an administrator, U2 not.
void WypelnijParametry(db::Connection* c)
{
    // Baza() runs this again on a connection that lives through the whole class, so the rows of
    // the previous test have to go first. Tables outside this list keep what a test did to them.
    for (const char* t : {"PARAMS", "VEKDOP", "CONF", "RIGHTS"})
        c->exec(QStringLiteral("DELETE FROM %1").arg(QLatin1String(t)));
    // idvek 7 ties this row to the VEKDOP row with ID_VEK 7 below; closingWrites() looks for the
    // details under the same number. IsPost starts as "N", so a test that wants the mail checks
    // has to tick the box itself.
    testdb::insertRow(c, QStringLiteral("PARAMS"), {"typuzytk", "idvek", "typvek", "nazwa", "wojewodztwo", "wk", "powiat", "pk", "gmina", "typgminy", "gk", "gt", "IsPost"},
          {"J", 7, "G", QStringLiteral("Zielonka"), QStringLiteral("MAZOWIECKIE"), "14", QStringLiteral("wołomiński"), "34",
           QStringLiteral("Zielonka"), QStringLiteral("gmina miejska"), "11", "1", "N"});
    testdb::insertRow(c, QStringLiteral("VEKDOP"), {"ID_VEK", "URZAD", "MIEJSC", "ULICA", "KODPOCZ", "POCZTA", "KONTAKT", "OBSLUG"},
          {7, QStringLiteral("Urząd Miasta"), QStringLiteral("Zielonka"), QStringLiteral("Literacka 20"), "05-220",
           QStringLiteral("Zielonka"), QStringLiteral("Jan Kowalski"), "T"});
    // Two "Bufor" rows and one "Temp" are there to be deleted by the zeroing; "DBDir" and the
    // "IsGrpw" row below must survive it, which leaves 2 of the 5 rows.
    for (const char* kod : {"Bufor", "Temp", "Bufor", "DBDir"})
        testdb::insertRow(c, QStringLiteral("CONF"), {"Kod", "ParStr"}, {kod, "x"});
    // The switch starts at 0, so a single click in zeroFolderRecords() has to bring it to 1.
    testdb::insertRow(c, QStringLiteral("CONF"), {"Kod", "ParNum"}, {"IsGrpw", 0});
    testdb::insertRow(c, QStringLiteral("RIGHTS"), {"UserID", "Grupa", "Opcja", "Val1"}, {"U1", "Uprawnienia", "Administrator", "Tak"});
}

// Looks through all descendants for a control of type T with this object name. A missing one ends
// the whole run through qFatal, so callers use the result without a null check; renaming a control
// in the window means changing the name here too.
template <class T>
T* Kontrolka(QWidget& okno, const char* nazwa)
{
    T* k = okno.findChild<T*>(QString::fromLatin1(nazwa));
    if (!k)
        qFatal("no control %s", nazwa);
    return k;
}

// setText() does not emit editingFinished, so leaving the field is not simulated: a test that
// wants the check on exit calls the handler or emits the signal itself.
void Wpisz(QWidget& okno, const char* nazwa, const QString& tekst)
{
    Kontrolka<QLineEdit>(okno, nazwa)->setText(tekst);
}

QString Tekst(QWidget& okno, const char* nazwa)
{
    return Kontrolka<QLineEdit>(okno, nazwa)->text();
}

} // namespace

class TestParameters : public QObject {
    Q_OBJECT

    std::map<QString, std::unique_ptr<db::Connection>> m_bazy;
    // Holds both INI files of the running test; replaced for each test, which removes the previous
    // folder with its contents.
    std::unique_ptr<QTemporaryDir> m_katalog;
    // The windows get a pointer to this object, so what a test sets here before building a window
    // is what the window sees, and what closing changes can be read back from it.
    TKonfiguracja m_konfiguracja;

    // Gives the engine's connection with the starting rows restored and U1 as the current user. A
    // test that changes rows or the user must do so after this call and before it builds the
    // window, or the change is overwritten or comes too late.
    db::Connection* Baza(const QString& engine)
    {
        // The reference points at the map's own slot, which is empty on the first request for an
        // engine; assigning through it stores the new copy, and later tests reuse it.
        auto& c = m_bazy[engine];
        if (!c) {
            c = KopiaBazyWzorcowej(engine);
        }
        WypelnijParametry(c.get());
        // The rights are read through a plain pointer to a connection owned by m_bazy, which is
        // why cleanupTestCase() withdraws it before the map is emptied.
        UstawBazeUprawnien(c.get());
        UstawBiezacegoUzytkownika(QStringLiteral("U1"), QStringLiteral("u1"));
        return c.get();
    }
    // Reads the file itself rather than the configuration object, so it shows what was really
    // written. "<brak>" stands for an entry that is not there, as opposed to one holding "nie".
    QString Ini(const QString& sekcja, const QString& wpis)
    {
        return ini::IniFile(m_konfiguracja.PlikIni).readString(sekcja, wpis, QStringLiteral("<brak>"));
    }

private slots:
    void initTestCase() { testkeyring::BezMagazynuPozaSesja(); }

    // Runs before each test and each data row, so no INI entry or configuration flag, such as
    // WspolnaInstalacja, passes from one to the next.
    void init()
    {
        m_katalog = std::make_unique<QTemporaryDir>();
        qputenv("WENDRAL_WININI", m_katalog->filePath(QStringLiteral("win.ini")).toUtf8());
        m_konfiguracja = TKonfiguracja();
        // Only the path is set and no file is made: a test starts without a program INI.
        // openedAndClosedWritesNothing() depends on this when it checks that the file still does
        // not exist.
        m_konfiguracja.PlikIni = m_katalog->filePath(QStringLiteral("Teravo.ini"));
        m_konfiguracja.KatalogProgramu = m_katalog->filePath(QStringLiteral("program"));
    }
    void cleanup() { qunsetenv("WENDRAL_WININI"); }
    // The order matters: the rights must stop pointing at a connection before m_bazy.clear()
    // destroys it.
    void cleanupTestCase()
    {
        UstawBazeUprawnien(nullptr);
        UstawBiezacegoUzytkownika(QString(), QString());
        m_bazy.clear();
    }

    // One "@": the empty fields are filled and the filled ones kept; two: the error.
    void emailAutofill()
    {
        db::Connection* c = Baza(QStringLiteral("sqlite"));
        ScriptedResponder odpowiedzi;
        TFrmParam okno(c, &m_konfiguracja);
        // Filled in beforehand with a server other than the address's own domain, so overwriting
        // it with "urzad.pl" would show.
        Wpisz(okno, "edSMTP", QStringLiteral("smtp.poczta.pl"));
        Wpisz(okno, "edMailAdr", QStringLiteral(" jan@urzad.pl "));
        okno.WyjscieZEmail();
        QCOMPARE(odpowiedzi.count(), 0);
        QCOMPARE(Tekst(okno, "edSMTP"), QStringLiteral("smtp.poczta.pl"));
        QCOMPARE(Tekst(okno, "edPOP3"), QStringLiteral("urzad.pl"));
        QCOMPARE(Tekst(okno, "edUserId"), QStringLiteral("jan"));
        QCOMPARE(Tekst(okno, "edSMTPport"), QStringLiteral("25"));
        QCOMPARE(Tekst(okno, "edPOP3port"), QStringLiteral("110"));

        // Emptied so that a refill would be seen: after the faulty "a@b@c" the account has to stay
        // empty.
        Wpisz(okno, "edUserId", QString());
        Wpisz(okno, "edMailAdr", QStringLiteral("a@b@c"));
        // The first half called the handler directly; emitting the signal here also proves that
        // the field is connected to it.
        emit Kontrolka<QLineEdit>(okno, "edMailAdr")->editingFinished();
        QCOMPARE(odpowiedzi.count(), 1);
        QCOMPARE(odpowiedzi.last().tekst, QStringLiteral("Błąd w adresie e-mail!"));
        QVERIFY(Tekst(okno, "edUserId").isEmpty());
    }

    // Typing into a field the autofill has just filled replaces its text, as a click into it shows
    // it chosen whole; once typed into, the text is the clerk's and a click only places the cursor.
    void typingAfterTheAutofill()
    {
        db::Connection* c = Baza(QStringLiteral("sqlite"));
        ScriptedResponder odpowiedzi;
        TFrmParam okno(c, &m_konfiguracja);
        okno.show();
        // Focus and key events need an active window; without the wait the typed text could miss
        // the field.
        QVERIFY(QTest::qWaitForWindowActive(&okno));
        okno.Strony()->setCurrentIndex(1);
        Kontrolka<QCheckBox>(okno, "cbIsPost")->setChecked(true);
        auto* adres = Kontrolka<QLineEdit>(okno, "edMailAdr");
        auto* konto = Kontrolka<QLineEdit>(okno, "edUserId");
        adres->setFocus();
        QTest::keyClicks(adres, QStringLiteral("skarbnik@gmina.pl"));
        // Clicks 4 pixels from the right edge, beyond the end of the short text, so an ordinary
        // click leaves the cursor after the last letter and further typing appends.
        const auto kliknijNaKoncu = [konto] {
            QTest::mouseClick(konto, Qt::LeftButton, {}, QPoint(konto->width() - 4, konto->height() / 2));
        };
        kliknijNaKoncu();
        QCOMPARE(konto->text(), QStringLiteral("skarbnik"));
        // Types the same word over the filled one: had the text not been chosen whole, the field
        // would now read "skarbnikskarbnik".
        QTest::keyClicks(konto, QStringLiteral("skarbnik"));
        QCOMPARE(konto->text(), QStringLiteral("skarbnik"));
        // No click comes between, so the typing goes on at the cursor and must append to the
        // clerk's own text.
        QTest::keyClicks(konto, QStringLiteral(".gmina"));
        QCOMPARE(konto->text(), QStringLiteral("skarbnik.gmina"));

        // Back in the address and out again: the account is the clerk's now, neither refilled nor
        // chosen whole.
        adres->setFocus();
        kliknijNaKoncu();
        // One character tells the cases apart: a refill would give "skarbnik1", a text chosen
        // whole would leave just "1", and the kept text gives "skarbnik.gmina1".
        QTest::keyClicks(konto, QStringLiteral("1"));
        QCOMPARE(konto->text(), QStringLiteral("skarbnik.gmina1"));
        QCOMPARE(odpowiedzi.count(), 0);
    }

    // The identity lines of a commune, each name with its codes in the column under "Kod GUS VEK".
    void identityUnderTheCodeHeader()
    {
        db::Connection* c = Baza(QStringLiteral("sqlite"));
        TFrmParam okno(c, &m_konfiguracja);
        // Shown before the labels are looked up, because the lookup skips invisible ones and the
        // geometry compared below comes from the finished layout.
        okno.show();
        QList<QLabel*> etykiety = okno.findChildren<QLabel*>();
        // Finds the first visible label with exactly this text, or null, which the callers check
        // before using it.
        const auto etykieta = [&etykiety](const QString& tekst) -> QLabel* {
            for (QLabel* l : etykiety)
                if (l->text() == tekst && l->isVisible())
                    return l;
            return nullptr;
        };
        QLabel* naglowek = etykieta(QStringLiteral("Kod GUS VEK"));
        QVERIFY(naglowek);
        // The last pair shows the joining with two spaces: the name "Zielonka" with "gmina
        // miejska", and the code "11" with "1".
        const QList<QPair<QString, QString>> linie{{QStringLiteral("MAZOWIECKIE"), QStringLiteral("14")},
                                                   {QStringLiteral("wołomiński"), QStringLiteral("34")},
                                                   {QStringLiteral("Zielonka  gmina miejska"), QStringLiteral("11  1")}};
        // Bottom edge of the line above, beginning with the header; moving it down after each pair
        // proves that the lines follow in this order without overlapping.
        int wyzej = naglowek->geometry().bottom();
        for (const auto& [nazwa, kody] : linie) {
            QLabel* n = etykieta(nazwa);
            QLabel* k = etykieta(kody);
            QVERIFY2(n && k, qPrintable(nazwa));
            // geometry() is relative to the parent widget, so these comparisons mean something
            // only while the header, names and codes share one parent.
            QCOMPARE(k->geometry().left(), naglowek->geometry().left());
            QVERIFY(k->geometry().top() > wyzej);
            QCOMPARE(k->geometry().center().y(), n->geometry().center().y());
            QVERIFY(n->geometry().right() < k->geometry().left());
            wyzej = k->geometry().bottom();
        }
    }

    // Every control is made inside the window: none shows as a window of its own on the way.
    void noStrayWindows()
    {
        db::Connection* c = Baza(QStringLiteral("sqlite"));
        // Notes each non-dialog widget that receives a Show event while it is a top-level window,
        // as a control shown before it has a parent would. Dialogs are passed over, since the
        // parameters window is one itself. Returning false lets the events go on as usual.
        struct Okna : QObject {
            QStringList pokazane;
            bool eventFilter(QObject* o, QEvent* e) override
            {
                if (e->type() == QEvent::Show)
                    if (auto* w = qobject_cast<QWidget*>(o); w && w->isWindow() && !qobject_cast<QDialog*>(w))
                        pokazane << QString::fromLatin1(w->metaObject()->className()) + u' ' + w->objectName();
                return false;
            }
        } okna;
        // Installed before the window is built, since a control could flash up during
        // construction, and kept until the window has been destroyed.
        qApp->installEventFilter(&okna);
        {
            TFrmParam okno(c, &m_konfiguracja);
            okno.show();
            QVERIFY(QTest::qWaitForWindowExposed(&okno));
        }
        qApp->removeEventFilter(&okna);
        // Comparing the lists rather than their length puts the class and object name of a stray
        // window into the failure message.
        QCOMPARE(okna.pokazane, QStringList());
    }

    void regonField_data()
    {
        QTest::addColumn<QString>("regon");
        QTest::addColumn<QString>("komunikat");
        // The weights 8, 9, 2, 3, 4, 5, 6, 7 on the first eight digits give 192, and 192 modulo 11
        // is 5, the ninth digit. The next row changes just that digit to 4, so only the checksum
        // can fail.
        QTest::newRow("valid") << "123456785" << "";
        QTest::newRow("check digit") << "123456784" << "Błąd - niepoprawna suma kontrolna w kodzie REGON";
        QTest::newRow("length") << "1234" << "Błąd - niepoprawna długość kodu REGON";
        // An empty field is accepted without a message, as the number need not be given.
        QTest::newRow("empty") << "" << "";
    }
    void regonField()
    {
        QFETCH(QString, regon);
        QFETCH(QString, komunikat);
        db::Connection* c = Baza(QStringLiteral("sqlite"));
        ScriptedResponder odpowiedzi;
        TFrmParam okno(c, &m_konfiguracja);
        Wpisz(okno, "edREGON", regon);
        okno.WyjscieZRegon();
        QCOMPARE(odpowiedzi.count(), komunikat.isEmpty() ? 0 : 1);
        if (!komunikat.isEmpty())
            QCOMPARE(odpowiedzi.last().tekst, komunikat);
        QCOMPARE(Tekst(okno, "edREGON"), regon); // the value stays as typed
    }

    // The mail check only with the account box ticked, then the incomplete-data question.
    void closeChecks()
    {
        db::Connection* c = Baza(QStringLiteral("sqlite"));
        ScriptedResponder odpowiedzi;
        TFrmParam okno(c, &m_konfiguracja);
        okno.show();
        Kontrolka<QCheckBox>(okno, "cbIsPost")->setChecked(true);
        Wpisz(okno, "edMailAdr", QStringLiteral("a@b@c"));
        // The faulty address stops the closing: one message, the window stays open and the mail
        // page, index 1, comes to the front.
        okno.btnZamknijClick();
        QCOMPARE(odpowiedzi.count(), 1);
        QCOMPARE(odpowiedzi.last().tekst, QStringLiteral("Błąd w adresie e-mail!"));
        QCOMPARE(okno.Strony()->currentIndex(), 1);
        QVERIFY(okno.isVisible());

        // Set without leaving the field, so no autofill runs and the account stays empty; the
        // closing then gets past the address and stops at the next check.
        Wpisz(okno, "edMailAdr", QStringLiteral("jan@urzad.pl"));
        okno.btnZamknijClick();
        QCOMPARE(odpowiedzi.last().tekst, QStringLiteral("Nazwa konta nie jest wypełniona!"));

        // Unticked: no mail check; the missing telephone asks, No keeps the window, Yes closes it.
        Kontrolka<QCheckBox>(okno, "cbIsPost")->setChecked(false);
        // Drops the earlier messages, so that the count of 1 below covers this closing alone.
        odpowiedzi.clear();
        // The answer has to be queued before the click, because the question is asked and answered
        // within it.
        odpowiedzi.queue(mrNie);
        okno.btnZamknijClick();
        QCOMPARE(odpowiedzi.count(), 1);
        QVERIFY(odpowiedzi.last().tekst.startsWith(QStringLiteral("Podstawowe dane o użytkowniku są niekompletne.")));
        QVERIFY(okno.isVisible());
        odpowiedzi.queue(mrTak);
        okno.btnZamknijClick();
        QVERIFY(!okno.isVisible());
        QCOMPARE(okno.result(), int(QDialog::Accepted));
    }

    void notAdministrator()
    {
        db::Connection* c = Baza(QStringLiteral("sqlite"));
        // Data that would stop an administrator twice, with a faulty address and the missing
        // telephone; for U2 the window must still close without a word.
        c->exec(QStringLiteral("UPDATE PARAMS SET IsPost = 'T', MailAdr = 'a@b@c'"));
        // Has to follow Baza(), which makes U1 the current user, and precede the window.
        UstawBiezacegoUzytkownika(QStringLiteral("U2"), QStringLiteral("u2"));
        ScriptedResponder odpowiedzi;
        TFrmParam okno(c, &m_konfiguracja);
        okno.show();
        for (int i = 0; i < okno.Strony()->count(); ++i)
            QVERIFY(!okno.Strony()->widget(i)->isEnabled());
        // The pages are disabled but still filled: a user without the right can read the data.
        QCOMPARE(Tekst(okno, "edURZAD"), QStringLiteral("Urząd Miasta"));
        okno.btnZamknijClick();
        QVERIFY(!okno.isVisible());
        QCOMPARE(odpowiedzi.count(), 0);
    }

    // The window the first-run wizard offers comes before any user exists: the one setting the program
    // up fills it in. Once a user exists, only the administrator right opens it for editing.
    void firstRunEditsBeforeAnyUser_data() { testdb::addEngineRows(); }
    void firstRunEditsBeforeAnyUser()
    {
        QFETCH(QString, engine);
        TESTDB_SKIP_UNAVAILABLE(engine);
        db::Connection* c = Baza(engine);
        // The name of the user table depends on the storage mode, so it is asked for and not
        // written out.
        const QString uzytkownicy = TabelaUzytkownikow(c->isServer());
        c->exec(QStringLiteral("DELETE FROM %1").arg(uzytkownicy));
        UstawBiezacegoUzytkownika(QString(), QString());
        ScriptedResponder odpowiedzi;
        // Gives 1 when all pages are enabled, 0 when none is and -1 for a mixture, so a window
        // enabled only in part fails either comparison.
        auto strony = [](TFrmParam& okno) {
            int wlaczone = 0;
            for (int i = 0; i < okno.Strony()->count(); ++i)
                wlaczone += okno.Strony()->widget(i)->isEnabled() ? 1 : 0;
            return wlaczone == okno.Strony()->count() ? 1 : wlaczone == 0 ? 0 : -1;
        };
        {
            TFrmParam okno(c, &m_konfiguracja);
            // Without a current user the window starts disabled even when no user exists; it is
            // the call below that opens it for editing.
            QCOMPARE(strony(okno), 0);
            okno.EdycjaPrzyPierwszymUruchomieniu();
            QCOMPARE(strony(okno), 1);
        }
        // One ordinary user is enough to end the first-run exception, although still nobody is
        // logged in.
        c->exec(QStringLiteral("INSERT INTO %1 (UserID, Rights, Operator, Ptype, LOGIN) VALUES ('U2', 'U', 'U2', 0, 'u2')").arg(uzytkownicy));
        {
            TFrmParam okno(c, &m_konfiguracja);
            okno.EdycjaPrzyPierwszymUruchomieniu();
            QCOMPARE(strony(okno), 0);
        }
        // WypelnijParametry() leaves the user table alone, so this row would otherwise stay in the
        // kept database for later tests on the same engine.
        c->exec(QStringLiteral("DELETE FROM %1").arg(uzytkownicy));
    }

    void zeroFolderRecords()
    {
        db::Connection* c = Baza(QStringLiteral("sqlite"));
        ScriptedResponder odpowiedzi;
        TFrmParam okno(c, &m_konfiguracja);
        // The deletion takes effect at the click; the window is not closed before the table is
        // read.
        Kontrolka<QPushButton>(okno, "btnZerowanie")->click();
        QCOMPARE(odpowiedzi.last().tekst, QStringLiteral("Dane wyzerowane."));
        QCOMPARE(WartoscParametru(c, QStringLiteral("SELECT COUNT(*) FROM CONF WHERE Kod IN ('Bufor', 'Temp')")), QStringLiteral("0"));
        QCOMPARE(WartoscParametru(c, QStringLiteral("SELECT COUNT(*) FROM CONF")), QStringLiteral("2"));
        // The switch is saved at once too: the click turns the stored 0 into 1 while the window is
        // still open.
        Kontrolka<QCheckBox>(okno, "cbIsGrpw")->click();
        QCOMPARE(WartoscParametru(c, QStringLiteral("SELECT ParNum FROM CONF WHERE Kod = 'IsGrpw'")), QStringLiteral("1"));
    }

    // Closing writes PARAMS and VEKDOP, the options and the mail server's CA file into the INI (a
    // missing "Par D" is shown ticked and written "tak") and the remembered password among the kept
    // passwords, never PARAMS.
    void closingWrites_data() { testdb::addEngineRows(); }
    void closingWrites()
    {
        QFETCH(QString, engine);
        TESTDB_SKIP_UNAVAILABLE(engine);
        db::Connection* c = Baza(engine);
        // With the row gone, closing cannot just update it: the row for unit 7 has to be created.
        c->exec(QStringLiteral("DELETE FROM VEKDOP"));
        ini::writeString(m_konfiguracja.PlikIni, QStringLiteral("Druk"), QStringLiteral("IsTel"), QStringLiteral("tak"));
        ScriptedResponder odpowiedzi({mrTak});
        {
            TFrmParam okno(c, &m_konfiguracja);
            okno.show();
            // Neither of the entries for cbBlokMies and cbOTAGO is in the INI, yet the first shows
            // ticked and the second not: each option has its own default. cbIsTel follows the
            // "tak" written above.
            QVERIFY(Kontrolka<QCheckBox>(okno, "cbBlokMies")->isChecked());
            QVERIFY(Kontrolka<QCheckBox>(okno, "cbIsTel")->isChecked());
            QVERIFY(!Kontrolka<QCheckBox>(okno, "cbOTAGO")->isChecked());
            Kontrolka<QCheckBox>(okno, "cbIsPost")->setChecked(true);
            Wpisz(okno, "edMailAdr", QStringLiteral("jan@urzad.pl"));
            // Fills in the account "jan" and the port 25 that are looked for in PARAMS below; with
            // an empty account the mail check would also refuse to close.
            okno.WyjscieZEmail();
            Wpisz(okno, "edHaslo", QStringLiteral("tajne"));
            Kontrolka<QCheckBox>(okno, "cbZapamietajHaslo")->setChecked(true);
            QCOMPARE(Tekst(okno, "edPocztaCA"), QString());
            // Answers the file dialog opened by the button below with this path; it has to exist
            // before the click, and the count proves that it was asked once.
            ScriptedFileChooser wybor({QStringLiteral("/etc/urząd/poczta-ca.pem")});
            Kontrolka<QToolButton>(okno, "btnPocztaCA")->click();
            QCOMPARE(wybor.count(), 1);
            QCOMPARE(Tekst(okno, "edPocztaCA"), QStringLiteral("/etc/urząd/poczta-ca.pem"));
            Kontrolka<QSlider>(okno, "tbSerwTime")->setValue(3);
            Wpisz(okno, "edURZAD", QStringLiteral("Urząd Gminy"));
            Kontrolka<QCheckBox>(okno, "cbOTAGO")->setChecked(true);
            // Goes against the "tak" already in the file, so the "nie" found later must come from
            // this closing.
            Kontrolka<QCheckBox>(okno, "cbIsTel")->setChecked(false);
            okno.btnZamknijClick(); // incomplete address: Yes
            QVERIFY(!okno.isVisible());
        }
        QCOMPARE(WartoscParametru(c, QStringLiteral("SELECT UserId FROM PARAMS")), QStringLiteral("jan"));
        QCOMPARE(WartoscParametru(c, QStringLiteral("SELECT SMTPport FROM PARAMS")), QStringLiteral("25"));
        QCOMPARE(WartoscParametru(c, QStringLiteral("SELECT IsPost FROM PARAMS")), QStringLiteral("T"));
        // Position 3 of the slider is stored as 90000, not as the position itself.
        QCOMPARE(WartoscParametru(c, QStringLiteral("SELECT SerwTime FROM PARAMS")), QStringLiteral("90000"));
        QCOMPARE(WartoscParametru(c, QStringLiteral("SELECT URZAD FROM VEKDOP WHERE ID_VEK = 7")), QStringLiteral("Urząd Gminy"));
        QCOMPARE(Ini(QStringLiteral("Par D"), QStringLiteral("BlokMies")), QStringLiteral("tak"));
        QCOMPARE(Ini(QStringLiteral("Eksport obcy"), QStringLiteral("OTAGO")), QStringLiteral("tak"));
        QCOMPARE(Ini(QStringLiteral("Druk"), QStringLiteral("IsTel")), QStringLiteral("nie"));
        // The test never touches this folder; once options are saved, the proposed one is written
        // along with them.
        QVERIFY(Ini(QStringLiteral("Eksport obcy"), QStringLiteral("BestiaDir")).endsWith(QStringLiteral("Bestia")));
        QCOMPARE(Ini(QStringLiteral("configQV"), QStringLiteral("PocztaCA")), QStringLiteral("/etc/urząd/poczta-ca.pem"));
        QVERIFY(!m_konfiguracja.IsTel);
        // The mail password has a key of its own derived from the INI path; the plain path is
        // another entry, which must stay empty.
        QCOMPARE(CzytajHasloSerwera(TFrmParam::KluczHaslaPoczty(m_konfiguracja.PlikIni)), QStringLiteral("tajne"));
        QCOMPARE(CzytajHasloSerwera(m_konfiguracja.PlikIni), QString()); // not the server's entry
        // Kept in the credential store, or in the owner-only file where none answers; never in the
        // program INI nor in any column of the shared tables.
        QFile kopia(PlikPoswiadczen());
        // With a credential store the file may be missing altogether, or exist without this
        // password; both are accepted.
        if (testkeyring::WMagazynie()) {
            QVERIFY(!kopia.open(QIODevice::ReadOnly) || !kopia.readAll().contains("tajne"));
        } else {
            QVERIFY(kopia.open(QIODevice::ReadOnly));
            QVERIFY(kopia.readAll().contains("tajne"));
            QCOMPARE(std::filesystem::status(PlikPoswiadczen().toStdString()).permissions(),
                     std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
        }
        QFile ini(m_konfiguracja.PlikIni);
        QVERIFY(ini.open(QIODevice::ReadOnly));
        QVERIFY(!ini.readAll().contains("tajne"));
        // Reads each column of each row, so the password would be found in whatever field it ended
        // up.
        for (const char* tabela : {"PARAMS", "VEKDOP"}) {
            db::SqlQuery wiersze(c);
            wiersze.SetSQL(QStringLiteral("SELECT * FROM %1").arg(QLatin1String(tabela)));
            wiersze.Open();
            for (; !wiersze.Eof(); wiersze.Next())
                for (int i = 0; i < wiersze.FieldCount(); ++i)
                    QVERIFY2(!wiersze.Fields(i).AsString().contains(QStringLiteral("tajne")), tabela);
        }

        // Reopened: the password and the CA file come back; unticking "Zapamiętaj hasło" forgets it.
        TFrmParam okno(c, &m_konfiguracja);
        QCOMPARE(Tekst(okno, "edHaslo"), QStringLiteral("tajne"));
        QCOMPARE(Tekst(okno, "edPocztaCA"), QStringLiteral("/etc/urząd/poczta-ca.pem"));
        Kontrolka<QCheckBox>(okno, "cbZapamietajHaslo")->setChecked(false);
        // After done() the password must be gone from the kept ones, which also leaves nothing for
        // the run on the next engine to find.
        okno.done(QDialog::Accepted);
        QCOMPARE(CzytajHasloSerwera(TFrmParam::KluczHaslaPoczty(m_konfiguracja.PlikIni)), QString());
    }

    // Opened and closed without a change: no row of PARAMS, VEKDOP or CONF and no INI file is
    // written; the BeSTi@ folder proposed is the dispatch's default, outside the program's folder.
    void openedAndClosedWritesNothing_data() { testdb::addEngineRows(); }
    void openedAndClosedWritesNothing()
    {
        QFETCH(QString, engine);
        TESTDB_SKIP_UNAVAILABLE(engine);
        db::Connection* c = Baza(engine);
        // Turns the three tables into lines of the form "CONF:a|b". NULL is written as "<null>",
        // so a NULL replaced by an empty text counts as a change too.
        const auto tabele = [c] {
            QStringList wiersze;
            for (const char* tabela : {"PARAMS", "VEKDOP", "CONF"}) {
                db::SqlQuery q(c);
                q.SetSQL(QStringLiteral("SELECT * FROM %1").arg(QLatin1String(tabela)));
                q.Open();
                for (; !q.Eof(); q.Next()) {
                    QStringList pola;
                    for (int i = 0; i < q.FieldCount(); ++i)
                        pola << (q.Fields(i).IsNull() ? QStringLiteral("<null>") : q.Fields(i).AsString());
                    wiersze << QLatin1String(tabela) + u':' + pola.join(u'|');
                }
            }
            // The queries have no ORDER BY, so the rows may come in another order the second time;
            // sorting keeps that from looking like a change.
            wiersze.sort();
            return wiersze;
        };
        const QStringList przed = tabele();
        ScriptedResponder odpowiedzi({mrTak}); // the address lacks its telephone: close anyway
        {
            TFrmParam okno(c, &m_konfiguracja);
            okno.show();
            const QString bestia = Tekst(okno, "edBestiaDir");
            QCOMPARE(bestia, DomyslnyKatalogBestii());
            // Separators are made uniform first, since the comparison is a plain text prefix and
            // the program folder is kept with forward slashes.
            QVERIFY(!QDir::cleanPath(QDir::fromNativeSeparators(bestia)).startsWith(m_konfiguracja.KatalogProgramu));
            okno.btnZamknijClick();
            QVERIFY(!okno.isVisible());
        }
        QCOMPARE(odpowiedzi.count(), 1);
        // Stronger than checking single entries: closing without a change must not even create the
        // file.
        QVERIFY(!QFile::exists(m_konfiguracja.PlikIni));
        QCOMPARE(tabele(), przed);
    }

    void sharedInstallation()
    {
        db::Connection* c = Baza(QStringLiteral("sqlite"));
        // Set before the window is built, as the flag decides which options it offers and which
        // INI section receives them.
        m_konfiguracja.WspolnaInstalacja = true;
        ScriptedResponder odpowiedzi({mrTak});
        TFrmParam okno(c, &m_konfiguracja);
        okno.show();
        // isHidden() tells that the box itself was hidden; isVisible() would be false just as well
        // for a box on a page not in front.
        QVERIFY(Kontrolka<QCheckBox>(okno, "cbRB30Sum")->isHidden());
        Kontrolka<QCheckBox>(okno, "cbEksportFTP")->setChecked(true);
        Wpisz(okno, "edPathFTP", QStringLiteral("/ftp"));
        okno.btnZamknijClick();
        // In a shared installation the FTP options go to "ConfigKalmeno"; "configQV" must get no
        // copy, and the hidden RB30Sum box must leave no entry at all.
        QCOMPARE(Ini(QStringLiteral("ConfigKalmeno"), QStringLiteral("EksportFTP")), QStringLiteral("tak"));
        QCOMPARE(Ini(QStringLiteral("ConfigKalmeno"), QStringLiteral("PathFTP")), QStringLiteral("/ftp"));
        QCOMPARE(Ini(QStringLiteral("configQV"), QStringLiteral("EksportFTP")), QStringLiteral("<brak>"));
        QCOMPARE(Ini(QStringLiteral("RB3x"), QStringLiteral("RB30Sum")), QStringLiteral("<brak>"));
    }
};

TERAVO_TEST_MAIN(TestParameters, Widgets);
#include "tst_parameters.moc"
