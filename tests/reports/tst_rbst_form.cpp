// The Rb-ST window on a stored database: the period gate of its opener, the layouts of the periods,
// the rounded views, typing the amounts, the group report's question, verification, the printout's
// template by period and rounding, the XLSX sheets and the read-only view from the import wizard.

#include "TestMain.h"
#include "LogCapture.h"
#include "OknaTestowe.h"
#include "ScriptedFileChooser.h"
#include "ScriptedResponder.h"
#include "SprawozdanieZTestowe.h"
#include "TekstPdf.h"
#include "WydrukTestowy.h"

#include "reports/liabilities_receivables/one_row/InpRbSTQV.h"
#include "reports/liabilities_receivables/RejestracjaZobowiazanNaleznosci.h"
#include "reports/liabilities_receivables/one_row/dmSprawQV_RbST.h"

#include "framework/entry/PasekPrzyciskow.h"
#include "framework/entry/PoleKwoty.h"
#include "framework/printing/SzablonyWydrukow.h"
#include "framework/store/ModulySprawozdan.h"
#include "core/services/WyborAdresata.h"

#include "platform/db/datasets/MemTable.h"

#include <QComboBox>
#include <QJsonArray>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

namespace rbstformtest {

using magazyn::kIdQv;
using magazyn::kIdVek;

// Used both as the type of the stored version rows and as the key of the report family in
// openingByPeriod().
const QString kTypST = QStringLiteral("ST");
// Okres() registers this unit with the kind "G", the ordinary unit with "J".
constexpr int kGrupaST = 90002;

// The order is a contract: Raport() pairs its amounts with these names by position and
// ZapisaneST() reads them back in the same order. Raport({1}) therefore fills RVEK only, and the
// sixth amount is the total ROG.
const QStringList kPolaST{"RVEK", "RN", "RD", "RR", "RQV", "ROG", "RFP", "RDW"};

// The stored amounts of the unit's current Rb-ST in grosze, "RVEK/RN/...".
QString ZapisaneST(magazyn::Stanowisko& s, int idQv = kIdQv)
{
    QStringList k;
    // Each amount is turned into whole grosze in SQL, so the tests compare exact text and not
    // floating-point values: 499.99 is read as 49999.
    for (const QString& p : kPolaST)
        k << QStringLiteral("CAST(ROUND(T.%1 * 100, 0) AS INTEGER)").arg(p);
    // The join with QVSPRAWAKT leaves only the version marked as current. A second such row would
    // show up as another part after ";" and fail the comparison.
    return testdb::rows(s.Baza(),
                        QStringLiteral("SELECT %1 FROM QVRBST T INNER JOIN QVSPRAWAKT A ON A.IDSPRAW = T.IDSPRAW WHERE T.ID_QV = ?")
                            .arg(k.join(u',')),
                        {idQv})
        .join(u';');
}

// Null cells are dropped and numbers get two decimals, so a labelled row joined by the caller
// reads "label|12600.40", and a heading without an amount is the label alone.
QStringList TekstyST(const QJsonArray& wiersz)
{
    QStringList t;
    for (const QJsonValue& v : wiersz)
        if (!v.isNull())
            t << (v.isDouble() ? QString::number(v.toDouble(), 'f', 2) : v.toString());
    return t;
}

// A missing label gives a marker text instead of a null dereference, so it appears among the
// mismatches with its name.
QString Napis(TFrmInpRbSTQV* f, const char* nazwa)
{
    QLabel* l = f->findChild<QLabel*>(QString::fromLatin1(nazwa));
    return l ? l->text() : QStringLiteral("<brak %1>").arg(QString::fromLatin1(nazwa));
}

} // namespace rbstformtest

using namespace rbstformtest;

// Most tests follow one path: Okres() sets the period, Raport() stores a report in it, and
// WOknie() opens the window and runs a callback inside it. The callback copies what it sees into
// locals, which are checked after the window has closed. The database, module and scripted answers
// in m_okno live for the whole run, so init() empties the report tables before each test and each
// data row.
class TestRbstForm : public QObject {
    Q_OBJECT

    std::unique_ptr<LogCapture> m_log;
    // Built once in initTestCase() and shared by all the tests; s() and odp() are valid only
    // between initTestCase() and cleanupTestCase().
    std::unique_ptr<oknatest::StanowiskoOkna> m_okno;

    magazyn::Stanowisko& s() { return m_okno->s; }
    ScriptedResponder& odp() { return m_okno->odp; }

    // The current state on the period with the unit (and its group) registered in it.
    void Okres(const QString& rok, const QString& okres, int idQv = kIdQv)
    {
        // The old registration is deleted first, so setting the same period again does not
        // register a unit twice. The group is registered along with the unit even when the test
        // does not open it.
        for (int id : {kIdQv, kGrupaST}) {
            s().Baza()->exec(QStringLiteral("DELETE FROM QVOBS WHERE ID_QV = ? AND ROK = ? AND OKRES = ?"), {id, rok, okres});
            s().DodajJednostke(id, rok, okres, id == kGrupaST ? QStringLiteral("G") : QStringLiteral("J"));
        }
        // Year, period, unit and both dates change in a single edit, so the state is not posted
        // with the dates of another period.
        db::MemTable* m = s().modul->MemMain();
        m->Edit();
        m->FieldByName(QStringLiteral("ROK")).SetAsString(rok);
        m->FieldByName(QStringLiteral("OKRES")).SetAsString(okres);
        m->FieldByName(QStringLiteral("ID_QV")).SetAsInteger(idQv);
        // The dates follow from the year and period codes: "07" with "4" ends on 2007-12-31, "07"
        // with "2" on 2007-06-30. The layouts and template names depend on them.
        m->FieldByName(QStringLiteral("DPOCZ")).SetAsDate(PoczatekOkresu(rok, okres));
        m->FieldByName(QStringLiteral("DKON")).SetAsDate(KoniecOkresu(rok, okres));
        m->Post();
    }

