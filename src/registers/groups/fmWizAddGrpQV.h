#pragma once
// The group wizard "Grupa jednostek": a new group (mode 0), the group's data (1) or its members
// only (2). Members are edited in the module's working list and written for the current period
// when the wizard finishes.

#include "platform/ui/Dialog.h"
#include <QVariant>

class QCheckBox;
class QDateEdit;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTableView;
class TWizardNotebook;
class TdtmZarzGrpQV;
namespace db {
class DataSetModel;
}

class TfrmWizAddGrpQV : public ui::Dialog {
    Q_OBJECT
public:
    enum Tryb { NowaGrupa = 0, DaneGrupy = 1, Czlonkowie = 2 };

    TfrmWizAddGrpQV(TdtmZarzGrpQV* modul, int tryb, QWidget* parent = nullptr);
    ~TfrmWizAddGrpQV() override;

    // False when the wizard must not open (its message shown).
    bool Przygotuj();

    TWizardNotebook* Notatnik() const { return m_notatnik; }
    QPushButton* btnNext() const { return m_btnNext; }
    QPushButton* btnBack() const { return m_btnBack; }
    QPushButton* btnAnuluj() const { return m_btnAnuluj; }
    QLineEdit* eId() const { return m_id; }
    QLineEdit* eNazwa() const { return m_nazwa; }
    QDateEdit* eOd() const { return m_od; }
    QDateEdit* eDo() const { return m_do; }
    QCheckBox* chkRobocza() const { return m_robocza; }
    QPushButton* btnDodaj() const { return m_dodaj; }
    QPushButton* btnUsun() const { return m_usun; }
    QPushButton* btnPoprzedni() const { return m_poprzedni; }
    QTableView* Dostepne() const { return m_dostepne; }
    QTableView* Dodane() const { return m_dodaneLista; }
    int Grupa() const { return m_grupa; }

    // The identifier edit was left: a changed identifier must be a free group identifier.
    void IdentyfikatorOpuszczony();
    void reject() override;

private:
    void ZapiszWpis(const QVariantMap& dodatkowe = {});
    bool SprawdzStrone1();
    int WybranyWiersz(QTableView* widok) const;

    TdtmZarzGrpQV* m_modul;
    int m_tryb;
    int m_grupa = 0;
    QVariant m_idVek;
    QString m_idPrzy;  // the identifier when its edit was entered
    bool m_zakonczono = false;
    TWizardNotebook* m_notatnik = nullptr;
    QPushButton *m_btnNext = nullptr, *m_btnBack = nullptr, *m_btnAnuluj = nullptr;
    QLineEdit *m_id = nullptr, *m_nazwa = nullptr, *m_regon = nullptr, *m_regon2 = nullptr, *m_procent = nullptr;
    QPlainTextEdit* m_uwagi = nullptr;
    QDateEdit *m_od = nullptr, *m_do = nullptr;
    QCheckBox* m_robocza = nullptr;
    QTableView *m_dostepne = nullptr, *m_dodaneLista = nullptr;
    db::DataSetModel *m_modelDostepne = nullptr, *m_modelDodane = nullptr;
    QPushButton *m_dodaj = nullptr, *m_usun = nullptr, *m_poprzedni = nullptr;
};

// The wizard in its mode over the group module; true when it finished.
bool OtworzGrupe(int tryb);
