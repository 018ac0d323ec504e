// Routines on the program's data sets: finding them by name for the print templates, the field
// tests and percentages the templates call, grids over data sets and the check of typed amounts.

#include "TestMain.h"
#include "LogCapture.h"
#include "TestDatabases.h"

#include "core/data/FQutilsPola.h"
#include "core/data/FQutilsRaporty.h"
#include "core/data/FQutilsSiatki.h"
#include "core/errors/RejestrModulow.h"
#include "core/errors/Wyjatki.h"
#include "core/services/uTekstyFlagi.h"
#include "platform/db/forms/DataSetModel.h"
#include "platform/db/datasets/MemTable.h"
#include "platform/db/datasets/SqlQuery.h"

#include <QLabel>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTableView>
#include <QTest>

#include <memory>

using namespace db;

namespace {

// Checks the routines that find data sets by name, test their fields, compute percentages, turn
// grid selections into text and validate typed amounts. The helpers in the unnamed namespace build
// small memory tables, a module with a window, and a grid; each test creates its own, so no table
// state passes between tests. Log entries and message boxes are caught by LogCapture, and answers
// to questions must be queued before the call that asks. One test leaves memory tables and runs
// the produced list as SQL on real databases.
const QString R1 = QStringLiteral("R1");
const QString R4 = QStringLiteral("R4");

// Builds a table with one posted record. R4 is taken as a QVariant so that a caller can leave it
// null by passing an empty one.
MemTable* TabelaPlanu(QObject* wlasciciel, const QString& nazwa, double r1, const QVariant& r4)
{
    auto* t = new MemTable(wlasciciel);
    t->SetName(nazwa);
    t->AddField(R1, FieldType::Float);
    t->AddField(R4, FieldType::Float);
    // The fields have to be defined before the table is created, and the table created before a
    // record is appended.
    t->CreateTable();
    t->Append();
    t->FieldByName(R1).SetAsFloat(r1);
    t->FieldByName(R4).SetValue(r4);
    t->Post();
    return t;
}

// A registered data module and a window, each holding data sets, as the templates find them; the
// module's MemD2 has R1 1000 and a null R4.
struct Moduly {
    // The data sets belong to these two objects or to a child of theirs, so the raw pointers below
    // are valid only as long as the fixture lives.
    QObject modul;
    QWidget forma;
    MemTable* memD2;
    MemTable* qrDane;

    Moduly()
    {
        modul.setObjectName(QStringLiteral("dtmRaport"));
        forma.setObjectName(QStringLiteral("frmWydruk"));
        memD2 = TabelaPlanu(&modul, QStringLiteral("MemD2"), 1000.00, QVariant());
        // Puts qrDane one level below the window, so finding it takes a search deeper than the
        // direct children.
        auto* panel = new QWidget(&forma);
        qrDane = TabelaPlanu(panel, QStringLiteral("qrDane"), 200, 50.0);
        (new QLabel(&forma))->setObjectName(QStringLiteral("lblTytul"));
        // Has R1 but no R4 and no record, for the case where the data set is found and the field
        // is not.
        auto* bezR4 = new MemTable(&modul);
        bezR4->SetName(QStringLiteral("MemBezR4"));
        bezR4->AddField(R1, FieldType::Float);
        bezR4->CreateTable();
        // Only the module is registered; the window is not, yet the tests expect it to be found by
        // its object name as well.
        RejestrModulow::Zarejestruj(&modul);
    }
    // The destructor body runs before the members are destroyed, so the module leaves the registry
    // while it is still alive.
    ~Moduly() { RejestrModulow::Wyrejestruj(&modul); }
};

// A grid over a memory table ID, NAZWA, KWOTA with the rows (1, "Gmina"), (5, "Dom 'Pod Lipami'"),
// (7, "Szkoła"); the third row is current.
struct SiatkaZbioru {
    // The order of these members matters: the model is built on the table, and destruction in
    // reverse order takes the grid first, then the model, then the table.
    MemTable tabela;
    DataSetModel model{&tabela};
    QTableView grid;
    // Counts the AfterScroll events, to show whether a routine moved the current record.
    int przewiniecia = 0;

