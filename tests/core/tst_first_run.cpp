// The first-run wizard on a fresh database of each engine with the real register S_VEKWYK: the
// page order of each kind, the lists it shows, what finishing writes, No and Cancel at the final
// question, "&Anuluj", and the parameters window after it.

#include "TestMain.h"
#include "ScriptedResponder.h"
#include "TestDatabases.h"
#include "StanowiskoImportu.h"

#include "core/errors/BladKrytyczny.h"
#include "core/ui/WizardNotebook.h"
#include "core/errors/Wyjatki.h"
#include "core/data/dmMainQV.h"
#include "core/ui/fmStartWiz.h"

#include "schema/creation/DaneStartowe.h"
#include "schema/creation/TworzenieBazy.h"

#include "platform/db/datasets/SqlQuery.h"

#include <QApplication>
#include <QCheckBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <map>
#include <memory>

namespace {

using S = TfrmStartWiz;

QString WartoscStartu(db::Connection* c, const QString& sql)
{
    // Returns the first field of the first row. The marker "<brak>" separates a missing row from
    // an empty value, so a check such as Params(c, "gmina").isEmpty() also fails when PARAMS has
    // no row at all.
    db::SqlQuery q(c);
    q.SetSQL(sql);
    q.Open();
    return q.IsEmpty() ? QStringLiteral("<brak>") : q.Fields(0).AsString();
}

QString Params(db::Connection* c, const char* kolumna)
{
    // A column name cannot be bound as a query parameter, so it is put into the text. It has to be
    // a constant of the test.
    return WartoscStartu(c, QStringLiteral("SELECT %1 FROM PARAMS").arg(QLatin1String(kolumna)));
}

// Chooses the row of the page's list by its name.
bool Wybierz(TfrmStartWiz& w, TfrmStartWiz::Strona strona, const QString& nazwa)
{
    // Counts grid rows in step with the data set, which works as long as the grid shows the
    // records in the same order. If the name is not found, it returns false and the data set stays
    // at its end.
    db::SqlQuery* d = w.DaneListy(strona);
    QTableView* grid = w.Lista(strona);
    int wiersz = 0;
    for (d->First(); !d->Eof(); d->Next(), ++wiersz)
        if (d->FieldByName(QStringLiteral("NAZWA")).AsString() == nazwa) {
            // Selecting the grid row is what a user would do. The following line reads the name
            // again to make sure that the data set stands on the chosen record after the
            // selection.
            grid->setCurrentIndex(grid->model()->index(wiersz, 0));
            return d->FieldByName(QStringLiteral("NAZWA")).AsString() == nazwa;
        }
    return false;
}

int Strona(TfrmStartWiz& w)
{
    // Returns a plain int, so the tests compare it with int(S::stGmina) and the like.
    return w.Notatnik()->currentIndex();
}

} // namespace

// Drives the wizard through its own buttons and lists while ScriptedResponder answers its
// messages, then reads PARAMS and VEKDOP to see what was written. The databases are shared between
// tests through Baza(), which empties those two tables on every call.
class TestFirstRun : public QObject {
    Q_OBJECT

    std::map<QString, std::unique_ptr<db::Connection>> m_bazy;

    db::Connection* Baza(const QString& engine)
    {
        // The database copy is made once per engine and kept in the map. The reference to the map
        // entry lets the first call fill it in place.
        auto& c = m_bazy[engine];
        if (!c) {
            c = KopiaBazyWzorcowej(engine, QStringLiteral("TEST_QV"));
            // The shipped register has no union, so one is added for unionOfUnits(). It is
            // inserted only when the copy is made, so a test that deletes it has to put it back.
            c->exec(QStringLiteral("INSERT INTO S_VEKWYK (ID_VEK, TYPVEK, WK, PK, GK, GT, PT, ZWK, NAZWA, REGON) VALUES "
                                   "(9000001, 'Z', '14', '34', '04', '1', '1', '0123', 'Związek Gmin Wołomińskich', "
                                   "'123456785')"));
        }
        // Both result tables are emptied at each call, so a test must call Baza() before it
        // prepares rows of its own. The returned pointer stays owned by the map until
        // cleanupTestCase().
        c->exec(QStringLiteral("DELETE FROM PARAMS"));
        c->exec(QStringLiteral("DELETE FROM VEKDOP"));
        return c.get();
    }

private slots:
    void cleanupTestCase() { m_bazy.clear(); }

