// The Rb-28NWS data module on real databases of both storage modes: the chapter and section sums,
// saving the rows with the remark record in one transaction, and the group report of a group unit.

#include "TestMain.h"
#include "LogCapture.h"
#include "ScriptedResponder.h"
#include "WierszeNWS.h"
#include "../framework/RodzinaTestowa.h"

#include "reports/income_expenditure/RejestracjaDochodowWydatkow.h"
#include "reports/income_expenditure/dmSprawQV_NWS.h"

#include "framework/store/ModulySprawozdan.h"

#include "platform/db/datasets/MemTable.h"

#include <QTest>

namespace nwsmodtest {

using magazyn::kIdQv;
using magazyn::kIdVek;

// Every version, row and save in these tests shares this year, period and type. Wersja and the row
// writer store them and the save passes them on, so changing one here moves the stored data and
// the lookups together.
const QString kRok = QStringLiteral("11");
const QString kOkres = QStringLiteral("1");
const QString kNws = QStringLiteral("NWS");

// An NWS version of a unit with its header and, when current, its pointer; the key it got.
int Wersja(magazyn::Stanowisko& s, int idQv, bool biezaca = true, int wersja = 0)
{
    // No IDSPRAW is given, so the database assigns the key. DATAZAK is left out too, which keeps
    // the version open for saving until a test sets that date.
    testdb::insertRow(s.Baza(), QStringLiteral("QVSPRAWOZD"),
                      {"ID_QV", "ID_VEK", "ROK", "OKRES", "OKRES2", "TYPSPR", "PODTYP", "WERSJA", "DAT_SKW", "CZAST", "NoData"},
                      {idQv, kIdVek, kRok, kOkres, 0, kNws, 0, wersja, QDate(2011, 4, 10), 0, QStringLiteral("N")});
    // MAX picks the row just inserted, which relies on the assigned keys growing. The filter on
    // unit and type keeps versions of other units out.
    const int id = testdb::value(s.Baza(), QStringLiteral("SELECT MAX(IDSPRAW) FROM QVSPRAWOZD WHERE ID_QV = ? AND TYPSPR = ?"),
                                 {idQv, kNws})
                       .toInt();
    // The QVSPRAWAKT row is what makes a version current. Without it the version and its rows are
    // stored all the same, but the group report must pass over them.
    if (biezaca)
        testdb::insertRow(s.Baza(), QStringLiteral("QVSPRAWAKT"),
                          {"ID_QV", "ID_VEK", "ROK", "OKRES", "OKRES2", "TYPSPR", "PODTYP", "WERSJA", "IDSPRAW", "CZAST"},
                          {idQv, kIdVek, kRok, kOkres, 0, kNws, 0, wersja, id, 0});
    return id;
}

// Writes straight into the database, past the module, so a test can set up stored rows without
// relying on the save it checks. The overload taking the module goes through the real save
// instead.
void Zapisz(magazyn::Stanowisko& s, int idSpraw, int idQv, const char* dzial, const char* rozdzial, const char* par, double r1,
            double r4)
{
    testdb::insertRow(s.Baza(), QStringLiteral("QVNWS"),
                      {"IDSPRAW", "ID_QV", "ID_VEK", "ROK", "KWARTAL", "DZIAL", "ROZDZIAL", "PAR", "PAR4", "R1", "R4"},
                      {idSpraw, idQv, kIdVek, kRok, kOkres, dzial, rozdzial, par, QStringLiteral("0"), r1, r4});
}

// Adds a row in memory only; it reaches QVNWS when the module saves. The table must already be
// open, by a load or by Open.
void Dopisz(db::MemTable* m, const char* dzial, const char* rozdzial, const char* par, double r1, double r4,
            const QString& uwagi = QString())
{
    m->Append();
    m->FieldByName(QStringLiteral("DZIAL")).SetAsString(QString::fromLatin1(dzial));
    m->FieldByName(QStringLiteral("ROZDZIAL")).SetAsString(QString::fromLatin1(rozdzial));
    m->FieldByName(QStringLiteral("PAR")).SetAsString(QString::fromLatin1(par));
    // The fourth digit is fixed at 0, so paragraph 401 counts as 4010 in a chapter's control
    // number.
    m->FieldByName(QStringLiteral("PAR4")).SetAsString(QStringLiteral("0"));
    m->FieldByName(QStringLiteral("R1")).SetAsFloat(r1);
    m->FieldByName(QStringLiteral("R4")).SetAsFloat(r4);
    // With no remark the field is not touched at all, so after a save and a load only rows given a
    // text should carry the U mark in JESTU.
    if (!uwagi.isEmpty())
        m->FieldByName(QStringLiteral("UWAGI")).SetAsString(uwagi);
    m->Post();
}

// Leaves exactly one remark record, whatever the table held before, so a second call replaces the
// text and does not add to it.
void UstawUwage(db::MemTable* u, const QString& tekst)
{
    if (!u->Active())
        u->Open();
    u->EmptyTable();
    u->Append();
    u->FieldByName(QStringLiteral("IDU")).SetAsInteger(1);
    u->FieldByName(QStringLiteral("UWAGIA1")).SetAsString(tekst);
    u->Post();
}

// A trigger refusing every insert into the remark table.
void OdmowUwag(db::Connection* c)
{
    // Firebird triggers raise a named exception, which has to exist before the trigger that uses
    // it. SQLite raises the error inline; its ABORT undoes the failing statement but keeps the
    // transaction open, so rows written earlier in it go away only if the module rolls back.
    if (c->isServer()) {
        c->exec(QStringLiteral("CREATE EXCEPTION E_ODMOWA 'odmowa'"));
        c->exec(QStringLiteral("CREATE TRIGGER T_ODMOWA FOR QVUWAGI BEFORE INSERT AS BEGIN EXCEPTION E_ODMOWA; END"));
    } else {
        c->exec(QStringLiteral("CREATE TRIGGER T_ODMOWA BEFORE INSERT ON QVUWAGI BEGIN SELECT RAISE(ABORT, 'odmowa'); END"));
    }
}

using nwstest::WierszeKwot;

// Saves what the module holds in memory under the shared key. With suma set the module also works
// out the control sum that SumaKontrolnaGroszy returns.
bool Zapisz(TdtmSprawQV_NWS* m, int idSpraw, bool suma = false)
{
    return m->ZapiszPozycje(kNws, idSpraw, kIdVek, kIdQv, kRok, kOkres, 0, suma);
}

// Each test builds its own database, but the module is reached through the global dtmSprawQV_NWS
// and outlives the test. A test therefore loads or fills the tables it needs before checking them.
class TestNwsModule : public QObject {
    Q_OBJECT

private slots:
    // Registration has to come first, as RodzinaTypu looks the family up by its type code.
    void initTestCase() { ZarejestrujDochodyWydatki(); }

