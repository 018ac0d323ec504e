// The error list over stored errors of a real database: the classification panel and the jump by
// report type and row, the sides hidden for the operators "0" and "!", the jump on the Rb-27S and
// Rb-28S rows of the report in use, the approval wizard's cancel, and the printout rendered to PDF
// with the shipped template and read back.

#include "TestMain.h"
#include "LogCapture.h"
#include "RodzinaTestowa.h"
#include "TekstPdf.h"

#include "core/data/ListyJednostek.h"
#include "framework/printing/FastReportPreview.h"
#include "framework/verification/FrmBledyQV.h"
#include "framework/printing/SzablonyWydrukow.h"
#include "framework/printing/dmDrukQV.h"

#include "platform/db/datasets/SqlQuery.h"

#include <QApplication>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyle>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <functional>

using magazyn::kIdQv;
using magazyn::kIdVek;

namespace listabledow {

// A report module with the Rb-27S and Rb-28S rows, made the module in use.
class TdtmBledyTest : public TdtmSprawQV {
public:
    // Member initialisers run before the constructor body, so both tables already exist when the
    // body names them and gives them fields.
    db::MemTable* MemD2 = new db::MemTable(this);
    db::MemTable* MemW2 = new db::MemTable(this);

    // Each table is named, gets its fields from UtworzTabelePamieci and is then created with
    // CreateTable; rows can be appended only after that.
    TdtmBledyTest()
    {
        MemD2->SetName(QStringLiteral("MemD2"));
        MemW2->SetName(QStringLiteral("MemW2"));
        UtworzTabelePamieci(*MemD2, QStringLiteral("QVD2"));
        UtworzTabelePamieci(*MemW2, QStringLiteral("QVW2"));
        MemD2->CreateTable();
        MemW2->CreateTable();
        // Set last, so code that reads the global finds a module whose two tables are ready. The
        // title test puts nullptr here to try the list with no report in use.
        dtmSprawAkt = this;
    }
};

// Appends and posts one row, leaving the table's cursor on it. STATUS is fixed at "0". The
// arguments go through fromLatin1, which suits the digit codes used here but would garble Polish
// letters outside Latin-1.
void Wiersz(db::MemTable* m, const char* dzial, const char* rozdzial, const char* par, const char* par4)
{
    m->Append();
    m->FieldByName(QStringLiteral("DZIAL")).SetAsString(QString::fromLatin1(dzial));
    m->FieldByName(QStringLiteral("ROZDZIAL")).SetAsString(QString::fromLatin1(rozdzial));
    m->FieldByName(QStringLiteral("STATUS")).SetAsString(QStringLiteral("0"));
    m->FieldByName(QStringLiteral("PAR")).SetAsString(QString::fromLatin1(par));
    m->FieldByName(QStringLiteral("PAR4")).SetAsString(QString::fromLatin1(par4));
    m->Post();
}

// Rows 1-4 of each table; the fourth Rb-28S row is 401 with the fourth digit 1.
void WierszeSprawozdan(TdtmBledyTest& m)
{
    // Both tables get the same rows, so a different landing row for "D" and "W" comes from the
    // search and not from the data. The order matters: the jump tests expect these rows by number,
    // 1 to 4.
    for (db::MemTable* t : {m.MemD2, m.MemW2}) {
        Wiersz(t, "750", "75023", "401", "0");
        Wiersz(t, "801", "80101", "401", "0");
        Wiersz(t, "801", "80101", "401", "7");
        Wiersz(t, "801", "80101", "401", "1");
    }
}

// One stored error as the tests write it. It is filled by position from brace lists, so reordering
// the members would silently shift values between the text columns.
struct Blad {
    const char* pole;
    const char* opis;
    const char* op;
    const char* status;
    const char* dzial;
    const char* rozdzial;
    const char* par;
    double lewa, prawa;
};

// Stores errors under the given report number. ROZNICA is computed here, so 120 against 100 stores
// 20. FORM is "D" for every row, yet some tests open the list as "W" or "BILJ" and still expect
// their row, so they rely on the list selecting by IDSPRAW and not by FORM.
void Bledy(db::Connection* c, int idSpraw, const QList<Blad>& bledy)
{
    // POLEOPIS becomes "Pole " plus the field, such as "Pole A4", which is the text the selection
    // test later reads from the grid's only column.
    for (const Blad& b : bledy)
        testdb::insertRow(c, QStringLiteral("QVBLEDY"),
                          {"FORM", "POLE", "KOLEJN", "IDSPRAW", "ALGORYTM", "OPIS", "LEWA", "PRAWA", "ROZNICA", "OPERATOR", "STATUS",
                           "DZIAL", "ROZDZIAL", "PAR", "KTO", "ZRODLO", "POLEOPIS", "FUNKCJA", "TYP"},
                          {"D", b.pole, 10, idSpraw, "R4<=R1", b.opis, b.lewa, b.prawa, b.lewa - b.prawa, b.op, b.status, b.dzial,
                           b.rozdzial, b.par, "VEK", "RIO", QStringLiteral("Pole ") + QString::fromLatin1(b.pole), "F_TEST", "B"});
}

// Runs `akcja` on the list once it is shown modally (the list is then closed by the action).
void PrzyLiscie(std::function<void(TFrmBledyQV*)> akcja)
{
    // The zero timer fires only once an event loop runs, which here is the modal loop of the list.
    // PrzyLiscie must therefore be called before the call that opens the list. The action is
    // captured by copy because this function has returned by then; the locals the action refers to
    // stay alive, since the test is blocked inside the modal call.
    QTimer::singleShot(0, [akcja] {
        auto* okno = qobject_cast<TFrmBledyQV*>(QApplication::activeModalWidget());
        // With no such window the action is silently skipped, so the tests keep a flag or a result
        // that shows whether it ran.
        if (!okno)
            return;
        akcja(okno);
        // An action that clicked a button may have closed the list already. Otherwise it is closed
        // here, or the modal call would not return and the test would hang. A failed QCOMPARE
        // inside the action leaves only the action, so this step still runs.
        if (okno->isVisible())
            okno->reject();
    });
}

// The database, the report module with a first version, the print module.
struct Lista {
    // Members are destroyed in reverse order and after the destructor body: first the print module
    // goes, then the report module, and the database last.
    magazyn::Stanowisko s;
    TdtmBledyTest m;
    int id = 0;
    explicit Lista(const QString& engine) : s(engine)
    {
        // Only a result of 1 from WczytajWersje gives a report number; with anything else the id
        // stays 0 and the failure shows up later, in the test's own checks.
        id = m.WczytajWersje(QStringLiteral("D"), 0) == 1 ? m.MemSprawozd->FieldByName(QStringLiteral("IDSPRAW")).AsInteger() : 0;
        UtworzModulWydrukow();
    }
    ~Lista()
    {
        // One test has already freed the print module by this point, so this call must also cope
        // with there being none.
        ZwolnijModulWydrukow();
        // The wizard flag outlives this object, so it is cleared for the next test.
        UstawKreatorZatwierdzaniaOtwarty(false);
    }
};

} // namespace listabledow

