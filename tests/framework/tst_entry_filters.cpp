// The keystroke filters of the entry forms and the field formats: the grid filter by period,
// decimals, column and the report's approval; the fourth-digit dictionaries; Enter's moves in a real
// grid; the filter of the "Ed_" editors; the ranges, formats and amount check of UstawFormatyPol.

#include "TestMain.h"
#include "KlasyfikacjaFixture.h"
#include "ScriptedResponder.h"

#include "framework/entry/uFiltryWprowadzania.h"
#include "framework/forms/dmInpQV.h"

#include "core/errors/Wyjatki.h"
#include "platform/db/datasets/SqlQuery.h"
#include "platform/ui/DataGrid.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>

namespace filtry {

// The fixture's table in a grid of the given columns (every field when empty), shown offscreen.
struct Siatka {
    // Held by reference, so the report has to outlive the grid; the tests declare it first, and it
    // is therefore destroyed last.
    klasyfikacja::OtwarteSprawozdanie& r;
    ui::DataGrid grid;

    explicit Siatka(klasyfikacja::OtwarteSprawozdanie& raport, const QStringList& pola = {}) : r(raport)
    {
        grid.setDataSource(r.zrodlo);
        QList<ui::GridColumn> kolumny;
        for (const QString& p : pola)
            {
            ui::GridColumn c;
            c.fieldName = p;
            kolumny << c;
        }
        grid.setColumns(kolumny);
        grid.setOptions(ui::GridOption::Editing | ui::GridOption::Titles);
        grid.resize(600, 300);
        grid.show();
    }
    // Sends one character through the filter as if typed in the given column. The filter gets no
    // field name, so the column must be selected first. It changes the character in place, here
    // the local copy, and a null character means rejected, returned as an empty string.
    QString Przepusc(const QString& pole, QChar znak, bool dziesietne)
    {
        grid.setSelectedIndex(grid.columnOfField(pole));
        FiltrujKlawiszGrida(&grid, znak, dziesietne);
        return znak.isNull() ? QString() : QString(znak);
    }
};

} // namespace filtry

class TestFiltryWprowadzania : public QObject {
    Q_OBJECT

private slots:
    void klawiszGrida_data();
    void klawiszGrida();
    void czwartaCyfra_data();
    void czwartaCyfra();
    void enterPrzesuwa_data();
    void enterPrzesuwa();
    void innyNadawca();
    void klawiszEdycji_data();
    void klawiszEdycji();
    void zakres_data();
    void zakres();
    void formaty_data();
    void formaty();
};

// Each row is one key in one column. The result is the same character, the "," that replaces a
// ".", or nothing.
void TestFiltryWprowadzania::klawiszGrida_data()
{
    QTest::addColumn<QByteArray>("rok");
    QTest::addColumn<bool>("dziesietne");
    QTest::addColumn<QDate>("zatwierdzono");
    QTest::addColumn<QString>("pole");
    QTest::addColumn<QString>("znak");
    QTest::addColumn<QString>("wynik");   // empty: rejected

    const QDate otwarte;
    // A period ending 2006-03-31 types whole numbers unless the caller asks for decimals.
    QTest::newRow("2006: ',' without decimals") << QByteArray("06") << false << otwarte << "R1" << "," << "";
    QTest::newRow("2006: '.' without decimals") << QByteArray("06") << false << otwarte << "R1" << "." << "";
    QTest::newRow("2006: ',' with decimals") << QByteArray("06") << true << otwarte << "R1" << "," << ",";
    // In an amount the point is turned into a comma, so both keys give the same decimal sign.
    QTest::newRow("2006: '.' with decimals") << QByteArray("06") << true << otwarte << "R1" << "." << ",";
    // From mid-2006 on the period itself asks for decimals.
    QTest::newRow("2011: '.' without the caller's decimals") << QByteArray("11") << false << otwarte << "R1" << "." << ",";
    QTest::newRow("digit in an amount") << QByteArray("11") << true << otwarte << "R1" << "7" << "7";
    QTest::newRow("letter in an amount") << QByteArray("11") << true << otwarte << "R1" << "a" << "";
    // Compare with the next row: a code column such as PAR refuses letters, while KOD_GRPAR takes
    // them.
    QTest::newRow("letter in a code column") << QByteArray("11") << true << otwarte << "PAR" << "Z" << "";
    QTest::newRow("letter in KOD_GRPAR") << QByteArray("11") << true << otwarte << "KOD_GRPAR" << "a" << "a";
    QTest::newRow("letter in a date column") << QByteArray("11") << true << otwarte << "DATA" << "x" << "x";
    // Replacing "." with "," belongs to amounts only; a text column keeps the point.
    QTest::newRow("'.' in a text column stays") << QByteArray("11") << true << otwarte << "PAR" << "." << ".";
    QTest::newRow("2006: ',' in KOD_GRPAR") << QByteArray("06") << false << otwarte << "KOD_GRPAR" << "," << ",";
    // An approved report's grid is read-only: nothing is filtered.
    QTest::newRow("approved: letter in an amount") << QByteArray("11") << true << QDate(2011, 4, 10) << "R1" << "a" << "a";
    QTest::newRow("approved: 2006 ','") << QByteArray("06") << false << QDate(2006, 4, 10) << "R1" << "," << ",";
    // Enter comes back unchanged as well: in an approved report the filter neither swallows it nor
    // moves the selection.
    QTest::newRow("approved: Enter") << QByteArray("11") << true << QDate(2011, 4, 10) << "R1" << "\r" << "\r";
    // 1999-01-01 is the mark of an open version, not an approval.
    QTest::newRow("1999-01-01 is open") << QByteArray("11") << true << QDate(1999, 1, 1) << "R1" << "a" << "";
}

