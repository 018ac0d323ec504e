// The Rb-50 window over stored reports: the sections a kind of unit sees, the chapters' control
// numbers and sums, what a save writes (and what a failure leaves), manual sums, the group report
// rebuilt from its members and the report read from an archive.

#include "TestMain.h"
#include "TekstPdf.h"
#include "OknaTestowe.h"
#include "NaglowkiNadKolumnami.h"
#include "OdmowaZapisu.h"
#include "ScriptedFileChooser.h"
#include "../platform/xlsx/Openpyxl.h"
#include "Rb30Testowe.h"

#include "reports/rb3x/RejestracjaRb3x.h"
#include "reports/rb3x/dmSprawQV_RB.h"
#include "reports/rb3x/rb50/FrmInpRB50QV.h"
#include "reports/rb3x/rb50/SekcjeRB50.h"
#include "reports/rb3x/rb50/WydrukRB50.h"

#include "framework/printing/SzablonyWydrukow.h"
#include "schema/creation/DaneStartowe.h"

#include "platform/db/datasets/SqlQuery.h"
#include "platform/report/Report.h"
#include "platform/report/Template.h"

#include "platform/db/datasets/MemTable.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/FieldBinders.h"
#include "platform/ui/LookupList.h"

#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTabBar>
#include <QTest>
#include <QTimer>

namespace rb50formtest {

using magazyn::kIdQv;
using magazyn::kIdVek;

const QString kCzesc = QStringLiteral("85");

void UstawMemMain(magazyn::Stanowisko& s, const char* pole, const QVariant& wartosc)
{
    db::MemTable* m = s.modul->MemMain();
    m->Edit();
    m->FieldByName(QString::fromLatin1(pole)).SetValue(wartosc);
    m->Post();
}

// A stored Rb-50 row of a version.
void Wiersz(magazyn::Stanowisko& s, int idSpraw, int idQv, const QString& rok, const QString& okres, const QString& kod,
            double kw1, double kw2, const QString& czesc = kCzesc)
{
    // kod: "STATUS SYMBOL KODN DZIAL ROZDZIAL PAR PAR4", fields by blanks ("-" an empty PAR4)
    const QStringList k = kod.split(u' ');
    testdb::insertRow(s.Baza(), QStringLiteral("QVRB50"),
                      {"IDSPRAW", "ID_QV", "ID_VEK", "ROK", "KWARTAL", "CZESC", "STATUS", "SYMBOL", "KODN", "KOD", "DZIAL", "ROZDZIAL",
                       "PAR", "PAR4", "KW1", "KW2"},
                      {idSpraw, idQv, kIdVek, rok, okres, czesc, k[0], k[1], k[2], QStringLiteral("x"), k[3], k[4], k[5],
                       k[6] == QLatin1String("-") ? QVariant() : QVariant(k[6]), kw1, kw2});
}

// The unit's Rb-50 of budget part 85 in a period, for a supervising unit of a kind.
struct OknoRB50 : oknatest::StanowiskoOkna {
    QString rok, okres;
    int podtyp = 0;
    int idSpraw = 0;

    explicit OknoRB50(const QString& engine, const QString& typVek = QStringLiteral("G"), const QString& r = QStringLiteral("11"),
                      const QString& o = QStringLiteral("1"), const QString& autoSum = QStringLiteral("T"))
        : StanowiskoOkna(engine, QStringLiteral("RB50")), rok(r), okres(o)
    {
        if (rok != QLatin1String("11") || okres != QLatin1String("1"))
            oknatest::UstawOkres(s, rok, okres);
        UstawMemMain(s, "TYPVEK", typVek);
        podtyp = rb30::Plan(s, kIdQv, rok, okres, 0, kCzesc, QStringLiteral("750"), QStringLiteral("75023"), QStringLiteral("RB50"));
        idSpraw = rb30::Wersja(s, kIdQv, rok, okres, podtyp, true, 0, QStringLiteral("RB50"));
        s.Baza()->exec(QStringLiteral("UPDATE QVSPRAWOZD SET AUTOSUM = ? WHERE IDSPRAW = ?"), {autoSum, idSpraw});
    }
    void Dodaj(const char* kod, double kw1, double kw2) { Wiersz(s, idSpraw, kIdQv, rok, okres, QString::fromLatin1(kod), kw1, kw2); }
    bool WOknie(const std::function<void(TfrmInpRB50QV*)>& akcja)
    {
        const int p = podtyp;
        return oknatest::WOknie<TfrmInpRB50QV>(akcja, [p] { OtworzInpRB50(false, p, 0); });
    }
    // Opens, runs `akcja`, closes as the clerk does ("&Zamknij": the final save).
    bool ZamknijPo(const std::function<void(TfrmInpRB50QV*)>& akcja, bool* otwarte = nullptr)
    {
        return WOknie([&](TfrmInpRB50QV* f) {
            akcja(f);
            f->accept();
            if (otwarte)
                *otwarte = f->isVisible();
        });
    }
    // The stored rows in the order written: "STATUS SYMBOL KODN DZIAL ROZDZIAL PAR PAR4 KW1 KW2".
    QStringList Zapisane(int id = 0) const
    {
        return testdb::rows(s.Baza(),
                            QStringLiteral("SELECT STATUS, SYMBOL, KODN, DZIAL, ROZDZIAL, PAR, PAR4, KW1, KW2 FROM QVRB50 WHERE IDSPRAW = ? "
                                           "ORDER BY IDD"),
                            {id ? id : idSpraw});
    }
};

// The control row of the current position row's chapter: "PAR KW1 KW2 | APAR AKW1 AKW2".
QString Kontrolny(TfrmInpRB50QV* f)
{
    db::MemTable* t = f->InpRB50SUM;
    if (t->IsEmpty())
        return QStringLiteral("brak");
    auto p = [t](const char* n) { return t->FieldByName(QString::fromLatin1(n)).AsString().trimmed(); };
    return QStringLiteral("%1 %2 %3 | %4 %5 %6").arg(p("PAR"), p("KW1"), p("KW2"), p("APAR"), p("AKW1"), p("AKW2"));
}

QStringList WidoczneZakladki(QTabBar* t)
{
    QStringList z;
    for (int i = 0; i < t->count(); ++i)
        if (t->isTabVisible(i))
            z << t->tabText(i);
    return z;
}

class TestRb50Form : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { ZarejestrujRb3x(); }

