// The entry helpers over real parts: the amount check of typed amounts on a memory table's float
// field, the remark dialog on an open and an approved report, the movement between the "Ed_"
// editors of a one-record form, Enter in those editors, the error rows of a buffered report in
// both storage modes, the classification description from the seeded dictionaries, the unit
// details and an editor laid over a grid cell.

#include "TestMain.h"
#include "RodzinaTestowa.h"
#include "ScriptedResponder.h"

#include "core/data/ListyJednostek.h"
#include "core/errors/Wyjatki.h"
#include "framework/entry/FrmDaneVEKQV.h"
#include "framework/entry/FrmUwagiQV.h"
#include "framework/entry/InpGrid.h"
#include "framework/entry/uPomocnikiWprowadzania.h"
#include "framework/forms/dmInpQV.h"

#include "platform/db/forms/DataSource.h"
#include "platform/db/datasets/MemTable.h"
#include "platform/db/datasets/SqlQuery.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTextBlock>
#include <QTextEdit>
#include <QTimer>

#include <functional>

namespace pomocniki {

// The test family as the report in use, its header row (IDSPRAW 900) with the given approval date,
// and the entry-support module.
struct OtwarteSprawozdanie {
    // Declared before m so that it is constructed first and destroyed last; the sprawozdanie
    // module therefore lives entirely inside the lifetime of the test family.
    magazyn::Stanowisko s;
    TdtmSprawQV_Test m;

    // Without dataZak the approval date is set from a null QVariant, so DATAZAK stays null and the
    // report counts as open; a test passes a date to get an approved one.
    explicit OtwarteSprawozdanie(const QString& engine, const QVariant& dataZak = QVariant()) : s(engine)
    {
        db::MemTable* n = m.MemSprawozd;
        db::Field& id = n->FieldByName(QStringLiteral("IDSPRAW"));
        // The key field is read-only in this table, so the flag is lifted for the assignment of
        // 900 and put back once the row is posted, leaving the field as the tests' code expects to
        // find it.
        id.SetReadOnly(false);
        n->Append();
        id.SetAsInteger(900);
        n->FieldByName(QStringLiteral("TYPSPR")).SetAsString(QStringLiteral("D"));
        n->FieldByName(QStringLiteral("DATAZAK")).SetValue(dataZak);
        n->Post();
        id.SetReadOnly(true);
        // The global pointer is set before the entry module is made, so that module never exists
        // without a current report. The destructor undoes the two steps in reverse order.
        dtmSprawAkt = &m;
        UtworzModulInp();
    }
    // A destructor's body runs before the members are destroyed, so the entry module is released
    // and the global pointer cleared while m still exists; nothing is left pointing at a dead
    // report for the next test.
    ~OtwarteSprawozdanie()
    {
        ZwolnijModulInp();
        dtmSprawAkt = nullptr;
    }
};

// A modal dialog's check, run once it shows; the dialog is then closed with "&Zamknij".
template <typename Okno>
void PrzyOknie(std::function<void(Okno*)> sprawdz)
{
    // Must be called before the dialog is opened: the zero timer waits until an event loop runs,
    // which is the dialog's own loop once it blocks the caller. If no modal window of type Okno is
    // active by then, the timer does nothing, and the caller's variables keep their initial
    // values.
    QTimer::singleShot(0, [sprawdz] {
        auto* okno = qobject_cast<Okno*>(QApplication::activeModalWidget());
        if (!okno)
            return;
        // The check runs before accept(), while the dialog is still visible, so visibility and
        // geometry can be read in it. Callers capture locals by reference, which works because the
        // call that opens the dialog has not returned yet.
        sprawdz(okno);
        okno->accept();
    });
}

// A one-record form: a label, then the editors Ed_0 ... Ed_5 (tab orders 0 to 5), so that the
// editor of tab order t is the parent's control t + 1.
struct Formularz {
    // Owns the label and the editors as its Qt children; pola holds plain pointers that are valid
    // as long as this window is.
    QWidget okno;
    QList<QLineEdit*> pola;

    Formularz()
    {
        // Has to be created before the editors: it takes child position 0, which is why the lists
        // in Tabela start at 1 and not at 0.
        new QLabel(QStringLiteral("Dane"), &okno);
        for (int t = 0; t < 6; ++t) {
            auto* e = new QLineEdit(&okno);
            e->setObjectName(QStringLiteral("Ed_%1").arg(t));
            e->move(10, 10 + 25 * t);
            pola << e;
        }
        okno.resize(200, 200);
        okno.show();
        okno.activateWindow();
    }
    // One page or two identical ones, of layout value V.
    static QVector<QVector<int>> Tabela(int V, int strony, const QVector<int>& indeksy = {1, 2, 3, 4, 5, 6})
    {
        // Row 0 starts with 0 and then holds one layout value per page; page n has its own row n.
        // Tabela(2, 2) gives {0, 2, 2}, {5, 1, 2, 3, 4, 5, 6} and the same page row again. After
        // the leading 5, entry t of a page row is the control index of tab order t, or -1 where a
        // test wants a gap.
        QVector<QVector<int>> tabela{{0}};
        for (int s = 0; s < strony; ++s) {
            tabela[0] << V;
            tabela << (QVector<int>{5} + indeksy);
        }
        return tabela;
    }
    // Reads the focus child the window remembers, so it does not depend on the window being
    // active. Gives the tab order of the focused editor, or -1 when the focus is on something that
    // is not in pola.
    int Fokus() const { return int(pola.indexOf(qobject_cast<QLineEdit*>(okno.focusWidget()))); }
};

} // namespace pomocniki