    // The family stays for the run: one module for every opening, no release.
    void registeredWithoutRelease()
    {
        magazyn::Stanowisko s(QStringLiteral("sqlite"));
        const RodzinaSprawozdan* r = RodzinaTypu(kNws);
        QVERIFY(r);
        QCOMPARE(int(r->Kolejnosc), int(KolejnoscRodziny::NWS));
        QVERIFY(!r->Zwolnij);
        // The module is created once through the family and once directly; the pointer must be the
        // same both times, and dtmSprawAkt must point to it as well.
        QVERIFY(r->Utworz(kNws));
        TdtmSprawQV_NWS* pierwszy = dtmSprawQV_NWS;
        QVERIFY(pierwszy);
        QVERIFY(UtworzModulNWS());
        QCOMPARE(dtmSprawQV_NWS.data(), pierwszy);
        QCOMPARE(dtmSprawAkt.data(), static_cast<TdtmSprawQV*>(pierwszy));
        QCOMPARE(pierwszy->PodajZrodlo(kNws), pierwszy->SrcNWS);
        // The module accepts only its own type, so loading "W" must be refused.
        QVERIFY(!pierwszy->WczytajPozycje(QStringLiteral("W"), 1));
    }

    // Chapters and sections are rebuilt from the rows alone: a chapter whose rows were deleted
    // leaves no sum row behind.
    void chapterAndSectionSums()
    {
        magazyn::Stanowisko s(QStringLiteral("sqlite"));
        QVERIFY(UtworzModulNWS());
        TdtmSprawQV_NWS* m = dtmSprawQV_NWS;
        const int id = Wersja(s, kIdQv);
        // The version has no rows yet. Loading it must still succeed, and it leaves an open, empty
        // table for the rows below.
        QVERIFY(m->WczytajPozycje(kNws, id));
        Dopisz(m->MemNWS, "801", "80101", "401", 100, 90);
        Dopisz(m->MemNWS, "801", "80102", "401", 30, 20);
        Dopisz(m->MemNWS, "801", "80102", "X1", 20, 20);   // not a number: counts 0 in the control number
        Dopisz(m->MemNWS, "852", "85219", "430", 0.10, 0.20);
        Dopisz(m->MemNWS, "852", "85219", "430", 0.20, 0.10);   // the same classification twice is kept
        // Moves off the last appended row, 852/85219, so the check on ROZDZIAL below shows that
        // the recount leaves the cursor where it was.
        m->MemNWS->First();
        m->PrzeliczSumy();
        QCOMPARE(m->MemNWS->RecordCount(), 5);
        QCOMPARE(m->MemNWS->FieldByName(QStringLiteral("ROZDZIAL")).AsString(), QStringLiteral("80101"));
        // Section 801 adds up three rows: 100 + 30 + 20 = 150 and 90 + 20 + 20 = 130. In 852, 0.10
        // + 0.20 must come out as 0.3 in spite of binary fractions.
        QCOMPARE(WierszeKwot(m->MemNWS_Dzial), (QStringList{"801 150 130", "852 0.3 0.3"}));
        // The chapter sums are linked to the rows as a detail table and show only the chapter of
        // the current row. Cutting the link makes all of them visible to the comparison.
        m->MemNWS_S->SetMasterSource(nullptr, QString(), QString());
        // 801 + 80101 + 4010; 801 + 80102 + 4010; 852 + 85219 + 2 * 4300.
        QCOMPARE(WierszeKwot(m->MemNWS_S),
                 (QStringList{"801/80101/84912 100 90", "801/80102/84913 50 40", "852/85219/94671 0.3 0.3"}));

        // The link is put back before the rows change, so the second recount runs with the tables
        // joined as in normal use.
        m->MemNWS_S->SetMasterSource(m->MemNWS, QStringLiteral("DZIAL;ROZDZIAL"), QStringLiteral("DZIAL;ROZDZIAL"));
        while (m->MemNWS->Locate(QStringLiteral("ROZDZIAL"), QStringLiteral("80102")))
            m->MemNWS->Delete();
        m->PrzeliczSumy();
        m->MemNWS_S->SetMasterSource(nullptr, QString(), QString());
        QCOMPARE(WierszeKwot(m->MemNWS_S), (QStringList{"801/80101/84912 100 90", "852/85219/94671 0.3 0.3"}));
        QCOMPARE(WierszeKwot(m->MemNWS_Dzial), (QStringList{"801 100 90", "852 0.3 0.3"}));
    }

