// The verification of the units' financial statements of a period in one run, and its summary
// window: six units and a group of the supervising unit with balance sheets, profit and loss
// accounts and fund statements written straight into the database, rules of the fixture's own
// script; the run in both storage modes, its stops, and the window offscreen (its tabs, buttons,
// search, listing and the refresh of the main window's list).

#include "TestMain.h"
#include "LogCapture.h"
#include "OknaTestowe.h"
#include "SprawozdanieZTestowe.h"
#include "TekstPdf.h"
#include "WydrukTestowy.h"

#include "reports/balance/set_verification/WeryfikacjaBilansowZestaw.h"
#include "reports/balance/set_verification/WeryfikacjaBilansowZestawDM.h"

#include "core/data/ListyJednostek.h"
#include "core/ui/PleaseWait2.h"
#include "framework/verification/DataModule1QV.h"
#include "framework/verification/FrmBledyQV.h"

#include "platform/db/datasets/SqlQuery.h"
#include "platform/report/Export.h"
#include "platform/report/Report.h"
#include "platform/ui/DataGrid.h"

#include <QFile>
#include <QHeaderView>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>

namespace zestawtest {

using magazyn::kIdVek;

const QString kRok = QStringLiteral("24");
const QString kOkres = QStringLiteral("4");

enum Jednostka { Abakus = 11, Bursa = 12, Centrum = 13, Dom = 14, Zarow = 15, Ognisko = 16, Grupa = 90 };

const QString kOpisBilansu = QStringLiteral("Bilans: stan na koniec różny od stanu na początek");
const QString kOpisRachunku = QStringLiteral("Rachunek: rok bieżący różny od poprzedniego");
const QString kOpisFunduszu = QStringLiteral("Fundusz: stan końcowy różny od początkowego");

// A set-based rule over one position table: a row whose two amounts differ is an error.
QString Funkcja(const QString& nazwa, const QString& tabela, const QString& lewa, const QString& prawa)
{
    return QStringLiteral("function %1: String;\nbegin\n"
                          "  DataModule1QV.WstawBledy.SQL.Text := 'SELECT IDSPRAW AS IdSpraw, %3 AS Lewa, %4 AS Prawa, ''='' AS Operator, "
                          "'''' AS Status, '''' AS Dzial, '''' AS Rozdzial, '''' AS Par FROM %2 WHERE IDSPRAW = :IdSpraw AND %3 <> %4';\n"
                          "  Result := '';\nend;\n")
        .arg(nazwa, tabela, lewa, prawa);
}

struct Zestaw {
    oknatest::StanowiskoOkna okno;
    QTemporaryDir skrypty;
    QHash<QString, int> id;   // "11:BILJ" -> IDSPRAW

    explicit Zestaw(const QString& engine) : okno(engine, QStringLiteral("BILJ"))
    {
        magazyn::Stanowisko& st = s();
        for (const char* sql : {"DELETE FROM QVS_BLEDY", "DELETE FROM QVS_BLEDYPL", "DELETE FROM S_VEKWYK WHERE ID_VEK = 1"})
            st.Baza()->exec(QString::fromLatin1(sql));
        testdb::insertRow(st.Baza(), QStringLiteral("S_VEKWYK"), {"ID_VEK", "TYPVEK", "NAZWA", "DATA_ROZ", "DATA_ZAK"},
                          {kIdVek, "G", "Gmina Testowa", QDate(2000, 1, 1), QDate(2080, 12, 31)});
        TDataModule1QV::UstawKatalogSkryptow(skrypty.path());
        Skrypt(false);
        Regula("BILJ", "BILJ_BOBZ", kOpisBilansu);
        Regula("ZS", "ZS_ROKI", kOpisRachunku);
        Regula("FJ", "FJ_STANY", kOpisFunduszu);
        // A rule of another kind of supervising unit: never run here.
        Regula("BILJ", "BILJ_POWIAT", QStringLiteral("Reguła powiatu"), 30, "P");

        const QList<std::pair<int, const char*>> jednostki{{Abakus, "Abakus szkoła"}, {Bursa, "Bursa miejska"},
                                                           {Centrum, "Centrum usług wspólnych"}, {Dom, "Dom kultury"},
                                                           {Zarow, "Żarów - szkoła"}, {Ognisko, "Ognisko pracy"}, {Grupa, "Grupa szkół"}};
        for (const auto& [idQv, nazwa] : jednostki) {
            st.DodajJednostke(idQv, kRok, kOkres, idQv == Grupa ? QStringLiteral("G") : QStringLiteral("J"));
            st.Baza()->exec(QStringLiteral("UPDATE QVOBS SET NAZWA = ?, REGON_2 = ? WHERE ID_QV = ? AND ROK = ?"),
                            {QString::fromUtf8(nazwa), QStringLiteral("%1").arg(idQv, 5, 10, QLatin1Char('0')), idQv, kRok});
            // The user may work on every unit but Ognisko.
            if (idQv != Ognisko)
                testdb::insertRow(st.Baza(), QStringLiteral("RIGHTQV"), {"USERID", "ID_QV"}, {"U1", idQv});
        }
        rbz::UstawOkres(st, kOkres, kRok);
        Sprawozdania();
    }
    ~Zestaw() { TDataModule1QV::UstawKatalogSkryptow(QString()); }