    // The unit's stored report of the current period with its amounts (kPolaST order); its key.
    int Raport(const QVariantList& kwoty, bool zatwierdzony = false, int idQv = kIdQv)
    {
        // The period is taken from the current state, so Okres() has to be called before Raport().
        const QString rok = BiezacyMemMain()->FieldByName(QStringLiteral("ROK")).AsString();
        const QString okres = BiezacyMemMain()->FieldByName(QStringLiteral("OKRES")).AsString();
        const int id = rbz::Wersja(s(), idQv, rok, okres, true, 0, kTypST);
        // Only as many field names as amounts are written. An empty list still makes the row, but
        // without any amount, which entry() and verification() rely on.
        rbz::Wiersz(s(), QStringLiteral("QVRBST"), id, idQv, rok, okres, kPolaST.mid(0, kwoty.size()), kwoty);
        // A filled DATAZAK is what makes the report count as approved; approvedReadOnly() depends
        // on it.
        if (zatwierdzony)
            s().Baza()->exec(QStringLiteral("UPDATE QVSPRAWOZD SET DATAZAK = ? WHERE IDSPRAW = ?"), {QDate(2015, 1, 20), id});
        return id;
    }

    // With the defaults the window opens over the unit's own report; fromWizard() passes true and
    // a buffer key to reach the read-only view. The callback runs while the window is open.
    bool WOknie(const std::function<void(TFrmInpRbSTQV*)>& akcja, bool zKreatora = false, int idBufora = 0)
    {
        return oknatest::WOknie<TFrmInpRbSTQV>(akcja, [zKreatora, idBufora] { OtworzInpRbST(zKreatora, idBufora); });
    }

private slots:
    void initTestCase()
    {
        // The families have to be known before the stand below is built for kTypST, and
        // openingByPeriod() later takes this registration out by type and puts it back.
        ZarejestrujZobowiazaniaNaleznosci();
        wydruktest::UzyjSzablonowProgramu();
        m_log = std::make_unique<LogCapture>();
        m_okno = std::make_unique<oknatest::StanowiskoOkna>(QStringLiteral("sqlite"), kTypST);
    }
    void cleanupTestCase()
    {
        // Released in the reverse order of creation, so the log capture outlives the stand.
        m_okno.reset();
        m_log.reset();
        UstawKatalogSzablonow(QString());
    }
    void init()
    {
        // QtTest calls init() before every test function and every data row, so a report stored by
        // one row is not found by the next. The unit registrations in QVOBS stay; Okres() replaces
        // those it needs.
        for (const char* sql : {"DELETE FROM QVRBST", "DELETE FROM QVSPRAWOZD", "DELETE FROM QVSPRAWAKT", "DELETE FROM QVGRUPS",
                                "DELETE FROM QVBLEDY"})
            s().Baza()->exec(QString::fromLatin1(sql));
        // 1 stands for an addressee chosen; printing() swaps in 2 for a cancelled choice.
        UstawWyborAdresata([] { return 1; });
        // Questions without a queued answer get Yes, so opening a period without a report creates
        // one unless a test queues something else.
        odp().setDefaultAnswer(mrTak);
        odp().clear();
    }
    // Runs after a failed test as well, so the cancelling choice set in printing() does not reach
    // the next test.
    void cleanup() { UstawWyborAdresata(nullptr); }

