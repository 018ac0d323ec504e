// The profit and loss account on the fresh database's positions: the line formulas of each variant,
// the life of a report (a new one, one brought up to the dictionary, an approved one, a save that
// fails half-way) in both storage modes, and the window offscreen: the rounded views, the group sums,
// the previous year, the printouts and the workbook.

#include "TestMain.h"
#include "LogCapture.h"
#include "OknaTestowe.h"
#include "ScriptedFileChooser.h"
#include "ScriptedResponder.h"
#include "SprawozdanieZTestowe.h"
#include "TekstPdf.h"
#include "WydrukTestowy.h"

#include "reports/balance/profit_loss/FrmInpZSQV.h"
#include "reports/balance/profit_loss/RejestracjaZS.h"
#include "reports/balance/profit_loss/dmSprawQV_ZS.h"

#include "framework/entry/PasekPrzyciskow.h"
#include "framework/printing/SzablonyWydrukow.h"
#include "framework/store/ModulySprawozdan.h"
#include "core/services/Okresy.h"
#include "core/services/WyborAdresata.h"

#include "platform/db/datasets/MemTable.h"
#include "platform/report/Report.h"
#include "platform/ui/DataGrid.h"

#include <QComboBox>
#include <QProcess>
#include <QTest>
#include <QToolButton>

