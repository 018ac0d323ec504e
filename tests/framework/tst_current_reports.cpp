// "Wykaz aktualnych sprawozdań" over a real database in both storage modes: what the list shows of
// each current report, which reports it leaves out (other periods, units without the user's right),
// the title's period, the exchange dates of the printouts with import data, the shipped templates
// read back from PDF, a missing template, and the whole way from the main window's opener.

#include "TestMain.h"
#include "RodzinaTestowa.h"
#include "ScriptedResponder.h"
#include "TekstPdf.h"

#include "core/services/RejestrOtwieraczy.h"
#include "core/users/Uprawnienia.h"
#include "framework/RejestracjaSzkieletu.h"
#include "framework/printing/FastReportPreview.h"
#include "framework/printing/SzablonyWydrukow.h"
#include "framework/printing/dmDrukWys.h"
#include "framework/printing/fmDrukWys.h"

#include "platform/db/datasets/MemTable.h"
#include "platform/db/datasets/SqlQuery.h"

#include <QApplication>
#include <QFile>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

#include <memory>

using magazyn::kIdVek;

namespace {

// Units 5 and 6 are the user's, 7 is not. Unit 5 was renamed at the start of 2011 and again in
// 2012; unit 6's only entry begins after the period.
struct Wykaz {
    // Declared before c on purpose: members are initialised in declaration order, and c's
    // initialiser already reads s.modul.
    magazyn::Stanowisko s;
    db::Connection* c;

