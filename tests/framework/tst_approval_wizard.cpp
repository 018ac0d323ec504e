// The approval wizard offscreen over the test family's versions: the verification result of page 1
// by the header's counters (critical errors, a negative report, warnings behind the password, no
// errors), the error list's "Anuluj zatwierdzanie", the report date checked against the other
// versions, cancel and finish, and the signatories bound or hidden by [Druk] DrukujPodpisy.

#include "TestMain.h"
#include "LogCapture.h"
#include "RodzinaTestowa.h"
#include "ScriptedResponder.h"

#include "core/users/HasloUzytkownika.h"
#include "core/users/IdentyfikatorUzytkownika.h"
#include "core/users/Uprawnienia.h"
#include "framework/store/KonfiguracjaSzkieletu.h"
#include "core/services/Konfiguracja.h"
#include "framework/verification/FrmBledyQV.h"
#include "framework/forms/FrmZatwWizQV.h"
#include "framework/printing/SzablonyWydrukow.h"
#include "framework/printing/dmDrukQV.h"

#include "core/ui/WizardNotebook.h"

#include <QApplication>
#include <QDateEdit>
#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QTest>
#include <QTimer>

#include <functional>

namespace zatwierdzanie {

// Mixed case and seven characters long: passwordEnablesNext splits it after the sixth character
// and also tries it in lower case, so a new value must keep a capital letter and more than six
// characters.
const QString kHaslo = QStringLiteral("Tajne-1");

// The database with two users (KOWA with a password, NOWA without), both with the rights to edit
// every report of every unit, KOWA signed in; the test family's version 0 as the module in use.
struct Kreator {
    // Members are built in this order and destroyed in reverse, so the database fixture exists
    // before m is made and is still there when m goes.
    magazyn::Stanowisko s;
    TdtmSprawQV_Test m;
    // IDSPRAW of the version loaded by the constructor, kept for the tests' SQL. It still names
    // version 0 after reportDate has loaded the correction.
    int id = 0;

    explicit Kreator(const QString& engine) : s(engine)
    {
        db::Connection* c = s.modul->DB_QV();
        const QString uzytkownicy = TabelaUzytkownikow(c->isServer());
        // Both tables are emptied first, so that the two users below and their rights are all that
        // a lookup can find.
        c->exec(QStringLiteral("DELETE FROM %1").arg(uzytkownicy));
        c->exec(QStringLiteral("DELETE FROM RIGHTS"));
        // The table name goes in through %1 because an SQL identifier cannot be bound as a
        // parameter; the values are bound.
        const QString wstaw = QStringLiteral("INSERT INTO %1 (UserID, Rights, Operator, Ptype, Pas, LOGIN) VALUES (?, 'U', ?, ?, ?, ?)")
                                  .arg(uzytkownicy);
        // The password is stored as its SkrotHasla digest. The row for NOWA has a null Pas
        // instead, and that difference is what separates the last two rows of verificationResult.
        c->exec(wstaw, {QStringLiteral("KOWA"), QStringLiteral("KOWA"), 1, SkrotHasla(kHaslo), QStringLiteral("KOWALSKI")});
        c->exec(wstaw, {QStringLiteral("NOWA"), QStringLiteral("NOWA"), 0, QVariant(), QStringLiteral("NOWAK")});
        // Two users by three options give six RIGHTS rows.
        for (const char* kto : {"KOWA", "NOWA"})
            for (const char* opcja : {"Modyfikacja", "Wszystkie sprawozdania", "Wszystkie QV"})
                c->exec(QStringLiteral("INSERT INTO RIGHTS (UserID, Grupa, Opcja, Val1) VALUES (?, 'Uprawnienia', ?, 'Tak')"),
                        {QString::fromLatin1(kto), QString::fromLatin1(opcja)});
        UstawBiezacegoUzytkownika(QStringLiteral("KOWA"), QStringLiteral("KOWALSKI"));

        m.WczytajWersje(QStringLiteral("D"), 0);
        // The fields are changed between Edit and Post in the loaded header, and ZapiszNaglowki
        // then carries them to the database. The stored date of 5 April is the limit that
        // reportDate later checks the correction against.
        m.MemSprawozd->Edit();
        m.MemSprawozd->FieldByName(QStringLiteral("WERSJA")).SetAsInteger(0);
        m.MemSprawozd->FieldByName(QStringLiteral("DAT_SKW")).SetAsDate(QDate(2011, 4, 5));
        m.MemSprawozd->FieldByName(QStringLiteral("NoData")).SetAsString(QStringLiteral("N"));
        m.MemSprawozd->Post();
        m.ZapiszNaglowki();
        id = m.MemSprawozd->FieldByName(QStringLiteral("IDSPRAW")).AsInteger();
        // The global points at a member of this struct, so it must not outlive the struct; the
        // destructor clears it.
        dtmSprawAkt = &m;
        UtworzModulWydrukow();
    }
    ~Kreator()
    {
        // The destructor body runs before the members are destroyed, so the window goes while the
        // module and the database are still alive. Deleting is harmless when
        // PokazOknoZatwierdzania has already left the pointer null.
        delete frmZatwWizQV;
        frmZatwWizQV = nullptr;
        ZwolnijModulWydrukow();
        dtmSprawAkt = nullptr;
        // The signed-in user, the open-wizard flag and the signature default are global, so they
        // are put back here; otherwise one test's state would reach the next.
        UstawBiezacegoUzytkownika({}, {});
        UstawKreatorZatwierdzaniaOtwarty(false);
        TdtmSprawQV::DomyslneDrukujPodpisy = false;
    }

