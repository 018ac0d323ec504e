// The balance sheets' printouts and workbooks: the print lines pairing assets with liabilities,
// the template of each print item, the shipped templates rendered over a unit and a combined sheet,
// the rounded print, the template editor's switch, and the XLSX sheets (alone, of every unit, of a
// group with its members).

#include "TestMain.h"
#include "BilansTestowy.h"
#include "OknaTestowe.h"
#include "ScriptedFileChooser.h"
#include "ScriptedResponder.h"
#include "TekstPdf.h"
#include "WydrukTestowy.h"

#include "reports/balance/sheet/InpBilJQV.h"
#include "reports/balance/sheet/RejestracjaBilansuJednostkowego.h"
#include "reports/balance/sheet/dmSprLaczneQV.h"
#include "reports/balance/sheet/dmSprawQV_Bil.h"

#include "framework/printing/SzablonyWydrukow.h"
#include "framework/printing/dmDrukQV.h"

#include "core/data/FQutilsSprawozdania.h"
#include "core/services/WyborAdresata.h"

#include "platform/db/datasets/MemTable.h"
#include "platform/report/Report.h"
#include "platform/ui/DataGrid.h"

#include <QAction>
#include <QComboBox>
#include <QJsonArray>
#include <QJsonObject>
#include <QMouseEvent>
#include <QLabel>
#include <QRegularExpression>
#include <QSqlQuery>
#include <QToolButton>
#include <QTest>

#include <cmath>

namespace bilanswydruktest {

using namespace bilanstest;

// A print source of n rows named prefix1 … prefixn.
void Strona(db::MemTable& t, const QString& przedrostek, int n)
{
    t.AddField(QStringLiteral("IDSPRAW"), db::FieldType::Integer);
    t.AddField(QStringLiteral("ID_BILPOZ"), db::FieldType::Integer);
    t.AddField(QStringLiteral("NAZWA"), db::FieldType::String, 252);
    t.AddField(QStringLiteral("SPOCZ"), db::FieldType::Float);
    t.AddField(QStringLiteral("SKON"), db::FieldType::Float);
    t.AddField(QStringLiteral("KOLEJ"), db::FieldType::Integer);
    t.AddField(QStringLiteral("PARENT"), db::FieldType::Integer);
    t.AddField(QStringLiteral("FLAG"), db::FieldType::String, 2);
    t.CreateTable();
    for (int i = 1; i <= n; ++i)
        wydruktest::Dodaj(t, {{"IDSPRAW", 7}, {"ID_BILPOZ", i}, {"NAZWA", przedrostek + QString::number(i)}, {"SKON", i * 1.5},
                              {"KOLEJ", i * 10}, {"FLAG", "G"}});
}

// The print lines, "asset|liability" by name.
QStringList Linie(db::MemTable& wydruk)
{
    QStringList w;
    for (wydruk.First(); !wydruk.Eof(); wydruk.Next())
        w << wydruk.FieldByName(QStringLiteral("NAZWA_A")).AsString() + u'|' + wydruk.FieldByName(QStringLiteral("NAZWA_P")).AsString();
    return w;
}

// The workbook's rows as "cell|cell", numbers in their shortest form.
QStringList Wiersze(const QJsonArray& arkusz)
{
    QStringList w;
    for (const QJsonValue& v : arkusz)
        w << oknatest::TekstyWiersza(v.toArray()).join(u'|');
    return w;
}

class TestBalancePrint : public QObject {
    Q_OBJECT

    std::unique_ptr<StanowiskoBilansu> m_st;
    Pozycjonowanie m_poz;
    QStringList m_edytor;   // the templates the editor was opened on (their titles)

    magazyn::Stanowisko& s() { return m_st->okno->s; }
    ScriptedResponder& odp() { return m_st->okno->odp; }
    int Poz(const char* klucz) const { return m_poz(kRok, klucz); }

    bool WOknie(const std::function<void(TFrmInpBilJQV*)>& akcja, const QString& typ = QStringLiteral("BILJ"))
    {
        return oknatest::WOknie<TFrmInpBilJQV>(akcja, [typ] { OtworzInpBilJ(false, typ, 0); });
    }

