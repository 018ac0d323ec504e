// The Rb-PDP and lost-incomes data module on real databases of both storage modes: a save refused for
// an approved version, the remarks row kept, replaced and rolled back with the row, the group report
// summed from the members' current versions, and the rows filled from the unit's own Rb-27S.

#include "TestMain.h"
#include "SprawozdanieZTestowe.h"

#include "reports/liabilities_receivables/RejestracjaZobowiazanNaleznosci.h"
#include "reports/liabilities_receivables/one_row/dmSprawQV_PU.h"

#include "framework/forms/uInpWspolneQV.h"

#include "platform/db/connection/Connection.h"
#include "platform/db/datasets/MemTable.h"

#include <QTest>

#include <map>

namespace rbpdpstoretest {

using magazyn::kIdQv;
using magazyn::kIdVek;
using rbz::Wiersz;

const QString kRok = QStringLiteral("10");
const QString kPolrocze = QStringLiteral("2");
constexpr int kGrupa = 90001;
constexpr int kA = 1001;
constexpr int kB = 1002;
constexpr int kObcy = 1003;   // a member of another sub-period only

// The group sums with a query that cannot run: a database failure half-way.
class ModulZAwaria : public TdtmSprawQV_PU {
protected:
    QString ZapytanieSumowania() const override { return QStringLiteral("SELECT BRAK_KOLUMNY FROM QVP2"); }
};

// One database per engine, kept while the rows of that engine run, the 2010 half-year current, the module taken.
struct Stan {
    LogCapture log;
    magazyn::Stanowisko s;
    ScriptedResponder odp{{}, mrTak};
    explicit Stan(const QString& engine) : s(engine)
    {
        rbz::UstawOkres(s, kPolrocze, kRok);
        for (int id : {kIdQv, kGrupa, kA, kB, kObcy})
            s.DodajJednostke(id, kRok, kPolrocze, id == kGrupa ? QStringLiteral("G") : QStringLiteral("J"));
    }
    // The tables of the reports emptied, the fixture's unit current again.
    void Wyczysc()
    {
        for (const char* t : {"QVP2", "QVU2", "QVUWAGI", "QVSPRAWOZD", "QVSPRAWAKT", "QVD2", "QVGRUPS"})
            s.Baza()->exec(QStringLiteral("DELETE FROM ") + QLatin1String(t));
        rbz::UstawJednostke(s, kIdQv);
        odp.clear();
    }
    int Wersja(int idQv, const QString& typ = QStringLiteral("P"), bool biezaca = true, int wersja = 0)
    {
        return rbz::Wersja(s, idQv, kRok, kPolrocze, biezaca, wersja, typ);
    }
    void Uwagi(int idSpraw, const QString& typ, const QString& tekst)
    {
        testdb::insertRow(s.Baza(), QStringLiteral("QVUWAGI"), {"IDSPRAW", "ID_QV", "ID_VEK", "ROK", "KWARTAL", "TYPSPR", "IDU", "UWAGIM1"},
                          {idSpraw, kIdQv, kIdVek, kRok, kPolrocze, typ, 1, tekst});
    }
    QVariant Wartosc(const QString& sql, const QVariantList& w = {}) const { return testdb::value(s.Baza(), sql, w); }
};

bool Wczytaj(TdtmSprawQV_PU* m, const QString& typ = QStringLiteral("P"))
{
    return m->WczytajWersje(typ, 0) > 0 && m->WczytajSprawozdanie(typ);
}

double Kwota(db::MemTable* t, const char* pole)
{
    return t->FieldByName(QString::fromLatin1(pole)).AsFloat();
}

void Ustaw(db::MemTable* t, const QList<std::pair<const char*, QVariant>>& pola)
{
    if (t->IsEmpty())
        t->Append();
    else
        t->Edit();
    for (const auto& [p, v] : pola)
        t->FieldByName(QString::fromLatin1(p)).SetValue(v);
    t->Post();
}

// A failure of the engine's own at every insert into QVUWAGI while it lives.
struct AwariaWstawieniaUwag {
    db::Connection* baza;
    explicit AwariaWstawieniaUwag(db::Connection* b) : baza(b)
    {
        if (baza->isServer()) {
            baza->exec(QStringLiteral("CREATE EXCEPTION TST_AWARIA_UWAG 'awaria uwag'"));
            baza->exec(QStringLiteral("CREATE TRIGGER TST_UWAGI_BLAD FOR QVUWAGI BEFORE INSERT AS BEGIN EXCEPTION TST_AWARIA_UWAG; END"));
        } else {
            baza->exec(QStringLiteral("CREATE TRIGGER TST_UWAGI_BLAD BEFORE INSERT ON QVUWAGI BEGIN SELECT RAISE(ABORT, 'awaria uwag'); END"));
        }
    }
    ~AwariaWstawieniaUwag()
    {
        baza->exec(QStringLiteral("DROP TRIGGER TST_UWAGI_BLAD"));
        if (baza->isServer())
            baza->exec(QStringLiteral("DROP EXCEPTION TST_AWARIA_UWAG"));
    }
};

class TestRbpdpStore : public QObject {
    Q_OBJECT

