// The Rb-27S classification grid over the period's real dictionaries: the cell checks with their
// padding, replacement and look-up lists, the row check, the empty-report questions, Esc in a list,
// and the chapter sums with their control numbers in both sum modes.

#include "TestMain.h"
#include "ScriptedResponder.h"
#include "../framework/RodzinaTestowa.h"
#include "OknaTestowe.h"

#include "reports/income_expenditure/FrmInpD2QV.h"
#include "reports/income_expenditure/FrmWyborSprCzast.h"
#include "reports/income_expenditure/RejestracjaDochodowWydatkow.h"
#include "reports/income_expenditure/SiatkaKlasyfikacji.h"
#include "reports/income_expenditure/dmSprawQV_DW.h"

#include "framework/forms/dmInpQV.h"
#include "framework/printing/dmDrukQV.h"
#include "framework/printing/SzablonyWydrukow.h"
#include "framework/store/KonfiguracjaSzkieletu.h"
#include "framework/verification/DataModule1QV.h"
#include "core/services/Konfiguracja.h"
#include "core/services/Okresy.h"
#include "core/services/WyborAdresata.h"
#include "ScriptedFileChooser.h"
#include "core/users/IdentyfikatorUzytkownika.h"
#include "core/users/Uprawnienia.h"
#include "framework/forms/FrmZatwWizQV.h"
#include "framework/verification/FrmBledyQV.h"
#include "platform/ini/IniFile.h"

#include "framework/forms/uInpWspolneQV.h"
#include "framework/store/TabelePamieci.h"
#include "framework/store/dmSprawQV.h"

#include "core/errors/Wyjatki.h"
#include "platform/db/forms/DataSource.h"
#include "platform/db/datasets/MemTable.h"
#include "platform/db/datasets/SqlQuery.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/FieldBinders.h"
#include "platform/ui/LookupList.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDialog>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QWindow>

namespace inpd2test {

const QString kBrak = QStringLiteral("Nie ma takiej podziałki klasyfikacyjnej.");
const QString kNiepelne = QStringLiteral("Niepełne dane\r- błędna podziałka klasyfikacyjna -\rpopraw");
const QString kNegatywne = QStringLiteral("Sprawozdanie negatywne! Czy na pewno chcesz edytować?");
const QString kDzialPusty = QStringLiteral("Dział pusty! Czy chcesz pozostawić sprawozdanie pustym?");

const QStringList kKwoty{QStringLiteral("R1"), QStringLiteral("R2"), QStringLiteral("R3"),  QStringLiteral("R4"),   QStringLiteral("R5"),
                         QStringLiteral("R6"), QStringLiteral("R7"), QStringLiteral("R8"),  QStringLiteral("R9"),   QStringLiteral("R10"),
                         QStringLiteral("R11"), QStringLiteral("R11Z"), QStringLiteral("R11R")};

class ModulTestowy : public TdtmSprawQV {
public:
    bool OtworzRozdzialy(const QString&) override { return true; }
};

// An open Rb-27S version of the fixture's unit: the position table with the catalogue's columns,
// its chapter table as the detail of the positions, the grid with its two look-up lists.
struct Siatka {
    magazyn::Stanowisko s{QStringLiteral("sqlite")};
    ScriptedResponder odp;
    ModulTestowy m;
    db::MemTable* wiersze = new db::MemTable(&m);
    db::MemTable* sumy = new db::MemTable(&m);
    db::DataSource* zrodlo = new db::DataSource(wiersze, &m);
    QWidget okno;
    ui::DataGrid* grid = new ui::DataGrid(&okno);
    ui::LookupList* look1 = new ui::LookupList(&okno);
    ui::LookupList* look2 = new ui::LookupList(&okno);
    std::unique_ptr<TSiatkaKlasyfikacji> siatka;
    bool moznaPuste = false;
    int zmian = 0;

    explicit Siatka(const char* rok = "11")
    {
        db::MemTable& mm = *s.modul->MemMain();
        mm.Edit();
        mm.FieldByName(QStringLiteral("ROK")).SetAsString(QString::fromLatin1(rok));
        mm.Post();
        // A paragraph of the chapter example that the seed does not hold.
        s.Baza()->exec(QStringLiteral("INSERT INTO S_PARD (PAR, HIST, NAZWA, GPW, DPOCZ, DKON) VALUES ('010', 0, 'Wpływy testowe', "
                                      "'GPWZMS', ?, ?)"),
                       {QDate(2000, 1, 1), QDate(2080, 12, 31)});
        const bool czwarta = QByteArray(rok) >= "04";
        wiersze->SetName(QStringLiteral("MemD2"));
        UtworzTabelePamieci(*wiersze, QStringLiteral("QVD2"), {{QStringLiteral("JESTU"), db::FieldType::String, 1}});
        wiersze->AddIndex(QStringLiteral("PrimIndex"),
                          czwarta ? QStringLiteral("DZIAL;ROZDZIAL;PAR;PAR4") : QStringLiteral("DZIAL;ROZDZIAL;PAR"), db::UniqueIndex);
        wiersze->CreateTable();
        wiersze->SetIndexName(QStringLiteral("PrimIndex"));
        sumy->SetName(QStringLiteral("MemD2Sum"));
        for (const char* p : {"DZIAL", "ROZDZIAL", "PAR", "APAR"})
            sumy->AddField(QString::fromLatin1(p), db::FieldType::String, 10);
        for (const QString& k : kKwoty) {
            sumy->AddField(k, db::FieldType::Float);
            sumy->AddField(u'A' + k, db::FieldType::Float);
        }
        sumy->CreateTable();
        sumy->SetMasterSource(wiersze, QStringLiteral("DZIAL;ROZDZIAL"), QStringLiteral("DZIAL;ROZDZIAL"));

        m.MemSprawozd->Append();
        m.MemSprawozd->FieldByName(QStringLiteral("TYPSPR")).SetAsString(QStringLiteral("D"));
        m.MemSprawozd->FieldByName(QStringLiteral("WERSJA")).SetAsInteger(0);
        m.MemSprawozd->FieldByName(QStringLiteral("AutoSum")).SetAsString(QStringLiteral("T"));
        m.MemSprawozd->Post();
        dtmSprawAkt = &m;
        OtworzSlownikiKlasyfikacji(QStringLiteral("D"));

        UstawieniaSiatki u;
        u.Typ = QStringLiteral("D");
        u.Wiersze = wiersze;
        u.ZrodloWierszy = zrodlo;
        u.Sumy = sumy;
        u.Naglowek = m.MemSprawozd;
        u.Dzialy = m.rxqrS_Dzial;
        u.Rozdzialy = m.rxqrS_Rozdz;
        u.Paragrafy = m.rxqrS_ParD;
        u.Czwarte = m.rxqrS_ParD4;
        ModulTestowy* modul = &m;
        u.OtworzRozdzialy = [modul](const QString& d) { modul->OtworzRozdzialyDzialu(d); };
        u.Kwoty = kKwoty;
        u.CzwartaCyfra = czwarta;
        u.IndeksGlowny = QStringLiteral("PrimIndex");
        u.TrybPowtorzen = &m.TrybPowtorzen;

        grid->setDataSource(zrodlo);
        QList<ui::GridColumn> kolumny;
        for (const char* p : {"DZIAL", "ROZDZIAL", "PAR", "PAR4", "R1", "R2", "R3", "R4"})
            kolumny << ui::GridColumn::of(QString::fromLatin1(p), QString(), 60);
        grid->setColumns(kolumny);
        grid->setOptions(ui::GridOption::Editing | ui::GridOption::Titles);
        grid->setGeometry(0, 0, 700, 300);
        okno.resize(900, 420);
        okno.show();
        siatka = std::make_unique<TSiatkaKlasyfikacji>(u, grid, look1, look2);
        siatka->MozeModyfikowac = true;
        siatka->MoznaPrzekazacPuste = [this] { return moznaPuste; };
        siatka->OznaczZmiane = [this] { ++zmian; };
    }
    ~Siatka()
    {
        siatka.reset();
        dtmSprawAkt = nullptr;
    }