    // The unit's open sheet of 2024: assets 1 499,50 on A.II.Inne5 (the sums computed), the fund
    // 250,25, and a remark of layout C.
    int ArkuszJednostki()
    {
        const int id = Arkusz(s(), kIdQv, kRok, 0);
        Wiersz(s(), id, kIdQv, kRok, Poz("A.II.Inne5"), 1000, 1499.50);
        Wiersz(s(), id, kIdQv, kRok, Poz("P.A"), 0, 250.25);
        Wiersz(s(), id, kIdQv, kRok, Poz("SumaA"), 1000, 1499.50);
        Wiersz(s(), id, kIdQv, kRok, Poz("SumaP"), 0, 250.25);
        testdb::insertRow(s().Baza(), QStringLiteral("QVUWAGI"), {"IDSPRAW", "ID_QV", "ID_VEK", "IDU", "UWAGIA7", "UWAGIF7", "TYPSPR"},
                          {id, kIdQv, kIdVek, 1, QStringLiteral("odpis należności"), 12.5, QStringLiteral("BILJ")});
        return id;
    }

    // Prints with `akcja` in the window, closing the preview; whether a preview showed.
    static bool Drukuj(TFrmInpBilJQV* f, const std::function<void()>& akcja)
    {
        QString podglad;
        oknatest::ZamknijNastepneOkno(f, &podglad);
        akcja();
        return !podglad.isEmpty();
    }

private slots:
    void initTestCase()
    {
        ZarejestrujBilansJednostkowy();
        wydruktest::UzyjSzablonowProgramu();
        m_st = std::make_unique<StanowiskoBilansu>(QStringLiteral("BILJ"));
        m_poz = m_st->poz;
        UstawOtwieranieEdytoraSzablonuBilansu([this](report::Report& r) { m_edytor << r.templ().title(); });
    }
    void cleanupTestCase()
    {
        UstawOtwieranieEdytoraSzablonuBilansu(nullptr);
        m_st.reset();
        UstawKatalogSzablonow(QString());
    }
    void init()
    {
        m_st->Wyczysc(kIdQv);
        UstawWyborAdresata([] { return 1; });
        m_edytor.clear();
    }

    // The i-th asset beside the i-th liability, one blank line, both closing totals on the last.
    void pairing_data()
    {
        QTest::addColumn<int>("aktywa");
        QTest::addColumn<int>("pasywa");
        QTest::addColumn<QStringList>("linie");
        QTest::newRow("10 and 7") << 10 << 7
                                  << QStringList{"A1|P1", "A2|P2", "A3|P3", "A4|P4", "A5|P5", "A6|P6", "A7|", "A8|", "A9|", "|",
                                                 "A10|P7"};
        QTest::newRow("7 and 10") << 7 << 10
                                  << QStringList{"A1|P1", "A2|P2", "A3|P3", "A4|P4", "A5|P5", "A6|P6", "|P7", "|P8", "|P9", "|",
                                                 "A7|P10"};
        QTest::newRow("no liabilities") << 3 << 0 << QStringList{"A1|", "A2|", "|", "A3|"};
        QTest::newRow("no assets") << 0 << 2 << QStringList{"|P1", "|", "|P2"};
        QTest::newRow("nothing") << 0 << 0 << QStringList{"|", "|"};
    }
    void pairing()
    {
        QFETCH(int, aktywa);
        QFETCH(int, pasywa);
        QFETCH(QStringList, linie);
        db::MemTable a, p;
        Strona(a, QStringLiteral("A"), aktywa);
        Strona(p, QStringLiteral("P"), pasywa);
        QVERIFY(UtworzModulWydrukow());
        struct Zwolnij {
            ~Zwolnij() { ZwolnijModulWydrukow(); }
        } zwolnij;
        db::MemTable& wydruk = *dtmDrukQV->frBil;
        TFrmInpBilJQV::ParujStrony(a, p, wydruk);
        QCOMPARE(Linie(wydruk), linie);
        // The totals line carries the amounts and the version of its rows.
        wydruk.Last();
        if (aktywa > 0) {
            QCOMPARE(wydruk.FieldByName(QStringLiteral("SKON_A")).AsFloat(), aktywa * 1.5);
            QCOMPARE(wydruk.FieldByName(QStringLiteral("FLAG")).AsString(), QStringLiteral("G"));
        }
        if (pasywa > 0)
            QCOMPARE(wydruk.FieldByName(QStringLiteral("KOLEJ_P")).AsInteger(), pasywa * 10);
        if (aktywa + pasywa > 0)
            QCOMPARE(wydruk.FieldByName(QStringLiteral("IDSPRAW")).AsInteger(), 7);
    }

