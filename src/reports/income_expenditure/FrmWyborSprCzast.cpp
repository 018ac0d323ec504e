/*
 * Shows a modal list of a unit's reports of one type and period and returns the CZAST number of
 * the one picked. WybierzSprCzast drives it: it builds the window on the stack, has Wypelnij load
 * the memory table, runs the dialog and, after acceptance, asks WybranyCzast for the number. The
 * grid shows that table through srcCzastki, and the choice is read from the table's current
 * record, not from the grid. A result of -1 stands both for a cancelled dialog and for an empty
 * list, so callers cannot tell them apart.
 */
#include "FrmWyborSprCzast.h"

#include "dmSprawQV_DW.h"

#include "core/ui/FQutilsKontrolki.h"
#include "core/ui/SzerokosciKolumn.h"

#include "platform/db/forms/DataSource.h"
#include "platform/db/datasets/MemTable.h"
#include "platform/ui/DataGrid.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

TfrmWyborSprCzast::TfrmWyborSprCzast(QWidget* parent) : ui::Dialog(parent)
{
    setObjectName(QStringLiteral("frmWyborSprCzast"));
    setWindowTitle(QStringLiteral("Wybór sprawozdania cząstkowego"));
    setModal(true);
    memCzastki = new db::MemTable(this);
    memCzastki->SetName(QStringLiteral("memCzastki"));
    UtworzListeCzastkowych(*memCzastki);
    srcCzastki = new db::DataSource(memCzastki, this);

    DBGrid1 = new ui::DataGrid(this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setDataSource(srcCzastki);
    DBGrid1->setColumns({ui::GridColumn::of(QStringLiteral("NAZWA"), QStringLiteral("Nazwa"), 330, true),
                         ui::GridColumn::of(QStringLiteral("NODATA"), QStringLiteral("Negatywne"), 70, true),
                         ui::GridColumn::of(QStringLiteral("WersjaSl"), QStringLiteral("Wersja"), 90, true),
                         ui::GridColumn::of(QStringLiteral("StatusSpraw"), QStringLiteral("Stan"), 90, true)});
    DBGrid1->setOptions(ui::GridOption::Titles | ui::GridOption::ColLines | ui::GridOption::RowLines | ui::GridOption::RowSelect |
                        ui::GridOption::AlwaysShowSelection);
    // A double click accepts just as OK does. On an empty list the dialog is accepted too, and
    // WybranyCzast then yields -1.
    DBGrid1->OnDblClick = [this](ui::DataGrid&) { accept(); };
    PilnujSzerokosciTytulow(DBGrid1);

    BtnOK = new QPushButton(QStringLiteral("OK"), this);
    BtnOK->setObjectName(QStringLiteral("BtnOK"));
    BtnOK->setDefault(true);
    BtnAnuluj = new QPushButton(QStringLiteral("Anuluj"), this);
    BtnAnuluj->setObjectName(QStringLiteral("BtnAnuluj"));
    connect(BtnOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(BtnAnuluj, &QPushButton::clicked, this, &QDialog::reject);

    auto* przyciski = new QHBoxLayout;
    przyciski->addStretch(1);
    przyciski->addWidget(BtnOK);
    przyciski->addWidget(BtnAnuluj);
    auto* uklad = new QVBoxLayout(this);
    uklad->addWidget(DBGrid1, 1);
    uklad->addLayout(przyciski);
    resize(620, 260);
}

TfrmWyborSprCzast::~TfrmWyborSprCzast() = default;

bool TfrmWyborSprCzast::Wypelnij(const QString& typ, const QString& rok, const QString& okres, int idQv)
{
    const bool ok = WypelnijListeCzastkowych(*memCzastki, typ, rok, okres, idQv);
    // The cursor goes to the first record, so pressing OK at once picks the top row. The result of
    // the reading is passed on unchanged either way.
    if (memCzastki->Active() && !memCzastki->IsEmpty())
        memCzastki->First();
    return ok;
}

int TfrmWyborSprCzast::WybranyCzast() const
{
    if (!memCzastki->Active() || memCzastki->IsEmpty())
        return -1;
    return memCzastki->FieldByName(QStringLiteral("CZAST")).AsInteger();
}

int WybierzSprCzast(const QString& typ, const QString& rok, const QString& okres, int idQv)
{
    TfrmWyborSprCzast okno;
    {
        // The inner scope destroys kursor before exec(), so the cursor guard covers the loading of
        // the list and not the time the user spends choosing.
        TZapiszKursor kursor;
        kursor.UstawKlepsydre();
        okno.Wypelnij(typ, rok, okres, idQv);
    }
    return okno.exec() == QDialog::Accepted ? okno.WybranyCzast() : -1;
}