    void saving_data() { testdb::addEngineRows(); }
    void saving()
    {
        QFETCH(QString, engine);
        // Must stand before the database is built, since an engine that is not available could not
        // be opened.
        TESTDB_SKIP_UNAVAILABLE(engine);
        LogCapture log;
        magazyn::Stanowisko s(engine);
        ScriptedResponder odp;
        QVERIFY(UtworzModulNWS());
        TdtmSprawQV_NWS* m = dtmSprawQV_NWS;
        const int id = Wersja(s, kIdQv);
        QVERIFY(m->WczytajPozycje(kNws, id));
        Dopisz(m->MemNWS, "801", "80101", "401", 100.10, 90.20, QStringLiteral("uwaga wiersza"));
        Dopisz(m->MemNWS, "801", "80101", "401", 1, 2);
        UstawUwage(m->MemUwagi, QStringLiteral("pierwsza"));
        QVERIFY(Zapisz(m, id, true));
        // The sum is counted in grosze over R1 and R4 of both rows: 100.10 + 90.20 + 1 + 2 =
        // 193.30, which is 19330.
        QCOMPARE(m->SumaKontrolnaGroszy(), qint64(10010 + 9020 + 100 + 200));
        // The rows were appended without a REGON or a year, so finding them by both shows that the
        // save fills these columns in.
        QCOMPARE(s.Ile(QStringLiteral("SELECT COUNT(*) FROM QVNWS WHERE IDSPRAW = ? AND REGON = '123456781' AND ROK = ?"), {id, kRok}), 2);
        QCOMPARE(s.Ile(QStringLiteral("SELECT COUNT(*) FROM QVUWAGI WHERE IDSPRAW = ? AND TYPSPR = 'NWS' AND REGON = '123456781' "
                                      "AND KWARTAL = ? AND UWAGIA1 = 'pierwsza'"),
                       {id, kOkres}),
                 1);

        // Loaded again: both doubled rows unchanged, the remark marked, the remark record back.
        QVERIFY(m->WczytajPozycje(kNws, id));
        QCOMPARE(m->MemNWS->RecordCount(), 2);
        QStringList pary, znaki;
        for (m->MemNWS->First(); !m->MemNWS->Eof(); m->MemNWS->Next()) {
            pary << m->MemNWS->FieldByName(QStringLiteral("PAR")).AsString();
            znaki << m->MemNWS->FieldByName(QStringLiteral("JESTU")).AsString();
        }
        QCOMPARE(pary, (QStringList{"401", "401"}));
        // Both rows have the same classification, so their order after loading is not relied on.
        // Sorted, the empty mark comes before U.
        znaki.sort();
        QCOMPARE(znaki, (QStringList{"", "U"}));
        QCOMPARE(m->MemUwagi->RecordCount(), 1);

        // A failure while the remark record is written leaves the rows and the remark as stored.
        OdmowUwag(s.Baza());
        Dopisz(m->MemNWS, "852", "85219", "430", 5, 5);
        UstawUwage(m->MemUwagi, QStringLiteral("druga"));
        QVERIFY(!Zapisz(m, id, true));
        // The sum of the earlier successful save must not survive a failed one.
        QCOMPARE(m->SumaKontrolnaGroszy(), qint64(0));
        // Still two rows, not three: the new 852 row was undone along with the refused remark.
        QCOMPARE(s.Ile(QStringLiteral("SELECT COUNT(*) FROM QVNWS WHERE IDSPRAW = ?"), {id}), 2);
        QCOMPARE(s.Ile(QStringLiteral("SELECT COUNT(*) FROM QVNWS WHERE DZIAL = '852'")), 0);
        QCOMPARE(s.Ile(QStringLiteral("SELECT COUNT(*) FROM QVUWAGI WHERE IDSPRAW = ? AND UWAGIA1 = 'pierwsza'"), {id}), 1);
        QVERIFY(odp.count() >= 1);

        // An empty remark table writes no remark record and leaves the stored one.
        m->MemUwagi->EmptyTable();
        // The refusing trigger is still in place, so this save can succeed only if it inserts
        // nothing into QVUWAGI. The 852 row from the failed save is still in memory, which makes
        // three stored rows.
        QVERIFY(Zapisz(m, id));
        QCOMPARE(s.Ile(QStringLiteral("SELECT COUNT(*) FROM QVNWS WHERE IDSPRAW = ?"), {id}), 3);
        QCOMPARE(s.Ile(QStringLiteral("SELECT COUNT(*) FROM QVUWAGI WHERE IDSPRAW = ? AND UWAGIA1 = 'pierwsza'"), {id}), 1);

        // Another type or an approved version writes nothing.
        QVERIFY(!m->ZapiszPozycje(QStringLiteral("W"), id, kIdVek, kIdQv, kRok, kOkres, 0, false));
        s.Baza()->exec(QStringLiteral("UPDATE QVSPRAWOZD SET DATAZAK = ? WHERE IDSPRAW = ?"), {QDate(2011, 4, 20), id});
        // With the table emptied, a save that went through would remove the stored rows. Finding
        // all three afterwards shows that the approved version was left alone.
        m->MemNWS->EmptyTable();
        QVERIFY(!Zapisz(m, id));
        QCOMPARE(s.Ile(QStringLiteral("SELECT COUNT(*) FROM QVNWS WHERE IDSPRAW = ?"), {id}), 3);
    }

