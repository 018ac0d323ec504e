// The entry-form base through a small descendant over the test family: the button rules as a
// table, the rights and balance types on a shown window, deleting a version (the only one, one of
// two, a sent one, declined), the version band's "Tak" and "Anuluj" and a family's steps around the
// window's, the final save and the close menu, the printouts and workbooks not available yet, and a
// screenshot of the window.

#include "TestMain.h"
#include "FormularzTestowy.h"
#include "LogCapture.h"
#include "ScriptedFileChooser.h"
#include "WeryfikacjaFixture.h"

#include "core/services/Konfiguracja.h"
#include "core/services/RejestrOtwieraczy.h"
#include "core/ui/uPomoc.h"
#include "core/users/Uprawnienia.h"
#include "framework/entry/PasekWersji.h"
#include "framework/printing/FastReportPreview.h"
#include "framework/forms/dmInpQV.h"
#include "framework/store/KonfiguracjaSzkieletu.h"

#include "platform/db/datasets/SqlQuery.h"
#include "platform/report/Report.h"
#include "platform/zip/Zip.h"
#include "platform/ui/DropDownToolButton.h"
#include "platform/ui/LookupList.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QImage>
#include <QLabel>
#include <QMenu>
#include <QPixmap>
#include <QPushButton>
#include <QRegularExpression>
#include <QSqlQuery>
#include <QTextBrowser>
#include <QTemporaryDir>
#include <QTimer>
#include <QWindow>

using magazyn::kIdQv;
using magazyn::kIdVek;

namespace testformularza {

// The test family, with chapters that need no dictionary.
class TdtmSprawQV_Formularz : public TdtmSprawQV_Test {
public:
    // Answers success for any argument and reads no table, so loading a report in these tests does
    // not depend on chapter data being present.
    bool OtworzRozdzialy(const QString&) override { return true; }
};

// The static inside the function is built on the first call and shared from then on. The
// registered create and release callbacks and the count checked in cleanup() must all reach this
// one object, or the count could not return to 0.
TModulRodziny<TdtmSprawQV_Formularz>& Rodzina()
{
    static TModulRodziny<TdtmSprawQV_Formularz> modul;
    return modul;
}

// The callbacks capture nothing and reach the module through Rodzina(), so they do not depend on
// any local of this function after it returns.
void ZarejestrujRodzineTestowa()
{
    RodzinaSprawozdan r;
    r.Kolejnosc = KolejnoscRodziny::DW;
    // Only the type "D" belongs to this family, and the reports opened below all use it.
    // rightsAndBalanceTypes() changes just the window's type, after the module for "D" is already
    // open.
    r.Obejmuje = [](const QString& t) { return t == QLatin1String("D"); };
    r.Utworz = [](const QString&) { return Rodzina().Utworz(QStringLiteral("Niepowodzenie przy dostępie do sprawozdań.")); };
    r.Zwolnij = [] { return Rodzina().Zwolnij(QStringLiteral("Niepowodzenie przy zwalnianiu sprawozdań.")); };
    ZarejestrujRodzine(r);
}

// Gives the user 'U1' one named right with the value 'Tak'. The ID must match the one
// OtwarteSprawozdanie makes current, otherwise the window would be shown without the right.
void DodajPrawo(db::Connection* c, const QString& opcja)
{
    c->exec(QStringLiteral("INSERT INTO RIGHTS (UserID, Grupa, Opcja, Val1, Operator) VALUES ('U1', 'Uprawnienia', ?, 'Tak', 'ADM')"),
            {opcja});
}

// Registers the unit from 2000 to 2080, which covers the year '11' used by the reports. The
// argument becomes the unit's edit flag: "T" lets the unit edit, "N" blocks corrections for a type
// such as "D".
void DodajRejestr(db::Connection* c, const QString& edycja)
{
    c->exec(QStringLiteral("INSERT INTO QVDOP (ID_QV, ID_VEK, HISTORIA, EDYCJA, DPOCZ, DKON) VALUES (?, ?, 1, ?, ?, ?)"),
            {kIdQv, kIdVek, edycja, QDate(2000, 1, 1), QDate(2080, 12, 31)});
}

// Writes the row straight into the table, past the data module, so a report that is already loaded
// does not show it until its rows are read again. R4 is stored as 0, which puts a positive R1
// above the execution from the start.
void DodajWierszBazy(db::Connection* c, int id, const QString& par, double r1)
{
    c->exec(QStringLiteral("INSERT INTO QVD2 (IDSPRAW, ID_QV, ID_VEK, ROK, KWARTAL, DZIAL, ROZDZIAL, STATUS, PAR, R1, R4) "
                           "VALUES (?, ?, ?, '11', '1', '756', '75621', '0', ?, ?, 0)"),
            {id, kIdQv, kIdVek, par, r1});
}

// Reads the stored amount past the data sets, so a pending edit does not show here. It takes the
// first row without an order, so it suits versions with a single row. A version without rows gives
// -1, which no amount in these tests equals.
double R1WBazie(const magazyn::Stanowisko& s, int id)
{
    QSqlQuery q = s.Baza()->exec(QStringLiteral("SELECT R1 FROM QVD2 WHERE IDSPRAW = ?"), {id});
    return q.next() ? q.value(0).toDouble() : -1;
}

// An open report "D" of the unit for a user with every right of the window: version 0 with one
// row (R1 12,5); with `korekta` version 0 approved and correction 1 (R1 20) current.
struct OtwarteSprawozdanie {
    // The ID of version 0, set in every case.
    int id0 = 0;
    // The ID of correction 1. It stays 0 when no correction was asked for, and deleteVersion()
    // relies on that to tell which version is current.
    int id1 = 0;

