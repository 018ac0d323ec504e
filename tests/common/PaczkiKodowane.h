#pragma once
// Coded XML report packages as the ministry's system writes them (root PaczkaSprawozdan), made on
// QXmlStreamWriter for the importer's tests.

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>

namespace fixtury {

// Child elements in order: name, text. A name "A/B" writes <A><B>text</B></A>.
using Pola = QList<QPair<QString, QString>>;

// A section of a report: its Pozycja elements.
struct SekcjaKodowana {
    QString nazwa;
    QList<Pola> pozycje;
};

struct RaportKodowany {
    QString element = QStringLiteral("Rb-27s");
    QString id;                // the Id attribute; none when empty
    Pola naglowek;             // Naglowek's children
    bool bezNaglowka = false;  // no Naglowek at all
    bool pozycjePrzed = false; // Pozycje before Naglowek
    QList<Pola> pozycje;       // the Pozycja elements of Pozycje
    // Further sections, after Pozycje (which is left out when it is empty and these are given).
    QList<SekcjaKodowana> sekcje;
};

struct RozwiniecieKodowane {
    QString sprawozdanie;  // the Sprawozdanie attribute: "#" + Id
    Pola pola;
};

// An enveloped signature as the sender's system lays it out, unsigned: the reference, the
// signing time of its XAdES properties, and the signer's details that follow it.
struct PodpisKodowany {
    QString uri;          // "#" + the report's Id
    QString czas;         // xades:SigningTime; none when empty
    QString podpisujacy;  // SignatureRozwiniecie; none when both are empty
    QString rola;
};

struct JednostkaKodowana {
    QString typ = QStringLiteral("QV");
    QString nazwa = QStringLiteral("Szkoła Podstawowa");
    QString wk = QStringLiteral("10"), pk = QStringLiteral("01"), gk = QStringLiteral("01"), gt = QStringLiteral("1"),
            pt = QStringLiteral("0");
    QString regon = QStringLiteral("12345678900012");
    QList<RaportKodowany> raporty;
    QList<RozwiniecieKodowane> rozwiniecie;
    QList<PodpisKodowany> podpisy;
    bool podpisyWSignatures = false;  // inside a ds:Signatures element
    // When given (SHA-256 of the signer's certificate), each signature is a XAdES template for
    // PodpiszSzablony, whose SigningCertificate holds this digest.
    QByteArray skrotCertyfikatu;
};

struct PaczkaKodowana {
    QString rok = QStringLiteral("2011");
    QString typOkresu = QStringLiteral("Kwartal");
    QString okres = QStringLiteral("1");
    QString korzen = QStringLiteral("PaczkaSprawozdan");
    bool komentarz = false;  // a comment between the declaration and the root
    QList<JednostkaKodowana> jednostki;
};

QByteArray TrescPaczkiKodowanej(const PaczkaKodowana& paczka);
// A detached signature file: a ds:Signature per reference, in ds:Signatures when more than one.
QByteArray TrescXades(const QList<PodpisKodowany>& podpisy);
// Writes the package to the path; returns the path.
QString ZapiszPaczkeKodowana(const PaczkaKodowana& paczka, const QString& sciezka);

// Real signatures. A certification authority of the test and one signer's key and certificate it
// issued (valid from now for a year), made by the openssl program in a folder.
struct CentrumTestowe {
    QString ca;             // the authority's certificate (PEM), the root to trust
    QString klucz;          // the signer's private key (PEM)
    QString certyfikat;     // the signer's certificate (PEM)
    QByteArray skrot;       // SHA-256 of the signer's certificate (DER)
};
// Files named after nazwa in the folder; the signer's subject is "/O=Gmina Testowa/CN=" + podpisujacy.
CentrumTestowe UtworzCentrumTestowe(const QString& katalog, const QString& nazwa, const QString& podpisujacy);
// A detached signature file of XAdES templates (TrescXades with templates).
QByteArray TrescXades(const QList<PodpisKodowany>& podpisy, const QByteArray& skrotCertyfikatu);
// Signs every signature template of the file in place with the xmlsec1 program and the signer's
// key, one by one in document order. Every attribute Id of the file is an ID. xmlsec1 runs in the
// file's folder, so a reference by file name (a detached one) is the file beside it.
void PodpiszSzablony(const QString& plik, const CentrumTestowe& centrum);

} // namespace fixtury
