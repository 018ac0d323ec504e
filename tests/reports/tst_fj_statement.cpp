// The statement of changes in the fund on the fresh database's positions: the positions of each
// layout, the detail rows' numbering and renumbering, the fixed formulas of the layout before
// 2008-10-01, the life of a report in both storage modes, and the window offscreen: the tabs and
// their option, the keys into the detail rows, the moves, "Przelicz" and the rounded view.

#include "TestMain.h"
#include "LogCapture.h"
#include "OknaTestowe.h"
#include "ScriptedFileChooser.h"
#include "ScriptedResponder.h"
#include "SprawozdanieZTestowe.h"
#include "TekstPdf.h"
#include "WydrukTestowy.h"

#include "framework/store/KreatorImportu.h"
#include "reports/balance/fund_changes/InpFJQV.h"
#include "reports/balance/fund_changes/RejestracjaFJ.h"
#include "reports/balance/fund_changes/dmSprawQV_FJ.h"
#include "reports/balance/positions_report/BilanseDM.h"

#include "framework/printing/SzablonyWydrukow.h"
#include "framework/store/ModulySprawozdan.h"
#include "core/services/Okresy.h"
#include "core/services/WyborAdresata.h"
#include "core/services/Profile.h"

#include "platform/db/forms/DataSource.h"
#include "platform/db/datasets/MemTable.h"
#include "platform/report/Report.h"
#include "platform/ui/DataGrid.h"

#include <QCheckBox>
#include <QComboBox>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>

namespace fjtest {

using magazyn::kIdQv;
using magazyn::kIdVek;

const QString kTypFJ = QStringLiteral("FJ");
constexpr int kGrupaFJ = 90004;

void UstawOkresFJ(magazyn::Stanowisko& s, const QString& rok, const QString& okres, int idQv = kIdQv)
{
    for (int id : {kIdQv, kGrupaFJ, 1001}) {
        s.Baza()->exec(QStringLiteral("DELETE FROM QVOBS WHERE ID_QV = ? AND ROK = ? AND OKRES = ?"), {id, rok, okres});
        s.DodajJednostke(id, rok, okres, id == kGrupaFJ ? QStringLiteral("G") : QStringLiteral("J"));
    }
    db::MemTable* m = s.modul->MemMain();
    m->Edit();
    m->FieldByName(QStringLiteral("ROK")).SetAsString(rok);
    m->FieldByName(QStringLiteral("OKRES")).SetAsString(okres);
    m->FieldByName(QStringLiteral("ID_QV")).SetAsInteger(idQv);
    m->FieldByName(QStringLiteral("DPOCZ")).SetAsDate(PoczatekOkresu(rok, okres));
    m->FieldByName(QStringLiteral("DKON")).SetAsDate(KoniecOkresu(rok, okres));
    m->Post();
}

// A version of the unit's statement in the current period, with the rows of every position valid
// over the period and the given CURR by position; its key.
int RaportFJ(magazyn::Stanowisko& s, const QMap<int, double>& curr = {}, bool zatwierdzony = false, int idQv = kIdQv)
{
    const QString rok = BiezacyMemMain()->FieldByName(QStringLiteral("ROK")).AsString();
    const QString okres = BiezacyMemMain()->FieldByName(QStringLiteral("OKRES")).AsString();
    const int id = rbz::Wersja(s, idQv, rok, okres, true, 0, kTypFJ);
    if (!GenerujNoweSprawozdanieFJ(id, kIdVek, idQv, rok, okres, 0))
        return 0;
    for (auto it = curr.cbegin(); it != curr.cend(); ++it)
        s.Baza()->exec(QStringLiteral("UPDATE QVFJ SET CURR = ? WHERE IDSPRAW = ? AND ID_S_SPRPO = ?"), {it.value(), id, it.key()});
    if (zatwierdzony)
        s.Baza()->exec(QStringLiteral("UPDATE QVSPRAWOZD SET DATAZAK = ? WHERE IDSPRAW = ?"), {QDate(2025, 1, 20), id});
    return id;
}

// Detail rows typed into a list of the module, as the increases' or decreases' tab does.
void DopiszSzczegoly(TdtmSprawQV_FJ* m, int lista, const QList<double>& curr)
{
    db::MemTable* t = lista == -1 ? m->MemFJZI : m->MemFJSI;
    m->ZakladkaCalosc = false;
    m->Wczytywanie = false;
    m->WypelnijZakladke(lista == -1 ? m->MemFJZ : m->MemFJS, t);
    for (double c : curr) {
        t->Append();
        t->FieldByName(QStringLiteral("NAZWA")).SetAsString(QStringLiteral("szczegół %1").arg(c));
        t->FieldByName(QStringLiteral("CURR")).SetAsFloat(c);
        t->Post();
    }
}

// "ID_S_SPRPO/PARENT/KOLEJ" of the master's rows of a list, in KOLEJ order.
QStringList Szczegoly(db::MemTable* t, int lista)
{
    QStringList w;
    for (t->First(); !t->Eof(); t->Next())
        if (t->FieldByName(QStringLiteral("ID_S_SPRPO")).AsInteger() == lista)
            w << QStringLiteral("%1/%2/%3")
                     .arg(lista)
                     .arg(t->FieldByName(QStringLiteral("PARENT")).AsInteger())
                     .arg(t->FieldByName(QStringLiteral("KOLEJ")).AsInteger());
    return w;
}

// CURR of the ordinal rows of a memory table (1-based), in grosze.
QString Curr(db::MemTable* t, std::initializer_list<int> wiersze)
{
    QStringList w;
    for (int r : wiersze) {
        t->SetRecNo(r);
        w << QString::number(qRound64(t->FieldByName(QStringLiteral("CURR")).AsFloat() * 100));
    }
    return w.join(u'|');
}

QString CurrPozycji(db::MemTable* t, std::initializer_list<int> pozycje)
{
    QStringList w;
    for (int p : pozycje) {
        if (!t->Locate(QStringLiteral("ID_S_SPRPO"), p))
            w << QStringLiteral("brak");
        else
            w << QString::number(qRound64(t->FieldByName(QStringLiteral("CURR")).AsFloat() * 100));
    }
    return w.join(u'|');
}

void Wpisz(db::MemTable* t, int wiersz, double curr)
{
    t->SetRecNo(wiersz);
    t->Edit();
    t->FieldByName(QStringLiteral("CURR")).SetAsFloat(curr);
    t->Post();
}

} // namespace fjtest

