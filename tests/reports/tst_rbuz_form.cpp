// The Rb-UN and Rb-UZ windows opened as the main window opens them: typing the leaf positions sums
// every parent in one pass, the cursor keeps off the sum rows, no row is added or removed, sum
// rows are bold, the rounded views show and refuse edits, the currency columns by period, and a
// save of the typed rows.

#include "TestMain.h"
#include "OknaTestowe.h"
#include "ScriptedFileChooser.h"
#include "SprawozdanieZTestowe.h"
#include "TekstPdf.h"
#include "WydrukTestowy.h"

#include "reports/rb50_zz_debt_unz/RejestracjaRb50ZzDlugUnz.h"
#include "reports/rb50_zz_debt_unz/unz/UNZ.h"
#include "reports/rb50_zz_debt_unz/unz/UZ_DM.h"
#include "reports/rb50_zz_debt_unz/unz/dmSprawQV_UNZ.h"

#include "core/services/WyborAdresata.h"
#include "framework/printing/SzablonyWydrukow.h"
#include "framework/printing/WczytajSzablonWydruku.h"

#include "framework/entry/PasekPrzyciskow.h"

#include "platform/db/datasets/MemTable.h"
#include "platform/ui/DataGrid.h"

#include <QComboBox>
#include <QPushButton>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTemporaryDir>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>

namespace rbuzformtest {

using magazyn::kIdQv;

QString Kod(TfrmUNZ* f)
{
    return f->Grid->dataSet()->FieldByName(QStringLiteral("KOD")).AsString();
}

// The amount of a code in the grid's rows, in grosze.
qint64 Grosze(db::DataSet* ds, const QString& kod, const QString& kolumna = QStringLiteral("KWOTA1"))
{
    for (int w = 0; w < ds->RecordCount(); ++w)
        if (ds->valueAt(w, ds->fieldIndex(QStringLiteral("KOD"))).toString() == kod)
            return std::llround(ds->valueAt(w, ds->fieldIndex(kolumna)).toDouble() * 100.0);
    return -1;
}

void Na(TfrmUNZ* f, const QString& kod)
{
    f->Grid->dataSet()->Locate(QStringLiteral("KOD"), kod);
    f->Grid->setSelectedIndex(2);
    QCoreApplication::processEvents();
}

void Klawisz(TfrmUNZ* f, int klawisz, Qt::KeyboardModifiers m = Qt::NoModifier)
{
    QTest::keyClick(f->Grid, Qt::Key(klawisz), m);
    QCoreApplication::processEvents();
}

void Wpisz(TfrmUNZ* f, const QString& kod, const QString& tekst)
{
    Na(f, kod);
    QTest::keyClicks(f->Grid, tekst);
    Klawisz(f, Qt::Key_Return);
}

class TestRbuzForm : public QObject {
    Q_OBJECT

    std::unique_ptr<oknatest::StanowiskoOkna> m_okno;

    magazyn::Stanowisko& s() { return m_okno->s; }
    ScriptedResponder& odp() { return m_okno->odp; }

    static constexpr int kGrupa = 90004;

    void Rok(const QString& rok, int idQv = kIdQv)
    {
        oknatest::UstawOkres(s(), rok, QStringLiteral("4"));
        for (int id : {kIdQv, kGrupa})
            if (s().Ile(QStringLiteral("SELECT COUNT(*) FROM QVOBS WHERE ID_QV = ? AND ROK = ? AND OKRES = '4'"), {id, rok}) == 0)
                s().DodajJednostke(id, rok, QStringLiteral("4"), id == kGrupa ? QStringLiteral("G") : QStringLiteral("J"));
        rbz::UstawJednostke(s(), idQv);
    }

    template <class Okno>
    bool WOknie(const std::function<void(TfrmUNZ*)>& akcja)
    {
        return oknatest::WOknie<Okno>([&](Okno* f) { akcja(f); }, [] {
            if constexpr (std::is_same_v<Okno, TfrmUN>)
                OtworzUN(false, 0);
            else
                OtworzUZ(false, 0);
        });
    }

private slots:
    void initTestCase()
    {
        ZarejestrujRb50ZzDlugUnz();
        wydruktest::UzyjSzablonowProgramu();
        m_okno = std::make_unique<oknatest::StanowiskoOkna>(QStringLiteral("sqlite"), QStringLiteral("UN"));
        // The dated Rb-UZ layout of 2013, as every start of the program writes it.
        testdb::insertRow(s().Baza(), QStringLiteral("S_OBIEKTYWERSJE"), {"NAZWAOBIEKTU", "NAZWAWERSJIOBIEKTU", "DATAOD", "DATADO"},
                          {QStringLiteral("qv_UZ.frf"), QStringLiteral("qv_frUZ2013.frf"), QDate(2013, 10, 1), QDate(2080, 12, 31)});
    }
    void cleanupTestCase()
    {
        m_okno.reset();
        UstawKatalogSzablonow(QString());
    }
    void init()
    {
        for (const char* t : {"QVUN", "QVUZ", "QVSPRAWOZD", "QVSPRAWAKT", "QVUWAGI", "QVGRUPS"})
            s().Baza()->exec(QStringLiteral("DELETE FROM %1").arg(QLatin1String(t)));
        UstawWyborAdresata([] { return 1; });
        odp().setDefaultAnswer(mrTak);
        odp().clear();
        Rok(QStringLiteral("19"));
    }

