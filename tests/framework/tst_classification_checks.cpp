// The classification checks of the Rb-3x grids over the report module's real look-ups of the
// period: the column check with its padding, replacement and combo; the before-post check of a row;
// the completeness, paragraph and doubled-paragraph checks; the whole-report check; the paragraph
// stored for a code and the grid found for a table.

#include "TestMain.h"
#include "KlasyfikacjaFixture.h"
#include "ScriptedResponder.h"

#include "framework/entry/uKontrolaKlasyfikacji.h"

#include "core/errors/Wyjatki.h"
#include "core/ui/fmCzekajObliczenia.h"
#include "platform/db/datasets/SqlQuery.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/LookupList.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>

namespace kontrola {

// The column, single-row and whole-report checks below all expect this one text. The before-post
// check has its own longer message.
const QString kBrak = QStringLiteral("Nie ma takiej podziałki klasyfikacyjnej.");

// The fixture's table in a grid of the classification columns, with the look-up combo beside it.
struct Okno {
    // The report comes first because the constructor hands its data source to the grid. Members
    // are destroyed in reverse order, so the window, which deletes the grid and combo as its
    // children, goes before the data source they point to.
    klasyfikacja::OtwarteSprawozdanie r;
    ScriptedResponder odp;
    QWidget okno;
    ui::DataGrid* grid = new ui::DataGrid(&okno);
    ui::LookupList* combo = new ui::LookupList(&okno);

    // The report type reaches both the fixture and the grid's name, so an Okno made for RB34 holds
    // a grid called GridRB34.
    explicit Okno(const QString& typ = QStringLiteral("RB30")) : r(typ)
    {
        // The name matters: gridTabeli expects a table called TblRB30 to lead to the grid called
        // GridRB30.
        grid->setObjectName(QStringLiteral("Grid") + typ);
        grid->setDataSource(r.zrodlo);
        QList<ui::GridColumn> kolumny;
        // The order counts for the before-post cases: KOD is column 0 and DZIAL column 1, the
        // first and second columns their names speak of.
        for (const char* p : {"KOD", "DZIAL", "ROZDZIAL", "PAR", "PAR4", "R1", "R2"})
            {
            ui::GridColumn c;
            c.fieldName = QString::fromLatin1(p);
            kolumny << c;
        }
        grid->setColumns(kolumny);
        grid->setOptions(ui::GridOption::Editing | ui::GridOption::Titles);
        grid->setGeometry(0, 0, 700, 300);
        // Starts hidden, so that a visible combo later proves that the check itself showed it.
        combo->hide();
        okno.resize(700, 400);
        // A child widget counts as visible in Qt only while its window is shown, so without this
        // call isVisible() on the combo would stay false.
        okno.show();
    }
    // Reads the table's current row, so a test has to position the table first.
    QString Pole(const char* nazwa) const { return r.tabela->FieldByName(QString::fromLatin1(nazwa)).AsString(); }
    // Gives the message texts in the order they were asked. Comparing the whole list checks the
    // number of boxes as well as their wording: a second box or a missing one fails the test.
    QStringList Komunikaty() const
    {
        QStringList t;
        for (const ZapytanieKomunikatu& z : odp.asked())
            t << z.tekst;
        return t;
    }
};

// Rows of KOD, PAR, PAR4.
using Wiersze = QList<QStringList>;

} // namespace kontrola

// Qt Test runs a slot once for each row of its _data partner. Every run builds its own Okno, so
// rows, messages and cursor position do not carry over from one case to the next.
class TestKontrolaKlasyfikacji : public QObject {
    Q_OBJECT

private slots:
    void kolumna_data();
    void kolumna();
    void opuszczenieKolumny();
    void przedZapisem_data();
    void przedZapisem();
    void kompletnosc_data();
    void kompletnosc();
    void paragrafWiersza_data();
    void paragrafWiersza();
    void powtorzone_data();
    void powtorzone();
    void powtorzonyZapisujeEdycje();
    void sprawozdanie_data();
    void sprawozdanie();
    void parDlaKodu_data();
    void parDlaKodu();
    void gridTabeli();
};

