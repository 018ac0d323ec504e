#pragma once
// The warning the start-up shows when this computer's data folder differs from the one recorded in
// the database. exec() answers mrTak ("Ustaw jak w bazie danych", Enter), mrPrzerwij ("Zakończ
// program", Esc) or mrNie ("Ustaw w bazie jak w komputerze"); closing by the title bar: mrAnuluj.

#include "platform/ui/Dialog.h"

class QLabel;
class QPushButton;

class TfrmNetWarning : public ui::Dialog {
    Q_OBJECT
public:
    explicit TfrmNetWarning(QWidget* parent = nullptr);

    QLabel* lblDBInDB() const { return m_wBazie; }
    QLabel* lblDBInComp() const { return m_wKomputerze; }
    QPushButton* btnJakWBazie() const { return m_jakWBazie; }
    QPushButton* btnZakoncz() const { return m_zakoncz; }
    QPushButton* btnWBazie() const { return m_wBazieJakWKomputerze; }

    // The title bar's close and any other rejection: none of the three answers.
    void reject() override;

protected:
    void keyPressEvent(QKeyEvent* zdarzenie) override;

private:
    QLabel* m_wBazie;
    QLabel* m_wKomputerze;
    QPushButton* m_jakWBazie;
    QPushButton* m_zakoncz;
    QPushButton* m_wBazieJakWKomputerze;
};
