// The Rb-PDP window: its two panels of edits, the layout of the period and the opener. The view,
// the keys, the sums and the print are in InpP2QVWidok.cpp.

#include "reports/liabilities_receivables/one_row/InpP2QV.h"
#include "reports/liabilities_receivables/one_row/OknoPU.h"
#include "reports/liabilities_receivables/one_row/WierszePDP.h"

#include "framework/entry/PasekPrzyciskow.h"
#include "framework/entry/uPomocnikiWprowadzania.h"
#include "framework/forms/uInpWspolneQVOperacje.h"

#include "core/services/BramkiOkresow.h"

#include "platform/db/datasets/MemTable.h"
#include "platform/ui/FieldBinders.h"

#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {

// Every head is at least two text lines high, so a one-word caption such as "razem" gets the same
// minimum box as a caption that wraps.
QLabel* Naglowek(QWidget* rodzic, const QString& tekst)
{
    auto* l = new QLabel(tekst, rodzic);
    l->setWordWrap(true);
    l->setAlignment(Qt::AlignCenter);
    l->setFrameShape(QFrame::Box);
    l->setMinimumHeight(l->fontMetrics().lineSpacing() * 2 + 6);
    return l;
}

} // namespace

// The date flags are cumulative, not exclusive: a period ending 2006-06-30 sets both PostacOd2005
// and Od2006, and one ending 2018-06-30 sets all three. Code that wants only the form between the
// first two dates must therefore test PostacOd2005 && !Od2006, as ZastosujUklad does.
UkladPDP UkladPDP::Okresu(const QString& rok, const QDate& koniec)
{
    UkladPDP u;
    u.KolumnyU6U7 = rok >= QLatin1String("03");
    u.PostacOd2005 = koniec >= QDate(2005, 9, 30);
    u.Od2006 = koniec >= QDate(2006, 6, 1);
    u.Od2018 = koniec >= QDate(2018, 1, 1);
    return u;
}

// Both panels are built whatever the period, and the period only decides which one is shown.
// ZastosujUklad has to come last: it reads Uklad and dereferences the panels, Label4 and Panel14,
// which exist only after both UtworzPanel calls.
TFrmInpP2QV::TFrmInpP2QV(QWidget* parent) : TFrmInpPUQV(QStringLiteral("P"), parent)
{
    setObjectName(QStringLiteral("FrmInpP2QV"));
    Uklad = UkladPDP::Okresu(oknopu::RokOkresu(), KoniecBiezacegoOkresu());
    // Copies of two flags of Uklad: the key handling and OdswiezWidok read these members while the
    // layout code reads Uklad, so a change of one must be carried to the other.
    PostacOd2005 = Uklad.PostacOd2005;
    KolumnyU6U7 = Uklad.KolumnyU6U7;

    ButtonSum = new QPushButton(QStringLiteral("Wstaw sumy z sprawozdania o dochodach"), PanelDanych);
    ButtonSum->setObjectName(QStringLiteral("ButtonSum"));
    ButtonSum->setToolTip(QStringLiteral("Wstaw sumy z sprawozdania o dochodach"));

    pnlPDP = UtworzPanel(false);
    pnlPDP1 = UtworzPanel(true);
    auto* przewijanie = new QScrollArea(PanelDanych);
    przewijanie->setWidgetResizable(true);
    przewijanie->setFrameShape(QFrame::NoFrame);
    auto* srodek = new QWidget(przewijanie);
    auto* uklad = new QVBoxLayout(srodek);
    uklad->setContentsMargins(0, 0, 0, 0);
    // Adding the panels here moves them from the window, their first parent, into the scrolled
    // widget, which the scroll area then owns.
    uklad->addWidget(pnlPDP);
    uklad->addWidget(pnlPDP1);
    // The stretch takes the spare height, so the shown panel keeps its own height at the top
    // instead of spreading its rows.
    uklad->addStretch(1);
    przewijanie->setWidget(srodek);

    auto* gora = new QHBoxLayout;
    gora->addWidget(ButtonSum);
    gora->addStretch(1);
    gora->addWidget(BtnEPodpis);
    auto* panel = new QVBoxLayout(PanelDanych);
    panel->setContentsMargins(0, 0, 0, 0);
    panel->addLayout(gora);
    panel->addWidget(przewijanie, 1);

    connect(ButtonSum, &QPushButton::clicked, this, [this] { WykonajAkcjeOkna([this] { ButtonSumClick(); }); });
    ZastosujUklad();
}

TFrmInpP2QV::~TFrmInpP2QV()
{
    // Has to run here: the child widgets are deleted later, by the QWidget destructor, when this
    // class's lists and overrides are already gone.
    silenceChildren();
}

