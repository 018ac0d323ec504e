#pragma once
// The wizard "Edycja danych grupy paragrafów" of a user group: a new group (mode 0) or the current
// group (mode 3). Members are gathered in the module's working list and written when the group is
// saved; a new group's row is posted when the wizard shows, so that it has its identifier, and is
// deleted again when the wizard is cancelled.

#include "platform/ui/Dialog.h"

class QComboBox;
class QPlainTextEdit;
class QPushButton;
class TdtmKlasyFb;
namespace db {
class DataSet;
class DataSource;
} // namespace db
namespace ui {
class DataGrid;
class FieldLineEdit;
class FieldMemo;
} // namespace ui

class TfrmWizGrpPar : public ui::Dialog {
    Q_OBJECT
public:
    enum Tryb { NowaGrupa = 0, ZmianaGrupy = 3 };

    TfrmWizGrpPar(TdtmKlasyFb* modul, int tryb, QWidget* parent = nullptr);
    ~TfrmWizGrpPar() override;

    // What happens on showing: the group row ready for editing and both lists loaded. Runs once.
    void Przygotuj();

    int Tryb() const { return m_tryb; }
    ui::FieldLineEdit* eNazwa() const { return m_nazwa; }
    QComboBox* cbRodzaj() const { return m_rodzaj; }
    ui::DataGrid* Dostepne() const { return m_dostepne; }
    ui::DataGrid* Dodane() const { return m_dodane; }
    QPlainTextEdit* PelnaNazwa() const { return m_pelnaNazwa; }
    QPlainTextEdit* UwagiParagrafu() const { return m_uwagiPar; }
    ui::FieldMemo* UwagiGrupy() const { return m_uwagiGrupy; }
    QPushButton* btnDodaj() const { return m_dodaj; }
    QPushButton* btnUsun() const { return m_usun; }
    QPushButton* btnZapisz() const { return m_zapisz; }
    QPushButton* btnAnuluj() const { return m_anuluj; }

    void DodajParagraf();
    void UsunParagraf();
    void Zapisz();
    void RodzajZmieniony();
    void reject() override;

protected:
    void showEvent(QShowEvent* zdarzenie) override;

private:
    void WejscieDoSiatki(bool gorna);
    void PokazParagraf();
    void ZapiszGrupe();
    QString WybranyTyp() const;

    TdtmKlasyFb* m_modul;
    int m_tryb;
    QVariant m_idGrupy;
    bool m_przygotowany = false;
    bool m_zakonczony = false;
    db::DataSet* m_ostatnia = nullptr;   // the list whose row the two memos show
    db::DataSource* m_zrodloGrupy = nullptr;
    db::DataSource* m_zrodloDostepnych = nullptr;
    db::DataSource* m_zrodloDodanych = nullptr;
    ui::FieldLineEdit* m_nazwa = nullptr;
    QComboBox* m_rodzaj = nullptr;
    ui::DataGrid* m_dostepne = nullptr;
    ui::DataGrid* m_dodane = nullptr;
    QPlainTextEdit* m_pelnaNazwa = nullptr;
    QPlainTextEdit* m_uwagiPar = nullptr;
    ui::FieldMemo* m_uwagiGrupy = nullptr;
    QPushButton *m_dodaj = nullptr, *m_usun = nullptr, *m_zapisz = nullptr, *m_anuluj = nullptr;
};

// Makes the wizard in its mode over the module, shows it modally and frees it; true when saved.
bool OtworzWizGrpPar(int tryb, TdtmKlasyFb* modul, QWidget* parent = nullptr);
