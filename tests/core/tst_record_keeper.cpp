// The record position keeper: back to the record by its key after a re-read, by bookmark otherwise.

#include "TestMain.h"
#include "BazaPozycjiTestowa.h"
#include "ScriptedResponder.h"

#include "core/data/Zakladka.h"

#include "platform/db/datasets/MemTable.h"
#include "platform/db/datasets/SqlQuery.h"
#include "platform/db/datasets/SqlTable.h"

#include <QTest>

using namespace db;
using pozycje::ID;
using pozycje::Id;

namespace {

// ID (integer), KOD (text), OPIS (memo), DANE (binary), KWOTA (float): rows 1 to 3.
void WypelnijPamiec(MemTable& t)
{
    // The table gets no index, so a keeper learns its key only from the names passed to it.
    t.AddField(ID, FieldType::Integer);
    t.AddField(QStringLiteral("KOD"), FieldType::String, 10);
    t.AddField(QStringLiteral("OPIS"), FieldType::Memo);
    t.AddField(QStringLiteral("DANE"), FieldType::Blob);
    t.AddField(QStringLiteral("KWOTA"), FieldType::Float);
    t.CreateTable();
    // ID and record number are equal in these rows, so tests may check either one. OPIS and DANE
    // stay unset.
    for (int i = 1; i <= 3; ++i) {
        t.Append();
        t.FieldByName(ID).SetAsInteger(i);
        t.FieldByName(QStringLiteral("KOD")).SetAsString(QStringLiteral("K%1").arg(i));
        t.FieldByName(QStringLiteral("KWOTA")).SetAsFloat(i * 1.5);
        t.Post();
    }
}

} // namespace

// Each test creates a TZakladka on a chosen record, moves or changes the data set and then asks
// for the record back. Creating the keeper stores both the key values and a bookmark, so the
// position has to be right before that line. Przywrocono tells that the record was found,
// PoPrzywroceniu only that a restore was tried.
class TestRecordKeeper : public QObject {
    Q_OBJECT

private slots:
    void restoresByKeyAfterReopen_data() { testdb::addEngineRows(); }
    void restoresByKeyAfterReopen()
    {
        QFETCH(QString, engine);
        TESTDB_SKIP_UNAVAILABLE(engine);
        pozycje::Stanowisko s(engine);
        SqlQuery q(s.baza.get());
        pozycje::OtworzPozycje(q);
        QVERIFY(q.Locate(ID, 30));

        TZakladka zakladka(&q, false, ID);
        // A key of one field is kept as a plain value; a key of several fields is kept as a list.
        QCOMPARE(zakladka.WartosciKlucza.toInt(), 30);
        // A row before it moves the record down; the bookmark does not survive the re-open.
        pozycje::Dopisz(*s.drugi, 5, QStringLiteral("K5"));
        q.Close();
        q.Open();
        // With the bookmark void after the re-open, the success below can come from the key alone.
        QVERIFY(!q.BookmarkValid(zakladka.Zakladka));
        QVERIFY(zakladka.Przywroc());
        QCOMPARE(Id(q), 30);
        // The added row 5 shifts the numbering, so a keeper going by record number would land
        // elsewhere.
        QCOMPARE(q.RecNo(), 4);
        QVERIFY(zakladka.Przywrocono);
        QVERIFY(zakladka.PoPrzywroceniu);
    }

    void deletedRowFallsBackToBookmark_data() { testdb::addEngineRows(); }
    void deletedRowFallsBackToBookmark()
    {
        QFETCH(QString, engine);
        TESTDB_SKIP_UNAVAILABLE(engine);
        pozycje::Stanowisko s(engine);
        SqlQuery q(s.baza.get());
        pozycje::OtworzPozycje(q, true);

        // The key is gone but the record is still there: the bookmark brings it back.
        QVERIFY(q.Locate(ID, 20));
        {
            TZakladka zakladka(&q, false, ID);
            // Renumbering 20 to 25 makes the stored key useless, but without a re-open the
            // bookmark stays good. Last() moves away first, so that the return is a real one.
            q.Edit();
            q.FieldByName(ID).SetAsInteger(25);
            q.Post();
            q.Last();
            QVERIFY(zakladka.Przywroc());
            QCOMPARE(Id(q), 25);
        }

        // Deleted by another computer: neither the key nor the bookmark finds it after the re-read.
        QVERIFY(q.Locate(ID, 30));
        TZakladka zakladka(&q, false, ID);
        s.drugi->exec(QStringLiteral("DELETE FROM POZ WHERE ID = 30"));
        q.Close();
        q.Open();
        QVERIFY(!zakladka.Przywroc());
        QVERIFY(!zakladka.Przywrocono);
        // The failed attempt still counts as made, which is the difference between the two flags.
        QVERIFY(zakladka.PoPrzywroceniu);

        // Deleted in the data set itself: the bookmark is invalid too.
        QVERIFY(q.Locate(ID, 40));
        TZakladka usuniety(&q, false, ID);
        q.Delete();
        QVERIFY(!usuniety.Przywroc());
    }

