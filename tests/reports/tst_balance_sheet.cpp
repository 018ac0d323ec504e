// The unit balance sheet on a stored database: the opening, a new sheet with its carry-over from
// the previous year, typing under the sign rules, the precision and its rounded views, the sums,
// the rows kept in line with the positions, and the module's save and load in both modes.

#include "TestMain.h"
#include "BilansTestowy.h"
#include "LogCapture.h"
#include "OknaTestowe.h"
#include "ScriptedResponder.h"

#include "reports/balance/sheet/InpBilJQV.h"
#include "reports/balance/sheet/RejestracjaBilansuJednostkowego.h"
#include "reports/balance/sheet/dmSprLaczneQV.h"
#include "reports/balance/sheet/dmSprawQV_Bil.h"

#include "framework/entry/PasekPrzyciskow.h"
#include "framework/entry/PasekWersji.h"
#include "framework/store/ModulySprawozdan.h"
#include "framework/store/TabelePamieci.h"

#include "core/errors/Wyjatki.h"
#include "core/services/Profile.h"

#include "platform/db/forms/DataSource.h"
#include "platform/db/datasets/MemTable.h"
#include "platform/ui/DataGrid.h"

#include <QComboBox>
#include <QLabel>
#include <QDir>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

#include <cmath>

namespace bilansarkusztest {

using namespace bilanstest;

const QString kPytanieImportu =
    QStringLiteral("Przepisać stan końcowy bilansu z poprzedniego roku\r\nw stan początkowy bilansu z bieżącego roku?");

// The rows of a grid table, "name:SPOCZ/SKON" in grosze, in KOLEJ order.
QStringList Siatka(db::MemTable* t)
{
    QStringList w;
    for (t->First(); !t->Eof(); t->Next())
        w << QStringLiteral("%1:%2/%3")
                 .arg(t->FieldByName(QStringLiteral("Nazwa")).AsString())
                 .arg(std::llround(t->FieldByName(QStringLiteral("SPOCZ")).AsFloat() * 100))
                 .arg(std::llround(t->FieldByName(QStringLiteral("SKON")).AsFloat() * 100));
    return w;
}

bool NaWierszu(db::MemTable* t, int idBilPoz)
{
    return t->Locate(QStringLiteral("ID_BILPOZ"), idBilPoz);
}

// Gives back every taking of the module a test left, however the test ends.
struct ZwolnienieModulu {
    ~ZwolnienieModulu()
    {
        while (dtmSprawQV_Bil && ZwolnijModulBil()) {
        }
        UstawFabrykeModuluBil(nullptr);
    }
};

// A module whose save fails after the rows are written.
class ModulZBledem : public TdtmSprawQV_Bil {
protected:
    void PoZapisieWierszy(const QString&, int) override { throw Exception(QStringLiteral("awaria po wierszach")); }
};

class TestBalanceSheet : public QObject {
    Q_OBJECT

    std::unique_ptr<StanowiskoBilansu> m_st;
    Pozycjonowanie m_poz;

    magazyn::Stanowisko& s() { return m_st->okno->s; }
    ScriptedResponder& odp() { return m_st->okno->odp; }

    bool WOknie(const std::function<void(TFrmInpBilJQV*)>& akcja, const QString& typ = QStringLiteral("BILJ"))
    {
        return oknatest::WOknie<TFrmInpBilJQV>(akcja, [typ] { OtworzInpBilJ(false, typ, 0); });
    }
    int Poz(const char* klucz, const QString& rok = kRok) const { return m_poz(rok, klucz); }
    void Jednostka(int idQv) { rbz::UstawJednostke(s(), idQv); }

    // The previous year of the unit: an approved version 0 and its current correction 1.
    void PoprzedniRokJednostki()
    {
        const int v0 = Arkusz(s(), kIdQv, kPoprzedni, 0, false, QStringLiteral("BILJ"), QDate(2024, 2, 1));
        Wiersz(s(), v0, kIdQv, kPoprzedni, Poz("A.I", kPoprzedni), 1, 111);
        const int v1 = Arkusz(s(), kIdQv, kPoprzedni, 1);
        Wiersz(s(), v1, kIdQv, kPoprzedni, Poz("A.I", kPoprzedni), 2, 222, QStringLiteral("uwaga"));
        Wiersz(s(), v1, kIdQv, kPoprzedni, Poz("A.II.Inne5", kPoprzedni), 0, 5);
        Wiersz(s(), v1, kIdQv, kPoprzedni, Poz("A.Stara", kPoprzedni), 0, 9);
    }

private slots:
    void initTestCase()
    {
        ZarejestrujBilansJednostkowy();
        m_st = std::make_unique<StanowiskoBilansu>(QStringLiteral("BILJ"));
        m_poz = m_st->poz;
    }
    void cleanupTestCase() { m_st.reset(); }
    void init()
    {
        m_st->Wyczysc(kIdQv);
    }

