// The print data module on real databases of both storage modes: the income printout reads only
// the printed report's rows (also from the buffer, never another slice), its sums and paragraph
// groups, the remarks without empty ones, the sections of the Rb-3x reports and the CSV export.

#include "LogCapture.h"
#include "RodzinaTestowa.h"
#include "ScriptedFileChooser.h"
#include "TekstPdf.h"
#include "TestMain.h"

#include "framework/printing/RejestrujFunkcjeFR.h"
#include "framework/printing/SzablonyWydrukow.h"
#include "framework/printing/WczytajSzablonWydruku.h"
#include "framework/printing/dmDrukQV.h"

#include "platform/db/datasets/MemTable.h"
#include "platform/report/Report.h"

#include <QFile>
#include <QStringDecoder>
#include <QTest>

#include <tuple>

namespace {

// Values are matched to these names by position, so every row list built for them below must keep
// this order. BUF_ID is left out because only the buffer twin has it; WierszeDochodow appends it
// there.
const QStringList kKolumnyWiersza{"IDD", "IDSPRAW", "DZIAL", "ROZDZIAL", "STATUS", "PAR", "PAR4", "R1", "R4", "UWAGI"};

// The report module in use with one version of the given type, and the print module.
struct Druk {
    // Declaration order matters: the destructor body releases the print module first, then the
    // report module below goes, and this station with its database goes last.
    magazyn::Stanowisko s;
    TdtmSprawQV_Test m;

