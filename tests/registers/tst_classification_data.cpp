// The classification data module: the checks of a chapter or paragraph save, the choice of a free
// history number, GPW and the flag records, the date helpers, the reading rule, and the user groups'
// working lists written back and deleted in one transaction.

#include "TestMain.h"
#include "BazaRejestrowTestowa.h"
#include "LogCapture.h"

#include "core/data/FQutilsTransakcje.h"
#include "core/services/Zegar.h"
#include "registers/classification/ObowiazywanieKlasyfikacji.h"
#include "registers/classification/dmKlasyFb.h"

#include "platform/db/datasets/MemTable.h"
#include "platform/db/datasets/SqlQuery.h"
#include "platform/db/datasets/SqlTable.h"

// A named namespace: the suites of this folder are compiled together.
namespace danetestklasyfikacji {

using namespace rejestrytest;

// An invalid QDate, standing for a missing end or start of a period. TekstDaty turns it into an
// empty string, so a version saved without an end is expected as "1|2012-05-01|".
const QDate kBrak;

QString TekstDaty(const QDate& od) { return od.isValid() ? od.toString(Qt::ISODate) : QString(); }

// Inserts straight into S_ROZDZ, past the checks of the module, so a test can start from whatever
// versions it needs. The callers that open the module do this before Otworz.
void Rozdzial(int hist, const QDate& pocz, const QDate& kon, const QString& nazwa = QStringLiteral("Urzędy gmin"))
{
    C()->exec(QStringLiteral("INSERT INTO S_ROZDZ (DZIAL, ROZDZIAL, HIST, NAZWA, DPOCZ, DKON) VALUES ('750', '75023', ?, ?, ?, ?)"),
              {hist, nazwa, pocz, kon});
}

// Reads the table itself instead of the module's dataset, so the result shows what was stored and
// not what is still being edited. Ordering by HIST makes the list comparable as a whole; a row
// looks like "0|2000-01-01|2010-12-31".
QStringList Wersje75023()
{
    return Wiersze(QStringLiteral("SELECT HIST, DPOCZ, DKON FROM S_ROZDZ WHERE DZIAL = '750' AND ROZDZIAL = '75023' ORDER BY HIST"));
}

// Builds the expected counterpart of one row of Wersje75023. The field order and the separator
// must stay the same in both, or equal versions would compare as different.
QString Wersja(int hist, const QDate& pocz, const QDate& kon)
{
    return QStringLiteral("%1|%2|%3").arg(hist).arg(TekstDaty(pocz), TekstDaty(kon));
}

// The default group is a null variant that still carries the type int, so the parameter goes to
// the database as an empty integer and the paragraph belongs to no group. The defaults describe a
// version with GPW "G", valid from 2000-01-01 to kOtwarty.
void Paragraf(const QString& tabela, const QString& par, int hist, const QVariant& grupa = QVariant(QMetaType::fromType<int>()),
              const QString& gpw = QStringLiteral("G"), const QDate& pocz = QDate(2000, 1, 1), const QDate& kon = kOtwarty)
{
    // A table name cannot be bound as a parameter, so it is put into the text, while the values
    // are bound. The same helper thus serves S_PARD and S_PARW.
    C()->exec(QStringLiteral("INSERT INTO %1 (PAR, HIST, NAZWA, GPW, DPOCZ, DKON, ID_GrpPar) VALUES (?, ?, ?, ?, ?, ?, ?)").arg(tabela),
              {par, hist, QStringLiteral("Paragraf ") + par, gpw, pocz, kon, grupa});
}

// The identifier is given by the test instead of being generated, so paragraphs can refer to it at
// once. Typ decides which paragraphs the group works on: the tests use "W" with S_PARW and "D"
// with S_PARD.
void Grupa(int id, const QString& typ)
{
    C()->exec(QStringLiteral("INSERT INTO S_GRPPAR (ID_GrpPar, Nazwa, Typ, Parent) VALUES (?, ?, ?, 0)"),
              {id, QStringLiteral("Grupa %1").arg(id), typ});
}

// The paragraph versions of the test codes (99x) with their group, "-" for none.
QStringList Przydzialy(const QString& tabela)
{
    // COALESCE gives a version without a group the number -1, so "996|0|-1" is a free paragraph
    // and "996|0|1" a member of group 1.
    return Wiersze(QStringLiteral("SELECT PAR, HIST, COALESCE(ID_GrpPar, -1) FROM %1 WHERE PAR LIKE '99%' ORDER BY PAR, HIST").arg(tabela));
}

// Lists what the dataset shows at the moment, filter included, as "997/0" for code and version.
// Codes outside 99x are left out, because the dictionary may hold other paragraphs that the tests
// do not set up.
QStringList Widoczne(db::DataSet* ds)
{
    QStringList out;
    for (int i = 0; i < ds->RecordCount(); ++i) {
        // Padding spaces are cut off, as they would otherwise end up in the middle of the compared
        // text, between the code and the slash.
        const QString par = ds->valueAt(i, ds->fieldIndex(QStringLiteral("PAR"))).toString().trimmed();
        if (par.startsWith(QLatin1String("99")))
            out << par + QLatin1Char('/') + ds->valueAt(i, ds->fieldIndex(QStringLiteral("HIST"))).toString();
    }
    return out;
}

// Writes all six boxes, clearing those not named, so the result does not depend on what the record
// held before. The order of the names in the list has no effect.
void UstawFlagi(db::MemTable* flagi, const QStringList& ustawione)
{
    flagi->Edit();
    for (const char* f : {"IsG", "IsP", "IsW", "IsZ", "IsM", "IsS"})
        flagi->FieldByName(QString::fromLatin1(f)).SetAsBoolean(ustawione.contains(QString::fromLatin1(f)));
    flagi->Post();
}

// Reads the boxes back through the module's own conversion. The record holds just six booleans, so
// the letters come out in the fixed order G, P, W, Z, M, S whatever order they were set in.
QString Flagi(db::MemTable* flagi)
{
    return TdtmKlasyFb::GpwZFlag(*flagi);
}

// A fixture trigger refusing a write, to show that a failure midway leaves nothing half-written
// (and that a refusal which is not a key violation is not retried).
struct Odmowa {
    QString nazwa;
    // Remembers which engine the trigger was created on, since the destructor has one more object
    // to drop on the server.
    bool serwer;
    // The condition is SQL text over NEW or OLD and goes into the trigger unchanged. The trigger
    // has a fixed name, so two objects of this type must not live at the same time; the tests keep
    // each in a scope of its own.
    Odmowa(const QString& tabela, const QString& zdarzenie, const QString& warunek) : nazwa(QStringLiteral("TST_ODMOWA")),
                                                                                    serwer(JestInterbase())
    {
        if (serwer) {
            // On the server a trigger can raise just an exception that already exists under a
            // name, so it is created first.
            C()->exec(QStringLiteral("CREATE EXCEPTION E_TST_ODMOWA 'odmowa testu'"));
            C()->exec(QStringLiteral("CREATE TRIGGER TST_ODMOWA FOR %1 BEFORE %2 AS BEGIN IF (%3) THEN EXCEPTION E_TST_ODMOWA; END")
                          .arg(tabela, zdarzenie, warunek));
        } else {
            // The placeholders are filled by number, not by position, so the argument order is the
            // same as for the server although the event comes before the table here. ABORT undoes
            // the failing statement and leaves the transaction open, so taking back earlier
            // statements is left to the module under test.
            C()->exec(QStringLiteral("CREATE TRIGGER TST_ODMOWA BEFORE %2 ON %1 WHEN %3 BEGIN SELECT RAISE(ABORT, 'odmowa testu'); END")
                          .arg(tabela, zdarzenie, warunek));
        }
    }
    // Runs at the end of the scope, also when a failed check returns early, so the refusal does
    // not reach the next test.
    ~Odmowa()
    {
        // The trigger goes first, because the exception cannot be dropped while a trigger depends
        // on it.
        C()->exec(QStringLiteral("DROP TRIGGER TST_ODMOWA"));
        if (serwer)
            C()->exec(QStringLiteral("DROP EXCEPTION E_TST_ODMOWA"));
    }
};

// Adds the same case once for each engine, named for example "sqlite: end before start". The
// engine is streamed as the first column, so a test using this must declare "engine" first, and
// the callback must stream the remaining values in the order of their addColumn calls.
void DodajWierszeSilnikow(const char* nazwa, const std::function<void(QTestData&)>& wartosci)
{
    for (const char* engine : {"sqlite", "firebird"}) {
        QTestData& row = QTest::newRow(qPrintable(QStringLiteral("%1: %2").arg(QLatin1String(engine), QString::fromUtf8(nazwa))));
        row << QString::fromLatin1(engine);
        wartosci(row);
    }
}

// Each test that needs the module builds a new one through Start or OtworzNa750, puts its own rows
// into the database and checks the result with direct queries. The module is held by m_modul, and
// cleanup destroys it after each data row.
class tst_ClassificationData : public QObject {
    Q_OBJECT