    SiatkaZbioru()
    {
        tabela.AddField(QStringLiteral("ID"), FieldType::Integer);
        tabela.AddField(QStringLiteral("NAZWA"), FieldType::String, 40);
        tabela.AddField(QStringLiteral("KWOTA"), FieldType::Float);
        tabela.AddField(QStringLiteral("UKRYTE"), FieldType::String, 5);
        tabela.CreateTable();
        // A hidden field gets no column in the grid, though the table still has it.
        tabela.FieldByName(QStringLiteral("UKRYTE")).SetVisible(false);
        const QList<QPair<int, QString>> wiersze{
            {1, QStringLiteral("Gmina")}, {5, QStringLiteral("Dom 'Pod Lipami'")}, {7, QStringLiteral("Szkoła")}};
        for (const auto& [id, nazwa] : wiersze) {
            tabela.Append();
            tabela.FieldByName(QStringLiteral("ID")).SetAsInteger(id);
            tabela.FieldByName(QStringLiteral("NAZWA")).SetAsString(nazwa);
            // Gives 1.5, 7.5 and 10.5, values with a fraction, so the decimal point in the
            // resulting text is tested too.
            tabela.FieldByName(QStringLiteral("KWOTA")).SetAsFloat(id * 1.5);
            tabela.Post();
        }
        // Record numbers start at 1 while grid rows start at 0, so record 3 is grid row 2,
        // "Szkoła".
        tabela.SetRecNo(3);
        // Set only after the table is filled and positioned, so the counter is still 0 when a test
        // starts.
        tabela.AfterScroll = [this](DataSet&) { ++przewiniecia; };
        grid.setModel(&model);
        grid.setSelectionBehavior(QAbstractItemView::SelectRows);
        grid.setSelectionMode(QAbstractItemView::MultiSelection);
    }

    // Selects the rows one after another, as clicks with Ctrl do.
    void zaznacz(const QList<int>& wiersze)
    {
        // One select call for each row keeps the order given, which the resulting text is expected
        // to follow.
        for (int w : wiersze)
            grid.selectionModel()->select(model.index(w, 0),
                                          QItemSelectionModel::Select | QItemSelectionModel::Rows);
    }
};

// Records the amount fields checked; refuses amounts above 1000 with the silent abort.
struct Sprawdzanie {
    // Holds the field names in the order they were checked, a refused field included.
    QStringList sprawdzone;
    ZdarzenieWalidacjiPola handler()
    {
        // The handler keeps a pointer to this object, so the object must be alive whenever a table
        // with the handler set posts a record.
        return [this](Field& pole) {
            sprawdzone << pole.FieldName();
            // The limit itself passes: 1000 is accepted and only a larger amount is refused.
            if (pole.AsFloat() > 1000)
                throw EAbort(QStringLiteral("za duża kwota"));
        };
    }
};

// NAZWA, KWOTA, PLAN (floats), ILOSC (integer), one record whose PLAN the check would refuse.
void TabelaKwot(MemTable& t)
{
    t.AddField(QStringLiteral("NAZWA"), FieldType::String, 20);
    t.AddField(QStringLiteral("KWOTA"), FieldType::Float);
    t.AddField(QStringLiteral("PLAN"), FieldType::Float);
    t.AddField(QStringLiteral("ILOSC"), FieldType::Integer);
    t.CreateTable();
    t.Append();
    t.FieldByName(QStringLiteral("KWOTA")).SetAsFloat(10);
    // Gets in because no check is set yet. Later tests post this record with 5000 still in PLAN,
    // which would abort if untouched amounts were checked.
    t.FieldByName(QStringLiteral("PLAN")).SetAsFloat(5000);
    t.Post();
}

} // namespace