    // A05 is three levels deep: its parent A04, grandparent A03 and the total A02 follow it at
    // once; a sum row takes nothing typed; the cursor and the keys keep to the leaf rows.
    void treeSumsAndCursor()
    {
        QVERIFY(WOknie<TfrmUN>([this](TfrmUNZ* f) {
            db::DataSet* w = f->ModulUNZ->MemUNZ;
            QCOMPARE(w->RecordCount(), 16);
            QCOMPARE(Kod(f), QStringLiteral("A05"));
            Wpisz(f, QStringLiteral("A05"), QStringLiteral("1,25"));
            QCOMPARE(Grosze(w, QStringLiteral("A04")), 125);
            QCOMPARE(Grosze(w, QStringLiteral("A03")), 125);
            QCOMPARE(Grosze(w, QStringLiteral("A02")), 125);
            Wpisz(f, QStringLiteral("A16"), QStringLiteral("0,10"));
            Wpisz(f, QStringLiteral("A17"), QStringLiteral("0,20"));
            QCOMPARE(Grosze(w, QStringLiteral("A15")), 30);
            QCOMPARE(Grosze(w, QStringLiteral("A02")), 155);

            // Typing on a sum row changes nothing.
            Wpisz(f, QStringLiteral("A04"), QStringLiteral("7"));
            QCOMPARE(Grosze(w, QStringLiteral("A04")), 125);

            Klawisz(f, Qt::Key_Home, Qt::ControlModifier);
            QCOMPARE(Kod(f), QStringLiteral("A05"));
            Klawisz(f, Qt::Key_Up);
            QCOMPARE(Kod(f), QStringLiteral("A05"));   // only sum rows above
            Na(f, QStringLiteral("A14"));
            Klawisz(f, Qt::Key_Down);
            QCOMPARE(Kod(f), QStringLiteral("A16"));   // over the sum row A15
            Klawisz(f, Qt::Key_End, Qt::ControlModifier);
            QCOMPARE(Kod(f), QStringLiteral("A17"));
            Klawisz(f, Qt::Key_Down);
            QCOMPARE(Kod(f), QStringLiteral("A17"));
            Klawisz(f, Qt::Key_Insert);
            Klawisz(f, Qt::Key_Delete, Qt::ControlModifier);
            QCOMPARE(w->RecordCount(), 16);

            // Sum rows bold, their amounts on the button face; leaf rows plain.
            w->Locate(QStringLiteral("KOD"), QStringLiteral("A04"));
            ui::CellParams p;
            f->Grid->OnGetCellParams(*f->Grid, &w->FieldByName(QStringLiteral("KWOTA1")), w->RecNo() - 1, p, false);
            QVERIFY(p.font.bold());
            QCOMPARE(p.background, f->palette().color(QPalette::Button));
            ui::CellParams zwykly;
            w->Locate(QStringLiteral("KOD"), QStringLiteral("A05"));
            f->Grid->OnGetCellParams(*f->Grid, &w->FieldByName(QStringLiteral("NAZWA")), w->RecNo() - 1, zwykly, false);
            QVERIFY(!zwykly.font.bold());
            f->ZapiszWszystko();
        }));
        QCOMPARE(s().Ile(QStringLiteral("SELECT CAST(ROUND(KWOTA1 * 100, 0) AS INTEGER) FROM QVUN WHERE KOD = 'A02'")), 155);
        QCOMPARE(s().Ile(QStringLiteral("SELECT COUNT(*) FROM QVUN")), 16);
    }

    // A new report opens on the amount of the first entry row, so the clerk types at once; Enter
    // after an amount goes to the next entry row's amount, over the sum rows, never to "L.p.".
    void typingStartsOnTheAmount()
    {
        QVERIFY(WOknie<TfrmUN>([](TfrmUNZ* f) {
            db::DataSet* w = f->ModulUNZ->MemUNZ;
            QCOMPARE(Kod(f), QStringLiteral("A05"));
            QCOMPARE(f->Grid->selectedField()->FieldName(), QStringLiteral("KWOTA1"));
            QTest::keyClicks(f->Grid, QStringLiteral("1,25"));
            Klawisz(f, Qt::Key_Return);
            QCOMPARE(Grosze(w, QStringLiteral("A05")), 125);
            QCOMPARE(Kod(f), QStringLiteral("A06"));
            QCOMPARE(f->Grid->selectedField()->FieldName(), QStringLiteral("KWOTA1"));
            Na(f, QStringLiteral("A14"));
            QTest::keyClicks(f->Grid, QStringLiteral("2"));
            Klawisz(f, Qt::Key_Return);
            QCOMPARE(Kod(f), QStringLiteral("A16"));   // over the sum row A15
            QCOMPARE(f->Grid->selectedField()->FieldName(), QStringLiteral("KWOTA1"));
            QCOMPARE(Grosze(w, QStringLiteral("A02")), 325);
        }));
    }