    std::unique_ptr<TdtmKlasyFb> m_modul;

    // Leaves the module created but not opened, so the test can still insert rows before calling
    // Otworz. The returned pointer belongs to m_modul and is valid until the next Start or
    // cleanup.
    TdtmKlasyFb* Start(const QString& engine)
    {
        // The previous module was built on C(), so it is destroyed before Przygotuj sets the
        // database up for the engine.
        m_modul.reset();
        Przygotuj(engine);
        // The code 7502 is removed as well, because one case of chapterSave tries to save it.
        C()->exec(QStringLiteral("DELETE FROM S_ROZDZ WHERE DZIAL = '750' AND ROZDZIAL IN ('75023', '7502')"));
        for (const char* t : {"S_PARD", "S_PARW"}) {
            C()->exec(QStringLiteral("DELETE FROM %1 WHERE PAR LIKE '99%' OR PAR = '91'").arg(QLatin1String(t)));
            // The paragraphs let go of their groups before S_GRPPAR is emptied below, so no
            // paragraph is left pointing at a group that is gone.
            C()->exec(QStringLiteral("UPDATE %1 SET ID_GrpPar = NULL").arg(QLatin1String(t)));
        }
        C()->exec(QStringLiteral("DELETE FROM S_GRPPAR"));
        m_modul = std::make_unique<TdtmKlasyFb>(C());
        return m_modul.get();
    }

    // The module opened on section 750.
    TdtmKlasyFb* OtworzNa750(const QString& engine)
    {
        // Version 0 is inserted between Start and Otworz, so the module already sees it when it
        // opens its tables.
        TdtmKlasyFb* m = Start(engine);
        Rozdzial(0, QDate(2000, 1, 1), QDate(2010, 12, 31));
        m->Otworz();
        // QVERIFY returns from the enclosing function without a value, which does not compile in a
        // function returning a pointer, hence the lambda. If the section is not found the failure
        // is recorded, but m is still returned and the test goes on.
        [&] { QVERIFY(m->TblDzial()->Locate(QStringLiteral("DZIAL"), QStringLiteral("750"))); }();
        return m;
    }

private slots:
    // QtTest calls this after each data row, failed ones included, so neither a module nor a fixed
    // date carries over.
    void cleanup()
    {
        m_modul.reset();
        UstawDzisiaj(QDate());
    }
    // Called once after the last test, when cleanup has already destroyed the module.
    void cleanupTestCase() { Zakoncz(); }

    // An invalid date is the signal to go back to the real clock; cleanup relies on that to end a
    // fixed date.
    void clock()
    {
        UstawDzisiaj(QDate(2011, 5, 15));
        QCOMPARE(Dzisiaj(), QDate(2011, 5, 15));
        UstawDzisiaj(QDate());
        QCOMPARE(Dzisiaj(), QDate::currentDate());
    }

