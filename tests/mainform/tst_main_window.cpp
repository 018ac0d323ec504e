// The main window over a fixture database: sign-in and the logged-out state, the enabling of the
// feature buttons by rights, period plan and unit kind, opening a report by its type, the period
// change, the unit search, the error recount, the kept unit, and a screenshot for review.

#include "KolumnySiatek.h"
#include "TestMain.h"
#include "ScriptedResponder.h"
#include "TestDatabases.h"

#include "core/users/HasloUzytkownika.h"
#include "core/services/Konfiguracja.h"
#include "core/data/ListyJednostek.h"
#include "core/data/MemMain.h"
#include "core/services/RejestrOtwieraczy.h"
#include "core/users/Uprawnienia.h"
#include "mainform/MainForm.h"
#include "schema/creation/DaneStartowe.h"
#include "schema/creation/TworzenieBazy.h"

#include "platform/db/datasets/MemTable.h"
#include "platform/db/datasets/SqlQuery.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QGroupBox>
#include <QHeaderView>
#include <QTableView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <memory>
#include <optional>

namespace {

// Periods: 2003 Q2, 2004 Q2, 2007 Q3 and Q4, 2008 Q1, 2010 Q1 (the start's). Each has the register
// row of gmina 7 and the units 1 "ABC Szkoła", 2 "Przedszkole" and the group 90001; 2007 Q3 has
// only unit 3, so a change of period shows in the unit list.
struct Okres {
    // Year as two digits in text, the form it has in the ROK columns and in the data of lcRok's
    // items.
    const char* rok;
    const char* okres;
    // Goes into OpZam, and is also the text by which UstawOkres finds the period in lcOkres, so
    // each value has to be unique within its year: 2007 has "3000" and "4000".
    const char* opZam;
    QDate od, doDnia;
};
// Years may share quarters: 2003 and 2004 both have quarter 2, 2008 and 2010 both have quarter 1.
// Tests use these pairs to show that a difference comes from the year and not from the plan in
// QVS_TYPOKR. A row added later than 2010 Q1 could move the start period that
// yearChangeMovesToFirstPeriod expects.
const Okres kOkresy[] = {{"03", "2", "2000", {2003, 4, 1}, {2003, 6, 30}}, {"04", "2", "2000", {2004, 4, 1}, {2004, 6, 30}},
                         {"07", "3", "3000", {2007, 7, 1}, {2007, 9, 30}}, {"07", "4", "4000", {2007, 10, 1}, {2007, 12, 31}},
                         {"08", "1", "1000", {2008, 1, 1}, {2008, 3, 31}}, {"10", "1", "1000", {2010, 1, 1}, {2010, 3, 31}}};

// Expects the tables it fills to be empty, as initTestCase leaves them. ID_VEK 7 links the rows of
// PARAMS, VEKOBS, QVOBS and the reports, so a change of that number has to be made in each of
// them.
void WypelnijBaze(db::Connection* c)
{
    testdb::insertRow(c, QStringLiteral("PARAMS"), {"idvek", "wk", "pk", "nazwa"}, {7, "14", "32", QStringLiteral("Gmina")});
    const QStringList qvobs{"ROK", "OKRES", "OKRES2", "ID_QV", "ID_VEK", "NAZWA", "NAZWA_S", "REGON", "TYP_QV"};
    // Each type gets a plan row for quarters 1 and 2 below. W alone gets PRZEKPUSTE "1", which is
    // what makes MoznaPrzekazacPuste answer true for W and false for D in
    // unitEditableAndEmptyReport.
    const char* typy[] = {"D", "W", "U", "Z", "ZN", "RB32", "PRBZ", "PRBN", "BILJ", "BILL"};
    for (const Okres& o : kOkresy) {
        testdb::insertRow(c, QStringLiteral("OKRESD"), {"Rok", "Okres", "Okres2", "OpOtw", "OpZam", "DPOCZ", "DKON"},
              {o.rok, o.okres, 0, "B", o.opZam, o.od, o.doDnia});
        testdb::insertRow(c, QStringLiteral("VEKOBS"), {"ROK", "OKRES", "OKRES2", "ID_VEK", "NAZWA", "TYPVEK", "GMINA", "POWIAT", "WOJEWODZTWO"},
              {o.rok, o.okres, 0, 7, QStringLiteral("Gmina Zielonka"), "G", QStringLiteral("Zielonka"), QStringLiteral("wołomiński"),
               QStringLiteral("mazowieckie")});
        // Compares text through QLatin1String, since == on two const char* would compare
        // addresses. The continue keeps the ordinary units out of 2007 Q3;
        // yearChangeMovesToFirstPeriod counts exactly one record there.
        if (QLatin1String(o.rok) == QLatin1String("07") && QLatin1String(o.okres) == QLatin1String("3")) {
            testdb::insertRow(c, QStringLiteral("QVOBS"), qvobs, {o.rok, o.okres, 0, 3, 7, QStringLiteral("Żłobek"), "Z", "333", "J"});
            continue;
        }
        // Unit 2 goes in before unit 1, so insertion order differs from name order; unitSearch
        // expects unit 1 as the first record of the list.
        testdb::insertRow(c, QStringLiteral("QVOBS"), qvobs, {o.rok, o.okres, 0, 2, 7, QStringLiteral("Przedszkole"), "P", "222", "J"});
        testdb::insertRow(c, QStringLiteral("QVOBS"), qvobs, {o.rok, o.okres, 0, 1, 7, QStringLiteral("ABC Szkoła"), "A", "111", "J"});
        // TYP_QV "G" marks the group and "J" a single unit. The rows of enabling_data that use
        // 90001 depend on this letter: for the group bttnInpBilL is enabled and bttnInpBilJ is
        // not.
        testdb::insertRow(c, QStringLiteral("QVOBS"), qvobs, {o.rok, o.okres, 0, 90001, 7, QStringLiteral("Grupa szkół"), "G", "", "G"});
    }
    // Every type is due in the quarters of 2003 and 2004 and in the first of 2010; 2007 Q4 and 2008 Q1
    // have Rb-Z only (the same period codes in other years share the rows).
    for (const char* typ : typy)
        for (const char* okres : {"1", "2"})
            testdb::insertRow(c, QStringLiteral("QVS_TYPOKR"), {"TYPSPR", "OKRES", "OKRES2", "GMPW", "PRZEKPUSTE"},
                  {typ, okres, 0, "GPW", QLatin1String(typ) == QLatin1String("W") ? "1" : "0"});
    // The one plan row for quarter 4. In 2007 Q4 it leaves Z due and D not due, and with no BILJ
    // or BILL row the balance tab is expected to be hidden. The rows carry no year, so those for
    // quarter 1 serve 2008 and 2010 alike.
    testdb::insertRow(c, QStringLiteral("QVS_TYPOKR"), {"TYPSPR", "OKRES", "OKRES2", "GMPW"}, {"Z", "4", 0, "GPW"});

    const QStringList user{"UserID", "Rights", "Operator", "Ptype", "Pas", "LOGIN"};
    // Pas holds the result of SkrotHasla, while the tests type the plain password into the prompt.
    testdb::insertRow(c, QStringLiteral("USER"), user, {"ADM", "U", "ADM", 1, SkrotHasla(QStringLiteral("tajne")), "ADM"});
    // The login is in lower case on purpose: "adm" typed in lower case finds ADM, but "JAN" must
    // not find this account. signIn checks both directions.
    testdb::insertRow(c, QStringLiteral("USER"), user, {"jan", "U", "ADM", 1, SkrotHasla(QStringLiteral("dobre")), "jan"});
    // Ptype 0 with no password signs in without a prompt. The account also gets no rows in RIGHTS,
    // which userWithoutRights needs.
    testdb::insertRow(c, QStringLiteral("USER"), user, {"bez", "U", "ADM", 0, "", "bez"});
    // ADM and jan get the same eight rights. The names contain Polish letters, so they go through
    // fromUtf8 and have to match the texts the program looks up.
    for (const char* prawo : {"Administrator", "Wszystkie QV", "Wszystkie sprawozdania", "Modyfikacja", "Przeglądanie",
                              "Inicjalizacja okresu spr.", "Wysyłka", "Wczytywanie danych"}) {
        testdb::insertRow(c, QStringLiteral("RIGHTS"), {"UserID", "Grupa", "Opcja", "Val1"}, {"ADM", "Uprawnienia", QString::fromUtf8(prawo), "Tak"});
        testdb::insertRow(c, QStringLiteral("RIGHTS"), {"UserID", "Grupa", "Opcja", "Val1"}, {"jan", "Uprawnienia", QString::fromUtf8(prawo), "Tak"});
    }

    // QVSPRAWAKT and QVSPRAWOZD hold the same report under one IDSPRAW but list their columns in a
    // different order, hence two lists and two value rows that must be kept in step.
    const QStringList akt{"ID_QV", "ID_VEK", "ROK", "OKRES", "OKRES2", "TYPSPR", "PODTYP", "WERSJA", "IDSPRAW"};
    const QStringList nag{"IDSPRAW", "ID_QV", "ID_VEK", "ROK", "OKRES", "OKRES2", "TYPSPR", "PODTYP", "WERSJA", "COUNTB", "COUNTO", "COUNTI"};
    struct Sprawozdanie {
        int id;
        const char* rok;
        const char* okres;
        const char* typ;
        int wersja;
    };
    // The reports belong to unit 1. The three of 2010 Q1 cover the cases of the recount: version
    // -1 counts as missing, 0 is a first version and 1 a correction. 101 and 102 are the same type
    // in neighbouring quarters, which openByType needs to see two different openers.
    const Sprawozdanie sprawozdania[] = {{101, "07", "4", "Z", 0}, {102, "08", "1", "Z", 0}, {103, "04", "2", "U", 0},
                                         {201, "10", "1", "D", -1}, {202, "10", "1", "W", 0}, {203, "10", "1", "Z", 1}};
    for (const Sprawozdanie& s : sprawozdania) {
        testdb::insertRow(c, QStringLiteral("QVSPRAWAKT"), akt, {1, 7, s.rok, s.okres, 0, s.typ, 0, s.wersja, s.id});
        testdb::insertRow(c, QStringLiteral("QVSPRAWOZD"), nag, {s.id, 1, 7, s.rok, s.okres, 0, s.typ, 0, s.wersja, 0, 0, 0});
    }
}

// Answers the modal dialogs the window opens, one answer each: a text typed and OK, or Cancel.
class Dialogi : public QObject {
public:
    // The object has to exist before the action that opens a dialog. A modal dialog blocks its
    // caller in a nested event loop, but timers still fire there, so the answer comes from the
    // timer's tick.
    explicit Dialogi(QList<std::optional<QString>> odpowiedzi) : m_odpowiedzi(std::move(odpowiedzi))
    {
        connect(&m_zegar, &QTimer::timeout, this, [this] {
            auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            // Most ticks find no modal dialog, or one that is not on screen yet; they leave the
            // answers untouched and the next tick tries again.
            if (!d || !d->isVisible())
                return;
            // Counts the dialog before choosing the answer. With the list used up the dialog is
            // cancelled, so an unexpected prompt does not hang the test but shows as a count that
            // is too high.
            ++Pokazane;
            const std::optional<QString> o = m_odpowiedzi.isEmpty() ? std::nullopt : m_odpowiedzi.takeFirst();
            if (o) {
                // A text answer presumes a dialog with a line edit, and it has to be set before
                // accept() lets the caller go on and read it.
                d->findChild<QLineEdit*>()->setText(*o);
                d->accept();
            } else {
                d->reject();
            }
        });
        m_zegar.start(5);
    }
    int Pokazane = 0;

private:
    // Taken from the front, one for each dialog; nullopt stands for Cancel.
    QList<std::optional<QString>> m_odpowiedzi;
    QTimer m_zegar;
};

// The window over the global data module's data sets, as the start builds them.
struct Okno {
    // Declared before listy and the window because both receive its address; members are built in
    // the order of declaration.
    db::MemTable mem;
    TListyJednostek listy;
    db::SqlQuery rok, okresD, params;
    // Held by pointer because the window can be built only after the constructor's body has
    // prepared the data sets, and because the destructor must remove it before them.
    std::unique_ptr<TMainForm> w;

