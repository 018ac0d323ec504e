/*
 * Shows a modal grid in which the user picks a new parent for a position, and turns the picked row
 * into a key. The grid works on the editor's own data source, so moving in it moves the editor's
 * cursor, and the choice is simply the row that is current when the dialog closes. WybierzRodzica
 * reads the moved position's key before showing the dialog and the chosen row after it. The caller
 * has to put the cursor back itself, whatever the result.
 */
#include "fmBilPozParentQV.h"

#include "fmBilPozQV.h"

#include "platform/db/datasets/DataSet.h"
#include "platform/db/forms/DataSource.h"
#include "platform/ui/DataGrid.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

#include <memory>

TfrmBilPozParentQV* frmBilPozParentQV = nullptr;

// Przenoszona is set before the grid is built, because the colouring callback passes it on to
// KolorWiersza, where a value other than 0 selects the chooser's colours.
TfrmBilPozParentQV::TfrmBilPozParentQV(db::DataSource* zrodlo, int przenoszona, QWidget* parent)
    : ui::Dialog(parent), Przenoszona(przenoszona)
{
    setObjectName(QStringLiteral("frmBilPozParentQV"));
    setWindowTitle(QStringLiteral("Wybierz pozycję"));
    resize(700, 480);
    auto* uklad = new QVBoxLayout(this);
    dbgPozycje = new ui::DataGrid(this);
    dbgPozycje->setObjectName(QStringLiteral("dbgPozycje"));
    dbgPozycje->setOptions(ui::GridOptions(ui::GridOption::Titles) | ui::GridOption::ColLines | ui::GridOption::RowLines |
                           ui::GridOption::RowSelect | ui::GridOption::AlwaysShowSelection);
    dbgPozycje->setDataSource(zrodlo);
    dbgPozycje->setColumns({ui::GridColumn::of(QStringLiteral("NAZWA"), QStringLiteral("Nazwa"), 460, true),
                            ui::GridColumn::of(QStringLiteral("DPOCZ"), QStringLiteral("Od"), 90, true),
                            ui::GridColumn::of(QStringLiteral("DKON"), QStringLiteral("Do"), 90, true)});
    dbgPozycje->OnGetCellParams = [this](ui::DataGrid& g, db::Field*, int wiersz, ui::CellParams& p, bool zaznaczona) {
        // The selected row keeps the grid's own highlight.
        if (!zaznaczona && g.dataSet())
            p.background = TfrmBilPozQV::KolorWiersza(*g.dataSet(), wiersz, Przenoszona);
    };
    dbgPozycje->OnDblClick = [this](ui::DataGrid&) { accept(); };
    uklad->addWidget(dbgPozycje, 1);
    auto* przyciski = new QHBoxLayout;
    przyciski->addStretch();
    btnOK = new QPushButton(QStringLiteral("OK"), this);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    // Enter accepts the current row; btnAnuluj gives up auto-default so that it does not take
    // Enter over when focused.
    btnOK->setDefault(true);
    btnAnuluj = new QPushButton(QStringLiteral("Anuluj"), this);
    btnAnuluj->setObjectName(QStringLiteral("btnAnuluj"));
    btnAnuluj->setAutoDefault(false);
    przyciski->addWidget(btnOK);
    przyciski->addWidget(btnAnuluj);
    uklad->addLayout(przyciski);
    connect(btnOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(btnAnuluj, &QPushButton::clicked, this, &QDialog::reject);
}

// Returns a position key, or -1 when there is nothing to choose from, the dialog was cancelled or
// the chosen row takes no sub-positions. The refusal comes without a message.
int WybierzRodzica(db::DataSource* zrodlo)
{
    db::DataSet* tabela = zrodlo ? zrodlo->dataSet() : nullptr;
    if (!tabela || !tabela->Active() || tabela->IsEmpty())
        return -1;
    auto okno = std::make_unique<TfrmBilPozParentQV>(zrodlo, tabela->FieldByName(QStringLiteral("ID_BILPOZ")).AsInteger());
    frmBilPozParentQV = okno.get();
    const int rezultat = okno->exec();
    // Cleared before the dialog is destroyed, so the global does not point at a dead window.
    frmBilPozParentQV = nullptr;
    okno.reset();
    if (rezultat != QDialog::Accepted || tabela->IsEmpty())
        return -1;
    if (tabela->FieldByName(QStringLiteral("MOZNADODAC")).AsString().trimmed() != QLatin1String("T"))
        return -1;
    return tabela->FieldByName(QStringLiteral("ID_S_BILPOZ")).AsInteger() <= BILPOZ_NIE_SLOWNIK ? tabela->FieldByName(QStringLiteral("ID_BILPOZ")).AsInteger()
                                                                                                  : tabela->FieldByName(QStringLiteral("PARENT")).AsInteger();
}
