#pragma once
// "Dane jednostki organizacyjnej": the register details of the current unit, read-only, with the
// voivodeship and district of the supervising local-government unit of the period.

#include "platform/ui/Dialog.h"
#include <QMap>
#include <QPointer>

class QLineEdit;

namespace db {
class DataSet;
class DataSource;
} // namespace db

class TfrmDaneVEKQV : public ui::Dialog {
    Q_OBJECT
public:
    // dane: the unit's details (rxqrQVDopAkt); zrodloJst: the row of the supervising unit
    // (its WOJEWODZTWO and POWIAT).
    TfrmDaneVEKQV(db::DataSet* dane, db::DataSource* zrodloJst, QWidget* parent = nullptr);
    ~TfrmDaneVEKQV() override;

    // The edit showing a column ("URZAD", "WK", "WOJEWODZTWO" ...), or nullptr.
    QLineEdit* Pole(const QString& kolumna) const;
    // Reads both sources' current rows again (done when shown).
    void Wypelnij();

protected:
    void showEvent(QShowEvent* event) override;

private:
    QLineEdit* DodajPole(const QString& kolumna, int szerokosc = -1);

    QPointer<db::DataSet> m_dane;
    QPointer<db::DataSource> m_zrodloJst;
    QMap<QString, QLineEdit*> m_pola;
};
