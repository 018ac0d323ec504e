// The Rb-3x data module on real databases of both storage modes: the family and its counted module,
// saving in one transaction (also for Rb-27ZZ's two tables and Rb-34's parameters), a version
// approved elsewhere left alone, a plan symbol wider than the rows' column refused alike, the
// repeated-classification rule by the module's state, and the sums of a summary's components and
// of a group's members, exact to the grosz.

#include "TestMain.h"
#include "Rb30Testowe.h"
#include "OdmowaZapisu.h"

#include "reports/rb3x/RejestracjaRb3x.h"
#include "reports/rb3x/dmSprawQV_RB.h"

#include "framework/store/ModulySprawozdan.h"

#include "platform/db/connection/DbError.h"

#include <QTest>

namespace rb3xmoduletest {

using rb30::kIdQv;
using rb30::kIdVek;

using odmowa::Dopisz;
using odmowa::OdmowWstawiania;

const QString kRok = QStringLiteral("11");
const QString kOkres = QStringLiteral("1");
const QString kRB30 = QStringLiteral("RB30");

bool Zapisz(TdtmSprawQV_RB* m, const QString& typ, int idSpraw)
{
    return m->ZapiszPozycje(typ, idSpraw, kIdVek, kIdQv, kRok, kOkres, 0, false);
}

class TestRb3xModule : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { ZarejestrujRb3x(); }
    void cleanup()
    {
        while (dtmSprawQV_RB && ZwolnijModulRB()) {
        }
    }

    // The chapter summary of Rb-34: the current versions of the unit's chapter reports summed by
    // their classification with SYMBOL "0" (a chapter summary's own rows and an older version left
    // out, amounts exact to the grosz), one H and N each recomputed: H = 900 + 90019 + 690 (one
    // chapter counted once) + 830, with K150 into L; a unit without chapter reports gives nothing.
    void chapterSums()
    {
        rb30::Stan st(QStringLiteral("sqlite"));
        magazyn::Stanowisko& s = st.s;
        TdtmSprawQV_RB* m = st.m();
        QVERIFY(m);
        const QString typ = QStringLiteral("RB34");
        auto wiersz = [&](int id, const char* symbol, const char* kod, const char* par, double r1, double r4) {
            testdb::insertRow(s.Baza(), QStringLiteral("QVRB34"),
                              {"IDSPRAW", "ID_QV", "ID_VEK", "ROK", "KWARTAL", "CZESC", "SYMBOL", "KOD", "DZIAL", "ROZDZIAL", "PAR", "R1", "R4",
                               "PAR4"},
                              {id, kIdQv, kIdVek, kRok, kOkres, QStringLiteral("1"), QString::fromLatin1(symbol), QString::fromLatin1(kod),
                               QStringLiteral("900"), QStringLiteral("90019"), QString::fromLatin1(par), r1, r4, QStringLiteral("0")});
        };
        for (int i = 0; i < 2; ++i) {
            const int p = rb30::Plan(s, kIdQv, kRok, kOkres, 0, QStringLiteral("1"), QStringLiteral("900"), QStringLiteral("90019"), typ);
            const int stara = rb30::Wersja(s, kIdQv, kRok, kOkres, p, false, 0, typ);
            wiersz(stara, "1", "G", "069", 1000, 1000);
            const int id = rb30::Wersja(s, kIdQv, kRok, kOkres, p, true, 1, typ);
            wiersz(id, "1", "G", "069", 0.10, 1);
            wiersz(id, "1", "G", "083", 0.20, 2);
            wiersz(id, "1", "H", i ? "91608" : "91607", 0.3, 3);
            wiersz(id, "1", "K", "150", 1, 1);
            wiersz(id, "1", "L", "190", 0, 0);
        }
        const int zbiorczy = rb30::Plan(s, kIdQv, kRok, kOkres, 0, QStringLiteral("1"), QStringLiteral("900"), QStringLiteral("90019"), typ);
        wiersz(rb30::Wersja(s, kIdQv, kRok, kOkres, zbiorczy, true, 0, typ), "0", "G", "069", 500, 500);
        QVERIFY(m->SumujCzesciRB34(kRok, kOkres, kIdQv));
        QStringList w;
        for (m->MemRB34->First(); !m->MemRB34->Eof(); m->MemRB34->Next()) {
            auto t = [&](const char* n) { return m->MemRB34->FieldByName(QString::fromLatin1(n)).AsString().trimmed(); };
            w << QStringLiteral("%1 %2 %3/%4 %5 %6 %7")
                     .arg(t("SYMBOL"), t("KOD"), t("DZIAL"), t("ROZDZIAL"), t("PAR"))
                     .arg(m->MemRB34->FieldByName(QStringLiteral("R1")).AsFloat())
                     .arg(m->MemRB34->FieldByName(QStringLiteral("R4")).AsFloat());
        }
        QCOMPARE(w, (QStringList{"0 G 900/90019 069 0.2 2", "0 G 900/90019 083 0.4 4", "0 H 0/0 92439 0.6 6", "0 K 0/0 150 2 2",
                                 "0 L 0/0 190 2.6 8"}));
        QVERIFY(m->SumujCzesciRB34(kRok, kOkres, 99));
        QVERIFY(m->MemRB34->IsEmpty());
    }

