// The expenditure paragraphs in columns: which units count (all non-group units of the period, or
// the members of the chosen groups), the cells summed per unit and paragraph, the print read back
// from PDF, and the tab's group list and buttons.

#include "TestMain.h"
#include "TekstPdf.h"
#include "TestDatabases.h"
#include "tst_paragraph_summaries_fixture.h"

#include "summaries/paragraph_columns/W2ZestawKolumnParDM.h"
#include "summaries/paragraph_columns/ZakladkaKolumnPar.h"

#include "core/services/RejestrOtwieraczy.h"
#include "core/ui/PleaseWait2.h"
#include "framework/printing/FastReportPreview.h"
#include "framework/printing/PokazRaport.h"
#include "framework/printing/SzablonyWydrukow.h"
#include "schema/creation/DaneStartowe.h"

#include "platform/db/datasets/SqlQuery.h"
#include "platform/db/datasets/SqlTable.h"
#include "platform/ui/DataGrid.h"

#include <QCheckBox>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QPushButton>
#include <QApplication>
#include <QTest>
#include <QTimer>

namespace kolumnyparagrafowtest {

using paragrafytest::Zestawienie;

struct PozycjaW {
    const char* rozdzial;   // its first three digits are the chapter
    const char* par;
    double r1, r10, r4, r11;
};

// Chapter 801 with units 101 and 102 listed in the period, 103 with rows but not listed, and the
// group 90001 (with a report of its own) holding 101, the group 90002 holding 102.
struct Kolumny : Zestawienie {
    explicit Kolumny(const QString& engine, bool zGrupami = true) : Zestawienie(engine)
    {
        Dzial(QStringLiteral("801"), QStringLiteral("Oświata i wychowanie"));
        Rozdzial(QStringLiteral("801"), QStringLiteral("80101"), QStringLiteral("Szkoły podstawowe"));
        Rozdzial(QStringLiteral("801"), QStringLiteral("80104"), QStringLiteral("Przedszkola"));
        Jednostka(101, QStringLiteral("Szkoła nr 1"));
        Jednostka(102, QStringLiteral("Przedszkole nr 2"));
        Jednostka(103, QStringLiteral("Żłobek miejski"));
        Obslugiwana(101, QStringLiteral("Szkoła nr 1"));
        Obslugiwana(102, QStringLiteral("Przedszkole nr 2"));
        // Unit 101's own report and a partial one: the cell of 4210 sums both.
        Raport(101, {{"80101", "421", 1000.00, 10.00, 951.20, 5.00}, {"80101", "401", 300.10, 0, 300.10, 0}});
        Raport(101, {{"80101", "421", 0.25, 0, 0.25, 0}}, 1);
        Raport(102, {{"80104", "401", 200.00, 0, 100.00, 0}});
        Raport(103, {{"80104", "401", 7777.00, 0, 7777.00, 0}});
        if (zGrupami) {
            Jednostka(90001, QStringLiteral("Grupa szkół"), QStringLiteral("G"));
            Jednostka(90002, QStringLiteral("Grupa przedszkoli"), QStringLiteral("G"));
            Obslugiwana(90001, QStringLiteral("Grupa szkół"), QStringLiteral("G"));
            Raport(90001, {{"80101", "401", 5555.00, 0, 5555.00, 0}});
            Czlonek(90001, 101);
            Czlonek(90002, 102);
        }
    }

    void Obslugiwana(int idQv, const QString& nazwa, const QString& typ = QStringLiteral("J"))
    {
        Baza()->exec(QStringLiteral("INSERT INTO QVOBS (ROK, OKRES, OKRES2, ID_QV, ID_VEK, NAZWA, TYP_QV) VALUES ('19', '1', 0, ?, ?, ?, ?)"),
                     {idQv, magazyn::kIdVek, nazwa, typ});
    }

