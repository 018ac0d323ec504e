// The signing library the program loads by its path from podpis.ini: a software key (a PKCS#12
// file named by the profile, opened with the PIN as its password) stands in for the card. Texts
// in and out are zero-terminated UTF-8; each function's result stays valid until that function is
// called again. The key PodpisFragmentuInit opens serves the signatures of its batch while the file
// and the PIN stay the same, until PodpisFragmentuKoniec; any other call opens the file again.

#include "platform/sign/XmlSigner.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QRandomGenerator>

#include <cstring>
#include <memory>
#include <mutex>
#include <string>

#define XMLPODPIS_EXPORT extern "C" __attribute__((visibility("default")))

namespace xmlpodpis {

std::mutex lock;
QByteArray signedResult;
std::string initResult;
std::string lastError;
std::string errorResult;
// The folder a relative profile is taken against: given at init, else the program's folder.
QString mainFolder;

QString text(const char* s)
{
    return s ? QString::fromUtf8(s) : QString();
}

QString profilePath(const QString& profile)
{
    if (QFileInfo(profile).isAbsolute())
        return profile;
    QString folder = mainFolder;
    if (folder.isEmpty())
        folder = QCoreApplication::instance() ? QCoreApplication::applicationDirPath() : QDir::currentPath();
    return QDir(folder).absoluteFilePath(profile);
}

// What a profile's key was opened from: the file as it stood and the PIN, the PIN only as a digest
// salted with a number of this process, so that nothing of it can be read back.
struct KeySource {
    QString path;
    qint64 size = -1;
    QDateTime modified;
    QByteArray pinDigest;

    static KeySource of(const QString& path, const char* pin)
    {
        static const quint64 salt = QRandomGenerator::system()->generate64();
        const QFileInfo file(path);
        QCryptographicHash digest(QCryptographicHash::Sha256);
        digest.addData(QByteArrayView(reinterpret_cast<const char*>(&salt), sizeof salt));
        digest.addData(QByteArrayView(pin ? pin : ""));
        return {file.absoluteFilePath(), file.exists() ? file.size() : -1, file.lastModified(), digest.result()};
    }
    bool operator==(const KeySource&) const = default;
};

// The key of the running batch, opened by PodpisFragmentuInit and dropped by PodpisFragmentuKoniec
// or the next init.
struct BatchKey {
    KeySource source;
    sign::SigningKey key;
};
std::unique_ptr<BatchKey> batch;

// False when the key does not open; the reason is kept for OpisBledu.
bool loadKey(const QString& path, const char* pin, sign::SigningKey& key)
{
    const QString error = key.load(path, QByteArray(pin ? pin : ""));
    if (!error.isEmpty()) {
        lastError = error.toStdString();
        return false;
    }
    return true;
}

bool profileGiven(const char* profile)
{
    if (!text(profile).isEmpty())
        return true;
    lastError = "Nie wybrano profilu podpisu.";
    return false;
}

} // namespace xmlpodpis

// (profile, PIN, XML, element reference) → a PaczkaSprawozdan document holding the XML with the
// signature of the referenced element in its last child <Podpisz>; null on failure.
XMLPODPIS_EXPORT const char* PodpisFragmentu(const char* profil, const char* pin, const char* xml, const char* odwolanie)
{
    using namespace xmlpodpis;
    const std::lock_guard<std::mutex> guard(lock);
    if (!profileGiven(profil))
        return nullptr;
    // The batch's key while its file and PIN are those it was opened with; otherwise read again.
    const QString path = profilePath(text(profil));
    sign::SigningKey own;
    const sign::SigningKey* key = &own;
    if (batch && batch->source == KeySource::of(path, pin))
        key = &batch->key;
    else if (!loadKey(path, pin, own))
        return nullptr;
    sign::SignOptions options;
    options.wrapRoot = QStringLiteral("PaczkaSprawozdan");
    options.container = QStringLiteral("Podpisz");
    // The caller's text is read where it lies, and the signed document handed out as it was made.
    const QByteArray document = QByteArray::fromRawData(xml ? xml : "", xml ? qsizetype(std::strlen(xml)) : 0);
    sign::SignResult r = sign::signElement(document, text(odwolanie), *key, options);
    if (!r.ok()) {
        lastError = r.error.toStdString();
        return nullptr;
    }
    signedResult = std::move(r.document);
    return signedResult.constData();
}

// (profile, PIN, main folder or empty, unused) → "true" when the profile's key opens with the PIN;
// null otherwise. A main folder given here is kept for relative profiles. The opened key starts a
// batch: the signatures made with the same file and PIN use it until PodpisFragmentuKoniec.
XMLPODPIS_EXPORT const char* PodpisFragmentuInit(const char* profil, const char* pin, const char* folder, const char*)
{
    using namespace xmlpodpis;
    const std::lock_guard<std::mutex> guard(lock);
    batch.reset();
    if (!text(folder).isEmpty())
        mainFolder = text(folder);
    if (!profileGiven(profil))
        return nullptr;
    const QString path = profilePath(text(profil));
    auto opened = std::make_unique<BatchKey>();
    // Taken before the file is read: a file changed meanwhile is read again at the first signature.
    opened->source = KeySource::of(path, pin);
    if (!loadKey(path, pin, opened->key))
        return nullptr;
    batch = std::move(opened);
    initResult = "true";
    return initResult.c_str();
}

// Ends the batch PodpisFragmentuInit began: its key is freed.
XMLPODPIS_EXPORT void PodpisFragmentuKoniec()
{
    using namespace xmlpodpis;
    const std::lock_guard<std::mutex> guard(lock);
    batch.reset();
}

// The description of the last failure; empty when none failed.
XMLPODPIS_EXPORT const char* OpisBledu()
{
    using namespace xmlpodpis;
    const std::lock_guard<std::mutex> guard(lock);
    errorResult = lastError;
    return errorResult.c_str();
}
