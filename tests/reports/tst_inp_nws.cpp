// The Rb-28NWS window over stored reports of both storage modes: the chapter and section sums it
// rebuilds, a new row, the group report, a buffered report, deleting and reopening a version, the
// printout and the CSV export through the period's templates, the workbooks and the clipboard.

#include "TestMain.h"
#include "ScriptedFileChooser.h"
#include "OknaTestowe.h"
#include "ScriptedResponder.h"
#include "WydrukTestowy.h"
#include "WierszeNWS.h"
#include "../framework/RodzinaTestowa.h"
#include "../platform/xlsx/Openpyxl.h"

#include "reports/income_expenditure/FrmInpNWSQV.h"
#include "reports/income_expenditure/RejestracjaDochodowWydatkow.h"
#include "reports/income_expenditure/SiatkaKlasyfikacjiNWS.h"
#include "reports/income_expenditure/dmSprawQV_NWS.h"

#include "framework/entry/PasekPrzyciskow.h"
#include "framework/forms/uInpWspolneQV.h"
#include "framework/printing/SzablonyWydrukow.h"
#include "framework/store/KonfiguracjaSzkieletu.h"
#include "framework/store/dmSprawQV.h"
#include "core/errors/Wyjatki.h"
#include "core/services/Konfiguracja.h"
#include "core/services/Okresy.h"
#include "core/services/RejestrOtwieraczy.h"
#include "core/services/WersjaObiektu.h"
#include "core/services/WyborAdresata.h"
#include "core/users/IdentyfikatorUzytkownika.h"
#include "core/users/Uprawnienia.h"

#include "platform/db/datasets/MemTable.h"
#include "platform/report/Report.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/FieldBinders.h"

#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

namespace inpnwstest {

const QString kNws = QStringLiteral("NWS");

using oknatest::ZamknijNastepneOkno;

// The unit's stored Rb-28NWS of the period: chapter 801/80101 with paragraphs 401 and 421 (plans 60
// and 40, executions 50 and 40), chapter 801/80102 with 401 (50, 40) and chapter 750/75023 with 430
// (10, 5), all of fourth digit 0; the user holds the rights of the report's buttons.
struct OknoNWS : oknatest::StanowiskoOkna {
    QString rok, okres;
    int idSpraw = 0;

    explicit OknoNWS(const QString& engine, const QString& r = QStringLiteral("11"), const QString& o = QStringLiteral("1"))
        : StanowiskoOkna(engine, kNws), rok(r), okres(o)
    {
        if (rok != QLatin1String("11") || okres != QLatin1String("1"))
            oknatest::UstawOkres(s, rok, okres);
        idSpraw = Sprawozdanie(magazyn::kIdQv);
        Wiersz(idSpraw, magazyn::kIdQv, "801", "80101", "401", 60, 50);
        Wiersz(idSpraw, magazyn::kIdQv, "801", "80101", "421", 40, 40);
        Wiersz(idSpraw, magazyn::kIdQv, "801", "80102", "401", 50, 40);
        Wiersz(idSpraw, magazyn::kIdQv, "750", "75023", "430", 10, 5);
    }
    // A version of the unit's report (a correction when one exists already); its IDSPRAW.
    int Sprawozdanie(int idQv, bool korekta = false)
    {
        TdtmSprawQV m;
        const int id = m.UtworzWersje(kNws, magazyn::kIdVek, idQv, rok, okres, 0, 0, false, 0);
        if (!korekta)
            m.InicjujWersje(kNws, magazyn::kIdVek, idQv, rok, okres, 0, 0, 0);
        return id;
    }
    void Wiersz(int id, int idQv, const char* dzial, const char* rozdzial, const char* par, double r1, double r4)
    {
        testdb::insertRow(s.Baza(), QStringLiteral("QVNWS"),
                          {"IDSPRAW", "ID_QV", "ID_VEK", "ROK", "KWARTAL", "DZIAL", "ROZDZIAL", "PAR", "PAR4", "R1", "R4"},
                          {id, idQv, magazyn::kIdVek, rok, okres, dzial, rozdzial, par, QStringLiteral("0"), r1, r4});
    }