    void dateHelpers()
    {
        QCOMPARE(RokDaty(QDate(2011, 5, 15)), QStringLiteral("2011"));
        // The first and last month of each quarter, where a wrong rounding would show: March must
        // still give 1 and April already 2.
        const QList<std::pair<int, QString>> kwartaly{{1, "1"}, {3, "1"}, {4, "2"}, {6, "2"}, {7, "3"}, {9, "3"}, {10, "4"}, {12, "4"}};
        for (const auto& [miesiac, kwartal] : kwartaly)
            QCOMPARE(KwartalDaty(QDate(2011, miesiac, 1)), kwartal);
        QCOMPARE(PoczatekKwartalu(QStringLiteral("2011"), QStringLiteral("2")), QDate(2011, 4, 1));
        // The quarters end in months of 31, 30, 30 and 31 days, so a fixed day number would fail
        // in some of them.
        QCOMPARE(KoniecKwartalu(QStringLiteral("2011"), QStringLiteral("1")), QDate(2011, 3, 31));
        QCOMPARE(KoniecKwartalu(QStringLiteral("2011"), QStringLiteral("2")), QDate(2011, 6, 30));
        QCOMPARE(KoniecKwartalu(QStringLiteral("2011"), QStringLiteral("3")), QDate(2011, 9, 30));
        QCOMPARE(KoniecKwartalu(QStringLiteral("2011"), QStringLiteral("4")), QDate(2011, 12, 31));
        // A quarter outside 1 to 4, a letter or an empty text gives an invalid date instead of
        // running over into a neighbouring year, so callers can test the result with isValid.
        for (const char* zly : {"0", "5", "x", ""})
            QVERIFY(!PoczatekKwartalu(QStringLiteral("2011"), QString::fromLatin1(zly)).isValid());
    }

    // Closed ranges sharing a day overlap; an empty date is open on its side, in code and in SQL.
    void readingRule_data()
    {
        QTest::addColumn<QDate>("pocz");
        QTest::addColumn<QDate>("kon");
        QTest::addColumn<bool>("wDniu");     // in force on 2011-03-31
        QTest::addColumn<bool>("wOkresie");  // overlapping 2011-01-01..2011-03-31
        QTest::newRow("covers") << QDate(2000, 1, 1) << kOtwarty << true << true;
        // The version ends on 2011-01-01, which is also the first day of the period. That shared
        // day is enough for an overlap, but by 2011-03-31 the version is over.
        QTest::newRow("ends on the first day") << QDate(2000, 1, 1) << QDate(2011, 1, 1) << false << true;
        QTest::newRow("ends the day before") << QDate(2000, 1, 1) << QDate(2010, 12, 31) << false << false;
        QTest::newRow("starts on the last day") << QDate(2011, 3, 31) << kOtwarty << true << true;
        QTest::newRow("starts the day after") << QDate(2011, 4, 1) << kOtwarty << false << false;
        QTest::newRow("inside") << QDate(2011, 2, 1) << QDate(2011, 2, 28) << false << true;
        // The two rules differ for a missing end. The period rule takes it as open, so the version
        // overlaps the quarter, while the day rule does not count it as in force on 2011-03-31.
        QTest::newRow("no end") << QDate(2000, 1, 1) << kBrak << false << true;
        // A missing start sets no lower limit, so the end alone decides: 2010-12-31 is one day
        // before the period begins.
        QTest::newRow("no start, ended before") << kBrak << QDate(2010, 12, 31) << false << false;
    }
    // Puts each row of the table through the C++ functions first and then through the SQL
    // conditions on a stored version, so the two forms of the rule cannot drift apart unnoticed.
    void readingRule()
    {
        QFETCH(QDate, pocz);
        QFETCH(QDate, kon);
        QFETCH(bool, wOkresie);
        QTEST(ObowiazujeWDniu(pocz, kon, QDate(2011, 3, 31)), "wDniu");
        QCOMPARE(ObowiazujeWOkresie(pocz, kon, QDate(2011, 1, 1), QDate(2011, 3, 31)), wOkresie);
        QCOMPARE(ZakresyNakladajaSie(pocz, kon, QDate(2011, 1, 1), QDate(2011, 3, 31)), wOkresie);
        // The same ranges with the arguments exchanged: overlapping must not depend on which range
        // comes first.
        QCOMPARE(ZakresyNakladajaSie(QDate(2011, 1, 1), QDate(2011, 3, 31), pocz, kon), wOkresie);

        // The SQL part runs on sqlite alone. The versions of 75023 are removed first, so the one
        // inserted here is the one that can be counted.
        Przygotuj(QStringLiteral("sqlite"));
        C()->exec(QStringLiteral("DELETE FROM S_ROZDZ WHERE ROZDZIAL = '75023'"));
        Rozdzial(0, pocz, kon);
        // Counts the stored versions that meet the condition. As there is a single version, the
        // answer is 1 or 0 and can be compared with the expected flag.
        auto ile = [](const QString& warunek, const QVariantMap& parametry) {
            db::SqlQuery q(C());
            q.SetSQL(QStringLiteral("SELECT COUNT(*) AS ILE FROM S_ROZDZ R WHERE R.ROZDZIAL = '75023' AND ") + warunek);
            // The keys of the map are the parameter names handed to the condition builder, so the
            // two must match, as must the alias R used in FROM.
            for (auto it = parametry.begin(); it != parametry.end(); ++it)
                q.ParamByName(it.key()).SetAsDate(it.value().toDate());
            q.Open();
            return q.FieldByName(QStringLiteral("ILE")).AsInteger();
        };
        QTEST(ile(WarunekObowiazujeWDniu(QStringLiteral("R"), QStringLiteral("dzien")), {{"dzien", QDate(2011, 3, 31)}}) == 1, "wDniu");
        QCOMPARE(ile(WarunekObowiazujeWOkresie(QStringLiteral("R"), QStringLiteral("od"), QStringLiteral("do")),
                     {{"od", QDate(2011, 1, 1)}, {"do", QDate(2011, 3, 31)}}) == 1,
                 wOkresie);
    }

