// "Wykaz sprawozdań" offscreen over a real database in both storage modes, answered by script: the
// negative and regular Rb-3x positions, the summary of Rb-30 to Rb-32, the removal of a position with
// all its reports, the negative Rb-33 position and a fund symbol too wide for its reports, the pages
// of a period, the Rb-34 summary, "Generuj zbiorcze", closing with the placeholders of new
// positions, the budget-part and group pages, and the main window's opener.

#include "TestMain.h"
#include "PlanFixture.h"
#include "ScriptedResponder.h"

#include "core/data/ListyJednostek.h"
#include "core/services/Konfiguracja.h"
#include "core/services/RejestrOtwieraczy.h"
#include "core/ui/PokazKomunikat.h"
#include "framework/RejestracjaSzkieletu.h"
#include "framework/plan/dtmSprawPlanQV.h"
#include "framework/plan/frmSprawPlanQV.h"
#include "framework/store/KonfiguracjaSzkieletu.h"
#include "registers/periods/ListaSprawozdan.h"

#include "platform/db/datasets/SqlQuery.h"

#include <QApplication>
#include <QComboBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

using planfx::BazaPlanu;
using planfx::Pozycja;

namespace {

// The texts are compared whole, so a change of one character in the window's message, even a
// double space, fails the tests that use them.
const QString kPytanieNegatywne = QStringLiteral("Wprowadzenie do zestawu zapisu bez określonego działu i rozdziału oznacza, że "
                                                 "sprawozdanie \"Rb 30\" nie będzie wypełniane w VEK!. Czy potwierdzasz taki wpis?");
const QString kCzyDodac = QStringLiteral("Czy jesteś pewien, że chcesz dodać pozycję do wykazu sprawozdań?");
const QString kDzialRozdzial = QStringLiteral("Wprowadź wartości w pola \"Dział\" i \"Rozdział\"...");
const QString kUsunNegatywne = QStringLiteral("UWAGA! Dodanie pozycji oznacza automatyczne i bezpowrotne usunięcie sprawozdania "
                                              "negatywnego, Czy jesteś pewien, że chcesz wykonać tą operację?");

// Makes each delete from the table fail, to test what a removal leaves behind when it breaks off.
// Firebird needs the exception created before the trigger that raises it; SQLite raises the error
// inside the trigger. The table name is put into the text because SQL cannot bind an identifier as
// a parameter.
void OdmawiajUsuwania(db::Connection* c, const QString& tabela)
{
    if (c->isServer()) {
        c->exec(QStringLiteral("CREATE EXCEPTION E_PLAN 'odmowa'"));
        c->exec(QStringLiteral("CREATE TRIGGER T_PLAN FOR %1 BEFORE DELETE AS BEGIN EXCEPTION E_PLAN; END").arg(tabela));
    } else {
        c->exec(QStringLiteral("CREATE TRIGGER T_PLAN BEFORE DELETE ON %1 BEGIN SELECT RAISE(ABORT, 'odmowa'); END").arg(tabela));
    }
}

// The window over the shared report module and the plan module, the main window's unit list open.
struct OknoPlanu {
    // Held by reference, so the database fixture must outlive the window; the tests declare it
    // first.
    BazaPlanu& b;
    std::unique_ptr<TfrmSprawPlanQV> okno;

    // The order matters. The unit list is filled and placed on the unit of the current state, then
    // the report module opens its sections and chapters, then the plan module is made, and the
    // window comes last because it works over all of them. The lambda admits every unit, so
    // permissions play no part in these tests.
    explicit OknoPlanu(BazaPlanu& baza) : b(baza)
    {
        TListyJednostek* listy = b.s.modul->Listy();
        listy->UstawUzytkownika(QStringLiteral("U1"), [](const QString&, const QString&) { return true; });
        listy->OdswiezListyJednostek();
        listy->rxqrQVObs()->Locate(QStringLiteral("ID_QV"), b.s.modul->MemMain()->FieldByName(QStringLiteral("ID_QV")).Value());
        TfrmSprawPlanQV::UstawTworzenieListyRb3x(UtworzListeSprawozdanRb3x);
        QVERIFY(UtworzModulSprawozdan());
        dtmSprawQV->OtworzDzialy();
        dtmSprawQV->OtworzRozdzialyDzialu(QString());
        QVERIFY(UtworzModulPlanu());
        okno = std::make_unique<TfrmSprawPlanQV>();
        okno->show();
    }
    // Takes things down in the reverse order: the window goes before the modules whose data sets
    // it shows. The list factory is a static setting of the class, so it is cleared to keep it
    // from reaching the next test.
    ~OknoPlanu()
    {
        okno.reset();
        ZwolnijModulPlanu();
        ZwolnijModulSprawozdan();
        TfrmSprawPlanQV::UstawTworzenieListyRb3x(nullptr);
    }
    TfrmSprawPlanQV* operator->() const { return okno.get(); }