// Qt Test calls each private slot as a test and fills its rows from the slot of the same name
// ending in _data. The class has no fields: each test builds its fixture, tables or window
// locally, so none relies on what another one left behind.
class TestPomocnikowWprowadzania : public QObject {
    Q_OBJECT

private slots:
    // A typed amount reaches the field, or is refused with its message and the old value kept.
    void amountCheck_data()
    {
        // The module's SprawdzajKwoty switch for the row; with it off, the same entries that were
        // refused above must go through unchanged.
        QTest::addColumn<bool>("sprawdzaj");
        QTest::addColumn<QVariant>("wpis");        // a text is typed (SetText), a number assigned
        QTest::addColumn<QString>("komunikat");    // empty: accepted
        QTest::addColumn<QVariant>("wartosc");     // the field's value afterwards
        const QString dwieCyfry = QStringLiteral("Wprowadź tylko dwie cyfry po przecinku.\r\nW polu \"R1\" wpisano: %1.");
        // Both placeholders are filled by one call of arg with two arguments, so text put in for
        // %1 is not searched again for %2.
        const QString granica = QStringLiteral("W rubryce \"R1\" wpisano: %1.\r\n(Kwota nie może przekraczać 9 999 999 999 999,99)\r\n"
                                               "Proszę wprowadzić %2 liczbę.");
        // The value amountCheck puts in the field before the entry; a refused row must end with
        // it, so the two places have to be changed together.
        const QVariant stara(7.5);
        QTest::newRow("three decimals") << true << QVariant(QStringLiteral("12,345")) << dwieCyfry.arg(QStringLiteral("12,345")) << stara;
        QTest::newRow("negative, three decimals") << true << QVariant(QStringLiteral("-0,001")) << dwieCyfry.arg(QStringLiteral("-0,001"))
                                                  << stara;
        // Fewer than two decimals is accepted as well: the rule is at most two digits after the
        // comma, not exactly two.
        QTest::newRow("one decimal") << true << QVariant(QStringLiteral("12,3")) << QString() << QVariant(12.3);
        QTest::newRow("two decimals") << true << QVariant(QStringLiteral("12,34")) << QString() << QVariant(12.34);
        // The bound itself is accepted, on both sides. The spaces between the thousands are part
        // of the typed text and must not stop it from being read as a number.
        QTest::newRow("upper bound") << true << QVariant(QStringLiteral("9 999 999 999 999,99")) << QString()
                                     << QVariant(9999999999999.99);
        QTest::newRow("lower bound") << true << QVariant(QStringLiteral("-9 999 999 999 999,99")) << QString()
                                     << QVariant(-9999999999999.99);
        // The message quotes the amount without the typed spaces: "10 000 000 000 000" comes back
        // as 10000000000000. Above the bound it asks for a smaller number, below it for a larger
        // one.
        QTest::newRow("above the bound") << true << QVariant(QStringLiteral("10 000 000 000 000"))
                                         << granica.arg(QStringLiteral("10000000000000"), QStringLiteral("mniejszą")) << stara;
        QTest::newRow("below the bound") << true << QVariant(QStringLiteral("-10000000000000"))
                                         << granica.arg(QStringLiteral("-10000000000000"), QStringLiteral("większą")) << stara;
        // Exponent forms skip the decimals test; the range still holds.
        QTest::newRow("small exponent form") << true << QVariant(1.5e-7) << QString() << QVariant(1.5e-7);
        // Assigned as a number, 1e20 is quoted in the message in its exponent form, 1E20, so the
        // expected text follows that spelling.
        QTest::newRow("large exponent form") << true << QVariant(1e20) << granica.arg(QStringLiteral("1E20"), QStringLiteral("mniejszą"))
                                             << stara;
        // An empty entry is not an amount of zero: it clears the field to null and raises no
        // message.
        QTest::newRow("cleared") << true << QVariant(QString()) << QString() << QVariant();
        // With the switch off the third decimal is kept, not rounded away: the field holds 12.345
        // afterwards.
        QTest::newRow("off: three decimals") << false << QVariant(QStringLiteral("12,345")) << QString() << QVariant(12.345);
        QTest::newRow("off: above the bound") << false << QVariant(QStringLiteral("10 000 000 000 000")) << QString() << QVariant(1e13);
    }
    void amountCheck()
    {
        QFETCH(bool, sprawdzaj);
        QFETCH(QVariant, wpis);
        QFETCH(QString, komunikat);
        QFETCH(QVariant, wartosc);
        pomocniki::OtwarteSprawozdanie o(QStringLiteral("sqlite"));
        dtmInpQV->SprawdzajKwoty = sprawdzaj;
        db::MemTable t;
        t.AddField(QStringLiteral("R1"), db::FieldType::Float);
        t.CreateTable();
        db::Field& r1 = t.FieldByName(QStringLiteral("R1"));
        // The check is attached as the field's validation handler, so it is exercised through an
        // ordinary assignment and has to stop that assignment from inside.
        r1.OnValidate = [](db::Field& f) { dtmInpQV->SprawdzKwote(f); };
        // The record stays in the middle of being added for the rest of the test; the amount is
        // read back from the field without a post.
        t.Append();
        r1.SetAsFloat(7.5);
        // Created after the starting value is set, so the counts below belong to the entry under
        // test.
        ScriptedResponder odp;
        bool porzucone = false;
        try {
            // QVariant(QString()) still has the type QString, so the "cleared" row also goes
            // through SetText, as typed text does.
            if (wpis.typeId() == QMetaType::QString)
                r1.SetText(wpis.toString());
            else
                r1.SetValue(wpis);
        } catch (const EAbort&) {
            // A refusal shows its message and then leaves the assignment with EAbort. That is
            // caught here as an expected outcome; an exception of another type would fail the
            // test.
            porzucone = true;
        }
        // The expected message decides everything: with one, the assignment must be aborted after
        // exactly one message; without one, it must finish with none.
        QCOMPARE(porzucone, !komunikat.isEmpty());
        QCOMPARE(odp.count(), komunikat.isEmpty() ? 0 : 1);
        if (!komunikat.isEmpty()) {
            QCOMPARE(odp.last().tekst, komunikat);
            QCOMPARE(odp.last().rodzaj, 0x2);
        }
        // Null is compared on its own first, so that a cleared field cannot pass as an amount of
        // zero.
        QCOMPARE(r1.IsNull(), wartosc.isNull());
        if (!wartosc.isNull())
            QCOMPARE(r1.AsFloat(), wartosc.toDouble());
        // Other fields are never checked.
        db::MemTable inne;
        // An integer field gets 100000000000000, ten times the first refused amount. It must be
        // taken in silence even in the rows with the check on, so the message count stays what it
        // was after R1.
        inne.AddField(QStringLiteral("ILE"), db::FieldType::LargeInt);
        inne.CreateTable();
        inne.FieldByName(QStringLiteral("ILE")).OnValidate = [](db::Field& f) { dtmInpQV->SprawdzKwote(f); };
        inne.Append();
        inne.FieldByName(QStringLiteral("ILE")).SetAsInteger(Q_INT64_C(100000000000000));
        QCOMPARE(odp.count(), komunikat.isEmpty() ? 0 : 1);
    }