    // Every print name mapped for every period from 2003, as a fresh database maps it, names a
    // shipped template that loads; the sheets of 2003 to 2007 print their dated files.
    void everyPeriodHasItsTemplate_data() { testdb::addEngineRows(); }
    void everyPeriodHasItsTemplate()
    {
        QFETCH(QString, engine);
        TESTDB_SKIP_UNAVAILABLE(engine);
        QStringList nazwy;
        for (int tryb : {0, 1})
            for (bool zData : {false, true})
                for (bool epodpis : {false, true})
                    nazwy << TFrmInpBilJQV::NazwaSzablonu(tryb, zData, epodpis);
        wydruktest::SprawdzSzablonyOkresow(engine, nazwy, {"frSprBILJ_06a.frf", "frSprBILJ_ZL_06a.frf"}, 2003);
    }

    // The button, each menu item and the e-signature action load their files; a missing file is
    // told and prints nothing; no addressee, or no precision, prints nothing and leaves the grids'
    // rows where they were.
    void templateChoice()
    {
        ArkuszJednostki();
        QStringList pliki;
        QList<bool> podglady;
        QString brak, bezDokladnosci;
        bool bezAdresata = true, bezPliku = true, bezPrecyzji = true;
        int wiersz = 0;
        QVERIFY(WOknie([&](TFrmInpBilJQV* f) {
            const auto drukuj = [&](const std::function<void()>& akcja) {
                podglady << Drukuj(f, akcja);
                pliki << f->WczytanySzablon;
            };
            drukuj([f] { f->BtnViewClick(); });
            for (QAction* a : {f->Drukujzaokrglajcdopenychzotych1, f->Drukujzaokrglajcdotysicyzotych1, f->drukujzdata, f->drukujzdata1,
                               f->drukujzdata2, f->ActionPodpis})
                drukuj([a] { a->trigger(); });

            f->mtbAktywa->SetRecNo(3);
            UstawWyborAdresata([] { return 2; });
            bezAdresata = Drukuj(f, [f] { f->BtnViewClick(); });
            wiersz = f->mtbAktywa->RecNo();
            UstawWyborAdresata([] { return 1; });

            UstawKatalogSzablonow(m_st->okno->folder.path());
            odp().clear();
            bezPliku = Drukuj(f, [f] { f->BtnViewClick(); });
            brak = odp().texts().join(u'\n');
            wydruktest::UzyjSzablonowProgramu();

            odp().clear();
            f->cbxFlag->setCurrentIndex(-1);
            bezPrecyzji = Drukuj(f, [f] { f->BtnViewClick(); });
            bezDokladnosci = odp().texts().join(u'\n');
            f->cbxFlag->setCurrentIndex(0);
        }));
        QCOMPARE(pliki, (QStringList{"frSprBILJ.frf", "frSprBILJ_ZL.frf", "frSprBILJ_ZL.frf", "frSprBILJa.frf", "frSprBILJ_ZLa.frf",
                                     "frSprBILJ_ZLa.frf", "frSprBILJ_epodpis.frf"}));
        QCOMPARE(podglady, QList<bool>(7, true));
        QVERIFY(!bezAdresata);
        QCOMPARE(wiersz, 3);
        QVERIFY(!bezPliku);
        QVERIFY2(brak.contains(QStringLiteral("Brak pliku definiującego wydruk sprawozdania")), qPrintable(brak));
        QVERIFY(!bezPrecyzji);
        QVERIFY2(bezDokladnosci.contains(QStringLiteral("Proszę określić dokładność")), qPrintable(bezDokladnosci));
    }

