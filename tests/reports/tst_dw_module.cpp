// The Rb-27S/Rb-28S data module on real databases of both storage modes: chapter sums and control
// numbers, doubled classifications on load, saving in one transaction, partial reports and their
// merge, and the group report of a group unit.

#include "TestMain.h"
#include "LogCapture.h"
#include "ScriptedResponder.h"
#include "../framework/RodzinaTestowa.h"

#include "core/errors/Wyjatki.h"
#include "core/services/Okresy.h"
#include "reports/income_expenditure/RejestracjaDochodowWydatkow.h"
#include "reports/income_expenditure/dmSprawQV_DW.h"
#include "framework/export/uXlsxSprawozdania.h"
#include "framework/store/SeriaOstatnichWersji.h"

#include "platform/db/datasets/SqlQuery.h"

#include <QSqlQuery>
#include <QTest>

using magazyn::kIdQv;
using magazyn::kIdVek;

namespace {

// Year and period that the helpers below write into their rows. The year is a two-digit string, so
// an earlier year in a test is "10". The period goes into OKRES of the version tables and into
// KWARTAL of the position tables.
const QString kRok = QStringLiteral("11");
const QString kOkres = QStringLiteral("1");

// A version of a report with its header and, when current, its pointer; the key it got.
int Wersja(magazyn::Stanowisko& s, int idQv, const QString& typ, int czast, int wersja = 0, bool zatwierdzona = false,
           bool biezaca = true, const QString& okres = kOkres)
{
    // DATAZAK is what makes a version approved: it stays NULL for an open one. OKRES2 and PODTYP
    // are fixed at 0 here, so a test that needs another subtype has to insert its own row.
    testdb::insertRow(s.Baza(), QStringLiteral("QVSPRAWOZD"),
                      {"ID_QV", "ID_VEK", "ROK", "OKRES", "OKRES2", "TYPSPR", "PODTYP", "WERSJA", "DAT_SKW", "DATAZAK", "CZAST", "NoData"},
                      {idQv, kIdVek, kRok, okres, 0, typ, 0, wersja, QDate(2011, 4, 10),
                       zatwierdzona ? QVariant(QDate(2011, 4, 12)) : QVariant(), czast, QStringLiteral("N")});
    // The new key is read back as the highest IDSPRAW of this unit, type and partial number. That
    // relies on keys growing with each insert. The version number is not part of the condition, so
    // when two versions of one report are made in turn each call still gets its own key.
    const int id = testdb::value(s.Baza(),
                                 QStringLiteral("SELECT MAX(IDSPRAW) FROM QVSPRAWOZD WHERE ID_QV = ? AND TYPSPR = ? AND CZAST = ?"),
                                 {idQv, typ, czast})
                       .toInt();
    // QVSPRAWAKT points at the version that counts as current. Passing biezaca as false leaves the
    // pointer on an older version, which lets a test have a higher version number than the one
    // pointed at.
    if (biezaca)
        testdb::insertRow(s.Baza(), QStringLiteral("QVSPRAWAKT"),
                          {"ID_QV", "ID_VEK", "ROK", "OKRES", "OKRES2", "TYPSPR", "PODTYP", "WERSJA", "IDSPRAW", "CZAST"},
                          {idQv, kIdVek, kRok, okres, 0, typ, 0, wersja, id, czast});
    return id;
}

// One stored position row. The defaults form a complete classification, 750/75023/801, so a test
// sets only the fields it is about. Two untouched objects written to the same version are
// therefore duplicates of each other. Status "0" is a position and "1" a total.
struct Wiersz {
    QString dzial = QStringLiteral("750");
    QString rozdzial = QStringLiteral("75023");
    QString par = QStringLiteral("801");
    QString par4;
    double r1 = 0;
    QString status = QStringLiteral("0");
    QString uwagi;
    QString kodGrpar;
};

// Writes the row straight into the table with SQL, past the module and its checks. That is how the
// tests get states the module refuses to save, such as a doubled classification. R1 and R4 are
// always given a value here, so a row with NULL amounts needs its own insert.
void Zapisz(magazyn::Stanowisko& s, const QString& tabela, int idSpraw, int idQv, const Wiersz& w)
{
    QStringList kolumny{"IDSPRAW", "ID_QV", "ID_VEK", "ROK", "KWARTAL", "DZIAL", "ROZDZIAL", "STATUS", "PAR", "PAR4", "R1", "R4"};
    QVariantList wartosci{idSpraw, idQv, kIdVek, kRok, kOkres, w.dzial, w.rozdzial, w.status, w.par, w.par4, w.r1, 0.0};
    // An empty remark leaves the column out of the insert altogether, so the row gets whatever the
    // table gives by default.
    if (!w.uwagi.isEmpty()) {
        kolumny << QStringLiteral("UWAGI");
        wartosci << w.uwagi;
    }
    // KOD_GRPAR is written for the expenditure table alone. Setting kodGrpar on a row meant for
    // another table has no effect.
    if (tabela == QLatin1String("QVW2")) {
        kolumny << QStringLiteral("KOD_GRPAR");
        wartosci << w.kodGrpar;
    }
    testdb::insertRow(s.Baza(), tabela, kolumny, wartosci);
}

// A position row typed into the memory table (amounts other than R1 zero).
void Dopisz(db::MemTable* m, const char* dzial, const char* rozdzial, const char* par, const char* par4, double r1)
{
    // The row counts for the table only after Post. On a table of the module this is also where a
    // classification already present is refused, so the fields have to be filled in between Append
    // and Post.
    m->Append();
    m->FieldByName(QStringLiteral("DZIAL")).SetAsString(QString::fromLatin1(dzial));
    m->FieldByName(QStringLiteral("ROZDZIAL")).SetAsString(QString::fromLatin1(rozdzial));
    m->FieldByName(QStringLiteral("STATUS")).SetAsString(QStringLiteral("0"));
    m->FieldByName(QStringLiteral("PAR")).SetAsString(QString::fromLatin1(par));
    m->FieldByName(QStringLiteral("PAR4")).SetAsString(QString::fromLatin1(par4));
    m->FieldByName(QStringLiteral("R1")).SetAsFloat(r1);
    m->Post();
}

QStringList Paragrafy(db::MemTable* m)
{
    // Values are read by index, so the current row does not move and the chapter table that
    // follows it stays where the test left it. Sorting makes the comparison independent of the row
    // order.
    QStringList p;
    for (int i = 0; i < m->RecordCount(); ++i)
        p << m->valueAt(i, m->fieldIndex(QStringLiteral("PAR"))).toString();
    p.sort();
    return p;
}

// Saves through the module, with the fixture's own unit, year and period. It differs from the
// other overload by its first argument: this one runs the checks and the transaction under test,
// the other writes a single row with SQL.
bool Zapisz(TdtmSprawQV_DW* m, const QString& typ, int idSpraw, bool suma = false)
{
    return m->ZapiszPozycje(typ, idSpraw, kIdVek, kIdQv, kRok, kOkres, 0, suma);
}

// A trigger refusing the insert of a total row: the save fails after it deleted the old rows.
void OdmowSumy(db::Connection* c)
{
    // The two engines refuse a row in different ways. The server needs a named exception, created
    // before the trigger that raises it; SQLite aborts the statement from inside the trigger.
    // Position rows with status '0' pass in both, so the failure comes only when a total is
    // inserted.
    if (c->isServer()) {
        c->exec(QStringLiteral("CREATE EXCEPTION E_ODMOWA 'odmowa'"));
        c->exec(QStringLiteral("CREATE TRIGGER T_ODMOWA FOR QVD2 BEFORE INSERT AS BEGIN IF (NEW.STATUS = '1') THEN "
                               "EXCEPTION E_ODMOWA; END"));
    } else {
        c->exec(QStringLiteral("CREATE TRIGGER T_ODMOWA BEFORE INSERT ON QVD2 WHEN NEW.STATUS = '1' BEGIN "
                               "SELECT RAISE(ABORT, 'odmowa'); END"));
    }
}

// A partial report needs two rows: its entry in the dictionary, which gives the name "Filia n",
// and its assignment to the unit. Both date ranges include 2011, so the partials are valid in the
// period of the tests.
void PrzypiszCzastkowe(magazyn::Stanowisko& s, int idQv, const QList<int>& czastki)
{
    for (int c : czastki) {
        s.Baza()->exec(QStringLiteral("INSERT INTO S_SPRCZAST (CZAST, NAZWA, DPOCZ, DKON, KOD) VALUES (?, ?, ?, ?, ?)"),
                       {c, QStringLiteral("Filia %1").arg(c), QDate(2000, 1, 1), QDate(2080, 12, 31), QStringLiteral("F%1").arg(c)});
        testdb::insertRow(s.Baza(), QStringLiteral("SPRCZAST_QV"), {"CZAST", "ID_QV", "DPOCZ", "DKON"},
                          {c, idQv, QDate(2010, 1, 1), QDate(2080, 12, 31)});
    }
}


// What a load of a unit's current version left: the result, the header's current record, the
// rows and chapters in their order and as stored, each value with its type, and the unit's name.
QString StanPoWczytaniu(TdtmSprawQV_DW* m, int idQv, bool wynik)
{
    // The first line is the unit and the result as 0 or 1, for example "2012 1". The checks at the
    // end of the walk test rely on this form.
    QStringList out{QStringLiteral("%1 %2").arg(idQv).arg(wynik)};
    // Turns one record into a line of NAME=type:value fields. The type is written out so that a
    // NULL double and a NULL string, or a number and its text, do not compare as equal. A value
    // without a type shows "-".
    const auto rekord = [&out](const db::DataSet& t, int r) {
        QStringList w;
        for (int k = 0; k < t.FieldCount(); ++k) {
            const QVariant v = t.valueAt(r, k);
            w << t.Fields(k).FieldName() + u'=' + QString::fromLatin1(v.metaType().name() ? v.metaType().name() : "-") + u':' +
                     (v.isNull() ? QStringLiteral("NULL") : v.toString());
        }
        out << w.join(u'|');
    };
    // After a failed open the tables are not looked at, so such a unit adds just its result line
    // and its name. RecNo counts from 1 and valueAt from 0, hence the minus one.
    if (wynik) {
        rekord(*m->MemSprawozd, m->MemSprawozd->RecNo() - 1);
        for (db::MemTable* t : {m->MemW2, m->MemW2Sum}) {
            for (int r = 0; r < t->RecordCount(); ++r)
                rekord(*t, r);
            out << QStringLiteral("--");
        }
    }
    QString nazwa;
    // The name is asked for whether or not a version was opened, because a unit without a report
    // has a name too and the walk has to deliver the same one.
    m->NazwaJednostki(idQv, nazwa);
    out << nazwa;
    return out.join(u'\n');
}
} // namespace

