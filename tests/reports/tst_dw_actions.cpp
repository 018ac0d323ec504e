// The whole-report actions of the Rb-27S and Rb-28S windows: deleting and reopening a version, the
// workbook of the open report and of every unit of the period, the clipboard copy, and a print
// whose addressee is not confirmed. Each case runs for both types on SQLite and Firebird.

#include "TestMain.h"
#include "ScriptedFileChooser.h"
#include "ScriptedResponder.h"
#include "../framework/RodzinaTestowa.h"
#include "../platform/xlsx/LibreOffice.h"
#include "../platform/xlsx/Openpyxl.h"
#include "OknaTestowe.h"

#include "reports/income_expenditure/FrmInpD2QV.h"
#include "reports/income_expenditure/FrmInpW2QV.h"
#include "reports/income_expenditure/RejestracjaDochodowWydatkow.h"
#include "reports/income_expenditure/dmSprawQV_DW.h"

#include "framework/entry/PasekPrzyciskow.h"
#include "framework/forms/uInpWspolneQV.h"
#include "framework/store/KonfiguracjaSzkieletu.h"
#include "framework/store/dmSprawQV.h"
#include "core/errors/Wyjatki.h"
#include "core/services/Konfiguracja.h"
#include "core/services/WyborAdresata.h"
#include "core/users/IdentyfikatorUzytkownika.h"
#include "core/users/Uprawnienia.h"

#include "platform/db/datasets/MemTable.h"

#include <QApplication>
#include <QClipboard>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

namespace dwakcjetest {

using oknatest::Arkusze;
using oknatest::NaOknieModalnym;

// One stored report of the type for the unit of the period 1/2011, with two chapters; the user holds
// every right of the report's buttons.
struct OknoDW : oknatest::StanowiskoOkna {
    int idSpraw = 0;

    OknoDW(const QString& engine, const QString& t) : StanowiskoOkna(engine, t)
    {
        idSpraw = Sprawozdanie(magazyn::kIdQv, 0);
        if (typ == QLatin1String("D")) {
            Wiersz(idSpraw, magazyn::kIdQv, "750", "75023", "020", "1", 1500.50, 1200);
            Wiersz(idSpraw, magazyn::kIdQv, "756", "75621", "001", "0", 98000, 24500);
        } else {
            Wiersz(idSpraw, magazyn::kIdQv, "750", "75023", "401", "0", 200, 150);
            Wiersz(idSpraw, magazyn::kIdQv, "801", "80101", "401", "0", 0, 900.25);
        }
    }
    // A version of the unit's report (a correction when an approved one exists); its IDSPRAW.
    int Sprawozdanie(int idQv, int czast)
    {
        TdtmSprawQV m;
        const int id = m.UtworzWersje(typ, magazyn::kIdVek, idQv, QStringLiteral("11"), QStringLiteral("1"), 0, 0, false, czast);
        m.InicjujWersje(typ, magazyn::kIdVek, idQv, QStringLiteral("11"), QStringLiteral("1"), 0, 0, czast);
        return id;
    }
    void Wiersz(int id, int idQv, const char* dzial, const char* rozdzial, const char* par, const char* par4, double r1, double r4)
    {
        s.Baza()->exec(QStringLiteral("INSERT INTO ") + Tabela() +
                           QStringLiteral(" (IDSPRAW, ID_QV, ID_VEK, ROK, KWARTAL, DZIAL, ROZDZIAL, STATUS, PAR, PAR4, R1, R4) "
                                          "VALUES (?, ?, ?, '11', '1', ?, ?, '0', ?, ?, ?, ?)"),
                       {id, idQv, magazyn::kIdVek, QString::fromLatin1(dzial), QString::fromLatin1(rozdzial), QString::fromLatin1(par),
                        QString::fromLatin1(par4), r1, r4});
    }
    // The type's position table.
    QString Tabela() const { return QStringLiteral("QV") + typ + u'2'; }

