// The plan module over a real database in both storage modes: views that follow the current state
// and take its values into new rows, the names of budget parts and groups, a refused post, the
// summary links and PRZEKAZ flags, the removal of a position with all its reports, and the group
// plan built from the members' plans.

#include "TestMain.h"
#include "PlanFixture.h"
#include "ScriptedResponder.h"

#include "framework/plan/dtmSprawPlanQV.h"

#include "platform/db/datasets/SqlQuery.h"

#include <QTest>

using planfx::BazaPlanu;
using planfx::Pozycja;

namespace {

// The plan module for the length of a test.
struct ModulPlanuTestu {
    // The constructor creates the module and the destructor frees it. Declare it after the
    // BazaPlanu of the test: locals are destroyed in reverse order, so the module is freed while
    // the database it reads is still there.
    ModulPlanuTestu() { QVERIFY(UtworzModulPlanu()); }
    ~ModulPlanuTestu() { ZwolnijModulPlanu(); }
    // No pointer is kept. Each use reads the global dtmSprawPlanQV, which is the module between
    // UtworzModulPlanu and ZwolnijModulPlanu.
    TdtmSprawPlanQV* operator->() const { return dtmSprawPlanQV; }
};

// Moves the data set itself from the first record to the end and leaves it there, so a caller that
// needs a current row must Locate it afterwards. An empty set gives an empty list. Values are
// trimmed, so padding of fixed-width columns does not make the two storage modes differ.
QStringList Kolumna(db::DataSet* ds, const char* pole)
{
    QStringList out;
    for (ds->First(); !ds->Eof(); ds->Next())
        out << ds->FieldByName(QString::fromLatin1(pole)).AsString().trimmed();
    return out;
}

} // namespace

