/*
 * Lets the user pick one budget part from a modal list and hands its code and key back through two
 * references. WybierzCzescBudzetowa builds the window, has Otworz read the list and place the
 * cursor, and then runs it. Grid and function share one query, so the choice is simply the row
 * that is current when the window closes.
 */
#include "fmWyborCz.h"

#include "core/data/FQutilsZapytania.h"
#include "core/data/dmMainQV.h"
#include "core/errors/ZglosBlad.h"
#include "registers/OknaRejestrow.h"

#include "platform/db/forms/DataSource.h"
#include "platform/db/datasets/SqlQuery.h"
#include "platform/ui/DataGrid.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

TfmWyborCz::TfmWyborCz(QWidget* parent) : ui::Dialog(parent)
{
    setObjectName(QStringLiteral("fmWyborCz"));
    setWindowTitle(QStringLiteral("Wybór części budżetowej"));
    resize(560, 420);
    m_czesci = new db::SqlQuery(dtmMainQV->DB_QV(), this);
    m_czesci->SetName(QStringLiteral("qrCzesci"));
    m_czesci->SetSQL(QStringLiteral("SELECT CZB_ID, CZESCBUDZET, NAZWA FROM S_CZESCIB ORDER BY CZB_ID"));
    m_src = new db::DataSource(m_czesci, this);

    auto* uklad = new QVBoxLayout(this);
    m_lista = new ui::DataGrid(this);
    m_lista->setObjectName(QStringLiteral("dbgCzesci"));
    // Read-only: choosing a part needs no right, correcting the dictionary would.
    m_lista->setOptions(ui::GridOptions(ui::GridOption::Titles) | ui::GridOption::ColLines | ui::GridOption::RowLines |
                        ui::GridOption::RowSelect | ui::GridOption::AlwaysShowSelection);
    m_lista->setDataSource(m_src);
    m_lista->setColumns({ui::GridColumn::of(QStringLiteral("CZB_ID"), QStringLiteral("CZB_ID"), 60, true),
                         ui::GridColumn::of(QStringLiteral("CZESCBUDZET"), QStringLiteral("CZESCBUDZET"), 90, true),
                         ui::GridColumn::of(QStringLiteral("NAZWA"), QStringLiteral("NAZWA"), 360, true)});
    // A double-click ends the dialog like OK; if the list is empty, the IsEmpty check in
    // WybierzCzescBudzetowa still turns that into false.
    m_lista->OnDblClick = [this](ui::DataGrid&) { accept(); };
    uklad->addWidget(m_lista, 1);

    auto* dol = new QHBoxLayout;
    dol->addStretch();
    m_ok = new QPushButton(QStringLiteral("OK"), this);
    m_ok->setDefault(true);
    m_anuluj = new QPushButton(QStringLiteral("Anuluj"), this);
    m_anuluj->setAutoDefault(false);
    dol->addWidget(m_ok);
    dol->addWidget(m_anuluj);
    dol->addStretch();
    uklad->addLayout(dol);
    connect(m_ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_anuluj, &QPushButton::clicked, this, &QDialog::reject);
}

TfmWyborCz::~TfmWyborCz() = default;

bool TfmWyborCz::Otworz(int czbId)
{
    if (!OtworzDataSet(m_czesci))
        return false;
    m_czesci->SetReadOnly(true);
    // With keys 1, 2 and 5, a czbId of 2 lands on the second row, while 3 is not found and falls
    // back to 1, the lowest key by the ORDER BY.
    if (!m_czesci->Locate(QStringLiteral("CZB_ID"), czbId))
        m_czesci->First();
    return true;
}

bool WybierzCzescBudzetowa(int& czbId, QString& czesc)
{
    try {
        // Declared outside the inner block because the window must outlive klepsydra, which lasts
        // only while the window is built and the list read and is gone before exec.
        std::unique_ptr<TfmWyborCz> okno;
        {
            KlepsydraRejestrow klepsydra;
            okno = std::make_unique<TfmWyborCz>(QApplication::activeWindow());
            if (!okno->Otworz(czbId))
                return false;
        }
        // OK on an empty list counts as no choice, since there is no current row to read.
        if (okno->exec() != QDialog::Accepted || okno->qrCzesci()->IsEmpty())
            return false;
        czesc = okno->qrCzesci()->FieldByName(QStringLiteral("CZESCBUDZET")).AsString().trimmed();
        czbId = okno->qrCzesci()->FieldByName(QStringLiteral("CZB_ID")).AsInteger();
        return true;
    } catch (...) {
        // An exception from building, opening or reading ends here and gives the caller the same
        // answer as Cancel.
        ZglosWyjatek(QStringLiteral("fmWyborCz.WybierzCzescBudzetowa"));
        return false;
    }
}