// The column "lista" is both the expected return value and the expected state of the drop-down.
// "wymus" asks for the list even when the code is right, and "kod" is what the field must hold
// afterwards, whether padded, replaced or left alone.
void TestKontrolaKlasyfikacji::kolumna_data()
{
    QTest::addColumn<QString>("pole");
    QTest::addColumn<QString>("strona");
    QTest::addColumn<QString>("dzial");
    QTest::addColumn<QString>("wpisany");
    QTest::addColumn<bool>("wymus");
    QTest::addColumn<QString>("kod");
    QTest::addColumn<bool>("lista");
    QTest::addColumn<QString>("komunikat");

    using kontrola::kBrak;
    // Padding goes to the width of the column's codes: 21 becomes 021 here, and further down
    // section 10 becomes 010 and chapter 1001 becomes 01001.
    QTest::newRow("PAR 21 becomes 021") << "PAR" << "D" << "801" << "21" << false << "021" << false << "";
    QTest::newRow("PAR valid, Wymus") << "PAR" << "D" << "801" << "021" << true << "021" << true << "";
    // A code that is not in the look-up is overwritten with the first one there, 001 for incomes,
    // and the list opens after the message.
    QTest::newRow("PAR missing: the first code") << "PAR" << "D" << "801" << "999" << false << "001" << true << kBrak;
    // An empty field gets the same replacement and list as a wrong code but no message, since
    // nothing wrong was typed. The empty side is expected to use the income look-up.
    QTest::newRow("PAR empty: the first code, no message") << "PAR" << "" << "801" << "" << false << "001" << true << "";
    QTest::newRow("PAR too long") << "PAR" << "D" << "801" << "0211" << false << "001" << true << kBrak;
    // The side decides the look-up: 21 is good for incomes as 021, but among expenditures it is
    // not found and the first code there, 200, takes its place.
    QTest::newRow("PAR 21 is no expenditure") << "PAR" << "W" << "801" << "21" << false << "200" << true << kBrak;
    QTest::newRow("DZIAL 10 becomes 010") << "DZIAL" << "D" << "" << "10" << false << "010" << false << "";
    QTest::newRow("ROZDZIAL of its section") << "ROZDZIAL" << "D" << "010" << "1001" << false << "01001" << false << "";
    // Chapters are limited to the row's section. 75621 does not belong to 010, so the first
    // chapter of 010 replaces it.
    QTest::newRow("ROZDZIAL of another section") << "ROZDZIAL" << "D" << "010" << "75621" << false << "01001" << true << kBrak;
    QTest::newRow("PAR4 3 of expenditures") << "PAR4" << "W" << "801" << "3" << false << "3" << false << "";
    QTest::newRow("PAR4 3 is no income digit") << "PAR4" << "D" << "801" << "3" << false << "0" << true << kBrak;
    QTest::newRow("PAR4 7 of expenditures") << "PAR4" << "W" << "801" << "7" << false << "0" << true << kBrak;
    // A column outside the classification is left alone even when the list is forced: the value
    // stays 5 and the result is false.
    QTest::newRow("other column") << "R1" << "D" << "801" << "5" << true << "5" << false << "";
}