    // Which tabs each kind of supervising unit sees and which one is active; the A and B tabs have
    // no plan column; a union gets no form, no message, and the modules are let go.
    void sections_data()
    {
        QTest::addColumn<QString>("rodzaj");
        QTest::addColumn<int>("zakladek");
        QTest::addColumn<QString>("aktywna");
        QTest::newRow("G") << "G" << 4 << "3. Gmina - dochody";
        QTest::newRow("M") << "M" << 8 << "1. Powiat - dochody";
        QTest::newRow("P") << "P" << 4 << "1. Powiat - dochody";
        QTest::newRow("W") << "W" << 4 << "5. Województwo - dochody";
        QTest::newRow("Z") << "Z" << 0 << "";
    }
    void sections()
    {
        QFETCH(QString, rodzaj);
        QFETCH(int, zakladek);
        QFETCH(QString, aktywna);
        OknoRB50 o(QStringLiteral("sqlite"), rodzaj);
        if (zakladek == 0) {
            // No window waits for an action here: any modal one that showed is closed and counted.
            bool pokazane = false;
            QTimer::singleShot(0, [&pokazane] {
                if (QWidget* w = QApplication::activeModalWidget()) {
                    pokazane = true;
                    w->close();
                }
            });
            OtworzInpRB50(false, o.podtyp, 0);
            QCoreApplication::processEvents();
            QVERIFY(!pokazane);
            QVERIFY(o.Komunikaty().isEmpty());
            QVERIFY(!dtmSprawQV_RB);
            return;
        }
        o.s.Baza()->exec(QStringLiteral("UPDATE QVSPRAWPLAN SET VAL3 = (SELECT CZB_ID FROM S_CZESCIB WHERE CZESCBUDZET = '85/02') "
                                        "WHERE TYPSPR = 'RB50'"));
        QStringList widoczne, naglowki;
        QString biezaca, tytul;
        bool planA = true, sumaPlanuA = true, planD = false;
        const bool pokazane = o.WOknie([&](TfrmInpRB50QV* f) {
            widoczne = WidoczneZakladki(f->PCtrl);
            biezaca = f->PCtrl->tabText(f->PCtrl->currentIndex());
            tytul = f->windowTitle();
            planD = f->GridPD->column(5).visible;
            naglowki << oknatest::NaglowkiPonadKolumnami(f, f->GridPD);
            const int a = rodzaj == QLatin1String("W") ? 10 : rodzaj == QLatin1String("G") ? 8 : 6;
            f->PCtrl->setCurrentIndex(a);
            QCoreApplication::processEvents();
            planA = f->GridPD->column(5).visible;
            sumaPlanuA = f->Ed_AKW1->isVisibleTo(f);
            // Without the plan column its heading goes too; a widened column moves the rest.
            naglowki << oknatest::NaglowkiPonadKolumnami(f, f->GridPD);
            f->GridPD->setColumnWidthPx(2, 120);
            naglowki << oknatest::NaglowkiPonadKolumnami(f, f->GridPD);
        });
        QVERIFY(pokazane);
        QVERIFY2(naglowki.isEmpty(), qPrintable(naglowki.join(u'\n')));
        // The caption names the budget part after the first showing too.
        QCOMPARE(tytul, QStringLiteral("Rb-50 - 85/02 Województwo dolnośląskie"));
        QCOMPARE(widoczne.size(), zakladek);
        QCOMPARE(biezaca, aktywna);
        QVERIFY(planD);
        QVERIFY(!planA);
        QVERIFY(!sumaPlanuA);
    }

    // The control number: DZIAL + ROZDZIAL + the rows' paragraphs, with the fourth digit where it
    // counts; an income row before "04" shows PAR4 "0" and is stored without it.
    void controlNumber_data()
    {
        QTest::addColumn<QString>("rok");
        QTest::addColumn<int>("strona");
        QTest::addColumn<QStringList>("wiersze");
        QTest::addColumn<QString>("kontrolny");
        QTest::addColumn<QString>("czwarta");
        QTest::newRow("expenditure 010/01010") << "11" << 3 << QStringList{"0 W G 010 01010 421 0", "0 W G 010 01010 430 0"}
                                               << "9530 0.3 3.3 | 9530 0.3 3.3" << "0";
        QTest::newRow("income from 04") << "11" << 2 << QStringList{"0 D G 756 75621 001 0", "0 D G 756 75621 002 1"}
                                        << "76408 0.3 3.3 | 76408 0.3 3.3" << "0";
        QTest::newRow("income before 04") << "03" << 2 << QStringList{"0 D G 756 75621 001 -", "0 D G 756 75621 002 -"}
                                          << "76380 0.3 3.3 | 76380 0.3 3.3" << "0";
    }
    void controlNumber()
    {
        QFETCH(QString, rok);
        QFETCH(int, strona);
        QFETCH(QStringList, wiersze);
        QFETCH(QString, kontrolny);
        QFETCH(QString, czwarta);
        OknoRB50 o(QStringLiteral("sqlite"), QStringLiteral("G"), rok, QStringLiteral("4"));
        // 0,10 + 0,20 and 1,10 + 2,20 added exactly.
        o.Dodaj(qPrintable(wiersze[0]), 0.1, 1.1);
        o.Dodaj(qPrintable(wiersze[1]), 0.2, 2.2);
        QString wynik, par4;
        QVERIFY(o.ZamknijPo([&](TfrmInpRB50QV* f) {
            f->PCtrl->setCurrentIndex(strona);
            QCoreApplication::processEvents();
            f->InpRB50->First();
            wynik = Kontrolny(f);
            par4 = f->InpRB50->FieldByName(QStringLiteral("PAR4")).AsString();
            f->UstawZmiany(true);
        }));
        QCOMPARE(wynik, kontrolny);
        QCOMPARE(par4, czwarta);
        const QStringList z = o.Zapisane();
        QCOMPARE(z.size(), 3);
        QCOMPARE(z[0].section(u'/', 0, 0), QStringLiteral("1"));
        QCOMPARE(z[0].section(u'/', 5, 5), kontrolny.section(u' ', 0, 0));
        QCOMPARE(z[1].section(u'/', 6, 6), rok == QLatin1String("03") ? QStringLiteral("null") : QStringLiteral("0"));
    }