// Qt Test runs each private slot as a test; a slot whose name ends in _data supplies the rows for
// the slot without that ending, which then runs once for each row with fresh fixtures.
class TestDatasetUtilities : public QObject {
    Q_OBJECT

private slots:
    void findsDataSetByName_data()
    {
        QTest::addColumn<QString>("nazwa");
        // Decides whether the module is passed as the report's owner. An empty expected name in
        // the next column stands for a null result.
        QTest::addColumn<bool>("zWlascicielem");
        QTest::addColumn<QString>("oczekiwany");
        QTest::newRow("module.component") << "dtmRaport.MemD2" << false << "MemD2";
        QTest::newRow("names ignore case") << "DTMRAPORT.memd2" << false << "MemD2";
        QTest::newRow("window, nested") << "frmWydruk.qrDane" << false << "qrDane";
        // A name without a dot is looked up in the owner, so the same name finds nothing in the
        // next row, where there is no owner.
        QTest::newRow("report owner") << "MemD2" << true << "MemD2";
        QTest::newRow("no owner") << "MemD2" << false << "";
        QTest::newRow("not a data set") << "frmWydruk.lblTytul" << false << "";
        QTest::newRow("no module") << "dtmBrak.MemD2" << false << "";
        // A leading dot is not the same as no dot: the empty module name matches nothing, and the
        // owner is not used instead.
        QTest::newRow("empty module") << ".MemD2" << true << "";
        QTest::newRow("no component") << "dtmRaport.MemBrak" << false << "";
    }
    void findsDataSetByName()
    {
        QFETCH(QString, nazwa);
        QFETCH(bool, zWlascicielem);
        QFETCH(QString, oczekiwany);
        Moduly m;
        const DataSet* zbior = ZnajdzDataSet(nazwa, zWlascicielem ? &m.modul : nullptr);
        // Turns a null result into an empty name, so found and not found can be compared in one
        // line.
        QCOMPARE(zbior ? zbior->Name() : QString(), oczekiwany);
    }

    void percentageOfNamedDataSet()
    {
        LogCapture log;
        Moduly m;
        // A null amount counts as 0.
        QCOMPARE(R4vsR1only(QStringLiteral("dtmRaport.MemD2")), Kwota());
        m.memD2->Edit();
        // 1000.04 of 1000 is 100.004 percent. The expected 1000100 ten-thousandths are 100.01, so
        // the small excess over 100 must still show in the result.
        m.memD2->FieldByName(R4).SetAsFloat(1000.04);
        m.memD2->Post();
        QCOMPARE(R4vsR1only(QStringLiteral("dtmRaport.MemD2")), Kwota::ZDziesieciotysiecznych(1000100));
        // 50 of 200 is 25 percent, or 250000 ten-thousandths. The name has no dot, so it is
        // searched for under the window passed as owner.
        QCOMPARE(R4vsR1only(QStringLiteral("qrDane"), &m.forma), Kwota::ZDziesieciotysiecznych(250000));
        // No data set: 0 without a word.
        QCOMPARE(R4vsR1only(QStringLiteral("dtmRaport.MemBrak")), Kwota());
        QVERIFY(log.empty());
        QCOMPARE(log.boxes().count(), 0);

        // A missing field is treated differently from a missing data set: the result is still 0,
        // but the error is logged and shown in one box.
        QCOMPARE(R4vsR1only(QStringLiteral("dtmRaport.MemBezR4")), Kwota());
        QVERIFY(log.log().contains(QLatin1String("Function: FQutils.R4vsR1only")));
        QCOMPARE(log.boxes().count(), 1);
        QVERIFY(log.boxes().last().tekst.contains(QLatin1String("'R4' not found")));
    }

    void nullTestOfField()
    {
        LogCapture log;
        Moduly m;
        QVERIFY(JestNull(QStringLiteral("dtmRaport"), QStringLiteral("MemD2"), QStringLiteral("R4")));
        // Component and field names ignore letter case here; only the module's name does not.
        QVERIFY(!JestNull(QStringLiteral("dtmRaport"), QStringLiteral("memd2"), QStringLiteral("r1")));
        QVERIFY(!JestNull(QStringLiteral("frmWydruk"), QStringLiteral("qrDane"), QStringLiteral("R4")));
        QVERIFY(log.empty());
        QCOMPARE(log.boxes().count(), 0);
        QVERIFY(JestPustyLubNull(UstawNull()));
    }