    // Every type beginning "RB" is the family's; two users share one module, the last release
    // frees it and clears the module in use.
    void familyAndModulePair()
    {
        magazyn::Stanowisko s(QStringLiteral("sqlite"));
        for (const char* typ : {"RB30", "RB34", "RB50", "RBZZ"}) {
            const RodzinaSprawozdan* r = RodzinaTypu(QString::fromLatin1(typ));
            QVERIFY(r);
            QCOMPARE(r->Kolejnosc, KolejnoscRodziny::RB);
        }
        QVERIFY(UtworzModulRB());
        TdtmSprawQV_RB* pierwszy = dtmSprawQV_RB;
        QVERIFY(UtworzModulRB());
        QCOMPARE(dtmSprawQV_RB, pierwszy);
        QCOMPARE(dtmSprawAkt.data(), static_cast<TdtmSprawQV*>(pierwszy));
        QVERIFY(ZwolnijModulRB());
        QVERIFY(dtmSprawQV_RB);
        QVERIFY(ZwolnijModulRB());
        QVERIFY(!dtmSprawQV_RB);
        QVERIFY(dtmSprawAkt.isNull());
    }

    // The stored rows come back as they were after a load and a save (a row of a code no layout
    // knows among them); every row takes the plan row's DZIAL, ROZDZIAL and RODZ; Rb-27ZZ's two
    // tables and Rb-34's parameters go through the same round.
    void roundTrip_data() { testdb::addEngineRows(); }
    void roundTrip()
    {
        QFETCH(QString, engine);
        TESTDB_SKIP_UNAVAILABLE(engine);
        rb30::Stan st(engine);
        QVERIFY(st.modul.ok);
        magazyn::Stanowisko& s = st.s;
        TdtmSprawQV_RB* m = st.m();
        const int podtyp = rb30::Plan(s, kIdQv, kRok, kOkres, 0, QStringLiteral("12"), QStringLiteral("801"), QStringLiteral("80101"));
        QVERIFY(m->OtworzPlanBiezacy(kRB30));
        const int id = rb30::Wersja(s, kIdQv, kRok, kOkres, podtyp);
        rb30::Wiersz(s, id, kIdQv, kRok, kOkres, QStringLiteral("G"), QStringLiteral("083"), 10.1, 20.2, 0);
        rb30::Wiersz(s, id, kIdQv, kRok, kOkres, QStringLiteral("W"), QStringLiteral("099"), 1.5, 2.5, 0);
        s.Baza()->exec(QStringLiteral("UPDATE QVRB30 SET DZIAL = '801', ROZDZIAL = '80101', REGON = '123456781' WHERE IDSPRAW = ?"), {id});
        const QStringList zapisane = rb30::Zawartosc(s, id);
        QVERIFY(m->WczytajPozycje(kRB30, id));
        QCOMPARE(m->MemRB30->RecordCount(), 2);
        QVERIFY(Zapisz(m, kRB30, id));
        QCOMPARE(rb30::Zawartosc(s, id), zapisane);

        // Rb-27ZZ: both tables.
        const int idZZ = rb30::Wersja(s, kIdQv, kRok, kOkres, podtyp + 100, true, 0, QStringLiteral("RBZZ"));
        QVERIFY(m->WczytajPozycje(QStringLiteral("RBZZ"), idZZ));
        Dopisz(m->MemRBZZ, {"DZIAL", "ROZDZIAL", "PAR", "PAR4", "STATUS", "R1"}, {"801", "80101", "401", "0", "0", 5.25});
        Dopisz(m->MemRBZZdu, {"DU", "DZIAL", "ROZDZIAL", "STATUS", "R2"}, {"A", "801", "80101", "0", 7.75});
        QVERIFY(Zapisz(m, QStringLiteral("RBZZ"), idZZ));
        QVERIFY(m->WczytajPozycje(QStringLiteral("RBZZ"), idZZ));
        QCOMPARE(m->MemRBZZ->FieldByName(QStringLiteral("R1")).AsFloat(), 5.25);
        QCOMPARE(m->MemRBZZdu->FieldByName(QStringLiteral("R2")).AsFloat(), 7.75);

        // Rb-34: its rows and its parameters.
        const int plan34 = rb30::Plan(s, kIdQv, kRok, kOkres, 0, QStringLiteral("1"), QStringLiteral("801"), QStringLiteral("80101"),
                                      QStringLiteral("RB34"));
        QVERIFY(m->OtworzPlanBiezacy(QStringLiteral("RB34")));
        const int id34 = rb30::Wersja(s, kIdQv, kRok, kOkres, plan34, true, 0, QStringLiteral("RB34"));
        QVERIFY(m->WczytajPozycje(QStringLiteral("RB34"), id34));
        Dopisz(m->MemRB34, {"KOD", "PAR", "PAR4", "R1"}, {"G", "083", "0", 3.0});
        Dopisz(m->MemSprawozdparams, {"NAZWA", "WARTOSC"}, {"SUMY_ROZP", "T"});
        QVERIFY2(Zapisz(m, QStringLiteral("RB34"), id34), qPrintable(st.odp.texts().join(u'|')));
        QCOMPARE(s.Ile(QStringLiteral("SELECT COUNT(*) FROM QVRB34 WHERE IDSPRAW = ? AND PAR = '083' AND STATUS = '0'"), {id34}), 1);
        QCOMPARE(s.Ile(QStringLiteral("SELECT COUNT(*) FROM QVSPRAWOZDPARAMS WHERE IDSPRAW = ? AND NAZWA = 'SUMY_ROZP' AND WARTOSC = 'T'"), {id34}), 1);
        QCOMPARE(st.odp.count(), 0);
    }