    // Saves of a chapter on 75023, whose version 0 is valid 2000-01-01..2010-12-31 (a second
    // version 2015-01-01.. where given): the message shown, if any, and the versions stored after.
    void chapterSave_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<bool>("edycja");      // edit version 0, else a new version
        QTest::addColumn<bool>("drugaWersja");
        QTest::addColumn<QString>("rozdzial");
        QTest::addColumn<QDate>("pocz");
        QTest::addColumn<QDate>("kon");
        QTest::addColumn<QString>("komunikat");
        QTest::addColumn<QStringList>("wersje");
        // The rows stored before the save. A refused save must leave exactly these, which is why
        // the refused cases expect v0, or v0 and v1, unchanged.
        const QString v0 = Wersja(0, QDate(2000, 1, 1), QDate(2010, 12, 31));
        const QString v1 = Wersja(1, QDate(2015, 1, 1), kOtwarty);
        // Compared with the box word for word, so it has to follow the module's text exactly.
        const QString pokrywanie =
            QStringLiteral("Różne wpisy dla tego samego rozdziału nie mogą mieć tego pokrywających się okresów obowiązywania!");
        // The old version ends on 2010-12-31 and the new one starts on 2011-01-01, so no day is
        // shared. The test enters HIST 0, which is taken, and the version is stored with 1.
        DodajWierszeSilnikow("next day: HIST 1, silently", [&](QTestData& r) {
            r << false << false << QStringLiteral("75023") << QDate(2011, 1, 1) << kOtwarty << QString()
              << QStringList{v0, Wersja(1, QDate(2011, 1, 1), kOtwarty)};
        });
        DodajWierszeSilnikow("shared last day overlaps", [&](QTestData& r) {
            r << false << false << QStringLiteral("75023") << QDate(2010, 12, 31) << kOtwarty << pokrywanie << QStringList{v0};
        });
        DodajWierszeSilnikow("inside the existing one", [&](QTestData& r) {
            r << false << false << QStringLiteral("75023") << QDate(2005, 1, 1) << QDate(2005, 12, 31) << pokrywanie << QStringList{v0};
        });
        // Both dates lie in 2012, after version 0 has ended, so there is no overlap and the
        // refusal can come from the range check alone.
        DodajWierszeSilnikow("end before start", [&](QTestData& r) {
            r << false << false << QStringLiteral("75023") << QDate(2012, 5, 1) << QDate(2012, 1, 1)
              << QStringLiteral("Błąd zakresu daty początkowej i daty końcowej!") << QStringList{v0};
        });
        // Without an end there is nothing to compare the start with. The version is stored with an
        // empty DKON, and since it starts after 2010-12-31 the overlap check lets it through too.
        DodajWierszeSilnikow("empty end skips the range check", [&](QTestData& r) {
            r << false << false << QStringLiteral("75023") << QDate(2012, 5, 1) << kBrak << QString()
              << QStringList{v0, Wersja(1, QDate(2012, 5, 1), kBrak)};
        });
        DodajWierszeSilnikow("four-digit code", [&](QTestData& r) {
            r << false << false << QStringLiteral("7502") << QDate(2011, 1, 1) << kOtwarty
              << QStringLiteral("Poprawny identyfikator rozdziału składa się z pięciu cyfr!") << QStringList{v0};
        });
        // The new range, 1999-01-01 to 2011-06-30, covers the stored range of the same version.
        // Its acceptance shows that an edited version is not compared with itself; HIST stays 0.
        DodajWierszeSilnikow("editing the single version", [&](QTestData& r) {
            r << true << false << QStringLiteral("75023") << QDate(1999, 1, 1) << QDate(2011, 6, 30) << QString()
              << QStringList{Wersja(0, QDate(1999, 1, 1), QDate(2011, 6, 30))};
        });
        // The edited end, 2015-01-01, is the first day of version 1, so a single shared day
        // refuses an edit just as it refuses a new version.
        DodajWierszeSilnikow("an edit overlapping the other version", [&](QTestData& r) {
            r << true << true << QStringLiteral("75023") << QDate(2000, 1, 1) << QDate(2015, 1, 1) << pokrywanie << QStringList{v0, v1};
        });
        // The range fills the gap between 2010-12-31 and 2015-01-01 exactly. It gets HIST 2
        // because 0 and 1 are taken: history numbers follow what is free and not the order of the
        // dates.
        DodajWierszeSilnikow("a new version between two", [&](QTestData& r) {
            r << false << true << QStringLiteral("75023") << QDate(2011, 1, 1) << QDate(2014, 12, 31) << QString()
              << QStringList{v0, v1, Wersja(2, QDate(2011, 1, 1), QDate(2014, 12, 31))};
        });
    }
    // Drives one save the way a form does: places the table on a row or appends one, fills the
    // fields, calls Zatwierdz, and then compares the message, the state of the table and the
    // stored versions.
    void chapterSave()
    {
        QFETCH(QString, engine);
        QFETCH(bool, edycja);
        QFETCH(bool, drugaWersja);
        QFETCH(QString, komunikat);
        TESTDB_SKIP_UNAVAILABLE(engine);
        TdtmKlasyFb* m = Start(engine);
        Rozdzial(0, QDate(2000, 1, 1), QDate(2010, 12, 31));
        if (drugaWersja)
            Rozdzial(1, QDate(2015, 1, 1), kOtwarty);
        m->Otworz();
        QVERIFY(m->TblDzial()->Locate(QStringLiteral("DZIAL"), QStringLiteral("750")));
        // Filled by the hook below. It stays null unless the module reports a wrong date range,
        // which the check near the end relies on.
        db::DataSet* pokazana = nullptr;
        m->NaBledzieZakresuDat = [&](db::DataSet* ds) { pokazana = ds; };
        db::SqlTable* t = m->TblRozdz();
        LogCapture log;
        if (edycja) {
            QVERIFY(t->Locate(QStringLiteral("ROZDZIAL;HIST"), QVariantList{QStringLiteral("75023"), 0}));
            t->Edit();
        } else {
            t->Append();
            t->FieldByName(QStringLiteral("DZIAL")).SetAsString(QStringLiteral("750"));
            // Zero is entered on purpose although version 0 exists. Replacing it with a free
            // number is the module's task.
            t->FieldByName(QStringLiteral("HIST")).SetAsInteger(0);
            t->FieldByName(QStringLiteral("NAZWA")).SetAsString(QStringLiteral("Nowa wersja"));
        }
        QFETCH(QString, rozdzial);
        QFETCH(QDate, pocz);
        QFETCH(QDate, kon);
        t->FieldByName(QStringLiteral("ROZDZIAL")).SetAsString(rozdzial);
        t->FieldByName(QStringLiteral("DPOCZ")).SetAsDate(pocz);
        // A missing end is written as an empty value, not as an invalid date, so the field is
        // truly null when the checks read it.
        t->FieldByName(QStringLiteral("DKON")).SetValue(kon.isValid() ? QVariant(kon) : QVariant());

        QCOMPARE(m->Zatwierdz(t), komunikat.isEmpty());
        if (komunikat.isEmpty()) {
            QCOMPARE(log.boxes().count(), 0);
            QCOMPARE(t->State(), db::DataSetState::Browse);
        } else {
            QCOMPARE(log.boxes().count(), 1);
            QCOMPARE(log.boxes().last().tekst, komunikat);
            QCOMPARE(log.boxes().last().rodzaj, 0x2);
            // A refused save stays open for correction.
            QCOMPARE(t->State(), edycja ? db::DataSetState::Edit : db::DataSetState::Insert);
        }
        // Of the refusals tested here, just the date range calls the hook and uses its own title;
        // for the others pokazana must still be null.
        const bool zakres = komunikat.startsWith(QStringLiteral("Błąd zakresu"));
        // QCOMPARE needs the same type on both sides, hence the cast from SqlTable to DataSet.
        QCOMPARE(pokazana, zakres ? static_cast<db::DataSet*>(t) : nullptr);
        if (zakres)
            QCOMPARE(log.boxes().last().tytul, QStringLiteral("Popraw dane"));
        // The boxes do not count here: this holds even after a refusal that showed one, and it
        // means that nothing further was reported.
        QVERIFY(log.empty());
        QTEST(Wersje75023(), "wersje");
    }

