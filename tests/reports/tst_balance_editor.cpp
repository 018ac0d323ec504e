// The balance position editor and its module on real databases of both storage modes: adding,
// removing, moving and re-parenting the users' sub-positions, the target funds, the import from
// the previous year, the editor's one transaction, and the rounding of balance amounts.

#include "TestMain.h"
#include "ScriptedResponder.h"
#include "StanowiskoImportu.h"
#include "TestDatabases.h"

#include "reports/balance/dmBilPozQV.h"
#include "reports/balance/fmBilPozQV.h"

#include "core/services/UslugiPozycji.h"
#include "schema/positions/DrzewoPozycji.h"

#include "platform/db/connection/Connection.h"
#include "platform/db/datasets/MemTable.h"
#include "platform/db/datasets/SqlQuery.h"
#include "platform/db/datasets/SqlTable.h"

#include <QApplication>
#include <QCheckBox>
#include <QPushButton>
#include <QRegularExpression>
#include <QSet>
#include <QSqlQuery>
#include <QTabWidget>
#include <QTest>
#include <QTimer>

#include <functional>

namespace bilpozedytor {

// Owner id shared by the current record, the unit rows, the reports and the previous year's
// positions; rows written under another id would not belong to the owner that the constructor puts
// in MemMain.
constexpr int kIdVek = 1;
// Years are stored as two digits: "11" is 2011, and the import test writes its previous year as
// "10".
const QString kRok = QStringLiteral("11");

// A database of the program for the suite; UstawSlownik makes it the year's end of 2011 with a
// small unit tree, three units and two target funds.
struct Edytor {
    // Declared before baza because members are initialised in this order and baza is taken from
    // this object's module.
    StanowiskoImportu s;
    // Borrowed from the module inside s and not deleted here, so it must not be used once this
    // object is gone.
    db::Connection* baza;

    // Sets the owner in the current record before a test opens a module. The type "G" matters
    // later: the fund test expects the funds marked "GMP" and "G" and not the one marked "P".
    explicit Edytor(const QString& engine) : s(engine), baza(s.modul->DB_QV())
    {
        db::MemTable& m = *s.modul->MemMain();
        m.Edit();
        m.FieldByName(QStringLiteral("ID_VEK")).SetAsInteger(kIdVek);
        m.FieldByName(QStringLiteral("TYPVEK")).SetAsString(QStringLiteral("G"));
        m.Post();
    }

    // The test's tree, units and funds in place of whatever the database holds; no positions.
    void UstawSlownik()
    {
        // Period "4" of 2011 gives the dates the tests count on: new sub-positions start on
        // 2011-10-01, and funds are chosen by their validity at the end of December.
        s.UstawOkres(kRok, QStringLiteral("4"));
        // The reports, amounts and pairs go too, because Usuwanie inserts reports with the fixed
        // numbers 1 and 2 and later counts the whole of BILMAP. With QVBILPOZ empty, the next Okno
        // builds the year from the six dictionary rows below.
        for (const char* t : {"S_BILANSPOZ", "QVBILPOZ", "QVDOP", "S_FUNDCELOW", "BILMAP", "QVBILJ", "QVSPRAWOZD"})
            baza->exec(QStringLiteral("DELETE FROM %1").arg(QLatin1String(t)));
        struct S {
            int id;
            const char* typ;
            const char* nazwa;
            int kolej;
            int parent;
            const char* moznaDodac;
        };
        // Two trees: 301 holds 302, 303 and 304; 310 holds 98. KOLEJ goes in hundreds so that
        // sub-positions fit between neighbours, as 201 and 202 do between 302 and 303. 304 takes
        // no sub-positions ("N") and serves the refusals; 98 is the row the target funds go under.
        for (const S& w : {S{301, "A", "A. Aktywa trwałe", 100, 0, "N"}, S{302, "A", "I. Wartości niematerialne i prawne", 200, 301, "T"},
                           S{303, "A", "II. Rzeczowe aktywa trwałe", 300, 301, "T"}, S{304, "A", "III. Należności długoterminowe", 400, 301, "N"},
                           S{310, "P", "A. Fundusz", 100, 0, "T"}, S{98, "P", "Fundusze celowe", 500, 310, "T"}})
            baza->exec(QStringLiteral("INSERT INTO S_BILANSPOZ (ID_S_BILPOZ, TYP, NAZWA, MOZNADODAC, WIDOCZNE, KOLEJ, PARENT, TYPSPR, DPOCZ, "
                                      "DKON, MNOZNIK, DOPUSZCZAZNAK) VALUES (?, ?, ?, ?, 'T', ?, ?, 'BILJ', ?, ?, 1, 0)"),
                       {w.id, QString::fromLatin1(w.typ), QString::fromUtf8(w.nazwa), QString::fromLatin1(w.moznaDodac), w.kolej, w.parent,
                        QDate(2000, 1, 1), QDate(2080, 12, 31)});
        // Three units, so that an insert for all of them can skip one that has the name already
        // and still add two rows.
        for (int idQv : {5, 6, 7})
            baza->exec(QStringLiteral("INSERT INTO QVDOP (ID_QV, ID_VEK, HISTORIA, URZAD, DPOCZ, DKON) VALUES (?, ?, 0, ?, ?, ?)"),
                       {idQv, kIdVek, QStringLiteral("Jednostka %1").arg(idQv), QDate(2000, 1, 1), QDate(2080, 12, 31)});
        // Valid on the period's last day: two funds for communes, one closed, one for counties only.
        for (const auto& [gmpw, lp, nazwa, dataDo] : {std::tuple{"GMP", 2, "Fundusz B", QDate(2080, 12, 31)},
                                                      std::tuple{"G", 1, "Fundusz A", QDate(2080, 12, 31)},
                                                      std::tuple{"G", 3, "Fundusz zamknięty", QDate(2011, 6, 30)},
                                                      std::tuple{"P", 4, "Fundusz powiatu", QDate(2080, 12, 31)}})
            baza->exec(QStringLiteral("INSERT INTO S_FUNDCELOW (GMPW, DATA_OD, DATA_DO, LP, NAZWA) VALUES (?, ?, ?, ?, ?)"),
                       {QString::fromLatin1(gmpw), QDate(2000, 1, 1), dataDo, lp, QString::fromUtf8(nazwa)});
    }

