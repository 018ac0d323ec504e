// The Rb-PDP and lost-incomes windows over one embedded database: the openers' period gate, the
// layouts of the periods, the keys between the edits, the sums from Rb-27S and of a group asked
// for, the justification of a correction stored and printed, and the correction of the lost-incomes
// layout from 2003.

#include "TestMain.h"
#include "OknaTestowe.h"
#include "ScriptedResponder.h"

#include "reports/liabilities_receivables/one_row/InpP2QV.h"
#include "reports/liabilities_receivables/one_row/InpU2QV.h"
#include "reports/liabilities_receivables/RejestracjaZobowiazanNaleznosci.h"
#include "reports/liabilities_receivables/one_row/dmSprawQV_PU.h"

#include "framework/entry/PasekPrzyciskow.h"
#include "core/services/Okresy.h"
#include "core/services/WyborAdresata.h"

#include "platform/db/datasets/MemTable.h"
#include "platform/ui/FieldBinders.h"

#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

namespace rbpdpformstest {

using magazyn::kIdQv;
using magazyn::kIdVek;

// Id of a second unit, which Okres() registers with kind G next to the fixture's own unit,
// registered with kind J. Only groupQuestion() makes it the current unit.
constexpr int kGrupa = 90001;
// Text of the message that Enter in the last field of a layout brings; the key tests compare it
// with the responder's last entry.
const QString kOstatnie = QStringLiteral("To już ostatnie pole sprawozdania.");

// Drives the real input windows from outside: a test sets the year, period and unit in the
// module's main table, stores report versions and their amounts, opens a window and then checks
// its widgets, the messages caught by the scripted responder and the rows in the database. One
// stand serves the whole run, and init() empties the report tables but leaves the current period
// and unit as the previous test set them. So Okres() has to come first, then Wersja(), which reads
// the unit and period from there, then Wiersz() with the key Wersja() returned.
class TestRbpdpForms : public QObject {
    Q_OBJECT

    std::unique_ptr<oknatest::StanowiskoOkna> m_st;

    db::Connection* Baza() const { return m_st->s.Baza(); }
    ScriptedResponder& Odp() const { return m_st->odp; }

