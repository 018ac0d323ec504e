#pragma once
// The window "Edycja słownika błędów": the sibling program's rules delivered as editable, switched
// off for the unit's kind, switched on for dates, given another error type or notes, and restored
// as delivered; and its notes window "Uwagi".

// Opens the editor modally over the counted module; false when the user lacks
// ("Uprawnienia", "Modyfikacja") or the module or the window could not be made.
bool OtworzEdycjaSlowBledow();

#include "platform/ui/Dialog.h"

#include <array>

class QButtonGroup;
class QCheckBox;
class QGroupBox;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class TdtmEdycjaSlowBledow;
namespace db {
class DataSource;
}
namespace ui {
class DataGrid;
class FieldDateEdit;
} // namespace ui

// "Uwagi": the notes of the rule being edited; what is left in the memo is what a save writes.
class TfrmUwagi : public ui::Dialog {
    Q_OBJECT
public:
    explicit TfrmUwagi(QWidget* parent = nullptr);

    QPlainTextEdit* memUwagi() const { return m_memo; }
    QPushButton* btnZamknij() const { return m_zamknij; }
    QString Tekst() const;
    void UstawTekst(const QString& tekst);

private:
    QPlainTextEdit* m_memo = nullptr;
    QPushButton* m_zamknij = nullptr;
};

class TfrmEdycjaSlowBledow : public ui::Dialog {
    Q_OBJECT
public:
    // The error types of "Typ Błędu" in their order: "O", "B", "K".
    enum TypBledu { Ostrzezenie = 0, Blad = 1, BladKrytyczny = 2 };

    // Reads the list afresh and opens in browsing.
    TfrmEdycjaSlowBledow(TdtmEdycjaSlowBledow* modul, TfrmUwagi* uwagi, QWidget* parent = nullptr);
    ~TfrmEdycjaSlowBledow() override;

    ui::DataGrid* dbgSlownik() const { return m_lista; }
    QPlainTextEdit* memUwagiReguly() const { return m_uwagiReguly; }
    QGroupBox* pnlEdycja() const { return m_panel; }
    QCheckBox* chkWylacz() const { return m_wylacz; }
    QCheckBox* chkWlacz() const { return m_wlacz; }
    ui::FieldDateEdit* edDataOd() const { return m_dataOd; }
    ui::FieldDateEdit* edDataDo() const { return m_dataDo; }
    QRadioButton* rbTyp(TypBledu typ) const { return m_typy[typ]; }
    QPushButton* btnPoleUwagi() const { return m_poleUwagi; }
    QPushButton* btnZapisz() const { return m_zapisz; }
    QPushButton* btnAnuluj() const { return m_anuluj; }
    QCheckBox* chkModyfikowany() const { return m_modyfikowany; }
    QPushButton* btnEdytuj() const { return m_edytuj; }
    QPushButton* btnPrzywroc() const { return m_przywroc; }
    QPushButton* btnZamknij() const { return m_zamknij; }
    TfrmUwagi* OknoUwag() const { return m_uwagi; }
    bool Zajety() const { return m_zajety; }

    void Edytuj();
    void ZapiszZmiany();
    void AnulujZmiany();
    void PrzywrocPierwotnaPostac();
    void PoleUwagi();
    // The current rule into the controls.
    void PokazRegule();

    void reject() override;

protected:
    void closeEvent(QCloseEvent* zdarzenie) override;

private:
    void UstawTrybEdycji(bool edycja);
    bool MoznaZamknac();
    QString WybranyTyp() const;
    void UstawTyp(const QString& typ);

    TdtmEdycjaSlowBledow* m_modul;
    TfrmUwagi* m_uwagi;
    db::DataSource* m_zrodlo = nullptr;
    ui::DataGrid* m_lista = nullptr;
    QPlainTextEdit* m_uwagiReguly = nullptr;
    QGroupBox* m_panel = nullptr;
    QCheckBox* m_wylacz = nullptr;
    QCheckBox* m_wlacz = nullptr;
    ui::FieldDateEdit* m_dataOd = nullptr;
    ui::FieldDateEdit* m_dataDo = nullptr;
    QButtonGroup* m_grupaTypow = nullptr;
    std::array<QRadioButton*, 3> m_typy{};
    QPushButton* m_poleUwagi = nullptr;
    QPushButton* m_zapisz = nullptr;
    QPushButton* m_anuluj = nullptr;
    QCheckBox* m_modyfikowany = nullptr;
    QPushButton* m_edytuj = nullptr;
    QPushButton* m_przywroc = nullptr;
    QPushButton* m_zamknij = nullptr;
    bool m_zajety = false;
};