void TestKontrolaKlasyfikacji::kolumna()
{
    QFETCH(QString, pole);
    QFETCH(QString, strona);
    QFETCH(QString, dzial);
    QFETCH(QString, wpisany);
    QFETCH(bool, wymus);
    QFETCH(QString, kod);
    QFETCH(bool, lista);
    QFETCH(QString, komunikat);

    kontrola::Okno o;
    o.r.Wiersz(QStringLiteral("G"), QString(), QString());
    // The row stays in edit while the check runs, as it would while the user types. The typed
    // values are set on the fields directly and are not posted.
    o.r.tabela->Edit();
    o.r.tabela->FieldByName(QStringLiteral("DZIAL")).SetAsString(dzial);
    o.r.tabela->FieldByName(pole).SetAsString(wpisany);
    // The check gets no field name. It has to take the column from the grid's selection, so this
    // must come before the call.
    o.grid->setSelectedIndex(o.grid->columnOfField(pole));
    // A known value is set here so that the comparison after the call shows whether the check gave
    // the module's mode back.
    o.r.m.TrybPowtorzen = 1;

    QCOMPARE(SprawdzKlasyfikacjeKolumny(o.grid, o.combo, wymus, strona), lista);
    QCOMPARE(o.r.tabela->FieldByName(pole).AsString(), kod);
    QCOMPARE(o.Komunikaty(), komunikat.isEmpty() ? QStringList() : QStringList{komunikat});
    QCOMPARE(o.r.m.TrybPowtorzen, short(1));
    QCOMPARE(o.combo->isDroppedDown(), lista);
    if (lista) {
        QVERIFY(o.combo->isVisible());
        QCOMPARE(o.combo->dataField(), pole);
        QCOMPARE(o.combo->keyField(), pole);
        // The list shows the code beside its name, for example "PAR;NAZWA" for the paragraph
        // column.
        QCOMPARE(o.combo->displayFields(), pole + QStringLiteral(";NAZWA"));
        QCOMPARE(o.combo->dataSource(), o.r.zrodlo);
        QVERIFY(o.combo->listSource());
        db::DataSet* slownik = o.combo->listSource()->dataSet();
        QVERIFY(slownik);
        // Dropped down on the row's code.
        QCOMPARE(o.combo->text(), kod);
        // The combo's list: the period's look-up of the column's side.
        const QString wlasciwy = pole == QLatin1String("PAR")        ? (strona == QLatin1String("W") ? "rxqrS_ParW" : "rxqrS_ParD")
                                 : pole == QLatin1String("PAR4")     ? (strona == QLatin1String("W") ? "rxqrS_ParW4" : "rxqrS_ParD4")
                                 : pole == QLatin1String("ROZDZIAL") ? "rxqrS_Rozdz"
                                                                     : "rxqrS_Dzial";
        // The look-up is recognised by its data set's name. Paragraphs and fourth digits have one
        // for each side, while sections and chapters share theirs between incomes and
        // expenditures.
        QCOMPARE(slownik->Name(), wlasciwy);
    }
}

void TestKontrolaKlasyfikacji::opuszczenieKolumny()
{
    // Typed into the grid and left: the code reaches the field padded; a wrong one opens the combo
    // on the first code, and the cursor stays for the user to choose.
    kontrola::Okno o;
    o.r.Wiersz(QStringLiteral("G"), QStringLiteral("021"), QStringLiteral("1"));
    bool lista = false;
    // The handler is wired as a form would do it, and the result is kept because the grid's event
    // has no way to return it to the test.
    o.grid->OnColExit = [&](ui::DataGrid& g) { lista = SprawdzKlasyfikacjeKolumny(&g, o.combo, false, QStringLiteral("D")); };
    QVERIFY(QTest::qWaitForWindowExposed(&o.okno));
    const int par = o.grid->columnOfField(QStringLiteral("PAR"));
    o.grid->setSelectedIndex(par);
    // The text goes into the grid's editor, not into the field. Only moving to the next column
    // sends it on and fires OnColExit.
    o.grid->setEditText(QStringLiteral("21"));
    o.grid->setSelectedIndex(par + 1);
    QCOMPARE(o.Pole("PAR"), QStringLiteral("021"));
    QVERIFY(!lista);
    QVERIFY(o.odp.asked().isEmpty());

    // The second round goes back to the same column. The message list was empty up to here, so the
    // single text expected at the end comes from this round.
    o.grid->setSelectedIndex(par);
    o.grid->setEditText(QStringLiteral("999"));
    o.grid->setSelectedIndex(par + 1);
    QCOMPARE(o.Pole("PAR"), QStringLiteral("001"));
    QVERIFY(lista);
    QVERIFY(o.combo->isDroppedDown());
    QCOMPARE(o.Komunikaty(), QStringList{kontrola::kBrak});
}

