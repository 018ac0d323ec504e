// Sign-in and the password prompts: the login prompt, the value prompt, the look-up of a login
// with its password, the password change and the signed-in user's password checks. Prompts are
// answered as they open, the way a user would: text typed into the edit, then OK or Anuluj.

#include "TestMain.h"
#include "ScriptedResponder.h"
#include "TestDatabases.h"
#include "StanowiskoImportu.h"

#include "core/ui/AskDlg.h"
#include "core/users/HasloOperatora.h"
#include "core/users/HasloUzytkownika.h"
#include "core/users/IdentyfikatorUzytkownika.h"
#include "core/users/Uprawnienia.h"
#include "core/users/fmUserPass.h"

#include "schema/creation/DaneStartowe.h"
#include "schema/creation/TworzenieBazy.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QSqlQuery>
#include <QTest>
#include <QTimer>

#include <map>
#include <memory>
#include <optional>

namespace {

using Odpowiedz = std::optional<QString>; // nullopt: Anuluj

// Answers the modal prompts in turn and records what each asked ("caption|prompt", masked or not).
class Pytania : public QObject {
public:
    // Takes the answers in the order the prompts will open. The object has to exist before the
    // tested call, because that call blocks in the prompt's own event loop and the timer running
    // inside that loop is what answers it.
    explicit Pytania(QList<Odpowiedz> odpowiedzi) : m_odpowiedzi(std::move(odpowiedzi))
    {
        connect(&m_zegar, &QTimer::timeout, this, [this] { Odpowiadaj(); });
        // The timer repeats because one call may open several prompts in a row; a password change
        // opens up to three.
        m_zegar.start(5);
    }
    // One entry for each answered prompt, in opening order. Tests compare it as a whole or by
    // size, so a prompt too many is noticed as well as a missing one.
    QStringList zadane;
    QList<bool> maskowane;
    int pozostale() const { return int(m_odpowiedzi.size()); }

private:
    // Handles at most one prompt per tick: finds the dialog, records it, takes one answer and
    // closes it. The next prompt waits for a later tick.
    void Odpowiadaj()
    {
        // With no modal widget the cast gets null and gives null, so a tick between prompts simply
        // returns without using up an answer.
        auto* dlg = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!dlg || !dlg->isVisible())
            return;
        QLineEdit* edit = nullptr;
        // The two dialog classes keep their edit in different places. A value prompt is recorded
        // as caption and question, the login prompt by its caption alone.
        if (auto* a = qobject_cast<TAskDlg*>(dlg)) {
            edit = a->Edit();
            zadane << dlg->windowTitle() + u'|' + a->Prompt()->text();
        } else if (auto* u = qobject_cast<TfrmUserPass*>(dlg)) {
            edit = u->EdUzytkownik();
            zadane << dlg->windowTitle();
        } else {
            // A dialog of another class is left open, and neither the records nor the list of
            // answers change.
            return;
        }
        maskowane << (edit->echoMode() == QLineEdit::Password);
        // An exhausted list counts as Anuluj. A prompt the test did not expect is therefore closed
        // and still recorded, so the test fails on a comparison instead of blocking in the dialog.
        const Odpowiedz o = m_odpowiedzi.isEmpty() ? Odpowiedz{} : m_odpowiedzi.takeFirst();
        if (!o) {
            dlg->reject();
            return;
        }
        // The text has to be in the edit before accept() ends the prompt, as the caller goes on
        // from there with what was typed.
        edit->setText(*o);
        dlg->accept();
    }

    QList<Odpowiedz> m_odpowiedzi;
    QTimer m_zegar;
};

// Written the way Odpowiadaj() records a value prompt: caption, bar, question.
const QString kPytanieHasla = QStringLiteral("Hasło|Podaj hasło");
const QString kNieMa = QStringLiteral("Nie ma użytkownika o takim identyfikatorze.");

} // namespace

