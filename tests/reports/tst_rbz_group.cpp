// The group report of Rb-Z and the older Rb-N on real databases of both storage modes: the sums of
// the members' current versions, the lists copied, the annual unit list built and numbered, a
// failure half-way, and the unit list carried over from the previous year.

#include "TestMain.h"
#include "SprawozdanieZTestowe.h"

#include "reports/liabilities_receivables/liabilities/dmSprawQV_ZN.h"

#include "core/errors/Wyjatki.h"

#include <QTest>

namespace rbzgrouptest {

using magazyn::kIdQv;
using rbz::Wiersz;
using rbz::Wiersze;

const QString kRok = QStringLiteral("11");
const QString kZ = QStringLiteral("Z");
constexpr int kGrupa = 90001;
constexpr int kA = 1001;        // a list of two units
constexpr int kB = 1002;        // no list
constexpr int kC = 1003;        // current entry a placeholder
constexpr int kInny = 1004;     // a member of another period only

const QStringList kPolaListy{"LP", "ID_JEDNOSTKI", "ID_QV", "URZAD", "SORT"};

// A failure in the middle of the group sums, after the sums and the first list were replaced.
class ModulZAwaria : public TdtmSprawQV_ZN {
public:
    void KopiujListeGrupy(const QString& kod) override
    {
        if (kod == QLatin1String("PW"))
            throw Exception(QStringLiteral("awaria listy"));
        TdtmSprawQV_ZN::KopiujListeGrupy(kod);
    }
};

// The group and its members of the period, the current state on the group; the group's own stored
// version (its key) with remarks on both rows and a list of its own.
int Grupa(magazyn::Stanowisko& s, const QString& okres, const QString& rok = kRok)
{
    rbz::UstawOkres(s, okres, rok);
    rbz::UstawJednostke(s, kGrupa);
    s.DodajJednostke(kGrupa, rok, okres, QStringLiteral("G"));
    for (int id : {kA, kB, kC, kInny})
        s.DodajJednostke(id, rok, okres);
    s.Baza()->exec(QStringLiteral("UPDATE QVOBS SET NAZWA = NAZWA_S"));
    auto czlonek = [&](int idQv, const QString& okresCzlonkostwa) {
        s.Baza()->exec(QStringLiteral("INSERT INTO QVGRUPS (ID_GRUPY, ID_QV, ROK, OKRES, OKRES2, ID_VEK) VALUES (?, ?, ?, ?, 0, ?)"),
                       {kGrupa, idQv, rok, okresCzlonkostwa, magazyn::kIdVek});
    };
    for (int id : {kA, kB, kC})
        czlonek(id, okres);
    czlonek(kInny, okres == QLatin1String("2") ? QStringLiteral("3") : QStringLiteral("2"));
    const int wlasna = rbz::Wersja(s, kGrupa, rok, okres);
    Wiersz(s, QStringLiteral("QVZ2"), wlasna, kGrupa, rok, okres, {"E", "UWAGI"}, {77, QStringLiteral("uwaga grupy")});
    Wiersz(s, QStringLiteral("QVZ2KP"), wlasna, kGrupa, rok, okres, {"LP", "KPB", "UWAGI"}, {1, 9, QStringLiteral("uwaga KP")});
    Wiersz(s, QStringLiteral("QVZ2JEDNOSTKI"), wlasna, kGrupa, rok, okres, {"NUMER", "LP", "PARENT", "URZAD"},
           {1, QStringLiteral("1"), 0, QStringLiteral("Stara lista")});
    return wlasna;
}

// The members' reports: A with two listed units and contracts (stored out of their order), B with
// one contract, C's placeholder version with amounts and a listed unit, A's older version and the other period's
// member with amounts that must not count.
void Czlonkowie(magazyn::Stanowisko& s, const QString& okres)
{
    const int a = rbz::Wersja(s, kA, kRok, okres);
    Wiersz(s, QStringLiteral("QVZ2"), a, kA, kRok, okres, {"E", "E1KR", "F12I"}, {0.10, 1.25, 3});
    Wiersz(s, QStringLiteral("QVZ2KP"), a, kA, kRok, okres, {"LP", "KPB", "KP_D2"}, {1, 1, 0.5});
    Wiersz(s, QStringLiteral("QVZ2JEDNOSTKI"), a, kA, kRok, okres, {"NUMER", "LP", "PARENT", "URZAD"},
           {2, QStringLiteral("2"), 0, QStringLiteral("Przedszkole A")});
    Wiersz(s, QStringLiteral("QVZ2JEDNOSTKI"), a, kA, kRok, okres, {"NUMER", "LP", "PARENT", "URZAD"},
           {1, QStringLiteral("1"), 0, QStringLiteral("Szkoła A")});
    Wiersz(s, QStringLiteral("QVZ2ZB"), a, kA, kRok, okres, {"LP", "ZBAN"}, {2, 20});
    Wiersz(s, QStringLiteral("QVZ2ZB"), a, kA, kRok, okres, {"LP", "ZBAN", "ZBAU"}, {1, 10, 1});
    Wiersz(s, QStringLiteral("QVZ2KZ"), a, kA, kRok, okres, {"LP", "KZN"}, {1, 5});
    const int b = rbz::Wersja(s, kB, kRok, okres);
    Wiersz(s, QStringLiteral("QVZ2"), b, kB, kRok, okres, {"E"}, {0.20});
    Wiersz(s, QStringLiteral("QVZ2KP"), b, kB, kRok, okres, {"LP", "KPB"}, {1, 2});
    Wiersz(s, QStringLiteral("QVZ2ZB"), b, kB, kRok, okres, {"LP", "ZBAN"}, {1, 30});
    const int c = rbz::Wersja(s, kC, kRok, okres, true, -1);
    Wiersz(s, QStringLiteral("QVZ2"), c, kC, kRok, okres, {"E"}, {0.29});
    // C has no header (no real version): its listed unit's parent is missing, so it keeps its LP.
    Wiersz(s, QStringLiteral("QVZ2JEDNOSTKI"), c, kC, kRok, okres, {"NUMER", "LP", "PARENT", "URZAD"},
           {1, QStringLiteral("9.9"), 99, QStringLiteral("Oddział C")});
    Wiersz(s, QStringLiteral("QVZ2"), rbz::Wersja(s, kA, kRok, okres, false, 1), kA, kRok, okres, {"E"}, {500});
    const int inny = rbz::Wersja(s, kInny, kRok, okres);
    Wiersz(s, QStringLiteral("QVZ2"), inny, kInny, kRok, okres, {"E"}, {1000});
    Wiersz(s, QStringLiteral("QVZ2JEDNOSTKI"), inny, kInny, kRok, okres, {"NUMER", "LP", "PARENT", "URZAD"},
           {1, QStringLiteral("1"), 0, QStringLiteral("Obca")});
}

bool WczytajBiezaca(TdtmSprawQV_ZN* m)
{
    return m->WczytajWersje(QStringLiteral("Z"), 0) > 0 && m->WczytajSprawozdanie(QStringLiteral("Z"));
}

// The group with its members' reports, its own stored version loaded.
bool GrupaZCzlonkami(magazyn::Stanowisko& s, TdtmSprawQV_ZN* m, const QString& okres)
{
    Grupa(s, okres);
    Czlonkowie(s, okres);
    return WczytajBiezaca(m);
}

double Kwota(db::MemTable* t, const char* pole)
{
    return t->FieldByName(QString::fromLatin1(pole)).AsFloat();
}

QString Tekst(db::MemTable* t, const char* pole)
{
    return t->FieldByName(QString::fromLatin1(pole)).AsString();
}

class TestRbzGroup : public QObject {
    Q_OBJECT

private slots:
    void cleanup()
    {
        while (dtmSprawQV_ZN && ZwolnijModulZN()) {
        }
    }

