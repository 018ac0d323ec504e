/*
 * Opens a frameless edit box over the grid's current column and moves the data set's record as the
 * user types. SzybkieSzukanieKeyDown filters the key and SzybkieSzukanieKolumny creates a
 * TSzybkieSzukanie, whose Uruchom runs the box modally if Przygotuj accepts the column. Przygotuj
 * fills m_kolumna and m_pole and needs the column edges that the event filter records during a
 * repaint. After that each text change goes through Szukaj.
 */
#include "core/ui/SzybkieSzukanieFM.h"

#include "core/ui/FQutilsKontrolki.h"
#include "core/ui/PokazKomunikat.h"
#include "platform/db/datasets/DataSet.h"
#include "platform/db/forms/DataSetModel.h"

#include <QApplication>
#include <QFrame>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QScrollBar>
#include <QTableView>
#include <QVBoxLayout>

namespace {

// Null for a missing grid as well as for one with another kind of model, so callers can use it as
// their only check of the grid.
db::DataSetModel* ModelDanych(const QTableView* grid)
{
    return grid ? qobject_cast<db::DataSetModel*>(grid->model()) : nullptr;
}

// Only plain data fields are searched: no memo or blob, nothing calculated.
bool PoleDoSzukania(const db::Field& pole)
{
    switch (pole.DataType()) {
    case db::FieldType::Memo:
    case db::FieldType::Blob:
    case db::FieldType::Unknown:
        return false;
    default:
        return !pole.Calculated();
    }
}

} // namespace

TFrmSzybkieSzukanie::TFrmSzybkieSzukanie(QWidget* owner, QTableView* grid)
    : ui::Dialog(owner, Qt::Dialog | Qt::FramelessWindowHint), m_grid(grid)
{
    setWindowTitle(QStringLiteral("Wyszukiwanie"));
    auto* uklad = new QVBoxLayout(this);
    uklad->setContentsMargins(1, 1, 1, 1);
    auto* ramka = new QFrame(this);
    ramka->setFrameStyle(QFrame::Panel | QFrame::Raised);
    uklad->addWidget(ramka);
    auto* wnetrze = new QVBoxLayout(ramka);
    wnetrze->setContentsMargins(0, 0, 0, 0);
    MaskEditSzukane = new QLineEdit(ramka);
    MaskEditSzukane->setObjectName(QStringLiteral("MaskEditSzukane"));
    MaskEditSzukane->setToolTip(QStringLiteral("Wpisz fragment tekstu szukany w wybranej kolumnie,\r\n"
                                               "zakończ wyszukiwanie klawiszem Enter lub Esc."));
    MaskEditSzukane->setToolTipDuration(4000);
    QPalette tlo = MaskEditSzukane->palette();
    tlo.setColor(QPalette::Base, tlo.color(QPalette::ToolTipBase));
    MaskEditSzukane->setPalette(tlo);
    MaskEditSzukane->installEventFilter(this);
    wnetrze->addWidget(MaskEditSzukane);
    resize(342, 21);
    connect(MaskEditSzukane, &QLineEdit::textChanged, this, &TFrmSzybkieSzukanie::Szukaj);

    // Without a grid the window is built but stays unusable: Przygotuj then answers false.
    if (!grid)
        return;
    if (db::DataSetModel* model = ModelDanych(grid))
        m_dataSet = model->dataSet();
    // Kept so that the destructor can give the grid its own colours back.
    m_paletaGrida = grid->palette();
    // The found row must stay marked while the box, not the grid, has the focus.
    QPalette zaznaczenie = m_paletaGrida;
    // Qt paints a view without focus in the Inactive group, so that group borrows the Active
    // selection colours.
    for (QPalette::ColorRole rola : {QPalette::Highlight, QPalette::HighlightedText})
        zaznaczenie.setColor(QPalette::Inactive, rola, m_paletaGrida.color(QPalette::Active, rola));
    grid->setPalette(zaznaczenie);
    grid->viewport()->installEventFilter(this);
}

TFrmSzybkieSzukanie::~TFrmSzybkieSzukanie()
{
    MemoryDataColumnLeft.clear();
    if (m_grid) {
        m_grid->viewport()->removeEventFilter(this);
        m_grid->setPalette(m_paletaGrida);
    }
}

// Records the columns at least partly in sight. In a viewport 400 wide, a column 100 wide at -30
// counts, as its right edge is at 70, while one starting at 400 does not. The stored edge can
// therefore be negative.
void TFrmSzybkieSzukanie::ZapiszKrawedzieKolumn()
{
    const int szerokosc = m_grid->viewport()->width();
    for (int c = 0; c < m_grid->model()->columnCount(); ++c) {
        if (m_grid->isColumnHidden(c))
            continue;
        const int lewy = m_grid->columnViewportPosition(c);
        if (lewy + m_grid->columnWidth(c) > 0 && lewy < szerokosc)
            MemoryDataColumnLeft.insert(c, lewy);
    }
}

bool TFrmSzybkieSzukanie::eventFilter(QObject* obiekt, QEvent* zdarzenie)
{
    if (m_grid && obiekt == m_grid->viewport() && zdarzenie->type() == QEvent::Paint) {
        // The filter runs ahead of the viewport's own painting and does not stop it.
        ZapiszKrawedzieKolumn();
    } else if (obiekt == MaskEditSzukane && zdarzenie->type() == QEvent::KeyPress) {
        const int klawisz = static_cast<QKeyEvent*>(zdarzenie)->key();
        if (klawisz == Qt::Key_Return || klawisz == Qt::Key_Enter || klawisz == Qt::Key_Escape) {
            accept();
            // Swallows the key, so that neither the edit nor the dialog acts on it a second time.
            return true;
        }
    }
    return QDialog::eventFilter(obiekt, zdarzenie);
}

