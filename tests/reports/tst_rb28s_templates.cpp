// The Rb-28S printouts over the shipped templates: every period's dated template name has its file in
// a fresh database, and each template renders the form's head, the rows (a paragraph-group row with
// its code among them), the chapter and section totals and the control code, with the columns of the
// period's layout, over a small report registered under the print data-set names.

#include "TestMain.h"
#include "TekstPdf.h"
#include "TestDatabases.h"
#include "WydrukTestowy.h"

#include "framework/printing/SzablonyWydrukow.h"
#include "framework/store/TabelePamieci.h"

#include "platform/db/datasets/Field.h"
#include "platform/db/datasets/MemTable.h"
#include "platform/report/Report.h"

#include <QtTest>

// Named: the suites of a folder are compiled together, and the Rb-27S suite has its own fixture.
namespace wydruk_rb28s {

// The nine amounts of one position; 0 where not given.
struct Kwoty {
    // Brace lists fill these members by position, so {200, 0, 150} means R1 = 200, R10 = 0 and R4
    // = 150. Reordering the members would shift the amounts in every list below without a compile
    // error.
    double R1 = 0, R10 = 0, R4 = 0, R11 = 0, R12 = 0, R12U = 0, R12B = 0, R14 = 0, R9 = 0;
};

// The row must already be open for writing. A column the table does not have is skipped silently,
// which lets one function fill tables of different layouts: the partial-report list has no R12, so
// that amount is dropped there. The same list names its columns in lower case ("r1"), so the
// lookup by "R1" has to ignore case for its amounts to arrive.
void UstawKwoty(db::DataSet& t, const Kwoty& k)
{
    const QList<std::pair<const char*, double>> pola{{"R1", k.R1},     {"R10", k.R10},   {"R4", k.R4},
                                                     {"R11", k.R11},   {"R12", k.R12},   {"R12U", k.R12U},
                                                     {"R12B", k.R12B}, {"R14", k.R14},   {"R9", k.R9}};
    for (const auto& [pole, wartosc] : pola)
        if (db::Field* f = t.FindField(QString::fromLatin1(pole)))
            f->SetAsFloat(wartosc);
}

// A group row fills only grupa and leaves par and par4 empty. A paragraph row leaves grupa empty
// and splits its code, so "401" and "0" print as 4010.
struct Wiersz {
    QString grupa, par, par4;
    Kwoty k;
};

// A report of one unit: chapter 750/75023, then 801/80101 with a group row "B000" and paragraph 4010,
// and 801/80104; a remark; the sums by paragraph group and the partial-report list, as the print data
// module gives them.
struct Wydruk {
    // The report is given the addresses of these tables and reads them when it renders. They are
    // declared before raport so that they outlive it, members being destroyed in reverse order.
    db::MemTable naglowek, sumy, pozycje, uwagi, grupy, czastkowe;
    report::Report raport;
    QHash<QString, QVariant> zmienne;