void TestFiltryWprowadzania::klawiszGrida()
{
    QFETCH(QByteArray, rok);
    QFETCH(bool, dziesietne);
    QFETCH(QDate, zatwierdzono);
    QFETCH(QString, pole);
    QFETCH(QString, znak);
    QFETCH(QString, wynik);

    klasyfikacja::OtwarteSprawozdanie r;
    r.Okres(rok.constData(), "1");
    if (zatwierdzono.isValid())
        r.Zatwierdz(zatwierdzono);
    r.Wiersz(QStringLiteral("G"), QStringLiteral("021"), QStringLiteral("1"));
    filtry::Siatka s(r);
    QCOMPARE(s.Przepusc(pole, znak.at(0), dziesietne), wynik);
}

// A digit passes when every open dictionary contains it, and a closed one is not asked. So "3",
// missing from S_PARD4, is refused with both open but accepted once the incomes are closed.
void TestFiltryWprowadzania::czwartaCyfra_data()
{
    QTest::addColumn<bool>("dochody");     // S_PARD4 (0 1 2 8 9) open
    QTest::addColumn<bool>("wydatki");     // S_PARW4 (0-9 without 7) open
    QTest::addColumn<QString>("znak");
    QTest::addColumn<QString>("wynik");

    QTest::newRow("7 missing from both") << true << true << "7" << "";
    QTest::newRow("7 missing from the only open one") << false << true << "7" << "";
    QTest::newRow("3 must be in both") << true << true << "3" << "";
    QTest::newRow("3 with incomes closed") << false << true << "3" << "3";
    QTest::newRow("1 in both") << true << true << "1" << "1";
    // With nothing to check against, even "7" is let through.
    QTest::newRow("no dictionary open") << false << false << "7" << "7";
    // Letters are refused for this column before any dictionary matters, so closing both does not
    // admit them.
    QTest::newRow("a letter stays rejected") << false << false << "a" << "";
}

void TestFiltryWprowadzania::czwartaCyfra()
{
    QFETCH(bool, dochody);
    QFETCH(bool, wydatki);
    QFETCH(QString, znak);
    QFETCH(QString, wynik);

    klasyfikacja::OtwarteSprawozdanie r;
    // Closing the query is how a dictionary is taken out of the check.
    if (!dochody)
        r.m.rxqrS_ParD4->Close();
    if (!wydatki)
        r.m.rxqrS_ParW4->Close();
    r.Wiersz(QStringLiteral("M"), QStringLiteral("211"), QString());
    filtry::Siatka s(r);
    QCOMPARE(s.Przepusc(QStringLiteral("PAR4"), znak.at(0), true), wynik);
    // The look-ups did not move.
    if (dochody)
        QCOMPARE(r.m.rxqrS_ParD4->RecNo(), 1);
}

