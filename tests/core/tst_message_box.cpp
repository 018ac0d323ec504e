/*
 * Checks PokazKomunikat, which turns a number made of bit flags into a message with a title, kind,
 * buttons and default button, and returns the code of the answer. With a ScriptedResponder in
 * place no box opens: it records the request and answers from a queue, then with a default. The
 * ownResponder tests leave it out, so a real Qt box opens and blocks the call. They therefore
 * queue their check through GdyOknoSiePojawi before calling PokazKomunikat.
 */
#include "TestMain.h"
#include "ScriptedResponder.h"
#include "core/ui/PokazKomunikat.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

#include <functional>

class tst_MessageBox : public QObject {
    Q_OBJECT

    // Runs the check on the first message box shown, then closes it with the given action.
    static void GdyOknoSiePojawi(std::function<void(QMessageBox*)> akcja)
    {
        // The timer's function runs inside the box's own event loop, while PokazKomunikat is still
        // waiting. It holds a copy of akcja because this method has returned by then; what akcja
        // refers to in the test is still alive, as the test is blocked in the call.
        QTimer::singleShot(0, [akcja] {
            auto* okno = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!okno) {
                // No message box is active yet, so the check is queued again for a later turn of
                // the event loop.
                GdyOknoSiePojawi(akcja);
                return;
            }
            akcja(okno);
        });
    }

    // Qt orders buttons by the platform's habits, so the texts are sorted. Expected lists must be
    // sorted too, with "&Tak" before "Anuluj" because "&" comes before letters.
    static QStringList TekstyPrzyciskow(QMessageBox* okno)
    {
        QStringList teksty;
        for (QAbstractButton* b : okno->buttons())
            teksty.append(b->text());
        teksty.sort();
        return teksty;
    }

