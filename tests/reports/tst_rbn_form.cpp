// The Rb-N and Rb-ZN entry windows opened as the main window opens them: the cursor keeps to the
// typed cells, typing runs the sums, rows are never added or removed, a read-only report shows what
// is stored, the Rb-ZN remark lands on part A's first row, a declined addressee prints nothing, an
// open group report is summed at each opening, and the workbook of the open report.

#include "TestMain.h"
#include "OknaTestowe.h"
#include "ScriptedFileChooser.h"
#include "SprawozdanieZTestowe.h"

#include "reports/liabilities_receivables/receivables/FrmInpN21QV.h"
#include "reports/liabilities_receivables/RejestracjaZobowiazanNaleznosci.h"
#include "reports/liabilities_receivables/receivables/dmSprawQV_ZN2.h"

#include "framework/entry/FrmUwagiQV.h"
#include "framework/forms/FrmWybierzPlanQV.h"
#include "framework/verification/DataModule1QV.h"
#include "core/services/WyborAdresata.h"

#include "platform/db/datasets/MemTable.h"
#include "platform/ui/DataGrid.h"

#include <QFile>
#include <QJsonArray>
#include <QTemporaryDir>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QHeaderView>
#include <QLabel>
#include <QTest>

namespace rbnformtest {

using magazyn::kIdQv;
using magazyn::kIdVek;

// The fixture's workstation on a period, the unit's Rb-N (or Rb-ZN, with its plan row) of that
// period as a version the window fills from the dictionary.
struct OknoRbN : oknatest::StanowiskoOkna {
    QString rok, okres;
    int idSpraw = 0;

    OknoRbN(const QString& typ, const QString& r, const QString& o, bool zatwierdzone = false)
        : StanowiskoOkna(QStringLiteral("sqlite"), typ), rok(r), okres(o)
    {
        oknatest::UstawOkres(s, rok, okres);
        if (typ == QLatin1String("ZN"))
            testdb::insertRow(s.Baza(), QStringLiteral("QVSPRAWPLAN"), {"ID_VEK", "ID_QV", "ROK", "KWARTAL", "OKRES2", "TYPSPR", "VAL1"},
                              {kIdVek, kIdQv, rok, okres, 0, typ, QStringLiteral("19")});
        const int podtyp = typ == QLatin1String("ZN")
                               ? testdb::value(s.Baza(), QStringLiteral("SELECT MAX(PODTYP) FROM QVSPRAWPLAN")).toInt()
                               : 0;
        testdb::insertRow(s.Baza(), QStringLiteral("QVSPRAWOZD"),
                          {"ID_QV", "ID_VEK", "ROK", "OKRES", "OKRES2", "TYPSPR", "PODTYP", "WERSJA", "DAT_SKW", "CZAST", "NoData", "DATAZAK"},
                          {kIdQv, kIdVek, rok, okres, 0, typ, podtyp, 0, QDate(2011, 7, 10), 0, QStringLiteral("N"),
                           zatwierdzone ? QVariant(QDate(2011, 7, 12)) : QVariant()});
        idSpraw = testdb::value(s.Baza(), QStringLiteral("SELECT MAX(IDSPRAW) FROM QVSPRAWOZD")).toInt();
        testdb::insertRow(s.Baza(), QStringLiteral("QVSPRAWAKT"),
                          {"ID_QV", "ID_VEK", "ROK", "OKRES", "OKRES2", "TYPSPR", "PODTYP", "WERSJA", "IDSPRAW", "CZAST"},
                          {kIdQv, kIdVek, rok, okres, 0, typ, podtyp, 0, idSpraw, 0});
        UstawWyborAdresata([] { return 1; });
    }
    ~OknoRbN() { UstawWyborAdresata(nullptr); }

    bool WOknie(const std::function<void(TFrmInpN21QV*)>& akcja)
    {
        if (typ != QLatin1String("ZN"))
            return oknatest::WOknie<TFrmInpN21QV>(akcja, [] { OtworzInpN21(false, 0); });
        // Rb-ZN is opened for the budget part chosen from the unit's list of reports: "Ok" there,
        // then the action in the window.
        bool wykonana = false;
        Obserwuj([&](QWidget* w) {
            if (auto* plan = qobject_cast<TfrmWybierzPlanQV*>(w)) {
                plan->BtnOk->click();
                return false;
            }
            if (auto* f = qobject_cast<TFrmInpN21QV*>(w)) {
                akcja(f);
                wykonana = true;
                if (f->isVisible()) {
                    f->ZapiszPrzyZamknieciu = false;
                    f->reject();
                }
                return true;
            }
            w->close();
            return true;
        });
        OtworzInpZN2(false, 0);
        return wykonana;
    }