    // Each row rounded on its own: 0,50 and 0,50 show 1 and 1 and their parent 1; in thousands
    // 1500,00 shows 2 and -1500,00 shows -2. The rounded view refuses edits and grosze come back.
    void roundedViews()
    {
        QVERIFY(WOknie<TfrmUN>([this](TfrmUNZ* f) {
            Wpisz(f, QStringLiteral("A16"), QStringLiteral("0,50"));
            Wpisz(f, QStringLiteral("A17"), QStringLiteral("0,50"));
            Wpisz(f, QStringLiteral("A05"), QStringLiteral("1500"));
            Wpisz(f, QStringLiteral("A06"), QStringLiteral("-1500"));
            f->RoundCombo->setCurrentIndex(1);
            QCoreApplication::processEvents();
            db::DataSet* r = f->Grid->dataSet();
            QCOMPARE(r, static_cast<db::DataSet*>(f->ModulUNZ->MemUNZR));
            QCOMPARE(Grosze(r, QStringLiteral("A16")), 100);
            QCOMPARE(Grosze(r, QStringLiteral("A17")), 100);
            QCOMPARE(Grosze(r, QStringLiteral("A15")), 100);
            f->RoundCombo->setCurrentIndex(2);
            QCoreApplication::processEvents();
            r = f->Grid->dataSet();
            QCOMPARE(Grosze(r, QStringLiteral("A05")), 200);
            QCOMPARE(Grosze(r, QStringLiteral("A06")), -200);
            odp().clear();
            Wpisz(f, QStringLiteral("A07"), QStringLiteral("5"));
            QVERIFY(!odp().texts().isEmpty());
            QCOMPARE(odp().texts().first(), TdtmSprawQV_UNZ::KomunikatTylkoPodglad());
            QCOMPARE(Grosze(f->ModulUNZ->MemUNZ, QStringLiteral("A07")), 0);
            QCOMPARE(Grosze(r, QStringLiteral("A07")), 0);
            f->RoundCombo->setCurrentIndex(0);
            QCoreApplication::processEvents();
            QCOMPARE(f->Grid->dataSet(), static_cast<db::DataSet*>(f->ModulUNZ->MemUNZ));
            QCOMPARE(Grosze(f->Grid->dataSet(), QStringLiteral("A05")), 150000);
        }));
    }

    // A new report of a group is offered its members' sums, No preselected: No changes nothing, Yes
    // brings the members' amounts in, sums the parents again and says so; "Sumuj QV" is there only
    // in grosze.
    void groupSumsOffered_data()
    {
        QTest::addColumn<int>("odpowiedz");
        QTest::addColumn<qint64>("a05");
        QTest::newRow("No") << int(mrNie) << qint64(0);
        QTest::newRow("Yes") << int(mrTak) << qint64(1250);
    }
    void groupSumsOffered()
    {
        QFETCH(int, odpowiedz);
        QFETCH(qint64, a05);
        const QString rok = QStringLiteral("19");
        testdb::insertRow(s().Baza(), QStringLiteral("QVGRUPS"), {"ID_GRUPY", "ID_QV", "ID_VEK", "ROK", "OKRES", "OKRES2"},
                          {kGrupa, kIdQv, magazyn::kIdVek, rok, QStringLiteral("4"), 0});
        const int czlonek = rbz::Wersja(s(), kIdQv, rok, QStringLiteral("4"), true, 0, QStringLiteral("UN"));
        rbz::Wiersz(s(), QStringLiteral("QVUN"), czlonek, kIdQv, rok, QStringLiteral("4"), {"KOD", "KOLEJ", "NAZWA", "KWOTA1"},
                    {QStringLiteral("A05"), 130, QStringLiteral("sektor rządowy"), 12.5});
        Rok(rok, kGrupa);
        odp().queue(mrTak);   // a new report of the period
        odp().queue(odpowiedz);
        QVERIFY(WOknie<TfrmUN>([&](TfrmUNZ* f) {
            const QList<ZapytanieKomunikatu>& pytania = odp().asked();
            QVERIFY(pytania.size() >= 2);
            QCOMPARE(pytania[1].tekst, QStringLiteral("Czy wprowadzić w sprawozdanie sumy kwot z jednostek\r\nbudżetowych wchodzących w skład grupy?"));
            QCOMPARE(pytania[1].domyslny, int(mrNie));
            QCOMPARE(Grosze(f->ModulUNZ->MemUNZ, QStringLiteral("A05")), a05);
            QCOMPARE(Grosze(f->ModulUNZ->MemUNZ, QStringLiteral("A02")), a05);
            if (odpowiedz == mrTak)
                QCOMPARE(pytania.last().tekst,
                         QStringLiteral("Sumy kwot z jednostek budżetowych wchodzących w\r\nskład grupy zostały wprowadzone do sprawozdania."));
            QVERIFY(f->BtnSumujQV->isEnabled());
            f->RoundCombo->setCurrentIndex(1);
            QCoreApplication::processEvents();
            QVERIFY(!f->BtnSumujQV->isEnabled());
            f->RoundCombo->setCurrentIndex(0);
            QCoreApplication::processEvents();
            QVERIFY(f->BtnSumujQV->isEnabled());
        }));
        Rok(rok);
    }

    // The unit register cannot be read: the check is reported, the window keeps working without the
    // group's button instead of failing on every refresh of its buttons.
    void groupCheckFailing()
    {
        QVERIFY(WOknie<TfrmUN>([&](TfrmUNZ* f) {
            s().Baza()->exec(QStringLiteral("ALTER TABLE QVOBS RENAME TO QVOBS_ZLA"));
            odp().clear();
            bool grupa = true;
            try {
                grupa = f->CzyGrupaQV();
                f->UstawPrzyciski();
            } catch (...) {
                grupa = true;
            }
            s().Baza()->exec(QStringLiteral("ALTER TABLE QVOBS_ZLA RENAME TO QVOBS"));
            QVERIFY(!grupa);
            QVERIFY(f->BtnSumujQV->isHidden());
            QVERIFY(!odp().asked().isEmpty());
            QVERIFY(odp().asked().first().tekst.contains(QStringLiteral("TfrmUNZ.CzyGrupaQV")));
        }));
    }

