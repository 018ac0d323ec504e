// The report store on real databases of both storage modes: versions and their placeholders, rows
// saved and read back through the test family, a save that fails half-way, the buffer's slices and
// the counted report modules.

#include "TestMain.h"
#include "LogCapture.h"
#include "RodzinaTestowa.h"

#include "core/services/BramkiOkresow.h"
#include "framework/store/UstawTrybBufora.h"
#include "schema/catalogue/Katalog.h"

#include <QRegularExpression>
#include <QSqlQuery>
#include <QTest>

#include <iterator>

using magazyn::kIdQv;
using magazyn::kIdVek;

namespace {

using magazyn::DodajWiersz;

// Gives a field's value as text, so numbers, flags and strings can be compared with one kind of
// literal. The name goes through Latin-1, so it has to be plain ASCII, as the column names used
// here are.
QString Pole(const db::DataSet& ds, const char* nazwa)
{
    return ds.FieldByName(QString::fromLatin1(nazwa)).AsString();
}

// A row of another version in the table: the server plans a nearly empty table by other rules.
void WierszInnejWersji(db::Connection* c, const schema::Tabela& t, int idSpraw)
{
    // IDSPRAW goes in first with the caller's value; the contains test in the loop then skips it,
    // so the insert doesn't name the column twice.
    QStringList kolumny{QStringLiteral("IDSPRAW")};
    QVariantList wartosci{idSpraw};
    for (const schema::Kolumna& k : t.kolumny) {
        // Nullable columns stay null, and generated or defaulted ones are left to the database.
        // What remains are the columns without which the insert would be refused. Names are
        // compared without regard to case, as SQL treats them.
        if (!k.wymagana || k.generowana || !k.domyslna.isEmpty() || kolumny.contains(k.nazwa, Qt::CaseInsensitive))
            continue;
        kolumny << k.nazwa;
        switch (k.typ) {
        case schema::Typ::VarChar:
        case schema::Typ::TakNie:
        // One letter fits a text column of any width, so the lengths in the catalogue need not be
        // looked at.
        case schema::Typ::Memo: wartosci << QStringLiteral("T"); break;
        case schema::Typ::Date: wartosci << QDate(2011, 1, 1); break;
        case schema::Typ::Timestamp: wartosci << QDateTime(QDate(2011, 1, 1), QTime(8, 0)); break;
        case schema::Typ::Time: wartosci << QTime(8, 0); break;
        // Numeric types take 1. A type added to the catalogue that can't hold a number needs its
        // own case above, or the insert gets a value of the wrong kind.
        default: wartosci << 1;
        }
    }
    testdb::insertRow(c, t.nazwa, kolumny, wartosci);
}

// A trigger refusing the insert of a row with paragraph 999: the injected failure of a save.
void OdmowWiersza999(db::Connection* c)
{
    // The two engines need different triggers. Firebird can raise only an exception that exists in
    // the database, so it is created first; SQLite raises from within the trigger. SQLite's ABORT
    // undoes the refused statement alone and leaves the transaction open, so removing the rows
    // inserted before it is left to the save under test.
    if (c->isServer()) {
        c->exec(QStringLiteral("CREATE EXCEPTION E_ODMOWA 'odmowa'"));
        c->exec(QStringLiteral("CREATE TRIGGER T_ODMOWA FOR QVD2 BEFORE INSERT AS BEGIN IF (NEW.PAR = '999') THEN "
                               "EXCEPTION E_ODMOWA; END"));
    } else {
        c->exec(QStringLiteral("CREATE TRIGGER T_ODMOWA BEFORE INSERT ON QVD2 WHEN NEW.PAR = '999' BEGIN "
                               "SELECT RAISE(ABORT, 'odmowa'); END"));
    }
}

} // namespace

// Nearly every test runs once per database engine: its _data slot adds the engine rows, and an
// engine that can't be reached is skipped. A test builds its own workstation and then the report
// module on it, so the module is destroyed before the database it reads.
class TestReportStore : public QObject {
    Q_OBJECT

private slots:
    // Qt Test calls this after each test row, also when a check has failed and the test returned
    // early. A shared report module left behind by such a test would otherwise be found by the
    // next one.
    void cleanup()
    {
        // The module is counted, so one release may only lower the count. Releasing goes on until
        // the global pointer is null.
        while (dtmSprawQV)
            ZwolnijModulSprawozdan();
    }