    // Annual: the sums exact to the grosz, the group's remarks kept, the lists in member order,
    // and the unit list built and numbered alike on every run.
    void annualReport_data() { testdb::addEngineRows(); }
    void annualReport()
    {
        QFETCH(QString, engine);
        TESTDB_SKIP_UNAVAILABLE(engine);
        rbz::Stan st(engine);
        QVERIFY(st.modul.ok);
        TdtmSprawQV_ZN* m = st.m();
        QVERIFY(GrupaZCzlonkami(st.s, m, QStringLiteral("4")));

        const QStringList lista{"1/1001///001.000.",
                                "1.1//1001/Szkoła 1001/001.001.",
                                "1.2//1001/Szkoła A/001.002.",
                                "1.3//1001/Przedszkole A/001.003.",
                                "2/1002///002.000.",
                                "2.1//1002/Szkoła 1002/002.001.",
                                "9.9//1003/Oddział C/009.009."};
        for (int przebieg = 0; przebieg < 2; ++przebieg) {
            QVERIFY(m->LiczZbiorczeZ());
            QCOMPARE(m->MemZ2->RecordCount(), 1);
            QVERIFY(Kwota(m->MemZ2, "E") == 0.59);   // exactly, to the grosz
            QCOMPARE(Kwota(m->MemZ2, "E1KR"), 1.25);
            QCOMPARE(Kwota(m->MemZ2, "F12I"), 3.0);
            QCOMPARE(Kwota(m->MemZ2, "E2"), 0.0);
            QVERIFY(!m->MemZ2->FieldByName(QStringLiteral("E2")).IsNull());
            QCOMPARE(Tekst(m->MemZ2, "UWAGI"), QStringLiteral("uwaga grupy"));
            QCOMPARE(m->MemZ2KP->RecordCount(), 1);
            QCOMPARE(Kwota(m->MemZ2KP, "KPB"), 3.0);
            QCOMPARE(Kwota(m->MemZ2KP, "KP_D2"), 0.5);
            QCOMPARE(Tekst(m->MemZ2KP, "UWAGI"), QStringLiteral("uwaga KP"));

            QCOMPARE(Wiersze(m->MemZ2ZB, {"ID_QV", "LP", "ZBAN", "ZBAU"}).size(), 3);
            QCOMPARE(Wiersze(m->MemZ2ZB, {"LP", "ZBAU"}), (QStringList{"1/1", "2/0", "1/0"}));
            m->MemZ2ZB->First();
            QVERIFY(m->MemZ2ZB->FieldByName(QStringLiteral("ZBAUX")).AsBoolean());
            QCOMPARE(Kwota(m->MemZ2ZB, "ZBAN"), 10.0);
            QCOMPARE(m->MemZ2KZ->RecordCount(), 1);
            QCOMPARE(m->MemZ2PW->RecordCount(), 0);

            // The headers take the register's names; the own rows and the listed ones go under them.
            QStringList naglowki;
            for (m->MemZ2Jednostki->First(); !m->MemZ2Jednostki->Eof(); m->MemZ2Jednostki->Next())
                if (m->MemZ2Jednostki->FieldByName(QStringLiteral("PARENT")).AsInteger() == 0)
                    naglowki << Tekst(m->MemZ2Jednostki, "URZAD") + u'/' + Tekst(m->MemZ2Jednostki, "QVREGON");
            QCOMPARE(naglowki, (QStringList{"Szkoła 1001/123456784", "Szkoła 1002/123456784"}));
            QStringList bezNazwNaglowkow;
            for (QString w : Wiersze(m->MemZ2Jednostki, kPolaListy)) {
                QStringList p = w.split(u'/');
                if (!p[1].isEmpty())
                    p[3].clear();
                bezNazwNaglowkow << p.join(u'/');
            }
            QCOMPARE(bezNazwNaglowkow, lista);
        }
        // Nothing is written by the sums.
        QCOMPARE(st.s.Ile(QStringLiteral("SELECT COUNT(*) FROM QVZ2 WHERE ID_QV = ? AND E = 77"), {kGrupa}), 1);
        QCOMPARE(st.odp.count(), 0);
    }