    db::Field& Pole(const char* nazwa) const { return m.MemSprawozd->FieldByName(QString::fromLatin1(nazwa)); }

    // Changes the header in memory and does not call ZapiszNaglowki. It has to run after the
    // version is loaded and before the wizard reaches page 1, where the counters decide the
    // result.
    void Liczniki(int b, int i, int o, const char* noData = "N")
    {
        m.MemSprawozd->Edit();
        Pole("CountB").SetAsInteger(b);
        Pole("CountI").SetAsInteger(i);
        Pole("CountO").SetAsInteger(o);
        Pole("NoData").SetAsString(QString::fromLatin1(noData));
        m.MemSprawozd->Post();
    }

    // The window as ZatwierdzSprawozdanie prepares it.
    TfrmZatwWizQV* Okno()
    {
        // The window is reached through the global frmZatwWizQV, not through a return value. The
        // date edit starts from the header's DAT_SKW, which is also the date the wizard falls back
        // to when it refuses a change.
        UtworzOknoZatwierdzania();
        frmZatwWizQV->lblStartInfo->setText(QStringLiteral("Zakończenie wprowadzania danych do sprawozdania\rza 1 kwartał 2011 roku."));
        frmZatwWizQV->DatSpraw->setDate(Pole("DAT_SKW").AsDate());
        return frmZatwWizQV;
    }
};

// Closes the error list once it is shown modally, after `akcja` when one is given.
void PrzyLiscie(std::function<void(TFrmBledyQV*)> akcja = {})
{
    // Must be armed before the click that opens the list: the list runs its own event loop inside
    // that click, and the zero timer fires in there. The callback is copied into the timer, but
    // what it captures by reference must live until the click returns.
    QTimer::singleShot(0, [akcja] {
        auto* okno = qobject_cast<TFrmBledyQV*>(QApplication::activeModalWidget());
        // There is no second try. If the list is not the active modal window at this moment, the
        // callback never runs and the caller's flag stays false, which the tests then report.
        if (!okno)
            return;
        if (akcja)
            akcja(okno);
        // The callback may have closed the list with one of its buttons. If it did not, the list
        // is rejected here, since the click that opened it would otherwise never return.
        if (okno->isVisible())
            okno->reject();
    });
}

// Runs the steps once the wizard is shown modally; a wizard still open afterwards is cancelled.
void WKreatorze(std::function<void(TfrmZatwWizQV*)> kroki)
{
    // Arm this before PokazOknoZatwierdzania, which blocks until the wizard ends. The steps run
    // inside that modal loop, and they can arm PrzyLiscie in turn for a list opened on top of the
    // wizard.
    QTimer::singleShot(0, [kroki] {
        TfrmZatwWizQV* okno = frmZatwWizQV;
        if (!okno || QApplication::activeModalWidget() != okno)
            return;
        kroki(okno);
        if (okno->isVisible())
            okno->reject();
    });
}

bool Widoczny(QWidget* w)
{
    // Asks whether the widget is hidden anywhere below its window, so the answer does not depend
    // on the window itself being shown. A widget on a page that is not current counts as hidden.
    return w->isVisibleTo(w->window());
}

} // namespace zatwierdzanie