    // Rb-UZ's currency columns by period: "Pozostałe waluty" and no KWOTA7 before 2013-10-01.
    void currencyColumnsByPeriod_data()
    {
        QTest::addColumn<QString>("rok");
        QTest::addColumn<bool>("kwota7");
        QTest::newRow("2012") << "12" << false;
        QTest::newRow("2013") << "13" << true;
    }
    void currencyColumnsByPeriod()
    {
        QFETCH(QString, rok);
        QFETCH(bool, kwota7);
        Rok(rok);
        QVERIFY(WOknie<TfrmUZ>([&](TfrmUNZ* f) {
            QCOMPARE(f->KolumnyKwot().contains(QStringLiteral("KWOTA7")), kwota7);
            QCOMPARE(Grosze(f->ModulUNZ->MemUNZ, QStringLiteral("B05")) >= 0, kwota7);
        }));
    }

    // Rb-UZ's pages: each stands on its first entry row, on the first typed amount; LP runs per
    // page; outside section A the first column totals columns 3 to 7 (KWOTA7 apart) and is never
    // typed; on C1 the total is the three maturity columns; the parents sum the totals.
    void pages()
    {
        Rok(QStringLiteral("13"));
        QVERIFY(WOknie<TfrmUZ>([](TfrmUNZ* o) {
            auto* f = static_cast<TfrmUZ*>(o);
            TdtmUZ* m = f->ModulStron;
            QCOMPARE(f->StronyRbU->count(), 6);
            QCOMPARE(m->MemUZ1A->RecordCount(), 16);
            QCOMPARE(m->MemUZ1B->RecordCount(), 5);
            QCOMPARE(m->MemUZ2C3->RecordCount(), 6);
            QCOMPARE(m->MemUZ1B->FieldByName(QStringLiteral("KOD")).AsString(), QStringLiteral("B03"));
            QCOMPARE(f->GridStr1B->selectedField()->FieldName(), QStringLiteral("KWOTA2"));
            QCOMPARE(m->MemUZ2C1->FieldByName(QStringLiteral("KOD")).AsString(), QStringLiteral("C103"));
            QCOMPARE(m->MemUZ2C1->FieldByName(QStringLiteral("LP")).AsInteger(), 3);
            QVERIFY(m->MemUZ2C4->Locate(QStringLiteral("KOD"), QStringLiteral("C401")));
            QCOMPARE(m->MemUZ2C4->FieldByName(QStringLiteral("LP")).AsInteger(), 1);

            db::MemTable* b = m->MemUZ1B;
            QVERIFY(b->Locate(QStringLiteral("KOD"), QStringLiteral("B03")));
            b->Edit();
            for (int i = 2; i <= 6; ++i)
                b->FieldByName(QStringLiteral("KWOTA%1").arg(i)).SetAsFloat(i - 1);
            b->FieldByName(QStringLiteral("KWOTA7")).SetAsFloat(100);
            b->Post();
            QCOMPARE(Grosze(b, QStringLiteral("B03")), 1500);
            QCOMPARE(Grosze(b, QStringLiteral("B02")), 1500);
            QCOMPARE(Grosze(b, QStringLiteral("B02"), QStringLiteral("KWOTA7")), 10000);
            QVERIFY(b->Locate(QStringLiteral("KOD"), QStringLiteral("B03")));
            QVERIFY(!f->GridStr1B->cellEditable(2, b->RecNo() - 1));
            QVERIFY(f->GridStr1B->cellEditable(3, b->RecNo() - 1));
            QVERIFY(m->MemUZ1A->Locate(QStringLiteral("KOD"), QStringLiteral("A05")));
            QVERIFY(f->GridStr1A->cellEditable(2, m->MemUZ1A->RecNo() - 1));

            // Typed on page C1 as the clerk types: three maturity columns, Enter after each.
            f->StronyRbU->setCurrentIndex(2);
            QCoreApplication::processEvents();
            QCOMPARE(f->Grid, f->GridStr2C1);
            for (const char* kwota : {"1", "2", "3,5"}) {
                QTest::keyClicks(f->Grid, QString::fromLatin1(kwota));
                Klawisz(f, Qt::Key_Return);
            }
            QCOMPARE(Grosze(m->MemUZ2C1, QStringLiteral("C103")), 650);
            QCOMPARE(Grosze(m->MemUZ2C1, QStringLiteral("C101")), 650);
            QCOMPARE(Kod(f), QStringLiteral("C104"));
            QCOMPARE(f->Grid->selectedField()->FieldName(), QStringLiteral("KWOTA2"));
        }));
    }

