#pragma once
// The window that asks for the first administrator of a fresh database: login and password, twice.

#include "platform/ui/Dialog.h"

class QLineEdit;

class TfrmPierwszyAdministrator : public ui::Dialog {
    Q_OBJECT
public:
    explicit TfrmPierwszyAdministrator(QWidget* parent = nullptr);

    QString Login() const;
    QString Haslo() const;
    QLineEdit* EdLogin() const { return m_login; }
    QLineEdit* EdHaslo() const { return m_haslo; }
    QLineEdit* EdPowtorz() const { return m_powtorz; }

    void accept() override;

private:
    QLineEdit* m_login;
    QLineEdit* m_haslo;
    QLineEdit* m_powtorz;
};

// Shows the window; false when it was cancelled.
bool ZapytajOPierwszegoAdministratora(QString* login, QString* haslo);