// Qt Test runs each private slot as a test, once per row of the matching _data slot. Most tests
// build a fresh Stanowisko and then the module on top of it, and talk to the module through the
// global dtmSprawQV_DW.
class TestDwModule : public QObject {
    Q_OBJECT

private slots:
    // The report family is registered once for the whole run, before the first test asks for a
    // type or creates a module.
    void initTestCase() { ZarejestrujDochodyWydatki(); }
    // Runs after each test row, including one that a failed check left early, so no module is
    // carried into the next test. It repeats until the global pointer is null. The local
    // Stanowisko of the test has already been destroyed by then.
    void cleanup()
    {
        while (dtmSprawQV_DW)
            ZwolnijModulDW();
    }

    void registeredForBothTypes()
    {
        for (const char* typ : {"D", "W"}) {
            const RodzinaSprawozdan* r = RodzinaTypu(QString::fromLatin1(typ));
            QVERIFY(r);
            QCOMPARE(int(r->Kolejnosc), int(KolejnoscRodziny::DW));
        }
        // Type "N" may be unregistered in this program or belong to another family. Both are
        // accepted, as long as it does not fall to this one.
        QVERIFY(!RodzinaTypu(QStringLiteral("N")) || RodzinaTypu(QStringLiteral("N"))->Kolejnosc != KolejnoscRodziny::DW);
        // A text that is not a report type must end in an exception and not in a table name, since
        // it would otherwise become part of an SQL statement.
        QVERIFY_THROWS_EXCEPTION(Exception, TabelaDW2(QStringLiteral("D2; DROP")));
    }

    // A refused post asks the data set's post-error handler: the error passes, the post is dropped
    // quietly (the record stays in edit), or it is tried again with the record as the handler left it.
    void postErrorHandler_data()
    {
        // Each row gives the action the handler returns, whether Post throws, how many records the
        // table then holds and the state it is left in. Only the retry gets the second record in,
        // so it alone ends with two records and in Browse.
        QTest::addColumn<int>("akcja");
        QTest::addColumn<bool>("wyjatek");
        QTest::addColumn<int>("wierszy");
        QTest::addColumn<int>("stan");
        QTest::newRow("fail") << int(db::PostErrorAction::Fail) << true << 1 << int(db::DataSetState::Insert);
        QTest::newRow("abort") << int(db::PostErrorAction::Abort) << false << 1 << int(db::DataSetState::Insert);
        QTest::newRow("retry") << int(db::PostErrorAction::Retry) << false << 2 << int(db::DataSetState::Browse);
    }
    void postErrorHandler()
    {
        QFETCH(int, akcja);
        QFETCH(bool, wyjatek);
        QFETCH(int, wierszy);
        QFETCH(int, stan);
        db::MemTable t;
        t.AddField(QStringLiteral("KOD"), db::FieldType::String, 5);
        // The unique index is what refuses the second record, as both are posted with KOD "A". The
        // table stands alone, so no database or module is needed.
        t.AddIndex(QStringLiteral("Kod"), QStringLiteral("KOD"), db::UniqueIndex);
        t.CreateTable();
        int pytan = 0;
        t.OnPostError = [&](db::DataSet& ds, const db::Error& e) {
            ++pytan;
            // QCOMPARE leaves with a plain return when it fails, which would not compile in a
            // handler that returns an action. The inner lambda returns nothing and gives the macro
            // a place to return from.
            [&] { QCOMPARE(e.message(), QStringLiteral("Duplicate index value. Operation aborted.")); }();
            // The code is changed to "B" for all three actions, but it matters just for the retry,
            // where the record is then unique and goes in.
            ds.FieldByName(QStringLiteral("KOD")).SetAsString(QStringLiteral("B"));
            return db::PostErrorAction(akcja);
        };
        for (int i = 0; i < 2; ++i) {
            t.Append();
            t.FieldByName(QStringLiteral("KOD")).SetAsString(QStringLiteral("A"));
            if (i == 1 && wyjatek)
                QVERIFY_THROWS_EXCEPTION(db::KeyViolation, t.Post());
            else
                t.Post();
        }
        // One question in total: the first record raises none, and the retried post with "B"
        // succeeds, so the handler is not asked again.
        QCOMPARE(pytan, 1);
        QCOMPARE(t.RecordCount(), wierszy);
        QCOMPARE(int(t.State()), stan);
    }