    // Another period: the sums and lists, but the unit list stays as the group has it.
    void otherPeriodKeepsUnitList_data() { testdb::addEngineRows(); }
    void otherPeriodKeepsUnitList()
    {
        QFETCH(QString, engine);
        TESTDB_SKIP_UNAVAILABLE(engine);
        rbz::Stan st(engine);
        QVERIFY(st.modul.ok);
        TdtmSprawQV_ZN* m = st.m();
        QVERIFY(GrupaZCzlonkami(st.s, m, QStringLiteral("2")));
        QVERIFY(m->LiczZbiorczeZ());
        QVERIFY(Kwota(m->MemZ2, "E") == 0.59);   // exactly, to the grosz
        QCOMPARE(m->MemZ2ZB->RecordCount(), 3);
        QCOMPARE(Wiersze(m->MemZ2Jednostki, {"LP", "URZAD"}), QStringList{"1/Stara lista"});
    }

    // No member report: every amount 0, the group's remarks kept. The same for the older Rb-N.
    void noMemberReports_data() { testdb::addEngineRows(); }
    void noMemberReports()
    {
        QFETCH(QString, engine);
        TESTDB_SKIP_UNAVAILABLE(engine);
        rbz::Stan st(engine);
        QVERIFY(st.modul.ok);
        TdtmSprawQV_ZN* m = st.m();
        Grupa(st.s, QStringLiteral("4"));
        QVERIFY(WczytajBiezaca(m));
        QVERIFY(m->LiczZbiorczeZ());
        QCOMPARE(m->MemZ2->RecordCount(), 1);
        QCOMPARE(Kwota(m->MemZ2, "E"), 0.0);
        QVERIFY(!m->MemZ2->FieldByName(QStringLiteral("F12I")).IsNull());
        QCOMPARE(Tekst(m->MemZ2, "UWAGI"), QStringLiteral("uwaga grupy"));
        QCOMPARE(Kwota(m->MemZ2KP, "KPB"), 0.0);
        QCOMPARE(Tekst(m->MemZ2KP, "UWAGI"), QStringLiteral("uwaga KP"));
        QCOMPARE(m->MemZ2Jednostki->RecordCount(), 0);
        QCOMPARE(m->MemZ2ZB->RecordCount(), 0);
        QCOMPARE(st.odp.count(), 0);
    }