    // A row written straight into the table, without the form's checks.
    void Wiersz(const char* dzial, const char* rozdzial, const char* par, const char* par4, double r1 = 0, double r4 = 0)
    {
        TSiatkaKlasyfikacji::BezObslugiZmian bez(*siatka);
        wiersze->Append();
        wiersze->FieldByName(QStringLiteral("DZIAL")).SetAsString(QString::fromLatin1(dzial));
        wiersze->FieldByName(QStringLiteral("ROZDZIAL")).SetAsString(QString::fromLatin1(rozdzial));
        wiersze->FieldByName(QStringLiteral("PAR")).SetAsString(QString::fromLatin1(par));
        if (*par4)
            wiersze->FieldByName(QStringLiteral("PAR4")).SetAsString(QString::fromLatin1(par4));
        wiersze->FieldByName(QStringLiteral("R1")).SetAsFloat(r1);
        wiersze->FieldByName(QStringLiteral("R4")).SetAsFloat(r4);
        wiersze->Post();
    }
    QString Pole(const char* p) const { return wiersze->FieldByName(QString::fromLatin1(p)).AsString(); }
    QStringList Komunikaty() const { return oknatest::TekstyKomunikatow(odp); }
    // The chapter's SUM row, read without moving the positions.
    QVariant Suma(const char* dzial, const char* rozdzial, const char* pole) const
    {
        sumy->SetMasterSource(nullptr, QString(), QString());
        QVariant v;
        if (sumy->Locate(QStringLiteral("DZIAL;ROZDZIAL"), QVariantList{QString::fromLatin1(dzial), QString::fromLatin1(rozdzial)}))
            v = sumy->FieldByName(QString::fromLatin1(pole)).Value();
        sumy->SetMasterSource(wiersze, QStringLiteral("DZIAL;ROZDZIAL"), QStringLiteral("DZIAL;ROZDZIAL"));
        return v;
    }
};

using oknatest::NaOknieModalnym;
using oknatest::ZamknijNastepneOkno;

// The unit's stored Rb-27S of 2011 (quarter, or a month): two chapters, manual sums, and an error
// recorded for R1 of the first row; the user holds the rights of the report's buttons.
struct Okno : oknatest::StanowiskoOkna {
    int idSpraw = 0;

    Okno(const QString& engine, const QString& okres = QStringLiteral("1"), const QString& blokMies = QString(),
         const QString& rok = QStringLiteral("11"))
        : StanowiskoOkna(engine, QStringLiteral("D"))
    {
        if (okres != QLatin1String("1") || rok != QLatin1String("11"))
            oknatest::UstawOkres(s, rok, okres);
        if (!blokMies.isEmpty()) {
            ini::IniFile plik(konfiguracja.PlikIni);
            plik.writeString(QStringLiteral("Par D"), QStringLiteral("BlokMies"), blokMies);
        }
        {
            TdtmSprawQV m;
            idSpraw = m.UtworzWersje(QStringLiteral("D"), magazyn::kIdVek, magazyn::kIdQv, rok, okres, 0, 0, false, 0);
            m.InicjujWersje(QStringLiteral("D"), magazyn::kIdVek, magazyn::kIdQv, rok, okres, 0, 0, 0);
        }
        s.Baza()->exec(QStringLiteral("UPDATE QVSPRAWOZD SET AutoSum = 'N' WHERE IDSPRAW = ?"), {idSpraw});
        const auto wiersz = [&](const char* dzial, const char* rozdzial, const char* par, const char* par4, double r1, double r4) {
            s.Baza()->exec(QStringLiteral("INSERT INTO QVD2 (IDSPRAW, ID_QV, ID_VEK, ROK, KWARTAL, DZIAL, ROZDZIAL, STATUS, PAR, PAR4, R1, "
                                          "R4) VALUES (?, ?, ?, ?, ?, ?, ?, '0', ?, ?, ?, ?)"),
                           {idSpraw, magazyn::kIdQv, magazyn::kIdVek, rok, okres, QString::fromLatin1(dzial), QString::fromLatin1(rozdzial),
                            QString::fromLatin1(par), QString::fromLatin1(par4), r1, r4});
        };
        wiersz("750", "75023", "020", "1", 1500.50, 1200);
        wiersz("750", "75023", "091", "0", 300, 280.25);
        wiersz("756", "75621", "001", "0", 98000, 24500);
        s.Baza()->exec(QStringLiteral("INSERT INTO QVBLEDY (IDBL, FORM, POLE, IDSPRAW, OPIS, DZIAL, ROZDZIAL, PAR, STATUS) VALUES "
                                      "(1, 'D', 'R1', ?, 'Wykonanie przekracza plan', '750', '75023', '020', 'B')"),
                       {idSpraw});
    }
};

// Runs a print action of the window as its menu does: a failure is reported, not thrown.
void WykonajWOknie(QWidget*, const std::function<void()>& akcja)
{
    try {
        akcja();
    } catch (const EAbort&) {
    }
}

void Silniki()
{
    QTest::addColumn<QString>("engine");
    QTest::newRow("sqlite") << QStringLiteral("sqlite");
    QTest::newRow("firebird") << QStringLiteral("firebird");
}

// Partial reports 1 and 2 assigned to the unit for the period; partial 1 begun with one row.
void DodajCzastkowe(Okno& o)
{
    db::Connection* c = o.s.Baza();
    for (int czast : {1, 2}) {
        c->exec(QStringLiteral("INSERT INTO S_SPRCZAST (CZAST, NAZWA, DPOCZ, DKON, KOD) VALUES (?, ?, ?, ?, ?)"),
                {czast, QStringLiteral("Cząstkowe %1").arg(czast), QDate(2000, 1, 1), QDate(2080, 12, 31), QString::number(czast)});
        c->exec(QStringLiteral("INSERT INTO SPRCZAST_QV (CZAST, ID_QV, DPOCZ, DKON) VALUES (?, ?, ?, ?)"),
                {czast, magazyn::kIdQv, QDate(2000, 1, 1), QDate(2080, 12, 31)});
    }
    int czast1 = 0;
    {
        TdtmSprawQV m;
        czast1 = m.UtworzWersje(QStringLiteral("D"), magazyn::kIdVek, magazyn::kIdQv, QStringLiteral("11"), QStringLiteral("1"), 0, 0,
                                false, 1);
        m.InicjujWersje(QStringLiteral("D"), magazyn::kIdVek, magazyn::kIdQv, QStringLiteral("11"), QStringLiteral("1"), 0, 0, 1);
    }
    c->exec(QStringLiteral("INSERT INTO QVD2 (IDSPRAW, ID_QV, ID_VEK, ROK, KWARTAL, DZIAL, ROZDZIAL, STATUS, PAR, PAR4, R1, R4) "
                           "VALUES (?, ?, ?, '11', '1', '801', '80101', '0', '091', '0', 42, 40)"),
            {czast1, magazyn::kIdQv, magazyn::kIdVek});
}

// Answers as the program's box does: a modal window of its own, here closed by itself. After
// three boxes it answers at once: a box that keeps coming back is a fault the test reports.
struct OknoKomunikatu : ResponderKomunikatow {
    QStringList teksty;
    ResponderKomunikatow* poprzedni = AktualnyResponderKomunikatow();
    OknoKomunikatu() { UstawResponderKomunikatow(this); }
    ~OknoKomunikatu() override { UstawResponderKomunikatow(poprzedni); }
    int Odpowiedz(const ZapytanieKomunikatu& z) override
    {
        teksty << z.tekst;
        if (teksty.size() > 3)
            return mrOK;
        QDialog okno;
        QTimer::singleShot(0, &okno, [&okno] {
            okno.activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(&okno));
            okno.accept();
        });
        okno.exec();
        return mrOK;
    }
};

bool ModulyZwolnione()
{
    return !dtmInpQV && !dtmDrukQV && !DataModule1QV && !dtmSprawAkt && !dtmSprawQV_DW;
}

bool KolumnaEdytowalna(TfrmInpD2QV* f, const char* pole)
{
    const int k = f->GridD->columnOfField(QLatin1String(pole));
    return k >= 0 && !f->GridD->column(k).readOnly;
}

} // namespace inpd2test

using namespace inpd2test;

class TestInpD2 : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { ZarejestrujDochodyWydatki(); }
    void komorka_data();
    void komorka();
    void wierszNiepoprawny();
    void wierszPoprawnyZerujeKwoty();
    void escWpisujeZapamietanyTekst();
    void pusteSprawozdanie();
    void sumyRozdzialu_data();
    void sumyRozdzialu();
    void sumyGroszowe();
    void zbedneSumyUsuwane();
    void wyborAnulowany_data() { Silniki(); }
    void wyborAnulowany();
    void oknoZBledem_data();
    void oknoZBledem();
    void kolumnyOkresu_data();
    void kolumnyOkresu();
    void przelaczenieNaAutomatyczne_data() { Silniki(); }
    void przelaczenieNaAutomatyczne();
    void podwojoneWierszeBlokujaZapis_data() { Silniki(); }
    void podwojoneWierszeBlokujaZapis();
    void czastkoweScalaneIZatwierdzanie_data() { Silniki(); }
    void czastkoweScalaneIZatwierdzanie();
    void korektaScalaCzastkowe_data() { Silniki(); }
    void korektaScalaCzastkowe();
    void drukowanie_data() { Silniki(); }
    void drukowanie();
    void weryfikacjaZaznaczaBledy_data() { Silniki(); }
    void weryfikacjaZaznaczaBledy();
    void grupaPrzeliczona_data() { Silniki(); }
    void grupaPrzeliczona();
    void podwojonaKlasyfikacjaWSiatce();
    void klawiszeSiatki();
    void kwotaPoKliknieciuKomorki();
    void formatyKwotIDat();
    void escPytaOZmiany_data();
    void escPytaOZmiany();
    void listaPoKomunikacie();
    void niepelnyWierszJedenKomunikat_data();
    void niepelnyWierszJedenKomunikat();
    void zatwierdzenieIDruk();
};