    // Without a visible position of the year nothing opens; with them every module is let go once
    // the window has closed.
    void openingAndRelease()
    {
        rbz::UstawOkres(s(), QStringLiteral("4"), QStringLiteral("22"));
        OtworzInpBilJ(false, QStringLiteral("BILJ"), 0);
        QCOMPARE(odp().texts(), QStringList{QStringLiteral("Brak definicji pozycji bilansu. Przed otwarciem sprawozdania należy "
                                                           "zdefiniować pozycje bilansu.")});
        rbz::UstawOkres(s(), QStringLiteral("4"), kRok);
        Arkusz(s(), kIdQv, kRok, 0);
        QVERIFY(WOknie([](TFrmInpBilJQV* f) { QVERIFY(f->mtbAktywa->RecordCount() > 0); }));
        QVERIFY(dtmSprawAkt.isNull());
        QVERIFY(!dtmSprawQV_Bil);
        QVERIFY(!dtmSprLaczne);
    }

    // A new sheet gets one zero row per visible, not withdrawn position of the unit and asks the
    // carry-over once: the previous year's current correction gives its closing amounts and
    // remarks, an old position without a successor is counted; a second run gives the same rows.
    void newSheetCarriesOver()
    {
        PoprzedniRokJednostki();
        QStringList poPierwszym;
        QVERIFY(WOknie([&](TFrmInpBilJQV* f) {
            QCOMPARE(Siatka(f->mtbAktywa),
                     (QStringList{"A. Aktywa trwałe:0/0", "I. Wartości niematerialne i prawne:22200/0",
                                  "II. Rzeczowe aktywa trwałe:0/0", "Inne:500/0", "IV. Rozliczenia międzyokresowe:0/0",
                                  "Suma aktywów:0/0"}));
            QCOMPARE(f->mtbPasywa->RecordCount(), 8);
            QVERIFY(NaWierszu(f->mtbAktywa, Poz("A.I")));
            QCOMPARE(f->mtbAktywa->FieldByName(QStringLiteral("UWAGI")).AsString(), QStringLiteral("uwaga"));
            QCOMPARE(f->mtbAktywa->FieldByName(QStringLiteral("JESTU")).AsString(), QStringLiteral("U"));
            poPierwszym = Siatka(f->mtbAktywa);
            QVERIFY(NaWierszu(f->mtbAktywa, Poz("A.I")));
            f->mtbAktywa->Edit();
            f->mtbAktywa->FieldByName(QStringLiteral("SKON")).SetAsFloat(7);
            f->mtbAktywa->Post();
            odp().clear();
            QVERIFY(f->ImportPoprzedniegoRoku());
            QCOMPARE(Siatka(f->mtbAktywa), poPierwszym);
        }));
        const QStringList teksty = odp().texts();
        QCOMPARE(teksty.count(kPytanieImportu), 1);
        QVERIFY(teksty.last().startsWith(QStringLiteral("Import został zakończony.\r\nIlość pozycji w poprzednim roku nie znalezionych "
                                                        "w bieżącym roku: 1 / 3\r\n")));
        QVERIFY(teksty.last().endsWith(QStringLiteral("(Wykonanie importu \"Pozycji bilansu\" z poprzedniego roku może zmniejszyć "
                                                      "ilość nie znalezionych pozycji)")));
    }

    // A unit without a sheet in the previous year is told so and nothing changes.
    void carryOverWithoutPreviousSheet()
    {
        Jednostka(kBezPoprzedniego);
        QVERIFY(WOknie([](TFrmInpBilJQV* f) {
            QVERIFY(f->mtbAktywa->RecordCount() == 5);
            for (f->mtbAktywa->First(); !f->mtbAktywa->Eof(); f->mtbAktywa->Next())
                QCOMPARE(f->mtbAktywa->FieldByName(QStringLiteral("SPOCZ")).AsFloat(), 0.0);
        }));
        QVERIFY(odp().texts().contains(QStringLiteral("Nie znaleziono sprawozdania \"Bilans jednostkowy\" w poprzednim roku.")));
    }

