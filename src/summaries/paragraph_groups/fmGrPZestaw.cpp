/*
 * Builds a modal window with two matching halves, D for revenues and W for expenditures, where the
 * user picks what the summary by paragraph groups prints. One set of methods serves both halves,
 * each working on the Polowa it is given or finds by side letter. Printing copies both halves into
 * the data module dtmGrPZestaw and starts it there; the module reaches back through a status bar
 * pointer and two callbacks. The font size of the descriptions is kept in the registry under a
 * name derived from the current choices. The module has to exist before the window is constructed,
 * and the window detaches from it before releasing it.
 */
#include "fmGrPZestaw.h"

#include "dmGrPZestaw.h"

#include "summaries/paragraph_columns/W2ZestawKolumnParDM.h"
#include "summaries/paragraph_columns/ZakladkaKolumnPar.h"

#include "framework/printing/PokazRaport.h"

#include "core/data/MemMain.h"
#include "core/data/dmMainQV.h"
#include "core/services/TekstyKwoty.h"

#include "platform/db/datasets/MemTable.h"
#include "platform/db/datasets/SqlQuery.h"
#include "platform/win/Registry.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QStatusBar>
#include <QTabWidget>
#include <QVBoxLayout>

#include <cmath>

namespace fmgrpzestaw {

// Registry key shared by CzytajRejestr and ZapiszRejestr; with another text here, sizes stored
// earlier would no longer be found.
const QString kKlucz = QStringLiteral("Opisowki");

// The order texts with "Drukuj paragrafy" ticked and clear.
const char* const kKolejnosci[4] = {"dział - rozdział - jednostka - paragraf", "dział - rozdział - jednostka - grupa - paragraf",
                                    "dział - jednostka - grupa", "dział - jednostka - 4 cyfra paragrafu"};
// Both tables are indexed by the order's button id, 0 to 3. The last two texts are the same in
// each, because those orders take no paragraph choice.
const char* const kKolejnosciBezPar[4] = {"dział - rozdział - jednostka", "dział - rozdział - jednostka - grupa",
                                          "dział - jednostka - grupa", "dział - jednostka - 4 cyfra paragrafu"};
// Value names per order; "%1" the side letter.
const char* const kNazwyStatutowe[4] = {"DRJP", "DRJGP", "DG", "D4"};

// The box's whole number; 0 when empty, not a number or not positive.
int LiczbaPola(const QComboBox* pole)
{
    const QString t = pole->currentText().trimmed();
    if (t.isEmpty())
        return 0;
    const double n = TekstNaLiczbe(t);
    // Checked before rounding, since lround has no defined result for an infinity or NaN.
    if (!std::isfinite(n))
        return 0;
    // Rounds to the nearest whole number, halves away from zero: 10.5 gives 11, while 0.4 gives 0
    // and so counts as no size.
    const long v = std::lround(n);
    return v > 0 ? int(v) : 0;
}

// The parent widget owns the box, so callers keep plain pointers and never delete it.
QCheckBox* Pole(QWidget* rodzic, const char* nazwa, const QString& tekst)
{
    auto* c = new QCheckBox(tekst, rodzic);
    c->setObjectName(QLatin1String(nazwa));
    return c;
}

} // namespace fmgrpzestaw

// Non-null only while OtworzGrPZestaw is running; its guard object deletes the window and clears
// this pointer.
TfrmGrPZestaw* frmGrPZestaw = nullptr;

