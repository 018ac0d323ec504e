// The engine of the position reports on a small tree of its own (year 2030): the group report summed
// from the members' current reports in both storage modes, the parent sums along PARENT, the row
// classes of a period and type, and the position grid's keys offscreen.

#include "TestMain.h"
#include "LogCapture.h"
#include "ScriptedResponder.h"
#include "../framework/RodzinaTestowa.h"

#include "reports/balance/positions_report/BilanseDM.h"

#include "framework/store/TabelePamieci.h"

#include "platform/db/forms/DataSource.h"
#include "platform/db/datasets/MemTable.h"
#include "platform/ui/DataGrid.h"

#include <QApplication>
#include <QTest>

namespace silniktest {

using magazyn::kIdVek;

constexpr int kGrupaSilnika = 90001;
const QString kRokSilnika = QStringLiteral("30");

void SilPozycja(db::Connection* c, int id, const QString& typ, int parent, int kolej, double mnoznik, const QVariant& dpocz = QDate(2030, 1, 1),
             const QVariant& dkon = QDate(2030, 12, 31), const QString& pogrub = QStringLiteral("N"))
{
    c->exec(QStringLiteral("INSERT INTO S_SPRPOZ (ID_S_SPRPO, TYPSPR, NAZWA, PARENT, ZASTAP, KOLEJ, DPOCZ, DKON, POGRUB, MNOZNIKSUM) "
                           "VALUES (?, ?, ?, ?, 0, ?, ?, ?, ?, ?)"),
            {id, typ, QStringLiteral("Pozycja %1").arg(id), parent, kolej, dpocz, dkon, pogrub, mnoznik});
}

// A report's rows in memory as the account keeps them, ordered by KOLEJ; rows: position, PREV, CURR.
std::unique_ptr<db::MemTable> SilRaport(int idQv, const QList<std::tuple<int, double, double>>& wiersze, const QString& okres = QStringLiteral("4"))
{
    auto t = std::make_unique<db::MemTable>();
    UtworzTabelePamieci(*t, QStringLiteral("QVZS"), {{QStringLiteral("JESTU"), db::FieldType::String, 20}});
    t->AddIndex(QStringLiteral("KOLEJ"), QStringLiteral("KOLEJ"));
    t->SetIndexName(QStringLiteral("KOLEJ"));
    t->CreateTable();
    int idd = 0;
    for (const auto& [pozycja, prev, curr] : wiersze) {
        t->Append();
        t->FieldByName(QStringLiteral("IDD")).SetAsInteger(++idd);
        t->FieldByName(QStringLiteral("ID_S_SPRPO")).SetAsInteger(pozycja);
        t->FieldByName(QStringLiteral("KOLEJ")).SetAsInteger(idd * 10);
        t->FieldByName(QStringLiteral("ROK")).SetAsString(kRokSilnika);
        t->FieldByName(QStringLiteral("KWARTAL")).SetAsString(okres);
        t->FieldByName(QStringLiteral("ID_VEK")).SetAsInteger(kIdVek);
        t->FieldByName(QStringLiteral("ID_QV")).SetAsInteger(idQv);
        t->FieldByName(QStringLiteral("PREV")).SetAsFloat(prev);
        t->FieldByName(QStringLiteral("CURR")).SetAsFloat(curr);
        t->Post();
    }
    t->First();
    return t;
}

// "position:PREV/CURR" of every row, in grosze.
QStringList SilKwoty(db::MemTable* t)
{
    QStringList w;
    for (t->First(); !t->Eof(); t->Next())
        w << QStringLiteral("%1:%2/%3")
                 .arg(t->FieldByName(QStringLiteral("ID_S_SPRPO")).AsInteger())
                 .arg(qRound64(t->FieldByName(QStringLiteral("PREV")).AsFloat() * 100))
                 .arg(qRound64(t->FieldByName(QStringLiteral("CURR")).AsFloat() * 100));
    return w;
}

// A member's stored report of the period, its version current unless told.
void SilRaportCzlonka(magazyn::Stanowisko& s, int idQv, const QString& okres, const QList<std::tuple<int, double, double>>& wiersze,
                   bool biezacy = true)
{
    testdb::insertRow(s.Baza(), QStringLiteral("QVSPRAWOZD"), {"ID_QV", "ID_VEK", "ROK", "OKRES", "OKRES2", "TYPSPR", "PODTYP", "WERSJA", "CZAST"},
                      {idQv, kIdVek, kRokSilnika, okres, 0, QStringLiteral("ZS"), 0, biezacy ? 0 : 1, 0});
    const int id = testdb::value(s.Baza(), QStringLiteral("SELECT MAX(IDSPRAW) FROM QVSPRAWOZD")).toInt();
    if (biezacy)
        testdb::insertRow(s.Baza(), QStringLiteral("QVSPRAWAKT"),
                          {"ID_QV", "ID_VEK", "ROK", "OKRES", "OKRES2", "TYPSPR", "PODTYP", "WERSJA", "IDSPRAW", "CZAST"},
                          {idQv, kIdVek, kRokSilnika, okres, 0, QStringLiteral("ZS"), 0, 0, id, 0});
    for (const auto& [pozycja, prev, curr] : wiersze)
        testdb::insertRow(s.Baza(), QStringLiteral("QVZS"), {"IDSPRAW", "ID_QV", "ID_VEK", "ROK", "KWARTAL", "ID_S_SPRPO", "PREV", "CURR"},
                          {id, idQv, kIdVek, kRokSilnika, okres, pozycja, prev, curr});
}

void SilCzlonek(magazyn::Stanowisko& s, int idQv, const QString& okres)
{
    s.Baza()->exec(QStringLiteral("INSERT INTO QVGRUPS (ID_GRUPY, ID_QV, ROK, OKRES, OKRES2, ID_VEK) VALUES (?, ?, ?, ?, 0, ?)"),
                   {kGrupaSilnika, idQv, kRokSilnika, okres, kIdVek});
}

} // namespace silniktest

