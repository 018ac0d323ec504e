// The window "Funkcje dodatkowe" over a real database of both storage modes: the run button without
// the script, the special functions listed by validity on the period's last day and by the unit
// kind, a special function that changes the dictionary seen in the list read again, and the main
// window's button opening the window through its opener.

#include "TestMain.h"
#include "LogCapture.h"
#include "RodzinaTestowa.h"

#include "core/data/ListyJednostek.h"
#include "core/services/RejestrOtwieraczy.h"
#include "framework/verification/DataModule1QV.h"
#include "framework/verification/FrmFunkcjeSpecjalne.h"
#include "framework/RejestracjaSzkieletu.h"
#include "mainform/MainForm.h"

#include "platform/db/datasets/SqlQuery.h"

#include <QApplication>
#include <QFile>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QTimer>

namespace funkcjespecjalne {

struct Funkcja {
    const char* tabela;
    const char* funkcja;
    const char* tresc;
    const char* sprawozdan;
    QDate od, doDnia;
};

// The current state's period is 2011 quarter 1, its unit kind "G".
void DodajFunkcje(db::Connection* c, const QList<Funkcja>& funkcje)
{
    int kolejn = 10;
    for (const Funkcja& f : funkcje)
        testdb::insertRow(c, QString::fromLatin1(f.tabela),
                          {"TYPSPR", "POLE", "KOLEJN", "FUNKCJA", "POLEOPIS", "TRESC", "SPRAWOZDAN", "TYP", "DPOCZ", "DKON"},
                          {"ZZZZ", "SPEC", kolejn++, f.funkcja, "Specjalne", QString::fromUtf8(f.tresc), f.sprawozdan, "B", f.od, f.doDnia});
}

QStringList Opisy(const TfrmFunSpec& okno)
{
    QStringList opisy;
    const QAbstractItemModel* m = okno.Siatka->model();
    for (int r = 0; r < m->rowCount(); ++r)
        opisy << m->index(r, 0).data().toString();
    return opisy;
}

// The script folder of the case, set as the program's and restored afterwards.
struct KatalogSkryptowTestu {
    QTemporaryDir katalog;
    KatalogSkryptowTestu() { TDataModule1QV::UstawKatalogSkryptow(katalog.path()); }
    ~KatalogSkryptowTestu() { TDataModule1QV::UstawKatalogSkryptow(QString()); }
    void Zapisz(const QString& nazwa, const QString& tekst) const
    {
        QFile f(katalog.filePath(nazwa));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(tekst.toUtf8());
    }
};

const QString kSkryptZmieniajacy = QStringLiteral(R"(
function ZMIEN_SLOWNIK(s: string): Boolean;
begin
  DataModule1QV.Test2.SQL.Text := 'UPDATE QVS_BLEDY SET TRESC = ''Opis po zmianie'' WHERE FUNKCJA = ''ZMIEN_SLOWNIK''';
  DataModule1QV.Test2.ExecSQL;
  Result := True;
end;
)");

} // namespace funkcjespecjalne

using namespace funkcjespecjalne;

class TestSpecialFunctions : public QObject {
    Q_OBJECT

private slots:
    void cleanup()
    {
        if (DataModule1QV)
            ZwolnijModulBledow();
    }

    void listing_data() { testdb::addEngineRows(); }
    void listing()
    {
        QFETCH(QString, engine);
        TESTDB_SKIP_UNAVAILABLE(engine);
        LogCapture log;
        magazyn::Stanowisko s(engine);
        KatalogSkryptowTestu skrypty;
        DodajFunkcje(s.Baza(), {{"QVS_BLEDY", "DO_KONCA", "Ważna do ostatniego dnia okresu", "GMPWZ", {2005, 1, 1}, {2011, 3, 31}},
                                {"QVS_BLEDY", "INNY_RODZAJ", "Dla innego rodzaju jednostki", "MPWZ", {2005, 1, 1}, {2080, 12, 31}},
                                {"QVS_BLEDY", "OD_NASTEPNEGO", "Ważna od dnia po okresie", "GMPWZ", {2011, 4, 1}, {2080, 12, 31}},
                                {"QVS_BLEDY", "DO_WCZORAJ", "Wygasła przed końcem okresu", "GMPWZ", {2005, 1, 1}, {2011, 3, 30}},
                                {"QVS_BLEDYPL", "Z_PL", "Ze słownika dodatkowego", "G", {2011, 3, 31}, {2011, 3, 31}}});
        QVERIFY(UtworzModulBledow());
        TfrmFunSpec okno;
        QCOMPARE(okno.windowTitle(), QStringLiteral("Funkcje dodatkowe"));
        okno.OtworzListe();
        QCOMPARE(Opisy(okno), QStringList({QStringLiteral("Ważna do ostatniego dnia okresu"), QStringLiteral("Ze słownika dodatkowego")}));
        QCOMPARE(okno.Siatka->model()->headerData(0, Qt::Horizontal).toString(), QStringLiteral("Opis funkcji specjalnej"));
        // No script in the program folder: nothing can be run.
        QVERIFY(!okno.BtnWykonaj->isEnabled());
        okno.WykonajFunkcje();
        QVERIFY2(log.empty() && log.boxes().count() == 0, qPrintable(log.log()));
    }

