// The Rb-ST data module on real databases of both storage modes: the row saved and loaded with the
// header's date, an approved version refused without a write, the control sum of the eight amounts,
// and the group report: the members' current reports of the period summed to the grosz, the counts
// of their reports, and a failure half-way.

#include "TestMain.h"
#include "SprawozdanieZTestowe.h"

#include "reports/liabilities_receivables/one_row/dmSprawQV_RbST.h"

#include "core/errors/Wyjatki.h"

#include <QTest>

namespace rbststoretest {

using magazyn::kIdQv;
using magazyn::kIdVek;

const QString kST = QStringLiteral("ST");
constexpr int kGrupa = 90001;
constexpr int kA = 1001;   // current version approved
constexpr int kB = 1002;   // current version open
constexpr int kC = 1003;   // no report

const QStringList kKwoty{"RVEK", "RN", "RD", "RR", "RQV", "ROG", "RFP", "RDW"};

int StWersja(magazyn::Stanowisko& s, int idQv, const QString& rok, const QString& okres, bool biezaca = true, int wersja = 0)
{
    return rbz::Wersja(s, idQv, rok, okres, biezaca, wersja, kST);
}

void StZatwierdz(magazyn::Stanowisko& s, int idSpraw)
{
    s.Baza()->exec(QStringLiteral("UPDATE QVSPRAWOZD SET DATAZAK = ? WHERE IDSPRAW = ?"), {QDate(2012, 1, 20), idSpraw});
}

// A stored row of amounts in the order of kKwoty.
void StKwoty(magazyn::Stanowisko& s, int idSpraw, int idQv, const QString& rok, const QString& okres, const QVariantList& kwoty)
{
    rbz::Wiersz(s, QStringLiteral("QVRBST"), idSpraw, idQv, rok, okres, kKwoty.mid(0, kwoty.size()), kwoty);
}

// The stored amounts of a version in grosze, "RVEK/RN/..." (reading them as text keeps them exact).
QString StZapisaneGrosze(magazyn::Stanowisko& s, int idSpraw)
{
    QStringList kolumny;
    for (const QString& k : kKwoty)
        kolumny << QStringLiteral("CAST(ROUND(%1 * 100, 0) AS INTEGER)").arg(k);
    return testdb::rows(s.Baza(), QStringLiteral("SELECT %1 FROM QVRBST WHERE IDSPRAW = ?").arg(kolumny.join(u',')), {idSpraw})
        .join(u';');
}

QString StGrosze(db::MemTable* t)
{
    QStringList w;
    for (const QString& k : kKwoty)
        w << QString::number(qRound64(t->FieldByName(k).AsFloat() * 100));
    return w.join(u'|');
}

void StUstawKwoty(db::MemTable* t, const QList<double>& kwoty)
{
    if (t->IsEmpty())
        t->Append();
    else
        t->Edit();
    for (int i = 0; i < kwoty.size(); ++i)
        t->FieldByName(kKwoty[i]).SetAsFloat(kwoty[i]);
    t->Post();
}

bool StWczytajBiezaca(TdtmSprawQV* m)
{
    return m->WczytajWersje(kST, 0) > 0 && m->WczytajSprawozdanie(kST);
}

// The group of the period with its members A, B and C, the current state on the group.
void StGrupa(magazyn::Stanowisko& s, const QString& rok, const QString& okres, const QList<int>& czlonkowie)
{
    rbz::UstawOkres(s, okres, rok);
    rbz::UstawJednostke(s, kGrupa);
    for (int id : czlonkowie)
        s.Baza()->exec(QStringLiteral("INSERT INTO QVGRUPS (ID_GRUPY, ID_QV, ROK, OKRES, OKRES2, ID_VEK) VALUES (?, ?, ?, ?, 0, ?)"),
                       {kGrupa, id, rok, okres, kIdVek});
}

// A staged failure of the database while the members' sums are read.
class StModulZAwaria : public TdtmSprawQV_RbST {
protected:
    void SumujCzlonkow() override { throw Exception(QStringLiteral("awaria bazy")); }
};

} // namespace rbststoretest