    // The order matters: mem gets its structure, becomes the global one and receives the start
    // period, then the queries and the unit lists are prepared, and the window comes last because
    // it takes them ready.
    explicit Okno(db::Connection* c) : listy(c, &mem), rok(c), okresD(c), params(c)
    {
        UtworzMemMain(mem);
        UstawBiezacyMemMain(&mem);
        UstawOkresPoczatkowy(c, mem);
        // Years are two-digit text and sort as text, so "03" comes before "10"; this holds as long
        // as the years stay within one century.
        rok.SetSQL(QStringLiteral("SELECT DISTINCT Rok FROM OKRESD WHERE OpOtw LIKE '%B%' ORDER BY Rok"));
        PrzygotujOkresy(rok, RodzajOkresow::rxqrROK);
        // Takes the year as the parameter :ROK and sorts by period within it, so the first row for
        // 2007 is quarter 3, the one a year change moves to.
        okresD.SetSQL(QStringLiteral("SELECT * FROM OKRESD WHERE Rok = :ROK AND OpOtw LIKE '%B%' ORDER BY Rok, Okres, Okres2"));
        PrzygotujOkresy(okresD, RodzajOkresow::rxqrOkresD);
        params.SetSQL(QStringLiteral("SELECT * FROM PARAMS"));
        params.Open();
        // Set for each window, since headerWithoutPeriod opens one over a different database and
        // the setting is global.
        UstawBazeUprawnien(c);
        listy.OtworzRejestr();
        // The window keeps working with the addresses of this object's members, so an Okno has to
        // stay where it was built and outlive its window.
        w = std::make_unique<TMainForm>(DaneOknaGlownego{c, &mem, &listy, &rok, &okresD, &params});
        w->pgMain->setCurrentWidget(w->tabSpraw);
        // Called directly, because most tests never show the window and would otherwise miss the
        // work done on showing.
        w->FormShow();
    }
    ~Okno()
    {
        // The window goes first, while its data sets and the global mem still exist.
        w.reset();
        // The signed-in user is global state. Without this the next test would start with the user
        // of the previous one instead of logged out.
        UstawBiezacegoUzytkownika(QString(), QString());
        // Clears the global pointer before mem itself is destroyed, so that it does not point at a
        // dead object.
        UstawBiezacyMemMain(nullptr);
    }