    // A new version takes the lowest free history number; with 0 to 20 taken the key violation
    // shows "Błąd !!!" and the insertion is cancelled.
    void historyNumber_data() { testdb::addEngineRows(); }
    void historyNumber()
    {
        QFETCH(QString, engine);
        TESTDB_SKIP_UNAVAILABLE(engine);
        TdtmKlasyFb* m = Start(engine);
        // Versions of one year each, from 2000; 2 is missing at first.
        for (int h = 0; h <= 20; ++h)
            if (h != 2)
                Rozdzial(h, QDate(2000 + h, 1, 1), QDate(2000 + h, 12, 31));
        m->Otworz();
        QVERIFY(m->TblDzial()->Locate(QStringLiteral("DZIAL"), QStringLiteral("750")));
        db::SqlTable* t = m->TblRozdz();
        LogCapture log;
        // Tries to save a version covering one whole year and returns whether that worked. The
        // years used, 2030 and 2031, lie after the stored ones, so the overlap check passes and
        // the history number alone decides.
        auto nowa = [&](int rok) {
            t->Append();
            t->FieldByName(QStringLiteral("DZIAL")).SetAsString(QStringLiteral("750"));
            t->FieldByName(QStringLiteral("ROZDZIAL")).SetAsString(QStringLiteral("75023"));
            t->FieldByName(QStringLiteral("HIST")).SetAsInteger(0);
            t->FieldByName(QStringLiteral("DPOCZ")).SetAsDate(QDate(rok, 1, 1));
            t->FieldByName(QStringLiteral("DKON")).SetAsDate(QDate(rok, 12, 31));
            return m->Zatwierdz(t);
        };
        QVERIFY(nowa(2030));
        QCOMPARE(log.boxes().count(), 0);
        // The new version is found under HIST 2, so the gap was filled instead of numbering on
        // with 21.
        QCOMPARE(Ile(QStringLiteral("SELECT COUNT(*) FROM S_ROZDZ WHERE ROZDZIAL = '75023' AND HIST = 2 AND DPOCZ = ?"), {QDate(2030, 1, 1)}),
                 1);

        QVERIFY(!nowa(2031));  // the twenty-second version
        QCOMPARE(log.boxes().count(), 1);
        QCOMPARE(log.boxes().last().tekst, QStringLiteral("Błąd !!!"));
        // Unlike a save refused by a check, which stays open for correction, this failure has
        // already cancelled the insertion, so the test need not call Cancel.
        QCOMPARE(t->State(), db::DataSetState::Browse);
        // The twenty versions from the start and the one of 2030; the attempt for 2031 left
        // nothing behind.
        QCOMPARE(Ile(QStringLiteral("SELECT COUNT(*) FROM S_ROZDZ WHERE ROZDZIAL = '75023'")), 21);
        QCOMPARE(Ile(QStringLiteral("SELECT COUNT(*) FROM S_ROZDZ WHERE ROZDZIAL = '75023' AND DPOCZ = ?"), {QDate(2031, 1, 1)}), 0);
        QVERIFY(log.empty());
    }

