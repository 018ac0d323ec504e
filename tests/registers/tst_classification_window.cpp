// The classification window and the user-group wizard: a new chapter valid for today's quarter,
// the period lists, the busy state holding the tab and the window, the locked exact dates,
// deletion only on Yes, grey rows no longer in force, the wizard's refusal of a nameless group and
// its cancellation, and the right the opener checks.

#include "TestMain.h"
#include "BazaRejestrowTestowa.h"
#include "LogCapture.h"

#include "core/services/RejestrOtwieraczy.h"
#include "core/services/Zegar.h"
#include "core/ui/PokazKomunikat.h"
#include "core/ui/uPomoc.h"
#include "registers/RejestracjaRejestrow.h"
#include "registers/classification/FrmKlasyfB.h"
#include "registers/classification/FrmKlasyfBZakladka.h"
#include "registers/classification/FrmWizGrpPar.h"
#include "registers/classification/dmKlasyFb.h"

#include "platform/db/forms/DataSetModel.h"
#include "platform/db/datasets/MemTable.h"
#include "platform/db/datasets/SqlTable.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/FieldBinders.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTextBrowser>
#include <QTimer>

using namespace rejestrytest;

namespace {

// The chapter code this suite keeps for itself in section 750. Start removes its rows, so each
// test begins without them.
const QString kRozdzialOkna = QStringLiteral("75098");

// Writes behind the back of the module, which Start has already opened, so the tests refresh
// TblRozdz before they look for these rows.
void WstawRozdzialOkna(int hist, const QDate& od, const QDate& do_)
{
    C()->exec(QStringLiteral("INSERT INTO S_ROZDZ (DZIAL, ROZDZIAL, HIST, NAZWA, DPOCZ, DKON) VALUES ('750', ?, ?, ?, ?, ?)"),
              {kRozdzialOkna, hist, QStringLiteral("Próbny %1").arg(hist), od, do_});
}

QStringList RozdzialyOkna()
{
    return Wiersze(QStringLiteral("SELECT DZIAL, ROZDZIAL, HIST, DPOCZ, DKON FROM S_ROZDZ WHERE ROZDZIAL = ? ORDER BY HIST"), {kRozdzialOkna});
}

// Setting the index from code does not emit activated, which Qt sends when a user picks an entry.
// It is emitted by hand so that the window reacts as it would to a real choice.
void WybierzZListy(QComboBox* lista, int i)
{
    lista->setCurrentIndex(i);
    emit lista->activated(i);
}

} // namespace

// Each test opens the real window or wizard on a module prepared by Start, works it through its
// buttons and checks the database. The windows are local objects, so they are gone before cleanup
// destroys the module they use.
class tst_ClassificationWindow : public QObject {
    Q_OBJECT

    std::unique_ptr<TdtmKlasyFb> m_modul;

    // Unlike the helper of the data tests this one also opens the module and chooses section 750,
    // so rows inserted later need a refresh. A failed QVERIFY here returns from this function
    // alone, and the calling test goes on.
    void Start(const QString& engine)
    {
        m_modul.reset();
        Przygotuj(engine);
        C()->exec(QStringLiteral("DELETE FROM S_ROZDZ WHERE ROZDZIAL = ?"), {kRozdzialOkna});
        // The paragraphs let go of their groups before the groups are deleted, so none keeps the
        // number of a missing one.
        C()->exec(QStringLiteral("UPDATE S_PARD SET ID_GrpPar = NULL"));
        C()->exec(QStringLiteral("DELETE FROM S_GRPPAR"));
        // The date is fixed before the module is built. It lies in the second quarter of 2011,
        // from which the tests expect 2011-04-01 and 2011-06-30.
        UstawDzisiaj(QDate(2011, 5, 15));
        m_modul = std::make_unique<TdtmKlasyFb>(C());
        m_modul->Otworz();
        QVERIFY(m_modul->TblDzial()->Locate(QStringLiteral("DZIAL"), QStringLiteral("750")));
    }

private slots:
    // Drops the module and lets the clock run again, since an invalid date ends the fixed one.
    void cleanup()
    {
        m_modul.reset();
        UstawDzisiaj(QDate());
    }
    void cleanupTestCase() { Zakoncz(); }