    magazyn::Stanowisko& s() { return okno.s; }
    ScriptedResponder& odp() { return okno.odp; }

    // The fixture's rule script; zlyFundusz adds a fund rule whose SQL fails.
    void Skrypt(bool zlyFundusz)
    {
        ZwolnijModulBledow();
        QString tekst = Funkcja(QStringLiteral("BILJ_BOBZ"), QStringLiteral("QVBILJ"), QStringLiteral("SKON"), QStringLiteral("SPOCZ")) +
                        Funkcja(QStringLiteral("ZS_ROKI"), QStringLiteral("QVZS"), QStringLiteral("CURR"), QStringLiteral("PREV")) +
                        Funkcja(QStringLiteral("FJ_STANY"), QStringLiteral("QVFJ"), QStringLiteral("CURR"), QStringLiteral("PREV")) +
                        Funkcja(QStringLiteral("BILJ_POWIAT"), QStringLiteral("QVBILJ"), QStringLiteral("SKON"), QStringLiteral("SKON + 1"));
        if (zlyFundusz)
            tekst += QStringLiteral("function FJ_ZLA: String;\nbegin\n"
                                    "  DataModule1QV.WstawBledy.SQL.Text := 'SELECT BRAK_KOLUMNY FROM QVFJ WHERE IDSPRAW = :IdSpraw';\n"
                                    "  Result := '';\nend;\n");
        for (const auto& [plik, tresc] : {std::pair{"definicjaQV.pas", tekst + QStringLiteral("begin end.")},
                                          std::pair{"definicjaTeravo.pas", QStringLiteral("begin end.")}}) {
            QFile f(skrypty.filePath(QString::fromLatin1(plik)));
            QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            f.write(tresc.toUtf8());
        }
    }

    void Regula(const char* typ, const char* funkcja, const QString& tresc, int kolejn = 10, const char* rodzaje = "GMPWZ")
    {
        testdb::insertRow(s().Baza(), QStringLiteral("QVS_BLEDY"),
                          {"TYPSPR", "POLE", "KOLEJN", "FUNKCJA", "POLEOPIS", "TRESC", "WYRAZENIE", "SPRAWOZDAN", "TYP", "ONLINE",
                           "PRZEKAZ", "ZRODLO", "DPOCZ", "DKON"},
                          {typ, "P1", kolejn, funkcja, "P1", tresc, "P1=P2", rodzaje, "B", "N", "1", "RIO", QDate(2000, 1, 1),
                           QDate(2099, 12, 31)});
    }

    // One current statement with its counters; amounts: one row with both sides (none: no rows).
    int Sprawozdanie(int idQv, const QString& typ, int wersja, std::optional<std::pair<double, double>> kwoty, QList<int> liczniki,
                     bool zatwierdzone = false)
    {
        magazyn::Stanowisko& st = s();
        const int idSpraw = rbz::Wersja(st, idQv, kRok, kOkres, true, wersja, typ);
        st.Baza()->exec(QStringLiteral("UPDATE QVSPRAWOZD SET COUNTB = ?, COUNTI = ?, COUNTO = ?, DATAZAK = ? WHERE IDSPRAW = ?"),
                        {liczniki[0], liczniki[1], liczniki[2], zatwierdzone ? QVariant(QDate(2025, 1, 20)) : QVariant(QMetaType(QMetaType::QDate)),
                         idSpraw});
        if (kwoty) {
            if (typ == QLatin1String("BILJ") || typ == QLatin1String("BILL"))
                rbz::Wiersz(st, QStringLiteral("QVBILJ"), idSpraw, idQv, kRok, kOkres, {"ID_BILPOZ", "SPOCZ", "SKON", "FLAG"},
                            {1, kwoty->first, kwoty->second, "G"});
            else
                rbz::Wiersz(st, typ == QLatin1String("ZS") ? QStringLiteral("QVZS") : QStringLiteral("QVFJ"), idSpraw, idQv, kRok, kOkres,
                            {"ID_S_SPRPO", "NAZWA", "PREV", "CURR", "KOLEJ", "PARENT"}, {1, "Pozycja", kwoty->first, kwoty->second, 1, 0});
        }
        id.insert(QStringLiteral("%1:%2").arg(idQv).arg(typ), idSpraw);
        return idSpraw;
    }