    void firstOpeningMakesThePlaceholder_data() { testdb::addEngineRows(); }
    // Opens a type for which nothing is stored and checks both halves of what that creates: the
    // header in QVSPRAWOZD and the current-version row in QVSPRAWAKT. It then asks for versions
    // directly, for cases that must give a key above 0 and cases that must give 0.
    void firstOpeningMakesThePlaceholder()
    {
        QFETCH(QString, engine);
        TESTDB_SKIP_UNAVAILABLE(engine);
        LogCapture log;
        magazyn::Stanowisko s(engine);
        s.DodajJednostke(90001, QStringLiteral("11"), QStringLiteral("1"), QStringLiteral("G"), QStringLiteral("M"));
        TdtmSprawQV_Test m;
        // The answer is the number of versions loaded. The database had none, so the 1 is the
        // placeholder that this very call made.
        QCOMPARE(m.WczytajWersje(QStringLiteral("D"), 0), 1);
        QCOMPARE(m.MemSprawozd->FieldByName(QStringLiteral("WERSJA")).AsInteger(), -1);
        for (const auto& [pole, wartosc] : QList<QPair<const char*, QString>>{{"NoData", "T"},
                                                                               {"AutoSum", "T"},
                                                                               {"Stamp", "wersja robocza"},
                                                                               {"ZRODLODAN", "M"},
                                                                               {"WERPROG", "3.10.4"},
                                                                               {"JESTU", ""},
                                                                               {"ZDOPIS", "Edycja"}})
            QCOMPARE(Pole(*m.MemSprawozd, pole), wartosc);
        // The expected date comes from the same period rule that the store uses, not from a
        // literal, so the check holds whatever that rule gives for quarter 1 of 2011.
        QCOMPARE(m.MemSprawozd->FieldByName(QStringLiteral("DAT_SKW")).AsDate(),
                 DomyslnaDataSkwOkresu(QStringLiteral("11"), QStringLiteral("1")).date());
        const int id = m.MemSprawozd->FieldByName(QStringLiteral("IDSPRAW")).AsInteger();
        // The current-version row must exist as soon as the placeholder does, under the same
        // IDSPRAW, with the flags of the report type copied into it.
        QSqlQuery q = s.Baza()->exec(QStringLiteral("SELECT WERSJA, PRZEKAZ, OBOW, PRZEKPUSTE, RODZSPR FROM QVSPRAWAKT WHERE IDSPRAW = ?"),
                                     {id});
        QVERIFY(q.next());
        QCOMPARE(q.value(0).toInt(), -1);
        QCOMPARE(QStringList({q.value(1).toString(), q.value(2).toString(), q.value(3).toString(), q.value(4).toString()}),
                 QStringList({"1", "1", "1", "J"}));

        // A group unit's report; a kind not due (Rb-PDP is due only from communes and cities, the
        // unit's own kind overriding the supervising unit's); a unit missing from the period; a type
        // with subtypes while the list of reports is closed.
        QVERIFY(m.UtworzWersje(QStringLiteral("D"), kIdVek, 90001, QStringLiteral("11"), QStringLiteral("1"), 0, -1, false, 0) > 0);
        QCOMPARE(testdb::value(s.Baza(), QStringLiteral("SELECT RODZSPR FROM QVSPRAWAKT WHERE ID_QV = 90001")).toString(),
                 QStringLiteral("G"));
        s.DodajJednostke(kIdQv, QStringLiteral("11"), QStringLiteral("2"), QStringLiteral("J"), QStringLiteral("P"));
        // The same request is made twice, and only the unit's TYPVEK changes in between. The first
        // answer is 0; with TYPVEK null the unit no longer overrides the supervising unit's kind,
        // and a version is made.
        const auto pdp = [&] {
            return m.UtworzWersje(QStringLiteral("P"), kIdVek, kIdQv, QStringLiteral("11"), QStringLiteral("2"), 0, -1, false, 0);
        };
        QCOMPARE(pdp(), 0);
        s.Baza()->exec(QStringLiteral("UPDATE QVOBS SET TYPVEK = NULL WHERE OKRES = '2'"));
        QVERIFY(pdp() > 0);
        QCOMPARE(m.UtworzWersje(QStringLiteral("D"), kIdVek, 77, QStringLiteral("11"), QStringLiteral("1"), 0, -1, false, 0), 0);
        QCOMPARE(m.UtworzWersje(QStringLiteral("RB30"), kIdVek, kIdQv, QStringLiteral("11"), QStringLiteral("1"), 0, -1, false, 0), 0);
        // An answer of 0 must also mean that nothing was written: no header was left for the
        // missing unit or for the refused type.
        QCOMPARE(s.Ile(QStringLiteral("SELECT COUNT(*) FROM QVSPRAWOZD WHERE ID_QV = 77 OR TYPSPR = 'RB30'")), 0);
        // Every report made here has a single version, so headers and current-version rows come in
        // equal numbers. A header without its pointer, or the reverse, would break the equality.
        QCOMPARE(s.Ile(QStringLiteral("SELECT COUNT(*) FROM QVSPRAWAKT")), s.Ile(QStringLiteral("SELECT COUNT(*) FROM QVSPRAWOZD")));
    }