class TestPlanData : public QObject {
    Q_OBJECT

private slots:
    void views_data() { testdb::addEngineRows(); }
    void views()
    {
        QFETCH(QString, engine);
        TESTDB_SKIP_UNAVAILABLE(engine);
        BazaPlanu b(engine);
        // Position 1001 takes the fixture's defaults and is the one the Rb-30 view should show.
        // The four after it each miss that view for one reason: 1002 has another type, 1003
        // another unit, 1004 another quarter and 1005 another year.
        b.Plan({.podtyp = 1001});
        b.Plan({.podtyp = 1002, .typ = QStringLiteral("RB31"), .val1 = QStringLiteral("400")});
        b.Plan({.podtyp = 1003, .idQv = 6});
        b.Plan({.podtyp = 1004, .kwartal = QStringLiteral("2")});
        b.Plan({.podtyp = 1005, .idQv = 5, .rok = QStringLiteral("10")});
        b.Czesc(501, QStringLiteral("85"), QStringLiteral("Województwo mazowieckie"));
        // Three cases of looking up a budget part by VAL3: 501 is the part added above and gives
        // its name, 999 matches no part and gives the error text, and an empty VAL3 gives an empty
        // name instead of an error.
        for (auto [podtyp, val1, val3] : {std::tuple{1011, "85", QVariant(QStringLiteral("501"))},
                                          std::tuple{1012, "86", QVariant(QStringLiteral("999"))},
                                          std::tuple{1013, "87", QVariant(QStringLiteral(""))}})
            b.Plan({.podtyp = podtyp, .typ = QStringLiteral("RB50"), .val1 = QString::fromLatin1(val1), .dzial = {}, .rozdzial = {},
                    .val3 = val3});
        b.Grupa(QStringLiteral("3"), QStringLiteral("Gminy wiejskie"));
        // Group 3 has a name and group 7 has none. The missing group is expected to show the same
        // text as a missing budget part, so both lookups share one error message.
        b.Plan({.podtyp = 1021, .typ = QStringLiteral("PRBN"), .val1 = QStringLiteral("3"), .dzial = {}, .rozdzial = {}});
        b.Plan({.podtyp = 1022, .typ = QStringLiteral("PRBN"), .val1 = QStringLiteral("7"), .dzial = {}, .rozdzial = {}});

        ModulPlanuTestu m;
        QCOMPARE(Kolumna(m->tblQVSprawPlanRb30, "PODTYP"), QStringList{"1001"});
        // The same data set serves several types: UstawTyp switches it from RB30 to RB31 and the
        // next walk already returns 1002, with no reopening here.
        m->UstawTyp(m->tblQVSprawPlanRb30, QStringLiteral("RB31"));
        QCOMPARE(Kolumna(m->tblQVSprawPlanRb30, "PODTYP"), QStringList{"1002"});
        QCOMPARE(Kolumna(m->tblQVSprawPlanRb50, "CZBNazwa"),
                 (QStringList{"Województwo mazowieckie", "Błąd słownika części budżetowych", ""}));
        QCOMPARE(Kolumna(m->tblQVSprawPlanRbBP, "PTNazwa"), (QStringList{"Gminy wiejskie", "Błąd słownika części budżetowych"}));
        QVERIFY(m->rxqrS_CzesciB->Locate(QStringLiteral("CZB_ID"), 501));
        QCOMPARE(m->rxqrS_CzesciB->FieldByName(QStringLiteral("NAZWAF")).AsString(), QStringLiteral("85 Województwo mazowieckie"));
        // The seeded groups stand beside the fixture's.
        QVERIFY(m->rxqrS_DDP->Locate(QStringLiteral("PT"), QStringLiteral("3")));
        QCOMPARE(m->rxqrS_DDP->FieldByName(QStringLiteral("PTNazwa")).AsString(), QStringLiteral("3 - Gminy wiejskie"));
        QCOMPARE(m->tblQVSprawPlanRb30->FieldByName(QStringLiteral("PODTYP")).ReadOnly(), engine == QLatin1String("firebird"));

        // Another unit of the current state: the views follow it, and a new row takes its values.
        m->UstawTyp(m->tblQVSprawPlanRb30, QStringLiteral("RB30"));
        // Only the current state changes here; nothing reopens the views. Of unit 6 there is just
        // 1003, so the Rb-30 view must move to it, and the Rb-50 view must become empty because
        // its three rows belong to the fixture's unit.
        b.UstawJednostke(6);
        QCOMPARE(Kolumna(m->tblQVSprawPlanRb30, "PODTYP"), QStringList{"1003"});
        QVERIFY(m->tblQVSprawPlanRb50->IsEmpty());
        db::SqlQuery* w = m->tblQVSprawPlanRb30;
        // Append alone must fill the unit, year, quarter and type. The type comes from the last
        // UstawTyp, the rest from the current state, so a row added after the unit changed belongs
        // to unit 6.
        w->Append();
        QCOMPARE(w->FieldByName(QStringLiteral("ID_VEK")).AsInteger(), planfx::kIdVek);
        QCOMPARE(w->FieldByName(QStringLiteral("ID_QV")).AsInteger(), 6);
        QCOMPARE(w->FieldByName(QStringLiteral("ROK")).AsString(), QStringLiteral("11"));
        QCOMPARE(w->FieldByName(QStringLiteral("KWARTAL")).AsString(), QStringLiteral("1"));
        QCOMPARE(w->FieldByName(QStringLiteral("TYPSPR")).AsString(), QStringLiteral("RB30"));
        // An empty string is written on purpose instead of leaving the fields NULL. The count
        // below compares DZIAL = '', and in SQL a NULL never equals an empty string, so a NULL
        // would make it 0.
        for (const char* pole : {"VAL1", "DZIAL", "ROZDZIAL", "VAL2"})
            w->FieldByName(QString::fromLatin1(pole)).SetValue(QStringLiteral(""));
        w->FieldByName(QStringLiteral("VAL1")).SetAsString(QStringLiteral("100"));
        w->FieldByName(QStringLiteral("OKRES2")).SetAsInteger(0);
        w->Post();
        // The test never sets PODTYP, so a positive value here shows that posting numbers the new
        // row and that the number is readable from the data set at once.
        QVERIFY(w->FieldByName(QStringLiteral("PODTYP")).AsInteger() > 0);
        QCOMPARE(b.Ile(QStringLiteral("SELECT COUNT(*) FROM QVSPRAWPLAN WHERE ID_QV = 6 AND DZIAL = '' AND VAL1 = '100'")), 1);

        // The same position again is refused with the Rb-3x message and stays inserting.
        ScriptedResponder odpowiedzi;
        // This repeats the values posted above. Post reports the refusal through one message and
        // does not throw, so the data set is still inserting and has to be cancelled before the
        // module is freed.
        w->Append();
        for (const char* pole : {"DZIAL", "ROZDZIAL", "VAL2"})
            w->FieldByName(QString::fromLatin1(pole)).SetValue(QStringLiteral(""));
        w->FieldByName(QStringLiteral("VAL1")).SetAsString(QStringLiteral("100"));
        w->FieldByName(QStringLiteral("OKRES2")).SetAsInteger(0);
        w->Post();
        QCOMPARE(w->State(), db::DataSetState::Insert);
        QCOMPARE(odpowiedzi.count(), 1);
        QCOMPARE(odpowiedzi.last().tekst, KomunikatZapisuRb3x());
        w->Cancel();
    }