    // The dated print of a sheet of 2007 loads the dated file of that year.
    void datedPrint2007()
    {
        const QString rok = QStringLiteral("07");
        if (s().Ile(QStringLiteral("SELECT COUNT(*) FROM QVBILPOZ WHERE ROK = ?"), {rok}) == 0) {
            int a = 0, p = 0;
            for (const Pozycja& poz : Pozycje()) {
                const QString klucz = QString::fromLatin1(poz.klucz);
                if (klucz == QLatin1String("A.RMO") || klucz == QLatin1String("SumaA"))
                    a = WstawPozycje(s().Baza(), poz, rok, 0);
                if (klucz == QLatin1String("P.B.RMO") || klucz == QLatin1String("SumaP"))
                    p = WstawPozycje(s().Baza(), poz, rok, 0);
            }
            QVERIFY(a > 0 && p > 0);
            for (int id : {kIdQv, kGrupa})
                s().DodajJednostke(id, rok, QStringLiteral("4"), id == kGrupa ? QStringLiteral("G") : QStringLiteral("J"));
        }
        rbz::UstawOkres(s(), QStringLiteral("4"), rok);
        Arkusz(s(), kIdQv, rok, 0);
        QStringList pliki;
        QVERIFY(WOknie([&](TFrmInpBilJQV* f) {
            for (QAction* a : {f->drukujzdata, f->drukujzdata2}) {
                QVERIFY(Drukuj(f, [a] { a->trigger(); }));
                pliki << f->WczytanySzablon;
            }
        }));
        rbz::UstawOkres(s(), QStringLiteral("4"), kRok);
        QCOMPARE(pliki, (QStringList{"frSprBILJ_06a.frf", "frSprBILJ_ZL_06a.frf"}));
    }

    // A unit sheet prints the unit, each asset beside a liability, both totals, the remarks of its
    // year's layout and the footer, and no member page; the thousands print rounds 1 499,50 to 2
    // and the window keeps its own precision.
    void unitPrintout()
    {
        ArkuszJednostki();
        QString grosze, tysiace;
        int dokladnosc = -1;
        QVERIFY(WOknie([&](TFrmInpBilJQV* f) {
            QVERIFY(Drukuj(f, [f] { f->BtnViewClick(); }));
            grosze = testpdf::TekstPdf(f->frReport1());
            QVERIFY(Drukuj(f, [f] { f->Drukujzaokrglajcdotysicyzotych1->trigger(); }));
            tysiace = testpdf::TekstPdf(f->frReport1());
            dokladnosc = f->Dokladnosc();
        }));
        wydruktest::SprawdzTekst(grosze, {"BILANS", "AKTYWA", "PASYWA", "Stan na koniec roku",
                                          "7. Odpisy aktualizujące należności", "odpis należności", "12,50", "Bilans jednostki budżetowej"},
                                 {"Jednostki objęte bilansem łącznym", "ŁĄCZNY", "Zbiory biblioteczne"});
        const QStringList linie = grosze.split(u'\n');
        const auto linia = [&linie](const QString& a, const QString& b) {
            for (const QString& l : linie)
                if (l.contains(a) && l.contains(b))
                    return true;
            return false;
        };
        QVERIFY2(linia(QStringLiteral("A. Aktywa trwałe"), QStringLiteral("A. Fundusz")), qPrintable(grosze));
        QVERIFY2(linia(QStringLiteral("Suma aktywów"), QStringLiteral("Suma pasywów")), qPrintable(grosze));
        QVERIFY2(linia(QStringLiteral("1 499,50"), QStringLiteral("B. Zobowiązania")), qPrintable(grosze));
        QVERIFY2(linia(QStringLiteral("Suma aktywów 1 000,00 1 499,50"), QStringLiteral("Suma pasywów 0,00 250,25")), qPrintable(grosze));
        QVERIFY2(!tysiace.contains(QStringLiteral("1 499")) && !tysiace.contains(QStringLiteral("1 500")), qPrintable(tysiace));
        const QStringList liniaTysiecy = tysiace.split(u'\n').filter(QStringLiteral("Suma aktywów"));
        QVERIFY2(!liniaTysiecy.isEmpty() && liniaTysiecy.first().contains(QStringLiteral("Suma aktywów 1 2 ")), qPrintable(tysiace));
        QCOMPARE(dokladnosc, 0);
    }