// Both halves are built first, because the visibility loop and the callbacks below use their
// controls.
TfrmGrPZestaw::TfrmGrPZestaw(QWidget* parent) : ui::Dialog(parent)
{
    setObjectName(QStringLiteral("frmGrPZestaw"));
    setWindowTitle(QStringLiteral("Zestawienie według opisówek"));
    auto* uklad = new QVBoxLayout(this);
    m_okres = new QLabel(this);
    m_okres->setObjectName(QStringLiteral("lblOkres"));
    m_okres->setAlignment(Qt::AlignCenter);
    QString rok, okres;
    // Without an open MemMain both texts stay empty and the header shows only its label.
    if (db::MemTable* m = dtmMainQV ? dtmMainQV->MemMain() : nullptr; m && m->Active()) {
        // The field is prefixed with the century, so a ROK of 24 is shown as 2024.
        rok = QStringLiteral("20") + m->FieldByName(QStringLiteral("ROK")).AsString().trimmed();
        // MemMain keeps the joined period code; the text is the one the main window's period list shows.
        db::SqlQuery* okresy = dtmMainQV->rxqrOkresD();
        // The period list is used only when it is open and has a row; otherwise the text is worked
        // out from the period code in MemMain.
        okres = okresy && okresy->Active() && !okresy->IsEmpty()
                    ? okresy->FieldByName(QStringLiteral("OkresTekst")).AsString()
                    : NazwaOkresuMemMain(m->FieldByName(QStringLiteral("OKRES")).AsString().trimmed());
    }
    m_okres->setText(QStringLiteral("Okres sprawozdawczy: ") + rok + u' ' + okres);
    uklad->addWidget(m_okres);
    auto* polowy = new QHBoxLayout;
    uklad->addLayout(polowy);
    ZbudujPolowe(m_d, QStringLiteral("D"));
    ZbudujPolowe(m_w, QStringLiteral("W"));
    polowy->addWidget(m_d.Ramka);
    polowy->addWidget(m_w.Ramka);
    m_pasek = new QStatusBar(this);
    m_pasek->setObjectName(QStringLiteral("StatusBar"));
    uklad->addWidget(m_pasek);

    // Without this switch the speed options and the Projekt button start hidden. The speed options
    // can still appear later through PokazOpcjeSzybkosci; the button stays hidden.
    const bool frf = CzyPrzelacznikFrf();
    for (Polowa* p : {&m_d, &m_w}) {
        p->OpcjeSzybkosci->setVisible(frf);
        p->Projekt->setVisible(frf);
    }
    // The lambdas hold this window's address, so Zamknij must clear them before the window goes
    // away.
    if (dtmGrPZestaw) {
        dtmGrPZestaw->PasekStanu = m_pasek;
        dtmGrPZestaw->PokazOpcjeSzybkosci = [this] { PokazOpcjeSzybkosci(); };
        dtmGrPZestaw->ZapiszCzcionke = [this](const QString& s) { ZapiszCzcionke(s); };
    }
}

// Covers a window deleted without passing through done(); after done() the flag in Zamknij makes
// this call do nothing.
TfrmGrPZestaw::~TfrmGrPZestaw()
{
    Zamknij();
}