    // Fills one database for the whole class, so every test sees the same reports. The id ranges
    // keep the groups apart: 101 to 113 for the list's texts, 201 to 203 for what must stay out,
    // 301 to 305 for the printouts. A new report changes the list for all tests, so give it a
    // PODTYP or type that doesn't collide with these.
    explicit Wykaz(const QString& engine) : s(engine), c(s.modul->DB_QV())
    {
        // Both rights tables are emptied first, so that U1's rights come down to the two rows
        // added next. A leftover right to unit 7 would let report 203 into the list.
        c->exec(QStringLiteral("DELETE FROM RIGHTS"));
        c->exec(QStringLiteral("DELETE FROM RIGHTQV"));
        for (int id : {5, 6})
            testdb::insertRow(c, QStringLiteral("RIGHTQV"), {"USERID", "ID_QV"}, {QStringLiteral("U1"), id});
        UstawBiezacegoUzytkownika(QStringLiteral("U1"), QStringLiteral("u1"));

        // Unit 5's three entries adjoin without a gap or an overlap, so exactly one of them,
        // HISTORIA 2, covers the first quarter of 2011. The printouts test demands that name and
        // forbids the other two.
        Jednostka(5, 1, QStringLiteral("Szkoła Stara Nazwa"), QDate(2000, 1, 1), QDate(2010, 12, 31));
        Jednostka(5, 2, QStringLiteral("Szkoła Podstawowa im. Kopernika"), QDate(2011, 1, 1), QDate(2011, 12, 31));
        Jednostka(5, 3, QStringLiteral("Zespół Szkół Przyszłych"), QDate(2012, 1, 1), QDate(2080, 12, 31));
        Jednostka(6, 1, QStringLiteral("Przedszkole Miejskie"), QDate(2015, 1, 1), QDate(2080, 12, 31));
        // This entry covers the period, so nothing but the missing right can keep unit 7 out.
        Jednostka(7, 1, QStringLiteral("Żłobek Obcy"), QDate(2000, 1, 1), QDate(2080, 12, 31));
        // Names the CZAST 4 of report 305, which is printed as "Rb-27S część oświatowa".
        testdb::insertRow(c, QStringLiteral("S_SPRCZAST"), {"CZAST", "NAZWA"}, {4, QStringLiteral("część oświatowa")});

        // The texts of the list, one report each (unit 5, type D, told apart by PODTYP).
        Sprawozdanie({.id = 101, .podtyp = 1, .wersja = -1});
        // Remarks made of blanks only count as none: bUwaga is expected empty here, while the
        // padded " uwaga " of report 104 gives "U".
        Sprawozdanie({.id = 102, .podtyp = 2, .uwagi = QStringLiteral("   ")});
        Sprawozdanie({.id = 103, .podtyp = 3, .dataZak = QDate(1999, 1, 1)});
        // The three counters differ from each other, so that swapping COUNTB, COUNTO and COUNTI
        // would show in the result "3 2 1".
        Sprawozdanie({.id = 104, .podtyp = 4, .wersja = 2, .dataZak = QDate(2011, 4, 10), .uwagi = QStringLiteral(" uwaga "),
                      .doPopr = QStringLiteral("T"), .liczniki = {3, 2, 1}});
        // Reports 105 to 108 cross a sending date with PRZEKAZ. With a date the text is "Wysłane"
        // whether PRZEKAZ is "-1" or empty; without one both values give "Nie dotyczy".
        Sprawozdanie({.id = 105, .podtyp = 5, .dataZak = QDate(2011, 4, 10), .dataWysl = QDate(2011, 4, 12), .przekaz = QStringLiteral("-1")});
        Sprawozdanie({.id = 106, .podtyp = 6, .dataZak = QDate(2011, 4, 10), .dataWysl = QDate(2011, 4, 12), .przekaz = QString()});
        Sprawozdanie({.id = 107, .podtyp = 7, .przekaz = QString()});
        Sprawozdanie({.id = 108, .podtyp = 8, .przekaz = QStringLiteral("-1")});
        // The plan row below shares PODTYP 21 and the type with this report, and its VAL1, DZIAL
        // and ROZDZIAL become the name "Rb-31 S-2 D-801 R-80101".
        Sprawozdanie({.id = 109, .typ = QStringLiteral("RB31"), .podtyp = 21});
        Plan(21, QStringLiteral("RB31"), QStringLiteral("2"), QStringLiteral("801"), QStringLiteral("80101"));
        Sprawozdanie({.id = 110, .typ = QStringLiteral("PRBZ"), .podtyp = 22});
        Plan(22, QStringLiteral("PRBZ"), QStringLiteral("3"), QString(), QString());
        Sprawozdanie({.id = 111, .typ = QStringLiteral("RBZZ"), .podtyp = 23});
        Plan(23, QStringLiteral("RBZZ"), QStringLiteral("85"), QString(), QString());
        // Only the QVSPRAWAKT row is written. The report must still be listed, but its state,
        // version and counters have no header to come from and are expected empty, even though the
        // row itself holds WERSJA 0.
        Sprawozdanie({.id = 112, .podtyp = 12, .bezNaglowka = true});
        // A type name of its full 40 characters with a plan row: the full name keeps its first 60.
        c->exec(QStringLiteral("UPDATE S_TYPSPR SET NAZWAS = ? WHERE TYPSPR = 'RB33'"),
                {QStringLiteral("Rb-33 fundusze celowe bez osobowości pr.")});
        // The 40 characters of the type name, then " S-Symbol fundusz1" (18) and " D" (2), make
        // 60. The cut therefore falls right after the "D", and "-900 R-90019" is lost.
        Sprawozdanie({.id = 113, .typ = QStringLiteral("RB33"), .podtyp = 25});
        Plan(25, QStringLiteral("RB33"), QStringLiteral("Symbol fundusz1"), QStringLiteral("900"), QStringLiteral("90019"));
        // Never listed: other periods, a unit without the right.
        Sprawozdanie({.id = 201, .okres = QStringLiteral("2")});
        // Each of the three left-out reports departs from the defaults in one property besides its
        // id: here the year, above it the quarter, below it the unit. If one gets listed, that
        // shows which condition failed.
        Sprawozdanie({.id = 202, .rok = QStringLiteral("10")});
        Sprawozdanie({.id = 203, .idQv = 7});

        // The printouts: a sent first version with its exchange dates, a correction whose first
        // version was exported but never imported, a placeholder of a planned report and a partial
        // report of the other unit.
        Sprawozdanie({.id = 301, .dataZak = QDate(2011, 4, 5), .dataWysl = QDate(2011, 4, 6), .stamp = QStringLiteral("KOD0301AB")});
        // The values are day numbers counted from 1899-12-30: 40639 is 2011-04-06 and 43831 is
        // 2020-01-01.
        Parametr(301, "DATA_EKPORT", "40639");
        Parametr(301, "DATA_IMPORT", "43831");
        // Reports 302 and 303 are two versions of one report: same unit, period, type and subtype,
        // WERSJA 1 and 0. Only 302 has a QVSPRAWAKT row, so 303 is not listed itself and shows
        // only through the "first version" dates of 302.
        Sprawozdanie({.id = 302, .typ = QStringLiteral("W"), .wersja = 1, .stamp = QStringLiteral("wersja robocza")});
        Sprawozdanie({.id = 303, .typ = QStringLiteral("W"), .wersja = 0, .dataZak = QDate(2011, 4, 2), .datSkw = QDate(2011, 4, 1),
                      .bezWskaznika = true});
        // Not a number, so the import date of 302 has to come out null rather than as some default
        // day.
        Parametr(302, "DATA_IMPORT", "abc");
        // A decimal comma with a time of day: 40640,5 is 2011-04-07 at 12:00. Report 303 gets no
        // DATA_IMPORT, which leaves the first version's import date null.
        Parametr(303, "DATA_EKPORT", "40640,5");
        Sprawozdanie({.id = 304, .idQv = 6, .typ = QStringLiteral("RB31"), .podtyp = 24, .wersja = -1});
        // Plan writes unit 5 into its row, yet the report is unit 6's and the printouts expect
        // "Rb-31 S-1 D-750 R-75023" for it. The subtype is what ties the two together here, so
        // keep the PODTYP numbers distinct.
        Plan(24, QStringLiteral("RB31"), QStringLiteral("1"), QStringLiteral("750"), QStringLiteral("75023"));
        Sprawozdanie({.id = 305, .idQv = 6, .czast = 4});
    }
    // The current user is global state and outlives the fixture unless it is cleared here. Baza
    // depends on the moment this runs.
    ~Wykaz() { UstawBiezacegoUzytkownika(QString(), QString()); }

