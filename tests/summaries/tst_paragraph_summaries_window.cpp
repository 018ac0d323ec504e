// The paragraph-summary window offscreen: selections per source, "wszystkie" clearing only the
// current source's, toggling, the hand-over to the data module, the designer switch, the opener.

#include "TestMain.h"
#include "TestDatabases.h"
#include "tst_paragraph_summaries_fixture.h"

#include "summaries/RejestracjaZestawien.h"
#include "summaries/paragraphs/MorvikFM.h"

#include "framework/printing/PokazRaport.h"
#include "core/services/RejestrOtwieraczy.h"

#include "platform/db/datasets/SqlQuery.h"
#include "platform/ui/DataGrid.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QCheckBox>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

namespace paragrafyoknotest {

using paragrafytest::Zestawienie;

// Empties both paragraph dictionaries first, so the grids offer just the codes added here. The
// income codes go in as 092, 075, 083, which means an ascending list in the window cannot come
// from the insertion order.
void Slowniki(Zestawienie& z)
{
    db::Connection* c = z.Baza();
    for (const char* t : {"S_PARD", "S_PARW"})
        c->exec(QStringLiteral("DELETE FROM %1").arg(QLatin1String(t)));
    for (const char* par : {"092", "075", "083"})
        c->exec(QStringLiteral("INSERT INTO S_PARD (PAR, HIST, NAZWA, DPOCZ, DKON) VALUES (?, 0, ?, ?, ?)"),
                {QString::fromLatin1(par), QStringLiteral("Dochód ") + QLatin1String(par), QDate(2000, 1, 1), QDate(2099, 12, 31)});
    c->exec(QStringLiteral("INSERT INTO S_PARW (PAR, HIST, NAZWA, DPOCZ, DKON) VALUES ('401', 0, 'Wynagrodzenia', ?, ?)"),
            {QDate(2000, 1, 1), QDate(2099, 12, 31)});
    z.RozdzialyIParagrafy();
    // The group (type "G") that wybory later picks next to unit 102 and expects in the last row of
    // QVDOP.
    z.Jednostka(90001, QStringLiteral("Grupa szkół"), QStringLiteral("G"));
}

// Positions the grid's data set on the code and toggles it.
void Przelacz(TMorvikOkno& o, ui::DataGrid* grid, const QString& pole, const QVariant& kod)
{
    // A failed QVERIFY returns from this helper alone: the toggle is skipped and the calling test
    // carries on to its next check.
    QVERIFY(grid->dataSet()->Locate(pole, kod));
    o.PrzelaczWiersz(grid);
}

// wybory runs once for each engine row and skips an engine that is not available; otwieracz needs
// no database and runs once.
class TestParagraphSummariesWindow : public QObject {
    Q_OBJECT
private slots:
    void wybory_data() { testdb::addEngineRows(); }
    void wybory();
    void otwieracz();
};

void TestParagraphSummariesWindow::wybory()
{
    QFETCH(QString, engine);
    TESTDB_SKIP_UNAVAILABLE(engine);
    Zestawienie z(engine);
    Slowniki(z);
    const QStringList bezFrf;
    // The call parameters are set before the window is constructed, as for the second window
    // below, because the state of the designer button is checked right after show().
    UstawParametryWywolaniaPodgladu(&bezFrf);
    TMorvikOkno o;
    o.show();
    QCOMPARE(o.windowTitle(), QStringLiteral("Zestawienia paragrafów w jednostkach"));
    QVERIFY(!o.WydrukDesign->isVisible());
    QVERIFY(!o.GridParagrafy->isEnabled());
    QVERIFY(o.ParWszystkie->font().bold());

    o.ParWybrane->click();
    QVERIFY(o.GridParagrafy->isEnabled());
    Przelacz(o, o.GridParagrafy, QStringLiteral("PAR"), QStringLiteral("092"));
    Przelacz(o, o.GridParagrafy, QStringLiteral("PAR"), QStringLiteral("075"));
    Przelacz(o, o.GridParagrafy, QStringLiteral("PAR"), QStringLiteral("083"));
    // Toggled as 092, 075, 083 but listed in ascending order.
    QCOMPARE(o.EditParagrafy->text(), QStringLiteral("075, 083, 092"));
    // Twice restores.
    Przelacz(o, o.GridParagrafy, QStringLiteral("PAR"), QStringLiteral("083"));
    Przelacz(o, o.GridParagrafy, QStringLiteral("PAR"), QStringLiteral("083"));
    QCOMPARE(o.EditParagrafy->text(), QStringLiteral("075, 083, 092"));
    // Taking 092 out leaves 075 and 083, a choice that can be told apart from the full list after
    // switching to the expenditures and back.
    Przelacz(o, o.GridParagrafy, QStringLiteral("PAR"), QStringLiteral("092"));

    // The expenditure selection is its own.
    o.DW->button(1)->click();
    QCOMPARE(o.GridParagrafy->dataSet(), o.S_PARW);
    QCOMPARE(o.EditParagrafy->text(), QString());
    Przelacz(o, o.GridParagrafy, QStringLiteral("PAR"), QStringLiteral("401"));
    o.DW->button(0)->click();
    QCOMPARE(o.EditParagrafy->text(), QStringLiteral("075, 083"));
    // The window's choices are checked in Dane after PrzekazWybor, so the test calls it again
    // after each group of changes.
    o.PrzekazWybor();
    QCOMPARE(o.Dane->Zrodlo, QStringLiteral("D"));
    QCOMPARE(o.Dane->Wybor.Paragrafy, (QStringList{"075", "083"}));

    // Units: groups come after units; "wybrane:" hands the choice over and drops the exclusion.
    o.JedWybrane->click();
    QVERIFY(!o.ZGrupami->isEnabled());
    Przelacz(o, o.GridJednostki, QStringLiteral("ID_QV"), 102);
    Przelacz(o, o.GridJednostki, QStringLiteral("ID_QV"), 90001);
    QCOMPARE(o.EditJednostki->text(), QStringLiteral("102, 90001"));
    o.Grupowanie->button(2)->click();
    o.PrzekazWybor();
    QCOMPARE(o.Dane->Uklad, 2);
    QCOMPARE(o.Dane->Wybor.Jednostki, (QList<int>{102, 90001}));
    QVERIFY(o.Dane->Wybor.JednostkiWybrane);
    o.S_PARD->Last();
    // Reads the last record by its index, so the grid's current row does not have to move.
    QCOMPARE(o.QVDOP->valueAt(o.QVDOP->RecordCount() - 1, o.QVDOP->FieldByName(QStringLiteral("TYP_QV")).Index()).toString(),
             QStringLiteral("G"));

    // A screenshot for the record.
    o.resize(900, 620);
    o.Zakladki->setCurrentIndex(1);
    // Lets the event loop handle the pending layout and paint events before the grab. The engine
    // in the file name keeps one run's picture from overwriting another's.
    QTest::qWait(20);
    o.grab().save(QDir::temp().filePath(QStringLiteral("morvik_okno_%1.png").arg(engine)));

    // "wszystkie" on the paragraph tab clears the incomes' choice only.
    o.ParWszystkie->click();
    QCOMPARE(o.EditParagrafy->text(), QString());
    o.DW->button(1)->click();
    // 401 was kept for the expenditures and is shown again, yet after the click on "wszystkie" the
    // list handed over below is empty.
    QCOMPARE(o.EditParagrafy->text(), QStringLiteral("401"));
    o.PrzekazWybor();
    QCOMPARE(o.Dane->Wybor.Paragrafy, QStringList());
    QCOMPARE(o.Dane->Zrodlo, QStringLiteral("W"));

    // The copy through the window runs over the handed selection.
    o.Grupowanie->button(2)->click();
    o.SchowekKlawiszClick();
    QCOMPARE(z.odp.texts().last(), QStringLiteral("Zakończono kopiowanie zestawienia do schowka."));

    const QStringList frf{QStringLiteral("frf")};
    UstawParametryWywolaniaPodgladu(&frf);
    {
        TMorvikOkno zFrf;
        // This window is never shown, so isVisible() would be false either way; isHidden() tells
        // whether the button itself was hidden.
        QVERIFY(!zFrf.WydrukDesign->isHidden());
    }
    // The parameters were passed by address, so they are reset before the local list goes out of
    // scope.
    UstawParametryWywolaniaPodgladu(nullptr);
}

void TestParagraphSummariesWindow::otwieracz()
{
    ZarejestrujZestawienia();
    // Checks the registration of the name alone; no window is opened through it.
    QVERIFY(CzyOtwieraczZarejestrowany(QStringLiteral("MorvikWE")));
}

} // namespace paragrafyoknotest

using paragrafyoknotest::TestParagraphSummariesWindow;

TERAVO_TEST_MAIN(TestParagraphSummariesWindow, Widgets);

#include "tst_paragraph_summaries_window.moc"
