// The comparison of partial reports: its lists and left and right sums over real reports of two
// periods, the options dialog driven without showing it, the pages chosen, and the printout read
// back from PDF.

#include "TestMain.h"
#include "TekstPdf.h"
#include "TestDatabases.h"
#include "tst_paragraph_summaries_fixture.h"

#include "summaries/comparisons/PorownajOkresyCzastFM.h"
#include "summaries/comparisons/PorownajOkresyQVdm.h"
#include "summaries/comparisons/ZbiorWgKlucza.h"

#include "framework/printing/SzablonyWydrukow.h"
#include "schema/creation/DaneStartowe.h"

#include "platform/db/datasets/MemTable.h"
#include "platform/db/datasets/SqlQuery.h"

#include <QCheckBox>
#include <QTest>

namespace porownanieczastektest {

using paragrafytest::Pozycja;

// Three programmes and one without reports; units 101 and 102 (102 renamed in 2019); the left
// period 2019 quarter 1, the right one quarter 2.
struct Czastki : paragrafytest::Zestawienie {
    explicit Czastki(const QString& engine) : Zestawienie(engine)
    {
        Program(1, QStringLiteral("Zorza"), QStringLiteral("111"));
        Program(2, QStringLiteral("Łąka"), QStringLiteral("222"));
        Program(3, QStringLiteral("Lipa"), QStringLiteral("333"));
        Program(4, QStringLiteral("Bez sprawozdań"), QStringLiteral("444"));
        Jednostka(101, QStringLiteral("Szkoła nr 1"));
        Jednostka(102, QStringLiteral("Przedszkole dawne"), QStringLiteral("J"), QDate(2000, 1, 1), QDate(2018, 12, 31), 0);
        Jednostka(102, QStringLiteral("Przedszkole nr 2"), QStringLiteral("J"), QDate(2019, 1, 1), QDate(2099, 12, 31), 1);
        const QString L = QStringLiteral("1"), P = QStringLiteral("2"), rok = QStringLiteral("19");
        // Zorza: both units on the left, unit 101 on the right.
        Sprawozdanie(QStringLiteral("D"), 101, {{"801", "80101", "075", "0", 100.10, 50.05}, {"801", "80101", "083", "0", 20, 0}}, 1, 0, rok, L);
        Sprawozdanie(QStringLiteral("D"), 102, {{"801", "80101", "075", "0", 0.20, 0.30}, {"801", "80104", "092", "1", 7, 7}}, 1, 0, rok, L);
        const int id = Sprawozdanie(QStringLiteral("D"), 101, {{"801", "80101", "075", "0", 300, 150.25}}, 1, 0, rok, P);
        // A section-total row counts nowhere.
        Wiersz(QStringLiteral("D"), id, 101, {"801", "80101", "", "", 9999, 9999}, rok, P, QStringLiteral("1"));
        // Łąka: on the left only.
        Sprawozdanie(QStringLiteral("D"), 102, {{"750", "75023", "096", "0", 5, 4}}, 2, 0, rok, L);
        // Lipa: on the right only, with a zero row.
        Sprawozdanie(QStringLiteral("D"), 101, {{"756", "75615", "031", "0", 0, 0}, {"756", "75615", "034", "0", 12, 11}}, 3, 0, rok, P);
        // The units' own reports and other types never count.
        Sprawozdanie(QStringLiteral("D"), 101, {{"801", "80101", "075", "0", 1000, 1000}}, 0, 0, rok, L);
        Sprawozdanie(QStringLiteral("W"), 101, {{"801", "80101", "401", "0", 1000, 1000}}, 1, 0, rok, L);
    }