// Three outcomes are told apart: saved, refused with the insert cancelled ("anulowany"), and
// refused with the row left open for correction. "polePo" is the column the grid must stand on
// afterwards.
void TestKontrolaKlasyfikacji::przedZapisem_data()
{
    QTest::addColumn<bool>("wydatki");
    QTest::addColumn<QByteArray>("rok");
    QTest::addColumn<bool>("nowy");
    QTest::addColumn<QString>("pole");       // the grid's column while posting
    QTest::addColumn<QString>("par");
    QTest::addColumn<QString>("par4");
    QTest::addColumn<bool>("zapisany");
    QTest::addColumn<bool>("anulowany");
    QTest::addColumn<QString>("polePo");
    QTest::addColumn<bool>("komunikat");

    QTest::newRow("valid income row") << false << QByteArray("11") << true << "R1" << "021" << "1" << true << false << "R1" << false;
    QTest::newRow("valid expenditure row") << true << QByteArray("11") << false << "R1" << "211" << "3" << true << false << "R1" << false;
    // The year decides whether an income row may lack its fourth digit: in 2003 it is saved
    // without one. The next case shows that an expenditure row of the same year is refused.
    QTest::newRow("2003 income needs no fourth digit") << false << QByteArray("03") << true << "PAR4" << "021" << "" << true << false << "PAR4" << false;
    QTest::newRow("2003 expenditure needs it") << true << QByteArray("03") << false << "PAR4" << "211" << "" << false << false << "PAR4" << false;
    // A missing part is refused without a message. A new row without a paragraph is dropped
    // altogether, whereas the existing row in the next case stays in edit.
    QTest::newRow("insert without PAR is cancelled") << false << QByteArray("11") << true << "R1" << "" << "1" << false << true << "R1" << false;
    QTest::newRow("edit without PAR4 stays") << false << QByteArray("11") << false << "R1" << "021" << "" << false << false << "R1" << false;
    // A wrong code gives the message, and a cursor beyond the second column is sent back to KOD,
    // here from R1.
    QTest::newRow("wrong PAR beyond the second column") << false << QByteArray("11") << false << "R1" << "999" << "1" << false << false << "KOD" << true;
    // From the second column the message appears too, but the cursor stays where it was.
    QTest::newRow("wrong PAR4 in the second column") << true << QByteArray("11") << true << "DZIAL" << "211" << "7" << false << false << "DZIAL" << true;
    QTest::newRow("wrong PAR4 of incomes") << false << QByteArray("11") << false << "PAR" << "021" << "3" << false << false << "KOD" << true;
    // With the cursor on the first column the code is not held up: 999 is posted without a
    // message.
    QTest::newRow("wrong PAR from the first column goes on") << false << QByteArray("11") << false << "KOD" << "999" << "1" << true << false << "KOD" << false;
}

void TestKontrolaKlasyfikacji::przedZapisem()
{
    QFETCH(bool, wydatki);
    QFETCH(QByteArray, rok);
    QFETCH(bool, nowy);
    QFETCH(QString, pole);
    QFETCH(QString, par);
    QFETCH(QString, par4);
    QFETCH(bool, zapisany);
    QFETCH(bool, anulowany);
    QFETCH(QString, polePo);
    QFETCH(bool, komunikat);

    kontrola::Okno o;
    // The period is set before any row is added, because the rules on the fourth digit depend on
    // the year.
    o.r.Okres(rok.constData(), "1");
    o.r.Wiersz(QStringLiteral("G"), QStringLiteral("021"), QStringLiteral("1"));
    // Hooked up after the fixture's row is in, so that only the Post below goes through the check.
    o.r.tabela->BeforePost = [&](db::DataSet& ds) { SprawdzPozycjePrzedZapisem(&ds, wydatki, o.grid); };
    o.grid->setSelectedIndex(o.grid->columnOfField(pole));
    if (nowy)
        o.r.tabela->Append();
    else
        o.r.tabela->Edit();
    // The code follows the side under test: M for expenditures, G for incomes.
    o.r.tabela->FieldByName(QStringLiteral("KOD")).SetAsString(wydatki ? QStringLiteral("M") : QStringLiteral("G"));
    o.r.tabela->FieldByName(QStringLiteral("PAR")).SetAsString(par);
    o.r.tabela->FieldByName(QStringLiteral("PAR4")).SetAsString(par4);
    o.r.tabela->FieldByName(QStringLiteral("R1")).SetAsFloat(7);
    // R2 is left null on purpose. After a successful post it must read 0, which shows that the
    // check fills in empty amounts.
    o.r.tabela->FieldByName(QStringLiteral("R2")).Clear();

    bool porzucony = false;
    // A refusal reaches the caller as EAbort thrown out of Post, so the exception is an expected
    // result here and not a failure.
    try {
        o.r.tabela->Post();
    } catch (const EAbort&) {
        porzucony = true;
    }
    QCOMPARE(!porzucony, zapisany);
    // A saved or cancelled row leaves the table in browse. A row refused but kept must still be in
    // edit or insert.
    QCOMPARE(o.r.tabela->State() == db::DataSetState::Browse, zapisany || anulowany);
    // The fixture's row is already there, so only a saved insert makes two. A cancelled one must
    // leave no trace.
    QCOMPARE(o.r.tabela->RecordCount(), nowy && zapisany ? 2 : 1);
    if (zapisany)
        QCOMPARE(o.r.tabela->FieldByName(QStringLiteral("R2")).Value(), QVariant(0.0));
    QCOMPARE(o.Komunikaty(), komunikat ? QStringList{QStringLiteral("Niepełne dane\r\n- błędna podziałka klasyfikacyjna -\r\npopraw")}
                                       : QStringList());
    QCOMPARE(o.grid->selectedIndex(), o.grid->columnOfField(polePo));
}

