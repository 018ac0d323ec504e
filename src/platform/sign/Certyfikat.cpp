#include "platform/sign/Certyfikat.h"

#include <openssl/bio.h>
#include <openssl/crypto.h>

namespace sign::certyfikat {

QByteArray derOf(X509* cert)
{
    unsigned char* p = nullptr;
    const int n = i2d_X509(cert, &p);
    if (n <= 0)
        return {};
    const QByteArray der(reinterpret_cast<const char*>(p), n);
    OPENSSL_free(p);
    return der;
}

QString subjectOf(X509* cert)
{
    BIO* b = BIO_new(BIO_s_mem());
    X509_NAME_print_ex(b, X509_get_subject_name(cert), 0, XN_FLAG_RFC2253 & ~ASN1_STRFLGS_ESC_MSB);
    char* p = nullptr;
    const long n = BIO_get_mem_data(b, &p);
    const QString s = QString::fromUtf8(p, n);
    BIO_free(b);
    return s;
}

QString commonNameOf(X509* cert)
{
    const X509_NAME* name = X509_get_subject_name(cert);
    int last = -1;
    for (int i = X509_NAME_get_index_by_NID(name, NID_commonName, -1); i >= 0; i = X509_NAME_get_index_by_NID(name, NID_commonName, i))
        last = i;
    if (last < 0)
        return {};
    unsigned char* utf8 = nullptr;
    const int n = ASN1_STRING_to_UTF8(&utf8, X509_NAME_ENTRY_get_data(X509_NAME_get_entry(name, last)));
    if (n < 0)
        return {};
    const QString s = QString::fromUtf8(reinterpret_cast<const char*>(utf8), n);
    OPENSSL_free(utf8);
    return s;
}

} // namespace sign::certyfikat