    // Hands each modal window shown to `krok` until it answers true.
    static void Obserwuj(std::function<bool(QWidget*)> krok, int prob = 1000)
    {
        QTimer::singleShot(5, [krok, prob] {
            QWidget* w = QApplication::activeModalWidget();
            if (w && w->isVisible() && krok(w))
                return;
            if (prob > 0)
                Obserwuj(krok, prob - 1);
        });
    }
};

void Klawisz(ui::DataGrid* g, int klawisz, Qt::KeyboardModifiers m = Qt::NoModifier)
{
    QTest::keyClick(g, Qt::Key(klawisz), m);
    QCoreApplication::processEvents();
}

// Where the cursor stands: "row:column".
QString Kursor(ui::DataGrid* g)
{
    return QStringLiteral("%1:%2").arg(g->dataSet()->RecNo()).arg(g->selectedIndex());
}

void Ustaw(ui::DataGrid* g, int wiersz, int kolumna)
{
    g->dataSet()->SetRecNo(wiersz);
    g->setSelectedIndex(kolumna);
    QCoreApplication::processEvents();
}

class TestRbnForm : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { ZarejestrujZobowiazaniaNaleznosci(); }

    // The keys of part A: the foreign total and the sums are passed over; rows follow the dictionary.
    void keysOfPartA_data()
    {
        QTest::addColumn<int>("wiersz");
        QTest::addColumn<int>("kolumna");
        QTest::addColumn<int>("klawisz");
        QTest::addColumn<QString>("oczekiwany");
        // 2011: rows 1 and 4 are top positions (N1, N2), 2, 3, 5 their children.
        QTest::newRow("Right 13 -> 15") << 2 << 13 << int(Qt::Key_Right) << "2:15";
        QTest::newRow("Left 15 -> 13") << 2 << 15 << int(Qt::Key_Left) << "2:13";
        QTest::newRow("Left stops at 4") << 2 << 4 << int(Qt::Key_Left) << "2:4";
        QTest::newRow("Home") << 2 << 9 << int(Qt::Key_Home) << "2:4";
        QTest::newRow("End") << 2 << 9 << int(Qt::Key_End) << "2:16";
        QTest::newRow("Down over a top row") << 3 << 5 << int(Qt::Key_Down) << "5:5";
        QTest::newRow("Up over a top row") << 5 << 5 << int(Qt::Key_Up) << "3:5";
        QTest::newRow("Enter in the last column") << 2 << 16 << int(Qt::Key_Return) << "3:4";
        QTest::newRow("Enter before 14") << 2 << 13 << int(Qt::Key_Return) << "2:15";
    }
    void keysOfPartA()
    {
        QFETCH(int, wiersz);
        QFETCH(int, kolumna);
        QFETCH(int, klawisz);
        QFETCH(QString, oczekiwany);
        OknoRbN o(QStringLiteral("N"), QStringLiteral("11"), QStringLiteral("2"));
        QVERIFY(o.WOknie([&](TFrmInpN21QV* f) {
            f->GridA->setFocus();
            Ustaw(f->GridA, wiersz, kolumna);
            Klawisz(f->GridA, klawisz);
            QCOMPARE(Kursor(f->GridA), oczekiwany);
        }));
    }