    // Opens the window and runs `akcja` in it; a window the action left open is closed unsaved.
    // False when the window did not show.
    bool WOknie(const std::function<void(TfrmInpNWSQV*)>& akcja, bool zBufora = false, int idBufora = 0)
    {
        return oknatest::WOknie<TfrmInpNWSQV>(akcja, [zBufora, idBufora] { OtworzInpNWS(zBufora, idBufora); });
    }
};

// The rows of a memory table as "DZIAL[/ROZDZIAL/PAR] R1 R4", every row whatever its master shows.
QStringList WierszeNWS(db::MemTable* m)
{
    db::DataSet* mistrz = m->MasterSource();
    m->SetMasterSource(nullptr, QString(), QString());
    const QStringList w = nwstest::WierszeKwot(m);
    if (mistrz)
        m->SetMasterSource(mistrz, QStringLiteral("DZIAL;ROZDZIAL"), QStringLiteral("DZIAL;ROZDZIAL"));
    return w;
}

using oknatest::TekstyWiersza;

// The templates of the printout and of its CSV form, under their dated names, in a folder of the
// test: the printout names itself; the CSV lists each chapter with its rows, then the sections.
void SzablonyNWS(OknoNWS& o)
{
    const auto zapisz = [&o](const char* nazwa, const QString& tresc) {
        QFile f(o.folder.filePath(WersjaObiektuNaDzien(o.s.Baza(), QLatin1String(nazwa))));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(tresc.toUtf8());
    };
    const QString naglowek = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<report title=\"NWS\" initialZoom=\"1\">\n");
    zapisz("qv_frSpr_NWS.frf", naglowek + QStringLiteral(
        "<page name=\"Strona\" paper=\"A4\" orientation=\"portrait\" left=\"10\" top=\"10\" right=\"10\" bottom=\"10\">\n"
        "<band type=\"masterData\" name=\"Rozdzialy\" height=\"5\" dataSet=\"frDBDataSetNWS_S\">\n"
        "<text name=\"SzablonFormyNWS\" x=\"0\" y=\"0\" width=\"60\" height=\"5\">[frDBDataSetNWS_S.\"ROZDZIAL\"]</text>\n"
        "</band>\n</page>\n</report>\n"));
    zapisz("qv_frSprNWS_csv.frf", naglowek + QStringLiteral(
        "<page name=\"Csv\" paper=\"A4\" orientation=\"landscape\" left=\"10\" top=\"8\" right=\"10\" bottom=\"8\">\n"
        "<band type=\"title\" name=\"Tytul\" height=\"4\">\n"
        "<text x=\"0\" y=\"0\" width=\"40\" height=\"4\">rok [frDBDataSetSpraw.\"ROK\"]</text>\n</band>\n"
        "<band type=\"masterData\" name=\"Rozdzialy\" height=\"4\" dataSet=\"frDBDataSetNWS_S\">\n"
        "<text x=\"0\" y=\"0\" width=\"30\" height=\"4\">R [frDBDataSetNWS_S.\"ROZDZIAL\"]</text>\n"
        "<text x=\"30\" y=\"0\" width=\"20\" height=\"4\">[frDBDataSetNWS_S.\"PAR\"]</text>\n"
        "<text x=\"50\" y=\"0\" width=\"20\" height=\"4\" format=\"0.00\">[frDBDataSetNWS_S.\"R1\"]</text>\n"
        "<text x=\"70\" y=\"0\" width=\"20\" height=\"4\" format=\"0.00\">[frDBDataSetNWS_S.\"R4\"]</text>\n</band>\n"
        "<band type=\"detailData\" name=\"Paragrafy\" height=\"4\" dataSet=\"frDBDataSetNWS\">\n"
        "<text x=\"0\" y=\"0\" width=\"30\" height=\"4\">P [frDBDataSetNWS.\"PAR\"][frDBDataSetNWS.\"PAR4\"]</text>\n"
        "<text x=\"50\" y=\"0\" width=\"20\" height=\"4\" format=\"0.00\">[frDBDataSetNWS.\"R1\"]</text>\n</band>\n"
        "</page>\n"
        "<page name=\"Dzialy\" paper=\"A4\" orientation=\"landscape\" left=\"10\" top=\"8\" right=\"10\" bottom=\"8\">\n"
        "<band type=\"masterData\" name=\"Sekcje\" height=\"4\" dataSet=\"frDBDataSetNWS_Dzial\">\n"
        "<text x=\"0\" y=\"0\" width=\"30\" height=\"4\">D [frDBDataSetNWS_Dzial.\"DZIAL\"]</text>\n"
        "<text x=\"50\" y=\"0\" width=\"20\" height=\"4\" format=\"0.00\">[frDBDataSetNWS_Dzial.\"R1\"]</text>\n"
        "<text x=\"70\" y=\"0\" width=\"20\" height=\"4\" format=\"0.00\">[frDBDataSetNWS_Dzial.\"R4\"]</text>\n</band>\n"
        "<band type=\"masterData\" name=\"Uwagi\" height=\"4\" dataSet=\"frDBDataSetUwagi\">\n"
        "<text x=\"0\" y=\"0\" width=\"90\" height=\"4\">U [frDBDataSetUwagi.\"ROZDZIAL\"] [frDBDataSetUwagi.\"UWAGI\"]</text>\n</band>\n"
        "<band type=\"masterData\" name=\"Zapytanie\" height=\"4\" dataSet=\"frDBDataSetQry\">\n"
        "<text x=\"0\" y=\"0\" width=\"30\" height=\"4\">Q [frDBDataSetQry.\"DZIAL\"]</text>\n</band>\n"
        "</page>\n</report>\n"));
}

// The addressee chosen without asking; at the end no addressee and the default templates folder.
struct PrzywrocDrukNWS {
    PrzywrocDrukNWS() { UstawWyborAdresata([] { return 1; }); }
    ~PrzywrocDrukNWS()
    {
        UstawWyborAdresata(nullptr);
        UstawKatalogSzablonow(QString());
    }
};

// The non-empty lines of an exported CSV file, decimal commas as points.
QStringList LinieCsvNWS(QFile& plik)
{
    QStringList linie;
    for (const QByteArray& l : plik.readAll().split('\n'))
        if (!l.trimmed().isEmpty())
            linie << QString::fromLatin1(l.trimmed()).replace(u',', u'.');
    return linie;
}