// One cell check: the column, the text typed, forced (F5) or on leaving; what the cell holds
// afterwards, the messages and whether a look-up list opened.
void TestInpD2::komorka_data()
{
    QTest::addColumn<int>("kolumna");
    QTest::addColumn<QString>("tekst");
    QTest::addColumn<bool>("wymus");
    QTest::addColumn<QString>("wynik");
    QTest::addColumn<QStringList>("komunikaty");
    QTest::addColumn<bool>("lista");

    QTest::newRow("dział 10 przy opuszczeniu: nie ma, pierwszy dział") << 0 << "10" << false << "010" << QStringList{kBrak} << true;
    QTest::newRow("dział 10 z F5: dopełniony do 010") << 0 << "10" << true << "010" << QStringList{} << true;
    QTest::newRow("dział 750 poprawny") << 0 << "750" << false << "750" << QStringList{} << false;
    QTest::newRow("nieznany dział 999") << 0 << "999" << false << "010" << QStringList{kBrak} << true;
    QTest::newRow("rozdział spoza działu") << 1 << "80101" << false << "75001" << QStringList{kBrak} << true;
    QTest::newRow("paragraf 91 staje się 091") << 2 << "91" << false << "091" << QStringList{} << false;
    QTest::newRow("paragraf z przyrostkiem nigdy poprawny") << 2 << "091_1" << false << "001" << QStringList{kBrak} << true;
    QTest::newRow("czwarta cyfra X nieznana") << 3 << "X" << false << "X" << QStringList{kBrak} << true;
}

void TestInpD2::komorka()
{
    QFETCH(int, kolumna);
    QFETCH(QString, tekst);
    QFETCH(bool, wymus);
    Siatka t;
    t.Wiersz("750", "75023", "020", "1");
    t.siatka->UstawObslugeZmian(true);
    t.grid->setSelectedIndex(kolumna);
    t.wiersze->Edit();
    t.wiersze->FieldByName(t.grid->column(kolumna).fieldName).SetAsString(tekst);

    const bool otwarta = t.siatka->SprawdzPodzialke(wymus);

    QTEST(t.wiersze->FieldByName(t.grid->column(kolumna).fieldName).AsString(), "wynik");
    QTEST(t.Komunikaty(), "komunikaty");
    QTEST(otwarta, "lista");
    QFETCH(bool, lista);
    if (lista) {
        ui::LookupList* l = t.look1->isDroppedDown() ? t.look1 : t.look2;
        QVERIFY(l->isDroppedDown());
        QCOMPARE(l->dataField(), t.grid->column(kolumna).fieldName);
    }
    QCOMPARE(t.m.TrybPowtorzen, short(2));
}

void TestInpD2::wierszNiepoprawny()
{
    Siatka t;
    t.Wiersz("750", "75023", "020", "1");
    t.siatka->Podlacz();
    t.siatka->UstawObslugeZmian(true);
    t.grid->setSelectedIndex(2);
    QCoreApplication::processEvents();
    t.wiersze->Edit();
    t.wiersze->FieldByName(QStringLiteral("PAR")).SetAsString(QStringLiteral("999"));
    QVERIFY_THROWS_EXCEPTION(EAbort, t.wiersze->Post());
    QCOMPARE(t.Komunikaty(), QStringList{kNiepelne});
    QCOMPARE(t.wiersze->State(), db::DataSetState::Edit);

    // An incomplete new row is refused silently and the cursor goes to the first column.
    t.wiersze->Cancel();
    t.odp.clear();
    t.wiersze->Append();
    t.wiersze->FieldByName(QStringLiteral("ROZDZIAL")).SetAsString(QStringLiteral("75023"));
    QVERIFY_THROWS_EXCEPTION(EAbort, t.wiersze->Post());
    QVERIFY(t.odp.asked().isEmpty());
    QCoreApplication::processEvents();
    QCOMPARE(t.grid->selectedIndex(), 0);
}

void TestInpD2::wierszPoprawnyZerujeKwoty()
{
    Siatka t;
    t.siatka->Podlacz();
    t.siatka->UstawObslugeZmian(true);
    t.wiersze->Append();
    for (const auto& [p, w] : {std::pair{"DZIAL", "750"}, {"ROZDZIAL", "75023"}, {"PAR", "091"}, {"PAR4", "0"}})
        t.wiersze->FieldByName(QString::fromLatin1(p)).SetAsString(QString::fromLatin1(w));
    t.wiersze->FieldByName(QStringLiteral("R2")).Clear();
    t.wiersze->Post();
    QCOMPARE(t.wiersze->RecordCount(), 1);
    QVERIFY(!t.wiersze->FieldByName(QStringLiteral("R2")).IsNull());
    QCOMPARE(t.wiersze->FieldByName(QStringLiteral("R2")).AsFloat(), 0.0);
    QVERIFY(t.zmian > 0);
}

void TestInpD2::escWpisujeZapamietanyTekst()
{
    Siatka t;
    t.Wiersz("750", "75023", "020", "1");
    t.siatka->UstawObslugeZmian(true);
    t.grid->setSelectedIndex(2);
    t.siatka->PoprzedniaKolumna = 2;
    t.wiersze->Edit();
    t.wiersze->FieldByName(QStringLiteral("PAR")).SetAsString(QStringLiteral("19"));
    QVERIFY(t.siatka->SprawdzPodzialke(false));   // "019" is no paragraph: replaced by the first one
    QCOMPARE(t.Pole("PAR"), QStringLiteral("001"));
    QVERIFY(t.look1->isDroppedDown());
    QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(t.look1, &esc);
    QCOMPARE(t.Pole("PAR"), QStringLiteral("19"));
    QVERIFY(!t.look1->isDroppedDown());
}

// A new empty report that may be passed on empty: Yes to the dział question leaves no row, and a
// later insert asks the negative-report question first.
void TestInpD2::pusteSprawozdanie()
{
    Siatka t;
    t.moznaPuste = true;
    t.siatka->Podlacz();
    t.siatka->UstawObslugeZmian(true);
    t.siatka->StanPustego = 1;
    t.grid->setSelectedIndex(0);
    t.odp.queue(mrTak);
    QVERIFY(!t.siatka->SprawdzPodzialke(false));
    QCOMPARE(t.Komunikaty(), QStringList{kDzialPusty});
    QCOMPARE(t.siatka->StanPustego, 2);
    QCOMPARE(t.wiersze->RecordCount(), 0);
    QCOMPARE(t.wiersze->State(), db::DataSetState::Browse);

    t.odp.clear();
    t.odp.queue(mrNie);
    QVERIFY_THROWS_EXCEPTION(EAbort, t.wiersze->Append());
    QCOMPARE(t.Komunikaty(), QStringList{kNegatywne});
    QCOMPARE(t.wiersze->RecordCount(), 0);

    t.odp.clear();
    t.odp.queue(mrTak);
    t.wiersze->Append();
    QCOMPARE(t.Komunikaty(), QStringList{kNegatywne});
    QCOMPARE(t.siatka->StanPustego, 1);
    QCOMPARE(t.wiersze->State(), db::DataSetState::Insert);
}

// Chapter 750/75023 with rows 010 (no fourth digit) and 020/"1": the control number with and
// without the fourth digit; automatic mode copies it into PAR, manual mode keeps the typed sums.
void TestInpD2::sumyRozdzialu_data()
{
    QTest::addColumn<QByteArray>("rok");
    QTest::addColumn<bool>("automatycznie");
    QTest::addColumn<QString>("apar");
    QTest::addColumn<QString>("par");
    QTest::addColumn<double>("r1");

    QTest::newRow("od 2004, automatycznie") << QByteArray("11") << true << "75984" << "75984" << 300.0;
    QTest::newRow("od 2004, ręcznie") << QByteArray("11") << false << "75984" << "123" << 7.0;
    QTest::newRow("przed 2004") << QByteArray("03") << true << "75803" << "75803" << 300.0;
}