    // The remark dialog over a read-only memory table: the memo follows Edycja and the approval of
    // the open report; closing writes an editable remark past the table's before-post handler and
    // gives the table its read-only flag back.
    void remarkDialog_data()
    {
        QTest::addColumn<QVariant>("dataZak");
        QTest::addColumn<bool>("edycja");
        // Stands for two expectations at once: the memo can be edited, and its new text is stored
        // on closing. Both hold just for an open report with Edycja set.
        QTest::addColumn<bool>("zapisana");
        QTest::newRow("open, edit") << QVariant() << true << true;
        QTest::newRow("open, no edit") << QVariant() << false << false;
        QTest::newRow("approved, edit") << QVariant(QDateTime(QDate(2011, 4, 5), QTime(0, 0))) << true << false;
        // Any approval date counts here, even one the life cycle still calls open.
        QTest::newRow("dated 1999-01-01, edit") << QVariant(QDateTime(QDate(1999, 1, 1), QTime(0, 0))) << true << false;
    }
    void remarkDialog()
    {
        QFETCH(QVariant, dataZak);
        QFETCH(bool, edycja);
        QFETCH(bool, zapisana);
        pomocniki::OtwarteSprawozdanie o(QStringLiteral("sqlite"), dataZak);
        db::MemTable* d2 = o.m.MemD2;
        magazyn::DodajWiersz(d2, "001", 5.0, {}, QStringLiteral("stara uwaga"));
        // Set after the row is added, since the table could not be extended once it is read-only.
        d2->SetReadOnly(true);
        // Refuses any post that reaches it, so in the row where the remark is saved the new text
        // can get into the table only if the dialog keeps this handler out of its own post.
        d2->BeforePost = [](db::DataSet&) { throw Exception(QStringLiteral("odmowa zapisu")); };
        db::DataSource zrodlo(d2);
        ScriptedResponder odp;
        {
            TFrmUwagiQV okno;
            // Set before the source is attached and the dialog shown, so the dialog has the
            // caller's wish when it decides whether the memo is read-only.
            okno.Edycja = edycja;
            okno.UstawZrodlo(&zrodlo);
            QCOMPARE(okno.MemoUwagi->toPlainText(), QStringLiteral("stara uwaga"));
            okno.show();
            QVERIFY(d2->CanModify());   // cleared while shown
            QCOMPARE(okno.MemoUwagi->isReadOnly(), !zapisana);
            // The rich text view belongs to the classification description; for a remark it has to
            // stay hidden and leave the memo alone.
            QVERIFY(okno.RichUwagi->isHidden());
            // setPlainText changes a read-only QPlainTextEdit too, so the memo's text differs from
            // the table in every row of the test. The old remark surviving below therefore shows
            // that the dialog did not write, not merely that the user could not type.
            okno.MemoUwagi->setPlainText(QStringLiteral("nowa uwaga"));
            QTest::mouseClick(okno.BtnZamknij, Qt::LeftButton);
            QVERIFY(!okno.isVisible());
        }
        QCOMPARE(odp.count(), 0);
        // Checked after the dialog has been closed and destroyed: the read-only flag is back, and
        // the Browse state shows that no edit was left open on the row, whether or not the remark
        // was stored.
        QVERIFY(!d2->CanModify());
        QCOMPARE(d2->State(), db::DataSetState::Browse);
        QCOMPARE(d2->FieldByName(QStringLiteral("UWAGI")).AsString(),
                 zapisana ? QStringLiteral("nowa uwaga") : QStringLiteral("stara uwaga"));
    }