    // Typing an amount posts it on leaving the cell and the sums follow; clicking a top row moves
    // to the typed row below; Insert and Ctrl+Del add or remove nothing.
    void typingClickingAndRows()
    {
        OknoRbN o(QStringLiteral("N"), QStringLiteral("11"), QStringLiteral("2"));
        QVERIFY(o.WOknie([&](TFrmInpN21QV* f) {
            db::MemTable* a = f->CzescA();
            QCOMPARE(a->RecordCount(), 17);
            f->GridA->setFocus();
            Ustaw(f->GridA, 2, 4);
            QTest::keyClicks(f->GridA, QStringLiteral("7,5"));
            Klawisz(f->GridA, Qt::Key_Right);
            a->First();
            QCOMPARE(a->FieldByName(QStringLiteral("KR")).AsFloat(), 7.5);
            QCOMPARE(a->FieldByName(QStringLiteral("K_0")).AsFloat(), 7.5);
            a->SetRecNo(2);
            QCOMPARE(a->FieldByName(QStringLiteral("KF")).AsFloat(), 7.5);

            Ustaw(f->GridA, 4, 5);
            f->GridCellClick(*f->GridA);
            QCOMPARE(Kursor(f->GridA), QStringLiteral("5:5"));
            Klawisz(f->GridA, Qt::Key_Insert);
            Klawisz(f->GridA, Qt::Key_Delete, Qt::ControlModifier);
            QCOMPARE(a->RecordCount(), 17);
            f->ZapiszWszystko();
        }));
        // The save stored the typed amount and its sums.
        QCOMPARE(testdb::value(o.s.Baza(), QStringLiteral("SELECT SUM(K_0) FROM QVN21 WHERE IDSPRAW = ?"), {o.idSpraw}).toDouble(), 15.0);
    }

    // The amount columns take what the largest amount needs: the grid stays as wide as all its
    // columns, so that the scroll area reaches the last one, and the numbered headings drawn over
    // the grid keep to the columns' widths.
    void headingsAndGridFollowTheAmountColumns()
    {
        OknoRbN o(QStringLiteral("N"), QStringLiteral("11"), QStringLiteral("2"));
        QVERIFY(o.WOknie([&](TFrmInpN21QV* f) {
            for (const auto& [grid, naglowki] : {std::pair{f->GridA, "NaglowkiA"}, std::pair{f->GridB, "NaglowkiB"}}) {
                const QHeaderView* h = grid->horizontalHeader();
                QCOMPARE(grid->width(), h->length() + 2);
                const QWidget* panel = f->findChild<QWidget*>(QLatin1String(naglowki));
                QVERIFY(panel);
                int numerowane = 0;
                for (const QLabel* l : panel->findChildren<QLabel*>()) {
                    bool liczba = false;
                    const int k = l->text().toInt(&liczba) - 1;
                    if (!liczba || k < 0 || k >= h->count())
                        continue;
                    ++numerowane;
                    QVERIFY2(l->width() == grid->columnWidth(k) && l->x() == grid->columnViewportPosition(k),
                             qPrintable(QStringLiteral("%1 kolumna %2: %3/%4 zamiast %5/%6")
                                            .arg(QLatin1String(naglowki)).arg(k + 1).arg(l->x()).arg(l->width())
                                            .arg(grid->columnViewportPosition(k)).arg(grid->columnWidth(k))));
                }
                QVERIFY(numerowane > 5);
                QVERIFY(grid->columnWidth(4) >= grid->fontMetrics().horizontalAdvance(QStringLiteral("-9 999 999 999,99")));
            }
        }));
    }

    // Part B of the 2009 form: Enter in its last column goes to the first typed column of the next row.
    void enterInPartB()
    {
        OknoRbN o(QStringLiteral("N"), QStringLiteral("09"), QStringLiteral("4"));
        QVERIFY(o.WOknie([&](TFrmInpN21QV* f) {
            QCOMPARE(f->CzescA()->RecordCount(), 18);
            QCOMPARE(f->CzescB()->RecordCount(), 2);
            f->PageControl1->setCurrentWidget(f->TabB);
            f->GridB->setFocus();
            Ustaw(f->GridB, 1, 7);
            Klawisz(f->GridB, Qt::Key_Return);
            QCOMPARE(Kursor(f->GridB), QStringLiteral("2:3"));
        }));
    }

