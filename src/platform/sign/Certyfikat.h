#pragma once
// What the signer and the verifier both read off an OpenSSL certificate.

#include <QByteArray>
#include <QString>

#include <openssl/x509.h>

namespace sign::certyfikat {

// The certificate's DER bytes; empty when it cannot be encoded.
QByteArray derOf(X509* cert);
// The subject in RFC 2253 form, non-ASCII characters kept ("CN=Jan Kowalski,O=Gmina").
QString subjectOf(X509* cert);
// The subject's most specific common name (CN); empty when it has none.
QString commonNameOf(X509* cert);
// Whether the certificate declares itself qualified: its QCStatements extension
// (1.3.6.1.5.5.7.1.3) holds the statement QcCompliance (0.4.0.1862.1.1). A certificate without the
// extension, or with one that does not parse, is not qualified.
bool isQualified(X509* cert);

} // namespace sign::certyfikat