    // A combined sheet prints its members with their states on a page of its own, and its footers
    // name the combined sheet.
    void combinedPrintout()
    {
        m_st->Wyczysc(kGrupa);
        for (int id : {kIdQv, kInnaJednostka, kBezPoprzedniego})
            DodajCzlonka(s(), id);
        const int otwarty = Arkusz(s(), kIdQv, kRok, 0);
        Wiersz(s(), otwarty, kIdQv, kRok, Poz("A.RMO"), 0, 1);
        const int zatwierdzony = Arkusz(s(), kInnaJednostka, kRok, 0, true, QStringLiteral("BILJ"), QDate(2025, 2, 1));
        Wiersz(s(), zatwierdzony, kInnaJednostka, kRok, Poz("A.RMO"), 0, 2);
        Arkusz(s(), kGrupa, kRok, 0, true, QStringLiteral("BILL"));
        QString tekst;
        QVERIFY(WOknie([&](TFrmInpBilJQV* f) {
            QVERIFY(Drukuj(f, [f] { f->BtnViewClick(); }));
            tekst = testpdf::TekstPdf(f->frReport1());
        }, QStringLiteral("BILL")));
        BilansLacznyDoPrzeliczenia = false;
        wydruktest::SprawdzTekst(tekst, {"BILANS ŁĄCZNY", "Jednostki objęte bilansem łącznym", "Zatwierdzone", "Otwarte", "Brak"},
                                 {"Bilans jednostki budżetowej"});
        QCOMPARE(tekst.count(QStringLiteral("Bilans łączny")), 2);
    }

    // A sheet of the import buffer prints its rows from the buffer (not another slice's sheet), and
    // it offers no "Przelicz".
    void bufferedPrint()
    {
        db::Connection* bufor = s().Bufor({QStringLiteral("BUF_QVSPRAWOZD"), QStringLiteral("BUF_QVBILJ"), QStringLiteral("BUF_QVBILPOZ"),
                                           QStringLiteral("BUF_QVUWAGI"), QStringLiteral("BUF_QVBLEDY")});
        for (const char* t : {"BUF_QVSPRAWOZD", "BUF_QVBILJ", "BUF_QVBILPOZ", "BUF_QVUWAGI", "BUF_QVBLEDY"})
            bufor->exec(QStringLiteral("DELETE FROM %1").arg(QLatin1String(t)));
        const QStringList kolumny{"ID_BILPOZ", "ID_VEK", "ID_QV", "ROK", "OKRES", "OKRES2", "TYP", "NAZWA", "WIDOCZNE", "KOLEJ", "PARENT",
                                  "TYPSPR", "DPOCZ", "DKON", "STATUS", "ID_S_BILPOZ"};
        // Slice 2 holds the positions (their ids are unique in the buffer); each slice its sheet.
        QSqlQuery pozycje = s().Baza()->exec(QStringLiteral("SELECT %1 FROM QVBILPOZ WHERE ROK = ?").arg(kolumny.join(u',')), {kRok});
        while (pozycje.next()) {
            QVariantList w;
            for (int i = 0; i < kolumny.size(); ++i)
                w << pozycje.value(i);
            bufor->exec(QStringLiteral("INSERT INTO BUF_QVBILPOZ (%1, BUF_ID) VALUES (%2 2)")
                            .arg(kolumny.join(u','), QStringLiteral("?, ").repeated(kolumny.size())),
                        w);
        }
        for (int buf : {1, 2}) {
            bufor->exec(QStringLiteral("INSERT INTO BUF_QVSPRAWOZD (IDSPRAW, ID_QV, ID_VEK, ROK, OKRES, OKRES2, TYPSPR, PODTYP, CZAST, "
                                       "WERSJA, BUF_ID) VALUES (?, ?, ?, ?, '4', 0, 'BILJ', 0, 0, 0, ?)"),
                        {899 + buf, kIdQv, kIdVek, kRok, buf});
            for (const auto& [klucz, kwota] : {std::pair{"A.RMO", 11.0 * buf}, {"SumaA", 11.0 * buf}})
                testdb::insertRow(bufor, QStringLiteral("BUF_QVBILJ"), {"BUF_ID", "IDSPRAW", "ID_QV", "ID_VEK", "ROK", "ID_BILPOZ", "SKON", "FLAG"},
                                  {buf, 899 + buf, kIdQv, kIdVek, kRok, Poz(klucz), kwota, QStringLiteral("G")});
        }
        QString tekst;
        bool przelicz = true;
        QVERIFY(oknatest::WOknie<TFrmInpBilJQV>(
            [&](TFrmInpBilJQV* f) {
                przelicz = f->btnPrzelicz->isVisible();
                QVERIFY(Drukuj(f, [f] { f->BtnViewClick(); }));
                tekst = testpdf::TekstPdf(f->frReport1());
            },
            [] { OtworzInpBilJ(true, QStringLiteral("BILJ"), 2); }));
        QVERIFY(!przelicz);
        const QStringList linia = tekst.split(u'\n').filter(QStringLiteral("Suma aktywów"));
        QVERIFY2(linia.size() == 1 && linia.first().contains(QStringLiteral("22,00")) && !linia.first().contains(QStringLiteral("11,00")),
                 qPrintable(tekst));
        QVERIFY2(tekst.count(QStringLiteral("IV. Rozliczenia międzyokresowe")) == 1, qPrintable(tekst));
    }