    // EdytujUwagePozycji: the focused grid's row in the caption, its remark read-only on an approved
    // report whatever the caller allows; without a focused grid only the request to choose a record.
    void remarkOfTheFocusedGridRow()
    {
        // The report is approved here, while both calls below pass true, so the read-only memo can
        // come only from the approval date.
        pomocniki::OtwarteSprawozdanie o(QStringLiteral("sqlite"), QDateTime(QDate(2011, 4, 5), QTime(0, 0)));
        magazyn::DodajWiersz(o.m.MemD2, "001", 5.0, {}, QStringLiteral("uwaga"));
        db::DataSource zrodlo(o.m.MemD2);
        QWidget okno;
        auto* grid = new TInpGrid(&okno);
        grid->setDataSource(&zrodlo);
        auto* edycja = new QLineEdit(&okno);
        edycja->move(0, 200);
        okno.resize(400, 300);
        okno.show();
        okno.activateWindow();
        // Which widget has the focus in the application depends on the window being active, so the
        // test waits for that before it moves the focus.
        QVERIFY(QTest::qWaitForWindowActive(&okno));

        ScriptedResponder odp;
        // The focus goes to a plain editor, so no grid has it although one with a row stands in
        // the same window. No dialog check is scheduled for this call, as just the message is
        // expected.
        edycja->setFocus();
        EdytujUwagePozycji(true);
        QCOMPARE(odp.count(), 1);
        QCOMPARE(odp.last().tekst, QStringLiteral("Wybierz rekord do edycji."));

        grid->setFocus();
        QString tytul;
        bool tylkoDoOdczytu = false;
        // Has to be scheduled before EdytujUwagePozycji, which returns once the dialog is closed.
        pomocniki::PrzyOknie<TFrmUwagiQV>([&](TFrmUwagiQV* uwagi) {
            tytul = uwagi->windowTitle();
            tylkoDoOdczytu = uwagi->MemoUwagi->isReadOnly();
        });
        EdytujUwagePozycji(true);
        // The row was added with a paragraph but without the other codes, so the caption keeps
        // their labels with nothing behind them and ends with 001.
        QCOMPARE(tytul, QStringLiteral("Uwaga do dz. , rozdz. , kod , par. 001"));
        QVERIFY(tylkoDoOdczytu);
        // Still the one message from the call without a grid; the second call opened the dialog
        // and said nothing.
        QCOMPARE(odp.count(), 1);
    }

    // NawigujPola over one page of six fields (two pages where the page matters).
    void fieldNavigation_data()
    {
        // The layout value. With 2, Enter and Down go one field on, and Ctrl+Left or Ctrl+Right go
        // two. With -3, Enter goes one on, and Up or Down go three: from field 1, Down lands on 4.
        QTest::addColumn<int>("V");
        QTest::addColumn<int>("strony");
        QTest::addColumn<int>("strona");
        QTest::addColumn<int>("start");
        QTest::addColumn<int>("klawisz");
        QTest::addColumn<int>("modyfikatory");
        QTest::addColumn<bool>("bezKomunikatow");
        // 0 when the focus moved or the key was not one for the navigation, 1 when the move would
        // pass the start of the page, 2 when it would pass the end. The two cases of 0 are told
        // apart by zuzyty: a key that moved the focus is set to 0, an ignored one is left as it
        // was.
        QTest::addColumn<int>("wynik");
        QTest::addColumn<bool>("zuzyty");
        QTest::addColumn<int>("fokus");
        QTest::addColumn<QString>("komunikat");
        const int ctrl = int(Qt::ControlModifier);
        const int bez = int(Qt::NoModifier);
        const QString pierwsze = QStringLiteral("To jest pierwsze pole sprawozdania.");
        const QString ostatnie = QStringLiteral("To już ostatnie pole sprawozdania.");
        // Eight rows: these keys belong to the text cursor inside the editor unless Ctrl is held,
        // and Ctrl together with Shift does not count as Ctrl, which leaves selecting text by
        // keyboard to the editor.
        for (int k : {int(Qt::Key_Left), int(Qt::Key_Right), int(Qt::Key_Home), int(Qt::Key_End)}) {
            QTest::addRow("key %x without Ctrl", k) << 2 << 1 << 1 << 2 << k << bez << false << 0 << false << 2 << QString();
            QTest::addRow("key %x with Ctrl+Shift", k) << 2 << 1 << 1 << 2 << k << (ctrl | int(Qt::ShiftModifier)) << false << 0 << false
                                                       << 2 << QString();
        }
        QTest::newRow("other key") << 2 << 1 << 1 << 2 << int(Qt::Key_A) << bez << false << 0 << false << 2 << QString();
        // There is no page 0, since pages are counted from 1, so even a key that would otherwise
        // move is ignored.
        QTest::newRow("page 0") << 2 << 1 << 0 << 2 << int(Qt::Key_Down) << bez << false << 0 << false << 2 << QString();
        QTest::newRow("rows: Enter goes down") << 2 << 1 << 1 << 1 << int(Qt::Key_Return) << bez << false << 0 << true << 2 << QString();
        QTest::newRow("columns: Enter goes right") << -3 << 1 << 1 << 1 << int(Qt::Key_Enter) << bez << false << 0 << true << 2 << QString();
        QTest::newRow("columns: Down by 3") << -3 << 1 << 1 << 1 << int(Qt::Key_Down) << bez << false << 0 << true << 4 << QString();
        QTest::newRow("columns: Up by 3") << -3 << 1 << 1 << 4 << int(Qt::Key_Up) << bez << false << 0 << true << 1 << QString();
        QTest::newRow("rows: Ctrl+Right by 2") << 2 << 1 << 1 << 1 << int(Qt::Key_Right) << ctrl << false << 0 << true << 3 << QString();
        QTest::newRow("rows: Ctrl+Left by 2") << 2 << 1 << 1 << 3 << int(Qt::Key_Left) << ctrl << false << 0 << true << 1 << QString();
        QTest::newRow("Ctrl+Home") << 2 << 1 << 1 << 3 << int(Qt::Key_Home) << ctrl << false << 0 << true << 0 << QString();
        QTest::newRow("Ctrl+End") << 2 << 1 << 1 << 3 << int(Qt::Key_End) << ctrl << false << 0 << true << 5 << QString();
        // The message needs both the first field and the first page. On page 2 the same key still
        // returns 1 but in silence, because there is a page before it.
        QTest::newRow("Up on the first field of page 1") << 2 << 2 << 1 << 0 << int(Qt::Key_Up) << bez << false << 1 << false << 0
                                                         << pierwsze;
        QTest::newRow("Up on the first field, no messages") << 2 << 2 << 1 << 0 << int(Qt::Key_Up) << bez << true << 1 << false << 0
                                                            << QString();
        QTest::newRow("Up on the first field of page 2") << 2 << 2 << 2 << 0 << int(Qt::Key_Up) << bez << false << 1 << false << 0
                                                         << QString();
        // The counterpart at the end: the message needs the last field of the last page. On page 1
        // of 2 the result is 2 without a message.
        QTest::newRow("Down on the last field of the last page") << 2 << 2 << 2 << 5 << int(Qt::Key_Down) << bez << false << 2 << false
                                                                 << 5 << ostatnie;
        QTest::newRow("Down on the last field of page 1 of 2") << 2 << 2 << 1 << 5 << int(Qt::Key_Down) << bez << false << 2 << false
                                                               << 5 << QString();
        // From field 4 a step of two would give 6, past the last field 5. The focus stays and the
        // result is 2, but the message is kept back because field 5 was not the one left.
        QTest::newRow("Ctrl+Right past the end, not on the last field") << 2 << 1 << 1 << 4 << int(Qt::Key_Right) << ctrl << false << 2
                                                                        << false << 4 << QString();
        QTest::newRow("Ctrl+Right on the last field") << 2 << 1 << 1 << 5 << int(Qt::Key_Right) << ctrl << false << 2 << false << 5
                                                      << ostatnie;
        // Here 1 - 2 = -1 lies before the first field; as at the end, the result reports it
        // without a message, since the focus is not on field 0.
        QTest::newRow("Ctrl+Left before the start, not on the first field") << 2 << 1 << 1 << 1 << int(Qt::Key_Left) << ctrl << false
                                                                            << 1 << false << 1 << QString();
        QTest::newRow("Ctrl+Left on the first field") << 2 << 1 << 1 << 0 << int(Qt::Key_Left) << ctrl << false << 1 << false << 0
                                                      << pierwsze;
    }
    void fieldNavigation()
    {
        QFETCH(int, V);
        QFETCH(int, strony);
        QFETCH(int, strona);
        QFETCH(int, start);
        QFETCH(int, klawisz);
        QFETCH(int, modyfikatory);
        QFETCH(bool, bezKomunikatow);
        QFETCH(int, wynik);
        QFETCH(bool, zuzyty);
        QFETCH(int, fokus);
        QFETCH(QString, komunikat);
        pomocniki::Formularz f;
        f.pola[start]->setFocus();
        ScriptedResponder odp;
        // A separate variable because the function takes the key by reference and may set it to 0;
        // klawisz stays as the value to compare with.
        int key = klawisz;
        QCOMPARE(NawigujPola(&f.okno, key, pomocniki::Formularz::Tabela(V, strony), false, bezKomunikatow,
                             Qt::KeyboardModifiers(modyfikatory), strona),
                 wynik);
        // A key that did not move the focus must come back intact, also when the result is 1 or 2,
        // so that the caller can still act on it.
        QCOMPARE(key, zuzyty ? 0 : klawisz);
        QCOMPARE(f.Fokus(), fokus);
        QCOMPARE(odp.count(), komunikat.isEmpty() ? 0 : 1);
        if (!komunikat.isEmpty())
            QCOMPARE(odp.last().tekst, komunikat);
    }

