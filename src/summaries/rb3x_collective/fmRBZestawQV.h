#pragma once
// "Zestawienia zbiorcze sprawozdań RB": one button per Rb-3x type, each printing the collective
// printout of the unit's reports of that type in the current period.

#include "platform/ui/Dialog.h"
#include <QString>

class QPushButton;

class TfrmRBZestawQV : public ui::Dialog {
    Q_OBJECT
public:
    explicit TfrmRBZestawQV(QWidget* parent = nullptr);

    QPushButton* Przycisk(const QString& typ) const;   // "RB30" ... "RB34"
    QPushButton* btnZamknij() const { return m_zamknij; }

    // A type's button: the choice of the dominant report, then the printout.
    void DrukujTyp(const QString& typ);

private:
    QPushButton* m_przyciski[5] = {};
    QPushButton* m_zamknij = nullptr;
};

// The opener of the main window's "Wydruk zbiorówek".
void OtworzRBZestaw();