// Runs the sign-in functions against real database copies, one per engine, kept in m_bazy for the
// whole run. Przygotuj() resets the user rows and the signed-in user before a case, and cleanup()
// puts the global state back after it, so cases do not depend on their order. Each case creates
// its ScriptedResponder and Pytania before the call under test, then compares the result, the
// prompts asked, the messages shown and the stored row.
class TestSignIn : public QObject {
    Q_OBJECT

    std::map<QString, std::unique_ptr<db::Connection>> m_bazy;
    // Users: KOWALSKI with the password "Tajne-1", nowak without one, ZAPO with an old value that
    // is not a hash.
    db::Connection* Przygotuj(const QString& engine)
    {
        // A reference into the map, so the assignment below stores the copy there. The template is
        // copied once per engine; later calls find the connection and only rewrite the rows.
        auto& c = m_bazy[engine];
        if (!c) {
            c = KopiaBazyWzorcowej(engine);
        }
        const QString t = TabelaUzytkownikow(c->isServer());
        c->exec(QStringLiteral("DELETE FROM %1").arg(t));
        // Only the table name goes in through arg(), since a name cannot be a bound parameter; the
        // varying values are bound. Ptype is 1 in the rows that hold a password and 0 for nowak,
        // whose Pas is NULL.
        const QString wstaw = QStringLiteral("INSERT INTO %1 (UserID, Rights, Operator, Ptype, Pas, LOGIN) VALUES (?, 'U', 'KOWA', ?, ?, ?)").arg(t);
        c->exec(wstaw, {QStringLiteral("KOWA"), 1, SkrotHasla(QStringLiteral("Tajne-1")), QStringLiteral("KOWALSKI")});
        c->exec(wstaw, {QStringLiteral("NOWA"), 0, QVariant(), QStringLiteral("nowak")});
        c->exec(wstaw, {QStringLiteral("ZAPO"), 1, QStringLiteral("stare"), QStringLiteral("zapomniany")});
        // The sign-in functions take no connection, so the database is set globally here. The user
        // is cleared too, so that no case starts with the one left by another; a case wanting a
        // signed-in user must set it after this call.
        UstawBazeUprawnien(c.get());
        UstawBiezacegoUzytkownika({}, {});
        return c.get();
    }

    // Reads one column of a user's row straight from the table, past the functions under test.
    // Needs Przygotuj() first, as it uses the database set there. Without a matching row the
    // result is an invalid QVariant, whose toString() is empty, just as for NULL.
    QVariant Wartosc(const QString& kolumna, const QString& userId)
    {
        db::Connection* c = BazaUprawnien();
        QSqlQuery q = c->exec(QStringLiteral("SELECT %1 FROM %2 WHERE UserID = ?").arg(kolumna, TabelaUzytkownikow(c->isServer())), {userId});
        return q.next() ? q.value(0) : QVariant();
    }
    // Width and character set of the server's password column.
    static QString KolumnaHasla(db::Connection* c)
    {
        // Goes from the table's column to the field definition behind it, which holds the length
        // and the character set. The length counts characters, not bytes, and TRIM drops the
        // padding of the system name. The result is one string: the width, a space, the character
        // set.
        QSqlQuery q = c->exec(QStringLiteral(
            "SELECT F.RDB$CHARACTER_LENGTH || ' ' || TRIM(CS.RDB$CHARACTER_SET_NAME) FROM RDB$RELATION_FIELDS RF "
            "JOIN RDB$FIELDS F ON F.RDB$FIELD_NAME = RF.RDB$FIELD_SOURCE "
            "JOIN RDB$CHARACTER_SETS CS ON CS.RDB$CHARACTER_SET_ID = F.RDB$CHARACTER_SET_ID "
            "WHERE RF.RDB$RELATION_NAME = 'USER_' AND RF.RDB$FIELD_NAME = 'PAS'"));
        return q.next() ? q.value(0).toString() : QString();
    }

private slots:
    // The hashes these cases sign in with need not cost what a real one does.
    void initTestCase() { UstawIteracjeSkrotuHasla(1000); }
    // Qt Test calls this after each data row, also after a failed or skipped one, so a raised
    // iteration count, a signed-in user or a login prompt left by a case that stopped halfway does
    // not reach the next.
    void cleanup()
    {
        UstawIteracjeSkrotuHasla(1000);
        UstawBiezacegoUzytkownika({}, {});
        UstawBazeUprawnien(nullptr);
        ZwolnijPytanieOUzytkownika();
    }
    // cleanup() has already set the rights database to null, so no pointer to a destroyed
    // connection stays there when the map is emptied.
    void cleanupTestCase() { m_bazy.clear(); }

