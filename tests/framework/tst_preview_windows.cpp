// The preview windows and the report runner over a real prepared report: the initial view, the zoom
// menu and the view buttons, the keys, finding a text, the crossing-out switch, and the choice
// between the preview and the template editor.

#include "TestMain.h"
#include "PodgladFixture.h"
#include "ScriptedResponder.h"

#include "framework/printing/D_FastReportPodgladQV.h"
#include "framework/printing/FastReportPreview.h"
#include "framework/printing/PokazRaport.h"
#include "framework/printing/W_FastReportPodgladQV.h"

#include "platform/report/PreviewTemplateEditor.h"
#include "platform/report/PreviewWidget.h"

#include <QAction>
#include <QMenu>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTimer>
#include <QToolButton>
#include <QtTest>

#include <functional>

namespace {

// The hook ZamknijPostep is a plain function with no captured state, so its call count lives here.
// init() sets it back to 0, and tests compare it with 1 to check that the hook ran once by the
// time a window is up.
int g_zamknieciaPostepu = 0;
void ZamknijPostep()
{
    ++g_zamknieciaPostepu;
}

// Runs `sprawdz` on the modal window once it is shown, then closes it.
void PrzyOknie(std::function<void(QWidget*)> sprawdz)
{
    // Call this before the call that opens the modal window, because that call blocks. The zero
    // timer only queues the check, which then runs inside the window's own event loop.
    QTimer::singleShot(0, [sprawdz] {
        QWidget* okno = QApplication::activeModalWidget();
        // With no modal window the check is skipped and not retried. Callers therefore keep a flag
        // or starting value that fails their later comparisons if the check never ran.
        if (!okno)
            return;
        // QVERIFY and QCOMPARE inside `sprawdz` return from the callback only, not from the test.
        // The close() below still runs after a failed check, so the blocking call returns and the
        // test doesn't hang.
        sprawdz(okno);
        okno->close();
    });
}

// Records the class of each modal window shown, closing it, until `ile` windows have been seen.
void ZamykajOkna(QStringList& widziane, int ile)
{
    // `widziane` is captured by reference and the timer re-arms itself, so the caller's list must
    // outlive the whole chain. Each tick handles one window at most.
    QTimer::singleShot(10, [&widziane, ile] {
        QWidget* okno = QApplication::activeModalWidget();
        // The property marks a window already recorded, so one that is still the active modal
        // window at the next tick isn't listed twice.
        if (okno && okno->property("widziane").isNull()) {
            okno->setProperty("widziane", true);
            widziane << QString::fromLatin1(okno->metaObject()->className());
            okno->close();
        }
        // With `ile` 2, the first window brings the size to 1 and the timer is armed again; the
        // second brings it to 2 and the chain ends.
        if (widziane.size() < ile)
            ZamykajOkna(widziane, ile);
    });
}

// Collects the tooltips of all pressed view buttons, not just the first. Comparing with a
// one-element list thus catches both a missing press and two buttons down at once.
QStringList WcisnieteWidoki(TFastReportPreviewForm* okno)
{
    QStringList wcisniete;
    for (QToolButton* b : okno->PrzyciskiWidoku())
        if (b->isChecked())
            wcisniete << b->toolTip();
    return wcisniete;
}

// The counterpart for the zoom menu: the texts of all ticked entries, so a stale tick left beside
// the new one fails the comparison.
QStringList ZaznaczonePozycje(TFastReportPreviewForm* okno)
{
    QStringList zaznaczone;
    for (QAction* a : okno->MenuZoom()->actions())
        if (a->isChecked())
            zaznaczone << a->text();
    return zaznaczone;
}

} // namespace

