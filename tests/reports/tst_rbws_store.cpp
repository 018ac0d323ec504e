// The Rb-WS data module on real databases: the authored positions of a fresh database, new versions
// from the positions valid over the whole year, loading in KOLEJ order, saving the rows, the
// remarks and the parameter in one transaction, the approved version never written, and the group
// sums over the members' current reports.

#include "TestMain.h"
#include "LogCapture.h"
#include "OdmowaZapisu.h"
#include "ScriptedResponder.h"
#include "SprawozdanieZTestowe.h"

#include "reports/liabilities_receivables/RejestracjaZobowiazanNaleznosci.h"
#include "reports/liabilities_receivables/structural/dmSprawQV_WS.h"

#include "framework/store/ModulySprawozdan.h"
#include "schema/positions/DrzewoPozycji.h"

#include "platform/db/datasets/MemTable.h"

#include <QTest>

namespace rbwsstoretest {

using magazyn::kIdQv;
using magazyn::kIdVek;

constexpr int kGrupa = 90002;
constexpr int kCzlonek = 2002;
const QString kWS = QStringLiteral("WS");

std::unique_ptr<magazyn::Stanowisko>& Biezaca()
{
    static std::unique_ptr<magazyn::Stanowisko> s;
    return s;
}

// One database per storage mode for the whole suite; each case clears the reports it leaves.
magazyn::Stanowisko& Baza(const QString& engine)
{
    auto& s = Biezaca();
    if (s && s->serwer != (engine == QLatin1String("firebird")))
        s.reset();
    if (!s)
        s = std::make_unique<magazyn::Stanowisko>(engine);
    return *s;
}

void Wyczysc(magazyn::Stanowisko& s)
{
    for (const char* t : {"QVSPRAWOZD", "QVSPRAWAKT", "QVWS", "QVUWAGI", "QVGRUPS", "QVSPRAWOZDPARAMS"})
        s.Baza()->exec(QStringLiteral("DELETE FROM %1").arg(QLatin1String(t)));
    s.Baza()->exec(QStringLiteral("DELETE FROM S_SPRPOZ WHERE ID_S_SPRPO >= 5000"));
    try {
        s.Baza()->exec(QStringLiteral("DROP TRIGGER T_ODMOWA"));
    } catch (...) {
    }
}

// The current state on the year ("14": the annual report of 2014), the units in its list.
void Rok(magazyn::Stanowisko& s, const QString& rok)
{
    rbz::UstawOkres(s, QStringLiteral("4"), rok);
    rbz::UstawJednostke(s, kIdQv);
    for (int id : {kIdQv, kCzlonek, kGrupa})
        if (s.Ile(QStringLiteral("SELECT COUNT(*) FROM QVOBS WHERE ID_QV = ? AND ROK = ? AND OKRES = '4'"), {id, rok}) == 0)
            s.DodajJednostke(id, rok, QStringLiteral("4"), id == kGrupa ? QStringLiteral("G") : QStringLiteral("J"));
}

void Pozycja(magazyn::Stanowisko& s, int id, int parent, int kolej, const QDate& od, const QDate& doDnia)
{
    testdb::insertRow(s.Baza(), QStringLiteral("S_SPRPOZ"), {"ID_S_SPRPO", "TYPSPR", "NAZWA", "PARENT", "KOLEJ", "DPOCZ", "DKON"},
                      {id, kWS, QStringLiteral("Pozycja %1").arg(id), parent, kolej, od, doDnia});
}

// A stored row of a version: position, order, parent, amount.
void Wiersz(magazyn::Stanowisko& s, int idSpraw, int idQv, const QString& rok, int pozycja, int kolej, int parent, double kwota)
{
    rbz::Wiersz(s, QStringLiteral("QVWS"), idSpraw, idQv, rok, QStringLiteral("4"), {"ID_S_SPRPO", "NAZWA", "KOLEJ", "PARENT", "PREV", "CURR"},
                {pozycja, QStringLiteral("Pozycja %1").arg(pozycja), kolej, parent, 0.0, kwota});
}

struct ModulWS {
    ModulWS() { ok = UtworzModulWS(); }
    ~ModulWS()
    {
        if (ok)
            ZwolnijModulWS();
    }
    TdtmSprawQV_WS* operator->() const { return dtmSprawQV_WS; }
    bool ok = false;
};

// A new version of the unit's report for the year, filled by the family; its key.
int NoweSprawozdanie(magazyn::Stanowisko& s, const QString& rok, int idQv = kIdQv)
{
    const int id = rbz::Wersja(s, idQv, rok, QStringLiteral("4"), true, 0, kWS);
    const RodzinaSprawozdan* r = RodzinaTypu(kWS);
    if (!r || !r->GenerujNowe || !r->GenerujNowe(kWS, id, kIdVek, idQv, rok, QStringLiteral("4"), 0))
        return 0;
    return id;
}

// "ID/LP/KOLEJ/CURR" of the rows in memory, in their order.
QStringList Wiersze(db::MemTable* t, const QStringList& pola = {"ID_S_SPRPO", "LP", "CURR"})
{
    return rbz::Wiersze(t, pola);
}

QString Zapisane(magazyn::Stanowisko& s, int idSpraw)
{
    return testdb::rows(s.Baza(), QStringLiteral("SELECT ID_S_SPRPO, CAST(ROUND(CURR * 100, 0) AS INTEGER) FROM QVWS WHERE IDSPRAW = ? "
                                                 "ORDER BY KOLEJ"),
                        {idSpraw})
               .join(u';') +
           QStringLiteral(" | ") +
           testdb::rows(s.Baza(), QStringLiteral("SELECT UwagiM1 FROM QVUWAGI WHERE IDSPRAW = ?"), {idSpraw}).join(u';') +
           QStringLiteral(" | ") +
           testdb::rows(s.Baza(), QStringLiteral("SELECT NAZWA, WARTOSC FROM QVSPRAWOZDPARAMS WHERE IDSPRAW = ?"), {idSpraw}).join(u';');
}


class TestRbwsStore : public QObject {
    Q_OBJECT
    std::unique_ptr<LogCapture> m_log;
    std::unique_ptr<ScriptedResponder> m_odp;

private slots:
    void initTestCase()
    {
        ZarejestrujZobowiazaniaNaleznosci();
        m_log = std::make_unique<LogCapture>();
        m_odp = std::make_unique<ScriptedResponder>(QList<int>{}, mrTak);
    }
    void cleanupTestCase()
    {
        Biezaca().reset();
        m_odp.reset();
        m_log.reset();
    }
    void init() { m_odp->clear(); }
    void initTestCase_data() { testdb::addEngineRows(); }