    // The control number counts the fourth digit from 2004 on; sums add grosze exactly.
    void chapterSums_data()
    {
        QTest::addColumn<QString>("rok");
        QTest::addColumn<QString>("kontrolna");
        // Chapter 75023 holds paragraphs 010 and 020 with fourth digit 1. With the digit, 020 and
        // 1 are read together as 201: 750 + 75023 + 10 + 201 = 75984. Without it the sum is 750 +
        // 75023 + 10 + 20 = 75803.
        QTest::newRow("2011") << "11" << "75984";
        QTest::newRow("2003") << "03" << "75803";
    }
    void chapterSums()
    {
        QFETCH(QString, rok);
        QFETCH(QString, kontrolna);
        magazyn::Stanowisko s(QStringLiteral("sqlite"));
        db::MemTable& mm = *s.modul->MemMain();
        // The year has to be in MemMain before the module is created and the sums are computed,
        // since it decides whether the fourth digit counts.
        mm.Edit();
        mm.FieldByName(QStringLiteral("ROK")).SetAsString(rok);
        mm.Post();
        QVERIFY(UtworzModulDW());
        TdtmSprawQV_DW* m = dtmSprawQV_DW;
        QCOMPARE(dtmSprawAkt.data(), m);
        Dopisz(m->MemD2, "750", "75023", "010", "", 0.10);
        Dopisz(m->MemD2, "750", "75023", "020", "1", 0.20);
        Dopisz(m->MemD2, "801", "80101", "075", "0", 5);
        m->PrzeliczRozdzialyD();
        // MemD2Sum shows the chapter of the current MemD2 row, so the cursor is placed before
        // reading it. The first row lies in 75023, and Last below moves the view on to 80101.
        m->MemD2->First();
        QCOMPARE(m->MemD2Sum->RecordCount(), 1);   // the chapter of the current row
        // After a recount the computed pair APAR and AR1 and the pair PAR and R1 hold the same
        // values. The range check in the saving test later changes R1 alone.
        QCOMPARE(m->MemD2Sum->FieldByName(QStringLiteral("APAR")).AsString(), kontrolna);
        QCOMPARE(m->MemD2Sum->FieldByName(QStringLiteral("PAR")).AsString(), kontrolna);
        QCOMPARE(m->MemD2Sum->FieldByName(QStringLiteral("AR1")).AsFloat(), 0.3);
        QCOMPARE(m->MemD2Sum->FieldByName(QStringLiteral("R1")).AsFloat(), 0.3);
        m->MemD2->Last();
        QCOMPARE(m->MemD2Sum->FieldByName(QStringLiteral("ROZDZIAL")).AsString(), QStringLiteral("80101"));
    }

    void expenditureChapterSumsCarryR14()
    {
        magazyn::Stanowisko s(QStringLiteral("sqlite"));
        QVERIFY(UtworzModulDW());
        TdtmSprawQV_DW* m = dtmSprawQV_DW;
        // The amount also picks the paragraph: 0.10 goes to 401 and 0.20 to 411. Two rows with one
        // paragraph would be a doubled classification and could not both be posted.
        for (double r14 : {0.10, 0.20}) {
            m->MemW2->Append();
            m->MemW2->FieldByName(QStringLiteral("DZIAL")).SetAsString(QStringLiteral("801"));
            m->MemW2->FieldByName(QStringLiteral("ROZDZIAL")).SetAsString(QStringLiteral("80101"));
            m->MemW2->FieldByName(QStringLiteral("PAR")).SetAsString(r14 < 0.15 ? QStringLiteral("401") : QStringLiteral("411"));
            m->MemW2->FieldByName(QStringLiteral("R14")).SetAsFloat(r14);
            m->MemW2->FieldByName(QStringLiteral("R12U")).SetAsFloat(r14);
            m->MemW2->Post();
        }
        m->PrzeliczRozdzialyW();
        QCOMPARE(m->MemW2Sum->FieldByName(QStringLiteral("AR14")).AsFloat(), 0.3);
        QCOMPARE(m->MemW2Sum->FieldByName(QStringLiteral("AR12U")).AsFloat(), 0.3);
        // No fourth digit was entered, so the paragraphs count as three-digit numbers: 801 + 80101
        // + 401 + 411 = 81714.
        QCOMPARE(m->MemW2Sum->FieldByName(QStringLiteral("APAR")).AsString(), QString::number(801 + 80101 + 401 + 411));
    }