namespace zstest {

using magazyn::kIdQv;
using magazyn::kIdVek;

const QString kTypZS = QStringLiteral("ZS");
constexpr int kGrupaZS = 90003;

void UstawOkresZS(magazyn::Stanowisko& s, const QString& rok, const QString& okres, int idQv = kIdQv)
{
    for (int id : {kIdQv, kGrupaZS, 1001}) {
        s.Baza()->exec(QStringLiteral("DELETE FROM QVOBS WHERE ID_QV = ? AND ROK = ? AND OKRES = ?"), {id, rok, okres});
        s.DodajJednostke(id, rok, okres, id == kGrupaZS ? QStringLiteral("G") : QStringLiteral("J"));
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

// A version of the unit's account in the current period with the rows of every position valid over
// the period (amounts 0, then the given CURR by ordinal row); its key.
int RaportZS(magazyn::Stanowisko& s, const QMap<int, double>& curr = {}, bool zatwierdzony = false, int idQv = kIdQv)
{
    const QString rok = BiezacyMemMain()->FieldByName(QStringLiteral("ROK")).AsString();
    const QString okres = BiezacyMemMain()->FieldByName(QStringLiteral("OKRES")).AsString();
    const int id = rbz::Wersja(s, idQv, rok, okres, true, 0, kTypZS);
    GenerujNoweSprawozdanieZS(id, kIdVek, idQv, rok, okres, 0);
    for (auto it = curr.cbegin(); it != curr.cend(); ++it)
        s.Baza()->exec(QStringLiteral("UPDATE QVZS SET CURR = ? WHERE IDSPRAW = ? AND KOLEJ = (SELECT MIN(KOLEJ) FROM QVZS Z WHERE "
                                      "Z.IDSPRAW = ? AND (SELECT COUNT(*) FROM QVZS Y WHERE Y.IDSPRAW = ? AND Y.KOLEJ <= Z.KOLEJ) = ?)"),
                       {it.value(), id, id, id, it.key()});
    if (zatwierdzony)
        s.Baza()->exec(QStringLiteral("UPDATE QVSPRAWOZD SET DATAZAK = ? WHERE IDSPRAW = ?"), {QDate(2025, 1, 20), id});
    return id;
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

void Wpisz(db::MemTable* t, int wiersz, double curr)
{
    t->SetRecNo(wiersz);
    t->Edit();
    t->FieldByName(QStringLiteral("CURR")).SetAsFloat(curr);
    t->Post();
}

} // namespace zstest

using namespace zstest;

class TestZsAccount : public QObject {
    Q_OBJECT

    std::unique_ptr<LogCapture> m_log;
    std::unique_ptr<oknatest::StanowiskoOkna> m_okno;

    // The window's workstation, made at the first test that needs it: the store tests before it
    // make their own in each storage mode.
    oknatest::StanowiskoOkna& okno()
    {
        if (!m_okno) {
            m_log = std::make_unique<LogCapture>();
            m_okno = std::make_unique<oknatest::StanowiskoOkna>(QStringLiteral("sqlite"), kTypZS);
        }
        return *m_okno;
    }
    magazyn::Stanowisko& s() { return okno().s; }
    ScriptedResponder& odp() { return okno().odp; }

    bool WOknie(const std::function<void(TFrmInpZSQV*)>& akcja)
    {
        return oknatest::WOknie<TFrmInpZSQV>(akcja, [] { OtworzInpZS(false, 0); });
    }

    void Wyczysc(magazyn::Stanowisko& st)
    {
        for (const char* sql : {"DELETE FROM QVZS", "DELETE FROM QVSPRAWOZD", "DELETE FROM QVSPRAWAKT", "DELETE FROM QVGRUPS",
                                "DELETE FROM QVUWAGI", "DELETE FROM QVBLEDY"})
            st.Baza()->exec(QString::fromLatin1(sql));
    }

private slots:
    void initTestCase()
    {
        ZarejestrujRachunekZyskowIStrat();
        wydruktest::UzyjSzablonowProgramu();
    }
    void cleanupTestCase()
    {
        m_okno.reset();
        m_log.reset();
        UstawKatalogSzablonow(QString());
    }
    void init()
    {
        UstawWyborAdresata([] { return 1; });
        if (!m_okno)
            return;
        Wyczysc(s());
        odp().setDefaultAnswer(mrTak);
        odp().clear();
    }

    // A report's life in both storage modes: a new version holds one zero row per position valid
    // over the period; a retired position's amounts move to the position naming it in ZASTAP (two
    // changes); a save writes the rows and the remarks, an approved version is refused without a
    // write, and a save failing after the rows' insert leaves the stored rows and remarks as they were.
    void reportLife_data() { testdb::addEngineRows(); }
    void reportLife()
    {
        QFETCH(QString, engine);
        TESTDB_SKIP_UNAVAILABLE(engine);
        LogCapture log;
        magazyn::Stanowisko st(engine);
        ScriptedResponder odpowiedzi({}, mrTak);
        UstawOkresZS(st, QStringLiteral("24"), QStringLiteral("4"));
        QVERIFY(UtworzModulZS());
        TdtmSprawQV_ZS* m = dtmSprawQV_ZS;
        const int id = RaportZS(st, {{35, 1234.56}});
        QCOMPARE(st.Ile(QStringLiteral("SELECT COUNT(*) FROM QVZS WHERE IDSPRAW = ?"), {id}), 38);
        QCOMPARE(st.Ile(QStringLiteral("SELECT COUNT(*) FROM QVZS WHERE IDSPRAW = ? AND (PREV <> 0 OR CURR <> 0)"), {id}), 1);
        QVERIFY(m->WczytajWersje(kTypZS, 0) > 0);
        QVERIFY(m->WczytajSprawozdanie(kTypZS));
        QCOMPARE(m->MemZS->RecordCount(), 38);

        // Position 488 (row 35) retired, 9500 named its successor.
        st.Baza()->exec(QStringLiteral("UPDATE S_SPRPOZ SET DKON = ? WHERE ID_S_SPRPO = 488"), {QDate(2023, 12, 31)});
        st.Baza()->exec(QStringLiteral("INSERT INTO S_SPRPOZ (ID_S_SPRPO, TYPSPR, NAZWA, PARENT, ZASTAP, KOLEJ, DPOCZ, DKON, POGRUB, "
                                       "MNOZNIKSUM) VALUES (9500, 'ZS', 'I. Zysk (strata) brutto', 0, 488, 1100000, ?, ?, 'N', 1)"),
                        {QDate(2024, 1, 1), QDate(2080, 12, 31)});
        QCOMPARE(m->AktualizujPozycje(QStringLiteral("24"), QStringLiteral("4"), 0), 2);
        QVERIFY(!m->MemZS->Locate(QStringLiteral("ID_S_SPRPO"), 488));
        QVERIFY(m->MemZS->Locate(QStringLiteral("ID_S_SPRPO"), 9500));
        QCOMPARE(m->MemZS->FieldByName(QStringLiteral("CURR")).AsFloat(), 1234.56);

        // Saved with a remark; read back exactly.
        m->MemUwagi->Append();
        m->MemUwagi->FieldByName(QStringLiteral("UWAGIM1")).SetAsString(QStringLiteral("Uwagi do rachunku"));
        m->MemUwagi->Post();
        QVERIFY(m->ZapiszPozycje(kTypZS, id, kIdVek, kIdQv, QStringLiteral("24"), QStringLiteral("4"), 0, false));
        const QString wiersze = QStringLiteral("SELECT ID_S_SPRPO, CAST(ROUND(CURR * 100, 0) AS INTEGER) FROM QVZS WHERE IDSPRAW = ? "
                                               "AND CURR <> 0");
        QCOMPARE(testdb::rows(st.Baza(), wiersze, {id}), QStringList{"9500/123456"});
        QCOMPARE(testdb::rows(st.Baza(), QStringLiteral("SELECT TYPSPR, UWAGIM1 FROM QVUWAGI WHERE IDSPRAW = ?"), {id}),
                 QStringList{"ZS/Uwagi do rachunku"});

        // A failure after the rows' insert: the remarks refuse their row, the whole save is undone.
        if (st.serwer) {
            st.Baza()->exec(QStringLiteral("CREATE EXCEPTION ZS_AWARIA 'awaria'"));
            st.Baza()->exec(QStringLiteral("CREATE TRIGGER ZS_AWARIA_T FOR QVUWAGI BEFORE INSERT AS BEGIN EXCEPTION ZS_AWARIA; END"));
        } else {
            st.Baza()->exec(QStringLiteral("CREATE TRIGGER ZS_AWARIA_T BEFORE INSERT ON QVUWAGI BEGIN SELECT RAISE(ABORT, 'awaria'); END"));
        }
        Wpisz(m->MemZS, 2, 77);
        m->MemUwagi->Edit();
        m->MemUwagi->FieldByName(QStringLiteral("UWAGIM1")).SetAsString(QStringLiteral("inne"));
        m->MemUwagi->Post();
        odpowiedzi.clear();
        QVERIFY(!m->ZapiszPozycje(kTypZS, id, kIdVek, kIdQv, QStringLiteral("24"), QStringLiteral("4"), 0, false));
        QCOMPARE(testdb::rows(st.Baza(), wiersze, {id}), QStringList{"9500/123456"});
        QCOMPARE(testdb::rows(st.Baza(), QStringLiteral("SELECT UWAGIM1 FROM QVUWAGI WHERE IDSPRAW = ?"), {id}),
                 QStringList{"Uwagi do rachunku"});
        QVERIFY(!odpowiedzi.texts().isEmpty());
        st.Baza()->exec(QStringLiteral("DROP TRIGGER ZS_AWARIA_T"));

        // Approved: refused, nothing written.
        st.Baza()->exec(QStringLiteral("UPDATE QVSPRAWOZD SET DATAZAK = ? WHERE IDSPRAW = ?"), {QDate(2025, 1, 20), id});
        QVERIFY(!m->ZapiszPozycje(kTypZS, id, kIdVek, kIdQv, QStringLiteral("24"), QStringLiteral("4"), 0, false));
        QCOMPARE(testdb::rows(st.Baza(), wiersze, {id}), QStringList{"9500/123456"});
        QVERIFY(ZwolnijModulZS());
    }
    // The line formulas by period, on the rows of a new report: the variant's sum lines follow the
    // typed lines (D: row 3 is not part of row 1; the absolute value of the variant's row), each
    // step exact and rounded once; a report one row short keeps every row as typed.
    void lineFormulas_data()
    {
        QTest::addColumn<QString>("rok");
        QTest::addColumn<QString>("okres");
        QTest::addColumn<int>("wiersze");
        QTest::addColumn<QString>("wpisane");   // "row=CURR;..."
        QTest::addColumn<QList<int>>("sprawdzane");
        QTest::addColumn<QString>("oczekiwane");
        QTest::newRow("D, 2010-12-31") << "10" << "4" << 44 << "2=1;3=100;4=2;5=3;39=10;40=-4" << QList<int>{1, 40, 38}
                                       << "600|400|600";
        QTest::newRow("C, 2011-03-31") << "11" << "1" << 41 << "2=1;3=100;4=2;36=10;37=-4" << QList<int>{1, 37, 35} << "300|400|600";
        QTest::newRow("B from 2012-10-01") << "12" << "4" << 42 << "37=50;38=-100" << QList<int>{38, 36, 39} << "10000|-5000|-5000";
        QTest::newRow("A from 2016, r38 typed") << "16" << "4" << 38 << "29=70;36=5;38=-9" << QList<int>{28, 35, 38}
                                                << "7000|7000|6500";
        QTest::newRow("sums exact, rounded once") << "24" << "4" << 38 << "2=0.105;3=0.105" << QList<int>{1} << "21";
        QTest::newRow("a row short: nothing") << "24" << "4" << 37 << "2=5;3=6" << QList<int>{1, 2} << "0|500";
    }
    void lineFormulas()
    {
        QFETCH(QString, rok);
        QFETCH(QString, okres);
        QFETCH(int, wiersze);
        QFETCH(QString, wpisane);
        QFETCH(QList<int>, sprawdzane);
        QFETCH(QString, oczekiwane);
        Wyczysc(s());
        UstawOkresZS(s(), rok, okres);
        QVERIFY(UtworzModulZS());
        TdtmSprawQV_ZS* m = dtmSprawQV_ZS;
        const int id = RaportZS(s());
        QVERIFY(m->WczytajPozycje(kTypZS, id));
        db::MemTable* t = m->MemZS;
        while (t->RecordCount() > wiersze) {
            t->Last();
            t->Delete();
        }
        QCOMPARE(t->RecordCount(), wiersze);
        m->BlokadaPrzeliczania = false;
        for (const QString& w : wpisane.split(u';'))
            Wpisz(t, w.section(u'=', 0, 0).toInt(), w.section(u'=', 1).toDouble());
        QString wynik;
        {
            QStringList w;
            for (int r : sprawdzane)
                w << Curr(t, {r});
            wynik = w.join(u'|');
        }
        QCOMPARE(wynik, oczekiwane);
        QVERIFY(ZwolnijModulZS());
        QVERIFY(!dtmSprawQV_ZS);
    }


    // The thousands view: 1 499,99 shows as 1 000 and 1 500,00 as 2 000, its sum line the sum of the
    // rounded lines; typing there shows the read-only text and changes nothing, and the group sums
    // give the same text without their question.
    void roundedView()
    {
        Wyczysc(s());
        UstawOkresZS(s(), QStringLiteral("24"), QStringLiteral("4"));
        RaportZS(s(), {{1, 5999.97}, {2, 1499.99}, {3, 1499.99}, {4, 1500.00}, {5, 1499.99}});
        QString widok, poPisaniu;
        QStringList komunikaty;
        QVERIFY(WOknie([&](TFrmInpZSQV* f) {
            f->RoundCombo->setCurrentIndex(2);
            f->RoundComboChange();
            db::MemTable* r = f->ModulZS->MemZSR;
            widok = Curr(r, {1, 2, 3, 4});
            odp().clear();
            r->SetRecNo(2);
            f->GridZS->setSelectedIndex(2);
            f->GridZS->setFocus();
            QTest::keyClick(f->GridZS, Qt::Key_7);
            QApplication::processEvents();
            f->btnGrupSumClick();
            poPisaniu = Curr(r, {2}) + QLatin1Char('|') + Curr(f->ModulZS->MemZS, {2});
            komunikaty = odp().texts();
        }));
        QCOMPARE(widok, QStringLiteral("500000|100000|100000|200000"));
        QCOMPARE(poPisaniu, QStringLiteral("100000|149999"));
        QCOMPARE(komunikaty.size(), 2);
        for (const QString& k : komunikaty)
            QVERIFY2(k.startsWith(QStringLiteral("Aktualnie wybrana reprezentacja danych służy tylko do przeglądu sprawozdania.")),
                     qPrintable(k));
    }

    // Opening: an open report is brought up to the dictionary with its message; an approved one is
    // neither updated nor editable, and no formula runs on it.
    void openingUpdatesOpenReportsOnly()
    {
        Wyczysc(s());
        UstawOkresZS(s(), QStringLiteral("24"), QStringLiteral("4"));
        RaportZS(s());
        s().Baza()->exec(QStringLiteral("INSERT INTO S_SPRPOZ (ID_S_SPRPO, TYPSPR, NAZWA, PARENT, ZASTAP, KOLEJ, DPOCZ, DKON, POGRUB, "
                                        "MNOZNIKSUM) VALUES (9600, 'ZS', 'Nowa pozycja', 491, 0, 1400500, ?, ?, 'N', 1)"),
                         {QDate(2024, 1, 1), QDate(2080, 12, 31)});
        int wiersze = 0;
        QVERIFY(WOknie([&](TFrmInpZSQV* f) { wiersze = f->ModulZS->MemZS->RecordCount(); }));
        QCOMPARE(wiersze, 39);
        QCOMPARE(odp().asked().size(), 1);
        QCOMPARE(odp().asked().constFirst().tekst, QStringLiteral("Pozycje sprawozdania zmieniły się, należy sprawdzic wprowadzone dane"));
        QCOMPARE(odp().asked().constFirst().tytul, QStringLiteral("Uwaga"));

        Wyczysc(s());
        s().Baza()->exec(QStringLiteral("UPDATE S_SPRPOZ SET DKON = ? WHERE ID_S_SPRPO = 9600"), {QDate(2023, 12, 31)});
        RaportZS(s(), {{2, 5}}, true);
        s().Baza()->exec(QStringLiteral("UPDATE S_SPRPOZ SET DKON = ? WHERE ID_S_SPRPO = 9600"), {QDate(2080, 12, 31)});
        odp().clear();
        bool edycja = true, blokada = false;
        QString poKliknieciu;
        QVERIFY(WOknie([&](TFrmInpZSQV* f) {
            wiersze = f->ModulZS->MemZS->RecordCount();
            edycja = f->GridZS->options().testFlag(ui::GridOption::Editing);
            blokada = f->ModulZS->BlokadaPrzeliczania;
            f->ModulZS->PrzeliczFormuly(f->ModulZS->MemZS);
            poKliknieciu = Curr(f->ModulZS->MemZS, {1, 2});
        }));
        s().Baza()->exec(QStringLiteral("DELETE FROM S_SPRPOZ WHERE ID_S_SPRPO = 9600"));
        QCOMPARE(wiersze, 38);
        QVERIFY(!edycja);
        QVERIFY(blokada);
        QCOMPARE(poKliknieciu, QStringLiteral("0|500"));
        QVERIFY2(odp().texts().isEmpty(), qPrintable(odp().texts().join(u'\n')));
    }

    // A group's report: the members' sums after the question (No the default), then the information;
    // a new group report asks before its window shows and offers no previous year.
    void groupSums()
    {
        Wyczysc(s());
        UstawOkresZS(s(), QStringLiteral("24"), QStringLiteral("4"), kGrupaZS);
        s().Baza()->exec(QStringLiteral("INSERT INTO QVGRUPS (ID_GRUPY, ID_QV, ROK, OKRES, OKRES2, ID_VEK) VALUES (?, 1001, '24', '4', 0, ?)"),
                         {kGrupaZS, kIdVek});
        RaportZS(s(), {{2, 10.5}, {35, 3}}, false, 1001);
        odp().queue(mrTak);   // the new report is made
        odp().queue(mrNie);   // no sums yet
        int pytanieIndeks = -1;
        bool importWidoczny = true;
        QString poSumach;
        QVERIFY(WOknie([&](TFrmInpZSQV* f) {
            for (int i = 0; i < odp().asked().size(); ++i)
                if (odp().asked()[i].tekst.startsWith(QStringLiteral("Czy uzupełnić sprawozdanie sumami")))
                    pytanieIndeks = i;
            importWidoczny = f->btnImpPopRok->isVisible();
            odp().clear();
            odp().queue(mrTak);
            f->btnGrupSumClick();
            poSumach = Curr(f->ModulZS->MemZS, {2, 35});
        }));
        QVERIFY2(pytanieIndeks >= 0, qPrintable(odp().texts().join(u'\n')));
        QVERIFY(!importWidoczny);
        QCOMPARE(poSumach, QStringLiteral("1050|300"));
        QCOMPARE(odp().asked().size(), 2);
        const ZapytanieKomunikatu& pytanie = odp().asked().constFirst();
        QCOMPARE(pytanie.przyciski.value(pytanie.domyslny), int(mrNie));
        QCOMPARE(odp().asked().last().tekst,
                 QStringLiteral("Wstawiono w odpowiednie pola sumy kwot z jednostek\r\nbudżetowych wchodzących w skład grupy."));
    }

    // The previous year's CURR goes into PREV, through the replacement chain where the position was
    // replaced (2 of 2011 is 414 of 2012).
    void previousYear()
    {
        Wyczysc(s());
        UstawOkresZS(s(), QStringLiteral("11"), QStringLiteral("4"));
        RaportZS(s());
        s().Baza()->exec(QStringLiteral("UPDATE QVZS SET CURR = 4 WHERE ID_S_SPRPO = 408"));
        s().Baza()->exec(QStringLiteral("UPDATE QVZS SET CURR = 7 WHERE ID_S_SPRPO = 2"));
        UstawOkresZS(s(), QStringLiteral("12"), QStringLiteral("4"));
        RaportZS(s());
        QString prev;
        QVERIFY(WOknie([&](TFrmInpZSQV* f) {
            f->btnImpPopRokClick();
            db::MemTable* t = f->ModulZS->MemZS;
            QStringList w;
            for (int id : {408, 414}) {
                t->Locate(QStringLiteral("ID_S_SPRPO"), id);
                w << QString::number(qRound64(t->FieldByName(QStringLiteral("PREV")).AsFloat() * 100));
            }
            prev = w.join(u'|');
        }));
        QCOMPARE(prev, QStringLiteral("400|700"));
    }

    // The printout's template by rounding, date item and e-signature; a missing file is said and
    // nothing prints; from 2012-10-01 only page 1 prints, and the page shows the title, the unit, a
    // position with both amounts and the control line.
    void printing()
    {
        Wyczysc(s());
        UstawOkresZS(s(), QStringLiteral("24"), QStringLiteral("4"));
        const int id = RaportZS(s(), {{2, 1234.56}});
        s().Baza()->exec(QStringLiteral("UPDATE QVZS SET PREV = 98.76 WHERE IDSPRAW = ? AND ID_S_SPRPO = 414"), {id});
        QStringList nazwy;
        QString podglad, tekst, brak;
        QList<bool> strony;
        QVERIFY(WOknie([&](TFrmInpZSQV* f) {
            for (int z : {0, 1, 2}) {
                f->RoundCombo->setCurrentIndex(z);
                for (bool zData : {false, true})
                    for (int w : {0, 1})
                        nazwy << f->NazwaSzablonu(w, zData);
            }
            f->RoundCombo->setCurrentIndex(0);
            f->RoundComboChange();
            oknatest::ZamknijNastepneOkno(f, &podglad);
            f->BtnViewClick();
            for (int i = 0; i < f->frReport1().templ().pageCount(); ++i)
                strony << f->frReport1().templ().pages()[size_t(i)].visible;
            tekst = testpdf::TekstPdf(f->frReport1());
            UstawKatalogSzablonow(m_okno->folder.path());
            odp().clear();
            QVERIFY(!f->WczytajSzablon(0, f->drukujzdata));
            brak = odp().texts().join(u'\n');
        }));
        wydruktest::UzyjSzablonowProgramu();
        QCOMPARE(nazwy, (QStringList{"qv_frSprZS.frf", "qv_frSprZS_epodpis.frf", "qv_frSprZSa.frf", "qv_frSprZSa_epodpis.frf",
                                     "qv_frSprZS_1.frf", "qv_frSprZS_1_epodpis.frf", "qv_frSprZS_1a.frf", "qv_frSprZS_1a_epodpis.frf",
                                     "qv_frSprZS_1.frf", "qv_frSprZS_1_epodpis.frf", "qv_frSprZS_1a.frf", "qv_frSprZS_1a_epodpis.frf"}));
        QVERIFY2(!podglad.isEmpty(), "no preview");
        QCOMPARE(strony, (QList<bool>{true, false}));
        wydruktest::SprawdzTekst(tekst, {"RACHUNEK ZYSKÓW I STRAT JEDNOSTKI", "12345678400001", "Przychody netto ze sprzedaży produktów", "98,76",
                                         "1 234,56"},
                                 {"Informacje uzupełniające"});
        QVERIFY2(brak.contains(QStringLiteral("Brak pliku definiującego wydruk sprawozdania")), qPrintable(brak));
        QVERIFY2(brak.contains(QStringLiteral("qv_frSprZSa.frf")), qPrintable(brak));
    }

    // The workbook of the thousands view: the head rows, the grid's titles, the rows as shown and the
    // remarks; named "ZS" + year + unit.
    void xlsxSheet()
    {
        if (!openpyxl::available())
            QSKIP("openpyxl not available");
        Wyczysc(s());
        UstawOkresZS(s(), QStringLiteral("24"), QStringLiteral("4"));
        RaportZS(s(), {{2, 1500}});
        const QString plik = m_okno->folder.filePath(QStringLiteral("zs.xlsx"));
        ScriptedFileChooser pliki({plik});
        QVERIFY(WOknie([&](TFrmInpZSQV* f) {
            f->ModulZS->MemUwagi->Append();
            f->ModulZS->MemUwagi->FieldByName(QStringLiteral("UWAGIM1")).SetAsString(QStringLiteral("Uwaga końcowa"));
            f->ModulZS->MemUwagi->Post();
            f->RoundCombo->setCurrentIndex(2);
            f->RoundComboChange();
            f->Eksportdoxlsx1Click();
        }));
        QCOMPARE(pliki.count(), 1);
        QVERIFY(oknatest::PotwierdzonoZapis(odp(), plik));
        QVERIFY2(pliki.asked().constFirst().sciezka.endsWith(QStringLiteral("ZS24") + QString::number(kIdQv) + QStringLiteral(".xlsx")),
                 qPrintable(pliki.asked().constFirst().sciezka));
        const QJsonObject arkusze = oknatest::Arkusze(plik);
        QCOMPARE(arkusze.keys().size(), 1);
        const QJsonArray a = arkusze.begin().value().toArray();
        QStringList w;
        for (const QJsonValue& v : a) {
            QStringList komorki;
            for (const QJsonValue& k : v.toArray())
                if (!k.isNull())
                    komorki << (k.isDouble() ? QString::number(k.toDouble(), 'f', 0) : k.toString());
            w << komorki.join(u'|');
        }
        QCOMPARE(w.mid(0, 6), (QStringList{"Rok|2024", "Okres |IV kwartał", "Dokładność|Zaokrąglenie do tysięcy złotych",
                                           "Wersja sprawozdania |0 - sprawozdanie pierwotne", "Data sprawozdania |2011-04-10",
                                           "Pozycja|poprzedniego|bieżącego"}));
        // The head's values stand in one column, C, as in every position report's sheet.
        for (int i = 0; i < 5; ++i)
            QCOMPARE(oknatest::KomorkiWiersza(a.at(i).toArray()).size(), 3);
        QCOMPARE(oknatest::KomorkiWiersza(a.at(2).toArray()),
                 (QStringList{QStringLiteral("Dokładność"), QString(), QStringLiteral("Zaokrąglenie do tysięcy złotych")}));
        QCOMPARE(w.at(7), QStringLiteral("I. Przychody netto ze sprzedaży produktów|0|2000"));
        QCOMPARE(w.at(6 + 38), QStringLiteral("UWAGI"));
        QCOMPARE(w.at(7 + 38),
                 QStringLiteral("Informacje uzupełniające istotne dla oceny rzetelności i przejrzystości sytuacji finansowej:|Uwaga końcowa"));
    }

    // A click on a computed line takes the cursor to a typed one: N (44) up, another top line down;
    // 42, 43 and 411 stay where they are clicked.
    void cellClicks()
    {
        Wyczysc(s());
        UstawOkresZS(s(), QStringLiteral("10"), QStringLiteral("4"));
        RaportZS(s());
        QList<int> po;
        QVERIFY(WOknie([&](TFrmInpZSQV* f) {
            db::MemTable* t = f->ModulZS->MemZS;
            for (int id : {44, 8, 42}) {
                t->Locate(QStringLiteral("ID_S_SPRPO"), id);
                QApplication::processEvents();
                f->GridZSCellClick();
                QApplication::processEvents();
                po << t->FieldByName(QStringLiteral("ID_S_SPRPO")).AsInteger();
            }
        }));
        QCOMPARE(po, (QList<int>{43, 9, 42}));
    }
};

TERAVO_TEST_MAIN(TestZsAccount, Widgets);
#include "tst_zs_account.moc"