using namespace listabledow;

// Qt Test runs the private slots in order, and a slot ending in _data supplies the rows for the
// one it is named after. Each test builds its own Lista, so stored errors do not carry over. Some
// tests open the list modally through PokazListeBledow and act on it through PrzyLiscie; others
// create the window themselves, set Typ and call FormShow, which lets them check it without a
// modal loop.
class TestErrorList : public QObject {
    Q_OBJECT

private slots:
    // The template directory is shared by all the tests, so it is set once. The missing-template
    // test replaces it for a while and must put the same path back.
    void initTestCase() { UstawKatalogSzablonow(KatalogDanychProgramu() + QStringLiteral("/FRM")); }
    void cleanupTestCase() { UstawKatalogSzablonow(QString()); }

    // The panel and the jump are separate expectations: Rb-31 shows the classification but offers
    // no jump, and the last row shows that the caller can hide the jump while the panel stays.
    void panelByType_data()
    {
        QTest::addColumn<QString>("typ");
        QTest::addColumn<int>("ukryjSkok");
        QTest::addColumn<bool>("panel");
        QTest::addColumn<bool>("skok");
        QTest::newRow("Rb-Z") << "Z" << 0 << false << false;
        QTest::newRow("Rb-31") << "RB31" << 0 << true << false;
        QTest::newRow("Rb-50") << "RB50" << 0 << true << false;
        QTest::newRow("Rb-27ZZ") << "RBZZ" << 0 << true << false;
        QTest::newRow("Rb-27S") << "D" << 0 << true << true;
        QTest::newRow("Rb-28S, jump hidden by the caller") << "W" << 1 << true << false;
    }
    void panelByType()
    {
        QFETCH(QString, typ);
        QFETCH(int, ukryjSkok);
        QFETCH(bool, panel);
        QFETCH(bool, skok);
        LogCapture log;
        Lista l(QStringLiteral("sqlite"));
        Bledy(l.s.Baza(), l.id, {{"R4", "Opis", "<=", "0", "801", "80101", "4010", 5, 3}});
        // Set inside the action, so a list that never opened fails the test instead of passing
        // with no checks made.
        bool widziane = false;
        PrzyLiscie([&](TFrmBledyQV* okno) {
            widziane = true;
            QCOMPARE(okno->windowTitle(), QStringLiteral("Lista błędów"));
            QVERIFY(okno->Naglowek->text().endsWith(QStringLiteral("\nLista błędów")));
            QCOMPARE(okno->PanelKlasyfikacji->isVisibleTo(okno), panel);
            QCOMPARE(okno->BtnSkocz->isVisibleTo(okno), skok);
            QVERIFY(okno->BtnAnulujZatwierdzanie->isHidden());
            // Nothing was selected by hand, so the list fills the details from its first error on
            // opening. This holds for Rb-Z too, where the panel itself is hidden.
            QCOMPARE(okno->EdDzial->text(), QStringLiteral("801"));
        });
        // Blocks until the list closes. The third argument is the report number, and 0 stands for
        // the report currently open.
        PokazListeBledow(typ, ukryjSkok, 0, false);
        QVERIFY(widziane);
        QVERIFY2(log.empty(), qPrintable(log.log()));
    }