    // The older Rb-N of a group: its one row summed from the members' current versions.
    void olderReceivables_data() { testdb::addEngineRows(); }
    void olderReceivables()
    {
        QFETCH(QString, engine);
        TESTDB_SKIP_UNAVAILABLE(engine);
        rbz::Stan st(engine);
        QVERIFY(st.modul.ok);
        TdtmSprawQV_ZN* m = st.m();
        const QString rok = QStringLiteral("07");
        Grupa(st.s, QStringLiteral("4"), rok);
        const QString n = QStringLiteral("N");
        for (const auto& [id, kwota] : {std::pair{kA, 0.10}, std::pair{kB, 0.20}, std::pair{kInny, 50.0}})
            Wiersz(st.s, QStringLiteral("QVN2"), rbz::Wersja(st.s, id, rok, QStringLiteral("4"), true, 0, n), id, rok,
                   QStringLiteral("4"), {"N41ZF", "N"}, {kwota, 1});
        QVERIFY(m->LiczZbiorczeN());
        QCOMPARE(m->MemN2->RecordCount(), 1);
        QVERIFY(Kwota(m->MemN2, "N41ZF") == 0.30);
        QCOMPARE(Kwota(m->MemN2, "N"), 2.0);
        QCOMPARE(Kwota(m->MemN2, "N1"), 0.0);
    }

    // A failure half-way is reported and the group's stored rows come back.
    void failureRestoresStoredRows_data() { testdb::addEngineRows(); }
    void failureRestoresStoredRows()
    {
        QFETCH(QString, engine);
        TESTDB_SKIP_UNAVAILABLE(engine);
        rbz::Stan st(engine);
        ModulZAwaria m;
        QVERIFY(GrupaZCzlonkami(st.s, &m, QStringLiteral("4")));
        QVERIFY(!m.LiczZbiorczeZ());
        QVERIFY(st.odp.count() >= 1);
        QCOMPARE(Kwota(m.MemZ2, "E"), 77.0);
        QCOMPARE(Kwota(m.MemZ2KP, "KPB"), 9.0);
        QCOMPARE(m.MemZ2KZ->RecordCount(), 0);
        QCOMPARE(m.MemZ2ZB->RecordCount(), 0);
        QCOMPARE(Wiersze(m.MemZ2Jednostki, {"LP", "URZAD"}), QStringList{"1/Stara lista"});
    }

