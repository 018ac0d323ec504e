/*
 * Drives the quick search of a grid column from the key press to the closing of its window. Each
 * test builds its own Lista, picks a current cell and then calls the search. The search window is
 * modal, so that call does not return until the window closes. A GdyOkno must therefore exist
 * beforehand: its timer runs inside the window's event loop and types or closes from there. What
 * happens meanwhile is collected in local variables and compared after the call returns.
 */
#include "TestMain.h"
#include "core/ui/SzybkieSzukanieFM.h"
#include "platform/db/forms/DataSetModel.h"
#include "platform/db/datasets/MemTable.h"

#include <QApplication>
#include <QLineEdit>
#include <QScrollBar>
#include <QTableView>
#include <QTimer>
#include <QtTest>

#include <functional>

namespace {

// A list grid over a memory table with a text, a memo, a number and a calculated column.
struct Lista {
    QWidget forma;
    db::MemTable tabela;
    db::DataSetModel* model = nullptr;
    QTableView* grid = nullptr;

    Lista()
    {
        tabela.AddField(QStringLiteral("NAZWA"), db::FieldType::String, 30);
        tabela.AddField(QStringLiteral("OPIS"), db::FieldType::Memo);
        tabela.AddField(QStringLiteral("KOD"), db::FieldType::Integer);
        tabela.AddCalculatedField(QStringLiteral("WYLICZ"), db::FieldType::String, 10);
        tabela.OnCalcFields = [](db::DataSet& d) { d.FieldByName(QStringLiteral("WYLICZ")).SetAsString(QStringLiteral("x")); };
        tabela.CreateTable();
        // Chosen for searching by prefix: "xabc" holds the text but does not start with it, "ABCD"
        // and "abc2" differ in case, and "Ąbc" differs from them only by its Polish letter.
        const QStringList nazwy{"Zeta", "xabc", "ABCD", "abc2", "Ąbc"};
        for (int i = 0; i < nazwy.size(); ++i) {
            tabela.Append();
            tabela.FieldByName(QStringLiteral("NAZWA")).SetAsString(nazwy[i]);
            tabela.FieldByName(QStringLiteral("OPIS")).SetAsString(nazwy[i]);
            tabela.FieldByName(QStringLiteral("KOD")).SetAsInteger(100 + i);
            tabela.Post();
        }
        tabela.First();
        grid = new QTableView(&forma);
        model = new db::DataSetModel(&tabela, grid);
        grid->setModel(model);
        // Four columns of 100 pixels fit in a width of 420, so by default no column is out of
        // view.
        grid->resize(420, 200);
        for (int c = 0; c < model->columnCount(); ++c)
            grid->setColumnWidth(c, 100);
        grid->setCurrentIndex(model->index(0, 0));
        forma.resize(440, 220);
        forma.show();
        QVERIFY(QTest::qWaitForWindowExposed(&forma));
    }
};

// Acts on the search window whenever one is modal, for the life of the object.
class GdyOkno {
public:
    // With interval 0 the timer fires on each pass of the event loop, so akcja runs again and
    // again while the window stays open. It should close the window or guard against repeats;
    // otwarcia counts the runs, not the windows.
    explicit GdyOkno(std::function<void(TFrmSzybkieSzukanie*)> akcja)
    {
        m_timer.setInterval(0);
        QObject::connect(&m_timer, &QTimer::timeout, [this, akcja] {
            if (auto* okno = qobject_cast<TFrmSzybkieSzukanie*>(QApplication::activeModalWidget())) {
                ++otwarcia;
                akcja(okno);
            }
        });
        m_timer.start();
    }
    int otwarcia = 0;

private:
    QTimer m_timer;
};

void Zamknij(TFrmSzybkieSzukanie* okno)
{
    QTest::keyClick(okno->MaskEditSzukane, Qt::Key_Escape);
}

} // namespace

