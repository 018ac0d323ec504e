// The life cycle of report versions on real databases of both storage modes: approval with its
// control code, corrections (with the main report's for a partial report), deletion with every
// table of a version, a failure half way that leaves everything, the undone approval after its
// questions, and the satellites kept in memory (parameters and signatories).

#include "TestMain.h"
#include "LogCapture.h"
#include "RodzinaTestowa.h"
#include "ScriptedResponder.h"

#include "core/errors/Wyjatki.h"
#include "core/users/Uprawnienia.h"
#include "framework/forms/KodKontrolny.h"

#include <QSqlQuery>
#include <QTest>

using magazyn::kIdQv;
using magazyn::kIdVek;

namespace {

const QString kD = QStringLiteral("D");
const QString kRok = QStringLiteral("11");
const QString kOkres = QStringLiteral("1");

// The test family, with the fund-changes hook reporting a number of changed positions.
class RodzinaCyklu : public TdtmSprawQV_Test {
public:
    // AktualizujPozycje returns this as the number of changed positions; the 3 set in
    // fundChangesShowTheirMessageOnce brings up the message. Aktualizacji counts the calls, so a
    // test can also prove that the hook was not used.
    int ZmienionePozycje = 0;
    int Aktualizacji = 0;
    int AktualizujPozycje(const QString&, const QString&, int) override
    {
        ++Aktualizacji;
        return ZmienionePozycje;
    }
};

// A refusal raised by the database when a row of the table is deleted (or inserted).
void Odmawiaj(db::Connection* c, const QString& tabela, const char* zdarzenie)
{
    // The server needs a named exception before the trigger that raises it, SQLite aborts through
    // RAISE. Both triggers are called T_CYKL, so a test can drop either by one name, and only one
    // refusal can stand in a database at a time.
    if (c->isServer()) {
        c->exec(QStringLiteral("CREATE EXCEPTION E_CYKL 'odmowa'"));
        c->exec(QStringLiteral("CREATE TRIGGER T_CYKL FOR %1 BEFORE %2 AS BEGIN EXCEPTION E_CYKL; END")
                    .arg(tabela, QString::fromLatin1(zdarzenie)));
    } else {
        // The markers stand in the other order than in the server's statement, so that arg() takes
        // the table and the event alike in both.
        c->exec(QStringLiteral("CREATE TRIGGER T_CYKL BEFORE %2 ON %1 BEGIN SELECT RAISE(ABORT, 'odmowa'); END")
                    .arg(tabela, QString::fromLatin1(zdarzenie)));
    }
}

// The fixture: the store's database, a user with the rights to edit every report of every unit, and
// the test family's module.
struct Cykl {
    // s must stay ahead of m: members are destroyed in reverse order, so the module goes while the
    // database it works on is still there.
    magazyn::Stanowisko s;
    RodzinaCyklu m;

    explicit Cykl(const QString& engine) : s(engine)
    {
        db::Connection* c = s.modul->DB_QV();
        // Emptying RIGHTS first leaves the user with exactly the three options below, which lets
        // defaultSignatories take one away and see the effect.
        c->exec(QStringLiteral("DELETE FROM RIGHTS"));
        for (const char* opcja : {"Modyfikacja", "Wszystkie sprawozdania", "Wszystkie QV"})
            c->exec(QStringLiteral("INSERT INTO RIGHTS (UserID, Grupa, Opcja, Val1) VALUES ('KOWA', 'Uprawnienia', ?, 'Tak')"),
                    {QString::fromLatin1(opcja)});
        // The first value has to match the UserID of the rows above.
        UstawBiezacegoUzytkownika(QStringLiteral("KOWA"), QStringLiteral("KOWALSKI"));
    }
    // The current user is not part of the fixture and would outlive it, so it is cleared for the
    // test that follows.
    ~Cykl() { UstawBiezacegoUzytkownika({}, {}); }

    // Both helpers read the record on which MemSprawozd stands, so their result depends on the
    // last load, correction or move in that table.
    int Biezacy() const { return m.MemSprawozd->FieldByName(QStringLiteral("IDSPRAW")).AsInteger(); }
    QString Pole(const char* pole) const { return m.MemSprawozd->FieldByName(QString::fromLatin1(pole)).AsString(); }