    // A new chapter covers today's quarter; while it is being added the tab and the window are
    // held and the exact dates stay locked until the note is double-clicked; cancelling frees
    // them, and an edited row's "do" quarter moves DKON to that quarter's end.
    void addingAndEditingAChapter_data() { testdb::addEngineRows(); }
    // Goes through one whole session: a cancelled addition, a saved one, a choice outside an edit
    // and a changed period. After each step the state of the window is compared with what is
    // stored.
    void addingAndEditingAChapter()
    {
        QFETCH(QString, engine);
        TESTDB_SKIP_UNAVAILABLE(engine);
        Start(engine);
        LogCapture log;
        TFrmKlasyfB w(m_modul.get());
        w.show();
        QCOMPARE(w.Zakladki()->currentIndex(), int(TFrmKlasyfB::Dzialy));
        w.Zakladki()->setCurrentIndex(TFrmKlasyfB::Rozdzialy);
        TZakladkaKlasyfikacji* z = w.Edycja(TFrmKlasyfB::Rozdzialy);
        db::SqlTable* t = z->Tabela();

        z->btnDopisz()->click();
        QCOMPARE(t->State(), db::DataSetState::Insert);
        // The new code starts with the three digits of the current section, to be completed to
        // five. It is trimmed so that padding does not matter.
        QCOMPARE(t->FieldByName(QStringLiteral("ROZDZIAL")).AsString().trimmed(), QStringLiteral("750"));
        QCOMPARE(t->FieldByName(QStringLiteral("DPOCZ")).AsDate(), QDate(2011, 4, 1));
        QCOMPARE(t->FieldByName(QStringLiteral("DKON")).AsDate(), QDate(2011, 6, 30));
        QCOMPARE(z->eRokOd()->text(), QStringLiteral("2011"));
        QCOMPARE(z->cbKwartalDo()->currentText(), QStringLiteral("II kwart."));
        // The code can be typed while adding but is locked when an existing chapter is edited, as
        // checked further down.
        QVERIFY(!z->eKod()->isReadOnly());
        // With the grid disabled the user cannot move to another row while this one is unfinished.
        // Of the buttons checked here, just the one that saves stays usable.
        QVERIFY(!z->Siatka()->isEnabled());
        QVERIFY(!z->btnDopisz()->isEnabled() && !z->btnUsun()->isEnabled() && z->btnZatwierdz()->isEnabled());
        QVERIFY(z->eDataOd()->isReadOnly());
        QVERIFY(z->eDataDo()->isReadOnly());

        w.Zakladki()->setCurrentIndex(TFrmKlasyfB::ParagrafyD);
        // The change has been undone, not merely commented on: the tab control is back on the
        // chapters.
        QCOMPARE(w.Zakladki()->currentIndex(), int(TFrmKlasyfB::Rozdzialy));
        QCOMPARE(log.boxes().last().tekst, QStringLiteral("Przed zmianą zakładki musisz dokończyć lub anulować rozpoczętą operację!"));
        // Closing is refused in the same way, so the unfinished row is neither saved nor dropped
        // silently.
        w.Przycisk(QStringLiteral("&Zamknij"))->click();
        QVERIFY(w.isVisible());
        QCOMPARE(log.boxes().last().tekst, QStringLiteral("Przed zamknięciem formularza musisz dokończyć lub anulować rozpoczętą operację!"));

        z->btnAnuluj()->click();
        QVERIFY(!w.Zajety());
        // Cancelling must leave nothing in the table, and below the tab can be changed again.
        QVERIFY(RozdzialyOkna().isEmpty());
        w.Zakladki()->setCurrentIndex(TFrmKlasyfB::ParagrafyD);
        QCOMPARE(w.Zakladki()->currentIndex(), int(TFrmKlasyfB::ParagrafyD));
        w.Zakladki()->setCurrentIndex(TFrmKlasyfB::Rozdzialy);

        z->btnDopisz()->click();
        t->FieldByName(QStringLiteral("ROZDZIAL")).SetAsString(kRozdzialOkna);
        t->FieldByName(QStringLiteral("NAZWA")).SetAsString(QStringLiteral("Próbny"));
        z->btnZatwierdz()->click();
        QCOMPARE(t->State(), db::DataSetState::Browse);
        QVERIFY(!w.Zajety());
        // The first version of a code gets HIST 0, and the dates are those of the quarter, as
        // nobody changed them.
        QCOMPARE(RozdzialyOkna(), QStringList{QStringLiteral("750|75098|0|2011-04-01|2011-06-30")});

        // Choosing a quarter outside an edit is undone.
        WybierzZListy(z->cbKwartalDo(), 3);
        // The list counts from zero, so index 1 is the second quarter, matching the stored end
        // 2011-06-30, and the rejected index 3 was the fourth.
        QCOMPARE(z->cbKwartalDo()->currentIndex(), 1);

        QVERIFY(t->Locate(QStringLiteral("ROZDZIAL;HIST"), QVariantList{kRozdzialOkna, 0}));
        z->btnEdytuj()->click();
        QVERIFY(w.Zajety());
        QVERIFY(z->eKod()->isReadOnly());
        QVERIFY(!z->eNazwa()->isReadOnly());
        QVERIFY(z->eDataOd()->isReadOnly());
        // The double click on the note unlocks the exact dates for this edit; once the row is
        // saved they must be locked again.
        QTest::mouseDClick(w.Uwaga(), Qt::LeftButton);
        QVERIFY(!z->eDataOd()->isReadOnly());
        // Index 2 is the third quarter, so the end moves from 2011-06-30 to 2011-09-30, while the
        // start stays at 2011-04-01.
        WybierzZListy(z->cbKwartalDo(), 2);
        QCOMPARE(t->FieldByName(QStringLiteral("DKON")).AsDate(), QDate(2011, 9, 30));
        z->btnZatwierdz()->click();
        QVERIFY(!w.Zajety());
        QCOMPARE(RozdzialyOkna(), QStringList{QStringLiteral("750|75098|0|2011-04-01|2011-09-30")});
        // Browsing again: the dates are locked with the rest of the row.
        QVERIFY(z->eDataOd()->isReadOnly());
        QVERIFY(z->eKod()->isReadOnly());
    }