void SilnikiNWS()
{
    QTest::addColumn<QString>("engine");
    QTest::newRow("sqlite") << QStringLiteral("sqlite");
    QTest::newRow("firebird") << QStringLiteral("firebird");
}

} // namespace inpnwstest

using namespace inpnwstest;

class TestInpNws : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { ZarejestrujDochodyWydatki(); }
    void sumy_data() { SilnikiNWS(); }
    void sumy();
    void nowyWiersz();
    void grupa_data();
    void grupa();
    void zBufora_data() { SilnikiNWS(); }
    void zBufora();
    void usuwanie_data();
    void usuwanie();
    void otwieranie_data();
    void otwieranie();
    void drukowanie_data() { SilnikiNWS(); }
    void drukowanie();
    void szablonyProgramu_data() { SilnikiNWS(); }
    void szablonyProgramu();
    void xlsxJednostki_data() { SilnikiNWS(); }
    void xlsxJednostki();
    void xlsxWszystkich_data() { SilnikiNWS(); }
    void xlsxWszystkich();
    void schowek();
    void zrzutEkranu();
};

// The sums the window builds at showing: two chapters of section 801 (plans 100 and 50, executions
// 90 and 40) give the section 150 and 130; each chapter's control number adds its codes and its
// paragraphs with their fourth digit, and the panel under the grid shows the current row's chapter.
// Rows deleted without the grid's handling leave their chapter until the printout rebuilds the sums,
// after which the chapter is gone and the chapters follow the rows again.
void TestInpNws::sumy()
{
    QFETCH(QString, engine);
    TESTDB_SKIP_UNAVAILABLE(engine);
    OknoNWS o(engine);
    const PrzywrocDrukNWS przywroc;
    QStringList dzialy, rozdzialy, dzialyPoDruku, rozdzialyPoDruku;
    QString panel, panelKontrolna, tytul;
    bool znowuDetal = false;
    QVERIFY(o.WOknie([&](TfrmInpNWSQV* f) {
        tytul = f->windowTitle();
        dzialy = WierszeNWS(f->Modul->MemNWS_Dzial);
        rozdzialy = WierszeNWS(f->Modul->MemNWS_S);
        f->Modul->MemNWS->First();
        QCoreApplication::processEvents();
        panel = f->EdSumy.at(1)->text();
        panelKontrolna = f->EdSumy.at(2)->text();
        db::MemTable& w = *f->Modul->MemNWS;
        {
            TSiatkaKlasyfikacji::BezObslugiZmian bez(*f->Siatka);
            while (w.Locate(QStringLiteral("DZIAL;ROZDZIAL"), QVariantList{QStringLiteral("801"), QStringLiteral("80102")}))
                w.Delete();
        }
        // The window's templates may be there: their preview is closed as it comes.
        QString podglad;
        ZamknijNastepneOkno(f, &podglad);
        f->Drukuj(false);
        dzialyPoDruku = WierszeNWS(f->Modul->MemNWS_Dzial);
        rozdzialyPoDruku = WierszeNWS(f->Modul->MemNWS_S);
        znowuDetal = f->Modul->MemNWS_S->MasterSource() == f->Modul->MemNWS && !f->Modul->MemNWS->MasterSource();
    }));
    QCOMPARE(tytul, QStringLiteral("Rb28 - NWS"));
    QCOMPARE(dzialy, (QStringList{QStringLiteral("750 10 5"), QStringLiteral("801 150 130")}));
    // 750 + 75023 + 4300; 801 + 80101 + 4010 + 4210; 801 + 80102 + 4010.
    QCOMPARE(rozdzialy, (QStringList{QStringLiteral("750/75023/80073 10 5"), QStringLiteral("801/80101/89122 100 90"),
                                     QStringLiteral("801/80102/84913 50 40")}));
    QCOMPARE(panel, QStringLiteral("75023"));
    QCOMPARE(panelKontrolna, QStringLiteral("80073"));
    QCOMPARE(dzialyPoDruku, (QStringList{QStringLiteral("750 10 5"), QStringLiteral("801 100 90")}));
    QCOMPARE(rozdzialyPoDruku, (QStringList{QStringLiteral("750/75023/80073 10 5"), QStringLiteral("801/80101/89122 100 90")}));
    QVERIFY(znowuDetal);
}

