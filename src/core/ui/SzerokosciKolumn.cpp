/*
 * Measures the shown header sections and widens those too narrow for their titles.
 * PoszerzKolumnyDoTytulow does this once; PilnujSzerokosciTytulow also leaves a guard object on
 * the header, which repeats it on model signals and on header events.
 */
#include "SzerokosciKolumn.h"

#include <QAbstractItemModel>
#include <QEvent>
#include <QHeaderView>
#include <QPointer>
#include <QTableView>

void PoszerzKolumnyDoTytulow(QTableView* siatka)
{
    QHeaderView* naglowek = siatka ? siatka->horizontalHeader() : nullptr;
    if (!naglowek || !siatka->model())
        return;
    for (int k = 0; k < naglowek->count(); ++k) {
        if (naglowek->isSectionHidden(k))
            continue;
        // What the style draws: the title in the header's font with the section's margins.
        const int potrzeba = naglowek->sectionSizeHint(k);
        // With a need of 80, a section of 60 grows to 80 and one of 120 keeps its width.
        if (naglowek->sectionSize(k) < potrzeba)
            naglowek->resizeSection(k, potrzeba);
    }
}

namespace {

class TStrazSzerokosci : public QObject {
public:
    // Being a child of the header, the guard lives exactly as long as the header does.
    explicit TStrazSzerokosci(QTableView* siatka) : QObject(siatka->horizontalHeader()), m_siatka(siatka)
    {
        siatka->horizontalHeader()->installEventFilter(this);
        // The signals are taken from the model set at this moment, so the grid needs its model
        // before the guard is created.
        if (QAbstractItemModel* model = siatka->model()) {
            const auto poszerz = [this] { Poszerz(); };
            connect(model, &QAbstractItemModel::modelReset, this, poszerz);
            connect(model, &QAbstractItemModel::headerDataChanged, this, poszerz);
            connect(model, &QAbstractItemModel::columnsInserted, this, poszerz);
        }
        connect(siatka->horizontalHeader(), &QHeaderView::sectionCountChanged, this, [this] { Poszerz(); });
    }

protected:
    bool eventFilter(QObject* obiekt, QEvent* zdarzenie) override
    {
        switch (zdarzenie->type()) {
        case QEvent::FontChange:
        case QEvent::StyleChange:
        case QEvent::Polish:
        case QEvent::Show:
            Poszerz();
            break;
        default:
            break;
        }
        // The event is only observed; the header still handles it.
        return QObject::eventFilter(obiekt, zdarzenie);
    }

private:
    void Poszerz()
    {
        if (m_siatka)
            PoszerzKolumnyDoTytulow(m_siatka);
    }

    QPointer<QTableView> m_siatka;
};

} // namespace

void PilnujSzerokosciTytulow(QTableView* siatka)
{
    if (!siatka)
        return;
    // No pointer is kept because the header owns the guard. Call this once per grid, since each
    // call adds another guard.
    new TStrazSzerokosci(siatka);
    PoszerzKolumnyDoTytulow(siatka);
}
