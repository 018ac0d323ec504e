/*
 * Lays out the tab that starts the paragraph-column print and lets the user limit it to chosen
 * groups. The grid shows tblQVDop of the shared module, taken once in the constructor, so the
 * module has to exist before the tab is built for groups to appear. The grid's selection is the
 * choice itself; the read-only edit box repeats it and is refreshed through MultiselectDoEdit
 * after key and mouse releases, a click on the check box and group management. The print gets the
 * grid when the box is checked and nullptr otherwise.
 */
#include "ZakladkaKolumnPar.h"

#include "W2ZestawKolumnParDM.h"

#include "mainform/MainForm.h"

#include "core/data/FQutilsEdycja.h"
#include "core/data/FQutilsSiatki.h"
#include "core/services/RejestrOtwieraczy.h"
#include "core/services/TekstyKwoty.h"

#include "platform/db/forms/DataSource.h"
#include "platform/db/datasets/SqlTable.h"
#include "platform/ui/DataGrid.h"

#include <QCheckBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace zakladka_kolumn_par {

// The field listed in the edit box; the module reads the same field from the selected rows to
// build its group list.
const QString kPole = QStringLiteral("ID_QV");

} // namespace zakladka_kolumn_par

TZakladkaKolumnPar::TZakladkaKolumnPar(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("tsKolumnyParagrafow"));
    TW2ZestawKolumnParDM* modul = W2ZestawKolumnParDM();

    btnKolumnParW = new QPushButton(PodzielNaDwieLinie(QStringLiteral("Rozdział - jednostka - kolumny paragrafów"), true), this);
    btnKolumnParW->setObjectName(QStringLiteral("btnKolumnParW"));
    btnKolumnParW->setToolTip(QStringLiteral("Wydatki - wydruk paragrafów w kolumnach dla danego rozdziału \nz podziałem na jednostki"));

    cbKolParPrawyGrupyQV = new QCheckBox(QStringLiteral("Ogranicz zestawienie do wybranej/ych grup/y QV:"), this);
    cbKolParPrawyGrupyQV->setObjectName(QStringLiteral("cbKolParPrawyGrupyQV"));

    // Without the module the tab is still built, on a source with no dataset.
    m_zrodlo = new db::DataSource(modul ? modul->tblQVDop : nullptr, this);
    dbgKolParPrawyGrupyQV = new ui::DataGrid(this);
    dbgKolParPrawyGrupyQV->setObjectName(QStringLiteral("dbgKolParPrawyGrupyQV"));
    // RowSelect and MultiSelect together make the selection a set of whole rows, and
    // AlwaysShowSelection keeps it visible when the focus moves on, for instance to the print
    // button.
    dbgKolParPrawyGrupyQV->setOptions(ui::GridOptions(ui::GridOption::Titles) | ui::GridOption::ColLines | ui::GridOption::RowLines |
                                      ui::GridOption::RowSelect | ui::GridOption::AlwaysShowSelection | ui::GridOption::MultiSelect);
    dbgKolParPrawyGrupyQV->setDataSource(m_zrodlo);
    dbgKolParPrawyGrupyQV->setColumns({ui::GridColumn::of(QStringLiteral("ID_QV"), QStringLiteral("Identyf."), 60, true),
                                       ui::GridColumn::of(QStringLiteral("URZAD"), QStringLiteral("Nazwa grupy"), 260, true),
                                       ui::GridColumn::of(QStringLiteral("REGONcaly"), QStringLiteral("Regon"), 110, true),
                                       ui::GridColumn::of(QStringLiteral("DPOCZ"), QStringLiteral("Data pocz."), 80, true),
                                       ui::GridColumn::of(QStringLiteral("DKON"), QStringLiteral("Data końc."), 80, true)});
    dbgKolParPrawyGrupyQV->OnKeyDown = [this](ui::DataGrid&, int& key, Qt::KeyboardModifiers) { GridKeyDown(key); };
    // Two filters are needed: key events reach the grid itself, while Qt delivers the mouse events
    // of a scroll area to its viewport.
    dbgKolParPrawyGrupyQV->installEventFilter(this);
    dbgKolParPrawyGrupyQV->viewport()->installEventFilter(this);

    lblKolParPrawyGrupyQV = new QLabel(QStringLiteral("Wybrano grupy QV:"), this);
    lblKolParPrawyGrupyQV->setObjectName(QStringLiteral("lblKolParPrawyGrupyQV"));
    edKolParPrawyGrupyQV = new QLineEdit(this);
    edKolParPrawyGrupyQV->setObjectName(QStringLiteral("edKolParPrawyGrupyQV"));
    edKolParPrawyGrupyQV->setReadOnly(true);

    btnZarzGrp = new QPushButton(QStringLiteral("Zarządzanie grupami QV"), this);
    btnZarzGrp->setObjectName(QStringLiteral("btnZarzGrp"));
    btnZarzGrp->setToolTip(QStringLiteral("Zarządzanie grupami vek"));
    // Group management is offered here exactly when the main window offers it.
    btnZarzGrp->setEnabled(!MainForm || !MainForm->BtnGrpQV || MainForm->BtnGrpQV->isEnabled());

    auto* uklad = new QVBoxLayout(this);
    uklad->addWidget(btnKolumnParW, 0, Qt::AlignLeft);
    uklad->addWidget(cbKolParPrawyGrupyQV);
    uklad->addWidget(dbgKolParPrawyGrupyQV, 1);
    // The edit box stretches to the panel's right edge.
    auto* wybrane = new QHBoxLayout;
    wybrane->setContentsMargins(0, 0, 2, 0);
    wybrane->addWidget(lblKolParPrawyGrupyQV);
    wybrane->addWidget(edKolParPrawyGrupyQV, 1);
    uklad->addLayout(wybrane);
    uklad->addWidget(btnZarzGrp, 0, Qt::AlignLeft);

    // Matches the check box, which starts unchecked; cbKolParPrawyGrupyQVClick later switches the
    // same three widgets.
    for (QWidget* w : std::initializer_list<QWidget*>{dbgKolParPrawyGrupyQV, lblKolParPrawyGrupyQV, edKolParPrawyGrupyQV})
        w->setEnabled(false);

    connect(btnKolumnParW, &QPushButton::clicked, this, [this] { btnKolumnParWClick(); });
    // Qt emits clicked for the user's action and not for setChecked, so code that sets the box has
    // to call the handler itself.
    connect(cbKolParPrawyGrupyQV, &QCheckBox::clicked, this, [this] { cbKolParPrawyGrupyQVClick(); });
    connect(btnZarzGrp, &QPushButton::clicked, this, [this] { btnZarzGrpClick(); });
}

