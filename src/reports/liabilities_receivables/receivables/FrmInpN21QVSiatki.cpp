// The keys and the cursor of the Rb-N and Rb-ZN grids: the cursor keeps to the typed cells (the
// sum columns and the sum rows are passed over), rows are never added or removed, and the cell
// reached is scrolled into view.

#include "reports/liabilities_receivables/receivables/FrmInpN21QV.h"

#include "reports/liabilities_receivables/receivables/dmSprawQV_N21.h"

#include "core/ui/PokazKomunikat.h"

#include "platform/db/datasets/MemTable.h"
#include "platform/ui/DataGrid.h"

#include <QApplication>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabWidget>

namespace {

// The typed columns of a grid: the first, the last, and the column a Left or Right passes over.
struct KolumnyTypowane {
    int pierwsza;
    int ostatnia;
    int pomijana;   // -1: none
};

KolumnyTypowane Typowane(bool sektorowa)
{
    return sektorowa ? KolumnyTypowane{4, 16, 14} : KolumnyTypowane{3, 7, -1};
}

} // namespace

bool TFrmInpN21QV::WierszNieedytowalny(const ui::DataGrid& g) const
{
    // Rb-N's part B has no sum rows.
    if (!Sektorowa(g))
        return false;
    db::DataSet* t = g.dataSet();
    return t && !t->IsEmpty() && TdtmSprawQV_N21::CzyWierszSumy(t->FieldByName(QStringLiteral("PARENT")).AsInteger());
}

void TFrmInpN21QV::GridKeyDown(ui::DataGrid& g, int& key, Qt::KeyboardModifiers modyfikatory)
{
    db::DataSet* t = g.dataSet();
    if (!t || !t->Active())
        return;
    // Position rows follow the dictionary: none is added or removed here.
    if (key == Qt::Key_Insert || (key == Qt::Key_Delete && (modyfikatory & Qt::ControlModifier))) {
        key = 0;
        return;
    }
    const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
    static const QList<int> ruchy{Qt::Key_Left, Qt::Key_Right, Qt::Key_Down, Qt::Key_Up, Qt::Key_PageUp, Qt::Key_PageDown,
                                  Qt::Key_Home, Qt::Key_End};
    if (!enter && !ruchy.contains(key)) {
        PokazKomorke(g);
        return;
    }
    const int klawisz = key;
    key = 0;
    // A typed value reaches its row first; a refused one keeps the cursor where it is.
    if (g.isEditing() || t->State() != db::DataSetState::Browse)
        if (!g.post())
            return;
    const KolumnyTypowane k = Typowane(Sektorowa(g));
    const bool sektorowa = Sektorowa(g);
    auto wKolumne = [&](int c) { g.setSelectedIndex(c); };
    auto wDol = [&]() {
        const bool ostatni = t->RecNo() >= t->RecordCount();
        if (ostatni) {
            if (m_ust.KomunikatOstatniegoWiersza)
                PokazKomunikat(QStringLiteral("To już ostatnie pole tej tabeli sprawozdania."), 0x4);
            return false;
        }
        t->Next();
        if (sektorowa && WierszNieedytowalny(g) && t->RecNo() < t->RecordCount())
            t->Next();
        return true;
    };
    const int kolumna = g.selectedIndex();
    {
    t->DisableControls();
    struct Wlacz {
        db::DataSet* t;
        ~Wlacz() { t->EnableControls(); }
    } wlacz{t};
    if (enter) {
        if (kolumna >= k.ostatnia) {
            if (wDol())
                wKolumne(k.pierwsza);
        } else {
            wKolumne(kolumna + 1 == k.pomijana ? kolumna + 2 : kolumna + 1);
        }
    } else {
        switch (klawisz) {
        case Qt::Key_Left:
            wKolumne(kolumna == k.pomijana + 1 && k.pomijana >= 0 ? kolumna - 2 : qMax(kolumna - 1, k.pierwsza));
            break;
        case Qt::Key_Right:
            wKolumne(kolumna == k.pomijana - 1 && k.pomijana >= 0 ? kolumna + 2 : qMin(kolumna + 1, k.ostatnia));
            break;
        case Qt::Key_Down:
            wDol();
            break;
        case Qt::Key_Up:
            if (t->RecNo() > 1) {
                t->Prior();
                if (sektorowa && WierszNieedytowalny(g)) {
                    if (t->RecNo() > 1)
                        t->Prior();
                    if (WierszNieedytowalny(g))
                        t->Next();
                }
            }
            break;
        case Qt::Key_PageUp:
            t->First();
            break;
        case Qt::Key_PageDown:
            t->Last();
            break;
        case Qt::Key_Home:
            wKolumne(k.pierwsza);
            break;
        case Qt::Key_End:
            wKolumne(k.ostatnia);
            break;
        default:
            break;
        }
    }
    }
    PokazKomorke(g);
}

void TFrmInpN21QV::GridEnter(ui::DataGrid& g)
{
    const KolumnyTypowane k = Typowane(Sektorowa(g));
    const int kolumna = g.selectedIndex();
    if (kolumna < k.pierwsza)
        g.setSelectedIndex(k.pierwsza);
    else if (kolumna == k.pomijana)
        g.setSelectedIndex(kolumna + 1);
}

void TFrmInpN21QV::GridCellClick(ui::DataGrid& g)
{
    GridEnter(g);
    db::DataSet* t = g.dataSet();
    // A sum row of part A sends the cursor down to the next typed row, or leaves it on the last.
    if (t && CzyCzescA(g)) {
        while (WierszNieedytowalny(g) && t->RecNo() < t->RecordCount())
            t->Next();
    }
    PokazKomorke(g);
}

void TFrmInpN21QV::PokazKomorke(ui::DataGrid& g)
{
    QScrollArea* obszar = CzyCzescA(g) ? ScrollBoxGridA : ScrollBoxGridB;
    db::DataSet* t = g.dataSet();
    if (!obszar || !t)
        return;
    const int x = g.columnViewportPosition(g.selectedIndex()) + g.columnWidth(g.selectedIndex()) + 1 - obszar->width() + 22;
    const int y = (t->RecNo() - 1) * 18 - obszar->height() + 158;
    obszar->horizontalScrollBar()->setValue(qMax(0, x));
    obszar->verticalScrollBar()->setValue(qMax(0, y));
}
