// The rights checks of the signed-in user over real RIGHTS and RIGHTQV rows, in both storage modes.

#include "TestMain.h"
#include "TestDatabases.h"
#include "StanowiskoImportu.h"

#include "core/users/Uprawnienia.h"

#include "schema/creation/DaneStartowe.h"
#include "schema/creation/TworzenieBazy.h"

#include <QTest>

#include <map>
#include <memory>

namespace {

using Prawa = QList<QStringList>; // {grupa, opcja, Val1}

// Each inner list needs three items, since they are read by index without a check. The user id
// fills both the owner and the operator column.
void WstawPrawa(db::Connection* c, const QString& userId, const Prawa& prawa)
{
    for (const QStringList& p : prawa)
        c->exec(QStringLiteral("INSERT INTO RIGHTS (UserID, Grupa, Opcja, Val1, Operator) VALUES (?, ?, ?, ?, ?)"),
                {userId, p[0], p[1], p[2], userId});
}

} // namespace

// Keeps one copied database for each engine through the whole run and empties only the two rights
// tables between rows, so rows stay independent without a new copy each time.
class TestRights : public QObject {
    Q_OBJECT

    std::map<QString, std::unique_ptr<db::Connection>> m_bazy;
    // Makes the engine's database on first use, clears both tables, and hands the connection and
    // user U1 to the rights routines as their global state. The returned pointer is still owned by
    // m_bazy, so callers must not delete it.
    db::Connection* Przygotuj(const QString& engine)
    {
        // A reference into the map, so the assignment below stores the new connection for later
        // rows.
        auto& c = m_bazy[engine];
        if (!c) {
            c = KopiaBazyWzorcowej(engine);
        }
        c->exec(QStringLiteral("DELETE FROM RIGHTS"));
        c->exec(QStringLiteral("DELETE FROM RIGHTQV"));
        UstawBazeUprawnien(c.get());
        UstawBiezacegoUzytkownika(QStringLiteral("U1"), QStringLiteral("u1"));
        return c.get();
    }

private slots:
    // Takes the user and the connection back from the global state after every row, so the next
    // test class or row can't work on leftovers.
    void cleanup()
    {
        UstawBiezacegoUzytkownika({}, {});
        UstawBazeUprawnien(nullptr);
    }
    // The connections are destroyed here, after the last cleanup has cleared the base pointer, so
    // the rights routines aren't left pointing at a closed database.
    void cleanupTestCase() { m_bazy.clear(); }

    void rightChecks_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<Prawa>("prawa");
        QTest::addColumn<QString>("opcja");
        QTest::addColumn<QString>("typ");
        // Base is the answer expected from HasRightBase and right the one from HasRight. An empty
        // typ asks about the option alone, with no check of report types.
        QTest::addColumn<bool>("base");
        QTest::addColumn<bool>("right");