// Fills one half and connects its signals. The Polowa must live as long as the window, since the
// handlers keep its address; m_d and m_w are members for that reason.
void TfrmGrPZestaw::ZbudujPolowe(Polowa& p, const QString& strona)
{
    using namespace fmgrpzestaw;
    const bool d = strona == QLatin1String("D");
    p.Strona = strona;
    p.Ramka = new QGroupBox(d ? QStringLiteral("DOCHODY") : QStringLiteral("WYDATKI"), this);
    auto* u = new QVBoxLayout(p.Ramka);
    p.Zakladki = new QTabWidget(p.Ramka);
    u->addWidget(p.Zakladki);
    auto* opisowki = new QWidget(p.Zakladki);
    p.Zakladki->addTab(opisowki, d ? QStringLiteral("O&pisówki") : QStringLiteral("Op&isówki"));
    if (d) {
        // The paragraph columns are offered for expenditures only.
        p.Zakladki->addTab(new QWidget(p.Zakladki), QStringLiteral("Kol&umny paragrafów"));
        // The empty page is hidden rather than left out, so both halves have the paragraph columns
        // at tab index 1.
        p.Zakladki->setTabVisible(1, false);
    } else {
        auto* kolumny = new TZakladkaKolumnPar(p.Zakladki);
        kolumny->setObjectName(QStringLiteral("ZakladkaKolumnPar"));
        p.Zakladki->addTab(kolumny, QStringLiteral("&Kolumny paragrafów"));
    }
    auto* l = new QVBoxLayout(opisowki);
    p.rbZrodlo = new QRadioButton(d ? QStringLiteral("sprawozdania Rb-27S") : QStringLiteral("sprawozdania Rb-28S"), opisowki);
    p.rbZrodlo->setObjectName(d ? QStringLiteral("rbDochody") : QStringLiteral("rbWydatki"));
    // With auto-exclusion off, the button can be cleared when an Rb-50 box takes over as the
    // source. A click then toggles it too, which is why its handler ticks it again.
    p.rbZrodlo->setAutoExclusive(false);
    p.rbZrodlo->setChecked(true);
    p.cbRB50_G = Pole(opisowki, d ? "cbRB50_DG" : "cbRB50_WG", QStringLiteral("sprawozdania Rb-50 - gmina"));
    p.cbRB50_P = Pole(opisowki, d ? "cbRB50_DP" : "cbRB50_WP", QStringLiteral("sprawozdania Rb-50 - powiat"));
    for (QWidget* w : {static_cast<QWidget*>(p.rbZrodlo), static_cast<QWidget*>(p.cbRB50_G), static_cast<QWidget*>(p.cbRB50_P)})
        l->addWidget(w);

    auto* czcionka = new QHBoxLayout;
    auto* etykieta = new QLabel(QStringLiteral(" Wielkość czcionki opisów: "), opisowki);
    p.cbFont = new QComboBox(opisowki);
    p.cbFont->setObjectName(d ? QStringLiteral("cbFontRb27S") : QStringLiteral("cbFontRb28S"));
    p.cbFont->setEditable(true);
    for (int i = 7; i <= 15; ++i)
        p.cbFont->addItem(QString::number(i));
    // Adding items to an empty combo box selects the first one; this clears it, so no size is
    // chosen until WczytajCzcionke finds a stored one.
    p.cbFont->setCurrentIndex(-1);
    p.cbFont->setToolTip(QStringLiteral("Wyczyszczenie tego pola przed wydrukiem spowoduje użycie domyślnej wielkości czcionki"));
    czcionka->addWidget(etykieta);
    czcionka->addWidget(p.cbFont);
    l->addLayout(czcionka);

    p.rgGroup = new QGroupBox(QStringLiteral("  Sumuj kwoty w kolejności:  "), opisowki);
    p.rgGroup->setObjectName(d ? QStringLiteral("rgGroupD") : QStringLiteral("rgGroupW"));
    p.Kolejnosci = new QButtonGroup(p.rgGroup);
    auto* lg = new QVBoxLayout(p.rgGroup);
    for (int i = 0; i < 4; ++i) {
        auto* r = new QRadioButton(QString::fromUtf8(kKolejnosci[i]), p.rgGroup);
        // The id is the order number itself: it goes into Kolejnosc, indexes the text tables and
        // selects the registry name. Moving a text means moving it in all of them.
        p.Kolejnosci->addButton(r, i);
        lg->addWidget(r);
    }
    p.Kolejnosci->button(0)->setChecked(true);
    l->addWidget(p.rgGroup);

    p.cbPlanWyk = Pole(opisowki, d ? "cbPlanWykD" : "cbPlanWykW", QStringLiteral("Tylko plan i wykonanie"));
    p.cbPar = Pole(opisowki, d ? "cbParDochody" : "cbParWydatki", QStringLiteral("Drukuj paragrafy"));
    p.cbPar->setChecked(true);
    l->addWidget(p.cbPlanWyk);
    l->addWidget(p.cbPar);
    p.rgNazwaPar = new QGroupBox(opisowki);
    p.rgNazwaPar->setObjectName(d ? QStringLiteral("rgNazwaParD") : QStringLiteral("rgNazwaParW"));
    p.NazwyPar = new QButtonGroup(p.rgNazwaPar);
    auto* ln = new QVBoxLayout(p.rgNazwaPar);
    const QString nazwy[3] = {QStringLiteral("Drukuj nazwę paragrafu"), QStringLiteral("Drukuj nazwę 4 cyfry paragrafu"),
                              QStringLiteral("Drukuj nazwę paragrafu i nazwę 4 cyfry")};
    for (int i = 0; i < 3; ++i) {
        auto* r = new QRadioButton(nazwy[i], p.rgNazwaPar);
        p.NazwyPar->addButton(r, i);
        ln->addWidget(r);
    }
    // Id 2, both names, agrees with the default of NazwaPar in WyborStronyGrPZestaw.
    p.NazwyPar->button(2)->setChecked(true);
    l->addWidget(p.rgNazwaPar);

    p.OpcjeSzybkosci = new QFrame(opisowki);
    p.OpcjeSzybkosci->setObjectName(d ? QStringLiteral("pnlSzybkoscD") : QStringLiteral("pnlSzybkoscW"));
    p.OpcjeSzybkosci->setToolTip(QStringLiteral("W przypadku nieudanego lub zbyt długo trwającego \n"
                                                "utworzenia zestawu danych dla wydruku proszę\n"
                                                "zrezygnować z kolejności danych na wydrukach\n"
                                                "i spróbować ponownie."));
    auto* ls = new QVBoxLayout(p.OpcjeSzybkosci);
    p.CheckBoxKolejnoscQV = Pole(p.OpcjeSzybkosci, d ? "CheckBoxKolejnoscQVD" : "CheckBoxKolejnoscQVW",
                                 QStringLiteral("Zrezygnuj z kolejności wg nazw jednostek budżetowych"));
    p.CheckBoxKolejnoscGrup = Pole(p.OpcjeSzybkosci, d ? "CheckBoxKolejnoscGrupD" : "CheckBoxKolejnoscGrupW",
                                   QStringLiteral("Zrezygnuj z kolejności wg nazw grup jednostek"));
    ls->addWidget(p.CheckBoxKolejnoscQV);
    ls->addWidget(p.CheckBoxKolejnoscGrup);
    l->addWidget(p.OpcjeSzybkosci);

    auto* przyciski = new QHBoxLayout;
    p.Drukuj = new QPushButton(PodzielNaDwieLinie(QStringLiteral("Wydruk zestawienia"), true), opisowki);
    p.Drukuj->setObjectName(d ? QStringLiteral("btnDrukujD") : QStringLiteral("btnDrukujW"));
    p.Projekt = new QPushButton(QStringLiteral("Projekt"), opisowki);
    p.Projekt->setObjectName(d ? QStringLiteral("btnProjektD") : QStringLiteral("btnProjektW"));
    przyciski->addWidget(p.Drukuj);
    przyciski->addWidget(p.Projekt);
    l->addLayout(przyciski);

    // The lambdas copy this pointer; capturing the reference parameter p by reference would tie
    // them to a name that ends with this call.
    Polowa* pp = &p;
    connect(p.rbZrodlo, &QRadioButton::clicked, this, [pp] {
        {
            const QSignalBlocker b1(pp->cbRB50_G), b2(pp->cbRB50_P);
            pp->cbRB50_G->setChecked(false);
            pp->cbRB50_P->setChecked(false);
        }
        // A radio button alone cannot be cleared by a click: it stays the source.
        pp->rbZrodlo->setChecked(true);
        pp->cbPlanWyk->setEnabled(true);
    });
    connect(p.cbRB50_G, &QCheckBox::clicked, this, [this, pp] { KliknietoRb50(*pp, pp->cbRB50_G); });
    connect(p.cbRB50_P, &QCheckBox::clicked, this, [this, pp] { KliknietoRb50(*pp, pp->cbRB50_P); });
    connect(p.cbPar, &QCheckBox::clicked, this, [this, pp] {
        UstawTekstyKolejnosci(*pp);
        const int k = pp->Kolejnosci->checkedId();
        // Paragraph names matter only when paragraphs are printed, and only orders 0 and 1 go down
        // to them. ZmianaKolejnosci applies the same condition, so change both together.
        pp->rgNazwaPar->setEnabled(pp->cbPar->isChecked() && (k == 0 || k == 1));
    });
    connect(p.Kolejnosci, &QButtonGroup::idClicked, this, [this, pp](int) { ZmianaKolejnosci(*pp); });
    // The tick adds or drops the _PW ending of the registry name, so the size stored for the new
    // name has to be loaded.
    connect(p.cbPlanWyk, &QCheckBox::clicked, this, [this, pp] { WczytajCzcionke(pp->Strona); });
    connect(p.Drukuj, &QPushButton::clicked, this, [this, pp] { Drukuj(pp->Strona, false); });
    connect(p.Projekt, &QPushButton::clicked, this, [this, pp] { Drukuj(pp->Strona, true); });
}