    void summaryLinks_data() { testdb::addEngineRows(); }
    void summaryLinks()
    {
        QFETCH(QString, engine);
        TESTDB_SKIP_UNAVAILABLE(engine);
        BazaPlanu b(engine);
        // 1101 is the summary, marked by VAL2 and by IVAL4 = -1. 1102 and 1103 are its possible
        // components, 1103 with a NULL VAL2 to show that it counts too. 1104 (another type) and
        // 1105 (another unit) must stay untouched.
        b.Plan({.podtyp = 1101, .val2 = QStringLiteral("Zbiorcze"), .ival4 = -1});
        b.Plan({.podtyp = 1102, .rozdzial = QStringLiteral("80102")});
        b.Plan({.podtyp = 1103, .rozdzial = QStringLiteral("80103"), .val2 = {}});
        b.Plan({.podtyp = 1104, .typ = QStringLiteral("RB31"), .val1 = QStringLiteral("400")});
        b.Plan({.podtyp = 1105, .rozdzial = QStringLiteral("80104"), .idQv = 6});
        // The version id is the position number times ten, so 1101 gets 11010. The last argument
        // keeps the version of 1105 in unit 6, the unit of its position.
        for (int p : {1101, 1102, 1103, 1105})
            b.Wersja(p * 10, p, QStringLiteral("RB30"), 0, true, false, p == 1105 ? 6 : planfx::kIdQv);
        b.Wersja(11040, 1104, QStringLiteral("RB31"), 0, true);
        b.PrzekazTypu(QStringLiteral("RB30"), QStringLiteral("1"), QStringLiteral("2"));

        ModulPlanuTestu m;
        ScriptedResponder odpowiedzi;
        // The cursor is put on a component first, so the search for the summary cannot succeed
        // merely because the summary is the current row.
        QVERIFY(m->tblQVSprawPlanRb30->Locate(QStringLiteral("PODTYP"), 1102));
        QCOMPARE(m->PodtypZbiorczego(QStringLiteral("RB30")), 1101);
        QCOMPARE(m->PodtypZbiorczego(QStringLiteral("RB31")), 0);
        // The second argument says whether to show the message. With true it appears only when a
        // summary exists, so RB31 gives false and no message; with false the answer is still true
        // for RB30 but the count stays at 1.
        QVERIFY(!m->CzyJestZbiorcze(QStringLiteral("RB31"), true));
        QCOMPARE(odpowiedzi.count(), 0);
        QVERIFY(m->CzyJestZbiorcze(QStringLiteral("RB30"), true));
        QCOMPARE(odpowiedzi.last().tekst, QStringLiteral("UWAGA! Może być tylko jedno sprawozdanie sumaryczne"));
        QVERIFY(m->CzyJestZbiorcze(QStringLiteral("RB30"), false));
        QCOMPARE(odpowiedzi.count(), 1);

        // The two calls go together. The first writes the summary's number into IVAL4 of the
        // components, the second sets their PRZEKAZ to 0, as they are passed on within the
        // summary. The summary keeps -1 and its own flag 1.
        m->UstawSkladnikiZbiorczego(1101);
        m->UstawPrzekazSkladnikow(true);
        QCOMPARE((QList<int>{b.Ival4(1101), b.Ival4(1102), b.Ival4(1103), b.Ival4(1104), b.Ival4(1105)}),
                 (QList<int>{-1, 1101, 1101, 0, 0}));
        QCOMPARE((QStringList{b.Przekaz(1101), b.Przekaz(1102), b.Przekaz(1103), b.Przekaz(1104), b.Przekaz(1105)}),
                 (QStringList{"1", "0", "0", "1", "1"}));

        // The summary removed: the components are single reports again, passed on as the period says.
        {
            // The removal and both updates share one transaction, so the components cannot be left
            // pointing at a position that is gone. Passing 0 clears the links, and false brings
            // back the flag 2 that PrzekazTypu set for the quarter.
            db::Transaction t(b.Baza());
            m->UsunPozycjeZeSprawozdaniami(1101);
            m->UstawSkladnikiZbiorczego(0);
            m->UstawPrzekazSkladnikow(false);
            t.commit();
        }
        QCOMPARE((QList<int>{b.Ival4(1102), b.Ival4(1103)}), (QList<int>{0, 0}));
        QCOMPARE((QStringList{b.Przekaz(1102), b.Przekaz(1103)}), (QStringList{"2", "2"}));
        QCOMPARE(b.Ile(QStringLiteral("SELECT COUNT(*) FROM QVSPRAWPLAN WHERE VAL2 = 'Zbiorcze'")), 0);
        // A type the period does not list (Rb-31 is half-yearly).
        m->UstawTyp(m->tblQVSprawPlanRb30, QStringLiteral("RB31"));
        // The call works on the type the view was just switched to. The same argument that gave
        // the Rb-30 components 0 gives 1104 the value -1.
        m->UstawPrzekazSkladnikow(true);
        QCOMPARE(b.Przekaz(1104), QStringLiteral("-1"));
    }