    // Only the half-year and the year have the report: in another period the opener says so and
    // makes neither the module nor the window; a stored report opens, a missing one is made after
    // the question, in the half-year as in the year.
    void openingByPeriod_data()
    {
        QTest::addColumn<QString>("okres");
        QTest::addColumn<bool>("zapisany");
        QTest::addColumn<bool>("otwarty");
        // The refused periods are a quarter and a month; "2" is the half-year and "4" the year.
        QTest::newRow("quarter 1") << "1" << false << false;
        QTest::newRow("month") << "C" << false << false;
        QTest::newRow("half-year, stored") << "2" << true << true;
        QTest::newRow("half-year, new") << "2" << false << true;
        QTest::newRow("year, new") << "4" << false << true;
    }
    void openingByPeriod()
    {
        QFETCH(QString, okres);
        QFETCH(bool, zapisany);
        QFETCH(bool, otwarty);
        Okres(QStringLiteral("13"), okres);
        if (zapisany)
            Raport({1});
        if (!otwarty) {
            // A window shown by mistake is closed by the guard, which goes with this scope.
            bool pokazane = false;
            {
                QObject straz;
                // The shot fires only if an event loop runs, as it would under a modal window. If
                // the opener returns at once, the shot is still pending, and destroying its
                // context object straz cancels it; otherwise it could close the window of a later
                // test.
                QTimer::singleShot(0, &straz, [&pokazane] {
                    if (QWidget* w = QApplication::activeModalWidget()) {
                        pokazane = true;
                        w->close();
                    }
                });
                // The family records whether the opener took its module.
                const RodzinaSprawozdan rodzina = *RodzinaTypu(kTypST);
                RodzinaSprawozdan sledzona = rodzina;
                bool modul = false;
                // The wrapper marks that a module was asked for and then passes the call on, so an
                // opener that wrongly goes ahead still gets a working module.
                sledzona.Utworz = [&modul, &rodzina](const QString& t) {
                    modul = true;
                    return rodzina.Utworz(t);
                };
                ZarejestrujRodzine(sledzona);
                OtworzInpRbST(false, 0);
                // Restored before the check below, because a failing QVERIFY returns from the
                // function and would leave a factory registered that refers to locals already
                // gone.
                ZarejestrujRodzine(rodzina);
                QVERIFY(!modul);
            }
            QVERIFY(!pokazane);
            QCOMPARE(odp().texts(), QStringList{QStringLiteral("Sprawozdanie nie jest obsługiwane w ustawionym okresie sprawozdawczo-budżetowym.")});
            QCOMPARE(odp().last().tytul, QStringLiteral("BŁĄD"));
            // The refusal must come before the life cycle of a new report, so no version row may
            // appear.
            QCOMPARE(s().Ile(QStringLiteral("SELECT COUNT(*) FROM QVSPRAWOZD")), 0);
            return;
        }
        // Inside the window its module has to be the global one; after closing, the global pointer
        // must be null again. The flag starts false, so a callback that did not run also fails.
        bool modulWOknie = false;
        QVERIFY2(WOknie([&](TFrmInpRbSTQV* f) { modulWOknie = f->ModulST && f->ModulST == dtmSprawQV_RbST; }),
                 qPrintable(odp().texts().join(u'\n')));
        QVERIFY(!dtmSprawQV_RbST);
        QVERIFY(modulWOknie);
        QCOMPARE(odp().count(), zapisany ? 0 : 1);   // the life cycle's question for a new report
        // Both ways end with a single row: the one Raport() stored is reused, not doubled, and the
        // missing one is created once as version 0.
        QCOMPARE(s().Ile(QStringLiteral("SELECT COUNT(*) FROM QVSPRAWOZD WHERE TYPSPR = 'ST' AND WERSJA = 0")), 1);
    }

    // The captions and edits of each period's layout, and an approved report read-only in both panels.
    void layouts_data()
    {
        QTest::addColumn<QString>("rok");
        QTest::addColumn<QStringList>("widoczne");
        QTest::addColumn<QStringList>("ukryte");
        QTest::addColumn<QString>("wiersz1");
        QTest::addColumn<QString>("informacja");
        // Three sets serve the four rows: the full first layout, the layout without II, the total
        // and own incomes, and the widgets that the latter must hide.
        const QStringList pierwsze{"Ed_RVEK", "Ed_RN", "Ed_RD", "Ed_RR", "Ed_RQV", "Ed_ROG", "Ed_RFP", "Ed_RDW"};
        const QStringList od2008{"Ed_RVEK", "Ed_RN", "Ed_RD", "Ed_RR", "Ed_RFP", "LblRVEK", "LblRFP"};
        const QStringList bezIII{"Ed_RQV", "Ed_ROG", "Ed_RDW", "LblRQV", "LblROG", "LblRDW", "pNoweInfo"};
        const QString info2008 = QStringLiteral("Informacja o środkach na rachunkach bankowych jednostek samorządu terytorialnego");
        QTest::newRow("2006") << "06" << pierwsze << QStringList{"pNoweInfo"}
                              << "1. stan środków na rachunku wydatków niewygasających\n    (art.191 ust. 2 i 4 ustawy o finansach publicznych)"
                              << "Informacja o środkach na rachunkach bankowych\nsamorządowych jednostek budżetowych i jednostek samorządu "
                                 "terytorialnego";
        // The limit falls inside 2007: the year's report already has the shorter layout, which the
        // 2013 row shares, but the caption of row 1 cites another article than in 2013.
        QTest::newRow("2007-12-31") << "07" << od2008 << bezIII
                                    << "1. stan środków na rachunku wydatków niewygasających\n    (art.191 ust. 1a i 2 ustawy o finansach "
                                       "publicznych)"
                                    << info2008;
        QTest::newRow("2013") << "13" << od2008 << bezIII
                              << "1. stan środków na rachunku wydatków niewygasających\n(art. 263 ust. 1 ustawy o finansach publicznych)"
                              << info2008;
        // The 2014 panel has edits of its own over the same amounts, and those of the older
        // layouts are hidden. No captions are given for it, so layouts() skips those two
        // comparisons.
        QTest::newRow("2014") << "14" << QStringList{"pNoweInfo", "Ed_VEK", "Ed_N", "Ed_D", "Ed_R"} << QStringList{"Ed_RVEK", "Ed_RDW"}
                              << QString() << QString();
    }
    void layouts()
    {
        QFETCH(QString, rok);
        QFETCH(QStringList, widoczne);
        QFETCH(QStringList, ukryte);
        QFETCH(QString, wiersz1);
        QFETCH(QString, informacja);
        Okres(rok, QStringLiteral("4"));
        Raport({1});
        // Mismatches are collected and checked outside, because a QVERIFY inside the lambda would
        // only leave the lambda. One run also names all the wrong widgets at once.
        QStringList bledy;
        QVERIFY(WOknie([&](TFrmInpRbSTQV* f) {
            for (const QString& n : widoczne)
                if (!f->findChild<QWidget*>(n) || !f->findChild<QWidget*>(n)->isVisible())
                    bledy << n + QStringLiteral(" ukryte");
            // A widget that does not exist counts as an error here too, so renaming one cannot
            // make the "hidden" check pass by itself.
            for (const QString& n : ukryte)
                if (!f->findChild<QWidget*>(n) || f->findChild<QWidget*>(n)->isVisible())
                    bledy << n + QStringLiteral(" widoczne");
            if (!wiersz1.isEmpty() && Napis(f, "LblRN") != wiersz1)
                bledy << Napis(f, "LblRN");
            if (!informacja.isEmpty() && Napis(f, "LblInformacja") != informacja)
                bledy << Napis(f, "LblInformacja");
            // Ed_ROG holds the calculated total, so it is read-only even in an open report, while
            // all the other amount edits must accept typing.
            if (!f->Ed_ROG->isReadOnly())
                bledy << QStringLiteral("Ed_ROG zapisywalne");
            for (TPoleKwoty* e : f->EdycjeKwot())
                if (e != f->Ed_ROG && e->isReadOnly())
                    bledy << e->objectName() + QStringLiteral(" tylko do odczytu");
        }));
        QVERIFY2(bledy.isEmpty(), qPrintable(bledy.join(u'\n')));
    }

