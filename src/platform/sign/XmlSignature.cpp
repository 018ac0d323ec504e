/*
 * Verifies XML signatures, with their XAdES properties, in a document held in memory. parse()
 * refuses documents that cannot be examined and gathers the signatures; verifyNode() then takes
 * one through its checks: references, signature value, certificate chain, signed properties and
 * signing time, stopping at the first failure with a reason. The public functions differ in how
 * they pick signatures. A thread-local pointer to the options lets xmlsec's input callbacks serve
 * the detached package while a verification runs, and the trust store and trust setting are cached
 * between calls under mutexes.
 */
#include "platform/sign/XmlSignature.h"
#include "platform/sign/Certyfikat.h"
#include "platform/sign/XmlSecInit.h"

#include "platform/ini/IniFile.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QSet>
#include <QTimeZone>
#include <QUrl>

#include <libxml/parser.h>
#include <libxml/tree.h>
#include <libxml/valid.h>
#include <openssl/bio.h>
#include <openssl/x509.h>
#include <openssl/x509_vfy.h>
#include <openssl/x509v3.h>
#include <xmlsec/xmlsec.h>

#include <xmlsec/errors.h>
#include <xmlsec/io.h>
#include <xmlsec/keys.h>
#include <xmlsec/openssl/app.h>
#include <xmlsec/openssl/crypto.h>
#include <xmlsec/openssl/evp.h>
#include <xmlsec/transforms.h>
#include <xmlsec/xmldsig.h>
#include <xmlsec/xmltree.h>

#include <functional>
#include <memory>
#include <mutex>
#include <vector>

