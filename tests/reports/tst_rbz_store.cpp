// The Rb-Z data module's rows on real databases of both storage modes: its memory tables, a new
// report, a save of QVZ2 and its five lists in one transaction, the older layout's data carried
// through, an approved version left alone, and the contract list's check boxes.

#include "TestMain.h"
#include "SprawozdanieZTestowe.h"
#include "OdmowaZapisu.h"

#include "reports/liabilities_receivables/RejestracjaZobowiazanNaleznosci.h"
#include "reports/liabilities_receivables/liabilities/dmSprawQV_ZN.h"

#include "framework/forms/uInpWspolneQV.h"
#include "framework/store/ModulySprawozdan.h"
#include "framework/verification/DataModule1QV.h"
#include "framework/store/TabelePamieci.h"

#include "platform/db/forms/DataSource.h"

#include <QTest>

namespace rbzstoretest {

using odmowa::Dopisz;
using odmowa::OdmowWstawiania;

using magazyn::kIdQv;
using magazyn::kIdVek;
using rbz::Wiersz;

const QString kRok = QStringLiteral("11");
const QString kOkres = QStringLiteral("1");
const QString kZ = QStringLiteral("Z");

int Wersja(magazyn::Stanowisko& s, const QString& typ = QStringLiteral("Z"))
{
    return rbz::Wersja(s, kIdQv, kRok, kOkres, true, 0, typ);
}

bool Zapisz(TdtmSprawQV_ZN* m, int idSpraw, const QString& typ = QStringLiteral("Z"))
{
    return m->ZapiszPozycje(typ, idSpraw, kIdVek, kIdQv, kRok, kOkres, 0, false);
}

void Wstaw(magazyn::Stanowisko& s, const QString& tabela, int idSpraw, const QStringList& kolumny, const QVariantList& wartosci)
{
    Wiersz(s, tabela, idSpraw, kIdQv, kRok, kOkres, kolumny, wartosci);
}

// A stored Rb-Z with a row in each of its six tables; the older layout's cells filled.
void ZapisaneSprawozdanie(magazyn::Stanowisko& s, int id)
{
    Wstaw(s, QStringLiteral("QVZ2"), id, {"E", "E1", "F7", "F9R", "F10U", "F11", "UWAGI"}, {100.5, 40.25, 7, 9, 10, 11.11, QStringLiteral("uwaga")});
    Wstaw(s, QStringLiteral("QVZ2KP"), id, {"LP", "KPB", "KP_C1"}, {1, 3.5, 2});
    Wstaw(s, QStringLiteral("QVZ2KZ"), id, {"LP", "KZN", "KZW", "KZO", "KDZ"}, {1, 500, QStringLiteral("EUR"), 4.5, QDate(2010, 5, 1)});
    Wstaw(s, QStringLiteral("QVZ2PW"), id, {"LP", "PI", "PWN", "PWE", "PDE"}, {1, QStringLiteral("s"), 800, QStringLiteral("USD"), QDate(2012, 1, 1)});
    Wstaw(s, QStringLiteral("QVZ2ZB"), id, {"LP", "ZBAN", "ZBAP", "ZBAU"}, {1, 60, QDate(2011, 2, 1), 1});
    Wstaw(s, QStringLiteral("QVZ2JEDNOSTKI"), id, {"NUMER", "LP", "PARENT", "URZAD"}, {1, QStringLiteral("1"), 0, QStringLiteral("Szkoła")});
}

const QStringList kTabeleZ{"QVZ2", "QVZ2KP", "QVZ2KZ", "QVZ2PW", "QVZ2ZB", "QVZ2JEDNOSTKI"};

// What each of the six tables holds, row keys aside.
QStringList Zawartosc(magazyn::Stanowisko& s, int id)
{
    const QStringList kolumny{"IDSPRAW", "E",   "E1",  "F7",   "F9R", "F10U",  "F11",  "UWAGI", "KPB", "KP_C1",  "KZN",  "KZW",
                              "PI",      "PWN", "PWE", "ZBAN", "ZBAU", "NUMER", "LP",  "URZAD"};
    QStringList out;
    for (const QString& t : kTabeleZ) {
        QStringList wybrane;
        for (const QString& k : kolumny)
            if (KolumnyTabeli(t).contains(k, Qt::CaseInsensitive))
                // An empty remark is NULL on the server and empty text in the embedded file.
                wybrane << (k == QLatin1String("UWAGI") ? QStringLiteral("COALESCE(UWAGI, '')") : k);
        out << t + u':' + testdb::rows(s.Baza(), QStringLiteral("SELECT %1 FROM %2 WHERE IDSPRAW = ?").arg(wybrane.join(u','), t), {id}).join(u';');
    }
    return out;
}

// The stored report loaded, and what its tables held (nothing when the load failed).
QStringList ZapisaneWczytane(magazyn::Stanowisko& s, TdtmSprawQV_ZN* m, int id)
{
    ZapisaneSprawozdanie(s, id);
    const QStringList zapisane = Zawartosc(s, id);
    if (!m->WczytajPozycje(QStringLiteral("Z"), id))
        return {};
    return zapisane;
}

class TestRbzStore : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { ZarejestrujZobowiazaniaNaleznosci(); }
    // A test that failed half-way leaves no module on a closed database to the next.
    void cleanup()
    {
        while (dtmSprawQV_ZN && ZwolnijModulZN()) {
        }
    }

