/*
 * Loads a private key with its certificates from a PKCS#12 file and uses it to write an enveloped
 * or sibling XAdES signature into an XML document. Loading must succeed before signing, because
 * signing refuses an empty key and takes both the signing key and the certificate digest from the
 * loaded data. Signing parses the bytes, collects the Ids, builds the signature as an unsigned
 * template inside the tree, and lets xmlsec fill in digests, signature value and certificates.
 * Nothing in the tree may change between that step and serialisation. Both entry points report
 * failure as a text for the user and leave no partial result.
 */
#include "platform/sign/XmlSigner.h"
#include "platform/sign/Certyfikat.h"
#include "platform/sign/XmlSecInit.h"

#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QTimeZone>
#include <QUuid>

#include <libxml/parser.h>
#include <libxml/tree.h>
#include <libxml/valid.h>
#include <openssl/bio.h>
#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/pkcs12.h>
#include <openssl/x509.h>
#include <xmlsec/xmlsec.h>

#include <xmlsec/base64.h>
#include <xmlsec/keys.h>
#include <xmlsec/openssl/crypto.h>
#include <xmlsec/openssl/evp.h>
#include <xmlsec/openssl/x509.h>
#include <xmlsec/templates.h>
#include <xmlsec/transforms.h>
#include <xmlsec/xmldsig.h>
#include <xmlsec/xmltree.h>

#include <climits>
#include <mutex>
#include <vector>