    // Typing into the liabilities: a deduction typed positive is stored negative (94 and 263), a
    // position allowing only positive amounts refuses a negative one and keeps the row in edit,
    // letters never reach a cell, rows are neither inserted nor deleted.
    void typingRules_data()
    {
        QTest::addColumn<QString>("klucz");
        QTest::addColumn<QString>("tekst");
        QTest::addColumn<bool>("przyjete");
        QTest::addColumn<qint64>("grosze");
        QTest::newRow("94 ujemna") << "P.A.94" << "100" << true << qint64(-10000);
        QTest::newRow("263 ujemna") << "P.A.263" << "100" << true << qint64(-10000);
        QTest::newRow("zwykła pasywów") << "P.B" << "100" << true << qint64(10000);
        QTest::newRow("tylko dodatnia") << "A.I" << "-1" << false << qint64(0);
    }
    void typingRules()
    {
        QFETCH(QString, klucz);
        QFETCH(QString, tekst);
        QFETCH(bool, przyjete);
        QFETCH(qint64, grosze);
        const int id = Arkusz(s(), kIdQv, kRok, 0);
        odp().setDefaultAnswer(mrNie);
        const int idPoz = Poz(klucz.toLatin1().constData());
        QVERIFY(WOknie([&](TFrmInpBilJQV* f) {
            const bool pasywa = klucz.startsWith(u'P');
            f->Zakladki->setCurrentIndex(pasywa ? 1 : 0);
            ui::DataGrid* g = pasywa ? f->GridPasywa : f->GridAktywa;
            db::MemTable* t = pasywa ? f->mtbPasywa : f->mtbAktywa;
            g->setFocus();
            QTest::qWait(1);
            QVERIFY(NaWierszu(t, idPoz));
            g->setSelectedIndex(g->columnOfField(QStringLiteral("SKON")));
            QTest::keyClicks(g, QStringLiteral("x"));
            QVERIFY(!g->isEditing() || g->editText().isEmpty());
            g->setEditText(tekst);
            QCOMPARE(g->post(), przyjete);
            if (!przyjete) {
                QVERIFY(t->State() != db::DataSetState::Browse);
                QVERIFY(odp().texts().contains(
                    QStringLiteral("Kwota wprowadzona w polu \"Stan na koniec roku\" powinna być dodatnia.")));
                t->Cancel();
            }
            const int ile = t->RecordCount();
            QVERIFY_THROWS_EXCEPTION(EAbort, t->Append());
            QVERIFY_THROWS_EXCEPTION(EAbort, t->Delete());
            QCOMPARE(t->RecordCount(), ile);
            f->accept();
        }));
        const QString szukany = QString::number(idPoz) + u'/';
        QString wiersz;
        for (const QString& w : Zapisane(s(), id))
            if (w.startsWith(szukany))
                wiersz = w;
        QCOMPARE(wiersz, szukany + QStringLiteral("0/") + QString::number(grosze));
    }