    void nextVersionsAndHeaders_data() { testdb::addEngineRows(); }
    // Follows one report from placeholder to version 2, then makes the step to version 3 fail. A
    // new version takes the number in the current-version row plus one, and moves that row to
    // itself.
    void nextVersionsAndHeaders()
    {
        QFETCH(QString, engine);
        TESTDB_SKIP_UNAVAILABLE(engine);
        magazyn::Stanowisko s(engine);
        TdtmSprawQV_Test m;
        QCOMPARE(m.WczytajWersje(QStringLiteral("D"), 0), 1);
        // The placeholder first: nothing is written.
        m.MemSprawozd->Edit();
        m.MemSprawozd->FieldByName(QStringLiteral("NoData")).SetAsString(QStringLiteral("N"));
        m.MemSprawozd->Post();
        // Saving a header whose WERSJA is still -1 succeeds but writes nothing, so the changed
        // NoData stays in memory. The count below would be 1 if the placeholder had been updated.
        QVERIFY(m.ZapiszNaglowki());
        QCOMPARE(s.Ile(QStringLiteral("SELECT COUNT(*) FROM QVSPRAWOZD WHERE NoData = 'N'")), 0);
        // The opening's step: the placeholder becomes version 0, and so does the pointer.
        m.MemSprawozd->Edit();
        // Going from -1 to 0 is what makes the header storable. The NoData edited earlier is still
        // in memory and reaches the database with this save.
        m.MemSprawozd->FieldByName(QStringLiteral("WERSJA")).SetAsInteger(0);
        m.MemSprawozd->FieldByName(QStringLiteral("DAT_SKW")).SetAsDate(QDate(2011, 4, 5));
        m.MemSprawozd->Post();
        QVERIFY(m.ZapiszNaglowki());
        QCOMPARE(s.Ile(QStringLiteral("SELECT WERSJA FROM QVSPRAWAKT")), 0);
        QCOMPARE(s.Ile(QStringLiteral("SELECT COUNT(*) FROM QVSPRAWOZD WHERE WERSJA = 0 AND NoData = 'N'")), 1);
        // The current-version row gets the same date as the header, because the versions made next
        // must carry it on; version 2 is checked for it below.
        s.Baza()->exec(QStringLiteral("UPDATE QVSPRAWAKT SET DAT_SKW = ?"), {QDate(2011, 4, 5)});

        // With true, a version is made only when the report has none yet; with false, the next one
        // is made whatever is stored.
        const auto utworz = [&](bool tylkoNowe) {
            return m.UtworzWersje(QStringLiteral("D"), kIdVek, kIdQv, QStringLiteral("11"), QStringLiteral("1"), 0, -1, tylkoNowe, 0);
        };
        // Version 0 is current, so this call makes version 1 and the next one version 2.
        QVERIFY(utworz(false) > 0);
        const int id2 = utworz(false);
        QVERIFY(id2 > 0);
        QSqlQuery q = s.Baza()->exec(QStringLiteral("SELECT WERSJA, DAT_SKW FROM QVSPRAWOZD WHERE IDSPRAW = ?"), {id2});
        QVERIFY(q.next());
        QCOMPARE(q.value(0).toInt(), 2);
        QCOMPARE(q.value(1).toDate(), QDate(2011, 4, 5));
        QCOMPARE(s.Ile(QStringLiteral("SELECT IDSPRAW FROM QVSPRAWAKT")), id2);
        // A current version exists, so the new-only call makes nothing and answers 0. The three
        // headers counted next are versions 0, 1 and 2.
        QCOMPARE(utworz(true), 0);
        QCOMPARE(s.Ile(QStringLiteral("SELECT COUNT(*) FROM QVSPRAWOZD")), 3);

        // A header insert refused (another workstation made version 3 meanwhile: the unique key)
        // leaves the pointer as it was.
        LogCapture log;
        // Only the header is put in, without touching QVSPRAWAKT. The store still sees 2 as
        // current, tries 2 + 1 = 3 and runs into this row.
        s.Baza()->exec(QStringLiteral("INSERT INTO QVSPRAWOZD (ID_QV, ID_VEK, ROK, OKRES, OKRES2, TYPSPR, PODTYP, WERSJA, CZAST) "
                                      "VALUES (?, ?, '11', '1', 0, 'D', 0, 3, 0)"),
                       {kIdQv, kIdVek});
        QCOMPARE(utworz(false), 0);
        QCOMPARE(s.Ile(QStringLiteral("SELECT IDSPRAW FROM QVSPRAWAKT")), id2);
        QCOMPARE(s.Ile(QStringLiteral("SELECT WERSJA FROM QVSPRAWAKT")), 2);
        // Versions 0, 1 and 2 plus the row inserted by hand: the refused call added none.
        QCOMPARE(s.Ile(QStringLiteral("SELECT COUNT(*) FROM QVSPRAWOZD")), 4);
        QVERIFY(log.log().contains(QStringLiteral("TdtmSprawQV.UtworzWersje")));
        // Loading goes by the headers, not by the pointer: all four are read and the cursor stands
        // on version 3, although the pointer still names version 2.
        QCOMPARE(m.WczytajWersje(QStringLiteral("D"), 0), 4);
        QCOMPARE(m.MemSprawozd->FieldByName(QStringLiteral("WERSJA")).AsInteger(), 3);
    }