    // The start's first-run check on an empty PARAMS runs the registered wizard; "&Anuluj" ends the
    // start with the fatal message and PARAMS stays empty.
    void cancelledWizardStopsTheStart()
    {
        // Declared before the module, so the module is destroyed first and the folder with its
        // database is removed after that.
        QTemporaryDir katalog;
        TdtmMainQV modul;
        UstawieniaBazy ustawienia;
        ustawienia.KatalogDanych = katalog.path();
        modul.PolaczBazy(ustawienia);
        UtworzBazeJesliPusta(modul.DB_QV(), KatalogDanychProgramu() + QStringLiteral("/seed"));
        TdtmMainQV* poprzedni = dtmMainQV;
        // The global module pointer is switched to the local one for the run. It has to be
        // restored before the function returns, since modul ends with it.
        dtmMainQV = &modul;
        ZarejestrujKreatorPierwszegoUruchomienia();
        ScriptedResponder odpowiedzi;
        // PierwszeUruchomienie() blocks in the wizard's modal loop, so the clicks are queued
        // beforehand and run once that loop handles events. The wizard is found as the active
        // modal window.
        QTimer::singleShot(0, this, [] {
            auto* w = qobject_cast<TfrmStartWiz*>(QApplication::activeModalWidget());
            QVERIFY(w);
            QCOMPARE(w->windowTitle(), QStringLiteral("Pierwsze uruchomienie programu."));
            w->btnNext()->click();
            w->btnAnuluj()->click();
        });
        QVERIFY_THROWS_EXCEPTION(EAbort, modul.PierwszeUruchomienie(false));
        // The flag is saved and the global state put back before the checks that follow, because a
        // failed QVERIFY or QCOMPARE returns at once and would leave that state to the next tests.
        const bool blad = JestBladKrytyczny();
        WyczyscBladKrytyczny();
        dtmMainQV = poprzedni;
        TdtmMainQV::UstawKreatorPierwszegoUruchomienia({});
        QVERIFY(blad);
        QCOMPARE(odpowiedzi.count(), 1);
        QVERIFY(odpowiedzi.last().tekst.startsWith(
            QStringLiteral("Czynności związane z pierwszym uruchomieniem programu nie zostały ukończone z sukcesem. Trzeba "
                           "będzie je powtórzyć przy ponownym uruchomieniu programu.")));
        QCOMPARE(WartoscStartu(modul.DB_QV(), QStringLiteral("SELECT COUNT(*) FROM PARAMS")), QStringLiteral("0"));
    }