    // The authored positions: identifiers unique over the dictionary, each parent a "WS" position
    // valid over its child's validity, no cycle; each year gets its form's tree, the total last.
    void authoredPositions_data()
    {
        QTest::addColumn<QString>("rok");
        QTest::addColumn<int>("pierwsza");
        QTest::addColumn<int>("ostatnia");   // the total
        QTest::newRow("2007: the fixed identifiers") << "07" << 68 << 181;
        QTest::newRow("2009") << "09" << 2001 << 2000;
        QTest::newRow("2012") << "12" << 2101 << 2100;
        QTest::newRow("2014") << "14" << 2201 << 2200;
    }
    void authoredPositions()
    {
        QFETCH_GLOBAL(QString, engine);
        if (engine != QLatin1String("sqlite"))
            QSKIP("the seed is the same in both modes");
        QFETCH(QString, rok);
        QFETCH(int, pierwsza);
        QFETCH(int, ostatnia);
        magazyn::Stanowisko& s = Baza(engine);
        Wyczysc(s);
        QCOMPARE(s.Ile(QStringLiteral("SELECT COUNT(*) FROM (SELECT ID_S_SPRPO FROM S_SPRPOZ GROUP BY ID_S_SPRPO HAVING COUNT(*) > 1) X")), 0);
        QHash<int, int> rodzice;
        for (const QString& w : testdb::rows(s.Baza(), QStringLiteral("SELECT ID_S_SPRPO, PARENT FROM S_SPRPOZ WHERE TYPSPR = 'WS'")))
            rodzice.insert(w.section(u'/', 0, 0).toInt(), w.section(u'/', 1, 1).toInt());
        QVERIFY(rodzice.size() > 200);
        for (auto it = rodzice.cbegin(); it != rodzice.cend(); ++it) {
            QVERIFY2(!JestWCyklu(rodzice, it.key()), qPrintable(QString::number(it.key())));
            if (it.value() != 0)
                QVERIFY2(s.Ile(QStringLiteral("SELECT COUNT(*) FROM S_SPRPOZ C JOIN S_SPRPOZ P ON P.ID_S_SPRPO = C.PARENT WHERE "
                                              "C.ID_S_SPRPO = ? AND P.TYPSPR = 'WS' AND P.DPOCZ <= C.DPOCZ AND P.DKON >= C.DKON"),
                               {it.key()}) == 1,
                         qPrintable(QString::number(it.key())));
        }
        Rok(s, rok);
        ModulWS m;
        QVERIFY(m.ok);
        const int id = NoweSprawozdanie(s, rok);
        QVERIFY(id > 0);
        QVERIFY(m->WczytajPozycje(kWS, id));
        const QDate koniec(2000 + rok.toInt(), 12, 31);
        QCOMPARE(m->MemWS->RecordCount(),
                 s.Ile(QStringLiteral("SELECT COUNT(*) FROM S_SPRPOZ WHERE TYPSPR = 'WS' AND DPOCZ <= ? AND DKON >= ?"),
                       {QDate(koniec.year(), 1, 1), koniec}));
        m->MemWS->First();
        QCOMPARE(m->MemWS->FieldByName(QStringLiteral("ID_S_SPRPO")).AsInteger(), pierwsza);
        m->MemWS->Last();
        QCOMPARE(m->MemWS->FieldByName(QStringLiteral("ID_S_SPRPO")).AsInteger(), ostatnia);
        QCOMPARE(m->MemWS->FieldByName(QStringLiteral("PARENT")).AsInteger(), 0);
    }