    // The default id 2 is the report that WierszeDochodow treats as the printed one. The
    // constructor sets the global dtmSprawAkt, and the tests reach the print module through the
    // global dtmDrukQV, so use one Druk at a time.
    explicit Druk(const QString& engine, int idSpraw = 2, const QString& typ = QStringLiteral("D")) : s(engine)
    {
        db::MemTable* n = m.MemSprawozd;
        db::Field& id = n->FieldByName(QStringLiteral("IDSPRAW"));
        // The id field is read-only in normal use. The flag is lifted just for this one append and
        // goes back on after Post, once the id has been stored.
        id.SetReadOnly(false);
        n->Append();
        id.SetAsInteger(idSpraw);
        n->FieldByName(QStringLiteral("TYPSPR")).SetAsString(typ);
        n->Post();
        id.SetReadOnly(true);
        // The global must point at the filled report module before the print module is created.
        // The record posted above is then already the current one.
        dtmSprawAkt = &m;
        UtworzModulWydrukow();
    }
    ~Druk()
    {
        // Reverse of the constructor: the print module goes while dtmSprawAkt still points at a
        // live object, and the pointer is cleared before that object is destroyed with the
        // members.
        ZwolnijModulWydrukow();
        dtmSprawAkt = nullptr;
    }
    // Takes the year as two digits, "15" for 2015, and changes the current main record in place.
    // Call it before a fill that depends on the period. Tests that skip it run on the station's
    // own period, which the CSV test shows to be the first quarter of 2011.
    void Rok(const QString& rok, const QString& okres = QStringLiteral("4"))
    {
        db::MemTable& mm = *s.modul->MemMain();
        mm.Edit();
        mm.FieldByName(QStringLiteral("ROK")).SetAsString(rok);
        mm.FieldByName(QStringLiteral("OKRES")).SetAsString(okres);
        mm.Post();
    }
};

// Rows of QVD2 (or its twin with a slice): three reports; the printed one (2) has two chapters.
void WierszeDochodow(db::Connection* c, const QString& tabela, const QVariant& bufId = QVariant())
{
    // Gives each slice its own id range: the main table gets 1 to 11, slice 7 gets 701 to 711 and
    // slice 8 gets 801 to 811, so two slices can share one table without equal ids.
    int idd = bufId.isNull() ? 0 : 100 * bufId.toInt();
    // STATUS "1" makes a chapter's total row and "0" a position. PAR4 and R4 are the same in all
    // rows, so only R1 tells the sums apart.
    const auto wiersz = [&](int idSpraw, const char* dzial, const char* rozdzial, const char* status, const char* par, double r1,
                            const QVariant& uwagi = QVariant()) {
        QStringList kolumny = kKolumnyWiersza;
        QVariantList w{++idd, idSpraw, dzial, rozdzial, status, par, "0", r1, 0.0, uwagi};
        // The name and the value are appended together, which keeps the two lists the same length
        // and BUF_ID last in both.
        if (!bufId.isNull()) {
            kolumny << QStringLiteral("BUF_ID");
            w << bufId;
        }
        testdb::insertRow(c, tabela, kolumny, w);
    };
    // Reports on either side of id 2 get a section and a remark that report 2 lacks, so a row
    // leaking from them shows up as section 801 or as the remark "obca".
    for (int inny : {1, 3}) {
        wiersz(inny, "801", "80101", "1", "", 5);
        wiersz(inny, "801", "80101", "0", "993", 5, QStringLiteral("obca"));
    }
    // Entered out of order: the printout sorts them.
    wiersz(2, "756", "75621", "0", "992", 0.2, QString(""));
    // A total row with a remark of its own: "suma" must not reach the printed remarks. The two
    // total rows of section 756 hold 0.1 and 0.2, while its positions add up to 0.5, so a section
    // sum of 0.3 proves that only total rows were added.
    wiersz(2, "756", "75621", "1", "", 0.1, QStringLiteral("suma"));
    wiersz(2, "756", "75621", "0", "991", 0.1, QStringLiteral("x"));
    wiersz(2, "600", "60016", "1", "", 0.1);
    wiersz(2, "600", "60016", "0", "605", 0.1);
    // A second chapter in section 756 that repeats paragraph 991. It makes section totals differ
    // from chapter totals, and makes the paragraph groups add 0.1 and 0.2 across chapters.
    wiersz(2, "756", "75622", "1", "", 0.2);
    wiersz(2, "756", "75622", "0", "991", 0.2);
}

// Paragraph groups: 991 in group 901; 992 moved from group 901 to 902 at the start of 2011.
void GrupyParagrafow(db::Connection* c)
{
    testdb::insertRow(c, QStringLiteral("S_GRPPAR"), {"ID_GRPPAR", "NAZWA", "TYP"}, {901, QStringLiteral("Podatki"), QStringLiteral("D")});
    testdb::insertRow(c, QStringLiteral("S_GRPPAR"), {"ID_GRPPAR", "NAZWA", "TYP"}, {902, QStringLiteral("Opłaty"), QStringLiteral("D")});
    const QStringList k{"PAR", "HIST", "NAZWA", "DPOCZ", "DKON", "ID_GRPPAR"};
    // Paragraph 605 gets no dictionary entry here, so it is missing from the expected groups
    // although the report holds it.
    testdb::insertRow(c, QStringLiteral("S_PARD"), k, {"991", 0, "a", QDate(2000, 1, 1), QDate(2080, 12, 31), 901});
    testdb::insertRow(c, QStringLiteral("S_PARD"), k, {"992", 0, "b", QDate(2000, 1, 1), QDate(2010, 12, 31), 901});
    // The two versions of 992 meet without overlapping, 2010-12-31 and 2011-01-01, so one date
    // finds exactly one of them. For a period ending 2011-03-31 that is this one, in group 902.
    testdb::insertRow(c, QStringLiteral("S_PARD"), k, {"992", 1, "b", QDate(2011, 1, 1), QDate(2080, 12, 31), 902});
}

// The detail band repeats for each master row, so the output is right only if frD shows the
// positions of the chapter on which frSumD currently stands. The data set names must equal those
// given to registerDataSet.
const char* const kSzablonDochodow = R"(<report title="Dochody">
  <page name="Strona1">
    <band type="masterData" name="Rozdzialy" dataSet="frSumD" height="6">
      <text x="0" y="0" width="150" height="6">Rozdz [frSumD."DZIAL"]/[frSumD."ROZDZIAL"]</text>
    </band>
    <band type="detailData" name="Paragrafy" dataSet="frD" height="6">
      <text x="10" y="0" width="150" height="6">Par [frD."PAR"]</text>
    </band>
  </page>
</report>
)";

// Trims each line and drops blank ones, so the comparison depends on the order of the printed
// texts and not on indents or spacing in the PDF.
QStringList Linie(const QString& tekst)
{
    QStringList out;
    for (const QString& l : tekst.split(u'\n'))
        if (!l.trimmed().isEmpty())
            out << l.trimmed();
    return out;
}

// Walks the whole data set and leaves it at its end. A caller that wants a particular row
// afterwards has to move there again, as the tests do with Locate.
QStringList Wartosci(db::DataSet& q, const QString& pole)
{
    QStringList out;
    for (q.First(); !q.Eof(); q.Next())
        out << q.FieldByName(pole).AsString();
    return out;
}

// A failed QVERIFY returns from this helper only: the test is marked as failed but the caller goes
// on. The file is flushed and closed when f goes out of scope.
void Zapisz(const QString& plik, const QString& tekst)
{
    QFile f(plik);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(tekst.toUtf8());
}

} // namespace

