#include "framework/verification/SiatkaJednegoPola.h"

#include "platform/db/DataSetModel.h"
#include "platform/db/DataSet.h"

#include <QHeaderView>
#include <QItemSelectionModel>
#include <QSortFilterProxyModel>
#include <QTableView>

namespace {

class ModelJednegoPola : public QSortFilterProxyModel {
public:
    ModelJednegoPola(const QString& pole, const QString& tytul, QObject* rodzic)
        : QSortFilterProxyModel(rodzic), m_pole(pole), m_tytul(tytul)
    {
    }

    QVariant headerData(int sekcja, Qt::Orientation orientacja, int rola) const override
    {
        if (orientacja == Qt::Horizontal && rola == Qt::DisplayRole)
            return m_tytul;
        return QSortFilterProxyModel::headerData(sekcja, orientacja, rola);
    }

protected:
    bool filterAcceptsColumn(int kolumna, const QModelIndex&) const override
    {
        auto* model = static_cast<db::DataSetModel*>(sourceModel());
        const int pole = model->fieldIndexOfColumn(kolumna);
        return model->dataSet() && pole >= 0 && model->dataSet()->Fields(pole).FieldName().compare(m_pole, Qt::CaseInsensitive) == 0;
    }

private:
    QString m_pole;
    QString m_tytul;
};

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
    auto* model = new ModelJednegoPola(pole, tytul, siatka);
    model->setSourceModel(new db::DataSetModel(zbior, model));
    siatka->setModel(model);
    QObject::connect(siatka->selectionModel(), &QItemSelectionModel::currentRowChanged, siatka, [zbior](const QModelIndex& i) {
        if (i.isValid() && zbior->Active() && zbior->RecNo() != i.row() + 1)
            zbior->SetRecNo(i.row() + 1);
    });
}
