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

} // namespace sign::certyfikat