// A new row takes the section of the row the cursor stood on and empty amounts, which become 0 at
// the post; the sums take its chapter at once and the caption shows the change. A paragraph of the
// income classification is not an expenditure one: the row is refused.
void TestInpNws::nowyWiersz()
{
    OknoNWS o(QStringLiteral("sqlite"));
    QString dzial;
    QVariant r1, r4, r1PoZapisie;
    QStringList rozdzialy, komunikaty;
    QString tytul;
    bool odrzucony = false;
    QVERIFY(o.WOknie([&](TfrmInpNWSQV* f) {
        db::MemTable& w = *f->Modul->MemNWS;
        w.Locate(QStringLiteral("DZIAL;ROZDZIAL"), QVariantList{QStringLiteral("801"), QStringLiteral("80102")});
        w.Append();
        dzial = w.FieldByName(QStringLiteral("DZIAL")).AsString();
        r1 = w.FieldByName(QStringLiteral("R1")).Value();
        r4 = w.FieldByName(QStringLiteral("R4")).Value();
        for (const auto& [p, v] : {std::pair{"ROZDZIAL", "80104"}, {"PAR", "430"}, {"PAR4", "0"}})
            w.FieldByName(QString::fromLatin1(p)).SetAsString(QString::fromLatin1(v));
        w.Post();
        r1PoZapisie = w.FieldByName(QStringLiteral("R1")).Value();
        rozdzialy = WierszeNWS(f->Modul->MemNWS_S);
        tytul = f->windowTitle();

        o.odp.clear();
        f->GridD->setSelectedIndex(TSiatkaKlasyfikacjiNWS::KolR1);
        QCoreApplication::processEvents();
        w.Edit();
        w.FieldByName(QStringLiteral("PAR")).SetAsString(QStringLiteral("001"));
        try {
            w.Post();
        } catch (const EAbort&) {
            odrzucony = true;
        }
        komunikaty = o.Komunikaty();
        w.Cancel();
    }));
    QCOMPARE(dzial, QStringLiteral("801"));
    QVERIFY(r1.isNull() && r4.isNull());
    QCOMPARE(r1PoZapisie.toDouble(), 0.0);
    QVERIFY(!r1PoZapisie.isNull());
    QVERIFY(rozdzialy.contains(QStringLiteral("801/80104/85205 0 0")));
    QCOMPARE(tytul, QStringLiteral("Rb28 - NWS *"));
    QVERIFY(odrzucony);
    QCOMPARE(komunikaty, QStringList{QStringLiteral("Niepełne dane\r- błędna podziałka klasyfikacyjna -\rpopraw")});
}

// A group unit's open report: Yes replaces the rows by the sums of the current NWS versions of the
// members listed for this period (a unit listed for another period only stays out) and marks the
// window changed; No keeps the stored rows.
void TestInpNws::grupa_data()
{
    QTest::addColumn<QString>("engine");
    QTest::addColumn<bool>("tak");
    for (const char* e : {"sqlite", "firebird"})
        for (bool tak : {true, false})
            QTest::newRow(qPrintable(QStringLiteral("%1 %2").arg(QLatin1String(e), tak ? u"tak"_qs : u"nie"_qs))) << QString::fromLatin1(e)
                                                                                                                << tak;
}

void TestInpNws::grupa()
{
    QFETCH(QString, engine);
    QFETCH(bool, tak);
    TESTDB_SKIP_UNAVAILABLE(engine);
    OknoNWS o(engine);
    db::Connection* c = o.s.Baza();
    c->exec(QStringLiteral("UPDATE QVOBS SET TYP_QV = 'G' WHERE ID_QV = ?"), {magazyn::kIdQv});
    struct Czlonek {
        int idQv;
        const char* rok;
        const char* okres;
        double r1, r4;
    };
    for (const Czlonek& m : {Czlonek{1001, "11", "1", 100, 90}, Czlonek{1002, "11", "1", 50, 40}, Czlonek{1003, "10", "4", 1000, 1000}}) {
        c->exec(QStringLiteral("INSERT INTO QVGRUPS (ID_GRUPY, ID_QV, ROK, OKRES, OKRES2, ID_VEK) VALUES (?, ?, ?, ?, 0, ?)"),
                {magazyn::kIdQv, m.idQv, QString::fromLatin1(m.rok), QString::fromLatin1(m.okres), magazyn::kIdVek});
        o.s.DodajJednostke(m.idQv, QStringLiteral("11"), QStringLiteral("1"));
        const int id = o.Sprawozdanie(m.idQv);
        o.Wiersz(id, m.idQv, "801", "80101", "401", m.r1, m.r4);
    }
    if (!tak)
        o.odp.queue(mrNie);
    QStringList wiersze;
    QString tytul;
    QVERIFY(o.WOknie([&](TfrmInpNWSQV* f) {
        tytul = f->windowTitle();
        wiersze = WierszeNWS(f->Modul->MemNWS);
    }));
    QVERIFY(!o.odp.asked().isEmpty());
    QCOMPARE(o.odp.asked().first().tekst, QStringLiteral("Otwarte sprawozdanie sumaryczne - czy przeliczyć?"));
    if (tak) {
        QCOMPARE(wiersze, QStringList{QStringLiteral("801/80101/401 150 130")});
        QCOMPARE(tytul, QStringLiteral("Rb28 - NWS *"));
    } else {
        QCOMPARE(wiersze.size(), 4);
        QVERIFY(wiersze.contains(QStringLiteral("750/75023/430 10 5")));
        QCOMPARE(tytul, QStringLiteral("Rb28 - NWS"));
    }
}