    // The special function changes the dictionary; the list, read again after the run, shows it.
    void runChangesTheDictionary_data() { testdb::addEngineRows(); }
    void runChangesTheDictionary()
    {
        QFETCH(QString, engine);
        TESTDB_SKIP_UNAVAILABLE(engine);
        LogCapture log;
        magazyn::Stanowisko s(engine);
        KatalogSkryptowTestu skrypty;
        skrypty.Zapisz(QStringLiteral("SpecjalneQV.PAS"), kSkryptZmieniajacy);
        DodajFunkcje(s.Baza(), {{"QVS_BLEDY", "ZMIEN_SLOWNIK", "Opis przed zmianą", "G", {2005, 1, 1}, {2080, 12, 31}}});
        QVERIFY(UtworzModulBledow());
        TfrmFunSpec okno;
        okno.OtworzListe();
        QVERIFY(okno.BtnWykonaj->isEnabled());
        QCOMPARE(Opisy(okno), QStringList{QStringLiteral("Opis przed zmianą")});
        okno.BtnWykonaj->click();
        QVERIFY2(log.empty() && log.boxes().count() == 0, qPrintable(log.log()));
        QCOMPARE(Opisy(okno), QStringList{QStringLiteral("Opis po zmianie")});
    }

    // A module made by someone else (a report being open) outlives the window.
    void existingModuleStays()
    {
        LogCapture log;
        magazyn::Stanowisko s(QStringLiteral("sqlite"));
        KatalogSkryptowTestu skrypty;
        QVERIFY(UtworzModulBledow());
        TDataModule1QV* modul = DataModule1QV;
        bool pokazane = false;
        QTimer::singleShot(0, [&pokazane] {
            if (auto* okno = qobject_cast<TfrmFunSpec*>(QApplication::activeModalWidget())) {
                pokazane = true;
                okno->BtnZamknij->click();
            }
        });
        QVERIFY(PokazFunkcjeDodatkowe());
        QVERIFY(pokazane);
        QCOMPARE(DataModule1QV, modul);
        QVERIFY(log.empty());
    }

    // The main window's button "Funkcje specjalne" runs the registered opener: the window over a
    // module made for it, and no module left afterwards.
    void mainWindowButtonOpensTheWindow()
    {
        LogCapture log;
        magazyn::Stanowisko s(QStringLiteral("sqlite"));
        KatalogSkryptowTestu skrypty;
        DodajFunkcje(s.Baza(), {{"QVS_BLEDY", "DO_KONCA", "Przeliczenie planu", "G", {2005, 1, 1}, {2080, 12, 31}}});
        ZarejestrujOtwieraczeSzkieletu();
        QVERIFY(CzyOtwieraczZarejestrowany(QStringLiteral("PokazFunkcjeDodatkowe")));
        dtmMainQV->Listy()->OtworzRejestr();
        TMainForm glowne(DaneModuluGlownego());
        QStringList widziane;
        QTimer::singleShot(0, [&widziane] {
            auto* okno = qobject_cast<TfrmFunSpec*>(QApplication::activeModalWidget());
            if (!okno)
                return;
            widziane = Opisy(*okno);
            widziane << (DataModule1QV ? QStringLiteral("moduł") : QString());
            const QString plik = QCoreApplication::applicationDirPath() + QStringLiteral("/special_functions.png");
            if (okno->grab().save(plik))
                qInfo("screenshot: %s", qPrintable(plik));
            okno->BtnZamknij->click();
        });
        glowne.btnFunSpec->click();
        QCOMPARE(widziane, QStringList({QStringLiteral("Przeliczenie planu"), QStringLiteral("moduł")}));
        QVERIFY(!DataModule1QV);
        WyrejestrujOtwieracz(QStringLiteral("PokazFunkcjeDodatkowe"));
        QVERIFY2(log.empty(), qPrintable(log.log()));
    }
};

TERAVO_TEST_MAIN(TestSpecialFunctions, Widgets);
#include "tst_special_functions.moc"