    // A new paragraph starts with every box cleared; the boxes ticked while adding become its
    // GPW, and on expenditure the "Grupa:" chosen its GRUPA.
    void addingAParagraph_data()
    {
        QTest::addColumn<QString>("engine");
        // The tab is kept as a plain int, because a column type must be known to the meta-type
        // system; the test turns it back into the enum.
        QTest::addColumn<int>("zakladka");
        for (const char* e : {"sqlite", "firebird"}) {
            QTest::addRow("%s, income", e) << QString::fromLatin1(e) << int(TFrmKlasyfB::ParagrafyD);
            QTest::addRow("%s, expenditure", e) << QString::fromLatin1(e) << int(TFrmKlasyfB::ParagrafyW);
        }
    }
    // Runs the same steps on both paragraph tabs. The expenditure tab also has the list "Grupa:",
    // so those steps depend on wydatki.
    void addingAParagraph()
    {
        QFETCH(QString, engine);
        QFETCH(int, zakladka);
        TESTDB_SKIP_UNAVAILABLE(engine);
        Start(engine);
        const bool wydatki = zakladka == TFrmKlasyfB::ParagrafyW;
        const QString tabela = wydatki ? QStringLiteral("S_PARW") : QStringLiteral("S_PARD");
        C()->exec(QStringLiteral("DELETE FROM %1 WHERE PAR = '998'").arg(tabela));
        // The rows were deleted by SQL while the module was open, so both tables are read again
        // before the window uses them.
        m_modul->TblParD()->Refresh();
        m_modul->TblParW()->Refresh();
        LogCapture log;
        TFrmKlasyfB w(m_modul.get());
        w.show();
        w.Zakladki()->setCurrentIndex(zakladka);
        TZakladkaKlasyfikacji* z = w.Edycja(TFrmKlasyfB::Zakladka(zakladka));
        // From a row applying to everybody.
        QVERIFY(z->Tabela()->Locate(QStringLiteral("PAR"), wydatki ? QStringLiteral("401") : QStringLiteral("001")));
        z->btnDopisz()->click();
        // Appending in the module alone keeps the boxes of the previous expenditure row. The
        // button has to clear them, and it must also make them usable.
        for (int i = 0; i < 6; ++i) {
            QVERIFY(!z->Flaga(i)->isChecked());
            QVERIFY(z->Flaga(i)->isEnabled());
        }
        QCOMPARE(z->Tabela()->FieldByName(QStringLiteral("DKON")).AsDate(), QDate(2011, 6, 30));
        z->Flaga(0)->click();   // gmin
        // The boxes on the form are not in the letter order G, P, W, Z, M, S: box 3 stands for M,
        // so together with box 0 the stored value is "GM".
        z->Flaga(3)->click();   // miast na pr. pow.
        z->Tabela()->FieldByName(QStringLiteral("PAR")).SetAsString(QStringLiteral("998"));
        z->Tabela()->FieldByName(QStringLiteral("NAZWA")).SetAsString(QStringLiteral("Próbny"));
        // The entry is found by the value it carries and not by its caption or position, and that
        // value is what GRUPA must hold afterwards.
        if (wydatki)
            WybierzZListy(z->cbGrupa(), z->cbGrupa()->findData(QStringLiteral("B")));
        // The fields written since the ticking must not have reset the boxes.
        QVERIFY(z->Flaga(0)->isChecked() && z->Flaga(3)->isChecked());
        z->btnZatwierdz()->click();
        QVERIFY(!w.Zajety());
        QCOMPARE(Wiersze(QStringLiteral("SELECT GPW, HIST, DPOCZ FROM %1 WHERE PAR = '998'").arg(tabela)),
                 QStringList{QStringLiteral("GM|0|2011-04-01")});
        if (wydatki)
            QCOMPARE(Wiersze(QStringLiteral("SELECT GRUPA FROM S_PARW WHERE PAR = '998'")), QStringList{QStringLiteral("B")});
        // After saving, the boxes still show the row's GPW but can no longer be changed.
        QVERIFY(!z->Flaga(0)->isEnabled());
        QVERIFY(z->Flaga(0)->isChecked() && z->Flaga(3)->isChecked() && !z->Flaga(1)->isChecked());
    }