    // The third double click on the picture opens the editor on the loaded template, and every
    // later print opens it first; two do nothing.
    void editorSwitch()
    {
        ArkuszJednostki();
        QStringList poDwoch, poTrzecim, poWydruku;
        QVERIFY(WOknie([&](TFrmInpBilJQV* f) {
            QVERIFY(Drukuj(f, [f] { f->BtnViewClick(); }));
            const auto dwuklik = [f] { QTest::mouseDClick(f->Image1, Qt::LeftButton); };
            dwuklik();
            dwuklik();
            poDwoch = m_edytor;
            dwuklik();
            poTrzecim = m_edytor;
            QVERIFY(Drukuj(f, [f] { f->ActionPodpis->trigger(); }));
            poWydruku = m_edytor;
        }));
        QCOMPARE(poDwoch, QStringList{});
        QCOMPARE(poTrzecim, QStringList{QStringLiteral("Bilans jednostki budżetowej")});
        QCOMPARE(poWydruku, (QStringList{"Bilans jednostki budżetowej", "Bilans jednostki budżetowej (podpisany elektronicznie)"}));
    }

    // The sheet shown in thousands: the head rows, both grids as shown without "U" and one empty row
    // between them, the seven remark items of the 2012 layout with their amounts as numbers, then
    // "Inne uwagi"; named the type, the year and the unit.
    void xlsxSheet()
    {
        if (!openpyxl::available())
            QSKIP("openpyxl not available");
        ArkuszJednostki();
        const QString plik = m_st->okno->folder.filePath(QStringLiteral("bilans.xlsx"));
        ScriptedFileChooser pliki({plik});
        QVERIFY(WOknie([&](TFrmInpBilJQV* f) {
            f->ModulBil->MemUwagi->Edit();
            f->ModulBil->MemUwagi->FieldByName(QStringLiteral("UWAGIM1")).SetAsString(QStringLiteral("Uwaga końcowa"));
            f->ModulBil->MemUwagi->Post();
            f->cbxFlag->setCurrentIndex(2);
            f->cbxFlagChange();
            f->Eksportdoxlsx1Click();
        }));
        QCOMPARE(pliki.count(), 1);
        QVERIFY(oknatest::PotwierdzonoZapis(odp(), plik));
        QVERIFY2(pliki.asked().constFirst().sciezka.endsWith(QStringLiteral("BILJ24") + QString::number(kIdQv) + QStringLiteral(".xlsx")),
                 qPrintable(pliki.asked().constFirst().sciezka));
        const QJsonObject arkusze = oknatest::Arkusze(plik);
        QCOMPARE(arkusze.keys().size(), 1);
        const QStringList w = Wiersze(arkusze.begin().value().toArray());
        // The head's values in column C, after one empty cell.
        for (int i = 0; i < 5; ++i)
            QCOMPARE(oknatest::KomorkiWiersza(arkusze.begin().value().toArray().at(i).toArray()).size(), 3);
        QCOMPARE(w.mid(0, 5), (QStringList{"Rok|2024", "Okres |IV kwartał", "Dokładność|w tysiącach złotych",
                                           "Wersja sprawozdania |0 - sprawozdanie pierwotne", "Data sprawozdania |2011-04-10"}));
        QCOMPARE(w.at(5), QStringLiteral("Aktywa|Stan na początek roku|Stan na koniec roku"));
        QVERIFY2(w.contains(QStringLiteral("Inne|1|2")), qPrintable(w.join(u'\n')));
        QVERIFY2(w.contains(QStringLiteral("Suma aktywów|1|2")), qPrintable(w.join(u'\n')));
        const int pasywa = int(w.indexOf(QStringLiteral("Pasywa|Stan na początek roku|Stan na koniec roku")));
        QVERIFY2(pasywa > 6 && w.at(pasywa - 1).isEmpty(), qPrintable(w.join(u'\n')));
        const int uwagi = int(w.indexOf(QStringLiteral("UWAGI")));
        QVERIFY2(uwagi > pasywa, qPrintable(w.join(u'\n')));
        QCOMPARE(w.at(uwagi + 1), QStringLiteral("1. Umorzenie wartości niematerialnych i prawnych"));
        QCOMPARE(w.at(uwagi + 7), QStringLiteral("7. Odpisy aktualizujące należności|odpis należności|12.5"));
        QCOMPARE(w.at(uwagi + 8), QStringLiteral("Inne uwagi|Uwaga końcowa"));
        for (const QString& r : w)
            QVERIFY2(!r.split(u'|').contains(QStringLiteral("U")), qPrintable(r));
    }