    // Rb-ZN: Down on the last row says so and stays; the remark goes to part A's first row whatever
    // row is current.
    void stateTreasuryLastRowAndRemark()
    {
        OknoRbN o(QStringLiteral("ZN"), QStringLiteral("11"), QStringLiteral("2"));
        const bool pokazane = o.WOknie([&](TFrmInpN21QV* f) {
            db::MemTable* b = f->CzescB();
            QCOMPARE(b->RecordCount(), 11);
            f->PageControl1->setCurrentWidget(f->TabB);
            f->GridB->setFocus();
            Ustaw(f->GridB, 11, 5);
            o.odp.clear();
            Klawisz(f->GridB, Qt::Key_Down);
            QCOMPARE(Kursor(f->GridB), QStringLiteral("11:5"));
            QCOMPARE(o.Komunikaty(), QStringList{QStringLiteral("To już ostatnie pole tej tabeli sprawozdania.")});

            f->CzescA()->SetRecNo(4);
            oknatest::NaOknieModalnym([](QWidget* w) {
                if (auto* u = qobject_cast<TFrmUwagiQV*>(w)) {
                    u->MemoUwagi->setPlainText(QStringLiteral("uwaga do zobowiązań"));
                    u->BtnZamknij->click();
                } else {
                    w->close();
                }
            });
            f->ButtonUwagiClick();
            db::MemTable* a = f->CzescA();
            a->First();
            QCOMPARE(a->FieldByName(QStringLiteral("UWAGI")).AsString(), QStringLiteral("uwaga do zobowiązań"));
            a->SetRecNo(4);
            QVERIFY(a->FieldByName(QStringLiteral("UWAGI")).AsString().isEmpty());
        });
        QVERIFY2(pokazane, qPrintable(o.Komunikaty().join(u'|')));
    }

    // "Weryfikacja" saves and runs the report's rules: an error is listed and counted, and
    // "Dane poprawne." comes only after a run without errors.
    void verificationRunsTheRules()
    {
        OknoRbN o(QStringLiteral("N"), QStringLiteral("11"), QStringLiteral("2"));
        QTemporaryDir skrypty;
        auto plik = [&](const char* nazwa, const QString& tekst) {
            QFile f(skrypty.filePath(QString::fromLatin1(nazwa)));
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(tekst.toUtf8());
        };
        plik("definicjaQV.pas", QStringLiteral("function N_KR: String;\nbegin\n"
                                               "  DataModule1QV.WstawBledy.SQL.Text := 'SELECT IDSPRAW AS IdSpraw, KR AS Lewa, 100 AS Prawa, "
                                               "''<='' AS Operator, ''0'' AS Status, '''' AS Dzial, '''' AS Rozdzial, '''' AS Par "
                                               "FROM QVN21 WHERE IDSPRAW = :IdSpraw AND KR > 100';\nend;\nbegin end."));
        plik("definicjaTeravo.pas", QStringLiteral("begin end."));
        ZwolnijModulBledow();
        TDataModule1QV::UstawKatalogSkryptow(skrypty.path());
        o.s.Baza()->exec(QStringLiteral("DELETE FROM QVS_BLEDY"));
        testdb::insertRow(o.s.Baza(), QStringLiteral("QVS_BLEDY"),
                          {"TYPSPR", "POLE", "KOLEJN", "FUNKCJA", "POLEOPIS", "TRESC", "WYRAZENIE", "SPRAWOZDAN", "TYP", "ONLINE",
                           "PRZEKAZ", "ZRODLO", "DPOCZ", "DKON"},
                          {"N", "KR", 10, "N_KR", "KR", "Grupa I ponad 100", "KR<=100", "GMPWZ", "B", "N", "1", "RIO",
                           QDate(2000, 1, 1), QDate(2099, 12, 31)});
        QVERIFY(o.WOknie([&](TFrmInpN21QV* f) {
            db::MemTable* a = f->CzescA();
            a->SetRecNo(2);
            a->Edit();
            a->FieldByName(QStringLiteral("KR")).SetAsFloat(5);
            a->Post();
            o.odp.clear();
            f->BtnWeryfikujN21Click();
            QVERIFY2(o.Komunikaty().contains(QStringLiteral("Dane poprawne.")), qPrintable(o.Komunikaty().join(u'|')));

            a->SetRecNo(2);
            a->Edit();
            a->FieldByName(QStringLiteral("KR")).SetAsFloat(500);
            a->Post();
            o.odp.clear();
            QString lista;
            oknatest::ZamknijNastepneOkno(f, &lista);
            f->BtnWeryfikujN21Click();
            QCOMPARE(lista, QStringLiteral("TFrmBledyQV"));
            QVERIFY(!o.Komunikaty().contains(QStringLiteral("Dane poprawne.")));
        }));
        // The typed row and its position total both break the rule.
        QCOMPARE(testdb::value(o.s.Baza(), QStringLiteral("SELECT COUNTB FROM QVSPRAWOZD WHERE IDSPRAW = ?"), {o.idSpraw}).toInt(), 2);
        QCOMPARE(o.s.Ile(QStringLiteral("SELECT COUNT(*) FROM QVBLEDY WHERE IDSPRAW = ? AND FUNKCJA = 'N_KR'"), {o.idSpraw}), 2);
        ZwolnijModulBledow();
        TDataModule1QV::UstawKatalogSkryptow(QString());
    }