    // With zWierszami false every table is still created and registered, but only the header is
    // filled; emptyReport prints that state.
    Wydruk(const QString& rok, const QString& okres, bool zWierszami = true)
    {
        wydruktest::UtworzNaglowek(naglowek, rok, okres);
        // Both tables get the same layout, so Pozycja can fill either one and the master link
        // below can pair fields of the same name.
        UtworzTabelePamieci(sumy, QStringLiteral("QVW2"));
        UtworzTabelePamieci(pozycje, QStringLiteral("QVW2"));
        for (db::MemTable* t : {&sumy, &pozycje})
            t->CreateTable();
        if (zWierszami) {
            // Rows print in the order added here, and the csv test expects 750 first. The fifth
            // amount, 300, is R12 and stands in this row only, so "300,00" in a printout shows
            // that the undivided commitment column was printed.
            Rozdzial(QStringLiteral("750"), QStringLiteral("75023"), QStringLiteral("80073"),
                     {{QString(), QStringLiteral("430"), QStringLiteral("0"), {2000000, 0, 1999999.99, 0, 300}}});
            // The chapter total adds the group row to the paragraph: R1 is 5 000 + 1 000 = 6 000
            // and R4 is 0 + 800,50. Each of the last four amounts differs from the others, so a
            // column can be recognised in the printed text by its value.
            Rozdzial(QStringLiteral("801"), QStringLiteral("80101"), QStringLiteral("84912"),
                     {{QStringLiteral("B000"), QString(), QString(), {5000}},
                      {QString(), QStringLiteral("401"), QStringLiteral("0"), {1000, 900, 800.5, 100, 0, 11.11, 22.22, 33.33, 44.44}}});
            // With this chapter section 801 comes to R1 6 000 + 200 = 6 200 and R4 800,50 + 150 =
            // 950,50. Adding section 750 gives the grand totals 2 006 200,00 and 2 000 950,49 that
            // printout looks for.
            Rozdzial(QStringLiteral("801"), QStringLiteral("80104"), QStringLiteral("85115"),
                     {{QString(), QStringLiteral("421"), QStringLiteral("0"), {200, 0, 150}}});
        }
        // While sumy stands on a chapter, pozycje shows that chapter's rows only. The chapter has
        // to be in the key because section 801 has two of them. The link is made after both tables
        // are filled, so the appends above run unfiltered.
        pozycje.SetMasterSource(&sumy, QStringLiteral("IDSPRAW;DZIAL;ROZDZIAL"), QStringLiteral("IDSPRAW;DZIAL;ROZDZIAL"));

        wydruktest::UtworzUwagi(uwagi);
        if (zWierszami)
            Dodaj(uwagi, {{"DZIAL", "801"}, {"ROZDZIAL", "80101"}, {"PAR", "401"}, {"PAR4", "0"}, {"UWAGI", "Nagrody jubileuszowe"}});

        grupy.AddField(QStringLiteral("NAZWA"), db::FieldType::String, 100);
        grupy.AddField(QStringLiteral("ID_GRPPAR"), db::FieldType::Integer);
        grupy.AddField(QStringLiteral("PAR"), db::FieldType::String, 3);
        for (const char* k : {"R1", "R10", "R4", "R11", "R12", "R12U", "R12B", "R14", "R9"})
            grupy.AddField(QString::fromLatin1(k), db::FieldType::Float);
        grupy.CreateTable();
        if (zWierszami) {
            Dodaj(grupy, {{"NAZWA", "Wynagrodzenia i składki od nich naliczane"}, {"ID_GRPPAR", 1}, {"PAR", "401"}}, {1000, 900, 800.5});
            // Group 2 is spread over two rows, this one and the next, so its printed R4 total has
            // to be added up: 150 + 1 999 999,99 = 2 000 149,99, the figure the "by paragraph"
            // case expects.
            Dodaj(grupy, {{"NAZWA", "Zakup materiałów i usług"}, {"ID_GRPPAR", 2}, {"PAR", "421"}}, {200, 0, 150});
            Dodaj(grupy, {{"NAZWA", "Zakup materiałów i usług"}, {"ID_GRPPAR", 2}, {"PAR", "430"}}, {2000000, 0, 1999999.99});
        }

        // The partial-report list's columns, as its query names them.
        for (const char* p : {"NAZWA_PAR", "DZIAL", "NAZWA_DZIAL", "ROZDZIAL", "NAZWA_ROZDZIAL", "PAR", "PAR4", "NAZWA"})
            czastkowe.AddField(QString::fromLatin1(p), db::FieldType::String, 200);
        for (const char* k : {"r1", "r4", "r10", "r11", "r12U", "r12B", "r14", "r9"})
            czastkowe.AddField(QString::fromLatin1(k), db::FieldType::Float);
        czastkowe.CreateTable();
        if (zWierszami) {
            // Only the unit's name, the paragraph and the amounts vary; section, chapter and
            // paragraph name are the same for every part, so all parts fall under one chapter
            // heading.
            const auto czesc = [this](const char* nazwa, const char* par, const Kwoty& k) {
                Dodaj(czastkowe, {{"NAZWA", nazwa}, {"DZIAL", "801"}, {"NAZWA_DZIAL", "Oświata i wychowanie"}, {"ROZDZIAL", "80101"},
                                  {"NAZWA_ROZDZIAL", "Szkoły podstawowe"}, {"PAR", par}, {"PAR4", "0"},
                                  {"NAZWA_PAR", "Wynagrodzenia osobowe"}},
                      k);
            };
            // The eighth amount is R14, so 5,55 belongs to that column. In R4 the first branch
            // totals 500,25 + 100 = 600,25, and with the second branch's 300,25 the list totals
            // 900,50.
            czesc("Filia nr 1", "401", {600, 0, 500.25, 0, 0, 0, 0, 5.55});
            czesc("Filia nr 1", "421", {200, 0, 100});
            czesc("Filia nr 2", "401", {400, 0, 300.25});
        }

        raport.registerDataSet(QStringLiteral("frDBDataSet1"), &naglowek);
        raport.registerDataSet(QStringLiteral("frDBDataSetSumW"), &sumy);
        raport.registerDataSet(QStringLiteral("frDBDataSetW"), &pozycje);
        raport.registerDataSet(QStringLiteral("frDBDataSetUwagi"), &uwagi);
        raport.registerDataSet(QStringLiteral("frDBDataSetSumPar"), &grupy);
        raport.registerDataSet(QStringLiteral("frDBDataSet3"), &czastkowe);

        zmienne = wydruktest::ZmienneWydruku(zWierszami);
        // The handler captures this, and the registrations above hold member addresses, so a
        // Wydruk has to stay where it was built and must not be copied or moved. A name missing
        // from zmienne gives an invalid QVariant.
        raport.setVariableHandler([this](const QString& nazwa) { return zmienne.value(nazwa); });
    }