    void rowsSavedAndReadBack_data() { testdb::addEngineRows(); }
    // Saves rows, a one-row table and remarks, reads the stored columns with plain SQL, then loads
    // everything back through the module. Last comes the refusal to save an approved version.
    void rowsSavedAndReadBack()
    {
        QFETCH(QString, engine);
        TESTDB_SKIP_UNAVAILABLE(engine);
        magazyn::Stanowisko s(engine);
        TdtmSprawQV_Test m;
        QCOMPARE(m.WczytajWersje(QStringLiteral("D"), 0), 1);
        const int id = m.MemSprawozd->FieldByName(QStringLiteral("IDSPRAW")).AsInteger();
        // Nothing stored yet: no rows, and the one-row table holds one empty row.
        QVERIFY(m.WczytajSprawozdanie(QStringLiteral("D")));
        // The two kinds of table differ when nothing is stored: a list stays empty, while the
        // one-row table gets a blank row so that there is always something to edit.
        QCOMPARE(m.MemD2->RecordCount(), 0);
        QCOMPARE(m.MemZ2->RecordCount(), 1);

        DodajWiersz(m.MemD2, "001", 100.50, 20.25, QStringLiteral("uwaga do wiersza"));
        DodajWiersz(m.MemD2, "002", 0.01, 0);
        // The first row gets a false date and year on purpose. The save must overwrite these lead
        // columns with the header's values, so 2000-01-01 and 99 must not reach the database.
        m.MemD2->First();
        m.MemD2->Edit();
        m.MemD2->FieldByName(QStringLiteral("DAT_SKW")).SetAsDate(QDate(2000, 1, 1));
        m.MemD2->FieldByName(QStringLiteral("ROK")).SetAsString(QStringLiteral("99"));
        m.MemD2->Post();
        // The blank row from loading is removed, so the save meets a one-row table with no row and
        // has to write one itself.
        m.MemZ2->EmptyTable();
        m.MemUwagi->Append();
        m.MemUwagi->FieldByName(QStringLiteral("IDU")).SetAsInteger(1);
        m.MemUwagi->FieldByName(QStringLiteral("UWAGIA1")).SetAsString(QStringLiteral("Zażółć gęślą jaźń"));
        m.MemUwagi->Post();
        QVERIFY(m.ZapiszSprawozdanie(QStringLiteral("D"), true));
        // 100.50 + 20.25 + 0.01 + 0, to the grosz.
        QCOMPARE(m.SumaKontrolnaGroszy(), qint64(12076));

        // Sorting by PAR puts row 001 first, the one with the false date and year. The second row
        // is the one without a remark.
        QSqlQuery q = s.Baza()->exec(QStringLiteral("SELECT DAT_SKW, ROK, REGON, KWARTAL, UWAGI FROM QVD2 WHERE IDSPRAW = ? ORDER BY PAR"), {id});
        QVERIFY(q.next());
        QCOMPARE(q.value(0).toDate(), DomyslnaDataSkwOkresu(QStringLiteral("11"), QStringLiteral("1")).date());
        QCOMPARE(q.value(1).toString(), QStringLiteral("11"));
        QCOMPARE(q.value(2).toString(), QStringLiteral("123456781"));
        QCOMPARE(q.value(3).toString(), QStringLiteral("1"));
        QVERIFY(q.next());
        // A row without a remark is stored as null on the server and as a non-null value on the
        // other engine. Code that looks for remarks has to cope with both.
        QCOMPARE(q.value(4).isNull(), s.serwer);
        // The one-row table saved from an empty memory table: one row with the lead only.
        QCOMPARE(s.Ile(QStringLiteral("SELECT COUNT(*) FROM QVZ2 WHERE IDSPRAW = ? AND REGON = '123456781'"), {id}), 1);

        // Memory is emptied before loading, so whatever is checked below can have come only from
        // the database.
        m.MemD2->EmptyTable();
        m.MemUwagi->EmptyTable();
        QVERIFY(m.WczytajSprawozdanie(QStringLiteral("D")));
        QCOMPARE(m.MemD2->RecordCount(), 2);
        QCOMPARE(Pole(*m.MemD2, "PAR"), QStringLiteral("001"));
        QCOMPARE(m.MemD2->FieldByName(QStringLiteral("R1")).AsFloat(), 100.50);
        // JESTU is worked out while loading: U for row 001, which has a remark, and empty for row
        // 002.
        QCOMPARE(Pole(*m.MemD2, "JESTU"), QStringLiteral("U"));
        m.MemD2->Next();
        QCOMPARE(Pole(*m.MemD2, "JESTU"), QString());
        QCOMPARE(m.MemZ2->RecordCount(), 1);
        QCOMPARE(Pole(*m.MemUwagi, "UWAGIA1"), QStringLiteral("Zażółć gęślą jaźń"));

        // Approved: refused before the family is asked, nothing written.
        s.Baza()->exec(QStringLiteral("UPDATE QVSPRAWOZD SET DATAZAK = ? WHERE IDSPRAW = ?"), {QDate(2011, 4, 20), id});
        m.Zapisow = 0;
        // With no rows in memory, a save that went through would delete both stored rows. The
        // count of 2 below shows that it didn't.
        m.MemD2->EmptyTable();
        QVERIFY(!m.ZapiszSprawozdanie(QStringLiteral("D"), false));
        QCOMPARE(m.Zapisow, 0);
        QCOMPARE(s.Ile(QStringLiteral("SELECT COUNT(*) FROM QVD2 WHERE IDSPRAW = ?"), {id}), 2);
    }

    void failedSaveKeepsTheVersion_data() { testdb::addEngineRows(); }
    // Stores one good version, then makes a second save break at its last row. Rows and remarks
    // must come back as the first save left them, so the whole save has to be one transaction.
    void failedSaveKeepsTheVersion()
    {
        QFETCH(QString, engine);
        TESTDB_SKIP_UNAVAILABLE(engine);
        magazyn::Stanowisko s(engine);
        TdtmSprawQV_Test m;
        QCOMPARE(m.WczytajWersje(QStringLiteral("D"), 0), 1);
        const int id = m.MemSprawozd->FieldByName(QStringLiteral("IDSPRAW")).AsInteger();
        DodajWiersz(m.MemD2, "001", 1, 1);
        m.MemUwagi->Append();
        m.MemUwagi->FieldByName(QStringLiteral("UWAGIA1")).SetAsString(QStringLiteral("pierwsza"));
        m.MemUwagi->Post();
        QVERIFY(m.ZapiszSprawozdanie(QStringLiteral("D"), false));
        // The trigger is added after the good save and before the log capture starts, so the log
        // holds only what the failing save reports.
        OdmowWiersza999(s.Baza());

        LogCapture log;
        m.MemD2->EmptyTable();
        m.MemUwagi->EmptyTable();
        // The refused row comes last, behind two acceptable ones. By then the save has work to
        // undo; a failure at the first row would prove less.
        DodajWiersz(m.MemD2, "002", 2, 2);
        DodajWiersz(m.MemD2, "003", 3, 3);
        DodajWiersz(m.MemD2, "999", 4, 4);
        QVERIFY(!m.ZapiszSprawozdanie(QStringLiteral("D"), false));
        QVERIFY(log.log().contains(QStringLiteral("TdtmSprawQV.ZapiszTabele")));
        QCOMPARE(testdb::value(s.Baza(), QStringLiteral("SELECT PAR FROM QVD2 WHERE IDSPRAW = ?"), {id}).toString(), QStringLiteral("001"));
        QCOMPARE(s.Ile(QStringLiteral("SELECT COUNT(*) FROM QVD2 WHERE IDSPRAW = ?"), {id}), 1);
        // The remarks were emptied in memory too, so finding the old one shows that the rollback
        // covers more than the table that failed.
        QCOMPARE(s.Ile(QStringLiteral("SELECT COUNT(*) FROM QVUWAGI WHERE IDSPRAW = ? AND UWAGIA1 = 'pierwsza'"), {id}), 1);
        // A failed save must also end its transaction. Left open, it would swallow the next writes
        // on this connection and could lock others out.
        QVERIFY(!s.Baza()->inTransaction());
    }