    void Jednostka(int idQv, int historia, const QString& urzad, const QDate& od, const QDate& doDnia)
    {
        testdb::insertRow(c, QStringLiteral("QVDOP"), {"ID_QV", "ID_VEK", "HISTORIA", "URZAD", "DPOCZ", "DKON"},
                          {idQv, kIdVek, historia, urzad, od, doDnia});
    }

    // The defaults describe an open first version of type D, unit 5, first quarter of 2011, and a
    // call names only what differs. Designated initialisers must follow the declaration order, so
    // moving a field here can stop the calls above from compiling.
    struct Raport {
        int id = 0;
        int idQv = 5;
        QString typ = QStringLiteral("D");
        int podtyp = 0;
        int czast = 0;
        // Minus one marks a placeholder (listed as "Brak"), 0 the first version ("Pierwotne") and
        // a positive n the correction of that number ("Korekta 2" for 2).
        int wersja = 0;
        QString rok = QStringLiteral("11");
        QString okres = QStringLiteral("1");
        // A QVariant rather than a QDate, so that a report can go without any date by leaving it
        // invalid.
        QVariant dataZak;
        QVariant dataWysl;
        QString przekaz = QStringLiteral("1");
        QString uwagi;
        QString doPopr = QStringLiteral("N");
        // COUNTB, COUNTO and COUNTI in that order. Sprawozdanie reads the indexes 0 to 2
        // unchecked, so a list given here needs three elements.
        QList<int> liczniki = {0, 0, 0};
        QString stamp;
        QVariant datSkw;
        bool bezNaglowka = false;
        bool bezWskaznika = false;
    };

    // Writes a report as up to two rows under the same IDSPRAW: the QVSPRAWAKT row that makes it
    // current and the QVSPRAWOZD header with its dates, counters and remarks. Either can be left
    // out to build an incomplete case.
    void Sprawozdanie(const Raport& r)
    {
        // Without this row a version exists but is not the current one, as with report 303.
        if (!r.bezWskaznika)
            testdb::insertRow(c, QStringLiteral("QVSPRAWAKT"),
                              {"ID_QV", "ID_VEK", "ROK", "OKRES", "OKRES2", "TYPSPR", "PODTYP", "WERSJA", "IDSPRAW", "DAT_SKW",
                               "PRZEKAZ", "CZAST"},
                              {r.idQv, kIdVek, r.rok, r.okres, 0, r.typ, r.podtyp, r.wersja, r.id, r.datSkw, r.przekaz, r.czast});
        if (!r.bezNaglowka)
            testdb::insertRow(c, QStringLiteral("QVSPRAWOZD"),
                              {"IDSPRAW", "ID_QV", "ID_VEK", "ROK", "OKRES", "OKRES2", "TYPSPR", "PODTYP", "CZAST", "WERSJA", "DATAZAK",
                               "DATAWYSLANIA", "DAT_SKW", "COUNTB", "COUNTO", "COUNTI", "DOPOPR", "UWAGI", "STAMP"},
                              {r.id, r.idQv, kIdVek, r.rok, r.okres, 0, r.typ, r.podtyp, r.czast, r.wersja, r.dataZak, r.dataWysl,
                               r.datSkw, r.liczniki[0], r.liczniki[1], r.liczniki[2], r.doPopr, r.uwagi, r.stamp});
    }