    // The module's name is compared exactly; the user decides whether printing goes on.
    void nullTestOfMissingModule()
    {
        LogCapture log;
        Moduly m;
        // The answer has to be waiting before the call, because the question is asked inside it.
        log.boxes().queue(mrTak);
        // ZnajdzDataSet accepts the same spelling of the module, so the two lookups must not be
        // taken as interchangeable. After Yes the field counts as not null and printing goes on.
        QVERIFY(!JestNull(QStringLiteral("DTMRAPORT"), QStringLiteral("MemD2"), QStringLiteral("R4")));
        QCOMPARE(log.boxes().last().tekst, QStringLiteral("Nie znaleziono modułu/formy: DTMRAPORT\r\nKontynuować?"));
        QCOMPARE(log.boxes().last().flagi, 0x22);
        QCOMPARE(log.boxes().last().przyciski, (QList<int>{mrTak, mrNie}));

        log.boxes().queue(mrNie);
        // No ends the printing with the silent abort. A component missing from an existing module
        // is asked about just like a missing module.
        QVERIFY_THROWS_EXCEPTION(EAbort, JestNull(QStringLiteral("dtmRaport"), QStringLiteral("MemBrak"),
                                                  QStringLiteral("R4")));
        QCOMPARE(log.boxes().count(), 2);
        // Both cases only ask the user; neither leaves an entry in the log.
        QVERIFY(log.empty());
    }

    void nullTestOfBadSource_data()
    {
        QTest::addColumn<QString>("modul");
        QTest::addColumn<QString>("komponent");
        QTest::addColumn<QString>("pole");
        // In both rows the module and the component exist, so the failure comes later, when the
        // field is read, and is handled as an error rather than as a missing module.
        QTest::newRow("no such field") << "dtmRaport" << "MemD2" << "BRAK";
        QTest::newRow("not a data set") << "frmWydruk" << "lblTytul" << "R4";
    }
    void nullTestOfBadSource()
    {
        QFETCH(QString, modul);
        QFETCH(QString, komponent);
        QFETCH(QString, pole);
        LogCapture log;
        Moduly m;
        const QString pytanie =
            QStringLiteral("Nie znaleziono źródła danych/pola w tabeli: ") + komponent + u'.' + pole + QStringLiteral("\r\nKontynuować?");

        // Two boxes follow each other, first the error and then the question, so the answers must
        // be queued in that order.
        log.boxes().queue(mrOK);
        log.boxes().queue(mrTak);
        QVERIFY(!JestNull(modul, komponent, pole));
        QCOMPARE(log.boxes().count(), 2);
        QCOMPARE(log.boxes().last().tekst, pytanie);
        QCOMPARE(log.boxes().last().flagi, 0x22);
        QVERIFY(log.log().contains(QLatin1String("Function: FQutils.JestNull")));

        log.clear();
        log.boxes().queue(mrOK);
        log.boxes().queue(mrNie);
        // After No the original error must reach the caller, not the silent abort. An EAbort is
        // caught separately and leaves the flag false, and so does a normal return, so either
        // would fail the check below.
        bool przekazany = false;
        try {
            JestNull(modul, komponent, pole);
        } catch (const EAbort&) {
        } catch (...) {
            przekazany = true;
        }
        QVERIFY(przekazany);
        QCOMPARE(log.boxes().last().tekst, pytanie);
    }

    void columnOfField_data()
    {
        QTest::addColumn<QString>("pole");
        QTest::addColumn<int>("kolumna");
        // Columns are numbered from 0, so ID is 0, NAZWA 1 and KWOTA 2.
        QTest::newRow("exact") << "NAZWA" << 1;
        QTest::newRow("ignoring case") << "kwota" << 2;
        // A hidden field gives the same -1 as a name that does not exist; the caller cannot tell
        // the two apart.
        QTest::newRow("hidden field") << "UKRYTE" << -1;
        QTest::newRow("no field") << "BRAK" << -1;
    }
    void columnOfField()
    {
        QFETCH(QString, pole);
        QFETCH(int, kolumna);
        SiatkaZbioru s;
        QCOMPARE(GetFieldCol(&s.grid, pole), kolumna);
        // A grid without a model must also give -1, not fail.
        QTableView bezZbioru;
        QCOMPARE(GetFieldCol(&bezZbioru, pole), -1);
    }

