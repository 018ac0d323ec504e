#pragma once
// The new-period wizard "Otwarcie nowego okresu sprawozdawczego": the clerk picks a year and a
// quarter or month, confirms, and the period is opened with its lists and becomes the current one.

#include "platform/ui/Dialog.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;
class TWizardNotebook;
namespace db {
class Connection;
class DataSetModel;
class SqlQuery;
} // namespace db

// The 16 items of the period list, in order: four quarters, then the twelve months.
const QStringList& PozycjeOkresow();
// The quarter ("1"-"4") and month marker (0, -200, -100, -50) of an item.
void OkresPozycji(int pozycja, QString* kwartal, int* okres2);
// The item and the full year the wizard suggests after the last opened period (key order Rok, Okres,
// Okres2); with none opened, the period that ended last before today (Dzisiaj).
void ProponowanyOkres(db::Connection* baza, int* rok, int* pozycja);

class TfrmNowyOkres : public ui::Dialog {
    Q_OBJECT
public:
    TfrmNowyOkres(db::Connection* baza, bool bezPlanow, QWidget* parent = nullptr);
    ~TfrmNowyOkres() override;

    TWizardNotebook* Notatnik() const { return m_notatnik; }
    QLineEdit* eRok() const { return m_rok; }
    QComboBox* cOkres() const { return m_okres; }
    QCheckBox* chkPlanRb() const { return m_planRb; }
    QCheckBox* ChkPrzepiszWykazRb3x() const { return m_przepiszWykaz; }
    QCheckBox* ChkPrzepiszPlan() const { return m_przepiszPlan; }
    QCheckBox* chkOkresAkt() const { return m_okresAkt; }
    QPushButton* btnNext() const { return m_btnNext; }
    QPushButton* btnBack() const { return m_btnBack; }
    QPushButton* btnAnuluj() const { return m_btnAnuluj; }
    QLabel* lblPotwierdzenie(int i) const { return m_potwierdzenie[i]; }
    // True once the period was opened.
    bool Otwarto() const { return m_otwarto; }

private:
    void WyborOkresu();
    void PrzedDalej(int& nowa);
    void PoDalej(bool koniec);
    bool RokPoprawny(QString* rok) const;
    QString OpOtwOkresu(bool* jest) const;

    db::Connection* m_baza;
    TWizardNotebook* m_notatnik = nullptr;
    db::SqlQuery* m_otwarte = nullptr;
    db::DataSetModel* m_model = nullptr;
    QTableView* m_grid = nullptr;
    QLineEdit* m_rok = nullptr;
    QComboBox* m_okres = nullptr;
    QCheckBox* m_planRb = nullptr;
    QCheckBox* m_przepiszWykaz = nullptr;
    QCheckBox* m_przepiszPlan = nullptr;
    QCheckBox* m_okresAkt = nullptr;
    QLabel* m_potwierdzenie[5] = {};
    QPushButton* m_btnNext = nullptr;
    QPushButton* m_btnBack = nullptr;
    QPushButton* m_btnAnuluj = nullptr;
    bool m_otwarto = false;
};

// The wizard, modally; bezPlanow hides "Przepisz plany finansowe …" (the start's first period).
// True when a period was opened.
bool OtworzNowyOkres(bool bezPlanow);