    // A row no page shows (code "D01") is kept aside and stored again with the pages, every row
    // with the unit's codes; after the save every page stands on its first entry row.
    void rowsOutsideThePagesKept()
    {
        Rok(QStringLiteral("13"));
        QVERIFY(WOknie<TfrmUZ>([](TfrmUNZ*) {}));
        const int idSpraw = s().Ile(QStringLiteral("SELECT MAX(IDSPRAW) FROM QVUZ"));
        s().Baza()->exec(QStringLiteral("INSERT INTO QVUZ (IDSPRAW, ID_QV, ID_VEK, ROK, KWARTAL, KOLEJ, KOD, NAZWA, KWOTA1) "
                                        "SELECT IDSPRAW, ID_QV, ID_VEK, ROK, KWARTAL, 999, 'D01', 'poza stronami', 7.5 FROM QVUZ "
                                        "WHERE IDSPRAW = ? AND KOD = 'A02'"),
                         {idSpraw});
        QVERIFY(WOknie<TfrmUZ>([](TfrmUNZ* o) {
            auto* f = static_cast<TfrmUZ*>(o);
            db::MemTable* b = f->ModulStron->MemUZ1B;
            int wierszy = 0;
            for (db::MemTable* t : f->ModulStron->Strony())
                wierszy += t->RecordCount();
            QCOMPARE(wierszy, f->ModulUNZ->MemUNZ->RecordCount() - 1);
            QVERIFY(b->Locate(QStringLiteral("KOD"), QStringLiteral("B04")));
            b->Edit();
            b->FieldByName(QStringLiteral("KWOTA2")).SetAsFloat(4);
            b->Post();
            f->ZapiszWszystko();
            QCOMPARE(b->FieldByName(QStringLiteral("KOD")).AsString(), QStringLiteral("B03"));
            QCOMPARE(f->ModulStron->MemUZ2C2->FieldByName(QStringLiteral("KOD")).AsString(), QStringLiteral("C203"));
        }));
        QCOMPARE(s().Ile(QStringLiteral("SELECT CAST(ROUND(KWOTA1 * 100, 0) AS INTEGER) FROM QVUZ WHERE KOD = 'D01' AND IDSPRAW = ?"), {idSpraw}),
                 750);
        QCOMPARE(s().Ile(QStringLiteral("SELECT CAST(ROUND(KWOTA1 * 100, 0) AS INTEGER) FROM QVUZ WHERE KOD = 'B02' AND IDSPRAW = ?"), {idSpraw}),
                 400);
        QCOMPARE(s().Ile(QStringLiteral("SELECT COUNT(*) FROM QVUZ WHERE REGON_2 IS NOT NULL AND IDSPRAW = ?"), {idSpraw}),
                 s().Ile(QStringLiteral("SELECT COUNT(*) FROM QVUZ WHERE IDSPRAW = ?"), {idSpraw}));
    }

    // Both names and their signed twins map, for every period from 2010 to 2025 as the started
    // database maps them, to templates that exist and load; Rb-UZ from 2013-10-01 to its dated layout.
    void templatesOfEveryPeriod()
    {
        wydruktest::SprawdzSzablonyOkresow(s().Baza(),
                                           {"qv_UN.frf", "qv_UN_epodpis.frf", "qv_UZ.frf", "qv_UZ_epodpis.frf"},
                                           {"qv_UN.frf", "qv_UZ.frf", "qv_frUZ2013.frf"}, 2010);
    }

    // The template of the period: Rb-UN's, Rb-UZ's before 2013-10-01 without the second currency
    // column, the dated one after with it, the e-signed ones; the position texts and the amounts
    // typed, and in thousands the whole numbers. Rb-UN hands KWOTA2 to KWOTA6 to the print as loaded.
    void printing_data()
    {
        QTest::addColumn<QString>("typ");
        QTest::addColumn<QString>("rok");
        QTest::addColumn<bool>("ePodpis");
        QTest::addColumn<QStringList>("jest");
        QTest::addColumn<QStringList>("brak");
        const QStringList un{"Rb-UN", "O STANIE NALEŻNOŚCI", "sektor rządowy", "Należności ogółem (A03+A15)", "1 234,56"};
        const QStringList uz{"Rb-UZ", "O STANIE ZOBOWIĄZAŃ", "B1 papiery wartościowe", "C1. Papiery wartościowe", "1 234,56", "15,00"};
        QTest::newRow("Rb-UN") << "UN" << "19" << false << un << QStringList{"podpisane elektronicznie", "Uwagi do sprawozdania"};
        QTest::newRow("Rb-UN signed") << "UN" << "19" << true << un + QStringList{"podpisane elektronicznie"} << QStringList{};
        QTest::newRow("Rb-UZ 2012") << "UZ" << "12" << false << uz + QStringList{"pozostałe waluty"}
                                    << QStringList{"arytmetycznej", "77,77"};
        QTest::newRow("Rb-UZ 2013") << "UZ" << "13" << false << uz + QStringList{"arytmetycznej", "77,77"} << QStringList{};
        QTest::newRow("Rb-UZ signed") << "UZ" << "19" << true << uz + QStringList{"podpisane elektronicznie", "77,77"} << QStringList{};
    }
    void printing()
    {
        QFETCH(QString, typ);
        QFETCH(QString, rok);
        QFETCH(bool, ePodpis);
        QFETCH(QStringList, jest);
        QFETCH(QStringList, brak);
        Rok(rok);
        QString tekst, tysiace;
        const auto akcja = [&](TfrmUNZ* f) {
            QString podglad;
            if (typ == QLatin1String("UN")) {
                Wpisz(f, QStringLiteral("A05"), QStringLiteral("1234,56"));
                db::MemTable* w = f->ModulUNZ->MemUNZ;
                QVERIFY(w->Locate(QStringLiteral("KOD"), QStringLiteral("A06")));
                w->Edit();
                w->FieldByName(QStringLiteral("KWOTA4")).SetAsFloat(4.5);
                w->Post();
                const auto zbiory = f->WybierzDaneWydruku();
                QCOMPARE(zbiory.size(), 1);
                QCOMPARE(Grosze(zbiory.first().second, QStringLiteral("A06"), QStringLiteral("KWOTA4")), 450);
            } else {
                auto* uz = static_cast<TfrmUZ*>(f);
                Wpisz(f, QStringLiteral("A05"), QStringLiteral("1234,56"));
                db::MemTable* b = uz->ModulStron->MemUZ1B;
                QVERIFY(b->Locate(QStringLiteral("KOD"), QStringLiteral("B03")));
                b->Edit();
                for (int i = 2; i <= 6; ++i)
                    b->FieldByName(QStringLiteral("KWOTA%1").arg(i)).SetAsFloat(i - 1);
                b->FieldByName(QStringLiteral("KWOTA7")).SetAsFloat(77.77);
                b->Post();
            }
            oknatest::ZamknijNastepneOkno(f, &podglad);
            f->Drukuj(ePodpis);
            QVERIFY(!podglad.isEmpty());
            tekst = testpdf::TekstPdf(f->frReport1());
            f->RoundCombo->setCurrentIndex(2);
            QCoreApplication::processEvents();
            oknatest::ZamknijNastepneOkno(f, &podglad);
            f->Drukuj(ePodpis);
            tysiace = testpdf::TekstPdf(f->frReport1());
        };
        if (typ == QLatin1String("UN"))
            QVERIFY(WOknie<TfrmUN>(akcja));
        else
            QVERIFY(WOknie<TfrmUZ>(akcja));
        wydruktest::SprawdzTekst(tekst, jest + QStringList{"Kwoty: w groszach"}, brak + QStringList{"EDYCJA DANYCH"});
        wydruktest::SprawdzTekst(tysiace, {"sektor rządowy", "Kwoty: zaokrąglone do tysięcy"}, {"1 234,56", "1,23", "TYLKO PODGLĄD"});
        QVERIFY(tysiace.contains(QStringLiteral(" 1\n")) || tysiace.contains(QStringLiteral("\n1\n")));
    }