    void Program(int czast, const QString& nazwa, const QString& rachunek, const QDate& od = QDate(2000, 1, 1),
                 const QDate& doDnia = QDate(2099, 12, 31))
    {
        Baza()->exec(QStringLiteral("INSERT INTO S_SPRCZAST (CZAST, NAZWA, DPOCZ, DKON, ID_RACHUNKU, NUMER_RACHUNKU) VALUES (?, ?, ?, ?, ?, ?)"),
                     {czast, nazwa, od, doDnia, rachunek, QStringLiteral("PL ") + rachunek});
    }
};

// A module of the type on the two periods; its dialog is driven without being shown.
struct Modul {
    TPorownajOkresyQVdtm m;
    explicit Modul(const QString& typ = QStringLiteral("D"))
    {
        m.UstawTypSpr(typ);
        m.UstawOkresy({QStringLiteral("19"), QStringLiteral("19"), QStringLiteral("1"), QStringLiteral("2")});
        m.Opcje->UstawOkresy(QStringLiteral("19"), QStringLiteral("1"), QStringLiteral("19"), QStringLiteral("2"));
    }
    void Strony(std::initializer_list<int> strony)
    {
        for (int i = 0; i < 4; ++i)
            m.Opcje->Strona(i)->setChecked(std::find(strony.begin(), strony.end(), i) != strony.end());
    }
    // The dialog shown and confirmed as a clerk would, then the data opened.
    bool Otworz(bool wybrany = false, const QString& program = QString())
    {
        m.Opcje->WyborCzastCheckBox->setChecked(wybrany);
        if (!m.Opcje->FormShow())
            return false;
        if (!program.isEmpty() && !m.Opcje->WyborCzastQuery->Locate(QStringLiteral("NAZWA"), program))
            return false;
        m.Opcje->setResult(QDialog::Rejected);
        m.Opcje->buttonOKClick();
        return m.Opcje->result() == QDialog::Accepted && m.OtworzQuery();
    }
};

QString Kwota(db::DataSet* s, const char* pole)
{
    if (s->IsEmpty())
        return QStringLiteral("-");
    const db::Field& f = s->FieldByName(QLatin1String(pole));
    return f.IsNull() ? QStringLiteral("null") : QString::number(f.AsFloat(), 'f', 2);
}

// Every record of a list under the current master: its key (and name) with its left and right sums.
QStringList Wiersze(db::DataSet* lista, db::DataSet* sumyL, db::DataSet* sumyP, const QStringList& pola)
{
    QStringList w;
    for (lista->First(); !lista->Eof(); lista->Next()) {
        QStringList k;
        for (const QString& p : pola)
            k << lista->FieldByName(p).AsString();
        const auto strona = [](db::DataSet* s) { return s->IsEmpty() ? QStringLiteral("-") : Kwota(s, "R1") + u'/' + Kwota(s, "R4"); };
        w << k.join(u' ') + QStringLiteral(" L ") + strona(sumyL) + QStringLiteral(" P ") + strona(sumyP);
    }
    lista->First();
    return w;
}

// All lists of all pages, walked as the print walks them.
QStringList Wszystko(TPorownajOkresyQVdtm& m)
{
    QStringList w;
    const QStringList par{QStringLiteral("DZIAL"), QStringLiteral("ROZDZIAL"), QStringLiteral("PAR"), QStringLiteral("PAR4")};
    for (m.ListaCzastek->First(); !m.ListaCzastek->Eof(); m.ListaCzastek->Next()) {
        w << QStringLiteral("# ") + m.ListaCzastek->FieldByName(QStringLiteral("NAZWA")).AsString();
        w << Wiersze(m.ListaJednostek_QV, m.SumyJednostekL_QV, m.SumyJednostekP_QV, {QStringLiteral("URZAD")});
        for (m.ListaParagrafow->First(); !m.ListaParagrafow->Eof(); m.ListaParagrafow->Next())
            w << Wiersze(m.ListaJednostek, m.SumyJednostekL, m.SumyJednostekP, par + QStringList{QStringLiteral("URZAD")});
        for (m.ListaParagrafow_DR->First(); !m.ListaParagrafow_DR->Eof(); m.ListaParagrafow_DR->Next())
            w << Wiersze(m.ListaJednostek_DR, m.SumyJednostekL_DR, m.SumyJednostekP_DR, par.mid(0, 2) + QStringList{QStringLiteral("URZAD")});
        w << Wiersze(m.ListaParagrafow_D, m.SumyParagrafowL_D, m.SumyParagrafowP_D, par.mid(0, 1));
    }
    return w;
}

class TestPartialComparison : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { UstawKatalogSzablonow(KatalogDanychProgramu() + QStringLiteral("/FRM")); }
    void cleanupTestCase() { UstawKatalogSzablonow(QString()); }
    void listyISumy_data() { testdb::addEngineRows(); }
    void listyISumy();
    void poczatkowy_data() { testdb::addEngineRows(); }
    void poczatkowy();
    void wybranyProgram_data() { testdb::addEngineRows(); }
    void wybranyProgram();
    void strony_data();
    void strony();
    void wydruk_data() { testdb::addEngineRows(); }
    void wydruk();
    void powiazanie();
    void bledy_data() { testdb::addEngineRows(); }
    void bledy();
};

