// The window of the collective printouts: its opener in the registry, the module's life, and a
// type's button running the choice dialog and the printout over the chosen fund.

#include "TestMain.h"
#include "TestDatabases.h"
#include "tst_rb3x_collective_fixture.h"

#include "summaries/RejestracjaZestawien.h"
#include "summaries/rb3x_collective/RBZestaw3xQV.h"
#include "summaries/rb3x_collective/fmRBZestawQV.h"
#include "summaries/rb3x_collective/fmWybSprQV.h"

#include "mainform/MainForm.h"

#include "framework/printing/SzablonyWydrukow.h"
#include "framework/store/dmSprawQV.h"
#include "core/services/RejestrOtwieraczy.h"
#include "schema/creation/DaneStartowe.h"

#include <QApplication>
#include <QComboBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

namespace zbiorowkioknotest {

using zbiorowkitest::Zbiorowki;

// The tests drive modal windows: a zero timer is queued first, the call that opens the window then
// blocks, and the timer's lambda acts from inside the window's event loop. Changing that order
// would leave the window waiting for input.
class TestRb3xCollectiveWindow : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { UstawKatalogSzablonow(KatalogDanychProgramu() + QStringLiteral("/FRM")); }
    void cleanupTestCase() { UstawKatalogSzablonow(QString()); }
    void otwieraczIModul_data() { testdb::addEngineRows(); }
    void otwieraczIModul();
    void zOknaGlownego_data() { testdb::addEngineRows(); }
    void zOknaGlownego();
    void przyciskRb33_data() { testdb::addEngineRows(); }
    void przyciskRb33();
};

void TestRb3xCollectiveWindow::otwieraczIModul()
{
    QFETCH(QString, engine);
    TESTDB_SKIP_UNAVAILABLE(engine);
    Zbiorowki z(engine);
    // Registration precedes the check, and it is repeated for other tests and engine rows in the
    // same process.
    ZarejestrujZestawienia();
    QVERIFY(CzyOtwieraczZarejestrowany(QStringLiteral("OtworzRBZestaw")));

    // Taking the module clears the report module in use; a second take keeps the same module.
    TdtmSprawQV_Test sprawozdanie;
    // Gives the global something to lose, so that the null check after the module is taken means
    // something.
    dtmSprawAkt = &sprawozdanie;
    QVERIFY(UtworzModulRBZestaw());
    QVERIFY(dtmRBZestawQV);
    QVERIFY(!dtmSprawAkt);
    TdtmRBZestawQV* pierwszy = dtmRBZestawQV;
    QVERIFY(UtworzModulRBZestaw());
    QCOMPARE(dtmRBZestawQV.data(), pierwszy);
    // One release is enough after two takes, so the module is not counted by its users.
    ZwolnijModulRBZestaw();
    QVERIFY(!dtmRBZestawQV);

    // The opener shows the window and frees both at its end.
    QTimer::singleShot(0, [] {
        // Runs while the opener is still blocked, which is the one moment when both the window and
        // its module can be observed.
        auto* okno = qobject_cast<TfrmRBZestawQV*>(QApplication::activeModalWidget());
        QVERIFY(okno);
        QCOMPARE(okno->windowTitle(), QStringLiteral("Zestawienia zbiorcze sprawozdań RB"));
        // Without a main window every button is enabled.
        for (const char* typ : {"RB30", "RB31", "RB32", "RB33", "RB34"})
            QVERIFY(okno->Przycisk(QString::fromLatin1(typ))->isEnabled());
        QVERIFY(dtmRBZestawQV);
        // Ends the modal loop, so UruchomOtwieracz can return and the checks below it run.
        okno->btnZamknij()->click();
    });
    QVERIFY(UruchomOtwieracz(QStringLiteral("OtworzRBZestaw")));
    // The opener owns the module it created: it must be gone on return, and no override cursor may
    // remain on the application.
    QVERIFY(!dtmRBZestawQV);
    QVERIFY(!QApplication::overrideCursor());
}

// The main window's "Wydruk zbiorówek" opens the window; its Rb-30 to Rb-33 buttons follow the main
// window's entry buttons, the Rb-34 button stays enabled.
void TestRb3xCollectiveWindow::zOknaGlownego()
{
    QFETCH(QString, engine);
    TESTDB_SKIP_UNAVAILABLE(engine);
    Zbiorowki z(engine);
    ZarejestrujZestawienia();
    dtmMainQV->Listy()->OtworzRejestr();
    TMainForm glowne(DaneModuluGlownego());
    // Puts the five entry buttons into a known state first, so the two disabled below are the only
    // differences the window can reflect.
    for (const char* nazwa : {"BtnInpRb30", "BtnInpRb31", "BtnInpRb32", "BtnInpRb33", "BtnInpRb34"})
        glowne.findChild<QPushButton*>(QString::fromLatin1(nazwa))->setEnabled(true);
    glowne.findChild<QPushButton*>(QStringLiteral("BtnInpRb31"))->setEnabled(false);
    glowne.findChild<QPushButton*>(QStringLiteral("BtnInpRb34"))->setEnabled(false);
    // Filled by the timer and compared after the click returns. If the window never appears, the
    // list stays empty and the comparison fails.
    QStringList wlaczone;
    QTimer::singleShot(0, [&wlaczone] {
        auto* okno = qobject_cast<TfrmRBZestawQV*>(QApplication::activeModalWidget());
        if (!okno)
            return;
        for (const char* typ : {"RB30", "RB31", "RB32", "RB33", "RB34"})
            if (okno->Przycisk(QString::fromLatin1(typ))->isEnabled())
                wlaczone << QString::fromLatin1(typ);
        okno->btnZamknij()->click();
    });
    QPushButton* przycisk = glowne.findChild<QPushButton*>(QStringLiteral("btnDrukZbiorowek"));
    QVERIFY(przycisk);
    // A click on a disabled QPushButton does nothing, so the button is enabled explicitly before
    // it.
    przycisk->setEnabled(true);
    przycisk->click();
    // RB31 is missing because its entry button was disabled. RB34 is present although its entry
    // button was disabled too, which shows that it does not follow the main window.
    QCOMPARE(wlaczone, (QStringList{QStringLiteral("RB30"), QStringLiteral("RB32"), QStringLiteral("RB33"), QStringLiteral("RB34")}));
    QVERIFY(!dtmRBZestawQV);
}