    void removal_data() { testdb::addEngineRows(); }
    void removal()
    {
        QFETCH(QString, engine);
        TESTDB_SKIP_UNAVAILABLE(engine);
        BazaPlanu b(engine);
        // Both positions have the symbol 320 and differ in the chapter alone, so a removal that
        // matched rows by symbol without the chapter would also take the rows of 1302. Position
        // 1301 has two versions, and both must go.
        b.Plan({.podtyp = 1301, .typ = QStringLiteral("RB33"), .val1 = QStringLiteral("320")});
        b.Plan({.podtyp = 1302, .typ = QStringLiteral("RB33"), .val1 = QStringLiteral("320"), .rozdzial = QStringLiteral("80102")});
        b.Wersja(13010, 1301, QStringLiteral("RB33"), 0, false, true);
        b.Wersja(13011, 1301, QStringLiteral("RB33"), 1, true);
        b.Wersja(13020, 1302, QStringLiteral("RB33"), 0, true);
        // A row of the symbol, section and chapter left behind by no version.
        testdb::insertRow(b.Baza(), QStringLiteral("QVRB33"), {"IDD", "IDSPRAW", "ID_QV", "ID_VEK", "ROK", "KWARTAL", "RODZ", "DZIAL", "ROZDZIAL"},
                          {99, 0, planfx::kIdQv, planfx::kIdVek, "11", "1", "320", "801", "80101"});

        ModulPlanuTestu m;
        {
            db::Transaction t(b.Baza());
            // The stray row 99 has IDSPRAW 0, so it cannot be found through a version of 1301. It
            // goes because its symbol, section and chapter (320, 801, 80101) are those of the
            // removed position.
            m->UsunPozycjeZeSprawozdaniami(1301);
            t.commit();
        }
        QCOMPARE(b.WierszeWersji(13010, QStringLiteral("RB33")), 0);
        QCOMPARE(b.WierszeWersji(13011, QStringLiteral("RB33")), 0);
        QCOMPARE(b.Ile(QStringLiteral("SELECT COUNT(*) FROM QVSPRAWPLAN WHERE PODTYP = 1301")), 0);
        QCOMPARE(b.Ile(QStringLiteral("SELECT COUNT(*) FROM QVRB33 WHERE IDD = 99")), 0);
        // Header, pointer, data row, parameter, signatory, remark, error.
        QCOMPARE(b.WierszeWersji(13020, QStringLiteral("RB33")), 7);
        QCOMPARE(b.Ile(QStringLiteral("SELECT COUNT(*) FROM QVSPRAWPLAN WHERE PODTYP = 1302")), 1);
    }