    // The amounts are set through the callback so that they land in the same row as the named
    // fields. When k is left out, zeros go to whichever amount columns the table has.
    static void Dodaj(db::MemTable& t, const QList<std::pair<const char*, QVariant>>& pola, const Kwoty& k = {})
    {
        wydruktest::Dodaj(t, pola, [&k](db::MemTable& w) { UstawKwoty(w, k); });
    }

    // A chapter: its total row (STATUS 1, the control number in PAR) and its rows.
    void Rozdzial(const QString& dzial, const QString& rozdzial, const QString& kontrolna, const QList<Wiersz>& wiersze)
    {
        // The total row is computed from the rows passed in, so the two tables cannot disagree on
        // amounts. The control number is not computed: the caller types it, as 801 + 80101 + 4010
        // = 84912, where the group row adds nothing.
        Kwoty s;
        for (const Wiersz& w : wiersze) {
            Pozycja(pozycje, dzial, rozdzial, QStringLiteral("0"), w.grupa, w.par, w.par4, w.k);
            // Each amount is summed by name. A new member of Kwoty has to be added here and in
            // UstawKwoty too, or the chapter totals will miss it.
            s.R1 += w.k.R1, s.R10 += w.k.R10, s.R4 += w.k.R4, s.R11 += w.k.R11, s.R12 += w.k.R12, s.R12U += w.k.R12U;
            s.R12B += w.k.R12B, s.R14 += w.k.R14, s.R9 += w.k.R9;
        }
        Pozycja(sumy, dzial, rozdzial, QStringLiteral("1"), QString(), kontrolna, QString(), s);
    }

    static void Pozycja(db::MemTable& t, const QString& dzial, const QString& rozdzial, const QString& status, const QString& grupa,
                        const QString& par, const QString& par4, const Kwoty& k)
    {
        t.Append();
        // Every row of both tables carries the same report number, as the master link includes
        // IDSPRAW and would otherwise find no rows for a chapter.
        t.FieldByName(QStringLiteral("IDSPRAW")).SetAsInteger(7);
        t.FieldByName(QStringLiteral("DZIAL")).SetAsString(dzial);
        t.FieldByName(QStringLiteral("ROZDZIAL")).SetAsString(rozdzial);
        t.FieldByName(QStringLiteral("STATUS")).SetAsString(status);
        t.FieldByName(QStringLiteral("KOD_GRPAR")).SetAsString(grupa);
        t.FieldByName(QStringLiteral("PAR")).SetAsString(par);
        t.FieldByName(QStringLiteral("PAR4")).SetAsString(par4);
        UstawKwoty(t, k);
        t.Post();
    }