void TestPartialComparison::listyISumy()
{
    QFETCH(QString, engine);
    TESTDB_SKIP_UNAVAILABLE(engine);
    Czastki z(engine);
    Modul mod;
    mod.Strony({0, 1, 2, 3});
    QVERIFY(mod.Otworz());
    TPorownajOkresyQVdtm& m = mod.m;
    // Every programme with a current partial report of the type in either period, by its name in
    // upper case in the Polish order.
    QCOMPARE(Wiersze(m.ListaCzastek, m.SumyCzastekL, m.SumyCzastekP, {QStringLiteral("NAZWA")}),
             (QStringList{QStringLiteral("Lipa L - P 12.00/11.00"), QStringLiteral("Łąka L 5.00/4.00 P -"),
                          QStringLiteral("Zorza L 127.30/57.35 P 300.00/150.25")}));
    // Each period's finest sums are read once for the whole print.
    QCOMPARE(m.OdczytySum(), 2);

    QVERIFY(m.ListaCzastek->Locate(QStringLiteral("NAZWA"), QStringLiteral("Zorza")));
    QCOMPARE(Wiersze(m.ListaParagrafow, m.SumyParagrafowL, m.SumyParagrafowP,
                     {QStringLiteral("DZIAL"), QStringLiteral("ROZDZIAL"), QStringLiteral("PAR"), QStringLiteral("PAR4")}),
             (QStringList{QStringLiteral("801 80101 075 0 L 100.30/50.35 P 300.00/150.25"), QStringLiteral("801 80101 083 0 L 20.00/0.00 P -"),
                          QStringLiteral("801 80104 092 1 L 7.00/7.00 P -")}));
    QCOMPARE(Wiersze(m.ListaParagrafow_D, m.SumyParagrafowL_D, m.SumyParagrafowP_D, {QStringLiteral("DZIAL")}),
             QStringList{QStringLiteral("801 L 127.30/57.35 P 300.00/150.25")});
    // The units by their newest name; in the per-section list once per name of the history.
    QCOMPARE(Wiersze(m.ListaJednostek_QV, m.SumyJednostekL_QV, m.SumyJednostekP_QV, {QStringLiteral("URZAD")}),
             (QStringList{QStringLiteral("Przedszkole nr 2 L 7.20/7.30 P -"), QStringLiteral("Szkoła nr 1 L 120.10/50.05 P 300.00/150.25")}));
    QVERIFY(m.ListaParagrafow_DR->Locate(QStringLiteral("ROZDZIAL"), QStringLiteral("80101")));
    QCOMPARE(Wiersze(m.ListaJednostek_DR, m.SumyJednostekL_DR, m.SumyJednostekP_DR, {QStringLiteral("URZAD")}),
             (QStringList{QStringLiteral("Przedszkole dawne L 0.20/0.30 P -"), QStringLiteral("Przedszkole nr 2 L 0.20/0.30 P -"),
                          QStringLiteral("Szkoła nr 1 L 120.10/50.05 P 300.00/150.25")}));
    QVERIFY(m.ListaParagrafow->Locate(QStringLiteral("PAR"), QStringLiteral("075")));
    QCOMPARE(Wiersze(m.ListaJednostek, m.SumyJednostekL, m.SumyJednostekP, {QStringLiteral("URZAD")}),
             (QStringList{QStringLiteral("Przedszkole nr 2 L 0.20/0.30 P -"), QStringLiteral("Szkoła nr 1 L 100.10/50.05 P 300.00/150.25")}));

    // "Ukryć pozycje zerowe?" is for the template only.
    const QStringList dane = Wszystko(m);
    m.ZamknijQuery();
    QVERIFY(!m.ListaCzastek->Active() && !m.ListaJednostek->Active() && !m.SumyCzastekL->Active());
    m.Opcje->UkryjZeroweCheckBox->setChecked(true);
    QVERIFY(mod.Otworz());
    QCOMPARE(Wszystko(m), dane);
    QVERIFY(dane.contains(QStringLiteral("756 L - P 12.00/11.00")));
    m.ZamknijQuery();

    // Expenditures read their own table.
    Modul wydatki(QStringLiteral("W"));
    wydatki.Strony({3});
    QVERIFY(wydatki.Otworz());
    QCOMPARE(Wiersze(wydatki.m.ListaCzastek, wydatki.m.SumyCzastekL, wydatki.m.SumyCzastekP, {QStringLiteral("NAZWA")}),
             QStringList{QStringLiteral("Zorza L 1000.00/1000.00 P -")});
}

