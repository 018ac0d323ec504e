// The previous-year import of a position report: the previous year's current version of the unit's
// report, matched by position, through the replacement chain and by name, on a fresh database of
// each engine.

#include "TestMain.h"
#include "ScriptedResponder.h"
#include "TestDatabases.h"
#include "StanowiskoImportu.h"

#include "core/data/BZnaBO.h"
#include "core/data/MemMain.h"

#include "schema/creation/DaneStartowe.h"
#include "schema/creation/TworzenieBazy.h"

#include "platform/db/forms/DataSetModel.h"
#include "platform/db/datasets/MemTable.h"
#include "platform/db/datasets/SqlQuery.h"

#include <QTableView>
#include <QTest>
#include <QVBoxLayout>

#include <map>
#include <memory>

namespace {

// Adds one dictionary position. A null od or doDnia leaves that end of its validity open, and
// zastap holds the number of the position it replaces. Names and values are matched by place, so
// both lists must keep the same order.
void Pozycja(db::Connection* c, int id, const QVariant& zastap, const QVariant& od, const QVariant& doDnia)
{
    testdb::insertRow(c, QStringLiteral("S_SPRPOZ"), {"ID_S_SPRPO", "TYPSPR", "NAZWA", "ZASTAP", "DPOCZ", "DKON"},
          {id, "ZS", QStringLiteral("Pozycja %1").arg(id), zastap, od, doDnia});
}

// The unit, year and quarter are fixed to 1, 7, "18" and "4", exactly one year before the period
// that initTestCase sets; only the report, position, name and amount vary.
void WierszZS(db::Connection* c, int idSpraw, int idPozycji, const QString& nazwa, double curr)
{
    testdb::insertRow(c, QStringLiteral("QVZS"), {"IDSPRAW", "ID_QV", "ID_VEK", "ROK", "KWARTAL", "ID_S_SPRPO", "NAZWA", "CURR"},
          {idSpraw, 1, 7, "18", "4", idPozycji, nazwa, curr});
}

// Two adjacent days, so a position ending in 2018 and its successor from 2019 neither overlap nor
// leave a gap.
const QDate kOd2019(2019, 1, 1);
const QDate kDo2018(2018, 12, 31);

// Last year's report of unit 1: version 0 superseded by the current version 1 (other amounts).
// The dictionary: 990001 always valid; 990002 new in 2019 replacing 990012; 990004 and 990014 new
// in 2019 replacing each other (a loop); 990005 is no position at all.
void WypelnijPoprzedniRok(db::Connection* c)
{
    // The database of an engine is reused by several tests, so the rows of the previous one go
    // first; otherwise the inserts below would add them twice.
    for (const char* t : {"QVZS", "QVSPRAWAKT"})
        c->exec(QStringLiteral("DELETE FROM %1").arg(QLatin1String(t)));
    // Only the test's own number range is cleared, which keeps the dictionary entries below
    // 990000.
    c->exec(QStringLiteral("DELETE FROM S_SPRPOZ WHERE ID_S_SPRPO >= 990000"));
    Pozycja(c, 990001, QVariant(), QVariant(), QVariant());
    Pozycja(c, 990002, 990012, kOd2019, QVariant());
    Pozycja(c, 990012, QVariant(), QVariant(), kDo2018);
    Pozycja(c, 990004, 990014, kOd2019, QVariant());
    Pozycja(c, 990014, 990004, kOd2019, QVariant());
    // This row alone makes report 502 the current one; nothing in the QVZS rows themselves says
    // which version counts.
    testdb::insertRow(c, QStringLiteral("QVSPRAWAKT"), {"ID_QV", "ID_VEK", "ROK", "OKRES", "OKRES2", "TYPSPR", "PODTYP", "CZAST", "IDSPRAW", "WERSJA"},
          {1, 7, "18", "4", 0, "ZS", 0, 0, 502, 1});
    for (int idSpraw : {501, 502}) {
        // The superseded report 501 carries amounts a thousand times larger, so reading it by
        // mistake would give 100000 instead of 100.
        const double skala = idSpraw == 502 ? 1 : 1000;
        WierszZS(c, idSpraw, 990001, QStringLiteral("Przychody"), 100 * skala);
        WierszZS(c, idSpraw, 990012, QStringLiteral("Stara pozycja"), 200.25 * skala);
        WierszZS(c, idSpraw, 990014, QStringLiteral("Pętla"), 300 * skala);
        // Position 0 means that the row can be found by its name only. The last two names differ
        // just in case and a trailing blank, so they become equal once unified and the match is
        // ambiguous.
        WierszZS(c, idSpraw, 0, QStringLiteral("INNE KOSZTY"), 50 * skala);
        WierszZS(c, idSpraw, 0, QStringLiteral("pozostałe"), 60 * skala);
        WierszZS(c, idSpraw, 0, QStringLiteral("POZOSTAŁE "), 70 * skala);
    }
}

// The entry form: a window with its caption and the grid of this year's rows.
struct Forma {
    // Members are destroyed in reverse order: the model goes before the table it reads, and okno
    // goes last and deletes the grid, its child.
    QWidget okno;
    db::MemTable wiersze;
    std::unique_ptr<db::DataSetModel> model;
    QTableView* grid = new QTableView(&okno);