    // A city with county rights: only the cities of the voivodeship, the county codes written
    // with the commune codes fixed.
    void city_data() { testdb::addEngineRows(); }
    void city()
    {
        QFETCH(QString, engine);
        TESTDB_SKIP_UNAVAILABLE(engine);
        db::Connection* c = Baza(engine);
        // One scripted answer covers the final question. The closing message comes on top of it,
        // hence the count of 2 below.
        ScriptedResponder odpowiedzi({mrTak});
        TfrmStartWiz w(c);
        QCOMPARE(w.WybranyRodzaj(), S::rjGmina);
        const QStringList& info = w.Notatnik()->InfoCaption();
        QVERIFY(info.contains(QStringLiteral("Wybierz z listy województwo, w którym znajduje się VEK - odbiorca danych")));
        QVERIFY(info.contains(QStringLiteral("Sprawdź jeszcze raz poprawność danych i jeśli poprawne kliknij przycisk \"Zakończ\"")));
        // The kind decides the order of the pages, so it is set while the wizard is still on its
        // first page. For a city the commune page is left out and the county page lists cities.
        w.UstawRodzaj(S::rjMiasto);
        w.btnNext()->click();
        QCOMPARE(Strona(w), int(S::stWojewodztwo));
        QCOMPARE(w.DaneListy(S::stWojewodztwo)->RecordCount(), 16);
        QVERIFY(Wybierz(w, S::stWojewodztwo, QStringLiteral("MAZOWIECKIE")));
        w.btnNext()->click();
        QCOMPARE(Strona(w), int(S::stPowiat));
        db::SqlQuery* miasta = w.DaneListy(S::stPowiat);
        QCOMPARE(miasta->RecordCount(), 5);
        for (miasta->First(); !miasta->Eof(); miasta->Next()) {
            QCOMPARE(miasta->FieldByName(QStringLiteral("TYPVEK")).AsString(), QStringLiteral("M"));
            QCOMPARE(miasta->FieldByName(QStringLiteral("WK")).AsString(), QStringLiteral("14"));
        }
        // The loop above left the data set at its end. Wybierz() starts again from the first
        // record, so that does not matter.
        QVERIFY(Wybierz(w, S::stPowiat, QStringLiteral("Płock")));
        w.btnNext()->click();
        QCOMPARE(Strona(w), int(S::stSprawdzenie));
        QCOMPARE(w.btnNext()->text(), QStringLiteral("&Zakończ"));
        QCOMPARE(w.TekstSprawdzenia(), QStringLiteral("Województwo: MAZOWIECKIE  14\nPowiat: Płock  62"));
        w.btnNext()->click();

        QCOMPARE(odpowiedzi.count(), 2);
        QCOMPARE(odpowiedzi.asked()[0].tekst, QStringLiteral("Czy jesteś pewien, że wprowadzone dane są poprawne?"));
        QVERIFY(odpowiedzi.last().tekst.startsWith(QStringLiteral("Inicjalizacja zakończona.")));
        QCOMPARE(w.result(), int(QDialog::Accepted));
        QVERIFY(!w.Anulowano());
        QCOMPARE(WartoscStartu(c, QStringLiteral("SELECT COUNT(*) FROM PARAMS")), QStringLiteral("1"));
        // The unit's number is made up of its codes: 14, 62, 00 and 0 give 1462000. The name Płock
        // is written both as the unit's name and as its county.
        const QList<QPair<const char*, QString>> oczekiwane{
            {"typuzytk", "J"}, {"typvek", "M"},  {"idvek", "1462000"}, {"wk", "14"},
            {"pk", "62"},      {"gk", "00"},     {"gt", "0"},          {"pt", "2"},
            {"nazwa", QStringLiteral("Płock")},  {"wojewodztwo", "MAZOWIECKIE"},
            {"powiat", QStringLiteral("Płock")}, {"jedb", "T"}};
        for (const auto& [kolumna, wartosc] : oczekiwane)
            QCOMPARE(Params(c, kolumna), wartosc);
        QVERIFY(Params(c, "gmina").isEmpty());
        QVERIFY(Params(c, "typgminy").isEmpty());
        // VEKDOP was empty before the run, so finishing has to add the row for the unit and mark
        // it as served.
        QCOMPARE(WartoscStartu(c, QStringLiteral("SELECT OBSLUG FROM VEKDOP WHERE ID_VEK = 1462000")), QStringLiteral("T"));
    }

