// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <QPointer>

class QNetworkReply;
class QObject;

// The replies a requester has out on a shared network access manager. They belong
// to the manager, which outlives the requester; left alone they would run on to
// their time-out and pile up over a shift. When this goes (with its requester) it
// cuts the requester's completions off from the replies still running, then aborts
// and deletes them. A finished reply is left to its own completion, which may be the
// very call that is deleting the requester.
class OpenReplies
{
public:
    // `requester`: the context object of the completions connected to the replies.
    explicit OpenReplies(const QObject *requester);
    ~OpenReplies();
    OpenReplies(const OpenReplies &) = delete;
    OpenReplies &operator=(const OpenReplies &) = delete;

    void add(QNetworkReply *reply);

private:
    const QObject *m_requester;
    QList<QPointer<QNetworkReply>> m_replies;
};