// Columns and rows are counted from 0, and three of the grid's four columns are visible, so column
// 2 is the last one Enter can reach.
void TestFiltryWprowadzania::enterPrzesuwa_data()
{
    QTest::addColumn<int>("wierszy");
    QTest::addColumn<int>("kolumna");
    QTest::addColumn<int>("wiersz");
    QTest::addColumn<int>("kolumnaPo");
    QTest::addColumn<int>("wierszPo");
    QTest::addColumn<bool>("nowyWiersz");
    QTest::addColumn<QString>("wpisane");   // typed into the cell before Enter

    QTest::newRow("to the next column") << 2 << 0 << 0 << 1 << 0 << false << "";
    QTest::newRow("typed amount, to the next column") << 2 << 1 << 0 << 2 << 0 << false << "12.5";
    QTest::newRow("last column: next row's first") << 2 << 2 << 0 << 0 << 1 << false << "";
    QTest::newRow("typed in the last column: next row's first") << 2 << 2 << 0 << 0 << 1 << false << "7";
    // From row 1, the last of two, Enter goes on to row 2, which does not exist yet and has to be
    // opened as an insert.
    QTest::newRow("last column of the last row: a new row") << 2 << 2 << 1 << 0 << 2 << true << "";
}

void TestFiltryWprowadzania::enterPrzesuwa()
{
    QFETCH(int, wierszy);
    QFETCH(int, kolumna);
    QFETCH(int, wiersz);
    QFETCH(int, kolumnaPo);
    QFETCH(int, wierszPo);
    QFETCH(bool, nowyWiersz);
    QFETCH(QString, wpisane);

    klasyfikacja::OtwarteSprawozdanie r;
    for (int i = 0; i < wierszy; ++i)
        r.Wiersz(QStringLiteral("G"), QStringLiteral("021"), QString::number(i));
    // A hidden trailing column does not count as the last one.
    filtry::Siatka s(r, {QStringLiteral("KOD"), QStringLiteral("R2"), QStringLiteral("R1"), QStringLiteral("PAR")});
    s.grid.setColumnVisible(3, false);
    // The same connection an entry form would make: the grid hands over each key by reference, so
    // the filter can replace or cancel it.
    s.grid.OnKeyPress = [](ui::DataGrid& g, QChar& ch) { FiltrujKlawiszGrida(&g, ch, true); };
    QVERIFY(QTest::qWaitForWindowExposed(&s.grid));
    // Record numbers start at 1 and the grid's rows at 0, hence the added one.
    r.tabela->SetRecNo(wiersz + 1);
    s.grid.setSelectedIndex(kolumna);
    s.grid.setFocus();
    // Fetched before the keys are sent, because Enter moves the selection and the typed value is
    // looked up later in the column that was left.
    db::Field* pole = s.grid.columnField(kolumna);
    // Each key goes where the user's would: the grid, then the editor the first character opened.
    const auto cel = [&s]() -> QWidget* { return QApplication::focusWidget() ? QApplication::focusWidget() : &s.grid; };
    // The target is worked out anew for each key, as the first character can open an editor that
    // then holds the focus.
    for (QChar z : wpisane)
        QTest::keyClick(cel(), z.toLatin1());
    QTest::keyClick(cel(), Qt::Key_Return);
    // Lets any queued part of the move finish before the position is read.
    QCoreApplication::processEvents();

    QCOMPARE(s.grid.selectedIndex(), kolumnaPo);
    QCOMPARE(s.grid.currentRow(), wierszPo);
    QCOMPARE(r.tabela->State() == db::DataSetState::Insert, nowyWiersz);
    QVERIFY(!s.grid.isEditing());
    // For "12.5" the field must hold 12.5, although the key "." was turned into ",". The record is
    // selected again first, since in the last-column case Enter has already gone to the next row.
    if (!wpisane.isEmpty()) {
        // The typed amount ("." as ",") reached its field of the row that was left.
        r.tabela->SetRecNo(wiersz + 1);
        QCOMPARE(pole->AsFloat(), wpisane.toDouble());
    }
}

void TestFiltryWprowadzania::innyNadawca()
{
    // Only the entry forms' grid is filtered; Enter elsewhere stays Enter.
    klasyfikacja::OtwarteSprawozdanie r;
    QLineEdit edycja;
    // One ordinary character and Enter, because the filter treats these two differently in a grid.
    for (QChar z : {QChar(u'a'), QChar(u'\r')}) {
        QChar k = z;
        FiltrujKlawiszGrida(&edycja, k, true);
        QCOMPARE(k, z);
    }
}

