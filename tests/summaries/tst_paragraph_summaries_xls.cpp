// The workbook output of the paragraph summaries through the spreadsheet program's stand-in: the
// layout's template copied block by block, read back with openpyxl; the dialogs, their messages
// and what happens to the program and the result when the user cancels.

#include "TestMain.h"
#include "ScriptedFileChooser.h"
#include "TestDatabases.h"
#include "../platform/xlsx/Openpyxl.h"
#include "tst_paragraph_summaries_fixture.h"

#include "summaries/paragraphs/MorvikZapisXls.h"

#include "framework/printing/SzablonyWydrukow.h"
#include "framework/store/KonfiguracjaSzkieletu.h"
#include "core/services/Konfiguracja.h"
#include "core/ui/PleaseWait2.h"

#include "platform/xlsx/Session.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocale>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

namespace paragrafyxlstest {

using paragrafytest::Zestawienie;

// Start of the success message; the tests append the saved path with native separators.
const QString kZapisano = QStringLiteral("Dane wyeksportowano do arkusza Ms-Excel:\r\n\r\n");
const QString kNieZapisano = QStringLiteral("Wyeksportowane dane nie zostały zapisane.");
const QString kBlad = QStringLiteral("Błąd w trakcie eksportu zestawienia do arkusza programu Ms-Excel.");

// The first sheet's cells (formulas as their text), the sheet names, the number formats of the
// cells asked for and the widths of the columns set.
struct Odczyt {
    QStringList arkusze;
    QJsonObject komorki;
    QJsonObject formaty;
    QJsonObject szerokosci;

    // A cell without a value is missing from the JSON and comes back as an invalid QVariant, which
    // keeps an empty cell distinct from one holding 0.
    QVariant operator[](const char* adres) const { return komorki.value(QLatin1String(adres)).toVariant(); }
    // Formats are recorded for empty cells of the used range too, unlike values; an address
    // outside that range gives an empty string.
    QString format(const char* adres) const { return formaty.value(QLatin1String(adres)).toString(); }
    // The cells of one row from column A up to `doKolumny`, empty ones as invalid variants.
    QVariantList wiersz(int w, int doKolumny) const
    {
        QVariantList l;
        // The column is a single letter counted from A, so doKolumny can be at most 26.
        for (int k = 0; k < doKolumny; ++k)
            l << komorki.value(QString(QChar(u'A' + k)) + QString::number(w)).toVariant();
        return l;
    }
};

// Runs a Python script over the saved file and takes its answer back as JSON. The workbook is
// loaded without data_only, so a formula cell yields its text and not a computed result. Cells,
// formats and widths come from the first sheet, the names from all sheets.
Odczyt Czytaj(const QString& plik)
{
    bool ok = false;
    const QString wynik = openpyxl::run(QStringLiteral(R"(
import json
wb = openpyxl.load_workbook(sys.argv[1])
ws = wb.worksheets[0]
k, f = {}, {}
for row in ws.iter_rows():
    for c in row:
        if c.value is not None:
            k[c.coordinate] = c.value
        f[c.coordinate] = c.number_format
s = {n: d.width for n, d in ws.column_dimensions.items() if d.width}
print(json.dumps({"arkusze": wb.sheetnames, "komorki": k, "formaty": f, "szerokosci": s}))
)"),
                                        {plik}, &ok);
    // A failed script only leaves a warning with its output. The result is then built from
    // whatever parses, normally nothing, and the caller's comparisons fail.
    if (!ok)
        qWarning("%s", qPrintable(wynik));
    const QJsonObject o = QJsonDocument::fromJson(wynik.toUtf8()).object();
    Odczyt w;
    for (const QJsonValue& v : o.value(QStringLiteral("arkusze")).toArray())
        w.arkusze << v.toString();
    w.komorki = o.value(QStringLiteral("komorki")).toObject();
    w.formaty = o.value(QStringLiteral("formaty")).toObject();
    w.szerokosci = o.value(QStringLiteral("szerokosci")).toObject();
    return w;
}

// Builds an expected row of mixed types for comparison with Odczyt::wiersz. QVariant compares
// numbers by value, so an int 1200 here matches the number read from JSON whatever its type there.
QVariantList V(std::initializer_list<QVariant> l)
{
    return QVariantList(l);
}

// The module of the fixture's summary with the data folder in a temporary folder.
struct Eksport {
    // Members are constructed in this order and destroyed in reverse: the database fixture exists
    // before dane is built and outlives it.
    Zestawienie z;
    QTemporaryDir folder;
    TKonfiguracja konfiguracja;
    TMorvikDane dane;

