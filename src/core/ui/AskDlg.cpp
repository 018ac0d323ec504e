/*
 * Builds a one-line modal prompt and runs it for the caller. AskText passes through AskValue,
 * which fills the dialog, waits for it to close and copies the edit's text back after OK.
 */
#include "AskDlg.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TAskDlg::TAskDlg(QWidget* parent)
    : ui::Dialog(parent), m_prompt(new QLabel(this)), m_edit(new QLineEdit(this))
{
    setObjectName(QStringLiteral("AskDlg"));
    auto* przyciski = new QDialogButtonBox(this);
    // As the default button, OK also answers the Enter key pressed in the edit.
    przyciski->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole)->setDefault(true);
    przyciski->addButton(QStringLiteral("Anuluj"), QDialogButtonBox::RejectRole);
    connect(przyciski, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(przyciski, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* uklad = new QVBoxLayout(this);
    uklad->addWidget(m_prompt);
    uklad->addWidget(m_edit);
    uklad->addWidget(przyciski);
    m_prompt->setBuddy(m_edit);
    // Focus given to the dialog goes on to the edit, so typing can start at once.
    setFocusProxy(m_edit);
}

bool AskValue(const QString& tytul, const QString& pytanie, QChar znakHasla, QString& tekst)
{
    TAskDlg dlg(QApplication::activeWindow());
    dlg.setWindowTitle(tytul);
    dlg.Prompt()->setText(pytanie);
    // The masking character itself cannot be chosen here: any mask hides the text the same way.
    if (!znakHasla.isNull())
        dlg.Edit()->setEchoMode(QLineEdit::Password);
    dlg.Edit()->setText(tekst);
    dlg.Edit()->setFocus();
    if (dlg.exec() != QDialog::Accepted)
        return false;
    // Reached after OK alone, so cancelling leaves the caller's text as it was.
    tekst = dlg.Edit()->text();
    return true;
}

bool AskText(const QString& tytul, const QString& pytanie, QString& tekst)
{
    // The null character means no masking, so the text stays readable.
    return AskValue(tytul, pytanie, QChar(), tekst);
}