    // The previous year's list of the same period comes with its numbers; without it nothing changes.
    void previousYearList_data() { testdb::addEngineRows(); }
    void previousYearList()
    {
        QFETCH(QString, engine);
        TESTDB_SKIP_UNAVAILABLE(engine);
        rbz::Stan st(engine);
        QVERIFY(st.modul.ok);
        TdtmSprawQV_ZN* m = st.m();
        rbz::UstawOkres(st.s, QStringLiteral("4"));
        const int poprzedni = rbz::Wersja(st.s, kIdQv, QStringLiteral("10"), QStringLiteral("4"));
        const QStringList pola{"NUMER", "PARENT", "LP", "URZAD"};
        Wiersz(st.s, QStringLiteral("QVZ2JEDNOSTKI"), poprzedni, kIdQv, QStringLiteral("10"), QStringLiteral("4"), pola,
               {5, 0, QStringLiteral("2"), QStringLiteral("Żłobek")});
        Wiersz(st.s, QStringLiteral("QVZ2JEDNOSTKI"), poprzedni, kIdQv, QStringLiteral("10"), QStringLiteral("4"), pola,
               {2, 1, QStringLiteral("1.1"), QStringLiteral("Filia")});
        Wiersz(st.s, QStringLiteral("QVZ2JEDNOSTKI"), poprzedni, kIdQv, QStringLiteral("10"), QStringLiteral("4"), pola,
               {1, 0, QStringLiteral("1"), QStringLiteral("Szkoła")});
        const int innyOkres = rbz::Wersja(st.s, kIdQv, QStringLiteral("10"), QStringLiteral("2"));
        Wiersz(st.s, QStringLiteral("QVZ2JEDNOSTKI"), innyOkres, kIdQv, QStringLiteral("10"), QStringLiteral("2"), pola,
               {1, 0, QStringLiteral("1"), QStringLiteral("Półrocze")});
        const int biezaca = rbz::Wersja(st.s, kIdQv, kRok, QStringLiteral("4"));
        QVERIFY(m->WczytajPozycje(kZ, biezaca));
        m->MemZ2Jednostki->Append();
        m->MemZ2Jednostki->FieldByName(QStringLiteral("URZAD")).SetAsString(QStringLiteral("wpisana"));
        m->MemZ2Jednostki->Post();

        QVERIFY(m->PrzepiszListeJednostek());
        QCOMPARE(Wiersze(m->MemZ2Jednostki, pola), (QStringList{"1/0/1/Szkoła", "2/1/1.1/Filia", "5/0/2/Żłobek"}));

        rbz::UstawOkres(st.s, QStringLiteral("4"), QStringLiteral("13"));
        QVERIFY(m->PrzepiszListeJednostek());
        QCOMPARE(m->MemZ2Jednostki->RecordCount(), 3);
    }

    void sortKey_data()
    {
        QTest::addColumn<QString>("lp");
        QTest::addColumn<QString>("klucz");
        QTest::newRow("two levels") << "12.34" << "012.034.";
        QTest::newRow("not a number") << "x" << "000.000.";
        QTest::newRow("top") << "3" << "003.000.";
        QTest::newRow("empty") << "" << "000.000.";
        QTest::newRow("third level cut") << "1.2.3" << "001.002.";
        QTest::newRow("blanks") << " 4 . 5" << "004.005.";
        QTest::newRow("four digits") << "1000.2" << "1000.002";
        QTest::newRow("negative") << "-1" << "-001.000";
    }
    void sortKey()
    {
        QFETCH(QString, lp);
        QFETCH(QString, klucz);
        QCOMPARE(TdtmSprawQV_ZN::KluczSortowania(lp), klucz);
    }

    // Numbering by PARENT and NUMER; a row whose parent is missing keeps its LP; shown by SORT.
    void numbering()
    {
        rbz::Stan st(QStringLiteral("sqlite"));
        QVERIFY(st.modul.ok);
        db::MemTable* t = st.m()->MemZ2Jednostki;
        const QList<std::tuple<int, int, QString>> wiersze{{7, 99, "7.7"}, {6, 3, ""}, {4, 1, "x"}, {3, 0, "9"}, {2, 1, ""}, {1, 0, ""}};
        for (const auto& [numer, rodzic, lp] : wiersze) {
            t->Append();
            t->FieldByName(QStringLiteral("NUMER")).SetAsInteger(numer);
            if (rodzic)
                t->FieldByName(QStringLiteral("PARENT")).SetAsInteger(rodzic);
            t->FieldByName(QStringLiteral("LP")).SetAsString(lp);
            t->Post();
        }
        st.m()->PrzenumerujJednostki();
        QCOMPARE(Wiersze(t, {"LP", "NUMER", "PARENT"}), (QStringList{"1/1/0", "1.1/2/1", "1.2/4/1", "2/3/0", "2.1/6/3", "7.7/7/99"}));
    }
};

} // namespace rbzgrouptest

using rbzgrouptest::TestRbzGroup;
TERAVO_TEST_MAIN(TestRbzGroup, Widgets);
#include "tst_rbz_group.moc"
