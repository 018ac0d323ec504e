// The signing library the program loads by its path from podpis.ini: a software key (a PKCS#12
// file named by the profile, opened with the PIN as its password) stands in for the card. Texts
// in and out are zero-terminated UTF-8; each function's result stays valid until that function is
// called again.

#include "platform/sign/XmlSigner.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include <mutex>
#include <string>

#define XMLPODPIS_EXPORT extern "C" __attribute__((visibility("default")))

namespace xmlpodpis {

std::mutex lock;
std::string signedResult;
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

// False when the key does not open; the reason is kept for OpisBledu.
bool loadKey(const char* profile, const char* pin, sign::SigningKey& key)
{
    if (text(profile).isEmpty()) {
        lastError = "Nie wybrano profilu podpisu.";
        return false;
    }
    const QString error = key.load(profilePath(text(profile)), QByteArray(pin ? pin : ""));
    if (!error.isEmpty()) {
        lastError = error.toStdString();
        return false;
    }
    return true;
}

} // namespace xmlpodpis

// (profile, PIN, XML, element reference) → a PaczkaSprawozdan document holding the XML with the
// signature of the referenced element in its last child <Podpisz>; null on failure.
XMLPODPIS_EXPORT const char* PodpisFragmentu(const char* profil, const char* pin, const char* xml, const char* odwolanie)
{
    using namespace xmlpodpis;
    const std::lock_guard<std::mutex> guard(lock);
    sign::SigningKey key;
    if (!loadKey(profil, pin, key))
        return nullptr;
    sign::SignOptions options;
    options.wrapRoot = QStringLiteral("PaczkaSprawozdan");
    options.container = QStringLiteral("Podpisz");
    const sign::SignResult r = sign::signElement(QByteArray(xml ? xml : ""), text(odwolanie), key, options);
    if (!r.ok()) {
        lastError = r.error.toStdString();
        return nullptr;
    }
    signedResult = r.document.toStdString();
    return signedResult.c_str();
}

// (profile, PIN, main folder or empty, unused) → "true" when the profile's key opens with the PIN;
// null otherwise. A main folder given here is kept for relative profiles.
XMLPODPIS_EXPORT const char* PodpisFragmentuInit(const char* profil, const char* pin, const char* folder, const char*)
{
    using namespace xmlpodpis;
    const std::lock_guard<std::mutex> guard(lock);
    if (!text(folder).isEmpty())
        mainFolder = text(folder);
    sign::SigningKey key;
    if (!loadKey(profil, pin, key))
        return nullptr;
    initResult = "true";
    return initResult.c_str();
}

// The description of the last failure; empty when none failed.
XMLPODPIS_EXPORT const char* OpisBledu()
{
    using namespace xmlpodpis;
    const std::lock_guard<std::mutex> guard(lock);
    errorResult = lastError;
    return errorResult.c_str();
}