    // Signs in through the operator edit, answering the password prompts.
    void Zaloguj(const QString& login, QList<std::optional<QString>> hasla = {})
    {
        // Must be created before Return is pressed: keyClick handles the key at once, so the
        // password prompt opens and closes inside that call. A prompt for which no password was
        // given is cancelled.
        Dialogi dialogi(std::move(hasla));
        w->ActiveUser->setText(login);
        QTest::keyClick(w->ActiveUser, Qt::Key_Return);
    }
    // The year has to be set before the period, because lcOkres then holds the periods of that
    // year. To reach 2007 Q4 from 2010, "07" is chosen first and only then can "4000" be found.
    void UstawOkres(const char* r, const char* opZam)
    {
        w->lcRok->setCurrentIndex(w->lcRok->findData(QString::fromLatin1(r)));
        // The handler is called by hand after the index is set; true means the year changed, false
        // that the period did.
        w->lcRokClick(true);
        w->lcOkres->setCurrentIndex(w->lcOkres->findData(QString::fromLatin1(opZam)));
        w->lcRokClick(false);
    }
    // Moves the cursor of the unit list only. The window has to follow it by itself, which
    // enabling checks through ID_QV in mem.
    void Jednostka(int id) { listy.rxqrQVObs()->Locate(QStringLiteral("ID_QV"), id); }
    QString Stan(const char* pole) const { return mem.FieldByName(QString::fromLatin1(pole)).AsString(); }
};

// Records which openers ran.
struct Otwarte {
    // In order of the calls, with repeats, so comparing the whole list also shows an opener that
    // ran twice or one that should not have run.
    QStringList nazwy;
    QList<ArgumentyOtwieracza> argumenty;
    // The registered functions capture this, so the object must stay in place until its destructor
    // removes them. They return true and open nothing.
    explicit Otwarte(const QStringList& otwieracze) : m_otwieracze(otwieracze)
    {
        for (const QString& n : otwieracze)
            ZarejestrujOtwieracz(n, [this, n](const ArgumentyOtwieracza& a) {
                nazwy << n;
                argumenty << a;
                return true;
            });
    }
    // The registry is global: a leftover entry would call into a destroyed object and would make
    // the feature look available to later tests.
    ~Otwarte()
    {
        for (const QString& n : m_otwieracze)
            WyrejestrujOtwieracz(n);
    }

private:
    QStringList m_otwieracze;
};

} // namespace

// One database serves the whole class, while each test builds its own Okno. A test that changes
// rows puts them back before it compares results, since a failed QCOMPARE or QVERIFY leaves the
// function at once and would skip a later clean-up.
class TestMainWindow : public QObject {
    Q_OBJECT
    std::unique_ptr<db::Connection> m_baza;

private slots:
    void initTestCase()
    {
        m_baza = testdb::open(QStringLiteral("sqlite"));
        // Creates the tables and the start data; the fixture needs the tables but not the start
        // rows, which are deleted next.
        UtworzBazeJesliPusta(m_baza.get(), KatalogDanychProgramu() + QStringLiteral("/seed"));
        // The tables that WypelnijBaze fills, and RIGHTQV, which stays empty. A table name cannot
        // be a bound parameter, so it is put into the text with arg().
        for (const char* t : {"PARAMS", "OKRESD", "VEKOBS", "QVOBS", "QVS_TYPOKR", "USER", "RIGHTS", "RIGHTQV", "QVSPRAWAKT", "QVSPRAWOZD"})
            m_baza->exec(QStringLiteral("DELETE FROM %1").arg(QString::fromLatin1(t)));
        WypelnijBaze(m_baza.get());
    }

    void signIn_data()
    {
        QTest::addColumn<QString>("login");
        QTest::addColumn<QStringList>("hasla");
        QTest::addColumn<bool>("zalogowany");
        QTest::addColumn<QString>("komunikat");
        // How many password prompts are expected. Zero means that the login was refused before any
        // prompt or that the account needs no password.
        QTest::addColumn<int>("pytania");
        QTest::newRow("empty login") << QString() << QStringList() << false << "Wprowadź identyfikator użytkownika" << 0;
        QTest::newRow("wrong password") << "jan" << QStringList{"zle"} << false << "Błędne hasło" << 1;
        QTest::newRow("upper-case login typed lower") << "adm" << QStringList{"tajne"} << true << QString() << 1;
        QTest::newRow("account without password") << "bez" << QStringList() << true << QString() << 0;
        QTest::newRow("unknown login is told") << "nikt" << QStringList() << false << "Nie ma użytkownika o takim identyfikatorze." << 0;
        QTest::newRow("lower-case login typed upper") << "JAN" << QStringList() << false << "Nie ma użytkownika o takim identyfikatorze." << 0;
    }
    // Does the steps of Okno::Zaloguj itself, because it needs the Dialogi object afterwards to
    // read how many prompts appeared.
    void signIn()
    {
        QFETCH(QString, login);
        QFETCH(QStringList, hasla);
        QFETCH(bool, zalogowany);
        QFETCH(QString, komunikat);
        QFETCH(int, pytania);
        // Created before the window so that it is in place for every message; last() then gives
        // the text compared with komunikat.
        ScriptedResponder odp;
        Okno o(m_baza.get());
        QList<std::optional<QString>> odpowiedzi;
        for (const QString& h : hasla)
            odpowiedzi << h;
        Dialogi dialogi(odpowiedzi);
        o.w->ActiveUser->setText(login);
        QTest::keyClick(o.w->ActiveUser, Qt::Key_Return);
        QCOMPARE(dialogi.Pokazane, pytania);
        // The checked state of SetUser is the window's own sign of being signed in; for a refused
        // login CurrentUserID() is checked as well, so window and global state have to agree.
        QCOMPARE(o.w->SetUser->isChecked(), zalogowany);
        QCOMPARE(odp.last().tekst, komunikat);
        // Logged out: no report and no password change; signed in: the password change is offered.
        QCOMPARE(o.w->ChangePassBtn->isEnabled(), zalogowany);
        if (!zalogowany) {
            for (QPushButton* b : {o.w->BtnInpD, o.w->BtnInpW, o.w->btnInpnws, o.w->BtnOpenSpraw, o.w->UserButton})
                QVERIFY2(!b->isEnabled(), qPrintable(b->objectName()));
            QVERIFY(CurrentUserID().isEmpty());
        }
    }

