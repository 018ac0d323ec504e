#pragma once
// The credential store as the tests see it. A run inside the private keyring session that the
// credential store suite starts (TERAVO_TEST_KEYRING set) has a store; every other run has none:
// its session bus points at a socket that is not there, so the passwords go to the credentials
// file on every machine alike and no test touches the keyring of the person running it.

#include <QByteArray>
#include <QDir>
#include <QtGlobal>

namespace testkeyring {

inline bool WMagazynie()
{
    return qEnvironmentVariableIsSet("TERAVO_TEST_KEYRING");
}

// To be called before the suite reads or writes any password.
inline void BezMagazynuPozaSesja()
{
    if (!WMagazynie())
        qputenv("DBUS_SESSION_BUS_ADDRESS",
                "unix:path=" + QDir::temp().filePath(QStringLiteral("teravo-brak-magistrali")).toLocal8Bit());
}

} // namespace testkeyring
