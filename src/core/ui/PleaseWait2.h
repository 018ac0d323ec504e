#pragma once
// The progress window: "Proszę czekać..." with a comment line, two bars with optional percentages,
// an optional "Anuluj" that asks "Czy przerwać?", and an echo on a status bar. While it lives its
// owner form's controls are disabled, so that the only input is "Anuluj" and dragging. At most one
// exists; the free routines act on it and never let an error escape.

#include <QPointer>
#include <QString>
#include <QWidget>

#include <memory>

class QFrame;
class QLabel;
class QProgressBar;
class QStatusBar;
class QTimer;
class QToolButton;
class TPrzesunOkno;
class TTabelaStanuKontrolek;
class TZapiszKursor;

class TPleaseWait2Frm : public QWidget {
    Q_OBJECT
public:
    // The owner frees the window; when it is a form, its controls are disabled meanwhile. The window
    // stays above parentWindow (else the active window).
    TPleaseWait2Frm(QObject* owner, QWidget* parentWindow = nullptr, QStatusBar* statusBar = nullptr);
    ~TPleaseWait2Frm() override;

    void UstawKomentarz(const QString& tekst);
    void PokazPaski();
    void SchowajPaski();
    void SchowajPasek2();
    void PokazProcenty();
    void PokazCzyPrzerwac();
    void SchowajCzyPrzerwac();
    void UstawMaxPaska(int n);
    void UstawMaxPaska2(int n);
    bool KrokPaska(bool przetwarzajKomunikaty = true);
    bool KrokPaska2(bool przetwarzajKomunikaty = true);
    void UstawPozycjePaska2(int n);
    void Wyswietl();
    void PodlaczPasekStanu(QStatusBar* pasek);
    void UstawTimer(bool wlaczony);
    // Gives back the cursor that was in force before the window showed.
    void PrzywrocKursor();

    // True once the user confirmed the abort; never cleared for the life of the window.
    bool Przerwano() const { return m_przerwano; }
    bool SygnalPrzyZamknieciu = false;
    // "33%" for 1 of 3: position * 100 / maximum to the nearest integer, a half to the even one.
    static QString TekstProcentu(int pozycja, int maksimum);

    QFrame* PanelTopNapisy;
    QLabel* LabelProszeCzekac;
    QLabel* LabelKomentarz;
    QFrame* PanelProgBar;
    QFrame* PanelPaskaPostepu2;
    QProgressBar* PasekPostepu2;
    QLabel* ProcentPostepu2;
    QFrame* PanelPaskaPostepu;
    QProgressBar* PasekPostepu;
    QLabel* ProcentPostepu;
    QFrame* PanelCzyPrzerwac;
    QToolButton* ButtonCzyPrzerwac;
    QTimer* Timer;

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* obiekt, QEvent* zdarzenie) override;

private:
    void ButtonCzyPrzerwacClick();
    void TimerTimer();
    static void UstawProcent(QLabel* etykieta, const QProgressBar* pasek);
    bool Krok(QProgressBar* pasek, QLabel* procent, bool przetwarzajKomunikaty);

    bool m_przerwano = false;
    QPointer<QStatusBar> m_pasekStanu;
    QString m_tekstPaska;
    std::unique_ptr<TPrzesunOkno> m_przesun;
    TTabelaStanuKontrolek* m_stanKontrolek = nullptr;
    std::unique_ptr<TZapiszKursor> m_kursor;
};

// The window while it exists, else nullptr.
TPleaseWait2Frm* PleaseWait2Frm();

void PleaseWait2Utworz(QStatusBar* statusBar = nullptr, QObject* form = nullptr, QWidget* parentWindow = nullptr);
void PleaseWait2Wyswietl();
void PleaseWait2Ukryj();
void PleaseWait2Zamknij(bool sygnal = false);
void PleaseWait2UstawKomentarz(const QString& tekst);
void PleaseWait2PokazKomentarz(const QString& tekst);
void PleaseWait2PokazPaski();
void PleaseWait2SchowajPaski();
void PleaseWait2SchowajPasek2();
void PleaseWait2PokazProcenty();
void PleaseWait2PokazCzyPrzerwac();
void PleaseWait2SchowajCzyPrzerwac();
void PleaseWait2UstawMax(int n);
// Steps the first bar; false once the user confirmed the abort (or the step failed); true without a window.
bool PleaseWait2Krok(bool przetwarzajKomunikaty = true);
void PleaseWait2UstawTimer(bool wlaczony);
void PleaseWait2Odswiez();

// Closes the simple wait window and the progress window: the error reporter calls it before a message.
void ZamknijOknaCzekania();