    // Placeholders made as one series inside the caller's transaction: the same rows as made one by
    // one, nothing kept after a rollback, and once that transaction has ended the series' statements
    // are not used again (a statement of the ended transaction fails or waits on the server).
    void seriesOfPlaceholders_data() { testdb::addEngineRows(); }
    // Makes placeholders for one unit without a series as the pattern, then for others inside a
    // series. The first block commits; the second rolls back while the series object is still
    // alive.
    void seriesOfPlaceholders()
    {
        QFETCH(QString, engine);
        TESTDB_SKIP_UNAVAILABLE(engine);
        magazyn::Stanowisko s(engine);
        for (int id : {6, 7, 8})
            s.DodajJednostke(id, QStringLiteral("11"), QStringLiteral("1"));
        s.DodajJednostke(90001, QStringLiteral("11"), QStringLiteral("1"), QStringLiteral("G"));
        // A unit of the period listed under another supervising unit owes nothing here.
        s.Baza()->exec(QStringLiteral("UPDATE QVOBS SET ID_VEK = 2 WHERE ID_QV = 7"));
        TdtmSprawQV_Test m;
        const QStringList typy{QStringLiteral("D"), QStringLiteral("NWS"), QStringLiteral("ZN")};
        // Answers one key per type, in the order of the list, so first() is the one for D. By
        // default only missing versions are made.
        auto utworz = [&](int idQv, bool tylkoNowe = true) {
            QList<int> id;
            for (const QString& t : typy)
                id << m.UtworzWersje(t, kIdVek, idQv, QStringLiteral("11"), QStringLiteral("1"), 0, -1, tylkoNowe, 0);
            return id;
        };
        // Joins the pointer rows with their headers, one line of text per report. Unit and IDSPRAW
        // are left out, so the lines of two units can be compared directly; trimming removes the
        // padding of fixed-width columns.
        auto wiersze = [&](int idQv) {
            QStringList out;
            QSqlQuery q = s.Baza()->exec(
                QStringLiteral("SELECT A.TYPSPR, A.WERSJA, A.PRZEKAZ, A.OBOW, A.PRZEKPUSTE, A.RODZSPR, A.DAT_SKW, S.WERSJA, "
                               "S.DATAROZP, S.DAT_SKW, S.NoData, S.AutoSum, S.Stamp, S.ZRODLODAN, S.WERPROG, S.PODTYP, S.CZAST "
                               "FROM QVSPRAWAKT A JOIN QVSPRAWOZD S ON S.IDSPRAW = A.IDSPRAW WHERE A.ID_QV = ? ORDER BY A.TYPSPR"),
                {idQv});
            while (q.next()) {
                QStringList w;
                // The bound is the number of columns selected: 7 from QVSPRAWAKT and 10 from
                // QVSPRAWOZD. A column added to the query needs it raised, or the new column isn't
                // compared.
                for (int i = 0; i < 17; ++i)
                    w << q.value(i).toString().trimmed();
                out << w.join(u'|');
            }
            return out;
        };

        utworz(kIdQv);
        const QStringList jedenPoJednym = wiersze(kIdQv);
        // Three types are asked for but this unit gets two rows, as one of the requests gives no
        // version.
        QCOMPARE(jedenPoJednym.size(), 2);
        {
            // The series is declared after the transaction, so it is destroyed first. Keep this
            // order: its statements belong to that transaction.
            db::Transaction t(s.Baza());
            TdtmSprawQV::SeriaWersji seria(&m);
            QVERIFY(utworz(6).first() > 0);
            // The placeholders just made are not committed yet, but the series must already count
            // them as existing; otherwise a second one would be attempted.
            QCOMPARE(utworz(6), QList<int>({0, 0, 0}));
            QCOMPARE(utworz(7), QList<int>({0, 0, 0}));
            const int grupa = utworz(90001).first();
            QVERIFY(grupa > 0);
            // The next version moves the current-version row inside the series too.
            QVERIFY(m.UtworzWersje(QStringLiteral("D"), kIdVek, 90001, QStringLiteral("11"), QStringLiteral("1"), 0, -1, false, 0) >
                    grupa);
            t.commit();
        }
        QCOMPARE(wiersze(6), jedenPoJednym);
        QCOMPARE(s.Ile(QStringLiteral("SELECT COUNT(*) FROM QVSPRAWAKT WHERE ID_QV = 7")), 0);
        // The group unit's D went from -1 to 0, and its current-version row was moved instead of
        // being doubled.
        QCOMPARE(s.Ile(QStringLiteral("SELECT COUNT(*) FROM QVSPRAWAKT WHERE ID_QV = 90001 AND RODZSPR = 'G' AND WERSJA = 0")), 1);
        // Two placeholders plus version 0 of D.
        QCOMPARE(s.Ile(QStringLiteral("SELECT COUNT(*) FROM QVSPRAWOZD WHERE ID_QV = 90001")), 3);

        {
            // Held by a pointer so that the transaction can be ended while the series lives on; a
            // plain local would outlast it.
            auto t = std::make_unique<db::Transaction>(s.Baza());
            TdtmSprawQV::SeriaWersji seria(&m);
            QVERIFY(utworz(8).first() > 0);
            // Destroyed without a commit, the transaction rolls back, and unit 8's placeholders go
            // with it. The series must forget them as well, or the next call would take them for
            // existing and answer 0.
            t.reset();
            QCOMPARE(s.Ile(QStringLiteral("SELECT COUNT(*) FROM QVSPRAWOZD WHERE ID_QV = 8")), 0);
            // After the rollback each call runs and commits on its own.
            QVERIFY(utworz(8).first() > 0);
            QVERIFY(!s.Baza()->inTransaction());
            QCOMPARE(wiersze(8), jedenPoJednym);
        }
        // One header more than pointers: the group unit's D is the only report here with two
        // versions, and both share one current-version row.
        QCOMPARE(s.Ile(QStringLiteral("SELECT COUNT(*) FROM QVSPRAWAKT")), s.Ile(QStringLiteral("SELECT COUNT(*) FROM QVSPRAWOZD")) - 1);
    }