    // Opens the window and runs `akcja` in it; a window the action left open is closed unsaved.
    // False when the window did not show.
    bool WOknie(const std::function<void(TfrmInpDW2QV*)>& akcja) const { return oknatest::WOknieTypu(typ, akcja); }
};

void TypyISilniki()
{
    QTest::addColumn<QString>("engine");
    QTest::addColumn<QString>("typ");
    for (const char* e : {"sqlite", "firebird"})
        for (const char* t : {"D", "W"})
            QTest::newRow(qPrintable(QStringLiteral("%1 %2").arg(QLatin1String(e), QLatin1String(t)))) << QString::fromLatin1(e)
                                                                                                      << QString::fromLatin1(t);
}

// The row of a sheet whose first cell reads `tekst`; empty when none.
QJsonArray WierszArkusza(const QJsonArray& arkusz, const QString& tekst)
{
    for (const QJsonValue& w : arkusz)
        if (w.toArray().first().toString() == tekst)
            return w.toArray();
    return {};
}

} // namespace dwakcjetest

using namespace dwakcjetest;

class TestDwActions : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { ZarejestrujDochodyWydatki(); }

    // The only version deleted closes the window; a sent one is refused and the window stays; with
    // a correction the earlier version comes back.
    void usuwanie_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<QString>("typ");
        QTest::addColumn<QString>("przypadek");
        for (const char* e : {"sqlite", "firebird"})
            for (const char* t : {"D", "W"})
                for (const char* p : {"jedyna", "wyslana", "korekta"})
                    QTest::newRow(qPrintable(QStringLiteral("%1 %2 %3").arg(QLatin1String(e), QLatin1String(t), QLatin1String(p))))
                        << QString::fromLatin1(e) << QString::fromLatin1(t) << QString::fromLatin1(p);
    }
    void usuwanie()
    {
        QFETCH(QString, engine);
        QFETCH(QString, typ);
        QFETCH(QString, przypadek);
        TESTDB_SKIP_UNAVAILABLE(engine);
        OknoDW o(engine, typ);
        int korekta = 0;
        if (przypadek == QLatin1String("wyslana"))
            o.s.Baza()->exec(QStringLiteral("UPDATE QVSPRAWOZD SET DATAZAK = ?, DATAWYSLANIA = ? WHERE IDSPRAW = ?"),
                             {QDate(2011, 4, 10), QDate(2011, 4, 11), o.idSpraw});
        if (przypadek == QLatin1String("korekta")) {
            o.s.Baza()->exec(QStringLiteral("UPDATE QVSPRAWOZD SET DATAZAK = ? WHERE IDSPRAW = ?"), {QDate(2011, 4, 10), o.idSpraw});
            korekta = o.Sprawozdanie(magazyn::kIdQv, 0);
            QVERIFY(korekta > o.idSpraw);
        }
        bool otwarte = true;
        int wersja = -1, wierszy = -1;
        bool zapisPrzyZamknieciu = false;
        QVERIFY(o.WOknie([&](TfrmInpDW2QV* f) {
            QVERIFY(f->Przyciski->btnUsunSpr->isEnabled());
            f->Przyciski->btnUsunSpr->click();
            otwarte = f->isVisible();
            if (otwarte) {
                wersja = f->Modul->MemSprawozd->FieldByName(QStringLiteral("WERSJA")).AsInteger();
                wierszy = (typ == QLatin1String("D") ? f->Modul->MemD2 : f->Modul->MemW2)->RecordCount();
                zapisPrzyZamknieciu = f->ZapiszPrzyZamknieciu;
            }
        }));
        QVERIFY(o.Komunikaty().contains(QStringLiteral("Czy usunąć aktualne sprawozdanie z bazy danych?")));
        const QString tabela = o.Tabela();
        if (przypadek == QLatin1String("wyslana")) {
            QVERIFY(o.Komunikaty().contains(QStringLiteral("Sprawozdania nie można usunąć")));
            QVERIFY(otwarte);
            QVERIFY(zapisPrzyZamknieciu);
            QCOMPARE(o.s.Ile(QStringLiteral("SELECT COUNT(*) FROM QVSPRAWOZD WHERE IDSPRAW = ?"), {o.idSpraw}), 1);
            QCOMPARE(o.s.Ile(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE IDSPRAW = ?").arg(tabela), {o.idSpraw}), 2);
            return;
        }
        QVERIFY(o.Komunikaty().contains(QStringLiteral("Sprawozdanie zostało usunięte")));
        if (przypadek == QLatin1String("jedyna")) {
            QVERIFY(!otwarte);
            QCOMPARE(o.s.Ile(QStringLiteral("SELECT COUNT(*) FROM QVSPRAWOZD WHERE IDSPRAW = ?"), {o.idSpraw}), 0);
            QCOMPARE(o.s.Ile(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE IDSPRAW = ?").arg(tabela), {o.idSpraw}), 0);
            return;
        }
        // The correction went; the original is shown again with its rows, saved on closing.
        QVERIFY(otwarte);
        QCOMPARE(wersja, 0);
        QCOMPARE(wierszy, 2);
        QVERIFY(zapisPrzyZamknieciu);
        QCOMPARE(o.s.Ile(QStringLiteral("SELECT COUNT(*) FROM QVSPRAWOZD WHERE IDSPRAW = ?"), {korekta}), 0);
        QCOMPARE(o.s.Ile(QStringLiteral("SELECT COUNT(*) FROM QVSPRAWAKT WHERE IDSPRAW = ?"), {o.idSpraw}), 1);
    }

    // "Otwórz": shown with reopening allowed unless partial reports are assigned, enabled only on the
    // last approved version not yet sent; it opens the version again.
    void otwieranie_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<QString>("typ");
        QTest::addColumn<QString>("przypadek");
        QTest::addColumn<bool>("widoczny");
        QTest::addColumn<bool>("aktywny");
        struct P {
            const char* nazwa;
            bool widoczny, aktywny;
        };
        for (const char* e : {"sqlite", "firebird"})
            for (const char* t : {"D", "W"})
                for (const P& p : {P{"zatwierdzona", true, true}, P{"wyslana", true, false}, P{"otwarta", true, false},
                                   P{"bez prawa", true, false}, P{"czastkowe", false, false}, P{"wylaczone", false, false}})
                    QTest::newRow(qPrintable(QStringLiteral("%1 %2 %3").arg(QLatin1String(e), QLatin1String(t), QLatin1String(p.nazwa))))
                        << QString::fromLatin1(e) << QString::fromLatin1(t) << QString::fromLatin1(p.nazwa) << p.widoczny << p.aktywny;
    }
    void otwieranie()
    {
        QFETCH(QString, engine);
        QFETCH(QString, typ);
        QFETCH(QString, przypadek);
        QFETCH(bool, widoczny);
        QFETCH(bool, aktywny);
        TESTDB_SKIP_UNAVAILABLE(engine);
        OknoDW o(engine, typ);
        o.konfiguracja.OtwieranieZak = przypadek != QLatin1String("wylaczone");
        if (przypadek != QLatin1String("otwarta"))
            o.s.Baza()->exec(QStringLiteral("UPDATE QVSPRAWOZD SET DATAZAK = ? WHERE IDSPRAW = ?"), {QDate(2011, 4, 10), o.idSpraw});
        if (przypadek == QLatin1String("wyslana"))
            o.s.Baza()->exec(QStringLiteral("UPDATE QVSPRAWOZD SET DATAWYSLANIA = ? WHERE IDSPRAW = ?"), {QDate(2011, 4, 11), o.idSpraw});
        if (przypadek == QLatin1String("bez prawa"))
            o.s.Baza()->exec(QStringLiteral("DELETE FROM RIGHTS WHERE Opcja = ?"), {QStringLiteral("Zamykanie sprawozdań")});
        if (przypadek == QLatin1String("czastkowe")) {
            o.s.Baza()->exec(QStringLiteral("INSERT INTO S_SPRCZAST (CZAST, NAZWA, DPOCZ, DKON, KOD) VALUES (1, 'Rachunek', ?, ?, '1')"),
                             {QDate(2000, 1, 1), QDate(2080, 12, 31)});
            o.s.Baza()->exec(QStringLiteral("INSERT INTO SPRCZAST_QV (CZAST, ID_QV, DPOCZ, DKON) VALUES (1, ?, ?, ?)"),
                             {magazyn::kIdQv, QDate(2000, 1, 1), QDate(2080, 12, 31)});
        }
        bool jestWidoczny = false, jestAktywny = false, otwartaPotem = false;
        QVERIFY(o.WOknie([&](TfrmInpDW2QV* f) {
            jestWidoczny = !f->Przyciski->btnOtworzSpr->isHidden();
            jestAktywny = f->Przyciski->btnOtworzSpr->isEnabled();
            if (jestAktywny) {
                f->Przyciski->btnOtworzSpr->click();
                otwartaPotem = f->WersjaOtwarta() && f->Przyciski->BtnZakoncz->isEnabled();
            }
        }));
        QCOMPARE(jestWidoczny, widoczny);
        QCOMPARE(jestAktywny, aktywny);
        if (aktywny) {
            QVERIFY(otwartaPotem);
            QCOMPARE(o.s.Ile(QStringLiteral("SELECT COUNT(*) FROM QVSPRAWOZD WHERE IDSPRAW = ? AND DATAZAK > ?"),
                             {o.idSpraw, QDate(1999, 1, 1)}),
                     0);
        }
    }

    // A print whose addressee is not confirmed neither saves nor shows anything.
    void drukBezAdresata_data() { TypyISilniki(); }
    void drukBezAdresata()
    {
        QFETCH(QString, engine);
        QFETCH(QString, typ);
        TESTDB_SKIP_UNAVAILABLE(engine);
        OknoDW o(engine, typ);
        UstawWyborAdresata([] { return 0; });
        struct Przywroc {
            ~Przywroc() { UstawWyborAdresata(nullptr); }
        } przywroc;
        bool zmieniony = false;
        QWidget* inneOkno = nullptr;
        QVERIFY(o.WOknie([&](TfrmInpDW2QV* f) {
            f->OznaczZmiane();
            QTimer::singleShot(0, f, [&inneOkno, f] {
                QWidget* w = QApplication::activeModalWidget();
                if (w && w != f) {
                    inneOkno = w;
                    w->close();
                }
            });
            f->Drukuj(false);
            QTest::qWait(20);
            zmieniony = f->Zmieniony;
        }));
        QVERIFY(!inneOkno);
        QVERIFY(zmieniony);
    }

    // "Eksport do xlsx": one sheet named after the unit, the METRYKA rows, the titles of exactly the
    // cells written, and the rows' amounts as numbers (an edit not yet saved included).
    void xlsxJednostki_data() { TypyISilniki(); }
    void xlsxJednostki()
    {
        QFETCH(QString, engine);
        QFETCH(QString, typ);
        TESTDB_SKIP_UNAVAILABLE(engine);
        if (!openpyxl::available())
            QSKIP("openpyxl not available");
        OknoDW o(engine, typ);
        const QString plik = o.folder.filePath(QStringLiteral("jednostka.xlsx"));
        ScriptedFileChooser pliki({plik});
        QVERIFY(o.WOknie([&](TfrmInpDW2QV* f) {
            db::MemTable* w = typ == QLatin1String("D") ? f->Modul->MemD2 : f->Modul->MemW2;
            w->First();
            w->Edit();
            w->FieldByName(QStringLiteral("R4")).SetAsFloat(1234.56);
            f->Eksportdoxlsx1Click();
        }));
        QCOMPARE(pliki.count(), 1);
        QVERIFY(oknatest::PotwierdzonoZapis(o.odp, plik));
        const QJsonObject arkusze = Arkusze(plik);
        QCOMPARE(arkusze.keys(), QStringList{QStringLiteral("5 Szkoła 5")});
        const QJsonArray a = arkusze.value(QStringLiteral("5 Szkoła 5")).toArray();
        QCOMPARE(a.at(0).toArray().at(0).toString(), QStringLiteral("METRYKA"));
        QCOMPARE(WierszArkusza(a, QStringLiteral("Rok")).at(2).toString(), QStringLiteral("11"));
        QCOMPARE(WierszArkusza(a, QStringLiteral("Wersja sprawozdania ")).at(2).toString(), QStringLiteral("0 - sprawozdanie pierwotne"));
        QCOMPARE(WierszArkusza(a, QStringLiteral("Sprawozdanie")).at(2).toString(),
                 typ == QLatin1String("D") ? QStringLiteral("Sprawozdanie o dochodach budżetowych")
                                           : QStringLiteral("Sprawozdanie o wydatkach budżetowych"));
        // The titles are the form's column numbers, each once and without the remark column "U";
        // then the rows: four codes, then the amounts in their fixed order.
        const QStringList tytulyFormy =
            typ == QLatin1String("D")
                ? QStringList{"1", "2", "3", " ", "4 (R1)", "5 (R2)", "6 (R3)", "7 (R4)", "8 (R9)", "9 (R10)", "10 (R5)", "11 (R6)",
                              "12 (R7)", "13 (R8)", "14 (R11Z)", "15 (R11R)"}
                : QStringList{"1", "2", "4", " ", "5 (R1)", "6 (R10)", "7 (R4)", "8 (R11)", "9 (R12U)", "10 (R12B)", "11 (R14)",
                              "12 (R9)"};
        QStringList tytuly;
        for (const QJsonValue& v : a.at(7).toArray())
            if (!v.isNull())
                tytuly << v.toString();
        QCOMPARE(tytuly, tytulyFormy);
        const QJsonArray pierwszy = a.at(8).toArray();
        QCOMPARE(pierwszy.at(0).toString(), QStringLiteral("750"));
        QCOMPARE(pierwszy.at(2).toString(), typ == QLatin1String("D") ? QStringLiteral("020") : QStringLiteral("401"));
        // R1 first; R4 stands fourth of the Rb-27S amounts and third of the Rb-28S ones.
        QCOMPARE(pierwszy.at(4).toDouble(), typ == QLatin1String("D") ? 1500.50 : 200.0);
        QCOMPARE(pierwszy.at(typ == QLatin1String("D") ? 7 : 6).toDouble(), 1234.56);
        QCOMPARE(a.size(), 10);
    }

    // "Eksport wszystkich sprawozdań": a sheet for each unit whose main report has a version, none
    // for a placeholder or a unit without a report; the open report with its edit (saved first)
    // comes back afterwards, and no other unit's rows are written. LibreOffice reads the workbook too.
    void xlsxWszystkich_data() { TypyISilniki(); }
    void xlsxWszystkich()
    {
        QFETCH(QString, engine);
        QFETCH(QString, typ);
        TESTDB_SKIP_UNAVAILABLE(engine);
        if (!openpyxl::available())
            QSKIP("openpyxl not available");
        OknoDW o(engine, typ);
        // Unit 7 has a report with one row, unit 8 only the placeholder, unit 9 nothing.
        for (int id : {7, 8, 9})
            o.s.DodajJednostke(id, QStringLiteral("11"), QStringLiteral("1"));
        const int siodemka = o.Sprawozdanie(7, 0);
        o.Wiersz(siodemka, 7, "801", "80101", typ == QLatin1String("D") ? "069" : "401", "0", 77, 70);
        {
            TdtmSprawQV m;
            m.InicjujWersje(typ, magazyn::kIdVek, 8, QStringLiteral("11"), QStringLiteral("1"), 0, 0, 0);
        }
        const QString plik = o.folder.filePath(QStringLiteral("wszystkie.xlsx"));
        ScriptedFileChooser pliki({plik});
        int idQvPotem = 0, wierszyPotem = 0;
        double r4Potem = 0;
        bool zmienionyPotem = true;
        QVERIFY(o.WOknie([&](TfrmInpDW2QV* f) {
            db::MemTable* w = typ == QLatin1String("D") ? f->Modul->MemD2 : f->Modul->MemW2;
            w->First();
            w->Edit();
            w->FieldByName(QStringLiteral("R4")).SetAsFloat(4321.5);
            w->Post();
            f->OznaczZmiane();
            f->Eksportwszystkichsprawozda1Click();
            idQvPotem = f->Modul->MemSprawozd->FieldByName(QStringLiteral("ID_QV")).AsInteger();
            wierszyPotem = w->RecordCount();
            w->First();
            r4Potem = w->FieldByName(QStringLiteral("R4")).AsFloat();
            zmienionyPotem = f->Zmieniony;
        }));
        QCOMPARE(idQvPotem, magazyn::kIdQv);
        QCOMPARE(wierszyPotem, 2);
        QCOMPARE(r4Potem, 4321.5);
        QVERIFY(!zmienionyPotem);
        QVERIFY(oknatest::PotwierdzonoZapis(o.odp, plik));
        QCOMPARE(o.s.Ile(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE IDSPRAW = ? AND STATUS = '0' AND R4 = 4321.5").arg(o.Tabela()),
                         {o.idSpraw}),
                 1);
        QCOMPARE(o.s.Ile(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE IDSPRAW = ?").arg(o.Tabela()), {siodemka}), 1);
        const QJsonObject arkusze = Arkusze(plik);
        QCOMPARE(arkusze.keys(), (QStringList{QStringLiteral("5 Szkoła 5"), QStringLiteral("7 Szkoła 7")}));
        const QJsonArray piatka = arkusze.value(QStringLiteral("5 Szkoła 5")).toArray();
        QCOMPARE(piatka.at(8).toArray().at(typ == QLatin1String("D") ? 7 : 6).toDouble(), 4321.5);
        const QJsonArray siodma = arkusze.value(QStringLiteral("7 Szkoła 7")).toArray();
        QCOMPARE(siodma.size(), 9);
        QCOMPARE(siodma.at(8).toArray().at(4).toDouble(), 77.0);
        if (libreoffice::available()) {
            bool ok = false;
            const QString csv = libreoffice::firstSheetAsCsv(plik, &ok);
            QVERIFY2(ok, qPrintable(csv));
            QVERIFY2(csv.startsWith(QLatin1String("METRYKA")), qPrintable(csv));
            // The cells come out as the amount style shows them, with thousands grouped.
            QString bezOdstepow = csv;
            bezOdstepow.remove(QLatin1Char(' ')).remove(QChar(0x00A0));
            QVERIFY2(bezOdstepow.contains(QLatin1String("4321.50")), qPrintable(csv));
        }
    }

    // The copy to the clipboard: the rows as tab-separated text, confirmed to the user.
    void schowek_data() { TypyISilniki(); }
    void schowek()
    {
        QFETCH(QString, engine);
        QFETCH(QString, typ);
        TESTDB_SKIP_UNAVAILABLE(engine);
        OknoDW o(engine, typ);
        QVERIFY(o.WOknie([&](TfrmInpDW2QV* f) { f->SkopiujZGridaDoSchowkaClick(); }));
        const QString tekst = QGuiApplication::clipboard()->text();
        QVERIFY2(tekst.contains(QStringLiteral("75023")) && tekst.contains(u'\t'), qPrintable(tekst));
        QVERIFY(o.Komunikaty().contains(QStringLiteral("Kwoty ze sprawozdania skopiowano do schowka windowsowego")));
    }
};

TERAVO_TEST_MAIN(TestDwActions, Widgets);
#include "tst_dw_actions.moc"
