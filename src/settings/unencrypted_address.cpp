// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/unencrypted_address.h"

#include <QHostAddress>
#include <QUrl>

namespace UnencryptedAddress {

bool leavesThisMachine(const QString &address)
{
    const QUrl url(address);
    if (url.scheme() != QLatin1String("http"))
        return false;
    // The URL gives the host in lower case, IPv6 without its brackets and IPv4 in
    // its dotted form, whatever was written.
    const QString host = url.host();
    if (host == QLatin1String("localhost"))
        return false;
    const QHostAddress numeric(host);
    return numeric.isNull() || !numeric.isLoopback();
}

} // namespace UnencryptedAddress
