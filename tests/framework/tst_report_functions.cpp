// The program's template functions: a template calls each of them, the report is rendered to PDF and
// read back; the values are those of the rounding and percentage rules, data sets are found by
// "module.component" and by the printing module's own component, and a missing module asks whether
// the printing goes on.

#include "TestMain.h"
#include "LogCapture.h"
#include "PodgladFixture.h"

#include "core/errors/RejestrModulow.h"
#include "core/errors/Wyjatki.h"
#include "platform/db/datasets/MemTable.h"
#include "platform/report/Render.h"

#include <QProcess>
#include <QtTest>

namespace {

// The PDF of a prepared report as pdftotext reads it: its lines, trimmed, empty ones left out.
QStringList LiniePdf(const report::Report& raport, const QString& plik)
{
    // An export that fails comes back as a single line starting with "PDF: ", so the comparison in
    // the test shows the reason and not an empty list.
    QString blad;
    if (!report::exportPdf(raport.prepared(), plik, &blad))
        return {QStringLiteral("PDF: ") + blad};
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), plik, QStringLiteral("-")});
    p.waitForFinished(60000);
    QStringList linie;
    // With -layout pdftotext pads columns with spaces; simplified() turns each run into one, so
    // the expected lines can be written with single spaces.
    for (const QString& l : QString::fromUtf8(p.readAllStandardOutput()).split(QLatin1Char('\n')))
        if (!l.trimmed().isEmpty())
            linie.append(l.simplified());
    return linie;
}

// One text object a line, so that each value reads back as its own line.
QString SzablonFunkcji(const QStringList& tytul, const QString& wiersz = QString())
{
    QString teksty;
    // Texts sit 7 apart and are 6 high, so none overlaps the next. The text goes into the XML as
    // it is, so a caller has to escape special characters itself.
    for (int i = 0; i < tytul.size(); ++i)
        teksty += QStringLiteral(R"(<text x="0" y="%1" width="190" height="6">%2</text>)").arg(i * 7).arg(tytul[i]);
    QString dane;
    if (!wiersz.isEmpty())
        dane = QStringLiteral(R"(<band type="masterData" name="Plan" dataSet="frPlan" height="7">
      <text x="0" y="0" width="190" height="6">%1</text>
    </band>)").arg(wiersz);
    // Seven title lines give a band height of 7 * 7 + 1 = 50. The last two markers are filled by
    // one arg call, so a percent sign inside the texts is not taken for a marker; without a row,
    // %3 becomes empty.
    return QStringLiteral(R"(<report title="Funkcje">
  <page name="Strona1">
    <band type="title" name="Tytul" height="%1">%2</band>
    %3
  </page>
</report>
)").arg(tytul.size() * 7 + 1).arg(teksty, dane);
}

// A data module of the screen with its plan table: R1 planned, R4 executed (null in the last row).
struct ModulPlanu {
    // modul has to stand before plan: members are initialised in this order, and plan takes the
    // address of modul as its parent.
    QObject modul;
    db::MemTable* plan = new db::MemTable(&modul);

    ModulPlanu()
    {
        // The templates look these two up by object name, as 'dtmWydrukPlanu.memPlan', so a change
        // here must be made there too.
        modul.setObjectName(QStringLiteral("dtmWydrukPlanu"));
        plan->setObjectName(QStringLiteral("memPlan"));
        plan->AddField(QStringLiteral("R1"), db::FieldType::Float);
        plan->AddField(QStringLiteral("R4"), db::FieldType::Float);
        plan->CreateTable();
        const QList<QPair<double, QVariant>> wiersze{{1000.00, 1000.04}, {200, 50}, {3, 1}, {200, QVariant()}};
        for (const auto& [r1, r4] : wiersze) {
            plan->Append();
            plan->FieldByName(QStringLiteral("R1")).SetAsFloat(r1);
            // The invalid QVariant of the last row leaves R4 unset, so JESTNULL sees a null there
            // and not a 0.
            if (r4.isValid())
                plan->FieldByName(QStringLiteral("R4")).SetAsFloat(r4.toDouble());
            plan->Post();
        }
        plan->First();
        RejestrModulow::Zarejestruj(&modul);
    }
    // Runs before modul is destroyed, so the registry gives up the pointer while the object still
    // exists.
    ~ModulPlanu() { RejestrModulow::Wyrejestruj(&modul); }
};

} // namespace