    std::map<QString, std::unique_ptr<Stan>> m_stany;

    // The workstation's state is global: only one engine's database is open at a time.
    Stan& St(const QString& engine)
    {
        cleanup();
        for (auto it = m_stany.begin(); it != m_stany.end();)
            it = it->first == engine ? std::next(it) : m_stany.erase(it);
        auto& st = m_stany[engine];
        if (!st)
            st = std::make_unique<Stan>(engine);
        st->Wyczysc();
        UtworzModulPU();
        return *st;
    }

private slots:
    void initTestCase() { ZarejestrujZobowiazaniaNaleznosci(); }
    void cleanup()
    {
        while (dtmSprawQV_PU && ZwolnijModulPU()) {
        }
    }
    void cleanupTestCase() { m_stany.clear(); }

    // A version approved on a day after 1999-01-01 is refused before anything is deleted; one approved
    // on 1999-01-01 or not at all is written.
    void approvedVersion_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<QVariant>("dataZak");
        QTest::addColumn<bool>("zapisany");
        for (const QString& e : {QStringLiteral("sqlite"), QStringLiteral("firebird")}) {
            QTest::newRow(qPrintable(e + QStringLiteral(" approved 1999-01-02"))) << e << QVariant(QDate(1999, 1, 2)) << false;
            QTest::newRow(qPrintable(e + QStringLiteral(" approved 2010-07-15"))) << e << QVariant(QDate(2010, 7, 15)) << false;
            QTest::newRow(qPrintable(e + QStringLiteral(" on 1999-01-01"))) << e << QVariant(QDate(1999, 1, 1)) << true;
            QTest::newRow(qPrintable(e + QStringLiteral(" no date"))) << e << QVariant() << true;
        }
    }
    void approvedVersion()
    {
        QFETCH(QString, engine);
        QFETCH(QVariant, dataZak);
        QFETCH(bool, zapisany);
        TESTDB_SKIP_UNAVAILABLE(engine);
        Stan& st = St(engine);
        TdtmSprawQV_PU* m = dtmSprawQV_PU;
        QVERIFY(m);
        const int id = st.Wersja(kIdQv);
        Wiersz(st.s, QStringLiteral("QVP2"), id, kIdQv, kRok, kPolrocze, {"A2W"}, {1.0});
        QVERIFY(Wczytaj(m));
        Ustaw(m->MemP2, {{"A2W", 12.34}});
        st.s.Baza()->exec(QStringLiteral("UPDATE QVSPRAWOZD SET DATAZAK = ? WHERE IDSPRAW = ?"), {dataZak, id});
        QCOMPARE(m->ZapiszPozycje(QStringLiteral("P"), id, kIdVek, kIdQv, kRok, kPolrocze, 0, false), zapisany);
        QCOMPARE(st.Wartosc(QStringLiteral("SELECT COUNT(*) FROM QVP2 WHERE IDSPRAW = ?"), {id}).toInt(), 1);
        QCOMPARE(st.Wartosc(QStringLiteral("SELECT A2W FROM QVP2 WHERE IDSPRAW = ?"), {id}).toDouble(), zapisany ? 12.34 : 1.0);
    }