    // A commune: No at the final question keeps the choices, Back returns to the communes; the
    // unit's existing details row is kept and marked served.
    void commune_data() { testdb::addEngineRows(); }
    void commune()
    {
        QFETCH(QString, engine);
        TESTDB_SKIP_UNAVAILABLE(engine);
        db::Connection* c = Baza(engine);
        // The row exists before the wizard runs and is marked as not served. The checks at the end
        // expect it to be updated in place: still one row, the same URZAD, and OBSLUG changed from
        // 'N' to 'T'.
        c->exec(QStringLiteral("INSERT INTO VEKDOP (ID_VEK, URZAD, OBSLUG) VALUES (1434041, 'Urząd Miasta Zielonka', 'N')"));
        // The answers are used in order: No for the first click on the finishing button, Yes for
        // the second.
        ScriptedResponder odpowiedzi({mrNie, mrTak});
        TfrmStartWiz w(c);
        QList<int> strony{Strona(w)};
        w.btnNext()->click();
        strony << Strona(w);
        QVERIFY(Wybierz(w, S::stWojewodztwo, QStringLiteral("MAZOWIECKIE")));
        w.btnNext()->click();
        strony << Strona(w);
        QVERIFY(Wybierz(w, S::stPowiat, QStringLiteral("wołomiński")));
        w.btnNext()->click();
        strony << Strona(w);
        QCOMPARE(w.DaneListy(S::stGmina)->RecordCount(), 12);
        QVERIFY(Wybierz(w, S::stGmina, QStringLiteral("Zielonka")));
        w.btnNext()->click();
        strony << Strona(w);
        QCOMPARE(strony, (QList<int>{S::stRodzaj, S::stWojewodztwo, S::stPowiat, S::stGmina, S::stSprawdzenie}));
        const QString tekst = w.TekstSprawdzenia();
        // The check page shows the parts of the unit number 1434041: 14 for the voivodeship, 34
        // for the county, then 04 and 1 for the commune.
        QCOMPARE(tekst, QStringLiteral("Województwo: MAZOWIECKIE  14\nPowiat: wołomiński  34\nGmina: Zielonka  gmina miejska  04  1"));

        w.btnNext()->click(); // No
        QCOMPARE(Strona(w), int(S::stSprawdzenie));
        QVERIFY(w.result() != QDialog::Accepted);
        QCOMPARE(w.TekstSprawdzenia(), tekst);
        QCOMPARE(WartoscStartu(c, QStringLiteral("SELECT COUNT(*) FROM PARAMS")), QStringLiteral("0"));
        w.btnBack()->click();
        QCOMPARE(Strona(w), int(S::stGmina));
        QCOMPARE(w.btnNext()->text(), QStringLiteral("&Dalej >>"));
        // Goes forward without choosing again: the commune page has to keep its selection after
        // Back, or the wizard could not move on.
        w.btnNext()->click();
        QCOMPARE(Strona(w), int(S::stSprawdzenie));
        QVERIFY(Wybierz(w, S::stGmina, QStringLiteral("Zielonka")));
        w.btnNext()->click(); // Yes
        QCOMPARE(w.result(), int(QDialog::Accepted));
        QCOMPARE(Params(c, "typvek"), QStringLiteral("G"));
        QCOMPARE(Params(c, "idvek"), QStringLiteral("1434041"));
        QCOMPARE(Params(c, "gmina"), QStringLiteral("Zielonka"));
        QCOMPARE(Params(c, "typgminy"), QStringLiteral("gmina miejska"));
        QCOMPARE(Params(c, "powiat"), QStringLiteral("wołomiński"));
        QCOMPARE(Params(c, "gk"), QStringLiteral("04"));
        QCOMPARE(WartoscStartu(c, QStringLiteral("SELECT COUNT(*) FROM VEKDOP")), QStringLiteral("1"));
        QCOMPARE(WartoscStartu(c, QStringLiteral("SELECT URZAD FROM VEKDOP")), QStringLiteral("Urząd Miasta Zielonka"));
        QCOMPARE(WartoscStartu(c, QStringLiteral("SELECT OBSLUG FROM VEKDOP")), QStringLiteral("T"));
    }

