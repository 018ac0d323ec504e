// The Excel items of the Rb-27S and Rb-28S windows over a stored report: the template's sheet
// filled with the period's heading and one line per row (codes alone or with the names of the
// period's dictionaries, amounts as numbers), every other cell as the template has it, the result
// handed once to the spreadsheet program; a cancelled dialog writes nothing, a failed save says why.

#include "TestMain.h"
#include "ScriptedFileChooser.h"
#include "ScriptedResponder.h"
#include "OknaTestowe.h"
#include "../platform/xlsx/Openpyxl.h"
#include "TestDatabases.h"

#include "reports/income_expenditure/FrmInpDW2QV.h"
#include "reports/income_expenditure/RejestracjaDochodowWydatkow.h"
#include "reports/income_expenditure/dmSprawQV_DW.h"

#include "framework/forms/uInpWspolneQV.h"
#include "framework/printing/SzablonyWydrukow.h"
#include "framework/store/KonfiguracjaSzkieletu.h"
#include "framework/store/dmSprawQV.h"
#include "core/services/Konfiguracja.h"
#include "core/ui/ProgressDlg.h"
#include "core/users/IdentyfikatorUzytkownika.h"

#include "platform/db/datasets/MemTable.h"
#include "platform/xlsx/Session.h"

#include <QApplication>
#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <tuple>

namespace dwexceltest {

// The amount fields of the position tables, from field 20 on.
const QStringList kKwotyD{QStringLiteral("R1"), QStringLiteral("R2"), QStringLiteral("R3"),  QStringLiteral("R4"),
                          QStringLiteral("R9"), QStringLiteral("R10"), QStringLiteral("R5"), QStringLiteral("R6"),
                          QStringLiteral("R7"), QStringLiteral("R8"),  QStringLiteral("R11"), QStringLiteral("R11Z"),
                          QStringLiteral("R11R")};
const QStringList kKwotyW{QStringLiteral("R1"),  QStringLiteral("R10"), QStringLiteral("R4"),
                          QStringLiteral("R11"), QStringLiteral("R12"), QStringLiteral("R9"),
                          QStringLiteral("R12U"), QStringLiteral("R12B"), QStringLiteral("R14")};
constexpr int kPierwszaKwota = 20;
constexpr int kWierszDanych = 11; // the template's data line, under the line of column numbers
// The single column of the layouts before 2006-06-01 (Rb-27S R11, Rb-28S R12), which the workbooks
// leave out as the XLSX sheets do.
QString PozaSkoroszytem(const QString& typ)
{
    return typ == QLatin1String("D") ? QStringLiteral("R11") : QStringLiteral("R12");
}
// The unit as the sheet names it after "Nazwa i adres jednostki sprawozdawczej:".
const QString kNazwaIAdres = QStringLiteral("Szkoła Podstawowa nr 5 w Zielonej, ul. Lipowa 3, 00-950 Zielona");

// One stored row: its codes, how the plain and the descriptive items write them.
struct Wiersz {
    QString dzial, rozdzial, par, par4;
    QStringList zwykle;   // dział, rozdział, paragraph as the cells show them
    QStringList opisowe;
};

QList<Wiersz> Wiersze(const QString& typ, bool czwartaCyfra, const QString& oswiata)
{
    const QString rolnictwo = QStringLiteral("010 Rolnictwo i łowiectwo");
    const QString pozostala = QStringLiteral("01095 Pozostała działalność");
    const QString szkoly = QStringLiteral("80101 Szkoły podstawowe");
    const QString cyfra0 = QStringLiteral(" 0 bez wyodrębnienia źródła finansowania");
    if (typ == QLatin1String("W"))
        return {{"010", "01095", "421", "0", {"010", "01095", "4210"},
                 {rolnictwo, pozostala, QStringLiteral("421 Zakup materiałów i wyposażenia") + cyfra0}},
                {"801", "80101", "401", "0", {"801", "80101", "4010"},
                 {oswiata, szkoly, QStringLiteral("401 Wynagrodzenia osobowe pracowników") + cyfra0}}};
    if (!czwartaCyfra)
        return {{"010", "01095", "083", "", {"010", "01095", "083"}, {rolnictwo, pozostala, QStringLiteral("083 Wpływy z usług")}},
                {"801", "80101", "092", "", {"801", "80101", "092"}, {oswiata, szkoly, QStringLiteral("092 Wpływy z pozostałych odsetek")}}};
    return {{"010", "01095", "083", "1", {"010", "01095", "0831"},
             {rolnictwo, pozostala,
              QStringLiteral("083 Wpływy z usług 1 finansowanie programów ze środków bezzwrotnych z Unii Europejskiej")}},
            {"801", "80101", "092", "0", {"801", "80101", "0920"},
             {oswiata, szkoly, QStringLiteral("092 Wpływy z pozostałych odsetek") + cyfra0}}};
}

// The amount of a row's field: distinct per row and field, with grosze; the second row's first
// amount is negative.
double Kwota(int wiersz, int pole)
{
    const double k = (wiersz + 1) * 100000.0 + (pole + 1) * 100.0 + 0.25 * (pole % 4);
    return wiersz == 1 && pole == 0 ? -k : k;
}

// The unit's stored report of the type and period with the rows above; dział 801 is renamed from
// 2020 on, so the name shows which dictionary version was read.
struct Okno {
    magazyn::Stanowisko s;
    ScriptedResponder odp{{}, mrTak};
    QTemporaryDir folder;
    TKonfiguracja konfiguracja;
    QString typ;
    QList<Wiersz> wiersze;