void TestFiltryWprowadzania::klawiszEdycji_data()
{
    QTest::addColumn<QString>("nazwa");
    QTest::addColumn<QByteArray>("rok");
    QTest::addColumn<bool>("dziesietne");
    QTest::addColumn<QString>("wpisane");
    QTest::addColumn<QString>("tekst");

    QTest::newRow("Ed_: decimals") << "Ed_Kwota" << QByteArray("11") << true << "12a.5" << "12,5";
    // Whole numbers drop the letter and both separators, so "1x2,3.4" is left as "1234"; with
    // decimals allowed, the row above keeps its point as a comma.
    QTest::newRow("Ed_: 2006 whole numbers") << "Ed_Kwota" << QByteArray("06") << false << "1x2,3.4" << "1234";
    QTest::newRow("Ed_: 2006 with decimals") << "Ed_Kwota" << QByteArray("06") << true << "7.25" << "7,25";
    // The object's name decides: without the "Ed_" prefix nothing is filtered, even in a
    // whole-number period.
    QTest::newRow("other editor") << "Uwagi" << QByteArray("06") << false << "a.b,c" << "a.b,c";
}

void TestFiltryWprowadzania::klawiszEdycji()
{
    QFETCH(QString, nazwa);
    QFETCH(QByteArray, rok);
    QFETCH(bool, dziesietne);
    QFETCH(QString, wpisane);
    QFETCH(QString, tekst);

    klasyfikacja::OtwarteSprawozdanie r;
    r.Okres(rok.constData(), "1");
    QWidget okno;
    auto* uklad = new QVBoxLayout(&okno);
    // A second "Ed_" editor under the same filter, which must stay empty: the typed keys belong to
    // the focused editor alone.
    auto* inna = new QLineEdit(&okno);
    inna->setObjectName(QStringLiteral("Ed_Inna"));
    auto* edycja = new QLineEdit(&okno);
    edycja->setObjectName(nazwa);
    uklad->addWidget(inna);
    uklad->addWidget(edycja);
    // The filter takes a function rather than a value. The flag is captured by copy, so it does
    // not depend on this scope's variable.
    ZainstalujFiltrKlawiszyEdycji(&okno, [dziesietne] { return dziesietne; });
    okno.show();
    // The window has to be on screen before the focus is set and the keys are sent.
    QVERIFY(QTest::qWaitForWindowExposed(&okno));
    edycja->setFocus();
    QCOMPARE(okno.focusWidget(), edycja);

    QTest::keyClicks(edycja, wpisane);
    QCOMPARE(edycja->text(), tekst);
    QCOMPARE(inna->text(), QString());
}

void TestFiltryWprowadzania::zakres_data()
{
    QTest::addColumn<int>("zakres");
    QTest::addColumn<double>("min");
    QTest::addColumn<double>("max");

    // Mode 1 replaces the form's limits with this wide symmetric range, mode 0 keeps them, and
    // mode -1 removes them.
    QTest::newRow("1: just under 10^18") << 1 << -9.999999999999999E17 << 9.999999999999999E17;
    QTest::newRow("0: the form's own") << 0 << -50.0 << 100.0;
    // Both limits at 0 mean no range at all, not "only zero allowed": the test then assigns 500
    // successfully.
    QTest::newRow("-1: none") << -1 << 0.0 << 0.0;
}

void TestFiltryWprowadzania::zakres()
{
    QFETCH(int, zakres);
    QFETCH(double, min);
    QFETCH(double, max);

    klasyfikacja::OtwarteSprawozdanie r;
    // The starting limits differ from what modes 1 and -1 leave behind, so the checks show whether
    // they were really replaced or kept.
    db::Field& r1 = r.tabela->FieldByName(QStringLiteral("R1"));
    r1.SetMinValue(-50);
    r1.SetMaxValue(100);
    UstawFormatyPol(r.tabela, true, zakres, false);
    QCOMPARE(r1.MinValue(), min);
    QCOMPARE(r1.MaxValue(), max);

    // The range is what an assignment meets: 500 passes only where the form's range went away.
    r.Wiersz(QStringLiteral("G"), QStringLiteral("021"), QStringLiteral("1"));
    r.tabela->Edit();
    bool przyjete = true;
    try {
        // A value outside the range is refused with an exception. With limits of -50 and 100 this
        // happens to 500, and the field then reads 100.
        r1.SetAsFloat(500);
    } catch (const std::exception&) {
        przyjete = false;
    }
    QCOMPARE(przyjete, zakres != 0);
    QCOMPARE(r1.AsFloat(), przyjete ? 500.0 : 100.0);
}