    // Finds this year's row of a dictionary position. Users' rows can't be mistaken for it, as
    // their ID_S_BILPOZ is their own id plus a large offset, far above the ids used here.
    int Id(int idS) const
    {
        return testdb::value(baza, QStringLiteral("SELECT ID_BILPOZ FROM QVBILPOZ WHERE ROK = ? AND ID_S_BILPOZ = ?"), {kRok, idS}).toInt();
    }
    // The unit is part of the search because several units may hold a sub-position of the same
    // name, as "Licencje" does for 5, 6 and 7. The parent is not compared, so a test should keep a
    // name unique within its unit.
    int IdNazwy(const QString& nazwa, int idQv) const
    {
        return testdb::value(baza, QStringLiteral("SELECT ID_BILPOZ FROM QVBILPOZ WHERE ROK = ? AND NAZWA = ? AND ID_QV = ?"), {kRok, nazwa, idQv})
            .toInt();
    }
    // The year's rows: NAZWA|ID_QV|STATUS|WIDOCZNE|the parent's NAZWA, in TYP, KOLEJ order.
    QStringList Wiersze(const QString& rok = kRok) const
    {
        // Read from the database and not from the editor's tables, so it shows what was really
        // written. The left join keeps rows without a parent, whose last part is then empty; ID_QV
        // settles the order of units sharing a KOLEJ, which makes two snapshots comparable.
        QSqlQuery q = baza->exec(QStringLiteral("SELECT P.NAZWA, P.ID_QV, P.STATUS, P.WIDOCZNE, R.NAZWA FROM QVBILPOZ P LEFT JOIN QVBILPOZ R "
                                                "ON R.ID_BILPOZ = P.PARENT WHERE P.ROK = ? ORDER BY P.TYP, P.KOLEJ, P.ID_QV"),
                                 {rok});
        QStringList w;
        // STATUS and WIDOCZNE are trimmed so that padding of short text columns can't make the
        // storage modes differ. A finished row reads like "Fundusz A|5|U|T|Fundusze celowe".
        while (q.next())
            w << QStringList{q.value(0).toString(), q.value(1).toString(), q.value(2).toString().trimmed(), q.value(3).toString().trimmed(),
                             q.value(4).toString()}
                     .join(QLatin1Char('|'));
        return w;
    }
};

// The module with the year synchronised and the editor over it, as the opener leaves them, with
// its own transaction kept by the test.
struct Okno {
    // Must stay above okno: the window is built on a reference to this module, and members are
    // destroyed in reverse order, so the window goes first.
    TdtmBilPozQV modul;
    std::unique_ptr<TfrmBilPozQV> okno;

    // The order counts: the year, period, report type and owner are set first, the tables are
    // opened for them, the synchronisation fills the year, and the window is created over the
    // finished rows. Call UstawSlownik beforehand, or the year is built from another dictionary.
    Okno()
    {
        modul.FRok = kRok;
        modul.FOkres = QStringLiteral("4");
        modul.FTypSpr = QStringLiteral("BILJ");
        modul.FIdVek = kIdVek;
        modul.OtworzTabele();
        modul.SynchronizujZeSlownikiem();
        okno = std::make_unique<TfrmBilPozQV>(modul);
        okno->show();
    }
    // One unit (its row in the unit list) or all units.
    void Widok(int jednostka)
    {
        // Unit 0 stands for the view of all units; another number also moves the unit list to that
        // unit, since the editor works for the unit whose row is current there.
        okno->chkWszystkie->setChecked(jednostka == 0);
        if (jednostka != 0)
            modul.rxqrQVDOP->Locate(QStringLiteral("ID_QV"), jednostka);
        // Called after both the box and the unit row are set, so that the view is built from the
        // final choice.
        okno->UstawWidok();
    }
    // Page 0 holds the assets and page 1 the liabilities. Na searches the table of the current
    // page, so switch pages before looking for a row of the other side.
    void Strona(int strona) { okno->pcStrony->setCurrentIndex(strona); }
    // Moves the cursor as well as returning the table, and many tests call it just for that: the
    // editor's commands act on the current row.
    db::DataSet& Na(int id)
    {
        db::DataSet& t = okno->TabelaStrony();
        // A missing row ends the whole program, because this function has to return a table and
        // QVERIFY, which returns without a value, can't be used in it. Callers thereby also prove
        // that the row is in view.
        if (!t.Locate(QStringLiteral("ID_BILPOZ"), id))
            qFatal("no row %d in view", id);
        return t;
    }
};

// Qt Test runs the private slots; the groups in the plain private section are reached through
// editor(), which hands them one shared database.
class TestBalanceEditor : public QObject {
    Q_OBJECT

private slots:
    // Every behaviour on one database per storage mode: first the trees of a fresh database, then
    // the test's own tree, set anew for each group.
    void editor_data() { testdb::addEngineRows(); }
    // DrzewaLat has to come first, as it needs the dictionary of a fresh database and
    // UstawSlownik, called by the other groups, deletes it. Those groups can follow in one
    // database because they replace the tree, units and reports before they start.
    void editor()
    {
        QFETCH(QString, engine);
        TESTDB_SKIP_UNAVAILABLE(engine);
        Edytor e(engine);
        for (void (TestBalanceEditor::*grupa)(Edytor&) : {&TestBalanceEditor::DrzewaLat, &TestBalanceEditor::Dodawanie, &TestBalanceEditor::Usuwanie,
                                                          &TestBalanceEditor::PrzesuwanieIDaty, &TestBalanceEditor::Transakcja,
                                                          &TestBalanceEditor::Import}) {
            (this->*grupa)(e);
            // A failed QCOMPARE returns just from the group it stands in. Without this check the
            // next groups would run on whatever the failed one left, such as an open transaction.
            if (QTest::currentTestFailed())
                return;
        }
    }