    explicit Eksport(const QString& engine) : z(engine)
    {
        z.RozdzialyIParagrafy();
        // The save dialog's proposed path starts in this folder, and the tests also look here for
        // files left behind.
        konfiguracja.PathData = folder.path();
        UstawKonfiguracjeSzkieletu(&konfiguracja);
        // Wybor.Jednostki stays empty in these tests, and the exports still contain rows of
        // several units.
        dane.Wybor.JednostkiWybrane = true;
    }
    // The framework holds a pointer to the konfiguracja member, so it is withdrawn here, before
    // the members are destroyed.
    ~Eksport() { UstawKonfiguracjeSzkieletu(nullptr); }

    QString Plik(const char* nazwa) const { return folder.filePath(QLatin1String(nazwa)); }

    // Layout 0 has a writer of its own; layouts 1 and 2 share ZapisDoXLS, which tells them apart
    // by Uklad, so that must be set before the call.
    void Zapisz(int uklad)
    {
        dane.Uklad = uklad;
        if (uklad == 0)
            dane.ZapisDoXLS_JDR();
        else
            dane.ZapisDoXLS();
    }
};

class TestParagraphSummariesXls : public QObject {
    Q_OBJECT

    QStringList m_przekazane;

private slots:
    void initTestCase()
    {
        QLocale::setDefault(QLocale(QLocale::Polish, QLocale::Poland));
        // Replaces the opening of a finished workbook: the path is only recorded and success
        // reported, so no real program starts. The lambda captures this, which is why
        // cleanupTestCase removes it while the object still exists.
        xlsx::Session::setOpener([this](const QString& plik) {
            m_przekazane.append(plik);
            return true;
        });
    }
    void cleanupTestCase() { xlsx::Session::setOpener({}); }
    void init()
    {
        // Runs before each engine row, so the recorded paths belong to the current row alone.
        m_przekazane.clear();
        if (!openpyxl::available())
            QSKIP("python3-openpyxl is not installed");
    }
    void cleanup()
    {
        // QtTest calls cleanup after a failed check too, so a session left running by an aborted
        // test does not reach the next one, where the export would find the program already
        // started.
        if (auto s = xlsx::Session::running())
            s->quit();
        // Drops the folder set by szablonIAnulowanie, so the other tests do not look for templates
        // there.
        UstawKatalogSzablonow(QString());
    }

