// The fixed amount grid of the public-debt windows.

#include "reports/rb50_zz_debt_unz/debt/SiatkaKwotPRB.h"

#include "framework/entry/PoleKwoty.h"

#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

namespace {

// Builds a grid of amount edits from a description: fixed row titles on the left, headings and
// edits in a sideways-scrolled box beside them. The constructor makes every control once and
// stores each edit's field name in its "pole" property, which Edycja and Podlacz later read, so
// that property is the link between an edit and its table column. The order of m_edycje is the tab
// order, and TabelaNawigacji relates it to the order of the controls under m_pola.
QLabel* NapisSiatki(const QStringList& linie, QWidget* rodzic, Qt::Alignment wyrownanie)
{
    auto* l = new QLabel(linie.join(u'\n'), rodzic);
    l->setAlignment(wyrownanie);
    l->setFrameShape(QFrame::Box);
    l->setWordWrap(wyrownanie & Qt::AlignLeft);
    return l;
}

} // namespace

TSiatkaKwotPRB::TSiatkaKwotPRB(const OpisSiatkiPRB& opis, QWidget* parent) : QWidget(parent), m_opis(opis)
{
    setObjectName(QStringLiteral("Siatka") + opis.Litera);
    // The title cell must be as tall as all heading rows of the right-hand part, or the titles
    // would not line up with their edits. Two levels and a heading row of 50 give 18 * 2 + 50 = 86
    // pixels.
    const int wysokoscNaglowka = 18 * opis.PoziomyRozpiec + opis.WysokoscNaglowkow;
    const int kolumny = int(opis.Sektory.size());

    // The row titles, fixed on the left.
    auto* tytuly = new QWidget(this);
    tytuly->setObjectName(QStringLiteral("Tytuly") + opis.Litera);
    auto* lewa = new QGridLayout(tytuly);
    lewa->setContentsMargins(0, 0, 0, 0);
    lewa->setSpacing(0);
    QLabel* wyszczegolnienie = NapisSiatki({QStringLiteral("Wyszczególnienie")}, tytuly, Qt::AlignCenter);
    wyszczegolnienie->setFixedHeight(wysokoscNaglowka);
    lewa->addWidget(wyszczegolnienie, 0, 0);
    for (int w = 0; w < opis.Wiersze.size(); ++w) {
        // value(w) yields an empty list when there are fewer titles than row codes, so such a row
        // gets a blank label instead of an index out of range.
        QLabel* l = NapisSiatki(opis.TytulyWierszy.value(w), tytuly, Qt::AlignLeft | Qt::AlignVCenter);
        l->setObjectName(QStringLiteral("Lbl") + opis.Litera + opis.Wiersze[w]);
        l->setFixedHeight(opis.WysokoscWiersza);
        lewa->addWidget(l, w + 1, 0);
    }
    lewa->setRowStretch(int(opis.Wiersze.size()) + 1, 1);
    tytuly->setFixedWidth(opis.SzerokoscTytulow);

    // The headings and edits, scrolled sideways. The edits are made first, column by column, so that
    // their places among the controls follow their tab order.
    m_pola = new QWidget;
    m_pola->setObjectName(QStringLiteral("Pola") + opis.Litera);
    auto* siatka = new QGridLayout(m_pola);
    siatka->setContentsMargins(0, 0, 0, 0);
    siatka->setSpacing(0);
    // Layout rows 0 to PoziomyRozpiec - 1 hold the spanning headings and row PoziomyRozpiec the
    // column headings, so with two levels the first edits stand in row 3.
    const int pierwszyWiersz = opis.PoziomyRozpiec + 1;
    for (int k = 0; k < kolumny; ++k)
        for (int w = 0; w < opis.Wiersze.size(); ++w) {
            // Letter, row code and column suffix joined: "N", "11" and "KO" give "N11KO". Empty
            // codes add nothing, so a row "" and a suffix "" give just "N".
            const QString pole = opis.Litera + opis.Wiersze[w] + opis.Sektory[k];
            auto* e = new TPoleKwoty(m_pola);
            e->setObjectName(QStringLiteral("Ed_") + pole);
            e->setProperty("pole", pole);
            // Read before the edit is appended below, so the numbers start at 0 and equal the
            // edit's index in m_edycje.
            e->setProperty("tabOrder", int(m_edycje.size()));
            e->setFixedSize(opis.SzerokoscEdycji, 21);
            e->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
            siatka->addWidget(e, pierwszyWiersz + w, k, Qt::AlignCenter);
            m_edycje << e;
        }
    for (int i = 1; i < m_edycje.size(); ++i)
        setTabOrder(m_edycje[i - 1], m_edycje[i]);
    for (const OpisSiatkiPRB::Rozpiecie& r : opis.Rozpiecia) {
        QLabel* l = NapisSiatki({r.Tekst}, m_pola, Qt::AlignCenter);
        l->setFixedHeight(18);
        // Od and Do count from 1 and include both ends, while layout columns count from 0: Od 2
        // and Do 4 give column 1 with a span of 3.
        siatka->addWidget(l, r.Poziom, r.Od - 1, 1, r.Do - r.Od + 1);
    }
    for (int k = 0; k < kolumny; ++k) {
        QLabel* l = NapisSiatki(opis.Naglowki.value(k), m_pola, Qt::AlignCenter);
        l->setObjectName(QStringLiteral("Kol") + opis.Litera + QString::number(k + 1));
        l->setFixedSize(opis.SzerokoscEdycji + 4, opis.WysokoscNaglowkow);
        siatka->addWidget(l, opis.PoziomyRozpiec, k, Qt::AlignBottom);
        siatka->setColumnMinimumWidth(k, opis.SzerokoscEdycji + 4);
    }
    // Each level of spanning headings takes its 18 pixels; the column headings the rest.
    for (int p = 0; p < opis.PoziomyRozpiec; ++p)
        siatka->setRowMinimumHeight(p, 18);
    for (int w = 0; w < opis.Wiersze.size(); ++w)
        siatka->setRowMinimumHeight(pierwszyWiersz + w, opis.WysokoscWiersza);
    siatka->setRowStretch(pierwszyWiersz + int(opis.Wiersze.size()), 1);

    m_przewijanie = new QScrollArea(this);
    m_przewijanie->setObjectName(QStringLiteral("ScrollBox") + opis.Litera);
    m_przewijanie->setWidget(m_pola);
    // The box must not resize its content: the edits keep their fixed widths and a narrow window
    // scrolls them instead.
    m_przewijanie->setWidgetResizable(false);
    m_przewijanie->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_przewijanie->setFrameShape(QFrame::NoFrame);
    m_pola->adjustSize();
    // The vertical bar is switched off, so the box has to be tall enough for all rows and for the
    // horizontal bar under them.
    m_przewijanie->setMinimumHeight(m_pola->sizeHint().height() + m_przewijanie->horizontalScrollBar()->sizeHint().height());

    auto* uklad = new QHBoxLayout(this);
    uklad->setContentsMargins(0, 0, 0, 0);
    uklad->setSpacing(0);
    uklad->addWidget(tytuly, 0, Qt::AlignTop);
    uklad->addWidget(m_przewijanie, 1, Qt::AlignTop);
}