    // An approved report whose stored parent disagrees with its children is shown as stored, and
    // nothing in it can be typed.
    void approvedShownAsStored()
    {
        OknoRbN o(QStringLiteral("N"), QStringLiteral("11"), QStringLiteral("2"), true);
        for (const auto& [id, parent, kolej, kr] : {std::tuple{344, 0, 101000, 99.0}, std::tuple{345, 344, 101010, 1.0},
                                                    std::tuple{346, 344, 101020, 2.0}})
            rbz::Wiersz(o.s, QStringLiteral("QVN21"), o.idSpraw, kIdQv, o.rok, o.okres, {"ID_S_SPRPO", "NAZWA", "PARENT", "KOLEJ", "KR"},
                        {id, QStringLiteral("N%1. pozycja").arg(id), parent, kolej, kr});
        QVERIFY(o.WOknie([&](TFrmInpN21QV* f) {
            db::MemTable* a = f->CzescA();
            a->First();
            QCOMPARE(a->FieldByName(QStringLiteral("KR")).AsFloat(), 99.0);
            QVERIFY(!f->GridA->columnEditable(4));
            QVERIFY(!f->Edytowalne());
        }));
    }

    // A declined addressee prints nothing.
    void declinedAddresseePrintsNothing()
    {
        OknoRbN o(QStringLiteral("N"), QStringLiteral("11"), QStringLiteral("2"));
        UstawWyborAdresata([] { return 2; });
        QString pokazane;
        QVERIFY(o.WOknie([&](TFrmInpN21QV* f) {
            oknatest::ZamknijNastepneOkno(f, &pokazane, 20);
            f->Drukuj(QStringLiteral("qv_frSprN21.frf"));
            QTest::qWait(0);
        }));
        QVERIFY2(pokazane.isEmpty(), qPrintable(pokazane));
    }

    // An open group report is summed from its members at every opening, an approved one never.
    void groupSummedWhileOpen()
    {
        OknoRbN o(QStringLiteral("N"), QStringLiteral("11"), QStringLiteral("2"));
        o.s.Baza()->exec(QStringLiteral("UPDATE QVOBS SET TYP_QV = 'G'"));
        const QString licz = QStringLiteral("Ilość sprawozdań - 0, brakujących - 0, nie zakończonych - 0");
        for (int i = 0; i < 2; ++i) {
            o.odp.clear();
            QVERIFY(o.WOknie([](TFrmInpN21QV*) {}));
            QVERIFY2(o.Komunikaty().contains(licz), qPrintable(o.Komunikaty().join(u'|')));
        }
        o.s.Baza()->exec(QStringLiteral("UPDATE QVSPRAWOZD SET DATAZAK = ?"), {QDate(2011, 7, 20)});
        o.odp.clear();
        QVERIFY(o.WOknie([](TFrmInpN21QV*) {}));
        QVERIFY(!o.Komunikaty().contains(licz));
    }

    // The workbook of the open report: the part rows, the titles and part A's rows named first.
    void workbookOfTheReport()
    {
        if (!openpyxl::available())
            QSKIP("openpyxl not available");
        OknoRbN o(QStringLiteral("N"), QStringLiteral("11"), QStringLiteral("2"));
        const QString plik = o.folder.filePath(QStringLiteral("rbn.xlsx"));
        ScriptedFileChooser pliki({plik});
        QVERIFY(o.WOknie([&](TFrmInpN21QV* f) { f->Eksportdoxlsx1Click(); }));
        QVERIFY(oknatest::PotwierdzonoZapis(o.odp, plik));
        const QJsonObject arkusze = oknatest::Arkusze(plik);
        QCOMPARE(arkusze.keys().size(), 1);
        QStringList pierwsze;
        for (const QJsonValue& w : arkusze.begin()->toArray())
            pierwsze << w.toArray().at(0).toString();
        const int a = pierwsze.indexOf(QStringLiteral("A. Należności oraz wybrane aktywa finansowe"));
        QVERIFY2(a >= 0, qPrintable(pierwsze.join(u'|')));
        QCOMPARE(pierwsze.value(a + 1), QStringLiteral("NAZWA"));
        QCOMPARE(pierwsze.value(a + 2), QStringLiteral("N1. papiery wartościowe (N1.1.+N1.2.)"));
        QVERIFY(pierwsze.contains(QStringLiteral("B. Należności z tytułu udzielonych poręczeń i gwarancji ")));
    }