    // Balance amounts in whole złoty and in thousands, halves away from zero, beyond 32 bits too.
    void rounding_data()
    {
        // Amounts are given in grosze as integers, so that exact halves are not blurred by
        // floating point.
        QTest::addColumn<qint64>("grosze");
        QTest::addColumn<bool>("tysiace");
        QTest::addColumn<qint64>("wynik");
        // Thousands are reached in two steps, first whole złoty and then thousands. 249950 grosze
        // are 2499.50 zł, which round to 2500 and then to 3, though 2.4995 rounded at once would
        // give 2. In the same way 1499.50 gives 1500 and 2, while 1499.49 gives 1499 and 1.
        const struct {
            const char* nazwa;
            qint64 grosze;
            bool tysiace;
            qint64 wynik;
        } przypadki[] = {{"0.5", 50, false, 1}, {"-0.5", -50, false, -1}, {"1.49", 149, false, 1},
                         {"3 000 000 000.50", 300000000050, false, 3000000001}, {"2500 k", 250000, true, 3}, {"-2500 k", -250000, true, -3},
                         {"2499.5 k", 249950, true, 3}, {"1499.50 k", 149950, true, 2}, {"1499.49 k", 149949, true, 1}};
        for (const auto& p : przypadki)
            QTest::newRow(p.nazwa) << p.grosze << p.tysiace << p.wynik;
    }
    void rounding()
    {
        QFETCH(qint64, grosze);
        QFETCH(bool, tysiace);
        QFETCH(qint64, wynik);
        // The amount is built from ten-thousandths of a złoty, so grosze are multiplied by 100: 50
        // grosze become 5000, that is 0.5 zł, which rounds to 1. The largest case, about 3 * 10^13
        // after this step, fits in 64 bits.
        const Kwota k = Kwota::ZDziesieciotysiecznych(grosze * 100);
        QCOMPARE(tysiace ? ZaokraglijDoTysiecy(k) : ZaokraglijKwote(k), wynik);
    }

private:
    // A fresh database: the unit tree of each year as the editor lists it, in order, every parent
    // in the year and before its children, each side closed by its sum; in 2024 the liabilities of
    // the form of 2018.
    void DrzewaLat(Edytor& e)
    {
        // Uses the database's own dictionary, hence no UstawSlownik here. A new module is opened
        // and synchronised for each listed year, and both sides are then walked in the editor's
        // order.
        StanowiskoImportu& s = e.s;
        // Per year: the dictionary ids that must and must not stand in it.
        const struct {
            // The ids mark changes of the form between years: 81 and 87 must stand in 2010 and be
            // gone in 2011, while 198 and 201 must stand in 2011 but neither in 2010 nor in 2013.
            // 2018 and 2024 share one list.
            const char* rok;
            QList<int> sa, niema;
        } lata[] = {{"10", {5, 81, 87, 98, 104, 93}, {198, 201, 217}},
                    {"11", {5, 198, 200, 201, 202, 203, 84, 93}, {81, 87, 98, 104, 217}},
                    {"13", {217, 231, 240, 242, 245, 254, 94, 95}, {84, 101, 93, 198, 201}},
                    {"18", {257, 259, 263, 264, 265, 266, 260, 268}, {94, 95, 242, 243, 254}},
                    {"24", {257, 259, 263, 264, 265, 266, 260, 268}, {94, 95, 242, 243, 254}}};
        for (const auto& rok : lata) {
            s.UstawOkres(QString::fromLatin1(rok.rok), QStringLiteral("4"));
            TdtmBilPozQV modul;
            modul.FRok = QString::fromLatin1(rok.rok);
            modul.FTypSpr = QStringLiteral("BILJ");
            modul.FIdVek = kIdVek;
            // No window exists here to set the view, so the test sets both flags itself before the
            // tables are opened.
            modul.FWszystkieJednostki = true;
            modul.FTylkoWspolne = true;
            modul.OtworzTabele();
            modul.SynchronizujZeSlownikiem();
            QList<int> wszystkie;
            QHash<int, QString> drzewo;  // for 2024's liabilities: outline
            QStringList pasywa;
            for (db::SqlTable* t : {modul.tblBilPozAktywa, modul.tblBilPozPasywa}) {
                // Kept separately for each side, so a parent found on the other side counts as
                // missing.
                QHash<int, int> rodzice, poziom;
                QSet<int> widziane;
                // Guards the walk below, whose checks would all pass on an empty table.
                QVERIFY(t->RecordCount() > 10);
                for (t->First(); !t->Eof(); t->Next()) {
                    const int id = t->FieldByName(QStringLiteral("ID_BILPOZ")).AsInteger();
                    const int parent = t->FieldByName(QStringLiteral("PARENT")).AsInteger();
                    const QString nazwa = t->FieldByName(QStringLiteral("NAZWA")).AsString();
                    // A parent must have been listed already, which is also what the level
                    // computed below relies on: an unseen parent would give level 0 by default and
                    // a wrong outline.
                    QVERIFY2(parent == 0 || widziane.contains(parent), qPrintable(QStringLiteral("20%1 %2").arg(QLatin1String(rok.rok), nazwa)));
                    widziane.insert(id);
                    rodzice.insert(id, parent);
                    // One level below the parent: "A." is 0, "I." is 1, "8." is 2 and "8.1." is 3,
                    // which the outline shows as six spaces.
                    poziom.insert(id, parent == 0 ? 0 : poziom.value(parent) + 1);
                    wszystkie << t->FieldByName(QStringLiteral("ID_S_BILPOZ")).AsInteger();
                    // The outline keeps the name up to its first space, so "A. Fundusz" leaves
                    // "A." and the closing "Suma pasywów" leaves "Suma".
                    if (t == modul.tblBilPozPasywa)
                        pasywa << QString(poziom.value(id) * 2, QLatin1Char(' ')) + nazwa.section(QLatin1Char(' '), 0, 0);
                }
                t->Last();
                // The sum's KOLEJ of 10000 places it after the other rows of its side; a position
                // numbered higher would end up below the sum and fail here.
                QCOMPARE(t->FieldByName(QStringLiteral("KOLEJ")).AsInteger(), 10000);
                QCOMPARE(t->FieldByName(QStringLiteral("NAZWA")).AsString(),
                         t == modul.tblBilPozAktywa ? QStringLiteral("Suma aktywów") : QStringLiteral("Suma pasywów"));
                for (int id : rodzice.keys())
                    QVERIFY(!JestWCyklu(rodzice, id));
            }
            // Checked after both tables are read, since the lists don't say on which side an id
            // stands.
            for (int id : rok.sa)
                QVERIFY2(wszystkie.contains(id), qPrintable(QStringLiteral("20%1: %2").arg(QLatin1String(rok.rok)).arg(id)));
            for (int id : rok.niema)
                QVERIFY2(!wszystkie.contains(id), qPrintable(QStringLiteral("20%1: %2").arg(QLatin1String(rok.rok)).arg(id)));
            if (QLatin1String(rok.rok) == QLatin1String("24"))
                QCOMPARE(pasywa, (QStringList{QStringLiteral("A."), QStringLiteral("  I."), QStringLiteral("  II."), QStringLiteral("    1."),
                                              QStringLiteral("    2."), QStringLiteral("  III."), QStringLiteral("  IV."), QStringLiteral("B."),
                                              QStringLiteral("C."), QStringLiteral("D."), QStringLiteral("  I."), QStringLiteral("  II."),
                                              QStringLiteral("    1."), QStringLiteral("    2."), QStringLiteral("    3."), QStringLiteral("    4."),
                                              QStringLiteral("    5."), QStringLiteral("    6."), QStringLiteral("    7."), QStringLiteral("    8."),
                                              QStringLiteral("      8.1."), QStringLiteral("      8.2."), QStringLiteral("  III."),
                                              QStringLiteral("  IV."), QStringLiteral("Suma")}));
        }
        }

