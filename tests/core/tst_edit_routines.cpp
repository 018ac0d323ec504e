// Edit, save, refresh and locate routines of data sets, the grid position keeper and the small look-ups.

#include "TestMain.h"
#include "BazaPozycjiTestowa.h"
#include "ScriptedResponder.h"

#include "core/data/FQutilsEdycja.h"
#include "core/errors/Wyjatki.h"

#include "platform/db/forms/DataSetModel.h"
#include "platform/db/datasets/MemTable.h"
#include "platform/db/datasets/SqlQuery.h"
#include "platform/db/datasets/SqlTable.h"

#include <QApplication>
#include <QHeaderView>
#include <QLineEdit>
#include <QScrollBar>
#include <QSqlQuery>
#include <QStyle>
#include <QTableView>
#include <QTest>
#include <QVBoxLayout>

using namespace db;
using pozycje::ID;
using pozycje::Id;

namespace {

// A memory table ID (unique, its order), KOD, with the given rows.
void Tabela(MemTable& t, const QList<QPair<int, QString>>& wiersze)
{
    // The fields and the unique index are declared before CreateTable builds the table.
    // KeyViolation in postFailure comes from this index refusing a second ID 1.
    t.AddField(ID, FieldType::Integer);
    t.AddField(QStringLiteral("KOD"), FieldType::String, 30);
    t.AddIndex(QStringLiteral("ID"), ID, UniqueIndex);
    t.CreateTable();
    // With the ID index current, a row appended later takes its place by ID, not at the end. The
    // grid tests rely on it: IDs 1 to 5 land ahead of ID 10 and push the other records down.
    t.SetIndexName(ID);
    for (const auto& [id, kod] : wiersze) {
        t.Append();
        t.FieldByName(ID).SetAsInteger(id);
        t.FieldByName(QStringLiteral("KOD")).SetAsString(kod);
        t.Post();
    }
    // Callers start in browse state on the lowest ID. They attach their handlers after this
    // function, so filling the table records no calls. An empty list leaves an open table without
    // rows.
    t.First();
}

// Which of a data set's handlers ran.
struct Wywolania {
    // Short names in the order the handlers ran. The tests compare the whole list, so a wrong
    // order fails as well as a missing or extra call.
    QStringList nazwy;
    // The handlers capture this object by pointer, so it must stay in place, neither copied nor
    // moved, and be alive whenever one of them runs.
    void Podlacz(DataSet& ds)
    {
        ds.BeforeEdit = [this](DataSet&) { nazwy << QStringLiteral("BE"); };
        ds.AfterEdit = [this](DataSet&) { nazwy << QStringLiteral("AE"); };
        ds.BeforeInsert = [this](DataSet&) { nazwy << QStringLiteral("BI"); };
        ds.AfterInsert = [this](DataSet&) { nazwy << QStringLiteral("AI"); };
        ds.BeforePost = [this](DataSet&) { nazwy << QStringLiteral("BP"); };
        ds.AfterPost = [this](DataSet&) { nazwy << QStringLiteral("AP"); };
    }
    // A routine that silences a handler has to put it back, after success and after failure alike.
    // This checks that none of the six is left unset; it does not tell whether a handler is the
    // one set before.
    static bool WszystkiePodlaczone(const DataSet& ds)
    {
        return ds.BeforeEdit && ds.AfterEdit && ds.BeforeInsert && ds.AfterInsert && ds.BeforePost && ds.AfterPost;
    }
};

// Returns the first column of the first row. A missing row and a null both come back as an empty
// string, so a test expecting text fails on either.
QString Odczytaj(Connection& baza, const QString& sql)
{
    QSqlQuery q = baza.exec(sql);
    return q.next() ? q.value(0).toString() : QString();
}

// Sixty records in a grid showing ten rows of 20 pixels.
struct SiatkaEdycji {
    MemTable tabela;
    // Members are destroyed in reverse order: the view goes first, then the model it shows, then
    // the table the model reads. Keep the three declared in this order.
    std::unique_ptr<DataSetModel> model;
    QTableView widok;

    SiatkaEdycji()
    {
        // Record n gets ID 10 * n, so record 30 has ID 300. IDs 1 to 9 stay free for rows that
        // must sort before the first record.
        QList<QPair<int, QString>> wiersze;
        for (int i = 1; i <= 60; ++i)
            wiersze.append({i * 10, QStringLiteral("K%1").arg(i)});
        Tabela(tabela, wiersze);
        model = std::make_unique<DataSetModel>(&tabela);
        widok.setModel(model.get());
        // No frame, no column header and no horizontal scroll bar leave the viewport the full 200
        // pixels high. With fixed rows of 20 pixels exactly ten fit, grid rows 0 to 9, whatever
        // the style.
        widok.setFrameShape(QFrame::NoFrame);
        widok.horizontalHeader()->hide();
        widok.verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
        widok.verticalHeader()->setDefaultSectionSize(20);
        widok.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        widok.resize(300, 200);
        widok.show();
    }
    // The model row, counted from 0, at the top pixel of the viewport.
    int Gora() const { return widok.rowAt(0); }
};

} // namespace

// Slots named with _data supply rows for the test of the same name, which Qt runs once per row.
// Each run builds its own tables and views, so no state passes from one row to the next.
class TestEditRoutines : public QObject {
    Q_OBJECT

private slots:
    // --- EditX ----------------------------------------------------------------------------------

