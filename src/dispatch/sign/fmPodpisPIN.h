#pragma once
// "Podaj PIN": the signer picks a profile of podpis.ini, types the PIN of his key and may mark a
// signature made on someone's behalf. The PIN lives in this dialog only and is wiped when it is
// freed; every call into the signing library takes it from here.

#include "platform/ui/Dialog.h"
#include <QString>
#include <QStringList>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

class TfrmPodpisPIN : public ui::Dialog {
    Q_OBJECT
public:
    explicit TfrmPodpisPIN(QWidget* parent = nullptr);
    ~TfrmPodpisPIN() override;

    QComboBox* cbProfile;       // profile names, in podpis.ini order
    QLineEdit* MaskEdit1;       // the PIN, shown as "*"
    QCheckBox* cbZUpowaznienia; // "Podpis z upoważnienia "
    QLabel* lblNazwa;           // "Nazwa: " + the selected profile's name
    QLabel* lblRola;            // "Rola: " + its role
    QPushButton* btnOK;
    QPushButton* btnAnuluj;

    // Parallel to cbProfile: each profile's signer name and role.
    QStringList Nazwy;
    QStringList Role;

    // Empties the three lists.
    void WyczyscProfile();
    void DodajProfil(const QString& profil, const QString& nazwa, const QString& rola);

    // Results, set when the dialog closes: the PIN after OK (empty after Cancel), the name and role
    // of the profile selected then (empty when there is none).
    const QString& PIN() const { return m_pin; }
    const QString& Nazwa() const { return m_nazwa; }
    const QString& Rola() const { return m_rola; }
    // The selected profile's name (empty when there is none).
    QString Profil() const;
    // 1 when cbZUpowaznienia is checked, else 0.
    int ZUpowaznienia() const;

    // Refreshes the two labels from the selected profile; without one they stay as they are.
    void OdswiezEtykiety();

    void done(int r) override;

protected:
    void showEvent(QShowEvent* e) override;

private:
    QString m_pin;
    QString m_nazwa;
    QString m_rola;
};