TPoleKwoty* TSiatkaKwotPRB::Edycja(const QString& pole) const
{
    for (TPoleKwoty* e : m_edycje)
        if (e->property("pole").toString() == pole)
            return e;
    return nullptr;
}

QVector<int> TSiatkaKwotPRB::TabelaNawigacji() const
{
    QList<QWidget*> kontrolki;
    // The child list also holds the layout, which is no widget and must not be counted. As the
    // constructor makes the edits before the labels, 16 edits give 15, 0, 1, 2 and so on up to 15;
    // an empty grid gives only -1.
    for (QObject* o : m_pola->children())
        if (auto* w = qobject_cast<QWidget*>(o))
            kontrolki << w;
    QVector<int> tabela{int(m_edycje.size()) - 1};
    for (TPoleKwoty* e : m_edycje)
        tabela << int(kontrolki.indexOf(e));
    return tabela;
}

void TSiatkaKwotPRB::Podlacz(db::DataSource* zrodlo)
{
    for (TPoleKwoty* e : m_edycje)
        e->bind(zrodlo, e->property("pole").toString());
}

void TSiatkaKwotPRB::UstawEdytowalne(bool edytowalne)
{
    for (TPoleKwoty* e : m_edycje) {
        e->UstawTylkoDoOdczytu(!edytowalne);
        e->setEnabled(edytowalne);
    }
}
