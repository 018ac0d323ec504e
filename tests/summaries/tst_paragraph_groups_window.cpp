// The window of the summaries by paragraph groups offscreen: the font sizes under their registry
// names, the source boxes, the speed options after a failed build, the template pages each order
// shows, and the module's use count.

#include "RejestrTestowy.h"
#include "TestDatabases.h"
#include "TestMain.h"
#include "tst_paragraph_groups_fixture.h"

#include "summaries/RejestracjaZestawien.h"
#include "summaries/paragraph_columns/ZakladkaKolumnPar.h"
#include "summaries/paragraph_groups/fmGrPZestaw.h"

#include "core/services/RejestrOtwieraczy.h"
#include "framework/printing/PokazRaport.h"
#include "framework/printing/SzablonyWydrukow.h"
#include "framework/printing/WczytajSzablonWydruku.h"
#include "schema/creation/DaneStartowe.h"

#include "platform/win/Registry.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>
#include <QTimer>

#include <memory>

namespace tst_paragraph_groups_window {

using grptest::Zestaw;

// The window over a fixture with its module created as the opener creates it.
struct Okno {
    Zestaw z;
    std::unique_ptr<TfrmGrPZestaw> f;
    explicit Okno(const QString& engine) : z(engine)
    {
        CreateDmGrPZestaw();
        f = std::make_unique<TfrmGrPZestaw>();
    }
    TfrmGrPZestaw::Polowa& D() { return f->Strona(QStringLiteral("D")); }
    TfrmGrPZestaw::Polowa& W() { return f->Strona(QStringLiteral("W")); }
};

// Source 0 the statutory report, 1 commune, 2 county, 3 both parts of Rb-50.
void UstawZrodlo(TfrmGrPZestaw::Polowa& p, int zrodlo, int kolejnosc, bool plan)
{
    if (zrodlo == 0) {
        p.rbZrodlo->click();
    } else {
        p.rbZrodlo->setChecked(false);
        p.cbRB50_G->setChecked(zrodlo != 2);
        p.cbRB50_P->setChecked(zrodlo >= 2);
    }
    p.Kolejnosci->button(kolejnosc)->setChecked(true);
    p.cbPlanWyk->setChecked(plan);
}

class TestParagraphGroupsWindow : public QObject {
    Q_OBJECT
    rejestr_testowy::Rejestr m_rejestr;
private slots:
    void initTestCase()
    {
        QVERIFY(m_rejestr.Ustaw());
        UstawKatalogSzablonow(KatalogDanychProgramu() + QStringLiteral("/FRM"));
    }
    void cleanupTestCase() { UstawKatalogSzablonow(QString()); }
    void nazwyWartosci_data();
    void nazwyWartosci();
    void czcionki();
    void zrodlo();
    void strony_data();
    void strony();
    void nieudanaBudowa_data() { testdb::addEngineRows(); }
    void nieudanaBudowa();
    void licznikModulu();
    void otwieracz_data() { testdb::addEngineRows(); }
    void otwieracz();
};

void TestParagraphGroupsWindow::nazwyWartosci_data()
{
    QTest::addColumn<QString>("strona");
    QTest::addColumn<int>("zrodlo");
    QTest::addColumn<int>("kolejnosc");
    QTest::addColumn<bool>("plan");
    QTest::addColumn<QString>("nazwa");
    QTest::newRow("D Rb-27S 0") << "D" << 0 << 0 << false << "Rb-27S_D_DRJP";
    QTest::newRow("D Rb-27S 1 plan") << "D" << 0 << 1 << true << "Rb-27S_D_DRJGP_PW";
    QTest::newRow("D Rb-27S 3 plan") << "D" << 0 << 3 << true << "Rb-27S_D_D4_PW";
    QTest::newRow("D Rb-50 2") << "D" << 1 << 2 << false << "Rb-50_D_DG_QV";
    QTest::newRow("D Rb-50 county 1") << "D" << 2 << 1 << false << "Rb-50_D_DRJGP_QV";
    QTest::newRow("W Rb-28S 2") << "W" << 0 << 2 << false << "Rb-28S_W_DG";
    QTest::newRow("W Rb-28S 0 plan") << "W" << 0 << 0 << true << "Rb-28S_W_DRJP_PW";
    QTest::newRow("W Rb-50 0") << "W" << 3 << 0 << false << "Rb-50_QV_W_DRJP";
    QTest::newRow("W Rb-50 3") << "W" << 1 << 3 << false << "Rb-50_W_D4_QV";
}

void TestParagraphGroupsWindow::nazwyWartosci()
{
    QFETCH(QString, strona);
    QFETCH(int, zrodlo);
    QFETCH(int, kolejnosc);
    QFETCH(bool, plan);
    QFETCH(QString, nazwa);
    Okno o(QStringLiteral("sqlite"));
    // The other half's choice never changes the name.
    UstawZrodlo(o.f->Strona(strona == QLatin1String("D") ? QStringLiteral("W") : QStringLiteral("D")), 1, 3, false);
    UstawZrodlo(o.f->Strona(strona), zrodlo, kolejnosc, plan);
    QCOMPARE(o.f->NazwaWartosciCzcionki(strona), nazwa);
}

// The font size moves between the box and the registry under the side's name, as decimal text; a
// cleared box stores 0, reads back empty and gives the template 0.
void TestParagraphGroupsWindow::czcionki()
{
    Okno o(QStringLiteral("sqlite"));
    win::Registry r;
    r.writeString(QStringLiteral("Opisowki"), QStringLiteral("Rb-28S_W_DRJP"), QStringLiteral("11"));
    o.f->WczytajCzcionke(QStringLiteral("W"));
    QCOMPARE(o.W().cbFont->currentText(), QStringLiteral("11"));
    o.D().cbFont->setEditText(QStringLiteral("9"));
    o.f->ZapiszCzcionke(QStringLiteral("D"));
    QCOMPARE(r.readString(QStringLiteral("Opisowki"), QStringLiteral("Rb-27S_D_DRJP")), QStringLiteral("9"));
    // Another order of the half has no value yet: the box empties; back on order 0 it reads 9.
    o.D().Kolejnosci->button(2)->click();
    QCOMPARE(o.D().cbFont->currentText(), QString());
    o.D().Kolejnosci->button(0)->click();
    QCOMPARE(o.D().cbFont->currentText(), QStringLiteral("9"));
    // The plan choice has its own value.
    o.D().cbPlanWyk->click();
    QCOMPARE(o.D().cbFont->currentText(), QString());
    o.D().cbPlanWyk->click();

    o.D().cbFont->setEditText(QString());
    o.f->ZapiszCzcionke(QStringLiteral("D"));
    QCOMPARE(r.readString(QStringLiteral("Opisowki"), QStringLiteral("Rb-27S_D_DRJP")), QStringLiteral("0"));
    dtmGrPZestaw->WyborD = o.f->Wybor(QStringLiteral("D"));
    QCOMPARE(dtmGrPZestaw->frGrpZestawGetValue(QStringLiteral("FONT_D")).toInt(), 0);
    o.D().cbFont->setEditText(QStringLiteral("abc"));
    dtmGrPZestaw->WyborD = o.f->Wybor(QStringLiteral("D"));
    QCOMPARE(dtmGrPZestaw->frGrpZestawGetValue(QStringLiteral("font_d")).toInt(), 0);
    o.f->WczytajCzcionke(QStringLiteral("D"));
    QCOMPARE(o.D().cbFont->currentText(), QString());
}

// Rb-50 and the statutory report exclude each other; one Rb-50 box always stays ticked.
void TestParagraphGroupsWindow::zrodlo()
{
    Okno o(QStringLiteral("sqlite"));
    TfrmGrPZestaw::Polowa& p = o.W();
    QVERIFY(p.rbZrodlo->isChecked());
    p.cbRB50_G->click();
    QVERIFY(!p.rbZrodlo->isChecked());
    QVERIFY(p.cbRB50_G->isChecked());
    QVERIFY(!p.cbPlanWyk->isEnabled());
    // The only ticked box stays ticked.
    p.cbRB50_G->click();
    QVERIFY(p.cbRB50_G->isChecked());
    p.cbRB50_P->click();
    p.cbRB50_G->click();
    QVERIFY(!p.cbRB50_G->isChecked());
    QVERIFY(p.cbRB50_P->isChecked());
    p.rbZrodlo->click();
    QVERIFY(p.rbZrodlo->isChecked());
    QVERIFY(!p.cbRB50_G->isChecked() && !p.cbRB50_P->isChecked());
    QVERIFY(p.cbPlanWyk->isEnabled());
    QVERIFY(o.D().rbZrodlo->isChecked());

    // "Drukuj paragrafy" and the paragraph names are offered for orders 0 and 1 only.
    p.Kolejnosci->button(2)->click();
    QVERIFY(!p.cbPar->isEnabled());
    QVERIFY(!p.rgNazwaPar->isEnabled());
    p.Kolejnosci->button(1)->click();
    QVERIFY(p.cbPar->isEnabled());
    p.cbPar->click();
    QCOMPARE(p.Kolejnosci->button(1)->text(), QStringLiteral("dział - rozdział - jednostka - grupa"));
    QVERIFY(!p.rgNazwaPar->isEnabled());

    // The speed options and the design buttons stay hidden without the switch "frf".
    QVERIFY(p.OpcjeSzybkosci->isHidden() && p.Projekt->isHidden());
    {
        const QStringList parametry{QStringLiteral("/frf")};
        UstawParametryWywolaniaPodgladu(&parametry);
        TfrmGrPZestaw zPrzelacznikiem;
        UstawParametryWywolaniaPodgladu(nullptr);
        for (const QString& s : {QStringLiteral("D"), QStringLiteral("W")})
            QVERIFY(!zPrzelacznikiem.Strona(s).OpcjeSzybkosci->isHidden() && !zPrzelacznikiem.Strona(s).Projekt->isHidden());
        QVERIFY(CreateDmGrPZestaw());   // the window's close leaves the module as it found it
    }

    // The paragraph columns' tab stands on the expenditures half only.
    QVERIFY(qobject_cast<TZakladkaKolumnPar*>(o.W().Zakladki->widget(1)));
    QCOMPARE(o.W().Zakladki->tabText(1), QStringLiteral("&Kolumny paragrafów"));
    QVERIFY(!o.D().Zakladki->isTabVisible(1));
}

void TestParagraphGroupsWindow::strony_data()
{
    QTest::addColumn<QString>("szablon");
    QTest::addColumn<QString>("strona");
    QTest::addColumn<bool>("rb50");
    QTest::addColumn<int>("kolejnosc");
    QTest::addColumn<bool>("plan");
    QTest::addColumn<QList<int>>("widoczne");
    QTest::newRow("D order 0") << "qv_ZestawGrP_D.frf" << "D" << false << 0 << false << QList<int>{0};
    QTest::newRow("D order 1") << "qv_ZestawGrP_D.frf" << "D" << false << 1 << false << QList<int>{2, 3, 4};
    QTest::newRow("D order 1 plan") << "qv_ZestawGrP_D.frf" << "D" << false << 1 << true << QList<int>{5, 6, 7};
    QTest::newRow("W order 2") << "qv_ZestawGrP_W.frf" << "W" << false << 2 << false << QList<int>{8};
    QTest::newRow("W order 3 plan") << "qv_ZestawGrP_W.frf" << "W" << false << 3 << true << QList<int>{11};
    QTest::newRow("Rb-50 order 0") << "ZestawGrP_RB50.frf" << "D" << true << 0 << false << QList<int>{1};
    QTest::newRow("Rb-50 order 1") << "ZestawGrP_RB50.frf" << "W" << true << 1 << false << QList<int>{5, 6, 7};
    QTest::newRow("Rb-50 order 3") << "ZestawGrP_RB50.frf" << "W" << true << 3 << false << QList<int>{11};
}

// Exactly the order's pages stay visible; a template of fewer pages is refused.
void TestParagraphGroupsWindow::strony()
{
    QFETCH(QString, szablon);
    QFETCH(QString, strona);
    QFETCH(bool, rb50);
    QFETCH(int, kolejnosc);
    QFETCH(bool, plan);
    QFETCH(QList<int>, widoczne);
    Zestaw z(QStringLiteral("sqlite"));
    TdtmGrPZestaw dm;
    WyborStronyGrPZestaw& w = dm.Wybor(strona);
    w.Rb50 = rb50;
    w.Kolejnosc = kolejnosc;
    w.PlanIWykonanie = plan;
    QVERIFY(WczytajSzablonWydruku(dm.Raport(), szablon));
    QCOMPARE(dm.Raport().templ().pageCount(), 12);
    QVERIFY(dm.UkryjStronyWydruku(strona));
    QList<int> w2;
    for (int i = 0; i < 12; ++i)
        if (dm.Raport().templ().pages()[size_t(i)].visible)
            w2 << i;
    QCOMPARE(w2, widoczne);
    QCOMPARE(StronyWydrukuGrPZestaw(kolejnosc, plan, rb50), widoczne);

    QVERIFY(dm.Raport().loadTemplateText(QStringLiteral("<report><page name=\"A\"/></report>")));
    QVERIFY(!dm.UkryjStronyWydruku(strona));
    QCOMPARE(z.odp.last().tekst.contains(QStringLiteral("Błąd w trakcie konfigurowania szablonu wydruku.")), true);
}

// A statement that does not open stops the build: the speed options are offered on both halves
// with the advice, and nothing stays open.
void TestParagraphGroupsWindow::nieudanaBudowa()
{
    QFETCH(QString, engine);
    TESTDB_SKIP_UNAVAILABLE(engine);
    Okno o(engine);
    o.z.Podstawa();
    o.z.Baza()->exec(QStringLiteral("DROP VIEW GRUPYPARS_GRPAR_D"));
    o.D().CheckBoxKolejnoscQV->setChecked(true);
    o.D().Kolejnosci->button(1)->setChecked(true);
    dtmGrPZestaw->WyborD = o.f->Wybor(QStringLiteral("D"));
    QVERIFY(!dtmGrPZestaw->PrzygotujWydruk(QStringLiteral("D")));
    QVERIFY(!o.D().OpcjeSzybkosci->isHidden());
    QVERIFY(!o.W().OpcjeSzybkosci->isHidden());
    QVERIFY(o.D().CheckBoxKolejnoscGrup->isChecked());
    QVERIFY(!o.D().CheckBoxKolejnoscQV->isChecked());
    QVERIFY(o.z.odp.texts().last().startsWith(QStringLiteral("W przypadku nieudanego utworzenia zestawu danych")));
    QCOMPARE(o.z.odp.last().rodzaj, 0x4);
    dtmGrPZestaw->ZamknijQry();
    QVERIFY(!dtmGrPZestaw->qryD1->Active());
}

// The module lives while it has users; the window's close is one of them leaving.
void TestParagraphGroupsWindow::licznikModulu()
{
    Zestaw z(QStringLiteral("sqlite"));
    QVERIFY(CreateDmGrPZestaw());
    TdtmGrPZestaw* m = dtmGrPZestaw;
    QVERIFY(CreateDmGrPZestaw());
    QCOMPARE(dtmGrPZestaw, m);
    QCOMPARE(LicznikDmGrPZestaw(), 2);
    {
        TfrmGrPZestaw f;
        f.reject();
    }
    QCOMPARE(dtmGrPZestaw, m);
    FreeDmGrPZestaw();
    QVERIFY(!dtmGrPZestaw);
}

// The main window's button runs the opener by name: the modal window shows the period, and its
// close frees the module.
void TestParagraphGroupsWindow::otwieracz()
{
    QFETCH(QString, engine);
    TESTDB_SKIP_UNAVAILABLE(engine);
    Zestaw z(engine);
    ZarejestrujZestawienia();
    QString naglowek;
    bool byl = false;
    QTimer::singleShot(0, [&] {
        byl = frmGrPZestaw && frmGrPZestaw->isVisible() && dtmGrPZestaw;
        if (frmGrPZestaw) {
            naglowek = frmGrPZestaw->NaglowekOkresu()->text();
            frmGrPZestaw->reject();
        }
    });
    QVERIFY(UruchomOtwieracz(QStringLiteral("OtworzGrPZestaw")));
    QVERIFY(byl);
    QCOMPARE(naglowek, QStringLiteral("Okres sprawozdawczy: 2011 I kwartał"));
    QVERIFY(!frmGrPZestaw);
    QVERIFY(!dtmGrPZestaw);
    QCOMPARE(LicznikDmGrPZestaw(), 0);
}

} // namespace tst_paragraph_groups_window

using tst_paragraph_groups_window::TestParagraphGroupsWindow;

TERAVO_TEST_MAIN(TestParagraphGroupsWindow, Widgets);

#include "tst_paragraph_groups_window.moc"
