/*
 * Reads an X.509 certificate through OpenSSL and returns its encoding, its subject and whether it
 * declares itself qualified, as Qt values. The functions keep no state and do not take over the
 * certificate, which stays the caller's; what OpenSSL allocates on the way is copied and released
 * before they return.
 */
#include "platform/sign/Certyfikat.h"

#include <openssl/asn1.h>
#include <openssl/bio.h>
#include <openssl/crypto.h>
#include <openssl/objects.h>

#include <cstring>
#include <memory>

namespace sign::certyfikat {

QByteArray derOf(X509* cert)
{
    // With a null pointer passed in, i2d_X509 allocates the buffer itself, which is why it has to
    // go back through OPENSSL_free.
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
    // The RFC 2253 flags convert the text to UTF-8; clearing ESC_MSB stops bytes above 127 from
    // being written as backslash escapes.
    X509_NAME_print_ex(b, X509_get_subject_name(cert), 0, XN_FLAG_RFC2253 & ~ASN1_STRFLGS_ESC_MSB);
    char* p = nullptr;
    const long n = BIO_get_mem_data(b, &p);
    // The bytes belong to the BIO, so they are copied into the string before BIO_free.
    const QString s = QString::fromUtf8(p, n);
    BIO_free(b);
    return s;
}

QString commonNameOf(X509* cert)
{
    const X509_NAME* name = X509_get_subject_name(cert);
    int last = -1;
    // A subject lists its parts from general to specific, so with several common names the last
    // one found wins.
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

namespace {

// QCStatements ::= SEQUENCE OF QCStatement; QCStatement ::= SEQUENCE { statementId OBJECT
// IDENTIFIER, statementInfo ANY OPTIONAL }.
const char* const QcStatementsOid = "1.3.6.1.5.5.7.1.3";
const char* const QcComplianceOid = "0.4.0.1862.1.1";

// Frees the elements along with the stack that holds them.
struct SequenceFree {
    void operator()(ASN1_SEQUENCE_ANY* s) const { sk_ASN1_TYPE_pop_free(s, ASN1_TYPE_free); }
};

// OBJ_obj2txt returns the full length even when it had to cut the text, so a result of 80 or more
// means truncation and counts as no match.
bool isOid(const ASN1_OBJECT* object, const char* oid)
{
    char text[80];
    const int n = OBJ_obj2txt(text, sizeof text, object, 1);
    return n > 0 && n < int(sizeof text) && std::strcmp(text, oid) == 0;
}

} // namespace

bool isQualified(X509* cert)
{
    ASN1_OBJECT* extensionOid = OBJ_txt2obj(QcStatementsOid, 1);
    if (!extensionOid)
        return false;
    const int at = X509_get_ext_by_OBJ(cert, extensionOid, -1);
    ASN1_OBJECT_free(extensionOid);
    if (at < 0)
        return false;
    const ASN1_OCTET_STRING* value = X509_EXTENSION_get_data(X509_get_ext(cert, at));
    // d2i_ASN1_SEQUENCE_ANY moves the pointer it is given, so it works on a local copy.
    const unsigned char* p = ASN1_STRING_get0_data(value);
    const std::unique_ptr<ASN1_SEQUENCE_ANY, SequenceFree> statements(d2i_ASN1_SEQUENCE_ANY(nullptr, &p, ASN1_STRING_length(value)));
    if (!statements)
        return false;
    for (int i = 0; i < sk_ASN1_TYPE_num(statements.get()); ++i) {
        const ASN1_TYPE* statement = sk_ASN1_TYPE_value(statements.get(), i);
        // An element of another shape is skipped, not treated as an error, so a later statement
        // can still match.
        if (ASN1_TYPE_get(statement) != V_ASN1_SEQUENCE)
            continue;
        // The statement's own encoding, tag and length included.
        const unsigned char* q = ASN1_STRING_get0_data(statement->value.sequence);
        const std::unique_ptr<ASN1_SEQUENCE_ANY, SequenceFree> fields(
            d2i_ASN1_SEQUENCE_ANY(nullptr, &q, ASN1_STRING_length(statement->value.sequence)));
        if (!fields || sk_ASN1_TYPE_num(fields.get()) < 1)
            continue;
        const ASN1_TYPE* id = sk_ASN1_TYPE_value(fields.get(), 0);
        // The identifier alone decides; any statementInfo after it is ignored.
        if (ASN1_TYPE_get(id) == V_ASN1_OBJECT && isOid(id->value.object, QcComplianceOid))
            return true;
    }
    return false;
}

} // namespace sign::certyfikat
