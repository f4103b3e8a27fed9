// SPDX-License-Identifier: GPL-3.0-or-later
#include "live/socket_io_url.h"

QUrl socketIoUrl(const QString &baseAddress, const QString &shopId)
{
    QUrl url(baseAddress);
    url.setScheme(url.scheme() == QLatin1String("https") ? QStringLiteral("wss") : QStringLiteral("ws"));
    QString path = url.path();
    while (path.endsWith(QLatin1Char('/')))
        path.chop(1);
    url.setPath(path + QStringLiteral("/socket.io/"));
    // Encoded by hand: a shop id holding "&", "=", "+" or a blank must reach the
    // server as one value, exactly as it was typed.
    const QString query =
        QStringLiteral("EIO=4&transport=websocket&shopId=") + QString::fromLatin1(QUrl::toPercentEncoding(shopId));
    url.setQuery(query, QUrl::StrictMode);
    url.setFragment(QString());
    return url;
}