    void seriesSeesTheCurrentVersionsAsEachCallWould_data() { testdb::addEngineRows(); }
    // Runs one list of calls twice from the same starting state, first in a series and then
    // singly, and compares results and stored rows. A series that remembers current versions must
    // not answer differently from calls that look them up each time.
    void seriesSeesTheCurrentVersionsAsEachCallWould()
    {
        QFETCH(QString, engine);
        TESTDB_SKIP_UNAVAILABLE(engine);
        magazyn::Stanowisko s(engine);
        for (int id : {6, 8})
            s.DodajJednostke(id, QStringLiteral("11"), QStringLiteral("1"));
        // Stored before: unit 6's D at version 2 with its own DAT_SKW, and its D of another period;
        // unit 8's ZN placeholder written with a trailing blank.
        struct Wskaznik {
            int idQv;
            const char* okres;
            const char* typ;
            int wersja;
        };
        // The keys 501 to 503 are made up, with no header behind them. The calls have to work from
        // the current-version rows alone.
        int klucz = 500;
        // Each row sets a trap: a version to continue from, the same type in another period whose
        // 7 must not be picked up, and a type code that matches only if its trailing blank is
        // ignored.
        for (const Wskaznik& w : {Wskaznik{6, "1", "D", 2}, Wskaznik{6, "2", "D", 7}, Wskaznik{8, "1", "ZN ", -1}})
            s.Baza()->exec(QStringLiteral("INSERT INTO QVSPRAWAKT (ID_QV, ID_VEK, ROK, OKRES, OKRES2, TYPSPR, PODTYP, CZAST, WERSJA, "
                                          "IDSPRAW, DAT_SKW) VALUES (?, ?, '11', ?, 0, ?, 0, 0, ?, ?, ?)"),
                           {w.idQv, kIdVek, QString::fromLatin1(w.okres), QString::fromLatin1(w.typ), w.wersja, ++klucz,
                            QDate(2011, 5, 5)});
        TdtmSprawQV_Test m;
        // Units taken in turn and back again, each call new-only or not.
        const struct {
            int idQv;
            const char* typ;
            bool tylkoNowe;
        } wywolania[] = {{6, "D", true},  {6, "D", false},  {6, "D", false},   {8, "ZN", true},
                         {6, "ZN", true}, {8, "D", false},  {6, "ZN", false},  {8, "ZN", false},
                         {8, "D", false}, {6, "D", false},  {6, "NWS", true},  {6, "NWS", true}};
        // Lists the outcome of each call, then the current-version rows, then the headers. New
        // keys are reduced to "nowa", since two runs may draw different IDSPRAW values.
        const auto utworz = [&] {
            QStringList out;
            for (const auto& w : wywolania)
                out << (m.UtworzWersje(QString::fromLatin1(w.typ), kIdVek, w.idQv, QStringLiteral("11"), QStringLiteral("1"), 0, 0,
                                       w.tylkoNowe, 0) > 0
                            ? QStringLiteral("nowa")
                            : QStringLiteral("0"));
            const QString wiersze = QStringLiteral(
                "SELECT A.ID_QV, A.OKRES, A.TYPSPR, A.WERSJA, A.DAT_SKW, A.PRZEKAZ, A.RODZSPR FROM QVSPRAWAKT A ORDER BY 1, 2, 3");
            for (QSqlQuery q = s.Baza()->exec(wiersze); q.next();) {
                QStringList w;
                for (int i = 0; i < 7; ++i)
                    w << q.value(i).toString().trimmed();
                out << w.join(u'|');
            }
            for (QSqlQuery q = s.Baza()->exec(QStringLiteral("SELECT ID_QV, TYPSPR, WERSJA, DAT_SKW FROM QVSPRAWOZD ORDER BY 1, 2, 3"));
                 q.next();)
                out << QStringLiteral("%1|%2|%3|%4").arg(q.value(0).toString(), q.value(1).toString().trimmed(), q.value(2).toString(),
                                                        q.value(3).toString());
            return out;
        };
        QStringList wSerii;
        {
            // This transaction is never committed. Its rollback at the end of the block restores
            // the starting state, without which the second run would find the first one's
            // versions.
            db::Transaction t(s.Baza());
            TdtmSprawQV::SeriaWersji seria(&m);
            wSerii = utworz();
        }
        const QStringList pojedynczo = utworz();
        QCOMPARE(wSerii, pojedynczo);
        // Unit 6's D moved on from its stored version three times, keeping its DAT_SKW; unit 8's ZN
        // placeholder became version 0.
        QCOMPARE(pojedynczo.mid(0, std::size(wywolania)),
                 QStringList({"0", "nowa", "nowa", "0", "nowa", "nowa", "nowa", "nowa", "nowa", "nowa", "nowa", "0"}));
        // The stored version 2 plus three steps gives 5. The period is part of the pattern, so the
        // D of period 2, still at version 7, can't match.
        QCOMPARE(pojedynczo.filter(QStringLiteral("6|1|D|5|2011-05-05|")).size(), 1);
        QCOMPARE(pojedynczo.filter(QRegularExpression(QStringLiteral("^8\\|1\\|ZN\\|0\\|"))).size(), 1);
    }