    // Three copies of 801 in one chapter: suffixes, no control count, refused save, stored rows kept.
    void doubledClassificationOnLoad_data() { testdb::addEngineRows(); }
    // Follows one doubled version through its whole life: load with suffixes, refused save,
    // refused correction, accepted correction, and a save that goes through. Each step needs the
    // state left by the one before it, so the order cannot be changed.
    void doubledClassificationOnLoad()
    {
        QFETCH(QString, engine);
        TESTDB_SKIP_UNAVAILABLE(engine);
        LogCapture log;
        magazyn::Stanowisko s(engine);
        // Stands in for the user, so messages do not block the test and their text can be read
        // back through last() and count().
        ScriptedResponder odp;
        const int id = Wersja(s, kIdQv, QStringLiteral("D"), 0);
        // The rows differ only in amount. They are written with SQL because the module's own table
        // would refuse the second one.
        for (double r1 : {1.0, 2.0, 3.0}) {
            Wiersz w;
            w.r1 = r1;
            Zapisz(s, QStringLiteral("QVD2"), id, kIdQv, w);
        }
        QVERIFY(UtworzModulDW());
        TdtmSprawQV_DW* m = dtmSprawQV_DW;
        QVERIFY(m->WczytajPozycje(QStringLiteral("D"), id));
        QVERIFY(m->PodwojnaKlasyfikacja);
        QCOMPARE(m->TrybPowtorzen, short(1));
        // The first copy keeps its paragraph and the later ones get _1 and _2. This makes them
        // unique in memory while the stored rows still all say 801.
        QCOMPARE(Paragrafy(m->MemD2), QStringList({"801", "801_1", "801_2"}));
        m->PrzeliczRozdzialyD();
        // The paragraph is counted once and the suffixed copies add nothing: 750 + 75023 + 801 =
        // 76574. Counting each copy would give 78176.
        QCOMPARE(m->MemD2Sum->FieldByName(QStringLiteral("APAR")).AsString(), QString::number(750 + 75023 + 801));

        QString dzial, rozdzial, par;
        QVERIFY(m->PodwojonyWiersz(QStringLiteral("D"), &dzial, &rozdzial, &par));
        QCOMPARE(QStringList({dzial, rozdzial, par}), QStringList({"750", "75023", "801_1"}));
        QVERIFY(!Zapisz(m, QStringLiteral("D"), id));
        // All three rows still hold the plain 801, so the refused save neither deleted them nor
        // wrote a suffix to the database.
        QCOMPARE(s.Ile(QStringLiteral("SELECT COUNT(*) FROM QVD2 WHERE IDSPRAW = ? AND PAR = '801'"), {id}), 3);

        // Posting a suffixed row back onto its original is refused with the message, the row stays in edit.
        QVERIFY(m->MemD2->Locate(QStringLiteral("PAR"), QStringLiteral("801_1")));
        m->MemD2->Edit();
        m->MemD2->FieldByName(QStringLiteral("PAR")).SetAsString(QStringLiteral("801"));
        // The refused post leaves the record open for editing, which is why the corrected
        // paragraph 802 is entered below without another Edit.
        QVERIFY_THROWS_EXCEPTION(EAbort, m->MemD2->Post());
        QCOMPARE(odp.last().tekst, QStringLiteral("Taka klasyfikacja budżetowa już jest wprowadzona!"));
        QCOMPARE(m->MemD2->State(), db::DataSetState::Edit);
        m->MemD2->FieldByName(QStringLiteral("PAR")).SetAsString(QStringLiteral("802"));
        m->MemD2->Post();
        // With one copy renamed and the other deleted no suffix is left, and that is what the save
        // was waiting for. The chapters are recounted first so that they match the two remaining
        // rows.
        QVERIFY(m->MemD2->Locate(QStringLiteral("PAR"), QStringLiteral("801_2")));
        m->MemD2->Delete();
        m->PrzeliczRozdzialyD();
        QVERIFY(Zapisz(m, QStringLiteral("D"), id));
        // Counting status '0' leaves out the chapter totals that the save puts into the same
        // table.
        QCOMPARE(s.Ile(QStringLiteral("SELECT COUNT(*) FROM QVD2 WHERE IDSPRAW = ? AND STATUS = '0'"), {id}), 2);
    }

    // Doubled grouped expenditure rows get no suffix: the load fails, and nothing is saved over them.
    void doubledGroupedRowsFailTheLoad_data() { testdb::addEngineRows(); }
    void doubledGroupedRowsFailTheLoad()
    {
        QFETCH(QString, engine);
        TESTDB_SKIP_UNAVAILABLE(engine);
        LogCapture log;
        magazyn::Stanowisko s(engine);
        ScriptedResponder odp;
        const int id = Wersja(s, kIdQv, QStringLiteral("W"), 0);
        // Both rows carry the same group code G1 and the same classification, so they are
        // duplicates even with the group taken into account.
        for (int i = 0; i < 2; ++i) {
            Wiersz w;
            w.dzial = QStringLiteral("801");
            w.rozdzial = QStringLiteral("80101");
            w.par = QStringLiteral("401");
            w.kodGrpar = QStringLiteral("G1");
            Zapisz(s, QStringLiteral("QVW2"), id, kIdQv, w);
        }
        QVERIFY(UtworzModulDW());
        TdtmSprawQV_DW* m = dtmSprawQV_DW;
        QVERIFY(!m->WczytajPozycje(QStringLiteral("W"), id));
        QCOMPARE(m->MemW2->RecordCount(), 0);
        QVERIFY(odp.count() >= 1);
        // The failed load left the memory table empty. Saving it would replace the two stored rows
        // with nothing, so the save has to be refused.
        QVERIFY(!Zapisz(m, QStringLiteral("W"), id));
        QCOMPARE(s.Ile(QStringLiteral("SELECT COUNT(*) FROM QVW2 WHERE IDSPRAW = ?"), {id}), 2);
    }