using namespace fjtest;

class TestFjStatement : public QObject {
    Q_OBJECT

    std::unique_ptr<LogCapture> m_log;
    std::unique_ptr<oknatest::StanowiskoOkna> m_okno;

    oknatest::StanowiskoOkna& okno()
    {
        if (!m_okno) {
            m_log = std::make_unique<LogCapture>();
            m_okno = std::make_unique<oknatest::StanowiskoOkna>(QStringLiteral("sqlite"), kTypFJ);
        }
        return *m_okno;
    }
    magazyn::Stanowisko& s() { return okno().s; }
    ScriptedResponder& odp() { return okno().odp; }

    bool WOknie(const std::function<void(TFrmInpFJQV*)>& akcja)
    {
        return oknatest::WOknie<TFrmInpFJQV>(akcja, [] { OtworzInpFJ(false, 0); });
    }

    void Wyczysc(magazyn::Stanowisko& st)
    {
        for (const char* sql : {"DELETE FROM QVFJ", "DELETE FROM QVSPRAWOZD", "DELETE FROM QVSPRAWAKT", "DELETE FROM QVGRUPS",
                                "DELETE FROM QVUWAGI", "DELETE FROM QVBLEDY"})
            st.Baza()->exec(QString::fromLatin1(sql));
    }

    TdtmSprawQV_FJ* Modul(const QString& rok, const QString& okres)
    {
        Wyczysc(s());
        UstawOkresFJ(s(), rok, okres);
        if (!dtmSprawQV_FJ && !UtworzModulFJ())
            return nullptr;
        dtmSprawQV_FJ->WczytajPozycjeFJ();
        return dtmSprawQV_FJ;
    }

private slots:
    void initTestCase()
    {
        ZarejestrujZmianyWFunduszu();
        wydruktest::UzyjSzablonowProgramu();
    }
    void cleanupTestCase()
    {
        UstawKatalogSzablonow(QString());
        if (dtmSprawQV_FJ)
            ZwolnijModulFJ();
        m_okno.reset();
        m_log.reset();
    }
    void init()
    {
        UstawWyborAdresata([] { return 1; });
        if (!m_okno)
            return;
        odp().setDefaultAnswer(mrTak);
        odp().clear();
    }