void TestKontrolaKlasyfikacji::kompletnosc_data()
{
    QTest::addColumn<QByteArray>("rok");
    QTest::addColumn<kontrola::Wiersze>("wiersze");
    QTest::addColumn<QString>("komunikat");

    // The first row is complete and the gap is in the second, so the check has to walk the table
    // to find it and name the right code.
    const kontrola::Wiersze g{{"M", "211", "1"}, {"G", "021", ""}};
    QTest::newRow("G without a fourth digit before 2004") << QByteArray("03") << g << "";
    // Years 03 and 04 sit on either side of the change: the same rows pass in the first and fail
    // in the second.
    QTest::newRow("G without a fourth digit from 2004") << QByteArray("04") << g << "Uzupełnij paragraf dla kodu G.";
    // Code M needs the digit in the earlier year too, so the exemption is for G and not for the
    // year as a whole.
    QTest::newRow("M needs it always") << QByteArray("03") << kontrola::Wiersze{{"M", "211", ""}} << "Uzupełnij paragraf dla kodu M.";
    QTest::newRow("code without a paragraph") << QByteArray("03") << kontrola::Wiersze{{"G", "", ""}} << "Uzupełnij paragraf dla kodu G.";
    QTest::newRow("rows without a code are not checked") << QByteArray("11") << kontrola::Wiersze{{"", "", ""}} << "";
    // A paragraph of one blank counts as filled in, so the test for emptiness must not trim the
    // text first.
    QTest::newRow("a total row's single blank is a paragraph") << QByteArray("11") << kontrola::Wiersze{{"X", " ", "0"}} << "";
}

void TestKontrolaKlasyfikacji::kompletnosc()
{
    QFETCH(QByteArray, rok);
    QFETCH(kontrola::Wiersze, wiersze);
    QFETCH(QString, komunikat);

    kontrola::Okno o;
    o.r.Okres(rok.constData(), "1");
    for (const QStringList& w : wiersze)
        o.r.Wiersz(w[0], w[1], w[2]);
    // True means that a gap was found and reported, which is the reverse of SprawdzSprawozdanie,
    // where true means that the report passed.
    QCOMPARE(SprawdzKompletnoscParagrafow(QStringLiteral("RB30"), o.r.tabela), !komunikat.isEmpty());
    QCOMPARE(o.Komunikaty(), komunikat.isEmpty() ? QStringList() : QStringList{komunikat});
}

void TestKontrolaKlasyfikacji::paragrafWiersza_data()
{
    QTest::addColumn<QString>("kod");
    QTest::addColumn<QString>("par");
    QTest::addColumn<QString>("par4");
    QTest::addColumn<QString>("komunikat");

    using kontrola::kBrak;
    // Passes without a fourth digit: for G this check looks at the paragraph only and leaves the
    // missing digit to the completeness check.
    QTest::newRow("G income paragraph") << "G" << "021" << "" << "";
    QTest::newRow("G unknown paragraph") << "G" << "999" << "" << kBrak;
    // The paragraph is looked up on the side of the row's code, so an expenditure paragraph is
    // unknown for G, just as the income paragraph 021 is for M below.
    QTest::newRow("G expenditure paragraph") << "G" << "401" << "" << kBrak;
    QTest::newRow("empty paragraph") << "G" << "" << "" << "Pusty paragraf!";
    QTest::newRow("M complete") << "M" << "211" << "1" << "";
    // A missing digit and an unknown one are told apart: the first has its own text, the second
    // gives the common message.
    QTest::newRow("M without its fourth digit") << "M" << "211" << "" << "Pusta 4 cyfra paragrafu!";
    QTest::newRow("M unknown fourth digit") << "M" << "211" << "7" << kBrak;
    QTest::newRow("M income paragraph") << "M" << "021" << "1" << kBrak;
    // Codes other than G and M are not looked up, so even 999 passes.
    QTest::newRow("other code") << "X" << "999" << "" << "";
}