    void saving_data() { testdb::addEngineRows(); }
    void saving()
    {
        QFETCH(QString, engine);
        TESTDB_SKIP_UNAVAILABLE(engine);
        LogCapture log;
        magazyn::Stanowisko s(engine);
        ScriptedResponder odp;
        const int id = Wersja(s, kIdQv, QStringLiteral("D"), 0);
        QVERIFY(UtworzModulDW());
        TdtmSprawQV_DW* m = dtmSprawQV_DW;
        // The version has no rows yet but is still loaded before anything is typed in. After a
        // failed load a save is refused, as the grouped rows test shows.
        QVERIFY(m->WczytajPozycje(QStringLiteral("D"), id));
        Dopisz(m->MemD2, "750", "75023", "010", "", 0.10);
        Dopisz(m->MemD2, "750", "75023", "020", "1", 0.20);
        Dopisz(m->MemD2, "801", "80101", "075", "0", 7);
        m->PrzeliczRozdzialyD();
        m->MemD2->First();   // the grid shows the first chapter only
        QVERIFY(Zapisz(m, QStringLiteral("D"), id, true));
        // Totals go to two places: a status '1' row in QVD2 and a row in QVD2SUM. Two chapters
        // were entered, so each table gets two, whichever chapter the grid was showing.
        QCOMPARE(s.Ile(QStringLiteral("SELECT COUNT(*) FROM QVD2 WHERE IDSPRAW = ? AND STATUS = '1'"), {id}), 2);
        QCOMPARE(s.Ile(QStringLiteral("SELECT COUNT(*) FROM QVD2SUM WHERE IDSPRAW = ? AND STATUS = '1'"), {id}), 2);
        // The comparison is made in SQL without tolerance. Adding 0.1 and 0.2 as plain doubles
        // gives 0.30000000000000004, which would not equal 0.3 where amounts are stored as
        // doubles.
        QCOMPARE(s.Ile(QStringLiteral("SELECT COUNT(*) FROM QVD2SUM WHERE IDSPRAW = ? AND AR1 = 0.3 AND APAR = '75984'"), {id}), 1);
        QCOMPARE(s.Ile(QStringLiteral("SELECT COUNT(*) FROM QVD2 WHERE IDSPRAW = ? AND STATUS = '1' AND R1 = 0.3 AND PAR = '75984'"), {id}),
                 1);
        // Three positions and two totals make five rows, each stamped with the unit's REGON.
        QCOMPARE(s.Ile(QStringLiteral("SELECT COUNT(*) FROM QVD2 WHERE IDSPRAW = ? AND REGON = '123456781'"), {id}), 5);
        // Position and total rows, each amount once: 0,30 + 7 twice.
        QCOMPARE(m->SumaKontrolnaGroszy(), qint64(2 * 730));

        // Reloaded, the version gives back its rows and chapters.
        QVERIFY(m->WczytajPozycje(QStringLiteral("D"), id));
        // Five rows are stored but three come back, because the totals are not loaded as
        // positions.
        QCOMPARE(m->MemD2->RecordCount(), 3);
        m->MemD2->Last();
        QCOMPARE(m->MemD2Sum->FieldByName(QStringLiteral("AR1")).AsFloat(), 7.0);
        // Paragraph 075 with fourth digit 0 reads as 750, so the control number is 801 + 80101 +
        // 750 = 81652.
        QCOMPARE(m->MemD2Sum->FieldByName(QStringLiteral("PAR")).AsString(), QString::number(801 + 80101 + 750));

        // A failure after the delete leaves every stored row.
        OdmowSumy(s.Baza());
        // One more position makes the attempted content differ from the stored one, so the counts
        // below tell an undone save from a completed one. Five old rows and no 076 mean that the
        // delete was rolled back as well.
        Dopisz(m->MemD2, "801", "80101", "076", "0", 9);
        m->PrzeliczRozdzialyD();
        QVERIFY(!Zapisz(m, QStringLiteral("D"), id));
        QCOMPARE(s.Ile(QStringLiteral("SELECT COUNT(*) FROM QVD2 WHERE IDSPRAW = ?"), {id}), 5);
        QCOMPARE(s.Ile(QStringLiteral("SELECT COUNT(*) FROM QVD2SUM WHERE IDSPRAW = ?"), {id}), 2);
        QCOMPARE(s.Ile(QStringLiteral("SELECT COUNT(*) FROM QVD2 WHERE IDSPRAW = ? AND PAR = '076'"), {id}), 0);
        // The trigger goes away here so that the refusals that follow come from the module's own
        // checks.
        s.Baza()->exec(QStringLiteral("DROP TRIGGER T_ODMOWA"));

        // A chapter beyond the amount range is named and nothing is written.
        odp.clear();
        // The last row lies in chapter 80101, so the edit of MemD2Sum lands on that chapter. Only
        // its R1 is raised, to 10000000000000, and the message must name both the chapter and the
        // column.
        m->MemD2->Last();
        m->MemD2Sum->Edit();
        m->MemD2Sum->FieldByName(QStringLiteral("R1")).SetAsFloat(10000000000000.0);
        m->MemD2Sum->Post();
        QVERIFY(!Zapisz(m, QStringLiteral("D"), id));
        QCOMPARE(odp.count(), 1);
        QVERIFY(odp.last().tekst.contains(QStringLiteral("rozdziale 80101")));
        QVERIFY(odp.last().tekst.contains(QStringLiteral("4 (R1)")));
        QCOMPARE(s.Ile(QStringLiteral("SELECT COUNT(*) FROM QVD2 WHERE IDSPRAW = ? AND PAR = '076'"), {id}), 0);

        // An approved version is never rewritten.
        m->PrzeliczRozdzialyD();
        // The recount above removed the oversized amount, which leaves approval as the reason for
        // refusal. The date is written behind the module's back, after it loaded the version as
        // open, so the save has to go by the database and not by its loaded header.
        s.Baza()->exec(QStringLiteral("UPDATE QVSPRAWOZD SET DATAZAK = ? WHERE IDSPRAW = ?"), {QDate(2011, 4, 20), id});
        QVERIFY(!Zapisz(m, QStringLiteral("D"), id));
        QCOMPARE(s.Ile(QStringLiteral("SELECT COUNT(*) FROM QVD2 WHERE IDSPRAW = ?"), {id}), 5);
        QVERIFY(!Zapisz(m, QStringLiteral("X"), id));

        // A report shown from the import buffer is recomputed in memory and never written.
        m->TrybBufora = true;
        // The new chapter 85219 exists only in memory. The call must report success and bring its
        // sum up to date, yet leave no row of 852 in the table.
        Dopisz(m->MemD2, "852", "85219", "097", "0", 4);
        QVERIFY(m->PrzeliczIZapisz(QStringLiteral("D")));
        m->MemD2->Last();
        QCOMPARE(m->MemD2Sum->FieldByName(QStringLiteral("AR1")).AsFloat(), 4.0);
        QCOMPARE(s.Ile(QStringLiteral("SELECT COUNT(*) FROM QVD2 WHERE DZIAL = '852'")), 0);
        m->TrybBufora = false;
    }