// Builds one panel: two rows of heads, then a row of edits for each entry of pdp::Wiersze(), then
// the justification memo. Both panels carry the same columns, so the 2018 one adds "_" to its
// object names: column A1WP is "Ed_A1WP" in the older panel and "Ed_A1WP_" in the newer. Edycja
// rebuilds names by the same rule. Each call appends to the member lists, so a panel may be built
// only once.
QWidget* TFrmInpP2QV::UtworzPanel(bool panel2018)
{
    auto* p = new QWidget(this);
    p->setObjectName(panel2018 ? QStringLiteral("pnlPDP1") : QStringLiteral("pnlPDP"));
    auto* siatka = new QGridLayout;
    siatka->setSpacing(1);
    const QString przyrostek = panel2018 ? QStringLiteral("_") : QString();

    siatka->addWidget(Naglowek(p, QStringLiteral("Wyszczególnienie")), 0, 0, 2, 2);
    siatka->addWidget(Naglowek(p, QStringLiteral("Wykonanie")), 0, pdp::KolW, 2, 1);
    if (panel2018)
        siatka->addWidget(Naglowek(p, QStringLiteral("w tym z tytułu decyzji z lat ubiegłych (raty, odroczenia)")), 0, pdp::KolAA, 2, 1);
    siatka->addWidget(Naglowek(p, QStringLiteral("Skutki obniżenia górnych stawek podatków")), 0, pdp::KolU, 2, 1);
    siatka->addWidget(Naglowek(p, QStringLiteral("Skutki udzielonych ulg, odroczeń, umorzeń, itp")), 0, pdp::KolUU, 2, 1);
    QLabel* decyzje = Naglowek(p, QStringLiteral("Skutki decyzji wydanych przez organ podatkowy "));
    siatka->addWidget(decyzje, 0, pdp::KolUUU, 1, 3);
    QLabel* razem = Naglowek(p, QStringLiteral("razem"));
    razem->setObjectName(QStringLiteral("LblDecyzjeRazem") + przyrostek);
    siatka->addWidget(razem, 1, pdp::KolUUU);
    // The two heads share one widget so that a single setVisible on Panel14 hides both. Its equal
    // stretches and the spacing of 1, the same as the grid's, keep them in line with the two
    // columns below.
    auto* podzial = new QWidget(p);
    auto* podzialUklad = new QHBoxLayout(podzial);
    podzialUklad->setContentsMargins(0, 0, 0, 0);
    podzialUklad->setSpacing(1);
    podzialUklad->addWidget(Naglowek(podzial, QStringLiteral("umorzenie zaległości podatkowych")), 1);
    podzialUklad->addWidget(Naglowek(podzial, QStringLiteral("rozłożenie na raty, odroczenie terminu płatności")), 1);
    siatka->addWidget(podzial, 1, pdp::KolZ, 1, 2);
    if (panel2018) {
        m_naglowkiDecyzji2018 = {decyzje, razem, podzial};
    } else {
        Label4 = decyzje;
        Label4->setObjectName(QStringLiteral("Label4"));
        Panel14 = podzial;
        Panel14->setObjectName(QStringLiteral("Panel14"));
    }

    // Edits are appended row by row and, within a row, in the order of Pola(). The older list's
    // order is what the arrow steps in KlawiszStarejSiatki count by.
    QList<ui::FieldLineEdit*>& edycje = panel2018 ? m_edycje2018 : m_edycje;
    // Rows 0 and 1 of the grid belong to the heads.
    int wiersz = 2;
    for (const pdp::WierszPDP& w : pdp::Wiersze()) {
        auto* symbol = new QLabel(QLatin1String(w.symbol), p);
        symbol->setAlignment(Qt::AlignCenter);
        // A sum's caption may break after each of its pluses.
        auto* opis = new QLabel(w.Opis().replace(u'+', QStringLiteral("+\u200B")), p);
        opis->setWordWrap(true);
        opis->setMinimumWidth(220);
        siatka->addWidget(symbol, wiersz, 0);
        siatka->addWidget(opis, wiersz, 1);
        for (const auto& [kolumna, pole] : w.Pola()) {
            if (kolumna == pdp::KolAA && !panel2018)
                continue;
            auto* e = new ui::FieldLineEdit(p);
            e->setObjectName(QStringLiteral("Ed_") + pole + przyrostek);
            // The bare column name, without the panel's suffix, lets ZastosujUklad and CzyU6U7
            // treat the edits of both panels alike.
            e->setProperty("pole", pole);
            e->setAlignment(Qt::AlignRight);
            e->setMinimumWidth(82);
            // The window sees the edit's keys and focus changes before the edit does; without this
            // neither the arrow keys nor the field's error description would work.
            e->installEventFilter(this);
            siatka->addWidget(e, wiersz, kolumna);
            edycje << e;
        }
        ++wiersz;
    }
    // The amount columns share the width alike; the captions keep what they need.
    for (int k = pdp::KolW; k <= pdp::KolR; ++k)
        siatka->setColumnStretch(k, 1);
    siatka->setColumnMinimumWidth(1, 240);

    auto* uzasadnienie = new ui::FieldMemo(p);
    uzasadnienie->setObjectName(QStringLiteral("MemoUzasadnienie") + przyrostek);
    uzasadnienie->setFixedHeight(uzasadnienie->fontMetrics().lineSpacing() * 4 + 10);
    m_uzasadnienia << uzasadnienie;
    auto* panel = new QVBoxLayout(p);
    panel->setContentsMargins(0, 0, 0, 0);
    // The grid must stay the first item of this layout, because ZastosujUklad fetches it with
    // itemAt(0) and casts it unchecked.
    panel->addLayout(siatka);
    panel->addWidget(new QLabel(QStringLiteral("UZASADNIENIE KOREKTY"), p));
    panel->addWidget(uzasadnienie);
    return p;
}

