#pragma once
// The window "Zestawienie według opisówek": for each half (incomes, expenditures) the source, the
// order of the sums, the paragraph choices and the font size kept per choice in the registry.

#include "platform/ui/Dialog.h"
#include <QString>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QStatusBar;
class QTabWidget;
struct WyborStronyGrPZestaw;

class TfrmGrPZestaw : public ui::Dialog {
    Q_OBJECT
public:
    explicit TfrmGrPZestaw(QWidget* parent = nullptr);
    ~TfrmGrPZestaw() override;

    // The controls of one half.
    struct Polowa {
        QString Strona;
        QGroupBox* Ramka = nullptr;
        QTabWidget* Zakladki = nullptr;
        QRadioButton* rbZrodlo = nullptr;      // rbDochody / rbWydatki
        QCheckBox* cbRB50_G = nullptr;         // cbRB50_DG / cbRB50_WG
        QCheckBox* cbRB50_P = nullptr;         // cbRB50_DP / cbRB50_WP
        QComboBox* cbFont = nullptr;           // cbFontRb27S / cbFontRb28S
        QGroupBox* rgGroup = nullptr;          // rgGroupD / rgGroupW
        QButtonGroup* Kolejnosci = nullptr;
        QCheckBox* cbPlanWyk = nullptr;        // cbPlanWykD / cbPlanWykW
        QCheckBox* cbPar = nullptr;            // cbParDochody / cbParWydatki
        QGroupBox* rgNazwaPar = nullptr;       // rgNazwaParD / rgNazwaParW
        QButtonGroup* NazwyPar = nullptr;
        QFrame* OpcjeSzybkosci = nullptr;
        QCheckBox* CheckBoxKolejnoscQV = nullptr;
        QCheckBox* CheckBoxKolejnoscGrup = nullptr;
        QPushButton* Drukuj = nullptr;
        QPushButton* Projekt = nullptr;
    };
    Polowa& Strona(const QString& strona) { return strona == QLatin1String("W") ? m_w : m_d; }

    QString NazwaWartosciCzcionki(const QString& strona);
    static int CzytajRejestr(const QString& nazwa);
    static void ZapiszRejestr(const QString& nazwa, int wartosc);
    void WczytajCzcionke(const QString& strona);
    void ZapiszCzcionke(const QString& strona);
    void PokazOpcjeSzybkosci();
    // The half's choices as the data module takes them.
    WyborStronyGrPZestaw Wybor(const QString& strona);
    // "Wydruk zestawienia" of a half (design: the design buttons).
    void Drukuj(const QString& strona, bool projekt);
    QStatusBar* PasekStanu() const { return m_pasek; }
    QLabel* NaglowekOkresu() const { return m_okres; }

    void done(int r) override;

protected:
    void showEvent(QShowEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;

private:
    void ZbudujPolowe(Polowa& p, const QString& strona);
    void UstawTekstyKolejnosci(Polowa& p);
    void ZmianaKolejnosci(Polowa& p);
    void KliknietoRb50(Polowa& p, QCheckBox* klikniety);
    void Zamknij();

    Polowa m_d;
    Polowa m_w;
    QLabel* m_okres = nullptr;
    QStatusBar* m_pasek = nullptr;
    bool m_zamkniete = false;
};

extern TfrmGrPZestaw* frmGrPZestaw;
void OtworzGrPZestaw();