using namespace silniktest;

class TestBalanceEngine : public QObject {
    Q_OBJECT

private slots:
    // The members' current reports of the period summed into the group's rows: a position summed as
    // absolute values (999) gives |−5| + |3|, any other −5 + 3; the group's own report, a member of
    // another period and a version that is not current never count; a position no member has gets 0,
    // a row outside the dictionary keeps its amounts; without member reports every row gets 0.
    void groupSums_data() { testdb::addEngineRows(); }
    void groupSums()
    {
        QFETCH(QString, engine);
        TESTDB_SKIP_UNAVAILABLE(engine);
        LogCapture log;
        magazyn::Stanowisko s(engine);
        ScriptedResponder odp;
        SilPozycja(s.Baza(), 9001, QStringLiteral("ZS"), 0, 10, 999);
        SilPozycja(s.Baza(), 9002, QStringLiteral("ZS"), 0, 20, -1);
        SilPozycja(s.Baza(), 9003, QStringLiteral("ZS"), 0, 30, 1);
        SilPozycja(s.Baza(), 9004, QStringLiteral("ZS"), 0, 40, -999);
        SilCzlonek(s, 1001, QStringLiteral("4"));
        SilCzlonek(s, 1002, QStringLiteral("4"));
        SilCzlonek(s, kGrupaSilnika, QStringLiteral("4"));
        SilCzlonek(s, 1003, QStringLiteral("2"));
        auto grupa = SilRaport(kGrupaSilnika, {{9001, 0, 0}, {9002, 0, 0}, {9003, 1, 1}, {9004, 0, 0}, {9999, 7, 7}});
        QVERIFY2(SumujDlaGrupy(grupa.get(), QStringLiteral("ZS"), QStringLiteral("QVZS")), qPrintable(odp.texts().join(u'\n')));
        QCOMPARE(SilKwoty(grupa.get()), (QStringList{"9001:0/0", "9002:0/0", "9003:0/0", "9004:0/0", "9999:700/700"}));

        SilRaportCzlonka(s, 1001, QStringLiteral("4"), {{9001, 1.5, -5}, {9002, 0.1, -5}, {9004, -2, 4}});
        SilRaportCzlonka(s, 1002, QStringLiteral("4"), {{9001, -0.5, 3}, {9002, 0.12, 3}, {9004, 1, -1}});
        SilRaportCzlonka(s, 1002, QStringLiteral("4"), {{9001, 100, 100}}, false);
        SilRaportCzlonka(s, 1003, QStringLiteral("4"), {{9001, 100, 100}});
        SilRaportCzlonka(s, kGrupaSilnika, QStringLiteral("4"), {{9001, 1000, 1000}});
        QVERIFY(SumujDlaGrupy(grupa.get(), QStringLiteral("ZS"), QStringLiteral("QVZS")));
        QCOMPARE(SilKwoty(grupa.get()), (QStringList{"9001:200/800", "9002:22/-200", "9003:0/0", "9004:300/500", "9999:700/700"}));
        // Asked for alone, the sums of absolute values read the negative and the other amounts apart.
        TdtmBilanse silnik(nullptr, QStringLiteral("ZS"), QStringLiteral("QVZS"));
        silnik.UstawOkres(kRokSilnika, QStringLiteral("4"));
        silnik.IdVek = kIdVek;
        silnik.IdGrupy = kGrupaSilnika;
        QCOMPARE(silnik.SumaAbsPrev(9001).Dziesieciotysieczne(), 20000);
        QCOMPARE(silnik.SumaAbsCurr(9004).Dziesieciotysieczne(), 50000);
        QVERIFY2(log.empty(), qPrintable(log.log()));
    }