    void selectedValues_data()
    {
        QTest::addColumn<QString>("pole");
        QTest::addColumn<QList<int>>("zaznaczone");
        QTest::addColumn<bool>("tylkoZaznaczone");
        QTest::addColumn<int>("cudzyslow");
        QTest::addColumn<QString>("wynik");
        // With nothing selected the current record stands in for the selection, here the third one
        // with ID 7. The next row sets the flag that turns this off.
        QTest::newRow("current row") << "ID" << QList<int>{} << false << CudzyslowNigdy << "7";
        QTest::newRow("only selected, none") << "ID" << QList<int>{} << true << CudzyslowNigdy << "";
        QTest::newRow("three rows") << "ID" << QList<int>{0, 1, 2} << false << CudzyslowNigdy << "1, 5, 7";
        // The values follow the order in which the rows were selected, not their order in the
        // grid.
        QTest::newRow("order of selection") << "ID" << QList<int>{2, 0} << true << CudzyslowNigdy << "7, 1";
        QTest::newRow("numbers unquoted for text") << "KWOTA" << QList<int>{1} << false << CudzyslowDlaTekstow << "7.5";
        QTest::newRow("numbers quoted always") << "ID" << QList<int>{0, 2} << false << CudzyslowZawsze << "'1', '7'";
        // An apostrophe inside a quoted text is doubled, as SQL requires, so the text stays one
        // literal.
        QTest::newRow("text quoted, quote doubled")
            << "NAZWA" << QList<int>{1, 2} << false << CudzyslowDlaTekstow << "'Dom ''Pod Lipami''', 'Szkoła'";
        QTest::newRow("text never quoted") << "nazwa" << QList<int>{1} << false << CudzyslowNigdy << "Dom 'Pod Lipami'";
        // A field that the table has but the grid does not is no error: its null value gives an
        // empty text in quotes. An unknown field fails, as selectedValuesFailure shows.
        QTest::newRow("field not in grid") << "UKRYTE" << QList<int>{} << false << CudzyslowZawsze << "''";
    }
    void selectedValues()
    {
        QFETCH(QString, pole);
        QFETCH(QList<int>, zaznaczone);
        QFETCH(bool, tylkoZaznaczone);
        QFETCH(int, cudzyslow);
        QFETCH(QString, wynik);
        LogCapture log;
        SiatkaZbioru s;
        s.zaznacz(zaznaczone);
        QCOMPARE(Multiselect2string(&s.grid, pole, tylkoZaznaczone, cudzyslow), wynik);
        // Collecting values from other rows must leave the current record where it was and raise
        // no AfterScroll, since a handler there would react to moves the user never made.
        QCOMPARE(s.tabela.RecNo(), 3);
        QCOMPARE(s.przewiniecia, 0);
        QCOMPARE(log.boxes().count(), 0);
    }

    void selectedValuesFailure()
    {
        LogCapture log;
        SiatkaZbioru s;
        s.zaznacz({0});
        // The error is caught inside: the caller gets an empty string, and the user sees one box
        // while the details go to the log.
        QCOMPARE(Multiselect2string(&s.grid, QStringLiteral("BRAK"), false, CudzyslowNigdy), QString());
        QCOMPARE(log.boxes().count(), 1);
        QCOMPARE(log.boxes().last().tekst, QStringLiteral("Błąd w trakcie tworzenia parametrów wydruku."));
        QVERIFY(log.log().contains(QLatin1String("Function: Multiselect2string")));
    }