    // The current state on the period (the unit registered in it once), on the unit.
    void Okres(const QString& rok, const QString& okres, int idQv = kIdQv)
    {
        // Both units are registered whichever one is asked for. QVOBS is not emptied between
        // tests, and several of them use the same period (2018 half-year, 2010 year), so the count
        // keeps a second call from registering a unit twice.
        for (int id : {kIdQv, kGrupa})
            if (!m_st->s.Ile(QStringLiteral("SELECT COUNT(*) FROM QVOBS WHERE ROK = ? AND OKRES = ? AND ID_QV = ?"), {rok, okres, id}))
                m_st->s.DodajJednostke(id, rok, okres, id == kGrupa ? QStringLiteral("G") : QStringLiteral("J"));
        // The codes and the dates describe the same period in two forms, so all are changed in one
        // Edit/Post; the dates are worked out from the same rok and okres.
        db::MemTable* m = m_st->s.modul->MemMain();
        m->Edit();
        m->FieldByName(QStringLiteral("ROK")).SetAsString(rok);
        m->FieldByName(QStringLiteral("OKRES")).SetAsString(okres);
        m->FieldByName(QStringLiteral("DPOCZ")).SetAsDate(PoczatekOkresu(rok, okres));
        m->FieldByName(QStringLiteral("DKON")).SetAsDate(KoniecOkresu(rok, okres));
        m->FieldByName(QStringLiteral("ID_QV")).SetAsInteger(idQv);
        m->Post();
    }
    // A stored version of the current unit's report (approved when dataZak is given); its key.
    int Wersja(const QString& typ, const QVariant& dataZak = {}, int wersja = 0)
    {
        // Unit and period are taken from the main table, so the version belongs to whatever the
        // last Okres() call set.
        db::MemTable* mm = m_st->s.modul->MemMain();
        const QString rok = mm->FieldByName(QStringLiteral("ROK")).AsString();
        const QString okres = mm->FieldByName(QStringLiteral("OKRES")).AsString();
        const int idQv = mm->FieldByName(QStringLiteral("ID_QV")).AsInteger();
        // With no dataZak the default QVariant stores NULL and the version stays open; a date
        // makes it an approved one. The sub-period, subtype and part are fixed at 0, and
        // QVSPRAWAKT below must carry the same values.
        testdb::insertRow(Baza(), QStringLiteral("QVSPRAWOZD"),
                          {"ID_QV", "ID_VEK", "ROK", "OKRES", "OKRES2", "TYPSPR", "PODTYP", "WERSJA", "DAT_SKW", "CZAST", "NoData", "DATAZAK"},
                          {idQv, kIdVek, rok, okres, 0, typ, 0, wersja, QDate(2011, 4, 10), 0, QStringLiteral("N"), dataZak});
        // The insert names no IDSPRAW, so the new key is read back as the highest one. This holds
        // because nothing else inserts between the two statements.
        const int id = testdb::value(Baza(), QStringLiteral("SELECT MAX(IDSPRAW) FROM QVSPRAWOZD")).toInt();
        // QVSPRAWAKT points to the current version. The old pointer for this unit, type and period
        // goes first, so a second call with the same type moves the pointer to the new version
        // instead of leaving two.
        Baza()->exec(QStringLiteral("DELETE FROM QVSPRAWAKT WHERE ID_QV = ? AND TYPSPR = ? AND ROK = ? AND OKRES = ?"), {idQv, typ, rok, okres});
        testdb::insertRow(Baza(), QStringLiteral("QVSPRAWAKT"),
                          {"ID_QV", "ID_VEK", "ROK", "OKRES", "OKRES2", "TYPSPR", "PODTYP", "WERSJA", "IDSPRAW", "CZAST"},
                          {idQv, kIdVek, rok, okres, 0, typ, 0, wersja, id, 0});
        return id;
    }
    // Stores one row of amounts for version id. The key columns are filled from the current unit
    // and period, with the OKRES code going into KWARTAL; kolumny and wartosci must match in
    // length and order, as they are simply appended to the two fixed lists.
    void Wiersz(const QString& tabela, int id, const QStringList& kolumny, const QVariantList& wartosci)
    {
        db::MemTable* mm = m_st->s.modul->MemMain();
        testdb::insertRow(Baza(), tabela, QStringList{"IDSPRAW", "ID_QV", "ID_VEK", "ROK", "KWARTAL"} + kolumny,
                          QVariantList{id, mm->FieldByName(QStringLiteral("ID_QV")).AsInteger(), kIdVek,
                                       mm->FieldByName(QStringLiteral("ROK")).AsString(), mm->FieldByName(QStringLiteral("OKRES")).AsString()} +
                              wartosci);
    }
    // Opens the window of type Okno by its own opener and runs akcja on it. The opener is picked
    // at compile time: TFrmInpP2QV gets OtworzInpP2, any other type OtworzInpU2. A failing QVERIFY
    // inside akcja leaves only the lambda, not the test function, though Qt Test still records the
    // failure.
    template <typename Okno>
    bool WOknie(const std::function<void(Okno*)>& akcja)
    {
        return oknatest::WOknie<Okno>(akcja, [] {
            if constexpr (std::is_same_v<Okno, TFrmInpP2QV>)
                OtworzInpP2(false, 0);
            else
                OtworzInpU2(false, 0);
        });
    }
    // Focus is put on w before the key is sent, because the tests read the outcome of a move from
    // the window's focus widget.
    static void Klawisz(QWidget* w, Qt::Key k, Qt::KeyboardModifiers mod = Qt::NoModifier)
    {
        Aktywuj(w);
        QTest::keyClick(w, k, mod);
    }
    // Waits for activation only when the window is not active yet. The QVERIFY needs a function
    // returning void; when it fails, setFocus() is skipped and control goes back to the caller.
    static void Aktywuj(QWidget* w)
    {
        if (!w->window()->isActiveWindow()) {
            w->window()->activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(w->window()));
        }
        w->setFocus();
    }
    // Object name of the window's focus widget, or an empty string when there is none, so a lost
    // focus shows up as a failed comparison and not as a crash.
    static QString Fokus(QWidget* okno)
    {
        return okno->focusWidget() ? okno->focusWidget()->objectName() : QString();
    }
    // Looks an edit or panel up by object name and returns nullptr, with a warning naming it, when
    // the form has none. pdpLayouts() checks for that; Klawisz() and Aktywuj() use the pointer
    // directly, so names given to them must exist in the form.
    template <typename Okno>
    static QWidget* Pole(Okno* f, const char* nazwa)
    {
        auto* w = f->template findChild<QWidget*>(QLatin1String(nazwa));
        if (!w)
            qWarning("brak pola %s", nazwa);
        return w;
    }

private slots:
    // Runs once for the whole class. The rule inserted into QVS_TYPOKR stays for all tests, since
    // init() does not empty that table.
    void initTestCase()
    {
        ZarejestrujZobowiazaniaNaleznosci();
        m_st = std::make_unique<oknatest::StanowiskoOkna>(QStringLiteral("sqlite"), QStringLiteral("P"));
        // The claims of the years before 2004 were due in the year, as when they were made.
        Baza()->exec(QStringLiteral("INSERT INTO QVS_TYPOKR (TYPSPR, OKRES, OKRES2, GMPW, PRZEKAZ, OBOW, PRZEKPUSTE) "
                                    "VALUES ('U', '4', 0, 'GMPWZ', 1, 0, 1)"));
    }
    void cleanupTestCase() { m_st.reset(); }
    // Runs before each test function and again before each data row. The default answer is Yes, so
    // a test queues an answer where it needs No or wants to state the Yes explicitly.
    void init()
    {
        for (const char* t : {"QVP2", "QVU2", "QVUWAGI", "QVSPRAWOZD", "QVSPRAWAKT", "QVD2", "QVGRUPS"})
            Baza()->exec(QStringLiteral("DELETE FROM ") + QLatin1String(t));
        Odp().clear();
        Odp().setDefaultAnswer(mrTak);
    }