    // First, before the shared workstation exists. A report's life in both storage modes: a new version holds the valid positions with zeros;
    // an open one whose positions changed keeps its detail rows, gains the new position and gives
    // the count; a save writes rows with detail rows and the remarks; a failure after the rows'
    // insert leaves the stored rows and remarks as before; an approved version writes nothing.
    void reportLife_data() { testdb::addEngineRows(); }
    void reportLife()
    {
        QFETCH(QString, engine);
        TESTDB_SKIP_UNAVAILABLE(engine);
        LogCapture log;
        magazyn::Stanowisko st(engine);
        ScriptedResponder odpowiedzi({}, mrTak);
        UstawOkresFJ(st, QStringLiteral("24"), QStringLiteral("4"));
        // The module is made on this workstation and freed with it, whatever the outcome.
        while (dtmSprawQV_FJ)
            ZwolnijModulFJ();
        const std::unique_ptr<void, void (*)(void*)> zwolnij(reinterpret_cast<void*>(1), [](void*) {
            while (dtmSprawQV_FJ)
                ZwolnijModulFJ();
        });
        QVERIFY(UtworzModulFJ());
        TdtmSprawQV_FJ* m = dtmSprawQV_FJ;
        const int id = RaportFJ(st);
        QVERIFY(id > 0);
        const int pozycje = m->MemS_SprPoz->RecordCount();
        QCOMPARE(st.Ile(QStringLiteral("SELECT COUNT(*) FROM QVFJ WHERE IDSPRAW = ?"), {id}), pozycje);
        QCOMPARE(st.Ile(QStringLiteral("SELECT COUNT(*) FROM QVFJ WHERE IDSPRAW = ? AND (PREV <> 0 OR CURR <> 0)"), {id}), 0);
        QVERIFY(m->WczytajWersje(kTypFJ, 0) > 0);
        QVERIFY(m->WczytajSprawozdanie(kTypFJ));
        DopiszSzczegoly(m, -2, {12.34, 5});
        m->ZakladkaCalosc = true;

        // A new position of the period: appended, the detail rows kept.
        st.Baza()->exec(QStringLiteral("INSERT INTO S_SPRPOZ (ID_S_SPRPO, TYPSPR, NAZWA, PARENT, ZASTAP, KOLEJ, DPOCZ, DKON, POGRUB, "
                                       "MNOZNIKSUM) VALUES (9700, 'FJZ', 'Nowa pozycja', 382, 0, 120500, ?, ?, 'N', 1)"),
                        {QDate(2024, 1, 1), QDate(2080, 12, 31)});
        QCOMPARE(m->AktualizujPozycje(QString(), QString(), 0), 1);
        QCOMPARE(m->MemFJ->RecordCount(), pozycje + 3);
        QCOMPARE(Szczegoly(m->MemFJ, -2).size(), 2);

        m->MemUwagi->Append();
        m->MemUwagi->FieldByName(QStringLiteral("UWAGIM1")).SetAsString(QStringLiteral("Uwagi do zestawienia"));
        m->MemUwagi->Post();
        QVERIFY(m->ZapiszPozycje(kTypFJ, id, kIdVek, kIdQv, QStringLiteral("24"), QStringLiteral("4"), 0, false));
        const QString szczegoly = QStringLiteral("SELECT ID_S_SPRPO, PARENT, KOLEJ, CAST(ROUND(CURR * 100, 0) AS INTEGER) FROM QVFJ "
                                                 "WHERE IDSPRAW = ? AND ID_S_SPRPO < 0 ORDER BY KOLEJ");
        const QStringList zapisane{"-2/436/139001/1234", "-2/436/139002/500"};
        QCOMPARE(testdb::rows(st.Baza(), szczegoly, {id}), zapisane);
        QCOMPARE(st.Ile(QStringLiteral("SELECT COUNT(*) FROM QVFJ WHERE IDSPRAW = ?"), {id}), pozycje + 3);
        QCOMPARE(testdb::rows(st.Baza(), QStringLiteral("SELECT TYPSPR, UWAGIM1 FROM QVUWAGI WHERE IDSPRAW = ?"), {id}),
                 QStringList{"FJ/Uwagi do zestawienia"});

        // A failure after the rows' insert: the remarks refuse their row, the whole save is undone.
        if (st.serwer) {
            st.Baza()->exec(QStringLiteral("CREATE EXCEPTION FJ_AWARIA 'awaria'"));
            st.Baza()->exec(QStringLiteral("CREATE TRIGGER FJ_AWARIA_T FOR QVUWAGI BEFORE INSERT AS BEGIN EXCEPTION FJ_AWARIA; END"));
        } else {
            st.Baza()->exec(QStringLiteral("CREATE TRIGGER FJ_AWARIA_T BEFORE INSERT ON QVUWAGI BEGIN SELECT RAISE(ABORT, 'awaria'); END"));
        }
        m->MemFJSI->First();
        m->MemFJ->Locate(QStringLiteral("IDD"), m->MemFJSI->FieldByName(QStringLiteral("IDD")).Value());
        m->MemFJ->Delete();
        m->MemUwagi->Edit();
        m->MemUwagi->FieldByName(QStringLiteral("UWAGIM1")).SetAsString(QStringLiteral("inne"));
        m->MemUwagi->Post();
        odpowiedzi.clear();
        QVERIFY(!m->ZapiszPozycje(kTypFJ, id, kIdVek, kIdQv, QStringLiteral("24"), QStringLiteral("4"), 0, false));
        QCOMPARE(testdb::rows(st.Baza(), szczegoly, {id}), zapisane);
        QCOMPARE(testdb::rows(st.Baza(), QStringLiteral("SELECT UWAGIM1 FROM QVUWAGI WHERE IDSPRAW = ?"), {id}),
                 QStringList{"Uwagi do zestawienia"});
        QVERIFY(!odpowiedzi.texts().isEmpty());
        st.Baza()->exec(QStringLiteral("DROP TRIGGER FJ_AWARIA_T"));

        // Approved: refused, nothing written.
        st.Baza()->exec(QStringLiteral("UPDATE QVSPRAWOZD SET DATAZAK = ? WHERE IDSPRAW = ?"), {QDate(2025, 1, 20), id});
        QVERIFY(!m->ZapiszPozycje(kTypFJ, id, kIdVek, kIdQv, QStringLiteral("24"), QStringLiteral("4"), 0, false));
        QCOMPARE(testdb::rows(st.Baza(), szczegoly, {id}), zapisane);
        st.Baza()->exec(QStringLiteral("DELETE FROM S_SPRPOZ WHERE ID_S_SPRPO = 9700"));
    }

