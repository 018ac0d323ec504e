// The Rb-27S printouts over the shipped templates: every period's dated template name has its file in
// a fresh database, and each template renders the form's head, the rows, the chapter and section
// totals and the control code over a small report registered under the print data-set names.

#include "TestMain.h"
#include "ScriptedFileChooser.h"
#include "ScriptedResponder.h"
#include "TekstPdf.h"
#include "TestDatabases.h"
#include "WydrukTestowy.h"

#include "framework/printing/FastReportPreview.h"
#include "framework/printing/SzablonyWydrukow.h"
#include "framework/printing/ZapiszWydruk.h"
#include "framework/store/TabelePamieci.h"

#include "platform/db/datasets/Field.h"
#include "platform/db/datasets/MemTable.h"
#include "platform/report/PreviewWidget.h"
#include "platform/report/Report.h"

#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest>

namespace {

// The amounts of one position in the grid's order; 0 where not given.
struct Kwoty {
    // The order is positional: the brace lists below fill the members as declared, with R9 and R10
    // ahead of R5. So the fifth number of {1000, 0, 0, 1234.56, 1200} is R9, and a list of twelve
    // numbers ends at R11Z. Reordering the members silently moves amounts to other columns.
    double R1 = 0, R2 = 0, R3 = 0, R4 = 0, R9 = 0, R10 = 0, R5 = 0, R6 = 0, R7 = 0, R8 = 0, R11 = 0, R11Z = 0, R11R = 0;
};

// Writes the amounts into the current row of t. It neither opens nor posts the row, so the caller
// has to do both, as Wiersz does with Append and Post around the call.
void UstawKwoty(db::DataSet& t, const Kwoty& k)
{
    const QList<std::pair<const char*, double>> pola{{"R1", k.R1},  {"R2", k.R2},   {"R3", k.R3},   {"R4", k.R4}, {"R9", k.R9},
                                                     {"R10", k.R10}, {"R5", k.R5},  {"R6", k.R6},   {"R7", k.R7}, {"R8", k.R8},
                                                     {"R11", k.R11}, {"R11Z", k.R11Z}, {"R11R", k.R11R}};
    // A column the table does not have is passed over, which lets one helper serve tables of
    // different layouts: czastkowe, for example, has no R11. The same leniency means a misspelt
    // column name goes unnoticed here.
    for (const auto& [pole, wartosc] : pola)
        if (db::Field* f = t.FindField(QString::fromLatin1(pole)))
            f->SetAsFloat(wartosc);
}

// A report of one unit: chapters 750/75023 (two paragraphs), 750/75095 and 756/75615, with a remark,
// as the print data module gives them: the header, the chapter total rows with the paragraph rows
// following them as detail, the remarks, the sums by paragraph group and the partial-report list.
struct Wydruk {
    // The tables stand before raport because members are destroyed in reverse order: the report,
    // which is given their addresses, goes first. For the same reason a Wydruk must not be copied
    // or moved; the registered pointers and the captured this would still refer to the old object.
    db::MemTable naglowek, sumy, pozycje, uwagi, grupy, czastkowe;
    report::Report raport;
    QHash<QString, QVariant> zmienne;