    // Version 0 of the unit's report (partial number czast) with two rows, dated dataSkw.
    int Wersja0(int czast = 0, const QDate& dataSkw = QDate(2011, 4, 5))
    {
        m.WczytajWersje(kD, czast);
        m.InicjujWersje(kD, kIdVek, kIdQv, kRok, kOkres, 0, 0, czast);
        // The versions are loaded again after InicjujWersje so that the new header is in memory;
        // UstawDate edits the current record and needs it there.
        m.WczytajWersje(kD, czast);
        UstawDate(dataSkw);
        m.MemD2->EmptyTable();
        magazyn::DodajWiersz(m.MemD2, "001", 100.5);
        magazyn::DodajWiersz(m.MemD2, "002", 7);
        m.MemZ2->EmptyTable();
        // A failed save gives 0, which is no valid key, so a caller can test for id > 0.
        if (!m.ZapiszSprawozdanie(kD, true))
            return 0;
        return Biezacy();
    }
    void UstawDate(const QDate& dataSkw)
    {
        // Only the current version gets the date. Post() changes the table in memory;
        // ZapiszNaglowki then takes the headers to the database.
        m.MemSprawozd->Edit();
        m.MemSprawozd->FieldByName(QStringLiteral("DAT_SKW")).SetAsDate(dataSkw);
        m.MemSprawozd->FieldByName(QStringLiteral("NoData")).SetAsString(QStringLiteral("N"));
        m.MemSprawozd->Post();
        m.ZapiszNaglowki();
    }
    bool Zatwierdz(int czast = 0)
    {
        // The version approved is the current one in memory; czast merely says which versions are
        // loaded afterwards, so it has to be the number of the report already loaded. The reload
        // also happens after a refusal.
        const bool ok = m.ZatwierdzBiezace(kD);
        m.WczytajWersje(kD, czast);
        return ok;
    }

    // Version 0 approved, its rows in memory: ready for a correction.
    int Zatwierdzona0()
    {
        const int id = Wersja0();
        if (!Zatwierdz())
            return 0;
        // UtworzKorekteBiezacego writes the rows held in memory, so they are read here once the
        // approval is through.
        m.WczytajSprawozdanie(kD);
        return id;
    }

    QString Stamp(int id) const
    {
        // Read from the database and not from MemSprawozd, so that the two can be compared. A null
        // code gives an empty string.
        return testdb::value(s.Baza(), QStringLiteral("SELECT Stamp FROM QVSPRAWOZD WHERE IDSPRAW = ?"), {id}).toString();
    }
    int Ile(const QString& sql, const QVariantList& wartosci = {}) const { return s.Ile(sql, wartosci); }
    int Wersji(int czast = 0) const
    {
        // A placeholder with WERSJA = -1 is counted as well, which is why deletion still finds 1
        // after the last real version is gone.
        return Ile(QStringLiteral("SELECT COUNT(*) FROM QVSPRAWOZD WHERE TYPSPR = 'D' AND CZAST = ?"), {czast});
    }