    // "&Usuń" asks with Yes, No and Cancel; only Yes deletes.
    void deletingAChapter_data() { testdb::addEngineRows(); }
    // Asks three times about the same chapter. Yes comes last, because it removes the row that the
    // other two answers need.
    void deletingAChapter()
    {
        QFETCH(QString, engine);
        TESTDB_SKIP_UNAVAILABLE(engine);
        Start(engine);
        WstawRozdzialOkna(0, QDate(2000, 1, 1), QDate(2080, 12, 31));
        m_modul->TblRozdz()->Refresh();
        LogCapture log;
        TFrmKlasyfB w(m_modul.get());
        w.show();
        w.Zakladki()->setCurrentIndex(TFrmKlasyfB::Rozdzialy);
        TZakladkaKlasyfikacji* z = w.Edycja(TFrmKlasyfB::Rozdzialy);
        for (int odpowiedz : {mrNie, mrAnuluj, mrTak}) {
            QVERIFY(z->Tabela()->Locate(QStringLiteral("ROZDZIAL"), kRozdzialOkna));
            // The answer has to be waiting before the click, since the box is shown and answered
            // while the click is being handled.
            log.boxes().queue(odpowiedz);
            z->btnUsun()->click();
            const ZapytanieKomunikatu& p = log.boxes().last();
            QCOMPARE(p.tekst, QStringLiteral("Za chwilę rozdział zostanie usunięty. Czy kontynuować ?"));
            QCOMPARE(p.tytul, QStringLiteral("Potwierdź usunięcie"));
            QCOMPARE(p.przyciski, (QList<int>{mrTak, mrNie, mrAnuluj}));
            // The chapter is still there after No and after Cancel, and gone after Yes.
            QCOMPARE(RozdzialyOkna().size(), odpowiedz == mrTak ? 0 : 1);
        }
    }