    // With zWierszami false the tables are still created, linked and registered, only without
    // rows, so a template finds its data sets and prints an empty report.
    Wydruk(const QString& rok, const QString& okres, bool zWierszami = true)
    {
        wydruktest::UtworzNaglowek(naglowek, rok, okres);
        // Total rows and paragraph rows share one table definition; what tells them apart is
        // STATUS and the meaning of PAR, both set in Rozdzial.
        UtworzTabelePamieci(sumy, QStringLiteral("QVD2"));
        UtworzTabelePamieci(pozycje, QStringLiteral("QVD2"));
        for (db::MemTable* t : {&sumy, &pozycje})
            t->CreateTable();
        if (zWierszami) {
            // This chapter adds up to R1 = 1000 + 500 = 1500 and R4 = 1234.56 + 250.5 = 1485.06.
            // With 75095 below, section 750 has 1600 and 1525.06, and with 756 the whole report
            // has 2 001 600 and 2 001 525.05. The expected texts in printout_data are these sums,
            // so changing an amount here means changing them too.
            Rozdzial(QStringLiteral("750"), QStringLiteral("75023"), QStringLiteral("77573"),
                     {{QStringLiteral("097"), {1000, 0, 0, 1234.56, 1200, 0, 0, 0, 0, 0, 300, 11.11, 22.22}},
                      {QStringLiteral("083"), {500, 0, 0, 250.5}}});
            Rozdzial(QStringLiteral("750"), QStringLiteral("75095"), QStringLiteral("76815"), {{QStringLiteral("097"), {100, 0, 0, 40}}});
            // The only row with amounts in R2, R10 and R5: 150000.4, 5000 and 4000.01. The seventh
            // number is R5, not R7, because of the order in Kwoty.
            Rozdzial(QStringLiteral("756"), QStringLiteral("75615"), QStringLiteral("76681"),
                     {{QStringLiteral("031"), {2000000, 150000.4, 0, 1999999.99, 0, 5000, 4000.01}}});
        }
        // The three key fields tie each total row to its own paragraph rows: on 750/75023 the
        // detail shows 097 and 083, on 750/75095 a single 097. The link is made after filling,
        // since Rozdzial appends the paragraph rows before the total row they belong to.
        pozycje.SetMasterSource(&sumy, QStringLiteral("IDSPRAW;DZIAL;ROZDZIAL"), QStringLiteral("IDSPRAW;DZIAL;ROZDZIAL"));

        wydruktest::UtworzUwagi(uwagi);
        // The key fields repeat those of the first paragraph row, 750/75023/097 with PAR4 0, so
        // the remark refers to a position that is in the report.
        if (zWierszami)
            Dodaj(uwagi, {{"DZIAL", "750"}, {"ROZDZIAL", "75023"}, {"PAR", "097"}, {"PAR4", "0"}, {"UWAGI", "Wpływy z kar umownych"}});

        grupy.AddField(QStringLiteral("NAZWA"), db::FieldType::String, 100);
        grupy.AddField(QStringLiteral("ID_GRPPAR"), db::FieldType::Integer);
        grupy.AddField(QStringLiteral("PAR"), db::FieldType::String, 3);
        for (const char* k : {"R1", "R2", "R3", "R4", "R9", "R10", "R5", "R6", "R7", "R8", "R11", "R11Z", "R11R"})
            grupy.AddField(QString::fromLatin1(k), db::FieldType::Float);
        grupy.CreateTable();
        if (zWierszami) {
            // The group sums are typed in, not computed, and have to be kept in step with the
            // chapters above. Paragraph 097 occurs in two of them: 1000 + 100 = 1100 and 1234.56 +
            // 40 = 1274.56. Group 2 then totals 250.5 + 1274.56 = 1525.06, the amount
            // printout_data expects beside "Razem grupa". Columns other than R1 and R4 are left at
            // 0 here.
            Dodaj(grupy, {{"NAZWA", "Dochody z podatków"}, {"ID_GRPPAR", 1}, {"PAR", "031"}}, {2000000, 0, 0, 1999999.99});
            Dodaj(grupy, {{"NAZWA", "Wpływy z usług i opłat"}, {"ID_GRPPAR", 2}, {"PAR", "083"}}, {500, 0, 0, 250.5});
            Dodaj(grupy, {{"NAZWA", "Wpływy z usług i opłat"}, {"ID_GRPPAR", 2}, {"PAR", "097"}}, {1100, 0, 0, 1274.56});
        }

        for (const char* p : {"NAZWA_PAR", "DZIAL", "NAZWA_DZIAL", "ROZDZIAL", "NAZWA_ROZDZIAL", "PAR", "PAR4", "NAZWA"})
            czastkowe.AddField(QString::fromLatin1(p), db::FieldType::String, 200);
        // There is no R11 column in this table, so an R11 amount given to czesc would be dropped
        // by UstawKwoty without a word.
        for (const char* k : {"R1", "R4", "R9", "R10", "R2", "R3", "R5", "R6", "R7", "R8", "R11Z", "R11R"})
            czastkowe.AddField(QString::fromLatin1(k), db::FieldType::Float);
        czastkowe.CreateTable();
        if (zWierszami) {
            // Fixes the chapter and the paragraph name, so the rows differ only in unit, paragraph
            // and amounts. That name is the same for 097 and 083.
            const auto czesc = [this](const char* nazwa, const char* par, const Kwoty& k) {
                Dodaj(czastkowe, {{"NAZWA", nazwa}, {"DZIAL", "750"}, {"NAZWA_DZIAL", "Administracja publiczna"}, {"ROZDZIAL", "75023"},
                                  {"NAZWA_ROZDZIAL", "Urzędy gmin"}, {"PAR", par}, {"PAR4", "0"},
                                  {"NAZWA_PAR", "Wpływy z różnych dochodów"}},
                      k);
            };
            // Seven zeros follow 700.25, for R9, R10, R5, R6, R7, R8 and R11, which puts 5.55 in
            // R11Z. The first unit totals 700.25 + 100 = 800.25 in R4, and with the second unit's
            // 534.31 the list comes to 1334.56.
            czesc("Filia nr 1", "097", {600, 0, 0, 700.25, 0, 0, 0, 0, 0, 0, 0, 5.55});
            czesc("Filia nr 1", "083", {200, 0, 0, 100});
            czesc("Filia nr 2", "097", {400, 0, 0, 534.31});
        }

        raport.registerDataSet(QStringLiteral("frDBDataSet1"), &naglowek);
        raport.registerDataSet(QStringLiteral("frDBDataSetSumD"), &sumy);
        raport.registerDataSet(QStringLiteral("frDBDataSetD"), &pozycje);
        raport.registerDataSet(QStringLiteral("frDBDataSetUwagi"), &uwagi);
        raport.registerDataSet(QStringLiteral("frDBDataSetSumPar"), &grupy);
        raport.registerDataSet(QStringLiteral("frDBDataSet3"), &czastkowe);

        zmienne = wydruktest::ZmienneWydruku(zWierszami);
        // The handler looks the name up when it is called, so a change to zmienne after
        // construction still takes effect. A name that is not in the hash gives an invalid
        // QVariant, not an error.
        raport.setVariableHandler([this](const QString& nazwa) { return zmienne.value(nazwa); });
    }