void TestInpD2::sumyRozdzialu()
{
    QFETCH(QByteArray, rok);
    QFETCH(bool, automatycznie);
    Siatka t(rok.constData());
    t.m.MemSprawozd->Edit();
    t.m.MemSprawozd->FieldByName(QStringLiteral("AutoSum")).SetAsString(automatycznie ? QStringLiteral("T") : QStringLiteral("N"));
    t.m.MemSprawozd->Post();
    t.Wiersz("750", "75023", "010", "", 100);
    t.Wiersz("750", "75023", "020", "1", 200);
    if (!automatycznie) {
        // The sums typed by hand before the recomputation.
        t.siatka->PrzeliczWszystko();
        t.wiersze->First();
        t.sumy->Edit();
        t.sumy->FieldByName(QStringLiteral("PAR")).SetAsString(QStringLiteral("123"));
        t.sumy->FieldByName(QStringLiteral("R1")).SetAsFloat(7);
        t.sumy->Post();
    }
    t.siatka->PrzeliczWszystko();
    QTEST(t.Suma("750", "75023", "APAR").toString(), "apar");
    QTEST(t.Suma("750", "75023", "PAR").toString(), "par");
    QCOMPARE(t.Suma("750", "75023", "AR1").toDouble(), 300.0);
    QTEST(t.Suma("750", "75023", "R1").toDouble(), "r1");
    QCOMPARE(t.sumy->RecordCount() > 0, true);
}

void TestInpD2::sumyGroszowe()
{
    Siatka t;
    t.Wiersz("750", "75023", "020", "1", 0.10);
    t.Wiersz("750", "75023", "091", "0", 0.20);
    t.siatka->UstawObslugeZmian(true);
    t.siatka->PrzeliczRozdzial();
    // Added as grosze: exactly the double of 0,30, not 0.30000000000000004.
    QCOMPARE(t.Suma("750", "75023", "AR1").toDouble(), 0.3);
    QVERIFY(t.Suma("750", "75023", "AR1").toDouble() == 0.3);
}

void TestInpD2::zbedneSumyUsuwane()
{
    Siatka t;
    t.Wiersz("750", "75023", "020", "1", 5);
    t.Wiersz("010", "01001", "091", "0", 5);
    t.siatka->PrzeliczWszystko();
    QVERIFY(t.Suma("010", "01001", "APAR").isValid());
    // The chapter's last row deleted: its SUM row goes at the next full recomputation.
    t.wiersze->Locate(QStringLiteral("DZIAL"), QStringLiteral("010"));
    t.wiersze->Delete();
    t.siatka->PrzeliczWszystko();
    QVERIFY(!t.Suma("010", "01001", "APAR").isValid());
    QVERIFY(t.Suma("750", "75023", "APAR").isValid());
    // Chapter and section are compared apart: the rows of chapter "8|0", section "1" keep no SUM
    // row of chapter "8", section "0|1".
    t.Wiersz("8", "0|1", "020", "1", 5);
    t.Wiersz("8|0", "1", "020", "1", 5);
    t.siatka->PrzeliczWszystko();
    QVERIFY(t.Suma("8", "0|1", "APAR").isValid());
    QVERIFY(t.wiersze->Locate(QStringLiteral("DZIAL;ROZDZIAL"), QVariantList{QStringLiteral("8"), QStringLiteral("0|1")}));
    t.wiersze->Delete();
    t.siatka->PrzeliczWszystko();
    QVERIFY(!t.Suma("8", "0|1", "APAR").isValid());
    QVERIFY(t.Suma("8|0", "1", "APAR").isValid());
}

// Cancelling the partial-report chooser opens no window and releases the report's modules.
void TestInpD2::wyborAnulowany()
{
    QFETCH(QString, engine);
    TESTDB_SKIP_UNAVAILABLE(engine);
    Okno o(engine);
    bool wybor = false;
    NaOknieModalnym([&wybor](QWidget* w) {
        auto* d = qobject_cast<TfrmWyborSprCzast*>(w);
        wybor = d != nullptr;
        if (d)
            d->BtnAnuluj->click();
        else
            w->close();
    });
    OtworzInpD2(false, 0, -1);
    QVERIFY(wybor);
    QVERIFY(!frmInpD2QV);
    QVERIFY(ModulyZwolnione());
}

// The real window over a stored report with two chapters in manual sum mode: the error recorded for
// a cell colours it while the marks are on and any change turns them off. The screenshot of the
// window is left in the temporary folder.
void TestInpD2::oknoZBledem_data()
{
    Silniki();
}

void TestInpD2::oknoZBledem()
{
    QFETCH(QString, engine);
    TESTDB_SKIP_UNAVAILABLE(engine);
    Okno o(engine);
    QString tytul;
    bool reczne = false, tlo = false, zgaszone = false;
    QStringList aparWyliczone;
    NaOknieModalnym([&](QWidget* w) {
        auto* f = qobject_cast<TfrmInpD2QV*>(w);
        if (!f) {
            w->close();
            return;
        }
        tytul = f->windowTitle();
        reczne = f->RxSwitch1->isChecked() && f->Panel6->isVisible();
        f->RxSpeedButton1->click();
        f->Modul->MemD2Sum->SetMasterSource(nullptr, QString(), QString());
        for (f->Modul->MemD2Sum->First(); !f->Modul->MemD2Sum->Eof(); f->Modul->MemD2Sum->Next())
            aparWyliczone << f->Modul->MemD2Sum->FieldByName(QStringLiteral("APAR")).AsString();
        f->Modul->MemD2Sum->SetMasterSource(f->Modul->MemD2, QStringLiteral("DZIAL;ROZDZIAL"), QStringLiteral("DZIAL;ROZDZIAL"));
        // The first chapter's manual sums copied from the computed ones (a change: marks go off).
        f->RxSpeedButton2->click();
        // The marks on over the recorded errors, without a new verification run.
        dtmInpQV->OtworzBledy();
        {
            const QSignalBlocker b(f->BtnShowE);
            f->BtnShowE->setChecked(true);
        }
        f->BledyWidoczne = true;
        f->Siatka->ZaznaczBledy = true;
        f->Modul->MemD2->First();
        db::Field* r1 = &f->Modul->MemD2->FieldByName(QStringLiteral("R1"));
        ui::CellParams p;
        f->Siatka->GridGetCellParams(r1, 0, p, false);
        tlo = p.background == QColor(0, 255, 255);
        f->GridD->setSelectedIndex(2);
        QCoreApplication::processEvents();
        f->grab().save(QDir::temp().filePath(QStringLiteral("y2-form.png")));
        f->OznaczZmiane();
        zgaszone = !f->BledyWidoczne && !f->BtnShowE->isChecked();
        f->ZapiszPrzyZamknieciu = false;
        f->reject();
    });
    OtworzInpD2(false, 0, 0);
    QCOMPARE(tytul, QStringLiteral("Rb-27S"));
    QVERIFY(reczne);
    aparWyliczone.sort();
    // 750 + 75023 + 0201 + 0910, and 756 + 75621 + 0010.
    QCOMPARE(aparWyliczone, (QStringList{QStringLiteral("76387"), QStringLiteral("76884")}));
    QVERIFY(tlo);
    QVERIFY(zgaszone);
    QVERIFY(ModulyZwolnione());
}

// The columns that follow the period and the monthly block: in a month with [Par D] BlokMies
// missing ("tak" is then written) R2, R3, R10, R5 and R6 cannot be entered; with "nie" they can.
// The layout of the period shows R11Z and R11R, not R11; the supervising unit is of kind G.
void TestInpD2::kolumnyOkresu_data()
{
    QTest::addColumn<QString>("okres");
    QTest::addColumn<QString>("blokMies");
    QTest::addColumn<bool>("okresowe");
    QTest::newRow("miesiąc, brak wpisu") << "A" << "" << false;
    QTest::newRow("miesiąc, nie") << "A" << "nie" << true;
    QTest::newRow("kwartał") << "1" << "" << true;
}

void TestInpD2::kolumnyOkresu()
{
    QFETCH(QString, okres);
    QFETCH(QString, blokMies);
    QFETCH(bool, okresowe);
    Okno o(QStringLiteral("sqlite"), okres, blokMies);
    QList<bool> edytowalne;
    bool r11 = true, r11z = false, r7 = false;
    NaOknieModalnym([&](QWidget* w) {
        auto* f = qobject_cast<TfrmInpD2QV*>(w);
        if (!f) {
            w->close();
            return;
        }
        for (const char* p : {"R2", "R3", "R10", "R5", "R6"})
            edytowalne << KolumnaEdytowalna(f, p);
        r11 = !f->GridD->isColumnHidden(f->GridD->columnOfField(QStringLiteral("R11")));
        r11z = !f->GridD->isColumnHidden(f->GridD->columnOfField(QStringLiteral("R11Z")));
        r7 = KolumnaEdytowalna(f, "R7");
        f->ZapiszPrzyZamknieciu = false;
        f->reject();
    });
    OtworzInpD2(false, 0, 0);
    QCOMPARE(edytowalne, QList<bool>(5, okresowe));
    QVERIFY(!r11);
    QVERIFY(r11z);
    QVERIFY(r7);
    if (blokMies.isEmpty()) {
        ini::IniFile plik(o.konfiguracja.PlikIni);
        QCOMPARE(plik.readString(QStringLiteral("Par D"), QStringLiteral("BlokMies"), QString()), QStringLiteral("tak"));
    }
}