    // Both windows open only in the half-year and the year.
    void opening_data()
    {
        QTest::addColumn<QString>("typ");
        QTest::addColumn<QString>("okres");
        QTest::addColumn<bool>("otwarte");
        // Two types by five periods give ten rows, named like "P 1" or "U 4". The first pair is
        // spelt out so that the list's element type is deduced from it; the bare braces after it
        // take that type.
        for (const char* t : {"P", "U"})
            for (const auto& [okres, otwarte] : {std::pair{"1", false}, {"3", false}, {"F", false}, {"2", true}, {"4", true}})
                QTest::newRow(qPrintable(QStringLiteral("%1 %2").arg(QLatin1String(t), QLatin1String(okres))))
                    << QString::fromLatin1(t) << QString::fromLatin1(okres) << otwarte;
    }
    void opening()
    {
        QFETCH(QString, typ);
        QFETCH(QString, okres);
        QFETCH(bool, otwarte);
        Okres(QStringLiteral("11"), okres);
        // The lost-incomes claim is due in no period any longer: only a stored one opens.
        if (typ == QLatin1String("U"))
            Wersja(typ);
        // The opener is called directly here, as no window is expected for WOknie() to work on.
        // The count of exactly one message relies on init() having cleared the responder.
        if (!otwarte) {
            // Refused before anything is made: the opener returns without a window.
            typ == QLatin1String("P") ? OtworzInpP2(false, 0) : OtworzInpU2(false, 0);
            QVERIFY(!QApplication::activeModalWidget());
            QCOMPARE(Odp().count(), 1);
            QCOMPARE(Odp().last().tekst, QStringLiteral("Sprawozdanie nie jest obsługiwane w ustawionym okresie sprawozdawczo-budżetowym."));
            QCOMPARE(Odp().last().tytul, QStringLiteral("BŁĄD"));
            return;
        }
        // The empty action only asks whether the window came up. On failure the responder's texts
        // are printed, which shows a refusal message if there was one.
        const bool pokazane = typ == QLatin1String("P") ? WOknie<TFrmInpP2QV>([](TFrmInpP2QV*) {}) : WOknie<TFrmInpU2QV>([](TFrmInpU2QV*) {});
        QVERIFY2(pokazane, qPrintable(Odp().texts().join(u'|')));
    }

