// The balance-sheet window's shares and combined view: the share footer and columns by the unit's
// share and the sheet's state, the amounts' shares to the grosz, the member tabs of a combined sheet
// with the member's share, and "Przelicz" with its failure.

#include "TestMain.h"
#include "BilansTestowy.h"
#include "OknaTestowe.h"
#include "ScriptedResponder.h"

#include "reports/balance/sheet/InpBilJQV.h"
#include "reports/balance/sheet/RejestracjaBilansuJednostkowego.h"
#include "reports/balance/sheet/dmSprLaczneQV.h"
#include "reports/balance/sheet/dmSprawQV_Bil.h"

#include "framework/entry/PasekPrzyciskow.h"

#include "core/data/FQutilsSprawozdania.h"
#include "core/errors/Wyjatki.h"

#include "platform/db/datasets/MemTable.h"
#include "platform/db/datasets/SqlQuery.h"
#include "platform/ui/DataGrid.h"

#include <QCheckBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>

#include <cmath>

namespace bilansudzialytest {

using namespace bilanstest;

bool KolumnaWidoczna(ui::DataGrid* g, const char* pole)
{
    const int i = g->columnOfField(QString::fromLatin1(pole));
    return i >= 0 && g->column(i).visible;
}

// The rows of a member table, "name:SKON" in grosze.
QStringList Wiersze(db::MemTable* t)
{
    QStringList w;
    for (t->First(); !t->Eof(); t->Next())
        w << QStringLiteral("%1:%2").arg(t->FieldByName(QStringLiteral("Nazwa")).AsString())
                 .arg(std::llround(t->FieldByName(QStringLiteral("SKON")).AsFloat() * 100));
    return w;
}

// The combined rows in memory, "ID_BILPOZ/SKON in grosze", by position.
QStringList Laczne(db::MemTable* t)
{
    QMap<int, qint64> w;
    for (t->First(); !t->Eof(); t->Next())
        w.insert(t->FieldByName(QStringLiteral("ID_BILPOZ")).AsInteger(), std::llround(t->FieldByName(QStringLiteral("SKON")).AsFloat() * 100));
    QStringList out;
    for (auto it = w.cbegin(); it != w.cend(); ++it)
        out << QStringLiteral("%1/%2").arg(it.key()).arg(it.value());
    return out;
}

class TestBalanceShares : public QObject {
    Q_OBJECT

    std::unique_ptr<StanowiskoBilansu> m_st;
    Pozycjonowanie m_poz;

    magazyn::Stanowisko& s() { return m_st->okno->s; }
    ScriptedResponder& odp() { return m_st->okno->odp; }
    int Poz(const char* klucz) const { return m_poz(kRok, klucz); }

    bool WOknie(const std::function<void(TFrmInpBilJQV*)>& akcja, const QString& typ = QStringLiteral("BILJ"))
    {
        return oknatest::WOknie<TFrmInpBilJQV>(akcja, [typ] { OtworzInpBilJ(false, typ, 0); });
    }
    // The unit's register row with its share over the fixture's years (none: no row).
    void Udzial(int idQv, const QVariant& procent)
    {
        s().Baza()->exec(QStringLiteral("DELETE FROM QVDOP WHERE ID_QV = ?"), {idQv});
        if (procent.isValid())
            testdb::insertRow(s().Baza(), QStringLiteral("QVDOP"), {"ID_QV", "ID_VEK", "HISTORIA", "DPOCZ", "DKON", "URZAD", "PROCENTUDZIALU"},
                              {idQv, kIdVek, 0, QDate(2000, 1, 1), QDate(2080, 12, 31), QStringLiteral("Szkoła"), procent});
    }

    // The group of an open unit sheet (kIdQv), an approved one (kInnaJednostka) and a member without
    // a sheet (kBezPoprzedniego); the group's open sheet, not rebuilt at its opening.
    int Grupa(const QDate& zatwierdzonaGrupa = QDate())
    {
        m_st->Wyczysc(kGrupa);
        for (int id : {kIdQv, kInnaJednostka, kBezPoprzedniego})
            DodajCzlonka(s(), id);
        const int a = Arkusz(s(), kIdQv, kRok, 0);
        Wiersz(s(), a, kIdQv, kRok, Poz("A.II.Inne5"), 0, 1.25);
        Wiersz(s(), a, kIdQv, kRok, Poz("A.RMO"), 0, 0.10);
        Wiersz(s(), a, kIdQv, kRok, Poz("P.B.RMO"), 0, 2);
        const int b = Arkusz(s(), kInnaJednostka, kRok, 0, true, QStringLiteral("BILJ"), QDate(2025, 2, 1));
        Wiersz(s(), b, kInnaJednostka, kRok, Poz("A.RMO"), 0, 0.20);
        const int g = Arkusz(s(), kGrupa, kRok, 0, true, QStringLiteral("BILL"), zatwierdzonaGrupa);
        BilansLacznyDoPrzeliczenia = false;
        return g;
    }

private slots:
    void initTestCase()
    {
        ZarejestrujBilansJednostkowy();
        m_st = std::make_unique<StanowiskoBilansu>(QStringLiteral("BILJ"));
        m_poz = m_st->poz;
    }
    void cleanupTestCase() { m_st.reset(); }
    void init()
    {
        m_st->Wyczysc(kIdQv);
        BilansLacznyDoPrzeliczenia = false;
    }