    void editSilencesChosenHandlers_data()
    {
        QTest::addColumn<int>("flagi");
        QTest::addColumn<bool>("pusty");
        QTest::addColumn<QStringList>("wywolane");
        // The flags silence single handlers: 0x01 or 0x10 the one before an edit, 0x02 or 0x20 the
        // one after it, 0x04 and 0x08 those before and after an insert.
        QTest::newRow("edit, none silenced") << 0 << false << QStringList{"BE", "AE"};
        QTest::newRow("edit, 0x01") << 0x01 << false << QStringList{"AE"};
        QTest::newRow("edit, 0x10") << 0x10 << false << QStringList{"AE"};
        QTest::newRow("edit, 0x02") << 0x02 << false << QStringList{"BE"};
        QTest::newRow("edit, 0x20") << 0x20 << false << QStringList{"BE"};
        // Bits of the other operation have no effect: 0x0C is 0x04 with 0x08, and an edit still
        // runs both of its handlers.
        QTest::newRow("edit, insert bits") << 0x0C << false << QStringList{"BE", "AE"};
        // With no record to edit, EditX starts an insert instead, so the insert handlers run and
        // the edit handlers do not.
        QTest::newRow("empty, none silenced") << 0 << true << QStringList{"BI", "AI"};
        QTest::newRow("empty, 0x04") << 0x04 << true << QStringList{"AI"};
        QTest::newRow("empty, 0x08") << 0x08 << true << QStringList{"BI"};
        // 0x33 joins all four edit bits, 0x01, 0x02, 0x10 and 0x20, and the insert handlers still
        // both run.
        QTest::newRow("empty, edit bits") << 0x33 << true << QStringList{"BI", "AI"};
    }
    void editSilencesChosenHandlers()
    {
        QFETCH(int, flagi);
        QFETCH(bool, pusty);
        QFETCH(QStringList, wywolane);
        MemTable t;
        Tabela(t, pusty ? QList<QPair<int, QString>>{} : QList<QPair<int, QString>>{{1, QStringLiteral("A")}});
        Wywolania w;
        w.Podlacz(t);
        QVERIFY(EditX(&t, flagi));
        QCOMPARE(t.State(), pusty ? DataSetState::Insert : DataSetState::Edit);
        QCOMPARE(w.nazwy, wywolane);
        QVERIFY(Wywolania::WszystkiePodlaczone(t));
        // Leaves the edit or insert state while the handlers' owner still exists; it is declared
        // after the table and so is destroyed before it.
        t.Cancel();
    }

    void editFailureIsReportedAndHandlersStay()
    {
        ScriptedResponder responder;
        MemTable t;
        Tabela(t, {{1, QStringLiteral("A")}});
        Wywolania w;
        w.Podlacz(t);
        // Replaces the recording handler after Podlacz. The exception comes before the state
        // changes, so the table is expected to remain in browse state.
        t.BeforeEdit = [](DataSet&) { throw Exception(QStringLiteral("Rekord zablokowany")); };
        // The flag takes AfterEdit out of action for the call, so the check below covers putting a
        // handler back when the edit throws, not only when it succeeds.
        QVERIFY(!EditX(&t, 0x02));
        QCOMPARE(t.State(), DataSetState::Browse);
        QVERIFY(Wywolania::WszystkiePodlaczone(t));
        QCOMPARE(responder.count(), 1);
        QCOMPARE(responder.last().tekst, QStringLiteral("Błąd w trakcie próby edycji danych.\r\n\r\nRekord zablokowany"
                                                        "\r\n\r\n(FQutils.EditX)"));
        QVERIFY(!EditX(nullptr));
        QVERIFY(!EditDataSet(nullptr));
    }

    // --- PostX ----------------------------------------------------------------------------------

    void postSilencesChosenHandlers_data()
    {
        QTest::addColumn<int>("flagi");
        QTest::addColumn<QStringList>("wywolane");
        QTest::newRow("none silenced") << 0 << QStringList{"BP", "AP"};
        // The handler before a post is silenced by 0x0020 or 0x0200, the one after it by 0x0040 or
        // 0x0400. The last row, 0x0060, joins one bit of each pair and silences both.
        QTest::newRow("0x0020") << 0x0020 << QStringList{"AP"};
        QTest::newRow("0x0200") << 0x0200 << QStringList{"AP"};
        QTest::newRow("0x0040") << 0x0040 << QStringList{"BP"};
        QTest::newRow("0x0400") << 0x0400 << QStringList{"BP"};
        QTest::newRow("both") << 0x0060 << QStringList{};
    }
    void postSilencesChosenHandlers()
    {
        QFETCH(int, flagi);
        QFETCH(QStringList, wywolane);
        MemTable t;
        Tabela(t, {{1, QStringLiteral("A")}});
        Wywolania w;
        w.Podlacz(t);
        t.Edit();
        t.FieldByName(QStringLiteral("KOD")).SetAsString(QStringLiteral("B"));
        // Edit has already recorded its own two handlers; without clearing, they would precede the
        // post handlers in the list.
        w.nazwy.clear();
        QCOMPARE(PostX(&t, flagi), int(psOK));
        QCOMPARE(t.State(), DataSetState::Browse);
        QCOMPARE(t.FieldByName(QStringLiteral("KOD")).AsString(), QStringLiteral("B"));
        QCOMPARE(w.nazwy, wywolane);
        QVERIFY(Wywolania::WszystkiePodlaczone(t));
        // A record in browse state is not posted again; the handlers stay quiet.
        w.nazwy.clear();
        // The same flags go through PostDataSet this time, and psOK is the answer even though
        // there is nothing to save.
        QCOMPARE(PostDataSet(&t, flagi), int(psOK));
        QVERIFY(w.nazwy.isEmpty());
    }

