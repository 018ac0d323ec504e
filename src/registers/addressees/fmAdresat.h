#pragma once
// The addressee chooser "Wybierz adresata sprawozdania: ": the dictionary ADRESAT, which the window
// lets the user extend and correct, and, while a report module prints signatories, the report's two
// signatories and whether they are printed.

#include "platform/ui/Dialog.h"

// Makes this chooser the one UstalAdresata shows (core/services/WyborAdresata.h).
void ZainstalujWyborAdresata();

// Shows the chooser modally, positioned on the addressee chosen last: 1 after "OK" (the choice is
// remembered for the run), else 2; a failure is reported and answers 2.
int AdresatGet();

class QCheckBox;
class QLabel;
class QPushButton;
class TdtmSprawQV;
namespace db {
class DataSource;
class SqlQuery;
} // namespace db
namespace ui {
class DataGrid;
class DataNavigator;
class FieldLineEdit;
class FieldMemo;
} // namespace ui

class TfrmAdresat : public ui::Dialog {
    Q_OBJECT
public:
    explicit TfrmAdresat(QWidget* parent = nullptr);
    ~TfrmAdresat() override;

    // False when the window could not be prepared (already reported): it is not to be shown.
    bool Gotowe() const { return m_gotowe; }
    // Positions the list on the addressee, or on the first one when it is not there.
    void UstawNaAdresacie(int idtf);

    db::SqlQuery* qrAdresat() const { return m_adresaci; }
    ui::DataGrid* dbgAdresat() const { return m_lista; }
    QWidget* PanelPodpisow() const { return m_panelPodpisow; }
    ui::FieldLineEdit* eSkarbnik() const { return m_skarbnik; }
    ui::FieldLineEdit* ePrzewZarz() const { return m_przewZarz; }
    QLabel* lblSkarbnik() const { return m_lblSkarbnik; }
    QLabel* lblPrzewZarz() const { return m_lblPrzewZarz; }
    QCheckBox* chkDrukujPodpisy() const { return m_drukujPodpisy; }
    ui::FieldMemo* memAdres() const { return m_adres; }
    ui::DataNavigator* Nawigator() const { return m_nawigator; }
    QPushButton* btnDodaj() const { return m_dodaj; }
    QPushButton* btnZmien() const { return m_zmien; }
    QPushButton* btnUsun() const { return m_usun; }
    QPushButton* btnOK() const { return m_ok; }
    QPushButton* btnAnuluj() const { return m_anuluj; }

    void Dodaj();
    void Zmien();
    void Usun();
    void OK();
    void reject() override;

protected:
    bool eventFilter(QObject* obiekt, QEvent* zdarzenie) override;

private:
    void ZbudujOkno();
    void FormCreate();
    void PowiazPodpisy();
    void UstawEdycjePodpisow();
    void Odswiez(const QString& polaKlucza);
    int BiezacyIdtf() const;

    db::SqlQuery* m_adresaci = nullptr;
    db::DataSource* m_srcAdresaci = nullptr;
    db::DataSource* m_srcPodpisy = nullptr;
    // The report module whose signatories the panel shows (nullptr: the panel is hidden).
    TdtmSprawQV* m_modulPodpisow = nullptr;
    ui::DataGrid* m_lista = nullptr;
    QWidget* m_panelPodpisow = nullptr;
    ui::FieldLineEdit* m_skarbnik = nullptr;
    ui::FieldLineEdit* m_przewZarz = nullptr;
    QLabel* m_lblSkarbnik = nullptr;
    QLabel* m_lblPrzewZarz = nullptr;
    QCheckBox* m_drukujPodpisy = nullptr;
    ui::FieldMemo* m_adres = nullptr;
    ui::DataNavigator* m_nawigator = nullptr;
    QPushButton* m_dodaj = nullptr;
    QPushButton* m_zmien = nullptr;
    QPushButton* m_usun = nullptr;
    QPushButton* m_ok = nullptr;
    QPushButton* m_anuluj = nullptr;
    bool m_gotowe = false;
};