        const QStringList mod{"Uprawnienia", "Modyfikacja", "Tak"};
        const QStringList wszNie{"Uprawnienia", "Wszystkie sprawozdania", "Nie"};
        const QStringList wszTak{"Uprawnienia", "Wszystkie sprawozdania", "Tak"};
        const QStringList dTak{"Sprawozdania", "D", "Tak"};
        struct Przypadek {
            const char* nazwa;
            Prawa prawa;
            const char* opcja;
            const char* typ;
            bool base, right;
        };
        // The option comes first: without Modyfikacja set to exactly "Tak" both answers are no,
        // whatever the types say. Then "Wszystkie sprawozdania" set to "Tak" covers type W with no
        // row of its own, and set to "Nie" it leaves the decision to the row named after the type.
        const QList<Przypadek> przypadki{
            {"granted option", {mod}, "Modyfikacja", "", true, true},
            {"option Nie", {{"Uprawnienia", "Modyfikacja", "Nie"}}, "Modyfikacja", "", false, false},
            {"only Tak grants", {{"Uprawnienia", "Modyfikacja", "tak"}}, "Modyfikacja", "", false, false},
            {"missing option", {wszTak}, "Modyfikacja", "", false, false},
            {"type granted one by one", {mod, wszNie, dTak}, "Modyfikacja", "D", true, true},
            {"type missing", {mod, wszNie}, "Modyfikacja", "D", false, false},
            {"type denied", {mod, wszNie, {"Sprawozdania", "D", "Nie"}}, "Modyfikacja", "D", false, false},
            {"all types", {mod, wszTak}, "Modyfikacja", "W", true, true},
            // Without the row of all types the base check lets no type through; the full check
            // still takes the type granted by name.
            {"no row of all types, type granted", {mod, dTak}, "Modyfikacja", "D", false, true},
            {"no row of all types, type not granted", {mod}, "Modyfikacja", "D", false, false},
            {"type without the option", {wszTak, dTak}, "Modyfikacja", "D", false, false},
        };
        // Eleven cases for two engines give 22 rows. The engine is part of the row name, since row
        // names should differ and a failure should show the storage mode.
        for (const QString engine : {"sqlite", "firebird"})
            for (const Przypadek& p : przypadki)
                QTest::newRow(qPrintable(engine + QStringLiteral(": ") + QString::fromLatin1(p.nazwa)))
                    << engine << p.prawa << p.opcja << p.typ << p.base << p.right;
    }
    void rightChecks()
    {
        QFETCH(QString, engine);
        QFETCH(Prawa, prawa);
        QFETCH(QString, opcja);
        QFETCH(QString, typ);
        QFETCH(bool, base);
        QFETCH(bool, right);
        // Has to stand before Przygotuj, which would otherwise try to open a database of an engine
        // that isn't there.
        TESTDB_SKIP_UNAVAILABLE(engine);
        db::Connection* c = Przygotuj(engine);
        WstawPrawa(c, QStringLiteral("U1"), prawa);
        // Another user's grants never count.
        WstawPrawa(c, QStringLiteral("U2"), {{"Uprawnienia", opcja, "Tak"}, {"Uprawnienia", "Wszystkie sprawozdania", "Tak"}});
        // The U2 rows grant the same option and all types, so a query that forgot the user id
        // would turn the rows expecting false into true.
        QCOMPARE(HasRightBase(QStringLiteral("Uprawnienia"), opcja, typ), base);
        QCOMPARE(HasRight(QStringLiteral("Uprawnienia"), opcja, typ), right);

        // Nobody signed in holds nothing.
        UstawBiezacegoUzytkownika({}, {});
        // The rows of U1 are still in the table, so the refusal comes from the missing user and
        // not from missing data.
        QVERIFY(!HasRight(QStringLiteral("Uprawnienia"), opcja, typ));
    }

    void unitRight_data()
    {
        QTest::addColumn<QString>("engine");
        // "Tak" or "Nie" is written as the value of "Wszystkie QV", while an empty text means that
        // no such row is written at all.
        QTest::addColumn<QString>("wszystkieQV");
        QTest::addColumn<int>("idQV");
        QTest::addColumn<bool>("wynik");
        QTest::addColumn<bool>("naLiscie");
        for (const QString engine : {"sqlite", "firebird"}) {
            auto row = [&](const char* nazwa, const char* wszystkie, int id, bool wynik, bool naLiscie) {
                QTest::newRow(qPrintable(engine + QStringLiteral(": ") + QString::fromLatin1(nazwa)))
                    << engine << wszystkie << id << wynik << naLiscie;
            };
            row("all units: listed", "Tak", 5, true, true);
            row("all units: unlisted", "Tak", 6, true, false);
            // The id -2 is granted through "Wszystkie QV" alone. U1 has a RIGHTQV row with -2, yet
            // HasListedUnitRight refuses it, and so does HasUnitRight when the value is "Nie".
            row("all units: -2", "Tak", -2, true, false);
            row("listed unit", "Nie", 5, true, true);
            row("unit listed for another user", "Nie", 6, false, false);
            row("-2 without all units", "Nie", -2, false, false);
            // A missing row acts like "Nie": the listed unit 5 is still granted and the unlisted 7
            // is refused.
            row("no row of all units", "", 5, true, true);
            row("no row of all units, unlisted", "", 7, false, false);
        }
    }
    void unitRight()
    {
        QFETCH(QString, engine);
        QFETCH(QString, wszystkieQV);
        QFETCH(int, idQV);
        QFETCH(bool, wynik);
        QFETCH(bool, naLiscie);
        TESTDB_SKIP_UNAVAILABLE(engine);
        db::Connection* c = Przygotuj(engine);
        if (!wszystkieQV.isEmpty())
            WstawPrawa(c, QStringLiteral("U1"), {{"Uprawnienia", "Wszystkie QV", wszystkieQV}});
        c->exec(QStringLiteral("INSERT INTO RIGHTQV (USERID, ID_QV) VALUES ('U1', 5)"));
        // Unit 6 belongs to U2 alone, so it shows that the list is filtered by user.
        c->exec(QStringLiteral("INSERT INTO RIGHTQV (USERID, ID_QV) VALUES ('U2', 6)"));
        c->exec(QStringLiteral("INSERT INTO RIGHTQV (USERID, ID_QV) VALUES ('U1', -2)"));
        QCOMPARE(HasUnitRight(idQV), wynik);
        // The user's own rows alone, whatever "Wszystkie QV" says.
        QCOMPARE(HasListedUnitRight(idQV), naLiscie);
    }
};

TERAVO_TEST_MAIN(TestRights, Core);
#include "tst_rights.moc"
