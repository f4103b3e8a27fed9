// SPDX-License-Identifier: GPL-3.0-or-later
#include "network/discarding_cookie_jar.h"

// Hands out an empty list for any address and stores nothing; false reports that no cookie was
// kept.
QList<QNetworkCookie> DiscardingCookieJar::cookiesForUrl(const QUrl &) const
{
    return {};
}

bool DiscardingCookieJar::setCookiesFromUrl(const QList<QNetworkCookie> &, const QUrl &)
{
    return false;
}