// The left list's "initial" row has no year and no period: nothing on the left, the right side
// in full, and the programmes valid in the right period offered.
void TestPartialComparison::poczatkowy()
{
    QFETCH(QString, engine);
    TESTDB_SKIP_UNAVAILABLE(engine);
    Czastki z(engine);
    Modul mod;
    mod.m.UstawOkresy({QString(), QStringLiteral("19"), QString(), QStringLiteral("2")});
    mod.m.Opcje->UstawOkresy(QString(), QString(), QStringLiteral("19"), QStringLiteral("2"));
    mod.Strony({3});
    QVERIFY(mod.Otworz());
    QCOMPARE(mod.m.Opcje->WyborCzastQuery->RecordCount(), 4);
    QCOMPARE(Wiersze(mod.m.ListaCzastek, mod.m.SumyCzastekL, mod.m.SumyCzastekP, {QStringLiteral("NAZWA")}),
             (QStringList{QStringLiteral("Lipa L - P 12.00/11.00"), QStringLiteral("Zorza L - P 300.00/150.25")}));
}

void TestPartialComparison::wybranyProgram()
{
    QFETCH(QString, engine);
    TESTDB_SKIP_UNAVAILABLE(engine);
    Czastki z(engine);
    // Valid only before both periods: not offered; valid in the right one only: offered.
    z.Program(5, QStringLiteral("Stary"), QStringLiteral("555"), QDate(2010, 1, 1), QDate(2018, 12, 31));
    z.Program(6, QStringLiteral("Od kwietnia"), QStringLiteral("666"), QDate(2019, 4, 1));
    Modul mod;
    mod.Strony({3});
    TPorownajOkresyCzastForm& o = *mod.m.Opcje;

    // No page: the warning, and the dialog stays.
    mod.Strony({});
    QVERIFY(o.FormShow());
    o.buttonOKClick();
    QCOMPARE(z.odp.texts().last(), QStringLiteral("Proszę zaznaczyć przynajmniej jedno zestawienie."));
    QCOMPARE(o.result(), int(QDialog::Rejected));

    QStringList lista;
    for (o.WyborCzastQuery->First(); !o.WyborCzastQuery->Eof(); o.WyborCzastQuery->Next())
        lista << o.WyborCzastQuery->FieldByName(QStringLiteral("NAZWA")).AsString();
    QCOMPARE(lista, (QStringList{"Bez sprawozdań", "Lipa", "Łąka", "Od kwietnia", "Zorza"}));
    QVERIFY(o.WyborCzastGrid->isEnabled());
    o.WyborCzastCheckBox->click();
    QVERIFY(!o.WyborCzastGrid->isEnabled());

    // One programme: only its lists.
    mod.Strony({3});
    QVERIFY(mod.Otworz(true, QStringLiteral("Łąka")));
    QCOMPARE(o.WybranaCzast, 2);
    QCOMPARE(Wiersze(mod.m.ListaCzastek, mod.m.SumyCzastekL, mod.m.SumyCzastekP, {QStringLiteral("NAZWA")}),
             QStringList{QStringLiteral("Łąka L 5.00/4.00 P -")});
    QCOMPARE(Wiersze(mod.m.ListaJednostek_QV, mod.m.SumyJednostekL_QV, mod.m.SumyJednostekP_QV, {QStringLiteral("URZAD")}),
             QStringList{QStringLiteral("Przedszkole nr 2 L 5.00/4.00 P -")});
    mod.m.ZamknijQuery();
    // Showing again resets the choice.
    QVERIFY(o.FormShow());
    QCOMPARE(o.WybranaCzast, -1);

    // Ticked with no programme valid in either period: nothing to choose, the dialog stays.
    z.Baza()->exec(QStringLiteral("DELETE FROM S_SPRCZAST"));
    o.setResult(QDialog::Rejected);
    o.WyborCzastCheckBox->setChecked(true);
    QVERIFY(o.FormShow());
    o.buttonOKClick();
    QCOMPARE(z.odp.texts().last(), QStringLiteral("Brak programów do wyboru w wybranych okresach."));
    QCOMPARE(o.result(), int(QDialog::Rejected));
}