    // A unit with partials 1 and 2 assigned and only partial 1 begun.
    void partialReports_data() { testdb::addEngineRows(); }
    void partialReports()
    {
        QFETCH(QString, engine);
        TESTDB_SKIP_UNAVAILABLE(engine);
        LogCapture log;
        magazyn::Stanowisko s(engine);
        ScriptedResponder odp;
        PrzypiszCzastkowe(s, kIdQv, {1, 2});
        // The dictionary entry of type D is replaced with known names, because the short name
        // "Rb-27S" appears in the list texts compared below.
        s.Baza()->exec(QStringLiteral("DELETE FROM S_TYPSPR WHERE TYPSPR = 'D'"));
        testdb::insertRow(s.Baza(), QStringLiteral("S_TYPSPR"), {"TYPSPR", "NAZWA", "NAZWAS"},
                          {QStringLiteral("D"), QStringLiteral("Dochody"), QStringLiteral("Rb-27S")});
        const int c1 = Wersja(s, kIdQv, QStringLiteral("D"), 1);
        QVERIFY(UtworzModulDW());
        TdtmSprawQV_DW* m = dtmSprawQV_DW;

        db::MemTable lista;
        // The list has the main report as number 0 and then each assigned partial, begun or not,
        // which gives three rows. A missing report shows "Brak" for both version and status.
        QVERIFY(WypelnijListeCzastkowych(lista, QStringLiteral("D"), kRok, kOkres, kIdQv));
        QCOMPARE(lista.RecordCount(), 3);
        QStringList wiersze;
        for (lista.First(); !lista.Eof(); lista.Next())
            wiersze << QStringList{lista.FieldByName(QStringLiteral("CZAST")).AsString(), lista.FieldByName(QStringLiteral("NAZWA")).AsString(),
                                   lista.FieldByName(QStringLiteral("WersjaSl")).AsString(),
                                   lista.FieldByName(QStringLiteral("StatusSpraw")).AsString()}
                           .join(u'|');
        // Whole texts are compared, spacing included: the row of the begun partial has two spaces
        // before its name and the row of the one not begun has one.
        QCOMPARE(wiersze, QStringList({"0|Rb-27S - |Brak|Brak", "1|Rb-27S -  Filia 1|Pierwotne|Otwarte", "2|Rb-27S - Filia 2|Brak|Brak"}));

        const QDate pocz = PoczatekOkresu(kRok, kOkres), kon = KoniecOkresu(kRok, kOkres);
        // The answer is false only for the main report of a unit with partials assigned. A partial
        // report has no partials of its own, and the neighbouring unit has none assigned, so both
        // of those give true.
        QVERIFY(!m->BezCzastkowych(0, kIdQv, pocz, kon));
        QVERIFY(m->BezCzastkowych(1, kIdQv, pocz, kon));
        QVERIFY(m->BezCzastkowych(0, kIdQv + 1, pocz, kon));

        // Both partials with 801 in 75023: one summed row, remarks joined by CR LF.
        const int c2 = Wersja(s, kIdQv, QStringLiteral("D"), 2);
        // One object serves for three rows and is changed between the writes. What is not reset
        // carries over, which is why the remark is cleared before the total row.
        Wiersz w;
        w.r1 = 1.10;
        w.uwagi = QStringLiteral("pierwsza");
        Zapisz(s, QStringLiteral("QVD2"), c1, kIdQv, w);
        w.r1 = 2.20;
        w.uwagi = QStringLiteral("druga");
        Zapisz(s, QStringLiteral("QVD2"), c2, kIdQv, w);
        w.status = QStringLiteral("1");   // a total row is never merged
        w.par = QStringLiteral("76574");
        w.r1 = 100;
        w.uwagi.clear();
        Zapisz(s, QStringLiteral("QVD2"), c2, kIdQv, w);
        // A row already in the main report before the merge. The single row expected afterwards
        // shows that merging replaces the content and does not add to it.
        Dopisz(m->MemD2, "010", "01010", "001", "", 5);
        m->SumujCzastkowe(QStringLiteral("D"), kIdVek, kIdQv, kRok, kOkres, 0);
        QVERIFY(m->CzastkoweZsumowane());
        QCOMPARE(m->MemD2->RecordCount(), 1);
        // 1.10 from the first partial and 2.20 from the second. The total row of 100 would have
        // raised the amount or added a second row.
        QCOMPARE(m->MemD2->FieldByName(QStringLiteral("R1")).AsFloat(), 3.3);
        QCOMPARE(m->MemD2->FieldByName(QStringLiteral("UWAGI")).AsString(), QStringLiteral("pierwsza\r\ndruga"));
        // JESTU holds "U" on a row that has a remark, here the joined one.
        QCOMPARE(m->MemD2->FieldByName(QStringLiteral("JESTU")).AsString(), QStringLiteral("U"));

        QVERIFY(m->OtworzWykazCzastkowych(QStringLiteral("D"), kIdVek, kIdQv, kRok, kOkres, 0));
        QCOMPARE(m->qrPrintPar->RecordCount(), 2);
        // The breakdown keeps one row per partial, 1.10 and 2.20, and these must add up to the
        // merged amount. The total row is left out here too.
        double suma = 0;
        for (m->qrPrintPar->First(); !m->qrPrintPar->Eof(); m->qrPrintPar->Next())
            suma += m->qrPrintPar->FieldByName(QStringLiteral("r1")).AsFloat();
        QCOMPARE(suma, 3.3);
        m->qrPrintPar->First();
        QCOMPARE(m->qrPrintPar->FieldByName(QStringLiteral("nazwa")).AsString(), QStringLiteral("Filia 1"));

        // The main report waits for every assigned partial to be approved.
        QVERIFY(!m->CzastkoweZatwierdzone(QStringLiteral("D"), 0, kIdQv, kRok, kOkres, pocz, kon));
        // Waiting for approval concerns the main report, number 0. Partial 2 does not depend on
        // the others, so it passes while both are still open.
        QVERIFY(m->CzastkoweZatwierdzone(QStringLiteral("D"), 2, kIdQv, kRok, kOkres, pocz, kon));
        s.Baza()->exec(QStringLiteral("UPDATE QVSPRAWOZD SET DATAZAK = ? WHERE IDSPRAW IN (?, ?)"), {QDate(2011, 4, 20), c1, c2});
        QVERIFY(m->CzastkoweZatwierdzone(QStringLiteral("D"), 0, kIdQv, kRok, kOkres, pocz, kon));
    }

    // With no partial report begun the main report keeps its rows.
    void noPartialKeepsTheMainRows_data() { testdb::addEngineRows(); }
    void noPartialKeepsTheMainRows()
    {
        QFETCH(QString, engine);
        TESTDB_SKIP_UNAVAILABLE(engine);
        magazyn::Stanowisko s(engine);
        ScriptedResponder odp;
        PrzypiszCzastkowe(s, kIdQv, {1});
        // A placeholder of partial 1 counts as no report.
        const int placeholder = Wersja(s, kIdQv, QStringLiteral("D"), 1, -1);
        // The placeholder even has a row, so the merge must skip it because of its version number
        // and not for lack of content.
        Wiersz w;
        Zapisz(s, QStringLiteral("QVD2"), placeholder, kIdQv, w);
        QVERIFY(UtworzModulDW());
        TdtmSprawQV_DW* m = dtmSprawQV_DW;
        Dopisz(m->MemD2, "750", "75023", "801", "", 5);
        m->SumujCzastkowe(QStringLiteral("D"), kIdVek, kIdQv, kRok, kOkres, 0);
        QVERIFY(!m->CzastkoweZsumowane());
        QCOMPARE(odp.last().tekst, QStringLiteral("Brak sprawozdań cząstkowych"));
        QCOMPARE(m->MemD2->RecordCount(), 1);
        // When there is nothing to list the call returns false and leaves the query closed.
        QVERIFY(!m->OtworzWykazCzastkowych(QStringLiteral("D"), kIdVek, kIdQv, kRok, kOkres, 0));
        QVERIFY(!m->qrPrintPar->Active());
    }