    // A new report takes only the positions valid over the whole year; loading numbers LP in KOLEJ
    // order whatever order the rows were stored in.
    void newVersionAndLoading()
    {
        QFETCH_GLOBAL(QString, engine);
        TESTDB_SKIP_UNAVAILABLE(engine);
        magazyn::Stanowisko& s = Baza(engine);
        Wyczysc(s);
        Rok(s, QStringLiteral("14"));
        Pozycja(s, 5001, 0, 900001, QDate(2014, 1, 1), QDate(2080, 12, 31));
        Pozycja(s, 5002, 0, 900002, QDate(2014, 7, 1), QDate(2080, 12, 31));
        Pozycja(s, 5003, 0, 900003, QDate(2014, 1, 1), QDate(2014, 12, 30));
        ModulWS m;
        QVERIFY(m.ok);
        int id = NoweSprawozdanie(s, QStringLiteral("14"));
        QVERIFY(id > 0);
        QCOMPARE(s.Ile(QStringLiteral("SELECT COUNT(*) FROM QVWS WHERE IDSPRAW = ? AND ID_S_SPRPO >= 5000"), {id}), 1);
        QCOMPARE(s.Ile(QStringLiteral("SELECT COUNT(*) FROM QVWS WHERE IDSPRAW = ? AND ID_S_SPRPO = 5001 AND CURR = 0 AND KWARTAL = '4'"),
                       {id}),
                 1);

        // A year no position covers: the information, no rows.
        Rok(s, QStringLiteral("03"));
        m_odp->clear();
        const int pusty = NoweSprawozdanie(s, QStringLiteral("03"));
        QVERIFY(pusty > 0);
        QCOMPARE(m_odp->texts(), QStringList{"Słownik nie zawiera pozycji Rb-WS obowiązujących w całym okresie sprawozdawczym."});
        QCOMPARE(s.Ile(QStringLiteral("SELECT COUNT(*) FROM QVWS WHERE IDSPRAW = ?"), {pusty}), 0);
        Rok(s, QStringLiteral("14"));

        id = rbz::Wersja(s, kIdQv, QStringLiteral("14"), QStringLiteral("4"), false, 1, kWS);
        Wiersz(s, id, kIdQv, QStringLiteral("14"), 7, 30, 0, 3);
        Wiersz(s, id, kIdQv, QStringLiteral("14"), 8, 10, 0, 1);
        Wiersz(s, id, kIdQv, QStringLiteral("14"), 0, 20, 0, 2);   // a row the dictionary does not know
        QVERIFY(m->WczytajPozycje(kWS, id));
        QCOMPARE(Wiersze(m->MemWS), (QStringList{"8/1/1", "0/2/2", "7/3/3"}));
        Wyczysc(s);
    }