void TestPartialComparison::strony_data()
{
    QTest::addColumn<QList<int>>("strony");
    QTest::addColumn<int>("stronazrazem");
    QTest::newRow("0 i 2") << QList<int>{0, 2} << 3;
    QTest::newRow("3") << QList<int>{3} << 4;
    QTest::newRow("wszystkie") << QList<int>{0, 1, 2, 3} << 4;
    QTest::newRow("żadna") << QList<int>{} << -1;
}

void TestPartialComparison::strony()
{
    QFETCH(QList<int>, strony);
    QFETCH(int, stronazrazem);
    // No database: the pages are the dialog's and the template's alone.
    TPorownajOkresyQVdtm m;
    QVERIFY(m.PorownanieCzastek.loadTemplate(KatalogDanychProgramu() + QStringLiteral("/FRM/qv_PorownanieCzast.frf")));
    QCOMPARE(m.PorownanieCzastek.templ().pageCount(), 4);
    for (int i = 0; i < 4; ++i)
        m.Opcje->Strona(i)->setChecked(strony.contains(i));
    m.PorownanieCzastekBeginDoc();
    for (int i = 0; i < 4; ++i)
        QCOMPARE(m.PorownanieCzastek.templ().pages().at(size_t(i)).visible, strony.contains(i));
    QCOMPARE(m.PorownanieCzastekGetValue(QStringLiteral("StronaZRazem")).toInt(), stronazrazem);
}