// Tests the preview windows by really opening them. Showing a window blocks, so a test first
// queues a callback with PrzyOknie or ZamykajOkna, then makes the blocking call, and compares
// results inside the callback or after the window has closed. init() and cleanup() set and clear
// the global progress hook and call parameters around every data row, so rows don't affect each
// other.
class tst_PreviewWindows : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        g_zamknieciaPostepu = 0;
        UstawZamykanieOknaPostepu(ZamknijPostep);
    }
    void cleanup()
    {
        // Runs after every row, also a failed one. previewOrEditor and editorThenPreview register
        // the address of a local list, which must not stay registered once the test function has
        // returned.
        UstawZamykanieOknaPostepu(nullptr);
        UstawParametryWywolaniaPodgladu(nullptr);
    }

    void zoomCodes_data()
    {
        QTest::addColumn<int>("kod");
        QTest::addColumn<int>("zoom");
        // Codes 0 to 7 map in pairs to the zoom kod / 2, so 5 gives 2 and 7 gives 3.
        QTest::newRow("0") << 0 << 0;
        QTest::newRow("1") << 1 << 0;
        QTest::newRow("2") << 2 << 1;
        QTest::newRow("3") << 3 << 1;
        QTest::newRow("4") << 4 << 2;
        QTest::newRow("5") << 5 << 2;
        QTest::newRow("6") << 6 << 3;
        QTest::newRow("7") << 7 << 3;
        // Addition binds tighter than <<, so this row holds the code 131 and the zoom 1, the same
        // zoom as code 3.
        QTest::newRow("high bit dropped") << 128 + 3 << 1;
        QTest::newRow("8") << 8 << 0;
    }
    void zoomCodes()
    {
        QFETCH(int, kod);
        QFETCH(int, zoom);
        QCOMPARE(ZoomKoduWidoku(kod), zoom);
    }

    // The view the preview opens in follows the view code of the call.
    void initialView_data()
    {
        QTest::addColumn<int>("kod");
        QTest::addColumn<QString>("przycisk");
        QTest::addColumn<QString>("pozycja");
        // The button tooltip and the menu text differ for the same view, so each row carries both.
        // The codes cover the four zooms: 0 gives 0, 3 gives 1, 4 gives 2 and 7 gives 3.
        QTest::newRow("default") << 0 << "Widok 100%" << "100%";
        QTest::newRow("page width") << 3 << "Widok na szerokość strony" << "Szerokość strony";
        QTest::newRow("one page") << 4 << "Widok całej strony" << "Cała strona";
        QTest::newRow("two pages") << 7 << "Widok dwóch stron" << "Dwie strony";
    }
    void initialView()
    {
        QFETCH(int, kod);
        QFETCH(QString, przycisk);
        QFETCH(QString, pozycja);
        PodgladFixture f(60);
        QVERIFY(f.raport.loadTemplateText(PodgladFixture::SzablonListy(false)));
        // Filled while the window is open and compared after it has closed. If the callback never
        // runs, both lists stay empty and the comparisons fail.
        QStringList wcisniete, zaznaczone;
        PrzyOknie([&](QWidget* w) {
            auto* okno = qobject_cast<TFastReportPreviewForm*>(w);
            QVERIFY(okno);
            wcisniete = WcisnieteWidoki(okno);
            zaznaczone = ZaznaczonePozycje(okno);
        });
        QVERIFY(PokazRaportZoom(f.raport, kod));
        QCOMPARE(wcisniete, QStringList{przycisk});
        QCOMPARE(zaznaczone, QStringList{pozycja});
    }

    // The shared preview at page width: its buttons, menu, keys and search.
    void sharedPreview()
    {
        PodgladFixture f;
        QVERIFY(f.raport.loadTemplateText(PodgladFixture::SzablonListy(false, 0)));
        // Set as the last step of the callback, so it stays false if any check in there returned
        // early or no window appeared.
        bool sprawdzono = false;
        PrzyOknie([&](QWidget* w) {
            auto* okno = qobject_cast<TFastReportPreviewForm*>(w);
            QVERIFY(okno);
            QCOMPARE(okno, PodgladWspolny());
            QCOMPARE(g_zamknieciaPostepu, 1);
            QCOMPARE(okno->windowTitle(), QStringLiteral("Podgląd wydruku"));
            report::PreviewWidget* p = okno->Podglad();
            // The steps below need several pages: Ctrl+PgDn must have a page to go to, and the
            // search reads page index 2.
            QVERIFY(p->pageCount() >= 4);

            QCOMPARE(WcisnieteWidoki(okno), QStringList{QStringLiteral("Widok na szerokość strony")});
            QCOMPARE(ZaznaczonePozycje(okno), QStringList{QStringLiteral("Szerokość strony")});
            QCOMPARE(p->zoomMode(), report::PreviewWidget::ZoomMode::PageWidth);

            // 75% has a menu entry but no view button, so choosing it must release every button
            // while the menu keeps exactly one tick.
            okno->PozycjaMenu(QStringLiteral("75%"))->trigger();
            QVERIFY(WcisnieteWidoki(okno).isEmpty());
            QCOMPARE(ZaznaczonePozycje(okno), QStringList{QStringLiteral("75%")});
            QCOMPARE(okno->PrzyciskZoom()->text(), QStringLiteral("75%"));

            // The other direction: pressing a view button must also move the tick in the menu,
            // away from 75%.
            okno->Przycisk(QStringLiteral("Widok całej strony"))->click();
            QCOMPARE(WcisnieteWidoki(okno), QStringList{QStringLiteral("Widok całej strony")});
            QCOMPARE(ZaznaczonePozycje(okno), QStringList{QStringLiteral("Cała strona")});
            // Resizing refreshes the percentage without changing the view.
            const QString przed = okno->PrzyciskZoom()->text();
            okno->resize(okno->width() / 2 + 50, okno->height() / 2 + 50);
            // Lets pending resize and layout events be handled before the percentage is read.
            QCoreApplication::processEvents();
            QCOMPARE(p->zoomMode(), report::PreviewWidget::ZoomMode::WholePage);
            // The width 2 in arg() pads a one-digit value with a space, so 45 gives "45%" and 7
            // would give " 7%".
            QCOMPARE(okno->PrzyciskZoom()->text(), QStringLiteral("%1%").arg(qRound(p->zoom()), 2));
            Q_UNUSED(przed);

            okno->PozycjaMenu(QStringLiteral("100%"))->trigger();
            QCOMPARE(WcisnieteWidoki(okno), QStringList{QStringLiteral("Widok 100%")});

            // Keys: Ctrl+PgDn a page, PgDn alone one screen, End and Home the ends.
            QTest::keyClick(p, Qt::Key_PageDown, Qt::ControlModifier);
            // currentPage() counts from 0, so 1 is the second page.
            QCOMPARE(p->currentPage(), 1);
            QTest::keyClick(p, Qt::Key_PageUp, Qt::ControlModifier);
            QCOMPARE(p->currentPage(), 0);
            QScrollBar* pion = p->verticalScrollBar();
            QTest::keyClick(p, Qt::Key_PageDown);
            // This relies on Ctrl+PgUp having returned the view to the very top: one screen down
            // from 0 is exactly pageStep().
            QCOMPARE(pion->value(), pion->pageStep());
            QTest::keyClick(p, Qt::Key_Down);
            // One press of the Down key is expected to scroll two single steps, not one.
            QCOMPARE(pion->value(), pion->pageStep() + 2 * pion->singleStep());
            QTest::keyClick(p, Qt::Key_PageUp);
            // The bar stands at one page step plus two single steps. The first PgUp leaves the two
            // single steps and the second stops at the minimum, 0.
            QTest::keyClick(p, Qt::Key_PageUp);
            QCOMPARE(pion->value(), 0);
            QTest::keyClick(p, Qt::Key_End);
            QCOMPARE(p->currentPage(), p->pageCount() - 1);
            QTest::keyClick(p, Qt::Key_Home);
            QCOMPARE(p->currentPage(), 0);

            // A row printed on page 3 only.
            const QString naStronie3 = f.raport.prepared().page(2).items.back().text;
            QVERIFY(p->findText(naStronie3));
            QCOMPARE(p->lastFound().page, 2);
            QCOMPARE(p->currentPage(), 2);
            // A text that occurs nowhere must be reported as false.
            QVERIFY(!p->findText(QStringLiteral("nie ma takiego tekstu")));
            sprawdzono = true;
        });
        QVERIFY(PokazRaportSzerokoscStrony(f.raport));
        QVERIFY(sprawdzono);
        QVERIFY(!PodgladWspolny());   // released afterwards
    }

    // The switch frf decides between the preview and the editor; mode 0 and 1 overrule it.
    void previewOrEditor_data()
    {
        QTest::addColumn<QStringList>("parametry");
        QTest::addColumn<int>("tryb");
        QTest::addColumn<bool>("edytor");
        // The mode -1 is this test's own mark for "no mode given" and selects the PokazRaportZoom
        // call below.
        QTest::newRow("no switch") << QStringList() << -1 << false;
        QTest::newRow("-frf") << QStringList{"-frf"} << -1 << true;
        QTest::newRow("/FRF") << QStringList{"/FRF"} << -1 << true;
        // The switch has to match as a whole: -frfx merely begins with it and still gives the
        // preview. The rows above show that both - and / introduce it and that case doesn't
        // matter.
        QTest::newRow("other switch") << QStringList{"-frfx"} << -1 << false;
        QTest::newRow("mode 0 with frf") << QStringList{"-frf"} << 0 << false;
        QTest::newRow("mode 1 without") << QStringList() << 1 << true;
    }
    void previewOrEditor()
    {
        QFETCH(QStringList, parametry);
        QFETCH(int, tryb);
        QFETCH(bool, edytor);
        PodgladFixture f(20);
        QVERIFY(f.raport.loadTemplateText(PodgladFixture::SzablonListy(false)));
        UstawParametryWywolaniaPodgladu(&parametry);
        bool otwarteEdytor = false, otwartyPodglad = false;
        // Starts at -1 so that a callback that never ran can't be mistaken for a real count.
        int zamknieciaPrzyOknie = -1;
        PrzyOknie([&](QWidget* w) {
            // The cast gives null for a window of another class, so exactly one of the two flags
            // becomes true for an editor or a preview.
            otwarteEdytor = qobject_cast<report::PreviewTemplateEditor*>(w);
            otwartyPodglad = qobject_cast<TFastReportPreviewForm*>(w);
            zamknieciaPrzyOknie = g_zamknieciaPostepu;
        });
        if (tryb == -1)
            QVERIFY(PokazRaportZoom(f.raport, 3));
        else
            QVERIFY(PokazRaport(f.raport, true, tryb, WidokSzerokoscStrony, true));
        QCOMPARE(otwarteEdytor, edytor);
        QCOMPARE(otwartyPodglad, !edytor);
        QCOMPARE(zamknieciaPrzyOknie, 1);
    }

    // The editor checks the text, points at a fault and previews the edited text over the same data.
    void templateEditor()
    {
        PodgladFixture f(20);
        // The template is loaded from a file on disk, so that saveText() below has a file whose
        // contents can be read back.
        const QString plik = f.Zapisz(QStringLiteral("qv_frSprD.frf"), PodgladFixture::SzablonListy(false));
        QVERIFY(f.raport.loadTemplate(plik));
        report::PreviewTemplateEditor edytor(f.raport);
        QCOMPARE(edytor.editor()->toPlainText(), PodgladFixture::SzablonListy(false));
        QVERIFY(edytor.checkText());
        QVERIFY(edytor.prepareText());
        QCOMPARE(f.raport.prepared().pageCount(), 1);

        // The line breaks put the faulty band on the third line. The status counts lines from 1
        // and so says 3, while blockNumber() counts from 0 and gives 2.
        edytor.editor()->setPlainText(QStringLiteral("<report>\n<page>\n<band type=\"x\" height=\"5\"/></page></report>"));
        QVERIFY(!edytor.checkText());
        QVERIFY2(edytor.status().startsWith(QStringLiteral("Wiersz 3")), qPrintable(edytor.status()));
        QCOMPARE(edytor.editor()->textCursor().blockNumber(), 2);
        // A text that fails the check must not be saved either.
        QVERIFY(!edytor.saveText());

        const QString poprawiony = PodgladFixture::SzablonListy(true);
        edytor.editor()->setPlainText(poprawiony);
        QVERIFY(edytor.saveText());
        QFile zapisany(plik);
        QVERIFY(zapisany.open(QIODevice::ReadOnly));
        QCOMPARE(QString::fromUtf8(zapisany.readAll()), poprawiony);
    }

    // The crossing-out switch: offered only by templates with the marker object; pressing it prepares
    // the report again with the variable true, pressing it again with false.
    void crossingOut_data()
    {
        QTest::addColumn<bool>("znacznik");
        QTest::newRow("without the marker") << false;
        QTest::newRow("with the marker") << true;
    }
    void crossingOut()
    {
        QFETCH(bool, znacznik);
        PodgladFixture f(5);
        QVERIFY(f.raport.loadTemplateText(PodgladFixture::SzablonListy(znacznik)));
        int pytaniaFormy = 0;
        // Answers only ROK and returns an invalid QVariant for any other name, which lets the
        // checks below tell this handler's answers from the preview's own.
        f.raport.setVariableHandler([&](const QString& nazwa) {
            ++pytaniaFormy;
            return nazwa == QLatin1String("ROK") ? QVariant(QStringLiteral("2010")) : QVariant();
        });
        // Reads the prepared report afresh at each call, so it counts the struck-out texts of the
        // latest preparation. Each comparison adds 0 or 1.
        auto skreslone = [&f] {
            int n = 0;
            for (const report::Primitive& p : f.raport.prepared().page(0).items)
                n += p.text == QStringLiteral("skreślone");
            return n;
        };
        TFastReportPodglad_D okno;
        UstawZamykanieOknaPostepu(nullptr);
        bool sprawdzono = false;
        PrzyOknie([&](QWidget*) {
            QToolButton* b = okno.PrzyciskSkreslen();
            QCOMPARE(b->toolTip(), QStringLiteral("Niepotrzebne skreśl"));
            QVERIFY(b->isVisible());
            // Without the marker object the button is still visible, only disabled.
            QCOMPARE(b->isEnabled(), znacznik);
            QVariant v;
            // The preview itself supplies this variable, as false before any press, even when the
            // template has no marker.
            okno.PodajZmienna(QStringLiteral("skreslaj_niepotrzebne"), v);
            QCOMPARE(v, QVariant(false));
            QCOMPARE(skreslone(), 0);
            okno.PodajZmienna(QStringLiteral("ROK"), v);
            QCOMPARE(v, QVariant(QStringLiteral("2010")));   // the form's own variables still answer
            if (znacznik) {
                b->click();
                // The count is read straight after click(), so the report must already have been
                // prepared again by the time click() returns.
                QCOMPARE(skreslone(), 5);
                b->click();
                QCOMPARE(skreslone(), 0);
            }
            sprawdzono = true;
        });
        okno.Pokaz(&f.raport);
        QVERIFY(sprawdzono);
        // Shows that the form's handler was asked through the preview, not replaced by it.
        QVERIFY(pytaniaFormy > 0);
        // The form's handler is back once the window has closed.
        QVERIFY(f.raport.variableHandler());
        // The preview answers for this variable only while it is open. The restored handler knows
        // just ROK, so it returns an invalid QVariant instead of false.
        QCOMPARE(f.raport.variableHandler()(QStringLiteral("SKRESLAJ_NIEPOTRZEBNE")), QVariant());

        TFastReportPodglad_W w;
        QCOMPARE(w.Rodzaj(), QStringLiteral("W"));
        QVERIFY(!w.WlasciwyFrf(&f.raport));
    }

    // A printout saved from the preview opens again with the same pages, in place of the report.
    void savedPrintout()
    {
        PodgladFixture f(120);
        QVERIFY(f.raport.loadTemplateText(PodgladFixture::SzablonListy(false)));
        QVERIFY(f.raport.prepare());
        // Two separate widgets, so whatever `odczyt` shows can only have come from the saved file.
        report::PreviewWidget zapis, odczyt;
        zapis.setReport(&f.raport.prepared());
        const QString plik = f.katalog.filePath(QStringLiteral("wydruk.tvw"));
        QString blad;
        QVERIFY2(zapis.savePrintout(plik, &blad), qPrintable(blad));
        QVERIFY(odczyt.openPrintout(plik, &blad));
        QCOMPARE(odczyt.pageCount(), f.raport.prepared().pageCount());
        QCOMPARE(odczyt.report()->page(2).items.back().text, f.raport.prepared().page(2).items.back().text);
        // Opening a missing file must return false and give an error text, leaving the pages
        // opened before in place.
        QVERIFY(!odczyt.openPrintout(f.katalog.filePath(QStringLiteral("brak.tvw")), &blad));
        QVERIFY(!blad.isEmpty());
        QCOMPARE(odczyt.pageCount(), f.raport.prepared().pageCount());   // the shown pages stay
    }

    // With the switch the window opens the editor first and then the preview of the edited template.
    void editorThenPreview()
    {
        PodgladFixture f(5);
        QVERIFY(f.raport.loadTemplateText(PodgladFixture::SzablonListy(true)));
        // Kept as a named local because its address is registered; it has to live until the
        // windows have closed.
        const QStringList frf{QStringLiteral("-frf")};
        UstawParametryWywolaniaPodgladu(&frf);
        TFastReportPodglad_D okno;
        QVERIFY(okno.Projektant());
        QStringList widziane;
        // Two modal windows follow one another within a single Pokaz() call, so the one-shot
        // PrzyOknie would not be enough here.
        ZamykajOkna(widziane, 2);
        okno.Pokaz(&f.raport);
        // Checks the order as well as the classes. className() includes the namespace, hence the
        // report:: prefix on the editor only.
        QCOMPARE(widziane, (QStringList{QStringLiteral("report::PreviewTemplateEditor"), QStringLiteral("TFastReportPodglad_D")}));
        // Two windows open, but the progress hook is still expected to run just once.
        QCOMPARE(g_zamknieciaPostepu, 1);
    }

    void noReport()
    {
        ScriptedResponder odpowiedzi;
        TFastReportPreviewForm okno;
        // Without a report the form must throw instead of opening. No callback is queued to close
        // a window, so one that did open would block the test.
        QVERIFY_THROWS_EXCEPTION(std::exception, okno.PokazModalnie());
    }
};

TERAVO_TEST_MAIN(tst_PreviewWindows, Widgets);
#include "tst_preview_windows.moc"