    // "Eksport wszystkich sprawozdań": a pending edit is stored first, a sheet per unit with a
    // report of the period and none for a unit without one, and the window shows its own report
    // again.
    void workbookOfEveryUnit()
    {
        if (!openpyxl::available())
            QSKIP("openpyxl not available");
        OknoRbN o(QStringLiteral("N"), QStringLiteral("11"), QStringLiteral("2"));
        for (int id : {6, 7})
            o.s.DodajJednostke(id, o.rok, o.okres);
        const int inny = rbz::Wersja(o.s, 6, o.rok, o.okres, true, 0, QStringLiteral("N"));
        rbz::Wiersz(o.s, QStringLiteral("QVN21"), inny, 6, o.rok, o.okres, {"ID_S_SPRPO", "NAZWA", "PARENT", "KOLEJ", "KR"},
                    {345, QStringLiteral("N1.1. krótkoterminowe"), 344, 101010, 42.0});
        const QString plik = o.folder.filePath(QStringLiteral("wszystkie.xlsx"));
        ScriptedFileChooser pliki({plik});
        QVERIFY(o.WOknie([&](TFrmInpN21QV* f) {
            f->GridA->setFocus();
            Ustaw(f->GridA, 2, 4);
            QTest::keyClicks(f->GridA, QStringLiteral("3"));
            f->Eksportwszystkichsprawozda1Click();
            QCOMPARE(f->Wersje->FieldByName(QStringLiteral("IDSPRAW")).AsInteger(), o.idSpraw);
            QCOMPARE(f->CzescA()->RecordCount(), 17);
        }));
        QCOMPARE(testdb::value(o.s.Baza(), QStringLiteral("SELECT SUM(KR) FROM QVN21 WHERE IDSPRAW = ? AND ID_S_SPRPO = 345"), {o.idSpraw})
                     .toDouble(),
                 3.0);
        const QJsonObject arkusze = oknatest::Arkusze(plik);
        QCOMPARE(arkusze.keys().size(), 2);
        QVERIFY2(!QStringList(arkusze.keys()).join(u'|').contains(QStringLiteral("Szkoła 7")), qPrintable(arkusze.keys().join(u'|')));
    }

    // The Rb-ZN sheet names its rows by the position number.
    void stateTreasuryWorkbookKeepsTheNumber()
    {
        if (!openpyxl::available())
            QSKIP("openpyxl not available");
        OknoRbN o(QStringLiteral("ZN"), QStringLiteral("11"), QStringLiteral("2"));
        const QString plik = o.folder.filePath(QStringLiteral("rbzn.xlsx"));
        ScriptedFileChooser pliki({plik});
        QVERIFY(o.WOknie([&](TFrmInpN21QV* f) { f->Eksportdoxlsx1Click(); }));
        const QJsonObject arkusze = oknatest::Arkusze(plik);
        QCOMPARE(arkusze.keys().size(), 1);
        QStringList pierwsze;
        for (const QJsonValue& w : arkusze.begin()->toArray())
            pierwsze << w.toArray().at(0).toString();
        const int a = pierwsze.indexOf(QStringLiteral("A. Zobowiązania według tytułów dłużnych"));
        QVERIFY2(a >= 0, qPrintable(pierwsze.join(u'|')));
        QCOMPARE(pierwsze.value(a + 1), QStringLiteral("JESTU"));
        QCOMPARE(pierwsze.value(a + 2), QStringLiteral("E2."));
        QVERIFY(pierwsze.contains(QStringLiteral("B. Należności oraz wybrane aktywa finansowe")));
    }
};

} // namespace rbnformtest

using rbnformtest::TestRbnForm;
TERAVO_TEST_MAIN(TestRbnForm, Widgets);
#include "tst_rbn_form.moc"