    // The statements of the period, written anew.
    void Sprawozdania()
    {
        for (const char* sql : {"DELETE FROM QVBILJ", "DELETE FROM QVZS", "DELETE FROM QVFJ", "DELETE FROM QVBLEDY", "DELETE FROM QVSPRAWAKT",
                                "DELETE FROM QVSPRAWOZD"})
            s().Baza()->exec(QString::fromLatin1(sql));
        id.clear();
        using K = std::pair<double, double>;
        Sprawozdanie(Abakus, "BILJ", 0, K{100, 150.25}, {5, 0, 0});
        Sprawozdanie(Abakus, "ZS", 0, K{10, 20}, {0, 0, 0});
        // Its amount only after a row of zeros and one of none: verified all the same.
        const int fundusz = Sprawozdanie(Abakus, "FJ", 0, K{0, 0}, {9, 8, 7});
        rbz::Wiersz(s(), QStringLiteral("QVFJ"), fundusz, Abakus, kRok, kOkres, {"ID_S_SPRPO", "NAZWA", "PREV", "CURR", "KOLEJ", "PARENT"},
                    {2, "Pozycja", QVariant(), QVariant(), 2, 0});
        rbz::Wiersz(s(), QStringLiteral("QVFJ"), fundusz, Abakus, kRok, kOkres, {"ID_S_SPRPO", "NAZWA", "PREV", "CURR", "KOLEJ", "PARENT"},
                    {3, "Pozycja", 30, 30, 3, 0});
        // Only zeros and rows without amounts: kept as it is, listed by its former counters.
        const int bursa = Sprawozdanie(Bursa, "BILJ", 0, K{0, 0}, {2, 0, 0});
        rbz::Wiersz(s(), QStringLiteral("QVBILJ"), bursa, Bursa, kRok, kOkres, {"ID_BILPOZ", "SPOCZ", "SKON", "FLAG"},
                    {2, QVariant(), QVariant(), "G"});
        testdb::insertRow(s().Baza(), QStringLiteral("QVBLEDY"), {"FORM", "POLE", "KOLEJN", "IDSPRAW", "OPIS", "TYP", "FUNKCJA"},
                          {"BILJ", "P1", 1, bursa, "Błąd z poprzedniej weryfikacji", "B", "BILJ_BOBZ"});
        Sprawozdanie(Centrum, "BILJ", 0, K{0, 0}, {0, 0, 0});
        Sprawozdanie(Centrum, "FJ", 0, K{40, 55.5}, {0, 0, 0});
        Sprawozdanie(Dom, "BILJ", -1, std::nullopt, {0, 0, 0});
        Sprawozdanie(Zarow, "BILJ", 1, K{1, 2}, {0, 0, 0}, true);
        Sprawozdanie(Ognisko, "BILJ", 0, K{5, 6}, {0, 0, 0});
        Sprawozdanie(Grupa, "ZS", 0, K{10, 20}, {3, 0, 0});
        Sprawozdanie(Grupa, "BILL", 0, K{1, 2}, {4, 0, 0});
    }

