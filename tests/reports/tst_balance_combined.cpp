// The combined balance sheet of a group: its opening with the counts of the members' sheets, the
// member list, the rebuild from the members' current unit sheets (positions matched by side,
// parent and name, remarks gathered) and the warnings of a changed list, in both modes.

#include "TestMain.h"
#include "BilansTestowy.h"
#include "LogCapture.h"
#include "OknaTestowe.h"
#include "ScriptedResponder.h"

#include "reports/balance/sheet/InpBilJQV.h"
#include "reports/balance/sheet/RejestracjaBilansuJednostkowego.h"
#include "reports/balance/sheet/dmSprLaczneQV.h"
#include "reports/balance/sheet/dmSprawQV_Bil.h"

#include "core/data/FQutilsSprawozdania.h"

#include "platform/db/datasets/MemTable.h"
#include "platform/db/datasets/SqlQuery.h"

#include <QTest>

#include <cmath>

namespace bilanslacznytest {

using namespace bilanstest;

const QString kZmianaListy = QStringLiteral("Uwaga!!! Lista sprawozdań jednostkowych uległa zmianie. Zawartość sprawozdań "
                                            "jednostkowych może nie być zgodna z dotychczasowymi danymi bilansu łącznego. ");
const QString kOtwarte = QStringLiteral("Uwaga !! W systemie są otwarte sprawozdania, które mogły ulec zmianie. Zawartość "
                                        "sprawozdań jednostkowych może nie być zgodna z dotychczasowymi danymi bilansu łącznego. ");

// The combined rows in memory, "ID_BILPOZ/SKON in grosze", by position.
QStringList Wiersze(db::MemTable* t)
{
    QMap<int, qint64> w;
    for (t->First(); !t->Eof(); t->Next())
        w.insert(t->FieldByName(QStringLiteral("ID_BILPOZ")).AsInteger(), std::llround(t->FieldByName(QStringLiteral("SKON")).AsFloat() * 100));
    QStringList out;
    for (auto it = w.cbegin(); it != w.cend(); ++it)
        out << QStringLiteral("%1/%2").arg(it.key()).arg(it.value());
    return out;
}

// The group's module pair taken for one test and given back however it ends.
struct Moduly {
    bool bil = UtworzModulBil();
    bool laczne = UtworzModulSprLaczne(kGrupa);
    ~Moduly()
    {
        while (dtmSprLaczne && ZwolnijModulSprLaczne()) {
        }
        while (dtmSprawQV_Bil && ZwolnijModulBil()) {
        }
        BilansLacznyDoPrzeliczenia = false;
    }
};

class TestBalanceCombined : public QObject {
    Q_OBJECT

    std::unique_ptr<StanowiskoBilansu> m_st;
    Pozycjonowanie m_poz;

    magazyn::Stanowisko& s() { return m_st->okno->s; }
    ScriptedResponder& odp() { return m_st->okno->odp; }

    // Unit 5 open, unit 6 approved, unit 7 a placeholder, with their remarks; the group's sheet.
    struct Czlonkowie {
        int idGrupy, id5, id6;
    };
    static Czlonkowie Sklad(magazyn::Stanowisko& st, const Pozycjonowanie& poz)
    {
        for (int id : {kIdQv, kInnaJednostka, kBezPoprzedniego})
            DodajCzlonka(st, id);
        Czlonkowie c;
        c.id5 = Arkusz(st, kIdQv, kRok, 0);
        Wiersz(st, c.id5, kIdQv, kRok, poz(kRok, "A.II.Inne5"), 0, 1.25);
        Wiersz(st, c.id5, kIdQv, kRok, poz(kRok, "A.RMO"), 0, 0.10);
        Wiersz(st, c.id5, kIdQv, kRok, poz(kRok, "P.B.RMO"), 0, 2);
        c.id6 = Arkusz(st, kInnaJednostka, kRok, 0, true, QStringLiteral("BILJ"), QDate(2025, 2, 1));
        Wiersz(st, c.id6, kInnaJednostka, kRok, poz(kRok, "A.II.Inne6"), 0, 2.50);
        Wiersz(st, c.id6, kInnaJednostka, kRok, poz(kRok, "A.I.Inne6"), 0, 3);
        Wiersz(st, c.id6, kInnaJednostka, kRok, poz(kRok, "A.RMO"), 0, 0.20);
        Arkusz(st, kBezPoprzedniego, kRok, -1);
        for (const auto& [id, tekst, kwota] : {std::tuple{c.id5, "a", 1.5}, {c.id6, "b", 2.0}})
            testdb::insertRow(st.Baza(), QStringLiteral("QVUWAGI"), {"IDSPRAW", "ID_QV", "ID_VEK", "IDU", "UWAGIA1", "UwagiF1", "TYPSPR"},
                              {id, kIdQv, kIdVek, 1, QString::fromLatin1(tekst), kwota, QStringLiteral("BILJ")});
        c.idGrupy = Arkusz(st, kGrupa, kRok, 0, true, QStringLiteral("BILL"));
        return c;
    }

private slots:
    void initTestCase()
    {
        ZarejestrujBilansJednostkowy();
        m_st = std::make_unique<StanowiskoBilansu>(QStringLiteral("BILL"));
        m_poz = m_st->poz;
    }
    void cleanupTestCase() { m_st.reset(); }
    void init()
    {
        m_st->Wyczysc(kGrupa);
        BilansLacznyDoPrzeliczenia = false;
    }