    void keyFieldNames_data()
    {
        QTest::addColumn<QString>("nazwy");
        QTest::addColumn<bool>("toleruj");
        QTest::addColumn<QString>("klucz");
        QTest::newRow("one field") << "ID" << false << "ID";
        // Blanks around a name and empty parts between semicolons are dropped, and the given order
        // is kept.
        QTest::newRow("blanks and empty parts") << " KOD ; ID ;" << false << "KOD;ID";
        QTest::newRow("missing tolerated") << "ID;BRAK" << true << "ID";
        // One missing field empties the whole key unless it is tolerated, wherever it stands in
        // the list; a partial key could match the wrong row.
        QTest::newRow("missing empties the key") << "ID;BRAK" << false << "";
        QTest::newRow("missing first") << "BRAK;ID" << false << "";
        QTest::newRow("none") << "" << false << "";
        // The memo OPIS and the binary DANE are left out of the key.
        QTest::newRow("star: fields of simple types") << "*" << false << "ID;KOD;KWOTA";
    }
    void keyFieldNames()
    {
        QFETCH(QString, nazwy);
        QFETCH(bool, toleruj);
        QFETCH(QString, klucz);
        MemTable t;
        WypelnijPamiec(t);
        t.Last();
        TZakladka zakladka(&t, toleruj, nazwy);
        QCOMPARE(zakladka.PolaKlucza, klucz);
        QCOMPARE(zakladka.MaPolaKlucza(), !klucz.isEmpty());
        if (klucz.contains(u';'))
            QCOMPARE(zakladka.WartosciKlucza.toList().size(), klucz.count(u';') + 1);

        // Without a key the record is found only while its bookmark holds.
        t.First();
        // The data set was not re-opened, so rows with an empty key pass as well, through the
        // bookmark.
        QVERIFY(zakladka.Przywroc());
        QCOMPARE(Id(t), 3);
    }