    // The rows, the remarks row and the parameter are saved together or not at all; an approved
    // version is never written and the control sum stays 0.
    void savingInOneTransaction()
    {
        QFETCH_GLOBAL(QString, engine);
        TESTDB_SKIP_UNAVAILABLE(engine);
        magazyn::Stanowisko& s = Baza(engine);
        Wyczysc(s);
        Rok(s, QStringLiteral("14"));
        ModulWS m;
        QVERIFY(m.ok);
        const int id = rbz::Wersja(s, kIdQv, QStringLiteral("14"), QStringLiteral("4"), true, 0, kWS);
        Wiersz(s, id, kIdQv, QStringLiteral("14"), 7, 10, 0, 1.5);
        QVERIFY(m->WczytajWersje(kWS, 0) >= 0);
        QVERIFY(m->WczytajSprawozdanie(kWS));
        const auto zmien = [&](double kwota, const QString& uwaga, const QString& ile) {
            m->MemWS->First();
            m->MemWS->Edit();
            m->MemWS->FieldByName(QStringLiteral("CURR")).SetAsFloat(kwota);
            m->MemWS->Post();
            if (m->MemUwagi->IsEmpty())
                m->MemUwagi->Append();
            else
                m->MemUwagi->Edit();
            m->MemUwagi->FieldByName(QStringLiteral("UwagiM1")).SetAsString(uwaga);
            m->MemUwagi->Post();
            m->MemSprawozdparams->First();
            m->MemSprawozdparams->Edit();
            m->MemSprawozdparams->FieldByName(QStringLiteral("WARTOSC")).SetAsString(ile);
            m->MemSprawozdparams->Post();
        };
        QCOMPARE(m->MemSprawozdparams->FieldByName(QStringLiteral("NAZWA")).AsString(), QStringLiteral("ILOSC_JEDNOSTEK_SPRAWOZDANIA"));
        zmien(2.25, QStringLiteral("pierwsza"), QStringLiteral("3"));
        QVERIFY(m->ZapiszSprawozdanie(kWS, true));
        QCOMPARE(m->SumaKontrolnaGroszy(), 0);
        const QString zapisane = Zapisane(s, id);
        QCOMPARE(zapisane, QStringLiteral("7/225 | pierwsza | ILOSC_JEDNOSTEK_SPRAWOZDANIA/3"));

        // The parameter's write fails: the rows and the remarks written before it go back too.
        odmowa::OdmowWstawiania(s.Baza(), QStringLiteral("QVSPRAWOZDPARAMS"));
        zmien(9, QStringLiteral("druga"), QStringLiteral("5"));
        QVERIFY(!m->ZapiszSprawozdanie(kWS, false));
        QCOMPARE(Zapisane(s, id), zapisane);
        s.Baza()->exec(QStringLiteral("DROP TRIGGER T_ODMOWA"));

        // Approved meanwhile: nothing written.
        s.Baza()->exec(QStringLiteral("UPDATE QVSPRAWOZD SET DATAZAK = ? WHERE IDSPRAW = ?"), {QDate(2015, 1, 20), id});
        zmien(7, QStringLiteral("trzecia"), QStringLiteral("6"));
        QVERIFY(!m->ZapiszPozycje(kWS, id, kIdVek, kIdQv, QStringLiteral("14"), QStringLiteral("4"), 0, true));
        QCOMPARE(Zapisane(s, id), zapisane);
        QCOMPARE(m->SumaKontrolnaGroszy(), 0);
        Wyczysc(s);
    }

