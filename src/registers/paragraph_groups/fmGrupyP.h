#pragma once
// The window "Grupy paragrafów": the income and expenditure paragraph groups with their admitted
// fourth digits, their member paragraphs, and the one-time addition of the statutory groups.

#include "platform/ui/Dialog.h"

#include <array>

class QCheckBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;
class TdtmGrupyP;
namespace db {
class DataSource;
}
namespace ui {
class DataGrid;
class DataNavigator;
class FieldMemo;
} // namespace ui

class TfrmGrupyP : public ui::Dialog {
    Q_OBJECT
public:
    explicit TfrmGrupyP(TdtmGrupyP* modul, QWidget* parent = nullptr);
    ~TfrmGrupyP() override;

    QTabWidget* Zakladki() const { return m_zakladki; }
    QRadioButton* rbDochody() const { return m_dochody; }
    QRadioButton* rbWydatki() const { return m_wydatki; }
    ui::DataGrid* dbgGrupy() const { return m_gridGrup; }
    ui::DataGrid* dbgParagrafy() const { return m_gridParagrafow; }
    ui::DataGrid* dbgCzlonkowie() const { return m_gridCzlonkow; }
    ui::DataNavigator* NawigatorEdycji() const { return m_nawEdycji; }
    QCheckBox* chkCyfra(int cyfra) const { return m_cyfry[cyfra]; }
    QPushButton* btnDopiszUstawowe() const { return m_btnUstawowe; }
    QPushButton* btnDodajParagraf() const { return m_btnDodaj; }
    QPushButton* btnUsunPrzypisanie() const { return m_btnUsun; }
    QRadioButton* rbTryb(int tryb) const { return m_tryby[tryb]; }
    QDateEdit* edDataListy() const { return m_dataListy; }
    QLabel* lblGrupa() const { return m_grupa; }
    // The three-character search box over the "Paragraf" title of a list (nullptr while closed).
    QLineEdit* PoleSzukania() const { return m_szukanie; }
    void OtworzSzukanie(ui::DataGrid* lista);

    void DodajParagraf();
    void UsunPrzypisanie();
    void DopiszUstawowe();
    // The five buttons that set the boxes: "wszystkie", "żadna", "tylko 0", "większe od 0", "tylko 8 i 9".
    void UstawCyfry(const std::array<bool, 10>& cyfry);

    void done(int wynik) override;

private:
    void ZbudujZakladkeGrup(QWidget* strona);
    void ZbudujZakladkeParagrafow(QWidget* strona);
    void ZmienPrzeplyw(const QString& przeplyw);
    void ZmienZakladke(int indeks);
    void PokazZakladkeParagrafow();
    void PokazCyfryGrupy();
    void CyfraKliknieta(int cyfra);
    void OznaczCyfre(int cyfra);
    void UstawKolumnyCzlonkow();
    void UstawTrybListy();
    void OdswiezPrzyciskiPrzypisan();
    std::array<bool, 10> Cyfry() const;

    TdtmGrupyP* m_modul;
    db::DataSource* m_srcGrupy = nullptr;
    db::DataSource* m_srcParagrafy = nullptr;
    db::DataSource* m_srcCzlonkowie = nullptr;
    QTabWidget* m_zakladki = nullptr;
    QRadioButton* m_dochody = nullptr;
    QRadioButton* m_wydatki = nullptr;
    ui::DataGrid* m_gridGrup = nullptr;
    ui::DataGrid* m_gridParagrafow = nullptr;
    ui::DataGrid* m_gridCzlonkow = nullptr;
    ui::DataNavigator* m_nawEdycji = nullptr;
    std::array<QCheckBox*, 10> m_cyfry{};
    std::array<QRadioButton*, 3> m_tryby{};
    QDateEdit* m_dataListy = nullptr;
    QLabel* m_grupa = nullptr;
    QPushButton* m_btnUstawowe = nullptr;
    QPushButton* m_btnDodaj = nullptr;
    QPushButton* m_btnUsun = nullptr;
    QLineEdit* m_szukanie = nullptr;
    int m_poprzedniaZakladka = 0;
    int m_hakZapisu = -1;
};

// Opens the window modally over the counted module; false when the user lacks the right
// ("Uprawnienia", "Modyfikacja") or the module could not be made.
bool OtworzGrupyP();
