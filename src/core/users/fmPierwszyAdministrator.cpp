/*
 * Builds a small modal form for a login and a password typed twice, and keeps it open until the
 * entries pass its checks or the user cancels. The OK button leads to accept, which shows a
 * message and returns early on a bad entry. ZapytajOPierwszegoAdministratora runs the form and
 * hands the accepted values to its caller; nothing is stored here.
 */
#include "fmPierwszyAdministrator.h"

#include "core/ui/PokazKomunikat.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TfrmPierwszyAdministrator::TfrmPierwszyAdministrator(QWidget* parent)
    : ui::Dialog(parent), m_login(new QLineEdit(this)), m_haslo(new QLineEdit(this)), m_powtorz(new QLineEdit(this))
{
    setObjectName(QStringLiteral("frmPierwszyAdministrator"));
    setWindowTitle(QStringLiteral("Administrator programu"));
    m_login->setMaxLength(30);
    m_haslo->setEchoMode(QLineEdit::Password);
    m_powtorz->setEchoMode(QLineEdit::Password);
    auto* opis = new QLabel(QStringLiteral("Baza danych nie ma jeszcze użytkowników. Podaj login i hasło administratora programu."), this);
    opis->setWordWrap(true);
    auto* pola = new QFormLayout;
    pola->addRow(QStringLiteral("Login:"), m_login);
    pola->addRow(QStringLiteral("Hasło:"), m_haslo);
    pola->addRow(QStringLiteral("Powtórz hasło:"), m_powtorz);
    auto* przyciski = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    przyciski->button(QDialogButtonBox::Ok)->setText(QStringLiteral("OK"));
    przyciski->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("Anuluj"));
    // QDialog::accept is virtual, so this connection runs the checking override below, not the
    // base version.
    connect(przyciski, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(przyciski, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* uklad = new QVBoxLayout(this);
    uklad->addWidget(opis);
    uklad->addLayout(pola);
    uklad->addWidget(przyciski);
}

QString TfrmPierwszyAdministrator::Login() const
{
    return m_login->text().trimmed();
}

// Returned exactly as typed, unlike the login: spaces at either end belong to the password.
QString TfrmPierwszyAdministrator::Haslo() const
{
    return m_haslo->text();
}

// Only the base call at the end closes the window. Each failed check returns before it and moves
// the focus to the field to correct.
void TfrmPierwszyAdministrator::accept()
{
    if (Login().isEmpty()) {
        PokazKomunikat(QStringLiteral("Wprowadź identyfikator użytkownika"), 0x2 | 0x10);
        m_login->setFocus();
        return;
    }
    // The administrator holds every right: the account always has a password.
    if (m_haslo->text().isEmpty()) {
        PokazKomunikat(QStringLiteral("Hasło administratora nie może być puste."), 0x2 | 0x10);
        m_haslo->setFocus();
        return;
    }
    if (m_haslo->text() != m_powtorz->text()) {
        PokazKomunikat(QStringLiteral("Podane hasła nie są jednakowe."), 0x2 | 0x10);
        // Only the repeated entry is cleared; the first password stays in its field.
        m_powtorz->clear();
        m_powtorz->setFocus();
        return;
    }
    QDialog::accept();
}

// Both pointers must be valid, as they are written without a check, and only after acceptance.
// After a cancel the caller's strings are unchanged.
bool ZapytajOPierwszegoAdministratora(QString* login, QString* haslo)
{
    TfrmPierwszyAdministrator okno;
    if (okno.exec() != QDialog::Accepted)
        return false;
    *login = okno.Login();
    *haslo = okno.Haslo();
    return true;
}