    // A group without member sheets opens nothing; with three members (one missing, one open) the
    // counts are told, and a new combined sheet is built from its members at once.
    void opening()
    {
        DodajCzlonka(s(), kIdQv);
        OtworzInpBilJ(false, QStringLiteral("BILL"), 0);
        QVERIFY(odp().texts().contains(QStringLiteral("Brak sprawozdań jednostkowych w grupie")));
        QVERIFY(!dtmSprLaczne);
        QVERIFY(dtmSprawAkt.isNull());

        s().Baza()->exec(QStringLiteral("DELETE FROM QVSPRAWOZD"));
        s().Baza()->exec(QStringLiteral("DELETE FROM QVSPRAWAKT"));
        s().Baza()->exec(QStringLiteral("DELETE FROM QVGRUPS"));
        const Czlonkowie c = Sklad(s(), m_poz);
        s().Baza()->exec(QStringLiteral("DELETE FROM QVSPRAWAKT WHERE IDSPRAW = ?"), {c.idGrupy});
        s().Baza()->exec(QStringLiteral("DELETE FROM QVSPRAWOZD WHERE IDSPRAW = ?"), {c.idGrupy});
        odp().clear();
        QVERIFY(oknatest::WOknie<TFrmInpBilJQV>(
            [&](TFrmInpBilJQV* f) {
                QVERIFY(f->mtbAktywa->Locate(QStringLiteral("ID_BILPOZ"), qMin(m_poz(kRok, "A.II.Inne5"), m_poz(kRok, "A.II.Inne6"))));
                QCOMPARE(f->mtbAktywa->FieldByName(QStringLiteral("SKON")).AsFloat(), 3.75);
                // Each side and parent keeps its own row of a name.
                QCOMPARE(f->mtbAktywa->RecordCount(), 7);
                QCOMPARE(f->mtbPasywa->RecordCount(), 8);
            },
            [] { OtworzInpBilJ(false, QStringLiteral("BILL"), 0); }));
        QVERIFY(odp().texts().contains(QStringLiteral("Ilość sprawozdań - 3, brakujących - 1, nie zakończonych - 1")));
        QVERIFY(!BilansLacznyDoPrzeliczenia);
        QVERIFY(!dtmSprLaczne);
        QVERIFY(dtmSprawAkt.isNull());
    }

    // Positions share a row of the combined sheet only when side, parent and name are all equal: a
    // side holding a control character keeps its row apart from a parentless position whose name
    // holds the rest of the first's parts.
    void positionsShareARowOnlyByAllParts()
    {
        const int rodzic = m_poz(kRok, "P.B");
        const QByteArray nazwa = QByteArray::number(rodzic) + "\x1f" "x";
        const int zeZnakiem = WstawPozycje(s().Baza(), {"Z", 901, "\x1f", "x", 320, nullptr}, kRok, rodzic);
        const int bezRodzica = WstawPozycje(s().Baza(), {"B", 902, "", nazwa.constData(), 330, nullptr}, kRok, 0);
        struct Usun {
            db::Connection* c;
            QVariantList id;
            ~Usun() { c->exec(QStringLiteral("DELETE FROM QVBILPOZ WHERE ID_BILPOZ IN (?, ?)"), id); }
        } usun{s().Baza(), {zeZnakiem, bezRodzica}};
        s().Baza()->exec(QStringLiteral("UPDATE QVBILPOZ SET PARENT = NULL WHERE ID_BILPOZ = ?"), {bezRodzica});
        Sklad(s(), m_poz);
        QVERIFY(oknatest::WOknie<TFrmInpBilJQV>(
            [&](TFrmInpBilJQV* f) {
                QCOMPARE(f->mtbPasywa->RecordCount(), 10);
                for (int id : {zeZnakiem, bezRodzica})
                    QVERIFY(f->mtbPasywa->Locate(QStringLiteral("ID_BILPOZ"), id));
            },
            [] { OtworzInpBilJ(false, QStringLiteral("BILL"), 0); }));
    }