    // "Wstaw" for one unit and for all: the row a sub-position gets, a sibling for a sub-position,
    // the refusals, and the units passed over for a duplicate name.
    void Dodawanie(Edytor& e)
    {
        // Must precede the window: its constructor synchronises the year with the dictionary found
        // at that moment.
        e.UstawSlownik();
        Okno o;
        ScriptedResponder odp;
        o.Widok(5);
        const int id302 = e.Id(302);
        // Called for the cursor: the insert goes under the current row.
        o.Na(id302);
        o.okno->WstawPozycje(QStringLiteral("Licencje"));
        // The responder records the messages shown, so a count of zero means that the insert
        // neither asked nor warned.
        QCOMPARE(odp.count(), 0);
        const int id = e.IdNazwy(QStringLiteral("Licencje"), 5);
        QVERIFY(id > 0);
        QSqlQuery q = e.baza->exec(QStringLiteral("SELECT STATUS, ID_S_BILPOZ, MAP, DPOCZ, DKON, KOLEJ, PARENT, MOZNADODAC, WIDOCZNE, TYPSPR "
                                                  "FROM QVBILPOZ WHERE ID_BILPOZ = ?"),
                                   {id});
        QVERIFY(q.next());
        QCOMPARE(q.value(0).toString(), QStringLiteral("U"));
        // A user's row has no dictionary entry, so its dictionary number is made from its own id:
        // row 7 would get 10007. This keeps it unique and clear of the real dictionary ids.
        QCOMPARE(q.value(1).toInt(), id + 10000);
        QCOMPARE(q.value(2).toString(), QStringLiteral("N"));
        // The row is valid from the first day of the current period, the last quarter of 2011, and
        // not from the start of its parent's validity in 2000.
        QCOMPARE(q.value(3).toDate(), QDate(2011, 10, 1));
        QCOMPARE(q.value(4).toDate(), QDate(2080, 12, 31));
        // One more than the parent's 200, which lists the new row right below 302 and before 303
        // at 300.
        QCOMPARE(q.value(5).toInt(), 201);
        QCOMPARE(q.value(6).toInt(), id302);
        QCOMPARE(q.value(7).toString(), QStringLiteral("T"));
        QCOMPARE(q.value(8).toString(), QStringLiteral("T"));
        QCOMPARE(q.value(9).toString(), QStringLiteral("BILJ"));
        q.finish();
        // The editor shows it under its parent.
        QCOMPARE(o.Na(id).FieldByName(QStringLiteral("NazwaParent")).AsString(), QStringLiteral("I. Wartości niematerialne i prawne"));

        // On the sub-position: a sibling, numbered after it.
        o.okno->WstawPozycje(QStringLiteral("Oprogramowanie"));
        const int sibling = e.IdNazwy(QStringLiteral("Oprogramowanie"), 5);
        // The parent is 302 and not "Licencje", so users' rows stay one level below the
        // dictionary's.
        QCOMPARE(testdb::value(e.baza, QStringLiteral("SELECT PARENT FROM QVBILPOZ WHERE ID_BILPOZ = ?"), {sibling}).toInt(), id302);
        QCOMPARE(testdb::value(e.baza, QStringLiteral("SELECT KOLEJ FROM QVBILPOZ WHERE ID_BILPOZ = ?"), {sibling}).toInt(), 202);

        // The first case is refused by the position, as 304 has MOZNADODAC "N"; the second by the
        // name, as unit 5 got "Licencje" under 302 above.
        const struct {
            int idS;
            const char* nazwa;
            const char* komunikat;
        } odmowy[] = {{304, "Nowa", "Do tej pozycji nie można dodać nowej podpozycji."},
                      {302, "Licencje", "Istnieje już pozycja podrzędna o nazwie \"Licencje\"."}};
        for (const auto& o2 : odmowy) {
            // Taken anew for each refusal, so that a row added in spite of the message is noticed
            // in the case that caused it.
            const QStringList przed = e.Wiersze();
            odp.clear();
            o.Na(e.Id(o2.idS));
            o.okno->WstawPozycje(QString::fromUtf8(o2.nazwa));
            QCOMPARE(odp.texts(), QStringList{QString::fromUtf8(o2.komunikat)});
            QCOMPARE(e.Wiersze(), przed);
        }

        // For all units, unit 5 holding the name already: 6 and 7 get it.
        o.Widok(0);
        odp.clear();
        // The row is looked up again because the change of view may have moved the cursor.
        o.Na(id302);
        o.okno->WstawPozycje(QStringLiteral("Licencje"));
        QCOMPARE(odp.texts(), QStringList{QStringLiteral("Pominięto dodanie 1 pozycji z powodu duplikatu nazwy\r\n\"Licencje\"\r\nw danej pozycji "
                                                         "podrzędnej dla danej jednostki budżetowej.")});
        // One row from the first insert for unit 5 and one each for units 6 and 7. A duplicate in
        // one unit therefore skips that unit without stopping the others.
        QCOMPARE(testdb::count(e.baza, QStringLiteral("SELECT COUNT(*) FROM QVBILPOZ WHERE NAZWA = 'Licencje'")), 3);
        for (int idQv : {6, 7})
            QVERIFY(e.IdNazwy(QStringLiteral("Licencje"), idQv) > 0);
        }