    // Rows whose last day is before today are painted with the buttons' grey; a row ending today
    // is still in force.
    void greyRowsNoLongerInForce()
    {
        // The three versions end the day before today, today, and long after. The last one starts
        // tomorrow and is not grey either, so just the end of the period counts.
        Start(QStringLiteral("sqlite"));
        WstawRozdzialOkna(0, QDate(2000, 1, 1), QDate(2011, 5, 14));
        WstawRozdzialOkna(1, QDate(2011, 5, 15), QDate(2011, 5, 15));
        WstawRozdzialOkna(2, QDate(2011, 5, 16), QDate(2080, 12, 31));
        m_modul->TblRozdz()->Refresh();
        TFrmKlasyfB w(m_modul.get());
        ui::DataGrid* g = w.Edycja(TFrmKlasyfB::Rozdzialy)->Siatka();
        db::DataSet* t = g->dataSet();
        QMap<int, bool> szare;
        for (int r = 0; r < t->RecordCount(); ++r) {
            // Record numbers start at 1 and the loop at 0, hence the added one.
            t->SetRecNo(r + 1);
            if (t->FieldByName(QStringLiteral("ROZDZIAL")).AsString().trimmed() != kRozdzialOkna)
                continue;
            // Starts from the ordinary colours of the grid, as for a row without special
            // treatment, so a grey background afterwards can come from the handler alone.
            ui::CellParams p{g->palette().color(QPalette::Base), g->palette().color(QPalette::Text), g->font()};
            // The handler is called directly, so no window has to be shown or painted. It expects
            // a row of the model, and the view's row is therefore translated first.
            g->OnGetCellParams(*g, g->columnField(0), g->dataModel()->modelRowOfView(r), p, false);
            szare[t->FieldByName(QStringLiteral("HIST")).AsInteger()] = p.background == g->palette().color(QPalette::Button);
        }
        QCOMPARE(szare, (QMap<int, bool>{{0, true}, {1, false}, {2, false}}));
    }

    // The help button opens the window's own page of the manual, not the contents.
    void helpOpensItsPage()
    {
        Start(QStringLiteral("sqlite"));
        // The path of the manual is set before the button is pressed, because the page is looked
        // up there.
        UstawPlikPomocy(KatalogDanychProgramu() + QStringLiteral("/help"));
        TFrmKlasyfB w(m_modul.get());
        w.Przycisk(QStringLiteral("Pomoc"))->click();
        QVERIFY(OknoPomocy());
        QCOMPARE(OknoPomocy()->Przegladarka->source().fileName(), QStringLiteral("Zasady korzystania z klasyfikacji budżetowej.html"));
        // Ends the help here, so that its window does not stay behind for the tests that follow.
        ZakonczPomoc();
    }

