// The users dialog and its data: new users with generated identifiers and the pattern's rights,
// the refusals, deleting, toggling rights with the unit-right cascade, the unit and report-type
// lists; in both storage modes over a fresh database with the seed's rights pattern.

#include "TestMain.h"
#include "ScriptedResponder.h"
#include "TestDatabases.h"
#include "StanowiskoImportu.h"

#include "core/users/IdentyfikatorUzytkownika.h"
#include "core/users/Uprawnienia.h"
#include "core/users/UsersDlg.h"
#include "core/errors/Wyjatki.h"
#include "core/users/dmUser.h"
#include "core/ui/uPomoc.h"

#include "schema/creation/DaneStartowe.h"
#include "schema/creation/TworzenieBazy.h"

#include <QApplication>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTextBrowser>
#include <QTest>

#include <map>
#include <memory>

namespace {

QString Val1(db::Connection* c, const QString& userId, const QString& grupa, const QString& opcja)
{
    QSqlQuery q = c->exec(QStringLiteral("SELECT Val1 FROM RIGHTS WHERE UserID = ? AND Grupa = ? AND Opcja = ?"), {userId, grupa, opcja});
    return q.next() ? q.value(0).toString() : QStringLiteral("<none>");
}

// Returns -1 when the query yields no row, so that a query without a result cannot pass for a
// count of 0.
int Licz(db::Connection* c, const QString& sql, const QVariantList& wartosci = {})
{
    QSqlQuery q = c->exec(sql, wartosci);
    return q.next() ? q.value(0).toInt() : -1;
}

// Writes the user row directly, past the checks of TdtmUser, and gives it no rights. The table's
// name depends on whether the connection is a server.
void WstawUzytkownika(db::Connection* c, const QString& id, const QString& login)
{
    c->exec(QStringLiteral("INSERT INTO %1 (UserID, Rights, Operator, Ptype, LOGIN) VALUES (?, 'U', ?, 0, ?)").arg(TabelaUzytkownikow(c->isServer())),
            {id, id, login});
}

// A new user saved through the module, with the login only.
QString Nowy(TdtmUser& dm, const char* login)
{
    // The module must already be in write mode, or the save is refused. The result is the
    // generated identifier, not the login.
    DaneUzytkownika u;
    u.LOGIN = QString::fromUtf8(login);
    return dm.DodajUzytkownika(u);
}

} // namespace

// Every test begins with Przygotuj(), which brings the shared database back to one signed-in
// administrator, and then works through a TdtmUser on that connection. Results are read back by
// SQL, so the module's own view is not taken as proof. The rights database and the signed-in user
// are global; cleanup() clears both after each row.
class TestUsers : public QObject {
    Q_OBJECT

    std::map<QString, std::unique_ptr<db::Connection>> m_bazy;
    // A fresh set of users: the signed-in administrator ADMI with every pattern right granted.
    db::Connection* Przygotuj(const QString& engine)
    {
        // There is one database for each engine, copied at its first use and kept for the later
        // tests. The reference stores the new connection in the map, which goes on owning it.
        auto& c = m_bazy[engine];
        if (!c) {
            c = KopiaBazyWzorcowej(engine);
        }
        // These tables carry what earlier tests left behind. RIGHPAT is not touched, because new
        // users receive their rights from it.
        for (const QString& t : {TabelaUzytkownikow(c->isServer()), QStringLiteral("RIGHTS"), QStringLiteral("RIGHTQV"), QStringLiteral("QVDOP")})
            c->exec(QStringLiteral("DELETE FROM %1").arg(t));
        WstawUzytkownika(c.get(), QStringLiteral("ADMI"), QStringLiteral("admin"));
        // The pattern's Modul becomes Grupa in RIGHTS, and Tak replaces the pattern's own value in
        // each copied row.
        c->exec(QStringLiteral("INSERT INTO RIGHTS (UserID, Grupa, Opcja, Val1, Operator) SELECT 'ADMI', Modul, Opcja, 'Tak', 'ADMI' FROM RIGHPAT"));
        c->exec(QStringLiteral("UPDATE RIGHTS SET Val1 = 'Tak' WHERE Opcja = 'Administrator'"));
        // Both settings are global and are what the module consults for the signed-in user, so
        // they are in place before a test creates its TdtmUser.
        UstawBazeUprawnien(c.get());
        UstawBiezacegoUzytkownika(QStringLiteral("ADMI"), QStringLiteral("admin"));
        // The map keeps ownership; the pointer stays valid until cleanupTestCase().
        return c.get();
    }
    static void Silniki()
    {
        QTest::addColumn<QString>("engine");
        testdb::addEngineRows();
    }

private slots:
    void cleanup()
    {
        // The global pointer is cleared after each row, so it cannot outlast the connections that
        // cleanupTestCase() closes.
        UstawBiezacegoUzytkownika({}, {});
        UstawBazeUprawnien(nullptr);
    }
    // Closes the connections after the last test while the application object still exists, and
    // not in the destructor of the test object.
    void cleanupTestCase() { m_bazy.clear(); }