    // The remarks row of Rb-PDP: an empty MemUwagi keeps the stored one; a typed justification
    // replaces it (one row, the unit's codes and the type); a failure at its insert leaves the row and
    // the remarks as stored; a lost-incomes save never touches QVUWAGI.
    void remarksRow_data() { testdb::addEngineRows(); }
    void remarksRow()
    {
        QFETCH(QString, engine);
        TESTDB_SKIP_UNAVAILABLE(engine);
        Stan& st = St(engine);
        TdtmSprawQV_PU* m = dtmSprawQV_PU;
        QVERIFY(m);
        const QString uwagiSql = QStringLiteral("SELECT UWAGIM1 FROM QVUWAGI WHERE IDSPRAW = ?");
        const int id = st.Wersja(kIdQv);
        Wiersz(st.s, QStringLiteral("QVP2"), id, kIdQv, kRok, kPolrocze, {"A2W"}, {1.0});
        st.Uwagi(id, QStringLiteral("P"), QStringLiteral("stare uzasadnienie"));
        QVERIFY(Wczytaj(m));
        QCOMPARE(m->MemUwagi->FieldByName(QStringLiteral("UwagiM1")).AsString(), QStringLiteral("stare uzasadnienie"));

        m->MemUwagi->EmptyTable();
        Ustaw(m->MemP2, {{"A2W", 2.0}});
        QVERIFY(m->ZapiszSprawozdanie(QStringLiteral("P"), false));
        QCOMPARE(st.Wartosc(uwagiSql, {id}).toString(), QStringLiteral("stare uzasadnienie"));
        QCOMPARE(st.Wartosc(QStringLiteral("SELECT A2W FROM QVP2 WHERE IDSPRAW = ?"), {id}).toDouble(), 2.0);

        Ustaw(m->MemUwagi, {{"IDU", 1}, {"UwagiM1", QStringLiteral("Korekta: błędnie ujęta kwota w wierszu A5")}});
        Ustaw(m->MemP2, {{"A2W", 3.0}});
        QVERIFY(m->ZapiszSprawozdanie(QStringLiteral("P"), false));
        QCOMPARE(st.Wartosc(QStringLiteral("SELECT COUNT(*) FROM QVUWAGI WHERE IDSPRAW = ?"), {id}).toInt(), 1);
        QCOMPARE(st.Wartosc(uwagiSql, {id}).toString(), QStringLiteral("Korekta: błędnie ujęta kwota w wierszu A5"));
        QCOMPARE(st.Wartosc(QStringLiteral("SELECT TYPSPR FROM QVUWAGI WHERE IDSPRAW = ?"), {id}).toString().trimmed(), QStringLiteral("P"));
        QCOMPARE(st.Wartosc(QStringLiteral("SELECT REGON FROM QVUWAGI WHERE IDSPRAW = ?"), {id}).toString().trimmed(),
                 QStringLiteral("123456782"));

        {
            AwariaWstawieniaUwag awaria(st.s.Baza());
            Ustaw(m->MemUwagi, {{"UwagiM1", QStringLiteral("nowe")}});
            Ustaw(m->MemP2, {{"A2W", 4.0}});
            QVERIFY(!m->ZapiszSprawozdanie(QStringLiteral("P"), false));
        }
        QCOMPARE(st.Wartosc(QStringLiteral("SELECT A2W FROM QVP2 WHERE IDSPRAW = ?"), {id}).toDouble(), 3.0);
        QCOMPARE(st.Wartosc(QStringLiteral("SELECT COUNT(*) FROM QVUWAGI WHERE IDSPRAW = ?"), {id}).toInt(), 1);
        QCOMPARE(st.Wartosc(uwagiSql, {id}).toString(), QStringLiteral("Korekta: błędnie ujęta kwota w wierszu A5"));

        const int u = st.Wersja(kIdQv, QStringLiteral("U"));
        st.Uwagi(u, QStringLiteral("U"), QStringLiteral("uwaga wniosku"));
        QVERIFY(Wczytaj(m, QStringLiteral("U")));
        Ustaw(m->MemUwagi, {{"IDU", 1}, {"UwagiM1", QStringLiteral("zmieniona")}});
        Ustaw(m->MemU2, {{"G", 5.5}});
        QVERIFY(m->ZapiszSprawozdanie(QStringLiteral("U"), false));
        QCOMPARE(st.Wartosc(QStringLiteral("SELECT G FROM QVU2 WHERE IDSPRAW = ?"), {u}).toDouble(), 5.5);
        QCOMPARE(st.Wartosc(uwagiSql, {u}).toString(), QStringLiteral("uwaga wniosku"));
    }