    // What each period shows of the Rb-PDP grid.
    void pdpLayouts_data()
    {
        QTest::addColumn<QString>("rok");
        QTest::addColumn<QString>("okres");
        QTest::addColumn<QStringList>("widoczne");
        QTest::addColumn<QStringList>("ukryte");
        // Rows are named after the last day of the period: year 17 with period 4 is 2017-12-31,
        // period 2 ends on 06-30. They stand on both sides of a layout change, so one widget can
        // go on and off: Ed_UUU4 is hidden for 2005-06-30, shown for 2005-12-31 and hidden again
        // for 2006-06-30.
        QTest::newRow("2017-12-31") << "17" << "4" << QStringList{"pnlPDP", "Ed_UUU4Z", "Ed_U7"} << QStringList{"pnlPDP1", "Ed_UUU4"};
        QTest::newRow("2018-06-30") << "18" << "2" << QStringList{"pnlPDP1", "Ed_AA1WP_", "Ed_AA111W_", "Ed_UUU4R_"}
                                    << QStringList{"pnlPDP", "Ed_UUU4_"};
        QTest::newRow("2002-12-31") << "02" << "4" << QStringList{"Ed_U5", "Ed_UU111"} << QStringList{"Ed_U6", "Ed_U7", "Label4", "Panel14"};
        QTest::newRow("2005-06-30") << "05" << "2" << QStringList{"Ed_UU111"} << QStringList{"Label4", "Panel14", "Ed_UUU4", "Ed_UUU4Z"};
        QTest::newRow("2005-12-31") << "05" << "4" << QStringList{"Label4", "Ed_UUU1P", "Ed_UUU4", "Ed_UUU111"}
                                    << QStringList{"Panel14", "Ed_UUU4Z", "Ed_UUU4R"};
        QTest::newRow("2006-06-30") << "06" << "2" << QStringList{"Label4", "Panel14", "Ed_UUU4Z", "Ed_UUU111R"}
                                    << QStringList{"Ed_UUU4", "Ed_UUU111"};
    }
    void pdpLayouts()
    {
        QFETCH(QString, rok);
        QFETCH(QString, okres);
        QFETCH(QStringList, widoczne);
        QFETCH(QStringList, ukryte);
        Okres(rok, okres);
        QVERIFY(WOknie<TFrmInpP2QV>([&](TFrmInpP2QV* f) {
            for (const QString& n : widoczne) {
                // isHidden() tells only of the widget's own flag, not of a hidden parent. That is
                // why the rows for 2017 and 2018 name the panels pnlPDP and pnlPDP1 themselves
                // next to single edits.
                QWidget* w = Pole(f, qPrintable(n));
                QVERIFY2(w && !w->isHidden(), qPrintable(n));
            }
            for (const QString& n : ukryte) {
                QWidget* w = Pole(f, qPrintable(n));
                QVERIFY2(w && w->isHidden(), qPrintable(n));
            }
            // In 2002 these two edits are not only hidden but read-only as well. They are looked
            // up again as QLineEdit because Pole() returns a plain QWidget, which has no
            // isReadOnly().
            if (rok == QLatin1String("02"))
                for (const char* n : {"Ed_U6", "Ed_U7"})
                    QVERIFY(f->findChild<QLineEdit*>(QLatin1String(n)) && f->findChild<QLineEdit*>(QLatin1String(n))->isReadOnly());
            // As narrow as the form, unless the window's own bars need more.
            if (rok == QLatin1String("05") && okres == QLatin1String("2"))
                QVERIFY2(f->width() == qMax(677, f->minimumSize().width()),
                         qPrintable(QStringLiteral("%1 %2 %3").arg(f->width()).arg(f->minimumSize().width()).arg(f->sizeHint().width())));
        }));
    }

    // An approved version: every amount edit of the visible panel read-only, no sums from Rb-27S.
    void approvedIsReadOnly()
    {
        Okres(QStringLiteral("18"), QStringLiteral("4"));
        // Stored with its approval date before the window opens, so the window finds an approved
        // version when it loads.
        Wersja(QStringLiteral("P"), QDate(2019, 2, 1));
        QVERIFY(WOknie<TFrmInpP2QV>([](TFrmInpP2QV* f) {
            // Without this check an empty list would let the loop below pass with nothing
            // examined.
            QVERIFY(!f->EdycjeUkladu().isEmpty());
            for (ui::FieldLineEdit* e : f->EdycjeUkladu())
                QVERIFY2(e->isReadOnly(), qPrintable(e->objectName()));
            QVERIFY(!f->ButtonSum->isEnabled());
        }));
    }