    // The parent sums along PARENT, deepest first: children 100 (×1), 30 (×−1) and −20 (×−999) with a
    // middle sum of 5 and 7 under a weight of 0 (counted as 1) give 100 − 30 − 20 + 12; a chain of
    // parents closing on itself ends the pass.
    void automaticSums()
    {
        LogCapture log;
        magazyn::Stanowisko s(QStringLiteral("sqlite"));
        ScriptedResponder odp;
        SilPozycja(s.Baza(), 9101, QStringLiteral("TT"), 0, 10, 1);
        SilPozycja(s.Baza(), 9102, QStringLiteral("TT"), 9101, 20, 1);
        SilPozycja(s.Baza(), 9103, QStringLiteral("TT"), 9101, 30, -1);
        SilPozycja(s.Baza(), 9104, QStringLiteral("TT"), 9101, 40, -999);
        SilPozycja(s.Baza(), 9105, QStringLiteral("TT"), 9101, 50, 0);
        SilPozycja(s.Baza(), 9106, QStringLiteral("TT"), 9105, 60, 1);
        SilPozycja(s.Baza(), 9107, QStringLiteral("TT"), 9105, 70, 1);
        SilPozycja(s.Baza(), 9201, QStringLiteral("TT"), 9202, 80, 1);
        SilPozycja(s.Baza(), 9202, QStringLiteral("TT"), 9201, 90, 1);
        auto r = SilRaport(5, {{9101, 0, 0}, {9102, 1, 100}, {9103, 2, 30}, {9104, -3, -20}, {9105, 0, 0}, {9106, 4, 5}, {9107, 5, 7},
                            {9201, 1, 1}, {9202, 2, 2}});
        db::DataSource zrodlo(r.get());
        ui::DataGrid grid;
        grid.setDataSource(&zrodlo);
        db::MemTable lista;
        lista.AddField(QStringLiteral("ID_S_SPRPO"), db::FieldType::Integer);
        lista.AddField(QStringLiteral("POZIOM"), db::FieldType::Integer);
        lista.AddIndex(QStringLiteral("POZIOM"), QStringLiteral("POZIOM"), db::DescendingIndex);
        lista.SetIndexName(QStringLiteral("POZIOM"));
        QVERIFY(PrzeliczSumyAutomatyczne(&grid, &lista, nullptr));
        // The middle sum before the top one, which includes it.
        QCOMPARE(SilKwoty(r.get()).mid(0, 7), (QStringList{"9101:500/6200", "9102:100/10000", "9103:200/3000", "9104:-300/-2000",
                                                         "9105:900/1200", "9106:400/500", "9107:500/700"}));
        QVERIFY2(log.empty(), qPrintable(log.log()));
    }