class tst_ReportFunctions : public QObject {
    Q_OBJECT

private slots:
    void library()
    {
        RejestrujFunkcjeFR();
        RejestrujFunkcjeFR();
        QCOMPARE(TFRUserFunctions::Nazwy(),
                 QStringList({"JESTNULL", "R4VSR1", "R4vsR1only", "R4VSR1X", "ROUNDPL", "ROUNDX", "ROUNDXPL", "USTAWNULL"}));
        // Registered twice, listed once, in the library's order.
        const QList<report::FunctionDescription> opisy = report::Report::functionDescriptions();
        QStringList kategorie, nazwy;
        for (const report::FunctionDescription& o : opisy) {
            kategorie.append(o.category);
            nazwy.append(o.description.section(QLatin1Char('('), 0, 0).toUpper());
        }
        QCOMPARE(nazwy, TFRUserFunctions::Nazwy().join(QLatin1Char(',')).toUpper().split(QLatin1Char(',')));
        QCOMPARE(kategorie, QStringList({"Pozostałe", "Pozostałe", "Pozostałe", "Pozostałe", "Matematyczne",
                                         "Matematyczne", "Matematyczne", "Pozostałe"}));
        // A number outside the list leaves the result 0.
        QCOMPARE(TFRUserFunctions::Wywolaj(8, {}), QVariant(0));
        // The eight functions are numbered 0 to 7, so 8 and -1 are the nearest numbers outside on
        // either side.
        QCOMPARE(TFRUserFunctions::Wywolaj(-1, {}), QVariant(0));
    }

    void valuesInPdf()
    {
        PodgladFixture f(1);
        ModulPlanu m;
        LogCapture log;
        f.raport.registerDataSet(QStringLiteral("frPlan"), m.plan);
        // Needed for R4vsR1only('memPlan'), which names no module and is looked up in the owner.
        f.raport.setOwner(&m.modul);
        const QString wiersz = QStringLiteral(
            R"(w[LINE#]: [R4VSR1(frPlan."R1", frPlan."R4")] | [R4vsR1only('dtmWydrukPlanu.memPlan')] | [R4vsR1only('memPlan')])"
            R"( | [IIF(JESTNULL('dtmWydrukPlanu', 'memPlan', 'R4'), 'null', 'jest')])");
        // The rounding arguments sit on edges. 0.125 is an exact tie: ROUNDX goes to the even
        // 0.12, ROUNDXPL away from zero to 0.13. In doubles 2.675 lies just below the tie, so
        // ROUNDX gives 2.67, while 2.675 * 100 comes out as 267.5 and fits the 2.68 of ROUNDXPL.
        // 1.005 * 100 is 100.49999999999999, hence 1. Adding 0.5 to 0.49999999999999994 would give
        // 1, but ROUNDPL must return 0.
        QVERIFY(f.raport.loadTemplateText(SzablonFunkcji(
            {QStringLiteral("ROUNDPL: [ROUNDPL(2.5)] [ROUNDPL(-2.5)] [ROUNDPL(0.49999999999999994)]"),
             QStringLiteral("ROUNDX: [ROUNDX(0.125, 2)] [ROUNDX(2.675, 2)] [ROUNDX(2.5, 0)] [ROUNDX(3.5, 0)] [ROUNDX(7.6, -1)]"),
             QStringLiteral("ROUNDXPL: [ROUNDXPL(0.125, 2)] [ROUNDXPL(2.675, 2)] [ROUNDXPL(1.005, 2)] [ROUNDXPL(1.015, 2)]"),
             QStringLiteral("R4VSR1X: [R4VSR1X(1000.00, 1000.04, 'TRUE')] [R4VSR1X(1000.04, 1000.00, 1 = 1)] "
                            "[R4VSR1X(200, 50, 'TRUE')] [R4VSR1X(3, 1, 'TRUE')] [R4VSR1X(0, 5, 'TRUE')] [R4VSR1X(200, 50, 'FALSE')]"),
             QStringLiteral("R4VSR1: [R4VSR1(200, 50)] [R4VSR1(200, USTAWNULL())] [R4VSR1(200, 'abc')]"),
             QStringLiteral("USTAWNULL: &lt;[USTAWNULL()]&gt;"),
             QStringLiteral("bez modułu: [R4vsR1only('dtmBrak.memPlan')] [R4vsR1only('dtmWydrukPlanu.plan')]")},
            wiersz)));
        QVERIFY2(f.raport.prepare(), qPrintable(f.raport.error()));

        const QStringList linie = LiniePdf(f.raport, f.katalog.filePath(QStringLiteral("funkcje.pdf")));
        // A percentage close to 100 must not read as 100: 1000.04 of 1000.00 is 100.004 and shows
        // as 100,01, while 1000.00 of 1000.04 is about 99.996 and shows as 99,99. A zero plan, a
        // null, a text that is no number and a false condition each give 0.
        const QStringList oczekiwane{
            QStringLiteral("ROUNDPL: 3 -3 0"),
            QStringLiteral("ROUNDX: 0,12 2,67 2 4 8"),
            QStringLiteral("ROUNDXPL: 0,13 2,68 1 1,01"),
            QStringLiteral("R4VSR1X: 100,01 99,99 25 33,3333 0 0"),
            QStringLiteral("R4VSR1: 25 0 0"),
            QStringLiteral("USTAWNULL: <>"),
            QStringLiteral("bez modułu: 0 0"),
            // Each row reads its own record, by the band's data set and by the module's name alike.
            QStringLiteral("w1: 100,01 | 100,01 | 100,01 | jest"),
            QStringLiteral("w2: 25 | 25 | 25 | jest"),
            QStringLiteral("w3: 33,3333 | 33,3333 | 33,3333 | jest"),
            QStringLiteral("w4: 0 | 0 | 0 | null"),
        };
        QCOMPARE(linie, oczekiwane);
        // R4vsR1only with an unknown module or component gives 0 without a question, unlike
        // JESTNULL in missingModule.
        QCOMPARE(log.boxes().count(), 0);
        QVERIFY(log.empty());
        // The data set stands where it stood before the printing.
        QCOMPARE(m.plan->RecNo(), 1);
    }