    // A row posted on a tab: the fourth digit is asked for on the W tabs, and everywhere from "04";
    // an unknown chapter and a repeated classification are refused with their messages.
    void rowChecks_data()
    {
        QTest::addColumn<QString>("rok");
        QTest::addColumn<int>("strona");
        QTest::addColumn<QString>("wiersz");   // DZIAL ROZDZIAL PAR PAR4 ("-" empty)
        QTest::addColumn<QString>("komunikat");
        const QString niepelne = QStringLiteral("Niepełne dane\r- błędna podziałka klasyfikacyjna -\rpopraw");
        QTest::newRow("A before 04, no fourth digit") << "03" << 8 << "801 80101 430 -" << "";
        QTest::newRow("W before 04, no fourth digit") << "03" << 3 << "801 80101 430 -" << niepelne;
        QTest::newRow("A from 04, no fourth digit") << "11" << 8 << "801 80101 430 -" << niepelne;
        QTest::newRow("W from 04") << "11" << 3 << "801 80101 430 0" << "";
        QTest::newRow("chapter of another division") << "11" << 3 << "801 75621 430 0" << niepelne;
        QTest::newRow("repeated") << "11" << 3 << "010 01095 430 0" << "Taka klasyfikacja budżetowa już jest wprowadzona!";
    }
    void rowChecks()
    {
        QFETCH(QString, rok);
        QFETCH(int, strona);
        QFETCH(QString, wiersz);
        QFETCH(QString, komunikat);
        OknoRB50 o(QStringLiteral("sqlite"), QStringLiteral("G"), rok, QStringLiteral("4"));
        o.Dodaj("0 W G 010 01095 430 0", 1, 1);
        int przed = 0, po = 0;
        QVERIFY(o.WOknie([&](TfrmInpRB50QV* f) {
            f->PCtrl->setCurrentIndex(strona);
            QCoreApplication::processEvents();
            przed = f->InpRB50->RecordCount();
            o.odp.clear();
            const QStringList k = wiersz.split(u' ');
            f->InpRB50->Append();
            const char* pola[] = {"DZIAL", "ROZDZIAL", "PAR", "PAR4"};
            for (int i = 0; i < 4; ++i)
                f->InpRB50->FieldByName(QString::fromLatin1(pola[i])).SetValue(k[i] == QLatin1String("-") ? QVariant() : QVariant(k[i]));
            f->GridPD->setSelectedIndex(6);
            try {
                f->InpRB50->Post();
            } catch (...) {
            }
            po = f->InpRB50->RecordCount();
        }));
        QCOMPARE(o.Komunikaty().join(u'|'), komunikat);
        QCOMPARE(po - przed, komunikat.isEmpty() ? 1 : 0);
    }

    // Leaving a paragraph column pads it to three digits; four digits are never a paragraph (Escape
    // in the list gives the typed text back); a tab
    // changed during an edit asks, No drops the edit; leaving the grid on a bad row offers to remove it.
    void columnAndTabQuestions()
    {
        OknoRB50 o(QStringLiteral("sqlite"));
        o.Dodaj("0 D G 756 75621 001 0", 1, 1);
        QString paragraf, zaDlugi, poEsc;
        int zakladka = -1, wierszy = -1;
        QVERIFY(o.WOknie([&](TfrmInpRB50QV* f) {
            QCoreApplication::processEvents();
            f->InpRB50->First();
            f->GridPD->setSelectedIndex(3);
            f->InpRB50->Edit();
            f->InpRB50->FieldByName(QStringLiteral("PAR")).SetAsString(QStringLiteral("21"));
            f->GridPDColExit();
            paragraf = f->InpRB50->FieldByName(QStringLiteral("PAR")).AsString();
            f->RXLook1->hide();
            f->InpRB50->FieldByName(QStringLiteral("PAR")).SetAsString(QStringLiteral("4210"));
            f->GridPDColExit();
            zaDlugi = f->InpRB50->FieldByName(QStringLiteral("PAR")).AsString();
            int esc = Qt::Key_Escape;
            f->RXLook1KeyDown(esc);
            poEsc = f->InpRB50->FieldByName(QStringLiteral("PAR")).AsString();
            o.odp.queue(mrNie);
            f->PCtrl->setCurrentIndex(3);
            QCoreApplication::processEvents();
            zakladka = f->PCtrl->currentIndex();
            f->InpRB50->Append();
            f->InpRB50->FieldByName(QStringLiteral("DZIAL")).SetAsString(QStringLiteral("999"));
            o.odp.queue(mrOK);
            f->GridPDExit();
            wierszy = f->InpRB50->RecordCount();
        }));
        QCOMPARE(paragraf, QStringLiteral("021"));
        QVERIFY(zaDlugi != QLatin1String("4210"));
        QCOMPARE(poEsc, QStringLiteral("4210"));
        QCOMPARE(zakladka, 3);
        QCOMPARE(wierszy, 0);
        const QStringList k = o.Komunikaty();
        QVERIFY(k.contains(QStringLiteral("Nie ma takiej podziałki klasyfikacyjnej.")));
        QVERIFY(k.contains(QStringLiteral("Nie zakończyłeś edycji pozycji sprawozdania.\rCzy chcesz zapamiętać pozycję, którą właśnie "
                                          "poprawiałeś?")));
        QVERIFY(k.contains(QStringLiteral("Na bieżącej pozycji sprawozdania niepoprawna podziałka klasyfikacji budżetowej.\rCzy chcesz "
                                          "usunąć tą pozycję?")));
    }