    // The group report: the members' current versions of the period and sub-period, approved or not,
    // summed exactly with the earlier years' decisions; the group's remark stays; a group without
    // members gives 0 after the pre-save step; a database failure reports and shows the stored row.
    void groupReport_data() { testdb::addEngineRows(); }
    void groupReport()
    {
        QFETCH(QString, engine);
        TESTDB_SKIP_UNAVAILABLE(engine);
        Stan& st = St(engine);
        TdtmSprawQV_PU* m = dtmSprawQV_PU;
        QVERIFY(m);
        rbz::UstawJednostke(st.s, kGrupa);
        const int wlasna = st.Wersja(kGrupa);
        Wiersz(st.s, QStringLiteral("QVP2"), wlasna, kGrupa, kRok, kPolrocze, {"A1WP", "A2W", "UWAGI"}, {77.0, 7.0, QStringLiteral("uwaga grupy")});
        const auto czlonek = [&](int idQv, int okres2) {
            st.s.Baza()->exec(QStringLiteral("INSERT INTO QVGRUPS (ID_GRUPY, ID_QV, ROK, OKRES, OKRES2, ID_VEK) VALUES (?, ?, ?, ?, ?, ?)"),
                              {kGrupa, idQv, kRok, kPolrocze, okres2, kIdVek});
        };
        czlonek(kA, 0);
        czlonek(kB, 0);
        czlonek(kObcy, 1);
        const int a = st.Wersja(kA);
        Wiersz(st.s, QStringLiteral("QVP2"), a, kA, kRok, kPolrocze, {"A1WP", "A2W", "AA4W", "UUU111R"}, {0.10, 0.10, 1.25, 0.01});
        const int b = st.Wersja(kB);
        Wiersz(st.s, QStringLiteral("QVP2"), b, kB, kRok, kPolrocze, {"A1WP", "A2W", "AA4W"}, {0.20, 0.20, 2.0});
        st.s.Baza()->exec(QStringLiteral("UPDATE QVSPRAWOZD SET DATAZAK = ? WHERE IDSPRAW = ?"), {QDate(2010, 7, 20), b});
        Wiersz(st.s, QStringLiteral("QVP2"), st.Wersja(kA, QStringLiteral("P"), false, 1), kA, kRok, kPolrocze, {"A2W"}, {500.0});
        Wiersz(st.s, QStringLiteral("QVP2"), st.Wersja(kObcy), kObcy, kRok, kPolrocze, {"A2W"}, {1000.0});
        QVERIFY(Wczytaj(m));

        QVERIFY(m->LiczZbiorczePU(QStringLiteral("P")));
        QCOMPARE(qRound64(Kwota(m->MemP2, "A2W") * 100), 30);
        QCOMPARE(qRound64(Kwota(m->MemP2, "A1WP") * 100), 30);
        QCOMPARE(Kwota(m->MemP2, "AA4W"), 3.25);
        QCOMPARE(Kwota(m->MemP2, "UUU111R"), 0.01);
        QCOMPARE(m->MemP2->FieldByName(QStringLiteral("UWAGI")).AsString(), QStringLiteral("uwaga grupy"));
        QCOMPARE(m->MemP2->RecordCount(), 1);

        // Another group: no member reports.
        st.s.Baza()->exec(QStringLiteral("UPDATE QVGRUPS SET ID_GRUPY = 90002"));
        QVERIFY(Wczytaj(m));
        QVERIFY(m->LiczZbiorczePU(QStringLiteral("P")));
        UzupelnijRekord(m->MemP2);
        QCOMPARE(m->MemP2->FieldByName(QStringLiteral("A2W")).Value(), QVariant(0.0));
        QCOMPARE(m->MemP2->FieldByName(QStringLiteral("AA111W")).Value(), QVariant(0.0));

        cleanup();
        ModulZAwaria awaria;
        QVERIFY(Wczytaj(&awaria));
        Ustaw(awaria.MemP2, {{"A1WP", 1.0}});
        st.odp.clear();
        QVERIFY(!awaria.LiczZbiorczePU(QStringLiteral("P")));
        QVERIFY2(st.odp.texts().join(u'\n').contains(QStringLiteral("Błąd w trakcie sumowania sprawozdań od jednostek w grupie.")),
                 qPrintable(st.odp.texts().join(u'\n')));
        QCOMPARE(Kwota(awaria.MemP2, "A1WP"), 77.0);
        QCOMPARE(awaria.MemP2->FieldByName(QStringLiteral("UWAGI")).AsString(), QStringLiteral("uwaga grupy"));
    }

