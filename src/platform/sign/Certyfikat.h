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

} // namespace sign::certyfikat