void TestKontrolaKlasyfikacji::paragrafWiersza()
{
    QFETCH(QString, kod);
    QFETCH(QString, par);
    QFETCH(QString, par4);
    QFETCH(QString, komunikat);

    kontrola::Okno o;
    o.r.Wiersz(kod, par, par4);
    // As in the completeness check, true stands for a fault that was reported.
    QCOMPARE(SprawdzParagrafWiersza(QStringLiteral("RB30"), o.r.tabela), !komunikat.isEmpty());
    QCOMPARE(o.Komunikaty(), komunikat.isEmpty() ? QStringList() : QStringList{komunikat});
}

void TestKontrolaKlasyfikacji::powtorzone_data()
{
    QTest::addColumn<QString>("typ");
    QTest::addColumn<QByteArray>("rok");
    QTest::addColumn<kontrola::Wiersze>("wiersze");
    QTest::addColumn<QString>("komunikat");
    QTest::addColumn<int>("pozycja");   // RecNo afterwards

    // The two equal rows have another between them, so comparing neighbours alone would miss the
    // repeat. The message joins paragraph and digit, 211 and 1, into 2111, and the table must stop
    // on row 3, the second of the pair.
    const kontrola::Wiersze dwaM{{"M", "211", "1"}, {"G", "021", "1"}, {"M", "211", "1"}};
    QTest::newRow("two M 211/1") << "RB30" << QByteArray("11") << dwaM << "Paragraf 2111 dla kodu M jest wprowadzony dwukrotnie." << 3;
    QTest::newRow("allowed in RB34") << "RB34" << QByteArray("11") << dwaM << "" << 1;
    // Rows repeat each other only when code, paragraph and fourth digit all agree. This case
    // changes the digit and the next one the code.
    QTest::newRow("other fourth digit") << "RB30" << QByteArray("11")
                                        << kontrola::Wiersze{{"M", "211", "1"}, {"M", "211", "2"}} << "" << 1;
    QTest::newRow("same paragraph, other code") << "RB30" << QByteArray("11")
                                                << kontrola::Wiersze{{"M", "211", "1"}, {"G", "211", "1"}} << "" << 1;
    // Without the digit a code that needs one is left to the completeness check.
    QTest::newRow("G without digits from 2004") << "RB30" << QByteArray("11")
                                                << kontrola::Wiersze{{"G", "021", ""}, {"G", "021", ""}} << "" << 1;
    // Before 2004 G may go without the digit, so two empty ones do count as a repeat, and the
    // message shows the bare 021.
    QTest::newRow("G without digits before 2004") << "RB30" << QByteArray("03")
                                                  << kontrola::Wiersze{{"G", "021", ""}, {"G", "021", ""}}
                                                  << "Paragraf 021 dla kodu G jest wprowadzony dwukrotnie." << 2;
}

void TestKontrolaKlasyfikacji::powtorzone()
{
    QFETCH(QString, typ);
    QFETCH(QByteArray, rok);
    QFETCH(kontrola::Wiersze, wiersze);
    QFETCH(QString, komunikat);
    QFETCH(int, pozycja);

    kontrola::Okno o;
    o.r.Okres(rok.constData(), "1");
    for (const QStringList& w : wiersze)
        o.r.Wiersz(w[0], w[1], w[2]);
    o.r.tabela->First();
    QCOMPARE(SprawdzPowtorzoneParagrafy(typ, o.r.tabela), !komunikat.isEmpty());
    QCOMPARE(o.Komunikaty(), komunikat.isEmpty() ? QStringList() : QStringList{komunikat});
    // The position is compared only when a repeat was found. For the other cases "pozycja" is just
    // a filler, and the return to the old row is tested in powtorzonyZapisujeEdycje.
    if (!komunikat.isEmpty())
        QCOMPARE(o.r.tabela->RecNo(), pozycja);
}

