/*
 * Asks for a login in a modal prompt that lives in one file-wide pointer. PytajOUzytkownika
 * creates the prompt on first use and shows the same one on later calls, WpisanyUzytkownik reads
 * its text, and ZwolnijPytanieOUzytkownika destroys it. The text has to be read before the
 * release, after which it comes back empty.
 */
#include "fmUserPass.h"

#include "core/ui/PokazKomunikat.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
// Owns the prompt: it is created without a parent, so no other widget deletes it.
TfrmUserPass* g_prompt = nullptr;
}

TfrmUserPass::TfrmUserPass(QWidget* parent) : ui::Dialog(parent), m_uzytkownik(new QLineEdit(this))
{
    setObjectName(QStringLiteral("frmUserPass"));
    setWindowTitle(QStringLiteral("Użytkownik i hasło "));
    auto* opis = new QLabel(QStringLiteral("Wprowadź identyfikator\r\nużytkownika programu."), this);
    m_uzytkownik->setObjectName(QStringLiteral("Uzytkownik"));
    m_uzytkownik->setMaxLength(30);
    auto* pola = new QFormLayout;
    pola->addRow(QStringLiteral("Użytkownik:"), m_uzytkownik);
    auto* przyciski = new QDialogButtonBox(this);
    przyciski->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole)->setDefault(true);
    przyciski->addButton(QStringLiteral("Anuluj"), QDialogButtonBox::RejectRole);
    connect(przyciski, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(przyciski, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* uklad = new QVBoxLayout(this);
    uklad->addWidget(opis);
    uklad->addLayout(pola);
    uklad->addWidget(przyciski);
    setFocusProxy(m_uzytkownik);
}

TfrmUserPass* frmUserPass()
{
    return g_prompt;
}

bool PytajOUzytkownika()
{
    // Qt keeps override cursors on a stack, so this push needs the one restore below. The catch
    // swallows every exception, so both outcomes reach it.
    QApplication::setOverrideCursor(Qt::ArrowCursor);
    bool wynik = false;
    try {
        if (!g_prompt)
            g_prompt = new TfrmUserPass;
        // The kept prompt may still have its focus elsewhere from the last showing.
        g_prompt->EdUzytkownik()->setFocus();
        wynik = g_prompt->exec() == QDialog::Accepted;
    } catch (...) {
        PokazKomunikat(QStringLiteral("Niepowodzenie przy otwarciu formularza z pytaniem o użytkownika i hasło!"), 0x2);
        wynik = false;
    }
    QApplication::restoreOverrideCursor();
    return wynik;
}

// The text also survives a cancel, so the result of PytajOUzytkownika decides whether it counts.
QString WpisanyUzytkownik()
{
    return g_prompt ? g_prompt->EdUzytkownik()->text() : QString();
}

bool ZwolnijPytanieOUzytkownika()
{
    try {
        // Deleting a null pointer does nothing, so a release without a prompt succeeds too.
        delete g_prompt;
        g_prompt = nullptr;
        return true;
    } catch (...) {
        g_prompt = nullptr;
        PokazKomunikat(QStringLiteral("Niepowodzenie przy zwalnianiu zasobów formularza z pytaniem o użytkownika i hasło!"), 0x2);
        return false;
    }
}