// Runs after the click has already changed the box, so isChecked() gives the new state. Ticking
// either box moves the source from Rb-27S or Rb-28S to Rb-50.
void TfrmGrPZestaw::KliknietoRb50(Polowa& p, QCheckBox* klikniety)
{
    if (p.rbZrodlo->isChecked()) {
        const QSignalBlocker b(p.rbZrodlo);
        p.rbZrodlo->setChecked(false);
    }
    // Only disabled, not cleared: the tick comes back into use when the other source is chosen
    // again, and Wybor ignores it meanwhile.
    p.cbPlanWyk->setEnabled(false);
    // One of the two boxes always stays ticked while Rb-50 is the source.
    QCheckBox* inny = klikniety == p.cbRB50_G ? p.cbRB50_P : p.cbRB50_G;
    // With only the gmina box ticked, clicking it clears it; powiat is clear as well, so gmina is
    // ticked again. With both ticked, either one may be cleared.
    if (!inny->isChecked()) {
        const QSignalBlocker b(klikniety);
        klikniety->setChecked(true);
    }
}

// Changes captions only; ids and the checked order stay as they were.
void TfrmGrPZestaw::UstawTekstyKolejnosci(Polowa& p)
{
    using namespace fmgrpzestaw;
    const bool par = p.cbPar->isChecked();
    for (int i = 0; i < 4; ++i)
        p.Kolejnosci->button(i)->setText(QString::fromUtf8(par ? kKolejnosci[i] : kKolejnosciBezPar[i]));
}