    // The positions valid over the whole period in each layout, and where the period's detail rows
    // go: under the period's own line of other increases or decreases, numbered after it in the
    // order they are typed.
    void positionsAndDetailPlaces_data()
    {
        QTest::addColumn<QString>("rok");
        QTest::addColumn<int>("pozycje");
        QTest::addColumn<int>("lista");
        QTest::addColumn<QStringList>("szczegoly");
        QTest::newRow("2007, increases") << "07" << 23 << -1 << QStringList{"-1/52/116001", "-1/52/116002", "-1/52/116003"};
        QTest::newRow("2009, decreases") << "09" << 28 << -2 << QStringList{"-2/336/130001", "-2/336/130002", "-2/336/130003"};
        QTest::newRow("2024, increases") << "24" << -1 << -1 << QStringList{"-1/392/120001", "-1/392/120002", "-1/392/120003"};
        QTest::newRow("2024, decreases") << "24" << -1 << -2 << QStringList{"-2/436/139001", "-2/436/139002", "-2/436/139003"};
    }
    void positionsAndDetailPlaces()
    {
        QFETCH(QString, rok);
        QFETCH(int, pozycje);
        QFETCH(int, lista);
        QFETCH(QStringList, szczegoly);
        TdtmSprawQV_FJ* m = Modul(rok, QStringLiteral("4"));
        QVERIFY(m);
        if (pozycje >= 0)
            QCOMPARE(m->MemS_SprPoz->RecordCount(), pozycje);
        const int id = RaportFJ(s());
        QVERIFY(m->WczytajPozycje(kTypFJ, id));
        QCOMPARE(m->MemFJ->RecordCount(), m->MemS_SprPoz->RecordCount());
        DopiszSzczegoly(m, lista, {1, 2, 3});
        QCOMPARE(Szczegoly(m->MemFJ, lista), szczegoly);
        // Only the list's rows show in its table, and none in the other list's.
        m->WypelnijZakladke(m->MemFJZ, m->MemFJZI);
        m->WypelnijZakladke(m->MemFJS, m->MemFJSI);
        QCOMPARE((lista == -1 ? m->MemFJZI : m->MemFJSI)->RecordCount(), 3);
        QCOMPARE((lista == -1 ? m->MemFJSI : m->MemFJZI)->RecordCount(), 0);
    }

    // While the import wizard is open the module reads no positions when it is made (the report it
    // shows comes from the buffer, not from the current period); afterwards it reads them again.
    void noPositionsReadWhileTheWizardRuns()
    {
        if (dtmSprawQV_FJ)
            ZwolnijModulFJ();
        Wyczysc(s());
        UstawOkresFJ(s(), QStringLiteral("09"), QStringLiteral("4"));
        UstawKreatorImportuDziala(true);
        const auto koniec = qScopeGuard([] { UstawKreatorImportuDziala(false); });
        QVERIFY(UtworzModulFJ());
        const int wKreatorze = dtmSprawQV_FJ->MemS_SprPoz->Active() ? dtmSprawQV_FJ->MemS_SprPoz->RecordCount() : 0;
        QVERIFY(ZwolnijModulFJ());
        UstawKreatorImportuDziala(false);
        QVERIFY(UtworzModulFJ());
        QCOMPARE(wKreatorze, 0);
        QCOMPARE(dtmSprawQV_FJ->MemS_SprPoz->RecordCount(), 28);
    }

    // The parent sums of 2024 on the dated placement of the form of 2018: IV = II + III, with
    // III = 1. - |2.| + 3. and II = I + 1. - 2.
    void parentSums2024()
    {
        TdtmSprawQV_FJ* m = Modul(QStringLiteral("24"), QStringLiteral("4"));
        QVERIFY(m);
        const int id = RaportFJ(s(), {{412, 100}, {383, 10}, {428, 3}, {403, 7}, {404, -2}, {492, 1}});
        QVERIFY(m->WczytajPozycje(kTypFJ, id));
        db::DataSource zrodlo(m->MemFJ);
        ui::DataGrid grid;
        grid.setDataSource(&zrodlo);
        db::MemTable lista;
        lista.AddField(QStringLiteral("ID_S_SPRPO"), db::FieldType::Integer);
        lista.AddField(QStringLiteral("POZIOM"), db::FieldType::Integer);
        lista.AddIndex(QStringLiteral("POZIOM"), QStringLiteral("POZIOM"), db::DescendingIndex);
        lista.SetIndexName(QStringLiteral("POZIOM"));
        QVERIFY(PrzeliczSumyAutomatyczne(&grid, &lista, nullptr));
        QCOMPARE(CurrPozycji(m->MemFJ, {382, 427, 379, 378, 493}), QStringLiteral("1000|300|10700|600|11300"));
    }

    // Deleting the second of four detail rows lowers the third and fourth by one, in the list and
    // in the master; the deleted row leaves the master.
    void deletingRenumbers()
    {
        TdtmSprawQV_FJ* m = Modul(QStringLiteral("09"), QStringLiteral("4"));
        QVERIFY(m);
        QVERIFY(m->WczytajPozycje(kTypFJ, RaportFJ(s())));
        DopiszSzczegoly(m, -1, {1, 2, 3, 4});
        m->MemFJZI->SetRecNo(2);
        m->MemFJZI->Delete();
        QCOMPARE(Szczegoly(m->MemFJ, -1), (QStringList{"-1/325/119001", "-1/325/119002", "-1/325/119003"}));
        QStringList lista;
        for (m->MemFJZI->First(); !m->MemFJZI->Eof(); m->MemFJZI->Next())
            lista << QStringLiteral("%1@%2").arg(m->MemFJZI->FieldByName(QStringLiteral("CURR")).AsFloat())
                         .arg(m->MemFJZI->FieldByName(QStringLiteral("KOLEJ")).AsInteger());
        QCOMPARE(lista, (QStringList{"1@119001", "3@119002", "4@119003"}));
    }