    void typingInOperatorEditSignsOut()
    {
        Okno o(m_baza.get());
        // In 2010 Q1 type D is due, so BtnInpD is enabled after sign-in. The check before the key
        // press makes sure that the later disabled state comes from the typing.
        o.UstawOkres("10", "1000");
        o.Zaloguj(QStringLiteral("ADM"), {QStringLiteral("tajne")});
        QVERIFY(o.w->BtnInpD->isEnabled());
        // A single character is enough to sign out, with no Return.
        QTest::keyClick(o.w->ActiveUser, Qt::Key_X);
        QVERIFY(!o.w->SetUser->isChecked());
        QVERIFY(!o.w->BtnInpD->isEnabled());
        QVERIFY(!o.w->ChangePassBtn->isEnabled());
    }

    void passwordChangeStoresTheNewHash()
    {
        ScriptedResponder odp;
        Okno o(m_baza.get());
        o.Zaloguj(QStringLiteral("bez"));
        {
            // No old password for an account without one: the new one and its repetition.
            Dialogi dialogi({QStringLiteral("nowe"), QStringLiteral("nowe")});
            o.w->ChangePassBtn->click();
            QCOMPARE(dialogi.Pokazane, 2);
        }
        // Reads the account straight from the table, so the check does not depend on what the
        // window holds in memory.
        QSqlQuery q = m_baza->exec(QStringLiteral("SELECT Ptype, Pas FROM USER WHERE UserID = 'bez'"));
        QVERIFY(q.next());
        const int ptype = q.value(0).toInt();
        const QString pas = q.value(1).toString();
        // Ends the SELECT before the same connection updates the row it was reading.
        q.finish();
        // Restores the account before the checks; userWithoutRights later signs in as "bez" and
        // gives no password.
        m_baza->exec(QStringLiteral("UPDATE USER SET Ptype = 0, Pas = '' WHERE UserID = 'bez'"));
        QCOMPARE(ptype, 1);
        // Compared through HasloZgodne, as the column holds a hash and not the typed text.
        QVERIFY(HasloZgodne(QStringLiteral("nowe"), pas));
    }

    void signInDialog_data()
    {
        QTest::addColumn<bool>("potwierdz");
        QTest::newRow("confirmed") << true;
        QTest::newRow("cancelled") << false;
    }
    void signInDialog()
    {
        QFETCH(bool, potwierdz);
        ScriptedResponder odp;
        Okno o(m_baza.get());
        // Confirming takes two dialogs, first the login and then the password. Cancelling the
        // first one ends the sign-in, so one answer is enough.
        Dialogi dialogi(potwierdz ? QList<std::optional<QString>>{QStringLiteral("ADM"), QStringLiteral("tajne")}
                                  : QList<std::optional<QString>>{std::nullopt});
        QCOMPARE(o.w->PytajIZaloguj(), potwierdz);
        QCOMPARE(o.w->SetUser->isChecked(), potwierdz);
        QCOMPARE(o.w->ActiveUser->text(), potwierdz ? QStringLiteral("ADM") : QString());
        if (potwierdz) {
            QCOMPARE(CurrentUserID(), QStringLiteral("ADM"));
            // Called by the test itself after a successful PytajIZaloguj. Afterwards the reports
            // tab has to be in front and the list has to stand on a unit of type "J", not on the
            // group.
            o.w->PoZalogowaniu();
            QCOMPARE(o.w->pgMain->currentWidget(), o.w->tabSpraw);
            QCOMPARE(o.listy.rxqrQVObs()->FieldByName(QStringLiteral("TYP_QV")).AsString(), QStringLiteral("J"));
            QVERIFY(o.w->btnBilWeryf->text().contains(u'\n'));
        }
    }

    void enabling_data()
    {
        QTest::addColumn<QString>("rok");
        QTest::addColumn<QString>("opZam");
        QTest::addColumn<int>("jednostka");
        // The object name used with findChild, so renaming a control in the window means changing
        // it here too.
        QTest::addColumn<QString>("kontrolka");
        // "enabled" and "visible" ask about the widget itself; any other value, here "tab", asks
        // whether its page in pgMain is shown.
        QTest::addColumn<QString>("wlasciwosc");
        QTest::addColumn<bool>("oczekiwane");
        // Lost incomes: due in 2003 and 2004, but from year "04" never.
        QTest::newRow("U 2003") << "03" << "2000" << 1 << "BtnInpU" << "enabled" << true;
        // Same quarter, unit and plan row as the 2003 case above, so the year alone turns the
        // expected result round.
        QTest::newRow("U 2004") << "04" << "2000" << 1 << "BtnInpU" << "enabled" << false;
        QTest::newRow("U 2004 hidden") << "04" << "2000" << 1 << "BtnInpU" << "visible" << false;
        // A group of units.
        for (const char* b : {"BtnOpenSpraw", "BtnInpRb32", "BtnInpPRBZ", "BtnInpPRBN", "bttnInpBilJ"}) {
            // The tag is built from the control's name to keep the rows distinct. Each button is
            // tried with unit 1 and with the group in the same period, so only the kind of unit
            // differs.
            QTest::newRow(qPrintable(QStringLiteral("unit %1").arg(QString::fromLatin1(b)))) << "03" << "2000" << 1 << b << "enabled" << true;
            QTest::newRow(qPrintable(QStringLiteral("group %1").arg(QString::fromLatin1(b)))) << "03" << "2000" << 90001 << b << "enabled" << false;
        }
        QTest::newRow("unit combined balance") << "03" << "2000" << 1 << "bttnInpBilL" << "enabled" << false;
        // The opposite of the buttons in the loop: the combined balance is for the group and not
        // for a single unit.
        QTest::newRow("group combined balance") << "03" << "2000" << 90001 << "bttnInpBilL" << "enabled" << true;
        // Rb-32 only before 2006; the balance tab only when one of its buttons is.
        QTest::newRow("Rb-32 2010") << "10" << "1000" << 1 << "BtnInpRb32" << "enabled" << false;
        QTest::newRow("balance tab shown") << "03" << "2000" << 1 << "TabBil" << "tab" << true;
        QTest::newRow("balance tab hidden") << "07" << "4000" << 1 << "TabBil" << "tab" << false;
        QTest::newRow("Rb-ZN shown 2010") << "10" << "1000" << 1 << "BtnInpZN" << "visible" << true;
        // 2008 Q1 uses the same plan row for ZN as 2010 Q1, so here the button's absence follows
        // from the year and not from the plan.
        QTest::newRow("Rb-ZN hidden 2008") << "08" << "1000" << 1 << "BtnInpZN" << "visible" << false;
        QTest::newRow("type not due") << "07" << "4000" << 1 << "BtnInpD" << "enabled" << false;
        QTest::newRow("type due") << "07" << "4000" << 1 << "BtnInpZ" << "enabled" << true;
    }
    void enabling()
    {
        QFETCH(QString, rok);
        QFETCH(QString, opZam);
        QFETCH(int, jednostka);
        QFETCH(QString, kontrolka);
        QFETCH(QString, wlasciwosc);
        QFETCH(bool, oczekiwane);
        Okno o(m_baza.get());
        o.Zaloguj(QStringLiteral("ADM"), {QStringLiteral("tajne")});
        o.UstawOkres(qPrintable(rok), qPrintable(opZam));
        // Confirms that the period was really accepted. findData gives -1 for an unknown value,
        // and the checks below would then run in the wrong period.
        QCOMPARE(o.Stan("ROK"), rok);
        o.Jednostka(jednostka);
        // The window copies the current unit from the list into mem; the state of the buttons is
        // worth checking only once this has happened.
        QCOMPARE(o.mem.FieldByName(QStringLiteral("ID_QV")).AsInteger(), jednostka);
        auto* w = o.w->findChild<QWidget*>(kontrolka);
        QVERIFY(w);
        // Visibility is read with isHidden because the window is never shown here, and isVisible
        // would be false for every child. A tab page is asked about through pgMain, since showing
        // or hiding a tab is a state of the tab widget.
        if (wlasciwosc == QLatin1String("enabled"))
            QCOMPARE(w->isEnabled(), oczekiwane);
        else if (wlasciwosc == QLatin1String("visible"))
            QCOMPARE(!w->isHidden(), oczekiwane);
        else
            QCOMPARE(o.w->pgMain->isTabVisible(o.w->pgMain->indexOf(w)), oczekiwane);
    }

