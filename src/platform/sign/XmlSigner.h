#pragma once
// XAdES-BES signatures of one element of an XML document, with an RSA key read from a PKCS#12 file.
// The signature stands in the same document beside the element (not around it) and references it
// by "#" + its `Id`, and its signed properties by their own `Id`; RSA-SHA256, SHA-256 digests,
// exclusive canonicalisation. Prefixes are "ds" and "xades": readers look `xades:SigningTime` up
// by that name.

#include <QByteArray>
#include <QDateTime>
#include <QString>

#include <memory>

namespace sign {

// The private key and its certificate (with the chain the file carries).
class SigningKey {
public:
    SigningKey();
    ~SigningKey();
    SigningKey(const SigningKey&) = delete;
    SigningKey& operator=(const SigningKey&) = delete;

    // Reads the PKCS#12 file with its password. Empty on success, else why not, in words for the
    // user; the text never holds the password.
    QString load(const QString& pkcs12File, const QByteArray& password);
    bool isLoaded() const;
    // The certificate's subject, RFC 2253.
    QString subject() const;

    struct Data;
    const Data* data() const { return d.get(); }

private:
    std::unique_ptr<Data> d;
};

struct SignOptions {
    // When set and the document's root element has another name, the document's root element is
    // first put inside a new root element of this name.
    QString wrapRoot;
    // When set, the signature goes into a new element of this name appended as the last child of
    // the root; else the signature itself is appended there.
    QString container;
    // XAdES `SigningTime`; invalid: now. Written in UTC to the second.
    QDateTime signingTime;
};

struct SignResult {
    // The signed document, UTF-8 with an XML declaration; empty on failure.
    QByteArray document;
    // Why it failed, in words for the user; empty on success.
    QString error;
    bool ok() const { return error.isEmpty(); }
};

// Signs the element whose `Id` is `reference` (a leading "#" is dropped) of the document. The
// document is parsed without network, DTD loading or entities; a document type declaration, an
// `Id` carried twice or a missing element refuses it.
SignResult signElement(const QByteArray& document, const QString& reference, const SigningKey& key,
                       const SignOptions& options = {});

// The SHA-256 digest of the bytes, by OpenSSL; empty when it fails.
QByteArray sha256(QByteArrayView data);

} // namespace sign