    // The fixed formulas of a period ending 2008-09-30: with three increase details row 8 is their
    // sum and row 12 sums rows 13 to 20; without details both information boxes show and rows 8
    // and 17 keep what was typed; a report short of a formula's rows skips that formula.
    void oldFormulas()
    {
        TdtmSprawQV_FJ* m = Modul(QStringLiteral("08"), QStringLiteral("3"));
        QVERIFY(m);
        QVERIFY(m->WczytajPozycje(kTypFJ, RaportFJ(s())));
        db::MemTable* t = m->MemFJ;
        QCOMPARE(t->RecordCount(), 23);
        // No details: lines 1.6 (row 8) and 2.8 (row 17) count as wholes.
        for (int r : {3, 8, 10, 17, 19, 20, 21, 22})
            Wpisz(t, r, r);
        Wpisz(t, 20, -20);
        odp().clear();
        m->PrzeliczFormulyStare(t);
        QCOMPARE(odp().texts(), (QStringList{"Pozycja 1.6. nie jest rozpisana na wiele pozycji.\rInne zwiększenia liczone są jako całość.",
                                             "Pozycja 2.8. nie jest rozpisana na wiele pozycji.\rInne zmniejszenia liczone są jako całość."}));
        // 2 = 3 + 8; 9 = 10 + 17; 18 = 19 - (|20| + 21); 23 = 22 + 18.
        QCOMPARE(Curr(t, {8, 17, 2, 9, 20, 18, 23}), QStringLiteral("800|1700|1100|2700|2000|-2200|0"));

        // Three increase details: row 8 their sum, the decreases' line row 12 sums rows 13 to 20.
        DopiszSzczegoly(m, -1, {1.5, 2.25, 3});
        m->ZakladkaCalosc = true;
        QCOMPARE(t->RecordCount(), 26);
        Wpisz(t, 13, 10);
        Wpisz(t, 20, 5);
        odp().clear();
        m->PrzeliczFormulyStare(t);
        QCOMPARE(odp().texts().size(), 1);
        QCOMPARE(Curr(t, {8, 2, 12}), QStringLiteral("675|975|1500"));

        // Short of rows: the last rows gone, the formulas naming them do nothing.
        while (t->RecordCount() > 22) {
            t->Last();
            t->Delete();
        }
        Wpisz(t, 21, 123);
        m->PrzeliczFormulyStare(t);
        QCOMPARE(Curr(t, {21, 8}), QStringLiteral("12300|675"));
    }

    // The window: the extra tabs stay out of reach while the option does not read exactly "tak",
    // until the rounding goes to złoty and back; "Przelicz" of 2009 gives IV = I + II - III and
    // VII = IV - V - VI; Down at the last increase goes into the detail rows in the same column,
    // and at the last detail row appends one; the moves exchange texts and amounts and keep KOLEJ.
    void windowTabsKeysAndSums_data()
    {
        QTest::addColumn<QString>("opcja");
        QTest::newRow("absent") << QString();
        QTest::newRow("Tak") << "Tak";
    }
    void windowTabsKeysAndSums()
    {
        QFETCH(QString, opcja);
        if (dtmSprawQV_FJ)
            ZwolnijModulFJ();
        Wyczysc(s());
        UstawOkresFJ(s(), QStringLiteral("09"), QStringLiteral("4"));
        {
            TProfile ini;
            ini.SetFileName(okno().konfiguracja.PlikIni);
            ini.SetSection(QStringLiteral("Zaawansowane"));
            ini.SetEntry(QStringLiteral("FJMultiTab"));
            ini.SetText(opcja);
        }
        RaportFJ(s(), {{343, 100}, {317, 10}, {325, 5}, {327, 3}, {339, 7}, {340, -2}, {341, 1}});
        bool przedZaokragleniem = true, poZaokragleniu = false;
        QString sumy, poDol, poMoves, kolejPoMoves;
        int zakladkaPoDol = -1;
        QVERIFY(WOknie([&](TFrmInpFJQV* f) {
            przedZaokragleniem = f->MultiTabCB->isEnabled();
            f->RoundCombo->setCurrentIndex(1);
            f->RoundComboChange();
            f->RoundCombo->setCurrentIndex(0);
            f->RoundComboChange();
            poZaokragleniu = f->MultiTabCB->isEnabled();

            f->ButtonPartSumClick();
            sumy = CurrPozycji(f->ModulFJ->MemFJ, {316, 326, 337, 338, 342});

            f->MultiTabCB->setChecked(true);
            f->MultiTabCBClick();
            f->FJPageControl->setCurrentWidget(f->TabInc);
            QApplication::processEvents();
            db::MemTable* z = f->ModulFJ->MemFJZ;
            z->Last();
            f->GridFJZ->setFocus();
            f->GridFJZ->setSelectedIndex(2);
            QTest::keyClick(f->GridFJZ, Qt::Key_Down);
            QApplication::processEvents();
            zakladkaPoDol = f->GridFJZI->hasFocus() ? f->GridFJZI->selectedIndex() : -1;
            db::MemTable* zi = f->ModulFJ->MemFJZI;
            for (double c : {1.0, 2.0, 3.0}) {
                if (zi->State() == db::DataSetState::Browse)
                    zi->Append();
                zi->FieldByName(QStringLiteral("NAZWA")).SetAsString(QStringLiteral("poz %1").arg(c));
                zi->FieldByName(QStringLiteral("CURR")).SetAsFloat(c);
                zi->Post();
                f->GridFJZI->setFocus();
                QTest::keyClick(f->GridFJZI, Qt::Key_Down);
                QApplication::processEvents();
            }
            if (zi->State() == db::DataSetState::Insert)
                zi->Cancel();
            poDol = QString::number(zi->RecordCount());
            zi->First();
            f->BtnUpFJZI->click();
            f->BtnDnFJZI->click();
            QStringList w, k;
            for (zi->First(); !zi->Eof(); zi->Next()) {
                w << zi->FieldByName(QStringLiteral("NAZWA")).AsString();
                k << zi->FieldByName(QStringLiteral("KOLEJ")).AsString();
            }
            poMoves = w.join(u'|');
            kolejPoMoves = k.join(u'|') + QLatin1Char('/') + Szczegoly(f->ModulFJ->MemFJ, -1).join(u',');
        }));
        QVERIFY(!przedZaokragleniem);
        QVERIFY(poZaokragleniu);
        // II = 10 + 5; III = 3; IV = 100 + 15 - 3; V = 7 - 2; VII = 112 - 5 - 1.
        QCOMPARE(sumy, QStringLiteral("1500|300|11200|500|10600"));
        QCOMPARE(zakladkaPoDol, 2);
        QCOMPARE(poDol, QStringLiteral("3"));
        QCOMPARE(poMoves, QStringLiteral("poz 2|poz 1|poz 3"));
        QCOMPARE(kolejPoMoves, QStringLiteral("119001|119002|119003/-1/325/119001,-1/325/119002,-1/325/119003"));
    }