    // On the first page of Rb-UZ section B's title stands clear below the last row of section A, and
    // its column heads clear below the title, in both layouts.
    void sectionsApart_data()
    {
        QTest::addColumn<QString>("rok");
        QTest::newRow("to 2013-09-30") << "12";
        QTest::newRow("from 2013-10-01") << "13";
    }
    void sectionsApart()
    {
        QFETCH(QString, rok);
        Rok(rok);
        std::vector<report::Primitive> strona;
        QVERIFY(WOknie<TfrmUZ>([&](TfrmUNZ* f) {
            QString podglad;
            oknatest::ZamknijNastepneOkno(f, &podglad);
            f->Drukuj(false);
            QVERIFY(!podglad.isEmpty());
            strona = f->frReport1().prepared().page(0).items;
        }));
        const auto tytulB = std::find_if(strona.begin(), strona.end(),
                                         [](const report::Primitive& p) { return p.text.startsWith(QStringLiteral("B. Struktura")); });
        QVERIFY(tytulB != strona.end());
        const QRectF b = tytulB->rect;
        double dolA = 0, glowkiB = 1e9;
        for (const report::Primitive& p : strona) {
            if (p.dataLine && p.rect.top() < b.top())
                dolA = std::max(dolA, p.rect.bottom());
            if (p.text == QStringLiteral("Lp.") && p.rect.top() > b.top())
                glowkiB = std::min(glowkiB, p.rect.top());
        }
        QVERIFY(dolA > 0);
        QVERIFY2(b.top() - dolA >= 1.0, qPrintable(QStringLiteral("%1 / %2").arg(dolA).arg(b.top())));
        QVERIFY2(glowkiB >= b.bottom(), qPrintable(QStringLiteral("%1 / %2").arg(b.bottom()).arg(glowkiB)));
    }

