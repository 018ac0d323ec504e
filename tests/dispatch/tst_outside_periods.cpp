// The outside-systems export's period state (the earlier periods of every period code and the
// entries of "Poprzedni"), the period names of a fresh database, and the unit picker.

#include "TestMain.h"
#include "TestDatabases.h"
#include "StanowiskoImportu.h"

#include "dispatch/outside/OkresyExpObce.h"
#include "dispatch/outside/fmFiltrQV.h"
#include "schema/creation/DaneStartowe.h"
#include "schema/creation/TworzenieBazy.h"

#include "core/users/Uprawnienia.h"
#include "platform/db/connection/Connection.h"
#include "platform/db/datasets/MemTable.h"

#include <QApplication>
#include <QBrush>
#include <QMouseEvent>
#include <QPushButton>
#include <QTableView>
#include <QTest>

namespace tst_outside_periods {

// Codes in the order of their period numbers: the code at index i has number i + 1, which is how
// periodState gets n. "F" stands at index 6, so it is number 7, the value seededNames expects from
// the database.
const QStringList kKody = {"A", "B", "C", "1", "D", "E", "F", "2", "G", "H", "I", "3", "J", "K", "L", "4"};

// Pairs names with kKody by index, so both lists must keep the same length and order. Swapping two
// names here would still give 16 entries, but under the wrong codes.
QMap<QString, QString> Nazwy()
{
    const QStringList nazwy = {"Styczeń", "Luty",     "Marzec",   "I kwartał",   "Kwiecień", "Maj",
                               "Czerwiec", "II kwartał", "Lipiec", "Sierpień",    "Wrzesień", "III kwartał",
                               "Październik", "Listopad", "Grudzień", "IV kwartał"};
    QMap<QString, QString> m;
    for (int i = 0; i < kKody.size(); ++i)
        m.insert(kKody[i], nazwy[i]);
    return m;
}

// Hands sole ownership to the caller, who has to keep the pointer as long as anything uses the raw
// pointer from get().
std::unique_ptr<db::Connection> NowaBaza(const QString& engine)
{
    std::unique_ptr<db::Connection> c = KopiaBazyWzorcowej(engine);
    return c;
}

// Takes the position from the row's visual rectangle, so the grid must already be shown and laid
// out; picker waits for the window to be exposed before it calls this.
void Dwuklik(QTableView* v, int wiersz)
{
    // The sequence a window system delivers for a double click, sent to the grid's viewport.
    const QPointF p = v->visualRect(v->model()->index(wiersz, 0)).center();
    const QPointF g = v->viewport()->mapToGlobal(p);
    // The presses matter as much as the double click itself: an item view reports a double click
    // only for the index it last saw pressed, so a lone MouseButtonDblClick would not count.
    for (QEvent::Type t : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease, QEvent::MouseButtonPress,
                           QEvent::MouseButtonDblClick, QEvent::MouseButtonRelease}) {
        // The buttons state describes what is held after the event, so it is empty on a release,
        // while the button argument still names the left one.
        const Qt::MouseButtons wcisniete = t == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
        QMouseEvent e(t, p, g, Qt::LeftButton, wcisniete, Qt::NoModifier);
        // sendEvent delivers at once, so the event may live on the stack and callers can check the
        // model right after the call.
        QApplication::sendEvent(v->viewport(), &e);
    }
}

// A row without a background of its own returns an invalid variant and counts as not green;
// otherwise the colour must match exactly, not merely look green.
bool Zielony(const TModelFiltrQV* m, int wiersz)
{
    const QVariant t = m->data(m->index(wiersz, 0), Qt::BackgroundRole);
    return t.isValid() && t.value<QBrush>().color() == QColor(0x00, 0xFF, 0x00);
}

} // namespace tst_outside_periods