    // The rounded copy is for reading only: typing there shows the read-only text.
    void roundedCopyIsReadOnly()
    {
        if (dtmSprawQV_FJ)
            ZwolnijModulFJ();
        Wyczysc(s());
        UstawOkresFJ(s(), QStringLiteral("09"), QStringLiteral("4"));
        RaportFJ(s(), {{317, 1499.99}});
        QStringList komunikaty;
        QString widok;
        QVERIFY(WOknie([&](TFrmInpFJQV* f) {
            f->RoundCombo->setCurrentIndex(2);
            f->RoundComboChange();
            widok = CurrPozycji(f->ModulFJ->MemFJR, {317, 316});
            odp().clear();
            try {
                f->ModulFJ->MemFJR->Edit();
            } catch (...) {
            }
            komunikaty = odp().texts();
        }));
        QCOMPARE(widok, QStringLiteral("100000|100000"));
        QCOMPARE(komunikaty.size(), 1);
        QVERIFY2(komunikaty.constFirst().startsWith(QStringLiteral("Aktualnie wybrana reprezentacja danych służy tylko do przeglądu")),
                 qPrintable(komunikaty.join(u'\n')));
    }

    // The name column only labels a position: Enter after the current year's amount goes to the
    // next row's previous-year amount, where typing goes on at once, and a click on a name leaves
    // the cursor in the amounts.
    void typingGoesOnAfterEnter()
    {
        if (dtmSprawQV_FJ)
            ZwolnijModulFJ();
        Wyczysc(s());
        UstawOkresFJ(s(), QStringLiteral("09"), QStringLiteral("4"));
        RaportFJ(s(), {{317, 0}});
        int kolumnaPoEnter = -1, kolumnaPoKliknieciu = -1;
        QString wpisane;
        QVERIFY(WOknie([&](TFrmInpFJQV* f) {
            db::MemTable* t = f->ModulFJ->MemFJ;
            QVERIFY(t->Locate(QStringLiteral("ID_S_SPRPO"), 317));
            f->GridFJ->setFocus();
            f->GridFJ->setSelectedIndex(2);
            QTest::keyClicks(f->GridFJ, QStringLiteral("12"));
            QTest::keyClick(f->GridFJ, Qt::Key_Return);
            QApplication::processEvents();
            kolumnaPoEnter = f->GridFJ->selectedIndex();
            const int nastepna = t->FieldByName(QStringLiteral("ID_S_SPRPO")).AsInteger();
            QTest::keyClicks(f->GridFJ, QStringLiteral("3"));
            QTest::keyClick(f->GridFJ, Qt::Key_Return);
            QApplication::processEvents();
            QVERIFY(t->Locate(QStringLiteral("ID_S_SPRPO"), 317));
            wpisane = t->FieldByName(QStringLiteral("CURR")).AsString();
            QVERIFY(t->Locate(QStringLiteral("ID_S_SPRPO"), nastepna));
            wpisane += QLatin1Char('|') + t->FieldByName(QStringLiteral("PREV")).AsString();
            const QRect nazwa = f->GridFJ->visualRect(f->GridFJ->model()->index(t->RecNo() - 1, 0));
            QTest::mouseClick(f->GridFJ->viewport(), Qt::LeftButton, {}, nazwa.center());
            QApplication::processEvents();
            kolumnaPoKliknieciu = f->GridFJ->selectedIndex();
        }));
        QCOMPARE(kolumnaPoEnter, 1);
        QCOMPARE(wpisane, QStringLiteral("12|3"));
        QCOMPARE(kolumnaPoKliknieciu, 2);
    }