// Switching the sums to automatic asks first; No keeps the manual mode and its typed sums, Yes
// replaces them by the computed ones.
void TestInpD2::przelaczenieNaAutomatyczne()
{
    QFETCH(QString, engine);
    TESTDB_SKIP_UNAVAILABLE(engine);
    Okno o(engine);
    QStringList pytania;
    bool poNie = false, poTak = false;
    QString parPoTak;
    NaOknieModalnym([&](QWidget* w) {
        auto* f = qobject_cast<TfrmInpD2QV*>(w);
        if (!f) {
            w->close();
            return;
        }
        o.odp.clear();
        o.odp.queue(mrNie);
        f->RxSwitch1->setChecked(false);
        poNie = f->RxSwitch1->isChecked() && f->Panel6->isVisibleTo(f) &&
                f->Modul->MemSprawozd->FieldByName(QStringLiteral("AutoSum")).AsString() == QLatin1String("N");
        o.odp.queue(mrTak);
        f->RxSwitch1->setChecked(false);
        poTak = !f->RxSwitch1->isChecked() && !f->Panel6->isVisibleTo(f) &&
                f->Modul->MemSprawozd->FieldByName(QStringLiteral("AutoSum")).AsString() == QLatin1String("T");
        f->Modul->MemD2->First();
        parPoTak = f->Modul->MemD2Sum->FieldByName(QStringLiteral("PAR")).AsString();
        for (const ZapytanieKomunikatu& z : o.odp.asked())
            pytania << z.tekst;
        f->ZapiszPrzyZamknieciu = false;
        f->reject();
    });
    OtworzInpD2(false, 0, 0);
    const QString pytanie = QStringLiteral("Przełączenie sumowania w tryb automatyczny\rspowoduje, że wszystkie sumy wprowadzone ręcznie,"
                                           "\rzostaną zastąpione wyliczonymi automatycznie.\rCzy chcesz kontynuować ?");
    QCOMPARE(pytania, (QStringList{pytanie, pytanie}));
    QVERIFY(poNie);
    QVERIFY(poTak);
    QCOMPARE(parPoTak, QStringLiteral("76884"));
}

// A position stored twice is loaded with a suffix and the warning; the save is refused naming the
// row, the window stays open, and "Zamknij bez zapisywania zmian" still closes it.
void TestInpD2::podwojoneWierszeBlokujaZapis()
{
    QFETCH(QString, engine);
    TESTDB_SKIP_UNAVAILABLE(engine);
    Okno o(engine);
    o.s.Baza()->exec(QStringLiteral("INSERT INTO QVD2 (IDSPRAW, ID_QV, ID_VEK, ROK, KWARTAL, DZIAL, ROZDZIAL, STATUS, PAR, PAR4, R1, R4) "
                                    "VALUES (?, ?, ?, '11', '1', '750', '75023', '0', '091', '0', 5, 5)"),
                     {o.idSpraw, magazyn::kIdQv, magazyn::kIdVek});
    const int przed = o.s.Ile(QStringLiteral("SELECT COUNT(*) FROM QVD2 WHERE IDSPRAW = ?"), {o.idSpraw});
    bool otwarteDalej = false, zmieniony = false;
    QString parBiezacy;
    QStringList komunikaty;
    NaOknieModalnym([&](QWidget* w) {
        auto* f = qobject_cast<TfrmInpD2QV*>(w);
        if (!f) {
            w->close();
            return;
        }
        zmieniony = f->Zmieniony;
        f->accept();
        otwarteDalej = f->isVisible();
        parBiezacy = f->Modul->MemD2->FieldByName(QStringLiteral("PAR")).AsString();
        for (const ZapytanieKomunikatu& z : o.odp.asked())
            komunikaty << z.tekst;
        f->ZapiszPrzyZamknieciu = false;
        f->accept();
    });
    OtworzInpD2(false, 0, 0);
    QVERIFY(zmieniony);
    QVERIFY(otwarteDalej);
    QCOMPARE(parBiezacy, QStringLiteral("091_1"));
    QCOMPARE(komunikaty.size(), 2);
    QCOMPARE(komunikaty[0], QStringLiteral("Sprawozdanie zawiera podwójną podziałkę klasyfikacyjną. Podwojone rekordy zostały oznaczone "
                                           "przez przyrostek  \"_numer\" po numerze paragrafu.  Żeby było możliwe zapisanie "
                                           "sprawozdania należy poprawić błędy "));
    QCOMPARE(komunikaty[1], QStringLiteral("Sprawozdanie zawiera podwojone rekordy (dz. 750, rozdz. 75023, par. 091_1). Popraw je lub "
                                           "usuń przed zapisem."));
    QCOMPARE(o.s.Ile(QStringLiteral("SELECT COUNT(*) FROM QVD2 WHERE IDSPRAW = ?"), {o.idSpraw}), przed);
    QVERIFY(ModulyZwolnione());
}

// A unit with partial reports 1 and 2 assigned for the period, only partial 1 begun: the open main
// report shows the merge of the partials and is marked changed, and approving it is refused while
// partial 2 has no approved version.
void TestInpD2::czastkoweScalaneIZatwierdzanie()
{
    QFETCH(QString, engine);
    TESTDB_SKIP_UNAVAILABLE(engine);
    Okno o(engine);
    DodajCzastkowe(o);
    QStringList komunikaty;
    QString tytulBledu, tytulOkna;
    int wierszy = -1;
    NaOknieModalnym([&](QWidget* w) {
        auto* f = qobject_cast<TfrmInpD2QV*>(w);
        if (!f) {
            w->close();
            return;
        }
        tytulOkna = f->windowTitle();
        wierszy = f->Modul->MemD2->RecordCount();
        o.odp.clear();
        f->BtnZakonczClick();
        for (const ZapytanieKomunikatu& z : o.odp.asked()) {
            komunikaty << z.tekst;
            tytulBledu = z.tytul;
        }
        f->ZapiszPrzyZamknieciu = false;
        f->reject();
    });
    OtworzInpD2(false, 0, 0);
    QCOMPARE(tytulOkna, QStringLiteral("Rb-27S *"));
    QCOMPARE(wierszy, 1);
    QCOMPARE(komunikaty, QStringList{QStringLiteral("Musisz zatwierdzić wszystkie sprawozdania cząstkowe")});
    QCOMPARE(tytulBledu, QStringLiteral("Błąd"));
    QVERIFY(ModulyZwolnione());
}

// The correction of an approved main report merges the partial reports into the new version at
// once and marks it changed.
void TestInpD2::korektaScalaCzastkowe()
{
    QFETCH(QString, engine);
    TESTDB_SKIP_UNAVAILABLE(engine);
    Okno o(engine);
    DodajCzastkowe(o);
    o.s.Baza()->exec(QStringLiteral("UPDATE QVSPRAWOZD SET DATAZAK = ? WHERE IDSPRAW = ?"), {QDate(2011, 4, 10), o.idSpraw});
    int wersja = -1, wierszy = -1, przedKorekta = -1;
    QString tytul;
    NaOknieModalnym([&](QWidget* w) {
        auto* f = qobject_cast<TfrmInpD2QV*>(w);
        if (!f) {
            w->close();
            return;
        }
        przedKorekta = f->Modul->MemD2->RecordCount();
        WykonajWOknie(f, [f] { f->BtnKorClick(); });
        wersja = f->Modul->MemSprawozd->FieldByName(QStringLiteral("WERSJA")).AsInteger();
        wierszy = f->Modul->MemD2->RecordCount();
        tytul = f->windowTitle();
        f->ZapiszPrzyZamknieciu = false;
        f->reject();
    });
    OtworzInpD2(false, 0, 0);
    QCOMPARE(przedKorekta, 3);
    QCOMPARE(wersja, 1);
    QCOMPARE(wierszy, 1);
    QCOMPARE(tytul, QStringLiteral("Rb-27S *"));
}