void TestPartialComparison::wydruk()
{
    QFETCH(QString, engine);
    TESTDB_SKIP_UNAVAILABLE(engine);
    Czastki z(engine);
    Modul mod;
    TPorownajOkresyQVdtm& m = mod.m;
    QStringList zapytane;
    m.UstawObslugeZmiennych([&](const QString& n) -> QVariant {
        zapytane << n;
        if (n == QLatin1String("LOkres"))
            return QStringLiteral("I kwartał 2019");
        if (n == QLatin1String("ROkres"))
            return QStringLiteral("II kwartał 2019");
        return {};
    });
    QString tekst;
    int opcji = 0;
    m.PokazOpcje = [&](TPorownajOkresyCzastForm& o) {
        ++opcji;
        o.WyborCzastCheckBox->setChecked(false);
        mod.Strony({0, 3});
        o.buttonOKClick();
        return o.result() == QDialog::Accepted;
    };
    m.PokazPodglad = [&](report::Report& r) { tekst = testpdf::TekstPdf(r); };
    m.PodgladWydrukuCzastkowych();
    QCOMPARE(opcji, 1);
    QVERIFY2(tekst.contains(QStringLiteral("ZESTAWIENIE ANALITYCZNO-PORÓWNAWCZE SPRAWOZDAŃ CZĄSTKOWYCH")), qPrintable(tekst));
    QVERIFY(tekst.contains(QStringLiteral("DOCHODY BUDŻETOWE (Rb-27S)")));
    QVERIFY(tekst.contains(QStringLiteral("Sumarycznie wg paragrafów: okres I kwartał 2019 wobec okresu II kwartał 2019")));
    QVERIFY2(tekst.contains(QStringLiteral("Jednostki (bez podziałki")), qPrintable(tekst));
    // Exactly the chosen pages.
    QVERIFY(!tekst.contains(QStringLiteral("wg rozdziałów")));
    QVERIFY(!tekst.contains(QStringLiteral("wg działów")));
    QVERIFY(tekst.contains(QStringLiteral("Program: Zorza (rachunek PL 111) 127,30 57,35 300,00 150,25 92,90")));
    QVERIFY(tekst.contains(QStringLiteral("801 80101 0750 100,30 50,35 300,00 150,25 99,90")));
    QVERIFY(tekst.contains(QStringLiteral("Szkoła nr 1 120,10 50,05 300,00 150,25 100,20")));
    QVERIFY(tekst.contains(QStringLiteral("Program: Łąka (rachunek PL 222) 5,00 4,00")));
    // The closing line once, on the last chosen page.
    QCOMPARE(tekst.count(QStringLiteral("Zestawienie sporządzono")), 1);
    QVERIFY(zapytane.contains(QStringLiteral("LOkres")));
    // Everything closed after the preview.
    QVERIFY(!m.ListaCzastek->Active() && !m.ListaJednostek_QV->Active() && !m.rxqrQVDop->Active());

    // Hidden zero rows: Lipa's § 0310 goes, its § 0340 stays.
    m.Opcje->UkryjZeroweCheckBox->setChecked(true);
    m.PodgladWydrukuCzastkowych();
    QVERIFY2(!tekst.contains(QStringLiteral("756 75615 0310")), qPrintable(tekst));
    QVERIFY(tekst.contains(QStringLiteral("756 75615 0340 12,00 11,00")));

    // The section and chapter pages, with the renamed unit once per name on the section page.
    m.Opcje->UkryjZeroweCheckBox->setChecked(false);
    m.PokazOpcje = [&](TPorownajOkresyCzastForm& o) {
        mod.Strony({1, 2});
        o.buttonOKClick();
        return o.result() == QDialog::Accepted;
    };
    m.PodgladWydrukuCzastkowych();
    QVERIFY2(tekst.contains(QStringLiteral("Sumarycznie wg rozdziałów: okres I kwartał 2019")), qPrintable(tekst));
    QVERIFY(tekst.contains(QStringLiteral("Sumarycznie wg działów")));
    QVERIFY(!tekst.contains(QStringLiteral("wg paragrafów")));
    QVERIFY(!tekst.contains(QStringLiteral("bez podziałki")));
    QVERIFY(tekst.contains(QStringLiteral("801 80101 120,30 50,35 300,00 150,25 99,90")));
    QVERIFY(tekst.contains(QStringLiteral("Przedszkole dawne 0,20 0,30 -0,30")));
    QVERIFY(tekst.contains(QStringLiteral("801 127,30 57,35 300,00 150,25 92,90")));
    QCOMPARE(tekst.count(QStringLiteral("Zestawienie sporządzono")), 1);

    // Cancelled: nothing prints.
    tekst.clear();
    m.PokazOpcje = [](TPorownajOkresyCzastForm&) { return false; };
    m.PodgladWydrukuCzastkowych();
    QVERIFY(tekst.isEmpty());
}