    // Adds a row from name and value pairs, with the amounts handed over as a callback. Leaving k
    // out means zero amounts, not untouched ones: the callback writes 0 into those amount columns
    // the table has.
    static void Dodaj(db::MemTable& t, const QList<std::pair<const char*, QVariant>>& pola, const Kwoty& k = {})
    {
        wydruktest::Dodaj(t, pola, [&k](db::MemTable& w) { UstawKwoty(w, k); });
    }

    // A chapter: its total row (STATUS 1, the control number in PAR) and its paragraph rows.
    void Rozdzial(const QString& dzial, const QString& rozdzial, const QString& kontrolna, const QList<std::pair<QString, Kwoty>>& wiersze)
    {
        // The total is summed from the same rows that go into pozycje, so the two tables cannot
        // disagree. A column added to Kwoty has to be added to the sums below as well, or the
        // totals will print 0 for it.
        Kwoty suma;
        for (const auto& [par, k] : wiersze) {
            Wiersz(pozycje, dzial, rozdzial, QStringLiteral("0"), par, QStringLiteral("0"), k);
            suma.R1 += k.R1, suma.R2 += k.R2, suma.R3 += k.R3, suma.R4 += k.R4, suma.R9 += k.R9, suma.R10 += k.R10;
            suma.R5 += k.R5, suma.R6 += k.R6, suma.R7 += k.R7, suma.R8 += k.R8, suma.R11 += k.R11, suma.R11Z += k.R11Z;
            suma.R11R += k.R11R;
        }
        // The total row goes to sumy after its paragraph rows. PAR holds the control number here,
        // 77573 for 750/75023, where the rows of pozycje hold a paragraph, and PAR4 stays empty.
        Wiersz(sumy, dzial, rozdzial, QStringLiteral("1"), kontrolna, QString(), suma);
    }