    // The precision: the six questions under their caption, No putting the combo back; in
    // thousands the rounded view (halves up), read-only, the stored amounts unchanged and the next
    // store's FLAG "T" beside a kept "RS"; without a precision every step that stores is refused.
    void precision()
    {
        const int id = Arkusz(s(), kIdQv, kRok, 0);
        Wiersz(s(), id, kIdQv, kRok, Poz("A.I"), 1499.50, 1499.49);
        Wiersz(s(), id, kIdQv, kRok, Poz("A.II"), 0, 1, QString(), QStringLiteral("RS"));
        QVERIFY(WOknie([&](TFrmInpBilJQV* f) {
            QCOMPARE(f->Dokladnosc(), 0);
            struct Zmiana {
                int na;
                const char* pytanie;
            };
            const Zmiana zmiany[] = {{1, "Zaokrąglić wprowadzone wartości w groszach do pełnych złotych?"},
                                     {2, "Zaokrąglić wprowadzone wartości w złotych do tysięcy złotych?"},
                                     {1, "Przeliczyć wprowadzone wartości w tysiacach złotych do złotych?"},
                                     {0, "Przeliczyć wprowadzone wartości w złotych do groszy?"},
                                     {2, "Zaokrąglić wprowadzone wartości w groszach do tysięcy złotych?"},
                                     {0, "Przeliczyć wprowadzone wartości w tysiacach złotych do groszy?"}};
            for (const Zmiana& z : zmiany) {
                const int przed = f->Dokladnosc();
                odp().clear();
                odp().queue(mrNie);
                f->cbxFlag->setCurrentIndex(z.na);
                f->cbxFlagChange();
                QCOMPARE(f->Dokladnosc(), przed);
                QCOMPARE(odp().last().tekst, QString::fromUtf8(z.pytanie));
                QCOMPARE(odp().last().tytul, QStringLiteral("Kalmeno - Potwierdzenie"));
                odp().queue(mrTak);
                f->cbxFlag->setCurrentIndex(z.na);
                f->cbxFlagChange();
                QCOMPARE(f->Dokladnosc(), z.na);
            }
            odp().queue(mrTak);
            f->cbxFlag->setCurrentIndex(2);
            f->cbxFlagChange();
            QCOMPARE(f->GridAktywa->dataSet(), static_cast<db::DataSet*>(f->MemAktywaCalc));
            QVERIFY(!(f->GridAktywa->options() & ui::GridOption::Editing));
            QVERIFY(NaWierszu(f->MemAktywaCalc, Poz("A.I")));
            QCOMPARE(f->MemAktywaCalc->FieldByName(QStringLiteral("SPOCZ")).AsFloat(), 2.0);
            QCOMPARE(f->MemAktywaCalc->FieldByName(QStringLiteral("SKON")).AsFloat(), 1.0);
            QVERIFY(NaWierszu(f->mtbAktywa, Poz("A.I")));
            QCOMPARE(f->mtbAktywa->FieldByName(QStringLiteral("SPOCZ")).AsFloat(), 1499.50);

            // No precision: approval, verification, correction, the band and closing are refused.
            f->cbxFlag->setCurrentIndex(-1);
            odp().clear();
            f->BtnZakonczClick();
            f->BtnWeryfikujClick();
            f->BtnKorClick();
            QVERIFY_THROWS_EXCEPTION(EAbort, f->PasekWersji->PrzedOtwarciem());
            f->accept();
            QVERIFY(f->isVisible());
            QCOMPARE(odp().count(), 5);
            for (const ZapytanieKomunikatu& z : odp().asked()) {
                QCOMPARE(z.tekst, QStringLiteral("Proszę określić dokładność wprowadzanych wartości."));
                QCOMPARE(z.tytul, QStringLiteral("BŁĄD"));
            }
            QVERIFY(s().Ile(QStringLiteral("SELECT COUNT(*) FROM QVSPRAWOZD WHERE DATAZAK IS NOT NULL")) == 0);
            f->cbxFlag->setCurrentIndex(2);
            f->accept();
        }));
        QCOMPARE(testdb::rows(s().Baza(), QStringLiteral("SELECT ID_BILPOZ, FLAG FROM QVBILJ WHERE IDSPRAW = ? AND ID_BILPOZ IN (?, ?) "
                                                         "ORDER BY ID_BILPOZ"),
                              {id, Poz("A.I"), Poz("A.II")}),
                 (QStringList{QStringLiteral("%1/T").arg(Poz("A.I")), QStringLiteral("%1/RS").arg(Poz("A.II"))}));
        QVERIFY(Zapisane(s(), id).contains(QStringLiteral("%1/149950/149949").arg(Poz("A.I"))));
    }

    // The remarks tab by the sheet's year: three items before 2006, the library collections in 2006
    // and later only where the INI says exactly "tak", seven items with amounts from late 2012.
    void remarksLayouts_data()
    {
        QTest::addColumn<QString>("rok");
        QTest::addColumn<QString>("zbiory");
        QTest::addColumn<QStringList>("pozycje");
        const QString pozostale = QStringLiteral("3. Umorzenie pozostałych środków trwałych");
        QTest::newRow("2005") << "05" << "tak" << QStringList{"1.", "2. Odpisy aktualizujące należności", "3."};
        QTest::newRow("2006") << "06" << "" << QStringList{"1.", "2.", pozostale + " i wyposażenia", "4.", "5. Zbiory biblioteczne", "6."};
        QTest::newRow("2007 tak") << "07" << "tak" << QStringList{"1.", "2.", pozostale + " i wyposażenia", "4.", "5. Zbiory biblioteczne", "6."};
        QTest::newRow("2007 Tak") << "07" << "Tak" << QStringList{"1.", "2.", pozostale + " i wyposażenia", "4.", "5."};
        QTest::newRow("2011") << "11" << "tak" << QStringList{"1.", "2.", pozostale, "4.", "5. Zbiory biblioteczne", "6."};
        QTest::newRow("2013") << "13" << "" << QStringList{"1.", "2.", pozostale, "4.", "5.", "6.", "7. Odpisy aktualizujące należności", "8."};
    }
    void remarksLayouts()
    {
        QFETCH(QString, rok);
        QFETCH(QString, zbiory);
        QFETCH(QStringList, pozycje);
        TProfile ini;
        ini.SetFileName(m_st->okno->konfiguracja.PlikIni);
        ini.SetSection(QStringLiteral("Zaawansowane"));
        ini.SetEntry(QStringLiteral("ZbioryBib"));
        ini.SetText(zbiory);
        rbz::UstawOkres(s(), QStringLiteral("4"), rok);
        TFrmInpBilJQV f(QStringLiteral("BILJ"), false, 0, false);
        rbz::UstawOkres(s(), QStringLiteral("4"), kRok);
        QStringList etykiety;
        for (const QLabel* l : f.TabUwagi->findChildren<QLabel*>())
            if (!l->text().isEmpty() && l->text().at(0).isDigit())
                etykiety << l->text();
        QCOMPARE(etykiety.size(), pozycje.size());
        for (int i = 0; i < pozycje.size(); ++i)
            QVERIFY2(etykiety[i].startsWith(pozycje[i]), qPrintable(etykiety[i]));
        QCOMPARE(f.TabUwagi->findChild<QWidget*>(QStringLiteral("Ed_UwagiF1")) != nullptr, rok != QLatin1String("05"));
    }