void TestFiltryWprowadzania::formaty_data()
{
    QTest::addColumn<QByteArray>("rok");
    QTest::addColumn<bool>("dziesietne");
    QTest::addColumn<bool>("kontrola");
    QTest::addColumn<QString>("wyswietlanie");
    QTest::addColumn<QString>("edycja");
    QTest::addColumn<bool>("odmowa");   // "12,345" refused by the amount check

    const QString kwota = QStringLiteral("### ### ### ### ### ##0.00###");
    const QString calkowita = QStringLiteral("### ### ### ### ### ##0");
    QTest::newRow("decimals with the check") << QByteArray("11") << true << true << kwota << "#0.00###" << true;
    QTest::newRow("decimals without the check") << QByteArray("11") << true << false << kwota << "#0.00###" << false;
    // The period overrides the caller: decimals are not asked for, yet 2011 gets the decimal
    // formats and the amount check.
    QTest::newRow("2011 gives decimals") << QByteArray("11") << false << true << kwota << "#0.00###" << true;
    // The check is requested but not attached, because a whole-number period has no decimals to
    // check.
    QTest::newRow("2006 whole numbers: no check") << QByteArray("06") << false << true << calkowita << "#0" << false;
}

void TestFiltryWprowadzania::formaty()
{
    QFETCH(QByteArray, rok);
    QFETCH(bool, dziesietne);
    QFETCH(bool, kontrola);
    QFETCH(QString, wyswietlanie);
    QFETCH(QString, edycja);
    QFETCH(bool, odmowa);

    klasyfikacja::OtwarteSprawozdanie r;
    ScriptedResponder odp;
    // A guard for the global module: a failing QCOMPARE or QVERIFY returns from the function, and
    // the destructor still frees it.
    struct ModulInp {
        ModulInp() { UtworzModulInp(); }
        ~ModulInp() { ZwolnijModulInp(); }
    } inp;
    QVERIFY(dtmInpQV);
    // The check also depends on this switch of the global module, so it is turned on for every
    // row; what varies is whether UstawFormatyPol was asked to attach the check.
    dtmInpQV->SprawdzajKwoty = true;
    r.Okres(rok.constData(), "1");
    db::Field& data = r.tabela->FieldByName(QStringLiteral("DATA"));
    // Set beforehand so that the empty mask expected below proves it was removed, and not that
    // there never was one.
    data.SetEditMask(QStringLiteral("!9999-99-99;1;_"));
    UstawFormatyPol(r.tabela, dziesietne, 0, kontrola);

    db::Field& r1 = r.tabela->FieldByName(QStringLiteral("R1"));
    QCOMPARE(r1.DisplayFormat(), wyswietlanie);
    QCOMPARE(r1.EditFormat(), edycja);
    QCOMPARE(data.DisplayFormat(), QStringLiteral("yyyy-mm-dd"));
    QCOMPARE(data.EditMask(), QString());
    // A column that is neither an amount nor a date gets no format.
    QCOMPARE(r.tabela->FieldByName(QStringLiteral("PAR")).DisplayFormat(), QString());

    r.Wiersz(QStringLiteral("G"), QStringLiteral("021"), QStringLiteral("1"), 5);
    r.tabela->Edit();
    bool odmowiono = false;
    try {
        // Set as text, the way a typed value arrives. The display format itself allows up to five
        // decimals, so only the amount check can refuse the three in "12,345".
        r1.SetText(QStringLiteral("12,345"));
    } catch (const EAbort&) {
        odmowiono = true;
    }
    QCOMPARE(odmowiono, odmowa);
    // A refusal leaves the row's earlier amount of 5 in place, and the user sees exactly one
    // message.
    QCOMPARE(r1.AsFloat(), odmowa ? 5.0 : 12.345);
    QCOMPARE(odp.count(), odmowa ? 1 : 0);
}

TERAVO_TEST_MAIN(TestFiltryWprowadzania, Widgets);
#include "tst_entry_filters.moc"