    // The movement passes hidden fields and positions without a field, and read-only fields only
    // when asked; NawigujPolaN stops on read-only fields and says nothing.
    void fieldNavigationSkips()
    {
        pomocniki::Formularz f;
        ScriptedResponder odp;
        // One move on page 1 without modifiers: puts the focus on editor start, sends the key and
        // gives the tab order where the focus ended. pomin asks for read-only fields to be passed
        // as well.
        const auto ruch = [&f](int start, int klawisz, bool pomin, const QVector<QVector<int>>& tabela) {
            f.pola[start]->setFocus();
            int key = klawisz;
            NawigujPola(&f.okno, key, tabela, pomin, false, Qt::NoModifier, 1);
            return f.Fokus();
        };
        const QVector<QVector<int>> tabela = pomocniki::Formularz::Tabela(2, 1);
        // With Ed_2 hidden, Up from 3 has to reach 1 and Down from 1 has to reach 3, so the search
        // goes on in the direction of the key.
        f.pola[2]->hide();
        QCOMPARE(ruch(3, Qt::Key_Up, false, tabela), 1);
        QCOMPARE(ruch(1, Qt::Key_Down, false, tabela), 3);
        f.pola[2]->show();
        // Ed_2 is visible again but read-only, and it stays so to the end of the test; the calls
        // of NawigujPolaN below rely on it.
        f.pola[2]->setReadOnly(true);
        QCOMPARE(ruch(3, Qt::Key_Up, false, tabela), 2);
        QCOMPARE(ruch(3, Qt::Key_Up, true, tabela), 1);
        QCOMPARE(ruch(1, Qt::Key_Down, true, tabela), 3);
        // Tab order 2 has no field; the editor Ed_2 is not on the page.
        QCOMPARE(ruch(1, Qt::Key_Down, false, pomocniki::Formularz::Tabela(2, 1, {1, 2, -1, 4, 5, 6})), 3);
        // A "tabOrder" property wins over the page's list.
        f.pola[4]->setProperty("tabOrder", 1);
        // By the page's list Ed_4 has tab order 4 and Down would lead to 5. The property makes it
        // 1, so the move goes to 1 + 1 = 2; the read-only Ed_2 is accepted because pomin is false.
        QCOMPARE(ruch(4, Qt::Key_Down, false, tabela), 2);
        // Setting an invalid QVariant removes a dynamic property, so Ed_4 is back at its place in
        // the list.
        f.pola[4]->setProperty("tabOrder", QVariant());

        f.pola[3]->setFocus();
        int key = Qt::Key_Up;
        // Up from 3 stops on the read-only Ed_2, where NawigujPola with pomin set went on to 1.
        QCOMPARE(NawigujPolaN(&f.okno, key, tabela, Qt::NoModifier, 1), 0);
        QCOMPARE(f.Fokus(), 2);
        f.pola[0]->setFocus();
        key = Qt::Key_Up;
        QCOMPARE(NawigujPolaN(&f.okno, key, tabela, Qt::NoModifier, 1), 1);
        // Up on the first field of page 1 returned 1 just above, a case in which NawigujPola would
        // show its message; the count proves that this variant does not.
        QCOMPARE(odp.count(), 0);
    }