    void loadersNumberAndBufferSlices_data() { testdb::addEngineRows(); }
    // Reads two tables from the buffer, where several slices share one table and BUF_ID tells them
    // apart, and checks row order, numbering and the remark flag.
    void loadersNumberAndBufferSlices()
    {
        QFETCH(QString, engine);
        TESTDB_SKIP_UNAVAILABLE(engine);
        magazyn::Stanowisko s(engine);
        db::Connection* bufor = s.Bufor({"BUF_QVWS", "BUF_QVUN", "BUF_QVSPRAWOZD"});
        // Slice 7 gets three rows and slice 8 one, under the same IDSPRAW values, so only BUF_ID
        // can separate them.
        for (int bufId : {7, 8})
            for (int i = 0; i < (bufId == 7 ? 3 : 1); ++i) {
                // KOLEJ is written as 3, 2, 1 for slice 7, the reverse of the order expected on
                // reading; rows merely returned as inserted would fail the check.
                bufor->exec(QStringLiteral("INSERT INTO BUF_QVWS (IDSPRAW, KOLEJ, BUF_ID) VALUES (40, ?, ?)"), {3 - i, bufId});
                bufor->exec(QStringLiteral("INSERT INTO BUF_QVUN (IDSPRAW, KOLEJ, UWAGI, BUF_ID) VALUES (41, ?, ?, ?)"),
                            {i, i == 1 ? QVariant(QStringLiteral("tak")) : QVariant(), bufId});
            }
        TdtmSprawQV m;
        db::MemTable ws;
        ws.SetName(QStringLiteral("MemWS"));
        // JESTU and LP are extra fields of the memory table that the buffer table is not given
        // here; the loader fills them in.
        UtworzTabelePamieci(ws, QStringLiteral("QVWS"), {{QStringLiteral("JESTU"), db::FieldType::String, 1},
                                                         {QStringLiteral("LP"), db::FieldType::Integer}});
        db::MemTable un;
        UtworzTabelePamieci(un, QStringLiteral("QVUN"), {{QStringLiteral("JESTU"), db::FieldType::String, 1},
                                                         {QStringLiteral("LP"), db::FieldType::Integer}});
        // Mode and slice must be set before loading, as they decide which tables and which rows
        // are read.
        m.TrybBufora = true;
        m.IdBufora = 7;
        QVERIFY(m.WczytajTabele(40, &ws, QStringLiteral("WS")));
        QVERIFY(m.WczytajTabele(41, &un, QStringLiteral("UN")));
        QVERIFY(!ws.FindField(QStringLiteral("BUF_ID")));
        QList<int> lp, kolej;
        for (ws.First(); !ws.Eof(); ws.Next()) {
            lp << ws.FieldByName(QStringLiteral("LP")).AsInteger();
            kolej << ws.FieldByName(QStringLiteral("KOLEJ")).AsInteger();
        }
        QCOMPARE(lp, QList<int>({1, 2, 3}));
        QCOMPARE(kolej, QList<int>({1, 2, 3}));
        QStringList un2;
        for (un.First(); !un.Eof(); un.Next())
            un2 << QString::number(un.FieldByName(QStringLiteral("LP")).AsInteger()) + Pole(un, "JESTU");
        // UN is numbered from 2, where WS starts at 1. The U marks the middle row, the only one
        // with a remark.
        QCOMPARE(un2, QStringList({"2", "3U", "4"}));
        // The same memory table is loaded again for the other slice. One row, not four, shows that
        // loading replaces the earlier contents.
        m.IdBufora = 8;
        QVERIFY(m.WczytajTabele(40, &ws, QStringLiteral("WS")));
        QCOMPARE(ws.RecordCount(), 1);
        // Another slice's versions are not this one's.
        QCOMPARE(m.WczytajWersjeJednostki(QStringLiteral("ZS"), kIdVek, kIdQv, QStringLiteral("11"), QStringLiteral("4"), 0, 0), 0);
    }