    // The group's rows from its members' current reports: a position no member has keeps the
    // group's value, the group's own report never counts, even when listed as its own member.
    void groupSums()
    {
        QFETCH_GLOBAL(QString, engine);
        TESTDB_SKIP_UNAVAILABLE(engine);
        magazyn::Stanowisko& s = Baza(engine);
        Wyczysc(s);
        Rok(s, QStringLiteral("14"));
        for (int czlonek : {kIdQv, kCzlonek, kGrupa})
            testdb::insertRow(s.Baza(), QStringLiteral("QVGRUPS"), {"ID_GRUPY", "ID_QV", "ID_VEK", "ROK", "OKRES", "OKRES2"},
                              {kGrupa, czlonek, kIdVek, QStringLiteral("14"), QStringLiteral("4"), 0});
        const QString rok = QStringLiteral("14");
        int a = rbz::Wersja(s, kIdQv, rok, QStringLiteral("4"), true, 0, kWS);
        Wiersz(s, a, kIdQv, rok, 7, 10, 0, 0.10);
        Wiersz(s, a, kIdQv, rok, 8, 20, 0, 1.00);
        // An older version of the member: not current, never summed.
        int stara = rbz::Wersja(s, kCzlonek, rok, QStringLiteral("4"), false, 0, kWS);
        Wiersz(s, stara, kCzlonek, rok, 7, 10, 0, 1000);
        int b = rbz::Wersja(s, kCzlonek, rok, QStringLiteral("4"), true, 1, kWS);
        Wiersz(s, b, kCzlonek, rok, 7, 10, 0, 0.20);
        int g = rbz::Wersja(s, kGrupa, rok, QStringLiteral("4"), true, 0, kWS);
        Wiersz(s, g, kGrupa, rok, 7, 10, 0, 500);
        Wiersz(s, g, kGrupa, rok, 8, 20, 0, 500);
        Wiersz(s, g, kGrupa, rok, 9, 30, 0, 44);

        rbz::UstawJednostke(s, kGrupa);
        ModulWS m;
        QVERIFY(m.ok);
        QVERIFY(m->WczytajWersje(kWS, 0) >= 0);
        QVERIFY(m->WczytajSprawozdanie(kWS));
        QVERIFY(m->GrupSumuj());
        QCOMPARE(Wiersze(m->MemWS, {"ID_S_SPRPO", "CURR"}), (QStringList{"7/0.3", "8/1", "9/44"}));
        m->MemWS->First();
        QCOMPARE(m->MemWS->FieldByName(QStringLiteral("CURR")).AsFloat(), 0.30);
        rbz::UstawJednostke(s, kIdQv);
        Wyczysc(s);
    }
};

} // namespace rbwsstoretest

using rbwsstoretest::TestRbwsStore;
TERAVO_TEST_MAIN(TestRbwsStore, Widgets);
#include "tst_rbws_store.moc"