// Sets the visibility of every amount edit in both panels, the hidden panel included. These flags
// matter beyond the display: OstatniePole and KlawiszStarejSiatki ask isHidden() to learn which
// edits the period has. A period ending 2005-12-31 shows the decisions total and hides remission
// and instalments; one ending 2006-06-30 does the reverse.
void TFrmInpP2QV::ZastosujUklad()
{
    const UkladPDP& u = Uklad;
    pnlPDP1->setVisible(u.Od2018);
    pnlPDP->setVisible(!u.Od2018);
    for (const QList<ui::FieldLineEdit*>* lista : {&m_edycje, &m_edycje2018})
        for (ui::FieldLineEdit* e : *lista) {
            const QString pole = e->property("pole").toString();
            bool widoczna = true;
            if (pole == QLatin1String("U6") || pole == QLatin1String("U7"))
                widoczna = u.KolumnyU6U7;
            else if (pdp::CzyDecyzjeRazem(pole))
                widoczna = u.PostacOd2005 && !u.Od2006;
            else if (pdp::CzyUmorzeniaLubRaty(pole))
                widoczna = u.Od2006;
            e->setVisible(widoczna);
        }
    // The common head stays for all forms from 2005-09-30 on, since it stands above the total as
    // well as above the later split; only the heads under it change.
    Label4->setVisible(u.PostacOd2005);
    Panel14->setVisible(u.Od2006);
    if (QWidget* razem = pnlPDP->findChild<QWidget*>(QStringLiteral("LblDecyzjeRazem")))
        razem->setVisible(u.PostacOd2005 && !u.Od2006);
    // The 2018 panel is shown only when Od2006 holds too, so its total never has a period to
    // appear in.
    if (QWidget* razem = pnlPDP1->findChild<QWidget*>(QStringLiteral("LblDecyzjeRazem_")))
        razem->setVisible(false);
    // A column the period does not show takes no width.
    for (QWidget* panel : {pnlPDP, pnlPDP1}) {
        auto* siatka = static_cast<QGridLayout*>(panel->layout()->itemAt(0)->layout());
        const bool razem = panel == pnlPDP && u.PostacOd2005 && !u.Od2006;
        const bool podzial = panel == pnlPDP1 || u.Od2006;
        // Hiding the widgets is not enough: a grid column with a stretch factor still claims its
        // share of the spare width.
        siatka->setColumnStretch(pdp::KolUUU, razem ? 1 : 0);
        siatka->setColumnStretch(pdp::KolZ, podzial ? 1 : 0);
        siatka->setColumnStretch(pdp::KolR, podzial ? 1 : 0);
    }
    // Before 2006-06-01 the form is as narrow as its grid, as far as the window's bars allow.
    if (!u.Od2006)
        resize(pdp::kSzerokoscPrzed2006, height());
}

// Looks only in the panel of the current period and returns null when that panel lacks the column,
// as the older one lacks those of KolAA. An edit the period hides is still returned, so a caller
// that needs a shown one must check isHidden().
ui::FieldLineEdit* TFrmInpP2QV::Edycja(const QString& kolumna) const
{
    const QString nazwa = QStringLiteral("Ed_") + kolumna + (Uklad.Od2018 ? QStringLiteral("_") : QString());
    for (ui::FieldLineEdit* e : EdycjePanelu(Uklad.Od2018))
        if (e->objectName() == nazwa)
            return e;
    return nullptr;
}

// ---- the opener ----------------------------------------------------------------------------------

void OtworzInpP2(bool Kreator, int IdBufora)
{
    oknopu::OtworzOkno<TFrmInpP2QV>(QStringLiteral("P"), Kreator, IdBufora, [Kreator](TFrmInpP2QV& forma) {
        // The test of dtmSprawQV_PU must precede its use, as the module may be null. In the wizard
        // Grupa stays false, which keeps PoPokazaniu from offering to sum the group again.
        forma.Grupa = !Kreator && dtmSprawQV_PU && CzyGrupaJednostek(dtmSprawQV_PU->BazaSlownikow());
    });
}