// The print menu over the period's templates: the plain printout opens the preview, the CSV item
// writes the ";"-separated file named after the report and period, and the e-signed printout
// closes the signatures even when its template cannot be loaded.
void TestInpD2::drukowanie()
{
    QFETCH(QString, engine);
    TESTDB_SKIP_UNAVAILABLE(engine);
    Okno o(engine, QStringLiteral("2"), QString(), QStringLiteral("19"));
    UstawWyborAdresata([] { return 1; });
    struct Przywroc {
        ~Przywroc() { UstawWyborAdresata(nullptr); }
    } przywroc;
    const QString csv = o.folder.filePath(QStringLiteral("eksport.CSV"));
    ScriptedFileChooser pliki({csv});
    QString podglad, podpowiedz;
    bool podpisyZamkniete = false;
    NaOknieModalnym([&](QWidget* w) {
        auto* f = qobject_cast<TfrmInpD2QV*>(w);
        if (!f) {
            w->close();
            return;
        }
        ZamknijNastepneOkno(f, &podglad);
        // The fixture stored no chapter rows: the print's save writes them.
        f->OznaczZmiane();
        WykonajWOknie(f, [f] { f->Drukuj(false); });
        WykonajWOknie(f, [f] { f->Drukuj(true); });
        if (!pliki.asked().isEmpty())
            podpowiedz = pliki.asked().first().sciezka;
        // Without the signed template: a message, and the signatures are closed again.
        f->Modul->EPodpisyOtworz(-2);
        UstawKatalogSzablonow(o.folder.path());
        WykonajWOknie(f, [f] { f->DrukujEPodpisane(); });
        UstawKatalogSzablonow(QString());
        podpisyZamkniete = !f->Modul->QVSPRAWOZDEPODPIS->Active();
        f->ZapiszPrzyZamknieciu = false;
        f->reject();
    });
    OtworzInpD2(false, 0, 0);
    QCOMPARE(podglad, QStringLiteral("TFastReportPodglad_D"));
    QVERIFY2(podpowiedz.contains(QStringLiteral("Rb-27S_2019_kwartal_2")), qPrintable(podpowiedz));
    QFile plik(csv);
    QVERIFY(plik.open(QIODevice::ReadOnly));
    const QByteArray tresc = plik.readAll();
    QVERIFY2(tresc.contains(';'), tresc.constData());
    QVERIFY(podpisyZamkniete);
}

// A stored row whose paragraph the period's dictionary lacks: "Weryfikacja" lists the error, and
// with the marks on the paragraph cell of that row is coloured; a change turns the marks off.
void TestInpD2::weryfikacjaZaznaczaBledy()
{
    QFETCH(QString, engine);
    TESTDB_SKIP_UNAVAILABLE(engine);
    Okno o(engine);
    o.s.Baza()->exec(QStringLiteral("DELETE FROM QVBLEDY"));
    o.s.Baza()->exec(QStringLiteral("INSERT INTO QVD2 (IDSPRAW, ID_QV, ID_VEK, ROK, KWARTAL, DZIAL, ROZDZIAL, STATUS, PAR, PAR4, R1, R4) "
                                    "VALUES (?, ?, ?, '11', '1', '750', '75023', '0', '999', '0', 5, 5)"),
                     {o.idSpraw, magazyn::kIdQv, magazyn::kIdVek});
    QString lista;
    bool oznaczony = false, inne = true, zgaszone = false;
    NaOknieModalnym([&](QWidget* w) {
        auto* f = qobject_cast<TfrmInpD2QV*>(w);
        if (!f) {
            w->close();
            return;
        }
        ZamknijNastepneOkno(f, &lista);
        WykonajWOknie(f, [f] { f->BtnWeryfikujClick(); });
        f->BtnShowE->setChecked(true);
        QCoreApplication::processEvents();
        db::MemTable& d = *f->Modul->MemD2;
        for (int wiersz = 0; wiersz < d.RecordCount(); ++wiersz) {
            ui::CellParams p;
            f->Siatka->GridGetCellParams(&d.FieldByName(QStringLiteral("PAR")), wiersz, p, false);
            const bool kolor = p.background == QColor(0, 255, 255);
            if (d.valueAt(wiersz, d.fieldIndex(QStringLiteral("PAR"))).toString() == QLatin1String("999"))
                oznaczony = kolor;
            else if (kolor)
                inne = false;
        }
        f->OznaczZmiane();
        zgaszone = !f->BtnShowE->isChecked() && !f->Siatka->ZaznaczBledy;
        f->ZapiszPrzyZamknieciu = false;
        f->reject();
    });
    OtworzInpD2(false, 0, 0);
    QCOMPARE(lista, QStringLiteral("TFrmBledyQV"));
    QVERIFY(oznaczony);
    QVERIFY(inne);
    QVERIFY(zgaszone);
}

// A group unit's report: Yes to the recomputation question sums the members and marks the window
// changed, so that closing saves the sums.
void TestInpD2::grupaPrzeliczona()
{
    QFETCH(QString, engine);
    TESTDB_SKIP_UNAVAILABLE(engine);
    Okno o(engine);
    o.s.Baza()->exec(QStringLiteral("UPDATE QVOBS SET TYP_QV = 'G' WHERE ID_QV = ?"), {magazyn::kIdQv});
    QString tytul;
    NaOknieModalnym([&](QWidget* w) {
        auto* f = qobject_cast<TfrmInpD2QV*>(w);
        if (!f) {
            w->close();
            return;
        }
        tytul = f->windowTitle();
        f->ZapiszPrzyZamknieciu = false;
        f->reject();
    });
    OtworzInpD2(false, 0, 0);
    QVERIFY(!o.odp.asked().isEmpty());
    QCOMPARE(o.odp.asked().first().tekst, QStringLiteral("Otwarte sprawozdanie sumaryczne - czy przeliczyć?"));
    QCOMPARE(tytul, QStringLiteral("Rb-27S *"));
}

// A classification typed a second time in the window's grid is refused by the report module.
void TestInpD2::podwojonaKlasyfikacjaWSiatce()
{
    Okno o(QStringLiteral("sqlite"));
    QStringList komunikaty;
    int wierszy = 0;
    NaOknieModalnym([&](QWidget* w) {
        auto* f = qobject_cast<TfrmInpD2QV*>(w);
        if (!f) {
            w->close();
            return;
        }
        db::MemTable& d = *f->Modul->MemD2;
        o.odp.clear();
        d.Append();
        for (const auto& [p, v] : {std::pair{"DZIAL", "750"}, {"ROZDZIAL", "75023"}, {"PAR", "020"}, {"PAR4", "1"}})
            d.FieldByName(QString::fromLatin1(p)).SetAsString(QString::fromLatin1(v));
        try {
            d.Post();
        } catch (...) {
        }
        if (d.State() != db::DataSetState::Browse)
            d.Cancel();
        wierszy = d.RecordCount();
        for (const ZapytanieKomunikatu& z : o.odp.asked())
            komunikaty << z.tekst;
        f->ZapiszPrzyZamknieciu = false;
        f->reject();
    });
    OtworzInpD2(false, 0, 0);
    QCOMPARE(komunikaty, QStringList{QStringLiteral("Taka klasyfikacja budżetowa już jest wprowadzona!")});
    QCOMPARE(wierszy, 3);
}

// A clerk types a new row: the paragraph and Enter take him to the fourth digit, where its list
// drops down; he clicks the plan cell and types the amount. The amount lands in the plan cell,
// nowhere else, and once the row is posted the cursor stays on it in its sorted place.
void TestInpD2::kwotaPoKliknieciuKomorki()
{
    Okno o(QStringLiteral("sqlite"));
    QString par4, par, wierszKursora;
    double r1 = -1, r1Wpisane = -1;
    int stan = -1;
    NaOknieModalnym([&](QWidget* w) {
        auto* f = qobject_cast<TfrmInpD2QV*>(w);
        if (!f) {
            w->close();
            return;
        }
        const auto pisz = [](const QString& tekst) {
            for (QChar c : tekst) {
                QTest::keyClicks(QApplication::focusWidget(), QString(c));
                QCoreApplication::processEvents();
            }
        };
        const auto enter = [] {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            QCoreApplication::processEvents();
        };
        db::MemTable& d = *f->Modul->MemD2;
        f->GridD->setFocus();
        d.First();
        QCoreApplication::processEvents();
        QTest::keyClick(f->GridD, Qt::Key_Insert);
        QCoreApplication::processEvents();
        pisz(QStringLiteral("750"));
        enter();
        pisz(QStringLiteral("75023"));
        enter();
        pisz(QStringLiteral("097"));
        enter();
        const int r1Kolumna = f->GridD->columnOfField(QStringLiteral("R1"));
        QTest::mouseClick(f->GridD->viewport(), Qt::LeftButton, {},
                          f->GridD->viewport()->mapFrom(f->GridD, f->GridD->cellRect(r1Kolumna, f->GridD->currentRow()).center()));
        QCoreApplication::processEvents();
        pisz(QStringLiteral("5000,00"));
        enter();
        r1Wpisane = d.FieldByName(QStringLiteral("R1")).AsFloat();
        // The fourth digit typed afterwards; entering the plan cell again posts the row.
        const int czwarta = f->GridD->columnOfField(QStringLiteral("PAR4"));
        QTest::mouseClick(f->GridD->viewport(), Qt::LeftButton, {},
                          f->GridD->viewport()->mapFrom(f->GridD, f->GridD->cellRect(czwarta, f->GridD->currentRow()).center()));
        QCoreApplication::processEvents();
        pisz(QStringLiteral("0"));
        enter();
        stan = int(d.State());
        par = d.FieldByName(QStringLiteral("PAR")).AsString();
        par4 = d.FieldByName(QStringLiteral("PAR4")).AsString();
        r1 = d.FieldByName(QStringLiteral("R1")).AsFloat();
        wierszKursora = f->GridD->model()->index(f->GridD->currentRow(), f->GridD->columnOfField(QStringLiteral("PAR"))).data().toString();
        f->ZapiszPrzyZamknieciu = false;
        f->reject();
    });
    OtworzInpD2(false, 0, 0);
    QCOMPARE(r1Wpisane, 5000.0);
    QCOMPARE(stan, int(db::DataSetState::Browse));
    QCOMPARE(par, QStringLiteral("097"));
    QCOMPARE(par4, QStringLiteral("0"));
    QCOMPARE(r1, 5000.0);
    QCOMPARE(wierszKursora, QStringLiteral("097"));
}