    void valuePrompt()
    {
        QString tekst = QStringLiteral("początek");
        {
            // Each Pytania lives in its own block. Two alive at once would both poll, and the one
            // with the wrong answers might close the prompt.
            Pytania p({QStringLiteral("zażółć")});
            QVERIFY(AskText(QStringLiteral("Tytuł"), QStringLiteral("Pytanie"), tekst));
            QCOMPARE(p.zadane, QStringList{QStringLiteral("Tytuł|Pytanie")});
            QCOMPARE(p.maskowane, QList<bool>{false});
        }
        QCOMPARE(tekst, QStringLiteral("zażółć"));
        {
            Pytania p({Odpowiedz{}});
            // With u'+' the edit is expected to be masked, unlike the plain AskText() above.
            // Anuluj must give false and leave tekst as it was, which the comparison after the
            // block checks.
            QVERIFY(!AskValue(QStringLiteral("Hasło"), QStringLiteral("Podaj hasło"), u'+', tekst));
            QCOMPARE(p.maskowane, QList<bool>{true});
        }
        QCOMPARE(tekst, QStringLiteral("zażółć"));
    }

    void loginPrompt()
    {
        ScriptedResponder odp;
        {
            Pytania p({QStringLiteral("kowalski")});
            QVERIFY(PytajOUzytkownika());
            QCOMPARE(p.zadane, QStringList{QStringLiteral("Użytkownik i hasło ")});
        }
        // The prompt outlives the call that showed it, and the typed login is read from it
        // afterwards. It goes away only with ZwolnijPytanieOUzytkownika(), after which the login
        // reads as empty.
        TfrmUserPass* prompt = frmUserPass();
        QVERIFY(prompt);
        QCOMPARE(WpisanyUzytkownik(), QStringLiteral("kowalski"));
        QCOMPARE(prompt->EdUzytkownik()->maxLength(), 30);
        {
            Pytania p({Odpowiedz{}});
            QVERIFY(!PytajOUzytkownika());
        }
        QCOMPARE(frmUserPass(), prompt); // made once
        // The count of override cursors is global to the application, so one left set after a
        // cancelled prompt would stay over every window.
        QVERIFY(!QApplication::overrideCursor());
        QVERIFY(ZwolnijPytanieOUzytkownika());
        QVERIFY(!frmUserPass());
        QCOMPARE(WpisanyUzytkownik(), QString());
        QCOMPARE(odp.count(), 0);
    }