    // Expenditure rows of different paragraph groups stay apart in the group report and the merge.
    void expenditureSumsKeepParagraphGroups_data() { testdb::addEngineRows(); }
    void expenditureSumsKeepParagraphGroups()
    {
        QFETCH(QString, engine);
        TESTDB_SKIP_UNAVAILABLE(engine);
        magazyn::Stanowisko s(engine);
        ScriptedResponder odp;
        const int grupa = 90001;
        db::MemTable& mm = *s.modul->MemMain();
        mm.Edit();
        // LiczZbiorcze takes no unit, so the group has to be the current unit in MemMain before
        // the module is asked for the report.
        mm.FieldByName(QStringLiteral("ID_QV")).SetAsInteger(grupa);
        mm.Post();
        for (int idQv : {1001, 1002}) {
            s.Baza()->exec(QStringLiteral("INSERT INTO QVGRUPS (ID_GRUPY, ID_QV, ROK, OKRES, OKRES2, ID_VEK) VALUES (?, ?, ?, ?, 0, ?)"),
                           {grupa, idQv, kRok, kOkres, kIdVek});
            // Each member has a main report and partial 1, both with the same two rows. The group
            // report must read the main one and the merge the partial one; mixing them would
            // double the amounts.
            const int glowne = Wersja(s, idQv, QStringLiteral("W"), 0);
            const int czastkowe = Wersja(s, idQv, QStringLiteral("W"), 1);
            for (const char* kod : {"G1", "G2"}) {
                Wiersz w;
                w.dzial = QStringLiteral("801");
                w.rozdzial = QStringLiteral("80101");
                w.par = QStringLiteral("401");
                w.kodGrpar = QString::fromLatin1(kod);
                w.r1 = 1.25;
                Zapisz(s, QStringLiteral("QVW2"), glowne, idQv, w);
                Zapisz(s, QStringLiteral("QVW2"), czastkowe, idQv, w);
            }
        }
        QVERIFY(UtworzModulDW());
        TdtmSprawQV_DW* m = dtmSprawQV_DW;
        // Walks the table from the start and gives each row as code=amount, so both the split by
        // group and the sums are checked in one comparison.
        const auto grupy = [m] {
            QStringList g;
            for (m->MemW2->First(); !m->MemW2->Eof(); m->MemW2->Next())
                g << m->MemW2->FieldByName(QStringLiteral("KOD_GRPAR")).AsString() + u'=' +
                         QString::number(m->MemW2->FieldByName(QStringLiteral("R1")).AsFloat());
            return g;
        };
        QVERIFY(m->LiczZbiorcze(QStringLiteral("W"), 0));
        // Two members with 1.25 in each group give 2.5 twice. If the group code were ignored there
        // would be a single row of 5.
        QCOMPARE(grupy(), QStringList({"G1=2.5", "G2=2.5"}));
        m->SumujCzastkowe(QStringLiteral("W"), kIdVek, 1001, kRok, kOkres, 0);
        // Unit 1001 has one partial, so the merge returns its amounts unchanged. The group
        // report's rows from the previous step are gone.
        QCOMPARE(grupy(), QStringList({"G1=1.25", "G2=1.25"}));
    }

    // A walk over many units' current versions (the export of every unit's report) loads each unit
    // exactly as its own reads do: the highest version, its rows in their stored order (a doubled
    // classification is suffixed by that order), remarks, NULL amounts, chapter totals and control
    // rows, a version without rows, a placeholder, a unit without a report, the latest year's name;
    // two versions of one number, names that differ within a year and a unit outside the walk are
    // read alone. Enough units for several packs of rows and of names.
    void walkOverUnitsLoadsEachAsAlone_data() { testdb::addEngineRows(); }
    void walkOverUnitsLoadsEachAsAlone()
    {
        QFETCH(QString, engine);
        TESTDB_SKIP_UNAVAILABLE(engine);
        magazyn::Stanowisko s(engine);
        ScriptedResponder odp;
        const QString w = QStringLiteral("W");
        QList<int> jednostki;
        // The remainder of i by 9 decides what a unit holds: 0 no report, 1 a placeholder, 2 a
        // correction above the current version, 3 a version without rows, and 4 to 8 the full set
        // of rows. Unit 2000 + i is thus easy to find again in the checks.
        for (int i = 0; i < 130; ++i) {
            const int idQv = 2000 + i;
            jednostki << idQv;
            s.DodajJednostke(idQv, kRok, kOkres);
            if (i % 9 == 0)
                continue;
            if (i % 9 == 1) {
                Wersja(s, idQv, w, 0, -1);
                continue;
            }
            const int id = Wersja(s, idQv, w, 0, 0, i % 9 == 2);
            if (i % 9 == 2) {
                // The correction has the higher number but no pointer, and the original below it
                // is approved.
                const int korekta = Wersja(s, idQv, w, 0, 1, false, false);
                Wiersz k;
                k.r1 = 1000 + i;
                Zapisz(s, QStringLiteral("QVW2"), id, idQv, k);
                Zapisz(s, QStringLiteral("QVW2"), korekta, idQv, k);
                continue;
            }
            if (i % 9 == 3)
                continue;
            // Rows stored out of their classification's order, one doubled, one with a remark,
            // one without amounts, a chapter total and a control row.
            for (const char* dzial : {"801", "750", "600"}) {
                Wiersz r;
                r.dzial = QString::fromLatin1(dzial);
                r.rozdzial = r.dzial + QStringLiteral("01");
                r.par = QStringLiteral("401");
                r.r1 = i + 0.25;
                if (r.dzial == QLatin1String("600"))
                    r.kodGrpar = QStringLiteral("G1");
                Zapisz(s, QStringLiteral("QVW2"), id, idQv, r);
            }
            // Same classification as the first row of the loop, stored later, so on load this is
            // the copy that becomes 401_1.
            Wiersz podwojny;
            podwojny.dzial = QStringLiteral("801");
            podwojny.rozdzial = QStringLiteral("80101");
            podwojny.par = QStringLiteral("401");
            podwojny.r1 = i + 0.5;
            podwojny.uwagi = QStringLiteral("uwaga %1").arg(i);
            Zapisz(s, QStringLiteral("QVW2"), id, idQv, podwojny);
            // Inserted directly because the helper always writes R1 and R4, and this row must have
            // its amounts NULL.
            testdb::insertRow(s.Baza(), QStringLiteral("QVW2"),
                              {"IDSPRAW", "ID_QV", "ID_VEK", "ROK", "KWARTAL", "DZIAL", "ROZDZIAL", "STATUS", "PAR", "PAR4"},
                              {id, idQv, kIdVek, kRok, kOkres, QStringLiteral("750"), QStringLiteral("75001"), QStringLiteral("0"),
                               QStringLiteral("430"), QStringLiteral("0")});
            Wiersz suma;
            suma.dzial = QStringLiteral("750");
            suma.rozdzial = QStringLiteral("75001");
            suma.par = QString::number(750 + 75001 + 401);
            suma.status = QStringLiteral("1");
            suma.r1 = i;
            Zapisz(s, QStringLiteral("QVW2"), id, idQv, suma);
            // The control row of chapter 60001: 600 + 60001 + 401 = 61002. It lives in the sums
            // table, apart from the total row just written to QVW2.
            testdb::insertRow(s.Baza(), QStringLiteral("QVW2SUM"),
                              {"IDSPRAW", "ID_QV", "ID_VEK", "ROK", "KWARTAL", "DZIAL", "ROZDZIAL", "STATUS", "APAR", "AR1"},
                              {id, idQv, kIdVek, kRok, kOkres, QStringLiteral("600"), QStringLiteral("60001"), QStringLiteral("1"),
                               QStringLiteral("61002"), 2.5 * i});
        }
        // Two versions numbered 0 of different subtypes; a name of an earlier year; two names in
        // the latest year; a unit with a version but outside the walk.
        testdb::insertRow(s.Baza(), QStringLiteral("QVSPRAWOZD"), {"ID_QV", "ID_VEK", "ROK", "OKRES", "OKRES2", "TYPSPR", "PODTYP", "WERSJA", "CZAST"},
                          {2003 + 9, kIdVek, kRok, kOkres, 0, w, 1, 0, 0});
        // Unit 2004 gets another name in year 10, which must lose to the one from year 11. Unit
        // 2005 gets two names within year 11, so the year alone does not settle which one applies.
        s.DodajJednostke(2004, QStringLiteral("10"), kOkres);
        s.Baza()->exec(QStringLiteral("UPDATE QVOBS SET NAZWA_S = 'Dawna nazwa' WHERE ID_QV = 2004 AND ROK = '10'"));
        s.DodajJednostke(2005, kRok, QStringLiteral("2"));
        s.Baza()->exec(QStringLiteral("UPDATE QVOBS SET NAZWA_S = 'Inna nazwa' WHERE ID_QV = 2005 AND OKRES = '2'"));
        // Unit 2014 has a full set of rows but is taken off the list given to the series, and is
        // still read inside it.
        const int poza = 2005 + 9;
        jednostki.removeAll(poza);

        QVERIFY(UtworzModulDW());
        TdtmSprawQV_DW* m = dtmSprawQV_DW;
        // OtworzOstatniaWersje below is given neither year nor period, so this call, which names
        // both, comes first.
        QVERIFY(m->WczytajWersjeJednostki(w, kIdVek, kIdQv, kRok, kOkres, 0, 0) >= 0);
        QStringList same;
        // The reference reading: each unit is opened by itself, before any series exists, on the
        // same module and in the same order as later.
        for (int id : jednostki + QList<int>{poza})
            same << StanPoWczytaniu(m, id, m->OtworzOstatniaWersje(id, w, 0, 0));
        QStringList wSerii;
        {
            // The reading scope is opened on the module's database before the series and is ended
            // explicitly after the last unit. As locals of this block they are destroyed in
            // reverse order, the series first.
            OdczytJednostekZeszytu odczyt(m->BazaSprawozdan());
            TdtmSprawQV::SeriaOstatnichWersji seria(m, w, jednostki);
            for (int id : jednostki + QList<int>{poza})
                wSerii << StanPoWczytaniu(m, id, m->OtworzOstatniaWersje(id, w, 0, 0));
            odczyt.Zakoncz();
        }
        // The sizes are compared first so that the indexing below stays in range. Splitting into
        // lines makes a failure point at the record that differs.
        QCOMPARE(wSerii.size(), same.size());
        for (int i = 0; i < same.size(); ++i)
            QCOMPARE(wSerii[i].split(u'\n'), same[i].split(u'\n'));
        // The fixture holds what it claims.
        QVERIFY(same[2].contains(QStringLiteral("R1=double:1002")));
        QVERIFY(same[4].endsWith(QStringLiteral("2004 Szkoła 2004")));
        QVERIFY(same[4].contains(QStringLiteral("PAR=QString:401_1")));
        QVERIFY(same[4].contains(QStringLiteral("JESTU=QString:U")));
        QVERIFY(same[12].startsWith(QStringLiteral("2012 1")));
        QVERIFY(same[0].startsWith(QStringLiteral("2000 0")) && same[1].startsWith(QStringLiteral("2001 0")));
    }