// A report of the import buffer: its rows come from the buffer, "Usuń", "Korekta" and "Zatwierdź"
// are hidden and nothing may be typed.
void TestInpNws::zBufora()
{
    QFETCH(QString, engine);
    TESTDB_SKIP_UNAVAILABLE(engine);
    OknoNWS o(engine);
    db::Connection* bufor = o.s.Bufor({"BUF_QVSPRAWOZD", "BUF_QVNWS", "BUF_QVUWAGI", "BUF_QVBLEDY"});
    const int bufId = 7;
    bufor->exec(QStringLiteral("INSERT INTO BUF_QVSPRAWOZD (IDSPRAW, ID_QV, ID_VEK, ROK, OKRES, OKRES2, TYPSPR, PODTYP, CZAST, WERSJA, BUF_ID) "
                               "VALUES (900, ?, ?, '11', '1', 0, 'NWS', 0, 0, 0, ?)"),
                {magazyn::kIdQv, magazyn::kIdVek, bufId});
    bufor->exec(QStringLiteral("INSERT INTO BUF_QVNWS (IDSPRAW, IDD, DZIAL, ROZDZIAL, PAR, PAR4, R1, R4, BUF_ID) "
                               "VALUES (900, 1, '852', '85203', '401', '0', 7.5, 7, ?)"),
                {bufId});
    QStringList wiersze;
    bool usun = true, korekta = true, zatwierdz = true, modyfikowalne = true, edycjaSiatki = true;
    QVERIFY(o.WOknie(
        [&](TfrmInpNWSQV* f) {
            wiersze = WierszeNWS(f->Modul->MemNWS);
            usun = !f->Przyciski->btnUsunSpr->isHidden();
            korekta = !f->Przyciski->BtnKor->isHidden();
            zatwierdz = !f->Przyciski->BtnZakoncz->isHidden();
            modyfikowalne = f->Modul->MemNWS->CanModify();
            edycjaSiatki = f->GridD->options().testFlag(ui::GridOption::Editing);
        },
        true, bufId));
    QCOMPARE(wiersze, QStringList{QStringLiteral("852/85203/401 7.5 7")});
    QVERIFY(!usun);
    QVERIFY(!korekta);
    QVERIFY(!zatwierdz);
    QVERIFY(!modyfikowalne);
    QVERIFY(!edycjaSiatki);
}

// "Usuń": the only version deleted closes the window with "Sprawozdanie zostało usunięte"; a sent
// one is refused with "Sprawozdania nie można usunąć" and the window stays.
void TestInpNws::usuwanie_data()
{
    QTest::addColumn<QString>("engine");
    QTest::addColumn<bool>("wyslana");
    for (const char* e : {"sqlite", "firebird"})
        for (bool w : {false, true})
            QTest::newRow(qPrintable(QStringLiteral("%1 %2").arg(QLatin1String(e), w ? u"wysłana"_qs : u"jedyna"_qs)))
                << QString::fromLatin1(e) << w;
}

void TestInpNws::usuwanie()
{
    QFETCH(QString, engine);
    QFETCH(bool, wyslana);
    TESTDB_SKIP_UNAVAILABLE(engine);
    OknoNWS o(engine);
    if (wyslana)
        o.s.Baza()->exec(QStringLiteral("UPDATE QVSPRAWOZD SET DATAZAK = ?, DATAWYSLANIA = ? WHERE IDSPRAW = ?"),
                         {QDate(2011, 4, 10), QDate(2011, 4, 11), o.idSpraw});
    bool otwarte = true;
    QVERIFY(o.WOknie([&](TfrmInpNWSQV* f) {
        f->Przyciski->btnUsunSpr->click();
        otwarte = f->isVisible();
    }));
    QVERIFY(o.Komunikaty().contains(QStringLiteral("Czy usunąć aktualne sprawozdanie z bazy danych?")));
    const int wierszy = o.s.Ile(QStringLiteral("SELECT COUNT(*) FROM QVNWS WHERE IDSPRAW = ?"), {o.idSpraw});
    if (wyslana) {
        QVERIFY(o.Komunikaty().contains(QStringLiteral("Sprawozdania nie można usunąć")));
        QVERIFY(otwarte);
        QCOMPARE(wierszy, 4);
    } else {
        QVERIFY(o.Komunikaty().contains(QStringLiteral("Sprawozdanie zostało usunięte")));
        QVERIFY(!otwarte);
        QCOMPARE(wierszy, 0);
        QCOMPARE(o.s.Ile(QStringLiteral("SELECT COUNT(*) FROM QVSPRAWOZD WHERE IDSPRAW = ?"), {o.idSpraw}), 0);
    }
}

// "Otwórz": shown only with reopening switched on, enabled only on the last version when it is
// approved and not sent and the user may close reports; it opens the version for editing again.
void TestInpNws::otwieranie_data()
{
    QTest::addColumn<QString>("engine");
    QTest::addColumn<QString>("przypadek");
    QTest::addColumn<bool>("widoczny");
    QTest::addColumn<bool>("aktywny");
    struct P {
        const char* nazwa;
        bool widoczny, aktywny;
    };
    for (const char* e : {"sqlite", "firebird"})
        for (const P& p : {P{"zatwierdzona", true, true}, P{"wyslana", true, false}, P{"otwarta", true, false}, P{"bez prawa", true, false},
                           P{"nie ostatnia", true, false}, P{"wylaczone", false, false}})
            QTest::newRow(qPrintable(QStringLiteral("%1 %2").arg(QLatin1String(e), QLatin1String(p.nazwa))))
                << QString::fromLatin1(e) << QString::fromLatin1(p.nazwa) << p.widoczny << p.aktywny;
}