    // Enter and the arrows between the edits, by the period's layout.
    void pdpKeys()
    {
        // The static rule is checked by itself, with no window open. With the same two flags the
        // result still depends on the last argument: 1 gives 5, 15 gives 1 and 20 gives 2.
        QCOMPARE(TFrmInpP2QV::RuchyStrzalki(true, true, 1), 5);
        QCOMPARE(TFrmInpP2QV::RuchyStrzalki(true, true, 15), 1);
        QCOMPARE(TFrmInpP2QV::RuchyStrzalki(true, true, 20), 2);
        QCOMPARE(TFrmInpP2QV::RuchyStrzalki(true, false, 9), 1);
        QCOMPARE(TFrmInpP2QV::RuchyStrzalki(true, false, 10), 2);
        QCOMPARE(TFrmInpP2QV::RuchyStrzalki(false, true, 6), 5);

        // From 2005-09-30 Enter walks the shown edits to the last field.
        Okres(QStringLiteral("05"), QStringLiteral("4"));
        QVERIFY(WOknie<TFrmInpP2QV>([this](TFrmInpP2QV* f) {
            Aktywuj(Pole(f, "Ed_A1WP"));
            // Anything said while the window opened must go, or the loop's condition on count()
            // would end the walk before its first key.
            Odp().clear();
            QStringList droga;
            // Each turn notes the focused field and then presses Enter in it. When Enter in
            // Ed_UUU111 brings the last-field message, count() becomes 1 and the loop ends with
            // that name as the last entry of droga. The limit of 80 stops a walk that goes round
            // without ever reaching the end.
            for (int i = 0; i < 80 && Odp().count() == 0 && f->focusWidget(); ++i) {
                droga << Fokus(f);
                QTest::keyClick(f->focusWidget(), Qt::Key_Return);
            }
            QVERIFY(!droga.isEmpty());
            QCOMPARE(droga.last(), QStringLiteral("Ed_UUU111"));
            QVERIFY(droga.contains(QStringLiteral("Ed_UUU4")));
            QCOMPARE(Odp().last().tekst, kOstatnie);
        }));

        // Before: the oldest grid's moves by tab order.
        Okres(QStringLiteral("04"), QStringLiteral("4"));
        QVERIFY(WOknie<TFrmInpP2QV>([this](TFrmInpP2QV* f) {
            // Presses Down in the field named z and returns the name of the field that has the
            // focus afterwards.
            const auto poDol = [&](const char* z) {
                Klawisz(Pole(f, z), Qt::Key_Down);
                return Fokus(f);
            };
            QCOMPARE(poDol("Ed_U1"), QStringLiteral("Ed_U4"));
            QCOMPARE(poDol("Ed_A1WP"), QStringLiteral("Ed_A2W"));
            QCOMPARE(poDol("Ed_A2W"), QStringLiteral("Ed_A3W"));
            QCOMPARE(poDol("Ed_UU7"), QStringLiteral("Ed_UU8"));
            // Down leads nowhere from these fields, so the focus stays where it was and the
            // returned name equals the starting one.
            for (const char* stoi : {"Ed_A111W", "Ed_UU111", "Ed_U7"})
                QCOMPARE(poDol(stoi), QString::fromLatin1(stoi));
            Klawisz(Pole(f, "Ed_U4"), Qt::Key_Up);
            QCOMPARE(Fokus(f), QStringLiteral("Ed_U1"));
            // Ctrl+Right from Ed_A2W lands on the same field as Down did above.
            Klawisz(Pole(f, "Ed_A2W"), Qt::Key_Right, Qt::ControlModifier);
            QCOMPARE(Fokus(f), QStringLiteral("Ed_A3W"));
                        Odp().clear();
            // The end of the grid depends on the layout: Ed_UU111 here for 2004, Ed_UUU111 in the
            // walk for 2005.
            Klawisz(Pole(f, "Ed_UU111"), Qt::Key_Return);
            QCOMPARE(Odp().last().tekst, kOstatnie);
        }));
        Okres(QStringLiteral("02"), QStringLiteral("4"));
        QVERIFY(WOknie<TFrmInpP2QV>([](TFrmInpP2QV* f) {
            // Ed_U6 and Ed_U7 are hidden in the 2002 layout, so Down stays in Ed_U5, while the A
            // column still goes on from Ed_A5W to Ed_A6W.
            Klawisz(Pole(f, "Ed_U5"), Qt::Key_Down);
            QCOMPARE(Fokus(f), QStringLiteral("Ed_U5"));
            Klawisz(Pole(f, "Ed_A5W"), Qt::Key_Down);
            QCOMPARE(Fokus(f), QStringLiteral("Ed_A6W"));
        }));
    }

    // "Wstaw sumy z sprawozdania o dochodach" asks first, naming each row's rule; No changes nothing.
    void sumsFromIncomeReportAsked()
    {
        Okres(QStringLiteral("10"), QStringLiteral("2"));
        // The income report has type D. Its single row, chapter 75621 and paragraph 002 with 100.0
        // in R4, is the source of A2W; the P version gets no QVP2 row, so A2W starts without an
        // amount.
        const int d = Wersja(QStringLiteral("D"));
        Wiersz(QStringLiteral("QVD2"), d, {"DZIAL", "ROZDZIAL", "PAR", "PAR4", "R4"}, {"756", "75621", "002", "0", 100.0});
        Wersja(QStringLiteral("P"));
        QVERIFY(WOknie<TFrmInpP2QV>([this](TFrmInpP2QV* f) {
            db::MemTable* p = dtmSprawQV_PU->MemP2;
            QVERIFY(f->ButtonSum->isEnabled());
            // Queued before the click, because the question is asked and answered inside click()
            // and the default answer would be Yes.
            Odp().queue(mrNie);
            f->ButtonSum->click();
            const QString pytanie = Odp().last().tekst;
            QVERIFY(pytanie.startsWith(QStringLiteral("Czy przeliczyć wartości na podstawie sprawozdania o dochodach (Rb-27S)?")));
            // The rule lines contain a character outside Latin-1, the ellipsis, hence fromUtf8()
            // for the search.
            for (const char* linia : {"A1 = A2 + A3 + … + A11", "A2: rozdz. 75621, par. 002, kol. 7", "A4: par. 032", "kol. 7, 12, 13, 14, 15",
                                      "A11: par. 046"})
                QVERIFY2(pytanie.contains(QString::fromUtf8(linia)), linia);
            // NULL and 0 both count as unchanged, since either may stand for a field nothing was
            // written to.
            QVERIFY(p->FieldByName(QStringLiteral("A2W")).IsNull() || p->FieldByName(QStringLiteral("A2W")).AsFloat() == 0);
            Odp().queue(mrTak);
            f->ButtonSum->click();
            QCOMPARE(p->FieldByName(QStringLiteral("A2W")).AsFloat(), 100.0);
        }));
    }

