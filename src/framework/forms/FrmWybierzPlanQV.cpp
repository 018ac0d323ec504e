/*
 * Lets the user pick one row of the report module's list, with the list's own current record as
 * the result. WybierzSprawozdanieDoEdycji switches on the computed names, runs the dialog and
 * switches them off again. The dialog shows one of two grids by report type, and PodlaczSiatke
 * puts the list behind it through KolumnyWykazu, which hides and titles columns. Moving in the
 * grid moves the list's record at once, so cancelling does not bring back the earlier one.
 */
#include "framework/forms/FrmWybierzPlanQV.h"

#include "framework/store/dmSprawQV.h"
#include "framework/forms/uInpWspolneQV.h"

#include "core/services/TypySprawozdan.h"

#include "platform/db/datasets/DataSet.h"
#include "platform/db/forms/DataSetModel.h"
#include "platform/db/datasets/SqlQuery.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QPushButton>
#include <QSortFilterProxyModel>
#include <QTableView>
#include <QVBoxLayout>

namespace {

// The chosen fields of the list, in the given order, under their titles.
class KolumnyWykazu : public QSortFilterProxyModel {
public:
    KolumnyWykazu(const QList<QPair<QString, QString>>& kolumny, QObject* rodzic) : QSortFilterProxyModel(rodzic), m_kolumny(kolumny) {}

    // Sections count the accepted columns in source order, not in the order of m_kolumny. With
    // source fields VAL1, X and DZIAL, where DZIAL and VAL1 are chosen, section 0 is "Symbol" and
    // section 1 is "Dział", since X gives -1 and is not counted.
    QVariant headerData(int sekcja, Qt::Orientation orientacja, int rola) const override
    {
        if (orientacja == Qt::Horizontal && rola == Qt::DisplayRole) {
            // Found by position, so that an empty list shows its titles too.
            int widoczne = -1;
            for (int c = 0; c < sourceModel()->columnCount(); ++c) {
                const int k = Pozycja(c);
                if (k >= 0 && ++widoczne == sekcja)
                    return m_kolumny[k].second;
            }
        }
        return QSortFilterProxyModel::headerData(sekcja, orientacja, rola);
    }

protected:
    bool filterAcceptsColumn(int kolumna, const QModelIndex&) const override { return Pozycja(kolumna) >= 0; }

private:
    // The place among the chosen columns of a column of the list, -1 when it is not chosen.
    int Pozycja(int kolumnaZrodla) const
    {
        // The cast is unchecked, so the source must be a db::DataSetModel, as PodlaczSiatke sets
        // it.
        auto* model = static_cast<db::DataSetModel*>(sourceModel());
        const int pole = model->fieldIndexOfColumn(kolumnaZrodla);
        if (!model->dataSet() || pole < 0)
            return -1;
        const QString nazwa = model->dataSet()->Fields(pole).FieldName();
        // Field names are matched without regard to case; a chosen name the list lacks simply
        // gives no column.
        for (int i = 0; i < m_kolumny.size(); ++i)
            if (m_kolumny[i].first.compare(nazwa, Qt::CaseInsensitive) == 0)
                return i;
        return -1;
    }

    QList<QPair<QString, QString>> m_kolumny;
};

} // namespace