    // A nameless group is refused and nothing of it is written; cancelling a new group leaves no
    // row; a saved group carries its members; cancelling the change of a group keeps its name.
    void groupWizard_data() { testdb::addEngineRows(); }
    // Each block creates its own wizard on the same module, and later blocks build on the group
    // saved by the second one.
    void groupWizard()
    {
        QFETCH(QString, engine);
        TESTDB_SKIP_UNAVAILABLE(engine);
        Start(engine);
        LogCapture log;
        const QString grup = QStringLiteral("SELECT COUNT(*) FROM S_GRPPAR");
        const QString czlonkow = QStringLiteral("SELECT COUNT(*) FROM S_PARD WHERE ID_GrpPar IS NOT NULL");
        {
            TfrmWizGrpPar k(m_modul.get(), TfrmWizGrpPar::NowaGrupa);
            k.show();
            QVERIFY(m_modul->MemParAll()->Locate(QStringLiteral("PAR"), QStringLiteral("001")));
            // A member is moved into the working list before the name is missing, so the refusal
            // can be shown to write neither the group nor the member.
            k.btnDodaj()->click();
            QCOMPARE(m_modul->MemPar()->RecordCount(), 1);
            k.btnZapisz()->click();
            QCOMPARE(log.boxes().last().tekst, QStringLiteral("Musisz nadać grupie nazwę."));
            QVERIFY(k.isVisible());
            // The dialog has not been closed, so its result is still the initial one and the user
            // can add a name and try again.
            QCOMPARE(k.result(), int(QDialog::Rejected));
            QCOMPARE(Ile(czlonkow), 0);
            k.btnAnuluj()->click();
            QVERIFY(!k.isVisible());
            // Cancelling has to take back the row the wizard began for the new group.
            QCOMPARE(Ile(grup), 0);
        }
        {
            TfrmWizGrpPar k(m_modul.get(), TfrmWizGrpPar::NowaGrupa);
            k.show();
            QTest::keyClicks(k.eNazwa(), QStringLiteral("Podatki"));
            QVERIFY(m_modul->MemParAll()->Locate(QStringLiteral("PAR"), QStringLiteral("001")));
            k.btnDodaj()->click();
            k.btnZapisz()->click();
            QCOMPARE(k.result(), int(QDialog::Accepted));
        }
        // The kind was not touched, so a new group is of type D here and its members come from
        // S_PARD.
        QCOMPARE(Wiersze(QStringLiteral("SELECT Nazwa, Typ, Parent FROM S_GRPPAR")), QStringList{QStringLiteral("Podatki|D|0")});
        // The join finds 001 only if its ID_GrpPar is the number the new group really received.
        QCOMPARE(Wiersze(QStringLiteral("SELECT p.PAR FROM S_PARD p JOIN S_GRPPAR g ON g.ID_GrpPar = p.ID_GrpPar")),
                 QStringList{QStringLiteral("001")});
        {
            // The wizard changes the current group, so the table must stand on it before the
            // wizard is created.
            QVERIFY(m_modul->TblGrpPar()->Locate(QStringLiteral("Nazwa"), QStringLiteral("Podatki")));
            TfrmWizGrpPar k(m_modul.get(), TfrmWizGrpPar::ZmianaGrupy);
            k.show();
            // The kind decides which paragraph table the members come from, and it cannot be
            // changed once the group exists.
            QVERIFY(!k.cbRodzaj()->isEnabled());
            QCOMPARE(m_modul->MemPar()->RecordCount(), 1);
            k.eNazwa()->selectAll();
            QTest::keyClicks(k.eNazwa(), QStringLiteral("Inna"));
            // Passes the typed name on to the dataset. Without this, Cancel would have no change
            // to undo and the check of the kept name would prove little.
            QVERIFY(k.eNazwa()->commit());
            k.btnAnuluj()->click();
        }
        QCOMPARE(Wiersze(QStringLiteral("SELECT Nazwa FROM S_GRPPAR")), QStringList{QStringLiteral("Podatki")});
    }