// Opened again, the window shows its amounts with two decimals and blanks between thousands, in
// the grid and in the chapter-sum bars, and its date the Polish way.
void TestInpD2::formatyKwotIDat()
{
    Okno o(QStringLiteral("sqlite"));
    o.s.Baza()->exec(QStringLiteral("UPDATE QVSPRAWOZD SET DAT_SKW = ? WHERE IDSPRAW = ?"), {QDate(2026, 12, 19), o.idSpraw});
    QStringList wyliczone, wpisane, komorki;
    QString data;
    for (int raz = 0; raz < 2; ++raz) {
        NaOknieModalnym([&, raz](QWidget* w) {
            auto* f = qobject_cast<TfrmInpD2QV*>(w);
            if (!f) {
                w->close();
                return;
            }
            if (raz == 1) {
                f->Modul->MemD2->Locate(QStringLiteral("PAR"), QStringLiteral("001"));
                QCoreApplication::processEvents();
                for (ui::FieldLineEdit* e : f->EdWyliczone)
                    wyliczone << e->text();
                for (ui::FieldLineEdit* e : f->EdWpisane)
                    wpisane << e->text();
                const int r1 = f->GridD->columnOfField(QStringLiteral("R1"));
                komorki << f->GridD->model()->index(f->GridD->currentRow(), r1).data().toString();
                data = f->EdDataS->text();
            }
            f->accept();
        });
        OtworzInpD2(false, 0, 0);
    }
    QVERIFY2(wyliczone.contains(QStringLiteral("98 000,00")), qPrintable(wyliczone.join(QLatin1Char('|'))));
    QCOMPARE(wpisane.value(1), QStringLiteral("0,00"));
    QCOMPARE(komorki, QStringList{QStringLiteral("98 000,00")});
    QCOMPARE(data, QStringLiteral("19.12.2026"));
}

// Closing a window with an amount changed asks first: Anuluj keeps the window, Tak closes with the
// save, Nie without it; with nothing changed it closes at once. So by Esc, and so by close() and by
// the close event the title bar's button sends, also for an amount still being typed in its cell
// (not yet posted). A window closed opens again.
void TestInpD2::escPytaOZmiany_data()
{
    QTest::addColumn<int>("sposob");   // 0 Esc, 1 close(), 2 the close event sent to the window
    QTest::addColumn<int>("zmiana");   // 0 none, 1 posted, 2 typed into the cell and not posted
    QTest::addColumn<int>("odpowiedz");
    QTest::addColumn<bool>("zamkniete");
    QTest::addColumn<double>("zapisane");
    QTest::newRow("Esc: Anuluj stays") << 0 << 1 << int(mrAnuluj) << false << 1500.5;
    QTest::newRow("Esc: Tak saves") << 0 << 1 << int(mrTak) << true << 777.0;
    QTest::newRow("Esc: Nie discards") << 0 << 1 << int(mrNie) << true << 1500.5;
    QTest::newRow("Esc: unchanged closes") << 0 << 0 << int(mrAnuluj) << true << 1500.5;
    QTest::newRow("close(), typed: Nie discards") << 1 << 2 << int(mrNie) << true << 1500.5;
    QTest::newRow("close event, typed: Tak saves") << 2 << 2 << int(mrTak) << true << 777.0;
    QTest::newRow("close event, typed: Anuluj stays") << 2 << 2 << int(mrAnuluj) << false << 1500.5;
    QTest::newRow("close event: unchanged closes") << 2 << 0 << int(mrAnuluj) << true << 1500.5;
}
void TestInpD2::escPytaOZmiany()
{
    QFETCH(int, sposob);
    QFETCH(int, zmiana);
    QFETCH(int, odpowiedz);
    QFETCH(bool, zamkniete);
    QFETCH(double, zapisane);
    Okno o(QStringLiteral("sqlite"));
    bool widoczne = true;
    QStringList pytania;
    NaOknieModalnym([&](QWidget* w) {
        auto* f = qobject_cast<TfrmInpD2QV*>(w);
        if (!f) {
            w->close();
            return;
        }
        db::MemTable& d = *f->Modul->MemD2;
        d.Locate(QStringLiteral("PAR"), QStringLiteral("020"));
        f->GridD->setFocus();
        if (zmiana == 1) {
            d.Edit();
            d.FieldByName(QStringLiteral("R1")).SetAsFloat(777);
            d.Post();
        } else if (zmiana == 2) {
            f->GridD->setSelectedIndex(f->GridD->columnOfField(QStringLiteral("R1")));
            QCoreApplication::processEvents();
            QTest::keyClicks(f->GridD, QStringLiteral("777"));
        }
        o.odp.clear();
        o.odp.queue(odpowiedz);
        if (sposob == 0) {
            QTest::keyClick(f->GridD, Qt::Key_Escape);
        } else if (sposob == 1) {
            f->close();
        } else {
            QCloseEvent zdarzenie;
            QCoreApplication::sendEvent(f->windowHandle(), &zdarzenie);
        }
        QCoreApplication::processEvents();
        pytania = o.Komunikaty();
        widoczne = f->isVisible();
        if (widoczne) {
            f->ZapiszPrzyZamknieciu = false;
            f->done(QDialog::Rejected);
        }
    });
    OtworzInpD2(false, 0, 0);
    QCOMPARE(pytania, zmiana ? QStringList{QStringLiteral("Sprawozdanie zawiera niezapisane zmiany. Zapisać je przed zamknięciem okna?")}
                             : QStringList{});
    QCOMPARE(widoczne, !zamkniete);
    QCOMPARE(testdb::value(o.s.Baza(), QStringLiteral("SELECT R1 FROM QVD2 WHERE IDSPRAW = ? AND PAR = '020'"), {o.idSpraw}).toDouble(),
             zapisane);
    QVERIFY(ModulyZwolnione());
    bool ponownie = false;
    NaOknieModalnym([&](QWidget* w) {
        if (auto* f = qobject_cast<TfrmInpD2QV*>(w)) {
            ponownie = true;
            f->ZapiszPrzyZamknieciu = false;
        }
        w->close();
    });
    OtworzInpD2(false, 0, 0);
    QVERIFY(ponownie);
}

// The keys of the window's grid: F5 pads the dział and opens its list, Shift+Del empties a code cell
// and sets an amount cell to 0.
void TestInpD2::klawiszeSiatki()
{
    Okno o(QStringLiteral("sqlite"));
    QString dzial, poShiftDel;
    bool lista = false;
    double kwota = -1;
    NaOknieModalnym([&](QWidget* w) {
        auto* f = qobject_cast<TfrmInpD2QV*>(w);
        if (!f) {
            w->close();
            return;
        }
        db::MemTable& d = *f->Modul->MemD2;
        d.First();
        f->GridD->setFocus();
        f->GridD->setSelectedIndex(4);
        QCoreApplication::processEvents();
        QTest::keyClick(f->GridD, Qt::Key_Delete, Qt::ShiftModifier);
        kwota = d.FieldByName(QStringLiteral("R1")).AsFloat();
        d.Cancel();
        f->GridD->setSelectedIndex(2);
        QCoreApplication::processEvents();
        QTest::keyClick(f->GridD, Qt::Key_Delete, Qt::ShiftModifier);
        poShiftDel = d.FieldByName(QStringLiteral("PAR")).AsString();
        d.Cancel();
        f->GridD->setSelectedIndex(0);
        QCoreApplication::processEvents();
        d.Edit();
        d.FieldByName(QStringLiteral("DZIAL")).SetAsString(QStringLiteral("10"));
        QTest::keyClick(f->GridD, Qt::Key_F5);
        dzial = d.FieldByName(QStringLiteral("DZIAL")).AsString();
        lista = f->RXLook1->isDroppedDown();
        f->RXLook1->hide();
        d.Cancel();
        f->ZapiszPrzyZamknieciu = false;
        f->reject();
    });
    OtworzInpD2(false, 0, 0);
    QCOMPARE(kwota, 0.0);
    QCOMPARE(dzial, QStringLiteral("010"));
    QVERIFY(lista);
    QCOMPARE(poShiftDel, QString());
}