    Forma()
    {
        // The import quotes this caption in its messages, and the tests compare those texts in
        // full.
        okno.setWindowTitle(QStringLiteral("Rachunek zysków i strat"));
        (new QVBoxLayout(&okno))->addWidget(grid);
        wiersze.AddField(QStringLiteral("IDD"), db::FieldType::Integer);
        wiersze.AddField(QStringLiteral("ID_S_SPRPO"), db::FieldType::Integer);
        wiersze.AddField(QStringLiteral("NAZWA"), db::FieldType::String, 255);
        wiersze.AddField(QStringLiteral("PREV"), db::FieldType::Float);
        wiersze.AddField(QStringLiteral("CURR"), db::FieldType::Float);
        // The unique index is what makes a second row with the same IDD impossible to post;
        // pendingEditFails relies on it.
        wiersze.AddIndex(QStringLiteral("IDD"), QStringLiteral("IDD"), db::UniqueIndex);
        wiersze.CreateTable();
        // Expected outcome by row: 1 is found by position, 2 through 990012, 4 by its unified
        // name. Row 3 runs into the loop, and sharing the name Pętla with a row of last year does
        // not help it. Row 5 has two candidates and row 6 has none.
        const QList<QPair<int, QString>> pozycje{{990001, "Przychody"},   {990002, "Nowa pozycja"},
                                                 {990004, "Pętla"},        {0, "  inne   koszty "},
                                                 {0, QStringLiteral("Pozostałe")}, {990005, "Brak"}};
        int idd = 0;
        for (const auto& [id, nazwa] : pozycje) {
            wiersze.Append();
            wiersze.FieldByName(QStringLiteral("IDD")).SetAsInteger(++idd);
            wiersze.FieldByName(QStringLiteral("ID_S_SPRPO")).SetAsInteger(id);
            wiersze.FieldByName(QStringLiteral("NAZWA")).SetAsString(nazwa);
            // A mark for "not written": last year's amounts are all positive, so a -1 left after
            // the import means that no amount was found.
            wiersze.FieldByName(QStringLiteral("PREV")).SetAsFloat(-1);
            wiersze.Post();
        }
        model = std::make_unique<db::DataSetModel>(&wiersze);
        grid->setModel(model.get());
        // Parks the form on a middle record, so that a test can tell whether the import returned
        // to it; first or last could be right by chance.
        wiersze.SetRecNo(3);
    }
    // Collects PREV in row order. The walk leaves the table past its last record, so a check of
    // the current record must come before this call.
    QList<double> Prev()
    {
        QList<double> w;
        for (wiersze.First(); !wiersze.Eof(); wiersze.Next())
            w << wiersze.FieldByName(QStringLiteral("PREV")).AsFloat();
        return w;
    }
};

} // namespace

// The tests share two things: one database per engine, kept in m_bazy, and the current period in
// m_stan, which initTestCase registers globally before the first test. The form and the scripted
// answers are built anew in each import test.
class TestPreviousYear : public QObject {
    Q_OBJECT

    std::map<QString, std::unique_ptr<db::Connection>> m_bazy;
    db::MemTable m_stan;

    // Copies the template database on the first request for an engine and reuses it afterwards.
    // The data is refilled on each call, so a test may delete rows, as noReportLastYear does,
    // without affecting the next one.
    db::Connection* Baza(const QString& engine)
    {
        auto& c = m_bazy[engine];
        if (!c) {
            c = KopiaBazyWzorcowej(engine);
        }
        WypelnijPoprzedniRok(c.get());
        return c.get();
    }

private slots:
    void initTestCase()
    {
        // The annual period of 2019 of unit 1 of supervising unit 7.
        UtworzMemMain(m_stan);
        m_stan.Edit();
        // Year 19 with period 4 makes the import look for year 18 with the same period. The dates
        // below lie in 2019, where position 990002 is valid and 990012 no longer is.
        m_stan.FieldByName(QStringLiteral("ROK")).SetAsString(QStringLiteral("19"));
        m_stan.FieldByName(QStringLiteral("OKRES")).SetAsString(QStringLiteral("4"));
        m_stan.FieldByName(QStringLiteral("DPOCZ")).SetAsDate(QDate(2019, 10, 1));
        m_stan.FieldByName(QStringLiteral("DKON")).SetAsDate(QDate(2019, 12, 31));
        m_stan.FieldByName(QStringLiteral("ID_VEK")).SetAsInteger(7);
        m_stan.FieldByName(QStringLiteral("ID_QV")).SetAsInteger(1);
        m_stan.Post();
        UstawBiezacyMemMain(&m_stan);
    }
    void cleanupTestCase()
    {
        // The registered pointer leads to a member of this object, so it is withdrawn before that
        // member is destroyed.
        UstawBiezacyMemMain(nullptr);
        m_bazy.clear();
    }