namespace zw = zatwierdzanie;

// Each test builds its own Kreator, sets the counters and then drives the window in one of two
// ways. With show() the test goes on line by line and can check every page; with WKreatorze and
// PokazOknoZatwierdzania the steps run inside the modal call, whose result tells acceptance from
// cancelling. ScriptedResponder keeps the messages for checking, and LogCapture, where used, must
// end empty.
class TestApprovalWizard : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // Runs once before the first Kreator, so the digests of kHaslo are stored and checked with
        // the same iteration count.
        UstawIteracjeSkrotuHasla(1000);
        UstawKatalogSzablonow(KatalogDanychProgramu() + QStringLiteral("/FRM"));
    }
    void cleanupTestCase() { UstawKatalogSzablonow(QString()); }

    void windowAndPages()
    {
        // Declared before the fixture, so that anything logged while the database and the module
        // are set up also fails the final check.
        LogCapture log;
        zw::Kreator k(QStringLiteral("sqlite"));
        ScriptedResponder odp;
        TfrmZatwWizQV* o = k.Okno();
        o->show();
        QCOMPARE(o->windowTitle(), QStringLiteral("Zatwierdzanie sprawozdania jednostki organizacyjnej"));
        QCOMPARE(o->size(), QSize(632, 428));
        QCOMPARE(o->wzrdZatw->count(), 3);
        QCOMPARE(o->wzrdZatw->currentIndex(), 0);
        QCOMPARE(o->lblStartInfo->text(), QStringLiteral("Zakończenie wprowadzania danych do sprawozdania\nza 1 kwartał 2011 roku."));
        QCOMPARE(o->lblHeader->text(), QStringLiteral("Informacja"));
        QCOMPARE(o->lblInfo->text(), QStringLiteral("Informacja o operacji zatwierdzania"));
        QCOMPARE(o->btnNext->text(), QStringLiteral("&Dalej>>"));
        // The first page has nothing before it, so Back is hidden rather than disabled.
        QVERIFY(!zw::Widoczny(o->btnBack));
        QVERIFY(KreatorZatwierdzaniaOtwarty());
        // Each typed character of the password shows as "+".
        QCOMPARE(o->ePass->echoMode(), QLineEdit::Password);
        // The echo mode alone leaves the character to the style. The hint is asked with the edit
        // itself as the widget, because the style may answer differently for this one.
        QCOMPARE(o->ePass->style()->styleHint(QStyle::SH_LineEdit_PasswordCharacter, nullptr, o->ePass), int(u'+'));

        // The counters are those of the loaded family here and no PrzyLiscie is armed, so page 1
        // has to pass without opening the error list.
        QTest::mouseClick(o->btnNext, Qt::LeftButton);
        QCOMPARE(o->lblHeader->text(), QStringLiteral("Kontrola błędów"));
        QCOMPARE(o->lblInfo->text(), QStringLiteral("Wynik kontroli błędów"));
        QVERIFY(zw::Widoczny(o->btnBack));
        QTest::mouseClick(o->btnNext, Qt::LeftButton);
        QCOMPARE(o->lblHeader->text(), QStringLiteral("Weryfikacja innych danych"));
        QCOMPARE(o->lblInfo->text(), QStringLiteral("Ostatnia weryfikacja danych"));
        QCOMPARE(o->btnNext->text(), QStringLiteral("&Zakończ"));
        QCOMPARE(o->DatSpraw->displayFormat(), QStringLiteral("dd.MM.yyyy"));
        // The caption of Next belongs to the page: going back from the last page has to turn
        // "&Zakończ" into "&Dalej>>" again.
        QTest::mouseClick(o->btnBack, Qt::LeftButton);
        QCOMPARE(o->btnNext->text(), QStringLiteral("&Dalej>>"));
        QVERIFY2(log.empty(), qPrintable(log.log()));
    }

    // Page 1 by the header's counters, also after going back and forward again.
    void verificationResult_data()
    {
        QTest::addColumn<QList<int>>("liczniki");   // CountB, CountI, CountO
        QTest::addColumn<QString>("noData");
        QTest::addColumn<QString>("uzytkownik");
        QTest::addColumn<bool>("lista");
        QTest::addColumn<QString>("komunikat");
        QTest::addColumn<QString>("wynik");
        QTest::addColumn<bool>("dalej");
        QTest::addColumn<bool>("liczniki_widoczne");
        QTest::addColumn<bool>("haslo");
        // The one row with CountI above zero. The list is shown and Next stays disabled, and no
        // password edit is offered, because a password could not lift this refusal.
        QTest::newRow("critical") << QList<int>{2, 2, 0} << "N" << "KOWA" << true << QString()
                                  << "Nie można zatwierdzić sprawozdania z błędami krytycznymi." << false << true << false;
        // NoData "T" outweighs the counters: with 3 and 1 still in the header there is no list,
        // the counters are hidden and Next is open.
        QTest::newRow("negative with old counters")
            << QList<int>{3, 0, 1} << "T" << "KOWA" << false << "Brak danych."
            << "Brak danych - sprawozdanie zostanie zatwierdzone jako sprawozdanie negatywne." << true << false << false;
        QTest::newRow("no errors") << QList<int>{0, 0, 0} << "N" << "KOWA" << false << "Dane poprawne."
                                   << "Sprawozdanie nie zawiera błędów ani ostrzeżeń." << true << true << false;
        const QString haslo = QStringLiteral("Sprawozdanie zawiera błędy i/lub ostrzeżenia. Chcąc kontynuować zatwierdzanie należy "
                                             "wcześniej podać ponownie swoje hasło dostępu!");
        // The same text and the same password edit appear in both rows below. KOWA has a stored
        // password, so Next waits for it; NOWA has none, so Next is enabled at once even with
        // CountB at 4.
        QTest::newRow("warnings, password") << QList<int>{0, 0, 1} << "N" << "KOWA" << true << QString() << haslo << false << true << true;
        QTest::newRow("errors, no password") << QList<int>{4, 0, 0} << "N" << "NOWA" << true << QString() << haslo << true << true << true;
    }
    void verificationResult()
    {
        QFETCH(QList<int>, liczniki);
        QFETCH(QString, noData);
        QFETCH(QString, uzytkownik);
        QFETCH(bool, lista);
        QFETCH(QString, komunikat);
        QFETCH(QString, wynik);
        QFETCH(bool, dalej);
        QFETCH(bool, liczniki_widoczne);
        QFETCH(bool, haslo);
        LogCapture log;
        zw::Kreator k(QStringLiteral("sqlite"));
        k.Liczniki(liczniki[0], liczniki[1], liczniki[2], qPrintable(noData));
        // Has to follow the Kreator, whose constructor signs in KOWA.
        UstawBiezacegoUzytkownika(uzytkownik, QString());
        ScriptedResponder odp;
        TfrmZatwWizQV* o = k.Okno();
        o->show();
        // The second pass comes to page 1 again after Back and must give the same result,
        // including the list and the message, so nothing may be remembered from the first visit.
        for (int raz = 0; raz < 2; ++raz) {
            odp.clear();
            bool listaPokazana = false;
            // Armed just for the rows that expect a list. In the others a list opened by mistake
            // would hold the click below, as nothing would close it.
            if (lista)
                zw::PrzyLiscie([&](TFrmBledyQV* l) {
                    listaPokazana = true;
                    // A failed QVERIFY here leaves the lambda, not the test; the failure is
                    // recorded and the list is still closed afterwards.
                    QVERIFY(zw::Widoczny(l->BtnAnulujZatwierdzanie));
                });
            QTest::mouseClick(o->btnNext, Qt::LeftButton);
            QCOMPARE(o->wzrdZatw->currentIndex(), 1);
            QVERIFY(o->isVisible());
            QCOMPARE(listaPokazana, lista);
            QCOMPARE(odp.count(), komunikat.isEmpty() ? 0 : 1);
            if (!komunikat.isEmpty())
                QCOMPARE(odp.last().tekst, komunikat);
            QCOMPARE(o->lblErrInfo->text(), wynik);
            QCOMPARE(o->btnNext->isEnabled(), dalej);
            for (QWidget* w : {static_cast<QWidget*>(o->eCountB), static_cast<QWidget*>(o->lCountI),
                               static_cast<QWidget*>(o->eCountO), static_cast<QWidget*>(o->btnPokazBledy)})
                QCOMPARE(zw::Widoczny(w), liczniki_widoczne);
            // The texts are compared in every row, also where the edits are hidden: the negative
            // row still expects "3" in eCountB.
            QCOMPARE(o->eCountB->text(), QString::number(liczniki[0]));
            QCOMPARE(o->eCountI->text(), QString::number(liczniki[1]));
            QVERIFY(o->eCountB->isReadOnly());
            QCOMPARE(zw::Widoczny(o->ePass), haslo);
            QCOMPARE(zw::Widoczny(o->lblPass), haslo);
            // Back must enable Next again even after the critical row, or the user would be stuck
            // on page 0.
            QTest::mouseClick(o->btnBack, Qt::LeftButton);
            QCOMPARE(o->wzrdZatw->currentIndex(), 0);
            QVERIFY(o->btnNext->isEnabled());
        }
        QVERIFY2(log.empty(), qPrintable(log.log()));
    }

    void passwordEnablesNext()
    {
        zw::Kreator k(QStringLiteral("sqlite"));
        // One warning and KOWA signed in: the combination in which Next depends on the password.
        k.Liczniki(0, 0, 1);
        ScriptedResponder odp;
        TfrmZatwWizQV* o = k.Okno();
        o->show();
        zw::PrzyLiscie();
        QTest::mouseClick(o->btnNext, Qt::LeftButton);
        QVERIFY(!o->btnNext->isEnabled());
        // Six of the seven characters are not enough, and the seventh enables Next without leaving
        // the edit, so the text is checked at every change.
        QTest::keyClicks(o->ePass, zw::kHaslo.left(6));
        QVERIFY(!o->btnNext->isEnabled());
        QTest::keyClicks(o->ePass, zw::kHaslo.mid(6));
        QVERIFY(o->btnNext->isEnabled());
        // Replaces the last character: the length is right again but the password is wrong, so
        // Next must be disabled once more.
        QTest::keyClick(o->ePass, Qt::Key_Backspace);
        QTest::keyClicks(o->ePass, QStringLiteral("2"));
        QVERIFY(!o->btnNext->isEnabled());
        // The comparison is case-sensitive, and a text set by code has to be noticed just like
        // typed keys.
        o->ePass->setText(zw::kHaslo.toLower());
        QVERIFY(!o->btnNext->isEnabled());
        o->ePass->setText(zw::kHaslo);
        QTest::mouseClick(o->btnNext, Qt::LeftButton);
        QCOMPARE(o->wzrdZatw->currentIndex(), 2);
        // "Pokaż błędy" shows the list again.
        QTest::mouseClick(o->btnBack, Qt::LeftButton);
        // The Back click above ran with no PrzyLiscie armed, so returning from page 2 must not
        // open the list by itself; the button has to do it.
        bool lista = false;
        zw::PrzyLiscie([&](TFrmBledyQV*) { lista = true; });
        QTest::mouseClick(o->btnPokazBledy, Qt::LeftButton);
        QVERIFY(lista);
        QVERIFY(o->isVisible());
    }

    // "Anuluj zatwierdzanie" or "Skocz do pozycji" in the list ends the approval unchanged.
    void listCancelsApproval_data()
    {
        QTest::addColumn<bool>("skok");
        QTest::newRow("Anuluj zatwierdzanie") << false;
        QTest::newRow("Skocz do pozycji") << true;
    }
    void listCancelsApproval()
    {
        QFETCH(bool, skok);
        zw::Kreator k(QStringLiteral("sqlite"));
        k.Liczniki(1, 0, 0);
        ScriptedResponder odp;
        k.Okno();
        bool otwartaLista = false;
        // Three levels are nested here: the wizard's modal loop runs these steps, the click on
        // Next opens the list inside it, and the inner callback presses the button. Closing the
        // list that way must end the wizard too, so PokazOknoZatwierdzania returns false.
        zw::WKreatorze([&](TfrmZatwWizQV* o) {
            zw::PrzyLiscie([&](TFrmBledyQV* l) {
                otwartaLista = true;
                QTest::mouseClick(skok ? l->BtnSkocz : l->BtnAnulujZatwierdzanie, Qt::LeftButton);
            });
            QTest::mouseClick(o->btnNext, Qt::LeftButton);
        });
        QVERIFY(!PokazOknoZatwierdzania());
        QVERIFY(otwartaLista);
        QVERIFY(!frmZatwWizQV);
        QVERIFY(!KreatorZatwierdzaniaOtwarty());
        QCOMPARE(k.Pole("DAT_SKW").AsDate(), QDate(2011, 4, 5));
    }

    // Correction 1 may not be dated before version 0: on leaving the date, and on "&Zakończ" for a
    // date never left; a later date is taken by the header only when the wizard ends accepted.
    void reportDate_data() { testdb::addEngineRows(); }
    void reportDate()
    {
        QFETCH(QString, engine);
        TESTDB_SKIP_UNAVAILABLE(engine);
        LogCapture log;
        zw::Kreator k(engine);
        // Closes version 0 directly in the database, before the correction is created from it. Its
        // DAT_SKW stays 5 April, as the constructor stored it.
        k.s.Baza()->exec(QStringLiteral("UPDATE QVSPRAWOZD SET DATAZAK = ?, Stamp = 'X' WHERE IDSPRAW = ?"), {QDate(2011, 4, 6), k.id});
        const int id1 = k.m.UtworzWersje(QStringLiteral("D"), magazyn::kIdVek, magazyn::kIdQv, QStringLiteral("11"), QStringLiteral("1"),
                                         0, -1, false, 0);
        QVERIFY(id1 > 0);
        // The date is written before the reload below, so the header picks up 12 April. Every
        // refused or cancelled change in this test is measured against that date.
        k.s.Baza()->exec(QStringLiteral("UPDATE QVSPRAWOZD SET DAT_SKW = ? WHERE IDSPRAW = ?"), {QDate(2011, 4, 12), id1});
        QCOMPARE(k.m.WczytajWersje(QStringLiteral("D"), 0), 2);
        QCOMPARE(k.Pole("IDSPRAW").AsInteger(), id1);
        // After the reload, because loading the versions fills the header anew.
        k.Liczniki(0, 0, 0);
        const QString odmowa = QStringLiteral("Nie można zatwierdzić sprawozdania z datą wcześniejszą niż data oryginalnego sprawozdania.")
                               + QLatin1Char('\r') + QStringLiteral("Zmiana w dacie anulowana.");
        ScriptedResponder odp;

        TfrmZatwWizQV* o = k.Okno();
        o->show();
        QTest::mouseClick(o->btnNext, Qt::LeftButton);
        QTest::mouseClick(o->btnNext, Qt::LeftButton);
        // Drops the message that page 1 gave for a report without errors, so the count below
        // starts at the refusal.
        odp.clear();
        o->DatSpraw->setDate(QDate(2011, 4, 4));
        // The event is sent straight to the edit, so the check does not depend on which widget
        // really has the focus offscreen. sendEvent returns after the handler has run.
        QFocusEvent wyjscie(QEvent::FocusOut);
        QApplication::sendEvent(o->DatSpraw, &wyjscie);
        QCOMPARE(odp.count(), 1);
        QCOMPARE(odp.last().tekst, odmowa);
        QCOMPARE(odp.last().rodzaj, 0x2);
        QCOMPARE(o->DatSpraw->date(), QDate(2011, 4, 12));
        // The limit itself is allowed: 5 April equals the date of version 0, so no second message
        // comes, while 4 April was refused.
        o->DatSpraw->setDate(QDate(2011, 4, 5));
        o->DatSprawExit();
        QCOMPARE(odp.count(), 1);
        QCOMPARE(k.Pole("DAT_SKW").AsDate(), QDate(2011, 4, 12));
        // This window was shown directly, so no modal call cleans it up; the test deletes it and
        // clears the pointer before preparing the next one.
        delete frmZatwWizQV;
        frmZatwWizQV = nullptr;

        // Cancel on page 2 after changing the date.
        k.Okno();
        zw::WKreatorze([](TfrmZatwWizQV* w) {
            QTest::mouseClick(w->btnNext, Qt::LeftButton);
            QTest::mouseClick(w->btnNext, Qt::LeftButton);
            w->DatSpraw->setDate(QDate(2011, 4, 20));
            QTest::mouseClick(w->btnCancel, Qt::LeftButton);
        });
        QVERIFY(!PokazOknoZatwierdzania());
        QCOMPARE(k.Pole("DAT_SKW").AsDate(), QDate(2011, 4, 12));

        // "&Zakończ" with an earlier date still in the edit: refused, reverted, the wizard stays.
        odp.clear();
        k.Okno();
        bool zostal = false;
        zw::WKreatorze([&](TfrmZatwWizQV* w) {
            QTest::mouseClick(w->btnNext, Qt::LeftButton);
            QTest::mouseClick(w->btnNext, Qt::LeftButton);
            // No focus event is sent this time, so "&Zakończ" has to refuse 1 April itself. The
            // state is kept in a flag, since the checks can run only after the wizard has closed.
            w->DatSpraw->setDate(QDate(2011, 4, 1));
            QTest::mouseClick(w->btnNext, Qt::LeftButton);
            zostal = w->isVisible() && w->wzrdZatw->currentIndex() == 2 && w->DatSpraw->date() == QDate(2011, 4, 12);
            w->DatSpraw->setDate(QDate(2011, 4, 15));
            QTest::mouseClick(w->btnNext, Qt::LeftButton);
        });
        QVERIFY(PokazOknoZatwierdzania());
        QVERIFY(zostal);
        // The refusal must be the message right before the closing one: 1 April is turned down,
        // then 15 April is accepted.
        QCOMPARE(odp.asked().at(odp.count() - 2).tekst, odmowa);
        QCOMPARE(odp.last().tekst, QStringLiteral("Zatwierdzanie zakończone."));
        QCOMPARE(k.Pole("DAT_SKW").AsDate(), QDate(2011, 4, 15));
        // The accepted date has been posted; a header left in edit would show another state here.
        QCOMPARE(k.m.MemSprawozd->State(), db::DataSetState::Browse);
        QVERIFY(!frmZatwWizQV);
        QVERIFY(!KreatorZatwierdzaniaOtwarty());
        QVERIFY2(log.empty(), qPrintable(log.log()));
    }

    // [Druk] DrukujPodpisy: off hides the panel and stores nothing; on binds the signatories,
    // and what is typed is stored for the open version at "&Zakończ".
    void signatories_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<bool>("drukuj");
        // Two engines by two settings give four rows, each named after its pair.
        for (const char* e : {"sqlite", "firebird"}) {
            QTest::addRow("%s, off", e) << QString::fromLatin1(e) << false;
            QTest::addRow("%s, on", e) << QString::fromLatin1(e) << true;
        }
    }
    void signatories()
    {
        QFETCH(QString, engine);
        QFETCH(bool, drukuj);
        TESTDB_SKIP_UNAVAILABLE(engine);
        LogCapture log;
        // The program's [Druk] DrukujPodpisy, as the start hands it to the report modules.
        TKonfiguracja konfiguracja;
        konfiguracja.DrukujPodpisy = drukuj;
        // Set to false first, so that a shown panel can come only from the configuration
        // registered below.
        TdtmSprawQV::DomyslneDrukujPodpisy = false;
        UstawKonfiguracjeSzkieletu(&konfiguracja);
        // Takes the pointer back even when a failed check returns early. It is declared after
        // konfiguracja and before the Kreator, so on leaving the window and module go first, then
        // the registration, then the configuration itself.
        struct Przywroc {
            ~Przywroc() { UstawKonfiguracjeSzkieletu(nullptr); }
        } przywroc;
        zw::Kreator k(engine);
        k.Liczniki(0, 0, 0);
        ScriptedResponder odp;
        TfrmZatwWizQV* okno = k.Okno();
        // isHidden reads the widget's own flag, so it works before the window is shown and on a
        // page that is not current.
        QCOMPARE(okno->PanelPodpisow->isHidden(), !drukuj);
        QCOMPARE(okno->MemSprawozdPodpisyDataSource->dataSet() != nullptr, drukuj);
        // The same steps run for both settings; with the setting off they must still finish the
        // approval and leave no row.
        zw::WKreatorze([](TfrmZatwWizQV* w) {
            QTest::mouseClick(w->btnNext, Qt::LeftButton);
            QTest::mouseClick(w->btnNext, Qt::LeftButton);
            QTest::keyClicks(w->ePrzewZarz, QStringLiteral("Jan Nowak"));
            QTest::keyClicks(w->eSkarbnik, QStringLiteral("Anna Zak"));
            QTest::mouseClick(w->btnNext, Qt::LeftButton);
        });
        QVERIFY(PokazOknoZatwierdzania());
        QCOMPARE(odp.last().tekst, QStringLiteral("Zatwierdzanie zakończone."));
        QCOMPARE(odp.last().rodzaj, 0);
        const QString podpisy = QStringLiteral("SELECT COUNT(*) FROM QVSPRAWOZDPODPISY WHERE IDSPRAW = ?");
        if (!drukuj) {
            QCOMPARE(k.s.Ile(podpisy, {k.id}), 0);
        } else {
            QCOMPARE(k.s.Ile(podpisy, {k.id}), 1);
            QSqlQuery q = k.s.Baza()->exec(QStringLiteral("SELECT PRZEWZARZ, SKARBNIK FROM QVSPRAWOZDPODPISY WHERE IDSPRAW = ?"), {k.id});
            QVERIFY(q.next());
            // Trimmed so that blanks padded by a fixed-width column cannot fail the comparison on
            // one engine.
            QCOMPARE(q.value(0).toString().trimmed(), QStringLiteral("Jan Nowak"));
            QCOMPARE(q.value(1).toString().trimmed(), QStringLiteral("Anna Zak"));
        }
        QVERIFY2(log.empty(), qPrintable(log.log()));
    }
};

// The class with Q_OBJECT is defined in this source, so its generated .moc has to be included
// after it; without that the meta-object is missing at link time.
TERAVO_TEST_MAIN(TestApprovalWizard, Widgets);
#include "tst_approval_wizard.moc"
