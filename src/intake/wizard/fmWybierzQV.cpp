/*
 * Shows the units of one year and period in a grid and lets the user settle on one row. The
 * constructor does all the work: it opens a query on the main data module's database, ties the
 * grid to it through a data source, and joins the buttons to accept and reject. The choice is not
 * copied anywhere: the grid and qryQV() share one query, so the caller reads the chosen unit from
 * that query's current row.
 */
#include "fmWybierzQV.h"
#include "PodpisyKolumnKreatora.h"

#include "core/data/dmMainQV.h"

#include "platform/db/forms/DataSource.h"
#include "platform/db/datasets/SqlQuery.h"
#include "platform/ui/DataGrid.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

TfrmWybierzQV::TfrmWybierzQV(const QString& rok, const QString& okres, QWidget* parent) : ui::Dialog(parent)
{
    setObjectName(QStringLiteral("frmWybierzQV"));
    setWindowTitle(QStringLiteral("Wybierz QV"));
    resize(640, 420);
    m_jednostki = new db::SqlQuery(dtmMainQV->DB_QV(), this);
    // A null TYP_QV is replaced before the test, because in SQL NULL <> 'G' is not true and would
    // drop units with no type from the list.
    m_jednostki->SetSQL(QStringLiteral("SELECT ID_QV, ID_VEK, NAZWA, REGON, REGON_2 FROM QVOBS WHERE ROK = :ROK AND OKRES = :OKRES "
                                       "AND COALESCE(TYP_QV, '') <> 'G' ORDER BY ID_QV"));
    // Both parameters have to be set before Open, which runs the query with them.
    m_jednostki->ParamByName(QStringLiteral("ROK")).SetAsString(rok);
    m_jednostki->ParamByName(QStringLiteral("OKRES")).SetAsString(okres);
    m_jednostki->Open();
    m_zrodlo = new db::DataSource(m_jednostki, this);

    auto* uklad = new QVBoxLayout(this);
    m_grid = new ui::DataGrid(this);
    m_grid->setObjectName(QStringLiteral("dbgQV"));
    m_grid->setOptions(ui::GridOptions(ui::GridOption::Titles) | ui::GridOption::ColLines | ui::GridOption::RowLines |
                       ui::GridOption::RowSelect | ui::GridOption::AlwaysShowSelection);
    m_grid->setDataSource(m_zrodlo);
    m_grid->setColumns({ui::GridColumn::of(QStringLiteral("ID_QV"), QStringLiteral("Id qv"), 60, true),
                        ui::GridColumn::of(QStringLiteral("ID_VEK"), QStringLiteral("id vek"), 60, true),
                        ui::GridColumn::of(QStringLiteral("NAZWA"), QStringLiteral("Nazwa qv"), 280, true),
                        ui::GridColumn::of(QStringLiteral("REGON"), QStringLiteral("Regon qv"), 90, true),
                        ui::GridColumn::of(QStringLiteral("REGON_2"), QStringLiteral("Regon 2 qv"), 70, true)});
    PodpiszKolumnySiatki(m_grid);
    m_grid->OnDblClick = [this](ui::DataGrid&) { accept(); };
    // Stretch 1 gives the grid the spare height when the dialog grows; the button row keeps its
    // own.
    uklad->addWidget(m_grid, 1);
    auto* przyciski = new QHBoxLayout;
    przyciski->addStretch();
    auto* ok = new QPushButton(QStringLiteral("&OK"), this);
    auto* anuluj = new QPushButton(QStringLiteral("&Anuluj"), this);
    przyciski->addWidget(ok);
    przyciski->addWidget(anuluj);
    uklad->addLayout(przyciski);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(anuluj, &QPushButton::clicked, this, &QDialog::reject);
}