    bool Wczytaj(const QString& nazwa) { return wydruktest::Wczytaj(raport, nazwa); }
};

// The main report is listed twice, under its plain name and under the name NazwaZEpodpisem makes
// for the signed form, so the period check covers both. The list is built on the first call and
// then reused.
const QStringList& NazwyWydrukow()
{
    static const QStringList nazwy{QString::fromLatin1(SzablonWydruku::Rb28S),
                                   NazwaZEpodpisem(QString::fromLatin1(SzablonWydruku::Rb28S)),
                                   QString::fromLatin1(SzablonWydruku::Rb28SPar),
                                   QString::fromLatin1(SzablonWydruku::Rb28SProcentPlanu),
                                   QString::fromLatin1(SzablonWydruku::Rb28SCsv),
                                   QString::fromLatin1(SzablonWydruku::Rb28SCzastkowe)};
    return nazwy;
}

} // namespace wydruk_rb28s

class tst_Rb28sTemplates : public QObject {
    Q_OBJECT

private slots:
    // The template folder is set once for the whole suite and put back in cleanupTestCase, so the
    // choice does not carry over to code that runs later in the same process.
    void initTestCase() { wydruktest::UzyjSzablonowProgramu(); }
    void cleanupTestCase() { UstawKatalogSzablonow(QString()); }

    // Every print item's name, mapped for every quarter and month from 2006 to 2025 as a fresh
    // database maps it, names a template that exists and loads.
    void everyPeriodHasItsTemplate_data() { testdb::addEngineRows(); }
    void everyPeriodHasItsTemplate()
    {
        QFETCH(QString, engine);
        TESTDB_SKIP_UNAVAILABLE(engine);
        wydruktest::SprawdzSzablonyOkresow(engine, wydruk_rb28s::NazwyWydrukow(),
                                           {"qv_frSprW_2010.frf", "qv_frSprW_2019.frf", "qv_frSprW_2019_epodpis.frf"});
    }