    // The footer shows for a share other than 100 on an open sheet; ticked, each amount's share
    // shows to the grosz, a half away from zero; approval hides footer and columns at the next
    // binding.
    void shares_data()
    {
        QTest::addColumn<QVariant>("procent");
        QTest::addColumn<bool>("zatwierdzony");
        QTest::addColumn<double>("kwota");
        QTest::addColumn<bool>("jest");
        QTest::addColumn<double>("udzial");
        QTest::newRow("40 %, 1 000,02") << QVariant(40) << false << 1000.02 << true << 400.01;
        QTest::newRow("40 %, 2 500,01") << QVariant(40) << false << 2500.01 << true << 1000.00;
        QTest::newRow("10 %, 0,05 half up") << QVariant(10) << false << 0.05 << true << 0.01;
        QTest::newRow("10 %, -0,05 half away") << QVariant(10) << false << -0.05 << true << -0.01;
        QTest::newRow("100 %") << QVariant(100) << false << 1000.02 << false << 0.0;
        QTest::newRow("no share") << QVariant() << false << 1000.02 << false << 0.0;
        QTest::newRow("approved") << QVariant(40) << true << 1000.02 << false << 0.0;
    }
    void shares()
    {
        QFETCH(QVariant, procent);
        QFETCH(bool, zatwierdzony);
        QFETCH(double, kwota);
        QFETCH(bool, jest);
        QFETCH(double, udzial);
        Udzial(kIdQv, procent);
        const int id = Arkusz(s(), kIdQv, kRok, 0, true, QStringLiteral("BILJ"), zatwierdzony ? QDate(2025, 3, 1) : QDate());
        Wiersz(s(), id, kIdQv, kRok, Poz("A.RMO"), 0, kwota);
        bool stopka = false, kolumny = false, poZatwierdzeniu = true;
        double pokazany = 0;
        QVERIFY(WOknie([&](TFrmInpBilJQV* f) {
            stopka = !f->PanelStopkiTabAktywa->isHidden();
            QTest::mouseClick(f->CheckBoxAktywaUP, Qt::LeftButton, {}, QPoint(4, f->CheckBoxAktywaUP->height() / 2));
            kolumny = KolumnaWidoczna(f->GridAktywa, "SKONudzial") && KolumnaWidoczna(f->GridAktywa, "SPOCZudzial");
            f->mtbAktywa->Locate(QStringLiteral("ID_BILPOZ"), Poz("A.RMO"));
            pokazany = f->mtbAktywa->FieldByName(QStringLiteral("SKONudzial")).AsFloat();
            if (zatwierdzony || !stopka)
                return;
            // Approved while shown: the next binding hides the footer and the columns.
            f->Wersje->Edit();
            f->Wersje->FieldByName(QStringLiteral("DATAZAK")).SetAsDate(QDate(2025, 3, 1));
            f->Wersje->Post();
            f->UstawUdzialy();
            poZatwierdzeniu = !f->PanelStopkiTabAktywa->isHidden() || KolumnaWidoczna(f->GridAktywa, "SKONudzial");
            f->Wersje->Edit();
            f->Wersje->FieldByName(QStringLiteral("DATAZAK")).Clear();
            f->Wersje->Post();
        }));
        Udzial(kIdQv, QVariant());
        if (!jest) {
            QVERIFY(!stopka);
            QVERIFY(!kolumny);
            return;
        }
        QVERIFY(stopka);
        QVERIFY(kolumny);
        QCOMPARE(std::llround(pokazany * 100), std::llround(udzial * 100));
        QVERIFY(!poZatwierdzeniu);
    }