    // Picks an item by its key, not by its text. In Qt setCurrentIndex does not emit activated,
    // which is sent for a user's choice, so the signal is emitted by hand to run the window's
    // handler. A missing key marks the test as failed but returns only from this helper.
    static void Wybierz(QComboBox* lista, const QString& klucz)
    {
        const int i = lista->findData(klucz);
        QVERIFY2(i >= 0, qPrintable(klucz));
        lista->setCurrentIndex(i);
        emit lista->activated(i);
    }
    // A new Rb-3x position of the section and chapter, confirmed with the answers.
    void Dodaj(const QString& dzial, const QString& rozdzial)
    {
        okno->BtnUtworz->click();
        if (!dzial.isEmpty())
            Wybierz(okno->cbDzial, dzial);
        if (!rozdzial.isEmpty())
            Wybierz(okno->cbRozdzial, rozdzial);
        okno->BtnPotwierdz->click();
    }
    // The view of the page now shown. It is looked up on each call, so the result follows
    // UstawStrone and a pointer kept across a page change may belong to another type.
    db::SqlQuery* Widok() const { return dtmSprawPlanQV->WidokTypu(okno->TypStrony()); }
};

QStringList Teksty(const ScriptedResponder& r)
{
    QStringList t;
    for (const ZapytanieKomunikatu& z : r.asked())
        t << z.tekst;
    return t;
}

// Counts the positions of a type over all units and periods, so a row saved under a wrong unit or
// quarter is counted too.
int Pozycje(const BazaPlanu& b, const QString& typ)
{
    return b.Ile(QStringLiteral("SELECT COUNT(*) FROM QVSPRAWPLAN WHERE TYPSPR = ?"), {typ});
}

} // namespace

class TestPlanWindow : public QObject {
    Q_OBJECT

private slots:
    void negativeRb30_data() { testdb::addEngineRows(); }
    void negativeRb30()
    {
        QFETCH(QString, engine);
        TESTDB_SKIP_UNAVAILABLE(engine);
        BazaPlanu b(engine);
        OknoPlanu o(b);
        QCOMPARE(o->NumerStrony(), 0);
        // Two answers for two questions: the first confirms a position without section and
        // chapter, the second the adding itself. Their order is checked through the texts.
        ScriptedResponder r({mrTak, mrTak});
        o.Dodaj(QString(), QString());
        QCOMPARE(Teksty(r), (QStringList{kPytanieNegatywne, kCzyDodac}));
        // The row must hold empty strings and zeros, not NULL, as NULL fails each of these
        // comparisons. VAL1 = '100' was never picked in the window; it is the value a new Rb-30
        // position starts with.
        QCOMPARE(b.Ile(QStringLiteral("SELECT COUNT(*) FROM QVSPRAWPLAN WHERE TYPSPR = 'RB30' AND VAL1 = '100' AND DZIAL = '' "
                                      "AND ROZDZIAL = '' AND IVAL4 = 0 AND OKRES2 = 0 AND ID_QV = 5 AND ID_VEK = 1 AND ROK = '11' "
                                      "AND KWARTAL = '1'")),
                 1);
        QVERIFY(!o->BtnUtworz->isChecked());

        // A second negative position is the same one again.
        r.clear();
        o.Dodaj(QString(), QString());
        // One message in all: the repeated position is refused before either question is asked.
        // The row stays in insert and the button stays pressed until BtnAnuluj drops it.
        QCOMPARE(r.count(), 1);
        QVERIFY(r.last().tekst.startsWith(QStringLiteral("Niepowodzenie przy zapisie do tabel bazy planów sprawozdań! Powtórzenie wartości")));
        QCOMPARE(o.Widok()->State(), db::DataSetState::Insert);
        QVERIFY(o->BtnUtworz->isChecked());
        o->BtnAnuluj->click();
        QCOMPARE(o.Widok()->State(), db::DataSetState::Browse);

        // Only a section is refused.
        r.clear();
        // A section without a chapter is neither a negative nor a regular position, so no question
        // is asked and nothing is saved: the count at the end is still the 1 of the first step.
        o.Dodaj(QStringLiteral("801"), QString());
        QCOMPARE(Teksty(r), QStringList{kDzialRozdzial});
        QCOMPARE(o.Widok()->State(), db::DataSetState::Insert);
        o->BtnAnuluj->click();
        QCOMPARE(Pozycje(b, QStringLiteral("RB30")), 1);
    }