    // Each printout shows the form's head, the rows, a chapter total with its control number, the
    // section and grand totals; the commitment, village-fund and non-expiring columns follow the
    // period's layout.
    void printout_data()
    {
        // jest holds the texts that must occur in the printed report and brak those that must not.
        // Checking absence matters as much as presence, because a column of another period's
        // layout would otherwise go unnoticed.
        QTest::addColumn<QString>("szablon");
        QTest::addColumn<QString>("rok");
        QTest::addColumn<QString>("okres");
        QTest::addColumn<QStringList>("jest");
        QTest::addColumn<QStringList>("brak");
        // The page count has to stay last in this list: the case by paragraph, which prints two
        // pages, takes the first seven texts with mid(0, 7) and adds its own "Strona 2 z 2".
        const QStringList glowa{"Rb-28S", "PLANU WYDATKÓW BUDŻETOWYCH", "Szkoła Podstawowa nr 1 w Zielonej", "12345678500017",
                                "Wydział Finansowy Urzędu Gminy", "do dnia 30 czerwca 2019 r.", "A1B2C3D4 Korekta Nr 1",
                                "Strona 1 z 1"};
        // the group row with its code, a paragraph row, the chapter totals with their control numbers,
        // the section and grand totals, the remark
        const QStringList tabela{"B000", "5 000,00", "4010", "800,50", "84912", "6 000,00", "85115", "80073",
                                 "Razem dział 801", "6 200,00", "950,50", "Ogółem", "2 006 200,00", "2 000 950,49",
                                 "Nagrody jubileuszowe"};
        // These groups pair a column's amount with a word of its heading where there is one, so
        // each case can put a column on the expected or on the forbidden side. R12 has only its
        // amount.
        const QStringList r12{"300,00"};
        const QStringList r12ub{"11,11", "22,22", "bieżącym"};
        const QStringList r14{"33,33", "sołeckiego"};
        const QStringList r9{"44,44", "wygasły"};
        const QStringList podpisy{"Anna Nowak", "Jan Kowalski", "15.07.2019"};
        // The four templates get the same period and the same expectations; only the file differs,
        // and it names the row so that a failure points to it.
        for (const char* s : {"qv_frSprW.frf", "qv_frSprW_2010.frf", "qv_frSprW_2019.frf", "qv_frSprW_3.frf"})
            QTest::addRow("%s", s) << s << "19" << "2" << glowa + tabela + r12ub + r14 + r9 + podpisy << r12;
        // In this period the commitments are one column: 300,00 must be printed, while the divided
        // amounts 11,11 and 22,22 and the village-fund 33,33 must not.
        QTest::newRow("before 2006-06-01") << "qv_frSprW.frf" << "06" << "1" << glowa + tabela + r12 + r9 << r12ub + r14;
        QTest::newRow("2008") << "qv_frSprW_2008.frf" << "08" << "4" << r12ub + r9 << r12 + r14;
        QTest::newRow("2010") << "qv_frSprW_2010.frf" << "10" << "4" << r12ub + r14 + r9 << r12;
        // The electronic form names other signatories, so "Anna Nowak" from the plain signatures
        // is required to be absent.
        QTest::newRow("e-signed") << "qv_frSprW_2019_epodpis.frf" << "19" << "2"
                                  << glowa + tabela + r14 + QStringList{"podpisane elektronicznie", "z upoważnienia skarbnika", "Ewa Lis",
                                                                        "Piotr Wrona"}
                                  << r12 + QStringList{"Anna Nowak"};
        // Year 09 still lies before the village-fund column, so 33,33 is forbidden here although
        // the divided commitments are already printed.
        QTest::newRow("e-signed before 2010") << "qv_frSprW_epodpis.frf" << "09" << "4" << r12ub + r9 << r12 + r14;
        // The report, then its sums by paragraph group on a sheet of their own.
        QTest::newRow("by paragraph") << "qv_frSprW_par.frf" << "19" << "2"
                                      << glowa.mid(0, 7) + tabela + QStringList{"GRUP PARAGRAFÓW", "Wynagrodzenia i składki od nich naliczane",
                                                                                "Zakup materiałów i usług", "Razem grupa", "2 000 149,99",
                                                                                "Strona 2 z 2"}
                                      << r12;
        QTest::newRow("by paragraph before 2006-06-01") << "qv_frSprW_par_2009.frf" << "06" << "1" << r12 << r12ub;
        // 800,50 of 1 000: 80,05 %; the chapter 800,50 of 6 000: 13,34 %
        QTest::newRow("percent of plan") << "qv_frSprW_R_2010.frf" << "19" << "2" << glowa + tabela + r14 + QStringList{"80,05", "13,34"}
                                         << r12;
        QTest::newRow("percent of plan before 2006-06-01") << "qv_frSprW_R_2008.frf" << "06" << "1" << r12 + r9 << r12ub + r14;
        QTest::newRow("partial reports") << "qv_czastwy.frf" << "19" << "2"
                                         << QStringList{"Rb-28S", "SPRAWOZDAŃ CZĄSTKOWYCH", "Szkoła Podstawowa nr 1 w Zielonej", "12345678500017",
                                                        "do dnia 30 czerwca 2019 r.", "Sprawozdanie cząstkowe: Filia nr 1", "Filia nr 2",
                                                        "Dział 801 – Oświata i wychowanie", "Rozdział 80101 – Szkoły podstawowe",
                                                        "Wynagrodzenia osobowe", "500,25", "5,55", "Razem Filia nr 1",
                                                        "600,25", "Ogółem sprawozdania cząstkowe", "900,50", "A1B2C3D4 Korekta Nr 1"}
                                         << QStringList{};
    }

    void printout()
    {
        QFETCH(QString, szablon);
        QFETCH(QString, rok);
        QFETCH(QString, okres);
        QFETCH(QStringList, jest);
        QFETCH(QStringList, brak);
        wydruk_rb28s::Wydruk w(rok, okres);
        // Loading is checked apart from the contents, so that a fault in the template is reported
        // with its own message and not as a list of missing texts.
        QVERIFY2(w.Wczytaj(szablon), qPrintable(w.raport.templateError().message));
        wydruktest::SprawdzTekst(testpdf::TekstPdf(w.raport), jest, brak);
    }