    void groupPlan_data() { testdb::addEngineRows(); }
    void groupPlan()
    {
        QFETCH(QString, engine);
        TESTDB_SKIP_UNAVAILABLE(engine);
        BazaPlanu b(engine);
        const int grupa = 90001;
        b.s.DodajJednostke(grupa, QStringLiteral("11"), QStringLiteral("1"), QStringLiteral("G"));
        // Units 101 and 102 belong to the group in quarter 1, and 103 only in quarter 2. Unit 104
        // is never added, so its position 1407 must be ignored.
        for (auto [idQv, okres] : {std::pair{101, "1"}, std::pair{102, "1"}, std::pair{103, "2"}})
            testdb::insertRow(b.Baza(), QStringLiteral("QVGRUPS"), {"ID_GRUPY", "ID_QV", "ROK", "OKRES", "OKRES2", "ID_VEK"},
                              {grupa, idQv, "11", QString::fromLatin1(okres), 0, planfx::kIdVek});
        // Members' positions: one told apart from another only by an empty or missing VAL2, a summary,
        // positions the group has already (empty and NULL alike), a member of another period, a
        // unit outside the group and an Rb-50 summary link.
        b.Plan({.podtyp = 1401, .idQv = 101});
        b.Plan({.podtyp = 1402, .val2 = {}, .idQv = 102});
        b.Plan({.podtyp = 1403, .rozdzial = QStringLiteral("80102"), .val2 = QStringLiteral("Zbiorcze"), .ival4 = -1, .idQv = 101});
        b.Plan({.podtyp = 1404, .dzial = QStringLiteral("900"), .rozdzial = QStringLiteral("90001"), .idQv = 102});
        b.Plan({.podtyp = 1405, .dzial = {}, .rozdzial = {}, .idQv = 102});
        b.Plan({.podtyp = 1406, .dzial = QStringLiteral("750"), .rozdzial = QStringLiteral("75011"), .idQv = 103});
        b.Plan({.podtyp = 1407, .dzial = QStringLiteral("754"), .rozdzial = QStringLiteral("75412"), .idQv = 104});
        b.Plan({.podtyp = 1408, .typ = QStringLiteral("RB50"), .val1 = QStringLiteral("85"), .dzial = {}, .rozdzial = {},
                .val3 = QStringLiteral("501"), .ival4 = -1, .idQv = 101});
        b.Plan({.podtyp = 1411, .dzial = QStringLiteral("900"), .rozdzial = QStringLiteral("90001"), .val2 = {}, .idQv = grupa});
        b.Plan({.podtyp = 1412, .dzial = QStringLiteral(""), .rozdzial = QStringLiteral(""), .idQv = grupa});
        b.UstawJednostke(grupa);
        b.UstawPole("REGON", QStringLiteral("123456781"));

        ModulPlanuTestu m;
        // The result is the number of positions added. For Rb-30, 1401 and 1402 merge into one,
        // 1403 is a summary, 1404 and 1405 match the group's 1411 and 1412, and 1406 and 1407 come
        // from units that do not count: 1 remains. A second run finds it present and returns 0.
        QCOMPARE(m->GenerujZbiorcze(QStringLiteral("RB30")), 1);
        QCOMPARE(m->GenerujZbiorcze(QStringLiteral("RB50")), 1);
        QCOMPARE(m->GenerujZbiorcze(QStringLiteral("RB30")), 0);
        QCOMPARE(m->GenerujZbiorcze(QStringLiteral("RB50")), 0);
        // Leaving out 1411 and 1412 returns just the generated rows. The link of 1408 was -1 but
        // its copy has 0, and REGON is the one set in the current state. NULL and empty columns
        // both join as nothing between the bars.
        QSqlQuery q = b.Baza()->exec(QStringLiteral("SELECT TYPSPR, DZIAL, ROZDZIAL, VAL1, VAL3, OKRES2, IVAL4, ID_VEK, REGON, ROK, KWARTAL "
                                                    "FROM QVSPRAWPLAN WHERE ID_QV = ? AND PODTYP NOT IN (1411, 1412) ORDER BY TYPSPR"),
                                     {grupa});
        QStringList dodane;
        while (q.next()) {
            QStringList w;
            for (int i = 0; i < 11; ++i)
                w << q.value(i).toString().trimmed();
            dodane << w.join(u'|');
        }
        QCOMPARE(dodane, (QStringList{"RB30|801|80101|100||0|0|1|123456781|11|1", "RB50|||85|501|0|0|1|123456781|11|1"}));
        // The group's view shows them.
        QCOMPARE(m->tblQVSprawPlanRb30->RecordCount(), 3);
    }
};

TERAVO_TEST_MAIN(TestPlanData, Widgets);
#include "tst_plan_data.moc"