    // The remarks page prints when a row (a C4 one) has a remark and not when neither the rows nor
    // the header have one; a variable named after a code (five characters, trimmed, any case) is
    // that row's stored KWOTA1; the sum marks answer for the row of the data set the print moved.
    void printVariables()
    {
        Rok(QStringLiteral("13"));
        QString bezUwag, zUwaga;
        QVERIFY(WOknie<TfrmUZ>([&](TfrmUNZ* o) {
            auto* f = static_cast<TfrmUZ*>(o);
            Wpisz(f, QStringLiteral("A05"), QStringLiteral("12,5"));
            QString podglad;
            oknatest::ZamknijNastepneOkno(f, &podglad);
            f->Drukuj(false);
            bezUwag = testpdf::TekstPdf(f->frReport1());
            QCOMPARE(f->frReport1GetValue(QStringLiteral("a02")).toDouble(), 12.5);
            QCOMPARE(f->frReport1GetValue(QStringLiteral("A05  x")).toDouble(), 12.5);
            QCOMPARE(f->frReport1GetValue(QStringLiteral(" a05 ")).toDouble(), 12.5);
            QVERIFY(f->frReport1GetValue(QStringLiteral("XA05")).toDouble() != 12.5);
            QVERIFY(f->frReport1GetValue(QStringLiteral("ZAOKRAGLENIE")).toInt() == 0);
            db::MemTable* c4 = f->ModulStron->MemUZ2C4;
            QVERIFY(c4->Locate(QStringLiteral("KOD"), QStringLiteral("C404")));
            c4->Edit();
            c4->FieldByName(QStringLiteral("UWAGI")).SetAsString(QStringLiteral("kredyt konsorcjalny"));
            c4->Post();
            oknatest::ZamknijNastepneOkno(f, &podglad);
            f->Drukuj(false);
            zUwaga = testpdf::TekstPdf(f->frReport1());
            // After the print every page is back on its first entry row.
            QCOMPARE(c4->FieldByName(QStringLiteral("KOD")).AsString(), QStringLiteral("C403"));

            f->PrzygotujWydruk();
            db::MemTable* b = f->ModulStron->MemUZ1B;
            QVERIFY(b->Locate(QStringLiteral("KOD"), QStringLiteral("B02")));
            QVERIFY(f->frReport1GetValue(QStringLiteral("JESTBOLD")).toBool());
            QVERIFY(b->Locate(QStringLiteral("KOD"), QStringLiteral("B04")));
            QVERIFY(!f->frReport1GetValue(QStringLiteral("JESTSUMA")).toBool());
            QVERIFY(f->ModulStron->MemUZ1A->Locate(QStringLiteral("KOD"), QStringLiteral("A03")));
            QVERIFY(f->frReport1GetValue(QStringLiteral("JESTBOLD")).toBool());
        }));
        wydruktest::SprawdzTekst(bezUwag, {"12,50"}, {"Uwagi do sprawozdania"});
        wydruktest::SprawdzTekst(zUwaga, {"Uwagi do sprawozdania Rb-UZ", "kredyt konsorcjalny"}, {});
    }

    // The stored report's print table cannot be read: the clerk is told where, and the template is
    // dropped so that nothing prints.
    void printTableFailing()
    {
        Rok(QStringLiteral("13"));
        QVERIFY(WOknie<TfrmUZ>([&](TfrmUNZ* f) {
            QVERIFY(WczytajSzablonWydruku(f->frReport1(), QStringLiteral("qv_UZ.frf")));
            odp().clear();
            s().Baza()->exec(QStringLiteral("ALTER TABLE QVUZ RENAME TO QVUZ_ZLA"));
            bool drukuje = true;
            try {
                f->PrzygotujWydruk();
                drukuje = !f->frReport1().templ().isEmpty();
            } catch (...) {
            }
            s().Baza()->exec(QStringLiteral("ALTER TABLE QVUZ_ZLA RENAME TO QVUZ"));
            f->ZamknijTabeleDruk();
            QVERIFY(!drukuje);
            QVERIFY(!odp().asked().isEmpty());
            QVERIFY(odp().asked().first().tekst.contains(QStringLiteral("TfrmUNZ.OtworzTabeleDruk")));
        }));
    }

    // The workbook of the open Rb-UZ: 19 x 8, widths 80 and eight times 16, METRYKA, then the six
    // sections in page order, each its title, the grid's titles and rows; the clerk told the file.
    void workbook()
    {
        Rok(QStringLiteral("13"));
        QTemporaryDir folder;
        const QString plik = folder.filePath(QStringLiteral("uz.xlsx"));
        QVERIFY(WOknie<TfrmUZ>([&](TfrmUNZ* f) {
            Wpisz(f, QStringLiteral("A05"), QStringLiteral("12,5"));
            ScriptedFileChooser wybor({plik});
            odp().clear();
            f->Eksportdoxlsx1Click();
            QVERIFY2(oknatest::PotwierdzonoZapis(odp(), plik), qPrintable(odp().texts().join(u'\n')));
        }));
        bool ok = false;
        const QString wymiary = openpyxl::run(QStringLiteral("wb = openpyxl.load_workbook(sys.argv[1])\nws = wb.worksheets[0]\n"
                                                             "print(ws.dimensions if False else wb.worksheets[0].calculate_dimension(), "
                                                             "ws.column_dimensions['A'].width, ws.column_dimensions['I'].width)\n"),
                                              {plik}, &ok);
        QVERIFY2(ok, qPrintable(wymiary));
        QVERIFY2(wymiary.contains(QStringLiteral("80")) && wymiary.contains(QStringLiteral("16")), qPrintable(wymiary));
        const QJsonObject arkusze = oknatest::Arkusze(plik);
        QCOMPARE(arkusze.keys().size(), 1);
        QStringList teksty;
        for (const QJsonValue& w : arkusze.begin().value().toArray())
            teksty << oknatest::TekstyWiersza(w.toArray()).join(u'|');
        QCOMPARE(teksty.first(), QStringLiteral("METRYKA"));
        // Its METRYKA rows leave one cell between the label and the value.
        QCOMPARE(oknatest::KomorkiWiersza(arkusze.begin().value().toArray().at(4).toArray()),
                 (QStringList{QStringLiteral("Wersja sprawozdania "), QString(), QStringLiteral("0 - sprawozdanie pierwotne")}));
        int poprzedni = -1;
        for (const char* tytul : {" A. Zobowiązania", " B. Struktura walutowa", " C1 wg", " C2 wg", " C3 wg", " C4 wg"}) {
            int i = -1;
            for (int k = 0; k < teksty.size() && i < 0; ++k)
                if (teksty[k].startsWith(QString::fromUtf8(tytul)))
                    i = k;
            QVERIFY2(i > poprzedni, tytul);
            poprzedni = i;
        }
        QVERIFY(teksty.join(u'\n').contains(QStringLiteral("sektor rządowy|12.5")));
        QVERIFY(teksty.join(u'\n').contains(QStringLiteral("3. PLZ")));
    }