    // Each chapter's control row once, directly before its rows; a control row without rows is
    // dropped; sorting by paragraph changes nothing written; a refused insert after the delete
    // leaves every stored row and keeps the window open.
    void saving_data() { testdb::addEngineRows(); }
    void saving()
    {
        QFETCH(QString, engine);
        TESTDB_SKIP_UNAVAILABLE(engine);
        OknoRB50 o(engine);
        o.Dodaj("0 W G 801 80101 430 0", 0, 5);
        o.Dodaj("0 W G 010 01010 421 0", 1, 2);
        o.Dodaj("1 W G 600 60016 1 -", 9, 9);
        o.Dodaj("0 D G 756 75621 001 0", 3, 4);
        QVERIFY(o.ZamknijPo([](TfrmInpRB50QV* f) {
            f->PCtrl->setCurrentIndex(3);
            QCoreApplication::processEvents();
            f->BtnSortPClick();
            f->UstawZmiany(true);
        }));
        const QStringList oczekiwane{"1/D/G/756/75621/76387/null/3/4", "0/D/G/756/75621/001/0/3/4",
                                     "1/W/G/010/01010/5230/null/1/2",  "0/W/G/010/01010/421/0/1/2",
                                     "1/W/G/801/80101/85202/null/0/5", "0/W/G/801/80101/430/0/0/5"};
        QCOMPARE(o.Zapisane(), oczekiwane);

        odmowa::OdmowWstawiania(o.s.Baza(), QStringLiteral("QVRB50"));
        bool otwarte = false;
        QVERIFY(o.ZamknijPo(
            [](TfrmInpRB50QV* f) {
                f->InpRB50->First();
                f->InpRB50->Edit();
                f->InpRB50->FieldByName(QStringLiteral("KW2")).SetAsFloat(77);
                f->InpRB50->Post();
            },
            &otwarte));
        QVERIFY(otwarte);
        QCOMPARE(o.Zapisane(), oczekiwane);
        o.s.Baza()->exec(QStringLiteral("DROP TRIGGER T_ODMOWA"));
    }

    // Rows and sections are told apart by all their codes: chapter "7|5" with section "0" and
    // chapter "7" with section "5|0" are two sections, each row written after its own sum row.
    void rowsKeptApartByAllCodes()
    {
        OknoRB50 o(QStringLiteral("sqlite"));
        o.Dodaj("0 W G 7|5 0 430 0", 1, 2);
        o.Dodaj("0 W G 7 5|0 430 0", 3, 4);
        QVERIFY(o.ZamknijPo([](TfrmInpRB50QV* f) { f->UstawZmiany(true); }));
        const QStringList zapisane = o.Zapisane();
        QCOMPARE(zapisane.size(), 4);
        QVERIFY2(zapisane[0].startsWith(QLatin1String("1/W/G/7/5|0/")) && zapisane[1] == QLatin1String("0/W/G/7/5|0/430/0/3/4") &&
                     zapisane[2].startsWith(QLatin1String("1/W/G/7|5/0/")) && zapisane[3] == QLatin1String("0/W/G/7|5/0/430/0/1/2"),
                 qPrintable(zapisane.join(u' ')));
    }

    // Manual sums: typed figures survive every recomputation beside the computed ones; switching
    // to automatic asks, No keeps manual mode, Yes puts the computed figures in.
    void manualSums()
    {
        // A city with county rights: with TERAVO_ZRZUTY naming a folder the window's picture is saved there.
        OknoRB50 o(QStringLiteral("sqlite"), QStringLiteral("M"), QStringLiteral("11"), QStringLiteral("1"), QStringLiteral("N"));
        o.Dodaj("1 W G 010 01010 111 -", 7, 8);
        o.Dodaj("0 W G 010 01010 421 0", 1, 2);
        o.Dodaj("0 W G 010 01010 430 0", 3.5, 4.25);
        QString poOtwarciu, poPrzeliczeniu, poOdmowie, poZgodzie, poKopii;
        bool reczne = false, panel = false, recznePoOdmowie = false;
        double wpisana = 0;
        QVERIFY(o.WOknie([&](TfrmInpRB50QV* f) {
            f->PCtrl->setCurrentIndex(3);
            QCoreApplication::processEvents();
            reczne = f->RxSwitch1->isChecked();
            panel = f->Panel6->isVisibleTo(f);
            if (const QString katalog = qEnvironmentVariable("TERAVO_ZRZUTY"); !katalog.isEmpty()) {
                f->resize(1100, 720);
                QCoreApplication::processEvents();
                f->grab().save(katalog + QStringLiteral("/76-rb50-miasto-reczne.png"));
            }
            f->InpRB50->First();
            poOtwarciu = Kontrolny(f);
            f->LiczSumy(false);
            poPrzeliczeniu = Kontrolny(f);
            o.odp.queue(mrNie);
            f->RxSwitch1->setChecked(false);
            recznePoOdmowie = f->RxSwitch1->isChecked();
            poOdmowie = Kontrolny(f);
            f->RxSpeedButton2Click();
            poKopii = Kontrolny(f);
            f->InpRB50SUM->Edit();
            f->InpRB50SUM->FieldByName(QStringLiteral("PAR")).SetAsString(QStringLiteral("5"));
            f->InpRB50SUM->Post();
            o.odp.queue(mrTak);
            f->RxSwitch1->setChecked(false);
            poZgodzie = Kontrolny(f);
            f->EdSum_R1->setText(QString());
            QTest::keyClicks(f->EdSum_R1, QStringLiteral("12.5"));
            f->EdSum_R1->commit();
            wpisana = f->InpRB50SUM->FieldByName(QStringLiteral("KW1")).AsFloat();
        }));
        QCOMPARE(wpisana, 12.5);
        QVERIFY(reczne);
        QVERIFY(panel);
        QCOMPARE(poOtwarciu, QStringLiteral("111 7 8 | 9530 4.5 6.25"));
        QCOMPARE(poPrzeliczeniu, poOtwarciu);
        QVERIFY(recznePoOdmowie);
        QCOMPARE(poOdmowie, poOtwarciu);
        QCOMPARE(poKopii, QStringLiteral("9530 4.5 6.25 | 9530 4.5 6.25"));
        QCOMPARE(poZgodzie, QStringLiteral("9530 4.5 6.25 | 9530 4.5 6.25"));
        QVERIFY(o.Komunikaty().contains(QStringLiteral("Przełączenie sumowania w tryb automatyczny\rspowoduje, że wszystkie sumy "
                                                      "wprowadzone ręcznie,\rzostaną zastąpione wyliczonymi automatycznie.\rCzy "
                                                      "chcesz kontynuować ?")));
    }

