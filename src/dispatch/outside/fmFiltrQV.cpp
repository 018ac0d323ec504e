/*
 * Lets the user pick units by double click and returns them as a comma-separated list of ID_QV
 * numbers. OtworzFiltrQV copies the main unit list, keeps the units the user has rights to and
 * hands them to the dialog's table model. The model remembers picks as row numbers, so its unit
 * list must not change while the dialog is open. After the modal loop Wynik turns the picks into
 * text, or into an empty string unless OK was pressed.
 */
#include "fmFiltrQV.h"

#include "core/data/ListyJednostek.h"
#include "core/data/dmMainQV.h"
#include "core/users/Uprawnienia.h"

#include "platform/db/datasets/DataSet.h"
#include "platform/db/datasets/MemTable.h"
#include "platform/db/datasets/SqlQuery.h"

#include <QApplication>
#include <QBrush>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

#include <memory>

// Keeps the order of the source rows. A closed data set gives an empty list, so the picker opens
// without rows.
QList<JednostkaFiltruQV> JednostkiFiltruQV(db::DataSet& qvObs)
{
    QList<JednostkaFiltruQV> jednostki;
    if (!qvObs.Active())
        return jednostki;
    // A copy, so walking the rows never moves the main window's cursor.
    db::MemTable kopia;
    kopia.LoadFromDataSet(qvObs);
    for (kopia.First(); !kopia.Eof(); kopia.Next()) {
        const int id = kopia.FieldByName(QStringLiteral("ID_QV")).AsInteger();
        if (HasUnitRight(id))
            jednostki.append({kopia.FieldByName(QStringLiteral("NAZWA")).AsString(), id});
    }
    return jednostki;
}

TModelFiltrQV::TModelFiltrQV(QList<JednostkaFiltruQV> jednostki, QObject* parent)
    : QAbstractTableModel(parent), m_jednostki(std::move(jednostki))
{
}

int TModelFiltrQV::rowCount(const QModelIndex& parent) const
{
    // A table has no child rows, so a valid parent must give 0.
    return parent.isValid() ? 0 : int(m_jednostki.size());
}

int TModelFiltrQV::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : 2;
}

QVariant TModelFiltrQV::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= m_jednostki.size())
        return {};
    const JednostkaFiltruQV& j = m_jednostki.at(index.row());
    if (role == Qt::DisplayRole)
        return index.column() == 0 ? QVariant(j.Nazwa) : QVariant(j.IdQV);
    // Green marks a picked row; this is separate from the grid's own selection, which has no
    // effect on the result.
    if (role == Qt::BackgroundRole && m_wybrane.contains(index.row()))
        return QBrush(QColor(0x00, 0xFF, 0x00));
    return {};
}

QVariant TModelFiltrQV::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return {};
    return section == 0 ? QStringLiteral("NAZWA") : QStringLiteral("ID_QV");
}

// A second double click undoes the first: removeOne fails only when the row was not picked, and
// then it is added.
void TModelFiltrQV::Przelacz(int wiersz)
{
    if (wiersz < 0 || wiersz >= m_jednostki.size())
        return;
    if (!m_wybrane.removeOne(wiersz))
        m_wybrane.append(wiersz);
    emit dataChanged(index(wiersz, 0), index(wiersz, 1), {Qt::BackgroundRole});
}

// Numbers come in the order of picking, not of the rows: picking unit 7 and then 3 gives "7,3",
// and picking 7 again leaves "3".
QString TModelFiltrQV::Wybrane() const
{
    QStringList ids;
    for (int w : m_wybrane)
        ids << QString::number(m_jednostki.at(w).IdQV);
    return ids.join(QLatin1Char(','));
}

TfrmFiltrQV::TfrmFiltrQV(QList<JednostkaFiltruQV> jednostki, QWidget* parent)
    : ui::Dialog(parent), m_model(new TModelFiltrQV(std::move(jednostki), this)), m_grid(new QTableView(this)),
      m_ok(new QPushButton(QStringLiteral("OK"), this)), m_anuluj(new QPushButton(QStringLiteral("Anuluj"), this))
{
    setObjectName(QStringLiteral("frmFiltrQV"));
    m_grid->setModel(m_model);
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
    m_grid->setColumnWidth(0, 340);
    m_grid->verticalHeader()->hide();
    connect(m_grid, &QTableView::doubleClicked, this, [this](const QModelIndex& i) { m_model->Przelacz(i.row()); });
    connect(m_ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_anuluj, &QPushButton::clicked, this, &QDialog::reject);

    auto* przyciski = new QHBoxLayout;
    przyciski->addStretch();
    przyciski->addWidget(m_ok);
    przyciski->addWidget(m_anuluj);
    auto* uklad = new QVBoxLayout(this);
    uklad->addWidget(m_grid);
    uklad->addLayout(przyciski);
    resize(460, 400);
}

QString TfrmFiltrQV::Wynik() const
{
    return result() == QDialog::Accepted ? m_model->Wybrane() : QString();
}

QString OtworzFiltrQV(QWidget* parent)
{
    std::unique_ptr<TfrmFiltrQV> okno;
    // Override cursors are stacked, so this one must be restored exactly once on either path, and
    // before exec, or the wait cursor would stay over the dialog.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    try {
        QList<JednostkaFiltruQV> jednostki;
        if (dtmMainQV && dtmMainQV->Listy())
            jednostki = JednostkiFiltruQV(*dtmMainQV->Listy()->rxqrQVObs());
        okno = std::make_unique<TfrmFiltrQV>(std::move(jednostki), parent);
    } catch (...) {
        QApplication::restoreOverrideCursor();
        throw;
    }
    QApplication::restoreOverrideCursor();
    okno->exec();
    return okno->Wynik();
}