namespace sign {
namespace xmlsig {

using certyfikat::commonNameOf;
using certyfikat::derOf;
using certyfikat::isQualified;
using certyfikat::subjectOf;

const char* const DsigNs = "http://www.w3.org/2000/09/xmldsig#";
// XAdES versions differ in what follows this prefix, so isXades() compares the beginning of the
// namespace only.
const char* const XadesNsPrefix = "http://uri.etsi.org/01903/";

// The options of the verification running on this thread: the IO callback serves the detached
// package from them and nothing else.
thread_local const VerifyOptions* tCurrent = nullptr;

struct DocFree { void operator()(xmlDoc* d) const { xmlFreeDoc(d); } };
struct X509Free { void operator()(X509* x) const { X509_free(x); } };
struct StoreCtxFree { void operator()(X509_STORE_CTX* c) const { X509_STORE_CTX_free(c); } };
// Frees the stack but not the certificates on it, which Certificates owns; popping them too would
// free them twice.
struct StackFree { void operator()(STACK_OF(X509)* s) const { sk_X509_free(s); } };
struct DsigCtxFree { void operator()(xmlSecDSigCtx* c) const { xmlSecDSigCtxDestroy(c); } };

QString text(const xmlNode* node)
{
    xmlChar* c = xmlNodeGetContent(node);
    const QString s = QString::fromUtf8(reinterpret_cast<const char*>(c));
    xmlFree(c);
    return s;
}

// A missing attribute and an empty one both look empty to the caller; where the difference
// matters, hasAttribute() tells them apart.
QString attribute(const xmlNode* node, const char* name)
{
    xmlChar* v = xmlGetNoNsProp(node, reinterpret_cast<const xmlChar*>(name));
    if (!v)
        return {};
    const QString s = QString::fromUtf8(reinterpret_cast<const char*>(v));
    xmlFree(v);
    return s;
}

bool hasAttribute(const xmlNode* node, const char* name)
{
    return xmlHasNsProp(node, reinterpret_cast<const xmlChar*>(name), nullptr) != nullptr;
}

bool isDsig(const xmlNode* n, const char* name)
{
    return n->type == XML_ELEMENT_NODE && n->ns && xmlStrEqual(n->ns->href, BAD_CAST DsigNs)
        && xmlStrEqual(n->name, BAD_CAST name);
}

bool isXades(const xmlNode* n, const char* name)
{
    return n->type == XML_ELEMENT_NODE && n->ns
        && xmlStrncmp(n->ns->href, BAD_CAST XadesNsPrefix, int(strlen(XadesNsPrefix))) == 0
        && xmlStrEqual(n->name, BAD_CAST name);
}

using Match = bool (*)(const xmlNode*, const char*);

// Looks at direct children only, in document order; a null parent gives an empty list.
std::vector<xmlNode*> children(xmlNode* parent, Match match, const char* name)
{
    std::vector<xmlNode*> out;
    for (xmlNode* c = parent ? parent->children : nullptr; c; c = c->next)
        if (match(c, name))
            out.push_back(c);
    return out;
}

// Searches depth first, so the result is the first match in document order. The parent itself is
// not tested and must not be null.
xmlNode* firstDescendant(xmlNode* parent, Match match, const char* name)
{
    for (xmlNode* c = parent->children; c; c = c->next) {
        if (c->type != XML_ELEMENT_NODE)
            continue;
        if (match(c, name))
            return c;
        if (xmlNode* d = firstDescendant(c, match, name))
            return d;
    }
    return nullptr;
}

// Registers every attribute `Id` as an ID and collects the elements named `Signature` (in any
// namespace, as a package reader counts them) in document order; `duplicate` is set when
// one `Id` value is carried twice.
void scan(xmlDoc* doc, xmlNode* node, QSet<QString>& ids, std::vector<xmlNode*>& signatures, bool& duplicate)
{
    for (xmlNode* n = node; n; n = n->next) {
        if (n->type != XML_ELEMENT_NODE)
            continue;
        if (xmlAttr* a = xmlHasNsProp(n, BAD_CAST "Id", nullptr)) {
            const QString value = attribute(n, "Id");
            // Only the first element with a given value is registered; the repeat sets the flag,
            // on which verifyNode() refuses the signatures of the document.
            if (ids.contains(value)) {
                duplicate = true;
            } else {
                ids.insert(value);
                xmlChar* v = xmlNodeGetContent(reinterpret_cast<xmlNode*>(a));
                // Without a DTD the parser does not know that Id is an identifier; this
                // registration is what lets a reference such as "#abc" find its element.
                xmlAddID(nullptr, doc, v, a);
                xmlFree(v);
            }
        }
        if (xmlStrEqual(n->name, BAD_CAST "Signature"))
            signatures.push_back(n);
        // The loop walks siblings and the recursion goes down, so the call depth follows the
        // nesting of the document, not its length.
        scan(doc, n->children, ids, signatures, duplicate);
    }
}

// The name matches as written or percent-decoded: "a%20b.zip" matches a package named "a b.zip".
// With no detached name set, nothing matches.
bool isDetachedUri(const QString& uri, const VerifyOptions& o)
{
    return !o.detachedName.isEmpty()
        && (uri == o.detachedName || QUrl::fromPercentEncoding(uri.toUtf8()) == o.detachedName);
}

// The only input xmlsec may open: the detached package, from memory.
struct MemoryInput {
    QByteArray data;
    // Stays between 0 and the size of data; readInput() alone moves it.
    qsizetype pos = 0;
};

// Outside a running verification tCurrent is null and every address is declined.
int matchInput(const char* uri)
{
    return tCurrent && uri && isDetachedUri(QString::fromUtf8(uri), *tCurrent) ? 1 : 0;
}

// The object made here belongs to xmlsec until it calls closeInput(), which deletes it.
void* openInput(const char* uri)
{
    if (!matchInput(uri))
        return nullptr;
    return new MemoryInput{tCurrent->detachedData};
}

int readInput(void* context, char* buffer, int len)
{
    auto* in = static_cast<MemoryInput*>(context);
    // At the end of the data this is 0, which tells the reader to stop: 10 bytes read with a
    // buffer of 4 come as 4, 4, 2 and 0.
    const int n = int(qMin<qsizetype>(len, in->data.size() - in->pos));
    memcpy(buffer, in->data.constData() + in->pos, size_t(n));
    in->pos += n;
    return n;
}

int closeInput(void* context)
{
    delete static_cast<MemoryInput*>(context);
    return 0;
}

// A null input makes the load of any external entity fail. The loader is set for the whole
// process, so it also governs other users of libxml2 in it.
xmlParserInputPtr refuseEntity(const char*, const char*, xmlParserCtxtPtr)
{
    return nullptr;
}

// The libraries would otherwise print to the error stream; callers get their explanation from the
// result's reason.
void quietErrors(const char*, int, const char*, const char*, const char*, int, const char*) {}
void quietGeneric(void*, const char*, ...) {}

// The first call does the work and threads arriving meanwhile wait for it. A failure is final: ok
// stays false and later calls do not try again.
bool initialise()
{
    static bool ok = false;
    static std::once_flag once;
    std::call_once(once, [] {
        xmlInitParser();
        xmlSetExternalEntityLoader(refuseEntity);
        if (xmlSecInit() < 0 || xmlSecCheckVersion() != 1 || xmlSecOpenSSLAppInit(nullptr) < 0
            || xmlSecOpenSSLInit() < 0)
            return;
        xmlSecErrorsSetCallback(quietErrors);
        // Drop the file, http and ftp handlers xmlsec registers by default.
        xmlSecIOCleanupCallbacks();
        // Has to follow the cleanup, which would remove these handlers as well.
        ok = xmlSecIORegisterCallbacks(matchInput, openInput, readInput, closeInput) == 0;
    });
    return ok;
}

// Certificate times are in UTC. struct tm counts years from 1900 and months from 0, hence the
// corrections; a missing or unreadable time gives an invalid QDateTime.
QDateTime fromAsn1(const ASN1_TIME* t)
{
    struct tm tm {};
    if (!t || ASN1_TIME_to_tm(t, &tm) != 1)
        return {};
    return QDateTime(QDate(tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday), QTime(tm.tm_hour, tm.tm_min, tm.tm_sec),
                     QTimeZone::utc());
}

// An unknown address returns false and leaves `algorithm` unset, so it may be used only after
// true.
bool digestAlgorithm(const QString& uri, QCryptographicHash::Algorithm& algorithm)
{
    static const QHash<QString, QCryptographicHash::Algorithm> known{
        {QStringLiteral("http://www.w3.org/2000/09/xmldsig#sha1"), QCryptographicHash::Sha1},
        {QStringLiteral("http://www.w3.org/2001/04/xmlenc#sha256"), QCryptographicHash::Sha256},
        {QStringLiteral("http://www.w3.org/2001/04/xmldsig-more#sha384"), QCryptographicHash::Sha384},
        {QStringLiteral("http://www.w3.org/2001/04/xmlenc#sha512"), QCryptographicHash::Sha512},
    };
    const auto it = known.find(uri);
    if (it == known.end())
        return false;
    algorithm = *it;
    return true;
}

// The certificates of KeyInfo/X509Data; the signer is the first that issued none of the others.
struct Certificates {
    std::vector<std::unique_ptr<X509, X509Free>> all;
    // Points into `all` and lives as long as it; null when no certificate could be read or each
    // one issued another.
    X509* signer = nullptr;
};

Certificates certificatesOf(xmlNode* signature)
{
    Certificates out;
    for (xmlNode* keyInfo : children(signature, isDsig, "KeyInfo"))
        for (xmlNode* data : children(keyInfo, isDsig, "X509Data"))
            for (xmlNode* c : children(data, isDsig, "X509Certificate")) {
                // fromBase64 skips the line breaks and blanks that usually wrap the encoded
                // certificate.
                const QByteArray der = QByteArray::fromBase64(text(c).toLatin1());
                const auto* p = reinterpret_cast<const unsigned char*>(der.constData());
                // An entry that is not a certificate is passed over, and the rest are still used.
                if (X509* x = d2i_X509(nullptr, &p, long(der.size())))
                    out.all.emplace_back(x);
            }
    // For a list of root, intermediate and signer, the root issued the intermediate and the
    // intermediate issued the signer, so the third is chosen. The test d != c lets a single
    // self-signed certificate be its own signer.
    for (const auto& c : out.all) {
        bool issuer = false;
        for (const auto& d : out.all)
            if (d != c && X509_check_issued(c.get(), d.get()) == X509_V_OK)
                issuer = true;
        if (!issuer) {
            out.signer = c.get();
            break;
        }
    }
    return out;
}

using SharedStore = std::shared_ptr<X509_STORE>;

// The files a trust setting names: the file itself, or the certificate files of its folder.
QStringList trustFiles(const QString& trusted)
{
    const QFileInfo fi(trusted);
    QStringList files;
    if (fi.isDir()) {
        // Sorting by name makes an unchanged folder give the same list, and so the same stamp, at
        // each call.
        const QDir dir(trusted);
        for (const QString& f : dir.entryList({QStringLiteral("*.pem"), QStringLiteral("*.crt"), QStringLiteral("*.cer")},
                                              QDir::Files | QDir::Readable, QDir::Name))
            files << dir.filePath(f);
    } else if (fi.isFile()) {
        files << trusted;
    }
    return files;
}

// What the files are now: each one's path, size and modification time. A store read from files of
// the same stamp holds the same certificates.
QByteArray trustStamp(const QString& trusted, const QStringList& files)
{
    QByteArray stamp = trusted.toUtf8();
    for (const QString& f : files) {
        const QFileInfo fi(f);
        // The zero bytes keep neighbouring fields apart, so that two different lists cannot run
        // together into one stamp.
        stamp += '\0' + f.toUtf8() + '\0' + QByteArray::number(fi.size()) + '\0'
            + QByteArray::number(fi.fileTime(QFileDevice::FileModificationTime).toMSecsSinceEpoch());
    }
    return stamp;
}

// The trusted certificates of the setting, or null when none could be read. The system's store is
// made anew at each call (it reads its folder lazily); a named file or folder is read once and kept
// while its files keep their stamp, so that a batch of signatures does not parse it again for each.
SharedStore trustedStore(const QString& trusted)
{
    auto make = [] {
        SharedStore store(X509_STORE_new(), X509_STORE_free);
        // Received signatures are checked long after they were made: the validity period is
        // checked against the signing time instead.
        if (store)
            X509_VERIFY_PARAM_set_flags(X509_STORE_get0_param(store.get()), X509_V_FLAG_NO_CHECK_TIME);
        return store;
    };
    if (trusted.isEmpty()) {
        SharedStore store = make();
        if (store)
            X509_STORE_set_default_paths(store.get());
        return store;
    }
    // Guards the two values below. Loading happens outside the lock, so two threads may read the
    // same files at once; each gets a complete store and the later one is kept.
    static std::mutex guard;
    static QByteArray keptStamp;
    static SharedStore kept;
    const QStringList files = trustFiles(trusted);
    // Taken before the files are read: if one changes during the load, the next call sees a
    // different stamp and reads again.
    const QByteArray stamp = trustStamp(trusted, files);
    {
        const std::lock_guard<std::mutex> lock(guard);
        if (kept && keptStamp == stamp)
            return kept;
    }
    SharedStore store = make();
    if (!store)
        return {};
    int loaded = 0;
    // A file that cannot be loaded is tolerated as long as another one gives certificates; when
    // none does, the caller gets null and nothing is cached.
    for (const QString& f : files)
        loaded += X509_STORE_load_file(store.get(), QFile::encodeName(f).constData()) == 1;
    if (loaded == 0)
        return {};
    const std::lock_guard<std::mutex> lock(guard);
    keptStamp = stamp;
    // Replacing the kept store does not disturb a check still running on the old one, since its
    // shared pointer keeps that store alive.
    kept = store;
    return store;
}

// Empty when the certificate chains to a trusted root, else why not.
QString checkChain(const Certificates& certs, const QString& trusted)
{
    const SharedStore store = trustedStore(trusted);
    if (!store)
        return QStringLiteral("Nie można odczytać zaufanych certyfikatów z \"%1\".").arg(trusted);
    // The other certificates of the signature only help to build the path to a root; the root
    // itself has to come from the store.
    std::unique_ptr<STACK_OF(X509), StackFree> untrusted(sk_X509_new_null());
    for (const auto& c : certs.all)
        if (c.get() != certs.signer)
            sk_X509_push(untrusted.get(), c.get());
    std::unique_ptr<X509_STORE_CTX, StoreCtxFree> ctx(X509_STORE_CTX_new());
    if (!ctx || X509_STORE_CTX_init(ctx.get(), store.get(), certs.signer, untrusted.get()) != 1)
        return QStringLiteral("Nie można sprawdzić certyfikatu podpisującego.");
    if (X509_verify_cert(ctx.get()) == 1)
        return {};
    return QStringLiteral("Certyfikat podpisującego nie pochodzi od zaufanego wystawcy (%1).")
        .arg(QString::fromUtf8(X509_verify_cert_error_string(X509_STORE_CTX_get_error(ctx.get()))));
}

// Once a transform is enabled by name, xmlsec accepts only those on the list. XPath and XSLT are
// not on it, so a signature that uses them fails. Canonicalisation goes on both lists because it
// serves the references and SignedInfo alike.
void enableTransforms(xmlSecDSigCtx* ctx)
{
    const xmlSecTransformId c14n[] = {
        xmlSecTransformInclC14NId,   xmlSecTransformInclC14NWithCommentsId,   xmlSecTransformInclC14N11Id,
        xmlSecTransformInclC14N11WithCommentsId, xmlSecTransformExclC14NId, xmlSecTransformExclC14NWithCommentsId,
    };
    const xmlSecTransformId reference[] = {
        xmlSecTransformEnvelopedId,       xmlSecTransformBase64Id,          xmlSecOpenSSLTransformSha1Id,
        xmlSecOpenSSLTransformSha256Id,   xmlSecOpenSSLTransformSha384Id,   xmlSecOpenSSLTransformSha512Id,
    };
    const xmlSecTransformId signature[] = {
        xmlSecOpenSSLTransformRsaSha1Id,   xmlSecOpenSSLTransformRsaSha256Id,   xmlSecOpenSSLTransformRsaSha384Id,
        xmlSecOpenSSLTransformRsaSha512Id, xmlSecOpenSSLTransformEcdsaSha256Id, xmlSecOpenSSLTransformEcdsaSha384Id,
        xmlSecOpenSSLTransformEcdsaSha512Id,
    };
    for (xmlSecTransformId t : c14n) {
        xmlSecDSigCtxEnableReferenceTransform(ctx, t);
        xmlSecDSigCtxEnableSignatureTransform(ctx, t);
    }
    for (xmlSecTransformId t : reference)
        xmlSecDSigCtxEnableReferenceTransform(ctx, t);
    for (xmlSecTransformId t : signature)
        xmlSecDSigCtxEnableSignatureTransform(ctx, t);
}

// Empty when the signature value and every reference verify with the signer's key.
QString checkSignatureValue(xmlNode* signature, X509* signer, const VerifyOptions& options)
{
    std::unique_ptr<xmlSecDSigCtx, DsigCtxFree> ctx(xmlSecDSigCtxCreate(nullptr));
    if (!ctx)
        return QStringLiteral("Nie można sprawdzić podpisu.");
    // Allows references to the whole document ("") and to a part of it ("#id").
    ctx->enabledReferenceUris = xmlSecTransformUriType(xmlSecTransformUriTypeEmpty | xmlSecTransformUriTypeSameDocument);
    // A package name may look like a local path or a remote address to xmlsec, so both kinds are
    // admitted here; which one is really opened is still decided by matchInput().
    if (!options.detachedName.isEmpty())
        ctx->enabledReferenceUris = xmlSecTransformUriType(ctx->enabledReferenceUris | xmlSecTransformUriTypeLocal
                                                           | xmlSecTransformUriTypeRemote);
    ctx->keyInfoReadCtx.retrievalMethodCtx.enabledUris = xmlSecTransformUriTypeSameDocument;
    enableTransforms(ctx.get());
    EVP_PKEY* publicKey = X509_get_pubkey(signer);
    // On success the key data takes over publicKey; on failure it is still ours, so the branch
    // below frees it.
    xmlSecKeyDataPtr data = publicKey ? xmlSecOpenSSLEvpKeyAdopt(publicKey) : nullptr;
    if (!data) {
        EVP_PKEY_free(publicKey);
        return QStringLiteral("Klucz certyfikatu podpisującego nie jest obsługiwany.");
    }
    // The key of the checked certificate, never one read from KeyInfo by xmlsec.
    xmlSecKeyPtr key = xmlSecKeyCreate();
    // The same handover once more: after success `key` owns `data`, after failure both are
    // destroyed separately.
    if (!key || xmlSecKeySetValue(key, data) < 0) {
        xmlSecKeyDataDestroy(data);
        if (key)
            xmlSecKeyDestroy(key);
        return QStringLiteral("Nie można sprawdzić podpisu.");
    }
    // From here the context owns the key and frees it when it is destroyed.
    ctx->signKey = key;
    // The callbacks run on this thread inside the next call, so the pointer is set just for its
    // duration and never outlives `options`.
    tCurrent = &options;
    const int rc = xmlSecDSigCtxVerify(ctx.get(), signature);
    tCurrent = nullptr;
    // A negative result means the check could not be carried out; a completed check that found a
    // mismatch shows in ctx->status instead.
    if (rc < 0)
        return QStringLiteral("Podpisu nie można sprawdzić: jego budowa lub algorytmy nie są obsługiwane.");
    if (ctx->status != xmlSecDSigStatusSucceeded)
        return QStringLiteral("Podpis nie zgadza się z podpisaną treścią.");
    return {};
}

// Empty when the signed XAdES properties name the signer's certificate by its digest.
QString checkCertificateDigest(xmlNode* signedProperties, X509* signer)
{
    // The newer element is preferred, and the older one is read only when it is absent.
    xmlNode* sc = firstDescendant(signedProperties, isXades, "SigningCertificateV2");
    if (!sc)
        sc = firstDescendant(signedProperties, isXades, "SigningCertificate");
    if (!sc)
        return QStringLiteral("Podpis nie wskazuje certyfikatu podpisującego (SigningCertificate).");
    const QByteArray der = derOf(signer);
    // One matching entry is enough. Entries without a digest, or with an algorithm that
    // digestAlgorithm() does not know, are skipped, so if all are like that the check fails.
    for (xmlNode* cert : children(sc, isXades, "Cert")) {
        xmlNode* certDigest = firstDescendant(cert, isXades, "CertDigest");
        if (!certDigest)
            continue;
        const auto method = children(certDigest, isDsig, "DigestMethod");
        const auto value = children(certDigest, isDsig, "DigestValue");
        QCryptographicHash::Algorithm algorithm;
        if (method.empty() || value.empty() || !digestAlgorithm(attribute(method.front(), "Algorithm"), algorithm))
            continue;
        // KeyInfo need not be covered by the signature; this digest, which is, ties the
        // certificate used for the check to the one the signer named.
        if (QCryptographicHash::hash(der, algorithm) == QByteArray::fromBase64(text(value.front()).toLatin1()))
            return {};
    }
    return QStringLiteral("Skrót certyfikatu we właściwościach podpisu nie zgadza się z certyfikatem podpisującego.");
}

// Gives an invalid QDateTime for text in neither form. A time ending in Z or an offset keeps it;
// one without is taken as local time.
QDateTime readDateTime(const QString& value)
{
    const QString t = value.trimmed();
    QDateTime d = QDateTime::fromString(t, Qt::ISODateWithMs);
    if (!d.isValid())
        d = QDateTime::fromString(t, Qt::ISODate);
    return d;
}

// The parsed document with its IDs registered, or why it is refused as a whole.
struct Parsed {
    // Owns the tree that the pointers in `signatures` lead into, so a Parsed must outlive every
    // use of them.
    std::unique_ptr<xmlDoc, DocFree> doc;
    std::vector<xmlNode*> signatures;
    bool duplicateId = false;
    // When not empty, the document was turned down before scan() ran and `signatures` is empty.
    QString refusal;
};

Parsed parse(const QByteArray& document)
{
    Parsed p;
    if (!initialise()) {
        p.refusal = QStringLiteral("Biblioteka podpisów nie jest dostępna.");
        return p;
    }
    // libxml2 keeps this handler per thread, so it is set at each parse and not once in
    // initialise().
    xmlSetGenericErrorFunc(nullptr, quietGeneric);
    // xmlReadMemory takes the length as an int; a larger document is not parsed and is refused
    // below like malformed XML.
    if (document.size() <= INT_MAX)
        p.doc.reset(xmlReadMemory(document.constData(), int(document.size()), nullptr, nullptr,
                                  XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING));
    if (!p.doc) {
        p.refusal = QStringLiteral("Dokument podpisany nie jest poprawnym plikiem XML.");
        return p;
    }
    // A DTD can define entities and default attributes, so the tree could hold content that the
    // elements themselves do not show.
    if (p.doc->intSubset || p.doc->extSubset) {
        p.refusal = QStringLiteral("Dokument podpisany zawiera deklarację typu dokumentu.");
        return p;
    }
    QSet<QString> ids;
    scan(p.doc.get(), xmlDocGetRootElement(p.doc.get()), ids, p.signatures, p.duplicateId);
    return p;
}

VerifyResult verifyNode(const Parsed& parsed, xmlNode* signature, const VerifyOptions& options)
{
    VerifyResult r;
    // Only the verdict and the reason change; the signer and time already filled in stay in the
    // returned result.
    auto fail = [&r](const QString& reason) {
        r.verified = false;
        r.reason = reason;
        return r;
    };
    // scan() collects by name alone so that positions match a package reader's count; an element
    // of another namespace is turned down here.
    if (!isDsig(signature, "Signature"))
        return fail(QStringLiteral("Element Signature nie jest podpisem XML (brak przestrzeni nazw podpisu)."));

    // What the signature says of itself comes first, so that one that fails still names it.
    xmlNode* signedProperties = firstDescendant(signature, isXades, "SignedProperties");
    if (signedProperties)
        if (xmlNode* time = firstDescendant(signedProperties, isXades, "SigningTime"))
            r.signingTime = readDateTime(text(time));
    const Certificates certs = certificatesOf(signature);
    if (certs.signer) {
        r.signerSubject = subjectOf(certs.signer);
        r.signerName = commonNameOf(certs.signer);
        r.notBefore = fromAsn1(X509_get0_notBefore(certs.signer));
        r.notAfter = fromAsn1(X509_get0_notAfter(certs.signer));
        r.qualified = isQualified(certs.signer);
    }
    if (parsed.duplicateId)
        return fail(QStringLiteral("Dwa elementy dokumentu mają ten sam identyfikator (Id)."));

    // Every reference must stay inside the document (or name the detached package) before anything
    // is followed.
    bool signedPropertiesReferenced = false;
    const QString propertiesId = signedProperties ? attribute(signedProperties, "Id") : QString();
    for (xmlNode* signedInfo : children(signature, isDsig, "SignedInfo"))
        for (xmlNode* reference : children(signedInfo, isDsig, "Reference")) {
            // An absent URI leaves it to the application to know what was signed, while an empty
            // one means the whole document, so only the absent one is refused.
            if (!hasAttribute(reference, "URI"))
                return fail(QStringLiteral("Odwołanie podpisu nie wskazuje podpisanej treści."));
            const QString uri = attribute(reference, "URI");
            if (!uri.isEmpty() && !uri.startsWith(QLatin1Char('#')) && !isDetachedUri(uri, options))
                return fail(QStringLiteral("Podpis odwołuje się do treści spoza dokumentu: \"%1\".").arg(uri));
            // With an Id of "props" only the reference "#props" counts as covering the properties.
            if (!propertiesId.isEmpty() && uri == QLatin1Char('#') + propertiesId)
                signedPropertiesReferenced = true;
        }
    if (!certs.signer)
        return fail(QStringLiteral("Podpis nie zawiera certyfikatu podpisującego."));

    // The chain is examined only once the signature value holds, so a failed value is the reason
    // reported when both are wrong.
    QString reason = checkSignatureValue(signature, certs.signer, options);
    if (reason.isEmpty())
        reason = checkChain(certs, options.trusted);
    if (!reason.isEmpty())
        return fail(reason);
    if (signedProperties) {
        // Without such a reference the signing time and the certificate digest could be altered
        // while the signature value still verified, so neither could be relied on.
        if (!signedPropertiesReferenced)
            return fail(QStringLiteral("Właściwości podpisu (SignedProperties) nie są podpisane."));
        reason = checkCertificateDigest(signedProperties, certs.signer);
        if (!reason.isEmpty())
            return fail(reason);
    }
    // The time is read from SignedProperties only, so a plain XML signature without XAdES
    // properties ends here even if its value and chain hold.
    if (!r.signingTime.isValid())
        return fail(QStringLiteral("Podpis nie podaje czasu złożenia."));
    // Whole UTC days are compared, both ends included: a certificate that expires at 12:00 still
    // covers a signature made at 18:00 the same day. This takes the place of the time check
    // switched off in trustedStore().
    const QDate day = r.signingTime.toUTC().date();
    const bool withinValidity = r.notBefore.isValid() && r.notAfter.isValid() && day >= r.notBefore.date()
        && day <= r.notAfter.date();
    // The option lifts only the day check; a missing signing time has already failed above.
    if (!withinValidity && !options.skipValidityDay)
        return fail(QStringLiteral("Podpis złożono %1, poza okresem ważności certyfikatu (%2 - %3).")
                        .arg(day.toString(Qt::ISODate), r.notBefore.date().toString(Qt::ISODate),
                             r.notAfter.date().toString(Qt::ISODate)));
    r.verified = true;
    return r;
}

// `choose` runs only on an accepted document and may return null, which gives the reason
// `missing`. The parsed tree lives until verifyNode() has returned, so the chosen node stays valid
// throughout.
VerifyResult verifyChosen(const QByteArray& document, const VerifyOptions& options,
                          const std::function<xmlNode*(const std::vector<xmlNode*>&)>& choose, const QString& missing)
{
    const Parsed parsed = parse(document);
    VerifyResult r;
    xmlNode* signature = parsed.refusal.isEmpty() ? choose(parsed.signatures) : nullptr;
    if (!parsed.refusal.isEmpty())
        r.reason = parsed.refusal;
    else if (!signature)
        r.reason = missing;
    else
        r = verifyNode(parsed, signature, options);
    return r;
}

} // namespace xmlsig

// The index counts from 0 in document order, nested signatures included, while the message counts
// from 1: index 2 in a document with two signatures reports number 3 as missing. A negative index
// is handled like one past the end.
VerifyResult verifySignature(const QByteArray& document, int index, const VerifyOptions& options)
{
    return xmlsig::verifyChosen(
        document, options,
        [index](const std::vector<xmlNode*>& all) {
            return index >= 0 && size_t(index) < all.size() ? all[size_t(index)] : nullptr;
        },
        QStringLiteral("Dokument nie ma podpisu numer %1.").arg(index + 1));
}

// Takes the first signature whose Id equals the text; an empty `id` therefore finds the first one
// without an Id. If another element repeats the Id, verifyNode() refuses the signature.
VerifyResult verifySignature(const QByteArray& document, const QString& id, const VerifyOptions& options)
{
    return xmlsig::verifyChosen(
        document, options,
        [&id](const std::vector<xmlNode*>& all) -> xmlNode* {
            for (xmlNode* n : all)
                if (xmlsig::attribute(n, "Id") == id)
                    return n;
            return nullptr;
        },
        QStringLiteral("Dokument nie ma podpisu o identyfikatorze \"%1\".").arg(id));
}

// The document is parsed once for all its signatures, and results come in document order. A
// refused document gives an empty list, just like one with no signatures.
QList<VerifyResult> verifySignatures(const QByteArray& document, const VerifyOptions& options)
{
    const xmlsig::Parsed parsed = xmlsig::parse(document);
    QList<VerifyResult> out;
    if (parsed.refusal.isEmpty())
        for (xmlNode* n : parsed.signatures)
            out << xmlsig::verifyNode(parsed, n, options);
    return out;
}

QString trustSetting(const QString& iniFile)
{
    // Every signature of a batch asks again: the file is read only when its path, size or
    // modification time differ from the last read.
    static std::mutex guard;
    static QByteArray keptStamp;
    static QString kept;
    const QString path = ini::resolvePath(iniFile);
    const QFileInfo fi(path);
    // A missing file is remembered by its path alone; once it appears, size and time join the
    // stamp, which then differs and leads to a read.
    const QByteArray stamp = fi.exists() ? xmlsig::trustStamp(path, {path}) : path.toUtf8();
    {
        const std::lock_guard<std::mutex> lock(guard);
        // A null stamp means that nothing has been kept yet.
        if (!keptStamp.isNull() && keptStamp == stamp)
            return kept;
    }
    const QString value = ini::IniFile(path).readString(QStringLiteral("Weryfikacja"), QStringLiteral("Zaufane"));
    // A relative entry is taken from the folder of the ini file, not from the working directory:
    // "certs" beside the ini file names the certs folder there. An empty entry stays empty, which
    // trustedStore() reads as the system's store.
    const QString setting = value.isEmpty() ? QString() : fi.absoluteDir().absoluteFilePath(value);
    // The file was read without the lock, so other threads could go on; it is taken again just to
    // store the stamp and the setting together.
    const std::lock_guard<std::mutex> lock(guard);
    keptStamp = stamp;
    kept = setting;
    return setting;
}

} // namespace sign