void TestInpNws::otwieranie()
{
    QFETCH(QString, engine);
    QFETCH(QString, przypadek);
    QFETCH(bool, widoczny);
    QFETCH(bool, aktywny);
    TESTDB_SKIP_UNAVAILABLE(engine);
    OknoNWS o(engine);
    db::Connection* c = o.s.Baza();
    o.konfiguracja.OtwieranieZak = przypadek != QLatin1String("wylaczone");
    if (przypadek != QLatin1String("otwarta"))
        c->exec(QStringLiteral("UPDATE QVSPRAWOZD SET DATAZAK = ? WHERE IDSPRAW = ?"), {QDate(2011, 4, 10), o.idSpraw});
    if (przypadek == QLatin1String("wyslana"))
        c->exec(QStringLiteral("UPDATE QVSPRAWOZD SET DATAWYSLANIA = ? WHERE IDSPRAW = ?"), {QDate(2011, 4, 11), o.idSpraw});
    if (przypadek == QLatin1String("bez prawa"))
        c->exec(QStringLiteral("DELETE FROM RIGHTS WHERE Opcja = ?"), {QStringLiteral("Zamykanie sprawozdań")});
    if (przypadek == QLatin1String("nie ostatnia")) {
        const int korekta = o.Sprawozdanie(magazyn::kIdQv, true);
        c->exec(QStringLiteral("UPDATE QVSPRAWOZD SET DATAZAK = ? WHERE IDSPRAW = ?"), {QDate(2011, 4, 12), korekta});
    }
    bool jestWidoczny = false, jestAktywny = false, otwartaPotem = false;
    QVERIFY(o.WOknie([&](TfrmInpNWSQV* f) {
        if (przypadek == QLatin1String("nie ostatnia")) {
            f->Modul->MemSprawozd->First();
            f->UstawPrzyciski();
        }
        jestWidoczny = !f->Przyciski->btnOtworzSpr->isHidden();
        jestAktywny = f->Przyciski->btnOtworzSpr->isEnabled();
        if (jestAktywny) {
            f->Przyciski->btnOtworzSpr->click();
            otwartaPotem = f->WersjaOtwarta() && f->Modul->MemNWS->CanModify() && f->Modul->MemNWS->RecordCount() == 4;
        }
    }));
    QCOMPARE(jestWidoczny, widoczny);
    QCOMPARE(jestAktywny, aktywny);
    if (aktywny)
        QVERIFY(otwartaPotem);
}

// The printout through the period's templates: the CSV export is offered as "Rb28 - NWS_2019_kwartal_2"
// and lists each chapter with its rows under it, then the sections, the remarks and the section
// query; afterwards, and after a template that cannot be loaded, the window holds its own template,
// whose preview is the crossing-out window of the income forms.
void TestInpNws::drukowanie()
{
    QFETCH(QString, engine);
    TESTDB_SKIP_UNAVAILABLE(engine);
    OknoNWS o(engine, QStringLiteral("19"), QStringLiteral("2"));
    o.s.Baza()->exec(QStringLiteral("UPDATE QVNWS SET UWAGI = 'po terminie' WHERE IDSPRAW = ? AND ROZDZIAL = '80102'"), {o.idSpraw});
    SzablonyNWS(o);
    UstawKatalogSzablonow(o.folder.path());
    const PrzywrocDrukNWS przywroc;
    const QString csv = o.folder.filePath(QStringLiteral("eksport.CSV"));
    ScriptedFileChooser pliki({csv});
    QString podpowiedz, podglad;
    bool wlasnyPoCSV = false, wlasnyPoBraku = false;
    QStringList komunikatyBraku;
    QVERIFY(o.WOknie([&](TfrmInpNWSQV* f) {
        f->Drukuj(true);
        if (!pliki.asked().isEmpty())
            podpowiedz = pliki.asked().first().sciezka;
        wlasnyPoCSV = f->frReport1().hasObject(QStringLiteral("SzablonFormyNWS"));
        o.odp.clear();
        f->DrukujSzablonem(QStringLiteral("qv_frSpr_Dzia_NWS.frf"));
        komunikatyBraku = o.Komunikaty();
        wlasnyPoBraku = f->frReport1().hasObject(QStringLiteral("SzablonFormyNWS"));
        ZamknijNastepneOkno(f, &podglad);
        f->Drukuj(false);
    }));
    QVERIFY2(podpowiedz.contains(QStringLiteral("Rb28 - NWS_2019_kwartal_2")), qPrintable(podpowiedz));
    QVERIFY(wlasnyPoCSV);
    QCOMPARE(komunikatyBraku.size(), 1);
    QVERIFY2(komunikatyBraku.first().startsWith(QStringLiteral("Brak pliku definiującego wydruk sprawozdania")),
             qPrintable(komunikatyBraku.first()));
    QVERIFY(wlasnyPoBraku);
    QCOMPARE(podglad, QStringLiteral("TFastReportPodglad_D"));
    QFile plik(csv);
    QVERIFY(plik.open(QIODevice::ReadOnly));
    const QStringList linie = LinieCsvNWS(plik);
    QCOMPARE(linie, (QStringList{QStringLiteral("rok 19"),
                                 QStringLiteral("R 75023;80073;10.00;5.00"), QStringLiteral("P 4300;10.00"),
                                 QStringLiteral("R 80101;89122;100.00;90.00"), QStringLiteral("P 4010;60.00"), QStringLiteral("P 4210;40.00"),
                                 QStringLiteral("R 80102;84913;50.00;40.00"), QStringLiteral("P 4010;50.00"),
                                 QStringLiteral("D 750;10.00;5.00"), QStringLiteral("D 801;150.00;130.00"),
                                 QStringLiteral("U 80102 po terminie")}));
}