    // Rb-Z always, Rb-N only before its 2008 layout; one counted module, dtmSprawAkt cleared with it.
    void familyAndModulePair()
    {
        magazyn::Stanowisko s(QStringLiteral("sqlite"));
        const RodzinaSprawozdan* z = RodzinaTypu(kZ);
        QVERIFY(z);
        QCOMPARE(int(z->Kolejnosc), int(KolejnoscRodziny::ZN));
        const RodzinaSprawozdan* n = RodzinaTypu(QStringLiteral("N"));
        QVERIFY(!n || n->Kolejnosc != KolejnoscRodziny::ZN);   // 2011: the newer Rb-N is another family's
        rbz::UstawOkres(s, QStringLiteral("4"), QStringLiteral("07"));
        n = RodzinaTypu(QStringLiteral("N"));
        QVERIFY(n);
        QCOMPARE(int(n->Kolejnosc), int(KolejnoscRodziny::ZN));

        QVERIFY(z->Utworz(kZ));
        TdtmSprawQV_ZN* m = dtmSprawQV_ZN;
        QVERIFY(m);
        QVERIFY(UtworzModulZN());
        QCOMPARE(dtmSprawQV_ZN, m);
        QCOMPARE(dtmSprawAkt.data(), static_cast<TdtmSprawQV*>(m));
        QVERIFY(!m->OtworzRozdzialy(kZ));
        // The opening finds the data table and binds the verification module's sources by name.
        QCOMPARE(ZnajdzTabeleDanych(kZ), static_cast<db::DataSet*>(m->MemZ2));
        QVERIFY(PodlaczModulWeryfikacji(kZ));
        for (const auto& [zrodlo, tabela] : {std::pair{"Z2", m->MemZ2}, std::pair{"Z2KP", m->MemZ2KP}, std::pair{"N2", m->MemN2}})
            QCOMPARE(DataModule1QV->Zrodlo(QString::fromLatin1(zrodlo))->dataSet(), static_cast<db::DataSet*>(tabela));
        QVERIFY(ZwolnijModulBledow());
        QVERIFY(!m->WczytajPozycje(QStringLiteral("D"), 1));
        QVERIFY(ZwolnijModulZN());
        QCOMPARE(dtmSprawQV_ZN, m);
        QVERIFY(z->Zwolnij());
        QVERIFY(!dtmSprawQV_ZN);
        QVERIFY(!dtmSprawAkt);
    }

    // The base copies rows by position: IDD, the table's columns in order, then the memory-only fields.
    void memoryTablesMirrorTheirTables()
    {
        magazyn::Stanowisko s(QStringLiteral("sqlite"));
        TdtmSprawQV_ZN m;
        const QList<std::tuple<db::MemTable*, QString, QStringList>> tabele{
            {m.MemZ2, "QVZ2", {"JESTU"}},
            {m.MemZ2KP, "QVZ2KP", {"JESTU"}},
            {m.MemZ2ZB, "QVZ2ZB", {"JESTU", "ZBAUX", "ZBBUX"}},
            {m.MemZ2KZ, "QVZ2KZ", {"JESTU"}},
            {m.MemZ2PW, "QVZ2PW", {"JESTU"}},
            {m.MemZ2Jednostki, "QVZ2JEDNOSTKI", {"JESTU", "SORT"}},
            {m.MemN2, "QVN2", {"JESTU"}},
        };
        for (const auto& [pamiec, tabela, dodatkowe] : tabele) {
            QCOMPARE(pamiec->FieldNames().first(), QStringLiteral("IDD"));
            QCOMPARE(pamiec->FieldNames(), KolumnyTabeli(tabela) + dodatkowe);
        }
        QCOMPARE(KolumnyTabeli(QStringLiteral("QVZ2")).size() - KolumnyTabeli(QStringLiteral("QVZ2")).indexOf(QStringLiteral("UWAGI")) - 1, 221);
        QCOMPARE(KolumnyTabeli(QStringLiteral("QVN2")).size() - KolumnyTabeli(QStringLiteral("QVN2")).indexOf(QStringLiteral("UWAGI")) - 1, 96);
    }

