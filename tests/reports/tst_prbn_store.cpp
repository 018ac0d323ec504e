// The public-debt data module on real databases of both storage modes: a new receivables report
// saved with its zeros and the lead columns of the report store's rule, the liabilities' four tables
// written together or not at all, approved versions never written, a buffered version read from its
// slice, and the module given back.

#include "TestMain.h"
#include "LogCapture.h"
#include "OdmowaZapisu.h"
#include "ScriptedResponder.h"
#include "SprawozdanieZTestowe.h"

#include "reports/rb50_zz_debt_unz/RejestracjaRb50ZzDlugUnz.h"
#include "reports/rb50_zz_debt_unz/debt/dmSprawQV_PRB.h"

#include "framework/store/ModulySprawozdan.h"

#include "platform/db/datasets/MemTable.h"
#include "platform/db/datasets/SqlQuery.h"

#include <QSet>
#include <QTest>

namespace prbnstoretest {

using magazyn::kIdQv;
using magazyn::kIdVek;

const QString kRok = QStringLiteral("24");
const QString kOkres = QStringLiteral("2");

std::unique_ptr<magazyn::Stanowisko>& Biezaca()
{
    static std::unique_ptr<magazyn::Stanowisko> s;
    return s;
}

// The workstation of the mode, made once, in the second quarter of 2024 with the unit registered.
magazyn::Stanowisko& Baza(const QString& engine)
{
    auto& s = Biezaca();
    if (s && s->serwer != (engine == QLatin1String("firebird")))
        s.reset();
    if (!s) {
        s = std::make_unique<magazyn::Stanowisko>(engine);
        rbz::UstawOkres(*s, kOkres, kRok);
        s->DodajJednostke(kIdQv, kRok, kOkres);
    }
    for (const char* t : {"QVSPRAWOZD", "QVSPRAWAKT", "QVSPRAWPLAN", "QVPRBN", "QVPRBZE", "QVPRBZF", "QVPRBZK", "QVPRBZP"})
        s->Baza()->exec(QStringLiteral("DELETE FROM %1").arg(QLatin1String(t)));
    try {
        s->Baza()->exec(QStringLiteral("DROP TRIGGER T_ODMOWA"));
    } catch (...) {
    }
    return *s;
}

// The unit's plan row of a type for a group code, its version with the header's date, and the
// module opened on them (the plan row current). The version's key.
int Wersja(magazyn::Stanowisko& s, const QString& typ, const QString& grupa = QStringLiteral("03"))
{
    testdb::insertRow(s.Baza(), QStringLiteral("QVSPRAWPLAN"), {"ID_VEK", "ID_QV", "ROK", "KWARTAL", "OKRES2", "TYPSPR", "VAL1", "IVAL4"},
                      {kIdVek, kIdQv, kRok, kOkres, 0, typ, grupa, 0});
    const int podtyp = testdb::value(s.Baza(), QStringLiteral("SELECT MAX(PODTYP) FROM QVSPRAWPLAN")).toInt();
    testdb::insertRow(s.Baza(), QStringLiteral("QVSPRAWOZD"),
                      {"ID_QV", "ID_VEK", "ROK", "OKRES", "OKRES2", "TYPSPR", "PODTYP", "WERSJA", "DAT_SKW", "CZAST", "NoData"},
                      {kIdQv, kIdVek, kRok, kOkres, 0, typ, podtyp, 0, QDate(2024, 7, 12), 0, QStringLiteral("N")});
    const int id = testdb::value(s.Baza(), QStringLiteral("SELECT MAX(IDSPRAW) FROM QVSPRAWOZD")).toInt();
    testdb::insertRow(s.Baza(), QStringLiteral("QVSPRAWAKT"),
                      {"ID_QV", "ID_VEK", "ROK", "OKRES", "OKRES2", "TYPSPR", "PODTYP", "WERSJA", "IDSPRAW", "CZAST"},
                      {kIdQv, kIdVek, kRok, kOkres, 0, typ, podtyp, 0, id, 0});
    TdtmSprawQV_PRB* m = dtmSprawQV_PRB;
    m->OtworzPlanBiezacy(typ);
    m->rxqrQVSprawPlan->Locate(QStringLiteral("PODTYP"), podtyp);
    return id;
}

bool Zapisz(const QString& typ, int id)
{
    return dtmSprawQV_PRB->ZapiszPozycje(typ, id, kIdVek, kIdQv, kRok, kOkres, 0, false);
}

// Every stored row of the four liabilities tables of a version, for comparing before and after.
QStringList StanPRBZ(magazyn::Stanowisko& s, int id)
{
    QStringList out;
    out << testdb::rows(s.Baza(), QStringLiteral("SELECT E, E41ZF, UWAGI FROM QVPRBZE WHERE IDSPRAW = ?"), {id});
    out << testdb::rows(s.Baza(), QStringLiteral("SELECT F1, F7U FROM QVPRBZF WHERE IDSPRAW = ?"), {id});
    out << testdb::rows(s.Baza(), QStringLiteral("SELECT LP, KZN, KZW FROM QVPRBZK WHERE IDSPRAW = ? ORDER BY LP"), {id});
    out << testdb::rows(s.Baza(), QStringLiteral("SELECT LP, PRI, PWN FROM QVPRBZP WHERE IDSPRAW = ? ORDER BY LP"), {id});
    return out;
}

void UstawPola(db::MemTable* t, const QStringList& pola, const QVariantList& wartosci)
{
    if (t->IsEmpty())
        t->Append();
    else
        t->Edit();
    for (int i = 0; i < pola.size(); ++i)
        t->FieldByName(pola[i]).SetValue(wartosci[i]);
    t->Post();
}

class TestPrbnStore : public QObject {
    Q_OBJECT
    std::unique_ptr<LogCapture> m_log;
    std::unique_ptr<ScriptedResponder> m_odp;

private slots:
    void initTestCase()
    {
        ZarejestrujRb50ZzDlugUnz();
        m_log = std::make_unique<LogCapture>();
        m_odp = std::make_unique<ScriptedResponder>(QList<int>{}, mrTak);
    }
    void cleanupTestCase()
    {
        Biezaca().reset();
        m_odp.reset();
        m_log.reset();
    }
    void initTestCase_data() { testdb::addEngineRows(); }
    void init()
    {
        m_odp->clear();
        QFETCH_GLOBAL(QString, engine);
        TESTDB_SKIP_UNAVAILABLE(engine);
        Baza(engine);
        QVERIFY(UtworzModulPRB());
    }
    void cleanup()
    {
        while (dtmSprawQV_PRB && ZwolnijModulPRB()) {
        }
    }