    // Signing in and having rights are separate: SetUser is checked and the password can be
    // changed, yet the report and administration buttons stay disabled.
    void userWithoutRights()
    {
        Okno o(m_baza.get());
        o.Zaloguj(QStringLiteral("bez"));
        QVERIFY(o.w->SetUser->isChecked());
        QVERIFY(o.w->ChangePassBtn->isEnabled());
        for (QPushButton* b : {o.w->BtnInpD, o.w->UserButton, o.w->btnParam, o.w->BtnOpenSpraw, o.w->DrukSpraw, o.w->BtnAddKwart})
            QVERIFY2(!b->isEnabled(), qPrintable(b->objectName()));
    }

    void openByType_data()
    {
        QTest::addColumn<QString>("rok");
        QTest::addColumn<QString>("opZam");
        QTest::addColumn<QString>("typ");
        // The opener expected to run, or an empty text when none may run.
        QTest::addColumn<QString>("otwieracz");
        QTest::newRow("Rb-Z ending 2007-12-31") << "07" << "4000" << "Z" << "OtworzInpZ2";
        QTest::newRow("Rb-Z ending 2008-03-31") << "08" << "1000" << "Z" << "OtworzInpZ21";
        QTest::newRow("lost incomes, button disabled") << "04" << "2000" << "U" << QString();
    }
    void openByType()
    {
        QFETCH(QString, rok);
        QFETCH(QString, opZam);
        QFETCH(QString, typ);
        QFETCH(QString, otwieracz);
        // Declared before the window, so the openers stay registered for as long as it lives. All
        // three are registered in every case, so a wrong choice is recorded by name.
        Otwarte otwarte({"OtworzInpZ2", "OtworzInpZ21", "OtworzInpU2"});
        Okno o(m_baza.get());
        o.Zaloguj(QStringLiteral("ADM"), {QStringLiteral("tajne")});
        o.UstawOkres(qPrintable(rok), qPrintable(opZam));
        o.Jednostka(1);
        // Needs the period and the unit to be set first, as the reports offered depend on them.
        // The click below opens the report on which this cursor stands.
        QVERIFY(o.listy.tblQVSprawAkt()->Locate(QStringLiteral("TYPSPR"), typ));
        // click() does nothing on a disabled button. Enabling it by force sends the click through
        // to the handler, so the row for U tests the handler's own refusal to open.
        o.w->BtnOpenSpraw->setEnabled(true);
        o.w->BtnOpenSpraw->click();
        QCOMPARE(otwarte.nazwy, otwieracz.isEmpty() ? QStringList() : QStringList{otwieracz});
    }

    void unregisteredFeatureSaysSo()
    {
        ScriptedResponder odp;
        Okno o(m_baza.get());
        o.Zaloguj(QStringLiteral("ADM"), {QStringLiteral("tajne")});
        o.UstawOkres("10", "1000");
        // The test makes sense only while no opener has this name, so a later registration fails
        // here rather than at the message.
        QVERIFY(!CzyOtwieraczZarejestrowany(QStringLiteral("OtworzInpD2")));
        o.w->BtnInpD->click();
        QCOMPARE(odp.last().tekst, TekstFunkcjiNiedostepnej());
    }

    void yearChangeMovesToFirstPeriod()
    {
        Okno o(m_baza.get());
        o.Zaloguj(QStringLiteral("ADM"), {QStringLiteral("tajne")});
        // The start period is 2010 Q1, so the change to 2007 below is a real one.
        QCOMPARE(o.Stan("ROK"), QStringLiteral("10"));
        o.w->lcRok->setCurrentIndex(o.w->lcRok->findData(QStringLiteral("07")));
        o.w->lcRokClick(true);
        QCOMPARE(o.Stan("ROK"), QStringLiteral("07"));
        // 2007 has quarters 3 and 4 and the move is to the first. The end date, the period box and
        // the unit list then have to agree with it.
        QCOMPARE(o.Stan("OKRES"), QStringLiteral("3"));
        QCOMPARE(o.mem.FieldByName(QStringLiteral("DKON")).AsDate(), QDate(2007, 9, 30));
        QCOMPARE(o.w->lcOkres->currentData().toString(), QStringLiteral("3000"));
        // The unit list of the new period.
        QCOMPARE(o.listy.rxqrQVObs()->RecordCount(), 1);
        QCOMPARE(o.w->lcNazwajedn->currentText(), QStringLiteral("Żłobek"));
    }

    // The import module writes the file's year and then its period into the current state and
    // lets the window follow each change, in that order.
    void periodSetOutsideTheWindowIsFollowed()
    {
        Okno o(m_baza.get());
        o.Zaloguj(QStringLiteral("ADM"), {QStringLiteral("tajne")});
        // Writes one field of mem and posts it, without touching the window's boxes.
        auto ustaw = [&o](const char* pole, const char* wartosc) {
            o.mem.Edit();
            o.mem.FieldByName(QString::fromLatin1(pole)).SetAsString(QString::fromLatin1(wartosc));
            o.mem.Post();
        };
        // Only the year is written. PrzyjmijOkresZeStanu(true) then has to move the period to
        // 2007's first, so OKRES becomes "3" although 2010 stood at "1".
        ustaw("ROK", "07");
        o.w->PrzyjmijOkresZeStanu(true);
        QCOMPARE(o.Stan("OKRES"), QStringLiteral("3"));
        ustaw("OKRES", "4");
        // OKRES and OkresOkres2 describe the same period and are changed together; the second has
        // the form of the data in lcOkres.
        ustaw("OkresOkres2", "4000");
        o.w->PrzyjmijOkresZeStanu(false);
        QCOMPARE(o.mem.FieldByName(QStringLiteral("DKON")).AsDate(), QDate(2007, 12, 31));
        // The boxes were not touched by the test, so their values show that the window followed
        // the state.
        QCOMPARE(o.w->lcRok->currentData().toString(), QStringLiteral("07"));
        QCOMPARE(o.w->lcOkres->currentData().toString(), QStringLiteral("4000"));
        QCOMPARE(o.w->lcNazwajedn->currentText(), QStringLiteral("ABC Szkoła"));
    }