    // Sums: a parent is the sum of its children whatever it held, the closing line totals the top
    // rows but itself, exactly to the grosz.
    void sums_data()
    {
        QTest::addColumn<QList<double>>("dzieci");
        QTest::addColumn<qint64>("rodzic");
        QTest::addColumn<qint64>("suma");
        QTest::newRow("1,25 + 2,50") << QList<double>{1.25, 2.50} << qint64(375) << qint64(375 + 100);
        QTest::newRow("0,10 + 0,20") << QList<double>{0.10, 0.20} << qint64(30) << qint64(30 + 100);
    }
    void sums()
    {
        QFETCH(QList<double>, dzieci);
        QFETCH(qint64, rodzic);
        QFETCH(qint64, suma);
        db::MemTable t;
        UtworzTabelePamieci(t, QStringLiteral("QVBILJ"),
                            {{QStringLiteral("KOLEJ"), db::FieldType::Integer, 0}, {QStringLiteral("PARENT"), db::FieldType::Integer, 0}});
        t.AddIndex(QStringLiteral("KOLEJ"), QStringLiteral("KOLEJ"));
        t.CreateTable();
        t.SetIndexName(QStringLiteral("KOLEJ"));
        auto wiersz = [&](int id, int kolej, int parent, double kwota) {
            t.Append();
            t.FieldByName(QStringLiteral("ID_BILPOZ")).SetAsInteger(id);
            t.FieldByName(QStringLiteral("KOLEJ")).SetAsInteger(kolej);
            t.FieldByName(QStringLiteral("PARENT")).SetAsInteger(parent);
            t.FieldByName(QStringLiteral("SPOCZ")).SetAsFloat(kwota);
            t.FieldByName(QStringLiteral("SKON")).SetAsFloat(kwota);
            t.Post();
        };
        wiersz(1, 100, 0, 99.99);   // the parent's old amount goes
        for (int i = 0; i < dzieci.size(); ++i)
            wiersz(10 + i, 110 + i, 1, dzieci[i]);
        wiersz(2, 200, 0, 1);
        wiersz(3, 10000, 0, 555);
        TFrmInpBilJQV::ObliczSumy(t);
        auto grosze = [&](int id) {
            t.Locate(QStringLiteral("ID_BILPOZ"), id);
            return std::llround(t.FieldByName(QStringLiteral("SKON")).AsFloat() * 100);
        };
        QCOMPARE(grosze(1), rodzic);
        QCOMPARE(grosze(3), suma);
        QCOMPARE(t.FieldByName(QStringLiteral("SKON")).AsFloat() * 100, double(suma));
    }

    // "Oblicz sumy" with "1.1.1." (dictionary position 257) under "1.1. Grunty": the of-which line
    // is only a part of the land, which keeps what was typed, or the sum of the unit's own
    // sub-position under it, and "1. Środki trwałe" adds the land to "1.2." to the grosz.
    void ofWhichLine_data()
    {
        QTest::addColumn<bool>("podpozycja");
        QTest::addColumn<qint64>("grunty");
        QTest::newRow("wpisane grunty") << false << qint64(55500);
        QTest::newRow("podpozycja gruntów") << true << qint64(12345);
    }
    void ofWhichLine()
    {
        QFETCH(bool, podpozycja);
        QFETCH(qint64, grunty);
        db::Connection* c = s().Baza();
        struct Usun {
            db::Connection* c;
            QList<int> id;
            ~Usun()
            {
                for (int i : id)
                    c->exec(QStringLiteral("DELETE FROM QVBILPOZ WHERE ID_BILPOZ = ?"), {i});
            }
        } dodane{c, {}};
        auto pozycja = [&](const Pozycja& p, int rodzic) { return dodane.id.emplaceBack(WstawPozycje(c, p, kRok, rodzic)); };
        const int srodki = pozycja({"1", 4, "A", "1. Środki trwałe", 170, "A"}, Poz("A"));
        const int gruntyId = pozycja({"1.1", 5, "A", "1.1. Grunty", 171, "1"}, srodki);
        const int wTym = pozycja({"1.1.1", 257, "A", "1.1.1. Grunty przekazane w użytkowanie wieczyste", 172, "1.1"}, gruntyId);
        const int budynki = pozycja({"1.2", 6, "A", "1.2. Budynki", 180, "1"}, srodki);
        const int id = Arkusz(s(), kIdQv, kRok, 0);
        Wiersz(s(), id, kIdQv, kRok, gruntyId, 555, 555);
        Wiersz(s(), id, kIdQv, kRok, wTym, 200, 200);
        Wiersz(s(), id, kIdQv, kRok, budynki, 9999999999.99, 9999999999.99);
        if (podpozycja)
            Wiersz(s(), id, kIdQv, kRok, pozycja({"1.1.Inne", 0, "A", "Inne", 173, "1.1", kIdQv, "T", "U"}, gruntyId), 123.45, 123.45);
        const qint64 razem = grunty + 999999999999;
        QVERIFY(WOknie([&](TFrmInpBilJQV* f) {
            f->btnSumyClick();
            auto grosze = [&](int idPoz) -> std::pair<qint64, qint64> {
                if (!NaWierszu(f->mtbAktywa, idPoz))
                    return {-1, -1};
                return {std::llround(f->mtbAktywa->FieldByName(QStringLiteral("SPOCZ")).AsFloat() * 100),
                        std::llround(f->mtbAktywa->FieldByName(QStringLiteral("SKON")).AsFloat() * 100)};
            };
            QCOMPARE(grosze(gruntyId), std::pair(grunty, grunty));
            QCOMPARE(grosze(wTym), std::pair(qint64(20000), qint64(20000)));
            QCOMPARE(grosze(srodki), std::pair(razem, razem));
            QCOMPARE(grosze(Poz("A")).second, razem);
            QCOMPARE(grosze(Poz("SumaA")).second, razem);
        }));
    }