    // The seeded groups of units: a unique PT of 2 characters, Nazwa at most 176, NazwaSkrot at most
    // 64, none empty.
    void seededGroups()
    {
        QFETCH_GLOBAL(QString, engine);
        if (engine != QLatin1String("sqlite"))
            QSKIP("the seed is the same in both modes");
        magazyn::Stanowisko& s = Baza(engine);
        const QStringList wiersze = testdb::rows(s.Baza(), QStringLiteral("SELECT PT, NAZWA, NAZWASKROT FROM S_DDP ORDER BY PT"));
        QVERIFY(wiersze.size() >= 15);
        QSet<QString> kody;
        for (const QString& w : wiersze) {
            const QStringList p = w.split(u'/');
            QCOMPARE(p.size(), 3);
            QVERIFY2(p[0].size() == 2 && !kody.contains(p[0]), qPrintable(w));
            kody.insert(p[0]);
            QVERIFY2(!p[1].trimmed().isEmpty() && p[1].size() <= 176, qPrintable(w));
            QVERIFY2(!p[2].trimmed().isEmpty() && p[2].size() <= 64, qPrintable(w));
        }
        QCOMPARE(wiersze.first().section(u'/', 0, 0), QStringLiteral("01"));
    }

    // A new PRBN loads one row of empty fields; its first save stores 0 in each of the 96 amounts
    // (a typed amount exact to the grosz), PT the plan row's group code whatever the register holds,
    // ROK "2024", the period code, the header's date, the unit's REGON and REGON_2, and no
    // territorial codes.
    void newReceivablesReport()
    {
        QFETCH_GLOBAL(QString, engine);
        magazyn::Stanowisko& s = Baza(engine);
        TdtmSprawQV_PRB* m = dtmSprawQV_PRB;
        const int id = Wersja(s, QStringLiteral("PRBN"));
        QVERIFY(m->WczytajWersje(QStringLiteral("PRBN"), 0) > 0);
        QVERIFY(m->WczytajSprawozdanie(QStringLiteral("PRBN")));
        QCOMPARE(m->MemPRBN->RecordCount(), 1);
        const QStringList kwoty = TdtmSprawQV_PRB::PolaKwot(u'N');
        QCOMPARE(kwoty.size(), 96);
        for (const QString& k : kwoty)
            QVERIFY2(m->MemPRBN->FieldByName(k).IsNull(), qPrintable(k));
        UstawPola(m->MemPRBN, {"NKO", "N41ZF"}, {1234567890123.45, 0.10});

        QVERIFY(Zapisz(QStringLiteral("PRBN"), id));
        QCOMPARE(s.Ile(QStringLiteral("SELECT COUNT(*) FROM QVPRBN WHERE IDSPRAW = ?"), {id}), 1);
        QStringList niezerowe;
        for (const QString& k : kwoty)
            if (s.Ile(QStringLiteral("SELECT COUNT(*) FROM QVPRBN WHERE IDSPRAW = ? AND %1 = 0").arg(k), {id}) != 1)
                niezerowe << k;
        QCOMPARE(niezerowe, (QStringList{"NKO", "N41ZF"}));
        QCOMPARE(testdb::rows(s.Baza(), QStringLiteral("SELECT CAST(NKO * 100 AS BIGINT), CAST(N41ZF * 100 AS BIGINT) FROM QVPRBN")),
                 QStringList{QStringLiteral("123456789012345/10")});
        QCOMPARE(testdb::rows(s.Baza(), QStringLiteral("SELECT PT, ROK, KWARTAL, REGON, REGON_2, ID_QV, ID_VEK FROM QVPRBN")),
                 QStringList{QStringLiteral("03/2024/2/123456782/00001/%1/%2").arg(kIdQv).arg(kIdVek)});
        QCOMPARE(testdb::value(s.Baza(), QStringLiteral("SELECT DAT_SKW FROM QVPRBN")).toDate(), QDate(2024, 7, 12));
        QCOMPARE(s.Ile(QStringLiteral("SELECT COUNT(*) FROM QVPRBN WHERE WK IS NULL AND PK IS NULL AND GK IS NULL AND GT IS NULL")), 1);

        // Loaded back, the amounts are those saved.
        QVERIFY(m->WczytajPozycje(QStringLiteral("PRBN"), id));
        QCOMPARE(qRound64(m->MemPRBN->FieldByName(QStringLiteral("NKO")).AsFloat() * 100), qint64(123456789012345));

        // Approved, nothing is written, also when the save is called directly.
        s.Baza()->exec(QStringLiteral("UPDATE QVSPRAWOZD SET DATAZAK = ? WHERE IDSPRAW = ?"), {QDate(2024, 7, 20), id});
        UstawPola(m->MemPRBN, {"N"}, {5.0});
        QVERIFY(!Zapisz(QStringLiteral("PRBN"), id));
        QCOMPARE(s.Ile(QStringLiteral("SELECT COUNT(*) FROM QVPRBN WHERE IDSPRAW = ? AND N = 0"), {id}), 1);
        QVERIFY(!Zapisz(QStringLiteral("Z"), id));
    }