    void approvedReadOnly()
    {
        Okres(QStringLiteral("14"), QStringLiteral("4"));
        Raport({1}, true);
        QStringList zapisywalne;
        QVERIFY(WOknie([&](TFrmInpRbSTQV* f) {
            f->ModulST->MemST->Edit();   // a state change of the data set does not unlock them
            // Every amount edit must be read-only, and all but Ed_ROG must be disabled as well;
            // the total is read-only in any case and may stay enabled.
            for (TPoleKwoty* e : f->EdycjeKwot())
                if (!e->isReadOnly() || (e->isEnabled() && e != f->Ed_ROG))
                    zapisywalne << e->objectName();
            // Takes back the edit state made above, so closing the window has no pending change to
            // deal with.
            f->ModulST->MemST->Cancel();
        }));
        QVERIFY2(zapisywalne.isEmpty(), qPrintable(zapisywalne.join(u' ')));
    }

    // Rounded to złoty the total is the sum of the rounded parts; to thousands halves go away from
    // zero; the stored row stays exact, grosze bind the edits back, and a new showing starts in grosze.
    void rounding()
    {
        Okres(QStringLiteral("06"), QStringLiteral("4"));
        // Values chosen around the halves. In złoty 10.40 gives 10 and 5.30 gives 5, so the total
        // must show 15, although 15.70 rounded alone would be 16. In thousands 499.99 gives 0, 500
        // gives 1 and 12600 gives 13.
        Raport({10.40, 12600, 499.99, 500, 5.30, 15.70});
        QStringList zlote, tysiace;
        bool zPowrotem = false;
        QVERIFY(WOknie([&](TFrmInpRbSTQV* f) {
            const auto teksty = [f] {
                QStringList t;
                for (TPoleKwoty* e : {f->Ed_RVEK, f->Ed_RN, f->Ed_RD, f->Ed_RR, f->Ed_RQV, f->Ed_ROG})
                    t << e->text();
                return t;
            };
            f->RoundCombo->setCurrentIndex(1);
            f->RoundComboChange();
            zlote = teksty();
            f->RoundCombo->setCurrentIndex(2);
            f->RoundComboChange();
            tysiace = teksty();
            f->RoundCombo->setCurrentIndex(0);
            f->RoundComboChange();
            zPowrotem = true;
            // Back in grosze each edit must read from the report's own data source again; left on
            // a rounded view, typing would not reach the stored row.
            for (TPoleKwoty* e : f->EdycjeKwot())
                zPowrotem = zPowrotem && e->dataSource() == f->ModulST->SrcST;
            // Closes by accepting after both rounded views were shown; the check on the stored row
            // below proves that no rounded amount was written.
            f->accept();
        }));
        QCOMPARE(zlote, (QStringList{"10", "12 600", "500", "500", "5", "15"}));
        QCOMPARE(tysiace, (QStringList{"0", "13", "0", "1", "0", "0"}));
        QVERIFY(zPowrotem);
        QCOMPARE(ZapisaneST(s()), QStringLiteral("1040/1260000/49999/50000/530/1570/0/0"));
        // -1 means that no callback ran and -2 that only the first did, so the 0 expected at the
        // end can only come from the second opening, which followed one left in thousands.
        int indeks = -1;
        QVERIFY(WOknie([&](TFrmInpRbSTQV* f) {
            f->RoundCombo->setCurrentIndex(2);
            indeks = -2;
        }));
        QVERIFY(WOknie([&](TFrmInpRbSTQV* f) { indeks = f->RoundCombo->currentIndex(); }));
        QCOMPARE(indeks, 0);
    }

