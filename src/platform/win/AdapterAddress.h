#pragma once
// The address of this computer's network adapter, which names its per-computer settings.

#include <QList>
#include <QNetworkInterface>
#include <QString>

namespace win {

// What the choice needs to know of one interface (a list of these can be made up in a test).
struct NetworkInterfaceInfo {
    QString name;
    QNetworkInterface::InterfaceFlags flags;
    QString hardwareAddress; // as QNetworkInterface gives it: "aa:bb:cc:dd:ee:ff"
};

QList<NetworkInterfaceInfo> systemInterfaces();

// The hardware address of the first interface, by name, that is up, is not a loopback and has a
// six-byte hardware address: 12 upper-case hexadecimal digits; "000000000000" when there is none.
QString adapterAddress(const QList<NetworkInterfaceInfo>& interfaces);
QString adapterAddress();

} // namespace win