    // PRBZ: lists emptied in memory delete their stored rows and insert none; a refused insert into
    // the third table leaves all four as stored; an approved version writes nothing.
    void liabilitiesTogether()
    {
        QFETCH_GLOBAL(QString, engine);
        magazyn::Stanowisko& s = Baza(engine);
        TdtmSprawQV_PRB* m = dtmSprawQV_PRB;
        const int id = Wersja(s, QStringLiteral("PRBZ"));
        rbz::Wiersz(s, QStringLiteral("QVPRBZE"), id, kIdQv, kRok, kOkres, {"E", "E41ZF", "UWAGI"}, {7, 8, QStringLiteral("uwaga")});
        rbz::Wiersz(s, QStringLiteral("QVPRBZF"), id, kIdQv, kRok, kOkres, {"F1", "F7U"}, {1, 2});
        rbz::Wiersz(s, QStringLiteral("QVPRBZK"), id, kIdQv, kRok, kOkres, {"LP", "KZN", "KZW"}, {1, 100, QStringLiteral("EUR")});
        rbz::Wiersz(s, QStringLiteral("QVPRBZP"), id, kIdQv, kRok, kOkres, {"LP", "PRI", "PWN"}, {1, QStringLiteral("s"), 50});
        QVERIFY(m->WczytajWersje(QStringLiteral("PRBZ"), 0) > 0);
        QVERIFY(m->WczytajSprawozdanie(QStringLiteral("PRBZ")));
        QCOMPARE(m->MemPRBZE->FieldByName(QStringLiteral("JESTU")).AsString(), QStringLiteral("U"));
        QCOMPARE(m->MEmPRBZK->RecordCount(), 1);
        QCOMPARE(m->MemPRBZP->RecordCount(), 1);
        const QStringList stored = StanPRBZ(s, id);

        // The third table refuses its insert: all four stay as they were.
        m->MEmPRBZK->Edit();
        m->MEmPRBZK->FieldByName(QStringLiteral("KZN")).SetAsFloat(999);
        m->MEmPRBZK->Post();
        UstawPola(m->MemPRBZE, {"E"}, {70.0});
        odmowa::OdmowWstawiania(s.Baza(), QStringLiteral("QVPRBZK"));
        QVERIFY(!Zapisz(QStringLiteral("PRBZ"), id));
        QCOMPARE(StanPRBZ(s, id), stored);
        QVERIFY(!m_odp->texts().isEmpty());
        s.Baza()->exec(QStringLiteral("DROP TRIGGER T_ODMOWA"));

        // No securities nor credits: their rows go, none is inserted; the one-row tables stay one row.
        m->MEmPRBZK->EmptyTable();
        m->MemPRBZP->EmptyTable();
        QVERIFY(Zapisz(QStringLiteral("PRBZ"), id));
        QCOMPARE(s.Ile(QStringLiteral("SELECT COUNT(*) FROM QVPRBZK WHERE IDSPRAW = ?"), {id}), 0);
        QCOMPARE(s.Ile(QStringLiteral("SELECT COUNT(*) FROM QVPRBZP WHERE IDSPRAW = ?"), {id}), 0);
        QCOMPARE(testdb::rows(s.Baza(), QStringLiteral("SELECT E, E41ZF, UWAGI, PT, ROK FROM QVPRBZE WHERE IDSPRAW = ?"), {id}),
                 QStringList{QStringLiteral("70/8/uwaga/03/2024")});
        QCOMPARE(s.Ile(QStringLiteral("SELECT COUNT(*) FROM QVPRBZF WHERE IDSPRAW = ?"), {id}), 1);

        // Approved: a direct save writes nothing.
        s.Baza()->exec(QStringLiteral("UPDATE QVSPRAWOZD SET DATAZAK = ? WHERE IDSPRAW = ?"), {QDate(2024, 7, 20), id});
        const QStringList zatwierdzone = StanPRBZ(s, id);
        odmowa::Dopisz(m->MemPRBZP, {"LP", "PRI", "PWN"}, {1, QStringLiteral("z"), 5});
        QVERIFY(!Zapisz(QStringLiteral("PRBZ"), id));
        QCOMPARE(StanPRBZ(s, id), zatwierdzone);
    }