    // Members come from QVGRUPS of this period; each member's current main report is summed exactly.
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
        db::MemTable& mm = *s.modul->MemMain();
        mm.Edit();
        mm.FieldByName(QStringLiteral("ID_QV")).SetAsInteger(grupa);
        mm.Post();
        const int czlonkow = 1000;
        {
            // The whole fixture of over a thousand units is written in one transaction, committed
            // before the module starts reading.
            db::Transaction t(s.Baza());
            for (int i = 0; i < czlonkow; ++i) {
                const int idQv = 1000 + i;
                s.Baza()->exec(QStringLiteral("INSERT INTO QVGRUPS (ID_GRUPY, ID_QV, ROK, OKRES, OKRES2, ID_VEK) VALUES (?, ?, ?, ?, 0, ?)"),
                               {grupa, idQv, kRok, kOkres, kIdVek});
                const int id = Wersja(s, idQv, QStringLiteral("D"), 0);
                Wiersz w;
                w.r1 = 1000000000.07;
                Zapisz(s, QStringLiteral("QVD2"), id, idQv, w);
            }
            // Listed only in another period, or holding only a partial report: not summed.
            s.Baza()->exec(QStringLiteral("INSERT INTO QVGRUPS (ID_GRUPY, ID_QV, ROK, OKRES, OKRES2, ID_VEK) VALUES (?, ?, ?, ?, 0, ?)"),
                           {grupa, 3000, kRok, QStringLiteral("2"), kIdVek});
            // Both outsiders hold 5. Unit 3000 has a main report for this period but belongs to
            // the group only in period 2; unit 3001 belongs now but has only partial 1.
            Wiersz w;
            w.r1 = 5;
            Zapisz(s, QStringLiteral("QVD2"), Wersja(s, 3000, QStringLiteral("D"), 0), 3000, w);
            s.Baza()->exec(QStringLiteral("INSERT INTO QVGRUPS (ID_GRUPY, ID_QV, ROK, OKRES, OKRES2, ID_VEK) VALUES (?, ?, ?, ?, 0, ?)"),
                           {grupa, 3001, kRok, kOkres, kIdVek});
            Zapisz(s, QStringLiteral("QVD2"), Wersja(s, 3001, QStringLiteral("D"), 1), 3001, w);
            t.commit();
        }
        QVERIFY(UtworzModulDW());
        TdtmSprawQV_DW* m = dtmSprawQV_DW;
        QVERIFY(m->LiczZbiorcze(QStringLiteral("D"), 0));
        // All members share one classification, so a thousand rows collapse into one: 1000 times
        // 1000000000.07 is 1000000000070.00. An outsider taken in by mistake would add 5.
        QCOMPARE(m->MemD2->RecordCount(), 1);
        QCOMPARE(m->MemD2->FieldByName(QStringLiteral("R1")).AsFloat(), 1000000000070.0);
        QCOMPARE(m->MemD2Sum->FieldByName(QStringLiteral("AR1")).AsFloat(), 1000000000070.0);
        QCOMPARE(m->MemD2Sum->FieldByName(QStringLiteral("R1")).AsFloat(), 1000000000070.0);

        // The partial number of the report being opened picks the members' partial reports.
        QVERIFY(m->LiczZbiorcze(QStringLiteral("D"), 1));
        QCOMPARE(m->MemD2->RecordCount(), 1);
        // Only unit 3001 has partial 1, so its 5 is the whole report and the sums of the previous
        // run are gone.
        QCOMPARE(m->MemD2->FieldByName(QStringLiteral("R1")).AsFloat(), 5.0);
        // No member has partial 2: an empty report without chapters.
        QVERIFY(m->LiczZbiorcze(QStringLiteral("D"), 2));
        QCOMPARE(m->MemD2->RecordCount(), 0);
        // The link to the position table is cut so that the count covers all chapters. With it in
        // place, zero could simply mean that there is no current row to follow.
        m->MemD2Sum->SetMasterSource(nullptr, QString(), QString());
        QCOMPARE(m->MemD2Sum->RecordCount(), 0);
    }
};

// The class with Q_OBJECT is defined in this source file, so the generated moc code has to be
// included after it, at the very end.
TERAVO_TEST_MAIN(TestDwModule, Widgets);
#include "tst_dw_module.moc"