    // One row of each satellite of the version: signatories, errors, remarks, parameters, XML and
    // an electronic signature on it.
    void Satelity(int id)
    {
        db::Connection* c = s.Baza();
        c->exec(QStringLiteral("INSERT INTO QVSPRAWOZDPODPISY (IDSPRAW, PRZEWZARZ, SKARBNIK) VALUES (?, 'Jan', 'Anna')"), {id});
        c->exec(QStringLiteral("INSERT INTO QVBLEDY (IDSPRAW, POLE, OPIS) VALUES (?, 'R1', 'błąd')"), {id});
        c->exec(QStringLiteral("INSERT INTO QVUWAGI (IDSPRAW, IDU, UWAGIA1) VALUES (?, 1, 'uwaga')"), {id});
        c->exec(QStringLiteral("INSERT INTO QVSPRAWOZDPARAMS (IDSPRAW, NAZWA, WARTOSC) VALUES (?, 'SUMY_ROZP', '1')"), {id});
        c->exec(QStringLiteral("INSERT INTO QVSPRAWOZDXML (IDSPRAW, TYP) VALUES (?, 'D')"), {id});
        // The key of the XML row is assigned by the database; as the row was just inserted, the
        // highest key of the version is its own, and the signature has to refer to it.
        const int xml =
            testdb::value(c, QStringLiteral("SELECT MAX(ID_SPRAWXML) FROM QVSPRAWOZDXML WHERE IDSPRAW = ?"), {id}).toInt();
        c->exec(QStringLiteral("INSERT INTO QVSPRAWOZDEPODPIS (IDSPRAW, DATA_WAZNOSCI, ID_SPRAWXML, PODPISUJACY) "
                               "VALUES (?, ?, ?, 'Anna')"),
                {id, QDate(2012, 1, 1), xml});
    }
    // Rows of the version in every table that holds its rows, the header included.
    int WierszeWersji(const QString& typ, int id) const
    {
        int ile = Ile(QStringLiteral("SELECT COUNT(*) FROM QVSPRAWOZD WHERE IDSPRAW = ?"), {id});
        // typ picks the tables, not the version: with Z the rows of a D version are counted in the
        // tables of Z, as deletingZEmptiesEveryTable does for its bystander.
        for (const QString& t : TdtmSprawQV::TabeleWersji(typ))
            ile += Ile(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE IDSPRAW = ?").arg(t), {id});
        return ile;
    }
    QVariantList Wskaznik(int czast = 0) const
    {
        QSqlQuery q = s.Baza()->exec(
            QStringLiteral("SELECT IDSPRAW, WERSJA, DAT_SKW FROM QVSPRAWAKT WHERE TYPSPR = 'D' AND CZAST = ?"), {czast});
        // The conversions give int, int and date on both engines, so the list compares with a
        // literal one. No pointer row gives an empty list, on which at() must not be called.
        return q.next() ? QVariantList{q.value(0).toInt(), q.value(1).toInt(), q.value(2).toDate()} : QVariantList{};
    }
};

} // namespace

class TestReportLifecycle : public QObject {
    Q_OBJECT

private slots:
    void approvalWritesDateCodeAndPointer_data() { testdb::addEngineRows(); }
    void approvalWritesDateCodeAndPointer()
    {
        QFETCH(QString, engine);
        TESTDB_SKIP_UNAVAILABLE(engine);
        Cykl c(engine);
        // One answer is enough, as only CofnijZatwierdzenie asks here; the count of 1 at the end
        // shows that neither approval put a question.
        ScriptedResponder odpowiedzi({mrTak});
        const int id = c.Wersja0();
        QVERIFY(id > 0);
        QCOMPARE(c.Stamp(id), QStringLiteral("wersja robocza"));
        // The report date is in the header already, yet the pointer takes it over only on
        // approval.
        QVERIFY(c.Wskaznik().at(2).toDate() != QDate(2011, 4, 5));

        QVERIFY(c.Zatwierdz());
        QCOMPARE(c.m.MemSprawozd->FieldByName(QStringLiteral("DATAZAK")).AsDate(), QDate::currentDate());
        QCOMPARE(c.Wskaznik(), QVariantList({id, 0, QDate(2011, 4, 5)}));
        const QString pierwszy = c.Stamp(id);
        QCOMPARE(c.Pole("Stamp"), pierwszy);
        QString rok, okres, typ;
        // -1 is no version the code could hold here, so a wersja left unfilled would fail the
        // comparison with 0.
        int wersja = -1, idQv = 0;
        QVERIFY(SprawdzKodKontrolny(pierwszy, rok, okres, typ, wersja, idQv));
        QCOMPARE(QVariantList({rok, okres, typ, wersja, idQv}), QVariantList({kRok, kOkres, kD, 0, kIdQv}));

        // Approve, undo, approve: another code of the same data, reading back alike.
        QVERIFY(c.m.CofnijZatwierdzenie(id));
        QVERIFY(c.Zatwierdz());
        const QString drugi = c.Stamp(id);
        QVERIFY(drugi != pierwszy);
        QString rok2, okres2, typ2;
        int wersja2 = -1, idQv2 = 0;
        QVERIFY(SprawdzKodKontrolny(drugi, rok2, okres2, typ2, wersja2, idQv2));
        QCOMPARE(QVariantList({rok2, okres2, typ2, wersja2, idQv2}), QVariantList({rok, okres, typ, wersja, idQv}));
        QCOMPARE(odpowiedzi.count(), 1);

        // A header that is not there: False, reported, nothing written.
        LogCapture log;
        QVERIFY(!c.m.ZatwierdzWersje(kD, id + 1000));
        QVERIFY(log.log().contains(QStringLiteral("TdtmSprawQV.ZatwierdzWersje")));
        QCOMPARE(c.Stamp(id), drugi);
    }

