/*
 * Picks one hardware address out of the system's interfaces, sorting them by name first so that
 * the choice follows the names rather than the listing order.
 */
#include "platform/win/AdapterAddress.h"

#include <QRegularExpression>

#include <algorithm>

namespace win {

QList<NetworkInterfaceInfo> systemInterfaces()
{
    QList<NetworkInterfaceInfo> result;
    const auto all = QNetworkInterface::allInterfaces();
    for (const QNetworkInterface& iface : all)
        result.append({iface.name(), iface.flags(), iface.hardwareAddress()});
    return result;
}

QString adapterAddress(const QList<NetworkInterfaceInfo>& interfaces)
{
    static const QRegularExpression sixBytes(QStringLiteral("^[0-9A-F]{12}$"));
    static const QString none = QStringLiteral("000000000000");

    // The caller's list is const, so a copy is sorted; entries of equal name keep their given
    // order.
    QList<NetworkInterfaceInfo> sorted = interfaces;
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const NetworkInterfaceInfo& a, const NetworkInterfaceInfo& b) { return a.name < b.name; });
    for (const NetworkInterfaceInfo& iface : sorted) {
        if (!iface.flags.testFlag(QNetworkInterface::IsUp) || iface.flags.testFlag(QNetworkInterface::IsLoopBack))
            continue;
        // Both "aa:bb:cc:dd:ee:ff" and "aa-bb-cc-dd-ee-ff" become "AABBCCDDEEFF"; an address of
        // another length then fails the pattern.
        QString hex = iface.hardwareAddress.toUpper();
        hex.remove(QLatin1Char(':'));
        hex.remove(QLatin1Char('-'));
        // Tunnels report no address or one of zeros: they do not name a computer.
        if (sixBytes.match(hex).hasMatch() && hex != none)
            return hex;
    }
    return none;
}

QString adapterAddress() { return adapterAddress(systemInterfaces()); }

} // namespace win