    // The 2024 sheet's closing liabilities line is A + B + C + D after "Oblicz sumy".
    void liabilitiesTotal()
    {
        const int id = Arkusz(s(), kIdQv, kRok, 0);
        const QList<std::pair<const char*, double>> kwoty{{"P.A.94", -10}, {"P.A.263", -5.5}, {"P.B.RMO", 20.25}, {"P.C", 7}, {"P.D", 3}};
        for (const auto& [k, v] : kwoty)
            Wiersz(s(), id, kIdQv, kRok, Poz(k), 0, v);
        QVERIFY(WOknie([&](TFrmInpBilJQV* f) {
            f->btnSumyClick();
            auto skon = [&](const char* k) {
                NaWierszu(f->mtbPasywa, Poz(k));
                return std::llround(f->mtbPasywa->FieldByName(QStringLiteral("SKON")).AsFloat() * 100);
            };
            QCOMPARE(skon("P.A"), qint64(-1550));
            QCOMPARE(skon("SumaP"), skon("P.A") + skon("P.B") + skon("P.C") + skon("P.D"));
            QCOMPARE(skon("SumaP"), qint64(-1550 + 2025 + 700 + 300));
            // With TERAVO_ZRZUTY naming a folder, the window as the clerk sees it is saved there.
            if (const QString zrzuty = qEnvironmentVariable("TERAVO_ZRZUTY"); !zrzuty.isEmpty()) {
                f->Zakladki->setCurrentIndex(1);
                QTest::qWait(50);
                f->grab().save(QDir(zrzuty).filePath(QStringLiteral("bilans-pasywa.png")));
            }
        }));
    }

    // The rows follow the positions: a hidden position's row leaves an open sheet and stays on an
    // approved one; a gone position's row without amounts is dropped quietly, with one it shows the
    // box once and stays stored; a buffered sheet is taken as it is, without a box.
    void alignment_data()
    {
        QTest::addColumn<bool>("zatwierdzony");
        QTest::addColumn<bool>("zBufora");
        QTest::newRow("otwarty") << false << false;
        QTest::newRow("zatwierdzony") << true << false;
        QTest::newRow("z bufora") << false << true;
    }
    void alignment()
    {
        QFETCH(bool, zatwierdzony);
        QFETCH(bool, zBufora);
        const int id = Arkusz(s(), kIdQv, kRok, 0, true, QStringLiteral("BILJ"), zatwierdzony ? QDate(2025, 2, 1) : QDate());
        Wiersz(s(), id, kIdQv, kRok, Poz("A.Ukryta"), 0, 4);
        Wiersz(s(), id, kIdQv, kRok, 999991, 0, 0);
        Wiersz(s(), id, kIdQv, kRok, 999992, 0, 8);
        QVERIFY(UtworzModulBil());
        ZwolnienieModulu zwolnienie;
        TdtmSprawQV_Bil* m = dtmSprawQV_Bil;
        QVERIFY(m->WczytajWersje(QStringLiteral("BILJ"), 0) > 0);
        QVERIFY(m->WczytajSprawozdanie(QStringLiteral("BILJ")));
        {
            TFrmInpBilJQV f(QStringLiteral("BILJ"), zBufora, 0, false);
            f.PodlaczModulDanych();
            odp().clear();
            QVERIFY(!f.WczytajDane());
            const bool ukrytaZostaje = zatwierdzony || zBufora;
            QCOMPARE(NaWierszu(f.mtbAktywa, Poz("A.Ukryta")), ukrytaZostaje);
            QCOMPARE(f.mtbAktywa->RecordCount(), ukrytaZostaje ? 1 : 6);
            QCOMPARE(odp().count(), zBufora ? 0 : 1);
            QVERIFY(!m->MemBILJ->Locate(QStringLiteral("ID_BILPOZ"), 999991));
            QVERIFY(m->MemBILJ->Locate(QStringLiteral("ID_BILPOZ"), 999992));
        }
        QVERIFY(Zapisane(s(), id).contains(QStringLiteral("999992/0/800")));
    }