    // The classes of a report's rows: a sum row is a parent of a position valid on the period's last
    // day, with its depth; an empty validity date is never valid; FJ takes its kinds, ZS only ZS; a
    // change of the year alone reloads the valid positions; a type of five characters is reported.
    void rowClasses()
    {
        LogCapture log;
        magazyn::Stanowisko s(QStringLiteral("sqlite"));
        ScriptedResponder odp;
        SilPozycja(s.Baza(), 9301, QStringLiteral("FJ"), 0, 10, 1, QDate(2030, 1, 1), QDate(2030, 12, 31), QStringLiteral("T"));
        SilPozycja(s.Baza(), 9302, QStringLiteral("FJZ"), 9301, 20, 1);
        SilPozycja(s.Baza(), 9303, QStringLiteral("FJS"), 9302, 30, 1);
        SilPozycja(s.Baza(), 9304, QStringLiteral("FJW"), 9301, 40, 1);
        SilPozycja(s.Baza(), 9305, QStringLiteral("FJW"), 9304, 50, 1, QVariant(), QDate(2030, 12, 31));
        SilPozycja(s.Baza(), 9306, QStringLiteral("FJ"), 9301, 60, 1, QDate(2031, 1, 1), QDate(2031, 12, 31));
        auto r = SilRaport(5, {{9301, 0, 0}, {9302, 0, 0}, {9303, 0, 0}, {9304, 0, 0}, {9305, 0, 0}, {9306, 0, 0}});
        TdtmBilanse fj(nullptr, QStringLiteral("FJ"), QStringLiteral("qvfj"));
        QCOMPARE(fj.Tabela(), QStringLiteral("QVFJ"));
        QVERIFY(fj.WypelnijSumyIListy(r.get(), true));
        QCOMPARE(QStringList({QString::number(fj.CzySuma(9301)), QString::number(fj.CzySuma(9302)), QString::number(fj.CzySuma(9304)),
                              QString::number(fj.CzySuma(9303))}),
                 (QStringList{"1", "1", "0", "0"}));
        QVERIFY(fj.CzyBold(9301) && !fj.CzyBold(9302));
        QVERIFY(fj.CzyBlokowany(9302) && fj.CzySzary(9302) && !fj.CzyBlokowany(9304));
        // Depths: the top 0, its child 1; deepest first.
        fj.Sumy->First();
        QCOMPARE(fj.Sumy->FieldByName(QStringLiteral("ID_S_SPRPO")).AsInteger(), 9302);
        QCOMPARE(fj.Sumy->FieldByName(QStringLiteral("POZIOM")).AsInteger(), 1);
        QCOMPARE(fj.Sumy->RecordCount(), 2);

        // The same rows a year later: only 9306 is valid, so 9301 is its parent and the others no sums.
        auto r31 = SilRaport(5, {{9301, 0, 0}, {9302, 0, 0}, {9306, 0, 0}});
        r31->First();
        while (!r31->Eof()) {
            r31->Edit();
            r31->FieldByName(QStringLiteral("ROK")).SetAsString(QStringLiteral("31"));
            r31->Post();
            r31->Next();
        }
        QVERIFY(fj.WypelnijSumy(r31.get(), true));
        QVERIFY(fj.CzySuma(9301) && !fj.CzySuma(9302));
        QCOMPARE(fj.KoniecOkresu(), QDate(2031, 12, 31));

        TdtmBilanse zs(nullptr, QStringLiteral("ZS"), QStringLiteral("QVZS"));
        QVERIFY(zs.WypelnijSumy(r.get(), true));
        QVERIFY(!zs.CzySuma(9301));

        zs.SetTypSpr(QStringLiteral("ZSXYZ"));
        QCOMPARE(odp.count(), 1);
        QVERIFY2(odp.texts().constFirst().contains(QStringLiteral("Błąd w trakcie wyboru typu sprawozdania.")), qPrintable(odp.texts().join(u'\n')));
        QVERIFY2(log.log().contains(QStringLiteral("TdtmBilanse.SetTypSpr")), qPrintable(log.log()));
    }