    // The members QVGRUPS lists for this period, their current versions only; equal classifications
    // are summed to the grosz.
    void groupReport_data() { testdb::addEngineRows(); }
    void groupReport()
    {
        QFETCH(QString, engine);
        TESTDB_SKIP_UNAVAILABLE(engine);
        LogCapture log;
        magazyn::Stanowisko s(engine);
        ScriptedResponder odp;
        const int grupa = 90001;
        s.DodajJednostke(grupa, kRok, kOkres, QStringLiteral("G"));
        // LiczZbiorcze takes no unit, so the group is chosen by making it the unit of the current
        // record in the main table.
        db::MemTable& mm = *s.modul->MemMain();
        mm.Edit();
        mm.FieldByName(QStringLiteral("ID_QV")).SetAsInteger(grupa);
        mm.Post();
        // Membership is stored per period, so a unit can belong to the group in one period and not
        // in another.
        auto czlonek = [&](int idQv, const QString& okresCzlonkostwa) {
            s.Baza()->exec(QStringLiteral("INSERT INTO QVGRUPS (ID_GRUPY, ID_QV, ROK, OKRES, OKRES2, ID_VEK) VALUES (?, ?, ?, ?, 0, ?)"),
                           {grupa, idQv, kRok, okresCzlonkostwa, kIdVek});
        };
        QVERIFY(UtworzModulNWS());
        TdtmSprawQV_NWS* m = dtmSprawQV_NWS;
        // No member yet: an empty report.
        if (!m->MemNWS->Active())
            m->MemNWS->Open();
        // A row left in memory beforehand shows that the report clears the table; having no
        // members counts as success, not as a failure.
        Dopisz(m->MemNWS, "750", "75023", "401", 1, 1);
        QVERIFY(m->LiczZbiorcze());
        QCOMPARE(m->MemNWS->RecordCount(), 0);

        czlonek(1001, kOkres);
        czlonek(1002, kOkres);
        czlonek(1003, QStringLiteral("2"));   // a member of another period only
        const int wersja1001 = Wersja(s, 1001);
        Zapisz(s, wersja1001, 1001, "801", "80101", "401", 0.10, 0.05);
        Zapisz(s, Wersja(s, 1002), 1002, "801", "80101", "401", 0.20, 0.05);
        Zapisz(s, Wersja(s, 1002, false, 1), 1002, "801", "80101", "401", 1000, 1000);   // not the current version
        Zapisz(s, wersja1001, 1001, "852", "85219", "430", 7, 3);
        // This version is current and lies in the reported period, so only the membership in
        // period 2 keeps its 500 out of the sums.
        Zapisz(s, Wersja(s, 1003), 1003, "801", "80101", "401", 500, 500);
        // For 801/80101/401 the two members give 0.10 + 0.20 = 0.30 and 0.05 + 0.05 = 0.10. Taking
        // in the older version or unit 1003 would add 1000 or 500.
        QVERIFY(m->LiczZbiorcze());
        QCOMPARE(m->MemNWS->RecordCount(), 2);
        QStringList w;
        for (m->MemNWS->First(); !m->MemNWS->Eof(); m->MemNWS->Next())
            w << QStringLiteral("%1/%2/%3 %4 %5")
                     .arg(m->MemNWS->FieldByName(QStringLiteral("DZIAL")).AsString(),
                          m->MemNWS->FieldByName(QStringLiteral("ROZDZIAL")).AsString(),
                          m->MemNWS->FieldByName(QStringLiteral("PAR")).AsString())
                     .arg(m->MemNWS->FieldByName(QStringLiteral("R1")).AsFloat())
                     .arg(m->MemNWS->FieldByName(QStringLiteral("R4")).AsFloat());
        QCOMPARE(w, (QStringList{"801/80101/401 0.3 0.1", "852/85219/430 7 3"}));
        // The group report stays in memory; nothing is stored under the group's key until it is
        // saved.
        QCOMPARE(s.Ile(QStringLiteral("SELECT COUNT(*) FROM QVNWS WHERE ID_QV = ?"), {grupa}), 0);
        QCOMPARE(odp.count(), 0);

        // A failure is reported and the group's own stored rows come back.
        const int wlasna = Wersja(s, grupa);
        Zapisz(s, wlasna, grupa, "750", "75023", "401", 4, 4);
        // The group's own version is loaded before the failure, so there is a stored state for the
        // module to return to.
        QVERIFY(m->WczytajWersje(kNws, 0) > 0);
        // Without the membership table the query for the members fails in both storage modes.
        s.Baza()->exec(QStringLiteral("DROP TABLE QVGRUPS"));
        QVERIFY(!m->LiczZbiorcze());
        QVERIFY(odp.count() >= 1);
        // One row of section 750 means the stored report is back, neither an empty table nor the
        // two summed rows of the previous run.
        QCOMPARE(m->MemNWS->RecordCount(), 1);
        QCOMPARE(m->MemNWS->FieldByName(QStringLiteral("DZIAL")).AsString(), QStringLiteral("750"));
    }
};

} // namespace nwsmodtest

using nwsmodtest::TestNwsModule;
// The test class is declared in this source file with Q_OBJECT, so the moc output has to be
// included at the end for it to link.
TERAVO_TEST_MAIN(TestNwsModule, Widgets);
#include "tst_nws_module.moc"