    // On the server a version's rows read in IDD order must come by IDSPRAW: a plan that reads the
    // table along its key in IDD order reads every version stored, longer with every period. The
    // store's reads of every table code, plain and in the buffer, and a version's read of every
    // table that has IDSPRAW and IDD in the order the catalogue gives for it.
    void serverReadsAVersionWithoutWalkingTheKey()
    {
        TESTDB_SKIP_UNAVAILABLE(QStringLiteral("firebird"));
        magazyn::Stanowisko s(QStringLiteral("firebird"));
        // Versions 2 to 11 are filled in, while the statements below ask for version 1. Planning
        // needs no row of that version, only tables that are not nearly empty.
        for (const schema::Tabela& t : schema::Katalog::Biezacy().Tabele())
            if (t.kolumna(QStringLiteral("IDSPRAW")) && t.kolumna(QStringLiteral("IDD")))
                for (int idSpraw = 2; idSpraw < 12; ++idSpraw)
                    WierszInnejWersji(s.Baza(), t, idSpraw);
        TdtmSprawQV m;
        QStringList zapytania;
        // The load statement of every code is taken in both modes, with its parameters replaced by
        // the literal 1 so that it can be planned as plain text.
        for (bool bufor : {false, true}) {
            m.TrybBufora = bufor;
            for (const char* kod : {"F",    "Z",    "ZKZ",  "ZPW", "ZKP", "ZJEDNOSTKI", "ZZB",   "P",     "U",     "NB",    "ZNZ", "N",
                                    "NWS",  "RB30", "RB31", "RB32", "RB33", "RB34",      "RB50",  "RBZZ",  "RBZZDU", "BILJ", "PRBN", "PRBZE",
                                    "PRBZF", "PRBZK", "PRBZP", "ST", "ZS",   "FJ",         "WS",    "UN",    "UZ"})
                zapytania << m.PodajZapytanieWczytania(QString::fromLatin1(kod))
                                 .replace(QStringLiteral(":IDSPRAW"), QStringLiteral("1"))
                                 .replace(QStringLiteral(":BUF_ID"), QStringLiteral("1"));
        }
        for (const schema::Tabela& t : schema::Katalog::Biezacy().Tabele())
            if (t.kolumna(QStringLiteral("IDSPRAW")) && t.kolumna(QStringLiteral("IDD")))
                zapytania << QStringLiteral("SELECT * FROM %1 WHERE IDSPRAW = 1 ORDER BY %2").arg(t.nazwa, schema::PorzadekIdd(t.nazwa));
        const QStringList plany = testdb::serverPlans(s.Baza(), zapytania);
        // Plans and statements are paired by index below, so a missing plan would blame the wrong
        // statement.
        QCOMPARE(plany.size(), zapytania.size());
        const QRegularExpression porzadek(QStringLiteral("ORDER (\\S+)"));
        for (int i = 0; i < plany.size(); ++i) {
            const QRegularExpressionMatch wg = porzadek.match(plany[i]);
            // A Firebird plan names an index after ORDER when rows are fetched along it. No ORDER
            // means the rows are sorted after selection, which is fine; otherwise the index name
            // must contain IDSPR. The PLAN prefix makes an empty or failed answer count as an
            // error.
            QVERIFY2(plany[i].startsWith(QLatin1String("PLAN")) && (!wg.hasMatch() || wg.captured(1).contains(QLatin1String("IDSPR"))),
                     qPrintable(zapytania[i] + QStringLiteral(": ") + plany[i]));
        }
    }

    // Checks the counting of module holders, how dtmSprawAkt follows them, and which registered
    // family answers for a type.
    void countedModules()
    {
        // Two objects of a local type give two independent holders, as two report families would
        // have.
        struct Rodzina {
            TModulRodziny<TdtmSprawQV> pary;
        } a, b;
        magazyn::Stanowisko s(QStringLiteral("sqlite"));
        QVERIFY(a.pary.Utworz(QStringLiteral("a")));
        // The second request raises the count and must not make another module, so two releases
        // are needed below.
        QVERIFY(a.pary.Utworz(QStringLiteral("a")));
        QVERIFY(b.pary.Utworz(QStringLiteral("b")));
        // The module created last becomes the current one.
        QCOMPARE(dtmSprawAkt.data(), b.pary.Instancja());
        // Still used by its second caller: it stays.
        QVERIFY(a.pary.Zwolnij(QStringLiteral("a")));
        QVERIFY(a.pary.Instancja());
        QVERIFY(a.pary.Zwolnij(QStringLiteral("a")));
        QVERIFY(!a.pary.Instancja());
        // Freeing a module that isn't current must leave dtmSprawAkt alone.
        QCOMPARE(dtmSprawAkt.data(), b.pary.Instancja());
        QVERIFY(b.pary.Zwolnij(QStringLiteral("b")));
        QVERIFY(!dtmSprawAkt);

        QVERIFY(UtworzModulSprawozdan());
        QCOMPARE(dtmSprawAkt.data(), dtmSprawQV);
        // Goes through the global function rather than the object, to show that the setting
        // reaches the shared module.
        UstawTrybBufora(true);
        QVERIFY(dtmSprawQV->TrybBufora);
        QVERIFY(ZwolnijModulSprawozdan());
        QVERIFY(!dtmSprawQV && !dtmSprawAkt);

        int wywolan = 0;
        ZarejestrujRodzine({KolejnoscRodziny::RB, [](const QString& t) { return t.startsWith(QLatin1String("RB")); },
                            [&](const QString&) { return ++wywolan > 0; }, {}});
        // Overlaps with the family above: RB30 fits both tests. DW answers for it although RB was
        // registered first, so registration order alone doesn't give the earlier entry precedence.
        ZarejestrujRodzine({KolejnoscRodziny::DW, [](const QString& t) { return t.startsWith(QLatin1String("R")) || t == "D"; },
                            {}, {}});
        QCOMPARE(RodzinaTypu(QStringLiteral("RB30"))->Kolejnosc, KolejnoscRodziny::DW);
        WyrejestrujRodzine(KolejnoscRodziny::DW);
        // With DW gone, RB30 falls to the RB family, whose callback raises the counter to 1 and
        // answers true.
        QVERIFY(RodzinaTypu(QStringLiteral("RB30"))->Utworz(QStringLiteral("RB30")));
        QCOMPARE(wywolan, 1);
        QVERIFY(!RodzinaTypu(QStringLiteral("D")));
        // The registry outlives this test, and the RB callback holds a reference to the local
        // counter. Left registered, it would later be called with a dangling reference.
        WyrejestrujRodzine(KolejnoscRodziny::RB);
    }
};

// The .moc include has to stay below: the Q_OBJECT class stands in a source file, and without its
// generated code the program wouldn't link.
TERAVO_TEST_MAIN(TestReportStore, Widgets);
#include "tst_report_store.moc"
