// Clipboard copies of report grids: the layout as the grid shows it and the fixed 2010 layouts,
// on a memory table shown in a real grid, with the confirmation answered by script.

#include "TestMain.h"
#include "ScriptedResponder.h"

#include "core/data/DoSchowka.h"
#include "core/data/MemMain.h"
#include "core/errors/Wyjatki.h"

#include "platform/db/forms/DataSetModel.h"
#include "platform/db/datasets/MemTable.h"
#include "platform/win/Clipboard.h"

#include <QTableView>
#include <QTest>

#include <memory>

namespace {

// An expenditure grid: classification, a text column named R..., every amount of the 2010 layout
// and one amount not named R... . Three rows; the second has an empty R4.
struct Siatka {
    db::MemTable wiersze;
    std::unique_ptr<db::DataSetModel> model;
    QTableView grid;

    Siatka()
    {
        using db::FieldType;
        wiersze.AddField(QStringLiteral("IDD"), FieldType::Integer);
        for (const char* pole : {"DZIAL", "ROZDZIAL", "PAR", "PAR4", "RODZ"})
            wiersze.AddField(QString::fromLatin1(pole), FieldType::String, 10);
        for (const char* pole : {"R1", "R10", "R4", "KWOTA", "R11", "R12U", "R12B", "R14", "R9"})
            wiersze.AddField(QString::fromLatin1(pole), FieldType::Float);
        wiersze.CreateTable();
        Dodaj(1, "600", "60016", "421", "0", {100, 10, 50.5, 7, 1, 2, 3, 4, 5});
        Dodaj(2, "750", "75023", "401", "1", {200, 20, QVariant(), 7, 1, 2, 3, 4, 5});
        Dodaj(3, "801", "80101", "430", "0", {300, 30, 150, 7, 1, 2, 3, 4, 5});
        wiersze.FieldByName(QStringLiteral("R10")).SetDisplayLabel(QStringLiteral("Zaang."));
        wiersze.FieldByName(QStringLiteral("R4")).SetDisplayLabel(QStringLiteral("Wykonanie"));
        model = std::make_unique<db::DataSetModel>(&wiersze);
        grid.setModel(model.get());
        wiersze.SetRecNo(2);
    }
    void Dodaj(int idd, const char* dzial, const char* rozdzial, const char* par, const char* par4, const QVariantList& kwoty)
    {
        wiersze.Append();
        wiersze.FieldByName(QStringLiteral("IDD")).SetAsInteger(idd);
        wiersze.FieldByName(QStringLiteral("DZIAL")).SetAsString(QString::fromLatin1(dzial));
        wiersze.FieldByName(QStringLiteral("ROZDZIAL")).SetAsString(QString::fromLatin1(rozdzial));
        wiersze.FieldByName(QStringLiteral("PAR")).SetAsString(QString::fromLatin1(par));
        wiersze.FieldByName(QStringLiteral("PAR4")).SetAsString(QString::fromLatin1(par4));
        wiersze.FieldByName(QStringLiteral("RODZ")).SetAsString(QStringLiteral("x"));
        const QStringList kolumny{"R1", "R10", "R4", "KWOTA", "R11", "R12U", "R12B", "R14", "R9"};
        for (int i = 0; i < kolumny.size(); ++i)
            wiersze.FieldByName(kolumny[i]).SetValue(kwoty[i]);
        wiersze.Post();
    }
    void Ukryj(const QString& pole)
    {
        for (int c = 0; c < model->columnCount(); ++c)
            if (wiersze.Fields(model->fieldIndexOfColumn(c)).FieldName() == pole)
                grid.setColumnHidden(c, true);
    }
};

} // namespace

class TestClipboard : public QObject {
    Q_OBJECT

    db::MemTable m_stan;

private slots:
    void initTestCase()
    {
        UtworzMemMain(m_stan);
        m_stan.Edit();
        m_stan.FieldByName(QStringLiteral("ROK")).SetAsString(QStringLiteral("10"));
        m_stan.Post();
        UstawBiezacyMemMain(&m_stan);
    }
    void cleanupTestCase() { UstawBiezacyMemMain(nullptr); }

    void gridWithoutDataSet()
    {
        ScriptedResponder odpowiedzi;
        QTableView grid;
        QVERIFY_THROWS_EXCEPTION(EAbort, TDoSchowkaDW{&grid});
        QCOMPARE(odpowiedzi.count(), 1);
        QVERIFY(odpowiedzi.last().tekst.contains(QStringLiteral("\"Siatka danych\" nie ma określonego źródła danych.")));
    }