    Okno(const QString& engine, const QString& typ, const QString& rok, const QString& okres, bool czwartaCyfra, const QString& oswiata)
        : s(engine), typ(typ), wiersze(Wiersze(typ, czwartaCyfra, oswiata))
    {
        oknatest::UstawOkres(s, rok, okres);
        konfiguracja.PlikIni = folder.filePath(QStringLiteral("teravo.ini"));
        UstawKonfiguracjeSzkieletu(&konfiguracja);
        db::Connection* c = s.Baza();
        c->exec(QStringLiteral("INSERT INTO RIGHTS (UserID, Grupa, Opcja, Val1, Operator) VALUES ('U1', 'Uprawnienia', 'Modyfikacja', "
                               "'Tak', 'ADM')"));
        UstawBiezacegoUzytkownika(QStringLiteral("U1"), QStringLiteral("u1"));
        // The unit's name in the period and its register entries: the address of the one valid on
        // the period's last day goes into the workbook.
        c->exec(QStringLiteral("UPDATE QVOBS SET NAZWA = 'Szkoła Podstawowa nr 5 w Zielonej' WHERE ID_QV = ?"), {magazyn::kIdQv});
        for (const auto& [historia, ulica, od, doDnia] :
             {std::tuple{1, "ul. Stara 1", QDate(1999, 1, 1), QDate(2000, 12, 31)}, std::tuple{2, "ul. Lipowa 3", QDate(2001, 1, 1), QDate(2080, 12, 31)}})
            c->exec(QStringLiteral("INSERT INTO QVDOP (ID_QV, ID_VEK, HISTORIA, URZAD, ULICA, KODPOCZ, MIEJSC, DPOCZ, DKON) VALUES "
                                   "(?, ?, ?, 'SP 5', ?, '00-950', 'Zielona', ?, ?)"),
                    {magazyn::kIdQv, magazyn::kIdVek, historia, QString::fromUtf8(ulica), od, doDnia});
        c->exec(QStringLiteral("UPDATE S_DZIAL SET DKON = ? WHERE DZIAL = '801'"), {QDate(2019, 12, 31)});
        c->exec(QStringLiteral("INSERT INTO S_DZIAL (DZIAL, HISTORIA, NAZWA, DPOCZ, DKON) VALUES ('801', 1, 'Oświata i wychowanie "
                               "(od 2020)', ?, ?)"),
                {QDate(2020, 1, 1), QDate(2080, 12, 31)});
        int idSpraw = 0;
        {
            TdtmSprawQV mod;
            idSpraw = mod.UtworzWersje(typ, magazyn::kIdVek, magazyn::kIdQv, rok, okres, 0, 0, false, 0);
            mod.InicjujWersje(typ, magazyn::kIdVek, magazyn::kIdQv, rok, okres, 0, 0, 0);
        }
        const QStringList& kwoty = typ == QLatin1String("D") ? kKwotyD : kKwotyW;
        for (int w = 0; w < wiersze.size(); ++w) {
            const Wiersz& r = wiersze.at(w);
            QVariantList wartosci{idSpraw, magazyn::kIdQv, magazyn::kIdVek, rok, okres, r.dzial, r.rozdzial, r.par,
                                  r.par4.isEmpty() ? QVariant() : QVariant(r.par4)};
            for (int i = 0; i < kwoty.size(); ++i)
                wartosci << Kwota(w, i);
            c->exec(QStringLiteral("INSERT INTO QV%1 (IDSPRAW, ID_QV, ID_VEK, ROK, KWARTAL, DZIAL, ROZDZIAL, STATUS, PAR, PAR4, %2) VALUES "
                                   "(?, ?, ?, ?, ?, ?, ?, '0', ?, ?, %3)")
                        .arg(typ + u'2', kwoty.join(u','), QStringList(kwoty.size(), QStringLiteral("?")).join(u',')),
                    wartosci);
        }
    }
    ~Okno()
    {
        ZwolnijModulySprawozdania(typ);
        UstawKonfiguracjeSzkieletu(nullptr);
        UstawBiezacegoUzytkownika({}, {});
    }
};

// The sheets and cells of a workbook as openpyxl reads them: per cell its value and number format.
QJsonObject Skoroszyt(const QString& plik)
{
    bool ok = false;
    const QString wynik = openpyxl::run(QStringLiteral(R"(
import json
wb = openpyxl.load_workbook(sys.argv[1])
ws = wb.worksheets[0]
komorki = {}
for row in ws.iter_rows():
    for c in row:
        if c.value is not None:
            komorki[c.coordinate] = [c.value, c.number_format]
print(json.dumps({"arkusze": wb.sheetnames, "komorki": komorki}))
)"),
                                        {plik}, &ok);
    if (!ok)
        qWarning("%s", qPrintable(wynik));
    return QJsonDocument::fromJson(wynik.toUtf8()).object();
}

// A cell as the user sees it: a whole number under a format of zeros keeps its leading zeros.
QString Pokazana(const QJsonArray& komorka)
{
    const QJsonValue v = komorka.at(0);
    const QString format = komorka.at(1).toString();
    if (v.isDouble() && QRegularExpression(QStringLiteral("^0+$")).match(format).hasMatch())
        return QString::number(qint64(v.toDouble())).rightJustified(format.size(), u'0');
    return v.isString() ? v.toString() : v.toVariant().toString();
}

int NumerWiersza(const QString& adres)
{
    return QStringView(adres).mid(adres.indexOf(QRegularExpression(QStringLiteral("\\d")))).toInt();
}

QString Adres(const QString& adres, int wiersz)
{
    return adres.left(adres.indexOf(QRegularExpression(QStringLiteral("\\d")))) + QString::number(wiersz);
}

void Silniki(const std::function<void(const QString& engine)>& wiersze)
{
    wiersze(QStringLiteral("sqlite"));
    wiersze(QStringLiteral("firebird"));
}

class TestDwExcel : public QObject {
    Q_OBJECT