    static void Wiersz(db::MemTable& t, const QString& dzial, const QString& rozdzial, const QString& status, const QString& par,
                       const QString& par4, const Kwoty& k)
    {
        t.Append();
        // The same constant in both tables: IDSPRAW is part of the master link, so a differing
        // value would leave the total rows without details.
        t.FieldByName(QStringLiteral("IDSPRAW")).SetAsInteger(7);
        t.FieldByName(QStringLiteral("DZIAL")).SetAsString(dzial);
        t.FieldByName(QStringLiteral("ROZDZIAL")).SetAsString(rozdzial);
        t.FieldByName(QStringLiteral("STATUS")).SetAsString(status);
        t.FieldByName(QStringLiteral("PAR")).SetAsString(par);
        t.FieldByName(QStringLiteral("PAR4")).SetAsString(par4);
        // Has to come between Append and Post, while the new row is still open for writing.
        UstawKwoty(t, k);
        t.Post();
    }

    // On false the reason is in raport.templateError(), which printout() shows as its failure
    // message.
    bool Wczytaj(const QString& nazwa) { return wydruktest::Wczytaj(raport, nazwa); }
};

const QStringList& NazwyWydrukow()
{
    // Built once, on the first call, and shared from then on. The e-signed name is derived from
    // the base name by NazwaZEpodpisem, so it follows a change of the constant.
    static const QStringList nazwy{QString::fromLatin1(SzablonWydruku::Rb27S),
                                   NazwaZEpodpisem(QString::fromLatin1(SzablonWydruku::Rb27S)),
                                   QString::fromLatin1(SzablonWydruku::Rb27SPar),
                                   QString::fromLatin1(SzablonWydruku::Rb27SProcentPlanu),
                                   QString::fromLatin1(SzablonWydruku::Rb27SCsv),
                                   QString::fromLatin1(SzablonWydruku::Rb27SCzastkowe)};
    return nazwy;
}

} // namespace