    // Leaving an edit sets the total exactly; an amount with three decimals is refused with its
    // message and the focus stays; Enter on the last edit of the first layout says so and stays, in
    // the 2014 panel it moves on.
    void entry()
    {
        Okres(QStringLiteral("06"), QStringLiteral("4"));
        Raport({});
        bool poEnter = false;
        QString poOstatnim;
        QVERIFY(WOknie([&](TFrmInpRbSTQV* f) {
            f->Ed_RVEK->setFocus();
            QTest::keyClicks(f->Ed_RVEK, QStringLiteral("0,10"));
            QVERIFY(f->Ed_RVEK->commit());
            f->Ed_OnExit(f->Ed_RVEK);
            QTest::keyClicks(f->Ed_RQV, QStringLiteral("0,20"));
            QVERIFY(f->Ed_RQV->commit());
            f->Ed_OnExit(f->Ed_RQV);

            // Drops whatever was recorded so far, so the list compared at the end holds just the
            // two messages caused below.
            odp().clear();
            f->Ed_RN->setFocus();
            QTest::keyClicks(f->Ed_RN, QStringLiteral("1,005"));
            QTest::keyClick(f->Ed_RN, Qt::Key_Return);
            poEnter = f->focusWidget() == f->Ed_RN;
            // The refused text must not reach the data set either; the field still reads as zero.
            QCOMPARE(f->ModulST->MemST->FieldByName(QStringLiteral("RN")).AsFloat(), 0.0);

            f->Ed_RDW->setFocus();
            QTest::keyClick(f->Ed_RDW, Qt::Key_Return);
            // Only the name is kept, since the widget is gone by the time it is checked.
            poOstatnim = f->focusWidget() ? f->focusWidget()->objectName() : QString();
            f->accept();
        }));
        QCOMPARE(odp().texts(), (QStringList{QStringLiteral("Wprowadź tylko dwie cyfry po przecinku.\r\nW polu RN wpisano 1,005."),
                                             QStringLiteral("To już ostatnie pole sprawozdania.")}));
        QVERIFY(poEnter);
        QCOMPARE(poOstatnim, QStringLiteral("Ed_RDW"));
        QCOMPARE(ZapisaneST(s()), QStringLiteral("10/0/0/0/20/30/0/0"));

        // The second half repeats the Enter test in the 2014 panel, where Ed_R is followed by
        // another control: no message may appear and the focus must leave the edit.
        Okres(QStringLiteral("14"), QStringLiteral("4"));
        Raport({});
        odp().clear();
        QString dalej;
        QVERIFY(WOknie([&](TFrmInpRbSTQV* f) {
            f->Ed_R->setFocus();
            QTest::keyClick(f->Ed_R, Qt::Key_Return);
            dalej = f->focusWidget() ? f->focusWidget()->objectName() : QString();
        }));
        QVERIFY(odp().texts().isEmpty());
        QVERIFY(dalej != QLatin1String("Ed_R"));
    }

    // A new report of a group is asked about its members' sums before the window shows (No the
    // default); No leaves zeros. In an open group report an amount the check refuses stops the sums.
    void groupQuestion()
    {
        Okres(QStringLiteral("13"), QStringLiteral("4"), kGrupaST);
        // The answers are used in the order of the questions. Without the queued No the default
        // Yes from init() would answer the second one and the sums would be filled in.
        odp().queue(mrTak);    // the report is made
        odp().queue(mrNie);    // no sums
        QStringList przedPokazaniem;
        QString zapisane, kwoty;
        bool przycisk = false;
        QVERIFY(WOknie([&](TFrmInpRbSTQV* f) {
            // Copied first thing in the callback, which shows that both questions were asked
            // before the window was there.
            przedPokazaniem = odp().texts();
            przycisk = f->BtnGrupSum->isVisible() && f->BtnGrupSum->isEnabled();
            QStringList k;
            for (const QString& p : kPolaST)
                k << f->ModulST->MemST->FieldByName(p).AsString();
            kwoty = k.join(u'/');
        }));
        QCOMPARE(przedPokazaniem.size(), 2);
        QCOMPARE(przedPokazaniem.at(1), QStringLiteral("Czy uzupełnić sprawozdanie sumami wartości pochodzącymi\rz jednostek budżetowych "
                                                       "wchodzących w skład grupy?"));
        const ZapytanieKomunikatu& pytanie = odp().asked().at(1);
        QCOMPARE(pytanie.tytul, QStringLiteral("POTWIERDZENIE"));
        // The default is kept as an index into the buttons, so it is looked up before being
        // compared with No.
        QCOMPARE(pytanie.przyciski.value(pytanie.domyslny), int(mrNie));
        QVERIFY(przycisk);
        QCOMPARE(kwoty, QStringLiteral("0/0/0/0/0/0/0/0"));

        odp().clear();
        // Both queued answers are used up by now, so the default Yes applies to what this window
        // asks. The amount is typed but not committed, and the button has to check it first.
        QVERIFY(WOknie([&](TFrmInpRbSTQV* f) {
            f->Ed_RVEK->setFocus();
            QTest::keyClicks(f->Ed_RVEK, QStringLiteral("2,125"));
            f->BtnGrupSumClick();
            zapisane = f->ModulST->MemST->FieldByName(QStringLiteral("RVEK")).AsString();
        }));
        QCOMPARE(odp().texts().size(), 2);
        QCOMPARE(odp().texts().at(1), QStringLiteral("Wprowadź tylko dwie cyfry po przecinku.\r\nW polu RVEK wpisano 2,125."));
        // Still empty: neither the refused 2,125 nor a sum was written to the field.
        QVERIFY2(zapisane.isEmpty(), qPrintable(zapisane));
    }

