#pragma once
// The simple wait window: "Proszę czekać..." with one info line and one progress bar. At most one
// exists; any code shows, advances and closes it through the free routines, which never raise.

#include <QWidget>

#include <memory>

class QLabel;
class QFrame;
class QProgressBar;
class TZapiszKursor;

class TPleaseWaitFrm : public QWidget {
    Q_OBJECT
public:
    explicit TPleaseWaitFrm(QWidget* parent = nullptr);
    ~TPleaseWaitFrm() override;

    QFrame* pnlCalosc;
    QLabel* LabelProszeCzekac;
    QLabel* LabelInfo;
    QFrame* pnlProgBar;
    QProgressBar* pbWait;
    int Krok = 1;
    // The hourglass set when the window came; restored when it goes.
    std::unique_ptr<TZapiszKursor> Kursor;
};

// The window while it exists, else nullptr.
TPleaseWaitFrm* PleaseWaitFrm();

void PleaseWaitPokaz(bool pokaz, int maksimum = 100, int minimum = 0, int krok = 1, int pozycja = 0,
                     bool sygnalPrzyUkryciu = false, bool zawszeNaWierzchu = true);
void PleaseWaitKrok(bool przetwarzajKomunikaty = true);
void PleaseWaitUstawMax(int maksimum, bool przetwarzajKomunikaty = true);
void PleaseWaitInfo(const QString& tekst, bool przetwarzajKomunikaty = true);
void PleaseWaitZeruj();

// Steps a bar as the system's bars step: past the maximum it starts again at the minimum.
void KrokPaskaPostepu(QProgressBar* pasek, int krok);