    // A correction of an approved sheet follows the positions of its year: the hidden position's
    // row, kept on the approved version, leaves the correction, which is stored with the rest.
    void correctionFollowsPositions()
    {
        const int id = Arkusz(s(), kIdQv, kRok, 0, true, QStringLiteral("BILJ"), QDate(2025, 2, 1));
        Wiersz(s(), id, kIdQv, kRok, Poz("A.Ukryta"), 0, 4);
        Wiersz(s(), id, kIdQv, kRok, Poz("A.I"), 0, 6);
        QVERIFY(WOknie([&](TFrmInpBilJQV* f) {
            QVERIFY(NaWierszu(f->mtbAktywa, Poz("A.Ukryta")));
            f->BtnKorClick();
            QCOMPARE(f->Wersje->FieldByName(QStringLiteral("WERSJA")).AsInteger(), 1);
            QVERIFY(!NaWierszu(f->mtbAktywa, Poz("A.Ukryta")));
            QVERIFY(NaWierszu(f->mtbAktywa, Poz("A.I")));
            QCOMPARE(f->mtbAktywa->FieldByName(QStringLiteral("SKON")).AsFloat(), 6.0);
            f->accept();
        }));
        const int korekta = testdb::value(s().Baza(), QStringLiteral("SELECT IDSPRAW FROM QVSPRAWAKT WHERE ID_QV = ? AND TYPSPR = 'BILJ'"),
                                          {kIdQv})
                                .toInt();
        QVERIFY(korekta != id);
        const QStringList zapisane = Zapisane(s(), korekta);
        QVERIFY(zapisane.contains(QStringLiteral("%1/0/600").arg(Poz("A.I"))));
        QVERIFY(!zapisane.join(u' ').contains(QStringLiteral("%1/").arg(Poz("A.Ukryta"))));
        QCOMPARE(Zapisane(s(), id).size(), 2);
    }