    // A failure after the delete leaves every stored row; a version approved from another
    // connection is refused without a write.
    void saveIsWhole_data() { testdb::addEngineRows(); }
    void saveIsWhole()
    {
        QFETCH(QString, engine);
        TESTDB_SKIP_UNAVAILABLE(engine);
        rb30::Stan st(engine);
        QVERIFY(st.modul.ok);
        magazyn::Stanowisko& s = st.s;
        TdtmSprawQV_RB* m = st.m();
        const int podtyp = rb30::Plan(s, kIdQv, kRok, kOkres);
        QVERIFY(m->OtworzPlanBiezacy(kRB30));
        const int id = rb30::Wersja(s, kIdQv, kRok, kOkres, podtyp);
        rb30::Wiersz(s, id, kIdQv, kRok, kOkres, QStringLiteral("G"), QStringLiteral("083"), 10, 20, 0);
        rb30::Wiersz(s, id, kIdQv, kRok, kOkres, QStringLiteral("G"), QStringLiteral("092"), 1, 2, 0);
        const QStringList zapisane = rb30::Zawartosc(s, id);
        QVERIFY(m->WczytajPozycje(kRB30, id));
        m->MemRB30->First();
        m->MemRB30->Edit();
        m->MemRB30->FieldByName(QStringLiteral("R1")).SetAsFloat(99);
        m->MemRB30->Post();

        OdmowWstawiania(s.Baza(), QStringLiteral("QVRB30"));
        QVERIFY(!Zapisz(m, kRB30, id));
        QVERIFY(st.odp.count() >= 1);
        QCOMPARE(rb30::Zawartosc(s, id), zapisane);
        s.Baza()->exec(QStringLiteral("DROP TRIGGER T_ODMOWA"));

        s.Baza()->exec(QStringLiteral("UPDATE QVSPRAWOZD SET DATAZAK = ? WHERE IDSPRAW = ?"), {QDate(2011, 4, 20), id});
        st.odp.clear();
        QVERIFY(!Zapisz(m, kRB30, id));
        QCOMPARE(st.odp.count(), 0);
        QCOMPARE(rb30::Zawartosc(s, id), zapisane);
    }