    // "Weryfikacja" checks A5's instalments against the Rb-27S of a commune; after the sums from that
    // report the rule holds; a report without amounts has no data to check.
    void verification()
    {
        Okres(QStringLiteral("10"), QStringLiteral("2"));
        const int d = Wersja(QStringLiteral("D"));
        // The instalments of paragraph 031 are spread over two chapters, 10.0 in 75615 and 5.0 in
        // 75616, so the income report gives 15.0 while the P row below holds 12.0. That difference
        // is what the first check must report.
        Wiersz(QStringLiteral("QVD2"), d, {"DZIAL", "ROZDZIAL", "PAR", "PAR4", "STATUS", "R11R"}, {"756", "75615", "031", "0", "0", 10.0});
        Wiersz(QStringLiteral("QVD2"), d, {"DZIAL", "ROZDZIAL", "PAR", "PAR4", "STATUS", "R11R"}, {"756", "75616", "031", "0", "0", 5.0});
        const int p = Wersja(QStringLiteral("P"));
        Wiersz(QStringLiteral("QVP2"), p, {"UUU5R"}, {12.0});
        // Counts the stored errors of this one rule for the given version, so findings of other
        // rules do not disturb the result.
        const QString bledy = QStringLiteral("SELECT COUNT(*) FROM QVBLEDY WHERE IDSPRAW = ? AND FUNKCJA = 'P_UUU5R_1'");
        // The list of errors a run shows is closed as it comes.
        const auto weryfikuj = [](TFrmInpP2QV* f) {
            QString lista;
            // Arranged before the click, because BtnWeryfikujClick() may show the list of errors
            // and the test needs it closed to carry on.
            oknatest::ZamknijNastepneOkno(f, &lista, 50);
            f->BtnWeryfikujClick();
        };
        QVERIFY(WOknie<TFrmInpP2QV>([&](TFrmInpP2QV* f) {
            weryfikuj(f);
            QVERIFY2(m_st->s.Ile(bledy, {p}) > 0, qPrintable(Odp().texts().join(u'|')));
            // The default Yes from init() answers the question, so UUU5R is replaced by 10.0 + 5.0
            // = 15.0 and the second check finds no error of this rule.
            f->ButtonSum->click();
            QCOMPARE(dtmSprawQV_PU->MemP2->FieldByName(QStringLiteral("UUU5R")).AsFloat(), 15.0);
            weryfikuj(f);
            QCOMPARE(m_st->s.Ile(bledy, {p}), 0);
        }));
        // Only the amounts are deleted; the version in QVSPRAWOZD stays, so the window opens on a
        // report that exists but has no row.
        Baza()->exec(QStringLiteral("DELETE FROM QVP2"));
        Odp().clear();
        QVERIFY(WOknie<TFrmInpP2QV>([&](TFrmInpP2QV* f) { weryfikuj(f); }));
        QVERIFY2(Odp().texts().contains(QStringLiteral("Brak danych.")), qPrintable(Odp().texts().join(u'|')));
    }

    // A group's open report offers the sums of its members; an approved one does not.
    void groupQuestion()
    {
        const QString pytanie = QStringLiteral("Otwarte sprawozdanie sumaryczne - czy przeliczyć?");
        Okres(QStringLiteral("10"), QStringLiteral("4"), kGrupa);
        const int g = Wersja(QStringLiteral("P"));
        Wiersz(QStringLiteral("QVP2"), g, {"A2W", "UWAGI"}, {5.0, QStringLiteral("uwaga grupy")});
        // With No the stored 5.0 must remain; the default Yes would have the report summed again
        // from the members.
        Odp().queue(mrNie);
        QVERIFY(WOknie<TFrmInpP2QV>([](TFrmInpP2QV* f) { QCOMPARE(dtmSprawQV_PU->MemP2->FieldByName(QStringLiteral("A2W")).AsFloat(), 5.0); Q_UNUSED(f); }));
        QVERIFY(Odp().texts().contains(pytanie));
        // No WHERE is needed: init() emptied the table and this test stored a single version,
        // which now becomes approved.
        Baza()->exec(QStringLiteral("UPDATE QVSPRAWOZD SET DATAZAK = ?"), {QDate(2011, 2, 1)});
        Odp().clear();
        QVERIFY(WOknie<TFrmInpP2QV>([](TFrmInpP2QV*) {}));
        QVERIFY(!Odp().texts().contains(pytanie));
        // Makes the fixture's own unit current again, as init() does not reset the main table.
        Okres(QStringLiteral("10"), QStringLiteral("4"));
    }