class TestOutsidePeriods : public QObject {
    Q_OBJECT

private slots:
    // Every period code: both earlier periods and the entries of "Poprzedni" for ROK "24".
    void periodState_data()
    {
        QTest::addColumn<QString>("okres");
        QTest::addColumn<QString>("pierwszy");
        QTest::addColumn<QString>("drugi");
        QTest::addColumn<QStringList>("poprzednie");
        const QString s = kStanPoczatkowy;
        // Adds the starting-state entry after the given ones, so a row lists just its real periods
        // and the test still requires that entry to come last. The list is taken by value because
        // it is changed here.
        auto wiersz = [&](const char* okres, const char* p, const char* d, QStringList wpisy) {
            wpisy << s;
            QTest::newRow(okres) << QString::fromLatin1(okres) << QString::fromLatin1(p) << QString::fromLatin1(d) << wpisy;
        };
        wiersz("A", "", "", {});
        wiersz("B", "A", "", {"Styczeń 24"});
        wiersz("C", "B", "", {"Luty 24"});
        // Entries follow pierwszy, then drugi, with empty codes left out. A quarter puts the
        // previous quarter first, and "1" has none, so its single period comes from drugi.
        wiersz("1", "", "B", {"Luty 24"});
        // For a month the order is the reverse of a quarter's: the month before, then the last
        // quarter. The first and third months of a quarter list that quarter, the middle month
        // does not: compare D, E and F.
        wiersz("D", "C", "1", {"Marzec 24", "I kwartał 24"});
        wiersz("E", "D", "", {"Kwiecień 24"});
        wiersz("F", "E", "1", {"Maj 24", "I kwartał 24"});
        wiersz("2", "1", "E", {"I kwartał 24", "Maj 24"});
        wiersz("G", "F", "2", {"Czerwiec 24", "II kwartał 24"});
        wiersz("H", "G", "", {"Lipiec 24"});
        wiersz("I", "H", "2", {"Sierpień 24", "II kwartał 24"});
        wiersz("3", "2", "H", {"II kwartał 24", "Sierpień 24"});
        wiersz("J", "I", "3", {"Wrzesień 24", "III kwartał 24"});
        wiersz("K", "J", "", {"Październik 24"});
        wiersz("L", "K", "3", {"Listopad 24", "III kwartał 24"});
        // Expects L, the last month of its quarter, where rows 1, 2 and 3 expect the middle one
        // (B, E, H); a rule derived from those three alone fails here.
        wiersz("4", "3", "L", {"III kwartał 24", "Grudzień 24"});
    }
    void periodState()
    {
        QFETCH(QString, okres);
        QFETCH(QString, pierwszy);
        QFETCH(QString, drugi);
        QFETCH(QStringList, poprzednie);
        const int n = int(tst_outside_periods::kKody.indexOf(okres)) + 1;
        const OkresyExpObce w = WyznaczOkresyExpObce(n, QStringLiteral("24"), tst_outside_periods::Nazwy());
        QCOMPARE(w.pierwszy, pierwszy);
        QCOMPARE(w.drugi, drugi);
        QCOMPARE(w.poprzednie, poprzednie);
        // Names and codes are parallel lists, so an index into one must be valid in the other. The
        // starting state carries an empty code. The comparison above already proved the list is
        // not empty, which last() requires.
        QCOMPARE(w.kodyPoprzednich.size(), w.poprzednie.size());
        QCOMPARE(w.kodyPoprzednich.last(), QString());
    }

    void unknownNumberOffersOnlyTheStart()
    {
        // The numbers just outside 1 to 16 and a negative one; 0 is also what NumerOkresu returns
        // for an unknown code such as "Z".
        for (int n : {0, 17, -1}) {
            const OkresyExpObce w = WyznaczOkresyExpObce(n, QStringLiteral("24"), tst_outside_periods::Nazwy());
            QCOMPARE(w.poprzednie, QStringList{kStanPoczatkowy});
        }
    }

    // A fresh database names all 16 codes, and the loader reads number and names through it.
    void seededNames_data() { testdb::addEngineRows(); }
    void seededNames()
    {
        QFETCH(QString, engine);
        TESTDB_SKIP_UNAVAILABLE(engine);
        std::unique_ptr<db::Connection> c = tst_outside_periods::NowaBaza(engine);
        // Compares whole maps, so a surplus code in the database fails as well as a missing or
        // misspelt name.
        QCOMPARE(NazwyOkresow(c.get()), tst_outside_periods::Nazwy());
        QCOMPARE(NumerOkresu(c.get(), QStringLiteral("F")), 7);
        QCOMPARE(NumerOkresu(c.get(), QStringLiteral("Z")), 0);
        QCOMPARE(CzytajOkresyExpObce(c.get(), QStringLiteral("24"), QStringLiteral("2")).poprzednie,
                 (QStringList{"I kwartał 24", "Maj 24", kStanPoczatkowy}));
        QCOMPARE(CzytajOkresyExpObce(c.get(), QStringLiteral("24"), QStringLiteral("A")).poprzednie,
                 QStringList{kStanPoczatkowy});
    }