    void unitSearch_data()
    {
        QTest::addColumn<QString>("edycja");
        QTest::addColumn<QString>("tekst");
        QTest::addColumn<int>("jednostka");
        QTest::addColumn<QString>("komunikat");
        QTest::newRow("name prefix, any case") << "edLocQV" << "prz" << 2 << QString();
        QTest::newRow("identifier") << "edLocQVid" << "90001" << 90001 << QString();
        // The search fails, so the list stays on unit 1 and the message is shown. The space at the
        // end belongs to the expected text.
        QTest::newRow("identifier not a number") << "edLocQVid" << "x1" << 1 << "Błąd wyszukiwania. Spróbuj ponownie! ";
        // "22" is the beginning of unit 2's REGON "222"; units 1 and 90001 do not match it.
        QTest::newRow("REGON prefix") << "edLocReg" << "22" << 2 << QString();
    }
    void unitSearch()
    {
        QFETCH(QString, edycja);
        QFETCH(QString, tekst);
        QFETCH(int, jednostka);
        QFETCH(QString, komunikat);
        ScriptedResponder odp;
        Okno o(m_baza.get());
        o.Zaloguj(QStringLiteral("ADM"), {QStringLiteral("tajne")});
        o.w->pgMain->setCurrentWidget(o.w->TabSheet1);
        // Starts on unit 1, so that a successful search has to move the cursor and a failed one
        // can be seen to leave it.
        o.listy.rxqrQVObs()->First();
        db::SqlQuery* qv = o.listy.rxqrQVObs();
        QCOMPARE(qv->FieldByName(QStringLiteral("ID_QV")).AsInteger(), 1);
        auto* e = o.w->findChild<QLineEdit*>(edycja);
        // Typed, as the user does: the text is ASCII.
        QTest::keyClicks(e, tekst);
        QCOMPARE(qv->FieldByName(QStringLiteral("ID_QV")).AsInteger(), jednostka);
        QCOMPARE(odp.last().tekst, komunikat);
        // Clearing returns to the first unit.
        QTest::keyClick(e, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(e, Qt::Key_Backspace);
        QCOMPARE(qv->RecNo(), 1);
    }

    void errorRecount_data()
    {
        QTest::addColumn<bool>("zaznaczone");
        QTest::addColumn<QString>("komunikat");
        QTest::addColumn<QList<int>>("zweryfikowane");
        QTest::newRow("no box ticked") << false
                                       << "Nie przeliczono żadnego sprawozdania.\r\nBrak 0 sprawozdań zaznaczonych typów."
                                       << QList<int>{};
        // D is missing (version -1), W and Z (its correction) are verified.
        QTest::newRow("all boxes") << true
                                   << "Przeliczono 2 sprawozdań i wykryto: \r\n6 błędów, \r\n2 błędów krytycznych\r\n4 ostrzeżeń.\r\n"
                                      "Brak 1 sprawozdań zaznaczonych typów."
                                   << QList<int>{202, 203};
    }
    void errorRecount()
    {
        QFETCH(bool, zaznaczone);
        QFETCH(QString, komunikat);
        QFETCH(QList<int>, zweryfikowane);
        ScriptedResponder odp;
        QList<int> sprawdzone;
        bool zPaskiem = true;
        // Takes the place of the real verification for the whole process. It captures local
        // variables by reference, so it has to be removed before this function ends.
        UstawWeryfikacjeSprawozdan([&](const ZadanieWeryfikacji& z) {
            sprawdzone << z.IdSpraw;
            // Gathers the result in a flag that stays false after one wrong call. A failing
            // QVERIFY inside the lambda would leave only the lambda and not the test.
            zPaskiem = zPaskiem && z.Pasek && z.Typ == (z.IdSpraw == 202 ? QLatin1String("W") : QLatin1String("Z"));
            // Stores the counters that the window adds up for its message. With reports 202 and
            // 203 verified, COUNTB gives 2 × 3 = 6 errors, COUNTI 2 × 1 = 2 critical errors and
            // COUNTO 2 × 2 = 4 warnings.
            m_baza->exec(QStringLiteral("UPDATE QVSPRAWOZD SET COUNTB = 3, COUNTI = 1, COUNTO = 2 WHERE IDSPRAW = ?"), {z.IdSpraw});
        });
        Okno o(m_baza.get());
        o.Zaloguj(QStringLiteral("ADM"), {QStringLiteral("tajne")});
        o.UstawOkres("10", "1000");
        o.Jednostka(1);
        o.w->pgMain->setCurrentWidget(o.w->TabTools);
        (zaznaczone ? o.w->btnZaznaczAll : o.w->btnOdznaczAll)->click();
        o.w->btnPrzeliczBledy->click();
        // Removed, and the counters set back to zero, before the first check, so a failure cannot
        // carry either over to the next test.
        UstawWeryfikacjeSprawozdan(nullptr);
        m_baza->exec(QStringLiteral("UPDATE QVSPRAWOZD SET COUNTB = 0, COUNTI = 0, COUNTO = 0"));
        QCOMPARE(sprawdzone, zweryfikowane);
        QVERIFY(zPaskiem);
        QCOMPARE(odp.last().tekst, komunikat);
    }

    // The recount goes type by type in its own order (D, W, Z, N, P ...), not in the order of the boxes.
    void errorRecountOrder()
    {
        const QStringList akt{"ID_QV", "ID_VEK", "ROK", "OKRES", "OKRES2", "TYPSPR", "PODTYP", "WERSJA", "IDSPRAW"};
        const QStringList nag{"IDSPRAW", "ID_QV", "ID_VEK", "ROK", "OKRES", "OKRES2", "TYPSPR", "PODTYP", "WERSJA"};
        // P gets the lower number, 204, and N gets 205. Sorting by IDSPRAW would give P before N,
        // while the expected order has N first.
        for (const auto& [id, typ] : {std::pair{204, "P"}, std::pair{205, "N"}}) {
            testdb::insertRow(m_baza.get(), QStringLiteral("QVSPRAWAKT"), akt, {1, 7, "10", "1", 0, typ, 0, 0, id});
            testdb::insertRow(m_baza.get(), QStringLiteral("QVSPRAWOZD"), nag, {id, 1, 7, "10", "1", 0, typ, 0, 0});
        }
        ScriptedResponder odp;
        QStringList typy;
        // Notes the types alone and writes no counters, so there is nothing to reset in the
        // reports.
        UstawWeryfikacjeSprawozdan([&](const ZadanieWeryfikacji& z) { typy << z.Typ; });
        {
            Okno o(m_baza.get());
            o.Zaloguj(QStringLiteral("ADM"), {QStringLiteral("tajne")});
            o.UstawOkres("10", "1000");
            o.Jednostka(1);
            o.w->btnZaznaczAll->click();
            o.w->btnPrzeliczBledy->click();
        }
        UstawWeryfikacjeSprawozdan(nullptr);
        // Runs after the inner block has closed the window, so no window is open on the rows being
        // deleted.
        m_baza->exec(QStringLiteral("DELETE FROM QVSPRAWAKT WHERE IDSPRAW IN (204, 205)"));
        m_baza->exec(QStringLiteral("DELETE FROM QVSPRAWOZD WHERE IDSPRAW IN (204, 205)"));
        // D is not in the list because its report has version -1 and is counted as missing instead
        // of being verified.
        QCOMPARE(typy, (QStringList{"W", "Z", "N", "P"}));
    }

    // The unit list shows its captions, none of them cut (also in a larger header font), and each
    // search edit says what it searches.
    void unitListCaptions()
    {
        Okno o(m_baza.get());
        o.Zaloguj(QStringLiteral("ADM"), {QStringLiteral("tajne")});
        o.w->pgMain->setCurrentWidget(o.w->TabSheet1);
        // The window is really shown here, because the column widths are to be measured after the
        // layout has been done.
        o.w->show();
        QVERIFY(QTest::qWaitForWindowExposed(o.w.get()));
        QHeaderView* h = o.w->GridQV->horizontalHeader();
        QStringList tytuly;
        for (int v = 0; v < h->count(); ++v) {
            // v is the position on the screen and k the column in the model. Reading by position
            // makes the comparison below check the order the user sees, with hidden columns left
            // out.
            const int k = h->logicalIndex(v);
            if (h->isSectionHidden(k))
                continue;
            tytuly << o.w->GridQV->model()->headerData(k, Qt::Horizontal).toString();
            QVERIFY2(h->sectionSize(k) >= h->sectionSizeHint(k), qPrintable(tytuly.last()));
        }
        QCOMPARE(tytuly, (QStringList{"Nazwa jednostki", "REGON", "Identyfikator", "TYP", "Nazwa skrócona"}));
        QCOMPARE(kolumny_siatek::ZaWaskie(o.w->GridQV), QStringList());
        // The desktop's header font, larger than the one the list was measured in, and a new period.
        QFont wiekszy = h->font();
        // For example, a 10 pt header becomes 16 pt, and the columns have to widen to match.
        wiekszy.setPointSizeF(wiekszy.pointSizeF() * 1.6);
        h->setFont(wiekszy);
        QCOMPARE(kolumny_siatek::ZaWaskie(o.w->GridQV), QStringList());
        // A new period loads the list again, which must not bring back widths too small for the
        // larger font.
        o.UstawOkres("07", "3000");
        QCOMPARE(kolumny_siatek::ZaWaskie(o.w->GridQV), QStringList());
        QCOMPARE(o.w->edLocQV->toolTip(), QStringLiteral("Szukaj wg nazwy jednostki"));
        QCOMPARE(o.w->edLocReg->toolTip(), QStringLiteral("Szukaj wg numeru REGON"));
        QCOMPARE(o.w->edLocQVid->toolTip(), QStringLiteral("Szukaj wg identyfikatora jednostki"));
    }

    // Until a period exists the header says so in place of the period and region fields.
    void headerWithoutPeriod()
    {
        {
            // First the opposite case, with periods present. The block ends before the second
            // window is built, because Okno sets global state and its destructor clears it.
            // isVisibleTo is used since the window is not shown.
            Okno o(m_baza.get());
            QVERIFY(!o.w->findChild<QLabel*>(QStringLiteral("lblBrakOkresu"))->isVisibleTo(o.w.get()));
            QVERIFY(o.w->lcRok->isVisibleTo(o.w.get()));
        }
        // A separate database under its own name, so the shared fixture keeps its periods. It is
        // declared before the window and so outlives it.
        auto pusta = testdb::open(QStringLiteral("sqlite"), QStringLiteral("BEZ_OKRESU"));
        UtworzBazeJesliPusta(pusta.get(), KatalogDanychProgramu() + QStringLiteral("/seed"));
        pusta->exec(QStringLiteral("DELETE FROM OKRESD"));
        Okno o(pusta.get());
        auto* brak = o.w->findChild<QLabel*>(QStringLiteral("lblBrakOkresu"));
        QVERIFY(brak && brak->isVisibleTo(o.w.get()));
        QCOMPARE(brak->text(), QStringLiteral("Brak okresu sprawozdawczego"));
        // The casts give the list one common type; pointers to different widget classes could not
        // form it.
        for (QWidget* pole : {static_cast<QWidget*>(o.w->lcRok), static_cast<QWidget*>(o.w->lcOkres),
                              static_cast<QWidget*>(o.w->edWojewodztwo), static_cast<QWidget*>(o.w->edGmina)})
            QVERIFY2(!pole->isVisibleTo(o.w.get()), qPrintable(pole->objectName()));
        // The button has to stay in view although the period fields are gone.
        QVERIFY(o.w->BtnAddKwart2->isVisibleTo(o.w.get()));
    }

    void featureKeepsTheUnit()
    {
        // The feature moves the list away; the window comes back to the unit after its refresh.
        Okno o(m_baza.get());
        o.Zaloguj(QStringLiteral("ADM"), {QStringLiteral("tajne")});
        o.UstawOkres("10", "1000");
        o.Jednostka(1);
        // Worst case for the window: the feature moves the cursor to another unit and then fails.
        // The exception must not leave click(), and the unit still has to be restored.
        ZarejestrujOtwieracz(QStringLiteral("OtworzKontrZip"), [&o](const ArgumentyOtwieracza&) {
            o.listy.rxqrQVObs()->Last();
            throw std::runtime_error("awaria");
            // Never reached; it gives the lambda the bool result that an opener returns.
            return true;
        });
        ScriptedResponder odp;
        o.w->btnKontrolaZip->click();
        // The function refers to the local window, so it is removed before a failed check could
        // end the test.
        WyrejestrujOtwieracz(QStringLiteral("OtworzKontrZip"));
        QCOMPARE(o.listy.rxqrQVObs()->FieldByName(QStringLiteral("ID_QV")).AsInteger(), 1);
    }

    void hiddenButtonsByClicks()
    {
        Okno o(m_baza.get());
        // Two clicks on the label must not be enough; the third one below reveals the button. No
        // sign-in is needed.
        for (int i = 0; i < 2; ++i)
            QTest::mouseClick(o.w->lblOperator, Qt::LeftButton);
        QVERIFY(o.w->btnFunSpec->isHidden());
        QTest::mouseClick(o.w->lblOperator, Qt::LeftButton);
        QVERIFY(!o.w->btnFunSpec->isHidden());
        // The second hidden button takes three double clicks on the group box.
        for (int i = 0; i < 3; ++i)
            QTest::mouseDClick(o.w->grpBilansLaczny, Qt::LeftButton);
        QVERIFY(!o.w->btnBilMap->isHidden());
    }

    void actions_data()
    {
        // As the rows show, 1 means visible but disabled, 0 usable and -1 hidden.
        QTest::addColumn<int>("stanPodpisu");
        // -1 hides the group sums and 0 shows them. The rows combine the two settings differently,
        // so that one cannot be mistaken for the other.
        QTest::addColumn<int>("stanSum");
        QTest::addColumn<bool>("bestiaWidoczna");
        QTest::addColumn<bool>("bestiaAktywna");
        QTest::addColumn<bool>("sumyWidoczne");
        QTest::newRow("signature shown disabled") << 1 << -1 << true << false << false;
        QTest::newRow("signature usable") << 0 << 0 << true << true << true;
        QTest::newRow("signature off") << -1 << 0 << false << false << true;
    }
    void actions()
    {
        QFETCH(int, stanPodpisu);
        QFETCH(int, stanSum);
        QFETCH(bool, bestiaWidoczna);
        QFETCH(bool, bestiaAktywna);
        QFETCH(bool, sumyWidoczne);
        Okno o(m_baza.get());
        // Both states are set before sign-in, so they are already there when the window works out
        // its actions for the user.
        o.w->StanPodpisu = stanPodpisu;
        o.w->StanSumGrupowych = stanSum;
        o.Zaloguj(QStringLiteral("ADM"), {QStringLiteral("tajne")});
        QCOMPARE(o.w->ActionVuvavadIduvuv->isVisible(), bestiaWidoczna);
        QCOMPARE(o.w->ActionVuvavadIduvuv->isEnabled(), bestiaAktywna);
        // The action and its button have to agree. The action can be asked with isVisible, while
        // the button of a window not shown needs isHidden.
        QCOMPARE(!o.w->Button3->isHidden(), bestiaWidoczna);
        QCOMPARE(o.w->ActionSumyGrupowychQV->isVisible(), sumyWidoczne);
        QCOMPARE(!o.w->Button2->isHidden(), sumyWidoczne);
    }

    void bestiaExportStartsTheConfiguredProgram_data()
    {
        QTest::addColumn<bool>("programJest");
        QTest::newRow("program present") << true;
        QTest::newRow("program missing") << false;
    }
    void bestiaExportStartsTheConfiguredProgram()
    {
        QFETCH(bool, programJest);
        // Plays the part of the program's directory and is deleted with its contents at the end of
        // the test.
        QTemporaryDir katalog;
        const QString wynik = katalog.filePath(QStringLiteral("argumenty.txt"));
        if (programJest) {
            QFile program(katalog.filePath(QStringLiteral("VuvavadIduvuv.exe")));
            QVERIFY(program.open(QIODevice::WriteOnly));
            // The script writes each argument followed by "|" and then its working directory. It
            // writes to a .tmp file and renames it, so the result file appears only when complete.
            // arg() replaces every %1 and leaves %s alone.
            program.write(QStringLiteral("#!/bin/sh\nprintf '%s|' \"$@\" > \"%1.tmp\"; pwd >> \"%1.tmp\"; mv \"%1.tmp\" \"%1\"\n")
                              .arg(wynik)
                              .toUtf8());
            // Closed before it is made executable and started, so that the content is on disk and
            // the file is no longer open for writing. Despite its name it is a shell script and
            // needs a system that honours the #! line.
            program.close();
            program.setPermissions(program.permissions() | QFileDevice::ExeOwner);
        }
        // Declared before the window, which is given its address, and therefore destroyed after
        // it.
        TKonfiguracja konfiguracja;
        konfiguracja.PathMain = katalog.path();
        ScriptedResponder odp;
        Okno o(m_baza.get());
        o.w->Konfiguracja = &konfiguracja;
        o.w->StanPodpisu = 0;
        o.Zaloguj(QStringLiteral("ADM"), {QStringLiteral("tajne")});
        o.w->ActionVuvavadIduvuv->trigger();
        if (!programJest) {
            QVERIFY(odp.last().tekst.startsWith(QStringLiteral("Nie znaleziono programu")));
            return;
        }
        // The program runs on its own, so the test waits for the file while events are processed,
        // instead of looking once.
        QTRY_VERIFY(QFile::exists(wynik));
        QFile f(wynik);
        QVERIFY(f.open(QIODevice::ReadOnly));
        // Two arguments are expected, "ADM" and "0,". The directory follows the last "|" directly;
        // canonicalPath resolves links in the temporary path, and trimmed drops the line end that
        // pwd adds.
        QCOMPARE(QString::fromUtf8(f.readAll()).trimmed(), QStringLiteral("ADM|0,|") + QDir(katalog.path()).canonicalPath());
    }

    void unitEditableAndEmptyReport()
    {
        Okno o(m_baza.get());
        o.Zaloguj(QStringLiteral("ADM"), {QStringLiteral("tajne")});
        o.Jednostka(1);
        // With no row in QVDOP the unit can be edited.
        QVERIFY(o.w->CzyJednostkaEdytowalna());
        const QStringList dop{"ID_QV", "ID_VEK", "HISTORIA", "EDYCJA"};
        testdb::insertRow(m_baza.get(), QStringLiteral("QVDOP"), dop, {1, 7, 1, "T"});
        // HISTORIA 1 allows editing and HISTORIA 2 does not; the expected answer is no, so the
        // earlier "T" is not enough.
        testdb::insertRow(m_baza.get(), QStringLiteral("QVDOP"), dop, {1, 7, 2, "N"});
        // The answer is kept and the rows are deleted before the check, so a failure leaves QVDOP
        // empty for other tests.
        const bool edytowalna = o.w->CzyJednostkaEdytowalna();
        m_baza->exec(QStringLiteral("DELETE FROM QVDOP"));
        QVERIFY(!edytowalna);
        QVERIFY(o.w->MoznaPrzekazacPuste(QStringLiteral("W")));
        QVERIFY(!o.w->MoznaPrzekazacPuste(QStringLiteral("D")));
    }

    void screenshotOfSignedInWindow()
    {
        Okno o(m_baza.get());
        o.Zaloguj(QStringLiteral("ADM"), {QStringLiteral("tajne")});
        o.UstawOkres("10", "1000");
        o.Jednostka(1);
        // Constant texts, so the picture does not change with the version of the program or of the
        // database.
        o.w->LblVer->setText(QStringLiteral("Wersja: 3.10.4p build: 0\n(2018-07-02)"));
        o.w->LblVerB->setText(QStringLiteral("baza: 4.0.7"));
        o.w->show();
        QVERIFY(QTest::qWaitForWindowExposed(o.w.get()));
        const QString plik = QCoreApplication::applicationDirPath() + QStringLiteral("/main_window.png");
        // The picture is not compared with a pattern: the test fails here only if it cannot be
        // saved. It lies next to the test program and replaces the one from the last run.
        QVERIFY(o.w->grab().save(plik));
        qInfo("screenshot: %s", qPrintable(plik));
    }
};

// The class has Q_OBJECT inside a .cpp file, so the .moc file has to be included in the same
// source, after the class.
TERAVO_TEST_MAIN(TestMainWindow, Widgets);
#include "tst_main_window.moc"