    void Czlonek(int grupa, int idQv)
    {
        Baza()->exec(QStringLiteral("INSERT INTO QVGRUPS (ID_GRUPY, ID_QV, ROK, OKRES, OKRES2, ID_VEK) VALUES (?, ?, '19', '1', 0, ?)"),
                     {grupa, idQv, magazyn::kIdVek});
    }

    void Raport(int idQv, const QList<PozycjaW>& wiersze, int czast = 0)
    {
        const int id = Sprawozdanie(QStringLiteral("W"), idQv, {}, czast);
        for (const PozycjaW& w : wiersze)
            Baza()->exec(QStringLiteral("INSERT INTO QVW2 (IDSPRAW, ID_QV, ID_VEK, ROK, KWARTAL, DZIAL, ROZDZIAL, STATUS, PAR, PAR4, "
                                        "R1, R10, R4, R11) VALUES (?, ?, ?, '19', '1', ?, ?, '0', ?, '0', ?, ?, ?, ?)"),
                         {id, idQv, magazyn::kIdVek, QString::fromLatin1(w.rozdzial).left(3), QString::fromLatin1(w.rozdzial), QString::fromLatin1(w.par), w.r1, w.r10, w.r4, w.r11});
    }
};

QList<int> Jednostki(db::DataSet* q)
{
    QList<int> w;
    for (q->First(); !q->Eof(); q->Next())
        w << q->FieldByName(QStringLiteral("ID_QV")).AsInteger();
    return w;
}

// Selects the group rows with the given identifiers in the tab's grid, the current row on the last.
void Zaznacz(TZakladkaKolumnPar& t, const QList<int>& grupy)
{
    ui::DataGrid* g = t.dbgKolParPrawyGrupyQV;
    g->selectionModel()->clearSelection();
    db::DataSet* ds = g->dataSet();
    for (int id : grupy) {
        QVERIFY(ds->Locate(QStringLiteral("ID_QV"), id));
        g->selectionModel()->select(g->model()->index(ds->RecNo() - 1, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    }
}

using testpdf::Linie;

class TestParagraphColumns : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { UstawKatalogSzablonow(KatalogDanychProgramu() + QStringLiteral("/FRM")); }
    void cleanupTestCase() { UstawKatalogSzablonow(QString()); }
    void cleanup() { ZniszczW2ZestawKolumnPar(); }
    void bezPolaczenia();
    void wyborJednostek_data() { testdb::addEngineRows(); }
    void wyborJednostek();
    void nazwyNieGubiaKwot_data() { testdb::addEngineRows(); }
    void nazwyNieGubiaKwot();
    void bezGrup_data() { testdb::addEngineRows(); }
    void bezGrup();
    void wydruk_data() { testdb::addEngineRows(); }
    void wydruk();
    void przyciskWydruku_data() { testdb::addEngineRows(); }
    void przyciskWydruku();
    void wieleParagrafow_data() { testdb::addEngineRows(); }
    void wieleParagrafow();
    void komorkiRozdzialow_data() { testdb::addEngineRows(); }
    void komorkiRozdzialow();
    void zakladka_data() { testdb::addEngineRows(); }
    void zakladka();
};

// Without the store the module is not made, and the clerk is told.
void TestParagraphColumns::bezPolaczenia()
{
    QVERIFY(!dtmMainQV);
    ScriptedResponder odp{{}, mrOK};
    QVERIFY(!UtworzW2ZestawKolumnPar());
    QVERIFY(!W2ZestawKolumnParDM());
    QVERIFY2(odp.texts().join(u'\n').contains(QStringLiteral("Błąd w trakcie tworzenia modułu dostępu do danych kolumnowego zestawienia paragrafów.")),
             qPrintable(odp.texts().join(u'\n')));
}

void TestParagraphColumns::wyborJednostek()
{
    QFETCH(QString, engine);
    TESTDB_SKIP_UNAVAILABLE(engine);
    Kolumny z(engine);
    QVERIFY(UtworzW2ZestawKolumnPar());
    TW2ZestawKolumnParDM* m = W2ZestawKolumnParDM();
    QVERIFY(UtworzW2ZestawKolumnPar());
    QCOMPARE(W2ZestawKolumnParDM(), m);
    TZakladkaKolumnPar t;
    // Only the groups of the register are offered, with the whole REGON.
    QCOMPARE(Jednostki(m->tblQVDop), (QList<int>{90001, 90002}));

    struct Przypadek {
        const char* opis;
        bool ograniczone;
        QList<int> zaznaczone;   // the current row when a single group is given unselected
        bool bezZaznaczenia;
        QList<int> jednostki;
        double plan;             // the chapter's plan
    };
    // 103 is not listed in the period and the group 90001 is a group: neither counts, ever.
    const QList<Przypadek> przypadki{
        {"all units", false, {}, false, {101, 102}, 1500.35},
        {"current group, none selected", true, {90002}, true, {102}, 200.00},
        {"two selected groups", true, {90001, 90002}, false, {101, 102}, 1500.35},
    };
    for (const Przypadek& p : przypadki) {
        Zaznacz(t, p.zaznaczone);
        if (p.bezZaznaczenia)
            t.dbgKolParPrawyGrupyQV->selectionModel()->clearSelection();
        QVERIFY2(m->OtworzZapytania(p.ograniczone ? t.dbgKolParPrawyGrupyQV : nullptr), p.opis);
        QCOMPARE(m->frGrpZestawGetValue(QStringLiteral("gv_czyfiltr")).toBool(), p.ograniczone);
        QCOMPARE(Jednostki(m->qryDRJ), p.jednostki);
        QCOMPARE(m->qryD->RecordCount(), 1);
        QCOMPARE(m->qryD->FieldByName(QStringLiteral("R1")).AsFloat(), p.plan);
        QCOMPARE(m->qryD->FieldByName(QStringLiteral("NAZWA_DZIAL")).AsString(), QStringLiteral("Oświata i wychowanie"));
    }
    QCOMPARE(m->frGrpZestawGetValue(QStringLiteral("GV_NAZWA_OKRESU")).toString(), QStringLiteral("1 kwartał 2019 roku"));
    QVERIFY(!m->frGrpZestawGetValue(QStringLiteral("NIEZNANA")).isValid());

    // Each cell positions the unit's summed row of its paragraph, found by key.
    QVERIFY(m->OtworzZapytania(nullptr));
    QVERIFY(m->qryDRJ->Locate(QStringLiteral("ID_QV"), 101));
    QVERIFY(m->qryPAR->Locate(QStringLiteral("PAR"), QStringLiteral("421")));
    m->frGrpZestawGetValue(QStringLiteral("GV_ODSWIEZ_DRJP"));
    QCOMPARE(m->qryDRJP->FieldByName(QStringLiteral("ID_QV")).AsInteger(), 101);
    QCOMPARE(m->qryDRJP->FieldByName(QStringLiteral("PAR")).AsString().trimmed(), QStringLiteral("421"));
    QCOMPARE(m->qryDRJP->FieldByName(QStringLiteral("R1")).AsFloat(), 1000.25);
    QCOMPARE(m->qryDRJP->FieldByName(QStringLiteral("R11")).AsFloat(), 5.00);
}

// A chapter or section without a name valid in the period still counts, with an empty name; a
// name row of another time neither names nor doubles a chapter.
void TestParagraphColumns::nazwyNieGubiaKwot()
{
    QFETCH(QString, engine);
    TESTDB_SKIP_UNAVAILABLE(engine);
    Kolumny z(engine);
    z.Dzial(QStringLiteral("801"), QStringLiteral("Dawna oświata"), 1, QDate(1990, 1, 1), QDate(1999, 12, 31));
    z.Dzial(QStringLiteral("851"), QStringLiteral("Ochrona zdrowia"), 0, QDate(2000, 1, 1), QDate(2010, 12, 31));
    z.Raport(102, {{"85195", "421", 40.00, 0, 30.00, 0}}, 2);
    z.Baza()->exec(QStringLiteral("DELETE FROM S_ROZDZ WHERE ROZDZIAL = '85195'"));
    z.Baza()->exec(QStringLiteral("INSERT INTO S_ROZDZ (DZIAL, ROZDZIAL, HIST, NAZWA, DPOCZ, DKON) VALUES ('851', '85195', 0, ?, ?, ?)"),
                   {QStringLiteral("Pozostała działalność"), QDate(2000, 1, 1), QDate(2010, 12, 31)});
    QVERIFY(UtworzW2ZestawKolumnPar());
    TW2ZestawKolumnParDM* m = W2ZestawKolumnParDM();
    QVERIFY(m->OtworzZapytania(nullptr));

    QStringList dzialy;
    for (m->qryD->First(); !m->qryD->Eof(); m->qryD->Next())
        dzialy << m->qryD->FieldByName(QStringLiteral("DZIAL")).AsString() + u'|' +
                      m->qryD->FieldByName(QStringLiteral("NAZWA_DZIAL")).AsString() + u'|' +
                      QString::number(m->qryD->FieldByName(QStringLiteral("R1")).AsFloat(), 'f', 2);
    QCOMPARE(dzialy, (QStringList{QStringLiteral("801|Oświata i wychowanie|1500.35"), QStringLiteral("851||40.00")}));
    QVERIFY(m->qryDR->Locate(QStringLiteral("ROZDZIAL"), QStringLiteral("85195")));
    QVERIFY(m->qryDR->FieldByName(QStringLiteral("NAZWA_ROZDZ")).AsString().isEmpty());
    QVERIFY(m->qryDR->FieldByName(QStringLiteral("NAZWA_DZIAL")).AsString().isEmpty());
    QCOMPARE(m->qryDR->RecordCount(), 3);
    QCOMPARE(Jednostki(m->qryDRJ), (QList<int>{101, 102, 102}));
}

void TestParagraphColumns::bezGrup()
{
    QFETCH(QString, engine);
    TESTDB_SKIP_UNAVAILABLE(engine);
    Kolumny z(engine, false);
    QVERIFY(UtworzW2ZestawKolumnPar());
    TW2ZestawKolumnParDM* m = W2ZestawKolumnParDM();
    TZakladkaKolumnPar t;
    QVERIFY(m->tblQVDop->IsEmpty());
    t.cbKolParPrawyGrupyQV->click();
    z.odp.clear();
    t.btnKolumnParW->click();
    QCOMPARE(z.odp.texts(), QStringList{QStringLiteral("Nie wybrano żadnej grupy jednostek.")});
    for (db::SqlQuery* q : {m->qryPAR, m->qryDR, m->qryDRJ, m->qryDRJP, m->qryD})
        QVERIFY2(!q->Active(), qPrintable(q->Name()));
}

void TestParagraphColumns::wydruk()
{
    QFETCH(QString, engine);
    TESTDB_SKIP_UNAVAILABLE(engine);
    Kolumny z(engine);
    QVERIFY(UtworzW2ZestawKolumnPar());
    TW2ZestawKolumnParDM* m = W2ZestawKolumnParDM();

    QVERIFY(m->PrzygotujWydruk(nullptr));
    QString t = testpdf::TekstPdf(m->frGrpZestaw());
    QVERIFY2(t.contains(QStringLiteral("WYDATKI BUDŻETU - PARAGRAFY W KOLUMNACH")), qPrintable(t));
    QVERIFY(t.contains(QStringLiteral("Okres: 1 kwartał 2019 roku")));
    QVERIFY(!t.contains(QStringLiteral("ograniczone")));
    QCOMPARE(Linie(t, QStringLiteral("Kwota")), QStringList{QStringLiteral("Rozdział Nazwa Kwota § 4010 § 4210")});
    QCOMPARE(Linie(t, QStringLiteral("Szkoły podstawowe")), QStringList{QStringLiteral("80101 Szkoły podstawowe")});
    // Unit 101 has both paragraphs; 102 only 4010, its 4210 cell empty.
    QCOMPARE(Linie(t, QStringLiteral("Szkoła nr 1")), QStringList{QStringLiteral("101 Szkoła nr 1 Plan 300,10 1 000,25")});
    QCOMPARE(Linie(t, QStringLiteral("Przedszkole nr 2")), QStringList{QStringLiteral("102 Przedszkole nr 2 Plan 200,00")});
    QVERIFY2(t.contains(QStringLiteral("Zaangaż. 0,00 10,00")), qPrintable(t));
    QVERIFY(t.contains(QStringLiteral("Wykonanie 300,10 951,45")));
    QVERIFY(t.contains(QStringLiteral("Wykonanie 100,00")));
    QCOMPARE(Linie(t, QStringLiteral("Razem dział")), QStringList{QStringLiteral("Razem dział 801 Plan 1 500,35")});
    QVERIFY(!t.contains(QStringLiteral("Żłobek")));
    QVERIFY(!t.contains(QStringLiteral("7 777,00")));
    QVERIFY(!t.contains(QStringLiteral("5 555,00")));
    // The chapter's heading, its sections, then its total.
    QVERIFY(t.indexOf(QStringLiteral("Oświata i wychowanie")) < t.indexOf(QStringLiteral("Przedszkola")));
    QVERIFY(t.indexOf(QStringLiteral("Przedszkole nr 2")) < t.indexOf(QStringLiteral("Razem dział")));

    // Limited to the group of 102: the title says so, and only its paragraph and unit print.
    TZakladkaKolumnPar zakladka;
    Zaznacz(zakladka, {90002});
    QVERIFY(m->PrzygotujWydruk(zakladka.dbgKolParPrawyGrupyQV));
    t = testpdf::TekstPdf(m->frGrpZestaw());
    QVERIFY2(t.contains(QStringLiteral("Zestawienie ograniczone do jednostek wybranych grup")), qPrintable(t));
    QCOMPARE(Linie(t, QStringLiteral("Kwota")), QStringList{QStringLiteral("Rozdział Nazwa Kwota § 4010")});
    QVERIFY(!t.contains(QStringLiteral("Szkoła nr 1")));
    QCOMPARE(Linie(t, QStringLiteral("Razem dział")), QStringList{QStringLiteral("Razem dział 801 Plan 200,00")});
}

// The tab's button shows the print in the preview at page width, with the progress window gone
// and the plain cursor.
void TestParagraphColumns::przyciskWydruku()
{
    QFETCH(QString, engine);
    TESTDB_SKIP_UNAVAILABLE(engine);
    Kolumny z(engine);
    const QStringList bezFrf;
    UstawParametryWywolaniaPodgladu(&bezFrf);
    QVERIFY(UtworzW2ZestawKolumnPar());
    TZakladkaKolumnPar t;
    int stron = -1;
    bool czekanie = true, klepsydra = true;
    // Waits for the preview: the progress window comes and goes before it.
    QTimer zegar;
    zegar.setInterval(20);
    QObject::connect(&zegar, &QTimer::timeout, [&] {
        auto* podglad = qobject_cast<TFastReportPreviewForm*>(QApplication::activeModalWidget());
        if (!podglad)
            return;
        zegar.stop();
        stron = W2ZestawKolumnParDM()->frGrpZestaw().prepared().pageCount();
        czekanie = PleaseWait2Frm() != nullptr;
        klepsydra = QApplication::overrideCursor() != nullptr;
        podglad->accept();
    });
    zegar.start();
    t.btnKolumnParW->click();
    UstawParametryWywolaniaPodgladu(nullptr);
    QCOMPARE(stron, 1);
    QVERIFY(!czekanie);
    QVERIFY(!klepsydra);
    QVERIFY(!QApplication::overrideCursor());
    QCOMPARE(z.odp.count(), 0);
}

// Twelve paragraphs do not fit across one sheet: the rest go on a second, the sections, units and
// the chapter's total repeated beside them.
void TestParagraphColumns::wieleParagrafow()
{
    QFETCH(QString, engine);
    TESTDB_SKIP_UNAVAILABLE(engine);
    Kolumny z(engine, false);
    QList<QByteArray> kody;
    QList<PozycjaW> wiersze;
    for (int i = 0; i < 12; ++i)
        kody << QByteArray::number(430 + i);
    for (const QByteArray& k : kody)
        wiersze << PozycjaW{"80101", k.constData(), 1.00, 0, 1.00, 0};
    z.Raport(101, wiersze, 3);
    QVERIFY(UtworzW2ZestawKolumnPar());
    TW2ZestawKolumnParDM* m = W2ZestawKolumnParDM();
    QVERIFY(m->PrzygotujWydruk(nullptr));
    const QStringList arkusze = testpdf::TekstPdf(m->frGrpZestaw()).split(u'\f', Qt::SkipEmptyParts);
    QCOMPARE(arkusze.size(), 2);
    QVERIFY2(Linie(arkusze.at(0), QStringLiteral("Kwota")).value(0).endsWith(QStringLiteral("§ 4350")), qPrintable(arkusze.at(0)));
    QCOMPARE(Linie(arkusze.at(1), QStringLiteral("Kwota")), QStringList{QStringLiteral("Rozdział Nazwa Kwota § 4360 § 4370 § 4380 § 4390 § 4400 § 4410")});
    for (const QString& a : arkusze) {
        QCOMPARE(Linie(a, QStringLiteral("Szkoła nr 1")).size(), 1);
        QCOMPARE(Linie(a, QStringLiteral("Razem dział")), QStringList{QStringLiteral("Razem dział 801 Plan 1 512,35")});
    }
}

// Two sections whose codes differ only in where the control character falls: each keeps its own
// cell, neither prints the other's amount nor loses its own.
void TestParagraphColumns::komorkiRozdzialow()
{
    QFETCH(QString, engine);
    TESTDB_SKIP_UNAVAILABLE(engine);
    Kolumny z(engine, false);
    const QString us(QChar(0x1f));
    const QList<std::tuple<QString, QString, double>> rozdzialy{{QStringLiteral("8"), us + u'1', 10.00},
                                                                {QStringLiteral("8") + us, QStringLiteral("1"), 20.00}};
    const int id = z.Sprawozdanie(QStringLiteral("W"), 101, {}, 2);
    for (const auto& [dzial, rozdzial, r1] : rozdzialy)
        z.Baza()->exec(QStringLiteral("INSERT INTO QVW2 (IDSPRAW, ID_QV, ID_VEK, ROK, KWARTAL, DZIAL, ROZDZIAL, STATUS, PAR, PAR4, R1) "
                                      "VALUES (?, 101, ?, '19', '1', ?, ?, '0', '401', '0', ?)"),
                       {id, magazyn::kIdVek, dzial, rozdzial, r1});
    QVERIFY(UtworzW2ZestawKolumnPar());
    TW2ZestawKolumnParDM* m = W2ZestawKolumnParDM();
    QVERIFY(m->OtworzZapytania(nullptr));
    QVERIFY(m->qryPAR->Locate(QStringLiteral("PAR"), QStringLiteral("401")));
    for (const auto& [dzial, rozdzial, r1] : rozdzialy) {
        m->qryDRJ->First();
        while (!m->qryDRJ->Eof() && (m->qryDRJ->FieldByName(QStringLiteral("DZIAL")).AsString().trimmed() != dzial ||
                                     m->qryDRJ->FieldByName(QStringLiteral("ROZDZIAL")).AsString().trimmed() != rozdzial))
            m->qryDRJ->Next();
        QVERIFY(!m->qryDRJ->Eof());
        m->qryDRJP->Last();
        m->frGrpZestawGetValue(QStringLiteral("GV_ODSWIEZ_DRJP"));
        QCOMPARE(m->qryDRJP->FieldByName(QStringLiteral("DZIAL")).AsString().trimmed(), dzial);
        QCOMPARE(m->qryDRJP->FieldByName(QStringLiteral("ROZDZIAL")).AsString().trimmed(), rozdzial);
        QCOMPARE(m->qryDRJP->FieldByName(QStringLiteral("R1")).AsFloat(), r1);
    }
}

void TestParagraphColumns::zakladka()
{
    QFETCH(QString, engine);
    TESTDB_SKIP_UNAVAILABLE(engine);
    Kolumny z(engine);
    QVERIFY(UtworzW2ZestawKolumnPar());
    TZakladkaKolumnPar t;
    t.resize(700, 400);
    t.show();
    QVERIFY(!t.dbgKolParPrawyGrupyQV->isEnabled());
    QVERIFY(!t.edKolParPrawyGrupyQV->isEnabled());
    t.cbKolParPrawyGrupyQV->click();
    QVERIFY(t.dbgKolParPrawyGrupyQV->isEnabled());
    QVERIFY(t.edKolParPrawyGrupyQV->isEnabled());
    // Nothing selected: the current group.
    QCOMPARE(t.edKolParPrawyGrupyQV->text(), QStringLiteral("90001"));

    // Enter selects the current row and goes no further; the key's release shows the selection.
    int klawisz = Qt::Key_Return;
    t.GridKeyDown(klawisz);
    QCOMPARE(klawisz, 0);
    t.dbgKolParPrawyGrupyQV->dataSet()->Next();
    klawisz = Qt::Key_Enter;
    t.GridKeyDown(klawisz);
    t.dbgKolParPrawyGrupyQVKeyUp();
    QCOMPARE(t.edKolParPrawyGrupyQV->text(), QStringLiteral("90001, 90002"));
    klawisz = Qt::Key_Enter;
    t.GridKeyDown(klawisz);
    t.dbgKolParPrawyGrupyQVMouseUp();
    QCOMPARE(t.edKolParPrawyGrupyQV->text(), QStringLiteral("90001"));
    klawisz = Qt::Key_Down;
    t.GridKeyDown(klawisz);
    QCOMPARE(klawisz, int(Qt::Key_Down));

    // A click with Ctrl adds a row; the edit box reads the selection the click made.
    ui::DataGrid* g = t.dbgKolParPrawyGrupyQV;
    const QRect komorka = g->visualRect(g->model()->index(1, 0));
    QTest::mouseClick(g->viewport(), Qt::LeftButton, Qt::ControlModifier, komorka.center());
    QTRY_COMPARE(t.edKolParPrawyGrupyQV->text(), QStringLiteral("90001, 90002"));

    // Group management goes through the opener registry; a group made there is offered at once.
    int otwarto = 0;
    ZarejestrujOtwieracz(QStringLiteral("OtworzZarzGrp"), [&](const ArgumentyOtwieracza&) {
        ++otwarto;
        z.Jednostka(90003, QStringLiteral("Grupa nowa"), QStringLiteral("G"));
        return true;
    });
    QVERIFY(t.btnZarzGrp->isEnabled());
    t.btnZarzGrp->click();
    WyrejestrujOtwieracz(QStringLiteral("OtworzZarzGrp"));
    QCOMPARE(otwarto, 1);
    QCOMPARE(Jednostki(g->dataSet()), (QList<int>{90001, 90002, 90003}));

    // The window frees the module on closing, before its tab goes: the tab then does nothing.
    ZniszczW2ZestawKolumnPar();
    z.odp.clear();
    t.btnKolumnParW->click();
    t.cbKolParPrawyGrupyQV->click();
    QCOMPARE(z.odp.count(), 0);
}

} // namespace kolumnyparagrafowtest

using kolumnyparagrafowtest::TestParagraphColumns;
TERAVO_TEST_MAIN(TestParagraphColumns, Widgets);

#include "tst_paragraph_columns.moc"