    void corrections_data() { testdb::addEngineRows(); }
    void corrections()
    {
        QFETCH(QString, engine);
        TESTDB_SKIP_UNAVAILABLE(engine);
        Cykl c(engine);
        const int v0 = c.Wersja0();
        // An open version: no correction.
        QCOMPARE(c.m.UtworzKorekteBiezacego(kD), 0);
        QCOMPARE(c.Wersji(), 1);

        QVERIFY(c.Zatwierdz());
        c.m.WczytajSprawozdanie(kD);
        const int v1 = c.m.UtworzKorekteBiezacego(kD);
        QVERIFY(v1 > v0);
        QCOMPARE(c.Biezacy(), v1);
        // A date other than that of version 0 shows later which version the pointer took its date
        // from.
        c.UstawDate(QDate(2011, 4, 20));
        QVERIFY(c.Zatwierdz());

        // Versions 0 and 1 approved: version 2 holds the rows in memory, the pointer at it.
        c.m.MemD2->Last();
        // Row 002 is deleted in memory and never saved to version 1. Version 2 then holds 1 row
        // and version 1 still 2, which proves that a correction is made from memory and not copied
        // from the stored version.
        c.m.MemD2->Delete();
        const int v2 = c.m.UtworzKorekteBiezacego(kD);
        QVERIFY(v2 > v1);
        QCOMPARE(c.Pole("WERSJA"), QStringLiteral("2"));
        QCOMPARE(c.Biezacy(), v2);
        QCOMPARE(c.m.MemSprawozd->RecordCount(), 3);
        // The pointer moves to the correction while it is still open, but keeps the date of 20
        // April from version 1's approval.
        QCOMPARE(c.Wskaznik(), QVariantList({v2, 2, QDate(2011, 4, 20)}));
        QCOMPARE(c.Ile(QStringLiteral("SELECT COUNT(*) FROM QVD2 WHERE IDSPRAW = ? AND PAR = '001'"), {v2}), 1);
        QCOMPARE(c.Ile(QStringLiteral("SELECT COUNT(*) FROM QVD2 WHERE IDSPRAW = ?"), {v2}), 1);
        QCOMPARE(c.Ile(QStringLiteral("SELECT COUNT(*) FROM QVD2 WHERE IDSPRAW = ?"), {v1}), 2);
        QCOMPARE(c.m.Aktualizacji, 0);

        // The corrected version's signatories go to the correction as the entry forms copy them.
        c.s.Baza()->exec(QStringLiteral("INSERT INTO QVSPRAWOZDPODPISY (IDSPRAW, PRZEWZARZ, SKARBNIK) VALUES (?, 'Jan', 'Anna')"),
                         {v1});
        QVERIFY(c.m.QVSprawozdPodpisyWczytaj(v1));
        // -2 stands for the version that is current: the names were read from v1 but are stored
        // under v2.
        QVERIFY(c.m.QVSprawozdPodpisyZapisz(true, -2));
        QCOMPARE(testdb::value(c.s.Baza(), QStringLiteral("SELECT SKARBNIK FROM QVSPRAWOZDPODPISY WHERE IDSPRAW = ?"), {v2})
                     .toString(),
                 QStringLiteral("Anna"));
    }

    // A failure while the correction's rows are written leaves no correction, and the versions in
    // memory are those of the database again.
    void failedCorrectionLeavesNothing_data() { testdb::addEngineRows(); }
    void failedCorrectionLeavesNothing()
    {
        QFETCH(QString, engine);
        TESTDB_SKIP_UNAVAILABLE(engine);
        Cykl c(engine);
        const int v0 = c.Zatwierdzona0();
        QVERIFY(v0 > 0);
        // The trigger comes after version 0 is stored, since Wersja0 inserts into QVD2 too. The
        // correction then fails at its rows, and the counts below show that no new header or moved
        // pointer stays behind.
        Odmawiaj(c.s.Baza(), QStringLiteral("QVD2"), "INSERT");
        LogCapture log;
        QCOMPARE(c.m.UtworzKorekteBiezacego(kD), 0);
        QCOMPARE(c.Wersji(), 1);
        QCOMPARE(c.Wskaznik(), QVariantList({v0, 0, QDate(2011, 4, 5)}));
        QCOMPARE(c.m.MemSprawozd->RecordCount(), 1);
        QCOMPARE(c.Biezacy(), v0);
        // A transaction left open would catch the work of whatever runs next on this connection.
        QVERIFY(!c.s.Baza()->inTransaction());
    }

    void partialReportCorrectsTheMainOne_data() { testdb::addEngineRows(); }
    void partialReportCorrectsTheMainOne()
    {
        QFETCH(QString, engine);
        TESTDB_SKIP_UNAVAILABLE(engine);
        Cykl c(engine);
        const int glowny = c.Wersja0(0);
        // 107.5 is the sum of the two rows, 100.5 + 7; the row is there so that the copy of the
        // main report can be checked in this table as well.
        c.s.Baza()->exec(QStringLiteral("INSERT INTO QVD2SUM (IDSPRAW, ID_QV, ID_VEK, ROK, KWARTAL, DZIAL, ROZDZIAL, STATUS, AR1) "
                                        "VALUES (?, ?, ?, '11', '1', '756', '75621', '1', 107.5)"),
                         {glowny, kIdQv, kIdVek});
        const int czastkowy = c.Wersja0(2);
        QVERIFY(czastkowy > 0);

        // The main version open: only the partial report gets a correction.
        QVERIFY(c.Zatwierdz(2));
        c.m.WczytajSprawozdanie(kD);
        const int korekta2 = c.m.UtworzKorekteBiezacego(kD);
        QVERIFY(korekta2 > 0);
        QCOMPARE(c.Wersji(0), 1);
        QCOMPARE(c.Wersji(2), 2);

        // The main version approved: it gets a correction with a copy of its rows first.
        c.m.WczytajWersje(kD, 0);
        // The versions in memory decide what is approved, so the test switches to the main report,
        // approves it, and switches back to partial report 2 before approving its first
        // correction.
        QVERIFY(c.Zatwierdz(0));
        c.m.WczytajWersje(kD, 2);
        QVERIFY(c.Zatwierdz(2));
        c.m.WczytajSprawozdanie(kD);
        QVERIFY(c.m.UtworzKorekteBiezacego(kD) > 0);
        QCOMPARE(c.Pole("CZAST"), QStringLiteral("2"));
        QCOMPARE(c.Wersji(2), 3);
        QCOMPARE(c.Wersji(0), 2);
        // The call above is only checked for a key above 0; the new main version is found by its
        // pointer.
        const int nowyGlowny = c.Wskaznik(0).at(0).toInt();
        QVERIFY(nowyGlowny != glowny);
        QCOMPARE(c.Wskaznik(0).at(1).toInt(), 1);
        QCOMPARE(c.Ile(QStringLiteral("SELECT COUNT(*) FROM QVD2 WHERE IDSPRAW = ? AND REGON = '123456781'"), {nowyGlowny}), 2);
        QCOMPARE(c.Ile(QStringLiteral("SELECT COUNT(*) FROM QVD2SUM WHERE IDSPRAW = ? AND AR1 = 107.5"), {nowyGlowny}), 1);

        // Only the income and expenditure reports have partial reports.
        QVERIFY_THROWS_EXCEPTION(Exception, c.m.OtworzKorekteGlownego(QStringLiteral("Z"), kIdVek, kIdQv, kRok, kOkres));
    }