// A list that cannot be read stops the print before anything is shown, and leaves nothing open.
void TestPartialComparison::bledy()
{
    QFETCH(QString, engine);
    TESTDB_SKIP_UNAVAILABLE(engine);
    Czastki z(engine);
    Modul mod;
    TPorownajOkresyQVdtm& m = mod.m;
    int opcji = 0, podgladow = 0;
    m.PokazOpcje = [&](TPorownajOkresyCzastForm& o) {
        ++opcji;
        mod.Strony({0, 3});
        o.WyborCzastCheckBox->setChecked(false);
        o.buttonOKClick();
        return o.result() == QDialog::Accepted;
    };
    m.PokazPodglad = [&](report::Report&) { ++podgladow; };

    // The unit details cannot be read: reported, nothing shown, all closed.
    z.Baza()->exec(QStringLiteral("DROP TABLE QVDOP"));
    z.odp.clear();
    m.PodgladWydrukuCzastkowych();
    QCOMPARE(opcji, 1);
    QCOMPARE(podgladow, 0);
    QVERIFY2(z.odp.texts().join(u'|').contains(QStringLiteral("rxqrQVDop")), qPrintable(z.odp.texts().join(u'|')));
    QVERIFY(!m.ListaCzastek->Active() && !m.ListaParagrafow->Active() && !m.SumyCzastekL->Active());

    // The programme list cannot be opened: the dialog is not shown and nothing prints.
    z.Baza()->exec(QStringLiteral("DROP TABLE S_SPRCZAST"));
    z.odp.clear();
    m.PodgladWydrukuCzastkowych();
    QCOMPARE(opcji, 1);
    QCOMPARE(podgladow, 0);
    QVERIFY2(z.odp.texts().join(u'|').contains(QStringLiteral("WyborCzastQuery")), qPrintable(z.odp.texts().join(u'|')));
}

// The linked table follows its master record by record, also where a master's records were
// added apart from one another, and shows nothing on a master record without any.
void TestPartialComparison::powiazanie()
{
    db::MemTable master;
    master.AddField(QStringLiteral("K"), db::FieldType::Integer);
    master.CreateTable();
    QList<quint64> id;
    for (int k = 1; k <= 3; ++k) {
        master.Append();
        master.FieldByName(QStringLiteral("K")).SetAsInteger(k);
        master.Post();
        id << master.GetBookmark().id;
    }
    TZbiorWgKlucza t(QStringLiteral("T"));
    t.AddField(QStringLiteral("W"), db::FieldType::String, 5);
    t.Otworz();
    // Master 1: a, b together; master 3: c, then d after master 1's e.
    const QList<std::pair<int, const char*>> wiersze{{0, "a"}, {0, "b"}, {2, "c"}, {0, "e"}, {2, "d"}};
    for (const auto& [m, w] : wiersze)
        t.DodajWiersz(t.NowyWiersz({QString::fromLatin1(w)}), id.at(m));
    t.Powiaz(&master, {QStringLiteral("K")});
    const auto widok = [&] {
        QStringList w;
        for (t.First(); !t.Eof(); t.Next())
            w << t.FieldByName(QStringLiteral("W")).AsString();
        return w.join(u',');
    };
    QStringList wyniki;
    for (master.First(); !master.Eof(); master.Next())
        wyniki << widok();
    QCOMPARE(wyniki, (QStringList{QStringLiteral("a,b,e"), QString(), QStringLiteral("c,d")}));
    t.Zamknij();
    QVERIFY(!t.Active());
}

} // namespace porownanieczastektest

using porownanieczastektest::TestPartialComparison;

TERAVO_TEST_MAIN(TestPartialComparison, Widgets);

#include "tst_partial_comparison.moc"