    // "Usuń" and "Ustaw jak w słowniku": a free sub-position goes with its pairs, one holding an
    // amount or in an approved report is withdrawn and shown red.
    void Usuwanie(Edytor& e)
    {
        e.UstawSlownik();
        Okno o;
        ScriptedResponder odp;
        o.Widok(5);
        o.Na(e.Id(302));
        // The cursor is not put back between the inserts: whether it stands on 302 or on the row
        // just added, the next one goes under 302, since a sub-position gets a sibling.
        for (const char* n : {"Wolna", "Z kwotą", "Zatwierdzona", "Zostaje"})
            o.okno->WstawPozycje(QString::fromUtf8(n));
        const int wolna = e.IdNazwy(QStringLiteral("Wolna"), 5), zKwota = e.IdNazwy(QStringLiteral("Z kwotą"), 5),
                  zatwierdzona = e.IdNazwy(QStringLiteral("Zatwierdzona"), 5);
        // A pair pointing at the free position through POLE1. It is the one row of BILMAP, so the
        // later count of zero shows that it went together with its position.
        e.baza->exec(QStringLiteral("INSERT INTO BILMAP (ID_VEK, ID_QV, ROK, OKRES, OKRES2, POLE1, POLE2, CZESC) VALUES (?, 5, ?, '4', 0, ?, 1, 100)"),
                     {kIdVek, kRok, wolna});
        // Report 1 is open and report 2 approved: an invalid date is turned into a null DATAZAK,
        // which marks a report not yet closed.
        for (const auto& [idSpraw, dataZak] : {std::pair{1, QDate()}, std::pair{2, QDate(2012, 3, 1)}})
            e.baza->exec(QStringLiteral("INSERT INTO QVSPRAWOZD (IDSPRAW, ID_QV, ID_VEK, ROK, OKRES, OKRES2, TYPSPR, PODTYP, WERSJA, CZAST, DATAZAK) "
                                        "VALUES (?, 5, ?, ?, '4', 0, 'BILJ', 0, ?, 0, ?)"),
                         {idSpraw, kIdVek, kRok, idSpraw, dataZak.isValid() ? QVariant(dataZak) : QVariant()});
        // Each row has one reason to be kept: 12.50 in the open report, and 0 in the approved one.
        // A zero amount alone would not stop the removal, so the second refusal can come just from
        // the approval.
        for (const auto& [idSpraw, poz, kwota] : {std::tuple{1, zKwota, 12.5}, std::tuple{2, zatwierdzona, 0.0}})
            e.baza->exec(QStringLiteral("INSERT INTO QVBILJ (IDSPRAW, ID_QV, ID_VEK, ROK, KWARTAL, ID_BILPOZ, SPOCZ, SKON) VALUES (?, 5, ?, ?, '4', ?, 0, ?)"),
                         {idSpraw, kIdVek, kRok, poz, kwota});

        const struct {
            int id;
            const char* blad;  // empty: deleted
        } przypadki[] = {{wolna, ""},
                         {zKwota, "Nie można usunąć pozycji, dla której wprowadzono w sprawozdaniu \r\nniezerową wartość!"},
                         {zatwierdzona, "Nie można usunąć pozycji, znajdującej się w zatwierdzonym sprawozdaniu!"}};
        for (const auto& p : przypadki) {
            odp.clear();
            // Read before the removal, after which the row may no longer exist; the same call puts
            // the cursor on the row to remove.
            const QString nazwa = o.Na(p.id).FieldByName(QStringLiteral("NAZWA")).AsString();
            o.okno->Usun();
            QStringList oczekiwane{QStringLiteral("Czy usunąć wybraną pozycję?\r\n\r\n(\"%1\")").arg(nazwa)};
            if (*p.blad)
                oczekiwane << QString::fromUtf8(p.blad);
            QCOMPARE(odp.texts(), oczekiwane);
            // The deleted row ends its case here, because the checks below look the position up in
            // the view and would stop the program on a missing one.
            if (!*p.blad) {
                QCOMPARE(testdb::count(e.baza, QStringLiteral("SELECT COUNT(*) FROM QVBILPOZ WHERE ID_BILPOZ = ?"), {p.id}), 0);
                QCOMPARE(testdb::count(e.baza, QStringLiteral("SELECT COUNT(*) FROM BILMAP")), 0);
                continue;
            }
            // STATUS "D" and WIDOCZNE "N" joined: the refused row stays in the database, so the
            // reports still find it, but it is withdrawn from use.
            QCOMPARE(testdb::value(e.baza, QStringLiteral("SELECT STATUS || WIDOCZNE FROM QVBILPOZ WHERE ID_BILPOZ = ?"), {p.id}).toString(),
                     QStringLiteral("DN"));
            db::DataSet& t = o.Na(p.id);
            // The colour is asked for by a row number counted from 0, hence one less than RecNo.
            QCOMPARE(TfrmBilPozQV::KolorWiersza(t, t.RecNo() - 1), QColor(Qt::red));
        }

        // Reset: the free one goes, nothing stays a user's sub-position.
        odp.clear();
        // Two consents are queued for the reset below.
        odp.queue(mrTak);
        odp.queue(mrTak);
        // Makes the position a user's visible one again while its 12.50 stays in report 1. The
        // reset then meets both kinds: "Zostaje", which can be deleted, and this one, which can
        // only be withdrawn.
        e.baza->exec(QStringLiteral("UPDATE QVBILPOZ SET STATUS = 'U', WIDOCZNE = 'T' WHERE ID_BILPOZ = ?"), {zKwota});
        // The update above went past the editor's tables, which would otherwise still hold the
        // withdrawn state.
        o.modul.OdswiezTabele();
        o.okno->UstawJakWSlowniku();
        QCOMPARE(testdb::count(e.baza, QStringLiteral("SELECT COUNT(*) FROM QVBILPOZ WHERE STATUS = 'U'")), 0);
        QCOMPARE(testdb::count(e.baza, QStringLiteral("SELECT COUNT(*) FROM QVBILPOZ WHERE NAZWA = 'Zostaje'")), 0);
        QCOMPARE(testdb::value(e.baza, QStringLiteral("SELECT STATUS || WIDOCZNE FROM QVBILPOZ WHERE ID_BILPOZ = ?"), {zKwota}).toString(),
                 QStringLiteral("DN"));
        }