class TestPrintData : public QObject {
    Q_OBJECT

private slots:
    // Runs once before all the tests, so the registration is in place for each report they build.
    void initTestCase() { RejestrujFunkcjeFR(); }

    // One report among three, from the main tables and from one buffer slice.
    void incomePrintReadsOnlyThePrintedReport_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<bool>("bufor");
        for (const char* e : {"sqlite", "firebird"})
            for (bool b : {false, true})
                QTest::newRow(qPrintable(QStringLiteral("%1%2").arg(QLatin1String(e), b ? QStringLiteral(" bufor") : QString())))
                    << QString::fromLatin1(e) << b;
    }
    void incomePrintReadsOnlyThePrintedReport()
    {
        QFETCH(QString, engine);
        QFETCH(bool, bufor);
        TESTDB_SKIP_UNAVAILABLE(engine);
        // Created before the fixture, so messages logged while the modules are being built count
        // too in the final check that the log is empty.
        LogCapture log;
        Druk d(engine);
        GrupyParagrafow(d.s.Baza());
        if (bufor) {
            // Only the twin table gets rows in this mode. A query that still read QVD2 would find
            // none of them and the printout would come out empty.
            db::Connection* b = d.s.Bufor({"BUF_QVD2"});
            WierszeDochodow(b, QStringLiteral("BUF_QVD2"), 7);
            // Another workstation's slice holds the same report with other rows.
            WierszeDochodow(b, QStringLiteral("BUF_QVD2"), 8);
            // Gives slice 8 a section and a paragraph found nowhere else, so a single row taken
            // from it would change the printed lines, the sections or the sums.
            b->exec(QStringLiteral("UPDATE BUF_QVD2 SET PAR = '994', DZIAL = '900' WHERE BUF_ID = 8"));
            // Mode and slice id must be set before PrzygotujWydrukD, which picks the table and
            // opens the queries by them.
            dtmDrukQV->TrybBufora = true;
            dtmDrukQV->IdBufora = 7;
        } else {
            WierszeDochodow(d.s.Baza(), QStringLiteral("QVD2"));
        }

        dtmDrukQV->PrzygotujWydrukD();
        QCOMPARE(dtmDrukQV->TabelaSprawozdania, bufor ? QStringLiteral("BUF_QVD2") : QStringLiteral("QVD2"));

        // Declared after the fixture, so the report is destroyed before the print module whose
        // data sets it refers to.
        report::Report r;
        QVERIFY(r.loadTemplateText(QString::fromUtf8(kSzablonDochodow)));
        r.registerDataSet(QStringLiteral("frSumD"), dtmDrukQV->frSumD);
        r.registerDataSet(QStringLiteral("frD"), dtmDrukQV->frD);
        const QStringList linie = Linie(testpdf::TekstPdf(r));
        // Chapter 600/60016 comes first though it was entered after 756/75621, and 991 comes
        // before 992 though entered after it. Paragraph 991 appears twice, once under each of its
        // chapters.
        QCOMPARE(linie, (QStringList{"Rozdz 600/60016", "Par 605", "Rozdz 756/75621", "Par 991", "Par 992", "Rozdz 756/75622",
                                     "Par 991"}));

        // Chapter totals by section, named alike in both modes; each sum exact to the grosz.
        db::SqlQuery& q1 = *dtmDrukQV->Query1;
        QVERIFY(q1.Active());
        // The fields are looked up by their full names, so a changed alias in either mode fails
        // here with the column's name as the message.
        for (const char* k : {"R1", "R2", "R3", "R4", "R9", "R10", "R5", "R6", "R7", "R8", "R11", "R11Z", "R11R"})
            QVERIFY2(q1.FindField(QStringLiteral("SUM OF ") + QLatin1String(k)), k);
        QCOMPARE(Wartosci(q1, QStringLiteral("DZIAL")), (QStringList{"600", "756"}));
        // Needed because Wartosci has just left the query at its end.
        QVERIFY(q1.Locate(QStringLiteral("DZIAL"), QStringLiteral("756")));
        // Compared with == on purpose: QCOMPARE allows a small difference between doubles. Plain
        // addition of 0.1 and 0.2 gives 0.30000000000000004, which QCOMPARE would accept and this
        // check refuses.
        QVERIFY(q1.FieldByName(QStringLiteral("SUM OF R1")).AsFloat() == 0.3);

        // Paragraph groups of the dictionary valid on the period's last day.
        db::SqlQuery& gr = *dtmDrukQV->QueryD_par;
        QCOMPARE(Wartosci(gr, QStringLiteral("ID_GRPPAR")), (QStringList{"901", "902"}));
        QCOMPARE(Wartosci(gr, QStringLiteral("PAR")), (QStringList{"991", "992"}));
        QVERIFY(gr.Locate(QStringLiteral("PAR"), QStringLiteral("991")));
        // Paragraph 991 has 0.1 in chapter 75621 and 0.2 in 75622, so the group row must add
        // across chapters and again be exactly 0.3.
        QVERIFY(gr.FieldByName(QStringLiteral("R1")).AsFloat() == 0.3);

        // Remarks "", NULL and "x" of positions (and one of a total row) give one line.
        QCOMPARE(Wartosci(*dtmDrukQV->qrUwagi, QStringLiteral("UWAGI")), QStringList{"x"});
        QVERIFY2(log.empty(), qPrintable(log.log()));
    }

    // Rb-28S: the rows of a chapter ordered with their fourth digit, the sums of its columns.
    void expenditurePrintOrdersByFourthDigit_data() { testdb::addEngineRows(); }
    void expenditurePrintOrdersByFourthDigit()
    {
        QFETCH(QString, engine);
        TESTDB_SKIP_UNAVAILABLE(engine);
        LogCapture log;
        Druk d(engine, 2, QStringLiteral("W"));
        const QStringList k{"IDD", "IDSPRAW", "DZIAL", "ROZDZIAL", "STATUS", "PAR", "PAR4", "R12U", "UWAGI"};
        int idd = 0;
        // Entered as 4019, 4011, 3020, the reverse of the expected order. Sorting by PAR alone
        // would leave the two 401 rows in no fixed order. Adding the amounts as plain doubles
        // gives 0.7000000000000001.
        for (const auto& [par, par4, kwota] : {std::tuple{"401", "9", 0.1}, {"401", "1", 0.2}, {"302", "0", 0.4}})
            testdb::insertRow(d.s.Baza(), QStringLiteral("QVW2"), k, {++idd, 2, "801", "80101", "0", par, par4, kwota, QString("")});
        // The total row repeats the sum of the three positions, 0.7. Counting totals and positions
        // together would give 1.4.
        testdb::insertRow(d.s.Baza(), QStringLiteral("QVW2"), k, {++idd, 2, "801", "80101", "1", "", "", 0.7, QVariant()});
        // A row of report 3 in the same chapter. If it leaked, the sum would grow by 9, paragraph
        // 111 would head the list and the remark "z" would make the remarks non-empty.
        testdb::insertRow(d.s.Baza(), QStringLiteral("QVW2"), k, {++idd, 3, "801", "80101", "0", "111", "0", 9.0, QStringLiteral("z")});
        dtmDrukQV->PrzygotujWydrukW();
        QCOMPARE(dtmDrukQV->TabelaSprawozdania, QStringLiteral("QVW2"));
        QCOMPARE(dtmDrukQV->frSumW->RecordCount(), 1);
        QStringList pozycje;
        // frSumW holds one chapter, so frW can be walked without moving the master.
        for (dtmDrukQV->frW->First(); !dtmDrukQV->frW->Eof(); dtmDrukQV->frW->Next())
            pozycje << dtmDrukQV->frW->FieldByName(QStringLiteral("PAR")).AsString() + dtmDrukQV->frW->FieldByName(QStringLiteral("PAR4")).AsString();
        QCOMPARE(pozycje, (QStringList{"3020", "4011", "4019"}));
        for (const char* c : {"R1", "R10", "R4", "R11", "R12", "R9", "R12U", "R12B", "R14"})
            QVERIFY2(dtmDrukQV->QueryW->FindField(QStringLiteral("SUM OF ") + QLatin1String(c)), c);
        QVERIFY2(dtmDrukQV->QueryW->FieldByName(QStringLiteral("SUM OF R12U")).AsFloat() == 0.7,
                 qPrintable(dtmDrukQV->QueryW->FieldByName(QStringLiteral("SUM OF R12U")).Value().toString()));
        // The printed report's remarks are all "" or NULL, so nothing may remain.
        QVERIFY(dtmDrukQV->qrUwagi->IsEmpty());
        QVERIFY2(log.empty(), qPrintable(log.log()));
    }

    // Chapter "8" with section "0<US>1" and chapter "8<US>0" with section "1": each total row is
    // followed by its own positions only, whatever characters the codes hold.
    void positionsFollowTheirOwnChapter_data() { testdb::addEngineRows(); }
    void positionsFollowTheirOwnChapter()
    {
        QFETCH(QString, engine);
        TESTDB_SKIP_UNAVAILABLE(engine);
        Druk d(engine);
        const QString us(QChar(0x1f));
        int idd = 0;
        // Joined with the separator, both pairs give the same text 8<US>0<US>1. A chapter key
        // built that way would put 4010 and 4110 under both totals; comparing the two fields
        // separately keeps them apart.
        for (const auto& [dzial, rozdzial, par] : {std::tuple{QStringLiteral("8"), QStringLiteral("0") + us + QStringLiteral("1"), "4010"},
                                                   {QStringLiteral("8") + us + QStringLiteral("0"), QStringLiteral("1"), "4110"}}) {
            testdb::insertRow(d.s.Baza(), QStringLiteral("QVD2"), kKolumnyWiersza, {++idd, 2, dzial, rozdzial, "1", "", "0", 1.0, 0.0, QVariant()});
            testdb::insertRow(d.s.Baza(), QStringLiteral("QVD2"), kKolumnyWiersza, {++idd, 2, dzial, rozdzial, "0", par, "0", 1.0, 0.0, QVariant()});
        }
        dtmDrukQV->PrzygotujWydrukD();
        db::DataSet& sumy = *dtmDrukQV->frSumD;
        QStringList wydruk;
        // Each step of frSumD changes which rows frD shows. Wartosci moves frD alone, so the outer
        // loop keeps its place.
        for (sumy.First(); !sumy.Eof(); sumy.Next())
            wydruk << QString(sumy.FieldByName(QStringLiteral("DZIAL")).AsString() + u'/' + sumy.FieldByName(QStringLiteral("ROZDZIAL")).AsString()
                              + u' ' + Wartosci(*dtmDrukQV->frD, QStringLiteral("PAR")).join(u','))
                              .replace(us, QStringLiteral("<US>"));
        QCOMPARE(wydruk, (QStringList{"8/0<US>1 4010", "8<US>0/1 4110"}));
    }

    // Which section tables a fill gives, by report, layout and period.
    void sectionsFollowLayoutAndPeriod_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<QString>("typ");
        QTest::addColumn<QString>("rok");
        QTest::addColumn<bool>("postac2005");
        QTest::addColumn<QStringList>("wiersze");    // KOD:PAR of the report's rows ("X:~" a NULL PAR)
        QTest::addColumn<QStringList>("pelne");      // table:number of rows
        QTest::addColumn<QStringList>("puste");
        for (const char* e : {"sqlite", "firebird"}) {
            const QString en = QString::fromLatin1(e);
            // The same seven rows serve all three Rb-30 cases. Only the year and the layout flag
            // differ, so any difference in the filled tables comes from those two.
            const QStringList w30{"G:001", "W:040", "W:044", "W:050", "W:053", "T:140", "W:023"};
            QTest::newRow(qPrintable(en + " Rb-30 2004")) << en << "RB30" << "04" << false << w30
                                                          << QStringList{"frRB30W050:1", "frRB30W053:1", "frRB30G:1"}
                                                          << QStringList{"frRB30W040", "frRB30W044", "frRB30T140", "frRB30W023"};
            QTest::newRow(qPrintable(en + " Rb-30 2015"))
                << en << "RB30" << "15" << true << w30
                << QStringList{"frRB30T140:1", "frRB30W023:1", "frRB30W044:1", "frRB30W040:1"} << QStringList{"frRB30W050"};
            // Same layout flag as for 2015 but an earlier year: just W040 of the four newer
            // sections is filled, so the flag alone does not decide.
            QTest::newRow(qPrintable(en + " Rb-30 2006"))
                << en << "RB30" << "06" << true << w30 << QStringList{"frRB30W040:1"}
                << QStringList{"frRB30T140", "frRB30W023", "frRB30W044", "frRB30W050"};
            // Seven rows split by paragraph: NULL, "" and " " count alike as the three total rows
            // of X, 100 has its own table, 200 and 300 share one, and Y:200 goes to the Y table. Y
            // has no row without a paragraph, so its total table stays empty.
            QTest::newRow(qPrintable(en + " Rb-33 X"))
                << en << "RB33" << "15" << true << QStringList{"X:~", "X:", "X: ", "X:100", "X:200", "X:300", "Y:200"}
                << QStringList{"frRB33XRAZEM:3", "frRB33X:2", "frRB33X100:1", "frRB33Y:1"} << QStringList{"frRB33YRAZEM"};
            // Rb-34 is read from its own table but fills the section tables named frRB32.
            QTest::newRow(qPrintable(en + " Rb-34")) << en << "RB34" << "15" << true << QStringList{"G:001", "M:100"}
                                                     << QStringList{"frRB32G:1", "frRB32M:1"} << QStringList{};
        }
    }
    void sectionsFollowLayoutAndPeriod()
    {
        QFETCH(QString, engine);
        QFETCH(QString, typ);
        QFETCH(QString, rok);
        QFETCH(bool, postac2005);
        QFETCH(QStringList, wiersze);
        QFETCH(QStringList, pelne);
        QFETCH(QStringList, puste);
        TESTDB_SKIP_UNAVAILABLE(engine);
        LogCapture log;
        Druk d(engine, 2, typ);
        d.Rok(rok);
        int idd = 0;
        // Report 1 gets the same rows as the printed report 2. A fill that ignored the report id
        // would double every expected count.
        for (int idSpraw : {1, 2})
            for (const QString& w : wiersze) {
                // Takes all that follows the first colon, untrimmed: "X: " gives one space, "X:"
                // an empty text and "X:~" a NULL. The three must stay distinct in the database for
                // the Rb-33 case to mean anything.
                const QString par = w.section(u':', 1);
                testdb::insertRow(d.s.Baza(), QStringLiteral("QV") + typ, {"IDD", "IDSPRAW", "DZIAL", "ROZDZIAL", "KOD", "PAR", "R1"},
                                  {++idd, idSpraw, "750", "75023", w.section(u':', 0, 0), par == u'~' ? QVariant() : QVariant(par), 1.5});
            }
        if (typ == QLatin1String("RB30"))
            dtmDrukQV->WypelnijRB30(postac2005);
        else if (typ == QLatin1String("RB33"))
            dtmDrukQV->WypelnijRB33(postac2005);
        else
            dtmDrukQV->WypelnijRB32();
        for (const QString& p : pelne) {
            // An entry such as "frRB33X:2" is split into the table's name and its expected number
            // of rows. The amount is then checked on the row where the fill left the table.
            db::MemTable* t = dtmDrukQV->TabelaSekcji(p.section(u':', 0, 0));
            QVERIFY2(t && t->Active(), qPrintable(p));
            QCOMPARE(t->RecordCount(), p.section(u':', 1).toInt());
            QCOMPARE(t->FieldByName(QStringLiteral("R1")).AsFloat(), 1.5);
        }
        for (const QString& p : puste) {
            db::MemTable* t = dtmDrukQV->TabelaSekcji(p);
            QVERIFY2(t, qPrintable(p));
            // A section that does not belong to the layout may be left closed or opened without
            // rows; either is accepted.
            QVERIFY2(!t->Active() || t->IsEmpty(), qPrintable(p));
        }
        // An unknown section name gives null, even when it looks like a valid one.
        QVERIFY(!dtmDrukQV->TabelaSekcji(QStringLiteral("frRB34G")));
        if (typ == QLatin1String("RB30")) {
            // Closing takes the same layout flag as the fill. The table object still exists
            // afterwards and is only inactive, so it can be asked for its state.
            dtmDrukQV->ZamknijRB30(postac2005);
            QVERIFY(!dtmDrukQV->TabelaSekcji(QStringLiteral("frRB30G"))->Active());
        }
        QVERIFY2(log.empty(), qPrintable(log.log()));
    }

    // Server-mode remarks: a remark that is empty in its pair query is dropped; the slot is freed.
    void remarksSlotFiltersEmptyRemarks_data() { testdb::addEngineRows(); }
    void remarksSlotFiltersEmptyRemarks()
    {
        QFETCH(QString, engine);
        TESTDB_SKIP_UNAVAILABLE(engine);
        LogCapture log;
        Druk d(engine, 2, QStringLiteral("RB30"));
        const QStringList k{"IDD", "IDSPRAW", "DZIAL", "ROZDZIAL", "KOD", "PAR", "UWAGI"};
        // One remark with text, one empty and one NULL. Only paragraph 001 may survive, before the
        // slot is attached and after it.
        testdb::insertRow(d.s.Baza(), QStringLiteral("QVRB30"), k, {1, 2, "750", "75023", "G", "001", QStringLiteral("uwaga")});
        testdb::insertRow(d.s.Baza(), QStringLiteral("QVRB30"), k, {2, 2, "750", "75023", "G", "002", QString("")});
        testdb::insertRow(d.s.Baza(), QStringLiteral("QVRB30"), k, {3, 2, "750", "75023", "G", "003", QVariant()});
        // Set by hand because no Przygotuj call has chosen the table in this test; the remarks
        // query needs it before PrzygotujUwagiRB3x.
        dtmDrukQV->TabelaSprawozdania = QStringLiteral("QVRB30");
        dtmDrukQV->PrzygotujUwagiRB3x();
        QCOMPARE(Wartosci(*dtmDrukQV->qrUwagi, QStringLiteral("PAR")), QStringList{"001"});
        dtmDrukQV->UwagiBlobInitOpen(dtmDrukQV->qrUwagi, QStringLiteral("x"), &TdtmDrukQV::qryUwagiBlobRB3xFilterRecord);
        QVERIFY(dtmDrukQV->ZapytanieSlotu(QString()));
        QVERIFY(dtmDrukQV->ZapytanieSlotu(QString())->RecordCount() >= 1);
        // Same list as before the slot was opened: filtering through the pair query must neither
        // lose the real remark nor bring back the empty ones.
        QCOMPARE(Wartosci(*dtmDrukQV->qrUwagi, QStringLiteral("PAR")), QStringList{"001"});
        dtmDrukQV->UwagiBlobCloseFree();
        QVERIFY(!dtmDrukQV->ZapytanieSlotu(QString()));
        QVERIFY2(log.empty(), qPrintable(log.log()));
    }

    void csvFileNames_data()
    {
        QTest::addColumn<QString>("rdzen");
        QTest::addColumn<QString>("okres");
        QTest::addColumn<QString>("nazwa");
        // A digit is a quarter. A letter is a month counted from A, written in Roman numerals: G
        // is the seventh, VII, and K the eleventh, XI. F, the sixth month and the last of its
        // quarter, gives the year alone.
        QTest::newRow("quarter") << "Rb-27S" << "2" << "Rb-27S_2019_kwartal_2";
        QTest::newRow("month K") << "Rb-27S" << "K" << "Rb-27S_2019-XI";
        QTest::newRow("third month") << "Rb-27S" << "F" << "Rb-27S_2019";
        QTest::newRow("month G") << "Rb-28S" << "G" << "Rb-28S_2019-VII";
        QTest::newRow("NWS") << "Rb28 - NWS" << "4" << "Rb28 - NWS_2019_kwartal_4";
        QTest::newRow("month A") << "Rb-27S" << "A" << "Rb-27S_2019-I";
        QTest::newRow("month H") << "Rb-27S" << "H" << "Rb-27S_2019-VIII";
    }
    void csvFileNames()
    {
        QFETCH(QString, rdzen);
        QFETCH(QString, okres);
        QFETCH(QString, nazwa);
        // Called on the class, so no fixture or database is needed. The two-digit year "19" comes
        // out as 2019.
        QCOMPARE(TdtmDrukQV::NazwaPlikuCSV(rdzen, QStringLiteral("19"), okres), nazwa);
    }

    // The file's bytes, and what a cancel, a missing CSV template or a missing form
    // template leave behind.
    void csvExport_data()
    {
        QTest::addColumn<bool>("potwierdz");
        QTest::addColumn<bool>("szablonCsv");
        QTest::addColumn<bool>("szablonFormy");
        // The first two flags decide whether a file is written. The third decides only what the
        // form's report holds afterwards, so the last case still exports.
        QTest::newRow("written") << true << true << true;
        QTest::newRow("cancelled") << false << true << true;
        QTest::newRow("no CSV template") << true << false << true;
        QTest::newRow("form template gone") << true << true << false;
    }
    void csvExport()
    {
        QFETCH(bool, potwierdz);
        QFETCH(bool, szablonCsv);
        QFETCH(bool, szablonFormy);
        LogCapture log;
        Druk d(QStringLiteral("sqlite"));
        WierszeDochodow(d.s.Baza(), QStringLiteral("QVD2"));
        QTemporaryDir szablony;
        UstawKatalogSzablonow(szablony.path());
        // The text object named "Forma" exists in this template and not in the CSV one, so its
        // presence later tells which of the two the report holds.
        Zapisz(szablony.filePath(QStringLiteral("qv_frSprD.frf")), QStringLiteral(R"(<report><page name="S">
  <band type="masterData" name="Dane" dataSet="frD" height="6"><text name="Forma" x="0" y="0" width="50" height="6">[frD."PAR"]</text></band>
</page></report>)"));
        // The third cell holds a semicolon, quotes and Polish letters to exercise quoting and
        // encoding. The Ω has no place in Windows-1250. The summary text starts 6 below the top of
        // its band, which must not produce an empty line in the file.
        if (szablonCsv)
            Zapisz(szablony.filePath(QStringLiteral("qv_frSprD_csv.frf")), QStringLiteral(R"(<report><page name="S">
  <band type="masterData" name="Dane" dataSet="frD" height="6">
    <text x="0" y="0" width="20" height="6">[frD."DZIAL"]</text>
    <text x="20" y="0" width="20" height="6">[frD."PAR"]</text>
    <text x="40" y="0" width="40" height="6">Zażółć;"gęś"</text>
  </band>
  <band type="summary" name="Koniec" height="12"><text x="0" y="6" width="20" height="6">koniec Ω</text></band>
</page></report>)"));
        const QString plik = szablony.filePath(QStringLiteral("wynik.CSV"));
        // An empty list of answers stands for a cancelled dialog.
        ScriptedFileChooser wybor(potwierdz ? QStringList{plik} : QStringList{});

        report::Report r;
        r.registerDataSet(QStringLiteral("frD"), dtmDrukQV->frD);
        QVERIFY(WczytajSzablonWydruku(r, QStringLiteral("qv_frSprD.frf")));
        // Removed only after the form has been loaded, so the report starts with a valid template
        // and finds none when the export tries to go back to it.
        if (!szablonFormy)
            QFile::remove(szablony.filePath(QStringLiteral("qv_frSprD.frf")));
        const bool wynik = dtmDrukQV->EksportDoCSV(r, QStringLiteral("qv_frSprD.frf"), QStringLiteral("qv_frSprD_csv.frf"),
                                                   QStringLiteral("Rb-27S"));
        // Reset before the checks below, because a failed check leaves the function at once and
        // later tests would keep pointing at a deleted folder.
        UstawKatalogSzablonow(QString());

        // Asked exactly once in each case, so a missing CSV template does not prevent the
        // question.
        QCOMPARE(wybor.count(), 1);
        QCOMPARE(wybor.asked().first().tytul, QStringLiteral("Eksport sprawozdania do formatu CSV..."));
        // Only the end is compared, as the folder in front of the proposed name is not fixed by
        // the test.
        QVERIFY(wybor.asked().first().sciezka.endsWith(QLatin1String("/Rb-27S_2011_kwartal_1.CSV")));
        // True only when a file was really written: a cancel and a missing CSV template both give
        // false and leave nothing on disk.
        QCOMPARE(wynik, potwierdz && szablonCsv);
        QCOMPARE(QFile::exists(plik), potwierdz && szablonCsv);
        // The form prints from its own template again, or from nothing when it is gone.
        QCOMPARE(r.hasObject(QStringLiteral("Forma")), szablonFormy);
        QCOMPARE(r.templ().isEmpty(), !szablonFormy);
        if (!szablonCsv)
            QVERIFY(log.boxes().last().tekst.contains(QLatin1String("(qv_frSprD_csv.frf)")));
        if (!wynik)
            return;
        QFile f(plik);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QByteArray bajty = f.readAll();
        QStringDecoder cp1250("windows-1250");
        const QString tekst = cp1250(bajty);
        // A cell with a semicolon or quotes is enclosed in quotes and its inner quotes are
        // doubled: Zażółć;"gęś" becomes "Zażółć;""gęś""". Lines end with CR LF.
        const QString wiersz = QStringLiteral(";\"Zażółć;\"\"gęś\"\"\"\r\n");
        // The band reads frD without a master, so the positions of all chapters of report 2 follow
        // one another. 756;991 occurs twice, once for each chapter, and the total rows are absent.
        QCOMPARE(tekst, QStringLiteral("600;605") + wiersz + QStringLiteral("756;991") + wiersz + QStringLiteral("756;992") + wiersz +
                            QStringLiteral("756;991") + wiersz + QStringLiteral("koniec ?\r\n"));
        QVERIFY(bajty.contains("\xbf\xf3\xb3\xe6"));   // "żółć" in Windows-1250
        // A character the code page lacks is a question mark, never the codec's substitute byte.
        QVERIFY(!bajty.contains('\x1a'));
    }
};

TERAVO_TEST_MAIN(TestPrintData, Widgets);
#include "tst_print_data.moc"