    // Verification of a 2006 report whose total differs from I + II lists the rule (valid to the
    // end of 2006, tested on the day after the period: the half-year's report); a report without
    // amounts is "Brak danych.".
    void verification()
    {
        Okres(QStringLiteral("06"), QStringLiteral("2"));
        // 10.10 and 5.20 make 15.30, while the stored total is 15.31, one grosz more. It is
        // written straight to the table because the window's total edit cannot be typed in.
        const int id = Raport({10.10, 0, 0, 0, 5.20, 15.31});
        QVERIFY(WOknie([&](TFrmInpRbSTQV* f) {
            QString okno;
            // Set up before the click, so that the window with the results is closed when it
            // appears.
            oknatest::ZamknijNastepneOkno(f, &okno);
            f->BtnWeryfikujClick();
        }));
        QVERIFY2(testdb::rows(s().Baza(), QStringLiteral("SELECT FUNKCJA FROM QVBLEDY WHERE IDSPRAW = ?"), {id}) ==
                     QStringList{QStringLiteral("ST_SUM_III")},
                 qPrintable(odp().texts().join(u'\n') + m_log->log()));

        // Called by hand to empty the tables and the recorded messages, as QtTest does it only
        // between test functions and data rows.
        init();
        Okres(QStringLiteral("13"), QStringLiteral("4"));
        Raport({});
        // No closing of a window is arranged here: a report without amounts should end in a
        // message alone.
        QVERIFY(WOknie([&](TFrmInpRbSTQV* f) { f->BtnWeryfikujClick(); }));
        QCOMPARE(odp().texts(), QStringList{QStringLiteral("Brak danych.")});
    }

    // The template of the period and rounding, "_epodpis" for the signed printout.
    void templateNames_data()
    {
        QTest::addColumn<QString>("rok");
        QTest::addColumn<QString>("okres");
        QTest::addColumn<int>("zaokraglenie");
        QTest::addColumn<QString>("szablon");
        // The rows cover the changes of template: 2014, 2013, then 2009 and the end of 2007 with a
        // shared one, and mid-2007 without a year in its name.
        QTest::newRow("2014 grosze") << "14" << "4" << 0 << "qv_frSprST_2014";
        QTest::newRow("2013") << "13" << "2" << 0 << "qv_frSprST_2010";
        QTest::newRow("2009-12-31") << "09" << "4" << 0 << "qv_frSprST_2007";
        QTest::newRow("2007-12-31") << "07" << "4" << 0 << "qv_frSprST_2007";
        QTest::newRow("2007-06-30") << "07" << "2" << 0 << "qv_frSprST";
        // Rounding adds "_1" in front of the year, and złoty and thousands use the same mark:
        // "qv_frSprST_1_2007" here, "qv_frSprST_1" for 2006, whose plain name has no year.
        QTest::newRow("złoty 2009") << "09" << "4" << 1 << "qv_frSprST_1_2007";
        QTest::newRow("thousands 2006") << "06" << "4" << 2 << "qv_frSprST_1";
    }
    void templateNames()
    {
        QFETCH(QString, rok);
        QFETCH(QString, okres);
        QFETCH(int, zaokraglenie);
        QFETCH(QString, szablon);
        Okres(rok, okres);
        // The window is neither shown nor given a stored report: the name depends on the current
        // period and the rounding list only.
        TFrmInpRbSTQV f;
        f.RoundCombo->setCurrentIndex(zaokraglenie);
        QCOMPARE(f.NazwaSzablonu(0), szablon + QStringLiteral(".frf"));
        QCOMPARE(f.NazwaSzablonu(1), szablon + QStringLiteral("_epodpis.frf"));
    }

    // The printout shows its preview over the period's template and rounding; a cancelled addressee
    // prints nothing.
    void printing()
    {
        Okres(QStringLiteral("14"), QStringLiteral("4"));
        Raport({12600});
        // bezAdresata starts as "-" and is cleared only just before the cancelled printout, so the
        // final check for an empty text also fails if the callback did not get that far.
        QString podglad, bezAdresata = QStringLiteral("-"), tekst;
        QVERIFY(WOknie([&](TFrmInpRbSTQV* f) {
            // In thousands 12600 prints as 13, so the text below must hold "13" and must not hold
            // "12 600".
            f->RoundCombo->setCurrentIndex(2);
            f->RoundComboChange();
            // Arranged before the click, because the preview holds the call until it is closed.
            oknatest::ZamknijNastepneOkno(f, &podglad);
            f->BtnViewClick();
            // Taken from the window's report object after the preview has closed, so it is the
            // content that was just previewed.
            tekst = testpdf::TekstPdf(f->frReport1());
            UstawWyborAdresata([] { return 2; });
            bezAdresata.clear();
            // A preview shown now would wait for this watcher to close it.
            oknatest::ZamknijNastepneOkno(f, &bezAdresata, 20);
            f->DrukujSprawozdanie(0);
        }));
        QVERIFY2(!podglad.isEmpty(), "no preview");
        // The rounded template prints the page of the period's layout only, in thousands.
        wydruktest::SprawdzTekst(tekst, {"w tysiącach złotych", "(art. 263 ust. 6", "terytorialnego, w tym: 13"}, {"(art.191", "(art. 263 ust. 1", "12 600"});
        QVERIFY2(bezAdresata.isEmpty(), qPrintable(bezAdresata));
        QVERIFY(odp().texts().isEmpty());
    }