    // "Eksport wszystkich sprawozdań" of a combined sheet: the group's sheet, then its members'.
    void xlsxGroup()
    {
        if (!openpyxl::available())
            QSKIP("openpyxl not available");
        m_st->Wyczysc(kGrupa);
        for (int id : {kIdQv, kInnaJednostka})
            DodajCzlonka(s(), id);
        const int a = Arkusz(s(), kIdQv, kRok, 0);
        Wiersz(s(), a, kIdQv, kRok, Poz("A.RMO"), 0, 1);
        const int b = Arkusz(s(), kInnaJednostka, kRok, 0);
        Wiersz(s(), b, kInnaJednostka, kRok, Poz("A.RMO"), 0, 2);
        Arkusz(s(), kGrupa, kRok, 0, true, QStringLiteral("BILL"));
        const QString plik = m_st->okno->folder.filePath(QStringLiteral("grupa.xlsx"));
        ScriptedFileChooser pliki({plik});
        BilansLacznyDoPrzeliczenia = true;
        QVERIFY(WOknie([&](TFrmInpBilJQV* f) { f->Eksportwszystkichsprawozda1Click(); }, QStringLiteral("BILL")));
        BilansLacznyDoPrzeliczenia = false;
        QVERIFY(oknatest::PotwierdzonoZapis(odp(), plik));
        const QJsonObject arkusze = oknatest::Arkusze(plik);
        QStringList nazwy = arkusze.keys();
        QCOMPARE(nazwy.size(), 3);
        for (int id : {kGrupa, kIdQv, kInnaJednostka})
            QVERIFY2(!nazwy.filter(QRegularExpression(QStringLiteral("^%1 ").arg(id))).isEmpty(), qPrintable(nazwy.join(u',')));
        const QString grupa = nazwy.filter(QRegularExpression(QStringLiteral("^%1 ").arg(kGrupa))).constFirst();
        QVERIFY2(Wiersze(arkusze.value(grupa).toArray()).contains(QStringLiteral("IV. Rozliczenia międzyokresowe|0|3")),
                 qPrintable(Wiersze(arkusze.value(grupa).toArray()).join(u'\n')));
    }