class tst_QuickSearch : public QObject {
    Q_OBJECT

private slots:
    void whichColumnsOpen_data()
    {
        QTest::addColumn<int>("kolumna");
        QTest::addColumn<bool>("otwiera");
        // The numbers follow the order of the fields in Lista: 0 NAZWA, 1 OPIS, 2 KOD, 3 WYLICZ.
        QTest::newRow("text") << 0 << true;
        QTest::newRow("number") << 2 << true;
        QTest::newRow("memo") << 1 << false;
        QTest::newRow("calculated") << 3 << false;
    }
    void whichColumnsOpen()
    {
        QFETCH(int, kolumna);
        QFETCH(bool, otwiera);
        Lista l;
        l.grid->setCurrentIndex(l.model->index(0, kolumna));
        GdyOkno okno([](TFrmSzybkieSzukanie* o) {
            QCOMPARE(o->windowTitle(), QStringLiteral("Wyszukiwanie"));
            Zamknij(o);
        });
        int klawisz = Qt::Key_F3;
        // F3 is consumed, with the key set to 0, even on a memo or calculated column where no
        // window opens.
        QVERIFY(SzybkieSzukanieKeyDown(&l.forma, l.grid, klawisz));
        QCOMPARE(klawisz, 0);
        QCOMPARE(okno.otwarcia, otwiera ? 1 : 0);
    }

    void otherKeysAndRowSelectionPassThrough_data()
    {
        QTest::addColumn<int>("klawisz");
        QTest::addColumn<bool>("wierszami");
        QTest::newRow("F3 with row selection") << int(Qt::Key_F3) << true;
        QTest::newRow("F4") << int(Qt::Key_F4) << false;
    }
    void otherKeysAndRowSelectionPassThrough()
    {
        QFETCH(int, klawisz);
        QFETCH(bool, wierszami);
        Lista l;
        if (wierszami)
            l.grid->setSelectionBehavior(QAbstractItemView::SelectRows);
        GdyOkno okno(Zamknij);
        int k = klawisz;
        // A key that is not handled must come back unchanged, so that other handlers still see it.
        QVERIFY(!SzybkieSzukanieKeyDown(&l.forma, l.grid, k));
        QCOMPARE(k, klawisz);
        QCOMPARE(okno.otwarcia, 0);
    }

    void typingMovesToTheFirstMatch()
    {
        Lista l;
        QList<int> rekordy;
        bool zaznaczenieBezFokusu = false;
        const QPalette przed = l.grid->palette();
        GdyOkno okno([&](TFrmSzybkieSzukanie* o) {
            // The timer may fire again before the window is gone; once results exist, a further
            // run does nothing.
            if (!rekordy.isEmpty())
                return;
            const QPalette p = l.grid->palette();
            // The focus is in the search window, so the grid is painted with its inactive colours;
            // giving them the active highlight keeps the found row visible.
            zaznaczenieBezFokusu = p.color(QPalette::Inactive, QPalette::Highlight) == p.color(QPalette::Active, QPalette::Highlight);
            // The limit equals the size of the NAZWA field.
            QCOMPARE(o->MaskEditSzukane->maxLength(), 30);
            QTest::keyClicks(o->MaskEditSzukane, QStringLiteral("abc"));
            // "abc" skips "xabc" and stops at "ABCD": record 3 counted from one, row 2 counted
            // from zero.
            rekordy << l.tabela.RecNo() << l.grid->currentIndex().row();
            // No name starts with "abcq": the record stays.
            QTest::keyClicks(o->MaskEditSzukane, QStringLiteral("q"));
            rekordy << l.tabela.RecNo();
            // Outer blanks and case are ignored, but ą is not taken for a; otherwise "ABCD" at
            // record 3 would be the first match instead of record 5.
            o->MaskEditSzukane->setText(QStringLiteral(" ąB "));
            rekordy << l.tabela.RecNo();
            QTest::keyClick(o->MaskEditSzukane, Qt::Key_Return);
        });
        SzybkieSzukanieKolumny(&l.forma, l.grid);
        QCOMPARE(rekordy, (QList<int>{3, 2, 3, 5}));
        QCOMPARE(l.tabela.RecNo(), 5);
        QVERIFY(zaznaczenieBezFokusu);
        // The grid has its own look back.
        QCOMPARE(l.grid->palette().color(QPalette::Inactive, QPalette::Highlight),
                 przed.color(QPalette::Inactive, QPalette::Highlight));
    }

    void columnOutOfViewIsNotSearched()
    {
        Lista l;
        l.grid->resize(150, 200);
        // Without this, selecting the cell would scroll its column into view. At a width of 150,
        // column 2 begins at 200 and stays hidden.
        l.grid->setAutoScroll(false);
        l.grid->setCurrentIndex(l.model->index(0, 2));
        l.grid->horizontalScrollBar()->setValue(0);
        GdyOkno okno(Zamknij);
        SzybkieSzukanieKolumny(&l.forma, l.grid);
        QCOMPARE(okno.otwarcia, 0);
    }
};

TERAVO_TEST_MAIN(tst_QuickSearch, Widgets);
#include "tst_quick_search.moc"