    void dzialyRozdzialy_data() { testdb::addEngineRows(); }
    void dzialyRozdzialy();
    void jednostki_data() { testdb::addEngineRows(); }
    void jednostki();
    void programJuzDzialal_data() { testdb::addEngineRows(); }
    void programJuzDzialal();
    void szablonIAnulowanie_data() { testdb::addEngineRows(); }
    void szablonIAnulowanie();
    void przerwanie_data() { testdb::addEngineRows(); }
    void przerwanie();
};

// Layout 2: the title, the blocks of three paragraphs, chapter and numbered sections with their
// amounts as numbers, the pasted ratio formula, a missing paragraph's empty ratio and the totals.
void TestParagraphSummariesXls::dzialyRozdzialy()
{
    QFETCH(QString, engine);
    TESTDB_SKIP_UNAVAILABLE(engine);
    Eksport e(engine);
    const QString plik = e.Plik("wynik.xlsx");
    // The replies are given out in order, one for each file question; count() and asked() then
    // tell how often and with what the export asked.
    ScriptedFileChooser pliki({plik});
    e.Zapisz(2);

    // Comparing the whole list also proves that no other message appeared.
    QCOMPARE(e.z.odp.texts(), QStringList{kZapisano + QDir::toNativeSeparators(plik)});
    QCOMPARE(pliki.count(), 1);
    const ZapytanieOPlik& z = pliki.asked().first();
    QVERIFY(z.zapis);
    QCOMPARE(z.tytul, QStringLiteral("Zapisz zestawienie do pliku"));
    QCOMPARE(z.filtr, QStringLiteral("Arkusz Excel (*.xlsx)"));
    // The proposed name carries the layout's tag (DR) and the date and time of the export, so it
    // is matched by pattern. The folder is escaped because a temporary path may contain characters
    // special to a regular expression.
    QVERIFY2(QRegularExpression(QStringLiteral("^") + QRegularExpression::escape(e.folder.path()) +
                                QStringLiteral("/KolumnyParagrafow-DR_\\d{4}-\\d\\d-\\d\\d_godz\\d\\d_min\\d\\d\\.xlsx$"))
                 .match(z.sciezka)
                 .hasMatch(),
             qPrintable(z.sciezka));
    // The program was started for the export: it quit and handed the result on once.
    QVERIFY(!xlsx::Session::running());
    QCOMPARE(m_przekazane, QStringList{plik});

    const Odczyt w = Czytaj(plik);
    // The list covers all sheets of the saved file, so the output sheet is the only one left in
    // it.
    QCOMPARE(w.arkusze, QStringList{QStringLiteral("DZIAŁY-ROZDZIAŁY")});
    QCOMPARE(w["C1"].toString(), QStringLiteral("REALIZACJA PLANU DOCHODÓW BUDŻETU"));
    QCOMPARE(w["C2"].toString(), QStringLiteral("za okres od początku roku do dnia 31 marca roku 2019"));
    // Three leading columns, then three columns per paragraph: the blocks start at columns 4, 7
    // and 10, that is D, G and J, and end at column 12. The code shown joins PAR and PAR4, 075 and
    // 0 giving 0750.
    QCOMPARE(w["D4"].toString(), QStringLiteral("§ 0750"));
    QCOMPARE(w["G4"].toString(), QStringLiteral("§ 0830"));
    QCOMPARE(w["J4"].toString(), QStringLiteral("§ 0920"));
    QCOMPARE(w["H5"].toString(), QStringLiteral("Wykonanie"));
    QCOMPARE(w.wiersz(6, 12), V({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}));
    // J and L belong to the third block. With a single paragraph no width command is sent at all,
    // as programJuzDzialal checks.
    QCOMPARE(w.szerokosci.value(QStringLiteral("J")).toDouble(), 14.0);
    QCOMPARE(w.szerokosci.value(QStringLiteral("L")).toDouble(), 8.0);
    const QVariant nic;
    // The section row sums its chapters: 1000 + 200 = 1200 in the plan and 951.2 + 100 = 1051.2 in
    // the execution. In the second block the plan is 0 with 12.5 executed, the case in which the
    // formula's IF avoids a division by zero.
    QCOMPARE(w.wiersz(7, 12), V({nic, 801, QStringLiteral("Oświata i wychowanie"), 1200, 1051.2, QStringLiteral("=IF(D7=0,0,E7/D7)"), 0, 12.5,
                                 QStringLiteral("=IF(G7=0,0,H7/G7)"), 50.1, 50.1, QStringLiteral("=IF(J7=0,0,K7/J7)")}));
    // Section 80101 has no § 0920: the block is pasted, its ratio cell emptied.
    QCOMPARE(w.wiersz(8, 12), V({1, 80101, QStringLiteral("Szkoły podstawowe"), 1000, 951.2, QStringLiteral("=IF(D8=0,0,E8/D8)"), 0, 12.5,
                                 QStringLiteral("=IF(G8=0,0,H8/G8)"), nic, nic, nic}));
    // Column G is empty because chapter 80104 has no § 0830.
    QCOMPARE(w.wiersz(9, 7), V({2, 80104, QStringLiteral("Przedszkola"), 200, 100, QStringLiteral("=IF(D9=0,0,E9/D9)"), nic}));
    QCOMPARE(w.wiersz(10, 5), V({nic, nic, QStringLiteral("RAZEM PARAGRAF:"), 1200, 1051.2}));
    // Any value outside A1:L10 fails here, such as a leftover model row below the totals or a
    // block too many on the right.
    for (const QString& adres : w.komorki.keys())
        QVERIFY2(QRegularExpression(QStringLiteral("^[A-L]([1-9]|10)$")).match(adres).hasMatch(), qPrintable(adres));
    // The model rows' formats come with their cells: codes keep their zeros, amounts and ratios theirs.
    QCOMPARE(w.format("B7"), QStringLiteral("000"));
    QCOMPARE(w.format("B8"), QStringLiteral("00000"));
    QCOMPARE(w.format("D8"), QStringLiteral("#,##0.00"));
    QCOMPARE(w.format("F8"), QStringLiteral("0.00%"));
}

// Layout 1 numbers only units, and a unit with two reports shows their sum; layout 0 writes the
// five leading columns, its blocks from column 6, and the expenditures' title.
void TestParagraphSummariesXls::jednostki()
{
    QFETCH(QString, engine);
    TESTDB_SKIP_UNAVAILABLE(engine);
    Eksport e(engine);
    e.z.Jednostka(105, QStringLiteral("Szkoła nr 5"));
    e.z.Sprawozdanie(QStringLiteral("D"), 105, {{"801", "80101", "075", "0", 1, 2}});
    // A second report of the same unit, told apart by the last argument. Its amounts add to the
    // first one's: 1 + 3 = 4 and 2 + 4 = 6, as row 10 shows.
    e.z.Sprawozdanie(QStringLiteral("D"), 105, {{"801", "80101", "075", "0", 3, 4}}, 0, 1);
    const QString drj = e.Plik("drj.xlsx");
    ScriptedFileChooser pliki({drj});
    e.Zapisz(1);
    // The first 23 characters end with the first digit of the year, so the layout tag is checked
    // without depending on the date.
    QCOMPARE(pliki.asked().first().sciezka.section(u'/', -1).left(23), QStringLiteral("KolumnyParagrafow-DRJ_2"));
    QCOMPARE(e.z.odp.texts(), QStringList{kZapisano + QDir::toNativeSeparators(drj)});
    Odczyt w = Czytaj(drj);
    QCOMPARE(w.arkusze, QStringList{QStringLiteral("DZIAŁY-ROZDZIAŁY-JEDNOSTKI")});
    const QVariant nic;
    // The section total takes in the new unit: 1000 + 200 + 4 = 1204; chapter 80101 below has 1000
    // + 4 = 1004.
    QCOMPARE(w.wiersz(7, 4), V({nic, 801, QStringLiteral("Oświata i wychowanie"), 1204}));
    QCOMPARE(w.wiersz(8, 4), V({nic, 80101, QStringLiteral("Szkoły podstawowe"), 1004}));
    QCOMPARE(w.wiersz(9, 4), V({1, QStringLiteral("Szkoła nr 1"), nic, 1000}));
    QCOMPARE(w.wiersz(10, 6), V({2, QStringLiteral("Szkoła nr 5"), nic, 4, 6, QStringLiteral("=IF(D10=0,0,E10/D10)")}));
    QCOMPARE(w.wiersz(11, 3), V({nic, 80104, QStringLiteral("Przedszkola")}));
    // The numbering runs on through the chapters: the first unit of 80104 gets 3, not 1.
    QCOMPARE(w.wiersz(12, 3), V({3, QStringLiteral("Przedszkole nr 2"), nic}));
    QCOMPARE(w["C13"].toString(), QStringLiteral("RAZEM PARAGRAF:"));
    // The totals in row 13 are the last row, so nothing may be numbered below them.
    QVERIFY(!w.komorki.contains(QStringLiteral("A14")));

    // The row with 0 and 0 is there on purpose: it must still appear in the sheet, with zeros and
    // its ratio formula, unlike a paragraph the chapter does not have.
    e.z.Sprawozdanie(QStringLiteral("W"), 101, {{"801", "80101", "401", "0", 10, 5}, {"801", "80104", "401", "0", 0, 0}});
    e.z.Sprawozdanie(QStringLiteral("W"), 102, {{"010", "01095", "421", "0", 20, 5}});
    e.z.Dzial(QStringLiteral("010"), QStringLiteral("Rolnictwo i łowiectwo"));
    e.z.Rozdzial(QStringLiteral("010"), QStringLiteral("01095"), QStringLiteral("Pozostała działalność"));
    e.dane.Zrodlo = QStringLiteral("W");
    const QString jdr = e.Plik("jdr.xlsx");
    // The same chooser serves the second export, so its reply is queued now; the messages are
    // cleared as well, and the next comparison sees those of the second export alone.
    pliki.queue(jdr);
    e.z.odp.clear();
    e.Zapisz(0);
    QCOMPARE(e.z.odp.texts(), QStringList{kZapisano + QDir::toNativeSeparators(jdr)});
    w = Czytaj(jdr);
    QCOMPARE(w.arkusze, QStringList{QStringLiteral("JEDNOSTKI-DZIAŁY-ROZDZIAŁY")});
    QCOMPARE(w["C1"].toString(), QStringLiteral("REALIZACJA PLANU WYDATKÓW BUDŻETU"));
    // With five leading columns the blocks start at column 6 (F) and then 9 (I); two paragraphs
    // give 5 + 2 * 3 = 11 columns.
    QCOMPARE(w.wiersz(4, 11), V({nic, nic, nic, nic, nic, QStringLiteral("§ 4010"), nic, nic, QStringLiteral("§ 4210"), nic, nic}));
    QCOMPARE(w.wiersz(6, 11), V({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}));
    QCOMPARE(w.wiersz(7, 9), V({nic, QStringLiteral("Szkoła nr 1"), nic, nic, nic, 10, 5, QStringLiteral("=IF(F7=0,0,G7/F7)"), nic}));
    QCOMPARE(w.wiersz(8, 6), V({nic, nic, 801, nic, QStringLiteral("Oświata i wychowanie"), 10}));
    // In this layout the chapters are numbered, running on across units: 1 and 2 for the first
    // unit, 3 for the second.
    QCOMPARE(w.wiersz(9, 6), V({1, nic, nic, 80101, QStringLiteral("Szkoły podstawowe"), 10}));
    QCOMPARE(w.wiersz(10, 8), V({2, nic, nic, 80104, QStringLiteral("Przedszkola"), 0, 0, QStringLiteral("=IF(F10=0,0,G10/F10)")}));
    QCOMPARE(w.wiersz(11, 11), V({nic, QStringLiteral("Przedszkole nr 2"), nic, nic, nic, nic, nic, nic, 20, 5, QStringLiteral("=IF(I11=0,0,J11/I11)")}));
    // The code 010 is stored as the number 10, and the cell's 000 format restores the leading zero
    // on display. The same holds for 01095, stored as 1095 with the format 00000.
    QCOMPARE(w.wiersz(12, 5), V({nic, nic, 10, nic, QStringLiteral("Rolnictwo i łowiectwo")}));
    QCOMPARE(w.format("C12"), QStringLiteral("000"));
    QCOMPARE(w.wiersz(13, 5), V({3, nic, nic, 1095, QStringLiteral("Pozostała działalność")}));
    QCOMPARE(w.format("D13"), QStringLiteral("00000"));
    QCOMPARE(w.wiersz(14, 10), V({nic, nic, nic, nic, QStringLiteral("RAZEM PARAGRAF:"), 10, 5, QStringLiteral("=IF(F14=0,0,G14/F14)"), 20, 5}));
}

// A program already running stays so, with the new workbook closed; a save onto a workbook open
// in it is refused and the dialog comes back. One paragraph copies no header block.
void TestParagraphSummariesXls::programJuzDzialal()
{
    QFETCH(QString, engine);
    TESTDB_SKIP_UNAVAILABLE(engine);
    Eksport e(engine);
    // One paragraph needs only the first block, which the template already has.
    e.dane.Wybor.Paragrafy = QStringList{QStringLiteral("075")};
    const QString zajety = e.Plik("zajety.xlsx");
    QVERIFY(QFile::copy(PlikSzablonu(KatalogSzablonow(), QStringLiteral("qv_WEK_DR.xlsx")), zajety));
    // Started before the export, so that the export finds a running program and must leave it
    // running.
    std::shared_ptr<xlsx::Session> sesja = xlsx::Session::start();
    QVERIFY(sesja->execute(QStringLiteral("[OPEN(\"%1\")]").arg(zajety)));
    const QString plik = e.Plik("jeden.xlsx");
    // The first reply names the workbook open in the session and is refused; the second one names
    // a free file.
    ScriptedFileChooser pliki({zajety, plik});
    e.Zapisz(2);

    QCOMPARE(pliki.count(), 2);
    // The repeated dialog proposes the path that was just refused.
    QCOMPARE(pliki.asked().at(1).sciezka, zajety);
    QCOMPARE(e.z.odp.texts(),
             (QStringList{QStringLiteral("Plik o nazwie \"zajety.xlsx\" jest otwarty w programie Ms-Excel.\r\n"
                                         "Zapis wyniku eksportu do pliku już otwartego w programie Ms-Excel nie jest możliwy.\r\n"
                                         "Proszę samodzielnie w programie Ms-Excel zapisać wynik eksportu pod inną nazwą lub zamknąć plik "
                                         "zajety.xlsx i powtórzyć eksport."),
                          kZapisano + QDir::toNativeSeparators(plik)}));
    // Still the very same session, and zajety.xlsx is the only workbook in it: the export closed
    // its own after saving.
    QCOMPARE(xlsx::Session::running(), sesja);
    QCOMPARE(sesja->bookNames(), QStringList{QStringLiteral("zajety.xlsx")});
    const QString log = sesja->commandLog().join(u'\n');
    QVERIFY(!log.contains(QStringLiteral("COLUMN.WIDTH")));
    // The range in row and column notation is D4:F6, the header of the first block. Its absence
    // from the log shows that the header was not copied for further paragraphs.
    QVERIFY(!log.contains(QStringLiteral("W4K4:W6K6")));
    // While the program goes on running, the saved file is not handed on yet; that happens when
    // the session quits, as the next two lines show.
    QVERIFY(m_przekazane.isEmpty());
    sesja->quit();
    QCOMPARE(m_przekazane, QStringList{plik});

    const Odczyt w = Czytaj(plik);
    QCOMPARE(w["D4"].toString(), QStringLiteral("§ 0750"));
    QVERIFY(!w.komorki.contains(QStringLiteral("G4")));
    QCOMPARE(w.wiersz(6, 7), V({1, 2, 3, 4, 5, 6, QVariant()}));
    QCOMPARE(w.wiersz(9, 6), V({2, 80104, QStringLiteral("Przedszkola"), 200, 100, QStringLiteral("=IF(D9=0,0,E9/D9)")}));
}

// A missing template asks for one (cancel: nothing said); a template without the layout's sheets
// is refused; a cancelled save writes nothing. The program started for the export quits each time.
void TestParagraphSummariesXls::szablonIAnulowanie()
{
    QFETCH(QString, engine);
    TESTDB_SKIP_UNAVAILABLE(engine);
    Eksport e(engine);
    // Remembered before the folder is replaced by an empty one, because the real templates are
    // needed again below.
    const QString wzory = KatalogSzablonow();
    QTemporaryDir pusty;
    UstawKatalogSzablonow(pusty.path());
    {
        // The only question is for the template. Cancelling it ends the export before the save
        // dialog, and without a message.
        ScriptedFileChooser pliki({QString()});
        e.Zapisz(2);
        QCOMPARE(pliki.count(), 1);
        const ZapytanieOPlik& z = pliki.asked().first();
        QVERIFY(!z.zapis);
        QCOMPARE(z.tytul, QStringLiteral("Podaj plik-szablon zapisu zestawienia do pliku"));
        QCOMPARE(z.sciezka, QDir(pusty.path()).filePath(QStringLiteral("qv_WEK_DR.xlsx")));
        QCOMPARE(z.filtr, QStringLiteral("Arkusz Excel (*.xlsx)"));
        QCOMPARE(e.z.odp.texts(), QStringList());
        QVERIFY(!xlsx::Session::running());
    }
    {
        // The layout 2 template chosen for layout 1 lacks its output sheet.
        ScriptedFileChooser pliki({QDir(wzory).filePath(QStringLiteral("qv_WEK_DR.xlsx"))});
        // The template folder is still the empty one, so layout 1 also asks for a file; here an
        // existing workbook of the wrong layout is given.
        e.Zapisz(1);
        QCOMPARE(e.z.odp.texts(),
                 QStringList{QStringLiteral("Podany arkusz nie został rozpoznany jako wzór formularzy dla zapisu zestawienia.\r\n"
                                            "(Proszę zamknąć program \"MS-Excel\" i powtórnie spróbować uruchomić opcję zapisu zestawienia)")});
        QVERIFY(!xlsx::Session::running());
    }
    // With the real templates back, the single question left is where to save.
    UstawKatalogSzablonow(wzory);
    e.z.odp.clear();
    {
        ScriptedFileChooser pliki({QString()});
        e.Zapisz(0);
        // Unlike a cancelled template question, a cancelled save is reported.
        QCOMPARE(e.z.odp.texts(), QStringList{kNieZapisano});
        QVERIFY(!xlsx::Session::running());
        QVERIFY(m_przekazane.isEmpty());
        // The export folder holds no files at all, so no partly written workbook stays behind.
        QCOMPARE(QDir(e.folder.path()).entryList(QDir::Files), QStringList());
    }
}

// Cancelling at the abort question ends with the error report; the program quits unsaved.
void TestParagraphSummariesXls::przerwanie()
{
    QFETCH(QString, engine);
    TESTDB_SKIP_UNAVAILABLE(engine);
    Eksport e(engine);
    // A reply is prepared although none should be used: count() must still be 0 at the end,
    // because the export stops before it asks for a file.
    ScriptedFileChooser pliki({e.Plik("nie.xlsx")});
    PleaseWait2Utworz();
    PleaseWait2PokazCzyPrzerwac();
    QVERIFY(PleaseWait2Frm());
    // The abort button is clicked before the export starts, so the export meets the request while
    // it is working, with no need to time the click.
    PleaseWait2Frm()->ButtonCzyPrzerwac->click();
    // Clears anything reported while the waiting window was set up, so that only the export's own
    // messages are counted.
    e.z.odp.clear();
    e.Zapisz(2);
    PleaseWait2Zamknij();
    // The text is looked for inside the messages, so the report may carry further details, but
    // exactly one message must contain it.
    QCOMPARE(e.z.odp.texts().filter(kBlad).size(), 1);
    QCOMPARE(pliki.count(), 0);
    QVERIFY(!xlsx::Session::running());
    QVERIFY(m_przekazane.isEmpty());
    // The data set is closed on the aborted path too.
    QVERIFY(!e.dane.P->Active());
}

} // namespace paragrafyxlstest

using paragrafyxlstest::TestParagraphSummariesXls;

TERAVO_TEST_MAIN(TestParagraphSummariesXls, Widgets);

#include "tst_paragraph_summaries_xls.moc"