    // The position grid offscreen: Down over blocked rows lands on the next row to type in, and with
    // only blocked rows below returns to the nearest one above; Enter in the last column goes to the
    // first column of the next row; "," is the decimal separator; a digit on a blocked row types
    // nothing; another control is not handled.
    void gridKeys()
    {
        LogCapture log;
        magazyn::Stanowisko s(QStringLiteral("sqlite"));
        ScriptedResponder odp;
        // 9401 a sum of 9402, 9403 and 9405; 9403, 9405, 9406 and 9407 sums (9408 is valid, not a
        // row): after 9404 only blocked rows follow.
        const QList<std::pair<int, int>> drzewo{{9401, 0},    {9402, 9401}, {9403, 9401}, {9404, 9403},
                                                {9405, 9401}, {9406, 9405}, {9407, 9406}, {9408, 9407}};
        for (const auto& [id, parent] : drzewo)
            SilPozycja(s.Baza(), id, QStringLiteral("TT"), parent, id - 9400, 1);
        auto r = SilRaport(5, {{9401, 0, 0}, {9402, 0, 0}, {9403, 0, 0}, {9404, 0, 0}, {9405, 0, 0}, {9406, 0, 0}, {9407, 0, 0}});
        TdtmBilanse silnik(nullptr, QStringLiteral("TT"), QStringLiteral("QVZS"));
        QVERIFY(silnik.WypelnijSumyIListy(r.get(), true));
        QVERIFY(silnik.CzyBlokowany(9403) && silnik.CzyBlokowany(9405) && silnik.CzyBlokowany(9406) && silnik.CzyBlokowany(9407));

        QWidget okno;
        db::DataSource zrodlo(r.get());
        auto* grid = new ui::DataGrid(&okno);
        grid->setOptions(ui::GridOption::Editing | ui::GridOption::Titles);
        grid->setDataSource(&zrodlo);
        grid->setColumns({ui::GridColumn::of(QStringLiteral("ID_S_SPRPO"), QStringLiteral("Pozycja"), 80, true),
                          ui::GridColumn::of(QStringLiteral("PREV"), QStringLiteral("poprzedniego"), 80),
                          ui::GridColumn::of(QStringLiteral("CURR"), QStringLiteral("bieżącego"), 80)});
        grid->OnKeyDown = [&silnik](ui::DataGrid& g, int& k, Qt::KeyboardModifiers m) { silnik.ObsluzKlawisz(&g, k, m); };
        grid->OnKeyPress = [&silnik](ui::DataGrid& g, QChar& c) { silnik.ObsluzZnak(&g, c); };
        okno.show();
        grid->setFocus();
        const auto pozycja = [&] { return r->FieldByName(QStringLiteral("ID_S_SPRPO")).AsInteger(); };

        r->Locate(QStringLiteral("ID_S_SPRPO"), 9402);
        QTest::keyClick(grid, Qt::Key_Down);
        QApplication::processEvents();
        QCOMPARE(pozycja(), 9404);
        QTest::keyClick(grid, Qt::Key_Down);
        QApplication::processEvents();
        QCOMPARE(pozycja(), 9404);
        QTest::keyClick(grid, Qt::Key_Up);
        QApplication::processEvents();
        QCOMPARE(pozycja(), 9402);

        // Enter in the last column: the next row, first column.
        grid->setSelectedIndex(2);
        QApplication::processEvents();
        QTest::keyClick(grid, Qt::Key_Return);
        QApplication::processEvents();
        QCOMPARE(pozycja(), 9404);
        QCOMPARE(grid->selectedIndex(), 0);

        QChar znak = u'.';
        QVERIFY(silnik.ObsluzZnak(grid, znak));
        QCOMPARE(znak, QChar(u','));
        r->Locate(QStringLiteral("ID_S_SPRPO"), 9403);
        znak = u'5';
        QVERIFY(silnik.ObsluzZnak(grid, znak));
        QVERIFY(znak.isNull());

        QWidget inna;
        int klawisz = Qt::Key_Down;
        QVERIFY(!silnik.ObsluzKlawisz(&inna, klawisz, Qt::NoModifier));
        QCOMPARE(klawisz, int(Qt::Key_Down));
        QVERIFY2(log.empty(), qPrintable(log.log()));
    }
};

TERAVO_TEST_MAIN(TestBalanceEngine, Widgets);
#include "tst_balance_engine.moc"
