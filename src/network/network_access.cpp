// SPDX-License-Identifier: GPL-3.0-or-later
#include "network/network_access.h"

#include "network/discarding_cookie_jar.h"

#include <QNetworkReply>
#include <algorithm>

NetworkAccess::NetworkAccess(QObject *parent)
    : NetworkAccess(ServiceTrust(), parent)
{
}

NetworkAccess::NetworkAccess(const ServiceTrust &trust, QObject *parent)
    : QObject(parent)
    , m_manager(trust)
{
    m_readers.setMaxThreadCount(1);
    m_manager.setCookieJar(new DiscardingCookieJar(&m_manager));
    // Read at once: the reply may be gone by the time the queued step below runs.
    connect(&m_manager, &QNetworkAccessManager::finished, this, [this](QNetworkReply *reply) {
        if (reply->error() == QNetworkReply::OperationCanceledError || reply->error() == QNetworkReply::TimeoutError)
            m_forgetWhenIdle = true;
    });
    // Queued: the reply that finished is still being handed round.
    connect(&m_manager, &QNetworkAccessManager::finished, this, &NetworkAccess::forgetWhenIdle, Qt::QueuedConnection);
}

void NetworkAccess::forgetConnections()
{
    m_forgetWhenIdle = true;
    // Clears at once when idle; otherwise the flag stays set until a later finished reply finds
    // nothing running.
    forgetWhenIdle();
}

bool NetworkAccess::anyRequestOut() const
{
    // The manager is the parent of its replies, so its direct children show what is out. Finished
    // replies still awaiting deletion do not count.
    const QList<QNetworkReply *> replies = m_manager.findChildren<QNetworkReply *>(Qt::FindDirectChildrenOnly);
    return std::any_of(replies.cbegin(), replies.cend(),
                       [](const QNetworkReply *reply) { return !reply->isFinished(); });
}

void NetworkAccess::forgetWhenIdle()
{
    if (!m_forgetWhenIdle || anyRequestOut())
        return;
    m_forgetWhenIdle = false;
    m_manager.clearAccessCache();
}