    // The year, quarter and unit are fixed to "11", "1" and 5; a plan row for another period would
    // need new parameters. Empty dzial and rozdzial are allowed and used for the debt types.
    void Plan(int podtyp, const QString& typ, const QString& val1, const QString& dzial, const QString& rozdzial)
    {
        testdb::insertRow(c, QStringLiteral("QVSPRAWPLAN"),
                          {"PODTYP", "ID_VEK", "ID_QV", "ROK", "KWARTAL", "OKRES2", "TYPSPR", "VAL1", "DZIAL", "ROZDZIAL"},
                          {podtyp, kIdVek, 5, "11", "1", 0, typ, val1, dzial, rozdzial});
    }

    void Parametr(int idSpraw, const char* nazwa, const char* wartosc)
    {
        testdb::insertRow(c, QStringLiteral("QVSPRAWOZDPARAMS"), {"IDSPRAW", "NAZWA", "WARTOSC"},
                          {idSpraw, QString::fromLatin1(nazwa), QString::fromLatin1(wartosc)});
    }

    // Changes the period in the shared MemMain record, from which the title is built. The fixture
    // lives on between tests, so a caller has to set "1" back before the next one runs.
    void UstawOkres(const QString& okres)
    {
        db::MemTable& m = *s.modul->MemMain();
        m.Edit();
        m.FieldByName(QStringLiteral("OKRES")).SetAsString(okres);
        m.Post();
    }
};

QString Pole(const db::DataSet& ds, const char* nazwa) { return ds.FieldByName(QString::fromLatin1(nazwa)).AsString(); }

// The preview's text once it is shown modally (the preview is then closed); the dialog's choice is
// made first when a dialog is on screen.
void WybierzIPrzeczytaj(const QString& wydruk, QString* tekst)
{
    QTimer::singleShot(0, [wydruk, tekst] {
        auto* okno = qobject_cast<TfmDrukWysylka*>(QApplication::activeModalWidget());
        if (!okno)
            return;
        // The choice is found by its visible caption. When no caption matches, the dialog keeps
        // its preset choice, so the caller should check for something that only the wanted
        // printout contains.
        for (QRadioButton* r : okno->findChildren<QRadioButton*>())
            if (r->text() == wydruk)
                r->setChecked(true);
        // Queued before the click below, because click() does not return while the modal preview
        // is open. Only a timer already waiting can run in the preview's loop, read the report and
        // close it.
        QTimer::singleShot(0, [tekst] {
            auto* podglad = qobject_cast<TFastReportPreviewForm*>(QApplication::activeModalWidget());
            if (!podglad)
                return;
            *tekst = testpdf::TekstPdf(*podglad->Raport());
            // Closing comes last: the text is taken from the preview's own report, and accepting
            // ends the loop that holds up click().
            podglad->accept();
        });
        okno->btnDrukuj->click();
        // A dialog the print did not close is closed here, so the test goes on.
        if (okno->isVisible())
            okno->reject();
    });
}

} // namespace

class TestCurrentReports : public QObject {
    Q_OBJECT

    // One fixture per engine, made at its first row and kept for the rows that follow.
    std::unique_ptr<Wykaz> m_wykaz;
    QString m_silnik;
    // Returns the kept fixture or builds one when the engine changes. The data rows list all
    // sqlite cases before the firebird ones, so within a test function the costly rebuild happens
    // at most twice.
    Wykaz& Baza(const QString& engine)
    {
        if (!m_wykaz || m_silnik != engine) {
            // The old fixture has to go before the new one is built. With a plain assignment the
            // new constructor would set the user U1 first and the old destructor would then clear
            // it, leaving the new fixture without a current user.
            m_wykaz.reset();
            m_wykaz = std::make_unique<Wykaz>(engine);
            m_silnik = engine;
        }
        return *m_wykaz;
    }

private slots:
    // Points every test at the program's own templates. missingTemplate swaps the folder for a
    // while and puts this one back.
    void initTestCase() { UstawKatalogSzablonow(KatalogDanychProgramu() + QStringLiteral("/FRM")); }
    void cleanupTestCase()
    {
        m_wykaz.reset();
        UstawKatalogSzablonow(QString());
    }