    void missingModule_data()
    {
        QTest::addColumn<int>("odpowiedz");
        QTest::newRow("Yes: false, printing goes on") << int(mrTak);
        QTest::newRow("No: printing stops silently") << int(mrNie);
    }

    void missingModule()
    {
        QFETCH(int, odpowiedz);
        PodgladFixture f(1);
        ModulPlanu m;
        LogCapture log;
        log.boxes().queue(odpowiedz);
        QVERIFY(f.raport.loadTemplateText(
            SzablonFunkcji({QStringLiteral("[IIF(JESTNULL('dtmBrak', 'memPlan', 'R4'), 'null', 'jest')]")})));
        // After No the EAbort leaves prepare() itself; after Yes JESTNULL counts as false, so IIF
        // picks 'jest'.
        if (odpowiedz == mrNie) {
            QVERIFY_THROWS_EXCEPTION(EAbort, f.raport.prepare());
        } else {
            QVERIFY2(f.raport.prepare(), qPrintable(f.raport.error()));
            QCOMPARE(LiniePdf(f.raport, f.katalog.filePath(QStringLiteral("brak.pdf"))), QStringList{"jest"});
        }
        QCOMPARE(log.boxes().count(), 1);
        QCOMPARE(log.boxes().last().tekst, QStringLiteral("Nie znaleziono modułu/formy: dtmBrak\r\nKontynuować?"));
        QCOMPARE(log.boxes().last().przyciski, QList<int>({mrTak, mrNie}));
        QVERIFY(log.empty());
    }

    void wrongArgumentCount()
    {
        PodgladFixture f(1);
        // The template loads although ROUNDX has one argument too few; the count comes to light in
        // prepare(), which returns false, and the error names both the function and the title
        // band.
        QVERIFY(f.raport.loadTemplateText(SzablonFunkcji({QStringLiteral("[ROUNDX(2.5)]")})));
        QVERIFY(!f.raport.prepare());
        QVERIFY2(f.raport.error().contains(QStringLiteral("ROUNDX wymaga 2 argumentów")), qPrintable(f.raport.error()));
        QVERIFY2(f.raport.error().contains(QLatin1String("Tytul")), qPrintable(f.raport.error()));
    }
};

TERAVO_TEST_MAIN(tst_ReportFunctions, Widgets);
#include "tst_report_functions.moc"