using namespace rbststoretest;

class TestRbstStore : public QObject {
    Q_OBJECT

private slots:
    void cleanup()
    {
        while (dtmSprawQV_RbST && ZwolnijModulRbST()) {
        }
    }

    // Saving writes the one row with the header's date in grosze exactly, the control sum taking the
    // eight amounts; an approved version is refused without a write, its control sum 0 even after a
    // save that had one.
    void saveApprovedAndControlSum_data() { testdb::addEngineRows(); }
    void saveApprovedAndControlSum()
    {
        QFETCH(QString, engine);
        TESTDB_SKIP_UNAVAILABLE(engine);
        rbz::Stan st(engine);
        rbz::UstawOkres(st.s, QStringLiteral("4"));
        QVERIFY(UtworzModulRbST());
        TdtmSprawQV_RbST* m = dtmSprawQV_RbST;
        QCOMPARE(dtmSprawAkt, static_cast<TdtmSprawQV*>(m));
        const int id = StWersja(st.s, kIdQv, QStringLiteral("11"), QStringLiteral("4"));
        QVERIFY(StWczytajBiezaca(m));
        QCOMPARE(m->MemST->RecordCount(), 1);   // a version without its row starts with an empty one
        m->MemSprawozd->Edit();
        m->MemSprawozd->FieldByName(QStringLiteral("DAT_SKW")).SetAsDate(QDate(2012, 1, 15));
        m->MemSprawozd->Post();
        QVERIFY(m->ZapiszNaglowki());
        StUstawKwoty(m->MemST, {0.10, 2, 4, 8, 0.20, 0.30, 64, 128.01});

        QVERIFY(m->ZapiszPozycje(kST, id, kIdVek, kIdQv, QStringLiteral("11"), QStringLiteral("4"), 0, true));
        QCOMPARE(StZapisaneGrosze(st.s, id), QStringLiteral("10/200/400/800/20/30/6400/12801"));
        QCOMPARE(m->SumaKontrolnaGroszy(), qint64(10 + 200 + 400 + 800 + 20 + 30 + 6400 + 12801));
        QCOMPARE(testdb::value(st.s.Baza(), QStringLiteral("SELECT DAT_SKW FROM QVRBST WHERE IDSPRAW = ?"), {id}).toDate(),
                 QDate(2012, 1, 15));
        QVERIFY(m->ZapiszPozycje(kST, id, kIdVek, kIdQv, QStringLiteral("11"), QStringLiteral("4"), 0, false));
        QCOMPARE(st.s.Ile(QStringLiteral("SELECT COUNT(*) FROM QVRBST WHERE IDSPRAW = ?"), {id}), 1);

        StUstawKwoty(m->MemST, {1, 1, 1, 1, 1, 1, 1, 1});
        QVERIFY(m->WczytajPozycje(kST, id));
        QCOMPARE(StGrosze(m->MemST), QStringLiteral("10|200|400|800|20|30|6400|12801"));

        QVERIFY(m->ZapiszPozycje(kST, id, kIdVek, kIdQv, QStringLiteral("11"), QStringLiteral("4"), 0, true));
        QVERIFY(m->SumaKontrolnaGroszy() != 0);
        StZatwierdz(st.s, id);
        StUstawKwoty(m->MemST, {999});
        QVERIFY(!m->ZapiszPozycje(kST, id, kIdVek, kIdQv, QStringLiteral("11"), QStringLiteral("4"), 0, true));
        QCOMPARE(m->SumaKontrolnaGroszy(), qint64(0));
        QCOMPARE(StZapisaneGrosze(st.s, id), QStringLiteral("10/200/400/800/20/30/6400/12801"));
        QVERIFY(!m->ZapiszPozycje(QStringLiteral("Z"), id, kIdVek, kIdQv, QStringLiteral("11"), QStringLiteral("4"), 0, true));
    }