    // Enter in an "Ed_" editor: the next control in tab order, or the information on the last one.
    void enterMovesToTheNextEditor()
    {
        pomocniki::Formularz f;
        f.pola[1]->setEnabled(false);
        // A control whose name lacks the "Ed_" prefix, used below to show that Enter is left alone
        // in it. It also follows Ed_5 in Qt's tab chain, so stopping on Ed_5 depends on the last
        // field passed by the caller.
        auto* inna = new QLineEdit(&f.okno);
        inna->setObjectName(QStringLiteral("Szukaj"));
        // A child added to a window that is already shown stays hidden until it is shown itself.
        inna->show();
        ScriptedResponder odp;
        int key = Qt::Key_Return;
        f.pola[0]->setFocus();
        // The caller names the last editor; Enter anywhere before it moves on and is used up,
        // which the key set to 0 reports.
        PrzejdzDoNastepnegoPola(&f.okno, f.pola[5], key);
        QCOMPARE(key, 0);
        QCOMPARE(f.Fokus(), 2);   // the disabled editor is passed by

        key = Qt::Key_Enter;
        f.pola[5]->setFocus();
        PrzejdzDoNastepnegoPola(&f.okno, f.pola[5], key);
        // On the last editor the key is used up too, although the focus stays; the information is
        // the answer to it.
        QCOMPARE(key, 0);
        QCOMPARE(f.Fokus(), 5);
        QCOMPARE(odp.count(), 1);
        QCOMPARE(odp.last().tekst, QStringLiteral("To już ostatnie pole sprawozdania."));
        QCOMPARE(odp.last().rodzaj, 0x4);

        // Two cases that must change nothing: another key in an "Ed_" editor, and Enter in a
        // control of another name. The focus is compared as a widget because Szukaj is not in
        // pola.
        for (auto [kontrolka, klawisz] : QList<QPair<QWidget*, int>>{{f.pola[2], Qt::Key_Tab}, {inna, Qt::Key_Return}}) {
            kontrolka->setFocus();
            key = klawisz;
            PrzejdzDoNastepnegoPola(&f.okno, f.pola[5], key);
            QCOMPARE(key, klawisz);
            QCOMPARE(f.okno.focusWidget(), kontrolka);
        }
        key = Qt::Key_Return;
        f.pola[2]->setFocus();
        // Without a last editor the function does nothing: the key comes back as it was, and the
        // count stays at the one message from Ed_5.
        PrzejdzDoNastepnegoPola(&f.okno, nullptr, key);
        QCOMPARE(key, int(Qt::Key_Return));
        QCOMPARE(odp.count(), 1);
    }

    // The error rows of a buffered report are this workstation's rows of BUF_QVBLEDY, by POLE;
    // outside the buffer those of QVBLEDY.
    void errorRowsOfABufferedReport_data() { testdb::addEngineRows(); }
    // Each inserted row that must not appear differs in one respect, so a missing condition in the
    // query shows up as an extra entry with a recognisable text.
    void errorRowsOfABufferedReport()
    {
        QFETCH(QString, engine);
        TESTDB_SKIP_UNAVAILABLE(engine);
        pomocniki::OtwarteSprawozdanie o(engine);
        db::Connection* bufor = o.s.Bufor({QStringLiteral("BUF_QVBLEDY")});
        const QStringList kolumny{QStringLiteral("IDSPRAW"), QStringLiteral("POLE"), QStringLiteral("OPIS"), QStringLiteral("BUF_ID")};
        // R4 goes in before R1, so the order R1, R4 expected below can come only from sorting by
        // POLE, not from the order of insertion.
        testdb::insertRow(bufor, QStringLiteral("BUF_QVBLEDY"), kolumny, {900, QStringLiteral("R4"), QStringLiteral("bufor 7"), 7});
        testdb::insertRow(bufor, QStringLiteral("BUF_QVBLEDY"), kolumny, {900, QStringLiteral("R1"), QStringLiteral("bufor 7"), 7});
        // R2 belongs to another workstation, BUF_ID 8, and R3 below it to another report, 901;
        // both must be filtered out of the buffer.
        testdb::insertRow(bufor, QStringLiteral("BUF_QVBLEDY"), kolumny, {900, QStringLiteral("R2"), QStringLiteral("bufor 8"), 8});
        testdb::insertRow(bufor, QStringLiteral("BUF_QVBLEDY"), kolumny, {901, QStringLiteral("R3"), QStringLiteral("bufor 7"), 7});
        testdb::insertRow(o.s.Baza(), QStringLiteral("QVBLEDY"), {QStringLiteral("IDSPRAW"), QStringLiteral("POLE"), QStringLiteral("OPIS")},
                          {900, QStringLiteral("R5"), QStringLiteral("główna")});
        // Reads the open query from its first row into "POLE/OPIS" texts. The trimming takes off
        // any padding of the columns, so one expected list serves both engines' results.
        const auto pola = [] {
            QStringList p;
            db::SqlQuery* q = dtmInpQV->qrBledy;
            for (q->First(); !q->Eof(); q->Next())
                p << q->FieldByName(QStringLiteral("POLE")).AsString().trimmed() + u'/' +
                         q->FieldByName(QStringLiteral("OPIS")).AsString().trimmed();
            return p;
        };
        // The mode and the workstation number are set before the query is opened, because
        // OtworzBledy picks the table and its conditions by them.
        o.m.TrybBufora = true;
        o.m.IdBufora = 7;
        dtmInpQV->OtworzBledy();
        QCOMPARE(pola(), (QStringList{QStringLiteral("R1/bufor 7"), QStringLiteral("R4/bufor 7")}));
        // The query is still open from the buffer when the mode changes; calling OtworzBledy again
        // must switch it to QVBLEDY without a close in between.
        o.m.TrybBufora = false;
        dtmInpQV->OtworzBledy();
        QCOMPARE(pola(), QStringList{QStringLiteral("R5/główna")});
        dtmInpQV->ZamknijBledy();
        QVERIFY(!dtmInpQV->qrBledy->Active());
    }