    // An insertion refused for another reason than the unique key is reported at once, keeps its
    // history number and stays in insert state.
    void otherFailureNotRetried_data() { testdb::addEngineRows(); }
    // HIST 0 is entered while version 0 exists, so the key would be violated as well. The trigger
    // runs before the insertion and refuses it first, and the module must then tell this failure
    // apart from a taken number.
    void otherFailureNotRetried()
    {
        QFETCH(QString, engine);
        TESTDB_SKIP_UNAVAILABLE(engine);
        TdtmKlasyFb* m = OtworzNa750(engine);
        // The condition matches nothing but the name used below. The object lives to the end of
        // the test, so the trigger is dropped before cleanup runs.
        Odmowa odmowa(QStringLiteral("S_ROZDZ"), QStringLiteral("INSERT"), QStringLiteral("NEW.NAZWA = 'Zakazana'"));
        db::SqlTable* t = m->TblRozdz();
        LogCapture log;
        t->Append();
        t->FieldByName(QStringLiteral("DZIAL")).SetAsString(QStringLiteral("750"));
        t->FieldByName(QStringLiteral("ROZDZIAL")).SetAsString(QStringLiteral("75023"));
        t->FieldByName(QStringLiteral("HIST")).SetAsInteger(0);
        t->FieldByName(QStringLiteral("NAZWA")).SetAsString(QStringLiteral("Zakazana"));
        t->FieldByName(QStringLiteral("DPOCZ")).SetAsDate(QDate(2011, 1, 1));
        t->FieldByName(QStringLiteral("DKON")).SetAsDate(kOtwarty);
        QVERIFY(!m->Zatwierdz(t));
        QCOMPARE(t->State(), db::DataSetState::Insert);
        QCOMPARE(t->FieldByName(QStringLiteral("HIST")).AsInteger(), 0);
        QVERIFY(!log.empty());
        // Looks through all boxes shown, not just the last, because the message for used-up
        // history numbers must not appear at any point.
        for (const ZapytanieKomunikatu& z : log.boxes().asked())
            QVERIFY(z.tekst != QStringLiteral("Błąd !!!"));
        QCOMPARE(Wersje75023(), QStringList{Wersja(0, QDate(2000, 1, 1), QDate(2010, 12, 31))});
        // The module left the insertion open, so the test abandons it while the table still
        // exists.
        t->Cancel();
    }

