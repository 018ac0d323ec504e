/*
 * Turns a table view into a read-only list of one field of a data set, with the selected row and
 * the data set's current record kept together. A proxy model hides the other columns and supplies
 * the title, and the grid's width is fitted again when the rows change. Selecting a row moves the
 * data set; the opposite direction is left to the caller.
 */
#include "framework/verification/SiatkaJednegoPola.h"

#include "platform/db/forms/DataSetModel.h"
#include "platform/db/datasets/DataSet.h"

#include <QHeaderView>
#include <QItemSelectionModel>
#include <QScrollBar>
#include <QSortFilterProxyModel>
#include <QStyle>
#include <QTableView>

#include <algorithm>

namespace {

class ModelJednegoPola : public QSortFilterProxyModel {
public:
    ModelJednegoPola(const QString& pole, const QString& tytul, QObject* rodzic)
        : QSortFilterProxyModel(rodzic), m_pole(pole), m_tytul(tytul)
    {
    }

    // The title is returned for any horizontal section, which is enough because the filter leaves
    // a single field's column.
    QVariant headerData(int sekcja, Qt::Orientation orientacja, int rola) const override
    {
        if (orientacja == Qt::Horizontal && rola == Qt::DisplayRole)
            return m_tytul;
        return QSortFilterProxyModel::headerData(sekcja, orientacja, rola);
    }

protected:
    bool filterAcceptsColumn(int kolumna, const QModelIndex&) const override
    {
        // The cast holds because PodlaczSiatkeJednegoPola gives this proxy a DataSetModel as its
        // source. A column without a field has a negative index and is rejected before the field
        // is read.
        auto* model = static_cast<db::DataSetModel*>(sourceModel());
        const int pole = model->fieldIndexOfColumn(kolumna);
        return model->dataSet() && pole >= 0 && model->dataSet()->Fields(pole).FieldName().compare(m_pole, Qt::CaseInsensitive) == 0;
    }

private:
    QString m_pole;
    QString m_tytul;
};

// The grid as wide as its column's title and widest text need, with room for the frame and a
// vertical scroll bar; never narrower than that, whatever the window gives the controls beside it.
void DopasujSzerokosc(QTableView* siatka)
{
    if (!siatka->model() || siatka->model()->columnCount() == 0)
        return;
    // QTableView makes sizeHintForColumn protected, while the base class has it public, hence the
    // call through the base pointer.
    const QAbstractItemView* widok = siatka;
    const int kolumna = std::max(widok->sizeHintForColumn(0), siatka->horizontalHeader()->sectionSizeHint(0));
    // For a column of 150, a frame of 1 and a scroll bar of 17 the width is 150 + 2 + 17 = 169.
    const int szerokosc = kolumna + 2 * siatka->frameWidth() +
                          siatka->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, siatka->verticalScrollBar());
    siatka->setMinimumWidth(szerokosc);
    // A caller's limit gives way when it is too small: with a maximum of 220 and a need of 260
    // both limits become 260.
    if (siatka->maximumWidth() < szerokosc)
        siatka->setMaximumWidth(szerokosc);
}

} // namespace

void PodlaczSiatkeJednegoPola(QTableView* siatka, db::DataSet* zbior, const QString& pole, const QString& tytul)
{
    siatka->setSelectionBehavior(QAbstractItemView::SelectRows);
    siatka->setSelectionMode(QAbstractItemView::SingleSelection);
    siatka->setEditTriggers(QAbstractItemView::NoEditTriggers);
    siatka->horizontalHeader()->setStretchLastSection(true);
    siatka->verticalHeader()->hide();
    if (!zbior)
        return;
    // The grid owns the proxy and the proxy owns the source model, so both go with the grid. The
    // data set is not owned and must outlive the grid.
    auto* model = new ModelJednegoPola(pole, tytul, siatka);
    model->setSourceModel(new db::DataSetModel(zbior, model));
    siatka->setModel(model);
    // Fitted again whenever the rows change: the texts are known only once the data set is open.
    const auto dopasuj = [siatka] { DopasujSzerokosc(siatka); };
    DopasujSzerokosc(siatka);
    QObject::connect(model, &QAbstractItemModel::modelReset, siatka, dopasuj);
    QObject::connect(model, &QAbstractItemModel::layoutChanged, siatka, dopasuj);
    QObject::connect(model, &QAbstractItemModel::rowsInserted, siatka, dopasuj);
    QObject::connect(model, &QAbstractItemModel::dataChanged, siatka, dopasuj);
    // Connected after setModel, which gives the view a new selection model. Row 0 is record 1, and
    // the comparison skips a move to the record already current.
    QObject::connect(siatka->selectionModel(), &QItemSelectionModel::currentRowChanged, siatka, [zbior](const QModelIndex& i) {
        if (i.isValid() && zbior->Active() && zbior->RecNo() != i.row() + 1)
            zbior->SetRecNo(i.row() + 1);
    });
}