    void userName_data()
    {
        QTest::addColumn<QString>("nazwa");
        QTest::addColumn<QString>("wynik");
        // Outer blanks go, an inner run of blanks and tabs shrinks to one blank, and the rest
        // turns to capitals.
        QTest::newRow("case and blanks") << "  inne \t  koszty " << "INNE KOSZTY";
        QTest::newRow("polish letters") << "zyski łączne" << "ZYSKI ŁĄCZNE";
        QTest::newRow("empty") << "   " << "";
    }
    void userName()
    {
        QFETCH(QString, nazwa);
        QTEST(TBZnaBO::UjednolicNazwe(nazwa), "wynik");
    }

    // Matches by position, through the chain and by name; misses for a loop, an ambiguous name and
    // an unknown position; only last year's current version counts.
    void import_data() { testdb::addEngineRows(); }
    void import()
    {
        QFETCH(QString, engine);
        TESTDB_SKIP_UNAVAILABLE(engine);
        db::Connection* c = Baza(engine);
        Forma f;
        ScriptedResponder odpowiedzi({mrTak});
        {
            // The block ends the importer's life before the checks, so they see the form as its
            // destructor leaves it.
            TBZnaBO import(f.grid, QStringLiteral("QVZS"), c);
            import.ImportPoprzedniegoRoku();
        }
        // One question and one closing message; the script needs an answer only for the first.
        QCOMPARE(odpowiedzi.count(), 2);
        QCOMPARE(odpowiedzi.asked()[0].tekst, QStringLiteral("Przepisać \"Rachunek zysków i strat\" z poprzedniego roku?"));
        QCOMPARE(odpowiedzi.asked()[0].domyslny, 1);
        // The three misses are 990004, Pozostałe and 990005, out of six rows.
        QCOMPARE(odpowiedzi.last().tekst, QStringLiteral("Import został zakończony.\r\nIlość pozycji w bieżącym roku nie "
                                                         "znalezionych w poprzednim roku: 3 / 6"));
        // Must stay ahead of Prev(), which moves the current record.
        QCOMPARE(f.wiersze.FieldByName(QStringLiteral("IDD")).AsInteger(), 3);
        QCOMPARE(f.Prev(), (QList<double>{100, 200.25, -1, 50, -1, -1}));
        QVERIFY(!f.wiersze.ControlsDisabled());
        QVERIFY(f.grid->isEnabled());
    }

    void answerNo_data() { testdb::addEngineRows(); }
    void answerNo()
    {
        QFETCH(QString, engine);
        TESTDB_SKIP_UNAVAILABLE(engine);
        db::Connection* c = Baza(engine);
        Forma f;
        ScriptedResponder odpowiedzi({mrNie});
        TBZnaBO(f.grid, QStringLiteral("QVZS"), c).ImportPoprzedniegoRoku();
        // After a refusal there is no closing message either, and no amount is touched.
        QCOMPARE(odpowiedzi.count(), 1);
        QCOMPARE(f.Prev(), (QList<double>{-1, -1, -1, -1, -1, -1}));
    }

    void noReportLastYear_data() { testdb::addEngineRows(); }
    void noReportLastYear()
    {
        QFETCH(QString, engine);
        TESTDB_SKIP_UNAVAILABLE(engine);
        db::Connection* c = Baza(engine);
        // The QVZS rows of last year stay in place. Without an entry for the current version they
        // must not be used.
        c->exec(QStringLiteral("DELETE FROM QVSPRAWAKT"));
        Forma f;
        ScriptedResponder odpowiedzi({mrTak});
        TBZnaBO(f.grid, QStringLiteral("QVZS"), c).ImportPoprzedniegoRoku();
        QCOMPARE(odpowiedzi.count(), 2);
        QCOMPARE(odpowiedzi.last().tekst, QStringLiteral("Nie znaleziono sprawozdania \"Rachunek zysków i strat\" w poprzednim roku."));
        QCOMPARE(odpowiedzi.last().rodzaj, 0x1);
        QCOMPARE(f.Prev(), (QList<double>{-1, -1, -1, -1, -1, -1}));
        // The early exit has to hand the grid back enabled, just as a finished import does.
        QVERIFY(f.grid->isEnabled());
    }

    // A pending row that cannot be posted stops the import before the question.
    void pendingEditFails()
    {
        // One engine is enough, because the failure comes from the memory table and not from the
        // database.
        db::Connection* c = Baza(QStringLiteral("sqlite"));
        Forma f;
        // The row is left unposted on purpose; the import has to post it first and meets the
        // duplicate IDD.
        f.wiersze.Append();
        f.wiersze.FieldByName(QStringLiteral("IDD")).SetAsInteger(1); // a second IDD 1
        ScriptedResponder odpowiedzi({mrTak});
        TBZnaBO(f.grid, QStringLiteral("QVZS"), c).ImportPoprzedniegoRoku();
        QCOMPARE(odpowiedzi.count(), 1);
        // The only message is about the failed row: the question was never asked, although an
        // answer to it was ready.
        QVERIFY(!odpowiedzi.last().tekst.contains(QStringLiteral("Przepisać")));
    }
};

TERAVO_TEST_MAIN(TestPreviousYear, Widgets);
#include "tst_previous_year.moc"