    // The description of a classification from the module's look-ups, read-only rich text with
    // bold headings two points larger.
    void classificationDescription()
    {
        pomocniki::OtwarteSprawozdanie o(QStringLiteral("sqlite"));
        // The seeded digits are removed so that the name behind digit 1 is known, and so that
        // digit 9, used at the end, is surely absent.
        o.s.modul->DB_QV()->exec(QStringLiteral("DELETE FROM S_PARD4"));   // only the digit 1 below, named by the test
        testdb::insertRow(o.s.modul->DB_QV(), QStringLiteral("S_PARD4"), {QStringLiteral("PAR4"), QStringLiteral("NAZWA")},
                          {QStringLiteral("1"), QStringLiteral("Czwarta cyfra jeden")});
        // The description is built from these look-ups, so they have to be open before it is asked
        // for.
        QVERIFY(o.m.OtworzDzialy());
        QVERIFY(o.m.OtworzParagrafyDochodow(QString()));
        QVERIFY(o.m.OtworzParagrafyDochodow4());
        QString tytul, tekst;
        bool widoczny = false, memoUkryte = false, tylkoDoOdczytu = false, pogrubiony = false, normalny = false;
        QRect polozenie;
        pomocniki::PrzyOknie<TFrmUwagiQV>([&](TFrmUwagiQV* okno) {
            tytul = okno->windowTitle();
            widoczny = okno->RichUwagi->isVisible();
            memoUkryte = okno->MemoUwagi->isHidden();
            tylkoDoOdczytu = okno->RichUwagi->isReadOnly();
            polozenie = okno->RichUwagi->geometry();
            QTextDocument* d = okno->RichUwagi->document();
            tekst = d->toPlainText();
            // Block 0 is the first heading, "Dział 756", and block 1 the name below it. The
            // heading's size is compared with the name's plus two points, so the test does not
            // depend on the default font size.
            const QTextCharFormat naglowek = d->findBlockByNumber(0).begin().fragment().charFormat();
            const QTextCharFormat nazwa = d->findBlockByNumber(1).begin().fragment().charFormat();
            pogrubiony = naglowek.fontWeight() == QFont::Bold && qFuzzyCompare(naglowek.fontPointSize(), nazwa.fontPointSize() + 2);
            normalny = nazwa.fontWeight() == QFont::Normal;
        });
        // The paragraph and its fourth digit are passed apart and shown joined: 001 and 1 give
        // 0011 in the caption and in the heading.
        PokazOpisKlasyfikacji(QStringLiteral("756"), QStringLiteral("75621"), QStringLiteral("001"), QStringLiteral("1"));
        QCOMPARE(tytul, QStringLiteral("756 75621 0011"));
        QVERIFY(widoczny && memoUkryte && tylkoDoOdczytu && pogrubiony && normalny);
        QCOMPARE(polozenie, QRect(0, 9, 633, 273));
        QCOMPARE(tekst, QStringLiteral("Dział 756\n"
                                       "Dochody od osób prawnych, od osób fizycznych i od innych jednostek nieposiadających osobowości "
                                       "prawnej oraz wydatki związane z ich poborem\n\n"
                                       "Rozdział 75621\nUdziały gmin w podatkach stanowiących dochód budżetu państwa\n\n"
                                       "Paragraf 0011\nWpływy z podatku dochodowego od osób fizycznych\nCzwarta cyfra jeden"));
        // A code the look-ups lack gives its heading with an empty name, not another code's.
        pomocniki::PrzyOknie<TFrmUwagiQV>([&](TFrmUwagiQV* okno) { tekst = okno->RichUwagi->document()->toPlainText(); });
        PokazOpisKlasyfikacji(QStringLiteral("756"), QStringLiteral("99999"), QStringLiteral("001"), QStringLiteral("9"));
        // The empty name leaves an empty line right after the heading, hence two line breaks.
        // Digit 9 has no name either, so the whole text ends with a line break after the
        // paragraph's name.
        QVERIFY2(tekst.contains(QStringLiteral("Rozdział 99999\n\n")), qPrintable(tekst));
        QVERIFY2(tekst.endsWith(QStringLiteral("fizycznych\n")), qPrintable(tekst));
    }