    // The plan's symbol goes into every row (Rb-34's one-character SYMBOL, the three-character RODZ
    // of Rb-30 to Rb-33): one that does not fit is refused alike in both modes, with its Polish
    // message and every stored row left; one of the full width is stored whole.
    void planSymbolWidth_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<QString>("typ");
        QTest::addColumn<QString>("symbol");
        QTest::addColumn<bool>("miesci");
        for (const char* e : {"sqlite", "firebird"}) {
            const QString engine = QString::fromLatin1(e);
            QTest::addRow("%s-rb34-two", e) << engine << QStringLiteral("RB34") << QStringLiteral("12") << false;
            QTest::addRow("%s-rb34-one", e) << engine << QStringLiteral("RB34") << QStringLiteral("7") << true;
            QTest::addRow("%s-rb33-four", e) << engine << QStringLiteral("RB33") << QStringLiteral("3001") << false;
            QTest::addRow("%s-rb30-three", e) << engine << kRB30 << QStringLiteral("100") << true;
        }
    }
    void planSymbolWidth()
    {
        QFETCH(QString, engine);
        QFETCH(QString, typ);
        QFETCH(QString, symbol);
        QFETCH(bool, miesci);
        TESTDB_SKIP_UNAVAILABLE(engine);
        rb30::Stan st(engine);
        QVERIFY(st.modul.ok);
        magazyn::Stanowisko& s = st.s;
        TdtmSprawQV_RB* m = st.m();
        const QString tabela = QStringLiteral("QV") + typ;
        const QString kolumna = typ == QLatin1String("RB34") ? QStringLiteral("SYMBOL") : QStringLiteral("RODZ");
        const int podtyp = rb30::Plan(s, kIdQv, kRok, kOkres, 0, symbol, QStringLiteral("750"), QStringLiteral("75023"), typ);
        QVERIFY(m->OtworzPlanBiezacy(typ));
        const int id = rb30::Wersja(s, kIdQv, kRok, kOkres, podtyp, true, 0, typ);
        testdb::insertRow(s.Baza(), tabela, {"IDSPRAW", "ID_QV", "ID_VEK", "ROK", "KWARTAL", "DZIAL", "ROZDZIAL", "KOD", "PAR", "R1", "PAR4"},
                          {id, kIdQv, kIdVek, kRok, kOkres, "750", "75023", "G", "083", 10.0, "0"});
        const QString wiersze = QStringLiteral("SELECT KOD, PAR, R1, %1 FROM %2 WHERE IDSPRAW = ? ORDER BY PAR").arg(kolumna, tabela);
        const QStringList zapisane = testdb::rows(s.Baza(), wiersze, {id});
        QVERIFY(m->WczytajPozycje(typ, id));
        db::MemTable* pamiec = typ == QLatin1String("RB34") ? m->MemRB34 : typ == QLatin1String("RB33") ? m->MemRB33 : m->MemRB30;
        Dopisz(pamiec, {"KOD", "PAR", "PAR4", "R1"}, {"G", "092", "0", 2.5});
        st.odp.clear();
        QCOMPARE(Zapisz(m, typ, id), miesci);
        if (miesci) {
            QCOMPARE(st.odp.count(), 0);
            QCOMPARE(testdb::rows(s.Baza(), wiersze, {id}), (QStringList{"G/083/10/" + symbol, "G/092/2.5/" + symbol}));
        } else {
            QCOMPARE(testdb::rows(s.Baza(), wiersze, {id}), zapisane);
            const QString komunikat = QStringLiteral("Symbol \"%1\" jest za długi: sprawozdanie Rb-%2 przechowuje symbol najwyżej %3-znakowy.")
                                          .arg(symbol, typ.mid(2), typ == QLatin1String("RB34") ? QStringLiteral("1") : QStringLiteral("3"));
            QVERIFY2(st.odp.texts().join(u'|').contains(komunikat), qPrintable(st.odp.texts().join(u'|')));
        }
    }

    // "Duplicate index value. Operation aborted." on MemRB50: dropped quietly while quiet, refused
    // with its message while editing, passed on while loading.
    void repeatedClassification_data()
    {
        QTest::addColumn<int>("stan");
        QTest::addColumn<QString>("komunikat");
        QTest::addColumn<bool>("przekazany");
        QTest::newRow("quiet") << 0 << QString() << false;
        QTest::newRow("editing") << 1 << QStringLiteral("Taka klasyfikacja budżetowa już jest wprowadzona!") << false;
        QTest::newRow("loading") << 2 << QString() << true;
    }
    void repeatedClassification()
    {
        QFETCH(int, stan);
        QFETCH(QString, komunikat);
        QFETCH(bool, przekazany);
        rb30::Stan st(QStringLiteral("sqlite"));
        TdtmSprawQV_RB* m = st.m();
        const QStringList pola{"DZIAL", "ROZDZIAL", "PAR", "PAR4", "STATUS", "SYMBOL", "KODN"};
        const QVariantList klucz{"750", "75023", "083", "0", "0", "1", "1"};
        m->TrybPowtorzen = 1;
        Dopisz(m->MemRB50, pola, klucz);
        m->TrybPowtorzen = short(stan);
        m->MemRB50->Append();
        for (int i = 0; i < pola.size(); ++i)
            m->MemRB50->FieldByName(pola[i]).SetValue(klucz[i]);
        bool rzucony = false;
        try {
            m->MemRB50->Post();
        } catch (const db::Error&) {
            rzucony = true;
        }
        QCOMPARE(rzucony, przekazany);
        QCOMPARE(m->MemRB50->RecordCount(), 1);
        QCOMPARE(st.odp.texts(), komunikat.isEmpty() ? QStringList() : QStringList{komunikat});
    }

    // A summary's gate: no component plan rows, all approved; an open component or a component
    // row without any report blocks it. The components' current versions sum to the grosz (the
    // group's sums take the same path on the server).
    void summary()
    {
        rb30::Stan st(QStringLiteral("sqlite"));
        QVERIFY(st.modul.ok);
        magazyn::Stanowisko& s = st.s;
        TdtmSprawQV_RB* m = st.m();
        const int sumaryczne = rb30::Plan(s, kIdQv, kRok, kOkres, -1);
        QVERIFY(m->CzySkladnikiZamkniete(sumaryczne));
        const int s1 = rb30::Plan(s, kIdQv, kRok, kOkres, sumaryczne, QStringLiteral("1"));
        QVERIFY(!m->CzySkladnikiZamkniete(sumaryczne));   // a component without a report
        const int s2 = rb30::Plan(s, kIdQv, kRok, kOkres, sumaryczne, QStringLiteral("2"));
        const int w1 = rb30::Wersja(s, kIdQv, kRok, kOkres, s1);
        const int w1stara = rb30::Wersja(s, kIdQv, kRok, kOkres, s1, false, 1);
        const int w2 = rb30::Wersja(s, kIdQv, kRok, kOkres, s2);
        s.Baza()->exec(QStringLiteral("UPDATE QVSPRAWAKT SET IDSPRAW = ? WHERE PODTYP = ?"), {w1, s1});
        s.Baza()->exec(QStringLiteral("UPDATE QVSPRAWOZD SET DATAZAK = ? WHERE IDSPRAW = ?"), {QDate(2011, 4, 20), w1});
        QVERIFY(!m->CzySkladnikiZamkniete(sumaryczne));   // the second component open
        s.Baza()->exec(QStringLiteral("UPDATE QVSPRAWOZD SET DATAZAK = ? WHERE IDSPRAW = ?"), {QDate(2011, 4, 20), w2});
        QVERIFY(m->CzySkladnikiZamkniete(sumaryczne));

        rb30::Wiersz(s, w1, kIdQv, kRok, kOkres, QStringLiteral("G"), QStringLiteral("083"), 0.10, 1.005, 0);
        rb30::Wiersz(s, w2, kIdQv, kRok, kOkres, QStringLiteral("G"), QStringLiteral("083"), 0.20, 2, 3);
        rb30::Wiersz(s, w1stara, kIdQv, kRok, kOkres, QStringLiteral("G"), QStringLiteral("083"), 1000, 1000, 1000);
        QVERIFY(m->SumujSkladniki(kRB30, sumaryczne));
        QCOMPARE(m->memRB3xZbior->RecordCount(), 1);
        QCOMPARE(m->memRB3xZbior->FieldByName(QStringLiteral("R1")).AsFloat(), 0.30);
        QCOMPARE(m->memRB3xZbior->FieldByName(QStringLiteral("R5")).AsFloat(), 3.0);
        QCOMPARE(st.odp.count(), 0);
    }

    // A group's sums: the current versions of the members QVGRUPS lists for this year and period,
    // of the plan row's classification; a unit listed only in another period takes no part.
    void group_data() { testdb::addEngineRows(); }
    void group()
    {
        QFETCH(QString, engine);
        TESTDB_SKIP_UNAVAILABLE(engine);
        rb30::Stan st(engine);
        QVERIFY(st.modul.ok);
        magazyn::Stanowisko& s = st.s;
        TdtmSprawQV_RB* m = st.m();
        const int grupa = 90001;
        s.DodajJednostke(grupa, kRok, kOkres, QStringLiteral("G"));
        s.modul->MemMain()->Edit();
        s.modul->MemMain()->FieldByName(QStringLiteral("ID_QV")).SetAsInteger(grupa);
        s.modul->MemMain()->Post();
        rb30::Plan(s, grupa, kRok, kOkres);
        QVERIFY(m->OtworzPlanBiezacy(kRB30));
        for (int czlonek : {11, 12, 13}) {
            const int p = rb30::Plan(s, czlonek, kRok, kOkres);
            const int w = rb30::Wersja(s, czlonek, kRok, kOkres, p);
            rb30::Wiersz(s, w, czlonek, kRok, kOkres, QStringLiteral("G"), QStringLiteral("083"), 0.10, 0.20, 0);
            rb30::Wiersz(s, w, czlonek, kRok, kOkres, QStringLiteral("W"), QStringLiteral("010"), 1, 2, 0);
            testdb::insertRow(s.Baza(), QStringLiteral("QVGRUPS"), {"ID_GRUPY", "ID_QV", "ROK", "OKRES", "ID_VEK"},
                              {grupa, czlonek, kRok, czlonek == 13 ? QStringLiteral("2") : kOkres, kIdVek});
        }
        QVERIFY(m->SumujGrupe(kRB30));
        QStringList wiersze;
        for (m->memRB3xZbior->First(); !m->memRB3xZbior->Eof(); m->memRB3xZbior->Next())
            wiersze << QStringLiteral("%1%2 %3 %4 %5")
                           .arg(m->memRB3xZbior->FieldByName(QStringLiteral("KOD")).AsString(),
                                m->memRB3xZbior->FieldByName(QStringLiteral("PAR")).AsString().trimmed(),
                                m->memRB3xZbior->FieldByName(QStringLiteral("DZIAL")).AsString())
                           .arg(m->memRB3xZbior->FieldByName(QStringLiteral("R1")).AsFloat())
                           .arg(m->memRB3xZbior->FieldByName(QStringLiteral("R4")).AsFloat());
        QCOMPARE(wiersze, (QStringList{"G083 750 0.2 0.4", "W010 750 2 4"}));
    }

    // A changed component reopens its approved, unsent summary; a sent one gets a correction
    // holding the summary's own stored rows.
    void summaryReopened_data() { testdb::addEngineRows(); }
    void summaryReopened()
    {
        QFETCH(QString, engine);
        TESTDB_SKIP_UNAVAILABLE(engine);
        rb30::Stan st(engine);
        QVERIFY(st.modul.ok);
        magazyn::Stanowisko& s = st.s;
        TdtmSprawQV_RB* m = st.m();
        const int sumaryczne = rb30::Plan(s, kIdQv, kRok, kOkres, -1);
        const int w = rb30::Wersja(s, kIdQv, kRok, kOkres, sumaryczne);
        rb30::Wiersz(s, w, kIdQv, kRok, kOkres, QStringLiteral("G"), QStringLiteral("083"), 7, 8, 9);
        s.Baza()->exec(QStringLiteral("UPDATE QVSPRAWOZD SET DATAZAK = ? WHERE IDSPRAW = ?"), {QDate(2011, 4, 20), w});
        m->OtworzSumaryczne(sumaryczne);
        QCOMPARE(st.odp.texts(), QStringList{QStringLiteral("Sprawozdanie zbiorcze zostało otwarte")});
        QVERIFY(testdb::value(s.Baza(), QStringLiteral("SELECT DATAZAK FROM QVSPRAWOZD WHERE IDSPRAW = ?"), {w}).isNull());

        st.odp.clear();
        s.Baza()->exec(QStringLiteral("UPDATE QVSPRAWOZD SET DATAZAK = ?, DATAWYSLANIA = ? WHERE IDSPRAW = ?"),
                       {QDate(2011, 4, 20), QDate(2011, 4, 21), w});
        m->OtworzSumaryczne(sumaryczne);
        QCOMPARE(st.odp.texts(), QStringList{QStringLiteral("Dokonano korekty sprawozdania zbiorczego. ")});
        const int korekta = testdb::value(s.Baza(), QStringLiteral("SELECT IDSPRAW FROM QVSPRAWAKT WHERE PODTYP = ?"), {sumaryczne}).toInt();
        QVERIFY(korekta != w);
        QCOMPARE(s.Ile(QStringLiteral("SELECT COUNT(*) FROM QVSPRAWOZD WHERE IDSPRAW = ? AND WERSJA = 1"), {korekta}), 1);
        QCOMPARE(rb30::Zawartosc(s, korekta), rb30::Zawartosc(s, w));
    }
};

} // namespace rb3xmoduletest

using rb3xmoduletest::TestRb3xModule;
TERAVO_TEST_MAIN(TestRb3xModule, Widgets);
#include "tst_rb3x_module.moc"