    // At the window's default size the one column shows its title and every field's text whole,
    // measured with the fonts in use, also under a large font where the details want more room.
    void columnFitsItsTexts_data()
    {
        QTest::addColumn<int>("punkty");
        QTest::newRow("default font") << 0;
        QTest::newRow("large font") << 16;
    }
    void columnFitsItsTexts()
    {
        QFETCH(int, punkty);
        const QFont czcionka = QApplication::font();
        // Restores the font in its destructor, because a failed QVERIFY returns from the test at
        // once and would otherwise leave the large font to the tests that follow.
        struct Czcionka {
            QFont dawna;
            ~Czcionka() { QApplication::setFont(dawna); }
        } przywroc{czcionka};
        if (punkty > 0) {
            QFont duza = czcionka;
            duza.setPointSize(punkty);
            // The font has to change before the window is built, so that its sizes are worked out
            // from the large font.
            QApplication::setFont(duza);
        }
        LogCapture log;
        Lista l(QStringLiteral("sqlite"));
        Bledy(l.s.Baza(), l.id,
              {{"A1", "Suma rozdziału", "=", "1", "801", "80101", "", 10, 12},
               {"A2", "Brak paragrafu", "0", "0", "801", "80101", "4010", 0, 0}});
        // Replaces the short "Pole A1" texts with the longer descriptions, so the column has to
        // hold something of realistic width.
        l.s.Baza()->exec(QStringLiteral("UPDATE QVBLEDY SET POLEOPIS = OPIS"));
        TFrmBledyQV okno;
        okno.Typ = QStringLiteral("D");
        okno.FormShow();
        okno.show();
        // Widths are measured only after the window is exposed, when its layout has been applied.
        QVERIFY(QTest::qWaitForWindowExposed(&okno));
        QTableView* s = okno.Siatka;
        QStyle* styl = s->style();
        // Item views pad text on each side by the focus frame margin plus one pixel, hence the
        // doubling: a margin of 2 gives 2 * (2 + 1) = 6 pixels.
        const int marginesTekstu = 2 * (styl->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, s) + 1);
        QHeaderView* naglowek = s->horizontalHeader();
        const int szerokosc = s->columnWidth(0);
        // The column's right edge must lie within the viewport, so no horizontal scrolling is
        // needed to read it.
        QVERIFY(s->columnViewportPosition(0) + szerokosc <= s->viewport()->width());
        QVERIFY(naglowek->fontMetrics().horizontalAdvance(QStringLiteral("Pole")) +
                    2 * styl->pixelMetric(QStyle::PM_HeaderMargin, nullptr, naglowek) <= szerokosc);
        for (const char* tekst : {"Suma rozdziału", "Brak paragrafu"})
            QVERIFY2(s->fontMetrics().horizontalAdvance(QString::fromUtf8(tekst)) + marginesTekstu <= szerokosc, tekst);
        QVERIFY(okno.BtnSkocz->width() >= okno.BtnSkocz->sizeHint().width());
        QVERIFY(log.empty());
    }

    // Each error in turn: a chapter total (STATUS "1") cannot be jumped to; the operators "0" and
    // "!" show no sides.
    void followingTheSelection()
    {
        LogCapture log;
        Lista l(QStringLiteral("sqlite"));
        Bledy(l.s.Baza(), l.id,
              {{"A1", "Suma rozdziału", "=", "1", "801", "80101", "", 10, 12},
               {"A2", "Brak paragrafu", "0", "0", "801", "80101", "4010", 0, 0},
               {"A3", "Niedozwolony", "!", "0", "801", "80101", "4020", 0, 0},
               {"A4", "Za dużo", "<=", "0", "801", "80101", "4030", 120, 100}});
        TFrmBledyQV okno;
        okno.Typ = QStringLiteral("D");
        okno.FormShow();
        db::SqlQuery* q = okno.Bledy();
        QCOMPARE(q->RecordCount(), 4);
        struct Stan {
            bool skok, strony;
            const char* opis;
        };
        // Entry i belongs to the i-th error stored above. The two flags vary independently: the
        // total has sides but no jump, the "0" and "!" errors have a jump but no sides, and the
        // last error has both.
        const Stan oczekiwane[] = {{false, true, "Suma rozdziału"}, {true, false, "Brak paragrafu"}, {true, false, "Niedozwolony"},
                                   {true, true, "Za dużo"}};
        for (int i = 0; i < 4; ++i) {
            okno.Siatka->setCurrentIndex(okno.Siatka->model()->index(i, 0));
            // Selecting a grid row must move the query as well. Grid rows count from 0 and RecNo
            // from 1, so row 3 is record 4.
            QCOMPARE(q->RecNo(), i + 1);
            QCOMPARE(okno.EdOpis->toPlainText(), QString::fromUtf8(oczekiwane[i].opis));
            QCOMPARE(okno.BtnSkocz->isEnabled(), oczekiwane[i].skok);
            // The five widgets are shown or hidden together. The window itself is never shown
            // here, so isVisible would be false for them all; isHidden still reports each widget's
            // own state.
            for (QWidget* w : std::initializer_list<QWidget*>{okno.EdLewa, okno.EdOperator, okno.EdPrawa, okno.PanelWyniku, okno.LblNieSpelnia})
                QCOMPARE(!w->isHidden(), oczekiwane[i].strony);
        }
        // The loop ended on the fourth error, so the sides are its 120 and 100, formatted with a
        // decimal comma and two places.
        QCOMPARE(okno.EdLewa->text(), QStringLiteral("120,00"));
        QCOMPARE(okno.EdPrawa->text(), QStringLiteral("100,00"));
        QCOMPARE(okno.Siatka->model()->columnCount(), 1);
        QCOMPARE(okno.Siatka->model()->headerData(0, Qt::Horizontal).toString(), QStringLiteral("Pole"));
        QCOMPARE(okno.Siatka->model()->index(3, 0).data().toString(), QStringLiteral("Pole A4"));
        // The navigator moves the selection the other way round.
        okno.Nawigator[0]->click();
        // Button 0 goes from the last row to the first, which is the chapter total, so the jump
        // must be disabled again. Button 3 then goes back to the last row.
        QCOMPARE(okno.Siatka->currentIndex().row(), 0);
        QVERIFY(!okno.BtnSkocz->isEnabled());
        okno.Nawigator[3]->click();
        QCOMPARE(okno.Siatka->currentIndex().row(), 3);
        QVERIFY(log.empty());
    }

    void jump_data()
    {
        QTest::addColumn<QString>("typ");
        QTest::addColumn<QString>("dzial");
        QTest::addColumn<QString>("rozdzial");
        QTest::addColumn<QString>("paragraf");
        QTest::addColumn<int>("wiersz");   // 0: no row matches
        // The paragraph "4011" is taken as PAR 401 with fourth digit 1. Rows 2, 3 and 4 all have
        // 401 in this chapter, with digits 0, 7 and 1, so only row 4 fits.
        QTest::newRow("Rb-28S: fourth digit") << "W" << "801" << "80101" << "4011" << 4;
        // The same paragraph in Rb-27S ignores the fourth digit and stops at the first 401 of the
        // chapter, which is row 2.
        QTest::newRow("Rb-27S: the first 401") << "D" << "801" << "80101" << "4011" << 2;
        QTest::newRow("Rb-28S: without the fourth digit") << "W" << "801" << "80101" << "401" << 2;
        QTest::newRow("chapter empty: any chapter") << "W" << "750" << "" << "4010" << 1;
        // With chapter and paragraph empty, the section alone decides, and row 2 is the first with
        // 801.
        QTest::newRow("section only") << "D" << "801" << "" << "" << 2;
        QTest::newRow("no such section") << "D" << "852" << "85203" << "4010" << 0;
        // The chapter has 401 with digits 0, 7 and 1 but not 9. A wrong fourth digit means no
        // match, not a fall back to the first 401.
        QTest::newRow("no such fourth digit") << "W" << "801" << "80101" << "4019" << 0;
    }
    void jump()
    {
        QFETCH(QString, typ);
        QFETCH(QString, dzial);
        QFETCH(QString, rozdzial);
        QFETCH(QString, paragraf);
        QFETCH(int, wiersz);
        Lista l(QStringLiteral("sqlite"));
        WierszeSprawozdan(l.m);
        QStringList kolumny;
        ZarejestrujPrzejscieDoKolumny(typ, [&kolumny](const QString& pole) { kolumny << pole; });
        TFrmBledyQV okno;
        okno.Typ = typ;
        okno.FormShow();
        // No error is stored for this test; the classification is typed into the edits, and
        // SkoczDoPozycji searches by what they hold.
        okno.EdDzial->setText(dzial);
        okno.EdRozdzial->setText(rozdzial);
        okno.EdParagraf->setText(paragraf);
        db::MemTable* wiersze = typ == QLatin1String("D") ? l.m.MemD2 : l.m.MemW2;
        // Starts from the last row, so landing on rows 1 or 2 shows a real move.
        wiersze->Last();
        QCOMPARE(okno.SkoczDoPozycji(typ), wiersz > 0);
        // A failed search leaves the cursor on the first row, not where it stood before.
        QCOMPARE(wiersze->RecNo(), wiersz > 0 ? wiersz : 1);
        // The column callback runs exactly once after a match and not at all without one.
        QCOMPARE(kolumny.size(), wiersz > 0 ? 1 : 0);
        // The callback refers to the local list of columns, so it is removed before that list goes
        // out of scope.
        ZarejestrujPrzejscieDoKolumny(typ, {});
    }

    // "Skocz do pozycji" during approval cancels it and still moves the grid to the error's row and
    // column; "Anuluj zatwierdzanie" cancels it; "Zamknij" lets it go on; the list of a chosen
    // version (the balance-sheet set) never jumps.
    void approvalWizard_data()
    {
        QTest::addColumn<QString>("przycisk");
        QTest::addColumn<bool>("kreator");
        QTest::addColumn<int>("wersja");   // -1: the open report's
        QTest::addColumn<bool>("anulowane");
        QTest::addColumn<int>("wiersz");
        QTest::newRow("jump during approval") << "Skocz do pozycji" << true << -1 << true << 4;
        QTest::newRow("jump outside approval") << "Skocz do pozycji" << false << -1 << false << 4;
        QTest::newRow("cancel approval") << "Anuluj zatwierdzanie" << true << -1 << true << 1;
        // The ampersand is part of the caption: the button is found by comparing its raw text,
        // which includes the mnemonic mark.
        QTest::newRow("close during approval") << "&Zamknij" << true << -1 << false << 1;
        // The jump button still cancels the approval here, but the row stays at 1 because the list
        // belongs to a chosen version.
        QTest::newRow("chosen version never jumps") << "Skocz do pozycji" << true << 0 << true << 1;
    }
    void approvalWizard()
    {
        QFETCH(QString, przycisk);
        QFETCH(bool, kreator);
        QFETCH(int, wersja);
        QFETCH(bool, anulowane);
        QFETCH(int, wiersz);
        LogCapture log;
        Lista l(QStringLiteral("sqlite"));
        WierszeSprawozdan(l.m);
        Bledy(l.s.Baza(), l.id, {{"R4", "Za dużo", "<=", "0", "801", "80101", "4011", 120, 100}});
        QString kolumna;
        ZarejestrujPrzejscieDoKolumny(QStringLiteral("W"), [&kolumna](const QString& pole) { kolumna = pole; });
        UstawKreatorZatwierdzaniaOtwarty(kreator);
        // Starts on row 1, so ending on row 4 proves the jump and ending on row 1 proves that
        // nothing moved.
        l.m.MemW2->First();
        bool widoczny = false;
        PrzyLiscie([&](TFrmBledyQV* okno) {
            // Read before the click, since the click closes the list.
            widoczny = !okno->BtnAnulujZatwierdzanie->isHidden();
            for (QPushButton* b : okno->findChildren<QPushButton*>())
                if (b->text() == przycisk)
                    b->click();
        });
        // A negative wersja asks for the open report, passed as number 0 without the balance-sheet
        // flag; otherwise the real number is passed with the flag set.
        PokazListeBledow(QStringLiteral("W"), 0, wersja < 0 ? 0 : l.id, wersja >= 0);
        QCOMPARE(widoczny, kreator);
        QCOMPARE(ZatwierdzanieAnulowane(), anulowane);
        QCOMPARE(l.m.MemW2->RecNo(), wiersz);
        // The callback receives the error's POLE, here "R4". Without a jump it is not called and
        // the text stays empty.
        QCOMPARE(kolumna, wiersz > 1 ? QStringLiteral("R4") : QString());
        ZarejestrujPrzejscieDoKolumny(QStringLiteral("W"), {});
        // The error query stays open with the print module.
        QVERIFY(dtmDrukQV->qrBledy->Active());
        QVERIFY2(log.empty(), qPrintable(log.log()));
    }

    void printout_data() { testdb::addEngineRows(); }
    void printout()
    {
        QFETCH(QString, engine);
        TESTDB_SKIP_UNAVAILABLE(engine);
        LogCapture log;
        Lista l(engine);
        testdb::insertRow(l.s.Baza(), QStringLiteral("VEKOBS"), {"ROK", "OKRES", "OKRES2", "ID_VEK", "NAZWA", "TYPVEK"},
                          {"11", "1", 0, kIdVek, QStringLiteral("Gmina Żółkiewka"), "G"});
        // Opened after the unit was inserted, so that its name can be found for the report's
        // title.
        dtmMainQV->Listy()->OtworzRejestr();
        // The amounts are chosen for the last check on the text: 1 234,50 and 999,00 differ by
        // 235,50, and none of these contains "0,00". Finding it would therefore mean that the
        // sides of the second error were printed.
        Bledy(l.s.Baza(), l.id,
              {{"R4", "Wykonanie większe od planu w paragrafie 4010", "<=", "0", "801", "80101", "4010", 1234.5, 999},
               {"PAR", "Paragraf nieważny w okresie", "0", "0", "801", "80101", "4990", 0, 0}});
        // Another version's error is not listed.
        Bledy(l.s.Baza(), l.id + 1000, {{"R1", "Błąd innej wersji", "=", "0", "801", "80101", "4010", 1, 2}});
        // Changes the open report in memory only. The footer must follow these values, giving
        // "Korekta Nr 2", while the title still says version 0, so the two numbers have different
        // sources.
        l.m.MemSprawozd->Edit();
        l.m.MemSprawozd->FieldByName(QStringLiteral("STAMP")).SetAsString(QStringLiteral("QV-KOD-7788"));
        l.m.MemSprawozd->FieldByName(QStringLiteral("WERSJA")).SetAsInteger(2);
        l.m.MemSprawozd->Post();

        TFrmBledyQV okno;
        okno.Typ = QStringLiteral("D");
        okno.FormShow();
        QCOMPARE(okno.Bledy()->RecordCount(), 2);
        const QString t = testpdf::TekstPdf(okno.Raport());
        QVERIFY2(t.contains(QStringLiteral("Raport błędów dla VEK Gmina Żółkiewka")), qPrintable(t));
        QVERIFY(t.contains(QStringLiteral("Rb-27S za 1 kwartał 2011 roku, wersja 0.")));
        // Only the beginning of the long description is checked, so the test does not depend on
        // how the rest is laid out.
        QVERIFY(t.contains(QStringLiteral("Wykonanie większe od planu w")));
        QVERIFY(t.contains(QStringLiteral("Paragraf nieważny w okresie")));
        QVERIFY(!t.contains(QStringLiteral("Błąd innej wersji")));
        QVERIFY(t.contains(QStringLiteral("1 234,50")));
        QVERIFY(t.contains(QStringLiteral("QV-KOD-7788 Korekta Nr 2")));
        QVERIFY(t.contains(QStringLiteral("Strona 1 z 1")));
        // The sides of the "0" error are not printed.
        QVERIFY2(!t.contains(QStringLiteral("0,00")), qPrintable(t));
        QCOMPARE(okno.frReport1GetValue(QStringLiteral("poczta")).toString(), QStringLiteral(" "));
        QVERIFY2(log.empty() && log.boxes().count() == 0, qPrintable(log.log()));
    }

    // "Podgląd": the shared preview at the whole page, without the page settings.
    void preview()
    {
        LogCapture log;
        Lista l(QStringLiteral("sqlite"));
        Bledy(l.s.Baza(), l.id, {{"R4", "Za dużo", "<=", "0", "801", "80101", "4011", 120, 100}});
        TFrmBledyQV okno;
        okno.Typ = QStringLiteral("W");
        okno.FormShow();
        QStringList widok;
        // Queued before the click, because the click does not return until the preview's modal
        // loop ends.
        QTimer::singleShot(0, [&widok] {
            auto* podglad = qobject_cast<TFastReportPreviewForm*>(QApplication::activeModalWidget());
            if (!podglad)
                return;
            // Collects every checked view button, so a second one checked by mistake would
            // lengthen the list and fail the comparison.
            for (QToolButton* b : podglad->PrzyciskiWidoku())
                if (b->isChecked())
                    widok << b->toolTip();
            widok << (podglad->Przycisk(QStringLiteral("Ustawienia strony"))->isHidden() ? QStringLiteral("bez ustawień") : QString());
            podglad->accept();
        });
        okno.BtnPodglad->click();
        QCOMPARE(widok, QStringList({QStringLiteral("Widok całej strony"), QStringLiteral("bez ustawień")}));
        // Once closed, the shared preview must no longer be registered.
        QVERIFY(!PodgladWspolny());
        QVERIFY2(log.empty() && log.boxes().count() == 0, qPrintable(log.log()));
    }

    // Opened from the balance-sheet set for a chosen version: the unit the set names, the period of
    // the current state and the chosen version's header.
    void titleForTheBalanceSheetSet()
    {
        Lista l(QStringLiteral("sqlite"));
        // Written straight to the database, so the footer can match only if the window reads the
        // chosen version's header from there.
        l.s.Baza()->exec(QStringLiteral("UPDATE QVSPRAWOZD SET STAMP = 'KOD-1', WERSJA = 1 WHERE IDSPRAW = ?"), {l.id});
        UstawNazweWybranejJednostki([] { return QStringLiteral("Szkoła nr 5"); });
        // With no report module in use, the title and footer cannot be taken from an open report.
        dtmSprawAkt = nullptr;
        TFrmBledyQV okno;
        okno.Typ = QStringLiteral("BILJ");
        okno.IdSpraw = l.id;
        okno.ZZestawuBilansowego = true;
        // Typ, IdSpraw and ZZestawuBilansowego must all be set before FormShow, which loads the
        // list from them.
        okno.FormShow();
        QCOMPARE(okno.frReport1GetValue(QStringLiteral("TYTUL")).toString(),
                 QStringLiteral("Bilans za 1 kwartał 2011 roku.\r\nRaport błędów dla QV Szkoła nr 5"));
        QCOMPARE(okno.frReport1GetValue(QStringLiteral("stopka")).toString(), QStringLiteral("KOD-1 Korekta Nr 1"));
        // A name the report does not know gives an invalid value, unlike "poczta" in the printout
        // test, which gives a single space.
        QVERIFY(!okno.frReport1GetValue(QStringLiteral("inna")).isValid());
        QVERIFY(okno.PanelKlasyfikacji->isHidden());
        UstawNazweWybranejJednostki({});
    }

    // A caller without the print module (the balance-sheet set) gets one for the length of the list.
    void withoutPrintModule()
    {
        LogCapture log;
        Lista l(QStringLiteral("sqlite"));
        Bledy(l.s.Baza(), l.id, {{"R4", "Za dużo", "<=", "0", "801", "80101", "4011", 120, 100}});
        // Frees the module that Lista created, to put the program in the state of a caller that
        // has none.
        ZwolnijModulWydrukow();
        // Starts at -1 so that a list that never opened differs from one that opened with 0 rows.
        int wiersze = -1;
        PrzyLiscie([&wiersze](TFrmBledyQV* okno) { wiersze = okno->Siatka->model()->rowCount(); });
        PokazListeBledow(QStringLiteral("BILJ"), 1, l.id, true);
        QCOMPARE(wiersze, 1);
        // The module made for this list must be gone once the list closes.
        QVERIFY(!dtmDrukQV);
        QVERIFY2(log.empty(), qPrintable(log.log()));
    }

    // In the buffer the list shows this workstation's slice only: another workstation's errors of
    // a report with the same number stay out.
    void bufferShowsOwnSliceOnly_data() { testdb::addEngineRows(); }
    void bufferShowsOwnSliceOnly()
    {
        QFETCH(QString, engine);
        TESTDB_SKIP_UNAVAILABLE(engine);
        LogCapture log;
        Lista l(engine);
        db::Connection* bufor = l.s.Bufor({"BUF_QVBLEDY"});
        // Two workstations store an error under the same report number, so only BUF_ID tells the
        // rows apart.
        for (int buf : {7, 8})
            testdb::insertRow(bufor, QStringLiteral("BUF_QVBLEDY"), {"IDSPRAW", "POLE", "OPIS", "BUF_ID"},
                              {l.id, QStringLiteral("R4"), QStringLiteral("stanowisko ") + QString::number(buf), buf});
        // Both settings are made before the list opens, since its query has to be built for buffer
        // 7 from the start.
        dtmDrukQV->IdBufora = 7;
        dtmDrukQV->TrybBufora = true;
        QStringList opisy;
        PrzyLiscie([&opisy](TFrmBledyQV* okno) {
            db::SqlQuery* q = okno->Bledy();
            for (q->First(); !q->Eof(); q->Next())
                opisy << q->FieldByName(QStringLiteral("OPIS")).AsString();
        });
        PokazListeBledow(QStringLiteral("BILJ"), 1, l.id, true);
        dtmDrukQV->TrybBufora = false;
        QCOMPARE(opisy, QStringList{QStringLiteral("stanowisko 7")});
        QVERIFY2(log.empty(), qPrintable(log.log()));
    }

    // Without the template the list still opens; its loader says which file is missing.
    void missingTemplate()
    {
        LogCapture log;
        Lista l(QStringLiteral("sqlite"));
        QTemporaryDir pusty;
        UstawKatalogSzablonow(pusty.path());
        TFrmBledyQV okno;
        okno.Typ = QStringLiteral("D");
        okno.FormShow();
        // Put back before the first check, because a failed check leaves the test at once and
        // later tests would then look for templates in the empty directory.
        UstawKatalogSzablonow(KatalogDanychProgramu() + QStringLiteral("/FRM"));
        QCOMPARE(log.boxes().count(), 1);
        QVERIFY(log.boxes().last().tekst.contains(QStringLiteral("(qv_frErr.frf)")));
        // The errors are still loaded: a missing template costs one message, not the list.
        QVERIFY(okno.Bledy()->Active());
    }
};

// The class is declared in this source file, so the moc output has to be included after it for its
// meta-object code to be compiled.
TERAVO_TEST_MAIN(TestErrorList, Widgets);
#include "tst_error_list.moc"