    // The open group report is rebuilt from its members' current rows of its part at every opening,
    // with the counts; members without reports give no rows; an approved one is left as stored.
    void groupReport_data() { testdb::addEngineRows(); }
    void groupReport()
    {
        QFETCH(QString, engine);
        TESTDB_SKIP_UNAVAILABLE(engine);
        constexpr int kGrupa = 90001;
        OknoRB50 o(engine);
        o.s.DodajJednostke(kGrupa, o.rok, o.okres, QStringLiteral("G"));
        UstawMemMain(o.s, "ID_QV", kGrupa);
        const int podtyp = rb30::Plan(o.s, kGrupa, o.rok, o.okres, 0, kCzesc, QStringLiteral("750"), QStringLiteral("75023"),
                                      QStringLiteral("RB50"));
        const int grupa = rb30::Wersja(o.s, kGrupa, o.rok, o.okres, podtyp, true, 0, QStringLiteral("RB50"));
        Wiersz(o.s, grupa, kGrupa, o.rok, o.okres, QStringLiteral("0 W G 900 90001 430 0"), 1, 1);
        for (int id : {11, 12, 13}) {
            o.s.DodajJednostke(id, o.rok, o.okres);
            o.s.Baza()->exec(QStringLiteral("INSERT INTO QVGRUPS (ID_GRUPY, ID_QV, ROK, OKRES, OKRES2, ID_VEK) VALUES (?, ?, ?, ?, 0, ?)"),
                             {kGrupa, id, o.rok, o.okres, kIdVek});
        }
        auto otworz = [&] {
            return oknatest::WOknie<TfrmInpRB50QV>([](TfrmInpRB50QV*) {}, [podtyp] { OtworzInpRB50(false, podtyp, 0); });
        };
        QVERIFY(otworz());
        QCOMPARE(o.Zapisane(grupa), QStringList());
        QVERIFY(o.Komunikaty().contains(QStringLiteral("Ilość sprawozdań - 3, brakujących - 3, nie zakończonych - 0")));

        // 11 approved, 12 open, 13 without a report; a row of another part does not count.
        for (int id : {11, 12}) {
            const int p = rb30::Plan(o.s, id, o.rok, o.okres, 0, kCzesc, QStringLiteral("750"), QStringLiteral("75023"), QStringLiteral("RB50"));
            const int v = rb30::Wersja(o.s, id, o.rok, o.okres, p, true, 0, QStringLiteral("RB50"));
            Wiersz(o.s, v, id, o.rok, o.okres, QStringLiteral("1 W G 010 01010 5230 -"), 9, 9);
            Wiersz(o.s, v, id, o.rok, o.okres, QStringLiteral("0 W G 010 01010 421 0"), 0.1, 1.1);
            Wiersz(o.s, v, id, o.rok, o.okres, QStringLiteral("0 W G 010 01010 430 0"), 1, 1, QStringLiteral("99"));
            if (id == 11)
                o.s.Baza()->exec(QStringLiteral("UPDATE QVSPRAWOZD SET DATAZAK = ? WHERE IDSPRAW = ?"), {QDate(2011, 4, 20), v});
        }
        o.odp.clear();
        QVERIFY(otworz());
        // The control rows are the form's to compute; the rebuild writes the position rows.
        QCOMPARE(o.Zapisane(grupa), QStringList{"0/W/G/010/01010/421/0/0.2/2.2"});
        QVERIFY(o.Komunikaty().contains(QStringLiteral("Ilość sprawozdań - 3, brakujących - 1, nie zakończonych - 1")));

        // A rebuild whose inserts are refused after its delete leaves the stored rows.
        const QStringList przed = o.Zapisane(grupa);
        odmowa::OdmowWstawiania(o.s.Baza(), QStringLiteral("QVRB50"));
        QVERIFY(otworz());
        QCOMPARE(o.Zapisane(grupa), przed);
        o.s.Baza()->exec(QStringLiteral("DROP TRIGGER T_ODMOWA"));
        if (o.s.serwer)
            o.s.Baza()->exec(QStringLiteral("DROP EXCEPTION E_ODMOWA"));

        o.s.Baza()->exec(QStringLiteral("UPDATE QVSPRAWOZD SET DATAZAK = ? WHERE IDSPRAW = ?"), {QDate(2011, 4, 21), grupa});
        o.s.Baza()->exec(QStringLiteral("DELETE FROM QVRB50 WHERE IDSPRAW = ?"), {grupa});
        o.odp.clear();
        QVERIFY(otworz());
        QCOMPARE(o.Zapisane(grupa), QStringList());
        QVERIFY(!o.Komunikaty().join(u'|').contains(QStringLiteral("Ilość sprawozdań")));
    }

