#pragma once
// The window that asks for the first administrator of a fresh database: login and password, twice.

#include <QDialog>

class QLineEdit;

class TfrmPierwszyAdministrator : public QDialog {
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
