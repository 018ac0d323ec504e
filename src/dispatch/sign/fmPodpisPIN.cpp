/*
 * Asks for a signing profile and its PIN in a modal dialog and keeps the answers for the caller.
 * Profiles are loaded through WyczyscProfile and DodajProfil before the dialog runs; the row of
 * cbProfile is the index into Nazwy and Role, so the three must grow together. OK and Cancel both
 * pass through done, which fills m_pin, m_nazwa and m_rola. The PIN stays in m_pin until the next
 * done or the destructor wipes it.
 */
#include "fmPodpisPIN.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace fm_podpis_pin {

void Wyczysc(QString& tekst)
{
    // Filling has to come first: after clear() the length is 0 and no character would be left to
    // overwrite.
    tekst.fill(QChar(0));
    tekst.clear();
}

} // namespace fm_podpis_pin

TfrmPodpisPIN::TfrmPodpisPIN(QWidget* parent)
    : ui::Dialog(parent), cbProfile(new QComboBox(this)), MaskEdit1(new QLineEdit(this)),
      cbZUpowaznienia(new QCheckBox(QStringLiteral("Podpis z upoważnienia "), this)), lblNazwa(new QLabel(this)),
      lblRola(new QLabel(this)), btnOK(new QPushButton(QStringLiteral("OK"), this)),
      btnAnuluj(new QPushButton(QStringLiteral("Anuluj"), this))
{
    setObjectName(QStringLiteral("frmPodpisPIN"));
    setWindowTitle(QStringLiteral("Podaj PIN"));
    setModal(true);
    cbProfile->setObjectName(QStringLiteral("cbProfile"));
    cbProfile->setEditable(false);
    MaskEdit1->setObjectName(QStringLiteral("MaskEdit1"));
    MaskEdit1->setEchoMode(QLineEdit::Password);
    cbZUpowaznienia->setObjectName(QStringLiteral("cbZUpowaznienia"));
    lblNazwa->setText(QStringLiteral("Nazwa: "));
    lblRola->setText(QStringLiteral("Rola: "));
    btnOK->setDefault(true);

    auto* uklad = new QVBoxLayout(this);
    uklad->addWidget(new QLabel(QStringLiteral("Wybierz profil podpisu"), this));
    uklad->addWidget(cbProfile);
    uklad->addWidget(new QLabel(QStringLiteral("Podaj PIN"), this));
    uklad->addWidget(MaskEdit1);
    uklad->addWidget(cbZUpowaznienia);
    uklad->addWidget(lblNazwa);
    uklad->addWidget(lblRola);
    auto* przyciski = new QDialogButtonBox(this);
    przyciski->addButton(btnOK, QDialogButtonBox::AcceptRole);
    przyciski->addButton(btnAnuluj, QDialogButtonBox::RejectRole);
    uklad->addWidget(przyciski);

    connect(btnOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(btnAnuluj, &QPushButton::clicked, this, &QDialog::reject);
    connect(cbProfile, &QComboBox::currentIndexChanged, this, [this] { OdswiezEtykiety(); });
}

TfrmPodpisPIN::~TfrmPodpisPIN()
{
    using fm_podpis_pin::Wyczysc;
    // The child widgets still exist here, because QObject deletes them after this body.
    Wyczysc(m_pin);
    // The edit's own copy of the text goes too.
    MaskEdit1->setText(QString(MaskEdit1->text().size(), QLatin1Char(' ')));
    MaskEdit1->clear();
}

void TfrmPodpisPIN::WyczyscProfile()
{
    cbProfile->clear();
    Nazwy.clear();
    Role.clear();
}

void TfrmPodpisPIN::DodajProfil(const QString& profil, const QString& nazwa, const QString& rola)
{
    // The name and role go in before the combo item: the first item added to an empty combo
    // becomes current and fires OdswiezEtykiety, which would find the lists too short and leave
    // the labels as they were.
    Nazwy.append(nazwa);
    Role.append(rola);
    cbProfile->addItem(profil);
}

QString TfrmPodpisPIN::Profil() const
{
    return cbProfile->currentIndex() >= 0 ? cbProfile->currentText() : QString();
}

int TfrmPodpisPIN::ZUpowaznienia() const
{
    return cbZUpowaznienia->isChecked() ? 1 : 0;
}

void TfrmPodpisPIN::OdswiezEtykiety()
{
    const int i = cbProfile->currentIndex();
    if (i < 0 || i >= Nazwy.size() || i >= Role.size())
        return;
    lblNazwa->setText(QStringLiteral("Nazwa: ") + Nazwy.at(i));
    lblRola->setText(QStringLiteral("Rola: ") + Role.at(i));
}

void TfrmPodpisPIN::done(int r)
{
    // The old PIN goes first, so a dialog that is used again and then cancelled does not hand out
    // the PIN of the earlier OK.
    fm_podpis_pin::Wyczysc(m_pin);
    if (r == QDialog::Accepted)
        m_pin = MaskEdit1->text();
    const int i = cbProfile->currentIndex();
    m_nazwa = i >= 0 && i < Nazwy.size() ? Nazwy.at(i) : QString();
    m_rola = i >= 0 && i < Role.size() ? Role.at(i) : QString();
    QDialog::done(r);
}

void TfrmPodpisPIN::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    OdswiezEtykiety();
}
