/*
 * Builds a grid of amount editors on a page widget and then looks the editors up by field name.
 * The constructor does the layout: headings in row 0, captions in column 0, and the cells shifted
 * by one both ways, each with an editor and a cross in the same place. The editors are kept in
 * creation order, and binding, navigation and the edit state walk that list. Each editor's "pole"
 * property, not its position, links it to a data field.
 */
#include "reports/liabilities_receivables/liabilities/TabelaKomorek.h"
#include "reports/liabilities_receivables/liabilities/EdycjeKomorek.h"

#include "platform/ui/FieldBinders.h"

#include <QGridLayout>
#include <QLabel>
#include <QWidget>

TabelaKomorek::TabelaKomorek(QWidget* strona, const QList<WierszKomorek>& wiersze, const QList<KolumnaKomorek>& kolumny,
                             int szerokoscKomorki, int szerokoscPodpisu)
    : m_strona(strona), m_uklad(new QGridLayout(strona)), m_wiersze(int(wiersze.size()))
{
    m_uklad->setContentsMargins(4, 4, 4, 4);
    m_uklad->setHorizontalSpacing(2);
    m_uklad->setVerticalSpacing(2);
    for (int k = 0; k < kolumny.size(); ++k) {
        auto* naglowek = new QLabel(kolumny[k].podpis, strona);
        naglowek->setAlignment(Qt::AlignCenter);
        naglowek->setWordWrap(true);
        // As wide as the amounts under it, which take what the largest amount needs.
        naglowek->setMinimumWidth(szerokoscKomorki);
        // Ignored drops the label's own width hint, so a long heading wraps and cannot widen its
        // column; the minimum width set above still holds.
        naglowek->setSizePolicy(QSizePolicy::Ignored, naglowek->sizePolicy().verticalPolicy());
        naglowek->setFrameShape(QFrame::Box);
        m_uklad->addWidget(naglowek, 0, k + 1, Qt::AlignBottom);
    }
    for (int w = 0; w < wiersze.size(); ++w) {
        auto* podpis = new QLabel(wiersze[w].podpis, strona);
        podpis->setWordWrap(true);
        podpis->setFixedWidth(szerokoscPodpisu);
        m_uklad->addWidget(podpis, w + 1, 0);
    }
    // Made column by column, so that the creation order is the tab order.
    const QList<komorki::Komorka> komorki = komorki::KomorkiWKolumnach(int(wiersze.size()), int(kolumny.size()), [&](int w, int k) {
        const QString& sufiks = kolumny[k].sufiks;
        // With the code "E41", the suffix "KO" gives "E41KO", while a pattern "K%1B" gives
        // "KE41B".
        return sufiks.contains(QLatin1String("%1")) ? sufiks.arg(wiersze[w].kod) : wiersze[w].kod + sufiks;
    });
    QWidget* poprzednie = nullptr;
    for (const komorki::Komorka& k : komorki) {
        // Behind each editor an "X", seen only when the period's form hides the cell.
        m_uklad->addWidget(komorki::UtworzKrzyzyk(strona, k.pole, szerokoscKomorki), k.wiersz + 1, k.kolumna + 1);
        ui::FieldLineEdit* e = komorki::UtworzEdycje(strona, k, szerokoscKomorki);
        m_uklad->addWidget(e, k.wiersz + 1, k.kolumna + 1);
        if (poprzednie)
            QWidget::setTabOrder(poprzednie, e);
        poprzednie = e;
        m_pola << e;
    }
    // The empty column and row past the last cell take the spare space, so the block stays at the
    // top left when the page grows.
    m_uklad->setColumnStretch(int(kolumny.size()) + 1, 1);
    m_uklad->setRowStretch(int(wiersze.size()) + 1, 1);
}

ui::FieldLineEdit* TabelaKomorek::Pole(const QString& pole) const
{
    // The name must match exactly, case included; an unknown field gives null, which callers have
    // to check.
    for (ui::FieldLineEdit* e : m_pola)
        if (e->property("pole").toString() == pole)
            return e;
    return nullptr;
}

void TabelaKomorek::Podlacz(db::DataSource* zrodlo)
{
    for (ui::FieldLineEdit* e : m_pola)
        e->bind(zrodlo, e->property("pole").toString());
}

QVector<int> TabelaKomorek::ListaNawigacji() const
{
    // Tab orders count from 0, so the highest one is the number of editors less one.
    return komorki::ListaNawigacji(int(m_pola.size()) - 1, QList<QWidget*>(m_pola.cbegin(), m_pola.cend()));
}

void TabelaKomorek::UstawEdycje(bool edycja, bool wylaczNieedytowalne)
{
    for (ui::FieldLineEdit* e : m_pola) {
        e->setReadOnly(!edycja);
        // Out of editing, passing false for wylaczNieedytowalne leaves the editors enabled but
        // read-only.
        e->setEnabled(edycja || !wylaczNieedytowalne);
        QPalette pal = e->palette();
        // Without a colour group the call sets the disabled colours too, so a disabled editor does
        // not turn grey.
        pal.setColor(QPalette::Base, Qt::white);
        e->setPalette(pal);
    }
}

void TabelaKomorek::ZakryjKomorke(const QString& pole, bool zakryta)
{
    if (ui::FieldLineEdit* e = Pole(pole))
        e->setVisible(!zakryta);
    // The cross is a direct child of the page and gets the opposite visibility of the editor whose
    // place it shares.
    if (auto* x = m_strona->findChild<QLabel*>(QStringLiteral("X_") + pole, Qt::FindDirectChildrenOnly))
        x->setVisible(zakryta);
}