    // A union: pages 1, 5, 6 and back the same way; no voivodeship, county or commune names.
    void unionOfUnits()
    {
        db::Connection* c = Baza(QStringLiteral("sqlite"));
        ScriptedResponder odpowiedzi({mrTak});
        TfrmStartWiz w(c);
        w.UstawRodzaj(S::rjZwiazek);
        w.btnNext()->click();
        QCOMPARE(Strona(w), int(S::stZwiazek));
        // No row is chosen here. The only union in the register is already the current one, and
        // that is enough to go on.
        w.btnNext()->click();
        QCOMPARE(Strona(w), int(S::stSprawdzenie));
        // The second line shows ZWK, 0123. The third joins WK, PK and GK of the inserted row: 14,
        // 34 and 04 give 143404.
        QCOMPARE(w.TekstSprawdzenia(),
                 QStringLiteral("Związek VEK: Związek Gmin Wołomińskich\nKod MSWiA: 0123\nKod GUS: 143404"));
        w.btnBack()->click();
        QCOMPARE(Strona(w), int(S::stZwiazek));
        w.btnBack()->click();
        QCOMPARE(Strona(w), int(S::stRodzaj));
        // Three clicks lead from the choice of kind to the union page, from there to the check
        // page, and then finish the wizard. Going back and forth must not have lost the union.
        w.btnNext()->click();
        w.btnNext()->click();
        w.btnNext()->click();
        QCOMPARE(w.result(), int(QDialog::Accepted));
        QCOMPARE(Params(c, "typvek"), QStringLiteral("Z"));
        QCOMPARE(Params(c, "regon"), QStringLiteral("123456785"));
        QCOMPARE(Params(c, "pk"), QStringLiteral("34"));
        // A union stores its codes, such as "34" in pk above, but the four name columns stay
        // empty. The row itself exists, otherwise "<brak>" would come back and the check would
        // fail.
        for (const char* pusta : {"wojewodztwo", "powiat", "gmina", "typgminy"})
            QVERIFY2(Params(c, pusta).isEmpty(), pusta);
    }

    // The register shipped with the program holds no union: the union page says so, "&Dalej >>"
    // stays there and "<< &Cofnij" returns to the choice of kind.
    void registerWithoutUnions()
    {
        db::Connection* c = Baza(QStringLiteral("sqlite"));
        // Changes the register of the shared database, so the same row is inserted again at the
        // end of the test.
        c->exec(QStringLiteral("DELETE FROM S_VEKWYK WHERE ID_VEK = 9000001"));
        ScriptedResponder odpowiedzi;
        {
            TfrmStartWiz w(c);
            // The window has to be shown, because isVisible() is false for a child of a hidden
            // window and the check of the label could not succeed.
            w.show();
            w.UstawRodzaj(S::rjZwiazek);
            w.btnNext()->click();
            QCOMPARE(Strona(w), int(S::stZwiazek));
            QVERIFY(w.lblBrakZwiazkow()->isVisible());
            QVERIFY(w.lblBrakZwiazkow()->text().startsWith(
                QStringLiteral("Rejestr jednostek samorządu terytorialnego nie zawiera żadnego związku VEK")));
            QVERIFY(!w.Lista(S::stZwiazek)->isVisible());
            w.btnNext()->click();
            QCOMPARE(Strona(w), int(S::stZwiazek));
            w.btnBack()->click();
            QCOMPARE(Strona(w), int(S::stRodzaj));
        }
        // Runs after the inner block, so the wizard is already destroyed when the register
        // changes. The values are those used in Baza().
        c->exec(QStringLiteral("INSERT INTO S_VEKWYK (ID_VEK, TYPVEK, WK, PK, GK, GT, PT, ZWK, NAZWA, REGON) VALUES "
                               "(9000001, 'Z', '14', '34', '04', '1', '1', '0123', 'Związek Gmin Wołomińskich', "
                               "'123456785')"));
        QCOMPARE(odpowiedzi.count(), 0);
    }

