// The data module of the paragraph summaries: the %filtry texts with one bound parameter per chosen
// value and the group exclusion, the rows they select on both engines, exact sums, the progress
// step counts, the dictionary links and the positioning variables of the print.

#include "TestMain.h"
#include "TestDatabases.h"
#include "tst_paragraph_summaries_fixture.h"

#include "platform/db/datasets/SqlQuery.h"

#include <QTest>

namespace paragrafymodultest {

using paragrafytest::Zestawienie;

// Runs TMorvikDane over a small seeded database, once per engine, and checks the rows, sums and
// cursor positions it yields. The tests each build their own Zestawienie, insert units and
// reports, set the selection in Wybor and then open the datasets, so no data passes from one test
// to the next. The filter test compares the SQL text before it looks at the rows that text
// selects. The later tests move the paragraph cursor P and the line cursors, then ask
// WydrukGetValue to position the matching sums, as the print's variables do.
const QString kBezGrup = QStringLiteral("\r\n  and b.id_qv in(select ID_QV from QVDOP where typ_qv<>'G') ");

// Units 101 and 102 with one chapter; group 90001 (only "G" rows) and unit 103 that has a "G" row
// beside a "J" one.
void Fixture(Zestawienie& z)
{
    // Unit 101 gets paragraphs 075 and 083, unit 102 gets 075 and 092. The expected lists in
    // filtry_data rest on this split.
    z.RozdzialyIParagrafy();
    z.Jednostka(90001, QStringLiteral("Grupa szkół"), QStringLiteral("G"));
    z.Jednostka(103, QStringLiteral("Żłobek"), QStringLiteral("G"), QDate(2000, 1, 1), QDate(2099, 12, 31), 0);
    // The second row of unit 103 takes history number 1 beside the first row's 0. Its type "J"
    // lets the unit pass the typ_qv<>'G' subquery in spite of the "G" row, whereas 90001 has no
    // such row and drops out.
    z.Jednostka(103, QStringLiteral("Żłobek"), QStringLiteral("J"), QDate(2000, 1, 1), QDate(2099, 12, 31), 1);
    z.Sprawozdanie(QStringLiteral("D"), 90001, {{"801", "80101", "075", "0", 5, 5}});
    z.Sprawozdanie(QStringLiteral("D"), 103, {{"801", "80104", "092", "0", 1, 1}});
}

// Reads a column by row index and calls neither First nor Next. Values are trimmed because a
// fixed-width character column can come back padded with spaces, which would break the comparison
// with the plain expected codes.
QStringList Kolumna(db::SqlQuery* q, const char* pole)
{
    QStringList w;
    for (int i = 0; i < q->RecordCount(); ++i)
        w << q->valueAt(i, q->FieldByName(QLatin1String(pole)).Index()).toString().trimmed();
    return w;
}

// The slots run in pairs: Qt Test calls the _data slot first and then the test once per row it
// added. The tests fetch a column named "engine", so any new _data slot has to supply it.
class TestParagraphSummaries : public QObject {
    Q_OBJECT
private slots:
    void filtry_data();
    void filtry();
    void sumyIKroki_data() { testdb::addEngineRows(); }
    void sumyIKroki();
    void ustawianie_data() { testdb::addEngineRows(); }
    void ustawianie();
    void kluczeRozdzialow_data() { testdb::addEngineRows(); }
    void kluczeRozdzialow();
};

void TestParagraphSummaries::filtry_data()
{
    QTest::addColumn<QString>("engine");
    QTest::addColumn<QStringList>("paragrafy");
    QTest::addColumn<QList<int>>("jednostki");
    QTest::addColumn<bool>("wybrane");
    QTest::addColumn<bool>("zGrupami");
    QTest::addColumn<QString>("tekst");
    QTest::addColumn<QString>("joiny");
    QTest::addColumn<QStringList>("parametry");
    QTest::addColumn<QStringList>("jednostkiWyniku");
    QTest::addColumn<QStringList>("paragrafyWyniku");
    // The engine is part of the row here, so the six cases below become twelve rows. The engine
    // name also goes into the row title, which keeps the titles distinct.
    for (const char* e : {"sqlite", "firebird"}) {
        const QString engine = QLatin1String(e);
        // Two paragraphs and one unit give three parameters, numbered from 1 within each list. The
        // expected names are in alphabetical order, so F_ID_QV_1 precedes F_PAR_1 although the
        // text puts the paragraph condition first.
        QTest::addRow("%s dwa paragrafy i jednostka", e)
            << engine << QStringList{"075", "083"} << QList<int>{101} << true << false
            << QStringLiteral("\r\nand (B.PAR in (:F_PAR_1, :F_PAR_2))\r\nand (B.ID_QV in (:F_ID_QV_1))") << " "
            << QStringList{"F_ID_QV_1", "F_PAR_1", "F_PAR_2"} << QStringList{"101"} << QStringList{"075", "083"};
        // With neither flag set, the exclusion follows a single space that stands for the empty
        // filter, and the join text is "" instead of " ". Unit 90001 is missing from the result,
        // while 103 stays.
        QTest::addRow("%s wszystkie, bez grup", e) << engine << QStringList() << QList<int>() << false << false << QStringLiteral(" ") + kBezGrup
                                                   << "" << QStringList() << QStringList{"101", "102", "103"}
                                                   << QStringList{"075", "083", "092"};
        // JednostkiWybrane with an empty list means no unit condition at all, not an empty result.
        // It also switches the group exclusion off, so 90001 appears.
        QTest::addRow("%s wybrane: bez wyboru", e) << engine << QStringList() << QList<int>() << true << false << " "
                                                   << " " << QStringList() << QStringList{"101", "102", "103", "90001"}
                                                   << QStringList{"075", "083", "092"};
        QTest::addRow("%s wszystkie, z grupami", e) << engine << QStringList() << QList<int>() << false << true << " "
                                                    << " " << QStringList() << QStringList{"101", "102", "103", "90001"}
                                                    << QStringList{"075", "083", "092"};
        // The chosen unit is still bound when JednostkiWybrane is false, and the exclusion is
        // added after it. Both conditions apply, and since 90001 has only a "G" row, nothing is
        // left.
        QTest::addRow("%s wybrana grupa, wszystkie bez grup", e)
            << engine << QStringList() << QList<int>{90001} << false << false << QStringLiteral("\r\nand (B.ID_QV in (:F_ID_QV_1))") + kBezGrup
            << "" << QStringList{"F_ID_QV_1"} << QStringList() << QStringList();
        // The same unit with JednostkiWybrane set: the exclusion is gone, and the group's one
        // report row brings back 90001 with paragraph 075.
        QTest::addRow("%s wybrana grupa", e) << engine << QStringList() << QList<int>{90001} << true << false
                                             << QStringLiteral("\r\nand (B.ID_QV in (:F_ID_QV_1))") << " " << QStringList{"F_ID_QV_1"}
                                             << QStringList{"90001"} << QStringList{"075"};
    }
}

void TestParagraphSummaries::filtry()
{
    QFETCH(QString, engine);
    QFETCH(QStringList, paragrafy);
    QFETCH(QList<int>, jednostki);
    QFETCH(bool, wybrane);
    QFETCH(bool, zGrupami);
    QFETCH(QString, tekst);
    QFETCH(QString, joiny);
    QFETCH(QStringList, parametry);
    QFETCH(QStringList, jednostkiWyniku);
    QFETCH(QStringList, paragrafyWyniku);
    TESTDB_SKIP_UNAVAILABLE(engine);
    Zestawienie z(engine);
    Fixture(z);
    TMorvikDane dane;
    dane.Wybor.Paragrafy = paragrafy;
    dane.Wybor.Jednostki = jednostki;
    dane.Wybor.JednostkiWybrane = wybrane;
    dane.Wybor.ZGrupami = zGrupami;
    // The filters have to be built after Wybor is filled in, because the texts and parameters read
    // below are derived from it.
    dane.UstalFiltry();
    // The comparison covers every character, including the CR LF before each condition and the
    // single space of an empty filter.
    QCOMPARE(dane.TekstFiltry(), tekst);
    QCOMPARE(dane.TekstJoiny(), joiny);
    QStringList nazwy = dane.ParametryFiltrow().keys();
    QCOMPARE(nazwy, parametry);
    // The values are bound, never written into the text.
    for (const QString& p : paragrafy)
        QVERIFY(!dane.TekstFiltry().contains(p));

    QVERIFY(dane.OtworzQueryJDR(false));
    QCOMPARE(Kolumna(dane.J, "ID_QV"), jednostkiWyniku);
    QCOMPARE(Kolumna(dane.P, "PAR"), paragrafyWyniku);
    // The filter must also reach the SQL that is run: the expanded statement of J has to contain
    // the same text, with the parameter names still in it.
    QVERIFY(dane.J->ExpandedSQL().contains(tekst));
    dane.ZamknijQueryJDR();
    QVERIFY(!dane.J->Active());
}

// Sums are exact to the grosz; the step count of every layout; a source other than D or W leaves
// the queries alone.
void TestParagraphSummaries::sumyIKroki()
{
    QFETCH(QString, engine);
    TESTDB_SKIP_UNAVAILABLE(engine);
    Zestawienie z(engine);
    z.RozdzialyIParagrafy();
    z.Jednostka(104, QStringLiteral("Szkoła nr 4"));
    // Two reports of unit 104 differ only in the plan entry (0 here, 1 in the next) and both
    // count. R1 is 0.10 + 0.20 and R4 is 0.20 + 0.10, so each must come to 0.30.
    z.Sprawozdanie(QStringLiteral("D"), 104, {{"801", "80101", "075", "0", 0.10, 0.20}});
    z.Sprawozdanie(QStringLiteral("D"), 104, {{"801", "80101", "075", "0", 0.20, 0.10}}, 0, 1);
    // Not counted: a partial report, another period, a section total, an old version.
    z.Sprawozdanie(QStringLiteral("D"), 104, {{"801", "80101", "075", "0", 7, 7}}, 2);
    z.Sprawozdanie(QStringLiteral("D"), 104, {{"801", "80101", "075", "0", 7, 7}}, 0, 0, QStringLiteral("19"), QStringLiteral("2"));
    // Report 1001 is the one RozdzialyIParagrafy gave to unit 101, so this row belongs to a
    // current report and only its status "1" keeps it out of the sums.
    z.Wiersz(QStringLiteral("D"), 1001, 101, {"801", "80101", "075", "0", 7, 7}, QStringLiteral("19"), QStringLiteral("1"), QStringLiteral("1"));
    // No QVSPRAWAKT row carries number 999, because the fixture counts from 1001. The row
    // therefore has no current report and must not be added.
    z.Wiersz(QStringLiteral("D"), 999, 101, {"801", "80101", "075", "0", 7, 7});
    // An expenditure report goes to QVW2. It must not touch the income figures, and it becomes the
    // only data once the source is switched to "W" below.
    z.Sprawozdanie(QStringLiteral("W"), 104, {{"801", "80101", "401", "0", 9, 9}});

    TMorvikDane dane;
    dane.Wybor.JednostkiWybrane = true;
    dane.Uklad = 0;
    QVERIFY(dane.OtworzQueryJDR(false));
    QVERIFY(dane.JPs->Locate(QStringLiteral("ID_QV;PAR"), QVariantList{104, QStringLiteral("075")}));
    QCOMPARE(dane.JPs->FieldByName(QStringLiteral("R1")).AsFloat(), 0.3);
    QCOMPARE(dane.JPs->FieldByName(QStringLiteral("R4")).AsFloat(), 0.3);
    QVERIFY(dane.Ps->Locate(QStringLiteral("PAR"), QStringLiteral("075")));
    // All units together for paragraph 075: 1000.00 + 200.00 + 0.30 = 1200.30. Any of the excluded
    // rows of 7 would show up here.
    QCOMPARE(dane.Ps->FieldByName(QStringLiteral("R1")).AsFloat(), 1200.3);
    dane.ZamknijQueryJDR();

    // 3 paragraphs; units 101, 102, 104; their chapters 3; their sections 3.
    QCOMPARE(dane.LiczbaKrokowJDR(), 3 * (3 + 3 + 3 + 1));
    // chapter 1, sections 2, section-unit triples 3.
    QCOMPARE(dane.LiczbaKrokowDRJ(), 3 * (1 + 2 + 3 + 1));
    // One chapter, two sections and one totals line for each of three paragraphs make 12 steps.
    QCOMPARE(dane.LiczbaKrokowDR(), 3 * (1 + 2 + 1));

    // Only the report of unit 104 has expenditure rows: one paragraph, one chapter, one section
    // and the totals line make 3 steps.
    dane.Zrodlo = QStringLiteral("W");
    QCOMPARE(dane.LiczbaKrokowDR(), 1 * (1 + 1 + 1));
    // This case has to follow "W": the refused source leaves the table macro as it was, which is
    // visible only because it still reads QVW2.
    dane.Zrodlo = QStringLiteral("X");
    QVERIFY(!dane.UstalTabele());
    QCOMPARE(dane.LiczbaKrokowDR(), 0);
    QCOMPARE(dane.P->MacroByName(QStringLiteral("tabela")).Value(), QStringLiteral("QVW2"));
}

// The line datasets follow their parent, the dictionaries name the current line, and the
// positioning variables find their row or leave the cells empty.
void TestParagraphSummaries::ustawianie()
{
    QFETCH(QString, engine);
    TESTDB_SKIP_UNAVAILABLE(engine);
    Zestawienie z(engine);
    z.RozdzialyIParagrafy();
    // A chapter name valid only for part of the period still names it.
    z.Dzial(QStringLiteral("801"), QStringLiteral("Oświata do lutego"), 0, QDate(2000, 1, 1), QDate(2019, 2, 15));
    TMorvikDane dane;
    dane.Wybor.JednostkiWybrane = true;
    dane.Uklad = 1;
    QVERIFY(dane.Otworz(false));
    QCOMPARE(dane.S_DZIAL->FieldByName(QStringLiteral("NAZWA")).AsString(), QStringLiteral("Oświata do lutego"));
    QCOMPARE(dane.DR->RecordCount(), 2);
    // Moves to section 80104. The checks that follow expect the section name, the unit list and
    // the unit's register name to have moved along without being reopened.
    dane.DR->Last();
    QCOMPARE(dane.S_ROZDZ->FieldByName(QStringLiteral("NAZWA")).AsString(), QStringLiteral("Przedszkola"));
    QCOMPARE(Kolumna(dane.DRJ, "ID_QV"), QStringList{"102"});
    QCOMPARE(dane.QVDOP->FieldByName(QStringLiteral("URZAD")).AsString(), QStringLiteral("Przedszkole nr 2"));

    // 80104 has 075 and 092 but not 083.
    dane.P->First();
    // P stands on 075, so the sums are placed on 80104/075, whose R1 is 200. The variable itself
    // yields an empty string, so it prints nothing; the outcome is read through WierszZnaleziony.
    QCOMPARE(dane.WydrukGetValue(QStringLiteral("Ustaw_DRPs")), QVariant(QString()));
    QVERIFY(dane.WierszZnaleziony());
    QCOMPARE(dane.DRPs->FieldByName(QStringLiteral("R1")).AsFloat(), 200.0);
    dane.P->Next();
    // Variable names match regardless of case: this is the variable asked for above as Ustaw_DRPs.
    // P is now on 083, which section 80104 lacks, so the search must report a miss.
    dane.WydrukGetValue(QStringLiteral("USTAW_DRPS"));
    QVERIFY(!dane.WierszZnaleziony());
    QCOMPARE(dane.WydrukGetValue(QStringLiteral("WIERSZ_ZNALEZIONY")), QVariant(false));
    dane.WydrukGetValue(QStringLiteral("USTAW_DRJP"));
    QVERIFY(!dane.WierszZnaleziony());
    // On 092 the section, the unit and the paragraph exist together again. The flag must return to
    // true after the two misses, which shows that it is set anew by each search.
    dane.P->Last();
    dane.WydrukGetValue(QStringLiteral("USTAW_DRJP"));
    QVERIFY(dane.WierszZnaleziony());
    QCOMPARE(dane.DRJP->FieldByName(QStringLiteral("R4")).AsFloat(), 50.1);
    dane.WydrukGetValue(QStringLiteral("USTAW_PS"));
    QCOMPARE(dane.Ps->FieldByName(QStringLiteral("PAR")).AsString(), QStringLiteral("092"));

    QCOMPARE(dane.WydrukGetValue(QStringLiteral("OkresDzienMiesiac")).toString(), QStringLiteral("31 marca"));
    QCOMPARE(dane.WydrukGetValue(QStringLiteral("OKRESROK")).toString(), QStringLiteral("2019"));
    QCOMPARE(dane.WydrukGetValue(QStringLiteral("dw")).toString(), QStringLiteral("D"));
    // An unknown name gives an invalid QVariant, which differs from the valid empty string of the
    // positioning variables.
    QVERIFY(!dane.WydrukGetValue(QStringLiteral("NIEZNANA")).isValid());

    // Three pages: only the layout's own is shown.
    const QString strona = QStringLiteral("<page name=\"S%1\"><band type=\"title\" name=\"T%1\" height=\"5\"/></page>");
    // QString::arg replaces every %1 in the page text, so the pages are S1, S2 and S3. Their
    // position in the list, counted from 0, is what has to equal Uklad.
    QVERIFY(dane.Raport().loadTemplateText(QStringLiteral("<report>") + strona.arg(1) + strona.arg(2) + strona.arg(3) +
                                           QStringLiteral("</report>")));
    for (int uklad : {0, 1, 2}) {
        dane.Uklad = uklad;
        dane.UkryjStronyWydruku();
        for (int i = 0; i < 3; ++i)
            QCOMPARE(dane.Raport().templ().pages().at(size_t(i)).visible, i == uklad);
    }
    dane.Zamknij();
}

// Two sections whose codes differ only in where the control character falls: the positioning
// finds each section's own row, never the other's.
void TestParagraphSummaries::kluczeRozdzialow()
{
    QFETCH(QString, engine);
    TESTDB_SKIP_UNAVAILABLE(engine);
    Zestawienie z(engine);
    z.Jednostka(101, QStringLiteral("Szkoła nr 1"));
    // The codes are "8" with "\x1f1", and "8\x1f" with "1". Joined directly, both give "8\x1f1",
    // and with \x1f as separator they are equal again. The literal is split before "1" because the
    // hex escape would otherwise take that digit in.
    z.Sprawozdanie(QStringLiteral("D"), 101, {{"8", "\x1f" "1", "075", "0", 10.00, 1.00}, {"8\x1f", "1", "075", "0", 20.00, 2.00}});
    TMorvikDane dane;
    dane.Wybor.JednostkiWybrane = true;
    dane.Uklad = 2;
    QVERIFY(dane.Otworz(false));
    // Joins the two codes with a slash, which occurs in neither, so the two sections stay
    // distinct. Trimming does not remove \x1f, as Qt does not count it as white space.
    const auto sekcja = [](db::DataSet* q) {
        return q->FieldByName(QStringLiteral("DZIAL")).AsString().trimmed() + u'/' + q->FieldByName(QStringLiteral("ROZDZIAL")).AsString().trimmed();
    };
    QStringList znalezione;
    for (dane.D->First(); !dane.D->Eof(); dane.D->Next())
        for (dane.DR->First(); !dane.DR->Eof(); dane.DR->Next()) {
            dane.P->First();
            dane.WydrukGetValue(QStringLiteral("USTAW_DRPS"));
            QVERIFY(dane.WierszZnaleziony());
            QCOMPARE(sekcja(dane.DRPs), sekcja(dane.DR));
            znalezione << QString::number(dane.DRPs->FieldByName(QStringLiteral("R1")).AsFloat());
        }
    // The sections carry different amounts, 10 and 20. A search that confused them would give the
    // same amount twice or the wrong order.
    QCOMPARE(znalezione, (QStringList{QStringLiteral("10"), QStringLiteral("20")}));
    dane.Zamknij();
}

} // namespace paragrafymodultest

using paragrafymodultest::TestParagraphSummaries;

TERAVO_TEST_MAIN(TestParagraphSummaries, Widgets);

#include "tst_paragraph_summaries.moc"