    // The quoted list of the selected names chooses exactly those rows in SQL, apostrophes included.
    void selectedValuesAsSqlList_data() { testdb::addEngineRows(); }
    void selectedValuesAsSqlList()
    {
        QFETCH(QString, engine);
        if (engine == QLatin1String("firebird") && !testdb::firebirdConfigured())
            QSKIP("no Firebird test server (run scripts/test.sh)");
        // Declared before the queries, so it is destroyed after them and they never outlive their
        // connection.
        const std::unique_ptr<Connection> baza = testdb::open(engine);
        baza->exec(QStringLiteral("CREATE TABLE JEDN (ID_QV INTEGER NOT NULL PRIMARY KEY, NAZWA VARCHAR(40))"));
        // If the apostrophe in the third name were not doubled, it would end the literal early and
        // the rest of the name would be read as SQL.
        const QStringList nazwy{QStringLiteral("Gmina"), QStringLiteral("Dom 'Pod Lipami'"),
                                QStringLiteral("Pod Lipami') OR (1=1"), QStringLiteral("Szkoła")};
        // Bound values store the names exactly as written, so the quoting under test has no part
        // in filling the table. Grid row n holds ID n + 1.
        for (int i = 0; i < nazwy.size(); ++i)
            baza->exec(QStringLiteral("INSERT INTO JEDN (ID_QV, NAZWA) VALUES (?, ?)"), {i + 1, nazwy[i]});
        SqlQuery jednostki(baza.get());
        jednostki.SetSQL(QStringLiteral("SELECT ID_QV, NAZWA FROM JEDN ORDER BY ID_QV"));
        jednostki.Open();
        DataSetModel model(&jednostki);
        QTableView grid;
        grid.setModel(&model);
        for (int w : {1, 2})
            grid.selectionModel()->select(model.index(w, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);

        SqlQuery wybrane(baza.get());
        // A macro is used because IN needs a list of literals and a parameter stands for a single
        // value. The text becomes part of the statement, so it must arrive already quoted.
        wybrane.SetSQL(QStringLiteral("SELECT ID_QV FROM JEDN WHERE NAZWA IN (%LISTA) ORDER BY ID_QV"));
        wybrane.MacroByName(QStringLiteral("LISTA"))
            .SetValue(Multiselect2string(&grid, QStringLiteral("NAZWA"), true, CudzyslowDlaTekstow));
        wybrane.Open();
        QList<int> id;
        for (; !wybrane.Eof(); wybrane.Next())
            id << wybrane.FieldByName(QStringLiteral("ID_QV")).AsInteger();
        // Grid rows 1 and 2 were selected, which are the IDs 2 and 3. A wrongly quoted name would
        // lose a row, add one or make the statement fail.
        QCOMPARE(id, (QList<int>{2, 3}));
    }

    void selectionIntoEditBox()
    {
        SiatkaZbioru s;
        QLineEdit edycja(QStringLiteral("bez zmian"));
        // The first argument must be a grid; for another kind of widget the call leaves the edit
        // box as it was.
        MultiselectDoEdit(&edycja, &edycja, QStringLiteral("ID"));
        QCOMPARE(edycja.text(), QStringLiteral("bez zmian"));
        // Nothing is selected yet, so the name from the current record is used.
        MultiselectDoEdit(&s.grid, &edycja, QStringLiteral("NAZWA"));
        QCOMPARE(edycja.text(), QStringLiteral("Szkoła"));
        // Selected in reverse so the text shows the order of selection. The names arrive without
        // quotes, as this text is for reading.
        s.zaznacz({1, 0});
        MultiselectDoEdit(&s.grid, &edycja, QStringLiteral("NAZWA"));
        QCOMPARE(edycja.text(), QStringLiteral("Dom 'Pod Lipami', Gmina"));
    }

    // Only the amounts an edit or insert set are checked; loaded values and other types are not.
    void amountCheckChecksSetAmounts()
    {
        MemTable t;
        TabelaKwot(t);
        Sprawdzanie spr;
        UstawOnValidateKwot(t, spr.handler());

        t.Edit();
        // Changes no amount, so the post must pass without a single check although PLAN still
        // holds 5000.
        t.FieldByName(QStringLiteral("NAZWA")).SetAsString(QStringLiteral("Urząd"));
        t.Post();
        QCOMPARE(spr.sprawdzone, QStringList());

        t.Edit();
        // Only KWOTA was set, so only KWOTA is checked; a check of the whole record would stop at
        // PLAN.
        t.FieldByName(QStringLiteral("KWOTA")).SetAsFloat(20);
        t.Post();
        QCOMPARE(spr.sprawdzone, QStringList{QStringLiteral("KWOTA")});

        spr.sprawdzone.clear();
        t.Append();
        t.FieldByName(QStringLiteral("PLAN")).SetAsFloat(30);
        // 5000 is above the limit but ILOSC is an integer field, and the check applies only to the
        // float amounts.
        t.FieldByName(QStringLiteral("ILOSC")).SetAsInteger(5000);
        t.Post();
        QCOMPARE(spr.sprawdzone, QStringList{QStringLiteral("PLAN")});
    }

    // A refused amount keeps the record in edit with the typed value; the data set's own BeforePost
    // runs after the check, and not at all when the check refuses.
    void amountCheckRefusalKeepsEdit()
    {
        MemTable t;
        TabelaKwot(t);
        int wlasny = 0;
        // Set before the check is installed, which therefore has to keep this handler and call it
        // itself after a successful check.
        t.BeforePost = [&wlasny](DataSet&) { ++wlasny; };
        Sprawdzanie spr;
        UstawOnValidateKwot(t, spr.handler());

        t.Edit();
        t.FieldByName(QStringLiteral("KWOTA")).SetAsFloat(1500);
        // The check runs when the record is posted: setting 1500 succeeded, and the abort comes
        // only from Post.
        QVERIFY_THROWS_EXCEPTION(EAbort, t.Post());
        QCOMPARE(t.State(), DataSetState::Edit);
        QCOMPARE(t.FieldByName(QStringLiteral("KWOTA")).AsFloat(), 1500.0);
        QCOMPARE(wlasny, 0);
        // Since the refusal leaves the record in edit, the caller has to cancel or correct it;
        // cancelling brings back the stored 10.
        t.Cancel();
        QCOMPARE(t.FieldByName(QStringLiteral("KWOTA")).AsFloat(), 10.0);

        t.Edit();
        t.FieldByName(QStringLiteral("KWOTA")).SetAsFloat(999);
        t.Post();
        QCOMPARE(wlasny, 1);
        QCOMPARE(t.FieldByName(QStringLiteral("KWOTA")).AsFloat(), 999.0);
    }

    // Typing in a grid goes through the same check: the refused amount is not stored.
    void amountCheckOnGridTyping()
    {
        MemTable t;
        TabelaKwot(t);
        Sprawdzanie spr;
        UstawOnValidateKwot(t, spr.handler());
        DataSetModel model(&t);
        QSignalSpy odmowy(&model, &DataSetModel::editFailed);
        // Column 1 is KWOTA. Typing in the grid sets the value and posts it in one step, so the
        // refusal shows as a false result and one editFailed signal instead of an exception.
        QVERIFY(!model.setData(model.index(0, 1), 2000.0));
        QCOMPARE(odmowy.count(), 1);
        // Unlike a refused Post called directly, the edit is given up here: the table returns to
        // browsing and the old value stands.
        QCOMPARE(t.State(), DataSetState::Browse);
        QCOMPARE(t.FieldByName(QStringLiteral("KWOTA")).AsFloat(), 10.0);
        QVERIFY(model.setData(model.index(0, 1), 12.5));
        QCOMPARE(t.FieldByName(QStringLiteral("KWOTA")).AsFloat(), 12.5);
    }

    // Setting it again replaces the handler without a second check; an empty handler removes it and
    // leaves the data set's own BeforePost in place.
    void amountCheckReplacedAndRemoved()
    {
        MemTable t;
        TabelaKwot(t);
        int wlasny = 0;
        t.BeforePost = [&wlasny](DataSet&) { ++wlasny; };
        Sprawdzanie pierwsze;
        Sprawdzanie drugie;
        UstawOnValidateKwot(t, pierwsze.handler());
        // The second call must take the place of the first. If the two were chained, the first
        // recorder would also list KWOTA.
        UstawOnValidateKwot(t, drugie.handler());

        t.Edit();
        t.FieldByName(QStringLiteral("KWOTA")).SetAsFloat(20);
        t.Post();
        QCOMPARE(pierwsze.sprawdzone, QStringList());
        QCOMPARE(drugie.sprawdzone, QStringList{QStringLiteral("KWOTA")});
        // One post runs the table's own handler once, even though the check was installed twice.
        QCOMPARE(wlasny, 1);

        // From here on no amount is checked, so 5000 is stored, the second recorder stays at its
        // one entry, and the table's own handler runs a second time.
        UstawOnValidateKwot(t, {});
        t.Edit();
        t.FieldByName(QStringLiteral("KWOTA")).SetAsFloat(5000);
        t.Post();
        QCOMPARE(drugie.sprawdzone.size(), 1);
        QCOMPARE(wlasny, 2);
        QCOMPARE(t.FieldByName(QStringLiteral("KWOTA")).AsFloat(), 5000.0);
    }
};

// The tests create widgets, which Qt allows only when a QApplication exists.
TERAVO_TEST_MAIN(TestDatasetUtilities, Widgets);
#include "tst_dataset_utilities.moc"