    // The justification typed in "UZASADNIENIE KOREKTY" is stored with the version and printed.
    void justificationStoredAndPrinted()
    {
        Okres(QStringLiteral("18"), QStringLiteral("2"));
        const int p = Wersja(QStringLiteral("P"));
        const QString tekst = QStringLiteral("Korekta: zwrot nadplaty podatku lesnego");
        QVERIFY(WOknie<TFrmInpP2QV>([&](TFrmInpP2QV* f) {
            // The object name ends in an underscore, like the edits of the layout shown from 2018,
            // so the period above has to be one of that layout.
            auto* memo = f->findChild<ui::FieldMemo*>(QStringLiteral("MemoUzasadnienie_"));
            QVERIFY(memo && !memo->isReadOnly());
            Aktywuj(memo);
            QTest::keyClicks(memo, tekst);
            // The focus never leaves the memo in this test, so the typed text is committed
            // explicitly before the print value is read and the report saved.
            QVERIFY(memo->commit());
            QCOMPARE(f->frReport1GetValue(QStringLiteral("uzasadnieniekorekty")).toString(), tekst);
            f->ZapiszWszystko();
        }));
        QCOMPARE(testdb::value(Baza(), QStringLiteral("SELECT UWAGIM1 FROM QVUWAGI WHERE IDSPRAW = ?"), {p}).toString(), tekst);
    }

    // A cancelled addressee prints nothing.
    void cancelledAddressee()
    {
        Okres(QStringLiteral("18"), QStringLiteral("2"));
        Wersja(QStringLiteral("P"));
        // The replacement returns 0 in place of a choice, which stands for a cancelled selection.
        // It is set outside the window and so outlives it.
        UstawWyborAdresata([] { return 0; });
        QString klasa;
        QVERIFY(WOknie<TFrmInpP2QV>([&](TFrmInpP2QV* f) {
            // Set up before the button is used: should a window appear, its class name ends in
            // klasa. The wait after the click keeps the event loop running so that a late window
            // would still be noticed; an empty klasa means that none came.
            oknatest::ZamknijNastepneOkno(f, &klasa, 5);
            f->BtnViewClick();
            QTest::qWait(150);
        }));
        // Put back before the last check, because a failing QVERIFY2 returns at once and later
        // tests would meet the replaced choice.
        UstawWyborAdresata(nullptr);
        QVERIFY2(klasa.isEmpty(), qPrintable(klasa));
    }

