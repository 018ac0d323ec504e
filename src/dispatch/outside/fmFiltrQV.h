#pragma once
// The unit picker of the outside-systems export: the main window's units of the period that the
// signed-in user may work on; a double click chooses a unit or drops it again, and OK hands back
// the chosen identifiers in the order of choosing.

#include <QAbstractTableModel>
#include "platform/ui/Dialog.h"
#include <QList>
#include <QString>

class QPushButton;
class QTableView;

namespace db {
class DataSet;
}

struct JednostkaFiltruQV {
    QString Nazwa;
    int IdQV = 0;
};

// The rows (NAZWA, ID_QV) of a unit list the signed-in user has the unit right to; the list keeps
// its position, so the main window's current unit does not change.
QList<JednostkaFiltruQV> JednostkiFiltruQV(db::DataSet& qvObs);

// Columns NAZWA and ID_QV; chosen rows have a lime background.
class TModelFiltrQV : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit TModelFiltrQV(QList<JednostkaFiltruQV> jednostki, QObject* parent = nullptr);
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    void Przelacz(int wiersz);
    // The chosen ID_QV in the order of choosing, joined with ",".
    QString Wybrane() const;

private:
    QList<JednostkaFiltruQV> m_jednostki;
    QList<int> m_wybrane; // row numbers, in the order chosen
};

class TfrmFiltrQV : public ui::Dialog {
    Q_OBJECT
public:
    explicit TfrmFiltrQV(QList<JednostkaFiltruQV> jednostki, QWidget* parent = nullptr);

    QTableView* grid() const { return m_grid; }
    TModelFiltrQV* model() const { return m_model; }
    QPushButton* btnOK() const { return m_ok; }
    QPushButton* btnAnuluj() const { return m_anuluj; }

    // After exec(): the chosen list on OK, empty on Cancel.
    QString Wynik() const;

private:
    TModelFiltrQV* m_model;
    QTableView* m_grid;
    QPushButton* m_ok;
    QPushButton* m_anuluj;
};

// Shows the picker over dtmMainQV's unit list of the period; "" when cancelled.
QString OtworzFiltrQV(QWidget* parent = nullptr);
