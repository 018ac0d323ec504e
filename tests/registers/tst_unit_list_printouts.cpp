// The printed lists of units and of groups rendered to PDF over the shipped templates and read back:
// the names, and "!" beside a REGON with a wrong check digit and beside a missing continuation.

#include "TestMain.h"
#include "BazaRejestrowTestowa.h"
#include "LogCapture.h"
#include "TekstPdf.h"

#include "framework/printing/SzablonyWydrukow.h"
#include "registers/groups/WykazGrup.h"
#include "registers/groups/dmZarzGrpQV.h"
#include "registers/units/dmWykazQV.h"

#include "platform/db/datasets/MemTable.h"
#include "platform/report/Report.h"

using namespace rejestrytest;

namespace {

// Units: 1 right REGON with continuation, 2 wrong check digit, 3 right REGON without continuation.
void Jednostki()
{
    // The REGON check digit is the sum of the first eight digits weighted 8, 9, 2, 3, 4, 5, 6, 7,
    // modulo 11. For 12345678 the sum is 192, and 192 mod 11 = 5, so the last digit 5 is right.
    Wpis(1, QStringLiteral("Szkoła Podstawowa nr 1"), QDate(2003, 1, 1), kOtwarty, QStringLiteral("123456785"), QStringLiteral("J"),
         QStringLiteral("T"), 0, QStringLiteral("00017"));
    // Same eight digits with 6 in place of 5, so only the check digit is wrong. The continuation
    // is given, which leaves one "!" to expect, right behind the number.
    Wpis(2, QStringLiteral("Przedszkole Słoneczko"), QDate(2003, 1, 1), kOtwarty, QStringLiteral("123456786"), QStringLiteral("J"),
         QStringLiteral("T"), 0, QStringLiteral("00025"));
    // 6*8 + 3*9 = 75 and 75 mod 11 = 9, so this number is right. The continuation argument is left
    // out, and the print shows "!" in its place.
    Wpis(3, QStringLiteral("Żłobek Miejski"), QDate(2003, 1, 1), kOtwarty, QStringLiteral("630000009"));
}

} // namespace

// Each case prepares its own SQLite database and writes its own entries, so the cases do not
// depend on their order. Only the template folder is shared, set once for the whole class.
class tst_UnitListPrintouts : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { UstawKatalogSzablonow(KatalogDanychProgramu() + QStringLiteral("/FRM")); }
    void cleanupTestCase()
    {
        UstawKatalogSzablonow(QString());
        Zakoncz();
    }

    void listOfUnits()
    {
        Przygotuj(QStringLiteral("sqlite"));
        Jednostki();
        // Set up before the module, so that messages raised while it is being constructed are
        // caught too.
        LogCapture log;
        TdtmWykazQV modul(C(), KatalogSzablonow());
        QVERIFY(modul.MaSzablon());
        const QString t = testpdf::TekstPdf(modul.Raport());
        QVERIFY2(t.contains(QStringLiteral("Szkoła Podstawowa nr 1")), qPrintable(t));
        QVERIFY(t.contains(QStringLiteral("123456785 00017")));
        QVERIFY2(t.contains(QStringLiteral("123456786! 00025")), qPrintable(t));
        QVERIFY(t.contains(QStringLiteral("630000009 !")));
        QVERIFY(t.contains(QStringLiteral("Żłobek Miejski")));
        // Marked REGONs belong to the printout only: they must cause neither a log entry nor a
        // message box.
        QVERIFY2(log.empty() && log.boxes().count() == 0, qPrintable(log.log()));
    }

    // A folder without the template: the list's own message, and a report without a template.
    void missingTemplate()
    {
        Przygotuj(QStringLiteral("sqlite"));
        LogCapture log;
        // The folder exists and is empty, so what is missing is the template file and not the
        // directory.
        QTemporaryDir pusty;
        TdtmWykazQV modul(C(), pusty.path());
        QVERIFY(!modul.MaSzablon());
        QCOMPARE(log.boxes().last().tekst, QStringLiteral("Brak pliku definiującego wydruk \r(frWykazQV.frf)"));
    }

    void listOfGroups()
    {
        Przygotuj(QStringLiteral("sqlite"));
        Jednostki();
        Wpis(90000, QStringLiteral("Oświata"), QDate(2003, 1, 1), kOtwarty, QString(), QStringLiteral("G"));
        Wpis(90001, QStringLiteral("Pusta grupa"), QDate(2003, 1, 1), kOtwarty, QString(), QStringLiteral("G"));
        // All three units join group 90000 in period 11/2, the one made current below.
        for (int id : {1, 2, 3})
            C()->exec(QStringLiteral("INSERT INTO QVGRUPS (ID_GRUPY, ID_QV, ROK, OKRES, OKRES2, ID_VEK) VALUES (90000, ?, '11', '2', 0, ?)"),
                      {id, kIdVek});
        // Group 90001 gets its only member in period 11/1. In 11/2 it has none, yet its heading
        // must still be printed.
        C()->exec(QStringLiteral("INSERT INTO QVGRUPS (ID_GRUPY, ID_QV, ROK, OKRES, OKRES2, ID_VEK) VALUES (90001, 1, '11', '1', 0, ?)"), {kIdVek});
        // The current period is set before the groups' module and the report are created, so both
        // start from 11/2.
        db::MemTable* m = dtmMainQV->MemMain();
        m->Edit();
        m->FieldByName(QStringLiteral("ROK")).SetAsString(QStringLiteral("11"));
        m->FieldByName(QStringLiteral("OKRES")).SetAsString(QStringLiteral("2"));
        m->Post();
        TdtmZarzGrpQV grupy(C());
        // Declared before the report, so it is destroyed after it.
        QObject wlasciciel;
        std::unique_ptr<report::Report> raport = PrzygotujWykazGrup(grupy, &wlasciciel);
        QVERIFY(raport);
        const QString t = testpdf::TekstPdf(*raport);
        QVERIFY2(t.contains(QStringLiteral("90000 Oświata")), qPrintable(t));
        QVERIFY(t.contains(QStringLiteral("90001 Pusta grupa")));
        QVERIFY(t.contains(QStringLiteral("123456786! 00025")));
        QVERIFY(t.contains(QStringLiteral("630000009 !")));
        // The member of another period is not listed under its group.
        QCOMPARE(t.count(QStringLiteral("Szkoła Podstawowa nr 1")), 1);
    }
};

TERAVO_TEST_MAIN(tst_UnitListPrintouts, Widgets);
#include "tst_unit_list_printouts.moc"