    void listedTexts_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<int>("idSpraw");
        QTest::addColumn<QString>("pelnaNazwa");   // "-": not listed
        QTest::addColumn<QString>("stan");
        QTest::addColumn<QString>("wersja");
        QTest::addColumn<QString>("wysylka");
        QTest::addColumn<QDate>("dataWysl");
        QTest::addColumn<QString>("znaczniki");    // bUwaga / bDoPopr / CountB CountO CountI
        for (const char* e : {"sqlite", "firebird"}) {
            const QString engine = QString::fromLatin1(e);
            // Adds a row named after the engine and the case and already streams the engine
            // column, so each line below starts with idSpraw.
            auto row = [&](const char* nazwa) -> QTestData& { return QTest::addRow("%s: %s", e, nazwa) << engine; };
            row("placeholder") << 101 << "Rb-27S" << "Brak" << "Brak" << "Nie wysłane" << QDate() << "//0 0 0";
            row("first, open") << 102 << "Rb-27S" << "Otwarte" << "Pierwotne" << "Nie wysłane" << QDate() << "//0 0 0";
            row("approved on 1999-01-01 is open") << 103 << "Rb-27S" << "Otwarte" << "Pierwotne" << "Nie wysłane" << QDate() << "//0 0 0";
            row("correction 2, approved") << 104 << "Rb-27S" << "Zatwierdzone" << "Korekta 2" << "Nie wysłane" << QDate() << "U/Tak/3 2 1";
            row("sent, PRZEKAZ -1") << 105 << "Rb-27S" << "Zatwierdzone" << "Pierwotne" << "Wysłane" << QDate(2011, 4, 12) << "//0 0 0";
            row("sent, PRZEKAZ empty") << 106 << "Rb-27S" << "Zatwierdzone" << "Pierwotne" << "Wysłane" << QDate(2011, 4, 12) << "//0 0 0";
            row("unsent, PRZEKAZ empty") << 107 << "Rb-27S" << "Otwarte" << "Pierwotne" << "Nie dotyczy" << QDate() << "//0 0 0";
            row("unsent, PRZEKAZ -1") << 108 << "Rb-27S" << "Otwarte" << "Pierwotne" << "Nie dotyczy" << QDate() << "//0 0 0";
            row("Rb-3x plan row") << 109 << "Rb-31 S-2 D-801 R-80101" << "Otwarte" << "Pierwotne" << "Nie wysłane" << QDate() << "//0 0 0";
            row("debt plan row") << 110 << "Zobowiązania (BP) Grupa: 3" << "Otwarte" << "Pierwotne" << "Nie wysłane" << QDate() << "//0 0 0";
            row("other plan row") << 111 << "Rb-ZZ Część: 85" << "Otwarte" << "Pierwotne" << "Nie wysłane" << QDate() << "//0 0 0";
            row("full name over 60 characters") << 113 << "Rb-33 fundusze celowe bez osobowości pr. S-Symbol fundusz1 D"
                                                << "Otwarte" << "Pierwotne" << "Nie wysłane" << QDate() << "//0 0 0";
            // Five empty values still leave their separators: two slashes and two blanks.
            row("subtype without plan row, no header") << 112 << "Rb-27S" << "" << "" << "Nie wysłane" << QDate() << "//  ";
            // For a report that must not be listed, only the "-" is checked; the remaining columns
            // are fillers.
            row("another quarter") << 201 << "-" << "" << "" << "" << QDate() << "";
            row("another year") << 202 << "-" << "" << "" << "" << QDate() << "";
            row("unit without the right") << 203 << "-" << "" << "" << "" << QDate() << "";
        }
    }

    // Opens a fresh module over the kept database, finds the report by its id and compares the
    // list's calculated fields with the row.
    void listedTexts()
    {
        QFETCH(QString, engine);
        QFETCH(int, idSpraw);
        QFETCH(QString, pelnaNazwa);
        TESTDB_SKIP_UNAVAILABLE(engine);
        Wykaz& w = Baza(engine);
        // Created before the module, so that a message shown while the module is being made is
        // counted too; the check two lines below expects none.
        ScriptedResponder odpowiedzi;
        TdmDrukWysylka modul(w.c);
        QCOMPARE(odpowiedzi.count(), 0);
        db::SqlQuery& t = *modul.tblQVSprawAkt;
        const bool jest = t.Locate(QStringLiteral("IDSPRAW"), idSpraw);
        QCOMPARE(jest, pelnaNazwa != QLatin1String("-"));
        // An expected absence ends the test here. Reading on would take the fields of whatever
        // record the query stands on.
        if (!jest)
            return;
        QTEST(Pole(t, "PelnaNazwa"), "pelnaNazwa");
        QTEST(Pole(t, "StatusSpraw"), "stan");
        QTEST(Pole(t, "WersjaSl"), "wersja");
        QTEST(Pole(t, "Wysylka"), "wysylka");
        QTEST(t.FieldByName(QStringLiteral("DataWysl")).AsDate(), "dataWysl");
        QTEST(Pole(t, "bUwaga") + u'/' + Pole(t, "bDoPopr") + u'/' + Pole(t, "CountB") + u' ' + Pole(t, "CountO") + u' ' +
                  Pole(t, "CountI"),
              "znaczniki");
        QCOMPARE(t.FieldByName(QStringLiteral("PelnaNazwa")).DisplayLabel(), QStringLiteral("Wykaz aktualnych sprawozdań"));
    }

    // The period code has two alphabets: "1" to "4" are quarters and "A" to "L" months, so "D"
    // gives "Kwiecień". Anything else is passed through unchanged.
    void titleVariables_data()
    {
        QTest::addColumn<QString>("okres");
        QTest::addColumn<QString>("kwartal");
        const char* kwartaly[] = {"I Kwartał", "II Kwartał", "III Kwartał", "IV Kwartał"};
        for (int i = 0; i < 4; ++i)
            QTest::addRow("%d", i + 1) << QString::number(i + 1) << QString::fromUtf8(kwartaly[i]);
        const char* miesiace[] = {"Styczeń", "Luty",     "Marzec",   "Kwiecień",    "Maj",      "Czerwiec",
                                  "Lipiec",  "Sierpień", "Wrzesień", "Październik", "Listopad", "Grudzień"};
        for (int i = 0; i < 12; ++i)
            QTest::addRow("%c", 'A' + i) << QString(QChar(u'A' + i)) << QString::fromUtf8(miesiace[i]);
        QTest::newRow("other code") << "X" << "X";
    }

    void titleVariables()
    {
        QFETCH(QString, okres);
        Wykaz& w = Baza(QStringLiteral("sqlite"));
        TdmDrukWysylka modul(w.c);
        // The period changes after the module is made, so the test also shows that the title reads
        // it when asked and not once at the start.
        w.UstawOkres(okres);
        const QString kwartal = modul.frReportGetValue(QStringLiteral("KWARTAL")).toString();
        const QString rok = modul.frReportGetValue(QStringLiteral("rok1")).toString();
        // Put back before the first check, because a failing QTEST leaves the function at once and
        // later tests would then run in the wrong period.
        w.UstawOkres(QStringLiteral("1"));
        QTEST(kwartal, "kwartal");
        // The title wants the year in four digits, while the report rows hold it as "11".
        QCOMPARE(rok, QStringLiteral("2011"));
        // Only "CZASTTOSTR" is asked for in any letter case.
        QVERIFY(!modul.frReportGetValue(QStringLiteral("kwartal")).isValid());
        QVERIFY(modul.frReportGetValue(QStringLiteral("CzastToStr")).isValid());
    }

    void parameterDates_data()
    {
        QTest::addColumn<QString>("wartosc");
        QTest::addColumn<QDateTime>("data");
        QTest::newRow("whole days") << "43831" << QDateTime(QDate(2020, 1, 1), QTime(0, 0));
        // Blanks around the value are ignored and a comma serves as the decimal sign; the fraction
        // is the part of the day, so ,5 is noon and the .25 of the next row is 06:00.
        QTest::newRow("comma, time of day") << " 43831,5 " << QDateTime(QDate(2020, 1, 1), QTime(12, 0));
        QTest::newRow("dot") << "40640.25" << QDateTime(QDate(2011, 4, 7), QTime(6, 0));
        QTest::newRow("not a number") << "abc" << QDateTime();
        QTest::newRow("empty") << "" << QDateTime();
        // Zero and negative numbers mean no date. They must not turn into days around 1899-12-30,
        // the start of the count.
        QTest::newRow("zero") << "0" << QDateTime();
        QTest::newRow("negative") << "-3" << QDateTime();
        // This does parse as a floating-point number but fits no day count, so the range has to be
        // checked before it is converted.
        QTest::newRow("beyond any date") << "1e300" << QDateTime();
    }

    void parameterDates()
    {
        QFETCH(QString, wartosc);
        QTEST(DataZWartosciParametru(wartosc), "data");
    }

    // The memory table of the printouts with import data: the version's own dates, the first
    // version's, and the control code only when asked for.
    void importData_data() { testdb::addEngineRows(); }
    void importData()
    {
        QFETCH(QString, engine);
        TESTDB_SKIP_UNAVAILABLE(engine);
        Wykaz& w = Baza(engine);
        ScriptedResponder odpowiedzi;
        TdmDrukWysylka modul(w.c);
        QVERIFY(modul.PrzygotujZImportem(true));
        db::MemTable& m = *modul.memQVSprawAkt;
        // One row for each listed report: the look-ups of parameters and first versions may
        // neither drop a report nor double it.
        QCOMPARE(m.RecordCount(), modul.tblQVSprawAkt->RecordCount());
        const auto data = [&m](const char* pole) { return m.FieldByName(QString::fromLatin1(pole)).AsDateTime(); };

        // Locate leaves the table on the found record, and the checks up to the next Locate all
        // read that record.
        QVERIFY(m.Locate(QStringLiteral("IDSPRAW"), 301));
        QCOMPARE(data("dataekportu"), QDateTime(QDate(2011, 4, 6), QTime(0, 0)));
        QCOMPARE(data("dataimportu"), QDateTime(QDate(2020, 1, 1), QTime(0, 0)));
        QVERIFY(m.FieldByName(QStringLiteral("datapierweks")).IsNull());   // a first version has no earlier one
        QCOMPARE(Pole(m, "STAMP"), QStringLiteral("KOD0301AB"));
        QCOMPARE(Pole(m, "Wysylka"), QStringLiteral("Wysłane"));
        QCOMPARE(Pole(m, "PelnaNazwa"), QStringLiteral("Rb-27S"));

        QVERIFY(m.Locate(QStringLiteral("IDSPRAW"), 302));
        QVERIFY(m.FieldByName(QStringLiteral("dataimportu")).IsNull());   // "abc"
        QVERIFY(m.FieldByName(QStringLiteral("dataekportu")).IsNull());
        // Taken from report 303, the first version of this correction: its "40640,5" is noon on
        // 2011-04-07. The null import date and the DAT_SKW below come from 303 as well.
        QCOMPARE(data("datapierweks"), QDateTime(QDate(2011, 4, 7), QTime(12, 0)));
        QVERIFY(m.FieldByName(QStringLiteral("datapierwimp")).IsNull());
        QCOMPARE(m.FieldByName(QStringLiteral("dat_skwpierw")).AsDate(), QDate(2011, 4, 1));
        QCOMPARE(Pole(m, "WersjaSl"), QStringLiteral("Korekta 1"));

        // The same module is prepared again without the control code. The table is filled anew, so
        // the record has to be located once more, and the STAMP of the first run must be gone.
        QVERIFY(modul.PrzygotujZImportem(false));
        QVERIFY(m.Locate(QStringLiteral("IDSPRAW"), 301));
        QCOMPARE(Pole(m, "STAMP"), QString());
        QCOMPARE(odpowiedzi.count(), 0);
    }

    // The three shipped printouts read back: each unit under the name of its entry valid in the
    // period (else its newest), the partial report's name, and what each variant adds.
    void printouts_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<int>("wydruk");   // 0 ordinary, 1 with import data, 2 with the control code
        QTest::addColumn<QStringList>("jest");
        QTest::addColumn<QStringList>("brak");
        // These must appear in all three variants. "06.04.2011" is the sending date of report 301,
        // "Korekta 1" the version of 302, and the two unit names cover both ways of choosing an
        // entry.
        const QStringList wspolne{"Wykaz aktualnych sprawozdań", "I Kwartał 2011 r.", "5 Szkoła Podstawowa im. Kopernika",
                                  "6 Przedszkole Miejskie", "Wysłane", "Rb-27S część oświatowa", "Rb-31 S-1 D-750 R-75023",
                                  "06.04.2011", "Korekta 1"};
        const QStringList obce{"Żłobek", "Szkoła Stara Nazwa", "Zespół Szkół Przyszłych"};
        for (const char* e : {"sqlite", "firebird"}) {
            const QString engine = QString::fromLatin1(e);
            QTest::addRow("%s: ordinary", e) << engine << 0 << wspolne << obce + QStringList{"01.01.2020", "KOD0301AB", "importu"};
            // "01.01.2020" is the import date of report 301 and "07.04.2011" the export date of
            // 303, carried by its correction 302; the ordinary printout shows neither.
            QTest::addRow("%s: import", e) << engine << 1 << wspolne + QStringList{"01.01.2020", "07.04.2011", "importu"}
                                           << obce + QStringList{"KOD0301AB"};
            QTest::addRow("%s: control code", e) << engine << 2 << wspolne + QStringList{"01.01.2020", "07.04.2011", "KOD0301AB"}
                                                 << obce;
        }
    }

    void printouts()
    {
        QFETCH(QString, engine);
        QFETCH(int, wydruk);
        QFETCH(QStringList, jest);
        QFETCH(QStringList, brak);
        TESTDB_SKIP_UNAVAILABLE(engine);
        Wykaz& w = Baza(engine);
        ScriptedResponder odpowiedzi;
        TdmDrukWysylka modul(w.c);
        // 0 takes the ordinary list, 1 and 2 the list with import data, where only 2 asks for the
        // control code.
        QVERIFY(wydruk == 0 ? modul.PrzygotujZwykly() : modul.PrzygotujZImportem(wydruk == 2));
        const QString tekst = testpdf::TekstPdf(modul.frReport());
        // Both unit names are among the required texts. Once this loop has passed, the order check
        // at the end can't compare an index of -1.
        for (const QString& t : jest)
            QVERIFY2(tekst.contains(t), qPrintable(t + QStringLiteral(" missing in:\n") + tekst));
        for (const QString& t : brak)
            QVERIFY2(!tekst.contains(t), qPrintable(t + QStringLiteral(" printed in:\n") + tekst));
        // Grouped by unit: unit 5's reports before unit 6's heading.
        QVERIFY(tekst.indexOf(QStringLiteral("Szkoła Podstawowa im. Kopernika")) < tekst.indexOf(QStringLiteral("Przedszkole Miejskie")));
        QCOMPARE(odpowiedzi.count(), 0);
    }

    // Without "frWysylka.frf" the module says so once when it is made, and "Drukuj" prints nothing:
    // not the template it loaded first either.
    void missingTemplate()
    {
        Wykaz& w = Baza(QStringLiteral("sqlite"));
        QTemporaryDir folder;
        // Only the template the module loads first is present in the temporary folder. The failure
        // thus concerns "frWysylka.frf" alone, with another template already loaded that must not
        // be printed in its place.
        QVERIFY(QFile::copy(KatalogSzablonow() + QStringLiteral("/frWysyInf.frf"), folder.filePath(QStringLiteral("frWysyInf.frf"))));
        const QString wysylka = KatalogSzablonow();
        UstawKatalogSzablonow(folder.path());
        ScriptedResponder odpowiedzi;
        {
            TdmDrukWysylka modul(w.c);
            QCOMPARE(odpowiedzi.count(), 1);
            QCOMPARE(odpowiedzi.last().tekst, QStringLiteral("Brak pliku definiującego wydruk \r(frWysylka.frf)"));
            QCOMPARE(odpowiedzi.last().rodzaj, 0x2);
            QVERIFY(modul.frReport().templ().isEmpty());

            TfmDrukWysylka okno(&modul);
            bool podglad = false;
            // Queued before the click, since a preview opened by mistake would block it. The timer
            // would then note the preview and close it, so the test fails instead of hanging.
            QTimer::singleShot(0, [&podglad] {
                if (auto* p = qobject_cast<TFastReportPreviewForm*>(QApplication::activeModalWidget())) {
                    podglad = true;
                    p->accept();
                }
            });
            okno.btnDrukuj->click();
            // With no preview there was no inner event loop, so the timer may still be waiting; it
            // has to run before the flag means anything.
            QApplication::processEvents();
            QVERIFY(!podglad);
            // One message came from making the module and the second from the click, which reports
            // the missing file again.
            QCOMPARE(odpowiedzi.count(), 2);
            QCOMPARE(odpowiedzi.last().tekst, QStringLiteral("Brak pliku definiującego wydruk \r(frWysylka.frf)"));
            QVERIFY(modul.frReport().templ().isEmpty());
        }
        UstawKatalogSzablonow(wysylka);
    }

    // The main window's button: the opener shows the dialog, the chosen printout is previewed with
    // the period's list, and the dialog closes.
    void fromTheOpener()
    {
        // Wanted only for its effect: the opener is called by name and gets no connection from
        // here, so the database and the current user must be in place first.
        Wykaz& w = Baza(QStringLiteral("sqlite"));
        Q_UNUSED(w);
        ZarejestrujOtwieraczeSzkieletu();
        ScriptedResponder odpowiedzi;
        QString tekst;
        // Must come before the opener, which does not return until its dialog is closed.
        WybierzIPrzeczytaj(QStringLiteral("Wydruk ze znacznikiem"), &tekst);
        QVERIFY(UruchomOtwieracz(QStringLiteral("PokazWykazAktualnych")));
        // The control code is printed only in the variant chosen by its caption, so finding it
        // proves that the choice was applied.
        QVERIFY2(tekst.contains(QStringLiteral("KOD0301AB")), qPrintable(tekst));
        QVERIFY(tekst.contains(QStringLiteral("Szkoła Podstawowa im. Kopernika")));
        QVERIFY(!QApplication::activeModalWidget());
        QVERIFY(!PodgladWspolny());
        QCOMPARE(odpowiedzi.count(), 0);
    }
};

TERAVO_TEST_MAIN(TestCurrentReports, Widgets);
#include "tst_current_reports.moc"