    void keyFromTableIndex_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<QString>("ddl");
        QTest::addColumn<QString>("nazwy");
        QTest::addColumn<QString>("klucz");
        struct Wiersz {
            const char* nazwa;
            const char* ddl;
            const char* nazwy;
            const char* klucz;
        };
        // The star takes the primary key, then a unique index, and with neither of them the fields
        // of the table; an ordinary index does not count. With no names given, the primary key is
        // still used, but a table without one leaves the key empty. Names given explicitly win
        // over the primary key.
        pozycje::WierszeSilnikow<Wiersz>({
            {"primary key, star", "CREATE TABLE T (A INTEGER NOT NULL, B VARCHAR(5) NOT NULL, C VARCHAR(5), PRIMARY KEY (A, B))", "*", "A;B"},
            {"primary key, no names", "CREATE TABLE T (A INTEGER NOT NULL, B VARCHAR(5) NOT NULL, C VARCHAR(5), PRIMARY KEY (A, B))", "", "A;B"},
            {"unique index, star", "CREATE TABLE T (A INTEGER, B VARCHAR(5), C VARCHAR(5))|CREATE UNIQUE INDEX T_BC ON T (B, C)", "*", "B;C"},
            {"no index, star", "CREATE TABLE T (A INTEGER, B VARCHAR(5), C VARCHAR(5))|CREATE INDEX T_B ON T (B)", "*", "A;B;C"},
            {"no index, no names", "CREATE TABLE T (A INTEGER, B VARCHAR(5), C VARCHAR(5))", "", ""},
            {"names given", "CREATE TABLE T (A INTEGER NOT NULL PRIMARY KEY, B VARCHAR(5), C VARCHAR(5))", "C", "C"},
        }, [](QTestData& wiersz, const Wiersz& w) {
            // The values must follow the order of the columns declared above, after the engine.
            wiersz << QString::fromLatin1(w.ddl) << QString::fromLatin1(w.nazwy) << QString::fromLatin1(w.klucz);
        });
    }

    void keyFromTableIndex()
    {
        QFETCH(QString, engine);
        QFETCH(QString, ddl);
        QFETCH(QString, nazwy);
        QFETCH(QString, klucz);
        TESTDB_SKIP_UNAVAILABLE(engine);
        auto baza = testdb::open(engine);
        // A row may hold several statements divided by a bar; they are run one at a time.
        for (const QString& polecenie : ddl.split(u'|'))
            baza->exec(polecenie);
        baza->exec(QStringLiteral("INSERT INTO T (A, B, C) VALUES (1, 'x', 'p')"));
        baza->exec(QStringLiteral("INSERT INTO T (A, B, C) VALUES (2, 'y', 'q')"));
        SqlTable t(baza.get());
        t.SetTableName(QStringLiteral("T"));
        t.Open();
        t.Last();
        TZakladka zakladka(&t, false, nazwy);
        // Engines may report unquoted names in a different case, so the comparison is made in
        // capitals.
        QCOMPARE(zakladka.PolaKlucza.toUpper(), klucz);

        t.Close();
        t.Open();
        // The re-open voids the bookmark, so the restore succeeds exactly when there is a key.
        QCOMPARE(zakladka.Przywroc(), !klucz.isEmpty());
        if (!klucz.isEmpty())
            QCOMPARE(t.FieldByName(QStringLiteral("A")).AsInteger(), 2);
    }

    void destructorRestoresUnlessRestored()
    {
        MemTable t;
        WypelnijPamiec(t);
        t.Last();
        {
            TZakladka zakladka(&t, false, ID);
            // Nothing asks for the record back here; leaving the block destroys the keeper, and
            // that alone returns to record 3.
            t.First();
        }
        QCOMPARE(Id(t), 3);
        {
            TZakladka zakladka(&t, false, ID);
            QVERIFY(zakladka.Przywroc());
            // Having restored once, the keeper must not move the record again when it is
            // destroyed, so record 1 stays current.
            t.First();
        }
        QCOMPARE(Id(t), 1);
        // A data set gone before its keeper is not touched.
        auto* znikajacy = new MemTable;
        WypelnijPamiec(*znikajacy);
        auto zakladka = std::make_unique<TZakladka>(znikajacy, false, ID);
        delete znikajacy;
        // The keeper outlives its data set and has to notice that, answering false instead of
        // reaching for the deleted object.
        QVERIFY(!zakladka->Przywroc());
    }

    void restoreFailureIsReported()
    {
        // Declared first, so it outlives the keeper and can still catch a message shown while the
        // keeper is destroyed.
        ScriptedResponder responder;
        MemTable t;
        WypelnijPamiec(t);
        TZakladka zakladka(&t, false, ID);
        t.Close();
        // Restoring on a closed data set shows one message and returns false; no exception reaches
        // the caller, and the stored key is emptied.
        QVERIFY(!zakladka.Przywroc());
        QVERIFY(!zakladka.Przywrocono);
        QVERIFY(!zakladka.MaPolaKlucza());
        QVERIFY(zakladka.WartosciKlucza.isNull());
        QCOMPARE(responder.count(), 1);
        QVERIFY(responder.last().tekst.contains(QStringLiteral("(TZakladka.Przywroc)")));
        QVERIFY(responder.last().tekst.contains(QStringLiteral("closed dataset")));
    }

    void gotoBookmark()
    {
        MemTable t;
        WypelnijPamiec(t);
        t.SetRecNo(2);
        const Bookmark druga = t.GetBookmark();
        t.First();
        // A missing data set and an empty bookmark are refused quietly, with false.
        QVERIFY(!IdzDoZakladki(nullptr, druga));
        QVERIFY(!IdzDoZakladki(&t, Bookmark()));
        QVERIFY(IdzDoZakladki(&t, druga));
        QCOMPARE(Id(t), 2);
        // Removes the very record that the bookmark marks, so the bookmark stops being valid while
        // the data set is still open.
        t.Delete();
        QVERIFY(!IdzDoZakladki(&t, druga));
        t.Close();
        QVERIFY(!IdzDoZakladki(&t, druga));
    }

    void lastRecord_data()
    {
        QTest::addColumn<int>("rekord");   // 0: past the end
        QTest::addColumn<bool>("ostatni");
        QTest::newRow("first") << 1 << false;
        QTest::newRow("middle") << 2 << false;
        QTest::newRow("last") << 3 << true;
        QTest::newRow("past the end") << 0 << true;
    }
    void lastRecord()
    {
        QFETCH(int, rekord);
        QFETCH(bool, ostatni);
        MemTable t;
        WypelnijPamiec(t);
        if (rekord > 0) {
            t.SetRecNo(rekord);
        } else {
            // Last() alone still stands on record 3; the extra Next() steps past it and reaches
            // the end.
            t.Last();
            t.Next();
        }
        const int przed = t.RecNo();
        QCOMPARE(JestOstatniRekord(&t), ostatni);
        // Asking must not move the data set, whatever the function does to find the answer.
        QCOMPARE(t.RecNo(), przed);

        t.EmptyTable();
        // An empty table counts as being on its last record, but no data set at all does not.
        QVERIFY(JestOstatniRekord(&t));
        QVERIFY(!JestOstatniRekord(nullptr));
    }
};

TERAVO_TEST_MAIN(TestRecordKeeper, Widgets);
#include "tst_record_keeper.moc"