    QString Liczniki(int idQv, const char* typ)
    {
        return testdb::rows(s().Baza(), QStringLiteral("SELECT COUNTB, COUNTI, COUNTO FROM QVSPRAWOZD WHERE IDSPRAW = ?"),
                            {id.value(QStringLiteral("%1:%2").arg(idQv).arg(QString::fromLatin1(typ)))})
            .value(0);
    }
    QStringList Bledy(int idQv, const char* typ)
    {
        return testdb::rows(s().Baza(), QStringLiteral("SELECT OPIS FROM QVBLEDY WHERE IDSPRAW = ? ORDER BY OPIS"),
                            {id.value(QStringLiteral("%1:%2").arg(idQv).arg(QString::fromLatin1(typ)))});
    }
};

// The rows the active tab shows: unit, type, state, REGON, errors.
QStringList Wiersze(TfmWeryfikacjaBilansowZestaw* f)
{
    QStringList w;
    db::DataSet* ds = f->AktywnyGrid()->dataSet();
    for (ds->First(); !ds->Eof(); ds->Next())
        w << QStringList{ds->FieldByName(QStringLiteral("NAZWA")).AsString(), ds->FieldByName(QStringLiteral("TYPSPR")).AsString(),
                         ds->FieldByName(QStringLiteral("STAN")).AsString(), ds->FieldByName(QStringLiteral("REGONpelny")).AsString(),
                         ds->FieldByName(QStringLiteral("COUNTB")).AsString()}
                 .join(u'/');
    ds->First();
    return w;
}

QString Biezaca(TfmWeryfikacjaBilansowZestaw* f)
{
    return f->AktywnyGrid()->dataSet()->FieldByName(QStringLiteral("NAZWA")).AsString();
}

// Runs the whole verification; `akcja` acts in the summary window once it shows. True when it showed.
bool Uruchom(const std::function<void(TfmWeryfikacjaBilansowZestaw*)>& akcja = {}, const std::function<void()>& wTrakcie = {})
{
    bool pokazane = false;
    QTimer obserwator;
    obserwator.setInterval(0);
    QObject::connect(&obserwator, &QTimer::timeout, [&] {
        if (wTrakcie)
            wTrakcie();
        auto* f = qobject_cast<TfmWeryfikacjaBilansowZestaw*>(QApplication::activeModalWidget());
        if (!f || pokazane)
            return;
        pokazane = true;
        obserwator.stop();
        f->activateWindow();
        QTest::qWaitForWindowActive(f);
        if (akcja)
            akcja(f);
        if (f->isVisible())
            f->reject();
    });
    obserwator.start();
    OtworzWeryfikacjaBilansowZestaw();
    obserwator.stop();
    return pokazane;
}

// Types the text key by key, Polish letters too.
void Wpisz(QWidget* w, const QString& tekst)
{
    for (const QChar c : tekst) {
        QTest::sendKeyEvent(QTest::Press, w, Qt::Key_unknown, QString(c), Qt::NoModifier);
        QTest::sendKeyEvent(QTest::Release, w, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }
}

// Runs `akcja` on the next modal window shown over `nad` (tried for a while).
void NaNastepnymOknie(QWidget* nad, const std::function<void(QWidget*)>& akcja, int prob = 300)
{
    QTimer::singleShot(10, nad, [nad, akcja, prob] {
        QWidget* w = QApplication::activeModalWidget();
        if (w && w != nad) {
            akcja(w);
            w->close();
        } else if (prob > 0) {
            NaNastepnymOknie(nad, akcja, prob - 1);
        }
    });
}

class TestBalanceSetVerification : public QObject {
    Q_OBJECT

    std::unique_ptr<LogCapture> m_log;
    std::unique_ptr<Zestaw> m_zestaw;

    Zestaw& z()
    {
        if (!m_zestaw)
            m_zestaw = std::make_unique<Zestaw>(QStringLiteral("sqlite"));
        return *m_zestaw;
    }

private slots:
    void initTestCase()
    {
        m_log = std::make_unique<LogCapture>();
        wydruktest::UzyjSzablonowProgramu();
    }
    void cleanupTestCase()
    {
        m_zestaw.reset();
        m_log.reset();
        UstawKatalogSzablonow(QString());
    }

    // The run in both storage modes: the current statements holding an amount are verified and
    // their errors and counters replaced; zeros, placeholders, the group's and other users' units
    // are left; the summary lists per tab the missing and erroneous statements of the user's units,
    // under the grid's titles; a period without statements opens an empty summary.
    void run_data() { testdb::addEngineRows(); }
    void run()
    {
        QFETCH(QString, engine);
        TESTDB_SKIP_UNAVAILABLE(engine);
        std::unique_ptr<Zestaw> wlasny;
        if (engine != QLatin1String("sqlite")) {
            // The workstation's globals are one fixture's at a time: the embedded one is made anew afterwards.
            m_zestaw.reset();
            wlasny = std::make_unique<Zestaw>(engine);
        }
        Zestaw& zs = wlasny ? *wlasny : z();
        zs.Sprawozdania();
        zs.odp().clear();

        QStringList zakladki, tytuly;
        QList<QStringList> wiersze;
        QVERIFY(Uruchom([&](TfmWeryfikacjaBilansowZestaw* f) {
            for (int i = 0; i < f->Zakladki->count(); ++i) {
                f->Zakladki->setCurrentIndex(i);
                zakladki << f->Zakladki->tabText(i);
                wiersze << Wiersze(f);
            }
            for (int i = 0; i < f->grdBIL->columnCount(); ++i)
                tytuly << f->grdBIL->model()->headerData(i, Qt::Horizontal).toString();
        }));
        QCOMPARE(PleaseWait2Frm(), nullptr);
        QVERIFY2(zs.odp().texts().isEmpty(), qPrintable(zs.odp().texts().join(u'\n')));
        QCOMPARE(zakladki, (QStringList{" &Bilanse ", " &Rachunek zysków i strat ", " Zmiany w &funduszu jednostki "}));
        QCOMPARE(tytuly, (QStringList{"Nazwa jednostki", "REGON", "Identyf.", "Typ", "Wykaz aktualnych sprawozdań", "Błędy", "Kryt.",
                                      "Ostrz.", "Stan"}));
        QCOMPARE(wiersze.value(0), (QStringList{"Abakus szkoła/BILJ/Otwarte/12345678400011/1", "Bursa miejska/BILJ/Otwarte/12345678400012/2",
                                                "Dom kultury/BILJ/Brak/12345678400014/0",
                                                "Żarów - szkoła/BILJ/Zatwierdzone/12345678400015/1"}));
        QCOMPARE(wiersze.value(1), QStringList{"Abakus szkoła/ZS/Otwarte/12345678400011/1"});
        QCOMPARE(wiersze.value(2), QStringList{"Centrum usług wspólnych/FJ/Otwarte/12345678400013/1"});

        // Verified: errors and counters replaced.
        QCOMPARE(zs.Bledy(Abakus, "BILJ"), QStringList{kOpisBilansu});
        QCOMPARE(zs.Liczniki(Abakus, "BILJ"), QStringLiteral("1/0/0"));
        QCOMPARE(zs.Bledy(Abakus, "ZS"), QStringList{kOpisRachunku});
        QCOMPARE(zs.Liczniki(Abakus, "FJ"), QStringLiteral("0/0/0"));
        QCOMPARE(zs.Bledy(Centrum, "FJ"), QStringList{kOpisFunduszu});
        QCOMPARE(zs.Bledy(Zarow, "BILJ"), QStringList{kOpisBilansu});
        // Left as they were: only zeros, the group's statements, a unit outside the user's rights.
        QCOMPARE(zs.Bledy(Bursa, "BILJ"), QStringList{"Błąd z poprzedniej weryfikacji"});
        QCOMPARE(zs.Liczniki(Bursa, "BILJ"), QStringLiteral("2/0/0"));
        QCOMPARE(zs.Liczniki(Grupa, "ZS"), QStringLiteral("3/0/0"));
        QCOMPARE(zs.Liczniki(Grupa, "BILL"), QStringLiteral("4/0/0"));
        QCOMPARE(zs.Bledy(Grupa, "ZS"), QStringList{});
        QCOMPARE(zs.Bledy(Ognisko, "BILJ"), QStringList{});
        QCOMPARE(zs.Liczniki(Ognisko, "BILJ"), QStringLiteral("0/0/0"));

        // A period without statements: the summary opens empty and both buttons say so.
        rbz::UstawOkres(zs.s(), QStringLiteral("3"), kRok);
        QList<int> puste;
        QStringList komunikaty;
        QVERIFY(Uruchom([&](TfmWeryfikacjaBilansowZestaw* f) {
            for (int i = 0; i < f->Zakladki->count(); ++i) {
                f->Zakladki->setCurrentIndex(i);
                puste << f->AktywnyGrid()->dataSet()->RecordCount();
            }
            zs.odp().clear();
            f->btnPokazBledy->click();
            f->btnWydruk->click();
            for (const ZapytanieKomunikatu& k : zs.odp().asked())
                komunikaty << k.tytul + u':' + k.tekst;
        }));
        rbz::UstawOkres(zs.s(), kOkres, kRok);
        QCOMPARE(puste, (QList<int>{0, 0, 0}));
        QCOMPARE(komunikaty, (QStringList{"INFORMACJA:Brak sprawozdań brakujących lub z błędami.",
                                          "INFORMACJA:Brak sprawozdań brakujących lub z błędami."}));
    }

    // A stop ends the run without a summary and with the progress window closed: the abort
    // confirmed after the first statement, a rule failing on the second, a module that cannot be
    // made. The statements verified before the stop keep their new errors; the rest are as they were.
    void stopping_data()
    {
        QTest::addColumn<QString>("sposob");
        QTest::addColumn<QString>("licznikiPierwszego");
        QTest::addColumn<QString>("komunikat");
        QTest::newRow("przerwanie") << "przerwanie" << "1/0/0" << "Czy przerwać?";
        QTest::newRow("błędna reguła") << "regula" << "1/0/0" << "Błąd w kompilacji funkcji FJ_ZLA";
        QTest::newRow("moduł") << "modul" << "5/0/0" << "Błąd w trakcie tworzenia dostępu do danych.";
    }
    void stopping()
    {
        QFETCH(QString, sposob);
        QFETCH(QString, licznikiPierwszego);
        QFETCH(QString, komunikat);
        Zestaw& zs = z();
        zs.Sprawozdania();
        LogCapture log;
        zs.odp().clear();
        if (sposob == QLatin1String("regula")) {
            zs.Skrypt(true);
            zs.Regula("FJ", "FJ_ZLA", QStringLiteral("Zła reguła"), 20);
        }
        bool przerwane = false;
        const auto przerwij = [&] {
            // The abort asked once the first statement is done.
            TPleaseWait2Frm* okno = PleaseWait2Frm();
            if (sposob != QLatin1String("przerwanie") || przerwane || !okno || okno->PasekPostepu->value() < 1)
                return;
            przerwane = true;
            okno->ButtonCzyPrzerwac->click();
        };
        TdtmMainQV* modul = dtmMainQV;
        if (sposob == QLatin1String("modul"))
            dtmMainQV = nullptr;
        const bool pokazane = Uruchom({}, przerwij);
        dtmMainQV = modul;
        if (sposob == QLatin1String("regula")) {
            zs.Skrypt(false);
            zs.s().Baza()->exec(QStringLiteral("DELETE FROM QVS_BLEDY WHERE FUNKCJA = 'FJ_ZLA'"));
        }

        QVERIFY(!pokazane);
        QCOMPARE(PleaseWait2Frm(), nullptr);
        QCOMPARE(dmWeryfikacjaBilansowZestaw, nullptr);
        QCOMPARE(fmWeryfikacjaBilansowZestaw, nullptr);
        // The question through the message boxes, the errors through the error reporter.
        const QString zgloszone = log.boxes().texts().join(u'\n') + u'\n' + log.log();
        QVERIFY2(zgloszone.contains(komunikat), qPrintable(zgloszone));
        if (sposob == QLatin1String("modul"))
            QVERIFY2(log.log().contains(QStringLiteral("WeryfikacjaBilansowZestawDM.UtworzModuly")), qPrintable(log.log()));
        // The first statement (Abakus' balance sheet), then the ones the run never reached.
        QCOMPARE(zs.Liczniki(Abakus, "BILJ"), licznikiPierwszego);
        QCOMPARE(zs.Liczniki(Abakus, "FJ"), QStringLiteral("9/8/7"));
        QCOMPARE(zs.Liczniki(Centrum, "FJ"), QStringLiteral("0/0/0"));
        QCOMPARE(zs.Bledy(Centrum, "FJ"), QStringList{});
    }

    // The supervising unit's kind chooses the rules; without its record for the period's last day
    // the current state's kind does, never every kind.
    void kindOfUnit_data()
    {
        QTest::addColumn<QString>("rejestr");
        QTest::newRow("rodzaj z rejestru") << "zapisany";
        QTest::newRow("rodzaj stanu bieżącego") << "zamknięty";
        // Two rows of the register valid on the day: the latest begun is the kind, and each
        // statement is verified and listed once.
        QTest::newRow("dwa wpisy rejestru") << "dwa";
    }
    void kindOfUnit()
    {
        QFETCH(QString, rejestr);
        Zestaw& zs = z();
        zs.Sprawozdania();
        if (rejestr == QLatin1String("zamknięty"))
            zs.s().Baza()->exec(QStringLiteral("UPDATE S_VEKWYK SET DATA_ZAK = ? WHERE ID_VEK = ?"), {QDate(2023, 12, 31), kIdVek});
        if (rejestr == QLatin1String("dwa"))
            testdb::insertRow(zs.s().Baza(), QStringLiteral("S_VEKWYK"), {"ID_VEK", "TYPVEK", "NAZWA", "DATA_ROZ", "DATA_ZAK"},
                              {kIdVek, "P", "Powiat dawny", QDate(1990, 1, 1), QVariant(QMetaType(QMetaType::QDate))});
        QStringList bilanse;
        QVERIFY(Uruchom([&](TfmWeryfikacjaBilansowZestaw* f) { bilanse = Wiersze(f); }));
        zs.s().Baza()->exec(QStringLiteral("DELETE FROM S_VEKWYK WHERE ID_VEK = ? AND TYPVEK = 'P'"), {kIdVek});
        zs.s().Baza()->exec(QStringLiteral("UPDATE S_VEKWYK SET DATA_ZAK = ? WHERE ID_VEK = ?"), {QDate(2080, 12, 31), kIdVek});
        QCOMPARE(zs.Bledy(Abakus, "BILJ"), QStringList{kOpisBilansu});
        QCOMPARE(bilanse.size(), 4);
    }

    // The window: the error-list button on a missing statement and on an erroneous one (its
    // printout names the unit), the row kept per tab, the search box over the name column, the
    // listing's preview, PDF and CSV per family, and the main window's list refreshed at closing.
    void summaryWindow()
    {
        Zestaw& zs = z();
        zs.Sprawozdania();
        // The main window's list of reports on Abakus: its balance sheet with the counters before the run.
        rbz::UstawJednostke(zs.s(), Abakus);
        TListyJednostek* listy = zs.s().modul->Listy();
        listy->UstawUzytkownika(QStringLiteral("U1"), [](const QString&, const QString&) { return true; });
        listy->OtworzListeSprawozdan();
        db::SqlQuery* lista = listy->tblQVSprawAkt();
        const auto bledyNaLiscie = [lista] {
            return lista->Locate(QStringLiteral("TYPSPR"), QStringLiteral("BILJ")) ? lista->FieldByName(QStringLiteral("CountB")).AsInteger() : -1;
        };
        QCOMPARE(bledyNaLiscie(), 5);

        QString brak, tytulListy, poSzukaniuAb, poSzukaniuZa, wrocil, podglad, pdfBil, pdfFj, csv;
        bool ukrytePoEnter = false, ukrytePoEsc = false, ukrytePoWyjsciu = false, nadKolumna = false;
        int bledyWCsv = -1;
        QVERIFY(Uruchom([&](TfmWeryfikacjaBilansowZestaw* f) {
            db::DataSet* ds = f->AktywnyGrid()->dataSet();
            // A missing statement.
            QVERIFY(ds->Locate(QStringLiteral("NAZWA"), QStringLiteral("Dom kultury")));
            zs.odp().clear();
            f->btnPokazBledy->click();
            brak = zs.odp().last().tytul + u':' + zs.odp().last().tekst;
            // An erroneous one: its error list, whose printout names the unit.
            QVERIFY(ds->Locate(QStringLiteral("NAZWA"), QStringLiteral("Abakus szkoła")));
            NaNastepnymOknie(f, [&](QWidget* w) {
                if (auto* l = qobject_cast<TFrmBledyQV*>(w))
                    tytulListy = l->frReport1GetValue(QStringLiteral("tytul")).toString();
            });
            f->btnPokazBledy->click();

            // The row of the balance tab comes back after the fund tab.
            QVERIFY(ds->Locate(QStringLiteral("NAZWA"), QStringLiteral("Bursa miejska")));
            f->Zakladki->setCurrentIndex(2);
            f->Zakladki->setCurrentIndex(0);
            wrocil = Biezaca(f);

            // The search over the name column: in either case, Polish letters too.
            f->activateWindow();
            QTest::qWaitForWindowActive(f);
            ds->Last();
            emit f->grdBIL->horizontalHeader()->sectionClicked(0);
            const QRect kolumna(f->grdBIL->horizontalHeader()->mapTo(f, QPoint(f->grdBIL->horizontalHeader()->sectionViewportPosition(0), 0)),
                                QSize(f->grdBIL->columnWidth(0), f->grdBIL->horizontalHeader()->height()));
            nadKolumna = f->teFind->isVisible() && qAbs(f->teFind->geometry().left() - kolumna.left()) <= 1 &&
                         f->teFind->width() == kolumna.width() && qAbs(f->teFind->geometry().top() - kolumna.top()) <= 1;
            Wpisz(f->teFind, QStringLiteral("ab"));
            poSzukaniuAb = Biezaca(f);
            QTest::keyClick(f->teFind, Qt::Key_Return);
            ukrytePoEnter = !f->teFind->isVisible();
            emit f->grdBIL->horizontalHeader()->sectionClicked(0);
            Wpisz(f->teFind, QStringLiteral("ża"));
            poSzukaniuZa = Biezaca(f);
            QTest::keyClick(f->teFind, Qt::Key_Escape);
            ukrytePoEsc = !f->teFind->isVisible();
            emit f->grdBIL->horizontalHeader()->sectionClicked(0);
            const bool wPolu = f->teFind->hasFocus();
            f->btnZamknij->setFocus();
            ukrytePoWyjsciu = wPolu && !f->teFind->isVisible();

            // The listing of the balance tab, then of the fund tab.
            oknatest::ZamknijNastepneOkno(f, &podglad);
            f->btnWydruk->click();
            pdfBil = testpdf::TekstPdf(dmWeryfikacjaBilansowZestaw->frZWB());
            csv = report::toCsv(dmWeryfikacjaBilansowZestaw->frZWB().prepared());
            bledyWCsv = int(csv.split(QStringLiteral("\r\n")).filter(kOpisBilansu).size() +
                            csv.split(QStringLiteral("\r\n")).filter(QStringLiteral("Błąd z poprzedniej weryfikacji")).size());
            f->Zakladki->setCurrentIndex(2);
            oknatest::ZamknijNastepneOkno(f, &podglad);
            f->btnWydruk->click();
            pdfFj = testpdf::TekstPdf(dmWeryfikacjaBilansowZestaw->frZWB());
        }));

        QCOMPARE(brak, QStringLiteral("INFORMACJA:Lista błędów w wybranym sprawozdaniu - brak sprawozdania."));
        QVERIFY2(tytulListy.contains(QStringLiteral("Raport błędów dla QV Abakus szkoła")), qPrintable(tytulListy));
        QCOMPARE(wrocil, QStringLiteral("Bursa miejska"));
        QVERIFY(nadKolumna);
        QCOMPARE(poSzukaniuAb, QStringLiteral("Abakus szkoła"));
        QCOMPARE(poSzukaniuZa, QStringLiteral("Żarów - szkoła"));
        QVERIFY(ukrytePoEnter);
        QVERIFY(ukrytePoEsc);
        QVERIFY(ukrytePoWyjsciu);
        QVERIFY2(!podglad.isEmpty(), "no preview");
        wydruktest::SprawdzTekst(pdfBil, {"Bilanse jednostkowe", "4 kwartał 2024 roku", "Abakus szkoła", "Bursa miejska", "Dom kultury",
                                          "Żarów - szkoła", kOpisBilansu, "Błąd z poprzedniej", "100,00", "150,25", "50,25"},
                                 {"Centrum usług wspólnych", "Ognisko pracy", kOpisFunduszu});
        wydruktest::SprawdzTekst(pdfFj, {"Zmiany w funduszu jednostek", "Centrum usług wspólnych", kOpisFunduszu, "15,50"},
                                 {"Abakus szkoła", kOpisBilansu});
        // One line per error: Abakus' and Żarów's new ones and Bursa's old one.
        QCOMPARE(bledyWCsv, 3);
        QVERIFY2(csv.contains(kOpisBilansu + QStringLiteral(";150,25;100,00;50,25")), qPrintable(csv));
        // Closing refreshed the main window's list.
        QCOMPARE(bledyNaLiscie(), 1);
        lista->Close();
    }
};

} // namespace zestawtest

using zestawtest::TestBalanceSetVerification;
TERAVO_TEST_MAIN(TestBalanceSetVerification, Widgets);
#include "tst_balance_set_verification.moc"