// Looks the module up at each click and does not keep a pointer, since it can be freed and made
// again while the tab lives. With no module the click does nothing.
void TZakladkaKolumnPar::btnKolumnParWClick()
{
    TW2ZestawKolumnParDM* modul = W2ZestawKolumnParDM();
    if (!modul)
        return;
    modul->DrukujKolumny(cbKolParPrawyGrupyQV->isChecked() ? dbgKolParPrawyGrupyQV : nullptr, true);
}

// Unchecking disables the grid but does not itself clear the selection; that has no effect on the
// print, which then gets nullptr in place of the grid.
void TZakladkaKolumnPar::cbKolParPrawyGrupyQVClick()
{
    const bool wlaczone = cbKolParPrawyGrupyQV->isChecked();
    for (QWidget* w : std::initializer_list<QWidget*>{edKolParPrawyGrupyQV, lblKolParPrawyGrupyQV, dbgKolParPrawyGrupyQV}) {
        w->setEnabled(wlaczone);
        w->update();
    }
    MultiselectDoEdit(dbgKolParPrawyGrupyQV, edKolParPrawyGrupyQV, zakladka_kolumn_par::kPole);
    UstawFokus(dbgKolParPrawyGrupyQV);
}

// Reached through a queued call from eventFilter, not straight from the key event.
void TZakladkaKolumnPar::dbgKolParPrawyGrupyQVKeyUp()
{
    MultiselectDoEdit(dbgKolParPrawyGrupyQV, edKolParPrawyGrupyQV, zakladka_kolumn_par::kPole);
}