    // "Do góry", "Zmień ...", the date check and the target funds.
    void PrzesuwanieIDaty(Edytor& e)
    {
        e.UstawSlownik();
        Okno o;
        ScriptedResponder odp;
        o.Widok(5);
        o.Na(e.Id(302));
        o.okno->WstawPozycje(QStringLiteral("Pierwsza"));
        o.okno->WstawPozycje(QStringLiteral("Druga"));
        const int pierwsza = e.IdNazwy(QStringLiteral("Pierwsza"), 5), druga = e.IdNazwy(QStringLiteral("Druga"), 5);
        // Asks the database, so a move shown in the grid but not written would be caught.
        auto kolej = [&](int id) { return testdb::value(e.baza, QStringLiteral("SELECT KOLEJ FROM QVBILPOZ WHERE ID_BILPOZ = ?"), {id}).toInt(); };
        o.Na(druga);
        o.okno->DoGory();
        // The two rows exchange their numbers, 201 and 202, and no other row needs renumbering.
        QCOMPARE(kolej(druga), 201);
        QCOMPARE(kolej(pierwsza), 202);
        // The cursor follows the moved row, so pressing the button repeatedly keeps moving the
        // same position; the next call relies on this.
        QCOMPARE(o.okno->TabelaStrony().FieldByName(QStringLiteral("ID_BILPOZ")).AsInteger(), druga);
        // The row above is the dictionary's: nothing moves; nor does a dictionary row.
        o.okno->DoGory();
        QCOMPARE(kolej(druga), 201);
        o.Na(e.Id(303));
        // Called on the module directly, to show that it refuses a dictionary row itself and does
        // not depend on the window.
        o.modul.PrzesunWGore(o.okno->TabelaStrony());
        QCOMPARE(kolej(e.Id(303)), 300);

        // "Zmień ...": to a position taking no sub-positions nothing changes; to a sub-position
        // its parent.
        const int id303 = e.Id(303);
        o.Na(id303);
        o.okno->WstawPozycje(QStringLiteral("Środki trwałe"));
        const int podRzeczowymi = e.IdNazwy(QStringLiteral("Środki trwałe"), 5);
        // Choosing 304 leaves "Druga" under 302, because 304 takes no sub-positions. Choosing
        // "Środki trwałe", itself a user's row, puts "Druga" under that row's parent 303, which
        // keeps users' rows one level deep.
        for (const auto& [cel, rodzic] : {std::pair{e.Id(304), e.Id(302)}, std::pair{podRzeczowymi, id303}}) {
            // The dialog is modal and holds ZmienRodzica until it closes, so the choice is
            // scheduled beforehand and runs inside the dialog's own event loop.
            QTimer::singleShot(0, [&o, cel] {
                auto* w = qobject_cast<QDialog*>(QApplication::activeModalWidget());
                QVERIFY(w);
                // The dialog takes the current row of the module's table as the new parent, so
                // moving that cursor stands for the user's choice.
                o.modul.tblBilPozAktywa->Locate(QStringLiteral("ID_BILPOZ"), cel);
                w->accept();
            });
            o.Na(druga);
            o.okno->ZmienRodzica();
            QCOMPARE(testdb::value(e.baza, QStringLiteral("SELECT PARENT FROM QVBILPOZ WHERE ID_BILPOZ = ?"), {druga}).toInt(), rodzic);
        }
        // The move renumbers the row too. With its old number near 201 it would be listed above
        // its new parent at 300; it must also stay before 304 at 400.
        QVERIFY(kolej(druga) > 300 && kolej(druga) < 400);

        // DPOCZ after DKON: refused, the edit cancelled.
        odp.clear();
        db::DataSet& t = o.Na(druga);
        t.Edit();
        t.FieldByName(QStringLiteral("DPOCZ")).SetAsDate(QDate(2090, 1, 1));
        o.okno->SprawdzDaty(t);
        QCOMPARE(odp.texts(),
                 QStringList{QStringLiteral("Data końca obowiązywania wpisu nie może być wcześniejsza niż data początku obowiązywania.")});
        // Back in Browse with the database unchanged, so the wrong date is dropped and can't be
        // posted later by moving to another row.
        QCOMPARE(t.State(), db::DataSetState::Browse);
        QCOMPARE(testdb::value(e.baza, QStringLiteral("SELECT DPOCZ FROM QVBILPOZ WHERE ID_BILPOZ = ?"), {druga}).toDate(), QDate(2011, 10, 1));

        // The target funds valid on the period's last day for a commune, in LP order; a second
        // time the fund position has children: the warning and nothing added.
        o.Strona(1);
        o.Na(e.Id(98));
        // Called by hand so that the button's state is that of the fund position just located.
        o.okno->UstawPrzyciskiPozycji(o.okno->TabelaStrony());
        QVERIFY(o.okno->btnFundusze->isEnabled());
        odp.clear();
        o.okno->WstawFunduszeCelowe();
        QCOMPARE(odp.count(), 0);
        // "Fundusz zamknięty" ended on 2011-06-30, before the period's last day, and "Fundusz
        // powiatu" is for type "P". "Fundusz A" comes first by its LP of 1, though it was inserted
        // after "Fundusz B".
        QCOMPARE(e.Wiersze().filter(QStringLiteral("|Fundusze celowe")),
                 (QStringList{QStringLiteral("Fundusz A|5|U|T|Fundusze celowe"), QStringLiteral("Fundusz B|5|U|T|Fundusze celowe")}));
        o.okno->WstawFunduszeCelowe();
        QCOMPARE(odp.texts(), QStringList{QStringLiteral("Fundusze celowe mają już wprowadzone pozycje podrzędne, pozycje podrzędne ze słownika "
                                                         "funduszy celowych nie zostaną dodane.")});
        QCOMPARE(e.Wiersze().filter(QStringLiteral("|Fundusze celowe")).size(), 2);
        }