    // The workbook of every unit: sheets only for the units of the period with a report; the
    // window's own report is saved first and shown again afterwards; the clerk told the file.
    void workbookOfEveryUnit()
    {
        const QString rok = QStringLiteral("19");
        const int g = rbz::Wersja(s(), kGrupa, rok, QStringLiteral("4"), true, 0, QStringLiteral("UN"));
        rbz::Wiersz(s(), QStringLiteral("QVUN"), g, kGrupa, rok, QStringLiteral("4"), {"KOD", "KOLEJ", "NAZWA", "KWOTA1"},
                    {QStringLiteral("A05"), 130, QStringLiteral("pozycja grupy"), 7.0});
        s().DodajJednostke(90077, rok, QStringLiteral("4"), QStringLiteral("J"));
        QTemporaryDir folder;
        const QString plik = folder.filePath(QStringLiteral("wszystkie.xlsx"));
        QVERIFY(WOknie<TfrmUN>([&](TfrmUNZ* f) {
            Wpisz(f, QStringLiteral("A05"), QStringLiteral("3,25"));
            ScriptedFileChooser wybor({plik});
            odp().clear();
            f->Eksportwszystkichsprawozda1Click();
            QVERIFY2(oknatest::PotwierdzonoZapis(odp(), plik), qPrintable(odp().texts().join(u'\n')));
            QCOMPARE(f->ModulUNZ->MemUNZ->FieldByName(QStringLiteral("ID_QV")).AsInteger(), kIdQv);
            QCOMPARE(Grosze(f->ModulUNZ->MemUNZ, QStringLiteral("A05")), 325);
            QCOMPARE(Kod(f), QStringLiteral("A05"));
        }));
        QCOMPARE(s().Ile(QStringLiteral("SELECT CAST(ROUND(KWOTA1 * 100, 0) AS INTEGER) FROM QVUN WHERE ID_QV = ? AND KOD = 'A05'"), {kIdQv}),
                 325);
        const QJsonObject arkusze = oknatest::Arkusze(plik);
        QCOMPARE(arkusze.keys().size(), 2);
        QString wszystko = QString::fromUtf8(QJsonDocument(arkusze).toJson());
        QVERIFY(wszystko.contains(QStringLiteral("pozycja grupy")));
    }

    // "Zamykanie sprawozdań" without "Modyfikacja" still approves an open version while no page takes
    // typing; the buffer view hides "Korekta", "Zatwierdź", "Usuń" and "Sumuj QV" and types nothing;
    // deleting the only version closes the window.
    void rightsBufferAndDelete()
    {
        Rok(QStringLiteral("13"));
        QVERIFY(WOknie<TfrmUZ>([](TfrmUNZ*) {}));
        s().Baza()->exec(QStringLiteral("DELETE FROM RIGHTS WHERE Opcja = 'Modyfikacja'"));
        QVERIFY(WOknie<TfrmUZ>([](TfrmUNZ* f) {
            QVERIFY(!f->MozeModyfikowac);
            QVERIFY(f->Przyciski->BtnZakoncz->isEnabled());
            for (ui::DataGrid* g : f->Gridy())
                QVERIFY2(!g->cellEditable(3, 2), qPrintable(g->objectName()));
        }));
        s().Baza()->exec(QStringLiteral("INSERT INTO RIGHTS (UserID, Grupa, Opcja, Val1, Operator) VALUES ('U1', 'Uprawnienia', "
                                        "'Modyfikacja', 'Tak', 'ADM')"));
        bool zamkniete = false;
        const int idSpraw = s().Ile(QStringLiteral("SELECT MAX(IDSPRAW) FROM QVSPRAWOZD WHERE TYPSPR = 'UZ'"));
        QVERIFY(WOknie<TfrmUZ>([&](TfrmUNZ* f) {
            QVERIFY(static_cast<TfrmUZ*>(f)->GridStr1B->cellEditable(3, 1));
            f->TrybBufora = true;
            f->OdswiezWidok();
            for (QWidget* b : std::initializer_list<QWidget*>{f->Przyciski->BtnKor, f->Przyciski->BtnZakoncz, f->Przyciski->btnUsunSpr,
                                                             static_cast<QWidget*>(f->BtnSumujQV)})
                QVERIFY2(b->isHidden(), qPrintable(b->objectName()));
            for (ui::DataGrid* g : f->Gridy())
                QVERIFY2(!g->cellEditable(3, 1), qPrintable(g->objectName()));
            f->TrybBufora = false;
            f->OdswiezWidok();
            odp().setDefaultAnswer(mrTak);
            f->UsunSprawozdanie();
            QCoreApplication::processEvents();
            zamkniete = !f->isVisible();
        }));
        QVERIFY(zamkniete);
        QCOMPARE(s().Ile(QStringLiteral("SELECT COUNT(*) FROM QVSPRAWOZD WHERE IDSPRAW = ?"), {idSpraw}), 0);
        QCOMPARE(s().Ile(QStringLiteral("SELECT COUNT(*) FROM QVUZ WHERE IDSPRAW = ?"), {idSpraw}), 0);
    }
};

} // namespace rbuzformtest

using rbuzformtest::TestRbuzForm;
TERAVO_TEST_MAIN(TestRbuzForm, Widgets);
#include "tst_rbuz_form.moc"