    // The rebuild and the change warnings, in both modes: members' rows summed by side, parent and
    // name to the grosz (the smaller position id), remarks gathered, a placeholder missing and
    // "Brak", an open member summed; nothing while the flag is lowered or without member rows; the
    // stored rebuild records what it summed, so that only later changes are warned of.
    void rebuild_data() { testdb::addEngineRows(); }
    void rebuild()
    {
        QFETCH(QString, engine);
        TESTDB_SKIP_UNAVAILABLE(engine);
        std::unique_ptr<magazyn::Stanowisko> inny;
        Pozycjonowanie poz;
        magazyn::Stanowisko* st = m_st->Silnik(engine, inny, poz, kGrupa);
        const Czlonkowie c = Sklad(*st, poz);
        Moduly moduly;
        QVERIFY(moduly.bil && moduly.laczne);
        TdtmSprawQV_Bil* m = dtmSprawQV_Bil;
        TdtmSprLaczne* l = dtmSprLaczne;
        QVERIFY(m->WczytajWersje(QStringLiteral("BILL"), 0) > 0);

        const TdtmSprLaczne::Liczby liczby = l->PoliczSprawozdania();
        QCOMPARE((QList<int>{liczby.Wszystkie, liczby.Brakujace, liczby.Niezatwierdzone}), (QList<int>{3, 1, 1}));
        QStringList lista;
        for (l->TblQVGrups->First(); !l->TblQVGrups->Eof(); l->TblQVGrups->Next())
            lista << l->TblQVGrups->FieldByName(QStringLiteral("ID_QV")).AsString() + u':' +
                         l->TblQVGrups->FieldByName(QStringLiteral("Stan")).AsString() + u'/' +
                         l->TblQVGrups->FieldByName(QStringLiteral("WersjaSl")).AsString();
        QCOMPARE(lista, (QStringList{"5:Otwarte/Pierwotne", "6:Zatwierdzone/Pierwotne", "7:Brak/Brak"}));

        QVERIFY(l->PrzeliczBilansLaczny());
        QCOMPARE(m->MemBILL->RecordCount(), 0);

        BilansLacznyDoPrzeliczenia = true;
        QVERIFY(l->PrzeliczBilansLaczny());
        QVERIFY(!BilansLacznyDoPrzeliczenia);
        const QStringList oczekiwane{QStringLiteral("%1/375").arg(qMin(poz(kRok, "A.II.Inne5"), poz(kRok, "A.II.Inne6"))),
                                     QStringLiteral("%1/300").arg(poz(kRok, "A.I.Inne6")),
                                     QStringLiteral("%1/30").arg(poz(kRok, "A.RMO")), QStringLiteral("%1/200").arg(poz(kRok, "P.B.RMO"))};
        QStringList posortowane = oczekiwane;
        std::sort(posortowane.begin(), posortowane.end(), [](const QString& a, const QString& b) {
            return a.section(u'/', 0, 0).toInt() < b.section(u'/', 0, 0).toInt();
        });
        QCOMPARE(Wiersze(m->MemBILL), posortowane);
        QCOMPARE(m->MemUwagi->FieldByName(QStringLiteral("UWAGIA1")).AsString(), QStringLiteral(" a b"));
        QCOMPARE(m->MemUwagi->FieldByName(QStringLiteral("UwagiF1")).AsFloat(), 3.5);

        // Stored: the open member is recorded as such, the list itself unchanged.
        QVERIFY(m->ZapiszPozycje(QStringLiteral("BILL"), c.idGrupy, kIdVek, kGrupa, kRok, QStringLiteral("4"), 0, false));
        odp().clear();
        l->SprawdzZmianyListy();
        QCOMPARE(odp().texts(), QStringList{kOtwarte});

        // Approved and rebuilt: no warning; a member's correction afterwards: the first one.
        st->Baza()->exec(QStringLiteral("UPDATE QVSPRAWOZD SET DATAZAK = ? WHERE IDSPRAW = ?"), {QDate(2025, 2, 3), c.id5});
        BilansLacznyDoPrzeliczenia = true;
        QVERIFY(l->PrzeliczBilansLaczny());
        QVERIFY(m->ZapiszPozycje(QStringLiteral("BILL"), c.idGrupy, kIdVek, kGrupa, kRok, QStringLiteral("4"), 0, false));
        odp().clear();
        l->SprawdzZmianyListy();
        QCOMPARE(odp().texts(), QStringList{});
        const int korekta = Arkusz(*st, kInnaJednostka, kRok, 1, false);
        st->Baza()->exec(QStringLiteral("UPDATE QVSPRAWAKT SET IDSPRAW = ?, WERSJA = 1 WHERE IDSPRAW = ?"), {korekta, c.id6});
        l->SprawdzZmianyListy();
        QCOMPARE(odp().texts(), QStringList{kZmianaListy});

        // Without member rows the combined sheet stays and the flag stays raised.
        st->Baza()->exec(QStringLiteral("DELETE FROM QVBILJ WHERE ID_QV <> ?"), {kGrupa});
        const QStringList przed = Wiersze(m->MemBILL);
        BilansLacznyDoPrzeliczenia = true;
        QVERIFY(l->PrzeliczBilansLaczny());
        QVERIFY(BilansLacznyDoPrzeliczenia);
        QCOMPARE(Wiersze(m->MemBILL), przed);
    }
};

} // namespace bilanslacznytest

using bilanslacznytest::TestBalanceCombined;

TERAVO_TEST_MAIN(TestBalanceCombined, Widgets);
#include "tst_balance_combined.moc"