    // "Wykaz jednostek" lists the members with their sheets' states; choosing one fills its assets
    // and liabilities (rows with a position) and its share; a member without a sheet shows empty
    // tables. The tab hides the bottom panel, and "Uwagi ..." shows on the main grids only.
    void memberTabs()
    {
        Grupa();
        Udzial(kIdQv, 40);
        QStringList lista, aktywa, pasywa, brak;
        QString procent;
        bool panel = true, uwagi = true, uwagiAktywa = false, stopkaCzlonka = false;
        QVERIFY(WOknie([&](TFrmInpBilJQV* f) {
            QVERIFY(f->TabJednostkowe);
            f->Zakladki->setCurrentWidget(f->TabJednostkowe);
            panel = f->Przyciski->isVisible() || f->EdBl->isVisible();
            uwagi = f->ButtonUwagi->isVisible();
            db::SqlQuery* czl = dtmSprLaczne->TblQVGrups;
            for (czl->First(); !czl->Eof(); czl->Next())
                lista << QStringLiteral("%1|%2|%3|%4").arg(czl->FieldByName(QStringLiteral("ID_QV")).AsString(),
                                                         czl->FieldByName(QStringLiteral("TypSpr")).AsString(),
                                                         czl->FieldByName(QStringLiteral("WersjaSl")).AsString(),
                                                         czl->FieldByName(QStringLiteral("Stan")).AsString());
            QCOMPARE(f->GridQV->dataSet(), static_cast<db::DataSet*>(czl));
            QVERIFY(czl->Locate(QStringLiteral("ID_QV"), kIdQv));
            aktywa = Wiersze(f->TblAktywaQV);
            pasywa = Wiersze(f->TblPasywaQV);
            procent = f->EdProcentUdzialuJednostek->text();
            f->pgJednostkowe->setCurrentIndex(1);
            stopkaCzlonka = !f->PanelStopkiTabAktywaQV->isHidden();
            QVERIFY(czl->Locate(QStringLiteral("ID_QV"), kBezPoprzedniego));
            brak = Wiersze(f->TblAktywaQV) + Wiersze(f->TblPasywaQV);
            f->Zakladki->setCurrentIndex(0);
            uwagiAktywa = f->ButtonUwagi->isVisible();
        }, QStringLiteral("BILL")));
        Udzial(kIdQv, QVariant());
        QVERIFY(!panel);
        QVERIFY(!uwagi);
        QVERIFY(uwagiAktywa);
        QCOMPARE(lista.size(), 3);
        QVERIFY2(lista.filter(QRegularExpression(QStringLiteral("^%1\\|.*\\|Otwarte$").arg(kIdQv))).size() == 1, qPrintable(lista.join(u'\n')));
        QVERIFY2(lista.filter(QRegularExpression(QStringLiteral("^%1\\|.*\\|Zatwierdzone$").arg(kInnaJednostka))).size() == 1,
                 qPrintable(lista.join(u'\n')));
        QVERIFY2(lista.filter(QRegularExpression(QStringLiteral("^%1\\|.*\\|Brak$").arg(kBezPoprzedniego))).size() == 1,
                 qPrintable(lista.join(u'\n')));
        QCOMPARE(aktywa, (QStringList{"Inne:125", "IV. Rozliczenia międzyokresowe:10"}));
        QCOMPARE(pasywa, QStringList{"IV. Rozliczenia międzyokresowe:200"});
        QVERIFY2(procent.startsWith(QStringLiteral("40")), qPrintable(procent));
        QVERIFY(stopkaCzlonka);
        QCOMPARE(brak, QStringList{});
    }

    // "Przelicz" on an open combined sheet: the members' sums, the header no longer current, the
    // grids refilled; disabled on an approved sheet; a failure keeps the rows and lets the module go.
    void recompute()
    {
        Grupa();
        QStringList przed, po, poAwarii;
        int aktualne = -1;
        QString siatka;
        bool wlaczony = false;
        QVERIFY(WOknie([&](TFrmInpBilJQV* f) {
            wlaczony = f->btnPrzelicz->isEnabled();
            przed = Laczne(f->ModulBil->MemBILL);
            f->PoPrzeliczeniu = [] { throw Exception(QStringLiteral("awaria przeliczenia")); };
            odp().clear();
            f->btnPrzelicz->click();
            poAwarii = Laczne(f->ModulBil->MemBILL);
            QVERIFY2(odp().texts().join(u'\n').contains(QStringLiteral("awaria przeliczenia")), qPrintable(odp().texts().join(u'\n')));
            QVERIFY(dtmSprLaczne);
            f->PoPrzeliczeniu = nullptr;
            f->btnPrzelicz->click();
            po = Laczne(f->ModulBil->MemBILL);
            aktualne = f->Wersje->FieldByName(QStringLiteral("AKTUALNE")).AsInteger();
            f->mtbAktywa->Locate(QStringLiteral("ID_BILPOZ"), Poz("A.RMO"));
            siatka = QString::number(std::llround(f->mtbAktywa->FieldByName(QStringLiteral("SKON")).AsFloat() * 100));
        }, QStringLiteral("BILL")));
        QVERIFY(!dtmSprLaczne);
        QVERIFY(wlaczony);
        QCOMPARE(poAwarii, przed);
        QVERIFY2(po.contains(QStringLiteral("%1/30").arg(Poz("A.RMO"))), qPrintable(po.join(u',')));
        QVERIFY2(po.contains(QStringLiteral("%1/200").arg(Poz("P.B.RMO"))), qPrintable(po.join(u',')));
        QCOMPARE(aktualne, 0);
        QCOMPARE(siatka, QStringLiteral("30"));

        Grupa(QDate(2025, 3, 1));
        QVERIFY(WOknie([&](TFrmInpBilJQV* f) { wlaczony = f->btnPrzelicz->isEnabled(); }, QStringLiteral("BILL")));
        QVERIFY(!wlaczony);
    }
};

} // namespace bilansudzialytest

using bilansudzialytest::TestBalanceShares;

TERAVO_TEST_MAIN(TestBalanceShares, Widgets);
#include "tst_balance_shares.moc"