    // A report read from an archive and still in the import buffer is recomputed on screen only:
    // neither QVRB50 nor the buffer's tables change.
    void importedFromBuffer()
    {
        OknoRB50 o(QStringLiteral("sqlite"));
        db::Connection* bufor = o.s.Bufor({"BUF_QVSPRAWOZD", "BUF_QVSPRAWPLAN", "BUF_QVRB50", "BUF_QVUWAGI", "BUF_QVBLEDY",
                                           "BUF_QVSPRAWOZDPARAMS"});
        bufor->exec(QStringLiteral("INSERT INTO BUF_QVSPRAWPLAN (PODTYP, ID_VEK, ID_QV, ROK, KWARTAL, OKRES2, TYPSPR, VAL1, IVAL4, BUF_ID) "
                                   "VALUES (800, ?, ?, '11', '1', 0, 'RB50', '85', 0, 7)"),
                    {kIdVek, kIdQv});
        bufor->exec(QStringLiteral("INSERT INTO BUF_QVSPRAWOZD (IDSPRAW, ID_QV, ID_VEK, ROK, OKRES, OKRES2, TYPSPR, PODTYP, CZAST, WERSJA, "
                                   "AUTOSUM, ZRODLODAN, BUF_ID) VALUES (900, ?, ?, '11', '1', 0, 'RB50', 800, 0, 0, 'N', 'X', 7)"),
                    {kIdQv, kIdVek});
        for (const auto& [idd, status, par, par4] : {std::tuple{1, "1", "111", ""}, std::tuple{2, "0", "421", "0"}})
            bufor->exec(QStringLiteral("INSERT INTO BUF_QVRB50 (IDSPRAW, IDD, SYMBOL, KODN, DZIAL, ROZDZIAL, STATUS, PAR, PAR4, KW1, KW2, BUF_ID) "
                                       "VALUES (900, ?, 'W', 'G', '010', '01010', ?, ?, ?, 1, 2, 7)"),
                        {idd, QString::fromLatin1(status), QString::fromLatin1(par), QString::fromLatin1(par4)});
        const QByteArray przed = testdb::tableDigest(bufor, QStringLiteral("BUF_QVRB50"));
        QString kontrolny;
        QVERIFY(oknatest::WOknie<TfrmInpRB50QV>(
            [&](TfrmInpRB50QV* f) {
                f->PCtrl->setCurrentIndex(3);
                QCoreApplication::processEvents();
                f->InpRB50->First();
                kontrolny = Kontrolny(f);
                f->accept();
            },
            [] { OtworzInpRB50(true, 800, 7); }));
        QCOMPARE(kontrolny, QStringLiteral("5230 1 2 | 5230 1 2"));
        QCOMPARE(testdb::tableDigest(bufor, QStringLiteral("BUF_QVRB50")), przed);
        QCOMPARE(o.s.Ile(QStringLiteral("SELECT COUNT(*) FROM QVRB50")), 0);
    }

    // A correction of an approved report in manual mode keeps the manual mode and its typed figures.
    void correctionKeepsMode()
    {
        OknoRB50 o(QStringLiteral("sqlite"), QStringLiteral("G"), QStringLiteral("11"), QStringLiteral("1"), QStringLiteral("N"));
        o.Dodaj("1 W G 010 01010 111 -", 7, 8);
        o.Dodaj("0 W G 010 01010 421 0", 1, 2);
        o.s.Baza()->exec(QStringLiteral("UPDATE QVSPRAWOZD SET DATAZAK = ? WHERE IDSPRAW = ?"), {QDate(2011, 4, 20), o.idSpraw});
        bool reczne = false;
        QString kontrolny;
        QVERIFY(o.ZamknijPo([&](TfrmInpRB50QV* f) {
            f->BtnKorClick();
            reczne = f->RxSwitch1->isChecked() && !f->AutoSumaNaglowka();
            f->PCtrl->setCurrentIndex(3);
            QCoreApplication::processEvents();
            kontrolny = Kontrolny(f);
        }));
        QVERIFY2(o.s.Ile(QStringLiteral("SELECT COUNT(*) FROM QVSPRAWOZD WHERE TYPSPR = 'RB50' AND WERSJA = 1 AND AUTOSUM = 'N'")) == 1,
                 qPrintable(o.Komunikaty().join(u'|')));
        QVERIFY(reczne);
        QCOMPARE(kontrolny, QStringLiteral("111 7 8 | 5230 1 2"));
    }

    // "Weryfikacja" records the base rules' errors: a division outside the dictionary, a typed control
    // number that is not its chapter's (its right sums are no error), a chapter's control row of zeros.
    void verification_data() { testdb::addEngineRows(); }
    void verification()
    {
        QFETCH(QString, engine);
        TESTDB_SKIP_UNAVAILABLE(engine);
        OknoRB50 o(engine, QStringLiteral("G"), QStringLiteral("11"), QStringLiteral("1"), QStringLiteral("N"));
        o.Dodaj("1 W G 010 01095 111 -", 1, 2.5);
        o.Dodaj("0 W G 010 01095 421 0", 1, 2.5);
        o.Dodaj("1 W G 801 80101 85202 -", 3, 4);
        o.Dodaj("0 W G 801 80101 430 0", 3, 4.001);
        o.Dodaj("0 D G 999 99901 001 0", 5, 5);
        QString lista;
        QVERIFY(o.WOknie([&](TfrmInpRB50QV* f) {
            oknatest::ZamknijNastepneOkno(f, &lista);
            f->BtnWeryfikujClick();
        }));
        const QStringList bledy = testdb::rows(o.s.Baza(), QStringLiteral("SELECT FUNKCJA, DZIAL FROM QVBLEDY WHERE IDSPRAW = ? "
                                                                          "ORDER BY FUNKCJA, DZIAL"),
                                               {o.idSpraw});
        QCOMPARE(bledy, (QStringList{"TV_RB50_DZIAL/999", "TV_RB50_KONTROLNY/010", "TV_RB50_KONTROLNY/999", "TV_RB50_KONTROLNY/999",
                                     "TV_RB50_KONTROLNY/999", "TV_RB50_ROZDZIAL/999"}));
    }