TfrmWybierzPlanQV::TfrmWybierzPlanQV(db::DataSet* wykaz, const QString& typ, QWidget* parent) : ui::Dialog(parent)
{
    setObjectName(QStringLiteral("frmWybierzPlanQV"));
    setWindowTitle(QStringLiteral("Wybierz sprawozdanie do edycji"));
    DBGridRb3x = new QTableView(this);
    DBGridRb3x->setObjectName(QStringLiteral("DBGridRb3x"));
    DBGridNazwa = new QTableView(this);
    DBGridNazwa->setObjectName(QStringLiteral("DBGridNazwa"));
    BtnOk = new QPushButton(QStringLiteral("Ok"), this);
    BtnOk->setObjectName(QStringLiteral("BtnOk"));
    BtnOk->setDefault(true);
    BtnAnuluj = new QPushButton(QStringLiteral("Anuluj"), this);
    BtnAnuluj->setObjectName(QStringLiteral("BtnAnuluj"));
    connect(BtnOk, &QPushButton::clicked, this, &QDialog::accept);
    connect(BtnAnuluj, &QPushButton::clicked, this, &QDialog::reject);

    auto* uklad = new QVBoxLayout(this);
    uklad->addWidget(DBGridRb3x);
    uklad->addWidget(DBGridNazwa);
    auto* przyciski = new QHBoxLayout;
    przyciski->addStretch();
    przyciski->addWidget(BtnOk);
    przyciski->addWidget(BtnAnuluj);
    uklad->addLayout(przyciski);

    // RB50 and RBZZ are excluded by name, so they get the name grid along with the types CzyRB
    // refuses.
    const bool siatkaRb3x = CzyRB(typ) && typ != QLatin1String("RB50") && typ != QLatin1String("RBZZ");
    const bool rodzaj = siatkaRb3x && CzyRB30do32(typ);
    DBGridRb3x->setVisible(siatkaRb3x);
    DBGridNazwa->setVisible(!siatkaRb3x);
    if (siatkaRb3x) {
        QList<QPair<QString, QString>> kolumny{{QStringLiteral("DZIAL"), QStringLiteral("Dział")},
                                               {QStringLiteral("ROZDZIAL"), QStringLiteral("Rozdział")},
                                               {QStringLiteral("VAL1"), QStringLiteral("Symbol")}};
        if (rodzaj)
            kolumny.append({QStringLiteral("VAL2"), QStringLiteral("Rodzaj")});
        PodlaczSiatke(DBGridRb3x, wykaz, kolumny);
    } else {
        PodlaczSiatke(DBGridNazwa, wykaz,
                      {{QStringLiteral("CZBNazwa"),
                        CzyDlugPubliczny(typ) ? QStringLiteral("Grupa jednostek") : QStringLiteral("Nazwa części budżetu")}});
    }
    resize(rodzaj ? 485 : 434, 300);
}

void TfrmWybierzPlanQV::PodlaczSiatke(QTableView* siatka, db::DataSet* wykaz, const QList<QPair<QString, QString>>& kolumny)
{
    siatka->setSelectionBehavior(QAbstractItemView::SelectRows);
    siatka->setSelectionMode(QAbstractItemView::SingleSelection);
    siatka->setEditTriggers(QAbstractItemView::NoEditTriggers);
    siatka->horizontalHeader()->setStretchLastSection(true);
    siatka->verticalHeader()->hide();
    if (!wykaz)
        return;
    auto* model = new KolumnyWykazu(kolumny, siatka);
    model->setSourceModel(new db::DataSetModel(wykaz, model));
    siatka->setModel(model);
    // The columns stand in the order given, whatever the list's field order.
    QHeaderView* naglowek = siatka->horizontalHeader();
    for (int i = 0; i < kolumny.size(); ++i)
        for (int s = 0; s < model->columnCount(); ++s)
            if (model->headerData(s, Qt::Horizontal, Qt::DisplayRole).toString() == kolumny[i].second) {
                // Logical section s may have been shifted by an earlier move, so its present
                // visual place is asked for. With source order VAL1, DZIAL and wanted order DZIAL,
                // VAL1, i = 0 moves section 1 from place 1 to 0, which puts section 0 at place 1,
                // where i = 1 leaves it. Titles must differ, as they identify the column.
                naglowek->moveSection(naglowek->visualIndex(s), i);
                break;
            }
    // The row the list stands on is the one selected at first.
    if (wykaz->Active() && wykaz->RecNo() > 0)
        siatka->selectRow(wykaz->RecNo() - 1);
    // Connected after the first selection, so that selecting does not write back to the list. The
    // proxy filters columns alone, so grid row r is record r + 1; the comparison spares a move to
    // the record already current.
    connect(siatka->selectionModel(), &QItemSelectionModel::currentRowChanged, siatka, [wykaz](const QModelIndex& i) {
        if (i.isValid() && wykaz->Active() && wykaz->RecNo() != i.row() + 1)
            wykaz->SetRecNo(i.row() + 1);
    });
}

// False means cancelled or no module. The dialog lives inside the try block, so it is destroyed
// before the names are switched off, both on the normal path and when an exception passes through.
bool WybierzSprawozdanieDoEdycji(const QString& TYPSPR)
{
    TdtmSprawQV* modul = dtmSprawAkt;
    if (!modul)
        return false;
    // The names of budget parts and unit groups are computed only while the dialog is open.
    modul->WlaczNazwyCzesci();
    bool wybrano = false;
    try {
        TfrmWybierzPlanQV okno(modul->rxqrQVSprawPlan, TYPSPR);
        wybrano = okno.exec() == QDialog::Accepted;
    } catch (...) {
        modul->WylaczNazwyCzesci();
        throw;
    }
    modul->WylaczNazwyCzesci();
    return wybrano;
}
