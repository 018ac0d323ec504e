#pragma once
// The register window "Zarządzanie Jednostkami": the units with their details, the unit wizard's
// four modes, deletion, sorting, the printed list and "Ustaw qv ". It remembers whether anything
// changed and which units were added or corrected; closing after a change rebuilds the unit lists
// of the periods once.

#include "platform/ui/Dialog.h"
#include <QStringList>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTableView;
class TdtmZarzadzQV;
namespace db {
class DataSetModel;
}

class TfrmZarzadzQV : public ui::Dialog {
    Q_OBJECT
public:
    explicit TfrmZarzadzQV(TdtmZarzadzQV* modul, QWidget* parent = nullptr);
    ~TfrmZarzadzQV() override;

    QTableView* Siatka() const { return m_siatka; }
    QLineEdit* eIdObcy() const { return m_idObcy; }
    QPushButton* Przycisk(const QString& napis) const;
    QRadioButton* rbNazwa() const { return m_sortNazwa; }
    bool Zmieniono() const { return m_zmieniono; }
    QString ListaZmienionych() const { return m_zmienione.join(u','); }

    // The wizard each button runs (tests answer it instead of the modal window).
    std::function<bool(int tryb)> OtworzKreator;

private:
    void OdswiezSiatke();
    void PokazBiezacy();
    void ZapiszIdObcy();
    void Kreator(int tryb, bool dopiszDoListy);
    void Zamknij();

    TdtmZarzadzQV* m_modul;
    db::DataSetModel* m_model = nullptr;
    QTableView* m_siatka = nullptr;
    QLabel* m_ident = nullptr;
    QLabel* m_nazwa = nullptr;
    QLabel* m_regon = nullptr;
    QLabel* m_od = nullptr;
    QLabel* m_do = nullptr;
    QCheckBox* m_ed = nullptr;
    QLineEdit* m_idObcy = nullptr;
    QRadioButton* m_sortId = nullptr;
    QRadioButton* m_sortNazwa = nullptr;
    QList<QPushButton*> m_przyciski;
    bool m_zmieniono = false;
    QStringList m_zmienione;
};

// The window over the register module; nothing opens without ("Uprawnienia", "Administrator").
// True unless cancelled.
bool OtworzZarzadz();