// The shipped templates over the window's print data sets: each printout of the menu prepares
// without a message and opens its preview; the CSV export lists the rows with their codes, and the
// plain print afterwards is the report's own layout again.
void TestInpNws::szablonyProgramu()
{
    QFETCH(QString, engine);
    TESTDB_SKIP_UNAVAILABLE(engine);
    OknoNWS o(engine, QStringLiteral("19"), QStringLiteral("2"));
    wydruktest::UzyjSzablonowProgramu();
    const PrzywrocDrukNWS przywroc;
    const QString csv = o.folder.filePath(QStringLiteral("program.CSV"));
    ScriptedFileChooser pliki({csv});
    QStringList podglady, komunikaty;
    QString tytulPoCSV;
    QVERIFY(o.WOknie([&](TfrmInpNWSQV* f) {
        const auto drukuj = [&](const std::function<void()>& akcja) {
            QString podglad;
            ZamknijNastepneOkno(f, &podglad);
            akcja();
            podglady << podglad;
        };
        drukuj([f] { f->Drukuj(false); });
        for (const QString& n : {NazwaZEpodpisem(QString::fromLatin1(SzablonWydruku::Rb28NWS)),
                                 QString::fromLatin1(SzablonWydruku::Rb28NWSPodsumowanieDzialow),
                                 QString::fromLatin1(SzablonWydruku::Rb28NWSSumyDzialow)})
            drukuj([f, n] { f->DrukujSzablonem(n); });
        f->Drukuj(true);
        tytulPoCSV = f->frReport1().templ().title();
        komunikaty = o.Komunikaty();
    }));
    QCOMPARE(komunikaty, QStringList());
    QCOMPARE(podglady, QStringList(4, QStringLiteral("TFastReportPodglad_D")));
    QCOMPARE(tytulPoCSV, QStringLiteral("Sprawozdanie Rb-28NWS"));
    QFile plik(csv);
    QVERIFY(plik.open(QIODevice::ReadOnly));
    const QStringList linie = LinieCsvNWS(plik);
    QCOMPARE(linie, (QStringList{QStringLiteral("750;75023;4300;10.00;5.00"), QStringLiteral("801;80101;4010;60.00;50.00"),
                                 QStringLiteral("801;80101;4210;40.00;40.00"), QStringLiteral("801;80102;4010;50.00;40.00")}));
}

// "Eksport do xlsx": one sheet named after the unit chosen, the METRYKA rows, the grid's titles and
// one row per row: the four codes as text and the plan and execution as numbers.
void TestInpNws::xlsxJednostki()
{
    QFETCH(QString, engine);
    TESTDB_SKIP_UNAVAILABLE(engine);
    if (!openpyxl::available())
        QSKIP("openpyxl not available");
    OknoNWS o(engine);
    const QString plik = o.folder.filePath(QStringLiteral("jednostka.xlsx"));
    ScriptedFileChooser pliki({plik});
    QVERIFY(o.WOknie([&](TfrmInpNWSQV* f) { f->Eksportdoxlsx1Click(); }));
    QCOMPARE(pliki.count(), 1);
    QVERIFY(oknatest::PotwierdzonoZapis(o.odp, plik));
    const QJsonObject arkusze = oknatest::Arkusze(plik);
    QCOMPARE(arkusze.keys(), QStringList{QStringLiteral("5 Szkoła 5")});
    const QJsonArray a = arkusze.value(QStringLiteral("5 Szkoła 5")).toArray();
    QCOMPARE(a.size(), 12);
    QCOMPARE(TekstyWiersza(a.at(0).toArray()), QStringList{QStringLiteral("METRYKA")});
    QCOMPARE(TekstyWiersza(a.at(2).toArray()), (QStringList{QStringLiteral("Rok"), QStringLiteral("11")}));
    QCOMPARE(TekstyWiersza(a.at(4).toArray()),
             (QStringList{QStringLiteral("Wersja sprawozdania "), QStringLiteral("0 - sprawozdanie pierwotne")}));
    QVERIFY(TekstyWiersza(a.at(1).toArray()).join(u'|').contains(QStringLiteral("NWS")));
    QCOMPARE(TekstyWiersza(a.at(7).toArray()), (QStringList{QStringLiteral("DZIAŁ"), QStringLiteral("ROZDZIAŁ"), QStringLiteral("PAR"),
                                                            QStringLiteral("PAR4"), QStringLiteral("PLAN"), QStringLiteral("WYKONANIE")}));
    const QJsonArray pierwszy = a.at(8).toArray();
    QCOMPARE(TekstyWiersza(pierwszy), (QStringList{QStringLiteral("750"), QStringLiteral("75023"), QStringLiteral("430"),
                                                   QStringLiteral("0"), QStringLiteral("10"), QStringLiteral("5")}));
    QVERIFY(pierwszy.at(0).isString() && pierwszy.at(4).isDouble() && pierwszy.at(5).isDouble());
}