    // A buffered version loads from the BUF_ tables of its slice with no field shifted by the
    // trailing BUF_ID; after the last release dtmSprawAkt is empty.
    void bufferAndRelease()
    {
        QFETCH_GLOBAL(QString, engine);
        magazyn::Stanowisko& s = Baza(engine);
        TdtmSprawQV_PRB* m = dtmSprawQV_PRB;
        db::Connection* bufor = s.Bufor({"BUF_QVPRBN"});
        bufor->exec(QStringLiteral("DELETE FROM BUF_QVPRBN"));
        for (int buf : {1, 2})
            testdb::insertRow(bufor, QStringLiteral("BUF_QVPRBN"), {"BUF_ID", "IDSPRAW", "ID_QV", "ID_VEK", "PT", "N", "N41ZF", "UWAGI"},
                              {buf, 900, kIdQv, kIdVek, QStringLiteral("0%1").arg(buf), buf * 10, buf * 100, QStringLiteral("b%1").arg(buf)});
        m->TrybBufora = true;
        m->IdBufora = 2;
        QVERIFY(m->WczytajPozycje(QStringLiteral("PRBN"), 900));
        m->TrybBufora = false;
        QCOMPARE(rbz::Wiersze(m->MemPRBN, {"PT", "N", "N41ZF", "UWAGI", "JESTU"}), QStringList{QStringLiteral("02/20/200/b2/U")});

        QVERIFY(UtworzModulPRB());
        QVERIFY(ZwolnijModulPRB());
        QCOMPARE(dtmSprawAkt, static_cast<TdtmSprawQV*>(m));
        QVERIFY(ZwolnijModulPRB());
        QVERIFY(dtmSprawQV_PRB == nullptr);
        QVERIFY(dtmSprawAkt == nullptr);
    }
};

} // namespace prbnstoretest

using prbnstoretest::TestPrbnStore;

TERAVO_TEST_MAIN(TestPrbnStore, Widgets);
#include "tst_prbn_store.moc"