private slots:
    // This name is the expected title when the flags hold no kind and no caption is given.
    void initTestCase() { QGuiApplication::setApplicationDisplayName(QStringLiteral("Teravo")); }

    // The rows show how the flags divide: the lowest hex digit is the kind, the next bits choose
    // the buttons, and 0x800 or 0x1000 picks the second or third button as default. So 0x1088 is
    // third button, Yes No Cancel and confirmation. The column domyslny counts from 0, which makes
    // the third button 2.
    void request_data()
    {
        QTest::addColumn<int>("flagi");
        QTest::addColumn<QString>("podanyTytul");
        QTest::addColumn<QString>("tytul");
        QTest::addColumn<int>("rodzaj");
        QTest::addColumn<QList<int>>("przyciski");
        QTest::addColumn<int>("domyslny");

        QTest::newRow("none") << 0 << "" << "Teravo" << 0 << QList<int>{mrOK} << 0;
        QTest::newRow("warning") << 0x1 << "" << "OSTRZEŻENIE" << 0x1 << QList<int>{mrOK} << 0;
        QTest::newRow("error with OK") << 0x12 << "" << "BŁĄD" << 0x2 << QList<int>{mrOK} << 0;
        QTest::newRow("error system-modal") << 0x4002 << "" << "BŁĄD" << 0x2 << QList<int>{mrOK} << 0;
        QTest::newRow("error Yes No") << 0x22 << "" << "BŁĄD" << 0x2 << QList<int>{mrTak, mrNie} << 0;
        QTest::newRow("information") << 0x4 << "" << "INFORMACJA" << 0x4 << QList<int>{mrOK} << 0;
        // Only 0x20 (Yes No) and 0x8 (confirmation) shape this request; the bits 0x40000 and
        // 0x4000 change none of the compared columns.
        QTest::newRow("confirmation with beep") << 0x44028 << "" << "POTWIERDZENIE" << 0x8 << QList<int>{mrTak, mrNie} << 0;
        // 0xE is 0x8, 0x4 and 0x2 together; the lowest bit, 0x2, wins and makes it an error.
        QTest::newRow("lowest kind decides") << 0xE << "" << "BŁĄD" << 0x2 << QList<int>{mrOK} << 0;
        // A given caption replaces only the title; the kind still comes from the flags.
        QTest::newRow("caption given") << 0x1 << "Import" << "Import" << 0x1 << QList<int>{mrOK} << 0;
        QTest::newRow("OK Cancel, second") << 0x840 << "" << "Teravo" << 0 << QList<int>{mrOK, mrAnuluj} << 1;
        QTest::newRow("Yes No Cancel, third")
            << 0x1088 << "" << "POTWIERDZENIE" << 0x8 << QList<int>{mrTak, mrNie, mrAnuluj} << 2;
        QTest::newRow("Retry Cancel") << 0x101 << "" << "OSTRZEŻENIE" << 0x1 << QList<int>{mrPonow, mrAnuluj} << 0;
        // 0x2000 asks for the fourth button, but 0x200 brings only three, so the default falls
        // back to the first, index 0.
        QTest::newRow("Abort Retry Ignore, fourth is none")
            << 0x2202 << "" << "BŁĄD" << 0x2 << QList<int>{mrPrzerwij, mrPonow, mrIgnoruj} << 0;
        QTest::newRow("bits without effect") << 0x8400 << "" << "Teravo" << 0 << QList<int>{mrOK} << 0;
    }

    void request()
    {
        QFETCH(int, flagi);
        QFETCH(QString, podanyTytul);
        ScriptedResponder odp;
        PokazKomunikat(QStringLiteral("Treść"), flagi, podanyTytul);
        QCOMPARE(odp.count(), 1);
        const ZapytanieKomunikatu& z = odp.last();
        QCOMPARE(z.tekst, QStringLiteral("Treść"));
        QTEST(z.tytul, "tytul");
        QTEST(z.rodzaj, "rodzaj");
        QTEST(z.przyciski, "przyciski");
        QTEST(z.domyslny, "domyslny");
        // The responder gets the flags as the caller passed them, including bits that had no
        // effect on the request.
        QCOMPARE(z.flagi, flagi);
    }

    void answers()
    {
        // The answers are taken in this order, one for each call. 42 and -3 are not among the
        // codes, so both must come back as mrInna.
        ScriptedResponder odp({mrTak, mrNie, 42, -3});
        QCOMPARE(PokazKomunikat(QStringLiteral("Usunąć?"), 0x22), int(mrTak));
        QCOMPARE(PokazKomunikat(QStringLiteral("Usunąć?"), 0x22), int(mrNie));
        // Anything outside the codes is "any other outcome".
        QCOMPARE(PokazKomunikat(QStringLiteral("?"), 0x22), int(mrInna));
        QCOMPARE(PokazKomunikat(QStringLiteral("?"), 0x22), int(mrInna));
        // An empty queue answers with the default button, or the answer set.
        QCOMPARE(PokazKomunikat(QStringLiteral("?"), 0x1088), int(mrAnuluj));
        // The queue is empty by now, so this answer takes the place of the box's own default. mrOK
        // comes back although 0x22 offers only Yes and No: the answer is not matched against the
        // buttons shown.
        odp.setDefaultAnswer(mrOK);
        QCOMPARE(PokazKomunikat(QStringLiteral("?"), 0x22), int(mrOK));
        // Four queued answers, one from the box's default and one from the default set here make
        // six requests.
        QCOMPARE(odp.count(), 6);
    }

    // A new responder takes over from the one before and hands back when destroyed, so they must
    // be destroyed in reverse order; the inner block sees to that. The outer one must not record
    // what the inner one answered, hence its count of 1.
    void respondersNest()
    {
        QCOMPARE(AktualnyResponderKomunikatow(), nullptr);
        ScriptedResponder zewnetrzny({}, mrNie);
        {
            ScriptedResponder wewnetrzny({}, mrTak);
            QCOMPARE(PokazKomunikat(QStringLiteral("a"), 0x20), int(mrTak));
        }
        QCOMPARE(AktualnyResponderKomunikatow(), &zewnetrzny);
        QCOMPARE(PokazKomunikat(QStringLiteral("b"), 0x20), int(mrNie));
        QCOMPARE(zewnetrzny.count(), 1);
        QCOMPARE(zewnetrzny.last().tekst, QStringLiteral("b"));
    }

    // The program's own responder: a Qt box with Polish buttons.
    void ownResponder_data()
    {
        QTest::addColumn<int>("flagi");
        QTest::addColumn<QString>("klikniety");
        QTest::addColumn<QStringList>("teksty");
        QTest::addColumn<int>("ikona");
        QTest::addColumn<int>("kod");

        QTest::newRow("Yes No, No") << 0x22 << "&Nie" << QStringList{"&Nie", "&Tak"} << int(QMessageBox::Critical)
                                    << int(mrNie);
        QTest::newRow("Yes No, Yes") << 0x28 << "&Tak" << QStringList{"&Nie", "&Tak"} << int(QMessageBox::Question)
                                     << int(mrTak);
        QTest::newRow("OK Cancel") << 0x41 << "Anuluj" << QStringList{"Anuluj", "OK"} << int(QMessageBox::Warning)
                                   << int(mrAnuluj);
        QTest::newRow("Abort Retry Ignore") << 0x204 << "&Ponów" << QStringList{"&Ignoruj", "&Ponów", "&Przerwij"}
                                            << int(QMessageBox::Information) << int(mrPonow);
        // An empty klikniety means that Escape is pressed instead of a button. With OK alone
        // Escape gives mrOK, and with a Cancel button it gives mrAnuluj.
        QTest::newRow("plain, Escape") << 0 << "" << QStringList{"OK"} << int(QMessageBox::NoIcon) << int(mrOK);
        QTest::newRow("Yes No Cancel, Escape") << 0x80 << "" << QStringList{"&Nie", "&Tak", "Anuluj"}
                                               << int(QMessageBox::NoIcon) << int(mrAnuluj);
    }

    void ownResponder()
    {
        QFETCH(int, flagi);
        QFETCH(QString, klikniety);
        QFETCH(QStringList, teksty);
        QFETCH(int, ikona);
        QStringList widziane;
        // QMessageBox::NoIcon is 0, so -1 marks that the check never saw a box.
        int widzianaIkona = -1;
        QString tytul, tekst;
        // The values are only copied here and compared after the box has closed. A failed QCOMPARE
        // would leave just this lambda, with the box still open and the call still blocked.
        GdyOknoSiePojawi([&](QMessageBox* okno) {
            widziane = TekstyPrzyciskow(okno);
            widzianaIkona = okno->icon();
            tytul = okno->windowTitle();
            tekst = okno->text();
            for (QAbstractButton* b : okno->buttons())
                if (b->text() == klikniety)
                    b->click();
            if (klikniety.isEmpty())
                QTest::keyClick(okno, Qt::Key_Escape);
        });
        const int kod = PokazKomunikat(QStringLiteral("Linia 1\r\nLinia 2"), flagi);
        QCOMPARE(widziane, teksty);
        QCOMPARE(widzianaIkona, ikona);
        // The Windows line break in the message must reach the box as a plain "\n".
        QCOMPARE(tekst, QStringLiteral("Linia 1\nLinia 2"));
        QVERIFY(!tytul.isEmpty());
        QTEST(kod, "kod");
    }

    // 0x1000 chooses the third button in the request's order Tak, Nie, Anuluj, whatever order the
    // box shows them in. Return must then press that button, so both the marked default and the
    // returned code are checked.
    void ownResponderDefaultButton()
    {
        QString domyslny;
        GdyOknoSiePojawi([&](QMessageBox* okno) {
            domyslny = okno->defaultButton()->text();
            QTest::keyClick(okno, Qt::Key_Return);
        });
        QCOMPARE(PokazKomunikat(QStringLiteral("Zapisać?"), 0x1088), int(mrAnuluj));
        QCOMPARE(domyslny, QStringLiteral("Anuluj"));
    }
};

TERAVO_TEST_MAIN(tst_MessageBox, Widgets);
#include "tst_message_box.moc"