    void fundChangesShowTheirMessageOnce()
    {
        Cykl c(QStringLiteral("sqlite"));
        c.s.Baza()->exec(
            QStringLiteral("INSERT INTO QVS_TYPOKR (TYPSPR, OKRES, OKRES2, GMPW, PRZEKAZ, OBOW, PRZEKPUSTE) "
                           "VALUES ('FJ', '1', 0, 'GMPWZ', '1', '1', '1')"));
        const QString fj = QStringLiteral("FJ");
        c.m.WczytajWersje(fj, 0);
        c.m.InicjujWersje(fj, kIdVek, kIdQv, kRok, kOkres, 0, 0, 0);
        c.m.WczytajWersje(fj, 0);
        // Wersja0 and Zatwierdz are bound to type D, so the same steps are written out for FJ:
        // load, create, load again, approve, load.
        QVERIFY(c.m.ZatwierdzBiezace(fj));
        c.m.WczytajWersje(fj, 0);
        c.m.ZmienionePozycje = 3;
        ScriptedResponder odpowiedzi;
        QVERIFY(c.m.UtworzKorekteBiezacego(fj) > 0);
        QCOMPARE(c.m.Aktualizacji, 1);
        QCOMPARE(odpowiedzi.count(), 1);
        QCOMPARE(odpowiedzi.last().tekst, QStringLiteral("Pozycje sprawozdania zmieniły się, należy sprawdzić wprowadzone dane"));
        QCOMPARE(odpowiedzi.last().tytul, QStringLiteral("Uwaga"));
    }

    void deletion_data() { testdb::addEngineRows(); }
    void deletion()
    {
        QFETCH(QString, engine);
        TESTDB_SKIP_UNAVAILABLE(engine);
        Cykl c(engine);
        const int v0 = c.Zatwierdzona0();
        QVERIFY(v0 > 0);
        const int v1 = c.m.UtworzKorekteBiezacego(kD);
        c.UstawDate(QDate(2011, 4, 20));
        QVERIFY(c.Zatwierdz());
        c.Satelity(v1);
        QCOMPARE(c.Wskaznik(), QVariantList({v1, 1, QDate(2011, 4, 20)}));

        // The current correction: version 0 is current again with its report date.
        QVERIFY(c.m.UsunSprawozdanie(v1, 0));
        // Counts the header, the rows and the satellites from Satelity, so a listed table
        // forgotten by the deletion shows up here.
        QCOMPARE(c.WierszeWersji(kD, v1), 0);
        QCOMPARE(c.Wskaznik(), QVariantList({v0, 0, QDate(2011, 4, 5)}));

        // A version that is not current leaves the pointer as it is.
        c.m.WczytajWersje(kD, 0);
        c.m.WczytajSprawozdanie(kD);
        // A fresh correction is needed because v1 is gone; it makes v0 an older version, which is
        // deleted next.
        const int v1b = c.m.UtworzKorekteBiezacego(kD);
        QVERIFY(c.m.UsunSprawozdanie(v0, 0));
        QCOMPARE(c.Wskaznik(), QVariantList({v1b, 1, QDate(2011, 4, 5)}));

        // A sent version, and a version read from the buffer: nothing deleted.
        c.s.Baza()->exec(QStringLiteral("UPDATE QVSPRAWOZD SET DATAWYSLANIA = ? WHERE IDSPRAW = ?"), {QDate(2011, 4, 21), v1b});
        const int przed = c.WierszeWersji(kD, v1b);
        QVERIFY(!c.m.UsunSprawozdanie(v1b, 0));
        // The sending date is cleared again so that the next refusal can come from TrybBufora
        // alone.
        c.s.Baza()->exec(QStringLiteral("UPDATE QVSPRAWOZD SET DATAWYSLANIA = NULL WHERE IDSPRAW = ?"), {v1b});
        c.m.TrybBufora = true;
        QVERIFY(!c.m.UsunSprawozdanie(v1b, 0));
        c.m.TrybBufora = false;
        QVERIFY(!c.m.UsunSprawozdanie(0, 0));
        QCOMPARE(c.WierszeWersji(kD, v1b), przed);

        // The only version: a placeholder with a new key replaces it.
        QVERIFY(c.m.UsunSprawozdanie(v1b, 0));
        QCOMPARE(c.Wersji(), 1);
        const QVariantList wskaznik = c.Wskaznik();
        // The pointer has to name the placeholder and not the deleted v1b; the larger key shows
        // that the old one is not reused.
        QVERIFY(wskaznik.at(0).toInt() > v1b);
        QCOMPARE(wskaznik.at(1).toInt(), -1);
        QCOMPARE(c.Ile(QStringLiteral("SELECT COUNT(*) FROM QVSPRAWOZD WHERE IDSPRAW = ? AND WERSJA = -1"), {wskaznik.at(0)}), 1);
    }