    // A report read from an archive gets its control rows computed at every load, in manual mode
    // too, written under its own unit whichever unit the main window shows; an approved one is
    // left as stored.
    void importedReport()
    {
        OknoRB50 o(QStringLiteral("sqlite"), QStringLiteral("G"), QStringLiteral("11"), QStringLiteral("1"), QStringLiteral("N"));
        o.s.Baza()->exec(QStringLiteral("UPDATE QVSPRAWOZD SET ZRODLODAN = 'X' WHERE IDSPRAW = ?"), {o.idSpraw});
        o.Dodaj("1 W G 010 01010 111 -", 7, 8);
        o.Dodaj("0 W G 010 01010 421 0", 1, 2);
        QVERIFY(o.WOknie([&](TfrmInpRB50QV*) { UstawMemMain(o.s, "ID_QV", 77); }));
        QCOMPARE(o.Zapisane(), (QStringList{"1/W/G/010/01010/5230/null/1/2", "0/W/G/010/01010/421/0/1/2"}));
        QCOMPARE(o.s.Ile(QStringLiteral("SELECT COUNT(*) FROM QVRB50 WHERE IDSPRAW = ? AND ID_QV = ?"), {o.idSpraw, kIdQv}), 2);

        o.s.Baza()->exec(QStringLiteral("UPDATE QVRB50 SET PAR = '111' WHERE IDSPRAW = ? AND STATUS = '1'"), {o.idSpraw});
        o.s.Baza()->exec(QStringLiteral("UPDATE QVSPRAWOZD SET DATAZAK = ? WHERE IDSPRAW = ?"), {QDate(2011, 4, 20), o.idSpraw});
        UstawMemMain(o.s, "ID_QV", kIdQv);
        QVERIFY(o.WOknie([](TfrmInpRB50QV*) {}));
        QCOMPARE(o.Zapisane().first(), QStringLiteral("1/W/G/010/01010/111/null/1/2"));
    }

    // The template of a period's end and variant names a file of the program's templates.
    void templateNames_data()
    {
        QTest::addColumn<QString>("rok");
        QTest::addColumn<QString>("okres");
        QTest::addColumn<QStringList>("nazwy");   // plain, rounded, e-signed
        QTest::newRow("2005-06-30") << "05" << "2" << QStringList{"qv_frSprRB50_1", "qv_frSprRB50_zl_1", "qv_frSprRB50_1_epodpis"};
        QTest::newRow("2013-12-31") << "13" << "4" << QStringList{"qv_frSprRB50_5", "qv_frSprRB50_zl", "qv_frSprRB50_5_epodpis"};
        QTest::newRow("2014-03-31") << "14" << "1" << QStringList{"qv_frSprRB50_6", "qv_frSprRB50_6_zl", "qv_frSprRB50_6_epodpis"};
        QTest::newRow("2017-12-31") << "17" << "4" << QStringList{"qv_frSprRB50", "qv_frSprRB50_zl", "qv_frSprRB50_epodpis"};
    }
    void templateNames()
    {
        QFETCH(QString, rok);
        QFETCH(QString, okres);
        QFETCH(QStringList, nazwy);
        magazyn::Stanowisko s(QStringLiteral("sqlite"));
        oknatest::UstawOkres(s, rok, okres);
        const QStringList wynik{rb50::NazwaSzablonu(false, 0), rb50::NazwaSzablonu(true, 0), rb50::NazwaSzablonu(false, 1)};
        for (int i = 0; i < 3; ++i) {
            QCOMPARE(wynik[i], nazwy[i] + QStringLiteral(".frf"));
            QVERIFY2(QFile::exists(KatalogDanychProgramu() + QStringLiteral("/FRM/") + wynik[i]), qPrintable(wynik[i]));
        }
    }

    // The printout: a commune's main pages only, without the remarks page when nothing has a remark;
    // a city's county pages and queries too; in manual mode the plain print's division totals add
    // the typed chapter sums; the rounded print lists no control row among the rows.
    void printing_data()
    {
        QTest::addColumn<QString>("rodzaj");
        QTest::addColumn<bool>("zaokraglenie");
        QTest::newRow("commune plain") << "G" << false;
        QTest::newRow("commune rounded") << "G" << true;
        QTest::newRow("city plain") << "M" << false;
    }
    void printing()
    {
        QFETCH(QString, rodzaj);
        QFETCH(bool, zaokraglenie);
        UstawKatalogSzablonow(KatalogDanychProgramu() + QStringLiteral("/FRM"));
        struct Przywroc {
            ~Przywroc() { UstawKatalogSzablonow(QString()); }
        } przywroc;
        OknoRB50 o(QStringLiteral("sqlite"), rodzaj, QStringLiteral("11"), QStringLiteral("1"), QStringLiteral("N"));
        o.Dodaj("1 D G 756 75621 77777 -", 500, 600);
        o.Dodaj("0 D G 756 75621 001 0", 100.4, 200.6);
        o.Dodaj("0 D G 756 75621 002 0", 1, 2);
        o.Dodaj("0 D P 700 70005 075 0", 3, 4);
        QList<bool> widoczne;
        QString tekst;
        int kontrolneWWierszach = -1;
        bool powiat = false;
        QVERIFY(o.WOknie([&](TfrmInpRB50QV* f) {
            QVERIFY(f->PrzygotujDruk(zaokraglenie, 0));
            report::Report& r = f->frReport1();
            for (int i = 0; i < r.templ().pageCount(); ++i)
                widoczne << r.templ().pages()[size_t(i)].visible;
            for (const auto& z : f->ZbioryWydruku()->Zbiory()) {
                if (z.Nazwa == QLatin1String("frDBqryRBD50")) {
                    kontrolneWWierszach = 0;
                    for (z.Zapytanie->First(); !z.Zapytanie->Eof(); z.Zapytanie->Next())
                        kontrolneWWierszach += z.Zapytanie->FieldByName(QStringLiteral("STATUS")).AsString() == QLatin1String("1");
                }
                if (z.Nazwa == QLatin1String("frDBqryRB50DP"))
                    powiat = z.Zapytanie->Active() && !z.Zapytanie->IsEmpty();
            }
            QVERIFY(r.prepare());
            tekst = testpdf::TekstPdf(r);
        }));
        QCOMPARE(widoczne.size(), 17);
        const bool miasto = rodzaj == QLatin1String("M");
        for (int i = 8; i < 16; ++i)
            QCOMPARE(widoczne[i], miasto);
        QVERIFY(!widoczne[16]);
        QCOMPARE(powiat, miasto);
        QCOMPARE(kontrolneWWierszach, zaokraglenie ? 0 : 1);
        QVERIFY2(tekst.contains(QStringLiteral("75621")), qPrintable(tekst.left(2000)));
        QVERIFY2(tekst.contains(QStringLiteral("77777")), qPrintable(tekst.left(2000)));
        // The division's totals are the typed chapter sums: 500 and 600.
        QVERIFY2(tekst.contains(zaokraglenie ? QStringLiteral("600") : QStringLiteral("600.00")) ||
                     tekst.contains(QStringLiteral("600,00")),
                 qPrintable(tekst.left(3000)));
        QVERIFY(!tekst.contains(QStringLiteral("202.6")) && !tekst.contains(QStringLiteral("202,6")));
        QCOMPARE(tekst.contains(QStringLiteral("70005")), miasto);
    }