    // The unit details: only with the period's supervising unit listed; the details query closed
    // again only when the dialog opened it.
    void unitDetails()
    {
        // Only the test family is needed here, without a report or the entry module.
        magazyn::Stanowisko s(QStringLiteral("sqlite"));
        // The two rows share ID_VEK. The voivodeship and the county shown in the dialog come from
        // this one, the unit's own address, treasurer and REGON from the QVDOP row below.
        s.Baza()->exec(QStringLiteral("INSERT INTO VEKOBS (ROK, OKRES, OKRES2, ID_VEK, NAZWA, WK, PK, GK, GT, TYPVEK, POWIAT, WOJEWODZTWO) "
                                      "VALUES ('11', '1', 0, ?, 'Gmina Zielonki', '12', '06', '15', '2', 'G', 'krakowski', 'małopolskie')"),
                       {magazyn::kIdVek});
        s.Baza()->exec(QStringLiteral("INSERT INTO QVDOP (ID_QV, ID_VEK, HISTORIA, URZAD, REGON, REGON_2, WK, PK, GK, GT, MIEJSC, SKARNIK, "
                                      "DPOCZ, DKON) VALUES (?, ?, 0, 'Szkoła Podstawowa nr 5', '123456785', '00001', '12', '06', '15', '2', "
                                      "'Bibice', 'Anna Żak', ?, ?)"),
                       {magazyn::kIdQv, magazyn::kIdVek, QDate(2000, 1, 1), QDate(2080, 12, 31)});
        TListyJednostek* listy = s.modul->Listy();
        QStringList teksty;
        // Tries to open the dialog and collects the texts of nine of its fields; an empty list
        // afterwards means that no dialog appeared.
        const auto pokaz = [&teksty] {
            teksty.clear();
            pomocniki::PrzyOknie<TfrmDaneVEKQV>([&teksty](TfrmDaneVEKQV* okno) {
                for (const char* k : {"URZAD", "WK", "GT", "WOJEWODZTWO", "POWIAT", "MIEJSC", "SKARNIK", "REGON", "REGON_2"})
                    teksty << okno->Pole(QString::fromLatin1(k))->text();
                // QVERIFY returns from this lambda alone on failure, so the dialog is still closed
                // afterwards by PrzyOknie and the test does not hang.
                QVERIFY(okno->Pole(QStringLiteral("URZAD"))->isReadOnly());
            });
            PokazDaneJednostki();
            // When no dialog opens, the zero timer is still pending. It is run off here, where it
            // finds no modal window; otherwise it would fire inside the dialog of the next call.
            QCoreApplication::processEvents();
        };
        pokaz();
        QVERIFY(teksty.isEmpty());   // the supervising unit's list is closed

        // Opens the list with the supervising unit, the condition that was missing in the first
        // attempt.
        listy->OtworzRejestr();
        pokaz();
        QCOMPARE(teksty, (QStringList{QStringLiteral("Szkoła Podstawowa nr 5"), QStringLiteral("12"), QStringLiteral("2"),
                                      QStringLiteral("małopolskie"), QStringLiteral("krakowski"), QStringLiteral("Bibice"),
                                      QStringLiteral("Anna Żak"), QStringLiteral("123456785"), QStringLiteral("00001")}));
        // The dialog opened the details query itself, so it must have closed it again.
        QVERIFY(!listy->rxqrQVDopAkt()->Active());

        // Now the query is open before the dialog, which has to use it and leave it open for
        // whoever opened it.
        listy->OtworzDaneJednostki();
        pokaz();
        QCOMPARE(teksty.size(), 9);
        QVERIFY(listy->rxqrQVDopAkt()->Active());
    }

    // SetCtrlPos lays the editor over the cell: its middle is on that cell of the grid.
    void editorOverACell()
    {
        db::MemTable t;
        t.AddField(QStringLiteral("PAR"), db::FieldType::String, 4);
        t.AddField(QStringLiteral("R1"), db::FieldType::Float);
        t.CreateTable();
        for (int i = 0; i < 5; ++i) {
            t.Append();
            t.FieldByName(QStringLiteral("PAR")).SetAsString(QString::number(i));
            t.Post();
        }
        db::DataSource zrodlo(&t);
        QWidget okno;
        auto* grid = new TInpGrid(&okno);
        // The grid is placed away from the window's corner and the editor is its sibling, so a
        // position taken from the cell without adding the grid's offset would miss the cell.
        grid->setGeometry(30, 40, 300, 200);
        grid->setDataSource(&zrodlo);
        auto* edytor = new QLineEdit(&okno);
        okno.resize(400, 300);
        okno.show();
        // Called after the window is shown, so the grid has its final layout. The arguments are
        // column 1, then row 3, the same order as in cellRect.
        grid->SetCtrlPos(edytor, 1, 3);
        const QRect komorka = grid->cellRect(1, 3);
        QCOMPARE(edytor->size(), komorka.size());
        // The editor's middle is in window coordinates, while indexAt expects those of the
        // viewport, so it is converted first. The middle is used because a frame or border offset
        // of a pixel or so does not move it into another cell.
        const QPoint srodek = grid->viewport()->mapFrom(&okno, edytor->geometry().center());
        const QModelIndex pod = grid->indexAt(srodek);
        QCOMPARE(pod.row(), 3);
        QCOMPARE(pod.column(), 1);
    }
};

// The class uses Q_OBJECT in a source file, so its moc output has to be included below, after the
// full class definition.
TERAVO_TEST_MAIN(TestPomocnikowWprowadzania, Widgets);
#include "tst_entry_helpers.moc"
