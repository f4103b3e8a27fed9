// SPDX-License-Identifier: GPL-3.0-or-later
#include "network/open_replies.h"

#include <QNetworkReply>

// Tracks replies through QPointers, which turn null once a reply is deleted, so the destructor
// acts only on those still alive and running.
OpenReplies::OpenReplies(const QObject *requester)
    : m_requester(requester)
{
}

OpenReplies::~OpenReplies()
{
    for (const QPointer<QNetworkReply> &reply : std::as_const(m_replies)) {
        if (!reply || reply->isFinished())
            continue;
        // Must precede abort(), which emits finished and would run the completion for a requester
        // being destroyed. Other receivers, such as NetworkAccess, still hear it.
        QObject::disconnect(reply, nullptr, m_requester, nullptr);
        reply->abort();
        delete reply.data();
    }
}

void OpenReplies::add(QNetworkReply *reply)
{
    // Finished replies delete themselves; their places are reused here.
    m_replies.removeIf([](const QPointer<QNetworkReply> &kept) { return kept.isNull(); });
    m_replies.append(reply);
}