// The tests share only the template folder, set once before the first of them and reset after the
// last. Each builds its own Wydruk, so they can run singly or in any order.
class tst_Rb27sTemplates : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { wydruktest::UzyjSzablonowProgramu(); }
    void cleanupTestCase() { UstawKatalogSzablonow(QString()); }

    // Every print item's name, mapped for every quarter and month from 2006 to 2025 as a fresh
    // database maps it, names a template that exists and loads.
    void everyPeriodHasItsTemplate_data() { testdb::addEngineRows(); }
    // Runs once for each engine row; an engine that is not available is skipped and does not count
    // as a failure.
    void everyPeriodHasItsTemplate()
    {
        QFETCH(QString, engine);
        TESTDB_SKIP_UNAVAILABLE(engine);
        // The dated versions are really in use (the look-up did not just answer every name itself).
        wydruktest::SprawdzSzablonyOkresow(engine, NazwyWydrukow(), {"qv_frSprD_3.frf", "qv_frSprD_5.frf"});
    }

    // Each printout shows the form's head, a paragraph row, a chapter total, the section and grand
    // totals and the control code; the columns of the tax decisions follow the period's layout.
    void printout_data()
    {
        // Each row names a template and a period, then the texts that must be in the printout
        // (jest) and those that must not (brak).
        QTest::addColumn<QString>("szablon");
        QTest::addColumn<QString>("rok");
        QTest::addColumn<QString>("okres");
        QTest::addColumn<QStringList>("jest");
        QTest::addColumn<QStringList>("brak");
        // The order matters: the by-paragraph row takes the first seven entries with mid(0, 7) to
        // leave out "Strona 1 z 1", because that printout has two pages. The head's date is the
        // 2019 one even in the row for 2006, as the period given to a row does not alter this
        // text.
        const QStringList glowa{"Rb-27S", "PLANU DOCHODÓW BUDŻETOWYCH", "Szkoła Podstawowa nr 1 w Zielonej", "12345678500017",
                                "Wydział Finansowy Urzędu Gminy", "do dnia 30 czerwca 2019 r.", "A1B2C3D4 Korekta Nr 1",
                                "Strona 1 z 1"};
        // a paragraph row, a chapter total with its control number, the section and grand totals, the remark
        const QStringList tabela{"0970", "1 234,56", "1 485,06", "77573", "Razem dział 750", "1 600,00", "1 525,06",
                                 "Ogółem", "2 001 600,00", "2 001 525,05", "150 000,40", "Wpływy z kar umownych"};
        // The two layouts are told apart by amounts found in a single paragraph row: R11Z 11.11
        // and R11R 22.22 in the new one, R11 300 in the old. Other amounts must not come to print
        // as these texts, or the checks for absence would fail.
        const QStringList nowy{"11,11", "22,22", "umorzenie"};
        const QStringList stary{"300,00", "przecinku"};
        // All three templates get the same report and the same expectations, so they must agree on
        // a 2019 period.
        for (const char* s : {"qv_frSprD.frf", "qv_frSprD_3.frf", "qv_frSprD_5.frf"})
            QTest::addRow("%s", s) << s << "19" << "2" << glowa + tabela + nowy + QStringList{"Anna Nowak", "Jan Kowalski", "15.07.2019"}
                                   << stary;
        // A digit in okres stands for a quarter and a letter for a month. The layout changes
        // between E and F of 2006, as the next two rows show; the first quarter still has the old
        // one.
        QTest::newRow("before 2006-06-01") << "qv_frSprD.frf" << "06" << "1" << glowa + tabela + stary << QStringList{"11,11", "22,22"};
        QTest::newRow("month of 2006 before June") << "qv_frSprD.frf" << "06" << "E" << stary << QStringList{"11,11"};
        QTest::newRow("June 2006") << "qv_frSprD_3.frf" << "06" << "F" << nowy << stary;
        // The e-signed printout carries its own signature texts, so a signer's name from the
        // ordinary printout is listed as forbidden.
        QTest::newRow("e-signed") << "qv_frSprD_epodpis.frf" << "19" << "2"
                                  << glowa + tabela + nowy + QStringList{"podpisane elektronicznie", "z upoważnienia skarbnika", "Ewa Lis",
                                                                         "Piotr Wrona"}
                                  << stary + QStringList{"Anna Nowak"};
        QTest::newRow("e-signed before 2006-06-01") << "qv_frSprD_epodpis.frf" << "05" << "4" << stary << QStringList{"11,11"};
        // The report, then its sums by paragraph group on a sheet of their own.
        QTest::newRow("by paragraph") << "qv_frSprD_par.frf" << "19" << "2"
                                      << glowa.mid(0, 7) + tabela + QStringList{"GRUP PARAGRAFÓW", "Dochody z podatków", "Wpływy z usług i opłat",
                                                                                "Razem grupa", "1 525,06", "Strona 2 z 2"}
                                      << stary;
        QTest::newRow("by paragraph before 2006-06-01") << "qv_frSprD_par.frf" << "05" << "3" << stary << QStringList{"11,11"};
        // 1 234,56 of 1 000: 123,46 %; the chapter 1 485,06 of 1 500: 99,00 %; all 2 001 524,05 of 2 001 600: 100,00 %
        QTest::newRow("percent of plan") << "qv_frSprD_R.frf" << "19" << "2"
                                         << glowa + tabela + nowy + QStringList{"123,46", "99,00", "95,32", "99,99"} << stary;
        QTest::newRow("percent of plan before 2006-06-01") << "qv_frSprD_R.frf" << "06" << "A" << stary << QStringList{"11,11"};
        // The totals follow from the rows of czastkowe: 700.25 + 100 = 800.25 for the first unit,
        // plus 534.31 = 1334.56 for all. Nothing is listed as forbidden.
        QTest::newRow("partial reports") << "qv_czastdoch.frf" << "19" << "2"
                                         << QStringList{"Rb-27S", "SPRAWOZDAŃ CZĄSTKOWYCH", "Szkoła Podstawowa nr 1 w Zielonej", "12345678500017",
                                                        "do dnia 30 czerwca 2019 r.", "Sprawozdanie cząstkowe: Filia nr 1", "Filia nr 2",
                                                        "Dział 750 – Administracja publiczna", "Rozdział 75023 – Urzędy gmin",
                                                        "Wpływy z różnych dochodów", "700,25", "5,55", "Razem Filia nr 1", "800,25",
                                                        "Ogółem sprawozdania cząstkowe", "1 334,56", "A1B2C3D4 Korekta Nr 1"}
                                         << QStringList{};
    }

    void printout()
    {
        QFETCH(QString, szablon);
        QFETCH(QString, rok);
        QFETCH(QString, okres);
        QFETCH(QStringList, jest);
        QFETCH(QStringList, brak);
        Wydruk w(rok, okres);
        QVERIFY2(w.Wczytaj(szablon), qPrintable(w.raport.templateError().message));
        // The report is passed on without a call to prepare() here; the save tests call it
        // themselves because they use prepared() directly.
        wydruktest::SprawdzTekst(testpdf::TekstPdf(w.raport), jest, brak);
    }

    // "Zapisz" of the preview offers PDF first and the engine's other formats; the filter chosen
    // decides the format and adds its extension to a name without it.
    void saveFromPreview_data()
    {
        // The filter picked in the dialog, the name typed there, and the file expected on disk.
        QTest::addColumn<QString>("filtr");
        QTest::addColumn<QString>("nazwa");
        QTest::addColumn<QString>("plik");
        QTest::newRow("PDF, the first filter") << QString() << "Rb-27S_2019" << "Rb-27S_2019.pdf";
        // The extension is compared without regard to case: .PDF is kept as typed and does not
        // become .PDF.pdf.
        QTest::newRow("PDF named with its extension") << "Dokument PDF (*.pdf)" << "sprawozdanie.PDF" << "sprawozdanie.PDF";
        QTest::newRow("CSV") << "Plik CSV (*.csv)" << "sprawozdanie" << "sprawozdanie.csv";
        QTest::newRow("text") << "Plik tekstowy (*.txt)" << "sprawozdanie" << "sprawozdanie.txt";
        QTest::newRow("HTML named .htm") << "Strona HTML (*.html *.htm)" << "sprawozdanie.htm" << "sprawozdanie.htm";
        // The filter wins over the name: .pdf is not an HTML extension, so .html is added after
        // it. The row above shows that .htm does count as one.
        QTest::newRow("HTML, another format's extension") << "Strona HTML (*.html *.htm)" << "sprawozdanie.pdf" << "sprawozdanie.pdf.html";
        QTest::newRow("RTF") << "Dokument RTF (*.rtf)" << "sprawozdanie" << "sprawozdanie.rtf";
        QTest::newRow("printout") << "Wydruk (*.tvw)" << "sprawozdanie" << "sprawozdanie.tvw";
    }

    void saveFromPreview()
    {
        QFETCH(QString, filtr);
        QFETCH(QString, nazwa);
        QFETCH(QString, plik);
        Wydruk w(QStringLiteral("19"), QStringLiteral("2"));
        QVERIFY(w.Wczytaj(QStringLiteral("qv_frSprD.frf")));
        // prepare() has to succeed before prepared() is given to the preview below.
        QVERIFY2(w.raport.prepare(), qPrintable(w.raport.error()));
        // Declared after w, so the window is destroyed before the report it points to.
        TFastReportPreviewForm okno;
        okno.UstawRaport(&w.raport);
        okno.Podglad()->setReport(&w.raport.prepared());
        QTemporaryDir katalog;
        ScriptedFileChooser wybor;
        // The answer must be queued before the click, which runs the whole save before it returns.
        wybor.queue(katalog.filePath(nazwa), filtr);
        QToolButton* zapisz = okno.Przycisk(QStringLiteral("Zapisz wydruk"));
        QVERIFY(zapisz);
        zapisz->click();

        QCOMPARE(wybor.count(), 1);
        const ZapytanieOPlik& z = wybor.asked().constFirst();
        QVERIFY(z.zapis);
        QCOMPARE(z.tytul, QStringLiteral("Zapisz wydruk"));
        // The double semicolon is Qt's separator between file dialog filters.
        QCOMPARE(z.filtr, FiltryZapisuWydruku().join(QStringLiteral(";;")));
        QVERIFY2(z.filtr.startsWith(QStringLiteral("Dokument PDF (*.pdf);;Plik CSV (*.csv);;")), qPrintable(z.filtr));
        const QString zapisany = katalog.filePath(plik);
        QVERIFY2(QFileInfo::exists(zapisany), qPrintable(QDir(katalog.path()).entryList(QDir::Files).join(u',')));
        // Exactly one file: saving must not also leave one under the name without the extension.
        QCOMPARE(QDir(katalog.path()).entryList(QDir::Files).size(), 1);

        // The printout format is checked by loading it back and comparing the page count, not by
        // searching its bytes for text.
        if (plik.endsWith(QLatin1String(".tvw"), Qt::CaseInsensitive)) {
            report::PreparedReport odczytany;
            QVERIFY(odczytany.load(zapisany));
            QCOMPARE(odczytany.pageCount(), w.raport.prepared().pageCount());
            return;
        }
        // Case is ignored here so that the row expecting sprawozdanie.PDF is also read as a PDF.
        if (plik.endsWith(QLatin1String(".pdf"), Qt::CaseInsensitive)) {
            // The PDF as an outside reader sees it: the amounts of the report.
            const QString tekst = testpdf::TekstPlikuPdf(zapisany);
            wydruktest::SprawdzTekst(tekst, {"Rb-27S", "Szkoła Podstawowa nr 1 w Zielonej", "1 234,56", "2 001 525,05", "150 000,40"}, {});
            return;
        }
        QFile f(zapisany);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QByteArray dane = f.readAll();
        // CSV, text, HTML and RTF share this check on raw bytes. Only the ends of the amounts are
        // sought, 234,56 of 1 234,56 and 525,05 of 2 001 525,05, because they are plain ASCII and
        // do not depend on how a format writes the thousands separator.
        QVERIFY2(dane.contains("234,56") && dane.contains("525,05"), dane.left(400).constData());
    }

    // A cancelled dialog writes nothing; a file that cannot be written is told in an error box.
    void saveCancelledOrFailing()
    {
        Wydruk w(QStringLiteral("19"), QStringLiteral("2"));
        QVERIFY(w.Wczytaj(QStringLiteral("qv_frSprD.frf")));
        QVERIFY(w.raport.prepare());
        QTemporaryDir katalog;
        ScriptedResponder odpowiedzi;
        // Two answers, used in order: an empty name for a cancelled dialog, then a path in a
        // folder that does not exist, which makes the writing fail.
        ScriptedFileChooser wybor({QString(), katalog.filePath(QStringLiteral("brak/sprawozdanie"))});
        QVERIFY(!ZapiszWydruk(nullptr, w.raport.prepared(), QStringLiteral("Rb-27S")));
        // Both calls return false, so the number of boxes is what separates a cancel (none) from a
        // failure (one).
        QCOMPARE(odpowiedzi.count(), 0);
        QVERIFY(!ZapiszWydruk(nullptr, w.raport.prepared(), QStringLiteral("Rb-27S")));
        QCOMPARE(odpowiedzi.count(), 1);
        // The answer had no extension, yet the message names sprawozdanie.pdf: the box shows the
        // path actually tried, with native separators.
        QVERIFY2(odpowiedzi.texts().constFirst().startsWith(QStringLiteral("Nie udało się zapisać wydruku do pliku\r\n")
                                                            + QDir::toNativeSeparators(katalog.filePath(QStringLiteral("brak/sprawozdanie.pdf")))),
                 qPrintable(odpowiedzi.texts().constFirst()));
        QCOMPARE(wybor.count(), 2);
        // Holds for subfolders too: the missing folder is not created along the way.
        QVERIFY(QDir(katalog.path()).isEmpty());
    }

    // A report left empty prints its head, the negative mark and the signatures, and no totals.
    void emptyReport()
    {
        // A new report for each template, built without rows. The partial-report printout is
        // exempt from the check for the negative mark, but not from the one for totals.
        for (const char* szablon : {"qv_frSprD.frf", "qv_frSprD_par.frf", "qv_frSprD_R.frf", "qv_czastdoch.frf"}) {
            Wydruk w(QStringLiteral("19"), QStringLiteral("2"), false);
            QVERIFY(w.Wczytaj(QString::fromLatin1(szablon)));
            const QString t = testpdf::TekstPdf(w.raport);
            QVERIFY2(t.contains(QStringLiteral("Szkoła Podstawowa nr 1 w Zielonej")), qPrintable(t));
            QVERIFY2(!t.contains(QStringLiteral("Ogółem")), qPrintable(t));
            if (QLatin1String(szablon) != QLatin1String("qv_czastdoch.frf"))
                QVERIFY2(t.contains(QStringLiteral("Sprawozdanie negatywne")), qPrintable(t));
        }
    }

    // The CSV layout: one line per paragraph row, the codes and the amounts of the period's layout.
    void csv_data()
    {
        QTest::addColumn<QString>("rok");
        QTest::addColumn<QString>("okres");
        QTest::addColumn<QString>("wiersz");
        // The amounts follow the order of Kwoty. The 2019 line has twelve, ending in R11Z and
        // R11R; the older one has eleven, ending in R11.
        QTest::newRow("2019") << "19" << "2" << "750;75023;0970;1000,00;0,00;0,00;1234,56;1200,00;0,00;0,00;0,00;0,00;0,00;11,11;22,22";
        QTest::newRow("before 2006-06-01") << "06" << "1" << "750;75023;0970;1000,00;0,00;0,00;1234,56;1200,00;0,00;0,00;0,00;0,00;0,00;300,00";
    }

    void csv()
    {
        QFETCH(QString, rok);
        QFETCH(QString, okres);
        QFETCH(QString, wiersz);
        Wydruk w(rok, okres);
        QVERIFY(w.Wczytaj(QString::fromLatin1(SzablonWydruku::Rb27SCsv)));
        const QStringList linie = wydruktest::LinieCsv(w.raport);
        // Two paragraph rows of 75023 and one each of 75095 and 75615. A heading or total line in
        // the file would raise the count.
        QCOMPARE(linie.size(), 4);
        QCOMPARE(linie.first(), wiersz);
        // The zeros are padded to the length of the layout. The text before them has 6 separators
        // and each ";0,00" adds one: the 2019 line has 14, giving 8 zeros, and the older one 13,
        // giving 7.
        QVERIFY2(linie.contains(QStringLiteral("750;75023;0830;500,00;0,00;0,00;250,50")
                                + QStringLiteral(";0,00").repeated(wiersz.count(u';') - 6)),
                 qPrintable(linie.join(u'\n')));
        // Compared only up to R4, so the same text serves both layouts; R10 and R5 of this row are
        // not checked here.
        QVERIFY(linie.last().startsWith(QStringLiteral("756;75615;0310;2000000,00;150000,40;0,00;1999999,99;")));
    }
};

// The class has Q_OBJECT in a source file, so moc's output must be included at the end; without it
// the meta-object code would be missing at link time.
TERAVO_TEST_MAIN(tst_Rb27sTemplates, Widgets);
#include "tst_rb27s_templates.moc"