    // The sheet of the open report: METRYKA, then the rows of the period's layout, exact amounts.
    void xlsxSheet_data()
    {
        // The amounts of xlsxSheet() differ from each other, so each number shows which field fed
        // the row: 1 is RN, 2 RD, 3 RR, 4 RQV, 6 RFP and 7 RDW. In the 2014 sheet 6.00 therefore
        // proves that RFP stands under the second heading, and RR, RQV, the total and RDW are left
        // out.
        QTest::addColumn<QString>("rok");
        QTest::addColumn<QStringList>("wiersze");
        QTest::newRow("2014") << "14"
                              << QStringList{" Stan środków na rachunku budżetu jednostki samorządu terytorialnego w tym:|12600.40",
                                             "1. środki niewykorzystanych dotacji w roku budżetowym|1.00",
                                             "2. środki dotacji i subwencji przekazane w grudniu na styczeń następnego roku|2.00",
                                             " Stan środków na rachunku budżetu jednostki samorządu terytorialnego w tym:",
                                             "1. stan środków na rachunku wydatków niewygasających (art. 263 ust. 6 ustawy o finansach "
                                             "publicznych)|6.00"};
        // The first layout lists all eight fields, the total between the two parts.
        QTest::newRow("2006") << "06"
                              << QStringList{"I.   Stan środków na rachunku bieżącym jednostki samorządu terytorialnego, w tym:|12600.40",
                                             "1. stan środków na rachunku wydatków niewygasających (art.191 ust. 2 i 4 ustawy o finansach "
                                             "publicznych)|1.00",
                                             "2. środki niewykorzystanych dotacji w roku budżetowym*|2.00",
                                             "3. środki dotacji i subwencji przekazane w grudniu na styczeń następnego roku*|3.00",
                                             "II.  Stan środków na rachunkach bankowych samorządowych jednostek budżetowych|4.00",
                                             "III. OGÓŁEM (I+II)|12604.40",
                                             "Informacja o środkach na rachunkach bankowych samorządowych jednostek budżetowych i jednostek "
                                             "samorządu terytorialnego",
                                             "1. stan środków funduszy pomocowych|6.00",
                                             "2. stan środków na rachunkach dochodów własnych jednostek budżetowych|7.00"};
    }
    void xlsxSheet()
    {
        QFETCH(QString, rok);
        QFETCH(QStringList, wiersze);
        // The workbook is read back through openpyxl, so without it there is nothing to compare
        // and the test is skipped.
        if (!openpyxl::available())
            QSKIP("openpyxl not available");
        Okres(rok, QStringLiteral("4"));
        Raport({12600.40, 1, 2, 3, 4, 12604.40, 6, 7});
        const QString plik = m_okno->folder.filePath(QStringLiteral("rbst.xlsx"));
        ScriptedFileChooser pliki({plik});
        QVERIFY(WOknie([&](TFrmInpRbSTQV* f) {
            // Thousands are switched on to prove that the export ignores the view: the expected
            // cells still read 12600.40 and not 13.
            f->RoundCombo->setCurrentIndex(2);
            f->RoundComboChange();
            f->Eksportdoxlsx1Click();
        }));
        QVERIFY(oknatest::PotwierdzonoZapis(odp(), plik));
        const QJsonObject arkusze = oknatest::Arkusze(plik);
        QCOMPARE(arkusze.keys(), QStringList{QStringLiteral("5 Szkoła 5")});
        const QJsonArray a = arkusze.value(QStringLiteral("5 Szkoła 5")).toArray();
        QCOMPARE(TekstyST(a.at(0).toArray()), QStringList{QStringLiteral("METRYKA")});
        QStringList jest;
        // The first seven rows belong to the METRYKA block. Everything after them is compared, so
        // a surplus row fails as much as a missing one.
        for (int i = 7; i < a.size(); ++i)
            jest << TekstyST(a.at(i).toArray()).join(u'|');
        QCOMPARE(jest, wiersze);
    }