// A wrong paragraph: the message box takes the window's activation; once it is closed and the
// window active again, the paragraph list opened after it keeps the focus, so the clerk's keys
// choose in it and Enter writes the paragraph chosen, not the first one.
void TestInpD2::listaPoKomunikacie()
{
    Okno o(QStringLiteral("sqlite"));
    QString par, lista;
    QStringList komunikaty;
    bool fokusNaLiscie = false;
    const bool pokazane = oknatest::WOknie<TfrmInpD2QV>(
        [&](TfrmInpD2QV* f) {
            QVERIFY(QTest::qWaitForWindowActive(f));
            db::MemTable& d = *f->Modul->MemD2;
            d.Last();
            f->GridD->setFocus();
            f->GridD->setSelectedIndex(2);
            QCoreApplication::processEvents();
            {
                OknoKomunikatu komunikat;
                d.Edit();
                d.FieldByName(QStringLiteral("PAR")).SetAsString(QStringLiteral("999"));
                QTest::keyClick(f->GridD, Qt::Key_F5);
                komunikaty = komunikat.teksty;
            }
            f->activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(f));
            ui::LookupList* l = f->RXLook1->isDroppedDown() ? f->RXLook1 : f->RXLook2;
            lista = l->dataField();
            fokusNaLiscie = QApplication::focusWidget() == l;
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            par = d.FieldByName(QStringLiteral("PAR")).AsString();
            d.Cancel();
        },
        [] { OtworzInpD2(false, 0, 0); });
    QVERIFY(pokazane);
    QCOMPARE(komunikaty, QStringList{kBrak});
    QCOMPARE(lista, QStringLiteral("PAR"));
    QVERIFY(fokusNaLiscie);
    QCOMPARE(par, QStringLiteral("003"));
}

// A row left without its fourth digit, its amount typed and Enter pressed: the row check tells the
// clerk once, in a box of its own, and every amount stays where it was typed: the last one, and
// one typed into the row before it.
void TestInpD2::niepelnyWierszJedenKomunikat_data()
{
    QTest::addColumn<QString>("pole");
    QTest::addColumn<QString>("tekst");
    QTest::addColumn<double>("kwota");
    QTest::addColumn<bool>("najpierwR3");
    QTest::newRow("R1") << QStringLiteral("R1") << QStringLiteral("5000") << 5000.0 << false;
    QTest::newRow("R2 after R3") << QStringLiteral("R2") << QStringLiteral("1234,56") << 1234.56 << true;
}
void TestInpD2::niepelnyWierszJedenKomunikat()
{
    QFETCH(QString, pole);
    QFETCH(QString, tekst);
    QFETCH(double, kwota);
    QFETCH(bool, najpierwR3);
    Okno o(QStringLiteral("sqlite"));
    QStringList komunikaty;
    double wpisana = -1, r3 = -1;
    const bool pokazane = oknatest::WOknie<TfrmInpD2QV>(
        [&](TfrmInpD2QV* f) {
            QVERIFY(QTest::qWaitForWindowActive(f));
            db::MemTable& d = *f->Modul->MemD2;
            const auto pisz = [](const QString& tekst) {
                QTest::keyClicks(QApplication::focusWidget(), tekst);
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
                QCoreApplication::processEvents();
            };
            const auto kliknij = [f](const QString& pole) {
                const int k = f->GridD->columnOfField(pole);
                QTest::mouseClick(f->GridD->viewport(), Qt::LeftButton, {},
                                  f->GridD->viewport()->mapFrom(f->GridD, f->GridD->cellRect(k, f->GridD->currentRow()).center()));
                QCoreApplication::processEvents();
            };
            // A stored row whose fourth digit the clerk wipes (Shift+Del) and leaves by a click.
            d.First();
            f->GridD->setFocus();
            f->GridD->setSelectedIndex(f->GridD->columnOfField(QStringLiteral("PAR4")));
            QCoreApplication::processEvents();
            QTest::keyClick(f->GridD, Qt::Key_Delete, Qt::ShiftModifier);
            if (najpierwR3) {
                kliknij(QStringLiteral("R3"));
                pisz(QStringLiteral("77"));
            }
            kliknij(pole);
            {
                OknoKomunikatu komunikat;
                pisz(tekst);
                f->activateWindow();
                QVERIFY(QTest::qWaitForWindowActive(f));
                QCoreApplication::processEvents();
                komunikaty = komunikat.teksty;
            }
            wpisana = d.FieldByName(pole).AsFloat();
            r3 = d.FieldByName(QStringLiteral("R3")).AsFloat();
            if (d.State() != db::DataSetState::Browse)
                d.Cancel();
        },
        [] { OtworzInpD2(false, 0, 0); });
    QVERIFY(pokazane);
    QCOMPARE(komunikaty, QStringList{kNiepelne});
    QCOMPARE(wpisana, kwota);
    QCOMPARE(r3, najpierwR3 ? 77.0 : 0.0);
}

// Approving an open report through the wizard: afterwards "Czy chcesz wydrukować sprawozdanie ?"
// is asked, and Yes opens the preview.
void TestInpD2::zatwierdzenieIDruk()
{
    Okno o(QStringLiteral("sqlite"));
    db::Connection* c = o.s.Baza();
    c->exec(QStringLiteral("INSERT INTO %1 (UserID, Rights, Operator, Ptype, Pas, LOGIN) VALUES ('U1', 'U', 'U1', 0, NULL, 'u1')")
                .arg(TabelaUzytkownikow(false)));
    c->exec(QStringLiteral("UPDATE QVSPRAWOZD SET AutoSum = 'T', DAT_SKW = ? WHERE IDSPRAW = ?"), {QDate(2011, 4, 5), o.idSpraw});
    c->exec(QStringLiteral("DELETE FROM QVBLEDY"));
    UstawWyborAdresata([] { return 1; });
    struct Przywroc {
        ~Przywroc() { UstawWyborAdresata(nullptr); }
    } przywroc;
    QStringList okna;
    bool zatwierdzone = false;
    NaOknieModalnym([&](QWidget* w) {
        auto* f = qobject_cast<TfrmInpD2QV*>(w);
        if (!f) {
            w->close();
            return;
        }
        // The wizard is walked to its end; the error list and the preview are closed as they come.
        std::function<void(int)> prowadz = [&, f](int prob) {
            QTimer::singleShot(20, f, [&, f, prob] {
                QWidget* m = QApplication::activeModalWidget();
                if (m && m != f) {
                    const QString klasa = QString::fromLatin1(m->metaObject()->className());
                    if (okna.isEmpty() || okna.last() != klasa)
                        okna << klasa;
                    if (auto* k = qobject_cast<TfrmZatwWizQV*>(m)) {
                        if (k->btnNext->isEnabled())
                            k->btnNext->click();
                    } else {
                        m->close();
                    }
                }
                if (prob > 0)
                    prowadz(prob - 1);
            });
        };
        prowadz(300);
        WykonajWOknie(f, [f] { f->BtnZakonczClick(); });
        zatwierdzone = f->WersjaZatwierdzona();
        f->ZapiszPrzyZamknieciu = false;
        f->reject();
    });
    OtworzInpD2(false, 0, 0);
    QStringList pytania;
    for (const ZapytanieKomunikatu& z : o.odp.asked())
        pytania << z.tekst;
    QVERIFY2(zatwierdzone, qPrintable(pytania.join(u'|') + u'|' + okna.join(u',')));
    QVERIFY(pytania.contains(QStringLiteral("Czy chcesz wydrukować sprawozdanie ?")));
    QVERIFY(okna.contains(QStringLiteral("TfrmZatwWizQV")));
    QCOMPARE(okna.last(), QStringLiteral("TFastReportPodglad_D"));
}

TERAVO_TEST_MAIN(TestInpD2, Widgets);
#include "tst_inp_d2.moc"