    // The sheet: per tab shown its caption, the headings ("Plan" only on the income and expenditure
    // tabs), the rows without control rows, plan cells empty on A and B, widths 5, 5, 5, 5, 5, 16,
    // 16; all reports: one sheet per unit with a plan row of the same part, the form's own report
    // shown again afterwards.
    void workbook()
    {
        if (!openpyxl::available())
            QSKIP("openpyxl not available");
        OknoRB50 o(QStringLiteral("sqlite"));
        o.Dodaj("1 W G 010 01010 5230 -", 1, 2);
        o.Dodaj("0 W G 010 01010 421 0", 1, 2);
        o.Dodaj("0 A G 801 80101 430 0", 7, 8);
        for (int idQv : {7, 6, 8}) {
            o.s.DodajJednostke(idQv, o.rok, o.okres);
            const int p = rb30::Plan(o.s, idQv, o.rok, o.okres, 0, idQv == 8 ? QStringLiteral("99") : kCzesc, QStringLiteral("750"),
                                     QStringLiteral("75023"), QStringLiteral("RB50"));
            const int w = rb30::Wersja(o.s, idQv, o.rok, o.okres, p, true, 0, QStringLiteral("RB50"));
            Wiersz(o.s, w, idQv, o.rok, o.okres, QStringLiteral("0 D G 756 75621 001 0"), idQv, idQv);
        }
        const QString jeden = o.folder.filePath(QStringLiteral("jeden.xlsx"));
        const QString wszystkie = o.folder.filePath(QStringLiteral("wszystkie.xlsx"));
        ScriptedFileChooser pliki({jeden, wszystkie});
        int wierszyPo = 0;
        QString zakladkaPo;
        QVERIFY(o.WOknie([&](TfrmInpRB50QV* f) {
            f->Eksportdoxlsx1Click();
            f->Eksportwszystkichsprawozda1Click();
            zakladkaPo = f->Symbol + f->Kodn;
            f->PCtrl->setCurrentIndex(3);
            QCoreApplication::processEvents();
            wierszyPo = f->InpRB50->RecordCount();
        }));
        QCOMPARE(zakladkaPo, QStringLiteral("DG"));
        QCOMPARE(wierszyPo, 1);
        const QJsonObject arkusz = oknatest::Arkusze(jeden);
        const QJsonArray wiersze = arkusz.value(QStringLiteral("5 Szkoła 5")).toArray();
        QStringList t;
        for (const QJsonValue& w : wiersze)
            t << oknatest::TekstyWiersza(w.toArray()).join(u'|');
        const auto jest = [&t](const QString& w) { return t.contains(w); };
        // METRYKA: one label and value pair per row, side by side.
        QCOMPARE(oknatest::KomorkiWiersza(wiersze.at(4).toArray()),
                 (QStringList{QStringLiteral("Wersja sprawozdania "), QStringLiteral("0 - sprawozdanie pierwotne")}));
        QVERIFY2(jest(QStringLiteral("3. Gmina - dochody")), qPrintable(t.join(u';')));
        QVERIFY2(jest(QStringLiteral("Kod|Dział|Rozdział|Par|Par4|Plan|Wykonanie")), qPrintable(t.join(u';')));
        QVERIFY(jest(QStringLiteral("Kod|Dział|Rozdział|Par|Par4|Wykonanie")));
        QVERIFY2(jest(QStringLiteral("x|010|01010|421|0|1|2")), qPrintable(t.join(u';')));
        QVERIFY(jest(QStringLiteral("x|801|80101|430|0|8")));
        QVERIFY(!t.join(u';').contains(QStringLiteral("5230")));
        bool ok = false;
        const QString szerokosci = openpyxl::run(QStringLiteral("wb = openpyxl.load_workbook(sys.argv[1])\nws = wb.worksheets[0]\n"
                                                                "print(','.join('%g' % ws.column_dimensions[c].width for c in 'ABCDEFG'))\n"),
                                                 {jeden}, &ok);
        QCOMPARE(szerokosci.trimmed(), QStringLiteral("5,5,5,5,5,16,16"));
        const QString nazwy = openpyxl::run(QStringLiteral("print('|'.join(openpyxl.load_workbook(sys.argv[1]).sheetnames))\n"), {wszystkie}, &ok);
        QCOMPARE(nazwy.trimmed(), QStringLiteral("5 Szkoła 5|6 Szkoła 6|7 Szkoła 7"));
    }
};

} // namespace rb50formtest

using rb50formtest::TestRb50Form;
TERAVO_TEST_MAIN(TestRb50Form, Widgets);
#include "tst_rb50_form.moc"