// Orders 2 and 3 stop above the paragraph, so the paragraph controls are disabled but keep their
// ticks for a return to order 0 or 1.
void TfrmGrPZestaw::ZmianaKolejnosci(Polowa& p)
{
    const int k = p.Kolejnosci->checkedId();
    p.cbPar->setEnabled(k == 0 || k == 1);
    p.rgNazwaPar->setEnabled(p.cbPar->isChecked() && (k == 0 || k == 1));
    // Must follow the change of order, because the registry name is built from the checked button.
    WczytajCzcionke(p.Strona);
}

// Builds the registry name from source, side, order and the plan box: revenues in order 0 give
// Rb-27S_D_DRJP, expenditures in order 2 with the plan box ticked give Rb-28S_W_DG_PW, Rb-50
// revenues in order 3 give Rb-50_D_D4_QV. Empty when no order or no source is chosen; callers then
// neither read nor write.
QString TfrmGrPZestaw::NazwaWartosciCzcionki(const QString& strona)
{
    using namespace fmgrpzestaw;
    const Polowa& p = Strona(strona);
    const int k = p.Kolejnosci->checkedId();
    if (k < 0 || k > 3)
        return {};
    const QString s = strona == QLatin1String("W") ? QStringLiteral("W") : QStringLiteral("D");
    const QString kod = QLatin1String(kNazwyStatutowe[k]);
    if (p.rbZrodlo->isChecked())
        return (s == QLatin1String("D") ? QStringLiteral("Rb-27S_D_") : QStringLiteral("Rb-28S_W_")) + kod +
               (p.cbPlanWyk->isChecked() ? QStringLiteral("_PW") : QString());
    if (!p.cbRB50_G->isChecked() && !p.cbRB50_P->isChecked())
        return {};
    // The expenditures' first name puts the edition word before the side letter, unlike the others.
    if (s == QLatin1String("W") && k == 0)
        return QStringLiteral("Rb-50_QV_W_DRJP");
    return QStringLiteral("Rb-50_") + s + u'_' + kod + QStringLiteral("_QV");
}

// Text that is empty or not a whole number gives 0, the same value that stands for no chosen size.
int TfrmGrPZestaw::CzytajRejestr(const QString& nazwa)
{
    bool ok = false;
    const int v = win::Registry().readString(fmgrpzestaw::kKlucz, nazwa).trimmed().toInt(&ok);
    return ok ? v : 0;
}

void TfrmGrPZestaw::ZapiszRejestr(const QString& nazwa, int wartosc)
{
    win::Registry().writeString(fmgrpzestaw::kKlucz, nazwa, QString::number(wartosc));
}

void TfrmGrPZestaw::WczytajCzcionke(const QString& strona)
{
    Polowa& p = Strona(strona);
    const QString nazwa = NazwaWartosciCzcionki(strona);
    const int v = nazwa.isEmpty() ? 0 : CzytajRejestr(nazwa);
    // Both calls are needed: the first drops the selected item, the second empties the editable
    // text.
    if (v <= 0) {
        p.cbFont->setCurrentIndex(-1);
        p.cbFont->setEditText(QString());
        return;
    }
    // Compares numbers, not texts, so an entry that already means the stored size is left as the
    // user typed it.
    if (fmgrpzestaw::LiczbaPola(p.cbFont) != v)
        p.cbFont->setEditText(QString::number(v));
}

// An empty box is stored as 0, which WczytajCzcionke turns back into an empty box, so clearing the
// size is remembered too.
void TfrmGrPZestaw::ZapiszCzcionke(const QString& strona)
{
    const QString nazwa = NazwaWartosciCzcionki(strona);
    if (!nazwa.isEmpty())
        ZapiszRejestr(nazwa, fmgrpzestaw::LiczbaPola(Strona(strona).cbFont));
}