    // The lists' columns are as wide as their titles and contents: no name is cut.
    void listColumnsFitTheirContents()
    {
        db::Connection* c = Baza(QStringLiteral("sqlite"));
        TfrmStartWiz w(c);
        w.show();
        // The default kind is a commune, so two clicks pass the voivodeship page with its current
        // row and arrive at the list of counties.
        w.btnNext()->click();
        w.btnNext()->click();
        QTableView* lista = w.Lista(S::stPowiat);
        QVERIFY(lista->isVisible());
        QHeaderView* h = lista->horizontalHeader();
        // Hidden sections have no width and are left out. The cast is needed because QTableView
        // declares sizeHintForColumn() protected while it is public in QAbstractItemView.
        for (int k = 0; k < h->count(); ++k)
            if (!h->isSectionHidden(k))
                QVERIFY2(h->sectionSize(k) >= qMax(static_cast<QAbstractItemView*>(lista)->sizeHintForColumn(k), h->sectionSizeHint(k)),
                         qPrintable(lista->model()->headerData(k, Qt::Horizontal).toString()));
    }

    // "&Anuluj" on any page, or Cancel at the final question: cancelled, nothing written, no
    // parameters window. A finished wizard opens it only while the box is ticked.
    void runs_data()
    {
        QTest::addColumn<int>("przebieg"); // 0 "&Anuluj" on page 2, 1 Cancel at the question, 2 finish, 3 finish unticked
        QTest::addColumn<bool>("wynik");
        QTest::addColumn<bool>("parametry");
        QTest::newRow("Anuluj") << 0 << false << false;
        QTest::newRow("Cancel at the question") << 1 << false << false;
        QTest::newRow("finished") << 2 << true << true;
        QTest::newRow("finished, box unticked") << 3 << true << false;
    }
    void runs()
    {
        QFETCH(int, przebieg);
        db::Connection* c = Baza(QStringLiteral("sqlite"));
        // Cancel at the final question ends the whole wizard, unlike No, which in commune() leaves
        // it open on the check page.
        ScriptedResponder odpowiedzi({przebieg == 1 ? mrAnuluj : mrTak});
        QTimer::singleShot(0, this, [przebieg] {
            auto* w = qobject_cast<TfrmStartWiz*>(QApplication::activeModalWidget());
            QVERIFY(w);
            // For a voivodeship the check page follows directly after the list, so three clicks
            // finish the wizard: to the list, to the check page, and the final one.
            w->UstawRodzaj(TfrmStartWiz::rjWojewodztwo);
            w->btnNext()->click();
            if (przebieg == 0) {
                w->btnAnuluj()->click();
                return;
            }
            w->btnNext()->click();
            if (przebieg == 3)
                w->cbDodatkoweDane()->setChecked(false);
            w->btnNext()->click();
        });
        // The callback stands for opening the parameters window. The flag shows whether the wizard
        // called it, without a window being opened.
        bool otwarte = false;
        QTEST(OtworzStartWiz(c, [&otwarte] { otwarte = true; }), "wynik");
        QTEST(otwarte, "parametry");
        // Runs 2 and 3 finish and write one row; runs 0 and 1 are cancelled and must leave PARAMS
        // empty.
        QCOMPARE(WartoscStartu(c, QStringLiteral("SELECT COUNT(*) FROM PARAMS")), QString::number(przebieg >= 2 ? 1 : 0));
        if (przebieg >= 2) {
            QCOMPARE(Params(c, "typvek"), QStringLiteral("W"));
            // A voivodeship has no county, so pk becomes "00". The name is that of the first row
            // in the list, since nothing was selected.
            QCOMPARE(Params(c, "pk"), QStringLiteral("00"));
            QCOMPARE(Params(c, "pt"), QStringLiteral("0"));
            QCOMPARE(Params(c, "wojewodztwo"), QStringLiteral("DOLNOŚLĄSKIE"));
        }
    }
};

TERAVO_TEST_MAIN(TestFirstRun, Widgets);
#include "tst_first_run.moc"