    // The rows A1 to A11 from the unit's current main Rb-27S: every chapter of a paragraph, the rows
    // added, A12 and the earlier years' decisions untouched, nothing stored; no Rb-27S gives 0.
    void sumsFromIncomeReport_data() { testdb::addEngineRows(); }
    void sumsFromIncomeReport()
    {
        QFETCH(QString, engine);
        TESTDB_SKIP_UNAVAILABLE(engine);
        Stan& st = St(engine);
        TdtmSprawQV_PU* m = dtmSprawQV_PU;
        QVERIFY(m);
        const auto d2 = [&](int id, const char* rozdzial, const char* par, const QStringList& kolumny, const QVariantList& wartosci) {
            testdb::insertRow(st.s.Baza(), QStringLiteral("QVD2"),
                              QStringList{"IDSPRAW", "ID_QV", "ID_VEK", "ROK", "KWARTAL", "DZIAL", "ROZDZIAL", "PAR", "PAR4"} + kolumny,
                              QVariantList{id, kIdQv, kIdVek, kRok, kPolrocze, "756", rozdzial, par, "0"} + wartosci);
        };
        const int d = st.Wersja(kIdQv, QStringLiteral("D"));
        d2(d, "75621", "002", {"R4"}, {100.0});
        d2(d, "75621", "001", {"R4"}, {200.0});
        d2(d, "75615", "032", {"R4", "R7", "R8", "R11R", "R11Z"}, {50.0, 5.0, 3.0, 2.0, 1.0});
        d2(d, "75616", "032", {"R4", "R7", "R11Z"}, {25.0, 1.0, 4.0});
        // Another version of the unit's Rb-27S, not the current one, counts for nothing.
        d2(st.Wersja(kIdQv, QStringLiteral("D"), false, 1), "75621", "002", {"R4"}, {9000.0});
        const int p = st.Wersja(kIdQv);
        QVERIFY(Wczytaj(m));
        Ustaw(m->MemP2, {{"A111W", 9.0}, {"UU111", 8.0}, {"AA4W", 7.0}, {"AA1WP", 6.0}, {"A5W", 99.0}, {"UUU4", 4.0}});

        m->WstawSumyZDochodow(st.s.Baza());
        const QList<std::pair<const char*, double>> oczekiwane{
            {"A2W", 100}, {"A3W", 200},    {"A4W", 75},   {"U4", 6},         {"UU4", 3},         {"UUU4R", 2},
            {"UUU4Z", 5}, {"UUU4", 0},     {"A1WP", 375}, {"U1", 6},         {"UU1P", 3},        {"UUU1P", 0},
            {"UUU1PR", 2}, {"UUU1PZ", 5},  {"A5W", 0},    {"A111W", 9},      {"UU111", 8},       {"AA4W", 7},
            {"AA1WP", 6}};
        for (const auto& [pole, kwota] : oczekiwane)
            QVERIFY2(Kwota(m->MemP2, pole) == kwota, qPrintable(QStringLiteral("%1 = %2").arg(QLatin1String(pole)).arg(Kwota(m->MemP2, pole))));
        QCOMPARE(st.Wartosc(QStringLiteral("SELECT COUNT(*) FROM QVP2 WHERE IDSPRAW = ?"), {p}).toInt(), 0);

        rbz::UstawJednostke(st.s, kA);
        m->WstawSumyZDochodow(st.s.Baza());
        for (const char* pole : {"A1WP", "A2W", "A4W", "U4", "UU4", "UUU4R", "UUU4Z", "U1", "UUU1PZ"})
            QVERIFY2(Kwota(m->MemP2, pole) == 0, pole);
        QCOMPARE(Kwota(m->MemP2, "A111W"), 9.0);
    }
};

} // namespace rbpdpstoretest

using rbpdpstoretest::TestRbpdpStore;
TERAVO_TEST_MAIN(TestRbpdpStore, Widgets);
#include "tst_rbpdp_store.moc"