    // The previous year: last year's CURR into PREV, a detail row matched by its text.
    void previousYear()
    {
        if (dtmSprawQV_FJ)
            ZwolnijModulFJ();
        Wyczysc(s());
        UstawOkresFJ(s(), QStringLiteral("23"), QStringLiteral("4"));
        const int poprzedni = RaportFJ(s(), {{383, 4}});
        s().Baza()->exec(QStringLiteral("INSERT INTO QVFJ (IDSPRAW, ID_VEK, ID_QV, ROK, KWARTAL, ID_S_SPRPO, NAZWA, PREV, CURR, KOLEJ, "
                                        "PARENT, POGRUB, MNOZNIKSUM) VALUES (?, ?, ?, '23', '4', -1, 'Darowizna', 0, 9, 120001, 392, "
                                        "'N', 1)"),
                         {poprzedni, kIdVek, kIdQv});
        UstawOkresFJ(s(), QStringLiteral("24"), QStringLiteral("4"));
        const int biezacy = RaportFJ(s());
        s().Baza()->exec(QStringLiteral("INSERT INTO QVFJ (IDSPRAW, ID_VEK, ID_QV, ROK, KWARTAL, ID_S_SPRPO, NAZWA, PREV, CURR, KOLEJ, "
                                        "PARENT, POGRUB, MNOZNIKSUM) VALUES (?, ?, ?, '24', '4', -1, 'Darowizna', 0, 1, 120001, 392, "
                                        "'N', 1)"),
                         {biezacy, kIdVek, kIdQv});
        QString prev;
        QVERIFY(WOknie([&](TFrmInpFJQV* f) {
            f->btnImpPopRokClick();
            db::MemTable* t = f->ModulFJ->MemFJ;
            QStringList w;
            for (int id : {383, -1}) {
                t->Locate(QStringLiteral("ID_S_SPRPO"), id);
                w << QString::number(qRound64(t->FieldByName(QStringLiteral("PREV")).AsFloat() * 100));
            }
            prev = w.join(u'|');
        }));
        QCOMPARE(prev, QStringLiteral("400|900"));
    }

    // A group's new report: the group question comes before the window shows, no previous year
    // is offered, and the members' detail rows are not summed (the group's own keep theirs).
    void groupNewReport()
    {
        if (dtmSprawQV_FJ)
            ZwolnijModulFJ();
        Wyczysc(s());
        UstawOkresFJ(s(), QStringLiteral("24"), QStringLiteral("4"), kGrupaFJ);
        s().Baza()->exec(QStringLiteral("INSERT INTO QVGRUPS (ID_GRUPY, ID_QV, ROK, OKRES, OKRES2, ID_VEK) VALUES (?, 1001, '24', '4', 0, ?)"),
                         {kGrupaFJ, kIdVek});
        const int czlonek = RaportFJ(s(), {{383, 10.5}}, false, 1001);
        s().Baza()->exec(QStringLiteral("INSERT INTO QVFJ (IDSPRAW, ID_VEK, ID_QV, ROK, KWARTAL, ID_S_SPRPO, NAZWA, PREV, CURR, KOLEJ, "
                                        "PARENT, POGRUB, MNOZNIKSUM) VALUES (?, ?, 1001, '24', '4', -1, 'Czlonka', 0, 77, 120001, 392, "
                                        "'N', 1)"),
                         {czlonek, kIdVek});
        odp().queue(mrTak);   // the new report is made
        odp().queue(mrTak);   // the members' sums
        int pytanie = -1;
        bool importWidoczny = true;
        QString sumy;
        int szczegoly = -1;
        QVERIFY(WOknie([&](TFrmInpFJQV* f) {
            for (int i = 0; i < odp().asked().size(); ++i)
                if (odp().asked()[i].tekst.startsWith(QStringLiteral("Czy uzupełnić sprawozdanie sumami")))
                    pytanie = i;
            importWidoczny = f->btnImpPopRok->isVisible();
            sumy = CurrPozycji(f->ModulFJ->MemFJ, {383});
            szczegoly = Szczegoly(f->ModulFJ->MemFJ, -1).size();
        }));
        QVERIFY2(pytanie >= 0, qPrintable(odp().texts().join(u'\n')));
        QVERIFY(!importWidoczny);
        QCOMPARE(sumy, QStringLiteral("1050"));
        QCOMPARE(szczegoly, 0);
    }

    // Every template the print menu names loads and renders: the title, a detail row under its
    // line and both amounts; the remarks page prints only with a remark and before 2012-10-01.
    void printing_data()
    {
        QTest::addColumn<QString>("rok");
        QTest::addColumn<bool>("uwaga");
        QTest::addColumn<QList<bool>>("strony");
        QTest::newRow("2009 with a remark") << "09" << true << QList<bool>{true, true};
        QTest::newRow("2009 without remarks") << "09" << false << QList<bool>{true, false};
        QTest::newRow("2013 with a remark") << "13" << true << QList<bool>{true, false};
    }
    void printing()
    {
        QFETCH(QString, rok);
        QFETCH(bool, uwaga);
        QFETCH(QList<bool>, strony);
        if (dtmSprawQV_FJ)
            ZwolnijModulFJ();
        Wyczysc(s());
        UstawOkresFJ(s(), rok, QStringLiteral("4"));
        const int id = RaportFJ(s());
        s().Baza()->exec(QStringLiteral("UPDATE QVFJ SET PREV = 98.76, CURR = 1234.56 WHERE IDSPRAW = ? AND KOLEJ = "
                                        "(SELECT MIN(KOLEJ) FROM QVFJ WHERE IDSPRAW = ? AND PARENT <> 0)"),
                         {id, id});
        QStringList nazwy, brakujace;
        QList<bool> widoczne;
        QString tekst;
        QVERIFY(WOknie([&](TFrmInpFJQV* f) {
            if (uwaga) {
                f->ModulFJ->MemUwagi->Append();
                f->ModulFJ->MemUwagi->FieldByName(QStringLiteral("UWAGIM1")).SetAsString(QStringLiteral("Uwaga do funduszu"));
                f->ModulFJ->MemUwagi->Post();
            }
            f->MultiTabCB->setEnabled(true);
            f->MultiTabCB->setChecked(true);
            f->MultiTabCBClick();
            f->FJPageControl->setCurrentWidget(f->TabInc);
            QApplication::processEvents();
            DopiszSzczegoly(f->ModulFJ, -1, {55.5});
            f->FJPageControl->setCurrentWidget(f->TabFJ);
            QApplication::processEvents();
            for (int z : {0, 1})
                for (QObject* nadawca : {static_cast<QObject*>(nullptr), static_cast<QObject*>(f->drukujzdata)})
                    for (int w : {0, 1}) {
                        f->RoundCombo->setCurrentIndex(z);
                        nazwy << f->NazwaSzablonu(w, nadawca != nullptr);
                        if (!f->WczytajSzablon(w, nadawca))
                            brakujace << nazwy.last();
                    }
            f->RoundCombo->setCurrentIndex(0);
            f->RoundComboChange();
            QString podglad;
            oknatest::ZamknijNastepneOkno(f, &podglad);
            f->BtnViewClick();
            for (int i = 0; i < f->frReport1().templ().pageCount(); ++i)
                widoczne << f->frReport1().templ().pages()[size_t(i)].visible;
            tekst = testpdf::TekstPdf(f->frReport1());
        }));
        QCOMPARE(nazwy, (QStringList{"qv_frSprFJ.frf", "qv_frSprFJ_epodpis.frf", "qv_frSprFJa.frf", "qv_frSprFJa_epodpis.frf",
                                     "qv_frSprFJ_1.frf", "qv_frSprFJ_1_epodpis.frf", "qv_frSprFJ_1a.frf", "qv_frSprFJ_1a_epodpis.frf"}));
        QVERIFY2(brakujace.isEmpty(), qPrintable(brakujace.join(u' ')));
        QCOMPARE(widoczne, strony);
        wydruktest::SprawdzTekst(tekst, {"ZESTAWIENIE ZMIAN W FUNDUSZU JEDNOSTKI", "szczegół 55.5", "98,76", "1 234,56", "55,50"}, {});
    }

