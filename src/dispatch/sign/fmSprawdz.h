#pragma once
// "Sprawdzanie certyfikatu": waits for the verifier program and shows its answer. Number 0 is the
// card check, whose answer judges the certificate's validity now and gives the signer's name;
// another number is the ID_EPODPIS of a stored signature, whose answer shows the name only. One
// window at a time; closing it releases it, and the next check makes a new one.

#include <QDateTime>
#include <QString>
#include <QWidget>

#include <functional>

class QLabel;
class QPushButton;

class TfrmSprawdz : public QWidget {
    Q_OBJECT
public:
    explicit TfrmSprawdz(QWidget* parent = nullptr);
    ~TfrmSprawdz() override;

    QLabel* lblSprawdzanie;
    QPushButton* BitBtn1;

    // The check's number: 0 for the card check, else the ID_EPODPIS checked.
    int Numer = 0;

    // Reads the verifier's result file of this window's number (in PathTemp) and returns the shared
    // name: for the card check the signer's name when the certificate is valid now, else empty.
    QString WczytajWynikWeryfikacji();

    // The signer's name of the last accepted card check (empty when none).
    static QString NazwaPodpisujacego;

    // The verifier of the check ended: its reason (standard error) is kept for the window of that
    // number, shown when no result file was left.
    static void ZapiszPowod(int numer, const QString& powod);
    // The main window's handler of the verifier's answer: the open window reads it; without one the
    // answer is ignored.
    static void ObsluzWynik();

    // The clock the validity is judged by; nullptr: the system clock.
    static void UstawZegar(std::function<QDateTime()> zegar);
    static QDateTime Teraz();

    // The result file of a check number.
    static QString PlikWyniku(int numer);

protected:
    void closeEvent(QCloseEvent* e) override;

private:
    QString m_powod;
};

// The open window, or nullptr.
extern TfrmSprawdz* frmSprawdz;

// Makes the window when there is none, stores the number, shows "Poczekaj na weryfikację podpisu",
// clears the shared name and shows the window (application-modal, closable).
void PokazSprawdzanie(int numer);