    // For the login kowalski the candidates are KOWA, then KOW1 to KOW9, then KO1 to KO99: the
    // letters give way to the number and the length stays within four.
    void generatedIdentifier_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<QStringList>("zajete");
        QTest::addColumn<QString>("id");
        // The engine names are listed by hand because each engine is combined with the four cases,
        // which gives eight rows.
        for (const QString engine : {"sqlite", "firebird"}) {
            QStringList kow19;
            for (int i = 1; i <= 9; ++i)
                kow19 << QStringLiteral("KOW%1").arg(i);
            // Takes 1 + 9 + 99 = 109 identifiers, the complete series for this login.
            QStringList wszystkie = QStringList{"KOWA"} + kow19;
            for (int i = 1; i <= 99; ++i)
                wszystkie << QStringLiteral("KO%1").arg(i);
            auto row = [&](const char* n) { return qPrintable(engine + QStringLiteral(": ") + QString::fromLatin1(n)); };
            QTest::newRow(row("free")) << engine << QStringList{} << "KOWA";
            QTest::newRow(row("four taken")) << engine << QStringList{"KOWA"} << "KOW1";
            QTest::newRow(row("kow1 to kow9 taken")) << engine << (QStringList{"KOWA"} + kow19) << "KO1";
            // An empty expected identifier marks the row in which saving must fail.
            QTest::newRow(row("none free")) << engine << wszystkie << "";
        }
    }
    void generatedIdentifier()
    {
        QFETCH(QString, engine);
        QFETCH(QStringList, zajete);
        QFETCH(QString, id);
        TESTDB_SKIP_UNAVAILABLE(engine);
        db::Connection* c = Przygotuj(engine);
        // The taken identifiers get logins of their own, such as kowa_login, so the new login
        // kowalski stays free and just the identifier can collide.
        for (const QString& z : zajete)
            WstawUzytkownika(c, z, z.toLower() + QStringLiteral("_login"));
        TdtmUser dm(c);
        // A new module is read-only until this call; see refusals() for what happens without it.
        dm.UstawDoZapisu(true);
        DaneUzytkownika u;
        u.LOGIN = QStringLiteral("kowalski");
        u.Imie = QStringLiteral("Jan");
        // With the whole series taken, saving has to raise the error with this exact text. A save
        // that succeeds, or another message, fails the row.
        if (id.isEmpty()) {
            try {
                dm.DodajUzytkownika(u);
                QFAIL("a user without a free identifier was saved");
            } catch (const Exception& e) {
                QCOMPARE(e.Message(), QStringLiteral("Użytkownik musi mieć identyfikator"));
            }
            return;
        }
        QCOMPARE(dm.DodajUzytkownika(u), id);
        // Reads the user back from the module. Rights, Operator and Ptype were not filled in
        // above, so their values come from the save; Operator is the signed-in user.
        DaneUzytkownika zapisany;
        QVERIFY(dm.Uzytkownik(id, &zapisany));
        QCOMPARE(zapisany.LOGIN, QStringLiteral("kowalski"));
        QCOMPARE(zapisany.Imie, QStringLiteral("Jan"));
        QCOMPARE(zapisany.Rights, QStringLiteral("U"));
        QCOMPARE(zapisany.Operator, QStringLiteral("ADMI"));
        QCOMPARE(zapisany.Ptype, 0);
        // Every pattern row, with the pattern's value.
        QCOMPARE(Licz(c, QStringLiteral("SELECT COUNT(*) FROM RIGHTS WHERE UserID = ?"), {id}),
                 Licz(c, QStringLiteral("SELECT COUNT(*) FROM RIGHPAT")));
        // Counts the rows that agree with the pattern in group, option and value. Together with
        // the plain count above this proves an exact copy, without extra, missing or altered rows.
        QCOMPARE(Licz(c, QStringLiteral("SELECT COUNT(*) FROM RIGHTS r JOIN RIGHPAT p ON p.Modul = r.Grupa AND p.Opcja = r.Opcja "
                                        "AND p.Val1 = r.Val1 WHERE r.UserID = ? AND r.Operator = 'ADMI'"),
                      {id}),
                 Licz(c, QStringLiteral("SELECT COUNT(*) FROM RIGHPAT")));
        // The creator's own administrator right is not handed on: the new user gets the pattern's
        // Nie.
        QCOMPARE(Val1(c, id, QStringLiteral("Uprawnienia"), QStringLiteral("Administrator")), QStringLiteral("Nie"));
    }

    void refusals_data() { Silniki(); }
    void refusals()
    {
        QFETCH(QString, engine);
        TESTDB_SKIP_UNAVAILABLE(engine);
        db::Connection* c = Przygotuj(engine);
        TdtmUser dm(c);
        // Runs an action and returns the message of its refusal, or an empty text if nothing was
        // thrown. Comparing with the expected message therefore fails both when there is no
        // refusal and when the reason is a different one.
        auto odmowa = [&](const std::function<void()>& akcja) -> QString {
            try {
                akcja();
            } catch (const Exception& e) {
                return e.Message();
            }
            return {};
        };
        DaneUzytkownika u;
        u.LOGIN = QStringLiteral("nowak");
        // A read-only module changes nothing.
        QVERIFY(!odmowa([&] { dm.DodajUzytkownika(u); }).isEmpty());
        // The one remaining row is ADMI, so the refused save left nothing behind.
        QCOMPARE(Licz(c, QStringLiteral("SELECT COUNT(*) FROM %1").arg(TabelaUzytkownikow(c->isServer()))), 1);

        dm.UstawDoZapisu(true);
        // A login of blanks alone offers no letters to build an identifier from and is refused
        // like a missing one.
        u.LOGIN = QStringLiteral("   ");
        QCOMPARE(odmowa([&] { dm.DodajUzytkownika(u); }), QStringLiteral("Użytkownik musi mieć identyfikator"));
        // ADMI already uses this login; the message speaks of the identifier although the login is
        // what repeats.
        u.LOGIN = QStringLiteral("admin");
        QCOMPARE(odmowa([&] { dm.DodajUzytkownika(u); }), QStringLiteral("Identyfikator już istnieje"));
        QCOMPARE(odmowa([&] { dm.UsunUzytkownika(QStringLiteral("ADMI")); }), QStringLiteral("Użytkownik nie może skasować samego siebie"));
        QCOMPARE(odmowa([&] { dm.PrzelaczPrawo(QStringLiteral("ADMI"), QStringLiteral("Administrator")); }),
                 QStringLiteral("Uprawnienia Administratora może odebrać tylko inny Administrator"));
        // Refusing is not enough: the stored right and the number of users must be unchanged after
        // the refusals above.
        QCOMPARE(Val1(c, QStringLiteral("ADMI"), QStringLiteral("Uprawnienia"), QStringLiteral("Administrator")), QStringLiteral("Tak"));
        QCOMPARE(Licz(c, QStringLiteral("SELECT COUNT(*) FROM %1").arg(TabelaUzytkownikow(c->isServer()))), 1);

        // Another administrator may take it away.
        u.LOGIN = QStringLiteral("drugi");
        const QString drugi = dm.DodajUzytkownika(u);
        // The pattern gives a new user no administrator right, so it is granted directly to make
        // this user a second administrator.
        c->exec(QStringLiteral("UPDATE RIGHTS SET Val1 = 'Tak' WHERE UserID = ? AND Opcja = 'Administrator'"), {drugi});
        UstawBiezacegoUzytkownika(drugi, QStringLiteral("drugi"));
        // The same module refused this toggle while ADMI was signed in. It succeeds now because
        // the signed-in user is looked up at the time of the call. The return value is the right's
        // new state.
        QCOMPARE(dm.PrzelaczPrawo(QStringLiteral("ADMI"), QStringLiteral("Administrator")), QStringLiteral("Nie"));
    }

    // Deleting takes the user's rights and unit list with him: a new user given the freed
    // identifier starts from the pattern alone.
    void deleteUser_data() { Silniki(); }
    void deleteUser()
    {
        QFETCH(QString, engine);
        TESTDB_SKIP_UNAVAILABLE(engine);
        db::Connection* c = Przygotuj(engine);
        TdtmUser dm(c);
        dm.UstawDoZapisu(true);
        const QString id = Nowy(dm, "nowak");
        // Both users get the same unit, so a delete that did not filter by user would also remove
        // the administrator's row.
        c->exec(QStringLiteral("INSERT INTO RIGHTQV (USERID, ID_QV) VALUES (?, 12)"), {id});
        c->exec(QStringLiteral("INSERT INTO RIGHTQV (USERID, ID_QV) VALUES ('ADMI', 12)"));
        dm.UsunUzytkownika(id);
        // No record is wanted here, just the answer whether the user exists, so a null pointer is
        // passed.
        QVERIFY(!dm.Uzytkownik(id, nullptr));
        QCOMPARE(Licz(c, QStringLiteral("SELECT COUNT(*) FROM RIGHTS WHERE UserID = ?"), {id}), 0);
        QCOMPARE(Licz(c, QStringLiteral("SELECT COUNT(*) FROM RIGHTQV WHERE USERID = ?"), {id}), 0);
        QCOMPARE(Licz(c, QStringLiteral("SELECT COUNT(*) FROM RIGHTQV WHERE USERID = 'ADMI'")), 1);
        QVERIFY(Licz(c, QStringLiteral("SELECT COUNT(*) FROM RIGHTS WHERE UserID = 'ADMI'")) > 0);

        // The logins nowak and nowakowski share their first four letters, so the freed identifier
        // is given out again. Rows left over from the deleted user would now belong to the new
        // one.
        QCOMPARE(Nowy(dm, "nowakowski"), id);
        QCOMPARE(Licz(c, QStringLiteral("SELECT COUNT(*) FROM RIGHTQV WHERE USERID = ?"), {id}), 0);
        QCOMPARE(Licz(c, QStringLiteral("SELECT COUNT(*) FROM RIGHTS WHERE UserID = ?"), {id}),
                 Licz(c, QStringLiteral("SELECT COUNT(*) FROM RIGHPAT")));
    }

    void unitsCascade_data() { Silniki(); }
    void unitsCascade()
    {
        QFETCH(QString, engine);
        TESTDB_SKIP_UNAVAILABLE(engine);
        db::Connection* c = Przygotuj(engine);
        TdtmUser dm(c);
        dm.UstawDoZapisu(true);
        const QString id = Nowy(dm, "nowak");
        // Grants the whole group first, so that each Nie found later can be traced to the cascade
        // or to the next statement.
        c->exec(QStringLiteral("UPDATE RIGHTS SET Val1 = 'Tak' WHERE UserID = ? AND Grupa = 'Uprawnienia'"), {id});
        // One dependent right is already off before the cascade. It must stay off, which would
        // fail if the dependent rights were toggled and not set.
        c->exec(QStringLiteral("UPDATE RIGHTS SET Val1 = 'Nie' WHERE UserID = ? AND Opcja = 'Logowanie w VEK'"), {id});
        // The unit list applies just when the right to all units is missing, so it is disabled
        // here and enabled after the toggle.
        QVERIFY(!dm.ListaJednostekWlaczona(id));

        QCOMPARE(dm.PrzelaczPrawo(id, QStringLiteral("Wszystkie QV")), QStringLiteral("Nie"));
        QVERIFY(dm.ListaJednostekWlaczona(id));
        const QString up = QStringLiteral("Uprawnienia");
        for (const char* zalezne : {"Wysyłka", "Wczytywanie danych", "Logowanie w VEK"})
            QCOMPARE(Val1(c, id, up, QString::fromUtf8(zalezne)), QStringLiteral("Nie"));
        // A right outside the dependent three is not touched by the cascade.
        QCOMPARE(Val1(c, id, up, QStringLiteral("Modyfikacja")), QStringLiteral("Tak"));

        // Switching it on again leaves the others as they are.
        QCOMPARE(dm.PrzelaczPrawo(id, QStringLiteral("Wszystkie QV")), QStringLiteral("Tak"));
        QCOMPARE(Val1(c, id, up, QStringLiteral("Wysyłka")), QStringLiteral("Nie"));
    }

    // The lists are written for the user they were loaded for, row by row.
    void unitAndTypeLists_data() { Silniki(); }
    void unitAndTypeLists()
    {
        QFETCH(QString, engine);
        TESTDB_SKIP_UNAVAILABLE(engine);
        db::Connection* c = Przygotuj(engine);
        // The parameters are ID_QV, HISTORIA and URZAD. Unit 10 is entered twice with different
        // HISTORIA values, so four rows describe three units.
        const QString dop = QStringLiteral("INSERT INTO QVDOP (ID_QV, ID_VEK, HISTORIA, URZAD) VALUES (?, 7, ?, ?)");
        c->exec(dop, {20, 1, QStringLiteral("Żłobek")});
        c->exec(dop, {10, 1, QStringLiteral("Szkoła stara")});
        c->exec(dop, {10, 2, QStringLiteral("Szkoła")});
        c->exec(dop, {30, 1, QStringLiteral("Biblioteka")});
        TdtmUser dm(c);
        dm.UstawDoZapisu(true);
        const QString id = Nowy(dm, "nowak");
        // Unit 30 is the user's one granted unit, so it is the row expected to come back ticked.
        c->exec(QStringLiteral("INSERT INTO RIGHTQV (USERID, ID_QV) VALUES (?, 30)"), {id});

        // Sort order 0 goes by number: 10, 20, 30. Unit 10 appears once, under the name from its
        // higher HISTORIA, and the ticked unit 30 is at index 2.
        dm.WczytajListy(id, 0);
        QCOMPARE(dm.Jednostki().size(), 3);
        QCOMPARE(dm.Jednostki()[0].ID_QV, 10);
        QCOMPARE(dm.Jednostki()[0].Nazwa, QStringLiteral("Szkoła"));
        QVERIFY(dm.Jednostki()[2].Edycja);
        // Sort order 1 goes by name, so the same units now stand as 30, 10, 20. Row indexes passed
        // to UstawJednostke() refer to the order loaded last.
        dm.WczytajListy(id, 1);
        QCOMPARE(dm.Jednostki()[0].Nazwa, QStringLiteral("Biblioteka"));
        QCOMPARE(dm.Jednostki()[2].Nazwa, QStringLiteral("Żłobek"));

        // The pattern grants every type: the seed's types are all ticked.
        QVERIFY(dm.Typy().size() > 10);
        // The position of a type is not fixed, so the row of D is searched for; -1 stays if it is
        // missing and fails the check after the loop.
        int wierszD = -1;
        for (int i = 0; i < dm.Typy().size(); ++i) {
            QVERIFY(dm.Typy()[i].Edycja);
            if (dm.Typy()[i].Typ == QLatin1String("D"))
                wierszD = i;
        }
        QVERIFY(wierszD >= 0);
        // Loading sets the ticks without marking the lists as changed.
        QVERIFY(!dm.ListyZmienione());
        // By name: Biblioteka (ticked), Szkoła, Żłobek; ticking a ticked row changes nothing.
        dm.UstawJednostke(0, true);
        QVERIFY(!dm.ListyZmienione());
        // In the order by name, row 2 is unit 20 and row 0 is unit 30, so one unit is granted and
        // the other withdrawn.
        dm.UstawJednostke(2, true);
        dm.UstawJednostke(0, false);
        dm.UstawTyp(wierszD, false);
        QVERIFY(dm.ListyZmienione());
        // Saving writes to the user the lists were loaded for and clears the mark of change.
        dm.ZapiszListy();
        QVERIFY(!dm.ListyZmienione());
        QSqlQuery q = c->exec(QStringLiteral("SELECT ID_QV FROM RIGHTQV WHERE USERID = ? ORDER BY ID_QV"), {id});
        QList<int> ids;
        while (q.next())
            ids << q.value(0).toInt();
        // Unit 30 was removed and 20 added. Unit 10, never ticked, must not appear.
        QCOMPARE(ids, QList<int>{20});
        // Unticking a type deletes its row and does not store Nie; the neighbouring type W and the
        // administrator's own D keep their rows.
        QCOMPARE(Val1(c, id, QStringLiteral("Sprawozdania"), QStringLiteral("D")), QStringLiteral("<none>"));
        QCOMPARE(Val1(c, id, QStringLiteral("Sprawozdania"), QStringLiteral("W")), QStringLiteral("Tak"));
        QCOMPARE(Val1(c, QStringLiteral("ADMI"), QStringLiteral("Sprawozdania"), QStringLiteral("D")), QStringLiteral("Tak"));
    }

    // The dialog keeps a refused new user in insertion with the focus on the login, shows the
    // saved one with its rights, and refuses toggling one's own administrator right.
    void dialog()
    {
        db::Connection* c = Przygotuj(QStringLiteral("sqlite"));
        // Created before the dialog so that its messages are recorded for the checks; a real modal
        // box would hold the test up.
        ScriptedResponder odp;
        TdtmUser dm(c);
        dm.UstawDoZapisu(true);
        // The dialog works on this module through a pointer, so the module is declared first and
        // destroyed after it.
        TUsersDlg dlg(&dm);
        dlg.show();
        // The checks of visibility and focus below mean something just for a window that is really
        // on screen.
        QVERIFY(QTest::qWaitForWindowExposed(&dlg));
        // The widgets are found by object name; renaming one in the dialog gives null here and
        // stops the test at the next check.
        auto* login = dlg.findChild<QLineEdit*>(QStringLiteral("edLogin"));
        auto* prawa = dlg.findChild<QTableWidget*>(QStringLiteral("grdPrawa"));
        auto* zapisz = dlg.findChild<QPushButton*>(QStringLiteral("btnZapisz"));
        QVERIFY(login && prawa && zapisz);
        // The dialog opens on the signed-in user, in viewing mode: fields locked, save button
        // hidden.
        QCOMPARE(dlg.BiezacyUzytkownik(), QStringLiteral("ADMI"));
        QVERIFY(login->isReadOnly());
        QVERIFY(!zapisz->isVisible());

        dlg.Dodaj();
        QCOMPARE(dlg.TrybUzytkownika(), TUsersDlg::Wstawianie);
        QVERIFY(!login->isReadOnly());
        // A user being added has no identifier yet, so there are no rights to toggle and the grid
        // is disabled.
        QVERIFY(!prawa->isEnabled());
        QVERIFY(zapisz->isVisible());
        zapisz->click();
        // The login is still empty. The refusal must keep the dialog in insertion, so that what
        // was typed is not lost, and lead back to the field that needs filling.
        QCOMPARE(odp.last().tekst, QStringLiteral("Użytkownik musi mieć identyfikator"));
        QCOMPARE(dlg.TrybUzytkownika(), TUsersDlg::Wstawianie);
        QCOMPARE(QApplication::focusWidget(), login);

        login->setText(QStringLiteral("kowalski"));
        dlg.findChild<QLineEdit*>(QStringLiteral("edNazwisko"))->setText(QStringLiteral("Kowalski"));
        zapisz->click();
        QCOMPARE(dlg.TrybUzytkownika(), TUsersDlg::Przegladanie);
        // After the save the dialog moves to the new user, whose identifier KOWA comes from the
        // first letters of kowalski.
        QCOMPARE(dlg.BiezacyUzytkownik(), QStringLiteral("KOWA"));
        QCOMPARE(dlg.findChild<QLineEdit*>(QStringLiteral("edIdentyfikator"))->text(), QStringLiteral("KOWA"));
        QVERIFY(prawa->isEnabled());
        // The grid lists just the group Uprawnienia; the report types of the pattern have a list
        // of their own.
        QCOMPARE(prawa->rowCount(), Licz(c, QStringLiteral("SELECT COUNT(*) FROM RIGHPAT WHERE Modul = 'Uprawnienia'")));

        // Toggling a right of the new user saves it; one's own "Administrator" is refused.
        auto wiersz = [&](const QString& opcja) {
            // Column 1 holds the name of the right and column 0 its state. The result is -1 if the
            // name is not in the grid.
            for (int i = 0; i < prawa->rowCount(); ++i)
                if (prawa->item(i, 1)->text() == opcja)
                    return i;
            return -1;
        };
        const int mod = wiersz(QStringLiteral("Modyfikacja"));
        const QString przed = prawa->item(mod, 0)->text();
        dlg.PrzelaczPrawo(mod);
        // The change is in the database at once, without the save button, and the state shown in
        // the grid follows it.
        QCOMPARE(Val1(c, QStringLiteral("KOWA"), QStringLiteral("Uprawnienia"), QStringLiteral("Modyfikacja")), QStringLiteral("Nie"));
        QVERIFY(prawa->item(mod, 0)->text() != przed);

        QVERIFY(dlg.PokazUzytkownika(QStringLiteral("ADMI")));
        // Drops the earlier messages, so that last() can only be the answer to the attempts below.
        odp.clear();
        dlg.PrzelaczPrawo(wiersz(QStringLiteral("Administrator")));
        QCOMPARE(odp.last().tekst, QStringLiteral("Uprawnienia Administratora może odebrać tylko inny Administrator"));
        dlg.Usun();
        QCOMPARE(odp.last().tekst, QStringLiteral("Użytkownik nie może skasować samego siebie"));
        // After both refusals the administrator must still exist.
        QVERIFY(dm.Uzytkownik(QStringLiteral("ADMI"), nullptr));

        // The signed-in administrator has no password: the dialog says so.
        QVERIFY(dlg.findChild<QLabel*>(QStringLiteral("lblBezHasla"))->isVisible());
        // Przygotuj() inserts ADMI without a password, which brings the label up; its text has to
        // contain the login admin.
        QVERIFY(dlg.findChild<QLabel*>(QStringLiteral("lblBezHasla"))->text().contains(QStringLiteral("admin")));
    }

    // The grids are sized to their contents: a tick column does not take the width a name needs, and
    // the rights grid keeps its size while a user is being added.
    void dialogLayout()
    {
        db::Connection* c = Przygotuj(QStringLiteral("sqlite"));
        ScriptedResponder odp;
        TdtmUser dm(c);
        dm.UstawDoZapisu(true);
        TUsersDlg dlg(&dm);
        dlg.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dlg));
        auto* prawa = dlg.findChild<QTableWidget*>(QStringLiteral("grdPrawa"));
        // Taken before insertion begins, as the size the rights grid has to keep.
        const QSize rozmiar = prawa->size();
        dlg.Dodaj();
        // Layout changes are carried out by events, so without this the comparison could see the
        // old size and pass wrongly.
        QApplication::processEvents();
        QCOMPARE(prawa->size(), rozmiar);
        dlg.Anuluj();

        auto* zakladki = dlg.findChild<QTabWidget*>();
        for (const char* nazwa : {"grdUzytkownicy", "grdPrawa", "grdJednostki", "grdTypy"}) {
            auto* siatka = dlg.findChild<QTableWidget*>(QString::fromLatin1(nazwa));
            // The page of the grid has to be the current one, since a hidden page need not have
            // its final layout and its widths would prove nothing.
            zakladki->setCurrentWidget(siatka->parentWidget());
            QApplication::processEvents();
            QHeaderView* h = siatka->horizontalHeader();
            // The sum of the column widths decides between two acceptable results: each column is
            // as wide as its content and header need, or the columns already fill the viewport and
            // there is no room left to share out. The casts below are needed because QTableView
            // makes sizeHintForColumn() protected while the base class keeps it public.
            int razem = 0;
            for (int k = 0; k < h->count(); ++k)
                razem += h->sectionSize(k);
            // Every column fits, or the grid has no width left to give.
            for (int k = 0; k < h->count(); ++k)
                QVERIFY2(h->sectionSize(k) >= qMax(static_cast<QAbstractItemView*>(siatka)->sizeHintForColumn(k), h->sectionSizeHint(k)) ||
                             razem >= siatka->viewport()->width(),
                         nazwa);
            // A tick or code column never takes more than it needs while a name is cut.
            if (siatka->rowCount() > 0 && h->count() == 3)
                QVERIFY2(h->sectionSize(2) <= qMax(static_cast<QAbstractItemView*>(siatka)->sizeHintForColumn(2), h->sectionSizeHint(2)) + 2, nazwa);
        }
    }

    // Without the administrator right the dialog only shows.
    void readOnlyDialog()
    {
        // The module is left without UstawDoZapisu(), so the dialog finds it read-only although
        // the signed-in user holds every right.
        db::Connection* c = Przygotuj(QStringLiteral("sqlite"));
        ScriptedResponder odp;
        TdtmUser dm(c);
        TUsersDlg dlg(&dm);
        dlg.show();
        for (const char* nazwa : {"btnDodaj", "btnUsun", "btnEdytuj", "btnHaslo"})
            QVERIFY2(!dlg.findChild<QPushButton*>(QString::fromLatin1(nazwa))->isEnabled(), nazwa);
        QVERIFY(dlg.findChild<QLineEdit*>(QStringLiteral("edImie"))->isReadOnly());
        // Calls the methods directly, past the disabled buttons: insertion must not begin, and
        // toggling a right must not reach the database.
        dlg.Dodaj();
        QCOMPARE(dlg.TrybUzytkownika(), TUsersDlg::Przegladanie);
        dlg.PrzelaczPrawo(0);
        // The two refused calls produce one message between them.
        QCOMPARE(odp.count(), 1);
        // Przygotuj() set each of the administrator's rights to Tak, so a single Nie would betray
        // a toggle that went through.
        QCOMPARE(Licz(c, QStringLiteral("SELECT COUNT(*) FROM RIGHTS WHERE Val1 = 'Nie' AND UserID = 'ADMI'")), 0);

        // Its help opens the chapter on users and rights.
        UstawPlikPomocy(KatalogDanychProgramu() + QStringLiteral("/help"));
        dlg.findChild<QPushButton*>(QStringLiteral("btnPomoc"))->click();
        // The click returns with the help window still open, so its page can be examined directly.
        QVERIFY(OknoPomocy());
        QVERIFY(OknoPomocy()->Przegladarka->source().toLocalFile().endsWith(QStringLiteral("Dodawanie użytkowników i ustawianie uprawnień.html")));
        // The help window does not belong to this dialog's scope, so it is closed here and does
        // not stay open after the test.
        ZakonczPomoc();
    }
};

TERAVO_TEST_MAIN(TestUsers, Widgets);
#include "tst_users.moc"