// "Eksport wszystkich sprawozdań": a sheet for each unit whose main report has a version of 0 or
// above, none for a placeholder or a unit without a report; the open report, saved first, comes
// back unchanged, and no other unit's rows are written.
void TestInpNws::xlsxWszystkich()
{
    QFETCH(QString, engine);
    TESTDB_SKIP_UNAVAILABLE(engine);
    if (!openpyxl::available())
        QSKIP("openpyxl not available");
    OknoNWS o(engine);
    for (int id : {7, 8, 9})
        o.s.DodajJednostke(id, QStringLiteral("11"), QStringLiteral("1"));
    const int siodemka = o.Sprawozdanie(7);
    o.Wiersz(siodemka, 7, "801", "80101", "401", 77, 70);
    {
        TdtmSprawQV m;
        m.InicjujWersje(kNws, magazyn::kIdVek, 8, QStringLiteral("11"), QStringLiteral("1"), 0, 0, 0);
    }
    const QString plik = o.folder.filePath(QStringLiteral("wszystkie.xlsx"));
    ScriptedFileChooser pliki({plik});
    int idQvPotem = 0;
    QStringList wierszePotem;
    bool zmienionyPotem = true, modyfikowalnePotem = false;
    QVERIFY(o.WOknie([&](TfrmInpNWSQV* f) {
        db::MemTable& w = *f->Modul->MemNWS;
        w.First();
        w.Edit();
        w.FieldByName(QStringLiteral("R4")).SetAsFloat(4321.5);
        w.Post();
        f->Eksportwszystkichsprawozda1Click();
        idQvPotem = f->Modul->MemSprawozd->FieldByName(QStringLiteral("ID_QV")).AsInteger();
        wierszePotem = WierszeNWS(&w);
        zmienionyPotem = f->Zmieniony;
        modyfikowalnePotem = w.CanModify();
    }));
    QCOMPARE(idQvPotem, magazyn::kIdQv);
    QCOMPARE(wierszePotem.size(), 4);
    QVERIFY(wierszePotem.contains(QStringLiteral("750/75023/430 10 4321.5")));
    QVERIFY(!zmienionyPotem);
    QVERIFY(modyfikowalnePotem);
    QCOMPARE(o.s.Ile(QStringLiteral("SELECT COUNT(*) FROM QVNWS WHERE IDSPRAW = ? AND R4 = 4321.5"), {o.idSpraw}), 1);
    QCOMPARE(o.s.Ile(QStringLiteral("SELECT COUNT(*) FROM QVNWS WHERE IDSPRAW = ?"), {siodemka}), 1);
    const QJsonObject arkusze = oknatest::Arkusze(plik);
    QCOMPARE(arkusze.keys(), (QStringList{QStringLiteral("5 Szkoła 5"), QStringLiteral("7 Szkoła 7")}));
    const QJsonArray siodma = arkusze.value(QStringLiteral("7 Szkoła 7")).toArray();
    QCOMPARE(siodma.size(), 9);
    QCOMPARE(TekstyWiersza(siodma.at(8).toArray()), (QStringList{QStringLiteral("801"), QStringLiteral("80101"), QStringLiteral("401"),
                                                                 QStringLiteral("0"), QStringLiteral("77"), QStringLiteral("70")}));
}

// The copy to the clipboard: the rows as tab-separated text, confirmed to the user.
void TestInpNws::schowek()
{
    OknoNWS o(QStringLiteral("sqlite"));
    QVERIFY(o.WOknie([&](TfrmInpNWSQV* f) { f->SkopiujZGridaDoSchowkaClick(); }));
    const QString tekst = QGuiApplication::clipboard()->text();
    QVERIFY2(tekst.contains(QStringLiteral("80101")) && tekst.contains(u'\t'), qPrintable(tekst));
    QVERIFY(o.Komunikaty().contains(QStringLiteral("Kwoty ze sprawozdania skopiowano do schowka windowsowego")));
    QVERIFY(CzyOtwieraczZarejestrowany(QStringLiteral("OtworzInpNWS")));
}

// The window offscreen, with the current row's chapter under the grid, for a look by eye.
void TestInpNws::zrzutEkranu()
{
    OknoNWS o(QStringLiteral("sqlite"));
    bool zapisany = false;
    QVERIFY(o.WOknie([&](TfrmInpNWSQV* f) {
        f->Modul->MemNWS->Locate(QStringLiteral("DZIAL;ROZDZIAL"), QVariantList{QStringLiteral("801"), QStringLiteral("80101")});
        f->GridD->setSelectedIndex(TSiatkaKlasyfikacjiNWS::KolR1);
        QCoreApplication::processEvents();
        zapisany = f->grab().save(QStringLiteral("/tmp/nws-okno.png"));
    }));
    QVERIFY(zapisany);
}

TERAVO_TEST_MAIN(TestInpNws, Widgets);
#include "tst_inp_nws.moc"
