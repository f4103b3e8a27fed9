// SPDX-License-Identifier: GPL-3.0-or-later
#include "network/network_access.h"

#include "controller/controller_registry.h"
#include "network/discarding_cookie_jar.h"

#include <QCoreApplication>
#include <QNetworkReply>
#include <QThread>
#include <algorithm>

// Owns the manager and clears its connections only while no request is running. A cancelled or
// timed-out reply, or forgetConnections(), sets m_forgetWhenIdle; each finished reply then queues
// forgetWhenIdle(), which clears once anyRequestOut() is false.
NetworkAccess::NetworkAccess(QObject *parent)
    : QObject(parent)
{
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

NetworkAccess &NetworkAccess::shared()
{
    // The registry's instance belongs to the GUI thread, so other threads must not ask for it.
    Q_ASSERT(QThread::currentThread() == QCoreApplication::instance()->thread());
    if (NetworkAccess *found = ControllerRegistry::find<NetworkAccess>())
        return *found;
    return *ControllerRegistry::put(std::make_unique<NetworkAccess>());
}