    // As shown: amounts from the fifth column on, only shown ones named R... with numbers; an empty
    // amount keeps its own cell; the grid stays on its row and is told of the changes again.
    void asShown()
    {
        Siatka s;
        s.Ukryj(QStringLiteral("R11"));
        win::Clipboard::setText(QStringLiteral("przed"));
        ScriptedResponder odpowiedzi;
        {
            TDoSchowkaDW kopia(&s.grid);
            QVERIFY(s.wiersze.ControlsDisabled());
            kopia.KopiujZGrida();
            const QStringList linie = kopia.Tekst().split(QLatin1Char('\n'));
            QCOMPARE(linie.size(), 5); // header, three rows, the empty text after the last break
            QCOMPARE(linie[0], QStringLiteral("1 (Dział)\t2 (Rozdział)\t3 (Paragraf)\tR1\tZaang.\tWykonanie\tR12U\tR12B\tR14\tR9"));
            QCOMPARE(linie[1], QStringLiteral("600\t60016\t4210\t100\t10\t50.5\t2\t3\t4\t5"));
            QCOMPARE(linie[2], QStringLiteral("750\t75023\t4011\t200\t20\t\t2\t3\t4\t5"));
            QCOMPARE(linie[3], QStringLiteral("801\t80101\t4300\t300\t30\t150\t2\t3\t4\t5"));
            QVERIFY(linie[4].isEmpty());
            QCOMPARE(win::Clipboard::text(), kopia.Tekst());
            QCOMPARE(odpowiedzi.count(), 1);
            QCOMPARE(odpowiedzi.last().tekst, QStringLiteral("Kwoty ze sprawozdania skopiowano do schowka windowsowego"));
            QCOMPARE(odpowiedzi.last().rodzaj, 0x4);
        }
        QCOMPARE(s.wiersze.FieldByName(QStringLiteral("IDD")).AsInteger(), 2);
        QVERIFY(!s.wiersze.ControlsDisabled());

        // Without the fourth-digit column the paragraph is the three digits alone.
        s.Ukryj(QStringLiteral("PAR4"));
        TDoSchowkaDW kopia(&s.grid);
        kopia.KopiujZGrida();
        QVERIFY(kopia.Tekst().split(QLatin1Char('\n'))[1].startsWith(QStringLiteral("600\t60016\t421\t100\t")));
    }

    // The fixed layout: the list's headers, a hidden column left out of the header and of the
    // rows, the same number of cells on every line.
    void expenditure2010()
    {
        Siatka s;
        s.Ukryj(QStringLiteral("R12B"));
        s.Ukryj(QStringLiteral("R9"));
        ScriptedResponder odpowiedzi;
        TDoSchowkaDW kopia(&s.grid);
        QVERIFY(kopia.NowyWzor2010());
        kopia.KopiujWydatki2010();
        QStringList linie = kopia.Tekst().split(QLatin1Char('\n'));
        QVERIFY(linie.takeLast().isEmpty());
        QCOMPARE(linie[0], QStringLiteral("Dział\tRozdział\tParagraf\tPlan (po zmianach)\tZaangażowanie\tWydatki wykonane\t"
                                          "Zobowiązania wg stanu na koniec okresu spraw. ogółem\t"
                                          "Zobowiązania wg stanu na koniec okresu spraw. powstałe w latach ubiegłych\t"
                                          "Wydatki zrealizowane w ramach funduszu sołeckiego"));
        QCOMPARE(linie[1], QStringLiteral("600\t60016\t4210\t100\t10\t50.5\t1\t2\t4"));
        QCOMPARE(linie[2], QStringLiteral("750\t75023\t4011\t200\t20\t\t1\t2\t4"));
        for (const QString& linia : linie)
            QCOMPARE(linia.count(QLatin1Char('\t')), 8);
        QCOMPARE(win::Clipboard::text(), kopia.Tekst());
        QCOMPARE(odpowiedzi.count(), 1);
    }

    // The income layout over a grid that lacks most income columns: only the ones it shows.
    void income2010OnlyShownColumns()
    {
        Siatka s;
        ScriptedResponder odpowiedzi;
        TDoSchowkaDW kopia(&s.grid);
        kopia.KopiujDochody2010();
        const QStringList linie = kopia.Tekst().split(QLatin1Char('\n'));
        QCOMPARE(linie[0], QStringLiteral("Dział\tRozdział\tParagraf\tPlan (po zmianach)\tDochody wykonane (wpływy minus zwroty)\t"
                                          "Dochody otrzymane\tSaldo końcowe - należności pozostałe do zapłaty ogółem"));
        QCOMPARE(linie[3], QStringLiteral("801\t80101\t4300\t300\t150\t5\t30"));
    }

    void layoutGate_data()
    {
        QTest::addColumn<QString>("rok");
        QTest::addColumn<bool>("nowy");
        QTest::newRow("09") << "09" << false;
        QTest::newRow("10") << "10" << true;
        QTest::newRow("25") << "25" << true;
    }
    void layoutGate()
    {
        QFETCH(QString, rok);
        m_stan.Edit();
        m_stan.FieldByName(QStringLiteral("ROK")).SetAsString(rok);
        m_stan.Post();
        Siatka s;
        ScriptedResponder odpowiedzi;
        QTEST(TDoSchowkaDW(&s.grid).NowyWzor2010(), "nowy");
    }
};

TERAVO_TEST_MAIN(TestClipboard, Widgets);
#include "tst_clipboard.moc"
