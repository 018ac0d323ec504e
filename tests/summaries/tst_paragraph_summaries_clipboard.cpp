// The clipboard copy of the paragraph summaries: the text table of each layout, its numbering,
// its number format, empty cells for a missing paragraph, and a cancelled copy.

#include "TestMain.h"
#include "TestDatabases.h"
#include "tst_paragraph_summaries_fixture.h"

#include "core/ui/PleaseWait2.h"
#include "platform/win/Clipboard.h"

#include <QLocale>
#include <QToolButton>
#include <QTest>

namespace paragrafyschowektest {

using paragrafytest::Linie;
using paragrafytest::Zestawienie;

// Copies the summaries to the clipboard through TMorvikDane, reads the text back and checks it
// line by line and cell by cell. Linie cuts the text at CR LF and Komorki cuts a line at tabs,
// keeping empty cells, so a cell's index is its column. The first test reuses one TMorvikDane for
// all layouts and adds reports between copies, so later expectations build on earlier rows. The
// second answers the abort question before the copy starts and checks what text remains.
QStringList Komorki(const QString& linia)
{
    QStringList k = linia.split(u'\t');
    return k;
}

class TestParagraphSummariesClipboard : public QObject {
    Q_OBJECT
private slots:
    // The expected cells have a decimal comma, as in "1051,2", so the default locale is fixed here
    // rather than taken from the machine.
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::Polish, QLocale::Poland)); }
    void uklady_data() { testdb::addEngineRows(); }
    void uklady();
    void przerwanie_data() { testdb::addEngineRows(); }
    void przerwanie();
};