    // A new report: one empty row and empty lists; its first save one QVZ2 row of zeros, one QVZ2KP
    // row and no list rows. The older Rb-N writes its one row into QVN2.
    void newReport_data() { testdb::addEngineRows(); }
    void newReport()
    {
        QFETCH(QString, engine);
        TESTDB_SKIP_UNAVAILABLE(engine);
        rbz::Stan st(engine);
        QVERIFY(st.modul.ok);
        magazyn::Stanowisko& s = st.s;
        TdtmSprawQV_ZN* m = st.m();
        const int id = Wersja(s);
        QVERIFY(m->WczytajPozycje(kZ, id));
        QCOMPARE(m->MemZ2->RecordCount(), 1);
        QVERIFY(m->MemZ2->FieldByName(QStringLiteral("E")).IsNull());
        for (db::MemTable* t : {m->MemZ2KP, m->MemZ2ZB, m->MemZ2KZ, m->MemZ2PW, m->MemZ2Jednostki})
            QCOMPARE(t->RecordCount(), 0);

        QVERIFY(Zapisz(m, id));
        QStringList zera;
        const QStringList kolumny = KolumnyTabeli(QStringLiteral("QVZ2"));
        for (int i = kolumny.indexOf(QStringLiteral("UWAGI")) + 1; i < kolumny.size(); ++i)
            zera << kolumny[i] + QStringLiteral(" = 0");
        QCOMPARE(zera.size(), 221);
        QCOMPARE(s.Ile(QStringLiteral("SELECT COUNT(*) FROM QVZ2 WHERE IDSPRAW = ? AND REGON = '123456781' AND ") + zera.join(QStringLiteral(" AND ")), {id}), 1);
        QCOMPARE(s.Ile(QStringLiteral("SELECT COUNT(*) FROM QVZ2KP WHERE IDSPRAW = ? AND KPB = 0 AND KP_D2 = 0"), {id}), 1);
        for (const char* t : {"QVZ2ZB", "QVZ2KZ", "QVZ2PW", "QVZ2JEDNOSTKI"})
            QCOMPARE(s.Ile(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE IDSPRAW = ?").arg(QString::fromLatin1(t)), {id}), 0);

        const int idN = Wersja(s, QStringLiteral("N"));
        rbz::UstawOkres(s, QStringLiteral("4"), QStringLiteral("07"));
        QVERIFY(m->WczytajPozycje(QStringLiteral("N"), idN));
        QCOMPARE(m->MemN2->RecordCount(), 1);
        m->MemN2->Edit();
        m->MemN2->FieldByName(QStringLiteral("N41ZF")).SetAsFloat(12.34);
        m->MemN2->Post();
        QVERIFY(Zapisz(m, idN, QStringLiteral("N")));
        QCOMPARE(s.Ile(QStringLiteral("SELECT COUNT(*) FROM QVN2 WHERE IDSPRAW = ? AND N41ZF = 12.34"), {idN}), 1);
        QCOMPARE(s.Ile(QStringLiteral("SELECT COUNT(*) FROM QVZ2 WHERE IDSPRAW = ?"), {idN}), 0);
        QCOMPARE(st.odp.count(), 0);
    }

    // One transaction over the six tables: a failure at the QVZ2PW insert, after QVZ2 and two lists
    // were rewritten, leaves all six as stored. A save then carries the older layout's cells and
    // lists through unchanged.
    void saveIsWhole_data() { testdb::addEngineRows(); }
    void saveIsWhole()
    {
        QFETCH(QString, engine);
        TESTDB_SKIP_UNAVAILABLE(engine);
        rbz::Stan st(engine);
        QVERIFY(st.modul.ok);
        magazyn::Stanowisko& s = st.s;
        TdtmSprawQV_ZN* m = st.m();
        const int id = Wersja(s);
        const QStringList zapisane = ZapisaneWczytane(s, m, id);
        QVERIFY(!zapisane.isEmpty());
        QCOMPARE(m->MemZ2->FieldByName(QStringLiteral("JESTU")).AsString(), QStringLiteral("U"));
        QCOMPARE(m->MemZ2KZ->RecordCount(), 1);
        QCOMPARE(m->MemZ2PW->RecordCount(), 1);
        QVERIFY(m->MemZ2ZB->FieldByName(QStringLiteral("ZBAUX")).AsBoolean());

        m->MemZ2->Edit();
        m->MemZ2->FieldByName(QStringLiteral("E")).SetAsFloat(999);
        m->MemZ2->Post();
        Dopisz(m->MemZ2Jednostki, {"NUMER", "LP", "URZAD"}, {2, QStringLiteral("2"), QStringLiteral("Przedszkole")});
        Dopisz(m->MemZ2KZ, {"LP", "KZN"}, {2, 1});
        OdmowWstawiania(s.Baza(), QStringLiteral("QVZ2PW"));
        QVERIFY(!Zapisz(m, id));
        QVERIFY(st.odp.count() >= 1);
        QCOMPARE(Zawartosc(s, id), zapisane);

        // Without the refusal: the change is stored, and what the 2008 form does not show is kept.
        s.Baza()->exec(QStringLiteral("DROP TRIGGER T_ODMOWA"));
        QVERIFY(m->WczytajPozycje(kZ, id));
        m->MemZ2->Edit();
        m->MemZ2->FieldByName(QStringLiteral("E")).SetAsFloat(200.75);
        m->MemZ2->Post();
        QVERIFY(Zapisz(m, id));
        QCOMPARE(Zawartosc(s, id).mid(1), zapisane.mid(1));
        QCOMPARE(s.Ile(QStringLiteral("SELECT COUNT(*) FROM QVZ2 WHERE IDSPRAW = ? AND E = 200.75 AND E1 = 40.25 AND F7 = 7 "
                                      "AND F9R = 9 AND F10U = 10 AND F11 = 11.11"),
                       {id}),
                 1);
    }

    // A version approved meanwhile elsewhere is refused without a write.
    void approvedMeanwhile_data() { testdb::addEngineRows(); }
    void approvedMeanwhile()
    {
        QFETCH(QString, engine);
        TESTDB_SKIP_UNAVAILABLE(engine);
        rbz::Stan st(engine);
        QVERIFY(st.modul.ok);
        magazyn::Stanowisko& s = st.s;
        TdtmSprawQV_ZN* m = st.m();
        const int id = Wersja(s);
        const QStringList zapisane = ZapisaneWczytane(s, m, id);
        QVERIFY(!zapisane.isEmpty());
        m->MemZ2KZ->EmptyTable();
        m->MemZ2->Edit();
        m->MemZ2->FieldByName(QStringLiteral("E")).SetAsFloat(1);
        m->MemZ2->Post();
        s.Baza()->exec(QStringLiteral("UPDATE QVSPRAWOZD SET DATAZAK = ? WHERE IDSPRAW = ?"), {QDate(2011, 4, 20), id});
        QVERIFY(!m->ZapiszPozycje(kZ, id, kIdVek, kIdQv, kRok, kOkres, 0, true));
        QCOMPARE(m->SumaKontrolnaGroszy(), qint64(0));
        QCOMPARE(Zawartosc(s, id), zapisane);
        QVERIFY(!Zapisz(m, id, QStringLiteral("D")));
    }

    // ZBAUX and ZBBUX drive the stored flags, set and back.
    void contractCheckBoxes_data() { testdb::addEngineRows(); }
    void contractCheckBoxes()
    {
        QFETCH(QString, engine);
        TESTDB_SKIP_UNAVAILABLE(engine);
        rbz::Stan st(engine);
        QVERIFY(st.modul.ok);
        magazyn::Stanowisko& s = st.s;
        TdtmSprawQV_ZN* m = st.m();
        const int id = Wersja(s);
        QVERIFY(m->WczytajPozycje(kZ, id));
        Dopisz(m->MemZ2ZB, {"LP", "ZBAN"}, {1, 10});
        for (const bool stan : {true, false}) {
            m->MemZ2ZB->Edit();
            m->MemZ2ZB->FieldByName(QStringLiteral("ZBAUX")).SetAsBoolean(stan);
            m->MemZ2ZB->FieldByName(QStringLiteral("ZBBUX")).SetAsBoolean(!stan);
            m->MemZ2ZB->Post();
            QVERIFY(Zapisz(m, id));
            QCOMPARE(testdb::rows(s.Baza(), QStringLiteral("SELECT ZBAU, ZBBU FROM QVZ2ZB WHERE IDSPRAW = ?"), {id}),
                     QStringList{stan ? QStringLiteral("1/0") : QStringLiteral("0/1")});
            QVERIFY(m->WczytajPozycje(kZ, id));
            QCOMPARE(m->MemZ2ZB->FieldByName(QStringLiteral("ZBAUX")).AsBoolean(), stan);
            QCOMPARE(m->MemZ2ZB->FieldByName(QStringLiteral("ZBBUX")).AsBoolean(), !stan);
        }
    }
};

} // namespace rbzstoretest

using rbzstoretest::TestRbzStore;
TERAVO_TEST_MAIN(TestRbzStore, Widgets);
#include "tst_rbz_store.moc"