    QStringList m_przekazane;

private slots:
    void initTestCase()
    {
        ZarejestrujDochodyWydatki();
        // Nothing is opened on the test machine: the workbooks handed on are only recorded.
        xlsx::Session::setOpener([this](const QString& plik) {
            m_przekazane.append(plik);
            return true;
        });
    }
    void cleanupTestCase() { xlsx::Session::setOpener({}); }
    void init() { m_przekazane.clear(); }

    void eksport_data();
    void eksport();
    void anulowanieIBlad_data();
    void anulowanieIBlad();
};

void TestDwExcel::eksport_data()
{
    QTest::addColumn<QString>("engine");
    QTest::addColumn<QString>("typ");
    QTest::addColumn<QString>("rok");
    QTest::addColumn<QString>("okres");
    QTest::addColumn<bool>("opisowy");
    QTest::addColumn<bool>("czwartaCyfra");
    QTest::addColumn<QString>("koniec");
    QTest::addColumn<QString>("oswiata");
    QTest::addColumn<QString>("skrot");   // the unit's short name; empty: the fixture's
    QTest::addColumn<QString>("proponowany");
    const QString stara = QStringLiteral("801 Oświata i wychowanie");
    const QString nowa = QStringLiteral("801 Oświata i wychowanie (od 2020)");
    Silniki([&](const QString& e) {
        const auto wiersz = [&](const char* nazwa) -> QTestData& { return QTest::addRow("%s %s", qPrintable(e), nazwa) << e; };
        wiersz("Rb-27S I kwartał 2019") << "D" << "19" << "1" << false << true << "31 marca" << stara << ""
                                        << "Rb-27S 5 Szkoła 5.xlsx";
        wiersz("Rb-27S opisowe luty 2020") << "D" << "20" << "B" << true << true << "29 lutego" << nowa << ""
                                           << "Rb-27S 5 Szkoła 5.xlsx";
        wiersz("Rb-27S opisowe 2003, bez czwartej cyfry") << "D" << "03" << "4" << true << false << "31 grudnia" << stara << ""
                                                          << "Rb-27S 5 Szkoła 5.xlsx";
        wiersz("Rb-28S opisowe I kwartał 2019") << "W" << "19" << "1" << true << true << "31 marca" << stara << ""
                                                << "Rb-28S 5 Szkoła 5.xlsx";
        // Characters no file name may hold give way.
        wiersz("Rb-28S luty 2020, nazwa z ukośnikiem") << "W" << "20" << "B" << false << true << "29 lutego" << nowa
                                                       << "SP 5 \"Filia\" Łódź/Bałuty: *?"
                                                       << "Rb-28S 5 SP 5 _Filia_ Łódź_Bałuty_ __.xlsx";
    });
}

void TestDwExcel::eksport()
{
    QFETCH(QString, engine);
    QFETCH(QString, typ);
    QFETCH(QString, rok);
    QFETCH(QString, okres);
    QFETCH(bool, opisowy);
    QFETCH(bool, czwartaCyfra);
    QFETCH(QString, koniec);
    QFETCH(QString, oswiata);
    QFETCH(QString, skrot);
    QFETCH(QString, proponowany);
    TESTDB_SKIP_UNAVAILABLE(engine);
    if (!openpyxl::available())
        QSKIP("python3-openpyxl is not installed");
    Okno o(engine, typ, rok, okres, czwartaCyfra, oswiata);
    if (!skrot.isEmpty())
        o.s.Baza()->exec(QStringLiteral("UPDATE QVOBS SET NAZWA_S = ? WHERE ID_QV = ?"), {skrot, magazyn::kIdQv});
    const QString plik = o.folder.filePath(QStringLiteral("raport.xlsx"));
    ScriptedFileChooser pliki({plik});
    const QStringList& kwoty = typ == QLatin1String("D") ? kKwotyD : kKwotyW;
    QStringList polaPozycji;
    QStringList komunikaty;
    bool kontrolkiWylaczone = true;
    oknatest::WOknieSprawozdania(typ, [&](TfrmInpDW2QV* f) {
        db::MemTable* w = f->Modul->TabelaPozycji(typ);
        for (int n = kPierwszaKwota; n < kPierwszaKwota + kwoty.size(); ++n)
            polaPozycji << w->Fields(n).FieldName();
        o.odp.clear();
        f->EksportDoExcela(opisowy);
        for (const ZapytanieKomunikatu& z : o.odp.asked())
            komunikaty << z.tekst;
        kontrolkiWylaczone = w->ControlsDisabled();
    });
    // The template's tags count the fields in the module's order.
    QCOMPARE(polaPozycji, kwoty);
    // The clerk is told where the workbook went.
    QCOMPARE(komunikaty, QStringList{QStringLiteral("Raport zapisano w pliku:\r\n") + QDir::toNativeSeparators(plik)});
    QVERIFY(!kontrolkiWylaczone);
    QVERIFY(!frmProgress());
    QCOMPARE(pliki.count(), 1);
    const ZapytanieOPlik& z = pliki.asked().constFirst();
    QVERIFY(z.zapis);
    QCOMPARE(z.filtr, QStringLiteral("Skoroszyt Excela (*.xlsx)"));
    QCOMPARE(z.rozszerzenie, QStringLiteral("xlsx"));
    // The name proposed in the documents folder tells the report and the unit.
    QCOMPARE(z.sciezka, QDir(KatalogDokumentow()).filePath(proponowany));
    QCOMPARE(m_przekazane, QStringList{plik});

    const QString nazwaSzablonu = typ == QLatin1String("D") ? QStringLiteral("qv_D2.xlsx") : QStringLiteral("qv_W2.xlsx");
    const QJsonObject szablon = Skoroszyt(PlikSzablonu(KatalogSzablonow(), nazwaSzablonu));
    const QJsonObject wynik = Skoroszyt(plik);
    QCOMPARE(wynik.value(QStringLiteral("arkusze")).toArray(),
             QJsonArray{typ == QLatin1String("D") ? QStringLiteral("Dochody") : QStringLiteral("Wydatki")});
    const QJsonObject przed = szablon.value(QStringLiteral("komorki")).toObject();
    const QJsonObject po = wynik.value(QStringLiteral("komorki")).toObject();

    int naglowka = 0, wierszy = 0;
    for (auto it = przed.begin(); it != przed.end(); ++it) {
        const QString adres = it.key();
        const QString tekst = it.value().toArray().at(0).toString();
        const auto znacznik = QRegularExpression(QStringLiteral("^\\[(\\d+):(\\d+)\\]$")).match(tekst);
        if (!znacznik.hasMatch()) {
            QCOMPARE(po.value(adres).toArray().at(0), it.value().toArray().at(0));
            continue;
        }
        const int sekcja = znacznik.captured(1).toInt();
        const int n = znacznik.captured(2).toInt();
        if (sekcja == 1) {
            ++naglowka;
            QCOMPARE(Pokazana(po.value(adres).toArray()), n == 1 ? koniec : n == 2 ? QStringLiteral("20") + rok : kNazwaIAdres);
            continue;
        }
        QCOMPARE(sekcja, 6);
        QCOMPARE(NumerWiersza(adres), kWierszDanych);
        ++wierszy;
        for (int k = 0; k < o.wiersze.size(); ++k) {
            const QJsonArray komorka = po.value(Adres(adres, kWierszDanych + k)).toArray();
            if (n <= 3) {
                // A code is a text, its leading zeros its own ("010", "0831").
                const Wiersz& r = o.wiersze.at(k);
                QVERIFY2(komorka.at(0).isString(), qPrintable(adres));
                QCOMPARE(komorka.at(0).toString(), (opisowy ? r.opisowe : r.zwykle).at(n - 1));
            } else {
                QVERIFY2(komorka.at(0).isDouble(), qPrintable(adres));
                QCOMPARE(komorka.at(0).toDouble(), Kwota(k, n - kPierwszaKwota));
            }
        }
        QVERIFY2(!po.contains(Adres(adres, kWierszDanych + int(o.wiersze.size()))), "a data line too many");
    }
    QCOMPARE(naglowka, 3);
    QStringList wSkoroszycie = kwoty;
    wSkoroszycie.removeAll(PozaSkoroszytem(typ));
    QCOMPARE(wierszy, 3 + int(wSkoroszycie.size()));
    // The line of column numbers over the data line: each number once, rising from left to right.
    QList<int> numery;
    for (auto it = po.begin(); it != po.end(); ++it)
        if (NumerWiersza(it.key()) == kWierszDanych - 1)
            numery << it.value().toArray().at(0).toVariant().toInt();
    QCOMPARE(numery.size(), 3 + int(wSkoroszycie.size()));
    QStringList tekst;
    bool rosna = !numery.isEmpty() && numery.first() == 1;
    for (int i = 0; i < numery.size(); ++i) {
        tekst << QString::number(numery.at(i));
        rosna = rosna && (i == 0 || numery.at(i) > numery.at(i - 1));
    }
    QVERIFY2(rosna, qPrintable(tekst.join(u' ')));
}

void TestDwExcel::anulowanieIBlad_data()
{
    QTest::addColumn<QString>("engine");
    QTest::addColumn<QString>("typ");
    QTest::addColumn<bool>("anulowany");
    Silniki([&](const QString& e) {
        QTest::addRow("%s Rb-27S anulowany", qPrintable(e)) << e << "D" << true;
        QTest::addRow("%s Rb-28S folder, którego nie ma", qPrintable(e)) << e << "W" << false;
    });
}

// A cancelled dialog ends silently and writes nothing; a save that fails shows its reason, and the
// window gets back its controls and loses the progress window either way.
void TestDwExcel::anulowanieIBlad()
{
    QFETCH(QString, engine);
    QFETCH(QString, typ);
    QFETCH(bool, anulowany);
    TESTDB_SKIP_UNAVAILABLE(engine);
    Okno o(engine, typ, QStringLiteral("19"), QStringLiteral("1"), true, QString());
    const QString plik = o.folder.filePath(QStringLiteral("brak/raport.xlsx"));
    ScriptedFileChooser pliki({anulowany ? QString() : plik});
    QStringList komunikaty;
    bool kontrolkiWylaczone = true;
    oknatest::WOknieSprawozdania(typ, [&](TfrmInpDW2QV* f) {
        o.odp.clear();
        f->EksportDoExcela(false);
        for (const ZapytanieKomunikatu& z : o.odp.asked())
            komunikaty << z.tekst;
        kontrolkiWylaczone = f->Modul->TabelaPozycji(typ)->ControlsDisabled();
    });
    QCOMPARE(pliki.count(), 1);
    QCOMPARE(komunikaty.size(), anulowany ? 0 : 1);
    if (!anulowany)
        QVERIFY2(komunikaty.constFirst().startsWith(QStringLiteral("Nie można zapisać skoroszytu \"raport.xlsx\".")),
                 qPrintable(komunikaty.constFirst()));
    QVERIFY(!kontrolkiWylaczone);
    QVERIFY(!frmProgress());
    QVERIFY(m_przekazane.isEmpty());
    QCOMPARE(QDir(o.folder.path()).entryList({QStringLiteral("*.xlsx")}, QDir::Files), QStringList());
    QVERIFY(!QFileInfo::exists(plik));
}

} // namespace dwexceltest

using dwexceltest::TestDwExcel;

TERAVO_TEST_MAIN(TestDwExcel, Widgets);

#include "tst_dw_excel.moc"