void TZakladkaKolumnPar::dbgKolParPrawyGrupyQVMouseUp()
{
    MultiselectDoEdit(dbgKolParPrawyGrupyQV, edKolParPrawyGrupyQV, zakladka_kolumn_par::kPole);
}

void TZakladkaKolumnPar::GridKeyDown(int& key)
{
    if (key != Qt::Key_Return && key != Qt::Key_Enter)
        return;
    // Enter is taken over here: the key is zeroed before the checks below, so also when there is
    // no row to toggle.
    key = 0;
    QItemSelectionModel* zaznaczenie = dbgKolParPrawyGrupyQV->selectionModel();
    const int wiersz = dbgKolParPrawyGrupyQV->currentRow();
    if (!zaznaczenie || wiersz < 0)
        return;
    // Column 0 is enough, as the Rows flag extends the change to the whole row, and Toggle leaves
    // the other rows alone. With rows 2 and 5 chosen, Enter on 5 leaves 2, and Enter on 3 then
    // gives 2 and 3. The edit box follows when the key is released.
    const QModelIndex indeks = dbgKolParPrawyGrupyQV->model()->index(wiersz, 0);
    zaznaczenie->select(indeks, QItemSelectionModel::Toggle | QItemSelectionModel::Rows);
}

void TZakladkaKolumnPar::btnZarzGrpClick()
{
    // The window is started by its registered name, so this tab needs no include of its form.
    UruchomOtwieracz(QStringLiteral("OtworzZarzGrp"));
    // Groups made or removed there are offered at once.
    if (TW2ZestawKolumnParDM* modul = W2ZestawKolumnParDM()) {
        // Closing and opening again rereads the groups from the database.
        modul->tblQVDop->Close();
        modul->tblQVDop->Open();
    }
    // Reopening the table can change what is selected, so the text is built anew from the grid.
    MultiselectDoEdit(dbgKolParPrawyGrupyQV, edKolParPrawyGrupyQV, zakladka_kolumn_par::kPole);
}

// Watches the grid and its viewport. Presses change the selection at once; releases only queue a
// refresh of the edit box, since a filter runs before the widget's own handling and would read the
// old selection.
bool TZakladkaKolumnPar::eventFilter(QObject* obiekt, QEvent* zdarzenie)
{
    // Ctrl with a click adds the row to the chosen groups or takes it out, as Enter does.
    if (obiekt == dbgKolParPrawyGrupyQV->viewport() && zdarzenie->type() == QEvent::MouseButtonPress) {
        // The event's position is relative to the viewport, which is what indexAt expects. A click
        // beside the rows gives an invalid index and toggles nothing.
        const auto* mysz = static_cast<QMouseEvent*>(zdarzenie);
        const QModelIndex indeks = dbgKolParPrawyGrupyQV->indexAt(mysz->position().toPoint());
        if (mysz->button() == Qt::LeftButton && mysz->modifiers().testFlag(Qt::ControlModifier) && indeks.isValid() &&
            dbgKolParPrawyGrupyQV->selectionModel())
            dbgKolParPrawyGrupyQV->selectionModel()->select(indeks, QItemSelectionModel::Toggle | QItemSelectionModel::Rows);
    }
    // After the grid has handled the release, so that the selection it made is read.
    if (obiekt == dbgKolParPrawyGrupyQV && zdarzenie->type() == QEvent::KeyRelease)
        QMetaObject::invokeMethod(this, [this] { dbgKolParPrawyGrupyQVKeyUp(); }, Qt::QueuedConnection);
    else if (obiekt == dbgKolParPrawyGrupyQV->viewport() && zdarzenie->type() == QEvent::MouseButtonRelease)
        QMetaObject::invokeMethod(this, [this] { dbgKolParPrawyGrupyQVMouseUp(); }, Qt::QueuedConnection);
    // The base filter returns false, so the event goes on to the grid; the queued refreshes above
    // depend on that. Returning true for a release would keep it from the grid.
    return QWidget::eventFilter(obiekt, zdarzenie);
}