    // The group's sums take the current versions of its members of the period, approved or not, to
    // the grosz: not an older version, not another period's report, not the group's own report even
    // with the group listed among its members; the counts leave the group out too. A group whose
    // members have no report gets zeros, all of them missing. A failure of the database shows its
    // error and no counts, the row as it was.
    void groupSums_data() { testdb::addEngineRows(); }
    void groupSums()
    {
        QFETCH(QString, engine);
        TESTDB_SKIP_UNAVAILABLE(engine);
        rbz::Stan st(engine);
        const QString rok = QStringLiteral("11"), okres = QStringLiteral("4");
        StGrupa(st.s, rok, okres, {kA, kB, kC, kGrupa});
        const int wlasna = StWersja(st.s, kGrupa, rok, okres);
        StKwoty(st.s, wlasna, kGrupa, rok, okres, {1000, 1000, 1000, 1000, 1000, 1000, 1000, 1000});
        const int a = StWersja(st.s, kA, rok, okres, true, 1);
        StKwoty(st.s, a, kA, rok, okres, {0.10, 1, 2, 3, 0.15, 0.25, 4, 5});
        StZatwierdz(st.s, a);
        StKwoty(st.s, StWersja(st.s, kA, rok, okres, false, 0), kA, rok, okres, {500, 500});
        const int b = StWersja(st.s, kB, rok, okres);
        StKwoty(st.s, b, kB, rok, okres, {0.20, 0.01, 0, 0, 0.15, 0.35, 0, 0.99});
        const int innyOkres = StWersja(st.s, kB, rok, QStringLiteral("2"));
        StKwoty(st.s, innyOkres, kB, rok, QStringLiteral("2"), {700, 700, 700});

        QVERIFY(UtworzModulRbST());
        TdtmSprawQV_RbST* m = dtmSprawQV_RbST;
        QVERIFY(StWczytajBiezaca(m));
        st.odp.clear();
        QVERIFY2(m->LiczGrupowe(), qPrintable(st.odp.texts().join(u'\n') + st.log.log()));
        QCOMPARE(StGrosze(m->MemST), QStringLiteral("30|101|200|300|30|60|400|599"));
        QCOMPARE(st.odp.texts(), QStringList{QStringLiteral("Ilość sprawozdań - 3, brakujących - 1, nie zakończonych - 1")});
        ZwolnijModulRbST();

        // A failure of the database: its message, no counts, the row unchanged.
        {
            StModulZAwaria awaria;
            QVERIFY(StWczytajBiezaca(&awaria));
            st.odp.clear();
            QVERIFY(!awaria.LiczGrupowe());
            QCOMPARE(StGrosze(awaria.MemST), QStringLiteral("100000|100000|100000|100000|100000|100000|100000|100000"));
            QCOMPARE(st.odp.count(), 1);
            QVERIFY2(st.odp.texts().constFirst().contains(QStringLiteral(
                         "Błąd w trakcie uzupełniania sprawozdania sumami wartości\rpochodzącymi z jednostek budżetowych wchodzących "
                         "w skład grupy")),
                     qPrintable(st.odp.texts().join(u'\n')));
        }

        // No member has a report: eight zeros, every member missing.
        StGrupa(st.s, QStringLiteral("12"), okres, {kA, kB});
        StKwoty(st.s, StWersja(st.s, kGrupa, QStringLiteral("12"), okres), kGrupa, QStringLiteral("12"), okres, {5, 5, 5, 5, 5, 5, 5, 5});
        QVERIFY(UtworzModulRbST());
        QVERIFY(StWczytajBiezaca(dtmSprawQV_RbST));
        st.odp.clear();
        QVERIFY(dtmSprawQV_RbST->LiczGrupowe());
        QCOMPARE(StGrosze(dtmSprawQV_RbST->MemST), QStringLiteral("0|0|0|0|0|0|0|0"));
        QCOMPARE(st.odp.texts(), QStringList{QStringLiteral("Ilość sprawozdań - 2, brakujących - 2, nie zakończonych - 0")});
    }
};

TERAVO_TEST_MAIN(TestRbstStore, Widgets);
#include "tst_rbst_store.moc"