    // The lost-incomes layouts, the keys between their pages and the last field.
    void lostIncomesLayouts_data()
    {
        QTest::addColumn<QString>("rok");
        QTest::addColumn<QStringList>("strony");
        QTest::addColumn<QStringList>("ukryte");
        // The two rows mirror each other: the pages shown in one year are exactly those hidden in
        // the other, three for 2002 and two for 2003.
        QTest::newRow("02") << "02" << QStringList{"Część I", "Część II", "Część III"} << QStringList{"Część I (G)", "Część II (H I J)"};
        QTest::newRow("03") << "03" << QStringList{"Część I (G)", "Część II (H I J)"} << QStringList{"Część I", "Część II", "Część III"};
    }
    void lostIncomesLayouts()
    {
        QFETCH(QString, rok);
        QFETCH(QStringList, strony);
        QFETCH(QStringList, ukryte);
        Okres(rok, QStringLiteral("4"));
        Wersja(QStringLiteral("U"));
        QVERIFY(WOknie<TFrmInpU2QV>([&](TFrmInpU2QV* f) {
            for (const QString& s : strony)
                QVERIFY2(f->PCtrl->isTabVisible(f->Strona(s)), qPrintable(s));
            for (const QString& s : ukryte)
                QVERIFY2(!f->PCtrl->isTabVisible(f->Strona(s)), qPrintable(s));
            // Each entry holds the field where Enter is pressed, the page it must lead to and the
            // field that must then have the focus. The 2003 layout has one such passage between
            // its two pages, the 2002 layout two between its three.
            const QList<std::tuple<const char*, const char*, const char*>> przejscia =
                rok == QLatin1String("03") ? QList<std::tuple<const char*, const char*, const char*>>{{"Ed_1G9", "Część II (H I J)", "Ed_1H"}}
                                           : QList<std::tuple<const char*, const char*, const char*>>{{"Ed_G8", "Część II", "Ed_H"},
                                                                                                      {"Ed_H2B", "Część III", "Ed_L"}};
            for (const auto& [z, strona, na] : przejscia) {
                // Every passage starts from a known page, as the one before has left another page
                // open. Ed_H2B starts from the second page instead, because an edit on a page that
                // is not current cannot take the key focus.
                f->PCtrl->setCurrentIndex(f->Strona(rok == QLatin1String("03") ? QStringLiteral("Część I (G)") : QStringLiteral("Część I")));
                if (QString::fromLatin1(z) == QLatin1String("Ed_H2B"))
                    f->PCtrl->setCurrentIndex(f->Strona(QStringLiteral("Część II")));
                Klawisz(Pole(f, z), Qt::Key_Return);
                QCOMPARE(f->PCtrl->tabText(f->PCtrl->currentIndex()), QString::fromUtf8(strona));
                QCOMPARE(Fokus(f), QString::fromLatin1(na));
            }
            Odp().clear();
            const char* ostatnie = rok == QLatin1String("03") ? "Ed_1J" : "Ed_K";
            // The last field lies on the last page listed for the year, so that page is opened
            // first: "Część II (H I J)" for Ed_1J in 2003, "Część III" for Ed_K in 2002.
            f->PCtrl->setCurrentIndex(f->Strona(strony.last()));
            Klawisz(Pole(f, ostatnie), Qt::Key_Return);
            QCOMPARE(Odp().last().tekst, kOstatnie);
        }));
    }

    // A correction from 2003 stores 0 in the columns its layout has no edit for; before, it keeps them.
    void lostIncomesCorrection_data()
    {
        QTest::addColumn<QString>("rok");
        QTest::addColumn<bool>("zerowane");
        QTest::newRow("2003") << "03" << true;
        QTest::newRow("2002") << "02" << false;
    }
    void lostIncomesCorrection()
    {
        QFETCH(QString, rok);
        QFETCH(bool, zerowane);
        Okres(rok, QStringLiteral("4"));
        // The version is stored as approved, and the window is then asked for a correction of it.
        const int u = Wersja(QStringLiteral("U"), QDate(2004, 1, 10));
        // The same list is used for both years: in 2003 these columns must come out as 0, in 2002
        // they must keep their 1.5. G is not cleared in either year and serves as the control with
        // 7.0.
        QStringList kolumny = TFrmInpU2QV::KolumnyBezEdycjiOd2003();
        QVariantList wartosci;
        for (int i = 0; i < kolumny.size(); ++i)
            wartosci << 1.5;
        Wiersz(QStringLiteral("QVU2"), u, kolumny + QStringList{"G"}, wartosci + QVariantList{7.0});
        QVERIFY(WOknie<TFrmInpU2QV>([](TFrmInpU2QV* f) {
            f->BtnKorClick();
            f->ZapiszWszystko();
        }));
        // The correction is the newest version of type U. If none was made, the highest key is
        // still u, and the check below stops the test before it reads the original row as if it
        // were the correction.
        const int korekta = testdb::value(Baza(), QStringLiteral("SELECT MAX(IDSPRAW) FROM QVSPRAWOZD WHERE TYPSPR = 'U'")).toInt();
        QVERIFY2(korekta != u, qPrintable(Odp().texts().join(u'|')));
        // A column name cannot be bound as a parameter, so it is put into the text with arg(),
        // while the key is bound.
        for (const QString& k : kolumny)
            QCOMPARE(testdb::value(Baza(), QStringLiteral("SELECT %1 FROM QVU2 WHERE IDSPRAW = ?").arg(k), {korekta}).toDouble(),
                     zerowane ? 0.0 : 1.5);
        QCOMPARE(testdb::value(Baza(), QStringLiteral("SELECT G FROM QVU2 WHERE IDSPRAW = ?"), {korekta}).toDouble(), 7.0);
    }
};

} // namespace rbpdpformstest

using rbpdpformstest::TestRbpdpForms;
// The macro gets the class by its short name through the using-declaration above. The .moc include
// has to follow because the Q_OBJECT class is declared in a .cpp file, not in a header.
TERAVO_TEST_MAIN(TestRbpdpForms, Widgets);
#include "tst_rbpdp_forms.moc"