    // The order matters: rights, current user and register entry come first, then the stored
    // version and its row, and only then the report is opened, so that opening finds everything in
    // the database. The station passed in must outlive this object.
    OtwarteSprawozdanie(magazyn::Stanowisko& s, bool korekta, const QString& edycjaJednostki = QStringLiteral("T"))
    {
        db::Connection* c = s.Baza();
        for (const char* prawo : {"Modyfikacja", "Zamykanie sprawozdań", "Usuwanie sprawozdań"})
            DodajPrawo(c, QString::fromUtf8(prawo));
        UstawBiezacegoUzytkownika(QStringLiteral("U1"), QStringLiteral("u1"));
        DodajRejestr(c, edycjaJednostki);
        {
            // A short-lived module only creates and initialises version 0. The inner block ends
            // its life before OtworzSprawozdanie() sets up the shared module that the window works
            // with.
            TdtmSprawQV m;
            id0 = m.UtworzWersje(QStringLiteral("D"), kIdVek, kIdQv, QStringLiteral("11"), QStringLiteral("1"), 0, 0, false, 0);
            m.InicjujWersje(QStringLiteral("D"), kIdVek, kIdQv, QStringLiteral("11"), QStringLiteral("1"), 0, 0, 0);
        }
        DodajWierszBazy(c, id0, QStringLiteral("001"), 12.5);
        OtworzSprawozdanie(true, QStringLiteral("D"), 0, 0);
        if (!korekta)
            return;
        // The version is approved before the correction is made from it. The correction takes over
        // the row with R1 12.5, so the UPDATE to 20 is what lets later checks tell the two
        // versions apart by their amount.
        dtmSprawAkt->ZatwierdzBiezace(QStringLiteral("D"));
        id1 = dtmSprawAkt->UtworzKorekteBiezacego(QStringLiteral("D"));
        c->exec(QStringLiteral("UPDATE QVD2 SET R1 = 20 WHERE IDSPRAW = ?"), {id1});
        // The UPDATE went past the module, so its data in memory are out of date. The version list
        // is read again, placed on the correction, and only then the rows are loaded for that
        // version.
        dtmSprawAkt->WczytajWersje(QStringLiteral("D"), 0);
        dtmSprawAkt->MemSprawozd->Locate(QStringLiteral("IDSPRAW"), id1);
        dtmSprawAkt->WczytajSprawozdanie(QStringLiteral("D"));
    }
    // Runs also when a failed check leaves the test early. In the tests the window is declared
    // after this object, so it is destroyed first, while the modules it uses still exist;
    // afterwards the family's count is back at 0 for cleanup().
    ~OtwarteSprawozdanie()
    {
        ZwolnijModulySprawozdania(QStringLiteral("D"));
        UstawBiezacegoUzytkownika({}, {});
    }
};

// A set-based rule: every stored row whose plan R1 exceeds its execution R4 is an error.
QString RegulaPlanuIWykonania()
{
    // The script does not compare rows itself: it hands a SELECT to the data module, limited to
    // one version by :IdSpraw. The margin 0.005 is half of a hundredth, so rounding noise is no
    // error. With R1 12.5 an R4 of 5 gives 7.5 and is reported, while 20 gives -7.5 and is not.
    return QStringLiteral("function D_PLAN: String;\nbegin\n"
                          "  DataModule1QV.WstawBledy.SQL.Text := 'SELECT IDSPRAW AS IdSpraw, R1 AS Lewa, R4 AS Prawa, ''>='' AS Operator, '\n"
                          "    + 'STATUS AS Status, DZIAL AS Dzial, ROZDZIAL AS Rozdzial, PAR AS Par '\n"
                          "    + 'FROM QVD2 WHERE IDSPRAW = :IdSpraw AND R1 - R4 >= 0.005';\n"
                          "  Result := '';\nend;\n");
}

// Closes the next modal window once it shows, naming it; gives up after a while.
void ZamknijOknoModalne(QString* tytul, int prob = 500)
{
    // A zero-delay timer also fires inside the event loop of a modal dialog. The call must
    // therefore come before the click that opens the dialog, because that click returns only once
    // the dialog is closed. Each miss schedules another try with prob one lower; after the last
    // one the title stays empty and the caller's comparison fails. The string must live until
    // then.
    QTimer::singleShot(0, [tytul, prob] {
        // The entry form itself is passed over by its object name, so that only a dialog opened on
        // top of it gets closed.
        if (QWidget* okno = QApplication::activeModalWidget(); okno && okno->objectName() != QLatin1String("FrmInpQV")) {
            *tytul = okno->windowTitle();
            okno->close();
        } else if (prob > 0) {
            ZamknijOknoModalne(tytul, prob - 1);
        }
    });
}

// Valid only while a report is open: it dereferences the shared module, which OtwarteSprawozdanie
// sets up and releases. The table's current row is the version the window works on.
db::MemTable& Wersje()
{
    return *dtmSprawAkt->MemSprawozd;
}

// The answer of the rules in one line, for the table of cases.
QString Opis(const UkladPrzyciskow& u)
{
    // Hidden wins over enabled, so a button that is hidden but still marked active reads "ukryty".
    // The navigator has no visibility rule and is passed as visible, which leaves it "tak" or
    // "nie".
    auto stan = [](bool widoczny, bool aktywny) {
        return !widoczny ? QStringLiteral("ukryty") : aktywny ? QStringLiteral("tak") : QStringLiteral("nie");
    };
    // All seven texts go into one arg() call, which fills the places in a single pass, so a
    // percent sign inside a caption would not be taken for another place.
    return QStringLiteral("usun:%1 korekta:%2 zatwierdz:%3 nawigator:%4 %5 etykieta:%6 otworz:%7")
        .arg(stan(u.UsunWidoczny, u.UsunAktywny), stan(u.KorektaWidoczna, u.KorektaAktywna),
             stan(u.ZatwierdzWidoczny, u.ZatwierdzAktywny), stan(true, u.NawigatorAktywny), u.TytulWeryfikacji,
             u.EtykietaKorektyWidoczna ? u.TekstKorekty : QStringLiteral("-"), stan(u.OtworzWidoczny, u.OtworzAktywny));
}

// The tests that open a report declare the database first, then the report, then the window, and
// C++ destroys them in reverse. Changing that order would leave a window or a module working on
// something already gone. LogCapture answers the message boxes, and where its log is checked at
// the end, a stray entry fails the test.
class TestEntryForm : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { ZarejestrujRodzineTestowa(); }
    // Unregisters under the same order key that the registration used, so the two must change
    // together.
    void cleanupTestCase() { WyrejestrujRodzine(KolejnoscRodziny::DW); }
    // Runs after each data row, when the locals of the test are gone. A count above 0 means that a
    // test left the family's module open, which would leak into the next row.
    void cleanup() { QCOMPARE(Rodzina().Licznik(), 0); }