void TfrmGrPZestaw::PokazOpcjeSzybkosci()
{
    for (Polowa* p : {&m_d, &m_w}) {
        // isHidden() is true only for a frame hidden itself, not for one on a tab that is not in
        // front. Options already offered are skipped, so the user's own ticks are not overwritten.
        if (!p->OpcjeSzybkosci->isHidden())
            continue;
        p->OpcjeSzybkosci->show();
        // The first suggestion gives up ordering by group names and keeps ordering by unit names;
        // the user may change either before trying again.
        p->CheckBoxKolejnoscGrup->setChecked(true);
        p->CheckBoxKolejnoscQV->setChecked(false);
    }
}

// Takes a plain copy of the controls, so the module can work without touching the window.
WyborStronyGrPZestaw TfrmGrPZestaw::Wybor(const QString& strona)
{
    const Polowa& p = Strona(strona);
    WyborStronyGrPZestaw w;
    w.Rb50 = !p.rbZrodlo->isChecked();
    w.Gmina = p.cbRB50_G->isChecked();
    w.Powiat = p.cbRB50_P->isChecked();
    // The plan box can be ticked while disabled under Rb-50, so the source is tested as well.
    w.PlanIWykonanie = !w.Rb50 && p.cbPlanWyk->isChecked();
    w.Kolejnosc = p.Kolejnosci->checkedId();
    w.DrukujParagrafy = p.cbPar->isChecked();
    w.NazwaPar = p.NazwyPar->checkedId();
    w.BezNazwJednostek = p.CheckBoxKolejnoscQV->isChecked();
    w.BezNazwGrup = p.CheckBoxKolejnoscGrup->isChecked();
    w.Czcionka = p.cbFont->currentText();
    return w;
}

// Both halves are copied whichever side is printed, so neither WyborD nor WyborW is left with
// choices from an earlier print.
void TfrmGrPZestaw::Drukuj(const QString& strona, bool projekt)
{
    if (!dtmGrPZestaw)
        return;
    dtmGrPZestaw->WyborD = Wybor(QStringLiteral("D"));
    dtmGrPZestaw->WyborW = Wybor(QStringLiteral("W"));
    dtmGrPZestaw->DrukujZestawienie(strona, projekt);
}

void TfrmGrPZestaw::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    // The sizes depend on the checked source and order, so they are loaded once the controls have
    // their starting state, and again at each showing.
    WczytajCzcionke(QStringLiteral("D"));
    WczytajCzcionke(QStringLiteral("W"));
}

void TfrmGrPZestaw::resizeEvent(QResizeEvent* e)
{
    // The period header stays centred by its alignment across the top.
    QDialog::resizeEvent(e);
}

void TfrmGrPZestaw::Zamknij()
{
    if (m_zamkniete)
        return;
    // Set before the releases so that they happen once, although both done() and the destructor
    // come here.
    m_zamkniete = true;
    if (dtmGrPZestaw) {
        // Detached before the release: the module is counted by use and may outlive this window,
        // and its callbacks would then point to a deleted object.
        dtmGrPZestaw->PasekStanu = nullptr;
        dtmGrPZestaw->PokazOpcjeSzybkosci = {};
        dtmGrPZestaw->ZapiszCzcionke = {};
    }
    // These two releases pair with CreateDmGrPZestaw and UtworzW2ZestawKolumnPar in
    // OtworzGrPZestaw.
    FreeDmGrPZestaw();
    ZniszczW2ZestawKolumnPar();
}

// Accepting, rejecting and closing a QDialog all end here, so the modules are released before
// exec() returns.
void TfrmGrPZestaw::done(int r)
{
    Zamknij();
    QDialog::done(r);
}

void OtworzGrPZestaw()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // The destructor runs on every way out, including an exception from the creation steps or from
    // exec(). Deleting a null pointer does nothing, so it also suits a window that was never made.
    struct Koniec {
        ~Koniec()
        {
            delete frmGrPZestaw;
            frmGrPZestaw = nullptr;
        }
    } koniec;
    try {
        // Has to come before the window, whose constructor attaches its status bar and callbacks
        // only to an existing module.
        CreateDmGrPZestaw();
        UtworzW2ZestawKolumnPar();
        if (!frmGrPZestaw)
            frmGrPZestaw = new TfrmGrPZestaw(QApplication::activeWindow());
    } catch (...) {
        // Override cursors are stacked, so each set needs one restore; without this the wait
        // cursor would stay after a failure.
        QApplication::restoreOverrideCursor();
        throw;
    }
    // Restored before exec(), which blocks until the window closes; otherwise the user would work
    // under the wait cursor.
    QApplication::restoreOverrideCursor();
    frmGrPZestaw->exec();
}
