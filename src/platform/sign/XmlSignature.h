#pragma once
// Verification of one XML-DSig signature (with its XAdES properties, when it has them) of a received
// document. The document is untrusted:
// - it is parsed without network, DTD loading or entity substitution; a document type declaration
//   refuses it;
// - every attribute `Id` is an ID; two elements with the same `Id` make every signature of the
//   document unverified;
// - a reference may point only at the same document ("" or "#…") or, for a detached signature, at
//   the accompanying package by its file name, whose bytes the caller gives; any other URI leaves
//   the signature unverified and is never opened;
// - the signer's certificate (the one of KeyInfo/X509Data that issued none of the others) must
//   chain to the trusted roots; the chain is checked without the current time, and the signing day
//   must lie within the certificate's first and last day, so a signature without a signing time
//   does not verify;
// - XAdES `SigningCertificate` (or `SigningCertificateV2`) must hold the digest of that certificate,
//   and the `SignedProperties` must be covered by a reference.

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>

namespace sign {

struct VerifyOptions {
    // A PEM file or a folder of them (*.pem, *.crt, *.cer) with the trusted certificates; empty:
    // the system's trusted certificates.
    QString trusted;
    // For a detached signature: the file name by which it references the package, and the package.
    QString detachedName;
    QByteArray detachedData;
    // Leaves out only the rule that the signing day lies within the certificate's first and last
    // day, for a caller that judges the validity itself (the card check); every other check stays,
    // a readable signing time included.
    bool skipValidityDay = false;
};

struct VerifyResult {
    bool verified = false;
    // XAdES `SigningTime`; invalid when the signature has none (or it cannot be read).
    QDateTime signingTime;
    // The signer certificate, when one was found (also when the signature did not verify).
    QString signerSubject; // RFC 2253, e.g. "CN=Jan Kowalski,O=Gmina"
    QString signerName;    // its common name (CN), e.g. "Jan Kowalski"; empty when it has none
    QDateTime notBefore;
    QDateTime notAfter;
    // The signer certificate declares itself qualified (QcCompliance in its QCStatements).
    bool qualified = false;
    // Why it did not verify, in words for the user; empty when verified.
    QString reason;
};

// Verifies the index-th element named `Signature` of the document, counted from 0 in document order
// over every element of that local name, nested ones and those of other namespaces included (one
// outside the XML-DSig namespace does not verify).
VerifyResult verifySignature(const QByteArray& document, int index, const VerifyOptions& options);
// Verifies the `Signature` element whose attribute `Id` is `id`.
VerifyResult verifySignature(const QByteArray& document, const QString& id, const VerifyOptions& options);

// Verifies every element named `Signature` of the document, parsed once: one result per element,
// in the order of the index above. Empty when the document itself is refused (it does not parse,
// or declares a document type); the single-signature calls give the reason.
QList<VerifyResult> verifySignatures(const QByteArray& document, const VerifyOptions& options);

// The trust setting: `Zaufane` in section `Weryfikacja` of the INI file (by default podpis.ini in
// the folder of WIN.INI, as the INI layer resolves names without a folder). A relative path is taken
// against the INI file's folder; an empty value stays empty (the system's certificates).
QString trustSetting(const QString& iniFile = QStringLiteral("podpis.ini"));

} // namespace sign