    // The groups tab shows the current group's members; deleting the group asks, and Yes frees
    // its members, which stay in the dictionary.
    void groupsTab_data() { testdb::addEngineRows(); }
    // The members are shown through the same table the paragraph tab uses, with a filter on the
    // current group. That is why leaving the tab is checked at the end.
    void groupsTab()
    {
        QFETCH(QString, engine);
        TESTDB_SKIP_UNAVAILABLE(engine);
        Start(engine);
        C()->exec(QStringLiteral("INSERT INTO S_GRPPAR (Nazwa, Typ, Parent) VALUES ('Podatki', 'D', 0)"));
        // The group's number is generated, so it is looked up; Start emptied the table, which
        // makes the highest number that of the group just added.
        C()->exec(QStringLiteral("UPDATE S_PARD SET ID_GrpPar = (SELECT MAX(ID_GrpPar) FROM S_GRPPAR) WHERE PAR IN ('001', '002')"));
        m_modul->TblGrpPar()->Refresh();
        m_modul->TblParD()->Refresh();
        LogCapture log;
        TFrmKlasyfB w(m_modul.get());
        w.show();
        w.Zakladki()->setCurrentIndex(TFrmKlasyfB::GrupyUzytkownika);
        // The group is of type D, so the grid must show the income table. The cast gives QCOMPARE
        // the same pointer type on both sides.
        QCOMPARE(w.SiatkaCzlonkow()->dataSet(), static_cast<db::DataSet*>(m_modul->TblParD()));
        QCOMPARE(w.SiatkaCzlonkow()->dataSet()->RecordCount(), 2);
        for (int odpowiedz : {mrNie, mrTak}) {
            log.boxes().queue(odpowiedz);
            w.Przycisk(QStringLiteral("Usuń grupę"))->click();
            QCOMPARE(log.boxes().last().tekst,
                     QStringLiteral("Uwaga ! Operacja ta bezpowrotnie skasuje informacje o grupie. Czy na pewno chcesz usunąć tą grupę?"));
            // No leaves the group in place for the second round, in which Yes removes it.
            QCOMPARE(Ile(QStringLiteral("SELECT COUNT(*) FROM S_GRPPAR")), odpowiedz == mrTak ? 0 : 1);
        }
        QCOMPARE(Ile(QStringLiteral("SELECT COUNT(*) FROM S_PARD WHERE ID_GrpPar IS NOT NULL")), 0);
        QCOMPARE(Ile(QStringLiteral("SELECT COUNT(*) FROM S_PARD WHERE PAR IN ('001', '002')")), 2);
        // Leaving the tab lifts the filter: the paragraph tab lists every paragraph again.
        w.Zakladki()->setCurrentIndex(TFrmKlasyfB::ParagrafyD);
        QVERIFY(m_modul->TblParD()->RecordCount() > 2);
    }

    // The main window's buttons reach the openers by name; without ("Uprawnienia", "Modyfikacja")
    // the classification opener opens nothing.
    void openerNeedsTheRight_data()
    {
        QTest::addColumn<bool>("prawo");
        QTest::newRow("Modyfikacja") << true;
        QTest::newRow("none") << false;
    }
    // Starts the opener as the main window would, by its name. It does not use Start, because the
    // opener is expected to work without a module from the test.
    void openerNeedsTheRight()
    {
        QFETCH(bool, prawo);
        ZarejestrujRejestry();
        QVERIFY(CzyOtwieraczZarejestrowany(QStringLiteral("OtworzKlasyfB")));
        QVERIFY(CzyOtwieraczZarejestrowany(QStringLiteral("OtworzGrupyP")));
        Przygotuj(QStringLiteral("sqlite"));
        // The user without the right still has another one, so the refusal is due to the missing
        // right and not to an empty list.
        Uzytkownik(prawo ? QStringList{QStringLiteral("Modyfikacja")} : QStringList{QStringLiteral("Przeglądanie")});
        QString pokazane;
        // The opener does not return while its modal window is open. The timer fires inside that
        // window's event loop and closes it; otherwise the test would wait forever.
        QTimer zamykanie;
        zamykanie.setInterval(50);
        connect(&zamykanie, &QTimer::timeout, this, [&] {
            // Modal windows of other types are ignored, and the title is read before reject closes
            // the window.
            if (auto* okno = qobject_cast<TFrmKlasyfB*>(QApplication::activeModalWidget())) {
                pokazane = okno->windowTitle();
                okno->reject();
            }
        });
        zamykanie.start();
        // Without the right the opener returns at once; a window opened would be closed above.
        QCOMPARE(UruchomOtwieracz(QStringLiteral("OtworzKlasyfB")), prawo);
        // The title is recorded only when the window really appeared, so an empty text confirms
        // that nothing was opened, apart from what the opener returns.
        QCOMPARE(pokazane, prawo ? QStringLiteral("Klasyfikacja budżetowa") : QString());
    }
};

TERAVO_TEST_MAIN(tst_ClassificationWindow, Widgets);
#include "tst_classification_window.moc"