    void regularReplacesNegative_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<int>("odpowiedz");
        QTest::addColumn<bool>("awaria");
        // Three cases for each storage mode: the user answers No, the user answers Yes, and the
        // user answers Yes but the deletion fails. The failing case needs Yes, since No never
        // reaches the deletion.
        for (const char* e : {"sqlite", "firebird"}) {
            QTest::addRow("%s-nie", e) << QString::fromLatin1(e) << int(mrNie) << false;
            QTest::addRow("%s-tak", e) << QString::fromLatin1(e) << int(mrTak) << false;
            QTest::addRow("%s-awaria", e) << QString::fromLatin1(e) << int(mrTak) << true;
        }
    }
    void regularReplacesNegative()
    {
        QFETCH(QString, engine);
        QFETCH(int, odpowiedz);
        QFETCH(bool, awaria);
        TESTDB_SKIP_UNAVAILABLE(engine);
        BazaPlanu b(engine);
        b.Plan({.podtyp = 2001, .dzial = QStringLiteral(""), .rozdzial = QStringLiteral("")});
        b.Wersja(20010, 2001, QStringLiteral("RB30"), 0, true);
        // The trigger is set after the rows are in place and sits on QVSPRAWAKT, a table of the
        // report versions, so the removal of the old position fails inside the operation and
        // everything it did must be undone.
        if (awaria)
            OdmawiajUsuwania(b.Baza(), QStringLiteral("QVSPRAWAKT"));
        OknoPlanu o(b);
        ScriptedResponder r({mrTak, odpowiedz});
        o.Dodaj(QStringLiteral("801"), QStringLiteral("80101"));
        QCOMPARE(Teksty(r).mid(0, 2), (QStringList{kCzyDodac, kUsunNegatywne}));
        // Removal and adding succeed or fail together. On Yes the old position and its 7 rows are
        // gone and the new one is saved (0, 0, 1). On No and on a failure the old one is whole and
        // the new one is absent (1, 7, 0).
        const bool usunieto = odpowiedz == mrTak && !awaria;
        QCOMPARE(b.Ile(QStringLiteral("SELECT COUNT(*) FROM QVSPRAWPLAN WHERE PODTYP = 2001")), usunieto ? 0 : 1);
        QCOMPARE(b.WierszeWersji(20010, QStringLiteral("RB30")), usunieto ? 0 : 7);
        QCOMPARE(b.Ile(QStringLiteral("SELECT COUNT(*) FROM QVSPRAWPLAN WHERE DZIAL = '801' AND ROZDZIAL = '80101'")), usunieto ? 1 : 0);
        // A failure is reported and leaves the new position being inserted; No ends the operation.
        QCOMPARE(r.count(), awaria ? 3 : 2);
        QCOMPARE(o.Widok()->State(), awaria ? db::DataSetState::Insert : db::DataSetState::Browse);
        QCOMPARE(o->BtnUtworz->isChecked(), awaria);
        if (awaria) {
            // After a failure the typed chapter is still in the unsaved row, so the user can try
            // again or cancel. The test cancels, leaving no open insert when the window closes.
            QCOMPARE(o.Widok()->FieldByName(QStringLiteral("ROZDZIAL")).AsString(), QStringLiteral("80101"));
            o->BtnAnuluj->click();
        }
        if (usunieto) {
            // A negative one while a regular position exists.
            r.clear();
            o.Dodaj(QString(), QString());
            QCOMPARE(Teksty(r), QStringList{kDzialRozdzial});
            o->BtnAnuluj->click();
        }
    }

    void summary_data() { testdb::addEngineRows(); }
    void summary()
    {
        QFETCH(QString, engine);
        TESTDB_SKIP_UNAVAILABLE(engine);
        BazaPlanu b(engine);
        // The framework is given the address of this local object. The window therefore lives in
        // an inner block, and the pointer is set back to null after that block and before the
        // object goes out of scope. RB30Sum is set before the window is built.
        TKonfiguracja konfiguracja;
        konfiguracja.RB30Sum = true;
        UstawKonfiguracjeSzkieletu(&konfiguracja);
        // Rb-31 is half-yearly: the second quarter lists both types.
        b.UstawOkres(QStringLiteral("11"), QStringLiteral("2"), QDate(2011, 4, 1), QDate(2011, 6, 30));
        b.s.DodajJednostke(planfx::kIdQv, QStringLiteral("11"), QStringLiteral("2"));
        b.PrzekazTypu(QStringLiteral("RB30"), QStringLiteral("2"), QStringLiteral("2"));
        // Two single Rb-30 positions will become components. Rb-31 already has its summary 2103,
        // for the second part of the test.
        b.Plan({.podtyp = 2101, .kwartal = QStringLiteral("2")});
        b.Plan({.podtyp = 2102, .rozdzial = QStringLiteral("80102"), .kwartal = QStringLiteral("2")});
        b.Plan({.podtyp = 2103, .typ = QStringLiteral("RB31"), .val1 = QStringLiteral("400"), .val2 = QStringLiteral("Zbiorcze"),
                .ival4 = -1, .kwartal = QStringLiteral("2")});
        b.Wersja(21010, 2101, QStringLiteral("RB30"), 0, true);
        b.Wersja(21020, 2102, QStringLiteral("RB30"), 0, true);
        {
            OknoPlanu o(b);
            QVERIFY(o->cbRodzaj->isVisible());
            ScriptedResponder r({mrTak});
            o->BtnUtworz->click();
            // Item 0 is the summary. As in Wybierz, the signal is emitted by hand because setting
            // the index does not run the handler; the handler writes "Zbiorcze" into the row being
            // inserted.
            o->cbRodzaj->setCurrentIndex(0);
            emit o->cbRodzaj->activated(0);
            QCOMPARE(o.Widok()->FieldByName(QStringLiteral("VAL2")).AsString(), QStringLiteral("Zbiorcze"));
            OknoPlanu::Wybierz(o->cbDzial, QStringLiteral("801"));
            OknoPlanu::Wybierz(o->cbRozdzial, QStringLiteral("80103"));
            o->BtnPotwierdz->click();
            QCOMPARE(Teksty(r), QStringList{kCzyDodac});
            // The number of the new summary is given when the row is saved, so it is read back by
            // the marks of a summary. If no row matches, toInt gives 0 and the check below fails.
            const int zbiorcze = b.Wartosc(QStringLiteral("SELECT PODTYP FROM QVSPRAWPLAN WHERE TYPSPR = 'RB30' AND VAL2 = 'Zbiorcze' "
                                                          "AND IVAL4 = -1 AND ROZDZIAL = '80103'"))
                                     .toInt();
            QVERIFY(zbiorcze > 0);
            // Confirming the summary also changed its neighbours: both point to it through IVAL4,
            // and their PRZEKAZ went from the state set by their versions to 0.
            QCOMPARE((QList<int>{b.Ival4(2101), b.Ival4(2102)}), (QList<int>{zbiorcze, zbiorcze}));
            QCOMPARE((QStringList{b.Przekaz(2101), b.Przekaz(2102)}), (QStringList{"0", "0"}));
            QCOMPARE(o->cbRodzaj->currentIndex(), 0);

            // A second summary of Rb-31 cannot be chosen.
            QVERIFY(o->UstawStrone(1));
            r.clear();
            o->BtnUtworz->click();
            o->cbRodzaj->setCurrentIndex(0);
            emit o->cbRodzaj->activated(0);
            QCOMPARE(Teksty(r), QStringList{QStringLiteral("UWAGA! Może być tylko jedno sprawozdanie sumaryczne")});
            QCOMPARE(o->cbRodzaj->currentText(), QStringLiteral("Składnik zbiorczego / Pojedyncze"));
            QCOMPARE(o.Widok()->FieldByName(QStringLiteral("VAL2")).AsString(), QString());
            o->BtnAnuluj->click();

            // Removing the summary makes the others single reports passed on as the period says.
            QVERIFY(o->UstawStrone(0));
            // BtnUsun acts on the current row, and the page was changed in between, so the summary
            // is located again first. The queued answer is for the question that BtnPotwierdz
            // asks.
            QVERIFY(o.Widok()->Locate(QStringLiteral("PODTYP"), zbiorcze));
            r.clear();
            r.queue(mrTak);
            o->BtnUsun->click();
            o->BtnPotwierdz->click();
            QCOMPARE(b.Ile(QStringLiteral("SELECT COUNT(*) FROM QVSPRAWPLAN WHERE PODTYP = ?"), {zbiorcze}), 0);
            QCOMPARE((QList<int>{b.Ival4(2101), b.Ival4(2102)}), (QList<int>{0, 0}));
            QCOMPARE((QStringList{b.Przekaz(2101), b.Przekaz(2102)}), (QStringList{"2", "2"}));
        }
        UstawKonfiguracjeSzkieletu(nullptr);
    }

    void removal_data() { testdb::addEngineRows(); }
    void removal()
    {
        QFETCH(QString, engine);
        TESTDB_SKIP_UNAVAILABLE(engine);
        BazaPlanu b(engine);
        b.Plan({.podtyp = 2201});
        b.Plan({.podtyp = 2202, .rozdzial = QStringLiteral("80102")});
        b.Wersja(22010, 2201, QStringLiteral("RB30"), 0, false, true);
        b.Wersja(22011, 2201, QStringLiteral("RB30"), 1, true);
        b.Wersja(22020, 2202, QStringLiteral("RB30"), 0, true);
        OknoPlanu o(b);
        QVERIFY(o.Widok()->Locate(QStringLiteral("PODTYP"), 2201));
        // The same removal is tried twice: first declined, then confirmed.
        ScriptedResponder r({mrNie, mrTak});
        // The first click deletes nothing. It writes the mark T into TYMCZ of the row in the
        // database and blocks BtnUtworz; the removal itself waits for BtnPotwierdz.
        o->BtnUsun->click();
        QCOMPARE(b.Wartosc(QStringLiteral("SELECT TYMCZ FROM QVSPRAWPLAN WHERE PODTYP = 2201")).toString(), QStringLiteral("T"));
        QVERIFY(!o->BtnUtworz->isEnabled());
        o->BtnPotwierdz->click();
        QVERIFY(r.last().tekst.startsWith(QStringLiteral("UWAGA! Usunięcie pozycji ze spisu oznacza automatyczne i bezpowrotne "
                                                          "usunięcie wszystkich sprawozdań (wraz z korektami)")));
        // After No the mark is taken back and the version's rows are whole. COALESCE lets the
        // cleared mark be either NULL or an empty string.
        QCOMPARE(b.Ile(QStringLiteral("SELECT COUNT(*) FROM QVSPRAWPLAN WHERE PODTYP = 2201 AND COALESCE(TYMCZ, '') = ''")), 1);
        QCOMPARE(b.WierszeWersji(22011, QStringLiteral("RB30")), 7);
        QVERIFY(o->BtnUtworz->isEnabled());

        // The row is located again, so the second removal does not rely on where the declined one
        // left the cursor.
        QVERIFY(o.Widok()->Locate(QStringLiteral("PODTYP"), 2201));
        o->BtnUsun->click();
        o->BtnPotwierdz->click();
        QCOMPARE(r.count(), 2);
        QCOMPARE(b.WierszeWersji(22010, QStringLiteral("RB30")), 0);
        QCOMPARE(b.WierszeWersji(22011, QStringLiteral("RB30")), 0);
        QCOMPARE(b.Ile(QStringLiteral("SELECT COUNT(*) FROM QVSPRAWPLAN WHERE PODTYP = 2201")), 0);
        QCOMPARE(b.WierszeWersji(22020, QStringLiteral("RB30")), 7);
        QCOMPARE(o.Widok()->RecordCount(), 1);
    }

    void negativeRb33_data() { testdb::addEngineRows(); }
    void negativeRb33()
    {
        QFETCH(QString, engine);
        TESTDB_SKIP_UNAVAILABLE(engine);
        BazaPlanu b(engine);
        // Two regular positions, one with a version and one without. The row 99 has the symbol and
        // chapter of 2302 but belongs to no version, so removing versions alone would leave it
        // behind.
        b.Plan({.podtyp = 2301, .typ = QStringLiteral("RB33"), .val1 = QStringLiteral("320")});
        b.Plan({.podtyp = 2302, .typ = QStringLiteral("RB33"), .val1 = QStringLiteral("320"), .rozdzial = QStringLiteral("80102")});
        b.Wersja(23010, 2301, QStringLiteral("RB33"), 0, true);
        testdb::insertRow(b.Baza(), QStringLiteral("QVRB33"), {"IDD", "IDSPRAW", "ID_QV", "ID_VEK", "ROK", "KWARTAL", "RODZ", "DZIAL", "ROZDZIAL"},
                          {99, 0, planfx::kIdQv, planfx::kIdVek, "11", "1", "320", "801", "80102"});
        OknoPlanu o(b);
        QVERIFY(o->UstawStrone(3));
        ScriptedResponder r({mrTak, mrTak, mrTak});
        o->BtnUtworz->click();
        // A new Rb-33 position starts with the symbol 300, the negative one, and with the section
        // box disabled, so it can be confirmed without picking anything.
        QCOMPARE(o.Widok()->FieldByName(QStringLiteral("VAL1")).AsString(), QStringLiteral("300"));
        QVERIFY(!o->cbDzial->isEnabled());
        o->BtnPotwierdz->click();
        QCOMPARE(Teksty(r), (QStringList{QStringLiteral("Wprowadzenie do zestawu zapisu bez określonego działu i rozdziału oznacza, że "
                                                        "sprawozdanie \"Rb 33\" nie będzie wypełniane w VEK!. Czy potwierdzasz taki wpis?"),
                                         kCzyDodac,
                                         QStringLiteral("UWAGA! Dodanie pozycji oznacza automatyczne i bezpowrotne usunięcie sprawozdań  z "
                                                        "wykazu. Czy jesteś pewien, że chcesz wykonać tą operację?")}));
        // One negative position replaces all the regular ones: 2301 and 2302 are gone and the row
        // with 300 is the one left. QVRB33 must be quite empty, the row 99 included.
        QCOMPARE(Pozycje(b, QStringLiteral("RB33")), 1);
        QCOMPARE(b.Ile(QStringLiteral("SELECT COUNT(*) FROM QVSPRAWPLAN WHERE TYPSPR = 'RB33' AND VAL1 = '300' AND DZIAL = ''")), 1);
        QCOMPARE(b.WierszeWersji(23010, QStringLiteral("RB33")), 0);
        QCOMPARE(b.Ile(QStringLiteral("SELECT COUNT(*) FROM QVRB33")), 0);
    }

    // A fund symbol wider than the RODZ its reports' rows hold is refused with its message and the
    // position left being inserted; one that fits is added.
    void rb33SymbolWidth_data() { testdb::addEngineRows(); }
    void rb33SymbolWidth()
    {
        QFETCH(QString, engine);
        TESTDB_SKIP_UNAVAILABLE(engine);
        BazaPlanu b(engine);
        // 301 has three characters and just fits; 3001 has four and is the shortest that does not.
        for (const char* symbol : {"301", "3001"})
            testdb::insertRow(b.Baza(), QStringLiteral("S_RB3XSYMB"), {"SYMBOL", "OPIS", "TYPSPR"}, {symbol, "fundusz", "RB33"});
        OknoPlanu o(b);
        QVERIFY(o->UstawStrone(3));
        ScriptedResponder r({mrOK, mrTak});
        o->BtnUtworz->click();
        // The symbol is picked before the section and chapter, because a new row starts with the
        // negative symbol, for which the section box is disabled.
        OknoPlanu::Wybierz(o->cbSymbolRb33, QStringLiteral("3001"));
        OknoPlanu::Wybierz(o->cbDzial, QStringLiteral("801"));
        OknoPlanu::Wybierz(o->cbRozdzial, QStringLiteral("80101"));
        o->BtnPotwierdz->click();
        // The width message is the only one: the check comes before the question about adding, and
        // nothing is written.
        QCOMPARE(Teksty(r), QStringList{QStringLiteral("Symbol \"3001\" jest za długi: sprawozdanie Rb-33 przechowuje symbol najwyżej 3-znakowy.")});
        QCOMPARE(Pozycje(b, QStringLiteral("RB33")), 0);
        QCOMPARE(o.Widok()->State(), db::DataSetState::Insert);

        r.clear();
        // The insert is still open after the refusal, so BtnUtworz is not clicked again; a fitting
        // symbol in the same row is enough to save it.
        OknoPlanu::Wybierz(o->cbSymbolRb33, QStringLiteral("301"));
        OknoPlanu::Wybierz(o->cbDzial, QStringLiteral("801"));
        OknoPlanu::Wybierz(o->cbRozdzial, QStringLiteral("80101"));
        o->BtnPotwierdz->click();
        QCOMPARE(Teksty(r), QStringList{kCzyDodac});
        QCOMPARE(b.Ile(QStringLiteral("SELECT COUNT(*) FROM QVSPRAWPLAN WHERE TYPSPR = 'RB33' AND VAL1 = '301' AND ROZDZIAL = '80101'")), 1);
    }

    void pages_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<QString>("rok");
        QTest::addColumn<QString>("okres");
        QTest::addColumn<QDate>("koniec");
        QTest::addColumn<int>("strona");
        QTest::addColumn<bool>("widoczna");
        struct Przypadek {
            const char* nazwa;
            const char* rok;
            const char* okres;
            QDate koniec;
            int strona;
            bool widoczna;
        };
        // Pairs on either side of a limit. Page 2 (Rb-32) is there at the end of 2005 and gone in
        // June 2006; page 9 is missing in the first quarter of 2009 and there a year later. Page 1
        // (Rb-31) is half-yearly, so the first quarter hides it.
        const Przypadek przypadki[] = {{"rb32-2005", "05", "4", QDate(2005, 12, 31), 2, true},
                                       {"rb32-2006", "06", "2", QDate(2006, 6, 30), 2, false},
                                       {"zn-09", "09", "1", QDate(2009, 3, 31), 9, false},
                                       {"zn-10", "10", "1", QDate(2010, 3, 31), 9, true},
                                       {"rb31-not-due", "11", "1", QDate(2011, 3, 31), 1, false}};
        for (const char* e : {"sqlite", "firebird"})
            for (const Przypadek& p : przypadki)
                QTest::addRow("%s-%s", e, p.nazwa) << QString::fromLatin1(e) << QString::fromLatin1(p.rok) << QString::fromLatin1(p.okres)
                                                   << p.koniec << p.strona << p.widoczna;
    }
    void pages()
    {
        QFETCH(QString, engine);
        QFETCH(QString, rok);
        QFETCH(QString, okres);
        QFETCH(QDate, koniec);
        QFETCH(int, strona);
        QFETCH(bool, widoczna);
        TESTDB_SKIP_UNAVAILABLE(engine);
        BazaPlanu b(engine);
        b.UstawOkres(rok, okres, koniec.addMonths(-3).addDays(1), koniec);
        // The fixture already has the unit in year 11, quarter 1. For another period it must be
        // added, and adding it again for that one would repeat the row.
        if (rok != QLatin1String("11") || okres != QLatin1String("1"))
            b.s.DodajJednostke(planfx::kIdQv, rok, okres);
        OknoPlanu o(b);
        // The index of a button is its page number. Whatever the period, the window opens on page
        // 0, and BtnGeneruj stays hidden because the unit is not a group.
        QCOMPARE(o->BtnStrony[strona]->isVisible(), widoczna);
        QVERIFY(o->BtnStrony[0]->isVisible());
        QCOMPARE(o->NumerStrony(), 0);
        QVERIFY(!o->BtnGeneruj->isVisible());
    }

    void rb34Summary_data() { testdb::addEngineRows(); }
    void rb34Summary()
    {
        QFETCH(QString, engine);
        TESTDB_SKIP_UNAVAILABLE(engine);
        BazaPlanu b(engine);
        b.UstawOkres(QStringLiteral("12"), QStringLiteral("2"), QDate(2012, 4, 1), QDate(2012, 6, 30));
        b.s.DodajJednostke(planfx::kIdQv, QStringLiteral("12"), QStringLiteral("2"));
        OknoPlanu o(b);
        QVERIFY(o->BtnStrony[4]->isVisible());
        QVERIFY(o->UstawStrone(4));
        // The ordinary way of adding is closed on this page; the position comes from BtnRb34Sum.
        QVERIFY(!o->BtnUtworz->isEnabled());
        QVERIFY(o->BtnRb34Sum->isVisible());
        o->BtnRb34Sum->click();
        // The second click must find the position made by the first and add nothing, hence the
        // count of 1.
        o->BtnRb34Sum->click();
        QCOMPARE(Pozycje(b, QStringLiteral("RB34")), 1);
        // The section, chapter and symbol hold the character 0, unlike the empty strings of a
        // negative position.
        QCOMPARE(b.Ile(QStringLiteral("SELECT COUNT(*) FROM QVSPRAWPLAN WHERE TYPSPR = 'RB34' AND DZIAL = '0' AND ROZDZIAL = '0' "
                                      "AND VAL1 = '0' AND ID_QV = 5 AND ROK = '12' AND KWARTAL = '2' AND OKRES2 = 0")),
                 1);
    }

    void groupButton_data() { testdb::addEngineRows(); }
    void groupButton()
    {
        QFETCH(QString, engine);
        TESTDB_SKIP_UNAVAILABLE(engine);
        BazaPlanu b(engine);
        // The fourth quarter of 2005 is used because it still has page 2, which the test visits to
        // see the button hidden there.
        b.UstawOkres(QStringLiteral("05"), QStringLiteral("4"), QDate(2005, 10, 1), QDate(2005, 12, 31));
        b.s.DodajJednostke(planfx::kIdQv, QStringLiteral("05"), QStringLiteral("4"));
        b.s.DodajJednostke(90001, QStringLiteral("05"), QStringLiteral("4"), QStringLiteral("G"));
        testdb::insertRow(b.Baza(), QStringLiteral("QVGRUPS"), {"ID_GRUPY", "ID_QV", "ROK", "OKRES", "OKRES2", "ID_VEK"},
                          {90001, planfx::kIdQv, "05", "4", 0, planfx::kIdVek});
        // The member's one position is the source for the group's plan; the group itself starts
        // with none.
        b.Plan({.podtyp = 2401, .rok = QStringLiteral("05"), .kwartal = QStringLiteral("4")});
        OknoPlanu o(b);
        QVERIFY(!o->BtnGeneruj->isVisible());
        // The main window's unit list moves to the group: the button follows, and so do the views.
        QVERIFY(b.s.modul->Listy()->rxqrQVObs()->Locate(QStringLiteral("ID_QV"), 90001));
        QCOMPARE(b.s.modul->MemMain()->FieldByName(QStringLiteral("ID_QV")).AsInteger(), 90001);
        QVERIFY(o->BtnGeneruj->isVisible());
        // The view has moved to the group, which has no positions yet. The member's row 2401 still
        // exists but belongs to another unit.
        QVERIFY(o.Widok()->IsEmpty());
        o->BtnGeneruj->click();
        QCOMPARE(o.Widok()->RecordCount(), 1);
        QCOMPARE(o.Widok()->FieldByName(QStringLiteral("ID_QV")).AsInteger(), 90001);
        // On page 2 the button is hidden even for a group, and it returns with page 0, so its
        // visibility depends on both the unit and the page.
        QVERIFY(o->UstawStrone(2));
        QVERIFY(!o->BtnGeneruj->isVisible());
        QVERIFY(o->UstawStrone(0));
        QVERIFY(o->BtnGeneruj->isVisible());
    }

    void closing_data() { testdb::addEngineRows(); }
    void closing()
    {
        QFETCH(QString, engine);
        TESTDB_SKIP_UNAVAILABLE(engine);
        BazaPlanu b(engine);
        OknoPlanu o(b);
        ScriptedResponder r({mrTak});
        o.Dodaj(QStringLiteral("801"), QStringLiteral("80101"));
        const int nowa = b.Wartosc(QStringLiteral("SELECT PODTYP FROM QVSPRAWPLAN WHERE ROZDZIAL = '80101'")).toInt();
        QVERIFY(nowa > 0);
        // Saving a position does not create its report header yet. That is left to the closing of
        // the window, checked below.
        QCOMPARE(b.Ile(QStringLiteral("SELECT COUNT(*) FROM QVSPRAWAKT WHERE PODTYP = ?"), {nowa}), 0);

        r.clear();
        o->BtnUtworz->click();
        o->BtnStrony[3]->click();
        QCOMPARE(Teksty(r), QStringList{QStringLiteral("Przed zmianą typu sprawozdania musisz dokończyć lub anulować rozpoczętą operację!")});
        QCOMPARE(o->NumerStrony(), 0);
        // The click alone could leave button 3 pressed, so the window must press button 0 again to
        // keep the buttons in step with the page that stays open.
        QVERIFY(o->BtnStrony[0]->isChecked());
        r.clear();
        // reject is what Escape calls in a Qt dialog, so leaving by the keyboard is refused like
        // any other way while an insert is open.
        o->reject();
        QCOMPARE(Teksty(r), QStringList{QStringLiteral("Przed zamknięciem formularza musisz dokończyć lub anulować rozpoczętą operację!")});
        QVERIFY(o->isVisible());
        // The refused attempt made the placeholder of the confirmed position.
        QCOMPARE(b.Ile(QStringLiteral("SELECT COUNT(*) FROM QVSPRAWAKT WHERE PODTYP = ? AND WERSJA = -1 AND TYPSPR = 'RB30'"), {nowa}), 1);
        // Cancelling drops the unfinished row; the confirmed one is the single position left. With
        // nothing under way the same window closes, and closes with Accepted.
        o->BtnAnuluj->click();
        QCOMPARE(Pozycje(b, QStringLiteral("RB30")), 1);
        o->BtnZamknij->click();
        QVERIFY(!o->isVisible());
        QCOMPARE(o->result(), int(QDialog::Accepted));
    }

    void budgetParts_data() { testdb::addEngineRows(); }
    void budgetParts()
    {
        QFETCH(QString, engine);
        TESTDB_SKIP_UNAVAILABLE(engine);
        BazaPlanu b(engine);
        b.Czesc(501, QStringLiteral("85"), QStringLiteral("Województwo mazowieckie"));
        b.Czesc(502, QStringLiteral("86"), QStringLiteral("Województwo łódzkie"));
        b.Grupa(QStringLiteral("3"), QStringLiteral("Gminy wiejskie"));
        OknoPlanu o(b);
        QVERIFY(o->UstawStrone(5));
        ScriptedResponder r({mrTak, mrTak});
        for (const char* czesc : {"501", "502"}) {
            o->BtnUtworz->click();
            // The box is keyed by the id of the part. Saving puts that id into VAL3 and the part's
            // symbol into VAL1, so 501 gives 85 and 502 gives 86.
            OknoPlanu::Wybierz(o->cbCzesc, QString::fromLatin1(czesc));
            o->BtnPotwierdz->click();
        }
        QCOMPARE(Teksty(r), (QStringList{kCzyDodac, kCzyDodac}));
        QCOMPARE(b.Ile(QStringLiteral("SELECT COUNT(*) FROM QVSPRAWPLAN WHERE TYPSPR = 'RB50' AND ((VAL3 = '501' AND VAL1 = '85') "
                                      "OR (VAL3 = '502' AND VAL1 = '86'))")),
                 2);
        db::SqlQuery* w = o.Widok();
        QStringList nazwy;
        for (w->First(); !w->Eof(); w->Next())
            nazwy << w->FieldByName(QStringLiteral("CZBNazwa")).AsString();
        QCOMPARE(nazwy, (QStringList{"Województwo mazowieckie", "Województwo łódzkie"}));
        r.clear();
        // Confirming without a choice is refused with a message that names the missing field, and
        // the insert stays open until cancelled.
        o->BtnUtworz->click();
        o->BtnPotwierdz->click();
        QCOMPARE(Teksty(r), QStringList{QStringLiteral("Wprowadź wartość w pole \"Nazwa części budżetowej\"...")});
        o->BtnAnuluj->click();

        // A group of units on the Rb-N(BP) page.
        QVERIFY(o->UstawStrone(7));
        r.clear();
        r.queue(mrTak);
        o->BtnUtworz->click();
        OknoPlanu::Wybierz(o->cbGrupa, QStringLiteral("3"));
        o->BtnPotwierdz->click();
        QCOMPARE(Teksty(r), QStringList{kCzyDodac});
        QCOMPARE(b.Ile(QStringLiteral("SELECT COUNT(*) FROM QVSPRAWPLAN WHERE TYPSPR = 'PRBN' AND VAL1 = '3'")), 1);
        // The name is not stored in the position, which holds just the group's number in VAL1; the
        // view looks it up for the row that was added.
        QCOMPARE(o.Widok()->FieldByName(QStringLiteral("PTNazwa")).AsString(), QStringLiteral("Gminy wiejskie"));
    }

    void opener_data() { testdb::addEngineRows(); }
    void opener()
    {
        QFETCH(QString, engine);
        TESTDB_SKIP_UNAVAILABLE(engine);
        BazaPlanu b(engine);
        ZarejestrujOtwieraczeSzkieletu();
        bool otwarte = false;
        // The opener runs the window as a modal dialog and does not return until it is closed, so
        // the closing click is queued beforehand and fires from the dialog's own event loop. The
        // cast gives null for another window or none, and then otwarte stays false.
        QTimer::singleShot(0, [&otwarte] {
            auto* okno = qobject_cast<TfrmSprawPlanQV*>(QApplication::activeModalWidget());
            otwarte = okno != nullptr;
            if (okno)
                okno->BtnZamknij->click();
        });
        QVERIFY(UruchomOtwieracz(QStringLiteral("PokazWykazSprawozdan")));
        QVERIFY(otwarte);
        // The opener makes the plan module for the window and must free it afterwards, leaving the
        // global pointer null.
        QVERIFY(!dtmSprawPlanQV);
    }
};

TERAVO_TEST_MAIN(TestPlanWindow, Widgets);
#include "tst_plan_window.moc"