bool TFrmSzybkieSzukanie::Przygotuj()
{
    if (!m_dataSet || !m_grid || !m_dataSet->Active())
        return false;
    // With whole rows selected there is no single column the user has pointed at.
    if (m_grid->selectionBehavior() == QAbstractItemView::SelectRows || !m_grid->currentIndex().isValid())
        return false;
    m_kolumna = m_grid->currentIndex().column();
    const int indeksPola = ModelDanych(m_grid)->fieldIndexOfColumn(m_kolumna);
    if (indeksPola < 0)
        return false;
    const db::Field& pole = m_dataSet->Fields(indeksPola);
    if (!PoleDoSzukania(pole))
        return false;
    m_pole = pole.FieldName();
    // repaint paints at once, unlike update, so the event filter has filled MemoryDataColumnLeft
    // before the check that follows. A hidden grid does not paint and adds no edges.
    m_grid->viewport()->repaint();
    if (!MemoryDataColumnLeft.contains(m_kolumna))
        return false;
    // Text longer than the field could match nothing, so the edit does not accept it.
    if (pole.DataType() == db::FieldType::String && pole.Size() > 0)
        MaskEditSzukane->setMaxLength(pole.Size());
    UstawPolozenie();
    return true;
}

void TFrmSzybkieSzukanie::UstawPolozenie()
{
    const int lewy = MemoryDataColumnLeft.value(m_kolumna);
    // Cuts the box off at the viewport's right edge. A column 120 wide at 300 in a viewport of 380
    // gives min(120, 80) + 6 = 86.
    const int szerokosc = qMin(m_grid->columnWidth(m_kolumna), m_grid->viewport()->width() - lewy) + 6;
    // The font must be set before sizeHint is asked, as the height depends on it.
    MaskEditSzukane->setFont(m_grid->font());
    const int wysokosc = MaskEditSzukane->sizeHint().height() + 2;
    setFixedSize(szerokosc, wysokosc);
    // Over the column's heading at the grid's top edge, so that the cells stay in sight.
    const QPoint x = m_grid->viewport()->mapToGlobal(QPoint(lewy, 0));
    const QPoint y = m_grid->mapToGlobal(QPoint(0, m_grid->frameWidth()));
    // Moving 3 to the left spreads the 6 added pixels over both sides of the column.
    move(x.x() - 3, y.y());
    MaskEditSzukane->setFocus();
}

void TFrmSzybkieSzukanie::Szukaj(const QString& tekst)
{
    // Until Przygotuj has chosen a field, a text change has no effect.
    if (!m_dataSet || m_pole.isEmpty())
        return;
    try {
        // Spaces around the typed text do not count. When nothing matches, the grid's selection
        // stays where the last match put it.
        if (!m_dataSet->Locate(m_pole, tekst.trimmed(), db::CaseInsensitive | db::PartialKey))
            return;
        if (m_grid && m_kolumna >= 0) {
            // Record numbers start at 1 and model rows at 0, so record 5 is row 4.
            const QModelIndex indeks = m_grid->model()->index(m_dataSet->RecNo() - 1, m_kolumna);
            m_grid->setCurrentIndex(indeks);
            m_grid->scrollTo(indeks);
        }
    } catch (...) {
    }
}

// Without a form the grid's window becomes the owner, so at least one of the two must be given.
TSzybkieSzukanie::TSzybkieSzukanie(QWidget* form, QTableView* grid)
    : m_okno(new TFrmSzybkieSzukanie(form ? form : grid->window(), grid))
{
}

// The owner may have deleted the window already. The QPointer is null then and the delete does
// nothing.
TSzybkieSzukanie::~TSzybkieSzukanie()
{
    if (m_okno && m_okno->isVisible())
        m_okno->done(QDialog::Accepted);
    delete m_okno.data();
}

void TSzybkieSzukanie::Uruchom()
{
    if (m_okno && m_okno->Przygotuj())
        m_okno->exec();
}

bool SzybkieSzukanieKeyDown(QWidget* form, QTableView* grid, int& key)
{
    // ModelDanych comes before the use of grid, so a null grid ends the test there.
    if (key != Qt::Key_F3 || !ModelDanych(grid) || grid->selectionBehavior() == QAbstractItemView::SelectRows)
        return false;
    // The key is consumed even when the column turns out not to be searchable and no box opens.
    key = 0;
    SzybkieSzukanieKolumny(form, grid);
    return true;
}

void SzybkieSzukanieKolumny(QWidget* form, QTableView* grid)
{
    if (!ModelDanych(grid))
        return;
    try {
        // Declared outside the inner block so that kursor is destroyed before Uruchom starts its
        // modal loop; the hourglass covers only the building of the window.
        std::unique_ptr<TSzybkieSzukanie> szukanie;
        {
            TZapiszKursor kursor;
            kursor.UstawKlepsydre();
            szukanie = std::make_unique<TSzybkieSzukanie>(form, grid);
        }
        szukanie->Uruchom();
    } catch (...) {
        PokazKomunikat(QStringLiteral("Błąd w opcji wyszukiwania danych w kolumnie tabeli"), 0x2);
    }
}
