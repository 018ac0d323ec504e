#pragma once
// The unit wizard "Informacje o jednostce": adds an entry of the register (mode 0), corrects it
// (1), transforms it into a new history entry (2) or liquidates it (3). From preparation on, the
// entry of modes 0 and 2 exists in QVDOP with an empty EDYCJA (no list or report counts it) until
// the wizard finishes or is cancelled.

#include "dmZarzadzQV.h"

#include "platform/ui/Dialog.h"
#include <QMap>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLineEdit;
class QPushButton;
class TWizardNotebook;

class TfrmWizDodajQV : public ui::Dialog {
    Q_OBJECT
public:
    enum Tryb { Dodanie = 0, Zmiana = 1, Przeksztalcenie = 2, Likwidacja = 3 };

    TfrmWizDodajQV(TdtmZarzadzQV* modul, int tryb, QWidget* parent = nullptr);
    ~TfrmWizDodajQV() override;

    // Prepares the entry for the mode; false when the wizard must not open (its message shown).
    bool Przygotuj();

    TWizardNotebook* Notatnik() const { return m_notatnik; }
    QPushButton* btnNext() const { return m_btnNext; }
    QPushButton* btnBack() const { return m_btnBack; }
    QPushButton* btnAnuluj() const { return m_btnAnuluj; }
    // The edit of a column of the entry (ID_QV, URZAD, REGON, REGON_2, DPOCZ, DKON, PROCENTUDZIALU ...).
    QWidget* Pole(const QString& kolumna) const { return m_pola.value(kolumna); }
    QCheckBox* chkEdycja() const { return m_edycja; }
    QCheckBox* chkBilansowe() const { return m_bilansowe; }
    // The entry the wizard works on (its key after finishing).
    KluczWpisu Klucz() const { return m_klucz; }

    void reject() override;

private:
    void UtworzStrone1();
    void UtworzStrone2();
    void Wczytaj(const QVariantMap& wpis);
    QVariantMap Zbierz() const;
    bool SprawdzStrone1();
    bool Zakoncz();
    void UstawEdycje(bool edycja, bool zablokujBilansowe);

    TdtmZarzadzQV* m_modul;
    int m_tryb;
    TWizardNotebook* m_notatnik = nullptr;
    QPushButton* m_btnNext = nullptr;
    QPushButton* m_btnBack = nullptr;
    QPushButton* m_btnAnuluj = nullptr;
    QMap<QString, QWidget*> m_pola;
    QCheckBox* m_edycja = nullptr;
    QCheckBox* m_bilansowe = nullptr;
    QVariantMap m_wpis;         // the entry as prepared (columns the wizard does not show stay)
    KluczWpisu m_klucz;         // the entry's key in the database now
    QString m_regon, m_regon2, m_urzad;
    bool m_konsolidacja = true;
    QString m_sprawozdania = QStringLiteral("WSZYSTKIE");
    bool m_zakonczono = false;
};

// The wizard in its mode over the register module; true when it finished.
bool OtworzJednostke(int tryb);