void TestKontrolaKlasyfikacji::powtorzonyZapisujeEdycje()
{
    // The row being typed counts: it is posted first, and the table stays on the repeat.
    kontrola::Okno o;
    o.r.Wiersz(QStringLiteral("M"), QStringLiteral("211"), QStringLiteral("1"));
    o.r.Wiersz(QStringLiteral("G"), QStringLiteral("021"), QStringLiteral("1"));
    o.r.tabela->First();
    // The third row is still being inserted when the check is called. It repeats the first row, so
    // the repeat can be found only if the open row is taken into account.
    o.r.tabela->Append();
    o.r.tabela->FieldByName(QStringLiteral("KOD")).SetAsString(QStringLiteral("M"));
    o.r.tabela->FieldByName(QStringLiteral("PAR")).SetAsString(QStringLiteral("211"));
    o.r.tabela->FieldByName(QStringLiteral("PAR4")).SetAsString(QStringLiteral("1"));
    QVERIFY(CzyParagrafPowtorzony(o.r.tabela, QStringLiteral("M"), QStringLiteral("211"), QStringLiteral("1")));
    QCOMPARE(o.r.tabela->State(), db::DataSetState::Browse);
    QCOMPARE(o.r.tabela->RecordCount(), 3);
    QCOMPARE(o.r.tabela->RecNo(), 3);

    // No repeat: the position comes back.
    o.r.tabela->SetRecNo(2);
    // G 021/1 occurs once. The row that holds the values must not be taken for a repeat of itself.
    QVERIFY(!CzyParagrafPowtorzony(o.r.tabela, QStringLiteral("G"), QStringLiteral("021"), QStringLiteral("1")));
    QCOMPARE(o.r.tabela->RecNo(), 2);
    // Controls switched off during the search have to be switched on again, or the grid would stop
    // following the table.
    QVERIFY(!o.r.tabela->ControlsDisabled());
}

void TestKontrolaKlasyfikacji::sprawozdanie_data()
{
    QTest::addColumn<QString>("typ");
    QTest::addColumn<kontrola::Wiersze>("wiersze");
    QTest::addColumn<bool>("wEdycji");
    QTest::addColumn<double>("kwota");
    QTest::addColumn<bool>("wynik");
    QTest::addColumn<QString>("komunikat");

    // M 211 occurs twice but with digits 1 and 2, so this set is valid. The next set has digit 1
    // both times.
    const kontrola::Wiersze poprawne{{"M", "211", "1"}, {"G", "021", "1"}, {"M", "211", "2"}};
    const kontrola::Wiersze podwojne{{"M", "211", "1"}, {"G", "021", "1"}, {"M", "211", "1"}};
    QTest::newRow("valid") << "RB30" << poprawne << false << 10.0 << true << "";
    // The rows are valid here, so the open edit alone makes the report fail.
    QTest::newRow("a row still in edit") << "RB30" << poprawne << true << 10.0 << false << "Zakończ edycję sprawozdania.";
    QTest::newRow("incomplete") << "RB30" << kontrola::Wiersze{{"G", "021", "1"}, {"M", "211", ""}} << false << 10.0 << false
                                << "Uzupełnij paragraf dla kodu M.";
    QTest::newRow("unknown paragraph") << "RB30" << kontrola::Wiersze{{"G", "999", "1"}} << false << 10.0 << false << kontrola::kBrak;
    QTest::newRow("doubled") << "RB30" << podwojne << false << 10.0 << false << "Paragraf 2111 dla kodu M jest wprowadzony dwukrotnie.";
    QTest::newRow("doubled in RB34") << "RB34" << podwojne << false << 10.0 << true << "";
    // The doubled rows pass when all amounts are 0: a report without amounts is not put through
    // the paragraph checks.
    QTest::newRow("without amounts") << "RB30" << podwojne << false << 0.0 << true << "";
    // The edit is not posted behind the clerk's back by the empty-report test.
    QTest::newRow("without amounts, in edit") << "RB30" << podwojne << true << 0.0 << false << "Zakończ edycję sprawozdania.";
    // For type D the same doubled rows pass although they carry amounts. Only an open edit stops
    // such a report.
    QTest::newRow("D: only the editing test") << "D" << podwojne << false << 10.0 << true << "";
    QTest::newRow("D in edit") << "D" << podwojne << true << 10.0 << false << "Zakończ edycję sprawozdania.";
}