    void buttonRules_data()
    {
        QTest::addColumn<QString>("stan");
        QTest::addColumn<QString>("oczekiwane");
        // The state in short: b buffer, u delete right, z close right, m modify, j unit edit flag,
        // k correction possible, o reopening option, c partial reports on, l last version;
        // then DATAZAK, DATAWYSLANIA, WERSJA.
        const char* pelne = "usun:tak korekta:nie zatwierdz:tak nawigator:tak Weryfikacja etykieta:- otworz:ukryty";
        // The flags and the three values are split at the bars: "uzmjl|||0" is five flags, no
        // approval date, no sending date and version 0.
        QTest::newRow("otwarta") << "uzmjl|||0" << pelne;
        // An approval date before 1999 counts as no approval, so the result equals that of the row
        // above. Together with the 1999-01-01 row this fixes the border: earlier dates are open,
        // later ones approved, and the day itself is neither.
        QTest::newRow("otwarta przed 1999") << "uzmjl|1998-12-31||0" << pelne;
        QTest::newRow("zatwierdzona")
            << "uzmjkl|2011-04-10||0" << "usun:tak korekta:tak zatwierdz:nie nawigator:nie Błędy etykieta:- otworz:ukryty";
        // Differs from the row above only by the missing j, which turns the correction off and
        // leaves the rest unchanged.
        QTest::newRow("zatwierdzona bez flagi jednostki")
            << "uzmkl|2011-04-10||0" << "usun:tak korekta:nie zatwierdz:nie nawigator:nie Błędy etykieta:- otworz:ukryty";
        // There is no approval date here, yet without the modify and close rights the caption is
        // still "Błędy" and the navigator is off. The version number 2 alone brings up the label
        // "Korekta 2".
        QTest::newRow("korekta bez praw")
            << "jl|||2" << "usun:nie korekta:nie zatwierdz:nie nawigator:nie Błędy etykieta:Korekta 2 otworz:ukryty";
        // All conditions for reopening hold here except for the buffer flag, which disables that
        // button but keeps it visible, while delete, correction and approval are hidden
        // altogether.
        QTest::newRow("bufor")
            << "buzmjkol|2011-04-10||0" << "usun:ukryty korekta:ukryty zatwierdz:ukryty nawigator:nie Błędy etykieta:- otworz:nie";
        QTest::newRow("1999-01-01 ani otwarta, ani zatwierdzona")
            << "uzmjol|1999-01-01||0" << "usun:tak korekta:nie zatwierdz:nie nawigator:nie Błędy etykieta:- otworz:nie";
        // The smallest state that allows reopening: close right, option on, last version, approved
        // and not sent. The next three rows each break one of these and get a disabled button; the
        // last row adds partial reports, which hide it.
        QTest::newRow("otworz")
            << "zol|2011-04-10||1" << "usun:nie korekta:nie zatwierdz:nie nawigator:nie Błędy etykieta:Korekta 1 otworz:tak";
        QTest::newRow("otworz nie na ostatniej")
            << "zo|2011-04-10||0" << "usun:nie korekta:nie zatwierdz:nie nawigator:nie Błędy etykieta:- otworz:nie";
        QTest::newRow("otworz wyslanej")
            << "zol|2011-04-10|2011-04-12|0" << "usun:nie korekta:nie zatwierdz:nie nawigator:nie Błędy etykieta:- otworz:nie";
        QTest::newRow("otworz bez prawa zamykania")
            << "ol|2011-04-10||0" << "usun:nie korekta:nie zatwierdz:nie nawigator:nie Błędy etykieta:- otworz:nie";
        QTest::newRow("otworz przy czastkowych")
            << "zocl|2011-04-10||0" << "usun:nie korekta:nie zatwierdz:nie nawigator:nie Błędy etykieta:- otworz:ukryty";
    }
    void buttonRules()
    {
        QFETCH(QString, stan);
        QFETCH(QString, oczekiwane);
        // split() keeps empty parts, so "jl|||2" still gives four of them. The size check catches
        // a mistyped row before the parts are read by index.
        const QStringList czesci = stan.split(u'|');
        QCOMPARE(czesci.size(), 4);
        const QString f = czesci[0];
        // An empty text becomes an invalid QVariant, which stands for a date that is not set, as
        // opposed to a date that is merely wrong.
        auto data = [](const QString& t) { return t.isEmpty() ? QVariant() : QVariant(QDate::fromString(t, Qt::ISODate)); };
        StanPrzyciskow s;
        s.TrybBufora = f.contains(u'b');
        s.MozeUsuwac = f.contains(u'u');
        s.MozeZamykac = f.contains(u'z');
        s.MozeModyfikowac = f.contains(u'm');
        s.EdycjaJednostki = f.contains(u'j');
        s.MoznaKorygowac = f.contains(u'k');
        s.OtwieranieZak = f.contains(u'o');
        s.CzastkoweWlaczone = f.contains(u'c');
        s.OstatniaWersja = f.contains(u'l');
        s.DataZak = data(czesci[1]);
        s.DataWyslania = data(czesci[2]);
        s.Wersja = czesci[3].toInt();
        QCOMPARE(Opis(RegulyPrzyciskow(s)), oczekiwane);
    }

    // On a shown window: the rights, the period gate and the unit's flag, which balance types pass.
    void rightsAndBalanceTypes_data()
    {
        QTest::addColumn<QString>("typ");
        QTest::addColumn<QString>("oczekiwane");
        // Both rows use the same approved report of a unit flagged "N". For "D" that flag blocks
        // the correction, while "BILJ" passes it and only its correction button is enabled.
        QTest::newRow("D") << "D" << "usun:tak korekta:nie zatwierdz:nie nawigator:nie Błędy etykieta:- otworz:ukryty";
        QTest::newRow("BILJ") << "BILJ" << "usun:tak korekta:tak zatwierdz:nie nawigator:nie Błędy etykieta:- otworz:ukryty";
    }
    void rightsAndBalanceTypes()
    {
        QFETCH(QString, typ);
        QFETCH(QString, oczekiwane);
        LogCapture log;
        magazyn::Stanowisko s(QStringLiteral("sqlite"));
        // The unit's register says "N" for the whole period, and version 0 is approved.
        OtwarteSprawozdanie o(s, false, QStringLiteral("N"));
        // The version list is read again after the approval so that the window is built over the
        // new approval date.
        dtmSprawAkt->ZatwierdzBiezace(QStringLiteral("D"));
        dtmSprawAkt->WczytajWersje(QStringLiteral("D"), 0);
        TFrmInpTestowy okno;
        QCOMPARE(okno.windowTitle(), QStringLiteral("Sprawozdanie"));
        for (QPushButton* b : {okno.Przyciski->BtnWeryfikuj, okno.Przyciski->BtnKor, okno.Przyciski->BtnZakoncz})
            QVERIFY(b->toolTip().endsWith(QStringLiteral(" - Powoduje zapis wprowadzonych zmian do bazy !")));
        // The type must be set before show(), because the rights and the unit's flag checked below
        // are worked out for the type the window has when it is shown.
        okno.TypSpr = typ;
        okno.show();
        QCOMPARE(okno.MozeModyfikowac, typ == QLatin1String("BILJ"));
        QVERIFY(okno.EdycjaJednostki == (typ == QLatin1String("BILJ")));
        QCOMPARE(Opis(RegulyPrzyciskow(okno.StanDoRegul())), oczekiwane);
        const TPasekPrzyciskow& p = *okno.Przyciski;
        QCOMPARE(p.BtnKor->isEnabled(), typ == QLatin1String("BILJ"));
        QCOMPARE(p.BtnWeryfikuj->text(), QStringLiteral("Błędy"));
        QVERIFY(!p.BtnZakoncz->isEnabled());
        QVERIFY(!p.DBNavigator1->isEnabled());
        QVERIFY(p.btnOtworzSpr->isHidden());
        // Reopening switched on: the approved, unsent, last version may be reopened.
        TKonfiguracja konfiguracja;
        konfiguracja.OtwieranieZak = true;
        // Only a pointer to the local object is handed over. It is withdrawn right after the
        // buttons are set and before the checks, which leave the function when they fail.
        UstawKonfiguracjeSzkieletu(&konfiguracja);
        okno.UstawPrzyciski();
        UstawKonfiguracjeSzkieletu(nullptr);
        QVERIFY(!p.btnOtworzSpr->isHidden());
        QVERIFY(p.btnOtworzSpr->isEnabled());
        // Switches off the save on closing, so the end of the test does not write to the database;
        // closing() covers that save.
        okno.ZapiszPrzyZamknieciu = false;
        okno.close();
        QVERIFY2(log.empty(), qPrintable(log.log()));
    }