    // Only the user's units are listed; double clicks choose and drop, the order of choosing is
    // kept, chosen rows are lime; OK joins the ids, Cancel gives "".
    void picker_data() { testdb::addEngineRows(); }
    void picker()
    {
        QFETCH(QString, engine);
        TESTDB_SKIP_UNAVAILABLE(engine);
        std::unique_ptr<db::Connection> c = tst_outside_periods::NowaBaza(engine);
        // Clears the rights the database came with, so the three rows inserted next are what
        // decides the list. Unit 7 gets none and must drop out.
        c->exec(QStringLiteral("DELETE FROM RIGHTS"));
        c->exec(QStringLiteral("DELETE FROM RIGHTQV"));
        for (int id : {2, 5, 9})
            testdb::insertRow(c.get(), QStringLiteral("RIGHTQV"), {"USERID", "ID_QV"}, {QStringLiteral("U1"), id});
        UstawBazeUprawnien(c.get());
        UstawBiezacegoUzytkownika(QStringLiteral("U1"), QStringLiteral("u1"));

        db::MemTable lista;
        lista.AddField(QStringLiteral("ID_QV"), db::FieldType::Integer);
        lista.AddField(QStringLiteral("NAZWA"), db::FieldType::String, 100);
        lista.CreateTable();
        for (const auto& [id, nazwa] : QList<std::pair<int, QString>>{{2, "Szkoła"}, {5, "Przedszkole"}, {7, "Obca"}, {9, "Żłobek"}}) {
            lista.Append();
            lista.FieldByName(QStringLiteral("ID_QV")).SetAsInteger(id);
            lista.FieldByName(QStringLiteral("NAZWA")).SetAsString(nazwa);
            lista.Post();
        }
        // Puts the cursor on a chosen record so the check of RecNo below can tell whether reading
        // the units moved it.
        lista.SetRecNo(3);
        const QList<JednostkaFiltruQV> jednostki = JednostkiFiltruQV(lista);
        // Resets the user and the rights database before the first check. A failed QCOMPARE leaves
        // the function at once, and the rights code would then keep a pointer to a connection
        // destroyed with c.
        UstawBiezacegoUzytkownika(QString(), QString());
        UstawBazeUprawnien(nullptr);
        QCOMPARE(lista.RecNo(), 3);
        QStringList ids;
        for (const JednostkaFiltruQV& j : jednostki)
            ids << QString::number(j.IdQV) + QLatin1Char(' ') + j.Nazwa;
        QCOMPARE(ids, (QStringList{"2 Szkoła", "5 Przedszkole", "9 Żłobek"}));

        // Rows: 0 = 2, 1 = 5, 2 = 9. Choose 5, 2, 9; 2 is dropped and chosen again.
        TfrmFiltrQV okno(jednostki);
        okno.show();
        QVERIFY(QTest::qWaitForWindowExposed(&okno));
        QCOMPARE(okno.grid()->columnWidth(0), 340);
        QTableView* v = okno.grid();
        tst_outside_periods::Dwuklik(v, 1);
        QCOMPARE(okno.model()->Wybrane(), QStringLiteral("5"));
        tst_outside_periods::Dwuklik(v, 0);
        QCOMPARE(okno.model()->Wybrane(), QStringLiteral("5,2"));
        QVERIFY(tst_outside_periods::Zielony(okno.model(), 0));
        tst_outside_periods::Dwuklik(v, 0);
        QVERIFY(!tst_outside_periods::Zielony(okno.model(), 0));
        tst_outside_periods::Dwuklik(v, 0);
        tst_outside_periods::Dwuklik(v, 2);
        QVERIFY(tst_outside_periods::Zielony(okno.model(), 1));
        QVERIFY(tst_outside_periods::Zielony(okno.model(), 2));
        // Dropping 2 left "5"; choosing it again appended it, and 9 followed.
        QCOMPARE(okno.model()->Wybrane(), QStringLiteral("5,2,9"));
        QTest::mouseClick(okno.btnOK(), Qt::LeftButton);
        QCOMPARE(okno.Wynik(), QStringLiteral("5,2,9"));

        TfrmFiltrQV anulowane(jednostki);
        anulowane.show();
        // Toggles through the model directly, so a choice exists that Cancel has to discard.
        anulowane.model()->Przelacz(1);
        QTest::mouseClick(anulowane.btnAnuluj(), Qt::LeftButton);
        QCOMPARE(anulowane.Wynik(), QString());

        // OK with nothing chosen gives the same empty string as Cancel, so a caller cannot tell
        // the two apart by Wynik().
        TfrmFiltrQV puste(jednostki);
        puste.show();
        QTest::mouseClick(puste.btnOK(), Qt::LeftButton);
        QCOMPARE(puste.Wynik(), QString());
    }
};

TERAVO_TEST_MAIN(TestOutsidePeriods, Widgets);
#include "tst_outside_periods.moc"