    // "Eksport wszystkich sprawozdań": a sheet per unit with an Rb-ST of the period; a pending edit is
    // saved first and the window shows its own report again.
    void xlsxAllUnits()
    {
        if (!openpyxl::available())
            QSKIP("openpyxl not available");
        Okres(QStringLiteral("14"), QStringLiteral("4"));
        // Units 7 and 8 are both registered, but only 7 gets a report, so the file must have no
        // sheet for 8.
        s().DodajJednostke(7, QStringLiteral("14"), QStringLiteral("4"));
        s().DodajJednostke(8, QStringLiteral("14"), QStringLiteral("4"));
        Raport({77}, false, 7);
        Raport({5});
        const QString plik = m_okno->folder.filePath(QStringLiteral("wszystkie.xlsx"));
        ScriptedFileChooser pliki({plik});
        int idQvPotem = 0;
        double rvekPotem = 0;
        QVERIFY(WOknie([&](TFrmInpRbSTQV* f) {
            f->Ed_VEK->setFocus();
            // Selecting the old text makes the typed 59 replace the stored 5 instead of joining
            // it. There is no commit afterwards: the export itself has to save the amount.
            f->Ed_VEK->selectAll();
            QTest::keyClicks(f->Ed_VEK, QStringLiteral("59"));
            f->Eksportwszystkichsprawozda1Click();
            // Read inside the callback, after the export has gone through the other unit, to see
            // that the window's module is back on its own report with the new amount.
            idQvPotem = f->ModulST->MemSprawozd->FieldByName(QStringLiteral("ID_QV")).AsInteger();
            rvekPotem = f->ModulST->MemST->FieldByName(QStringLiteral("RVEK")).AsFloat();
        }));
        const QJsonObject arkusze = oknatest::Arkusze(plik);
        QCOMPARE(arkusze.keys(), (QStringList{QStringLiteral("5 Szkoła 5"), QStringLiteral("7 Szkoła 7")}));
        QCOMPARE(TekstyST(arkusze.value(QStringLiteral("5 Szkoła 5")).toArray().at(7).toArray()).last(), QStringLiteral("59.00"));
        QCOMPARE(TekstyST(arkusze.value(QStringLiteral("7 Szkoła 7")).toArray().at(7).toArray()).last(), QStringLiteral("77.00"));
        QCOMPARE(idQvPotem, kIdQv);
        QCOMPARE(rvekPotem, 59.0);
    }

    // From the import wizard: no group sums, every edit read-only, nothing saved on closing.
    void fromWizard()
    {
        Okres(QStringLiteral("14"), QStringLiteral("4"));
        db::Connection* bufor = s().Bufor({"BUF_QVSPRAWOZD", "BUF_QVRBST", "BUF_QVUWAGI", "BUF_QVBLEDY"});
        const int bufId = 7;
        // The report exists only in the buffer tables. BUF_ID ties its two rows to the key passed
        // to the opener, and the amount row repeats the same IDSPRAW.
        bufor->exec(QStringLiteral("INSERT INTO BUF_QVSPRAWOZD (IDSPRAW, ID_QV, ID_VEK, ROK, OKRES, OKRES2, TYPSPR, PODTYP, CZAST, WERSJA, "
                                   "BUF_ID) VALUES (900, ?, ?, '14', '4', 0, 'ST', 0, 0, 0, ?)"),
                    {kIdQv, kIdVek, bufId});
        bufor->exec(QStringLiteral("INSERT INTO BUF_QVRBST (IDSPRAW, IDD, ID_QV, ID_VEK, ROK, KWARTAL, RVEK, BUF_ID) "
                                   "VALUES (900, 1, ?, ?, '14', '4', 3, ?)"),
                    {kIdQv, kIdVek, bufId});
        bool grupa = true;
        QStringList zapisywalne;
        QString kwota;
        QVERIFY(WOknie(
            [&](TFrmInpRbSTQV* f) {
                // isHidden() asks whether the button itself was hidden, not whether it can be seen
                // at the moment. The flag starts true, so a callback that did not run fails the
                // check.
                grupa = !f->BtnGrupSum->isHidden();
                for (TPoleKwoty* e : f->EdycjeKwot())
                    if (!e->isReadOnly())
                        zapisywalne << e->objectName();
                kwota = f->Ed_VEK->text();
                // Accepting is the way of closing that keeps the data in the other tests; here it
                // must leave the main tables empty and the buffer amount at 3.
                f->accept();
            },
            true, bufId));
        QVERIFY(!grupa);
        QVERIFY2(zapisywalne.isEmpty(), qPrintable(zapisywalne.join(u' ')));
        QCOMPARE(kwota, QStringLiteral("3,00"));
        QCOMPARE(s().Ile(QStringLiteral("SELECT COUNT(*) FROM QVRBST")), 0);
        QCOMPARE(s().Ile(QStringLiteral("SELECT COUNT(*) FROM QVSPRAWOZD")), 0);
        QCOMPARE(testdb::value(bufor, QStringLiteral("SELECT RVEK FROM BUF_QVRBST WHERE IDSPRAW = 900")).toDouble(), 3.0);
    }

    // A look at the 2014 layout in thousands, for the clerks' review.
    void screenshot()
    {
        Okres(QStringLiteral("14"), QStringLiteral("4"));
        Raport({1234567.89, 25000, 1500.5, 0, 0, 0, 480000});
        // Names the file to write. Without it the test still opens the window and checks that a
        // picture can be taken, but saves nothing.
        const QString cel = qEnvironmentVariable("TERAVO_ZRZUT_RBST");
        QImage obraz;
        QVERIFY(WOknie([&](TFrmInpRbSTQV* f) {
            f->RoundCombo->setCurrentIndex(2);
            f->RoundComboChange();
            // Grabbed while the window is open and kept as an image, which outlives the window.
            obraz = f->grab().toImage();
        }));
        QVERIFY(!obraz.isNull());
        if (!cel.isEmpty())
            QVERIFY(obraz.save(cel));
    }
};

TERAVO_TEST_MAIN(TestRbstForm, Widgets);
#include "tst_rbst_form.moc"