namespace sign {

// What a loaded key consists of. The xmlsec key owns the private key and the certificates given to
// it, so destroying it frees them all; the DER bytes and the subject are separate copies, kept for
// the XAdES digest and for display.
struct SigningKey::Data {
    xmlSecKeyPtr key = nullptr; // the private key with its certificates, for xmlsec
    QByteArray certificateDer;  // the signer's certificate
    QString subject;
    ~Data()
    {
        if (key)
            xmlSecKeyDestroy(key);
    }
};

namespace xmlsigner {

using certyfikat::derOf;
using certyfikat::subjectOf;

const xmlChar* const XadesNs = BAD_CAST "http://uri.etsi.org/01903/v1.3.2#";
const xmlChar* const Sha256 = BAD_CAST "http://www.w3.org/2001/04/xmlenc#sha256";

// Deleters for unique_ptr, so that the many early returns below release the library objects.
struct DocFree { void operator()(xmlDoc* d) const { xmlFreeDoc(d); } };
struct P12Free { void operator()(PKCS12* p) const { PKCS12_free(p); } };
struct BioFree { void operator()(BIO* b) const { BIO_free(b); } };
struct DsigCtxFree { void operator()(xmlSecDSigCtx* c) const { xmlSecDSigCtxDestroy(c); } };

// Registers every attribute `Id` as an ID; false when one value is carried twice.
bool registerIds(xmlDoc* doc, xmlNode* node, QSet<QByteArray>& ids)
{
    // Siblings are walked by the loop and descendants by recursion, with one shared set, so a
    // repeated value is found wherever its two elements stand. The walk stops at the first
    // repetition, leaving the later Ids unregistered; the caller must then give up the document.
    for (xmlNode* n = node; n; n = n->next) {
        if (n->type != XML_ELEMENT_NODE)
            continue;
        if (xmlAttr* a = xmlHasNsProp(n, BAD_CAST "Id", nullptr)) {
            xmlChar* v = xmlNodeGetContent(reinterpret_cast<xmlNode*>(a));
            const QByteArray value(reinterpret_cast<const char*>(v));
            const bool twice = ids.contains(value);
            ids.insert(value);
            // A value that the document already knows as an ID, such as an xml:id, is not added
            // again.
            if (!twice && !xmlGetID(doc, v))
                xmlAddID(nullptr, doc, v, a);
            xmlFree(v);
            if (twice)
                return false;
        }
        if (!registerIds(doc, n->children, ids))
            return false;
    }
    return true;
}

// Depth-first search in document order: an element is tested before its descendants, and those
// before its next sibling. Returns null when nothing matches; an element without the attribute
// never matches, even for an empty id.
xmlNode* elementWithId(xmlNode* node, const QByteArray& id)
{
    for (xmlNode* n = node; n; n = n->next) {
        if (n->type != XML_ELEMENT_NODE)
            continue;
        xmlChar* v = xmlGetNoNsProp(n, BAD_CAST "Id");
        const bool match = v && id == reinterpret_cast<const char*>(v);
        xmlFree(v);
        if (match)
            return n;
        if (xmlNode* d = elementWithId(n->children, id))
            return d;
    }
    return nullptr;
}

// True also when both are the same node. It follows parent links, so the node must already be
// attached to the tree.
bool contains(const xmlNode* ancestor, const xmlNode* node)
{
    for (; node; node = node->parent)
        if (node == ancestor)
            return true;
    return false;
}

// An Id no element of the document carries.
QByteArray freshId(const char* prefix, const QSet<QByteArray>& taken)
{
    // The prefix also keeps the Id a valid XML name, which may not begin with a digit as a bare
    // UUID can.
    QByteArray id;
    do
        id = prefix + QUuid::createUuid().toByteArray(QUuid::WithoutBraces);
    while (taken.contains(id));
    return id;
}

// The default content is a null array, which gives an element without text. Text is escaped by
// xmlNewTextChild, so characters such as & need no preparation.
xmlNode* xadesChild(xmlNode* parent, xmlNs* ns, const char* name, const QByteArray& content = {})
{
    return xmlNewTextChild(parent, ns, BAD_CAST name, content.isNull() ? nullptr : BAD_CAST content.constData());
}

// ds:Object/xades:QualifyingProperties with the signing time and the certificate's digest.
xmlNode* addQualifyingProperties(xmlNode* signature, const QByteArray& signatureId, const QByteArray& propertiesId,
                                 const QDateTime& time, const QByteArray& certificateDer)
{
    xmlNode* object = xmlSecTmplSignatureAddObject(signature, nullptr, nullptr, nullptr);
    if (!object)
        return nullptr;
    // Created without a namespace of its own, the element would inherit that of ds:Object. The
    // xades prefix can be declared only on an existing node, hence the order: create, declare,
    // then switch the namespace.
    xmlNode* qp = xmlNewChild(object, nullptr, BAD_CAST "QualifyingProperties", nullptr);
    xmlNs* xades = xmlNewNs(qp, XadesNs, BAD_CAST "xades");
    xmlSetNs(qp, xades);
    xmlNewProp(qp, BAD_CAST "Target", BAD_CAST("#" + signatureId).constData());
    xmlNode* sp = xadesChild(qp, xades, "SignedProperties");
    xmlNewProp(sp, BAD_CAST "Id", BAD_CAST propertiesId.constData());
    xmlNode* ssp = xadesChild(sp, xades, "SignedSignatureProperties");
    // Written in UTC with a closing Z: 14:30 at UTC+2 becomes 12:30:00Z.
    xadesChild(ssp, xades, "SigningTime", time.toUTC().toString(Qt::ISODate).toLatin1());
    xmlNode* cert = xadesChild(xadesChild(ssp, xades, "SigningCertificateV2"), xades, "Cert");
    xmlNode* digest = xadesChild(cert, xades, "CertDigest");
    xmlNs* ds = xmlSearchNsByHref(signature->doc, signature, BAD_CAST "http://www.w3.org/2000/09/xmldsig#");
    xmlNode* method = xmlNewChild(digest, ds, BAD_CAST "DigestMethod", nullptr);
    xmlNewProp(method, BAD_CAST "Algorithm", Sha256);
    // The digest covers the DER bytes of the certificate; its 32 bytes become 44 characters of
    // Base64.
    xmlNewTextChild(digest, ds, BAD_CAST "DigestValue", BAD_CAST sha256(certificateDer).toBase64().constData());
    return sp;
}

// Signatures are written on one line: they are stored and put between the lines of a package as
// they stand, so a line break of theirs would add lines to it.
bool initialise()
{
    static std::once_flag once;
    const bool ok = xmlsig::initialise();
    // The settings are global to xmlsec, so they are made once per process, and only after a
    // successful start; a failed start leaves them for a later call.
    if (ok)
        std::call_once(once, [] {
            xmlSecSetDefaultLineFeed(BAD_CAST "");
            xmlSecBase64SetDefaultLineSize(1 << 20);
        });
    return ok;
}

// Passes the text through after emptying the thread's OpenSSL error queue, so that a later OpenSSL
// or xmlsec call does not find errors left over from this failure.
QString openSslFailure(const QString& text)
{
    ERR_clear_error();
    return text;
}

} // namespace xmlsigner

// Defaulted after the definition of Data, so that the type is complete where it is destroyed.
SigningKey::SigningKey() = default;
SigningKey::~SigningKey() = default;

bool SigningKey::isLoaded() const
{
    return d && d->key;
}

QString SigningKey::subject() const
{
    return d ? d->subject : QString();
}

// Returns an empty text on success. The previous key is dropped first, so after a failed load the
// object holds no key rather than the old one.
QString SigningKey::load(const QString& pkcs12File, const QByteArray& password)
{
    using namespace xmlsigner;
    d.reset();
    if (!xmlsigner::initialise())
        return QStringLiteral("Biblioteka podpisów nie jest dostępna.");
    QFile f(pkcs12File);
    if (!QFileInfo(pkcs12File).isFile() || !f.open(QIODevice::ReadOnly))
        return QStringLiteral("Nie można odczytać pliku klucza \"%1\".").arg(pkcs12File);
    const QByteArray bytes = f.readAll();
    // The BIO reads from bytes without copying them, so the array must outlive it.
    std::unique_ptr<BIO, BioFree> bio(BIO_new_mem_buf(bytes.constData(), int(bytes.size())));
    std::unique_ptr<PKCS12, P12Free> p12(bio ? d2i_PKCS12_bio(bio.get(), nullptr) : nullptr);
    if (!p12)
        return openSslFailure(QStringLiteral("Plik \"%1\" nie jest plikiem klucza PKCS#12.").arg(pkcs12File));
    const QByteArray pass = password; // PKCS12 wants a zero-terminated text
    // A file without a password may have been written with an empty one or with none.
    const bool macOk = !PKCS12_mac_present(p12.get()) || PKCS12_verify_mac(p12.get(), pass.constData(), -1) == 1
        || (pass.isEmpty() && PKCS12_verify_mac(p12.get(), nullptr, 0) == 1);
    // A file without a MAC passes this test whatever the PIN; a wrong one then shows only when the
    // contents are decrypted below, which is why that message names both causes.
    if (!macOk)
        return openSslFailure(QStringLiteral("Błędny PIN klucza \"%1\".").arg(pkcs12File));
    EVP_PKEY* pkey = nullptr;
    X509* cert = nullptr;
    STACK_OF(X509)* chain = nullptr;
    // Parsing can succeed although the file holds no key or no certificate, so both are checked.
    // The three results belong to this function until adopted, and their free functions accept
    // null.
    if (PKCS12_parse(p12.get(), pass.constData(), &pkey, &cert, &chain) != 1 || !pkey || !cert) {
        EVP_PKEY_free(pkey);
        X509_free(cert);
        sk_X509_pop_free(chain, X509_free);
        return openSslFailure(QStringLiteral("Plik \"%1\" nie zawiera klucza z certyfikatem lub PIN jest błędny.")
                                  .arg(pkcs12File));
    }
    auto data = std::make_unique<Data>();
    data->certificateDer = derOf(cert);
    data->subject = subjectOf(cert);
    data->key = xmlSecKeyCreate();
    // Ownership moves in steps: value takes over pkey when adoption succeeds, and the xmlsec key
    // takes over value when it is set. The two branches below free whatever was not passed on.
    xmlSecKeyDataPtr value = xmlSecOpenSSLEvpKeyAdopt(pkey);
    bool ok = data->key && value && xmlSecKeySetValue(data->key, value) == 0;
    if (!ok && value)
        xmlSecKeyDataDestroy(value);
    if (!value)
        EVP_PKEY_free(pkey);
    xmlSecKeyDataPtr x509 = ok ? xmlSecKeyEnsureData(data->key, xmlSecOpenSSLKeyDataX509Id) : nullptr;
    // The certificate goes in twice: a copy marked as the one belonging to the key, and the
    // original in the list of certificates. The original is handed over last, so if anything here
    // fails it is still ours to free.
    ok = x509 && xmlSecOpenSSLKeyDataX509AdoptKeyCert(x509, X509_dup(cert)) == 0
        && xmlSecOpenSSLKeyDataX509AdoptCert(x509, cert) == 0;
    if (!ok)
        X509_free(cert);
    // The chain's certificates are copied in, so the whole stack can be freed afterwards in either
    // case. With no chain the count is -1 and the loop does not run.
    for (int i = 0; ok && i < sk_X509_num(chain); ++i)
        ok = xmlSecOpenSSLKeyDataX509AdoptCert(x509, X509_dup(sk_X509_value(chain, i))) == 0;
    sk_X509_pop_free(chain, X509_free);
    if (!ok)
        return openSslFailure(QStringLiteral("Klucza z pliku \"%1\" nie można użyć do podpisu.").arg(pkcs12File));
    ERR_clear_error();
    // Set only once the key is complete, so isLoaded() never reports a half-built one.
    d = std::move(data);
    return {};
}

// Gives 32 raw bytes, or an empty array when OpenSSL fails. Empty input is no failure: it has a
// digest of its own.
QByteArray sha256(QByteArrayView data)
{
    unsigned char md[EVP_MAX_MD_SIZE];
    unsigned int len = 0;
    if (EVP_Digest(data.data(), size_t(data.size()), md, &len, EVP_sha256(), nullptr) != 1)
        return {};
    return QByteArray(reinterpret_cast<const char*>(md), int(len));
}

// Signs the element whose Id is given by reference and returns the whole document with the
// signature added. The result holds either the document or an error.
SignResult signElement(const QByteArray& document, const QString& reference, const SigningKey& key,
                       const SignOptions& options)
{
    using namespace xmlsigner;
    SignResult r;
    auto fail = [&r](const QString& error) {
        r.document.clear();
        r.error = error;
        return r;
    };
    if (!key.isLoaded())
        return fail(QStringLiteral("Nie wczytano klucza do podpisu."));
    if (!xmlsigner::initialise())
        return fail(QStringLiteral("Biblioteka podpisów nie jest dostępna."));
    std::unique_ptr<xmlDoc, DocFree> doc;
    // The parser takes the length as an int; a larger document leaves doc empty and is reported as
    // invalid XML.
    if (document.size() <= INT_MAX)
        doc.reset(xmlReadMemory(document.constData(), int(document.size()), nullptr, nullptr,
                                XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING));
    if (!doc || !xmlDocGetRootElement(doc.get()))
        return fail(QStringLiteral("Podpisywany dokument nie jest poprawnym plikiem XML."));
    if (doc->intSubset || doc->extSubset)
        return fail(QStringLiteral("Podpisywany dokument zawiera deklarację typu dokumentu."));

    xmlNode* root = xmlDocGetRootElement(doc.get());
    // Only the local name is compared, so a root of that name in another namespace is not wrapped.
    // With wrapRoot "A", a root B becomes A/B, while a root A stays as it is.
    if (!options.wrapRoot.isEmpty() && QString::fromUtf8(reinterpret_cast<const char*>(root->name)) != options.wrapRoot) {
        xmlNode* wrapper = xmlNewDocNode(doc.get(), nullptr, BAD_CAST options.wrapRoot.toUtf8().constData(), nullptr);
        xmlDocSetRootElement(doc.get(), wrapper); // unlinks the old root
        xmlAddChild(wrapper, root);
        root = wrapper;
    }

    QSet<QByteArray> ids;
    if (!registerIds(doc.get(), root, ids))
        return fail(QStringLiteral("Dwa elementy podpisywanego dokumentu mają ten sam identyfikator (Id)."));
    // "#a1" and "a1" mean the same element. An empty reference, or "#" alone, is refused and does
    // not stand for the whole document.
    QByteArray id = reference.toUtf8();
    if (id.startsWith('#'))
        id.remove(0, 1);
    xmlNode* target = id.isEmpty() ? nullptr : elementWithId(root, id);
    if (!target)
        return fail(QStringLiteral("Dokument nie zawiera elementu o identyfikatorze \"%1\".").arg(QString::fromUtf8(id)));

    const QByteArray signatureId = freshId("Podpis-", ids);
    const QByteArray propertiesId = freshId("WlasciwosciPodpisu-", ids);
    xmlNode* signature = xmlSecTmplSignatureCreateNsPref(doc.get(), xmlSecTransformExclC14NId,
                                                         xmlSecOpenSSLTransformRsaSha256Id,
                                                         BAD_CAST signatureId.constData(), BAD_CAST "ds");
    if (!signature)
        return fail(QStringLiteral("Nie można utworzyć podpisu."));
    // The signature becomes the last child of the root, or of a new container appended to the
    // root; an existing element of the container's name is not reused. It must be attached before
    // the references are built, because the test for an enveloped signature follows its parents.
    xmlNode* parent = root;
    if (!options.container.isEmpty())
        parent = xmlNewChild(root, nullptr, BAD_CAST options.container.toUtf8().constData(), nullptr);
    xmlAddChild(parent, signature);

    bool ok = true;
    xmlNode* content = xmlSecTmplSignatureAddReference(signature, xmlSecOpenSSLTransformSha256Id, nullptr,
                                                       BAD_CAST("#" + id).constData(), nullptr);
    // The root itself may be signed: it then holds the signature, which its digest must leave out.
    ok = content && (!contains(target, signature)
                     || xmlSecTmplReferenceAddTransform(content, xmlSecTransformEnvelopedId));
    // Transforms run in the order added: the enveloped one removes the signature from the node
    // set, and canonicalisation then turns the rest into the bytes that are digested.
    ok = ok && xmlSecTmplReferenceAddTransform(content, xmlSecTransformExclC14NId);
    // The second reference puts the signing time and certificate digest under the signature too.
    // Its target does not exist yet; addQualifyingProperties creates it below with the same Id.
    xmlNode* props = ok ? xmlSecTmplSignatureAddReference(signature, xmlSecOpenSSLTransformSha256Id, nullptr,
                                                          BAD_CAST("#" + propertiesId).constData(),
                                                          BAD_CAST "http://uri.etsi.org/01903#SignedProperties")
                        : nullptr;
    ok = props && xmlSecTmplReferenceAddTransform(props, xmlSecTransformExclC14NId);
    xmlNode* keyInfo = ok ? xmlSecTmplSignatureEnsureKeyInfo(signature, nullptr) : nullptr;
    xmlNode* x509 = keyInfo ? xmlSecTmplKeyInfoAddX509Data(keyInfo) : nullptr;
    // Adds an empty placeholder that xmlsec fills from the certificates stored with the key.
    ok = x509 && xmlSecTmplX509DataAddCertificate(x509);
    const QDateTime time = options.signingTime.isValid() ? options.signingTime : QDateTime::currentDateTimeUtc();
    xmlNode* sp = ok ? addQualifyingProperties(signature, signatureId, propertiesId, time, key.data()->certificateDer)
                     : nullptr;
    if (!sp)
        return fail(QStringLiteral("Nie można utworzyć podpisu."));
    // These two elements were created after registerIds ran. Without their registration the
    // reference to the signed properties could not be resolved, and signing would fail.
    for (xmlNode* n : {signature, sp}) {
        xmlAttr* a = xmlHasNsProp(n, BAD_CAST "Id", nullptr);
        xmlChar* v = xmlNodeGetContent(reinterpret_cast<xmlNode*>(a));
        xmlAddID(nullptr, doc.get(), v, a);
        xmlFree(v);
    }

    std::unique_ptr<xmlSecDSigCtx, DsigCtxFree> ctx(xmlSecDSigCtxCreate(nullptr));
    if (!ctx)
        return fail(QStringLiteral("Nie można utworzyć podpisu."));
    // References may point only into this document, so signing opens no file or address.
    ctx->enabledReferenceUris = xmlSecTransformUriTypeSameDocument;
    // The context destroys its key with itself, so it gets a duplicate and the caller's key stays
    // usable for further signatures.
    ctx->signKey = xmlSecKeyDuplicate(key.data()->key);
    if (!ctx->signKey || xmlSecDSigCtxSign(ctx.get(), signature) < 0) {
        ERR_clear_error();
        return fail(QStringLiteral("Podpisanie dokumentu nie powiodło się."));
    }

    xmlChar* out = nullptr;
    int size = 0;
    // Written without reformatting, since added indentation inside signed elements would change
    // their digests. The output is UTF-8 whatever the encoding of the input.
    xmlDocDumpMemoryEnc(doc.get(), &out, &size, "UTF-8");
    r.document = QByteArray(reinterpret_cast<const char*>(out), size);
    xmlFree(out);
    if (r.document.isEmpty())
        return fail(QStringLiteral("Nie można zapisać podpisanego dokumentu."));
    return r;
}

} // namespace sign