    // The editor's one transaction: "Zamknij" answered No, "Anuluj zmiany", "Synchronizuj ze
    // słownikiem" and the window's frame all drop the uncommitted edits; Yes commits; an opener
    // called inside a running transaction opens nothing.
    void Transakcja(Edytor& e)
    {
        e.UstawSlownik();
        {
            // The year as the opener's synchronisation leaves it, committed.
            Okno o;
        }
        // Taken after the temporary window is gone and its synchronised year is stored. The later
        // openings then have nothing new to synchronise, and a difference can come just from the
        // edit.
        const QStringList przed = e.Wiersze();
        // Without rows the comparisons below would hold even if nothing had worked.
        QVERIFY(!przed.isEmpty());
        ScriptedResponder odp;
        // Adds a sub-position for unit 5, then ends the way given; true when the window opened.
        auto edycja = [&](const std::function<void(TfrmBilPozQV&)>& koniec) {
            bool otwarte = false;
            // OtworzBilPoz returns when the window closes, so the edit is scheduled first and runs
            // in the window's event loop. The lambda may capture by reference because this
            // function is still waiting meanwhile.
            QTimer::singleShot(0, [&] {
                TfrmBilPozQV* okno = frmBilPozQV;
                QVERIFY(okno);
                otwarte = true;
                okno->chkWszystkie->setChecked(false);
                dtmBilPozQV->rxqrQVDOP->Locate(QStringLiteral("ID_QV"), 5);
                okno->UstawWidok();
                dtmBilPozQV->tblBilPozAktywa->Locate(QStringLiteral("ID_BILPOZ"), e.Id(302));
                okno->WstawPozycje(QStringLiteral("Nowa"));
                // Read through the editor's own connection, where its uncommitted row is visible.
                // This proves that there was an edit to drop before the ending is tried.
                QVERIFY(e.IdNazwy(QStringLiteral("Nowa"), 5) > 0);
                koniec(*okno);
                // Closes a window that the ending left open, or the opener would not return. The
                // pointer is compared with the global one before it is used, in case the window is
                // already gone.
                if (okno == frmBilPozQV && okno->isVisible())
                    okno->close();
            });
            OtworzBilPoz(QStringLiteral("BILJ"));
            return otwarte;
        };
        // Each case pairs an ending with the answers its questions will get, in order. The
        // cancelled case also looks for "Nowa" in the editor's table, so the view has to be
        // refreshed along with the database.
        const struct {
            const char* przypadek;
            QList<int> odpowiedzi;
            std::function<void(TfrmBilPozQV&)> koniec;
        } przypadki[] = {
            {"Zamknij, Nie", {mrNie}, [](TfrmBilPozQV& o) { o.Zamknij(); }},
            {"Anuluj zmiany, Tak", {mrTak}, [](TfrmBilPozQV& o) { o.AnulujZmiany(); QCOMPARE(o.Modul.tblBilPozAktywa->Locate(QStringLiteral("NAZWA"), QStringLiteral("Nowa")), false); o.Zamknij(); }},
            {"Synchronizuj", {mrTak, mrTak, mrTak}, [](TfrmBilPozQV& o) { o.Synchronizuj(); o.Zamknij(); }},
            {"ramka okna", {}, [](TfrmBilPozQV& o) { o.close(); }},
        };
        for (const auto& p : przypadki) {
            // Clears the texts and queued answers of the previous case, so that a leftover reply
            // can't answer this one's question.
            odp.clear();
            for (int a : p.odpowiedzi)
                odp.queue(a);
            QVERIFY2(edycja(p.koniec), p.przypadek);
            // The transaction must be finished as well as its edits dropped; one left running
            // would make the next opening refuse.
            QVERIFY2(!e.baza->inTransaction(), p.przypadek);
            QVERIFY2(e.Wiersze() == przed, p.przypadek);
        }
        odp.clear();
        odp.queue(mrTak);
        QVERIFY(edycja([](TfrmBilPozQV& o) { o.Zamknij(); }));
        QVERIFY(!e.baza->inTransaction());
        // Exactly one row more: the "Nowa" of unit 5, the dictionary rows having been stored
        // before.
        QCOMPARE(e.Wiersze().size(), przed.size() + 1);

        // Someone else's transaction: nothing opens, and it stays theirs.
        e.baza->startTransaction();
        odp.clear();
        // The editor has to own its transaction: joined to a running one, its cancel would drop
        // the caller's work and its close could not decide the outcome.
        QVERIFY(!OtworzBilPoz(QStringLiteral("BILJ")));
        QVERIFY(e.baza->inTransaction());
        QVERIFY(!frmBilPozQV);
        // Ends the outer transaction so that the import group starts without one.
        e.baza->rollback();
        }