    void postFailure_data()
    {
        QTest::addColumn<int>("flagi");
        QTest::addColumn<QString>("komunikat");
        QTest::addColumn<bool>("dalej");
        // Either 0x0800 or 0x0080 turns the exception into the result psBlad. Without one of them
        // the exception reaches the caller. A message, when given, is shown in both cases.
        QTest::newRow("0x0800, silent") << 0x0800 << QString() << false;
        QTest::newRow("0x0080, silent") << 0x0080 << QString() << false;
        QTest::newRow("0x0800 and a message") << 0x0800 << QStringLiteral("Nie zapisano pozycji.") << false;
        QTest::newRow("passed on") << 0 << QString() << true;
        // 0x0020 only silences the handler before the post and does not hold back the exception,
        // so the message appears first and KeyViolation still follows.
        QTest::newRow("message, passed on") << 0x0020 << QStringLiteral("Nie zapisano pozycji.") << true;
    }
    void postFailure()
    {
        QFETCH(int, flagi);
        QFETCH(QString, komunikat);
        QFETCH(bool, dalej);
        ScriptedResponder responder;
        MemTable t;
        Tabela(t, {{1, QStringLiteral("A")}});
        Wywolania w;
        w.Podlacz(t);
        t.Append();
        t.FieldByName(ID).SetAsInteger(1); // a unique index refuses it
        if (dalej) {
            QVERIFY_THROWS_EXCEPTION(KeyViolation, PostX(&t, flagi, komunikat));
        } else {
            QCOMPARE(PostX(&t, flagi, komunikat), int(psBlad));
        }
        // The refused record stays open for insert with its values, so the caller can correct it
        // and post again, or cancel.
        QCOMPARE(t.State(), DataSetState::Insert);
        QVERIFY(Wywolania::WszystkiePodlaczone(t));
        // Only the caller's text is shown, as an error with OK; nothing is logged.
        QCOMPARE(responder.count(), komunikat.isEmpty() ? 0 : 1);
        if (!komunikat.isEmpty()) {
            QCOMPARE(responder.last().tekst, komunikat);
            QCOMPARE(responder.last().rodzaj, 0x2);
            QCOMPARE(responder.last().przyciski, QList<int>{mrOK});
        }
        // A null data set gives a status of its own and does not throw, even with flags 0, where a
        // failed post would be passed on.
        QCOMPARE(PostX(nullptr, flagi), 0x06);
    }