    // Paragraph saves: GPW written from the flag record in the order G, P, W, Z, M, S, the code
    // length and the overlap of versions of one code.
    void paragraphSave_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<QString>("tabela");
        QTest::addColumn<QString>("par");
        QTest::addColumn<QStringList>("flagi");
        QTest::addColumn<QDate>("pocz");
        QTest::addColumn<QString>("komunikat");
        QTest::addColumn<QString>("gpw");   // stored for the new version
        const QString pokrywanie =
            QStringLiteral("Różne wpisy dla tego samego paragrafu nie mogą mieć pokrywających się okresów obowiązywania!");
        // Income and expenditure paragraphs go through the same four cases, with the table name in
        // the row name to tell them apart.
        for (const char* tabela : {"S_PARD", "S_PARW"}) {
            const QString t = QString::fromLatin1(tabela);
            const QByteArray n = QByteArray(tabela) + ": ";
            // The boxes are named M first and G second, yet "GM" is stored: the order comes from
            // the record and not from the order of ticking.
            DodajWierszeSilnikow(n + "gmin and miast na pr. pow.", [&](QTestData& r) {
                r << t << QStringLiteral("999") << QStringList{"IsM", "IsG"} << QDate(2011, 1, 1) << QString() << QStringLiteral("GM");
            });
            DodajWierszeSilnikow(n + "all six", [&](QTestData& r) {
                r << t << QStringLiteral("999") << QStringList{"IsS", "IsM", "IsZ", "IsW", "IsP", "IsG"} << QDate(2011, 1, 1) << QString()
                  << QStringLiteral("GPWZMS");
            });
            // The dates do not touch version 0 of 999 and the code is another one, so its length
            // is the sole reason for refusal. The empty last value means that no new version is
            // expected.
            DodajWierszeSilnikow(n + "two-digit code", [&](QTestData& r) {
                r << t << QStringLiteral("91") << QStringList{"IsG"} << QDate(2011, 1, 1)
                  << QStringLiteral("Poprawny identyfikator paragrafu składa się z trzech cyfr!") << QString();
            });
            // The start, 2010-12-31, is the last day of the version the test stores beforehand.
            DodajWierszeSilnikow(n + "overlapping version", [&](QTestData& r) {
                r << t << QStringLiteral("999") << QStringList{"IsG"} << QDate(2010, 12, 31) << pokrywanie << QString();
            });
        }
    }
    void paragraphSave()
    {
        QFETCH(QString, engine);
        QFETCH(QString, tabela);
        QFETCH(QString, par);
        QFETCH(QStringList, flagi);
        QFETCH(QDate, pocz);
        QFETCH(QString, komunikat);
        TESTDB_SKIP_UNAVAILABLE(engine);
        TdtmKlasyFb* m = Start(engine);
        // The existing version has GPW "S", which none of the new ones uses, so a save that
        // changed the wrong row would show in the final comparison.
        Paragraf(tabela, QStringLiteral("999"), 0, QVariant(QMetaType::fromType<int>()), QStringLiteral("S"), QDate(2000, 1, 1),
                 QDate(2010, 12, 31));
        m->Otworz();
        const bool dochody = tabela == QLatin1String("S_PARD");
        // Each paragraph table has its own flag record. The two must be chosen together, or the
        // boxes would be set for the other table.
        db::SqlTable* t = dochody ? m->TblParD() : m->TblParW();
        db::MemTable* rekord = dochody ? m->TblParDR() : m->TblParWR();
        LogCapture log;
        t->Append();
        // The boxes are ticked after Append and before the fields are typed, as somebody filling
        // in the form might do. The fields written afterwards must not reset them.
        UstawFlagi(rekord, flagi);
        t->FieldByName(QStringLiteral("PAR")).SetAsString(par);
        t->FieldByName(QStringLiteral("HIST")).SetAsInteger(0);
        t->FieldByName(QStringLiteral("NAZWA")).SetAsString(QStringLiteral("Nowy"));
        t->FieldByName(QStringLiteral("DPOCZ")).SetAsDate(pocz);
        t->FieldByName(QStringLiteral("DKON")).SetAsDate(kOtwarty);
        QCOMPARE(m->Zatwierdz(t), komunikat.isEmpty());
        QCOMPARE(log.boxes().count(), komunikat.isEmpty() ? 0 : 1);
        if (!komunikat.isEmpty())
            QCOMPARE(log.boxes().last().tekst, komunikat);
        // Version 0 must come through each case unchanged. Where a save is expected, the new
        // version follows with HIST 1, for example "999|1|GM". The query also asks for 91, so a
        // wrongly stored two-digit code would appear as an extra row.
        QStringList oczekiwane{QStringLiteral("999|0|S")};
        QFETCH(QString, gpw);
        if (!gpw.isEmpty())
            oczekiwane << QStringLiteral("999|1|") + gpw;
        QCOMPARE(Wiersze(QStringLiteral("SELECT PAR, HIST, GPW FROM %1 WHERE PAR IN ('91', '999') ORDER BY PAR, HIST").arg(tabela)),
                 oczekiwane);
        if (t->State() != db::DataSetState::Browse)
            t->Cancel();
    }

    // The six boxes follow the current paragraph's GPW; typing another field keeps what was ticked.
    void flagsFollowTheRow_data() { testdb::addEngineRows(); }
    // Moves between two rows with different GPW and watches the record change with them. Row 999
    // is stored as "SWG" but read back as "GWS", because the conversion has a fixed letter order.
    void flagsFollowTheRow()
    {
        QFETCH(QString, engine);
        TESTDB_SKIP_UNAVAILABLE(engine);
        TdtmKlasyFb* m = Start(engine);
        for (const char* tabela : {"S_PARD", "S_PARW"}) {
            Paragraf(QString::fromLatin1(tabela), QStringLiteral("998"), 0, QVariant(QMetaType::fromType<int>()), QStringLiteral("PZ"));
            Paragraf(QString::fromLatin1(tabela), QStringLiteral("999"), 0, QVariant(QMetaType::fromType<int>()), QStringLiteral("SWG"));
        }
        m->Otworz();
        for (const auto& [t, rekord] : {std::pair{m->TblParD(), m->TblParDR()}, std::pair{m->TblParW(), m->TblParWR()}}) {
            QVERIFY(t->Locate(QStringLiteral("PAR"), QStringLiteral("998")));
            QCOMPARE(Flagi(rekord), QStringLiteral("PZ"));
            QVERIFY(t->Locate(QStringLiteral("PAR"), QStringLiteral("999")));
            QCOMPARE(Flagi(rekord), QStringLiteral("GWS"));
            t->Edit();
            // From here the record differs from the row, whose GPW is still "SWG". Writing NAZWA
            // must not load the boxes again, while Cancel must, which brings back "GWS".
            UstawFlagi(rekord, {QStringLiteral("IsM")});
            t->FieldByName(QStringLiteral("NAZWA")).SetAsString(QStringLiteral("Zmieniona"));
            QCOMPARE(Flagi(rekord), QStringLiteral("M"));
            t->Cancel();
            QCOMPARE(Flagi(rekord), QStringLiteral("GWS"));
        }
        // A new expenditure paragraph keeps the boxes of the row it was started from.
        m->TblParW()->Append();
        // The loop above left the table on 999, so "GWS" is what the new row takes over.
        QCOMPARE(Flagi(m->TblParWR()), QStringLiteral("GWS"));
        m->TblParW()->Cancel();
    }

    // The wizard's lists of a user group: a version in another group is never offered, a removed
    // member is offered again, and the write-back moves exactly the working list.
    void userGroupLists_data() { testdb::addEngineRows(); }
    // Follows the module's side of the wizard: load the two lists, move paragraphs between them in
    // memory, then write the result back. The rows give version 996/0 to group 1 and 997/1 to
    // group 2, while 997/0 and 998/0 are free.
    void userGroupLists()
    {
        QFETCH(QString, engine);
        TESTDB_SKIP_UNAVAILABLE(engine);
        TdtmKlasyFb* m = Start(engine);
        Grupa(1, QStringLiteral("W"));
        Grupa(2, QStringLiteral("W"));
        Paragraf(QStringLiteral("S_PARW"), QStringLiteral("996"), 0, 1);
        Paragraf(QStringLiteral("S_PARW"), QStringLiteral("997"), 0);
        // Group membership belongs to a version and not to a code, so 997 can have one free
        // version and another in group 2.
        Paragraf(QStringLiteral("S_PARW"), QStringLiteral("997"), 1, 2);
        Paragraf(QStringLiteral("S_PARW"), QStringLiteral("998"), 0);
        Paragraf(QStringLiteral("S_PARD"), QStringLiteral("999"), 0);
        m->Otworz();
        // The filter and both working lists refer to the current group, so it has to be chosen
        // before they are used.
        QVERIFY(m->TblGrpPar()->Locate(QStringLiteral("ID_GrpPar"), 1));
        m->UstawFiltrGrup(true);
        QCOMPARE(Widoczne(m->TblParW()), QStringList{"996/0"});
        m->WczytajParagrafyGrupy();
        m->WczytajParagrafyDostepne();
        QCOMPARE(Widoczne(m->MemPar()), QStringList{"996/0"});
        // 997/1 is missing because group 2 holds it, and 996/0 because it is already a member
        // here.
        QCOMPARE(Widoczne(m->MemParAll()), (QStringList{"997/0", "998/0"}));

        // The version is part of the search, since the code 997 alone would not tell its two
        // versions apart.
        QVERIFY(m->MemParAll()->Locate(QStringLiteral("PAR;HIST"), QVariantList{QStringLiteral("997"), 0}));
        m->DodajParagrafDoGrupy();
        QCOMPARE(Widoczne(m->MemParAll()), QStringList{"998/0"});
        // After the row has been moved out, the list stands on the next one, so paragraphs can be
        // added one after another.
        QCOMPARE(m->MemParAll()->FieldByName(QStringLiteral("PAR")).AsString(), QStringLiteral("998"));
        QVERIFY(m->MemPar()->Locate(QStringLiteral("PAR"), QStringLiteral("996")));
        m->UsunParagrafZListy();
        QCOMPARE(Widoczne(m->MemPar()), QStringList{"997/0"});
        // The removed 996/0 comes back in front of 998/0, so the list keeps its order by code
        // instead of growing at the end.
        QCOMPARE(Widoczne(m->MemParAll()), (QStringList{"996/0", "998/0"}));

        QVERIFY(m->ZapiszParagrafyGrupy());
        // 996 has lost its group and 997/0 has joined group 1. 997/1 still belongs to group 2 and
        // 998 is still free, so paragraphs outside the working list were not touched.
        QCOMPARE(Przydzialy(QStringLiteral("S_PARW")), (QStringList{"996|0|-1", "997|0|1", "997|1|2", "998|0|-1"}));
        // The filtered table already shows the new member without a refresh by the test.
        QCOMPARE(Widoczne(m->TblParW()), QStringList{"997/0"});

        // A group of the other type works on the income paragraphs alone.
        Grupa(3, QStringLiteral("D"));
        // The group was added by SQL behind the open table, so it must be read again before it can
        // be found.
        m->TblGrpPar()->Refresh();
        QVERIFY(m->TblGrpPar()->Locate(QStringLiteral("ID_GrpPar"), 3));
        // Moving to another group leaves the filter to be set again by this call. The two lists
        // are then loaded in the opposite order to the first time.
        m->OdswiezFiltrGrup();
        m->WczytajParagrafyDostepne();
        m->WczytajParagrafyGrupy();
        QCOMPARE(Widoczne(m->MemParAll()), QStringList{"999/0"});
        QVERIFY(Widoczne(m->MemPar()).isEmpty());
        QVERIFY(Widoczne(m->TblParD()).isEmpty());
    }

    // "Usuń grupę": the members' ID_GrpPar emptied, the paragraphs and other groups' members kept;
    // a failure midway changes nothing, and so does a failing write-back of the working list.
    void deletingAUserGroup_data() { testdb::addEngineRows(); }
    // Two failures are provoked before the real deletion, each in its own scope so that its
    // trigger is gone afterwards. Both must leave the assignments as in przed, which also keeps
    // the starting point the same for the next step.
    void deletingAUserGroup()
    {
        QFETCH(QString, engine);
        TESTDB_SKIP_UNAVAILABLE(engine);
        TdtmKlasyFb* m = Start(engine);
        Grupa(1, QStringLiteral("W"));
        Grupa(2, QStringLiteral("W"));
        Paragraf(QStringLiteral("S_PARW"), QStringLiteral("996"), 0, 1);
        Paragraf(QStringLiteral("S_PARW"), QStringLiteral("997"), 0, 1);
        Paragraf(QStringLiteral("S_PARW"), QStringLiteral("998"), 0, 2);
        Paragraf(QStringLiteral("S_PARW"), QStringLiteral("999"), 0);
        const QStringList przed{"996|0|1", "997|0|1", "998|0|2", "999|0|-1"};
        m->Otworz();
        QVERIFY(m->TblGrpPar()->Locate(QStringLiteral("ID_GrpPar"), 1));
        m->UstawFiltrGrup(true);
        {
            // The write-back: 999 joins, 996 leaves, but 999 is refused: nothing is written.
            Odmowa odmowa(QStringLiteral("S_PARW"), QStringLiteral("UPDATE"), QStringLiteral("NEW.PAR = '999'"));
            LogCapture log;
            m->WczytajParagrafyGrupy();
            m->WczytajParagrafyDostepne();
            QVERIFY(m->MemPar()->Locate(QStringLiteral("PAR"), QStringLiteral("996")));
            m->UsunParagrafZListy();
            QVERIFY(m->MemParAll()->Locate(QStringLiteral("PAR"), QStringLiteral("999")));
            m->DodajParagrafDoGrupy();
            // Freeing 996 is allowed by the trigger and just the update of 999 is refused. Finding
            // 996 still in group 1 below shows that the whole write-back is taken back together.
            QVERIFY(!m->ZapiszParagrafyGrupy());
            QVERIFY(!log.empty());
            QCOMPARE(Przydzialy(QStringLiteral("S_PARW")), przed);
        }
        {
            // Here the refusal hits the group's own row. 996 and 997 must still carry the number 1
            // afterwards, so they are not freed unless the group goes as well.
            Odmowa odmowa(QStringLiteral("S_GRPPAR"), QStringLiteral("DELETE"), QStringLiteral("OLD.ID_GrpPar = 1"));
            LogCapture log;
            QVERIFY(!m->UsunGrupe());
            QVERIFY(!log.empty());
            QCOMPARE(Przydzialy(QStringLiteral("S_PARW")), przed);
            QCOMPARE(Ile(QStringLiteral("SELECT COUNT(*) FROM S_GRPPAR")), 2);
        }
        // The same call succeeds once the trigger is dropped, so the failed attempt has left the
        // module able to go on.
        QVERIFY(m->UsunGrupe());
        QCOMPARE(Przydzialy(QStringLiteral("S_PARW")), (QStringList{"996|0|-1", "997|0|-1", "998|0|2", "999|0|-1"}));
        QCOMPARE(Wiersze(QStringLiteral("SELECT ID_GrpPar FROM S_GRPPAR")), QStringList{"2"});
        // With group 1 gone the table stands on group 2, and the paragraph filter has followed it,
        // showing 998/0.
        QCOMPARE(m->TblGrpPar()->FieldByName(QStringLiteral("ID_GrpPar")).AsInteger(), 2);
        QCOMPARE(Widoczne(m->TblParW()), QStringList{"998/0"});
    }
};

TERAVO_TEST_MAIN(tst_ClassificationData, Widgets);

} // namespace danetestklasyfikacji

#include "tst_classification_data.moc"