    // The workbook: the five heading rows, the grid's titles and its rows with the detail rows, in
    // three columns, and no remarks block.
    void xlsxSheet()
    {
        if (!openpyxl::available())
            QSKIP("openpyxl not available");
        if (dtmSprawQV_FJ)
            ZwolnijModulFJ();
        Wyczysc(s());
        UstawOkresFJ(s(), QStringLiteral("24"), QStringLiteral("4"));
        RaportFJ(s(), {{383, 1500}});
        const QString plik = m_okno->folder.filePath(QStringLiteral("fj.xlsx"));
        ScriptedFileChooser pliki({plik});
        int wiersze = 0;
        QVERIFY(WOknie([&](TFrmInpFJQV* f) {
            f->ModulFJ->MemUwagi->Append();
            f->ModulFJ->MemUwagi->FieldByName(QStringLiteral("UWAGIM1")).SetAsString(QStringLiteral("Uwaga końcowa"));
            f->ModulFJ->MemUwagi->Post();
            DopiszSzczegoly(f->ModulFJ, -2, {7});
            f->ModulFJ->ZakladkaCalosc = true;
            wiersze = f->ModulFJ->MemFJ->RecordCount();
            f->Eksportdoxlsx1Click();
        }));
        QCOMPARE(pliki.count(), 1);
        const QJsonObject arkusze = oknatest::Arkusze(plik);
        QCOMPARE(arkusze.keys().size(), 1);
        const QJsonArray a = arkusze.begin().value().toArray();
        QStringList w;
        int kolumny = 0;
        for (const QJsonValue& v : a) {
            QStringList komorki;
            for (const QJsonValue& k : v.toArray())
                if (!k.isNull())
                    komorki << (k.isDouble() ? QString::number(k.toDouble(), 'f', 0) : k.toString());
            kolumny = std::max(kolumny, int(v.toArray().size()));
            w << komorki.join(u'|');
        }
        QCOMPARE(w.mid(0, 6), (QStringList{"Rok|2024", "Okres |IV kwartał", "Dokładność|Zaokrąglenie do groszy",
                                           "Wersja sprawozdania |0 - sprawozdanie pierwotne", "Data sprawozdania |2011-04-10",
                                           "Pozycja|poprzedniego|bieżącego"}));
        // A sheet of three columns still puts the head's values in C, not beside the label.
        for (int i = 0; i < 5; ++i)
            QCOMPARE(oknatest::KomorkiWiersza(a.at(i).toArray()).size(), 3);
        QCOMPARE(oknatest::KomorkiWiersza(a.at(0).toArray()), (QStringList{QStringLiteral("Rok"), QString(), QStringLiteral("2024")}));
        QVERIFY(w.contains(QStringLiteral("1.1. Zysk bilansowy za rok ubiegły|0|1500")));
        QVERIFY(w.contains(QStringLiteral("szczegół 7|0|7")));
        QCOMPARE(kolumny, 3);
        bool ok = false;
        const QString szerokosci = openpyxl::run(
            QStringLiteral("wb = openpyxl.load_workbook(sys.argv[1])\nws = wb.worksheets[0]\n"
                           "print(','.join('%g' % ws.column_dimensions[c].width for c in 'ABC'))\n"),
            {plik}, &ok);
        QVERIFY2(ok, qPrintable(szerokosci));
        QCOMPARE(szerokosci.trimmed().left(8), QStringLiteral("60,20,20"));
        QVERIFY(!w.join(u'\n').contains(QStringLiteral("UWAGI")));
        QCOMPARE(w.size() - 6, wiersze);
    }
};

TERAVO_TEST_MAIN(TestFjStatement, Widgets);
#include "tst_fj_statement.moc"