// "RB-3&3": the dialog offers the unit's two funds; the second chosen, the printout sums its report
// alone and the Rb-33 module is gone after it.
void TestRb3xCollectiveWindow::przyciskRb33()
{
    QFETCH(QString, engine);
    TESTDB_SKIP_UNAVAILABLE(engine);
    Zbiorowki z(engine, QStringLiteral("10"), QStringLiteral("2"));
    const int a = z.Plan(QStringLiteral("RB33"), QStringLiteral("A1"), QStringLiteral("900"), QStringLiteral("90001"));
    const int b = z.Plan(QStringLiteral("RB33"), QStringLiteral("B2"), QStringLiteral("900"), QStringLiteral("90002"));
    // The amounts tell the outcomes apart: fund A1 alone would give 1/1, both funds together
    // 21/31, and B2 alone gives 20/30.
    z.Sprawozdanie(QStringLiteral("RB33"), a, {{"W", "010", "", 1, 1, 0}});
    z.Sprawozdanie(QStringLiteral("RB33"), b, {{"W", "010", "", 20, 30, 0}});
    // The window is built directly here and not through the opener, so the test has to take the
    // module itself and release it at the end.
    QVERIFY(UtworzModulRBZestaw());
    TfrmRBZestawQV okno;
    QString sumy = QStringLiteral("nie pokazano");
    QList<int> strony;
    // Takes the place of showing the report and inspects it while the Rb-33 module is still
    // attached. It refers to locals of this test, so the module must be released before they go
    // out of scope.
    dtmRBZestawQV->PokazWydruk = [&](report::Report& r) {
        const report::ReportFunction* kodPar = r.function(QStringLiteral("KODPAR"));
        QVERIFY(kodPar && dtmRBZestawQV->Modul3x);
        // The call is made for its side effect: it moves KodParSum to the row W/010 and returns 0.
        // The fields below must therefore be read after it.
        QCOMPARE((*kodPar)({QStringLiteral("W"), QStringLiteral("010")}).toInt(), 0);
        sumy = dtmRBZestawQV->Modul3x->KodParSum->FieldByName(QStringLiteral("R1")).AsString() + u'/' +
               dtmRBZestawQV->Modul3x->KodParSum->FieldByName(QStringLiteral("R4")).AsString();
        // Collects the visible template pages counted from 1, so index 4 is reported as page 5.
        for (int i = 0; i < int(r.templ().pages().size()); ++i)
            if (r.templ().pages()[size_t(i)].visible)
                strony << i + 1;
    };
    // Queued before the button is clicked, because the click does not return until the choice
    // dialog has been closed.
    QTimer::singleShot(0, [] {
        auto* wybor = qobject_cast<TfrmWybSprQV*>(QApplication::activeModalWidget());
        QVERIFY(wybor);
        QCOMPARE(wybor->windowTitle(), QStringLiteral("Wybór sprawozdania dominującego"));
        // Index 1 is the second entry, fund B2. Choosing something other than the first entry
        // proves that the selection is really passed on; closing the dialog then lets the printout
        // go ahead.
        wybor->cbSymbol()->setCurrentIndex(1);
        wybor->close();
    });
    okno.Przycisk(QStringLiteral("RB33"))->click();
    QCOMPARE(sumy, QStringLiteral("20/30"));
    // Four pages, matching the four sheets that the print test expects for year 10.
    QCOMPARE(strony, (QList<int>{5, 6, 7, 8}));
    // The chapter comes from the B2 plan row, since the dialog script set nothing but the symbol.
    QCOMPARE(dtmRBZestawQV->Czesc + u'/' + dtmRBZestawQV->Rozdzial, QStringLiteral("B2/90002"));
    QVERIFY(!dtmRBZestawQV->Modul3x);
    // Clearing the pointer would not prove that the object is gone, so the window's children are
    // searched as well.
    QVERIFY(!okno.findChild<TRBZestaw33QV*>());
    // The module is global; left alive, it would carry its callback into the next engine row.
    ZwolnijModulRBZestaw();
}

} // namespace zbiorowkioknotest

using zbiorowkioknotest::TestRb3xCollectiveWindow;

TERAVO_TEST_MAIN(TestRb3xCollectiveWindow, Widgets);

#include "tst_rb3x_collective_window.moc"