    // Delete: the only version closes the window, one of two reloads the other, a sent version is
    // refused and stays, and "Nie" changes nothing.
    void deleteVersion_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<QString>("przypadek");
        // Two engines times four cases give eight rows, named like "sqlite-jedyna". The test
        // compares the case names as text, so a renamed case must be changed there too.
        for (const char* e : {"sqlite", "firebird"})
            for (const char* p : {"jedyna", "jedna z dwoch", "wyslana", "nie"})
                QTest::addRow("%s-%s", e, p) << QString::fromLatin1(e) << QString::fromLatin1(p);
    }
    void deleteVersion()
    {
        QFETCH(QString, engine);
        QFETCH(QString, przypadek);
        TESTDB_SKIP_UNAVAILABLE(engine);
        LogCapture log;
        magazyn::Stanowisko s(engine);
        OtwarteSprawozdanie o(s, przypadek == QLatin1String("jedna z dwoch"));
        // The sending date is written only to the table, after the version list was loaded. The
        // window still offers the button, and the refusal has to come from the stored date.
        if (przypadek == QLatin1String("wyslana"))
            s.Baza()->exec(QStringLiteral("UPDATE QVSPRAWOZD SET DATAWYSLANIA = ? WHERE IDSPRAW = ?"), {QDate(2011, 4, 12), o.id0});
        // With a correction the current version is id1, otherwise id1 is 0 and version 0 is
        // current.
        const int biezaca = o.id1 ? o.id1 : o.id0;
        TFrmInpTestowy okno;
        okno.show();
        QVERIFY(okno.Przyciski->btnUsunSpr->isEnabled());
        // The answer must be queued before the click, because the question is asked and answered
        // while click() runs.
        log.boxes().queue(przypadek == QLatin1String("nie") ? mrNie : mrTak);
        okno.Przyciski->btnUsunSpr->click();

        const QList<ZapytanieKomunikatu>& pytania = log.boxes().asked();
        // value(0) returns an empty entry when nothing was asked, so the comparison fails with a
        // message instead of reading past the end of the list.
        QCOMPARE(pytania.value(0).tekst, QStringLiteral("Czy usunąć aktualne sprawozdanie z bazy danych?"));
        QCOMPARE(pytania.value(0).rodzaj, 0x1);
        QCOMPARE(pytania.value(0).przyciski, QList<int>({mrTak, mrNie}));
        // Counts in the table after the click, so the cases below judge what is stored and not
        // what the window shows: 1 means the version survived, 0 that it is gone.
        const int wersjiBiezacej = s.Ile(QStringLiteral("SELECT COUNT(*) FROM QVSPRAWOZD WHERE IDSPRAW = ?"), {biezaca});
        if (przypadek == QLatin1String("nie")) {
            QCOMPARE(pytania.count(), 1);
            QVERIFY(okno.isVisible());
            QCOMPARE(wersjiBiezacej, 1);
        } else if (przypadek == QLatin1String("wyslana")) {
            // The question and the refusal make two boxes. The count is compared first because the
            // index 1 below is valid only when it holds.
            QCOMPARE(pytania.count(), 2);
            QCOMPARE(pytania[1].tekst, QStringLiteral("Sprawozdania nie można usunąć"));
            QCOMPARE(pytania[1].rodzaj, 0x1);
            QVERIFY(okno.isVisible());
            QCOMPARE(wersjiBiezacej, 1);
            // The window goes on as before: closing it still saves.
            QVERIFY(okno.ZapiszPrzyZamknieciu);
        } else {
            QCOMPARE(pytania.count(), 2);
            QCOMPARE(pytania[1].tekst, QStringLiteral("Sprawozdanie zostało usunięte"));
            QCOMPARE(pytania[1].rodzaj, 0x4);
            QCOMPARE(wersjiBiezacej, 0);
            // The rows of the version must go with its header, or they would be left behind
            // without an owner.
            QCOMPARE(s.Ile(QStringLiteral("SELECT COUNT(*) FROM QVD2 WHERE IDSPRAW = ?"), {biezaca}), 0);
            if (przypadek == QLatin1String("jedyna")) {
                QVERIFY(!okno.isVisible());
                // Nothing was saved on closing: the report is a placeholder again.
                QCOMPARE(s.Ile(QStringLiteral("SELECT MAX(WERSJA) FROM QVSPRAWOZD")), -1);
            } else {
                // After the correction is deleted, the window falls back to version 0. R1 12.5
                // proves that its rows were loaded, since the deleted correction held 20, and the
                // hidden label and the caption "Błędy" show that the buttons and the band
                // followed.
                QVERIFY(okno.isVisible());
                QVERIFY(okno.ZapiszPrzyZamknieciu);
                QCOMPARE(Wersje().RecordCount(), 1);
                QCOMPARE(Wersje().FieldByName(QStringLiteral("IDSPRAW")).AsInteger(), o.id0);
                QCOMPARE(okno.MemD2()->FieldByName(QStringLiteral("R1")).AsFloat(), 12.5);
                QVERIFY(okno.PasekWersji->LblKor->isHidden());
                QCOMPARE(okno.Przyciski->BtnWeryfikuj->text(), QStringLiteral("Błędy"));
            }
        }
        okno.ZapiszPrzyZamknieciu = false;
        okno.close();
        QVERIFY2(log.empty(), qPrintable(log.log()));
    }

    // From an approved version: "Korekta" makes correction 1 and "Otwórz" reopens the version;
    // either way the rows are loaded again and the window turns editable.
    void correctionAndReopening_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<bool>("korekta");
        for (const char* e : {"sqlite", "firebird"}) {
            QTest::addRow("%s-korekta", e) << QString::fromLatin1(e) << true;
            QTest::addRow("%s-otworz", e) << QString::fromLatin1(e) << false;
        }
    }
    void correctionAndReopening()
    {
        QFETCH(QString, engine);
        QFETCH(bool, korekta);
        TESTDB_SKIP_UNAVAILABLE(engine);
        LogCapture log;
        magazyn::Stanowisko s(engine);
        OtwarteSprawozdanie o(s, false);
        dtmSprawAkt->ZatwierdzBiezace(QStringLiteral("D"));
        dtmSprawAkt->WczytajWersje(QStringLiteral("D"), 0);
        TKonfiguracja konfiguracja;
        konfiguracja.OtwieranieZak = true;
        // The option must be on before the window is shown, because the reopening button takes its
        // state from it, and it stays on through the click.
        UstawKonfiguracjeSzkieletu(&konfiguracja);
        TFrmInpTestowy okno;
        okno.show();
        TPasekPrzyciskow& p = *okno.Przyciski;
        // The rows of an approved version are read-only, which is the starting point; the same
        // check turns true after the click.
        QVERIFY(!okno.MemD2()->CanModify());
        QPushButton* przycisk = korekta ? p.BtnKor : p.btnOtworzSpr;
        QVERIFY(przycisk->isEnabled());
        log.boxes().queue(mrTak);
        przycisk->click();
        UstawKonfiguracjeSzkieletu(nullptr);
        QCOMPARE(log.boxes().count(), 1);
        // A correction adds a second version, while reopening clears the approval date of the only
        // one. Either way exactly one version is left without an approval date, and that is the
        // editable one.
        QCOMPARE(s.Ile(QStringLiteral("SELECT COUNT(*) FROM QVSPRAWOZD")), korekta ? 2 : 1);
        QCOMPARE(s.Ile(QStringLiteral("SELECT COUNT(*) FROM QVSPRAWOZD WHERE DATAZAK IS NULL")), 1);
        QCOMPARE(Wersje().FieldByName(QStringLiteral("WERSJA")).AsInteger(), korekta ? 1 : 0);
        QCOMPARE(okno.MemD2()->RecordCount(), 1);
        // The amount is 12.5 on both roads: reopening keeps the row, and the correction starts
        // with a copy of it.
        QCOMPARE(okno.MemD2()->FieldByName(QStringLiteral("R1")).AsFloat(), 12.5);
        QVERIFY(okno.MemD2()->CanModify());
        QCOMPARE(p.BtnWeryfikuj->text(), QStringLiteral("Weryfikacja"));
        QVERIFY(p.BtnZakoncz->isEnabled());
        QCOMPARE(okno.PasekWersji->LblKor->isHidden(), !korekta);
        okno.ZapiszPrzyZamknieciu = false;
        okno.close();
        QVERIFY2(log.empty(), qPrintable(log.log()));
    }

    // The band saves pending edits when it opens and remembers the version; "Anuluj" returns to
    // it, "Tak" loads the rows of the version chosen.
    void versionBand_data() { testdb::addEngineRows(); }
    // Starts on correction 1 with R1 20, beside the approved version 0 with 12.5. The edit to 33
    // is a third amount, so each check can tell which version's rows it sees and whether the edit
    // was stored.
    void versionBand()
    {
        QFETCH(QString, engine);
        TESTDB_SKIP_UNAVAILABLE(engine);
        LogCapture log;
        magazyn::Stanowisko s(engine);
        OtwarteSprawozdanie o(s, true);
        TFrmInpTestowy okno;
        okno.show();
        TPasekWersji& pasek = *okno.PasekWersji;
        QVERIFY(!pasek.isExpanded());
        QCOMPARE(pasek.LblKor->text(), QStringLiteral("Korekta 1"));
        QVERIFY(!pasek.LblKor->isHidden());
        QCOMPARE(pasek.GridWybS->model()->headerData(5, Qt::Horizontal).toString(), QStringLiteral("Źr. danych"));

        db::MemTable* d2 = okno.MemD2();
        // There is no Post() after the edit on purpose: the amount is still pending when the band
        // opens, and reading 33 from the table proves that expand() stored it.
        d2->Edit();
        d2->FieldByName(QStringLiteral("R1")).SetAsFloat(33);
        pasek.expand();
        QVERIFY(pasek.isExpanded());
        QCOMPARE(R1WBazie(s, o.id1), 33.0);
        QCOMPARE(pasek.ZapamietanaWersja().toInt(), o.id1);
        // While the band is open "Tak" is the default button, so Enter accepts the choice. Closing
        // the band has to take that back, which is checked after Escape.
        QVERIFY(pasek.BtnTak->isDefault());

        // Moves only the version list, here to version 0. The rows of the window change when the
        // choice is accepted, so after Escape both the list and the amount 33 belong to the
        // correction again.
        Wersje().First();
        QCOMPARE(Wersje().FieldByName(QStringLiteral("IDSPRAW")).AsInteger(), o.id0);
        // Escape in the versions grid is the band's "Anuluj".
        QTest::keyClick(pasek.GridWybS, Qt::Key_Escape);
        QVERIFY(!pasek.isExpanded());
        QVERIFY(!pasek.BtnTak->isDefault());
        QCOMPARE(Wersje().FieldByName(QStringLiteral("IDSPRAW")).AsInteger(), o.id1);
        QCOMPARE(d2->FieldByName(QStringLiteral("R1")).AsFloat(), 33.0);

        pasek.expand();
        Wersje().First();
        // Accepting loads version 0, so R1 goes from 33 to 12.5. The label disappears because
        // version 0 is no correction, and "Błędy" shows that the approved version is not open for
        // editing.
        pasek.BtnTak->click();
        QVERIFY(!pasek.isExpanded());
        QCOMPARE(d2->FieldByName(QStringLiteral("R1")).AsFloat(), 12.5);
        QVERIFY(pasek.LblKor->isHidden());
        QCOMPARE(okno.Przyciski->BtnWeryfikuj->text(), QStringLiteral("Błędy"));
        okno.ZapiszPrzyZamknieciu = false;
        okno.close();
        QVERIFY2(log.empty(), qPrintable(log.log()));
    }

    // A family's own steps around the window's: its step before the window's save when the band
    // opens, after the window's focus step when it closes; a second family step wraps the first.
    void versionBandFamilySteps()
    {
        // The band works here without a window or a report; each callback only notes its name. The
        // window's two steps must be set before OtoczZmianeWersji(), which wraps the steps it
        // finds in place.
        TPasekWersji pasek;
        QStringList kolejnosc;
        pasek.PrzedOtwarciem = [&] { kolejnosc << QStringLiteral("okno przed"); };
        pasek.PoZamknieciu = [&] { kolejnosc << QStringLiteral("okno po"); };
        pasek.OtoczZmianeWersji([&] { kolejnosc << QStringLiteral("rodzina przed"); },
                                [&] { kolejnosc << QStringLiteral("rodzina po"); });
        pasek.expand();
        pasek.collapse();
        // The steps nest like brackets: the family goes first on opening and last on closing, with
        // the window's own steps in the middle.
        QCOMPARE(kolejnosc, QStringList({QStringLiteral("rodzina przed"), QStringLiteral("okno przed"), QStringLiteral("okno po"),
                                         QStringLiteral("rodzina po")}));

        kolejnosc.clear();
        // A second call wraps the result of the first and does not replace it, so one opening and
        // closing now gives six entries, with the newest pair outermost.
        pasek.OtoczZmianeWersji([&] { kolejnosc << QStringLiteral("drugi przed"); }, [&] { kolejnosc << QStringLiteral("drugi po"); });
        pasek.expand();
        pasek.collapse();
        QCOMPARE(kolejnosc, QStringList({QStringLiteral("drugi przed"), QStringLiteral("rodzina przed"), QStringLiteral("okno przed"),
                                         QStringLiteral("okno po"), QStringLiteral("rodzina po"), QStringLiteral("drugi po")}));
    }

    // "&Zamknij" saves the rows and the header; the close menu's item without saving does not; the
    // title bar's button (the close event the window manager sends) takes the road of "&Zamknij",
    // an amount still in the grid's editor saved with the rest.
    void closing_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<int>("sposob");
        for (const char* e : {"sqlite", "firebird"}) {
            // The number selects the way of closing: 0 is the button, 1 the menu item without
            // saving, 2 the close event of the title bar.
            QTest::addRow("%s-zamknij", e) << QString::fromLatin1(e) << 0;
            QTest::addRow("%s-bez zapisu", e) << QString::fromLatin1(e) << 1;
            QTest::addRow("%s-pasek tytulu, kwota w edytorze", e) << QString::fromLatin1(e) << 2;
        }
    }
    void closing()
    {
        QFETCH(QString, engine);
        QFETCH(int, sposob);
        TESTDB_SKIP_UNAVAILABLE(engine);
        LogCapture log;
        magazyn::Stanowisko s(engine);
        OtwarteSprawozdanie o(s, false);
        TFrmInpTestowy okno;
        okno.show();
        db::MemTable* d2 = okno.MemD2();
        if (sposob == 2) {
            // Typed keys reach the grid only when its window is active and the grid has the focus,
            // hence the wait before the keys are sent.
            okno.activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(&okno));
            okno.GridD->setFocus();
            // The column is looked up by its field, so the test does not depend on the order of
            // the columns.
            okno.GridD->setSelectedIndex(okno.GridD->columnOfField(QStringLiteral("R1")));
            QCoreApplication::processEvents();
            QTest::keyClicks(okno.GridD, QStringLiteral("99,25"));
            // Proves that the amount is still in the cell editor and not yet in the data set.
            // Without this check the case would not differ from a plain edit.
            QVERIFY(okno.GridD->isEditing());
        } else {
            // Here the amount is in the data set, but the row is left in edit state, so closing
            // has to post it before it can be saved.
            d2->Edit();
            d2->FieldByName(QStringLiteral("R1")).SetAsFloat(99.25);
        }
        // The header is left with a pending edit as well, so that the test can tell a save of the
        // rows alone from a full one.
        Wersje().Edit();
        Wersje().FieldByName(QStringLiteral("DAT_SKW")).SetAsDate(QDate(2011, 4, 20));
        if (sposob == 0) {
            okno.Przyciski->BtnZamknij->click();
            QCOMPARE(okno.result(), int(QDialog::Accepted));
        } else if (sposob == 1) {
            ui::DropDownToolButton& b = *okno.Przyciski->BtnZamknij;
            // Calling the handler directly gives the button its menu without popping it up. The
            // item at index 1, the second one, closes without saving.
            b.OnBeforeDropDown(b);
            QCOMPARE(b.menu(), dtmSprawAkt->CloseMenu);
            b.menu()->actions().at(1)->trigger();
        } else {
            QCloseEvent zdarzenie;
            // The event goes to the window handle and not to the widget, which is where the
            // platform delivers it. An accepted event means that the form agreed to close.
            QCoreApplication::sendEvent(okno.windowHandle(), &zdarzenie);
            QVERIFY(zdarzenie.isAccepted());
        }
        QVERIFY(!okno.isVisible());
        const bool zapis = sposob != 1;
        // With saving the table holds 99.25, without it the original 12.5, although the data set
        // had been changed in both cases.
        QCOMPARE(R1WBazie(s, o.id0), zapis ? 99.25 : 12.5);
        QSqlQuery q = s.Baza()->exec(QStringLiteral("SELECT DAT_SKW FROM QVSPRAWOZD WHERE IDSPRAW = ?"), {o.id0});
        QVERIFY(q.next());
        // Compares two truth values, so it works both ways: after a save the date must be 20 April
        // 2011, and without one it must be anything else.
        QCOMPARE(q.value(0).toDate() == QDate(2011, 4, 20), zapis);
        QVERIFY2(log.empty(), qPrintable(log.log()));
    }

    // "Weryfikacja" stores the typed rows before the rules read them: the rule's errors are written
    // for the version and listed, or the data are correct.
    void verification_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<double>("wykonanie");
        for (const char* e : {"sqlite", "firebird"}) {
            // The plan is 12.5 in both rows. An execution of 5 is 7.5 short and breaks the rule,
            // while 20 is above the plan and passes.
            QTest::addRow("%s-blad", e) << QString::fromLatin1(e) << 5.0;
            QTest::addRow("%s-poprawne", e) << QString::fromLatin1(e) << 20.0;
        }
    }
    void verification()
    {
        QFETCH(QString, engine);
        QFETCH(double, wykonanie);
        TESTDB_SKIP_UNAVAILABLE(engine);
        weryfikacja::Weryfikacja w(engine);
        LogCapture log;
        w.Skrypty(RegulaPlanuIWykonania(), QString());
        // The rule is found by its function name, so Funkcja must match the name of the function
        // in the script.
        w.Dodaj({.Funkcja = QStringLiteral("D_PLAN"), .Tresc = QStringLiteral("Wykonanie poniżej planu")});
        OtwarteSprawozdanie o(w.s, false);
        TFrmInpTestowy okno;
        okno.show();
        db::MemTable* d2 = okno.MemD2();
        d2->Edit();
        // The table still holds R4 0 while this edit is pending. If the rules ran before the save,
        // they would see 12.5 against 0 and report an error even in the row with 20.
        d2->FieldByName(QStringLiteral("R4")).SetAsFloat(wykonanie);
        QString lista;
        // Only the faulty case opens the modal error list, and the closer must be scheduled before
        // the click that opens it. Correct data end with a message box, which LogCapture records.
        if (wykonanie < 12.5)
            ZamknijOknoModalne(&lista);
        okno.Przyciski->BtnWeryfikuj->click();
        QSqlQuery q = w.Baza()->exec(QStringLiteral("SELECT R4 FROM QVD2 WHERE IDSPRAW = ?"), {o.id0});
        QVERIFY(q.next());
        QCOMPARE(q.value(0).toDouble(), wykonanie);
        const int bledow = w.Ile(QStringLiteral("SELECT COUNT(*) FROM QVBLEDY WHERE IDSPRAW = ?"), {o.id0});
        if (wykonanie < 12.5) {
            QCOMPARE(bledow, 1);
            QCOMPARE(lista, QStringLiteral("Lista błędów"));
        } else {
            QCOMPARE(bledow, 0);
            QCOMPARE(log.boxes().last().tekst, QStringLiteral("Dane poprawne."));
        }
        okno.ZapiszPrzyZamknieciu = false;
        okno.close();
        QVERIFY2(log.empty(), qPrintable(log.log()));
    }

    // The help button opens the manual's page of this window.
    void helpPage()
    {
        // Sets the place of the manual before the button is used. The base window is enough here,
        // with no report open.
        UstawPlikPomocy(KatalogDanychProgramu() + QStringLiteral("/help"));
        TFrmInpQV okno;
        okno.Przyciski->BtnPomoc->click();
        QVERIFY(OknoPomocy());
        QCOMPARE(QFileInfo(OknoPomocy()->Przegladarka->source().toLocalFile()).fileName(),
                 QStringLiteral("Opis formularza sprawozdań.html"));
        // The file name shows which page was asked for; the text shows that its content was really
        // loaded.
        QVERIFY(OknoPomocy()->Przegladarka->toPlainText().contains(QStringLiteral("Wybierz sprawozdanie")));
        ZakonczPomoc();
    }

    // Print: the report is saved first; the header data set holds the current version and the
    // remarks band the print module's remarks; a report without a template shows nothing.
    void printShowsTheTemplateOverThePrintData()
    {
        LogCapture log;
        magazyn::Stanowisko s(QStringLiteral("sqlite"));
        OtwarteSprawozdanie o(s, false);
        TFrmInpTestowy okno;
        okno.show();
        // The cast holds because the module for "D" is made by Rodzina() as TdtmSprawQV_Formularz,
        // which descends from TdtmSprawQV_Test. It is unchecked, so another family under this type
        // would break it.
        auto* modul = static_cast<TdtmSprawQV_Test*>(dtmSprawAkt.data());
        modul->MemD2->First();
        modul->MemD2->Edit();
        modul->MemD2->FieldByName(QStringLiteral("UWAGI")).SetAsString(QStringLiteral("uwaga do 001"));
        modul->MemD2->Post();
        int podgladow = 0;
        QString tekst;
        // Must be called right before each click: the timer fires once, inside the preview's event
        // loop, and does nothing if no preview is open. It reads the prepared text before
        // accepting the preview, because the click returns only after that.
        const auto przyPodgladzie = [&] {
            QTimer::singleShot(0, [&] {
                if (auto* p = qobject_cast<TFastReportPreviewForm*>(QApplication::activeModalWidget())) {
                    ++podgladow;
                    tekst = report::toText(okno.frReport1().prepared());
                    p->accept();
                }
            });
        };
        const int zapisow = modul->Zapisow;
        przyPodgladzie();
        okno.Przyciski->BtnView->click();
        QCOMPARE(podgladow, 0);
        // The save counter must grow even though no preview was shown, which proves that saving
        // does not depend on a template.
        QVERIFY(modul->Zapisow > zapisow);
        // The title takes the version's ID from the header data set, and the data band repeats for
        // each record of the remarks data set, so the text shows whether both were filled.
        QVERIFY(okno.frReport1().loadTemplateText(QStringLiteral(R"(<report><page name="S">
  <band type="title" name="T" height="6"><text x="0" y="0" width="100" height="6">Wersja [frDBDataSet1."IDSPRAW"]</text></band>
  <band type="masterData" name="U" dataSet="frDBDataSetUwagi" height="6"><text x="0" y="0" width="100" height="6">[frDBDataSetUwagi."UWAGI"]</text></band>
</page></report>)")));
        przyPodgladzie();
        okno.Przyciski->BtnView->click();
        QCOMPARE(podgladow, 1);
        QVERIFY2(tekst.contains(QStringLiteral("Wersja %1").arg(o.id0)), qPrintable(tekst));
        QVERIFY2(tekst.contains(QStringLiteral("uwaga do 001")), qPrintable(tekst));
        QCOMPARE(log.boxes().count(), 0);
        okno.ZapiszPrzyZamknieciu = false;
        okno.close();
        QVERIFY2(log.empty(), qPrintable(log.log()));
    }

    // Workbooks: one sheet per unit of the period with a report (all units, or the current unit as a
    // group with its members), each holding the "METRYKA" block; the window's report comes back.
    void workbookSheetsHoldTheMetryka_data()
    {
        QTest::addColumn<bool>("grupa");
        QTest::addColumn<bool>("zapisz");
        QTest::addColumn<QStringList>("arkusze");
        // The sheets differ by unit: 6 has a report but is not in the group, so only the export of
        // all units lists it.
        QTest::newRow("all units") << false << true << QStringList{"5 Szkoła 5", "6 Szkoła 6", "7 Szkoła 7"};
        QTest::newRow("group") << true << true << QStringList{"5 Szkoła 5", "7 Szkoła 7"};
        QTest::newRow("cancelled") << false << false << QStringList{};
    }
    void workbookSheetsHoldTheMetryka()
    {
        QFETCH(bool, grupa);
        QFETCH(bool, zapisz);
        QFETCH(QStringList, arkusze);
        LogCapture log;
        magazyn::Stanowisko s(QStringLiteral("sqlite"));
        for (int id : {6, 7, 8}) {
            s.DodajJednostke(id, QStringLiteral("11"), QStringLiteral("1"));
            if (id == 8)
                continue;   // a unit without a report has no sheet
            // Each unit gets its version from a module that lives for one turn of the loop, before
            // the shared module is opened for the current unit.
            TdtmSprawQV m;
            m.UtworzWersje(QStringLiteral("D"), kIdVek, id, QStringLiteral("11"), QStringLiteral("1"), 0, 0, false, 0);
            m.InicjujWersje(QStringLiteral("D"), kIdVek, id, QStringLiteral("11"), QStringLiteral("1"), 0, 0, 0);
        }
        // Makes 7 the only member of the current unit's group for this year and period. The row is
        // there in all three cases, but it matters only for the group export.
        s.Baza()->exec(QStringLiteral("INSERT INTO QVGRUPS (ID_GRUPY, ID_QV, ROK, OKRES, OKRES2) VALUES (?, 7, '11', '1', 0)"), {kIdQv});
        OtwarteSprawozdanie o(s, false);
        TFrmInpTestowy okno;
        okno.show();
        QTemporaryDir k;
        const QString plik = k.filePath(QStringLiteral("zeszyt.xlsx"));
        // A list with one path plays a clerk who chooses a file, an empty list one who cancels.
        ScriptedFileChooser wybor(zapisz ? QStringList{plik} : QStringList{});
        const QString folder = grupa ? okno.EksportujGrupe() : okno.EksportujWszystkie();
        // The export returns the name of its working folder, which must be gone by then, also
        // after a cancelled choice. The name begins with the type and the year, "D" and "11", like
        // the file name suggested below.
        QVERIFY2(QFileInfo(folder).fileName().startsWith(QLatin1String("D11")), qPrintable(folder));
        QVERIFY(!QFileInfo::exists(folder));
        QCOMPARE(wybor.count(), 1);
        QVERIFY2(wybor.asked().first().sciezka.endsWith(QLatin1String("/D11.xlsx")), qPrintable(wybor.asked().first().sciezka));
        // The window shows its own report again.
        QCOMPARE(dtmSprawAkt->MemSprawozd->FieldByName(QStringLiteral("IDSPRAW")).AsInteger(), o.id0);
        QCOMPARE(QFileInfo::exists(plik), zapisz);
        // The clerk is told where the workbook went, and nothing when none was written.
        QCOMPARE(log.boxes().texts(), zapisz ? QStringList{QStringLiteral("Raport zapisano w pliku:\r\n") + QDir::toNativeSeparators(plik)}
                                             : QStringList());
        if (!zapisz)
            return;
        // A workbook is a zip archive of XML parts, so the sheets are checked in the parts
        // themselves, without a spreadsheet program.
        zip::Reader r;
        QVERIFY(r.open(plik));
        const QString skoroszyt = QString::fromUtf8(r.read(QStringLiteral("xl/workbook.xml")));
        QStringList nazwy;
        static const QRegularExpression arkusz(QStringLiteral("<sheet name=\"([^\"]*)\""));
        // Collects the names in the order of the workbook, so the comparison below checks the
        // order of the sheets and not only their presence.
        for (auto it = arkusz.globalMatch(skoroszyt); it.hasNext();)
            nazwy << it.next().captured(1);
        QCOMPARE(nazwy, arkusze);
        // Texts in the order written: label, then value, six rows from A1 to C6.
        const QString teksty = QString::fromUtf8(r.read(QStringLiteral("xl/sharedStrings.xml")));
        for (const char* t : {"METRYKA", "Sprawozdanie", "Rok", "Okres ", "I kwartał", "Wersja sprawozdania ",
                              "0 - sprawozdanie pierwotne", "Data sprawozdania "})
            QVERIFY2(teksty.contains(QStringLiteral("<t xml:space=\"preserve\">") + QString::fromUtf8(t) + QStringLiteral("</t>")) ||
                         teksty.contains(QStringLiteral("<t>") + QString::fromUtf8(t) + QStringLiteral("</t>")),
                     t);
        const QString pierwszy = QString::fromUtf8(r.read(QStringLiteral("xl/worksheets/sheet1.xml")));
        // Labels stand in column A and values in column C, from row 2 to row 6, under the heading
        // in A1. B2 must be empty and nothing may follow in row 7.
        for (const char* komorka : {"A1", "A2", "C2", "A3", "C3", "A6", "C6"})
            QVERIFY2(pierwszy.contains(QStringLiteral("r=\"%1\"").arg(QLatin1String(komorka))), komorka);
        QVERIFY(!pierwszy.contains(QLatin1String("r=\"B2\"")) && !pierwszy.contains(QLatin1String("r=\"A7\"")));
        okno.ZapiszPrzyZamknieciu = false;
        okno.close();
        QVERIFY2(log.empty(), qPrintable(log.log()));
    }

    // The window as the clerk sees it: 40 rows, the band open, a look-up list dropped down and one
    // cell marked as an error. The picture goes to TERAVO_SCREENSHOT or a temporary file.
    void screenshot()
    {
        LogCapture log;
        magazyn::Stanowisko s(QStringLiteral("sqlite"));
        OtwarteSprawozdanie o(s, true);
        db::Connection* c = s.Baza();
        // The correction already has one row, so 39 more make the 40 checked below. PAR runs in
        // steps of 2 and is padded to three digits: "010", "012", "014" up to "086".
        for (int i = 0; i < 39; ++i)
            DodajWierszBazy(c, o.id1, QStringLiteral("%1").arg(10 + i * 2, 3, 10, QLatin1Char('0')), 1234567.5 + i * 1000.25);
        // The error is tied to its cell by the field R4 and the keys of the row, and PAR '014' is
        // the row made with i = 2.
        c->exec(QStringLiteral("INSERT INTO QVBLEDY (IDBL, IDSPRAW, POLE, DZIAL, ROZDZIAL, PAR, OPIS) VALUES (1, ?, 'R4', '756', "
                               "'75621', '014', 'Wykonanie przekracza plan o więcej niż 20%')"),
                {o.id1});
        // The rows and the error were written past the modules, so both have to be read again
        // before the window is built.
        dtmSprawAkt->WczytajSprawozdanie(QStringLiteral("D"));
        dtmInpQV->OtworzBledy();

        // A table in memory stands in for a dictionary. It and its data source are declared before
        // the window and the list, so they outlive both.
        db::MemTable dzialy;
        dzialy.AddField(QStringLiteral("DZIAL"), db::FieldType::String, 3);
        dzialy.AddField(QStringLiteral("NAZWA"), db::FieldType::String, 80);
        dzialy.CreateTable();
        for (auto [kod, nazwa] : {std::pair{"750", "Administracja publiczna"}, std::pair{"754", "Bezpieczeństwo publiczne i ochrona "
                                                                                              "przeciwpożarowa"},
                                  std::pair{"756", "Dochody od osób prawnych, od osób fizycznych i od innych jednostek"},
                                  std::pair{"758", "Różne rozliczenia"}, std::pair{"801", "Oświata i wychowanie"}}) {
            dzialy.Append();
            dzialy.FieldByName(QStringLiteral("DZIAL")).SetAsString(QString::fromUtf8(kod));
            dzialy.FieldByName(QStringLiteral("NAZWA")).SetAsString(QString::fromUtf8(nazwa));
            dzialy.Post();
        }
        db::DataSource zrodloDzialow(&dzialy);

        TFrmInpTestowy okno;
        okno.resize(1000, 720);
        okno.show();
        QCOMPARE(okno.MemD2()->RecordCount(), 40);
        okno.PasekWersji->expand();
        okno.GridD->setSelectedIndex(4);
        // The description is looked up for the current row, so the data set has to stand on '014'
        // before it is fetched.
        okno.MemD2()->Locate(QStringLiteral("PAR"), QStringLiteral("014"));
        okno.EdBl->setPlainText(PodajOpisBledu(QStringLiteral("R4")));
        // The band's new height reaches the layout first, so the list finds the header where it is.
        QApplication::processEvents();
        // The list is a local object with the window's panel as its parent. Being declared after
        // the window, it is destroyed first and leaves the panel's children in time; otherwise the
        // panel would try to delete an object that was not made with new.
        ui::LookupList lista(okno.PanelDanych);
        lista.setDataSource(okno.SrcD2());
        lista.setDataField(QStringLiteral("DZIAL"));
        lista.setListSource(&zrodloDzialow);
        lista.setDisplayFields(QStringLiteral("DZIAL;NAZWA"));
        lista.setKeyField(QStringLiteral("DZIAL"));
        lista.placeOverHeader(okno.GridD, 0);
        lista.dropDown();
        // Lets the dropped list be laid out and painted before the picture is taken.
        QApplication::processEvents();

        const QImage obraz = okno.grab().toImage();
        QVERIFY(!obraz.isNull());
        QString sciezka = qEnvironmentVariable("TERAVO_SCREENSHOT");
        QTemporaryDir folder;
        // Without this the folder would be deleted at the end of the test and the picture with it.
        folder.setAutoRemove(false);
        // An unset variable and an empty one are treated alike: both send the picture to the
        // temporary folder.
        if (sciezka.isEmpty())
            sciezka = folder.filePath(QStringLiteral("formularz_sprawozdania.png"));
        // The format follows from the file's extension, so a path with an unknown one makes the
        // save, and with it the test, fail.
        QVERIFY(obraz.save(sciezka));
        qInfo("Zrzut okna: %s", qPrintable(QDir::toNativeSeparators(sciezka)));
        lista.closeUp(false);
        okno.ZapiszPrzyZamknieciu = false;
        okno.close();
    }
};

} // namespace testformularza

using testformularza::TestEntryForm;
// The class with Q_OBJECT is defined in this source file, so the generated moc code has to be
// included after it, at the very end.
TERAVO_TEST_MAIN(TestEntryForm, Widgets);
#include "tst_entry_form.moc"