    void deletingZEmptiesEveryTable_data() { testdb::addEngineRows(); }
    void deletingZEmptiesEveryTable()
    {
        QFETCH(QString, engine);
        TESTDB_SKIP_UNAVAILABLE(engine);
        Cykl c(engine);
        const QString z = QStringLiteral("Z");
        const int id = c.m.UtworzWersje(z, kIdVek, kIdQv, kRok, kOkres, 0, 0, false, 0);
        // A D version serves as bystander: it gets rows in the same Z tables under its own key,
        // and they must survive.
        const int inny = c.Wersja0();
        QVERIFY(id > 0);
        const QStringList tabele{"QVZ2", "QVZ2KZ", "QVZ2JEDNOSTKI", "QVZ2PW", "QVZ2KP", "QVZ2ZB"};
        for (const int wersja : {id, inny}) {
            for (const QString& t : tabele)
                c.s.Baza()->exec(QStringLiteral("INSERT INTO %1 (IDSPRAW) VALUES (?)").arg(t), {wersja});
            c.Satelity(wersja);
        }
        // WierszeWersji looks only into the tables of this list, so a table missing from it would
        // go uncounted and its leftover rows unnoticed.
        for (const QString& t : tabele)
            QVERIFY2(TdtmSprawQV::TabeleWersji(z).contains(t), qPrintable(t));
        const int innych = c.WierszeWersji(z, inny);

        // A failure half way (the errors cannot be deleted) deletes nothing.
        const int wszystkie = c.WierszeWersji(z, id);
        // 1 header, 6 rows in the Z tables and 6 satellites make 13.
        QCOMPARE(wszystkie, 1 + int(tabele.size()) + 6);
        Odmawiaj(c.s.Baza(), QStringLiteral("QVBLEDY"), "DELETE");
        {
            LogCapture log;
            QVERIFY(!c.m.UsunSprawozdanie(id, 0));
            QVERIFY(log.log().contains(QStringLiteral("TdtmSprawQV.UsunSprawozdanie")));
        }
        // All 13 rows must still be there, whichever tables were emptied before the refusal at
        // QVBLEDY.
        QCOMPARE(c.WierszeWersji(z, id), wszystkie);
        QVERIFY(!c.s.Baza()->inTransaction());
        // Without this the trigger would refuse the second deletion as well.
        c.s.Baza()->exec(QStringLiteral("DROP TRIGGER T_CYKL"));

        QVERIFY(c.m.UsunSprawozdanie(id, 0));
        QCOMPARE(c.Ile(QStringLiteral("SELECT COUNT(*) FROM QVSPRAWOZD WHERE IDSPRAW = ?"), {id}), 0);
        for (const QString& t : TdtmSprawQV::TabeleWersji(z))
            QCOMPARE(c.Ile(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE IDSPRAW = ?").arg(t), {id}), 0);
        // Another version's rows stay, and the report has its placeholder.
        QCOMPARE(c.WierszeWersji(z, inny), innych);
        QCOMPARE(c.Ile(QStringLiteral("SELECT COUNT(*) FROM QVSPRAWAKT WHERE TYPSPR = 'Z' AND WERSJA = -1")), 1);
    }

    void undoingAnApproval_data() { testdb::addEngineRows(); }
    void undoingAnApproval()
    {
        QFETCH(QString, engine);
        TESTDB_SKIP_UNAVAILABLE(engine);
        Cykl c(engine);
        const int id = c.Wersja0();
        QVERIFY(c.Zatwierdz());
        c.Satelity(id);
        const QString kod = c.Stamp(id);
        // Counts the XML row along with the signature, since undoing removes both: 2 before, 0
        // after.
        const auto podpisow = [&] {
            return c.Ile(QStringLiteral("SELECT COUNT(*) FROM QVSPRAWOZDEPODPIS WHERE IDSPRAW = ?"), {id}) +
                   c.Ile(QStringLiteral("SELECT COUNT(*) FROM QVSPRAWOZDXML WHERE IDSPRAW = ?"), {id});
        };

        QVERIFY(c.m.EPodpisyCzyJest(id));
        // Read from the buffer: refused before any question.
        {
            ScriptedResponder r;
            c.m.TrybBufora = true;
            QVERIFY(!c.m.CofnijZatwierdzenie(id));
            // Reset so that the refusals below come from the answers and not from the buffer.
            c.m.TrybBufora = false;
            QCOMPARE(r.count(), 0);
        }
        // No at the first question, Cancel at the second: nothing changes.
        for (const QList<int>& odpowiedzi : QList<QList<int>>{{mrNie}, {mrTak, mrAnuluj}}) {
            // As many questions as answers: after No the second one is not put at all.
            ScriptedResponder r(odpowiedzi);
            QVERIFY(!c.m.CofnijZatwierdzenie(id));
            QCOMPARE(r.count(), odpowiedzi.size());
            QCOMPARE(c.Stamp(id), kod);
            QCOMPARE(podpisow(), 2);
        }
        ScriptedResponder r({mrTak, mrOK});
        QVERIFY(c.m.CofnijZatwierdzenie(id));
        QCOMPARE(r.asked().at(0).tekst, QStringLiteral("Czy cofnąć zatwierdzenie sprawozdania?"));
        QCOMPARE(r.asked().at(1).tekst, QStringLiteral("Cofnięcie zatwierdzenia spowoduje usunięcie podpisów elektronicznych"));
        QCOMPARE(r.asked().at(1).przyciski, QList<int>({mrOK, mrAnuluj}));
        QCOMPARE(podpisow(), 0);
        QVERIFY(!c.m.EPodpisyCzyJest(id));
        QVERIFY(testdb::value(c.s.Baza(), QStringLiteral("SELECT DATAZAK FROM QVSPRAWOZD WHERE IDSPRAW = ?"), {id}).isNull());
        // The code is emptied and does not go back to the 'wersja robocza' of a version never
        // approved.
        QCOMPARE(c.Stamp(id), QString());
        // The versions reloaded on the same version, the other satellites kept.
        QCOMPARE(c.Biezacy(), id);
        QCOMPARE(c.Pole("DATAZAK"), QString());
        // 1 header, 2 rows in QVD2 and 4 satellites, namely signatories, error, remark and
        // parameter, make 7; the XML and signature rows are gone.
        QCOMPARE(c.WierszeWersji(kD, id), 1 + 2 + 4);
    }

    void parametersOfTheType_data() { testdb::addEngineRows(); }
    void parametersOfTheType()
    {
        QFETCH(QString, engine);
        TESTDB_SKIP_UNAVAILABLE(engine);
        Cykl c(engine);
        const int id = c.Wersja0();
        const QString rb34 = QStringLiteral("RB34");
        // Nothing is stored for this version yet: the one record comes from the parameters that
        // type RB34 has by default, although the version itself is a D report.
        QVERIFY(c.m.WczytajParametry(id, rb34));
        QCOMPARE(c.m.MemSprawozdparams->RecordCount(), 1);
        QCOMPARE(c.m.MemSprawozdparams->FieldByName(QStringLiteral("NAZWA")).AsString(), QStringLiteral("SUMY_ROZP"));
        QCOMPARE(c.m.MemSprawozdparams->FieldByName(QStringLiteral("OPIS")).AsString(), QStringLiteral("sumy według rozporządzenia"));
        c.m.MemSprawozdparams->Edit();
        c.m.MemSprawozdparams->FieldByName(QStringLiteral("WARTOSC")).SetAsString(QStringLiteral("1"));
        c.m.MemSprawozdparams->Post();
        QVERIFY(c.m.ZapiszParametry(id));
        QVERIFY(c.m.WczytajParametry(id, rb34));
        // Still one record: the stored value takes the place of the default and is not added
        // beside it.
        QCOMPARE(c.m.MemSprawozdparams->RecordCount(), 1);
        QCOMPARE(c.m.MemSprawozdparams->FieldByName(QStringLiteral("WARTOSC")).AsString(), QStringLiteral("1"));
        QCOMPARE(c.m.MemSprawozdparams->FieldByName(QStringLiteral("IDSPRAWOZD")).AsInteger(), id);
        QCOMPARE(c.Ile(QStringLiteral("SELECT COUNT(*) FROM QVSPRAWOZDPARAMS WHERE IDSPRAW = ?"), {id}), 1);
        // A type without parameters of its own reads only the stored ones.
        QVERIFY(c.m.WczytajParametry(id, kD));
        QCOMPARE(c.m.MemSprawozdparams->RecordCount(), 1);
    }

    void defaultSignatories_data() { testdb::addEngineRows(); }
    void defaultSignatories()
    {
        QFETCH(QString, engine);
        TESTDB_SKIP_UNAVAILABLE(engine);
        Cykl c(engine);
        // QVDOP spells the column SKARNIK, QVSPRAWOZDPODPISY has SKARBNIK; both must be written as
        // the tables have them.
        const QString dop = QStringLiteral("INSERT INTO QVDOP (ID_QV, ID_VEK, HISTORIA, PRZEWZARZ, SKARNIK, DPOCZ, DKON) "
                                           "VALUES (?, ?, ?, ?, ?, ?, ?)");
        // The first pair is valid to the end of 2010, the second from 1 January 2011, so a report
        // for period 1 of year 11 must take the second.
        c.s.Baza()->exec(dop, {kIdQv, kIdVek, 1, QStringLiteral("Stary"), QStringLiteral("Dawna"), QDate(2000, 1, 1), QDate(2010, 12, 31)});
        c.s.Baza()->exec(dop, {kIdQv, kIdVek, 2, QStringLiteral("Jan Nowak"), QStringLiteral("Anna Kowal"), QDate(2011, 1, 1),
                               QDate(2099, 12, 31)});
        const int id = c.Wersja0();
        const auto zapisane = [&](int wersja) {
            return c.Ile(QStringLiteral("SELECT COUNT(*) FROM QVSPRAWOZDPODPISY WHERE IDSPRAW = ?"), {wersja});
        };
        const auto pamiec = [&](const char* pole) {
            return c.m.MemSprawozdPodpisy->FieldByName(QString::fromLatin1(pole)).AsString();
        };

        // An open version without signatories stores the unit's names valid at the period's end.
        QVERIFY(c.m.QVSprawozdPodpisyWczytaj(-2));
        QCOMPARE(zapisane(id), 1);
        QCOMPARE(QStringList({pamiec("PRZEWZARZ"), pamiec("SKARBNIK")}), QStringList({"Jan Nowak", "Anna Kowal"}));
        QCOMPARE(pamiec("IDSPRAW").toInt(), id);
        // A second load finds the stored row and adds no other.
        QVERIFY(c.m.QVSprawozdPodpisyWczytaj(-2));
        QCOMPARE(zapisane(id), 1);

        // Saved changes; the memory table is closed afterwards.
        c.m.MemSprawozdPodpisy->Edit();
        c.m.MemSprawozdPodpisy->FieldByName(QStringLiteral("SKARBNIK")).SetAsString(QStringLiteral("Ewa Zmiana"));
        c.m.MemSprawozdPodpisy->Post();
        QVERIFY(c.m.QVSprawozdPodpisyZapisz(true, -2));
        QVERIFY(!c.m.MemSprawozdPodpisy->Active());
        // The first save closed the table, so there is nothing to save and the result is false.
        QVERIFY(!c.m.QVSprawozdPodpisyZapisz(true, -2));
        QCOMPARE(testdb::value(c.s.Baza(), QStringLiteral("SELECT SKARBNIK FROM QVSPRAWOZDPODPISY WHERE IDSPRAW = ?"), {id}).toString(),
                 QStringLiteral("Ewa Zmiana"));

        // An approved version: nothing stored on loading, nothing written on saving.
        c.s.Baza()->exec(QStringLiteral("DELETE FROM QVSPRAWOZDPODPISY"));
        QVERIFY(c.Zatwierdz());
        QVERIFY(c.m.QVSprawozdPodpisyWczytaj(-2));
        QCOMPARE(zapisane(id), 0);
        // Loading succeeds with empty names, and there is still a record to edit, as the lines
        // below do.
        QCOMPARE(pamiec("PRZEWZARZ"), QString());
        c.m.MemSprawozdPodpisy->Edit();
        c.m.MemSprawozdPodpisy->FieldByName(QStringLiteral("PRZEWZARZ")).SetAsString(QStringLiteral("Ktoś"));
        c.m.MemSprawozdPodpisy->Post();
        // True although nothing is written, so the result alone does not tell a caller that the
        // names were stored.
        QVERIFY(c.m.QVSprawozdPodpisyZapisz(true, -2));
        QCOMPARE(zapisane(id), 0);

        // Without the right to modify reports: nothing stored for an open version either.
        c.m.WczytajSprawozdanie(kD);
        const int korekta = c.m.UtworzKorekteBiezacego(kD);
        // The correction is open, so the missing right is all that keeps the names from being
        // stored.
        c.s.modul->DB_QV()->exec(QStringLiteral("DELETE FROM RIGHTS WHERE Opcja = 'Modyfikacja'"));
        QVERIFY(c.m.QVSprawozdPodpisyWczytaj(-2));
        QCOMPARE(zapisane(korekta), 0);
    }
};

TERAVO_TEST_MAIN(TestReportLifecycle, Widgets);
#include "tst_report_lifecycle.moc"