    // "Importuj": three users' sub-positions of the previous year, one under a position this year
    // lacks; without any, the year is reset.
    void Import(Edytor& e)
    {
        e.UstawSlownik();
        ScriptedResponder odp;
        const QString pytanie = QStringLiteral(
            "Przepisać pozycje bilansu z poprzedniego roku?\r\n\r\n(Zostaną wpisane aktualne pozycje słownika na\r\n ten rok i pozycje "
            "dopisane przez użytkownika w\r\n poprzednim roku.\r\n\r\n Ewentualne dotychczasowe pozycje bilansu\r\n zostaną przedtem usunięte!)");
        // The previous year: 302 and 310 as this year, 399 closed since.
        auto pozycja = [&](int idS, const QString& nazwa, const QString& typ, int kolej, int parent, int idQv) {
            // The insert and the update below belong together. The transaction joins a running
            // one, such as that of the open editor, instead of trying to start a second on the
            // same connection.
            db::Transaction t(e.baza, db::Transaction::JoinRunning);
            // Unit 0 makes a dictionary row, with STATUS "B" and MAP "T"; another unit makes a
            // user's row, with "U" and "N". RETURNING gives the new id, which the children below
            // need as their parent.
            QSqlQuery q = e.baza->exec(QStringLiteral("INSERT INTO QVBILPOZ (ID_VEK, ID_QV, ROK, OKRES, OKRES2, TYP, NAZWA, MOZNADODAC, WIDOCZNE, "
                                                      "KOLEJ, PARENT, TYPSPR, DPOCZ, DKON, STATUS, MAP, ID_S_BILPOZ) VALUES (?, ?, '10', '4', 0, ?, ?, "
                                                      "'T', 'T', ?, ?, 'BILJ', ?, ?, ?, ?, ?) RETURNING ID_BILPOZ"),
                                       {kIdVek, idQv, typ, nazwa, kolej, parent, QDate(2010, 1, 1), QDate(2080, 12, 31),
                                        idQv ? QStringLiteral("U") : QStringLiteral("B"), idQv ? QStringLiteral("N") : QStringLiteral("T"), idS});
            q.next();
            const int id = q.value(0).toInt();
            // Releases the result before the next statement and the commit, which an unfinished
            // query can block in some databases.
            q.finish();
            // A user's row gets its dictionary number from its own id, known just after the
            // insert, hence the second statement.
            if (idQv)
                e.baza->exec(QStringLiteral("UPDATE QVBILPOZ SET ID_S_BILPOZ = ? WHERE ID_BILPOZ = ?"), {id + BILPOZ_NIE_SLOWNIK, id});
            t.commit();
            return id;
        };
        Okno o;
        // Without any: the year reset, a sub-position of this year gone.
        o.Widok(5);
        o.Na(e.Id(302));
        o.okno->WstawPozycje(QStringLiteral("Tegoroczna"));
        odp.queue(mrTak);
        QVERIFY(o.modul.ImportujZPoprzedniegoRoku());
        QCOMPARE(odp.texts(), (QStringList{pytanie, QStringLiteral("Import został zakończony.")}));
        QCOMPARE(testdb::count(e.baza, QStringLiteral("SELECT COUNT(*) FROM QVBILPOZ WHERE ROK = ? AND STATUS = 'U'"), {kRok}), 0);
        // Widok(5) had unchecked this box, so the import itself returns the editor to the view of
        // all units.
        QVERIFY(o.okno->chkWszystkie->isChecked());

        // Its KOLEJ is 150 here but 200 this year, which later shows whether the import renumbers
        // the children or copies their old numbers.
        const int p302 = pozycja(302, QStringLiteral("I. Wartości niematerialne i prawne"), QStringLiteral("A"), 150, 0, 0);
        const int p310 = pozycja(310, QStringLiteral("A. Fundusz"), QStringLiteral("P"), 100, 0, 0);
        // This year's dictionary has no 399, so the import finds no place for the child
        // "Osierocona".
        const int p399 = pozycja(399, QStringLiteral("Zamknięta"), QStringLiteral("A"), 900, 0, 0);
        const int licencje = pozycja(0, QStringLiteral("Licencje"), QStringLiteral("A"), 151, p302, 5);
        pozycja(0, QStringLiteral("Rezerwa"), QStringLiteral("P"), 101, p310, 6);
        pozycja(0, QStringLiteral("Osierocona"), QStringLiteral("A"), 901, p399, 5);
        // Withdrawn last year, yet still a user's row: the import must count it and carry over its
        // "D" and "N" instead of reviving it.
        e.baza->exec(QStringLiteral("UPDATE QVBILPOZ SET STATUS = 'D', WIDOCZNE = 'N' WHERE ID_BILPOZ = ?"), {licencje});
        odp.clear();
        odp.queue(mrNie);
        QVERIFY(!o.modul.ImportujZPoprzedniegoRoku());
        QCOMPARE(odp.texts(), QStringList{pytanie});
        // Answering No must leave the year untouched, although the previous year now has rows to
        // import.
        QCOMPARE(testdb::count(e.baza, QStringLiteral("SELECT COUNT(*) FROM QVBILPOZ WHERE ROK = ? AND ID_QV <> 0"), {kRok}), 0);

        odp.clear();
        odp.queue(mrTak);
        QVERIFY(o.modul.ImportujZPoprzedniegoRoku());
        // The second text, after the question: one of three was left out, "Osierocona". The
        // withdrawn "Licencje" is among the three. value(1) gives an empty string if the message
        // is missing, so the comparison fails cleanly.
        QCOMPARE(odp.texts().value(1), QStringLiteral("Ilość pozycji dopisanych przez użytkownika w poprzednim roku,\r\npominiętych w trakcie "
                                                      "importu (brak właściwej pozycji nadrzędnej): \r\n1/3"));
        // The pattern is tied to the start of the line and the first bar, so it matches the row's
        // own name and not a parent's.
        QCOMPARE(e.Wiersze().filter(QRegularExpression(QStringLiteral("^(Licencje|Rezerwa|Osierocona)\\|"))),
                 (QStringList{QStringLiteral("Licencje|5|D|N|I. Wartości niematerialne i prawne"), QStringLiteral("Rezerwa|6|U|T|A. Fundusz")}));
        QSqlQuery q = e.baza->exec(QStringLiteral("SELECT ID_BILPOZ, ID_S_BILPOZ, DPOCZ, KOLEJ FROM QVBILPOZ WHERE ROK = ? AND ID_QV <> 0"), {kRok});
        while (q.next()) {
            // Built from the new row's id. A number copied from the previous year would still
            // carry the old row's id and fail here.
            QCOMPARE(q.value(1).toInt(), q.value(0).toInt() + BILPOZ_NIE_SLOWNIK);
            // The imported rows start with this period, not on 2010-01-01 as in the previous year.
            QCOMPARE(q.value(2).toDate(), QDate(2011, 10, 1));
            // Numbered after this year's parents: 200 + 1 for "Licencje", whose old number was
            // 151, and 100 + 1 for "Rezerwa".
            QVERIFY(q.value(3).toInt() == 201 || q.value(3).toInt() == 101);
        }
        }
};

} // namespace bilpozedytor

using bilpozedytor::TestBalanceEditor;
// Starts the suite with widget support, which the editor's windows need. The .moc file follows
// because a class with Q_OBJECT defined in a source file needs its generated code included after
// it.
TERAVO_TEST_MAIN(TestBalanceEditor, Widgets);
#include "tst_balance_editor.moc"