void TestParagraphSummariesClipboard::uklady()
{
    QFETCH(QString, engine);
    TESTDB_SKIP_UNAVAILABLE(engine);
    Zestawienie z(engine);
    z.RozdzialyIParagrafy();
    TMorvikDane dane;
    dane.Wybor.JednostkiWybrane = true;

    // Layout 2: 2 titles, 3 headers, a chapter, 2 sections, totals.
    win::Clipboard::setText(QStringLiteral("przed"));
    // The clipboard holds "przed" beforehand, so a copy that wrote nothing could not pass on text
    // left by something else.
    dane.Uklad = 2;
    dane.SkopiujDoSchowka();
    QCOMPARE(z.odp.texts(), QStringList{QStringLiteral("Zakończono kopiowanie zestawienia do schowka.")});
    QString tekst = win::Clipboard::text();
    QVERIFY(tekst.endsWith(QStringLiteral("\r\n")));
    QStringList l = Linie(tekst);
    // Two titles, three header lines, one chapter, two sections and the totals line make 9.
    QCOMPARE(l.size(), 9);
    QCOMPARE(l.at(0), QStringLiteral("REALIZACJA PLANU DOCHODÓW BUDŻETU"));
    QCOMPARE(l.at(1), QStringLiteral("za okres od początku roku do dnia 31 marca roku 2019"));
    for (int i = 2; i < 9; ++i) {
        // Three leading columns, three cells for each of the three paragraphs, and one empty piece
        // after the tab that ends the line: 13.
        QCOMPARE(Komorki(l.at(i)).size(), 3 + 9 + 1);
        QVERIFY(Komorki(l.at(i)).last().isEmpty());
    }
    // The paragraph heading joins PAR and PAR4, so "075" and "0" read 0750. It stands over the
    // first of the paragraph's three cells.
    QCOMPARE(Komorki(l.at(2)), (QStringList{"", "", "", "§ 0750", "", "", "§ 0830", "", "", "§ 0920", "", "", ""}));
    QCOMPARE(Komorki(l.at(3)).mid(0, 6), (QStringList{"Lp.", "Wyszczególnienie", "Opis", "Plan", "Wykonanie", "% wykonania"}));
    QCOMPARE(Komorki(l.at(4)).mid(0, 12), (QStringList{"1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "11", "12"}));
    // The chapter adds both sections: 1000 + 200 = 1200 and 951.2 + 100 = 1051.2. The third cell
    // is the plain ratio 1051.2 / 1200 = 0.876, not multiplied by 100. Paragraph 083 has a plan of
    // 0, and its ratio is given as 0 instead of dividing.
    QCOMPARE(Komorki(l.at(5)), (QStringList{"", "801", "Oświata i wychowanie", "1200", "1051,2", "0,876", "0", "12,5", "0", "50,1", "50,1", "1", ""}));
    // Section 80101 has no row for 092, so those three cells are empty. A zero is written only
    // where a row exists, as under 083.
    QCOMPARE(Komorki(l.at(6)), (QStringList{"1", "80101", "Szkoły podstawowe", "1000", "951,2", "0,9512", "0", "12,5", "0", "", "", "", ""}));
    QCOMPARE(Komorki(l.at(7)), (QStringList{"2", "80104", "Przedszkola", "200", "100", "0,5", "", "", "", "50,1", "50,1", "1", ""}));
    QCOMPARE(Komorki(l.at(8)).mid(0, 4), (QStringList{"", "", "RAZEM PARAGRAF:", "1200"}));

    // Layout 1: sections and units share the numbering; a unit with two reports shows their sum.
    z.Jednostka(105, QStringLiteral("Szkoła nr 5"));
    z.Sprawozdanie(QStringLiteral("D"), 105, {{"801", "80101", "075", "0", 1, 2}});
    // The second report has plan entry 1, so both count for unit 105: 1 + 3 = 4 and 2 + 4 = 6,
    // with a ratio of 1.5.
    z.Sprawozdanie(QStringLiteral("D"), 105, {{"801", "80101", "075", "0", 3, 4}}, 0, 1);
    z.odp.clear();
    dane.Uklad = 1;
    dane.SkopiujDoSchowka();
    l = Linie(win::Clipboard::text());
    // Five title and header lines, one chapter, two sections, three units and the totals line: 12.
    QCOMPARE(l.size(), 5 + 1 + 2 + 3 + 1);
    QCOMPARE(Komorki(l.at(3)).at(1), QStringLiteral("Wyszczególnienie/Jednostka"));
    QCOMPARE(Komorki(l.at(5)).mid(0, 3), (QStringList{"", "801", "Oświata i wychowanie"}));
    // Unit 105 also raises its section's plan: 1000 + 1 + 3 = 1004.
    QCOMPARE(Komorki(l.at(6)).mid(0, 4), (QStringList{"1", "80101", "Szkoły podstawowe", "1004"}));
    QCOMPARE(Komorki(l.at(7)).mid(0, 4), (QStringList{"2", "Szkoła nr 1", "", "1000"}));
    QCOMPARE(Komorki(l.at(8)).mid(0, 6), (QStringList{"3", "Szkoła nr 5", "", "4", "6", "1,5"}));
    QCOMPARE(Komorki(l.at(9)).mid(0, 3), (QStringList{"4", "80104", "Przedszkola"}));
    QCOMPARE(Komorki(l.at(10)).mid(0, 3), (QStringList{"5", "Przedszkole nr 2", ""}));

    // Layout 0: units by name; a unit without a valid name row has an empty name.
    z.Sprawozdanie(QStringLiteral("D"), 106, {{"801", "80104", "092", "0", 1, 1}});
    dane.Uklad = 0;
    dane.SkopiujDoSchowka();
    l = Linie(win::Clipboard::text());
    QStringList jednostki;
    // Picks the unit lines after the five heading lines: they have a name in the second cell and
    // no number in the first. Section lines carry a number, and chapter lines have no name there.
    // The nameless unit 106 is passed over too and is checked by its position below.
    for (const QString& linia : l.mid(5))
        if (Komorki(linia).size() > 2 && !Komorki(linia).at(1).isEmpty() && Komorki(linia).at(0).isEmpty())
            jednostki << Komorki(linia).at(1);
    // The order follows the names, not the unit numbers: 102 comes before 101.
    QCOMPARE(jednostki, (QStringList{"Przedszkole nr 2", "Szkoła nr 1", "Szkoła nr 5"}));
    QCOMPARE(Komorki(l.at(3)).mid(0, 5), (QStringList{"Lp.", "Wyszczególnienie", "Dział", "Rozdział", "Opis"}));
    // Unit 106 has no register row: it comes first, nameless, with its chapter and section.
    QCOMPARE(Komorki(l.at(5)).mid(0, 5), (QStringList{"", "", "", "", ""}));
    QCOMPARE(Komorki(l.at(6)).mid(0, 5), (QStringList{"", "", "801", "", "Oświata i wychowanie"}));
    QCOMPARE(Komorki(l.at(7)).mid(0, 5), (QStringList{"1", "", "", "80104", "Przedszkola"}));
    // Layout 0 has five leading columns, two more than the other layouts, so the totals label sits
    // at index 4 instead of 2.
    QCOMPARE(Komorki(l.last()).at(4), QStringLiteral("RAZEM PARAGRAF:"));

    // Expenditures read QVW2.
    z.Sprawozdanie(QStringLiteral("W"), 101, {{"801", "80101", "401", "0", 10, 5}});
    // Changing Zrodlo on the same object is enough: the next copy takes both its title and its
    // paragraphs from the expenditure data, where 401 and 0 give 4010.
    dane.Zrodlo = QStringLiteral("W");
    dane.Uklad = 2;
    dane.SkopiujDoSchowka();
    l = Linie(win::Clipboard::text());
    QCOMPARE(l.at(0), QStringLiteral("REALIZACJA PLANU WYDATKÓW BUDŻETU"));
    QCOMPARE(Komorki(l.at(2)).at(3), QStringLiteral("§ 4010"));
}

// Cancelling at the abort question leaves the text built so far on the clipboard, with no message.
void TestParagraphSummariesClipboard::przerwanie()
{
    QFETCH(QString, engine);
    TESTDB_SKIP_UNAVAILABLE(engine);
    Zestawienie z(engine);
    z.RozdzialyIParagrafy();
    TMorvikDane dane;
    dane.Uklad = 2;
    dane.Wybor.JednostkiWybrane = true;
    win::Clipboard::setText(QStringLiteral("przed"));
    // The wait window has to exist and show its question before the copy starts, because the
    // button clicked below belongs to that window.
    PleaseWait2Utworz();
    PleaseWait2PokazCzyPrzerwac();
    // The abort question is answered "Tak" at the first step.
    QVERIFY(PleaseWait2Frm());
    PleaseWait2Frm()->ButtonCzyPrzerwac->click();
    // Drops any messages gathered so far, so the two checks below see only what the copy itself
    // reports.
    z.odp.clear();
    dane.SkopiujDoSchowka();
    PleaseWait2Zamknij();
    QCOMPARE(z.odp.texts().filter(QStringLiteral("Zakończono")), QStringList());
    QCOMPARE(z.odp.texts().filter(QStringLiteral("Błąd")), QStringList());
    const QStringList l = Linie(win::Clipboard::text());
    // Two titles, three header lines, the chapter and the first section. The full table has 9
    // lines, so section 80104 and the totals are missing.
    QCOMPARE(l.size(), 7);
    QCOMPARE(Komorki(l.at(6)).at(1), QStringLiteral("80101"));
}

} // namespace paragrafyschowektest

using paragrafyschowektest::TestParagraphSummariesClipboard;

TERAVO_TEST_MAIN(TestParagraphSummariesClipboard, Widgets);

#include "tst_paragraph_summaries_clipboard.moc"