    // The module's save and load in both modes: one transaction (a failure after the rows leaves
    // rows and remarks), nothing over an approved version, an empty remarks table keeps the stored
    // remarks, of several the last is stored, a combined sheet's rows carry the group; a load bound
    // to a buffer slice reads that slice only.
    void store_data() { testdb::addEngineRows(); }
    void store()
    {
        QFETCH(QString, engine);
        TESTDB_SKIP_UNAVAILABLE(engine);
        std::unique_ptr<magazyn::Stanowisko> inny;
        Pozycjonowanie poz;
        magazyn::Stanowisko* st = m_st->Silnik(engine, inny, poz, kIdQv);
        const int idA = poz(kRok, "A.I");
        const int id = Arkusz(*st, kIdQv, kRok, 0);
        Wiersz(*st, id, kIdQv, kRok, idA, 1, 2, QStringLiteral("stara"));
        testdb::insertRow(st->Baza(), QStringLiteral("QVUWAGI"), {"IDSPRAW", "ID_QV", "ID_VEK", "IDU", "UWAGIA1", "TYPSPR"},
                          {id, kIdQv, kIdVek, 1, QStringLiteral("zapisana"), QStringLiteral("BILJ")});
        const QStringList przed = Zapisane(*st, id);
        auto uwagi = [&] {
            return testdb::rows(st->Baza(), QStringLiteral("SELECT UWAGIA1 FROM QVUWAGI WHERE IDSPRAW = ?"), {id});
        };
        auto zapisz = [&](const QString& typ, int idQv) {
            return dtmSprawQV_Bil->ZapiszPozycje(typ, id, kIdVek, idQv, kRok, QStringLiteral("4"), 0, false);
        };
        auto zmien = [&] {
            db::MemTable& t = *dtmSprawQV_Bil->MemBILJ;
            t.First();
            t.Edit();
            t.FieldByName(QStringLiteral("SKON")).SetAsFloat(0.30);
            t.Post();
        };

        ZwolnienieModulu zwolnienie;
        UstawFabrykeModuluBil([] { return new ModulZBledem(); });
        QVERIFY(UtworzModulBil());
        UstawFabrykeModuluBil(nullptr);
        QVERIFY(dtmSprawQV_Bil->WczytajPozycje(QStringLiteral("BILJ"), id));
        zmien();
        dtmSprawQV_Bil->MemUwagi->Edit();
        dtmSprawQV_Bil->MemUwagi->FieldByName(QStringLiteral("UWAGIA1")).SetAsString(QStringLiteral("nowa"));
        dtmSprawQV_Bil->MemUwagi->Post();
        QVERIFY(!zapisz(QStringLiteral("BILJ"), kIdQv));
        QCOMPARE(Zapisane(*st, id), przed);
        QCOMPARE(uwagi(), QStringList{QStringLiteral("zapisana")});
        QVERIFY(ZwolnijModulBil());
        QVERIFY(dtmSprawAkt.isNull());

        QVERIFY(UtworzModulBil());
        TdtmSprawQV_Bil* m = dtmSprawQV_Bil;
        QVERIFY(m->WczytajPozycje(QStringLiteral("BILJ"), id));
        zmien();
        m->MemUwagi->EmptyTable();
        QVERIFY(zapisz(QStringLiteral("BILJ"), kIdQv));
        QCOMPARE(Zapisane(*st, id), QStringList{QStringLiteral("%1/100/30").arg(idA)});
        QCOMPARE(uwagi(), QStringList{QStringLiteral("zapisana")});
        for (const char* t : {"pierwsza", "ostatnia"}) {
            m->MemUwagi->Append();
            m->MemUwagi->FieldByName(QStringLiteral("UWAGIA1")).SetAsString(QString::fromLatin1(t));
            m->MemUwagi->Post();
        }
        QVERIFY(zapisz(QStringLiteral("BILJ"), kIdQv));
        QCOMPARE(uwagi(), QStringList{QStringLiteral("ostatnia")});

        // A combined sheet's rows go into the same table under the group.
        m->MemBILL->EmptyTable();
        m->MemBILL->Append();
        m->MemBILL->FieldByName(QStringLiteral("ID_BILPOZ")).SetAsInteger(idA);
        m->MemBILL->FieldByName(QStringLiteral("SKON")).SetAsFloat(5);
        m->MemBILL->Post();
        QVERIFY(zapisz(QStringLiteral("BILL"), kGrupa));
        QCOMPARE(testdb::rows(st->Baza(), QStringLiteral("SELECT ID_QV FROM QVBILJ WHERE IDSPRAW = ?"), {id}),
                 QStringList{QString::number(kGrupa)});

        st->Baza()->exec(QStringLiteral("UPDATE QVSPRAWOZD SET DATAZAK = ? WHERE IDSPRAW = ?"), {QDate(2025, 1, 2), id});
        const QStringList zatwierdzone = Zapisane(*st, id);
        zmien();
        QVERIFY(!zapisz(QStringLiteral("BILJ"), kIdQv));
        QCOMPARE(Zapisane(*st, id), zatwierdzone);

        // Bound to a slice, the rows and remarks of that slice only.
        db::Connection* bufor = st->Bufor({QStringLiteral("BUF_QVBILJ"), QStringLiteral("BUF_QVUWAGI")});
        for (int buf : {1, 2}) {
            testdb::insertRow(bufor, QStringLiteral("BUF_QVBILJ"), {"BUF_ID", "IDSPRAW", "ID_QV", "ID_VEK", "ID_BILPOZ", "SKON"},
                              {buf, id, kIdQv, kIdVek, idA, buf * 10});
            testdb::insertRow(bufor, QStringLiteral("BUF_QVUWAGI"), {"BUF_ID", "IDSPRAW", "ID_QV", "IDU", "UWAGIA1"},
                              {buf, id, kIdQv, 1, QStringLiteral("bufor %1").arg(buf)});
        }
        m->TrybBufora = true;
        m->IdBufora = 2;
        QVERIFY(m->WczytajPozycje(QStringLiteral("BILJ"), id));
        QCOMPARE(m->MemBILJ->RecordCount(), 1);
        QCOMPARE(m->MemBILJ->FieldByName(QStringLiteral("SKON")).AsFloat(), 20.0);
        QCOMPARE(m->MemUwagi->RecordCount(), 1);
        QCOMPARE(m->MemUwagi->FieldByName(QStringLiteral("UWAGIA1")).AsString(), QStringLiteral("bufor 2"));
    }
};

} // namespace bilansarkusztest

using bilansarkusztest::TestBalanceSheet;

TERAVO_TEST_MAIN(TestBalanceSheet, Widgets);
#include "tst_balance_sheet.moc"