    void signIn_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<QString>("login");
        QTest::addColumn<QList<Odpowiedz>>("hasla");
        QTest::addColumn<int>("wynik");
        QTest::addColumn<QString>("userId");
        QTest::addColumn<int>("pytania");
        QTest::addColumn<QString>("komunikat");
        // The results are kept as int because the wynik column is declared int; signIn() casts the
        // returned value the same way before comparing.
        const int ok = int(WynikLogowania::Zalogowany), brak = int(WynikLogowania::BrakLoginu),
                  zle = int(WynikLogowania::BledneHaslo);
        for (const QString engine : {"sqlite", "firebird"}) {
            auto row = [&](const char* n) { return qPrintable(engine + QStringLiteral(": ") + QString::fromLatin1(n)); };
            QTest::newRow(row("empty login")) << engine << "" << QList<Odpowiedz>{} << brak << "" << 0 << "Wprowadź identyfikator użytkownika";
            // A login typed in lower case has to find the one stored in upper case. The next row
            // shows that the reverse does not hold: NOWAK does not find the stored nowak.
            QTest::newRow(row("upper-case login typed lower")) << engine << "kowalski" << QList<Odpowiedz>{QStringLiteral("Tajne-1")} << ok << "KOWA" << 1 << "";
            QTest::newRow(row("lower-case login typed upper")) << engine << "NOWAK" << QList<Odpowiedz>{} << brak << "" << 0 << kNieMa;
            QTest::newRow(row("unknown login")) << engine << "ktoś" << QList<Odpowiedz>{} << brak << "" << 0 << kNieMa;
            QTest::newRow(row("right password")) << engine << "KOWALSKI" << QList<Odpowiedz>{QStringLiteral("Tajne-1")} << ok << "KOWA" << 1 << "";
            QTest::newRow(row("wrong password")) << engine << "KOWALSKI" << QList<Odpowiedz>{QStringLiteral("tajne-1")} << zle << "" << 1 << "Błędne hasło";
            // Anuluj at sign-in ends like a wrong password, message included. AskUserPassword()
            // differs: its cancelled row in userPassword_data() expects no message.
            QTest::newRow(row("cancelled password")) << engine << "KOWALSKI" << QList<Odpowiedz>{Odpowiedz{}} << zle << "" << 1 << "Błędne hasło";
            // An empty Pas signs in without asking, hence no answers and a prompt count of 0.
            QTest::newRow(row("no password")) << engine << "nowak" << QList<Odpowiedz>{} << ok << "NOWA" << 0 << "";
            // A value kept as typed by the sibling program is compared as typed, letter case counting.
            QTest::newRow(row("old value, wrong")) << engine << "zapomniany" << QList<Odpowiedz>{QStringLiteral("Stare")} << zle << "" << 1 << "Błędne hasło";
            QTest::newRow(row("old value, right")) << engine << "zapomniany" << QList<Odpowiedz>{QStringLiteral("stare")} << ok << "ZAPO" << 1 << "";
        }
    }
    void signIn()
    {
        QFETCH(QString, engine);
        QFETCH(QString, login);
        QFETCH(QList<Odpowiedz>, hasla);
        QFETCH(int, wynik);
        QFETCH(QString, userId);
        QFETCH(int, pytania);
        QFETCH(QString, komunikat);
        TESTDB_SKIP_UNAVAILABLE(engine);
        Przygotuj(engine);
        // With somebody already signed in, a refused attempt is seen to clear that user: the
        // refusal rows expect an empty CurrentUserID() and would get NOWA if the old value stayed.
        UstawBiezacegoUzytkownika(QStringLiteral("NOWA"), QStringLiteral("nowak")); // the previous user
        ScriptedResponder odp;
        Pytania p(hasla);
        QCOMPARE(int(SprawdzLoginUzytkownika(login)), wynik);
        QCOMPARE(CurrentUserID(), userId);
        // The login kept has to be the stored spelling, not the typed one. Typing kowalski must
        // give KOWALSKI, so the expected value is read from the row.
        QCOMPARE(CurrentUserLogin(), userId.isEmpty() ? QString() : Wartosc(QStringLiteral("LOGIN"), userId).toString());
        QCOMPARE(p.zadane.size(), pytania);
        for (const QString& z : p.zadane)
            QCOMPARE(z, kPytanieHasla);
        QCOMPARE(odp.count(), komunikat.isEmpty() ? 0 : 1);
        if (!komunikat.isEmpty()) {
            QCOMPARE(odp.last().tekst, komunikat);
            QCOMPARE(odp.last().rodzaj, 0x2);
        }
    }

    // A database made by the sibling program: on the server Pas is 20 characters wide, and every
    // password, the administrator's too, is kept as typed. The start widens the column; each
    // password then signs in once as typed and is a hash afterwards; a refusal writes nothing.
    void oldDatabasePasswords_data() { testdb::addEngineRows(); }
    void oldDatabasePasswords()
    {
        QFETCH(QString, engine);
        TESTDB_SKIP_UNAVAILABLE(engine);
        db::Connection* c = Przygotuj(engine);
        const QString t = TabelaUzytkownikow(c->isServer());
        // Removing KOWA leaves nowak and zapomniany; with ADMI added below, the table has the
        // three rows counted after the start.
        c->exec(QStringLiteral("DELETE FROM %1 WHERE UserID = 'KOWA'").arg(t)); // the sibling wrote no hash
        c->exec(QStringLiteral("INSERT INTO %1 (UserID, Rights, Operator, Ptype, Pas, LOGIN) VALUES ('ADMI', 'U', 'ADMI', 1, ?, 'ADMIN')").arg(t),
                {QStringLiteral("Zażółć-1")});
        QString szerokosc;
        if (c->isServer()) {
            szerokosc = KolumnaHasla(c);
            // Everything after the first space is the character set. It is kept so that the
            // rebuilt column differs from the original in width only.
            const QString zestaw = szerokosc.section(u' ', 1);
            // Firebird does not let ALTER narrow a VARCHAR, so the old column is built anew: add a
            // narrow one, copy the values, drop Pas, rename. The hash row must be gone by then, as
            // a value longer than 20 characters would make the copy fail.
            c->exec(QStringLiteral("ALTER TABLE USER_ ADD PAS20 VARCHAR(20) CHARACTER SET %1").arg(zestaw));
            c->exec(QStringLiteral("UPDATE USER_ SET PAS20 = PAS"));
            c->exec(QStringLiteral("ALTER TABLE USER_ DROP PAS"));
            c->exec(QStringLiteral("ALTER TABLE USER_ ALTER PAS20 TO PAS"));
            QCOMPARE(KolumnaHasla(c), QStringLiteral("20 ") + zestaw);
            // What the column should read after the start: 128 characters, same character set.
            szerokosc = QStringLiteral("128 ") + zestaw;
        }
        PrzygotujPolaczonaBaze(c, KatalogDanychProgramu() + QStringLiteral("/seed"));
        if (c->isServer())
            QCOMPARE(KolumnaHasla(c), szerokosc);
        QSqlQuery n = c->exec(QStringLiteral("SELECT COUNT(*) FROM %1").arg(t));
        QVERIFY(n.next());
        QCOMPARE(n.value(0).toInt(), 3);
        // Ends the SELECT, so that it is not still open on this connection when the sign-ins below
        // write to the same table.
        n.finish();
        // The start may widen the column but must not convert the value; that is left to the first
        // sign-in it fits.
        QCOMPARE(Wartosc(QStringLiteral("Pas"), QStringLiteral("ADMI")).toString(), QStringLiteral("Zażółć-1"));

        struct Proba {
            Odpowiedz haslo;
            WynikLogowania wynik;
        };
        // The order matters. A wrong letter case and an Anuluj come while the value is still as
        // typed, the third attempt fits it and turns it into a hash, the fourth is checked against
        // that hash, and the fifth shows that a trailing space is not trimmed away.
        const Proba proby[] = {{QStringLiteral("zażółć-1"), WynikLogowania::BledneHaslo},
                               {Odpowiedz{}, WynikLogowania::BledneHaslo},
                               {QStringLiteral("Zażółć-1"), WynikLogowania::Zalogowany},
                               {QStringLiteral("Zażółć-1"), WynikLogowania::Zalogowany},
                               {QStringLiteral("Zażółć-1 "), WynikLogowania::BledneHaslo}};
        bool skrot = false;
        for (const Proba& p : proby) {
            ScriptedResponder odp;
            Pytania pytania({p.haslo});
            QCOMPARE(SprawdzLoginUzytkownika(QStringLiteral("admin")), p.wynik);
            QCOMPARE(pytania.zadane, QStringList{kPytanieHasla});
            const QString pas = Wartosc(QStringLiteral("Pas"), QStringLiteral("ADMI")).toString();
            // Once true it stays true: after the third attempt the row has to hold a hash, also
            // following the refused fifth one.
            skrot = skrot || p.wynik == WynikLogowania::Zalogowany;
            if (skrot) {
                QVERIFY(JestSkrotemHasla(pas));
                QVERIFY(HasloZgodne(QStringLiteral("Zażółć-1"), pas));
            } else {
                QCOMPARE(pas, QStringLiteral("Zażółć-1")); // nothing written on a refusal
            }
            QCOMPARE(CurrentUserID(), p.wynik == WynikLogowania::Zalogowany ? QStringLiteral("ADMI") : QString());
            QCOMPARE(odp.count(), p.wynik == WynikLogowania::Zalogowany ? 0 : 1);
        }
        QCOMPARE(Wartosc(QStringLiteral("Ptype"), QStringLiteral("ADMI")).toInt(), 1);
        // The other users' values are not touched by his sign-in.
        QCOMPARE(Wartosc(QStringLiteral("Pas"), QStringLiteral("ZAPO")).toString(), QStringLiteral("stare"));
    }

    void passwordChange_data()
    {
        QTest::addColumn<QString>("obecne");       // clear text of the stored password; empty: none
        QTest::addColumn<QList<Odpowiedz>>("odpowiedzi");
        QTest::addColumn<QStringList>("zadane");
        QTest::addColumn<bool>("zmienione");
        QTest::addColumn<QString>("nowe");         // the password the result must fit
        const QString stare = QStringLiteral("Stare hasło|Podaj dotychczasowe hasło");
        const QString nowe = QStringLiteral("Nowe hasło|Podaj nowe hasło");
        const QString powtorz = QStringLiteral("Nowe hasło|Powtórz nowe hasło");
        // With no stored password the old one is not asked for, so the first prompt is already the
        // new password.
        QTest::newRow("first password") << "" << QList<Odpowiedz>{QStringLiteral("abc"), QStringLiteral("abc")}
                                        << QStringList{nowe, powtorz} << true << "abc";
        QTest::newRow("changed") << "stare1" << QList<Odpowiedz>{QStringLiteral("stare1"), QStringLiteral("nowe1"), QStringLiteral("nowe1")}
                                 << QStringList{stare, nowe, powtorz} << true << "nowe1";
        // QString() here is an answer, OK on an empty edit, and not Anuluj, which is Odpowiedz{}.
        // An empty new password given twice removes the old one.
        QTest::newRow("removed") << "stare1" << QList<Odpowiedz>{QStringLiteral("stare1"), QString(), QString()}
                                 << QStringList{stare, nowe, powtorz} << true << "";
        // A wrong old password ends the change at once: one prompt is expected, and the new
        // password is never asked for.
        QTest::newRow("wrong old") << "stare1" << QList<Odpowiedz>{QStringLiteral("Stare1")} << QStringList{stare} << false << "stare1";
        QTest::newRow("old cancelled") << "stare1" << QList<Odpowiedz>{Odpowiedz{}} << QStringList{stare} << false << "stare1";
        QTest::newRow("new cancelled") << "" << QList<Odpowiedz>{Odpowiedz{}} << QStringList{nowe} << false << "";
        QTest::newRow("not repeated") << "" << QList<Odpowiedz>{QStringLiteral("abc"), QStringLiteral("abd")}
                                      << QStringList{nowe, powtorz} << false << "";
    }
    void passwordChange()
    {
        QFETCH(QString, obecne);
        QFETCH(QList<Odpowiedz>, odpowiedzi);
        QFETCH(QStringList, zadane);
        QFETCH(bool, zmienione);
        QFETCH(QString, nowe);
        ScriptedResponder odp;
        Pytania p(odpowiedzi);
        // ZmienHaslo() gets the stored form and changes the string in place. An empty string means
        // no password, so the empty case is not hashed.
        QString haslo = obecne.isEmpty() ? QString() : SkrotHasla(obecne);
        const QString przed = haslo;
        QCOMPARE(ZmienHaslo(haslo), zmienione);
        QCOMPARE(p.zadane, zadane);
        QVERIFY(!p.maskowane.contains(false));
        // Success, refusal and cancel each end in exactly one message; only its text differs.
        QCOMPARE(odp.count(), 1);
        QCOMPARE(odp.last().tekst, zmienione ? QStringLiteral("Hasło zostało zmienione") : QStringLiteral("Hasło nie zostało zmienione"));
        if (!zmienione) {
            QCOMPARE(haslo, przed);
        } else if (nowe.isEmpty()) {
            // A removed password must come back as an empty string, not as the hash of an empty
            // text, which would make sign-in ask for it.
            QCOMPARE(haslo, QString());
        } else {
            QVERIFY(JestSkrotemHasla(haslo));
            QVERIFY(HasloZgodne(nowe, haslo));
        }
    }

    void userPassword_data()
    {
        QTest::addColumn<QString>("userId");
        QTest::addColumn<QList<Odpowiedz>>("odpowiedzi");
        QTest::addColumn<bool>("ask");
        QTest::addColumn<int>("pytania");
        QTest::addColumn<QString>("komunikat");
        QTest::addColumn<QString>("podane");
        QTest::addColumn<bool>("check");
        QTest::newRow("right") << "KOWA" << QList<Odpowiedz>{QStringLiteral("Tajne-1")} << true << 1 << "" << "Tajne-1" << true;
        QTest::newRow("wrong") << "KOWA" << QList<Odpowiedz>{QStringLiteral("x")} << false << 1 << "Błędne hasło" << "x" << false;
        // Anuluj refuses without a message, whereas a wrong password reports one.
        QTest::newRow("cancelled") << "KOWA" << QList<Odpowiedz>{Odpowiedz{}} << false << 1 << "" << "" << false;
        // With no password stored the check passes without a prompt, and CheckUserPassword()
        // accepts whatever text it is given.
        QTest::newRow("no password") << "NOWA" << QList<Odpowiedz>{} << true << 0 << "" << "cokolwiek" << true;
        // A user without a row is refused, not treated as one without a password, though neither
        // has a value to compare with.
        QTest::newRow("no user row") << "BRAK" << QList<Odpowiedz>{} << false << 0 << "" << "" << false;
        QTest::newRow("nobody signed in") << "" << QList<Odpowiedz>{} << false << 0 << "" << "" << false;
    }
    void userPassword()
    {
        QFETCH(QString, userId);
        QFETCH(QList<Odpowiedz>, odpowiedzi);
        QFETCH(bool, ask);
        QFETCH(int, pytania);
        QFETCH(QString, komunikat);
        QFETCH(QString, podane);
        QFETCH(bool, check);
        Przygotuj(QStringLiteral("sqlite"));
        // Sets the user directly, without a sign-in, so that an id with no row or an empty id can
        // be tried. It has to follow Przygotuj(), which clears the user.
        UstawBiezacegoUzytkownika(userId, QString());
        ScriptedResponder odp;
        Pytania p(odpowiedzi);
        QCOMPARE(AskUserPassword(), ask);
        QCOMPARE(p.zadane.size(), pytania);
        QCOMPARE(odp.count(), komunikat.isEmpty() ? 0 : 1);
        if (!komunikat.isEmpty())
            QCOMPARE(odp.last().tekst, komunikat);
        QCOMPARE(CheckUserPassword(podane), check);
    }

    void newHashCostsTheFullIterations()
    {
        // Goes back from the cheap count of initTestCase() to the real constant for this case
        // only; cleanup() lowers it again.
        UstawIteracjeSkrotuHasla(kIteracjeSkrotuHasla);
        const QString skrot = SkrotHasla(QStringLiteral("Zażółć-1"));
        // The hash is divided by dollar signs, and section 1, the second part, is the iteration
        // count it was made with.
        QCOMPARE(skrot.section(u'$', 1, 1), QStringLiteral("600000"));
        QVERIFY(HasloZgodne(QStringLiteral("Zażółć-1"), skrot));
        QVERIFY(!SkrotDoOdnowienia(skrot));
    }

    // A hash of fewer iterations than new ones get is made again by the next sign-in it fits, in
    // its row only; a refused sign-in writes nothing.
    void olderHashIsMadeAgainAtSignIn_data() { testdb::addEngineRows(); }
    void olderHashIsMadeAgainAtSignIn()
    {
        QFETCH(QString, engine);
        TESTDB_SKIP_UNAVAILABLE(engine);
        db::Connection* c = Przygotuj(engine);
        // Made while the count is still 1000. Raising it to 2000 below is what makes this hash an
        // older one, so the two steps cannot be swapped.
        const QString stary = SkrotHasla(QStringLiteral("Tajne-1"));
        const QString inny = Wartosc(QStringLiteral("Pas"), QStringLiteral("ZAPO")).toString();
        c->exec(QStringLiteral("UPDATE %1 SET Pas = ? WHERE UserID = 'KOWA'").arg(TabelaUzytkownikow(c->isServer())), {stary});
        UstawIteracjeSkrotuHasla(2000);
        QVERIFY(SkrotDoOdnowienia(stary));
        {
            ScriptedResponder odp;
            Pytania p({QStringLiteral("tajne-1")});
            QCOMPARE(SprawdzLoginUzytkownika(QStringLiteral("KOWALSKI")), WynikLogowania::BledneHaslo);
        }
        // The refused attempt must leave the very same string, even though the hash is already due
        // for renewal.
        QCOMPARE(Wartosc(QStringLiteral("Pas"), QStringLiteral("KOWA")).toString(), stary);
        {
            ScriptedResponder odp;
            Pytania p({QStringLiteral("Tajne-1")});
            QCOMPARE(SprawdzLoginUzytkownika(QStringLiteral("KOWALSKI")), WynikLogowania::Zalogowany);
            QCOMPARE(odp.count(), 0);
        }
        const QString nowy = Wartosc(QStringLiteral("Pas"), QStringLiteral("KOWA")).toString();
        // The count part goes from 1000 to 2000, and the new hash still has to fit the same
        // password.
        QCOMPARE(nowy.section(u'$', 1, 1), QStringLiteral("2000"));
        QVERIFY(HasloZgodne(QStringLiteral("Tajne-1"), nowy));
        QCOMPARE(Wartosc(QStringLiteral("Pas"), QStringLiteral("ZAPO")).toString(), inny);
    }

    // A stored row asking more iterations than the limit is never computed: it fits no password,
    // so the sign-in ends at once with "Błędne hasło" instead of hanging.
    void storedCountAboveTheLimitFitsNoPassword()
    {
        db::Connection* c = Przygotuj(QStringLiteral("sqlite"));
        const QStringList czesci = SkrotHasla(QStringLiteral("Tajne-1")).split(u'$');
        // Only the count is replaced; the other three parts come from a real hash, so the string
        // still has the right form and the count alone is out of range.
        const QString zachlanny = QStringList{czesci[0], QStringLiteral("1000000000"), czesci[2], czesci[3]}.join(u'$');
        QVERIFY(!HasloZgodne(QStringLiteral("Tajne-1"), zachlanny));
        // It must not count as due for renewal either, although its count differs from the current
        // one.
        QVERIFY(!SkrotDoOdnowienia(zachlanny));
        c->exec(QStringLiteral("UPDATE %1 SET Pas = ? WHERE UserID = 'KOWA'").arg(TabelaUzytkownikow(false)), {zachlanny});
        ScriptedResponder odp;
        Pytania p({QStringLiteral("Tajne-1")});
        QCOMPARE(SprawdzLoginUzytkownika(QStringLiteral("KOWALSKI")), WynikLogowania::BledneHaslo);
        QCOMPARE(odp.last().tekst, QStringLiteral("Błędne hasło"));
        // The refused sign-in leaves the row exactly as it was stored.
        QCOMPARE(Wartosc(QStringLiteral("Pas"), QStringLiteral("KOWA")).toString(), zachlanny);
    }
};

TERAVO_TEST_MAIN(TestSignIn, Widgets);
#include "tst_sign_in.moc"