    // "Eksport wszystkich sprawozdań" of a unit sheet: one sheet per unit of the period that has a
    // sheet (another unit's as stored), the amount typed just before saved first and in the sheet.
    // Last of the suite: a Firebird row leaves the workstation of its own engine behind.
    void xlsxAll_data() { testdb::addEngineRows(); }
    void xlsxAll()
    {
        QFETCH(QString, engine);
        TESTDB_SKIP_UNAVAILABLE(engine);
        if (!openpyxl::available())
            QSKIP("openpyxl not available");
        std::unique_ptr<magazyn::Stanowisko> inny;
        Pozycjonowanie poz;
        magazyn::Stanowisko* st = m_st->Silnik(engine, inny, poz, kIdQv);
        if (inny)
            for (const char* prawo : {"Modyfikacja", "Zamykanie sprawozdań", "Usuwanie sprawozdań"})
                st->Baza()->exec(QStringLiteral("INSERT INTO RIGHTS (UserID, Grupa, Opcja, Val1, Operator) VALUES ('U1', "
                                                "'Uprawnienia', ?, 'Tak', 'ADM')"),
                                 {QString::fromUtf8(prawo)});
        const int wlasny = Arkusz(*st, kIdQv, kRok, 0);
        Wiersz(*st, wlasny, kIdQv, kRok, poz(kRok, "A.RMO"), 0, 1);
        const int obcy = Arkusz(*st, kInnaJednostka, kRok, 0);
        Wiersz(*st, obcy, kInnaJednostka, kRok, poz(kRok, "A.RMO"), 0, 3.25);
        const QString plik = m_st->okno->folder.filePath(QStringLiteral("wszystkie.xlsx"));
        ScriptedFileChooser pliki({plik});
        int poWczytaniu = 0;
        QVERIFY(WOknie([&](TFrmInpBilJQV* f) {
            QVERIFY(f->mtbAktywa->Locate(QStringLiteral("ID_BILPOZ"), poz(kRok, "A.RMO")));
            f->mtbAktywa->Edit();
            f->mtbAktywa->FieldByName(QStringLiteral("SKON")).SetAsFloat(77.5);
            f->mtbAktywa->Post();
            f->Eksportwszystkichsprawozda1Click();
            f->mtbAktywa->Locate(QStringLiteral("ID_BILPOZ"), poz(kRok, "A.RMO"));
            poWczytaniu = int(std::llround(f->mtbAktywa->FieldByName(QStringLiteral("SKON")).AsFloat() * 100));
        }));
        QCOMPARE(poWczytaniu, 7750);
        QVERIFY(Zapisane(*st, wlasny).contains(QStringLiteral("%1/0/7750").arg(poz(kRok, "A.RMO"))));
        const QJsonObject arkusze = oknatest::Arkusze(plik);
        QCOMPARE(arkusze.keys().size(), 2);
        QStringList wiersze;
        for (auto it = arkusze.begin(); it != arkusze.end(); ++it) {
            QVERIFY2(it.key().startsWith(QString::number(kIdQv) + u' ') || it.key().startsWith(QString::number(kInnaJednostka) + u' '),
                     qPrintable(it.key()));
            wiersze << Wiersze(it.value().toArray()).filter(QStringLiteral("IV. Rozliczenia międzyokresowe|0|"));
        }
        wiersze.sort();
        // The window's own sheet aligned (its liability row too), the other unit's as stored.
        QCOMPARE(wiersze, (QStringList{"IV. Rozliczenia międzyokresowe|0|0", "IV. Rozliczenia międzyokresowe|0|3.25",
                                       "IV. Rozliczenia międzyokresowe|0|77.5"}));
    }

};

} // namespace bilanswydruktest

using bilanswydruktest::TestBalancePrint;

TERAVO_TEST_MAIN(TestBalancePrint, Widgets);
#include "tst_balance_print.moc"
