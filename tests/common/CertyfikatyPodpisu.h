#pragma once
// Test keys for signing: a test CA and signer keys of several validity windows, each a PKCS#12 file
// with one password, made by the openssl program in a folder of the test's own.

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringList>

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

    // Every kind above.
    static QStringList rodzaje();
    // The exact first and last moment of a kind's validity (local time, to the second), as made
    // on the day the keys were made.
    static QDateTime poczatek(const QString& rodzaj);
    static QDateTime koniec(const QString& rodzaj);

    // The certificate (PEM) of a kind, and the private key every signer certificate carries.
    QString pem(const QString& rodzaj) const;
    QString klucz() const;

    // A further key of the test CA under a kind of the caller's name, with that common name and
    // those exact moments of validity (local time); made anew at each call. kwalifikowany: the
    // certificate carries the qualified-certificate statement (QcCompliance in QCStatements),
    // which no other kind carries. False (blad() says why) when openssl failed.
    bool dodaj(const QString& rodzaj, const QString& nazwa, const QDateTime& od, const QDateTime& doo,
               bool kwalifikowany = false);

private:
    QString m_katalog;
    QString m_blad;

    QString Sciezka(const QString& nazwa) const;
    bool Openssl(const QStringList& argumenty);
    bool Utworz();
    bool Wystaw(const QString& rodzaj, const QString& nazwa, const QDateTime& od, const QDateTime& doo,
                bool kwalifikowany = false);
};