void TestKontrolaKlasyfikacji::sprawozdanie()
{
    QFETCH(QString, typ);
    QFETCH(kontrola::Wiersze, wiersze);
    QFETCH(bool, wEdycji);
    QFETCH(double, kwota);
    QFETCH(bool, wynik);
    QFETCH(QString, komunikat);

    kontrola::Okno o(typ);
    for (const QStringList& w : wiersze)
        o.r.Wiersz(w[0], w[1], w[2], kwota);
    o.r.tabela->SetRecNo(2);
    // Read back instead of assumed to be 2, because the "unknown paragraph" case has a single row.
    const int pozycja = o.r.tabela->RecNo();
    if (wEdycji)
        o.r.tabela->Edit();

    // True means that the report may go on. Each case that expects false also expects exactly one
    // message, so the checks must stop at the first fault.
    QCOMPARE(SprawdzSprawozdanie(&o.okno), wynik);
    QCOMPARE(o.Komunikaty(), komunikat.isEmpty() ? QStringList() : QStringList{komunikat});
    // The position, the display, the cursor and the calculations window are given back.
    QCOMPARE(o.r.tabela->RecNo(), pozycja);
    // The check may neither post nor cancel the user's edit: a row open before the call must still
    // be open after it.
    QCOMPARE(o.r.tabela->State() != db::DataSetState::Browse, wEdycji);
    QVERIFY(!o.r.tabela->ControlsDisabled());
    // Qt stacks override cursors, and a null result means that each one set has been restored, on
    // the failing paths as well.
    QVERIFY(!QApplication::overrideCursor());
    // The calculations window may not have been created at all. If it exists, no text may be left
    // in it.
    QVERIFY(!frmCzekajObliczenia() || frmCzekajObliczenia()->Teksty.isEmpty());
}

void TestKontrolaKlasyfikacji::parDlaKodu_data()
{
    QTest::addColumn<QString>("tekst");
    QTest::addColumn<QString>("kod");
    QTest::addColumn<bool>("tylkoDoOdczytu");
    QTest::addColumn<QString>("parM");

    // Blanks around the number are dropped before it is stored: " 215 " must end up as 215.
    QTest::newRow("a number for M") << " 215 " << "M" << false << "215";
    // In this case and the two after it M keeps its 211: the text is not a number, the code has no
    // row, or the table cannot be edited.
    QTest::newRow("not a number") << "21a" << "M" << false << "211";
    QTest::newRow("no row of the code") << "215" << "Z" << false << "211";
    QTest::newRow("read-only table") << "215" << "M" << true << "211";
}

void TestKontrolaKlasyfikacji::parDlaKodu()
{
    QFETCH(QString, tekst);
    QFETCH(QString, kod);
    QFETCH(bool, tylkoDoOdczytu);
    QFETCH(QString, parM);

    kontrola::Okno o;
    o.r.Wiersz(QStringLiteral("G"), QStringLiteral("021"), QStringLiteral("1"));
    o.r.Wiersz(QStringLiteral("M"), QStringLiteral("211"), QStringLiteral("1"));
    // Set only after both rows are in, since a read-only table would not take them.
    o.r.tabela->SetReadOnly(tylkoDoOdczytu);
    QLineEdit edycja(tekst);
    UstawParDlaKodu(o.r.tabela, &edycja, kod);
    // The function has to finish its own edit. The read-only case must not leave the table in edit
    // either.
    QCOMPARE(o.r.tabela->State(), db::DataSetState::Browse);
    QVERIFY(o.r.tabela->Locate(QStringLiteral("KOD"), QStringLiteral("M")));
    QCOMPARE(o.Pole("PAR"), parM);
    // The G row is checked as well, to show that the new paragraph went only to the row of the
    // given code.
    QVERIFY(o.r.tabela->Locate(QStringLiteral("KOD"), QStringLiteral("G")));
    QCOMPARE(o.Pole("PAR"), QStringLiteral("021"));
}

void TestKontrolaKlasyfikacji::gridTabeli()
{
    kontrola::Okno o;
    // This table is not connected to the grid in any way, so the match can rest on its name alone.
    db::MemTable tbl;
    tbl.SetName(QStringLiteral("TblRB30"));
    QCOMPARE(ZnajdzGridTabeli(&o.okno, &tbl), o.grid);
    tbl.SetName(QStringLiteral("TblRB31"));
    QCOMPARE(ZnajdzGridTabeli(&o.okno, &tbl), nullptr);
    // Without a window to search the answer is null, just as when no grid matches.
    QCOMPARE(ZnajdzGridTabeli(nullptr, &tbl), nullptr);
}

TERAVO_TEST_MAIN(TestKontrolaKlasyfikacji, Widgets);
#include "tst_classification_checks.moc"
