#pragma once
// Test keys for signing: a test CA and signer keys of several validity windows, each a PKCS#12 file
// with one password, made by the openssl program in a folder of the test's own.

#include <QByteArray>
#include <QString>

class CertyfikatyPodpisu {
public:
    // The kinds of signer key (local time):
    // "wazny"              valid from a year ago to a year ahead;
    // "wygaslyWczoraj"     ended yesterday at 12:00;
    // "konczyDzisRano"     ends today at 00:00:01;
    // "konczyDzisWieczorem" ends today at 23:59:59;
    // "odJutra"            valid from tomorrow at 00:00.
    explicit CertyfikatyPodpisu(const QString& katalog);

    bool ok() const { return m_blad.isEmpty(); }
    const QString& blad() const { return m_blad; }

    // The test CA's certificate (PEM): what the verifier is to trust.
    QString ca() const;
    // The PKCS#12 file of a kind of key.
    QString p12(const QString& rodzaj) const;
    // The signer's common name of a kind ("Jan Testowy wazny" ...).
    static QString nazwa(const QString& rodzaj);
    // The password of every key.
    static QByteArray haslo();

private:
    QString m_katalog;
    QString m_blad;
};
