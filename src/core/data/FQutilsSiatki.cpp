/*
 * Reads what a grid shows through its model: which column holds a field, and the field's values
 * over the selected rows joined into one text. ModelZbioru is the common gate, giving nullptr for
 * a missing grid or one whose model is not a db::DataSetModel. Multiselect2string reads the rows
 * by number instead of moving the data set, and MultiselectDoEdit puts its unquoted result in an
 * edit box.
 */
#include "core/data/FQutilsSiatki.h"

#include "core/errors/ZglosBlad.h"
#include "platform/db/datasets/DataSet.h"
#include "platform/db/forms/DataSetModel.h"
#include "platform/db/values/Values.h"

#include <QItemSelectionModel>
#include <QLineEdit>
#include <QTableView>

namespace {

const db::DataSetModel* ModelZbioru(const QTableView* grid)
{
    return grid ? qobject_cast<const db::DataSetModel*>(grid->model()) : nullptr;
}

// The selected rows in the order they were selected, each once.
QList<int> ZaznaczoneWiersze(const QTableView* grid)
{
    QList<int> wiersze;
    // The selection lists cells, so a row selected across 5 columns appears 5 times; only its
    // first occurrence is kept. The grid must not be null here, which the caller ensures through
    // ModelZbioru.
    if (const QItemSelectionModel* zaznaczenie = grid->selectionModel())
        for (const QModelIndex& indeks : zaznaczenie->selectedIndexes())
            if (!wiersze.contains(indeks.row()))
                wiersze.append(indeks.row());
    return wiersze;
}

QString Zacytowany(const QString& tekst)
{
    // Doubling embedded quotes keeps the literal in one piece: it's becomes 'it''s'.
    return u'\'' + QString(tekst).replace(u'\'', QStringLiteral("''")) + u'\'';
}

} // namespace

int GetFieldCol(const QTableView* grid, const QString& pole)
{
    try {
        const db::DataSetModel* model = ModelZbioru(grid);
        if (!model || !model->dataSet())
            return -1;
        for (int kolumna = 0; kolumna < model->columnCount(); ++kolumna) {
            // A column can have no field behind it; the negative index is tested before it is used
            // on the data set.
            const int indeks = model->fieldIndexOfColumn(kolumna);
            if (indeks >= 0 && model->dataSet()->Fields(indeks).FieldName().compare(pole, Qt::CaseInsensitive) == 0)
                return kolumna;
        }
    } catch (...) {
        ZglosWyjatek(QStringLiteral("GetFieldCol"));
    }
    return -1;
}

QString Multiselect2string(const QTableView* grid, const QString& pole, bool tylkoZaznaczone, int cudzyslow)
{
    try {
        const db::DataSetModel* model = ModelZbioru(grid);
        if (!model || !model->dataSet())
            throw db::Error(QStringLiteral("The grid shows no data set"));
        // Values are read by row, so the data set keeps its position and its scroll handlers stay quiet.
        const db::DataSet& zbior = *model->dataSet();
        const db::Field& poleZbioru = zbior.FieldByName(pole);
        const bool cytuj = cudzyslow == CudzyslowZawsze
                           || (cudzyslow != CudzyslowNigdy && poleZbioru.DataType() == db::FieldType::String);
        const auto tekst = [&](const QString& wartosc) { return cytuj ? Zacytowany(wartosc) : wartosc; };

        const QList<int> wiersze = ZaznaczoneWiersze(grid);
        // The current record stands in only when the caller allows it. With tylkoZaznaczone true
        // and no selection, the join below gives an empty text.
        if (!tylkoZaznaczone && wiersze.isEmpty())
            return tekst(poleZbioru.AsString());
        QStringList wartosci;
        for (int wiersz : wiersze)
            wartosci << tekst(db::values::asString(zbior.valueAt(wiersz, poleZbioru.Index()), poleZbioru.DataType()));
        return wartosci.join(QStringLiteral(", "));
    } catch (...) {
        ZglosBlad(QStringLiteral("Multiselect2string"), QStringLiteral("Błąd w trakcie tworzenia parametrów wydruku."),
                  false, QString(), false);
        return {};
    }
}

void MultiselectDoEdit(QObject* sender, QLineEdit* edycja, const QString& pole)
{
    const auto* grid = qobject_cast<const QTableView*>(sender);
    // A sender that is not a table view becomes nullptr in the cast, and ModelZbioru refuses that
    // too. The edit box then keeps its text.
    if (!ModelZbioru(grid) || !edycja)
        return;
    edycja->setText(Multiselect2string(grid, pole, false, CudzyslowNigdy));
}