    // A report left empty prints its head, the negative mark and the signatures, and no totals.
    void emptyReport()
    {
        // One template of each kind is enough here: the report, the report by paragraph, the
        // percentages and the partial list. The last is not asked for the negative mark.
        for (const char* szablon : {"qv_frSprW_2019.frf", "qv_frSprW_par.frf", "qv_frSprW_R_2010.frf", "qv_czastwy.frf"}) {
            wydruk_rb28s::Wydruk w(QStringLiteral("19"), QStringLiteral("2"), false);
            QVERIFY(w.Wczytaj(QString::fromLatin1(szablon)));
            const QString t = testpdf::TekstPdf(w.raport);
            QVERIFY2(t.contains(QStringLiteral("Szkoła Podstawowa nr 1 w Zielonej")), qPrintable(t));
            QVERIFY2(!t.contains(QStringLiteral("Ogółem")), qPrintable(t));
            if (QLatin1String(szablon) != QLatin1String("qv_czastwy.frf"))
                QVERIFY2(t.contains(QStringLiteral("Sprawozdanie negatywne")), qPrintable(t));
        }
    }

    // The CSV layout: one line per row, the codes with the group code and the amounts of the
    // period's layout.
    void csv_data()
    {
        // grupa and paragraf are whole expected lines, for the group row B000 and for paragraph
        // 4010 of chapter 80101.
        QTest::addColumn<QString>("rok");
        QTest::addColumn<QString>("okres");
        QTest::addColumn<QString>("grupa");
        QTest::addColumn<QString>("paragraf");
        // After the four codes the amounts stand in the order R1, R10, R4, R11, R12U, R12B, R14,
        // R9, with a decimal comma and no thousands separator.
        QTest::newRow("2019") << "19" << "2" << "801;80101;B000;;5000,00;0,00;0,00;0,00;0,00;0,00;0,00;0,00"
                              << "801;80101;;4010;1000,00;900,00;800,50;100,00;11,11;22,22;33,33;44,44";
        // One amount fewer than in 2019: R14 is left out, so 44,44 follows 22,22 directly.
        QTest::newRow("2008") << "08" << "2" << "801;80101;B000;;5000,00;0,00;0,00;0,00;0,00;0,00;0,00"
                              << "801;80101;;4010;1000,00;900,00;800,50;100,00;11,11;22,22;44,44";
        // The single R12 replaces R12U and R12B. Paragraph 4010 has none, hence the 0,00 before
        // 44,44.
        QTest::newRow("before 2006-06-01") << "06" << "1" << "801;80101;B000;;5000,00;0,00;0,00;0,00;0,00;0,00"
                                           << "801;80101;;4010;1000,00;900,00;800,50;100,00;0,00;44,44";
    }

    void csv()
    {
        QFETCH(QString, rok);
        QFETCH(QString, okres);
        QFETCH(QString, grupa);
        QFETCH(QString, paragraf);
        wydruk_rb28s::Wydruk w(rok, okres);
        QVERIFY(w.Wczytaj(QString::fromLatin1(SzablonWydruku::Rb28SCsv)));
        const QStringList linie = wydruktest::LinieCsv(w.raport);
        // Four lines for the four rows added (one, two and one per chapter), so neither a heading
        // nor a total row may be written.
        QCOMPARE(linie.size(), 4);
        // Only the beginning is compared, because the columns after R4 depend on the period.
        QVERIFY2(linie.first().startsWith(QStringLiteral("750;75023;;4300;2000000,00;0,00;1999999,99;")), qPrintable(linie.join(u'\n')));
        QCOMPARE(linie.at(1), grupa);
        QCOMPARE(linie.at(2), paragraf);
    }
};

TERAVO_TEST_MAIN(tst_Rb28sTemplates, Widgets);
#include "tst_rb28s_templates.moc"
