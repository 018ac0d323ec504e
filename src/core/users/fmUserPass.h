#pragma once
// The prompt for the user's login at sign-in: "Użytkownik i hasło ".

#include "platform/ui/Dialog.h"

class QLineEdit;

class TfrmUserPass : public ui::Dialog {
    Q_OBJECT
public:
    explicit TfrmUserPass(QWidget* parent = nullptr);

    // "Użytkownik:", at most 30 characters.
    QLineEdit* EdUzytkownik() const { return m_uzytkownik; }

private:
    QLineEdit* m_uzytkownik;
};

// The prompt, made once by PytajOUzytkownika and kept until ZwolnijPytanieOUzytkownika; nullptr
// before and after. Its edit holds the typed login meanwhile.
TfrmUserPass* frmUserPass();
// Shows the prompt modally with the normal cursor; true unless cancelled. A failure shows
// "Niepowodzenie przy otwarciu formularza z pytaniem o użytkownika i hasło!" and gives false.
bool PytajOUzytkownika();
// The login typed in the prompt (empty when there is no prompt).
QString WpisanyUzytkownik();
// Releases the prompt; a failure shows its message and gives false.
bool ZwolnijPytanieOUzytkownika();