    void postFlushesAndRereads_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<int>("flagi");
        // Records seen after the post. The table opens with 4, and a second connection then adds
        // one, so 4 means the old rows were kept and 5 that they were read again.
        QTest::addColumn<int>("rekordy");
        struct Wiersz {
            const char* nazwa;
            int flagi;
            int rekordy;
        };
        // The lambda fills only flagi and rekordy. Test data takes its values in column order, so
        // the engine, declared as the first column, has to be in the row before the lambda runs.
        pozycje::WierszeSilnikow<Wiersz>({{"post only", 0x0000, 4},
                                 {"commit, no flush", 0x0003, 4},
                                 {"refresh", 0x0008, 5},
                                 {"refresh with reopen", 0x0010, 5},
                                 {"force commit 0x0004", 0x0004, 5},
                                 {"force commit 0x0100", 0x0100, 5}},
                                [](QTestData& wiersz, const Wiersz& w) { wiersz << w.flagi << w.rekordy; });
    }
    void postFlushesAndRereads()
    {
        QFETCH(QString, engine);
        QFETCH(int, flagi);
        QFETCH(int, rekordy);
        TESTDB_SKIP_UNAVAILABLE(engine);
        pozycje::Stanowisko s(engine);
        SqlTable t(s.baza.get());
        t.SetTableName(QStringLiteral("POZ"));
        t.Open();
        QVERIFY(t.Locate(ID, 30));
        // Added after the table was opened, through the other connection, so the open table does
        // not count it until it reads again. Adding it before Open would make every row of the
        // test see 5 records.
        pozycje::Dopisz(*s.drugi, 5, QStringLiteral("K5"));

        t.Edit();
        t.FieldByName(QStringLiteral("NAZWA")).SetAsString(QStringLiteral("Zmieniona"));
        QCOMPARE(PostX(&t, flagi), int(psOK));
        QCOMPARE(t.RecordCount(), rekordy);
        // ID 5 sorts before 30, so a re-read that restored the position by record number would end
        // on a different record.
        QCOMPARE(Id(t), 30);
        QCOMPARE(t.FieldByName(QStringLiteral("NAZWA")).AsString(), QStringLiteral("Zmieniona"));
        QVERIFY(!t.ControlsDisabled());
        // Read through the other connection, which shows that the change has left this one, even
        // with flags 0.
        QCOMPARE(Odczytaj(*s.drugi, QStringLiteral("SELECT NAZWA FROM POZ WHERE ID = 30")), QStringLiteral("Zmieniona"));
    }

    void postReportsFailedReread_data()
    {
        QTest::addColumn<int>("flagi");
        QTest::addColumn<int>("status");
        // The record itself is saved; only the reading afterwards fails. The status tells the two
        // kinds of re-read apart: 0x0C after 0x0004 and 0x14 after 0x0010.
        QTest::newRow("force commit") << 0x0004 << 0x0C;
        QTest::newRow("refresh with reopen") << 0x0010 << 0x14;
    }
    void postReportsFailedReread()
    {
        QFETCH(int, flagi);
        QFETCH(int, status);
        ScriptedResponder responder;
        MemTable t;
        Tabela(t, {{1, QStringLiteral("A")}});
        // Set once the table is already open, so only the reopening inside PostX fails.
        t.BeforeOpen = [](DataSet&) { throw Error(QStringLiteral("Brak dostępu do pliku")); };
        t.Edit();
        t.FieldByName(QStringLiteral("KOD")).SetAsString(QStringLiteral("B"));
        // 0x0800 is added to the flags under test. It keeps the post from throwing but does not
        // hide the message about the failed re-read.
        QCOMPARE(PostX(&t, flagi | 0x0800), status);
        QVERIFY(!t.ControlsDisabled());
        QCOMPARE(responder.count(), 1);
        QVERIFY(responder.last().tekst.startsWith(QStringLiteral("Błąd dostępu do danych w trakcie operacji odczytywania."
                                                                 "\r\n\r\nBrak dostępu do pliku")));
        // The signature names RefreshX, so PostX leaves both the re-reading and its error message
        // to that routine.
        QVERIFY(responder.last().tekst.endsWith(QStringLiteral("(FQutils.RefreshX)")));
    }

    void forceCommitNeedsOpenDataSet()
    {
        MemTable t;
        Tabela(t, {{1, QStringLiteral("A")}});
        t.Close();
        QVERIFY(!ForceCommit(&t));
        QVERIFY(!ForceCommitDataSet(nullptr));
    }

    // --- RefreshX -------------------------------------------------------------------------------

    void refreshReturnsToRecordAfterInsertsBefore_data() { testdb::addEngineRows(); }
    // The record is found again by its key and not by its number. Three rows are added before ID
    // 30, so it ends as record 6 of 7, three places further than before.
    void refreshReturnsToRecordAfterInsertsBefore()
    {
        QFETCH(QString, engine);
        TESTDB_SKIP_UNAVAILABLE(engine);
        pozycje::Stanowisko s(engine);

        SqlQuery q(s.baza.get());
        pozycje::OtworzPozycje(q);
        QVERIFY(q.Locate(ID, 30));
        for (int id : {1, 2, 3})
            pozycje::Dopisz(*s.drugi, id, QStringLiteral("K%1").arg(id));
        // A query has no primary key of its own to go by, so the caller names the field.
        QVERIFY(RefreshX(&q, false, ID));
        QCOMPARE(q.RecordCount(), 7);
        QCOMPARE(Id(q), 30);
        QCOMPARE(q.RecNo(), 6);
        QVERIFY(!q.ControlsDisabled());

        // A table is keyed by its primary key without being told.
        SqlTable t(s.baza.get());
        t.SetTableName(QStringLiteral("POZ"));
        t.Open();
        QVERIFY(t.Locate(ID, 20));
        pozycje::Dopisz(*s.drugi, 4, QStringLiteral("K4"));
        QVERIFY(RefreshDataSet(&t, true));
        // 4 records to begin with, the 3 added for the query and the one just added.
        QCOMPARE(t.RecordCount(), 8);
        QCOMPARE(Id(t), 20);
    }

    void refreshInServerModeReadsWithFilterOff_data() { testdb::addEngineRows(); }
    // In server mode RefreshX switches the filter off while the data set opens and on again
    // afterwards; in file mode the filter stays on throughout. The caller sees the same records
    // either way.
    void refreshInServerModeReadsWithFilterOff()
    {
        QFETCH(QString, engine);
        TESTDB_SKIP_UNAVAILABLE(engine);
        pozycje::Stanowisko s(engine);

        SqlQuery q(s.baza.get());
        q.SetFilter(QStringLiteral("KOD <> 'K20'"));
        q.SetFiltered(true);
        pozycje::OtworzPozycje(q);
        QVERIFY(q.Locate(ID, 30));
        QList<bool> filtrPrzyOtwarciu;
        // Attached after the first opening, so the list holds only openings made by RefreshX.
        // Comparing it with a list of one value also proves that the query was opened exactly
        // once.
        q.AfterOpen = [&](DataSet& ds) { filtrPrzyOtwarciu << ds.Filtered(); };
        pozycje::Dopisz(*s.drugi, 25, QStringLiteral("K20"));
        pozycje::Dopisz(*s.drugi, 35, QStringLiteral("K35"));

        QVERIFY(RefreshX(&q, false, ID));
        QCOMPARE(filtrPrzyOtwarciu, QList<bool>{!s.baza->isServer()});
        QVERIFY(q.Filtered());
        // There are 6 rows in the table by now. The filter hides two of them, the original K20 and
        // the added row 25 with the same KOD, and 4 remain.
        QCOMPARE(q.RecordCount(), 4);
        QCOMPARE(Id(q), 30);

        pozycje::Dopisz(*s.drugi, 45, QStringLiteral("K45"));
        QVERIFY(RefreshQuery(&q));
        QVERIFY(q.Filtered());
        // RefreshQuery gets no key field here, so only the filter and the count are checked, not
        // the current record. K45 passes the filter and makes it 5.
        QCOMPARE(q.RecordCount(), 5);
    }

    void refreshFailure_data()
    {
        QTest::addColumn<bool>("serwer");
        QTest::newRow("file mode") << false;
        QTest::newRow("server mode") << true;
    }
    void refreshFailure()
    {
        QFETCH(bool, serwer);
        // A memory table belongs to no database engine, so the mode is chosen by this object and
        // not by an engine row.
        const pozycje::TrybBazy tryb(serwer);
        ScriptedResponder responder;
        MemTable t;
        Tabela(t, {{1, QStringLiteral("A")}, {2, QStringLiteral("B")}});
        t.SetFilter(QStringLiteral("KOD = 'B'"));
        t.SetFiltered(true);
        t.BeforeOpen = [](DataSet&) { throw Error(QStringLiteral("Brak dostępu do pliku")); };
        QVERIFY(!RefreshX(&t, true, ID));
        // After a failed opening the data set is left closed, but the filter and the controls must
        // be as the caller had them. In server mode that includes switching the filter back on.
        QVERIFY(!t.Active());
        QVERIFY(t.Filtered());
        QVERIFY(!t.ControlsDisabled());
        QCOMPARE(responder.count(), 1);
        QCOMPARE(responder.last().tekst, QStringLiteral("Błąd dostępu do danych w trakcie operacji odczytywania.\r\n\r\n"
                                                        "Brak dostępu do pliku\r\n\r\n(FQutils.RefreshX)"));
        // Nothing to re-read: no message.
        QVERIFY(!RefreshX(&t, true));
        QVERIFY(!RefreshDataSet(nullptr, false));
        // BeforeOpen would still throw, so an unchanged count shows that RefreshX does not even
        // try to open a data set that is already closed.
        QCOMPARE(responder.count(), 1);
    }

    // --- LocateX --------------------------------------------------------------------------------

    void locateOptions_data()
    {
        QTest::addColumn<QString>("pola");
        QTest::addColumn<QVariant>("wartosci");
        QTest::addColumn<int>("flagi");
        QTest::addColumn<int>("znaleziony"); // 0: none
        // 0x01 ignores case, Polish letters included, and 0x02 accepts a value that only begins
        // the field. Without them the whole text must match exactly.
        QTest::newRow("exact") << "KOD" << QVariant("Łódź") << 0 << 3;
        QTest::newRow("other case") << "KOD" << QVariant("łÓDŹ") << 0 << 0;
        QTest::newRow("other case, 0x01") << "KOD" << QVariant("łÓDŹ") << 0x01 << 3;
        QTest::newRow("start only") << "KOD" << QVariant("Kra") << 0 << 0;
        QTest::newRow("start, 0x02") << "KOD" << QVariant("Kra") << 0x02 << 1;
        // The hyphen rules out row 1, "Kraków", which is shorter than the text sought, and leaves
        // row 2. With 0x02 alone, "Kra" fits both rows and the first one is taken.
        QTest::newRow("start, other case, 0x03") << "KOD" << QVariant("kraków-") << 0x03 << 2;
        // Several fields are separated by semicolons, and their values come as a list in the same
        // order.
        QTest::newRow("two fields") << "ID;KOD" << QVariant(QVariantList{2, "Kraków-Podgórze"}) << 0 << 2;
    }
    void locateOptions()
    {
        QFETCH(QString, pola);
        QFETCH(QVariant, wartosci);
        QFETCH(int, flagi);
        QFETCH(int, znaleziony);
        MemTable t;
        Tabela(t, {{1, QStringLiteral("Kraków")}, {2, QStringLiteral("Kraków-Podgórze")}, {3, QStringLiteral("Łódź")}});
        // Starts on row 3, so rows 1 and 2 are found only if the search goes back to the beginning
        // of the table.
        t.Last();
        QCOMPARE(LocateX(&t, pola, wartosci, flagi), znaleziony != 0);
        if (znaleziony)
            QCOMPARE(Id(t), znaleziony);
    }

    void locateFailureIsReported()
    {
        ScriptedResponder responder;
        MemTable t;
        Tabela(t, {{1, QStringLiteral("A")}});
        // The table has no field of this name. The error becomes a message and the result false,
        // and nothing is thrown to the caller.
        QVERIFY(!LocateDataSet(&t, QStringLiteral("BRAK"), 1));
        QCOMPARE(responder.count(), 1);
        QVERIFY(responder.last().tekst.startsWith(QStringLiteral("Błąd dostępu do danych w trakcie operacji wyszukiwania.")));
        QVERIFY(responder.last().tekst.endsWith(QStringLiteral("(FQutils.LocateX)")));
        QVERIFY(!LocateX(nullptr, ID, 1));
    }

    void locateAfterRefresh_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<int>("flagi");
        QTest::addColumn<bool>("znaleziony");
        struct Wiersz {
            const char* nazwa;
            int flagi;
            bool znaleziony;
        };
        // The row sought is added after the query was opened. With flags 0 the search sees only
        // the old rows and fails; the other flags make LocateX read the data again before it
        // searches.
        pozycje::WierszeSilnikow<Wiersz>({{"no refresh", 0, false}, {"refresh", 0x04, true}, {"reopen 0x08", 0x08, true},
                                 {"reopen 0x10", 0x10, true}},
                                [](QTestData& wiersz, const Wiersz& w) { wiersz << w.flagi << w.znaleziony; });
    }
    void locateAfterRefresh()
    {
        QFETCH(QString, engine);
        QFETCH(int, flagi);
        QFETCH(bool, znaleziony);
        TESTDB_SKIP_UNAVAILABLE(engine);
        pozycje::Stanowisko s(engine);
        SqlQuery q(s.baza.get());
        pozycje::OtworzPozycje(q);
        pozycje::Dopisz(*s.drugi, 15, QStringLiteral("Nowa"));
        // 0x01 is needed in each row of the test, because the stored text is "Nowa" and the one
        // sought is "nowa".
        QCOMPARE(LocateX(&q, QStringLiteral("KOD"), QStringLiteral("nowa"), flagi | 0x01), znaleziony);
        if (znaleziony)
            QCOMPARE(Id(q), 15);
    }

    // --- look-ups -------------------------------------------------------------------------------

    void validInPeriod_data()
    {
        QTest::addColumn<int>("idQV");
        QTest::addColumn<int>("idVek");
        QTest::addColumn<QDate>("ostatniDzien");
        QTest::addColumn<QDate>("pierwszyDzien");
        QTest::addColumn<int>("historia"); // 0: none found
        // The last day of the period comes before the first, here and in the call; both are dates,
        // so swapping them would still compile. A row fits when it starts no later than the last
        // day and ends no earlier than the first, a null date leaving that side open.
        QTest::newRow("open start") << 5 << 1 << QDate(2009, 3, 31) << QDate(2009, 1, 1) << 1;
        QTest::newRow("closed range") << 5 << 1 << QDate(2010, 3, 31) << QDate(2010, 1, 1) << 2;
        QTest::newRow("overlap of two: the first") << 5 << 1 << QDate(2010, 12, 31) << QDate(2010, 1, 1) << 2;
        QTest::newRow("open end") << 5 << 1 << QDate(2012, 12, 31) << QDate(2012, 1, 1) << 3;
        // Row 1 ends on 30 June 2009, a day before the period, and row 2 starts in 2010. Row 4 is
        // open on both sides but has ID_VEK 2, so it must not be taken for ID_VEK 1.
        QTest::newRow("gap: not the next unit's row") << 5 << 1 << QDate(2009, 9, 30) << QDate(2009, 7, 1) << 0;
        QTest::newRow("other supervising unit") << 5 << 2 << QDate(2009, 9, 30) << QDate(2009, 7, 1) << 4;
        QTest::newRow("last row, not yet valid") << 7 << 1 << QDate(2010, 12, 31) << QDate(2010, 1, 1) << 0;
        QTest::newRow("unknown unit") << 6 << 1 << QDate(2010, 12, 31) << QDate(2010, 1, 1) << 0;
    }
    void validInPeriod()
    {
        QFETCH(int, idQV);
        QFETCH(int, idVek);
        QFETCH(QDate, ostatniDzien);
        QFETCH(QDate, pierwszyDzien);
        QFETCH(int, historia);
        MemTable t;
        for (const char* pole : {"ID_QV", "ID_VEK", "HISTORIA"})
            t.AddField(QString::fromLatin1(pole), FieldType::Integer);
        t.AddField(QStringLiteral("DPOCZ"), FieldType::Date);
        t.AddField(QStringLiteral("DKON"), FieldType::Date);
        t.CreateTable();
        // Rows are stored in this order, as the table has no index. It decides the overlap case:
        // rows 2 and 3 both touch the year 2010, and the first of them is expected.
        const struct {
            int qv, vek, historia;
            QDate od, do_;
        } wiersze[] = {
            {5, 1, 1, {}, {2009, 6, 30}},
            {5, 1, 2, {2010, 1, 1}, {2010, 6, 30}},
            {5, 1, 3, {2010, 7, 1}, {}},
            {5, 2, 4, {}, {}},
            {7, 1, 5, {2011, 1, 1}, {}},
        };
        for (const auto& w : wiersze) {
            t.Append();
            t.FieldByName(QStringLiteral("ID_QV")).SetAsInteger(w.qv);
            t.FieldByName(QStringLiteral("ID_VEK")).SetAsInteger(w.vek);
            t.FieldByName(QStringLiteral("HISTORIA")).SetAsInteger(w.historia);
            // An empty QDate is stored as null, which means no limit on that side.
            t.FieldByName(QStringLiteral("DPOCZ")).SetValue(w.od.isValid() ? QVariant(w.od) : QVariant());
            t.FieldByName(QStringLiteral("DKON")).SetValue(w.do_.isValid() ? QVariant(w.do_) : QVariant());
            t.Post();
        }
        QCOMPARE(ZnajdzWaznyWOkresie(&t, idQV, idVek, ostatniDzien, pierwszyDzien), historia != 0);
        // The search leaves the table on the row it found, so the field is read from the current
        // record.
        if (historia)
            QCOMPARE(t.FieldByName(QStringLiteral("HISTORIA")).AsInteger(), historia);
    }

    void codeWithBlankPar_data()
    {
        QTest::addColumn<QVariantList>("pary"); // PAR of the rows of KOD "A" with ID 1, 2, ...
        QTest::addColumn<QString>("kod");
        QTest::addColumn<int>("znaleziony");
        // A PAR of one space wins over the null and the empty text that stand before it. The next
        // two cases have no such row, and there an empty text or a null will do.
        QTest::newRow("blank first") << QVariantList{"X", QVariant(), "", " "} << "A" << 4;
        QTest::newRow("empty before null") << QVariantList{"X", "", QVariant()} << "A" << 2;
        QTest::newRow("null only") << QVariantList{"X", QVariant()} << "A" << 2;
        QTest::newRow("none") << QVariantList{"X", "Y"} << "A" << 0;
        // A matching PAR alone is not enough: the only row has the blank but belongs to KOD "A".
        QTest::newRow("other code") << QVariantList{" "} << "B" << 0;
    }
    void codeWithBlankPar()
    {
        QFETCH(QVariantList, pary);
        QFETCH(QString, kod);
        QFETCH(int, znaleziony);
        MemTable t;
        t.AddField(ID, FieldType::Integer);
        t.AddField(QStringLiteral("KOD"), FieldType::String, 10);
        t.AddField(QStringLiteral("PAR"), FieldType::String, 10);
        t.CreateTable();
        for (int i = 0; i < pary.size(); ++i) {
            t.Append();
            t.FieldByName(ID).SetAsInteger(i + 1);
            t.FieldByName(QStringLiteral("KOD")).SetAsString(QStringLiteral("A"));
            // SetValue passes the variant as it is, so a null PAR stays different from an empty
            // text in the data given.
            t.FieldByName(QStringLiteral("PAR")).SetValue(pary[i]);
            t.Post();
        }
        QCOMPARE(ZnajdzKodPar(&t, kod), znaleziony != 0);
        if (znaleziony)
            QCOMPARE(Id(t), znaleziony);
    }

    void balancePositionOfYear_data()
    {
        QTest::addColumn<int>("pozycja");
        QTest::addColumn<QString>("rok");
        QTest::addColumn<bool>("tylkoRodzic");
        QTest::addColumn<int>("wynik");
        // Position 1 has ID_S_BILPOZ 120 in year "10"; the row with the same number in year "11"
        // is position 2. The next case goes the other way, from 2 back to 1.
        QTest::newRow("dictionary position") << 1 << "11" << false << 2;
        QTest::newRow("dictionary position, same year") << 2 << "10" << false << 1;
        // With tylkoRodzic the answer is the parent's counterpart: position 3 has parent 1, and 1
        // becomes 2 in year "11".
        QTest::newRow("user position: its parent's") << 3 << "11" << true << 2;
        // Positions 3 and 4 have different ID_S_BILPOZ values, 10001 and 10007, so only the name
        // can link them, and it differs in case. "Grunty" in the next case has no such namesake in
        // year "11", which gives 0.
        QTest::newRow("user position by name, any case") << 3 << "11" << false << 4;
        QTest::newRow("user position without a twin") << 5 << "11" << false << 0;
        QTest::newRow("year missing") << 1 << "12" << false << 0;
        QTest::newRow("position missing") << 99 << "11" << false << 0;
    }
    void balancePositionOfYear()
    {
        QFETCH(int, pozycja);
        QFETCH(QString, rok);
        QFETCH(bool, tylkoRodzic);
        QFETCH(int, wynik);
        MemTable t;
        t.AddField(QStringLiteral("ID_BILPOZ"), FieldType::Integer);
        t.AddField(QStringLiteral("ID_S_BILPOZ"), FieldType::Integer);
        t.AddField(QStringLiteral("ROK"), FieldType::String, 2);
        t.AddField(QStringLiteral("PARENT"), FieldType::Integer);
        t.AddField(QStringLiteral("NAZWA"), FieldType::String, 60);
        t.CreateTable();
        const struct {
            int id, slownik;
            const char* rok;
            int rodzic;
            const char* nazwa;
        } wiersze[] = {
            {1, 120, "10", 0, "Środki trwałe"},
            {2, 120, "11", 0, "Środki trwałe"},
            {3, 10001, "10", 1, "Budynki własne"},
            {4, 10007, "11", 2, "BUDYNKI WŁASNE"},
            {5, 10002, "10", 1, "Grunty"},
        };
        for (const auto& w : wiersze) {
            t.Append();
            t.FieldByName(QStringLiteral("ID_BILPOZ")).SetAsInteger(w.id);
            t.FieldByName(QStringLiteral("ID_S_BILPOZ")).SetAsInteger(w.slownik);
            t.FieldByName(QStringLiteral("ROK")).SetAsString(QString::fromLatin1(w.rok));
            // Top positions keep a null PARENT instead of a 0.
            if (w.rodzic)
                t.FieldByName(QStringLiteral("PARENT")).SetAsInteger(w.rodzic);
            // The names hold Polish letters and must be decoded as UTF-8; the years are plain
            // digits, for which Latin-1 is enough.
            t.FieldByName(QStringLiteral("NAZWA")).SetAsString(QString::fromUtf8(w.nazwa));
            t.Post();
        }
        QCOMPARE(ZnajdzPozycjeBilansuWRoku(&t, pozycja, rok, tylkoRodzic), wynik);
        // No override cursor may remain after the search, and that includes the cases that return
        // 0 early.
        QVERIFY(!QGuiApplication::overrideCursor());
        QCOMPARE(ZnajdzPozycjeBilansuWRoku(nullptr, pozycja, rok, tylkoRodzic), 0);
    }

    // --- grids and controls ---------------------------------------------------------------------

    void gridShowsRecordOnRememberedRow_data()
    {
        // Record numbers count from 1, while model rows and grid rows count from 0: record 30 is
        // model row 29.
        QTest::addColumn<int>("rekord");
        QTest::addColumn<int>("gora");     // the top row before
        QTest::addColumn<int>("dopisane"); // records re-read before it
        QTest::addColumn<int>("wiersz");   // the row wanted
        QTest::addColumn<int>("pokazany"); // the row it is shown on
        // Five rows added before it move record 30 from model row 29 to 34. To show it on grid row
        // 3, the top row has to become 31.
        QTest::newRow("moves up") << 30 << 20 << 5 << 3 << 3;
        QTest::newRow("moves down") << 30 << 28 << 0 << 7 << 7;
        QTest::newRow("top row") << 30 << 25 << 4 << 0 << 0;
        // Only grid rows 0 to 9 exist, so a remembered row of 15 is brought down to 9.
        QTest::newRow("below the rows shown") << 30 << 25 << 0 << 15 << 9;
        // Record 2 is model row 1. Grid row 6 would need a top row of -5, so the grid stops at 0
        // and the record shows on row 1.
        QTest::newRow("near the start") << 2 << 0 << 0 << 6 << 1;
        // Record 58 is model row 57. Grid row 2 would need top row 55, but with 60 records the
        // last possible top is 50, and 57 - 50 = 7.
        QTest::newRow("near the end") << 58 << 50 << 0 << 2 << 7;
    }
    void gridShowsRecordOnRememberedRow()
    {
        QFETCH(int, rekord);
        QFETCH(int, gora);
        QFETCH(int, dopisane);
        QFETCH(int, wiersz);
        QFETCH(int, pokazany);
        SiatkaEdycji s;
        s.widok.scrollTo(s.model->index(gora, 0), QAbstractItemView::PositionAtTop);
        s.tabela.SetRecNo(rekord);
        // Taken before the inserts, because the same record gets another number afterwards.
        const int id = Id(s.tabela);

        // With the controls disabled the grid does not follow each insert and the search, as in a
        // real re-read; it catches up at EnableControls.
        s.tabela.DisableControls();
        for (int i = 1; i <= dopisane; ++i) {
            s.tabela.Append();
            s.tabela.FieldByName(ID).SetAsInteger(i);
            s.tabela.Post();
        }
        QVERIFY(s.tabela.Locate(ID, id));
        s.tabela.EnableControls();

        KombinacjaAlpejska(&s.widok, wiersz);
        QCOMPARE(Id(s.tabela), id);
        QCOMPARE(WierszGrida(&s.widok), pokazany);
        QCOMPARE(s.widok.currentIndex().row(), s.tabela.RecNo() - 1);
        QVERIFY(!s.tabela.ControlsDisabled());
    }

    void gridAlreadyOnRowAndDisabledControls()
    {
        SiatkaEdycji s;
        s.tabela.SetRecNo(30);
        KombinacjaAlpejska(&s.widok, 4);
        QCOMPARE(WierszGrida(&s.widok), 4);
        const int gora = s.Gora();
        const int suwak = s.widok.verticalScrollBar()->value();
        // A second call for the row already reached must not scroll. Both the top row and the
        // scroll bar are compared, so a shift within a row would show too.
        KombinacjaAlpejska(&s.widok, 4);
        QCOMPARE(s.Gora(), gora);
        QCOMPARE(s.widok.verticalScrollBar()->value(), suwak);

        // Controls the caller disabled stay disabled as many times as before.
        s.tabela.DisableControls();
        s.tabela.DisableControls();
        s.tabela.SetRecNo(40);
        // The grid has to move to the new record even though its controls are disabled by the
        // caller.
        KombinacjaAlpejska(&s.widok, 1);
        QCOMPARE(WierszGrida(&s.widok), 1);
        // Two calls to DisableControls need two to EnableControls. After the first the controls
        // must still be disabled; if KombinacjaAlpejska had enabled them once too often, this
        // would show here.
        s.tabela.EnableControls();
        QVERIFY(s.tabela.ControlsDisabled());
        s.tabela.EnableControls();
        QVERIFY(!s.tabela.ControlsDisabled());
        QCOMPARE(Id(s.tabela), 400);
    }

    void focusOnlyWhenShownAndEnabled()
    {
        QWidget okno;
        auto* uklad = new QVBoxLayout(&okno);
        auto* pole = new QLineEdit;
        auto* wylaczone = new QLineEdit;
        auto* panel = new QWidget;
        // Gets the panel as its parent and is not hidden by a call of its own, so it covers a
        // control that is invisible only because of its container.
        auto* ukryte = new QLineEdit(panel);
        // Adding to the layout makes the window the parent, so the controls allocated with new are
        // deleted together with it.
        uklad->addWidget(pole);
        uklad->addWidget(wylaczone);
        uklad->addWidget(panel);
        wylaczone->setEnabled(false);
        okno.show();
        panel->hide();
        okno.activateWindow();
        // hasFocus is true only in the active window, so the checks below would fail if they ran
        // before activation.
        QVERIFY(QTest::qWaitForWindowActive(&okno));

        QVERIFY(!UstawFokus(ukryte));
        QVERIFY(!ukryte->hasFocus());
        QVERIFY(!UstawFokus(wylaczone));
        QVERIFY(UstawFokus(pole));
        QVERIFY(pole->hasFocus());
        QVERIFY(!UstawFokus(nullptr));
    }

    void gridColumnWidths_data()
    {
        QTest::addColumn<int>("kolumna");
        QTest::addColumn<int>("margines");
        QTest::addColumn<int>("szerokosc");
        // Columns of 50, 60, 70 and 80 pixels; the third is hidden.
        QTest::newRow("first") << 0 << 2 << 62 + 82;
        // The result adds up the other visible columns, each with the margin. For the second
        // column these are 50 + 2 and 80 + 2, which makes 134; the hidden 70 does not count.
        QTest::newRow("second") << 1 << 2 << 52 + 82;
        // Asking about the hidden column itself is allowed and gives the sum of all visible ones,
        // here 190 with no margin.
        QTest::newRow("the hidden one") << 2 << 0 << 50 + 60 + 80;
        QTest::newRow("last") << 3 << 5 << 55 + 65;
        // There are columns 0 to 3 only. An index outside them gives 0, not the sum of all the
        // columns.
        QTest::newRow("past the end") << 4 << 2 << 0;
        QTest::newRow("negative") << -1 << 2 << 0;
    }
    void gridColumnWidths()
    {
        QFETCH(int, kolumna);
        QFETCH(int, margines);
        QFETCH(int, szerokosc);
        MemTable t;
        for (const char* pole : {"A", "B", "C", "D"})
            t.AddField(QString::fromLatin1(pole), FieldType::Integer);
        t.CreateTable();
        DataSetModel model(&t);
        QTableView widok;
        // Keeps the minimum set by the style from widening the narrow columns, so the widths below
        // are exact.
        widok.horizontalHeader()->setMinimumSectionSize(10);
        widok.setModel(&model);
        for (int k = 0; k < 4; ++k)
            widok.setColumnWidth(k, 50 + 10 * k);
        widok.setColumnHidden(2, true);
        QCOMPARE(SzerokoscKolumnGrida(&widok, kolumna, margines), szerokosc);
        QCOMPARE(SzerokoscPaskaPrzewijania(), QApplication::style()->pixelMetric(QStyle::PM_ScrollBarExtent));
    }
};

// The grids and line edits need a widget application, so the kind given here is Widgets and not
// Core.
TERAVO_TEST_MAIN(TestEditRoutines, Widgets);
#include "tst_edit_routines.moc"
